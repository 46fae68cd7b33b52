// The generated run's view pieces from a copy of the generated sample data root, drawn by a module
// that shades every mesh with the fixed pipeline from the lights the renderer selects for it: the
// background level's planet turns on its mesh from frame to frame, and the run level's run light,
// following the player's ship, brightens the ship's hexes; the play's radar band, drawn in the
// "Radar" pass, fills the ring between the track's view and unspawn distances.
#include "common/reflection/zMetaClassLister.h"
#include "engine/game/zGameLevel.h"
#include "engine/game/zLevelStream.h"
#include "engine/render/zMesh.h"
#include "engine/render/zMeshBuffer.h"
#include "engine/render/zRenderPass.h"
#include "engine/render/zRenderSettings.h"
#include "engine/scene3d/zGeometry.h"
#include "game/run/zVhGameScene.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/run/zVhRunConsole.h"
#include "game/run/zVhRunManager.h"
#include "game/run/zVhRunPlay.h"
#include "game/run/zVhRunTrack.h"
#include "game/run/zVhRunViewGos.h"
#include "game/ship/zVhShip.h"
#include "reflect/zProgramStartup.h"
#include "zTestGlWindow.h"
#include "zTestResources.h"
#include "zTestSampleRoot.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kLitViewWidth = 160;
constexpr int kLitViewHeight = 120;

// White meshes under an ambient of 0.1 and one GL light per light selected for the record, at 0.7 of
// its diffuse intensity so that one light does not saturate: a directional light along its axis, any
// other as a point at its place (the selection has already judged its range and cone).
class zCSelectedLightsGlModule : public zCGlRenderModule {
 public:
  void BeginObject(zCMaterial*, const zSRenderItem&, zCGfxView*, zSRenderObjectState&) override {}
  void EndObject(zCMaterial*, const zSRenderItem&, zSRenderObjectState&) override {}
  void DrawItem(const zSRenderItem& item, zCGfxView*, zSRenderObjectState&) override {
    if (!item.m_pMeshBuffer) return;
    zSSelectedLights selected;
    zUInt64 key = 0;
    zSelectObjectLights(item, key, zSRenderContext(), &selected);
    UnbindShader();
    glBindTexture(GL_TEXTURE_2D, 0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    const GLfloat ambient[4] = {0.1f, 0.1f, 0.1f, 1.0f};
    const GLfloat none[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    glEnable(GL_LIGHTING);
    glEnable(GL_NORMALIZE);
    for (GLenum i = 0; i < 4; ++i) glDisable(GL_LIGHT0 + i);
    for (zUInt32 i = 0; i < selected.m_uCount && i < 4; ++i) {
      const zSRenderLight& light = selected.m_aLights[i];
      // Placed under the view matrix alone, as the modelview holds it here.
      const bool directional = light.m_uKind == zRENDER_LIGHT_DIRECTIONAL || light.m_uKind == zRENDER_LIGHT_CASCADED_DIRECTIONAL;
      const zCVec3 p = directional ? -light.m_v3Direction : light.m_v3Position;
      const GLfloat position[4] = {p.m_fX, p.m_fY, p.m_fZ, directional ? 0.0f : 1.0f};
      const zFloat k = 0.7f * light.m_fDiffuseIntensity;
      const GLfloat diffuse[4] = {light.m_cColor.m_fR * k, light.m_cColor.m_fG * k, light.m_cColor.m_fB * k, 1.0f};
      glLightfv(GL_LIGHT0 + i, GL_POSITION, position);
      glLightfv(GL_LIGHT0 + i, GL_DIFFUSE, diffuse);
      glLightfv(GL_LIGHT0 + i, GL_AMBIENT, none);
      glLightfv(GL_LIGHT0 + i, GL_SPECULAR, none);
      glEnable(GL_LIGHT0 + i);
    }
    glMultMatrixf(item.m_mWorld.value);
    const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, white);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, none);
    const zSTriangleMesh& mesh = item.m_pMeshBuffer->m_oTriMesh;
    // Flat shaded from each triangle's own plane, both faces lit, whatever normals the buffer holds.
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
    glBegin(GL_TRIANGLES);
    for (const zSTriangle& t : mesh.m_aTriangles) {
      const zCVec3& a = mesh.m_aVertices[t.m_uIndex0].m_v3Position;
      const zCVec3& b = mesh.m_aVertices[t.m_uIndex1].m_v3Position;
      const zCVec3& c = mesh.m_aVertices[t.m_uIndex2].m_v3Position;
      const zCVec3 n = zCVec3::Cross(b - a, c - a);
      glNormal3f(n.m_fX, n.m_fY, n.m_fZ);
      for (const zCVec3* p : {&a, &b, &c}) glVertex3f(p->m_fX, p->m_fY, p->m_fZ);
    }
    glEnd();
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
    glDisable(GL_NORMALIZE);
    glDisable(GL_LIGHTING);
    glPopMatrix();
  }
};

