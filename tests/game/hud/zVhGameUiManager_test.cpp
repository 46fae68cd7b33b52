/*
 * Checks the HUD manager on real root windows: scaling, layers, fonts, workbook texts, hex hover
 * and selection, debug lines, the cursor and its clip, the pause on losing the window, and the hex
 * menu. LayeredRoot gives a test a root of a chosen height with its layers made, and takes them
 * down when it leaves scope. Fixtures add what a group needs: a type registry, a cursor file under
 * a data root of its own, or a game with a stack of states. The cursor and window-loss groups read
 * what reached the desktop from g_rec, so they depend on the recorder's set-up running first.
 */
#include "game/hud/zVhGameUiManager.h"

#include "engine/ui/zUIManager.h"
#include "engine/ui/zUIWindow.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A root of the height, its layers made by the manager; only a test of the cursor asks for its file.
struct LayeredRoot {
  // Declared before the manager, so the root is destroyed after it; the layers are children of
  // this window.
  std::unique_ptr<zCUIWindow> m_pRoot{zNewUIWindow()};
  zCVhGameUiManager m_oManager;
  // The width follows from a 16:9 screen: 1080 gives 1920. The cursor flag has to be set before
  // CreateLayers, which is the call that reads the file when asked to.
  explicit LayeredRoot(zInt32 iHeight, bool bReadsCursorFile = false) {
    m_pRoot->SetSize(iHeight * 16 / 9, iHeight);
    m_oManager.m_bReadsCursorFile = bReadsCursorFile;
    m_oManager.CreateLayers(m_pRoot.get());
  }
  // Runs before either member is destroyed, so the layers leave a root that still exists. Some
  // tests call DestroyLayers themselves first, so a second call has to find nothing left to do.
  ~LayeredRoot() { m_oManager.DestroyLayers(); }
};

}  // namespace

// The width plays no part in the expected values: 1080 / 1440 = 0.75 and 720 / 1440 = 0.5.
TEST(zVhGameUiManager, TheUiScaleIsTheRootHeightOver1440) {
  for (auto [iHeight, fScale] : {std::pair{1440, 1.0f}, {1080, 0.75f}, {720, 0.5f}}) {
    LayeredRoot screen(iHeight);
    EXPECT_FLOAT_EQ(screen.m_oManager.GetUIScale(), fScale) << iHeight;
  }
}

// At 1080 the scale is 0.75. An exact half goes down, unlike std::round: 22 x 0.75 = 16.5 gives
// 16, not 17, while 1 x 0.75 = 0.75 is past the half and gives 1. Layout positions elsewhere rely
// on this rule, so swapping in a common rounding function would move them by a pixel.
TEST(zVhGameUiManager, ScaleRoundedTruncatesAndRoundsUpOnlyPastOneHalf) {
  LayeredRoot screen(1080);
  const zCVhGameUiManager& m = screen.m_oManager;
  EXPECT_EQ(m.ScaleRounded(10.0f), 7) << "7.5 is exactly one half past 7: down";
  EXPECT_EQ(m.ScaleRounded(22.0f), 16) << "16.5: down";
  EXPECT_EQ(m.ScaleRounded(1280.0f), 960);
  EXPECT_EQ(m.ScaleRounded(3.0f), 2) << "2.25";
  EXPECT_EQ(m.ScaleRounded(1.0f), 1) << "0.75";
}

// Both cases hide the same window; what differs is who holds the capture beforehand. A capture
// held by another window must survive, or hiding an unrelated window would break off that window's
// drag.
TEST(zVhGameUiManager, HidingAWindowAtOnceFreesTheCaptureOnlyWhenItHoldsIt) {
  const struct {
    const char* what;
    bool captured;  // the hidden window holds the capture, else another does
  } cases[] = {{"the window holds the capture", true}, {"another window holds it", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    zCUIManager ui;
    std::unique_ptr<zCUIWindow> window{zNewUIWindow()}, other{zNewUIWindow()};
    window->SetVisible(true, true);
    ui.SetCapture(c.captured ? window.get() : other.get());
    zVhHideAndRelease(window.get());
    EXPECT_FALSE(window->IsVisible());
    EXPECT_EQ(ui.m_pCapture, c.captured ? nullptr : other.get());
  }
}

// The loop walks the names from back to front and leaves the last layer in previous, so the check
// after it proves that GetLoadingLayer and the lookup of "LoadingLayer" give the same window. An
// unknown name gives null, as does a known one once the layers are destroyed.
TEST(zVhGameUiManager, TheFourLayersFillTheRootInDrawingOrder) {
  LayeredRoot screen(720);
  const zCStringView names[] = {"BackLayer"_zl, "MidLayer"_zl, "FrontLayer"_zl, "LoadingLayer"_zl};
  zCUIWindow* previous = nullptr;
  for (const zCStringView& name : names) {
    zCUIWindow* layer = screen.m_oManager.GetLayer(name);
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->GetTitleRef().Equals(name));
    EXPECT_EQ(layer->GetParent(), screen.m_pRoot.get());
    EXPECT_EQ(layer->GetHeight(), screen.m_pRoot->GetClientHeight());
    EXPECT_EQ(layer->GetWidth(), screen.m_pRoot->GetClientWidth());
    EXPECT_NE(layer, previous);
    previous = layer;
  }
  EXPECT_EQ(screen.m_oManager.GetLoadingLayer(), previous);
  EXPECT_EQ(screen.m_oManager.GetLayer("Nope"_zl), nullptr);
  screen.m_oManager.DestroyLayers();
  EXPECT_EQ(screen.m_oManager.GetLayer("MidLayer"_zl), nullptr);
  EXPECT_FALSE(screen.m_pRoot->HasChildren()) << "the layers left the root";
}

