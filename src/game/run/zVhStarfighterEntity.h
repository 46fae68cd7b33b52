#pragma once
// The starfighter: the run entity that flies and fights. It travels with its group along the
// group's path, keeps formation with flocking forces, banks into its turns, picks the best hostile
// target in its shooting range and fires bursts from two alternating muzzles (projectiles, or run
// entities it launches). While its group heads for a path point of waypoint state 1 it flies as a
// gunship: slower, nose on the target, strafing. An ion hit disables it for a while (it flies on
// without targeting or firing); a hex ability can convert it to the player's side for a while. It
// leaves a trail behind its thruster.

#include "game/kit/zVhGoPtrKinds.h"
#include "game/run/zVhLocator.h"
#include "game/run/zVhPattern.h"
#include "game/run/zVhRunEntity.h"
#include "game/run/zVhSteeringDef.h"
#include "game/run/zVhTrailSettings.h"

class zCLocator;
struct zSTrailHead;

class zCVhLibraryGo;

class zCVhStarfighterEntitySettings : public zCVhRunEntitySettings {
  Z_REFLECT_OBJECT(zCVhStarfighterEntitySettings, zCVhRunEntitySettings, 0x2dac2e9, concrete)
  Z_REFLECT_MEMBERS

 public:
  // "StarfighterEntity settings", version 1.23, the fields in their groups.
  static void StaticConstructor(zCMetaClass* meta);

  zCVhStarfighterEntitySettings();
  ~zCVhStarfighterEntitySettings() override;

  // The run-entity fields, then the starfighter's. Older files lack the later fields, which keep
  // what the settings held; what files of 1.17 to 1.19 held and nothing reads is read and dropped.
  // A load that fails leaves the settings as they were.
  bool Serialize(zISerializer& serializer) override;

  zCVhRunEntity* CreateEntity() override;
  // The base's, then the weapon with its rate of damage.
  void BuildLogbookDesc(zCVhCardDesc& card, zCVhRunManager& run) override;
  void AddToolTipPictos(zCVhRunManager& run, zCVhToolTipRunThreatDesc& content) override;

  // The weapon as the pictograms tell it: the projectile's damage when its slot holds one (a
  // missile or derived class is a missile), else a launched entity's collision damage (a bomb,
  // even from an empty slot); a salvo's damage and the damage rate, and the pictogram.
  struct zSWeapon {
    zFloat m_fDamage = 0.0f;
    bool m_bBomb = false;
    bool m_bMissile = false;
    zFloat m_fSalvo = 0.0f;
    zFloat m_fRate = 0.0f;
    zSz m_pszPicture = nullptr;
  };
  zSWeapon GetWeapon(const zCVhLibraryGo* pLibrary) const;

  // The run entity's, then the trail's graphic under the scene's root.
  void LoadResources() override;
  // The run entity's, then the two effect pointers bound by name.
  void PostRegister(zCGameObject* owner) override;
  // The trail's graphic off the scene and its material let go, then the run entity's.
  void ReleaseResources() override;

  // The saved names keep the spelling files hold them under.
  zFloat m_fStarfigterSpeed = 20.0f;
  zFloat m_fGunshipSpeed = 10.0f;
  zFloat m_fValidationDist = 5.0f;
  zFloat m_fStarfigterOrientationSpeed = 3.1415927f;
  zFloat m_fMaxRollAngle = 0.7853982f;
  zFloat m_fStarfigterRollSpeed = 3.1415927f;
  zFloat m_fStarfigterRollAcc = 3.1415927f;
  zFloat m_fStarfigterRollBrakingDist = 0.3926991f;
  zFloat m_fStarfigterRollSteeringRatio = 1.0f;
  zFloat m_fMaxLateralForce = 10.0f;
  zFloat m_fMaxBrakingForce = 5.0f;
  zFloat m_fMaxPropulsorForce = 100.0f;
  zCVhSteeringDef m_oCohesionDef;
  zCVhSteeringDef m_oSeparationDef;
  zCVhSteeringDef m_oAlignementDef;
  // Saved and edited; no behaviour reads it.
  zCVhSteeringDef m_oCorridorDef;
  zCVhSteeringDef m_oShipSeparationDef;
  zFloat m_fTargetWeight = 1.0f;
  // Library indices of the projectile fired and of the run entity launched; -1 for none.
  zInt32 m_iProjectileIndex = -1;
  zInt32 m_iRunEntityIndex = -1;
  zFloat m_fRunEntityShootSpeed = 10.0f;
  zFloat m_fShootRange = 20.0f;
  zFloat m_fShootFreq = 2.5f;
  zUInt32 m_uShootInARow = 5;
  zFloat m_fShootInARowPeriod = 2.0f;
  zFloat m_fAimingDistWeight = 1.0f;
  zFloat m_fAimingAngleWeight = 1.0f;
  zCVhTrailSettings m_oTrailSettings;
  zCFxGoPtr m_pShootFx;
  // Saved, shown and bound; nothing plays it.
  zCVhParticleGoPtr m_pThrustParticles;

 private:
  void AssignStarfighterSaved(const zCVhStarfighterEntitySettings& other);
};

class zCVhStarfighterEntity : public zCVhRunEntity {
  Z_REFLECT_OBJECT(zCVhStarfighterEntity, zCVhRunEntity, 0x4ba9233, concrete)

 public:
  // The tint of a converted starfighter's indicator.
  static constexpr zCColor kConvertedTint{0.0f, 1.0f, 0.9294f, 1.0f};

