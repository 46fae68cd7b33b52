/*
 * Places lights in the scene and keeps their light components and lens flares in step with them.
 * The edited transform lives in the object, while registration and the setters push it into the
 * light component, whose own transform is the run-time one. Visibility combines the object's flag
 * with the camera's switch, and a change of either passes through one update. Flares do not store
 * a place: each calls back into its owner, which fills in position, axis and intensity. Targets
 * named by a pointer are bound at registration and tried again after it.
 */
#include "engine/components/zLightGo.h"

#include "common/math/zBox3.h"
#include "common/math/zDebugDrawer.h"
#include "common/reflection/zClassCategory.h"
#include "common/reflection/zMetaItem.h"
#include "common/reflection/zReflectMembers.h"
#include "common/core/zValidation.h"

namespace {

constexpr zFloat kDegreesToRadians = 0.017453292f;

// The box is fixed and ignores the light's range: it bounds the object's place, not the space it
// lights.
void LightBoxAround(const zCVec3& position, zSBounds& bounds) {
  const zCVec3 half(0.25f, 0.25f, 0.25f);
  bounds.m_oBox = zCBox3(position - half, position + half);
}

// The local +Z axis of a rotation.
zCVec3 FlareAxisOf(const zCQuaternion& q) {
  // This is the third column of the rotation matrix and needs a unit quaternion. Identity gives
  // (0, 0, 1); a quarter turn about Y, with Y and W both about 0.7071, gives (1, 0, 0).
  return zCVec3(2.0f * (q.m_fX * q.m_fZ + q.m_fW * q.m_fY), 2.0f * (q.m_fY * q.m_fZ - q.m_fW * q.m_fX),
                1.0f - 2.0f * (q.m_fX * q.m_fX + q.m_fY * q.m_fY));
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// State

Z_MEMBER_LIST(zCGoStateBaseLight, Z_FIELD(m_bVisible, 0x6ad827c, nullptr))
Z_SERIALIZE_MEMBER_LIST(zCGoStateBaseLight)

void zCGoStateBaseLight::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Base Light State"_zl);
  zDeclareMemberList(meta, GetMemberList());
}

// ---------------------------------------------------------------------------------------------------
// Base light object

Z_MEMBER_LIST(zCBaseLightGo,
  zOnlyInDataPass(Z_SAVED_NAMED(m_v3Position, "")),
  zOnlyInDataPass(Z_SAVED_NAMED(m_qRotation, "")),
  zSince(1, Z_SAVED_NAMED(m_oLensFlare, "m_oLensflareRuntime")),
  zSince(2, Z_SAVED_NAMED(m_v3LensFlareOffset, "")),
  zSince(3, Z_SAVED(m_bApplyLensFlareOffset)),
  zSince(4, Z_SAVED_IN_PLACE(m_oLensFlarePosition)))
Z_SERIALIZE_MEMBER_LIST(zCBaseLightGo)

void zCBaseLightGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Light base"_zl);
  // Minor 4 is the highest gate in the member list above; the two must rise together when a field
  // is added.
  meta->SetVersion(1, 4);
  zSetClassCategory(meta, zGetRenderCategory());
  zDeclareMemberList(meta, GetMemberList());
  zDescribeMetaMethod(Z_META_METHOD(meta, zCBaseLightGo, Sc_IsLightVisible, 0x66a2baf),
                      "Get whether this light is currently visible");
  zDescribeMetaMethod(Z_META_METHOD(meta, zCBaseLightGo, Sc_SetLightVisible, 0x66a2bb0, "Visible"), "Show/hide this light ");
  zDescribeMetaMethod(Z_META_METHOD(meta, zCBaseLightGo, Sc_ToggleLightVisibility, 0x66a2bb3),
                      "Invert this light  visibility");
  zDescribeMetaMethod(Z_META_METHOD(meta, zCBaseLightGo, Sc_HideLight, 0x66a2bb1), "Hide this light");
  zDescribeMetaMethod(Z_META_METHOD(meta, zCBaseLightGo, Sc_ShowLight, 0x66a2bb2), "Show this light");
  Z_META_METHOD(meta, zCBaseLightGo, Sc_SetDiffuseIntensity, 0x726bed2, "Intensity");
  Z_META_METHOD(meta, zCBaseLightGo, Sc_SetAmbientIntensity, 0x726bed3, "Intensity");
  Z_META_METHOD(meta, zCBaseLightGo, Sc_SetSpecularIntensity, 0x726bed4, "Intensity");
  Z_META_METHOD(meta, zCBaseLightGo, Sc_SetSpecularPower, 0x726bed5, "Power");
}

