/*
 * Places particles in the scene in two ways. The emitter object forwards its position, rotation
 * and visibility to a particle component, which its switch and script methods trigger or stop. The
 * holder object owns a graph node and a particle holder, and joins the two from Register to
 * Unregister, with the node under the scene's root. Both keep their place in members of their own
 * and hand it on at Register, since a load or an early setter may have changed it before.
 */
#include "engine/components/zBasicParticleGo.h"

#include "common/reflection/zClassCategory.h"
#include "common/reflection/zMetaTypedMembers.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/app/zEngineMain.h"

// Files of version 1.0 end after the component: their emitters keep the constructed place.
Z_MEMBER_LIST(zCBasicParticleGo,
  Z_SAVED(m_oParticleCpt),
  zSince(1, Z_SAVED(m_v3Translation)),
  zSince(1, Z_SAVED(m_qRotation)),
  Z_PROPERTY(GetActiveEmission, SetActiveEmission, 0x299a2e4, "Activate emission"))

void zCBasicParticleGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Basic particle emitter"_zl);
  meta->SetIcon("@ui\\particle-16.png"_zl);
  meta->SetVersion(1, 1);
  meta->SetFlags(zMETA_CALLABLE, 0);  // the class offers script methods
  zSetClassCategory(meta, zGetRenderCategory());
  zDeclareMemberList(meta, GetMemberList());
  zDescribeMetaMethod(Z_META_METHOD(meta, zCBasicParticleGo, Sc_Emit, 0x299a2e5), "Emit particles during the configured time");
  zDescribeMetaMethod(Z_META_METHOD(meta, zCBasicParticleGo, Sc_StopEmit, 0x299a2e6), nullptr, "Stop emission");
}

zCBasicParticleGo::zCBasicParticleGo() { AddComponent(zEmptyViewA, &m_oParticleCpt); }

Z_SERIALIZE_MEMBER_LIST_REPORTED(zCBasicParticleGo, "a basic particle emitter's data is damaged or cut short")

void zCBasicParticleGo::Register() {
  zCGameObject::Register();
  // A load writes the two members directly, without the setters, so the component learns the place
  // here.
  m_oParticleCpt.SetEmissionPosition(m_v3Translation);
  m_oParticleCpt.SetEmissionRotation(m_qRotation);
}

void zCBasicParticleGo::SetVisible(bool visible) {
  zCGameObject::SetVisible(visible);
  m_oParticleCpt.SetVisible(visible);
}

void zCBasicParticleGo::DrawDebug(zIDebugDrawer& drawer) {
  // The components are called directly, without going through the base class's DrawDebug.
  for (zCGoComponent* component : m_vpComponents) component->DrawDebug(drawer);
}

void zCBasicParticleGo::GetBounds(zSBounds& bounds) const {
  bounds.m_m4Transform = zCMatrix4::Identity;
  if (IsRegistered())
    m_oParticleCpt.GetBounds(bounds.m_oBox);
  else
    bounds.m_oBox = zCBox3::Empty;
}

void zCBasicParticleGo::SetPosition(const zCVec3& position) {
  m_v3Translation = position;
  m_oParticleCpt.SetEmissionPosition(position);
}

void zCBasicParticleGo::SetRotation(const zCQuaternion& rotation) {
  m_qRotation = rotation;
  m_oParticleCpt.SetEmissionRotation(rotation);
}

void zCBasicParticleGo::SetActiveEmission(bool active) {
  // Unlike Sc_Emit, this does not ask for an emitter: switched on before registration, it arms an
  // impulse that starts once the component is registered.
  m_bActiveEmission = active;
  if (active)
    m_oParticleCpt.Trigger();
  else
    m_oParticleCpt.StopEmitting();
}

void zCBasicParticleGo::Sc_Emit() {
  if (m_oParticleCpt.GetEmitter()) m_oParticleCpt.Trigger();
}

void zCBasicParticleGo::Sc_StopEmit() {
  if (m_oParticleCpt.GetEmitter()) m_oParticleCpt.StopEmitting();
}

// ---------------------------------------------------------------------------------------------------
// Holder

