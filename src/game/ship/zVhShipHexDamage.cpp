// How a hex takes damage and dies: contacts and hits once per source and frame, behind the ship's
// powered shields; the breach that turns a hex into a wreck; the destruction that spreads to the
// neighbouring cells, drops loot and tells the ship; and the two ends of a hex, the dead hex the
// ship removes at once and the wreck that drifts and spins away first.

#include "game/ship/zVhShipHex.h"

#include "common/reflection/zMetaClass.h"
#include "engine/components/zFxGo.h"
#include "engine/game/zGameScene.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "game/run/zVhDebugDrawSettings.h"
#include "game/run/zVhRunCollision.h"
#include "game/run/zVhRunData.h"
#include "game/ship/zVhAbility.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhShip.h"
#include "game/ship/zVhShipHexExt.h"
#include "game/ship/zVhShipHexSettings.h"

#include <algorithm>
#include <cmath>

namespace {

// The library's effect played when a wreck ends.
constexpr zInt32 kHexDestructionFx = 1;
// Library hexes whose loss the crew does not mourn aloud: the command bridge and the AI's brain.
constexpr zInt32 kSilentLosses[] = {1, 36};
// The wreck: 8 to 12 seconds, thrown off at twice its offset from the ship and 20 downwards,
// spinning at 60 degrees a second; speed and spin fall quadratically, never to nothing.
constexpr zFloat kWreckTimeBase = 10.0f;
constexpr zFloat kWreckTimeSpread = 4.0f;
constexpr zFloat kWreckThrow = 2.0f;
constexpr zFloat kWreckDrop = 20.0f;
constexpr zFloat kWreckSpin = 1.0471976f;
constexpr zFloat kWreckDrag = 0.3f;
constexpr zFloat kWreckMinSpeed = 0.1f;
constexpr zFloat kWreckSpinDrag = 1.5f;
constexpr zFloat kWreckMinSpin = 0.01f;
// A wreck left behind falls back three times as fast as the track runs.
constexpr zFloat kWreckTrackFactor = 3.0f;

bool HasHitSource(const zCTArray<zCVhShipHex::zSHitSource>& sources, const void* object) {
  return std::any_of(sources.begin(), sources.end(), [object](const zCVhShipHex::zSHitSource& s) { return s.m_pObject == object; });
}

void PlayFx(zCFxGo* fx, const zCVec3& at, const zCQuaternion& rotation, const zCVec3& velocity) {
  if (fx) fx->PlayAt(at, rotation, velocity);
}

}  // namespace

// The rotation that turns +Y onto the unit direction (the shortest arc).
zCQuaternion zVhRotationYOnto(const zCVec3& d) {
  const zFloat len = std::sqrt(d.m_fX * d.m_fX + d.m_fY * d.m_fY + d.m_fZ * d.m_fZ);
  if (len <= 0.0f) return zCQuaternion();
  const zCVec3 u = d * (1.0f / len);
  // Straight down: half a turn about X.
  if (u.m_fY < -0.99999f) return zCQuaternion(1.0f, 0.0f, 0.0f, 0.0f);
  zCQuaternion q(u.m_fZ, 0.0f, -u.m_fX, 1.0f + u.m_fY);
  q.Normalize();
  return q;
}

zCRandom& zCVhShipHex::GetWreckRandom() {
  static zCRandom s_oRandom(1);
  return s_oRandom;
}

zCVec3 zCVhShipHex::GetWorldPosition() const {
  if (m_bAdrift && m_pRootNode) return m_pRootNode->GetPosition();
  return CellToWorld(GetCell());
}

zCQuaternion zCVhShipHex::GetShipRotation() const {
  return m_pShip && m_pShip->m_pNode ? m_pShip->m_pNode->m_qRotation : zCQuaternion();
}

zCVec3 zCVhShipHex::TrackDrift(zFloat fShare) const { return zCVec3(0.0f, 0.0f, -fShare * GetTrackSpeed()); }

zFloat zCVhShipHex::GetTrackSpeed() const {
  const zIVhShipRun* run = GetShipRun();
  const zCVhShip* player = run && run->HasTrack() ? run->GetPlayerShip() : nullptr;
  return player ? player->m_fSpeedRatio : 0.0f;
}

