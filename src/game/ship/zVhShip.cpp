/*
 * Builds a ship's hexes from its design, flies them as one body and takes them down again. Build
 * sizes the grid and fills it, EnterRun arms the receivers, makes the HUD parts and picks the
 * first state, and Update then runs the current state handler, the hexes, the glow clock, the mask
 * and the icon before it frees the removed hexes. A state change asked for while a handler runs is
 * mostly posted to a receiver and carried out later through SwitchState. A frame's thrust gathers
 * in one accumulator, which the flying state turns into a speed ratio and then clears. LeaveRun
 * takes down what EnterRun set up, and Release frees the rest.
 */
#include "game/ship/zVhShip.h"

#include "common/math/zDebugDrawer.h"
#include "common/math/zQuaternion.h"
#include "engine/game/zGameScene.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "engine/scene3d/zSceneGraph.h"
#include "game/hud/zVhGameTexts.h"
#include "game/hud/zVhOffscreenIcon.h"
#include "game/hud/zVhStaticPictures.h"
#include "game/run/zVhApproach.h"
#include "game/run/zVhDebugDrawSettings.h"
#include "game/ship/zHexGeometry.h"
#include "game/ship/zHexShape.h"
#include "game/ship/zVhAbility.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhShipGridPicto.h"
#include "game/ship/zVhShipHexExt.h"
#include "game/ship/zVhShipHexSettings.h"
#include "game/ship/zVhShipSettings.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr zFloat kTwoPi = 6.28318530718f;

// The scene's time pair outside a run: a ship outside one (a test, the editor) switches states at 0.
const zSTimePair kNoTime{0.0f, 0.0f};

// The line above thrust 1 exists only when the thrust of twice the speed lies above 1, the line
// below it only when the speed at no thrust lies below 1.
bool UpperLine(zFloat fTwiceSpeedThrust) { return fTwiceSpeedThrust - 1.0f > 0.0f; }
bool LowerLine(zFloat fZeroThrustSpeed) { return 1.0f - fZeroThrustSpeed > 0.0f; }

}  // namespace

// With z = 0.5 and w = 3, thrust 0 gives 0.5 and thrust 0.5 gives 0.75. From thrust 1 on c is 2,
// so thrust 1 gives 0.5 + 0.5 = 1 and thrust 3 gives 0.5 + 1.5 = 2. Both lines meet at ratio 1, so
// the ratio does not jump at thrust 1.
zFloat zVhSpeedRatioOfThrust(zFloat fThrust, zFloat z, zFloat w) {
  if (fThrust < 1.0f) return LowerLine(z) ? z + fThrust * (1.0f - z) : z;
  if (!UpperLine(w)) return 1.0f;
  const zFloat c = w - 1.0f;
  return (1.0f - 1.0f / c) + fThrust / c;
}

// With the same z = 0.5 and w = 3, ratio 0.75 gives 0.25 / 0.5 = 0.5 and ratio 2 gives 1.5 * 2 =
// 3. A ratio below z has no thrust of its own and gives 0.
zFloat zVhThrustOfSpeedRatio(zFloat fRatio, zFloat z, zFloat w) {
  if (fRatio < 1.0f) return LowerLine(z) ? std::max(fRatio - z, 0.0f) / (1.0f - z) : 1.0f;
  if (!UpperLine(w)) return 1.0f;
  const zFloat c = w - 1.0f;
  return std::max(fRatio - (1.0f - 1.0f / c), 0.0f) * c;
}

void zVhNavigateVelocity(zCVec3& v, const zCVec3& input, zFloat fForce, zFloat fFriction, zFloat fMass, zFloat fDt) {
  const zFloat m = fMass > 0.0f ? fMass : 0.01f;
  // The speed is taken once, before any component changes, so all three meet the same drag; height
  // does not count in it. Under steady full input along X the speed settles where force equals
  // friction times speed squared: force 100 and friction 1 settle at 10.
  const zFloat s = std::sqrt(v.m_fX * v.m_fX + v.m_fZ * v.m_fZ);
  v.m_fX += (fForce * input.m_fX - fFriction * s * v.m_fX) / m * fDt;
  v.m_fY += (fForce * input.m_fY - fFriction * s * v.m_fY) / m * fDt;
  v.m_fZ += (fForce * input.m_fZ - fFriction * s * v.m_fZ) / m * fDt;
}

// ---------------------------------------------------------------------------------------------------

zCVhShip::~zCVhShip() {
  // A ship released by its owner has nothing left; one that was not must not leave calls behind.
  Release();
  // The positioning node is a member of the ship, so a parent that still linked it would keep a
  // pointer into freed memory. Release does not unlink it.
  UnlinkPositioningNode();
}

// The node starts hidden; the flying and standby states show it. The grid must have its size
// before the hexes are built, because the building skips each cell that the grid does not contain.
void zCVhShip::Build() {
  m_pNode = zNewBasic3dGraphNode();
  m_pNode->SetVisible(false);
  if (m_pLibrary && m_pLibrary->m_pScene) m_pNode->AttachTo(&m_pLibrary->m_pScene->m_oSceneGraph.m_oRoot);
  if (m_pSettings) {
    m_oGrid.m_oGrid.m_i2Center = m_pSettings->m_oShipShape.m_oGrid.m_i2Center;
    m_oGrid.m_oGrid.SetSize(m_pSettings->m_oShipShape.m_oGrid.m_u2Size);
  }
  BuildHexesFromDesign();
}

void zCVhShip::Release() {
  // An ability still selecting or holding one of the hexes must let go before they go.
  if (zIVhShipRun* run = GetShipRun()) run->GetShipAbilities().ForgetShip(this);
  // The icon goes before the card, and both before the receivers are cleared, since the icon
  // points at two of them. Everything freed here leaves an empty list or a null pointer, so the
  // destructor's second pass finds nothing to free.
  DestroyIndicator();
  DestroyShipPicto();
  DestroyAllHexes();
  if (zCTNodeList<zCDeferredCall>* calls = GetCallList()) {
    // All twelve: a resume or rewind call queued in standby would otherwise reach a freed ship.
    for (zCMemberCallback& receiver : m_aoReceivers) zDropMemberCalls(*calls, receiver);
  }
  if (m_pNode) {
    // The scene graph's parent must drop the node before it is deleted.
    if (m_pNode->GetParent()) m_pNode->Detach(m_pNode->GetParent());
    delete m_pNode;
    m_pNode = nullptr;
  }
}

