#pragma once
// The standard gun on a ship during a run. It aims through its main weapon controller (or, once
// deployed, two split ones), fires projectiles of the content library from its firing locators with
// spread, effect, sound and a rising pitch, keeps a magazine and reloads, spins its barrel, and runs
// the ten abilities of its settings through a firing machine of its own: deploy/regroup, two
// alternative ammunitions, energy shot and haste act on the normal fire; zone strike, barrage, fire
// rain, laser blade and death ray replace it for a while.

#include "engine/audio/zAudioModule.h"
#include "game/hud/zVhManualMesh.h"
#include "game/run/zVhLocator.h"
#include "game/run/zVhParticlesOnLocator.h"
#include "game/run/zVhWeaponController.h"
#include "game/ship/zVhShipHexStdGunSettings.h"
#include "game/ship/zVhShipHexWeapon.h"

class zCAnimation;
class zCVhDirSelectAbility;
class zCVhProjectile;
class zCVhProjectileSettings;
class zCVhZoneStrikeAbility;
class zIVhAbility;
struct zSVhProjectileKill;

// One shot as the gun orders it: the projectile entry, where from and which way, for which faction,
// at which target (none allowed) and with which damage factor.
struct zSVhGunShot {
  zInt32 m_iProjectileIndex = -1;
  zCVec3 m_v3Position;
  zCVec3 m_v3Direction;
  zInt32 m_iFaction = 0;
  zCVhGlobalPositioningNode* m_pTarget = nullptr;
  zFloat m_fDamageFactor = 1.0f;
};

// Where a gun's shots go instead of the run's projectile manager: a stand-in list for tools and
// tests. The projectile made, or null.
class zIVhGunShotSink {
 public:
  virtual ~zIVhGunShotSink() = default;
  virtual zCVhProjectile* TakeShot(const zSVhGunShot& shot) = 0;
};

class zCVhShipHexStdGun : public zCVhShipHexWeapon {
  Z_REFLECT_OBJECT(zCVhShipHexStdGun, zCVhShipHexWeapon, 0x2acde02, concrete)

 public:
  using zFnFire = void (zCVhShipHexStdGun::*)(zInt32 event, const zSTimePair* time);

  // The firing and spot locators' counts.
  static constexpr zUInt kFiringCount = 4;
  static constexpr zUInt kSpotCount = 6;
  // The barrage's volleys leave this far apart.
  static constexpr zFloat kBarrageVolleyPeriod = 0.5f;
  // The fire rain's shots turn at random by up to half of this either way.
  static constexpr zFloat kFireRainSpread = 1.0f;
  // From this hit of one fire rain on, every hit completes the achievement.
  static constexpr zUInt kFireRainAchievementHits = 10;
  static constexpr zUInt32 kFireRainAchievement = 22;
  static constexpr zUInt32 kDeathRayAchievement = 21;
  // The laser blades' width, and the collision layer that cuts them.
  static constexpr zFloat kLaserBladeWidth = 0.4f;
  static constexpr zUInt kLaserBladeCutLayer = 10;
  // The shot pitch: drawn in [0.95, 1.0), raised by a step per shot, never above the cap.
  static constexpr zFloat kPitchStep = 0.005f;
  static constexpr zFloat kPitchCap = 1.05f;

  // Registers the class version 1.1 only, without a display name.
  static void StaticConstructor(zCMetaClass* meta);

  explicit zCVhShipHexStdGun(const zCVhShipHexStdGunSettings* settings);
  ~zCVhShipHexStdGun() override;

  const zCVhShipHexStdGunSettings& GetGunSettings() const {
    return *static_cast<const zCVhShipHexStdGunSettings*>(m_pSettings);
  }

