// A light's lens flare on screen: the flare of a light in view is drawn through the default lens layer
// that the current game's pipeline gains, and hiding the light takes it away.

#include "engine/components/zLightGo.h"

#include "engine/app/zGame.h"
#include "engine/game/zGameScene.h"
#include "engine/glrender/zGlRenderModule.h"
#include "engine/render/zRenderLayer.h"
#include "zTestGlWindow.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

namespace {

constexpr int kFlareWidth = 160;
constexpr int kFlareHeight = 120;

class zCFlareGlGame : public zIGame {};

// Lists the classes this test creates or looks up by their meta class, from the render module and
// its resources to the light, its flare and the lens layer.
void BuildFlareGlRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable),   Z_META_ANNOUNCE(zCResourceRef),   Z_META_ANNOUNCE(zIResource),
      Z_META_ANNOUNCE(zCTexture),        Z_META_ANNOUNCE(zCMaterial),      Z_META_ANNOUNCE(zCRenderTarget),
      Z_META_ANNOUNCE(zCGfxView),        Z_META_ANNOUNCE(zIRenderModule),  Z_META_ANNOUNCE(zCGlRenderModule),
      Z_META_ANNOUNCE(zCFont),           Z_META_ANNOUNCE(zIGameAtom),      Z_META_ANNOUNCE(zIGameComposite),
      Z_META_ANNOUNCE(zIGameObject),     Z_META_ANNOUNCE(zCGameObject),    Z_META_ANNOUNCE(zIImmaterialGo),
      Z_META_ANNOUNCE(zCGoComponent),    Z_META_ANNOUNCE(zCGoCptLightBase), Z_META_ANNOUNCE(zCGoCptOmniLight),
      Z_META_ANNOUNCE(zCGoCptLensFlareRuntime), Z_META_ANNOUNCE(zCBaseLightGo), Z_META_ANNOUNCE(zCOmniLightGo),
      Z_META_ANNOUNCE(zCLensFlareSettingsGo), Z_META_ANNOUNCE(zIRsSettings), Z_META_ANNOUNCE(zIRsRuntime),
      Z_META_ANNOUNCE(zIRsSettingsGroup), Z_META_ANNOUNCE(zILensFlareRsSettings),
      Z_META_ANNOUNCE(zCAdvancedLensFlareSettings), Z_META_ANNOUNCE(zILensFlareRsRuntime),
      Z_META_ANNOUNCE(zCAdvancedLensFlareRuntime), Z_META_ANNOUNCE(zIRenderLayer), Z_META_ANNOUNCE(zCLensRenderLayer),
  };
  zBuildTestRegistry(kRows);
}

// Sum of the three colour channels. The frame is cleared to black, so 0 means that nothing was
// drawn there, whatever colour the flare has.
int FlareBrightness(int x, int y) {
  const std::array<int, 3> p = zTestGlPixel(x, y);
  return p[0] + p[1] + p[2];
}

// Clears to black and draws nothing but the view's layers, so any lit pixel comes from a layer.
// glFinish waits until the drawing is done before pixels are read.
void DrawFlareFrame(zCGfxView& view) {
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  zRenderViewLayers(*view.m_pLayers, view);
  glFinish();
}

}  // namespace

