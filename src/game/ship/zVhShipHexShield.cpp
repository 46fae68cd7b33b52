/*
 * Gives a ship hex a spherical shield with its own pool of points, which hits drain and which
 * reloads after a pause. Two collision spheres, normal and inflated, are built with the visual; at
 * most one is registered with the run's collision manager, and their callbacks lead to Absorb.
 * StatePowered does the work of each frame: it reloads the points, decides whether the sphere is
 * up, collapsing or down, and registers or withdraws the body to match. Radius, damage factor,
 * body and list are derived from which abilities are running. Update empties the list of absorbed
 * objects, so each object costs points once a frame.
 */
#include "game/ship/zVhShipHexShield.h"

#include "common/math/zApproach.h"
#include "common/math/zNoise.h"
#include "common/reflection/zMetaClass.h"
#include "engine/components/zFxGo.h"
#include "engine/particles/zAnimGraphic3dObject.h"
#include "engine/render/zParticle.h"
#include "engine/scene3d/zSkeleton.h"
#include "engine/render/zShaderParam.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "engine/scene3d/zGeometry.h"
#include "game/run/zVhApproach.h"
#include "game/run/zVhBasicEntity.h"
#include "game/run/zVhDebugDrawSettings.h"
#include "game/run/zVhParticleGo.h"
#include "game/run/zVhRunManager.h"
#include "game/ship/zVhLibraryGo.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr zFloat kShieldPi = std::numbers::pi_v<zFloat>;
constexpr zFloat kShieldTwoPi = 2.0f * kShieldPi;
// The noise clock returns to 0 past this value, which keeps its fractions usable. The flicker
// samples at 50 times the clock, so at up to about 180000, where a float still tells steps of 1/64
// apart.
constexpr zFloat kShieldNoiseWrap = 3600.0f;
// Below this fraction of its points the shield flickers.
constexpr zFloat kShieldFlickerFraction = 0.66f;
const zCColor kShieldPlayerColour(0.0f, 1.0f, 0.9294f, 1.0f);
const zCColor kShieldRed(1.0f, 0.0f, 0.0f, 1.0f);
const zCColor kShieldGreen(0.0f, 1.0f, 0.0f, 1.0f);
const zCColor kShieldGrey(0.75f, 0.75f, 0.75f, 1.0f);
const zCColor kShieldCyan(0.0f, 1.0f, 1.0f, 1.0f);
const zCColor kShieldYellow(1.0f, 1.0f, 0.0f, 1.0f);

// Smooth noise between the whole numbers around x.
zFloat ShieldNoiseAt(zFloat x) {
  // Rounding down rather than cutting off keeps the fraction between 0 and 1 for negative x too.
  // An x of 2.25 blends the noise at 2 and at 3 with a weight of 0.25.
  const zFloat whole = std::floor(x);
  const zInt32 i = zInt32(whole);
  return zCosInterpolate(zSmoothNoise1(i), zSmoothNoise1(i + 1), x - whole);
}

// How the shield's particles leave: their own speed scaled, then the ship's velocity added, so
// that they stay with the ship.
struct zSShieldParticleMotion {
  zFloat m_fSpeedFactor = 1.0f;
  zCVec3 m_v3Velocity = zCVec3::Zero;
};

// The motion arrives as an untyped pointer, so the caller must pass a zSShieldParticleMotion that
// lives through the call. A particle leaving at 2 along x with a factor of 0.5, on a ship moving
// at 10 along x, ends at 11.
void MoveShieldParticle(void* motion, zSParticle& particle) {
  const auto& m = *static_cast<const zSShieldParticleMotion*>(motion);
  particle.m_v3Velocity = particle.m_v3Velocity * m.m_fSpeedFactor + m.m_v3Velocity;
}

// Whether the object was absorbed since the frame began.
bool ShieldAbsorbed(const zCTArray<zCVhShipHex::zSHitSource>& hits, const void* object) {
  // Only the address counts, not the class stored beside it.
  return std::any_of(hits.begin(), hits.end(), [object](const zCVhShipHex::zSHitSource& s) { return s.m_pObject == object; });
}

}  // namespace

void zCVhShipHexShield::StaticConstructor(zCMetaClass* meta) { meta->SetVersion(1, 1); }

zCVhShipHexShield::zCVhShipHexShield(const zCVhShipHexShieldSettings* settings) : zCVhShipHex(settings) {}

zCVhShipHexShield::~zCVhShipHexShield() {
  // Stopped here as well, because ReleaseVisual runs only when a body or the sphere's node exists.
  m_oIdleSet.Stop();
  m_oBoostSet.Stop();
  // The base's destructor releases only what the base made.
  if (m_pNormalBody || m_pSphereNode) ReleaseVisual();
}

// ---------------------------------------------------------------------------------------------------
// Visual and life cycle.

