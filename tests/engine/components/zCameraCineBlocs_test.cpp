// The camera cine blocs: the camera path's duration, trims, envelope, split, camera-object mode,
// recording, preview and old files; the point move's halfway view and rolled up vector, with and
// without a camera context, its editor drawing and its former class name; the shake's weight,
// preview and modifier; and the refusal of damaged records.

#include "engine/components/zCameraCineBlocs.h"

#include "engine/app/zGame.h"
#include "engine/cine/zCineTestBlocs.h"
#include "engine/cine/zCinematic.h"
#include "common/math/zRecordingDrawer.h"
#include "engine/golibrary/zCameraSceneContext.h"
#include "zGeometryTestData.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// Adds nothing to zIGame. The tests need a game of their own whose m_oCamera they can set and
// read.
class zCCamBlocTestGame : public zIGame {};

// The component tests' registry plus the cinematic, the three camera blocs, the animation classes
// that the path bloc refers to, and the camera and scene classes.
void BuildCameraBlocRegistry() {
  BuildComponentRegistry({Z_META_ANNOUNCE(zICineBloc), Z_META_ANNOUNCE(zIDurationCineBloc), Z_META_ANNOUNCE(zCCinematic),
                          Z_META_ANNOUNCE(zCAnimationTrack), zTResourceRefAnnouncement<zCAnimation>(),
                          Z_META_ANNOUNCE(zCAnimation), Z_META_ANNOUNCE(zCCineBlocCamAnim),
                          Z_META_ANNOUNCE(zCCamAnimPointsCineBloc), Z_META_ANNOUNCE(zCCineBlocCamNoise),
                          Z_META_ANNOUNCE(zCCameraGameObject), Z_META_ANNOUNCE(zCCameraSceneContext),
                          Z_META_ANNOUNCE(zCGameScene), Z_META_ANNOUNCE(zCGameLevel)});
}

// Compares each component on its own. The recording test passes a wider tolerance, since its
// vectors come out of a rotation turned into a quaternion and back.
void ExpectVec(const zCVec3& v, const zCVec3& expected, zFloat tolerance = 1e-6f) {
  EXPECT_NEAR(v.m_fX, expected.m_fX, tolerance);
  EXPECT_NEAR(v.m_fY, expected.m_fY, tolerance);
  EXPECT_NEAR(v.m_fZ, expected.m_fZ, tolerance);
}

// A key of the recorded path: the identity rotation at the point.
void AddPathKey(zCAnimationTrack& track, zFloat time, const zCVec3& at) {
  zSBonePose pose;
  pose.m_oRotation = zCQuaternion::Identity;
  pose.m_v3Position = at;
  // Times and keys are two parallel arrays, so both must grow together. The callers add their keys
  // in rising order of time.
  track.m_vKeyTimes.Append(time);
  track.m_vKeys.Append(pose);
}

// Gives each test a scene, a game camera and a cinematic. Whether the scene also has a camera
// context is up to the test, because the blocs take a different route without one.
class CameraCineBlocs : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildCameraBlocRegistry();
    m_oScene.m_pGame = &m_oGame;
    // The bloc reaches the game camera through its cinematic, the scene and the game, so both
    // links are set here.
    m_oCine.SetContext(&m_oScene, nullptr);
    // No path in these tests passes through (9, 9, 9), so a camera still found there was not
    // written to.
    m_oGame.m_oCamera.SetEye(zCVec3(9.0f, 9.0f, 9.0f));
    m_oGame.m_oCamera.LookAt(zCVec3(0.0f, 0.0f, 0.0f), true);
  }
  void TearDown() override {
    // A test that removes the context itself must reset the flag, or it would be removed a second
    // time here.
    if (m_bContextAdded) m_oScene.RemoveContext(&m_oContext);
    // The list can hold addresses of objects that were locals of the test, so it is emptied before
    // the scene goes.
    m_oScene.m_vpObjects.Clear();
  }
  // To be called before Prepare, which is where a bloc looks up its context. Tests that leave it
  // out follow the route that writes the game camera directly.
  void AddContext() {
    m_oScene.AddContext(&m_oContext);
    m_bContextAdded = true;
  }
  template <class B>
  std::unique_ptr<B> NewBloc() {
    auto bloc = std::make_unique<B>();
    // Only the back pointer is set. The bloc is not added to the cinematic's list, so the
    // unique_ptr remains its owner.
    bloc->m_pOwnerCinematic = &m_oCine;
    return bloc;
  }
  // A camera path over the seconds, from the origin along X at one metre per second.
  std::unique_ptr<zCCineBlocCamAnim> NewPath(zFloat seconds) {
    auto bloc = NewBloc<zCCineBlocCamAnim>();
    AddPathKey(bloc->m_oInternalTrack, 0.0f, zCVec3(0.0f, 0.0f, 0.0f));
    // The second key lies at x = seconds, so the eye at track time t is at (t, 0, 0), which makes
    // the expected positions easy to read off.
    AddPathKey(bloc->m_oInternalTrack, seconds, zCVec3(seconds, 0.0f, 0.0f));
    return bloc;
  }
  // Find takes a pointer to non-const, hence the cast; the modifier is only compared, not changed.
  bool Listed(const zICameraModifier* modifier) const { return m_oContext.m_vpModifiers.Find(const_cast<zICameraModifier*>(modifier), nullptr); }

  zCGameScene m_oScene;
  zCCamBlocTestGame m_oGame;
  zCCameraSceneContext m_oContext;
  bool m_bContextAdded = false;
  zCCinematic m_oCine;
};

// ---------------------------------------------------------------------------------------------------
// Camera animation

