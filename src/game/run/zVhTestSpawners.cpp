/*
 * Seven placeable objects that try out single pieces of a run inside a scene. The run manager and
 * library are found by casting the scene to the game's own type, so in another scene the steps
 * that need them are skipped. The node, ship, collision and entity spawners create or link their
 * piece in the start phase and take it down in Stop or, failing that, in the destructor. The ship,
 * collision and entity spawners remember the manager they joined, because leaving needs it, so it
 * is cleared only after the piece is gone.
 */
#include "game/run/zVhTestSpawners.h"

#include "common/math/zDebugDrawer.h"
#include "common/math/zDrawParams.h"
#include "common/math/zQuaternion.h"
#include "common/reflection/zClassCategory.h"
#include "engine/game/zGameScene.h"
#include "engine/game/zMemberCallback.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "game/records/zVhGameCategory.h"
#include "game/run/zVhGameScene.h"
#include "game/kit/zVhMemberRows.h"
#include "game/run/zVhBonus.h"
#include "game/run/zVhRunEntityGroup.h"
#include "game/run/zVhRunEntityGroupGo.h"
#include "game/run/zVhRunManager.h"
#include "game/ship/zVhAIShip.h"
#include "game/ship/zVhLibraryObjects.h"
#include "game/ship/zVhShip.h"
#include "game/ship/zVhShipHex.h"

#include <algorithm>
#include <cmath>

// The cast of a null scene is null too, so an object outside any scene gets the same answer as one
// in a foreign scene.
zCVhRunManager* zVhFindRunManager(zCGameScene* pScene) {
  auto* scene = dynamic_cast<zCVhGameScene*>(pScene);
  return scene ? &scene->GetRunManager() : nullptr;
}

