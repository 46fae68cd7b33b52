/*
 * Checks a camera game object from its settings to the view they give, and from its saved text
 * back to its fields. The table-driven cases call Apply directly on a camera and compare eye,
 * look-at point, up vector and distance. The frame tests run a small playing scene, in which a
 * requester asks the scene context for a camera and the context cuts or blends its own camera
 * towards it. The remaining tests cover validation messages, the drawn selection, and files of
 * each kind of stored version, which are written by hand here and compared with what the saver and
 * loader do.
 */
#include "engine/golibrary/zCameraGameObject.h"

#include "common/math/zRecordingDrawer.h"
#include "common/reflection/zClassCategory.h"
#include "engine/components/zGoCptAnim.h"
#include "engine/game/zGameTestWorld.h"
#include "engine/game/zPosRotGo.h"
#include "common/core/zValidation.h"
#include "engine/golibrary/zCameraSceneContext.h"
#include "engine/golibrary/zGoListUpdater.h"
#include "zTestSerialize.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr zFloat kCameraTestPi = 3.14159265f;

// Compares each component with a tolerance of 1e-4, because the expected values are rounded
// decimals and the results pass through square roots and rotations.
void ExpectCameraVec(const zCVec3& actual, const zCVec3& expected, const char* what) {
  EXPECT_NEAR(actual.m_fX, expected.m_fX, 1e-4f) << what;
  EXPECT_NEAR(actual.m_fY, expected.m_fY, 1e-4f) << what;
  EXPECT_NEAR(actual.m_fZ, expected.m_fZ, 1e-4f) << what;
}

TEST(zCameraGameObjectClass, IsTheLevelBuildersCamera) {
  zPrepareGameClasses<zCCameraGameObject>();
  const zCMetaClass& meta = *zCCameraGameObject::GetStaticMetaClass();
  EXPECT_STREQ(meta.GetLabel().GetText(), "Camera");
  EXPECT_STREQ(meta.GetCategory().m_sName.GetText(), "Level building");
  EXPECT_STREQ(meta.GetIcon().GetText(), "@ui\\camera-go.png");
  EXPECT_TRUE(meta.HasFlags(zMETA_CALLABLE));
}

// One row of the Apply table: the settings given to the camera object, then the view expected from
// them. Rows are filled by position, so a field inserted in the middle shifts the values of every
// row below.
struct zSCameraApplyCase {
  const char* name;
  zCVec3 eye;
  zCVec3 target;
  zFloat fov;
  zFloat roll;
  // A followed object (none when followed is false), the offset and whether it turns with it.
  bool followed;
  zCVec3 followedAt;
  zCQuaternion followedTurn;
  zCVec3 offset;
  bool localOffset;
  // Fixed eye: the eye keeps this offset (target minus eye) to the target.
  bool fixedEye;
  // With the target at (5, 0, 0) and an offset of (0, 0, -10), the eye belongs at target minus
  // offset, which is (5, 0, 10).
  zCVec3 fixedOffset;
  // Smoothing: the rate, the point looked at so far and the frame's dt; the camera written into
  // looked from the origin down -Z before.
  zFloat smoothness;
  zCVec3 smoothedBefore;
  zFloat dt;
  zCVec3 expectedEye;
  zCVec3 expectedLookAt;
  zCVec3 expectedUp;
  // Distance from the eye to the expected look-at point. The check allows 1e-4, so the 1e-7 of the
  // row with the eye on its target cannot be told from zero.
  zFloat expectedDistance;
};

// 0.7071 is both the sine and the cosine of 45 degrees, the half angle of a 90 degree turn. It
// carries +X to -Z, so an offset of (1, 0, 0) that turns with the followed object becomes (0, 0,
// -1).
const zCQuaternion kQuarterTurnAboutY(0.0f, 0.70710678f, 0.0f, 0.70710678f);
// With the 4:3 view of a test (no main window) and a 90 degree field of view, x / -z = 0.7 x 4/3
// projects to 0.7 on the screen.
constexpr zFloat kOutsideSafeZoneX = 0.7f * 4.0f / 3.0f;
// Projects to 0.1 on the screen, short of the 0.2 at which the safe zone ends, so the smoothed
// point must not move at all.
constexpr zFloat kInsideSafeZoneX = 0.1f * 4.0f / 3.0f;