// The light is a member of the derived object and is not constructed yet when this runs. Only its
// address may be kept here; calling into it must wait until the derived constructor's body.
zCBaseLightGo::zCBaseLightGo(zCGoCptLightBase& light)
    : m_oLensFlarePosition(static_cast<zCGameObject*>(this), zGOPTR_SCOPE_SCENE), m_pLight(&light) {
  // The flare keeps this object's address as the callback's argument, and the callback casts it
  // back to this same class.
  m_oLensFlare.SetPlacementSource({this, &FillFlarePlacement});
  AddComponent("Lens flare"_zl, &m_oLensFlare);
}

void zCBaseLightGo::Register() {
  zCGameObject::Register();
  // The component's own start wish is overwritten by the object's, so the object decides and a
  // differing value in the component does not survive registration.
  m_pLight->m_bVisibleOnStart = bVisibleOnStart;
  m_pLight->SetLightVisible(IsVisible());
  // An empty name means the flare sits at the light itself. A target that cannot be bound yet is
  // left for PostRegister.
  if (!m_oLensFlarePosition.GetTargetName().IsEmpty() && !m_oLensFlarePosition.IsBound())
    m_oLensFlarePosition.Activate(zGOPTR_ACTIVATION);
}

void zCBaseLightGo::PostRegister() {
  zCGameObject::PostRegister();
  // The second try serves a target that became available only after this object's Register; one
  // already bound is left alone.
  if (!m_oLensFlarePosition.GetTargetName().IsEmpty() && !m_oLensFlarePosition.IsBound())
    m_oLensFlarePosition.Activate(zGOPTR_ACTIVATION);
}

void zCBaseLightGo::Unregister() {
  m_oLensFlarePosition.Deactivate();
  zCGameObject::Unregister();
}

void zCBaseLightGo::Validate(zInt32 mode, zCValidationReport* report) {
  zCGameObject::Validate(mode, report);
  const zCString& name = m_oLensFlarePosition.GetTargetName();
  // Only mode 0 with a report to write to checks the name. A missing name is valid, and one ending
  // in ':' is passed over.
  if (mode != 0 || !report || name.IsEmpty() || name.EndsWith(":"_zl)) return;
  zCGameObject* target = nullptr;
  if (m_oLensFlarePosition.Resolve(target)) return;
  zCString text("Can't resolve lens flare position '"_zl);
  text.Append(name);
  text.Append("'"_zl);
  report->Add(2, text, this);
}

void zCBaseLightGo::SetVisible(bool visible) {
  // The base stores the flag first, because UpdateVisibility reads it back through IsVisible.
  zCGameObject::SetVisible(visible);
  UpdateVisibility();
}

void zCBaseLightGo::SetCameraVisibility(bool visible) {
  if (visible == m_bCameraVisible) return;
  m_bCameraVisible = visible;
  UpdateVisibility();
}

// The light and the flare get the same answer: a visible object that the camera has switched off
// shows neither, and switching the camera back on restores both without touching the object's own
// flag.
void zCBaseLightGo::UpdateVisibility() {
  const bool shown = IsVisible() && m_bCameraVisible;
  // An unregistered component has no scene to hang its node in; it takes its state at registration.
  if (m_pLight->IsRegistered()) m_pLight->SetLightVisible(shown);
  m_oLensFlare.SetVisible(shown);
}

void zCBaseLightGo::DrawDebug(zIDebugDrawer& drawer) {
  if (IsVisible() && m_bCameraVisible) {
    zCGameObject::DrawDebug(drawer);
    return;
  }
  drawer.DrawObjectIcon(*m_pLight->GetMetaClass(), GetPos(), 1.0f, IsVisible() ? 1 : 2);
}