namespace {

// Null has two causes, a foreign scene or a game scene whose library is not set; callers treat
// both as nothing to build from.
zCVhLibraryGo* FindLibrary(zCGameScene* pScene) {
  auto* scene = dynamic_cast<zCVhGameScene*>(pScene);
  return scene ? scene->m_pLibrary : nullptr;
}

// The object's heading: its rotation applied to +Z.
zCVec3 ForwardOf(const zCQuaternion& rotation) {
  zCVec3 forward;
  zCQuaternion::Rotate(forward, zCVec3(0.0f, 0.0f, 1.0f), rotation);
  return forward;
}

// The minor version has to keep up with the highest zSince in the spawner's member list: the
// entity spawner passes 5 because m_fSpawnDelay entered its list at 5.
void SetUpSpawner(zCMetaClass* meta, zSz label, zUInt16 minor) {
  meta->SetLabel(zCStringView::FromSz(label));
  meta->SetVersion(1, minor);
  zSetClassCategory(meta, zGetVhGameCategory());
}

// Pointers without a target name and pointers already bound are passed over, so this can be called
// repeatedly. The entity spawner does so in PostRegister and again in Spawn, which gives a target
// that was absent at first a second chance.
void BindByName(zIGoPtr& pointer) {
  if (!pointer.GetTargetName().IsEmpty() && !pointer.IsBound()) pointer.Activate(zGOPTR_ACTIVATION);
}

// The ship leaves the run manager's lists, is released and freed.
void ReleaseTestShip(zCVhRunManager* manager, zCVhShip*& pShip) {
  if (!pShip) return;
  // The manager drops its references before the ship is freed; in the other order m_pPlayerShip,
  // m_apShips and the AI list could be left pointing at freed memory. Without a manager there is
  // nothing to leave.
  if (manager) {
    if (manager->m_pPlayerShip == pShip) {
      pShip->LeaveRun();
      manager->m_pPlayerShip = nullptr;
    }
    manager->m_apShips.RemoveValue(pShip);
    // The cast needs a live object, so it too has to come before the delete.
    if (auto* ai = dynamic_cast<zCVhAIShip*>(pShip)) manager->RemoveAiShip(ai);
  }
  pShip->Release();
  delete pShip;
  // pShip is a reference to the spawner's own member, so this clears the member itself. A later
  // call, such as the destructor's after a Stop, then returns at the first line.
  pShip = nullptr;
}

// The ship holds a position of its own beside that of its scene node, and both are written so they
// agree. The rotation goes only to the node; it is assigned as a plain field, so SetDirty follows
// to mark the change.
void PlaceShip(zCVhShip& ship, const zCVec3& position, const zCQuaternion& rotation) {
  ship.m_v3Position = position;
  if (ship.m_pNode) {
    ship.m_pNode->SetPosition(position);
    ship.m_pNode->m_qRotation = rotation;
    ship.m_pNode->SetDirty();
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Positioning-node spawner

Z_MEMBER_LIST(zCVhSpawnFakeGpnGo,
  Z_FIELD(m_iFactionId, 0, "Faction"),
  Z_FIELD(m_iGpId, 0, "Gp Id"),
  Z_FIELD(m_fSpeed, 0, "Speed"),
  Z_FIELD(m_fRadius, 0, "Radius"))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhSpawnFakeGpnGo, "a test spawner is damaged or cut short")

void zCVhSpawnFakeGpnGo::StaticConstructor(zCMetaClass* meta) {
  SetUpSpawner(meta, "_Test - Spawn Fake Gpn", 0);
  zDeclareMemberList(meta, GetMemberList());
}

zCVhSpawnFakeGpnGo::zCVhSpawnFakeGpnGo() { m_bNeedsUpdate = true; }

// The node is a member of this object, so its parent must let go of it before the memory
// disappears. This covers an object destroyed without a Stop.
zCVhSpawnFakeGpnGo::~zCVhSpawnFakeGpnGo() {
  if (m_oNode.m_pParent) zCVhGlobalPositioningNode::Unlink(&m_oNode, m_oNode.m_pParent);
}

zCVec3 zCVhSpawnFakeGpnGo::GetForward() const { return ForwardOf(GetRotation()); }

void zCVhSpawnFakeGpnGo::Start() {
  zCPosRotGo::Start();
  m_oNode.m_iKind = m_iGpId;
  // The flags say which values the node offers to its readers; a value without its flag counts as
  // absent.
  m_oNode.m_bHasPosition = true;
  m_oNode.m_v3Position = GetPosition();
  m_oNode.m_bHasDirection = true;
  m_oNode.m_v3Direction = GetForward();
  m_oNode.m_bHasRadius = true;
  m_oNode.m_fRadius = m_fRadius;
  m_oNode.m_bHasVelocity = true;
  // Heading times speed: heading (0, 0, 1) at speed 5 gives (0, 0, 5). At speed 0 the flag is
  // still set, so the node counts as a neighbour that has a velocity, of zero length.
  m_oNode.m_v3Velocity = m_oNode.m_v3Direction * m_fSpeed;
  zCVhRunManager* manager = zVhFindRunManager(m_pScene);
  // A node that already has a parent stays where it is. A repeated start refreshes the values
  // above but does not link the node twice.
  if (!manager || m_oNode.m_pParent) return;
  zCVhGlobalPositioningNode* root = manager->GetFactionRoot(m_iFactionId);
  // When the manager has no root for the faction, the node goes directly under the world root.
  zCVhGlobalPositioningNode::AddChild(root ? root : &manager->m_oWorldRoot, &m_oNode);
}

void zCVhSpawnFakeGpnGo::Stop() {
  if (m_oNode.m_pParent) zCVhGlobalPositioningNode::Unlink(&m_oNode, m_oNode.m_pParent);
  zCPosRotGo::Stop();
}

void zCVhSpawnFakeGpnGo::Update(const zSTimePair* time) {
  zCPosRotGo::Update(time);
  // Any speed other than exactly 0 drifts, and a negative one drifts backwards. The heading stays
  // the one taken in Start, so turning the object does not bend the path. At speed 10 and a frame
  // of 0.02 the node advances 0.2.
  if (m_fSpeed != 0.0f) {
    // Without a frame time there is no step to take, and the node stays put for this update.
    if (time) m_oNode.m_v3Position = m_oNode.m_v3Position + m_oNode.m_v3Direction * (m_fSpeed * time->m_fDt);
  } else {
    m_oNode.m_v3Position = GetPosition();
    m_oNode.m_v3Direction = GetForward();
  }
  // Copied in both cases, so a radius edited while the scene plays takes effect on the next
  // update.
  m_oNode.m_fRadius = m_fRadius;
}

void zCVhSpawnFakeGpnGo::DrawDebug(zIDebugDrawer& drawer) {
  zCPosRotGo::DrawDebug(drawer);
  static const zCColor kColours[3] = {zCColor(1.0f, 1.0f, 0.0f, 1.0f), zCColor(0.0f, 1.0f, 0.0f, 1.0f),
                                      zCColor(1.0f, 0.0f, 0.0f, 1.0f)};
  // Factions 0, 1 and 2 are yellow, green and red. The range test guards the table index; other
  // values, the default -1 among them, are drawn white.
  const zCColor colour = m_iFactionId >= 0 && m_iFactionId < 3 ? kColours[m_iFactionId] : zCColor(1.0f, 1.0f, 1.0f, 1.0f);
  zCVhGlobalPositioningNode::DebugDraw(&m_oNode, drawer, colour);
}

// ---------------------------------------------------------------------------------------------------
// Bonus spawner

// The kind's label reads "Faction", as the editor has always shown it.
Z_MEMBER_LIST(zCVhSpawnFakeBonusGo,
  zShownAs("Settings", nullptr, nullptr, Z_FIELD(m_iBonusType, 0, "Faction")),
  zShownAs("Settings", nullptr, nullptr, Z_FIELD(m_fBonusValue, 0, "Bonus value")),
  zShownAs("Settings", nullptr, nullptr, Z_SHOWN(m_oDebugDrawnSettings, 0, "Debug draw settings")))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhSpawnFakeBonusGo, "a test spawner is damaged or cut short")

void zCVhSpawnFakeBonusGo::StaticConstructor(zCMetaClass* meta) {
  SetUpSpawner(meta, "_Test - Spawn Fake Bonus", 0);
  zDeclareMemberList(meta, GetMemberList());
}

zCVhSpawnFakeBonusGo::zCVhSpawnFakeBonusGo() { m_bNeedsUpdate = true; }

void zCVhSpawnFakeBonusGo::Start() {
  zCPosRotGo::Start();
  zCVhRunManager* manager = zVhFindRunManager(m_pScene);
  // The default kind -1 means no kind has been chosen, and nothing is spawned.
  if (manager && m_iBonusType != -1) manager->SpawnLoot(m_fBonusValue, m_iBonusType, nullptr, GetPosition());
}

void zCVhSpawnFakeBonusGo::Update(const zSTimePair* time) {
  zCPosRotGo::Update(time);
  zCVhRunManager* manager = zVhFindRunManager(m_pScene);
  if (!manager) return;
  // The run's input record holds where the cursor's ray meets the run plane.
  m_v3CursorPoint = manager->m_oInput.m_v3GroundPoint;
  // Squared distances are compared with the squared radius, which spares a root per bonus. The
  // limit is 5 × 5 = 25 and counts as inside: a bonus 3 along x and 4 along z from the cursor is
  // just taken.
  const zFloat reach = kAttractRadius * kAttractRadius;
  // Entries of the list may be null and are skipped. A bonus that stays in reach gets the call
  // again on each update.
  for (zCVhBonus* bonus : manager->m_oBonusManager.m_apBonuses) {
    if (bonus && zCVec3::SquaredDistance(bonus->m_v3Position, m_v3CursorPoint) <= reach) bonus->StartMagnetize();
  }
}

void zCVhSpawnFakeBonusGo::DrawDebug(zIDebugDrawer& drawer) {
  zCPosRotGo::DrawDebug(drawer);
  // The circle uses the same point and radius as the test in Update, so it shows the area that
  // attracts.
  drawer.DrawCircle(m_v3CursorPoint, kAttractRadius, zCVec3(0.0f, 1.0f, 0.0f), zSDrawParams(zCColor(1.0f, 0.0f, 1.0f, 1.0f)));
  if (zCVhRunManager* manager = zVhFindRunManager(m_pScene)) manager->m_oBonusManager.DebugDraw(drawer, &m_oDebugDrawnSettings);
}

// ---------------------------------------------------------------------------------------------------
// ShipHex spawner

Z_MEMBER_LIST(zCVhSpawnFakeShipHexGo,
  zOnlyBefore(2, Z_DROPPED(zInt32, "")),
  zVhBetween(2, 2, Z_DROPPED(zCVhPlayerShipSettings, "m_oShipSettings")),
  zSince(2, zShownAt(0, Z_FIELD(m_oShipHexSettings, 0, "Ship"))),
  zSince(3, zShownAt(3, Z_FIELD(m_bIdleShip, 0, "Mask 3dUi"))),
  zShownAt(1, Z_FIELD(m_iFactionId, 0, "Faction")),
  zShownAt(2, Z_FIELD(m_iShipHexId, 0, "ShipHex Id")),
  zShownAt(4, Z_FIELD(m_uCurrentPower, 0, "Power On Hex")),
  zSince(4, zShownAt(5, Z_FIELD(m_uHexAngle, 0, "Hex angle"))),
  zShownAt(9, Z_FIELD(m_oDebugDrawnSettings, 0, "Debug draw settings")),
  zShownAt(6, Z_PROPERTY_NAMED("UI_GetAbility", "UI_SetAbility1", UI_GetAbility, UI_SetAbility1, 0, "Activate Ability 1")),
  zShownAt(7, Z_PROPERTY_NAMED("UI_GetAbility", "UI_SetAbility2", UI_GetAbility, UI_SetAbility2, 0, "Activate Ability 2")),
  zShownAt(8, Z_PROPERTY_NAMED("UI_GetAbility", "UI_SetAbility3", UI_GetAbility, UI_SetAbility3, 0, "Activate Ability 3")))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhSpawnFakeShipHexGo, "a test spawner is damaged or cut short")

