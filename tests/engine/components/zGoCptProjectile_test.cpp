// The projectile component on a physics engine of its own test game: pooling and life of the
// projectiles, their shadows, a geometry change while they fly, a game without physics, the missing
// shadow mesh, and the saved form with its damaged variants.

#include "engine/components/zGoCptProjectile.h"

#include "common/files/zArchive.h"
#include "common/files/zFiles.h"
#include "engine/app/zGame.h"
#include "engine/game/zGameScene.h"
#include "engine/game/zPosRotGo.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "zComponentLoadCheck.h"
#include "zProjectileTestData.h"
#include "zTestFolder.h"
#include "zTestResources.h"
#include "zTestSerialize.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The list is a function-local static because the hook is a plain function pointer and cannot
// reach a fixture member. It outlives each test, so SetUp empties it before installing the hook.
std::vector<std::string>& UnresolvedPaths() {
  static std::vector<std::string> s_vPaths;
  return s_vPaths;
}
void RecordUnresolved(const zCString& path) { UnresolvedPaths().push_back(path.GetText()); }

// A data root with two meshes and no shadow mesh; a game whose engine flies the projectiles; an owner
// in a scene holding the component.
class ProjectileComponents : public ::testing::Test {
 protected:
  // The files must be on disk before the data root is switched and scanned. The owner is filled
  // but left unregistered, so that a test can still change the emitter or the game before it calls
  // Register.
  void SetUp() override {
    BuildProjectileRegistry();
    std::filesystem::create_directories(m_oRoot / "Geo");
    zTestFolder::Write(m_oRoot / "Geo/Archive.ini", "[Updates]\nLoadOnDemand=0\n");
    // The two files differ in their number of meshes, one in the ball and two in the rock, so a
    // test can tell from the count which geometry a projectile shows.
    zTestFolder::Write(m_oRoot / "Geo/Ball.zgeo", zGeometryTestFile(1, -1));
    zTestFolder::Write(m_oRoot / "Geo/Rock.zgeo", zGeometryTestFile(2, -1));
    m_sPreviousRoot = zGetDataRoot();
    zSetDataRoot(zCStringView::FromSz(m_oRoot.Path().c_str()));
    zScanArchiveFolders(zEmptyViewA);
    UnresolvedPaths().clear();
    // A missing path is reported once only, so a report from an earlier test would otherwise keep
    // the same path from reaching this test's hook.
    zForgetUnresolvedResourceReports();
    m_pfnPreviousHook = zSetUnresolvedResourceHook(&RecordUnresolved);
    m_oGame.m_pEngine = &m_oEngine;
    m_oOwner.m_pScene = &m_oScene;
    m_oOwner.m_pGame = &m_oGame;
    m_oProjectile.m_oGeometryRef.Set("Geo"_zl, "Ball.zgeo"_zl);
    m_oOwner.AddComponent("gun"_zl, &m_oProjectile);
  }
  // Unregistering comes first because it destroys the projectiles while the scene, engine and
  // resources they use still exist. The check is needed since some tests unregister the owner
  // themselves. The hook and data root found by SetUp are put back so that later tests start from
  // the same state.
  void TearDown() override {
    if (m_oOwner.IsRegistered()) m_oOwner.Unregister();
    m_oProjectile.m_oGeometryRef.Release();
    zSetUnresolvedResourceHook(m_pfnPreviousHook);
    zForgetUnresolvedResourceReports();
    zTestResetResources();
    zSetDataRoot(m_sPreviousRoot);
  }
  // Time reaches the component only through its owner's update. The fixture steps neither the
  // engine nor the scene graph here, so what changes in a frame comes from that update.
  void Frame(zFloat dt) {
    const zSTimePair time{dt, 0.0f};
    m_oOwner.Update(&time);
  }
  // Passes a null result on, so callers assert on it before use. The class id is checked ahead of
  // the downcast because the component hands out only the dynamic object interface.
  zCEmitedProjectile* Emit(const zCVec3& position, const zCVec3& velocity = zCVec3(0.0f, 0.0f, 1.0f)) {
    zIDynamicObject* object = m_oProjectile.Emit(position, velocity);
    if (!object) return nullptr;
    EXPECT_EQ(object->GetClassId(), zCEmitedProjectile::kClassId);
    return static_cast<zCEmitedProjectile*>(object);
  }
  const zCProjectileEmitter& Emitter() const { return m_oProjectile.m_oEmitter; }
  // The geometry the main node of the projectile shows, or null.
  static const zCGeometry* MeshOf(const zCEmitedProjectile& projectile) {
    if (!projectile.m_pNode) return nullptr;
    // The cast relies on the first object of the main node being the graphic object that carries
    // the mesh.
    const auto* graphic = static_cast<const zCGraphic3dObject*>(projectile.m_pNode->GetFirstObject());
    if (!graphic || graphic->GetGeometryCount() == 0) return nullptr;
    return const_cast<zCTResourceRef<zCGeometry>&>(graphic->GetGeometry(0)).Peek();
  }

