/*
 * Runs one objective of the track as a state machine built from member functions, each taking an
 * enter, leave or update event. BeginObjective picks the first state from the objective's kind,
 * UpdateState passes each update to the current state, and ChangeState sends leave to the old
 * state before enter to the new one. Most states advance from their own update; placing, repairing
 * and recycling a hex advance through callbacks that the state arms on enter and clears on leave.
 * A finished path ends in StateDone, whose timer raises the flag that UpdateState returns. The
 * stage number runs beside the state and drives sounds, messages, tool tips and the HUD's line
 * marks. EndObjective must follow BeginObjective, since the leave events undo what the states
 * changed in the ship, camera and HUD.
 */
#include "game/run/zVhTrackObjectiveGo.h"

#include "common/core/zFormatBraces.h"
#include "common/core/zLog.h"
#include "common/math/zDebugDrawer.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zMetaMember.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/components/zCinematicGo.h"
#include "engine/game/zGameScene.h"
#include "game/records/zVhCommunication.h"
#include "game/records/zVhGameCategory.h"
#include "game/records/zVhPlayer.h"
#include "engine/ui/zUIManager.h"
#include "game/hud/zVhBlinkPicture.h"
#include "game/hud/zVhButton.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhKeyTables.h"
#include "game/kit/zVhMemberRows.h"
#include "game/run/zVhRunCamera.h"
#include "game/run/zVhRunManager.h"
#include "game/run/zVhRunPlay.h"
#include "game/run/zVhRunTrack.h"
#include "game/run/zVhTrackMessageGo.h"
#include "game/run/zVhTrackZoneGo.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhLibraryObjects.h"
#include "game/ship/zVhShip.h"
#include "game/ship/zVhShipHex.h"
#include "game/ship/zVhShipHexSettings.h"

#include <cmath>

namespace {

constexpr zSz kObjectiveGroup = "Track Objective";
// The three events a state function receives; a state ignores those it has no branch for.
constexpr zInt32 kEnter = 0;
constexpr zInt32 kLeave = 1;
constexpr zInt32 kUpdate = 2;
// Stands in for the time pair when a state changes outside an update, as from a callback or at the
// begin and end, so that ChangeState always has a pair to hand on.
constexpr zSTimePair kNoTime{0.0f, 0.0f};
// The category of the hex designs that count as cannons.
constexpr zInt32 kCannonCategory = 0;
// The library's sound table entries of the objective sounds.
constexpr zInt32 kObjectiveDoneSound = 27;
constexpr zInt32 kObjectiveNewSound = 28;

// Files of minor version 4 held three vectors of game-object pointers that nothing reads any more.
bool DropOldPointerVectors(zISerializer& serializer, zCVhTrackObjectiveGo&) {
  // The values must still be read, though they are thrown away: the members that follow in the
  // file are found only if the serializer has moved past all three vectors.
  for (int vector = 0; vector < 3; ++vector) {
    zUInt32 count = 0;
    bool oldLayout = false;
    if (!zReadVectorLength(serializer, count, oldLayout)) return false;
    // Each stored pointer takes input: a count beyond what is left is damaged data.
    if (count > serializer.GetRemainingInput()) return false;
    for (zUInt32 i = 0; i < count; ++i) {
      // A throwaway pointer, never attached to the objective: it only takes its share of the
      // input.
      zCTGoPtr<zCGameObject> pointer;
      if (!zVectorDetail::OneLevelDeeper(serializer, [&] { return pointer.Serialize(serializer); })) return false;
    }
    // The old layout has an ending of its own after the elements; left unread, it would be taken
    // for the start of the next vector or member.
    if (oldLayout) zReadVectorOldLayoutEnd(serializer);
  }
  return true;
}

// The editor lists the members in its own order, under the objective's heading unless given another.
zSMemberRow Shown(zUInt16 place, zSMemberRow row, zSz heading = kObjectiveGroup) { return zVhShownIn(heading, place, row); }

}  // namespace

// Every version's values in the order files hold them.
Z_MEMBER_LIST(zCVhTrackObjectiveGo,
  Shown(2, Z_FIELD(m_fObjectiveLoopLength, 1482419, "Loop length")),
  zVhBetween(2, 9, Z_DROPPED(zCString, "")),
  zSince(10, Shown(0, Z_FIELD(m_lsObjTitle, 1433619, "Objective Title"))),
  zSince(11, Shown(1, Z_FIXED_ARRAY(m_alsObjToolTip, 1433289, "Objective ToolTip"))),
  zSince(1, Shown(3, Z_FIELD(m_iObjectiveId, 34782540, "Objective Id"))),
  zSince(1, Shown(4, Z_FIELD(m_fHexNutObj, 347745540, "HexNut"))),
  zSince(1, Shown(5, Z_FIELD(m_fThrustObj, 347540, "Thrust"))),
  zSince(1, Shown(7, Z_FIELD_WITH(m_pDestroyObj, 3412240, "Destroy", zVhSaveGoPtr<zCTGoPtr<zCVhTrackZoneGo>>))),
  zSince(8, Shown(6, Z_FIELD(m_uCanonObj, 3475140, "Canon"))),
  zSince(3, Shown(8, Z_FIELD_WITH(m_pDialogObj, 3412240, "Dialog", zVhSaveGoPtr<zCTGoPtr<zCVhTrackMessageScreenGo>>))),
  zSince(9, Shown(9, Z_FIELD_WITH(m_pCinematicLoop, 3400040, "Dialog Cinematic", zVhSaveGoPtr<zCTGoPtr<zCCinematicGo>>))),
  zSince(12, Shown(10, Z_FIELD(m_bDialogCineMode, 3400040, "Dialog Cinematic mode"))),
  zSince(7, Shown(11, Z_FIELD(m_fCameraScrollDist, 3412240, "Camera Scroll Dist"))),
  zSince(6, Shown(12, Z_FIELD(m_iBuildTutoHexIndex, 3012240, "Build Tuto Hex"))),
  zVhBetween(4, 4, Z_STEP(DropOldPointerVectors)),
  zSince(5, Shown(13, Z_FIXED_ARRAY(m_apObjState1Message, 119871911, "State 1 Messages"), "Track Objective State 1 Messages")),
  zSince(5, Shown(14, Z_FIXED_ARRAY(m_apObjState2Message, 119114911, "State 2 Messages"), "Track Objective State 2 Messages")),
  zSince(5, Shown(15, Z_FIXED_ARRAY(m_apObjState3Message, 10850879, "State 3 Messages"), "Track Objective State 3 Messages")))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhTrackObjectiveGo, "a track objective is damaged or cut short")

void zCVhTrackObjectiveGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Track Objective"_zl);
  meta->SetIcon("@ui\\24-em-down.png"_zl);
  // Minor 12 is the highest that the member list above names. A member added there under a newer
  // minor needs this number raised with it.
  meta->SetVersion(1, 12);
  zSetClassCategory(meta, zGetVhGameCategory());
  zDeclareMemberList(meta, GetMemberList());
}

zCVhTrackObjectiveGo::zCVhTrackObjectiveGo() {
  zCTGoPtr<zCVhTrackZoneGo>::MakeAttached(&m_pDestroyObj, this);
  zCTGoPtr<zCVhTrackMessageScreenGo>::MakeAttached(&m_pDialogObj, this);
  zCTGoPtr<zCCinematicGo>::MakeAttached(&m_pCinematicLoop, this);
  // Listed in braces, the arrays decay to plain pointers and lose their length, so the 4 here, in
  // ForEachPointer and in SetStage must follow the array size in the header.
  for (auto* messages : {m_apObjState1Message, m_apObjState2Message, m_apObjState3Message})
    for (int i = 0; i < 4; ++i) zCTGoPtr<zCVhTrackMessageScreenGo>::MakeAttached(&messages[i], this);
}

// The one list that binding and unbinding share: 3 single pointers and 3 times 4 messages, 15 in
// all. A pointer member added to the class must be added here too, or PostRegister will not bind
// it and Unregister will not release it.
template <class F>
void zCVhTrackObjectiveGo::ForEachPointer(F&& visit) {
  visit(static_cast<zIGoPtr&>(m_pDestroyObj));
  visit(static_cast<zIGoPtr&>(m_pDialogObj));
  visit(static_cast<zIGoPtr&>(m_pCinematicLoop));
  for (auto* messages : {m_apObjState1Message, m_apObjState2Message, m_apObjState3Message})
    for (int i = 0; i < 4; ++i) visit(static_cast<zIGoPtr&>(messages[i]));
}

void zCVhTrackObjectiveGo::Register() {
  zCVhTrackKeyGo::Register();
  zVhAttachText(m_lsObjTitle);
  for (zCLocalSentence& tip : m_alsObjToolTip) zVhAttachText(tip);
}

void zCVhTrackObjectiveGo::PostRegister() {
  zCGameObject::PostRegister();
  ForEachPointer([](zIGoPtr& pointer) {
    // A pointer with no name has nothing to look for, and one that is bound already is not
    // activated a second time.
    if (!pointer.GetTargetName().IsEmpty() && !pointer.IsBound()) pointer.Activate(zGOPTR_ACTIVATION);
  });
}

void zCVhTrackObjectiveGo::Unregister() {
  m_lsObjTitle.Detach();
  for (zCLocalSentence& tip : m_alsObjToolTip) tip.Detach();
  // Runs on every pointer, bound or not, and before the base unregisters the object they were
  // attached to.
  ForEachPointer([](zIGoPtr& pointer) { pointer.Deactivate(); });
  zCGameObject::Unregister();
}

void zCVhTrackObjectiveGo::DrawOnTrack(const zCVhRunTrack&, zIDebugDrawer& drawer) {
  const zSDrawParams& params = zSDrawParams::zSDrawParamsDefault;
  // With the key at 100 and the default loop length of 50, the lines enclose z 100 to 150 between
  // x -5 and 5, with the side at x -5 left open.
  const zFloat start = m_fTrackPos;
  const zFloat end = m_fTrackPos + m_fObjectiveLoopLength;
  drawer.DrawLine(zCVec3(-5.0f, 0.0f, start), zCVec3(5.0f, 0.0f, start), params);
  drawer.DrawLine(zCVec3(5.0f, 0.0f, start), zCVec3(5.0f, 0.0f, end), params);
  drawer.DrawLine(zCVec3(5.0f, 0.0f, end), zCVec3(-5.0f, 0.0f, end), params);
}

// ---------------------------------------------------------------------------------------------------
// Running.

zCVhShip* zCVhTrackObjectiveGo::PlayerShip() const { return m_pRunManager ? m_pRunManager->m_pPlayerShip : nullptr; }

const zCString& zCVhTrackObjectiveGo::MenuText(const zCStringView& key) const {
  // Static because the method returns a reference: the empty string has to outlive the call.
  static const zCString s_empty;
  if (!m_pRunManager) return s_empty;
  // An index of ~0u means that the key table does not hold the key, so it must not reach
  // GetMenuText.
  const zUInt32 index = zVhFindMenuKey(key);
  return index == ~0u ? s_empty : m_pRunManager->m_oHudManager.GetMenuText(index);
}

