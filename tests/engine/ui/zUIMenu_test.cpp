// Pop-up menus and drop-down lists through the manager's key and mouse routing, without a display:
// filtering, key and mouse selection, submenus, choosing and closing, and the drop-down's choice.

#include "engine/ui/zUIMenu.h"

#include "engine/render/zNullRenderModule.h"
#include "zUITestWindows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Drives menus and drop-downs as a player would: rows are added, the menu is popped up, and keys,
// characters and pointer events then go through the manager. Three kinds of evidence are checked:
// the menu's own state, the log its row callbacks fill through g_pMenuLog, and the calls that a
// null 2D module recorded during a draw. The scene sets up the shared desktop, the font and that
// log, and the drop-down scene builds on it with a drop-down in place of the menu. Most expected
// numbers rest on rows 20 pixels high and a menu margin of 5.
enum : zInt32 { kMUp = 59, kMDown = 60, kMEscape = 73, kMReturn = 74, kMBackspace = 81 };

// Line height 20 (or the one given) for every row; glyphs "a" to "z" advance 10 pixels.
struct zSUIMenuFont {
  zCFont m_oFont;
  // The font is parsed from text made here, so row heights and text widths are known exactly and
  // no file is needed.
  explicit zSUIMenuFont(int iLineHeight = 20) {
    std::string fnt =
        "info face=\"Box\" size=20\ncommon lineHeight=" + std::to_string(iLineHeight) +
        " base=16 scaleW=64 scaleH=64 pages=1 packed=0\n"
        "page id=0 file=\"b_0.png\"\nchars count=26\n";
    // The loop has to yield the 26 glyphs that the header's "chars count" announces.
    for (char c = 'a'; c <= 'z'; ++c)
      fnt += "char id=" + std::to_string(int(c)) +
             " x=0 y=0 width=10 height=20 xoffset=0 yoffset=0 xadvance=10 page=0 chnl=15\n";
    fnt += "kernings count=0\n";
    // A failed parse is reported but does not stop the test, because gtest's fatal ASSERT macros
    // cannot be used in a constructor.
    EXPECT_TRUE(zCFont::ParseFnt(m_oFont.m_oAttributes, fnt.data(), zUInt32(fnt.size()), "menu.fnt"_zl));
  }
};

// What the rows' callbacks saw.
struct zSUIMenuLog {
  // One entry per callback call, so comparing the whole vector shows both which row was chosen and
  // that it was reported once.
  std::vector<std::string> m_aChosen;
  zCUIWindow* m_pSource = nullptr;
  std::uintptr_t m_uUserData = 0;
  std::uintptr_t m_uIndex = 0;
  static void OnChoose(std::uintptr_t uUserData, zSUIMenuEvent* pEvent);
};
// Set by the living scene and cleared by its destructor. Two scenes alive at once would share it,
// and the first to die would null it for the other, so tests with several cases build a scene per
// pass.
zSUIMenuLog* g_pMenuLog = nullptr;
void zSUIMenuLog::OnChoose(std::uintptr_t uUserData, zSUIMenuEvent* pEvent) {
  // The text is copied by pointer and length into a string of its own, so the log stays readable
  // whatever becomes of the menu and its rows.
  g_pMenuLog->m_aChosen.emplace_back(pEvent->m_pItem->m_sText.GetText(), pEvent->m_pItem->m_sText.GetLength());
  g_pMenuLog->m_pSource = pEvent->m_pWindow;
  g_pMenuLog->m_uUserData = uUserData;
  g_pMenuLog->m_uIndex = pEvent->m_pItem->m_uIndex;
  EXPECT_EQ(pEvent->m_bFlag, 1);
}

// Values with every bit above the lowest 32 set, as pointers of a 64-bit process have them: a row
// that kept only 32 bits of its user data or of its index would hand back something else.
constexpr std::uintptr_t kMenuWideUserData = ~std::uintptr_t(0) - 8;
// Differs from the user data, so a row that mixed up the two fields would fail as surely as one
// that cut them to 32 bits.
constexpr std::uintptr_t kMenuWideIndex = ~std::uintptr_t(0) - 0x100;

// A desktop holding the font, and a menu with the given rows popped up at (50, 40). A row text
// starting with '-' is disabled, with '#' a heading; the marker is dropped.
struct zSUIMenuScene {
  // Declared before m_oScene and therefore destroyed after it, so the font outlasts the desktop
  // that refers to it.
  zSUIMenuFont m_oFont;
  zSUIToolkitScene m_oScene;
  zCUIMenu* m_pMenu = zNewUIMenu();
  zSUIMenuLog m_oLog;

