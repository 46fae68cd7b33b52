/*
 * Runs a group of run entities from spawn to deletion, and holds the settings that place its
 * members. Spawning links the group to its spawn and run, then Start builds its nodes, icon and
 * threat cards and enters the first state. The states lead from waiting through incoming and
 * engaged to destroyed, mostly by calls posted on the scene's deferred list, so a state is not
 * swapped in the middle of its own update. While engaged, the group owns its entities and moves
 * along the spawn data's path. Entities that are done go to a second list, freed at the end of
 * Update. The destroyed state only queues the group; zVhUnlinkAndDeleteMember takes it out of its
 * lists and deletes it.
 */
#include "game/run/zVhRunEntityGroup.h"

#include "common/math/zDebugDrawer.h"
#include "common/math/zRandom.h"
#include "common/reflection/zLoadReport.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/game/zGameScene.h"
#include "engine/ui/zUIWindow.h"
#include "game/records/zVhFormations.h"
#include "game/records/zVhPlayer.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhMessageBoxManager.h"
#include "game/hud/zVhNameTables.h"
#include "game/hud/zVhOffscreenIcon.h"
#include "game/hud/zVhStaticPictures.h"
#include "game/kit/zVhMemberRows.h"
#include "game/run/zVhDebugDrawSettings.h"
#include "game/run/zVhRunCamera.h"
#include "game/run/zVhRunEntity.h"
#include "game/run/zVhRunManager.h"
#include "game/run/zVhRunTrack.h"
#include "game/run/zVhSpawn.h"
#include "game/run/zVhSpawnData.h"
#include "game/run/zVhThreatPictos.h"
#include "game/ship/zVhLibraryGo.h"

#include <algorithm>
#include <cmath>

namespace {

// Without a track the indicator and the camera take this as the view's reach.
constexpr zFloat kNoTrackViewDist = 100000.0f;
// A vector shorter than this (squared) gives no direction.
constexpr zFloat kMinDirectionSq = 3.0e-6f;
// The follower's reach of a path point while the group flies.
constexpr zFloat kValidationDist = 0.1f;
// The library sounds of a group coming in and of its members appearing.
constexpr zUInt32 kIncomingSound = 7;
constexpr zUInt32 kEngagedSound = 8;
// The menu text announcing a kind never met, and how long its message stays.
constexpr zUInt32 kNewThreatText = 189;
constexpr zFloat kNewThreatTime = 10.0f;

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Settings

// Rows the file holds in order; the editor lists the formation first, the test formation's count
// with it, then the preview's start and the pattern. Older versions held values
// nothing reads any more: read into temporaries and forgotten.
Z_MEMBER_LIST(zCVhRunEntityGroupSettings,
  zOnlyBefore(11, Z_DROPPED(zCString, "")),
  zVhBetween(11, 11, Z_DROPPED(zCVhPatternData, "")),
  zOnlyBefore(10, Z_DROPPED(zFloat, "fTemp")),
  zOnlyBefore(4, Z_DROPPED(zUInt32, "uTemp")),
  zShownAt(0, Z_FIELD(m_iEntityIndex, 0, "Entity Index")),
  zVhShownIn("Spawn Pos", 1, Z_FIELD(m_uRowCount, 0, "Nb Row")),
  zVhShownIn("Spawn Pos", 2, zSince(2, Z_FIELD(m_fSpacing, 0, "Spacing"))),
  zVhShownIn("Spawn Pos", 3, zSince(2, Z_FIELD(m_bCircle, 0, "Circle"))),
  zVhShownIn("Spawn Pos", 4, zSince(2, Z_FIELD(m_fRandRadius, 0, "Random Radius"))),
  zVhShownIn("Spawn Pos", 5, zSince(8, Z_FIELD(m_fRandRadiusMin, 0, "Random Radius Min"))),
  zVhBetween(6, 6, Z_DROPPED(zCVhSpawnData, "oSpawnData")),
  zVhShownIn("Pattern", 9, zSince(7, Z_FIELD(m_oPatternData, 0, "Pattern"))),
  zVhBetween(9, 9, Z_DROPPED(zFloat, "fTemp")),
  zVhBetween(9, 9, Z_DROPPED(zFloat, "fTemp")),
  zOnlyBefore(12, Z_DROPPED(zCVec3, "")),
  zOnlyBefore(12, Z_DROPPED(zCVec3, "")),
  zOnlyBefore(12, Z_DROPPED(zCVec3, "")),
  zOnlyBefore(12, Z_DROPPED(zCVec3, "")),
  zVhBetween(1, 4, Z_DROPPED(zFloat, "fTemp")),
  zVhBetween(3, 4, Z_DROPPED(zFloat, "fTemp")),
  zVhBetween(1, 4, Z_DROPPED(bool, "bTemp")),
  zVhBetween(1, 4, Z_DROPPED(bool, "bTemp")),
  zVhShownIn("Spawn Pos", 6, Z_SHOWN(m_uTestFormationCount, 0, "Test Formation Count")),
  zVhShownIn("Pattern", 7, Z_SHOWN(m_v3TestPatternPos, 0, "Test Spawn Pos")),
  zVhShownIn("Pattern", 8, Z_SHOWN(m_bTestMirror, 0, "Test Mirror")))
Z_SERIALIZE_MEMBER_LIST_WHOLE_REPORTED(zCVhRunEntityGroupSettings, "entity group settings are damaged or cut short")

void zCVhRunEntityGroupSettings::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Entity Group Settings"_zl);
  // The minor number, 12, is what the version bounds in the member list count against: rows marked
  // as only before 12 are not in files of the present version. A new saved row needs a higher
  // number here and a matching bound there.
  meta->SetVersion(1, 12);
  zDeclareMemberList(meta, GetMemberList());
}

