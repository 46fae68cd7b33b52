/*
 * Runs one hex of a ship through nested state machines: the main one goes from pending or
 * placement through building to active and dead, the active state updates the work machine, and
 * the powered work state updates the ability machine. CreateVisual makes the extensions, collision
 * bodies and root node that AttachToShip then ties to the ship's grid and scene node, and CreateFx
 * starts the first main state. States arm call receivers on entry and disarm them on leaving, so a
 * posted call acts while the state that listens for it lasts. Shared facts live in the ship's grid
 * cells: which hex stands there, whether the cell can be built on, and which sources power it.
 */
#include "game/ship/zVhShipHex.h"

#include "common/math/zQuaternion.h"
#include "common/reflection/zMetaClass.h"
#include "engine/components/zFxGo.h"
#include "engine/game/zGameScene.h"
#include "engine/particles/zParticlesEmitter3dObject.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "game/records/zVhPlayer.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhHexMenu.h"
#include "game/hud/zVhMessageBoxManager.h"
#include "game/run/zVhParticleGo.h"
#include "game/run/zVhRunCollision.h"
#include "game/run/zVhRunData.h"
#include "game/ship/zHexGeometry.h"
#include "game/ship/zVhAbility.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhShip.h"
#include "game/ship/zVhShipHexExt.h"
#include "game/ship/zVhShipHexSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The offsets of the six extension angles, in the even-column form the hex node turns.
const zSHexCellPos kExtOffsets[6] = {{0, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}};
const zCColor kRed(1.0f, 0.0f, 0.0f, 1.0f);
const zCColor kGreen(0.0f, 1.0f, 0.0f, 1.0f);
const zCColor kIntangibleColour(0.0f, 1.0f, 0.9294f, 1.0f);
constexpr zFloat kPositioningRadius = 1.2f;
// Achievements the hex completes.
constexpr zUInt32 kRecyclerAchievement = 12;
constexpr zUInt32 kRecyclingsForAchievement = 5;
constexpr zUInt32 kArsenalAchievement = 16;
constexpr zUInt32 kArsenalHexes = 9;
// Slots of the library's particles and effects the base plays.
constexpr zInt32 kRepairParticle = 1;
constexpr zInt32 kLowLifeParticles[2] = {7, 8};
constexpr zInt32 kBuildStartFx = 2;
constexpr zInt32 kBuildEndFx = 3;
// "Play_NewCargo" of the menu texts.
constexpr zUInt32 kUnlockMenuText = 190;

// The collision queries' answers for a hex: what it deals on contact and its ship's side.
zFloat HexCollisionDamage(void* owner) {
  const auto* hex = static_cast<const zCVhShipHex*>(owner);
  // An invulnerable hex deals a fixed amount. Other hexes deal the full structure points of their
  // settings, whatever life they have left, so a nearly destroyed hex hits as hard as a new one.
  if (hex->m_bInvulnerable) return zCVhShipHex::kInvulnerableDamage;
  return hex->m_pSettings ? hex->m_pSettings->m_fStructurePoint : 0.0f;
}
zInt32 HexCollisionFaction(void* owner) {
  const auto* hex = static_cast<const zCVhShipHex*>(owner);
  // A hex without a ship answers 1, the same faction that IsOnPlayerShip tests for.
  return hex->m_pShip ? hex->m_pShip->m_iFaction : 1;
}
// Registered while any hex lives, so that no test or run leaves the entry to the next.
zUInt32 s_uLiveHexes = 0;

// Keeps a list free of duplicates. The cell walks below rely on it: a hex or a power source met
// through several cells must count once.
template <class T>
void AppendOnce(zCTArray<T>& array, T value) {
  zUInt at;
  if (!array.Find(value, &at)) array.Append(value);
}

}  // namespace

void zCVhShipHex::StaticConstructor(zCMetaClass* meta) { meta->SetVersion(1, 0); }

zCVhShipHex::zCVhShipHex(const zCVhShipHexSettings* settings) : m_pSettings(settings) {
  // The first living hex registers the owner answers for the class and the last one to die removes
  // them, so the count must change in this constructor and in the destructor alone.
  if (s_uLiveHexes++ == 0) zVhRegisterCollisionOwner(GetStaticMetaClass(), &HexCollisionDamage, &HexCollisionFaction);
}

zCVhShipHex::~zCVhShipHex() {
  // The ship released the visual before freeing the hex; a hex freed otherwise lets go of it here.
  if (m_pCollisionEntry || m_pRootNode || !m_apExt.IsEmpty()) zCVhShipHex::ReleaseVisual();
  if (--s_uLiveHexes == 0) zVhUnregisterCollisionOwner(GetStaticMetaClass());
}

// ---------------------------------------------------------------------------------------------------
// Visual and life cycle.

void zCVhShipHex::CreateVisual() {
  // Without settings nothing is made, not even the root node, which is why the other methods test
  // the node and the body before using them.
  if (!m_pSettings) return;
  // Extensions come before the collision entries, because the loop further down gives a body to
  // those already in the list. With flags 0 and 3 set, for example, the hex gets the offsets (0,
  // 1) and (0, -1) and covers three cells.
  for (zUInt a = 0; a < 6; ++a) {
    if (!m_pSettings->m_abShipHexExt[a]) continue;
    auto* ext = new zCVhShipHexExt();
    ext->m_oNode.m_oCell = kExtOffsets[a];
    m_apExt.Append(ext);
  }
  // These extensions are inactive: they get no collision body and do not count as covered cells,
  // but they do take part in the placement test and in locking cells against building.
  const zCTArray<zCInt2>& free = m_pSettings->m_vi2ShipHexExtFreeSpace;
  for (zUInt i = 0; i < free.GetCount(); ++i) {
    auto* ext = new zCVhShipHexExt();
    ext->m_bActive = false;
    ext->m_oNode.m_oCell = zSHexCellPos{free[i].m_iX, free[i].m_iY};
    m_apExt.Append(ext);
  }
  // The bodies of the centre and of the active extensions share this owner and these callbacks, so
  // a hit on an extension counts as a hit on the whole hex.
  const auto makeEntry = [this] {
    zCVhCollisionBody* body = zVhNewCollisionEntry(this, GetStaticMetaClass(), &m_pSettings->m_oCollisionSettings);
    body->m_oHitCallback = zCVhCollisionHitCallback::Bind<&zCVhShipHex::OnProjectileHit>(this);
    body->m_oContactCallback = zCVhCollisionContactCallback::Bind<&zCVhShipHex::ApplyContactDamage>(this);
    return body;
  };
  m_pCollisionEntry = makeEntry();
  for (zCVhShipHexExt* ext : m_apExt) {
    if (ext->m_bActive) ext->m_pCollisionEntry = makeEntry();
  }
  m_pRootNode = zNewBasic3dGraphNode();
  CreateLooks();
}

void zCVhShipHex::ReleaseVisual() {
  ReleaseLooks();
  // Calls still waiting in the scene's list point at receivers inside this hex. They are dropped
  // first, since running one after the hex is freed would use dead memory.
  if (zCTNodeList<zCDeferredCall>* calls = GetCallList()) {
    for (zCMemberCallback& receiver : m_aoReceivers) zDropMemberCalls(*calls, receiver);
    zDropMemberCalls(*calls, m_oReorientRt.m_oUseCall);
  }
  // The HUD keeps the hovered and the selected hex by address.
  if (zIVhShipRun* run = GetShipRun()) {
    zCVhGameUiManager& hud = run->GetHudManager();
    // Both HUD calls call back into this hex (hover end, popup, deselection), so they must come
    // while its parts still exist.
    if (hud.GetHoveredHex() == this) hud.SetHoveredHex(nullptr);
    if (hud.GetSelectedHex() == this) hud.CloseHexMenu();
  }
  // The bodies have to leave their collision layer before they are deleted below, and the walk
  // needs the extensions, which are freed after it.
  RemoveCollision();
  // The particles hang under the root node: they go first.
  for (zCParticlesEmitter3dObject*& fx : m_apLowLifeFx) zVhDestroyParticleInstance(fx);
  zVhDestroyParticleInstance(m_pRepairFx);
  zVhDeleteCollisionEntry(m_pCollisionEntry);
  m_pCollisionEntry = nullptr;
  for (zCVhShipHexExt* ext : m_apExt) {
    zVhDeleteCollisionEntry(ext->m_pCollisionEntry);
    delete ext;
  }
  m_apExt.Free();
  if (m_pRootNode) {
    // The node is taken off its parent before deletion, so the ship's node keeps no pointer to it.
    if (m_pRootNode->GetParent()) m_pRootNode->Detach(m_pRootNode->GetParent());
    delete m_pRootNode;
    m_pRootNode = nullptr;
  }
}

