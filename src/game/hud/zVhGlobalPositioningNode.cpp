/*
 * Links nodes into child lists that live inside the nodes themselves, and searches the resulting
 * tree by recursion. The place searches test the excluded node first, then the place, then the
 * kind, so a node of the wrong kind still cuts off its subtree when it lies out of range. They
 * find everything only while each parent's circle is current: after a child moves, the parent's
 * centre is recomputed, then its radius, then the same one level up. The tree must not be relinked
 * during a walk.
 */
#include "game/hud/zVhGlobalPositioningNode.h"

#include "common/math/zDebugDrawer.h"
#include "common/reflection/zMetaClass.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace {

using zCNode = zCVhGlobalPositioningNode;

// The angle past which the centre lies behind the cone's edge, in single precision as the aiming
// code was tuned with it.
constexpr zFloat kQuarterTurn = 1.5707963705062866f;
// Below this horizontal distance the node stands on the origin and no angle can be taken.
constexpr zFloat kOnOrigin = 3.0e-6f;
constexpr zFloat kDebugLineWidth = 0.1f;

template <class F>
void ForEachChild(const zCNode* pNode, F&& f) {
  // The step reads m_pNextSibling after f has returned, so f must not unlink the child it is
  // given: Unlink sets that pointer to null, which IsEnd does not take for the end of the chain.
  for (zCNode* c = pNode->m_oChildren.m_pFirst; !zCNode::IsEnd(c); c = c->m_pNextSibling) f(c);
}

}  // namespace

void zCVhGlobalPositioningNode::StaticConstructor(zCMetaClass* meta) { meta->SetLabel("Global Positioning Node"_zl); }

zCVhGlobalPositioningNode::~zCVhGlobalPositioningNode() {
  // Indexed, so that a listener breaking the rule below cannot make the walk read freed storage.
  [[maybe_unused]] const zUInt uCount = m_apDestroyListeners.GetCount();
  // The count is read afresh on each pass, and uCount serves the assert alone. The node's members
  // are still alive during the calls, since they are destroyed after this body.
  for (zUInt i = 0; i < m_apDestroyListeners.GetCount(); ++i) {
    zSVhGpnDestroyListener* pListener = m_apDestroyListeners[i];
    if (pListener->m_pfnCallback) pListener->m_pfnCallback(pListener->m_pTarget, this);
    assert(m_apDestroyListeners.GetCount() == uCount && "a destroy listener changed the dying node's listeners");
  }
}

void zCVhGlobalPositioningNode::AddChild(zCNode* pParent, zCNode* pChild) {
  // The child must not be linked anywhere at this point. Its m_pPreviousSibling is not written
  // here and has to be null already, as it is in a new node and after Unlink.
  zSChildList& list = pParent->m_oChildren;
  pChild->m_pParent = pParent;
  pChild->m_pOwningList = &list;
  // Needs the old count and the old head, so it runs before both change below. In an empty list
  // the old head is the end marker, which the child then takes over as its next sibling.
  if (list.m_uCount == 0) list.m_pLast = pChild;
  else list.m_pFirst->m_pPreviousSibling = pChild;
  pChild->m_pNextSibling = list.m_pFirst;
  ++list.m_uCount;
  list.m_pFirst = pChild;
}

void zCVhGlobalPositioningNode::Unlink(zCNode* pNode, zCNode* pParent) {
  zSChildList& list = pParent->m_oChildren;
  // A null previous sibling means the head, an end marker as next sibling the tail. With children
  // C, B, A, removing B joins C and A; removing a sole child leaves the end marker first and null
  // last, as in a fresh list.
  if (!pNode->m_pPreviousSibling) list.m_pFirst = pNode->m_pNextSibling;
  else pNode->m_pPreviousSibling->m_pNextSibling = pNode->m_pNextSibling;
  if (IsEnd(pNode->m_pNextSibling)) list.m_pLast = pNode->m_pPreviousSibling;
  else pNode->m_pNextSibling->m_pPreviousSibling = pNode->m_pPreviousSibling;
  pNode->m_pNextSibling = nullptr;
  pNode->m_pPreviousSibling = nullptr;
  pNode->m_pOwningList = nullptr;
  --list.m_uCount;
  pNode->m_pParent = nullptr;
}

