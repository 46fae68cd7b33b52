/*
 * Runs three small overlay states: a prompt for a profile name, a yes/no message and the scrolling
 * credits. On activation each one takes the scene it was given or the root's, reaches the HUD
 * manager through it and builds its windows there. Button callbacks and the Escape check in the
 * updates record an outcome where there is one and then raise m_bDone. Windows are owned through
 * the topmost pointers only, so deactivation deletes those and clears the borrowed pointers to
 * their children. Without a HUD manager no windows are built, but the updates still work and can
 * end the state.
 */
#include "game/flow/zVhDialogStates.h"

#include "engine/input/zInputModule.h"
#include "engine/render/z2dRenderModule.h"
#include "engine/render/zFont.h"
#include "engine/ui/zUIChildCreators.h"
#include "engine/ui/zUIInputWidgets.h"
#include "engine/ui/zUIManager.h"
#include "engine/ui/zUIWidgets.h"
#include "engine/ui/zUIWindow.h"
#include "game/run/zVhGameScene.h"
#include "game/board/zVhMenuWidgets.h"
#include "game/flow/zVhProfileList.h"
#include "game/flow/zVhRootGs.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhScrollPanel.h"
#include "game/hud/zVhStaticPictures.h"

#include <algorithm>
#include <cmath>

// The range test comes before the lookup, so zKEY_NONE, zKEY_COUNT and anything outside them
// answer false without reaching the module's key table.
bool zVhKeyWentDown(zInt32 iKey) {
  const zCInputModule* pModule = zGetInputModule();
  return pModule && iKey > zKEY_NONE && iKey < zKEY_COUNT && pModule->GetKey(iKey).m_bWentDown;
}

namespace {

// Takes the pointer by reference and nulls it, so a second call on the same slot does nothing.
// Deactivation, rebuilding and the destructors can therefore all call it in whatever order they
// occur.
void DestroyPanel(zCUIWindow*& pPanel) {
  delete pPanel;
  pPanel = nullptr;
}

// The part of the caret's blink cycle in which it is hidden: it shows for the last 60 % of each
// second of the game scene's time.
constexpr zFloat kCaretHiddenFraction = 0.4f;

// The mask and, centred in it, the menu panel picture that every window of a modal panel sits on.
zCUIWindow* BuildMaskedPanel(zCVhGameUiManager& hud, zCUIWindow*& pMask) {
  // The mask goes straight into the caller's owning pointer while the inner panel is only
  // returned: the caller deletes the first and parents its widgets to the second. A null mask
  // leaves the owner null and ends the build.
  pMask = zVhCreateMenuMask(hud);
  if (!pMask) return nullptr;
  zCUIWindow* pPanel = zVhCreateMenuPicture(hud, zVhMenuPanelPicture.m_hResource, pMask);
  pPanel->CenterInParent();
  return pPanel;
}

// A null scene gives a null manager, which the callers test before they build or scale anything.
zCVhGameUiManager* HudOf(zCVhGameScene* pScene) { return pScene ? &pScene->GetRunManager().m_oHudManager : nullptr; }

}  // namespace

// Covers a state destroyed while its panel still stands; after OnDeactivate the pointer is already
// null and nothing happens.
zCVhGetPlayerNameGs::~zCVhGetPlayerNameGs() { DestroyPanel(m_pPanel); }

void zCVhGetPlayerNameGs::OnActivate(const zSTimePair* pTime) {
  zIGameState::OnActivate(pTime);
  // Pushed without a scene, the panel goes on the root's.
  if (!m_pGameScene) m_pGameScene = zGetRootGameScene(*this);
  zCVhGameUiManager* pHud = HudOf(m_pGameScene);
  if (pHud) {
    // The name has to be set before BuildPanel, which creates the edit field with it as its
    // starting text.
    m_sName = pHud->GetMenuText(zVH_TEXT_MAIN_DEFAULT_PLAYER_NAME);
    BuildPanel(*pHud);
  }
  // Comes after the build because it needs both the button and the name; without a panel it
  // returns at once.
  UpdateCreateButton();
  m_bCancelled = 1;
}

void zCVhGetPlayerNameGs::OnDeactivate(const zSTimePair* pTime) {
  // The field and the button hang below the mask and go with it, so both pointers are cleared
  // next. The null tests in UpdateCreateButton, OnNameEdited and DrawNameField rely on that.
  DestroyPanel(m_pPanel);
  m_pNameField = nullptr;
  m_pCreateButton = nullptr;
  zIGameState::OnDeactivate(pTime);
}