// The group keeps a pointer to these settings, not a copy, so they must outlive it. The caller
// gets a bare pointer and has to see to its deletion.
zCVhRunEntityGroup* zCVhRunEntityGroupSettings::CreateRunTimeObject() { return new zCVhRunEntityGroup(this); }

// Appends the places to the array and leaves what it already held. At most kMaxEntities are
// placed, and a ring may place fewer than asked, so callers must go by the array's count and not
// by uCount.
void zCVhRunEntityGroupSettings::ComputeFormation(const zCVec3& centre, const zCVec3& direction, zUInt32 uCount,
                                                  zCTArray<zCVec3>& out) const {
  const zUInt32 count = std::min(uCount, kMaxEntities);
  // A row count of 0 from a file would divide by nothing; the editor's minimum is 1.
  const zUInt32 rows = std::clamp(m_uRowCount, 1u, kMaxRowCount);
  // Taken before the array grows: it marks where this call's places begin. The pointer to them is
  // fetched after the growth, which may move the storage.
  const zUInt first = out.GetCount();
  out.AppendDefault(count);
  zCVec3* places = out.GetItems() + first;
  if (!m_bCircle) {
    zVhRowFormation(centre, places, direction, count, rows, m_fSpacing, m_fSpacing);
  } else {
    const zUInt32 placed = zVhRingFormation(centre, places, count, rows, 0.5f * m_fSpacing, m_fSpacing);
    // The ring reports how many places it filled, and the unfilled rest is cut off. With 3 places
    // already in the array, 10 asked for and 8 filled, the array ends at 11 rather than 13.
    out.Truncate(first + placed);
  }
}

void zCVhRunEntityGroupSettings::DrawPreview(zIDebugDrawer& drawer, const zCVec3& position) const {
  // The preview looks along heading 3, towards -z.
  constexpr zInt32 kPreviewHeading = 3;
  m_oPatternData.DrawPreview(drawer, kPreviewHeading, m_v3TestPatternPos, position, 1.0f, m_bTestMirror);
  zCTArray<zCVec3> places;
  // The direction is -z to agree with the heading given to the pattern, so formation and path face
  // the same way in the preview.
  ComputeFormation(position, zCVec3(0.0f, 0.0f, -1.0f), m_uTestFormationCount, places);
  const zCVec3 up(0.0f, 1.0f, 0.0f);
  for (const zCVec3& place : places) {
    // The two circles bound the band in which SpawnEntities scatters a member around its place:
    // dark grey for the inner radius, lighter grey for the outer.
    drawer.DrawCircle(place, m_fRandRadiusMin, up, zSDrawParams(zCColor(0.25f, 0.25f, 0.25f, 1.0f)));
    drawer.DrawCircle(place, m_fRandRadius, up, zSDrawParams(zCColor(0.5f, 0.5f, 0.5f, 1.0f)));
    drawer.DrawPointMarker(place, zCColor(1.0f, 1.0f, 1.0f, 1.0f), 0.0f, 0.1f, zSDrawParams::zSDrawParamsDefault);
  }
}

// ---------------------------------------------------------------------------------------------------
// Group

zCVhRunEntityGroup::zCVhRunEntityGroup(zCVhRunEntityGroupSettings* pSettings) : m_pSettings(pSettings) {
  // The nodes get only their identity here. Linking them needs the faction and the run, which are
  // assigned after construction, so Start does it.
  for (zCVhGlobalPositioningNode& node : m_aoPositioningNodes) {
    node.m_pOwner = this;
    node.m_pOwnerMetaClass = GetStaticMetaClass();
    node.m_iKind = kNodeKind;
  }
  m_oFollower.m_fValidationDist = kValidationDist;
}

zCVhRunEntityGroup::~zCVhRunEntityGroup() {
  // A posted call refers to a callback inside this object, so pending ones are dropped before
  // anything is torn down. Once the group has no run manager there is no list to reach from here,
  // so whoever takes it out of the run must drop the calls beforehand.
  if (zCTNodeList<zCDeferredCall>* calls = GetDeferredCalls()) {
    for (zCMemberCallback& callback : m_aoCallbacks) zDropMemberCalls(*calls, callback);
  }
  DestroyAllEntities();
  m_oPathParticles.Destroy();
  // The indicator points to the tool tip, so it goes first; LeaveRun keeps the same order. After
  // LeaveRun these pointers are null and the deletes do nothing.
  delete m_pIndicator;
  delete m_pMarker;
  delete m_pToolTip;
  for (zCVhGlobalPositioningNode& node : m_aoPositioningNodes) {
    if (node.m_pParent) zCVhGlobalPositioningNode::Unlink(&node, node.m_pParent);
  }
}

zCTNodeList<zCDeferredCall>* zCVhRunEntityGroup::GetDeferredCalls() const {
  // Null without a run or a scene, which is a normal case for a group outside a run; callers test
  // for it.
  return m_pRunManager && m_pRunManager->m_pScene ? &m_pRunManager->m_pScene->m_oDeferredCalls : nullptr;
}

