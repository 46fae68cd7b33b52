// Mesh clean-up after import (welding, unused vertices and bones, splitting by bones), combining
// meshes and the small builders of code-made geometry.

#include "common/math/zGeomQueries.h"
#include "common/math/zMatrix4.h"
#include "common/math/zTriangleMesh.h"

#include <unordered_map>
#include <vector>
#include "common/math/zDoubleSteps.h"

namespace {

using namespace zdoublesteps;

// Old-to-new index table of a compaction.
using IndexTable = std::vector<zUInt>;

// The table needs a valid entry for every index a triangle holds. Triangles are neither dropped
// nor reordered, so one whose corners were welded together stays in the list with repeated
// indices.
void RewriteTriangles(zCTArray<zSTriangle>& triangles, const IndexTable& table) {
  for (zSTriangle& t : triangles) {
    t.m_uIndex0 = table[t.m_uIndex0];
    t.m_uIndex1 = table[t.m_uIndex1];
    t.m_uIndex2 = table[t.m_uIndex2];
  }
}

// Cuts the array to the kept vertices: storage freed when none is left, otherwise shrunk when half
// of it or more would stand empty (the array's own shrink rule).
void CutVertices(zCTArray<zSVertex>& vertices, zUInt kept) { vertices.Truncate(kept); }

// The grid cell of one coordinate: truncated through a 64-bit integer of which the low word is
// taken, then compared unsigned, so that negative cells (and the NaN of a flat box) land in the
// last cell with the overflow.
zUInt32 GridCell(zFloat c, zFloat min, zFloat scale) {
  constexpr D kLimit = 9223372036854775808.0; // 2^63
  // The difference and the product are each rounded to float. Equal coordinates give the same
  // cell, which is all that welding needs from the grid.
  const D q = F(D(F(D(c) - min)) * scale);
  // The range test keeps the cast defined. NaN fails both comparisons and takes INT64_MIN, whose
  // low word is 0, so a flat axis (0 times infinity) puts all its vertices in cell 0. A quotient
  // of -1 has the low word 0xFFFFFFFF and ends in cell 2047.
  const zInt64 i = (q > -kLimit && q < kLimit) ? static_cast<zInt64>(q) : INT64_MIN;
  const zUInt32 cell = static_cast<zUInt32>(static_cast<zUInt64>(i));
  return cell < 2047u ? cell : 2047u;
}

zCVec3 ScaleOf(const zCBox3& box) {
  zCVec3 s;
  // Cells per unit of length: an axis from 0 to 4 gives 512, so coordinate 1 falls in cell 512 and
  // coordinate 4 reaches 2048, which GridCell caps at 2047. An axis without extent divides by zero
  // and gives infinity, which GridCell copes with.
  for (zInt axis = 0; axis < 3; ++axis) s[axis] = F(2048.0 / (D(box.m_v3Max[axis]) - box.m_v3Min[axis]));
  return s;
}

// Borrowed, not owned: the array has to stay alive and in place for as long as zCompareVertices is
// called.
const zSVertex* s_pCompareVertices = nullptr;

} // namespace

// Welding.

zBool zSTriangleMesh::AreWeldEqual(const zSVertex& a, const zSVertex& b) {
  return a.m_v3Position == b.m_v3Position && a.m_v3Normal == b.m_v3Normal && a.m_v2TexCoord == b.m_v2TexCoord &&
         a.m_oColor == b.m_oColor;
}

zUInt zSTriangleMesh::Weld(zSTriangleMesh& mesh) {
  // The exhaustive search compares each vertex with all the kept ones, so its cost grows with the
  // square of the count. Exactly 100000 vertices still go that way.
  if (mesh.m_aVertices.GetCount() <= kWeldHashThreshold) return WeldExact(mesh.m_aVertices, mesh.m_aTriangles);
  zCBox3 box;
  ComputeBox(mesh, box);
  return WeldHashed(box, mesh.m_aVertices, mesh.m_aTriangles);
}

// Goes through the grid whatever the vertex count, unlike Weld.
zUInt zSTriangleMesh::WeldVerticesInGrid(zSTriangleMesh& mesh) {
  zCBox3 box;
  ComputeBox(mesh, box);
  return WeldHashed(box, mesh.m_aVertices, mesh.m_aTriangles);
}