void zCVhShipHex::AttachToShip() {
  m_oHexNode.LinkTo(m_pShip->m_oGridNode);
  for (zCVhShipHexExt* ext : m_apExt) ext->m_oNode.LinkTo(m_oHexNode);
  if (m_pRootNode && m_pShip->m_pNode && !m_pRootNode->GetParent()) m_pRootNode->AttachTo(m_pShip->m_pNode);
  // Setting the cell and angle to their present values looks idle, but it moves and turns the root
  // node to match them. The cell is unchanged, so SetCell posts no placement call.
  SetCell(GetCell());
  SetAngle(GetAngle());
  AttachMaskParams();
  // A design's hexes stand on their cells before the run, so that the ship's connection values
  // exist from its build on; a hex being placed takes its cell only when it becomes active.
  if (m_bPlaced) {
    // Just the centre cell is taken here, and just when it is empty. The cells under the
    // extensions follow when the active state calls OccupyCells.
    zSVhShipGridCell* cell = m_pShip->m_oGrid.m_oGrid.FindCell(GetCell().m_iX, GetCell().m_iY);
    if (cell && !cell->m_pHex) cell->m_pHex = this;
  }
  if (IsInRun()) CreateFx();
}

void zCVhShipHex::DetachFromShip() {
  // Effects stop first, because leaving the active state still needs the ship, the cells and the
  // links that are undone below.
  if (m_bFxStarted) ReleaseFx();
  if (m_pRootNode && m_pRootNode->GetParent()) m_pRootNode->Detach(m_pRootNode->GetParent());
  // The cell is cleared if it still names this hex; another hex that has taken it over stays. The
  // lookup needs the hex's own cell, so it is done before the grid node is unlinked.
  if (zSVhShipGridCell* cell = m_pShip->m_oGrid.m_oGrid.FindCell(GetCell().m_iX, GetCell().m_iY); cell && cell->m_pHex == this)
    cell->m_pHex = nullptr;
  if (m_oHexNode.m_pOwnerList) m_oHexNode.Unlink();
}

void zCVhShipHex::StartInRun() { CreateFx(); }

void zCVhShipHex::StopInRun() {
  // Set before ReleaseFx, so that the flag already holds while the state machines are being left.
  // CreateFx clears it again before the first state is entered.
  m_bNoDebris = true;
  ReleaseFx();
}

void zCVhShipHex::CreateFx() {
  // A hex added while its ship is in a run starts at once; the run's start must not start it twice.
  if (m_bFxStarted) return;
  m_fRecycleDuration = 2.0f;
  m_bFxStarted = true;
  // Three quarters of the price is the recycling value at full life. A hex that costs 40 nuts is
  // worth 30, and StateRecycling scales that by the life left.
  m_fRecycleValue = m_pSettings ? m_pSettings->m_fHexNutCost * 0.75f : 0.0f;
  if (m_pSettings) {
    // The turn goes first, ahead of what the kind bound, so that it is always timed and shown.
    BindSpecialAbility(m_pSettings->m_oReorientAbilitySettings, m_oReorientRt, true);
    for (zUInt i = 0; i < 3; ++i) BindSpecialAbility(m_pSettings->m_aoBuildAbilitySettings[i], m_aoAbilityRt[i]);
    BindSpecialAbility(m_pSettings->m_oReinforcedAbilitySettings, m_oReinforcedRt);
  }
  CreateIndicators();
  m_bNoDebris = false;
  // Entering the first state comes last: a hex that starts active may reach the powered state and
  // its abilities within this call, so the abilities and indicators must be in place by then.
  SwitchMain(FirstMainState());
}

void zCVhShipHex::ReleaseFx() {
  UnbindSpecialAbility(m_oReorientRt);
  for (zCVhShipHexSpecialAbilityRt& rt : m_aoAbilityRt) UnbindSpecialAbility(rt);
  UnbindSpecialAbility(m_oReinforcedRt);
  // The kind's entries leave with it: a stopped hex runs no ability.
  m_apAbilityRt.Clear();
  // Leaving the main machine from the active state also leaves the work machine, and through it
  // the ability machine. The second call below then finds nothing to do.
  LeaveMachine(m_oStateMain);
  // A hex stopped before it became active may hold the work machine the run's start switched.
  LeaveMachine(m_oStateWork);
  ReleaseIndicators();
  m_bFxStarted = false;
}

zCVhShipHex::zFnState zCVhShipHex::FirstMainState() const {
  // A hex of the ship's design starts active or waits for the activation call. One that was not
  // placed beforehand starts as a ghost looking for a cell.
  if (m_bPlaced) return m_bStartActive ? &zCVhShipHex::StateActive : &zCVhShipHex::StatePending;
  return &zCVhShipHex::StatePlacement;
}

void zCVhShipHex::Update(const zSTimePair& time) {
  // Both are per-frame records, so they are reset before the state machine runs and can add new
  // damage to them.
  m_fLifeAtFrameStart = m_fLife;
  m_aHitSources.Clear();
  if (m_oStateMain) (this->*m_oStateMain)(kUpdate, &time);
  UpdateAlim(time);
  UpdateImpactGlow(time);
  UpdateGhost();
  StepBody(time);
  const zCVec3 velocity = m_pShip ? *m_pShip->GetVelocity() : zCVec3();
  // World positions are worked out afresh from the grid cell and the ship's present place and
  // turn, so no error builds up over the frames. This comes after the state machine, so a cell or
  // angle changed there already counts in the same frame.
  const auto place = [&](zCVhCollisionBody* body, zCVhGlobalPositioningNode& node, const zCInt2& cell) {
    const zCVec3 at = CellToWorld(cell);
    if (body) zVhCollisionBodyMoveTo(*body, at);
    node.m_v3Position = at;
    node.m_v3Velocity = velocity;
  };
  place(m_pCollisionEntry, m_oPositioningNode, GetCell());
  for (zCVhShipHexExt* ext : m_apExt) {
    if (ext->m_bActive) place(ext->m_pCollisionEntry, ext->m_oPositioningNode, GetExtCell(*ext));
  }
  UpdateActionIndicator(time);
  UpdatePowerIndicator();
}

// ---------------------------------------------------------------------------------------------------
// Grid, placement and power.

void zCVhShipHex::SetCell(const zCInt2& cell) {
  const zCInt2 old = GetCell();
  m_oHexNode.m_oCell = zSHexCellPos{cell.m_iX, cell.m_iY};
  if (m_pRootNode) {
    m_pRootNode->SetPosition(zHexCellCentre(cell.m_iX, cell.m_iY));
    m_pRootNode->SetDirty();
  }
  // Posts on a real change, and once the effects run. This lets AttachToShip reapply the cell, and
  // loading set it, without a call.
  if (m_bFxStarted && (old.m_iX != cell.m_iX || old.m_iY != cell.m_iY)) Post(kPlacementChangedCall);
}

void zCVhShipHex::SetAngle(zUInt angle) {
  const zUInt old = GetAngle();
  // A file may hold any angle; the grid knows six.
  m_oHexNode.m_uAngle = angle % 6;
  if (m_pRootNode) {
    m_pRootNode->m_qRotation = zHexAngleRotation(GetAngle());
    m_pRootNode->SetDirty();
  }
  if (m_bFxStarted && old != GetAngle()) Post(kPlacementChangedCall);
}

zCInt2 zCVhShipHex::GetExtCell(const zCVhShipHexExt& ext) const {
  // The extension's node holds its offset for angle 0; the real cell comes from turning that
  // offset about the hex's own cell. Callers must therefore ask again after a change of cell or
  // angle.
  const zSHexCellPos at = zHexRotateCellAbout(m_oHexNode.m_oCell, ext.m_oNode.m_oCell, GetAngle());
  return zCInt2(at.m_iCol, at.m_iRow);
}

