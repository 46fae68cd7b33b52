// The blob shadow on a physics engine with a brute-force partition: where the downward ray places
// it, when it casts, the ray's life between registration and unregistration, a game without physics,
// and its saved form.

#include "engine/components/zGoCptShadow.h"

#include "common/files/zArchive.h"
#include "common/files/zFiles.h"
#include "engine/app/zGame.h"
#include "engine/game/zGameScene.h"
#include "engine/game/zPosRotGo.h"
#include "engine/scene/zPhysicWorld.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "zGeometryTestData.h"
#include "zTestFolder.h"
#include "zTestResources.h"
#include "zTestSerialize.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Counts the casts: every cast is one query.
class zCCastCountingQuery : public zCListQuery {
 public:
  // The counter is a reference to the partition's own m_iCasts, so the total outlives the query. A
  // shadow that unregisters and registers again gets a new query that goes on counting in the same
  // place, but the partition must live longer than its queries.
  zCCastCountingQuery(zCListPartition& partition, int& casts) : zCListQuery(partition), m_rCasts(casts) {}
  void Query(zFnCandidate callback, zIPhysicProxy* proxy, void* context) override {
    ++m_rCasts;
    zCListQuery::Query(callback, proxy, context);
  }
  int& m_rCasts;
};

// Creates counting queries in place of the plain ones. The new query goes into the inherited
// m_vQueries, which owns it, and the caller gets a bare pointer; the tests read that list to see
// whether a shadow's query still exists.
class zCShadowTestPartition : public zCListPartition {
 public:
  zIPhysicQuery* CreateQuery() override {
    m_vQueries.push_back(std::make_unique<zCCastCountingQuery>(*this, m_iCasts));
    return m_vQueries.back().get();
  }
  int m_iCasts = 0;
};

class zCShadowTestGame : public zIGame {
 public:
  // Hands out whatever pointer the test has set. The null it starts with is the case of a game
  // without physics.
  zCPhysicEngine* GetPhysicEngine() override { return m_pEngine; }
  zCPhysicEngine* m_pEngine = nullptr;
};

// A flat box whose top lies at that height.
struct zSShadowGround : zCStaticOBox {
  explicit zSShadowGround(zFloat top) {
    // Row 3 holds the translation. The box reaches 1 above and below its centre, so the centre
    // goes 1 below the wanted top: for a top of 10 the centre is at 9, and 9 + 1 gives 10 again.
    m_oBox.m_m4Transform.SetRow(3, zCVec3(0.0f, top - 1.0f, 0.0f));
    m_oBox.m_b3Box = zCBox3(zCVec3(-50.0f, -1.0f, -50.0f), zCVec3(50.0f, 1.0f, 50.0f));
  }
};