  zTestFolder m_oRoot;
  zCString m_sPreviousRoot;
  zFnUnresolvedResourceHook m_pfnPreviousHook = nullptr;
  // Engine, game and scene are declared ahead of the owner and the component that point to them.
  // Members are destroyed in reverse order, so those pointers stay valid until their holders are
  // gone.
  zCPhysicEngine m_oEngine;
  zCProjectileTestGame m_oGame;
  zCGameScene m_oScene;
  zCPosRotGo m_oOwner;
  zCGoCptProjectile m_oProjectile;
};

TEST_F(ProjectileComponents, RegistrationSetsLifeRadiusBounceParentAndEngineWhateverTheEmitterHeld) {
  // The three values differ from what registration sets, so the expectations below can only hold
  // if it overwrites them: 9 becomes 5, 3 becomes 0.1 and 0.7 becomes 0.
  m_oProjectile.m_oEmitter.m_fLifeDuration = 9.0f;
  m_oProjectile.m_oEmitter.m_fRadius = 3.0f;
  m_oProjectile.m_oEmitter.m_oSurface.m_fBounce = 0.7f;
  m_oOwner.Register();
  EXPECT_EQ(Emitter().m_fLifeDuration, 5.0f);
  EXPECT_EQ(Emitter().m_fRadius, 0.1f);
  EXPECT_EQ(Emitter().m_oSurface.m_fBounce, 0.0f);
  EXPECT_EQ(Emitter().m_pParentNode, &m_oScene.m_oSceneGraph.m_oRoot);
  EXPECT_EQ(Emitter().m_pEngine, &m_oEngine);
  EXPECT_TRUE(m_oProjectile.NeedsUpdate());

  zCEmitedProjectile* projectile = Emit(zCVec3(0.0f, 1.0f, 0.0f));
  ASSERT_NE(projectile, nullptr);
  // A new projectile carries the emitter's radius, surface and engine as they stand after
  // registration.
  EXPECT_EQ(projectile->m_fRadius, 0.1f);
  EXPECT_EQ(projectile->m_oSurface.m_fBounce, 0.0f);
  EXPECT_EQ(projectile->m_pEngine, &m_oEngine);
  ASSERT_NE(MeshOf(*projectile), nullptr);
  // Compares addresses: the projectile shows the very geometry object the emitter's reference
  // holds, not a second load of it.
  EXPECT_EQ(MeshOf(*projectile), m_oProjectile.m_oEmitter.m_rMesh.Peek());
  EXPECT_EQ(zTestStr(Emitter().m_rMesh.m_sStream), "Ball.zgeo");
  // Main node and shadow node hang under the scene's root.
  EXPECT_EQ(m_oScene.m_oSceneGraph.m_oRoot.GetChildCount(), 2u);
}

