/*
 * Handles the part of a run before flight, in which the player puts the mission's starting hexes
 * on the ship and then starts. BuildStartingAbilities turns the mission's abilities into entries,
 * and an entry's index also addresses its button, picture and count text. SelectEntry arms a build
 * for one entry. That build reports back through OnStartingAbilityPlaced or
 * OnStartingBuildCancelled, and a placement lowers the entry's count and arms the next build.
 * UpdateStartingCounter compares what remains with the total and opens the way to the start once
 * nothing remains. OnStartMission ends the phase and calls the run back, while Stop ends it
 * silently.
 */
#include "game/run/zVhRunWarmup.h"

#include "common/reflection/zMetaClass.h"
#include "common/reflection/zMetaMember.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/components/zCinematicGo.h"
#include "engine/components/zGoCptSound.h"
#include "engine/game/zGameScene.h"
#include "engine/ui/zUIWidgets.h"
#include "engine/ui/zUIWindow.h"
#include "game/hud/zVhBoard.h"
#include "game/hud/zVhButton.h"
#include "game/kit/zVhMemberRows.h"
#include "game/run/zVhLevelSettingsGo.h"
#include "game/run/zVhRunCamera.h"
#include "game/run/zVhRunManager.h"
#include "game/run/zVhRunPlay.h"
#include "game/ship/zVhAbility.h"
#include "game/run/zVhTrackMessageGo.h"
#include "game/run/zVhTrackObjectiveGo.h"
#include "game/ship/zVhAbilitySettings.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhLibraryObjects.h"
#include "game/ship/zVhPlayerShip.h"
#include "game/ship/zVhShipHex.h"

// Files of the current version 1.3 hold the two values as well, so a record written today is read
// back as it is written: an empty array and a zero.
Z_MEMBER_LIST(zCVhRunWarmup,
  zSince(1, Z_DROPPED(zCTArray<zISerializable*>, "aoTemp")),
  zSince(2, Z_DROPPED(zUInt32, "uTemp")))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhRunWarmup, "a run's warm-up record is damaged or cut short")

void zCVhRunWarmup::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Run Warmup"_zl);
  meta->SetVersion(1, 3);
  zDeclareMemberList(meta, GetMemberList());
}

void zCVhRunWarmupStartingShipHex::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Warmup Starting ShipHex"_zl);
  meta->SetVersion(1, 1);
}

void zCVhRunWarmup::UpdateSelectedHex(const zSVhRunInput& input) {
  if (m_pRunManager) zVhPickHexUnderCursor(*m_pRunManager, input, m_pRunManager->m_pPlayerShip, true);
}

// Does nothing without a build in use. Both callbacks are emptied before the cancel is requested,
// so the cancellation cannot come back into OnStartingBuildCancelled while the members are being
// reset here.
void zCVhRunWarmup::CancelStartingBuild() {
  zCVhBuildHexAbility* build = m_pBuildAbility;
  if (!build) return;
  *build->GetOnConfirmed() = {};
  *build->GetOnCancelled() = {};
  // Without its ship it has nothing left to do once cancelled.
  build->m_pShip = nullptr;
  build->RequestCancel();
  m_pBuildAbility = nullptr;
  m_iSelectedEntry = -1;
  m_iSecondEntry = -1;
}

namespace {

// The library's "Take Off" cinematic, in its cinematic slot 0.
constexpr zInt32 kTakeOffCinematic = 0;

}  // namespace

// May be called whether or not the warm-up is running, since each step checks its own pointer or
// writes a fixed value. The end callback is dropped without being called: only OnStartMission here
// reports the end to the run.
void zCVhRunWarmup::Stop() {
  m_bBoardSwitch = false;
  SlideStartBoardsOut();
  CancelStartingBuild();
  if (zCVhRunManager* run = m_pRunManager) {
    run->m_bHold = false;
    if (run->m_pCamera) run->m_pCamera->SetWarmup(false);
    // The cast gives null both for no ship and for a ship of another class, so only a player ship
    // has its warm-up flag cleared.
    if (auto* player = dynamic_cast<zCVhPlayerShip*>(run->m_pPlayerShip)) player->m_bWarmup = false;
    if (run->m_oHudManager.GetSelectedHex()) run->m_oHudManager.CloseHexMenu();
  }
  m_bActive = false;
  m_oOnDone = zSCallback();
  m_uPlacedCount = 0;
  if (m_pStartButton) m_pStartButton->SetVisibleNow(false);
}

