/*
 * Connects light components of game objects with the 3D light nodes that the scene graph renders.
 * The base component holds the settings common to the kinds and, on the first show, asks the kind
 * for its node through GetLight3d, copies the common settings into it and attaches it to the
 * scene's root. From then on m_pCurrentNode marks the light as live: setters store the value in
 * the component and pass it on to the node, and hiding only flips the node's flag. Unregistering
 * detaches the node and clears that pointer, so the next show copies everything afresh. Loading
 * fills the component's fields without going through the setters, which is why GetLight3d and
 * ShowLight3d write the full state.
 */
#include "engine/components/zGoCptLight.h"

#include "common/math/zDebugDrawer.h"
#include "common/math/zDrawParams.h"
#include "common/math/zMatrix4.h"
#include "common/math/zShapes.h"
#include "common/reflection/zFieldConstraint.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/game/zGameObject.h"
#include "engine/game/zGameScene.h"
#include "engine/render/zFont.h"

#include <algorithm>

namespace {

// The editor asks for a light's shapes on the selected object only.
bool WantsDetails(const zSGoDrawParams& params) { return params.m_bSelected != 0; }

// Parameters that pass WantsDetails, so that DrawDebug can reuse DrawSelection and get the full
// shapes for a light that is not selected.
zSGoDrawParams DetailedSelection() {
  zSGoDrawParams params;
  params.m_bSelected = 1;
  return params;
}

// Files of light versions 1.5 and 1.6 hold one signed value under an empty name that nothing reads.
// Files before the specular pair had no specular light: their intensity is 0.
bool ClearSpecIntensity(zISerializer&, zCGoCptLightBase& light) {
  // Takes nothing from the stream; it only overwrites the intensity the light held before the
  // load.
  light.m_fSpecIntensity = 0.0f;
  return true;
}

// Older files held the range as its two ends; centre and half width are what the kinds keep now.
bool ReadDistanceEnds(zISerializer& serializer, zFloat& centre, zFloat& halfWidth) {
  zFloat distMin = 0.0f, distMax = 0.0f;
  // A failed read returns before either output is written.
  if (!zSerializeFloatMember(serializer, distMin, "fDistMin") || !zSerializeFloatMember(serializer, distMax, "fDistMax"))
    return false;
  // Ends of 2 and 10 give centre 6 and half width 4, from which WriteDistances later restores 6 -
  // 4 = 2 and 6 + 4 = 10.
  centre = (distMin + distMax) / 2.0f;
  halfWidth = (distMax - distMin) / 2.0f;
  return true;
}

bool ReadOmniDistanceEnds(zISerializer& serializer, zCGoCptOmniLight& light) {
  return ReadDistanceEnds(serializer, light.m_fRadius, light.m_fFalloff);
}

// The spot's older files then hold a vector that nothing reads.
bool ReadSpotDistanceEnds(zISerializer& serializer, zCGoCptSpotLight& light) {
  if (!ReadDistanceEnds(serializer, light.m_fDistance, light.m_fDistanceFalloff)) return false;
  // Read only to step over it, since the shadow switches of versions 1 and 2 come next in the
  // member list.
  zCVec3 dropped;
  return zSerializeVec3Member(serializer, dropped);
}

// A light whose data cannot be read is told once per load; the loader puts the object back as it was.
constexpr zSz kDamagedLight = "a light component's data is damaged or cut short";

// The caller gives the constraint away: it goes to the member, or is deleted here when the id is
// not found. The member list must be declared beforehand, or the lookup finds nothing.
void ConstrainLightMember(zCMetaClass* meta, zUInt32 id, zIFieldConstraint* constraint) {
  auto* member = static_cast<zCMetaMember*>(meta->FindMember(id, false));
  if (member) member->AddHandler(constraint);
  else delete constraint;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Base

Z_MEMBER_LIST(zCGoCptLightBase,
  Z_SAVED(m_cColor),
  Z_SAVED(m_bVisibleOnStart),
  Z_SAVED(m_fAmbientIntensity),
  Z_SAVED(m_fDiffuseIntensity),
  zSince(2, Z_SAVED(m_bCastsShadow)),
  zOnlyBefore(3, Z_STEP(ClearSpecIntensity)),
  zSince(3, Z_SAVED(m_fSpecPower)),
  zSince(3, Z_SAVED(m_fSpecIntensity)),
  zSince(4, Z_SAVED(m_uShadowMapFactor)),
  zSince(5, zOnlyBefore(7, Z_DROPPED(zInt32, ""))),
  zSince(6, Z_SAVED(m_bNoLightCulling)),
  zSince(8, Z_SAVED(m_bLightOutOfShadow)),
  zSince(9, Z_SAVED(m_sForceRenderLayerName)))

Z_SERIALIZE_MEMBER_LIST_REPORTED(zCGoCptLightBase, kDamagedLight)

void zCGoCptLightBase::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Base light component"_zl);
  meta->SetIcon("@ui\\lightbulb.png"_zl);
  // The minor version equals the newest zSince entry of the member list above; the two have to
  // move together when a saved member is added.
  meta->SetVersion(1, 9);
  zDeclareMemberList(meta, GetMemberList());
}

void zCGoCptLightBase::Register() {
  // The base comes first because ShowLight3d needs m_pScene to attach the node. A light that
  // starts hidden gets no current node yet.
  zCGoComponent::Register();
  SetLightVisible(m_bVisibleOnStart);
}

void zCGoCptLightBase::Unregister() {
  if (zC3dLightBase* node = m_pCurrentNode) {
    // The node leaves the graph before it is released, and the pointer is cleared last so that
    // later setter calls only store their values.
    if (zI3dGraphNode* parent = node->GetParent()) node->Detach(parent);
    ReleaseLight3d(node);
    m_pCurrentNode = nullptr;
  }
  zCGoComponent::Unregister();
}

// The first show does the full setup; after that the node stays current and attached, and only its
// flag changes. Answers null for a light that is hidden and has not been shown since it was
// registered.
zC3dLightBase* zCGoCptLightBase::SetLightVisible(bool visible) {
  if (!m_pCurrentNode) {
    if (visible) ShowLight3d();
    return m_pCurrentNode;
  }
  // zI3dGraphNode::SetVisible marks the node dirty only when the flag changes.
  m_pCurrentNode->SetVisible(visible);
  return m_pCurrentNode;
}

void zCGoCptLightBase::ShowLight3d() {
  zC3dLightBase* node = GetLight3d();
  // Set before the end of this method because ApplyShadowMask works on m_pCurrentNode. GetLight3d
  // must answer a node, as it is used unchecked.
  m_pCurrentNode = node;
  node->m_cColor = m_cColor;
  node->m_fAmbientIntensity = m_fAmbientIntensity;
  node->m_fDiffuseIntensity = m_fDiffuseIntensity;
  node->m_fSpecularPower = m_fSpecPower;
  node->m_fSpecularIntensity = m_fSpecIntensity;
  node->m_bCastsShadows = m_bCastsShadow;
  node->m_bNoLightCulling = m_bNoLightCulling;
  node->m_bLightOutOfShadow = m_bLightOutOfShadow;
  node->m_uShadowMapFactor = m_uShadowMapFactor;
  node->m_sName = m_sForceRenderLayerName;
  node->SetVisible(true);
  node->SetDirty();
  // Only a registered component knows its scene; a light without one stays out of every graph.
  if (!node->GetParent() && m_pScene) node->AttachTo(&m_pScene->m_oSceneGraph.m_oRoot);
  // Masks pushed while there was no node were only stored; this brings the newest of them into
  // force.
  ApplyShadowMask();
}

void zCGoCptLightBase::PushShadowMask(const zSShadowMaskEntry& entry, const zCGameObject* owner) {
  // The owner is written into the stored copy, so whatever owner the caller's entry named is
  // replaced.
  zSShadowMaskEntry& pushed = m_aShadowMasks.Append(entry);
  pushed.m_pOwner = owner;
  ApplyShadowMask();
}

// Removes one entry per call, the first one found for that owner, and does nothing for an unknown
// owner. If A and then B pushed masks, B's is in force, and removing B brings A's back.
void zCGoCptLightBase::RemoveShadowMask(const zCGameObject* owner) {
  for (zUInt i = 0; i < m_aShadowMasks.GetCount(); ++i) {
    if (m_aShadowMasks[i].m_pOwner != owner) continue;
    m_aShadowMasks.RemoveAt(i);
    ApplyShadowMask();
    return;
  }
}

// The last entry of the list decides. An empty list only clears the switch and leaves the old
// axis, apex and angle in the node.
void zCGoCptLightBase::ApplyShadowMask() {
  zC3dLightBase* node = m_pCurrentNode;
  if (!node) return;
  if (m_aShadowMasks.IsEmpty()) {
    node->m_bShadowMask = false;
    return;
  }
  const zSShadowMaskEntry& top = m_aShadowMasks.GetLast();
  node->m_v3MaskAxis = top.m_v3Axis;
  node->m_v3MaskApex = top.m_v3Apex;
  node->m_fMaskAngle = top.m_fHalfAngle;
  node->m_bShadowMask = true;
}

// As in the three setters that follow, the component keeps the value for saving and for the next
// ShowLight3d, while a live node gets it at once.
void zCGoCptLightBase::SetSpecPower(zFloat value) {
  m_fSpecPower = value;
  if (m_pCurrentNode) m_pCurrentNode->m_fSpecularPower = value;
}

void zCGoCptLightBase::SetSpecIntensity(zFloat value) {
  m_fSpecIntensity = value;
  if (m_pCurrentNode) m_pCurrentNode->m_fSpecularIntensity = value;
}

void zCGoCptLightBase::SetAmbientIntensity(zFloat value) {
  m_fAmbientIntensity = value;
  if (m_pCurrentNode) m_pCurrentNode->m_fAmbientIntensity = value;
}

void zCGoCptLightBase::SetDiffuseIntensity(zFloat value) {
  m_fDiffuseIntensity = value;
  if (m_pCurrentNode) m_pCurrentNode->m_fDiffuseIntensity = value;
}

zCVec3 zCGoCptLightBase::GetOwnerPosition() const { return m_pOwner ? m_pOwner->GetPosition() : zCVec3::Zero; }

bool zCGoCptLightBase::DrawSelection(zIDebugDrawer& drawer, const zSGoDrawParams& params) {
  // Only a selected light with a forced layer name writes that name at its owner's position. The
  // answer is false either way, so callers cannot tell from it whether text was drawn.
  if (!WantsDetails(params) || m_sForceRenderLayerName.IsEmpty()) return false;
  zSDebugText text;
  text.m_sText = m_sForceRenderLayerName;
  text.m_v3Position = GetOwnerPosition();
  text.m_cColor = params.m_oDrawParams.m_cColor;
  // No font of its own: the drawer's default one.
  drawer.DrawTextRef(text, zCTResourceRef<zCFont>());
  return false;
}

void zCGoCptLightBase::DrawIconAtNode(zIDebugDrawer& drawer, const zC3dLightBase& node) const {
  drawer.DrawObjectIcon(*GetMetaClass(), node.GetWorldMatrix().GetTranslation(), 0.5f, 16);
}

// ---------------------------------------------------------------------------------------------------
// Omni light

Z_MEMBER_LIST(zCGoCptOmniLight,
  zOnlyBefore(2, Z_STEP(ReadOmniDistanceEnds)),
  zSince(2, Z_SAVED(m_fRadius)),
  zSince(2, Z_SAVED(m_fFalloff)),
  zSince(1, Z_SAVED(m_v3PosOffset)),
  Z_PROPERTY_NAMED("GetTranslation", "SetTranslation", GetTranslation, SetTranslation, 0x409843, "Position"),
  Z_PROPERTY(GetRadius, SetRadius, 0x4097fc, "Radius"),
  Z_PROPERTY(GetFalloff, SetFalloff, 0x4097fe, "Falloff"),
  Z_PROPERTY(GetPosOffset, SetPosOffset, 0x133d753, "Position offset"))

Z_SERIALIZE_MEMBER_LIST_REPORTED(zCGoCptOmniLight, kDamagedLight)

void zCGoCptOmniLight::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Omni light component"_zl);
  meta->SetIcon("@ui\\icon_omnilight.png"_zl);
  meta->SetVersion(1, 2);
  zDeclareMemberList(meta, GetMemberList());
}