TEST(zVhGameUiManager, HidingTheLayersLeavesTheMidAndLoadingLayersAndShowingBringsBackThreeWithFades) {
  LayeredRoot screen(720);
  zCUIWindow* back = screen.m_oManager.GetLayer("BackLayer"_zl);
  zCUIWindow* mid = screen.m_oManager.GetLayer("MidLayer"_zl);
  zCUIWindow* front = screen.m_oManager.GetLayer("FrontLayer"_zl);
  zCUIWindow* loading = screen.m_oManager.GetLoadingLayer();
  // With a duration of half a second, hiding starts a fade: IsVisible turns false at once while
  // the alpha is still above zero. Without it the alpha check below could not tell a fade from a
  // sudden hide.
  for (zCUIWindow* layer : {back, mid, front, loading}) layer->SetFadeDuration(0.5f);

  screen.m_oManager.HideLayers();
  EXPECT_FALSE(back->IsVisible());
  EXPECT_TRUE(mid->IsVisible());
  EXPECT_FALSE(front->IsVisible());
  EXPECT_TRUE(loading->IsVisible());
  EXPECT_GT(back->GetAlpha(), 0.0f) << "fading out, not hidden at once";

  // HideLayers left these two showing, so they are hidden by hand. ShowLayers must then bring back
  // the mid layer, which it did not hide, and leave the loading layer as it is.
  loading->SetVisible(false);
  mid->SetVisible(false);
  screen.m_oManager.ShowLayers();
  for (zCUIWindow* layer : {back, mid, front}) EXPECT_TRUE(layer->IsVisible());
  EXPECT_FALSE(loading->IsVisible()) << "the loading layer is not the HUD's to show";
}

// ---------------------------------------------------------------------------------------------------

#include "common/files/zLocalText.h"
#include "common/reflection/zMetaTypeOf.h"
#include "engine/render/zTexture.h"
#include "engine/ui/zUIWidgets.h"
#include "game/hud/zVhHexMenu.h"
#include "game/ship/zVhShip.h"
#include "zTestRegistry.h"
#include "zTestResources.h"
#include "zTestText.h"
#include "zVhHudTestData.h"

#include <string>
#include <vector>

