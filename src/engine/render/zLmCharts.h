#pragma once
// Light-map charts: a mesh cut into clusters of triangles that face one axis direction, each
// projected onto its axis plane, measured in lumels and packed into its group's lumel grid. The
// lighting half (zLmLighting.h) turns the covered lumels into patches and page pixels.
// Indices are signed, -1 meaning none.

#include "common/core/zArray.h"
#include "common/math/zColor.h"
#include "common/math/zIntRect.h"
#include "common/math/zVec.h"

// The six directions: 0 +X, 1 +Y, 2 +Z, 3 -X, 4 -Y, 5 -Z.
zInt zLmDominantDirection(const zCVec3& v);
// The plane coordinates of a direction: u is axis (a + 1) mod 3, v is axis (a + 2) mod 3.
zInt zLmProjectionAxisU(zInt code);
zInt zLmProjectionAxisV(zInt code);

struct zSLmTriangle {
  zInt m_aiWeld[3] = {0, 0, 0};
  zInt m_aiRender[3] = {0, 0, 0};
  zCVec3 m_v3Normal;
  zInt m_iCluster = -1;
  zCColor m_cColor{1.0f, 1.0f, 1.0f, 1.0f};
  zInt m_iChartGroup = -1;
  zInt m_iKeyA = 0;
  zInt m_iKeyB = 0;
  zUInt8 m_bExcluded = 0;
};

struct zSLmWeldVertex {
  zCVec3 m_v3Position;
  zCTArray<zInt> m_aiTriangles;
  zFloat m_fCollapseCost = 0.0f;
  zInt m_iCollapseTarget = -1;
  zUInt8 m_bRemoved = 0;
};
Z_DECLARE_RELOCATABLE(zSLmWeldVertex);

// The caller's vertex: the baker reads position and normal, writes the light-map coordinates and
// keeps the weld index; the texture coordinates travel with the copies.
struct zSLmRenderVertex {
  zCVec3 m_v3Position;
  zCVec3 m_v3Normal;
  zCVec2 m_v2LightmapUv;
  zCVec2 m_v2Uv;
  zInt m_iWeld = -1;
};

struct zSLmEdge {
  zInt m_iA = -1;
  zInt m_iB = -1;
};

struct zSLmCluster {
  zCColor m_cColor{1.0f, 1.0f, 1.0f, 1.0f};
  zCTArray<zInt> m_aiTriangles;
  zCTArray<zSLmEdge> m_aoBoundary;
  zFloat m_fArea = 0.0f;
  zFloat m_fPerimeter = 0.0f;
  zFloat m_fBestCost = 100000000.0f;
  zInt m_iPartner = -1;
  zInt m_iChartGroup = -1;
  zCVec3 m_v3Normal;
  zCVec3 m_av3NormalExtremes[2];
  zInt m_iDirection = 0;
  zFloat m_afBounds[4] = {0.0f, 0.0f, 0.0f, 0.0f};  // min u, min v, max u, max v
  zInt m_aiPosition[2] = {0, 0};
};
Z_DECLARE_RELOCATABLE(zSLmCluster);

struct zSLmGroupTriangle {
  zInt m_aiRender[3] = {0, 0, 0};
  zInt m_iKeyA = 0;
  zInt m_iKeyB = 0;
};

struct zSLmLumel {
  zCVec3 m_v3Position;
  zCVec3 m_v3Normal;
  zUInt8 m_bCovered = 0;
  zCColor m_cColor{1.0f, 1.0f, 1.0f, 1.0f};
  zInt m_iTriangle = -1;
};

class zCLmLumelGrid {
 public:
  zSLmLumel& GetLumel(zInt x, zInt y) { return m_aoLumels[zUInt(x + y * m_iWidth)]; }
  const zSLmLumel& GetLumel(zInt x, zInt y) const { return m_aoLumels[zUInt(x + y * m_iWidth)]; }
  // New lumels are uncovered and white at the origin.
  void Resize(zInt width, zInt height);
  zInt GetWidth() const { return m_iWidth; }
  zInt GetHeight() const { return m_iHeight; }