// A data root with "Geo/Blob.zgeo"; a game whose engine has a partition; an owner holding a shadow.
class ShadowComponents : public ::testing::Test {
 protected:
  // The files are written before the data root is switched and scanned, so that the scan finds the
  // Geo folder. The owner is left unregistered: each test registers it itself, after setting up
  // the grounds, engine or game it needs.
  void SetUp() override {
    BuildComponentRegistry();
    std::filesystem::create_directories(m_oRoot / "Geo");
    zTestFolder::Write(m_oRoot / "Geo/Archive.ini", "[Updates]\nLoadOnDemand=0\n");
    zTestFolder::Write(m_oRoot / "Geo/Blob.zgeo", zGeometryTestFile(1, -1));
    // Kept so that TearDown can put back the root that was in force before this test.
    m_sPreviousRoot = zGetDataRoot();
    zSetDataRoot(zCStringView::FromSz(m_oRoot.Path().c_str()));
    zScanArchiveFolders(zEmptyViewA);
    m_oEngine.m_pPartition = &m_oPartition;
    m_oGame.m_pEngine = &m_oEngine;
    m_oOwner.m_pScene = &m_oScene;
    m_oOwner.m_pGame = &m_oGame;
    m_oShadow.m_oGeometryRef.Set("Geo"_zl, "Blob.zgeo"_zl);
    m_oOwner.AddComponent("shadow"_zl, &m_oShadow);
  }
  void TearDown() override {
    // A failed ASSERT leaves a test early, with the owner still registered. Unregistering here,
    // before the grounds and resources go, lets the shadow give up its ray and geometry while the
    // engine and the data root are still in place.
    if (m_oOwner.IsRegistered()) m_oOwner.Unregister();
    RemoveGrounds();
    zTestResetResources();
    zSetDataRoot(m_sPreviousRoot);
  }
  void AddGround(zFloat top) {
    m_vpGrounds.push_back(std::make_unique<zSShadowGround>(top));
    m_oEngine.AddOBox(m_vpGrounds.back().get());
  }
  void RemoveGrounds() {
    // The engine was given bare pointers to the boxes, so each box is taken out of it before
    // clear() frees the memory.
    for (const std::unique_ptr<zSShadowGround>& ground : m_vpGrounds) m_oEngine.RemoveOBox(ground.get());
    m_vpGrounds.clear();
  }
  // One update of the owner, which reaches the shadow as its component. The ray is cast in here
  // and not in SetSourcePosition, so a test moves the source first and then runs a frame to see
  // the result.
  void Frame() {
    const zSTimePair time{0.1f, 0.0f};
    m_oOwner.Update(&time);
  }

  zTestFolder m_oRoot;
  zCString m_sPreviousRoot;
  // Declared ahead of the engine, the owner and the shadow. Members are destroyed in reverse
  // order, so the partition is still there when those that point to it go.
  zCShadowTestPartition m_oPartition;
  zCPhysicEngine m_oEngine;
  zCShadowTestGame m_oGame;
  std::vector<std::unique_ptr<zSShadowGround>> m_vpGrounds;
  zCGameScene m_oScene;
  zCPosRotGo m_oOwner;
  zCGoCptShadow m_oShadow;
};

