// The 2D element blocs: placement by reference points, pivots and size fractions in an 800 x 600
// parent, the fade at both ends, the must-fit rule, texts from sentence sets and fonts, the window
// that lives only while the bloc is active, the editor's setters, and the saved form with the
// placement of version 1.0 files.
#include "engine/cine/z2dElementCineBlocs.h"

#include "engine/render/zNullRenderModule.h"
#include "zCineTestBlocs.h"
#include "zCineWindowTestData.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class z2dElementCineBlocsTest : public ::testing::Test {
 protected:
  // A 200 x 100 picture bloc, prepared.
  zCCineBloc2dPicture* AddPicture() {
    auto* bloc = w.Add<zCCineBloc2dPicture>();
    bloc->m_rTexture = zCineRef<zCTexture>("red.png");
    bloc->Prepare();
    return bloc;
  }
  zCCineBloc2dText* AddText(const char* text) {
    auto* bloc = w.Add<zCCineBloc2dText>();
    bloc->m_sText = zCString(text);
    bloc->m_rFont = zCineRef<zCFont>("line.fnt");
    bloc->Prepare();
    return bloc;
  }
  static void Begin(zICineBloc& bloc) { bloc.Begin(zSTimePair{0.0f, 0.0f}); }

  // Members are built in this order and destroyed in reverse, so the registry, the render module
  // and the test data exist before the 800 x 600 world and outlast it. Keep the world last.
  zSCineWindowRegistry registry;
  zCNullRenderModule module;
  zCCineTestData data;
  zSCineWindowWorld w{800, 600};
};

TEST_F(z2dElementCineBlocsTest, ReferencesPivotsAndSizeFractionsPlaceThePictureInItsParent) {
  const struct {
    const char* what;
    zFloat posX, posY, sizeX, sizeY;
    // One value is used for both references and both pivots: 0 is the start, 1 the centre, and
    // anything else the end.
    zUInt32 place;
    zInt32 x, y, width, height;
  } cases[] = {
      {"defaults: the top-left corner at the centre", 0.5f, 0.5f, 0.0f, 0.0f, 0, 400, 300, 200, 100},
      {"centre references and pivots: centred", 0.0f, 0.0f, 0.0f, 0.0f, 1, 300, 250, 200, 100},
      {"half the width, height from the aspect", 0.5f, 0.5f, 0.5f, 0.0f, 0, 400, 300, 400, 200},
      {"a tenth of the height, width from the aspect", 0.5f, 0.5f, 0.0f, 0.1f, 0, 400, 300, 120, 60},
      {"both fractions", 0.0f, 0.0f, 0.25f, 0.5f, 0, 0, 0, 200, 300},
      {"right and bottom: kept inside the parent", 0.0f, 0.0f, 0.0f, 0.0f, 2, 600, 500, 200, 100},
      {"any other value is the end as well", -0.25f, -0.5f, 0.0f, 0.0f, 7, 400, 200, 200, 100},
  };
  // A position is the reference point plus a fraction of the parent, less the pivot's share of the
  // window. The last row gives x = 800 - 0.25 * 800 - 200 = 400 and y = 600 - 0.5 * 600 - 100 =
  // 200. A size fraction of 0 means not given: with one of them the other side follows the 2 to 1
  // picture, with both the aspect is ignored.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    zCCineBloc2dPicture* bloc = AddPicture();
    bloc->m_fPosX = c.posX;
    bloc->m_fPosY = c.posY;
    bloc->m_fSizeX = c.sizeX;
    bloc->m_fSizeY = c.sizeY;
    // Set before Begin, because the window is laid out when it is made.
    bloc->m_eHReference = bloc->m_eVReference = bloc->m_eHPivot = bloc->m_eVPivot = c.place;
    Begin(*bloc);
    zCUIWindow* window = bloc->GetWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetParent(), w.desktop);
    EXPECT_EQ(window->GetX(), c.x);
    EXPECT_EQ(window->GetY(), c.y);
    EXPECT_EQ(window->GetWidth(), c.width);
    EXPECT_EQ(window->GetHeight(), c.height);
    // Ends this case's bloc so that its window is gone before the next case begins.
    bloc->End(zSTimePair{0.0f, 2.0f});
  }
}

