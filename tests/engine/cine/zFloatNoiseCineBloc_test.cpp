// The noise bloc: its value around the mean with the fades (the fade-in first), the same value for
// the same inputs, the editor curve for short, negative and huge durations, the method it calls,
// and its saved form in the stored order, with the fades of older files and cuts.
#include "engine/cine/zFloatNoiseCineBloc.h"

#include "common/math/zApproach.h"
#include "common/math/zNoise.h"
#include "zCineMethodBlocs.h"
#include "zTestSerialize.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// The expected values are rebuilt independently: Lattice recomputes the raw noise from a bloc's
// own frequency and phase, and each test applies magnitude, mean and fade on top. Most tests need
// only a bloc on the stack, since the value depends on nothing but its fields and the local time.
// The update test alone uses the world w, because a call needs a target to reach.
class zFloatNoiseCineBlocTest : public ::testing::Test {
 protected:
  zSCineMethodWorld w;
};

// The unfaded noise at the local time, straight from the lattice.
zFloat Lattice(const zCFloatNoiseMethodCineBloc& bloc, zFloat t) {
  // Frequency scales the time and phase is then subtracted: at t = 1 with frequency 3 and phase
  // 0.7 the coordinate is 2.3, between lattice points 2 and 3 with fraction 0.3.
  const zFloat x = t * bloc.m_fFrequency - bloc.m_fPhase;
  // The cast truncates toward zero. A coordinate of -2.3 gives n = -2 and fraction -0.3, where
  // rounding down would give -3 and 0.7 and so a different value; the expectation holds only with
  // truncation.
  const zInt32 n = zInt32(x);
  return zCosInterpolate(zSmoothNoise1(n), zSmoothNoise1(n + 1), x - zFloat(n));
}

TEST_F(zFloatNoiseCineBlocTest, TheValueIsTheMeanPlusTheScaledNoiseFadedInThenOut) {
  zCFloatNoiseMethodCineBloc bloc;
  bloc.m_fMean = 4.0f;
  bloc.m_fMagnitude = 2.0f;
  bloc.m_fFrequency = 3.0f;
  bloc.m_fPhase = 0.7f;
  bloc.m_fDuration = 2.0f;
  bloc.m_fFadeInDuration = 0.5f;
  bloc.m_fFadeOutDuration = 0.4f;
  // The fade-in factor is t / 0.5, so 0.25 gives 0.5. The fade-out begins at 2.0 - 0.4 = 1.6,
  // which leaves 1.5 at full strength, while 1.8 gives (2.0 - 1.8) / 0.4 = 0.5.
  const struct {
    zFloat t, fade;
  } cases[] = {{0.0f, 0.0f}, {0.25f, 0.5f}, {0.5f, 1.0f}, {1.0f, 1.0f}, {1.5f, 1.0f}, {1.8f, 0.5f}, {2.0f, 0.0f}};
  for (const auto& c : cases) {
    const zFloat v = Lattice(bloc, c.t) * 2.0f;
    EXPECT_FLOAT_EQ(bloc.GetValue(c.t), 4.0f + c.fade * v) << c.t;
  }
  // Compared exactly: a fade of zero removes the noise, so no rounding may remain.
  EXPECT_EQ(bloc.GetValue(0.0f), 4.0f) << "exactly the mean at the start";
  // A phase beyond t × frequency: the coordinate is negative and its fraction too.
  bloc.m_fPhase = 5.3f;
  // The coordinate is 3 - 5.3 = -2.3, and t = 1 lies between the two fades, so no fade factor is
  // applied.
  EXPECT_FLOAT_EQ(bloc.GetValue(1.0f), 4.0f + Lattice(bloc, 1.0f) * 2.0f);
}

TEST_F(zFloatNoiseCineBlocTest, DefaultsPassTheMeanAtTheStartAndTheSameInputsGiveTheSameValue) {
  zCFloatNoiseMethodCineBloc a;
  EXPECT_EQ(a.GetValue(0.0f), a.m_fMean);
  zCFloatNoiseMethodCineBloc b;
  // Two separate blocs are compared exactly, so a seed or counter kept per instance would break
  // this.
  for (zFloat t : {0.1f, 0.45f, 0.77f}) EXPECT_EQ(a.GetValue(t), b.GetValue(t)) << t;
  // The default fades last 0.3 of a one second bloc, which puts 0.45 in the unfaded middle.
  EXPECT_NE(a.GetValue(0.45f), a.m_fMean) << "the noise moves off the mean once faded in";
}