TEST_F(CameraCineBlocs, ThePathsDurationFollowsSpeedAndTrimsAndSpeedZeroDividesNothing) {
  auto bloc = NewPath(10.0f);
  bloc->m_fPlaySpeed = 2.0f;
  // Prepare takes the track length from the keys. The duration is that length less the trims,
  // divided by the speed: 10 / 2 = 5.
  bloc->Prepare();
  EXPECT_FLOAT_EQ(bloc->m_fTrackLength, 10.0f);
  EXPECT_FLOAT_EQ(bloc->GetDuration(), 5.0f);
  // SetDuration turns the wanted time into an end trim of length minus duration times speed. 4 s
  // gives 10 - 8 = 2 and 0.5 s gives 10 - 1 = 9; 6 s would give -2 and is held at 0, as the track
  // cannot be stretched.
  const struct {
    zFloat duration, skipEnd;
  } cases[] = {{4.0f, 2.0f}, {6.0f, 0.0f}, {5.0f, 0.0f}, {0.5f, 9.0f}};
  for (const auto& c : cases) {
    bloc->SetDuration(c.duration);
    EXPECT_FLOAT_EQ(bloc->m_fSkipEnd, c.skipEnd) << c.duration;
  }
  // The trim is set to something other than 0, so that the next SetDuration can be seen to leave
  // it alone.
  bloc->m_fSkipEnd = 1.5f;
  bloc->m_fPlaySpeed = 0.0f;
  EXPECT_EQ(bloc->GetDuration(), 0.0f);
  bloc->SetDuration(3.0f);
  EXPECT_EQ(bloc->m_fSkipEnd, 1.5f) << "speed 0 leaves the trims";
  zCTArray<zSCineCurvePoint> points;
  bloc->GetCurvePoints(points);
  // The preview would have to divide by the speed as well, so at speed 0 it gives no points.
  EXPECT_TRUE(points.IsEmpty());
}

// Follows the modifier from Begin to End through a context: its weight over time, the view it is
// given, and its place in the context's list.
TEST_F(CameraCineBlocs, TheModifierWeightEasesInAndOutAtTheIntensity) {
  AddContext();
  auto bloc = NewPath(5.0f);
  bloc->m_fEaseInOut = 1.0f;
  bloc->m_fIntensity = 0.5f;
  bloc->Prepare();
  ASSERT_EQ(bloc->m_pCameraContext, &m_oContext);
  bloc->Begin(kZeroTimePair);
  EXPECT_TRUE(Listed(&bloc->m_oPositionModifier));
  // For 5 s, an ease of 1 s and an intensity of 0.5 the weight rises during the first second,
  // holds 0.5 and falls during the last. Half way through either ease it is half the intensity,
  // 0.25.
  const struct {
    zFloat t, weight;
  } cases[] = {{0.0f, 0.0f}, {0.5f, 0.25f}, {1.0f, 0.5f}, {2.5f, 0.5f}, {4.0f, 0.5f}, {4.5f, 0.25f}, {5.0f, 0.0f}};
  for (const auto& c : cases) {
    bloc->Update(zSTimePair{0.1f, c.t});
    EXPECT_NEAR(bloc->m_oPositionModifier.m_fWeight, c.weight, 1e-6f) << c.t;
  }
  // The modifier takes the path's view: at 2.5 s the eye at (2.5, 0, 0) looks along +Z.
  bloc->Update(zSTimePair{0.1f, 2.5f});
  ExpectVec(bloc->m_oPositionModifier.m_v3Position, zCVec3(2.5f, 0.0f, 0.0f));
  ExpectVec(bloc->m_oPositionModifier.m_v3Target, zCVec3(2.5f, 0.0f, 1.0f));
  ExpectVec(bloc->m_oPositionModifier.m_v3Up, zCVec3(0.0f, 1.0f, 0.0f));
  EXPECT_EQ(bloc->m_oPositionModifier.m_fRemainingTime, -1.0f);
  // The modifier is a member of the bloc, so End has to take it out of the context's list before
  // the bloc is destroyed.
  bloc->End(kZeroTimePair);
  EXPECT_FALSE(Listed(&bloc->m_oPositionModifier));
}

// The split point is the second bloc's start time, which must be set before the call. The first
// bloc ends there and the second skips the part of the track already played.
TEST_F(CameraCineBlocs, ASplitTrimsThisBlocAndMovesTheSecondHalfsSkip) {
  auto first = NewPath(10.0f), second = NewPath(10.0f);
  for (zCCineBlocCamAnim* bloc : {first.get(), second.get()}) {
    bloc->m_fPlaySpeed = 2.0f;
    bloc->Prepare();
  }
  first->m_fStartTime = 1.0f;
  second->m_fStartTime = 4.0f;
  second->m_fSkipBegin = 0.5f;
  EXPECT_TRUE(first->CanSplit());
  // The first half lasts 4 - 1 = 3 s, which at speed 2 is 6 s of track. That leaves an end trim of
  // 10 - 6 = 4, and the second bloc's skip grows from 0.5 to 6.5.
  ASSERT_TRUE(first->ApplySplit(second.get()));
  EXPECT_FLOAT_EQ(first->GetDuration(), 3.0f);
  EXPECT_FLOAT_EQ(first->m_fSkipEnd, 4.0f);
  EXPECT_FLOAT_EQ(second->m_fSkipBegin, 6.5f);
  auto noise = NewBloc<zCCineBlocCamNoise>();
  EXPECT_FALSE(first->ApplySplit(noise.get())) << "only another camera animation is a second half";
}

