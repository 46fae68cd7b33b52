/*
 * Builds the windows of the menu screens from measures in UI units. The HUD manager passed to the
 * helpers supplies the scale, so callers hand over unscaled numbers and must not scale them
 * beforehand. A picture goes from a stream to a texture handle, then to a window sized from that
 * texture; a button gets its sound library from zVhMenuSounds and its look and click callback from
 * zVhSetUpMenuButton. The mask joins these steps with a fade.
 */
#include "game/board/zVhMenuWidgets.h"

#include "engine/ui/zUIChildCreators.h"
#include "engine/ui/zUIManager.h"
#include "engine/ui/zUIWidgets.h"
#include "game/run/zVhGameScene.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/ship/zVhLibraryGo.h"

namespace {

constexpr zFloat kMaskFadeTime = 0.2f;

// Overrides playback with an empty body, so a button can call its sound library without first
// testing whether a real one is loaded.
class zCSilentSounds : public zIVhSoundLibrary {
 public:
  void PlaySoundComponent(const zCStringView&) override {}
};

}  // namespace

zCInt2 zVhUiPosition(const zCVhGameUiManager& hud, zInt32 iX, zInt32 iY) {
  return zCInt2(hud.ScaleRounded(zFloat(iX)), hud.ScaleRounded(zFloat(iY)));
}

// The fraction is dropped on each axis: at a scale of 0.75, 101 x 51 becomes 75.75 x 38.25 and
// then 75 x 38.
zCInt2 zVhUiSize(const zCVhGameUiManager& hud, zInt32 iWidth, zInt32 iHeight) {
  return hud.ScaleSizeTruncated(zCInt2(iWidth, iHeight));
}

zCResourceHandle zVhLoadMenuPicture(const zCStringView& stream) {
  zCTResourceRef<zCTexture> path("White"_zl, stream);
  zCResourceHandle texture = zUITextureAt(path);
  const zCTexture* pTexture = zTextureOf(texture);
  // Having a texture object is not enough; it must also report itself loaded, or the caller gets
  // the empty handle below.
  if (pTexture && pTexture->IsLoaded()) return texture;
  // The window then draws nothing; the screen goes on without it.
  path.FailUnresolved();
  return zCResourceHandle();
}

zCInt2 zVhScaledPictureSize(const zCVhGameUiManager& hud, const zCResourceHandle& texture) {
  const zCTexture* pTexture = zTextureOf(texture);
  // This lets zVhCreateMenuPicture take a handle whose load failed: the window is still created,
  // with no extent.
  if (!pTexture || !pTexture->IsLoaded()) return zCInt2(0, 0);
  return hud.ScaleSizeTruncated(zCInt2(zInt32(pTexture->GetWidth()), zInt32(pTexture->GetHeight())));
}

zCUIPicture* zVhCreateMenuPicture(const zCVhGameUiManager& hud, const zCResourceHandle& texture, zCUIWindow* pParent) {
  zCUIPicture* pPicture = zCreateUIPicture(texture, pParent);
  pPicture->SetSize(zVhScaledPictureSize(hud, texture));
  return pPicture;
}

zCUILabel* zVhCreateMenuLabel(zCVhGameUiManager& hud, zCUIWindow* pParent, const zCStringView& text, const zCInt2& position,
                              const zCInt2& size, zUInt32 uFont, const zCColor& colour, zInt32 iHAlign, zInt32 iVAlign) {
  zCUILabel* pLabel = zCreateUILabel(pParent, text, false);
  pLabel->SetFont(hud.GetFont(uFont));
  pLabel->SetTextColor(colour);
  pLabel->SetHAlign(iHAlign);
  pLabel->SetVAlign(iVAlign);
  pLabel->SetPosition(zVhUiPosition(hud, position.m_iX, position.m_iY));
  pLabel->SetSize(zVhUiSize(hud, size.m_iX, size.m_iY));
  return pLabel;
}

zIVhSoundLibrary* zVhMenuSounds(const zCVhGameScene* pScene) {
  // One silent library is shared by all callers and lives until the program ends, so its pointer
  // stays valid in the buttons that keep it. Callers must not delete it.
  static zCSilentSounds s_oSilent;
  if (pScene && pScene->m_pLibrary) return pScene->m_pLibrary;
  return &s_oSilent;
}

void zVhPlayMenuMusic(zCVhLibraryGo* pLibrary, bool bPlay) {
  // The content library's music id of the menu.
  constexpr zInt32 kMenuMusicId = 10;
  zCGoCptMusic* pMusic = pLibrary ? pLibrary->GetMusicCpt(kMenuMusicId) : nullptr;
  if (!pMusic) return;
  if (bPlay)
    pMusic->Play();
  else if (pMusic->IsPlaying())
    pMusic->Stop();
}

zCVhButton* zVhCreateMenuButton(zCVhGameUiManager& hud, zIVhSoundLibrary* pSounds, zCUIWindow* pParent,
                                const zCTStaticResourceRef<zCTexture> (&pictures)[zCVhButton::kPictureCount],
                                const zCInt2& position, const zCInt2& size, const zCStringView& title,
                                const zCColor& colour, const zSTCallback<void(zSUIEvent*)>& onClick) {
  return zVhSetUpMenuButton(zCVhButton::New(), hud, pSounds, pParent, pictures, position, size, title, colour, onClick);
}

// The button must not be null, as it is written to at once. It keeps the addresses of the HUD
// manager and the sound library, so both must outlive its use of them.
zCVhButton* zVhSetUpMenuButton(zCVhButton* pButton, zCVhGameUiManager& hud, zIVhSoundLibrary* pSounds, zCUIWindow* pParent,
                               const zCTStaticResourceRef<zCTexture> (&pictures)[zCVhButton::kPictureCount],
                               const zCInt2& position, const zCInt2& size, const zCStringView& title,
                               const zCColor& colour, const zSTCallback<void(zSUIEvent*)>& onClick) {
  pButton->m_pHudManager = &hud;
  pButton->m_pSounds = pSounds;
  pButton->m_eMode = zCVhButton::Push;
  pButton->SetPictures(pictures);
  zCUIWindow::SetParent(pButton, pParent);
  pButton->SetFont(hud.GetFont(kVhButtonFont));
  pButton->SetTextColor(colour);
  pButton->SetTitle(title);
  pButton->SetPosition(zVhUiPosition(hud, position.m_iX, position.m_iY));
  pButton->SetSize(zVhUiSize(hud, size.m_iX, size.m_iY));
  pButton->m_aoListeners[zCVhButton::OnActivatedListener].Bind(onClick);
  return pButton;
}

zCUIPicture* zVhCreateMenuMask(zCVhGameUiManager& hud) {
  zCUIWindow* pLayer = hud.GetLayer("FrontLayer"_zl);
  if (!pLayer) return nullptr;
  zCUIPicture* pMask = zVhCreateMenuPicture(hud, zVhLoadMenuPicture("UI\\pause-mask.png"_zl), pLayer);
  pMask->CenterInParent();
  // The mask is hidden at once so that the fade below starts from nothing; the fade time has to be
  // set before SetVisibleFaded.
  pMask->HideNow();
  zCUIManager* pManager = zCUIManager::Get();
  // Only a capture held by the mask itself is given up; one that belongs to another window is left
  // alone.
  if (pManager && pManager->m_pCapture == pMask) pManager->ReleaseCapture();
  pMask->SetFadeDuration(kMaskFadeTime);
  pMask->BringToFront();
  pMask->SetVisibleFaded(true);
  return pMask;
}
