/*
 * Makes one hex push its ship, and runs the hex's timed abilities through a second state machine
 * nested in the powered state. An ability's use delegate calls its Activate method, which starts
 * the ability and switches the inner state. From then on StatePowered hands its update to the
 * current inner state, which adds force to the ship's thrust total, updates the exhaust sets and
 * checks whether the ability is still active. The inner states share m_fTimer and rely on leave
 * running before the next enter. Flames fired by Burn call back into the hex, so those links are
 * cut before its visual goes.
 */
#include "game/ship/zVhShipHexThruster.h"

#include "common/core/zFormatBraces.h"
#include "common/math/zRandom.h"
#include "common/reflection/zMetaClass.h"
#include "engine/components/zFxGo.h"
#include "engine/render/zParticle.h"
#include "engine/scene3d/zGeometry.h"
#include "game/run/zVhBonus.h"
#include "game/run/zVhParticleGo.h"
#include "game/run/zVhProjectile.h"
#include "game/run/zVhRunManager.h"
#include "game/ship/zVhLibraryGo.h"

#include <cmath>
#include <numbers>

namespace {

// ((rand % 1000) x 0.001 - 0.5) x cone - pi: backwards within the cone.
zFloat BackwardAngle(zFloat fCone) { return (zFloat(zRand() % 1000) * 0.001f - 0.5f) * fCone - std::numbers::pi_v<zFloat>; }

}  // namespace

void zCVhShipHexThruster::StaticConstructor(zCMetaClass* meta) { meta->SetVersion(1, 1); }

zCVhShipHexThruster::zCVhShipHexThruster(const zCVhShipHexThrusterSettings* settings) : zCVhShipHex(settings) {}

// The sets keep the addresses of locators that are members of this same object, so they are
// stopped while those locators still exist.
zCVhShipHexThruster::~zCVhShipHexThruster() {
  for (zCVhParticlesOnLocator& set : m_aoSets) set.Stop();
}

// ---------------------------------------------------------------------------------------------------
// Start and stop.

void zCVhShipHexThruster::CreateFx() {
  // A hex started once is not bound twice (the base's start says the same).
  if (m_bFxStarted) return;
  const zCVhShipHexThrusterSettings& settings = GetThrusterSettings();
  const zCGeometry* geometry = settings.m_rGeometryRef.Peek();
  // Without this, a start that follows a release would append the same locators a second time.
  for (zCVhParticlesOnLocator& set : m_aoSets) set.m_vpLocators.Clear();
  for (zUInt i = 0; i < kPoints; ++i) {
    zCString name;
    // Names count from 1 and the arrays from 0: i = 0 looks for "thruster1", i = 5 for
    // "thruster6".
    zFormatBraces("thruster{0}", name, i + 1);
    zVhBindHexPoint(m_aoThrusters[i], m_pRootNode, geometry, name);
    if (m_aoThrusters[i].IsBound()) {
      for (zUInt set : {kThrustSet, kBoostSet, kBurnSet, kTimeStretchSet, kHyperSpaceSet}) {
        m_aoSets[set].m_vpLocators.Append(&m_aoThrusters[i]);
      }
    }
    name.Clear();
    zFormatBraces("retrothruster{0}", name, i + 1);
    zVhBindHexPoint(m_aoRetros[i], m_pRootNode, geometry, name);
    // Bound or not: the sets skip a locator that stands for the node alone.
    for (zUInt set : {kRetroSet, kBreakSet, kBreak2Set}) m_aoSets[set].m_vpLocators.Append(&m_aoRetros[i]);
  }
  // Indexed by the set enum, so the order must follow it: place 3 is kBreakSet and holds
  // m_pBreakOnFx. An enum value added without an entry here would leave a null pointer at the end,
  // which the loop below dereferences.
  const zCVhParticleGoPtr* particles[kSetCount] = {&settings.m_pThrustOnFx, &settings.m_pRetroThrustOnFx, &settings.m_pBoostOnFx,
                                                   &settings.m_pBreakOnFx,  &settings.m_pBreakOn2Fx,      &settings.m_pBurnOnFx,
                                                   &settings.m_pTimeStretchOnFx, &settings.m_pHyperSpaceOnFx};
  for (zUInt set = 0; set < kSetCount; ++set) m_aoSets[set].Start(particles[set]->Get(), m_pRootNode);
  zCVhShipHex::CreateFx();
  // After the base's own abilities.
  BindSpecialAbility(settings.m_oBreakAbilitySettings, m_oBreakRt);
  BindSpecialAbility(settings.m_oBoostAbilitySettings, m_oBoostRt);
  BindSpecialAbility(settings.m_oBurnAbilitySettings, m_oBurnRt);
  BindSpecialAbility(settings.m_oTimeStretchAbilitySettings, m_oTimeStretchRt);
  BindSpecialAbility(settings.m_oHyperSpaceAbilitySettings, m_oHyperSpaceRt);
  BindSpecialAbility(settings.m_oOptimAbilitySettings, m_oOptimRt);
}