void zCVhGetPlayerNameGs::BuildPanel(zCVhGameUiManager& hud) {
  // Building again replaces the earlier panel, since BuildMaskedPanel overwrites m_pPanel without
  // deleting what it held.
  DestroyPanel(m_pPanel);
  zCUIWindow* pPanel = BuildMaskedPanel(hud, m_pPanel);
  if (!pPanel) return;
  m_hFrameTexture = zVhLoadMenuPicture("UI\\UI_MenuProfilCreate_Panel.png"_zl);
  zCUIWindow* pFrame = zVhCreateMenuPicture(hud, m_hFrameTexture, pPanel);
  pFrame->SetPosition(zVhUiPosition(hud, 64, 128));
  zVhCreateMenuLabel(hud, pPanel, hud.GetMenuText(zVH_TEXT_MAIN_CREATE_PLAYER), zCInt2(60, 32), zCInt2(382, 62),
                     kVhTitleFont, kVhTitleColour, 1, 1);

  m_pNameField = zCreateUIEdit(pPanel, m_sName);
  m_pNameField->SetFont(hud.GetFont(kVhStandardFont));
  m_pNameField->SetTextColor(kVhWhite);
  m_pNameField->SetHAlign(1);
  m_pNameField->SetVAlign(1);
  m_pNameField->SetPosition(zVhUiPosition(hud, 168, 352));
  // DrawNameField lays the text out in the same 304 by 48 units; change both together or the text
  // leaves its slot.
  m_pNameField->SetSize(zVhUiSize(hud, 304, 48));
  m_pNameField->m_oOnAction.Bind(zSTCallback<void(zSUIActionEvent*)>::Bind<&zCVhGetPlayerNameGs::OnNameEdited>(this));
  m_pNameField->m_oOnDraw.Bind(zSTCallback<void(zSUIDrawEvent*)>::Bind<&zCVhGetPlayerNameGs::DrawNameField>(this));
  // Typing goes to the name at once; the field selects its text on gaining the keyboard, so the
  // first letter replaces the default name.
  m_pNameField->MakeKeyWindow();

  zVhCreateMenuButton(hud, zVhMenuSounds(m_pGameScene), pPanel, zVhSolidButton48Pictures, zCInt2(588, 4), zCInt2(48, 48), zCStringView(), kVhStandardTextColour,
                      zSTCallback<void(zSUIEvent*)>::Bind<&zCVhGetPlayerNameGs::OnCancelClicked>(this));
  m_pCreateButton =
      zVhCreateMenuButton(hud, zVhMenuSounds(m_pGameScene), pPanel, zVhFloatingButtonPictures, zCInt2(62, 466), zCInt2(512, 96),
                          hud.GetMenuText(zVH_TEXT_MAIN_CREATE), kVhStandardTextColour,
                          zSTCallback<void(zSUIEvent*)>::Bind<&zCVhGetPlayerNameGs::OnCreateClicked>(this));
}

void zCVhGetPlayerNameGs::UpdateCreateButton() {
  if (!m_pCreateButton) return;
  // Without a profile array the check runs against an empty list, so there is no existing name for
  // the typed one to clash with.
  const bool bCreatable = m_pProfiles ? zVhCanCreatePlayer(m_pProfiles->GetItems(), m_pProfiles->GetCount(), m_sName)
                                      : zVhCanCreatePlayer(nullptr, 0, m_sName);
  if (bCreatable)
    m_pCreateButton->Enable();
  else
    m_pCreateButton->SetEnabled(false);
}

void zCVhGetPlayerNameGs::OnNameEdited(zSUIActionEvent*) {
  if (!m_pNameField) return;
  // Works on the state's own copy: the field's text is corrected there, compared with what the
  // field still shows, and the button is then judged by the corrected name.
  m_sName = m_pNameField->GetTitleRef();
  zVhCorrectTypedName(m_sName);
  // Written back only when the rule changed it: writing moves the caret to the end.
  if (!(m_sName == m_pNameField->GetTitleRef())) m_pNameField->SetTitle(m_sName);
  UpdateCreateButton();
}

