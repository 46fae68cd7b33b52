#pragma once
// Light-map lighting: every covered lumel of the charts becomes a patch lit by point and directional
// lights with soft shadows, optionally darkened by ambient occlusion and brightened by gathering
// between patches that see each other; the charts are then packed into pages written as RGBA8
// images. Rays go through a ray tester; the octree of ray triangles offers an any-hit query for it.

#include "common/core/zArray.h"
#include "common/math/zBox3.h"
#include "common/math/zColor.h"
#include "common/math/zMatrix4.h"
#include "engine/render/zLmCharts.h"
#include "engine/render/zLmSettings.h"

struct zSLmChart {
  zInt m_iX = 0;
  zInt m_iY = 0;
  zCLmLumelGrid* m_pLumelGrid = nullptr;  // not owned
  zCTArray<zInt> m_aiPatches;              // one per covered lumel, row-major
  zUInt32 m_uReserved = 0;
  zCMatrix4 m_m4World;
  zInt m_iPage = 0;
  zFloat m_fOffsetU = 0.0f;
  zFloat m_fOffsetV = 0.0f;
};

struct zSLmPatch {
  zCVec3 m_v3Position;
  zCVec3 m_v3Normal;
  zFloat m_fPlaneDistance = 0.0f;
  zCColor m_cColor{1.0f, 1.0f, 1.0f, 1.0f};
  zCColor m_cGathered{1.0f, 1.0f, 1.0f, 1.0f};
  zInt m_iTriangle = -1;
  zCTArray<zInt> m_aiLinks;
};
Z_DECLARE_RELOCATABLE(zSLmPatch);

// The fields of the scene's omni and directional lights that a bake reads.
struct zSLmPointLight {
  zUInt32 m_uReserved = 0;
  zCColor m_cColor{1.0f, 1.0f, 1.0f, 1.0f};
  zFloat m_fAmbientIntensity = 0.0f;
  zFloat m_fDiffuseIntensity = 1.0f;
  zUInt8 m_bCastsShadows = 0;
  zCVec3 m_v3Position;
  zFloat m_fDistMin = 0.0f;
  zFloat m_fDistMax = 20.0f;
};

struct zSLmDirLight {
  zUInt32 m_uReserved = 0;
  zCColor m_cColor{1.0f, 1.0f, 1.0f, 1.0f};
  zFloat m_fAmbientIntensity = 0.0f;
  zFloat m_fDiffuseIntensity = 1.0f;
  zUInt8 m_bCastsShadows = 0;
  zCVec3 m_v3Direction{0.0f, -1.0f, 0.0f};  // unit, the way the light travels
};

class zCLmImage {
 public:
  zInt m_iWidth = 0;
  zInt m_iHeight = 0;
  zInt m_iBytesPerPixel = 4;
  zCTArray<zUInt8> m_aPixels;  // R, G, B, A, row 0 first
};

struct zSLmRayTriangle;

struct zSLmRay {
  zCVec3 m_v3Origin;
  zCVec3 m_v3End;
  zCVec3 m_v3Delta;
  zCVec3 m_v3Direction;
  zFloat m_fLength = 0.0f;
  zInt m_iIgnore = -1;
  zCVec3 m_v3HitPoint;
  zFloat m_fHitU = 0.0f;
  zFloat m_fHitV = 0.0f;
  const zSLmRayTriangle* m_pHitItem = nullptr;

  // From the patch's position to the point; ignore names the patch's triangle.
  static void Set(const zCVec3& point, const zSLmPatch& patch, zSLmRay& ray, zInt ignore);
  void SetSegment(const zCVec3& origin, const zCVec3& end);
};

struct zSLmRayTriangle {
  zCVec3 m_v3Normal;
  zFloat m_fPlaneDistance = 0.0f;
  zFloat m_afOrigin[2] = {0.0f, 0.0f};
  zCVec3 m_av3Normals[3];
  zFloat m_afInverse[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  zInt m_aiAxes[2] = {0, 0};
  zCBox3 m_oBox;

  // The box is the three positions' own: an item never reaches out to the origin.
  static void Set(zSLmRayTriangle& item, const zCVec3 v[3], const zCVec3 n[3]);
  // Front-facing crossing of the segment inside the triangle; fills the ray's hit on success.
  bool Hit(zSLmRay& ray) const;
};

class zCLmOctreeNode {
 public:
  // Past this depth a node stays a leaf with all its items: a large triangle overlaps every node it
  // meets, and the subdivision rule alone would never stop for it.
  static constexpr zInt kMaxDepth = 16;

  zCLmOctreeNode() = default;
  ~zCLmOctreeNode();
  zCLmOctreeNode(const zCLmOctreeNode&) = delete;
  zCLmOctreeNode& operator=(const zCLmOctreeNode&) = delete;

  // box null: the root, boxed around the items and the origin, always subdivided.
  void Build(const zCTArray<zSLmRayTriangle>& items, const zCBox3* box, zInt depth = 0);
  // Any hit, the first found; only faces turned towards the origin block.
  bool Intersects(zSLmRay& ray) const;
  zInt GetDepth() const;
  void Clear();

  zCBox3 m_oBox;
  zCLmOctreeNode* m_pChildren = nullptr;
  zCTArray<zSLmRayTriangle> m_aoItems;
};

class zILmRayTester {
 public:
  virtual ~zILmRayTester() = default;
  virtual bool IsBlocked(zSLmRay& ray) = 0;
};

// The scene's tester: the any-hit query of an octree.
class zCLmOctreeRayTester : public zILmRayTester {
 public:
  explicit zCLmOctreeRayTester(const zCLmOctreeNode& root) : m_pRoot(&root) {}
  bool IsBlocked(zSLmRay& ray) override { return m_pRoot->Intersects(ray); }

 private:
  const zCLmOctreeNode* m_pRoot;
};

class zCLmScene {
 public:
  zCLmScene() = default;
  ~zCLmScene();
  zCLmScene(const zCLmScene&) = delete;
  zCLmScene& operator=(const zCLmScene&) = delete;

  zSLmChart* AddChart(zCLmLumelGrid* grid, const zCMatrix4& world);
  void Bake(const zCLmSettings& settings);

  zUInt32 m_uReserved = 0;
  zCTArray<zSLmChart*> m_apCharts;
  zCTArray<zCLmImage*> m_apImages;
  zCTArray<zSLmPointLight> m_aoPointLights;
  zCTArray<zSLmDirLight> m_aoDirLights;
  zCTArray<zSLmPatch> m_aoPatches;
  zILmRayTester* m_pRayTester = nullptr;  // not owned; null lets every ray through
  const zCLmSettings* m_pSettings = nullptr;
  zCLmOctreeNode m_oOctree;
  zUInt m_uRayCount = 0;

  // The steps of Bake, in its order.
  void LightPatches();
  void DirectLight(zSLmPatch& patch);
  void AmbientOcclusion(zSLmPatch& patch);
  void BuildLinks();
  void Gather(zUInt pass);
  void WritePages();

 private:
  bool IsBlocked(zSLmRay& ray);
};