void zCVhGlobalPositioningNode::QueryInRadius(zCNode* pStart, zCNodeArray& results, const zCNode* pExcluded,
                                              zInt32 iKind, const zCVec3& centre, zFloat fRadius) {
  if (pStart == pExcluded) return;
  if (pStart->m_bHasPosition) {
    const zFloat fLimit = pStart->m_bHasRadius ? fRadius + pStart->m_fRadius : fRadius;
    // Touching is not enough: with a radius of 10 and a node radius of 2, a centre 11.9 away
    // passes and one 12 away fails. The negated comparison also rejects a distance that is not a
    // number.
    if (!(fLimit > zCVec3::Distance(pStart->m_v3Position, centre))) return;
  }
  if (pStart->Matches(iKind)) results.Append(pStart);
  ForEachChild(pStart, [&](zCNode* c) { QueryInRadius(c, results, pExcluded, iKind, centre, fRadius); });
}

void zCVhGlobalPositioningNode::QueryInCone(zCNode* pStart, zCNodeArray& results, const zCNode* pExcluded,
                                            zInt32 iKind, const zCVec3& origin, const zCVec3& direction, zFloat fReach,
                                            zFloat fHalfAngle) {
  if (pStart == pExcluded) return;
  if (pStart->m_bHasPosition && !IsInCone(pStart, origin, direction, fReach, fHalfAngle)) return;
  if (pStart->Matches(iKind)) results.Append(pStart);
  ForEachChild(pStart, [&](zCNode* c) {
    QueryInCone(c, results, pExcluded, iKind, origin, direction, fReach, fHalfAngle);
  });
}

void zCVhGlobalPositioningNode::QueryInConeFrom(const zCNode* pNode, zCNode* pStart, zCNodeArray& results, zInt32 iKind,
                                                zFloat fReach, zFloat fHalfAngle) {
  // Position and direction are read without a look at their flags, so the caller must have set
  // both.
  QueryInCone(pStart, results, pNode, iKind, pNode->m_v3Position, pNode->m_v3Direction, fReach, fHalfAngle);
}

void zCVhGlobalPositioningNode::CollectByKind(zCNode* pStart, zCNodeArray& results, const zCNode* pExcluded,
                                              zInt32 iKind) {
  if (pStart == pExcluded) return;
  if (pStart->Matches(iKind)) results.Append(pStart);
  ForEachChild(pStart, [&](zCNode* c) { CollectByKind(c, results, pExcluded, iKind); });
}

void zCVhGlobalPositioningNode::FindNearest(zCNode* pStart, zCNode*& pBest, zFloat& fBestDistance,
                                            const zCNode* pExcluded, zInt32 iKind, const zCVec3& point) {
  if (pStart == pExcluded) return;
  zFloat d = 0.0f;
  if (pStart->m_bHasPosition) {
    // The distance to the surface: no child lies nearer than its parent's surface.
    d = zCVec3::Distance(pStart->m_v3Position, point);
    // Negative when the point is inside the circle: a centre 5 away with radius 8 gives -3, which
    // beats a surface at 0.
    if (pStart->m_bHasRadius) d -= pStart->m_fRadius;
    // A tie keeps the earlier find. The best distance shrinks during the walk, so a near hit found
    // early prunes more of what follows.
    if (!(fBestDistance > d)) return;
  }
  if (pStart->Matches(iKind)) {
    pBest = pStart;
    fBestDistance = d;
  }
  ForEachChild(pStart, [&](zCNode* c) { FindNearest(c, pBest, fBestDistance, pExcluded, iKind, point); });
}

void zCVhGlobalPositioningNode::FindNearestTo(const zCNode* pNode, zInt32 iKind, zCNode* pStart, zCNode*& pBest,
                                              zFloat& fBestDistance) {
  FindNearest(pStart, pBest, fBestDistance, pNode, iKind, pNode->m_v3Position);
}

bool zCVhGlobalPositioningNode::IsInCone(const zCNode* pNode, const zCVec3& origin, const zCVec3& direction,
                                         zFloat fReach, zFloat fHalfAngle) {
  // Without reach the axis would have no length and so no direction to normalise.
  if (fReach == 0.0f) return false;
  zCVec3 axis = (origin + direction * fReach) - origin;
  zCVec3 toNode = pNode->m_v3Position - origin;
  const zFloat r = pNode->m_bHasRadius ? pNode->m_fRadius : 0.0f;
  // Height is left out: the run is played on a plane, and a node above the origin is on it.
  const zFloat d = toNode.GetNormXZ();
  if (d - r > fReach) return false;
  if (r > d || d <= kOnOrigin) return true;
  axis.Normalize();
  toNode.Normalize();
  // Rounding can carry the product of two unit vectors just past 1, where acos has no result.
  const zFloat c = std::clamp(zCVec3::Dot(axis, toNode), -1.0f, 1.0f);
  // A cosine falls as its angle grows, so the larger cosine means that the centre is within the
  // half angle.
  if (c > std::cos(fHalfAngle)) return true;
  if (!(r > 0.0f)) return false;
  // From here only the circle can still reach in. t is the angle from the cone's edge to the
  // centre, s the centre's distance from the edge ray, u its place along that ray. With reach 10,
  // half angle 0.5, and a centre 8 away at angle 0.8 with radius 3: t is 0.3, s about 2.4 and u
  // about 7.6, so the node is in.
  const zFloat t = std::acos(c) - fHalfAngle;
  if (t > kQuarterTurn) return false;
  const zFloat s = std::sin(t) * d;
  if (s > r) return false;
  const zFloat u = std::cos(t) * d;
  // The projection's excess over the reach is compared with the reach, not with 0: every circle
  // close enough to the edge ray passes, which the aiming of the weapons was tuned against.
  if (fReach > u - fReach) return true;
  // Left for centres at least twice the reach along the edge: the circle must then cover the ray's
  // end point.
  return r > std::sqrt((u - fReach) * (u - fReach) + s * s);
}