void zCVhSpawnFakeShipHexGo::StaticConstructor(zCMetaClass* meta) {
  SetUpSpawner(meta, "_Test - Spawn ShipHex", 4);
  zDeclareMemberList(meta, GetMemberList());
}

zCVhSpawnFakeShipHexGo::zCVhSpawnFakeShipHexGo() { m_bNeedsUpdate = true; }

// DestroyShip does nothing after a Stop, which has already cleared m_pShip; without a Stop,
// m_pRunManager is still set and the ship can leave its lists.
zCVhSpawnFakeShipHexGo::~zCVhSpawnFakeShipHexGo() { DestroyShip(); }

void zCVhSpawnFakeShipHexGo::Register() {
  zCPosRotGo::Register();
  // The settings are a plain member, not a scene object, so the registration steps have to be
  // forwarded by hand. What is acquired here is released in Unregister.
  m_oShipHexSettings.AcquireResources();
}

void zCVhSpawnFakeShipHexGo::PostRegister() {
  zCPosRotGo::PostRegister();
  m_oShipHexSettings.PostRegister(this);
}

void zCVhSpawnFakeShipHexGo::Unregister() {
  zCPosRotGo::Unregister();
  m_oShipHexSettings.ReleaseResources();
}

void zCVhSpawnFakeShipHexGo::Start() {
  zCPosRotGo::Start();
  // A second start without a stop keeps the ship it has.
  if (m_pShip) return;
  // The saved shape is overwritten at each start that builds a ship: a 5 x 5 grid in which the
  // origin cell gets the chosen hex. Size and centre are set before the cell is looked up, because
  // the lookup depends on them.
  zCTHexGrid<zCHexCell>& grid = m_oShipHexSettings.m_oShipShape.m_oGrid;
  grid.SetSize(zCUInt2(kShapeSize, kShapeSize));
  grid.m_i2Center = zCInt2(kOriginCell, kOriginCell);
  grid.GetCell(0, 0).m_iHexLibraryIndex = m_iShipHexId;
  zCVhRunManager* manager = zVhFindRunManager(m_pScene);
  zCVhShip* ship = m_oShipHexSettings.CreateShip();
  if (!ship) return;
  // Library and faction are handed over before Build, so they are in place while the ship is put
  // together.
  ship->m_pLibrary = FindLibrary(m_pScene);
  // -1 leaves the ship with the faction it was created with.
  if (m_iFactionId != -1) ship->m_iFaction = m_iFactionId;
  ship->Build();
  PlaceShip(*ship, GetPosition(), GetRotation());
  ship->m_uShipPower = m_uCurrentPower;
  if (manager) manager->m_apShips.Insert(0, ship);
  ship->m_pRunManager = manager;
  // Remembered together with the ship, so that DestroyShip takes it out of the same manager it was
  // inserted into.
  m_pRunManager = manager;
  m_pShip = ship;
  // Comes last, when the ship already has its place, power and manager.
  ship->EnterRun();
}