// Lets the base decide first. After that only the exact old name is accepted, and the stored name
// is rewritten in place; an info without a name is refused.
bool zCGoCptOmniLight::AcceptStoredClass(zSStoredClassInfo* info) {
  if (zCGoCptLightBase::AcceptStoredClass(info)) return true;
  if (!info || !info->psStoredName || !info->psStoredName->Equals("zCGoCptLight"_zl)) return false;
  // Omni lights were the only light component once, saved under that name. The entry stands for
  // this class alone: no further class of the chain is skipped.
  *info->psStoredName = "zCGoCptOmniLight"_zl;
  return true;
}

// The node wants the two ends of the falloff zone: radius 5 with falloff 2 gives 3 and 7.
void zCGoCptOmniLight::WriteDistances() {
  m_oLight.m_fDistMin = m_fRadius - m_fFalloff;
  m_oLight.m_fDistMax = m_fRadius + m_fFalloff;
}

zC3dLightBase* zCGoCptOmniLight::GetLight3d() {
  // A load changes the fields without calling SetRadius or SetFalloff, so the distances are worked
  // out again before the node is shown.
  WriteDistances();
  m_oLight.SetPosition(GetOwnerPosition() + m_v3PosOffset);
  return &m_oLight;
}

void zCGoCptOmniLight::SetTranslation(const zCVec3& position) {
  m_v3Translation = position;
  // The offset is added as it is, without the owner's rotation. The node is a member of the
  // component, so it can be moved even while the light is not shown.
  m_oLight.SetPosition(position + m_v3PosOffset);
}

