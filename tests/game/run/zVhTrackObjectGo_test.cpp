// The track object: its place on the track from its z, the start and end markers the track moves
// to the library's distances, its prefab bound at registration, hidden at its start and then shown,
// moved and hidden by the track; its saved forms. The zone and entity group objects' registration.

#include "common/math/zRecordingDrawer.h"
#include "engine/game/zGameScene.h"
#include "engine/golibrary/zMultiGameObject.h"
#include "game/run/zVhGameScene.h"
#include "game/run/zVhLevelSettingsGo.h"
#include "game/run/zVhRunEntityGroupGo.h"
#include "game/run/zVhRunManager.h"
#include "game/run/zVhRunTrack.h"
#include "game/run/zVhTrackObjectGo.h"
#include "game/run/zVhTrackZoneGo.h"
#include "game/ship/zVhLibraryGo.h"
#include "reflect/zProgramStartup.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <string>

namespace zvhtrackobjectgo_test {

// A scene with a library and a run manager whose track is the level settings' own; objects added
// are detached again in reverse order. Objects a test adds are made by the scene (Make), so that
// they outlive their detachment.
struct zSTrackScene {
  zSTrackScene() {
    zStartProgramRegistry();
    library.m_pScene = &scene;
    manager.m_pScene = &scene;
    manager.m_pLibrary = &library;
    settings.m_oRunTrack.m_pRunManager = &manager;
    manager.m_pTrack = &settings.m_oRunTrack;
    Add(settings);
  }
  ~zSTrackScene() {
    for (auto it = added.rbegin(); it != added.rend(); ++it) scene.DetachObject(*it);
  }
  template <class T>
  T& Make() {
    owned.push_back(std::make_unique<T>());
    return static_cast<T&>(*owned.back());
  }
  void Add(zCGameObject& object) {
    scene.AddObject(&object);
    added.push_back(&object);
  }
  zCVhRunTrack& Track() { return settings.m_oRunTrack; }

