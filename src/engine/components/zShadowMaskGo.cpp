/*
 * Limits a light to the cone that runs from it through a box, by pushing an entry on the light
 * component's mask stack and removing it again. Activation, a switch to the mask's camera and a
 * move all lead to PutInForce, which drops the old entry, works out the cone and pushes a fresh
 * one. Two flags are kept apart: m_bActive records what start, script or cine bloc asked for,
 * while m_bInForce tells whether an entry was pushed and not yet taken away. The light is reached
 * through m_pLight, so the entry must go before that pointer is released. The cine bloc calls
 * Activate and Deactivate at its two ends.
 */
#include "engine/components/zShadowMaskGo.h"

#include "common/math/zBox3.h"
#include "common/math/zDebugDrawer.h"
#include "common/math/zDrawParams.h"
#include "common/math/zShapes.h"
#include "common/reflection/zClassCategory.h"
#include "common/reflection/zMetaTypedMembers.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/game/zGameScene.h"
#include "engine/golibrary/zCameraSceneContext.h"

#include <algorithm>
#include <cmath>

namespace {

// A mask whose centre is this close to its light has no direction to give the cone.
constexpr zFloat kShadowMaskProximity = 0.1f;
const zCColor kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Built afresh for both adding and removing, so the two calls must bind the same method to the
// same mask for the context to match them.
zSCameraListener ListenerOf(zCSpotLightShadowMaskGo* mask) {
  return zSCameraListener::Bind<&zCSpotLightShadowMaskGo::OnCameraSwitched>(mask);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Mask

Z_MEMBER_LIST(zCSpotLightShadowMaskGo,
  Z_FIELD(m_pLight, 0, nullptr),
  Z_FIELD(m_bActiveOnStart, 0, nullptr),
  Z_FIELD(m_pCamera, 0, nullptr),
  Z_FIELD(m_v3HalfSize, 0, nullptr))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCSpotLightShadowMaskGo, "a spot shadow mask's data is damaged or cut short")

void zCSpotLightShadowMaskGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Spot shadow mask"_zl);
  meta->SetIcon("ui\\shadowmask.png"_zl);
  meta->SetVersion(1, 0);
  meta->SetFlags(4, 0);
  zSetClassCategory(meta, zGetRenderCategory());
  zDeclareMemberList(meta, GetMemberList());
  Z_META_METHOD(meta, zCSpotLightShadowMaskGo, Sc_Activate, 0x66a79d1);
  Z_META_METHOD(meta, zCSpotLightShadowMaskGo, Sc_Deactivate, 0x66a79d2);
}

zCSpotLightShadowMaskGo::zCSpotLightShadowMaskGo()
    : m_pLight(static_cast<zCGameObject*>(this), zGOPTR_SCOPE_SCENE), m_pCamera(static_cast<zCGameObject*>(this), zGOPTR_SCOPE_SCENE) {}

// After Unregister both calls do nothing, because it has already cleared m_bInForce and
// m_pCameraContext.
zCSpotLightShadowMaskGo::~zCSpotLightShadowMaskGo() {
  TakeAway();
  StopListening();
}

void zCSpotLightShadowMaskGo::Register() {
  zCMatrixGo::Register();
  // Leaves a context kept from an earlier registration, so that registering twice does not leave
  // two listeners behind.
  StopListening();
  if (m_pScene) {
    m_pCameraContext = static_cast<zCCameraSceneContext*>(m_pScene->FindContext(zCCameraSceneContext::GetStaticMetaClass()));
    if (m_pCameraContext) m_pCameraContext->AddCameraListener(ListenerOf(this));
  }
  m_pCamera.Activate(zGOPTR_ACTIVATION);
  m_pLight.Activate(zGOPTR_ACTIVATION);
}

void zCSpotLightShadowMaskGo::PostRegister() {
  zCMatrixGo::PostRegister();
  m_pCamera.Activate(zGOPTR_ACTIVATION);
  m_pLight.Activate(zGOPTR_ACTIVATION);
}

void zCSpotLightShadowMaskGo::Unregister() {
  zCMatrixGo::Unregister();
  // A mask that leaves the scene stops limiting the light: its entry would outlive it.
  TakeAway();
  // Released only after TakeAway, which needs this pointer to find the stack that holds the entry.
  m_pLight.Deactivate();
  m_pCamera.Deactivate();
  StopListening();
}

void zCSpotLightShadowMaskGo::StopListening() {
  if (m_pCameraContext) m_pCameraContext->RemoveCameraListener(ListenerOf(this));
  m_pCameraContext = nullptr;
}