void zCGoCptOmniLight::SetPosOffset(const zCVec3& offset) {
  m_v3PosOffset = offset;
  m_oLight.SetPosition(GetOwnerPosition() + offset);
}

void zCGoCptOmniLight::SetRadius(zFloat radius) {
  m_fRadius = radius;
  WriteDistances();
}

void zCGoCptOmniLight::SetFalloff(zFloat falloff) {
  m_fFalloff = falloff;
  WriteDistances();
}

bool zCGoCptOmniLight::DrawSelection(zIDebugDrawer& drawer, const zSGoDrawParams& params) {
  zCGoCptLightBase::DrawSelection(drawer, params);
  // The icon is drawn for an unselected light too; the marker and spheres below need the selection
  // flag.
  DrawIconAtNode(drawer, m_oLight);
  if (!WantsDetails(params)) return false;
  const zCVec3 at = m_oLight.GetWorldMatrix().GetTranslation();
  const zSDrawParams shape(m_cColor);
  drawer.DrawPointMarker(at, m_cColor, 0.1f, 0.1f, shape);
  drawer.DrawSphereAt(at, m_fRadius + m_fFalloff, shape);
  // With falloff 0 both spheres would coincide, so the inner one is left out. Radius 5 and falloff
  // 2 draw spheres of 7 and 3.
  if (m_fFalloff != 0.0f) drawer.DrawSphereAt(at, m_fRadius - m_fFalloff, shape);
  return false;
}

