// The warm-up's phase: its start, its frame and the setup board's handlers. The record, its
// entries and the start button's handler are in zVhRunWarmup.cpp; the boards in
// zVhRunWarmupBoards.cpp.

#include "game/run/zVhRunWarmup.h"

#include "engine/game/zGameScene.h"
#include "engine/game/zMemberCallback.h"
#include "engine/input/zInputModule.h"
#include "engine/ui/zUIWidgets.h"
#include "game/records/zVhPlayer.h"
#include "game/hud/zVhBoard.h"
#include "game/hud/zVhButton.h"
#include "game/hud/zVhEnergyIndicator.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhMessageBoxManager.h"
#include "game/hud/zVhWindowLayer.h"
#include "game/run/zVhLevelSettingsGo.h"
#include "game/run/zVhRunCamera.h"
#include "game/run/zVhRunManager.h"
#include "game/run/zVhRunPlay.h"
#include "game/run/zVhRunTrack.h"
#include "game/run/zVhTrackMessageGo.h"
#include "game/ship/zVhAbility.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhLibraryObjects.h"
#include "game/ship/zVhModulePanel.h"
#include "game/ship/zVhPlayerShip.h"
#include "game/ship/zVhShip.h"
#include "game/ship/zVhShipHex.h"
#include "game/ship/zVhShipHexSettings.h"

namespace {

constexpr zInt32 kWuCargoCategory = 3;
constexpr zUInt32 kWuNewCargoText = 190;
// The announcement of a new cargo kind stays until the player closes it or the run starts.
constexpr zFloat kWuNewCargoTime = 600.0f;
constexpr zUInt32 kWuNewCargoRank = 3;
constexpr zSTimePair kWuNoTime{0.0f, 0.0f};

zCVhLibraryGo* WuLibraryOf(const zCVhRunWarmup& warmup) {
  if (warmup.m_pLibrary) return warmup.m_pLibrary;
  return warmup.m_pRunManager ? warmup.m_pRunManager->m_pLibrary : nullptr;
}

zCVhMissionDataGo* WuMissionOf(const zCVhRunWarmup& warmup) {
  zCVhLibraryGo* library = WuLibraryOf(warmup);
  const zInt32 index = warmup.m_pRunManager ? warmup.m_pRunManager->m_iMissionIndex : -1;
  if (!library || index < 0 || zUInt32(index) >= library->m_apMissionData.GetCount()) return nullptr;
  return library->m_apMissionData[zUInt32(index)];
}

zCVhShipHexSettings* WuHexSettings(const zCVhRunWarmup& warmup, zInt32 iHexIndex) {
  zCVhLibraryGo* library = WuLibraryOf(warmup);
  return library && iHexIndex >= 0 ? library->GetShipHexSettings(iHexIndex) : nullptr;
}

void WuPostPlayerReset(zCVhRunManager* run) {
  auto* player = run ? dynamic_cast<zCVhPlayerShip*>(run->m_pPlayerShip) : nullptr;
  if (player) player->PostPlayerCall(zCVhPlayerShip::kPlayerRebuildCall);
}

template <class T>
T* WuAt(const zCTArray<T*>& array, zInt32 i) {
  return i >= 0 && zUInt32(i) < array.GetCount() ? array[zUInt32(i)] : nullptr;
}

zInt32 WuWindowIdOf(const zSUIEvent* pEvent) {
  return pEvent && pEvent->m_pWindow ? zInt32(pEvent->m_pWindow->GetWindowIdRef()) : -1;
}

}  // namespace