// A hex is built over hexes that already stand on the ship. The centre and each active extension
// need a cell that holds a hex and is either buildable or held by this hex itself; an empty cell
// fails the test.
bool zCVhShipHex::IsPlacementValid() {
  if (!m_pShip) return false;
  zCTHexGrid<zSVhShipGridCell>& grid = m_pShip->m_oGrid.m_oGrid;
  // With this setting, at least one buildable covered cell must also have the builder's hex as a
  // neighbour. If no builder is set, the search finds nothing and the placement fails.
  const bool aroundBuilder = m_pSettings && m_pSettings->m_bBuildAroundBuilder;
  bool nearBuilder = false;
  const auto searchBuilder = [&](const zCInt2& at) {
    for (zUInt d = 0; d < 6 && aroundBuilder; ++d) {
      const zSVhShipGridCell* next = m_pShip->m_oGrid.GetNeighbour(at.m_iX, at.m_iY, d);
      if (next && m_pBuilder && next->m_pHex == m_pBuilder) nearBuilder = true;
    }
  };
  const zCInt2 own = GetCell();
  const zSVhShipGridCell* cell = grid.FindCell(own.m_iX, own.m_iY);
  if (!cell) return false;
  bool valid = false;
  if (cell->m_pHex) {
    if (cell->m_uBuildable) {
      valid = true;
      searchBuilder(own);
    }
    if (cell->m_pHex == this) valid = true;
  }
  // The two kinds of extension ask for opposite things. An active one fails off the grid or on an
  // empty cell; an inactive one fails on an occupied or locked cell, and off the grid it has
  // nothing to object to.
  for (const zCVhShipHexExt* ext : m_apExt) {
    const zCInt2 at = GetExtCell(*ext);
    const zSVhShipGridCell* c = grid.FindCell(at.m_iX, at.m_iY);
    if (!ext->m_bActive) {
      // A disabled extension has no body but still needs a free build spot under it.
      if (c && (!c->m_uBuildable || c->m_pHex)) valid = false;
      continue;
    }
    if (!c || !c->m_pHex) {
      valid = false;
    } else if (c->m_uBuildable) {
      searchBuilder(at);
    } else if (c->m_pHex != this) {
      valid = false;
    }
  }
  if (aroundBuilder && !nearBuilder) return false;
  return valid;
}

void zCVhShipHex::AutoOrient(bool bTry) {
  m_bPlacementValid = IsPlacementValid();
  // A placement that is valid already keeps its angle, and so does a kind that does not ask for
  // turning.
  if (!bTry || !m_pSettings || !m_pSettings->m_bNeedAnglePositioning || m_bPlacementValid) return;
  const zUInt current = GetAngle();
  // Larger than any shortest turn on six angles, which is 3 at most, so the first valid angle is
  // sure to be taken.
  zInt best = 6;
  zUInt bestAngle = current;
  for (zUInt a = 0; a < 6; ++a) {
    // The test reads the hex's present angle, so each candidate is really set. While the effects
    // run, every trial that changes the angle posts a placement call as well.
    SetAngle(a);
    if (!IsPlacementValid()) continue;
    const zInt d = std::abs(zHexShortestTurn(current, a));
    // The smallest turn wins, and on a tie the lower angle, since the comparison is strict. From
    // angle 0, with 1 and 5 both valid, both are one step away and 1 is kept.
    if (d < best) {
      best = d;
      bestAngle = a;
      m_bPlacementValid = true;
    }
  }
  // Puts the winner in place, or the starting angle when none of the six fitted; m_bPlacementValid
  // is then still false.
  SetAngle(bestAngle);
}

void zCVhShipHex::ComputePower() {
  if (!m_pShip) return;
  zCTArray<zSVhShipGridCell*> cells;
  // A source may reach several cells of one hex. Gathering the sources without duplicates makes a
  // source of 3 that feeds two covered cells add 3 and not 6.
  CollectCells(cells, true);
  zCTArray<zCVhShipHex*> sources;
  for (zSVhShipGridCell* cell : cells) {
    for (zCVhShipHex* source : cell->m_apPowerSources) AppendOnce(sources, source);
  }
  zInt64 sum = 0;
  for (const zCVhShipHex* source : sources) sum += source->GetPowerOutput();
  // The ship's terms are read as signed: a ship may owe power.
  sum += static_cast<zInt32>(m_pShip->m_uShipPower);
  sum += static_cast<zInt32>(m_pShip->m_uInfusedPower);
  // The sum is kept in 64 bits so that neither the signed terms nor many sources can wrap it, then
  // cut to the unsigned range. Sources giving 5 with a ship power stored as 0xFFFFFFFE (-2) and
  // nothing infused make 3; a negative sum makes 0.
  m_uPowerReceived = sum > 0 ? static_cast<zUInt>(std::min<zInt64>(sum, 0xFFFFFFFF)) : 0u;
}

// A kind that needs 0 power counts as powered with nothing received. A hex without settings does
// not count as powered at all.
bool zCVhShipHex::IsPowered() const { return m_pSettings && m_uPowerReceived >= m_pSettings->m_uPowerNeeded; }

bool zCVhShipHex::RunsOnPower() const {
  // A ship-wide power cut overrides enough power, except for hexes marked to keep theirs.
  return IsPowered() && (!m_pShip || !m_pShip->m_bPowerCut || m_bKeepsPowerInCut);
}

void zCVhShipHex::RefreshPower() {
  ComputePower();
  // Switches whatever the work state is, so it also ends a repair or a recycling. OnPowerChanged
  // is the gentler way, as it leaves those running.
  SwitchWork(RunsOnPower() ? &zCVhShipHex::StatePowered : &zCVhShipHex::StateUnpowered);
}

zCVec3 zCVhShipHex::CellToWorld(const zCInt2& cell) const {
  const zCVec3 local = zHexCellCentre(cell.m_iX, cell.m_iY);
  if (!m_pShip) return local;
  // Without a scene node the ship's turn is not applied, just its position. With one, the cell is
  // turned first and moved after, since the turn is about the ship's origin.
  if (!m_pShip->m_pNode) return local + m_pShip->m_v3Position;
  zCVec3 turned;
  zCQuaternion::Rotate(turned, local, m_pShip->m_pNode->m_qRotation);
  return turned + m_pShip->m_pNode->GetPosition();
}

zCVec3 zCVhShipHex::GetWorldCentre() const {
  zCVec3 sum = CellToWorld(GetCell());
  // Starts at 1 for the hex's own cell. Inactive extensions are left out, so the result is the
  // mean of the cells the hex really fills.
  zFloat count = 1.0f;
  for (const zCVhShipHexExt* ext : m_apExt) {
    if (!ext->m_bActive) continue;
    sum += CellToWorld(GetExtCell(*ext));
    count += 1.0f;
  }
  return sum * (1.0f / count);
}

zCVec3 zCVhShipHex::GetLocalCentre() const {
  zCVec3 sum;
  zFloat count = 1.0f;
  for (const zCVhShipHexExt* ext : m_apExt) {
    if (!ext->m_bActive) continue;
    // The hex's own cell adds nothing, being the origin here, yet it counts in the divisor: one
    // extension gives half its offset. The hex's angle is left out, as the offsets are those for
    // angle 0.
    sum += zHexCellCentre(ext->m_oNode.m_oCell.m_iCol, ext->m_oNode.m_oCell.m_iRow) - zHexCellCentre(0, 0);
    count += 1.0f;
  }
  return sum * (1.0f / count);
}

void zCVhShipHex::CollectCells(zCTArray<zSVhShipGridCell*>& cells, bool bEnabled) const {
  if (!m_pShip) return;
  // The centre cell is included whatever bEnabled says; the flag picks which extensions follow it.
  // Cells off the grid are skipped, so the list may be shorter than the hex or empty.
  if (zSVhShipGridCell* cell = m_pShip->m_oGrid.m_oGrid.FindCell(GetCell().m_iX, GetCell().m_iY)) cells.Append(cell);
  CollectExtCells(cells, bEnabled);
}

