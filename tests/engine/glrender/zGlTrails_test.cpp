// The GL module's device object of trail tanks on a real window: made and freed through the
// render-module slots, filled with the tank's points as 52-byte vertices, and drawn as ribbons.

#include "engine/glrender/zGlRenderModule.h"

#include "engine/particles/zTrailTank.h"
#include "engine/glrender/zGlDeviceObjects.h"
#include "engine/glrender/zGlStateCache.h"
#include "engine/render/zMeshBuffer.h"
#include "engine/render/zShader.h"
#include "zTestGlWindow.h"
#include "zTestRegistry.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace {

void BuildTrailGlRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable),  Z_META_ANNOUNCE(zCResourceRef),     Z_META_ANNOUNCE(zIResource),
      Z_META_ANNOUNCE(zCTexture),       Z_META_ANNOUNCE(zCMaterial),        Z_META_ANNOUNCE(zCRenderTarget),
      Z_META_ANNOUNCE(zCGfxView),       Z_META_ANNOUNCE(zIRenderModule),    Z_META_ANNOUNCE(zCGlRenderModule),
      Z_META_ANNOUNCE(zCMeshBuffer),    Z_META_ANNOUNCE(zIShaderParam),     Z_META_ANNOUNCE(zCFloatShaderParam),
      Z_META_ANNOUNCE(zCShaderParamSet), Z_META_ANNOUNCE(zCShaderVariant),  Z_META_ANNOUNCE(zCShader),
      Z_META_ANNOUNCE(zCTriBool),       Z_META_ANNOUNCE(zCTrailTank),
  };
  zBuildTestRegistry(kRows);
}

constexpr int kTrailWidth = 64;
constexpr int kTrailHeight = 48;

zSTrailPoint RibbonPoint(const zCVec3& position, const zCVec3& side, const zCColor& color, zFloat time) {
  zSTrailPoint p;
  p.m_v3Position = position;
  p.m_v3Side = side;
  p.m_cColor = color;
  p.m_fTime = time;
  return p;
}

}  // namespace

class zGlTrails : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildTrailGlRegistry();
    zResetRenderSettings();
    ASSERT_TRUE(zTestOpenGlWindow(m_engine, m_module, nullptr, kTrailWidth, kTrailHeight));
  }
  void TearDown() override { zTestCloseRenderWindow(m_engine, m_module); }

  // Identity matrices over the whole view on black, nothing that hides or mixes a pixel.
  void ClearToBlack() {
    glViewport(0, 0, kTrailWidth, kTrailHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    zResetGlStates(*zGetCurrentGlStateCache());
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  }

  zCGlRenderModule m_module;
  zGlEngine m_engine;
  zSRenderViewContext m_oView;
};