void zCVhShipHexThruster::ReleaseFx() {
  for (zCVhParticlesOnLocator& set : m_aoSets) set.Stop();
  // Includes Optimization, which ClearDelegates leaves out.
  for (zCVhShipHexSpecialAbilityRt* rt : {&m_oBreakRt, &m_oBoostRt, &m_oBurnRt, &m_oTimeStretchRt, &m_oHyperSpaceRt, &m_oOptimRt}) {
    UnbindSpecialAbility(*rt);
  }
  zCVhShipHex::ReleaseFx();
}

void zCVhShipHexThruster::ReleaseVisual() {
  ForgetFlames();
  for (zCVhParticlesOnLocator& set : m_aoSets) set.Stop();
  zCVhShipHex::ReleaseVisual();
}

void zCVhShipHexThruster::ForgetFlames() {
  zCVhRunManager* run = GetRunManager();
  if (!run) return;
  // The flames fly on without the hex: they must not call it.
  for (zCVhProjectile* projectile : run->m_oProjectileManager.m_apProjectiles) {
    // Callbacks of other objects stay as they are. A flame that is cut loose keeps flying; its
    // hits just no longer count for this hex.
    if (projectile->m_oHitCallback.m_pObject == this) projectile->m_oHitCallback = {};
  }
}

// ---------------------------------------------------------------------------------------------------
// The hex's states.

void zCVhShipHexThruster::ClearDelegates() {
  // Optimization is not in the list because it gets no delegate here: it acts through the ratio in
  // ApplyThrust.
  for (zCVhShipHexSpecialAbilityRt* rt : {&m_oBreakRt, &m_oBoostRt, &m_oBurnRt, &m_oTimeStretchRt, &m_oHyperSpaceRt}) {
    rt->m_oUseCall.Clear();
    rt->m_oEffectCall.Clear();
  }
}