void zCVhSpawnFakeShipHexGo::DestroyShip() { ReleaseTestShip(m_pRunManager, m_pShip); }

void zCVhSpawnFakeShipHexGo::Stop() {
  // Must run before the manager pointer is cleared, since the ship leaves the manager's lists
  // through it.
  DestroyShip();
  m_pRunManager = nullptr;
  zCPosRotGo::Stop();
}

// Null covers three cases: no ship, no cell at the origin, or a cell without a hex. The hex is
// looked up afresh on each call, so no pointer to it is kept between frames.
zCVhShipHex* zCVhSpawnFakeShipHexGo::GetOriginHex() const {
  if (!m_pShip) return nullptr;
  const zSVhShipGridCell* cell = m_pShip->m_oGrid.m_oGrid.FindCell(0, 0);
  return cell ? cell->m_pHex : nullptr;
}

void zCVhSpawnFakeShipHexGo::Update(const zSTimePair* time) {
  zCPosRotGo::Update(time);
  if (!m_pShip) return;
  if (zCVhShipHex* hex = GetOriginHex()) hex->SetAngle(m_uHexAngle);
  PlaceShip(*m_pShip, GetPosition(), GetRotation());
  // The network is updated only when the total differs from the wanted power. With no infused
  // power, editing 10 to 12 writes 12 and updates once; the next frame finds 12 equal to 12 and
  // leaves it alone.
  if (m_pShip->m_uShipPower + m_pShip->m_uInfusedPower != m_uCurrentPower) {
    m_pShip->m_uShipPower = m_uCurrentPower;
    m_pShip->UpdateNetwork();
  }
}

// k counts from 1 while the hex counts its abilities from 0, so button 2 asks for index 1. The
// call is queued on the scene's deferred calls, not run inside the editor's setter. A hex without
// a callback set for that ability is ignored.
void zCVhSpawnFakeShipHexGo::ActivateAbility(zInt32 k) {
  zCVhShipHex* hex = GetOriginHex();
  if (!hex || !m_pScene) return;
  zCMemberCallback* receiver = hex->GetAbilityCallTarget(zUInt(k - 1));
  if (receiver && receiver->IsSet()) zPostMemberCall(m_pScene->m_oDeferredCalls, *receiver, static_cast<void*>(nullptr));
}