TEST_F(z2dElementCineBlocsTest, AZoomScalesThePictureAndAMissingOneIsReportedOnceWithoutAWindow) {
  zCCineBloc2dPicture* bloc = AddPicture();
  bloc->m_fZoom = 1.5f;
  Begin(*bloc);
  // With no size fraction the zoom scales the picture's own 200 x 100 to 300 x 150.
  EXPECT_EQ(bloc->GetWindow()->GetWidth(), 300);
  EXPECT_EQ(bloc->GetWindow()->GetHeight(), 150);
  EXPECT_EQ(bloc->m_rTexture.Peek()->GetLoadFlags(), zTEXTURE_UI_FLAGS);
  zCString name;
  bloc->GetDebugName(name);
  EXPECT_STREQ(name.GetText(), "red.png");

  auto* missing = w.Add<zCCineBloc2dPicture>();
  missing->m_rTexture = zCineRef<zCTexture>("gone.png");
  missing->Prepare();
  // A second Begin follows End further down, and the single entry in Reports shows that playing
  // the bloc again does not repeat the message.
  Begin(*missing);
  // Updating without a window must be harmless, as the fade has nothing to apply its opacity to.
  missing->Update(zSTimePair{0.1f, 0.1f});
  EXPECT_EQ(missing->GetWindow(), nullptr);
  missing->End(zSTimePair{0.0f, 2.0f});
  Begin(*missing);
  EXPECT_EQ(zCCineTestData::Reports(), std::vector<std::string>{"gone.png"});
}

TEST_F(z2dElementCineBlocsTest, TheElementFadesInAndOutOverItsFadeAndNotAtAllWithoutOne) {
  const struct {
    zFloat fade, time, opacity;
  // Where the fades overlap, the fade out wins.
  } cases[] = {{0.5f, 0.25f, 0.5f}, {0.5f, 1.0f, 1.0f}, {0.5f, 1.75f, 0.5f}, {0.5f, 0.0f, 0.0f},
               {0.5f, 2.0f, 0.0f},  {1.5f, 1.0f, 1.0f - 0.5f / 1.5f}, {0.0f, 0.0f, 1.0f}, {0.0f, 2.0f, 1.0f}};
  // The blocs last the default 2 seconds. With a fade of 0.5, time 0.25 is halfway in and 1.75
  // halfway out, both 0.5. With a fade of 1.5 the fade out starts at 0.5, so at 1.0 it has run for
  // 0.5 and leaves 1 - 0.5 / 1.5, about 0.67. A fade of 0 keeps full opacity at both ends and must
  // not divide by zero.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "fade " << c.fade << " at " << c.time);
    zCCineBloc2dPicture* bloc = AddPicture();
    bloc->m_fFadeDuration = c.fade;
    EXPECT_FLOAT_EQ(bloc->GetOpacity(c.time), c.opacity);
    Begin(*bloc);
    // Begin leaves the window opaque; the fade takes effect with the first Update.
    EXPECT_EQ(bloc->GetWindow()->GetAlpha(), 1.0f);
    bloc->Update(zSTimePair{0.0f, c.time});
    EXPECT_FLOAT_EQ(bloc->GetWindow()->GetAlpha(), c.opacity);
    bloc->End(zSTimePair{0.0f, 2.0f});
  }
  zCCineBloc2dPicture bloc;
  zCTArray<zSCineCurvePoint> points;
  bloc.GetCurvePoints(points);
  ASSERT_EQ(points.GetCount(), 4u);
  // The default fade of 0.5 within 2 seconds: up until 0.5, level until 2 - 0.5 = 1.5, then down
  // to the end.
  const zSCineCurvePoint expected[] = {{0.0f, 0.0f}, {0.5f, 1.0f}, {1.5f, 1.0f}, {2.0f, 0.0f}};
  for (zUInt i = 0; i < 4; ++i) {
    EXPECT_EQ(points[i].m_fTime, expected[i].m_fTime) << i;
    EXPECT_EQ(points[i].m_fValue, expected[i].m_fValue) << i;
  }
  bloc.m_fFadeDuration = 0.0f;
  points.Clear();
  bloc.GetCurvePoints(points);
  // Without a fade there is no curve to draw, so no points are added at all.
  EXPECT_EQ(points.GetCount(), 0u);
}