void zCGoCptOmniLight::DrawDebug(zIDebugDrawer& drawer) {
  // Draws only while the scene is playing, a condition the spot and directional versions do not
  // have.
  if (m_pScene && m_pScene->IsPlaying()) DrawSelection(drawer, DetailedSelection());
}

// ---------------------------------------------------------------------------------------------------
// Spot light

Z_MEMBER_LIST(zCGoCptSpotLight,
  Z_SAVED(m_fAngleMin),
  Z_SAVED(m_fAngleMax),
  zOnlyBefore(3, Z_STEP(ReadSpotDistanceEnds)),
  zSince(3, Z_SAVED(m_fDistance)),
  zSince(3, Z_SAVED(m_fDistanceFalloff)),
  zSince(1, Z_SAVED(m_bShadowOnly)),
  zSince(2, Z_SAVED(m_bShadowAfterAllLights)),
  Z_PROPERTY_NAMED("GetTranslation", "SetTranslation", GetTranslation, SetTranslation, 0x150f964, "Position"),
  Z_PROPERTY(GetDistance, SetDistance, 0x150f965, "Distance"),
  Z_PROPERTY(GetDistanceFalloff, SetDistanceFalloff, 0x150f966, "Distance falloff"),
  zShownAsAngles(Z_PROPERTY(GetAngleMax, SetAngleMax, 0x150f9b6, "Angle max")),
  // Each switch has an id of its own, so that a lookup by id finds either.
  zShownAs("Shadow", nullptr, nullptr, Z_PROPERTY(GetShadowOnly, SetShadowOnly, 0x691bb0f, nullptr)),
  zShownAs("Shadow", nullptr, nullptr, Z_PROPERTY(GetShadowAfterAllLights, SetShadowAfterAllLights, 0x691bb10, nullptr)))

Z_SERIALIZE_MEMBER_LIST_REPORTED(zCGoCptSpotLight, kDamagedLight)

void zCGoCptSpotLight::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Spot light component"_zl);
  meta->SetIcon("@ui\\icon_spot.png"_zl);
  meta->SetVersion(1, 3);
  zDeclareMemberList(meta, GetMemberList());
  // Has to follow zDeclareMemberList, which adds the member it looks up. The maximum lies below a
  // right angle, about 1.5708 radians, where the tangent used in DrawSelection grows without
  // bound. It acts on the reflected member; SetAngleMax itself stores what it is given.
  ConstrainLightMember(meta, 0x150f9b6, zNewValueMaximum(1.4707963f));
}

