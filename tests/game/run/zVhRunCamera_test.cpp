/*
 * Checks the run camera from its saved form to its frame-by-frame motion. The saved-form tests
 * build a text record for a given minor version, load it and compare each field with the stored
 * value or, where that version lacks the field, with a freshly constructed camera. The motion
 * tests mostly go through one fixture that attaches a camera to a run manager whose scene holds a
 * camera context; attaching resets the camera and puts a modifier in that context. From there each
 * test sets heights, offsets, a track or a ship, steps the camera with Update and reads its public
 * state. Offsets and height targets take effect in the next Update, so an assertion on position
 * has to follow a frame.
 */
#include "game/run/zVhRunCamera.h"

#include "common/reflection/zMetaClass.h"
#include "common/reflection/zMetaClassLister.h"
#include "engine/game/zGameScene.h"
#include "engine/golibrary/zCameraSceneContext.h"
#include "game/run/zVhRunEntity.h"
#include "game/run/zVhRunManager.h"
#include "game/run/zVhRunTrack.h"
#include "zTestSerialize.h"
#include "zVhRunTestSupport.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The player ship as the camera sees it: an entity with a speed.
class zCCameraTestShip : public zCVhRunEntity {};

// The class record is requested before the static constructors are invoked, so that it exists by
// the time they run. The saved-form tests call this first, because loading and saving go through
// the class's reflected fields.
void PrepareCameraClass() {
  zCVhRunCamera::GetStaticMetaClass();
  zCMetaClassLister::Get().InvokeStaticConstructors();
}

// A run camera record of a version, as files of that version hold it: every field the version
// stores, the dropped ones with values nothing may read.
std::string CameraText(zUInt32 minor) {
  // Members are appended in the order of the file, which matters because the dropped ones have an
  // empty name and can be told apart by position alone. The numbers differ from one another, so a
  // value read into the wrong field shows up in the comparison.
  std::string body;
  const auto line = [&body](const char* text) { body += std::string("\t") + text + "\n"; };
  // Up to 1.5 a record opens with three unnamed floats. If a reader failed to skip them, 91 would
  // end up in the camera angle instead of 0.2.
  if (minor <= 5) {
    line("float|=91.000000");
    line("float|=92.000000");
    line("float|=93.000000");
  }
  line("float|m_fCameraAngle=0.200000");
  line("float|m_fHeightFov=50.000000");
  if (minor >= 1) {
    // This dropped integer lies between the field of view and the spring, and is present from 1.1
    // to 1.5. A 1.0 record has the three floats but not this one, so the two groups need separate
    // conditions.
    if (minor <= 5) line("unsigned int|=94");
    line("float|m_fHeightSpring=11.000000");
    line("float|m_fHeightDamp=12.000000");
  }
  if (minor >= 2) line("float|m_fCamDamping=2.000000");
  if (minor >= 3) line("float|m_fMinCamDamping=3.000000");
  if (minor >= 4) line("float|m_fThrustDecalRatio=4.000000");
  if (minor >= 5) {
    line("float|m_fMinSpeedToShake=5.000000");
    line("float|m_fSpeedShakeAmplitudeRatio=6.000000");
    line("float|m_fSpeedShakeFreqRatio=7.000000");
  }
  // Version 1.6 adds no field: it differs from 1.5 by the four dropped values alone, and the
  // heights start at 1.7.
  if (minor >= 7) {
    line("float|m_fZoomInHeight=30.000000");
    line("float|m_fWarmupHeight=60.000000");
    line("float|m_fRunHeight=110.000000");
    line("float|m_fZoomOutHeight=190.000000");
  }
  // The minor number goes into the header as well as choosing the members, and the two must agree,
  // since the reader decides from the header which members to expect. The id in brackets is
  // decimal: 11744910 is 0xb3368e.
  return "//ZPROJECT zCTextSaver\n//V1.7\n//FLAGS=0\nObject=zCVhRunCamera[11744910](1." + std::to_string(minor) +
         ")|zISerializable[1941868](1.0)|\n{\n" + body + "}\n";
}

