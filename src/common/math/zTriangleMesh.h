#pragma once
// Triangle-mesh records: the vertex with its skin influences and the indexed triangle.

#include "common/core/zArray.h"
#include "common/core/zHeap.h"
#include "common/core/zString.h"
#include "common/math/zBox3.h"
#include "common/math/zColor.h"
#include "common/math/zVec.h"
#include "common/reflection/zSerializer.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

class zCMatrix4;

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
  Z_REFLECT_MEMBERS

  zUInt m_uIndex0;
  zUInt m_uIndex1;
  zUInt m_uIndex2;

  bool Serialize(zISerializer& serializer);
};

static_assert(sizeof(zSVertex) == 92, "vertex buffers and raw mesh files rely on the packed record");
static_assert(sizeof(zSTriangle) == 12, "three 32-bit indices");

// What the decode of a span of stored vertices, and of stored triangles, saw while each item
// passed through registers: the checks of a large loaded mesh read it instead of walking arrays
// that no longer fit the cache. A count of 0: nothing was decoded that way.
struct zSDecodedVertexFacts {
  zSize uCount = 0;
  zCVec3 v3Low, v3High;       // the extremes of the coordinates that are numbers
  bool bNotANumber = false;   // a coordinate of a position is not a number
  zUInt8 uHighestBone = 0;
};
struct zSDecodedTriangleFacts {
  zSize uCount = 0;
  zUInt32 uHighestIndex = 0;
};

// count stored vertices or triangles into memory that holds no items yet, noting the facts above
// where facts is not null.
void zDecodeStoredVertices(const zUInt8* in, zSize count, zSVertex* out, zSDecodedVertexFacts* facts);
void zDecodeStoredTriangles(const zUInt8* in, zSize count, zSTriangle* out, zSDecodedTriangleFacts* facts);

// The stored vertex, in the order of zSVertex::Serialize: position, normal, texture coordinates,
// (bone byte, weight) four times, tangent, binormal, colour.
template <>
struct zTRawRecord<zSVertex> {
  static constexpr zUInt32 kBytes = 12 + 12 + 8 + 4 * 5 + 12 + 12 + 16;
  static void Decode(const zUInt8* in, zSVertex& v) {
    const auto floats = [&in](zFloat* out, int n) {
      for (int i = 0; i < n; ++i, in += 4) out[i] = zRawFloat(in);
    };
    zFloat f[4];
    floats(f, 3), v.m_v3Position = zCVec3(f[0], f[1], f[2]);
    floats(f, 3), v.m_v3Normal = zCVec3(f[0], f[1], f[2]);
    floats(f, 2), v.m_v2TexCoord = zCVec2(f[0], f[1]);
    for (int i = 0; i < 4; ++i, in += 5) v.m_aSkinBones[i] = in[0], v.m_aSkinWeights[i] = zRawFloat(in + 1);
    floats(f, 3), v.m_v3Tangent = zCVec3(f[0], f[1], f[2]);
    floats(f, 3), v.m_v3Binormal = zCVec3(f[0], f[1], f[2]);
    floats(f, 4), v.m_oColor = zCColor(f[0], f[1], f[2], f[3]);
  }
  static void DecodeSpan(const zUInt8* in, zSize count, zSVertex* out, zSDecodedVertexFacts* facts = nullptr) {
    zDecodeStoredVertices(in, count, out, facts);
  }
};

// The stored triangle: its member list's three indices.
template <>
struct zTRawRecord<zSTriangle> {
  static constexpr zUInt32 kBytes = 12;
  static void Decode(const zUInt8* in, zSTriangle& t) {
    t.m_uIndex0 = zRawUInt32(in), t.m_uIndex1 = zRawUInt32(in + 4), t.m_uIndex2 = zRawUInt32(in + 8);
  }
  static void DecodeSpan(const zUInt8* in, zSize count, zSTriangle* out, zSDecodedTriangleFacts* facts = nullptr) {
    zDecodeStoredTriangles(in, count, out, facts);
  }
};

