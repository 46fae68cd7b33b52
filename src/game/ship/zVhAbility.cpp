/*
 * Runs a player's ship abilities (building, turning and repairing hexes, picking a direction,
 * striking a zone) as small state machines: idle, selecting, for some kinds executing, then done.
 * A creator fills in the parameters, runs Setup and hands the ability to the launcher, which owns
 * it and keeps at most one current. The two sides talk by posting callback slots to the scene's
 * deferred calls. A slot is bound just while its owner is in the state that answers it, so a call
 * delivered later finds it empty and does nothing. Confirm and cancel go from the ability to the
 * launcher and back to the ability, and an ability that is done waits in the launcher's finished
 * list until the end of an Update.
 */
#include "game/ship/zVhAbility.h"

#include "common/reflection/zMetaClass.h"
#include "engine/game/zGameScene.h"
#include "engine/components/zFxGo.h"
#include "engine/components/zGoCptSound.h"
#include "engine/input/zInputModule.h"
#include "game/records/zVhPlayer.h"
#include "engine/particles/zAnimGraphic3dObject.h"
#include "engine/particles/zParticlesEmitter3dObject.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "engine/scene3d/zAnimDictionnary.h"
#include "engine/scene3d/zAnimation.h"
#include "game/run/zVhDebugDrawSettings.h"
#include "game/run/zVhParticleGo.h"
#include "game/run/zVhRunCollision.h"
#include "game/run/zVhRunData.h"
#include "game/ship/zHexGeometry.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhShip.h"
#include "game/ship/zVhShipHex.h"
#include "game/ship/zVhShipHexExt.h"
#include "game/ship/zVhShipHexSettings.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Passed for state changes, which happen outside a frame's update and so have no elapsed time of
// their own.
const zSTimePair kNoTime{0.0f, 0.0f};
// The library material the guides are drawn with.
constexpr zUInt32 kGuideMaterial = 11;
// The library's "Repair" particles, which the hex's own repair shows too.
constexpr zInt32 kRepairParticle = 1;
const zCColor kGuideGreen{0.0f, 1.0f, 0.0f, 1.0f};
const zCColor kGuideRed{1.0f, 0.0f, 0.0f, 1.0f};

bool WentDown(const zSInputKey& key) { return key.m_bWentDown != 0; }

// The range test comes before GetKey because the key can come from the player's settings. An unset
// key, or a missing input module, reads as not pressed.
bool KeyWentDown(const zCInputModule* input, zUInt32 key) {
  return input && key > zKEY_NONE && key < zKEY_COUNT && input->GetKey(zInt32(key)).m_bWentDown;
}

// Whether the hex is still one of the ship's: a hex the ship has freed since is no longer listed.
bool ShipHolds(const zCVhShip* ship, const zCVhShipHex* hex) {
  if (!ship || !hex) return false;
  // The hex pointer is compared and not dereferenced, so a pointer to a hex already freed may be
  // passed in.
  for (const zCVhShipHex* h = ship->m_oHexes.Begin(); !zCVhShip::zCHexList::AtEnd(h); h = zCVhShip::zCHexList::Next(h)) {
    if (h == hex) return true;
  }
  return false;
}

// The forward axis of a rotation: where it turns +Z.
zCVec3 ForwardAxis(const zCQuaternion& q) {
  // This is the third column of the rotation matrix, for a unit quaternion. The identity gives (0,
  // 0, 1). A quarter turn about Y, with y = w = 0.7071, gives x = 2 * 0.5 = 1 and z = 1 - 2 * 0.5
  // = 0, so forward becomes +X.
  return zCVec3(2.0f * (q.m_fX * q.m_fZ + q.m_fY * q.m_fW), 2.0f * (q.m_fY * q.m_fZ - q.m_fX * q.m_fW),
                1.0f - 2.0f * (q.m_fX * q.m_fX + q.m_fY * q.m_fY));
}

}  // namespace

// Queues the address of the slot and not what it holds, so the handler that runs is the one bound
// at delivery. That also means the slot must still exist then, or be dropped from the queue first.
// A null scene or slot queues nothing.
void zVhPostAbilityCallback(zCGameScene* pScene, zCVhAbilityCallback* pCallback, void* pArgument) {
  if (!pScene || !pCallback) return;
  pScene->m_oDeferredCalls.PushBack(zCDeferredCall{
      [](void* slot, void* argument) { static_cast<zCVhAbilityCallback*>(slot)->InvokeIfSet(argument); }, pCallback,
      pArgument});
}

// Needed before the owner of a slot is deleted, since a queued call keeps the slot's raw address.
void zVhDropAbilityCallback(zCGameScene* pScene, zCVhAbilityCallback* pCallback) {
  if (pScene) pScene->m_oDeferredCalls.RemoveValue(zCDeferredCall{nullptr, pCallback, nullptr});
}

// ---------------------------------------------------------------------------------------------------
// zIVhAbility

void zIVhAbility::StaticConstructor(zCMetaClass* meta) { meta->SetLabel("Ability"_zl); }

// Callbacks, state, list links and launcher pointers are not copied: bound slots point at the
// other object, and a copy has to be added to a launcher by itself.
zIVhAbility::zIVhAbility(const zIVhAbility& other)
    : m_pLibrary(other.m_pLibrary), m_bHasExecutePhase(other.m_bHasExecutePhase) {}

zIVhAbility::~zIVhAbility() {
  m_oActivateCallback = {};
  m_oConfirmCallback = {};
  m_oCancelCallback = {};
  m_oFinishCallback = {};
}

zCGameScene* zIVhAbility::GetScene() const { return m_pLibrary ? m_pLibrary->m_pScene : nullptr; }

// Takes the run's input record and the keyboard together into one snapshot, so that a state
// handler decides on consistent values. Without a run the snapshot keeps its defaults.
zSVhAbilityInput zIVhAbility::ReadInput() const {
  zSVhAbilityInput in;
  const zIVhShipRun* run = GetShipRun();
  if (!run) return in;
  const zSVhRunInput& record = run->GetShipInput();
  in.m_bSelect = WentDown(record.m_aoKeys[zSVhRunInput::kPrimary]);
  // Held and just pressed are kept apart: building cancels on the press, while the other kinds
  // cancel whenever the button is down.
  in.m_bOtherDown = record.m_aoKeys[zSVhRunInput::kSecondary].m_bDown != 0;
  in.m_bOtherWentDown = WentDown(record.m_aoKeys[zSVhRunInput::kSecondary]);
  in.m_bWheelUp = WentDown(record.m_aoKeys[zSVhRunInput::kWheelUp]);
  in.m_bWheelDown = WentDown(record.m_aoKeys[zSVhRunInput::kWheelDown]);
  in.m_bOverHud = record.m_bCursorOverWindow;
  in.m_v3Cursor = record.m_v3GroundPoint;
  const zCInputModule* input = zGetInputModule();
  in.m_bEscape = KeyWentDown(input, zKEY_ESCAPE);
  if (const zCVhPlayer* player = run->GetHudPlayer()) {
    // The two turn keys come from the player's own settings and do the same as the wheel in the
    // build and reorient abilities.
    in.m_bTurnNext = KeyWentDown(input, player->m_oControlSettings.GetKey(7));
    in.m_bTurnPrevious = KeyWentDown(input, player->m_oControlSettings.GetKey(8));
  }
  return in;
}

// Takes calls still queued for the four slots out of the scene before the launcher deletes the
// ability. Overrides free their own things first and call this last; it needs m_pLibrary to reach
// the scene.
void zIVhAbility::Release() {
  zCGameScene* scene = GetScene();
  for (zCVhAbilityCallback* slot : {&m_oActivateCallback, &m_oConfirmCallback, &m_oCancelCallback, &m_oFinishCallback}) {
    zVhDropAbilityCallback(scene, slot);
  }
}

void zIVhAbility::Start() { m_oState.Set(*this, &zIVhAbility::StateIdle, &kNoTime); }