TEST_F(zGlTrails, EveryTanksObjectIsMadeOnceAndItsReleaseDeletesItsBuffers) {
  zIResourceManager& manager = zGetTrailTankManager();
  std::vector<zCTrailTank*> tanks;
  std::vector<GLuint> names;
  for (int i = 0; i < 3; ++i) {
    zCTrailTank* tank = static_cast<zCTrailTank*>(manager.CreateResource());
    zSTrail& trail = tank->AddTrail();
    trail.m_aPoints.Append(RibbonPoint(zCVec3(0.0f, 0.0f, 0.0f), zCVec3(0.0f, 0.1f, 0.0f), zCColor(), 1.0f));
    trail.m_aPoints.Append(RibbonPoint(zCVec3(0.5f, 0.0f, 0.0f), zCVec3(0.0f, 0.1f, 0.0f), zCColor(), 0.5f));
    tank->EnsureDeviceObject();
    ASSERT_TRUE(tank->HasDeviceObject());
    zSGlParticleBufferObject* object = tank->m_pGlObject;
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->m_oVertices.m_iName, -1) << "no GL buffer before the first draw";
    EXPECT_TRUE(m_module.CreateTrailTank(tank));
    EXPECT_EQ(tank->m_pGlObject, object) << "a second create keeps the object";
    m_module.DrawTrailTank(tank, m_oView);
    for (const zSGlBuffer* stream : {&object->m_oVertices, &object->m_oIndices}) {
      ASSERT_NE(stream->m_iName, -1);
      EXPECT_EQ(stream->m_bDynamic, 1);
      EXPECT_EQ(glIsBuffer(GLuint(stream->m_iName)), GL_TRUE);
      names.push_back(GLuint(stream->m_iName));
    }
    tanks.push_back(tank);
  }
  // Releasing through the module frees the object; destroying the watched tanks releases the rest.
  EXPECT_TRUE(m_module.ReleaseTrailTank(tanks[0]));
  EXPECT_EQ(tanks[0]->m_pGlObject, nullptr);
  EXPECT_TRUE(m_module.ReleaseTrailTank(tanks[0])) << "nothing left to release";
  for (zCTrailTank* tank : tanks) manager.DestroyOne(tank);
  for (GLuint name : names) EXPECT_EQ(glIsBuffer(name), GL_FALSE) << name;
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(zGlTrails, TheBuffersHoldTwoVerticesPerPointAndEachSegmentInBothWindings) {
  zCTrailTank tank;
  // An empty trail and a one-point trail give nothing; the second ribbon's indices follow the first's.
  zSTrail& first = tank.AddTrail();
  first.m_fInitialLife = 2.0f;
  first.m_aPoints.Append(RibbonPoint(zCVec3(1.0f, 2.0f, 3.0f), zCVec3(0.0f, 1.0f, 0.0f), zCColor(1.0f, 0.0f, 0.0f, 1.0f), 2.0f));
  first.m_aPoints.Append(RibbonPoint(zCVec3(4.0f, 2.0f, 3.0f), zCVec3(0.0f, 0.0f, 0.5f), zCColor(0.0f, 1.0f, 0.0f, 0.5f), 0.5f));
  tank.AddTrail();
  tank.AddTrail().m_aPoints.Append(RibbonPoint(zCVec3(9.0f, 9.0f, 9.0f), zCVec3(), zCColor(), 1.0f));
  zSTrail& last = tank.AddTrail();
  last.m_fInitialLife = 0.0f;
  last.m_aPoints.Append(RibbonPoint(zCVec3(0.0f, 0.0f, 0.0f), zCVec3(1.0f, 0.0f, 0.0f), zCColor(0.0f, 0.0f, 1.0f, 1.0f), 3.0f));
  last.m_aPoints.Append(RibbonPoint(zCVec3(0.0f, 5.0f, 0.0f), zCVec3(1.0f, 0.0f, 0.0f), zCColor(0.0f, 0.0f, 1.0f, 1.0f), 1.0f));
  ASSERT_TRUE(m_module.CreateTrailTank(&tank));
  m_oView.m_v3ViewNormal = zCVec3(0.0f, 0.0f, -1.0f);
  m_module.DrawTrailTank(&tank, m_oView);

  struct Vertex {
    std::array<zFloat, 3> position;
    std::array<zFloat, 4> color;
    std::array<zFloat, 3> uvw;
  } const expected[] = {
      {{1, 3, 3}, {1, 0, 0, 1}, {1, 1, 0}},        // position + side, u = time / initial life
      {{1, 1, 3}, {1, 0, 0, 1}, {1, 0, 0}},        // position - side
      {{4, 2, 3.5f}, {0, 1, 0, 0.5f}, {0.25f, 1, 0}},
      {{4, 2, 2.5f}, {0, 1, 0, 0.5f}, {0.25f, 0, 0}},
      {{1, 0, 0}, {0, 0, 1, 1}, {0, 1, 0}},        // an initial life of 0 gives u = 0
      {{-1, 0, 0}, {0, 0, 1, 1}, {0, 0, 0}},
      {{1, 5, 0}, {0, 0, 1, 1}, {0, 1, 0}},
      {{-1, 5, 0}, {0, 0, 1, 1}, {0, 0, 0}},
  };
  const zSGlParticleBufferObject& object = *tank.m_pGlObject;
  ASSERT_EQ(object.m_oVertices.m_uElementSize, 52u);
  ASSERT_EQ(object.m_oVertices.GetElementCount(), std::size(expected));
  EXPECT_EQ(object.m_iParticleCount, 4) << "the points drawn";
  const zSGlParticleVertex* vertices = reinterpret_cast<const zSGlParticleVertex*>(object.m_oVertices.m_aElements.begin());
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const zSGlParticleVertex& v = vertices[i];
    const Vertex& e = expected[i];
    for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(v.m_afPosition[k], e.position[k]) << "vertex " << i << " position " << k;
    for (int k = 0; k < 4; ++k) EXPECT_EQ(v.m_afColor[k], e.color[k]) << "vertex " << i << " colour " << k;
    for (int k = 0; k < 3; ++k) EXPECT_EQ(v.m_afTexCoord[k], e.uvw[k]) << "vertex " << i << " uvw " << k;
    EXPECT_EQ(v.m_afNormal[2], -1.0f) << "vertex " << i << " carries the view's normal";
  }
  const std::vector<zUInt32> indices = {0, 1, 2, 2, 1, 0, 2, 1, 3, 3, 1, 2, 4, 5, 6, 6, 5, 4, 6, 5, 7, 7, 5, 6};
  ASSERT_EQ(object.m_oIndices.GetElementCount(), indices.size());
  EXPECT_EQ(0, std::memcmp(object.m_oIndices.m_aElements.begin(), indices.data(), indices.size() * 4));

  // The GL buffers hold exactly what was built on the processor.
  for (const zSGlBuffer* stream : {&object.m_oVertices, &object.m_oIndices}) {
    const zUInt32 bytes = stream->m_aElements.GetCount();
    EXPECT_EQ(stream->m_uUsed, bytes);
    std::vector<zUInt8> uploaded(bytes);
    glBindBuffer(GL_ARRAY_BUFFER, GLuint(stream->m_iName));
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), uploaded.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    EXPECT_EQ(0, std::memcmp(uploaded.data(), stream->m_aElements.begin(), bytes));
  }

  // A tank whose trails all lose their points draws nothing and keeps its buffers for the next draw.
  for (zSTrail* trail : tank.GetTrails()) trail->m_aPoints.Clear();
  const GLint name = object.m_oVertices.m_iName;
  m_module.DrawTrailTank(&tank, m_oView);
  EXPECT_EQ(object.m_oVertices.GetElementCount(), 0u);
  EXPECT_EQ(object.m_oVertices.m_iName, name);
  EXPECT_TRUE(m_module.ReleaseTrailTank(&tank));
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(zGlTrails, ARibbonIsDrawnBetweenItsEdgesInItsPointsColoursSeenFromEitherSide) {
  // A ribbon from x = -0.5 (red) to x = 0.5 (blue), 0.5 high, across the middle of the view.
  zCTrailTank tank;
  zSTrail& trail = tank.AddTrail();
  const zCVec3 side(0.0f, 0.25f, 0.0f);
  trail.m_aPoints.Append(RibbonPoint(zCVec3(-0.5f, 0.0f, 0.0f), side, zCColor(1.0f, 0.0f, 0.0f, 1.0f), 1.0f));
  trail.m_aPoints.Append(RibbonPoint(zCVec3(0.5f, 0.0f, 0.0f), side, zCColor(0.0f, 0.0f, 1.0f, 1.0f), 0.5f));
  ASSERT_TRUE(m_module.CreateTrailTank(&tank));
  for (const GLenum culled : {GLenum(GL_BACK), GLenum(GL_FRONT)}) {
    SCOPED_TRACE(culled == GL_BACK ? "back faces culled" : "front faces culled");
    ClearToBlack();
    glEnable(GL_CULL_FACE);
    glCullFace(culled);
    m_module.DrawTrailTank(&tank, m_oView);
    glDisable(GL_CULL_FACE);
    // The ribbon spans pixels 16 to 47 across and 18 to 29 up.
    const std::array<int, 4> left = zTestGlRgba(18, 24), right = zTestGlRgba(45, 24), middle = zTestGlRgba(32, 24);
    EXPECT_GT(left[0], 200);
    EXPECT_LT(left[2], 55);
    EXPECT_GT(right[2], 200);
    EXPECT_LT(right[0], 55);
    EXPECT_NEAR(middle[0], 128, 20) << "the colours blend along the ribbon";
    EXPECT_NEAR(middle[2], 128, 20);
    for (const auto& outside : {std::array<int, 2>{32, 8}, std::array<int, 2>{32, 40}, std::array<int, 2>{8, 24},
                                std::array<int, 2>{56, 24}})
      EXPECT_EQ(zTestGlRgba(outside[0], outside[1]), (std::array<int, 4>{0, 0, 0, 255})) << outside[0] << ", " << outside[1];
  }
  EXPECT_TRUE(m_module.ReleaseTrailTank(&tank));
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