void zCVhRunWarmup::SlideStartBoardsOut() {
  m_bStartBoardIn = false;
  m_bFourthBoardIn = false;
  // The mission and setup boards follow once the start board is out (the frame's cascade).
  if (m_pStartBoard) m_pStartBoard->Close(false);
  if (m_pFourthBoard) m_pFourthBoard->Close(false);
}

void zCVhRunWarmup::OnStartMission(zSUIEvent*) {
  // The button answers once: a second click of the same frame finds the warm-up over.
  if (!m_bActive) return;
  if (zCVhRunManager* run = m_pRunManager) {
    auto* player = dynamic_cast<zCVhPlayerShip*>(run->m_pPlayerShip);
    if (player && run->m_pScene) {
      // Posted to the scene's deferred calls rather than called here, so the flight does not
      // resume in the middle of this click's handling.
      zPostMemberCall(run->m_pScene->m_oDeferredCalls, player->m_aoPlayerReceivers[zCVhPlayerShip::kResumeFlightCall],
                      static_cast<void*>(nullptr));
    }
    // Without level settings the index is -1, which the next line takes as no music, so the
    // library is not asked for a component.
    const zInt32 music = run->m_pLevelSettings ? run->m_pLevelSettings->GetMusicIndex() : -1;
    if (zCGoCptMusic* cpt = music >= 0 && run->m_pLibrary ? run->m_pLibrary->GetMusicCpt(music) : nullptr) cpt->Play();
    if (run->m_pCamera) run->m_pCamera->SetWarmup(false);
    m_abFurtherPhases[kViewFrozen] = m_abFurtherPhases[kInputLocked] = true;
    run->m_oMessageBoxManager.Clear();
    if (run->m_oHudManager.GetSelectedHex()) run->m_oHudManager.CloseHexMenu();
    if (zCCinematicGo* takeOff = run->m_pLibrary ? run->m_pLibrary->GetCinematicGo(kTakeOffCinematic) : nullptr) {
      takeOff->Sc_PlayCinematic();
      // Stop clears this hold again. Without a library or a "Take Off" cinematic it is not set,
      // and the hex gauges keep their state.
      run->m_bHold = true;
      run->PrepareShipCinematic();
      if (run->m_pPlayerShip) run->m_pPlayerShip->m_bShowHexGauges = false;
    }
  }
  m_bBoardSwitch = false;
  SlideStartBoardsOut();
  // Cleared before the callback runs, so a callback that leads back into OnStartMission returns at
  // the check on top and the end is reported once.
  m_bActive = false;
  // The callback may stop the warm-up, which clears it: called from a copy.
  const zSCallback onDone = m_oOnDone;
  onDone.InvokeIfSet(0);
}

// Reached through the build's own cancel callback, so it only detaches and forgets the build;
// requesting a cancel here would be a second one.
void zCVhRunWarmup::OnStartingBuildCancelled(zIVhAbility* pAbility) {
  if (pAbility) {
    *pAbility->GetOnConfirmed() = {};
    *pAbility->GetOnCancelled() = {};
  }
  m_pBuildAbility = nullptr;
  m_iSelectedEntry = -1;
}

void zCVhRunWarmup::OnEntryActivated(zSUIEvent* pEvent) {
  // The window id is read as the entry index, so an entry's button must carry its position in
  // m_apEntries as its id.
  if (pEvent && pEvent->m_pWindow) SelectEntry(zInt32(pEvent->m_pWindow->GetWindowIdRef()));
}

void zCVhRunWarmup::OnEntryStandard(zInt32 iEntry) {
  if (m_iSecondEntry == iEntry) m_iSecondEntry = -1;
}