TEST_F(ProjectileComponents, ProjectilesReturnToThePoolAfterTheirLifeAndAreReusedLastReleasedFirst) {
  m_oOwner.Register();
  zCEmitedProjectile* first = Emit(zCVec3(0.0f, 1.0f, 0.0f));
  zCEmitedProjectile* second = Emit(zCVec3(0.0f, 2.0f, 0.0f));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second) << "two emissions in one frame make two projectiles";
  EXPECT_EQ(Emitter().m_vpLiveObjects.GetCount(), 2u);

  // Ten frames of 0.5 s (exact in binary) spend the five seconds; the frame after that releases them.
  for (int i = 0; i < 10; ++i) Frame(0.5f);
  // Ten frames use up 10 * 0.5 = 5.0 seconds, which leaves exactly zero. A projectile that reaches
  // zero is still live in that frame.
  EXPECT_EQ(Emitter().m_vpPooledObjects.GetCount(), 0u) << "still live with their last moment of life";
  Frame(0.5f);
  ASSERT_EQ(Emitter().m_vpPooledObjects.GetCount(), 2u);
  EXPECT_EQ(Emitter().m_vpLiveObjects.GetCount(), 0u);
  // Pooling hides the nodes and disables the object but does not destroy it, so both pointers
  // remain usable here.
  for (zCEmitedProjectile* projectile : {first, second}) {
    EXPECT_FALSE(projectile->IsEnabled());
    EXPECT_FALSE(projectile->m_pNode->IsVisible());
    EXPECT_FALSE(projectile->m_pShadowNode->IsVisible());
  }

  // The walk runs from the last live one, so the first emitted is released last and comes back first.
  const zUInt32 children = m_oScene.m_oSceneGraph.m_oRoot.GetChildCount();
  // The live order first, second is released from the back, which puts second and then first into
  // the pool. Taking the latest released gives first, and the next call gives second.
  EXPECT_EQ(Emit(zCVec3(1.0f, 1.0f, 1.0f)), first);
  EXPECT_EQ(Emit(zCVec3(1.0f, 1.0f, 1.0f)), second);
  EXPECT_EQ(m_oScene.m_oSceneGraph.m_oRoot.GetChildCount(), children) << "no projectile was made";
  for (zCEmitedProjectile* projectile : {first, second}) {
    EXPECT_TRUE(projectile->IsEnabled());
    EXPECT_TRUE(projectile->m_pNode->IsVisible());
    EXPECT_TRUE(projectile->m_pShadowNode->IsVisible());
    // Reuse restores the full life; the zero left over from the previous flight does not carry on.
    EXPECT_EQ(projectile->m_fLifeLeft, 5.0f);
  }

  // This destroys live and pooled projectiles alike, so first and second dangle from here on and
  // must not be touched.
  m_oOwner.Unregister();
  EXPECT_EQ(Emitter().m_vpLiveObjects.GetCount() + Emitter().m_vpPooledObjects.GetCount(), 0u);
  EXPECT_EQ(m_oScene.m_oSceneGraph.m_oRoot.GetChildCount(), 0u) << "unregistration destroys every projectile";
}

TEST_F(ProjectileComponents, TheShadowLiesFlatBelowAndTheMeshFacesTheVelocityUnlessItIsZero) {
  m_oOwner.Register();
  zCEmitedProjectile* projectile = Emit(zCVec3(3.0f, 7.0f, -2.0f), zCVec3(1.0f, 0.0f, 0.0f));
  ASSERT_NE(projectile, nullptr);
  ASSERT_NE(projectile->m_pShadowNode, nullptr);
  // The shadow takes x and z from the projectile but keeps a fixed height: a projectile at (3, 7,
  // -2) has its shadow at (3, -0.9, -2), however high it flies.
  EXPECT_EQ(projectile->m_pShadowNode->GetPosition(), zCVec3(3.0f, -0.9f, -2.0f));
  EXPECT_EQ(projectile->m_pShadowNode->m_v3Scale, zCVec3(0.2f, 0.2f, 0.2f));
  EXPECT_EQ(projectile->m_pNode->GetPosition(), zCVec3(3.0f, 7.0f, -2.0f));

  // Once the velocity is set, the next placement turns the mesh's forward axis along it.
  projectile->SetPosition(zCVec3(4.0f, 6.0f, -2.0f));
  // Taken as a copy, since the later comparison needs the rotation as it was before the next
  // placement.
  const zCQuaternion facingX = projectile->m_pNode->m_qRotation;
  zCVec3 forward;
  zCQuaternion::Rotate(forward, zCVec3(0.0f, 0.0f, 1.0f), facingX);
  EXPECT_NEAR(forward.m_fX, 1.0f, 1e-5f);
  EXPECT_NEAR(forward.m_fY, 0.0f, 1e-5f);
  EXPECT_NEAR(forward.m_fZ, 0.0f, 1e-5f);

  // A zero velocity has no direction to face, so the placement must move the mesh and shadow yet
  // leave the rotation alone. The components are therefore compared exactly, without a tolerance.
  projectile->SetVelocity(zCVec3(0.0f, 0.0f, 0.0f));
  projectile->SetPosition(zCVec3(5.0f, 5.0f, 5.0f));
  const zCQuaternion kept = projectile->m_pNode->m_qRotation;
  EXPECT_EQ(kept.m_fX, facingX.m_fX);
  EXPECT_EQ(kept.m_fY, facingX.m_fY);
  EXPECT_EQ(kept.m_fZ, facingX.m_fZ);
  EXPECT_EQ(kept.m_fW, facingX.m_fW);
  EXPECT_EQ(projectile->m_pShadowNode->GetPosition(), zCVec3(5.0f, -0.9f, 5.0f));
}

