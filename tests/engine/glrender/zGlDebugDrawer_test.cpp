#include "engine/glrender/zGlDebugDrawer.h"

#include "engine/glengine/zGlEngine.h"
#include "engine/glrender/zGlRenderModule.h"
#include "common/math/zEditAspect.h"
#include "common/math/zHeightMap.h"
#include "common/math/zLine3dAdapters.h"
#include "common/reflection/zMetaClass.h"
#include "engine/glrender/zGlStates.h"
#include "engine/render/zFont.h"
#include "engine/render/zIconImages.h"
#include "engine/render/zMesh.h"
#include "engine/render/zMeshBuffer.h"
#include "engine/render/zRenderSettings.h"
#include "engine/render/zTexture.h"
#include "engine/scene3d/zAnimDraw.h"
#include "engine/scene3d/zAnimation.h"
#include "engine/scene3d/zSkeleton.h"
#include "zTestGlWindow.h"
#include "zTestHook.h"
#include "zTestRegistry.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kDebugWidth = 64;
constexpr int kDebugHeight = 48;

constexpr std::array<int, 4> kDebugBlack{0, 0, 0, 255};

// The distance in pixels from a window point to the segment between two others.
zFloat DistanceToSegment(zFloat px, zFloat py, std::array<zFloat, 2> a, std::array<zFloat, 2> b) {
  const zFloat dx = b[0] - a[0], dy = b[1] - a[1];
  zFloat t = ((px - a[0]) * dx + (py - a[1]) * dy) / (dx * dx + dy * dy);
  t = t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t;
  return std::hypot(a[0] + t * dx - px, a[1] + t * dy - py);
}

}  // namespace

// Clip space as world space: identity view and projection, the frustum the unit cube.
class zGlDebugDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    zTestBuildDebugDrawRegistry();
    zResetRenderSettings();
    ASSERT_TRUE(zTestOpenGlWindow(m_engine, m_module, nullptr, kDebugWidth, kDebugHeight));
    m_pDrawer.reset(zTestClipSpaceDebugDrawer(m_module, kDebugWidth, kDebugHeight));
    g_oFrameDrawCounters = zSFrameDrawCounters();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    m_oParams.m_bDepthTest = 0;
    m_oParams.m_bWireframe = 0;
    m_oParams.m_cColor = zCColor(1, 0, 0, 1);
  }
  void TearDown() override {
    m_pDrawer.reset();
    g_oFrameDrawCounters = zSFrameDrawCounters();
    m_engine.ReleaseRenderer();
    zTestCloseRenderWindow(m_engine, m_module);
  }

  zCGlRenderModule m_module;
  zGlEngine m_engine;
  std::unique_ptr<zCGlDebugDrawer> m_pDrawer;
  zSDrawParams m_oParams;

  // Looking down: world X across the window at a quarter, world Z up the window at a half, world Y
  // the depth; nothing culled.
  void LookDown() { zTestLookDownGl(m_module, 0.5f); }

  // A white page with 'A' a solid block of 3 x 6 font pixels.
  static void MakeDebugBlockFont(zCFont& font) {
    zTestMakeGlTexture(font.m_hPageTexture, 8, 8, std::vector<zUInt32>(8 * 8, 0xFFFFFFFFu));
    const std::string fnt =
        "info\ncommon lineHeight=8 base=6 scaleW=8 scaleH=8 pages=1\npage id=0\nchars count=1\n"
        "char id=65 x=0 y=0 width=3 height=6 xoffset=0 yoffset=0 xadvance=4 page=0\n";
    ASSERT_TRUE(zCFont::ParseFnt(font.m_oAttributes, fnt.data(), zUInt32(fnt.size()), "blocks.fnt"_zl));
    font.ComputeGlyphUVs();
  }
};

TEST(zGlDebugDrawerCounts, CircleSegmentsGrowWithTheRadiusUpTo48) {
  const struct {
    zFloat radius;
    zUInt segments;
  } kCases[] = {{5.0f, 24}, {100.0f, 34}, {1000.0f, 48}, {0.5f, 24}, {239.9f, 47}};
  for (const auto& c : kCases) EXPECT_EQ(zCGlDebugDrawer::CircleSegments(c.radius), c.segments) << c.radius;
}