// The rows with a followed object and an offset also set the target to (9, 9, 9), which must have
// no effect while an object is followed. The same followed object and offset appear twice: without
// the local flag the look-at point is (5, 0, 0) + (1, 0, 0) = (6, 0, 0), at a distance of sqrt(1 +
// 100) = 10.0499; with it the offset is turned first and the point is (5, 0, -1), 11 away.
const zSCameraApplyCase kCameraApplyCases[] = {
    {"FixedPoint", {1, 2, 3}, {1, 2, -7}, 70, 0, false, {}, zCQuaternion::Identity, {}, false, false, {}, 0, {}, 0.1f,
     {1, 2, 3}, {1, 2, -7}, {0, 1, 0}, 10.0f},
    {"EyeOnTarget", {2, 2, 2}, {2, 2, 2}, 70, 0, false, {}, zCQuaternion::Identity, {}, false, false, {}, 0, {}, 0.1f,
     {2, 2, 2}, {2, 2, 2}, {0, 1, 0}, 1e-7f},
    // A quarter turn of roll on a level view lays the up vector into the horizontal plane.
    {"RolledQuarterTurn", {0, 0, 0}, {0, 0, -5}, 70, kCameraTestPi / 2, false, {}, zCQuaternion::Identity, {}, false, false,
     {}, 0, {}, 0.1f, {0, 0, 0}, {0, 0, -5}, {1, 0, 0}, 5.0f},
    {"FollowedWithOffset", {5, 0, 10}, {9, 9, 9}, 70, 0, true, {5, 0, 0}, kQuarterTurnAboutY, {1, 0, 0}, false, false, {},
     0, {}, 0.1f, {5, 0, 10}, {6, 0, 0}, {0, 1, 0}, 10.0499f},
    {"FollowedWithLocalOffset", {5, 0, 10}, {9, 9, 9}, 70, 0, true, {5, 0, 0}, kQuarterTurnAboutY, {1, 0, 0}, true, false,
     {}, 0, {}, 0.1f, {5, 0, 10}, {5, 0, -1}, {0, 1, 0}, 11.0f},
    {"FixedEyeToTarget", {0, 0, 0}, {}, 70, 0, true, {5, 0, 0}, zCQuaternion::Identity, {}, false, true, {0, 0, -10}, 0, {},
     0.1f, {5, 0, 10}, {5, 0, 0}, {0, 1, 0}, 10.0f},
    // 4 per second at 60 frames per second, half a unit beyond the safe zone: 0.0667 x 0.5 of the way.
    {"SmoothedOutsideSafeZone", {0, 0, 0}, {kOutsideSafeZoneX, 0, -1}, 90, 0, false, {}, zCQuaternion::Identity, {}, false,
     false, {}, 4, {0, 0, -1}, 1.0f / 60.0f, {0, 0, 0}, {kOutsideSafeZoneX * (4.0f / 60.0f) * 0.5f, 0, -1}, {0, 1, 0},
     1.0005f},
    {"SmoothedInsideSafeZone", {0, 0, 0}, {kInsideSafeZoneX, 0, -1}, 90, 0, false, {}, zCQuaternion::Identity, {}, false,
     false, {}, 4, {0, 0, -1}, 1.0f / 60.0f, {0, 0, 0}, {0, 0, -1}, {0, 1, 0}, 1.0f},
};

class zCCameraApplyTest : public testing::TestWithParam<zSCameraApplyCase> {};

// Sets up the object from the row, applies it once and checks both sides: the camera that was
// written, and the object, whose position and smoothed point may change as well.
TEST_P(zCCameraApplyTest, WritesEyeTargetFovRollAndFogIntoTheCamera) {
  zPrepareGameClasses<zCCameraGameObject>();
  const zSCameraApplyCase& c = GetParam();
  zCGameScene scene;
  // The first value is the frame length that smoothing uses. The second is the scene's time, which
  // Apply must store as its last apply time, checked at the end.
  scene.m_oTime = {c.dt, 3.0f};
  zCPosRotGo followed;
  followed.SetPosition(c.followedAt);
  followed.SetRotation(c.followedTurn);

  zCCameraGameObject object;
  object.m_pScene = &scene;
  object.SetPosition(c.eye);
  object.m_v3Target = c.target;
  object.m_fHeightFov = c.fov;
  object.m_fRoll = c.roll;
  object.m_v3TargetOffset = c.offset;
  object.m_bLocalTargetOffset = c.localOffset;
  object.m_bEnableFixedEyeToTarget = c.fixedEye;
  object.m_v3FixedEyeOffset = c.fixedOffset;
  object.m_fTargetSmoothness = c.smoothness;
  // Start point for smoothing. Rows with a smoothness of 0 leave it at the origin and still expect
  // the full target at once, so it must not leak into an unsmoothed view.
  object.m_v3SmoothedTarget = c.smoothedBefore;
  // The pointer is set directly, so no name has to be resolved. The followed object is declared
  // before the camera object and therefore outlives it.
  object.m_pTargetGo = c.followed ? &followed : nullptr;
  object.m_oFogSettings.m_bEnabled = true;
  object.m_oFogSettings.m_fNear = 5.0f;
  object.m_oFogSettings.m_fFar = 50.0f;
  object.m_oFogSettings.m_cColor = zCColor(0.25f, 0.5f, 0.75f, 1.0f);

  zCCamera camera;
  camera.m_v3Position = zCVec3(0, 0, 0);
  // Gives the camera a known earlier view, down -Z from the origin. The safe zone rows depend on
  // it: their points are laid out so that x / -z gives the place on the screen.
  camera.LookAt(zCVec3(0, 0, -1), true);
  object.Apply(camera);

  ExpectCameraVec(camera.m_v3Position, c.expectedEye, "eye");
  ExpectCameraVec(camera.m_v3Target, c.expectedLookAt, "look-at");
  ExpectCameraVec(camera.m_v3Up, c.expectedUp, "up");
  EXPECT_NEAR(camera.m_fDistance, c.expectedDistance, 1e-4f);
  EXPECT_FLOAT_EQ(camera.m_fFov, c.fov);
  EXPECT_TRUE(camera.m_oFogSettings.m_bEnabled);
  EXPECT_FLOAT_EQ(camera.m_oFogSettings.m_fNear, 5.0f);
  EXPECT_FLOAT_EQ(camera.m_oFogSettings.m_fFar, 50.0f);
  EXPECT_FLOAT_EQ(camera.m_oFogSettings.m_cColor.m_fB, 0.75f);
  // The fixed eye moves the object itself; smoothing keeps its point for the next frame.
  ExpectCameraVec(object.GetPos(), c.expectedEye, "object position");
  // Only smoothing rows check the stored point; for the others the table makes no statement about
  // it.
  if (c.smoothness > 0) ExpectCameraVec(object.m_v3SmoothedTarget, c.expectedLookAt, "smoothed point");
  EXPECT_FLOAT_EQ(object.m_fLastApplyTime, 3.0f);
}

