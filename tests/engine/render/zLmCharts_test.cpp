#include "engine/render/zLmCharts.h"

#include "common/math/zRandom.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One render vertex (and so one weld vertex) per position; triangles share corners by index.
void LmAddChartVertices(zCLmMesh& mesh, const std::vector<zCVec3>& positions) {
  for (const zCVec3& p : positions) {
    zSLmRenderVertex v;
    v.m_v3Position = p;
    v.m_v3Normal = zCVec3(0.0f, 0.0f, 1.0f);
    mesh.AddVertex(v);
  }
}

// Coverage of the grid as rows of '#' and '.'.
std::vector<std::string> LmCoveragePicture(const zCLmLumelGrid& grid) {
  std::vector<std::string> rows;
  for (zInt y = 0; y < grid.GetHeight(); ++y) {
    std::string row;
    for (zInt x = 0; x < grid.GetWidth(); ++x) row += grid.GetLumel(x, y).m_bCovered ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

}  // namespace

TEST(zLmCharts, DominantDirectionBreaksTiesTowardsZThenY) {
  struct Case {
    zCVec3 v;
    zInt code;
  };
  const Case cases[] = {
      {{1.0f, 0.5f, 0.5f}, 0},   {{-1.0f, 0.5f, 0.5f}, 3}, {{1.0f, 1.0f, 0.5f}, 1},  // |x| = |y|: y
      {{1.0f, 0.5f, 1.0f}, 2},   {{0.5f, 1.0f, 1.0f}, 2},  {{0.0f, -1.0f, 0.5f}, 4},
      {{1.0f, 1.0f, 1.0f}, 2},   {{0.0f, 0.0f, -1.0f}, 5},
      {{-0.0f, 0.0f, 0.0f}, 2},  // a negative zero is not below 0
  };
  for (const Case& c : cases)
    EXPECT_EQ(zLmDominantDirection(c.v), c.code) << c.v.m_fX << " " << c.v.m_fY << " " << c.v.m_fZ;
}

TEST(zLmCharts, OnlyAdjacentTrianglesFacingTheSameWayShareAChart) {
  struct Case {
    const char* name;
    zInt third[3];
    bool shared;
  };
  // Triangle 0 faces +X; the second triangle shares its edge 0-1 and faces -X (a fin) or +X (a quad).
  const Case cases[] = {{"fin", {0, 1, 3}, false}, {"quad", {1, 4, 2}, true}};
  for (const Case& c : cases) {
    zSrand(1);
    zCLmMesh mesh;
    mesh.m_fLumelSize = 0.25f;
    LmAddChartVertices(mesh, {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, -1}, {0, 1, 1}});
    mesh.AddTriangle(0, 1, 2, 0);
    mesh.AddTriangle(c.third[0], c.third[1], c.third[2], 0);
    mesh.BuildCharts();
    const zSLmTriangle& a = mesh.m_aoTriangles[0];
    const zSLmTriangle& b = mesh.m_aoTriangles[1];
    EXPECT_EQ(a.m_iChartGroup == b.m_iChartGroup, c.shared) << c.name;
    EXPECT_EQ(a.m_iCluster == b.m_iCluster, c.shared) << c.name;
  }
}

TEST(zLmCharts, PackRectPlacesRightOfEachRectangleFirstThenBelowAndKeepsALumelApart) {
  zSLmPackRegion region;
  region.m_oRegion = zCIntRect(0, 0, 10, 10);
  zCInt2 at;
  ASSERT_TRUE(zLmPackRect(region, 4, 4, at));
  EXPECT_EQ(at, zCInt2(0, 0));
  region.m_aoPlaced.Append(zCIntRect(at, zCInt2(4, 4)));
  ASSERT_TRUE(zLmPackRect(region, 4, 4, at));
  EXPECT_EQ(at, zCInt2(5, 0));  // column 4 stays empty
  region.m_aoPlaced.Append(zCIntRect(at, zCInt2(4, 4)));
  ASSERT_TRUE(zLmPackRect(region, 4, 4, at));
  EXPECT_EQ(at, zCInt2(0, 5));  // nothing fits to the right
  EXPECT_FALSE(zLmPackRect(region, 10, 6, at));
  // Two halves of a region do not fit side by side: touching counts as overlap.
  zSLmPackRegion halves;
  halves.m_oRegion = zCIntRect(0, 0, 8, 4);
  halves.m_aoPlaced.Append(zCIntRect(0, 0, 4, 4));
  EXPECT_FALSE(zLmPackRect(halves, 4, 4, at));
  zSLmPackRegion empty;
  empty.m_oRegion = zCIntRect(0, 0, 4, 4);
  EXPECT_FALSE(zLmPackRect(empty, 5, 5, at));
  EXPECT_TRUE(zLmPackRect(empty, 4, 4, at));
}