namespace {

// The menu sentences of the start button's text.
constexpr zUInt32 kReadyText = 153;
constexpr zUInt32 kCantStartText = 154;
constexpr zCColor kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr zCColor kCyan{0.0f, 1.0f, 0.9294f, 1.0f};
constexpr zCColor kWhite{1.0f, 1.0f, 1.0f, 1.0f};
// The start picture's blink starts from its low point.
constexpr zFloat kBlinkStartPhase = -1.5707963f;

// How many of the entry's hexes the player has to place. A fake ability gives 0 even when its
// count is above 0, and so does a missing one.
zUInt32 SourceCount(const zSVhWarmupEntry& entry) {
  if (!entry.m_pAbility || entry.m_pAbility->m_bFake) return 0;
  return entry.m_pAbility->m_uCount;
}

// Bounds-checked read that gives null outside the array. The sign is tested before the cast, as
// -1, the mark for no selection, would otherwise become a huge unsigned index. It also lets widget
// arrays be shorter than the entry list.
template <class T>
T* At(const zCTArray<T*>& array, zInt32 i) {
  return i >= 0 && zUInt32(i) < array.GetCount() ? array[zUInt32(i)] : nullptr;
}

void SetCountText(zCUILabel* pText, zUInt32 uCount) {
  if (!pText) return;
  zCString text;
  text.Format("x%d", zInt32(uCount));
  pText->SetTitle(text);
}

void SetLabel(zCUILabel* pText, const zCStringView& text, const zCColor& colour) {
  if (!pText) return;
  pText->SetTitle(text);
  pText->SetTextColor(colour);
}

// Takes the pointer by reference and nulls it, so a second call on the same member does nothing.
// The widget is unlinked from its parent first, which would otherwise keep a pointer to freed
// memory.
template <class T>
void DeleteWidget(T*& pWindow) {
  if (!pWindow) return;
  if (zCUIWindow* parent = pWindow->GetParent()) zCUIWindow::RemoveChild(parent, pWindow);
  delete pWindow;
  pWindow = nullptr;
}

}  // namespace

zUInt32 zCVhRunWarmup::GetRemainingCount() const {
  zUInt32 remaining = 0;
  for (const zSVhWarmupEntry* entry : m_apEntries) remaining += entry->m_uRemaining;
  return remaining;
}

// Counts 3 and 2 plus a fake 1 give a total of 6 but 5 remaining, so the counter opens at 1 of 6.
zUInt32 zCVhRunWarmup::GetTotalCount() const {
  zUInt32 total = 0;
  // A fake entry counts in the total: it shows as placed from the start.
  for (const zSVhWarmupEntry* entry : m_apEntries)
    if (entry->m_pAbility) total += entry->m_pAbility->m_uCount;
  return total;
}

// The old entries go first, so a missing library, a mission index out of range or an empty mission
// slot leaves an empty list rather than the previous mission's. The entries point at the mission's
// abilities without owning them.
void zCVhRunWarmup::BuildStartingAbilities() {
  for (zSVhWarmupEntry* entry : m_apEntries) delete entry;
  m_apEntries.Clear();
  zCVhLibraryGo* library = m_pLibrary ? m_pLibrary : (m_pRunManager ? m_pRunManager->m_pLibrary : nullptr);
  const zInt32 mission = m_pRunManager ? m_pRunManager->m_iMissionIndex : -1;
  if (!library || mission < 0 || zUInt32(mission) >= library->m_apMissionData.GetCount()) return;
  const zCVhMissionDataGo* data = library->m_apMissionData[zUInt32(mission)];
  if (!data) return;
  for (zCVhMissionStartingAbility* ability : data->m_vpStartingAbility) {
    // Null slots are skipped without leaving a gap, so an entry's index can be lower than its
    // ability's place in the mission's list.
    if (!ability) continue;
    auto* entry = new zSVhWarmupEntry{ability, 0, ability->m_iHexIndex};
    entry->m_uRemaining = SourceCount(*entry);
    m_apEntries.Append(entry);
  }
}