TEST_F(z2dElementCineBlocsTest, TheWindowLivesOnlyWhileTheBlocPlaysOnTheCurrentDesktop) {
  zCCineBloc2dText* bloc = AddText("WW");
  bloc->m_fDuration = 1.0f;
  EXPECT_EQ(w.ChildCount(), 0u) << "preparing makes no window";
  // The player drives Begin and End here, unlike in the tests that call them directly.
  w.cinematic.m_oPlayer.Play(false, 0.0f, true);
  ASSERT_NE(bloc->GetWindow(), nullptr);
  EXPECT_EQ(w.ChildCount(), 1u);
  // The first value of the pair is the step and the second the time. This step already passes the
  // bloc's single second; the window is only required to be gone after the next update.
  w.cinematic.m_oPlayer.Update(zSTimePair{1.5f, 1.5f});
  w.cinematic.m_oPlayer.Update(zSTimePair{0.1f, 1.6f});
  EXPECT_EQ(bloc->GetWindow(), nullptr);
  EXPECT_EQ(w.ChildCount(), 0u);
  EXPECT_FALSE(bloc->m_bActive);
}

TEST_F(z2dElementCineBlocsTest, ATextLabelShowsTheTextInItsFontZoomAndColourWithoutTakingTheMouse) {
  zCCineBloc2dText* bloc = AddText("WWW");
  bloc->m_fTextZoom = 2.0f;
  bloc->m_cColor = zCColor(0.5f, 0.25f, 1.0f, 1.0f);
  Begin(*bloc);
  // The cast relies on a text bloc making a label as its window.
  auto* label = static_cast<zCUILabel*>(bloc->GetWindow());
  ASSERT_NE(label, nullptr);
  EXPECT_STREQ(label->m_sTitle.GetText(), "WWW");
  EXPECT_EQ(label->PeekFont(), bloc->m_rFont.Peek());
  EXPECT_EQ(label->m_fTextScale, 2.0f);
  EXPECT_EQ(label->m_cTextColor.m_fG, 0.25f);
  EXPECT_FALSE(label->TakesMouse());
  EXPECT_TRUE(label->IsAutoWidth());
  EXPECT_EQ(label->GetWidth(), 3 * 20 * 2 + 5) << "three advances at twice the size, and the inset";
  EXPECT_EQ(label->GetHeight(), 40);
  EXPECT_TRUE(zCCineTestData::Reports().empty());
}

TEST_F(z2dElementCineBlocsTest, AnElementThatMustFitAndStartsLeftOfItsParentTakesTheClientWidth) {
  // Narrower than the parent: only placed; wider: its text narrowed to the parent's width.
  const struct {
    zFloat zoom, scale;
  } cases[] = {{1.0f, 1.0f}, {5.0f, 5.0f * 800.0f / 1005.0f}};
  // Ten advances of 20 and the inset of 5 make 205 at zoom 1, which fits. At zoom 5 they make
  // 1005, so the scale shrinks by 800 / 1005 to about 3.98. The position of -0.3 puts the left
  // edge at -240, and that start outside the parent is what brings the rule in.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zoom);
    zCCineBloc2dText* bloc = AddText("WWWWWWWWWW");
    bloc->m_fTextZoom = c.zoom;
    bloc->m_fPosX = -0.3f;
    Begin(*bloc);
    auto* label = static_cast<zCUILabel*>(bloc->GetWindow());
    EXPECT_EQ(label->GetX(), 0);
    // Both labels end up with the parent's width, including the one whose text needs only 205.
    EXPECT_EQ(label->GetWidth(), 800);
    EXPECT_FLOAT_EQ(label->m_fTextScale, c.scale);
    bloc->End(zSTimePair{0.0f, 2.0f});
  }
  // Without the rule the label keeps its place and width.
  zCCineBloc2dText* free = AddText("WWWWWWWWWW");
  free->m_fPosX = -0.3f;
  // m_bMustFitParent is on by default, so it has to be switched off to see -0.3 * 800 = -240 stay
  // as it is.
  free->m_bMustFitParent = false;
  Begin(*free);
  EXPECT_EQ(free->GetWindow()->GetX(), -240);
  EXPECT_EQ(free->GetWindow()->GetWidth(), 205);
}