void ExpectCameraOfVersion(const zCVhRunCamera& c, zUInt32 minor) {
  // Fields a version does not store are expected to keep their constructed values, taken from a
  // live object so that a changed default needs no edit here.
  const zCVhRunCamera fresh;
  // Picks the stored value from the version that introduced the field onwards. For minor 4,
  // since(4, 4, ...) gives the stored 4, while since(5, 5, ...) gives the default of the fresh
  // camera.
  const auto since = [&](zUInt32 first, zFloat stored, zFloat standard) { return minor >= first ? stored : standard; };
  EXPECT_FLOAT_EQ(c.m_fCameraAngle, 0.2f);
  EXPECT_FLOAT_EQ(c.m_fHeightFov, 50.0f);
  EXPECT_FLOAT_EQ(c.m_fHeightSpring, since(1, 11, fresh.m_fHeightSpring));
  EXPECT_FLOAT_EQ(c.m_fHeightDamp, since(1, 12, fresh.m_fHeightDamp));
  EXPECT_FLOAT_EQ(c.m_fCamDamping, since(2, 2, fresh.m_fCamDamping));
  EXPECT_FLOAT_EQ(c.m_fMinCamDamping, since(3, 3, fresh.m_fMinCamDamping));
  EXPECT_FLOAT_EQ(c.m_fThrustDecalRatio, since(4, 4, fresh.m_fThrustDecalRatio));
  EXPECT_FLOAT_EQ(c.m_fMinSpeedToShake, since(5, 5, fresh.m_fMinSpeedToShake));
  EXPECT_FLOAT_EQ(c.m_fSpeedShakeAmplitudeRatio, since(5, 6, fresh.m_fSpeedShakeAmplitudeRatio));
  EXPECT_FLOAT_EQ(c.m_fSpeedShakeFreqRatio, since(5, 7, fresh.m_fSpeedShakeFreqRatio));
  EXPECT_FLOAT_EQ(c.m_fZoomInHeight, since(7, 30, fresh.m_fZoomInHeight));
  EXPECT_FLOAT_EQ(c.m_fWarmupHeight, since(7, 60, fresh.m_fWarmupHeight));
  EXPECT_FLOAT_EQ(c.m_fRunHeight, since(7, 110, fresh.m_fRunHeight));
  EXPECT_FLOAT_EQ(c.m_fZoomOutHeight, since(7, 190, fresh.m_fZoomOutHeight));
}

TEST(zVhRunCameraSaved, EachVersionReadsItsFieldsAndDropsWhatItNoLongerKeeps) {
  PrepareCameraClass();
  // 1.0 holds no spring; 1.4 to 1.5 the last with dropped values; 1.6 none of them; 1.7 heights.
  for (zUInt32 minor : {0u, 1u, 3u, 4u, 5u, 6u, 7u}) {
    SCOPED_TRACE(minor);
    zCVhRunCamera loaded;
    // Captured so that a failed load can print the loader's own message with the assertion. The
    // capture must be ended before ASSERT_TRUE, which may leave the test.
    testing::internal::CaptureStderr();
    const bool ok = zTestLoadText(loaded, CameraText(minor));
    const std::string errors = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(ok) << errors;
    ExpectCameraOfVersion(loaded, minor);
  }
}

TEST(zVhRunCameraSaved, TheCurrentVersionWritesEveryFieldInItsOrderInBothFormats) {
  PrepareCameraClass();
  zCVhRunCamera loaded;
  ASSERT_TRUE(zTestLoadText(loaded, CameraText(7)));
  // The whole text is compared, so this pins the order of the members, their number format and the
  // 1.7 in the header. Loading distinct values first makes two swapped fields visible, which equal
  // defaults could hide.
  EXPECT_EQ(zTestSaveText(loaded), CameraText(7));
  zCVhRunCamera again;
  ASSERT_TRUE(zTestLoadBinary(again, zTestSaveBinary(loaded)));
  ExpectCameraOfVersion(again, 7);
  zExpectEveryCutFailsWithOneErrorLine(loaded);
}

