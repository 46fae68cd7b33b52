#pragma once
// The shield hex on a ship during a run: while it works it keeps shield points that soak up hits and
// contacts before they reach the ship (through a collision sphere of its own), empties, waits and
// reloads. Its sphere mesh follows a springy radius and flickers when the points run low; a ring
// shows its radius. Five abilities: Recharge, Inflate, Hardened, Collapse and Resilience.

#include "engine/render/zMaterialOverride.h"
#include "game/hud/zVhManualMesh.h"
#include "game/run/zVhLocator.h"
#include "game/run/zVhParticlesOnLocator.h"
#include "game/ship/zVhShip.h"
#include "game/ship/zVhShipHexShieldSettings.h"

class zCBasic3dGraphNode;
class zCGraphic3dObject;
class zCFloatShaderParam;

class zCVhShipHexShield : public zCVhShipHex {
  Z_REFLECT_OBJECT(zCVhShipHexShield, zCVhShipHex, 0x10d1223, concrete)

 public:
  // The collision lists of the shield's sphere on the player's ship (normal, hardened) and on others.
  static constexpr zInt32 kPlayerLists[2] = {2, 1};
  static constexpr zInt32 kOtherLists[2] = {10, 9};
  // Each reduction counts at most this much: a whole reduction would soak hits for nothing.
  static constexpr zFloat kMaxReduction = 0.99f;
  // The radius ring: segments, width.
  static constexpr zInt32 kRingSegments = 128;
  static constexpr zFloat kRingWidth = 0.2f;
  // The library's display material of the ring.
  static constexpr zInt32 kRingMaterial = 2;
  // The visible radius at or below which Collapse protects the ship.
  static constexpr zFloat kCollapseProtectRadius = 0.5f;
  // The shield's particles leave at this factor of their own speed, sped up further while Recharge
  // runs, and carry the ship's velocity on top.
  static constexpr zFloat kParticleSpeedFactor = 2.0f;
  static constexpr zFloat kRechargeParticleSpeedup = 1.5f;

  // Registers the class version only, without a display name.
  static void StaticConstructor(zCMetaClass* meta);

  explicit zCVhShipHexShield(const zCVhShipHexShieldSettings* settings);
  ~zCVhShipHexShield() override;

  const zCVhShipHexShieldSettings& GetShieldSettings() const {
    return *static_cast<const zCVhShipHexShieldSettings*>(m_pSettings);
  }

  // The base's, the two collision spheres with their callbacks, the radius ring and the hidden
  // sphere with its opacity at 0.
  void CreateVisual() override;
  void ReleaseVisual() override;
  // The base's; the lists of the ship's side, the "Shield" bone, the sphere under the hex's node.
  void AttachToShip() override;
  void DetachFromShip() override;
  // The base's start, the five abilities after the base's (Recharge, Inflate, Hardened, Collapse,
  // Resilience), the "fx1" locator and the idle and boost particles on it.
  void CreateFx() override;
  // The particles stopped, the base's stop, the five abilities let go.
  void ReleaseFx() override;
  // The points of the frame kept for the queries and the frame's hit list emptied, then the base's.
  void Update(const zSTimePair& time) override;
  zFloat GetShieldPoints() const override { return m_fLastPoints; }
  zFloat GetShieldRadius() const override;
  // Hardened runs.
  bool ShieldStopsBodies() const override;
  // No points, and the whole wait before reloading.
  void ResetShieldReload() override;
  // The base's; the wait before reloading starts over.
  zFloat TakeDamage(zFloat fDamage) override;
  // Full life and full points.
  void ResetLife() override;
  // The base's, then the normal sphere while active.
  void DrawDebug(zIDebugDrawer& drawer, const zCVhDebugDrawSettings& settings) override;
  // The spin angle wrapped; the pose of an animated body is not reachable from the hex yet.
  void PreSkinUpdate(const zSTimePair& time) override;
  // The base's; the ring goes when the placement ends, and shows its validity meanwhile.
  void StatePlacement(zInt32 event, const zSTimePair* time) override;
  // The base's; full points and the ship's shield list while active, and the spin.
  void StateActive(zInt32 event, const zSTimePair* time) override;
  // The base's; the spin winds down.
  void StateUnpowered(zInt32 event, const zSTimePair* time) override;
  // The base's; the shield works only here.
  void StatePowered(zInt32 event, const zSTimePair* time) override;

  // The abilities' starts and ends.
  void OnRechargeStart();
  void OnHardenedStart();
  void OnHardenedEnd();
  void OnInflateStart();
  void OnInflateEnd();
  void OnCollapseStart();
  void OnCollapseEnd();