  // Pass false for bPopup when submenus, tool tips or the pointer position must be set before the
  // menu opens; the test then pops it up itself.
  explicit zSUIMenuScene(std::vector<std::string> rows, bool bPopup = true) {
    g_pMenuLog = &m_oLog;
    m_oScene.m_pDesktop->m_rFont = zCTResourceRef<zCFont>("test"_zl, "menu.fnt"_zl);
    // The handle is pointed by hand at the scene's own font member.
    m_oScene.m_pDesktop->m_rFont.GetHandle() = &m_oFont.m_oFont;
    for (const std::string& r : rows) AddRow(m_pMenu, r);
    if (bPopup) Popup();
  }
  ~zSUIMenuScene() {
    // The font is a plain member here and not something the handle obtained, so the reference is
    // emptied before the members are destroyed.
    m_oScene.m_pDesktop->m_rFont.GetHandle() = nullptr;
    g_pMenuLog = nullptr;
  }
  // Static and given its menu, so it can fill a submenu as well as the scene's root menu.
  static zSUIMenuItem* AddRow(zCUIMenu* pMenu, const std::string& r) {
    // An empty text is allowed: r[0] is then the terminating zero, which matches neither marker.
    const bool disabled = r[0] == '-', title = r[0] == '#';
    const std::string text = (disabled || title) ? r.substr(1) : r;
    zSUIMenuItem* pItem = pMenu->AddItem(zCStringView(text.data(), zUInt32(text.size())));
    pItem->m_bDisabled = disabled;
    pItem->m_bTitle = title;
    pItem->m_uUserData = kMenuWideUserData;
    pItem->m_uIndex = kMenuWideIndex;
    // Headings and disabled rows get the callback too. An empty log then proves that the menu held
    // the call back, not that there was nothing to call.
    pItem->m_pfnCallback = &zSUIMenuLog::OnChoose;
    return pItem;
  }
  // PopupAt is given no coordinates; the menu opens at the desktop's pointer position, so that has
  // to be set first.
  void Popup() {
    m_oScene.m_pDesktop->m_fMouseX = 50.0f;
    m_oScene.m_pDesktop->m_fMouseY = 40.0f;
    m_pMenu->PopupAt(m_oScene.m_pDesktop);
  }
  // Sends both halves of the stroke because the menu acts on the release; the arrow key test
  // checks that the press alone changes nothing.
  void Key(zInt32 iKey) {
    m_oScene.m_oManager.DispatchKeyDown(iKey);
    m_oScene.m_oManager.DispatchKeyUp(iKey);
  }
  // Characters take a different route from key codes: these feed the filter, while Key handles
  // backspace, return, escape and the arrows. An empty string sends nothing.
  void Type(const char* psz) {
    for (; *psz; ++psz) m_oScene.m_oManager.DispatchCharacter(*psz);
  }
  // The pointer over a visible row of a menu (its n-th visible line below the filter line).
  void OverRow(zCUIMenu* pMenu, zInt32 line, char left = '-') {
    const zCInt2 at = pMenu->GetScreenPosition();
    m_oScene.Mouse(at.m_iX + pMenu->m_iMarginLeft + 10, at.m_iY + pMenu->m_iMarginTop + line * 20 + 10, UILeft(left));
  }
  // Press and release go to the same point, so both land on the same row.
  void ClickRow(zCUIMenu* pMenu, zInt32 line) {
    OverRow(pMenu, line, 'p');
    OverRow(pMenu, line, 'r');
  }
  // Asks the menu about each row in item order and so reflects the filter, not the scroll
  // position. It reads m_pMenu, which is null in a drop-down scene.
  std::vector<std::string> VisibleRows() const {
    std::vector<std::string> out;
    for (zUInt i = 0; i < m_pMenu->m_apItems.GetCount(); ++i)
      if (m_pMenu->IsItemVisible(*m_pMenu->m_apItems[i]))
        out.emplace_back(m_pMenu->m_apItems[i]->m_sText.GetText(), m_pMenu->m_apItems[i]->m_sText.GetLength());
    return out;
  }
};

std::string MenuColourText(const zCColor& c) {
  std::string out;
  // Rounding to hundredths keeps float noise out of the comparison: 0.7 may come out a hair under
  // 70 after the multiplication and still has to read as 70.
  for (zFloat f : {c.m_fR, c.m_fG, c.m_fB, c.m_fA}) out += (out.empty() ? "" : ",") + std::to_string(std::lround(f * 100.0f));
  return out;
}

// Keeps the texts drawn at a point, and every text, filled and outlined rectangle as
// "text a 0,100,0,50", "fill x,y,w,h r,g,b,a" or "rect ..." (colours in hundredths).
// The texts, fills and outlines the module was handed, in order; composed no further.
std::vector<std::string> MenuLog(const zCNull2dRenderModule& module) {
  std::vector<std::string> log;
  for (const zSRenderCall& c : module.m_aCalls) {
    // For rectangles the first point is the position and the second the size. Converting to int
    // drops fractions, so a top of 64.5 is logged as 64.
    const zCVec2 &p = c.m_av2Points[0], &size = c.m_av2Points[1];
    const std::string box = std::to_string(int(p.m_fX)) + "," + std::to_string(int(p.m_fY)) + "," +
                            std::to_string(int(size.m_fX)) + "," + std::to_string(int(size.m_fY)) + " ";
    switch (c.m_eCall) {
      case zRENDER_CALL_DRAW_TEXT:
        // Texts are logged without their position, so these entries check order, wording and
        // colour but not placement.
        log.push_back("text " + std::string(c.m_sText.GetText()) + " " + MenuColourText(c.m_acColours[0]));
        break;
      case zRENDER_CALL_FILL_RECT: log.push_back("fill " + box + MenuColourText(c.m_acColours[0])); break;
      case zRENDER_CALL_DRAW_RECT: log.push_back("rect " + box + MenuColourText(c.m_acColours[0])); break;
      // Other kinds of call are skipped, so the expected lists need not mention them.
      default: break;
    }
  }
  return log;
}

