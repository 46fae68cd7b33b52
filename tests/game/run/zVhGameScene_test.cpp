/*
 * Drives the game scene frame by frame and checks how it divides time, when it runs deferred
 * calls, what a pause holds back, and how it finds its library and fills that library's lists. A
 * recording run manager, returned by the test scene's GetRunManager, turns each call into a line
 * of text, so whole frames are compared as lists. The gathering and library tests use a plain
 * scene with objects on the stack and detach them before they are destroyed.
 */
#include "game/run/zVhGameScene.h"

#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhLibraryObjects.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

// One line per call the scene makes on the run: "run <dt> <factor>", "world <dt>", and "delayed"
// for each delayed call that runs.
class zCRecordingRunManager : public zCVhRunManager {
 public:
  void Update(const zSVhRunTime& time) override {
    m_vLog.push_back("run " + Number(time.m_fDt) + " " + Number(time.m_fTimeFactor));
  }
  // Each world step queues one call, so the place of "delayed" in the log shows when the scene
  // emptied its queue.
  void UpdateWorld(const zSTimePair& time) override {
    m_vLog.push_back("world " + Number(time.m_fDt));
    // Queued during the step: the scene runs it after the step (or its base update does).
    m_pScene->m_oDeferredCalls.PushBack(zCDeferredCall::Make<zCRecordingRunManager, &zCRecordingRunManager::Delayed>(this, nullptr));
  }
  void Delayed(void*) { m_vLog.push_back("delayed"); }

  // Three decimals hide float rounding: what is left of 0.05 after two steps of 0.02 still reads
  // 0.010.
  static std::string Number(zFloat f) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", f);
    return text;
  }

  // Hides the member of the same name in the base class, so Start and Stop of the run do not
  // change it. UpdateWorld uses it without a check, so it must be set before the first frame.
  zCGameScene* m_pScene = nullptr;
  std::vector<std::string> m_vLog;
};

class zCRecordingGameScene : public zCVhGameScene {
 public:
  zCRecordingGameScene() { m_oRecorder.m_pScene = this; }
  zCVhRunManager& GetRunManager() override { return m_oRecorder; }
  zCRecordingRunManager m_oRecorder;
};

// Empties the log first, so the result covers this one frame only.
std::vector<std::string> Frame(zCRecordingGameScene& scene, zFloat fDt, zFloat fTime = 1.0f) {
  scene.m_oRecorder.m_vLog.clear();
  const zSTimePair time{fDt, fTime};
  scene.Update(&time);
  return scene.m_oRecorder.m_vLog;
}

using Log = std::vector<std::string>;

}  // namespace

TEST(zVhGameScene, TheWorldStepsInPiecesOfAtMostTwoHundredths) {
  zCRecordingGameScene scene;
  EXPECT_EQ(Frame(scene, 0.05f),
            (Log{"run 0.050 1.000", "world 0.020", "delayed", "world 0.020", "delayed", "world 0.010", "delayed"}))
      << "two full steps each followed by the delayed calls; the remainder's call waits for the base update";
  // A frame that divides evenly must not end with an extra step of zero length.
  EXPECT_EQ(Frame(scene, 0.02f), (Log{"run 0.020 1.000", "world 0.020", "delayed"})) << "exactly one step: one world update";
  EXPECT_FLOAT_EQ(scene.m_oRunTime.m_fDt, 0.02f);
  EXPECT_FLOAT_EQ(scene.m_oRunTime.m_fTime, 1.0f);
  EXPECT_FLOAT_EQ(scene.m_fRunTimeFactor, 1.0f);
}

// The frame of 0.2 is cut to 0.1 and then scaled by 0.5, which gives 0.05. That makes two full
// steps of 0.02 and a rest of 0.01, hence the count of 2.
TEST(zVhGameScene, ALongFrameIsCutToATenthTimesTheTimeFactor) {
  zCRecordingGameScene scene;
  scene.m_fTimeFactor = 0.5f;
  const Log log = Frame(scene, 0.2f);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "run 0.050 0.500");
  EXPECT_EQ(std::count(log.begin(), log.end(), "world 0.020"), 2);
  EXPECT_FLOAT_EQ(scene.m_oRunTime.m_fDt, 0.05f);
  EXPECT_FLOAT_EQ(scene.m_fRunTimeFactor, 0.5f);
}