void zCVhSpawnFakeShipHexGo::DrawDebug(zIDebugDrawer& drawer) {
  zCPosRotGo::DrawDebug(drawer);
  if (m_pShip) m_pShip->DrawDebug(drawer, m_oDebugDrawnSettings);
}

// ---------------------------------------------------------------------------------------------------
// Ship spawner

Z_MEMBER_LIST(zCVhSpawnFakePlayerShipGo,
  zOnlyBefore(2, Z_DROPPED(zInt32, "")),
  zVhBetween(2, 2, Z_DROPPED(zCVhPlayerShipSettings, "m_oShipSettings")),
  zSince(3, Z_FIELD_WITH(m_pShipSettings, 0, "Ship", zVhSaveGoPtr<zCTGoPtr<zIVhShipGo>>)),
  Z_FIELD(m_oDebugDrawnSettings, 0, "Debug draw settings"))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhSpawnFakePlayerShipGo, "a test spawner is damaged or cut short")

void zCVhSpawnFakePlayerShipGo::StaticConstructor(zCMetaClass* meta) {
  SetUpSpawner(meta, "_Test - Spawn Ship", 3);
  zDeclareMemberList(meta, GetMemberList());
}

zCVhSpawnFakePlayerShipGo::zCVhSpawnFakePlayerShipGo() {
  // The pointer is tied to its owner in the constructor, before loading can fill in a target.
  zCTGoPtr<zIVhShipGo>::MakeAttached(&m_pShipSettings, this);
  m_bNeedsUpdate = true;
}

zCVhSpawnFakePlayerShipGo::~zCVhSpawnFakePlayerShipGo() { DestroyShip(); }

void zCVhSpawnFakePlayerShipGo::Start() {
  zCPosRotGo::Start();
  BindByName(m_pShipSettings);
  // A hidden object starts without a ship; Update makes one once the object is shown.
  if (IsVisible()) SpawnShip();
}

void zCVhSpawnFakePlayerShipGo::SpawnShip() {
  zIVhShipGo* target = m_pShipSettings.Get();
  zCVhShipSettings* settings = target ? target->m_pSettings : nullptr;
  zCVhLibraryGo* library = FindLibrary(m_pScene);
  // An existing ship is never replaced here. When the settings or the library are missing, m_pShip
  // stays null, so Update tries again in later frames while the object is visible.
  if (m_pShip || !settings || !library) return;
  zCVhRunManager* manager = zVhFindRunManager(m_pScene);
  // The type of the design decides the role: player settings give faction 1 and the player's slot
  // in the manager, other settings give faction 2.
  const bool player = dynamic_cast<zCVhPlayerShipSettings*>(settings) != nullptr;
  zCVhShip* ship = settings->CreateShip();
  if (!ship) return;
  ship->m_pLibrary = library;
  ship->m_iFaction = player ? 1 : 2;
  ship->Build();
  PlaceShip(*ship, GetPosition(), GetRotation());
  m_pShip = ship;
  m_pRunManager = manager;
  ship->m_pRunManager = manager;
  if (player) {
    ship->m_bPlayerShip = true;
    if (manager) manager->m_pPlayerShip = ship;
    // Called once the ship is placed and the manager knows it as the player's ship;
    // ReleaseTestShip pairs it with LeaveRun.
    ship->EnterRun();
  } else if (auto* ai = dynamic_cast<zCVhAIShip*>(ship); ai && manager) {
    // An AI ship without a manager still exists and is drawn, but joins no list.
    manager->AddAiShip(ai);
  }
}

void zCVhSpawnFakePlayerShipGo::DestroyShip() { ReleaseTestShip(m_pRunManager, m_pShip); }

void zCVhSpawnFakePlayerShipGo::Stop() {
  DestroyShip();
  m_pRunManager = nullptr;
  zCPosRotGo::Stop();
}

void zCVhSpawnFakePlayerShipGo::Update(const zSTimePair* time) {
  zCPosRotGo::Update(time);
  // Visibility is compared with whether a ship exists, so no earlier state has to be remembered.
  // At most one of the two happens per frame: a ship destroyed now can return in the next update
  // at the earliest.
  if (IsVisible() && !m_pShip) SpawnShip();
  else if (!IsVisible() && m_pShip) DestroyShip();
}

void zCVhSpawnFakePlayerShipGo::DrawDebug(zIDebugDrawer& drawer) {
  zCPosRotGo::DrawDebug(drawer);
  if (m_pShip) m_pShip->DrawDebug(drawer, m_oDebugDrawnSettings);
}

// ---------------------------------------------------------------------------------------------------
// Collision spawner

Z_MEMBER_LIST(zCVhSpawnFakeCollisionGo,
  Z_SAVED(m_iCollisionLayer),
  Z_PROPERTY(UI_GetCollisionLayer, UI_SetCollisionLayer, 0x16b97e, "Collision Layer"),
  Z_FIELD(m_oCollisionSettings, 0, "Collision settings"))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhSpawnFakeCollisionGo, "a test spawner is damaged or cut short")

