// The standard gun's strike abilities: zone strike, barrage, fire rain, laser blade and death ray,
// each an activation and the handlers of the gun's firing machine that replace its normal fire.

#include "common/math/zQuaternion.h"
#include "common/math/zRandom.h"
#include "engine/components/zFxGo.h"
#include "game/records/zVhPlayer.h"
#include "game/run/zVhParticleGo.h"
#include "game/run/zVhProjectile.h"
#include "game/run/zVhRunManager.h"
#include "game/ship/zVhAIShip.h"
#include "game/ship/zVhAbility.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhShip.h"
#include "game/ship/zVhShipHexStdGun.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// Unit vector in the ground plane for an angle in radians: 0 gives +z and a quarter turn gives +x.
// Its length of 1 lets callers scale it directly by a range.
zCVec3 StrikeYaw(zFloat angle) { return zCVec3(std::sin(angle), 0.0f, std::cos(angle)); }

// The run's player profile, when there is one.
zCVhPlayer* PlayerOf(zCVhRunManager* run) { return run ? run->m_pPlayer : nullptr; }

// Does nothing without a run or a player profile, so callers can pass GetRunManager() unchecked.
void Complete(zCVhRunManager* run, zUInt32 achievement) {
  if (zCVhPlayer* player = PlayerOf(run)) player->CompleteAchievement(achievement, run->m_pLibrary);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Targets.

void zCVhShipHexStdGun::OnTargetGone(void* pGun, zCVhGlobalPositioningNode* pNode) {
  // The same node can be listed several times, since fire rain picks with repeats. Every copy has
  // to go, or TakeTarget would later hand out a destroyed node.
  auto* gun = static_cast<zCVhShipHexStdGun*>(pGun);
  while (gun->m_apTargets.RemoveValue(pNode)) {
  }
}

// Gathers candidates from every hostile root first, then draws from them at random. The picks are
// appended to m_apTargets, which is not emptied here. With bDistinct the list may end up shorter
// than uCount: 8 wanted among 3 candidates gives 3 targets. Without it, a single candidate can
// fill all the places.
void zCVhShipHexStdGun::PickTargets(zUInt uCount, bool bDistinct, bool bInArc) {
  zCVhRunManager* run = GetRunManager();
  if (!run || !m_pShip) return;
  zCVhGlobalPositioningNode::zCNodeArray roots, candidates;
  run->GetHostileEntityLists(m_pShip->m_iFaction, roots);
  for (zCVhGlobalPositioningNode* root : roots) {
    if (bInArc) {
      const zCVhWeaponControllerSettings* s = m_oMainController.m_pSettings;
      const zFloat reach = s ? s->m_fWeaponMaxRange : 0.0f;
      const zCVec3 origin = GetPivotPosition();
      const zCVec3 centre = m_oMainController.GetCenterDirection();
      // Half the arc, because the query is given the arc's centre direction.
      const zFloat half = GetArcWidth() * 0.5f;
      for (zInt32 kind : {1, 4}) zCVhGlobalPositioningNode::QueryAlongSegment(root, candidates, nullptr, kind, origin, centre, reach, half);
    } else {
      for (zInt32 kind : {1, 4, 5}) zCVhGlobalPositioningNode::CollectByFaction(root, candidates, nullptr, kind);
    }
  }
  for (zUInt i = 0; i < uCount && candidates.GetCount() > 0; ++i) {
    // The loop condition keeps the count above 0, so the modulo never divides by zero. The
    // unsigned cast keeps the index from being negative.
    const zUInt pick = zUInt(zRand()) % candidates.GetCount();
    zCVhGlobalPositioningNode* target = candidates[pick];
    // Taking the pick out prevents a second draw, and shrinks the count that ends the loop when
    // candidates run out.
    if (bDistinct) candidates.RemoveAt(pick);
    m_apTargets.Append(target);
    // One link per target, however often it is picked.
    if (!zCVhGlobalPositioningNode::HasDestroyListener(target, &m_oTargetedBy)) {
      zCVhGlobalPositioningNode::AddDestroyListener(target, &m_oTargetedBy);
    }
  }
}

// Takes from the end of the list and gives null once it is empty. The firing handlers pass that
// null on to LaunchFrom, so a shot without a target is still launched.
zCVhGlobalPositioningNode* zCVhShipHexStdGun::TakeTarget() {
  if (m_apTargets.GetCount() == 0) return nullptr;
  zCVhGlobalPositioningNode* target = m_apTargets[m_apTargets.GetCount() - 1];
  m_apTargets.RemoveLast();
  // The link is shared by all copies of a node, so it goes only with the last one. With A, B, A
  // listed, the first take returns A and keeps its link, and the third take returns A and drops
  // it.
  if (!m_apTargets.Find(target, nullptr)) zCVhGlobalPositioningNode::RemoveDestroyListener(target, &m_oTargetedBy);
  return target;
}

// Empties through TakeTarget rather than freeing at once, so that every destroy link is removed
// along with its target.
void zCVhShipHexStdGun::ClearTargets() {
  while (m_apTargets.GetCount() > 0) TakeTarget();
  m_apTargets.Free();
}

// ---------------------------------------------------------------------------------------------------
// Zone strike.

void zCVhShipHexStdGun::ActivateZoneStrike() {
  zCVhRunManager* run = GetRunManager();
  // A pointer left over from an ability that is no longer listed would block every later
  // activation, so it is forgotten first. One still listed means a selection is open, and a second
  // activation then does nothing.
  if (m_pZoneStrikeAbility && !IsLaunched(m_pZoneStrikeAbility)) m_pZoneStrikeAbility = nullptr;
  if (!run || m_pZoneStrikeAbility) return;
  const zCVhShipHexStdGunSettings& settings = GetGunSettings();
  auto& s = const_cast<zCVhShipHexStdGunSettings&>(settings);
  zSVhZoneStrikeLook look;
  look.m_pLaunch = s.m_pZSFxSmoke.Get();
  look.m_pTrail = s.m_pZSFxFire.Get();
  look.m_pImpactFx = s.m_pZSFxExplosion.Get();
  look.m_rLaunchGeometry = s.m_rZSStartGeometryRef;
  // The look receives the addresses of the settings' dictionaries, here and for the zone, not
  // copies of them.
  look.m_pLaunchAnims = &s.m_oZSStartAnimDictionary;
  look.m_rZoneGeometry = s.m_rZSTargetGeometryRef;
  look.m_rZoneAnimatedGeometry = s.m_rZSEndGeometryRef;
  look.m_pZoneAnims = &s.m_oZSEndAnimDictionary;
  zCQuaternion rotation;
  // The hex angle counts sixths of a turn: 2 becomes 120 degrees, a direction of about (0.87, 0,
  // -0.5).
  zCQuaternion::SetLookRotation(zCVec3(0.0f, 1.0f, 0.0f), StrikeYaw(zFloat(GetAngle()) * 3.14159265f / 3.0f), rotation);
  // This only opens the selection. The gun keeps its current fire, and ActivateAbility waits for
  // OnZoneStrikeConfirmed, so a cancelled selection does not start the ability.
  m_pZoneStrikeAbility = zVhCreateZoneStrikeAbility(rotation, &run->m_oAbilityLauncher, GetWorldCentre(),
                                                    settings.m_fZoneStrikeRadius, settings.m_fZoneStrikeDamage, look);
  if (!m_pZoneStrikeAbility) return;
  m_pZoneStrikeAbility->m_bNuke = settings.m_bNuke;
  *m_pZoneStrikeAbility->GetOnConfirmed() = zCVhAbilityOwnerCallback::Bind<&zCVhShipHexStdGun::OnZoneStrikeConfirmed>(this);
  *m_pZoneStrikeAbility->GetOnCancelled() = zCVhAbilityOwnerCallback::Bind<&zCVhShipHexStdGun::OnZoneStrikeClosed>(this);
}

void zCVhShipHexStdGun::OnZoneStrikeConfirmed(zIVhAbility* pAbility) {
  // The strike runs on without the gun: it calls back no more.
  *pAbility->GetOnCancelled() = {};
  // Forgotten before the switch, so that CloseZoneStrikeAbility can no longer cancel a strike
  // already confirmed.
  m_pZoneStrikeAbility = nullptr;
  ActivateAbility(m_oZoneStrikeRt);
  SwitchFire(&zCVhShipHexStdGun::FireZoneStrike);
}

// Only the pointer needs clearing: the firing handler was not changed while the selection was
// open.
void zCVhShipHexStdGun::OnZoneStrikeClosed(zIVhAbility*) { m_pZoneStrikeAbility = nullptr; }

// Compares addresses and never reads through pAbility, so it can be asked about a pointer whose
// ability has already been freed.
bool zCVhShipHexStdGun::IsLaunched(const zIVhAbility* pAbility) const {
  // The run's end frees every ability without telling its owner: only a listed one still stands.
  const zCVhRunManager* run = GetRunManager();
  if (!run) return false;
  const zCVhAbilityLauncher::zCAbilityList& abilities = run->m_oAbilityLauncher.GetAbilities();
  for (zIVhAbility* a = abilities.Begin(); !abilities.AtEnd(a); zCVhAbilityLauncher::zCAbilityList::NextOf(a)) {
    if (a == pAbility) return true;
  }
  return false;
}

void zCVhShipHexStdGun::CloseZoneStrikeAbility() {
  if (!m_pZoneStrikeAbility) return;
  zCVhZoneStrikeAbility* ability = m_pZoneStrikeAbility;
  // The member is cleared and both callbacks are emptied before Cancel, so cancelling does not
  // call back into the gun. An ability no longer listed is left untouched, since it may already be
  // freed.
  m_pZoneStrikeAbility = nullptr;
  if (!IsLaunched(ability)) return;
  *ability->GetOnConfirmed() = {};
  *ability->GetOnCancelled() = {};
  ability->Cancel();
}

// FireZoneStrike has no exit of its own, so this call takes the gun back to its usual fire. A gun
// that is not powered keeps its current handler, and one without canon returns to idle rather than
// to normal fire.
void zCVhShipHexStdGun::EndZoneStrike() {
  if (!IsWork(&zCVhShipHex::StatePowered)) return;
  SwitchFire(GetGunSettings().m_bNoCanon ? &zCVhShipHexStdGun::FireIdle : &zCVhShipHexStdGun::FireNormal);
}

void zCVhShipHexStdGun::FireZoneStrike(zInt32 event, const zSTimePair* time) {
  if (event == kEnter) {
    const zCAnimation* deploy = m_apGunAnims[0];
    // Without a deploy animation the transition counts as already over.
    m_fTransitionTime = deploy ? deploy->m_fDuration : 0.0f;
    if (zCFxGo* fx = GetGunSettings().m_pZSFxLaunch.Get()) {
      zCQuaternion rotation;
      zCQuaternion::SetLookRotation(zCVec3(0.0f, 1.0f, 0.0f), StrikeYaw(zFloat(GetAngle()) * 3.14159265f / 3.0f), rotation);
      fx->PlayAt(GetWorldCentre(), rotation);
    }
    return;
  }
  if (event != kUpdate) return;
  // "GunDeployStatic" loops once "GunDeploy" has played.
  m_fTransitionTime -= time->m_fDt;
}

// ---------------------------------------------------------------------------------------------------
// Barrage.

void zCVhShipHexStdGun::ActivateBarrage() {
  // The ability must be active before the handler runs, because FireBarrage returns to normal fire
  // on the first update that finds it inactive. Fire rain and the laser blade follow the same
  // order.
  ActivateAbility(m_oBarrageRt);
  SwitchFire(&zCVhShipHexStdGun::FireBarrage);
}

// Two timers drive the barrage: m_fSecondaryTimer counts up through the targeting time, then
// m_fFireTimer counts down between volleys. m_uShots holds the shots left.
void zCVhShipHexStdGun::FireBarrage(zInt32 event, const zSTimePair* time) {
  const zCVhShipHexStdGunSettings& settings = GetGunSettings();
  if (event == kEnter) {
    m_uShots = settings.m_uBarrageTargetCount;
    m_fFireTimer = 0.0f;
    m_fSecondaryTimer = 0.0f;
    // Distinct targets inside the gun's arc, picked once on entry. Those destroyed during
    // targeting are removed by OnTargetGone, and the shots left over then fly without a target.
    PickTargets(m_uShots, true, true);
    return;
  }
  if (event == kLeave) {
    ClearTargets();
    return;
  }
  m_fSecondaryTimer += time->m_fDt;
  // m_fFireTimer stands still at 0 during targeting, so the first volley leaves on the very update
  // that completes it.
  if (m_fSecondaryTimer >= settings.m_fBarrageTargetingDuration && m_uShots > 0) {
    if (m_fFireTimer <= 0.0f) {
      // Adding the period instead of setting it carries the overshoot of a late update into the
      // next wait. At most one volley leaves per update.
      m_fFireTimer += kBarrageVolleyPeriod;
      // A volley is one shot from each bound barrel: 8 shots from 2 barrels take 4 volleys. The
      // count is checked inside the loop because the last volley may need fewer barrels.
      for (const zCVhLocator& firing : m_aoFiring) {
        if (m_uShots == 0) break;
        if (!firing.IsBound()) continue;
        LaunchFrom(firing, settings.m_iBarrageProjectileIndex, 0.0f, TakeTarget(), false);
        if (zCFxGo* fx = settings.m_pBarrageFire.Get()) firing.PlayFx(fx, false);
        --m_uShots;
      }
    }
    m_fFireTimer -= time->m_fDt;
  }
  // The end of the ability stops the barrage even with shots left; the leave event then releases
  // the unused targets.
  if (!IsSpecialAbilityActive(m_oBarrageRt)) SwitchFire(&zCVhShipHexStdGun::FireNormal);
}

// ---------------------------------------------------------------------------------------------------
// Fire rain.

void zCVhShipHexStdGun::ActivateFireRain() {
  ActivateAbility(m_oFireRainRt);
  SwitchFire(&zCVhShipHexStdGun::FireRain);
}

void zCVhShipHexStdGun::FireRain(zInt32 event, const zSTimePair* time) {
  const zCVhShipHexStdGunSettings& settings = GetGunSettings();
  if (event == kEnter) {
    m_uShots = settings.m_uFireRainCount;
    m_uNextFiring = 0;
    m_uFireRainHits = 0;
    const zFloat duration = settings.m_oFireRainAbilitySettings.m_fDuration;
    // Spreads the shots evenly over the ability's duration: 100 shots in 5 s leave 0.05 s apart.
    // The test on the count avoids a division by zero.
    m_fSecondaryTimer = m_uShots > 0 ? duration / zFloat(m_uShots) : 0.0f;
    // The first shot waits one full interval. When updates are longer than the interval, the loop
    // below catches up: at 0.05 s apart, an update of 0.1 s launches about two shots.
    m_fFireTimer = m_fSecondaryTimer;
    // Repeats are allowed and the arc is ignored, so a few enemies anywhere can take all the
    // shots.
    PickTargets(m_uShots, false, false);
    return;
  }
  if (event == kLeave) {
    ClearTargets();
    return;
  }
  // An interval of 0 would never end the loop: every shot left leaves at once then.
  while (m_fFireTimer <= 0.0f && m_uShots > 0) {
    m_fFireTimer += m_fSecondaryTimer;
    const zCVhLocator& firing = m_aoFiring[m_uNextFiring];
    zCVhProjectile* projectile = LaunchFrom(firing, settings.m_iFireRainProjectileIndex, kFireRainSpread, TakeTarget(), true);
    // The projectile may be null, so the callback is bound only when one was launched.
    if (projectile) projectile->m_oHitCallback = zCVhProjectileHitCallback::Bind<&zCVhShipHexStdGun::OnFireRainHit>(this);
    if (zCFxGo* fx = settings.m_pFireRainFire.Get(); fx && firing.IsBound()) firing.PlayFx(fx, false);
    m_uNextFiring = NextFiringLocator(m_uNextFiring);
    --m_uShots;
  }
  m_fFireTimer -= time->m_fDt;
  if (!IsSpecialAbilityActive(m_oFireRainRt)) SwitchFire(&zCVhShipHexStdGun::FireNormal);
}

// Counts hits since the last entry into FireRain. Past the threshold, each further hit calls
// Complete again.
void zCVhShipHexStdGun::OnFireRainHit(zCVhProjectile*) {
  ++m_uFireRainHits;
  if (m_uFireRainHits >= kFireRainAchievementHits) Complete(GetRunManager(), kFireRainAchievement);
}

// ---------------------------------------------------------------------------------------------------
// Laser blade.

void zCVhShipHexStdGun::ActivateLaserBlade() {
  ActivateAbility(m_oLaserBladeRt);
  SwitchFire(&zCVhShipHexStdGun::FireLaserBlade);
}

// fProgress is the fraction of the ability remaining, so it runs from 1 down to 0. The blades
// start on opposite edges of the arc, cross in the middle at 0.5 and end on each other's starting
// edge. For an arc of 2 radians, 0.75 puts them 0.5 to either side of the middle.
void zCVhShipHexStdGun::ComputeLaserBlades(zFloat fProgress) {
  const zCVhWeaponControllerSettings* s = m_oMainController.m_pSettings;
  const zFloat minRange = s ? s->m_fWeaponMinRange : 0.0f;
  const zFloat maxRange = s ? s->m_fWeaponMaxRange : 0.0f;
  const zCVec3 origin = GetPivotPosition();
  const zFloat width = GetArcWidth();
  // The limits are offsets from the rest angle and need not be symmetric: -0.5 and 1.5 put the
  // middle 0.5 past it.
  const zFloat middle = m_oMainController.m_fRestAngle + (m_oMainController.m_fUpperLimit + m_oMainController.m_fLowerLimit) * 0.5f;
  const zFloat turns[2] = {width * (fProgress - 0.5f), width * (0.5f - fProgress)};
  zCVhRunManager* run = GetRunManager();
  for (zUInt i = 0; i < 2; ++i) {
    const zCVec3 direction = StrikeYaw(middle + turns[i]);
    zCVec3 start = origin + direction * minRange;
    zCVec3 end = origin + direction * maxRange;
    if (run) {
      // Cut at the nearest body of the cutting layer.
      zFloat nearest = 1.0f;
      const zSVhCollisionLayer& layer = run->m_oCollisionManager.GetLayer(kLaserBladeCutLayer);
      for (zCVhCollisionBody* body = layer.m_pFirst; body; body = body->m_pNext) {
        zFloat t = 0.0f;
        if (zVhSegmentMeetsCircle(start, end, body->m_v3Position, body->GetRadius(), t)) nearest = std::min(nearest, t);
      }
      // Shortened only after the loop, since each t is a fraction of the uncut blade. A blade from
      // 10 to 110 met at 0.25 ends at 35.
      end = start + (end - start) * nearest;
    }
    m_av3BladeStart[i] = start;
    m_av3BladeEnd[i] = end;
  }
}

// Uses the segments ComputeLaserBlades stored, so that must run first in the same update. Each
// blade is tested separately: a body under both, as when they cross, is hit twice.
void zCVhShipHexStdGun::DamageAlongBlades(zFloat fDamage) {
  zCVhRunManager* run = GetRunManager();
  if (!run) return;
  for (zUInt i = 0; i < 2; ++i) {
    const zCVec3 direction = m_av3BladeEnd[i] - m_av3BladeStart[i];
    for (zUInt8 index : zCVhProjectile::GetPairedLayers(5)) {
      const zSVhCollisionLayer& layer = run->m_oCollisionManager.GetLayer(index);
      for (zCVhCollisionBody* body = layer.m_pFirst; body;) {
        // A hit may take the body out of its layer.
        zCVhCollisionBody* next = body->m_pNext;
        zFloat t = 0.0f;
        // The body that cut the blade touches its end: a hair's margin keeps it in.
        if (zVhSegmentMeetsCircle(m_av3BladeStart[i], m_av3BladeEnd[i], body->m_v3Position, body->GetRadius() + 1e-3f, t)) {
          // The hit direction is the whole blade vector, not a unit one, which is why multiplying
          // it by t gives the point of contact.
          zVhCollisionDeliverHit(*body, this, GetMetaClass(), m_av3BladeStart[i] + direction * t, direction, fDamage);
        }
        body = next;
      }
    }
  }
}

void zCVhShipHexStdGun::FireLaserBlade(zInt32 event, const zSTimePair* time) {
  const zCVhShipHexStdGunSettings& settings = GetGunSettings();
  if (event == kEnter) {
    m_fFireTimer = 0.0f;
    if (zCFxGo* fx = settings.m_pLaserBladeStartFx.Get()) fx->PlayAt(GetWorldCentre(), zCQuaternion());
    return;
  }
  if (event == kLeave) {
    for (zCVhManualMesh& mesh : m_aoLaserBladeMeshes) {
      if (mesh.HasGeometry()) mesh.ClearGeometry();
    }
    return;
  }
  // Tested before any damage, so the update that finds the ability over deals none.
  if (!IsSpecialAbilityActive(m_oLaserBladeRt)) {
    SwitchFire(&zCVhShipHexStdGun::FireNormal);
    return;
  }
  const zFloat duration = settings.m_oLaserBladeAbilitySettings.m_fDuration;
  // A duration of 0 would divide by zero; progress then stays at 0.
  const zFloat progress = duration > 0.0f ? m_oLaserBladeRt.m_fRemaining / duration : 0.0f;
  ComputeLaserBlades(progress);
  // Damage per second scaled by the step, so the total does not depend on the frame rate: 500 a
  // second over 0.02 s gives 10 per body and blade.
  DamageAlongBlades(settings.m_fLaserBladeDps * time->m_fDt);
  for (zUInt i = 0; i < 2; ++i) {
    if (m_aoLaserBladeMeshes[i].HasGeometry()) {
      m_aoLaserBladeMeshes[i].BuildLine(m_av3BladeStart[i], m_av3BladeEnd[i], kLaserBladeWidth, zCColor(1.0f, 1.0f, 1.0f, 1.0f));
    }
  }
}

// ---------------------------------------------------------------------------------------------------
// Death ray.

void zCVhShipHexStdGun::ActivateDeathRay() {
  // Opens the direction selection like the zone strike's, but the gun stops its normal fire at
  // once to follow the aim. ActivateAbility still waits for the confirmation.
  zCVhRunManager* run = GetRunManager();
  if (m_pDirSelectAbility && !IsLaunched(m_pDirSelectAbility)) m_pDirSelectAbility = nullptr;
  if (!run || m_pDirSelectAbility) return;
  m_pDirSelectAbility = zVhCreateDirSelectAbility(&run->m_oAbilityLauncher, GetPivotPosition(),
                                                  m_oMainController.GetCenterDirection(), GetArcWidth());
  if (!m_pDirSelectAbility) return;
  *m_pDirSelectAbility->GetOnConfirmed() = zCVhAbilityOwnerCallback::Bind<&zCVhShipHexStdGun::OnDirectionConfirmed>(this);
  *m_pDirSelectAbility->GetOnCancelled() = zCVhAbilityOwnerCallback::Bind<&zCVhShipHexStdGun::OnDirectionClosed>(this);
  SwitchFire(&zCVhShipHexStdGun::FireDeathRayAiming);
}

void zCVhShipHexStdGun::OnDirectionConfirmed(zIVhAbility* pAbility) {
  *pAbility->GetOnCancelled() = {};
  // The angle is kept in the gun because FireDeathRay goes on aiming by it after the selection is
  // gone.
  m_fDeathRayDirection = static_cast<zCVhDirSelectAbility*>(pAbility)->m_fAngle;
  // Must be cleared before the switch: leaving FireDeathRayAiming calls CloseDirSelectAbility,
  // which would otherwise cancel the ability just confirmed.
  m_pDirSelectAbility = nullptr;
  ActivateAbility(m_oDeathRayRt);
  SwitchFire(&zCVhShipHexStdGun::FireDeathRay);
}

void zCVhShipHexStdGun::OnDirectionClosed(zIVhAbility*) {
  m_pDirSelectAbility = nullptr;
  // Closed as the run ends, the gun may no longer stand powered.
  if (IsWork(&zCVhShipHex::StatePowered)) SwitchFire(&zCVhShipHexStdGun::FireNormal);
}

void zCVhShipHexStdGun::CloseDirSelectAbility() {
  if (!m_pDirSelectAbility) return;
  zCVhDirSelectAbility* ability = m_pDirSelectAbility;
  // As in CloseZoneStrikeAbility, the gun lets go before cancelling. Otherwise OnDirectionClosed
  // would ask for another switch of handler while FireDeathRayAiming is still leaving.
  m_pDirSelectAbility = nullptr;
  if (!IsLaunched(ability)) return;
  *ability->GetOnConfirmed() = {};
  *ability->GetOnCancelled() = {};
  ability->Cancel();
}

void zCVhShipHexStdGun::SetAimToDeathRay() {
  // The chosen direction is an offset from the middle of the arc: limits of -0.5 and 1.5 with a
  // direction of 0.2 aim at 0.7. The rest angle is not added here, unlike in ComputeLaserBlades.
  m_oMainController.m_fAimAngle = (m_oMainController.m_fUpperLimit + m_oMainController.m_fLowerLimit) * 0.5f + m_fDeathRayDirection;
}

void zCVhShipHexStdGun::FireDeathRayAiming(zInt32 event, const zSTimePair* time) {
  auto& settings = const_cast<zCVhShipHexStdGunSettings&>(GetGunSettings());
  zCVhParticleGo* aiming = settings.m_pDeathRayAimingFx.Get();
  if (event == kEnter) {
    m_fFireTimer = 0.0f;
    m_oMainController.m_bManualAim = true;
    if (aiming && m_aoFiring[0].IsBound()) {
      aiming->m_oSoundCpnt.PlayAt(&m_oDeathRayLoop, m_aoFiring[0].GetWorldMatrix().GetTranslation(), -1);
    }
    return;
  }
  if (event == kLeave) {
    m_oDeathRayLoop.Stop();
    m_oMainController.m_bManualAim = false;
    // Leaving for whatever reason closes an open selection; after a confirmation the pointer is
    // already null and nothing happens.
    CloseDirSelectAbility();
    return;
  }
  // Checked before the angle is read, as the ability may have been freed. The last direction read
  // then stays in force.
  if (m_pDirSelectAbility && !IsLaunched(m_pDirSelectAbility)) m_pDirSelectAbility = nullptr;
  if (m_pDirSelectAbility) m_fDeathRayDirection = m_pDirSelectAbility->m_fAngle;
  SetAimToDeathRay();
  if (m_oDeathRayLoop.IsPlaying() && m_aoFiring[0].IsBound()) {
    m_oDeathRayLoop.SetPosition(m_aoFiring[0].GetWorldMatrix().GetTranslation());
  }
  m_oDeathRayAimFx.Update(*time, false);
}

void zCVhShipHexStdGun::FireDeathRay(zInt32 event, const zSTimePair* time) {
  const zCVhShipHexStdGunSettings& settings = GetGunSettings();
  if (event == kEnter) {
    // Set again here because FireDeathRayAiming clears it on leaving.
    m_oMainController.m_bManualAim = true;
    // Counts shots fired, not shots left as in the barrage: 0 means the ray is still due.
    m_uShots = 0;
    m_fFireTimer = settings.m_fDeathRayLoadDuration;
    PlayOnFiringLocators(settings.m_pDeathRayChargeFx.Get());
    return;
  }
  if (event == kLeave) {
    m_oMainController.m_bManualAim = false;
    return;
  }
  SetAimToDeathRay();
  m_fFireTimer -= time->m_fDt;
  if (m_fFireTimer <= 0.0f && m_uShots == 0) {
    // Without a projectile, index -1, neither a shot nor the fire effect happens, yet the shot
    // counts as fired so it is not tried again.
    if (settings.m_iDeathRayProjectileIndex >= 0) {
      zCVhProjectile* projectile = LaunchFrom(m_aoFiring[m_uNextFiring], settings.m_iDeathRayProjectileIndex, 0.0f, nullptr, true);
      if (projectile) projectile->m_oKillCallback = zCVhProjectileKillCallback::Bind<&zCVhShipHexStdGun::OnProjectileKill>(this);
      PlayOnFiringLocators(settings.m_pDeathRayFireFx.Get());
    }
    ++m_uShots;
  }
  // Checked after the shot, so a load that completes on the ability's last update still fires. An
  // ability shorter than the load time ends without a shot.
  if (!IsSpecialAbilityActive(m_oDeathRayRt)) SwitchFire(&zCVhShipHexStdGun::FireNormal);
}

void zCVhShipHexStdGun::OnProjectileKill(const zSVhProjectileKill& kill) {
  // The class is checked before the cast below, which is valid only for a ship hex.
  if (!kill.m_pKilled || !kill.m_pClass || !kill.m_pClass->IsKindOf(zCVhShipHex::GetStaticMetaClass())) return;
  const auto* hex = static_cast<const zCVhShipHex*>(kill.m_pKilled);
  if (!hex->m_pSettings || hex->m_pSettings->m_iLibraryIndex != 1 || !hex->m_pShip) return;
  // Gives null for a ship that is not an AI ship, so those kills do not count.
  const auto* ai = dynamic_cast<const zCVhAIShip*>(hex->m_pShip);
  if (!ai || !ai->IsBoardingDesign()) return;
  Complete(GetRunManager(), kDeathRayAchievement);
}