int Sum(const std::array<int, 3>& pixel) { return pixel[0] + pixel[1] + pixel[2]; }

// The program's classes with their resource loaders, a copy of the sample root's levels and meshes,
// and a window drawing the scene's graph through the fixture's camera.
class zVhSampleRunViewGl : public ::testing::Test {
 protected:
  zVhSampleRunViewGl()
      : m_oRoot({"Zt/Library.level.zt", "Zt/Runs/Run01.level.zt", "Zt/BackScene/Run01Bkg.level.zt", "Meshes/HexPrism.zgeo",
                 "Meshes/Asteroid.zgeo", "Meshes/Starfighter.zgeo", "Materials/RunRadarCircle.mat.zt",
                 "_Cooking/Materials/RunRadarCircle.mat.zt.Material.gen", "Materials/RunRadarBorderCircle.mat.zt",
                 "_Cooking/Materials/RunRadarBorderCircle.mat.zt.Material.gen", "Textures/RunBand.png",
                 "_Cooking/Textures/RunBand.png.Texture.gen"}) {}

  void SetUp() override {
    zStartProgramRegistry();
    const zCTIntrusiveList<zIResourceManager>& managers = zGetResourceManagers();
    for (zIResourceManager* manager = managers.Begin(); !managers.AtEnd(manager); manager = manager->m_pNext)
      zAddResourceManagerAttribute(*manager);
    zResetRenderSettings();
    ASSERT_TRUE(zTestOpenGlWindow(m_oEngine, m_oModule, &m_oUi, kLitViewWidth, kLitViewHeight, &m_pView));
  }

  void TearDown() override {
    for (zCGameScene* scene : {static_cast<zCGameScene*>(&m_oRunScene), &m_oBackScene})
      if (scene->IsPlaying()) scene->Stop();
    for (int i = 2; i >= 0; --i) {
      if (!m_apLevels[i]) continue;
      (i == 2 ? static_cast<zCGameScene&>(m_oBackScene) : m_oRunScene).UnloadLevel(m_apLevels[i]);
      delete m_apLevels[i];
    }
    // Every loaded resource goes while its managers all live: one left for the process's exit would
    // be destroyed after the managers its parts belong to.
    zTestResetResources();
    zTestCloseRenderWindow(m_oEngine, m_oModule);
    zResetRenderSettings();
  }

  ::testing::AssertionResult Load(int iSlot, const char* file, zCGameScene& scene) {
    m_apLevels[iSlot] = new zCGameLevel();
    zCGameLevelIdentifier id;
    zCGameLevelLinks links;
    const std::string path = std::string(zGetDataRoot().GetText()) + file;
    if (!zReadLevelStreamFromText(path.c_str(), &id, &links, m_apLevels[iSlot])) return ::testing::AssertionFailure() << file;
    scene.AddLevel(m_apLevels[iSlot], true);
    return ::testing::AssertionSuccess();
  }

  void Show(zCGameScene& scene) {
    scene.m_oSceneGraph.m_pUpdateList = &scene.m_oSceneGraph.m_oUpdaters;
    zTestAddGlSceneLayer(*m_pView, scene.m_oSceneGraph, m_oCamera)->AddTransparentPass();
    m_pGraph = &scene.m_oSceneGraph;
  }
  void Look(const zCVec3& from, const zCVec3& at, const zCVec3& up) {
    m_oCamera.m_v3Position = from;
    m_oCamera.m_v3Up = up;
    m_oCamera.LookAt(at, true);
    m_oCamera.m_fNear = 1.0f;
    m_oCamera.m_fFar = 1000.0f;
  }
  void Draw() {
    m_pGraph->m_oRoot.UpdateTransforms(true);
    zRenderViewLayers(*m_pView->m_pLayers, *m_pView);
  }
  std::array<int, 3> PixelAt(const zCVec3& p) const { return zTestGlPixelAt(m_oCamera, kLitViewWidth, kLitViewHeight, p); }