// With a camera object named, the bloc moves that object and lists no modifier. The test first
// checks which names switch the mode on, then plays the path with a name that is found and one
// that is not.
TEST_F(CameraCineBlocs, CameraObjectModeDrivesTheBoundCameraObjectAndNothingElse) {
  AddContext();
  // The mode depends on the name alone, not on whether such an object exists: a bare prefix counts
  // as no name, while Nobody switches it on although nothing is called that.
  const struct {
    const char* name;
    bool mode;
  } names[] = {{"", false}, {"scene:", false}, {"level:", false}, {"Cam", true}, {"scene:Cam", true}, {"Nobody", true}};
  for (const auto& n : names) {
    auto bloc = NewBloc<zCCineBlocCamAnim>();
    bloc->m_pCamera.SetTargetName(zCString(n.name));
    EXPECT_EQ(bloc->IsCameraObjectMode(), n.mode) << n.name;
  }

  zCCameraGameObject camera;
  camera.m_sGoName = "Cam"_zl;
  // Prepare resolves the name among the scene's objects, so the camera must be listed before it.
  m_oScene.m_vpObjects.Append(&camera);
  for (const char* name : {"Cam", "Nobody"}) {
    SCOPED_TRACE(name);
    const bool bound = std::string(name) == "Cam";
    // Set anew in each round, because the first one leaves the camera on the path.
    camera.SetPosition(zCVec3(7.0f, 7.0f, 7.0f));
    auto bloc = NewPath(4.0f);
    bloc->m_pCamera.SetTargetName(zCString(name));
    bloc->m_fHeightFov = 45.0f;
    bloc->m_fRoll = 0.25f;
    bloc->Prepare();
    EXPECT_EQ(bloc->m_pCamera.Get(), bound ? &camera : nullptr);
    bloc->Begin(kZeroTimePair);
    // For the name that is not found this also means no falling back on the context's modifier.
    EXPECT_TRUE(m_oContext.m_vpModifiers.IsEmpty()) << "camera-object mode lists no modifier";
    bloc->Update(zSTimePair{0.1f, 1.0f});
    // After 1 s the path is at (1, 0, 0). Its keys hold the identity rotation, so the target below
    // lies one unit further along +Z.
    ExpectVec(camera.GetPosition(), bound ? zCVec3(1.0f, 0.0f, 0.0f) : zCVec3(7.0f, 7.0f, 7.0f));
    if (bound) {
      ExpectVec(camera.m_v3Target, zCVec3(1.0f, 0.0f, 1.0f));
      EXPECT_EQ(camera.m_fHeightFov, 45.0f);
      EXPECT_EQ(camera.m_fRoll, 0.25f);
    }
    // The game camera is still where SetUp put it.
    ExpectVec(m_oGame.m_oCamera.m_v3Position, zCVec3(9.0f, 9.0f, 9.0f));
    EXPECT_EQ(bloc->m_oPositionModifier.m_fWeight, 1.0f) << "the modifier is left as it was";
    bloc->End(kZeroTimePair);
    // Release drops the binding to the camera object, which outlives the bloc of each round.
    bloc->Release();
    EXPECT_FALSE(bloc->m_pCamera.IsBound());
  }
}

// No context is added, so Update writes the view into the game camera. The path is taken in the
// space of the reference object.
TEST_F(CameraCineBlocs, WithoutAContextThePathWritesTheGameCameraRelativeToItsReference) {
  zCPosRotGo reference;
  reference.m_sGoName = "Ship"_zl;
  reference.SetPosition(zCVec3(0.0f, 10.0f, 0.0f));
  m_oScene.m_vpObjects.Append(&reference);
  auto bloc = NewPath(4.0f);
  bloc->m_pReference.SetTargetName("Ship"_zl);
  bloc->m_fHeightFov = 50.0f;
  bloc->Prepare();
  EXPECT_EQ(bloc->m_pCameraContext, nullptr);
  // Switched on beforehand, so that finding it off afterwards shows that the bloc cleared it.
  m_oGame.m_oCamera.m_bExplicit = true;
  bloc->Begin(kZeroTimePair);
  bloc->Update(zSTimePair{0.1f, 2.0f});
  const zCCamera& camera = m_oGame.m_oCamera;
  // The path's own point at 2 s is (2, 0, 0); the reference at height 10 lifts both the eye and
  // the target.
  ExpectVec(camera.m_v3Position, zCVec3(2.0f, 10.0f, 0.0f));
  ExpectVec(camera.m_v3Target, zCVec3(2.0f, 10.0f, 1.0f));
  ExpectVec(camera.m_v3Up, zCVec3(0.0f, 1.0f, 0.0f));
  EXPECT_EQ(camera.m_fFov, 50.0f);
  EXPECT_FALSE(camera.m_bExplicit);
  // The distance is that from the eye to the target, which is one unit ahead.
  EXPECT_FLOAT_EQ(camera.m_fDistance, 1.0f);
  bloc->End(kZeroTimePair);
  bloc->Release();
}