// Returns null, with nothing linked, when there is no library, no settings for the index or no hex
// made from them. The new hex has its library, visual, cell and angle before it joins the list and
// is attached. It joins at the front, so a loop already walking the list does not meet it.
zCVhShipHex* zCVhShip::AddHex(zInt32 iLibraryIndex, zUInt uAngle, const zCInt2& cell, bool bPlaced) {
  zCVhShipHexSettings* settings = m_pLibrary ? m_pLibrary->GetShipHexSettings(iLibraryIndex) : nullptr;
  zCVhShipHex* hex = settings ? settings->CreateHex() : nullptr;
  if (!hex) return nullptr;
  hex->m_pLibrary = m_pLibrary;
  hex->CreateVisual();
  hex->SetCell(cell);
  // Kinds that need no angle keep the one they were made with, whatever the design says.
  if (settings->m_bNeedAnglePositioning) hex->SetAngle(uAngle);
  hex->m_bPlaced = bPlaced;
  hex->m_bStartActive = true;
  m_oHexes.LinkFront(hex);
  hex->m_pShip = this;
  hex->AttachToShip();
  return hex;
}

void zCVhShip::BuildHexesFromDesign() {
  if (m_pSettings) {
    const zCTHexGrid<zCHexCell>& shape = m_pSettings->m_oShipShape.m_oGrid;
    // A shape without width has no cell to place its entries in.
    const zUInt count = shape.m_u2Size.m_uX ? shape.m_aoCells.GetCount() : 0;
    for (zUInt i = 0; i < count; ++i) {
      const zCHexCell& design = shape.m_aoCells[i];
      // A negative index marks a cell the design leaves empty; 0 is a real library entry, the one
      // ReplaceHex uses.
      if (design.m_iHexLibraryIndex < 0) continue;
      const zCInt2 cell = zVhGridIndexToCell(shape, i);
      // The ship's grid is the shape's size: only a shape whose cells do not fill it has cells out.
      if (!m_oGrid.m_oGrid.Contains(cell.m_iX, cell.m_iY)) continue;
      zCVhShipHex* hex = AddHex(design.m_iHexLibraryIndex, design.m_uHexAngle, cell, true);
      // With several command hexes the last one in grid order becomes the root; with none, the
      // root cell keeps its earlier value.
      if (hex && hex->IsCommandHex()) m_v2RootCell = cell;
    }
  }
  // The connection search walks through occupied cells, so it can only run once all the hexes
  // stand.
  UpdateConnections(m_v2RootCell);
}

void zCVhShip::UpdateConnections(const zCInt2& root) { m_oGrid.ComputeConnectivity(root.m_iX, root.m_iY); }

void zCVhShip::DestroyAllHexes() {
  while (!m_oHexes.IsEmpty()) DeleteHex(m_oHexes.Begin());
  // A hex waiting for removal while still in the ship's list was freed by the loop above. Emptying
  // the removal list without deleting keeps the next flush from freeing it again.
  m_apRemovedHexes.Free();
}

// Update calls this last, after its loops over the hexes, so a hex that dies during the frame
// stays allocated until no loop stands on it.
void zCVhShip::FlushRemovedHexes() {
  for (zUInt i = 0; i < m_apRemovedHexes.GetCount(); ++i) DeleteHex(m_apRemovedHexes[i]);
  m_apRemovedHexes.Free();
}

void zCVhShip::DeleteHex(zCVhShipHex* pHex) {
  pHex->DetachFromShip();
  // A hex may have left the list already; its owner pointer tells whether there is still a link to
  // undo.
  if (pHex->m_pOwner) zCHexList::Unlink(pHex);
  // The release drops the hex's pending calls: a broadcast posted this frame never reaches it.
  pHex->ReleaseVisual();
  pHex->m_pLibrary = nullptr;
  delete pHex;
}

// Distances are rebuilt from nothing: -1 means out of the network and the root counts 0 whatever
// its power. If the root cell is outside the grid or free, every hex stays at -1. A powered
// network hex beside the root gets 1 and one behind it 2, while an unpowered hex stays at -1 and
// carries nothing further.
void zCVhShip::UpdateNetwork(const void*) {
  for (zCVhShipHex* hex = m_oHexes.Begin(); !zCHexList::AtEnd(hex); zCHexList::NextOf(hex)) hex->m_iNetworkDistance = -1;
  zSVhShipGridCell* root = m_oGrid.m_oGrid.FindCell(m_v2RootCell.m_iX, m_v2RootCell.m_iY);
  if (!root || !root->m_pHex) return;
  root->m_pHex->m_iNetworkDistance = 0;
  zCTArray<zUInt8> visited;
  visited.Resize(m_oGrid.m_oGrid.m_aoCells.GetCount());
  FillNetwork(m_v2RootCell, 1, visited);
}

// The connection fill's order and depths: all six neighbours are marked before any is entered.
// A cell is entered again from every neighbour one level above it; once its first visit is over
// its neighbours hold their distances and the deeper ones were entered, so a second visit would
// mark nothing and is skipped (without that the walk grows exponentially with the ship). Each
// level goes one cell deeper and a grid has at most 64 x 64 cells, which bounds the depth.
void zCVhShip::FillNetwork(const zCInt2& cell, zInt depth, zCTArray<zUInt8>& visited) {
  // The cell's offset from the first cell of the array is its index in the visited list, which
  // UpdateNetwork sized to the same count. The walk goes deep first, so a distance is the depth at
  // which it first met the hex, which around a ring can be more than the shortest way.
  zUInt8& seen = visited[static_cast<zUInt>(&m_oGrid.m_oGrid.GetCell(cell.m_iX, cell.m_iY) - &m_oGrid.m_oGrid.m_aoCells[0])];
  if (seen) return;
  seen = 1;
  for (zUInt d = 0; d < 6; ++d) {
    zSVhShipGridCell* next = m_oGrid.GetNeighbour(cell.m_iX, cell.m_iY, d);
    zCVhShipHex* hex = next ? next->m_pHex : nullptr;
    // The cheap test first: most neighbours are marked already.
    if (hex && hex->m_iNetworkDistance == -1 && hex->m_bWorkPowered && hex->IsNetworkHex()) hex->m_iNetworkDistance = depth;
  }
  // This loop works out the neighbour's coordinates itself because the recursion needs them and
  // GetNeighbour gives only the cell record. Entering only hexes that hold exactly this depth
  // keeps the walk from going back towards the root.
  for (zUInt d = 0; d < 6; ++d) {
    const zSHexCellPos step = zHexNeighbourOffset(cell.m_iX, d);
    const zCInt2 at(cell.m_iX + step.m_iCol, cell.m_iY + step.m_iRow);
    const zSVhShipGridCell* next = m_oGrid.m_oGrid.FindCell(at.m_iX, at.m_iY);
    if (next && next->m_pHex && next->m_pHex->m_iNetworkDistance == depth) FillNetwork(at, depth + 1, visited);
  }
}

