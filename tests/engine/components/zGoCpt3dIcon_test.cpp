// The 3D icon: what registration builds (a hidden node under the scene's root with one particle of
// a fixed size and life), what the owner's operations reach, and what unregistration leaves.

#include "engine/components/zGoCpt3dIcon.h"

#include "engine/game/zGameScene.h"
#include "engine/particles/zParticlesEmitter3dObject.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "zGeometryTestData.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

namespace {

// Drives an icon component through its owner: the fixture prepares the classes, a scene and an
// owner that lists the icon, then one test registers the owner and the other saves the icon by
// itself. Register passes from the owner to the icon, whose node goes under the root of the
// owner's scene, so the scene pointer has to be set first. Results are read back from the scene
// graph and the particle holder.
class Icon3d : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildComponentRegistry({Z_META_ANNOUNCE(zCParticleTank), Z_META_ANNOUNCE(zI3dObject),
                            Z_META_ANNOUNCE(zCPartHolder3dObject), Z_META_ANNOUNCE(zCGoCpt3dIcon)});
    m_oOwner.m_pScene = &m_oScene;
    m_oOwner.AddComponent("icon"_zl, &m_oIcon);
  }
  void TearDown() override {
    // A fatal assertion leaves the test body before its own Unregister, so the owner can still be
    // registered here.
    if (m_oOwner.IsRegistered()) m_oOwner.Unregister();
  }

  zCGameScene m_oScene;
  zCPosRotGo m_oOwner;
  zCGoCpt3dIcon m_oIcon;
};

TEST_F(Icon3d, RegistrationBuildsAHiddenNodeWithOneParticleUntilTheOwnerShowsIt) {
  zI3dGraphNode& root = m_oScene.m_oSceneGraph.m_oRoot;
  // Counted before registration, so the check at the end holds whatever the root already contains.
  const zUInt32 childrenBefore = root.GetChildCount();
  m_oOwner.Register();
  zCBasic3dGraphNode* node = m_oIcon.GetNode();
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->GetParent(), &root);
  EXPECT_FALSE(node->IsVisible()) << "invisible after registration";
  EXPECT_TRUE(node->m_bDirty);
  auto* shown = dynamic_cast<zCPartHolder3dObject*>(node->GetFirstObject());
  ASSERT_NE(shown, nullptr);
  zCPartHolder3dObject& holder = *shown;
  ASSERT_EQ(holder.GetLivingCount(), 1u);
  const zSParticle& particle = holder.GetParticle(0);
  EXPECT_EQ(particle.m_v2Size.m_fX, 0.5f);
  EXPECT_EQ(particle.m_v2Size.m_fY, 0.5f);
  EXPECT_EQ(particle.m_fSizeFactor, 0.5f);
  EXPECT_EQ(particle.m_fLife, 1.0f);
  ASSERT_NE(holder.GetMaterial(), nullptr) << "an icon without a texture still has the particle material";

  m_oIcon.SetPosition(zCVec3(1.0f, 1.0f, 1.0f));
  EXPECT_EQ(node->GetPosition(), zCVec3(1.0f, 3.0f, 1.0f)) << "the offset (0, 2, 0) on top";
  m_oIcon.SetVisible(true);
  EXPECT_TRUE(node->IsVisible());
  m_oIcon.SetColor(zCColor(1.0f, 0.0f, 0.0f, 0.5f));
  EXPECT_EQ(holder.GetParticle(0).m_cColor.m_fA, 0.5f);

  m_oOwner.Unregister();
  EXPECT_EQ(m_oIcon.GetNode(), nullptr);
  EXPECT_EQ(root.GetChildCount(), childrenBefore) << "the node left the root";
  EXPECT_FALSE(m_oIcon.IsRegistered());
  // The operations of an unregistered icon reach nothing.
  m_oIcon.SetPosition(zCVec3());
  m_oIcon.SetVisible(true);
  m_oIcon.SetColor(zCColor());
}

TEST_F(Icon3d, AnIconSavesOnlyTheComponentHeader) {
  // Moved off the default (0, 2, 0): had the offset been written, the loaded icon would answer (5,
  // 5, 5).
  m_oIcon.m_v3PosOffset = zCVec3(5.0f, 5.0f, 5.0f);
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    zCGoCpt3dIcon loaded;
    ASSERT_TRUE(format.pfnLoad(loaded, format.pfnSave(m_oIcon)));
    EXPECT_EQ(loaded.m_v3PosOffset, zCVec3(0.0f, 2.0f, 0.0f));
  }
}

}  // namespace
