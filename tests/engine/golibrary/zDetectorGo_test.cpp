// Detectors: what they fire frame by frame as the target moves, when they switch themselves off,
// the shape tests in their own frame, the files of each version and the state they keep.

#include "engine/golibrary/zDetectorGo.h"

#include "common/core/zPhysicalUnit.h"
#include "common/reflection/zMetaClass.h"
#include "zLogicTestWorld.h"
#include "zTestSerialize.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using zVRuns = std::vector<std::string>;

// Runs detectors frame by frame in a small test scene and compares the names of the calls that ran
// with the expected list. Two flags carry the state between frames: m_bActive decides whether the
// detector is listed and tested, and m_bTargetInside remembers the last result, so that a change
// can be told from a stay. Other tests ask IsTargetInside directly, apply saved states, or load
// detectors from text without a scene. The classes must be prepared before the first detector is
// made, which zSDetectorWorld does in its constructor.
void PrepareDetectorClasses() {
  zPrepareGameClasses<zCRecordingTestCall, zCPosRotGo, zIGoState, zCGoStateDetectorGo, zCDetectorGo>();
}

// A scene with a detector "D" watching "Ship" (an inactive detector, used only for its position);
// each of D's signals holds one recording call named after it.
struct zSDetectorWorld {
  // Pass false to place the ship or change the detector before the scene starts; the test must
  // then call Start itself.
  explicit zSDetectorWorld(bool start = true) {
    PrepareDetectorClasses();
    ship = world.Add<zCDetectorGo>("Ship", 0);
    // Has to be set before the start, which would otherwise list the ship as well; as it is, a
    // count of 1 from Listed means D alone.
    ship->m_bInitiallyActive = false;
    detector = world.Add<zCDetectorGo>("D", 0);
    detector->m_pTarget.SetTargetName(zCString("Ship"));
    detector->m_oTargetEnters.AddCall(zNewTestCall("enters"));
    detector->m_oTargetIsIn.AddCall(zNewTestCall("isin"));
    detector->m_oTargetLeaves.AddCall(zNewTestCall("leaves"));
    if (start) Start();
  }
  ~zSDetectorWorld() {
    zTestEndWorld(world);
  }
  void Start() {
    world.scene.Start();
    // Drops whatever ran up to and including the start, so that the first Frame reports its own
    // calls only.
    zTestCallRuns().clear();
  }

  // One frame: the lists run, then the calls that fell due; the calls' runs in run order.
  zVRuns Frame() {
    return zTestFrameRuns(world.scene);
  }
  zUInt32 Listed() const { return zTestListed<zCDetectorGoList>(world.scene); }

  zSTestWorld world;
  zCDetectorGo* ship = nullptr;
  zCDetectorGo* detector = nullptr;
};

// The default box has half extents 1, 0.5 and 1, so with the detector left where it is created, x
// = 0.5 is inside and x = 5 is outside.
const zCVec3 kInside(0.5f, 0.0f, 0.0f);
const zCVec3 kOutside(5.0f, 0.0f, 0.0f);
// Enters and is-in are queued with the same delay; the scheduler runs the later entry first.
const zVRuns kEntered{"isin", "enters"};

TEST(zDetectorGo, ATargetInsideAtActivationEntersAtOnceStaysInsideEveryFrameAndLeavesOnTheFirstFrameOut) {
  zSDetectorWorld w(false);
  // The ship is placed before the start, so the very first test finds it inside and must report an
  // entry although nothing moved.
  w.ship->SetPosition(kInside);
  w.Start();
  ASSERT_TRUE(w.detector->m_bActive);
  EXPECT_EQ(w.Listed(), 1u) << "the ship is inactive and not listed";
  EXPECT_EQ(w.Frame(), kEntered);
  EXPECT_TRUE(w.detector->Sc_ContainsTarget());
  EXPECT_EQ(w.Frame(), zVRuns{"isin"});
  EXPECT_EQ(w.Frame(), zVRuns{"isin"});
  w.ship->SetPosition(kOutside);
  // The frame that finds the target gone fires leaves without is-in, and it clears the inside
  // flag, so the frame after it is silent.
  EXPECT_EQ(w.Frame(), zVRuns{"leaves"});
  EXPECT_FALSE(w.detector->Sc_ContainsTarget());
  EXPECT_EQ(w.Frame(), zVRuns{});
}