TEST(zGlDebugDrawerCounts, EverySectorHasThreeSegmentsAndTheArcTwelvePlus) {
  zSArc arc;
  arc.m_fRadius = 1000.0f;
  arc.m_fStartAngle = 0.0f;
  arc.m_fEndAngle = 3.14159265f;
  EXPECT_EQ(zCGlDebugDrawer::SectorSegments(arc), 3u);
  EXPECT_EQ(zCGlDebugDrawer::ArcSegments(arc), 12u + 50u);
  arc.m_fRadius = 1.0f;
  EXPECT_EQ(zCGlDebugDrawer::SectorSegments(arc), 3u);
  EXPECT_EQ(zCGlDebugDrawer::ArcSegments(arc), 12u);
}

TEST_F(zGlDebugDraw, AQuadDrawsItsPixelsButNotWithTwoCoincidentFirstPoints) {
  const zCVec3 a(-0.5f, -0.5f, 0), b(0.5f, -0.5f, 0), c(0.5f, 0.5f, 0), d(-0.5f, 0.5f, 0);
  m_pDrawer->DrawQuad(a, a, c, d, m_oParams);
  EXPECT_EQ(zTestGlRgba(kDebugWidth / 2, kDebugHeight / 2), kDebugBlack);
  m_pDrawer->DrawQuad(a, b, c, d, m_oParams);
  EXPECT_EQ(zTestGlRgba(kDebugWidth / 2, kDebugHeight / 2), (std::array<int, 4>{255, 0, 0, 255}));
  EXPECT_EQ(g_oFrameDrawCounters.m_uDebugShapes, 2u) << "the empty quad counts as a shape too";
}

TEST_F(zGlDebugDraw, ShapesOutsideTheFrustumAreCulledOnlyWithCullingOn) {
  const zCVec3 far1(5, 5, 0), far2(6, 5, 0);
  m_pDrawer->DrawLine(far1, far2, m_oParams);
  m_pDrawer->DrawCircleAxes(zCVec3(0, 0, 0), 0.5f, zCVec3(1, 0, 0), zCVec3(0, 1, 0), m_oParams);
  EXPECT_EQ(g_oFrameDrawCounters.m_uDebugShapes, 2u);
  EXPECT_EQ(g_oFrameDrawCounters.m_uDebugShapesCulled, 1u);

  // The transform carries an inside shape out of the frustum.
  zSDrawParams moved = m_oParams;
  zCMatrix4::SetTranslationMatrix(moved.m_m4Transform, zCVec3(10, 0, 0));
  m_pDrawer->DrawSphere(zCMatrix4::Identity, 0.5f, moved);
  EXPECT_EQ(g_oFrameDrawCounters.m_uDebugShapesCulled, 2u);

  g_oFrameDrawCounters = zSFrameDrawCounters();
  g_oRenderSettings.m_bCullingEnabled = 0;
  m_pDrawer->DrawLine(far1, far2, m_oParams);
  m_pDrawer->DrawSphere(zCMatrix4::Identity, 0.5f, moved);
  EXPECT_EQ(g_oFrameDrawCounters.m_uDebugShapes, 2u);
  EXPECT_EQ(g_oFrameDrawCounters.m_uDebugShapesCulled, 0u);
}

TEST_F(zGlDebugDraw, ASelectedThickSegmentShowsItsCentreAndBothSideLinesFromAbove) {
  // The segment runs along X with the width 1 at both points, so from above its side lines lie one
  // unit to either side, a quarter of the window's height from the centre line.
  LookDown();
  zCThickLine3d line;
  line.AddPoint({-2, 0, 0});
  line.AddPoint({2, 0, 0});
  zSGoDrawParams state;
  state.m_bSelected = 1;
  state.m_fWidth = 1.0f;
  state.m_cColor = zCColor(1, 1, 1, 1);
  state.m_oDrawParams = m_oParams;
  zCThickLine3dSegmentDraw3dAdapter().Draw(zCMetaElementRef(zCValueHolder(line.GetMetaClass(), &line, false), nullptr, 0),
                                           *m_pDrawer, state);
  // The column through the middle, bottom to top: runs of lit rows.
  std::vector<std::pair<int, int>> runs;
  for (int y = 0; y < kDebugHeight; ++y) {
    if (zTestGlRgba(kDebugWidth / 2, y) == kDebugBlack) continue;
    if (!runs.empty() && runs.back().second == y - 1) {
      runs.back().second = y;
    } else {
      runs.emplace_back(y, y);
    }
  }
  ASSERT_EQ(runs.size(), 3u) << "the centre line and two side lines, unlit rows between them";
  const int aCentres[] = {kDebugHeight / 4, kDebugHeight / 2, kDebugHeight * 3 / 4};
  for (int i = 0; i < 3; ++i) {
    EXPECT_LE(std::abs(runs[i].first + runs[i].second - 2 * aCentres[i]), 2)
        << "run " << i << ": rows " << runs[i].first << " to " << runs[i].second;
  }
}

