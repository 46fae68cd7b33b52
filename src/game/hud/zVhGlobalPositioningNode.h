#pragma once
// The spatial index of a run. Ships, hexes, run entities, entity groups and bonuses embed a node,
// link it under their faction root (or their ship, group or the bonus manager's node) and keep its
// place current; the run finds things by kind and place through the queries below. A parent's
// radius encloses its children, so one distance test skips a whole subtree.
//
// Kinds: -1 roots and containers, 0 ship, 1 hex, 2 hex with the second-category flag, 3 entity
// group, 4 run entity, 5 small run entity, 6 bonus. A query's kind -1 matches every node.

#include "common/core/zArray.h"
#include "common/math/zBox3.h"
#include "common/math/zColor.h"
#include "common/math/zVec.h"
#include "common/reflection/zReflect.h"
#include "common/reflection/zSerializable.h"

#include <cstdint>

class zCVhGlobalPositioningNode;
class zIDebugDrawer;

// Owned by the listening object (usually a member of it); the node keeps only its address and
// calls it once, from its destructor.
struct zSVhGpnDestroyListener {
  void* m_pTarget = nullptr;
  void (*m_pfnCallback)(void* pTarget, zCVhGlobalPositioningNode* pNode) = nullptr;
};

class zCVhGlobalPositioningNode : public zISerializable {
  Z_REFLECT_OBJECT(zCVhGlobalPositioningNode, zISerializable, 0x5F05A1D, concrete)

 public:
  using zCNodeArray = zCTArray<zCVhGlobalPositioningNode*>;

  // The children, most recently linked first; the chain ends on EndMarker(), not on null.
  struct zSChildList {
    zUInt32 m_uCount = 0;
    zCVhGlobalPositioningNode* m_pFirst = EndMarker();
    zCVhGlobalPositioningNode* m_pLast = nullptr;
  };

  // The display name.
  static void StaticConstructor(zCMetaClass* meta);

  zCVhGlobalPositioningNode() = default;
  // Owners and listeners hold the node's address: a copy would be a second node nobody links.
  zCVhGlobalPositioningNode(const zCVhGlobalPositioningNode&) = delete;
  zCVhGlobalPositioningNode& operator=(const zCVhGlobalPositioningNode&) = delete;
  // Calls the destroy listeners, first to last. It does not unlink: the owner unlinks first.
  ~zCVhGlobalPositioningNode() override;

  static zCVhGlobalPositioningNode* EndMarker() {
    return reinterpret_cast<zCVhGlobalPositioningNode*>(~std::uintptr_t(0));
  }
  static bool IsEnd(const zCVhGlobalPositioningNode* p) { return p == EndMarker(); }

  // Links the child at the head of the parent's children.
  static void AddChild(zCVhGlobalPositioningNode* pParent, zCVhGlobalPositioningNode* pChild);
  // Takes the node out of the parent's children (the parent the caller names, not the node's own
  // record); the node keeps its own children, so a whole subtree moves out.
  static void Unlink(zCVhGlobalPositioningNode* pNode, zCVhGlobalPositioningNode* pParent);

  // The queries walk depth first from the start node, a node before its children, children first
  // to last, and append to the results without clearing them. Reaching the excluded node skips it
  // with its subtree; a node failing the place test is skipped with its subtree; a node without a
  // position passes every place test.

  // Nodes whose surface lies strictly within the radius of the centre.
  static void QueryInRadius(zCVhGlobalPositioningNode* pStart, zCNodeArray& results,
                            const zCVhGlobalPositioningNode* pExcluded, zInt32 iKind, const zCVec3& centre,
                            zFloat fRadius);
  // Nodes that reach into the cone (IsInCone). Angles in radians.
  static void QueryInCone(zCVhGlobalPositioningNode* pStart, zCNodeArray& results,
                          const zCVhGlobalPositioningNode* pExcluded, zInt32 iKind, const zCVec3& origin,
                          const zCVec3& direction, zFloat fReach, zFloat fHalfAngle);
  // QueryInCone from the node's position along its direction, the node itself excluded.
  static void QueryInConeFrom(const zCVhGlobalPositioningNode* pNode, zCVhGlobalPositioningNode* pStart,
                              zCNodeArray& results, zInt32 iKind, zFloat fReach, zFloat fHalfAngle);
  // Every node of the kind in the subtree.
  static void CollectByKind(zCVhGlobalPositioningNode* pStart, zCNodeArray& results,
                            const zCVhGlobalPositioningNode* pExcluded, zInt32 iKind);
  // The node of the kind whose surface is nearest the point, nearer than the best distance the
  // caller starts with; the best node and distance are kept through the walk and read afterwards.
  static void FindNearest(zCVhGlobalPositioningNode* pStart, zCVhGlobalPositioningNode*& pBest,
                          zFloat& fBestDistance, const zCVhGlobalPositioningNode* pExcluded, zInt32 iKind,
                          const zCVec3& point);
  // FindNearest from the node's position, the node itself excluded.
  static void FindNearestTo(const zCVhGlobalPositioningNode* pNode, zInt32 iKind, zCVhGlobalPositioningNode* pStart,
                            zCVhGlobalPositioningNode*& pBest, zFloat& fBestDistance);

