/*
 * Launches spheres with a limited life into a physic engine and reuses them. Emit takes a pooled
 * sphere or makes one and puts it among the live ones; Update counts its life down and
 * RetireSphere moves it back to the pool. A retired sphere is disabled but stays registered in the
 * engine until Clear removes it. The object emitter hooks into creation and destruction to give
 * its spheres a graph node, which the sphere's setters keep in step.
 */
#include "engine/scene/zPhysicEmitter.h"

#include "common/reflection/zMetaClass.h"
#include "common/reflection/zSerializer.h"
#include "engine/scene3d/z3dGraphNode.h"

#include <cassert>

// ---------------------------------------------------------------------------------------------------
// zCPooledSphere

void zCPooledSphere::OnEmitted(zCPhysicEmitter& emitter) { m_fLifeLeft = emitter.m_fLifeDuration; }

// ---------------------------------------------------------------------------------------------------
// zCGraphicDynamicSphere

namespace {

// Only the node's first object is looked at, and its class is checked before the downcast. A null
// node or another kind of object gives null.
zCGraphic3dObject* GraphicObjectOf(zCBasic3dGraphNode* node) {
  zI3dObject* object = node ? node->GetFirstObject() : nullptr;
  if (!object || !object->GetMetaClass()->IsKindOf(zCGraphic3dObject::GetStaticMetaClass())) return nullptr;
  return static_cast<zCGraphic3dObject*>(object);
}

}  // namespace

void zCGraphicDynamicSphere::OnEmitted(zCPhysicEmitter& emitter) {
  // The life is set first, so spheres without a node still get one before the early returns below.
  zCPooledSphere::OnEmitted(emitter);
  zCGraphic3dObject* graphic = GraphicObjectOf(m_pNode);
  if (!graphic || !emitter.GetMetaClass()->IsKindOf(zCObjectEmitter::GetStaticMetaClass())) return;
  // The emitter's mesh may have changed since the sphere was made or last emitted.
  zCTResourceRef<zCGeometry>& mesh = static_cast<zCObjectEmitter&>(emitter).m_rMesh;
  if (graphic->GetGeometryCount() != 0) {
    // The same mesh is left in place; a different one is taken out before the new one is added, so
    // the two are not shown together.
    if (graphic->GetGeometry(0).Peek() == mesh.Peek()) return;
    graphic->RemoveGeometry(graphic->GetGeometry(0));
  }
  // With an unbound mesh the graphic object stays without geometry, and the sphere moves unseen.
  if (mesh.IsBound()) graphic->AddGeometry(mesh);
}

void zCGraphicDynamicSphere::CopyFrom(const zIPhysicalObject& other) {
  zCPooledSphere::CopyFrom(other);
  // The node is placed from the position just copied, so the base copy has to come first.
  if (m_pNode) m_pNode->SetPosition(m_v3Position);
}

void zCGraphicDynamicSphere::SetEnabled(bool enabled) {
  zCPooledSphere::SetEnabled(enabled);
  if (m_pNode) m_pNode->SetVisible(enabled);
}

void zCGraphicDynamicSphere::SetPosition(const zCVec3& position) {
  zCPooledSphere::SetPosition(position);
  if (m_pNode) m_pNode->SetPosition(position);
}

// ---------------------------------------------------------------------------------------------------
// zCPhysicEmitter

zCPhysicEmitter::zCPhysicEmitter(const zCPhysicEmitter& other)
    : zIPhysicalObject(other),
      m_fLifeDuration(other.m_fLifeDuration),
      m_fRadius(other.m_fRadius),
      m_uPoolSize(other.m_uPoolSize) {}

zCPhysicEmitter::~zCPhysicEmitter() {
  // The emitter must be cleared while it is still whole: in this destructor a derived
  // DestroyObject can no longer be reached, so graph nodes could not be freed from here.
  assert(m_vpLiveObjects.GetCount() == 0 && m_vpPooledObjects.GetCount() == 0 && "clear an emitter before destroying it");
}