void zCVhTrackObjectiveGo::PlayObjectiveSound(zInt32 iSound) {
  zCGoCptSound* sound = m_pRunManager && m_pRunManager->m_pLibrary ? m_pRunManager->m_pLibrary->GetSoundCpt(iSound) : nullptr;
  if (sound) sound->Play();
}

// Null for stage 3 and any other number, by which SetStage knows that there are no messages to
// show.
zCTGoPtr<zCVhTrackMessageScreenGo>* zCVhTrackObjectiveGo::StageMessages(zInt32 iStage) {
  switch (iStage) {
    case 0: return m_apObjState1Message;
    case 1: return m_apObjState2Message;
    case 2: return m_apObjState3Message;
    default: return nullptr;
  }
}

void zCVhTrackObjectiveGo::SetStage(zInt32 iStage) {
  // The same stage again neither sounds nor repeats its messages. BeginObjective relies on this:
  // it sets stage 0 itself, and the first states that set it once more on enter change nothing.
  if (iStage == m_iStage) return;
  const bool silent = m_iObjectiveId == kDialog || m_iObjectiveId == kShipTuto;
  // The build tutorial sounds only where it begins and where it ends.
  const bool sounds = !silent && (m_iObjectiveId != kBuildTuto || iStage == kNoStage || m_iStage == kNoStage);
  // The sound depends on the stage being left, so it is chosen before m_iStage changes. From 3 to
  // 0 gives the new-objective sound; from 0 to 1 gives the done sound, except in the build
  // tutorial, where neither 0 to 1 nor a step back from 2 to 0 is heard.
  if (sounds) PlayObjectiveSound(m_iStage == kNoStage ? kObjectiveNewSound : kObjectiveDoneSound);
  m_iStage = iStage;
  // A stage entered again shows its messages again, as when the build tutorial falls back from
  // stage 1 to 0.
  zCTGoPtr<zCVhTrackMessageScreenGo>* messages = StageMessages(iStage);
  if (!messages || !m_pRunManager) return;
  for (int i = 0; i < 4; ++i)
    if (zCVhTrackMessageScreenGo* message = messages[i].Get()) message->ShowMessage(*m_pRunManager);
}

void zCVhTrackObjectiveGo::FinishStage() {
  // Makes a second call harmless: the camera tutorial finishes its stage itself and StateDone does
  // so again on enter, yet the sound plays once.
  if (m_iStage == kNoStage) return;
  if (m_iObjectiveId != kDialog && m_iObjectiveId != kShipTuto) PlayObjectiveSound(kObjectiveDoneSound);
  m_iStage = kNoStage;
}

// The old state still counts as current while it handles leave, and the new one is stored before
// it handles enter. An enter branch may therefore call ChangeState itself, as
// StateBuildOpenCategory does: the inner call leaves the state just entered and its choice stands
// when the outer call returns.
void zCVhTrackObjectiveGo::ChangeState(zFnState state, const zSTimePair* time) {
  if (state == m_pfnState) return;
  const zSTimePair* pair = time ? time : &kNoTime;
  if (m_pfnState) (this->*m_pfnState)(kLeave, pair);
  m_pfnState = state;
  if (m_pfnState) (this->*m_pfnState)(kEnter, pair);
}

void zCVhTrackObjectiveGo::BeginObjective(zCVhRunManager& run) {
  // Set before SetStage, which needs the run manager for the sound and the messages.
  m_pRunManager = &run;
  SetStage(0);
  m_bFinished = false;
  m_bBegun = true;
  // The fallback for each case below that breaks without a choice: the objective then finishes
  // after the done duration instead of holding the run.
  zFnState first = &zCVhTrackObjectiveGo::StateDone;
  switch (m_iObjectiveId) {
    case kNone: break;
    case kHexNut: first = &zCVhTrackObjectiveGo::StateHexNut; break;
    case kThrust: first = &zCVhTrackObjectiveGo::StateFinalCheck; break;
    case kDestroy:
      // Without a bound zone there is nothing to count, so the objective goes to the done state.
      if (m_pDestroyObj.Get()) first = &zCVhTrackObjectiveGo::StateDestroy;
      break;
    case kDialog: first = &zCVhTrackObjectiveGo::StateDialog; break;
    case kCameraTuto: first = &zCVhTrackObjectiveGo::StateCameraSlide; break;
    case kBuildTuto: {
      // The member's default, meaning that no hex was chosen: done without an error in the log,
      // unlike an index the library does not hold.
      if (m_iBuildTutoHexIndex == -1) break;
      const zCVhShipHexSettings* design = run.m_pLibrary ? run.m_pLibrary->GetShipHexSettings(m_iBuildTutoHexIndex) : nullptr;
      if (!design || m_iBuildTutoHexIndex < 0 || m_iBuildTutoHexIndex >= zCVhLibraryGo::kShipHexCount) {
        zLog(zSLogLevel::Error, zCFormattedText("Run: the build objective \"%s\" names hex design %d, which the library "
                                                "does not hold; the objective is done at once",
                                                Ui_GetGoName().GetText(), m_iBuildTutoHexIndex));
        break;
      }
      // The index has passed the range check above, so the cast to unsigned cannot wrap a negative
      // number. The unlock comes before the first build state, which looks for the hex's button in
      // the build menu.
      if (run.m_pPlayer) run.m_pPlayer->UnlockHex(zUInt32(m_iBuildTutoHexIndex));
      first = &zCVhTrackObjectiveGo::StateBuildOpenCategory;
      break;
    }
    case kHexMenuTuto: first = &zCVhTrackObjectiveGo::StateRepair; break;
    case kShipTuto: first = &zCVhTrackObjectiveGo::StateShipTutoFirst; break;
    default:
      // Not level data the game knows: the run goes on past it.
      zLog(zSLogLevel::Error, zCFormattedText("Run: the objective \"%s\" has the unknown kind %d; it is done at once",
                                              Ui_GetGoName().GetText(), m_iObjectiveId));
      break;
  }
  // Cleared so that ChangeState sends no leave to a state kept from before and does not take the
  // first state for the current one and return early.
  m_pfnState = nullptr;
  ChangeState(first, &kNoTime);
}