// The row's name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, zCCameraApplyTest, testing::ValuesIn(kCameraApplyCases),
                         [](const testing::TestParamInfo<zSCameraApplyCase>& info) { return std::string(info.param.name); });

// A light for the camera's switch: it remembers only the switch.
class zCCameraTestLightGo : public zCGameObject {
 public:
  bool IsLightSource() const override { return true; }
  bool GetCameraVisibility() const override { return on; }
  // Counts every call, even one that sets the state the light already has. That is how the tests
  // notice a needless switch.
  void SetCameraVisibility(bool visible) override {
    on = visible;
    ++switches;
  }
  bool on = true;
  int switches = 0;
};

// Asks the scene's camera context for a camera every frame, as a winning staging does, before the
// cameras of the frame list run.
class zCCameraRequester : public zIFrameUpdater {
 public:
  explicit zCCameraRequester(zCCameraSceneContext& context) : zIFrameUpdater(1), m_rContext(context) {}
  // A request holds for one frame only, so it is repeated on each update. A null camera makes no
  // request, which is how a test lets the current camera go.
  void Update(const zSTimePair*) override {
    if (camera) m_rContext.RequestCamera(camera, transition);
  }
  zCCameraGameObject* camera = nullptr;
  zFloat transition = 0.0f;

 private:
  zCCameraSceneContext& m_rContext;
};

// A playing scene with a camera context and a requester already attached. Tests add cameras, start
// the scene and step it with Frame.
struct zSCameraWorld {
  zSCameraWorld() {
    zPrepareGameClasses<zCCameraGameObject>();
    world.scene.AddContext(&context);
    world.scene.m_oUpdaters.Insert(&requester);
  }
  // Takes things down in the reverse of their use. The levels go while the context is still in the
  // scene, so a camera that leaves can still be cleared from the context's slots.
  ~zSCameraWorld() {
    // A test may have stopped the scene itself, so it is stopped here only if it still plays.
    if (world.scene.IsPlaying()) world.scene.Stop();
    world.scene.m_oUpdaters.Remove(&requester);
    for (zCGameLevel* level : world.levels) world.scene.RemoveLevel(level);
    world.scene.RemoveContext(&context);
  }
  // The camera is already registered when this returns. Whatever registration binds, such as light
  // names set afterwards, needs another Unregister and Register.
  zCCameraGameObject* AddCamera(const char* name, zCVec3 eye, zCVec3 target) {
    auto* camera = world.Add<zCCameraGameObject>(name, 0);
    camera->SetPosition(eye);
    camera->m_v3Target = target;
    return camera;
  }
  // Steps the scene by dt seconds. A dt of 0 is a frame that does not advance.
  void Frame(zFloat dt) {
    const zSTimePair time{dt, 0.0f};
    world.scene.Update(&time);
  }

  // The order of the members matters: the requester is built from the context, and the context
  // must outlive the world whose scene points to it.
  zCCameraSceneContext context;
  zSTestWorld world;
  zCCameraRequester requester{context};
};