void zCVhRunWarmup::RefreshStartingAbilities() {
  for (zUInt32 i = 0; i < m_apEntries.GetCount(); ++i) {
    zSVhWarmupEntry& entry = *m_apEntries[i];
    entry.m_uRemaining = SourceCount(entry);
    zCUILabel* text = At(m_apEntryCountTexts, zInt32(i));
    zCUIWindow* picture = At(m_apEntryPictures, zInt32(i));
    zCVhButton* button = At(m_apEntryButtons, zInt32(i));
    SetCountText(text, entry.m_uRemaining);
    const bool some = entry.m_uRemaining > 0;
    if (text) text->SetVisibleNow(some);
    if (picture) picture->SetVisibleNow(some);
    if (button) {
      // Only a disabled button is put back to Standard; one that is Active keeps its selection
      // through the refresh.
      if (some && button->m_eState == zCVhButton::Disabled) button->m_eState = zCVhButton::Standard;
      else if (!some) button->m_eState = zCVhButton::Disabled;
    }
  }
  UpdateStartingCounter();
}

// The previous build is detached before the new one is armed, so a late report from it cannot
// change the new entry's count. Any index outside the list, such as -1, clears the selection and
// arms nothing.
void zCVhRunWarmup::SelectEntry(zInt32 iEntry) {
  for (zUInt32 i = 0; i < m_apEntryButtons.GetCount(); ++i) {
    zCVhButton* button = m_apEntryButtons[i];
    if (!button) continue;
    if (zInt32(i) == iEntry) button->m_eState = zCVhButton::Active;
    else if (button->m_eState == zCVhButton::Active) button->m_eState = zCVhButton::Standard;
  }
  if (zCVhBuildHexAbility* build = m_pBuildAbility) {
    *build->GetOnConfirmed() = {};
    *build->GetOnCancelled() = {};
    m_pBuildAbility = nullptr;
  }
  m_iSelectedEntry = iEntry;
  m_iSecondEntry = -1;
  const zSVhWarmupEntry* entry = At(m_apEntries, iEntry);
  zCVhRunManager* run = m_pRunManager;
  // A fake entry, or one placed in full, has nothing to build.
  if (entry && entry->m_uRemaining > 0 && run) {
    m_pBuildAbility = zVhCreateBuildHexAbility(&run->m_oAbilityLauncher, entry->m_iHexIndex, m_iNextAngle,
                                               run->m_pPlayerShip, true, 0.0f, false);
    if (m_pBuildAbility) {
      *m_pBuildAbility->GetOnConfirmed() = zCVhAbilityOwnerCallback::Bind<&zCVhRunWarmup::OnStartingAbilityPlaced>(this);
      *m_pBuildAbility->GetOnCancelled() = zCVhAbilityOwnerCallback::Bind<&zCVhRunWarmup::OnStartingBuildCancelled>(this);
    }
  }
  // The description board shows what the player picked, placeable or not.
  if (entry) ShowComponentDesc(entry->m_iHexIndex);
  // The kept angle serves one selection. After a placement the next hex starts at the angle of the
  // last, while an entry picked afterwards by its button starts at 0.
  m_iNextAngle = 0;
}