zSVhShipGridCell* zCVhShipHex::CellUnder(const zCVhCollisionBody& body) const {
  if (!m_pShip) return nullptr;
  zCInt2 at = GetCell();
  for (const zCVhShipHexExt* ext : m_apExt) {
    if (ext->m_bActive && ext->m_pCollisionEntry == &body) at = GetExtCell(*ext);
  }
  return m_pShip->m_oGrid.m_oGrid.FindCell(at.m_iX, at.m_iY);
}

void zCVhShipHex::SpawnLootAt(zFloat fValue, const zCVec3& at) const {
  if (zIVhShipRun* run = GetShipRun()) run->SpawnLoot(fValue, zIVhShipRun::kLootNut, nullptr, at);
}

void zCVhShipHex::KillSiteBuilders() {
  zCTArray<zSVhShipGridCell*> cells;
  CollectCells(cells, true);
  for (zSVhShipGridCell* cell : cells) {
    if (cell->m_pBuiltHex && cell->m_pBuiltHex != this) PostTo(cell->m_pBuiltHex->m_aoReceivers[kKillCall], static_cast<void*>(nullptr));
  }
}

// ---------------------------------------------------------------------------------------------------
// Damage.

zFloat zCVhShipHex::TakeDamage(zFloat fDamage) {
  const bool reinforced = IsSpecialAbilityActive(m_oReinforcedRt) && m_pSettings;
  // A factor of 0 or less from a file would divide by zero or heal: it counts as no reinforcement.
  const zFloat f = reinforced && m_pSettings->m_fReinforcedLifeFactor > 0.0f ? m_pSettings->m_fReinforcedLifeFactor : 1.0f;
  const zFloat counted = f * fDamage;
  m_fLife -= fDamage / f;
  m_fImpactIntensity = reinforced ? 0.8f : 0.3f;
  m_fImpactTimer = kImpactTime;
  if (m_fLife > 0.0f) return counted;
  const zFloat overshoot = m_fLife * f;
  m_fLife = 0.0f;
  m_bDestroyed = true;
  Post(kDestroyedCall);
  return counted + overshoot;
}

bool zVhShieldCovers(const zCVhCollisionBody& entry, const zCVhShipHex& hex, const zSVhCollisionContact& contact) {
  const zCVhShip* ship = hex.m_pShip;
  if (!ship) return false;
  const zCMetaClass* otherClass = contact.m_pOther ? contact.m_pOther->m_pOwnerClass : nullptr;
  // Entities exist only in a run: a hex outside one meets none.
  const zIVhShipRun* run = hex.GetShipRun();
  const bool body = run && run->IsRunEntityClass(otherClass);
  const zFloat r = entry.GetRadius();
  for (const zCVhShipHex* shield : ship->m_apShieldHexes) {
    if (body && !shield->ShieldStopsBodies()) continue;
    if (shield->GetShieldPoints() <= 0.0f || !shield->IsWork(&zCVhShipHex::StatePowered)) continue;
    const zCVec3 at = shield->GetWorldPosition();
    const zFloat dx = at.m_fX - entry.m_v3Position.m_fX;
    const zFloat dz = at.m_fZ - entry.m_v3Position.m_fZ;
    const zFloat reach = shield->GetShieldRadius() - r;
    if (reach * reach > dx * dx + dz * dz) return true;
  }
  return false;
}