TEST_F(zGlDebugDraw, AHeightMapGridLightsItsSevenPolylinesAndNotItsCellCentres) {
  // From above a world unit along X is 8 pixels and along Z 12: tiles of 2 x 1 put the 3 columns
  // 16 pixels apart and the 4 rows 12 apart, each half a pixel off the pixel edges.
  LookDown();
  zCHeightMap map(zCUInt2(2, 3));
  map.SetTileSize({2.0f, 1.0f});
  map.SetTilesCount(zCUInt2(2, 3), 0.0f);
  map.m_v3Corner = {-2.0f + 1.0f / 16.0f, 0.0f, -1.5f + 1.0f / 24.0f};
  for (zUInt k = 0; k < map.GetHeightCount(); ++k) map.m_vfHeights[k] = 0.25f * zFloat(k % 5);
  zSGoDrawParams state;
  state.m_oDrawParams = m_oParams;
  zCHeightMapDraw3dAdapter().Draw(zCMetaElementRef(zCValueHolder(map.GetMetaClass(), &map, false), nullptr, 0), *m_pDrawer,
                                  state);
  const int columns[] = {16, 32, 48}, rows[] = {6, 18, 30, 42};
  const int betweenColumns[] = {24, 40}, betweenRows[] = {12, 24, 36};
  const zCColor red(1, 0, 0, 1);
  for (int x : columns)
    for (int y : betweenRows) EXPECT_TRUE(zTestGlColourNear(x, y, red)) << "column at " << x << ", row " << y;
  for (int y : rows)
    for (int x : betweenColumns) EXPECT_TRUE(zTestGlColourNear(x, y, red)) << "row at " << y << ", column " << x;
  for (int x : betweenColumns)
    for (int y : betweenRows) EXPECT_EQ(zTestGlRgba(x, y), kDebugBlack) << "cell centre " << x << ", " << y;
}

namespace {

// A value class carrying an angle aspect whose bindings hold fixed values: an opening of pi/2 about
// +Z with radius 1.6 at the origin.
class zCArcDrawTarget {
 public:
  Z_REFLECT(zCArcDrawTarget, zCNullClass, 0x7A140011, concrete)
};

zCAngleAspect& ArcDrawAspect() {
  zCMetaClass* meta = zCArcDrawTarget::GetStaticMetaClass();
  if (meta->GetAspects().GetCount()) return *static_cast<zCAngleAspect*>(meta->GetAspects()[0]);
  auto* aspect = new zCAngleAspect();
  aspect->m_oAngle = zSGetBinding<zFloat>(zHALF_PI);
  aspect->m_oRadius = zSGetBinding<zFloat>(1.6f);
  aspect->m_oDirection = zSGetBinding<zCVec3>(zCVec3(0, 0, 1));
  meta->AddAspect(aspect, zEmptyViewA, 0);
  aspect->Attach(meta);
  return *aspect;
}

}  // namespace