// Compacts in place: the slots below kept hold the distinct vertices found so far, and kept never
// passes i, so no vertex is overwritten before it is read. For vertices A, B, A, C the table
// becomes 0, 1, 0, 2, C moves to slot 2 and the result is 1.
zUInt zSTriangleMesh::WeldExact(zCTArray<zSVertex>& vertices, zCTArray<zSTriangle>& triangles) {
  const zUInt count = vertices.GetCount();
  IndexTable table(count);
  zUInt kept = 0;
  for (zUInt i = 0; i < count; ++i) {
    zUInt k = 0;
    while (k < kept && !AreWeldEqual(vertices[k], vertices[i])) ++k;
    // The scan ran off the kept vertices without a match, so this one is new and k is already its
    // final index.
    if (k == kept) {
      if (kept != i) vertices[kept] = vertices[i];
      ++kept;
    }
    table[i] = k;
  }
  RewriteTriangles(triangles, table);
  CutVertices(vertices, kept);
  return count - kept;
}

// Equal vertices have equal positions and so the same key, which is why searching a single bucket
// is enough. The compaction and the table work as in WeldExact.
zUInt zSTriangleMesh::WeldHashed(const zCBox3& box, zCTArray<zSVertex>& vertices, zCTArray<zSTriangle>& triangles) {
  const zUInt count = vertices.GetCount();
  const zCVec3 scale = ScaleOf(box);
  // Each bucket lists its kept vertices in the order they were kept, so the first equal one found
  // is the one exhaustive comparison would find.
  std::unordered_map<zUInt32, std::vector<zUInt>> buckets;
  IndexTable table(count);
  zUInt kept = 0;
  for (zUInt i = 0; i < count; ++i) {
    const zCVec3& p = vertices[i].m_v3Position;
    // The fields overlap by one bit; that only merges buckets.
    const zUInt32 key = GridCell(p.m_fX, box.m_v3Min.m_fX, scale.m_fX) |
                        GridCell(p.m_fY, box.m_v3Min.m_fY, scale.m_fY) << 10 |
                        GridCell(p.m_fZ, box.m_v3Min.m_fZ, scale.m_fZ) << 20;
    // Looking up a new key creates its empty bucket, so the first vertex of a cell goes straight
    // through to being kept.
    std::vector<zUInt>& bucket = buckets[key];
    zBool found = false;
    for (zUInt k : bucket) {
      if (AreWeldEqual(vertices[k], vertices[i])) {
        table[i] = k;
        found = true;
        break;
      }
    }
    if (found) continue;
    if (kept != i) vertices[kept] = vertices[i];
    // The bucket records the slot the vertex now occupies, not i: later comparisons read the
    // compacted front of the array.
    bucket.push_back(kept);
    table[i] = kept++;
  }
  RewriteTriangles(triangles, table);
  CutVertices(vertices, kept);
  return count - kept;
}

// Counts the references to each vertex, then closes the gaps in order. With five vertices and the
// single triangle (0, 2, 4), the triangle becomes (0, 1, 2) and the result is 2.
zUInt zSTriangleMesh::RemoveUnusedVertices(zSTriangleMesh& mesh) {
  const zUInt count = mesh.m_aVertices.GetCount();
  std::vector<zUInt> uses(count, 0);
  for (const zSTriangle& t : mesh.m_aTriangles) {
    ++uses[t.m_uIndex0];
    ++uses[t.m_uIndex1];
    ++uses[t.m_uIndex2];
  }
  IndexTable table(count);
  zUInt kept = 0;
  for (zUInt i = 0; i < count; ++i) {
    // The table entry of a dropped vertex stays 0, but no triangle holds that index, so
    // RewriteTriangles does not read it.
    if (uses[i] == 0) continue;
    if (kept != i) mesh.m_aVertices[kept] = mesh.m_aVertices[i];
    table[i] = kept++;
  }
  CutVertices(mesh.m_aVertices, kept);
  RewriteTriangles(mesh.m_aTriangles, table);
  return count - kept;
}

zUInt zSTriangleMesh::RemoveUnusedBones(zSTriangleMesh& mesh) {
  const zUInt boneCount = mesh.m_asBoneNames.GetCount();
  if (boneCount == 0) return 0;
  // One counter for each value a bone byte can take, so even a byte beyond the name list indexes
  // within the table.
  zUInt uses[256] = {};
  for (const zSVertex& v : mesh.m_aVertices) {
    for (zInt s = 0; s < 4; ++s) {
      // A slot without positive weight does not keep its bone alive, whatever bone number it
      // holds.
      if (v.m_aSkinWeights[s] > 0.0f) ++uses[v.m_aSkinBones[s]];
    }
  }
  // Bytes that name no bone are left as they are.
  zInt table[256];
  for (zInt b = 0; b < 256; ++b) table[b] = b;
  zUInt next = 0, removed = 0;
  for (zUInt b = 0; b < boneCount && b < 256; ++b) {
    if (uses[b] != 0) {
      table[b] = static_cast<zInt>(next++);
    } else {
      table[b] = -1;
      // Names removed earlier have shifted the rest down, hence the correction. With four names of
      // which 1 and 3 are unused, RemoveAt gets 1 and then 2, and the table starts 0, -1, 1, -1.
      mesh.m_asBoneNames.RemoveAt(b - removed);
      ++removed;
    }
  }
  if (removed == 0) return 0;
  for (zSVertex& v : mesh.m_aVertices) {
    for (zInt s = 0; s < 4; ++s) {
      // Only weighted slots are renumbered. Their bones were counted above, so the -1 of a removed
      // bone never reaches a vertex; unweighted slots keep their old byte.
      if (v.m_aSkinWeights[s] > 0.0f) v.m_aSkinBones[s] = static_cast<zUInt8>(table[v.m_aSkinBones[s]]);
    }
  }
  return removed;
}