TEST(zLmCharts, AnIsolatedTriangleGetsTwoLumelsOfMarginAndACoverageRing) {
  zSrand(1);
  zCLmMesh mesh;
  mesh.m_fLumelSize = 1.0f;
  LmAddChartVertices(mesh, {{0.2f, 0.2f, 0.0f}, {0.6f, 0.2f, 0.0f}, {0.2f, 0.6f, 0.0f}});
  mesh.AddTriangle(0, 1, 2, 0);
  mesh.BuildCharts();
  ASSERT_EQ(mesh.m_apGroups.GetCount(), 1u);
  const zCLmLumelGrid* grid = mesh.m_apGroups[0]->m_pLumelGrid;
  ASSERT_NE(grid, nullptr);
  // One lumel of extent plus two of margin per side: 5 x 5, too wide for the first region of side 4.
  EXPECT_EQ(grid->GetWidth(), 5);
  EXPECT_EQ(grid->GetHeight(), 5);
  const zSLmCluster& c = mesh.m_aoClusters[0];
  EXPECT_EQ(c.m_aiPosition[0], 0);
  EXPECT_EQ(c.m_aiPosition[1], 0);
  // The triangle itself covers three lumels, (2, 2), (3, 2) and (2, 3); the fill adds their
  // neighbours, and the corners two steps along a row or column stay empty.
  const std::vector<std::string> expected = {".....", ".####", ".####", ".####", ".###."};
  EXPECT_EQ(LmCoveragePicture(*grid), expected);
  EXPECT_EQ(grid->GetLumel(2, 2).m_iTriangle, 0);
  EXPECT_EQ(grid->GetLumel(2, 2).m_cColor, c.m_cColor);
  // The lumel's point lies in the triangle's plane, at its centre (0, 0).
  EXPECT_NEAR(grid->GetLumel(2, 2).m_v3Position.m_fX, 0.0f, 1e-6f);
  EXPECT_NEAR(grid->GetLumel(2, 2).m_v3Position.m_fY, 0.0f, 1e-6f);
  EXPECT_EQ(grid->GetLumel(2, 2).m_v3Position.m_fZ, 0.0f);
}

TEST(zLmCharts, TheLargestClusterGoesFirstAndTheNextToItsRightWithCoordinatesOnThePage) {
  zSrand(1);
  zCLmMesh mesh;
  mesh.m_fLumelSize = 1.0f;
  // A small triangle first, a large one apart from it: the sort by area decides the order.
  LmAddChartVertices(mesh, {{10, 0, 0}, {11, 0, 0}, {10, 1, 0}, {0, 0, 0}, {3, 0, 0}, {0, 3, 0}});
  mesh.AddTriangle(0, 1, 2, 0);
  mesh.AddTriangle(3, 4, 5, 0);
  mesh.BuildCharts();
  const zSLmCluster& small = mesh.m_aoClusters[0];
  const zSLmCluster& large = mesh.m_aoClusters[1];
  EXPECT_EQ(large.m_aiPosition[0], 0);
  EXPECT_EQ(large.m_aiPosition[1], 0);
  // The large one is 3 + 4 = 7 lumels wide; one empty column, then the small one.
  EXPECT_EQ(small.m_aiPosition[0], 8);
  EXPECT_EQ(small.m_aiPosition[1], 0);
  // A corner at the triangle's lowest u lies two margin lumels and half a lumel in from X.
  const zSLmTriangle& t = mesh.m_aoTriangles[0];
  const zCVec2& uv = mesh.m_aoRenderVertices[zUInt(t.m_aiRender[0])].m_v2LightmapUv;
  EXPECT_FLOAT_EQ(uv.m_fX, (8.0f + 2.0f + 0.5f) / 1024.0f);
  EXPECT_FLOAT_EQ(uv.m_fY, (0.0f + 2.0f + 0.5f) / 1024.0f);
  EXPECT_EQ(mesh.m_apGroups[0]->m_pLumelGrid->GetWidth(), 13);
}

