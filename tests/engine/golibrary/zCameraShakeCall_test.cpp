// Camera shakes: what a run puts into the scene's camera context, how long it shakes the camera,
// what running twice does, what stopping takes away, and the call's saved form.

#include "engine/golibrary/zCameraShakeCall.h"

#include "engine/golibrary/zCameraSceneContext.h"
#include "engine/golibrary/zDetectorGo.h"
#include "zLogicTestWorld.h"
#include "zTestSerialize.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs a camera shake call against a small scene and checks what the camera context's modifier
// list and its camera hold afterwards. zSShakeWorld builds the scene. The tests' Execute calls put
// the call's one noise modifier into the list, and Frame applies that list to a freshly reset
// camera, so an eye away from the origin comes from a modifier. Entries counts how often the
// modifier is listed. The saved-form tests need no scene: they write and read the call on its own.
void PrepareShakeClasses() {
  zPrepareGameClasses<zCPosRotGo, zIGoState, zCGoStateDetectorGo, zCDetectorGo, zCCameraShakeCall>();
}

// A scene with a camera context whose camera stands at the origin looking down -z, and a shake
// call on the enters signal of an idle detector, which the tests run by hand.
struct zSShakeWorld {
  explicit zSShakeWorld(bool withContext = true) : withContext(withContext) {
    // The classes are prepared before the call is made through its meta class, and the context
    // joins the scene before the holder does, so that the call can find it once the scene is
    // registered and started.
    PrepareShakeClasses();
    if (withContext) world.scene.AddContext(&context);
    holder = world.Add<zCDetectorGo>("Holder", 0);
    holder->m_bInitiallyActive = false;
    shake = static_cast<zCCameraShakeCall*>(zNewInstance(*zCCameraShakeCall::GetStaticMetaClass()));
    holder->m_oTargetEnters.AddCall(shake);
    world.scene.PostRegisterAll();
    world.scene.Start();
  }
  ~zSShakeWorld() {
    // The world ends while the context is still in its scene, and the context is taken out only if
    // the constructor put it in.
    zTestEndWorld(world);
    if (withContext) world.scene.RemoveContext(&context);
  }
  // Puts the scene camera back where the test left it, then runs the frame's modifiers.
  void Frame(zFloat dt = 0.25f) {
    time.m_fDt = dt;
    time.m_fTime += dt;
    context.m_oCamera.SetEye(zCVec3::Zero);
    context.m_oCamera.SetTarget(zCVec3(0.0f, 0.0f, -10.0f), false);
    zApplyCameraModifiers(context.m_vpModifiers, &time, &context.m_oCamera);
  }
  zUInt32 Entries() const {
    zUInt32 n = 0;
    // Counts entries, not different modifiers: the call owns a single m_oNoise, and each run can
    // list the same pointer once more, so the result can be 2.
    for (zICameraModifier* modifier : context.m_vpModifiers) n += modifier == &shake->m_oNoise;
    return n;
  }

  bool withContext;
  zCCameraSceneContext context;
  zSTestWorld world;
  zCDetectorGo* holder = nullptr;
  zCCameraShakeCall* shake = nullptr;
  zSTimePair time{0.0f, 0.0f};
};

TEST(zCameraShakeCall, WithTheDefaultsARunListsTheModifierForOneSecondAndTheCameraStaysStill) {
  zSShakeWorld w;
  EXPECT_EQ(w.shake->m_fLifeTime, 1.0f);
  EXPECT_EQ(w.shake->m_oNoise.m_fWeight, 1.0f);
  EXPECT_EQ(w.shake->m_oNoise.m_fRemainingTime, -1.0f);
  ASSERT_EQ(w.shake->GetContext(), &w.context);
  w.shake->Execute();
  EXPECT_EQ(w.Entries(), 1u);
  for (int i = 0; i < 3; ++i) {
    w.Frame();
    EXPECT_EQ(w.context.m_oCamera.m_v3Position, zCVec3::Zero);
  }
  EXPECT_EQ(w.Entries(), 1u) << "0.75 s of 1";
  // The fourth frame uses up the life, 4 * 0.25 s = 1 s, and the entry goes in that same frame.
  w.Frame();
  EXPECT_EQ(w.Entries(), 0u);
}