// Not its member list: a failed load leaves all three as they were, and the whole-object read of a
// list needs an assignment the physical object does not allow.
bool zCPhysicEmitter::Serialize(zISerializer& serializer) {
  // The locals start with the current values, so saving writes those, and a load stores nothing
  // until all three reads have succeeded.
  zFloat lifeDuration = m_fLifeDuration;
  zFloat radius = m_fRadius;
  zUInt32 poolSize = m_uPoolSize;
  if (!zSerializeFloatMember(serializer, lifeDuration, "m_fLifeDuration") ||
      !zSerializeFloatMember(serializer, radius, "m_fRadius") ||
      !zSerializeUIntMember(serializer, poolSize, "m_uPoolSize")) {
    return false;
  }
  m_fLifeDuration = lifeDuration;
  m_fRadius = radius;
  m_uPoolSize = poolSize;
  return true;
}

namespace {

// Every sphere an emitter makes is a pooled sphere: CreateObject answers nothing else.
zCPooledSphere& AsPooledSphere(zIDynamicObject* object) {
  // An override of CreateObject must keep to this too, because the check exists only in builds
  // with asserts.
  assert(object->GetMetaClass()->IsKindOf(zCPooledSphere::GetStaticMetaClass()));
  return *static_cast<zCPooledSphere*>(object);
}

}  // namespace

zIDynamicObject* zCPhysicEmitter::Emit(const zCVec3& position, const zCVec3& velocity) {
  zIDynamicObject* object;
  if (m_vpPooledObjects.GetCount() != 0) {
    // Taking the last one moves no other element. A reused sphere keeps the radius, colour,
    // surface and listener it was made with; later changes to the emitter's settings reach new
    // spheres only.
    object = m_vpPooledObjects.GetLast();
    object->SetEnabled(true);
    m_vpPooledObjects.RemoveLast();
    object->SetPosition(position);
    object->SetVelocity(velocity);
  } else {
    // The sphere would be registered nowhere, never moved and never found again by Clear.
    if (!m_pEngine) return nullptr;
    object = CreateObject();
    zCPooledSphere& sphere = AsPooledSphere(object);
    sphere.m_oContactListener = m_oContactListener;
    sphere.m_cImColor = m_cImColor;
    sphere.m_oSurface = m_oSurface;
    sphere.m_pGroup = this;
    sphere.m_fRadius = m_fRadius;
    // The hook may give the sphere its node, so it runs before SetPosition, which moves that node.
    // The engine gets the sphere last, already placed and moving.
    OnObjectCreated(object);
    object->SetPosition(position);
    object->SetVelocity(velocity);
    m_pEngine->AddDynamicObject(object);
  }
  m_vpLiveObjects.Append(object);
  // Both paths need this: a pooled sphere usually returns with its life used up and would be
  // retired again on the next update.
  AsPooledSphere(object).OnEmitted(*this);
  return object;
}

namespace {

// Moves one live sphere to the pool. Removal shifts the elements behind the index, so a caller
// still looping must walk from the end.
void RetireSphere(zCPhysicEmitter& emitter, zUInt index) {
  zIDynamicObject* object = emitter.m_vpLiveObjects[index];
  object->SetEnabled(false);
  AsPooledSphere(object).OnRecycled(emitter);
  emitter.m_vpPooledObjects.Append(object);
  emitter.m_vpLiveObjects.RemoveAt(index);
}

}  // namespace

void zCPhysicEmitter::Update(const zSTimePair& time) {
  for (zUInt i = m_vpLiveObjects.GetCount(); i-- > 0;) {
    zCPooledSphere& sphere = AsPooledSphere(m_vpLiveObjects[i]);
    // With a life of 2.0 and steps of 0.5, four updates bring it to 0 and the fifth retires the
    // sphere.
    if (sphere.m_fLifeLeft > 0.0f) {
      sphere.m_fLifeLeft -= time.m_fDt;
    } else {
      RetireSphere(*this, i);
    }
  }
}