void zCVhShipHex::ApplyContactDamage(zCVhCollisionBody& body) {
  if (m_bInvulnerable) return;
  const zCVhShipHexSettings* empty = m_pLibrary ? m_pLibrary->GetShipHexSettings(0) : nullptr;
  for (const zSVhCollisionContact& contact : body.m_aoContacts) {
    if (!contact.m_pOther || zVhShieldCovers(body, *this, contact)) continue;
    const zFloat damage = zVhGetCollisionDamage(contact);
    if (damage <= 0.0f) continue;
    // What goes beyond the life the hex began the frame with breaches it (a wreck when it dies) or
    // waits on its cell for the next hex that stands there.
    const zFloat over = damage - m_fLifeAtFrameStart;
    if (over > 0.0f && !m_bWreckOnDestruction) {
      if (empty && over >= empty->m_fStructurePoint) {
        m_bWreckOnDestruction = true;
      } else if (zSVhShipGridCell* cell = CellUnder(body)) {
        cell->m_fPendingDamage = damage - m_fLife;
      }
    }
    void* other = contact.m_pOther->m_pOwner;
    if (HasHitSource(m_aHitSources, other)) continue;
    m_aHitSources.Append(zSHitSource{other, contact.m_pOther->m_pOwnerClass});
    m_bHitByFaction1 = zVhGetCollisionFaction(contact) == 1;
    TakeDamage(damage);
    // A zone strike counts the enemy command hexes it hits, once each, for the nuke achievement.
    const zCMetaClass* otherClass = contact.m_pOther->m_pOwnerClass;
    if (otherClass && otherClass->IsKindOf(zCVhZoneStrikeAbility::GetStaticMetaClass()) && IsCommandHex() && m_pShip &&
        m_pShip->m_iFaction != 1) {
      static_cast<zCVhZoneStrikeAbility*>(other)->OnEnemyHexHit();
    }
  }
}

zFloat zCVhShipHex::OnProjectileHit(const zSVhCollisionHitCall& call) {
  if (m_bInvulnerable) return kInvulnerableDamage;
  const zSVhCollisionHit& hit = *call.m_pHit;
  // Only the run knows its projectiles; outside a run nothing that strikes is one.
  const zIVhShipRun* run = GetShipRun();
  zSVhShipProjectileHit projectile;
  const bool fromProjectile = run && run->ReadProjectileHit(hit, projectile);
  if (fromProjectile && projectile.m_bIon) {
    Post(kDisableCall, projectile.m_fDisableTime);
    return 0.0f;
  }
  zFloat result = 0.0f;
  if (!HasHitSource(m_aHitSources, hit.m_pHitter)) {
    m_aHitSources.Append(zSHitSource{hit.m_pHitter, hit.m_pHitterClass});
    // A projectile fights for its own side; anything else that strikes is the player's doing.
    m_bHitByFaction1 = (fromProjectile ? projectile.m_iFaction : 1) == 1;
    result = TakeDamage(hit.m_fDamage);
    // The projectile that took the last life tells its kill callback itself (zCVhProjectile::Strike):
    // it sees the hex before and after the hit.
  }
  if (m_pSettings) PlayFx(m_pSettings->m_pImpactFx.Get(), hit.m_v3Point, zVhRotationYOnto(hit.m_v3Direction), TrackDrift(0.5f));
  return result;
}

zFloat zVhApplyDamageToCells(zFloat fAmount, const zCTArray<zSVhShipGridCell*>& cells) {
  zCTArray<zCVhShipHex*> hexes;
  for (zSVhShipGridCell* cell : cells) {
    zCVhShipHex* hex = cell->m_pHex;
    if (!hex) continue;
    if (fAmount > hex->m_fLife && !hex->m_bWreckOnDestruction) cell->m_fPendingDamage = fAmount - hex->m_fLife;
    zUInt at;
    if (!hexes.Find(hex, &at)) hexes.Append(hex);
  }
  zFloat total = 0.0f;
  for (zCVhShipHex* hex : hexes) {
    if (fAmount > 0.0f) {
      total += hex->TakeDamage(fAmount);
    } else {
      const zFloat structure = hex->m_pSettings ? hex->m_pSettings->m_fStructurePoint : hex->m_fLife;
      const zFloat heal = std::max(0.0f, std::min(-fAmount, structure - hex->m_fLife));
      hex->m_fLife += heal;
      total += heal;
    }
  }
  return total;
}

// ---------------------------------------------------------------------------------------------------
// Destruction.

void zCVhShipHex::DestroyNow(const void*) {
  m_bDestroyed = true;
  Post(kDestroyedCall);
}