void zCVhTrackObjectiveGo::EndObjective() {
  // Leave comes while m_pRunManager is still set: the states reach the ship, camera and HUD
  // through it to take back their flags, arrows and blinking.
  if (m_pfnState) (this->*m_pfnState)(kLeave, &kNoTime);
  m_pfnState = nullptr;
  if (m_pRunManager && m_pRunManager->m_pScene) {
    // A repaired or recycled call still waiting in the scene's queue could otherwise start another
    // state after the objective has ended.
    zDropMemberCalls(m_pRunManager->m_pScene->m_oDeferredCalls, m_oHexRepairedCall);
    zDropMemberCalls(m_pRunManager->m_pScene->m_oDeferredCalls, m_oHexRecycledCall);
  }
  // Set directly, not through FinishStage, so an objective that is cut off makes no done sound.
  // Being at stage 3 again also lets the next BeginObjective see a change to stage 0.
  m_iStage = kNoStage;
  m_pRunManager = nullptr;
}

bool zCVhTrackObjectiveGo::UpdateState(const zSTimePair& time) {
  // A state entered during this call gets its first update in the next one. Once m_bFinished is
  // set, it stays set until BeginObjective clears it.
  if (m_pfnState) (this->*m_pfnState)(kUpdate, &time);
  return m_bFinished;
}

bool zCVhTrackObjectiveGo::IsLineActive(zInt32 iLine) const {
  switch (m_iObjectiveId) {
    case kThrust:
      if (iLine == 0) return m_uCannonDirections < m_uCanonObj;
      if (iLine == 1) return m_fCurrentThrust < m_fThrustObj;
      return false;
    // The build tutorial's lines switch together: all are active until stage 3, then IsLineDone
    // reports all of them done.
    case kBuildTuto: return m_iStage != kNoStage;
    case kHexNut:
    case kDestroy:
    case kDialog:
    case kCameraTuto:
    case kHexMenuTuto:
    case kShipTuto: return iLine == m_iStage;
    default: return false;
  }
}

bool zCVhTrackObjectiveGo::IsLineDone(zInt32 iLine) const {
  switch (m_iObjectiveId) {
    case kThrust:
      if (iLine == 0) return m_uCannonDirections >= m_uCanonObj;
      // Not latched: while StateFinalCheck runs, a line goes back to active when the thrust falls
      // under the goal again.
      if (iLine == 1) return m_fCurrentThrust >= m_fThrustObj;
      return false;
    case kBuildTuto: return m_iStage == kNoStage;
    case kHexNut:
    case kDestroy:
    case kDialog:
    case kCameraTuto:
    case kHexMenuTuto:
    case kShipTuto: return iLine < m_iStage;
    default: return false;
  }
}

const zCString& zCVhTrackObjectiveGo::GetToolTip() {
  // kNoStage is 3, which is also the number of tool tips, so this test keeps the index within the
  // array.
  if (m_iStage >= 0 && m_iStage < kNoStage) return m_alsObjToolTip[m_iStage].GetText();
  return MenuText("Objective_Done"_zl);
}

// Counts directions, not cannons. Angles are taken modulo 6, so active cannons at angles 0, 0, 2
// and 6 mark directions 0 and 2 and give 2.
zUInt32 zCVhTrackObjectiveGo::CountCannonDirections(const zCVhShip& ship) {
  bool faced[6] = {};
  for (zCVhShipHex* hex = ship.m_oHexes.Begin(); !zCVhShip::zCHexList::AtEnd(hex); zCVhShip::zCHexList::NextOf(hex)) {
    if (!hex->m_pSettings || hex->m_pSettings->m_iCategory != kCannonCategory) continue;
    // A cannon in any state but the active one does not count, so the number can fall during a
    // run.
    if (hex->IsMain(&zCVhShipHex::StateActive)) faced[hex->GetAngle() % 6] = true;
  }
  zUInt32 count = 0;
  for (const bool f : faced) count += f ? 1u : 0u;
  return count;
}

// ---------------------------------------------------------------------------------------------------
// States.

void zCVhTrackObjectiveGo::StateDone(zInt32 event, const zSTimePair* time) {
  if (event == kEnter) {
    // Brings the stage to 3 first, so that lines and tool tip show the objective as done while the
    // timer runs.
    FinishStage();
    m_fDoneTimer = kDoneDuration;
  } else if (event == kUpdate) {
    // Counts down from kDoneDuration, 2.0: with a step of 0.5 the fourth update finishes the
    // objective.
    m_fDoneTimer -= time ? time->m_fDt : 0.0f;
    if (m_fDoneTimer <= 0.0f) m_bFinished = true;
  }
}

void zCVhTrackObjectiveGo::StateHexNut(zInt32 event, const zSTimePair* time) {
  if (event != kUpdate) return;
  const zCVhShip* ship = PlayerShip();
  // No ship counts as no nuts, so the objective waits unless the goal is zero or less.
  const zFloat nuts = ship ? ship->m_fHexNuts : 0.0f;
  m_asLines[1].Clear();
  // Only the text uses whole numbers; the test below compares the full values. With a goal of 100,
  // 99.9 nuts show as 99 and do not finish the objective.
  zFormatBraces(MenuText("Objective_TutoHexNut"_zl).GetText(), m_asLines[1], zInt32(nuts), zInt32(m_fHexNutObj));
  if (nuts >= m_fHexNutObj) ChangeState(&zCVhTrackObjectiveGo::StateDone, time);
}