void zCVhShipHexShield::CreateVisual() {
  zCVhShipHex::CreateVisual();
  // The body stands for all of the shield's own parts: once it exists, a second call builds
  // nothing twice.
  if (m_pNormalBody) return;
  auto& settings = const_cast<zCVhShipHexShieldSettings&>(GetShieldSettings());
  // Both spheres report to the same two callbacks, so the same points pay for the damage whichever
  // of them is registered.
  for (zCVhCollisionBody** body : {&m_pNormalBody, &m_pInflateBody}) {
    const zCVhCollisionSettings* sphere =
        body == &m_pNormalBody ? &settings.m_oShieldCollisionSettings : &settings.m_oInflateCollisionSettings;
    *body = zVhNewCollisionEntry(this, GetStaticMetaClass(), sphere);
    (*body)->m_oHitCallback = zCVhCollisionHitCallback::Bind<&zCVhShipHexShield::OnHit>(this);
    (*body)->m_oContactCallback = zCVhCollisionContactCallback::Bind<&zCVhShipHexShield::OnContacts>(this);
  }
  if (m_pLibrary && m_pRootNode) {
    const zCTResourceRef<zCMaterial>* material = m_pLibrary->GetMaterial(kRingMaterial);
    if (material && !material->IsNull()) {
      m_oRadiusMesh.Create(m_pRootNode, *material, "ShieldRadiusMesh"_zl, m_pLibrary->GetMaterialOverride(0));
    }
  }
  // The settings are the design's: the sphere shares their resources and leaves them as they were.
  m_pSphereNode = zNewBasic3dGraphNode();
  // The radius is used directly as the scale, which fits a mesh of radius 1.
  m_pSphereNode->m_v3Scale = zCVec3(settings.m_fShieldRadius, settings.m_fShieldRadius, settings.m_fShieldRadius);
  m_pSphereNode->SetVisible(false);
  m_pSphere = zVhHangMesh(m_pSphereNode, settings.m_rShieldGeometryRef, settings.m_rShieldMaterialRef, m_oSphereOverride);
  m_oSphereOverride.m_uInUse = 1;
  if (m_pSphere) {
    // Every override slot gets this hex's own override, so a change of its material or opacity
    // shows on this sphere alone and not on others that share the material.
    for (zUInt32 i = 0; i < zCGraphic3dObject::kOverrideCount; ++i) m_pSphere->SetMaterialOverride(i, &m_oSphereOverride);
  }
  // Kept so that UpdateOpacity can set the value each frame. It comes from the override's
  // parameter list, so ReleaseVisual nulls it when it clears that list.
  m_pOpacityParam = m_oSphereOverride.m_oPxParams.AddFloatParam(zMakeShaderParamName("u_opacity"_zl));
  m_pOpacityParam->Set(0.0f);
  m_fOpacity = 0.0f;
}

// The order matters. The registered body leaves the collision manager before the bodies are
// deleted, or the manager would keep a pointer to freed memory. The base part goes last because
// the sphere hangs on the root node. Pointers are nulled so that a repeated call finds nothing to
// free and CreateVisual can build again.
void zCVhShipHexShield::ReleaseVisual() {
  Unregister();
  m_oRadiusMesh.Clear();
  m_oIdleSet.Stop();
  m_oBoostSet.Stop();
  zVhDeleteCollisionEntry(m_pNormalBody);
  zVhDeleteCollisionEntry(m_pInflateBody);
  m_pNormalBody = m_pInflateBody = nullptr;
  // The node owns the sphere's mesh and frees it with itself.
  if (m_pSphereNode) {
    // Detached first so that the parent does not keep a deleted child.
    if (m_pSphereNode->GetParent()) m_pSphereNode->Detach(m_pSphereNode->GetParent());
    delete m_pSphereNode;
  }
  m_pSphereNode = nullptr;
  m_pSphere = nullptr;
  m_pOpacityParam = nullptr;
  m_oSphereOverride.m_oPxParams.Clear();
  m_oSphereOverride.m_hMaterial.Release();
  m_oSphereOverride.m_uInUse = 0;
  zCVhShipHex::ReleaseVisual();
}

void zCVhShipHexShield::AttachToShip() {
  // A hex without a ship takes the lists of the other side. The choice by faction is made once
  // here; GetListInUse later picks between the normal and the hardened list.
  const bool player = m_pShip && m_pShip->m_iFaction == 1;
  m_iNormalList = player ? kPlayerLists[0] : kOtherLists[0];
  m_iHardenedList = player ? kPlayerLists[1] : kOtherLists[1];
  m_iShieldBone = FindBodyBone("Shield"_zl);
  // The parent check keeps a second attach from hanging the node twice.
  if (m_pSphereNode && m_pRootNode && !m_pSphereNode->GetParent()) m_pSphereNode->AttachTo(m_pRootNode);
  // The base may start the hex at once: the lists are known by then.
  zCVhShipHex::AttachToShip();
}

void zCVhShipHexShield::DetachFromShip() {
  // The node is only unhooked, so it can be attached again later; ReleaseVisual is what frees it.
  if (m_pSphereNode && m_pSphereNode->GetParent()) m_pSphereNode->Detach(m_pSphereNode->GetParent());
  zCVhShipHex::DetachFromShip();
}

