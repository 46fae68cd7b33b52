#include "engine/scene3d/zLight.h"

#include "common/reflection/zFieldConstraint.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/scene3d/zSceneGraph.h"

namespace {

// The editor clamps values it stores into the member; loading leaves them as saved.
void ConstrainMember(zCMetaClass* meta, zUInt32 id, zIFieldConstraint* constraint) {
  auto* member = static_cast<zCMetaMember*>(meta->FindMember(id, false));
  if (member) member->AddHandler(constraint);
  else delete constraint;
}

// pi as a float: a spot's half-angle never passes a half turn.
constexpr zFloat kLightAngleMax = 3.1415927f;

}  // namespace

zC3dLightList::~zC3dLightList() {
  while (!IsEmpty()) PopFront();
}

// ---------------------------------------------------------------------------------------------------
// Light base

Z_MEMBER_LIST(zC3dLightBase,
  Z_SHOWN(m_fAmbientIntensity, 0x275310, "Ambient"),
  Z_SHOWN(m_fDiffuseIntensity, 0x275311, "Diffuse"),
  Z_SHOWN(m_cColor, 0x27530f, nullptr))

void zC3dLightBase::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Light base"_zl);
  zDeclareMemberList(meta, GetMemberList());
  ConstrainMember(meta, 0x275310, zNewValueRange(0.0f, 10.0f));
  ConstrainMember(meta, 0x275311, zNewValueRange(0.0f, 10.0f));
}

zC3dLightBase::~zC3dLightBase() {
  if (m_pOwner) zC3dLightList::Unlink(this);
}

void zC3dLightBase::OnAttached() {
  if (!m_pScene || m_pOwner) return;
  ListOf(*m_pScene)->PushFrontNode(this);
}

void zC3dLightBase::OnDetaching() {
  if (m_pOwner) zC3dLightList::Unlink(this);
}

// ---------------------------------------------------------------------------------------------------
// Omni light

Z_MEMBER_LIST(zC3dOmniLight,
  // The setter behind the name answers its argument; the property needs one that answers nothing.
  Z_PROPERTY_NAMED("GetTranslation", "SetTranslation", GetTranslation, SetPosition, 0x2754b5, "Position"),
  zShownAs(nullptr, nullptr, &zUnitMeter, Z_SHOWN(m_fDistMin, 0x275312, "Min distance")),
  zShownAs(nullptr, nullptr, &zUnitMeter, Z_SHOWN(m_fDistMax, 0x275313, "Max distance")))

void zC3dOmniLight::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Omni light"_zl);
  zDeclareMemberList(meta, GetMemberList());
  ConstrainMember(meta, 0x275312, zNewValueMinimum(0.0f));
  ConstrainMember(meta, 0x275313, zNewValueMinimum(0.0f));
}

bool zC3dOmniLight::IsCulled(const zCFrustum& frustum) const {
  // The world position: a light hung under another node is where its parent puts it.
  return frustum.IsSphereOutside(GetWorldMatrix().GetTranslation(), m_fDistMax);
}

zC3dLightList* zC3dOmniLight::ListOf(zCSceneGraph& graph) const { return &graph.m_oOmniLights; }

// ---------------------------------------------------------------------------------------------------
// Spot light

Z_MEMBER_LIST(zC3dSpotLight,
  zShownAs(nullptr, nullptr, &zUnitMeter, Z_SHOWN(m_fDistMin, 0x3102, "Distance min")),
  zShownAs(nullptr, nullptr, &zUnitMeter, Z_SHOWN(m_fDistMax, 0x3103, "Distance max")),
  zShownAsAngles(Z_SHOWN(m_fAngleMax, 0x3105, "Angle max")))

void zC3dSpotLight::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Spot light"_zl);
  zDeclareMemberList(meta, GetMemberList());
  ConstrainMember(meta, 0x3102, zNewValueMinimum(0.0f));
  ConstrainMember(meta, 0x3103, zNewValueMinimum(0.0f));
  ConstrainMember(meta, 0x3105, zNewValueRange(0.0f, kLightAngleMax));
}

zCVec3 zC3dSpotLight::GetAxis() const {
  zCVec3 axis = GetWorldMatrix().GetRow(2);
  const zFloat length = axis.GetNorm();
  // A scaled node still points its cone along a unit axis.
  return length > 0.0f ? axis / length : zCVec3(0.0f, 0.0f, 1.0f);
}

bool zC3dSpotLight::IsCulled(const zCFrustum& frustum) const {
  return frustum.IsConeOutside(GetWorldMatrix().GetTranslation(), GetAxis(), m_fDistMax, m_fAngleMax);
}

zC3dLightList* zC3dSpotLight::ListOf(zCSceneGraph& graph) const { return &graph.m_oSpotLights; }

// ---------------------------------------------------------------------------------------------------
// Directional light

void zC3dDirectionalLight::StaticConstructor(zCMetaClass* meta) { meta->SetLabel("Directional light"_zl); }

zC3dLightList* zC3dDirectionalLight::ListOf(zCSceneGraph& graph) const { return &graph.m_oDirectionalLights; }

zC3dOmniLight* zNewOmniLight() { return new zC3dOmniLight(); }