void zCVhRunEntityGroup::PostCall(zUInt32 uSlot) {
  // Without a scene the request is lost, and with it the state change it would have brought.
  if (zCTNodeList<zCDeferredCall>* calls = GetDeferredCalls()) zPostMemberCall(*calls, m_aoCallbacks[uSlot], 0);
}

// The path stays in the spawn data. It can be null or empty, and the callers check for both before
// reading a waypoint.
const zCVhPath* zCVhRunEntityGroup::GetPath() const { return m_pSpawnData ? &m_pSpawnData->m_aPath : nullptr; }

// From here on the group owns the entity and frees it through Release.
void zCVhRunEntityGroup::AddEntity(zCVhRunEntity* pEntity) { m_apEntities.Append(pEntity); }

void zCVhRunEntityGroup::MarkForRelease(zCVhRunEntity* pEntity) {
  // The entity is queued only if it was still among the living members. A second request for the
  // same one finds nothing to remove, which keeps it from being queued, and later deleted, twice.
  if (m_apEntities.RemoveValue(pEntity)) m_apDeadEntities.Append(pEntity);
}

void zCVhRunEntityGroup::Release(zCVhRunEntity* pEntity) {
  // The entity leaves the run while it still knows its group. The link is cut only then, so its
  // destructor no longer sees a group.
  if (pEntity->m_pRunManager) pEntity->m_pRunManager->RemoveEntity(pEntity);
  pEntity->m_pGroup = nullptr;
  delete pEntity;
}

void zCVhRunEntityGroup::FlushEntitiesToDestroy() {
  // An entity freed here may not queue another; the array is taken first all the same.
  zCTArray<zCVhRunEntity*> dead;
  // After the swap the member list is empty, so an entity queued during the loop would wait there
  // for the next flush instead of changing the array being walked.
  std::swap(dead, m_apDeadEntities);
  for (zCVhRunEntity* entity : dead) Release(entity);
}

void zCVhRunEntityGroup::DestroyAllEntities() {
  // Each entity is off the list before it is released, so a request to mark it during its teardown
  // finds nothing. The closing flush frees those that had been marked earlier.
  while (!m_apEntities.IsEmpty()) {
    zCVhRunEntity* entity = m_apEntities[0];
    m_apEntities.RemoveAt(0);
    Release(entity);
  }
  FlushEntitiesToDestroy();
}

// Makes the members around the group's present position. An entry that yields no entity is skipped
// and the others still appear, so the group can end up with fewer members than m_uEntityCount.
void zCVhRunEntityGroup::SpawnEntities() {
  if (!m_pSettings) return;
  const zCVec3 direction = m_pSpawnData ? m_pSpawnData->m_v3SpawnDir : zCVec3(0.0f, 0.0f, 1.0f);
  const zCVhPath* path = GetPath();
  // Members start at the first waypoint's speed along the spawn direction, or at rest when there
  // is no path.
  const zCVec3 velocity = path && !path->IsEmpty() ? direction * (*path)[0].m_fSpeed : zCVec3::Zero;
  zCTArray<zCVec3> places;
  m_pSettings->ComputeFormation(m_v3Position, direction, m_uEntityCount, places);
  const zFloat radiusMin = m_pSettings->m_fRandRadiusMin;
  const zFloat radiusSpan = m_pSettings->m_fRandRadius - radiusMin;
  zCTNodeList<zCDeferredCall>* calls = GetDeferredCalls();
  for (zUInt i = places.GetCount(); i-- > 0;) {
    // The angle comes in thousandths of a turn: a draw of 250 gives a quarter turn, where the sine
    // is 1 and the cosine 0, so the offset points along +x.
    const zFloat theta = 2.0f * zPI * zFloat(zRand() % 1000) * 0.001f;
    // With an inner radius of 2, an outer one of 6 and a draw of 500, the offset is 2 + 4 * 0.5 =
    // 4. The inner radius is reached at 0, while a draw of 999 stays just short of the outer one.
    const zFloat rho = radiusMin + radiusSpan * zFloat(zRand() % 1000) * 0.001f;
    // The scatter is horizontal; the height stays that of the formation.
    const zCVec3 place = places[i] + zCVec3(std::sin(theta) * rho, 0.0f, std::cos(theta) * rho);
    if (m_pSettings->m_iEntityIndex < 0 || !m_pRunManager) continue;
    zCVhRunEntity* entity = zVhSpawnRunEntity(*m_pRunManager, m_pSettings->m_iEntityIndex, *this, place, direction);
    if (!entity) continue;
    entity->m_v3Velocity = velocity;
    // The entity stays in its spawning state until this call runs at the flush. The velocity is
    // set beforehand, so it is in place when the entity becomes alive.
    if (calls) zPostMemberCall(*calls, entity->m_oSpawnedCall, 0);
  }
}