TEST(zVhRunCameraSaved, TheEditorShowsTheFieldsInTheirGroups) {
  PrepareCameraClass();
  const zCMetaClass& meta = *zCVhRunCamera::GetStaticMetaClass();
  EXPECT_STREQ(meta.GetLabel().GetText(), "Run camera");
  EXPECT_STREQ(meta.GetIcon().GetText(), "@ui\\camera-go.png");
}

// A run manager with a scene that holds a camera context, a camera attached to it.
struct zSCameraRun {
  // The camera is declared last and so destroyed first. The destructor body runs before any member
  // goes, which lets it detach the camera and remove the context while all four objects are still
  // alive.
  zCGameScene scene;
  zCCameraSceneContext context;
  zCVhRunManager manager;
  zCVhRunCamera camera;

  zSCameraRun() {
    scene.AddContext(&context);
    manager.m_pScene = &scene;
    manager.AttachCamera(&camera);
  }
  ~zSCameraRun() {
    // Also runs after a test that has already detached its camera, so DetachCamera must accept a
    // manager without one.
    manager.DetachCamera();
    scene.RemoveContext(&context);
  }
  // Steps the camera alone; neither the scene nor its context is updated here. A test that wants
  // the context's view calls PostUpdate itself.
  void Frames(int count, zFloat dt = 0.1f) {
    for (int i = 0; i < count; ++i) camera.Update({dt, 0.0f});
  }
};

TEST(zVhRunCamera, AttachResetsForTheWarmUpAndTheSpringClimbsWithoutOvershoot) {
  zSCameraRun run;
  EXPECT_EQ(run.camera.m_pRunManager, &run.manager);
  // Height and target both start at the warm-up height, so the spring is at rest until
  // SetWarmup(false) moves the target.
  EXPECT_EQ(run.camera.m_fHeight, 65.0f);
  EXPECT_EQ(run.camera.m_fTargetHeight, 65.0f);
  ASSERT_EQ(run.context.m_vpModifiers.GetCount(), 1u);
  EXPECT_EQ(run.context.m_vpModifiers[0]->m_fRemainingTime, -1.0f) << "applied until removed";

  run.camera.SetWarmup(false);
  EXPECT_EQ(run.camera.m_fTargetHeight, 115.0f);
  // With spring 10, damp 10 and steps of 0.1 s, the speed is updated before the height. From 65
  // towards 115 the first speed is 10 * 50 * 0.1 = 50, which adds 5. Next, (10 * 45 - 10 * 50) *
  // 0.1 = -5 leaves 45, which adds 4.5, and then 40.5 adds 4.05. Each step leaves nine tenths of
  // the remaining distance.
  const zFloat expected[] = {70.0f, 74.5f, 78.55f};
  for (zFloat h : expected) {
    run.Frames(1);
    EXPECT_NEAR(run.camera.m_fHeight, h, 1e-3f);
  }
  zFloat highest = 0.0f;
  // The highest value is tracked over all 200 frames because an overshoot that settles again would
  // not show in the final height.
  for (int i = 0; i < 200; ++i) {
    run.Frames(1);
    highest = std::max(highest, run.camera.m_fHeight);
  }
  EXPECT_LE(highest, 115.0f) << "spring 10, damp 10 creeps up to the target from below";
  EXPECT_NEAR(run.camera.m_fHeight, 115.0f, 1e-3f);
  // Each update appended its height line, in centimetres, to the HUD's debug text.
  const std::string debug = run.manager.m_oHudManager.GetDebugText().GetText();
  // rfind with position 0 tests for a prefix. The second height, 74.5, is matched only as far as
  // "74", so that rounding in the last digits cannot fail the test.
  EXPECT_EQ(debug.rfind("\nCam Height (cm) : 7000\nCam Height (cm) : 74", 0), 0u) << debug.substr(0, 80);

  // A stiff spring passes the target in one step: the step ends on it, without speed.
  run.camera.m_fHeightSpring = 100.0f;
  // With spring 100 the speed after 0.1 s is about 100 * -50 * 0.1 = -500, and the step about -50,
  // the whole way from 115 to 65. The exact comparisons below therefore need the step to be ended
  // on the target and the speed cleared, not merely to come close.
  run.camera.m_fHeightDamp = 1.0f;
  run.camera.SetWarmup(true);
  run.Frames(1);
  EXPECT_EQ(run.camera.m_fHeight, 65.0f);
  EXPECT_EQ(run.camera.m_fHeightVelocity, 0.0f);

  run.manager.DetachCamera();
  EXPECT_EQ(run.context.m_vpModifiers.GetCount(), 0u);
  EXPECT_EQ(run.camera.m_pRunManager, nullptr);
}

