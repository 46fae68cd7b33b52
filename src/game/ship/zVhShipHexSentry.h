#pragma once
// The sentry on a ship during a run. Up to three weapons act at once while it works: the
// anti-missile laser shoots down (or, with Deviation, turns back) the nearest enemy missile in its
// sector, the ion canon fires ion shots through its controller with a spinning gatling and a rising
// pitch, and the drone launcher keeps a flight of drones on their places around the ship. A mode
// machine of its own sets the weapons aside while Gravity Beam picks an enemy hex to catch, while EMP
// sends its waves and while the IFF Jammer runs.

#include "common/math/zMatrix4.h"
#include "engine/audio/zAudioModule.h"
#include "game/hud/zVhManualMesh.h"
#include "game/run/zVhLocator.h"
#include "game/run/zVhParticlesOnLocator.h"
#include "game/run/zVhRunEntityGroup.h"
#include "game/run/zVhSpawn.h"
#include "game/run/zVhWeaponController.h"
#include "game/ship/zVhShipHex.h"
#include "game/ship/zVhShipHexSentrySettings.h"

class zCGeometry;
class zI3dGraphNode;
class zCAnimation;
class zCVhBuildHexAbility;
class zCVhProjectile;
class zCVhProjectileMissile;
class zCVhProjectileSettings;
class zCVhRunEntity;
class zIVhAbility;

// The anti-missile search: of the projectiles, the nearest missile of another faction, not dying,
// whose horizontal distance d from the origin lies in (min, max] and whose direction lies strictly
// within the half angle (its cosine given) of the forward direction; a later one only when strictly
// nearer. Null when none.
zCVhProjectileMissile* zVhFindSentryMissile(const zCTArray<zCVhProjectile*>& projectiles, const zCVec3& origin,
                                            const zCVec3& forward, zFloat fCosHalfAngle, zFloat fRangeMin,
                                            zFloat fRangeMax, zInt32 iFaction);

class zCVhShipHexSentry : public zCVhShipHex {
  Z_REFLECT_OBJECT(zCVhShipHexSentry, zCVhShipHex, 0x49accff, concrete)

 public:
  using zFnMode = void (zCVhShipHexSentry::*)(zInt32 event, const zSTimePair* time);

  // The laser beam's width and how long a shot shows.
  static constexpr zFloat kLaserWidth = 0.2f;
  static constexpr zFloat kLaserShowTime = 0.2f;
  // The ion pitch: drawn in [0.95, 1.0), raised by a step per shot, never above the cap.
  static constexpr zFloat kPitchStep = 0.005f;
  static constexpr zFloat kPitchCap = 1.05f;
  // Deviation searches this many times the laser's range; a missile without a target flies this far
  // ahead, aiming at this height.
  static constexpr zFloat kDeviationReach = 5.0f;
  static constexpr zFloat kBlindAim = 100.0f;
  static constexpr zFloat kAimHeight = 0.6f;
  // The IFF Jammer's achievement, completed by one activation that jams this many starfighters.
  static constexpr zUInt32 kIffAchievement = 18;
  static constexpr zUInt kIffAchievementCount = 5;
  // How long the jammer's range shows.
  static constexpr zFloat kIffMeshTime = 1.0f;
  // The animations the sentry plays.
  enum : zInt32 { kAnimNone = -1, kAnimIdle = 0, kAnimCharge = 1, kAnimLaunch = 2 };

  // Registers the class version 1.0 only, without a display name.
  static void StaticConstructor(zCMetaClass* meta);

  explicit zCVhShipHexSentry(const zCVhShipHexSentrySettings* settings);
  ~zCVhShipHexSentry() override;

  const zCVhShipHexSentrySettings& GetSentrySettings() const {
    return *static_cast<const zCVhShipHexSentrySettings*>(m_pSettings);
  }

  // The base's, the four code-built meshes (the laser under the scene's root), the gatling bone and
  // the two animations of an animated body. Releasing clears the meshes first.
  void CreateVisual() override;
  void ReleaseVisual() override;
  // The locators and controllers of the fitted weapons, the drone slots, the two particle sets and
  // the six abilities. Releasing undoes it, the drones' groups destroyed.
  void CreateFx() override;
  void ReleaseFx() override;
  // The base's, the ion controller's and each drone group's.
  void DrawDebug(zIDebugDrawer& drawer, const zCVhDebugDrawSettings& settings) override;
  // The gatling turns before the skin update; the ion controller follows its locator after it.
  void PreSkinUpdate(const zSTimePair& time) override;
  void PostSkinUpdate(const zSTimePair& time) override;
  // Binds the named point of the hex's model (following its bones) or, without a model, of the
  // settings' geometry on the node.
  void BindPoint(zCVhLocator& locator, zI3dGraphNode* node, const zCGeometry* geometry, const zCStringView& name);
  // While placed or turned: the fitted controllers reset with their ranges shown, and the laser's
  // sector drawn red, or in the player's colour on a valid spot.
  void StatePlacement(zInt32 event, const zSTimePair* time) override;
  void StateReorienting(zInt32 event, const zSTimePair* time) override;
  // The base's, then the fitted controllers reset (their arcs follow the ship's hexes).
  void DropLoot(const void* argument) override;
  void OnKindEvent(const void* argument) override;
  // Enter: the mode machine starts working and the ability calls are armed. Update: the mode, then
  // the range displays. Leave: the displays cleared, the calls disarmed, the mode left.
  void StatePowered(zInt32 event, const zSTimePair* time) override;