std::vector<std::string> MenuTexts(const zCNull2dRenderModule& module) {
  std::vector<std::string> texts;
  for (const zSRenderCall* c : module.Calls(zRENDER_CALL_DRAW_TEXT)) texts.emplace_back(c->m_sText.GetText());
  return texts;
}

// Has to run before Draw, and names the same three kinds of call that MenuLog turns into text.
void KeepMenuShapesWhole(zCNull2dRenderModule& module) {
  module.KeepWhole({zRENDER_CALL_DRAW_TEXT, zRENDER_CALL_FILL_RECT, zRENDER_CALL_DRAW_RECT});
}

// What a menu hands the 2D module with its client area at the origin.
std::vector<std::string> DrawMenu(zCUIMenu* pMenu) {
  // A new module for each call, so the log holds exactly one drawing of the menu.
  zCNull2dRenderModule module;
  KeepMenuShapesWhole(module);
  zSUIRenderContext context;
  context.m_oDraw.m_pModule = &module;
  pMenu->Draw(&context);
  return MenuLog(module);
}

// The filter matches anywhere in a row: "ab" keeps "Abc", "xaBy" and "ab" and drops "cd".
TEST(zUIMenu, TypedTextFiltersTheRowsInAnyCaseAndBackspaceClearsIt) {
  zSUIMenuScene scene({"Abc", "xaBy", "cd", "ab"});
  EXPECT_EQ(scene.m_oScene.m_oManager.GetKeyWindow(), scene.m_pMenu);
  scene.Type("a");
  scene.Type("b");
  EXPECT_EQ(scene.m_pMenu->m_sFilter, "ab");
  EXPECT_EQ(scene.VisibleRows(), (std::vector<std::string>{"Abc", "xaBy", "ab"}));
  EXPECT_EQ(scene.m_pMenu->m_iContentMinHeight, 4 * 20) << "three rows and the filter line";
  // A row the filter hides has no place in the list and answers -1.
  EXPECT_EQ(scene.m_pMenu->GetItemOffset(2), -1);
  // Row 3 is now the third visible one: the filter line and two rows above it make 60.
  EXPECT_EQ(scene.m_pMenu->GetItemOffset(3), 3 * 20);

  zCNull2dRenderModule module;
  KeepMenuShapesWhole(module);
  zSUIRenderContext context;
  context.m_oDraw.m_pModule = &module;
  scene.m_pMenu->Draw(&context);
  // The filter line comes last in drawing order although it stands above the rows.
  EXPECT_EQ(MenuTexts(module), (std::vector<std::string>{"Abc", "xaBy", "ab", "Filter:ab"}));

  scene.Type("\r");
  EXPECT_EQ(scene.m_pMenu->m_sFilter, "ab") << "a carriage return is not text";
  // One backspace empties the whole filter, not just its last letter.
  scene.Key(kMBackspace);
  EXPECT_EQ(scene.m_pMenu->m_sFilter, "");
  EXPECT_EQ(scene.VisibleRows().size(), 4u);
  // The same 80 as before, but made up differently: four rows and no filter line.
  EXPECT_EQ(scene.m_pMenu->m_iContentMinHeight, 4 * 20);
}