// Records two keys from the game camera, one with a direction and one without, and then clears
// them.
TEST_F(CameraCineBlocs, RecordingAppendsTheGameCamerasViewAndClearingForgetsIt) {
  auto bloc = NewBloc<zCCineBlocCamAnim>();
  EXPECT_TRUE(bloc->CanRecord());
  // From z = -5 towards the origin the view runs along +Z with Y up, which the matrix rows below
  // must give back.
  m_oGame.m_oCamera.SetEye(zCVec3(0.0f, 0.0f, -5.0f));
  m_oGame.m_oCamera.LookAt(zCVec3(0.0f, 0.0f, 0.0f), true);
  bloc->RecordKey(0.5f);
  // A camera on its own target has no direction: identity at its eye.
  m_oGame.m_oCamera.SetEye(zCVec3(1.0f, 2.0f, 3.0f));
  m_oGame.m_oCamera.LookAt(zCVec3(1.0f, 2.0f, 3.0f), true);
  bloc->RecordKey(1.5f);
  const zCAnimationTrack& track = bloc->m_oInternalTrack;
  ASSERT_EQ(track.m_vKeys.GetCount(), 2u);
  EXPECT_EQ(track.m_vKeyTimes[1], 1.5f);
  // The track length follows the last recorded time without another Prepare.
  EXPECT_EQ(bloc->m_fTrackLength, 1.5f);
  ExpectVec(track.m_vKeys[0].m_v3Position, zCVec3(0.0f, 0.0f, -5.0f));
  zCMatrix4 m;
  // Compared through the matrix and not by the quaternion's components, because a quaternion and
  // its negative stand for the same rotation. Row 2 is the view direction and row 1 the up vector.
  zCMatrix4::SetRotationQuat(m, track.m_vKeys[0].m_oRotation);
  ExpectVec(m.GetRow(2), zCVec3(0.0f, 0.0f, 1.0f), 1e-5f);
  ExpectVec(m.GetRow(1), zCVec3(0.0f, 1.0f, 0.0f), 1e-5f);
  ExpectVec(track.m_vKeys[1].m_v3Position, zCVec3(1.0f, 2.0f, 3.0f));
  // A unit quaternion with w = 1 has no other part left, so this is the identity.
  EXPECT_EQ(track.m_vKeys[1].m_oRotation.m_fW, 1.0f);

  // Trims that fitted the old recording would cut into the next one, so clearing has to reset them
  // along with the keys.
  bloc->m_fSkipBegin = 0.25f;
  bloc->m_fSkipEnd = 0.25f;
  bloc->ClearRecording();
  EXPECT_TRUE(track.m_vKeys.IsEmpty());
  EXPECT_TRUE(track.m_vKeyTimes.IsEmpty());
  EXPECT_EQ(bloc->m_fSkipBegin + bloc->m_fSkipEnd, 0.0f);
}

// Each key's value is the length of the step that leads to it, divided by the largest step.
TEST_F(CameraCineBlocs, ThePreviewOfAThreeKeyPathIsNormalisedByItsLargestStep) {
  auto bloc = NewBloc<zCCineBlocCamAnim>();
  AddPathKey(bloc->m_oInternalTrack, 0.0f, zCVec3(0.0f, 0.0f, 0.0f));
  AddPathKey(bloc->m_oInternalTrack, 1.0f, zCVec3(1.0f, 0.0f, 0.0f));
  AddPathKey(bloc->m_oInternalTrack, 2.0f, zCVec3(3.0f, 0.0f, 0.0f));
  bloc->Prepare();
  zCTArray<zSCineCurvePoint> points;
  bloc->GetCurvePoints(points);
  ASSERT_EQ(points.GetCount(), 3u);
  // The steps are 1 and 2 long, so the values are 1 / 2 = 0.5 and 2 / 2 = 1. The first key has no
  // step before it and gets 0.
  const zSCineCurvePoint expected[] = {{0.0f, 0.0f}, {1.0f, 0.5f}, {2.0f, 1.0f}};
  for (zUInt i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(points[i].m_fTime, expected[i].m_fTime) << i;
    EXPECT_FLOAT_EQ(points[i].m_fValue, expected[i].m_fValue) << i;
  }
  // A skipped first key leaves the window; the time scale is the play speed.
  bloc->m_fSkipBegin = 0.5f;
  // The key at 0 falls before the skip of 0.5 and is dropped. The others are shifted by the skip
  // and divided by the speed: (1 - 0.5) / 0.5 = 1 and (2 - 0.5) / 0.5 = 3.
  bloc->m_fPlaySpeed = 0.5f;
  points.Clear();
  bloc->GetCurvePoints(points);
  ASSERT_EQ(points.GetCount(), 2u);
  EXPECT_FLOAT_EQ(points[0].m_fTime, 1.0f);
  EXPECT_FLOAT_EQ(points[1].m_fTime, 3.0f);
  EXPECT_FLOAT_EQ(points[1].m_fValue, 1.0f);
}

// First takes a full record through each save format and back, then cuts the text down to the
// shape of version 1.0.
TEST_F(CameraCineBlocs, APathOfVersionOneZeroLoadsWithoutTrackAndWithLaterFieldsAtTheirDefaults) {
  auto source = NewPath(4.0f);
  source->m_pCamera.SetTargetName("Cam"_zl);
  // The members from here on are set away from their defaults, so that a lost one shows after the
  // round trip and a default after the old load is known not to come from the source.
  source->m_fSkipBegin = 1.0f;
  source->m_fEaseInOut = 2.0f;
  source->m_fIntensity = 0.5f;
  source->m_fHeightFov = 30.0f;
  source->m_fPlaySpeed = 3.0f;
  source->m_fRoll = 0.5f;
  source->m_pReference.SetTargetName("Ship"_zl);
  const std::string text = zTestSaveText(*source);
  for (const zSTestFormat& format : kTestFormats) {
    zCCineBlocCamAnim loaded;
    ASSERT_TRUE(format.pfnLoad(loaded, format.pfnSave(*source))) << format.pszName;
    // The result of a load is judged by saving it again in the same format.
    EXPECT_EQ(format.pfnSave(loaded), format.pfnSave(*source)) << format.pszName;
  }

  // Version 1.0: the bloc base, the animation, a duration nothing reads, the camera; nothing after.
  std::string old = text.substr(0, text.find("\n", text.find("m_sTargetName=Cam")) + 1) + "}\n";
  // The header must name the old version, or the reader would expect the later fields that were
  // cut off.
  old = zCineTestReplace(old, "zCCineBlocCamAnim[20908179](1.8)", "zCCineBlocCamAnim[20908179](1.0)");
  // The extra duration line goes where version 1.0 has it, between the animation and the camera.
  // If it were not consumed there, the camera name read after it would not come out right.
  old.insert(old.find("\t\tint|iVersion=2"), "\tfloat|fDuration=12.000000\n");
  zCCineBlocCamAnim loaded;
  ASSERT_TRUE(zTestLoadText(loaded, old)) << old;
  EXPECT_STREQ(loaded.m_pCamera.GetTargetName().GetText(), "Cam");
  // The source had two keys, but a 1.0 record holds no track, so none may appear.
  EXPECT_TRUE(loaded.m_oInternalTrack.m_vKeys.IsEmpty());
  EXPECT_EQ(loaded.m_fSkipBegin, 0.0f);
  EXPECT_EQ(loaded.m_fEaseInOut, 0.0f);
  EXPECT_EQ(loaded.m_fIntensity, 1.0f);
  EXPECT_EQ(loaded.m_fHeightFov, 70.0f);
  EXPECT_EQ(loaded.m_fPlaySpeed, 1.0f);
  EXPECT_EQ(loaded.m_fRoll, 0.0f);
  EXPECT_TRUE(loaded.m_pReference.GetTargetName().IsEmpty());
}