void zCVhShipHexShield::CreateFx() {
  // A hex started once is not bound twice (the base's start says the same).
  if (m_bFxStarted) return;
  const zCVhShipHexShieldSettings& settings = GetShieldSettings();
  zVhBindHexPoint(m_oFx1, m_pRootNode, settings.m_rGeometryRef.Peek(), "fx1"_zl);
  for (zCVhParticlesOnLocator* set : {&m_oIdleSet, &m_oBoostSet}) {
    // Emptied first so that a start after ReleaseFx does not list the same point twice.
    set->m_vpLocators.Clear();
    set->m_vpLocators.Append(&m_oFx1);
  }
  // StatePowered updates one of these two sets each frame: the boost set while the points reload,
  // the idle set otherwise.
  m_oIdleSet.Start(settings.m_pShielOnFx.Get(), m_pRootNode);
  m_oBoostSet.Start(settings.m_pShielOnBoostFx.Get(), m_pRootNode);
  zCVhShipHex::CreateFx();
  // After the base's own abilities.
  BindSpecialAbility(settings.m_oRechargeAbilitySettings, m_oRechargeRt);
  BindSpecialAbility(settings.m_oInflateAbilitySettings, m_oInflateRt);
  BindSpecialAbility(settings.m_oHardenedAbilitySettings, m_oHardenedRt);
  BindSpecialAbility(settings.m_oCollapseAbilitySettings, m_oCollapseRt);
  BindSpecialAbility(settings.m_oResilienceAbilitySettings, m_oResilienceRt);
}

void zCVhShipHexShield::ReleaseFx() {
  m_oIdleSet.Stop();
  m_oBoostSet.Stop();
  zCVhShipHex::ReleaseFx();
  // The same five that CreateFx binds and ClearDelegates clears; a new ability has to be added in
  // all three places.
  for (zCVhShipHexSpecialAbilityRt* rt : {&m_oRechargeRt, &m_oInflateRt, &m_oHardenedRt, &m_oCollapseRt, &m_oResilienceRt}) {
    UnbindSpecialAbility(*rt);
  }
}

void zCVhShipHexShield::Update(const zSTimePair& time) {
  // Taken before the base's update, so it holds the points the frame began with.
  m_fLastPoints = m_fPoints;
  // A new frame starts with no absorbed objects, so something that stays in touch with the sphere
  // costs points again once per update.
  m_aShieldHits.Clear();
  zCVhShipHex::Update(time);
}

// ---------------------------------------------------------------------------------------------------
// Queries.

zFloat zCVhShipHexShield::GetShieldRadius() const {
  // This is the design's radius and not the animated m_fRadius: the ring takes its new size at
  // once while the visible sphere is still growing or shrinking.
  const zCVhShipHexShieldSettings& settings = GetShieldSettings();
  return IsRunning(m_oInflateRt) ? settings.m_fInflateRadius : settings.m_fShieldRadius;
}

// True from the moment hardened starts, whereas GetListInUse waits until its charge is done.
bool zCVhShipHexShield::ShieldStopsBodies() const { return IsRunning(m_oHardenedRt); }

void zCVhShipHexShield::ResetShieldReload() {
  // The sphere is not touched here; the next powered update finds no points and takes it down.
  m_fPoints = 0.0f;
  m_fReloadDelay = GetShieldSettings().m_fTimeBeforeReload;
}

zFloat zCVhShipHexShield::TakeDamage(zFloat fDamage) {
  const zFloat taken = zCVhShipHex::TakeDamage(fDamage);
  // Damage to the hex itself also restarts the wait before reloading, though it costs the shield
  // no points.
  m_fReloadDelay = GetShieldSettings().m_fTimeBeforeReload;
  return taken;
}

void zCVhShipHexShield::ResetLife() {
  m_fLife = GetShieldSettings().m_fStructurePoint;
  m_fPoints = GetShieldSettings().m_fShieldHp;
}

zCVhCollisionBody* zCVhShipHexShield::GetBodyInUse() const { return IsRunning(m_oInflateRt) ? m_pInflateBody : m_pNormalBody; }

zInt32 zCVhShipHexShield::GetListInUse() const {
  // While hardened is still charging, the sphere belongs in the normal list.
  return IsRunning(m_oHardenedRt) && m_bHardenedCharged ? m_iHardenedList : m_iNormalList;
}

void zCVhShipHexShield::DrawDebug(zIDebugDrawer& drawer, const zCVhDebugDrawSettings& settings) {
  zCVhShipHex::DrawDebug(drawer, settings);
  if (settings.m_bCollision && IsMain(&zCVhShipHex::StateActive) && m_pNormalBody) zVhDebugDrawCollision(*m_pNormalBody, drawer);
}

void zCVhShipHexShield::PreSkinUpdate(const zSTimePair&) {
  zSBonePosePair* pose = GetBodyPose();
  // StateActive advances the angle and this step only turns the bone by it. A body without that
  // bone, or without a pose, is left as it is.
  if (m_iShieldBone < 0 || !pose) return;
  // The angle only needs to stay within a turn.
  m_fSpinAngle = std::fmod(m_fSpinAngle, kShieldTwoPi);
  zTurnPoseBone(*pose, m_iShieldBone, zCVec3(0.0f, 1.0f, 0.0f), m_fSpinAngle);
}

