/*
 * Drives the lightmap baker from lumel grids through lighting, occlusion, links and gathering to
 * page pixels, and checks the octree that answers its rays. A test fills grids, adds them to a
 * scene as charts, which turns covered lumels into patches, and then either calls Bake or runs one
 * stage alone. The stages run alone take no settings argument, so those tests first point
 * m_pSettings at theirs. Where rays matter, a tester with a fixed answer mostly stands in for the
 * octree, so that the expected colours can be worked out by hand.
 */
#include "engine/render/zLmLighting.h"

#include "common/math/zRandom.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A grid of covered lumels at the given points, all with one normal, in one row.
zCLmLumelGrid LmRowGrid(const std::vector<zCVec3>& points, const zCVec3& normal) {
  zCLmLumelGrid grid;
  grid.Resize(zInt(points.size()), 1);
  for (zUInt i = 0; i < points.size(); ++i) {
    zSLmLumel& l = grid.GetLumel(zInt(i), 0);
    l.m_v3Position = points[i];
    l.m_v3Normal = normal;
    l.m_bCovered = 1;
    // Each lumel gets a triangle number of its own, so no two of them count as lying on one
    // triangle.
    l.m_iTriangle = zInt(i);
  }
  return grid;
}

// Gives each ray the same answer and counts the questions, so a test can compare the count with
// the rays it asked for. A blocked ray gets a hit point but no hit item.
class LmFixedTester : public zILmRayTester {
 public:
  explicit LmFixedTester(bool blocks) : m_bBlocks(blocks) {}
  bool IsBlocked(zSLmRay& ray) override {
    ++m_uCalls;
    // The hit lies halfway along the segment: a ray from z 0 with a delta of 10 is stopped at z 5.
    if (m_bBlocks) ray.m_v3HitPoint = ray.m_v3Origin + ray.m_v3Delta * 0.5f;
    return m_bBlocks;
  }
  bool m_bBlocks;
  zUInt m_uCalls = 0;
};

// Compares unclamped floats, so channels above 1, such as an alpha of 1.75, count in full.
void LmExpectColour(const zCColor& c, const zCColor& e) {
  EXPECT_NEAR(c.m_fR, e.m_fR, 1e-6f);
  EXPECT_NEAR(c.m_fG, e.m_fG, 1e-6f);
  EXPECT_NEAR(c.m_fB, e.m_fB, 1e-6f);
  EXPECT_NEAR(c.m_fA, e.m_fA, 1e-6f);
}

// At height 5 over a patch at the origin the falloff is (20 - 5) / (20 - 0) = 0.75, which turns
// this colour into 0.75, 0.375 and 0.1875. Ambient stays zero unless a test sets it.
zSLmPointLight LmOmniAbove(zFloat height, zUInt8 shadows) {
  zSLmPointLight light;
  light.m_cColor = zCColor(1.0f, 0.5f, 0.25f, 1.0f);
  light.m_fDiffuseIntensity = 1.0f;
  light.m_fAmbientIntensity = 0.0f;
  light.m_fDistMin = 0.0f;
  light.m_fDistMax = 20.0f;
  light.m_bCastsShadows = shadows;
  light.m_v3Position = zCVec3(0.0f, 0.0f, height);
  return light;
}

}  // namespace