TEST_F(zFloatNoiseCineBlocTest, ABlocShorterThanItsFadesOnlyEverFadesIn) {
  zCFloatNoiseMethodCineBloc bloc;
  // A quarter second is shorter than the default fade-in of 0.3, so each sampled time falls inside
  // the fade-in. At the very end the factor is 0.25 / 0.3, about 0.83, and the value stops short
  // of returning to the mean.
  bloc.m_fDuration = 0.25f;
  for (zFloat t : {0.05f, 0.1f, 0.2f, 0.25f}) {
    // The fade-out alone would give (0.25 - t) / 0.3 of the noise; the fade-in gives t / 0.3.
    const zFloat noise = Lattice(bloc, t);
    EXPECT_FLOAT_EQ(bloc.GetValue(t), bloc.m_fMean + t / 0.3f * noise) << t;
  }
}

TEST_F(zFloatNoiseCineBlocTest, TheCurveHasAPointPerTenthOfASecondAndOneAtTheEndWithinBounds) {
  // The count is the number of whole tenths plus one for the end: 0.35 holds three tenths and
  // gives 4, and 0.05 holds none and gives 1. Zero and negative durations keep just the end point,
  // and a huge duration stops at 10000 + 1 so that the array stays bounded.
  const struct {
    zFloat duration;
    zUInt count;
  } cases[] = {{0.05f, 1u}, {0.0f, 1u}, {-5.0f, 1u}, {1.0f, 11u}, {0.35f, 4u}, {1e9f, 10001u}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.duration);
    zCFloatNoiseMethodCineBloc bloc;
    bloc.m_fDuration = c.duration;
    zCTArray<zSCineCurvePoint> points;
    bloc.GetCurvePoints(points);
    // Must stop the test on failure, because the next line indexes by the expected count.
    ASSERT_EQ(points.GetCount(), c.count);
    EXPECT_EQ(points[c.count - 1].m_fTime, c.duration);
    for (const zSCineCurvePoint& p : points) EXPECT_TRUE(std::isfinite(p.m_fValue));
  }
  // Points are the noise at half amplitude around 0.5, faded as the value is.
  zCFloatNoiseMethodCineBloc bloc;
  // A large magnitude and a shifted mean are set to show that neither enters the curve.
  bloc.m_fMagnitude = 9.0f;
  bloc.m_fMean = -3.0f;
  zCTArray<zSCineCurvePoint> points;
  bloc.GetCurvePoints(points);
  ASSERT_EQ(points.GetCount(), 11u);
  EXPECT_EQ(points[0].m_fValue, 0.5f);
  EXPECT_FLOAT_EQ(points[1].m_fTime, 0.1f);
  // Time 0.5 is past the fade-in and before the fade-out at 0.7, so the noise is only halved and
  // moved up by 0.5.
  EXPECT_FLOAT_EQ(points[5].m_fValue, Lattice(bloc, points[5].m_fTime) * 0.5f + 0.5f);
  EXPECT_FLOAT_EQ(points[10].m_fValue, 0.5f);
}

TEST_F(zFloatNoiseCineBlocTest, UpdatesCallTheTargetWithTheValueOnlyWhileBound) {
  auto* bloc = w.AddMethodBloc<zCFloatNoiseMethodCineBloc>();
  bloc->Update(zSTimePair{0.0f, 0.5f});
  EXPECT_TRUE(w.target->m_afTaken.empty()) << "not prepared";
  bloc->Prepare();
  // Of the three updates just this one falls between Prepare and Release, hence the single call
  // expected below. The second number of the pair is the local time that the value is taken at.
  bloc->Update(zSTimePair{0.0f, 0.5f});
  bloc->Release();
  bloc->Update(zSTimePair{0.0f, 0.5f});
  ASSERT_EQ(w.target->m_afTaken.size(), 1u);
  EXPECT_EQ(w.target->m_afTaken[0], bloc->GetValue(0.5f));
}