TEST(zCameraShakeCall, AMoveAmountAlongXMovesTheEyeAlongXOnlyAndOnlyWhileTheLifeLasts) {
  zSShakeWorld w;
  w.shake->m_oNoise.m_v3MoveAmount = zCVec3(1.0f, 0.0f, 0.0f);
  w.shake->m_oNoise.m_v3MoveFrequency = zCVec3(1.0f, 1.0f, 1.0f);
  w.shake->Execute();
  bool moved = false;
  for (int i = 0; i < 4; ++i) {
    w.Frame();
    const zCVec3 eye = w.context.m_oCamera.m_v3Position;
    // A single frame's offset may happen to be 0, so one moved frame among the four is enough.
    moved = moved || eye.m_fX != 0.0f;
    EXPECT_NEAR(eye.m_fY, 0.0f, 1e-6f);
    EXPECT_NEAR(eye.m_fZ, 0.0f, 1e-6f);
  }
  EXPECT_TRUE(moved);
  for (int i = 0; i < 3; ++i) {
    w.Frame();
    EXPECT_EQ(w.context.m_oCamera.m_v3Position, zCVec3::Zero) << "the life ran out";
  }
  // An intensity of 0 leaves the camera still though the modifier is listed.
  w.shake->m_oNoise.m_fWeight = 0.0f;
  w.shake->Execute();
  w.Frame();
  EXPECT_EQ(w.Entries(), 1u);
  EXPECT_EQ(w.context.m_oCamera.m_v3Position, zCVec3::Zero);
}

TEST(zCameraShakeCall, RunningTwiceListsItTwiceTheLifeRunsOutTwiceAsFastAndTheOtherEntryShakesUntilTheStop) {
  zSShakeWorld w;
  w.shake->Execute();
  // The life left is 1 after the first run, 0.75 after this frame and 1 again after the second
  // run. From then on a frame takes 0.25 s once for each entry: 1, then 0.5, then 0, where one of
  // the two entries is removed.
  w.Frame();
  w.shake->Execute();
  EXPECT_EQ(w.Entries(), 2u);
  EXPECT_EQ(w.shake->m_oNoise.m_fRemainingTime, 1.0f) << "the second run started the life again";
  w.Frame();
  EXPECT_EQ(w.shake->m_oNoise.m_fRemainingTime, 0.5f) << "both entries count the one life down";
  w.Frame();
  EXPECT_EQ(w.Entries(), 1u);
  for (int i = 0; i < 8; ++i) w.Frame();
  EXPECT_EQ(w.Entries(), 1u) << "left with no life, the entry stays";
  // Stopping the call (its holder leaves the scene) takes one entry away.
  w.shake->Execute();
  ASSERT_EQ(w.Entries(), 2u);
  w.holder->Unregister();
  EXPECT_EQ(w.Entries(), 1u);
  EXPECT_EQ(w.shake->GetContext(), nullptr);
  w.shake->Execute();
  EXPECT_EQ(w.Entries(), 1u) << "stopped, it runs into nothing";
  // Registering the holder again gives the call its context back, which the next run shows by
  // adding a second entry.
  w.holder->Register();
  // A call that goes away takes its entry with it.
  w.shake->m_fLifeTime = 0.0f;
  w.shake->Execute();
  EXPECT_EQ(w.Entries(), 2u);
  w.holder->m_oTargetEnters.DestroyCalls();
  // The call is destroyed by now, so Entries, which reads it, can't be used, and the list's own
  // count stands in. The entry left over still points at the destroyed call's modifier, so the
  // list is emptied before the world ends.
  EXPECT_EQ(w.context.m_vpModifiers.GetCount(), 1u);
  w.context.m_vpModifiers.Clear();
}

TEST(zCameraShakeCall, ASceneWithoutACameraContextLeavesTheCallInert) {
  // The context is built but not added to the scene, so its list must stay empty even though the
  // call runs.
  zSShakeWorld w(false);
  EXPECT_EQ(w.shake->GetContext(), nullptr);
  w.shake->Execute();
  EXPECT_EQ(w.context.m_vpModifiers.GetCount(), 0u);
  zTestCallRuns().clear();
}

TEST(zCameraShakeCall, TheSignalsRunStartsTheShakeAfterTheDelay) {
  zSShakeWorld w;
  w.shake->m_fDelay = 0.5f;
  w.holder->m_oTargetEnters.Fire(zSGameCallContext::FromGameObject(w.holder));
  // One update of 0.3 s is short of the 0.5 s delay; the second brings the sum to 0.6 s, and the
  // call runs in it.
  const zSTimePair frame{0.3f, 0.0f};
  w.world.scene.Update(&frame);
  EXPECT_EQ(w.Entries(), 0u);
  w.world.scene.Update(&frame);
  EXPECT_EQ(w.Entries(), 1u);
}