void zCVhShipHexThruster::StatePowered(zInt32 event, const zSTimePair* time) {
  zCVhShipHex::StatePowered(event, time);
  if (event == kEnter) {
    using zCSelf = zCVhShipHexThruster;
    // The use calls are set on enter and cleared on leave, so an ability can reach the inner
    // machine only while the hex is powered.
    m_oBreakRt.m_oUseCall = zCMemberCallback::Make<zCSelf, &zCSelf::OnActivateBreak>(this);
    m_oBoostRt.m_oUseCall = zCMemberCallback::Make<zCSelf, &zCSelf::OnActivateBoost>(this);
    m_oBurnRt.m_oUseCall = zCMemberCallback::Make<zCSelf, &zCSelf::OnActivateBurn>(this);
    m_oTimeStretchRt.m_oUseCall = zCMemberCallback::Make<zCSelf, &zCSelf::OnActivateTimeStretch>(this);
    m_oHyperSpaceRt.m_oUseCall = zCMemberCallback::Make<zCSelf, &zCSelf::OnActivateHyperSpace>(this);
    // TimeStretch is told of its end by this delegate. HyperSpace sets its own when its inner
    // state is entered, while Boost, Burn and Break test each update whether their ability is
    // still active.
    m_oTimeStretchRt.m_oEffectCall = zCMemberCallback::Make<zCSelf, &zCSelf::OnResumeThrust>(this);
    // A quiet start, or a ship going backwards, thrusts at once.
    SwitchInner(!m_bPlaced && GetThrottle() >= 0.0f ? &zCSelf::InnerCharge : &zCSelf::InnerNormal);
    return;
  }
  if (event == kLeave) {
    // Switching to null still runs the leave of the current inner state. That is what puts the
    // run's time factor back to 1 when power goes in the middle of TimeStretch.
    SwitchInner(nullptr);
    ClearDelegates();
    return;
  }
  // The inner states dereference the time without a check, so an event without one must stop here.
  if (!time) return;
  const zCVhRunManager* run = GetRunManager();
  // Refreshed each update: HyperSpace is locked as long as the run lists a boarding ship, and open
  // when there is no run.
  m_oHyperSpaceRt.m_bEnabled = !run || run->m_apBoardingShips.IsEmpty();
  if (m_pfnInner) (this->*m_pfnInner)(kUpdate, time);
}

void zCVhShipHexThruster::StateIntangible(zInt32 event, const zSTimePair* time) {
  zCVhShipHex::StateIntangible(event, time);
  // InnerJump does nothing on update, so the exhaust of the jump is driven from here and not from
  // the inner machine.
  if (event == kUpdate && time) UpdateSet(kHyperSpaceSet, *time);
}

void zCVhShipHexThruster::StateActive(zInt32 event, const zSTimePair* time) {
  zCVhShipHex::StateActive(event, time);
  // Tested after the base's handler, so a change of main state made there is already seen.
  if (event != kUpdate || !m_pShip || !IsMain(&zCVhShipHex::StateActive)) return;
  const bool disabled = IsWork(&zCVhShipHex::StateDisabled);
  if (!m_pShip->m_apBoarders.IsEmpty()) {
    // Held until re-evaluated: an order of 0 s never runs out.
    if (!disabled) Post(kDisableCall, 0.0f);
    return;
  }
  const zCVhRunManager* run = GetRunManager();
  // Two ways to be open: the order had no length, as the one posted above, or its time has run
  // out. An order of 5 s with 2 s left is neither, so the hex stays disabled even though the
  // boarders are gone.
  const bool open = m_fDisableDuration <= 0.001f || m_fDisableTimer <= 0.0f;
  if (disabled && open && !(run && run->m_bHold)) Post(kPowerCheckCall);
}

// ---------------------------------------------------------------------------------------------------
// The inner machine.

void zCVhShipHexThruster::SwitchInner(zFnInner target) {
  // Switching to the current state is no restart: its enter does not run again and its timer goes
  // on.
  if (m_pfnInner == target) return;
  // Leave and enter get a zero time, not null. A state that switches from its own update has
  // already been left when the call returns, so the switch should be the last thing it does.
  if (m_pfnInner) (this->*m_pfnInner)(kLeave, &kZeroTimePair);
  m_pfnInner = target;
  if (m_pfnInner) (this->*m_pfnInner)(kEnter, &kZeroTimePair);
}

zFloat zCVhShipHexThruster::GetThrottle() const { return m_pShip ? m_pShip->m_fThrustFactor : 0.0f; }

// Adds to the total instead of setting it, so several thrusters can sum up. The frame time and the
// throttle are not applied here. With Optimization in effect at a ratio of 1.5, a force of 2 adds
// 3.
void zCVhShipHexThruster::ApplyThrust(zFloat fForce) {
  if (!m_pShip) return;
  if (IsSpecialAbilityActive(m_oOptimRt)) fForce *= GetThrusterSettings().m_fOptimThrustRatio;
  m_pShip->m_fThrustAccum += fForce;
}