void zCVhGlobalPositioningNode::UpdateCenterFromChildren(zCNode* pNode) {
  zCVec3 sum;
  zUInt32 uCount = 0;
  ForEachChild(pNode, [&](const zCNode* c) {
    if (!c->m_bHasPosition) return;
    sum += c->m_v3Position;
    ++uCount;
  });
  // Also keeps the reciprocal below from dividing by zero.
  if (uCount == 0) return;
  const zFloat fReciprocal = 1.0f / zFloat(uCount);
  pNode->m_bHasPosition = true;
  pNode->m_v3Position = sum * fReciprocal;
}

void zCVhGlobalPositioningNode::UpdateRadiusFromChildren(zCNode* pNode) {
  zFloat fMaximum = 0.0f;
  ForEachChild(pNode, [&](const zCNode* c) {
    if (!c->m_bHasPosition) return;
    // A child 5 away with radius 2 needs 7, one 6 away without a radius needs 6, so the result is
    // 7.
    zFloat e = zCVec3::Distance(c->m_v3Position, pNode->m_v3Position);
    if (c->m_bHasRadius) e += c->m_fRadius;
    fMaximum = std::max(fMaximum, e);
  });
  pNode->m_bHasRadius = true;
  pNode->m_fRadius = fMaximum;
}

void zCVhGlobalPositioningNode::DebugDraw(const zCNode* pNode, zIDebugDrawer& drawer, const zCColor& colour) {
  const zSDrawParams& defaults = zSDrawParams::zSDrawParamsDefault;
  if (pNode->m_bHasPosition) {
    const zCVec3& p = pNode->m_v3Position;
    if (pNode->m_bHasRadius) drawer.DrawCircle(p, pNode->m_fRadius, zCVec3(0.0f, 1.0f, 0.0f), zSDrawParams(colour));
    if (pNode->m_bHasBox) drawer.DrawBox(pNode->m_oBox, colour, defaults);
    if (pNode->m_bHasVelocity) {
      zCVec3 v = pNode->m_v3Velocity;
      // Faster motion is drawn as a line of length 1, slower motion at its own length, which
      // avoids normalising a vector near zero.
      if (v.GetNorm() > 0.1f) v.Normalize();
      drawer.DrawLineColoured(p, p + v, kDebugLineWidth, colour, defaults);
    }
  }
  ForEachChild(pNode, [&](const zCNode* c) {
    if (pNode->m_bHasPosition && c->m_bHasPosition) {
      drawer.DrawLineColoured(pNode->m_v3Position, c->m_v3Position, kDebugLineWidth, colour, defaults);
    }
    DebugDraw(c, drawer, colour);
  });
}

void zCVhGlobalPositioningNode::AddDestroyListener(zCNode* pNode, zSVhGpnDestroyListener* pListener) {
  // Duplicates are not filtered: a record added twice is called twice and needs two removals. A
  // record that dies before the node must be removed first, or the destructor would read it.
  pNode->m_apDestroyListeners.Append(pListener);
}

void zCVhGlobalPositioningNode::RemoveDestroyListener(zCNode* pNode, zSVhGpnDestroyListener* pListener) {
  pNode->m_apDestroyListeners.RemoveValue(pListener);
}

bool zCVhGlobalPositioningNode::HasDestroyListener(const zCNode* pNode, const zSVhGpnDestroyListener* pListener) {
  const auto& listeners = pNode->m_apDestroyListeners;
  // Compares record addresses, so another record with the same target and callback does not count.
  return std::find(listeners.begin(), listeners.end(), pListener) != listeners.end();
}

bool zCVhGlobalPositioningNode::IsUnder(const zCNode* pNode, const zCNode* pAncestor) {
  for (const zCNode* p = pNode->m_pParent; p; p = p->m_pParent) {
    if (p == pAncestor) return true;
  }
  return false;
}