void zCVhRunEntityGroup::FollowPath(zFloat fDt) {
  // Cleared first, so that a group without a path, or one for which the follower gives no target,
  // reports state 0 and not that of an earlier frame.
  m_iWaypointState = 0;
  const zCVhPath* path = GetPath();
  if (!path || path->IsEmpty()) return;
  const zInt32 index = m_oFollower.m_iIndex;
  // The follower's index is -1 after a reset, and this takes the first waypoint for that as well
  // as for an index past the end.
  const zCVhWaypoint& current = index >= 0 && zUInt(index) < path->GetCount() ? (*path)[zUInt(index)] : (*path)[0];
  m_oFollower.m_v3Position = m_v3Position;
  // The third argument is the length of this frame's step: 0.05 s at a speed of 40 lets the group
  // go 2 units.
  const zCVhWaypoint* target = m_oFollower.Follow(fDt, *path, fDt * current.m_fSpeed, true);
  m_v3Position = m_oFollower.m_v3Position;
  // Without a target the new position is kept, and the velocity stays what it was.
  if (!target) return;
  zCVec3 direction = target->m_v3Position - m_v3Position;
  const zFloat lengthSq = direction.GetSquaredNorm();
  // For an offset of (3, 0, 4) the squared length is 25 and the direction becomes (0.6, 0, 0.8);
  // at a speed of 10 the velocity is (6, 0, 8). Almost on the target, the division is skipped, so
  // the tiny offset stands in as direction and the velocity comes out near zero.
  if (lengthSq > kMinDirectionSq) direction *= 1.0f / std::sqrt(lengthSq);
  m_v3Velocity = m_oFollower.m_bStopped ? zCVec3::Zero : direction * target->m_fSpeed;
  m_iWaypointState = target->m_iState;
}

void zCVhRunEntityGroup::UpdateEntities(const zSTimePair& time) {
  // An update may move its entity to the release list: walk a copy.
  zCTArray<zCVhRunEntity*> entities;
  // The copied pointers stay valid through the loop because marking only moves an entity to the
  // other list; the deletion waits for the flush at the end of Update.
  entities.Assign(m_apEntities);
  for (zCVhRunEntity* entity : entities) entity->Update(time);
}

void zCVhRunEntityGroup::Update(const zSTimePair& time) {
  // The state goes first because it may move the group. The nodes and the indicator below then
  // take this frame's position and velocity.
  if (m_pfnState) (this->*m_pfnState)(kUpdate, time);

  const bool hovered = m_pRunManager && m_pRunManager->m_pHoveredGroup == this;
  if (!hovered) {
    // Runs once when the pointer leaves: ResetPreview clears the flag tested here. The hover time
    // is zeroed in any case, so the delay in Hover must be met by one unbroken hover.
    if (m_bHovered) ResetPreview();
    m_fHoverTime = 0.0f;
  }
  // While paused the timer keeps its value, so the path stays shown for as long as the pause
  // lasts.
  if (!m_bPreviewPaused) m_fPreviewTimer -= time.m_fDt;
  const bool hidden = m_pSpawnData && m_pSpawnData->m_bHideIndicator;
  const bool playing = m_pRunManager && m_pRunManager->m_bPlayActive;
  if (m_fPreviewTimer > 0.0f && !hidden && playing) {
    const zCVhPath* path = GetPath();
    // Started only when not yet running; otherwise the effect would begin anew in each frame of
    // the preview.
    if (path && !path->IsEmpty() && !m_oPathParticles.m_bRunning) m_oPathParticles.Start();
  } else {
    m_oPathParticles.m_bRunning = false;
  }
  m_oPathParticles.Update(m_pRunManager ? m_pRunManager->GetEffectDt(time.m_fDt) : time.m_fDt);

  for (zCVhGlobalPositioningNode& node : m_aoPositioningNodes) {
    node.m_bHasPosition = true;
    node.m_v3Position = m_v3Position;
    node.m_bHasVelocity = true;
    node.m_v3Velocity = m_v3Velocity;
  }
  UpdateIndicator(time);
  // Comes last, when the state has finished walking the entities and nothing in this update uses
  // them any more.
  FlushEntitiesToDestroy();
}

void zCVhRunEntityGroup::UpdateIndicator(const zSTimePair& time) {
  if (!m_pIndicator) return;
  const bool hidden = m_pSpawnData && m_pSpawnData->m_bHideIndicator;
  // The waypoint state is the one FollowPath stored, so a path can hide the icon along a stretch
  // by giving its waypoints state 2.
  if (m_iWaypointState == 2 || !m_pRunManager || !m_pRunManager->m_bPlayActive || hidden) {
    m_pIndicator->SetVisibleNow(false);
    return;
  }
  m_pIndicator->SetVisibleNow(true);
  const zFloat limit = m_pRunManager->m_pTrack ? m_pRunManager->m_pTrack->m_fViewDist : kNoTrackViewDist;
  zCVec3 point = m_v3Position;
  const zFloat length = point.GetNorm();
  // A group beyond the limit is drawn in its direction from the origin at the limit's distance:
  // 4000 away with a limit of 1000, the point is scaled by 0.25. The test for a length above 0
  // guards the division should the limit itself be 0.
  if (length >= limit && length > 0.0f) point *= limit / length;
  // In view the group is seen: its indicator fades.
  m_pIndicator->m_bFadeOut = length < limit;
  if (m_pRunManager->m_pCamera) m_pIndicator->PlaceAtWorldPoint(point, m_pRunManager->m_pCamera->m_oCamera);
  m_pIndicator->Update(time);
}

zCVhRunEntitySettings* zCVhRunEntityGroup::GetKindSettings() const {
  // The index comes from a level file: only the library's twenty slots name a kind.
  const zInt32 kind = m_pSettings ? m_pSettings->m_iEntityIndex : -1;
  // Callers must expect null. A result that is not null also proves that m_pSettings is set, which
  // AnnounceNewThreat relies on.
  if (!m_pLibrary || kind < 0 || kind >= kKindCount) return nullptr;
  return m_pLibrary->GetRunEntitySettings(kind);
}