// The fraction left counts down, so the upper band is the start of the ability. With a ratio of
// 0.5: 1.0 left gives 1, 0.95 gives 0.75, 0.5 gives 0.5, 0.05 gives 0.75 and 0 gives 1 again, so
// time does not jump at either end.
zFloat zCVhShipHexThruster::TimeStretchFactor(zFloat fLeft, zFloat fRatio) {
  if (fLeft < 0.1f) return (1.0f - fLeft / 0.1f) * (1.0f - fRatio) + fRatio;
  if (fLeft >= 0.9f) return (fLeft - 0.9f) / 0.1f * (1.0f - fRatio) + fRatio;
  return fRatio;
}

void zCVhShipHexThruster::CancelAbility(zCVhShipHexSpecialAbilityRt& rt) { EndTimedAbility(rt); }

// Burn's flames and Break's bonuses all leave from this one point, even when the other five are
// bound.
zCVec3 zCVhShipHexThruster::GetExhaustPosition() const {
  return m_aoThrusters[0].IsBound() ? m_aoThrusters[0].GetWorldMatrix().GetTranslation() : GetWorldCentre();
}

void zCVhShipHexThruster::PlayAtThrusters(zCFxGo* pFx) const {
  if (!pFx) return;
  // The start effects fly on with the ship.
  const zCVec3 velocity = m_pShip ? *m_pShip->GetVelocity() : zCVec3::Zero;
  for (const zCVhLocator& locator : m_aoThrusters) locator.PlayFx(pFx, false, velocity);
}

void zCVhShipHexThruster::UpdateSet(zUInt uSet, const zSTimePair& time) {
  ++m_auSetUpdates[uSet];
  zSParticleCallback callback;
  // Declared outside the switch because the callback keeps its address, which must stay valid
  // until Update below returns. A throttle of -0.5 gives 0.5, so the particles move at half speed.
  zFloat throttle = 0.0f;
  switch (uSet) {
    case kThrustSet:
    case kRetroSet:
    case kBoostSet:
    case kTimeStretchSet:
      // The exhaust is as strong as the throttle asks, forwards or back.
      throttle = std::fabs(GetThrottle());
      callback = zSParticleCallback{[](void* scale, zSParticle& particle) { particle.m_v3Velocity *= *static_cast<const zFloat*>(scale); },
                                    &throttle};
      break;
    case kBreakSet:
    case kBreak2Set:
    case kBurnSet:
      // These particles take on the ship's velocity. Without a ship the callback stays empty and
      // they keep their own.
      if (m_pShip) callback = zVhAddingVelocity(*m_pShip->GetVelocity());
      break;
    default:
      break;
  }
  m_aoSets[uSet].Update(time, false, callback);
}

// Neither force nor exhaust here: the ship gets nothing from this hex until the charge has run
// out.
void zCVhShipHexThruster::InnerCharge(zInt32 event, const zSTimePair* time) {
  if (event == kEnter) {
    m_fTimer = GetThrusterSettings().m_fThrustChargeDuration;
    PlayAtThrusters(GetThrusterSettings().m_pThrustStartFx.Get());
  } else if (event == kLeave) {
    // The timer is shared with the two start states. Leave runs before the next enter, so this
    // zero cannot overwrite the value the next state sets.
    m_fTimer = 0.0f;
  } else {
    m_fTimer -= time->m_fDt;
    if (m_fTimer <= 0.0f) SwitchInner(&zCVhShipHexThruster::InnerNormal);
  }
}

void zCVhShipHexThruster::InnerNormal(zInt32 event, const zSTimePair* time) {
  if (event != kUpdate) return;
  const zFloat throttle = GetThrottle();
  if (throttle > 0.0f) UpdateSet(kThrustSet, *time);
  else if (throttle < 0.0f) UpdateSet(kRetroSet, *time);
  // Added at any throttle, also at 0, where no exhaust is shown.
  ApplyThrust(GetThrusterSettings().m_fThrustForce);
}