void zCVhShipHex::ReportDestruction() {
  zIVhShipRun* run = GetShipRun();
  if (!run || !m_pSettings) return;
  const zInt32 index = m_pSettings->m_iLibraryIndex;
  zCVhRunData& data = run->GetShipRunData();
  if (!IsOnPlayerShip()) {
    zCVhRunData::CountKind(data.m_auKilledHexes, index);
    return;
  }
  zCVhRunData::CountKind(data.m_auLostHexes, index);
  // Without a track the length reads 0.
  const zFloat length = run->GetTrackLength();
  if (length > 0.0f) {
    const zFloat tenth = std::floor(10.0f * run->GetTrackPos() / length);
    if (tenth >= 0.0f && tenth < 10.0f) ++data.m_auLostHexesByTenth[static_cast<zUInt>(tenth)];
  }
  if (std::find(std::begin(kSilentLosses), std::end(kSilentLosses), index) == std::end(kSilentLosses)) run->QueueHexDestroyedVoice();
}

void zCVhShipHex::OnDestroyed(const void*) {
  if (m_pSettings) PlayFx(m_pSettings->m_pDestructionFx.Get(), GetWorldPosition(), GetShipRotation(), TrackDrift(1.0f));
  if (m_pShip && m_pShip->m_iFaction != 1 && m_bHitByFaction1 && m_pSettings) SpawnLootAt(m_pSettings->m_fBonusNut, GetWorldPosition());
  KillSiteBuilders();
  ReportDestruction();
  // The cells are read before the hex leaves them: its last state frees them.
  zCTArray<zSVhShipGridCell*> own;
  CollectCells(own, true);
  zCTArray<zSVhShipGridCell*> neighbours;
  CollectNeighbourCells(neighbours);
  if (m_bWreckOnDestruction) {
    SwitchMain(&zCVhShipHex::StateWreck);
  } else {
    PostTo(m_pShip->m_aoReceivers[zCVhShip::kHexReplaceCall], this);
    SwitchMain(&zCVhShipHex::StateDead);
  }
  const zFloat d = m_pSettings ? m_pSettings->m_fDamageOnDestruction : 0.0f;
  if (d <= 0.0f) return;
  for (zSVhShipGridCell* cell : own) cell->m_fPendingDamage = d;
  zVhApplyDamageToCells(d, neighbours);
  zCFxGo* fx = m_pSettings->m_pExplosiveHexFx.Get();
  if (!fx) return;
  const zCQuaternion rotation = GetShipRotation();
  const auto centreOf = [this](const zSVhShipGridCell* cell) {
    const zCTHexGrid<zSVhShipGridCell>& grid = m_pShip->m_oGrid.m_oGrid;
    return CellToWorld(zVhGridIndexToCell(grid, static_cast<zUInt>(cell - grid.m_aoCells.begin())));
  };
  const zCVec3 drift = TrackDrift(0.5f);
  for (const zSVhShipGridCell* cell : own) fx->PlayAt(centreOf(cell), rotation, drift);
  for (const zSVhShipGridCell* cell : neighbours) fx->PlayAt(centreOf(cell), rotation, drift);
}

void zCVhShipHex::DropLoot(const void* argument) {
  const zCVhShipHex* lost = argument ? *static_cast<zCVhShipHex* const*>(argument) : nullptr;
  if (!lost || !lost->m_bDestroyed || !m_pShip) return;
  const zSVhShipGridCell* cell = m_pShip->m_oGrid.m_oGrid.FindCell(GetCell().m_iX, GetCell().m_iY);
  if (!cell || cell->m_iConnectivity != -1) return;
  m_bDestroyed = true;
  if (m_pShip->m_iFaction != 1 && lost->m_bHitByFaction1 && m_pSettings) SpawnLootAt(m_pSettings->m_fBonusNut, GetWorldPosition());
  KillSiteBuilders();
  SwitchMain(&zCVhShipHex::StateWreck);
}

// ---------------------------------------------------------------------------------------------------
// The two ends.