void zCVhShipHex::CollectExtCells(zCTArray<zSVhShipGridCell*>& cells, bool bEnabled) const {
  if (!m_pShip) return;
  zCTHexGrid<zSVhShipGridCell>& grid = m_pShip->m_oGrid.m_oGrid;
  for (const zCVhShipHexExt* ext : m_apExt) {
    if (ext->m_bActive != bEnabled) continue;
    const zCInt2 at = GetExtCell(*ext);
    if (zSVhShipGridCell* cell = grid.FindCell(at.m_iX, at.m_iY)) cells.Append(cell);
  }
}

void zCVhShipHex::CollectNeighbourCells(zCTArray<zSVhShipGridCell*>& cells) const {
  if (!m_pShip) return;
  const auto around = [&](const zCInt2& at) {
    for (zUInt d = 0; d < 6; ++d) {
      zSVhShipGridCell* next = m_pShip->m_oGrid.GetNeighbour(at.m_iX, at.m_iY, d);
      // Empty cells are kept, and cells this hex already occupies are left out. Before it occupies
      // its cells, its own footprint can therefore appear among the neighbours.
      if (next && next->m_pHex != this) AppendOnce(cells, next);
    }
  };
  around(GetCell());
  for (const zCVhShipHexExt* ext : m_apExt) {
    if (ext->m_bActive) around(GetExtCell(*ext));
  }
}

void zCVhShipHex::CollectCellHexes(zCTArray<zCVhShipHex*>& hexes) const {
  zCTArray<zSVhShipGridCell*> cells;
  CollectCells(cells, true);
  for (zSVhShipGridCell* cell : cells) {
    // This hex itself may be in the result once it stands on its cells, so callers that kill or
    // replace hexes have to skip it.
    if (cell->m_pHex) AppendOnce(hexes, cell->m_pHex);
  }
}

void zCVhShipHex::CollectNeighbourHexes(zCTArray<zCVhShipHex*>& hexes) const {
  zCTArray<zSVhShipGridCell*> cells;
  CollectNeighbourCells(cells);
  for (zSVhShipGridCell* cell : cells) {
    if (cell->m_pHex && cell->m_pHex != this) AppendOnce(hexes, cell->m_pHex);
  }
}

void zCVhShipHex::OccupyCells(bool bOccupy) {
  zCTArray<zSVhShipGridCell*> cells;
  CollectCells(cells, true);
  for (zSVhShipGridCell* cell : cells) {
    if (bOccupy) {
      cell->m_pHex = this;
    } else if (cell->m_pHex == this) {
      // A hex put on the cell meanwhile (a replacement) keeps it.
      cell->m_pHex = nullptr;
    }
    cell->m_uBuildable = bOccupy ? 0 : 1;
  }
  cells.Clear();
  // Cells under inactive extensions change just their buildable flag. The hex does not stand
  // there, so their hex pointer is left alone.
  CollectExtCells(cells, false);
  for (zSVhShipGridCell* cell : cells) cell->m_uBuildable = bOccupy ? 0 : 1;
}

// ---------------------------------------------------------------------------------------------------
// Damage.

zUInt zCVhShipHex::GetCargoValue() const { return m_pSettings ? m_pSettings->m_uCargoValue : 0; }
zUInt zCVhShipHex::GetSpaceCreditValue() const { return m_pSettings ? m_pSettings->m_uSpaceCreditValue : 0; }

void zCVhShipHex::ResetLife() { m_fLife = m_pSettings ? m_pSettings->m_fStructurePoint : m_fLife; }

void zCVhShipHex::SetHighlight(bool bOn) {
  if (bOn) ShowHighlight(kRed);
  else HideHighlight();
}

void zCVhShipHex::SetHideIndicator(const void* argument) { m_bHideIndicator = *static_cast<const bool*>(argument); }

// ---------------------------------------------------------------------------------------------------
// Machines and calls.

void zCVhShipHex::SwitchState(zFnState& machine, zFnState state) {
  // Switching to the present state does nothing: it is neither left nor entered again, so timers
  // and sounds carry on.
  if (machine == state) return;
  if (machine) (this->*machine)(kLeave, &kZeroTimePair);
  // During the leave event the machine still names the old state, and during the enter event
  // already the new one. Code that asks for the current state in these events depends on this
  // order.
  machine = state;
  if (machine) (this->*machine)(kEnter, &kZeroTimePair);
}

void zCVhShipHex::LeaveMachine(zFnState& machine) {
  if (!machine) return;
  const zFnState old = machine;
  (this->*old)(kLeave, &kZeroTimePair);
  machine = nullptr;
}

zIVhShipRun* zCVhShipHex::GetShipRun() const { return m_pShip ? m_pShip->GetShipRun() : nullptr; }

zCTNodeList<zCDeferredCall>* zCVhShipHex::GetCallList() const {
  const zIVhShipRun* run = GetShipRun();
  zCGameScene* scene = run ? run->GetHudScene() : nullptr;
  return scene ? &scene->m_oDeferredCalls : nullptr;
}

bool zCVhShipHex::IsOnPlayerShip() const { return m_pShip && m_pShip->m_iFaction == 1; }

bool zCVhShipHex::IsInRun() const { return m_pShip && m_pShip->m_oState; }

zFloat zCVhShipHex::GetTimeFactor() const {
  const zIVhShipRun* run = GetShipRun();
  const zFloat factor = run ? run->GetTimeFactor() : 0.0f;
  // The result is used as a divisor for timers, so a missing run or a factor of zero or less
  // becomes 1. With a factor of 2, a frame of 0.02 takes 0.01 off a build timer.
  return factor > 0.0f ? factor : 1.0f;
}

void zCVhShipHex::Post(zUInt uReceiver) { Post(uReceiver, static_cast<void*>(nullptr)); }

// Ties a receiver slot to its handler. Slots not listed here are left as they are, so a new call
// needs a case here as well as a state that arms and disarms it.
void zCVhShipHex::ArmReceiver(zUInt uReceiver) {
  zCMemberCallback& r = m_aoReceivers[uReceiver];
  using H = zCVhShipHex;
  switch (uReceiver) {
    case kActivateCall: case kBuildDoneCall: r = zCMemberCallback::Make<H, &H::ToActive>(this); break;
    case kConfirmCall: r = zCMemberCallback::Make<H, &H::StartBuilding>(this); break;
    case kKillCall: r = zCMemberCallback::Make<H, &H::ToDead>(this); break;
    case kRecycleDoneCall: r = zCMemberCallback::Make<H, &H::OnRecycleDone>(this); break;
    case kRepairDoneCall: r = zCMemberCallback::Make<H, &H::OnRepairDone>(this); break;
    case kIntangibleCall: r = zCMemberCallback::Make<H, &H::ToIntangible>(this); break;
    case kDestroyedCall: r = zCMemberCallback::Make<H, &H::OnDestroyed>(this); break;
    case kDestroyNowCall: r = zCMemberCallback::Make<H, &H::DestroyNow>(this); break;
    case kRecycleCall: r = zCMemberCallback::Make<H, &H::ToRecycling>(this); break;
    case kRepairCall: r = zCMemberCallback::Make<H, &H::OnRepairCall>(this); break;
    case kPowerCheckCall: r = zCMemberCallback::Make<H, &H::OnPowerCheck>(this); break;
    case kPowerChangedCall: r = zCMemberCallback::Make<H, &H::OnPowerChanged>(this); break;
    case kPowerStatusCall: r = zCMemberCallback::Make<H, &H::OnPowerStatus>(this); break;
    case kHideIndicatorCall: r = zCMemberCallback::Make<H, &H::SetHideIndicator>(this); break;
    case kDisableCall: r = zCMemberCallback::Make<H, &H::OnDisable>(this); break;
    case kInvulnerableCall: r = zCMemberCallback::Make<H, &H::OnInvulnerable>(this); break;
    case kKindCall: r = zCMemberCallback::Make<H, &H::OnKindEvent>(this); break;
    case kShipEventCall: r = zCMemberCallback::Make<H, &H::DropLoot>(this); break;
    default: break;
  }
}