// Up from row 3 lands on the disabled row 2 and leaves nothing selected (-1); the row is not
// skipped in favour of row 1. At either end the selection stays put and does not wrap round.
TEST(zUIMenu, UpAndDownStopAtTheEndsAndADisabledRowDeselects) {
  struct Case {
    const char* what;
    zInt32 from;
    zInt32 key;
    zInt32 want;
  };
  const Case cases[] = {
      {"up on the first row", 0, kMUp, 0},
      {"down on the last row", 3, kMDown, 3},
      {"down", 0, kMDown, 1},
      {"up onto the disabled row", 3, kMUp, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new scene per case, so no case inherits the selection left by the one before.
    zSUIMenuScene scene({"a", "b", "-c", "d"});
    scene.m_pMenu->Select(c.from);
    // Acted on when the key goes up: a key held down does nothing yet.
    scene.m_oScene.m_oManager.DispatchKeyDown(c.key);
    EXPECT_EQ(scene.m_pMenu->m_iSelected, c.from);
    scene.m_oScene.m_oManager.DispatchKeyUp(c.key);
    EXPECT_EQ(scene.m_pMenu->m_iSelected, c.want);
  }
}

TEST(zUIMenu, AHeadingIsHoveredButNeverSelectedNorChosen) {
  zSUIMenuScene scene({"#head", "a"});
  scene.m_pMenu->Select(1);
  // Hovering a heading leaves row 1 selected, unlike a disabled row, which clears the selection.
  scene.OverRow(scene.m_pMenu, 0);
  EXPECT_EQ(scene.m_pMenu->m_iSelected, 1);
  // Deselecting first makes sure the click cannot choose row 1 left over from the hover check.
  scene.m_pMenu->Select(-1);
  scene.ClickRow(scene.m_pMenu, 0);
  EXPECT_TRUE(scene.m_oLog.m_aChosen.empty());
  EXPECT_EQ(scene.m_pMenu->GetChosenItem(), nullptr);
}

TEST(zUIMenu, ChoosingARowCallsItsCallbackOnceAndClosesTheChain) {
  struct Case {
    const char* what;
    bool byKey;
  };
  for (const Case& c : {Case{"click", false}, Case{"return", true}}) {
    SCOPED_TRACE(c.what);
    zSUIMenuScene scene({"a", "b", "c"});
    int closed = 0;
    struct Counter {
      int* m_pCount;
      void On(zSUIEvent*) { ++*m_pCount; }
    } counter{&closed};
    // The listener refers to locals that are destroyed before the scene, so the menu has to be
    // closed by the end of the loop body.
    scene.m_pMenu->GetClosedListener().Bind(&counter, &Counter::On);
    if (c.byKey) {
      scene.m_pMenu->Select(1);
      scene.Key(kMReturn);
    } else {
      scene.ClickRow(scene.m_pMenu, 1);
    }
    EXPECT_EQ(scene.m_oLog.m_aChosen, std::vector<std::string>{"b"});
    EXPECT_EQ(scene.m_oLog.m_pSource, scene.m_pMenu);
    EXPECT_EQ(scene.m_oLog.m_uUserData, kMenuWideUserData);
    EXPECT_EQ(scene.m_oLog.m_uIndex, kMenuWideIndex);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(scene.m_pMenu->IsVisible());
    // Closing hides the menu at once but merely queues its deletion, which is why its state can
    // still be read here.
    EXPECT_TRUE(scene.m_oScene.m_oManager.IsQueuedForDelete(scene.m_pMenu));
    EXPECT_EQ(scene.m_oScene.m_oManager.GetTopModal(), nullptr);
    // A second Close on a menu already closed and queued must do no harm. The pointer is not used
    // after the step that follows.
    scene.m_pMenu->Close();
    scene.m_oScene.Step(0.01f);
  }
}

// Escape ends the menu just as a choice does, hidden and queued for deletion, but without calling
// a row.
TEST(zUIMenu, EscapeClosesTheRootMenu) {
  zSUIMenuScene scene({"a", "b"});
  scene.Key(kMEscape);
  EXPECT_TRUE(scene.m_oLog.m_aChosen.empty());
  EXPECT_FALSE(scene.m_pMenu->IsVisible());
  EXPECT_TRUE(scene.m_oScene.m_oManager.IsQueuedForDelete(scene.m_pMenu));
}

TEST(zUIMenu, ASubmenuOpensAfterHalfASecondOfHoverOrAtOnceOnAClick) {
  for (bool click : {false, true}) {
    SCOPED_TRACE(click ? "click" : "hover");
    // Not popped up yet: the submenu and its row are added before the menu opens.
    zSUIMenuScene scene({"a", "more"}, false);
    zCUIMenu* sub = scene.m_pMenu->m_apItems[1]->CreateSubmenu();
    zSUIMenuScene::AddRow(sub, "deep");
    scene.Popup();
    if (click) {
      scene.ClickRow(scene.m_pMenu, 1);
    } else {
      // A selection time of 0 means none: the clock has run a while.
      scene.m_oScene.Step(1.0f);
      scene.OverRow(scene.m_pMenu, 1);
      // Exactly 0.5 seconds must not open it and 0.51 must, so the limit itself is excluded. A
      // pointer event follows each step, so that the menu gets an occasion to look at the time.
      scene.m_oScene.Step(0.5f);
      scene.OverRow(scene.m_pMenu, 1);
      EXPECT_EQ(scene.m_pMenu->m_pOpenSubmenu, nullptr) << "half a second is not enough";
      scene.m_oScene.Step(0.01f);
      scene.OverRow(scene.m_pMenu, 1);
    }
    // Fatal, because the checks below depend on the submenu being open.
    ASSERT_EQ(scene.m_pMenu->m_pOpenSubmenu, sub);
    EXPECT_EQ(sub->m_pParentMenu, scene.m_pMenu);
    EXPECT_EQ(scene.m_oScene.m_oManager.GetTopModal(), sub);
    // The submenu overlaps its parent's right edge by 5 pixels.
    EXPECT_EQ(sub->GetX(), scene.m_pMenu->GetX() + scene.m_pMenu->GetWidth() - 5) << "beside its row";
    // The 5 is the parent's top margin and the 20 the one row above the submenu's own.
    EXPECT_EQ(sub->GetY(), scene.m_pMenu->GetY() + 5 + 20);

    // Back on the parent's other row the submenu ends; the parent stays open and takes the keys.
    scene.OverRow(scene.m_pMenu, 0);
    EXPECT_EQ(scene.m_pMenu->m_pOpenSubmenu, nullptr);
    EXPECT_FALSE(sub->IsVisible() && sub->m_pParent);
    EXPECT_TRUE(scene.m_pMenu->IsVisible());
    EXPECT_EQ(scene.m_oScene.m_oManager.GetKeyWindow(), scene.m_pMenu);
    // Opens the very same submenu object again: leaving it detached it but did not destroy it.
    scene.ClickRow(scene.m_pMenu, 1);
    ASSERT_EQ(scene.m_pMenu->m_pOpenSubmenu, sub);

    // Choosing in the submenu closes the whole chain, each menu once; only the root is queued.
    int closed = 0;
    struct Counter {
      int* m_pCount;
      void On(zSUIEvent*) { ++*m_pCount; }
    } counter{&closed};
    // Bound after the reopening, so the earlier end of the submenu is not counted; the 2 is one
    // for the root and one for the submenu.
    scene.m_pMenu->GetClosedListener().Bind(&counter, &Counter::On);
    sub->GetClosedListener().Bind(&counter, &Counter::On);
    scene.ClickRow(sub, 0);
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(scene.m_oScene.m_oManager.GetTopModal(), nullptr);
    EXPECT_EQ(scene.m_oLog.m_aChosen, std::vector<std::string>{"deep"});
    EXPECT_FALSE(scene.m_pMenu->IsVisible());
    EXPECT_FALSE(sub->IsVisible());
    EXPECT_TRUE(scene.m_oScene.m_oManager.IsQueuedForDelete(scene.m_pMenu));
    EXPECT_FALSE(scene.m_oScene.m_oManager.IsQueuedForDelete(sub));
    scene.m_oScene.Step(0.01f);
  }
}

TEST(zUIMenu, ASubmenuThatWouldCoverItsParentGoesToItsLeft) {
  zSUIMenuScene scene({"a", "more"}, false);
  zCUIMenu* sub = scene.m_pMenu->m_apItems[1]->CreateSubmenu();
  zSUIMenuScene::AddRow(sub, "deep");
  // At the desktop's right edge: no room on the right.
  scene.m_oScene.m_pDesktop->m_fMouseX = 360.0f;
  scene.m_oScene.m_pDesktop->m_fMouseY = 40.0f;
  scene.m_pMenu->PopupAt(scene.m_oScene.m_pDesktop);
  scene.ClickRow(scene.m_pMenu, 1);
  ASSERT_EQ(scene.m_pMenu->m_pOpenSubmenu, sub);
  // On the left the overlap is 10 pixels, against 5 on the right.
  EXPECT_EQ(sub->GetX() + sub->GetWidth(), scene.m_pMenu->GetX() + 10);
  scene.m_pMenu->Close();
  scene.m_oScene.Step(0.01f);
}

TEST(zUIMenu, TheWheelScrollsByRowsWithinTheContentAndNotAtAllWithoutRowHeight) {
  for (zUInt32 lineHeight : {20u, 0u}) {
    SCOPED_TRACE(lineHeight);
    std::vector<std::string> rows;
    for (int i = 0; i < 20; ++i) rows.push_back("r");
    zSUIMenuScene scene(rows);
    // 400 pixels of rows in a menu shrunk to the desktop's 300: 290 inside its margins.
    ASSERT_EQ(scene.m_pMenu->GetClientHeight(), 290);
    // Zeroed after the popup, since the layout needs the real height. The wheel then has no row to
    // step by and must leave the scroll position alone, without dividing by zero.
    scene.m_oFont.m_oFont.m_oAttributes.m_uLineHeight = lineHeight;
    auto wheel = [&](zInt32 turn) {
      zSUIMouseState state = UILeft('-');
      state.m_iWheel = turn;
      scene.m_oScene.Mouse(60, 100, state);
    };
    wheel(-1);
    EXPECT_EQ(scene.m_pMenu->m_iScrollY, lineHeight ? -20 : 0) << "(290 - 400) / -4 / 20 rounds to one row";
    // Ten more turns of 20 would reach -220; the scroll stops at 290 - 400 = -110, where the last
    // row touches the bottom.
    for (int i = 0; i < 10; ++i) wheel(-1);
    EXPECT_EQ(scene.m_pMenu->m_iScrollY, lineHeight ? -110 : 0) << "no further than the last row";
    wheel(1);
    // Steps back from the limit by a full row, -110 + 20 = -90, and not to a multiple of 20.
    EXPECT_EQ(scene.m_pMenu->m_iScrollY, lineHeight ? -90 : 0);
    for (int i = 0; i < 10; ++i) wheel(1);
    EXPECT_EQ(scene.m_pMenu->m_iScrollY, 0);
    scene.m_oFont.m_oFont.m_oAttributes.m_uLineHeight = 20;
  }
}

TEST(zUIMenu, ARowsOwnBackgroundAndTextColourAreDrawnUnlessItIsAHeadingOrDisabled) {
  zSUIMenuScene scene({"a", "b", "-c", "#d", "e"});
  // The green has an alpha of 0.8 so that the source of the drawn alpha shows: the expected 50 is
  // the menu's opacity of 0.5, whereas a product of the two would give 40.
  const zCColor red(1.0f, 0.0f, 0.0f, 1.0f), green(0.0f, 1.0f, 0.0f, 0.8f);
  for (zUInt i = 0; i < 4; ++i) {
    scene.m_pMenu->m_apItems[i]->m_cBackground = red;
    scene.m_pMenu->m_apItems[i]->m_cTextColor = green;
  }
  // Row 4 has an invisible background and no text colour of its own, so it draws text alone, in
  // the menu's blue.
  scene.m_pMenu->m_apItems[4]->m_cBackground = zCColor(1.0f, 0.0f, 0.0f, 0.0f);
  // The indent moves row b's fill right by 4 and narrows it by 4, so its right edge stays in line
  // with the others.
  scene.m_pMenu->m_apItems[1]->m_iIndent = 4;
  scene.m_pMenu->m_cTextColor = zCColor(0.0f, 0.0f, 1.0f, 1.0f);
  // Opacity reaches the texts but not the fills, which are all expected at full alpha. The
  // disabled row keeps its red background but has grey text; the heading has its own fill in place
  // of the red and keeps the green text.
  scene.m_pMenu->SetOpacity(0.5f);
  const zInt32 width = scene.m_pMenu->GetClientWidth();
  const std::string w = std::to_string(width), w4 = std::to_string(width - 4);
  // Row 0 is selected: its own background first, the selection over it. A transparent background
  // draws nothing; the text takes the row's colour under the menu's opacity.
  EXPECT_EQ(DrawMenu(scene.m_pMenu), (std::vector<std::string>{
                                         "fill 0,0," + w + ",20 100,0,0,100",
                                         "fill 0,0," + w + ",20 70,70,100,100",
                                         "text a 0,100,0,50",
                                         "fill 4,20," + w4 + ",20 100,0,0,100",
                                         "text b 0,100,0,50",
                                         "fill 0,40," + w + ",20 100,0,0,100",
                                         "text c 25,25,25,50",
                                         "fill 0,60," + w + ",20 70,90,90,100",
                                         "text d 0,100,0,50",
                                         "text e 0,0,100,50",
                                     }));
}

// The denominators are the content plus the part that does not fit: 400 + 110 and, with the filter
// line, 420 + 130. The same hidden parts give the end positions -110 and -130.
TEST(zUIMenu, RowsTallerThanTheMenuShowAThumbForTheVisiblePart) {
  struct Case {
    const char* what;
    const char* filter;
    zInt32 scroll;
    zInt32 thumbTop, thumbHeight;
  };
  // 290 pixels of view. 400 of rows: fraction 400 / 510, thumb trunc(0.784 x 290) - 2 = 225, and
  // scrolled to the end its top is (290 - 227.5) / 290 x 290 + 2. With the filter line 420:
  // fraction 420 / 550, thumb 221 - 2, at the end top (290 - 221.5) + 2.
  const Case cases[] = {
      {"at the top", "", 0, 2, 225},
      {"at the end", "", -110, 64, 225},
      {"filtered, at the top", "r", 0, 2, 219},
      {"filtered, at the end", "r", -130, 70, 219},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zSUIMenuScene scene(std::vector<std::string>(20, "r"));
    ASSERT_EQ(scene.m_pMenu->GetClientHeight(), 290);
    scene.Type(c.filter);
    // Written directly after typing, so the thumb is checked at an exact position without going
    // through the wheel.
    scene.m_pMenu->m_iScrollY = c.scroll;
    const std::vector<std::string> log = DrawMenu(scene.m_pMenu);
    const std::string x = std::to_string(scene.m_pMenu->GetClientWidth() - 10);
    // Must be fatal: the strip is cut from the last three entries, and a shorter log would put the
    // iterator before its beginning.
    ASSERT_GE(log.size(), 3u);
    const std::vector<std::string> strip(log.end() - 3, log.end());
    EXPECT_EQ(strip, (std::vector<std::string>{
                         "fill " + x + ",0,10,290 100,100,100,100",
                         "rect " + x + ",0,10,290 50,50,50,100",
                         "fill " + std::to_string(std::stoi(x) + 1) + "," + std::to_string(c.thumbTop) + ",7," +
                             std::to_string(c.thumbHeight) + " 50,50,50,100",
                     }));
  }
  // Rows that fit draw no strip: the last thing drawn is the last row's text.
  zSUIMenuScene fits({"a", "b"});
  // rfind from position 0 compares at the start alone, so this tests for a prefix and ignores the
  // colour that follows.
  EXPECT_EQ(DrawMenu(fits.m_pMenu).back().rfind("text b", 0), 0u);
}

TEST(zUIMenu, TheToolTipFollowsTheSelectedRowBesideTheMenu) {
  zSUIMenuScene scene({"a", "b", "c", "-d"}, false);
  const char* tips[] = {"first", "second", "", "off"};
  for (zUInt i = 0; i < 4; ++i) scene.m_pMenu->m_apItems[i]->m_sToolTip = zCStringView::FromSz(tips[i]);
  // The label is fetched after Init, and Init comes before the popup.
  scene.m_oScene.m_oManager.Init();
  scene.Popup();
  const zCUIWindow* label = scene.m_oScene.m_oManager.m_pToolTipLabel;
  ASSERT_NE(label, nullptr);
  const zCInt2 menu = scene.m_pMenu->GetScreenPosition();
  struct Step {
    const char* what;
    zInt32 line, dx;
    const char* tip;  // null: hidden
  };
  // Unlike the other tables, these steps run in order on one scene and build on each other: a tip
  // can only be taken down if the previous step showed one.
  const Step steps[] = {
      {"a row with a tip", 1, 0, "second"},
      {"a row without one takes the previous text down", 2, 0, nullptr},
      {"back on a row with a tip", 1, 0, "second"},
      {"a disabled row deselects and hides it", 3, 0, nullptr},
      {"and it stays hidden while the pointer moves on that row", 3, 5, nullptr},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.what);
    scene.m_oScene.Mouse(menu.m_iX + scene.m_pMenu->m_iMarginLeft + 10 + st.dx,
                         menu.m_iY + scene.m_pMenu->m_iMarginTop + st.line * 20 + 10, UILeft('-'));
    EXPECT_EQ(label->m_bVisible, st.tip ? 1 : 0);
    // While the label is hidden its text and position do not matter and are not checked.
    if (!st.tip) continue;
    EXPECT_EQ(label->m_sTitle, zCStringView::FromSz(st.tip));
    // Right of the client area and below the row's top, each by 15, and by the tip's own 5.
    EXPECT_EQ(label->GetX(), menu.m_iX + scene.m_pMenu->GetClientWidth() + 15 + 5);
    EXPECT_EQ(label->GetY(), menu.m_iY + st.line * 20 + 15 + 5);
  }
  scene.m_pMenu->Close();
  scene.m_oScene.Step(0.01f);
}