void zCVhTrackObjectiveGo::StateFinalCheck(zInt32 event, const zSTimePair* time) {
  if (event != kUpdate) return;
  const zCVhShip* ship = PlayerShip();
  // Stored in members, not locals, because IsLineActive and IsLineDone read them between updates.
  m_fCurrentThrust = ship ? ship->m_fLastThrust : 0.0f;
  m_uCannonDirections = ship ? CountCannonDirections(*ship) : 0;
  m_asLines[1].Clear();
  zFormatBraces(MenuText("Objective_TutoFinalCannon"_zl).GetText(), m_asLines[1], m_uCanonObj, m_uCannonDirections);
  m_asLines[2].Clear();
  // The thrust is shown in hundredths: a goal of 3.0 passes 300 and 3, and a current thrust of 2.5
  // passes 250. The order of the arguments has to fit the placeholders in the menu text.
  zFormatBraces(MenuText("Objective_TutoFinalThrust"_zl).GetText(), m_asLines[2], zInt32(m_fThrustObj * 100.0f),
                zInt32(m_fThrustObj), zInt32(m_fCurrentThrust * 100.0f));
  // Both goals must hold in the same update; reaching one and then losing it while working on the
  // other is not enough.
  if (m_fCurrentThrust >= m_fThrustObj && m_uCannonDirections >= m_uCanonObj) ChangeState(&zCVhTrackObjectiveGo::StateDone, time);
}

void zCVhTrackObjectiveGo::StateDestroy(zInt32 event, const zSTimePair* time) {
  zCVhTrackZoneGo* zoneGo = m_pDestroyObj.Get();
  if (!zoneGo) {
    // Only on update: leave arrives from inside ChangeState, and starting another change there
    // would cut into the one under way.
    if (event == kUpdate) ChangeState(&zCVhTrackObjectiveGo::StateDone, time);
    return;
  }
  const zCVhSpawn& spawn = zoneGo->m_oTrackZone.m_oSpawn;
  // Single ships and groups are kept in separate lists, and both must be empty before the zone
  // counts as destroyed.
  const zUInt32 alive = spawn.m_apShips.GetCount() + spawn.m_apGroups.GetCount();
  if (event == kEnter) {
    // An empty zone on enter means that nothing has spawned yet, not that the player has won. The
    // flag holds the objective until something has been alive: 0 alive on enter, then 2, then 0
    // leads to done, while 0 throughout keeps waiting.
    m_bDestroyWaiting = alive == 0;
  } else if (event == kUpdate) {
    const zCVhRunTrackZone& zone = zoneGo->m_oTrackZone;
    // Only this kind of spawn has one ship to name. For other kinds the line keeps the text it
    // had, and a missing ship or missing settings give an empty name.
    if (zone.m_iTrackZoneSpawnId == zCVhRunTrackZone::kSpawnAiShip) {
      zIVhShipGo* shipGo = zone.m_pAiShip.Get();
      m_asLines[1].Clear();
      const zCString name = shipGo && shipGo->m_pSettings ? shipGo->m_pSettings->m_lsShipName.GetText() : zCString();
      zFormatBraces(MenuText("Objective_Destroy"_zl).GetText(), m_asLines[1], name);
    }
    if (alive != 0) m_bDestroyWaiting = false;
    else if (!m_bDestroyWaiting) ChangeState(&zCVhTrackObjectiveGo::StateDone, time);
  }
}

void zCVhTrackObjectiveGo::StateDialog(zInt32 event, const zSTimePair* time) {
  zCCinematicGo* cinematic = m_pCinematicLoop.Get();
  if (event == kEnter) {
    if (m_bDialogCineMode && m_pRunManager) {
      // Both flags go up before the cinematic is prepared, and the leave branch takes both down
      // again, also when EndObjective cuts the dialogue short.
      m_pRunManager->m_bDialogMode = m_pRunManager->m_bDialogCinematic = true;
      m_pRunManager->PrepareShipCinematic();
    }
    // A cinematic that is already playing is left to run instead of being started over.
    if (cinematic && !cinematic->Sc_IsPlayingCinematic()) cinematic->PlayLoop();
  } else if (event == kUpdate) {
    // With a dialogue bound, only its closing ends the state, whatever the cinematic does. The
    // cinematic's end decides only when no dialogue is bound.
    if (zCVhTrackMessageScreenGo* dialog = m_pDialogObj.Get()) {
      m_asLines[1].Clear();
      if (dialog->IsClosed()) ChangeState(&zCVhTrackObjectiveGo::StateDone, time);
    } else if (cinematic && !cinematic->Sc_IsPlayingCinematic()) {
      ChangeState(&zCVhTrackObjectiveGo::StateDone, time);
    }
  } else if (event == kLeave) {
    if (cinematic) cinematic->StopIfPlaying();
    if (m_bDialogCineMode && m_pRunManager) {
      if (zCVhRunCamera* camera = m_pRunManager->m_pCamera) {
        camera->Reset(false);
        const zCVhShip* ship = PlayerShip();
        // After the reset the camera aims at the middle of the track at the ship's height, or at
        // height 0 without a ship.
        camera->SetAimPoint(zCVec3(0.0f, ship ? ship->m_v3Position.m_fY : 0.0f, 0.0f));
      }
      m_pRunManager->m_bDialogMode = m_pRunManager->m_bDialogCinematic = false;
    }
  }
}