TEST(zLightFlareGl, ALightInViewDrawsItsFlareAtItsProjectedPointUntilItIsHidden) {
  BuildFlareGlRegistry();
  zGlEngine engine;
  zCGlRenderModule module;
  zCGfxView* view = nullptr;
  ASSERT_TRUE(zTestOpenGlWindow(engine, module, nullptr, kFlareWidth, kFlareHeight, &view));
  zCFlareGlGame game;
  zTestAimGlCamera(game.m_oCamera);
  // Set before anything registers, because the default lens layer is added to the pipeline of the
  // current game.
  engine.m_pCurrentGame = &game;
  // Starting count, to check at the end that the layer which came with the flare has gone again.
  const zUInt32 layersBefore = view->m_pLayers->m_apLayers.GetCount();
  {
    // The handle, the scene and the objects live in this inner block, so they are gone before the
    // game is detached and the window closed.
    zCResourceHandle material;
    zGetMaterial(material, zCResourceRef(">DYN"_zl, zEmptyViewA, zCMaterial::GetStaticMetaClass()));
    // The flare's two triangles turn opposite ways: flare materials draw both faces.
    zMaterialOf(material)->m_eFaceCulling = 0;
    zCGameScene scene;
    zCLensFlareSettingsGo flares;
    flares.Ui_SetGoName("Flares"_zl);
    auto* advanced = static_cast<zCAdvancedLensFlareSettings*>(zNewInstance(*zCAdvancedLensFlareSettings::GetStaticMetaClass()));
    advanced->m_oParam.m_rMaterial.GetHandle() = material;
    advanced->m_oParam.m_fScreenHalfHeight = 0.1f;
    // Filled in by hand, as the settings are appended directly to the group's list and not through
    // a method that would set the owner.
    advanced->m_pOwner = &flares.m_oSettingsGroup;
    flares.m_oSettingsGroup.m_vpSettings.Append(advanced);
    zCOmniLightGo light;
    // Up and to the right of the centre: the flare must follow the light, not the screen's middle.
    light.SetPosition(zCVec3(2.0f, 1.5f, 0.0f));
    light.m_oLensFlare.m_oSettings.SetTargetName("Flares"_zl);
    // The settings object goes first: the light refers to it by the name "Flares", so it has to be
    // in the scene and registered when the light's turn comes.
    for (zCGameObject* object : {static_cast<zCGameObject*>(&flares), static_cast<zCGameObject*>(&light)}) {
      scene.AddObject(object);
      object->Register();
      object->PostRegister();
    }
    ASSERT_TRUE(light.m_oLensFlare.IsInLayer());
    ASSERT_NE(light.m_oLensFlare.m_oRuntime.m_pLayer, nullptr);

    zCMatrix4 viewProjection;
    game.m_oCamera.GetViewProjection(kFlareWidth, kFlareHeight, viewProjection);
    zCVec3 s;
    ASSERT_TRUE(zProjectFlarePoint(viewProjection, light.GetPos(), s));
    // The projected point runs from -1 to 1 on both axes and is mapped to pixels: 0 gives the
    // middle, 80 of 160, and 0.5 gives 120.
    const int x = int((s.m_fX * 0.5f + 0.5f) * kFlareWidth), y = int((s.m_fY * 0.5f + 0.5f) * kFlareHeight);
    // The point must be well off the centre, or the check for a black centre further down would
    // contradict the one for a lit flare.
    ASSERT_GT(x, kFlareWidth / 2 + 10);
    ASSERT_GT(y, kFlareHeight / 2 + 10);

    DrawFlareFrame(*view);
    EXPECT_GT(FlareBrightness(x, y), 0) << "the flare at the light's point";
    EXPECT_EQ(FlareBrightness(kFlareWidth / 2, kFlareHeight / 2), 0) << "nothing at the centre";

    light.Sc_HideLight();
    EXPECT_FALSE(light.m_oLensFlare.IsInLayer());
    // This light had the only flare, so hiding it also takes the layer out, and the count is back
    // to what it was before the scene existed.
    EXPECT_EQ(view->m_pLayers->m_apLayers.GetCount(), layersBefore) << "the last flare took the default layer away";
    // The lit pixels of the previous frame stay until the next clear, so a new frame is drawn
    // before the point is read again.
    DrawFlareFrame(*view);
    EXPECT_EQ(FlareBrightness(x, y), 0);

    light.Unregister();
    flares.Unregister();
  }
  // The game is a local of this test, so the engine's pointer to it is cleared before it goes out
  // of scope.
  engine.m_pCurrentGame = nullptr;
  zTestCloseRenderWindow(engine, module);
}