  // The hex's operations the gun replaces.
  void CreateVisual() override;
  void ReleaseVisual() override;
  void CreateFx() override;
  void ReleaseFx() override;
  zUInt GetSpaceCreditValue() const override;
  void DrawDebug(zIDebugDrawer& drawer, const zCVhDebugDrawSettings& settings) override;
  void PreSkinUpdate(const zSTimePair& time) override;
  void PostSkinUpdate(const zSTimePair& time) override;
  void StatePending(zInt32 event, const zSTimePair* time) override;
  void StatePlacement(zInt32 event, const zSTimePair* time) override;
  void StateReorienting(zInt32 event, const zSTimePair* time) override;
  void DropLoot(const void* argument) override;
  void OnKindEvent(const void* argument) override;
  void StatePowered(zInt32 event, const zSTimePair* time) override;

  // The firing machine: leave the current handler, store, enter (nothing when already current).
  void SwitchFire(zFnFire handler);
  bool IsFiring(zFnFire handler) const { return m_pfnFire == handler; }

  // The handlers.
  void FireIdle(zInt32 event, const zSTimePair* time);
  void FireNormal(zInt32 event, const zSTimePair* time);
  void FireDeployed(zInt32 event, const zSTimePair* time);
  void FireTransition(zInt32 event, const zSTimePair* time);
  void FireReload(zInt32 event, const zSTimePair* time);
  void FireAmmoLoad(zInt32 event, const zSTimePair* time);
  void FireZoneStrike(zInt32 event, const zSTimePair* time);
  void FireBarrage(zInt32 event, const zSTimePair* time);
  void FireRain(zInt32 event, const zSTimePair* time);
  void FireLaserBlade(zInt32 event, const zSTimePair* time);
  void FireDeathRayAiming(zInt32 event, const zSTimePair* time);
  void FireDeathRay(zInt32 event, const zSTimePair* time);

  // The abilities' activations (what the hex's ability slots call); each pays and starts its ability
  // unless said otherwise.
  void ActivateDeployRegroup();
  void ActivateAlternativeAmmo(zUInt uAmmo);
  void ActivateZoneStrike();
  void ActivateBarrage();
  void ActivateFireRain();
  void ActivateLaserBlade();
  void ActivateDeathRay();
  // The ends of the timed abilities with an end: the zone strike and the two ammunitions.
  void EndZoneStrike();
  void EndAlternativeAmmo(zUInt uAmmo);

  // The hex's activation (payment, cool-down, duration, the blocks of a timed ability), and the
  // ability's toggle on. The hex's ability machinery then times it and posts the end of the zone
  // strike and of the ammunitions; the others are in effect while IsSpecialAbilityActive says so.
  void ActivateAbility(zCVhShipHexSpecialAbilityRt& rt);

  // The current profile: alternative 1 while in effect, else alternative 2, else the normal one.
  const zCVhGunShootSettings& GetCurrentProfile() const;
  zUInt GetCurrentProfileIndex() const;
  // The profile's projectile for the ship's faction (the player's on faction 1); -1 for none.
  zInt32 GetProjectileIndex(const zCVhGunShootSettings& profile) const;
  // Its settings in the content library, or null for -1 or an empty entry.
  const zCVhProjectileSettings* GetProjectileSettings(zInt32 iIndex) const;

  // The shared fire timer: true when a shot is due this frame (one at most).
  bool RunFireTimer(zFloat& fTimer, bool bOnTarget, zFloat fDt);
  // A normal shot of the current profile from the locator: spread, projectile, effect, sound, pitch.
  void ShootFrom(const zCVhLocator& locator, zCVhGlobalPositioningNode* pTarget);
  // A projectile of the entry from the locator turned by a random spread of the full width s; the
  // current profile's shot effect when asked. The projectile made, or null (nothing for -1, an
  // empty entry or an unbound locator).
  zCVhProjectile* LaunchFrom(const zCVhLocator& locator, zInt32 iIndex, zFloat fSpread, zCVhGlobalPositioningNode* pTarget,
                             bool bShotFx, zFloat fDamageFactor = 1.0f);
  // The magazine on the hex's second gauge, with reload only: munitions left in cyan, or the
  // reload's progress in white while reloading. False without reload.
  bool GetMagazineGauge(zCColor& colour, zFloat& fRatio) const;
  // The ship's firing-block flag or the run's hold.
  bool IsFireBlocked() const;
  // Draws the pitch again: 0.95 + 0.05 r.
  void DrawPitch();

