/*
 * Checks the objects that shape what a run shows: a camera that adds noise to its base's result,
 * the settings that supply the run camera and an editor test view, a light that follows the
 * player's ship, and a planet. The noise tests set a scene pointer by hand and compare cameras
 * written by Apply. The settings and light tests place one object in a level, add that level to a
 * game scene and let starting, updating and stopping do the wiring. Saved forms are loaded into
 * fresh objects, including fields that must come back at their defaults.
 */
#include "game/run/zVhRunViewGos.h"

#include "common/math/zNoise.h"
#include "reflect/zProgramStartup.h"
#include "engine/game/zGameLevel.h"
#include "engine/golibrary/zCameraSceneContext.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "game/run/zVhGameScene.h"
#include "game/ship/zVhShip.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace zvhrunviewgos_test {

// The program's registry: the objects' saved forms name the classes they embed.
void PrepareClasses() { zStartProgramRegistry(); }

void ExpectNear(const zCVec3& got, const zCVec3& want, zFloat tolerance = 1e-3f) {
  EXPECT_NEAR(got.m_fX, want.m_fX, tolerance);
  EXPECT_NEAR(got.m_fY, want.m_fY, tolerance);
  EXPECT_NEAR(got.m_fZ, want.m_fZ, tolerance);
}

// A game scene with one level holding the object under test.
template <class T>
struct zTSceneWith {
  // The registry is started before the instance is made through its meta class. The level pointer
  // is set by hand because the object goes straight into the level's list, and nothing reaches the
  // scene until Add. The fixture itself never deletes the object.
  zTSceneWith() {
    PrepareClasses();
    object = static_cast<T*>(zNewInstance(*T::GetStaticMetaClass()));
    object->m_pLevel = &level;
    level.m_vpGos.Append(object);
  }
  // A playing scene is stopped before its level is taken out. The level is declared after the
  // scene and so destroyed before it; it must have left the scene by then.
  ~zTSceneWith() {
    if (scene.IsPlaying()) scene.Stop();
    if (added) scene.RemoveLevel(&level);
  }
  // Kept apart from the constructor so that a test can set edit mode or place the object before
  // the scene sees it.
  void Add() {
    scene.AddLevel(&level, true);
    added = true;
  }
  zCCamera& SceneCamera() { return zFindCameraSceneContext(&scene)->m_oCamera; }

  zCVhGameScene scene;
  zCGameLevel level;
  T* object = nullptr;
  bool added = false;
};

// ---------------------------------------------------------------------------------------------------
// Space camera

TEST(zVhCameraGo, WithoutNoiseTheCameraKeepsExactlyWhatTheBaseWrote) {
  PrepareClasses();
  // The noise is sampled from the scene's time, so several times are tried, on and off its lattice
  // points.
  for (const zFloat time : {0.0f, 0.37f, 12.5f}) {
    SCOPED_TRACE(time);
    zCGameScene scene;
    scene.m_oTime.m_fTime = time;
    zCVhCameraGo noisy;
    zCCameraGameObject plain;
    // Both cameras get the same input in one loop. The cast is needed because the braced list must
    // hold a single type.
    for (zCCameraGameObject* camera : {static_cast<zCCameraGameObject*>(&noisy), &plain}) {
      camera->m_pScene = &scene;
      camera->m_v3Eye = zCVec3(3.0f, 40.0f, -7.0f);
      camera->m_v3Target = zCVec3(1.0f, 0.0f, 5.0f);
      camera->m_fRoll = 0.2f;
    }
    // Frequencies alone move nothing.
    noisy.m_v3MoveFrequency = zCVec3(3.0f, 5.0f, 7.0f);
    noisy.m_v3RollFrequency = zCVec3(2.0f, 4.0f, 6.0f);
    zCCamera a, b;
    noisy.Apply(a);
    plain.Apply(b);
    // Compared exactly: with the amounts at zero the base's values have to be left alone, not
    // rebuilt to something close.
    EXPECT_EQ(a.m_v3Position, b.m_v3Position);
    EXPECT_EQ(a.m_v3Target, b.m_v3Target);
    EXPECT_EQ(a.m_v3Up, b.m_v3Up);
    EXPECT_EQ(a.m_fDistance, b.m_fDistance);
    // The scene was only lent by hand and never registered these cameras, so the pointers are
    // cleared before the destructors run.
    noisy.m_pScene = plain.m_pScene = nullptr;
  }
}

