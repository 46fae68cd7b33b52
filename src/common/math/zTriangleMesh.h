#pragma once
// Triangle-mesh records: the vertex with its skin influences and the indexed triangle.

#include "common/core/zArray.h"
#include "common/core/zHeap.h"
#include "common/core/zString.h"
#include "common/math/zBox3.h"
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
  Z_HEAP_OPERATORS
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

  // What the renderer and physics derive from positions and texture coordinates.
  // The box of the vertex positions; the empty box (min +FLT_MAX, max -FLT_MAX) for no vertices.
  static void ComputeBox(const zSTriangleMesh& mesh, zCBox3& out);
  // Smooth normals: the unit face normals of the triangles summed per vertex, then normalised.
  // Degenerate triangles add nothing and a vertex without a usable face keeps the zero normal.
  static void ComputeNormals(zSTriangleMesh& mesh);
  // Tangents (direction of growing u) and binormals (growing v) per vertex, summed over the faces.
  static void ComputeTangents(zSTriangleMesh& mesh);
  static zFloat GetTriangleArea(zUInt triangle, const zSTriangleMesh& mesh);
  // Two draws of the shared generator (zRand), uniform over the triangle in steps of 0.001.
  static void RandomPointOnTriangle(zUInt triangle, const zSTriangleMesh& mesh, zCVec3& out);
  // Lights the vertex colours in place: with k = n.dir, faces turned to the light (k < 0) get
  // min(1, c light (-k) + c ambient) per channel, the others c ambient. Alpha is kept.
  static void BakeDirectionalLight(const zCVec3& dir, zSTriangleMesh& mesh, const zCColor& light,
                                   const zCColor& ambient);
  // Skin weights from bone positions: the n nearest bones (n in 1..4, at most the bone count) weigh
  // 1/d^exponent, normalised to a sum of 1; slots n..3 get bone 0 and keep their weights. A vertex
  // lying on a bone is bound to that bone alone.
  static void ComputeSkinWeights(zCTArray<zSVertex>& vertices, const zCTArray<zCVec3>& bones, zFloat exponent,
                                 zUInt n);
  // Frees the triangles and vertices; the bone names and the name stay.
  static void ClearGeometry(zSTriangleMesh& mesh);

  // "uVersion", the triangles, the vertices, the bone names, "m_sDbgName". A mesh loaded without a
  // name is named after the file it came from.
  bool Serialize(zISerializer& serializer);
};

// Its arrays and name hold no pointer into the mesh itself.
Z_DECLARE_RELOCATABLE(zSTriangleMesh);
