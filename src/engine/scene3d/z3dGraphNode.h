#pragma once
// Graph nodes of a 3D scene and the objects attached to them. A node owns its children and its
// objects: destroying a node destroys its subtree and everything that hangs on it. Game code moves
// nodes by changing their local transform and marking them dirty; the scene graph's update brings
// world matrices up to date.

#include "common/core/zArray.h"
#include "common/core/zHeap.h"
#include "common/math/zMatrix4.h"
#include "common/math/zQuaternion.h"
#include "common/math/zVec.h"
#include "common/reflection/zReflect.h"

class zI3dGraphNode;

// Something that hangs on a graph node.
class zI3dObject {
  Z_REFLECT_OBJECT(zI3dObject, zCNullClass, 0x16fc, abstract)

 public:
  Z_HEAP_OPERATORS

  zI3dObject() = default;
  zI3dObject(const zI3dObject&) = delete;
  zI3dObject& operator=(const zI3dObject&) = delete;
  virtual ~zI3dObject() = default;

  // After the object was linked to a node, and before it is unlinked.
  virtual void OnAttached() {}
  virtual void OnDetached() {}

  bool m_bRender = false;
  bool m_bVisible = true;
  zI3dGraphNode* m_pNode = nullptr;  // the owner node, null while not attached
};

class zI3dGraphNode {
  Z_REFLECT_OBJECT(zI3dGraphNode, zCNullClass, 0x17a7, abstract)

 public:
  Z_HEAP_OPERATORS

  zI3dGraphNode() = default;
  zI3dGraphNode(const zI3dGraphNode&) = delete;
  zI3dGraphNode& operator=(const zI3dGraphNode&) = delete;
  // Destroys every child and every attached object, then leaves the parent.
  virtual ~zI3dGraphNode();

  virtual void ComputeWorldMatrix(zCMatrix4& out) = 0;
  virtual void OnAttached() {}
  virtual void OnDetaching() {}

  // Links the node as the parent's new first child; the node must have no parent.
  void AttachTo(zI3dGraphNode* parent);
  // Unlinks the node from its parent, which is marked dirty.
  void Detach(zI3dGraphNode* parent);
  // Links the object as the new first object; the node owns it from then on.
  zI3dObject* AddObject(zI3dObject* object);
  // Unlinks the object without destroying it.
  void RemoveObject(zI3dObject* object);

  // Recomputes the world matrices of the dirty nodes of the subtree (of all with force) and clears
  // their dirty flags; a node's change carries down to its children.
  void UpdateTransforms(bool force);

  // Marks the node dirty only when the value changes.
  void SetVisible(bool visible);
  bool IsVisible() const { return m_bVisible; }
  void SetDirty() { m_bDirty = true; }
  bool IsDirty() const { return m_bDirty; }

  zI3dGraphNode* GetParent() const { return m_pParent; }
  zUInt32 GetChildCount() const { return m_vpChildren.GetCount(); }
  zI3dGraphNode* GetChild(zUInt32 index) const { return m_vpChildren[index]; }
  zUInt32 GetObjectCount() const { return m_vpObjects.GetCount(); }
  // The first object, null when none is attached.
  zI3dObject* GetFirstObject() const { return m_vpObjects.IsEmpty() ? nullptr : m_vpObjects[0]; }
  const zCMatrix4& GetWorldMatrix() const { return m_mWorld; }

 protected:
  zI3dGraphNode* m_pParent = nullptr;
  zCTArray<zI3dGraphNode*> m_vpChildren;  // owned, first child first
  zCTArray<zI3dObject*> m_vpObjects;      // owned, first object first
  zCMatrix4 m_mWorld = zCMatrix4::Identity;
  bool m_bDirty = true;
  bool m_bVisible = true;
};

// A node with a local rotation, scale and position.
class zCBasic3dGraphNode : public zI3dGraphNode {
  Z_REFLECT_OBJECT(zCBasic3dGraphNode, zI3dGraphNode, 0x16fa, concrete)

 public:
  void ComputeWorldMatrix(zCMatrix4& out) override;

  // Stores the position and marks the node dirty.
  void SetPosition(const zCVec3& position);
  const zCVec3& GetPosition() const { return m_v3Position; }

  zCQuaternion m_qRotation;
  zCVec3 m_v3Scale = zCVec3(1.0f, 1.0f, 1.0f);
  zCVec3 m_v3Position;
};
