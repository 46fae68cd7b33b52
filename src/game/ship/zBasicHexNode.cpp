/*
 * Keeps the child lists of the placement tree linked and works out where a node stands. LinkTo and
 * Unlink edit a doubly linked list that ends on a marker, not on null. Angle and cell come from
 * recursing up to the root; rotation, position and matrix then add the root owner's transform, or
 * stay in the tree's own frame when there is no owner.
 */
#include "game/ship/zBasicHexNode.h"

#include "common/reflection/zMetaClass.h"
#include "engine/game/zGameObject.h"

void zCBasicHexNode::StaticConstructor(zCMetaClass* meta) { meta->SetLabel("Basic Hex Node"_zl); }

zCBasicHexNode::~zCBasicHexNode() {
  if (m_pOwnerList) Unlink();
}

void zCBasicHexNode::LinkTo(zCBasicHexNode& parent) {
  if (m_pOwnerList) Unlink();
  zSChildList& list = parent.m_oChildren;
  m_pNext = list.m_pFirst;
  m_pPrev = nullptr;
  // An empty list's first pointer is the marker, which must not be dereferenced; the new node then
  // becomes the last one too.
  if (IsEnd(list.m_pFirst)) {
    list.m_pLast = this;
  } else {
    list.m_pFirst->m_pPrev = this;
  }
  list.m_pFirst = this;
  ++list.m_uCount;
  m_pOwnerList = &list;
  m_pParent = &parent;
}

void zCBasicHexNode::Unlink() {
  zSChildList& list = *m_pOwnerList;
  if (m_pPrev) {
    m_pPrev->m_pNext = m_pNext;
  } else {
    list.m_pFirst = m_pNext;
  }
  // Removing the only child leaves the marker as first and null as last, the state a new list
  // starts in.
  if (IsEnd(m_pNext)) {
    list.m_pLast = m_pPrev;
  } else {
    m_pNext->m_pPrev = m_pPrev;
  }
  --list.m_uCount;
  m_pNext = nullptr;
  m_pPrev = nullptr;
  m_pOwnerList = nullptr;
  m_pParent = nullptr;
}

zUInt zCBasicHexNode::GetGlobalAngle() const {
  return m_pParent ? zHexAddAngles(m_pParent->GetGlobalAngle(), m_uAngle) : m_uAngle;
}

zSHexCellPos zCBasicHexNode::GetGlobalCell() const {
  if (!m_pParent) return m_oCell;
  // The parent's angle turns the offset, not the node's own: under a parent at (0, 0) with angle
  // 1, local (0, 1) becomes (-1, 0).
  return zHexRotateCellAbout(m_pParent->GetGlobalCell(), m_oCell, m_pParent->GetGlobalAngle());
}

zCGameObject* zCBasicHexNode::GetRootOwner() const {
  const zCBasicHexNode* node = this;
  while (node->m_pParent) node = node->m_pParent;
  return node->m_pRootOwner;
}

zCQuaternion zCBasicHexNode::GetGlobalRotation() const {
  const zCQuaternion h = zHexAngleRotation(GetGlobalAngle());
  const zCGameObject* owner = GetRootOwner();
  if (!owner) return h;
  const zCQuaternion o = owner->GetRot();
  return {o.m_fW * h.m_fX + o.m_fX * h.m_fW + o.m_fZ * h.m_fY - o.m_fY * h.m_fZ,
          o.m_fW * h.m_fY + o.m_fY * h.m_fW + o.m_fX * h.m_fZ - o.m_fZ * h.m_fX,
          o.m_fW * h.m_fZ + o.m_fZ * h.m_fW + o.m_fY * h.m_fX - o.m_fX * h.m_fY,
          o.m_fW * h.m_fW - o.m_fX * h.m_fX - o.m_fY * h.m_fY - o.m_fZ * h.m_fZ};
}

zCVec3 zCBasicHexNode::GetGlobalPosition() const {
  const zSHexCellPos cell = GetGlobalCell();
  const zCVec3 centre = zHexCellCentre(cell.m_iCol, cell.m_iRow);
  const zCGameObject* owner = GetRootOwner();
  if (!owner) return centre;
  zCMatrix4 frame;
  // The cell already carries the ancestors' turns and offsets, so only the owner's frame is left
  // to apply.
  zCMatrix4::SetFromQuatPos(owner->GetRot(), owner->GetPos(), frame);
  zCVec3 out;
  zCMatrix4::TransformPoint(out, centre, frame);
  return out;
}

zCMatrix4 zCBasicHexNode::GetGlobalMatrix() const {
  zCMatrix4 m;
  zCMatrix4::SetFromQuatPos(GetGlobalRotation(), GetGlobalPosition(), m);
  return m;
}