// The angle is read and the build forgotten before SelectEntry runs, since that call uses the
// angle and replaces the build. With 2 left, the count text becomes "x1" and the entry is armed
// again; with 1 left, its widgets go and SelectEntry gets -1.
void zCVhRunWarmup::OnStartingAbilityPlaced(zIVhAbility* pAbility) {
  auto* build = dynamic_cast<zCVhBuildHexAbility*>(pAbility);
  if (!build) build = m_pBuildAbility;
  if (build) {
    m_iNextAngle = build->m_iAngle;
    *build->GetOnConfirmed() = {};
    *build->GetOnCancelled() = {};
  }
  m_pBuildAbility = nullptr;
  m_bPlacingClickSpent = m_pRunManager && m_pRunManager->m_oInput.m_aoKeys[zSVhRunInput::kPrimary].m_bWentDown;
  const zInt32 selected = m_iSelectedEntry;
  zSVhWarmupEntry* entry = At(m_apEntries, selected);
  if (entry && entry->m_uRemaining > 0) {
    --entry->m_uRemaining;
    zCUILabel* text = At(m_apEntryCountTexts, selected);
    if (entry->m_uRemaining == 0) {
      if (text) text->SetVisibleNow(false);
      if (zCUIWindow* picture = At(m_apEntryPictures, selected)) picture->SetVisibleNow(false);
      if (zCVhButton* button = At(m_apEntryButtons, selected)) button->m_eState = zCVhButton::Disabled;
    } else {
      SetCountText(text, entry->m_uRemaining);
    }
  }
  // The same entry goes on from the angle just kept.
  SelectEntry(entry && entry->m_uRemaining > 0 ? selected : -1);
  // Comes after the count is lowered, so placing the last hex makes the start ready in the same
  // call.
  UpdateStartingCounter();
}

// Safe to call repeatedly once ready: the blink, messages and objectives below each check whether
// they have already begun. An empty entry list shows 0 of 0 and counts as ready at once.
void zCVhRunWarmup::UpdateStartingCounter() {
  const zUInt32 remaining = GetRemainingCount();
  const zUInt32 total = GetTotalCount();
  zCString text;
  text.Format("%d", zInt32(total - remaining));
  SetLabel(m_pPlacedCountText, text, remaining > 0 ? kRed : kCyan);
  if (m_pTotalText) {
    text.Format("/%d", zInt32(total));
    m_pTotalText->SetTitle(text);
  }
  zCVhGameUiManager* hud = m_pRunManager ? &m_pRunManager->m_oHudManager : nullptr;
  if (remaining > 0) {
    SetLabel(m_pStartButtonText, hud ? zCStringView(hud->GetMenuText(kCantStartText)) : zCStringView(), kRed);
    if (m_pStartButtonPicture) {
      m_pStartButtonPicture->m_eState = zCVhButton::Disabled;
      m_pStartButtonPicture->m_oBlink.m_bBlinking = false;
    }
    // While anything remains, the ready messages and objectives below must not begin.
    return;
  }
  SetLabel(m_pStartButtonText, hud ? zCStringView(hud->GetMenuText(kReadyText)) : zCStringView(), kWhite);
  if (m_pStartButtonPicture) {
    m_pStartButtonPicture->m_eState = zCVhButton::Standard;
    // The phase is set only when the blink begins, so a further call does not make it jump.
    if (!m_pStartButtonPicture->m_oBlink.m_bBlinking) {
      m_pStartButtonPicture->m_oBlink.m_bBlinking = true;
      m_pStartButtonPicture->m_oBlink.m_fPhase = kBlinkStartPhase;
    }
  }
  if (m_pFourthBoard) m_pFourthBoard->m_oPanel.m_bTargetOpen = false;
  if (m_pRunManager) {
    for (zCVhTrackMessageScreenGo* message : m_apWarmupMessages)
      if (message && message->GetMessagePlace() == zCVhTrackMessageScreenGo::kPlaceWarmupReady && !message->IsShown())
        message->ShowMessage(*m_pRunManager);
  }
  for (zCVhTrackObjectiveGo* objective : m_apTrackObjectives) {
    if (!objective || objective->m_bBegun || objective->m_iStage != zCVhTrackObjectiveGo::kNoStage) continue;
    if (m_pRunManager) objective->BeginObjective(*m_pRunManager);
  }
}

// Widgets and entries are deleted and their pointers cleared, so calling it twice does no harm. A
// copied warm-up holds the same pointers, so only one of the two may run this.
void zCVhRunWarmup::ClearStartingAbilities() {
  DeleteWidget(m_pPlacedCountText);
  DeleteWidget(m_pTotalText);
  DeleteWidget(m_pStartButtonText);
  DeleteWidget(m_pStartButtonPicture);
  for (zSVhWarmupEntry* entry : m_apEntries) delete entry;
  m_apEntries.Clear();
}