TEST_F(ProjectileComponents, AGeometryChangeWhileProjectilesFlyDestroysThemAndLaterOnesShowTheNewMesh) {
  m_oOwner.Register();
  ASSERT_NE(Emit(zCVec3(0.0f, 1.0f, 0.0f)), nullptr);
  ASSERT_NE(Emit(zCVec3(0.0f, 2.0f, 0.0f)), nullptr);
  // Two projectiles with a main node and a shadow node each make four children.
  ASSERT_EQ(m_oScene.m_oSceneGraph.m_oRoot.GetChildCount(), 4u);

  // Only checks that the meta class exposes the accessor pair under this combined name; the setter
  // is then called directly.
  zCMetaProperty* property = m_oProjectile.GetMetaClass()->FindPropertyByName("UIGetGeometryRef/UISetGeometryRef"_zl, false);
  ASSERT_NE(property, nullptr);
  m_oProjectile.UISetGeometryRef(zCTResourceRef<zCGeometry>("Geo"_zl, "Rock.zgeo"_zl));
  EXPECT_TRUE(m_oProjectile.IsRegistered());
  // The counts are unsigned, so a sum of zero means that both lists are empty.
  EXPECT_EQ(Emitter().m_vpLiveObjects.GetCount() + Emitter().m_vpPooledObjects.GetCount(), 0u);
  EXPECT_EQ(m_oScene.m_oSceneGraph.m_oRoot.GetChildCount(), 0u);
  EXPECT_EQ(zTestStr(m_oProjectile.UIGetGeometryRef().m_sStream), "Rock.zgeo");

  zCEmitedProjectile* later = Emit(zCVec3(0.0f, 1.0f, 0.0f));
  ASSERT_NE(later, nullptr);
  ASSERT_NE(MeshOf(*later), nullptr);
  EXPECT_EQ(MeshOf(*later)->m_vMeshes.GetCount(), 2u) << "the rock has two meshes, the ball one";
}

TEST_F(ProjectileComponents, AGameWithoutPhysicsOrAnUnregisteredComponentMakesNoProjectile) {
  zCProjectileTestGame noPhysics;
  m_oOwner.m_pGame = &noPhysics;
  m_oOwner.Register();
  EXPECT_EQ(Emitter().m_pEngine, nullptr);
  EXPECT_EQ(m_oProjectile.Emit(zCVec3(0.0f, 1.0f, 0.0f), zCVec3(0.0f, 0.0f, 1.0f)), nullptr);
  EXPECT_EQ(Emitter().m_vpLiveObjects.GetCount(), 0u);
  EXPECT_EQ(m_oScene.m_oSceneGraph.m_oRoot.GetChildCount(), 0u);
  // The owner must let go of the local game before the test body ends, because TearDown runs after
  // that game is destroyed.
  m_oOwner.Unregister();

  // A projectile in the pool of an unregistered emitter is not handed out either.
  m_oOwner.m_pGame = &m_oGame;
  // The game has an engine again, so this null comes from the missing registration and not from
  // missing physics.
  EXPECT_EQ(m_oProjectile.Emit(zCVec3(0.0f, 1.0f, 0.0f), zCVec3(0.0f, 0.0f, 1.0f)), nullptr);
}

TEST_F(ProjectileComponents, UnregistrationTakesTheProjectilesOutOfTheEngineTheyFlyInWhateverTheGameAnswersThen) {
  m_oOwner.Register();
  ASSERT_NE(Emit(zCVec3(0.0f, 1.0f, 0.0f)), nullptr);
  ASSERT_NE(Emit(zCVec3(0.0f, 2.0f, 0.0f)), nullptr);
  EXPECT_EQ(m_oEngine.m_vpDynamicObjects.GetCount(), 2u);
  // The game stops answering with an engine before the unregistration. The projectiles can then
  // leave the engine only through a pointer kept from earlier, not by asking the game again.
  m_oGame.m_pEngine = nullptr;
  m_oOwner.Unregister();
  EXPECT_EQ(m_oEngine.m_vpDynamicObjects.GetCount(), 0u) << "no engine keeps a destroyed projectile";
}