TEST(zVhGameScene, APausedSceneRunsOnlyTheBaseUpdate) {
  zCRecordingGameScene scene;
  scene.Start();
  scene.SetPaused(true);
  const zFloat before = scene.m_oTime.m_fTime;
  EXPECT_EQ(Frame(scene, 0.05f), Log{});
  EXPECT_EQ(scene.m_oTime.m_fTime, before) << "the base update itself keeps a paused scene's time";
  scene.SetPaused(false);
  Frame(scene, 0.05f);
  EXPECT_FLOAT_EQ(scene.m_oTime.m_fTime, before + 0.05f) << "the base update takes the frame as given, uncut";
  scene.Stop();
}

TEST(zVhGameScene, StartInitialisesTheRunAndStopStopsIt) {
  zCVhGameScene scene;
  scene.Start();
  EXPECT_EQ(scene.GetRunManager().m_pScene, &scene);
  EXPECT_TRUE(scene.IsPlaying());
  scene.Stop();
  EXPECT_EQ(scene.GetRunManager().m_pScene, nullptr);
  EXPECT_FALSE(scene.IsPlaying());
}

TEST(zVhGameScene, GatheringFillsTheLibraryListsInTheScenesOrderAndHidesTheShips) {
  zCVhGameScene scene;
  zCVhMissionDataGo first, second;
  zCVhAIShipGo shipA, shipB;
  zCGameObject other;
  // Missions, ships and an unrelated object are mixed on purpose: each list must keep the scene's
  // relative order, and the object of neither kind must stay visible.
  for (zCGameObject* object : std::initializer_list<zCGameObject*>{&shipA, &first, &other, &shipB, &second}) {
    object->SetVisible(true);
    scene.AddObject(object);
  }
  scene.GatherLibraryObjects();  // without a library: nothing to fill, nothing touched
  EXPECT_TRUE(shipA.IsVisible());
  EXPECT_EQ(shipA.m_oShipSettings.m_iDiscoveryIndex, 0);

  zCVhLibraryGo library;
  scene.m_pLibrary = &library;
  scene.GatherLibraryObjects();
  ASSERT_EQ(library.m_apMissionData.GetCount(), 2u);
  EXPECT_EQ(library.m_apMissionData[0], &first);
  EXPECT_EQ(library.m_apMissionData[1], &second);
  ASSERT_EQ(library.m_apAIShips.GetCount(), 2u);
  EXPECT_EQ(library.m_apAIShips[1], &shipB);
  EXPECT_EQ(shipA.m_oShipSettings.m_iDiscoveryIndex, 0);
  // An untouched ship also has index 0, so it is the second ship's 1 that proves the numbering.
  EXPECT_EQ(shipB.m_oShipSettings.m_iDiscoveryIndex, 1);
  EXPECT_FALSE(shipA.IsVisible());
  EXPECT_FALSE(shipB.IsVisible());
  EXPECT_TRUE(other.IsVisible());
  // The objects are locals declared after the scene and are destroyed before it, so the scene's
  // list must not keep their addresses.
  scene.m_vpObjects.Clear();
}

TEST(zVhGameScene, TheFirstLibraryToRegisterIsTheScenesUntilItUnregisters) {
  zCVhGameScene scene;
  zCVhLibraryGo first, second;
  first.m_pScene = &scene;
  second.m_pScene = &scene;
  first.Register();
  second.Register();
  EXPECT_EQ(scene.m_pLibrary, &first);
  second.Unregister();
  EXPECT_EQ(scene.m_pLibrary, &first) << "another library leaving changes nothing";
  first.Unregister();
  EXPECT_EQ(scene.m_pLibrary, nullptr);
  // Detaches both libraries so that their destructors, which run before the scene's, find no scene
  // set.
  first.m_pScene = second.m_pScene = nullptr;
}