namespace {

// A registry per test and no resource left over.
class zVhGameUiManagerResources : public testing::Test {
 protected:
  // The registry is built before the test body, and resources are reset after it, so no handle or
  // error state carries over to the next test.
  void SetUp() override { BuildHudRegistry(); }
  void TearDown() override { zTestResetResources(); }
};

// At 0.75 the two size rules part: 301 gives 225.75, which truncates to 225 but would round to
// 226. For negatives, -3 gives -2.25 and truncation gives -2, where a floor would give -3.
TEST_F(zVhGameUiManagerResources, TruncatedSizesAgreeWithTextureSizesAndGoTowardZero) {
  LayeredRoot screen(1080);
  const zCVhGameUiManager& m = screen.m_oManager;
  EXPECT_EQ(m.ScaleSizeTruncated(zCInt2(301, 3)), zCInt2(225, 2)) << "225.75 and 2.25";
  EXPECT_EQ(m.ScaleSizeTruncated(zCInt2(-3, -301)), zCInt2(-2, -225)) << "toward zero, not down";
  EXPECT_EQ(m.ScaleSizeRounded(zCInt2(10, 22)), zCInt2(7, 16));

  zCTexture texture;
  texture.m_u2Dimensions = zCUInt2(301, 3);
  texture.m_uLoaded = 1;
  zCTResourceRef<zCTexture> ref;
  // The handle is pointed at a texture on the stack, marked as loaded, so no file is read. It is
  // released below while the texture still exists.
  ref.GetHandle() = &texture;
  EXPECT_EQ(m.GetScaledTextureSize(ref), m.ScaleSizeTruncated(zCInt2(301, 3)));
  ref.Release();

  // A picture that cannot be loaded measures (0, 0) on both calls, but the error is written on the
  // first one alone, so a widget asking each frame does not flood the log.
  zCTResourceRef<zCTexture> missing("White"_zl, "UI\\nowhere.png"_zl);
  testing::internal::CaptureStderr();
  EXPECT_EQ(m.GetScaledTextureSize(missing), zCInt2(0, 0));
  EXPECT_EQ(m.GetScaledTextureSize(missing), zCInt2(0, 0));
  EXPECT_EQ(zTestErrorLines(testing::internal::GetCapturedStderr()), 1) << "told once";
}

// Forty fonts, font f of class r at 4 f + r, each a resource of its own under a name of its own.
struct FontLibrary {
  // Declared before the table, so the fonts outlive the references to them. A manager that chose
  // from this library must go before it too, which is why the tests declare the library first.
  zCFont m_aoFonts[40];
  zCTResourceRef<zCFont> m_arTable[40];
  FontLibrary() {
    for (int i = 0; i < 40; ++i) {
      const std::string name = "Font\\F" + std::to_string(i) + ".fnt";
      m_arTable[i].Set("White"_zl, zCStringView::FromSz(name.c_str()));
      m_arTable[i].GetHandle() = &m_aoFonts[i];
    }
  }
  ~FontLibrary() {
    for (zCTResourceRef<zCFont>& ref : m_arTable) ref.Release();
  }
  // Compares addresses, not names, so it tells which font object a slot holds; -1 means a font
  // from outside the library or none.
  int IndexOf(const zCTResourceRef<zCFont>& ref) const {
    for (int i = 0; i < 40; ++i)
      if (ref.Peek() == &m_aoFonts[i]) return i;
    return -1;
  }
  // Sums the use counts of all forty fonts, so a reference leaked or dropped on any of them shows
  // up in one number.
  zUInt UsesOverAll() const {
    zUInt uses = 0;
    for (const zCFont& font : m_aoFonts) uses += font.GetUseCount();
    return uses;
  }
};

TEST_F(zVhGameUiManagerResources, TheFontsFollowTheScreenHeight) {
  struct Case {
    zInt32 height;
    std::vector<int> expected;  // 4 f + r per slot
  };
  // In the first four rows slot f takes font f of one class: at 900 slot 3 gives 4 x 3 + 1 = 13.
  // At 599 the class stays 0 but slots move one font up, slot 0 to 4 x 1 = 4, within groups of
  // five. Slots 4 and 9 end their groups and stay at 16 and 36, so neighbouring slots share a font
  // there.
  const Case cases[] = {
      {1440, {3, 7, 11, 15, 19, 23, 27, 31, 35, 39}},
      {1000, {2, 6, 10, 14, 18, 22, 26, 30, 34, 38}},
      {900, {1, 5, 9, 13, 17, 21, 25, 29, 33, 37}},
      {700, {0, 4, 8, 12, 16, 20, 24, 28, 32, 36}},
      {599, {4, 8, 12, 16, 16, 24, 28, 32, 36, 36}},
  };
  FontLibrary library;
  for (const Case& c : cases) {
    {
      // The inner block ends the manager's life before the last count below, which must be back to
      // the table's forty.
      LayeredRoot screen(c.height);
      screen.m_oManager.ChooseFonts(library.m_arTable);
      std::vector<int> chosen;
      for (zUInt32 slot = 0; slot < 10; ++slot) chosen.push_back(library.IndexOf(screen.m_oManager.GetFont(slot)));
      EXPECT_EQ(chosen, c.expected) << c.height;
      // Holds for 599 as well, where slots 3 and 4 share font 16: that font then has three uses,
      // one from the table and two from slots.
      EXPECT_EQ(library.UsesOverAll(), 50u) << "the table's forty and one per slot";
      // A second choice lets the first go.
      screen.m_oManager.ChooseFonts(library.m_arTable);
      // Were the old fonts not let go when the slots are filled again, this would be 60.
      EXPECT_EQ(library.UsesOverAll(), 50u);
    }
    EXPECT_EQ(library.UsesOverAll(), 40u) << "the manager let its fonts go";
  }
}

// Load gets neither a run nor a font library here and must leave the earlier choice alone. At 900
// the class is 1, so slot 3 still holds font 4 x 3 + 1 = 13. What Load writes to stderr is
// captured and dropped.
TEST_F(zVhGameUiManagerResources, WithoutALibraryTheSlotsKeepTheirFonts) {
  FontLibrary library;
  LayeredRoot screen(900);
  screen.m_oManager.ChooseFonts(library.m_arTable);
  testing::internal::CaptureStderr();
  screen.m_oManager.Load(nullptr, nullptr);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(library.IndexOf(screen.m_oManager.GetFont(3)), 13);
  // The debug label at 10 x 0.625 = 6.25 and 22 x 0.625 = 13.75, rounded, in font slot 3.
  zCUILabel* label = screen.m_oManager.GetDebugLabel();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetParent(), screen.m_pRoot.get());
  EXPECT_EQ(zCInt2(label->GetX(), label->GetY()), zCInt2(6, 14));
  EXPECT_TRUE(label->m_rFont == library.m_arTable[13]) << "the window names the font of slot 3";
  // Counted after Load, so the four layers and both labels are in it. Unload must take away the
  // two labels and leave the layers.
  const zUInt32 uWindows = screen.m_pRoot->m_oChildren.m_uCount;
  screen.m_oManager.Unload();
  EXPECT_EQ(screen.m_oManager.GetDebugLabel(), nullptr);
  EXPECT_EQ(screen.m_pRoot->m_oChildren.m_uCount, uWindows - 2) << "the debug and corner labels go";
}