TEST(zDetectorGo, AutoDeactivationFiresOneEntryEndsTheListAfterTheWalkAndReenablingInsideFiresOnlyIsIn) {
  zSDetectorWorld w;
  w.detector->m_bAutoDeactivate = true;
  w.ship->SetPosition(kOutside);
  EXPECT_EQ(w.Frame(), zVRuns{});
  w.ship->SetPosition(kInside);
  // The entry frame still fires both signals; the detector switches itself off as part of that
  // same frame.
  EXPECT_EQ(w.Frame(), kEntered);
  EXPECT_FALSE(w.detector->m_bActive);
  // Sc_ContainsTarget needs an active detector as well as a target inside, whereas m_bTargetInside
  // keeps the last result whatever the active flag says.
  EXPECT_FALSE(w.detector->Sc_ContainsTarget()) << "inactive, though the target is inside";
  EXPECT_TRUE(w.detector->m_bTargetInside);
  EXPECT_EQ(zCDetectorGoList::Find(w.world.scene), nullptr) << "the emptied list went after its walk";
  EXPECT_EQ(w.Frame(), zVRuns{});

  w.detector->Sc_EnableDetection();
  w.detector->Sc_EnableDetection();
  EXPECT_EQ(w.Listed(), 1u) << "enabling an active detector lists nothing more";
  EXPECT_EQ(w.Frame(), zVRuns{"isin"}) << "the inside flag was kept while inactive";
  EXPECT_TRUE(w.detector->m_bActive) << "auto deactivation follows an entry only";

  // Disabled, the target leaves; enabled again, the next frame reports the leaving.
  w.detector->Sc_DisableDetection();
  EXPECT_EQ(w.Listed(), 0u);
  // The ship moves while the detector is off, so no test sees it and the inside flag stays true.
  // The first test after enabling finds it outside, and that difference fires leaves.
  w.ship->SetPosition(kOutside);
  EXPECT_EQ(w.Frame(), zVRuns{});
  w.detector->Sc_EnableDetection();
  EXPECT_EQ(w.Frame(), zVRuns{"leaves"});
}

TEST(zDetectorGo, StartingTwiceWithoutAStopListsTheDetectorOnce) {
  zSDetectorWorld w;
  w.ship->SetPosition(kInside);
  // The constructor has already started the scene, so this is the detector's second start. Were it
  // listed twice, it would be tested twice a frame and is-in could appear twice.
  w.detector->Start();
  EXPECT_EQ(w.Listed(), 1u);
  EXPECT_EQ(w.Frame(), kEntered) << "one test a frame";
  w.world.scene.Stop();
  EXPECT_EQ(w.Listed(), 0u);
  EXPECT_FALSE(w.detector->m_bActive);
  EXPECT_TRUE(w.detector->m_bTargetInside) << "a stop keeps what the last test found";
  // Stopping also releases the target, so a later start has to bind it by name again.
  EXPECT_FALSE(w.detector->m_pTarget.IsBound());
}

TEST(zDetectorGo, AnUnboundTargetIsOutsideEveryFrameAndATargetThatWentAwayLeavesOnce) {
  zSDetectorWorld w;
  // Setting a name after the start replaces the earlier target. No object is called Nobody, so
  // each test finds no target and counts it as outside; the inside flag was never set, so leaves
  // does not fire either.
  w.detector->m_pTarget.SetTargetName(zCString("Nobody"));
  w.ship->SetPosition(kInside);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(w.Frame(), zVRuns{});
  EXPECT_FALSE(w.detector->IsTargetInside());

  w.detector->m_pTarget.SetTargetName(zCString("Ship"));
  // The new name is bound without another start, in time for this frame's test.
  EXPECT_EQ(w.Frame(), kEntered);
  w.detector->m_pTarget.Unbind(zGOPTR_ACTIVATION);
  EXPECT_EQ(w.Frame(), zVRuns{"leaves"});
  EXPECT_EQ(w.Frame(), zVRuns{});
}