void zCVhShip::RebuildHexes() {
  DestroyAllHexes();
  BuildHexesFromDesign();
  // AddHex was told that these hexes are placed; the flag is cleared here as PowerHexes clears it
  // at a run's start, but without refreshing their power.
  for (zCVhShipHex* hex = m_oHexes.Begin(); !zCHexList::AtEnd(hex); zCHexList::NextOf(hex)) hex->m_bPlaced = false;
}

void zCVhShip::ReplaceHex(const void* argument) {
  // The argument points at the value carried by the call, which is itself a hex pointer, hence the
  // double indirection.
  zCVhShipHex* replaced = *static_cast<zCVhShipHex* const*>(argument);
  // Dead, the hex leaves its cells and waits in the removal list for the end of the frame.
  replaced->SwitchMain(&zCVhShipHex::StateDead);
  // The old hex has left its cells, so the new ones can take them, yet it is not freed before the
  // flush, so its angle, cell and extensions can still be read. Each of its cells gets its own hex
  // of entry 0: a hex with two active extensions leaves three.
  AddHex(0, replaced->GetAngle(), replaced->GetCell(), true);
  for (zUInt i = 0; i < replaced->m_apExt.GetCount(); ++i) {
    const zCVhShipHexExt& ext = *replaced->m_apExt[i];
    if (ext.m_bActive) AddHex(0, ext.m_oNode.m_uAngle, replaced->GetExtCell(ext), true);
  }
}

// ---------------------------------------------------------------------------------------------------
// Receivers and calls.

void zCVhShip::ArmReceiver(zUInt uReceiver) {
  zCMemberCallback& r = m_aoReceivers[uReceiver];
  switch (uReceiver) {
    // Both calls lead to flying but use separate slots, so the waiting and standby states can each
    // arm and clear their own.
    case kFlyCall: case kResumeCall: r = zCMemberCallback::Make<zCVhShip, &zCVhShip::ToFlying>(this); break;
    case kDestroyedCall: r = zCMemberCallback::Make<zCVhShip, &zCVhShip::ToDying>(this); break;
    case kAlertCall: r = zCMemberCallback::Make<zCVhShip, &zCVhShip::SetAlert>(this); break;
    case kRadarCall: r = zCMemberCallback::Make<zCVhShip, &zCVhShip::OnRadar>(this); break;
    case kHexLostCall: r = zCMemberCallback::Make<zCVhShip, &zCVhShip::OnHexLost>(this); break;
    case kHexAddedCall: r = zCMemberCallback::Make<zCVhShip, &zCVhShip::OnHexAdded>(this); break;
    case kHexReplaceCall: r = zCMemberCallback::Make<zCVhShip, &zCVhShip::ReplaceHex>(this); break;
    case kRebuildCall: r = zCMemberCallback::Make<zCVhShip, &zCVhShip::ToRebuilt>(this); break;
    case kNetworkCall: r = zCMemberCallback::Make<zCVhShip, &zCVhShip::UpdateNetwork>(this); break;
    case kStandbyCall: r = zCMemberCallback::Make<zCVhShip, &zCVhShip::ToStandby>(this); break;
    case kRewindCall: r = zCMemberCallback::Make<zCVhShip, &zCVhShip::ToWaiting>(this); break;
    default: break;
  }
}

// Null outside a run or without a scene. PostCall and the broadcasts then do nothing, so no call
// is kept for later.
zCTNodeList<zCDeferredCall>* zCVhShip::GetCallList() const {
  zIVhShipRun* run = GetShipRun();
  zCGameScene* scene = run ? run->GetHudScene() : nullptr;
  return scene ? &scene->m_oDeferredCalls : nullptr;
}

// Never null: outside a scene it gives a constant pair that outlives the ship, so state handlers
// can read the time on enter and leave.
const zSTimePair* zCVhShip::GetSceneTime() const {
  zIVhShipRun* run = GetShipRun();
  zCGameScene* scene = run ? run->GetHudScene() : nullptr;
  return scene ? &scene->m_oTime : &kNoTime;
}

void zCVhShip::PostCall(zUInt uReceiver) {
  if (zCTNodeList<zCDeferredCall>* calls = GetCallList()) zPostMemberCall(*calls, m_aoReceivers[uReceiver], static_cast<void*>(nullptr));
}

template <class TValue>
void zCVhShip::Broadcast(zUInt uHexReceiver, TValue value) {
  // The payload type is deduced from the argument and must be the one the hex's handler reads.
  // That is why calls without a value pass a null cast to a plain pointer: a bare nullptr would
  // deduce a type of its own.
  zCTNodeList<zCDeferredCall>* calls = GetCallList();
  if (!calls) return;
  for (zCVhShipHex* hex = m_oHexes.Begin(); !zCHexList::AtEnd(hex); zCHexList::NextOf(hex))
    zPostMemberCall(*calls, hex->m_aoReceivers[uHexReceiver], value);
}

void zCVhShip::NotifyPowerChanged() { Broadcast(zCVhShipHex::kPowerChangedCall, static_cast<void*>(nullptr)); }

void zCVhShip::SetInvulnerable(bool bInvulnerable) { Broadcast(zCVhShipHex::kInvulnerableCall, bInvulnerable); }