  zCGameScene scene;
  zCVhLibraryGo library;
  zCVhRunManager manager;
  zCVhLevelSettingsGo settings;
  std::vector<std::unique_ptr<zCGameObject>> owned;
  std::vector<zCGameObject*> added;
};

TEST(zVhTrackObjectGo, TheTrackMovesTheStartAndEndMarkersToTheLibrarysDistancesWhenItBinds) {
  struct zSCase {
    const char* name;
    bool starting;
    bool ending;
    zFloat expected;
  };
  // A track of 1000, the library's default starting distance (3) and an ending distance of 50.
  const zSCase cases[] = {
      {"scenery keeps its z", false, false, 120.0f},
      {"start marker", true, false, -3.0f},
      {"end marker", false, true, 1050.0f},
      {"both flags: a start marker", true, true, -3.0f},
  };
  for (const zSCase& c : cases) {
    SCOPED_TRACE(c.name);
    zSTrackScene run;
    run.Track().m_fTrackLength = 1000.0f;
    run.library.m_fEndingDist = 50.0f;
    zCVhTrackObjectGo& object = run.Make<zCVhTrackObjectGo>();
    object.SetPosition(zCVec3(4.0f, 0.0f, 120.0f));
    object.m_bStartingTrackObject = c.starting;
    object.m_bEndingTrackObject = c.ending;
    run.Add(object);
    object.Register();
    EXPECT_EQ(object.m_fTrackPos, 120.0f) << "until the track binds";
    run.Track().BindToScene();
    EXPECT_EQ(object.m_fTrackPos, c.expected);
    ASSERT_EQ(run.Track().m_apTrackObjects.GetCount(), 1u);
    EXPECT_EQ(run.Track().m_apTrackObjects[0], &object);
    run.Track().ReleaseZones();
    EXPECT_EQ(run.Track().m_apTrackObjects.GetCount(), 0u);
    object.Unregister();
  }
}

// The prefab binds at registration, so that a track binding in the same registration pass finds it;
// its start hides it at the origin; the track then shows it within L of the position, slid by S
// over 2 L, and hides it beyond.
TEST(zVhTrackObjectGo, ThePrefabBindsAtRegistrationHidesAtStartAndFollowsTheTrack) {
  zSTrackScene run;
  run.library.m_fObjectSpawnTrackDist = 15.0f;
  run.library.m_fObjectSpawnDist = 1500.0f;
  zCMultiGameObject& prefab = run.Make<zCMultiGameObject>();
  prefab.m_sGoName = "Rock"_zl;
  prefab.SetPosition(zCVec3(7.0f, 8.0f, 9.0f));
  run.Add(prefab);
  zCVhTrackObjectGo& object = run.Make<zCVhTrackObjectGo>();
  object.m_pPrefab.SetTargetName("Rock"_zl);
  object.SetPosition(zCVec3(12.0f, 1.0f, 10.0f));
  zCVhTrackObjectGo& bare = run.Make<zCVhTrackObjectGo>();
  bare.SetPosition(zCVec3(0.0f, 0.0f, 5.0f));
  run.Add(object);
  run.Add(bare);
  object.Register();
  bare.Register();
  EXPECT_EQ(object.GetPrefab(), &prefab) << "bound at registration, not only after";
  EXPECT_EQ(bare.GetPrefab(), nullptr);
  prefab.SetVisible(true);
  object.Start();
  EXPECT_FALSE(prefab.IsVisible());
  EXPECT_EQ(prefab.GetPosition(), zCVec3(12.0f, 1.0f, 0.0f)) << "beside the axis as the object stands";

  run.Track().BindToScene();
  ASSERT_EQ(run.Track().m_apTrackObjects.GetCount(), 2u);
  EXPECT_TRUE(prefab.IsVisible()) << "10 lies within 15 of position 0";
  EXPECT_NEAR(prefab.GetPosition().m_fZ, -((0.0f - 10.0f) / 30.0f) * 1500.0f, 1e-3f);

  struct zSCase {
    zFloat position;
    bool shown;
  };
  // Shown when position - 15 < 10 <= position + 15.
  const zSCase cases[] = {{-5.0f, true}, {-5.0001f, false}, {24.9f, true}, {25.0f, false}, {20.0f, true}};
  for (const zSCase& c : cases) {
    SCOPED_TRACE(c.position);
    run.Track().Advance(c.position, zSTimePair{0.1f, 0.0f});
    EXPECT_EQ(prefab.IsVisible(), c.shown);
    if (c.shown) {
      EXPECT_NEAR(prefab.GetPosition().m_fZ, -((c.position - 10.0f) / 30.0f) * 1500.0f, 1e-2f);
      EXPECT_EQ(prefab.GetPosition().m_fX, 12.0f);
    }
  }
  run.Track().ReleaseZones();
  object.Stop();
  bare.Unregister();
  object.Unregister();
  EXPECT_EQ(object.GetPrefab(), nullptr);
}

TEST(zVhTrackObjectGo, WithoutLevelSettingsItHasNoTrackAndDrawsNoCircleInTheEditor) {
  zStartProgramRegistry();
  zCGameScene scene;
  zCVhTrackObjectGo object;
  object.SetPosition(zCVec3(0.0f, 0.0f, 40.0f));
  scene.AddObject(&object);
  object.Register();
  EXPECT_EQ(object.m_pRunTrack, nullptr);
  zCRecordingDrawer alone;
  object.DrawDebug(alone);
  object.Unregister();

  zCVhLevelSettingsGo settings;
  scene.AddObject(&settings);
  object.Register();
  EXPECT_EQ(object.m_pRunTrack, &settings.m_oRunTrack);
  zCRecordingDrawer withTrack;
  object.DrawDebug(withTrack);
  EXPECT_EQ(withTrack.calls.size(), alone.calls.size() + 1) << "the yellow circle of radius 15";
  object.Unregister();
  scene.DetachObject(&settings);
  scene.DetachObject(&object);
}

TEST(zVhTrackObjectGo, RoundTripsAndAMinorZeroFileHasNeitherFlag) {
  zStartProgramRegistry();
  zCVhTrackObjectGo source;
  source.SetPosition(zCVec3(1.0f, 2.0f, 75.0f));
  source.m_bStartingTrackObject = true;
  source.m_bEndingTrackObject = true;
  source.m_pPrefab.SetTargetName("Rock"_zl);
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    const std::string saved = format.pfnSave(source);
    zCVhTrackObjectGo loaded;
    ASSERT_TRUE(format.pfnLoad(loaded, saved));
    EXPECT_EQ(loaded.m_fTrackPos, 75.0f);
    EXPECT_EQ(loaded.GetPosition(), zCVec3(1.0f, 2.0f, 75.0f));
    EXPECT_TRUE(loaded.m_bStartingTrackObject);
    EXPECT_TRUE(loaded.m_bEndingTrackObject);
    EXPECT_STREQ(loaded.m_pPrefab.GetTargetName().GetText(), "Rock");
    EXPECT_EQ(format.pfnSave(loaded), saved);
  }
  zExpectEveryCutFailsWithOneErrorLine(source);