// A triangle mesh: vertices, triangles, the names of the bones its skin weights index, and a name for
// reports. Copies are deep; the destructor frees the three arrays and the name (a name that does not
// own its text frees nothing).
class zSTriangleMesh {
public:
  Z_REFLECT_OBJECT(zSTriangleMesh, zCNullClass, 0x001DA1E3, concrete)
  Z_REFLECT_MEMBERS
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

  // Clean-up after import. Vertices are equal for welding when position, normal, texture coordinates
  // and colour are equal as floats; of equal vertices the first supplies the rest (skin, tangents).
  // Every operation keeps the kept vertices in their order and answers how many it removed.
  static zBool AreWeldEqual(const zSVertex& a, const zSVertex& b);
  // Exhaustive comparison up to kWeldHashThreshold vertices, the hashed grid beyond.
  static constexpr zUInt kWeldHashThreshold = 100000;
  static zUInt Weld(zSTriangleMesh& mesh);
  static zUInt WeldExact(zCTArray<zSVertex>& vertices, zCTArray<zSTriangle>& triangles);
  // The same result through a grid of 2048 cells per axis over box (the box of the positions).
  static zUInt WeldHashed(const zCBox3& box, zCTArray<zSVertex>& vertices, zCTArray<zSTriangle>& triangles);
  // Older names used by the asset importer.
  static zUInt WeldVertices(zSTriangleMesh& mesh) { return WeldExact(mesh.m_aVertices, mesh.m_aTriangles); }
  static zUInt WeldVerticesInGrid(zSTriangleMesh& mesh);
  static zUInt RemoveUnusedVertices(zSTriangleMesh& mesh);
  // Bones no vertex uses with a weight above 0 leave the name list; the vertices are renumbered.
  static zUInt RemoveUnusedBones(zSTriangleMesh& mesh);
  // The renderer skins with at most kMaxPartBones bones per draw. A mesh with more bone names is cut
  // into parts, each with its own bone list, appended to parts as new heap meshes: the caller owns
  // them and frees each with delete. False (nothing appended) when no split is needed; the source
  // mesh is never changed.
  static constexpr zUInt kMaxPartBones = 47;
  static zBool SplitByBones(const zSTriangleMesh& mesh, zCTArray<zSTriangleMesh*>& parts);
  // True when no vertex is a corner of two triangles.
  static zBool HasUnsharedVertices(const zSTriangleMesh& mesh);
  // Gives every triangle three vertices of its own.
  static void Unshare(zSTriangleMesh& mesh);

  // Combining meshes.
  static void Append(const zSTriangleMesh& src, zSTriangleMesh& dst);
  // Also carries the appended vertices through m: positions as points, normals, tangents and
  // binormals by the 3x3 part, not renormalised.
  static void AppendTransformed(const zSTriangleMesh& src, zSTriangleMesh& dst, const zCMatrix4& m);
  // dst takes over the arrays and the name; src is left empty without storage.
  static void MoveFrom(zSTriangleMesh& src, zSTriangleMesh& dst);
  static void CopyFrom(const zSTriangleMesh& src, zSTriangleMesh& dst);
  // Triangles whose area is below minArea (strictly) are removed; the last triangle takes the place.
  static zUInt RemoveSmallTriangles(zSTriangleMesh& mesh, zFloat minArea);