void zCVhShip::DisableWeapons(zFloat fDuration) {
  zCTNodeList<zCDeferredCall>* calls = GetCallList();
  if (!calls) return;
  for (zCVhShipHex* hex = m_oHexes.Begin(); !zCHexList::AtEnd(hex); zCHexList::NextOf(hex)) {
    if (hex->m_pSettings && hex->m_pSettings->IsWeaponKind()) zPostMemberCall(*calls, hex->m_aoReceivers[zCVhShipHex::kWeaponsOffCall], fDuration);
  }
}

void zCVhShip::OnRadar(const void*) {
  if (zIVhShipRun* run = GetShipRun()) run->SetCameraAimPoint(m_v3Position);
}

void zCVhShip::ToFlying(const void*) { SwitchState(&zCVhShip::StateFlying); }
void zCVhShip::ToDying(const void*) { SwitchState(&zCVhShip::StateDying); }
void zCVhShip::ToStandby(const void*) { SwitchState(&zCVhShip::StateStandby); }
void zCVhShip::ToWaiting(const void*) { SwitchState(&zCVhShip::StateWaiting); }
void zCVhShip::ToRebuilt(const void*) { RebuildHexes(); }

void zCVhShip::OnHexLost(const void* argument) {
  // The broadcast is only queued while the network is recomputed at once, so the hexes hear of the
  // loss when their distances already reflect it. A call without an argument passes null on.
  Broadcast(zCVhShipHex::kHexLostCall, argument ? *static_cast<void* const*>(argument) : nullptr);
  UpdateNetwork(nullptr);
}

void zCVhShip::OnHexAdded(const void* argument) {
  Broadcast(zCVhShipHex::kHexAddedCall, argument ? *static_cast<void* const*>(argument) : nullptr);
  UpdateNetwork(nullptr);
}

void zCVhShip::AddPowerSource(zCVhShipHex* pHex) {
  m_apPowerSources.Append(pHex);
  SumInfusedPower();
}

void zCVhShip::RemovePowerSource(zCVhShipHex* pHex) {
  m_apPowerSources.RemoveValue(pHex);
  SumInfusedPower();
}

// The sum starts from zero each time, so it follows sources whose power has changed since they
// joined. Sources of 3 and 2 give 5, and removing the first gives 2.
void zCVhShip::SumInfusedPower() {
  m_uInfusedPower = 0;
  for (zUInt i = 0; i < m_apPowerSources.GetCount(); ++i) m_uInfusedPower += m_apPowerSources[i]->GetInfusePower();
  NotifyPowerChanged();
}

zUInt zCVhShip::SumNominalCargoValue() const {
  zUInt sum = 0;
  for (zUInt i = 0; i < m_apCargoHexes.GetCount(); ++i) {
    if (const zCVhShipHexSettings* settings = m_apCargoHexes[i]->m_pSettings) sum += settings->m_uCargoValue;
  }
  return sum;
}

zUInt zCVhShip::SumCargoValue() const {
  zUInt sum = 0;
  for (zUInt i = 0; i < m_apCargoHexes.GetCount(); ++i) sum += m_apCargoHexes[i]->GetCargoValue();
  return sum;
}

zUInt zCVhShip::CountActiveHexes() const {
  zUInt count = 0;
  for (zCVhShipHex* hex = m_oHexes.Begin(); !zCHexList::AtEnd(hex); zCHexList::NextOf(hex))
    count += hex->IsMain(&zCVhShipHex::StateActive) ? 1 : 0;
  return count;
}

void zCVhShip::ResetAllHexLives() {
  for (zCVhShipHex* hex = m_oHexes.Begin(); !zCHexList::AtEnd(hex); zCHexList::NextOf(hex)) hex->ResetLife();
}

void zCVhShip::ResetHexAbilities() {
  for (zCVhShipHex* hex = m_oHexes.Begin(); !zCHexList::AtEnd(hex); zCHexList::NextOf(hex)) {
    // The flags drop before the cancel, so CancelSpecialAbilities runs when no ability of the hex
    // is marked active any more.
    for (zCVhShipHexSpecialAbilityRt& rt : hex->m_aoAbilityRt) rt.m_bActive = false;
    hex->CancelSpecialAbilities();
    hex->m_iActionState = zCVhShipHex::kActionNone;
    hex->m_fActionProgress = 0.0f;
    hex->m_bRecycleBlocked = false;
    hex->m_bRepairBlocked = false;
  }
}

// Cells are added to whatever the array already holds. The pointers lead into the grid's own
// storage, so they last only until the grid is resized.
void zCVhShip::CollectFlaggedCells(zCTArray<zSVhShipGridCell*>& cells) {
  for (zUInt i = 0; i < m_oGrid.m_oGrid.m_aoCells.GetCount(); ++i) {
    zSVhShipGridCell& cell = m_oGrid.m_oGrid.m_aoCells[i];
    if (cell.m_pHex && cell.m_uBuildable) cells.Append(&cell);
  }
}

// Free cells count as others too, since their occupant is null. A null hex therefore selects
// exactly the occupied cells.
void zCVhShip::CollectOtherCells(const zCVhShipHex* pHex, zCTArray<zSVhShipGridCell*>& cells) {
  for (zUInt i = 0; i < m_oGrid.m_oGrid.m_aoCells.GetCount(); ++i) {
    zSVhShipGridCell& cell = m_oGrid.m_oGrid.m_aoCells[i];
    if (cell.m_pHex != pHex) cells.Append(&cell);
  }
}

// ---------------------------------------------------------------------------------------------------
// Run, states and frame.

void zCVhShip::LinkPositioningNode() {
  // Linking happens only without a parent and unlinking only with one, so the states and the boost
  // can call either in any order. A faction without a root leaves the ship unlinked.
  zIVhShipRun* run = GetShipRun();
  zCVhGlobalPositioningNode* root = run ? run->GetFactionRoot(m_iFaction) : nullptr;
  if (root && !m_oPositioningNode.m_pParent) zCVhGlobalPositioningNode::AddChild(root, &m_oPositioningNode);
}

void zCVhShip::UnlinkPositioningNode() {
  if (m_oPositioningNode.m_pParent) zCVhGlobalPositioningNode::Unlink(&m_oPositioningNode, m_oPositioningNode.m_pParent);
}