void zCSpotLightShadowMaskGo::Start() {
  zCMatrixGo::Start();
  if (m_bActiveOnStart) Activate();
}

void zCSpotLightShadowMaskGo::Stop() {
  zCMatrixGo::Stop();
  if (m_bActive) Deactivate();
}

void zCSpotLightShadowMaskGo::Sc_Activate() {
  // A repeated call is ignored, so it does not push the entry anew above masks that came later.
  if (!m_bActive) Activate();
}

void zCSpotLightShadowMaskGo::Sc_Deactivate() {
  if (m_bActive) Deactivate();
}

void zCSpotLightShadowMaskGo::Activate() {
  m_bActive = true;
  PutInForce();
}

void zCSpotLightShadowMaskGo::Deactivate() {
  m_bActive = false;
  TakeAway();
}

// Changes only whether the entry is on the stack, never m_bActive. Without a bound camera the mask
// ignores switches altogether; with one, a switch to another camera, or to none, removes the entry
// even of an active mask.
void zCSpotLightShadowMaskGo::OnCameraSwitched(zCCameraGameObject* camera) {
  if (!m_pLight.IsBound() || !m_pCamera.IsBound()) return;
  if (camera && camera == m_pCamera.Get()) PutInForce();
  else TakeAway();
}

void zCSpotLightShadowMaskGo::SetPosition(const zCVec3& position) {
  // The base stores the new place first, since the cone is computed from it.
  zCMatrixGo::SetPosition(position);
  PutInForce();
}

bool zCSpotLightShadowMaskGo::GetConeAxis(const zCBaseLightGo& light, zCVec3& apex, zCVec3& axis, zFloat& length) const {
  apex = light.GetPos();
  const zCVec3 centre = GetPosition();
  // Checked before the division below, so that the length is never zero. On false only the apex
  // has been written. Example: a light at (0, 5, 0) and a centre at (0, 1, 0) give length 4 and
  // axis (0, -1, 0).
  if (zCVec3::IsNear(apex, centre, kShadowMaskProximity)) return false;
  axis = centre - apex;
  length = axis.GetNorm();
  axis = axis * (1.0f / length);
  return true;
}

void zCSpotLightShadowMaskGo::PutInForce() {
  zCBaseLightGo* light = m_pLight.Get();
  if (!light) return;
  // Comes before the cone check, so a mask moved onto its light ends with no entry instead of
  // keeping the old cone. Pushing again also puts this mask on top of the stack.
  TakeAway();
  zSShadowMaskEntry entry;
  zFloat length = 0.0f;
  if (!GetConeAxis(*light, entry.m_v3Apex, entry.m_v3Axis, length)) return;
  entry.m_bPresent = false;
  entry.m_fHalfAngle = ComputeHalfAngle();
  // The mask's own address marks the entry, and RemoveShadowMask finds it by the same address.
  light->GetLightComponent().PushShadowMask(entry, this);
  m_bInForce = true;
}

void zCSpotLightShadowMaskGo::TakeAway() {
  if (!m_bInForce) return;
  // Cleared even when the light no longer resolves, so a later call does not look for an entry
  // again.
  m_bInForce = false;
  // A light destroyed meanwhile took its stack with it.
  if (zCBaseLightGo* light = m_pLight.Get()) light->GetLightComponent().RemoveShadowMask(this);
}

// Finds the corner farthest off the axis by its cosine: the smaller the dot product of two unit
// directions, the wider the angle. Example: with the default half size, an unturned box and the
// light 4 away along z, the nearest corners lie 3 along the axis and 1.414 off it, so the cosine
// is 0.905 and the half angle about 0.44 radians.
zFloat zCSpotLightShadowMaskGo::ComputeHalfAngle() const {
  const zCBaseLightGo* light = m_pLight.Get();
  if (!light) return kShadowMaskUnboundHalfAngle;
  const zCVec3 apex = light->GetPos();
  zCVec3 axis = GetPosition() - apex;
  axis.SafeNormalize();
  zFloat smallest = 1.0f;
  for (int i = 0; i < 8; ++i) {
    // The three low bits of i choose the signs, so the loop meets each corner once: i = 5 gives
    // +x, -y, +z.
    const zCVec3 corner((i & 1) ? m_v3HalfSize.m_fX : -m_v3HalfSize.m_fX, (i & 2) ? m_v3HalfSize.m_fY : -m_v3HalfSize.m_fY,
                        (i & 4) ? m_v3HalfSize.m_fZ : -m_v3HalfSize.m_fZ);
    zCVec3 world;
    zCMatrix4::TransformPoint(world, corner, m_m4InitTransform);
    zCVec3 direction = world - apex;
    direction.SafeNormalize();
    smallest = std::min(smallest, zCVec3::Dot(direction, axis));
  }
  // The clamp keeps rounding from handing acos a value outside its domain. A corner level with the
  // light or behind it gives a quarter turn or more, which the upper limit cuts to a usable cone.
  return std::min(std::acos(std::clamp(smallest, -1.0f, 1.0f)), kShadowMaskMaxHalfAngle);
}