TEST_F(zGlDebugDraw, AnArcAspectIsDrawnFromAboveInTheColourOfItsStateAndNowhereElse) {
  LookDown();
  zCAngleAspect& aspect = ArcDrawAspect();
  aspect.m_cSelectedColour = zCColor(0, 1, 0, 1);
  aspect.m_bUseSelectedColour = true;
  zCArcDrawTarget target;
  const zCMetaElementRef e(zCValueHolder(zCArcDrawTarget::GetStaticMetaClass(), &target, false), &aspect, 0);
  zIDraw3dAccess* draw = zGetElementAccess<zIDraw3dAccess>(e);
  ASSERT_NE(draw, nullptr);

  // The outline in window pixels: the arc from yaw -pi/4 to pi/4, closed through the centre.
  const auto toWindow = [](zFloat x, zFloat z) {
    return std::array<zFloat, 2>{(0.25f * x + 1.0f) * 0.5f * kDebugWidth, (0.5f * z + 1.0f) * 0.5f * kDebugHeight};
  };
  std::vector<std::array<zFloat, 2>> curve;
  for (int i = 0; i <= 64; ++i) {
    const zFloat theta = -zHALF_PI / 2 + zHALF_PI * zFloat(i) / 64.0f;
    curve.push_back(toWindow(1.6f * std::sin(theta), 1.6f * std::cos(theta)));
  }
  const std::array<zFloat, 2> centre = toWindow(0.0f, 0.0f);

  struct Case {
    const char* what;
    bool enabled, selected;
    std::array<zFloat, 3> colour;
  } cases[] = {{"disabled", false, false, {0.5f, 0.5f, 0.5f}}, {"selected", false, true, {0.0f, 1.0f, 0.0f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    aspect.m_oEnabled = zSGetBinding<bool>(c.enabled);
    zSGoDrawParams state;
    state.m_bSelected = c.selected;
    state.m_cColor = zCColor(1, 0, 0, 1);
    state.m_oDrawParams = m_oParams;
    draw->Draw(e, *m_pDrawer, state);

    std::vector<unsigned char> rgba(kDebugWidth * kDebugHeight * 4);
    glReadPixels(0, 0, kDebugWidth, kDebugHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    int stray = 0, offColour = 0, onCurve = 0;
    for (int y = 0; y < kDebugHeight; ++y) {
      for (int x = 0; x < kDebugWidth; ++x) {
        const unsigned char* p = &rgba[(y * kDebugWidth + x) * 4];
        if (p[0] == 0 && p[1] == 0 && p[2] == 0) continue;
        const zFloat cx = zFloat(x) + 0.5f, cy = zFloat(y) + 0.5f;
        zFloat toCurve = 1e9f;
        for (size_t i = 1; i < curve.size(); ++i) toCurve = std::min(toCurve, DistanceToSegment(cx, cy, curve[i - 1], curve[i]));
        const zFloat toEdges =
            std::min(DistanceToSegment(cx, cy, centre, curve.front()), DistanceToSegment(cx, cy, centre, curve.back()));
        if (std::min(toCurve, toEdges) > 1.5f) ++stray;
        for (int k = 0; k < 3; ++k) offColour += std::fabs(zFloat(p[k]) - 255.0f * c.colour[k]) > 2.0f;
        onCurve += toCurve <= 1.5f;
      }
    }
    EXPECT_EQ(stray, 0) << "lit only along the arc and its two edges to the centre";
    EXPECT_EQ(offColour, 0) << "every lit pixel in the state's colour";
    // The arc spans about 23 columns of the window.
    EXPECT_GE(onCurve, 20);
  }
  aspect.m_oEnabled = zSGetBinding<bool>(true);
}

TEST_F(zGlDebugDraw, AnIdentityTransformLeavesExactlyTheViewAsModelView) {
  zCMatrix4 view;
  zCMatrix4::SetLookAt(zCVec3(0, 0, 0), view, zCVec3(1, 2, 3), zCVec3(0, 1, 0));
  m_module.SetViewMatrix(view);
  m_pDrawer->ApplyDrawParams(m_oParams);
  GLfloat modelView[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
  EXPECT_EQ(std::memcmp(modelView, view.value, sizeof(modelView)), 0);

  zSDrawParams moved = m_oParams;
  zCMatrix4::SetTranslationMatrix(moved.m_m4Transform, zCVec3(0, 0, 1));
  m_pDrawer->ApplyDrawParams(moved);
  zCMatrix4 expected;
  zCMatrix4::MultiplyFull(moved.m_m4Transform, view, expected);
  glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(modelView[i], expected.value[i]) << i;
}

TEST_F(zGlDebugDraw, ATextureIsBoundAtTheTargetOfItsKindAndNoTextureSwitchesTexturingOff) {
  ASSERT_NE(glTexImage2DMultisample, nullptr);
  GLuint names[2] = {0, 0};
  glGenTextures(2, names);
  glBindTexture(GL_TEXTURE_2D, names[0]);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, names[1]);
  glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, 4, GL_RGBA8, 4, 4, GL_TRUE);
  glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);

  struct Case {
    const char* what;
    zUInt32 kind;
    GLuint name;
    GLint bound2d, boundMultisample;
  } cases[] = {{"two-dimensional", 1, names[0], GLint(names[0]), 0},
               {"multisample", 2, names[1], 0, GLint(names[1])}};
  for (const Case& c : cases) {
    zCTexture texture;
    texture.m_uGlTexture = c.name;
    texture.m_uGlKind = c.kind;
    m_pDrawer->ApplyDrawParams(m_oParams, &texture);
    texture.m_uGlTexture = 0;
    GLint bound2d = -1, boundMultisample = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound2d);
    glGetIntegerv(GL_TEXTURE_BINDING_2D_MULTISAMPLE, &boundMultisample);
    EXPECT_EQ(bound2d, c.bound2d) << c.what;
    EXPECT_EQ(boundMultisample, c.boundMultisample) << c.what;
    EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), GL_TRUE) << c.what;
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << c.what;
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
  }
  m_pDrawer->ApplyDrawParams(m_oParams, nullptr);
  EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), GL_FALSE) << "no texture";
  glDeleteTextures(2, names);
}