void zCVhSpawnFakeCollisionGo::StaticConstructor(zCMetaClass* meta) {
  SetUpSpawner(meta, "_Test - Spawn Fake Collision", 0);
  zDeclareMemberList(meta, GetMemberList());
}

zCVhSpawnFakeCollisionGo::zCVhSpawnFakeCollisionGo() { m_bNeedsUpdate = true; }

zCVhSpawnFakeCollisionGo::~zCVhSpawnFakeCollisionGo() {
  if (!m_pBody) return;
  // The layer gives up the body before it is deleted, the same order as in Stop.
  if (m_pRunManager && m_iCollisionLayer >= 0) m_pRunManager->m_oCollisionManager.RemoveBody(zUInt(m_iCollisionLayer), m_pBody);
  zVhDeleteCollisionEntry(m_pBody);
}

void zCVhSpawnFakeCollisionGo::Start() {
  zCPosRotGo::Start();
  // The body from an earlier start is kept, along with its layer.
  if (m_pBody) return;
  m_pBody = zVhNewCollisionEntry(this, GetMetaClass(), &m_oCollisionSettings);
  // Placed before it joins the layer, so the layer does not receive a body without its position.
  zVhCollisionBodyPlaceAt(*m_pBody, GetPosition());
  m_pRunManager = zVhFindRunManager(m_pScene);
  // The layer number is saved as a plain field and so can be loaded without passing through
  // UI_SetCollisionLayer; the range is tested here for that reason. With a number out of range the
  // body still exists and is drawn, but belongs to no layer.
  if (m_pRunManager && m_iCollisionLayer >= 0 && zUInt(m_iCollisionLayer) < zCVhRunCollisionManager::kLayerCount)
    m_pRunManager->m_oCollisionManager.AddBody(zUInt(m_iCollisionLayer), m_pBody);
}

void zCVhSpawnFakeCollisionGo::UI_SetCollisionLayer(zInt32 iLayer) {
  // A layer outside the manager's lists is none.
  if (iLayer < -1 || iLayer >= zInt32(zCVhRunCollisionManager::kLayerCount)) iLayer = -1;
  // Before a start or after a stop there is no body to move. Only the number changes then, and the
  // next Start uses it.
  if (m_pBody && m_pRunManager) {
    if (m_iCollisionLayer >= 0) m_pRunManager->m_oCollisionManager.RemoveBody(zUInt(m_iCollisionLayer), m_pBody);
    if (iLayer >= 0) m_pRunManager->m_oCollisionManager.AddBody(zUInt(iLayer), m_pBody);
  }
  // Written last, because the removal above still needs the old layer. Changing 1 to 3 removes the
  // body from 1, adds it to 3, then stores 3.
  m_iCollisionLayer = iLayer;
}

void zCVhSpawnFakeCollisionGo::Stop() {
  if (m_pBody) {
    // The same range test as in Start, so a body that was not added for its layer number is not
    // removed either.
    if (m_pRunManager && m_iCollisionLayer >= 0 && zUInt(m_iCollisionLayer) < zCVhRunCollisionManager::kLayerCount)
      m_pRunManager->m_oCollisionManager.RemoveBody(zUInt(m_iCollisionLayer), m_pBody);
    // The spawner owns the body it created and deletes it here; clearing the pointer lets the next
    // Start create a new one.
    zVhDeleteCollisionEntry(m_pBody);
    m_pBody = nullptr;
  }
  m_pRunManager = nullptr;
  zCPosRotGo::Stop();
}

void zCVhSpawnFakeCollisionGo::Update(const zSTimePair* time) {
  zCPosRotGo::Update(time);
  if (m_pBody) zVhCollisionBodyMoveTo(*m_pBody, GetPosition());
}

void zCVhSpawnFakeCollisionGo::DrawDebug(zIDebugDrawer& drawer) {
  zCPosRotGo::DrawDebug(drawer);
  if (m_pBody) zVhDebugDrawCollision(*m_pBody, drawer);
}

// ---------------------------------------------------------------------------------------------------
// Ray spawner

Z_MEMBER_LIST(zCVhSpawnFakeRaycastGo,
  Z_FIELD(m_iCollisionLayer, 0, "Collision Layer"),
  Z_FIELD(m_fRayLength, 0, "Ray length settings"))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhSpawnFakeRaycastGo, "a test spawner is damaged or cut short")

void zCVhSpawnFakeRaycastGo::StaticConstructor(zCMetaClass* meta) {
  SetUpSpawner(meta, "_Test - Spawn Fake Raycast", 0);
  zDeclareMemberList(meta, GetMemberList());
}

zCVhSpawnFakeRaycastGo::zCVhSpawnFakeRaycastGo() { m_bNeedsUpdate = true; }