void zCVhGetPlayerNameGs::DrawNameField(zSUIDrawEvent* pEvent) {
  zCUIEdit* pField = m_pNameField;
  // An empty name ends the drawing here, so neither caret nor selection appears for it.
  if (!pField || pEvent->m_pWindow != pField || pField->GetTitleRef().IsEmpty()) return;
  const zCString& text = pField->GetTitleRef();
  const zS2dDrawContext& draw = pEvent->m_pContext->m_oDraw;
  const zCInt2 origin = pEvent->m_pContext->m_i2ContentOrigin;
  const zCFont* pFont = pField->PeekFont();
  if (!pFont) return;
  const zCVhGameUiManager* pHud = HudOf(m_pGameScene);
  const zCInt2 box = pHud ? zVhUiSize(*pHud, 304, 48) : zCInt2(pField->GetWidth(), pField->GetHeight());
  // The selection and the caret stand on the text's own line, which the box centres vertically:
  // drawn from the box's top they would cover the upper half of the letters and leave the rest bare.
  const zCVec2 boxMin(zFloat(origin.m_iX), zFloat(origin.m_iY));
  // Across, the field's own alignment: the name stands in the middle of its slot.
  const zInt32 iHAlign = pField->GetHAlign();
  // Gives the top left corner of the aligned text line; selection and caret add their offsets to
  // it. Its alignment, scale and box must match those of the final text call, or the highlight
  // drifts from the letters.
  const zCVec2 line = zTextInRectOrigin(*pFont, text, boxMin, zCVec2(boxMin.m_fX + zFloat(box.m_iX), boxMin.m_fY + zFloat(box.m_iY)),
                                        1.0f, zUInt32(iHAlign), 1, false);
  if (pField->IsKeyWindow()) {
    const zFloat fLineHeight = zFloat(pFont->m_oAttributes.m_uLineHeight);
    // Width of the first iCount characters, which turns a character index into an x offset. With a
    // selection from 1 to 3, the highlight starts at the width of one character and is as wide as
    // three characters less one.
    const auto prefixWidth = [&](zInt32 iCount) {
      if (iCount <= 0) return 0.0f;
      zCVec2 size;
      zCFont::GetTextSize(text, *pFont, size, 1.0f, zInt(iCount));
      return size.m_fX;
    };
    const zSUITextCaret& caret = pField->m_oCaret;
    if (caret.m_iSelection != 0) {
      const zFloat fStart = prefixWidth(caret.GetSelectionStart());
      const zFloat fEnd = prefixWidth(caret.GetSelectionEnd());
      zFill2dRectF(draw, zCVec2(line.m_fX + fStart, line.m_fY), zCVec2(fEnd - fStart, fLineHeight), kVhStandardTextColour);
    }
    const zFloat fTime = m_pGameScene ? m_pGameScene->m_oTime.m_fTime : 0.0f;
    // At 12.3 seconds the fraction is 0.3 and the caret is hidden; at 12.7 it shows. Without a
    // scene the time stays 0 and the caret is never drawn.
    if (fTime - std::floor(fTime) > kCaretHiddenFraction) {
      const zFloat fX = line.m_fX + prefixWidth(caret.m_iCaret);
      zDraw2dLineF(draw, zCVec2(fX, line.m_fY), zCVec2(fX, line.m_fY + fLineHeight), 1.0f, kVhWhite);
    }
  }
  zCColor colour = pField->GetTextColorRef();
  // Changes only the local copy's alpha, so the text fades with the window while the field keeps
  // its colour.
  colour.m_fA *= pField->GetEffectiveOpacity();
  // Drawn last, so the letters lie over the selection fill and the caret.
  zDraw2dText(draw, pFont, text, origin, box, colour, 1.0f, zUInt32(iHAlign), 1, false);
}

void zCVhGetPlayerNameGs::OnCancelClicked(zSUIEvent*) {
  m_bCancelled = 1;
  m_bDone = 1;
}

void zCVhGetPlayerNameGs::Update(const zSTimePair*) {
  if (!zVhKeyWentDown(zKEY_ESCAPE)) return;
  m_bCancelled = 1;
  m_bDone = 1;
}

// Reached from the Create button; it lowers the flag that OnActivate raised, so the state below
// finds m_sName accepted.
void zCVhGetPlayerNameGs::Confirm() {
  m_bCancelled = 0;
  m_bDone = 1;
}

zCVhMessageGs::~zCVhMessageGs() { DestroyPanel(m_pPanel); }

void zCVhMessageGs::OnActivate(const zSTimePair* pTime) {
  zIGameState::OnActivate(pTime);
  if (!m_pGameScene) m_pGameScene = zGetRootGameScene(*this);
  // The labels are built from m_sTitle and m_sText here, so the pusher must fill both before
  // activation.
  if (zCVhGameUiManager* pHud = HudOf(m_pGameScene)) BuildPanel(*pHud);
  m_bConfirmed = 0;
}