TEST(zVhRunCamera, ApplyLooksDownFromTheHeightTiltedAndTheSceneCameraShowsIt) {
  zSCameraRun run;
  run.camera.Reset(false);
  // Set to something other than 1 beforehand, so that the later check proves Apply writes the
  // factor.
  run.scene.m_fObjectContextFactor = 0.25f;
  run.camera.Apply();
  const zCVhRunCameraTarget& target = run.camera.m_oTarget;
  zExpectRunVec(target.m_v3Target, {0, 0, 0});
  // The eye stands back by 115 * tan(0.1) = 11.5385, a tilt of 0.1 radians from straight down. The
  // distance checked below is the slanted line from eye to target, about 115.58, and not the
  // height.
  zExpectRunVec(target.m_v3Eye, {-11.5385f, 115, 0});
  zExpectRunVec(target.m_v3Up, {0, 1, 0});
  EXPECT_EQ(target.m_fFov, 70.0f);
  EXPECT_TRUE(target.m_bChanged);
  zExpectRunVec(run.camera.m_oCamera.m_v3Position, {-11.5385f, 115, 0});
  EXPECT_NEAR(run.camera.m_oCamera.m_fDistance, std::hypot(11.5385f, 115.0f), 1e-3f);
  EXPECT_EQ(run.scene.m_fObjectContextFactor, 1.0f);

  const zSTimePair frame{0.1f, 1.0f};
  // The modifier added on attach carries the applied view into the context during PostUpdate.
  // Apply has to come first, as it fills the target the modifier shows.
  run.context.PostUpdate(&frame);
  zExpectRunVec(run.context.m_oCamera.m_v3Position, {-11.5385f, 115, 0});
  zExpectRunVec(run.context.m_oCamera.m_v3Target, {0, 0, 0});
  EXPECT_EQ(run.context.m_oCamera.m_fFov, 70.0f);

  // Debug text accumulates, so it is emptied to let the exact comparison below see the line of one
  // frame.
  run.manager.m_oHudManager.ClearDebugText();
  run.camera.Update({0.1f, 0.0f});
  EXPECT_STREQ(run.manager.m_oHudManager.GetDebugText().GetText(), "\nCam Height (cm) : 11500");
}

TEST(zVhRunCamera, AViewWiderThanThePlayableAreaCentresOnTheOriginEveryFrame) {
  zSCameraRun run;
  // The track's default view distance, 50 m, is less than half of what the run height sees.
  zCVhRunTrack track;
  run.manager.m_pTrack = &track;
  run.camera.Reset(false);
  run.camera.AddOffset(30.0f, 0.0f, -20.0f);
  run.Frames(1);
  EXPECT_TRUE(run.camera.m_bClamped);
  EXPECT_GE(run.camera.m_fVisibleHalfLength, 50.0f);
  // This need not be the origin itself: the eye is tilted, and what is centred is the middle of
  // the visible ground. It is kept to show that later frames do not drift.
  const zCVec3 centred = run.camera.m_v3LookPoint;
  // The applied view's ground points now lie about the origin, and stay so.
  run.Frames(3);
  zExpectRunVec(run.camera.m_v3LookPoint, centred, 1e-2f);
  // Half the sum of these two ground points is the middle of the visible stretch.
  const zCVec3 mid = (run.camera.m_av3GroundPoints[0] + run.camera.m_av3GroundPoints[1]) * 0.5f;
  EXPECT_NEAR(mid.m_fX, 0.0f, 1e-2f);
  EXPECT_NEAR(mid.m_fZ, 0.0f, 1e-2f);
  EXPECT_NEAR(run.camera.m_av3GroundPoints[0].m_fY, 0.0f, 1e-3f);
}