// ---------------------------------------------------------------------------------------------------
// Point animation

TEST_F(CameraCineBlocs, HalfwayThePointMoveIsBetweenThePointsAndTheRollsWithTheRolledUp) {
  AddContext();
  // The roll runs from 0 to rollEnd in radians, so halfway it is 0.5. The up vector then has cos
  // 0.5 = 0.8775826 along Y and sin 0.5 = 0.4794255 along the horizontal side direction (1, 0, -1)
  // / sqrt 2, which makes 0.3390050 on X and -0.3390050 on Z.
  const struct {
    zFloat rollEnd;
    zCVec3 up;
  } cases[] = {{1.0f, zCVec3(0.3390050f, 0.8775826f, -0.3390050f)}, {0.0f, zCVec3(0.0f, 1.0f, 0.0f)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rollEnd);
    auto bloc = NewBloc<zCCamAnimPointsCineBloc>();
    bloc->m_fDuration = 4.0f;
    bloc->m_fRollEnd = c.rollEnd;
    bloc->m_fFov = 40.0f;
    bloc->Prepare();
    bloc->Begin(kZeroTimePair);
    ASSERT_TRUE(Listed(&bloc->m_oPositionModifier));
    // Set to 0 so that the 1 expected below can only come from Update.
    bloc->m_oPositionModifier.m_fWeight = 0.0f;
    bloc->Update(zSTimePair{0.1f, 2.0f});
    const zCPositionCameraModifier& m = bloc->m_oPositionModifier;
    // The default points are (5, 0, 0) and (0, 0, 5). At 2 s of 4 the ease gives one half, which
    // is the midpoint.
    ExpectVec(m.m_v3Position, zCVec3(2.5f, 0.0f, 2.5f));
    ExpectVec(m.m_v3Target, zCVec3(0.0f, 0.0f, 0.0f));
    ExpectVec(m.m_v3Up, c.up);
    EXPECT_EQ(m.m_fWeight, 1.0f);
    EXPECT_EQ(m.m_fFov, 40.0f);
    // Eased, a quarter of the way is less than a quarter of the move.
    bloc->Update(zSTimePair{0.1f, 1.0f});
    // X falls from 5 to 0 over the move. At a quarter of the time the eased share is below 0.25,
    // so x is still above 3.75, which the next line checks without relying on the ease function.
    EXPECT_NEAR(m.m_v3Position.m_fX, 5.0f - 5.0f * zCineCameraEase(0.25f), 1e-5f);
    EXPECT_GT(m.m_v3Position.m_fX, 5.0f * 0.75f);
    bloc->End(kZeroTimePair);
    EXPECT_TRUE(m_oContext.m_vpModifiers.IsEmpty());
  }
}

// The same move without a context and without an ease, at the default duration, where 0.5 s is
// half the way.
TEST_F(CameraCineBlocs, WithoutAContextThePointMoveWritesTheGameCamera) {
  auto bloc = NewBloc<zCCamAnimPointsCineBloc>();
  bloc->m_bEaseInOut = false;
  bloc->Prepare();
  bloc->Begin(kZeroTimePair);
  bloc->Update(zSTimePair{0.1f, 0.5f});
  const zCCamera& camera = m_oGame.m_oCamera;
  ExpectVec(camera.m_v3Position, zCVec3(2.5f, 0.0f, 2.5f));
  ExpectVec(camera.m_v3Target, zCVec3(0.0f, 0.0f, 0.0f));
  ExpectVec(camera.m_v3Up, zCVec3(0.0f, 1.0f, 0.0f));
  EXPECT_EQ(camera.m_fFov, 70.0f);
  // Past its end it stays at the end.
  bloc->Update(zSTimePair{0.1f, 3.0f});
  // The time is held at the end of the move and not carried on past the last point.
  ExpectVec(camera.m_v3Position, zCVec3(0.0f, 0.0f, 5.0f));
  bloc->End(kZeroTimePair);
  // A bloc without a cinematic writes nothing at all.
  zCCamAnimPointsCineBloc alone;
  // Without a cinematic there is no way to a scene or a game, so the whole sequence has to run
  // without either. The camera stays where the bloc before it left it.
  alone.Prepare();
  alone.Begin(kZeroTimePair);
  alone.Update(zSTimePair{0.1f, 0.5f});
  alone.End(kZeroTimePair);
  ExpectVec(camera.m_v3Position, zCVec3(0.0f, 0.0f, 5.0f));
}