  // Builders. Added vertices are default vertices (zero, white) unless stated; the pointers returned
  // stay valid until the vertex array next grows.
  // 16 white vertices and 12 triangles, texture coordinates in world units.
  static void SetBox(zSTriangleMesh& mesh, const zCVec3& min, const zCVec3& max);
  // The box centred on the origin with the given full size.
  static void SetBoxCentred(zSTriangleMesh& mesh, const zCVec3& size);
  static zSVertex* AddVertices(zSTriangleMesh& mesh, zUInt n);
  // Index values are left for the caller.
  static zSTriangle* AddTriangles(zSTriangleMesh& mesh, zUInt n);
  // A quad at z = 0 turned by angle about its centre: triangles (a, a+1, a+2), (a+2, a+3, a).
  static zSVertex* AddQuad(zSTriangleMesh& mesh, const zCVec2& centre, const zCVec2& half, zFloat angle);
  static zSVertex* AddQuadUv(zSTriangleMesh& mesh, const zCVec2& centre, const zCVec2& half, zFloat angle, zFloat u0,
                             zFloat v0, zFloat u1, zFloat v1);
  static zSVertex* AddQuadIndices(zSTriangleMesh& mesh);
  // n quads of the opposite winding: (b, b+2, b+1), (b+2, b, b+3).
  static zSVertex* AddQuads(zUInt n, zSTriangleMesh& mesh);
  static zSVertex* AddTriangle(zSTriangleMesh& mesh);
  // n - 2 triangles around the first of n vertices.
  static zSVertex* AddFan(zUInt n, zSTriangleMesh& mesh);
  // A strip of m steps: 2m + 2 vertices and 2m triangles (4m with both windings). Add appends to the
  // mesh; Set makes the mesh exactly that strip.
  static zSVertex* AddRibbon(zSTriangleMesh& mesh, zUInt m, zBool bothWindings);
  static zSVertex* SetRibbon(zSTriangleMesh& mesh, zUInt m, zBool bothWindings);
  // Splits the triangles along an edge through p (strictly between 1% and 99% of it) at a new vertex.
  static void InsertPointOnEdges(zSTriangleMesh& mesh, const zCVec3& p);
  // The profile repeated at every path point. Mode 0 adds it as it is; mode 2 turns its x across
  // the path direction; mode 1 turns its x along the direction from aim to the path point. A profile
  // whose first and last points are equal is closed.
  static void Sweep(zSTriangleMesh& mesh, const zCTArray<zCVec3>& profile, const zCTArray<zCVec3>& path, zInt mode,
                    const zCVec3& aim);
  static void SetAllUvs(zSTriangleMesh& mesh, const zCVec2& uv);
  static void SetAllWhite(zSTriangleMesh& mesh);

  // The raw mesh file: little-endian words 1, tag, triangle count, vertex count, then the 12-byte
  // triangles and the 92-byte vertices. A failed load leaves the mesh as it was; error (when given)
  // receives the reason of a failure.
  static zBool LoadRaw(zSTriangleMesh& mesh, zSz path, zUInt32 tag, zCString* error = nullptr);
  static zBool SaveRaw(const zSTriangleMesh& mesh, zSz path, zUInt32 tag, zCString* error = nullptr);

  // "uVersion", the triangles, the vertices, the bone names, "m_sDbgName". A mesh loaded without a
  // name is named after the file it came from.
  bool Serialize(zISerializer& serializer);
  // Serialize, and on a load the facts of the vertices and triangles where each array was decoded
  // from one span of input (counts of 0 where they were read another way).
  bool SerializeWithFacts(zISerializer& serializer, zSDecodedVertexFacts& vertices, zSDecodedTriangleFacts& triangles);
};

// Its arrays and name hold no pointer into the mesh itself.
Z_DECLARE_RELOCATABLE(zSTriangleMesh);

// Writes the triangles of a strip of m steps from vertex a: per step, with b = a + 1 + 2i,
// (b-1, b, b+1), (b+1, b, b+2); with both windings also each reversed right after it.
void zWriteRibbonTriangles(zUInt a, zSTriangle* out, zUInt m, zBool bothWindings);

// A qsort comparison of two vertex indices into the vertex array made current by
// zSetCompareVertices: by position x, z, y, normal x, z, y, u, v, red, green, blue, alpha.
// The array is one process-wide pointer: main thread only.
void zSetCompareVertices(const zSVertex* vertices);
int zCompareVertices(const void* a, const void* b);
