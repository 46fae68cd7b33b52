#pragma once
// The thruster on a ship during a run: while it works it adds its force to the ship's thrust each
// frame and shows its exhaust at its six thruster points (at its six retrothruster points while the
// ship reverses). An inner state machine of its own charges it before it thrusts and runs its six
// abilities: Boost, Break, Burn, TimeStretch, HyperSpace and Optimization.

#include "game/run/zVhLocator.h"
#include "game/run/zVhParticlesOnLocator.h"
#include "game/ship/zVhShip.h"
#include "game/ship/zVhShipHexThrusterSettings.h"

class zCFxGo;
class zCVhProjectile;

class zCVhShipHexThruster : public zCVhShipHex {
  Z_REFLECT_OBJECT(zCVhShipHexThruster, zCVhShipHex, 0x10d0a8f, concrete)

 public:
  using zFnInner = void (zCVhShipHexThruster::*)(zInt32 event, const zSTimePair* time);

  static constexpr zUInt kPoints = 6;
  // How long the Boost and Burn start effects play before the ability takes over.
  static constexpr zFloat kStartDuration = 1.35f;
  static constexpr zUInt32 kBreakAchievement = 17;
  static constexpr zUInt32 kBurnAchievement = 20;
  static constexpr zUInt32 kJumpAchievement = 25;
  // The flame kills from which each one completes the Burn achievement.
  static constexpr zUInt kBurnAchievementKills = 5;
  // The library mission whose jump completes the HyperSpace achievement.
  static constexpr zInt32 kJumpMission = 16;
  // The library kinds ("ThrusterT1", "ThrusterT2") whose first ability's uses count for Break's
  // achievement, and how many uses it takes.
  static constexpr zInt32 kBreakKinds[2] = {19, 20};
  static constexpr zUInt32 kBreakAchievementUses = 2;

  // The inner sets, by their place in m_aoSets.
  enum : zUInt { kThrustSet, kRetroSet, kBoostSet, kBreakSet, kBreak2Set, kBurnSet, kTimeStretchSet, kHyperSpaceSet, kSetCount };

  // Registers the class version only, without a display name.
  static void StaticConstructor(zCMetaClass* meta);

  explicit zCVhShipHexThruster(const zCVhShipHexThrusterSettings* settings);
  ~zCVhShipHexThruster() override;

  const zCVhShipHexThrusterSettings& GetThrusterSettings() const {
    return *static_cast<const zCVhShipHexThrusterSettings*>(m_pSettings);
  }

  // The twelve locators on the hex's mesh, the eight sets started on the hex's node, the base's
  // start, then the six abilities after the base's: Break, Boost, Burn, TimeStretch, HyperSpace,
  // Optimization.
  void CreateFx() override;
  // The sets stopped, the six abilities let go, then the base's stop.
  void ReleaseFx() override;
  // The live flames forget the hex first.
  void ReleaseVisual() override;
  // The base's; the thrusters of a ship that AI ships hold on to stop until the last lets go.
  void StateActive(zInt32 event, const zSTimePair* time) override;
  // The base's; arms the activations and starts charging (or thrusting at once on a quiet start or
  // while reversing); each frame runs the inner machine.
  void StatePowered(zInt32 event, const zSTimePair* time) override;
  // The base's; the hyperspace exhaust shows while the ship is in hyperspace.
  void StateIntangible(zInt32 event, const zSTimePair* time) override;

  // The abilities' activations: each pays and starts its ability and switches the inner machine.
  void ActivateBreak();
  void ActivateBoost();
  void ActivateBurn();
  void ActivateTimeStretch();
  // Back to thrusting.
  void ResumeThrust();
  void ActivateHyperSpace();

  // Leave, store, enter; nothing when the target is current.
  void SwitchInner(zFnInner target);
  bool IsInner(zFnInner state) const { return m_pfnInner == state; }

  // The inner states.
  void InnerCharge(zInt32 event, const zSTimePair* time);
  void InnerNormal(zInt32 event, const zSTimePair* time);
  void InnerBoostStart(zInt32 event, const zSTimePair* time);
  void InnerBoost(zInt32 event, const zSTimePair* time);
  void InnerBurnStart(zInt32 event, const zSTimePair* time);
  void InnerBurn(zInt32 event, const zSTimePair* time);
  void InnerBreak(zInt32 event, const zSTimePair* time);
  void InnerTimeStretch(zInt32 event, const zSTimePair* time);
  void InnerHyperSpace(zInt32 event, const zSTimePair* time);
  void InnerJump(zInt32 event, const zSTimePair* time);

  // The force (times the Optimization ratio while it is in effect) joins the ship's thrust total.
  void ApplyThrust(zFloat fForce);
  // The time factor of TimeStretch with the fraction c of its duration left and the ratio r: from
  // 1 down to r over the first tenth, r, and back to 1 over the last tenth.
  static zFloat TimeStretchFactor(zFloat fLeft, zFloat fRatio);
  // Ends the ability at once without its end delegate: no time left, the others no longer held back.
  void CancelAbility(zCVhShipHexSpecialAbilityRt& rt);
  // The ship's throttle: above 0 forward, below 0 reverse.
  zFloat GetThrottle() const;
  // The world position of the first thruster point, or the hex's centre without one.
  zCVec3 GetExhaustPosition() const;
  // What a flame of Burn tells the thruster.
  void OnFlameHit(zCVhProjectile* pProjectile);

  zCVhShipHexSpecialAbilityRt m_oBreakRt;
  zCVhShipHexSpecialAbilityRt m_oBoostRt;
  zCVhShipHexSpecialAbilityRt m_oBurnRt;
  zCVhShipHexSpecialAbilityRt m_oTimeStretchRt;
  zCVhShipHexSpecialAbilityRt m_oHyperSpaceRt;
  zCVhShipHexSpecialAbilityRt m_oOptimRt;
  // Charge and start times left.
  zFloat m_fTimer = 0.0f;
  zFloat m_fBreakNuts = 0.0f;
  zFloat m_fShotTimer = 0.0f;
  zUInt m_uFlameKills = 0;
  // Flames fired and jumps made over the hex's life.
  zUInt m_uFlamesFired = 0;
  zUInt m_uJumps = 0;
  // "thruster1" to "thruster6", then "retrothruster1" to "retrothruster6".
  zCVhLocator m_aoThrusters[kPoints];
  zCVhLocator m_aoRetros[kPoints];
  zCVhParticlesOnLocator m_aoSets[kSetCount];
  // How often each set ran a frame, for the views that follow the exhaust.
  zUInt m_auSetUpdates[kSetCount] = {};

 private:
  void OnActivateBreak(const void*) { ActivateBreak(); }
  void OnActivateBoost(const void*) { ActivateBoost(); }
  void OnActivateBurn(const void*) { ActivateBurn(); }
  void OnActivateTimeStretch(const void*) { ActivateTimeStretch(); }
  void OnResumeThrust(const void*) { ResumeThrust(); }
  void OnActivateHyperSpace(const void*) { ActivateHyperSpace(); }
  // The end of HyperSpace: a jump when it ran out or stopped being usable, thrust again when the
  // ship cancelled it.
  void OnJumpDecision(const void* argument);
  void ClearDelegates();
  // The effect at every bound thruster point.
  void PlayAtThrusters(zCFxGo* pFx) const;
  void UpdateSet(zUInt uSet, const zSTimePair& time);
  void FireFlames(zFloat fDt);
  void EjectNuts(zFloat fDt);
  void ForgetFlames();
  zFnInner m_pfnInner = nullptr;
};