void zCVhShipHex::ToActive(const void*) { SwitchMain(&zCVhShipHex::StateActive); }
void zCVhShipHex::ToDead(const void*) { SwitchMain(&zCVhShipHex::StateDead); }
void zCVhShipHex::ToIntangible(const void*) { SwitchWork(&zCVhShipHex::StateIntangible); }
void zCVhShipHex::ToRecycling(const void*) { SwitchWork(&zCVhShipHex::StateRecycling); }
void zCVhShipHex::ToReorienting(const void*) { SwitchWork(&zCVhShipHex::StateReorienting); }
void zCVhShipHex::StartBuilding(const void*) { SwitchMain(&zCVhShipHex::StateBuilding); }
void zCVhShipHex::ReturnToAbilitiesReady(const void*) { SwitchAbility(&zCVhShipHex::StateAbilitiesReady); }

void zCVhShipHex::OnPowerCheck(const void*) {
  // Relies on the power last computed and does not gather the sources again.
  SwitchWork(RunsOnPower() ? &zCVhShipHex::StatePowered : &zCVhShipHex::StateUnpowered);
}

void zCVhShipHex::OnPowerChanged(const void*) {
  // The new amount is stored in any work state, but the status call it posts is listened to by the
  // powered and unpowered states. A hex that is repairing or recycling is therefore not
  // interrupted.
  ComputePower();
  Post(kPowerStatusCall, RunsOnPower());
}

void zCVhShipHex::OnPowerStatus(const void* argument) {
  // The argument must point to a bool. The state is tested again here because it may have changed
  // between the posting and the delivery.
  const bool powered = *static_cast<const bool*>(argument);
  if (powered && IsWork(&zCVhShipHex::StateUnpowered)) SwitchWork(&zCVhShipHex::StatePowered);
  else if (!powered && IsWork(&zCVhShipHex::StatePowered)) SwitchWork(&zCVhShipHex::StateUnpowered);
}

void zCVhShipHex::OnRepairCall(const void*) {
  // The same call starts a repair and stops one under way.
  SwitchWork(IsWork(&zCVhShipHex::StateRepairing) ? &zCVhShipHex::StateUnpowered : &zCVhShipHex::StateRepairing);
}

void zCVhShipHex::OnRepairDone(const void*) {
  TellObjective(m_pShip->m_bRepairTutorial, zEVhHexLesson::kRepaired);
  SwitchWork(IsPowered() ? &zCVhShipHex::StatePowered : &zCVhShipHex::StateUnpowered);
}

void zCVhShipHex::OnRecycleDone(const void*) {
  PostTo(m_pShip->m_aoReceivers[zCVhShip::kHexReplaceCall], this);
  TellObjective(m_pShip->m_bRecycleTutorial, zEVhHexLesson::kRecycled);
  // Leaving the active state for the dead one also leaves the recycling state, and that is where
  // the nuts are paid to the ship.
  SwitchMain(&zCVhShipHex::StateDead);
}

void zCVhShipHex::OnDisable(const void* argument) {
  const zFloat duration = *static_cast<const zFloat*>(argument);
  // A hex already disabled takes a new duration if it is longer than the time left: with 2 seconds
  // to go, 3 sets both the timer and the duration to 3, while 1 is ignored. A disable without an
  // end, stored as 0 or less, is not replaced by a timed one.
  if (!IsWork(&zCVhShipHex::StateDisabled)) {
    m_fDisableDuration = duration;
    SwitchWork(&zCVhShipHex::StateDisabled);
  } else if (m_fDisableDuration > 0.0f && duration > m_fDisableTimer) {
    m_fDisableDuration = m_fDisableTimer = duration;
  }
}

void zCVhShipHex::OnInvulnerable(const void* argument) { m_bInvulnerable = *static_cast<const bool*>(argument); }

// ---------------------------------------------------------------------------------------------------
// Main machine.

void zCVhShipHex::StatePending(zInt32 event, const zSTimePair*) {
  if (event == kEnter) ArmReceiver(kActivateCall);
  else if (event == kLeave) DisarmReceiver(kActivateCall);
}

void zCVhShipHex::StatePlacement(zInt32 event, const zSTimePair*) {
  if (event == kEnter) {
    ArmReceiver(kConfirmCall);
    m_bGhost = true;
    m_bPlacementValid = false;
  } else if (event == kUpdate) {
    // Shows the result of the last placement test; this state does not run the test itself.
    m_oGhostColour = m_bPlacementValid ? kGreen : kRed;
  } else {
    m_bGhost = false;
    DisarmReceiver(kConfirmCall);
  }
}

void zCVhShipHex::StateBuilding(zInt32 event, const zSTimePair* time) {
  const zFloat structure = m_pSettings ? m_pSettings->m_fStructurePoint : 0.0f;
  if (event == kEnter) {
    ArmReceiver(kBuildDoneCall);
    ArmReceiver(kKillCall);
    m_fBuildTimer = m_fBuildDuration;
    // Life begins at a fifth of the structure, and the update adds the other four fifths over the
    // build. For 100 points and 10 seconds that is 20 at the start and 4 more for each half
    // second.
    m_fLife = 0.2f * structure;
    m_iActionState = kActionBuild;
    m_fActionProgress = 1.0f;
    StartWorkSound();
    m_bGhost = true;
    PlayLibraryFx(kBuildStartFx);
    zCTArray<zSVhShipGridCell*> cells;
    CollectCells(cells, true);
    // A build of no duration finishes on entry: full life, kill calls to the hexes it replaces,
    // then its own done call. It does not claim the site, since no time passes in which another
    // hex could take it.
    if (m_fBuildTimer <= 0.0f) {
      m_fLife = structure;
      for (zSVhShipGridCell* cell : cells) {
        if (cell->m_pHex && cell->m_pHex != this) PostTo(cell->m_pHex->m_aoReceivers[kKillCall], true);
      }
      Post(kBuildDoneCall);
    } else if (!m_bSkipSiteClaim) {
      for (zSVhShipGridCell* cell : cells) {
        // Marks the cells as this hex's building site and locks them against other placements.
        // Hexes standing there are told with true, and the leave event tells them false.
        cell->m_pBuiltHex = this;
        cell->m_uBuildable = 0;
        if (cell->m_pHex) PostTo(cell->m_pHex->m_aoReceivers[kSiteCall], true);
      }
    }
    cells.Clear();
    CollectExtCells(cells, false);
    for (zSVhShipGridCell* cell : cells) cell->m_uBuildable = 0;
    return;
  }
  if (event == kLeave) {
    m_iActionState = kActionNone;
    m_fActionProgress = 0.0f;
    zCTArray<zSVhShipGridCell*> cells;
    CollectCells(cells, true);
    for (zSVhShipGridCell* cell : cells) {
      // Frees the site for both outcomes, finished or killed. After a finished build the active
      // state is entered next and locks the cells again through OccupyCells, so this must run
      // before it.
      if (cell->m_pBuiltHex == this) cell->m_pBuiltHex = nullptr;
      cell->m_uBuildable = 1;
      if (cell->m_pHex) PostTo(cell->m_pHex->m_aoReceivers[kSiteCall], false);
    }
    cells.Clear();
    CollectExtCells(cells, false);
    for (zSVhShipGridCell* cell : cells) cell->m_uBuildable = 1;
    m_bGhost = false;
    m_oWorkSound.Stop();
    DisarmReceiver(kBuildDoneCall);
    DisarmReceiver(kKillCall);
    return;
  }
  // Capped at the full structure, so a last long frame cannot overshoot it.
  if (m_fBuildDuration > 0.0f) m_fLife = std::min(m_fLife + time->m_fDt * 0.8f * structure / m_fBuildDuration, structure);
  if (m_fBuildTimer > 0.0f) {
    m_fBuildTimer -= time->m_fDt / GetTimeFactor();
    if (m_fBuildTimer <= 0.0f) {
      m_fBuildTimer = 0.0f;
      zCTArray<zCVhShipHex*> replaced;
      CollectCellHexes(replaced);
      for (zCVhShipHex* hex : replaced) {
        // The replaced hexes get their kill call before this hex posts its own done call, so they
        // are asked to give up the cells before it is told to take them.
        if (hex != this) PostTo(hex->m_aoReceivers[kKillCall], static_cast<void*>(nullptr));
      }
      Post(kBuildDoneCall);
      PlayLibraryFx(kBuildEndFx);
      TellObjective(m_pShip->m_bBuildTutorial, zEVhHexLesson::kBuilt);
      CheckArsenalAchievement();
    }
  }
  // A build of no duration shows no progress rather than 0 / 0.
  m_fActionProgress = m_fBuildDuration > 0.0f ? m_fBuildTimer / m_fBuildDuration : 0.0f;
  const zFloat clock = m_pShip ? m_pShip->m_fClock : 0.0f;
  // The ghost brightens as the progress falls from 1 to 0, with a pulse of a quarter either way.
  // Halfway through, the glow swings between 0.25 and 0.75; the lower cut keeps it from going
  // negative at the start.
  const zFloat glow = std::max(0.0f, 1.0f - m_fActionProgress + 0.25f * std::sin(clock));
  m_oGhostColour = zCColor(0.0f, glow, 0.0f, glow);
}

