/*
 * Flies lasers, torpedoes and missiles through a run as small state machines and turns what they
 * cross into strikes and blasts. Launch fills in the flight data, hangs a node in the scene and
 * enters flight. Each flight update moves the position, tests the stretch from the node to that
 * position and only then brings the node along, so the node must still hold the previous position
 * during the test. An ordinary strike delivers damage, may put a blast body into a collision layer
 * and switches to dying, which leads to m_bDone. Release undoes the launch. Homing missiles sit in
 * a list headed by their target, so either side can cut the link.
 */
#include "game/run/zVhProjectile.h"

#include "common/core/zFrameUpdater.h"
#include "engine/components/zFxGo.h"
#include "engine/game/zGameScene.h"
#include "engine/particles/zParticlesEmitter3dObject.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "engine/scene3d/zGeometry.h"
#include "game/run/zVhBasicEntity.h"
#include "game/run/zVhParticleGo.h"
#include "game/run/zVhProjectileManager.h"
#include "game/run/zVhProjectileSettings.h"
#include "game/run/zVhRunManager.h"
#include "game/run/zVhSteering.h"
#include "game/ship/zVhShipHex.h"

#include <algorithm>
#include <array>
#include <cmath>

// ---------------------------------------------------------------------------------------------------
// Target links

void zSVhProjectileLink::Link(zIVhProjectileTarget* pTarget) {
  // Without this, a link that moves to another target would leave its old neighbours pointing at
  // it. Passing null therefore just takes the link out, and m_bLost keeps its value.
  Unlink();
  if (!pTarget) return;
  m_pTarget = pTarget;
  m_bLost = false;
  m_pPrev = pTarget->m_pLastIncoming;
  m_pNext = nullptr;
  if (m_pPrev) m_pPrev->m_pNext = this;
  else pTarget->m_pFirstIncoming = this;
  pTarget->m_pLastIncoming = this;
}

void zSVhProjectileLink::Unlink() {
  // An unlinked link has no target, so a second call does nothing. Below, a missing neighbour
  // means the link was an end of the list, and the target's own first or last pointer moves
  // instead.
  if (!m_pTarget) return;
  if (m_pPrev) m_pPrev->m_pNext = m_pNext;
  else m_pTarget->m_pFirstIncoming = m_pNext;
  if (m_pNext) m_pNext->m_pPrev = m_pPrev;
  else m_pTarget->m_pLastIncoming = m_pPrev;
  m_pTarget = nullptr;
  m_pNext = m_pPrev = nullptr;
}

void zIVhProjectileTarget::ClearIncoming() {
  // Unlink moves m_pFirstIncoming on to the next link, which is what ends this loop. The links are
  // members of their projectiles, so they are detached here and not deleted.
  while (zSVhProjectileLink* link = m_pFirstIncoming) {
    link->Unlink();
    link->m_bLost = true;
  }
}

// ---------------------------------------------------------------------------------------------------
// Helpers

zCQuaternion zVhRotationFromForward(const zCVec3& direction) {
  zCVec3 d = direction;
  if (!d.SafeNormalize()) return zCQuaternion::Identity;
  // Half-way vector form: the rotation of +Z onto d about their common normal.
  const zDouble w = 1.0 + d.m_fZ;
  if (w < 1e-6) return {0.0f, 1.0f, 0.0f, 0.0f};  // opposite: half a turn about +Y
  // The cross product of +Z and d, with w as one plus the cosine. For d = (1, 0, 0) this is (0, 1,
  // 0, 1), normalised to about (0, 0.707, 0, 0.707): a quarter turn about +Y.
  zCQuaternion q(static_cast<zFloat>(-d.m_fY), static_cast<zFloat>(d.m_fX), 0.0f, static_cast<zFloat>(w));
  q.Normalize();
  return q;
}

// pOwner must have been a zCVhProjectile pointer when it became void, as it is where Launch makes
// the explosion body. The damage factor is read at the query, so a change after launch still
// counts.
zFloat zVhProjectileCollisionDamage(void* pOwner) {
  auto* projectile = static_cast<zCVhProjectile*>(pOwner);
  const zCVhProjectileSettings* settings = projectile->GetSettings();
  return settings ? settings->m_fExplosionDamage * projectile->m_fDamageFactor : 0.0f;
}

zInt32 zVhProjectileCollisionFaction(void* pOwner) { return static_cast<zCVhProjectile*>(pOwner)->m_iFaction; }