TEST_F(ProjectileComponents, AMissingShadowMeshIsReportedOnceByPathAndLeavesAnEmptyShadow) {
  m_oOwner.Register();
  zCEmitedProjectile* first = Emit(zCVec3(0.0f, 1.0f, 0.0f));
  zCEmitedProjectile* second = Emit(zCVec3(0.0f, 2.0f, 0.0f));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Two emissions need the same missing mesh, yet a single report arrives.
  ASSERT_EQ(UnresolvedPaths().size(), 1u);
  EXPECT_NE(UnresolvedPaths()[0].find("cavern"), std::string::npos) << UnresolvedPaths()[0];
  EXPECT_NE(UnresolvedPaths()[0].find("cv_shadow.dae"), std::string::npos) << UnresolvedPaths()[0];
  for (zCEmitedProjectile* projectile : {first, second}) {
    ASSERT_NE(projectile->m_pShadowNode, nullptr);
    // The shadow node and its graphic object exist even without a mesh; only the geometry list is
    // empty.
    ASSERT_EQ(projectile->m_pShadowNode->GetObjectCount(), 1u);
    const auto* graphic = static_cast<const zCGraphic3dObject*>(projectile->m_pShadowNode->GetFirstObject());
    EXPECT_EQ(graphic->GetGeometryCount(), 0u);
  }
}

TEST_F(ProjectileComponents, ItSavesOnlyTheComponentBaseAndTheGeometryReference) {
  m_oOwner.Register();
  const std::string text = zTestSaveText(m_oProjectile);
  EXPECT_NE(text.find("zCGoCptProjectile[6716586]"), std::string::npos) << text;
  EXPECT_NE(text.find("Ball.zgeo"), std::string::npos) << text;
  // These emitter settings are fixed by registration, so they have no place in the save.
  for (const char* absent : {"m_fLifeDuration", "m_fRadius", "m_uPoolSize", "m_fBounce"}) {
    EXPECT_EQ(text.find(absent), std::string::npos) << absent << " in\n" << text;
  }
  // Never registered and given the same reference, so equal text shows that registration leaves no
  // trace in the save.
  zCGoCptProjectile plain;
  plain.m_oGeometryRef.Set("Geo"_zl, "Ball.zgeo"_zl);
  EXPECT_EQ(text, zTestSaveText(plain)) << "a registered component saves what a fresh one does";

  zCGoCptProjectile fromText, fromBinary;
  ASSERT_TRUE(zTestLoadText(fromText, text));
  ASSERT_TRUE(zTestLoadBinary(fromBinary, zTestSaveBinary(m_oProjectile)));
  for (const zCGoCptProjectile* loaded : {&fromText, &fromBinary}) {
    EXPECT_EQ(zTestStr(loaded->m_oGeometryRef.m_sArchive), "Geo");
    EXPECT_EQ(zTestStr(loaded->m_oGeometryRef.m_sStream), "Ball.zgeo");
    // Loading does not register: the life is still the emitter's own 2 seconds and not the 5 that
    // registration sets.
    EXPECT_EQ(loaded->m_oEmitter.m_fLifeDuration, 2.0f) << "the emitter keeps its own defaults until registration";
  }
}

TEST_F(ProjectileComponents, ACutOrDamagedSaveFailsWithOneLineAndLeavesTheComponentAsItWas) {
  const std::string text = zTestSaveText(m_oProjectile);
  // One variant alters the number before the base class name, the other drops the stream line. The
  // target is first given Old and Kept.zgeo, which differ from the saved Geo and Ball.zgeo, so
  // even a partly applied load would show in the final check.
  zExpectDamagedLoadsChangeNothing<zCGoCptProjectile>(
      m_oProjectile,
      {zTestReplace(text, "(1.0)|zCGoComponent", "(1.9)|zCGoComponent"),
       zTestReplace(text, "\t\ttxt|m_sStream=Ball.zgeo\n", "")},
      [](zCGoCptProjectile& target) { target.m_oGeometryRef.Set("Old"_zl, "Kept.zgeo"_zl); },
      [](const zCGoCptProjectile& target) {
        EXPECT_EQ(zTestStr(target.m_oGeometryRef.m_sArchive), "Old");
        EXPECT_EQ(zTestStr(target.m_oGeometryRef.m_sStream), "Kept.zgeo");
      });
}

}  // namespace
