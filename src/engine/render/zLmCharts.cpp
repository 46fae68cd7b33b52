/*
 * Cuts a triangle mesh into charts for light mapping, packs them into lumel grids and records a
 * series of edge collapses. A caller adds vertices, then the triangles that index them, then runs
 * BuildCharts, whose steps each build on the last: flood fill, one cluster per triangle, greedy
 * merging, splitting of render vertices, and packing per group. Weld vertices carry the
 * connections between triangles, render vertices the normals and light-map coordinates, and the
 * arrays refer to one another by index. BuildProgressiveMesh relies on the split render vertices
 * to tell where a chart ends.
 */
#include "engine/render/zLmCharts.h"

#include "common/math/zFloatRect.h"
#include "common/math/zRandom.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Works as the refusal value: the searches for a merge partner or a collapse target start from it
// and accept only smaller costs, so a pair with this cost is not picked.
constexpr zFloat kLmNoMerge = 100000000.0f;
constexpr zFloat kLmMaxMergedArea = 35000000.0f;
// Clusters pack into light-map pages of this side (the lighting half's page size): the coordinates
// are written against it, not against the group's own grid.
constexpr zFloat kLmPageSide = 1024.0f;

// Each channel stays below one half: the largest value is 254 / 512, about 0.496.
zCColor LmRandomColour() {
  const zFloat r = zFloat(zRand() % 255) / 512.0f;
  const zFloat g = zFloat(zRand() % 255) / 512.0f;
  const zFloat b = zFloat(zRand() % 255) / 512.0f;
  return {r, g, b, 1.0f};
}

// A degenerate face keeps a zero normal rather than spreading NaN through the costs.
zCVec3 LmNormalised(const zCVec3& v) {
  zCVec3 n = v;
  const zFloat len = n.GetNorm();
  return len > 0.0f ? n * (1.0f / len) : zCVec3();
}

// The comparisons include equality, so rectangles that merely share an edge coordinate count as
// overlapping. That is why zLmPackRect starts its candidates one past GetRight() or GetBottom().
bool LmRectsOverlap(const zCIntRect& a, const zCIntRect& b) {
  return a.GetLeft() <= b.GetRight() && b.GetLeft() <= a.GetRight() && a.GetTop() <= b.GetBottom() &&
         b.GetTop() <= a.GetBottom();
}

void LmAppendUnique(zCTArray<zInt>& list, zInt value) {
  for (zInt v : list)
    if (v == value) return;
  list.Append(value);
}

}  // namespace

// Returns 0, 1 or 2 for an axis pointing its positive way and 3, 4 or 5 for the negative way:
// (0.2, -0.9, 0.3) gives 4. Equal sizes go to the later axis, so (1, 1, 0) gives 1, and a zero
// normal gives 2.
zInt zLmDominantDirection(const zCVec3& v) {
  const zFloat ax = std::fabs(v.m_fX), ay = std::fabs(v.m_fY), az = std::fabs(v.m_fZ);
  zInt axis = 2;
  if (ax > ay && std::max(ax, ay) > az)
    axis = 0;
  else if (ay > az)
    axis = 1;
  return v[axis] < 0.0f ? axis + 3 : axis;
}

// Opposite directions share their axes, because only code % 3 counts. Codes 1 and 4 both project
// onto z for U and x for V.
zInt zLmProjectionAxisU(zInt code) { return (code % 3 + 1) % 3; }
zInt zLmProjectionAxisV(zInt code) { return (code % 3 + 2) % 3; }

// ---------------------------------------------------------------------------------------------------
// Lumel grid and packing

void zCLmLumelGrid::Resize(zInt width, zInt height) {
  const zUInt old = m_aoLumels.GetCount();
  const zUInt count = zUInt(width * height);
  m_aoLumels.Resize(count);
  for (zUInt i = old; i < count; ++i) m_aoLumels[i] = zSLmLumel{};
  m_iWidth = width;
  m_iHeight = height;
}

// Tries positions beside what is already placed: first to the right of each rectangle, level with
// its top, then under each one, level with its left side. The first free spot wins, so the order
// of m_aoPlaced decides the layout. The caller has to append the rectangle itself, and out is
// untouched when false is returned.
bool zLmPackRect(const zSLmPackRegion& region, zInt width, zInt height, zCInt2& out) {
  const zCIntRect& r = region.m_oRegion;
  auto fits = [&](zInt x, zInt y) {
    const zCIntRect c(x, y, width, height);
    if (c.GetLeft() < r.GetLeft() || c.GetTop() < r.GetTop() || c.GetRight() > r.GetRight() ||
        c.GetBottom() > r.GetBottom())
      return false;
    for (const zCIntRect& p : region.m_aoPlaced)
      if (LmRectsOverlap(c, p)) return false;
    return true;
  };
  if (region.m_aoPlaced.IsEmpty()) {
    if (!fits(r.GetLeft(), r.GetTop())) return false;
    out = zCInt2(r.GetLeft(), r.GetTop());
    return true;
  }
  for (const zCIntRect& p : region.m_aoPlaced)
    if (fits(p.GetRight() + 1, p.GetTop())) {
      out = zCInt2(p.GetRight() + 1, p.GetTop());
      return true;
    }
  for (const zCIntRect& p : region.m_aoPlaced)
    if (fits(p.GetLeft(), p.GetBottom() + 1)) {
      out = zCInt2(p.GetLeft(), p.GetBottom() + 1);
      return true;
    }
  return false;
}

// ---------------------------------------------------------------------------------------------------
// Filling

zCLmMesh::~zCLmMesh() {
  // The mesh owns its groups, and each group owns its triangle lists and its grid. The lists come
  // from new[] in BuildGroups and so need delete[].
  for (zSLmGroup* g : m_apGroups) {
    delete[] g->m_paoGroupTriangles;
    delete g->m_pLumelGrid;
    delete g;
  }
}