void zCVhShipHex::CheckArsenalAchievement() {
  const zInt32 index = m_pSettings ? m_pSettings->m_iLibraryIndex : -1;
  // Building any other kind skips the count. Otherwise the ship's active weapon hexes are counted,
  // and nine are enough.
  if (index != 4 && (index < 7 || index > 9)) return;
  zUInt32 count = 0;
  for (zCVhShipHex* hex = m_pShip->m_oHexes.Begin(); !zCVhShip::zCHexList::AtEnd(hex); zCVhShip::zCHexList::NextOf(hex)) {
    if (hex->m_pSettings && hex->m_pSettings->IsWeaponKind() && hex->IsMain(&zCVhShipHex::StateActive)) ++count;
  }
  if (count >= kArsenalHexes) {
    if (zIVhShipRun* run = GetShipRun()) run->CompleteAchievement(kArsenalAchievement);
  }
}

void zCVhShipHex::StateActive(zInt32 event, const zSTimePair* time) {
  // One list serves both entering and leaving, so whatever is armed is also disarmed.
  static constexpr zUInt kArmed[] = {kKillCall,       kIntangibleCall,   kDestroyedCall,     kDestroyNowCall, kRecycleCall,
                                     kRepairCall,     kPowerCheckCall,   kPowerChangedCall,  kHideIndicatorCall,
                                     kDisableCall,    kInvulnerableCall, kKindCall,          kShipEventCall};
  if (event == kEnter) {
    for (zUInt r : kArmed) ArmReceiver(r);
    m_bHideIndicator = false;
    AddCollision();
    OccupyCells(true);
    // Life is filled before the cell's pending damage is applied; the other way round, the refill
    // would wipe that damage out. The cell's store is emptied first, so the damage is taken once.
    m_fLife = m_pSettings ? m_pSettings->m_fStructurePoint : m_fLife;
    if (zSVhShipGridCell* cell = m_pShip->m_oGrid.m_oGrid.FindCell(GetCell().m_iX, GetCell().m_iY); cell && cell->m_fPendingDamage > 0.0f) {
      const zFloat pending = cell->m_fPendingDamage;
      cell->m_fPendingDamage = 0.0f;
      TakeDamage(pending);
    }
    zIVhShipRun* run = GetShipRun();
    if (m_pSettings && m_pSettings->m_iCategory == 3) {
      UnlockKind();
      if (m_pSettings->m_uCargoValue != 0) m_pShip->AppendCargoHex(this);
    }
    for (zUInt i = 0; i < 2; ++i) m_apLowLifeFx[i] = StartParticles(kLowLifeParticles[i], false);
    UpdateLowLifeParticles();
    // The choice of work state below reads the stored power, so it has to be computed first. A
    // boosting ship overrides the choice and makes the new hex intangible.
    ComputePower();
    if (m_pShip->m_bBoosting) SwitchWork(&zCVhShipHex::StateIntangible);
    else SwitchWork(RunsOnPower() ? &zCVhShipHex::StatePowered : &zCVhShipHex::StateUnpowered);
    // Hexes of the design are known to the ship already; just those added later are announced.
    if (!m_bPlaced) PostTo(m_pShip->m_aoReceivers[zCVhShip::kHexAddedCall], this);
    if (run && !IsOnPlayerShip() && m_pSettings) zCVhRunData::CountKind(run->GetShipRunData().m_auEnemyHexes, m_pSettings->m_iLibraryIndex);
    return;
  }
  if (event == kLeave) {
    if (m_bPopupOpen) ClosePopup();
    if (zIVhShipRun* run = GetShipRun(); run && run->GetHudManager().GetSelectedHex() == this) run->GetHudManager().CloseHexMenu();
    for (zCVhManualMesh* mesh : {&m_oLifeMesh, &m_oLifeBackMesh}) {
      if (mesh->HasGeometry()) mesh->ClearGeometry();
    }
    // The work state must be left before the collision is removed. Leaving the intangible state
    // puts the bodies back into their layer, and RemoveCollision then takes them out; in the
    // reverse order they would stay behind.
    LeaveMachine(m_oStateWork);
    for (zCParticlesEmitter3dObject*& fx : m_apLowLifeFx) zVhDestroyParticleInstance(fx);
    OccupyCells(false);
    if (m_pSettings && m_pSettings->m_iCategory == 3 && m_pSettings->m_uCargoValue != 0) m_pShip->RemoveCargoHex(this);
    RemoveCollision();
    for (zUInt r : kArmed) DisarmReceiver(r);
    return;
  }
  if (m_oStateWork) (this->*m_oStateWork)(kUpdate, time);
  // After the work: a kind's working state sees an ability in effect for its whole last frame.
  if (time && IsMain(&zCVhShipHex::StateActive)) UpdateSpecialAbilities(time->m_fDt);
  UpdateLowLifeParticles();
  // The yellow arc marks a build under way, which the active state never holds.
  UpdateLifeGauge(IsWork(&zCVhShipHex::StateBuilding));
  if (m_bPopupOpen) UpdatePopup();
}

void zCVhShipHex::UpdateLowLifeParticles() {
  const zFloat structure = m_pSettings ? m_pSettings->m_fStructurePoint : 0.0f;
  // A kind without structure points counts as undamaged, which avoids dividing by zero and, like
  // full life, gives a ratio of 1.
  const zFloat ratio = structure > 0.0f ? m_fLife / structure : 1.0f;
  for (zUInt i = 0; i < 2; ++i) {
    if (m_apLowLifeFx[i]) m_apLowLifeFx[i]->SetEmitting(ratio < kLowLifeRatios[i]);
  }
}

void zCVhShipHex::UnlockKind() {
  zIVhShipRun* run = GetShipRun();
  zCVhPlayer* player = run ? run->GetHudPlayer() : nullptr;
  const zInt32 index = m_pSettings->m_iLibraryIndex;
  // Unlocks belong to the player's own ship, and the library index is checked against the table
  // before it is used to index it.
  if (!IsOnPlayerShip() || !player || index < 0 || zUInt32(index) >= zCVhPlayer::kHexKindCount) return;
  zCVhShipHexUnlock& unlock = player->m_aoShipHexUnlock[index];
  // The message below appears once per kind, as later hexes of that kind stop here.
  if (unlock.m_bUnlocked) return;
  unlock.m_bUnlocked = true;
  unlock.m_uUpgradeLevel = 3;
  // The copies resolve the texts without touching the shared settings.
  zCLocalSentence name = m_pSettings->m_lsShipHexName;
  zCLocalSentence description = m_pSettings->m_lsShipHexDesc;
  zCString text = run->GetHudManager().GetMenuText(kUnlockMenuText);
  text += " : ";
  text += name.GetText();
  if (!description.GetText().IsEmpty()) {
    text += "\n-";
    text += description.GetText();
  }
  zCVhMessageBox* box = zVhAddFloatingMessage(run->GetShipMessages(), m_pSettings->m_rEnableTex, text, true,
                                              kUnlockMessageTime, 0.0f, false, false);
  zVhLeadToLogbookEntry(*box, *run, index);
}