TEST(zCameraGameObjectFrames, ACameraActiveOnStartDrivesTheSceneCameraOnFramesThatAdvance) {
  zSCameraWorld w;
  zCCameraGameObject* menu = w.AddCamera("Menu", zCVec3(0, 1, 5), zCVec3(0, 0, 0));
  // Set before the scene starts, because the start is when the flag takes effect. The other camera
  // keeps it off and must stay out of the view.
  menu->m_bActiveOnStart = true;
  zCCameraGameObject* idle = w.AddCamera("Idle", zCVec3(9, 9, 9), zCVec3(0, 0, 0));
  w.world.scene.Start();
  EXPECT_TRUE(menu->IsActive());
  EXPECT_FALSE(idle->IsActive());
  const zIFrameUpdater* list = w.world.scene.m_oUpdaters.FindByIdAndPriority(kCameraGoList.uClassId, kCameraGoList.iPriority);
  ASSERT_NE(list, nullptr) << "the camera joined the scene's camera list";

  w.Frame(0.1f);
  ExpectCameraVec(w.context.m_oCamera.m_v3Position, zCVec3(0, 1, 5), "eye after the first frame");
  EXPECT_TRUE(menu->Sc_GetCameraIsActive());
  EXPECT_FALSE(idle->Sc_GetCameraIsActive());

  menu->SetPosition(zCVec3(3, 2, 1));
  // The camera has moved, but with a dt of 0 the view must keep the old eye. The next frame, with
  // 0.1, picks up the new one.
  w.Frame(0.0f);
  ExpectCameraVec(w.context.m_oCamera.m_v3Position, zCVec3(0, 1, 5), "a frame that does not advance applies nothing");
  w.Frame(0.1f);
  ExpectCameraVec(w.context.m_oCamera.m_v3Position, zCVec3(3, 2, 1), "the view follows the moved camera");

  w.world.scene.Stop();
  EXPECT_FALSE(menu->IsActive()) << "a stopped camera leaves the list";
  EXPECT_EQ(w.world.scene.m_oUpdaters.FindByIdAndPriority(kCameraGoList.uClassId, kCameraGoList.iPriority), nullptr)
      << "and the list goes with its last camera";
}

TEST(zCameraGameObjectFrames, TheContextMakesTheRequestedCameraCurrentAndBlendsToTheNextOne) {
  zSCameraWorld w;
  zCCameraGameObject* first = w.AddCamera("First", zCVec3(0, 0, 10), zCVec3(0, 0, 0));
  zCCameraGameObject* second = w.AddCamera("Second", zCVec3(10, 0, 0), zCVec3(0, 0, 0));
  w.world.scene.Start();

  // The first switch cuts, whatever the transition.
  w.requester.camera = first;
  // Stays at 2 s for the whole test: ignored by the cut to the first camera, used by the blend to
  // the second.
  w.requester.transition = 2.0f;
  w.Frame(0.5f);
  EXPECT_TRUE(first->IsCurrent());
  EXPECT_EQ(w.context.m_pCurrentCamera, first);
  ExpectCameraVec(w.context.m_oCamera.m_v3Position, zCVec3(0, 0, 10), "cut to the first camera");
  w.Frame(0.5f);
  EXPECT_TRUE(first->IsCurrent()) << "asked for again, it stays current";

  // Then (1 - cos(pi t)) / 2 over the 2 s of the transition.
  w.requester.camera = second;
  // Blend weights after 0.5, 1, 1.5 and 2 s. At 0.5 s, t is 0.25 and (1 - cos(pi / 4)) / 2 =
  // 0.1464. The frame that makes the request already counts towards the transition.
  const zFloat steps[] = {0.14644661f, 0.5f, 0.85355339f, 1.0f};
  for (zFloat e : steps) {
    w.Frame(0.5f);
    SCOPED_TRACE(e);
    // The eye moves on the straight line from (0, 0, 10) to (10, 0, 0), so at half weight it is at
    // (5, 0, 5), nearer to the target than either end.
    ExpectCameraVec(w.context.m_oCamera.m_v3Position, zCVec3(10 * e, 0, 10 * (1 - e)), "blended eye");
  }
  EXPECT_FALSE(first->IsCurrent());
  EXPECT_TRUE(second->IsCurrent());
  EXPECT_EQ(w.context.m_fTransitionDuration, 0.0f) << "the transition has ended";

  // Nobody asks: the camera stops being current and the view stays where it was.
  w.requester.camera = nullptr;
  // Moves the camera far away, so a view that still followed it would show at once.
  second->SetPosition(zCVec3(50, 50, 50));
  w.Frame(0.5f);
  EXPECT_FALSE(second->IsCurrent());
  EXPECT_EQ(w.context.m_pCurrentCamera, nullptr);
  ExpectCameraVec(w.context.m_oCamera.m_v3Position, zCVec3(10, 0, 0), "the last view stays");

  // A camera leaving the scene leaves the context's slots.
  w.requester.camera = first;
  w.Frame(0.5f);
  EXPECT_EQ(w.context.m_pCurrentCamera, first);
  w.requester.camera = nullptr;
  // The slot has to be empty straight after this call. No frame runs in between, so the context
  // cannot be relying on its next update to drop the pointer.
  first->Unregister();
  EXPECT_EQ(w.context.m_pCurrentCamera, nullptr);
  first->Register();
}