// The camera symbol logged as one call: apex, base centre and angle.
class zCPyramidRecordingDrawer : public zCRecordingDrawer {
 public:
  void DrawPyramid(const zCVec3& apex, const zCVec3& base, zFloat angle, const zSDrawParams& params) override {
    // The test reads the apex as the call's first point, the base centre as its second and the
    // angle as its value.
    Log("Pyramid", {apex, base}, angle, params.m_cColor, {}, params);
  }
};

// Checks the order, the points and the parameters of the drawn calls. The bloc has no cinematic
// here, since drawing uses only its own points and field of view.
TEST_F(CameraCineBlocs, ThePointMoveDrawsItsPathSightLinesAndACameraAtEachEndInTheSelectionsParameters) {
  zCCamAnimPointsCineBloc bloc;
  bloc.m_v3StartPos = zCVec3(5.0f, 0.0f, 0.0f);
  bloc.m_v3StartTarget = zCVec3(0.0f, 0.0f, 0.0f);
  // A target on the eye has no direction: the camera looks down +Z.
  bloc.m_v3EndPos = zCVec3(0.0f, 2.0f, 5.0f);
  bloc.m_v3EndTarget = zCVec3(0.0f, 2.0f, 5.0f);
  bloc.m_fFov = 50.0f;
  zSGoDrawParams selection;
  selection.m_cColor = zCColor(1.0f, 0.0f, 0.0f, 1.0f);
  // Two different colours are given, so the checks below can tell which one is used: the one of
  // the inner draw parameters, not the selection's own red.
  selection.m_oDrawParams.m_cColor = zCColor(0.25f, 0.5f, 0.75f, 1.0f);
  selection.m_oDrawParams.m_fWidth = 3.0f;
  zCPyramidRecordingDrawer drawer;
  bloc.DrawDebug(drawer, selection);

  // Each pyramid's base centre lies one unit from the eye along the view: from (5, 0, 0) towards
  // the origin that is (4, 0, 0), and from (0, 2, 5) along +Z it is (0, 2, 6).
  const struct {
    const char* op;
    zCVec3 from, to;
  } expected[] = {{"Line", bloc.m_v3StartPos, bloc.m_v3EndPos},
                  {"Line", bloc.m_v3StartPos, bloc.m_v3StartTarget},
                  {"Line", bloc.m_v3EndPos, bloc.m_v3EndTarget},
                  {"Pyramid", bloc.m_v3StartPos, zCVec3(4.0f, 0.0f, 0.0f)},
                  {"Pyramid", bloc.m_v3EndPos, zCVec3(0.0f, 2.0f, 6.0f)}};
  ASSERT_EQ(drawer.calls.size(), std::size(expected));
  for (zSize i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    const zCRecordingDrawer::zSCall& call = drawer.calls[i];
    EXPECT_EQ(call.op, expected[i].op);
    ExpectVec(call.points[0], expected[i].from);
    ExpectVec(call.points[1], expected[i].to);
    if (call.op == "Pyramid") {
      EXPECT_EQ(call.value, 50.0f) << "the field of view is the full angle";
    }
    EXPECT_EQ(call.params.m_cColor, selection.m_oDrawParams.m_cColor);
    EXPECT_EQ(call.params.m_fWidth, 3.0f);
  }
}

TEST_F(CameraCineBlocs, TheFormerPointAnimationNameLoadsAtOneOneOnly) {
  zCCamAnimPointsCineBloc source;
  // These two values differ from the defaults, so a load that skipped them would be noticed.
  source.m_v3StartTarget = zCVec3(1.0f, 2.0f, 3.0f);
  source.m_fRollEnd = 0.75f;
  const std::string text = zTestSaveText(source);
  const std::string header = "zCCamAnimPointsCineBloc[133883579](1.1)";
  for (const char* version : {"1.1", "1.0"}) {
    SCOPED_TRACE(version);
    // Only the name and the version in the header change; the id and the body stay as they were
    // saved.
    const std::string old = zCineTestReplace(text, header, "zCCineBlocCamAnimPoints[133883579](" + std::string(version) + ")");
    zCCamAnimPointsCineBloc loaded;
    testing::internal::CaptureStderr();
    const bool ok = zTestLoadText(loaded, old);
    const std::string errors = testing::internal::GetCapturedStderr();
    if (std::string(version) == "1.1") {
      ASSERT_TRUE(ok) << errors;
      ExpectVec(loaded.m_v3StartTarget, zCVec3(1.0f, 2.0f, 3.0f));
      EXPECT_EQ(loaded.m_fRollEnd, 0.75f);
    } else {
      EXPECT_FALSE(ok);
      EXPECT_LE(zTestErrorLines(errors), 1) << errors;
    }
  }
  // The current name at 1.0 holds a rotation after each point, and no targets.
  std::string v10 = zCineTestReplace(text, header, "zCCamAnimPointsCineBloc[133883579](1.0)");
  // Both texts are written exactly as a vector member is saved, because they are searched for in
  // the record: start is the zero vector, target the start target set above.
  const std::string start = "\t\tfloat|m_fX=0.000000\n\t\tfloat|m_fY=0.000000\n\t\tfloat|m_fZ=0.000000\n";
  const std::string target = "\t\tfloat|m_fX=1.000000\n\t\tfloat|m_fY=2.000000\n\t\tfloat|m_fZ=3.000000\n";
  const std::string rotation = "\t\tfloat|m_fX=0.1\n\t\tfloat|m_fY=0.2\n\t\tfloat|m_fZ=0.3\n\t\tfloat|m_fW=0.4\n";
  v10 = zCineTestReplace(v10, target, rotation);
  // The zero vector alone would not say which member is meant, so the Z line of the end position
  // in front of it is part of the search.
  v10 = zCineTestReplace(v10, "\t\tfloat|m_fZ=5.000000\n" + start, "\t\tfloat|m_fZ=5.000000\n" + rotation);
  zCCamAnimPointsCineBloc loaded;
  ASSERT_TRUE(zTestLoadText(loaded, v10)) << v10;
  ExpectVec(loaded.m_v3StartPos, zCVec3(5.0f, 0.0f, 0.0f));
  // The old record has no targets: its rotation is read and dropped, and the default stays instead
  // of (1, 2, 3).
  ExpectVec(loaded.m_v3StartTarget, zCVec3(0.0f, 0.0f, 0.0f));
  ExpectVec(loaded.m_v3EndPos, zCVec3(0.0f, 0.0f, 5.0f));
  // This value comes after both rotations, so reading it correctly shows that all four numbers of
  // each were consumed.
  EXPECT_EQ(loaded.m_fRollEnd, 0.75f);
}