void zCVhSpawnFakeRaycastGo::Update(const zSTimePair* time) {
  zCPosRotGo::Update(time);
  zCVhRunManager* manager = zVhFindRunManager(m_pScene);
  // With no manager or a layer out of range, the last measured distance stays and goes on being
  // drawn.
  if (!manager || m_iCollisionLayer < 0 || zUInt(m_iCollisionLayer) >= zCVhRunCollisionManager::kLayerCount) return;
  const zCVec3 start = GetPosition();
  const zCVec3 end = start + ForwardOf(GetRotation()) * m_fRayLength;
  zCTArray<zSVhSegmentHit> hits;
  manager->m_oCollisionManager.TestSegment(zUInt(m_iCollisionLayer), start, end, hits);
  zFloat nearest = kNoHit;
  // All hits are compared, so nothing depends on the order in which the manager reports them.
  for (const zSVhSegmentHit& hit : hits) nearest = std::min(nearest, hit.m_fDistance);
  // For a ray of length 10, hits at 7.5 and 4 give 4. Without hits the result is 10, not kNoHit,
  // so the drawn line ends at the ray's own length.
  m_fHitDistance = hits.IsEmpty() ? m_fRayLength : nearest;
}

void zCVhSpawnFakeRaycastGo::DrawDebug(zIDebugDrawer& drawer) {
  zCPosRotGo::DrawDebug(drawer);
  const zCVec3 start = GetPosition();
  const zCVec3 forward = ForwardOf(GetRotation());
  // Both segments share this point; without a hit it is the ray's end, and the red part shrinks to
  // nothing.
  const zCVec3 hit = start + forward * m_fHitDistance;
  drawer.DrawLineColoured(start, hit, 1.0f, zCColor(1.0f, 1.0f, 1.0f, 1.0f), zSDrawParams::zSDrawParamsDefault);
  drawer.DrawLineColoured(hit, start + forward * m_fRayLength, 1.0f, zCColor(1.0f, 0.0f, 0.0f, 1.0f),
                          zSDrawParams::zSDrawParamsDefault);
}

// ---------------------------------------------------------------------------------------------------
// Entity spawner

Z_MEMBER_LIST(zCVhSpawnFakeEntityGo,
  zVhBetween(2, 3, Z_DROPPED(zInt32, "")),
  zSince(3, zShownAt(1, Z_FIELD(m_oSpawnData, 0, "Spawn Data"))),
  zSince(5, zShownAt(2, Z_FIELD(m_fSpawnDelay, 0xcf221d, "Spawn Delay"))),
  Z_SAVED(m_oSpawn),
  zShownAt(0, Z_FIELD(m_oDebugDrawnSettings, 0, "Debug draw settings")),
  zSince(4, zShownAt(3, Z_FIELD_WITH(m_pAiShipSettings, 0xcf221d, "Ship", zVhSaveGoPtr<zCTGoPtr<zIVhShipGo>>))),
  zSince(4, zShownAt(4, Z_FIELD_WITH(m_pEntityGroupSettings, 0xcf221d, "Run Entity Group", zVhSaveGoPtr<zCTGoPtr<zCGameObject>>))),
  zSince(4, zShownAt(5, Z_FIELD(m_uEntityCount, 0xcf221d, "Entity Count"))))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhSpawnFakeEntityGo, "a test spawner is damaged or cut short")

void zCVhSpawnFakeEntityGo::StaticConstructor(zCMetaClass* meta) {
  SetUpSpawner(meta, "_Test - Spawn Fake Entity", 5);
  meta->SetIcon("@ui\\24-em-down.png"_zl);
  zDeclareMemberList(meta, GetMemberList());
}

zCVhSpawnFakeEntityGo::zCVhSpawnFakeEntityGo() {
  zCTGoPtr<zIVhShipGo>::MakeAttached(&m_pAiShipSettings, this);
  zCTGoPtr<zCGameObject>::MakeAttached(&m_pEntityGroupSettings, this);
  m_bNeedsUpdate = true;
}

zCVhSpawnFakeEntityGo::~zCVhSpawnFakeEntityGo() {
  // The manager is set only between a successful Start and the Stop, so a record that never joined
  // a run is not released.
  if (m_pRunManager) m_oSpawn.ReleaseFromRun();
}

// The pointer accepts any game object, so a target of another type gives null, just like an
// unbound one.
zCVhRunEntityGroupGo* zCVhSpawnFakeEntityGo::GetGroupGo() const {
  return dynamic_cast<zCVhRunEntityGroupGo*>(m_pEntityGroupSettings.Get());
}