TEST(zCameraGameObjectFrames, BecomingCurrentSwitchesTheCamerasLights) {
  zSCameraWorld w;
  auto* lamp = w.world.Add<zCCameraTestLightGo>("Lamp", 0);
  auto* torch = w.world.Add<zCCameraTestLightGo>("Torch", 0);
  auto* plain = w.world.Add<zCGameObject>("Plain", 0);
  (void)plain;
  // Written to the field, not through the setter, so the lamp starts dark without adding to its
  // count of switches.
  lamp->on = false;
  zCCameraGameObject* camera = w.AddCamera("Cam", zCVec3(0, 0, 10), zCVec3(0, 0, 0));
  // The lamp is off and named in an "on" slot, the torch is on and named in an "off" slot, so each
  // needs exactly one switch. The slots are not the first ones, which shows that later slots are
  // read too.
  camera->m_oLightOn5Ptr.SetTargetName("Lamp"_zl);
  camera->m_oLightOff2Ptr.SetTargetName("Torch"_zl);
  zCCameraGameObject* dark = w.AddCamera("Dark", zCVec3(0, 0, 10), zCVec3(0, 0, 0));
  // This camera names no lights; it has to find the lamp and the torch by itself, as light sources
  // of the scene.
  dark->m_bTurnOffAllLights = true;
  // Registered before their names were set: the next registration binds them.
  camera->Unregister();
  camera->Register();
  w.world.scene.Start();

  w.requester.camera = camera;
  w.Frame(0.1f);
  EXPECT_TRUE(lamp->on);
  EXPECT_FALSE(torch->on);
  w.Frame(0.1f);
  // One switch for the lamp and one for the torch in the first frame. The second frame, with the
  // same camera still current, must add none.
  EXPECT_EQ(lamp->switches + torch->switches, 2) << "lights are switched when the camera becomes current, not every frame";

  w.requester.camera = dark;
  w.Frame(0.1f);
  EXPECT_FALSE(lamp->on);
  EXPECT_FALSE(torch->on);
  EXPECT_EQ(torch->switches, 1) << "a light already off is left alone";

  // Lights are not switched back when the camera stops being current.
  w.requester.camera = nullptr;
  w.Frame(0.1f);
  EXPECT_FALSE(lamp->on);
}

// One unresolved target and two unresolved lights give three messages in a fixed order: the target
// first, then the lights to turn on, then those to turn off. Severity 2 is the error, 1 the
// warning.
TEST(zCameraGameObjectValidate, UnresolvedTargetIsAnErrorAndUnresolvedLightsAreWarnings) {
  zSCameraWorld w;
  zCCameraGameObject* camera = w.AddCamera("Cam", zCVec3(0, 0, 10), zCVec3(0, 0, 0));
  camera->m_oTargetPtr.SetTargetName("Nowhere"_zl);
  // Names in a level the scene knows must resolve there.
  camera->m_oLightOn3Ptr.SetTargetName("a:Ghost"_zl);
  camera->m_oLightOff1Ptr.SetTargetName("a:Shade"_zl);
  zCValidationReport report;
  camera->Validate(0, &report);
  // An assertion that ends the test, because the lines below index into the messages.
  ASSERT_EQ(report.GetMessages().GetCount(), 3u);
  EXPECT_EQ(report.GetMessages()[0].m_iSeverity, 2);
  EXPECT_STREQ(report.GetMessages()[0].m_sText.GetText(), "Camera 'Cam' can't resolve target ''Nowhere'");
  EXPECT_EQ(report.GetMessages()[1].m_iSeverity, 1);
  // Only the start of the text is compared, so the description of the pointer that follows may
  // change without breaking the test.
  EXPECT_TRUE(report.GetMessages()[1].m_sText.StartsWith("Unknown light on ptr3: Pointer ("_zl));
  EXPECT_TRUE(report.GetMessages()[2].m_sText.StartsWith("Unknown light off ptr1: Pointer ("_zl));
  // An unresolved target leaves the camera looking at its point.
  ExpectCameraVec(camera->GetTargetPosition(), zCVec3(0, 0, 0), "target point");

  zCValidationReport other;
  camera->Validate(1, &other);
  EXPECT_EQ(other.GetMessages().GetCount(), 0u) << "only the reference check reports them";
}

// How far from the eye the drawn view reaches, and in which colours it is drawn.
struct zSDrawnView {
  zFloat reach = 0.0f;
  std::vector<zCColor> colours;
};
// Records what DrawSelection draws and keeps only the line strips. Their colours are collected,
// and the reach is the greatest distance of a strip point from the eye. If no strip is drawn, the
// reach is 0 and the colours are empty.
zSDrawnView DrawCameraSelection(zCCameraGameObject& camera, bool selected) {
  zCStripRecordingDrawer drawer;
  zSGoDrawParams params;
  params.m_bSelected = selected ? 1 : 0;
  params.m_cColor = zCColor(1.0f, 0.5f, 0.0f, 1.0f);
  camera.DrawSelection(drawer, params);
  zSDrawnView view;
  for (const auto& call : drawer.calls) {
    if (call.op != "LineStrip") continue;
    view.colours.push_back(call.colour);
    for (const zCVec3& p : call.points) view.reach = std::max(view.reach, zCVec3::Distance(p, camera.m_v3Eye));
  }
  return view;
}