TEST_F(zGlDebugDraw, ASphereAtTheViewCentreChangesTheCentrePixel) {
  m_pDrawer->DrawSphere(zCMatrix4::Identity, 0.5f, m_oParams);
  EXPECT_NE(zTestGlRgba(kDebugWidth / 2, kDebugHeight / 2), kDebugBlack);
}

TEST_F(zGlDebugDraw, ACylinderStandsAlongTheMatrixYAxis) {
  m_oParams.m_bWireframe = 1;
  m_oParams.m_fWidth = 3.0f;
  // A cylinder in x = ±0.2 from y = -0.9 to -0.5: its outline sits below the centre, none above.
  m_pDrawer->DrawCylinder(0.2f, -0.5f, -0.9f, zCMatrix4::Identity, m_oParams);
  bool below = false, above = false;
  for (int x = 0; x < kDebugWidth; ++x) {
    for (int y = 0; y < kDebugHeight / 2 - 2; ++y) below |= zTestGlRgba(x, y) != kDebugBlack;
    for (int y = kDebugHeight / 2 + 2; y < kDebugHeight; ++y) above |= zTestGlRgba(x, y) != kDebugBlack;
  }
  EXPECT_TRUE(below);
  EXPECT_FALSE(above);
}

TEST_F(zGlDebugDraw, TextInABoxLandsWhereItsAlignmentsPutIt) {
  zCFont font;
  MakeDebugBlockFont(font);

  // At scale 0.05 the glyph is 0.15 wide and 0.3 high, hanging below its origin; the unit box's free
  // height is 0.7, so centred it spans y -0.45 to -0.15 (pixel row 16 at y -0.3).
  zSDebugTextEx text;
  text.m_sText = "A";
  text.m_v3CornerA = zCVec3(0.5f, 0.5f, 0);
  text.m_v3CornerB = zCVec3(-0.5f, -0.5f, 0);
  text.m_fScale = 0.05f;
  text.m_cColor = zCColor(0, 1, 0, 1);
  text.m_iHAlign = 1;
  text.m_iVAlign = 1;
  text.m_bNoWrap = 1;
  text.m_oDrawParams.m_bDepthTest = 0;
  m_pDrawer->DrawTextEx(text, font);
  const std::array<int, 4> green{0, 255, 0, 255};
  EXPECT_EQ(zTestGlRgba(32, 16), green) << "centred";
  EXPECT_EQ(zTestGlRgba(18, 16), kDebugBlack);

  glClear(GL_COLOR_BUFFER_BIT);
  text.m_iHAlign = 0;
  m_pDrawer->DrawTextEx(text, font);
  EXPECT_EQ(zTestGlRgba(32, 16), kDebugBlack);
  EXPECT_EQ(zTestGlRgba(18, 16), green) << "left";

  const zUInt shapes = g_oFrameDrawCounters.m_uDebugShapes;
  text.m_sText = "";
  m_pDrawer->DrawTextEx(text, font);
  EXPECT_EQ(g_oFrameDrawCounters.m_uDebugShapes, shapes) << "an empty text draws nothing";
  font.Unload();
}

TEST_F(zGlDebugDraw, CameraFacingTextIsCentredOnItsPositionAtTheDistanceScale) {
  zCFont font;
  MakeDebugBlockFont(font);
  // The camera at the origin and the text 0.5 away: s = 0.5 x 50 x 0.002 = 0.05 per font pixel.
  zSDebugText text;
  text.m_sText = "A";
  text.m_fSize = 50.0f;
  text.m_v3Position = zCVec3(0, 0, -0.5f);
  text.m_cColor = zCColor(0, 0, 1, 1);
  // The text keeps depth testing on; what the window's depth buffer holds is not this test's concern.
  glDepthFunc(GL_ALWAYS);
  m_pDrawer->DrawText(text, font);
  glDepthFunc(GL_LESS);
  // 0.15 wide centred on x 0 (columns 29.6 to 34.4), 0.3 high below the position (rows 16.8 to 24).
  const std::array<int, 4> blue{0, 0, 255, 255};
  EXPECT_EQ(zTestGlRgba(32, 20), blue);
  EXPECT_EQ(zTestGlRgba(32, 28), kDebugBlack) << "nothing above the position";
  EXPECT_EQ(zTestGlRgba(36, 20), kDebugBlack) << "centred, not starting at the position";
  EXPECT_EQ(zTestGlRgba(28, 20), kDebugBlack);
  font.Unload();
}