// ---------------------------------------------------------------------------------------------------
// Soaking up damage.

zFloat zCVhShipHexShield::DamageFactor() const {
  const zCVhShipHexShieldSettings& settings = GetShieldSettings();
  // A reduction of 1 or more would leave a factor of 0 or less: the shield would divide by it and
  // soak hits for nothing. Each counts at most 0.99.
  const auto reduction = [](zFloat r) { return std::clamp(r, 0.0f, kMaxReduction); };
  // Reductions multiply rather than add: hardened at 0.5 with resilience at 0.2 gives 0.5 times
  // 0.8, so 0.4 of the damage is taken from the points. Even with both at the cap the factor stays
  // above 0.
  zFloat k = 1.0f;
  if (IsRunning(m_oHardenedRt)) k = 1.0f - reduction(settings.m_fHardenedDmgReduction);
  if (IsRunning(m_oResilienceRt)) k *= 1.0f - reduction(settings.m_fResilienceDmgReduction);
  return k;
}

zFloat zCVhShipHexShield::Absorb(zFloat fDamage) {
  const zCVhShipHexShieldSettings& settings = GetShieldSettings();
  const zFloat k = DamageFactor();
  // With 100 points, a factor of 0.5 and a hit of 60, 70 points remain.
  m_fPoints -= k * fDamage;
  zFloat reported = fDamage / k;
  if (m_fPoints <= 0.0f) {
    reported = m_fPoints / k + fDamage / k;
    m_fPoints = 0.0f;
    PlayAtFx1(settings.m_pShieldEmptyFx.Get());
  }
  // UpdateOpacity lowers this by 1 per second, so a hit lights the sphere up and fades within a
  // second.
  m_fFlash = 1.0f;
  m_fReloadDelay = settings.m_fTimeBeforeReload;
  return reported;
}

void zCVhShipHexShield::OnContacts(zCVhCollisionBody& body) {
  for (const zSVhCollisionContact& contact : body.m_aoContacts) {
    if (!contact.m_pOther) continue;
    const zFloat damage = zVhGetCollisionDamage(contact);
    // Only a negative figure is skipped; a contact with a damage of 0 still flashes the shield and
    // restarts the wait.
    if (damage < 0.0f) continue;
    void* owner = contact.m_pOther->m_pOwner;
    // An owner touching with several bodies counts once a frame. OnHit uses the same list, so an
    // object that both touches and hits is not counted twice either.
    if (ShieldAbsorbed(m_aShieldHits, owner)) continue;
    m_aShieldHits.Append(zSHitSource{owner, contact.m_pOther->m_pOwnerClass});
    Absorb(damage);
  }
}

zFloat zCVhShipHexShield::OnHit(const zSVhCollisionHitCall& call) {
  const zSVhCollisionHit& hit = *call.m_pHit;
  zFloat reported = 0.0f;
  // A further hit by the same object in this frame costs no points and reports 0, but still shows
  // its sparks.
  if (!ShieldAbsorbed(m_aShieldHits, hit.m_pHitter)) {
    m_aShieldHits.Append(zSHitSource{hit.m_pHitter, hit.m_pHitterClass});
    reported = Absorb(hit.m_fDamage);
  }
  // Like a hex's own impacts, the sparks fall behind with the track.
  if (zCFxGo* fx = GetShieldSettings().m_pImpactShielFx.Get()) {
    fx->PlayAt(hit.m_v3Point, zVhRotationYOnto(hit.m_v3Direction), TrackDrift(0.5f));
  }
  return reported;
}

void zCVhShipHexShield::PlayAtFx1(zCFxGo* pFx) const {
  // Nothing plays until CreateFx has bound the point.
  if (pFx && m_oFx1.IsBound()) m_oFx1.PlayFx(pFx, false);
}

// ---------------------------------------------------------------------------------------------------
// The collision sphere's registration.

void zCVhShipHexShield::Unregister() {
  zCVhRunManager* run = GetRunManager();
  if (m_bRegistered && m_pRegisteredBody && m_pRegisteredBody->m_pLayer && run) {
    // The body leaves the list it was put in, which is remembered for this purpose, since the list
    // the abilities call for may have changed meanwhile.
    run->m_oCollisionManager.RemoveBody(zUInt(m_iRegisteredList), m_pRegisteredBody);
  }
  // The record is reset even when there is no run manager to take the body from.
  m_bRegistered = false;
  m_pRegisteredBody = nullptr;
  m_iRegisteredList = -1;
}

void zCVhShipHexShield::Register(zCVhCollisionBody* pBody, zInt32 iList) {
  // Taking out the present body first keeps the shield to one body in one list, so a change of
  // either is a plain call. Callers may pass m_pRegisteredBody and m_iRegisteredList themselves:
  // both arrive by value, so the reset does not lose them.
  Unregister();
  zCVhRunManager* run = GetRunManager();
  // Nothing stays registered in this case, and StatePowered tries again on its next update with
  // the sphere up.
  if (!pBody || !run) return;
  // Whatever moved it meanwhile, the sphere stands where the hex stands.
  zVhCollisionBodyPlaceAt(*pBody, GetWorldPosition());
  run->m_oCollisionManager.AddBody(zUInt(iList), pBody);
  m_bRegistered = true;
  m_pRegisteredBody = pBody;
  m_iRegisteredList = iList;
}