// Needs the library, faction, position, spawn data and run to be set already, as
// zVhSpawnEntityGroup does. Icon, cards and node links are made only where there are none yet.
void zCVhRunEntityGroup::Start() {
  zCVhRunEntitySettings* kind = GetKindSettings();
  if (m_pRunManager) {
    zCVhGlobalPositioningNode& first = m_aoPositioningNodes[0];
    zCVhGlobalPositioningNode& second = m_aoPositioningNodes[1];
    for (zCVhGlobalPositioningNode* node : {&first, &second}) {
      node->m_bHasRadius = true;
      node->m_fRadius = 1.0f;
      node->m_bHasPosition = true;
      node->m_v3Position = m_v3Position;
    }
    // The first node stands under the group's own faction. A node that already has a parent is
    // left alone, so it is not linked twice.
    if (zCVhGlobalPositioningNode* root = m_pRunManager->GetFactionRoot(m_iFaction); root && !first.m_pParent)
      zCVhGlobalPositioningNode::AddChild(root, &first);
    // The second node stands among the other side's: the player's groups among faction 2, any
    // other among faction 1.
    if (zCVhGlobalPositioningNode* root = m_pRunManager->GetFactionRoot(m_iFaction == 1 ? 2 : 1); root && !second.m_pParent)
      zCVhGlobalPositioningNode::AddChild(root, &second);
    if (m_pRunManager->m_pScene)
      m_oPathParticles.Create(&m_pRunManager->m_pScene->m_oSceneGraph.m_oRoot,
                              m_pLibrary ? m_pLibrary->GetMaterial(zCVhParticlesOnPath::kAttackIndicatorMaterial) : nullptr,
                              GetPath(), &m_oFollower);
  }
  // These three calls serve the icon and the preview in whatever state the group is, so they are
  // bound here and cleared in LeaveRun. The other slots are bound by the state that needs them and
  // cleared when it is left.
  m_aoCallbacks[kCallPreview] = zCMemberCallback::Make<zCVhRunEntityGroup, &zCVhRunEntityGroup::OnPreviewCall>(this);
  m_aoCallbacks[kCallAimCamera] = zCMemberCallback::Make<zCVhRunEntityGroup, &zCVhRunEntityGroup::OnAimCameraCall>(this);
  m_aoCallbacks[kCallHover] = zCMemberCallback::Make<zCVhRunEntityGroup, &zCVhRunEntityGroup::OnHoverCall>(this);
  if (m_pRunManager && !m_pIndicator) CreateIcon(kind);
  if (m_pRunManager && kind && !m_pToolTip) {
    m_pToolTip = zVhBuildThreatToolTip(*kind, *m_pRunManager);
    if (m_pIndicator) m_pIndicator->m_pToolTip = m_pToolTip;
  }
  // The marker is the threat's card at the pointer while an entity of the group is hovered. A
  // group whose spawn data hides its indicator is never hovered: it gets none.
  if (m_pRunManager && kind && !m_pMarker && !IsSilent()) {
    // A second card, apart from the icon's tool tip, because it is placed at the pointer. It stays
    // hidden until Hover shows it.
    m_pMarker = zVhBuildThreatToolTip(*kind, *m_pRunManager);
    m_pMarker->SetVisibleNow(false);
  }
  // Comes last because entering a state may already use the icon, the library and the position.
  SwitchState(GetInitialState());
}

// Expects a run manager and reads it untested; the kind may be null, which gives an icon without
// emblems that counts as small.
void zCVhRunEntityGroup::CreateIcon(const zCVhRunEntitySettings* pKind) {
  zCVhGameUiManager& hud = m_pRunManager->m_oHudManager;
  auto* icon = zCVhOffscreenIcon::New();
  if (zCUIWindow* layer = hud.GetLayer("BackLayer"_zl)) icon->SetParent(layer);
  icon->m_pHudManager = &hud;
  const bool small = !pKind || pKind->m_bSmall;
  // Faction 2 has one picture set whatever the size; only the other factions are split into small
  // and big.
  icon->SetPictures(m_iFaction == 2 ? zVhOffscreenPictures : small ? zVhOffscreenNeutralPictures : zVhOffscreenBigNeutralPictures);
  if (pKind) {
    for (zUInt32 i : {zCVhOffscreenIcon::EnabledEmblem, zCVhOffscreenIcon::DisabledEmblem}) {
      zCTResourceRef<zCTexture>& emblem = icon->m_arPictures[i];
      emblem = i == zCVhOffscreenIcon::EnabledEmblem ? pKind->m_rEnableTex : pKind->m_rDisableTex;
      if (!emblem.IsNull()) emblem.Bind();
    }
  }
  icon->m_uCount = m_uEntityCount;
  // The icon holds the addresses of callback slots inside the group, so it may not outlive it.
  // LeaveRun and the destructor both delete it.
  icon->m_pOnHover = &m_aoCallbacks[kCallHover];
  icon->m_pOnClick = &m_aoCallbacks[kCallAimCamera];
  // Hidden until UpdateIndicator finds that it may be shown.
  icon->SetVisibleNow(false);
  m_pIndicator = icon;
}

