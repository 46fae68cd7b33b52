#include "engine/scene/zPhysicEmitter.h"

#include "common/reflection/zMetaClass.h"
#include "engine/scene3d/z3dGraphNode.h"

// ---------------------------------------------------------------------------------------------------
// zCPooledSphere

void zCPooledSphere::OnEmitted(zCPhysicEmitter& emitter) { m_fLifeLeft = emitter.m_fLifeDuration; }

// ---------------------------------------------------------------------------------------------------
// zCGraphicDynamicSphere

void zCGraphicDynamicSphere::CopyFrom(const zIPhysicalObject& other) {
  zCPooledSphere::CopyFrom(other);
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

zIDynamicObject* zCPhysicEmitter::CreateObject() { return new zCPooledSphere(); }

void zCPhysicEmitter::DestroyObject(zIDynamicObject* object) { delete object; }

// ---------------------------------------------------------------------------------------------------
// zCObjectEmitter

zIDynamicObject* zCObjectEmitter::CreateObject() { return new zCGraphicDynamicSphere(); }

namespace {
zCGraphicDynamicSphere* AsGraphicSphere(zIDynamicObject* object) {
  if (!object || !object->GetMetaClass()->IsKindOf(zCGraphicDynamicSphere::GetStaticMetaClass())) return nullptr;
  return static_cast<zCGraphicDynamicSphere*>(object);
}
}  // namespace

void zCObjectEmitter::OnObjectCreated(zIDynamicObject* object) {
  zCGraphicDynamicSphere* sphere = AsGraphicSphere(object);
  if (!sphere || !zHasLoadedContent(m_rMesh)) return;
  zCBasic3dGraphNode* node = new zCBasic3dGraphNode();
  if (m_pParentNode) node->AttachTo(m_pParentNode);
  node->AddObject(new zCGraphic3dObject(m_rMesh));
  sphere->m_pNode = node;
}

void zCObjectEmitter::DestroyObject(zIDynamicObject* object) {
  if (zCGraphicDynamicSphere* sphere = AsGraphicSphere(object); sphere && sphere->m_pNode) {
    zCBasic3dGraphNode* node = sphere->m_pNode;
    if (zI3dObject* graphic = node->GetFirstObject()) {
      node->RemoveObject(graphic);
      delete graphic;
    }
    if (zI3dGraphNode* parent = node->GetParent()) node->Detach(parent);
    delete node;
    sphere->m_pNode = nullptr;
  }
  zCPhysicEmitter::DestroyObject(object);
}

void zCObjectEmitter::SetMesh(const zCResourceRef& mesh) {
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