// ---------------------------------------------------------------------------------------------------
// Saved form

void FillShake(zCCameraShakeCall& call) {
  // The values are exact in binary and fit in six decimals, so the text form loses nothing and the
  // tests can compare floats with EXPECT_EQ.
  call.m_fDelay = 0.25f;
  call.m_fLifeTime = 3.0f;
  call.m_oNoise.m_fWeight = 0.5f;
  call.m_oNoise.m_v3MoveAmount = zCVec3(1.0f, 2.0f, 3.0f);
  call.m_oNoise.m_v3MoveFrequency = zCVec3(4.0f, 5.0f, 6.0f);
  call.m_oNoise.m_v3RollAmount = zCVec3(0.125f, 0.25f, 0.5f);
  call.m_oNoise.m_v3RollFrequency = zCVec3(7.0f, 8.0f, 9.0f);
}

TEST(zCameraShakeCallSaved, TheFieldsAreWrittenInTheirOrderAndComeBackInBothFormats) {
  PrepareShakeClasses();
  zCCameraShakeCall stored;
  FillShake(stored);
  const std::string text = zTestSaveText(stored);
  // The weight is saved under the name m_fIntensity, not its member name. The text runs on to the
  // first component of the move frequency, which fixes the order life, intensity, move amount,
  // move frequency.
  const std::string body = "\tfloat|m_fLifeTime=3.000000\n\tfloat|m_oNoise.m_fIntensity=0.500000\n"
                           "\t\tfloat|m_fX=1.000000\n\t\tfloat|m_fY=2.000000\n\t\tfloat|m_fZ=3.000000\n"
                           "\t\tfloat|m_fX=4.000000\n";
  EXPECT_NE(text.find(body), std::string::npos) << text;
  // A missing m_fLifeTime would give npos, the largest value, and pass here, but the body found
  // above already contains it. A missing m_fDelay fails.
  EXPECT_LT(text.find("m_fDelay"), text.find("m_fLifeTime"));
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    zCCameraShakeCall loaded;
    ASSERT_TRUE(format.pfnLoad(loaded, format.pfnSave(stored)));
    EXPECT_EQ(loaded.m_fDelay, 0.25f);
    EXPECT_EQ(loaded.m_fLifeTime, 3.0f);
    EXPECT_EQ(loaded.m_oNoise.m_fWeight, 0.5f);
    EXPECT_EQ(loaded.m_oNoise.m_v3RollAmount, zCVec3(0.125f, 0.25f, 0.5f));
    EXPECT_EQ(loaded.m_oNoise.m_v3RollFrequency, zCVec3(7.0f, 8.0f, 9.0f));
    // Saving the loaded call again also covers the move amount and frequency, which are not
    // compared one by one.
    EXPECT_EQ(format.pfnSave(loaded), format.pfnSave(stored));
  }
  // A copy carries the values, not a context.
  zCCameraShakeCall copy(stored);
  EXPECT_EQ(zTestSaveText(copy), text);
  EXPECT_EQ(copy.GetContext(), nullptr);
  EXPECT_STREQ(zCCameraShakeCall::GetStaticMetaClass()->GetLabel().GetText(), "Camera shake");
}

TEST(zCameraShakeCallSaved, ACutOrDamagedRecordFailsWithOneErrorLine) {
  PrepareShakeClasses();
  zCCameraShakeCall stored;
  FillShake(stored);
  zExpectEveryCutFailsWithOneErrorLine(stored);
  zCCameraShakeCall loaded;
  testing::internal::CaptureStderr();
  // The word in place of the number makes the load fail, and the field keeps the constructor's 1
  // instead of the stored 3.
  EXPECT_FALSE(zTestLoadText(loaded, zTestReplace(zTestSaveText(stored), "m_fLifeTime=3.000000", "m_fLifeTime=long")));
  EXPECT_EQ(zTestErrorLines(testing::internal::GetCapturedStderr()), 1);
  EXPECT_EQ(loaded.m_fLifeTime, 1.0f) << "the value that failed is not taken";
}

}  // namespace