TEST(zVhCameraGo, NoiseIsSmoothBetweenItsLatticePointsAndMatchesThemOnIt) {
  // On a lattice point the noise is the lattice value; halfway it lies between its neighbours.
  for (const zInt32 i : {-3, 0, 7, 50}) {
    EXPECT_FLOAT_EQ(zCVhCameraGo::Noise(zFloat(i)), zSmoothNoise1(i)) << i;
    // The -3 checks the side below zero: -2.5 must lie between the points -3 and -2, where
    // rounding toward zero would pick the wrong pair.
    const zFloat mid = zCVhCameraGo::Noise(zFloat(i) + 0.5f);
    EXPECT_LE(mid, std::max(zSmoothNoise1(i), zSmoothNoise1(i + 1)) + 1e-6f) << i;
    EXPECT_GE(mid, std::min(zSmoothNoise1(i), zSmoothNoise1(i + 1)) - 1e-6f) << i;
  }
}

TEST(zVhCameraGo, NoiseMovesTheTargetTurnsTheEyeAboutItAndRollsTheUpVector) {
  PrepareClasses();
  zCGameScene scene;
  scene.m_oTime.m_fTime = 0.3f;
  zCVhCameraGo camera;
  camera.m_pScene = &scene;
  camera.m_v3Eye = zCVec3(0.0f, 100.0f, -10.0f);
  camera.m_v3Target = zCVec3::Zero;
  zCCamera still;
  // With all amounts still zero, this is the reference that the moved and rolled cameras are
  // compared with.
  camera.Apply(still);

  // Along the view's x row only: the target moves by amount x noise; the eye does not turn.
  camera.m_v3MoveAmount = zCVec3(2.0f, 0.0f, 0.0f);
  zCCamera moved;
  camera.Apply(moved);
  zCMatrix4 view;
  still.ComputeViewMatrix(view);
  const zFloat n = zCVhCameraGo::Noise(0.3f + zCVhCameraGo::kMoveOffsets[0]);
  // The target starts at the origin, so its new position is the displacement itself: the view's
  // first row times the amount 2 and the noise at the time plus the first move offset.
  ExpectNear(moved.m_v3Target, view.GetRow(0) * (2.0f * n), 1e-5f);
  EXPECT_EQ(moved.m_v3Position, still.m_v3Position);

  // A roll about z keeps the eye's distance and makes a unit up vector square to the view.
  camera.m_v3MoveAmount = zCVec3::Zero;
  camera.m_v3RollAmount = zCVec3(0.0f, 0.0f, 0.5f);
  zCCamera rolled;
  camera.Apply(rolled);
  EXPECT_NEAR(rolled.m_fDistance, still.m_fDistance, 1e-3f);
  zCVec3 view3 = rolled.m_v3Position - rolled.m_v3Target;
  view3.Normalize();
  EXPECT_NEAR(rolled.m_v3Up.GetNorm(), 1.0f, 1e-5f);
  EXPECT_NEAR(zCVec3::Dot(rolled.m_v3Up, view3), 0.0f, 1e-5f);
  // Guards the next check: if the noise were 0 at this time, the roll angle would be 0 and an
  // unmoved up vector would be correct.
  const zFloat r2 = 0.5f * zCVhCameraGo::Noise(0.3f + zCVhCameraGo::kRollOffsets[2]);
  ASSERT_NE(r2, 0.0f);
  EXPECT_GT(std::fabs(rolled.m_v3Up.m_fX - still.m_v3Up.m_fX) + std::fabs(rolled.m_v3Up.m_fZ - still.m_v3Up.m_fZ), 1e-4f);

  // An up vector along the view gives no side to roll about: it stays as it was.
  camera.m_v3RollAmount = zCVec3(0.0f, 0.0f, 0.5f);
  camera.m_v3Eye = zCVec3(0.0f, 100.0f, 0.0f);
  zCCamera straightDown;
  camera.Apply(straightDown);
  // The side is found from the up vector and the view direction; when the two are parallel their
  // cross product is zero, and normalising it would give NaN.
  EXPECT_FALSE(std::isnan(straightDown.m_v3Up.m_fX) || std::isnan(straightDown.m_v3Up.m_fY) || std::isnan(straightDown.m_v3Up.m_fZ));
  camera.m_pScene = nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Camera settings

TEST(zVhCameraSettingsGo, TheTestCameraLooksDownAtTheTargetFromItsHeightTiltedByTheRunAngle) {
  zTSceneWith<zCVhCameraSettingsGo> world;
  world.Add();
  zCVhCameraSettingsGo& settings = *world.object;
  settings.m_fTestCamTargetX = 2.0f;
  settings.UI_SetTestCamPos(50.0f);
  settings.m_fCamHeight = 100.0f;
  settings.m_oRunCamera.m_fCameraAngle = 0.5f;
  settings.m_oRunCamera.m_fHeightFov = 55.0f;
  // The setter works as a button: it applies the view at once, and the getter reads false
  // afterwards.
  settings.UI_SetTestCam(true);
  EXPECT_FALSE(settings.UI_GetTestCam()) << "a button reads false";
  const zCCamera& camera = world.SceneCamera();
  // The eye sits to one side by height times the tangent of the angle: 100 x tan(0.5) = 54.6302,
  // and 2 - 54.6302 = -52.6302. The distance is 100 / cos(0.5) = 113.949.
  ExpectNear(camera.m_v3Position, zCVec3(-52.6302f, 100.0f, 50.0f));
  ExpectNear(camera.m_v3Target, zCVec3(2.0f, 0.0f, 50.0f));
  EXPECT_NEAR(camera.m_fDistance, 113.949f, 1e-3f);
  EXPECT_EQ(camera.m_fFov, 55.0f);

  // A height of 0 puts the eye on the target: the distance stays above 0.
  settings.m_fCamHeight = 0.0f;
  settings.ApplyTestCam();
  EXPECT_GE(world.SceneCamera().m_fDistance, zCCamera::kMinDistance);
}

TEST(zVhCameraSettingsGo, APlayedSceneRunsOnTheLevelsRunCameraUntilItStops) {
  zTSceneWith<zCVhCameraSettingsGo> world;
  world.Add();
  zCCameraSceneContext* context = zFindCameraSceneContext(&world.scene);
  // The second pass shows that stopping undid everything: a modifier left over from the first
  // would make the count 2.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    world.scene.Start();
    zCVhRunManager& run = world.scene.GetRunManager();
    EXPECT_EQ(run.m_pCamera, &world.object->m_oRunCamera);
    EXPECT_EQ(world.object->m_oRunCamera.m_pRunManager, &run);
    ASSERT_EQ(context->m_vpModifiers.GetCount(), 1u);
    EXPECT_EQ(context->m_vpModifiers[0], &world.object->m_oRunCamera.m_oTarget);
    world.scene.Stop();
    // The run camera is part of the level's object, so neither the manager nor the camera context
    // may keep a pointer to it after the stop.
    EXPECT_EQ(run.m_pCamera, nullptr);
    EXPECT_EQ(world.object->m_oRunCamera.m_pRunManager, nullptr);
    EXPECT_EQ(context->m_vpModifiers.GetCount(), 0u);
  }
}