void zCVhRunWarmup::Start(const zSCallback& onDone) {
  m_oOnDone = onDone;
  m_uPlacedCount = 0;
  m_bActive = true;
  m_abFurtherPhases[kViewFrozen] = false;
  m_abFurtherPhases[kInputLocked] = false;
  if (m_pStartButton) m_pStartButton->SetVisibleNow(true);
  for (zCVhBoard* board : {m_pFirstBoard, m_pSetupBoard, m_pStartBoard, m_pFourthBoard})
    if (board) board->SetVisibleNow(true);
  zCVhRunManager* run = m_pRunManager;
  zCVhLibraryGo* library = WuLibraryOf(*this);
  if (run) {
    if (run->m_pCamera) {
      run->m_pCamera->Reset(true);
      // The warm-up's framing: close to the ship, and kept to a third of the track's view.
      run->m_pCamera->SetWarmup(true);
    }
    // The ship is rebuilt from its design and waits, its power cut, for the start.
    WuPostPlayerReset(run);
    if (run->m_pPlayerShip && run->m_pLevelSettings)
      run->m_pPlayerShip->m_fHexNuts = run->m_pLevelSettings->GetStartingHexNut();
    if (run->m_pTrack) run->m_pTrack->Reset(kWuNoTime, library ? -library->m_fStartingDist : 0.0f);
    if (auto* player = dynamic_cast<zCVhPlayerShip*>(run->m_pPlayerShip)) player->m_bWarmup = true;
  }
  // The objectives that wait for the start are the run's own: those of the track of this run.
  m_apTrackObjectives.Clear();
  if (run && run->m_pTrack)
    for (zCVhTrackObjectiveGo* objective : run->m_pTrack->m_apObjectives) m_apTrackObjectives.Append(objective);
  // A restarted run begins its warm-up afresh: the entries are made again from the mission and no
  // entry stays selected from the last warm-up, its free build given up.
  CancelStartingBuild();
  BuildStartingAbilities();
  TakeBackAllComponents();
  SelectEntry(-1);
  if (run) {
    for (zCVhTrackMessageScreenGo* message : m_apWarmupMessages)
      if (message && message->GetMessagePlace() == zCVhTrackMessageScreenGo::kPlaceWarmup) message->ShowMessage(*run);
  }
  AnnounceNewCargo();
  m_bBoardSwitch = true;
  if (m_pFirstBoard) m_pFirstBoard->Open(false);
  if (m_pSetupBoard) m_pSetupBoard->Open(false);
}

void zCVhRunWarmup::AnnounceNewCargo() {
  zCVhRunManager* run = m_pRunManager;
  zCVhMissionDataGo* mission = WuMissionOf(*this);
  if (!run || !mission) return;
  zCVhPlayer* player = run->m_pPlayer;
  for (zCVhMissionStartingAbility* ability : mission->m_vpStartingAbility) {
    // An ability naming an empty slot has no category to announce.
    const zInt32 k = ability ? ability->m_iHexIndex : -1;
    zCVhShipHexSettings* settings = WuHexSettings(*this, k);
    if (!settings || settings->m_iCategory != kWuCargoCategory) continue;
    zCVhShipHexUnlock* unlock = player && k < zInt32(zCVhPlayer::kHexKindCount) ? &player->m_aoShipHexUnlock[k] : nullptr;
    if (unlock && !unlock->m_bUnlocked) {
      unlock->m_bUnlocked = true;
      unlock->m_uUpgradeLevel = kWuNewCargoRank;
      zCString text(run->m_oHudManager.GetMenuText(kWuNewCargoText));
      text.Append(" : ");
      text.Append(settings->m_lsShipHexName.GetText());
      const zCString& desc = settings->m_lsShipHexDesc.GetText();
      if (!desc.IsEmpty()) {
        text.Append("\n-");
        text.Append(desc);
      }
      zCVhMessageBox* box = zVhAddFloatingMessage(run->m_oMessageBoxManager, settings->m_rEnableTex, text, true,
                                                  kWuNewCargoTime, 0.0f, false, false);
      if (box) zVhLeadToCargoEntry(*box, *run, k);
    }
    if (!m_pDescPanel) ShowComponentDesc(k);
  }
}