TEST(zUIMenu, PathsShareTheirRowsAndSubmenus) {
  // Lives on the stack and is never popped up, so no manager queues it for deletion.
  zCUIMenu menu;
  zSUIMenuItem* a = menu.AddItemByPath("File/Open"_zl);
  zSUIMenuItem* b = menu.AddItemByPath("File/Save"_zl);
  // "Files" begins with "File" but must get a row of its own: path parts are compared whole. The
  // result is two rows at the top, with Open and Save under the first.
  zSUIMenuItem* c = menu.AddItemByPath("Files"_zl);
  ASSERT_EQ(menu.m_apItems.GetCount(), 2u);
  ASSERT_NE(menu.m_apItems[0]->m_pSubmenu, nullptr);
  EXPECT_EQ(menu.m_apItems[0]->m_pSubmenu->m_apItems.GetCount(), 2u);
  EXPECT_EQ(a->m_sText, "Open");
  EXPECT_EQ(b->m_sText, "Save");
  EXPECT_EQ(c, menu.m_apItems[1]);
}

// ---------------------------------------------------------------------------------------------------
// Drop-down

struct zSUIDropDownScene : zSUIMenuScene {
  zCUIDropDown* m_pDrop = new zCUIDropDown();
  // Events in the order they arrive: b for about to open, n for a choice made. A ? or ! marks one
  // that came with the wrong flag or at the wrong moment.
  std::string m_sSeen;
  zSUIDropDownScene() : zSUIMenuScene({}, false) {
    m_oScene.Add(m_oScene.m_pDesktop, 20, 20, 120, 22, m_pDrop);
    m_pDrop->m_oOnAction.Bind(zSTCallback<void(zSUIActionEvent*)>::Bind<&zSUIDropDownScene::OnAction>(this));
    m_pDrop->m_oBeforeOpen.Bind(this, &zSUIDropDownScene::OnBeforeOpen);
    // The base scene's menu was never popped up, so it is deleted by hand. Tests here use the menu
    // that Press returns.
    delete m_pMenu;
    m_pMenu = nullptr;
  }
  void OnAction(zSUIActionEvent* e) {
    EXPECT_EQ(e->m_pWindow, m_pDrop);
    m_sSeen += e->m_bFlag == 1 ? 'n' : '?';
  }
  void OnBeforeOpen(zSUIEvent* e) {
    EXPECT_EQ(e->m_pWindow, m_pDrop);
    // The menu is not built yet.
    m_sSeen += zCUIMenu::GetStaticMetaClass() && m_oScene.m_oManager.GetTopModal() == nullptr ? 'b' : '!';
  }
  // Point (30, 30) lies inside the drop-down, which spans 20 to 140 across and 20 to 42 down.
  // Returns null if nothing opened. The cast is unchecked and relies on a menu being the one modal
  // window in these tests.
  zCUIMenu* Press() {
    m_oScene.Mouse(30, 30, UILeft('p'));
    m_oScene.Mouse(30, 30, UILeft('r'));
    return static_cast<zCUIMenu*>(m_oScene.m_oManager.GetTopModal());
  }
};