TEST(zVhCameraSettingsGo, AnEditedSceneKeepsTheRunCameraAndFollowsTheTestCameraEveryFrame) {
  zTSceneWith<zCVhCameraSettingsGo> world;
  // Set before the level is added and the scene started; the start then hands over neither the run
  // camera nor its modifier.
  world.scene.m_bEditMode = true;
  world.Add();
  world.scene.Start();
  EXPECT_EQ(world.scene.GetRunManager().m_pCamera, nullptr);
  EXPECT_EQ(zFindCameraSceneContext(&world.scene)->m_vpModifiers.GetCount(), 0u);
  const zSTimePair frame{0.02f, 0.02f};
  for (const zFloat along : {0.0f, 30.0f, -12.0f}) {
    world.object->UI_SetTestCamPos(along);
    world.object->Update(&frame);
    EXPECT_EQ(world.SceneCamera().m_v3Target, zCVec3(0.0f, 0.0f, along));
    // The height comes from the settings' default of 100, which this test leaves alone.
    EXPECT_EQ(world.SceneCamera().m_v3Position.m_fY, 100.0f);
  }
}

// Through the scene's own frames: the camera context's post-update runs after the objects' and
// must leave the edited scene's camera on the test view, moved with the test position.
TEST(zVhCameraSettingsGo, AnEditedScenesFramesEndOnTheTestView) {
  zTSceneWith<zCVhCameraSettingsGo> world;
  world.scene.m_bEditMode = true;
  world.Add();
  world.scene.Start();
  // Changed after the start, so the frames must read the angle and field of view afresh. The
  // target's x is 0 here, which leaves the eye at -54.6302.
  world.object->m_oRunCamera.m_fCameraAngle = 0.5f;
  world.object->m_oRunCamera.m_fHeightFov = 40.0f;
  const zSTimePair frame{0.02f, 0.02f};
  // Two positions, so a camera that stayed where the first frame put it fails on the second.
  for (const zFloat along : {50.0f, 80.0f}) {
    SCOPED_TRACE(along);
    world.object->UI_SetTestCamPos(along);
    world.scene.Update(&frame);
    const zCCamera& camera = world.SceneCamera();
    ExpectNear(camera.m_v3Position, zCVec3(-54.6302f, 100.0f, along));
    ExpectNear(camera.m_v3Target, zCVec3(0.0f, 0.0f, along));
    EXPECT_EQ(camera.m_fFov, 40.0f);
  }
}