void zIVhAbility::Stop() { m_oState.Clear(*this, &kNoTime); }

void zIVhAbility::Update(const zSTimePair& time) { m_oState.Update(*this, &time); }

// Goes to the launcher's slot and not to the ability's own. The launcher then posts the ability's
// slot and goes idle, which keeps both state machines in step. Before the ability is added the
// launcher slot is null and nothing is posted.
void zIVhAbility::Confirm() { zVhPostAbilityCallback(GetScene(), m_pLauncherConfirm, this); }

void zIVhAbility::Cancel() { zVhPostAbilityCallback(GetScene(), m_pLauncherCancel, this); }

void zIVhAbility::SetState(zCStateSlot::Handler handler) { m_oState.Replace(*this, handler, &kNoTime); }

// The activate slot lives as long as this state, so a second activation arriving after the first
// has no effect.
void zIVhAbility::StateIdle(zEStatePhase ePhase, const zSTimePair*) {
  if (ePhase == zSTATE_PHASE_ENTER) m_oActivateCallback = zCVhAbilityCallback::Bind<&zIVhAbility::OnActivate>(this);
  if (ePhase == zSTATE_PHASE_LEAVE) m_oActivateCallback = {};
}

// The kinds' overrides call this first, so the confirm and cancel slots are bound before a kind
// acts on entering.
void zIVhAbility::StateSelecting(zEStatePhase ePhase, const zSTimePair*) {
  if (ePhase == zSTATE_PHASE_ENTER) {
    m_oConfirmCallback = zCVhAbilityCallback::Bind<&zIVhAbility::OnConfirm>(this);
    m_oCancelCallback = zCVhAbilityCallback::Bind<&zIVhAbility::OnCancel>(this);
  } else if (ePhase == zSTATE_PHASE_LEAVE) {
    m_oConfirmCallback = {};
    m_oCancelCallback = {};
  }
}

// Several finish calls may be queued before one is delivered, for example by a contact and by the
// timer. The first moves the ability to done and empties the slot, so the others do nothing.
void zIVhAbility::StateExecuting(zEStatePhase ePhase, const zSTimePair*) {
  if (ePhase == zSTATE_PHASE_ENTER) m_oFinishCallback = zCVhAbilityCallback::Bind<&zIVhAbility::OnFinish>(this);
  if (ePhase == zSTATE_PHASE_LEAVE) m_oFinishCallback = {};
}

// The ability lists itself and does not delete itself, since it is still inside its own state
// change here. The launcher frees it in ReleaseFinished.
void zIVhAbility::StateDone(zEStatePhase ePhase, const zSTimePair*) {
  if (ePhase == zSTATE_PHASE_ENTER && m_pLauncher) m_pLauncher->m_apFinished.Append(this);
}

// Names the base member; as a pointer to a virtual member it runs the kind's own override.
void zIVhAbility::OnActivate(void*) { SetState(&zIVhAbility::StateSelecting); }

void zIVhAbility::OnConfirm(void*) {
  // Listeners are told before the state changes, so they hear of it before the leave phase of
  // selecting cleans up. Kinds without an execute phase go straight to done.
  m_oOnConfirmed.InvokeIfSet(this);
  SetState(m_bHasExecutePhase ? &zIVhAbility::StateExecuting : &zIVhAbility::StateDone);
}

void zIVhAbility::OnCancel(void*) {
  m_oOnCancelled.InvokeIfSet(this);
  SetState(&zIVhAbility::StateDone);
}

void zIVhAbility::OnFinish(void*) { SetState(&zIVhAbility::StateDone); }

// ---------------------------------------------------------------------------------------------------
// The kinds

void zCVhBuildHexAbility::StaticConstructor(zCMetaClass* meta) { meta->SetLabel("Repair Ability"_zl); }
void zCVhZoneStrikeAbility::StaticConstructor(zCMetaClass* meta) { meta->SetLabel("ZoneStrike Ability"_zl); }
void zCVhReorientHexAbility::StaticConstructor(zCMetaClass* meta) { meta->SetLabel("Reorient Ability"_zl); }
void zCVhRepairAbility::StaticConstructor(zCMetaClass* meta) { meta->SetLabel("Repair Ability"_zl); }
void zCVhDirSelectAbility::StaticConstructor(zCMetaClass* meta) { meta->SetLabel("Reorient Ability"_zl); }


// Walks the six angles in the given direction and returns the first valid one. The sixth step
// comes back to the start, so a start that is the one valid angle is returned again. With no valid
// angle the input comes back unreduced: 8 is searched from 8 % 6 = 2, yet 8 is returned.
zUInt zVhStepValidAngle(zUInt uAngle, bool bForward, const bool (&abValid)[6]) {
  zUInt angle = uAngle % 6;
  for (zUInt step = 0; step < 6; ++step) {
    angle = bForward ? zHexNextAngle(angle) : zHexPreviousAngle(angle);
    if (abValid[angle]) return angle;
  }
  return uAngle;
}

// Turns a world point into a cell of the ship's grid. The ship's position is subtracted before the
// inverse rotation because the ship turns about that position; the other order would give a wrong
// cell for a turned ship away from the origin.
zCInt2 zVhShipCellAt(const zCVhShip& ship, const zCVec3& point) {
  zCVec3 local;
  if (ship.m_pNode) {
    zCQuaternion::InverseRotate(local, point - ship.m_pNode->GetPosition(), ship.m_pNode->m_qRotation);
  } else {
    // Without a node there is no rotation to undo, so the stored position alone is used.
    local = point - ship.m_v3Position;
  }
  const zSHexCellPos cell = zHexCellFromPoint(local.m_fX, local.m_fY, local.m_fZ);
  return zCInt2(cell.m_iCol, cell.m_iRow);
}

