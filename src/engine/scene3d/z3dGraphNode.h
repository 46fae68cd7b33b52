#pragma once
// Graph nodes of a 3D scene and the objects attached to them. A node owns its children and its
// objects: destroying a node destroys its subtree and everything that hangs on it. Game code moves
// nodes by changing their local transform and marking them dirty; the scene graph's update brings
// world matrices up to date.

#include "common/core/zArray.h"
#include "common/core/zHeap.h"
#include "common/math/zBox3.h"
#include "common/math/zMatrix4.h"
#include "common/math/zQuaternion.h"
#include "common/math/zVec.h"
#include "common/reflection/zReflect.h"
#include "engine/render/zRenderPass.h"

class zCSceneGraph;
class zCViewRenderLayer;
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
  // Hands the object's draw records to a view layer that walks the node; an object without
  // anything to draw hands none.
  virtual void SubmitTo(zCViewRenderLayer& layer, zI3dGraphNode& node) {}

  // A change recomputes the owner's local box (hidden objects leave it) and marks the owner dirty.
  void SetVisible(bool visible);
  bool IsVisible() const { return m_bVisible; }

  // The object's bounds in its node's space.
  zCBox3 m_oBox = zCBox3::Empty;
  bool m_bEnabled = true;  // the view layers submit only enabled objects
  bool m_bRender = false;
  bool m_bVisible = true;
  zI3dGraphNode* m_pNode = nullptr;  // the owner node, null while not attached
};

class zI3dGraphNode {
  Z_REFLECT_OBJECT(zI3dGraphNode, zCNullClass, 0x17a7, abstract)

 public:
  Z_HEAP_OPERATORS

  // Label "3d Graph Node", which every graph-node class shows unless it declares its own.
  static void StaticConstructor(zCMetaClass* meta);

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

  // Brings the subtree up to date: a dirty node (every node, with force) recomputes its world
  // matrix, its whole subtree and its world box; a clean node recomputes only its box, once, when a
  // child changed. True when anything in the subtree was recomputed.
  bool UpdateTransforms(bool force);
  // The local box carried into world space (empty stays empty), grown by the world boxes of the
  // visible children.
  void UpdateWorldBox();
  // The union of the visible objects' boxes; the caller marks the node dirty.
  void ComputeObjectsBox();
  // The scene of the node and of its whole subtree; a subtree already in that scene is left alone.
  void SetScene(zCSceneGraph* pScene);

  // Marks the node dirty only when the value changes.
  void SetVisible(bool visible);
  bool IsVisible() const { return m_bVisible; }
  void SetDirty() { m_bDirty = true; }

  zI3dGraphNode* GetParent() const { return m_pParent; }
  zUInt32 GetChildCount() const { return m_vpChildren.GetCount(); }
  zI3dGraphNode* GetChild(zUInt32 index) const { return m_vpChildren[index]; }
  // The newest child, null without one.
  zI3dGraphNode* GetFirstChild() const { return m_vpChildren.IsEmpty() ? nullptr : m_vpChildren[0]; }
  zUInt32 GetObjectCount() const { return m_vpObjects.GetCount(); }
  // The first object, null when none is attached.
  zI3dObject* GetFirstObject() const { return m_vpObjects.IsEmpty() ? nullptr : m_vpObjects[0]; }
  zI3dObject* GetObject(zUInt32 index) const { return m_vpObjects[index]; }
  const zCMatrix4& GetWorldMatrix() const { return m_mWorld; }
  const zCBox3& GetWorldBox() const { return m_oWorldBox; }
  zCSceneGraph* GetScene() const { return m_pScene; }

  // The draw entries the view layers made for the node's objects this frame.
  zSRenderRegistration m_oRenderRegistration;
  bool m_bRender = false;
  bool m_bNoLightCulling = false;
  bool m_bLightOutOfShadow = false;
  bool m_bCastsShadow = true;
  bool m_bReceivesShadow = true;
  bool m_bSelfIllum = false;
  zCBox3 m_oLocalBox = zCBox3::Empty;
  bool m_bDirty = true;

 protected:
  zI3dGraphNode* m_pParent = nullptr;
  zCTArray<zI3dGraphNode*> m_vpChildren;  // owned, first child first
  zCTArray<zI3dObject*> m_vpObjects;      // owned, first object first
  zCBox3 m_oWorldBox = zCBox3::Empty;
  zCSceneGraph* m_pScene = nullptr;
  zCMatrix4 m_mWorld = zCMatrix4::Identity;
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
  // The accessor pair of the lights' "Position" property; the world matrix follows at the next
  // transform update.
  const zCVec3& GetTranslation() const { return m_v3Position; }
  const zCVec3& SetTranslation(const zCVec3& position) {
    SetPosition(position);
    return position;
  }

  zCQuaternion m_qRotation;
  zCVec3 m_v3Scale = zCVec3(1.0f, 1.0f, 1.0f);
  zCVec3 m_v3Position;
};

// A node placed by a free local matrix, which its owner writes (a text placed on an object, a
// visual effect). The world matrix is the parent's world matrix times the local one, the reverse of
// the basic node's order: owners fill the local matrix for it.
class zCMatrix3dGraphNode : public zI3dGraphNode {
  Z_REFLECT_OBJECT(zCMatrix3dGraphNode, zI3dGraphNode, 0x16fb, concrete)

 public:
  // "3d Graph Node", version 1.0.
  static void StaticConstructor(zCMetaClass* meta);

  // world(r, c) = sum over k of parent(r, k) x local(k, c), summed in double and rounded once, so
  // that deep chains of nodes do not gather a rounding per product.
  void ComputeWorldMatrix(zCMatrix4& out) override;

  zCMatrix4 m_mLocal = zCMatrix4::Identity;
};

// Allocated on the engine heap, for the reflection and game code that make nodes and objects by
// kind.
zCBasic3dGraphNode* zNewBasic3dGraphNode();
