// The black bars: their height for the desktop's size and the bloc's ratio, their fade, their
// place behind the desktop's other windows, their life from Begin to End, and the saved form with
// the flag that version 1.0 files lack.
#include "engine/cine/zBlackBarsCineBloc.h"

#include "engine/render/zNullRenderModule.h"
#include "zCineTestBlocs.h"
#include "zCineWindowTestData.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

namespace {

// Tests the black bars first as plain arithmetic, then as windows. Height and opacity are asked of
// a bloc that has no scene, while the later tests run one inside a 640 x 360 desktop and find the
// bars by their place among the desktop's children. The fixture's members are built from top to
// bottom and destroyed in reverse, so the world goes before the render module and the registry.
// The last test saves the bloc in each test format and edits its text into an older version.
class zBlackBarsCineBlocTest : public ::testing::Test {
 protected:
  zSCineWindowRegistry registry;
  zCNullRenderModule module;
  zCCineTestData data;
  zSCineWindowWorld w{640, 360};
};

TEST_F(zBlackBarsCineBlocTest, EachBarTakesHalfOfWhatTheRatioLeavesOfTheDesktopHeight) {
  // The picture keeps width / ratio of the height and each bar takes half of the rest. For 1920 x
  // 1080 at 2.35 that is 1080 - 817.02 = 262.98, so 131.49 and a bar of 131; for 640 x 360 it is
  // 43.83 and a bar of 44. A ratio no wider than the desktop, or a negative one, leaves no bars.
  const struct {
    zInt32 width, height;
    zFloat ratio;
    zInt32 bar;
  } cases[] = {{1920, 1080, 2.35f, 131}, {640, 360, 2.35f, 44}, {640, 360, 1.5f, 0},
               {640, 360, 640.0f / 360.0f, 0}, {800, 600, 2.0f, 100}, {640, 360, -3.0f, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " at " << c.ratio);
    zCCineBlocBlackBars bloc;
    bloc.m_fAspectRatio = c.ratio;
    EXPECT_EQ(bloc.GetBarHeight(c.height, zFloat(c.width) / zFloat(c.height)), c.bar);
  }
}

TEST_F(zBlackBarsCineBlocTest, TheBarsFadeInAndOutAndAreOpaqueAtOnceWithoutAFade) {
  // The bloc lasts 5 seconds, so with a fade of 1 the opacity at 4.5 is (5 - 4.5) / 1 = 0.5. A
  // fade of 3 overlaps itself: at 2.5 both ramps stand at 2.5 / 3, and full opacity is not
  // reached. A fade of 1.0e-8 counts as none, which keeps the division away from tiny values.
  const struct {
    zFloat fade, time, opacity;
  } cases[] = {{1.0f, 0.5f, 0.5f}, {1.0f, 2.5f, 1.0f}, {1.0f, 4.5f, 0.5f}, {1.0f, 0.0f, 0.0f},
               {1.0f, 5.0f, 0.0f}, {3.0f, 2.5f, 2.5f / 3.0f}, {0.0f, 0.0f, 1.0f}, {1.0e-8f, 0.0f, 1.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "fade " << c.fade << " at " << c.time);
    zCCineBlocBlackBars bloc;
    bloc.m_fFadeDuration = c.fade;
    EXPECT_FLOAT_EQ(bloc.GetOpacity(c.time), c.opacity);
  }
  zCCineBlocBlackBars bloc;
  zCTArray<zSCineCurvePoint> points;
  bloc.GetCurvePoints(points);
  // The curve is the same trapezoid: up until 1, level until 4, down to 0 at 5. The count is
  // asserted first because the indices below depend on it.
  ASSERT_EQ(points.GetCount(), 4u);
  EXPECT_EQ(points[1].m_fTime, 1.0f);
  EXPECT_EQ(points[2].m_fTime, 4.0f);
  EXPECT_EQ(points[3].m_fTime, 5.0f);
  EXPECT_EQ(points[3].m_fValue, 0.0f);
}

TEST_F(zBlackBarsCineBlocTest, PlayingTheBlocLetterboxesTheScenesDesktopBehindItsOtherWindows) {
  // Added before the bars exist, so that being first among the children proves the bars were moved
  // behind it and not just created earlier.
  zCUIWindow* other = zNewUIWindow();
  zCUIWindow::SetParent(other, w.desktop);
  auto* bloc = w.Add<zCCineBlocBlackBars>();
  w.cinematic.PrepareBlocs();
  w.cinematic.m_oPlayer.Play(false, 0.0f, true);
  // Both bars come before the other window: the bottom one first (its place tells them apart below).
  ASSERT_EQ(w.ChildCount(), 3u);
  auto* bottom = dynamic_cast<zCUIPicture*>(w.desktop->GetFirstChild());
  ASSERT_NE(bottom, nullptr);
  auto* top = dynamic_cast<zCUIPicture*>(bottom->m_pNextSibling);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->m_pNextSibling, other);
  EXPECT_EQ(zTextureOf(top->GetTexture()), zTextureOf(module.m_hDefaultTexture));