struct zSHolderSteps {
  // The node's three values follow the holder's record unnamed, as records do; a load places the
  // node with them at once.
  static bool NodeTransform(zISerializer& serializer, zCBasicParticleHolderGo& object) {
    // Rotation, scale, position is the stored order, and as the values have no names in the file
    // it must not change. The first failure ends the step, leaving the node with what was read so
    // far.
    zCBasic3dGraphNode& node = object.m_oNode;
    if (!zSerializeMemberValue(serializer, node.m_qRotation, "qNodeRot") ||
        !zSerializeMemberValue(serializer, node.m_v3Scale, "v3NodeScale") ||
        !zSerializeMemberValue(serializer, node.m_v3Position, "v3NodeTrans"))
      return false;
    // The values went straight into the node's fields, so it must be told that they changed. A
    // save changes nothing and skips this.
    if (!serializer.IsSaving()) node.SetDirty();
    return true;
  }
};

Z_MEMBER_LIST(zCBasicParticleHolderGo,
  Z_SAVED_IN_PLACE(m_oParticleHolder),
  Z_STEP(zSHolderSteps::NodeTransform))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCBasicParticleHolderGo, "a basic particle holder's data is damaged or cut short")

void zCBasicParticleHolderGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Basic particle holder"_zl);
  meta->SetIcon("@ui\\particle-16.png"_zl);
  zSetClassHidingGroup(meta, zGetInternalGroup());
  zDeclareMemberList(meta, GetMemberList());
}

// Matters for an object destroyed while still registered. Members are destroyed in reverse order
// of declaration, so m_oNode goes before m_oParticleHolder and must have let go of it by then.
zCBasicParticleHolderGo::~zCBasicParticleHolderGo() {
  // The node would destroy the objects it holds, and the holder is a member.
  if (m_oParticleHolder.m_pNode) m_oNode.RemoveObject(&m_oParticleHolder);
}

void zCBasicParticleHolderGo::PlaceNode() {
  m_oNode.SetPosition(m_v3InitPos);
  // The rotation is written to the field directly, so SetDirty has to follow. The node's scale is
  // left alone.
  m_oNode.m_qRotation = m_qInitRot;
  m_oNode.SetDirty();
}

void zCBasicParticleHolderGo::Register() {
  zCGameObject::Register();
  if (m_pScene) m_oNode.AttachTo(&m_pScene->m_oSceneGraph.m_oRoot);
  // Replaces the position and rotation a load gave the node with the object's own; a loaded scale
  // stays. Without a scene the node is still placed and filled, but has no parent.
  PlaceNode();
  m_oNode.AddObject(&m_oParticleHolder);
}

void zCBasicParticleHolderGo::Unregister() {
  zCGameObject::Unregister();
  if (m_oParticleHolder.m_pNode) m_oNode.RemoveObject(&m_oParticleHolder);
  // The parent is null when Register found no scene, and then there is nothing to detach from.
  if (zI3dGraphNode* parent = m_oNode.GetParent()) m_oNode.Detach(parent);
}

void zCBasicParticleHolderGo::SetVisible(bool visible) {
  zCGameObject::SetVisible(visible);
  if (m_oParticleHolder.IsVisible() == visible) return;
  m_oParticleHolder.SetVisible(visible);
  // The box is computed after the holder's flag has changed, so that it is built from the new
  // visibility. The early return above spares this work when nothing changes.
  m_oNode.ComputeObjectsBox();
  m_oNode.SetDirty();
}

void zCBasicParticleHolderGo::GetBounds(zSBounds& bounds) const {
  if (IsRegistered()) return;
  bounds.m_m4Transform = zCMatrix4::Identity;
  bounds.m_oBox = zCBox3::Empty;
}

void zCBasicParticleHolderGo::SetPosition(const zCVec3& position) {
  m_v3InitPos = position;
  // Before registration the value is only stored, and Register places the node with it.
  if (IsRegistered()) PlaceNode();
}

void zCBasicParticleHolderGo::SetRotation(const zCQuaternion& rotation) {
  m_qInitRot = rotation;
  if (IsRegistered()) PlaceNode();
}