// Goes through the triangles in order and puts each into the first part whose bone list can take
// its bones, opening a new part when none can. Entry p of lists belongs to parts[first + p], so
// the two must grow together. A mesh with too many bone names but no triangles answers true
// without appending a part.
zBool zSTriangleMesh::SplitByBones(const zSTriangleMesh& mesh, zCTArray<zSTriangleMesh*>& parts) {
  if (mesh.m_asBoneNames.GetCount() <= kMaxPartBones) return false;
  std::vector<std::vector<zUInt8>> lists;
  // parts may already hold meshes from the caller; the new ones are counted from here.
  const zUInt first = parts.GetCount();
  for (const zSTriangle& t : mesh.m_aTriangles) {
    const zSVertex* corners[3] = {&mesh.m_aVertices[t.m_uIndex0], &mesh.m_aVertices[t.m_uIndex1],
                                  &mesh.m_aVertices[t.m_uIndex2]};
    // The distinct bones that really influence this triangle: at most 3 corners times 4 slots, 12,
    // so they fit any fresh list.
    std::vector<zUInt8> used;
    for (const zSVertex* v : corners) {
      for (zInt s = 0; s < 4; ++s) {
        if (!(v->m_aSkinWeights[s] > 0.0f)) continue;
        const zUInt8 bone = v->m_aSkinBones[s];
        bool seen = false;
        for (zUInt8 u : used) seen = seen || u == bone;
        if (!seen) used.push_back(bone);
      }
    }
    auto lacks = [](const std::vector<zUInt8>& list, zUInt8 bone) {
      for (zUInt8 b : list) {
        if (b == bone) return false;
      }
      return true;
    };
    // One past the last list stands for "no part found yet".
    zUInt chosen = static_cast<zUInt>(lists.size());
    for (zUInt p = 0; p < lists.size(); ++p) {
      zUInt missing = 0;
      for (zUInt8 bone : used) missing += lacks(lists[p], bone) ? 1u : 0u;
      // Only bones the list does not have yet count against the limit. A list of 40 takes a
      // triangle that brings 6 new bones (46) but not one that brings 8 (48).
      if (lists[p].size() + missing <= kMaxPartBones) {
        for (zUInt8 bone : used) {
          if (lacks(lists[p], bone)) lists[p].push_back(bone);
        }
        chosen = p;
        break;
      }
    }
    if (chosen == lists.size()) {
      lists.push_back(used);
      parts.Append(new zSTriangleMesh());
    }
    zSTriangleMesh& part = *parts[first + chosen];
    // Bound only after the push_back above, since growing lists can move its elements and would
    // leave an earlier reference dangling.
    const std::vector<zUInt8>& list = lists[chosen];
    const zUInt n = part.m_aVertices.GetCount();
    for (const zSVertex* corner : corners) {
      // Each triangle brings its own three copies, so the parts share no vertices between
      // triangles, even where the source did.
      zSVertex& v = part.m_aVertices.Append(*corner);
      for (zInt s = 0; s < 4; ++s) {
        if (!(v.m_aSkinWeights[s] > 0.0f)) continue;
        // Every weighted bone was put into the list before this point, so the search replaces the
        // 255. With the list 5, 9, 12, bone 9 becomes 1.
        zUInt8 local = 255;
        for (zUInt k = 0; k < list.size(); ++k) {
          if (list[k] == v.m_aSkinBones[s]) {
            local = static_cast<zUInt8>(k);
            break;
          }
        }
        v.m_aSkinBones[s] = local;
      }
    }
    part.m_aTriangles.Append({n, n + 1, n + 2});
  }
  // Names are filled in last because a list can still gain bones until the final triangle has been
  // placed. Their order must match the local numbers written into the vertices.
  for (zUInt p = 0; p < lists.size(); ++p) {
    zSTriangleMesh& part = *parts[first + p];
    for (zUInt8 bone : lists[p]) {
      // A bone byte past the name list (a malformed mesh) gets an empty name rather than a read
      // beyond the list.
      part.m_asBoneNames.Append(bone < mesh.m_asBoneNames.GetCount() ? mesh.m_asBoneNames[bone] : zCString());
    }
  }
  return true;
}