// The state is left first, while run, icon and entities are still there for its leave branch.
// Pointers are nulled and slots cleared, so the destructor can follow without freeing anything
// twice.
void zCVhRunEntityGroup::LeaveRun() {
  if (m_pfnState) (this->*m_pfnState)(kLeave, zSTimePair{});
  m_pfnState = nullptr;
  // Leaving the engaged state has already done this; the call covers the other states and a group
  // that has none.
  DestroyAllEntities();
  delete m_pIndicator;
  m_pIndicator = nullptr;
  delete m_pMarker;
  m_pMarker = nullptr;
  delete m_pToolTip;
  m_pToolTip = nullptr;
  m_oPathParticles.Destroy();
  m_aoCallbacks[kCallPreview].Clear();
  m_aoCallbacks[kCallAimCamera].Clear();
  m_aoCallbacks[kCallHover].Clear();
  for (zCVhGlobalPositioningNode& node : m_aoPositioningNodes) {
    if (node.m_pParent) zCVhGlobalPositioningNode::Unlink(&node, node.m_pParent);
  }
}

void zCVhRunEntityGroup::SwitchState(FnState pfnState) {
  // Asking for the current state does nothing, so its enter branch, which may spawn entities, is
  // not run again.
  if (m_pfnState == pfnState) return;
  if (m_pfnState) (this->*m_pfnState)(kLeave, zSTimePair{});
  // Changed between the two calls: the leave branch still sees the old state as current, the enter
  // branch the new one. Both get a zero time, so neither may depend on it.
  m_pfnState = pfnState;
  if (m_pfnState) (this->*m_pfnState)(kEnter, zSTimePair{});
}

void zCVhRunEntityGroup::ResetFollower() {
  // With -1 no waypoint is chosen yet, and the path starts over from the group's present position.
  m_oFollower.m_iIndex = -1;
  m_oFollower.m_v3Position = m_v3Position;
  m_oFollower.m_bStopped = false;
  m_oFollower.m_fWaitLeft = 0.0f;
  m_oFollower.m_fValidationDist = kValidationDist;
}

void zCVhRunEntityGroup::WaitAtSpawn(zInt32 iEvent, const zSTimePair&) {
  if (iEvent == kLeave) {
    m_aoCallbacks[kCallAlive].Clear();
    m_aoCallbacks[kCallApproach].Clear();
    return;
  }
  if (iEvent == kEnter) {
    // Two ways out of the wait: one call goes straight to engaged, the other goes through the
    // approach.
    m_aoCallbacks[kCallAlive] = zCMemberCallback::Make<zCVhRunEntityGroup, &zCVhRunEntityGroup::GoEngaged>(this);
    m_aoCallbacks[kCallApproach] = zCMemberCallback::Make<zCVhRunEntityGroup, &zCVhRunEntityGroup::GoIncoming>(this);
  }
  // Reached on entering and on each update, so the group stays on its spawn point even if the
  // spawn data moves it.
  if (m_pSpawnData) m_v3Position = m_pSpawnData->m_v3SpawnPoint;
}

// The number indexes the sound name table without a check, so it must be one of the table's
// entries.
void zCVhRunEntityGroup::PlayLibrarySound(zUInt32 uSound) {
  if (m_pLibrary && !IsSilent()) m_pLibrary->PlaySoundComponent(zVhLibrarySoundNames[uSound]);
}

// The group counts as arrived once the track position reaches its own, and the switch to engaged
// is then posted. It does not follow its path here, and no entity is made yet.
void zCVhRunEntityGroup::Incoming(zInt32 iEvent, const zSTimePair&) {
  const zCVhRunTrack* track = m_pRunManager ? m_pRunManager->m_pTrack : nullptr;
  if (iEvent == kEnter) {
    m_aoCallbacks[kCallApproachDone] = zCMemberCallback::Make<zCVhRunEntityGroup, &zCVhRunEntityGroup::GoEngaged>(this);
    PlayLibrarySound(kIncomingSound);
    m_fPreviewTimer = kPreviewTime;
    if (m_pIndicator) {
      m_pIndicator->m_bEnabled = false;
      m_pIndicator->m_uCount = m_uEntityCount;
    }
    ResetFollower();
  } else if (iEvent == kLeave) {
    m_aoCallbacks[kCallApproachDone].Clear();
  } else {
    // Without a track there is nothing to wait for.
    if (!track || m_fTrackPosition <= track->m_fTrackPos) PostCall(kCallApproachDone);
    if (m_pIndicator) {
      if (track) {
        // For a group at 1500 on a track at 1200 that spawns 600 ahead, the icon gets a value of
        // 300 on a scale of 600; the value falls to 0 on arrival, when the switch is posted.
        m_pIndicator->m_fValueScale = track->m_fSpawnAhead;
        m_pIndicator->m_fValue = m_fTrackPosition - track->m_fTrackPos;
      }
      m_pIndicator->m_uCount = m_uEntityCount;
      m_pIndicator->m_bEnabled = false;
    }
  }
}