TEST(zVhCameraSettingsGo, RoundTripsTheRunCameraInBothFormats) {
  PrepareClasses();
  zCVhCameraSettingsGo source;
  source.m_oRunCamera.m_fRunHeight = 77.0f;
  source.m_oRunCamera.m_fCameraAngle = 0.25f;
  source.m_fCamHeight = 12.0f;  // not saved
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    const std::string saved = format.pfnSave(source);
    zCVhCameraSettingsGo loaded;
    ASSERT_TRUE(format.pfnLoad(loaded, saved));
    EXPECT_EQ(loaded.m_oRunCamera.m_fRunHeight, 77.0f);
    EXPECT_EQ(loaded.m_oRunCamera.m_fCameraAngle, 0.25f);
    // The default, not the source's 12, because the height is not part of the saved form.
    EXPECT_EQ(loaded.m_fCamHeight, 100.0f);
    EXPECT_EQ(format.pfnSave(loaded), saved);
  }
}

// ---------------------------------------------------------------------------------------------------
// Saved forms of the four objects

TEST(zVhRunViewGos, RoundTripsInBothFormatsAndEveryCutFailsWithOneLine) {
  PrepareClasses();
  zCVhCameraGo camera;
  camera.m_v3MoveAmount = zCVec3(0.1f, 0.2f, 0.3f);
  camera.m_v3MoveFrequency = zCVec3(4.0f, 5.0f, 6.0f);
  camera.m_v3RollAmount = zCVec3(0.01f, 0.02f, 0.03f);
  camera.m_v3RollFrequency = zCVec3(7.0f, 8.0f, 9.0f);
  camera.m_v3Eye = zCVec3(1.0f, 2.0f, 3.0f);
  zCVhPlanetGo planet;
  planet.m_v3RotationSpeedOnAxis = zCVec3(1.0f, -2.0f, 3.0f);
  planet.m_v3RotationAngles = zCVec3(9.0f, 9.0f, 9.0f);  // not saved
  zCVhRunLightGo light;
  light.SetPosition(zCVec3(0.0f, 10.0f, 0.0f));
  // A unit quaternion, as 0.36 + 0.64 = 1, so the exact comparison still holds if a step
  // normalises it.
  light.SetRotation(zCQuaternion(0.0f, 0.6f, 0.0f, 0.8f));
  light.m_oSpot.m_fAngleMin = 0.3f;
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    zCVhCameraGo camera2;
    ASSERT_TRUE(format.pfnLoad(camera2, format.pfnSave(camera)));
    EXPECT_EQ(camera2.m_v3MoveAmount, camera.m_v3MoveAmount);
    EXPECT_EQ(camera2.m_v3MoveFrequency, camera.m_v3MoveFrequency);
    EXPECT_EQ(camera2.m_v3RollAmount, camera.m_v3RollAmount);
    EXPECT_EQ(camera2.m_v3RollFrequency, camera.m_v3RollFrequency);
    EXPECT_EQ(camera2.m_v3Eye, camera.m_v3Eye);
    zCVhPlanetGo planet2;
    ASSERT_TRUE(format.pfnLoad(planet2, format.pfnSave(planet)));
    EXPECT_EQ(planet2.m_v3RotationSpeedOnAxis, planet.m_v3RotationSpeedOnAxis);
    EXPECT_EQ(planet2.m_v3RotationAngles, zCVec3::Zero);
    zCVhRunLightGo light2;
    ASSERT_TRUE(format.pfnLoad(light2, format.pfnSave(light)));
    EXPECT_EQ(light2.GetPosition(), light.GetPosition());
    EXPECT_EQ(light2.GetRotation(), light.GetRotation());
    EXPECT_EQ(light2.m_oSpot.m_fAngleMin, 0.3f);
  }
  const std::string text = zTestSaveText(camera);
  EXPECT_LT(text.find("m_fX"), text.find("m_fY")) << "vectors are written as their fields";
  zExpectEveryCutFailsWithOneErrorLine(camera);
  zExpectEveryCutFailsWithOneErrorLine(planet);
  zExpectEveryCutFailsWithOneErrorLine(light, 3);
}