  // Registers the class version 1.1 only (the entity is never saved).
  static void StaticConstructor(zCMetaClass* meta);

  explicit zCVhStarfighterEntity(zCVhStarfighterEntitySettings* pSettings);
  ~zCVhStarfighterEntity() override;

  const zCVhStarfighterEntitySettings& GetStarfighterSettings() const {
    return *static_cast<const zCVhStarfighterEntitySettings*>(m_pSettings);
  }

  // The run entity's activation, then the muzzles and the thruster found on the body.
  void Activate() override;
  // The geometry's named points "firing1" and "firing2" (none for a geometry without them).
  void FindMuzzles(const zCGeometry* pGeometry);
  // Enter: the heading from the rotation, the weapons idle, the trail started, Behave entered.
  // Update: the conversion runs down, the sub-state flies, the trail follows the thruster.
  // Leave: the sub-state left, the trail ended, the disabled call cleared.
  void StateAlive(zInt32 iEvent, const zSTimePair& time) override;
  // The run entity's drawing, then the steering shapes and forces, the limited and total forces and
  // the attack cone with the volley timer, as the settings ask.
  void DebugDraw(zIDebugDrawer& drawer, const zCVhDebugDrawSettings* pSettings) override;

  using FnSubState = void (zCVhStarfighterEntity::*)(zInt32 iEvent, const zSTimePair& time);
  // Flies with the group, targets and fires.
  void Behave(zInt32 iEvent, const zSTimePair& time);
  // Flies with the group without targeting or firing, until the status timer ends.
  void BehaveDisabled(zInt32 iEvent, const zSTimePair& time);
  // Leaves the current sub-state and enters the given one; nothing when it already is current.
  void SwitchSubState(FnSubState pfnSubState);

  // Converted to the player's side for the duration (a second conversion only renews the time).
  void Convert(zFloat fDuration);
  void EndConversion();

  // The faction it fights for: its group's, the player's while a faction-2 fighter is converted.
  zInt32 GetFightingFaction() const;
  // The hostile candidate within the shooting range that scores best, or none.
  zCVhGlobalPositioningNode* FindTarget(const zCVec3& position, const zCVec3& forward) const;
  // Of the candidates (hexes, entities and small entities count; other kinds are passed over), the
  // first whose score beats every earlier one and 0: nearness over the range, lying ahead, and one
  // more outside the neutral side's tree.
  zCVhGlobalPositioningNode* PickTarget(const zCVhGlobalPositioningNode::zCNodeArray& candidates, const zCVec3& position,
                                        const zCVec3& forward) const;
  // Where a shot fired now from the position meets the current target: a moving target is led by its
  // velocity at the speed of the fighter's straight shot; one standing still, one met by a homing
  // missile, or a fighter that fires no projectile, aims where the target is. The position without a
  // target.
  zCVec3 AimPoint(const zCVec3& position) const;
  // Separation from bodies and hostile hexes, ship separation, cohesion and alignment with the
  // group, each kept for the debug view; their sum.
  zCVec3 ComputeSteeringForces();
  // The volley and shot timers, one shot from the next muzzle when one is due.
  void UpdateWeapons(zFloat fDt);

  FnSubState m_pfnSubState = nullptr;
  zCVhWaypointUserData m_oPathProgress;
  zFloat m_fTargetYaw = 0.0f;
  zFloat m_fYaw = 0.0f;
  zFloat m_fTurnSpeed = 3.1415927f;
  zFloat m_fRoll = 0.0f;
  zFloat m_fRollSpeed = 0.0f;
  zSTrailHead* m_pTrail = nullptr;
  // A sentry's drone flies with its group but never starts a burst.
  bool m_bHoldFire = false;
  zCVhGlobalPositioningNode* m_pTarget = nullptr;
  zFloat m_fVolleyTimer = 0.0f;
  zFloat m_fShotTimer = 0.0f;
  zUInt32 m_uShotsLeft = 0;
  bool m_bConverted = false;
  zFloat m_fConversionTime = 0.0f;
  // The forces of the last step, kept for the debug view.
  zCVec3 m_v3TotalForce;
  zCVec3 m_v3LimitedForce;
  zCVec3 m_v3Separation;
  zCVec3 m_v3ShipSeparation;
  zCVec3 m_v3Cohesion;
  zCVec3 m_v3Alignment;
  zCVec3 m_v3TargetForce;
  // Which muzzle fires next: firing2 when set.
  bool m_bAltMuzzle = false;
  const zCLocator* m_pFiring1 = nullptr;
  const zCLocator* m_pFiring2 = nullptr;
  zCVhLocator m_oThruster;

 protected:
  // Made by its settings, never through the meta class.
  zCVhStarfighterEntity() = default;

 private:
  // The flight shared by both sub-states; the targeting only while it may fire.
  void Fly(const zSTimePair& time, bool bTargeting);
  // The heading turned towards the target yaw at the turn speed, the body rolled by the lateral
  // force (fully when braking hard, with bHardBraking); the heading's rotation.
  zCQuaternion Orient(zFloat fTargetYaw, zFloat fTurnSpeed, const zCVec3& force, zFloat fDt, bool bHardBraking);
  zCVec3 LimitForce(const zCVec3& force, bool bHardBraking) const;
  void FireShot();
  // The world matrix of the root node, from the entity's own transform.
  zCMatrix4 GetRootMatrix() const;
  void OnDisabled(const void* pDuration);
  void EndDisabled(const void*);
};
