#pragma once
// The placement tree of hexes: a ship's node is the root, owned by the ship's scene object; each
// run-time hex hangs below it and each hex extension below its hex. A node knows its cell and angle
// in its parent's frame; its place in the world follows from its ancestors and the root's owner.

#include "common/math/zMatrix4.h"
#include "common/reflection/zSerializable.h"
#include "game/ship/zHexGeometry.h"

#include <cstdint>

class zCGameObject;
class zIDebugDrawer;

class zCBasicHexNode : public zISerializable {
  Z_REFLECT_OBJECT(zCBasicHexNode, zISerializable, 0x00001E6D, concrete)

public:
  // The children, most recently linked first; the chain ends on EndMarker(), not on null.
  struct zSChildList {
    zUInt32 m_uCount = 0;
    zCBasicHexNode* m_pFirst = EndMarker();
    zCBasicHexNode* m_pLast = nullptr;
  };

  // The display name; the node declares no members and saves nothing.
  static void StaticConstructor(zCMetaClass* meta);

  zCBasicHexNode() = default;
  // Parents and siblings hold the node's address: a copy would be a node nobody links.
  zCBasicHexNode(const zCBasicHexNode&) = delete;
  zCBasicHexNode& operator=(const zCBasicHexNode&) = delete;
  ~zCBasicHexNode() override;

  static zCBasicHexNode* EndMarker() { return reinterpret_cast<zCBasicHexNode*>(~std::uintptr_t(0)); }
  static bool IsEnd(const zCBasicHexNode* p) { return p == EndMarker(); }

  // Inserts the node at the head of the parent's children; a linked node leaves its list first.
  void LinkTo(zCBasicHexNode& parent);
  void Unlink();

  zUInt GetGlobalAngle() const;
  zSHexCellPos GetGlobalCell() const;
  zCGameObject* GetRootOwner() const;
  zCQuaternion GetGlobalRotation() const;
  zCVec3 GetGlobalPosition() const;
  zCMatrix4 GetGlobalMatrix() const;

  // The six edges of the node's cell at its world transform, raised by lift, and a wider line from
  // the centre towards the edge the node faces; white.
  void DrawOutline(zIDebugDrawer& drawer, zFloat size, zFloat lift) const;

  zCBasicHexNode* m_pNext = nullptr;
  zCBasicHexNode* m_pPrev = nullptr;
  zSChildList* m_pOwnerList = nullptr;
  zCBasicHexNode* m_pParent = nullptr;
  zSChildList m_oChildren;
  // The scene object that places a root node in the world; null when the tree is not in a scene.
  zCGameObject* m_pRootOwner = nullptr;
  zSHexCellPos m_oCell;
  // 0 to 5; a larger stored angle turns as its value mod 6.
  zUInt m_uAngle = 0;
};