zBool zSTriangleMesh::HasUnsharedVertices(const zSTriangleMesh& mesh) {
  std::vector<bool> used(mesh.m_aVertices.GetCount(), false);
  for (const zSTriangle& t : mesh.m_aTriangles) {
    // All three corners are tested before any is marked, so a triangle that names the same vertex
    // twice does not count as sharing with itself.
    if (used[t.m_uIndex0] || used[t.m_uIndex1] || used[t.m_uIndex2]) return false;
    used[t.m_uIndex0] = used[t.m_uIndex1] = used[t.m_uIndex2] = true;
  }
  return true;
}

// Builds the new vertex array in triangle order, so vertices no triangle uses disappear. A mesh
// where HasUnsharedVertices is already true is rebuilt as well.
void zSTriangleMesh::Unshare(zSTriangleMesh& mesh) {
  zCTArray<zSVertex> unshared;
  const zUInt count = mesh.m_aTriangles.GetCount();
  for (zUInt t = 0; t < count; ++t) {
    zSTriangle& tri = mesh.m_aTriangles[t];
    unshared.Append(mesh.m_aVertices[tri.m_uIndex0]);
    unshared.Append(mesh.m_aVertices[tri.m_uIndex1]);
    unshared.Append(mesh.m_aVertices[tri.m_uIndex2]);
    // Only now may the old indices go, since the three copies above were read through them.
    // Triangle 2 becomes (6, 7, 8).
    tri = {3 * t, 3 * t + 1, 3 * t + 2};
  }
  // The old array stays in use until the loop ends, because later triangles still copy from it.
  mesh.m_aVertices = std::move(unshared);
}

// Combining.

void zSTriangleMesh::Append(const zSTriangleMesh& src, zSTriangleMesh& dst) {
  // Appending a mesh to itself would read from arrays while they grow, and the triangle loop would
  // run over its own additions, so a copy serves as the source.
  if (&src == &dst) {
    const zSTriangleMesh copy(src);
    Append(copy, dst);
    return;
  }
  // Taken before the insertion: it is the new index of the source's first vertex. With base 8 the
  // triangle (0, 1, 2) becomes (8, 9, 10).
  const zUInt base = dst.m_aVertices.GetCount();
  dst.m_aVertices.InsertCopies(base, src.m_aVertices.GetItems(), src.m_aVertices.GetCount());
  for (const zSTriangle& t : src.m_aTriangles) {
    dst.m_aTriangles.Append({t.m_uIndex0 + base, t.m_uIndex1 + base, t.m_uIndex2 + base});
  }
  dst.m_asBoneNames.InsertCopies(dst.m_asBoneNames.GetCount(), src.m_asBoneNames.GetItems(),
                                 src.m_asBoneNames.GetCount());
}

void zSTriangleMesh::AppendTransformed(const zSTriangleMesh& src, zSTriangleMesh& dst, const zCMatrix4& m) {
  // Marks where the appended vertices will begin, so the ones dst already had are not transformed.
  // That also holds when src and dst are the same mesh: only the second half is carried through m.
  const zUInt base = dst.m_aVertices.GetCount();
  Append(src, dst);
  for (zUInt i = base; i < dst.m_aVertices.GetCount(); ++i) {
    zSVertex& v = dst.m_aVertices[i];
    zCMatrix4::TransformPoint(v.m_v3Position, v.m_v3Position, m);
    zCMatrix4::TransformDirection(v.m_v3Normal, v.m_v3Normal, m);
    zCMatrix4::TransformDirection(v.m_v3Tangent, v.m_v3Tangent, m);
    zCMatrix4::TransformDirection(v.m_v3Binormal, v.m_v3Binormal, m);
  }
}

void zSTriangleMesh::MoveFrom(zSTriangleMesh& src, zSTriangleMesh& dst) {
  // Moving a mesh onto itself would end by clearing its own name.
  if (&src == &dst) return;
  dst.m_aVertices = std::move(src.m_aVertices);
  dst.m_aTriangles = std::move(src.m_aTriangles);
  dst.m_asBoneNames = std::move(src.m_asBoneNames);
  dst.m_sDbgName = src.m_sDbgName;
  src.m_sDbgName.Clear();
}