// Makes one weld vertex per render vertex, without looking for others at the same place. Points at
// one position are not joined here, so triangles that should be neighbours have to use the same
// vertex index.
zSLmWeldVertex& zCLmMesh::AddVertex(const zSLmRenderVertex& vertex) {
  zSLmRenderVertex& copy = m_aoRenderVertices.Append(vertex);
  zSLmWeldVertex& weld = m_aoWeldVertices.AppendDefault();
  weld.m_v3Position = vertex.m_v3Position;
  copy.m_iWeld = zInt(m_aoWeldVertices.GetCount()) - 1;
  return weld;
}

// The corners must already be in m_aoRenderVertices, because their weld indices and positions are
// read here. Each corner's weld vertex then lists the new triangle, and those lists are what the
// neighbour searches walk.
void zCLmMesh::AddTriangle(zInt r0, zInt r1, zInt r2, zInt keyA) {
  zSLmTriangle t;
  const zInt r[3] = {r0, r1, r2};
  for (zInt k = 0; k < 3; ++k) {
    t.m_aiRender[k] = r[k];
    t.m_aiWeld[k] = m_aoRenderVertices[zUInt(r[k])].m_iWeld;
  }
  t.m_iKeyA = keyA;
  t.m_v3Normal = FaceNormal(t);
  const zInt index = zInt(m_aoTriangles.GetCount());
  m_aoTriangles.Append(t);
  for (zInt k = 0; k < 3; ++k) m_aoWeldVertices[zUInt(t.m_aiWeld[k])].m_aiTriangles.Append(index);
}

// Reads the render positions, so a stored normal goes out of date when a corner's render index
// changes to another place. Collapse calls this again for that reason.
zCVec3 zCLmMesh::FaceNormal(const zSLmTriangle& t) const {
  const zCVec3& v0 = m_aoRenderVertices[zUInt(t.m_aiRender[0])].m_v3Position;
  const zCVec3& v1 = m_aoRenderVertices[zUInt(t.m_aiRender[1])].m_v3Position;
  const zCVec3& v2 = m_aoRenderVertices[zUInt(t.m_aiRender[2])].m_v3Position;
  return LmNormalised(zCVec3::Cross(v1 - v0, v2 - v0));
}

zFloat zCLmMesh::TriangleArea(const zSLmTriangle& t) const {
  const zCVec3& v0 = m_aoWeldVertices[zUInt(t.m_aiWeld[0])].m_v3Position;
  const zCVec3& v1 = m_aoWeldVertices[zUInt(t.m_aiWeld[1])].m_v3Position;
  const zCVec3& v2 = m_aoWeldVertices[zUInt(t.m_aiWeld[2])].m_v3Position;
  return zCVec3::Cross(v1 - v0, v2 - v0).GetNorm() * 0.5f;
}

// The first two triangles of a's list that also use b.
zInt zCLmMesh::EdgeTriangles(zInt a, zInt b, zInt out[2]) const {
  // Both slots are set before the search, so a border edge leaves -1 in the second and OtherSideOf
  // can do without the count. The search stops at two, so an edge used by three triangles also
  // reports 2.
  out[0] = out[1] = -1;
  zInt n = 0;
  for (zInt t : m_aoWeldVertices[zUInt(a)].m_aiTriangles) {
    const zSLmTriangle& tri = m_aoTriangles[zUInt(t)];
    if (tri.m_aiWeld[0] == b || tri.m_aiWeld[1] == b || tri.m_aiWeld[2] == b) {
      out[n++] = t;
      if (n == 2) break;
    }
  }
  return n;
}

// The triangle across a boundary edge: the edge triangle of another cluster.
zInt zCLmMesh::OtherSideOf(zInt cluster, const zSLmEdge& e) const {
  zInt tris[2];
  EdgeTriangles(e.m_iA, e.m_iB, tris);
  for (zInt t : tris)
    if (t >= 0 && m_aoTriangles[zUInt(t)].m_iCluster != cluster) return t;
  return -1;
}

// ---------------------------------------------------------------------------------------------------
// Charts

void zCLmMesh::BuildCharts() {
  FloodFillChartGroups();
  MakeClusters();
  MergeClusters();
  // This has to come before BuildGroups: it gives the corners new render indices, which
  // BuildGroups copies into the group lists and writes coordinates through.
  SplitRenderVertices();
  BuildGroups();
}

// Numbers regions of triangles that are joined by edges and share the dominant direction and both
// keys. Merging later stays within one number.
void zCLmMesh::FloodFillChartGroups() {
  const zUInt count = m_aoTriangles.GetCount();
  zCTArray<zUInt8> assigned, visited;
  assigned.Resize(count);
  visited.Resize(count);
  for (zUInt i = 0; i < count; ++i) assigned[i] = 0;
  zCTArray<zInt> stack;
  zInt group = 0;
  for (zUInt seed = 0; seed < count; ++seed) {
    if (assigned[seed]) continue;
    const zCColor colour = LmRandomColour();
    for (zUInt i = 0; i < count; ++i) visited[i] = 0;
    stack.Append(zInt(seed));
    while (!stack.IsEmpty()) {
      const zInt t = stack.GetLast();
      stack.RemoveLast();
      visited[zUInt(t)] = 1;
      assigned[zUInt(t)] = 1;
      zSLmTriangle& tri = m_aoTriangles[zUInt(t)];
      // An excluded triangle is marked as done but gets no number and passes nothing on, though as
      // a seed it still uses one up.
      if (tri.m_bExcluded) continue;
      tri.m_cColor = colour;
      tri.m_iChartGroup = group;
      const zInt code = zLmDominantDirection(tri.m_v3Normal);
      for (zInt k = 0; k < 3; ++k) {
        zInt edge[2];
        EdgeTriangles(tri.m_aiWeld[k], tri.m_aiWeld[(k + 1) % 3], edge);
        // The neighbour is whichever of the two is not t. If t is not among them, the edge is
        // treated as closed.
        const zInt other = edge[0] == t ? edge[1] : edge[1] == t ? edge[0] : -1;
        if (other < 0 || visited[zUInt(other)]) continue;
        const zSLmTriangle& o = m_aoTriangles[zUInt(other)];
        if (zLmDominantDirection(o.m_v3Normal) == code && o.m_iKeyA == tri.m_iKeyA && o.m_iKeyB == tri.m_iKeyB)
          stack.Append(other);
      }
    }
    ++group;
  }
}