void zCVhShipHex::AddCollision() {
  zIVhShipRun* run = GetShipRun();
  const bool player = IsOnPlayerShip();
  // The player's hexes go on layers 1 or 0 and the others' on 9 or 8, the lower number of each
  // pair being the alternative layer. The choice is stored because removal must name the same
  // layer.
  m_iCollisionLayer = player ? (m_bAltCollisionLayer ? 0 : 1) : (m_bAltCollisionLayer ? 8 : 9);
  const zCVec3 velocity = *m_pShip->GetVelocity();
  const auto add = [&](zCVhCollisionBody* body, zCVhGlobalPositioningNode& node, const zCInt2& cell) {
    const zCVec3 at = CellToWorld(cell);
    if (body) {
      zVhCollisionBodyPlaceAt(*body, at);
      // A body that is already in a layer is not added twice. A body without a run is placed but
      // joins no layer.
      if (run && !body->m_pLayer) run->GetShipCollisions().AddBody(zUInt(m_iCollisionLayer), body);
    }
    node.m_pOwner = this;
    node.m_pOwnerMetaClass = GetStaticMetaClass();
    node.m_iKind = m_bAltCollisionLayer ? 2 : 1;
    node.m_bHasPosition = node.m_bHasVelocity = node.m_bHasRadius = true;
    node.m_v3Position = at;
    node.m_v3Velocity = velocity;
    node.m_fRadius = kPositioningRadius;
    if (!node.m_pParent) zCVhGlobalPositioningNode::AddChild(&m_pShip->m_oPositioningNode, &node);
  };
  add(m_pCollisionEntry, m_oPositioningNode, GetCell());
  for (zCVhShipHexExt* ext : m_apExt) {
    if (ext->m_bActive) add(ext->m_pCollisionEntry, ext->m_oPositioningNode, GetExtCell(*ext));
  }
}

void zCVhShipHex::RemoveCollision() {
  zIVhShipRun* run = GetShipRun();
  const auto remove = [&](zCVhCollisionBody* body, zCVhGlobalPositioningNode& node) {
    // The tests for layer and parent let this run twice without harm, which happens when a hex
    // leaves the active state and later releases its visual.
    if (body && body->m_pLayer && run) run->GetShipCollisions().RemoveBody(zUInt(m_iCollisionLayer), body);
    if (node.m_pParent) zCVhGlobalPositioningNode::Unlink(&node, node.m_pParent);
  };
  remove(m_pCollisionEntry, m_oPositioningNode);
  for (zCVhShipHexExt* ext : m_apExt) remove(ext->m_pCollisionEntry, ext->m_oPositioningNode);
}

// ---------------------------------------------------------------------------------------------------
// Work machine.

void zCVhShipHex::StateUnpowered(zInt32 event, const zSTimePair* time) {
  if (event == kEnter) {
    ArmReceiver(kPowerStatusCall);
    m_fUnpoweredDamageAcc = 0.0f;
    if (m_pSettings) PlayPowerSound(m_pSettings->m_oSoundOff);
    return;
  }
  if (event == kLeave) {
    DisarmReceiver(kPowerStatusCall);
    return;
  }
  const zIVhShipRun* run = GetShipRun();
  const zFloat damage = m_pSettings ? m_pSettings->m_fDamageUnpowered : 0.0f;
  // While the ship's power is cut or the run is stopped, no time is gathered, so no damage is owed
  // when it goes on.
  if (damage <= 0.0f || m_pShip->m_bPowerCut || (run && run->IsStopped())) return;
  m_fUnpoweredDamageAcc += time->m_fDt;
  // Once per whole second, however the frames cut it.
  while (m_fUnpoweredDamageAcc >= 1.0f) {
    // The fraction is kept for later: 0.75 gathered plus a frame of 0.5 makes 1.25, which deals
    // one hit and leaves 0.25. A frame of 2 whole seconds deals two.
    m_fUnpoweredDamageAcc -= 1.0f;
    TakeDamage(damage);
  }
}

void zCVhShipHex::StatePowered(zInt32 event, const zSTimePair* time) {
  if (event == kEnter) {
    ArmReceiver(kPowerStatusCall);
    m_fAlimTarget = m_pSettings ? m_pSettings->m_fAlimIntensityTarget : 0.0f;
    m_bWorkPowered = true;
    // Only a powered hex turns.
    m_oReorientRt.m_oUseCall = zCMemberCallback::Make<zCVhShipHex, &zCVhShipHex::ToReorienting>(this);
    if (m_pSettings) {
      PlayPowerSound(m_pSettings->m_oSoundOn);
      // Playing reads the design's component and leaves it as it was.
      const_cast<zCGoCptSound&>(m_pSettings->m_oSoundOnLoop).PlayAt(&m_oPowerSound, CellToWorld(GetCell()), -1);
    }
    // The ability machine lives inside this state: it starts here and is left again below, so
    // losing power ends an ability under way.
    SwitchAbility(&zCVhShipHex::StateAbilitiesReady);
  } else if (event == kLeave) {
    LeaveMachine(m_oStateAbility);
    m_fAlimTarget = 0.0f;
    m_bWorkPowered = false;
    m_oPowerSound.Stop();
    m_oReorientRt.m_oUseCall.Clear();
    DisarmReceiver(kPowerStatusCall);
  } else {
    if (m_oStateAbility) (this->*m_oStateAbility)(kUpdate, time);
    if (m_oPowerSound.IsPlaying()) m_oPowerSound.SetPosition(CellToWorld(GetCell()));
  }
}

void zCVhShipHex::PlayPowerSound(const zCGoCptSound& sound) {
  // Hexes of the design and those of other ships stay silent, so the start of a run does not play
  // one sound for each hex.
  if (m_bPlaced || !IsOnPlayerShip()) return;
  const_cast<zCGoCptSound&>(sound).PlayAt(nullptr, CellToWorld(GetCell()));
}

zCParticlesEmitter3dObject* zCVhShipHex::StartParticles(zInt32 iParticle, bool bEmitting) {
  zCVhParticleGo* particles = m_pLibrary ? m_pLibrary->GetParticleGo(iParticle) : nullptr;
  // Returns null when the library has no such particle, and callers have to allow for that. The
  // instance hangs under the root node and so follows the hex.
  zCParticlesEmitter3dObject* instance = particles ? particles->CreateInstance(m_pRootNode) : nullptr;
  if (instance) instance->SetEmitting(bEmitting);
  return instance;
}

void zCVhShipHex::PlayLibraryFx(zInt32 iFx) {
  // The building effects fly on with the ship.
  const zCVec3 velocity = m_pShip ? *m_pShip->GetVelocity() : zCVec3::Zero;
  if (zCFxGo* fx = m_pLibrary ? m_pLibrary->GetFxGo(iFx) : nullptr) fx->PlayAt(CellToWorld(GetCell()), zCQuaternion(), velocity);
}

void zCVhShipHex::TellObjective(bool bTutorial, zEVhHexLesson lesson) {
  if (zIVhShipRun* run = GetShipRun(); bTutorial && run) run->TellObjective(lesson, this);
}

void zCVhShipHex::StartWorkSound() {
  if (!m_pLibrary) return;
  const zCVec3 at = CellToWorld(GetCell());
  if (zCGoCptSound* start = m_pLibrary->FindSoundComponent("eHex_Build_Start"_zl)) start->PlayAt(nullptr, at);
  // The start sound plays by itself, while the loop is held in m_oWorkSound so that building,
  // repairing and recycling can move or stop it.
  if (zCGoCptSound* loop = m_pLibrary->FindSoundComponent("eHex_Build_Loop"_zl)) loop->PlayAt(&m_oWorkSound, at, -1);
}

void zCVhShipHex::MoveWorkSound() {
  if (m_oWorkSound.IsPlaying()) m_oWorkSound.SetPosition(CellToWorld(GetCell()));
}

