/*
 * Fills in the per-vertex data of a mesh from its positions, texture coordinates and triangle
 * indices: bounds, normals, tangents, baked light and skin weights. The per-face passes clear
 * their target fields, add one contribution per triangle to its three corners, then normalise the
 * sums, so vertices shared between triangles come out smooth. Baking light reads the normals
 * already stored in the mesh and therefore has to run after they are computed. Triangle indices
 * are used as they stand, without a range check here.
 */
#include "common/math/zTriangleMesh.h"

#include "common/math/zRandom.h"

#include <algorithm>
#include <cmath>
#include "common/math/zDoubleSteps.h"

namespace {

using namespace zdoublesteps;

const zCVec3& Position(const zSTriangleMesh& mesh, zUInt index) { return mesh.m_aVertices[index].m_v3Position; }

// The cross product of the two edges leaving the first corner. Its direction follows the winding
// and its length is twice the area, so one helper serves both the normals and the area.
zCVec3 FaceCross(const zSTriangleMesh& mesh, const zSTriangle& t) {
  const zCVec3& p0 = Position(mesh, t.m_uIndex0);
  return zCVec3::Cross(Position(mesh, t.m_uIndex1) - p0, Position(mesh, t.m_uIndex2) - p0);
}

// The tangent rule: divided by its length only when that is usable.
void NormalizeIfLong(zCVec3& v) {
  // A shorter vector is left at its own tiny length, so it adds almost nothing to the sums in
  // ComputeTangents.
  if (v.GetSquaredNorm() > zNORMALIZE_EPSILON) v.Normalize();
}

} // namespace

void zSTriangleMesh::ComputeBox(const zSTriangleMesh& mesh, zCBox3& out) {
  out.SetEmpty();
  for (const zSVertex& v : mesh.m_aVertices) {
    for (zInt axis = 0; axis < 3; ++axis) {
      const zFloat c = v.m_v3Position[axis];
      // Two separate tests rather than an else: the first vertex has to replace both ends of the
      // inverted empty box.
      if (!(c > out.m_v3Min[axis])) out.m_v3Min[axis] = c;
      if (!(c < out.m_v3Max[axis])) out.m_v3Max[axis] = c;
    }
  }
}

void zSTriangleMesh::ComputeNormals(zSTriangleMesh& mesh) {
  for (zSVertex& v : mesh.m_aVertices) v.m_v3Normal = zCVec3::Zero;
  for (const zSTriangle& t : mesh.m_aTriangles) {
    zCVec3 n = FaceCross(mesh, t);
    // A degenerate face has no direction; dividing its zero cross product would spread NaN over
    // every vertex it touches.
    if (!(n.GetNorm() > 0.0f)) continue;
    // Unit length before summing gives a sliver and a large face the same say in a shared vertex's
    // normal.
    n.Normalize();
    mesh.m_aVertices[t.m_uIndex0].m_v3Normal += n;
    mesh.m_aVertices[t.m_uIndex1].m_v3Normal += n;
    mesh.m_aVertices[t.m_uIndex2].m_v3Normal += n;
  }
  for (zSVertex& v : mesh.m_aVertices) {
    if (v.m_v3Normal.GetNorm() > 0.0f) v.m_v3Normal.Normalize();
  }
}

void zSTriangleMesh::ComputeTangents(zSTriangleMesh& mesh) {
  for (zSVertex& v : mesh.m_aVertices) {
    v.m_v3Tangent = zCVec3::Zero;
    v.m_v3Binormal = zCVec3::Zero;
  }
  for (const zSTriangle& t : mesh.m_aTriangles) {
    zSVertex& v0 = mesh.m_aVertices[t.m_uIndex0];
    zSVertex& v1 = mesh.m_aVertices[t.m_uIndex1];
    zSVertex& v2 = mesh.m_aVertices[t.m_uIndex2];
    // Float arithmetic on purpose: every product and difference is rounded before it is used.
    const zCVec3 e1 = v1.m_v3Position - v0.m_v3Position;
    const zCVec3 e2 = v2.m_v3Position - v0.m_v3Position;
    const zFloat du1 = v1.m_v2TexCoord.m_fX - v0.m_v2TexCoord.m_fX;
    const zFloat du2 = v2.m_v2TexCoord.m_fX - v0.m_v2TexCoord.m_fX;
    const zFloat dv1 = v1.m_v2TexCoord.m_fY - v0.m_v2TexCoord.m_fY;
    const zFloat dv2 = v2.m_v2TexCoord.m_fY - v0.m_v2TexCoord.m_fY;
    // Each combination cancels one texture direction: b runs along the line of constant v, tan
    // along that of constant u. With e1 = (1,0,0), e2 = (0,1,0) and texture corners (0,0), (1,0),
    // (0,1), b is (-1,0,0) and tan is (0,1,0).
    zCVec3 b = e2 * dv1 - e1 * dv2;
    NormalizeIfLong(b);
    zCVec3 tan = e2 * du1 - e1 * du2;
    NormalizeIfLong(tan);
    for (zSVertex* v : {&v0, &v1, &v2}) {
      v->m_v3Binormal += b;
      v->m_v3Tangent += tan;
    }
  }
  for (zSVertex& v : mesh.m_aVertices) {
    v.m_v3Binormal.SafeNormalize();
    v.m_v3Tangent.SafeNormalize();
  }
}