  const zCTestSampleRoot m_oRoot;
  zIUIDesktop m_oUi;
  zCSelectedLightsGlModule m_oModule;
  zGlEngine m_oEngine;
  zCGfxView* m_pView = nullptr;
  zCCamera m_oCamera;
  zCSceneGraph* m_pGraph = nullptr;
  zCVhGameScene m_oRunScene;
  zCGameScene m_oBackScene;
  zCGameLevel* m_apLevels[3] = {nullptr, nullptr, nullptr};
};

// The background level's planet, set turning at 1 rad/s about its y axis and seen from its side under
// the level's sun: one second later the shading across its face has moved.
TEST_F(zVhSampleRunViewGl, TheBackgroundPlanetTurningAtOneRadianASecondShowsOtherPixelsOneSecondLater) {
  ASSERT_TRUE(Load(2, "Zt/BackScene/Run01Bkg.level.zt", m_oBackScene));
  auto* planet = dynamic_cast<zCVhPlanetGo*>(m_oBackScene.FindGo("Planet"_zl));
  ASSERT_NE(planet, nullptr);
  EXPECT_GT(planet->m_v3RotationSpeedOnAxis.m_fY, 0.0f) << "the generated planet turns about y";
  // The speeds are edited a hundred times larger than they turn.
  planet->m_v3RotationSpeedOnAxis = zCVec3(0.0f, 100.0f, 0.0f);
  m_oBackScene.Start();
  Show(m_oBackScene);
  const zCVec3 centre = planet->GetPosition();
  // From the sun's side, where its light falls on the face.
  Look(centre + zCVec3(0.48f, 0.6f, 0.64f) * 300.0f, centre, zCVec3(0.0f, 1.0f, 0.0f));

  const zSTimePair frame{0.1f, 0.0f};
  m_oBackScene.Update(&frame);
  Draw();
  // A grid over the middle of the planet's face, well inside its outline.
  std::vector<std::array<int, 3>> before;
  const auto grid = [&](auto&& visit) {
    for (int i = -4; i <= 4; ++i)
      for (int j = -4; j <= 4; ++j) visit(PixelAt(centre + zCVec3(8.0f * zFloat(i), 8.0f * zFloat(j), 0.0f)));
  };
  grid([&](const std::array<int, 3>& p) { before.push_back(p); });
  ASSERT_GT(Sum(before[before.size() / 2]), 0) << "the planet covers the middle of the view";

  for (int i = 0; i < 10; ++i) m_oBackScene.Update(&frame);
  Draw();
  size_t k = 0, changed = 0;
  grid([&](const std::array<int, 3>& p) {
    ASSERT_GT(Sum(p), 0) << "still on the planet, " << k;
    if (std::abs(Sum(p) - Sum(before[k])) > 12) ++changed;
    ++k;
  });
  EXPECT_GE(changed, before.size() / 4) << "the face turned under the sun";

  // Stopped, it holds still.
  planet->m_v3RotationSpeedOnAxis = zCVec3::Zero;
  std::vector<std::array<int, 3>> held;
  grid([&](const std::array<int, 3>& p) { held.push_back(p); });
  for (int i = 0; i < 10; ++i) m_oBackScene.Update(&frame);
  Draw();
  k = 0;
  grid([&](const std::array<int, 3>& p) { EXPECT_EQ(p, held[k++]); });
}