void zCBaseLightGo::GetBounds(zSBounds& bounds) const { LightBoxAround(m_v3Position, bounds); }

void zCBaseLightGo::SetVisibleOnStart(bool visible) {
  // The component takes the wish as well as the object, and a registered light shows the new value
  // at once instead of at the next registration.
  m_pLight->m_bVisibleOnStart = visible;
  if (m_pLight->IsRegistered()) m_pLight->SetLightVisible(visible);
  zCGameObject::SetVisibleOnStart(visible);
}

zCMetaClass* zCBaseLightGo::GetStateMetaClass() const { return zCGoStateBaseLight::GetStaticMetaClass(); }

void zCBaseLightGo::SaveState(zISerializable* state) {
  // A null state or one of another class fails the cast and is ignored. The object's flag is saved
  // without the camera's switch, so a light the camera has darkened is still saved as visible.
  if (auto* light = dynamic_cast<zCGoStateBaseLight*>(state)) light->m_bVisible = IsVisible();
}

void zCBaseLightGo::ApplyState(zISerializable* state) {
  // Going through SetVisible makes the light and the flare follow the restored flag.
  if (auto* light = dynamic_cast<zCGoStateBaseLight*>(state)) SetVisible(light->m_bVisible);
}

// The position comes from the bound target, or from the light when there is none, while axis and
// intensity come from the light in both cases. For an omni light the axis is (0, 0, 1), since its
// rotation reads as identity.
void zCBaseLightGo::FillFlarePlacement(void* object, zSLensFlarePlacement& out) {
  auto* light = static_cast<zCBaseLightGo*>(object);
  const zCGameObject* anchor = light->m_oLensFlarePosition.GetBoundTarget();
  if (!anchor) anchor = light;
  out.m_v3Position = anchor->GetPos();
  if (light->m_bApplyLensFlareOffset) {
    zCVec3 offset;
    // The offset is in the anchor's own frame and turns with it. An unrotated anchor at (10, 0, 0)
    // with the offset (0, 2, 0) puts the flare at (10, 2, 0).
    zCQuaternion::Rotate(offset, light->m_v3LensFlareOffset, anchor->GetRot());
    out.m_v3Position = out.m_v3Position + offset;
  }
  out.m_v3Axis = FlareAxisOf(light->GetRot());
  out.m_fIntensity = light->m_pLight->m_fDiffuseIntensity;
}

zCGoCptLightBase& zCBaseLightGo::GetLightComponent() const { return *m_pLight; }

// ---------------------------------------------------------------------------------------------------
// Kinds

Z_MEMBER_LIST(zCOmniLightGo, zOnlyInDataPass(Z_SAVED_NAMED(m_oOmni, "m_oCptOmniLight")))
Z_SERIALIZE_MEMBER_LIST(zCOmniLightGo)

void zCOmniLightGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Omni light"_zl);
  meta->SetIcon("@ui\\icon_omnilight.png"_zl);
  zDeclareMemberList(meta, GetMemberList());
  Z_META_METHOD(meta, zCOmniLightGo, Sc_SetFalloff, 0x726bed7, "Distance");
  Z_META_METHOD(meta, zCOmniLightGo, Sc_SetRadius, 0x79d10c9, "Distance");
}

zCOmniLightGo::zCOmniLightGo() : zCBaseLightGo(m_oOmni) { AddComponent("Omni"_zl, &m_oOmni); }

void zCOmniLightGo::Register() {
  zCBaseLightGo::Register();
  // Loading writes the position field without calling SetPosition, so the component must be given
  // it here.
  m_oOmni.SetTranslation(m_v3Position);
}

// Moves both the edited position and the component. SetPos moves only the component, so a run-time
// move leaves the edited position as it was, and the next registration returns the light there.
void zCOmniLightGo::SetPosition(const zCVec3& position) {
  m_v3Position = position;
  m_oOmni.SetTranslation(position);
}

Z_MEMBER_LIST(zCSpotLightGo, zOnlyInDataPass(Z_SAVED_NAMED(m_oSpot, "m_oCptSpotLight")))
Z_SERIALIZE_MEMBER_LIST(zCSpotLightGo)

void zCSpotLightGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Spot light"_zl);
  meta->SetIcon("@ui\\icon_spot.png"_zl);
  zDeclareMemberList(meta, GetMemberList());
  Z_META_METHOD(meta, zCSpotLightGo, Sc_SetDistanceFalloff, 0x802c446, "Distance");
  Z_META_METHOD(meta, zCSpotLightGo, Sc_SetDistance, 0x726ab50, "Distance");
  zDescribeMetaMethod(Z_META_METHOD(meta, zCSpotLightGo, Sc_SetAngleMin, 0x726bedc, "Angle"), "In degrees");
  zDescribeMetaMethod(Z_META_METHOD(meta, zCSpotLightGo, Sc_SetAngleMax, 0x726bedd, "Angle"), "In degrees");
}

// The turning base casts the stored light back to the spot type, so it must be given this very
// member.
zCSpotLightGo::zCSpotLightGo() : zCTTurningLightGo(m_oSpot) { AddComponent("Spot"_zl, &m_oSpot); }

// The component works in radians: 30 degrees is stored as about 0.5236.
void zCSpotLightGo::Sc_SetAngleMin(zFloat angle) { m_oSpot.m_fAngleMin = angle * kDegreesToRadians; }

// Uses the component's setter where the inner angle writes the field directly, because the outer
// angle must also reach the node. 90 degrees becomes about 1.5708.
void zCSpotLightGo::Sc_SetAngleMax(zFloat angle) { m_oSpot.SetAngleMax(angle * kDegreesToRadians); }

Z_MEMBER_LIST(zCDirectionnalLightGo, zOnlyInDataPass(Z_SAVED_NAMED(m_oDirectional, "m_oCptDirectionalLight")))
Z_SERIALIZE_MEMBER_LIST(zCDirectionnalLightGo)

void zCDirectionnalLightGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Directional light"_zl);
  meta->SetIcon("@ui\\icon_dirlight.png"_zl);
  zDeclareMemberList(meta, GetMemberList());
  Z_META_METHOD(meta, zCDirectionnalLightGo, Sc_SetNear, 0x726bed8, "Distance");
  Z_META_METHOD(meta, zCDirectionnalLightGo, Sc_SetFar, 0x726bed9, "Distance");
}

zCDirectionnalLightGo::zCDirectionnalLightGo() : zCTTurningLightGo(m_oDirectional) {
  // Added in the body, where the member is constructed; the base has already added the lens flare,
  // so that one comes first.
  AddComponent("Directional"_zl, &m_oDirectional);
}

// ---------------------------------------------------------------------------------------------------
// Engine light

Z_MEMBER_LIST(zCLightGo,
  zOnlyInDataPass(Z_SAVED_NAMED(m_v3Position, "")),
  zOnlyInDataPass(Z_SAVED_NAMED(m_oOmni, "m_oCptOmniLight")),
  zSince(1, zOnlyInDataPass(Z_SAVED_NAMED(m_oSpot, "m_oCptSpotLight"))),
  zSince(2, zOnlyInDataPass(Z_SAVED_NAMED(m_qRotation, ""))),
  zSince(3, zOnlyInDataPass(Z_SAVED_NAMED(m_oDirectional, "m_oCptDirLight"))))
Z_SERIALIZE_MEMBER_LIST(zCLightGo)

void zCLightGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Engine light"_zl);
  meta->SetIcon("@ui\\icon_omnilight.png"_zl);
  // Data of minor 0 holds just the position and the omni light. The spot light came with 1, the
  // rotation with 2 and the directional light with 3; what older data lacks keeps the
  // constructor's values.
  meta->SetVersion(1, 3);
  meta->SetFlags(zMETA_HIDDEN, zMETA_HIDDEN);
  zDeclareMemberList(meta, GetMemberList());
}

zCLightGo::zCLightGo() {
  // Set before any registration, so that a new object starts with its omni light alone unless
  // these are changed.
  m_oSpot.m_bVisibleOnStart = false;
  m_oDirectional.m_bVisibleOnStart = false;
  AddComponent("Omni light"_zl, &m_oOmni);
  AddComponent("Spot light"_zl, &m_oSpot);
  AddComponent("Directional light"_zl, &m_oDirectional);
}