zFloat zSTriangleMesh::GetTriangleArea(zUInt triangle, const zSTriangleMesh& mesh) {
  return FaceCross(mesh, mesh.m_aTriangles[triangle]).GetNorm() * 0.5f;
}

void zSTriangleMesh::RandomPointOnTriangle(zUInt triangle, const zSTriangleMesh& mesh, zCVec3& out) {
  // sqrt spreads the first draw so that the points are uniform over the area, not crowded at V0.
  const zFloat r = zSqrt(zRandBias());
  const zFloat s = zRandBias();
  const zSTriangle& t = mesh.m_aTriangles[triangle];
  const zCVec3& p0 = Position(mesh, t.m_uIndex0);
  const zCVec3& p1 = Position(mesh, t.m_uIndex1);
  const zCVec3& p2 = Position(mesh, t.m_uIndex2);
  // The weights add up to 1 apart from rounding, which keeps the point in the triangle. For r =
  // 0.5 and s = 0.5 they are 0.5, 0.25 and 0.25.
  const D a = F(1.0 - r), b = F(D(r) * F(1.0 - s)), c = F(D(r) * s);
  for (zInt axis = 0; axis < 3; ++axis) out[axis] = F(a * p0[axis] + b * p1[axis] + c * p2[axis]);
}

void zSTriangleMesh::BakeDirectionalLight(const zCVec3& dir, zSTriangleMesh& mesh, const zCColor& light,
                                          const zCColor& ambient) {
  for (zSVertex& v : mesh.m_aVertices) {
    const zFloat k = zCVec3::Dot(v.m_v3Normal, dir);
    zFloat* c[3] = {&v.m_oColor.m_fR, &v.m_oColor.m_fG, &v.m_oColor.m_fB};
    const zFloat l[3] = {light.m_fR, light.m_fG, light.m_fB};
    const zFloat am[3] = {ambient.m_fR, ambient.m_fG, ambient.m_fB};
    for (zInt i = 0; i < 3; ++i) {
      // The old colour is the base of the product, so baking a second time multiplies onto the
      // first result.
      const D ch = *c[i];
      if (k < 0.0f) {
        // With channel 0.8, light 1, k = -0.5 and ambient 0.2 this gives 0.4 + 0.16 = 0.56.
        const zFloat lit = F(ch * l[i] * -D(k) + ch * am[i]);
        *c[i] = lit < 1.0f ? lit : 1.0f;
      } else {
        *c[i] = F(ch * am[i]);
      }
    }
  }
}

void zSTriangleMesh::ComputeSkinWeights(zCTArray<zSVertex>& vertices, const zCTArray<zCVec3>& bones,
                                        zFloat exponent, zUInt n) {
  const zUInt boneCount = bones.GetCount();
  // More influences than bones (or than slots) would read past the distance table.
  if (n > 4) n = 4;
  if (n > boneCount) n = boneCount;
  // Vertices keep their old bones and weights here; going on would test w[0] before it was ever
  // set.
  if (n == 0) return;
  struct Pair {
    zUInt bone;
    zFloat distance;
  };
  zCTArray<Pair> pairs;
  pairs.Resize(boneCount);
  for (zSVertex& v : vertices) {
    // Refilled for each vertex, because the sort below leaves the table in the previous vertex's
    // order.
    for (zUInt b = 0; b < boneCount; ++b) pairs[b] = {b, zCVec3::Distance(v.m_v3Position, bones[b])};
    std::sort(pairs.begin(), pairs.end(), [](const Pair& x, const Pair& y) { return x.distance < y.distance; });
    zFloat w[4];
    D sum = 0.0;
    for (zUInt i = 0; i < n; ++i) {
      // Distances 1 and 2 with exponent 2 give 1 and 0.25, which the division by the sum turns
      // into 0.8 and 0.2.
      w[i] = 1.0f / zPow(pairs[i].distance, exponent);
      sum += w[i];
    }
    // The nearest bone at (or vanishingly near) the vertex has an infinite weight: 1/0 would give
    // NaN weights, so the vertex follows that bone alone.
    const zBool onBone = std::isinf(w[0]);
    for (zUInt i = 0; i < n; ++i) {
      v.m_aSkinBones[i] = static_cast<zUInt8>(pairs[i].bone & 0xFFu);
      v.m_aSkinWeights[i] = onBone ? (i == 0 ? 1.0f : 0.0f) : F(w[i] / sum);
    }
    for (zUInt i = n; i < 4; ++i) v.m_aSkinBones[i] = 0;
  }
}

void zSTriangleMesh::ClearGeometry(zSTriangleMesh& mesh) {
  mesh.m_aTriangles.Clear();
  mesh.m_aVertices.Clear();
}
