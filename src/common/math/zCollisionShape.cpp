/*
 * Measures and draws the shapes of a collision mesh and maintains the doubly linked list that owns
 * them. AddWorldBox carries a shape's local box through its frame and merges the result into the
 * caller's box, while Draw joins the frame with the caller's matrix. AddBox and AddMesh build
 * shapes in zAlloc memory and hand them to Append; Clear unlinks them from the end, destroys them
 * and gives the memory back through zFree.
 */
#include "common/math/zCollisionShape.h"

#include "common/core/zHeap.h"
#include "common/math/zDebugDrawer.h"

#include <new>

void zCCollisionShape::Draw(const zCMatrix4&, zIDebugDrawer&, const zSGoDrawParams&) const {}

void zCCollisionShapeBox::AddWorldBox(zCBox3& acc) const {
  zCBox3 world;
  zCBox3::Transform(m_m4Frame, m_b3Box, world);
  acc.AddBox(world);
}

void zCCollisionShapeBox::Draw(const zCMatrix4& m, zIDebugDrawer& drawer, const zSGoDrawParams& params) const {
  zCMatrix4 combined;
  zCMatrix4::MultiplyFull(m_m4Frame, m, combined);
  drawer.DrawBoxAt(m_b3Box, combined, params.m_oDrawParams);
}

void zCCollisionShapeMesh::AddWorldBox(zCBox3& acc) const {
  // The empty box carried through a frame is not empty any more: it would spread the accumulator to
  // infinity.
  if (m_oMesh.m_aVertices.GetCount() == 0) return;
  // Starting from the empty box matters: a default box is the origin point and would pull the
  // origin into the bounds.
  zCBox3 local = zCBox3::Empty;
  for (zUInt i = 0; i < m_oMesh.m_aVertices.GetCount(); ++i) local.AddPoint(m_oMesh.m_aVertices[i].m_v3Position);
  zCBox3 world;
  zCBox3::Transform(m_m4Frame, local, world);
  acc.AddBox(world);
}

void zCCollisionShapeMesh::Draw(const zCMatrix4& m, zIDebugDrawer& drawer, const zSGoDrawParams& params) const {
  zCMatrix4 combined;
  zCMatrix4::MultiplyFull(m_m4Frame, m, combined);
  drawer.DrawTriangleMeshAt(m_oMesh, combined, zSDrawParams(params.m_cColor));
}

void zCCollisionShapeList::Append(zCCollisionShapeList& list, zCCollisionShape* shape) {
  // The old links are overwritten unread, so a shape still in another list would leave that list
  // with broken neighbours.
  shape->m_pList = &list;
  shape->m_pPrev = list.m_pLast;
  shape->m_pNext = nullptr;
  if (list.m_pLast) {
    list.m_pLast->m_pNext = shape;
  } else {
    list.m_pFirst = shape;
  }
  list.m_pLast = shape;
  ++list.m_uCount;
}

zCCollisionShapeBox& zCCollisionShapeList::AddBox(zCCollisionShapeList& list, const zCBox3* box) {
  void* memory = zAlloc(sizeof(zCCollisionShapeBox));
  auto* shape = box ? new (memory) zCCollisionShapeBox(*box) : new (memory) zCCollisionShapeBox();
  Append(list, shape);
  return *shape;
}

zCCollisionShapeMesh& zCCollisionShapeList::AddMesh(zCCollisionShapeList& list, const zCMatrix4& frame,
                                                     const zSTriangleMesh& mesh) {
  auto* shape = new (zAlloc(sizeof(zCCollisionShapeMesh))) zCCollisionShapeMesh(frame, mesh);
  Append(list, shape);
  return *shape;
}

void zCCollisionShapeList::Clear(zCCollisionShapeList& list) {
  while (list.m_uCount != 0) {
    zCCollisionShape* shape = list.m_pLast;
    // The ends and the count are put right before the destructor runs, so by then the list is
    // consistent without the shape.
    list.m_pLast = shape->m_pPrev;
    if (list.m_pLast) {
      list.m_pLast->m_pNext = nullptr;
    } else {
      list.m_pFirst = nullptr;
    }
    --list.m_uCount;
    shape->m_pPrev = shape->m_pNext = nullptr;
    shape->m_pList = nullptr;
    shape->~zCCollisionShape();
    zFree(shape);
  }
}