// ---------------------------------------------------------------------------------------------------
// The hex's states.

void zCVhShipHexShield::StatePlacement(zInt32 event, const zSTimePair* time) {
  zCVhShipHex::StatePlacement(event, time);
  if (event == kLeave && m_oRadiusMesh.HasGeometry()) m_oRadiusMesh.ClearGeometry();
  else if (event == kUpdate) UpdateRing(m_bPlacementValid ? kShieldGreen : kShieldRed);
}

void zCVhShipHexShield::StateActive(zInt32 event, const zSTimePair* time) {
  zCVhShipHex::StateActive(event, time);
  if (event == kEnter) {
    // Becoming active always fills the shield, whatever it held before.
    m_fPoints = GetShieldSettings().m_fShieldHp;
    // Paired with the removal on leaving, so the ship lists the hex only while it is active.
    if (m_pShip) m_pShip->AppendShieldHex(this);
    return;
  }
  if (event == kLeave) {
    if (m_pShip) m_pShip->RemoveShieldHex(this);
    return;
  }
  // The base's handler has just run and may have switched states; the spin goes on only if the hex
  // is still active.
  if (!time || !IsMain(&zCVhShipHex::StateActive)) return;
  const zFloat dt = time->m_fDt;
  // The speed changes by at most pi per second, so going from rest to a target of pi takes one
  // second. Within one step of the target it snaps to it, which keeps it from swinging around the
  // value.
  const zFloat step = kShieldPi * dt;
  if (std::fabs(m_fSpinTarget - m_fSpinSpeed) <= step) m_fSpinSpeed = m_fSpinTarget;
  else m_fSpinSpeed += m_fSpinTarget > m_fSpinSpeed ? step : -step;
  m_fSpinAngle += m_fSpinSpeed * dt;
  while (m_fSpinAngle > kShieldTwoPi) m_fSpinAngle -= kShieldTwoPi;
}

void zCVhShipHexShield::StateUnpowered(zInt32 event, const zSTimePair* time) {
  zCVhShipHex::StateUnpowered(event, time);
  // Only the target drops: StateActive then slows the spin step by step instead of stopping it at
  // once.
  if (event == kEnter) m_fSpinTarget = 0.0f;
}

// StatePowered binds these calls on entry and clears them here on leaving, so the abilities reach
// the shield only while it has power.
void zCVhShipHexShield::ClearDelegates() {
  for (zCVhShipHexSpecialAbilityRt* rt : {&m_oRechargeRt, &m_oInflateRt, &m_oHardenedRt, &m_oCollapseRt, &m_oResilienceRt}) {
    rt->m_oUseCall.Clear();
    rt->m_oEffectCall.Clear();
  }
}

void zCVhShipHexShield::ShowSphere(bool bShow) {
  if (m_pSphereNode) m_pSphereNode->SetVisible(bShow);
}

void zCVhShipHexShield::SetSphereScale(zFloat fScale) {
  if (!m_pSphereNode) return;
  m_pSphereNode->m_v3Scale = zCVec3(fScale, fScale, fScale);
  // The scale was written straight into the node, so the node has to be told that it changed.
  m_pSphereNode->SetDirty();
}

void zCVhShipHexShield::SetMaterial(const zCTResourceRef<zCMaterial>& material) {
  // Without the wanted material the sphere keeps the one it wears.
  if (material.IsNull()) return;
  m_oSphereOverride.m_hMaterial = const_cast<zCTResourceRef<zCMaterial>&>(material).GetHandle();
}

void zCVhShipHexShield::ProtectShip(bool bProtect) {
  if (m_pShip) m_pShip->SetInvulnerable(bProtect);
  // Remembered so that a collapse protects the ship once and not every frame, and so that leaving
  // the powered state knows there is something to withdraw.
  m_bShipProtected = bProtect;
}

void zCVhShipHexShield::StepSpring(zFloat fDt) {
  const zCVhShipHexShieldSettings& settings = GetShieldSettings();
  m_fNoiseClock += fDt;
  if (m_fNoiseClock > kShieldNoiseWrap) m_fNoiseClock = 0.0f;
  zFloat target = settings.m_fShieldRadius;
  if (IsRunning(m_oInflateRt)) target = settings.m_fInflateRadius;
  // Tested last so that it wins: a collapse shrinks the sphere even while inflate runs.
  if (IsRunning(m_oCollapseRt)) target = 0.0f;
  zVhDampedApproach(m_fRadiusSpeed, m_fRadius, target, 0.0f, settings.m_fMeshRadiusBrakingDist, settings.m_fMeshRadiusMaxSpeed,
                    settings.m_fMeshRadiusMaxAcc, settings.m_fMeshRadiusSteeringRatio, fDt);
  // The wobble of an inflated sphere goes into the scale alone. Put into m_fRadius, it would feed
  // back into the approach on the next frame.
  zFloat scale = m_fRadius;
  if (IsRunning(m_oInflateRt)) scale += 0.1f * ShieldNoiseAt(10.0f * m_fNoiseClock);
  SetSphereScale(scale);
}