TEST_F(zGlDebugDraw, AMeshIsDrawnUnderItsMatrixAndAMeshWithoutBufferDrawsNothing) {
  zCMesh mesh;
  m_pDrawer->DrawModelAt(mesh, zCMatrix4::Identity, m_oParams);
  EXPECT_EQ(g_oFrameDrawCounters.m_uDebugShapes, 1u) << "counted, though there is nothing to draw";

  zGetMeshBuffer(mesh.m_hMeshBuffer, zCResourceRef(">DYN"_zl, zEmptyViewA, zCMeshBuffer::GetStaticMetaClass()), 5);
  zCMeshBuffer* buffer = zMeshBufferOf(mesh.m_hMeshBuffer);
  ASSERT_NE(buffer, nullptr);
  buffer->Lock();
  zSTriangleMesh::AddQuad(buffer->m_oTriMesh, zCVec2(0, 0), zCVec2(0.2f, 0.2f), 0.0f);
  buffer->m_uDirtyStreams = 0xFF;
  buffer->Unlock();
  // Moved right by half the view: the quad covers x 0.3 to 0.7 (columns 41.6 to 54.4).
  zCMatrix4 m;
  zCMatrix4::SetTranslationMatrix(m, zCVec3(0.5f, 0, 0));
  m_oParams.m_iCullMode = 0;
  m_pDrawer->DrawModelAt(mesh, m, m_oParams);
  EXPECT_NE(zTestGlRgba(48, kDebugHeight / 2), kDebugBlack);
  EXPECT_EQ(zTestGlRgba(kDebugWidth / 2, kDebugHeight / 2), kDebugBlack);
  EXPECT_EQ(zTestGlRgba(38, kDebugHeight / 2), kDebugBlack);
  mesh.m_hMeshBuffer.Release();
}

TEST_F(zGlDebugDraw, TheModulesOneDrawerCullsByEveryViewTheModuleIsGiven) {
  zIDebugDrawer* drawer = m_module.GetDebugDrawer();
  ASSERT_NE(drawer, nullptr);
  EXPECT_EQ(m_module.GetDebugDrawer(), drawer);
  m_module.SetProjectionMatrix(zCMatrix4::Identity);
  // The world moved 10 to the right: the origin leaves the view.
  zCMatrix4 away;
  zCMatrix4::SetTranslationMatrix(away, zCVec3(10, 0, 0));
  const struct {
    const zCMatrix4* view;
    zUInt culled;
  } cases[] = {{&away, 1}, {&zCMatrix4::Identity, 0}};
  for (const auto& c : cases) {
    m_module.SetViewMatrix(*c.view);
    g_oFrameDrawCounters = zSFrameDrawCounters();
    drawer->DrawLine(zCVec3(-0.1f, 0, 0), zCVec3(0.1f, 0, 0), m_oParams);
    EXPECT_EQ(g_oFrameDrawCounters.m_uDebugShapesCulled, c.culled);
  }
}