namespace {

// Highlights the ship's hexes of the library design, clearing every other one; -1 clears them all.
void HighlightDesign(zCVhShip* ship, zInt32 iDesign) {
  if (!ship) return;
  // The test for iDesign >= 0 comes first, so -1 clears even a hex whose own library index is -1.
  for (zCVhShipHex* hex = ship->m_oHexes.Begin(); !zCVhShip::zCHexList::AtEnd(hex); zCVhShip::zCHexList::NextOf(hex))
    hex->SetHighlight(iDesign >= 0 && hex->m_pSettings && hex->m_pSettings->m_iLibraryIndex == iDesign);
}

}  // namespace

void zCVhTrackObjectiveGo::StateShipTutoFirst(zInt32 event, const zSTimePair* time) {
  if (event == kEnter) {
    SetStage(0);
    HighlightDesign(PlayerShip(), 0);
  } else if (event == kUpdate) {
    // Of the stage's four messages only the first is watched. Without it the tutorial goes to the
    // done state and skips the second step.
    zCVhTrackMessageScreenGo* first = m_apObjState1Message[0].Get();
    if (!first) ChangeState(&zCVhTrackObjectiveGo::StateDone, time);
    else if (first->IsClosed()) ChangeState(&zCVhTrackObjectiveGo::StateShipTutoSecond, time);
  } else if (event == kLeave) {
    HighlightDesign(PlayerShip(), -1);
  }
}

void zCVhTrackObjectiveGo::StateShipTutoSecond(zInt32 event, const zSTimePair* time) {
  if (event == kEnter) {
    SetStage(1);
    // The first state's leave has already cleared its highlight, since ChangeState sends leave
    // before enter; in the other order this highlight would be wiped.
    HighlightDesign(PlayerShip(), 1);
  } else if (event == kUpdate) {
    zCVhTrackMessageScreenGo* first = m_apObjState2Message[0].Get();
    if (!first || first->IsClosed()) ChangeState(&zCVhTrackObjectiveGo::StateDone, time);
  } else if (event == kLeave) {
    HighlightDesign(PlayerShip(), -1);
  }
}

namespace {

// The order is shared by m_apArrows, the placing switch in CreateCameraArrows and the camera's
// slide distances: index 0 to 3 must mean the same direction in each of them.
const zCStringView kCameraArrowPictures[4] = {"UI\\Tutorial\\Tuto_Camera_Top.png"_zl, "UI\\Tutorial\\Tuto_Camera_Bottom.png"_zl,
                                             "UI\\Tutorial\\Tuto_Camera_Left.png"_zl, "UI\\Tutorial\\Tuto_Camera_Right.png"_zl};
// The bottom arrow stands clear of the bottom console, in units.
constexpr zFloat kBottomArrowRaise = 144.0f;

}  // namespace

void zCVhTrackObjectiveGo::CreateCameraArrows() {
  if (!m_pRunManager) return;
  zCVhGameUiManager& hud = m_pRunManager->m_oHudManager;
  zCUIWindow* layer = hud.GetLayer("BackLayer"_zl);
  for (zUInt32 i = 0; i < 4; ++i) {
    // An arrow that exists is kept, so a repeated call neither doubles it nor loses the pointer
    // needed to delete it.
    if (m_apArrows[i]) continue;
    zCVhBlinkPicture* arrow = zCVhBlinkPicture::New();
    if (layer) zCUIWindow::SetParent(arrow, layer);
    arrow->AttachToHud(&hud);
    const zCTResourceRef<zCTexture> picture("White"_zl, kCameraArrowPictures[i]);
    arrow->SetPicture(zCVhBlinkPicture::Lit, picture);
    arrow->SetLit();
    // The size is read from the lit picture, so the picture has to be set first.
    arrow->SetSize(hud.GetScaledTextureSize(arrow->m_rLitPicture));
    arrow->SetFadeDuration(0.5f);
    // Centred first, so that the switch below need only move the arrow to its edge.
    arrow->CenterInParent();
    arrow->StartBlinking();
    // About -1.5708, the same starting phase that StartBlink gives the build menu's buttons.
    arrow->m_oBlink.m_fPhase = -0.5f * zPI;
    switch (i) {
      case 0: arrow->AlignTop(); break;
      case 1:
        arrow->AlignBottom();
        // Scaled with the HUD, so that the gap above the console keeps its proportion at other
        // sizes.
        arrow->SetPosition(arrow->GetX(), arrow->GetY() - hud.ScaleRounded(kBottomArrowRaise));
        break;
      case 2: arrow->AlignLeft(); break;
      default: arrow->AlignRight(); break;
    }
    arrow->SetVisibleNow(true);
    m_apArrows[i] = arrow;
  }
}

void zCVhTrackObjectiveGo::DestroyCameraArrows() {
  zCUIManager* ui = zCUIManager::Get();
  // Taken by reference, so that setting it to null clears the member itself and CreateCameraArrows
  // can make new arrows later.
  for (zCVhBlinkPicture*& arrow : m_apArrows) {
    if (!arrow) continue;
    arrow->SetVisibleFaded(false);
    // The UI manager must not go on holding a pointer to a window that is deleted on the next
    // line.
    if (ui && ui->m_pCapture == arrow) ui->ReleaseCapture();
    delete arrow;
    arrow = nullptr;
  }
}