void zCVhShipHexShield::UpdateOpacity(zFloat fDt) {
  const zCVhShipHexShieldSettings& settings = GetShieldSettings();
  m_fFlash = std::max(0.0f, m_fFlash - fDt);
  m_fNoiseClock += fDt;
  if (m_fNoiseClock > kShieldNoiseWrap) m_fNoiseClock = 0.0f;
  // The opacity is 0.4 at rest and 1 right after a hit; half a second later it is 0.7.
  zFloat opacity = m_fFlash * 0.6f + 0.4f;
  const zFloat fraction = settings.m_fShieldHp > 0.0f ? m_fPoints / settings.m_fShieldHp : 0.0f;
  if (fraction < kShieldFlickerFraction) {
    // The flicker deepens as the points fall. At a fraction of 0.16 the gap is 0.5, so a noise of
    // 1 takes 0.2 off the opacity and a noise of -1 takes nothing.
    opacity -= (ShieldNoiseAt(50.0f * m_fNoiseClock) + 1.0f) * 0.5f * (kShieldFlickerFraction - fraction) * 0.4f;
    opacity = std::clamp(opacity, 0.0f, 1.0f);
  }
  // A collapsing shield has no points and would flicker most, so its opacity is fixed at full.
  if (IsRunning(m_oCollapseRt)) opacity = 1.0f;
  m_fOpacity = opacity;
  if (m_pOpacityParam) m_pOpacityParam->Set(opacity);
}

void zCVhShipHexShield::UpdateRing(const zCColor& colour) {
  const zCVhRunManager* run = GetRunManager();
  // A library without the ring's material made no ring.
  if (!m_oRadiusMesh.HasGeometry()) return;
  const bool shown = m_pShip && m_pShip->IsShown() && run && run->m_bRangeDisplay;
  if (!shown) {
    m_oRadiusMesh.ClearGeometry();
    return;
  }
  const zFloat radius = GetShieldRadius();
  // The pattern repeats a whole number of times round the ring, about once per unit of length.
  const zFloat half = radius > 1.0f ? std::asin(1.0f / radius) : kShieldPi / 2.0f;
  // A radius of 10 gives 62 repeats for a circumference of about 62.8. At a radius of 1 or less,
  // where the arcsine would reach or leave its range, a quarter turn stands in and gives 4
  // repeats.
  const zFloat repeats = std::max(1.0f, std::floor(kShieldTwoPi / half));
  m_oRadiusMesh.BuildRing(radius, kRingWidth, kRingSegments, 0.0f, kShieldTwoPi / repeats, false, 0.0f, colour, colour, zCVec3());
}