void zCSpotLightShadowMaskGo::GetBounds(zSBounds& bounds) const {
  bounds.m_m4Transform = m_m4InitTransform;
  bounds.m_oBox = zCBox3(zCVec3::Zero - m_v3HalfSize, m_v3HalfSize);
}

void zCSpotLightShadowMaskGo::DrawDebug(zIDebugDrawer& drawer) {
  const zCBaseLightGo* light = m_pLight.Get();
  if (!light || !light->IsVisible()) return;
  zCVec3 apex, axis;
  zFloat length = 0.0f;
  if (GetConeAxis(*light, apex, axis, length)) drawer.DrawLine(apex, GetPosition(), zSDrawParams(kWhite));
}

void zCSpotLightShadowMaskGo::DrawSelection(zIDebugDrawer& drawer, const zSGoDrawParams& params) {
  zCMatrixGo::DrawSelection(drawer, params);
  zCOBox3 box;
  box.m_m4Transform = m_m4InitTransform;
  box.m_b3Box = zCBox3(zCVec3::Zero - m_v3HalfSize, m_v3HalfSize);
  drawer.DrawOBox(box, params.m_oDrawParams);
  zCBaseLightGo* light = m_pLight.Get();
  zCVec3 apex, axis;
  zFloat length = 0.0f;
  // GetConeAxis is tested last because it needs the light, and its outputs are read only when it
  // succeeds. The cone is drawn as far as the box's centre, not its far side.
  if (params.m_bSelected && light && GetConeAxis(*light, apex, axis, length)) {
    light->GetLightComponent().DrawSelection(drawer, params);
    drawer.DrawLine(apex, GetPosition(), zSDrawParams(kWhite));
    drawer.DrawCone(zCCone(apex, axis, length, ComputeHalfAngle()), params.m_oDrawParams);
  }
  if (zCCameraGameObject* camera = m_pCamera.Get()) camera->DrawSelection(drawer, params);
}

// ---------------------------------------------------------------------------------------------------
// Cine bloc

Z_MEMBER_LIST(zCSpotLightShadowMaskCineBloc, Z_FIELD(m_pShadowMask, 0x7fb009a, nullptr))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCSpotLightShadowMaskCineBloc, kDamagedBloc)

void zCSpotLightShadowMaskCineBloc::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Activate light shadow mask"_zl);
  meta->SetIcon("ui\\shadowmask.png"_zl);
  meta->SetVersion(1, 0);
  zDeclareMemberList(meta, GetMemberList());
}

zCSpotLightShadowMaskCineBloc::zCSpotLightShadowMaskCineBloc() : m_pShadowMask(this, zGOPTR_SCOPE_NONE) { m_fDuration = 1.0f; }

void zCSpotLightShadowMaskCineBloc::GetDebugName(zCString& out) const { out = m_pShadowMask.GetTargetName(); }

void zCSpotLightShadowMaskCineBloc::Prepare() {
  zIDurationCineBloc::Prepare();
  m_pShadowMask.Activate(zGOPTR_ACTIVATION);
}

void zCSpotLightShadowMaskCineBloc::Release() {
  // Undoes Prepare in reverse order: the pointer goes before the base's own release.
  m_pShadowMask.Deactivate();
  zIDurationCineBloc::Release();
}

void zCSpotLightShadowMaskCineBloc::Begin(const zSTimePair& time) {
  zIDurationCineBloc::Begin(time);
  // A mask that does not resolve is skipped. Activate is called directly, so a mask that is
  // already active is pushed again and comes to the top of the stack.
  if (zCSpotLightShadowMaskGo* mask = m_pShadowMask.Get()) mask->Activate();
}

void zCSpotLightShadowMaskCineBloc::End(const zSTimePair& time) {
  // The state before the bloc is not recorded: a mask that was already active is inactive
  // afterwards.
  if (zCSpotLightShadowMaskGo* mask = m_pShadowMask.Get()) mask->Deactivate();
  zIDurationCineBloc::End(time);
}