// Starts with one cluster per triangle, both under the same index. Cluster indices stay valid
// through merging, which empties slots but does not remove them.
void zCLmMesh::MakeClusters() {
  m_aoClusters.Clear();
  for (zUInt i = 0; i < m_aoTriangles.GetCount(); ++i) {
    zSLmTriangle& t = m_aoTriangles[i];
    zSLmCluster& c = m_aoClusters.AppendDefault();
    c.m_cColor = LmRandomColour();
    c.m_aiTriangles.Append(zInt(i));
    c.m_iChartGroup = t.m_iChartGroup;
    c.m_v3Normal = t.m_v3Normal;
    c.m_av3NormalExtremes[0] = c.m_av3NormalExtremes[1] = t.m_v3Normal;
    zFloat perimeter = 0.0f;
    for (zInt k = 0; k < 3; ++k) {
      const zSLmEdge e{t.m_aiWeld[k], t.m_aiWeld[(k + 1) % 3]};
      c.m_aoBoundary.Append(e);
      perimeter += zCVec3::Distance(m_aoWeldVertices[zUInt(e.m_iA)].m_v3Position,
                                    m_aoWeldVertices[zUInt(e.m_iB)].m_v3Position);
    }
    c.m_iDirection = zLmDominantDirection(c.m_v3Normal);
    c.m_fArea = TriangleArea(t);
    c.m_fPerimeter = perimeter;
    t.m_iCluster = zInt(i);
    t.m_cColor = c.m_cColor;
  }
  // Costs wait for a second loop because they look up the clusters of neighbouring triangles,
  // which must all be set first.
  for (zUInt i = 0; i < m_aoClusters.GetCount(); ++i) ComputeBestMerge(zInt(i));
}

// Lists each cluster across the border once, however many edges are shared. Clusters from another
// chart group are left out, so they cannot become partners.
void zCLmMesh::CollectNeighbours(zInt cluster, zCTArray<zInt>& out) const {
  out.Clear();
  const zSLmCluster& c = m_aoClusters[zUInt(cluster)];
  for (const zSLmEdge& e : c.m_aoBoundary) {
    const zInt t = OtherSideOf(cluster, e);
    if (t < 0) continue;
    const zSLmTriangle& tri = m_aoTriangles[zUInt(t)];
    if (tri.m_iChartGroup == c.m_iChartGroup) LmAppendUnique(out, tri.m_iCluster);
  }
}

// Edges between the two clusters disappear from the boundary, so their length leaves the perimeter
// once from each side.
zFloat zCLmMesh::MergedPerimeter(zInt p, zInt q) const {
  // Two halves of a unit square each have a perimeter of 3.414. The diagonal, 1.414 long, is taken
  // off twice, leaving 6.828 - 2.828 = 4.
  zFloat perimeter = m_aoClusters[zUInt(p)].m_fPerimeter + m_aoClusters[zUInt(q)].m_fPerimeter;
  const zInt pair[2][2] = {{p, q}, {q, p}};
  for (const auto& pq : pair)
    for (const zSLmEdge& e : m_aoClusters[zUInt(pq[0])].m_aoBoundary) {
      const zInt t = OtherSideOf(pq[0], e);
      if (t >= 0 && m_aoTriangles[zUInt(t)].m_iCluster == pq[1])
        perimeter -= zCVec3::Distance(m_aoWeldVertices[zUInt(e.m_iA)].m_v3Position,
                                      m_aoWeldVertices[zUInt(e.m_iB)].m_v3Position);
    }
  return perimeter;
}

zFloat zCLmMesh::MergeCost(zInt p, zInt q) const {
  const zSLmCluster& cp = m_aoClusters[zUInt(p)];
  const zSLmCluster& cq = m_aoClusters[zUInt(q)];
  const zFloat area = cp.m_fArea + cq.m_fArea;
  if (cp.m_iDirection != cq.m_iDirection || area > kLmMaxMergedArea) return kLmNoMerge;
  const zFloat pi4 = 4.0f * std::numbers::pi_v<zFloat>;
  const zFloat perimeter = MergedPerimeter(p, q);
  // Perimeter squared over 4 pi times the area is 1 for a circle and grows as a shape gets more
  // ragged. For two halves of a unit square each part has 1.855 and the whole 1.273, so the second
  // term of the cost is (1.273 - 1.855) / 1.273 = -0.457. With equal normals the first term is 0
  // and the merge counts as a gain; a bend between the normals adds cost in proportion to the
  // area.
  const zFloat compactP = cp.m_fPerimeter * cp.m_fPerimeter / (pi4 * cp.m_fArea);
  const zFloat compactQ = cq.m_fPerimeter * cq.m_fPerimeter / (pi4 * cq.m_fArea);
  const zFloat compactM = perimeter * perimeter / (pi4 * area);
  const zFloat bend = 1.0f - zCVec3::Dot(cp.m_v3Normal, cq.m_v3Normal);
  return bend * bend * area + (compactM - std::max(compactP, compactQ)) / compactM;
}

// Finds the cluster's cheapest partner, or -1 when there is none. Any cost below kLmNoMerge will
// do, even a positive one, so merging goes on until facing, chart group or area forbids it. On
// equal costs the neighbour found first stays.
void zCLmMesh::ComputeBestMerge(zInt cluster) {
  zSLmCluster& c = m_aoClusters[zUInt(cluster)];
  c.m_fBestCost = kLmNoMerge;
  c.m_iPartner = -1;
  // A cluster emptied by Merge ends here without a partner, which keeps MergeClusters from picking
  // it again.
  if (c.m_aiTriangles.IsEmpty()) return;
  zCTArray<zInt> neighbours;
  CollectNeighbours(cluster, neighbours);
  for (zInt n : neighbours) {
    const zFloat cost = MergeCost(cluster, n);
    if (cost < c.m_fBestCost) {
      c.m_fBestCost = cost;
      c.m_iPartner = n;
    }
  }
}