void zCVhShipHexShield::StatePowered(zInt32 event, const zSTimePair* time) {
  zCVhShipHex::StatePowered(event, time);
  const zCVhShipHexShieldSettings& settings = GetShieldSettings();
  if (event == kEnter) {
    using zCSelf = zCVhShipHexShield;
    // Recharge gets only a use call and resilience none, because their effect lies in the
    // IsRunning checks here and in DamageFactor.
    m_oRechargeRt.m_oUseCall = zCMemberCallback::Make<zCSelf, &zCSelf::StartRecharge>(this);
    m_oInflateRt.m_oUseCall = zCMemberCallback::Make<zCSelf, &zCSelf::StartInflate>(this);
    m_oInflateRt.m_oEffectCall = zCMemberCallback::Make<zCSelf, &zCSelf::EndInflate>(this);
    m_oHardenedRt.m_oUseCall = zCMemberCallback::Make<zCSelf, &zCSelf::StartHardened>(this);
    m_oHardenedRt.m_oEffectCall = zCMemberCallback::Make<zCSelf, &zCSelf::EndHardened>(this);
    m_oCollapseRt.m_oUseCall = zCMemberCallback::Make<zCSelf, &zCSelf::StartCollapse>(this);
    m_oCollapseRt.m_oEffectCall = zCMemberCallback::Make<zCSelf, &zCSelf::EndCollapse>(this);
    m_bShipProtected = false;
    m_fFlash = 0.0f;
    m_fRadius = 0.0f;
    m_fRadiusSpeed = 0.0f;
    // Until this runs out m_bStarted stays false and the sphere stays down, although the points
    // may already reload.
    m_fStartTimer = settings.m_fShieldStartingDuration;
    m_bStarted = false;
    // A ship being set up shows its shields at once, at full size.
    if (m_bPlaced) {
      // With the timer at 0 the very next update sets m_bStarted, so the sphere shows without a
      // delay.
      m_fStartTimer = 0.0f;
      m_fRadius = settings.m_fShieldRadius;
    }
    return;
  }
  if (event == kLeave) {
    Unregister();
    m_bHardenedCharged = false;
    if (IsRunning(m_oHardenedRt)) SetMaterial(settings.m_rShieldMaterialRef);
    // The ship must not stay invulnerable once the shield has lost its power, however far the
    // collapse had come.
    if (IsRunning(m_oCollapseRt) || m_bShipProtected) ProtectShip(false);
    ShowSphere(false);
    for (zCVhManualMesh* mesh : {&m_oRadiusMesh, &m_oSecondaryGaugeMesh, &m_oSecondaryGaugeBackMesh}) {
      if (mesh->HasGeometry()) mesh->ClearGeometry();
    }
    ClearDelegates();
    return;
  }
  if (!time) return;
  const zFloat dt = time->m_fDt;
  const bool recharge = IsRunning(m_oRechargeRt);
  const bool collapse = IsRunning(m_oCollapseRt);
  // 1. Starting.
  if (m_fStartTimer > 0.0f) m_fStartTimer -= dt;
  if (m_fStartTimer <= 0.0f) {
    m_fStartTimer = 0.0f;
    m_bStarted = true;
  }
  // 2. The wait before reloading holds while an ability runs.
  if (recharge || IsRunning(m_oInflateRt) || IsRunning(m_oHardenedRt) || collapse) {
    // Written back in full each frame, so the count starts only after the last of these abilities
    // has ended. Resilience is not among them and lets the wait run on.
    m_fReloadDelay = settings.m_fTimeBeforeReload;
  } else if (m_fReloadDelay > 0.0f) {
    m_fReloadDelay = std::max(0.0f, m_fReloadDelay - dt);
  }
  // 3. Reloading.
  m_bReloading = false;
  // A full shield has nothing to recharge, so the ability is switched off. While recharge runs,
  // the other branch keeps it enabled even at full points.
  if (m_fPoints >= settings.m_fShieldHp && !recharge) {
    m_oRechargeRt.m_bEnabled = false;
  } else {
    m_oRechargeRt.m_bEnabled = true;
    zFloat rate = 0.0f;
    if (recharge) rate = settings.m_fRechargeSpeed;
    else if (m_fReloadDelay <= 0.0f) rate = settings.m_fShieldReloadSpeed;
    m_bReloading = recharge || m_fReloadDelay <= 0.0f;
    // The cap holds whatever the rate: 95 of 100 points at a rate of 20 over half a second would
    // make 105 and end at 100.
    m_fPoints = std::min(m_fPoints + rate * dt, settings.m_fShieldHp);
  }
  // 4. The gauge.
  UpdateSecondaryGauge(recharge ? kShieldYellow : kShieldCyan, settings.m_fShieldHp > 0.0f ? m_fPoints / settings.m_fShieldHp : 0.0f);
  // 5. The ring.
  zCColor ring = IsOnPlayerShip() ? kShieldPlayerColour : kShieldRed;
  // The exact comparison works because Absorb, ResetShieldReload and OnCollapseStart set the
  // points to exactly 0.
  if (m_fPoints == 0.0f || !m_bStarted) ring = kShieldGrey;
  UpdateRing(ring);
  // 6. The opacity.
  UpdateOpacity(dt);
  // 7. The particles.
  const zUInt set = m_bReloading ? 1 : 0;
  ++m_auSetUpdates[set];
  zSShieldParticleMotion motion{kParticleSpeedFactor * (recharge ? kRechargeParticleSpeedup : 1.0f),
                                m_pShip ? *m_pShip->GetVelocity() : zCVec3::Zero};
  (set == 1 ? m_oBoostSet : m_oIdleSet).Update(*time, false, zSParticleCallback{&MoveShieldParticle, &motion});
  // 8. Hardened's charge.
  if (IsRunning(m_oHardenedRt) && m_fHardenedCharge > 0.0f) {
    m_fHardenedCharge -= dt;
    if (m_fHardenedCharge <= 0.0f) {
      m_fHardenedCharge = 0.0f;
      m_bHardenedCharged = true;
      // The same body moves to the hardened list, so an inflated sphere stays inflated. If the
      // sphere is down, the flag just set makes GetListInUse choose that list when it comes up.
      if (m_bRegistered) Register(m_pRegisteredBody, m_iHardenedList);
      SetMaterial(settings.m_rShieldHardMaterialRef);
    }
  }
  const zFloat fraction = settings.m_fShieldHp > 0.0f ? m_fPoints / settings.m_fShieldHp : 0.0f;
  if (m_fPoints > 0.0f && m_bStarted) {
    // 9. Up.
    m_oInflateRt.m_bEnabled = m_oHardenedRt.m_bEnabled = m_oCollapseRt.m_bEnabled = true;
    ShowSphere(true);
    StepSpring(dt);
    // A full shield turns at pi per second, a half-full one at 0.55 of that, and recharge doubles
    // either.
    m_fSpinTarget = (fraction * 0.9f + 0.1f) * (recharge ? kShieldTwoPi : kShieldPi);
    // This happens on the first frame the sphere is up; while it stays up, the ability handlers
    // and the charge above change body or list themselves.
    if (!m_bRegistered) Register(GetBodyInUse(), GetListInUse());
    if (m_pRegisteredBody) zVhCollisionBodyMoveTo(*m_pRegisteredBody, GetWorldPosition());
    return;
  }
  if (collapse) {
    // 10. Shrinking away, then protecting the ship.
    m_fSpinTarget = kShieldTwoPi;
    StepSpring(dt);
    // Protection waits until the sphere has shrunk to this radius; until then the collapse only
    // shows.
    if (!m_bShipProtected && m_fRadius <= kCollapseProtectRadius) ProtectShip(true);
    // Checked afresh because the line above may just have set it, and then the sphere vanishes in
    // the same frame.
    if (m_bShipProtected) {
      m_fRadius = m_fRadiusSpeed = 0.0f;
      ShowSphere(false);
    } else {
      ShowSphere(true);
    }
  } else {
    // 11. Down.
    m_fRadius = m_fRadiusSpeed = 0.0f;
    m_oCollapseRt.m_bEnabled = false;
    ShowSphere(false);
    // Points above 0 get here only while the starting time still runs, so the spin is already
    // gathering speed when the sphere appears.
    m_fSpinTarget = m_fPoints > 0.0f ? kShieldTwoPi : 0.0f;
  }
  // 12.
  m_oInflateRt.m_bEnabled = m_oHardenedRt.m_bEnabled = false;
  // Collapsing and down both end here, so in neither case does a body remain to take hits.
  Unregister();
}