  // Target lists of the barrage and the fire rain.
  void PickTargets(zUInt uCount, bool bDistinct, bool bInArc);
  // The last target of the list (null when empty); the gun leaves a target it no longer aims at.
  zCVhGlobalPositioningNode* TakeTarget();
  void ClearTargets();

  // The laser blades of a fraction p of the duration left: from the pivot, turned by W (p - 0.5)
  // and W (0.5 - p) from the arc's middle, each from the minimum to the maximum range, then cut at
  // the nearest body of the cutting layer.
  void ComputeLaserBlades(zFloat fProgress);
  // Every body of the layers a shot meets that a blade touches takes the damage.
  void DamageAlongBlades(zFloat fDamage);

  // What the gun's death-ray and fire-rain projectiles tell it.
  void OnProjectileKill(const zSVhProjectileKill& kill);
  void OnFireRainHit(zCVhProjectile* pProjectile);

  // The live projectiles that would still call the gun forget it.
  void ForgetLinkedShots();
  // Registration in the ship's weapon record of the hex's direction.
  void RegisterWeaponRecord();
  void UnregisterWeaponRecord();

  // The firing locator after the current one: the next in order, back to the first at the end or
  // at an unbound one.
  zUInt NextFiringLocator(zUInt uIndex) const;

  zCVhShipHexSpecialAbilityRt m_oDeployRegroupRt;
  zCAnimation* m_apGunAnims[3] = {nullptr, nullptr, nullptr};
  zCVhShipHexSpecialAbilityRt m_oZoneStrikeRt;
  zCVhZoneStrikeAbility* m_pZoneStrikeAbility = nullptr;
  zCVhShipHexSpecialAbilityRt m_oAlt1Rt;
  zCVhShipHexSpecialAbilityRt m_oAlt2Rt;
  zCVhShipHexSpecialAbilityRt m_oBarrageRt;
  zCVhShipHexSpecialAbilityRt m_oFireRainRt;
  zUInt m_uFireRainHits = 0;
  zCVhShipHexSpecialAbilityRt m_oLaserBladeRt;
  zCVhShipHexSpecialAbilityRt m_oDeathRayRt;
  zCVhDirSelectAbility* m_pDirSelectAbility = nullptr;
  zFloat m_fDeathRayDirection = 0.0f;
  zCVhShipHexSpecialAbilityRt m_oEnergyShotRt;
  zCVhShipHexSpecialAbilityRt m_oHasteRt;
  // The barrage's or fire rain's shots left; the death ray's shots fired.
  zUInt m_uShots = 0;
  // Repetitions allowed.
  zCTArray<zCVhGlobalPositioningNode*> m_apTargets;
  zSVhGpnDestroyListener m_oTargetedBy;
  // The ammunition load, the barrage's elapsed time or the fire rain's interval.
  zFloat m_fSecondaryTimer = 0.0f;
  zCVhWeaponController m_oMainController;
  zFloat m_fFireTimer = 0.0f;
  zUInt m_uMunitions = 0;
  zFloat m_fReloadTimer = 0.0f;
  bool m_bDeployed = false;
  zFloat m_afSplitFireTimers[2] = {0.0f, 0.0f};
  zCVhWeaponController m_aoSplitControllers[2];
  zCVhManualMesh m_aoLaserBladeMeshes[2];
  zInt32 m_iGatlingBone = -1;
  zFloat m_fRollAngle = 0.0f;
  zFloat m_fRollSpeed = 0.0f;
  // "weapon", "weaponsplit1", "weaponsplit2".
  zCVhLocator m_aoPivots[3];
  zUInt m_uNextFiring = 0;
  zCVhLocator m_aoFiring[kFiringCount];
  zCVhLocator m_oMainFx;
  zCVhLocator m_aoSpots[kSpotCount];
  // Continuous shot of each profile (by profile index), the loaded and spot sets of the two
  // ammunitions, deploy, regroup and the death ray's aiming.
  zCVhParticlesOnLocator m_aoContinuous[3];
  zSSound3dHandle m_aoAmmoLoops[2];
  zCVhParticlesOnLocator m_aoAmmoLoaded[2];
  zCVhParticlesOnLocator m_aoAmmoSpots[2];
  zCVhParticlesOnLocator m_oDeployFx;
  zCVhParticlesOnLocator m_oRegroupFx;
  zCVhParticlesOnLocator m_oDeathRayAimFx;
  zSSound3dHandle m_oDeathRayLoop;
  zSSound3dHandle m_oShotSound;
  zFloat m_fPitch = 1.0f;