void zCVhShip::StartBoost(zFloat fDuration, zFloat fExtraThrust, zFloat fTimeFactor) {
  if (zIVhShipRun* run = GetShipRun()) {
    // The held flag is passed back as it was read, so a boost changes the time factor and not who
    // holds it. A second boost during the first restarts the timer with the new values.
    run->SetTimeFactor(fTimeFactor, run->IsTimeFactorHeld());
    run->SetBoosting(true);
  }
  m_fBoostThrust = fExtraThrust;
  m_bBoosting = true;
  m_fBoostTimer = fDuration;
  UnlinkPositioningNode();
  Broadcast(zCVhShipHex::kBoostCall, static_cast<void*>(nullptr));
}

void zCVhShip::StopBoost() {
  // Leaving the flying state calls this whether or not a boost runs. Without the test it would set
  // the run's time factor back to 1 when this ship had not changed it.
  if (m_bBoosting) {
    LinkPositioningNode();
    Broadcast(zCVhShipHex::kBoostEndCall, static_cast<void*>(nullptr));
    if (zIVhShipRun* run = GetShipRun()) {
      run->SetTimeFactor(1.0f, run->IsTimeFactorHeld());
      run->SetBoosting(false);
    }
  }
  m_bBoosting = false;
}

// The old handler gets its leave while it is still the current state, and the new one is stored
// before its enter, so IsInState answers rightly inside both. The handlers are virtual, so a
// derived ship's override runs even though the pointer names this class. Null leaves the state and
// enters none.
void zCVhShip::SwitchState(zFnState state) {
  if (m_oState == state) return;
  const zSTimePair* time = GetSceneTime();
  if (m_oState) (this->*m_oState)(kLeave, time);
  m_oState = state;
  if (m_oState) (this->*m_oState)(kEnter, time);
}

void zCVhShip::PowerHexes() {
  for (zCVhShipHex* hex = m_oHexes.Begin(); !zCHexList::AtEnd(hex); zCHexList::NextOf(hex)) {
    // The placed flag is still set while the power is refreshed and drops only afterwards.
    hex->RefreshPower();
    hex->m_bPlaced = false;
  }
}

void zCVhShip::EnterRun() {
  if (m_pNode) m_pNode->SetPosition(m_v3Position);
  m_v2MaskOrigin = zCVec2(m_v3Position.m_fX, m_v3Position.m_fZ);
  m_fThrustAccum = m_fLastThrust = m_fThrustFactor = m_fSpeedRatio = 0.0f;
  m_v3NavInput = zCVec3();
  m_fStrafe = m_fStrafeRate = 0.0f;
  m_uInfusedPower = 0;
  m_oPositioningNode.m_pOwner = this;
  m_oPositioningNode.m_pOwnerMetaClass = GetMetaClass();
  m_oPositioningNode.m_iKind = 0;
  m_oPositioningNode.m_bHasDirection = m_oPositioningNode.m_bHasPosition = m_oPositioningNode.m_bHasVelocity = true;
  m_oPositioningNode.m_v3Position = m_v3Position;
  m_oPositioningNode.m_v3Velocity = *GetVelocity();
  // The loop relies on the receivers from alert to network standing next to each other in the
  // enum. They are armed before the icon is made, because it takes pointers to two of them.
  for (zUInt r = kAlertCall; r <= kNetworkCall; ++r) ArmReceiver(r);
  // The icon comes before the card, which becomes its tooltip, and both come before the first
  // state, whose enter sets them up.
  CreateIndicator();
  CreateShipPicto();
  const zIVhShipRun* run = GetShipRun();
  const bool hasTrack = run && run->HasTrack();
  zFnState first = &zCVhShip::StateFlying;
  // Standby wins over all else. Otherwise only a ship that is not the player's waits, and only
  // when the run has a track. Standby counts as active as well, so its hexes start active and are
  // powered here; those of a waiting ship are powered by Arrive.
  if (m_bStartInStandby) first = &zCVhShip::StateStandby;
  else if (!m_bPlayerShip && hasTrack) first = &zCVhShip::StateWaiting;
  const bool active = first != &zCVhShip::StateWaiting;
  SwitchState(first);
  for (zCVhShipHex* hex = m_oHexes.Begin(); !zCHexList::AtEnd(hex); zCHexList::NextOf(hex)) {
    hex->m_bStartActive = active;
    hex->StartInRun();
  }
  if (active) PowerHexes();
}

void zCVhShip::LeaveRun() {
  for (zCVhShipHex* hex = m_oHexes.Begin(); !zCHexList::AtEnd(hex); zCHexList::NextOf(hex)) hex->StopInRun();
  // Leaving the state clears its own receivers and ends a boost. With no state left, a later
  // EnterRun enters its first state anew instead of finding it already current.
  SwitchState(nullptr);
  DestroyIndicator();
  DestroyShipPicto();
  for (zUInt r = kHexLostCall; r <= kNetworkCall; ++r) DisarmReceiver(r);
  UnlinkPositioningNode();
  if (m_pNode) m_pNode->SetVisible(false);
}

void zCVhShip::Arrive() {
  // The switch is posted because the waiting handler is still running when it calls this. It needs
  // the fly receiver, which waiting arms on enter. The hexes turn active at once, ahead of the
  // ship's own change of state.
  PostCall(kFlyCall);
  for (zCVhShipHex* hex = m_oHexes.Begin(); !zCHexList::AtEnd(hex); zCHexList::NextOf(hex)) hex->SwitchMain(&zCVhShipHex::StateActive);
  PowerHexes();
}

void zCVhShip::ResetThrust() { m_fThrustAccum = m_fLastThrust = m_fSpeedRatio = 0.0f; }

// Jumps straight to the ratio of the last frame's thrust, where IntegrateThrust moves towards it
// over time.
void zCVhShip::UpdateSpeedRatio() {
  if (!m_pLibrary) return;
  m_fSpeedRatio = zVhSpeedRatioOfThrust(m_fLastThrust, m_pLibrary->m_fZeroThrustSpeed, m_pLibrary->m_fTwiceSpeedThrust);
}