  // The mode machine: leave the current handler, store, enter (nothing when already current).
  void SwitchMode(zFnMode mode);
  void StateWorking(zInt32 event, const zSTimePair* time);
  void StateGravityBeam(zInt32 event, const zSTimePair* time);
  void StateEmpWaves(zInt32 event, const zSTimePair* time);
  void StateIffJammer(zInt32 event, const zSTimePair* time);

  // The weapons' steps of the working mode.
  void StepAntiMissile(const zSTimePair& time);
  void StepIon(const zSTimePair& time);
  void StepDrones(const zSTimePair& time);

  // The laser's origin: the "beam" locator's world matrix, the hex's centre without one.
  zCMatrix4 GetBeamMatrix() const;
  // The matrix's forward axis flattened onto the ground and normalised; +Z when it is vertical.
  static zCVec3 FlatForward(const zCMatrix4& matrix);
  // The missile turned by Deviation: off its target, onto the sentry's side and towards the nearest
  // enemy in the widened sector, or 100 units straight ahead.
  void Deviate(zCVhProjectileMissile& missile, const zCVec3& origin, const zCVec3& forward);
  zCVhGlobalPositioningNode* FindDeviationTarget(const zCVec3& origin, const zCVec3& forward) const;
  // The laser beam from the missile to the origin, shown for kLaserShowTime.
  void ShowLaser(const zCVec3& from, const zCVec3& to);
  // "SentryLaser" under the scene's root with the settings' material, once the run is known.
  void CreateLaserMesh();
  void ReleaseLaserMesh();

  // Draws the pitch again: 0.95 + 0.05 r.
  void DrawPitch();
  // One ion shot from "firing1": spread, projectile, effect, sound, pitch step.
  void ShootIon();

  // The places of the drone slots about the "spawn" locator, and the slots' groups moved to them.
  void UpdateDronePlaces();
  // The drone slots' angle i about the spawn locator's forward: low + i (high - low) / (n - 1).
  static zFloat GetDroneSlotAngle(zUInt uSlot, zUInt uCount, zFloat fLow, zFloat fHigh);
  // One spawn try: the first slot without a member gets a drone. True when one was spawned.
  bool TrySpawnDrone();
  // The pending drone let go with the ship's velocity and the eject speed.
  void ReleasePendingDrone();

  // Every hostile starfighter out of order and the hostile ships' hexes of kinds 4 to 9 too,
  // whatever the distance; then the wave's effect.
  void EmitEmpWave();
  // The starfighters of the ion sector jammed; the number found.
  zUInt JamStarfighters();

  // Gravity Beam's pick under the cursor, and the catch.
  zCVhShipHex* PickEnemyHex(const zCVec3& groundPoint) const;
  void SetPickedHex(zCVhShipHex* pHex);
  void CatchPickedHex();

  // The ability calls' handlers (each start of a timed ability pays and starts it).
  void StartOverload();
  void StartDeviation();
  void StartIffJammer();
  void StartEmp();
  void StartGravityBeam();
  void EndGravityBeam();

  // The animation played on an animated body; the current one and whether it played to its end.
  void PlaySentryAnim(zInt32 iAnim, bool bLoop);
  bool HasAnimEnded() const;

  // The ion canon's projectile for the ship's faction, or null.
  const zCVhProjectileSettings* GetIonProjectile() const;
  // The ship's firing-block flag or the run's hold.
  bool IsFireBlocked() const;

  // The drone slots: each slot's place, its steering target (where its group goes, at the weight and
  // speed) and its group.
  struct zSDroneSlot {
    bool m_bUsed = false;
    zCVec3 m_v3Place;
    zCVec3 m_v3Target;
    zFloat m_fWeight = 1.0f;
    zFloat m_fSpeed = 1.0f;
    zCVhRunEntityGroup* m_pGroup = nullptr;
    bool m_bStarted = false;
  };