TEST(zCameraGameObjectDrawing, TheViewReachesTheTargetWhenSelectedOrJustAppliedAndTurnsBlueWhenUnused) {
  zSCameraWorld w;
  zCCameraGameObject* camera = w.AddCamera("Cam", zCVec3(0, 0, 0), zCVec3(0, 0, -10));
  const zCColor blue(0.0f, 0.0f, 1.0f, 1.0f);
  const zCColor selection(1.0f, 0.5f, 0.0f, 1.0f);
  // An empty list counts as a failure, so a camera that draws no strips cannot pass a colour
  // check.
  const auto allOf = [](const zSDrawnView& v, const zCColor& c) {
    if (v.colours.empty()) return false;
    for (const zCColor& x : v.colours)
      if (!(x == c)) return false;
    return true;
  };

  // The scene does not play yet, so even a camera that was never applied is drawn in the selection
  // colour, not in blue.
  zSDrawnView idle = DrawCameraSelection(*camera, false);
  EXPECT_LT(idle.reach, 2.0f) << "a short view while nothing shows it";
  EXPECT_TRUE(allOf(idle, selection));
  zSDrawnView selected = DrawCameraSelection(*camera, true);
  // The target is 10 away along the axis, and the corners of a view 10 deep lie farther from the
  // eye than that, hence more than 10.
  EXPECT_GT(selected.reach, 10.0f) << "the view reaches the target";

  camera->m_bActiveOnStart = true;
  w.world.scene.Start();
  w.Frame(0.1f);
  zSDrawnView applied = DrawCameraSelection(*camera, false);
  EXPECT_GT(applied.reach, 10.0f);
  EXPECT_TRUE(allOf(applied, selection));
  // Stops only the camera, while the scene plays on. The next frame of 0.3 s then passes the 0.2 s
  // after which the view counts as unused.
  camera->Stop();
  w.Frame(0.3f);
  EXPECT_TRUE(allOf(DrawCameraSelection(*camera, false), blue)) << "not applied for 0.2 s in a playing scene";

  // Drawn as selected, the state that gave the long view above, so the short reach can only come
  // from the camera being hidden.
  camera->SetVisible(false);
  EXPECT_LT(DrawCameraSelection(*camera, true).reach, 1.0f) << "a hidden camera draws no view";
}

// The saved form, written out field by field in the order the class keeps, for a stored minor
// version: what a file of that version holds after the game-object fields.
std::string CameraVecLines(zFloat x, zFloat y, zFloat z) {
  char text[160];
  // The tabs and the six decimals of %f are part of the format: the current version's text is
  // compared with the saver's output byte for byte.
  std::snprintf(text, sizeof(text), "\t\tfloat|m_fX=%f\n\t\tfloat|m_fY=%f\n\t\tfloat|m_fZ=%f\n", x, y, z);
  return text;
}
// A saved object pointer is its own version number followed by the target's name.
std::string CameraPtrLines(const char* name) { return std::string("\t\tint|iVersion=2\n\t\ttxt|m_sTargetName=") + name + "\n"; }
// A bool is written as a whole number, other types with six decimals. For example, the roll of
// 0.25 becomes "float|m_fRoll=0.250000", the text that the damage test looks for.
std::string CameraValueLine(const char* type, const char* name, zFloat value) {
  char text[160];
  if (std::string(type) == "bool") std::snprintf(text, sizeof(text), "\tbool|%s=%d\n", name, int(value));
  else std::snprintf(text, sizeof(text), "\t%s|%s=%f\n", type, name, value);
  return text;
}