// Only the live array is searched, so recycling a sphere twice does not put it in the pool twice.
void zCPhysicEmitter::Recycle(zIDynamicObject* object) {
  for (zUInt i = m_vpLiveObjects.GetCount(); i-- > 0;) {
    if (m_vpLiveObjects[i] != object) continue;
    RetireSphere(*this, i);
    return;
  }
}

void zCPhysicEmitter::Clear() {
  for (zCTArray<zIDynamicObject*>* list : {&m_vpPooledObjects, &m_vpLiveObjects}) {
    for (zUInt i = 0; i < list->GetCount(); ++i) {
      zIDynamicObject* object = (*list)[i];
      // The engine drops the sphere before it is destroyed, so it is not left with a dead pointer.
      if (m_pEngine) m_pEngine->RemoveDynamicObject(object);
      DestroyObject(object);
    }
    list->Clear();
  }
  // With the pool empty as well, Emit answers null until an engine is set again.
  m_pEngine = nullptr;
}

zIDynamicObject* zCPhysicEmitter::CreateObject() { return new zCPooledSphere(); }

void zCPhysicEmitter::DestroyObject(zIDynamicObject* object) { delete object; }

// ---------------------------------------------------------------------------------------------------
// zCObjectEmitter

zCBasic3dGraphNode* zNewGraphicNode(zI3dGraphNode* parent, zCGraphic3dObject* graphic) {
  zCBasic3dGraphNode* node = new zCBasic3dGraphNode();
  if (parent) node->AttachTo(parent);
  node->AddObject(graphic);
  return node;
}

void zDestroyGraphicNode(zCBasic3dGraphNode* node) {
  if (!node) return;
  if (zI3dObject* graphic = node->GetFirstObject()) {
    // The object leaves the node before it is deleted, and the node leaves its parent before its
    // own end, so neither holder keeps a dead pointer.
    node->RemoveObject(graphic);
    delete graphic;
  }
  if (zI3dGraphNode* parent = node->GetParent()) node->Detach(parent);
  delete node;
}

zIDynamicObject* zCObjectEmitter::CreateObject() { return new zCGraphicDynamicSphere(); }

namespace {
zCGraphicDynamicSphere* AsGraphicSphere(zIDynamicObject* object) {
  if (!object || !object->GetMetaClass()->IsKindOf(zCGraphicDynamicSphere::GetStaticMetaClass())) return nullptr;
  return static_cast<zCGraphicDynamicSphere*>(object);
}
}  // namespace

void zCObjectEmitter::OnObjectCreated(zIDynamicObject* object) {
  zCGraphicDynamicSphere* sphere = AsGraphicSphere(object);
  // This hook runs once per sphere, so one made before the mesh is loaded has no node on later
  // emissions either.
  if (!sphere || !zHasLoadedContent(m_rMesh)) return;
  sphere->m_pNode = zNewGraphicNode(m_pParentNode, new zCGraphic3dObject(m_rMesh));
}

void zCObjectEmitter::DestroyObject(zIDynamicObject* object) {
  if (zCGraphicDynamicSphere* sphere = AsGraphicSphere(object)) {
    // The node goes first, while the sphere that holds the only pointer to it here still exists.
    zDestroyGraphicNode(sphere->m_pNode);
    sphere->m_pNode = nullptr;
  }
  zCPhysicEmitter::DestroyObject(object);
}

void zCObjectEmitter::SetMesh(const zCResourceRef& mesh) {
  // The names are set before Bind, which needs them to find the mesh. Spheres already in flight
  // keep their old geometry until they are next emitted.
  m_rMesh.m_sArchive = mesh.m_sArchive;
  m_rMesh.m_sStream = mesh.m_sStream;
  m_rMesh.m_pResourceClass = mesh.m_pResourceClass;
  m_rMesh.m_bNull = mesh.m_bNull;
  if (m_rMesh.IsNull()) {
    m_rMesh.Release();
  } else {
    m_rMesh.Bind();
  }
}