  zCAnimation* m_apAnims[3] = {nullptr, nullptr, nullptr};
  zInt32 m_iAnim = kAnimNone;
  zFloat m_fAnimTime = 0.0f;
  zFnMode m_pfnMode = nullptr;
  zFloat m_fLaserCoolDown = 0.0f;
  zFloat m_fLaserTimer = 0.0f;
  zCVhLocator m_oBeam;
  zCVhLocator m_oWeapon;
  zCVhLocator m_oFiring;
  zCVhWeaponController m_oIonController;
  zSSound3dHandle m_oShotSound;
  zFloat m_fIonFireTimer = 0.0f;
  zFloat m_fPitch = 1.0f;
  zInt32 m_iGatlingBone = -1;
  zFloat m_fGatlingAngle = 0.0f;
  zFloat m_fGatlingSpeed = 0.0f;
  zCVhLocator m_oDrone;
  zCVhLocator m_oSpawn;
  zCVhWeaponControllerSettings m_oDroneControllerSettings;
  zCVhWeaponController m_oDroneController;
  zFloat m_fDroneSpawnTimer = 0.0f;
  zCVhSpawn m_oSpawnRecord;
  zCVhRunEntityGroupSettings m_oGroupSettings;
  zSDroneSlot m_aoSlots[zCVhShipHexSentrySettings::kMaxDrones];
  zCVhRunEntity* m_pPendingDrone = nullptr;
  zInt32 m_iPendingSlot = -1;
  zCVhShipHexSpecialAbilityRt m_oOverloadRt;
  zCVhParticlesOnLocator m_oOverloadFx;
  zCVhShipHexSpecialAbilityRt m_oDeviationRt;
  zCVhParticlesOnLocator m_oDeviationFx;
  zCVhShipHexSpecialAbilityRt m_oIffJammerRt;
  zCVhShipHexSpecialAbilityRt m_oEmpRt;
  zFloat m_fModeTimer = 0.0f;
  zCVhShipHexSpecialAbilityRt m_oGravityBeamRt;
  bool m_bTargeting = false;
  zCVhShipHex* m_pPickedHex = nullptr;
  zCVhBuildHexAbility* m_pCatchAbility = nullptr;
  zCVhShipHexSpecialAbilityRt m_oDefenseBoostRt;
  zCVhManualMesh m_oIffJammerMesh;
  zCVhManualMesh m_oRadiusMesh;
  zCVhManualMesh m_oFullRangeMesh;
  zCVhManualMesh m_oLaserMesh;
  // The laser's node under the scene's root; the sentry owns it.
  zCBasic3dGraphNode* m_pLaserNode = nullptr;
  // What the sentry did, for the run's tests and statistics: laser shots, ion shots, drones spawned,
  // EMP waves and the starfighters the last IFF activation found.
  zUInt m_uLaserShots = 0;
  zUInt m_uIonShots = 0;
  zUInt m_uDronesSpawned = 0;
  zUInt m_uEmpWaves = 0;
  zUInt m_uLastJammed = 0;

 private:
  // The six states in their binding order.
  std::array<zCVhShipHexSpecialAbilityRt*, 6> GetSentryAbilityStates() {
    return {&m_oOverloadRt, &m_oDeviationRt, &m_oGravityBeamRt, &m_oEmpRt, &m_oIffJammerRt, &m_oDefenseBoostRt};
  }
  void UseOverload(const void*) { StartOverload(); }
  void UseDeviation(const void*) { StartDeviation(); }
  void UseIffJammer(const void*) { StartIffJammer(); }
  void UseEmp(const void*) { StartEmp(); }
  void UseGravityBeam(const void*) { StartGravityBeam(); }
  void OnGravityBeamEnd(const void*) { EndGravityBeam(); }
  void OnCatchEnded(zIVhAbility* pAbility);
  static void OnPickedHexReleased(void* pSentry, zCVhShipHex* pHex);
  // Detaches from the catch's build entry and, while the launcher still lists it, cancels it.
  void CloseCatchAbility();
  void ClearAbilityCalls();
  // The fitted controllers reset and their ranges shown again.
  void RefreshControllers();
  // The controller's range meshes made on the hex's node at the locator (the node itself when the
  // locator found nothing), following the body's pose; freed when the sentry stops.
  void CreateControllerMeshes(zCVhWeaponController& controller, const zCVhLocator& locator);
  void FreeControllerMeshes();
  void SetupIonController();
  void SetupDrones();
  void ReleaseDrones();
  // The anti-missile range display in the colour: the full band or the outline arc.
  void UpdateSentryRange(const zCColor& colour, bool bFull);
  void ClearSentryMeshes();
  zInt32 GetFaction() const;
};