// The ability is already active here, but the hex adds no force for the whole start: at 0.05 s a
// frame, about 27 updates.
void zCVhShipHexThruster::InnerBoostStart(zInt32 event, const zSTimePair* time) {
  if (event == kEnter) {
    m_fTimer = kStartDuration;
    PlayAtThrusters(GetThrusterSettings().m_pBoostStartFx.Get());
  } else if (event == kLeave) {
    m_fTimer = 0.0f;
  } else {
    m_fTimer -= time->m_fDt;
    if (m_fTimer <= 0.0f) SwitchInner(&zCVhShipHexThruster::InnerBoost);
  }
}

void zCVhShipHexThruster::InnerBoost(zInt32 event, const zSTimePair* time) {
  if (event != kUpdate) return;
  const zFloat throttle = GetThrottle();
  if (throttle > 0.0f) UpdateSet(kBoostSet, *time);
  else if (throttle < 0.0f) CancelAbility(m_oBoostRt);
  // The force still joins on the update that ends the boost. After a cancel for reversing, the
  // test below fails at once, so the state leaves in that same update.
  ApplyThrust(GetThrusterSettings().m_fThrustBoostForce);
  if (!IsSpecialAbilityActive(m_oBoostRt)) SwitchInner(&zCVhShipHexThruster::InnerNormal);
}

void zCVhShipHexThruster::InnerBurnStart(zInt32 event, const zSTimePair* time) {
  if (event == kEnter) {
    m_fTimer = kStartDuration;
    PlayAtThrusters(GetThrusterSettings().m_pBurnStartFx.Get());
  } else if (event == kLeave) {
    m_fTimer = 0.0f;
  } else {
    // No flames yet: they are fired from InnerBurn only.
    m_fTimer -= time->m_fDt;
    if (m_fTimer <= 0.0f) SwitchInner(&zCVhShipHexThruster::InnerBurn);
  }
}

void zCVhShipHexThruster::FireFlames(zFloat fDt) {
  const zCVhShipHexThrusterSettings& settings = GetThrusterSettings();
  zCVhRunManager* run = GetRunManager();
  // The hex's own library comes first, then the run's.
  const zIVhProjectileLibrary* library = m_pLibrary ? m_pLibrary : run ? run->m_pLibrary : nullptr;
  const zInt32 index = settings.m_iFlameProjectileIndex;
  if (index == -1 || !library || !library->GetProjectileSettings(index)) return;
  // A rate of 0 or less would never lift the timer above 0: no flame then.
  if (settings.m_fFlameShootFreq <= 0.0f) return;
  // Fires as many flames as the time passed calls for. At 4 flames a second and 0.5 s a frame, the
  // first update fires one and leaves the timer at -0.25; each later one fires two, through 0 to
  // 0.25, and ends at -0.25 again.
  while (m_fShotTimer <= 0.0f) {
    const zFloat angle = BackwardAngle(settings.m_fFlameConeAngle);
    const zCVec3 direction(std::sin(angle), 0.0f, std::cos(angle));
    zCVhProjectile* flame = run ? run->m_oProjectileManager.Fire(index, library, GetExhaustPosition(), direction,
                                                                 m_pShip ? m_pShip->m_iFaction : 0, nullptr)
                                : nullptr;
    if (flame) flame->m_oHitCallback = zCVhProjectileHitCallback::Bind<&zCVhShipHexThruster::OnFlameHit>(this);
    ++m_uFlamesFired;
    // Raised even when no flame came back, or the loop would not end.
    m_fShotTimer += 1.0f / settings.m_fFlameShootFreq;
  }
  m_fShotTimer -= fDt;
}

// The count restarts when InnerBurn is entered, so the five have to come from one burn. Flames
// still flying after its end count on until the next.
void zCVhShipHexThruster::OnFlameHit(zCVhProjectile*) {
  ++m_uFlameKills;
  zCVhRunManager* run = GetRunManager();
  if (m_uFlameKills >= kBurnAchievementKills && run && run->m_pPlayer) run->CompleteAchievement(kBurnAchievement);
}