namespace {

// The guide under the scene's 3D root with the library's guide material; a run without either
// has no guide, and its owner then draws nothing (the builders refuse an empty holder).
void CreateGuide(const zIVhAbility& ability, zCVhManualMesh& mesh, const zCStringView& name) {
  zCGameScene* scene = ability.GetScene();
  if (!scene || !ability.m_pLibrary) return;
  mesh.Create(&scene->m_oSceneGraph.m_oRoot, ability.m_pLibrary->m_arMaterials[kGuideMaterial], name);
}

zCVec3 HexWorldPosition(const zCVhShipHex& hex) { return hex.GetWorldCentre(); }

// The ship's build view: every hex flagged, and red on each hex and extension whose cell no build
// may take; off, no flag and no tint anywhere.
void SetBuildView(zCVhShip* ship, bool bOn) {
  if (!ship) return;
  zCTHexGrid<zSVhShipGridCell>& grid = ship->m_oGrid.m_oGrid;
  const auto blocked = [&](const zCInt2& at) {
    const zSVhShipGridCell* cell = grid.FindCell(at.m_iX, at.m_iY);
    // A position with no cell in the grid counts as not blocked and gets no tint.
    return cell && !cell->m_uBuildable;
  };
  for (zCVhShipHex* h = ship->m_oHexes.Begin(); !zCVhShip::zCHexList::AtEnd(h); h = zCVhShip::zCHexList::Next(h)) {
    h->m_bBuildView = bOn;
    h->m_bRedTint = bOn && blocked(h->GetCell());
    // Inactive extensions are written too, with false, so a tint from an earlier call does not
    // stay on them.
    for (zCVhShipHexExt* ext : h->m_apExt) ext->m_bRedTint = bOn && ext->m_bActive && blocked(h->GetExtCell(*ext));
  }
}

// The debug view of a hex an ability holds; the record's defaults choose what it shows.
void DrawHexDebug(zCVhShipHex* hex, zIDebugDrawer& drawer) {
  static const zCVhDebugDrawSettings kSettings;
  if (hex) hex->DrawDebug(drawer, kSettings);
}

void PostHideIndicators(zCVhShipHex* hex, bool bHide) {
  zCTArray<zCVhShipHex*> under;
  hex->CollectCellHexes(under);
  for (zCVhShipHex* other : under) {
    // The hex itself is skipped, so just the others found on its cells change their indicators.
    // Callers check the hex for null first.
    if (other != hex) other->Post(zCVhShipHex::kHideIndicatorCall, bHide);
  }
}

// Steps 1 to 8 of a creator: the library of the launcher's run, the parameters (the caller's),
// the visual, then the launcher's part.
template <class T>
T* NewAbility(zCVhAbilityLauncher* launcher) {
  // The creators set the parameters between this and Launch, because Setup already reads them. A
  // null launcher gives null, which the creators pass on to their caller.
  if (!launcher) return nullptr;
  T* ability = new T();
  const zIVhShipRun* run = launcher->m_pRunManager;
  // With no run there is no library, GetScene then returns null, and Setup creates no visuals.
  ability->m_pLibrary = run ? run->GetHudLibrary() : nullptr;
  return ability;
}

// Setup runs before Add so that the visuals exist when the launcher activates the ability. From
// Add on the launcher owns the ability and deletes it, so the returned pointer is valid only until
// then.
template <class T>
T* Launch(zCVhAbilityLauncher* launcher, T* ability) {
  ability->Setup();
  launcher->Add(ability);
  return ability;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Build hex

void zCVhBuildHexAbility::Setup() { CreateGuide(*this, m_oMesh, "BuildAbilityOrientation"_zl); }

void zCVhBuildHexAbility::Release() {
  m_oMesh.ClearGeometry();
  zIVhAbility::Release();
}

void zCVhBuildHexAbility::StateSelecting(zEStatePhase ePhase, const zSTimePair* pTime) {
  zIVhAbility::StateSelecting(ePhase, pTime);
  if (ePhase == zSTATE_PHASE_ENTER) {
    // The preview is a real hex in the ship's list, not a separate model. It starts in cell (0, 0)
    // and is moved under the cursor below. Because the ship owns it and may free it, later code
    // checks it with ShipHolds before use.
    m_pPreviewHex = m_pShip ? m_pShip->AddHex(m_iHexLibraryIndex, 0, zCInt2(0, 0), false) : nullptr;
    if (!m_pPreviewHex) {
      RequestCancel();
      return;
    }
    m_pPreviewHex->SetCell(zVhShipCellAt(*m_pShip, ReadInput().m_v3Cursor));
    m_pPreviewHex->SetAngle(zUInt(m_iAngle));
    m_pPreviewHex->AutoOrient(false);
    // Switched on after the preview has been added, so that the preview gets the build view flag
    // as well.
    SetBuildView(m_pShip, true);
  } else if (ePhase == zSTATE_PHASE_UPDATE) {
    UpdateSelecting();
  } else if (ePhase == zSTATE_PHASE_LEAVE) {
    LeaveSelecting();
  }
}

void zCVhBuildHexAbility::UpdateSelecting() {
  // The ship may have freed the preview since the last update. Clearing the pointer leads to the
  // cancel below.
  if (!ShipHolds(m_pShip, m_pPreviewHex)) m_pPreviewHex = nullptr;
  zIVhShipRun* run = GetShipRun();
  const zSVhAbilityInput in = ReadInput();
  const zCVhShipHexSettings* settings = m_pLibrary ? m_pLibrary->GetShipHexSettings(m_iHexLibraryIndex) : nullptr;
  // Run factors scale the settings and count as 1 without a run. A hex cost of 40 with a factor of
  // 0.5 comes to 20, and a ship holding exactly 20 can pay.
  const zFloat costFactor = run ? run->GetHexNutCostFactor() : 1.0f;
  const zFloat timeFactor = run ? run->GetBuildTimeFactor() : 1.0f;
  const zFloat cost = settings ? settings->m_fHexNutCost * costFactor : 0.0f;
  const zFloat buildTime = settings ? settings->m_fBuildTime * timeFactor : 0.0f;
  const bool affordable = m_bFree || (m_pShip && m_pShip->m_fHexNuts >= cost);
  // Checked on each update, so spending the nuts elsewhere while the player is still choosing also
  // ends the selection.
  if (!m_pPreviewHex || !settings || !affordable || in.m_bEscape || in.m_bOtherWentDown) {
    RequestCancel();
    if (!affordable && run) run->PlayAckNoRivet();
    return;
  }

  // The preview was found in the ship's list above, so m_pShip is not null from here on.
  if (m_bShowBuildSpots || m_pShip->m_bMarksBuildSpots) MarkBuildSpots();
  // Undoes the hiding at the old cell before the preview moves. The indicators are found through
  // the preview's current cells, so after the move the old ones could no longer be reached. The
  // matching call with true comes once it stands at its new place.
  PostHideIndicator(false);
  m_bNeedAngle = settings->m_bNeedAnglePositioning;
  if (m_bNeedAngle) {
    // Up is tested first, so it wins when both directions arrive in one update.
    if (in.m_bWheelUp || in.m_bTurnNext) {
      m_iAngle = zInt32(zVhStepValidAngle(zUInt(m_iAngle), true, settings->m_abValidAngle));
    } else if (in.m_bWheelDown || in.m_bTurnPrevious) {
      m_iAngle = zInt32(zVhStepValidAngle(zUInt(m_iAngle), false, settings->m_abValidAngle));
    }
    m_pPreviewHex->SetAngle(zUInt(m_iAngle));
  }
  m_pPreviewHex->SetCell(zVhShipCellAt(*m_pShip, in.m_v3Cursor));
  // Run after the cell and angle are set, since the placement flag read below has to speak for
  // this position.
  m_pPreviewHex->AutoOrient(false);

  if (in.m_bSelect) {
    if (m_pPreviewHex->m_bPlacementValid) {
      zCVhShipHex* hex = m_pPreviewHex;
      // A free build keeps the duration given by the creator. A paid one overwrites it with the
      // settings' time times the run's factor, so 10 with a factor of 0.5 builds in 5.
      hex->m_fBuildDuration = m_fBuildDuration;
      if (!m_bFree) {
        m_pShip->m_fHexNuts -= cost;
        hex->m_fBuildDuration = buildTime;
        // There is one counter for each library hex, found by adding the library index to the
        // first counter.
        if (run) run->GetShipRunData().Count(zCVhRunData::kBuiltHexes + zUInt32(m_iHexLibraryIndex));
      } else {
        hex->m_bBuiltForFree = true;
      }
      hex->Post(zCVhShipHex::kConfirmCall);
      PostHideIndicator(true);
      // Clearing the pointer hands the hex over to the ship. LeaveSelecting removes a preview that
      // is still set, so without this the hex just placed would be taken away again. The hide call
      // above must come first, as it does nothing on a null preview.
      m_pPreviewHex = nullptr;
      RequestConfirm();
      return;
    }
    // A click on the HUD is not meant for the ship, so it gets no refusal.
    if (!in.m_bOverHud && run) run->PlayAckCantBuild();
  }
  PostHideIndicator(true);
}

// Finds out which occupied, buildable cells would take the hex by moving the real preview onto
// each and reading its placement flag. The result goes into the mark of the hex standing there.
void zCVhBuildHexAbility::MarkBuildSpots() {
  const zCInt2 own = m_pPreviewHex->GetCell();
  zCTHexGrid<zSVhShipGridCell>& grid = m_pShip->m_oGrid.m_oGrid;
  for (zUInt i = 0; i < grid.m_aoCells.GetCount(); ++i) {
    zSVhShipGridCell& cell = grid.m_aoCells[i];
    // The cell the preview itself occupies is skipped, since it would be tested against itself.
    if (!cell.m_pHex || !cell.m_uBuildable || cell.m_pHex == m_pPreviewHex) continue;
    m_pPreviewHex->SetCell(zVhGridIndexToCell(grid, i));
    m_pPreviewHex->AutoOrient(false);
    cell.m_pHex->m_bMarked = m_pPreviewHex->m_bPlacementValid;
  }
  // Puts back the cell alone. UpdateSelecting sets the cell again and runs AutoOrient afterwards,
  // which replaces what the last probe left behind.
  m_pPreviewHex->SetCell(own);
}

void zCVhBuildHexAbility::PostHideIndicator(bool bHide) {
  if (m_pPreviewHex) PostHideIndicators(m_pPreviewHex, bHide);
}

// Runs after a confirm as well as after a cancel. After a confirm the preview pointer is already
// null, so just the marks and the build view are cleared.
void zCVhBuildHexAbility::LeaveSelecting() {
  m_oMesh.ClearGeometry();
  if (m_pShip) {
    for (zCVhShipHex* h = m_pShip->m_oHexes.Begin(); !zCVhShip::zCHexList::AtEnd(h); h = zCVhShip::zCHexList::Next(h)) {
      h->m_bMarked = false;
    }
  }
  // A preview still held here was not placed, so it leaves the ship. The indicators it hid are
  // shown again first, while it can still be used to find them.
  if (ShipHolds(m_pShip, m_pPreviewHex)) {
    if (m_pShip->m_bMarksBuildSpots && m_pShip->m_oHudRefresh.IsSet()) {
      if (zCGameScene* scene = GetScene()) zPostMemberCall(scene->m_oDeferredCalls, m_pShip->m_oHudRefresh, true);
    }
    PostHideIndicator(false);
    m_pShip->AppendRemovedHex(m_pPreviewHex);
  }
  m_pPreviewHex = nullptr;
  SetBuildView(m_pShip, false);
}

void zCVhBuildHexAbility::DrawDebug(zIDebugDrawer& drawer, zUInt32) {
  if (ShipHolds(m_pShip, m_pPreviewHex)) DrawHexDebug(m_pPreviewHex, drawer);
}

// ---------------------------------------------------------------------------------------------------
// Reorient

void zCVhReorientHexAbility::Setup() { CreateGuide(*this, m_oMesh, "BuildAbilityOrientation"_zl); }

void zCVhReorientHexAbility::Release() {
  m_oMesh.ClearGeometry();
  zIVhAbility::Release();
}

void zCVhReorientHexAbility::StateSelecting(zEStatePhase ePhase, const zSTimePair* pTime) {
  zIVhAbility::StateSelecting(ePhase, pTime);
  // Checked in every phase, because the hex belongs to the ship and can disappear between two
  // updates.
  if (!ShipHolds(m_pShip, m_pHex)) m_pHex = nullptr;
  if (ePhase == zSTATE_PHASE_ENTER) {
    // Kept so that a cancel can turn the hex back, since the player's turns are applied to the
    // real hex at once.
    if (m_pHex) m_iOriginalAngle = zInt32(m_pHex->GetAngle());
    SetBuildView(m_pShip, true);
  } else if (ePhase == zSTATE_PHASE_UPDATE) {
    UpdateSelecting();
  } else if (ePhase == zSTATE_PHASE_LEAVE) {
    m_oMesh.ClearGeometry();
    // A hex still set on leaving means the turn was not confirmed. The angle is restored before
    // the cells are collected, so that they are those of the original angle and not of the
    // abandoned one.
    if (m_pHex) {
      m_pHex->SetAngle(zUInt(m_iOriginalAngle));
      ReleaseDisabledCells();
      m_pHex = nullptr;
    }
    SetBuildView(m_pShip, false);
  }
}

void zCVhReorientHexAbility::DrawDebug(zIDebugDrawer& drawer, zUInt32) {
  if (ShipHolds(m_pShip, m_pHex)) DrawHexDebug(m_pHex, drawer);
}

void zCVhReorientHexAbility::UpdateSelecting() {
  const zSVhAbilityInput in = ReadInput();
  if (!m_pHex || in.m_bEscape || in.m_bOtherDown) {
    RequestCancel();
    return;
  }
  // The angle to fall back to if the new one does not fit.
  const zUInt previous = m_pHex->GetAngle();
  zUInt angle = previous;
  if (const zCVhShipHexSettings* settings = m_pHex->m_pSettings) {
    if (in.m_bWheelUp || in.m_bTurnNext) {
      angle = zVhStepValidAngle(previous, true, settings->m_abValidAngle);
    } else if (in.m_bWheelDown || in.m_bTurnPrevious) {
      angle = zVhStepValidAngle(previous, false, settings->m_abValidAngle);
    }
  }
  if (angle != previous && m_pLibrary) {
    if (zCGoCptSound* sound = m_pLibrary->GetSoundCpt(0)) sound->PlayAt(nullptr, HexWorldPosition(*m_pHex));
  }
  m_pHex->SetAngle(angle);
  m_pHex->AutoOrient(false);
  // A turn that gives no valid placement is undone in the same update.
  if (!m_pHex->m_bPlacementValid) m_pHex->SetAngle(previous);

  const zCVec3 from = HexWorldPosition(*m_pHex);
  // Uses the rotation of the node when there is one, so the guide points the way the hex is shown;
  // otherwise the direction is worked out from the angle.
  const zCVec3 forward = m_pHex->m_pRootNode ? ForwardAxis(m_pHex->m_pRootNode->m_qRotation)
                                             : ForwardAxis(zHexAngleRotation(m_pHex->GetAngle()));
  if (m_oMesh.HasGeometry()) m_oMesh.BuildDoubleCappedLine(kGuideGreen, from, from + forward * 3.6f, 1.0f);

  if (!in.m_bOverHud && in.m_bSelect && m_pHex->m_bPlacementValid) {
    // The cells are found through m_pHex, so this comes before the pointer is cleared. The cleared
    // pointer then tells the leave phase to keep the new angle.
    ReleaseDisabledCells();
    m_pHex = nullptr;
    RequestConfirm();
  }
}

// Writes 0 to m_uBuildable of the extension cells collected from the hex, which makes them count
// as blocked in SetBuildView. It needs m_pHex to be set.
void zCVhReorientHexAbility::ReleaseDisabledCells() {
  zCTArray<zSVhShipGridCell*> cells;
  m_pHex->CollectExtCells(cells, false);
  for (zSVhShipGridCell* cell : cells) cell->m_uBuildable = 0;
}

// ---------------------------------------------------------------------------------------------------
// Repair

void zCVhRepairAbility::Setup() {
  zCGameScene* scene = GetScene();
  // The effect is optional: without a library, scene or particles none is created, and
  // StateExecuting skips it.
  if (zCVhParticleGo* fx = m_pLibrary && scene ? m_pLibrary->GetParticleGo(kRepairParticle) : nullptr) {
    m_pRepairFx = fx->CreateInstance(&scene->m_oSceneGraph.m_oRoot);
  }
  CreateGuide(*this, m_oMesh, "HexMeshRepair"_zl);
}

void zCVhRepairAbility::Release() {
  m_oMesh.ClearGeometry();
  zVhDestroyParticleInstance(m_pRepairFx);
  zIVhAbility::Release();
}

// Looks the cell up anew on each call and keeps no hex pointer, so a hex lost or replaced during
// the repair is noticed. It accepts just hexes in the powered or unpowered work state; a null
// ship, a missing cell or an empty one gives null.
zCVhShipHex* zCVhRepairAbility::FindRepairable() const {
  if (!m_pShip) return nullptr;
  const zSVhShipGridCell* cell = m_pShip->m_oGrid.m_oGrid.FindCell(m_iCellX, m_iCellY);
  zCVhShipHex* hex = cell ? cell->m_pHex : nullptr;
  if (!hex || !(hex->IsWork(&zCVhShipHex::StatePowered) || hex->IsWork(&zCVhShipHex::StateUnpowered))) return nullptr;
  return hex;
}

void zCVhRepairAbility::StateSelecting(zEStatePhase ePhase, const zSTimePair* pTime) {
  zIVhAbility::StateSelecting(ePhase, pTime);
  if (ePhase == zSTATE_PHASE_LEAVE) m_oMesh.ClearGeometry();
  if (ePhase != zSTATE_PHASE_UPDATE || !m_pShip) return;
  const zSVhAbilityInput in = ReadInput();
  const zCInt2 cell = zVhShipCellAt(*m_pShip, in.m_v3Cursor);
  // StateExecuting does not read the cursor and repairs the cell stored here, wherever the cursor
  // goes later.
  m_iCellX = cell.m_iX;
  m_iCellY = cell.m_iY;
  m_bCanRepair = FindRepairable() != nullptr;

  zCVec3 local = zHexCellCentre(m_iCellX, m_iCellY);
  // The lift is added in the ship's own space before the node's matrix is applied, so the ring
  // follows the ship's position and rotation.
  local.m_fY += 0.8f;
  zCMatrix4 transform;
  zCMatrix4::SetTranslationMatrix(transform, local);
  if (m_pShip->m_pNode) {
    zCMatrix4 world;
    zCMatrix4::MultiplyFull(transform, m_pShip->m_pNode->GetWorldMatrix(), world);
    transform = world;
  }
  if (m_oMesh.HasGeometry()) m_oMesh.BuildHexRing(m_bCanRepair ? kGuideGreen : kGuideRed, transform, 0.8f, 1.2f);

  // Select is tested first, so it wins over a cancel in the same update. Over a cell that cannot
  // be repaired, a click does nothing and the selection goes on.
  if (in.m_bSelect && m_bCanRepair) {
    m_fRepaired = 0.0f;
    m_oMesh.ClearGeometry();
    RequestConfirm();
  } else if (in.m_bOtherDown || in.m_bEscape) {
    RequestCancel();
  }
}

void zCVhRepairAbility::StateExecuting(zEStatePhase ePhase, const zSTimePair* pTime) {
  zIVhAbility::StateExecuting(ePhase, pTime);
  if (ePhase != zSTATE_PHASE_UPDATE || !pTime) return;
  zCVhShipHex* hex = FindRepairable();
  m_bCanRepair = hex != nullptr;
  // The hex is gone or has left the repairable states, so the repair ends early with what it has
  // given so far.
  if (!hex) {
    zVhPostAbilityCallback(GetScene(), &m_oFinishCallback, this);
    return;
  }
  if (m_fRepaired >= m_fRepairTotal) return;  // the finish is on its way
  // Spreads the total evenly over the duration: 250 points in 5 seconds is 50 a second, so 0.1
  // seconds gives 5. A duration of zero gives everything in one step and avoids the division.
  zFloat step = m_fRepairDuration > 0.0f ? pTime->m_fDt * (m_fRepairTotal / m_fRepairDuration) : m_fRepairTotal;
  m_fRepaired += step;
  if (m_fRepaired >= m_fRepairTotal) {
    // Cuts the overshoot off the last step so the sum is exactly the total. From 248 a step of 5
    // reaches 253, so 3 is taken off, and the hex gets 2.
    step -= m_fRepaired - m_fRepairTotal;
    m_fRepaired = m_fRepairTotal;
    zVhPostAbilityCallback(GetScene(), &m_oFinishCallback, this);
  }
  // Without settings the present life is the limit, so the repair adds nothing.
  const zFloat most = hex->m_pSettings ? hex->m_pSettings->m_fStructurePoint : hex->m_fLife;
  // Stops at the structure points but does not lower a hex that is already above them. With a
  // limit of 100, life 97 plus 5 becomes 100, while life 130 stays 130.
  hex->m_fLife = std::min(hex->m_fLife + step, std::max(most, hex->m_fLife));
  if (m_pRepairFx) {
    zCMatrix4 at;
    zCMatrix4::SetTranslationMatrix(at, HexWorldPosition(*hex));
    m_pRepairFx->m_oEffect.SetWorldMatrix(at);
    m_pRepairFx->Update(pTime);
  }
}

// ---------------------------------------------------------------------------------------------------
// Direction select

void zCVhDirSelectAbility::Setup() { CreateGuide(*this, m_oMesh, "DirSelectAbility_Arrow"_zl); }

void zCVhDirSelectAbility::Release() {
  m_oMesh.ClearGeometry();
  zIVhAbility::Release();
}

// Turns the cursor into an angle from the base direction, limited to the arc, and the direction
// that belongs to it. Height is ignored, and angles are in radians, measured about Y from +Z
// towards +X.
zCVhDirSelectAbility::zSAim zCVhDirSelectAbility::Aim(const zCVec3& cursor) const {
  constexpr zFloat kPi = std::numbers::pi_v<zFloat>;
  zSAim aim;
  zFloat dx = cursor.m_fX - m_v3Origin.m_fX;
  zFloat dz = cursor.m_fZ - m_v3Origin.m_fZ;
  aim.m_fLength = std::sqrt(dx * dx + dz * dz);
  // A cursor on the origin has no direction, and dividing by its length would spoil the angle, so
  // +Z stands in.
  if (aim.m_fLength > 1e-6f) {
    dx /= aim.m_fLength;
    dz /= aim.m_fLength;
  } else {
    dx = 0.0f;
    dz = 1.0f;
  }
  zFloat a = std::atan2(dx, dz) - std::atan2(m_v3BaseDir.m_fX, m_v3BaseDir.m_fZ);
  // Brings the difference into the range from -pi up to pi, so the clamp sees the shorter way
  // round. In degrees, 170 less -170 is 340; adding 180 gives 520, the remainder is 160, and
  // taking 180 off gives -20.
  a = std::fmod(a + kPi, 2.0f * kPi);
  // fmod keeps the sign of its first operand, so a negative remainder needs one full turn added.
  if (a < 0.0f) a += 2.0f * kPi;
  a -= kPi;
  // The arc is the full width, half to each side: an arc of 90 degrees allows -45 to 45.
  aim.m_fAngle = std::clamp(a, -m_fArc * 0.5f, m_fArc * 0.5f);
  zCQuaternion::Rotate(aim.m_v3Direction, m_v3BaseDir, zCQuaternion::RotationY(aim.m_fAngle));
  return aim;
}

void zCVhDirSelectAbility::StateSelecting(zEStatePhase ePhase, const zSTimePair* pTime) {
  zIVhAbility::StateSelecting(ePhase, pTime);
  if (ePhase == zSTATE_PHASE_LEAVE) m_oMesh.ClearGeometry();
  if (ePhase != zSTATE_PHASE_UPDATE) return;
  const zSVhAbilityInput in = ReadInput();
  if (in.m_bEscape || in.m_bOtherDown) {
    RequestCancel();
    return;
  }
  const zSAim aim = Aim(in.m_v3Cursor);
  // Stored on each update, so the last value before the confirm is the chosen angle.
  m_fAngle = aim.m_fAngle;
  if (m_oMesh.HasGeometry()) {
    // Drawn along the limited direction with the cursor's distance, so outside the arc the line
    // turns away from the cursor but keeps its length.
    m_oMesh.BuildDoubleCappedLine(kGuideGreen, m_v3Origin, m_v3Origin + aim.m_v3Direction * aim.m_fLength, 1.0f);
  }
  if (!in.m_bOverHud && in.m_bSelect) RequestConfirm();
}

// ---------------------------------------------------------------------------------------------------
// Zone strike

namespace {

// The two entries go with the two collision bodies by index; adding and removing must use the same
// pairing.
constexpr zUInt kZoneLayers[2] = {14, 6};

// The cast holds only for bodies created with a zCVhZoneStrikeAbility as owner, as Setup does.
zFloat ZoneStrikeDamage(void* owner) { return static_cast<zCVhZoneStrikeAbility*>(owner)->m_fDamage; }
zInt32 ZoneStrikeFaction(void*) { return 1; }

}  // namespace

// Builds both visuals, hidden, and both collision bodies, which join no layer until the first
// landing. The particle sets and bodies keep pointers to members of this object, so Release has to
// undo them before the ability is deleted.
void zCVhZoneStrikeAbility::Setup() {
  // Each visual's two particle sets run on that visual's eight locators.
  for (zUInt i = 0; i < 8; ++i) {
    for (zCVhParticlesOnLocator& set : m_aoLaunchParticles) set.m_vpLocators.Append(&m_aoLaunchLocators[i]);
    for (zCVhParticlesOnLocator& set : m_aoZoneParticles) set.m_vpLocators.Append(&m_aoZoneLocators[i]);
  }
  if (zCGameScene* scene = GetScene()) {
    zI3dGraphNode* root = &scene->m_oSceneGraph.m_oRoot;
    CreateVisual(m_oLaunchVisual, root, nullptr, m_oLook.m_rLaunchGeometry, m_oLook.m_pLaunchAnims, m_aoLaunchLocators);
    m_oLaunchVisual.m_pNode->SetPosition(m_v3Position);
    m_oLaunchVisual.m_pNode->m_qRotation = m_qRotation;
    // Unlike the launch visual, the zone visual gets no rotation, and it is moved to the target as
    // the cursor moves.
    CreateVisual(m_oZoneVisual, root, &m_oLook.m_rZoneGeometry, m_oLook.m_rZoneAnimatedGeometry, m_oLook.m_pZoneAnims,
                 m_aoZoneLocators);
    m_oZoneVisual.m_pNode->SetPosition(m_v3Position);
    for (zCVhParticlesOnLocator* sets : {m_aoLaunchParticles, m_aoZoneParticles}) {
      sets[0].Start(m_oLook.m_pLaunch, root);
      sets[1].Start(m_oLook.m_pTrail, root);
    }
  }
  zVhRegisterCollisionOwner(GetStaticMetaClass(), &ZoneStrikeDamage, &ZoneStrikeFaction);
  // Both bodies point at this one settings object, so the radius is set before they are created.
  m_oCollisionSettings.m_fRadius = m_fRadius;
  for (zCVhCollisionBody*& entry : m_apCollisionEntries) {
    entry = zVhNewCollisionEntry(this, GetStaticMetaClass(), &m_oCollisionSettings);
    entry->m_oContactCallback = zCVhCollisionContactCallback::Bind<&zCVhZoneStrikeAbility::OnContacts>(this);
  }
}

// Takes things down in order of dependence: particles stop before their locators are unbound,
// locators are unbound before the visuals they refer to are deleted, and the bodies leave their
// layers in Disarm before they are deleted.
void zCVhZoneStrikeAbility::Release() {
  for (zCVhParticlesOnLocator& set : m_aoLaunchParticles) set.Stop();
  for (zCVhParticlesOnLocator& set : m_aoZoneParticles) set.Stop();
  for (zCParticlesEmitter3dObject*& impact : m_apImpacts) zVhDestroyParticleInstance(impact);
  m_apImpacts.Free();
  for (zCVhLocator* locators : {m_aoLaunchLocators, m_aoZoneLocators}) {
    for (zUInt i = 0; i < 8; ++i) locators[i].Bind(nullptr, zCStringView());
  }
  DestroyVisual(m_oLaunchVisual);
  DestroyVisual(m_oZoneVisual);
  Disarm();
  for (zCVhCollisionBody*& entry : m_apCollisionEntries) {
    if (entry) zVhDeleteCollisionEntry(entry);
    entry = nullptr;
  }
  zIVhAbility::Release();
}

void zCVhZoneStrikeAbility::OnContacts(zCVhCollisionBody&) {
  // Posted and not done at once, because finishing disarms the zone and would remove bodies while
  // their contacts are still being reported. The first contact ends the strike.
  zVhPostAbilityCallback(GetScene(), &m_oFinishCallback, nullptr);
}

// The first landing arms the zone: both bodies are placed at the target and then added to their
// layers. Later landings are merely noted. Without a run nothing is armed, and a later landing may
// still do it.
void zCVhZoneStrikeAbility::OnLocatorLanded(zUInt32 uLocator) {
  if (uLocator < 8) m_abLanded[uLocator] = true;
  zIVhShipRun* run = GetShipRun();
  if (m_bZoneArmed || !run) return;
  m_bZoneArmed = true;
  // Remembered so that Disarm takes the bodies out of the same collisions they were added to,
  // without asking the run again.
  m_pArmedIn = &run->GetShipCollisions();
  for (zUInt i = 0; i < 2; ++i) {
    if (!m_apCollisionEntries[i]) continue;
    zVhCollisionBodyPlaceAt(*m_apCollisionEntries[i], m_v3Target);
    m_pArmedIn->AddBody(kZoneLayers[i], m_apCollisionEntries[i]);
  }
}

void zCVhZoneStrikeAbility::CreateVisual(zSVisual& visual, zI3dGraphNode* root,
                                         zCTResourceRef<zCGeometry>* staticGeometry,
                                         zCTResourceRef<zCGeometry>& animatedGeometry, zCAnimDictionnary* anims,
                                         zCVhLocator (&locators)[8]) {
  visual.m_pNode = new zCBasic3dGraphNode();
  visual.m_pNode->AttachTo(root);
  if (staticGeometry && !staticGeometry->IsNull()) {
    if (!staticGeometry->IsBound()) staticGeometry->Bind();
    visual.m_pStatic = new zCGraphic3dObject(*staticGeometry);
    visual.m_pStatic->SetVisible(false);
    visual.m_pNode->AddObject(visual.m_pStatic);
  }
  // Created even without geometry, since the locators below need an object to bind to.
  visual.m_pAnimated = new zCAnimGraphic3dObject();
  if (!animatedGeometry.IsNull()) {
    if (!animatedGeometry.IsBound()) animatedGeometry.Bind();
    visual.m_pAnimated->AddGeometry(animatedGeometry);
  }
  // Hidden until the launch.
  visual.m_pAnimated->SetVisible(false);
  visual.m_pNode->AddObject(visual.m_pAnimated);
  if (anims) {
    anims->LoadAll();
    // Either animation may be missing and stay null, so each use tests it. The looping one holds
    // the pose until the launch.
    visual.m_apAnims[0] = static_cast<zCAnimation*>(anims->Find("Static"_zl).Peek());
    visual.m_apAnims[1] = static_cast<zCAnimation*>(anims->Find("Play"_zl).Peek());
    if (visual.m_apAnims[0]) visual.m_pAnimated->Play(visual.m_apAnims[0], true);
  }
  for (zUInt i = 0; i < 8; ++i) {
    // Builds the locator names fx1 to fx8; the last index gives '1' + 7 = '8'. The final 0 ends
    // the string for FromSz.
    const char name[4] = {'f', 'x', char('1' + i), 0};
    locators[i].Bind(visual.m_pAnimated, zCStringView::FromSz(name));
  }
}

void zCVhZoneStrikeAbility::DestroyVisual(zSVisual& visual) {
  // The node owns its objects and frees them with itself.
  if (visual.m_pNode) {
    if (visual.m_pNode->GetParent()) visual.m_pNode->Detach(visual.m_pNode->GetParent());
    delete visual.m_pNode;
  }
  // Resets the pointers, so that a second call finds nothing to delete.
  visual = zSVisual{};
}

void zCVhZoneStrikeAbility::PlaceZone(bool bStaticShown) {
  // The node is missing when there was no scene at Setup, so each part is tested on its own.
  if (m_oZoneVisual.m_pNode) m_oZoneVisual.m_pNode->SetPosition(m_v3Target);
  if (m_oZoneVisual.m_pStatic) m_oZoneVisual.m_pStatic->SetVisible(bStaticShown);
}

// A locator has landed once its animated world position is at height 0 or below. Each one gives a
// single impact, as m_abLanded, set through OnLocatorLanded, skips it from then on.
void zCVhZoneStrikeAbility::CheckLandings() {
  for (zUInt32 i = 0; i < 8; ++i) {
    const zCVhLocator& locator = m_aoZoneLocators[i];
    if (m_abLanded[i] || !locator.IsBound()) continue;
    const zCMatrix4 world = locator.GetWorldMatrix();
    if (world.GetTranslation().m_fY > 0.0f) continue;
    zCGameScene* scene = GetScene();
    if (m_oLook.m_pImpact && scene) {
      if (zCParticlesEmitter3dObject* impact = m_oLook.m_pImpact->CreateInstance(&scene->m_oSceneGraph.m_oRoot)) {
        impact->m_oEffect.SetWorldMatrix(world);
        impact->EmitBurst(zSParticleCallback{});
        // Kept because the ability owns the impact particles and destroys them in Release.
        m_apImpacts.Append(impact);
      }
    }
    if (m_oLook.m_pImpactFx) {
      zCQuaternion rotation;
      zCQuaternion::SetFromMatrix(rotation, world);
      m_oLook.m_pImpactFx->PlayAt(world.GetTranslation(), rotation);
    }
    OnLocatorLanded(i);
  }
}

// May be called from both the leave phase and Release; the flag makes the second call do nothing.
// While it is set, m_pArmedIn is not null.
void zCVhZoneStrikeAbility::Disarm() {
  if (!m_bZoneArmed) return;
  m_bZoneArmed = false;
  for (zUInt i = 0; i < 2; ++i) {
    // A body whose m_pLayer is null is in no layer any more, so it is not removed again.
    if (m_apCollisionEntries[i] && m_apCollisionEntries[i]->m_pLayer) {
      m_pArmedIn->RemoveBody(kZoneLayers[i], m_apCollisionEntries[i]);
    }
  }
  m_pArmedIn = nullptr;
}

void zCVhZoneStrikeAbility::StateSelecting(zEStatePhase ePhase, const zSTimePair* pTime) {
  zIVhAbility::StateSelecting(ePhase, pTime);
  if (ePhase == zSTATE_PHASE_LEAVE) {
    PlaceZone(false);
    return;
  }
  const zSVhAbilityInput in = ReadInput();
  // Runs on entering too, so the marker is at the cursor before it is first shown. The last value
  // stays as the target for the execution.
  m_v3Target = in.m_v3Cursor;
  PlaceZone(true);
  if (ePhase != zSTATE_PHASE_UPDATE) return;
  if (in.m_bSelect) {
    RequestConfirm();
  } else if (in.m_bOtherDown || in.m_bEscape) {
    RequestCancel();
  }
}

void zCVhZoneStrikeAbility::StateExecuting(zEStatePhase ePhase, const zSTimePair* pTime) {
  zIVhAbility::StateExecuting(ePhase, pTime);
  if (ePhase == zSTATE_PHASE_ENTER) {
    // The longest the strike can run; a contact finishes it sooner.
    m_fTimeLeft = kDuration;
    m_uHexHits = 0;
    PlaceZone(false);
    for (zSVisual* visual : {&m_oZoneVisual, &m_oLaunchVisual}) {
      if (!visual->m_pAnimated) continue;
      visual->m_pAnimated->SetVisible(true);
      if (visual->m_apAnims[1]) visual->m_pAnimated->Play(visual->m_apAnims[1], false);
    }
    for (bool& landed : m_abLanded) landed = false;
  } else if (ePhase == zSTATE_PHASE_UPDATE && pTime) {
    for (zCVhParticlesOnLocator& set : m_aoLaunchParticles) set.Update(*pTime, false);
    CheckLandings();
    // Once the zone is armed its own particles are no longer updated, while those of the launch go
    // on.
    if (!m_bZoneArmed) {
      for (zCVhParticlesOnLocator& set : m_aoZoneParticles) set.Update(*pTime, false);
    }
    m_fTimeLeft -= pTime->m_fDt;
    if (m_fTimeLeft <= 0.0f) zVhPostAbilityCallback(GetScene(), &m_oFinishCallback, nullptr);
  } else if (ePhase == zSTATE_PHASE_LEAVE) {
    // The zone must stop hitting when the strike ends, even though the ability itself is deleted
    // somewhat later.
    Disarm();
    zIVhShipRun* run = GetShipRun();
    if (m_bNuke && m_uHexHits >= 2 && run) run->CompleteAchievement(kNukeAchievement);
  }
}

// ---------------------------------------------------------------------------------------------------
// The creators

zCVhBuildHexAbility* zVhCreateBuildHexAbility(zCVhAbilityLauncher* pLauncher, zInt32 iHexLibraryIndex, zInt32 iAngle,
                                              zCVhShip* pShip, bool bFree, zFloat fBuildDuration,
                                              bool bShowBuildSpots) {
  auto* ability = NewAbility<zCVhBuildHexAbility>(pLauncher);
  if (!ability) return nullptr;
  ability->m_iHexLibraryIndex = iHexLibraryIndex;
  ability->m_iAngle = iAngle;
  ability->m_pShip = pShip;
  ability->m_bFree = bFree;
  // Takes effect just for a free build; a paid one gets its time from the hex settings.
  ability->m_fBuildDuration = fBuildDuration;
  ability->m_bShowBuildSpots = bShowBuildSpots;
  return Launch(pLauncher, ability);
}

zCVhReorientHexAbility* zVhCreateReorientHexAbility(zCVhAbilityLauncher* pLauncher, zCVhShipHex* pHex,
                                                    zCVhShip* pShip) {
  auto* ability = NewAbility<zCVhReorientHexAbility>(pLauncher);
  if (!ability) return nullptr;
  ability->m_pHex = pHex;
  ability->m_pShip = pShip;
  return Launch(pLauncher, ability);
}

zCVhRepairAbility* zVhCreateRepairAbility(zCVhAbilityLauncher* pLauncher, zCVhShip* pShip) {
  auto* ability = NewAbility<zCVhRepairAbility>(pLauncher);
  if (!ability) return nullptr;
  ability->m_pShip = pShip;
  // StateExecuting gives these out evenly, 50 points a second.
  ability->m_fRepairTotal = 250.0f;
  ability->m_fRepairDuration = 5.0f;
  return Launch(pLauncher, ability);
}

zCVhDirSelectAbility* zVhCreateDirSelectAbility(zCVhAbilityLauncher* pLauncher, const zCVec3& origin,
                                                const zCVec3& baseDir, zFloat fArc) {
  auto* ability = NewAbility<zCVhDirSelectAbility>(pLauncher);
  if (!ability) return nullptr;
  ability->m_v3Origin = origin;
  ability->m_v3BaseDir = baseDir;
  ability->m_fArc = fArc;
  return Launch(pLauncher, ability);
}

zCVhZoneStrikeAbility* zVhCreateZoneStrikeAbility(const zCQuaternion& rotation, zCVhAbilityLauncher* pLauncher,
                                                  const zCVec3& origin, zFloat fRadius, zFloat fDamage,
                                                  const zSVhZoneStrikeLook& look) {
  auto* ability = NewAbility<zCVhZoneStrikeAbility>(pLauncher);
  if (!ability) return nullptr;
  ability->m_oLook = look;
  ability->m_qRotation = rotation;
  ability->m_v3Position = origin;
  // Set before Launch, as Setup copies the radius into the collision settings.
  ability->m_fRadius = fRadius;
  ability->m_fDamage = fDamage;
  return Launch(pLauncher, ability);
}

// ---------------------------------------------------------------------------------------------------
// zCVhAbilityLauncher

void zCVhAbilityLauncher::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Ability Launcher"_zl);
  meta->SetFlags(4, 0);
}

zCVhAbilityLauncher::~zCVhAbilityLauncher() {
  ReleaseAll();
  m_oRequestCallback = {};
  m_oConfirmCallback = {};
  m_oCancelCallback = {};
}

// Has to come before Add: it sets the scene that requests are posted to and binds the slot that
// answers them.
void zCVhAbilityLauncher::Init(zIVhShipRun* pRunManager, zCGameScene* pScene) {
  m_pRunManager = pRunManager;
  m_pScene = pScene;
  m_oState.Set(*this, &zCVhAbilityLauncher::StateIdle, &kNoTime);
}

void zCVhAbilityLauncher::Update(const zSTimePair& time) {
  m_oState.Update(*this, &time);
  for (zIVhAbility* ability = m_lAbilities.Begin(); !zCAbilityList::AtEnd(ability);) {
    // The next entry is read before the update, so the walk does not depend on what the ability
    // does to its own link. Finished abilities are freed after the loop for the same reason.
    zIVhAbility* next = zCAbilityList::Next(ability);
    ability->Update(time);
    ability = next;
  }
  ReleaseFinished();
}

// The launcher's own slots are dropped last, so that requests posted while the abilities are being
// released are removed too.
void zCVhAbilityLauncher::Stop() {
  m_oState.Clear(*this, &kNoTime);
  ReleaseAll();
  for (zCVhAbilityCallback* slot : {&m_oRequestCallback, &m_oConfirmCallback, &m_oCancelCallback}) {
    zVhDropAbilityCallback(m_pScene, slot);
  }
}

void zCVhAbilityLauncher::Add(zIVhAbility* pAbility) {
  m_lAbilities.LinkFront(pAbility);
  pAbility->m_pLauncherConfirm = &m_oConfirmCallback;
  pAbility->m_pLauncherCancel = &m_oCancelCallback;
  pAbility->m_pLauncher = this;
  // Started before the request is posted, so that the ability's activate slot is bound when the
  // launcher answers with an activation.
  pAbility->Start();
  zVhPostAbilityCallback(m_pScene, &m_oRequestCallback, pAbility);
}

void zCVhAbilityLauncher::CancelCurrent() {
  // Takes the same way as a cancel asked for by the ability itself, so both sides leave their
  // states together.
  if (m_pCurrent) zVhPostAbilityCallback(m_pScene, &m_oCancelCallback, m_pCurrent);
}

void zCVhAbilityLauncher::SetState(zCStateSlot::Handler handler) { m_oState.Replace(*this, handler, &kNoTime); }

void zCVhAbilityLauncher::StateIdle(zEStatePhase ePhase, const zSTimePair*) {
  if (ePhase == zSTATE_PHASE_ENTER) {
    m_oRequestCallback = zCVhAbilityCallback::Bind<&zCVhAbilityLauncher::OnIdleRequest>(this);
  } else if (ePhase == zSTATE_PHASE_LEAVE) {
    m_oRequestCallback = {};
  }
}

// Entered with m_pCurrent already set, as entering posts its activation. Leaving clears it
// together with the slots, so a confirm or cancel that arrives late finds nothing to call.
void zCVhAbilityLauncher::StateBusy(zEStatePhase ePhase, const zSTimePair*) {
  if (ePhase == zSTATE_PHASE_ENTER) {
    m_oRequestCallback = zCVhAbilityCallback::Bind<&zCVhAbilityLauncher::OnBusyRequest>(this);
    m_oConfirmCallback = zCVhAbilityCallback::Bind<&zCVhAbilityLauncher::OnConfirm>(this);
    m_oCancelCallback = zCVhAbilityCallback::Bind<&zCVhAbilityLauncher::OnCancel>(this);
    if (m_pCurrent) zVhPostAbilityCallback(m_pScene, &m_pCurrent->m_oActivateCallback, nullptr);
  } else if (ePhase == zSTATE_PHASE_LEAVE) {
    m_oRequestCallback = {};
    m_oConfirmCallback = {};
    m_oCancelCallback = {};
    m_pCurrent = nullptr;
  }
}

void zCVhAbilityLauncher::OnIdleRequest(void* pAbility) {
  m_pCurrent = static_cast<zIVhAbility*>(pAbility);
  SetState(&zCVhAbilityLauncher::StateBusy);
}

// The newest request wins. With requests for A and then B waiting, A's makes A current and posts
// its activation; B's posts A's cancel and then B's activation, so A is opened and closed before B
// begins.
void zCVhAbilityLauncher::OnBusyRequest(void* pAbility) {
  if (m_pCurrent) zVhPostAbilityCallback(m_pScene, &m_pCurrent->m_oCancelCallback, nullptr);
  // Passing through idle lets the busy state's leave phase run, which clears m_pCurrent. The new
  // ability therefore has to be stored after it and before busy is entered again.
  SetState(&zCVhAbilityLauncher::StateIdle);
  m_pCurrent = static_cast<zIVhAbility*>(pAbility);
  SetState(&zCVhAbilityLauncher::StateBusy);
}

void zCVhAbilityLauncher::OnConfirm(void* pAbility) {
  zVhPostAbilityCallback(m_pScene, &static_cast<zIVhAbility*>(pAbility)->m_oConfirmCallback, nullptr);
  // The launcher is free as soon as the choice is confirmed, so another ability can be selected
  // while this one is still executing.
  SetState(&zCVhAbilityLauncher::StateIdle);
}

void zCVhAbilityLauncher::OnCancel(void* pAbility) {
  zVhPostAbilityCallback(m_pScene, &static_cast<zIVhAbility*>(pAbility)->m_oCancelCallback, nullptr);
  SetState(&zCVhAbilityLauncher::StateIdle);
}

void zCVhAbilityLauncher::ReleaseFinished() {
  for (zIVhAbility* ability : m_apFinished) Release(ability);
  m_apFinished.Free();
}

namespace {

// The kinds that work on a ship; the operations' table of the ability base stays as it is.
template <class Kind>
bool ForgetShipIfKind(zIVhAbility* ability, const zCVhShip* ship) {
  auto* kind = dynamic_cast<Kind*>(ability);
  if (!kind || kind->m_pShip != ship) return false;
  kind->ForgetShip();
  return true;
}

}  // namespace

// Makes the build, reorient and repair abilities of this ship let go of it, and queues them for
// release. Direction select and zone strike keep no ship and go on.
void zCVhAbilityLauncher::ForgetShip(const zCVhShip* pShip) {
  if (!pShip) return;
  for (zIVhAbility* ability = m_lAbilities.Begin(); !zCAbilityList::AtEnd(ability); ability = zCAbilityList::Next(ability)) {
    if (!ForgetShipIfKind<zCVhBuildHexAbility>(ability, pShip) && !ForgetShipIfKind<zCVhReorientHexAbility>(ability, pShip) &&
        !ForgetShipIfKind<zCVhRepairAbility>(ability, pShip)) {
      continue;
    }
    if (m_pCurrent == ability) SetState(&zCVhAbilityLauncher::StateIdle);
    // Queued and not released here, since the loop is still walking the list the release would
    // unlink from. FindOrAdd avoids a second entry for an ability already done, which would be
    // deleted twice.
    m_apFinished.FindOrAdd(ability);
  }
}

void zCVhAbilityLauncher::ReleaseAll() {
  while (!m_lAbilities.IsEmpty()) Release(m_lAbilities.Begin());
  // The finished list may still name abilities just deleted by the loop above, so it is emptied
  // without touching them.
  m_apFinished.Free();
}

// Stop comes first because the leave phase still uses the ability's visuals and may post calls.
// The ability's own Release then frees the visuals and drops the calls queued for its slots, and
// only after that is it deleted.
void zCVhAbilityLauncher::Release(zIVhAbility* pAbility) {
  pAbility->Stop();
  zCAbilityList::Unlink(pAbility);
  pAbility->m_pLauncher = nullptr;
  pAbility->m_pLauncherConfirm = nullptr;
  pAbility->m_pLauncherCancel = nullptr;
  // Otherwise CancelCurrent or the next request would use a deleted ability.
  if (m_pCurrent == pAbility) m_pCurrent = nullptr;
  pAbility->Release();
  delete pAbility;
}