// ---------------------------------------------------------------------------------------------------
// Noise

TEST_F(CameraCineBlocs, TheShakesWeightFollowsItsEnvelopeAndStaysZeroAtIntensityZero) {
  AddContext();
  auto bloc = NewBloc<zCCineBlocCamNoise>();
  bloc->Prepare();
  // With the default length of 5 s, intensity 2 and ease 1 the weight is 2 x 0.5 = 1 at 0.5 s, 2
  // in the middle and 0 at the end. Without an ease it is 2 from the first moment. Intensity 0
  // gives 0 whatever the ease.
  const struct {
    zFloat intensity, ease, t, weight;
  } cases[] = {
      {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 2.5f, 0.0f}, {0.0f, 2.5f, 0.5f, 0.0f},
      {2.0f, 0.0f, 0.0f, 2.0f}, {2.0f, 1.0f, 0.5f, 1.0f}, {2.0f, 1.0f, 2.5f, 2.0f}, {2.0f, 1.0f, 5.0f, 0.0f},
  };
  for (const auto& c : cases) {
    bloc->m_fMaxIntensity = c.intensity;
    bloc->m_fEaseInOut = c.ease;
    // Put to a value no row expects, so that an Update that failed to write the weight could not
    // pass on the result of the row before.
    bloc->m_oCamModifier.m_fWeight = 7.0f;
    bloc->Update(zSTimePair{0.1f, c.t});
    EXPECT_NEAR(bloc->m_oCamModifier.m_fWeight, c.weight, 1e-6f) << c.intensity << " " << c.ease << " " << c.t;
  }
}

// The preview is built from the duration and the ease alone, so the bloc needs neither a cinematic
// nor Prepare.
TEST_F(CameraCineBlocs, TheShakesPreviewHasFourCornersWithAnEaseAndTwoWithout) {
  zCCineBlocCamNoise bloc;
  bloc.m_fDuration = 6.0f;
  // With an ease of 1.5 the fall begins at 6 - 1.5 = 4.5. With no ease the ramps have no length,
  // and only the two ends at full value remain.
  const struct {
    zFloat ease;
    std::vector<std::pair<zFloat, zFloat>> points;
  } cases[] = {{1.5f, {{0.0f, 0.0f}, {1.5f, 1.0f}, {4.5f, 1.0f}, {6.0f, 0.0f}}}, {0.0f, {{0.0f, 1.0f}, {6.0f, 1.0f}}}};
  for (const auto& c : cases) {
    bloc.m_fEaseInOut = c.ease;
    zCTArray<zSCineCurvePoint> points;
    bloc.GetCurvePoints(points);
    std::vector<std::pair<zFloat, zFloat>> got;
    for (const zSCineCurvePoint& p : points) got.emplace_back(p.m_fTime, p.m_fValue);
    EXPECT_EQ(got, c.points) << c.ease;
  }
}

// Two shakes share the context with a modifier that belongs to no bloc, so removing the wrong
// entry, or more than one, would show.
TEST_F(CameraCineBlocs, EachShakeListsAndTakesBackExactlyItsOwnModifier) {
  AddContext();
  zCNoiseCameraModifier other;
  m_oContext.AddModifier(&other);
  auto a = NewBloc<zCCineBlocCamNoise>(), b = NewBloc<zCCineBlocCamNoise>();
  a->Prepare();
  b->Prepare();
  a->Begin(kZeroTimePair);
  b->Begin(kZeroTimePair);
  ASSERT_EQ(m_oContext.m_vpModifiers.GetCount(), 3u);
  a->End(kZeroTimePair);
  ASSERT_EQ(m_oContext.m_vpModifiers.GetCount(), 2u);
  // After the first shake ends, the remaining two are still in the order they were added in.
  EXPECT_EQ(m_oContext.m_vpModifiers[0], &other);
  EXPECT_EQ(m_oContext.m_vpModifiers[1], &b->m_oCamModifier);
  EXPECT_FALSE(a->m_bActive);
  b->End(kZeroTimePair);
  EXPECT_EQ(m_oContext.m_vpModifiers.GetCount(), 1u);
  EXPECT_EQ(b->m_oCamModifier.m_fRemainingTime, -1.0f);

  // A scene without a camera context: the shake does nothing.
  m_oScene.RemoveContext(&m_oContext);
  // The context has just been removed by hand, so TearDown must not do it again.
  m_bContextAdded = false;
  auto lone = NewBloc<zCCineBlocCamNoise>();
  lone->Prepare();
  EXPECT_EQ(lone->m_pCameraContext, nullptr);
  lone->Begin(kZeroTimePair);
  lone->Update(zSTimePair{0.1f, 1.0f});
  lone->End(kZeroTimePair);
  // The context object still holds the unrelated modifier although it has left the scene, so a
  // count of 1 shows that the lone shake added nothing.
  EXPECT_EQ(m_oContext.m_vpModifiers.GetCount(), 1u);
}