 private:
  zCTArray<zSLmLumel> m_aoLumels;
  zInt m_iWidth = 0;
  zInt m_iHeight = 0;
};

struct zSLmGroup {
  zCTArray<zInt> m_aiClusters;
  zCTArray<zInt> m_aiTriangles;
  zCTArray<zSLmGroupTriangle>* m_paoGroupTriangles = nullptr;  // the mesh's group-triangle list count
  zCLmLumelGrid* m_pLumelGrid = nullptr;
  zInt m_iKeyA = 0;
  zInt m_iKeyB = 0;
};

struct zSLmCollapse {
  zCTArray<zInt> m_aiTriangles;
  zCTArray<zInt> m_aiOldRender;
  zCTArray<zInt> m_aiNewRender;
  zInt m_iRemoved0 = -1;
  zInt m_iRemoved1 = -1;
};
Z_DECLARE_RELOCATABLE(zSLmCollapse);

// Rectangles placed into a region never overlap, touching counting as overlap.
struct zSLmPackRegion {
  zCIntRect m_oRegion;
  zCTArray<zCIntRect> m_aoPlaced;
};

// First fit: (0, 0) of an empty region, else right of each placed rectangle, then below each.
// Does not add the rectangle to the region.
bool zLmPackRect(const zSLmPackRegion& region, zInt width, zInt height, zCInt2& out);

class zCLmMesh {
 public:
  ~zCLmMesh();

  zSLmWeldVertex& AddVertex(const zSLmRenderVertex& vertex);
  void AddTriangle(zInt r0, zInt r1, zInt r2, zInt keyA);

  void BuildCharts();
  void BuildProgressiveMesh();
  bool Refine();
  bool Coarsen();

  zCTArray<zSLmTriangle> m_aoTriangles;
  zCTArray<zSLmRenderVertex> m_aoRenderVertices;
  zCTArray<zSLmWeldVertex> m_aoWeldVertices;
  zCTArray<zSLmCluster> m_aoClusters;
  zCTArray<zSLmCollapse> m_aoHistory;
  zCTArray<zSLmGroup*> m_apGroups;
  zInt m_iHistoryLevel = 0;
  zFloat m_fLumelSize = 0.05f;
  zUInt m_uGroupTriangleListCount = 1;

 private:
  zCVec3 FaceNormal(const zSLmTriangle& t) const;
  zFloat TriangleArea(const zSLmTriangle& t) const;
  zInt EdgeTriangles(zInt a, zInt b, zInt out[2]) const;
  zInt OtherSideOf(zInt cluster, const zSLmEdge& e) const;
  void FloodFillChartGroups();
  void MakeClusters();
  void CollectNeighbours(zInt cluster, zCTArray<zInt>& out) const;
  zFloat MergedPerimeter(zInt p, zInt q) const;
  zFloat MergeCost(zInt p, zInt q) const;
  void ComputeBestMerge(zInt cluster);
  void Merge(zInt p, zInt q);
  void MergeClusters();
  void SplitRenderVertices();
  void BuildGroups();
  void PackGroup(zSLmGroup& group);
  void WriteCoordinates(const zSLmCluster& c);
  void Rasterize(const zSLmCluster& c, zCLmLumelGrid& grid);
  zFloat CollapseCost(zInt a, zInt b) const;
  bool IsValidCollapse(zInt a, zInt b, zInt edge[2], zCTArray<zInt>* newRender) const;
  void ComputeBestCollapse(zInt a);
  void CollectWeldNeighbours(zInt a, zCTArray<zInt>& out) const;
  bool Collapse(zInt a, zInt b);
  void ApplyCollapse(const zSLmCollapse& record, bool forwards);
};