void zCLmMesh::Merge(zInt p, zInt q) {
  zSLmCluster& cp = m_aoClusters[zUInt(p)];
  zSLmCluster& cq = m_aoClusters[zUInt(q)];
  // The perimeter and both boundaries are worked out while the triangles still carry their old
  // cluster numbers. Once q's triangles are renumbered, OtherSideOf no longer sees a border
  // between the two, and the shared edges would stay in p's boundary.
  const zFloat perimeter = MergedPerimeter(p, q);
  zCTArray<zSLmEdge> boundary;
  for (const zSLmEdge& e : cp.m_aoBoundary) {
    const zInt t = OtherSideOf(p, e);
    if (t < 0 || m_aoTriangles[zUInt(t)].m_iCluster != q) boundary.Append(e);
  }
  for (const zSLmEdge& e : cq.m_aoBoundary) {
    const zInt t = OtherSideOf(q, e);
    if (t < 0 || m_aoTriangles[zUInt(t)].m_iCluster != p) boundary.Append(e);
  }
  for (zInt t : cq.m_aiTriangles) cp.m_aiTriangles.Append(t);
  for (zInt t : cp.m_aiTriangles) {
    m_aoTriangles[zUInt(t)].m_iCluster = p;
    m_aoTriangles[zUInt(t)].m_cColor = cp.m_cColor;
  }
  cp.m_aoBoundary = boundary;
  cp.m_fPerimeter = perimeter;
  cp.m_fArea += cq.m_fArea;
  // The merged area (not P's own) weighs P's old normal.
  cp.m_v3Normal = LmNormalised(cp.m_v3Normal * cp.m_fArea + cq.m_v3Normal * cq.m_fArea);
  const zCVec3 candidates[4] = {cp.m_av3NormalExtremes[0], cp.m_av3NormalExtremes[1], cq.m_av3NormalExtremes[0],
                                cq.m_av3NormalExtremes[1]};
  // Of the four extremes of both parts, the one leaning furthest from the new normal and the one
  // closest to it are kept.
  zFloat least = kLmNoMerge, greatest = -kLmNoMerge;
  zCVec3 leastN = candidates[0], greatestN = candidates[0];
  for (const zCVec3& n : candidates) {
    const zFloat d = std::clamp(zCVec3::Dot(n, cp.m_v3Normal), -kLmNoMerge, kLmNoMerge);
    if (d < least) {
      least = d;
      leastN = n;
    }
    if (d > greatest) {
      greatest = d;
      greatestN = n;
    }
  }
  cp.m_av3NormalExtremes[0] = leastN;
  cp.m_av3NormalExtremes[1] = greatestN;
  cq.m_aiTriangles.Clear();
  cq.m_aoBoundary.Clear();
}

// Each round merges the cheapest pair in the mesh and refreshes only the clusters that the merge
// touches. A round empties one cluster, so the loop ends.
void zCLmMesh::MergeClusters() {
  zCTArray<zInt> affected, neighbours;
  for (;;) {
    zInt best = -1;
    for (zUInt i = 0; i < m_aoClusters.GetCount(); ++i) {
      const zSLmCluster& c = m_aoClusters[i];
      if (c.m_iPartner >= 0 && (best < 0 || c.m_fBestCost < m_aoClusters[zUInt(best)].m_fBestCost)) best = zInt(i);
    }
    if (best < 0) break;
    const zInt q = m_aoClusters[zUInt(best)].m_iPartner;
    // The neighbours have to be collected before Merge, which clears q's boundary. They need new
    // costs because their partner may have been q, or because the merged cluster now has another
    // shape.
    affected.Clear();
    affected.Append(best);
    LmAppendUnique(affected, q);
    CollectNeighbours(best, neighbours);
    for (zInt n : neighbours) LmAppendUnique(affected, n);
    CollectNeighbours(q, neighbours);
    for (zInt n : neighbours) LmAppendUnique(affected, n);
    Merge(best, q);
    for (zInt c : affected) ComputeBestMerge(c);
  }
  for (zUInt i = 0; i < m_aoClusters.GetCount(); ++i) ComputeBestMerge(zInt(i));
}

// Gives each cluster its own copy of the render vertices it uses, so a corner on a border can hold
// a different light-map coordinate for each side. A vertex used by three clusters becomes three
// copies with the same weld index.
void zCLmMesh::SplitRenderVertices() {
  zCTArray<zSLmRenderVertex> copies;
  zCTArray<zInt> copyOf, stamp, welds;
  const zUInt oldCount = m_aoRenderVertices.GetCount();
  copyOf.Resize(oldCount);
  stamp.Resize(oldCount);
  for (zUInt i = 0; i < oldCount; ++i) stamp[i] = -1;
  for (zUInt ci = 0; ci < m_aoClusters.GetCount(); ++ci) {
    const zSLmCluster& c = m_aoClusters[ci];
    if (c.m_aiTriangles.IsEmpty() || c.m_aoBoundary.IsEmpty()) continue;
    welds.Clear();
    for (zInt t : c.m_aiTriangles)
      for (zInt k = 0; k < 3; ++k) LmAppendUnique(welds, m_aoTriangles[zUInt(t)].m_aiWeld[k]);
    for (zInt w : welds)
      for (zInt t : m_aoWeldVertices[zUInt(w)].m_aiTriangles) {
        zSLmTriangle& tri = m_aoTriangles[zUInt(t)];
        if (tri.m_iCluster != zInt(ci)) continue;
        for (zInt k = 0; k < 3; ++k) {
          if (tri.m_aiWeld[k] != w) continue;
          const zUInt r = zUInt(tri.m_aiRender[k]);
          // copyOf[r] holds only while stamp[r] names the current cluster, so neither array has to
          // be cleared between clusters, and triangles within a cluster go on sharing a vertex.
          if (stamp[r] != zInt(ci)) {
            stamp[r] = zInt(ci);
            copyOf[r] = zInt(copies.GetCount());
            copies.Append(m_aoRenderVertices[r]);
          }
          tri.m_aiRender[k] = copyOf[r];
        }
      }
  }
  m_aoRenderVertices = copies;
  // Collapse targets are worked out after the split, since IsValidCollapse recognises a seam by
  // the different render indices on its two sides.
  for (zUInt i = 0; i < m_aoWeldVertices.GetCount(); ++i)
    if (!m_aoWeldVertices[i].m_bRemoved) ComputeBestCollapse(zInt(i));
}