TEST_F(ShadowComponents, TheShadowLiesJustAboveTheGroundBelowTheSourceOrHidesWhenNoneIsWithinReach) {
  struct Case {
    const char* what;
    zFloat groundTop;
    zFloat size;
    bool shown;
    zFloat y;
    zFloat scale;
  };
  // The source stands at height 50. Expected y is the ground's top plus 0.05, which lifts the
  // shadow off the surface, and expected scale is twice the size: 0.5 gives 1 and 1.0 gives 2. The
  // ground 150 below is out of the ray's reach, so y and scale go unused there.
  const Case cases[] = {
      {"ground 40 below", 10.0f, 0.5f, true, 10.05f, 1.0f},
      {"ground 20 below, size 1", 30.0f, 1.0f, true, 30.05f, 2.0f},
      {"ground right at the source", 50.0f, 0.5f, true, 50.05f, 1.0f},
      {"ground 150 below", -100.0f, 0.5f, false, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AddGround(c.groundTop);
    m_oShadow.m_fSize = c.size;
    m_oOwner.Register();
    ASSERT_NE(m_oShadow.GetNode(), nullptr);
    m_oShadow.SetSourcePosition(zCVec3(3.0f, 50.0f, -2.0f));
    Frame();
    EXPECT_EQ(m_oShadow.IsVisible(), c.shown);
    // The second frame runs without a move in between. An unchanged count shows that the first
    // cast cleared the request, and that a standing source costs no further queries.
    const zInt32 casts = m_oPartition.m_iCasts;
    Frame();
    EXPECT_EQ(m_oPartition.m_iCasts, casts) << "the cast used the move up";
    if (c.shown) {
      const zCVec3 at = m_oShadow.GetNode()->GetPosition();
      EXPECT_FLOAT_EQ(at.m_fX, 3.0f);
      EXPECT_NEAR(at.m_fY, c.y, 1e-4f);
      EXPECT_FLOAT_EQ(at.m_fZ, -2.0f);
      // The size is applied to the scene node alone. If it were written into the component's
      // m_v3Scale, it would be saved with the component and multiplied in again after a load.
      EXPECT_EQ(m_oShadow.GetNode()->m_v3Scale, zCVec3(c.scale, c.scale, c.scale));
      EXPECT_EQ(m_oShadow.m_v3Scale, zCVec3(1.0f, 1.0f, 1.0f)) << "the saved scale stays";
    }
    m_oOwner.Unregister();
    RemoveGrounds();
    // A miss switches off the component's own visibility, and a hidden shadow does not cast. It is
    // shown again so that a case placed after a miss starts like the others.
    m_oShadow.SetVisible(true);
  }
}

// The counter adds up over the whole test: 1 after the registration, 2 after the move to height 5,
// still 2 for the same place and for the move made while hidden, and 3 once the shadow is shown
// again.
TEST_F(ShadowComponents, ItCastsOnlyWhileShownAndAfterTheSourceMoved) {
  AddGround(0.0f);
  m_oOwner.Register();
  Frame();
  EXPECT_EQ(m_oPartition.m_iCasts, 1) << "a registration asks for a cast";
  m_oShadow.SetSourcePosition(zCVec3(0.0f, 5.0f, 0.0f));
  Frame();
  EXPECT_EQ(m_oPartition.m_iCasts, 2);

  m_oShadow.SetSourcePosition(zCVec3(0.0f, 5.0f, 0.0f));
  Frame();
  EXPECT_EQ(m_oPartition.m_iCasts, 2) << "the same place again";

  m_oShadow.SetVisible(false);
  m_oShadow.SetSourcePosition(zCVec3(0.0f, 6.0f, 0.0f));
  Frame();
  EXPECT_EQ(m_oPartition.m_iCasts, 2) << "a hidden shadow does not cast";

  // Shown again, it casts for the move it kept.
  m_oShadow.SetVisible(true);
  Frame();
  EXPECT_EQ(m_oPartition.m_iCasts, 3);
  EXPECT_NEAR(m_oShadow.GetNode()->GetPosition().m_fY, 0.05f, 1e-4f);
}

TEST_F(ShadowComponents, TheRayIsTheEnginesFromRegistrationToUnregistration) {
  AddGround(0.0f);
  // The ground has its proxy in the same list, so the ray is measured against this starting count
  // and not against zero.
  const size_t groundProxies = m_oPartition.m_vProxies.size();
  m_oOwner.Register();
  ASSERT_EQ(m_oPartition.m_vProxies.size(), groundProxies + 1);
  EXPECT_EQ(m_oPartition.m_vProxies.back()->m_iKind, zPHYSIC_RAY);
  EXPECT_EQ(m_oPartition.m_vQueries.size(), 1u);

  m_oOwner.Unregister();
  EXPECT_EQ(m_oPartition.m_vProxies.size(), groundProxies);
  EXPECT_TRUE(m_oPartition.m_vQueries.empty());
  // The partition noted how many proxies it held when the query was destroyed. Ground plus one
  // means that the ray's proxy was still there; the opposite order would have left just the
  // ground's count.
  EXPECT_EQ(m_oPartition.m_iProxiesAtQueryDestroy, zInt32(groundProxies + 1)) << "the query goes before the proxy";
  EXPECT_EQ(m_oShadow.GetNode(), nullptr);
}

TEST_F(ShadowComponents, WithoutAnEngineOrAPartitionThereIsNoRayAndTheShadowStaysHidden) {
  // An engine fresh from its constructor, with no partition set, which is the third case below.
  zCPhysicEngine bare;
  struct Case {
    const char* what;
    zIGame* game;
    zCPhysicEngine* engine;
  } const cases[] = {
      {"no game", nullptr, nullptr},
      {"a game without physics", &m_oGame, nullptr},
      {"an engine without partition", &m_oGame, &bare},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_oGame.m_pEngine = c.engine;
    m_oOwner.m_pGame = c.game;
    m_oOwner.Register();
    m_oShadow.SetSourcePosition(zCVec3(0.0f, 5.0f, 0.0f));
    Frame();
    // The component starts out shown, so it is the frame without a ray that hides it, just as a
    // miss does. Without that it would stay drawn at a place no ray has confirmed.
    EXPECT_FALSE(m_oShadow.IsVisible());
    m_oOwner.Unregister();
    m_oShadow.SetVisible(true);
  }
  EXPECT_EQ(m_oPartition.m_iCasts, 0);
}

TEST_F(ShadowComponents, ItSavesWhatTheGeometryComponentSavesAndRefusesDamagedData) {
  m_oShadow.m_v3Scale = zCVec3(2.0f, 2.0f, 2.0f);
  m_oShadow.m_bSelfIllum = true;
  zCGoCptGeometry geometry;
  geometry.m_oGeometryRef.Set("Geo"_zl, "Blob.zgeo"_zl);
  geometry.m_v3Scale = zCVec3(2.0f, 2.0f, 2.0f);
  geometry.m_bSelfIllum = true;
  const std::string text = zTestSaveText(m_oShadow);
  // The first line names the class and differs between the two components. Cutting at the first
  // line break followed by a brace leaves the fields, which must match those of a plain geometry
  // component exactly.
  const std::string body = text.substr(text.find("\n{"));
  EXPECT_NE(text.find("zCGoCptShadow[3876857](1.0)|zCGoCptGeometry[3862826](1.10)|"), std::string::npos) << text;
  const std::string geometryText = zTestSaveText(geometry);
  EXPECT_EQ(body, geometryText.substr(geometryText.find("\n{")));

  zCGoCptShadow fromText, fromBinary;
  ASSERT_TRUE(zTestLoadText(fromText, text));
  ASSERT_TRUE(zTestLoadBinary(fromBinary, zTestSaveBinary(m_oShadow)));
  for (const zCGoCptShadow* loaded : {&fromText, &fromBinary}) {
    EXPECT_EQ(zTestStr(loaded->m_oGeometryRef.m_sStream), "Blob.zgeo");
    EXPECT_EQ(loaded->m_v3Scale, zCVec3(2.0f, 2.0f, 2.0f));
    EXPECT_TRUE(loaded->m_bSelfIllum);
  }

  const std::string bytes = zTestSaveBinary(m_oShadow);
  // The first two cases change the shadow's own version and leave the geometry's at 1.10, since
  // the replaced text is the one that stands before the base class name. The third keeps 30 bytes
  // from the start of the nine-letter file name, so the data ends 21 bytes after it.
  const struct Case {
    const char* what;
    std::string data;
    bool binary;
  } cases[] = {
      {"1.1", zTestReplace(text, "(1.0)|zCGoCptGeometry", "(1.1)|zCGoCptGeometry"), false},
      {"2.0", zTestReplace(text, "(1.0)|zCGoCptGeometry", "(2.0)|zCGoCptGeometry"), false},
      {"cut inside its fields", bytes.substr(0, bytes.find("Blob.zgeo") + 30), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zCGoCptShadow target;
    testing::internal::CaptureStderr();
    const bool ok = c.binary ? zTestLoadBinary(target, c.data) : zTestLoadText(target, c.data);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(ok);
    // One line break means one error line: a refusal must be reported, and reported once.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    // The cut data still contains the whole file name, so an empty reference shows that a failed
    // load does not leave half-read fields in the target.
    EXPECT_TRUE(target.m_oGeometryRef.IsNull());
    EXPECT_FALSE(target.m_bSelfIllum);
  }
}

}  // namespace