void zCVhRunEntityGroup::Engaged(zInt32 iEvent, const zSTimePair& time) {
  if (iEvent == kEnter) {
    m_aoCallbacks[kCallDestroyed] = zCMemberCallback::Make<zCVhRunEntityGroup, &zCVhRunEntityGroup::OnDestroyedCall>(this);
    // Count 0 makes no members. If m_bDestroyWhenEmpty is set, such a group posts its own end at
    // the first update.
    if (m_uEntityCount != 0) SpawnEntities();
    if (!IsSilent()) {
      PlayLibrarySound(kEngagedSound);
      AnnounceNewThreat();
    }
    if (m_pIndicator) m_pIndicator->m_bEnabled = true;
    m_fPreviewTimer = kPreviewTime;
    ResetFollower();
  } else if (iEvent == kLeave) {
    DestroyAllEntities();
    m_aoCallbacks[kCallDestroyed].Clear();
  } else {
    // The group moves before its members update, so a member that asks its group finds this
    // frame's position and velocity.
    if (m_pSpawnData) FollowPath(time.m_fDt);
    UpdateEntities(time);
    // Counted after the update, so members that were marked for release during it no longer count.
    // An empty group without m_bDestroyWhenEmpty stays engaged.
    const zUInt32 alive = m_apEntities.GetCount();
    if (m_bDestroyWhenEmpty && alive == 0) PostCall(kCallDestroyed);
    if (m_pIndicator) m_pIndicator->m_uCount = alive;
  }
}

void zCVhRunEntityGroup::AnnounceNewThreat() {
  zCVhPlayer* player = m_pRunManager ? m_pRunManager->m_pPlayer : nullptr;
  zCVhRunEntitySettings* kind = GetKindSettings();
  if (!player || !kind) return;
  const zUInt32 index = zUInt32(m_pSettings->m_iEntityIndex);
  if (player->IsThreatUnlocked(index)) return;
  // Unlocked before the message is made, so the next group of the same kind returns early above
  // and the kind is announced once.
  player->UnlockThreat(index);
  zCVhRunManager& run = *m_pRunManager;
  // A copy resolves the name without touching the shared settings.
  zCLocalSentence name = kind->m_lsRunEntityName;
  zCString text = run.m_oHudManager.GetMenuText(kNewThreatText);
  // The kind's name goes on a second line after a dash, below the menu text.
  text += "\n - ";
  text += name.GetText();
  zCVhMessageBox* box = zVhAddFloatingMessage(run.m_oMessageBoxManager, kind->m_rEnableTex, text, true, kNewThreatTime,
                                              0.0f, false, false);
  if (box) zVhLeadToThreatEntry(*box, run, zInt32(index));
}

void zCVhRunEntityGroup::StateDestroyed(zInt32 iEvent, const zSTimePair&) {
  if (iEvent != kEnter) return;
  m_fPreviewTimer = 0.0f;
  // Queued and not deleted, because this runs inside the group's own SwitchState, which still uses
  // the object. The zeroed timer lets the next update end the path preview.
  if (m_pSpawn) m_pSpawn->QueueGroupToDestroy(this);
}

void zCVhRunEntityGroup::EnterDestroyedState() { SwitchState(&zCVhRunEntityGroup::StateDestroyed); }

void zCVhRunEntityGroup::ResetPreview() {
  // The timer restarts in full, so the path stays visible for kPreviewTime after the pointer has
  // left.
  m_fPreviewTimer = kPreviewTime;
  m_bPreviewPaused = false;
  m_fHoverTime = 0.0f;
  m_bHovered = false;
  if (m_pMarker) m_pMarker->SetVisibleNow(false);
}

void zCVhRunEntityGroup::RestartPreview(const zCString* pText) {
  m_fPreviewTimer = kPreviewTime;
  // A text that is not empty holds the preview until something resets it; with null or an empty
  // text the timer runs down as usual.
  m_bPreviewPaused = pText && !pText->IsEmpty();
}

void zCVhRunEntityGroup::Hover(const zCVec2& p, zFloat fDt) {
  if ((m_pSpawnData && m_pSpawnData->m_bHideIndicator) || !m_pRunManager) return;
  m_pRunManager->m_pHoveredGroup = this;
  m_fHoverTime += fDt;
  // The time adds up over successive calls: with a delay of 0.5 s and steps of 0.02 s, the card
  // appears after about 25 of them. Until then only the hovered group and the time are recorded.
  if (!m_pLibrary || m_fHoverTime < m_pLibrary->m_f3dHoverToolTipDelay) return;
  m_bHovered = true;
  if (zCTNodeList<zCDeferredCall>* calls = GetDeferredCalls()) {
    // The argument is a null text, so RestartPreview refills the timer without pausing it.
    // Repeated while the hover lasts, this keeps the path shown.
    zPostMemberCall(*calls, m_aoCallbacks[kCallPreview], static_cast<void*>(nullptr));
  }
  if (!m_pMarker) return;
  m_pMarker->SetVisibleNow(true);
  m_pMarker->SetPosition(zInt32(p.m_fX), zInt32(p.m_fY));
  m_pMarker->Relayout();
}

void zCVhRunEntityGroup::AimCameraAtGroup() {
  zCVhRunCamera* camera = m_pRunManager ? m_pRunManager->m_pCamera : nullptr;
  if (!camera) return;
  const zFloat limit = m_pRunManager->m_pTrack ? m_pRunManager->m_pTrack->m_fViewDist : kNoTrackViewDist;
  zCVec3 aim = m_v3Position;
  const zFloat lengthSq = aim.GetSquaredNorm();
  const zFloat length = std::sqrt(lengthSq);
  if (lengthSq > kMinDirectionSq) aim *= 1.0f / length;
  // The camera aims at half the distance, capped at half the view's reach: with a limit of 1000, a
  // group 600 away gives 300 and one 4000 away gives 500. Close to the origin the vector is not
  // normalised, and the aim point stays practically at the origin.
  aim *= 0.5f * std::min(length, limit);
  camera->SetAimPoint(aim);
}