// Without the content flag only the game object's fields are written; a load without it leaves the
// light's own values at their defaults.
TEST(zVhRunLightGo, WithoutTheContentFlagOnlyTheGameObjectFieldsAreSaved) {
  PrepareClasses();
  zCVhRunLightGo light;
  light.SetPosition(zCVec3(4.0f, 5.0f, 6.0f));
  light.SetRotation(zCQuaternion(0.0f, 1.0f, 0.0f, 0.0f));
  light.m_oSpot.m_fAngleMin = 0.3f;
  zCMemoryStream stream;
  zCBinarySaver saver;
  // The loader below clears the same flag. Both sides have to agree, since these bytes hold fewer
  // fields than a load with the flag set would read.
  saver.m_bFlag0 = false;
  ASSERT_TRUE(saver.Open(stream) && saver.SerializeRoot(&light, "Root"));
  saver.CloseFile();
  const std::string bytes(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize());
  const std::string whole = zTestSaveBinary(light);
  EXPECT_LT(bytes.size(), whole.size());

  zCMemoryStream input;
  input.Write(bytes.data(), zUInt32(bytes.size()));
  // The loader reads from the stream's current position, so the stream goes back to its start
  // after being filled.
  input.Rewind();
  zCBinaryLoader loader;
  loader.m_bFlag0 = false;
  zCVhRunLightGo loaded;
  ASSERT_TRUE(loader.Open(input) && loader.SerializeRoot(&loaded, "Root"));
  const zCVhRunLightGo defaults;
  EXPECT_EQ(loaded.GetPosition(), zCVec3::Zero);
  EXPECT_EQ(loaded.GetRotation(), zCQuaternion::Identity);
  EXPECT_EQ(loaded.m_oSpot.m_fAngleMin, defaults.m_oSpot.m_fAngleMin);
}