void zSTriangleMesh::CopyFrom(const zSTriangleMesh& src, zSTriangleMesh& dst) {
  dst.m_aVertices = src.m_aVertices;
  dst.m_aTriangles = src.m_aTriangles;
  dst.m_asBoneNames = src.m_asBoneNames;
  dst.m_sDbgName = src.m_sDbgName;
}

// Compares the area of each triangle with the limit and leaves the vertices alone, so some may end
// up unused; RemoveUnusedVertices drops those.
zUInt zSTriangleMesh::RemoveSmallTriangles(zSTriangleMesh& mesh, zFloat minArea) {
  zUInt count = mesh.m_aTriangles.GetCount();
  zUInt removed = 0;
  for (zUInt i = 0; i < count;) {
    if (minArea > GetTriangleArea(i, mesh)) {
      // The index i is not advanced after this, because the triangle just moved in has not been
      // tested yet. The order of the triangles is therefore not kept.
      mesh.m_aTriangles[i] = mesh.m_aTriangles[count - 1];
      --count;
      ++removed;
    } else {
      ++i;
    }
  }
  mesh.m_aTriangles.Truncate(count);
  return removed;
}

// Builders.

void zSTriangleMesh::SetBox(zSTriangleMesh& mesh, const zCVec3& min, const zCVec3& max) {
  const zFloat x0 = min.m_fX, y0 = min.m_fY, z0 = min.m_fZ, x1 = max.m_fX, y1 = max.m_fY, z1 = max.m_fZ;
  const zFloat dx = x1 - x0, dy = y1 - y0, dz = z1 - z0;
  struct Corner {
    zFloat x, y, z, u, v;
  };
  // Sides run round the box in u and up in v; bottom and top map z to u and x to v.
  const Corner corners[16] = {
      {x0, y0, z0, 0, 0},  {x0, y0, z1, dz, 0},  {x1, y0, z1, dz + dx, 0},  {x1, y0, z0, dx, 0},
      {x0, y1, z0, 0, dy}, {x0, y1, z1, dz, dy}, {x1, y1, z1, dz + dx, dy}, {x1, y1, z0, dx, dy},
      {x0, y0, z0, 0, 0},  {x0, y0, z1, dz, 0},  {x1, y0, z1, dz, dx},      {x1, y0, z0, 0, dx},
      {x0, y1, z0, 0, 0},  {x0, y1, z1, dz, 0},  {x1, y1, z1, dz, dx},      {x1, y1, z0, 0, dx},
  };
  // Sides use vertices 0 to 7, the bottom 8 to 11 and the top 12 to 15. With max above min on each
  // axis the windings make the face normals point outwards: the bottom triangle (8, 11, 10) gives
  // a normal along -y.
  static constexpr zSTriangle kTriangles[12] = {{8, 11, 10}, {8, 10, 9}, {12, 13, 14}, {12, 14, 15},
                                                {0, 1, 5},   {0, 5, 4},  {3, 0, 4},    {3, 4, 7},
                                                {2, 3, 7},   {2, 7, 6},  {1, 2, 6},    {1, 6, 5}};
  // The table above holds absolute indices, so the vertices have to start at 0.
  ClearGeometry(mesh);
  zSVertex* v = AddVertices(mesh, 16);
  for (zInt i = 0; i < 16; ++i) {
    v[i].m_v3Position = {corners[i].x, corners[i].y, corners[i].z};
    v[i].m_v2TexCoord = {corners[i].u, corners[i].v};
  }
  mesh.m_aTriangles.InsertCopies(0, kTriangles, 12);
  SetAllWhite(mesh);
}

void zSTriangleMesh::SetBoxCentred(zSTriangleMesh& mesh, const zCVec3& size) {
  // A size of (2, 4, 6) gives the box from (-1, -2, -3) to (1, 2, 3).
  const zCVec3 half = size * 0.5f;
  SetBox(mesh, -half, half);
}

zSVertex* zSTriangleMesh::AddVertices(zSTriangleMesh& mesh, zUInt n) {
  return mesh.m_aVertices.InsertEmpty(mesh.m_aVertices.GetCount(), n);
}

zSTriangle* zSTriangleMesh::AddTriangles(zSTriangleMesh& mesh, zUInt n) {
  return mesh.m_aTriangles.InsertUninit(mesh.m_aTriangles.GetCount(), n);
}

// The first new index is read before anything is added, and the triangles name vertices that exist
// only once AddVertices has run. Adding the vertices last lets their pointer be returned directly.
zSVertex* zSTriangleMesh::AddQuadIndices(zSTriangleMesh& mesh) {
  const zUInt a = mesh.m_aVertices.GetCount();
  zSTriangle* t = AddTriangles(mesh, 2);
  t[0] = {a, a + 1, a + 2};
  t[1] = {a + 2, a + 3, a};
  return AddVertices(mesh, 4);
}