void zCVhShip::IntegrateThrust(const zSTimePair& time) {
  if (!m_pLibrary) return;
  const zFloat thrust = zVhThrustOfSpeedRatio(m_fSpeedRatio, m_pLibrary->m_fZeroThrustSpeed, m_pLibrary->m_fTwiceSpeedThrust);
  // The ratio moves by a tenth of the thrust difference per second and rests when its own thrust
  // equals the gathered one. With z = 0.5, ratio 0.75 stands for thrust 0.5, so a gathered thrust
  // of 1 raises it by 0.05 per second.
  m_fSpeedRatio += (m_fThrustAccum - thrust) / 10.0f * time.m_fDt;
}

void zCVhShip::Navigate(const zSTimePair& time) {
  if (!m_pSettings) return;
  const zCVhShipSettings& m = *m_pSettings;
  zVhApproachAngle(m_fStrafeRate, m_fStrafe, m_v3NavInput.m_fX, 0.0f, m.m_fStrafeRatioBrakingDist, m.m_fStrafeRatioMaxSpeed,
                   m.m_fStrafeRatioMaxAcc, m.m_fStrafeRatioSteeringRatio, time.m_fDt);
  // The approach may overshoot; the clamp keeps the yaw within the design's largest turning angle
  // to either side.
  m_fStrafe = std::clamp(m_fStrafe, -1.0f, 1.0f);
  if (m_pNode) {
    m_pNode->m_qRotation.SetFromEuler(zCVec3(0.0f, m.m_fMaxStrafeTurningAngle * m_fStrafe, 0.0f));
    // The rotation is written directly into the node, so the node must be told that it changed.
    m_pNode->SetDirty();
  }
  zVhNavigateVelocity(m_v3Velocity, m_v3NavInput, m.m_fShipNavForce, m.m_fShipNavFriction, m.m_fShipMass, time.m_fDt);
  // The position uses the velocity just updated, read through the virtual getter so that a derived
  // ship can supply another.
  m_v3Position += *GetVelocity() * time.m_fDt;
}

void zCVhShip::QueueForDestruction() {
  zIVhShipRun* run = GetShipRun();
  if (m_pSpawn && run) run->QueueShipToDestroy(m_pSpawn, this);
}

void zCVhShip::CountDownToRemoval(const zSTimePair* time) {
  // The timer goes on falling below 0, so a ship still alive in the next frame is queued again.
  // Nothing is deleted here.
  m_fStateTimer -= time->m_fDt;
  if (m_fStateTimer <= 0.0f) QueueForDestruction();
}

void zCVhShip::StateWaiting(zInt32 event, const zSTimePair*) {
  if (event == kEnter) {
    ArmReceiver(kFlyCall);
    if (m_pIndicator) m_pIndicator->m_bEnabled = false;
    // Not in the run yet: the card shows what the ship is made of, not how it fares.
    if (m_pGridPicto) m_pGridPicto->SetHealthView(false);
  } else if (event == kUpdate) {
    const zIVhShipRun* run = GetShipRun();
    const zFloat progress = run ? run->GetTrackPos() : 0.0f;
    // A ship at track distance 500 arrives once the run's position reaches 500; at 480 its icon
    // holds 20. Without a run the progress is 0, so only a distance of 0 or less arrives.
    if (m_fTrackDistance <= progress) Arrive();
    // The waiting ship's icon counts down the track left before it arrives.
    if (m_pIndicator) {
      m_pIndicator->m_fValue = m_fTrackDistance - progress;
      m_pIndicator->m_fValueScale = run ? run->GetTrackLength() : 0.0f;
      m_pIndicator->m_bEnabled = false;
    }
  } else {
    DisarmReceiver(kFlyCall);
  }
}

void zCVhShip::StateFlying(zInt32 event, const zSTimePair* time) {
  if (event == kEnter) {
    if (m_pNode) {
      m_pNode->SetPosition(m_v3Position);
      m_pNode->SetVisible(true);
    }
    LinkPositioningNode();
    ArmReceiver(kDestroyedCall);
    ArmReceiver(kStandbyCall);
    if (m_pIndicator) m_pIndicator->m_bEnabled = true;
    m_fThrustFactor = 1.0f;
    return;
  }
  if (event == kLeave) {
    DisarmReceiver(kDestroyedCall);
    DisarmReceiver(kStandbyCall);
    // Ending a boost links the node to its faction again, so the unlinking has to follow it or the
    // ship would stay in the tree after it stops flying.
    StopBoost();
    UnlinkPositioningNode();
    return;
  }
  PreMove(*time);
  // The thrust gathers before it is used: whatever PreMove added, then the engine, then the boost.
  // IntegrateThrust reads the sum, and only then is it kept as the last thrust and cleared for the
  // next frame.
  if (m_pSettings) m_fThrustAccum += m_pSettings->m_fShipThrustForce * m_fThrustFactor;
  if (m_bBoosting) m_fThrustAccum += m_fBoostThrust;
  Navigate(*time);
  IntegrateThrust(*time);
  m_fLastThrust = m_fThrustAccum;
  m_fThrustAccum = 0.0f;
  if (m_pNode) m_pNode->SetPosition(m_v3Position);
  const zSVhShipGridCell* root = m_oGrid.m_oGrid.FindCell(m_v2RootCell.m_iX, m_v2RootCell.m_iY);
  // An empty root cell means the ship is lost. The change to dying is posted, so the rest of this
  // update still runs in the flying state.
  if (!root || !root->m_pHex) PostCall(kDestroyedCall);
  UpdateGridPicto();
  const zIVhShipRun* run = GetShipRun();
  // The distance is measured on the ground plane from the world's origin, not along the track.
  if (run && run->HasTrack() &&
      std::sqrt(m_v3Position.m_fX * m_v3Position.m_fX + m_v3Position.m_fZ * m_v3Position.m_fZ) > run->GetTrackUnspawnDist())
    QueueForDestruction();
  if (m_bBoosting) {
    // The boost lasts its time in the player's seconds, not in the stretched run's.
    const zFloat factor = run && run->GetTimeFactor() > 0.0f ? run->GetTimeFactor() : 1.0f;
    // At a time factor of 0.25, a step of 0.005 takes 0.02 off the timer.
    m_fBoostTimer -= time->m_fDt / factor;
    if (m_fBoostTimer <= 0.0f) StopBoost();
  }
}