TEST(zUIDropDown, ChoosingARowSelectsItsChoiceAndReportsOnce) {
  zSUIDropDownScene scene;
  // The choices share the value 10, so the right one can be found by its index alone and not by
  // its value.
  for (const char* label : {"zero", "one", "two", "three"}) scene.m_pDrop->AddChoice(zCStringView::FromSz(label), 10);
  // An index of -16 means that nothing is selected; ClearSelection goes back to it.
  EXPECT_EQ(scene.m_pDrop->m_iSelected, -16);
  zCUIMenu* menu = scene.Press();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(scene.m_pDrop->m_bOpen, 1);
  EXPECT_EQ(menu->GetY(), 20 + 22) << "just below the drop-down";
  EXPECT_EQ(menu->m_apItems[2]->m_uIndex, 2u);
  // The row carries its drop-down's address as user data, which must come through whole on a
  // 64-bit platform.
  EXPECT_EQ(menu->m_apItems[2]->m_uUserData, reinterpret_cast<std::uintptr_t>(scene.m_pDrop)) << "a whole pointer";
  scene.ClickRow(menu, 3);
  EXPECT_EQ(scene.m_pDrop->m_iSelected, 3);
  EXPECT_EQ(scene.m_pDrop->m_sTitle, "three");
  EXPECT_EQ(scene.m_sSeen, "bn");
  EXPECT_EQ(scene.m_pDrop->m_bOpen, 0);
  scene.m_oScene.Step(0.01f);
}