zSVertex* zSTriangleMesh::AddQuad(zSTriangleMesh& mesh, const zCVec2& centre, const zCVec2& half, zFloat angle) {
  zSVertex* v = AddQuadIndices(mesh);
  // Corners run (-,-), (+,-), (+,+), (-,+); AddQuadUv relies on this order when it assigns its
  // texture coordinates.
  const zFloat ox[4] = {-half.m_fX, half.m_fX, half.m_fX, -half.m_fX};
  const zFloat oy[4] = {-half.m_fY, -half.m_fY, half.m_fY, half.m_fY};
  // Without a turn the corners are plain sums, free of sine and cosine rounding.
  if (angle == 0.0f) {
    for (zInt i = 0; i < 4; ++i) v[i].m_v3Position = {centre.m_fX + ox[i], centre.m_fY + oy[i], 0.0f};
    return v;
  }
  const zFloat s = zSin(angle), c = zCos(angle);
  for (zInt i = 0; i < 4; ++i) {
    // Turns the offset, not the finished position, so the centre stays where it is. For a quarter
    // turn (s = 1, c = 0) the offset (-2, -1) becomes (1, -2).
    const zFloat rx = F(D(ox[i]) * c - D(oy[i]) * s);
    const zFloat ry = F(D(ox[i]) * s + D(oy[i]) * c);
    v[i].m_v3Position = {centre.m_fX + rx, centre.m_fY + ry, 0.0f};
  }
  return v;
}

zSVertex* zSTriangleMesh::AddQuadUv(zSTriangleMesh& mesh, const zCVec2& centre, const zCVec2& half, zFloat angle,
                                    zFloat u0, zFloat v0, zFloat u1, zFloat v1) {
  zSVertex* v = AddQuad(mesh, centre, half, angle);
  v[0].m_v2TexCoord = {u0, v0};
  v[1].m_v2TexCoord = {u1, v0};
  v[2].m_v2TexCoord = {u1, v1};
  v[3].m_v2TexCoord = {u0, v1};
  return v;
}

zSVertex* zSTriangleMesh::AddQuads(zUInt n, zSTriangleMesh& mesh) {
  const zUInt a = mesh.m_aVertices.GetCount();
  zSTriangle* t = AddTriangles(mesh, 2 * n);
  for (zUInt i = 0; i < n; ++i) {
    // Four vertices per quad: with a = 4 the second quad starts at 8 and gets the triangles (8,
    // 10, 9) and (10, 8, 11).
    const zUInt b = a + 4 * i;
    t[2 * i] = {b, b + 2, b + 1};
    t[2 * i + 1] = {b + 2, b, b + 3};
  }
  return AddVertices(mesh, 4 * n);
}

zSVertex* zSTriangleMesh::AddTriangle(zSTriangleMesh& mesh) {
  const zUInt a = mesh.m_aVertices.GetCount();
  *AddTriangles(mesh, 1) = {a, a + 1, a + 2};
  return AddVertices(mesh, 3);
}

zSVertex* zSTriangleMesh::AddFan(zUInt n, zSTriangleMesh& mesh) {
  const zUInt a = mesh.m_aVertices.GetCount();
  // For n = 5 on an empty mesh this gives (0, 1, 2), (0, 2, 3), (0, 3, 4). Below 3 no triangle is
  // made, but the n vertices are still added.
  for (zUInt k = 2; k < n; ++k) mesh.m_aTriangles.Append({a, a + k - 1, a + k});
  return AddVertices(mesh, n);
}

// The caller provides room for 2m triangles, or 4m with both windings. For a = 0 and m = 2 with
// one winding it writes (0, 1, 2), (2, 1, 3), (2, 3, 4), (4, 3, 5); the swapped order in every
// second triangle keeps all of them facing the same way.
void zWriteRibbonTriangles(zUInt a, zSTriangle* out, zUInt m, zBool bothWindings) {
  for (zUInt i = 0; i < m; ++i) {
    const zUInt b = a + 1 + 2 * i;
    *out++ = {b - 1, b, b + 1};
    if (bothWindings) *out++ = {b + 1, b, b - 1};
    *out++ = {b + 1, b, b + 2};
    if (bothWindings) *out++ = {b + 2, b, b + 1};
  }
}

zSVertex* zSTriangleMesh::AddRibbon(zSTriangleMesh& mesh, zUInt m, zBool bothWindings) {
  const zUInt a = mesh.m_aVertices.GetCount();
  zWriteRibbonTriangles(a, AddTriangles(mesh, (bothWindings ? 4 : 2) * m), m, bothWindings);
  return AddVertices(mesh, 2 * m + 2);
}