void zCVhMessageGs::BuildPanel(zCVhGameUiManager& hud) {
  DestroyPanel(m_pPanel);
  zCUIWindow* pPanel = BuildMaskedPanel(hud, m_pPanel);
  if (!pPanel) return;
  zVhCreateMenuLabel(hud, pPanel, m_sTitle, zCInt2(60, 32), zCInt2(382, 62), kVhTitleFont, kVhTitleColour, 1, 1);
  zVhCreateMenuLabel(hud, pPanel, m_sText, zCInt2(64, 130), zCInt2(512, 228), kVhStandardFont, kVhStandardTextColour, 1, 1);
  zVhCreateMenuButton(hud, zVhMenuSounds(m_pGameScene), pPanel, zVhFloatingButtonPictures, zCInt2(64, 376), zCInt2(512, 96),
                      hud.GetMenuText(zVH_TEXT_COMMON_OK), kVhStandardTextColour,
                      zSTCallback<void(zSUIEvent*)>::Bind<&zCVhMessageGs::OnOkClicked>(this));
  zVhCreateMenuButton(hud, zVhMenuSounds(m_pGameScene), pPanel, zVhFloatingButtonPictures, zCInt2(64, 472), zCInt2(512, 96),
                      hud.GetMenuText(zVH_TEXT_COMMON_CANCEL), kVhStandardTextColour,
                      zSTCallback<void(zSUIEvent*)>::Bind<&zCVhMessageGs::OnCancelClicked>(this));
}

void zCVhMessageGs::OnDeactivate(const zSTimePair* pTime) {
  DestroyPanel(m_pPanel);
  zIGameState::OnDeactivate(pTime);
}

void zCVhMessageGs::Update(const zSTimePair*) {
  if (zVhKeyWentDown(zKEY_ESCAPE)) Answer(false);
}

// The one way out for OK, Cancel and Escape: the answer is stored before m_bDone marks the state
// as finished.
void zCVhMessageGs::Answer(bool bConfirmed) {
  m_bConfirmed = bConfirmed;
  m_bDone = 1;
}

zCVhCreditsGs::~zCVhCreditsGs() {
  for (zCUIWindow*& pPanel : m_apPanels) DestroyPanel(pPanel);
}

void zCVhCreditsGs::OnActivate(const zSTimePair* pTime) {
  zIGameState::OnActivate(pTime);
  if (!m_pGameScene) m_pGameScene = zGetRootGameScene(*this);
  // If no screen can be built, Update still advances the position, so the state ends by itself
  // after the usual time.
  if (zCVhGameUiManager* pHud = HudOf(m_pGameScene)) BuildScreen(*pHud);
}

void zCVhCreditsGs::OnDeactivate(const zSTimePair* pTime) {
  // The mask takes the scroll panel and the column with it.
  for (zCUIWindow*& pPanel : m_apPanels) DestroyPanel(pPanel);
  // The panel was deleted along with the mask; Update tests this pointer before using it, so it
  // must not be left dangling.
  m_pScrollWindow = nullptr;
  zIGameState::OnDeactivate(pTime);
}

void zCVhCreditsGs::Update(const zSTimePair* pTime) {
  const zCInputModule* pModule = zGetInputModule();
  const bool bFast = pModule && pModule->IsKeyDown(zKEY_SPACE);
  const zFloat fDt = pTime ? pTime->m_fDt : 0.0f;
  // The position is a fraction of the whole column, so the running time does not depend on its
  // length: 0.01 per second takes 100 seconds, and 0.1 with Space held takes 10. The clamp lets it
  // land exactly on 1, which the closing test below looks for.
  m_fScrollPosition = std::clamp(m_fScrollPosition + fDt * (bFast ? kFastScrollRate : kScrollRate), 0.0f, 1.0f);
  if (m_pScrollWindow && m_pScrollWindow->GetScrollBar()) {
    // The bar is written from m_fScrollPosition every update and never read back, so a position
    // set on it by other means does not last. ApplyScrollPosition follows so that it works with
    // the new value.
    m_pScrollWindow->GetScrollBar()->SetPosition(m_fScrollPosition);
    m_pScrollWindow->ApplyScrollPosition();
  }
  if (zVhKeyWentDown(zKEY_ESCAPE) || m_fScrollPosition >= 1.0f) m_bDone = 1;
}