TEST(zDetectorGo, TheTargetIsTestedInTheDetectorsFrameAgainstItsShape) {
  // The sine and the cosine of 45 degrees, half the turn, are both sqrt(0.5), about 0.707, which
  // makes a turn of 90 degrees about y.
  const zFloat s = std::sqrt(0.5f);
  const zCQuaternion quarterTurnY(0.0f, s, 0.0f, s);
  // Long along its own x only. After the quarter turn that axis lies along world z, so a ship 3 m
  // along z is 3 along the box's x, within 4, while 3 m along world x exceeds the half extent of
  // 1.
  zCExtentUnion wideBox(zCVec3(4.0f, 1.0f, 1.0f));
  const struct {
    const char* name;
    zCExtentUnion extent;
    zCQuaternion rotation;
    zCVec3 offset;  // target minus detector, in the world
    bool inside;
  } cases[] = {
      {"box: just inside a face", zCExtentUnion(zCVec3(1.0f, 0.5f, 1.0f)), zCQuaternion::Identity, {0.999f, 0.0f, 0.0f}, true},
      {"box: exactly on a face is outside", zCExtentUnion(zCVec3(1.0f, 0.5f, 1.0f)), zCQuaternion::Identity, {1.0f, 0.0f, 0.0f}, false},
      {"box: exactly on the top face is outside", zCExtentUnion(zCVec3(1.0f, 0.5f, 1.0f)), zCQuaternion::Identity, {0.0f, 0.5f, 0.0f}, false},
      {"sphere: on the surface is inside", zCExtentUnion(2.0f), zCQuaternion::Identity, {0.0f, 2.0f, 0.0f}, true},
      {"sphere: just beyond it is outside", zCExtentUnion(2.0f), zCQuaternion::Identity, {0.0f, 2.001f, 0.0f}, false},
      {"cylinder: on the rim is inside", zCExtentUnion(1.0f, 2.0f), zCQuaternion::Identity, {1.0f, 2.0f, 0.0f}, true},
      {"unrotated wide box: 3 m along x is inside", wideBox, zCQuaternion::Identity, {3.0f, 0.0f, 0.0f}, true},
      {"unrotated wide box: 3 m along z is outside", wideBox, zCQuaternion::Identity, {0.0f, 0.0f, 3.0f}, false},
      {"turned about y: 3 m along world z is inside", wideBox, quarterTurnY, {0.0f, 0.0f, 3.0f}, true},
      {"turned about y: 3 m along world x is outside", wideBox, quarterTurnY, {3.0f, 0.0f, 0.0f}, false},
  };
  zSDetectorWorld w;
  // Away from the origin, so that a test which forgot to subtract the detector's position would
  // fail. The coordinates are small whole numbers, which keeps the offsets that lie exactly on a
  // surface exact in floats.
  w.detector->SetPosition(zCVec3(10.0f, -2.0f, 7.0f));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    w.detector->m_oExtent = c.extent;
    w.detector->SetRotation(c.rotation);
    w.ship->SetPosition(w.detector->GetPosition() + c.offset);
    // Asked directly, without a frame, so neither the signals nor the result of an earlier case
    // play a part.
    EXPECT_EQ(w.detector->IsTargetInside(), c.inside);
  }
}

TEST(zDetectorGo, TheFilterFromTheProviderDecidesAfterTheShapeAndGoesWithTheStop) {
  // The provider is static and shared by all detectors, so this test needs it unset at the
  // beginning and must unset it again.
  ASSERT_EQ(zCDetectorGo::GetTargetFilterProvider(), nullptr) << "nothing sets it by default";
  // Static, so that the lambdas can count without a capture; a capturing lambda would not convert
  // to a plain function pointer. It is zeroed on the next line because it outlives a single run of
  // the test.
  static int s_iAsked;
  s_iAsked = 0;
  zCDetectorGo::SetTargetFilterProvider([](zCDetectorGo*) -> zCDetectorGo::zFnTargetFilter {
    return [](zCDetectorGo*, zCGameObject* target) {
      ++s_iAsked;
      return target->m_sGoName.Equals("Other"_zl);
    };
  });
  // The detector gets its filter from the provider while this world is built and started, so the
  // provider has to be set before this line.
  zSDetectorWorld w;
  // Cleared before the assertion below, which would leave the test on failure and let the provider
  // reach later tests. The detector keeps the filter it was given.
  zCDetectorGo::SetTargetFilterProvider(nullptr);
  ASSERT_NE(w.detector->m_pfnTargetFilter, nullptr);
  w.ship->SetPosition(kOutside);
  EXPECT_FALSE(w.detector->IsTargetInside());
  EXPECT_EQ(s_iAsked, 0) << "a target outside the shape is not shown to the filter";
  w.ship->SetPosition(kInside);
  // The shape accepts the ship, but the filter wants the name "Other" and refuses it, so the
  // answer is no after exactly one call.
  EXPECT_FALSE(w.detector->IsTargetInside());
  EXPECT_EQ(s_iAsked, 1);
  w.world.scene.Stop();
  EXPECT_EQ(w.detector->m_pfnTargetFilter, nullptr);
}