void zCVhRunWarmup::Update(const zSTimePair& time) {
  zCVhRunManager* run = m_pRunManager;
  if (m_bActive && run) {
    const zCInputModule* input = zGetInputModule();
    if (input && input->GetKey(zKEY_ESCAPE).m_bWentDown) PostCallback(&zCVhRunWarmup::FireFirst);
    zCVhGameUiManager& hud = run->m_oHudManager;
    if (!m_abFurtherPhases[kInputLocked]) {
      zVhCentreCameraOnKey(*run, run->m_pPlayerShip);
      if (!run->m_oAbilityLauncher.m_pCurrent)
        UpdateSelectedHex(run->m_oInput);
      else
        hud.SetHoveredHex(nullptr);
      // The placement's confirmation may run before or after this update in its frame: either
      // way the click that placed is seen here once and then forgotten.
      const bool bPlacingClick = m_bPlacingClickSpent;
      m_bPlacingClickSpent = false;
      if (zCVhShipHex* hovered = hud.GetHoveredHex()) {
        const zSVhRunInput& keys = run->m_oInput;
        // The run's input record already follows the player's choice of hand.
        if (keys.m_aoKeys[zSVhRunInput::kSecondary].m_bWentDown) {
          hud.SetHoveredHex(nullptr);
          TakeBackComponent(hovered, false);
        } else if (keys.m_aoKeys[zSVhRunInput::kPrimary].m_bWentDown && !bPlacingClick) {
          hud.SetHoveredHex(nullptr);
          TakeBackComponent(hovered, true);
        }
      }
    }
    if (zCVhRunTrack* track = run->m_pTrack) {
      const zFloat speed = run->m_pPlayerShip ? run->m_pPlayerShip->m_fSpeedRatio : 0.0f;
      const zFloat x = track->m_fTrackPos + speed * time.m_fDt;
      track->Advance(x, time);
      // Repeated every frame from 0 on: the run state's switch to the play ignores a second call.
      if (x >= 0.0f) PostCallback(&zCVhRunWarmup::FireDone);
    }
  }

  if (m_pFirstBoard && m_pSetupBoard && m_pStartBoard && m_pFourthBoard) {
    if (m_bBoardSwitch) {
      if (m_pStartBoard->IsClosed() && m_pSetupBoard->IsOpen()) {
        m_pStartBoard->Open(false);
        m_pFourthBoard->Open(false);
      }
    } else if (m_pFirstBoard->IsOpen() && m_pStartBoard->IsClosed()) {
      m_pFirstBoard->Close(false);
      m_pSetupBoard->Close(false);
    }
  }
  for (zCVhBoard* board : {m_pFirstBoard, m_pSetupBoard, m_pStartBoard, m_pFourthBoard})
    if (board) board->Update(time);
}

void zCVhRunWarmup::PostCallback(void (zCVhRunWarmup::*pfnFire)(void*)) {
  zCGameScene* scene = m_pRunManager ? m_pRunManager->m_pScene : nullptr;
  if (!scene) return;
  if (pfnFire == &zCVhRunWarmup::FireFirst)
    scene->m_oDeferredCalls.PushBack(zCDeferredCall::Make<zCVhRunWarmup, &zCVhRunWarmup::FireFirst>(this, nullptr));
  else
    scene->m_oDeferredCalls.PushBack(zCDeferredCall::Make<zCVhRunWarmup, &zCVhRunWarmup::FireDone>(this, nullptr));
}

// Called from copies: the run state may stop the warm-up, which clears them.
void zCVhRunWarmup::FireFirst(void*) {
  const zSCallback call = m_oFirstCallback;
  call.InvokeIfSet(0);
}

void zCVhRunWarmup::FireDone(void*) {
  const zSCallback call = m_oOnDone;
  call.InvokeIfSet(0);
}

void zCVhRunWarmup::OnComponentHovered(zSUIEvent* pEvent) {
  // While an entry is armed its card stays.
  if (m_pBuildAbility) return;
  const zInt32 j = WuWindowIdOf(pEvent);
  const zSVhWarmupEntry* entry = WuAt(m_apEntries, j);
  if (!entry) return;
  m_iSecondEntry = j;
  ShowComponentDesc(entry->m_iHexIndex);
}