void zCLmMesh::BuildGroups() {
  for (zUInt i = 0; i < m_aoTriangles.GetCount(); ++i) {
    const zSLmTriangle& t = m_aoTriangles[i];
    if (t.m_bExcluded) continue;
    zSLmGroup* group = nullptr;
    // Groups are looked up by m_iKeyB alone. The group's m_iKeyA comes from its first triangle,
    // while each list entry carries its own pair.
    for (zSLmGroup* g : m_apGroups)
      if (g->m_iKeyB == t.m_iKeyB) group = g;
    if (!group) {
      group = new zSLmGroup;
      group->m_iKeyA = t.m_iKeyA;
      group->m_iKeyB = t.m_iKeyB;
      group->m_paoGroupTriangles = new zCTArray<zSLmGroupTriangle>[m_uGroupTriangleListCount];
      m_apGroups.Append(group);
    }
    LmAppendUnique(group->m_aiClusters, t.m_iCluster);
    group->m_aiTriangles.Append(zInt(i));
    zSLmGroupTriangle& gt = group->m_paoGroupTriangles[0].AppendDefault();
    for (zInt k = 0; k < 3; ++k) gt.m_aiRender[k] = t.m_aiRender[k];
    gt.m_iKeyA = t.m_iKeyA;
    gt.m_iKeyB = t.m_iKeyB;
  }
  for (zSLmGroup* g : m_apGroups)
    if (!g->m_aiTriangles.IsEmpty()) PackGroup(*g);
}

// Places the clusters, largest area first, into the first square that holds them all, then makes
// the grid and fills it. Clusters of equal area keep their order through the stable sort.
// m_fLumelSize is a divisor throughout and must be above 0.
void zCLmMesh::PackGroup(zSLmGroup& group) {
  zCTArray<zInt> sorted;
  for (zInt c : group.m_aiClusters)
    if (!m_aoClusters[zUInt(c)].m_aiTriangles.IsEmpty()) sorted.Append(c);
  std::stable_sort(sorted.begin(), sorted.end(),
                   [&](zInt a, zInt b) { return m_aoClusters[zUInt(a)].m_fArea > m_aoClusters[zUInt(b)].m_fArea; });

  const zFloat s = m_fLumelSize;
  zCTArray<zCInt2> sizes;
  for (zInt ci : sorted) {
    zSLmCluster& c = m_aoClusters[zUInt(ci)];
    const zInt au = zLmProjectionAxisU(c.m_iDirection), av = zLmProjectionAxisV(c.m_iDirection);
    zFloat lo[2] = {0.0f, 0.0f}, hi[2] = {0.0f, 0.0f};
    bool first = true;
    for (zInt t : c.m_aiTriangles)
      for (zInt k = 0; k < 3; ++k) {
        const zCVec3& p = m_aoWeldVertices[zUInt(m_aoTriangles[zUInt(t)].m_aiWeld[k])].m_v3Position;
        const zFloat uv[2] = {p[au], p[av]};
        for (zInt a = 0; a < 2; ++a) {
          lo[a] = first ? uv[a] : std::min(lo[a], uv[a]);
          hi[a] = first ? uv[a] : std::max(hi[a], uv[a]);
        }
        first = false;
      }
    // Two lumels of margin on every side, and at least one lumel of extent.
    for (zInt a = 0; a < 2; ++a) {
      // With a lumel size of 1, a span from 0.3 to 4.2 becomes 0 to 5 and then -2 to 7, nine
      // lumels. A flat span at 3 becomes 3 to 4 and then 1 to 6, five lumels.
      const zFloat f = std::floor(lo[a] / s) * s;
      const zFloat g = std::ceil(hi[a] / s) * s;
      c.m_afBounds[a] = f - 2.0f * s;
      c.m_afBounds[a + 2] = g == f ? f + s + 2.0f * s : g + 2.0f * s;
    }
    sizes.Append(zCInt2(zInt(std::ceil((c.m_afBounds[2] - c.m_afBounds[0]) / s)),
                        zInt(std::ceil((c.m_afBounds[3] - c.m_afBounds[1]) / s))));
  }

  // The sides tried are 4, 54, 104 and so on up to 1004, the last step not above 1024. Each try
  // starts from an empty region. If even the last is too small, the function ends without making a
  // grid or writing coordinates.
  for (zInt side = 4; side <= 1024; side += 50) {
    zSLmPackRegion region;
    region.m_oRegion = zCIntRect(0, 0, side, side);
    bool all = true;
    for (zUInt i = 0; i < sorted.GetCount() && all; ++i) {
      zCInt2 at;
      all = zLmPackRect(region, sizes[i].m_iX, sizes[i].m_iY, at);
      if (all) region.m_aoPlaced.Append(zCIntRect(at, sizes[i]));
    }
    if (!all) continue;
    zCIntRect bounds;
    for (const zCIntRect& r : region.m_aoPlaced) zCIntRect::Union(bounds, r, bounds);
    for (zUInt i = 0; i < sorted.GetCount(); ++i) {
      zSLmCluster& c = m_aoClusters[zUInt(sorted[i])];
      c.m_aiPosition[0] = region.m_aoPlaced[i].GetLeft();
      c.m_aiPosition[1] = region.m_aoPlaced[i].GetTop();
    }
    group.m_pLumelGrid = new zCLmLumelGrid;
    group.m_pLumelGrid->Resize(bounds.GetRight(), bounds.GetBottom());
    for (zInt ci : sorted) {
      WriteCoordinates(m_aoClusters[zUInt(ci)]);
      Rasterize(m_aoClusters[zUInt(ci)], *group.m_pLumelGrid);
    }
    return;
  }
}