void zCVhTrackObjectiveGo::StateCameraSlide(zInt32 event, const zSTimePair* time) {
  zCVhRunCamera* camera = m_pRunManager ? m_pRunManager->m_pCamera : nullptr;
  if (event == kEnter) {
    SetStage(0);
    if (camera) {
      camera->m_bSlideTracking = true;
      // Starts from zero, so that sliding done before the tutorial does not count.
      for (zFloat& distance : camera->m_afSlideDistances) distance = 0.0f;
    }
    m_asLines[1] = MenuText("Objective_CameraSlide"_zl);
    CreateCameraArrows();
  } else if (event == kUpdate) {
    if (!camera) return;
    bool all = true;
    // Runs through all four without stopping at the first unfinished one, so that each arrow is
    // hidden as soon as its own slide is done. With a goal of 5, distances of 5, 6, 5 and 4.9 hide
    // three arrows and the state stays.
    for (zUInt32 i = 0; i < 4; ++i) {
      const bool done = camera->m_afSlideDistances[i] >= m_fCameraScrollDist;
      if (done && m_apArrows[i]) m_apArrows[i]->SetVisibleNow(false);
      all = all && done;
    }
    if (all) ChangeState(&zCVhTrackObjectiveGo::StateCameraCenter, time);
  } else if (event == kLeave) {
    // Before the camera test, so that the arrows go even when there is no camera.
    DestroyCameraArrows();
    if (!camera) return;
    camera->m_bSlideTracking = false;
    for (zFloat& distance : camera->m_afSlideDistances) distance = 0.0f;
  }
}

void zCVhTrackObjectiveGo::StateCameraCenter(zInt32 event, const zSTimePair* time) {
  zCVhRunCamera* camera = m_pRunManager ? m_pRunManager->m_pCamera : nullptr;
  if (event == kEnter) {
    SetStage(1);
    if (camera) {
      camera->m_bCentreExpected = true;
      // Cleared on enter, so that only a centring made from now on completes the step.
      camera->m_bCentred = false;
    }
    m_asLines[2] = MenuText("Objective_CameraCenter"_zl);
  } else if (event == kUpdate) {
    if (!camera || !camera->m_bCentred) return;
    FinishStage();
    ChangeState(&zCVhTrackObjectiveGo::StateDone, time);
  } else if (event == kLeave && camera) {
    camera->m_bCentreExpected = camera->m_bCentred = false;
  }
}

namespace {

// The run play's build menu as the tutorial leads through it: the category button and panel of the
// hex's category and the hex's build button, looked up each time (the console may be gone).
struct zSBuildMenuParts {
  zCVhButton* m_pCategoryButton = nullptr;
  zCUIWindow* m_pCategoryPanel = nullptr;
  zCVhButton* m_pHexButton = nullptr;
};

// Leaves a part null when it is not found, and all three when the run play or the design is
// missing or the design's category is out of range, so callers test each part before use.
zSBuildMenuParts FindBuildMenuParts(const zCVhRunManager* pRun, zInt32 iHexIndex) {
  zSBuildMenuParts parts;
  const zCVhRunPlay* pPlay = pRun ? pRun->m_pRunPlay : nullptr;
  const zCVhShipHexSettings* pDesign = pRun && pRun->m_pLibrary ? pRun->m_pLibrary->GetShipHexSettings(iHexIndex) : nullptr;
  // The category indexes the two arrays below, so its range is checked first.
  if (!pPlay || !pDesign || pDesign->m_iCategory < 0 || pDesign->m_iCategory >= zInt32(zCVhRunPlay::kCategoryCount)) return parts;
  parts.m_pCategoryButton = pPlay->m_apCategoryButtons[pDesign->m_iCategory];
  parts.m_pCategoryPanel = pPlay->m_apCategoryPanels[pDesign->m_iCategory];
  for (const zCVhRunPlay::zSBuildButton& button : pPlay->m_aBuildButtons)
    if (button.m_iKey == iHexIndex) parts.m_pHexButton = button.m_pButton;
  return parts;
}

void StartBlink(zCVhButton* pButton) {
  // A button that is already blinking keeps its phase, so the blink does not jump back to its
  // start.
  if (!pButton || pButton->m_oBlink.m_bBlinking) return;
  pButton->m_oBlink.m_bBlinking = true;
  pButton->m_oBlink.m_fPhase = -1.5707964f;
}

void StopBlink(zCVhButton* pButton) {
  if (!pButton) return;
  pButton->m_oBlink.m_bBlinking = false;
  // Blinking off alone would leave the value at whatever point the blink had reached.
  pButton->m_oBlink.m_fBlinkValue = 0.0f;
}

}  // namespace

void zCVhTrackObjectiveGo::StateBuildOpenCategory(zInt32 event, const zSTimePair* time) {
  const zSBuildMenuParts parts = FindBuildMenuParts(m_pRunManager, m_iBuildTutoHexIndex);
  if (event == kEnter) {
    SetStage(0);
    const zCVhShipHexSettings* design =
        m_pRunManager && m_pRunManager->m_pLibrary ? m_pRunManager->m_pLibrary->GetShipHexSettings(m_iBuildTutoHexIndex) : nullptr;
    m_asLines[1].Clear();
    if (design) {
      // The design is const here, so the text is taken from a local copy of its name.
      zCLocalSentence name = design->m_lsShipHexName;
      zFormatBraces(MenuText("Objective_Build"_zl).GetText(), m_asLines[1], name.GetText());
    }
    if (!parts.m_pCategoryButton || !parts.m_pCategoryPanel || !parts.m_pHexButton) {
      // Without the hex's button the steps cannot be shown: the objective is done rather than left
      // waiting for ever.
      zLog(zSLogLevel::Error, zCFormattedText("Run: the build objective \"%s\" finds no build-menu button for hex design %d; "
                                              "it is done at once",
                                              Ui_GetGoName().GetText(), m_iBuildTutoHexIndex));
      ChangeState(&zCVhTrackObjectiveGo::StateDone, time);
      // By now this state has been left again; starting the blink after that would leave it
      // without the leave event that stops it.
      return;
    }
    StartBlink(parts.m_pCategoryButton);
  } else if (event == kUpdate) {
    // A category that is open already passes here on the first update.
    if (parts.m_pCategoryButton && parts.m_pCategoryButton->m_eState == zCVhButton::Active)
      ChangeState(&zCVhTrackObjectiveGo::StateBuildSelectHex, time);
  } else if (event == kLeave) {
    StopBlink(parts.m_pCategoryButton);
  }
}