TEST_F(z2dElementCineBlocsTest, AWindowOfNoHeightTakesNoDimensionFromTheAspect) {
  // No font, no text: the label measures 0 x 0.
  auto* bloc = w.Add<zCCineBloc2dText>();
  // Half of 800 gives the width of 400. The height would normally follow the aspect, but a
  // measured height of 0 would mean dividing by zero, so it stays 0.
  bloc->m_fSizeX = 0.5f;
  bloc->m_bMustFitParent = false;
  Begin(*bloc);
  ASSERT_NE(bloc->GetWindow(), nullptr);
  EXPECT_EQ(bloc->GetWindow()->GetWidth(), 400);
  EXPECT_EQ(bloc->GetWindow()->GetHeight(), 0);
  bloc->SetSizeX(0.0f);
  // The same the other way round: 0.25 * 600 = 150, and the width stays 0.
  bloc->SetSizeY(0.25f);
  EXPECT_EQ(bloc->GetWindow()->GetWidth(), 0);
  EXPECT_EQ(bloc->GetWindow()->GetHeight(), 150);
  // Sizes and positions from a damaged file stay within the window geometry's range.
  bloc->SetPosX(1.0e30f);
  bloc->SetSizeY(std::numeric_limits<zFloat>::quiet_NaN());
  // The position is capped at 2 to the power of 20, well inside a 32-bit integer; converting 1e30
  // straight to one is undefined in C++. NaN has no usable value and gives a height of 0.
  EXPECT_EQ(bloc->GetWindow()->GetX(), 1 << 20);
  EXPECT_EQ(bloc->GetWindow()->GetHeight(), 0);
}

TEST_F(z2dElementCineBlocsTest, ASentenceSetGivesTheSentenceOfTheIndexAndItsPlaceholderBeyondTheEnd) {
  const struct {
    zUInt32 index;
    const char* text;
  } cases[] = {{0, "Hello"}, {1, "Bye"}, {2, "<no sentence, invalid sentence index>"}};
  for (const auto& c : cases) {
    auto* bloc = w.Add<zCCineBloc2dText>();
    // A sentence set takes precedence over the bloc's own text, so this must not appear in the
    // label or in the debug name.
    bloc->m_sText = "not shown"_zl;
    bloc->m_rSentences = zCineRef<zCLocalText>("Lines~GAM.xls");
    bloc->m_uLocalSentenceIndex = c.index;
    bloc->Prepare();
    Begin(*bloc);
    // The set holds two sentences, so index 2 is the first one past the end. It shows a
    // placeholder and is not reported as a missing resource.
    EXPECT_STREQ(static_cast<zCUILabel*>(bloc->GetWindow())->m_sTitle.GetText(), c.text) << c.index;
    zCString name;
    bloc->GetDebugName(name);
    EXPECT_STREQ(name.GetText(), c.text);
  }
  EXPECT_TRUE(zCCineTestData::Reports().empty());
}