// Copies each bloc through its meta class, as code that knows only the base type would, and
// compares the saved texts.
TEST_F(CameraCineBlocs, CopiesOfThePointAndShakeBlocsKeepEveryMember) {
  zCCamAnimPointsCineBloc points;
  points.m_v3EndTarget = zCVec3(1.0f, 2.0f, 3.0f);
  points.m_fRollStart = 0.5f;
  points.m_fDuration = 3.0f;
  zCCineBlocCamNoise noise;
  noise.m_oCamModifier.m_v3RollFrequency = zCVec3(4.0f, 5.0f, 6.0f);
  noise.m_fMaxIntensity = 0.25f;
  for (zICineBloc* source : {static_cast<zICineBloc*>(&points), static_cast<zICineBloc*>(&noise)}) {
    zCMetaClass* meta = source->GetMetaClass();
    void* memory = meta->Alloc();
    // CopyConstruct builds the copy in memory obtained from the same meta class; zDeleteInstance
    // below ends both the object and its memory.
    auto* copy = static_cast<zISerializable*>(meta->CopyConstruct(memory, source));
    ASSERT_NE(copy, nullptr) << meta->GetName().GetText();
    EXPECT_EQ(zTestSaveText(*copy), zTestSaveText(*source));
    zDeleteInstance(*meta, copy);
  }
}

// ---------------------------------------------------------------------------------------------------
// Damaged records

TEST_F(CameraCineBlocs, CutOrForeignRecordsOfEachBlocAreRefusedWithOneLine) {
  auto path = NewPath(2.0f);
  path->m_pReference.SetTargetName("Ship"_zl);
  zCCamAnimPointsCineBloc points;
  zCCineBlocCamNoise noise;
  // The headers stop after the major version, so the search does not depend on the minor version
  // each class is saved with.
  const struct {
    zISerializable* bloc;
    std::string header;
  } blocs[] = {{path.get(), "zCCineBlocCamAnim[20908179](1."},
               {&points, "zCCamAnimPointsCineBloc[133883579](1."},
               {&noise, "zCCineBlocCamNoise[110888494](1."}};
  for (const auto& b : blocs) {
    SCOPED_TRACE(b.header);
    zExpectEveryCutFailsWithOneErrorLine(*b.bloc);
    const std::string text = zTestSaveText(*b.bloc);
    const size_t at = text.find(b.header);
    ASSERT_NE(at, std::string::npos);
    // Drops the three characters of the opened version, so that a whole one can be put in its
    // place.
    const std::string stem = b.header.substr(0, b.header.size() - 3);
    for (const char* version : {"(1.9)", "(2.0)"}) {
      std::string foreign = text;
      // The replaced stretch runs from the start of the header up to and including the closing
      // bracket, whatever the length of the minor version.
      foreign.replace(at, text.find(')', at) + 1 - at, stem + version);
      zCMetaClass* meta = b.bloc->GetMetaClass();
      // Only the base type is known in this loop, so the meta class makes the fresh object to load
      // into, and zDeleteInstance takes it away again.
      auto* loaded = static_cast<zISerializable*>(zNewInstance(*meta));
      const std::vector<std::string> errors = zCineTestErrorLines([&] { EXPECT_FALSE(zTestLoadText(*loaded, foreign)) << version; });
      EXPECT_EQ(errors.size(), 1u) << version;
      zDeleteInstance(*meta, loaded);
    }
  }
}

// A cinematic of two camera blocs whose second record is damaged: the load is refused with one
// line and the cinematic keeps the bloc it had.
TEST_F(CameraCineBlocs, ACinematicWithADamagedCameraBlocKeepsWhatItHad) {
  zCCinematic source;
  for (int i = 0; i < 2; ++i) {
    auto* bloc = static_cast<zCCineBlocCamNoise*>(zNewInstance(*zCCineBlocCamNoise::GetStaticMetaClass()));
    bloc->m_pOwnerCinematic = &source;
    // The durations are 1 and 2, so the line of the second bloc can be told from that of the
    // first.
    bloc->m_fDuration = 1.0f + zFloat(i);
    source.m_vpBlocs.Append(bloc);
  }
  const std::string text = zTestSaveGraphText(source);
  const size_t second = text.find("SingleObject1=");
  ASSERT_NE(second, std::string::npos);
  std::string damaged = text;
  // The search starts at the second object, so the first record stays whole and is read before the
  // load fails. 26 is the length of the text being replaced.
  damaged.replace(damaged.find("float|m_fDuration=2.000000", second), 26, "float|m_fDuration=two");
  zCCinematic loaded;
  // Of a different class than the blocs in the file, so the class alone tells whether the
  // cinematic kept its own bloc or took one from the damaged file.
  auto* had = static_cast<zCCamAnimPointsCineBloc*>(zNewInstance(*zCCamAnimPointsCineBloc::GetStaticMetaClass()));
  had->m_pOwnerCinematic = &loaded;
  loaded.m_vpBlocs.Append(had);
  const std::vector<std::string> errors = zCineTestErrorLines([&] { EXPECT_FALSE(zTestLoadGraphText(loaded, damaged)); });
  EXPECT_EQ(errors.size(), 1u);
  ASSERT_EQ(loaded.m_vpBlocs.GetCount(), 1u);
  // What it had, as its own copy: a refused load leaves the cinematic as it was.
  EXPECT_EQ(loaded.m_vpBlocs[0]->GetMetaClass(), zCCamAnimPointsCineBloc::GetStaticMetaClass());
  // The back pointer must still name this cinematic, since the blocs reach the scene and the game
  // through it.
  EXPECT_EQ(loaded.m_vpBlocs[0]->m_pOwnerCinematic, &loaded);
}

}  // namespace