TEST(zDetectorGo, AStateSavedInactiveTakesTheDetectorOutOfItsListAndAnActiveOneBringsItBack) {
  zSDetectorWorld w;
  w.ship->SetPosition(kInside);
  EXPECT_EQ(w.Frame(), kEntered);
  EXPECT_EQ(w.detector->GetStateMetaClass(), zCGoStateDetectorGo::GetStaticMetaClass());
  zCGoStateDetectorGo active, inactive;
  w.detector->SaveState(&active);
  EXPECT_TRUE(active.m_bActive);
  w.detector->Sc_DisableDetection();
  w.detector->SaveState(&inactive);
  EXPECT_FALSE(inactive.m_bActive);

  // Enabled again first, so that applying the inactive state has a listed detector to take out.
  w.detector->Sc_EnableDetection();
  w.detector->ApplyState(&inactive);
  EXPECT_FALSE(w.detector->m_bActive);
  EXPECT_EQ(w.Listed(), 0u);
  EXPECT_TRUE(w.detector->m_bTargetInside) << "the state leaves the inside flag alone";
  // Applied twice on purpose: the second time the detector is already active and must not be
  // listed again. The inside flag is still true from the entry above, so the next frame fires
  // is-in without enters.
  w.detector->ApplyState(&active);
  w.detector->ApplyState(&active);
  EXPECT_EQ(w.Listed(), 1u);
  EXPECT_EQ(w.Frame(), zVRuns{"isin"});

  // Through the saved form of the state.
  zCGoStateDetectorGo loaded;
  // Starts out as true, so that the false checked through the list below can only come from the
  // loaded text.
  loaded.m_bActive = true;
  ASSERT_TRUE(zTestLoadText(loaded, zTestSaveText(inactive)));
  w.detector->ApplyState(&loaded);
  EXPECT_EQ(w.Listed(), 0u);
}

TEST(zDetectorGo, UnregisteringCancelsTheCallsItsSignalsStillHadQueued) {
  zSDetectorWorld w;
  // Joins the undelayed call on the same signal. The entry queues both, but this one is not yet
  // due in the first frame, which is why that frame still equals kEntered.
  w.detector->m_oTargetEnters.AddCall(zNewTestCall("late enters", 0.5f));
  w.ship->SetPosition(kInside);
  EXPECT_EQ(w.Frame(), kEntered);
  w.detector->Unregister();
  for (int i = 0; i < 10; ++i) EXPECT_EQ(w.Frame(), zVRuns{}) << "the delayed call never runs";
  // Registered again before the destructor of zSDetectorWorld ends the world.
  w.detector->Register();
}

TEST(zDetectorGo, TheEditorShowsTheExtentInMetres) {
  PrepareDetectorClasses();
  const zCMetaMember* extent = nullptr;
  for (const zCMetaMember* field : zCDetectorGo::GetStaticMetaClass()->GetFields())
    if (std::string(field->GetName().GetText()) == "m_oExtent") extent = field;
  ASSERT_NE(extent, nullptr);
  // Compares addresses: the field must refer to the zUnitMeter object itself, not to a unit that
  // merely has the same text.
  ASSERT_EQ(extent->GetUnits().storage, &zUnitMeter);
  EXPECT_STREQ(zUnitMeter.abbreviation, "m");
  EXPECT_STREQ(zUnitMeter.name, "meters");
}

// ---------------------------------------------------------------------------------------------------
// Saved forms

// A detector unlike the defaults in every saved field.
void FillDetector(zCDetectorGo& d) {
  // Is-in gets no call, so the counts 1, 0 and 1 after a load show that each signal got its own
  // calls back and none were swapped.
  d.m_sGoName = "Gate"_zl;
  d.m_v3InitPos = zCVec3(1.0f, 2.0f, 3.0f);
  d.m_bInitiallyActive = false;
  d.m_bAutoDeactivate = true;
  d.m_pTarget.SetTargetName(zCString("scene:Ship"));
  d.m_oTargetEnters.AddCall(zNewTestCall("enters"));
  d.m_oTargetLeaves.AddCall(zNewTestCall("leaves"));
  zCExtentUnion::SetSphere(d.m_oExtent, 3.5f);
}