void zCVhTrackObjectiveGo::StateBuildSelectHex(zInt32 event, const zSTimePair* time) {
  const zSBuildMenuParts parts = FindBuildMenuParts(m_pRunManager, m_iBuildTutoHexIndex);
  if (event == kEnter) {
    SetStage(1);
    StartBlink(parts.m_pHexButton);
  } else if (event == kUpdate) {
    // The choice of the hex is tested before the panel, so it counts even if the panel is hidden
    // in the same update. A panel that is closed or missing with no choice made leads back to the
    // category step.
    if (parts.m_pHexButton && parts.m_pHexButton->m_eState == zCVhButton::Active)
      ChangeState(&zCVhTrackObjectiveGo::StateBuildPlaceHex, time);
    else if (!parts.m_pCategoryPanel || !parts.m_pCategoryPanel->IsVisible())
      ChangeState(&zCVhTrackObjectiveGo::StateBuildOpenCategory, time);
  } else if (event == kLeave) {
    StopBlink(parts.m_pHexButton);
  }
}

// Has no update branch: only OnHexBuilt, OnBuildAbandoned or the end of the objective moves it on.
void zCVhTrackObjectiveGo::StateBuildPlaceHex(zInt32 event, const zSTimePair*) {
  zCVhShip* ship = PlayerShip();
  if (event == kEnter) {
    SetStage(2);
    m_oBuildAbandonedCall = zCMemberCallback::Make<zCVhTrackObjectiveGo, &zCVhTrackObjectiveGo::OnBuildAbandoned>(this);
    m_oHexBuiltCall = zCMemberCallback::Make<zCVhTrackObjectiveGo, &zCVhTrackObjectiveGo::OnHexBuilt>(this);
    // The receivers are armed before the ship is told of the tutorial, and leave takes the flag
    // down before clearing them.
    if (ship) ship->m_bBuildTutorial = true;
  } else if (event == kLeave) {
    if (ship) ship->m_bBuildTutorial = false;
    m_oBuildAbandonedCall.Clear();
    m_oHexBuiltCall.Clear();
  }
}

// Goes back to the first step, not the second, since the menu may have closed. If the category is
// still open, the next update passes on to choosing the hex.
void zCVhTrackObjectiveGo::OnBuildAbandoned(const void*) { ChangeState(&zCVhTrackObjectiveGo::StateBuildOpenCategory); }

void zCVhTrackObjectiveGo::OnHexBuilt(const void* pHex) {
  // The argument is the address of a hex pointer, not the hex itself, hence the extra dereference.
  const zCVhShipHex* hex = pHex ? *static_cast<zCVhShipHex* const*>(pHex) : nullptr;
  // A hex of another design changes nothing: the state goes on waiting for the one asked for.
  if (hex && hex->m_pSettings && hex->m_pSettings->m_iLibraryIndex == m_iBuildTutoHexIndex)
    ChangeState(&zCVhTrackObjectiveGo::StateDone);
}

void zCVhTrackObjectiveGo::StateRepair(zInt32 event, const zSTimePair*) {
  zCVhShip* ship = PlayerShip();
  if (event == kEnter) {
    m_oHexRepairedCall = zCMemberCallback::Make<zCVhTrackObjectiveGo, &zCVhTrackObjectiveGo::OnHexRepaired>(this);
    SetStage(0);
    if (ship) {
      // Lifts the lock for good as far as this state goes: leave takes back the tutorial flag but
      // does not lock repairing again.
      ship->m_bRepairLocked = false;
      ship->m_bRepairTutorial = true;
    }
    // Line texts sit one place above their stage: stage 0 writes m_asLines[1] and stage 1, in
    // StateRecycle, writes m_asLines[2].
    m_asLines[1] = MenuText("Objective_Repair"_zl);
  } else if (event == kLeave) {
    if (ship) ship->m_bRepairTutorial = false;
    m_oHexRepairedCall.Clear();
  }
}

void zCVhTrackObjectiveGo::StateRecycle(zInt32 event, const zSTimePair*) {
  zCVhShip* ship = PlayerShip();
  if (event == kEnter) {
    m_oHexRecycledCall = zCMemberCallback::Make<zCVhTrackObjectiveGo, &zCVhTrackObjectiveGo::OnHexRecycled>(this);
    SetStage(1);
    if (ship) {
      // Recycling is unlocked only here, once a repair has been made, and like repairing it is not
      // locked again on leave.
      ship->m_bRecycleLocked = false;
      ship->m_bRecycleTutorial = true;
    }
    m_asLines[2] = MenuText("Objective_Recycle"_zl);
  } else if (event == kLeave) {
    if (ship) ship->m_bRecycleTutorial = false;
    m_oHexRecycledCall.Clear();
  }
}

// The argument is not looked at: repairing any hex completes the step.
void zCVhTrackObjectiveGo::OnHexRepaired(const void*) { ChangeState(&zCVhTrackObjectiveGo::StateRecycle); }

void zCVhTrackObjectiveGo::OnHexRecycled(const void*) { ChangeState(&zCVhTrackObjectiveGo::StateDone); }