void zCVhShipHex::StateRecycling(zInt32 event, const zSTimePair* time) {
  if (event == kEnter) {
    ArmReceiver(kRecycleDoneCall);
    m_fRecycleTimer = m_fRecycleDuration;
    m_iActionState = kActionRecycle;
    m_fActionProgress = 1.0f;
    StartWorkSound();
    zIVhShipRun* run = GetShipRun();
    // Counts recyclings as they start, not as they end. The count comes after the ship test, so
    // other ships' hexes do not raise it.
    if (IsOnPlayerShip() && run && ++run->GetShipRunData().m_uRecycleCount >= kRecyclingsForAchievement)
      run->CompleteAchievement(kRecyclerAchievement);
    m_bRepairBlocked = true;
    BlockAbilities(true);
    return;
  }
  if (event == kLeave) {
    m_bRepairBlocked = false;
    BlockAbilities(false);
    m_iActionState = kActionNone;
    m_fActionProgress = 0.0f;
    const zFloat structure = m_pSettings ? m_pSettings->m_fStructurePoint : 0.0f;
    // The payment follows the life left: with 50 of 100 points and a recycling value of 30, the
    // ship gets 15 nuts. It depends on leaving this state, so the work machine has to be left
    // while the ship is still set.
    if (structure > 0.0f) m_pShip->m_fHexNuts += m_fLife / structure * m_fRecycleValue;
    m_oWorkSound.Stop();
    DisarmReceiver(kRecycleDoneCall);
    return;
  }
  m_fRecycleTimer -= time->m_fDt / GetTimeFactor();
  if (m_fRecycleTimer <= 0.0f) {
    m_fRecycleTimer = 0.0f;
    Post(kRecycleDoneCall);
  }
  m_fActionProgress = m_fRecycleDuration > 0.0f ? m_fRecycleTimer / m_fRecycleDuration : 0.0f;
  MoveWorkSound();
}

void zCVhShipHex::StateRepairing(zInt32 event, const zSTimePair* time) {
  if (event == kEnter) {
    ArmReceiver(kRepairDoneCall);
    StartWorkSound();
    m_iActionState = kActionRepair;
    m_fActionProgress = 0.0f;
    m_pRepairFx = StartParticles(kRepairParticle, true);
    zIVhShipRun* run = GetShipRun();
    if (IsOnPlayerShip() && run) ++run->GetShipRunData().m_uRepairCount;
    m_bRecycleBlocked = true;
    BlockAbilities(true);
    return;
  }
  if (event == kLeave) {
    m_bRecycleBlocked = false;
    BlockAbilities(false);
    m_iActionState = kActionNone;
    m_fActionProgress = 0.0f;
    zVhDestroyParticleInstance(m_pRepairFx);
    m_oWorkSound.Stop();
    DisarmReceiver(kRepairDoneCall);
    return;
  }
  const zFloat structure = m_pSettings ? m_pSettings->m_fStructurePoint : 0.0f;
  // Without structure points there is nothing to repair, and the divisions below would be by zero.
  if (structure <= 0.0f) {
    Post(kRepairDoneCall);
    return;
  }
  const zFloat s = time->m_fDt / GetTimeFactor();
  // A kind built in no time repairs in no time: all of its points in one step.
  const zFloat a = m_pSettings->m_fBuildTime > 0.0f ? s * structure / m_pSettings->m_fBuildTime : structure;
  // A full repair costs half the price, spread over the build time. With 100 points, 10 seconds, a
  // price of 40 and a step of 0.5 seconds, this frame restores 5 points for 1 nut.
  const zFloat c = a / structure * m_pSettings->m_fHexNutCost * 0.5f;
  zFloat& nuts = m_pShip->m_fHexNuts;
  if (nuts >= c) {
    m_fLife = std::min(m_fLife + a, structure);
    nuts -= c;
  } else if (nuts > 0.0f) {
    // With too few nuts for the step, the last ones buy their share: 0.4 nuts against a cost of 1
    // restore 2 of the 5 points. A free repair takes the branch above, so the cost is not zero
    // here.
    m_fLife = std::min(m_fLife + nuts / c * a, structure);
    nuts = 0.0f;
  }
  m_fActionProgress = m_fLife / structure;
  MoveWorkSound();
  // The repair ends at full life, when the nuts run out, or while a recent impact is still being
  // timed.
  if (m_fLife >= structure || nuts <= 0.0f || m_fImpactTimer > 0.0f) Post(kRepairDoneCall);
}

void zCVhShipHex::StateDisabled(zInt32 event, const zSTimePair* time) {
  if (event == kEnter) {
    m_fDisableTimer = m_fDisableDuration;
    m_iActionState = kActionDisabled;
    m_fActionProgress = 1.0f;
  } else if (event == kLeave) {
    m_iActionState = kActionNone;
    m_fDisableTimer = 0.0f;
    m_fActionProgress = 0.0f;
  } else if (m_fDisableDuration > 0.01f) {
    m_fDisableTimer -= time->m_fDt;
    if (m_fDisableTimer <= 0.0f) {
      m_fDisableTimer = 0.0f;
      // The power check picks the powered or unpowered state from the power stored at that moment,
      // which may have changed while the hex was disabled.
      Post(kPowerCheckCall);
    }
    m_fActionProgress = m_fDisableTimer / m_fDisableDuration;
    m_iActionState = kActionDisabled;
  }
}

void zCVhShipHex::StateIntangible(zInt32 event, const zSTimePair*) {
  zIVhShipRun* run = GetShipRun();
  const auto bodies = [&](bool add) {
    const auto one = [&](zCVhCollisionBody* body) {
      if (!body || !run) return;
      // The layer tests keep a body from being added or removed twice. The bodies are taken out of
      // the layer and not deleted, and Update goes on moving them, so they come back at the right
      // place.
      if (add && !body->m_pLayer) run->GetShipCollisions().AddBody(zUInt(m_iCollisionLayer), body);
      if (!add && body->m_pLayer) run->GetShipCollisions().RemoveBody(zUInt(m_iCollisionLayer), body);
    };
    one(m_pCollisionEntry);
    for (zCVhShipHexExt* ext : m_apExt) {
      if (ext->m_bActive) one(ext->m_pCollisionEntry);
    }
  };
  if (event == kEnter) {
    m_oGhostColour = kIntangibleColour;
    m_bGhost = true;
    bodies(false);
  } else if (event == kLeave) {
    bodies(true);
    m_bGhost = false;
  }
}

// The HUD manager's hovered and selected hex: it keeps them, the hexes answer their hover and
// selection, so these calls are made where the hexes are known.
void zCVhGameUiManager::SetHoveredHex(zCVhShipHex* pHex) {
  if (pHex == m_pHoveredHex) return;
  // The old hex learns which hex follows, or null, before the pointer changes; the new one is told
  // after it has become the hovered hex.
  if (m_pHoveredHex) m_pHoveredHex->OnHoverEnd(pHex);
  m_pHoveredHex = pHex;
  if (pHex) pHex->OnHoverBegin();
}

void zCVhGameUiManager::SelectHex(zCVhShipHex* pHex) {
  if (pHex == m_pSelectedHex) return;
  // The old hex gives up the shared menu buttons before the new one builds its own action pictos
  // on them.
  if (m_pSelectedHex) LeaveSelectedHex(pHex);
  m_pSelectedHex = pHex;
  if (pHex) pHex->BuildActionPictos();
  if (m_pHexMenu) m_pHexMenu->SetVisible(pHex != nullptr, false);
}

void zCVhGameUiManager::CloseHexMenu() {
  // The menu is hidden even when no hex was selected, so this also serves as a plain reset.
  if (m_pSelectedHex) LeaveSelectedHex(nullptr);
  m_pSelectedHex = nullptr;
  if (m_pHexMenu) m_pHexMenu->SetVisible(false, false);
}

void zCVhGameUiManager::LeaveSelectedHex(zCVhShipHex* pNext) {
  // The menu's buttons are shared by every hex: one the menu left that kept them would go on
  // setting their states from its own work (a recycling hex holds its recycle button pressed), and
  // the next hex's button would take no click.
  if (m_pSelectedHex->m_bPopupOpen) m_pSelectedHex->ClosePopup();
  // Needs a selected hex, which both callers check first. The popup is closed by now, and
  // m_pSelectedHex still names the hex being left.
  m_pSelectedHex->OnDeselected(pNext);
}