// ---------------------------------------------------------------------------------------------------
// Run light

TEST(zVhRunLightGo, TheLightKeepsItsOffsetFromThePlayersShip) {
  zTSceneWith<zCVhRunLightGo> world;
  world.object->SetPosition(zCVec3(0.0f, 10.0f, 0.0f));
  world.Add();
  zCVhRunLightGo& light = *world.object;
  EXPECT_EQ(light.m_pRunManager, &world.scene.GetRunManager());
  EXPECT_EQ(light.m_oSpot.GetTranslation(), zCVec3(0.0f, 10.0f, 0.0f)) << "registering places the light";
  const zSTimePair frame{0.02f, 0.02f};

  // Without a player ship the light stays where it was last placed.
  light.Update(&frame);
  EXPECT_EQ(light.m_oSpot.GetTranslation(), zCVec3(0.0f, 10.0f, 0.0f));

  zCVhShip ship(nullptr);
  ship.m_v3Position = zCVec3(0.0f, 0.0f, 40.0f);
  world.scene.GetRunManager().m_pPlayerShip = &ship;
  light.Update(&frame);
  EXPECT_EQ(light.m_oSpot.GetTranslation(), zCVec3(0.0f, 10.0f, 40.0f));
  // The light's place is always its own position plus the ship's: (0, 10, 0) and (5, 0, 60) give
  // (5, 10, 60). Adding to the last place instead would give z 100.
  ship.m_v3Position = zCVec3(5.0f, 0.0f, 60.0f);
  light.Update(&frame);
  EXPECT_EQ(light.m_oSpot.GetTranslation(), zCVec3(5.0f, 10.0f, 60.0f));
  // The ship is a local destroyed before the scene, so the manager must let go of it; the light
  // then keeps its last place.
  world.scene.GetRunManager().m_pPlayerShip = nullptr;
  light.Update(&frame);
  EXPECT_EQ(light.m_oSpot.GetTranslation(), zCVec3(5.0f, 10.0f, 60.0f));

  // The rotation setter reaches the light at once; bounds are a box of half-size 0.25.
  const zCQuaternion turn(0.0f, 0.6f, 0.0f, 0.8f);
  light.SetRotation(turn);
  EXPECT_EQ(light.m_oSpot.GetRotation(), turn);
  zSBounds bounds;
  light.GetBounds(bounds);
  // The box is centred on the object's own position, 10 - 0.25 = 9.75 to 10.25 in y, not on the
  // light that followed the ship to (5, 10, 60).
  EXPECT_EQ(bounds.m_oBox.m_v3Min, zCVec3(-0.25f, 9.75f, -0.25f));
  EXPECT_EQ(bounds.m_oBox.m_v3Max, zCVec3(0.25f, 10.25f, 0.25f));
}

// ---------------------------------------------------------------------------------------------------
// Planet

TEST(zVhPlanetGo, WithoutASceneNodeNothingTurns) {
  PrepareClasses();
  zCVhPlanetGo planet;
  // A speed this large over half a second would leave an obvious angle if the update turned the
  // planet regardless.
  planet.m_v3RotationSpeedOnAxis = zCVec3(100.0f, 0.0f, 0.0f);
  const zSTimePair frame{0.5f, 0.5f};
  planet.Update(&frame);
  EXPECT_EQ(planet.m_v3RotationAngles, zCVec3::Zero);
}

}  // namespace zvhrunviewgos_test