  // The laser blades as the last update cut them: start and end of each.
  zCVec3 m_av3BladeStart[2];
  zCVec3 m_av3BladeEnd[2];
  // The deploy or regroup animation playing while the machine is in transition, and the time left.
  zInt32 m_iTransitionAnim = -1;
  zFloat m_fTransitionTime = 0.0f;
  // The shots go here instead of the run's projectile manager when set (tools and tests).
  zIVhGunShotSink* m_pShotSink = nullptr;

 private:
  zFnFire m_pfnFire = nullptr;

  // The targeted-by link's handler: every occurrence of the departing node leaves the list.
  static void OnTargetGone(void* pGun, zCVhGlobalPositioningNode* pNode);
  // The ability objects' callbacks.
  void OnZoneStrikeConfirmed(zIVhAbility* pAbility);
  void OnZoneStrikeClosed(zIVhAbility* pAbility);
  void OnDirectionConfirmed(zIVhAbility* pAbility);
  void OnDirectionClosed(zIVhAbility* pAbility);
  // Whether the run's launcher still holds the ability.
  bool IsLaunched(const zIVhAbility* pAbility) const;
  void CloseZoneStrikeAbility();
  void CloseDirSelectAbility();
  // The ability slots' thunks.
  void UseDeployRegroup(const void*) { ActivateDeployRegroup(); }
  void UseAmmo1(const void*) { ActivateAlternativeAmmo(1); }
  void UseAmmo2(const void*) { ActivateAlternativeAmmo(2); }
  void UseZoneStrike(const void*) { ActivateZoneStrike(); }
  void UseBarrage(const void*) { ActivateBarrage(); }
  void UseFireRain(const void*) { ActivateFireRain(); }
  void UseLaserBlade(const void*) { ActivateLaserBlade(); }
  void UseDeathRay(const void*) { ActivateDeathRay(); }
  void OnZoneStrikeEnd(const void*) { EndZoneStrike(); }
  void OnAmmo1End(const void*) { EndAlternativeAmmo(1); }
  void OnAmmo2End(const void*) { EndAlternativeAmmo(2); }
  void BindAbilityCalls();
  void ClearAbilityCalls();
  // The ten run-time states, in the settings' fixed order.
  std::array<zCVhShipHexSpecialAbilityRt*, 10> GetGunAbilityStates() {
    return {&m_oDeployRegroupRt, &m_oAlt1Rt, &m_oAlt2Rt, &m_oZoneStrikeRt, &m_oBarrageRt,
            &m_oFireRainRt, &m_oLaserBladeRt, &m_oDeathRayRt, &m_oEnergyShotRt, &m_oHasteRt};
  }
  // Aims, runs the barrel roll and the ammunition sets of the firing handlers.
  void UpdateRoll(bool bOnTarget, zFloat fDt);
  void UpdateAmmoSets(bool bOnTarget, const zSTimePair& time);
  void StopAmmoLoops();
  // The controllers in use: the split ones when deployed, else the main one.
  void EnableControllers(bool bEnabled);
  void UpdateArcs();
  void SetControllerSettings(const zCVhWeaponControllerSettings& settings);
  // The three controllers' pivots: their locators', or the hex's centre without a model.
  void UpdatePivots();
  zCVec3 GetPivotPosition() const;
  // The main controller's arc: its width and the middle's angle about the up axis.
  zFloat GetArcWidth() const;
  void SetAimToDeathRay();
  void PlayOnFiringLocators(zCFxGo* pFx) const;
};