void zCVhRunWarmup::OnComponentStandard(zSUIEvent* pEvent) { OnEntryStandard(WuWindowIdOf(pEvent)); }

void zCVhRunWarmup::OnReset(zSUIEvent*) {
  if (m_pResetButton) m_pResetButton->m_eState = zCVhButton::Standard;
  if (m_pFourthBoard) m_pFourthBoard->Open(false);
  WuPostPlayerReset(m_pRunManager);
  TakeBackAllComponents();
  SelectEntry(-1);
}

void zCVhRunWarmup::ShowComponentDesc(zInt32 iHexIndex) {
  if (m_pDescPanel) {
    if (zCUIWindow* parent = m_pDescPanel->GetParent()) zCUIWindow::RemoveChild(parent, m_pDescPanel);
    delete m_pDescPanel;
    m_pDescPanel = nullptr;
  }
  if (!m_pRunManager) return;
  zCVhCardDesc card;
  zCVhWindowLayer* panel = zVhBuildHexDescPanel(WuHexSettings(*this, iHexIndex), *m_pRunManager, card);
  if (!panel) return;
  const zCVhGameUiManager& hud = m_pRunManager->m_oHudManager;
  if (m_pFourthBoard) zCUIWindow::SetParent(panel, m_pFourthBoard);
  panel->SetPosition(hud.ScaleRounded(32.0f), hud.ScaleRounded(32.0f));
  panel->SetVisibleNow(true);
  m_pDescPanel = panel;
}

void zCVhRunWarmup::TakeBackComponent(zCVhShipHex* pHex, bool bReselect) {
  if (!pHex || !pHex->m_pSettings) return;
  const zInt32 k = pHex->m_pSettings->m_iLibraryIndex;
  zInt32 j = -1;
  for (zUInt32 i = 0; i < m_apEntries.GetCount(); ++i)
    if (m_apEntries[i]->m_iHexIndex == k) j = zInt32(i);
  if (j < 0) return;
  zCVhShip* ship = pHex->m_pShip;
  if (ship) {
    // A hex already on its way off is not counted back twice.
    for (zCVhShipHex* leaving : ship->m_apRemovedHexes)
      if (leaving == pHex) return;
    ship->AppendRemovedHex(pHex);
  }
  zSVhWarmupEntry& entry = *m_apEntries[zUInt32(j)];
  ++entry.m_uRemaining;
  zCUILabel* text = WuAt(m_apEntryCountTexts, j);
  if (text) {
    text->SetVisibleNow(true);
    zCString count;
    count.Format("x%d", zInt32(entry.m_uRemaining));
    text->SetTitle(count);
  }
  if (zCUIWindow* picture = WuAt(m_apEntryPictures, j)) picture->SetVisibleNow(true);
  if (zCVhButton* button = WuAt(m_apEntryButtons, j); button && button->m_eState == zCVhButton::Disabled)
    button->m_eState = zCVhButton::Standard;
  if (bReselect) {
    m_iNextAngle = zInt32(pHex->GetAngle());
    SelectEntry(j);
  } else {
    SelectEntry(-1);
  }
  if (m_pFourthBoard) m_pFourthBoard->Open(false);
  UpdateStartingCounter();
}

void zCVhRunWarmup::TakeBackAllComponents() {
  zCVhShip* ship = m_pRunManager ? m_pRunManager->m_pPlayerShip : nullptr;
  if (ship) {
    for (zCVhShipHex* hex = ship->m_oHexes.Begin(); !zCVhShip::zCHexList::AtEnd(hex); zCVhShip::zCHexList::NextOf(hex))
      if (hex->m_bBuiltForFree) ship->AppendRemovedHex(hex);
  }
  RefreshStartingAbilities();
}