TEST(zLmLighting, AnOmniLightAttenuatesLinearlyBetweenItsDistances) {
  // At distance 5 of (0, 20) a patch facing the light gains 0.75 of its colour; a tester that never
  // blocks changes nothing; one that blocks all 1000 rays takes even the ambient part away.
  struct Case {
    const char* name;
    zUInt8 shadows;
    int tester;  // 0 none, 1 never blocks, 2 always blocks
    zFloat ambient;
    zCColor expected;
    zUInt rays;
  };
  // Light is added to an opaque black start, as the fully blocked row shows, so the lit rows end
  // with alpha 1 + 0.75 = 1.75.
  const Case cases[] = {
      {"no shadows", 0, 0, 0.0f, {0.75f, 0.375f, 0.1875f, 1.75f}, 0},
      {"clear shadow rays", 1, 1, 0.0f, {0.75f, 0.375f, 0.1875f, 1.75f}, 1000},
      {"all rays blocked", 1, 2, 0.5f, {0.0f, 0.0f, 0.0f, 1.0f}, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Seeded anew for each case, so the random draws of one case do not shift those of the next.
    zSrand(3);
    zCLmLumelGrid grid = LmRowGrid({{0, 0, 0}}, {0, 0, 1});
    zCLmScene scene;
    scene.AddChart(&grid, zCMatrix4::Identity);
    zSLmPointLight light = LmOmniAbove(5.0f, c.shadows);
    light.m_fAmbientIntensity = c.ambient;
    scene.m_aoPointLights.Append(light);
    LmFixedTester tester(c.tester == 2);
    // Case 0 leaves the scene without a ray tester; the object above then exists but is never
    // asked.
    if (c.tester) scene.m_pRayTester = &tester;
    zCLmSettings settings;
    scene.Bake(settings);
    LmExpectColour(scene.m_aoPatches[0].m_cColor, c.expected);
    // The count stays 1000 when every ray is blocked, so the baker must not stop early after a run
    // of hits.
    EXPECT_EQ(scene.m_uRayCount, c.rays);
  }
}

TEST(zLmLighting, WithoutLightsPatchesStayWhiteAndADirectionalLightHasNoFalloff) {
  zCLmLumelGrid grid = LmRowGrid({{0, 0, 0}, {0, 0, 100}}, {0, 0, 1});
  zCLmScene scene;
  scene.AddChart(&grid, zCMatrix4::Identity);
  zCLmSettings settings;
  scene.Bake(settings);
  // With no light at all a patch keeps white instead of the black that lighting starts from.
  LmExpectColour(scene.m_aoPatches[0].m_cColor, {1, 1, 1, 1});

  zCLmScene lit;
  lit.AddChart(&grid, zCMatrix4::Identity);
  zSLmDirLight sun;
  // Facing gives 0.8, the normal (0, 0, 1) dotted with the reversed direction. Ambient 0.1 makes
  // it 0.9, and alpha ends at 1 + 0.9 = 1.9. The lumels at z 0 and z 100 must agree, which rules
  // out a falloff.
  sun.m_v3Direction = zCVec3(0.0f, -0.6f, -0.8f);
  sun.m_fAmbientIntensity = 0.1f;
  lit.m_aoDirLights.Append(sun);
  lit.Bake(settings);
  for (const zSLmPatch& p : lit.m_aoPatches) LmExpectColour(p.m_cColor, {0.9f, 0.9f, 0.9f, 1.9f});
}

// The point goes through the matrix itself: x is 1 x 2 + 10 = 12, z is 1 x 4 = 4, and y stays 1
// because a new matrix starts as the identity. The normal takes the inverse scale, 1 / 4 along z,
// since under uneven scaling the plain matrix would tilt normals off their surfaces.
TEST(zLmLighting, AddChartCarriesNormalsThroughTheInverseTranspose) {
  zCLmLumelGrid grid = LmRowGrid({{1, 1, 1}}, {0, 0, 1});
  zCMatrix4 world;
  world.value[0] = 2.0f;   // x doubled
  world.value[10] = 4.0f;  // z times four
  world.value[12] = 10.0f;
  zCLmScene scene;
  scene.AddChart(&grid, world);
  const zSLmPatch& p = scene.m_aoPatches[0];
  EXPECT_EQ(p.m_v3Position, zCVec3(12.0f, 1.0f, 4.0f));
  // Not renormalised: a normal along a stretched axis shrinks.
  EXPECT_NEAR(p.m_v3Normal.m_fZ, 0.25f, 1e-6f);
  // The distance is the moved point dotted with the shrunk normal, 4 x 0.25 = 1, so it has to be
  // taken after both are in world space.
  EXPECT_NEAR(p.m_fPlaneDistance, 1.0f, 1e-5f);
}

TEST(zLmLighting, AmbientOcclusionDarkensOnlyThroughBlockedRays) {
  struct Case {
    const char* name;
    bool blocks;
    zUInt rays;
    zFloat factor;
  };
  const Case cases[] = {
      {"nothing blocks", false, 64, 1.0f},
      {"no rays", true, 0, 1.0f},  // no occlusion rather than 0 / 0
      {"every ray blocked by a surface seen edge-on", true, 16, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zSrand(9);
    zCLmLumelGrid grid = LmRowGrid({{0, 0, 0}}, {0, 0, 1});
    zCLmScene scene;
    scene.AddChart(&grid, zCMatrix4::Identity);
    // Shadows are off, so the light sends no rays of its own and the tester's count holds
    // occlusion rays alone.
    scene.m_aoPointLights.Append(LmOmniAbove(5.0f, 0));
    LmFixedTester tester(c.blocks);
    scene.m_pRayTester = &tester;
    zCLmSettings settings;
    settings.m_bAmbientOc = true;
    settings.m_uAoRaysCount = c.rays;
    scene.Bake(settings);
    const zCColor direct(0.75f, 0.375f, 0.1875f, 1.75f);
    // Occlusion scales alpha along with the colour: full occlusion leaves 0 in all four channels,
    // not opaque black.
    LmExpectColour(scene.m_aoPatches[0].m_cColor, {direct.m_fR * c.factor, direct.m_fG * c.factor,
                                                   direct.m_fB * c.factor, direct.m_fA * c.factor});
    EXPECT_EQ(tester.m_uCalls, c.rays);
  }
}

TEST(zLmLighting, PatchesLinkOnlyWhenFacingEachOtherWithinTheDistance) {
  struct Case {
    const char* name;
    zCVec3 second;
    zCVec3 secondNormal;
    bool linked;
  };
  // Facing is needed from both sides. The third row fails because the second patch looks away from
  // the first, the fourth because the first looks away from the second.
  const Case cases[] = {
      {"facing at 10", {0, 0, 10}, {0, 0, -1}, true},
      {"facing beyond the maximum", {0, 0, 16}, {0, 0, -1}, false},
      {"turned away", {0, 0, 10}, {0, 0, 1}, false},
      {"behind the first", {0, 0, -10}, {0, 0, 1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zCLmLumelGrid a = LmRowGrid({{0, 0, 0}}, {0, 0, 1});
    zCLmLumelGrid b = LmRowGrid({c.second}, c.secondNormal);
    zCLmScene scene;
    scene.AddChart(&a, zCMatrix4::Identity);
    scene.AddChart(&b, zCMatrix4::Identity);
    zCLmSettings settings;  // distance 15
    scene.m_pSettings = &settings;
    scene.BuildLinks();
    // Links are mutual, so both patches must list one or neither may.
    EXPECT_EQ(scene.m_aoPatches[0].m_aiLinks.GetCount(), c.linked ? 1u : 0u);
    EXPECT_EQ(scene.m_aoPatches[1].m_aiLinks.GetCount(), c.linked ? 1u : 0u);
  }
  // A blocked ray keeps facing patches apart.
  zCLmLumelGrid a = LmRowGrid({{0, 0, 0}}, {0, 0, 1});
  zCLmLumelGrid b = LmRowGrid({{0, 0, 10}}, {0, 0, -1});
  zCLmScene scene;
  scene.AddChart(&a, zCMatrix4::Identity);
  scene.AddChart(&b, zCMatrix4::Identity);
  // This pair is the first row of the table again, which links without a ray tester, so the wall
  // alone makes the difference.
  LmFixedTester wall(true);
  scene.m_pRayTester = &wall;
  zCLmSettings settings;
  scene.m_pSettings = &settings;
  scene.BuildLinks();
  EXPECT_TRUE(scene.m_aoPatches[0].m_aiLinks.IsEmpty());
}

TEST(zLmLighting, GatherPassesAddLinkedColoursWithASofteningFalloff) {
  zCLmLumelGrid a = LmRowGrid({{0, 0, 0}}, {0, 0, 1});
  zCLmLumelGrid b = LmRowGrid({{0, 0, 1}}, {0, 0, -1});
  zCLmScene scene;
  scene.AddChart(&a, zCMatrix4::Identity);
  scene.AddChart(&b, zCMatrix4::Identity);
  zCLmSettings settings;
  settings.m_fGiDistanceMax = 2.0f;
  settings.m_fGiEmissiveFactor = 1.0f;
  scene.m_pSettings = &settings;
  scene.BuildLinks();
  const zCColor a0(0.5f, 0.0f, 0.0f, 1.0f), b0(0.0f, 0.25f, 0.0f, 1.0f);
  // Set after linking and without a bake, so the sums below start from exact colours.
  scene.m_aoPatches[0].m_cColor = a0;
  scene.m_aoPatches[1].m_cColor = b0;
  // Distance 1 of a maximum 2: pass 0 weighs (1 - 1/4) x 0.0005, pass 1 (1 - 1/16) x 0.0005.
  const zFloat w0 = 0.75f * 0.0005f, w1 = 0.9375f * 0.0005f;
  scene.Gather(0);
  // Both gather from the colours before the pass.
  const zCColor a1(a0.m_fR + w0 * b0.m_fR, a0.m_fG + w0 * b0.m_fG, a0.m_fB, a0.m_fA + w0 * b0.m_fA);
  const zCColor b1(b0.m_fR + w0 * a0.m_fR, b0.m_fG + w0 * a0.m_fG, b0.m_fB, b0.m_fA + w0 * a0.m_fA);
  LmExpectColour(scene.m_aoPatches[0].m_cColor, a1);
  LmExpectColour(scene.m_aoPatches[1].m_cColor, b1);
  scene.Gather(1);
  // The second pass starts from the results of the first, so light that has bounced once is passed
  // on again.
  LmExpectColour(scene.m_aoPatches[0].m_cColor,
                 {a1.m_fR + w1 * b1.m_fR, a1.m_fG + w1 * b1.m_fG, a1.m_fB, a1.m_fA + w1 * b1.m_fA});
}

TEST(zLmLighting, PagesHoldChartsAsRgba8Pixels) {
  zCLmLumelGrid grid = LmRowGrid({{0, 0, 0}, {0, 0, 0}}, {0, 0, 1});
  grid.GetLumel(1, 0).m_bCovered = 0;
  zCLmScene scene;
  scene.AddChart(&grid, zCMatrix4::Identity);
  zCLmSettings settings;
  scene.m_pSettings = &settings;
  // Channels are clamped and then cut, not rounded: 1.2 becomes 255, and 0.5 x 255 = 127.5 becomes
  // 127.
  scene.m_aoPatches[0].m_cColor = zCColor(1.2f, 0.5f, 0.0f, 1.0f);
  scene.WritePages();
  ASSERT_EQ(scene.m_apImages.GetCount(), 1u);
  const zCLmImage& image = *scene.m_apImages[0];
  EXPECT_EQ(image.m_iWidth, 1024);
  EXPECT_EQ(image.m_iHeight, 1024);
  const zUInt8* lit = &image.m_aPixels[0];
  EXPECT_EQ(std::vector<int>(lit, lit + 4), (std::vector<int>{255, 127, 0, 255}));
  const zUInt8* uncovered = &image.m_aPixels[4];  // the pixel right of it
  // Alpha 0 tells a pixel no lumel covers from a covered one that is merely black.
  EXPECT_EQ(std::vector<int>(uncovered, uncovered + 4), (std::vector<int>{0, 0, 0, 0}));
}

TEST(zLmLighting, ChartsThatDoNotShareAPageOpenTheNextOne) {
  zCLmLumelGrid big;
  // Two of these need 1200 pixels side by side or stacked, more than the 1024 of a page, so no
  // placement fits both.
  big.Resize(600, 600);
  zCLmScene scene;
  // The pointer is read after another chart is added and the scene is baked, so charts must not
  // move in memory when the list grows.
  zSLmChart* first = scene.AddChart(&big, zCMatrix4::Identity);
  zSLmChart* second = scene.AddChart(&big, zCMatrix4::Identity);
  zCLmSettings settings;
  scene.Bake(settings);
  ASSERT_EQ(scene.m_apImages.GetCount(), 2u);
  EXPECT_EQ(first->m_iPage, 0);
  EXPECT_EQ(second->m_iPage, 1);
  EXPECT_EQ(second->m_iX, 0);
  EXPECT_EQ(second->m_iY, 0);
  EXPECT_EQ(second->m_fOffsetU, 0.0f);
  EXPECT_EQ(second->m_fOffsetV, 0.0f);
  EXPECT_EQ(scene.m_apImages[1]->m_iWidth, 1024);
}

TEST(zLmLighting, RaysAreBlockedOnlyByFacesTurnedTowardsTheirOrigin) {
  zCTArray<zSLmRayTriangle> items;
  const zCVec3 v[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  const zCVec3 n[3] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
  zSLmRayTriangle::Set(items.AppendDefault(), v, n);
  zCLmOctreeNode root;
  root.Build(items, nullptr);
  struct Case {
    const char* name;
    zCVec3 from, to;
    bool blocked;
  };
  // The third row passes through the square around the triangle but outside its slanted edge, as
  // 0.75 + 0.75 is above 1. The last ends at z 0.5, before the plane at z 0.
  const Case cases[] = {
      {"front face", {0.25f, 0.25f, 1}, {0.25f, 0.25f, -1}, true},
      {"back face", {0.25f, 0.25f, -1}, {0.25f, 0.25f, 1}, false},
      {"beside the triangle", {0.75f, 0.75f, 1}, {0.75f, 0.75f, -1}, false},
      {"stops short", {0.25f, 0.25f, 1}, {0.25f, 0.25f, 0.5f}, false},
  };
  for (const Case& c : cases) {
    zSLmRay ray;
    ray.SetSegment(c.from, c.to);
    EXPECT_EQ(root.Intersects(ray), c.blocked) << c.name;
    if (c.blocked) {
      // The hit item points at the copy inside the tree's child node, not at the array given to
      // Build, so it is good only as long as the tree is.
      EXPECT_EQ(ray.m_pHitItem, &root.m_pChildren[0].m_aoItems[0]);
      EXPECT_NEAR(ray.m_v3HitPoint.m_fZ, 0.0f, 1e-6f);
      EXPECT_NEAR(ray.m_fHitU, 0.25f, 1e-6f);
      EXPECT_NEAR(ray.m_fHitV, 0.25f, 1e-6f);
    }
  }
}

TEST(zLmLighting, AnOctreeAroundATriangleFarLargerThanItsNodesStopsAtTheDepthLimit) {
  // The items' bounds stay far larger than every node that touches the triangle's corner, so the
  // subdivision rule alone would go on for ever.
  zCTArray<zSLmRayTriangle> items;
  const zCVec3 v[3] = {{1, 1, 1}, {1, 1000, 1}, {1, 1, 1000}};
  const zCVec3 n[3] = {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}};
  zSLmRayTriangle::Set(items.AppendDefault(), v, n);
  zCLmOctreeNode root;
  root.Build(items, nullptr);
  EXPECT_EQ(root.GetDepth(), zCLmOctreeNode::kMaxDepth);
  // Only the nodes at the triangle's corner hold it; the last one keeps it as a leaf.
  const zCLmOctreeNode* node = &root;
  while (node->m_pChildren) {
    // Child 7 is the one at the corner on each level; a copy in a sibling would mean the overlap
    // test takes in too much.
    for (zInt i = 0; i < 7; ++i) EXPECT_TRUE(node->m_pChildren[i].m_aoItems.IsEmpty());
    node = &node->m_pChildren[7];
  }
  EXPECT_EQ(node->m_aoItems.GetCount(), 1u);
}

TEST(zLmLighting, TheSameSeedBakesTheSameImages) {
  auto bake = [](zUInt32 seed) {
    // Seeding happens inside the lambda, so each call starts the random sequence afresh; seeded
    // once outside, the second bake would draw other numbers.
    zSrand(seed);
    // A floor of lumels half under a small roof, lit by a shadowed omni light above.
    std::vector<zCVec3> points;
    for (zInt i = 0; i < 8; ++i) points.push_back(zCVec3(zFloat(i) - 4.0f, 0.0f, 0.0f));
    zCLmLumelGrid grid = LmRowGrid(points, {0, 0, 1});
    zCTArray<zSLmRayTriangle> items;
    // The roof spans x -10 to 0 at z 3 and faces down, towards the rays from the floor. From lumel
    // x -4 a ray to the light at z 6 crosses it at x -2 and is blocked; from x 3 it passes at x
    // 1.5, clear of the roof.
    const zCVec3 v[3] = {{-10, -10, 3}, {-10, 10, 3}, {0, 0, 3}};
    const zCVec3 n[3] = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    zSLmRayTriangle::Set(items.AppendDefault(), v, n);
    zCLmScene scene;
    scene.m_oOctree.Build(items, nullptr);
    zCLmOctreeRayTester tester(scene.m_oOctree);
    scene.m_pRayTester = &tester;
    scene.AddChart(&grid, zCMatrix4::Identity);
    scene.m_aoPointLights.Append(LmOmniAbove(6.0f, 1));
    zCLmSettings settings;
    settings.m_bAmbientOc = true;
    settings.m_uAoRaysCount = 8;
    scene.Bake(settings);
    const zCLmImage& image = *scene.m_apImages[0];
    // The pixels are copied out because the scene and its images end with the lambda.
    return std::vector<zUInt8>(image.m_aPixels.begin(), image.m_aPixels.end());
  };
  const std::vector<zUInt8> first = bake(11);
  EXPECT_EQ(bake(11), first);
  // Partly shadowed lumels make the image depend on the jitter at all.
  EXPECT_NE(first[0], first[7 * 4]);
}