TEST_F(zGlDebugDraw, AClassIconGetsItsFourImagesOnceAndTheModulesReleaseDropsThem) {
  // A missing icon file gives the grey and white checker, so the images are checker, grey checker
  // and the two silhouettes.
  zCMetaClass* meta = zCTexture::GetStaticMetaClass();
  auto* record = dynamic_cast<zCMetaIconUserData*>(meta->FindOwnAttribute(zMETA_ATTR_ICON));
  const bool added = record == nullptr;
  if (added) {
    record = new zCMetaIconUserData();
    meta->AddAttribute(record);
  }
  const zCString oldText = record->GetPath();
  record->SetPath("UI\\no_such_icon.png"_zl);
  // The module's drawer faces the camera of the view it was given.
  m_module.SetProjectionMatrix(zCMatrix4::Identity);
  m_module.SetViewMatrix(zCMatrix4::Identity);
  zIDebugDrawer& drawer = *m_module.GetDebugDrawer();
  // Billboards test depth; what the window's depth buffer holds is not this test's concern.
  glDepthFunc(GL_ALWAYS);
  const auto drawn = [&](zInt index) {
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawer.DrawObjectIcon(*meta, zCVec3(0, 0, 0), 1.0f, index);
    return zTestGlRgba(28, 20);
  };
  const auto isGreyShade = [](const std::array<int, 4>& p) { return p[0] == p[1] && p[1] == p[2] && p[0] > 0; };
  EXPECT_PRED1(isGreyShade, drawn(0));
  EXPECT_PRED1(isGreyShade, drawn(zICON_IMAGE_GREY));
  EXPECT_EQ(drawn(zICON_IMAGE_BLACK), kDebugBlack);
  EXPECT_EQ(drawn(zICON_IMAGE_RED), (std::array<int, 4>{255, 0, 0, 255}));
  EXPECT_EQ(drawn(7), drawn(0)) << "any other index gives the icon itself";

  const zCTResourceRef<zCTexture>* images[4];
  const zCTexture* textures[4];
  for (zInt k = 0; k < 4; ++k) {
    images[k] = zGetIconImage(*record, k);
    ASSERT_NE(images[k], nullptr);
    textures[k] = images[k]->Peek();
    ASSERT_NE(textures[k], nullptr) << k;
  }
  EXPECT_NE(textures[zICON_IMAGE_GREY], textures[0]);
  drawn(zICON_IMAGE_RED);
  for (zInt k = 0; k < 4; ++k) EXPECT_EQ(images[k]->Peek(), textures[k]) << "made once: " << k;

  m_module.ReleaseResources();
  for (zInt k = 0; k < 4; ++k) EXPECT_EQ(images[k]->Peek(), nullptr) << k;

  // A path drawn for one call only; text that is no path draws nothing but still counts.
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  drawer.DrawIcon(zCString("UI\\no_such_icon.png"_zl), zCVec3(0, 0, 0), 1.0f);
  EXPECT_PRED1(isGreyShade, zTestGlRgba(28, 20));
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  g_oFrameDrawCounters = zSFrameDrawCounters();
  drawer.DrawIcon(zCString("no path"_zl), zCVec3(0, 0, 0), 1.0f);
  EXPECT_EQ(zTestGlRgba(28, 20), (std::array<int, 4>{0, 0, 255, 255}));
  EXPECT_EQ(g_oFrameDrawCounters.m_uDebugShapes, 1u);

  glDepthFunc(GL_LESS);
  if (added) meta->RemoveAttribute(zMETA_ATTR_ICON);
  else record->SetPath(oldText);
  zReleaseIconImages();
}

TEST_F(zGlDebugDraw, AClassIconSetTwiceKeepsOneRecordWhoseImagesAreMadeAgainAndReleasesTwiceLeaveThemNull) {
  const zCTestHook icons(&zSetIconUserDataApi, &zGetIconUserDataApi, zGetIconUserDataApi());
  zSetIconUserDataApi(&zGetDefaultIconUserDataApi());
  zCMetaClass* meta = zCTexture::GetStaticMetaClass();
  const zCString oldIcon = meta->GetIcon();
  const auto records = [&] {
    zUInt n = 0;
    for (const zCMetaAttribute* a : meta->GetAttributes()) n += a->m_uKey == zMETA_ATTR_ICON;
    return n;
  };
  meta->SetIcon("UI\\no_such_icon.png"_zl);
  const auto* record = dynamic_cast<const zCMetaIconUserData*>(meta->FindOwnAttribute(zMETA_ATTR_ICON));
  ASSERT_NE(record, nullptr);
  const zCTResourceRef<zCTexture>* grey = zGetIconImage(*record, zICON_IMAGE_GREY);
  ASSERT_NE(grey, nullptr);
  // Held here, the first grey copy cannot give its address to the one made for the new path.
  const zCTexture* firstGrey = grey->Peek();
  zCResourceHandle held = const_cast<zCTResourceRef<zCTexture>*>(grey)->GetHandle();

  meta->SetIcon("UI\\no_such_icon_either.png"_zl);
  EXPECT_EQ(records(), 1u);
  EXPECT_EQ(meta->FindOwnAttribute(zMETA_ATTR_ICON), record);
  EXPECT_TRUE(meta->GetIcon().Equals("UI\\no_such_icon_either.png"_zl));
  const zCTResourceRef<zCTexture>* again = zGetIconImage(*record, zICON_IMAGE_GREY);
  ASSERT_NE(again, nullptr);
  ASSERT_NE(again->Peek(), nullptr);
  EXPECT_NE(again->Peek(), firstGrey) << "the new path makes its images again";
  held.Release();

  const zCTResourceRef<zCTexture>* images[4];
  for (zInt k = 0; k < 4; ++k) images[k] = zGetIconImage(*record, k);
  for (int pass = 0; pass < 2; ++pass) {
    zReleaseIconImages();
    for (zInt k = 0; k < 4; ++k) EXPECT_EQ(images[k]->Peek(), nullptr) << "pass " << pass << ", image " << k;
  }

  if (oldIcon.GetLength() != 0) meta->SetIcon(oldIcon);
  else meta->RemoveAttribute(zMETA_ATTR_ICON);
}