TEST_F(zFloatNoiseCineBlocTest, TheBlocRoundTripsInBothFormatsInItsStoredOrder) {
  // The seven numbers all differ from each other, so two fields swapped by the saving or the
  // loading would show.
  zCFloatNoiseMethodCineBloc bloc;
  bloc.m_fDuration = 3.0f;
  bloc.m_fMagnitude = 0.5f;
  bloc.m_fMean = -2.0f;
  bloc.m_fFrequency = 7.0f;
  bloc.m_fPhase = 0.125f;
  bloc.m_fFadeInDuration = 1.0f;
  bloc.m_fFadeOutDuration = 0.0f;
  bloc.m_oDelegate.m_uMethodId = 0x99;
  bloc.m_oDelegate.m_oTarget.SetTargetName("Lamp"_zl);
  const std::string text = zTestSaveText(bloc);
  const char* order[] = {"m_fDuration", "m_fMean", "m_fMagnitude", "m_fFrequency", "m_fPhase", "m_fFadeInDuration", "m_fFadeOutDuration", "m_uMethodId"};
  // Comparing each name with the one before it fixes the whole order, mean before magnitude
  // included.
  for (size_t i = 1; i < std::size(order); ++i) EXPECT_LT(text.find(order[i - 1]), text.find(order[i])) << order[i];
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    zCFloatNoiseMethodCineBloc loaded;
    ASSERT_TRUE(format.pfnLoad(loaded, format.pfnSave(bloc)));
    EXPECT_EQ(loaded.m_fDuration, 3.0f);
    EXPECT_EQ(loaded.m_fMagnitude, 0.5f);
    EXPECT_EQ(loaded.m_fMean, -2.0f);
    EXPECT_EQ(loaded.m_fFrequency, 7.0f);
    EXPECT_EQ(loaded.m_fPhase, 0.125f);
    EXPECT_EQ(loaded.m_fFadeInDuration, 1.0f);
    EXPECT_EQ(loaded.m_fFadeOutDuration, 0.0f);
    EXPECT_EQ(loaded.m_oDelegate.m_uMethodId, 0x99u);
    EXPECT_STREQ(loaded.m_oDelegate.m_oTarget.GetTargetName().GetText(), "Lamp");
  }
}

TEST_F(zFloatNoiseCineBlocTest, AFileOfVersionOneZeroKeepsTheFadesOfAThirdOfASecond) {
  zCFloatNoiseMethodCineBloc bloc;
  bloc.m_fMean = 2.0f;
  // Both fades are saved as 1.0, so a value that leaked from the source could not pass for the
  // default of 0.3.
  bloc.m_fFadeInDuration = 1.0f;
  bloc.m_fFadeOutDuration = 1.0f;
  // Lowering the version alone is not enough: the two fade lines must go as well, so that the text
  // holds what a 1.0 record holds.
  const std::string text = zCineTestDropLines(
      zCineTestDropLines(zCineTestReplace(zTestSaveText(bloc), "zCFloatNoiseMethodCineBloc[119976522](1.1)",
                                          "zCFloatNoiseMethodCineBloc[119976522](1.0)"),
                         "m_fFadeInDuration"),
      "m_fFadeOutDuration");
  zCFloatNoiseMethodCineBloc loaded;
  ASSERT_TRUE(zTestLoadText(loaded, text)) << text;
  EXPECT_EQ(loaded.m_fMean, 2.0f);
  EXPECT_EQ(loaded.m_fFadeInDuration, 0.3f);
  EXPECT_EQ(loaded.m_fFadeOutDuration, 0.3f);
}

TEST_F(zFloatNoiseCineBlocTest, EveryCutOfASavedNoiseBlocFailsWithOneErrorLine) {
  zCFloatNoiseMethodCineBloc bloc;
  // A target name puts a non-empty string into the record that is cut.
  bloc.m_oDelegate.m_oTarget.SetTargetName("Lamp"_zl);
  zExpectEveryCutFailsWithOneErrorLine(bloc);
}

}  // namespace