// ---------------------------------------------------------------------------------------------------
// The abilities.

void zCVhShipHexShield::OnRechargeStart() {
  // No points are added here: StatePowered does that at the recharge speed for as long as the
  // ability runs.
  ActivateSpecialAbility(m_oRechargeRt);
  m_fReloadDelay = 0.0f;
  PlayAtFx1(GetShieldSettings().m_pShieldRechargeFx.Get());
}

void zCVhShipHexShield::OnHardenedStart() {
  ActivateSpecialAbility(m_oHardenedRt);
  // StatePowered counts this down. Until it is over the damage reduction already applies, but the
  // list and the material stay the normal ones.
  m_fHardenedCharge = GetShieldSettings().m_fHardenedChargeDuration;
  m_bHardenedCharged = false;
  PlayAtFx1(GetShieldSettings().m_pHardenedFx.Get());
}

void zCVhShipHexShield::OnHardenedEnd() {
  // Read before the reset, because only a finished charge changed the list and the material, and
  // only then is there something to put back.
  const bool charged = m_bHardenedCharged;
  m_bHardenedCharged = false;
  m_fHardenedCharge = 0.0f;
  if (!charged) return;
  if (m_bRegistered) Register(m_pRegisteredBody, m_iNormalList);
  SetMaterial(GetShieldSettings().m_rShieldMaterialRef);
}

void zCVhShipHexShield::OnInflateStart() {
  ActivateSpecialAbility(m_oInflateRt);
  // The list is kept, so a charged hardened shield stays hardened. If the sphere is down,
  // GetBodyInUse picks the larger body when it comes up.
  if (m_bRegistered) Register(m_pInflateBody, m_iRegisteredList);
  if (zCFxGo* fx = GetShieldSettings().m_pInflateFx.Get()) {
    fx->PlayAt(GetWorldPosition(), m_pRootNode ? m_pRootNode->m_qRotation : zCQuaternion());
  }
}

void zCVhShipHexShield::OnInflateEnd() {
  if (m_bRegistered) Register(m_pNormalBody, m_iRegisteredList);
}

void zCVhShipHexShield::OnCollapseStart() {
  const zCVhShipHexShieldSettings& settings = GetShieldSettings();
  // Worked out before the points are set to 0 below, since it decides how long the collapse lasts.
  const zFloat fraction = settings.m_fShieldHp > 0.0f ? std::clamp(m_fPoints / settings.m_fShieldHp, 0.0f, 1.0f) : 0.0f;
  ActivateSpecialAbility(m_oCollapseRt);
  // Shortens the running time to the share of points given up: 30 of 100 points with a duration of
  // 10 leave 3. It has to follow the activation, so that this value is the one that stands.
  m_oCollapseRt.m_fRemaining = settings.m_oCollapseAbilitySettings.m_fDuration * fraction;
  m_fPoints = 0.0f;
  // A positive speed starts the radius moving outwards before StepSpring draws it to 0.
  m_fRadiusSpeed = 10.0f;
  if (zCFxGo* fx = settings.m_pCollapseFx.Get()) fx->PlayAt(GetWorldPosition(), m_pRootNode ? m_pRootNode->m_qRotation : zCQuaternion());
  // With nothing left to give it would never end: it ends at once and frees the other abilities.
  if (m_oCollapseRt.m_fRemaining <= 0.0f) {
    EndTimedAbility(m_oCollapseRt);
    OnCollapseEnd();
  }
}

// The points are still 0 at this moment, so the shield stays down until the wait is over and
// reloading brings the first of them back.
void zCVhShipHexShield::OnCollapseEnd() { ProtectShip(false); }
