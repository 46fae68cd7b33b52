// The ramp blocs: the method bloc hands the target ramp × magnitude while bound and nothing
// otherwise; the vibration bloc drives both pad levels directly or through an updater in the scene's
// list at its priority, which never outlives the bloc; curve points, a zero duration, and the saved
// forms with their older versions and cuts.
#include "engine/cine/zFloatRampCineBlocs.h"

#include "engine/input/zPadState.h"
#include "zCineMethodBlocs.h"
#include "zTestSerialize.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <memory>
#include <string>

namespace {

// Two kinds of bloc share one ramp here, and the tests follow where its value goes: the method
// bloc passes it to the world's target, and the vibration bloc to the global pad state. Prepare
// and Release frame the first, Begin and End the second. A vibration bloc with a priority writes
// through an updater in the scene's list, so its levels change when the list runs and not when the
// bloc is updated.
class zFloatRampCineBlocsTest : public ::testing::Test {
 protected:
  // The pad state is global, so levels left by one test would reach the next; it is reset on both
  // sides of each test.
  void SetUp() override { zGetPadState().Reset(); }
  void TearDown() override { zGetPadState().Reset(); }
  zSCineMethodWorld w;
};

// Both motors are returned as one pair, so a single comparison catches a bloc that drives just one
// of them.
std::pair<zFloat, zFloat> Levels() { return {zGetPadState().m_fLeftMotor, zGetPadState().m_fRightMotor}; }

// ---------------------------------------------------------------------------------------------------
// Method along the ramp

TEST_F(zFloatRampCineBlocsTest, AMethodBlocPlayedOverItsSecondHandsTheTargetZeroThenTheRampTimesMagnitudeUpToItsEnd) {
  auto* bloc = w.AddMethodBloc<zCFloatRampMethodCineBloc>();
  bloc->m_fMagnitude = 3.0f;
  // The cinematic is made longer than the one second bloc, so the bloc reaches its own end while
  // the cinematic still runs.
  w.cinematic.m_fDuration = 5.0f;
  w.cinematic.PrepareBlocs();
  w.cinematic.m_oPlayer.Play(false, 0.0f, true);
  // Four steps of 0.25 give five calls, because the value at time zero is handed over as well. At
  // 0.25 the ramp is 0.25, and times 3 that is 0.75. These numbers are exact in binary, which
  // allows the plain comparison.
  for (int i = 0; i < 4; ++i) w.cinematic.m_oPlayer.Update(zSTimePair{0.25f, 0.0f});
  EXPECT_EQ(w.target->m_afTaken, (std::vector<zFloat>{0.0f, 0.75f, 1.5f, 2.25f, 3.0f}));
  w.cinematic.ReleaseBlocs();
  // Released, the bloc forgets its target: updates reach no one.
  bloc->Update(zSTimePair{0.0f, 0.5f});
  EXPECT_EQ(w.target->m_afTaken.size(), 5u);
}

TEST_F(zFloatRampCineBlocsTest, AMethodBlocWithoutATargetOrAMethodDoesNothing) {
  // Each row breaks another link of the call: the name finds no object, the object has no such
  // method, or the id is zero.
  const struct {
    const char* name;
    const char* target;
    zUInt32 methodId;
  } cases[] = {{"no such object", "Nobody", zCCineTestTarget::kTakeId}, {"no such method", "Target", 0x7C1E00FF}, {"no method id", "Target", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* bloc = w.AddMethodBloc<zCFloatRampMethodCineBloc>(c.methodId);
    bloc->m_oDelegate.m_oTarget.SetTargetName(zCString(c.target));
    // The whole life is run, so Update and Release must also cope with a bloc that Prepare could
    // not bind.
    bloc->Prepare();
    bloc->Update(zSTimePair{0.0f, 0.5f});
    bloc->Release();
  }
  EXPECT_TRUE(w.target->m_afTaken.empty());
}

TEST_F(zFloatRampCineBlocsTest, ACopyCallsTheSameMethodOnceItIsPreparedItself) {
  auto* bloc = w.AddMethodBloc<zCFloatRampMethodCineBloc>();
  bloc->m_fMagnitude = 2.0f;
  bloc->Prepare();
  // Copied while the source is bound: the target's name and the method id come along, the binding
  // itself does not.
  std::unique_ptr<zCFloatRampMethodCineBloc> copy(new zCFloatRampMethodCineBloc(*bloc));
  bloc->Release();
  EXPECT_EQ(copy->m_oDelegate.GetBoundTarget(), nullptr);
  copy->Prepare();
  copy->Update(zSTimePair{0.0f, 1.0f});
  copy->Release();
  // The single 2.0 is the ramp's end, 1, times the magnitude of 2, and it came from the copy, as
  // the source was never updated.
  EXPECT_EQ(w.target->m_afTaken, (std::vector<zFloat>{2.0f}));
}

// ---------------------------------------------------------------------------------------------------
// Ramp values and curve points

TEST_F(zFloatRampCineBlocsTest, CurvePointsAreTheKeysOverTheDurationWithoutTheMagnitude) {
  zCInputPadVibrationCineBloc bloc;
  // The magnitude of 7 must not show in the points, which carry the bare ramp.
  bloc.m_fMagnitude = 7.0f;
  bloc.m_fDuration = 4.0f;
  zCTArray<zSCineCurvePoint> points;
  bloc.GetCurvePoints(points);
  // The default ramp has two keys, 0 at the start and 1 at the end. Key times are fractions of the
  // duration, so the last one lands at 1 × 4 = 4 seconds.
  ASSERT_EQ(points.GetCount(), 2u);
  EXPECT_EQ(points[0].m_fTime, 0.0f);
  EXPECT_EQ(points[0].m_fValue, 0.0f);
  EXPECT_EQ(points[1].m_fTime, 4.0f);
  EXPECT_EQ(points[1].m_fValue, 1.0f);
}

TEST_F(zFloatRampCineBlocsTest, ABlocOfNoOrANegativeDurationReadsTheRampAtItsEnd) {
  zCFloatRampMethodCineBloc bloc;
  // An end key of 0.25 tells the ramp's end apart from both its start and the default end value of
  // 1.
  bloc.m_oRamp.SetKey(1.0f, 0.25f);
  for (zFloat duration : {0.0f, -2.0f}) {
    bloc.m_fDuration = duration;
    // There is no usable fraction t / duration here, so the end is read whatever the time, zero
    // included.
    for (zFloat t : {0.0f, 0.5f}) EXPECT_EQ(bloc.GetRampValue(t), 0.25f) << duration << " at " << t;
  }
}

// ---------------------------------------------------------------------------------------------------
// Vibration

TEST_F(zFloatRampCineBlocsTest, AnUnscheduledVibrationBlocWritesBothLevelsClampedAndZeroAtItsEnd) {
  zCInputPadVibrationCineBloc bloc;
  bloc.m_fMagnitude = 2.0f;
  ASSERT_FALSE(bloc.IsScheduled());
  // A level is left standing beforehand, so the zero after Begin shows that Begin itself writes.
  zGetPadState().m_fLeftMotor = 0.9f;
  bloc.Begin(zSTimePair{0.0f, 0.0f});
  EXPECT_EQ(Levels(), std::make_pair(0.0f, 0.0f));
  // The level is the ramp times 2 and is held at 1: 0.25 gives 0.5, 0.5 gives just 1, and 0.75
  // would give 1.5.
  const struct {
    zFloat t, level;
  } steps[] = {{0.25f, 0.5f}, {0.5f, 1.0f}, {0.75f, 1.0f}, {1.0f, 1.0f}};
  for (const auto& s : steps) {
    bloc.Update(zSTimePair{0.25f, s.t});
    EXPECT_EQ(Levels(), std::make_pair(s.level, s.level)) << s.t;
  }
  // The ramp ends at full level, so without a write of zero in End the motors would keep running.
  bloc.End(zSTimePair{0.0f, 1.0f});
  EXPECT_EQ(Levels(), std::make_pair(0.0f, 0.0f));
  EXPECT_FALSE(bloc.m_bActive);
}

TEST_F(zFloatRampCineBlocsTest, ANegativeMagnitudeWritesZero) {
  zCInputPadVibrationCineBloc bloc;
  bloc.m_fMagnitude = -1.0f;
  bloc.Begin(zSTimePair{0.0f, 0.0f});
  // The levels are raised after Begin, so the zero below can only come from Update: 0.8 × -1 =
  // -0.8, held at 0.
  zGetPadState().m_fLeftMotor = zGetPadState().m_fRightMotor = 0.5f;
  bloc.Update(zSTimePair{0.0f, 0.8f});
  EXPECT_EQ(Levels(), std::make_pair(0.0f, 0.0f));
  bloc.End(zSTimePair{0.0f, 1.0f});
}

TEST_F(zFloatRampCineBlocsTest, AScheduledVibrationBlocWritesThroughItsUpdaterAtItsPriorityUntilItsEnd) {
  // The list runs from high priority to low, so 20 stands before 10 and 10 before 5.
  zCFrameDelegateUpdater before(20), after(5);
  w.world.scene.m_oUpdaters.Insert(&before);
  w.world.scene.m_oUpdaters.Insert(&after);
  auto* bloc = static_cast<zCInputPadVibrationCineBloc*>(zNewInstance(*zCInputPadVibrationCineBloc::GetStaticMetaClass()));
  // The bloc finds the scene through its cinematic; without this link Begin would have no list to
  // insert into.
  bloc->m_pOwnerCinematic = &w.cinematic;
  w.cinematic.m_vpBlocs.Append(bloc);
  bloc->m_fMagnitude = 2.0f;
  // The priority has to be set before Begin, since an active bloc refuses the change, as shown
  // further down.
  bloc->SetSchedulePriority(10);

  bloc->Begin(zSTimePair{0.0f, 0.0f});
  // The updater sits between those of priorities 20 and 5.
  auto* updater = dynamic_cast<zCCinePadVibrationUpdater*>(before.GetNext());
  ASSERT_NE(updater, nullptr);
  EXPECT_EQ(updater->GetPriority(), 10);
  EXPECT_EQ(updater->GetList(), &w.world.scene.m_oUpdaters);
  EXPECT_EQ(updater->GetNext(), &after);

  // The bloc only stores its time; the list writes it when it runs.
  bloc->Update(zSTimePair{0.25f, 0.25f});
  // The levels still hold the zero from the reset; only the run of the list brings 0.25 × 2 = 0.5.
  EXPECT_EQ(Levels(), std::make_pair(0.0f, 0.0f));
  w.world.scene.RunUpdaters(&kZeroTimePair);
  EXPECT_EQ(Levels(), std::make_pair(0.5f, 0.5f));

  // Changing the priority while active changes nothing, the updater's place included.
  bloc->SetSchedulePriority(1);
  EXPECT_EQ(bloc->m_iSchedulePriority, 10);
  EXPECT_EQ(updater->GetPriority(), 10);

  bloc->End(zSTimePair{0.0f, 1.0f});
  // End took the updater out and closed the gap. The updater pointer must not be used from here
  // on.
  EXPECT_EQ(before.GetNext(), &after);
  // Nothing writes the levels after the end: the last value stays where the list left it.
  zGetPadState().m_fLeftMotor = 0.125f;
  w.world.scene.RunUpdaters(&kZeroTimePair);
  EXPECT_EQ(zGetPadState().m_fLeftMotor, 0.125f);
  // Inactive, the priority can change again.
  bloc->SetSchedulePriority(1);
  EXPECT_EQ(bloc->m_iSchedulePriority, 1);
  // Both neighbours live on the stack, and the scene outlives them, so they must leave its list
  // before the test returns.
  w.world.scene.m_oUpdaters.Remove(&before);
  w.world.scene.m_oUpdaters.Remove(&after);
}

TEST_F(zFloatRampCineBlocsTest, AScheduledBlocDestroyedWhileActiveTakesItsUpdaterOutOfTheSceneList) {
  // The scene's own updaters stay.
  const zUInt32 others = w.world.scene.m_oUpdaters.GetCount();
  // This bloc is not added to the cinematic's blocs, so the test deletes it itself further down,
  // through the same meta class that made it.
  auto* bloc = static_cast<zCInputPadVibrationCineBloc*>(zNewInstance(*zCInputPadVibrationCineBloc::GetStaticMetaClass()));
  bloc->m_pOwnerCinematic = &w.cinematic;
  bloc->m_iSchedulePriority = 10;
  bloc->Begin(zSTimePair{0.0f, 0.0f});
  ASSERT_EQ(w.world.scene.m_oUpdaters.GetCount(), others + 1);
  // A copy made while the source is active has no updater of its own to drop: destroying it
  // leaves the source's in the list.
  std::unique_ptr<zCInputPadVibrationCineBloc> copy(new zCInputPadVibrationCineBloc(*bloc));
  // The active flag is copied although the updater is not, so the copy's Update has to cope with
  // being active without one.
  EXPECT_TRUE(copy->m_bActive);
  copy->Update(zSTimePair{0.1f, 0.5f});
  copy.reset();
  EXPECT_EQ(w.world.scene.m_oUpdaters.GetCount(), others + 1);
  // Deleted without a call to End: destruction alone has to remove the updater.
  zDeleteInstance(*bloc->GetMetaClass(), bloc);
  EXPECT_EQ(w.world.scene.m_oUpdaters.GetCount(), others);
  // A run of the list reaches nothing that is gone (the sanitizer builds tell).
  w.world.scene.RunUpdaters(&kZeroTimePair);
}

TEST_F(zFloatRampCineBlocsTest, AScheduledBlocWithoutAContextSceneSchedulesNothing) {
  // With no owner cinematic there is no scene. The bloc does not fall back to writing the pad
  // directly, so the levels stay at zero from the reset.
  zCInputPadVibrationCineBloc bloc;
  bloc.m_iSchedulePriority = 3;
  bloc.Begin(zSTimePair{0.0f, 0.0f});
  bloc.Update(zSTimePair{0.0f, 0.5f});
  bloc.End(zSTimePair{0.0f, 1.0f});
  EXPECT_EQ(Levels(), std::make_pair(0.0f, 0.0f));
}

// ---------------------------------------------------------------------------------------------------
// Saved forms

TEST_F(zFloatRampCineBlocsTest, BothRampBlocsRoundTripInBothFormats) {
  zCFloatRampMethodCineBloc method;
  method.m_fDuration = 2.5f;
  method.m_fStartTime = 1.0f;
  method.m_fMagnitude = -4.0f;
  // Time 0.5 lies between the two default keys, so this adds a third key and replaces neither.
  method.m_oRamp.SetKey(0.5f, 0.75f);
  method.m_oDelegate.m_uMethodId = 0x1234;
  method.m_oDelegate.m_oTarget.SetTargetName("level:Lamp"_zl);
  zCInputPadVibrationCineBloc vibration;
  vibration.m_fDuration = 0.5f;
  vibration.m_fMagnitude = 0.25f;
  // A negative number is an ordinary priority, distinct from the INT_MIN that stands for
  // unscheduled.
  vibration.m_iSchedulePriority = -7;
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    zCFloatRampMethodCineBloc loadedMethod;
    ASSERT_TRUE(format.pfnLoad(loadedMethod, format.pfnSave(method)));
    EXPECT_EQ(loadedMethod.m_fDuration, 2.5f);
    EXPECT_EQ(loadedMethod.m_fStartTime, 1.0f);
    EXPECT_EQ(loadedMethod.m_fMagnitude, -4.0f);
    EXPECT_EQ(loadedMethod.m_oRamp.GetCount(), 3u);
    // Time 1.25 of 2.5 is the ramp's middle, so this reads the added key. The magnitude of -4
    // takes no part in the ramp value.
    EXPECT_EQ(loadedMethod.GetRampValue(1.25f), 0.75f);
    EXPECT_EQ(loadedMethod.m_oDelegate.m_uMethodId, 0x1234u);
    EXPECT_STREQ(loadedMethod.m_oDelegate.m_oTarget.GetTargetName().GetText(), "level:Lamp");
    zCInputPadVibrationCineBloc loadedVibration;
    ASSERT_TRUE(format.pfnLoad(loadedVibration, format.pfnSave(vibration)));
    EXPECT_EQ(loadedVibration.m_fDuration, 0.5f);
    EXPECT_EQ(loadedVibration.m_fMagnitude, 0.25f);
    EXPECT_EQ(loadedVibration.m_iSchedulePriority, -7);
  }
}

TEST_F(zFloatRampCineBlocsTest, AVibrationFileOfVersionOneZeroLoadsUnscheduled) {
  zCInputPadVibrationCineBloc vibration;
  vibration.m_fMagnitude = 0.5f;
  // The priority of 12 must not survive, because its line is dropped below together with the
  // lowered version.
  vibration.m_iSchedulePriority = 12;
  const std::string text = zCineTestDropLines(
      zCineTestReplace(zTestSaveText(vibration), "zCInputPadVibrationCineBloc[119976523](1.1)", "zCInputPadVibrationCineBloc[119976523](1.0)"),
      "m_iSchedulePriority");
  zCInputPadVibrationCineBloc loaded;
  ASSERT_TRUE(zTestLoadText(loaded, text)) << text;
  EXPECT_EQ(loaded.m_fMagnitude, 0.5f);
  // A loaded 1.0 record ends up with the value that IsScheduled reads as no priority, so such a
  // bloc writes the pad directly.
  EXPECT_EQ(loaded.m_iSchedulePriority, INT_MIN);
  EXPECT_FALSE(loaded.IsScheduled());
}

TEST_F(zFloatRampCineBlocsTest, EveryCutOfASavedRampBlocFailsWithOneErrorLine) {
  zCFloatRampMethodCineBloc method;
  method.m_oDelegate.m_uMethodId = 0x1234;
  method.m_oDelegate.m_oTarget.SetTargetName("Lamp"_zl);
  zExpectEveryCutFailsWithOneErrorLine(method);
  // Left at its defaults, so the cuts also cover a record whose priority is INT_MIN.
  zCInputPadVibrationCineBloc vibration;
  zExpectEveryCutFailsWithOneErrorLine(vibration);
}

}  // namespace