void zCLmMesh::WriteCoordinates(const zSLmCluster& c) {
  const zInt au = zLmProjectionAxisU(c.m_iDirection), av = zLmProjectionAxisV(c.m_iDirection);
  const zFloat s = m_fLumelSize;
  const zFloat w = std::ceil((c.m_afBounds[2] - c.m_afBounds[0]) / s);
  const zFloat h = std::ceil((c.m_afBounds[3] - c.m_afBounds[1]) / s);
  const zFloat W = c.m_afBounds[2] - c.m_afBounds[0], H = c.m_afBounds[3] - c.m_afBounds[1];
  for (zInt t : c.m_aiTriangles)
    for (zInt k = 0; k < 3; ++k) {
      const zSLmTriangle& tri = m_aoTriangles[zUInt(t)];
      const zCVec3& p = m_aoWeldVertices[zUInt(tri.m_aiWeld[k])].m_v3Position;
      zCVec2& uv = m_aoRenderVertices[zUInt(tri.m_aiRender[k])].m_v2LightmapUv;
      // With a lumel size of 1, bounds from -2 to 7 and a position of 10, a point at 0.3 gives 2.3
      // + 0.5 + 10 = 12.8, and 12.8 / 1024 = 0.0125. The half puts the coordinate in the middle of
      // a lumel, matching Rasterize, whose first sample lies exactly on the lower bound.
      uv.m_fX = ((p[au] - c.m_afBounds[0]) / W * w + 0.5f + zFloat(c.m_aiPosition[0])) / kLmPageSide;
      uv.m_fY = ((p[av] - c.m_afBounds[1]) / H * h + 0.5f + zFloat(c.m_aiPosition[1])) / kLmPageSide;
    }
}

// For each lumel of the cluster's rectangle, picks a triangle that touches the lumel's square in
// the projection and rebuilds the surface point there. Testing the whole square and not just its
// centre means that lumels along a chart's edge are covered too.
void zCLmMesh::Rasterize(const zSLmCluster& c, zCLmLumelGrid& grid) {
  const zInt au = zLmProjectionAxisU(c.m_iDirection), av = zLmProjectionAxisV(c.m_iDirection);
  const zFloat s = m_fLumelSize;
  const zInt w = zInt(std::ceil((c.m_afBounds[2] - c.m_afBounds[0]) / s));
  const zInt h = zInt(std::ceil((c.m_afBounds[3] - c.m_afBounds[1]) / s));
  const zFloat e = (c.m_afBounds[2] - c.m_afBounds[0]) / zFloat(w);
  const zFloat f = (c.m_afBounds[3] - c.m_afBounds[1]) / zFloat(h);
  const zInt X = c.m_aiPosition[0], Y = c.m_aiPosition[1];
  for (zInt j = 0; j < h; ++j)
    for (zInt i = 0; i < w; ++i) {
      const zCVec2 centre(c.m_afBounds[0] + zFloat(i) * e, c.m_afBounds[1] + zFloat(j) * f);
      const zCFloatRect square(centre.m_fX - e * 0.5f, centre.m_fY - f * 0.5f, centre.m_fX + e * 0.5f,
                               centre.m_fY + f * 0.5f);
      zInt kept = -1;
      zFloat key = 10000.0f, keptB1 = 0.0f, keptB2 = 0.0f;
      for (zInt t : c.m_aiTriangles) {
        const zSLmTriangle& tri = m_aoTriangles[zUInt(t)];
        zCVec2 p[3];
        for (zInt k = 0; k < 3; ++k) {
          const zCVec3& q = m_aoWeldVertices[zUInt(tri.m_aiWeld[k])].m_v3Position;
          p[k] = zCVec2(q[au], q[av]);
        }
        if (!square.IntersectsTriangle(p[0], p[1], p[2])) continue;
        const zCVec2 e1 = p[1] - p[0], e2 = p[2] - p[0], d = centre - p[0];
        const zFloat det = e1.m_fX * e2.m_fY - e2.m_fX * e1.m_fY;
        const zFloat inv = 1.0f / det;
        // Solves centre = p[0] + e1 * b1 + e2 * b2. With e1 = (2, 0), e2 = (0, 2) and d = (1,
        // 0.5), det is 4, b1 is 0.5 and b2 is 0.25. Where the square touches the triangle but the
        // centre lies outside, a weight goes negative and the point is carried on in the
        // triangle's plane.
        const zFloat b1 = (e2.m_fY * d.m_fX - e2.m_fX * d.m_fY) * inv;
        const zFloat b2 = (-e1.m_fY * d.m_fX + e1.m_fX * d.m_fY) * inv;
        const zCVec2 rebuilt = p[0] + e1 * b1 + e2 * b2;
        const zCVec2 off = rebuilt - centre;
        const zFloat dist = std::sqrt(off.m_fX * off.m_fX + off.m_fY * off.m_fY);
        if (kept < 0 || dist < key) {
          kept = t;
          key = dist;
          keptB1 = b1;
          keptB2 = b2;
        }
      }
      if (kept < 0) continue;
      const zSLmTriangle& tri = m_aoTriangles[zUInt(kept)];
      const zFloat b0 = 1.0f - keptB1 - keptB2;
      const zFloat b[3] = {b0, keptB1, keptB2};
      zCVec3 pos, nrm;
      for (zInt k = 0; k < 3; ++k) {
        pos += m_aoWeldVertices[zUInt(tri.m_aiWeld[k])].m_v3Position * b[k];
        nrm += m_aoRenderVertices[zUInt(tri.m_aiRender[k])].m_v3Normal * b[k];
      }
      zSLmLumel& l = grid.GetLumel(X + i, Y + j);
      l.m_v3Position = pos;
      l.m_v3Normal = LmNormalised(nrm);
      l.m_bCovered = 1;
      l.m_cColor = c.m_cColor;
      l.m_iTriangle = kept;
    }
  // One ring of gaps, rows first; the skip after copying from the left keeps the ring one lumel wide.
  for (zInt j = 0; j < h; ++j)
    for (zInt i = 0; i < w; ++i) {
      zSLmLumel& l = grid.GetLumel(X + i, Y + j);
      if (l.m_bCovered) continue;
      // The copy takes m_bCovered along, so a filled lumel can itself serve as a source. In a row
      // of seven with only lumel 3 covered, 2 copies from its right and 4 from its left, and the
      // skip passes over 5, which would otherwise copy from 4.
      if (i + 1 < w && grid.GetLumel(X + i + 1, Y + j).m_bCovered) l = grid.GetLumel(X + i + 1, Y + j);
      if (!l.m_bCovered && i > 0 && grid.GetLumel(X + i - 1, Y + j).m_bCovered) {
        l = grid.GetLumel(X + i - 1, Y + j);
        ++i;
      }
    }
  // The column pass also sees what the row pass filled, so diagonal gaps at corners are closed.
  // The margin set in PackGroup leaves room for the ring.
  for (zInt i = 0; i < w; ++i)
    for (zInt j = 0; j < h; ++j) {
      zSLmLumel& l = grid.GetLumel(X + i, Y + j);
      if (l.m_bCovered) continue;
      if (j + 1 < h && grid.GetLumel(X + i, Y + j + 1).m_bCovered) l = grid.GetLumel(X + i, Y + j + 1);
      if (!l.m_bCovered && j > 0 && grid.GetLumel(X + i, Y + j - 1).m_bCovered) {
        l = grid.GetLumel(X + i, Y + j - 1);
        ++j;
      }
    }
}