// An animation's pose through the GL drawer: a root moved to (-0.5, 0) and its arm 0.5 above it,
// each bone a red line from its parent (the origin for the root) with its short axes at its end.
TEST_F(zGlDebugDraw, AnAnimationPoseDrawsRedAlongItsBonesAndNowhereElse) {
  zCSkeleton skeleton;
  skeleton.AddBone("root"_zl);
  skeleton.AddBone("arm"_zl).m_uParentId = 0;
  skeleton.Rebuild();
  zCAnimation animation;
  for (const char* name : {"root", "arm"}) {
    zCAnimationTrack& track = animation.m_vAnimTracks.Append(zCAnimationTrack());
    track.m_sTrackName = zCStringView::FromSz(name);
    track.m_vKeyTimes.Append(0.0f);
    const bool root = name[0] == 'r';
    track.m_vKeys.Append(zSBonePose{zCQuaternion::Identity, root ? zCVec3(-0.5f, 0.0f, 0.0f) : zCVec3(0.0f, 0.5f, 0.0f)});
  }
  // The pose draws with depth testing: the depth buffer must really hold the far value.
  zglstate::SetDepthWrite(true);
  glClear(GL_DEPTH_BUFFER_BIT);
  zDrawAnimationPose(&animation, &skeleton, *m_pDrawer, 0.0f);

  // Window pixels of clip space points, and their distance to the two bone lines (from the origin
  // to the root, from the root to the arm).
  auto toWindow = [](zFloat x, zFloat y) { return std::array<zFloat, 2>{(x + 1.0f) * 0.5f * kDebugWidth, (y + 1.0f) * 0.5f * kDebugHeight}; };
  const std::array<zFloat, 2> origin = toWindow(0.0f, 0.0f), root = toWindow(-0.5f, 0.0f), arm = toWindow(-0.5f, 0.5f);
  std::vector<unsigned char> rgba(kDebugWidth * kDebugHeight * 4);
  glReadPixels(0, 0, kDebugWidth, kDebugHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  int stray = 0, nearRoot = 0, nearArm = 0;
  for (int y = 0; y < kDebugHeight; ++y) {
    for (int x = 0; x < kDebugWidth; ++x) {
      const unsigned char* p = &rgba[(y * kDebugWidth + x) * 4];
      if (p[0] == 0 && p[1] == 0 && p[2] == 0) continue;
      const zFloat cx = zFloat(x) + 0.5f, cy = zFloat(y) + 0.5f;
      const zFloat d1 = DistanceToSegment(cx, cy, origin, root), d2 = DistanceToSegment(cx, cy, root, arm);
      // Each bone's short axes at its joint, in their own colours.
      if (std::hypot(cx - root[0], cy - root[1]) <= 4.0f || std::hypot(cx - arm[0], cy - arm[1]) <= 4.0f) continue;
      const bool isRed = p[0] >= 200 && p[1] <= 60 && p[2] <= 60;
      if (!isRed || (d1 > 1.5f && d2 > 1.5f)) {
        ++stray;
        continue;
      }
      nearRoot += d1 <= 1.5f;
      nearArm += d2 <= 1.5f;
    }
  }
  EXPECT_EQ(stray, 0) << "red along the bones, the axes at the joints, nothing else";
  // Outside the joints' 4-pixel circles: 12 of the root's 16 pixels, 4 of the arm's 12.
  EXPECT_GE(nearRoot, 10) << "the root's line";
  EXPECT_GE(nearArm, 3) << "the arm's line";
}