namespace {

const zSTimePair kNoTime{0.0f, 0.0f};

// The local X axis flattened to XZ, normalised and scaled to the trail's half width: the ribbon lies
// flat on the track whatever the projectile's roll.
zCVec3 TrailSide(const zCQuaternion& orientation, zFloat fHalfWidth) {
  zCVec3 x;
  zCQuaternion::GetAxisX(orientation, x);
  x.m_fY = 0.0f;
  // An X axis that points straight up or down has nothing left once flattened; world X stands in
  // so that the ribbon keeps its width.
  if (!x.SafeNormalize()) return {fHalfWidth, 0.0f, 0.0f};
  return x * fHalfWidth;
}

// The mesh in the settings' material (and the trail effect, when bound) of a torpedo or a missile
// on its node.
template <class S>
void MakeBody(S& settings, zCBasic3dGraphNode* node, zCGraphic3dObject*& mesh, zCMaterialOverride& material,
              zCParticlesEmitter3dObject*& particles) {
  // Launch makes no node when there is no scene root; the projectile then has neither mesh nor
  // particles.
  if (!node) return;
  mesh = zVhHangMesh(node, settings.m_rGeometry, settings.m_rMaterial, material);
  if (zCVhParticleGo* fx = settings.m_pParticleTrailFx.Get()) particles = fx->CreateInstance(node);
}

// The mesh and the particles hang on the node, which the base release destroys with them; the
// material is let go here.
void DropBody(zCGraphic3dObject*& mesh, zCMaterialOverride& material, zCParticlesEmitter3dObject*& particles) {
  mesh = nullptr;
  material.m_hMaterial.Release();
  material.m_uInUse = 0;
  particles = nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// zCVhProjectile

zCVhProjectile::zCVhProjectile(zCVhProjectileSettings* pSettings, zCVhProjectileManager* pManager)
    : m_pManager(pManager), m_pSettings(pSettings) {}

// The callbacks are not copied either, so a copy reports kills and hits to nobody until its own
// are set. The target link must stay out: its neighbours in the target's list point at the
// original.
zCVhProjectile::zCVhProjectile(const zCVhProjectile& other)
    : m_v3Position(other.m_v3Position),
      m_qOrientation(other.m_qOrientation),
      m_iFaction(other.m_iFaction),
      m_iQueryLayer(other.m_iQueryLayer),
      m_fDamageFactor(other.m_fDamageFactor),
      m_iExplosionLayer(other.m_iExplosionLayer),
      m_pManager(other.m_pManager),
      m_pSettings(other.m_pSettings) {}

// Inside a destructor only the base version can run, so a trail held by a derived class is not
// ended here. The derived Release has to be called before the object is deleted.
zCVhProjectile::~zCVhProjectile() { zCVhProjectile::Release(); }

zCVhRunCollisionManager* zCVhProjectile::GetCollisionManager() const {
  return m_pManager && m_pManager->m_pRunManager ? &m_pManager->m_pRunManager->m_oCollisionManager : nullptr;
}

// With no root there is no node, and CollectHits then measures from the current position to
// itself, so such a projectile strikes nothing.
zI3dGraphNode* zCVhProjectile::GetSceneRoot() const {
  zCVhRunManager* run = m_pManager ? m_pManager->m_pRunManager : nullptr;
  return run && run->m_pScene ? &run->m_pScene->m_oSceneGraph.m_oRoot : nullptr;
}

bool zCVhProjectile::IsExplosive() const { return m_pSettings && m_pSettings->m_bExplosive; }
bool zCVhProjectile::IsIonDamage() const { return m_pSettings && m_pSettings->m_bIonDamage; }

zCVec3 zCVhProjectile::GetForward() const {
  zCVec3 forward;
  zCQuaternion::Rotate(forward, zCVec3(0.0f, 0.0f, 1.0f), m_qOrientation);
  return forward;
}

const zCTArray<zUInt8>& zCVhProjectile::GetPairedLayers(zUInt uQueryLayer) {
  // Built once, on the first call, and kept for the whole program, so the returned references stay
  // valid. Each pair is entered both ways, as either of its layers may be the one that queries.
  static const auto table = [] {
    std::array<zCTArray<zUInt8>, zCVhRunCollisionManager::kLayerCount> layers;
    for (const auto& pair : zCVhRunCollisionManager::kLayerPairs) {
      layers[pair[0]].Append(pair[1]);
      layers[pair[1]].Append(pair[0]);
    }
    return layers;
  }();
  static const zCTArray<zUInt8> none;
  // A negative layer arrives here as a huge unsigned number and gets the empty list as well.
  return uQueryLayer < table.size() ? table[uQueryLayer] : none;
}

void zCVhProjectile::Launch(const zCVec3& position, const zCVec3& direction, zInt32 iFaction, zIVhProjectileTarget*) {
  m_iFaction = iFaction;
  m_v3Position = position;
  m_qOrientation = zVhRotationFromForward(direction);
  if (zI3dGraphNode* root = GetSceneRoot()) {
    // An earlier node would be overwritten, not deleted: a projectile that has flown must be
    // released before it is launched again.
    m_pNode = new zCBasic3dGraphNode();
    m_pNode->AttachTo(root);
    // Puts the node at the launch point, since the first hit test takes its start from the node.
    SyncNode();
  }
  m_iExplosionLayer = LayerFor(iFaction, 6, 14);
  m_bExplosionRegistered = false;
  if (IsExplosive() && !m_pExplosionBody) {
    m_oExplosionSettings.m_fRadius = m_pSettings->m_fExplosionRadius;
    m_oExplosionSettings.m_bStatic = true;
    m_pExplosionBody = zVhNewCollisionEntry(this, GetStaticMetaClass(), &m_oExplosionSettings);
    m_pExplosionBody->m_oContactCallback =
        zCVhCollisionContactCallback::Bind<&zCVhProjectile::OnExplosionContacts>(this);
  }
  // Flight is entered before the derived Launch overrides have set their own fields, so an enter
  // handler must not rely on a trail, a target or the derived query layer. The pointer names a
  // virtual method, so the override of the actual class runs.
  SetState(&zCVhProjectile::StateFlight);
}

void zCVhProjectile::Update(const zSTimePair& time) {
  if (m_pfnState) (this->*m_pfnState)(kUpdate, time);
}

void zCVhProjectile::Release() {
  if (m_pfnState) {
    // The state is cleared before its leave event, so a nested or later Release cannot leave it
    // twice. The pointers below are nulled for the same reason: the destructor calls this again
    // after the manager has.
    FnState state = m_pfnState;
    m_pfnState = nullptr;
    (this->*state)(kLeave, kNoTime);
  }
  if (m_pExplosionBody) {
    // A body still in its layer must come out before it is deleted, or the layer's list would go
    // on pointing at freed memory.
    if (m_bExplosionRegistered) {
      if (zCVhRunCollisionManager* collisions = GetCollisionManager()) collisions->RemoveBody(m_iExplosionLayer, m_pExplosionBody);
    }
    m_bExplosionRegistered = false;
    zVhDeleteCollisionEntry(m_pExplosionBody);
    m_pExplosionBody = nullptr;
  }
  delete m_pNode;
  m_pNode = nullptr;
  m_oTargetLink.Unlink();
}

void zCVhProjectile::DebugDraw(zIDebugDrawer& drawer) {
  if (m_pExplosionBody && m_bExplosionRegistered) zVhDebugDrawCollision(*m_pExplosionBody, drawer);
}

void zCVhProjectile::SetState(FnState pfnState) {
  // The old state gets its leave event while it is still current. Entering the state already held
  // is not skipped: it is left and entered anew, as when a missile at the end of its life also
  // hits something in that same step.
  if (m_pfnState) (this->*m_pfnState)(kLeave, kNoTime);
  m_pfnState = pfnState;
  if (m_pfnState) (this->*m_pfnState)(kEnter, kNoTime);
}

void zCVhProjectile::Die() { SetState(&zCVhProjectile::StateDying); }

void zCVhProjectile::StateFlight(zInt32 iEvent, const zSTimePair& time) {
  if (iEvent != kUpdate) return;
  Move(time);
  FindTarget(time, false);
  SyncNode();
}

void zCVhProjectile::StateDying(zInt32 iEvent, const zSTimePair&) {
  if (iEvent == kEnter) {
    if (m_pNode && !m_pNode->IsVisible()) m_pNode->SetVisible(true);
    // With a blast in its layer the projectile stays until the next update, which leaves the
    // collision step time to report contacts. With none there is nothing to wait for.
    if (!m_bExplosionRegistered) m_bDone = true;
  } else if (iEvent == kUpdate) {
    m_bDone = true;
  }
}

void zCVhProjectile::SyncNode() {
  if (!m_pNode) return;
  m_pNode->SetPosition(m_v3Position);
  m_pNode->m_qRotation = m_qOrientation;
}

// Works in the XZ plane: bodies count as circles and height plays no part in whether they are hit.
// A step with no horizontal length finds nothing.
void zCVhProjectile::CollectHits(bool bStartInside, zCTArray<SHit>& hits) const {
  zCVhRunCollisionManager* collisions = GetCollisionManager();
  if (!collisions) return;
  const zCVec3 from = m_pNode ? m_pNode->GetPosition() : m_v3Position;
  const zCVec3 to = m_v3Position;
  zCVec3 dir = zCVec3::FromXZ(to - from);
  const zFloat length = dir.GetNormXZ();
  if (length <= 0.0f) return;
  dir = dir * (1.0f / length);
  for (zUInt8 layer : GetPairedLayers(static_cast<zUInt>(m_iQueryLayer))) {
    for (zCVhCollisionBody* body = collisions->GetLayer(layer).m_pFirst; body; body = body->m_pNext) {
      const zFloat radius = body->GetRadius();
      if (radius <= 0.0f) continue;
      // A body coming towards the shot meets it earlier along the path: start that much further
      // back so that a fast body cannot slip through between two steps.
      zCVec3 start = from;
      zFloat span = length;
      const zFloat along = zCVec3::Dot(zCVec3::FromXZ(body->m_v3Position - body->m_v3PrevPosition), dir);
      // For a step of 2 and a body that moved 0.5 against it, along is -0.5: the start goes back
      // by 0.5 and the span grows to 2.5. A body moving with the shot leaves the segment
      // unchanged.
      if (along < 0.0f) {
        start = start + dir * along;
        span -= along;
      }
      // Most bodies lie far off the step: the segment's box grown by the radius rejects them
      // before any product.
      const zCVec3& centre = body->m_v3Position;
      if (centre.m_fX + radius < std::min(start.m_fX, to.m_fX) || centre.m_fX - radius > std::max(start.m_fX, to.m_fX) ||
          centre.m_fZ + radius < std::min(start.m_fZ, to.m_fZ) || centre.m_fZ - radius > std::max(start.m_fZ, to.m_fZ))
        continue;
      const zCVec3 toStart = zCVec3::FromXZ(start - centre);
      const zFloat c = toStart.GetSquaredNormXZ() - radius * radius;
      // Without bStartInside a body that already holds the start is passed over, because its entry
      // distance t comes out negative below. With it, the body counts at distance 0 and the hit
      // point is its centre.
      if (bStartInside && c < 0.0f) {
        hits.Append(SHit{body, 0.0f, body->m_v3Position, dir});
        continue;
      }
      const zFloat b = zCVec3::Dot(toStart, dir);
      // The direction has unit length, so the quadratic's leading factor is 1. Head-on from 5
      // units away at a radius of 1, b is -5, c is 24 and disc is 1, so the circle is entered at t
      // = 4.
      const zFloat disc = b * b - c;
      if (disc < 0.0f) continue;
      const zFloat t = -b - std::sqrt(disc);
      if (t < 0.0f || t > span) continue;
      zCVec3 point = start + dir * t;
      // t counts from the moved-back start, so the added stretch comes off first. With length 2,
      // span 2.5 and t = 1.5 the fraction is (1.5 - 0.5) / 2, half the step's height change.
      point.m_fY = from.m_fY + (to.m_fY - from.m_fY) * ((t - (span - length)) / length);
      hits.Append(SHit{body, t, point, -dir});
    }
  }
}

zFloat zCVhProjectile::Strike(const SHit& hit, zFloat fDamage) {
  // A ship hex goes through deferred calls, so it still stands after the hit: the strike that took
  // its last life is the one that killed it.
  const zCMetaClass* ownerClass = hit.m_pBody->m_pOwnerClass;
  auto* hex = ownerClass && ownerClass->IsKindOf(zCVhShipHex::GetStaticMetaClass()) ? static_cast<zCVhShipHex*>(hit.m_pBody->m_pOwner)
                                                                                     : nullptr;
  // Read before the hit: a hex that was already dead must not be reported as a second kill.
  const bool hexAlive = hex && hex->m_fLife > 0.0f;
  const zFloat absorbed =
      zVhCollisionDeliverHit(*hit.m_pBody, this, GetMetaClass(), hit.m_v3Point, hit.m_v3Normal, fDamage);
  if (hexAlive && hex->m_fLife <= 0.0f) m_oKillCallback.InvokeIfSet({hex, zCVhShipHex::GetStaticMetaClass()});
  m_oHitCallback.InvokeIfSet(this);
  if (zCFxGo* fx = m_pSettings ? m_pSettings->m_pImpactFx.Get() : nullptr) {
    fx->PlayAt(hit.m_v3Point, zVhRotationFromForward(hit.m_v3Normal));
  }
  return absorbed;
}

void zCVhProjectile::Explode(const zCVec3& point) {
  zCVhRunCollisionManager* collisions = GetCollisionManager();
  // A blast already in its layer is neither moved nor added a second time.
  if (!m_pExplosionBody || !collisions || m_bExplosionRegistered) return;
  zVhCollisionBodyPlaceAt(*m_pExplosionBody, point);
  collisions->AddBody(static_cast<zUInt>(m_iExplosionLayer), m_pExplosionBody);
  m_bExplosionRegistered = true;
}

void zCVhProjectile::FindTarget(const zSTimePair&, bool bStartInside) {
  zCTArray<SHit> hits;
  CollectHits(bStartInside, hits);
  const SHit* nearest = nullptr;
  zFloat best = 1000000.0f;
  for (const SHit& hit : hits) {
    // Of two bodies at the same distance the one collected later wins.
    if (hit.m_fDistance <= best) {
      best = hit.m_fDistance;
      nearest = &hit;
    }
  }
  if (!nearest) return;
  // The position is pulled back to the hit so that SyncNode, and a trail placed after it, end
  // there and not beyond the body.
  m_v3Position = nearest->m_v3Point;
  Strike(*nearest, m_pSettings ? m_pSettings->m_fDamagePoint * m_fDamageFactor : 0.0f);
  // The blast goes in before Die, because the base dying state looks at m_bExplosionRegistered on
  // entry and would finish at once without it.
  if (IsExplosive()) Explode(nearest->m_v3Point);
  Die();
}

void zCVhProjectile::OnExplosionContacts(zCVhCollisionBody& body) {
  // One blast: the bodies it touched in this step have their contacts; it leaves the layer at once.
  if (!m_bExplosionRegistered) return;
  if (zCVhRunCollisionManager* collisions = GetCollisionManager()) collisions->RemoveBody(m_iExplosionLayer, &body);
  m_bExplosionRegistered = false;
}

// ---------------------------------------------------------------------------------------------------
// zCVhProjectileLaser

zCVhProjectileLaser::zCVhProjectileLaser(zCVhProjectileLaserSettings* pSettings, zCVhProjectileManager* pManager)
    : zCVhProjectile(pSettings, pManager) {}

// The cast is unchecked and holds because the constructor only accepts laser settings; m_pSettings
// must not be swapped for another kind. The torpedo and the missile rely on the same rule.
zCVhProjectileLaserSettings* zCVhProjectileLaser::GetLaserSettings() const {
  return static_cast<zCVhProjectileLaserSettings*>(m_pSettings);
}

void zCVhProjectileLaser::Launch(const zCVec3& position, const zCVec3& direction, zInt32 iFaction,
                                 zIVhProjectileTarget* pTarget) {
  // Comes first because the trail's side is taken from the orientation that the base sets.
  zCVhProjectile::Launch(position, direction, iFaction, pTarget);
  const bool deathRay = GetLaserSettings() && GetLaserSettings()->m_bDeathRay;
  m_iQueryLayer = deathRay ? LayerFor(iFaction, 7, 15) : LayerFor(iFaction, 5, 13);
  m_fDistance = 0.0f;
  if (zCVhProjectileLaserSettings* settings = GetLaserSettings()) {
    m_pTrail = settings->m_oTrailSettings.StartTrail(
        position, TrailSide(m_qOrientation, settings->m_oTrailSettings.m_fHalfWidth));
  }
}

void zCVhProjectileLaser::Release() {
  // The trail belongs to the laser and not to the node, so it outlives this call and is ended
  // afterwards.
  zCVhProjectile::Release();
  if (m_pTrail && GetLaserSettings()) GetLaserSettings()->m_oTrailSettings.EndTrail(m_pTrail);
  m_pTrail = nullptr;
}

void zCVhProjectileLaser::StateFlight(zInt32 iEvent, const zSTimePair& time) {
  zCVhProjectile::StateFlight(iEvent, time);
  // Runs after the base step so that the trail's head takes the position as corrected by a hit,
  // even in the step that kills the laser. A trail exists only if there were settings to start it,
  // hence no check on them.
  if (iEvent == kUpdate && m_pTrail) {
    zCVhTrailSettings::PlaceTrail(m_pTrail, m_v3Position,
                                  TrailSide(m_qOrientation, GetLaserSettings()->m_oTrailSettings.m_fHalfWidth));
  }
}

void zCVhProjectileLaser::Move(const zSTimePair& time) {
  const zCVhProjectileLaserSettings* settings = GetLaserSettings();
  if (!settings) return;
  zFloat step = settings->m_fSpeed * time.m_fDt;
  // With a range of 100, 95 flown and a step of 10, the step is cut to 5. Landing exactly on the
  // range does not end the flight yet; the next update does, with a step of zero.
  if (m_fDistance + step > settings->m_fRange) {
    // The last step ends at the range, not beyond it.
    step = settings->m_fRange - m_fDistance;
    m_fDistance = settings->m_fRange;
    Die();
  } else {
    m_fDistance += step;
  }
  // Applied even after Die, and the running StateFlight still searches this shortened step, so a
  // body just inside the range is struck.
  SetPosition(m_v3Position + GetForward() * step);
}

void zCVhProjectileLaser::FindTarget(const zSTimePair& time, bool bStartInside) {
  if (!GetLaserSettings() || !GetLaserSettings()->m_bDeathRay) {
    zCVhProjectile::FindTarget(time, bStartInside);
    return;
  }
  // A death ray does not go through the base search, so it sets off no blast and survives a strike
  // that leaves damage over.
  zCTArray<SHit> hits;
  CollectHits(bStartInside, hits);
  const zFloat damage = m_pSettings->m_fDamagePoint;
  zFloat dealt = 0.0f;
  while (!hits.IsEmpty()) {
    zUInt nearest = 0;
    zFloat best = 1000000.0f;
    for (zUInt i = 0; i < hits.GetCount(); ++i) {
      if (hits[i].m_fDistance <= best) {
        best = hits[i].m_fDistance;
        nearest = i;
      }
    }
    const SHit hit = hits[nearest];
    // Each body is offered what the ones before it left. At a factor of 1 and a damage of 100, a
    // first body that absorbs 60 leaves 40 for the next; if that takes all 40, the ray ends at its
    // hit point.
    dealt += Strike(hit, damage * m_fDamageFactor - dealt);
    if (dealt >= damage) {
      m_v3Position = hit.m_v3Point;
      Die();
      return;
    }
    hits.RemoveAt(nearest);
  }
}

// ---------------------------------------------------------------------------------------------------
// zCVhProjectileTorpedo

zCVhProjectileTorpedo::zCVhProjectileTorpedo(zCVhProjectileTorpedoSettings* pSettings, zCVhProjectileManager* pManager)
    : zCVhProjectile(pSettings, pManager) {}

zCVhProjectileTorpedoSettings* zCVhProjectileTorpedo::GetTorpedoSettings() const {
  return static_cast<zCVhProjectileTorpedoSettings*>(m_pSettings);
}

void zCVhProjectileTorpedo::Launch(const zCVec3& position, const zCVec3& direction, zInt32 iFaction,
                                   zIVhProjectileTarget* pTarget) {
  zCVhProjectile::Launch(position, direction, iFaction, pTarget);
  m_iQueryLayer = LayerFor(iFaction, 6, 14);
  m_fDistance = 0.0f;
  if (zCVhProjectileTorpedoSettings* settings = GetTorpedoSettings()) {
    MakeBody(*settings, m_pNode, m_pMesh, m_oMaterial, m_pTrailParticles);
    m_pTrail = settings->m_oTrailSettings.StartTrail(
        position, TrailSide(m_qOrientation, settings->m_oTrailSettings.m_fHalfWidth));
  }
}

void zCVhProjectileTorpedo::Release() {
  // Trail, mesh and particles are let go before the base deletes the node, since the mesh and
  // particle pointers would dangle after that.
  if (m_pTrail && GetTorpedoSettings()) GetTorpedoSettings()->m_oTrailSettings.EndTrail(m_pTrail);
  m_pTrail = nullptr;
  DropBody(m_pMesh, m_oMaterial, m_pTrailParticles);
  zCVhProjectile::Release();
}

void zCVhProjectileTorpedo::Move(const zSTimePair& time) {
  const zCVhProjectileTorpedoSettings* settings = GetTorpedoSettings();
  if (!settings) return;
  zFloat step = settings->m_fSpeed * time.m_fDt;
  // Reaching the range exactly is enough here, unlike for the laser: 90 flown, a step of 10 and a
  // range of 100 finish now. The hit search still covers this last step.
  if (m_fDistance + step >= settings->m_fRange) {
    step = settings->m_fRange - m_fDistance;
    m_bDone = true;
  }
  m_fDistance += step;
  SetPosition(m_v3Position + GetForward() * step);
}

// ---------------------------------------------------------------------------------------------------
// zCVhProjectileMissile

zCVhProjectileMissile::zCVhProjectileMissile(zCVhProjectileMissileSettings* pSettings, zCVhProjectileManager* pManager)
    : zCVhProjectile(pSettings, pManager) {}

zCVhProjectileMissileSettings* zCVhProjectileMissile::GetMissileSettings() const {
  return static_cast<zCVhProjectileMissileSettings*>(m_pSettings);
}

bool zCVhProjectileMissile::IsFromTheSky() const { return GetMissileSettings() && GetMissileSettings()->m_bFromTheSky; }

void zCVhProjectileMissile::Launch(const zCVec3& position, const zCVec3& direction, zInt32 iFaction,
                                   zIVhProjectileTarget* pTarget) {
  zCVhProjectile::Launch(position, direction, iFaction, pTarget);
  SetTarget(position.m_fX, position.m_fZ, direction.m_fX, direction.m_fZ, iFaction, pTarget);
  // Has to follow SetTarget, which always writes the ordinary missile layers.
  if (IsFromTheSky()) m_iQueryLayer = LayerFor(iFaction, 7, 15);
  m_v3Start = position;
  m_v3Heading = direction;
  m_fElapsed = 0.0f;
  m_bHigh = m_bReached = false;
  if (zCVhProjectileMissileSettings* settings = GetMissileSettings()) {
    // The direction is used as it comes, so it should have unit length: one of length 2 would
    // double the eject speed, and also the blind aim distance in SetTarget.
    m_v3Velocity = direction * settings->m_fEjectSpeed;
    MakeBody(*settings, m_pNode, m_pMesh, m_oMaterial, m_pTrailParticles);
  }
}

void zCVhProjectileMissile::SetTarget(zFloat fX, zFloat fZ, zFloat fDirX, zFloat fDirZ, zInt32 iFaction,
                                      zIVhProjectileTarget* pTarget) {
  m_oTargetLink.Unlink();
  m_iQueryLayer = LayerFor(iFaction, 5, 13);
  if (pTarget) {
    m_oTargetLink.Link(pTarget);
    m_v3Aim = pTarget->GetProjectileTargetPosition();
    m_v3Aim.m_fY = kAimHeight;
  } else {
    // From (10, 0, 5) along (0, 0, 1) the aim is (10, 0.6, 105).
    m_v3Aim = zCVec3(fX + kBlindAimDistance * fDirX, kAimHeight, fZ + kBlindAimDistance * fDirZ);
  }
}

void zCVhProjectileMissile::Release() {
  if (m_pTrail && GetMissileSettings()) GetMissileSettings()->m_oTrailSettings.EndTrail(m_pTrail);
  m_pTrail = nullptr;
  DropBody(m_pMesh, m_oMaterial, m_pTrailParticles);
  zCVhProjectile::Release();
}

void zCVhProjectileMissile::StateFlight(zInt32 iEvent, const zSTimePair& time) {
  if (iEvent != kUpdate) return;
  Move(time);
  // A missile from the sky may come down within a body's circle, having skipped the search while
  // it was high. Only the start-inside test catches that body, so the base flight step, which
  // passes false, is not used.
  FindTarget(time, IsFromTheSky());
  SyncNode();
  if (m_pTrail) {
    zCVhTrailSettings::PlaceTrail(m_pTrail, m_v3Position,
                                  TrailSide(m_qOrientation, GetMissileSettings()->m_oTrailSettings.m_fHalfWidth));
  }
}

void zCVhProjectileMissile::StateDying(zInt32 iEvent, const zSTimePair& time) {
  if (iEvent == kEnter) {
    if (m_pNode && !m_pNode->IsVisible()) m_pNode->SetVisible(true);
    // Unlike the base, a missile lingers whether or not a blast is registered. Move is not called
    // in this state, so it stays where it died.
    m_fDyingTimer = kDyingTime;
  } else if (iEvent == kUpdate) {
    m_fDyingTimer -= time.m_fDt;
    if (m_fDyingTimer <= 0.0f) m_bDone = true;
  }
}

void zCVhProjectileMissile::Move(const zSTimePair& time) {
  zCVhProjectileMissileSettings* settings = GetMissileSettings();
  if (!settings) return;
  const zFloat dt = time.m_fDt;
  m_fElapsed += dt;
  zCVec3 force;
  // Neither the trail nor the steering begins until the eject time has passed.
  if (m_fElapsed >= settings->m_fEjectDuration) {
    if (!m_pTrail) {
      m_pTrail = settings->m_oTrailSettings.StartTrail(
          m_v3Position, TrailSide(m_qOrientation, settings->m_oTrailSettings.m_fHalfWidth));
    }
    // Once the aim has been reached, steering stops until another launch; otherwise a point left
    // behind would pull the missile back round.
    if (!m_bReached) {
      // The aim is renewed in each step while the link holds, and keeps its last value once the
      // link is cut. A target at z = 50 moving at 10 with a lead of 2 is aimed at z = 70.
      if (zIVhProjectileTarget* target = m_oTargetLink.m_pTarget) {
        const zCVec3 targetPosition = target->GetProjectileTargetPosition();
        const zCVec3 targetVelocity = target->GetProjectileTargetVelocity();
        const zFloat lead = zVhInterceptTime(m_v3Position, targetPosition, targetVelocity, settings->m_fCruiseSpeed);
        m_v3Aim = targetPosition + targetVelocity * lead;
        m_v3Aim.m_fY = kAimHeight;
      }
      zCVec3 steer = m_v3Aim;
      // Until it has been high once, the missile climbs towards a point a third of the way from
      // start to aim: start x 0 and aim x 90 give 30. That point lies kAimHeight above the
      // altitude that sets m_bHigh, so the switch comes before it is reached.
      if (settings->m_bFromTheSky && !m_bHigh) {
        steer = zCVec3((2.0f * m_v3Start.m_fX + m_v3Aim.m_fX) / 3.0f, settings->m_fFromTheSkyAltitude + kAimHeight,
                       (2.0f * m_v3Start.m_fZ + m_v3Aim.m_fZ) / 3.0f);
      }
      // The heading is added to and not replaced, so the missile turns gradually, at a rate set by
      // the targeting ratio.
      m_v3Heading += zVhSeek(steer, m_v3Position, 1.0f) * (settings->m_fTargetingRatio * dt);
      // The force grows with the gap between wanted and actual velocity. With a heading of (0, 0,
      // 1), cruise speed 30, a velocity of 10 along z and a ratio of 2, it is 40 along z.
      force = (m_v3Heading * settings->m_fCruiseSpeed - m_v3Velocity) * settings->m_fPropulsionRatio;
    }
  }
  zCVec3 position = m_v3Position;
  zVhSteeringIntegrate(force, m_v3Velocity, position, 1.0f, 10000.0f, 10000.0f, dt);
  // Reached means that another step like this one would overshoot in XZ: at a dt of 0.02 and a
  // speed of 50 the step is 1, so 0.8 left is enough. Height does not count.
  if (dt * m_v3Velocity.GetNormXZ() > zCVec3::DistanceXZ(position, m_v3Aim)) m_bReached = true;
  if (position.m_fY >= settings->m_fFromTheSkyAltitude) m_bHigh = true;
  SetPosition(position);
  // A heading of almost no length gives no usable direction, so the missile keeps facing the way
  // it does.
  const zCVec3 heading = m_v3Heading.GetSquaredNorm() > 3e-6f ? m_v3Heading : GetForward();
  SetOrientation(zVhRotationFromForward(heading));
  if (m_fElapsed > kLifeTime) Die();
}

void zCVhProjectileMissile::FindTarget(const zSTimePair& time, bool bStartInside) {
  // The hit test ignores height, so a missile high above the track would otherwise strike whatever
  // it passes over.
  if (std::fabs(m_v3Position.m_fY) < kSearchHeight) zCVhProjectile::FindTarget(time, bStartInside);
}