void zCVhShipHexThruster::InnerBurn(zInt32 event, const zSTimePair* time) {
  if (event == kEnter) {
    // At 0 the first update fires at once.
    m_fShotTimer = 0.0f;
    m_uFlameKills = 0;
    return;
  }
  if (event != kUpdate) return;
  FireFlames(time->m_fDt);
  ApplyThrust(GetThrusterSettings().m_fThrustForce);
  UpdateSet(kBurnSet, *time);
  // Unlike Boost and TimeStretch, Burn is not cancelled by reversing.
  if (!IsSpecialAbilityActive(m_oBurnRt)) SwitchInner(&zCVhShipHexThruster::InnerNormal);
}

void zCVhShipHexThruster::EjectNuts(zFloat fDt) {
  const zCVhShipHexThrusterSettings& settings = GetThrusterSettings();
  const zFloat duration = settings.m_oBreakAbilitySettings.m_fDuration;
  // Spreads the total evenly over the ability's duration. A total of 100 over 5 s adds 2 in a
  // frame of 0.1 s; with a bonus worth 5, the third frame reaches 6, ejects one and carries 1
  // over.
  if (duration > 0.0f) m_fBreakNuts += fDt * (settings.m_fTotalHexnut / duration);
  zCVhRunManager* run = GetRunManager();
  const zCVhBonusSettings* bonus = run && run->m_pLibrary ? run->m_pLibrary->GetBonusSettings(0) : nullptr;
  // A bonus worth nothing would never bring the hex nuts down: none is ejected then.
  if (!bonus || bonus->m_fBonusValue <= 0.0f) return;
  while (m_fBreakNuts >= bonus->m_fBonusValue) {
    // An eighth of a turn in all, so up to 22.5 degrees to either side of straight back.
    const zFloat angle = BackwardAngle(std::numbers::pi_v<zFloat> / 4.0f);
    const zCVec3 velocity = zCVec3(std::sin(angle), 0.0f, std::cos(angle)) * bonus->m_fMagnetizeSpeed;
    // The run needs no check here: a bonus was found, and that takes a run.
    run->SpawnBonus(GetExhaustPosition(), velocity);
    m_fBreakNuts -= bonus->m_fBonusValue;
    PlayAtThrusters(settings.m_pBreakSpawnFx.Get());
  }
}

void zCVhShipHexThruster::InnerBreak(zInt32 event, const zSTimePair* time) {
  if (event == kEnter) {
    // Drops what the last Break left over, which was too little for one more bonus.
    m_fBreakNuts = 0.0f;
    PlayAtThrusters(GetThrusterSettings().m_pBreakOnStartFx.Get());
    return;
  }
  if (event != kUpdate) return;
  // No thrust while breaking.
  EjectNuts(time->m_fDt);
  UpdateSet(kBreakSet, *time);
  UpdateSet(kBreak2Set, *time);
  // Thrust comes back only after a new charge.
  if (!IsSpecialAbilityActive(m_oBreakRt)) SwitchInner(&zCVhShipHexThruster::InnerCharge);
}

void zCVhShipHexThruster::InnerTimeStretch(zInt32 event, const zSTimePair* time) {
  zCVhRunManager* run = GetRunManager();
  if (event == kLeave) {
    // Every way out passes here, be it the end, a cancel or lost power, so the run is not left
    // slowed down.
    if (run) run->SetTimeFactor(1.0f, false);
    return;
  }
  if (event != kUpdate) return;
  const zCVhShipHexThrusterSettings& settings = GetThrusterSettings();
  const zFloat duration = settings.m_oTimeStretchAbilitySettings.m_fDuration;
  // A duration of 0 counts as nothing left, which gives a time factor of 1.
  const zFloat left = duration > 0.0f ? m_oTimeStretchRt.m_fRemaining / duration : 0.0f;
  if (run) run->SetTimeFactor(TimeStretchFactor(left, settings.m_fTimeStretchRatio), false);
  const zFloat throttle = GetThrottle();
  if (throttle > 0.0f) UpdateSet(kTimeStretchSet, *time);
  else if (throttle < 0.0f) CancelAbility(m_oTimeStretchRt);
  ApplyThrust(settings.m_fThrustForce);
  // Reversing ends the ability without its end delegate: the state leaves by itself, as Boost does.
  if (!IsSpecialAbilityActive(m_oTimeStretchRt)) SwitchInner(&zCVhShipHexThruster::InnerNormal);
}

