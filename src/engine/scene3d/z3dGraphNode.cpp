#include "engine/scene3d/z3dGraphNode.h"

#include <cassert>

zI3dGraphNode::~zI3dGraphNode() {
  while (!m_vpChildren.IsEmpty()) {
    zI3dGraphNode* child = m_vpChildren[0];
    child->Detach(this);
    delete child;
  }
  while (!m_vpObjects.IsEmpty()) {
    zI3dObject* object = m_vpObjects[0];
    RemoveObject(object);
    delete object;
  }
  if (m_pParent) Detach(m_pParent);
}

void zI3dGraphNode::AttachTo(zI3dGraphNode* parent) {
  assert(!m_pParent && "a node is attached under one parent at a time");
  parent->m_vpChildren.Insert(0, this);
  m_pParent = parent;
  OnAttached();
  parent->m_bDirty = true;
}

void zI3dGraphNode::Detach(zI3dGraphNode* parent) {
  OnDetaching();
  zUInt index = 0;
  if (parent->m_vpChildren.Find(this, &index)) parent->m_vpChildren.RemoveAt(index);
  m_pParent = nullptr;
  parent->m_bDirty = true;
}

zI3dObject* zI3dGraphNode::AddObject(zI3dObject* object) {
  m_vpObjects.Insert(0, object);
  object->m_pNode = this;
  object->OnAttached();
  m_bDirty = true;
  return object;
}

void zI3dGraphNode::RemoveObject(zI3dObject* object) {
  object->OnDetached();
  zUInt index = 0;
  if (m_vpObjects.Find(object, &index)) m_vpObjects.RemoveAt(index);
  object->m_pNode = nullptr;
  m_bDirty = true;
}

void zI3dGraphNode::SetVisible(bool visible) {
  if (m_bVisible != visible) m_bDirty = true;
  m_bVisible = visible;
}

void zI3dGraphNode::UpdateTransforms(bool force) {
  const bool changed = force || m_bDirty;
  if (changed) ComputeWorldMatrix(m_mWorld);
  m_bDirty = false;
  for (zI3dGraphNode* child : m_vpChildren) child->UpdateTransforms(changed);
}

void zCBasic3dGraphNode::ComputeWorldMatrix(zCMatrix4& out) {
  zCMatrix4 local;
  zCMatrix4::SetScaleRotationTranslation(m_v3Scale, m_qRotation, m_v3Position, local);
  if (m_pParent) {
    zCMatrix4::MultiplyFull(local, m_pParent->GetWorldMatrix(), out);
  } else {
    out = local;
  }
}

void zCBasic3dGraphNode::SetPosition(const zCVec3& position) {
  m_v3Position = position;
  m_bDirty = true;
}