void zCVhShipHex::StateWreck(zInt32 event, const zSTimePair* time) {
  if (event == kEnter) {
    m_fWreckTimer = kWreckTimeBase + kWreckTimeSpread * GetWreckRandom().NextUnit() - 2.0f;
    m_pShip->UpdateConnections(m_pShip->m_v2RootCell);
    if (!m_bDestroyed) return;
    const zCVec3 at = GetWorldPosition();
    zCVec3 d = at - m_pShip->m_v3Position;
    if (m_pShip->m_pNode) d = at - m_pShip->m_pNode->GetPosition();
    if (std::sqrt(d.m_fX * d.m_fX + d.m_fY * d.m_fY + d.m_fZ * d.m_fZ) < 1.0f) {
      const zFloat a = static_cast<zFloat>(zRand() % 1000) * 0.001f * 6.2831853f;
      d = zCVec3(std::sin(a), 0.0f, std::cos(a));
    }
    m_v3WreckVelocity = *m_pShip->GetVelocity() + zCVec3(kWreckThrow * d.m_fX, kWreckThrow * d.m_fY - kWreckDrop, kWreckThrow * d.m_fZ);
    m_fWreckSpin = kWreckSpin;
    // The wreck leaves the ship's node for the scene's root where it stands.
    const zIVhShipRun* run = GetShipRun();
    zCGameScene* scene = run ? run->GetHudScene() : nullptr;
    if (m_pRootNode && scene && m_pRootNode->GetParent() == m_pShip->m_pNode) {
      const zCQuaternion rotation = zCQuaternion::Product(GetShipRotation(), m_pRootNode->m_qRotation);
      if (m_pRootNode->GetParent()) m_pRootNode->Detach(m_pRootNode->GetParent());
      m_pRootNode->AttachTo(&scene->m_oSceneGraph.m_oRoot);
      m_pRootNode->SetPosition(at);
      m_pRootNode->m_qRotation = rotation;
      m_pRootNode->SetDirty();
      m_bAdrift = true;
    }
    PostTo(m_pShip->m_aoReceivers[zCVhShip::kHexLostCall], this);
    return;
  }
  if (event == kLeave) {
    if (m_bDestroyed && !m_bNoDebris && m_pLibrary) {
      PlayFx(m_pLibrary->GetFxGo(kHexDestructionFx), GetWorldPosition(), GetShipRotation(), TrackDrift(1.0f));
    }
    return;
  }
  const zFloat dt = time->m_fDt;
  m_fWreckTimer -= dt;
  if (m_bDestroyed) {
    zCVec3& v = m_v3WreckVelocity;
    const zFloat s = std::sqrt(v.m_fX * v.m_fX + v.m_fY * v.m_fY + v.m_fZ * v.m_fZ);
    const zFloat slowed = std::max(kWreckMinSpeed, s - kWreckDrag * s * s * dt);
    v = s > 0.0f ? v * (slowed / s) : zCVec3(0.0f, 0.0f, slowed);
    m_fWreckSpin = std::max(kWreckMinSpin, m_fWreckSpin - kWreckSpinDrag * m_fWreckSpin * m_fWreckSpin * dt);
    if (m_bAdrift && m_pRootNode) {
      zCVec3 step = v * dt;
      step.m_fZ -= kWreckTrackFactor * GetTrackSpeed() * dt;
      m_pRootNode->SetPosition(m_pRootNode->GetPosition() + step);
      zCVec3 axis(-v.m_fZ, 0.0f, v.m_fX);
      const zFloat len = std::sqrt(axis.m_fX * axis.m_fX + axis.m_fZ * axis.m_fZ);
      axis = len > 0.0f ? axis * (1.0f / len) : zCVec3(1.0f, 0.0f, 0.0f);
      const zFloat half = -m_fWreckSpin * dt * 0.5f;
      const zCQuaternion turn(axis.m_fX * std::sin(half), 0.0f, axis.m_fZ * std::sin(half), std::cos(half));
      m_pRootNode->m_qRotation = zCQuaternion::Product(turn, m_pRootNode->m_qRotation);
      m_pRootNode->SetDirty();
    }
  }
  if (m_fWreckTimer <= 0.0f) m_pShip->AppendRemovedHex(this);
}

void zCVhShipHex::StateDead(zInt32 event, const zSTimePair*) {
  if (event == kEnter) m_pShip->AppendRemovedHex(this);
}

void zCVhShipHex::DrawDebug(zIDebugDrawer& drawer, const zCVhDebugDrawSettings& settings) {
  if (!settings.m_bCollision || !IsMain(&zCVhShipHex::StateActive)) return;
  if (m_pCollisionEntry) zVhDebugDrawCollision(*m_pCollisionEntry, drawer);
  for (const zCVhShipHexExt* ext : m_apExt) {
    if (ext->m_bActive && ext->m_pCollisionEntry) zVhDebugDrawCollision(*ext->m_pCollisionEntry, drawer);
  }
}