// Each condition names the first version that holds a field, and a range ends where a field was
// dropped or changed form. Version 0 gives an empty body; version 4 gives eye, target, path
// component, target pointer with offset, field of view, loose fog fields and the start flag. The
// values differ from the defaults, so a field that was not read shows up.
std::string CameraBodyOfVersion(zUInt32 minor, const std::string& animCpt) {
  std::string body;
  if (minor >= 1) body += CameraVecLines(1, 2, 3) + CameraVecLines(4, 5, 6);
  // Version 5 added no field; it only dropped this component, so it appears here as the end of the
  // range and nowhere else.
  if (minor >= 1 && minor <= 4) body += animCpt;
  if (minor >= 2) body += CameraPtrLines("Boss") + CameraVecLines(7, 8, 9);
  if (minor >= 3) body += CameraValueLine("float", "m_fHeightFov", 55);
  if (minor >= 3 && minor <= 10)
    body += CameraValueLine("bool", "m_oFogSettings.m_bEnabled", 1) + CameraValueLine("float", "m_oFogSettings.m_fNear", 12) +
            CameraValueLine("float", "m_oFogSettings.m_fFar", 120) +
            "\t\tfloat|fR=0.250000\n\t\tfloat|fG=0.500000\n\t\tfloat|fB=0.750000\n\t\tfloat|fA=1.000000\n";
  // From version 11 the fog is a record with a version of its own and another order: colour, near,
  // far and the enabled flag last. The loose form above starts with the flag and ends with the
  // colour.
  if (minor >= 11)
    body += "\t\t\tuint|uVersion=0\n\t\t\tfloat|fR=0.250000\n\t\t\tfloat|fG=0.500000\n\t\t\tfloat|fB=0.750000\n"
            "\t\t\tfloat|fA=1.000000\n\t\t\tfloat|m_fNear=12.000000\n\t\t\tfloat|m_fFar=120.000000\n"
            "\t\t\tbool|m_bEnabled=1\n";
  // Stored as 0 because files without this field load as active; a 1 here would look the same as a
  // field that was skipped.
  if (minor >= 4) body += CameraValueLine("bool", "m_bActiveOnStart", 0);
  if (minor >= 6) body += CameraValueLine("bool", "m_bEnableFixedEyeToTarget", 1);
  if (minor >= 7) body += CameraValueLine("bool", "m_bLocalTargetOffset", 1);
  if (minor >= 8) body += CameraValueLine("float", "m_fTargetSmoothness", 2.5f) + CameraValueLine("float", "m_fEyeSmoothness", 1.5f);
  if (minor >= 9) body += CameraPtrLines("L1") + CameraPtrLines("L2") + CameraPtrLines("L3") + CameraPtrLines("L4");
  if (minor >= 10) body += CameraValueLine("float", "m_fRoll", 0.25f);
  if (minor >= 12) body += CameraPtrLines("F1") + CameraPtrLines("F2") + CameraPtrLines("F3") + CameraPtrLines("F4");
  if (minor >= 13) body += CameraValueLine("bool", "m_bTurnOffAllLights", 1);
  if (minor >= 14) body += "\t\tfloat|m_fX=0.300000\n\t\tfloat|m_fY=0.400000\n";
  if (minor >= 15) body += CameraPtrLines("L5") + CameraPtrLines("L6") + CameraPtrLines("L7") + CameraPtrLines("L8");
  return body;
}

// A whole camera file of the minor version: the saver's header and game-object fields, then the body.
std::string CameraFileOfVersion(zUInt32 minor) {
  // The header and the game-object fields are taken from a real save of an otherwise default
  // camera, so only the camera's own fields are spelled out by hand.
  zCCameraGameObject plain;
  plain.m_sGoName = "Cam"_zl;
  const std::string saved = zTestSaveText(plain);
  const std::string lastBaseField = "\tbool|bVisibleInEdition=1\n";
  // Keeps everything up to and including the last game-object line. The camera's own fields follow
  // it and are replaced by the hand-written body.
  std::string head = saved.substr(0, saved.find(lastBaseField) + lastBaseField.size());
  // The version in the searched text must be the one the saver writes now. When the class gets a
  // new minor version, this literal has to follow.
  head = zTestReplace(head, "zCCameraGameObject[5710](1.15)", "zCCameraGameObject[5710](1." + std::to_string(minor) + ")");
  // The dropped path component of older files, as its class writes it.
  zCGoCptAnimTrack track;
  std::string animCpt = zTestSaveText(track);
  // Drops the text up to and including "Object=", which is 7 characters long, and puts the old
  // field name in its place, so the saved component reads as a member of the camera.
  animCpt = "\toAnimCpt=" + animCpt.substr(animCpt.find("Object=") + 7);
  return head + CameraBodyOfVersion(minor, animCpt) + "}\n";
}