// Has no update: the hex gives no thrust and waits for the ability's end delegate to choose
// between the jump and normal thrust.
void zCVhShipHexThruster::InnerHyperSpace(zInt32 event, const zSTimePair*) {
  if (event == kEnter) {
    PlayAtThrusters(GetThrusterSettings().m_pBoostStartFx.Get());
    m_oHyperSpaceRt.m_oEffectCall = zCMemberCallback::Make<zCVhShipHexThruster, &zCVhShipHexThruster::OnJumpDecision>(this);
  } else if (event == kLeave) {
    m_oHyperSpaceRt.m_oEffectCall.Clear();
  }
}

void zCVhShipHexThruster::OnJumpDecision(const void* argument) {
  // A missing argument counts as false and leads back to normal thrust.
  const bool ran = argument && *static_cast<const bool*>(argument);
  SwitchInner(ran ? &zCVhShipHexThruster::InnerJump : &zCVhShipHexThruster::InnerNormal);
}

// All the work is done on enter, and nothing here leads out again: the hex adds no force of its
// own until another switch, such as the one on leaving the powered state.
void zCVhShipHexThruster::InnerJump(zInt32 event, const zSTimePair*) {
  if (event != kEnter) return;
  const zCVhShipHexThrusterSettings& settings = GetThrusterSettings();
  zCVhRunManager* run = GetRunManager();
  if (run && run->m_iMissionIndex == kJumpMission && run->m_pPlayer) run->CompleteAchievement(kJumpAchievement);
  ++m_uJumps;
  if (m_pShip) m_pShip->StartBoost(settings.m_fHyperSpaceDuration, settings.m_fHyperSpaceThrust, settings.m_fHyperSpaceRatio);
}

// ---------------------------------------------------------------------------------------------------
// The abilities.

void zCVhShipHexThruster::ActivateBreak() {
  // Must come before the switch, since the inner states fall back as soon as they find their
  // ability inactive.
  ActivateSpecialAbility(m_oBreakRt);
  zCVhRunManager* run = GetRunManager();
  if (run && run->m_pPlayer) {
    zUInt32 uses = 0;
    // The uses of both kinds are summed: one of each makes 2, which is enough.
    for (zInt32 kind : kBreakKinds) uses += run->m_oRunData.GetAbilityUses(kind, 0);
    if (uses >= kBreakAchievementUses) run->CompleteAchievement(kBreakAchievement);
  }
  SwitchInner(&zCVhShipHexThruster::InnerBreak);
}

void zCVhShipHexThruster::ActivateBoost() {
  ActivateSpecialAbility(m_oBoostRt);
  SwitchInner(&zCVhShipHexThruster::InnerBoostStart);
}

void zCVhShipHexThruster::ActivateBurn() {
  ActivateSpecialAbility(m_oBurnRt);
  SwitchInner(&zCVhShipHexThruster::InnerBurnStart);
}

void zCVhShipHexThruster::ActivateTimeStretch() {
  ActivateSpecialAbility(m_oTimeStretchRt);
  // No start state as with Boost and Burn: the time factor eases in by itself.
  SwitchInner(&zCVhShipHexThruster::InnerTimeStretch);
}

// Does nothing when InnerNormal is already current, so a late end delegate does not disturb it.
void zCVhShipHexThruster::ResumeThrust() { SwitchInner(&zCVhShipHexThruster::InnerNormal); }

void zCVhShipHexThruster::ActivateHyperSpace() {
  ActivateSpecialAbility(m_oHyperSpaceRt);
  SwitchInner(&zCVhShipHexThruster::InnerHyperSpace);
}
