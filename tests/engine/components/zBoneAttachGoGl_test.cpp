// A bone attach object on a real window: a cube attached to a bone of the test rig is drawn where
// the bone puts it, and moves with the bone from one frame to the next.

#include "engine/components/zBoneAttachGo.h"

#include "engine/components/zMatrixGo.h"
#include "engine/glengine/zGlEngine.h"
#include "engine/render/zRenderLayer.h"
#include "engine/render/zRenderSettings.h"
#include "engine/scene3d/zCamera.h"
#include "engine/scene3d/zSceneGraph.h"
#include "zBoneRigTestScene.h"
#include "zComponentGlScene.h"
#include "zTestGlWindow.h"

#include <gtest/gtest.h>

#include <array>

namespace {

constexpr int kBoneViewWidth = 160;
constexpr int kBoneViewHeight = 120;

}  // namespace

// A dynamic object whose cube goes where scripts and attachments put it.
class zCBoneAttachedCubeGo : public zCDynPosRotGo {
 public:
  void SetPos(const zCVec3& position) override {
    zCDynPosRotGo::SetPos(position);
    m_oCube.SetNodePosition(position);
  }
  zCGoCptGeometry m_oCube;
};

class BoneAttachGoGl : public zCBoneRigTestScene {
 protected:
  void SetUp() override {
    BuildBoneRigRegistry();
    zResetRenderSettings();
    zCBoneRigTestScene::SetUp();
    zWriteCubeArchive(m_oRoot);
    zScanArchiveFolders(zEmptyViewA);
    ASSERT_TRUE(zTestOpenGlWindow(m_engine, m_module, &m_ui, kBoneViewWidth, kBoneViewHeight, &m_pView));
    zTestAimGlCamera(m_oCamera);
    zAddComponentSceneLayer(*m_pView, m_oScene, m_oCamera);

    // The rig's owner at the origin, its own mesh hidden: only the attached cube is drawn.
    m_oTarget.SetPosition(zCVec3::Zero);
    m_oPose.m_vMatrices[0] = zCMatrix4::Identity;
    m_oCube.m_oCube.m_oGeometryRef.Set("Geo"_zl, "Cube.zgeo"_zl);
    m_oCube.AddComponent("cube"_zl, &m_oCube.m_oCube);
    Place(&m_oCube, "Cube");
    Place(&m_oObject, "Attach");
    m_oObject.m_oBoneAttach.m_pTarget.SetTargetName("Robot"_zl);
    m_oObject.m_oBoneAttach.m_pAttached.SetTargetName("Cube"_zl);
    m_oObject.m_oBoneAttach.m_sBoneName = "bone"_zl;
    m_oObject.m_oBoneAttach.m_bRotation = false;
    for (zCGameObject* object : {static_cast<zCGameObject*>(&m_oTarget), static_cast<zCGameObject*>(&m_oCube),
                                 static_cast<zCGameObject*>(&m_oObject)})
      Register(object);
    m_oRig.SetVisible(false);
    m_oObject.PostRegister();
    m_oObject.Start();
  }
  void TearDown() override {
    m_oObject.Stop();
    zCBoneRigTestScene::TearDown();
    zTestCloseGlWindow(m_engine, m_module);
    zResetRenderSettings();
    zTestResetResources();
  }
  // The scene's lists, then the picture.
  void Frame() {
    RunFrame();
    m_oScene.m_oSceneGraph.m_oRoot.UpdateTransforms(false);
    zRenderViewLayers(*m_pView->m_pLayers, *m_pView);
  }
  bool Drawn(const zCVec3& p) {
    return zTestGlPixelAt(m_oCamera, kBoneViewWidth, kBoneViewHeight, p) != std::array<int, 3>{0, 0, 0};
  }

  zIUIDesktop m_ui;
  zCComponentGlModule m_module{true};
  zGlEngine m_engine;
  zCGfxView* m_pView = nullptr;
  zCCamera m_oCamera;
  zCBoneAttachedCubeGo m_oCube;
  zCBoneAttachGo m_oObject;
};

TEST_F(BoneAttachGoGl, ACubeOnABoneIsDrawnWhereTheBoneIsAndMovesWithIt) {
  ASSERT_TRUE(m_oObject.Sc_IsAttached());
  const zCVec3 left(-2.0f, 0.0f, 0.0f), right(2.0f, 1.0f, 0.0f);
  m_oPose.m_vMatrices[0].SetRow(3, left);
  Frame();
  EXPECT_TRUE(Drawn(left));
  EXPECT_FALSE(Drawn(right));
  m_oPose.m_vMatrices[0].SetRow(3, right);
  Frame();
  EXPECT_FALSE(Drawn(left)) << "the cube left with the bone";
  EXPECT_TRUE(Drawn(right));
}