zSVertex* zSTriangleMesh::SetRibbon(zSTriangleMesh& mesh, zUInt m, zBool bothWindings) {
  mesh.m_aVertices.Resize(2 * m + 2);
  // Old triangles go first, so that the strip starts at vertex 0 and is all the mesh contains.
  mesh.m_aTriangles.Truncate(0);
  zWriteRibbonTriangles(0, AddTriangles(mesh, (bothWindings ? 4 : 2) * m), m, bothWindings);
  return mesh.m_aVertices.GetItems();
}

// For each original triangle, looks for its first edge with p on it and cuts every triangle that
// uses the same two vertex indices, including the current one. Edges that merely coincide in
// position but use other vertices are not matched in that step.
void zSTriangleMesh::InsertPointOnEdges(zSTriangleMesh& mesh, const zCVec3& p) {
  // Halves appended during the run lie beyond this count and are not examined as starting
  // triangles.
  const zUInt initial = mesh.m_aTriangles.GetCount();
  for (zUInt t = 0; t < initial; ++t) {
    // A copy, because the cutting below overwrites this very triangle and can move the array.
    const zSTriangle tri = mesh.m_aTriangles[t];
    const zUInt corner[3] = {tri.m_uIndex0, tri.m_uIndex1, tri.m_uIndex2};
    for (zInt e = 0; e < 3; ++e) {
      const zUInt e0 = corner[e], e1 = corner[(e + 1) % 3];
      const zFloat f = zPointOnSegmentFraction(mesh.m_aVertices[e0].m_v3Position, mesh.m_aVertices[e1].m_v3Position, p);
      if (!(f > 0.0f)) continue;
      // Close to an end of the edge no vertex is added, but the search through this triangle's
      // edges still stops.
      if (f > 0.01f && f < 0.99f) {
        const zUInt v = mesh.m_aVertices.GetCount();
        AddVertices(mesh, 1)->m_v3Position = p;
        // Every triangle along that edge, either way round, is cut in two at the new vertex.
        const zUInt count = mesh.m_aTriangles.GetCount();
        for (zUInt k = 0; k < count; ++k) {
          const zSTriangle& other = mesh.m_aTriangles[k];
          const zUInt c[3] = {other.m_uIndex0, other.m_uIndex1, other.m_uIndex2};
          for (zInt j = 0; j < 3; ++j) {
            const zUInt a = c[j], b = c[(j + 1) % 3], x = c[(j + 2) % 3];
            if ((a == e0 && b == e1) || (a == e1 && b == e0)) {
              // Both halves keep the winding. Cutting (4, 5, 6) on edge 4-5 at the new vertex 9
              // gives (6, 4, 9) and (6, 9, 5).
              mesh.m_aTriangles[k] = {x, a, v};
              mesh.m_aTriangles.Append({x, v, b});
              // One cut per triangle; the Append may also have moved the array that other refers
              // to.
              break;
            }
          }
        }
      }
      break;
    }
  }
}