void zCLightGo::Register() {
  zCGameObject::Register();
  // Loaded values sit only in the object's fields; passing them through its own setters hands them
  // to the components.
  SetPosition(m_v3Position);
  SetRotation(m_qRotation);
}

void zCLightGo::GetBounds(zSBounds& bounds) const { LightBoxAround(m_v3Position, bounds); }

void zCLightGo::SetPosition(const zCVec3& position) {
  m_v3Position = position;
  m_oOmni.SetTranslation(position);
  m_oSpot.SetTranslation(position);
  m_oDirectional.SetTranslation(position);
}

void zCLightGo::SetRotation(const zCQuaternion& rotation) {
  m_qRotation = rotation;
  // The omni light is left out because it has no direction.
  m_oSpot.SetRotation(rotation);
  m_oDirectional.SetRotation(rotation);
}

// ---------------------------------------------------------------------------------------------------
// Light lens flare

zCSharedLensLayer& zLightLensFlareLayer() {
  // Made on the first call and kept for the rest of the process. The lens layer it manages has a
  // shorter life, governed by the Acquire and Release calls of the registered flares.
  static zCSharedLensLayer s_oLayer("LightLensFlare"_zl, false);
  return s_oLayer;
}

Z_MEMBER_LIST(zCLightLensFlareGo,
  Z_SAVED_IN_PLACE(m_oLight),
  Z_SAVED_NAMED(m_oFlare, "m_oCpnt"))
Z_SERIALIZE_MEMBER_LIST(zCLightLensFlareGo)

void zCLightLensFlareGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Light lens flare"_zl);
  meta->SetIcon("@ui\\lightbulb.png"_zl);
  meta->SetFlags(zMETA_HIDDEN, zMETA_HIDDEN);
  zSetClassCategory(meta, zGetRenderCategory());
  zDeclareMemberList(meta, GetMemberList());
}

zCLightLensFlareGo::zCLightLensFlareGo() : m_oLight(static_cast<zCGameObject*>(this), zGOPTR_SCOPE_SCENE) {
  m_oFlare.SetPlacementSource({this, &FillFlarePlacement});
  AddComponent("Lens flare"_zl, &m_oFlare);
}

void zCLightLensFlareGo::Register() {
  zIImmaterialGo::Register();
  if (!m_oLight.GetTargetName().IsEmpty() && !m_oLight.IsBound()) m_oLight.Activate(zGOPTR_ACTIVATION);
  // Records that this object owes one Release, so Unregister gives back exactly what was acquired
  // here.
  m_bHoldsSharedLayer = true;
  m_oFlare.SetLayer(zLightLensFlareLayer().Acquire());
}

void zCLightLensFlareGo::PostRegister() {
  zIImmaterialGo::PostRegister();
  if (!m_oLight.GetTargetName().IsEmpty() && !m_oLight.IsBound()) m_oLight.Activate(zGOPTR_ACTIVATION);
}

void zCLightLensFlareGo::Unregister() {
  if (m_bHoldsSharedLayer) {
    // The flare must let go of the layer before the release: the last release destroys it, and the
    // flare would be left pointing at a dead layer.
    m_oFlare.SetLayer(nullptr);
    zLightLensFlareLayer().Release();
    // Clearing the flag keeps a second Unregister from giving back a hold that belongs to another
    // flare object.
    m_bHoldsSharedLayer = false;
  }
  m_oLight.Deactivate();
  zIImmaterialGo::Unregister();
}

void zCLightLensFlareGo::FillFlarePlacement(void* object, zSLensFlarePlacement& out) {
  const zCBaseLightGo* light = static_cast<zCLightLensFlareGo*>(object)->m_oLight.Get();
  // Without a light the placement is left untouched, so the caller's own values stand.
  if (!light) return;
  out.m_v3Position = light->GetPos();
  out.m_v3Axis = FlareAxisOf(light->GetRot());
  out.m_fIntensity = light->GetLightComponent().m_fDiffuseIntensity;
}
