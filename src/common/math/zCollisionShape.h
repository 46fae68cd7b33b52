#pragma once
// The pieces of a collision mesh: boxes and triangle meshes, each placed by its own frame, kept in a
// list that owns them. Shapes live in the engine heap; the list destroys them last to first.

#include "common/math/zDrawParams.h"
#include "common/math/zTriangleMesh.h"
#include "common/math/zBox3.h"

class zIDebugDrawer;
class zCCollisionShapeList;

class zCCollisionShape {
public:
  // The type words of the saved form.
  static constexpr zUInt32 kBoxType = 0x028498F2;
  static constexpr zUInt32 kMeshType = 0x02E44587;

  zCCollisionShape& operator=(const zCCollisionShape&) = delete;
  virtual ~zCCollisionShape() = default;
  // Grows acc by the shape's world box (the shape under its frame).
  virtual void AddWorldBox(zCBox3& acc) const = 0;
  // Draws the shape placed by its frame, then by m.
  virtual void Draw(const zCMatrix4& m, zIDebugDrawer& drawer, const zSGoDrawParams& params) const;

  zCCollisionShape* m_pPrev = nullptr;
  zCCollisionShape* m_pNext = nullptr;
  zCCollisionShapeList* m_pList = nullptr;
  zUInt32 m_uType;
  zCMatrix4 m_m4Frame;

protected:
  zCCollisionShape(zUInt32 type, const zCMatrix4& frame) : m_uType(type), m_m4Frame(frame) {}
  // A copy is not linked into any list.
  zCCollisionShape(const zCCollisionShape& other) : m_uType(other.m_uType), m_m4Frame(other.m_m4Frame) {}
};

class zCCollisionShapeBox : public zCCollisionShape {
public:
  zCBox3 m_b3Box;

  // Identity frame, zero box.
  zCCollisionShapeBox() : zCCollisionShape(kBoxType, zCMatrix4::Identity) {}
  explicit zCCollisionShapeBox(const zCBox3& box, const zCMatrix4& frame = zCMatrix4::Identity)
      : zCCollisionShape(kBoxType, frame), m_b3Box(box) {}
  zCCollisionShapeBox(const zCCollisionShapeBox&) = default;

  void AddWorldBox(zCBox3& acc) const override;
  void Draw(const zCMatrix4& m, zIDebugDrawer& drawer, const zSGoDrawParams& params) const override;
};

class zCCollisionShapeMesh : public zCCollisionShape {
public:
  zSTriangleMesh m_oMesh;

  explicit zCCollisionShapeMesh(const zCMatrix4& frame = zCMatrix4::Identity)
      : zCCollisionShape(kMeshType, frame) {}
  zCCollisionShapeMesh(const zCMatrix4& frame, const zSTriangleMesh& mesh)
      : zCCollisionShape(kMeshType, frame), m_oMesh(mesh) {}
  zCCollisionShapeMesh(const zCCollisionShapeMesh&) = default;

  // A mesh without vertices adds nothing.
  void AddWorldBox(zCBox3& acc) const override;
  void Draw(const zCMatrix4& m, zIDebugDrawer& drawer, const zSGoDrawParams& params) const override;
};

class zCCollisionShapeList {
public:
  zUInt32 m_uCount = 0;
  zCCollisionShape* m_pLast = nullptr;
  zCCollisionShape* m_pFirst = nullptr;

  zCCollisionShapeList() = default;
  zCCollisionShapeList(const zCCollisionShapeList&) = delete;
  zCCollisionShapeList& operator=(const zCCollisionShapeList&) = delete;
  ~zCCollisionShapeList() { Clear(*this); }

  // A new box shape with the identity frame and a zero box, or a copy of the given box, at the end.
  static zCCollisionShapeBox& AddBox(zCCollisionShapeList& list, const zCBox3* box = nullptr);
  // A new mesh shape with the frame and a copy of the mesh, at the end.
  static zCCollisionShapeMesh& AddMesh(zCCollisionShapeList& list, const zCMatrix4& frame, const zSTriangleMesh& mesh);
  // Takes an unlinked shape allocated with zAlloc and links it at the end; the list frees it.
  static void Append(zCCollisionShapeList& list, zCCollisionShape* shape);
  // Destroys and frees every shape, the last first.
  static void Clear(zCCollisionShapeList& list);
};