void zCVhRunEntityGroup::OnDestroyedCall(const void*) { EnterDestroyedState(); }
void zCVhRunEntityGroup::OnHoverCall(const void* pHovered) {
  // Runs for both values of the flag, so the preview starts over when the pointer leaves the icon
  // too. A null argument counts as not hovered.
  m_fPreviewTimer = kPreviewTime;
  m_bHovered = pHovered && *static_cast<const bool*>(pHovered);
}
void zCVhRunEntityGroup::OnPreviewCall(const void* pText) {
  // The call carries the text's address in its argument.
  RestartPreview(pText ? *static_cast<const zCString* const*>(pText) : nullptr);
}
void zCVhRunEntityGroup::OnAimCameraCall(const void*) { AimCameraAtGroup(); }

void zCVhRunEntityGroup::DrawDebug(zIDebugDrawer& drawer, const zCVhDebugDrawSettings* pSettings) {
  if (pSettings) {
    if (pSettings->m_bGpn) {
      for (const zCVhGlobalPositioningNode& node : m_aoPositioningNodes)
        zCVhGlobalPositioningNode::DebugDraw(&node, drawer, zCColor(1.0f, 1.0f, 0.0f, 1.0f));
    }
    if (pSettings->m_bLocomotion)
      drawer.DrawLineColoured(m_v3Position, m_v3Position + m_v3Velocity, 0.1f, zCColor(1.0f, 1.0f, 1.0f, 1.0f),
                              zSDrawParams::zSDrawParamsDefault);
  }
  // Drawn even without settings; the nodes and the velocity line above depend on their flags.
  drawer.DrawPointMarker(m_v3Position, zCColor(1.0f, 1.0f, 1.0f, 1.0f), 0.0f, 0.5f, zSDrawParams::zSDrawParamsDefault);
  const zUInt count = m_apEntities.GetCount();
  for (zUInt i = 0; i < count; ++i) m_apEntities[i]->DebugDraw(drawer, i + 1 == count ? pSettings : nullptr);
}

// ---------------------------------------------------------------------------------------------------
// Spawning and the end of a group

zCVhRunEntityGroup* zVhSpawnEntityGroup(zCVhSpawn& spawn, zCVhRunEntityGroupSettings& settings, const zCVec3& position,
                                        zCVhSpawnData* pSpawnData, zInt32 iFaction) {
  zCVhRunEntityGroup* group = settings.CreateRunTimeObject();
  if (!group) return nullptr;
  group->m_pLibrary = spawn.m_pLibrary;
  group->m_iFaction = iFaction;
  // The group is in the spawn's list from here on and must be removed through
  // zVhUnlinkAndDeleteMember, which clears it from there too.
  spawn.m_apGroups.InsertFront(group);
  group->m_pSpawn = &spawn;
  group->m_v3Position = position;
  group->m_pSpawnData = pSpawnData;
  if (zCVhRunManager* run = spawn.m_pRunManager) {
    run->m_oGroups.PushFrontNode(group);
    group->m_pRunManager = run;
  }
  // Only now are the fields complete that Start reads. Without a run it makes no icon, card or
  // node link, but still enters the first state.
  group->Start();
  return group;
}

zCVhRunEntityGroup* zVhSpawnEntityGroupAt(zCVhSpawnData& spawnData, zInt32 iFaction, zCVhSpawn& spawn,
                                          zCVhRunEntityGroupSettings& settings) {
  // The group keeps the address of the spawn data for its path, direction and flags, so the data
  // must outlive it.
  return zVhSpawnEntityGroup(spawn, settings, spawnData.m_v3SpawnPoint, &spawnData, iFaction);
}

void zVhUnlinkAndDeleteMember(zCVhRunEntityGroup* pGroup, zCVhSpawn* pSpawn) {
  if (!pGroup) return;
  // The calls go while the group still knows its scene: leaving the run manager forgets it.
  if (zCTNodeList<zCDeferredCall>* calls = pGroup->GetDeferredCalls()) {
    for (zUInt32 slot = 0; slot < zCVhRunEntityGroup::kCallCount; ++slot) {
      if (slot != zCVhRunEntityGroup::kCallUnused) zDropMemberCalls(*calls, pGroup->m_aoCallbacks[slot]);
    }
  }
  if (pGroup->m_pRunManager) {
    // With a run, the run manager takes the group out; without one, the group is left and unlinked
    // here.
    pGroup->m_pRunManager->DestroyEntityGroup(pGroup);
  } else {
    pGroup->LeaveRun();
    if (pGroup->IsListed()) zCTIntrusiveList<zCVhRunEntityGroup>::Unlink(pGroup);
  }
  if (pSpawn) {
    // Removed from both lists, since a group in the destroyed state stands in the queue as well
    // and a pointer left there would dangle. Both arrays may change here, so a caller must not be
    // walking either of them directly.
    pSpawn->m_apGroups.RemoveValue(pGroup);
    pSpawn->m_apGroupsToDestroy.RemoveValue(pGroup);
  }
  pGroup->m_pSpawn = nullptr;
  pGroup->m_pLibrary = nullptr;
  delete pGroup;
}