// The generated run with its run light above and behind the player's ship: after a frame the light has
// followed the ship, and the ship's command bridge shows brighter than in the same frame with the
// light switched off.
TEST_F(zVhSampleRunViewGl, TheRunLightBrightensThePlayersShipAgainstTheSameFrameWithTheLightOff) {
  ASSERT_TRUE(Load(0, "Zt/Library.level.zt", m_oRunScene));
  ASSERT_TRUE(Load(1, "Zt/Runs/Run01.level.zt", m_oRunScene));
  ASSERT_NE(m_oRunScene.m_pLibrary, nullptr);
  m_oRunScene.GatherLibraryObjects();
  m_oRunScene.Start();
  zCVhRunManager& run = m_oRunScene.GetRunManager();
  ASSERT_NE(run.m_pPlayerShip, nullptr);
  auto* light = dynamic_cast<zCVhRunLightGo*>(m_oRunScene.FindGo("Run Light"_zl));
  ASSERT_NE(light, nullptr);
  Show(m_oRunScene);

  // The ship moved off the origin: the light's offset carries it along.
  run.m_pPlayerShip->m_v3Position = zCVec3(0.0f, 0.0f, 40.0f);
  const zSTimePair frame{0.02f, 0.02f};
  light->Update(&frame);
  const zCVec3 ship = run.m_pPlayerShip->m_v3Position;
  ASSERT_EQ(light->m_oSpot.GetTranslation(), light->GetPosition() + ship);
  // The run shows the ship once its warm-up begins; here it is shown at once.
  ASSERT_NE(run.m_pPlayerShip->m_pNode, nullptr);
  run.m_pPlayerShip->m_pNode->SetPosition(ship);
  run.m_pPlayerShip->m_pNode->SetVisible(true);
  Look(ship + zCVec3(0.0f, 40.0f, 0.0f), ship, zCVec3(0.0f, 0.0f, 1.0f));

  const auto brightness = [&] {
    Draw();
    int sum = 0;
    for (const zFloat x : {-0.3f, 0.0f, 0.3f})
      for (const zFloat z : {-0.3f, 0.0f, 0.3f}) sum += Sum(PixelAt(ship + zCVec3(x, 0.5f, z)));
    return sum / 9;
  };
  const int lit = brightness();
  light->m_oSpot.SetLightVisible(false);
  const int dark = brightness();
  EXPECT_GT(dark, 0) << "the ambient shows the ship";
  EXPECT_GT(lit, dark + 60) << "lit " << lit << ", dark " << dark;
  light->m_oSpot.SetLightVisible(true);
  EXPECT_EQ(brightness(), lit) << "and back on";
}

// The generated run's radar seen from above: built by the play in the pipeline's "Radar" pass, the
// band lights the ring between the track's view and unspawn distances (radius 75 here) and leaves the
// stretch inside the view (radius 40) as it was.
TEST_F(zVhSampleRunViewGl, TheRadarBandIsDrawnInTheRadarPassBetweenTheViewAndUnspawnDistances) {
  ASSERT_TRUE(Load(0, "Zt/Library.level.zt", m_oRunScene));
  ASSERT_TRUE(Load(1, "Zt/Runs/Run01.level.zt", m_oRunScene));
  m_oRunScene.GatherLibraryObjects();
  m_oRunScene.Start();
  zCVhRunManager& run = m_oRunScene.GetRunManager();
  ASSERT_NE(run.m_pTrack, nullptr);
  ASSERT_EQ(run.m_pTrack->m_fViewDist, 50.0f);
  ASSERT_EQ(run.m_pTrack->m_fUnspawnDist, 100.0f);
  m_oRunScene.m_oSceneGraph.m_pUpdateList = &m_oRunScene.m_oSceneGraph.m_oUpdaters;
  zCViewRenderLayer* layer = zTestAddGlSceneLayer(*m_pView, m_oRunScene.m_oSceneGraph, m_oCamera);
  layer->AddTransparentPass();
  zCRenderPass* radar = layer->AddNamedPass("Radar"_zl);
  m_pGraph = &m_oRunScene.m_oSceneGraph;
  Look(zCVec3(0.0f, 260.0f, 0.0f), zCVec3(0.0f, 0.0f, 0.0f), zCVec3(0.0f, 0.0f, 1.0f));

  const auto ringSum = [&](zFloat radius) {
    int sum = 0;
    for (int i = 0; i < 16; ++i) {
      const zFloat a = 2.0f * 3.14159265f * zFloat(i) / 16.0f;
      sum += Sum(PixelAt(zCVec3(radius * std::sin(a), 0.0f, radius * std::cos(a))));
    }
    return sum;
  };
  Draw();
  const int inside = ringSum(40.0f);
  const int bandBefore = ringSum(75.0f);
  {
    zCVhRunPlay play;
    play.m_pLibrary = m_oRunScene.m_pLibrary;
    play.m_pRunManager = &run;
    zVhBuildRadarMeshes(play);
    ASSERT_TRUE(play.m_oRadarCircleMesh.HasGeometry()) << "the library's radar material loaded";
    EXPECT_EQ(play.m_oRadarMaterial.m_pForcedPass, radar);
    run.m_oHudManager.m_bHexDetails = true;
    play.UpdateRadarRings();
    Draw();
    EXPECT_GT(ringSum(75.0f), bandBefore + 16 * 20) << "the band lights its ring";
    EXPECT_NE(ringSum(75.0f), ringSum(40.0f));
    EXPECT_EQ(ringSum(40.0f), inside) << "inside the view the radar draws nothing";
  }
}

}  // namespace
