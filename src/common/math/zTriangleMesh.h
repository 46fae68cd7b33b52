#pragma once
// Triangle-mesh records: the vertex with its skin influences and the indexed triangle.

#include "common/core/zArray.h"
#include "common/core/zString.h"
#include "common/math/zColor.h"
#include "common/math/zVec.h"

// One vertex. The bone index and weight of each of the four skin influences sit side by side in two
// arrays; the saved form interleaves them.
struct zSVertex {
  Z_REFLECT(zSVertex, zCNullClass, 0x0066E2CA, concrete)

  zCVec3 m_v3Position;
  zCVec3 m_v3Normal;
  zCVec2 m_v2TexCoord;
  zUInt8 m_aSkinBones[4] = {0, 0, 0, 0};
  zFloat m_aSkinWeights[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  zCVec3 m_v3Tangent;
  zCVec3 m_v3Binormal;
  zCColor m_oColor; // white

  // Position, normal, texture coordinates, the four (bone, weight) pairs interleaved, tangent,
  // binormal, colour.
  bool Serialize(zISerializer& serializer);
};

// Three vertex indices. Construction writes nothing: every producer sets all three.
struct zSTriangle {
  Z_REFLECT(zSTriangle, zCNullClass, 0x0066E2ED, concrete)

  zUInt m_uIndex0;
  zUInt m_uIndex1;
  zUInt m_uIndex2;

  bool Serialize(zISerializer& serializer);
};

static_assert(sizeof(zSVertex) == 92, "vertex buffers and raw mesh files rely on the packed record");
static_assert(sizeof(zSTriangle) == 12, "three 32-bit indices");

// A triangle mesh: vertices, triangles, the names of the bones its skin weights index, and a name for
// reports. Copies are deep; the destructor frees the three arrays and the name (a name that does not
// own its text frees nothing).
class zSTriangleMesh {
public:
  Z_REFLECT_OBJECT(zSTriangleMesh, zCNullClass, 0x001DA1E3, concrete)
  static void StaticConstructor(zCMetaClass* meta);

  zCTArray<zSVertex> m_aVertices;
  zCTArray<zSTriangle> m_aTriangles;
  zCTArray<zCString> m_asBoneNames;
  zCString m_sDbgName;

  zSTriangleMesh() = default;
  zSTriangleMesh(const zSTriangleMesh&) = default;
  zSTriangleMesh& operator=(const zSTriangleMesh&) = default;
  virtual ~zSTriangleMesh() = default;

  zUInt32 GetNbVertices() const { return m_aVertices.GetCount(); }
  zUInt32 GetNbTriangles() const { return m_aTriangles.GetCount(); }

  // Ray casts from origin through end over the triangles in mesh order; triangles with
  // |(V1 - V0) x (V2 - V0)|^2 <= 9e-12 are skipped. The hit is origin(1 - t) + end t. Nearest keeps the
  // smallest t, First stops at the first hit, FrontFaces at the first hit on a triangle facing origin.
  static zBool RaycastNearest(const zSTriangleMesh& mesh, const zCVec3& origin, const zCVec3& end, zCVec3& out);
  static zBool RaycastFirst(const zSTriangleMesh& mesh, const zCVec3& origin, const zCVec3& end, zCVec3& out);
  static zBool RaycastFrontFaces(const zCVec3& end, const zSTriangleMesh& mesh, const zCVec3& origin, zCVec3& out);
  // The ground under (q.x, q.z): the first triangle in order that is not steep (|n.y|/|n| >= 0.1) and
  // holds the point seen from above; colour (when given) gets its first vertex's colour.
  static zBool GetHeightAt(const zSTriangleMesh& mesh, const zCVec3& q, zCVec3& out, zCColor* colour = nullptr);

  // "uVersion", the triangles, the vertices, the bone names, "m_sDbgName". A mesh loaded without a
  // name is named after the file it came from.
  bool Serialize(zISerializer& serializer);
};

// Its arrays and name hold no pointer into the mesh itself.
Z_DECLARE_RELOCATABLE(zSTriangleMesh);