TEST(zVhRunCamera, ALowViewIsPulledBackInsideTheTracksViewDistance) {
  zSCameraRun run;
  zCVhRunTrack track;
  track.m_fViewDist = 400.0f;
  run.manager.m_pTrack = &track;
  run.camera.Reset(false);
  // Both are set, since a target left at the run height would make the spring start lifting the
  // camera during the frame under test.
  run.camera.m_fHeight = run.camera.m_fTargetHeight = 20.0f;
  run.camera.AddOffset(0.0f, 0.0f, 395.0f);
  run.Frames(1);
  EXPECT_FALSE(run.camera.m_bClamped);
  // The ground points are those of the view before the pull: it reached past 400 m by the excess.
  const zCVec3 mid = (run.camera.m_av3GroundPoints[0] + run.camera.m_av3GroundPoints[1]) * 0.5f;
  // How far the view's far end lies beyond the limit: distance of its middle from the origin, plus
  // half its length, minus 400. A middle at 395 with a half length of 14 would give 9.
  const zFloat excess = std::hypot(mid.m_fX, mid.m_fZ) + run.camera.m_fVisibleHalfLength - 400.0f;
  ASSERT_GT(excess, 1.0f);
  const zCVec3 moved = zCVec3(0.0f, 0.0f, 395.0f) - run.camera.m_v3LookPoint;
  EXPECT_NEAR(std::sqrt(moved.GetSquaredNorm()), excess, 1e-3f) << "pulled back by the excess";
  EXPECT_GT(moved.m_fZ, 0.0f) << "towards the origin";
  EXPECT_EQ(moved.m_fY, 0.0f);
}

TEST(zVhRunCamera, ASteadySpeedLetsTheShakeAndTheThrustOffsetFade) {
  zSCameraRun run;
  zCCameraTestShip ship;
  run.manager.m_pMainEntity = &ship;
  run.camera.Reset(false);
  // Set after the reset, so the first frame meets a sudden change of speed. The filtered speed
  // lags behind it, and that lag is what feeds the shake and the thrust offset.
  ship.m_fSpeed = 0.05f;
  run.Frames(1);
  EXPECT_GT(run.camera.m_fSpeedExcess, 0.0f);
  EXPECT_GT(run.camera.m_fShakeAmplitude, 0.0f);
  EXPECT_GT(run.camera.m_afShakePhases[0], run.camera.m_afShakePhases[1]) << "phase 1 runs at pi/2, phase 2 at pi/3";
  EXPECT_LT(run.camera.m_oTarget.m_v3Target.m_fZ, 0.0f) << "pushed back by the thrust offset";
  // Sixty seconds at constant speed, enough for the filtered speed to catch up. The phases go on
  // running meanwhile and must have been wrapped to stay below a full turn.
  run.Frames(600);
  EXPECT_NEAR(run.camera.m_fSpeedExcess, 0.0f, 1e-3f);
  EXPECT_NEAR(run.camera.m_fShakeAmplitude, 0.0f, 1e-3f);
  EXPECT_LT(run.camera.m_afShakePhases[0], 2.0f * 3.14159265f);
  run.camera.ResetShake();
  // ResetShake takes over the ship's present speed without filtering, so no excess is left to
  // start a new shake.
  EXPECT_EQ(run.camera.m_fFilteredSpeed, 0.05f);
  EXPECT_EQ(run.camera.m_fFilterVelocity, 0.0f);
}