// The embedded node starts hidden, and GetLight3d switches it on.
zCGoCptSpotLight::zCGoCptSpotLight() { m_oLight.SetVisible(false); }

// Folds two switches into one mode: 2 when the shadow comes after all lights, whatever the other
// switch says, otherwise 1 for shadow only and 0 for neither.
zUInt32 zCGoCptSpotLight::GetShadowMode() const {
  if (m_bShadowAfterAllLights) return 2;
  return m_bShadowOnly ? 1 : 0;
}

// Distance 10 with falloff 3 gives a zone from 7 to 13.
void zCGoCptSpotLight::WriteDistances() {
  m_oLight.m_fDistMin = m_fDistance - m_fDistanceFalloff;
  m_oLight.m_fDistMax = m_fDistance + m_fDistanceFalloff;
}

zC3dLightBase* zCGoCptSpotLight::GetLight3d() {
  WriteDistances();
  m_oLight.m_fAngleMax = m_fAngleMax;
  m_oLight.SetPosition(GetOwnerPosition());
  m_oLight.m_qRotation = m_qRotation;
  m_oLight.SetVisible(true);
  // Needed because m_qRotation is written straight into the node, which does not notice the change
  // by itself.
  m_oLight.SetDirty();
  m_oLight.m_uShadowMode = GetShadowMode();
  return &m_oLight;
}

void zCGoCptSpotLight::SetTranslation(const zCVec3& position) {
  m_v3Translation = position;
  m_oLight.SetPosition(position);
}

void zCGoCptSpotLight::SetRotation(const zCQuaternion& rotation) {
  m_qRotation = rotation;
  m_oLight.m_qRotation = rotation;
  m_oLight.SetDirty();
}

void zCGoCptSpotLight::SetDistance(zFloat distance) {
  // The distance cannot drop below the falloff, which keeps the near end from going under 0. With
  // falloff 3, asking for 2 stores 3, and the zone runs from 0 to 6.
  m_fDistance = std::max(distance, m_fDistanceFalloff);
  WriteDistances();
}

void zCGoCptSpotLight::SetDistanceFalloff(zFloat falloff) {
  // Limited to the range from 0 to the current distance: at distance 10, asking for 12 stores 10
  // and -1 stores 0. To raise both values, set the distance first, or the falloff is cut to the
  // old one.
  m_fDistanceFalloff = falloff <= 0.0f ? 0.0f : std::min(falloff, m_fDistance);
  WriteDistances();
}

void zCGoCptSpotLight::SetAngleMax(zFloat angle) {
  m_fAngleMax = angle;
  m_oLight.m_fAngleMax = angle;
}

void zCGoCptSpotLight::SetShadowOnly(bool value) {
  m_bShadowOnly = value;
  // The mode is computed from both switches again, so turning this one on has no visible effect
  // while the other holds the mode at 2.
  m_oLight.m_uShadowMode = GetShadowMode();
}

void zCGoCptSpotLight::SetShadowAfterAllLights(bool value) {
  m_bShadowAfterAllLights = value;
  m_oLight.m_uShadowMode = GetShadowMode();
}

bool zCGoCptSpotLight::DrawSelection(zIDebugDrawer& drawer, const zSGoDrawParams& params) {
  zCGoCptLightBase::DrawSelection(drawer, params);
  DrawIconAtNode(drawer, m_oLight);
  if (!WantsDetails(params)) return false;
  const zCVec3 apex = m_oLight.GetWorldMatrix().GetTranslation();
  const zCVec3 axis = m_oLight.GetAxis();
  const zSDrawParams shape(m_cColor);
  const zFloat outer = m_fDistance + m_fDistanceFalloff;
  drawer.DrawCone(zCCone(apex, axis, outer, m_fAngleMax), shape);
  drawer.DrawLine(apex, apex + axis * outer, shape);
  if (m_fDistanceFalloff != 0.0f) {
    const zFloat inner = m_fDistance - m_fDistanceFalloff;
    drawer.DrawLine(apex, apex + axis * inner, shape);
    // The angle is measured from the axis, so the cone's radius at a given depth is depth times
    // tangent: at inner depth 7 and angle 0.5 the circle has a radius of about 3.82.
    drawer.DrawCircle(apex + axis * inner, inner * std::tan(m_fAngleMax), axis, shape);
  }
  drawer.DrawPointMarker(apex, m_cColor, 0.1f, 0.1f, shape);
  return false;
}