// ---------------------------------------------------------------------------------------------------
// Progressive collapse history

zFloat zCLmMesh::CollapseCost(zInt a, zInt b) const {
  const zCVec3& pa = m_aoWeldVertices[zUInt(a)].m_v3Position;
  const zCVec3& pb = m_aoWeldVertices[zUInt(b)].m_v3Position;
  zFloat cost = 0.0f;
  for (zInt t : m_aoWeldVertices[zUInt(a)].m_aiTriangles) {
    const zSLmTriangle& tri = m_aoTriangles[zUInt(t)];
    // d is how far b lies off the triangle's plane, which relies on unit normals. Moving within a
    // flat area costs nothing; a triangle of area 2 with b 0.5 off its plane adds 2 * 0.25 = 0.5.
    const zFloat d = zCVec3::Dot(tri.m_v3Normal, pb) - zCVec3::Dot(tri.m_v3Normal, pa);
    cost += TriangleArea(tri) * d * d;
  }
  return cost;
}

void zCLmMesh::CollectWeldNeighbours(zInt a, zCTArray<zInt>& out) const {
  out.Clear();
  for (zInt t : m_aoWeldVertices[zUInt(a)].m_aiTriangles)
    for (zInt k = 0; k < 3; ++k) {
      const zInt w = m_aoTriangles[zUInt(t)].m_aiWeld[k];
      if (w != a) LmAppendUnique(out, w);
    }
}

namespace {

zInt LmCornerOf(const zSLmTriangle& t, zInt weld) {
  for (zInt k = 0; k < 3; ++k)
    if (t.m_aiWeld[k] == weld) return k;
  return -1;
}

}  // namespace

// A collapse keeps the surface closed around a and never crosses a chart seam: every corner of a
// must find its render vertex in one of the two edge triangles, whose b corner then replaces it.
bool zCLmMesh::IsValidCollapse(zInt a, zInt b, zInt edge[2], zCTArray<zInt>* newRender) const {
  // An edge with a single triangle, here or towards another neighbour of a, means that a sits on
  // the rim of the mesh and must stay.
  if (EdgeTriangles(a, b, edge) != 2) return false;
  zCTArray<zInt> neighbours;
  CollectWeldNeighbours(a, neighbours);
  for (zInt n : neighbours) {
    zInt pair[2];
    if (EdgeTriangles(a, n, pair) != 2) return false;
  }
  // The list gets one entry per triangle in the order of a's own list, and Collapse pairs the two
  // by position. After a false return it may be partly filled.
  if (newRender) newRender->Clear();
  for (zInt t : m_aoWeldVertices[zUInt(a)].m_aiTriangles) {
    const zSLmTriangle& tri = m_aoTriangles[zUInt(t)];
    const zInt corner = LmCornerOf(tri, a);
    if (corner < 0) return false;
    const zInt ra = tri.m_aiRender[corner];
    zInt found = -1;
    for (zInt k = 0; k < 2 && found < 0; ++k) {
      const zSLmTriangle& et = m_aoTriangles[zUInt(edge[k])];
      const zInt ca = LmCornerOf(et, a), cb = LmCornerOf(et, b);
      if (ca >= 0 && cb >= 0 && et.m_aiRender[ca] == ra) found = et.m_aiRender[cb];
    }
    if (found < 0) return false;
    if (newRender) newRender->Append(found);
  }
  return true;
}

void zCLmMesh::ComputeBestCollapse(zInt a) {
  zSLmWeldVertex& v = m_aoWeldVertices[zUInt(a)];
  v.m_iCollapseTarget = -1;
  v.m_fCollapseCost = kLmNoMerge;
  zCTArray<zInt> neighbours;
  CollectWeldNeighbours(a, neighbours);
  // A vertex without neighbours gets a cost below all others but no target, so
  // BuildProgressiveMesh passes over it.
  if (neighbours.IsEmpty()) {
    v.m_fCollapseCost = -0.01f;
    return;
  }
  for (zInt n : neighbours) {
    zInt edge[2];
    if (m_aoWeldVertices[zUInt(n)].m_bRemoved || !IsValidCollapse(a, n, edge, nullptr)) continue;
    const zFloat cost = CollapseCost(a, n);
    if (cost < v.m_fCollapseCost) {
      v.m_fCollapseCost = cost;
      v.m_iCollapseTarget = n;
    }
  }
}