  // Minor 0 ends after the prefab: the flags keep their defaults.
  std::string text = zTestSaveText(source);
  const size_t version = text.find("(1.1)");
  ASSERT_NE(version, std::string::npos) << text;
  text.replace(version, 5, "(1.0)");
  const size_t flags = text.find("\tbool|m_bStartingTrackObject");
  ASSERT_NE(flags, std::string::npos) << text;
  text.erase(flags, text.find("}", flags) - flags);
  SCOPED_TRACE(text);
  zCVhTrackObjectGo old;
  ASSERT_TRUE(zTestLoadText(old, text));
  EXPECT_FALSE(old.m_bStartingTrackObject);
  EXPECT_FALSE(old.m_bEndingTrackObject);
  EXPECT_STREQ(old.m_pPrefab.GetTargetName().GetText(), "Rock");
  EXPECT_EQ(old.m_fTrackPos, 75.0f);

  text = zTestSaveText(source);
  text.replace(text.find("(1.1)"), 5, "(1.9)");
  zCVhTrackObjectGo newer;
  newer.m_fTrackPos = 3.0f;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(zTestLoadText(newer, text));
  EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
  EXPECT_EQ(newer.m_fTrackPos, 3.0f) << "a refused file changes nothing";
}

// The zone object hands the scene's library to its zone and prepares it; without a library the
// zone stays unprepared. Unregistering lets go of the library.
TEST(zVhTrackZoneGo, RegisteringPreparesTheZoneOnlyWithTheScenesLibraryAndUnregisteringLetsItGo) {
  zStartProgramRegistry();
  for (bool withLibrary : {false, true}) {
    SCOPED_TRACE(withLibrary);
    zCVhGameScene scene;
    zCVhLibraryGo library;
    if (withLibrary) scene.m_pLibrary = &library;
    zCVhTrackZoneGo object;
    object.SetPosition(zCVec3(0.0f, 0.0f, 300.0f));
    scene.AddObject(&object);
    object.Register();
    object.PostRegister();
    EXPECT_EQ(object.m_oTrackZone.m_pLibrary, withLibrary ? &library : nullptr);
    EXPECT_EQ(object.m_oTrackZone.m_bPrepared, withLibrary);
    EXPECT_EQ(object.m_oTrackZone.m_fPosOnTrack, 300.0f);
    object.Unregister();
    EXPECT_EQ(object.m_oTrackZone.m_pLibrary, nullptr);
    EXPECT_EQ(object.m_oTrackZone.m_oSpawn.m_pLibrary, nullptr);
    scene.DetachObject(&object);
  }
}

TEST(zVhRunEntityGroupGo, TheSettingsKnowTheirObjectWhileItIsRegistered) {
  zStartProgramRegistry();
  zCGameScene scene;
  zCVhRunEntityGroupGo object;
  scene.AddObject(&object);
  EXPECT_EQ(object.GetSettings(), &object.m_oSettings);
  EXPECT_EQ(object.m_oSettings.m_pOwnerObject, nullptr);
  object.Register();
  object.PostRegister();
  EXPECT_EQ(object.m_oSettings.m_pOwnerObject, &object);
  object.Unregister();
  EXPECT_EQ(object.m_oSettings.m_pOwnerObject, nullptr);
  scene.DetachObject(&object);
}

}  // namespace zvhtrackobjectgo_test