TEST_F(z2dElementCineBlocsTest, AMissingSentenceSetOrFontIsReportedOnce) {
  auto* silent = w.Add<zCCineBloc2dText>();
  silent->m_sText = "Bye"_zl;
  silent->m_rSentences = zCineRef<zCLocalText>("None~GAM.xls");
  silent->Prepare();
  Begin(*silent);
  EXPECT_EQ(silent->GetWindow(), nullptr) << "a set that is named but missing leaves nothing to show";
  zCString name;
  silent->GetDebugName(name);
  // The debug name still falls back to the bloc's own text, although that text is not shown in
  // place of the missing set.
  EXPECT_STREQ(name.GetText(), "Bye");

  auto* plain = w.Add<zCCineBloc2dText>();
  plain->m_sText = "W"_zl;
  plain->m_rFont = zCTResourceRef<zCFont>("Cine"_zl, "gone.fnt"_zl);
  plain->Prepare();
  // Preparing twice must not report the missing font twice; the list at the end holds each name
  // once.
  plain->Prepare();
  Begin(*plain);
  ASSERT_NE(plain->GetWindow(), nullptr) << "the text shows without the font";
  EXPECT_STREQ(static_cast<zCUILabel*>(plain->GetWindow())->m_sTitle.GetText(), "W");
  EXPECT_EQ(zCCineTestData::Reports(), (std::vector<std::string>{"None~GAM.xls", "gone.fnt"}));
}

TEST_F(z2dElementCineBlocsTest, PlacementSettersLayTheWindowOutAgainAndSizeSettersRebuildItAtItsOpacity) {
  zCCineBloc2dPicture* bloc = AddPicture();
  Begin(*bloc);
  zCUIWindow* first = bloc->GetWindow();
  bloc->SetHReference(1);
  // Half the width from the centre is 400 + 400 = 800, which is past the right edge for a window
  // 200 wide, so the must-fit rule pulls it back to 600.
  EXPECT_EQ(first->GetX(), 600);
  bloc->SetPosX(0.0f);
  bloc->SetHPivot(1);
  // Position 0 from the centre reference is 400, less half the width of 200.
  EXPECT_EQ(first->GetX(), 300);
  bloc->SetVReference(2);
  bloc->SetVPivot(2);
  bloc->SetPosY(-0.5f);
  // From the bottom reference: 600 - 0.5 * 600 - 100 = 200.
  EXPECT_EQ(first->GetY(), 200);
  // Placement alone keeps the same window object. Do not use this pointer after a size setter,
  // which replaces the window.
  EXPECT_EQ(bloc->GetWindow(), first);

  // 0.25 into a fade of 0.5 gives opacity 0.5, which the windows rebuilt below have to take over;
  // otherwise an edit during a fade would flash to full opacity.
  bloc->Update(zSTimePair{0.0f, 0.25f});
  bloc->SetSizeX(0.5f);
  zCUIWindow* second = bloc->GetWindow();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetWidth(), 400);
  EXPECT_FLOAT_EQ(second->GetAlpha(), 0.5f);
  // The old window must leave the desktop when the new one is made, or each edit would add
  // another.
  EXPECT_EQ(w.ChildCount(), 1u);
  bloc->SetZoom(0.5f);
  EXPECT_EQ(bloc->GetZoom(), 0.5f);
  EXPECT_EQ(bloc->GetWindow()->GetHeight(), 200) << "the zoomed 100 x 50 picture at half the width";
  bloc->SetTexRef(zCineRef<zCTexture>("blue.png"));
  EXPECT_STREQ(bloc->GetTexRef().m_sStream.GetText(), "blue.png");
  // The new picture must show the texture the bloc now holds and not the one it was first built
  // with.
  EXPECT_EQ(zTextureOf(static_cast<zCUIPicture*>(bloc->GetWindow())->GetTexture()), bloc->m_rTexture.Peek());
  EXPECT_EQ(bloc->m_rTexture.Peek()->GetWidth(), 50u);
  EXPECT_FLOAT_EQ(bloc->GetWindow()->GetAlpha(), 0.5f);

  // Without a window the setters only store.
  bloc->End(zSTimePair{0.0f, 2.0f});
  bloc->SetSizeY(0.5f);
  bloc->SetMustFitParent(false);
  EXPECT_EQ(bloc->GetWindow(), nullptr);
  EXPECT_FALSE(bloc->m_bMustFitParent);
}