TEST(zLmCharts, ProgressiveMeshRestoresEveryTriangleAndRecordsItsCollapses) {
  zCLmMesh mesh;
  // A closed octahedron: every vertex lies inside the surface and no seam crosses it.
  LmAddChartVertices(mesh, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}});
  const zInt tris[8][3] = {{0, 1, 2}, {1, 3, 2}, {3, 4, 2}, {4, 0, 2}, {1, 0, 5}, {3, 1, 5}, {4, 3, 5}, {0, 4, 5}};
  for (const auto& t : tris) mesh.AddTriangle(t[0], t[1], t[2], 0);
  std::vector<zInt> welds;
  for (const zSLmTriangle& t : mesh.m_aoTriangles) welds.insert(welds.end(), t.m_aiWeld, t.m_aiWeld + 3);
  mesh.BuildProgressiveMesh();
  ASSERT_FALSE(mesh.m_aoHistory.IsEmpty());
  EXPECT_EQ(mesh.m_iHistoryLevel, zInt(mesh.m_aoHistory.GetCount()) - 1);
  std::vector<zInt> after;
  for (const zSLmTriangle& t : mesh.m_aoTriangles) {
    EXPECT_EQ(t.m_bExcluded, 0);
    after.insert(after.end(), t.m_aiWeld, t.m_aiWeld + 3);
  }
  EXPECT_EQ(after, welds);
  // The first collapse took two faces away.
  EXPECT_GE(mesh.m_aoHistory[0].m_iRemoved0, 0);
  EXPECT_GE(mesh.m_aoHistory[0].m_iRemoved1, 0);
  // Coarsening applies the record at the level and steps down; refining undoes it and steps up.
  ASSERT_GE(mesh.m_aoHistory.GetCount(), 2u);
  const zInt level = mesh.m_iHistoryLevel;
  const zSLmCollapse& record = mesh.m_aoHistory[zUInt(level)];
  ASSERT_TRUE(mesh.Coarsen());
  EXPECT_EQ(mesh.m_iHistoryLevel, level - 1);
  EXPECT_EQ(mesh.m_aoTriangles[zUInt(record.m_iRemoved0)].m_bExcluded, 1);
  ASSERT_TRUE(mesh.Refine());
  ASSERT_TRUE(mesh.Refine());
  EXPECT_EQ(mesh.m_aoTriangles[zUInt(record.m_iRemoved0)].m_bExcluded, 0);
  EXPECT_FALSE(mesh.Refine());  // the end of the history
  mesh.m_iHistoryLevel = 0;
  EXPECT_FALSE(mesh.Coarsen());
}

TEST(zLmCharts, ACollapseNeverCrossesASeamOrLeavesTheBorder) {
  zCLmMesh mesh;
  // A fan: the centre lies inside, the rim on the border. The centre has one position (weld vertex
  // 0) but a render vertex of its own per triangle, as where a chart seam passes.
  LmAddChartVertices(mesh, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}});
  for (zUInt k = 1; k < 4; ++k) mesh.m_aoRenderVertices[k].m_iWeld = 0;
  for (zInt k = 0; k < 4; ++k) mesh.AddTriangle(k, 4 + k, 4 + (k + 1) % 4, 0);
  mesh.BuildProgressiveMesh();
  EXPECT_TRUE(mesh.m_aoHistory.IsEmpty());
  for (const zSLmWeldVertex& v : mesh.m_aoWeldVertices) EXPECT_EQ(v.m_iCollapseTarget, -1);
}