TEST(zDetectorGoSaved, EveryFieldComesBackInBothFormats) {
  PrepareDetectorClasses();
  zCDetectorGo stored;
  FillDetector(stored);
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    zCDetectorGo loaded;
    ASSERT_TRUE(format.pfnLoad(loaded, format.pfnSave(stored)));
    EXPECT_EQ(loaded.m_v3InitPos, stored.m_v3InitPos);
    EXPECT_FALSE(loaded.m_bInitiallyActive);
    EXPECT_TRUE(loaded.m_bAutoDeactivate);
    EXPECT_STREQ(loaded.m_pTarget.GetTargetName().GetText(), "scene:Ship");
    EXPECT_EQ(loaded.m_oTargetEnters.m_vpCalls.GetCount(), 1u);
    EXPECT_EQ(loaded.m_oTargetIsIn.m_vpCalls.GetCount(), 0u);
    EXPECT_EQ(loaded.m_oTargetLeaves.m_vpCalls.GetCount(), 1u);
    EXPECT_EQ(loaded.m_oExtent.iType, zCExtentUnion::Sphere);
    EXPECT_EQ(loaded.m_oExtent.m_fSphereRadius, 3.5f);
    // Saving the loaded detector again compares the whole output, which also covers saved fields
    // that have no check of their own above.
    EXPECT_EQ(format.pfnSave(loaded), format.pfnSave(stored));
  }
}

TEST(zDetectorGoSaved, OlderVersionsKeepTheDefaultsOfWhatTheyLackAndTheOldBaseNameLoads) {
  PrepareDetectorClasses();
  zCDetectorGo stored;
  FillDetector(stored);
  const std::string current = zTestSaveText(stored);
  // Must match the saved text exactly, tabs included; type 1 and radius 3.5 come from the sphere
  // set in FillDetector. The assertions below stop the test if the writer's form changes, before
  // any old file is built from it.
  const std::string extent = "\t\tuint|uVersion=1\n\t\tint|iType=1\n\t\tfloat|Sphere radius=3.500000\n";
  const std::string autoOff = "\tbool|m_bAutoDeactivate=1\n";
  ASSERT_NE(current.find(extent), std::string::npos) << current;
  ASSERT_NE(current.find(autoOff), std::string::npos);
  const std::string v11 = zTestReplace(zTestReplace(current, autoOff, ""), "zCDetectorGo[8220](1.2)", "zCDetectorGo[8220](1.1)");
  // Version 1.0: two vectors after the start flag, which nothing keeps, and no extent.
  const std::string vector = "\t\tfloat|m_fX=9.000000\n\t\tfloat|m_fY=9.000000\n\t\tfloat|m_fZ=9.000000\n";
  // Built from the 1.1 text, so it lacks the auto deactivation line too. The target name follows
  // the inserted vectors, so a reader that did not consume all six floats would lose its place
  // before reaching it.
  const std::string v10 = zTestReplace(zTestReplace(zTestReplace(v11, extent, ""), "zCDetectorGo[8220](1.1)", "zCDetectorGo[8220](1.0)"),
                                       "m_bInitiallyActive=0\n", "m_bInitiallyActive=0\n" + vector + vector);
  const std::string oldBase = zTestReplace(current, "zCPosRotGo[5488622]", "zCPosRotGO[5488622]");
  const struct {
    const char* name;
    // Refers to the strings above without copying them, so they have to outlive the table.
    const std::string& text;
    zInt type;
    bool autoDeactivate;
  } cases[] = {
      {"1.0: default extent and no auto deactivation", v10, zCExtentUnion::Box, false},
      {"1.1: the extent, no auto deactivation", v11, zCExtentUnion::Sphere, false},
      {"1.2 whose base class is spelt zCPosRotGO", oldBase, zCExtentUnion::Sphere, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zCDetectorGo loaded;
    ASSERT_TRUE(zTestLoadText(loaded, c.text)) << c.text;
    EXPECT_EQ(loaded.m_oExtent.iType, c.type);
    // Half extents are checked for the box only, as the other cases hold a sphere with a radius
    // instead.
    if (c.type == zCExtentUnion::Box) {
      EXPECT_EQ(loaded.m_oExtent.m_v3HalfExtents, zCVec3(1.0f, 0.5f, 1.0f));
    }
    // The stored detector has true here, so the false expected for 1.0 and 1.1 is the default of a
    // new detector.
    EXPECT_EQ(loaded.m_bAutoDeactivate, c.autoDeactivate);
    EXPECT_STREQ(loaded.m_pTarget.GetTargetName().GetText(), "scene:Ship") << "read after the dropped vectors";
    EXPECT_EQ(loaded.m_oTargetLeaves.m_vpCalls.GetCount(), 1u);
    EXPECT_EQ(loaded.m_v3InitPos, stored.m_v3InitPos);
  }
}

}  // namespace