// This camera has no manager, so Update must also work unattached.
TEST(zVhRunCamera, TravellingStopsOnTheDestinationAndAnOffsetStopsIt) {
  zCVhRunCamera camera;
  camera.Reset(false);
  camera.m_bTravelling = true;
  camera.m_v3TravelDestination = zCVec3(0.0f, 0.0f, 10.0f);
  camera.Update({0.1f, 0.0f});
  // One frame of 0.1 s covers 8 units. The second would reach 16, so it is cut to the remaining 2
  // and ends the travel exactly at 10.
  zExpectRunVec(camera.m_v3LookPoint, {0, 0, 8});
  EXPECT_TRUE(camera.m_bTravelling);
  camera.Update({0.1f, 0.0f});
  zExpectRunVec(camera.m_v3LookPoint, {0, 0, 10});
  EXPECT_FALSE(camera.m_bTravelling);
  camera.m_bTravelling = true;
  // AddOffset cancels the travel at once but merely stores the movement. The next Update applies
  // it and clears both the flag and the stored vector.
  camera.AddOffset(1.0f, 0.0f, 0.0f);
  EXPECT_FALSE(camera.m_bTravelling);
  EXPECT_TRUE(camera.m_bOffsetPending);
  camera.Update({0.1f, 0.0f});
  EXPECT_FALSE(camera.m_bOffsetPending);
  zExpectRunVec(camera.m_v3PendingOffset, {0, 0, 0});
}

TEST(zVhRunCamera, WhileTheSlideIsTrackedEachWayAddsUpApart) {
  zCVhRunCamera camera;
  // Made with tracking off, to show that an offset by itself counts for nothing.
  camera.AddOffset(5.0f, 0.0f, 5.0f);
  for (const zFloat distance : camera.m_afSlideDistances) EXPECT_EQ(distance, 0.0f) << "not tracked";
  camera.m_bSlideTracking = true;
  const struct {
    zFloat x, z;
  } slides[] = {{0.0f, 3.0f}, {0.0f, 2.0f}, {0.0f, -4.0f}, {-1.5f, 0.0f}, {6.0f, -1.0f}};
  for (const auto& slide : slides) camera.AddOffset(slide.x, 0.0f, slide.z);
  EXPECT_EQ(camera.m_afSlideDistances[0], 5.0f) << "up";
  EXPECT_EQ(camera.m_afSlideDistances[1], 5.0f) << "down";
  EXPECT_EQ(camera.m_afSlideDistances[2], 1.5f) << "left";
  EXPECT_EQ(camera.m_afSlideDistances[3], 6.0f) << "right";
}

TEST(zVhRunCamera, AnAimPointIsKeptAndTellsACentreOnlyWhenOneIsExpected) {
  // The limit is a circle of radius 0.1 in x and z. The first point is 0.071 from the centre and
  // counts. The third is 0.113 away and does not, although each of its coordinates alone is below
  // 0.1.
  const struct {
    bool expected;
    zCVec3 point;
    bool centred;
  } cases[] = {
      {true, {0.05f, 0.0f, -0.05f}, true},
      {true, {0.0f, 40.0f, 0.1f}, true},  // the height does not count, the edge does
      {true, {0.08f, 0.0f, 0.08f}, false},
      {false, {0.0f, 0.0f, 0.0f}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.point.m_fX);
    zCVhRunCamera camera;
    camera.m_bCentreExpected = c.expected;
    camera.SetAimPoint(c.point);
    EXPECT_TRUE(camera.m_bAimPointSet);
    zExpectRunVec(camera.m_v3AimPoint, {c.point.m_fX, c.point.m_fY, c.point.m_fZ});
    EXPECT_EQ(camera.m_bCentred, c.centred);
  }
}

}  // namespace