// The AI ship design wins over the group when both are bound. The pattern is not copied:
// m_pPattern points into the design's settings, so it has to be taken again after the pointers are
// bound anew, and before BuildPath reads it.
void zCVhSpawnFakeEntityGo::TakePattern() {
  const zIVhShipGo* ship = m_pAiShipSettings.Get();
  const auto* settings = ship ? dynamic_cast<const zCVhAIShipSettings*>(ship->m_pSettings) : nullptr;
  if (settings) {
    m_oSpawnData.m_pPattern = &settings->m_oPatternData;
    return;
  }
  zCVhRunEntityGroupGo* group = GetGroupGo();
  m_oSpawnData.m_pPattern = group ? &group->GetSettings()->m_oPatternData : nullptr;
}

// The order matters: the pattern comes from the bound designs, and the path from the pattern.
void zCVhSpawnFakeEntityGo::PostRegister() {
  zCPosRotGo::PostRegister();
  BindByName(m_pAiShipSettings);
  BindByName(m_pEntityGroupSettings);
  TakePattern();
  m_oSpawnData.BuildPath();
}

void zCVhSpawnFakeEntityGo::Start() {
  zCPosRotGo::Start();
  // Delay and flag are reset, so a scene started again spawns again.
  m_fElapsedDelay = 0.0f;
  m_bSpawned = false;
  zCVhLibraryGo* library = FindLibrary(m_pScene);
  zCVhRunManager* manager = zVhFindRunManager(m_pScene);
  // Leaves m_pRunManager null, and that keeps Update from spawning for the whole run.
  if (!library || !manager) return;
  m_oSpawn.m_pLibrary = library;
  m_oSpawn.LinkToRunManager(*manager);
  m_pRunManager = manager;
  // A delay of 0 has to be handled here: Update returns as soon as the elapsed time has reached
  // the delay, which at 0 is already so in the first frame.
  if (m_fSpawnDelay <= 0.0f) Spawn();
}

void zCVhSpawnFakeEntityGo::Update(const zSTimePair* time) {
  zCPosRotGo::Update(time);
  if (!m_pRunManager || m_bSpawned || !time) return;
  if (m_fElapsedDelay >= m_fSpawnDelay) return;
  m_fElapsedDelay += time->m_fDt;
  // With a delay of 1 and frames of 0.4 the sum goes 0.4, 0.8, 1.2, so the spawn happens in the
  // third frame.
  if (m_fElapsedDelay >= m_fSpawnDelay) Spawn();
}

void zCVhSpawnFakeEntityGo::Spawn() {
  // Set before anything can fail, so there is one attempt per start even when no design is bound.
  m_bSpawned = true;
  BindByName(m_pAiShipSettings);
  BindByName(m_pEntityGroupSettings);
  zIVhShipGo* ship = m_pAiShipSettings.Get();
  if (ship && ship->m_pSettings) {
    TakePattern();
    // Built again because the pointers may have been bound only just now; the spawn point and the
    // path are handed on straight after.
    m_oSpawnData.BuildPath();
    m_oSpawn.SpawnShip(*ship->m_pSettings, m_oSpawnData.m_v3SpawnPoint, &m_oSpawnData, 2, false);
    return;
  }
  zCVhRunEntityGroupGo* groupGo = GetGroupGo();
  if (!groupGo) return;
  zCVhRunEntityGroupSettings& settings = *groupGo->GetSettings();
  // Taken from the group directly: this branch has no usable ship design, so the group's pattern
  // applies.
  m_oSpawnData.m_pPattern = &settings.m_oPatternData;
  m_oSpawnData.BuildPath();
  zCVhRunEntityGroup* group = zVhSpawnEntityGroup(m_oSpawn, settings, m_oSpawnData.m_v3SpawnPoint, &m_oSpawnData, 2);
  if (!group) return;
  // The count is set after the group is made but before the alive call queued below can run.
  group->m_uEntityCount = m_uEntityCount;
  // A tested group skips its approach: the alive call is the first of the spawning state.
  if (m_pScene) zPostMemberCall(m_pScene->m_oDeferredCalls, group->m_aoCallbacks[zCVhRunEntityGroup::kCallAlive], 0);
}

void zCVhSpawnFakeEntityGo::Stop() {
  if (m_pRunManager) {
    // The record is released while the manager is still there. The library pointer is dropped
    // afterwards, and the next Start sets it again.
    m_oSpawn.ReleaseFromRun();
    m_oSpawn.m_pLibrary = nullptr;
  }
  m_pRunManager = nullptr;
  zCPosRotGo::Stop();
}

void zCVhSpawnFakeEntityGo::DrawDebug(zIDebugDrawer& drawer) {
  zCPosRotGo::DrawDebug(drawer);
  // Edited, the designer sees where the pattern would fly; playing, the path that was built.
  if (m_oDebugDrawnSettings.m_bDrawPath) m_oSpawnData.DrawDebug(drawer, zCVec3::Zero, !IsStarted(), 1.0f);
  m_oSpawn.DrawDebug(drawer, m_oDebugDrawnSettings);
}
