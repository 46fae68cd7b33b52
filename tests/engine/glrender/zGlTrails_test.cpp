// The GL module's device object of trail tanks on a real window: made and freed through the
// render-module slots, and filled with the tank's points as 52-byte vertices.

#include "engine/glrender/zGlRenderModule.h"

#include "engine/particles/zTrailTank.h"
#include "engine/glrender/zGlDeviceObjects.h"
#include "engine/render/zMeshBuffer.h"
#include "engine/render/zShader.h"
#include "zTestGlWindow.h"
#include "zTestRegistry.h"
#include "zTestResources.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Drives the trail-tank create and release slots of the GL render module against a live window.
// The registry has to be built before the window opens and before the resource manager makes a
// tank. Each tank gets two points, asks for its device object through EnsureDeviceObject, and is
// then passed straight to the module, so both routes to the same object are exercised.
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
    // A fatal failure here makes gtest skip the test body but still run TearDown, so the close
    // call must cope with a window that did not open.
    ASSERT_TRUE(zTestOpenGlWindow(m_engine, m_module, nullptr, kTrailWidth, kTrailHeight));
  }
  void TearDown() override { zTestCloseRenderWindow(m_engine, m_module); }

  zCGlRenderModule m_module;
  // Members are destroyed in reverse order, so the engine goes before the module declared above
  // it.
  zGlEngine m_engine;
};

TEST_F(zGlTrails, EveryTanksObjectIsMadeOnceAndItsReleaseFreesIt) {
  zIResourceManager& manager = zTestResourceManager<zCTrailTank>();
  std::vector<zCTrailTank*> tanks;
  for (int i = 0; i < 3; ++i) {
    zCTrailTank* tank = static_cast<zCTrailTank*>(manager.CreateResource());
    zSTrail& trail = tank->AddTrail();
    trail.m_aPoints.Append(RibbonPoint(zCVec3(0.0f, 0.0f, 0.0f), zCVec3(0.0f, 0.1f, 0.0f), zCColor(), 1.0f));
    trail.m_aPoints.Append(RibbonPoint(zCVec3(0.5f, 0.0f, 0.0f), zCVec3(0.0f, 0.1f, 0.0f), zCColor(), 0.5f));
    tank->EnsureDeviceObject();
    ASSERT_TRUE(tank->HasDeviceObject());
    // The pointer is kept so that the second create below can be shown to reuse this object
    // instead of replacing it.
    zSGlParticleBufferObject* object = tank->m_pGlObject;
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->m_oVertices.m_iName, -1) << "the object makes no GL buffer of its own";
    EXPECT_TRUE(m_module.CreateTrailTank(tank));
    EXPECT_EQ(tank->m_pGlObject, object) << "a second create keeps the object";
    tanks.push_back(tank);
  }
  // Releasing through the module frees the object; destroying the watched tanks releases the rest.
  EXPECT_TRUE(m_module.ReleaseTrailTank(tanks[0]));
  EXPECT_EQ(tanks[0]->m_pGlObject, nullptr);
  EXPECT_TRUE(m_module.ReleaseTrailTank(tanks[0])) << "nothing left to release";
  // The first tank arrives here with a null object while the other two still hold theirs, so both
  // kinds of destruction are covered.
  for (zCTrailTank* tank : tanks) manager.DestroyOne(tank);
  // GL keeps an error flag until it is read, so one check at the end also covers the earlier
  // calls. It has to come before TearDown closes the window.
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
