#include "game/hud/zVhMessageBoxManager.h"

#include "common/reflection/zMetaClass.h"
#include "engine/ui/zUIWindow.h"
#include "game/hud/zVhGameUiManager.h"

namespace {

// The floating panel's size and its top edge, at 1440 lines of screen height.
constexpr zInt32 kFloatingWidth = 764;
constexpr zInt32 kFloatingHeight = 232;
constexpr zInt32 kFloatingTop = 180;

}  // namespace

zCVhMessageBox::~zCVhMessageBox() { delete m_pPanel; }

void zCVhMessageBox::PressMore() {
  m_oMore.Invoke(&m_iHelpIndex);
  Close();
}

void zCVhMessageBox::Close() {
  if (m_bClosing) return;
  m_bClosing = true;
  if (m_pPanel) m_pPanel->SetVisibleNow(false);
  m_oOnClosed.Invoke(m_pClosedArgument);
}

void zCVhMessageBoxManager::StaticConstructor(zCMetaClass* meta) { meta->SetLabel("Vh Message Box Manager"_zl); }

zCVhMessageBoxManager::~zCVhMessageBoxManager() { Clear(); }

void zCVhMessageBoxManager::AddFloatingMessage(const zCString& text, zFloat fDuration) {
  m_asFloatingTexts.Append(text);
  m_afFloatingRemaining.Append(fDuration);
}

zCVhMessageBox* zCVhMessageBoxManager::Raise(zInt32 iKind, const zCString& text, zFloat fDisplayTime, zFloat fStartDelay,
                                             bool bCutPrevious, bool bSilent) {
  const bool floating = iKind == zCVhMessageBox::kFloating;
  if (bCutPrevious) {
    for (zUInt32 i = m_apBoxes.GetCount(); i-- > 0;) {
      zCVhMessageBox* box = m_apBoxes[i];
      if (box->IsFloating() != floating) continue;
      // The shown box fades out and tells its raiser; the waiting ones go unseen.
      if (box->m_bShown) box->Close();
      else DestroyBox(i);
    }
  }
  auto* box = new zCVhMessageBox;
  box->m_pManager = this;
  box->m_iKind = iKind;
  box->m_sText = text;
  box->m_fDisplayTime = fDisplayTime;
  box->m_fStartDelay = fStartDelay;
  box->m_bSilent = bSilent;
  m_apBoxes.Append(box);
  return box;
}

zCVhMessageBox* zCVhMessageBoxManager::AddInGameMessage(const zCTResourceRef<zCTexture>& picture, const zCString& speaker,
                                                        const zCString& text, zFloat fDisplayTime, zFloat fStartDelay,
                                                        bool bCutPrevious, bool bSilent) {
  zCVhMessageBox* box = Raise(zCVhMessageBox::kInGame, text, fDisplayTime, fStartDelay, bCutPrevious, bSilent);
  box->m_rPicture = picture;
  box->m_sSpeaker = speaker;
  return box;
}

zCVhMessageBox* zCVhMessageBoxManager::AddStoryMessage(const zCString& text, zFloat fDisplayTime, zFloat fStartDelay,
                                                       bool bCutPrevious, bool bSilent) {
  return Raise(zCVhMessageBox::kStory, text, fDisplayTime, fStartDelay, bCutPrevious, bSilent);
}

zCVhMessageBox* zCVhMessageBoxManager::AddFloatingMessage(const zCTResourceRef<zCTexture>& picture, const zCString& text,
                                                          bool bMoreButton, zFloat fDisplayTime, zFloat fStartDelay,
                                                          bool bCutPrevious, bool bSilent) {
  zCVhMessageBox* box = Raise(zCVhMessageBox::kFloating, text, fDisplayTime, fStartDelay, bCutPrevious, bSilent);
  box->m_rPicture = picture;
  box->m_bMoreButton = bMoreButton;
  return box;
}

zCVhMessageBox* zCVhMessageBoxManager::GetCurrentBox(bool bFloating) const {
  for (zCVhMessageBox* box : m_apBoxes)
    if (box->IsFloating() == bFloating && box->m_bShown && !box->m_bClosing) return box;
  return nullptr;
}

void zCVhMessageBoxManager::Update(const zSTimePair& time) {
  for (zUInt32 i = m_afRemaining.GetCount(); i-- > 0;) {
    m_afRemaining[i] -= time.m_fDt;
    if (m_afRemaining[i] <= 0.0f) m_afRemaining.RemoveAt(i);
  }
  for (zUInt32 i = m_afFloatingRemaining.GetCount(); i-- > 0;) {
    m_afFloatingRemaining[i] -= time.m_fDt;
    if (m_afFloatingRemaining[i] > 0.0f) continue;
    m_afFloatingRemaining.RemoveAt(i);
    m_asFloatingTexts.RemoveAt(i);
  }
  // Closed boxes go; then each channel shows its oldest box whose delay has run out.
  for (zUInt32 i = m_apBoxes.GetCount(); i-- > 0;)
    if (m_apBoxes[i]->m_bClosing) DestroyBox(i);
  for (const bool floating : {false, true}) {
    bool hasCurrent = GetCurrentBox(floating) != nullptr;
    for (zCVhMessageBox* box : m_apBoxes) {
      if (box->IsFloating() != floating) continue;
      if (box->m_fStartDelay > 0.0f) box->m_fStartDelay -= time.m_fDt;
      if (!hasCurrent && !box->m_bShown && box->m_fStartDelay <= 0.0f) {
        ShowBox(*box);
        hasCurrent = true;
        continue;
      }
      // A box without a display time stays until the player closes it.
      if (!box->m_bShown || box->m_fDisplayTime <= 0.0f) continue;
      box->m_fDisplayTime -= time.m_fDt;
      if (box->m_fDisplayTime <= 0.0f) box->Close();
    }
  }
}

void zCVhMessageBoxManager::ShowBox(zCVhMessageBox& box) {
  box.m_bShown = true;
  zCUIWindow* layer = box.IsFloating() && m_pHudManager ? m_pHudManager->GetLayer("FrontLayer"_zl) : nullptr;
  if (!layer) return;
  const zFloat scale = m_pHudManager->GetUIScale();
  const zInt32 width = zInt32(zFloat(kFloatingWidth) * scale);
  const zInt32 height = zInt32(zFloat(kFloatingHeight) * scale);
  box.m_pPanel = zNewUIWindow();
  zCUIWindow::SetParent(box.m_pPanel, layer);
  box.m_pPanel->SetSize(width, height);
  box.m_pPanel->SetPosition((layer->GetWidth() - width) / 2, m_pHudManager->ScaleRounded(zFloat(kFloatingTop)));
  box.m_pPanel->ShowNow();
}

void zCVhMessageBoxManager::DestroyBox(zUInt32 uIndex) {
  zCVhMessageBox* box = m_apBoxes[uIndex];
  m_apBoxes.RemoveAt(uIndex);
  delete box;
}

void zCVhMessageBoxManager::Clear() {
  m_afRemaining.Clear();
  m_asFloatingTexts.Clear();
  m_afFloatingRemaining.Clear();
  while (m_apBoxes.GetCount() > 0) DestroyBox(m_apBoxes.GetCount() - 1);
}

zUInt32 zCVhMessageBoxManager::GetShownCount() const {
  return m_afRemaining.GetCount() + (GetCurrentBox(false) ? 1u : 0u);
}