  // Half a second into a fade of one second, hence the alpha of 0.5. The bottom bar sits at 360 -
  // 44 = 316.
  w.cinematic.m_oPlayer.Update(zSTimePair{0.5f, 0.5f});
  for (zCUIPicture* bar : {top, bottom}) {
    EXPECT_EQ(bar->GetX(), 0);
    EXPECT_EQ(bar->GetWidth(), 640);
    EXPECT_EQ(bar->GetHeight(), 44);
    EXPECT_FLOAT_EQ(bar->GetAlpha(), 0.5f);
  }
  EXPECT_EQ(top->GetY(), 0);
  EXPECT_EQ(bottom->GetY(), 316);

  // The desktop's size is read again every frame.
  w.manager.SetDesktopSize(w.desktop, 1920, 1080);
  w.cinematic.m_oPlayer.Update(zSTimePair{2.0f, 2.5f});
  EXPECT_EQ(top->GetHeight(), 131);
  EXPECT_EQ(bottom->GetY(), 1080 - 131);
  EXPECT_EQ(top->GetWidth(), 1920);
  EXPECT_EQ(top->GetAlpha(), 1.0f);

  // Passes the bloc's end at 5; after one more short step it must be inactive, with its windows
  // removed from the desktop.
  w.cinematic.m_oPlayer.Update(zSTimePair{3.0f, 5.5f});
  w.cinematic.m_oPlayer.Update(zSTimePair{0.1f, 5.6f});
  EXPECT_FALSE(bloc->m_bActive);
  EXPECT_EQ(w.ChildCount(), 1u) << "both bars are gone";
}

// With the flag off the bars stay after the existing window, in the order they were made: here the
// top bar comes first, whereas behind the windows the bottom one does.
TEST_F(zBlackBarsCineBlocTest, BarsInFrontOfTheOtherWindowsStayWhereTheyWereMade) {
  zCUIWindow* other = zNewUIWindow();
  zCUIWindow::SetParent(other, w.desktop);
  auto* bloc = w.Add<zCCineBlocBlackBars>();
  bloc->m_bBehindAllWindows = false;
  bloc->Begin(zSTimePair{0.0f, 0.0f});
  ASSERT_EQ(w.ChildCount(), 3u);
  auto* top = dynamic_cast<zCUIPicture*>(other->m_pNextSibling);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->GetAlpha(), 0.0f) << "transparent until the first update";
  bloc->Update(zSTimePair{0.0f, 0.0f});
  EXPECT_EQ(w.desktop->GetFirstChild(), other);
  EXPECT_EQ(other->m_pNextSibling, top);
  EXPECT_EQ(top->GetY(), 0) << "the top bar";

  // Without a scene there is no desktop to letterbox.
  bloc->End(zSTimePair{0.0f, 0.0f});
  w.cinematic.SetContext(nullptr, nullptr);
  bloc->Begin(zSTimePair{0.0f, 0.0f});
  bloc->Update(zSTimePair{0.0f, 0.5f});
  EXPECT_EQ(w.ChildCount(), 1u) << "no bar was made";
  // The bloc still becomes active without a desktop; it just has nothing to draw on.
  EXPECT_TRUE(bloc->m_bActive);
}

TEST_F(zBlackBarsCineBlocTest, TheBlocRoundTripsInItsStoredOrderAndAVersionOneZeroFileStaysBehind) {
  zCCineBlocBlackBars bloc;
  bloc.m_fDuration = 7.0f;
  bloc.m_fFadeDuration = 0.5f;
  bloc.m_fAspectRatio = 1.85f;
  bloc.m_bBehindAllWindows = false;
  const std::string text = zTestSaveText(bloc);
  const char* order[] = {"m_fStartTime", "m_fDuration", "m_fFadeDuration", "m_fAspectRatio", "m_bBehindAllWindows"};
  // Compares each name's position with the one before it, which fixes the order of the members in
  // the file.
  for (size_t i = 1; i < std::size(order); ++i) EXPECT_LT(text.find(order[i - 1]), text.find(order[i])) << order[i];
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    zCCineBlocBlackBars loaded;
    ASSERT_TRUE(format.pfnLoad(loaded, format.pfnSave(bloc)));
    EXPECT_EQ(loaded.m_fDuration, 7.0f);
    EXPECT_EQ(loaded.m_fFadeDuration, 0.5f);
    EXPECT_EQ(loaded.m_fAspectRatio, 1.85f);
    EXPECT_FALSE(loaded.m_bBehindAllWindows);
  }
  zExpectEveryCutFailsWithOneErrorLine(bloc);

  // An older file differs in two places, the version in the class header and the missing line, and
  // both have to change together because the reader goes by the version.
  const std::string old = zCineTestDropLines(
      zCineTestReplace(text, "zCCineBlocBlackBars[120420961](1.1)", "zCCineBlocBlackBars[120420961](1.0)"), "m_bBehindAllWindows");
  zCCineBlocBlackBars loaded;
  ASSERT_TRUE(zTestLoadText(loaded, old)) << old;
  // The saved bloc had false here, so true can only be the default of a newly made bloc.
  EXPECT_TRUE(loaded.m_bBehindAllWindows);
  EXPECT_EQ(loaded.m_fAspectRatio, 1.85f);
}

}  // namespace