  // Takes the damage off the points (less while Hardened or Resilience runs): the damage the shield
  // answers for.
  zFloat Absorb(zFloat fDamage);
  // The collision callbacks of both spheres.
  void OnContacts(zCVhCollisionBody& body);
  zFloat OnHit(const zSVhCollisionHitCall& call);

  bool IsRunning(const zCVhShipHexSpecialAbilityRt& rt) const { return IsSpecialAbilityActive(rt); }
  // The sphere in use (the inflated one while Inflate runs) and the list in use (the hardened list
  // once Hardened has charged).
  zCVhCollisionBody* GetBodyInUse() const;
  zInt32 GetListInUse() const;
  zFloat GetOpacity() const { return m_fOpacity; }

  zFloat m_fPoints = 0.0f;
  zFloat m_fReloadDelay = 0.0f;
  zCVhShipHexSpecialAbilityRt m_oRechargeRt;
  zCVhShipHexSpecialAbilityRt m_oInflateRt;
  zCVhShipHexSpecialAbilityRt m_oHardenedRt;
  zCVhShipHexSpecialAbilityRt m_oCollapseRt;
  zCVhShipHexSpecialAbilityRt m_oResilienceRt;
  bool m_bShipProtected = false;
  zFloat m_fHardenedCharge = 0.0f;
  // Hardened's charge ran out while the ability runs: the sphere stands in the hardened list.
  bool m_bHardenedCharged = false;
  bool m_bRegistered = false;
  zInt32 m_iNormalList = kPlayerLists[0];
  zInt32 m_iHardenedList = kPlayerLists[1];
  zCVhCollisionBody* m_pNormalBody = nullptr;
  zCVhCollisionBody* m_pInflateBody = nullptr;
  // The sphere registered and its list, while registered.
  zCVhCollisionBody* m_pRegisteredBody = nullptr;
  zInt32 m_iRegisteredList = -1;
  zFloat m_fLastPoints = 0.0f;
  // What the shield absorbed since the frame began: each once.
  zCTArray<zSHitSource> m_aShieldHits;
  zCVhManualMesh m_oRadiusMesh;
  // The sphere's node under the hex's node; it owns the sphere's mesh.
  zCBasic3dGraphNode* m_pSphereNode = nullptr;
  zCGraphic3dObject* m_pSphere = nullptr;
  zCMaterialOverride m_oSphereOverride;
  zCFloatShaderParam* m_pOpacityParam = nullptr;
  zFloat m_fStartTimer = 0.0f;
  bool m_bStarted = false;
  bool m_bReloading = false;
  zFloat m_fFlash = 0.0f;
  zFloat m_fNoiseClock = 0.0f;
  zFloat m_fRadius = 0.0f;
  zFloat m_fRadiusSpeed = 0.0f;
  zFloat m_fOpacity = 0.0f;
  zCVhLocator m_oFx1;
  zCVhParticlesOnLocator m_oIdleSet;
  zCVhParticlesOnLocator m_oBoostSet;
  zFloat m_fSpinTarget = 0.0f;
  zFloat m_fSpinAngle = 0.0f;
  zFloat m_fSpinSpeed = 0.0f;
  zInt32 m_iShieldBone = -1;
  // How often each particle set ran a frame: idle, boost.
  zUInt m_auSetUpdates[2] = {};

 private:
  void StartRecharge(const void*) { OnRechargeStart(); }
  void StartHardened(const void*) { OnHardenedStart(); }
  void EndHardened(const void*) { OnHardenedEnd(); }
  void StartInflate(const void*) { OnInflateStart(); }
  void EndInflate(const void*) { OnInflateEnd(); }
  void StartCollapse(const void*) { OnCollapseStart(); }
  void EndCollapse(const void*) { OnCollapseEnd(); }
  void ClearDelegates();
  // The sphere leaves its list, or joins the list at the hex.
  void Unregister();
  void Register(zCVhCollisionBody* pBody, zInt32 iList);
  // The effect at the "fx1" point when it is bound.
  void PlayAtFx1(zCFxGo* pFx) const;
  void StepSpring(zFloat fDt);
  void UpdateOpacity(zFloat fDt);
  void UpdateRing(const zCColor& colour);
  void ShowSphere(bool bShow);
  void SetSphereScale(zFloat fScale);
  void SetMaterial(const zCTResourceRef<zCMaterial>& material);
  void ProtectShip(bool bProtect);
  // The damage factor of the reductions in effect.
  zFloat DamageFactor() const;
};