// Moves a onto b: the two triangles on the edge drop out, and the others swap their a corner for
// b's. A false return means that nothing was changed.
bool zCLmMesh::Collapse(zInt a, zInt b) {
  zInt edge[2];
  zCTArray<zInt> newRender;
  // A target chosen before a neighbouring collapse changed the surface may no longer be valid.
  if (!IsValidCollapse(a, b, edge, &newRender)) return false;
  zSLmCollapse record;
  record.m_iRemoved0 = edge[0];
  record.m_iRemoved1 = edge[1];
  const zCTArray<zInt> triangles = m_aoWeldVertices[zUInt(a)].m_aiTriangles;
  for (zUInt i = 0; i < triangles.GetCount(); ++i) {
    const zInt t = triangles[i];
    // The edge triangles are skipped, yet i still counts them, which keeps triangles and newRender
    // in step.
    if (t == edge[0] || t == edge[1]) continue;
    zSLmTriangle& tri = m_aoTriangles[zUInt(t)];
    const zInt k = LmCornerOf(tri, a);
    record.m_aiTriangles.Append(t);
    record.m_aiOldRender.Append(tri.m_aiRender[k]);
    record.m_aiNewRender.Append(newRender[i]);
    tri.m_aiRender[k] = newRender[i];
  }
  // The edge triangles must leave the lists before a's corners turn into b, or each of them would
  // end up with b twice.
  for (zInt k = 0; k < 2; ++k) {
    zSLmTriangle& et = m_aoTriangles[zUInt(edge[k])];
    et.m_bExcluded = 1;
    for (zInt c = 0; c < 3; ++c) {
      zCTArray<zInt>& list = m_aoWeldVertices[zUInt(et.m_aiWeld[c])].m_aiTriangles;
      zUInt at;
      if (list.Find(edge[k], &at)) list.RemoveAt(at);
    }
  }
  zSLmWeldVertex& va = m_aoWeldVertices[zUInt(a)];
  for (zInt t : va.m_aiTriangles) {
    zSLmTriangle& tri = m_aoTriangles[zUInt(t)];
    tri.m_aiWeld[LmCornerOf(tri, a)] = b;
    LmAppendUnique(m_aoWeldVertices[zUInt(b)].m_aiTriangles, t);
  }
  va.m_aiTriangles.Clear();
  va.m_bRemoved = 1;
  // The render corners were swapped above, so FaceNormal now sees the new shape. This has to
  // happen before the targets are refreshed, since CollapseCost reads the stored normals.
  for (zInt t : m_aoWeldVertices[zUInt(b)].m_aiTriangles) m_aoTriangles[zUInt(t)].m_v3Normal = FaceNormal(m_aoTriangles[zUInt(t)]);
  ComputeBestCollapse(b);
  zCTArray<zInt> neighbours;
  CollectWeldNeighbours(b, neighbours);
  for (zInt n : neighbours) ComputeBestCollapse(n);
  m_aoHistory.Append(record);
  return true;
}

// Finds the corner by the render index to be replaced and swaps it in the direction asked for.
// Weld corners and normals are not touched.
void zCLmMesh::ApplyCollapse(const zSLmCollapse& record, bool forwards) {
  for (zUInt i = 0; i < record.m_aiTriangles.GetCount(); ++i) {
    zSLmTriangle& tri = m_aoTriangles[zUInt(record.m_aiTriangles[i])];
    const zInt from = forwards ? record.m_aiOldRender[i] : record.m_aiNewRender[i];
    const zInt to = forwards ? record.m_aiNewRender[i] : record.m_aiOldRender[i];
    for (zInt k = 0; k < 3; ++k)
      if (tri.m_aiRender[k] == from) {
        tri.m_aiRender[k] = to;
        break;
      }
  }
  for (zInt t : {record.m_iRemoved0, record.m_iRemoved1})
    if (t >= 0) m_aoTriangles[zUInt(t)].m_bExcluded = forwards ? 1 : 0;
}

bool zCLmMesh::Refine() {
  if (m_iHistoryLevel < 0 || m_iHistoryLevel >= zInt(m_aoHistory.GetCount())) return false;
  ApplyCollapse(m_aoHistory[zUInt(m_iHistoryLevel)], false);
  ++m_iHistoryLevel;
  return true;
}

bool zCLmMesh::Coarsen() {
  if (m_iHistoryLevel < 1 || m_iHistoryLevel >= zInt(m_aoHistory.GetCount())) return false;
  ApplyCollapse(m_aoHistory[zUInt(m_iHistoryLevel)], true);
  --m_iHistoryLevel;
  return true;
}

void zCLmMesh::BuildProgressiveMesh() {
  // Collapse rewrites the weld corners, while its records hold only render indices, so the weld
  // corners are set aside here and put back at the end.
  zCTArray<zInt> saved;
  for (const zSLmTriangle& t : m_aoTriangles)
    for (zInt k = 0; k < 3; ++k) saved.Append(t.m_aiWeld[k]);
  for (zUInt i = 0; i < m_aoWeldVertices.GetCount(); ++i)
    if (!m_aoWeldVertices[i].m_bRemoved) ComputeBestCollapse(zInt(i));
  for (;;) {
    zInt best = -1;
    for (zUInt i = 0; i < m_aoWeldVertices.GetCount(); ++i) {
      const zSLmWeldVertex& v = m_aoWeldVertices[i];
      if (v.m_bRemoved || v.m_iCollapseTarget < 0) continue;
      if (best < 0 || v.m_fCollapseCost < m_aoWeldVertices[zUInt(best)].m_fCollapseCost) best = zInt(i);
    }
    if (best < 0) break;
    // A refused collapse gives the vertex a new target checked against the present surface, or
    // none, so the loop cannot retry the same stale pair forever.
    if (!Collapse(best, m_aoWeldVertices[zUInt(best)].m_iCollapseTarget)) ComputeBestCollapse(best);
  }
  while (Refine()) {
  }
  for (zUInt i = 0; i < m_aoTriangles.GetCount(); ++i)
    for (zInt k = 0; k < 3; ++k) m_aoTriangles[i].m_aiWeld[k] = saved[3 * i + zUInt(k)];
  m_iHistoryLevel = m_aoHistory.IsEmpty() ? 0 : zInt(m_aoHistory.GetCount()) - 1;
  for (zSLmTriangle& t : m_aoTriangles) t.m_v3Normal = FaceNormal(t);
}
