/*
 * Keeps a tree of scene nodes with their attached objects and brings world matrices and boxes up
 * to date on demand. Changes to links, position or visibility mark a node dirty; a later
 * UpdateTransforms walks down the tree, computing a parent's matrix before its children's, and
 * merges the boxes on the way back up. Destruction goes through the same unlinking calls as
 * ordinary removal, so arrays and back pointers stay in step.
 */
#include "engine/scene3d/z3dGraphNode.h"

#include "common/reflection/zMetaClass.h"
#include "engine/render/zRenderPass.h"

#include <cassert>

void zI3dGraphNode::StaticConstructor(zCMetaClass* meta) { meta->SetLabel("3d Graph Node"_zl); }

zI3dGraphNode::~zI3dGraphNode() {
  // A node gone between the layers' update and their drawing leaves no entry behind.
  zUnregisterFromRenderLayers(m_oRenderRegistration);
  while (!m_vpChildren.IsEmpty()) {
    // Detach takes the child out of the array, so index 0 is the next child on each round. It also
    // clears the child's parent pointer, which keeps the child's own destructor from unlinking
    // again.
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
  // Done before OnAttached, so that the hook finds both parent and scene set.
  if (m_pScene != parent->m_pScene) SetScene(parent->m_pScene);
  OnAttached();
  // Marking the parent is enough: its update forces the whole subtree, the new node included.
  parent->m_bDirty = true;
}

void zI3dGraphNode::Detach(zI3dGraphNode* parent) {
  // The hook runs first, while parent and scene can still be reached.
  OnDetaching();
  if (m_pScene) SetScene(nullptr);
  zUInt index = 0;
  if (parent->m_vpChildren.Find(this, &index)) parent->m_vpChildren.RemoveAt(index);
  m_pParent = nullptr;
  parent->m_bDirty = true;
}

zI3dObject* zI3dGraphNode::AddObject(zI3dObject* object) {
  m_vpObjects.Insert(0, object);
  object->m_pNode = this;
  object->OnAttached();
  // Whether or not the object is visible: the next ComputeObjectsBox sorts that out.
  m_oLocalBox.AddBox(object->m_oBox);
  m_bDirty = true;
  return object;
}

void zI3dGraphNode::RemoveObject(zI3dObject* object) {
  object->OnDetached();
  zUInt index = 0;
  if (m_vpObjects.Find(object, &index)) m_vpObjects.RemoveAt(index);
  object->m_pNode = nullptr;
  // One box cannot be subtracted from a union, so the box is rebuilt from the objects that remain.
  ComputeObjectsBox();
  m_bDirty = true;
}

void zI3dGraphNode::ComputeObjectsBox() {
  m_oLocalBox.SetEmpty();
  for (const zI3dObject* object : m_vpObjects)
    if (object->m_bVisible) m_oLocalBox.AddBox(object->m_oBox);
}

void zI3dGraphNode::UpdateWorldBox() {
  if (m_oLocalBox.IsEmpty()) m_oWorldBox.SetEmpty();
  else zCBox3::Transform(m_mWorld, m_oLocalBox, m_oWorldBox);
  for (const zI3dGraphNode* child : m_vpChildren)
    if (child->m_bVisible) m_oWorldBox.AddBox(child->m_oWorldBox);
}

void zI3dGraphNode::SetScene(zCSceneGraph* pScene) {
  // The walk stops here, which relies on a subtree sharing the scene of its top node.
  if (m_pScene == pScene) return;
  m_pScene = pScene;
  for (zI3dGraphNode* child : m_vpChildren) child->SetScene(pScene);
}

void zI3dObject::SetVisible(bool visible) {
  if (m_bVisible == visible) return;
  m_bVisible = visible;
  if (!m_pNode) return;
  m_pNode->ComputeObjectsBox();
  m_pNode->SetDirty();
}

void zI3dGraphNode::SetVisible(bool visible) {
  // The parent needs no mark: this node's next update returns true, and a clean parent then
  // rebuilds its box.
  if (m_bVisible != visible) m_bDirty = true;
  m_bVisible = visible;
}

bool zI3dGraphNode::UpdateTransforms(bool force) {
  if (force || m_bDirty) {
    ComputeWorldMatrix(m_mWorld);
    m_bDirty = false;
    UpdateWorldBox();
    // Forced, because each child's world matrix is built on the one just computed here.
    for (zI3dGraphNode* child : m_vpChildren) child->UpdateTransforms(true);
    UpdateWorldBox();
    return true;
  }
  // Every child is visited: a change deep in one branch must not hide a change in the next.
  bool changed = false;
  for (zI3dGraphNode* child : m_vpChildren) changed |= child->UpdateTransforms(false);
  if (changed) UpdateWorldBox();
  return changed;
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

void zCMatrix3dGraphNode::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("3d Graph Node"_zl);
  meta->SetVersion(1, 0);
}

void zCMatrix3dGraphNode::ComputeWorldMatrix(zCMatrix4& out) {
  if (!m_pParent) {
    out = m_mLocal;
    return;
  }
  const zCMatrix4& parent = m_pParent->GetWorldMatrix();
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      double sum = 0.0;
      // Row of the parent times column of the local matrix: for r = 1, c = 2 it pairs parent[4..7]
      // with local[2], [6], [10], [14] and fills out[6].
      for (int k = 0; k < 4; ++k) sum += double(parent[4 * r + k]) * double(m_mLocal[4 * k + c]);
      out[4 * r + c] = zFloat(sum);
    }
}

zCBasic3dGraphNode* zNewBasic3dGraphNode() { return new zCBasic3dGraphNode(); }