  // The names the aiming code and the service lists call the cone query and the kind walk by.
  static void QueryAlongSegment(zCVhGlobalPositioningNode* pStart, zCNodeArray& results,
                                const zCVhGlobalPositioningNode* pExcluded, zInt32 iKind, const zCVec3& origin,
                                const zCVec3& direction, zFloat fReach, zFloat fHalfAngle) {
    QueryInCone(pStart, results, pExcluded, iKind, origin, direction, fReach, fHalfAngle);
  }
  static void CollectByFaction(zCVhGlobalPositioningNode* pStart, zCNodeArray& results,
                               const zCVhGlobalPositioningNode* pExcluded, zInt32 iKind) {
    CollectByKind(pStart, results, pExcluded, iKind);
  }

  // Whether a positioned node's circle reaches into the cone; the distance is taken in the
  // horizontal plane, the angle in three dimensions.
  static bool IsInCone(const zCVhGlobalPositioningNode* pNode, const zCVec3& origin, const zCVec3& direction,
                       zFloat fReach, zFloat fHalfAngle);

  // The mean of the positioned direct children; nothing changes when none has a position.
  static void UpdateCenterFromChildren(zCVhGlobalPositioningNode* pNode);
  // The radius that encloses every positioned direct child's surface, from the node's current
  // position (so the centre is updated first); 0 when no child has a position.
  static void UpdateRadiusFromChildren(zCVhGlobalPositioningNode* pNode);

  // The node's circle, box and velocity, and a line to each positioned child, through the subtree.
  static void DebugDraw(const zCVhGlobalPositioningNode* pNode, zIDebugDrawer& drawer, const zCColor& colour);

  static void AddDestroyListener(zCVhGlobalPositioningNode* pNode, zSVhGpnDestroyListener* pListener);
  // Removes the first entry of that record; nothing when it is absent.
  static void RemoveDestroyListener(zCVhGlobalPositioningNode* pNode, zSVhGpnDestroyListener* pListener);
  static bool HasDestroyListener(const zCVhGlobalPositioningNode* pNode, const zSVhGpnDestroyListener* pListener);
  // Whether the ancestor lies on the parent chain above the node (a node is not under itself).
  static bool IsUnder(const zCVhGlobalPositioningNode* pNode, const zCVhGlobalPositioningNode* pAncestor);

  bool Matches(zInt32 iKind) const { return iKind == -1 || iKind == m_iKind; }

  // The entry in the parent's children.
  zCVhGlobalPositioningNode* m_pNextSibling = nullptr;
  zCVhGlobalPositioningNode* m_pPreviousSibling = nullptr;
  zSChildList* m_pOwningList = nullptr;

  // The object embedding the node, read with its class by the users of query results; null for
  // the roots, the bonus manager's node and test nodes.
  void* m_pOwner = nullptr;
  zCMetaClass* m_pOwnerMetaClass = nullptr;
  zCVhGlobalPositioningNode* m_pParent = nullptr;
  zSChildList m_oChildren;
  zInt32 m_iKind = -1;

  // Each optional value is ignored while its flag is clear.
  bool m_bHasDirection = false;
  zCVec3 m_v3Direction{0.0f, 0.0f, 1.0f};
  bool m_bHasPosition = false;
  zCVec3 m_v3Position;
  bool m_bHasRadius = false;
  zFloat m_fRadius = 0.0f;
  bool m_bHasBox = false;
  zCBox3 m_oBox;
  bool m_bHasVelocity = false;
  zCVec3 m_v3Velocity;

  zCTArray<zSVhGpnDestroyListener*> m_apDestroyListeners;
};