TEST(zUIDropDown, WithoutChoicesItDoesNotOpen) {
  zSUIDropDownScene scene;
  EXPECT_EQ(scene.Press(), nullptr);
  // The listener runs even with no choices, since it may be the one to add them.
  EXPECT_EQ(scene.m_sSeen, "b");
  EXPECT_EQ(scene.m_pDrop->m_bOpen, 0);
}

TEST(zUIDropDown, TheBeforeOpenListenerCanFillTheChoicesOfTheMenuAboutToOpen) {
  zSUIDropDownScene scene;
  struct Filler {
    zCUIDropDown* m_pDrop;
    void Fill(zSUIEvent*) {
      // Clearing first makes the count of one row below exact. The choices are read after the
      // listener returns, otherwise the menu would miss "late".
      m_pDrop->ClearChoices();
      m_pDrop->AddChoice("late"_zl, 1);
    }
  } filler{scene.m_pDrop};
  scene.m_pDrop->m_oBeforeOpen.Bind(&filler, &Filler::Fill);
  zCUIMenu* menu = scene.Press();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->m_apItems.GetCount(), 1u);
  EXPECT_EQ(menu->m_apItems[0]->m_sText, "late");
  menu->Close();
  scene.m_oScene.Step(0.01f);
}

TEST(zUIDropDown, ItsMenuDrawsInTheDropDownsOwnFont) {
  // 14 differs from the desktop font's 20, so the row height tells which font the menu took.
  // ClickRow assumes 20 and would not fit here.
  zSUIMenuFont own(14);
  zSUIDropDownScene scene;
  scene.m_pDrop->m_rFont = zCTResourceRef<zCFont>("test"_zl, "own.fnt"_zl);
  scene.m_pDrop->m_rFont.GetHandle() = &own.m_oFont;
  scene.m_pDrop->AddChoice("a"_zl, 1);
  zCUIMenu* menu = scene.Press();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->GetRowHeight(), 14);
  EXPECT_EQ(menu->GetClientHeight(), 14);
  // The menu is closed and the scene stepped before the drop-down's font is taken away, because
  // the menu draws with it.
  menu->Close();
  scene.m_oScene.Step(0.01f);
  scene.m_pDrop->m_rFont.GetHandle() = nullptr;
}