// There is no update step, so the ship does not move, though Update still runs its hexes. The two
// receivers armed here lead out: resume to flying and rewind to waiting.
void zCVhShip::StateStandby(zInt32 event, const zSTimePair*) {
  if (event == kEnter) {
    m_fThrustFactor = 1.0f;
    if (m_pNode) {
      m_pNode->SetPosition(m_v3Position);
      m_pNode->SetVisible(true);
    }
    ArmReceiver(kResumeCall);
    ArmReceiver(kRewindCall);
    m_bShowHexGauges = false;
    m_bShowIndicator = false;
  } else if (event == kLeave) {
    m_bShowIndicator = true;
    m_bShowHexGauges = true;
    DisarmReceiver(kResumeCall);
    DisarmReceiver(kRewindCall);
  }
}

void zCVhShip::StateDying(zInt32 event, const zSTimePair* time) {
  if (event == kEnter) {
    m_bShowIndicator = false;
    m_fStateTimer = kDyingTime;
    m_bDying = true;
  } else if (event == kUpdate) {
    CountDownToRemoval(time);
  } else {
    m_bDying = false;
    m_bShowIndicator = true;
  }
}

void zCVhShip::StateRemoval(zInt32 event, const zSTimePair* time) {
  if (event == kEnter) m_fStateTimer = kRemovalTime;
  else if (event == kUpdate) CountDownToRemoval(time);
}

void zCVhShip::Update(const zSTimePair& time) {
  if (m_oState) (this->*m_oState)(kUpdate, &time);
  for (zCVhShipHex* hex = m_oHexes.Begin(); !zCHexList::AtEnd(hex); zCHexList::NextOf(hex)) hex->Update(time);
  // The clock makes half a turn per second. The twelfth power keeps the pulse positive and narrow,
  // peaking once a second, where the glow reaches 1.2; the blink peaks twice a second at 2. One
  // subtraction is enough to wrap the clock as long as a step stays under two seconds.
  m_fClock += time.m_fDt * kTwoPi * 0.5f;
  if (m_fClock > kTwoPi) m_fClock -= kTwoPi;
  m_fPulse = std::pow(std::sin(m_fClock), 12.0f);
  m_fGlowFactor = 1.0f + 0.2f * m_fPulse;
  const zFloat blink = std::sin(2.0f * m_fClock);
  m_fBlinkGlowFactor = 1.0f + blink * blink;
  if (m_pNode) {
    const zCQuaternion& q = m_pNode->m_qRotation;
    // This is the node's own Z axis turned by its rotation: a yaw of t gives (sin t, 0, cos t).
    m_oPositioningNode.m_v3Direction = zCVec3(2.0f * (q.m_fX * q.m_fZ + q.m_fY * q.m_fW), 2.0f * (q.m_fY * q.m_fZ - q.m_fX * q.m_fW),
                                            1.0f - 2.0f * (q.m_fX * q.m_fX + q.m_fY * q.m_fY));
  }
  m_oPositioningNode.m_v3Position = m_v3Position;
  m_oPositioningNode.m_v3Velocity = *GetVelocity();
  UpdateMask();
  UpdateIndicator(time);
  FlushRemovedHexes();
}

void zCVhShip::UpdateMask() {
  if (!m_pNode || !m_pSettings) return;
  // The node's X and Z axes in the ground plane, scaled: the hull mask's frame.
  zCVec3 x, z;
  zCQuaternion::Rotate(x, zCVec3(1.0f, 0.0f, 0.0f), m_pNode->m_qRotation);
  zCQuaternion::Rotate(z, zCVec3(0.0f, 0.0f, 1.0f), m_pNode->m_qRotation);
  const zFloat scale = m_pSettings->m_fMaskScale;
  const zCVec2 a(x.m_fX * scale, x.m_fZ * scale);
  const zCVec2 b(z.m_fX * scale, z.m_fZ * scale);
  const zCVec3& p = m_pNode->GetPosition();
  const zCVec2& offset = m_pSettings->m_v2MaskOffset;
  // The offset counts in mask units along the scaled axes. Unrotated at (10, 5) with scale 2 and
  // offset (1, 0), the origin is (12, 5) and the inverse halves both axes, so the world point (14,
  // 5) falls on (1, 0) in the mask.
  m_v2MaskOrigin = zCVec2(p.m_fX + offset.m_fX * a.m_fX + offset.m_fY * b.m_fX, p.m_fZ + offset.m_fX * a.m_fY + offset.m_fY * b.m_fY);
  // A mask scale of 0 leaves no frame to invert: the inverse is then zero.
  const zFloat det = a.m_fX * b.m_fY - b.m_fX * a.m_fY;
  const zFloat inv = det != 0.0f ? 1.0f / det : 0.0f;
  m_afMaskInverse[0] = b.m_fY * inv;
  m_afMaskInverse[1] = -a.m_fY * inv;
  m_afMaskInverse[2] = -b.m_fX * inv;
  m_afMaskInverse[3] = a.m_fX * inv;
}

void zCVhShip::DrawDebug(zIDebugDrawer& drawer, const zCVhDebugDrawSettings& settings) {
  static const zCColor kWhite(1.0f, 1.0f, 1.0f, 1.0f);
  if (settings.m_bAttackData && m_pNode) {
    const zCVec3& origin = m_pNode->GetPosition();
    for (zUInt i = 0; i < 6; ++i) {
      zCQuaternion turn;
      // Record i belongs to the direction i times 60 degrees from the ship's heading, turned about
      // the vertical.
      turn.SetFromEuler(zCVec3(0.0f, zFloat(i) * kTwoPi / 6.0f, 0.0f));
      zCVec3 ahead, direction;
      zCQuaternion::Rotate(ahead, zCVec3(0.0f, 0.0f, 1.0f), m_pNode->m_qRotation);
      zCQuaternion::Rotate(direction, ahead, turn);
      const zSDirectionRecord& record = m_aoDirections[i];
      for (zFloat distance : record.m_afDistance)
        drawer.DrawLineColoured(origin, origin + direction * distance, 0.1f, kWhite, zSDrawParams::zSDrawParamsDefault);
      // The count as a stack of small spheres at the first distance.
      const zCVec3 tip = origin + direction * record.m_afDistance[0];
      for (zUInt k = 0; k < record.m_uCount; ++k)
        drawer.DrawSphereAt(tip + zCVec3(0.0f, 0.4f * zFloat(k), 0.0f), 0.2f, zSDrawParams(kWhite));
    }
  }
  if (settings.m_bGpn) zCVhGlobalPositioningNode::DebugDraw(&m_oPositioningNode, drawer, kWhite);
  for (zCVhShipHex* hex = m_oHexes.Begin(); !zCHexList::AtEnd(hex); zCHexList::NextOf(hex)) hex->DrawDebug(drawer, settings);
}