void zSTriangleMesh::Sweep(zSTriangleMesh& mesh, const zCTArray<zCVec3>& profile, const zCTArray<zCVec3>& path,
                           zInt mode, const zCVec3& aim) {
  const zUInt n = profile.GetCount(), m = path.GetCount();
  if (n == 0 || m == 0) {
    ClearGeometry(mesh);
    return;
  }
  // Closing needs more than two points, and the first and last must match. The repeated point then
  // gets no vertex of its own: a square given as five points has a ring of 4.
  const zBool closed = n > 2 && profile[0] == profile[n - 1];
  const zBool pathClosed = m > 2 && path[0] == path[m - 1];
  const zUInt ring = closed ? n - 1 : n;
  mesh.m_aVertices.Truncate(0);
  mesh.m_aTriangles.Truncate(0);
  // Vertices lie ring after ring, one ring per path point, so profile point k at path point r is r
  // * ring + k.
  zSVertex* v = AddVertices(mesh, m * ring);
  zFloat u = 0.0f;
  for (zUInt r = 0; r < m; ++r) {
    const zCVec3& P = path[r];
    // The texture u is the distance travelled along the path and w below is the distance along the
    // profile, both in world units.
    if (r > 0) u += zCVec3::Distance(P, path[r - 1]);
    zCVec3 across;
    if (mode == 2) {
      // The direction through the point: neighbour to neighbour, one segment at an open end, across
      // the seam of a closed path.
      zCVec3 prev = r > 0 ? path[r - 1] : (pathClosed ? path[m - 2] : P);
      zCVec3 next = r + 1 < m ? path[r + 1] : (pathClosed ? path[1] : P);
      zCVec3 d = next - prev;
      d.SafeNormalize();
      // Horizontal and at right angles to the path: with Up along +y and a path along +z this is
      // (1, 0, 0). Where the path runs parallel to Up the product is zero and the profile's x has
      // no effect.
      across = zCVec3::Cross(zCVec3::Up, d);
    } else if (mode == 1) {
      // The direction is normalised in all three dimensions, but only its x and z are used below.
      // From an offset of (3, 4, 0) it becomes (0.6, 0.8, 0), so a profile x of 10 moves the point
      // 6 sideways.
      across = P - aim;
      across.SafeNormalize();
    }
    zFloat w = 0.0f;
    for (zUInt k = 0; k < ring; ++k) {
      const zCVec3& Q = profile[k];
      if (k > 0) w += zCVec3::Distance(Q, profile[k - 1]);
      // Modes 1 and 2 use only x and y of the profile point; its z matters just in the mode that
      // adds the point as it is.
      zCVec3 pos;
      if (mode == 2) {
        pos = zCVec3::AddScaled(P, across, Q.m_fX) + zCVec3(0.0f, Q.m_fY, 0.0f);
      } else if (mode == 1) {
        pos = {P.m_fX + across.m_fX * Q.m_fX, P.m_fY + Q.m_fY, P.m_fZ + across.m_fZ * Q.m_fX};
      } else {
        pos = P + Q;
      }
      v[r * ring + k].m_v3Position = pos;
      v[r * ring + k].m_v2TexCoord = {u, w};
    }
  }
  // Written as r + 1 < m because the counts are unsigned; a single path point gives one ring and
  // no triangles.
  for (zUInt r = 0; r + 1 < m; ++r) {
    const zUInt a = r * ring, b = a + ring;
    // Runs to n, not ring, so that a closed profile also gets its last edge. With n = 5 and ring =
    // 4, k = 4 in the first strip gives (3, 7, 0) and (0, 7, 4). In an open profile k never
    // reaches ring.
    for (zUInt k = 1; k < n; ++k) {
      const zUInt cur = k == ring ? 0 : k; // the closing edge wraps to the first vertex
      mesh.m_aTriangles.Append({a + k - 1, b + k - 1, a + cur});
      mesh.m_aTriangles.Append({a + cur, b + k - 1, b + cur});
    }
  }
}

void zSTriangleMesh::SetAllUvs(zSTriangleMesh& mesh, const zCVec2& uv) {
  for (zSVertex& v : mesh.m_aVertices) v.m_v2TexCoord = uv;
}

void zSTriangleMesh::SetAllWhite(zSTriangleMesh& mesh) {
  for (zSVertex& v : mesh.m_aVertices) v.m_oColor = zCColor(1.0f, 1.0f, 1.0f, 1.0f);
}

// Vertex order.

void zSetCompareVertices(const zSVertex* vertices) { s_pCompareVertices = vertices; }

// Both arguments point to vertex indices, not to vertices, and zSetCompareVertices must have been
// called first. The first field that differs decides, so after a sort vertices with equal welding
// fields stand next to each other.
int zCompareVertices(const void* a, const void* b) {
  const zSVertex& x = s_pCompareVertices[*static_cast<const zUInt*>(a)];
  const zSVertex& y = s_pCompareVertices[*static_cast<const zUInt*>(b)];
  // The welding fields; z before y in position and normal.
  const zFloat fx[12] = {x.m_v3Position.m_fX, x.m_v3Position.m_fZ, x.m_v3Position.m_fY, x.m_v3Normal.m_fX,
                         x.m_v3Normal.m_fZ,   x.m_v3Normal.m_fY,   x.m_v2TexCoord.m_fX, x.m_v2TexCoord.m_fY,
                         x.m_oColor.m_fR,     x.m_oColor.m_fG,     x.m_oColor.m_fB,     x.m_oColor.m_fA};
  const zFloat fy[12] = {y.m_v3Position.m_fX, y.m_v3Position.m_fZ, y.m_v3Position.m_fY, y.m_v3Normal.m_fX,
                         y.m_v3Normal.m_fZ,   y.m_v3Normal.m_fY,   y.m_v2TexCoord.m_fX, y.m_v2TexCoord.m_fY,
                         y.m_oColor.m_fR,     y.m_oColor.m_fG,     y.m_oColor.m_fB,     y.m_oColor.m_fA};
  for (zInt i = 0; i < 12; ++i) {
    // A NaN is neither less nor greater, so such a field counts as a tie and the next one decides.
    if (fx[i] < fy[i]) return -1;
    if (fx[i] > fy[i]) return 1;
  }
  return 0;
}