TEST(zUIDropDown, SelectionByValueAndLabelSurvivesSorting) {
  zSUIDropDownScene scene;
  scene.m_pDrop->AddChoice("c"_zl, 30, zCResourceHandle(), 0, "see"_zl);
  scene.m_pDrop->AddChoice("a"_zl, 10);
  scene.m_pDrop->AddChoice("b"_zl, 20);
  // The value 30 sits at index 0 as added; once sorted to 10, 20, 30 the same choice is at index
  // 2, and the selection has to move with it.
  scene.m_pDrop->SelectValue(30);
  EXPECT_EQ(scene.m_pDrop->m_iSelected, 0);
  EXPECT_EQ(scene.m_pDrop->m_sToolTip, "see");
  scene.m_pDrop->SortByValue();
  EXPECT_EQ(scene.m_pDrop->m_iSelected, 2);
  EXPECT_EQ(scene.m_pDrop->m_sTitle, "c");
  scene.m_pDrop->SelectLabel("a"_zl);
  EXPECT_EQ(scene.m_pDrop->m_iSelected, 0);
  // A choice added without a tool tip shows its label instead; "c" was given "see".
  EXPECT_EQ(scene.m_pDrop->m_sToolTip, "a");
  scene.m_pDrop->SelectValue(99);
  scene.m_pDrop->SelectLabel("nope"_zl);
  EXPECT_EQ(scene.m_pDrop->m_iSelected, 0) << "no such choice: nothing changes";
  EXPECT_EQ(scene.m_pDrop->FindLabel("b"_zl), 1);
  // Label lookup respects case, unlike the menu's typed filter.
  EXPECT_EQ(scene.m_pDrop->FindLabel("B"_zl), -1);
  scene.m_pDrop->ClearSelection();
  EXPECT_EQ(scene.m_pDrop->m_iSelected, -16);
  EXPECT_EQ(scene.m_pDrop->m_sTitle, "");
  // Empty also because the drop-down was never opened, which would have added a b.
  EXPECT_EQ(scene.m_sSeen, "") << "selecting in code reports nothing";
}

}  // namespace