void zCVhShip::CreateIndicator() {
  zIVhShipRun* run = GetShipRun();
  if (m_pIndicator || !run) return;
  zCVhGameUiManager& hud = run->GetHudManager();
  auto* icon = zCVhOffscreenIcon::New();
  if (zCUIWindow* layer = hud.GetLayer("BackLayer"_zl)) icon->SetParent(layer);
  icon->m_pHudManager = &hud;
  // A company's design decides the pictures first; faction 1 counts as the player only when the
  // design has no company.
  const bool company = m_pSettings && m_pSettings->GetCompanyIndex() >= 0;
  const bool player = !company && m_iFaction == 1;
  icon->SetPictures(company ? zVhOffscreenHexCargoPictures : player ? zVhOffscreenHexPlayerPictures : zVhOffscreenHexPictures);
  // The emblems: the player's grade, else the design's two pictures.
  for (zUInt32 i : {zCVhOffscreenIcon::EnabledEmblem, zCVhOffscreenIcon::DisabledEmblem}) {
    zCTResourceRef<zCTexture>& emblem = icon->m_arPictures[i];
    if (player) {
      static_cast<zCResourceRef&>(emblem) = zVhPlayerGradePicture.m_oRef;
      emblem.GetHandle() = zVhPlayerGradePicture.m_hResource;
      // The handle was copied from the shared picture, so its owner must be set to this emblem's
      // own reference.
      emblem.GetHandle().m_pOwner = &emblem;
    } else if (m_pSettings) {
      emblem = i == zCVhOffscreenIcon::EnabledEmblem ? m_pSettings->m_rEnableTex : m_pSettings->m_rDisableTex;
      if (!emblem.IsNull()) emblem.Bind();
    }
  }
  // The icon keeps pointers into the ship's receiver array, so it must be destroyed before the
  // ship is.
  icon->m_pOnHover = &m_aoReceivers[kAlertCall];
  icon->m_pOnClick = &m_aoReceivers[kRadarCall];
  icon->SetVisibleNow(false);
  m_pIndicator = icon;
}

void zCVhShip::DestroyIndicator() {
  delete m_pIndicator;
  m_pIndicator = nullptr;
}

void zCVhShip::CreateShipPicto() {
  zIVhShipRun* run = GetShipRun();
  if (m_pShipPicto || !run || !m_pSettings) return;
  m_pShipPicto = m_pSettings->BuildShipPicto(*run, m_pGridPicto);
  if (m_pIndicator) m_pIndicator->m_pToolTip = m_pShipPicto;
}

void zCVhShip::DestroyShipPicto() {
  // The icon must forget the card before it is deleted, or its tooltip would dangle; when the icon
  // went first there is nothing to clear.
  if (m_pIndicator) m_pIndicator->m_pToolTip = nullptr;
  // The layout is the card's child and goes with it.
  delete m_pShipPicto;
  m_pShipPicto = nullptr;
  m_pGridPicto = nullptr;
}

void zCVhShip::UpdateGridPicto() {
  if (!m_pGridPicto) return;
  zCTArray<zSVhShipGridCellState>& states = m_pGridPicto->m_aoCellStates;
  const zCTArray<zSVhShipGridCell>& cells = m_oGrid.m_oGrid.m_aoCells;
  // The ship's grid and the layout both take the design's size; a design edited since the ship
  // was built may differ, and only the cells both have are written.
  const zUInt count = std::min(states.GetCount(), cells.GetCount());
  for (zUInt i = 0; i < count; ++i) {
    const zCVhShipHex* hex = cells[i].m_pHex;
    if (!hex) {
      states[i] = zSVhShipGridCellState{false, -1.0f};
      continue;
    }
    const zFloat structure = hex->m_pSettings ? hex->m_pSettings->m_fStructurePoint : 0.0f;
    // A kind without structure points counts as whole, as its low-life effects do.
    states[i] = zSVhShipGridCellState{hex->m_bAltCollisionLayer, structure > 0.0f ? hex->m_fLife / structure : 1.0f};
  }
  m_pGridPicto->SetHealthView(true);
}

void zCVhShip::ShowIndicator(bool bShow) {
  if (m_pIndicator) m_pIndicator->SetVisibleNow(bShow);
}

void zCVhShip::UpdateIndicator(const zSTimePair& time) {
  if (!m_pIndicator) return;
  const zIVhShipRun* run = GetShipRun();
  if (!m_bShowIndicator || m_iPathState == 2 || !run || !run->ShowsIndicators()) {
    m_pIndicator->SetVisibleNow(false);
    return;
  }
  const zFloat range = run->HasTrack() ? run->GetTrackViewDist() : 100000.0f;
  zCVec3 point = m_v3Position;
  const zFloat length = point.GetNorm();
  // A ship at distance 500 with a view of 200 is scaled by 0.4, which keeps its direction from the
  // origin. The division cannot meet a zero length, since the length exceeds the range here.
  if (length > range) point *= range / length;
  // Within the view the ship is seen: its icon fades unless it stands at the screen's edge.
  m_pIndicator->m_bFadeOut = length < range;
  if (const zCCamera* camera = run->GetRunCamera3d()) m_pIndicator->PlaceAtWorldPoint(point, *camera);
  m_pIndicator->Update(time);
}

zCVhShipHex* zCVhShip::GetHexAtWorldPoint(const zCVec3& point) const {
  const zCInt2 cell = zVhShipCellAt(*this, point);
  const zSVhShipGridCell* at = m_oGrid.m_oGrid.FindCell(cell.m_iX, cell.m_iY);
  return at ? at->m_pHex : nullptr;
}