// The workbook has two sentences and a key table of its own: key 0 is "MENU_QUIT", found at
// sentence 1, and key 1 is "MENU_GONE", which matches no sentence at first. The ids are then
// changed in place to show which results the manager remembers.
TEST_F(zVhGameUiManagerResources, AFoundKeyIsLookedUpOnceAndAMissingOneEveryTime) {
  Workbook menu(zVH_WORKBOOK_MENU, zVH_KEYS_MENU, {{"MENU_PLAY", "Play"}, {"MENU_QUIT", "Quit"}},
                {"MENU_QUIT"_zl, "MENU_GONE"_zl});
  zCVhGameUiManager manager;
  manager.TakeWorkbooks();
  // The first call resolves key 0 to sentence 1 and stores that. After the id of sentence 0 is
  // changed to match as well, a fresh search would return "Play".
  EXPECT_STREQ(manager.GetMenuText(0).GetText(), "Quit");
  // Were the key looked up again, it would now find the first sentence.
  menu.m_oText.m_aIds[0] = "MENU_QUIT"_zl;
  EXPECT_STREQ(manager.GetMenuText(0).GetText(), "Quit");

  EXPECT_STREQ(manager.GetMenuText(1).GetText(), "");
  EXPECT_STREQ(manager.GetMenuText(1).GetText(), "");
  // Still unresolved: the next call looks again and finds the key that arrived.
  menu.m_oText.m_aIds[1] = "MENU_GONE"_zl;
  // Sentence 1 now carries the id "MENU_GONE" but keeps its text, so key 1 gives "Quit". A
  // remembered miss would still give the empty string.
  EXPECT_STREQ(manager.GetMenuText(1).GetText(), "Quit");
  // A key past the table's view is missing, never read.
  EXPECT_STREQ(manager.GetMenuText(200).GetText(), "");

  // The run's end lets the sweep's handles go; the manager keeps its own.
  manager.Unload();
  EXPECT_TRUE(zVhTextWorkbook(zVH_WORKBOOK_MENU).m_hResource.IsEmpty());
  // The one use left is the manager's own, which is why its texts can still be read after Unload.
  EXPECT_EQ(menu.m_oText.GetUseCount(), 1u);
  EXPECT_STREQ(manager.GetMenuText(0).GetText(), "Quit");
}

// Two workbooks that cannot give their plain text: the wide one returns whatever GetSentence
// offers in place of "Ann", and the unloaded one returns an empty string and names its file in one
// error, however often it is asked.
TEST_F(zVhGameUiManagerResources, AWideWorkbookGivesItsPlaceholderAndAnUnloadedOneNothing) {
  Workbook names(zVH_WORKBOOK_COMMON, zVH_KEYS_NAME, {{"NAME_0", "Ann"}}, {"NAME_0"_zl});
  names.m_oText.m_uLoadFlags |= zLOCAL_TEXT_WIDE;
  // The ability workbook never loaded. Both workbooks outlive the manager, which holds their uses.
  Workbook abilities(zVH_WORKBOOK_ABILITIES, zVH_KEYS_ABILITY, {{"AB_0", "Shield"}}, {"AB_0"_zl});
  abilities.m_oText.m_uLoaded = 0;
  zCVhGameUiManager manager;
  manager.TakeWorkbooks();
  EXPECT_STREQ(manager.GetNameText(0).GetText(), names.m_oText.GetSentence(0).GetText());
  EXPECT_STRNE(manager.GetNameText(0).GetText(), "Ann");

  testing::internal::CaptureStderr();
  EXPECT_STREQ(manager.GetAbilityText(0).GetText(), "");
  EXPECT_STREQ(manager.GetAbilityText(0).GetText(), "");
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(zTestErrorLines(errors), 1) << errors;
  EXPECT_NE(errors.find("Abilities~GAM.xls"), std::string::npos) << errors;
}