TEST_F(z2dElementCineBlocsTest, TextAndPictureRoundTripAndEveryCutFailsWithOneErrorLine) {
  zCCineBloc2dText text;
  text.m_fPosX = 0.125f;
  text.m_fPosY = 0.75f;
  text.m_fSizeX = 0.5f;
  text.m_fSizeY = 0.25f;
  text.m_fDuration = 4.0f;
  text.m_fFadeDuration = 1.0f;
  text.m_eHReference = 1;
  text.m_eVReference = 2;
  text.m_eHPivot = 2;
  text.m_eVPivot = 1;
  text.m_bMustFitParent = false;
  text.m_sText = "Hi"_zl;
  text.m_fTextZoom = 1.5f;
  text.m_cColor = zCColor(0.5f, 0.25f, 0.125f, 1.0f);
  text.m_rFont = zCineRef<zCFont>("line.fnt");
  text.m_rSentences = zCineRef<zCLocalText>("Lines~GAM.xls");
  text.m_uLocalSentenceIndex = 3;
  // Every member above differs from its default or from its neighbour, so two members swapped in
  // the saved form would be noticed.
  const std::string saved = zTestSaveText(text);
  const char* order[] = {"m_fPosX", "m_fPosY", "m_fDuration", "m_fFadeDuration", "m_fSizeX", "m_fSizeY", "m_eHReference",
                         "m_eVReference", "m_eHPivot", "m_eVPivot", "m_bMustFitParent", "m_sText", "m_fTextZoom",
                         "fR", "fA", "Lines~GAM.xls", "m_uLocalSentenceIndex", "line.fnt"};
  // Each name must first occur after the one before it. Fixing the order keeps existing files
  // readable, as the members are saved one after another.
  for (size_t i = 1; i < std::size(order); ++i) EXPECT_LT(saved.find(order[i - 1]), saved.find(order[i])) << order[i];
  // The same bloc goes through each format, so a member lost in just one of them is named by the
  // trace.
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    zCCineBloc2dText loaded;
    ASSERT_TRUE(format.pfnLoad(loaded, format.pfnSave(text)));
    EXPECT_EQ(loaded.m_fPosX, 0.125f);
    EXPECT_EQ(loaded.m_fSizeY, 0.25f);
    EXPECT_EQ(loaded.m_fFadeDuration, 1.0f);
    EXPECT_EQ(loaded.m_eVReference, 2u);
    EXPECT_EQ(loaded.m_eVPivot, 1u);
    EXPECT_FALSE(loaded.m_bMustFitParent);
    EXPECT_STREQ(loaded.m_sText.GetText(), "Hi");
    EXPECT_EQ(loaded.m_fTextZoom, 1.5f);
    EXPECT_EQ(loaded.m_cColor.m_fB, 0.125f);
    EXPECT_TRUE(loaded.m_rFont == text.m_rFont);
    EXPECT_TRUE(loaded.m_rSentences == text.m_rSentences);
    EXPECT_EQ(loaded.m_uLocalSentenceIndex, 3u);
  }
  // The record ends in a path, after a number that a cut may shorten.
  zExpectEveryCutFailsWithOneErrorLine(text, 4);

  zCCineBloc2dPicture picture;
  picture.m_rTexture = zCineRef<zCTexture>("red.png");
  picture.m_fZoom = 0.5f;
  for (const zSTestFormat& format : kTestFormats) {
    zCCineBloc2dPicture loaded;
    ASSERT_TRUE(format.pfnLoad(loaded, format.pfnSave(picture))) << format.pszName;
    EXPECT_TRUE(loaded.m_rTexture == picture.m_rTexture);
    EXPECT_EQ(loaded.m_fZoom, 0.5f);
  }
  zExpectEveryCutFailsWithOneErrorLine(picture);
}

