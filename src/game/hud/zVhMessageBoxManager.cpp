/*
 * Carries message boxes from raising to deletion. An Add function makes a box, fills in its data
 * and, when there is a HUD, has a builder make its hidden panel, which goes into the front layer.
 * The manager's Update then hands each free channel to the first ready box, calls its Show, and
 * steps the boxes' timers. Close starts the fade; when that ends, the box queues itself and the
 * manager deletes it, with its panel, at the end of the same update. The panels' callbacks hold
 * plain pointers to their box, so a panel must not outlive it.
 */
#include "game/hud/zVhMessageBoxManager.h"

#include "common/core/zRoutines.h"
#include "common/reflection/zMetaClass.h"
#include "engine/app/zGame.h"
#include "engine/game/zGameScene.h"
#include "engine/ui/zUIManager.h"
#include "engine/ui/zUIWidgets.h"
#include "game/hud/zVhBoard.h"
#include "game/hud/zVhButton.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhHudPicture.h"
#include "game/hud/zVhStaticPictures.h"
#include "game/hud/zVhWindowLayer.h"
#include "game/records/zVhLocalSettings.h"
#include "game/records/zVhPlayer.h"

#include <utility>

namespace {

// The panels' top edges in units.
constexpr zFloat kInGameTop = 992.0f;
constexpr zFloat kStoryTop = 1152.0f;
constexpr zFloat kFloatingTop = 180.0f;
// Menu keys of the panels' fixed texts.
constexpr zUInt32 kMenuDialogCloseTip = 157;
constexpr zUInt32 kMenuMore = 8;

const zCColor kMessageCyan(0.0f, 1.0f, 0.9294f, 1.0f);
const zCColor kMessageWhite(1.0f, 1.0f, 1.0f, 1.0f);

// The result indexes m_apCurrent: 0 for in-game and story boxes, 1 for floating ones.
// GetCurrentBox picks its index by itself and must keep the same order.
zUInt32 ChannelOf(const zCVhMessageBox& box) { return box.IsFloating() ? 1u : 0u; }

// Sizes go through BoxT and positions through BoxR. NewPanel sizes the panel and its background
// with BoxT as well, so a new widget should keep to the same split.
zInt32 BoxT(const zCVhGameUiManager& hud, zFloat v) { return zSaturateToInt32(v * hud.GetUIScale()); }
zInt32 BoxR(const zCVhGameUiManager& hud, zFloat v) { return hud.ScaleRounded(v); }

void Place(zCUIWindow* pWindow, const zCVhGameUiManager& hud, zFloat x, zFloat y, zFloat w, zFloat h) {
  pWindow->SetAutoWidth(false);
  pWindow->SetAutoHeight(false);
  pWindow->SetPosition(BoxR(hud, x), BoxR(hud, y));
  pWindow->SetSizeRaw(BoxT(hud, w), BoxT(hud, h));
}

zCUIPicture* AddPicture(zCUIWindow* pParent, const zCResourceHandle& texture, const zCVhGameUiManager& hud, zFloat x,
                        zFloat y, zFloat w, zFloat h) {
  zCUIPicture* pPicture = zNewUIPicture();
  zCUIWindow::SetParent(pPicture, pParent);
  pPicture->SetTexture(texture);
  Place(pPicture, hud, x, y, w, h);
  return pPicture;
}

zCUILabel* AddLabel(zCUIWindow* pParent, zCVhGameUiManager& hud, zFloat x, zFloat y, zFloat w, zFloat h, zUInt32 uFont,
                    const zCColor& colour, zInt32 iHAlign, zInt32 iVAlign, const zCStringView& text) {
  zCUILabel* pLabel = zVhAddHudLabel(pParent, zCInt2(BoxR(hud, x), BoxR(hud, y)), zCInt2(BoxT(hud, w), BoxT(hud, h)),
                                     hud.GetFont(uFont), colour, iHAlign, iVAlign);
  // The size is given a second time once automatic sizing is off, and the title is set after it,
  // so the box reserved for the text does not depend on its length.
  pLabel->SetAutoWidth(false);
  pLabel->SetAutoHeight(false);
  pLabel->SetSizeRaw(BoxT(hud, w), BoxT(hud, h));
  pLabel->SetTitle(text);
  return pLabel;
}

// The panel of the background picture: a layer of the picture's size at the UI scale, fading in
// and out over the box's fade time, hidden, with the background picture filling it.
zCVhWindowLayer* NewPanel(zCVhGameUiManager& hud, const zCStringView& background, zCUIWindow*& pBackground) {
  zCVhWindowLayer* pPanel = new zCVhWindowLayer();
  const zCResourceHandle texture = zVhBoardPicture(background);
  const zCTexture* pTexture = zTextureOf(texture);
  // A background that is not loaded gives a panel of size 0 by 0. The panel is still built with
  // its widgets, and AttachPanel then puts its left edge at the middle of the layer.
  const bool loaded = pTexture && pTexture->IsLoaded();
  const zInt32 w = loaded ? BoxT(hud, zFloat(pTexture->GetWidth())) : 0;
  const zInt32 h = loaded ? BoxT(hud, zFloat(pTexture->GetHeight())) : 0;
  pPanel->SetAutoWidth(false);
  pPanel->SetAutoHeight(false);
  pPanel->SetSizeRaw(w, h);
  pPanel->SetClipping(false);
  pPanel->SetFadeDuration(zCVhMessageBox::kFadeTime);
  pPanel->SetVisible(false, true);
  zCUIPicture* pPicture = zNewUIPicture();
  zCUIWindow::SetParent(pPicture, pPanel);
  pPicture->SetTexture(texture);
  pPicture->SetAutoWidth(false);
  pPicture->SetAutoHeight(false);
  pPicture->SetPosition(0, 0);
  pPicture->SetSizeRaw(w, h);
  // The builders hang their widgets on this picture rather than on the panel. It sits at 0, 0, so
  // their coordinates count from the panel's top left corner.
  pBackground = pPicture;
  return pPanel;
}

// A button of the box's panel, set up as every HUD button: the HUD's, its blink off and stepped by
// the HUD root's frame callbacks, the ten pictures of its set, never left Disabled.
zCVhButton* AddButton(zCUIWindow* pParent, zCVhGameUiManager& hud,
                      const zCTStaticResourceRef<zCTexture> (&pictures)[zCVhButton::kPictureCount],
                      zCVhButton::EMode eMode, zFloat x, zFloat y, zFloat w, zFloat h) {
  zCVhButton* pButton = zCVhButton::New();
  zCUIWindow::SetParent(pButton, pParent);
  pButton->m_pHudManager = &hud;
  pButton->m_oBlink.m_bBlinking = false;
  pButton->m_oBlink.m_fBlinkValue = 0.0f;
  pButton->m_oBlink.m_fPhase = 0.0f;
  // The blink is stepped by a desktop's frame callbacks; under a root of another type it stays
  // unconnected.
  if (auto* pDesktop = dynamic_cast<zCUIDesktop*>(hud.m_pRoot)) pButton->m_oBlink.Connect(pDesktop->m_oFrameCallbacks);
  pButton->SetPictures(pictures);
  pButton->m_eMode = eMode;
  Place(pButton, hud, x, y, w, h);
  if (pButton->IsDisabled()) pButton->m_eState = zCVhButton::Standard;
  return pButton;
}

// The box holds its own use of the portrait; one the raiser had not loaded is loaded here (a
// missing one shows nothing and is told once when drawn).
void TakePortrait(zCVhMessageBox& box, const zCTResourceRef<zCTexture>& picture) {
  zVhTakePicture(box.m_rPicture, picture);
  if (!box.m_rPicture.IsNull() && !box.m_rPicture.IsBound()) box.m_rPicture.Bind(zTEXTURE_UI_FLAGS);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// The box

void zCVhMessageBox::StaticConstructor(zCMetaClass* meta) { meta->SetLabel("Vh Message Box"_zl); }

// The buttons are children of the panel and go with it, so their pointers are just cleared.
// Deleting them here too would free them twice.
zCVhMessageBox::~zCVhMessageBox() {
  StopVoice();
  delete m_pPanel;
  m_pPanel = nullptr;
  m_pCloseButton = m_pMoreButton = nullptr;
}

void zCVhMessageBox::Show() {
  if (m_pPanel) {
    m_pPanel->SetVisible(true, false);
    // If the panel holds the pointer capture after becoming visible, it gives it up, so a message
    // that pops up does not take the mouse from whatever the player is using.
    zCUIManager* pManager = zCUIManager::Get();
    if (pManager && pManager->m_pCapture == m_pPanel) pManager->ReleaseCapture();
  }
  zIVhSoundLibrary* pSounds = m_pRunManager ? m_pRunManager->GetHudSounds() : nullptr;
  if (!m_bSilent && pSounds) pSounds->PlaySoundComponent("eUI_Message"_zl);
  // With a voice, the display time the raiser gave is overwritten by the pause before speech.
  // Without a run manager the pause is 0 and the voice starts in the Update that follows.
  if (!m_rVoice.IsNull()) m_fDisplayTime = m_pRunManager ? m_pRunManager->GetHudSpeechInDelay() : 0.0f;
  m_bShown = true;
  m_bVisible = true;
  m_bClosing = false;
}

// The channel slot is not touched here: the manager gives it up at its next Update, which is why
// GetCurrentBox tests m_bClosing too.
void zCVhMessageBox::Close() {
  if (m_bClosing) return;
  if (m_pPanel) m_pPanel->SetVisible(false, false);
  m_bVisible = false;
  // Set before the callback runs, so a callback that calls Close again returns at once and is not
  // invoked twice.
  m_bClosing = true;
  m_fFadeTimeLeft = kFadeTime;
  m_oOnClosed.Invoke(m_pClosedArgument);
  StopVoice();
}

// On a box that is still visible, clearing the flag makes Update run the pause again and restart
// the voice. Close avoids this by clearing m_bVisible first.
void zCVhMessageBox::StopVoice() {
  if (m_oVoice.m_pHandle) zVhStopSound(m_oVoice);
  m_bVoicePlaying = false;
}

void zCVhMessageBox::StartVoice() {
  m_bVoicePlaying = true;
  if (m_rVoice.IsNull()) return;
  if (!m_rVoice.IsBound()) m_rVoice.Bind();
  // The box owns its playback handle, so an earlier one is freed before the new one takes its
  // place.
  delete m_oVoice.m_pHandle;
  m_oVoice.m_pHandle = new zSSoundHandle(m_rVoice.Peek());
  // The game's speech group carries the voice's volume; without a game (a test) it plays plainly.
  zCGameScene* pScene = m_pRunManager ? m_pRunManager->GetHudScene() : nullptr;
  zIGame* pGame = pScene ? pScene->m_pGame : nullptr;
  if (auto* pSpeech = dynamic_cast<zIVhSpeechGroup*>(pGame))
    pSpeech->AddSoundToSpeechGroup(*m_oVoice.m_pHandle);
  else
    m_oVoice.m_pHandle->Play();
}

// A voice that has not started also counts as finished here, so Update asks this once
// m_bVoicePlaying is set.
bool zCVhMessageBox::VoiceFinished() const { return !zVhSoundIsPlaying(m_oVoice); }

void zCVhMessageBox::Update(const zSTimePair& time) {
  const zFloat dt = time.m_fDt;
  // The delay runs from the raising, even while another box holds the channel. A box with a 2 s
  // delay raised behind one that stays for 5 s is ready as soon as the channel is free.
  if (m_fStartDelay > 0.0f) m_fStartDelay -= dt;
  if (m_bVisible) {
    bool countDown = false;
    if (!m_rVoice.IsNull()) {
      if (m_bVoicePlaying) {
        countDown = VoiceFinished();
      } else {
        // With a voice, m_fDisplayTime serves twice. Given pauses of 0.5 s before and 1 s after,
        // it counts 0.5 down, starts the voice and is set to 1, stands still while the voice
        // plays, then counts down to Close.
        m_fDisplayTime -= dt;
        if (m_fDisplayTime <= 0.0f) {
          m_fDisplayTime = m_pRunManager ? m_pRunManager->GetHudSpeechOutDelay() : 0.0f;
          StartVoice();
        }
      }
    } else {
      // Without a voice, a display time of 0 keeps the box until the player closes it.
      countDown = m_fDisplayTime > 0.0f;
    }
    if (countDown) {
      m_fDisplayTime -= dt;
      if (m_fDisplayTime <= 0.0f) Close();
    }
  }
  // Not an else branch: a box closed just above begins its fade in the same frame. With steps of
  // 0.1 s, the 0.2 s fade is down to 0.1 after that frame and ends in the next.
  if (m_bClosing) {
    if (m_fFadeTimeLeft > 0.0f) m_fFadeTimeLeft -= dt;
    if (m_fFadeTimeLeft <= 0.0f && m_pManager) m_pManager->QueueForDeletion(*this);
  }
}

void zCVhMessageBox::OnMoreClicked(zSUIEvent*) {
  // The listener gets the address of the box's own index, not a copy, and must read it as a
  // zInt32. It runs before Close, so the page opens before the close callback is told.
  m_oMore.Invoke(&m_iHelpIndex);
  Close();
}

void zCVhMessageBox::OnPanelMouse(zSUIEvent* pEvent) {
  if (!pEvent) return;
  const zSUIMouseState& mouse = pEvent->m_oMouse;
  if (mouse.m_aButtons[0].m_bPressed || mouse.m_aButtons[1].m_bPressed) Close();
}

namespace {

// Null when there is no scene, game or top state, or when the top state is not a zIVhMoreTarget;
// the dynamic_cast passes a null through.
zIVhMoreTarget* TopRunState(const zIVhHudRun& run) {
  zCGameScene* scene = run.GetHudScene();
  zIGame* game = scene ? scene->m_pGame : nullptr;
  zIGameState* top = game ? game->GetTopState() : nullptr;
  return dynamic_cast<zIVhMoreTarget*>(top);
}

// The opener is a template argument so that one body serves the four functions below. The target
// state is looked up when the box is set up, not when the button is pressed.
template <void (zIVhMoreTarget::*Opener)(const void*)>
void LeadTo(zCVhMessageBox& box, const zIVhHudRun& run, zInt32 iIndex) {
  box.m_iHelpIndex = iIndex;
  // The button exists once the floating panel is built, so this must come after the box is raised.
  // Going through zUInt32 keeps a negative index from being sign-extended: -1 becomes 4294967295,
  // also where pointers have 64 bits.
  if (box.m_pMoreButton) box.m_pMoreButton->SetWindowId(std::uintptr_t(zUInt32(iIndex)));
  if (zIVhMoreTarget* state = TopRunState(run)) box.m_oMore = zCMemberCallback::Make<zIVhMoreTarget, Opener>(state);
}

}  // namespace

void zVhLeadToHelpPage(zCVhMessageBox& box, const zIVhHudRun& run, zInt32 iPage) {
  LeadTo<&zIVhMoreTarget::OnMessageMore>(box, run, iPage);
}

void zVhLeadToLogbookEntry(zCVhMessageBox& box, const zIVhHudRun& run, zInt32 iEntry) {
  LeadTo<&zIVhMoreTarget::OnLogbookMore>(box, run, iEntry);
}

void zVhLeadToThreatEntry(zCVhMessageBox& box, const zIVhHudRun& run, zInt32 iKind) {
  LeadTo<&zIVhMoreTarget::OnThreatMore>(box, run, iKind);
}

void zVhLeadToCargoEntry(zCVhMessageBox& box, const zIVhHudRun& run, zInt32 iKind) {
  LeadTo<&zIVhMoreTarget::OnCargoMore>(box, run, iKind);
}

// ---------------------------------------------------------------------------------------------------
// The panels

zCVhWindowLayer* zVhBuildInGameMessagePanel(zCVhMessageBox& box, zCVhGameUiManager& hud) {
  zCUIWindow* pBackground = nullptr;
  zCVhWindowLayer* pPanel = NewPanel(hud, "UI\\UI_InGame_Message.png"_zl, pBackground);
  // The portrait spans 64 to 192 across and 48 to 176 down, which leaves 16 units before the text
  // at 208 and 6 above the speaker's name at 182.
  AddPicture(pBackground, box.m_rPicture.GetHandle(), hud, 64.0f, 48.0f, 128.0f, 128.0f);
  AddLabel(pBackground, hud, 208.0f, 48.0f, 542.0f, 128.0f, 3, kMessageCyan, 0, 0, box.m_sText);
  AddLabel(pBackground, hud, 56.0f, 182.0f, 144.0f, 32.0f, 3, kMessageWhite, 0, 0, box.m_sSpeaker);
  AddLabel(pBackground, hud, 200.0f, 182.0f, 546.0f, 32.0f, 4, kMessageCyan, 2, 1, hud.GetMenuText(kMenuDialogCloseTip));
  pPanel->m_oOnMouse.Bind(zSTCallback<void(zSUIEvent*)>::Bind<&zCVhMessageBox::OnPanelMouse>(&box));
  return pPanel;
}

// No mouse or button handler is bound, so the player cannot close this panel by clicking it.
// Without a voice and with a display time of 0, the box stays until code closes or clears it.
zCVhWindowLayer* zVhBuildStoryMessagePanel(zCVhMessageBox& box, zCVhGameUiManager& hud) {
  zCUIWindow* pBackground = nullptr;
  zCVhWindowLayer* pPanel = NewPanel(hud, "UI\\Intro\\Story-panel.png"_zl, pBackground);
  AddLabel(pBackground, hud, 20.0f, 20.0f, 790.0f, 172.0f, 2, kMessageCyan, 0, 0, box.m_sText);
  return pPanel;
}

zCVhWindowLayer* zVhBuildFloatingMessagePanel(zCVhMessageBox& box, zCVhGameUiManager& hud) {
  zCUIWindow* pBackground = nullptr;
  zCVhWindowLayer* pPanel = NewPanel(hud, "UI\\UI_InGame_Message_Floating.png"_zl, pBackground);
  AddPicture(pBackground, box.m_rPicture.GetHandle(), hud, 48.0f, 48.0f, 128.0f, 128.0f);
  AddLabel(pBackground, hud, 192.0f, 48.0f, 524.0f, 128.0f, 3, kMessageCyan, 0, 0, box.m_sText);
  // The flag is read while the panel is built; setting it later adds no button. Without it
  // m_pMoreButton stays null, which LeadTo allows for.
  if (box.m_bMoreButton) {
    zCVhButton* pMore = AddButton(pBackground, hud, zVhFloatingMoreButtonPictures, zCVhButton::Sticky, 416.0f, 168.0f,
                                  256.0f, 56.0f);
    pMore->SetFont(hud.GetFont(3));
    pMore->SetTitle(hud.GetMenuText(kMenuMore));
    pMore->m_aoListeners[zCVhButton::OnActivatedListener].Bind(
        zSTCallback<void(zSUIEvent*)>::Bind<&zCVhMessageBox::OnMoreClicked>(&box));
    box.m_pMoreButton = pMore;
  }
  zCVhButton* pClose =
      AddButton(pBackground, hud, zVhFloatingButton48Pictures, zCVhButton::Push, 712.0f, 8.0f, 48.0f, 48.0f);
  pClose->m_aoListeners[zCVhButton::OnActivatedListener].Bind(
      zSTCallback<void(zSUIEvent*)>::Bind<&zCVhMessageBox::OnCloseClicked>(&box));
  box.m_pCloseButton = pClose;
  return pPanel;
}

// ---------------------------------------------------------------------------------------------------
// The manager

void zCVhMessageBoxManager::StaticConstructor(zCMetaClass* meta) { meta->SetLabel("Vh Message Box Manager"_zl); }

zCVhMessageBoxManager::~zCVhMessageBoxManager() { Clear(); }

// The two arrays run in parallel, text i with time i, so they must be appended to and removed from
// together.
void zCVhMessageBoxManager::AddFloatingMessage(const zCString& text, zFloat fDuration) {
  m_asFloatingTexts.Append(text);
  m_afFloatingRemaining.Append(fDuration);
}

// The manager owns the box and the caller gets a pointer to set its voice and callbacks. Even with
// no delay, nothing shows before the next Update.
zCVhMessageBox* zCVhMessageBoxManager::Raise(zInt32 iKind, const zCString& text, zFloat fDisplayTime, zFloat fStartDelay,
                                             bool bCutPrevious, bool bSilent) {
  auto* box = new zCVhMessageBox;
  box->m_pRunManager = m_pRunManager;
  box->m_pManager = this;
  box->m_iKind = iKind;
  box->m_sText = text;
  box->m_fDisplayTime = fDisplayTime;
  box->m_fStartDelay = fStartDelay;
  box->m_bSilent = bSilent;
  const zUInt32 channel = ChannelOf(*box);
  if (bCutPrevious) {
    // The waiting (and fading) boxes leave the channel unseen; the shown one fades out and tells
    // its raiser.
    zCVhMessageBox* current = m_apCurrent[channel];
    // Walks backwards because RemoveAt shifts the later entries down. With A shown and B and C
    // waiting, a cutting D drops B and C without their close callbacks and closes A, which stays
    // listed so that its fade is still stepped. D can then appear while A fades.
    for (zUInt32 i = m_apBoxes.GetCount(); i-- > 0;) {
      zCVhMessageBox* other = m_apBoxes[i];
      if (ChannelOf(*other) != channel || other == current) continue;
      m_apBoxes.RemoveAt(i);
      QueueForDeletion(*other);
    }
    if (current) current->Close();
  }
  m_apBoxes.Append(box);
  return box;
}

void zCVhMessageBoxManager::AttachPanel(zCVhMessageBox& box, zCVhWindowLayer* pPanel, zFloat fTop) {
  box.m_pPanel = pPanel;
  zCUIWindow* pLayer = m_pHudManager->GetLayer("FrontLayer"_zl);
  if (pLayer) zCUIWindow::SetParent(pPanel, pLayer);
  const zInt32 parentWidth = pLayer ? pLayer->GetWidth() : 0;
  // Centres by the size NewPanel has already set: a panel 800 wide in a layer of 1920 lands at
  // 560. Without the layer the width counts as 0 and the left edge becomes negative.
  pPanel->SetPosition((parentWidth - pPanel->GetWidth()) / 2, m_pHudManager->ScaleRounded(fTop));
  // The new panel must not keep the pointer it took when it joined the layer.
  zCUIManager* pManager = zCUIManager::Get();
  if (pManager && pManager->m_pCapture == pPanel) pManager->ReleaseCapture();
}

zCVhMessageBox* zCVhMessageBoxManager::AddInGameMessage(const zCTResourceRef<zCTexture>& picture, const zCString& speaker,
                                                        const zCString& text, zFloat fDisplayTime, zFloat fStartDelay,
                                                        bool bCutPrevious, bool bSilent) {
  zCVhMessageBox* box = Raise(zCVhMessageBox::kInGame, text, fDisplayTime, fStartDelay, bCutPrevious, bSilent);
  TakePortrait(*box, picture);
  // The builder reads portrait, speaker and text while it makes the widgets, so these must be set
  // before the panel is built.
  box->m_sSpeaker = speaker;
  if (m_pHudManager) AttachPanel(*box, zVhBuildInGameMessagePanel(*box, *m_pHudManager), kInGameTop);
  return box;
}

zCVhMessageBox* zCVhMessageBoxManager::AddStoryMessage(const zCString& text, zFloat fDisplayTime, zFloat fStartDelay,
                                                       bool bCutPrevious, bool bSilent) {
  zCVhMessageBox* box = Raise(zCVhMessageBox::kStory, text, fDisplayTime, fStartDelay, bCutPrevious, bSilent);
  if (m_pHudManager) AttachPanel(*box, zVhBuildStoryMessagePanel(*box, *m_pHudManager), kStoryTop);
  return box;
}

zCVhMessageBox* zCVhMessageBoxManager::AddFloatingMessage(const zCTResourceRef<zCTexture>& picture, const zCString& text,
                                                          bool bMoreButton, zFloat fDisplayTime, zFloat fStartDelay,
                                                          bool bCutPrevious, bool bSilent) {
  zCVhMessageBox* box = Raise(zCVhMessageBox::kFloating, text, fDisplayTime, fStartDelay, bCutPrevious, bSilent);
  TakePortrait(*box, picture);
  box->m_bMoreButton = bMoreButton;
  if (m_pHudManager) AttachPanel(*box, zVhBuildFloatingMessagePanel(*box, *m_pHudManager), kFloatingTop);
  return box;
}

zCVhMessageBox* zCVhMessageBoxManager::GetCurrentBox(bool bFloating) const {
  zCVhMessageBox* box = m_apCurrent[bFloating ? 1 : 0];
  // A closed box can stay in its slot until the next Update, so it is filtered out here.
  return box && !box->m_bClosing ? box : nullptr;
}

void zCVhMessageBoxManager::QueueForDeletion(zCVhMessageBox& box) {
  if (box.m_bQueuedForDeletion) return;
  box.m_bQueuedForDeletion = true;
  m_apDeletion.Append(&box);
}

void zCVhMessageBoxManager::Update(const zSTimePair& time) {
  for (zUInt32 i = m_afRemaining.GetCount(); i-- > 0;) {
    m_afRemaining[i] -= time.m_fDt;
    if (m_afRemaining[i] <= 0.0f) m_afRemaining.RemoveAt(i);
  }
  for (zUInt32 i = m_afFloatingRemaining.GetCount(); i-- > 0;) {
    m_afFloatingRemaining[i] -= time.m_fDt;
    if (m_afFloatingRemaining[i] > 0.0f) continue;
    // Both arrays drop the same index, which keeps each text with its time.
    m_afFloatingRemaining.RemoveAt(i);
    m_asFloatingTexts.RemoveAt(i);
  }
  // Comes before the channels are scanned, so a suppressed frame shows no box that was waiting.
  // The subtitle times go too.
  if (m_pRunManager && m_pRunManager->AreHudMessagesSuppressed()) Clear();
  for (zUInt32 channel = 0; channel < 2; ++channel) {
    zCVhMessageBox*& current = m_apCurrent[channel];
    // Given up before the scan, so the next ready box can show in this same update. A box that
    // closes during the scan keeps its slot until the next one.
    if (current && current->m_bClosing) current = nullptr;
    // A box's update only ever adds it to the deletion list, so the channel stays as it is here.
    for (zUInt32 i = 0; i < m_apBoxes.GetCount(); ++i) {
      zCVhMessageBox* box = m_apBoxes[i];
      if (ChannelOf(*box) != channel) continue;
      // Boxes are tried in raise order, but one still delayed is passed over: if A has a 3 s delay
      // and B none, B shows first and A must then wait for B to close.
      if (!current && !box->m_bClosing && box->m_fStartDelay <= 0.0f) {
        current = box;
        box->Show();
      }
      box->Update(time);
    }
  }
  // The list is moved to a local one first because DestroyBox removes entries from m_apDeletion,
  // which would otherwise change under the loop.
  zCTArray<zCVhMessageBox*> doomed(std::move(m_apDeletion));
  m_apDeletion.Clear();
  for (zCVhMessageBox* box : doomed) DestroyBox(box);
}

// Takes the pointer out of both lists and the channel slots before deleting, so none of them is
// left dangling. The close callback is not told.
void zCVhMessageBoxManager::DestroyBox(zCVhMessageBox* pBox) {
  if (!pBox) return;
  for (zUInt32 i = m_apBoxes.GetCount(); i-- > 0;)
    if (m_apBoxes[i] == pBox) m_apBoxes.RemoveAt(i);
  for (zUInt32 i = m_apDeletion.GetCount(); i-- > 0;)
    if (m_apDeletion[i] == pBox) m_apDeletion.RemoveAt(i);
  for (zCVhMessageBox*& current : m_apCurrent)
    if (current == pBox) current = nullptr;
  delete pBox;
}

void zCVhMessageBoxManager::Clear() {
  m_afRemaining.Clear();
  m_asFloatingTexts.Clear();
  m_afFloatingRemaining.Clear();
  // The dialogue channel is emptied first, then the floating one. The index stays put after a
  // removal because the next box has moved into its place.
  for (const bool floating : {false, true}) {
    for (zUInt32 i = 0; i < m_apBoxes.GetCount();) {
      if (m_apBoxes[i]->IsFloating() == floating)
        DestroyBox(m_apBoxes[i]);
      else
        ++i;
    }
  }
  // Boxes cut away but not yet destroyed would otherwise be lost with their panels.
  while (!m_apDeletion.IsEmpty()) DestroyBox(m_apDeletion[0]);
}

zUInt32 zCVhMessageBoxManager::GetShownCount() const {
  // Two running subtitles and a shown story box give 3. Waiting, closing and floating boxes add
  // nothing.
  return m_afRemaining.GetCount() + (GetCurrentBox(false) ? 1u : 0u);
}