// Writes what the manager tells it into a shared log: "b<name>" hover begun, "e<name>><next>"
// hover ended, "d<name>><next>" deselected, "p<name>" action pictures built.
class RecordingHex : public zCVhShipHex {
 public:
  RecordingHex(std::string* pLog, char name) : zCVhShipHex(nullptr), m_pLog(pLog), m_cName(name) {}
  void OnHoverBegin() override { *m_pLog += std::string("b") + m_cName + " "; }
  void OnHoverEnd(zCVhShipHex* pNext) override { *m_pLog += std::string("e") + m_cName + ">" + NameOf(pNext) + " "; }
  void OnDeselected(zCVhShipHex* pNext) override { *m_pLog += std::string("d") + m_cName + ">" + NameOf(pNext) + " "; }
  void BuildActionPictos() override { *m_pLog += std::string("p") + m_cName + " "; }

 private:
  // The cast holds because these tests pass RecordingHex objects alone; a plain zCVhShipHex as the
  // next hex would be read as the wrong type. Null is written as '0'.
  static char NameOf(zCVhShipHex* p) { return p ? static_cast<RecordingHex*>(p)->m_cName : '0'; }
  std::string* m_pLog;
  char m_cName;
};

TEST(zVhGameUiManagerHexes, HoverAndSelectionTellTheOldHexBeforeTheNew) {
  std::string log;
  // The log and the hexes come before the screen, so they are still alive when the manager is
  // destroyed.
  RecordingHex a(&log, 'a'), b(&log, 'b');
  LayeredRoot screen(720);
  zCVhGameUiManager& m = screen.m_oManager;
  // The manager owns its menu and deletes it with its layers.
  zCVhHexMenu& menu = *zCVhHexMenu::New();
  // Hidden first, so that finding it visible after SelectHex proves the selection showed it.
  menu.Hide();
  m.m_pHexMenu = &menu;

  // The repeated call with the same hex leaves no entry. Moving from a to b writes "ea>b" before
  // "bb", and null ends b's hover with no new one begun.
  m.SetHoveredHex(&a);
  m.SetHoveredHex(&a);
  m.SetHoveredHex(&b);
  m.SetHoveredHex(nullptr);
  EXPECT_EQ(log, "ba ea>b bb eb>0 ");
  log.clear();

  m.SelectHex(&a);
  EXPECT_TRUE(menu.IsVisible()) << "the menu fades in";
  m.SelectHex(&a);
  m.SelectHex(&b);
  EXPECT_EQ(m.GetSelectedHex(), &b);
  m.SelectHex(nullptr);
  EXPECT_EQ(log, "pa da>b pb db>0 ") << "reselecting did nothing; old deselected before the new builds";
  m.SelectHex(&a);
  log.clear();
  // Closing the menu also deselects: the hex gets the same notice, with no next hex, as from
  // SelectHex(nullptr).
  m.CloseHexMenu();
  EXPECT_EQ(log, "da>0 ");
  EXPECT_EQ(m.GetSelectedHex(), nullptr);
}

// A line costs its formatting only when someone reads it. While the label is hidden, lines wait
// until GetDebugText is called; while it shows, each is written to the label's title straight
// away.
TEST_F(zVhGameUiManagerResources, NumberLinesAreWrittenInOrderWhenReadOrAtOnceWhileTheLabelShows) {
  FontLibrary library;
  LayeredRoot screen(900);
  zCVhGameUiManager& m = screen.m_oManager;
  m.ChooseFonts(library.m_arTable);
  testing::internal::CaptureStderr();
  m.Load(nullptr, nullptr);
  testing::internal::GetCapturedStderr();
  zCUILabel* label = m.GetDebugLabel();
  ASSERT_NE(label, nullptr);
  ASSERT_FALSE(label->IsVisible());

  m.AppendDebugLine("\nPlayer Pos {0}", 30.0f);
  EXPECT_STREQ(label->GetTitleRef().GetText(), "") << "nobody looks: not written yet";
  std::string expected = "\nPlayer Pos 30";
  // More lines than wait unwritten at a time.
  for (zInt32 i = 0; i < 11; ++i) {
    // With the player line before them, twelve lines are queued. They exceed what can wait at
    // once, so some must be written early, and the text must still hold them all in order.
    m.AppendDebugLine("\nn {0}", i);
    expected += "\nn " + std::to_string(i);
  }
  EXPECT_EQ(std::string(m.GetDebugText().GetText()), expected);
  m.ClearDebugText();
  // This line is still waiting when the text is cleared. Emptying the written text alone would let
  // it turn up at the next read.
  m.AppendDebugLine("\nn {0}", 1);
  m.ClearDebugText();
  EXPECT_STREQ(m.GetDebugText().GetText(), "") << "a cleared frame forgets its unwritten lines";

  label->SetVisible(true, false);
  m.AppendDebugLine("\nCam Height (cm) : {0}", 7000);
  EXPECT_STREQ(label->GetTitleRef().GetText(), "\nCam Height (cm) : 7000") << "a shown label draws it this frame";
  m.Unload();
}