// A picture bloc's text as a file of the element's version 1.0 would hold it: only the position,
// the duration and the fade, under the element's name of the time when asked.
std::string OldElementText(zCCineBloc2dPicture& bloc, const char* elementName) {
  // Starts from a current save and swaps the class name and version in the header, so the rest of
  // the text stays as the bloc writes it.
  std::string text = zCineTestReplace(zTestSaveText(bloc), "zICineBloc2dElement[38834579](1.2)",
                                      std::string(elementName) + "[38834579](1.0)");
  // Members that version 1.0 did not have. Their lines must go, or the loader would meet data it
  // does not expect for that version.
  for (const char* member : {"m_fSizeX", "m_fSizeY", "m_eHReference", "m_eVReference", "m_eHPivot", "m_eVPivot",
                             "m_bMustFitParent"})
    text = zCineTestDropLines(text, member);
  return text;
}

TEST_F(z2dElementCineBlocsTest, AVersionOneZeroElementCountsFromTheCentreAndLoadsWithCentrePlacements) {
  // Such files placed the element's centre at the position from the parent's origin in the new
  // terms: 0.5 was the centre of the parent.
  const struct {
    zFloat pos, loaded;
    zInt32 x, y;
  } cases[] = {{0.0f, -0.5f, 0, 0}, {0.5f, 0.0f, 300, 250}, {0.75f, 0.25f, 500, 400}};
  for (const char* name : {"zICineBloc2dElement", "zCCineBloc2dElement"}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << name << " at " << c.pos);
      zCCineBloc2dPicture saved;
      // These two survive in the old text. The size and the must-fit flag set below are dropped
      // with their lines, so the loaded bloc must show the defaults and not 0.75 and false.
      saved.m_fPosX = saved.m_fPosY = c.pos;
      saved.m_fSizeX = 0.75f;
      saved.m_bMustFitParent = false;
      saved.m_rTexture = zCineRef<zCTexture>("red.png");
      auto* bloc = w.Add<zCCineBloc2dPicture>();
      ASSERT_TRUE(zTestLoadText(*bloc, OldElementText(saved, name)));
      // Loading subtracts 0.5, since the position now counts from the parent's centre: 0.75
      // becomes 0.25.
      EXPECT_EQ(bloc->m_fPosX, c.loaded);
      EXPECT_EQ(bloc->m_fPosY, c.loaded);
      EXPECT_EQ(bloc->m_fSizeX, 0.0f);
      EXPECT_TRUE(bloc->m_bMustFitParent);
      for (zUInt32 place : {bloc->m_eHReference, bloc->m_eVReference, bloc->m_eHPivot, bloc->m_eVPivot}) EXPECT_EQ(place, 1u);
      bloc->Prepare();
      Begin(*bloc);
      // The centre lies at 400 + 0.25 * 800 = 600 for the last case, less half the width gives
      // 500. For a position of 0 the left edge would be at -100, and the must-fit rule moves it to
      // 0.
      EXPECT_EQ(bloc->GetWindow()->GetX(), c.x) << "kept inside the parent";
      EXPECT_EQ(bloc->GetWindow()->GetY(), c.y);
      bloc->End(zSTimePair{0.0f, 2.0f});
    }
  }
  // The former name is accepted only at 1.0.
  zCCineBloc2dPicture saved;
  // The same text with only the version raised, so a refusal can come from nothing but the old
  // name being paired with 1.1.
  const std::string newer = zCineTestReplace(OldElementText(saved, "zCCineBloc2dElement"), "zCCineBloc2dElement[38834579](1.0)",
                                             "zCCineBloc2dElement[38834579](1.1)");
  zCCineBloc2dPicture refused;
  EXPECT_FALSE(zTestLoadText(refused, newer));
}

}  // namespace