// The camera every file above describes, as far as its version holds the fields.
void ExpectCameraOfVersion(const zCCameraGameObject& c, zUInt32 minor) {
  // A default camera supplies the expected name of a pointer that the version did not store, so
  // the default is not repeated here.
  const zCCameraGameObject fresh;
  // True when the file's version is at least the one that introduced the field; otherwise the
  // default is expected.
  const auto since = [&](zUInt32 first) { return minor >= first; };
  ExpectCameraVec(c.m_v3Eye, since(1) ? zCVec3(1, 2, 3) : zCVec3::Zero, "eye");
  ExpectCameraVec(c.m_v3Target, since(1) ? zCVec3(4, 5, 6) : zCVec3::Zero, "target");
  EXPECT_EQ(std::string(c.m_oTargetPtr.GetTargetName().GetText()),
            since(2) ? "Boss" : fresh.m_oTargetPtr.GetTargetName().GetText());
  ExpectCameraVec(c.m_v3TargetOffset, since(2) ? zCVec3(7, 8, 9) : zCVec3::Zero, "offset");
  EXPECT_FLOAT_EQ(c.m_fHeightFov, since(3) ? 55.0f : 70.0f);
  EXPECT_EQ(c.m_oFogSettings.m_bEnabled, since(3));
  EXPECT_FLOAT_EQ(c.m_oFogSettings.m_fFar, since(3) ? 120.0f : 100.0f);
  EXPECT_FLOAT_EQ(c.m_oFogSettings.m_cColor.m_fG, since(3) ? 0.5f : 1.0f);
  EXPECT_EQ(c.m_bActiveOnStart, !since(4)) << "older files were active on start";
  EXPECT_EQ(c.m_bEnableFixedEyeToTarget, since(6));
  EXPECT_EQ(c.m_bLocalTargetOffset, since(7));
  EXPECT_FLOAT_EQ(c.m_fTargetSmoothness, since(8) ? 2.5f : 0.0f);
  EXPECT_FLOAT_EQ(c.m_fEyeSmoothness, since(8) ? 1.5f : 0.0f);
  EXPECT_EQ(std::string(c.m_oLightOn4Ptr.GetTargetName().GetText()), since(9) ? "L4" : fresh.m_oLightOn4Ptr.GetTargetName().GetText());
  EXPECT_FLOAT_EQ(c.m_fRoll, since(10) ? 0.25f : 0.0f);
  EXPECT_EQ(std::string(c.m_oLightOff1Ptr.GetTargetName().GetText()), since(12) ? "F1" : fresh.m_oLightOff1Ptr.GetTargetName().GetText());
  EXPECT_EQ(c.m_bTurnOffAllLights, since(13));
  EXPECT_FLOAT_EQ(c.m_v2SafeZone.m_fY, since(14) ? 0.4f : 0.2f);
  EXPECT_EQ(std::string(c.m_oLightOn8Ptr.GetTargetName().GetText()), since(15) ? "L8" : fresh.m_oLightOn8Ptr.GetTargetName().GetText());
}

// The track class is needed as well as the camera: CameraFileOfVersion saves a track for every
// version, and files 1.1 to 1.4 contain one that the loader has to read past.
void PrepareCameraFileClasses() { zPrepareGameClasses<zCCameraGameObject, zCGoComponent, zCGoCptAnimTrack>(); }

TEST(zCameraGameObjectSaved, TheCurrentVersionWritesEveryFieldInItsOrderAndReadsThemBack) {
  PrepareCameraFileClasses();
  const std::string file = CameraFileOfVersion(15);
  zCCameraGameObject loaded;
  ASSERT_TRUE(zTestLoadText(loaded, file));
  ExpectCameraOfVersion(loaded, 15);
  // Equality with the hand-written file pins the order, names and number format of each field,
  // which reading back alone would not show.
  EXPECT_EQ(zTestSaveText(loaded), file) << "saved bytes";
  // The binary form carries the same.
  zCCameraGameObject again;
  // The binary form is checked by loading it and saving the result as text, so one comparison
  // covers all fields.
  ASSERT_TRUE(zTestLoadBinary(again, zTestSaveBinary(loaded)));
  EXPECT_EQ(zTestSaveText(again), file);
}

// The versions lie on both sides of a change of form: 4 and 5 around the dropped component, 10 and
// 11 around the fog record.
TEST(zCameraGameObjectSaved, OlderVersionsReadTheFieldsTheyHadAndKeepTheDefaultsOfTheOthers) {
  PrepareCameraFileClasses();
  // 1.0 holds none; 1.1 to 1.4 the dropped path component; up to 1.10 the loose fog fields; 1.3
  // cameras were all active on start; 1.14 has no lights On5 to On8.
  for (zUInt32 minor : {0u, 1u, 3u, 4u, 5u, 10u, 11u, 12u, 14u}) {
    SCOPED_TRACE(minor);
    zCCameraGameObject loaded;
    ASSERT_TRUE(zTestLoadText(loaded, CameraFileOfVersion(minor)));
    ExpectCameraOfVersion(loaded, minor);
  }
}

TEST(zCameraGameObjectSaved, ADamagedRecordIsRefusedWithOneErrorLine) {
  PrepareCameraFileClasses();
  const std::string file = CameraFileOfVersion(15);
  // Each case breaks one spot of a good current file: its end, a number, the inside of a nested
  // record, and the version in the header.
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"cut in the light pointers", file.substr(0, file.find("m_sTargetName=L6"))},
      {"a roll that is no number", zTestReplace(file, "m_fRoll=0.250000", "m_fRoll=quarter")},
      {"a fog record cut short", zTestReplace(file, "\t\t\tbool|m_bEnabled=1\n", "")},
      {"a newer version", zTestReplace(file, "(1.15)", "(1.16)")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zCCameraGameObject loaded;
    testing::internal::CaptureStderr();
    const bool ok = zTestLoadText(loaded, c.text);
    // Ends the capture before the checks run, so their own output is not swallowed.
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(ok);
    EXPECT_EQ(zTestErrorLines(errors), 1) << errors;
    // The roll is stored before the light pointers. In the file cut at L6, a loader that wrote
    // fields as it read them would leave 0.25 here.
    EXPECT_FLOAT_EQ(loaded.m_fRoll, 0.0f) << "a refused load leaves the camera as it was";
  }
}

}  // namespace