void zCGoCptSpotLight::DrawDebug(zIDebugDrawer& drawer) { DrawSelection(drawer, DetailedSelection()); }

// ---------------------------------------------------------------------------------------------------
// Directional light

Z_MEMBER_LIST(zCGoCptDirectionnalLight,
  zSince(1, Z_SAVED(m_fExtent)),
  zSince(2, Z_SAVED(m_fNear)),
  zSince(2, Z_SAVED(m_fFar)),
  Z_PROPERTY_NAMED("GetTranslation", "SetTranslation", GetTranslation, SetTranslation, 0x16cc8ee, "Position"),
  Z_PROPERTY(GetExtent, SetExtent, 0x63eb83f, "Extent"),
  Z_PROPERTY(GetNear, SetNear, 0x63ec258, "Near"),
  Z_PROPERTY(GetFar, SetFar, 0x63ec25a, "Far"))

Z_SERIALIZE_MEMBER_LIST_REPORTED(zCGoCptDirectionnalLight, kDamagedLight)

void zCGoCptDirectionnalLight::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Directionnal light component"_zl);
  meta->SetIcon("@ui\\icon_dirlight.png"_zl);
  meta->SetVersion(1, 2);
  zDeclareMemberList(meta, GetMemberList());
}

zC3dLightBase* zCGoCptDirectionnalLight::GetLight3d() {
  m_oLight.SetPosition(GetOwnerPosition());
  m_oLight.m_qRotation = m_qRotation;
  // Loaded settings reach the node only here: their setters were never called.
  m_oLight.m_fExtent = m_fExtent;
  m_oLight.m_fNear = m_fNear;
  m_oLight.m_fFar = m_fFar;
  m_oLight.SetDirty();
  // Visibility is left to ShowLight3d, which sets it on the node after this returns.
  return &m_oLight;
}

void zCGoCptDirectionnalLight::SetTranslation(const zCVec3& position) {
  m_v3Translation = position;
  m_oLight.SetPosition(position);
}

void zCGoCptDirectionnalLight::SetRotation(const zCQuaternion& rotation) {
  m_qRotation = rotation;
  // Writing the rotation directly does not mark the node as changed, hence the SetDirty that
  // follows.
  m_oLight.m_qRotation = rotation;
  m_oLight.SetDirty();
}

void zCGoCptDirectionnalLight::SetExtent(zFloat extent) {
  m_fExtent = extent;
  // Reaches the embedded node whether or not the light is shown, as SetNear and SetFar do.
  m_oLight.m_fExtent = extent;
}

void zCGoCptDirectionnalLight::SetNear(zFloat value) {
  m_fNear = value;
  m_oLight.m_fNear = value;
}

void zCGoCptDirectionnalLight::SetFar(zFloat value) {
  m_fFar = value;
  m_oLight.m_fFar = value;
}

bool zCGoCptDirectionnalLight::DrawSelection(zIDebugDrawer& drawer, const zSGoDrawParams& params) {
  zCGoCptLightBase::DrawSelection(drawer, params);
  DrawIconAtNode(drawer, m_oLight);
  if (!WantsDetails(params)) return false;
  const zCMatrix4& world = m_oLight.GetWorldMatrix();
  const zCVec3 at = world.GetTranslation();
  const zSDrawParams shape(m_cColor);
  // Shows the light's direction as a line from the node along the third row of its world matrix.
  drawer.DrawLine(at, at + world.GetRow(2), shape);
  drawer.DrawPointMarker(at, m_cColor, 0.1f, 0.1f, shape);
  // The box's near face is the lit rectangle.
  zCMatrix4 frame;
  zCMatrix4::SetFromQuatPos(m_qRotation, m_v3Translation, frame);
  // The extent is the full side length: 20 gives a box from -10 to 10 in x and y, reaching from
  // near to far along the frame's z axis.
  const zFloat half = m_fExtent / 2.0f;
  drawer.DrawBoxAt(zCBox3(zCVec3(-half, -half, m_fNear), zCVec3(half, half, m_fFar)), frame, shape);
  return false;
}

// Passes default parameters instead of DetailedSelection, so the default of m_bSelected decides
// whether more than the icon is drawn.
void zCGoCptDirectionnalLight::DrawDebug(zIDebugDrawer& drawer) { DrawSelection(drawer, zSGoDrawParams()); }
