#include "game/run/zVhRunWarmup.h"

#include "common/reflection/zMetaClass.h"
#include "common/reflection/zMetaMember.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/components/zCinematicGo.h"
#include "engine/components/zGoCptSound.h"
#include "engine/game/zGameScene.h"
#include "engine/ui/zUIWindow.h"
#include "game/kit/zVhMemberRows.h"
#include "game/run/zVhLevelSettingsGo.h"
#include "game/run/zVhRunCamera.h"
#include "game/run/zVhRunManager.h"
#include "game/ship/zVhAbility.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhPlayerShip.h"
#include "game/ship/zVhShipHex.h"

// Files of the current version 1.3 hold the two values as well, so a record written today is read
// back as it is written: an empty array and a zero.
Z_MEMBER_LIST(zCVhRunWarmup,
  zSince(1, Z_DROPPED(zCTArray<zISerializable*>, "")),
  zSince(2, Z_DROPPED(zUInt32, "uTemp")))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhRunWarmup, "a run's warm-up record is damaged or cut short")

void zCVhRunWarmup::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Run Warmup"_zl);
  meta->SetVersion(1, 3);
  zDeclareMemberList(meta, GetMemberList());
}


void zCVhRunWarmup::Start(const zSCallback& onDone) {
  m_oOnDone = onDone;
  m_uPlacedCount = 0;
  m_bActive = true;
  if (m_pStartButton) m_pStartButton->SetVisibleNow(true);
}

namespace {

// The library's "Take Off" cinematic, in its cinematic slot 0.
constexpr zInt32 kTakeOffCinematic = 0;

}  // namespace

void zCVhRunWarmup::Stop() {
  m_bBoardSwitch = false;
  m_bStartBoardIn = false;
  m_bFourthBoardIn = false;
  if (zCVhBuildHexAbility* build = m_pBuildAbility) {
    *build->GetOnConfirmed() = {};
    *build->GetOnCancelled() = {};
    // Without its ship it has nothing left to do once cancelled.
    build->m_pShip = nullptr;
    build->RequestCancel();
    m_pBuildAbility = nullptr;
    m_iSelectedEntry = -1;
    m_iSecondEntry = -1;
  }
  if (zCVhRunManager* run = m_pRunManager) {
    run->m_bHold = false;
    if (run->m_pCamera) run->m_pCamera->m_fTargetHeight = run->m_pCamera->m_fRunHeight;
    if (run->m_oHudManager.GetSelectedHex()) run->m_oHudManager.CloseHexMenu();
  }
  m_bActive = false;
  m_oOnDone = zSCallback();
  m_uPlacedCount = 0;
  if (m_pStartButton) m_pStartButton->SetVisibleNow(false);
}

void zCVhRunWarmup::OnStartMission(zSUIEvent*) {
  // The button answers once: a second click of the same frame finds the warm-up over.
  if (!m_bActive) return;
  if (zCVhRunManager* run = m_pRunManager) {
    auto* player = dynamic_cast<zCVhPlayerShip*>(run->m_pPlayerShip);
    if (player && run->m_pScene) {
      zPostMemberCall(run->m_pScene->m_oDeferredCalls, player->m_aoPlayerReceivers[zCVhPlayerShip::kResumeFlightCall],
                      static_cast<void*>(nullptr));
    }
    const zInt32 music = run->m_pLevelSettings ? run->m_pLevelSettings->GetMusicIndex() : -1;
    if (zCGoCptMusic* cpt = music >= 0 && run->m_pLibrary ? run->m_pLibrary->GetMusicCpt(music) : nullptr) cpt->Play();
    if (run->m_pCamera) run->m_pCamera->m_fTargetHeight = run->m_pCamera->m_fRunHeight;
    m_abFurtherPhases[0] = m_abFurtherPhases[1] = true;
    run->m_oMessageBoxManager.Clear();
    if (run->m_oHudManager.GetSelectedHex()) run->m_oHudManager.CloseHexMenu();
    if (zCCinematicGo* takeOff = run->m_pLibrary ? run->m_pLibrary->GetCinematicGo(kTakeOffCinematic) : nullptr) {
      takeOff->Sc_PlayCinematic();
      run->m_bHold = true;
      run->PrepareShipCinematic();
      if (run->m_pPlayerShip) run->m_pPlayerShip->m_bShowHexGauges = false;
    }
  }
  m_bBoardSwitch = false;
  m_bStartBoardIn = false;
  m_bFourthBoardIn = false;
  m_bActive = false;
  // The callback may stop the warm-up, which clears it: called from a copy.
  const zSCallback onDone = m_oOnDone;
  onDone.InvokeIfSet(0);
}

void zCVhRunWarmup::OnStartingBuildCancelled(zIVhAbility* pAbility) {
  if (pAbility) {
    *pAbility->GetOnConfirmed() = {};
    *pAbility->GetOnCancelled() = {};
  }
  m_pBuildAbility = nullptr;
  m_iSelectedEntry = -1;
}

void zCVhRunWarmup::OnEntryStandard(zInt32 iEntry) {
  if (m_iSecondEntry == iEntry) m_iSecondEntry = -1;
}