// The flag works over two frames: MarkInputTaken sets the one being gathered, and Update moves it
// to m_bCursorOverWindow and clears it. An Update with no mark in between therefore turns the
// published flag off again.
TEST(zVhGameUiManagerFrame, UpdateEmptiesTheDebugTextAndMovesThePointerFlag) {
  LayeredRoot screen(720);
  zCVhGameUiManager& m = screen.m_oManager;
  m.AppendDebugLine("\nCam {0}", 1);
  m.MarkInputTaken();
  m.Update(zSTimePair{0.016f, 1.0f});
  EXPECT_STREQ(m.GetDebugText().GetText(), "");
  EXPECT_TRUE(m.m_bCursorOverWindow);
  EXPECT_FALSE(m.m_bCursorSeenOverWindow) << "cleared for the widgets of this frame";
  m.Update(zSTimePair{0.016f, 1.0f});
  EXPECT_FALSE(m.m_bCursorOverWindow);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------

#include "common/core/zDesktopRecorder.h"
#include "common/files/zArchive.h"
#include "engine/glengine/zGlWindow.h"
#include "engine/render/zCursorFile.h"
#include "game/hud/zVhGameTexts.h"
#include "zTestFolder.h"

#include <filesystem>

namespace {

// The HUD's cursor file in a data root of the test's own: a 32x32 picture pointing at (1, 1).
class zVhGameUiManagerCursor : public zDesktopRecorderTest {
 protected:
  // The data root is switched before the cursor's path is asked for, so the file is written inside
  // the test's folder. The old root is kept, since it is shared by the whole process and must be
  // put back in TearDown.
  void SetUp() override {
    zDesktopRecorderTest::SetUp();
    BuildHudRegistry();
    std::vector<zUInt8> rgba(32 * 32 * 4, 0xFF);
    zCTArray<zUInt8> bytes;
    zEncodeCursorFile(rgba.data(), 32, 32, 1, 1, bytes);
    m_sPrevious = zGetDataRoot();
    zSetDataRoot(zCStringView::FromSz(m_oRoot.Path().c_str()));
    zCString path;
    zVhCursorFile().m_oRef.GetFilePath(path);
    std::filesystem::create_directories(std::filesystem::path(path.GetText()).parent_path());
    zTestFolder::Write(path.GetText(), std::string(reinterpret_cast<const char*>(bytes.GetItems()), bytes.GetCount()));
  }
  void TearDown() override {
    zSetDataRoot(m_sPrevious);
    zDesktopRecorderTest::TearDown();
  }
  zTestFolder m_oRoot;
  zCString m_sPrevious;
};

// Follows the cursor through its whole life. The clip list grows by one entry per change: held on
// install, "free" on leaving, held again on return, which makes three. The shape must stop being
// the current cursor before it is freed, or the desktop would be left showing a destroyed handle.
TEST_F(zVhGameUiManagerCursor, TheWindowHoldsThePointerWhileActiveAndTheCursorGoesBackToTheArrowFirst) {
  LayeredRoot screen(720, true);
  zCVhGameUiManager& m = screen.m_oManager;
  EXPECT_EQ(g_rec.pictures, std::vector<std::string>{"32x32@1,1"});

  zCGlWindow window;
  m.InstallCursor(window);
  EXPECT_EQ(zGetCustomCursor(), &g_rec.picture);
  ASSERT_EQ(g_rec.clips.size(), 1u);
  EXPECT_NE(g_rec.clips.back(), "free");
  window.CallActivationListeners(false);
  EXPECT_EQ(g_rec.clips.back(), "free") << "leaving the window lets the pointer go";
  window.CallActivationListeners(true);
  EXPECT_NE(g_rec.clips.back(), "free");
  EXPECT_EQ(g_rec.clips.size(), 3u);

  // Destroyed while shown: the arrow comes first, then the shape is freed.
  m.DestroyLayers();
  EXPECT_EQ(zGetCustomCursor(), nullptr);
  ASSERT_FALSE(g_rec.freed.empty());
  EXPECT_EQ(g_rec.freed.back(), &g_rec.picture);
  EXPECT_EQ(g_rec.set.back(), &g_rec.shapes[0]) << "the arrow";
  // The layers are gone, and the shape with them, but hooking the window again must still work
  // without a picture.
  m.InstallCursor(window);
  EXPECT_EQ(zGetCustomCursor(), nullptr) << "the freed shape is not offered again";

  // InstallCursor has run twice on this window by now; one RemoveCursor has to leave no listener
  // behind, so the later activation calls add no clip entry.
  m.RemoveCursor();
  EXPECT_EQ(g_rec.clips.back(), "free");
  const size_t clips = g_rec.clips.size();
  window.CallActivationListeners(false);
  window.CallActivationListeners(true);
  EXPECT_EQ(g_rec.clips.size(), clips) << "both handlers left the window";
}

// The fixture has written a valid cursor file, so an empty picture list comes from the flag and
// not from a missing file.
TEST_F(zVhGameUiManagerCursor, AHudThatAsksForNoCursorReadsNoFileAndKeepsTheStandardPointer) {
  testing::internal::CaptureStderr();
  LayeredRoot screen(720, false);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(g_rec.pictures.empty()) << "no shape made from the file beside it";
  EXPECT_NE(screen.m_oManager.GetLayer("BackLayer"_zl), nullptr) << "the layers are made all the same";
}

}  // namespace

// ---------------------------------------------------------------------------------------------------

#include "engine/app/zGame.h"
#include "engine/game/zGameScene.h"
#include "game/run/zVhRunManager.h"

namespace {

// Stand-ins of the run state and of the pause menu it pushes.
class zCPauseMenuTestGs : public zIGameState {
  Z_REFLECT_OBJECT(zCPauseMenuTestGs, zIGameState, 0x7e5a0101, concrete)
};

class zCRunTestGs : public zIGameState, public zIVhPausableState {
  Z_REFLECT_OBJECT(zCRunTestGs, zIGameState, 0x7e5a0102, concrete)

 public:
  // Records the call, then pushes the menu on top of itself, so a paused run shows both in the
  // counter and in the length of the state stack.
  void OnPause(void* pArgument) override {
    ++m_iPauses;
    m_pArgument = pArgument;
    PushState(&m_oTime, static_cast<zIGameState*>(zNewInstance(*zCPauseMenuTestGs::GetStaticMetaClass())));
  }
  zSTimePair m_oTime{0.016f, 1.0f};
  zInt32 m_iPauses = 0;
  // Starts as a non-null address, so finding null later proves that OnPause was called with an
  // empty argument.
  void* m_pArgument = &m_oTime;
};

class zCWindowLossTestGame : public zIGame {};

// A HUD loaded for a run whose scene belongs to a game with a root state, on a window it hooked.
class zVhGameUiManagerWindowLoss : public zDesktopRecorderTest {
 protected:
  // The registry comes before Push, which creates states through their meta classes. The run leads
  // to the scene and the scene to the game, the path to the top state. The HUD's m_pRunManager
  // stays unset here, so a test decides when a run counts as loaded.
  void SetUp() override {
    zDesktopRecorderTest::SetUp();
    static const zSMetaTypeAnnouncement kRows[] = {
        Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(zIGameState), Z_META_ANNOUNCE(zCPauseMenuTestGs),
        Z_META_ANNOUNCE(zCRunTestGs),
    };
    zBuildTestRegistry(kRows);
    m_oScene.m_pGame = &m_oGame;
    m_oRun.m_pScene = &m_oScene;
    Push(*zIGameState::GetStaticMetaClass());
    m_oHud.InstallCursor(m_oWindow);
  }
  // The hooks go first: m_oWindow is declared last and so is destroyed before m_oHud. The states
  // are popped while the game and the time they are given still exist.
  void TearDown() override {
    m_oHud.RemoveCursor();
    m_oGame.PopAllStates(&m_oTime);
    zDesktopRecorderTest::TearDown();
  }
  void Push(zCMetaClass& state) { m_oGame.PushState(&m_oTime, static_cast<zIGameState*>(zNewInstance(state))); }

  zSTimePair m_oTime{0.016f, 1.0f};
  zCWindowLossTestGame m_oGame;
  zCGameScene m_oScene;
  zCVhRunManager m_oRun;
  zCVhGameUiManager m_oHud;
  zCGlWindow m_oWindow;
};

TEST_F(zVhGameUiManagerWindowLoss, OutsideARunOnlyTheClipGoes) {
  // No run loaded; then a run loaded under a state that is not a run.
  m_oGame.GetState(0)->PushState(&m_oTime, static_cast<zIGameState*>(zNewInstance(*zCRunTestGs::GetStaticMetaClass())));
  // A run state is on top, yet nothing is deferred, because the HUD has no run manager. The next
  // half turns this round: the manager is set, but the top state is not a run.
  m_oWindow.CallActivationListeners(false);
  EXPECT_EQ(g_rec.clips.back(), "free");
  EXPECT_TRUE(m_oScene.m_oDeferredCalls.IsEmpty()) << "no run manager";

  m_oHud.m_pRunManager = &m_oRun;
  Push(*zCPauseMenuTestGs::GetStaticMetaClass());
  m_oWindow.CallActivationListeners(false);
  EXPECT_EQ(g_rec.clips.back(), "free");
  EXPECT_TRUE(m_oScene.m_oDeferredCalls.IsEmpty()) << "the pause menu, not a run, is on top";
  // Root, run and pause menu, all pushed by the test itself.
  EXPECT_EQ(m_oGame.GetStateCount(), 3);
}

// The pause happens in two steps: the window's handler frees the pointer and leaves a call with
// the scene, and the state stack changes when the scene flushes its calls. The stack then goes
// from two states to three: root, run and pause menu.
TEST_F(zVhGameUiManagerWindowLoss, LeavingTheWindowInARunPushesThePauseMenuOnceTheSceneRunsItsCalls) {
  m_oHud.m_pRunManager = &m_oRun;
  Push(*zCRunTestGs::GetStaticMetaClass());
  auto* run = static_cast<zCRunTestGs*>(m_oGame.GetTopState());
  m_oWindow.CallActivationListeners(false);
  EXPECT_EQ(g_rec.clips.back(), "free");
  EXPECT_EQ(m_oGame.GetTopState(), run) << "nothing pushed from inside the window's handler";
  EXPECT_EQ(m_oScene.m_oDeferredCalls.GetCount(), 1u);

  m_oScene.FlushDeferredCalls();
  EXPECT_EQ(run->m_iPauses, 1);
  EXPECT_EQ(run->m_pArgument, nullptr) << "the empty argument";
  ASSERT_EQ(m_oGame.GetStateCount(), 3);
  EXPECT_EQ(m_oGame.GetTopState()->GetMetaClass(), zCPauseMenuTestGs::GetStaticMetaClass());
  EXPECT_TRUE(m_oScene.m_oDeferredCalls.IsEmpty());

  m_oWindow.CallActivationListeners(true);
  EXPECT_NE(g_rec.clips.back(), "free") << "coming back holds the pointer again, and pushes nothing";
  EXPECT_TRUE(m_oScene.m_oDeferredCalls.IsEmpty());
}

}  // namespace

// ---------------------------------------------------------------------------------------------------

#include "game/run/zVhGameScene.h"

// The scene and the run are declared before the screen, so they outlive the manager that was
// loaded with them. The flag has to be set before Load, which decides there whether to build the
// menu.
TEST(zVhGameUiManagerHexMenu, LoadBuildsTheHiddenMenuInTheFrontLayerUnlessTheSceneHasNoRun) {
  for (bool bWithoutRun : {false, true}) {
    zCVhGameScene scene;
    scene.m_bWithoutRun = bWithoutRun;
    zCVhRunManager run;
    run.m_pScene = &scene;
    LayeredRoot screen(1440);
    zCVhGameUiManager& m = screen.m_oManager;
    m.Load(&run, nullptr);
    if (bWithoutRun) {
      EXPECT_EQ(m.m_pHexMenu, nullptr);
      m.Unload();
      continue;
    }
    ASSERT_NE(m.m_pHexMenu, nullptr);
    EXPECT_FALSE(m.m_pHexMenu->IsVisible());
    EXPECT_EQ(m.m_pHexMenu->GetParent(), m.GetLayer("FrontLayer"_zl));
    // The buttons exist from the start but are hidden one by one, besides the menu being hidden
    // itself.
    for (zCVhHexButton* pButton : m.m_pHexMenu->m_apButtons) {
      ASSERT_NE(pButton, nullptr);
      EXPECT_FALSE(pButton->IsVisible());
    }
    // Unload must also clear the pointer to the menu, so that later calls do not reach a deleted
    // window.
    m.Unload();
    EXPECT_EQ(m.m_pHexMenu, nullptr);
  }
}
