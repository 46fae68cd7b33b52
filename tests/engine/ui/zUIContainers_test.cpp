// The scroll, splitter and sizeable windows, driven through the manager's mouse dispatch as the
// engine drives them, on a desktop of 400 x 300.

#include "common/core/zCursor.h"
#include "engine/render/zNullRenderModule.h"
#include "engine/ui/zUIContainers.h"
#include "zUITestWindows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// A scroll window of 100 x 110 (client 90 x 100) at (50, 50) holding one child of a content
// height, measured by a drawing without a module.
struct zSScrollScene : zSUIToolkitScene {
  zCUIScrollWindow* m_pScroll = zNewUIScrollWindow();
  zCUIWindow* m_pContent = zNewUIWindow();

  // Builds from the outside in and measures last, because the measuring drawing needs the
  // content's final size.
  explicit zSScrollScene(zInt32 iContentHeight) {
    zCUIWindow::SetParent(m_pScroll, m_pDesktop);
    m_pScroll->SetPosition(50, 50);
    m_pScroll->SetSize(100, 110);
    zCUIWindow::SetParent(m_pContent, m_pScroll);
    m_pContent->SetSize(80, iContentHeight);
    Measure();
  }
  // The scroll limits use the content height found while drawing, so a test that resizes the
  // content has to call this again before it sends mouse input.
  void Measure() {
    zSUIRenderContext context;
    m_pScroll->Render(&context);
  }
  // The pointer at (60, 60) lies 10 pixels inside the scroll window and no button is down, so the
  // wheel is the sole input.
  void Wheel(zInt32 iWheel) {
    zSUIMouseState state{};
    state.m_iWheel = iWheel;
    Mouse(60, 60, state);
  }
};

// The bar's column starts right of the client width: screen x 141 and on.
constexpr zInt32 kOnScrollBar = 145;

}  // namespace

// Every case gets a fresh scene with its own content height, so scroll position, capture and key
// window do not carry over. Scroll positions are zero or negative: the value is the offset by
// which the content is moved up.
TEST(zUIScrollWindow, TheBarAndTheWheelScrollWithinTheContent) {
  struct Case {
    const char* m_pszName;
    zInt32 m_iContentHeight;
    std::function<void(zSScrollScene&)> m_fnRun;
  };
  const Case cases[] = {
      {"content that fits: a press in the margin takes the capture until the release, nothing scrolls", 50,
       [](zSScrollScene& s) {
         // Content of 50 fits into the client height of 100, so there is no bar to drag, yet the
         // press still takes capture and keyboard.
         s.Mouse(kOnScrollBar, 60, UILeft('p'));
         EXPECT_EQ(s.m_oManager.m_pCapture, s.m_pScroll);
         EXPECT_EQ(s.m_oManager.GetKeyWindow(), s.m_pScroll);
         s.Mouse(kOnScrollBar, 90, UILeft('d'));
         EXPECT_EQ(s.m_oManager.m_pCapture, s.m_pScroll);
         EXPECT_EQ(s.m_pScroll->m_iScrollY, 0);
         s.Mouse(kOnScrollBar, 90, UILeft('r'));
         EXPECT_EQ(s.m_oManager.m_pCapture, nullptr);
       }},
      {"the wheel scrolls by a tenth of the height only while the window or a descendant is key", 300,
       [](zSScrollScene& s) {
         s.Wheel(-1);
         EXPECT_EQ(s.m_pScroll->m_iScrollY, 0) << "no key window";
         zCUIWindow* other = zNewUIWindow();
         zCUIWindow::SetParent(other, s.m_pDesktop);
         s.m_oManager.SetKeyWindow(other);
         s.Wheel(-1);
         EXPECT_EQ(s.m_pScroll->m_iScrollY, 0) << "another window is key";
         s.m_oManager.SetKeyWindow(s.m_pContent);
         s.Wheel(-1);
         // A tenth of the window's height of 110 is 11. The content being key is enough here,
         // since it is a descendant of the scroll window.
         EXPECT_EQ(s.m_pScroll->m_iScrollY, -11);
         s.m_oManager.SetKeyWindow(s.m_pScroll);
         s.Wheel(-1);
         EXPECT_EQ(s.m_pScroll->m_iScrollY, -22);
         s.Wheel(1);
         EXPECT_EQ(s.m_pScroll->m_iScrollY, -11);
       }},
      {"scrolling stops at the content's end and at its top", 300,
       [](zSScrollScene& s) {
         s.m_oManager.SetKeyWindow(s.m_pScroll);
         // Thirty notches of 11 would make 330, well past the 200 that can be scrolled, so the
         // limit is reached in both directions.
         for (int i = 0; i < 30; ++i) s.Wheel(-1);
         EXPECT_EQ(s.m_pScroll->m_iScrollY, -200) << "client height 100 - content 300";
         for (int i = 0; i < 30; ++i) s.Wheel(1);
         EXPECT_EQ(s.m_pScroll->m_iScrollY, 0);
       }},
      {"content that shrank pulls a scrolled window back to the top", 300,
       [](zSScrollScene& s) {
         // Written directly as a position that is valid for a content of 300, before the content
         // shrinks to 60 and fits.
         s.m_pScroll->m_iScrollY = -150;
         s.m_pContent->SetSize(80, 60);
         s.Measure();
         // A plain move without a button is enough for the window to correct its position; the
         // measuring alone is not checked here.
         s.Mouse(60, 60, UILeft('-'));
         EXPECT_EQ(s.m_pScroll->m_iScrollY, 0);
       }},
      {"dragging the bar moves the content by the ratio of content to track, against the pointer", 300,
       [](zSScrollScene& s) {
         s.Mouse(kOnScrollBar, 60, UILeft('-'));
         s.Mouse(kOnScrollBar, 60, UILeft('p'));
         // Size fraction 300 / 500 = 0.6; track truncate(0.4 x 110) = 44; 200 x 20 / 44 = 90.
         s.Mouse(kOnScrollBar, 80, UILeft('d'));
         // 200 x 20 / 44 is 90.9, cut down to 90. Moving the bar down makes the position more
         // negative.
         EXPECT_EQ(s.m_pScroll->m_iScrollY, -90);
         // By the same ratio another 200 pixels would be about 909, so the position stops at the
         // content's end, -200.
         s.Mouse(kOnScrollBar, 280, UILeft('d'));
         EXPECT_EQ(s.m_pScroll->m_iScrollY, -200);
       }},
      {"releasing after a drag restores the arrow and the capture, even outside the window", 300,
       [](zSScrollScene& s) {
         // Starts from a cursor that the window does not set here, so both the hand and the later
         // arrow have to come from the drag.
         zSetSystemCursor(zSYSTEM_CURSOR_WAIT);
         s.Mouse(kOnScrollBar, 60, UILeft('p'));
         EXPECT_EQ(zGetSystemCursorIndex(), zUInt32(zSYSTEM_CURSOR_HAND));
         // This point and the next lie outside the scroll window; they still reach it because the
         // press took the capture.
         s.Mouse(380, 280, UILeft('d'));
         s.Mouse(390, 290, UILeft('r'));
         EXPECT_EQ(zGetSystemCursorIndex(), zUInt32(zSYSTEM_CURSOR_ARROW));
         EXPECT_EQ(s.m_oManager.m_pCapture, nullptr);
         EXPECT_FALSE(s.m_pScroll->m_bDraggingVertical);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pszName);
    zSScrollScene scene(c.m_iContentHeight);
    c.m_fnRun(scene);
  }
}

namespace {

// A splitter of 400 x 100 at (20, 10): panes 200 and 192 wide, the grip from x 200 to 208 of the
// splitter (screen 220 to 228).
struct zSSplitterScene : zSUIToolkitScene {
  zCUISplitterWindow* m_pSplitter = new zCUISplitterWindow();
  zSSplitterScene() {
    zCUIWindow::SetParent(m_pSplitter, m_pDesktop);
    m_pSplitter->SetPosition(20, 10);
    m_pSplitter->SetSize(400, 100);
  }
  // First width, second x, second width, both heights.
  std::vector<zInt32> Panes() const {
    // The width of the first pane, the 8 of the grip and the width of the second pane add up to
    // the splitter's width: 200 + 8 + 192 = 400.
    const zCUIWindow *a = m_pSplitter->m_pFirst, *b = m_pSplitter->m_pSecond;
    return {a->GetWidth(), b->GetX(), b->GetWidth(), a->GetHeight(), b->GetHeight()};
  }
  // Takes a screen x, which is 20 more than the x in the splitter. The y of 50 lies within its
  // height.
  void DoubleClick(zInt32 iX) {
    m_oManager.SetKeyWindow(m_pSplitter);
    m_oManager.DispatchDoubleClick(iX, 50, 0);
  }
};

}  // namespace

TEST(zUISplitterWindow, TheGripDragsAndCollapsesTheFixedPane) {
  struct Case {
    const char* m_pszName;
    std::function<void(zSSplitterScene&)> m_fnRun;
    std::vector<zInt32> m_aPanes;
  };
  // Expected panes are in the order that Panes returns. With the first pane fixed, a resize to 300
  // leaves it at 200 and gives the second 300 - 200 - 8 = 92. The double click at screen x 220
  // lands exactly on the left end of the grip, which does not yet count as the grip.
  const Case cases[] = {
      {"the panes share the width around the grip and take the client height", [](zSSplitterScene&) {},
       {200, 208, 192, 100, 100}},
      {"double-clicking the grip collapses the fixed pane", [](zSSplitterScene& s) { s.DoubleClick(224); },
       {0, 8, 392, 100, 100}},
      {"a second double click restores its width",
       [](zSSplitterScene& s) {
         s.DoubleClick(224);
         // After the collapse the grip lies at x 0 to 8 of the splitter, screen 20 to 28, so the
         // second double click has to go to 24.
         s.DoubleClick(24);
       },
       {200, 208, 192, 100, 100}},
      {"a double click beside the grip changes nothing", [](zSSplitterScene& s) { s.DoubleClick(220); },
       {200, 208, 192, 100, 100}},
      {"with the second pane fixed, a collapse takes the second pane",
       [](zSSplitterScene& s) {
         // Fixing the second pane leaves its 192 pixels alone, so the grip is still under 224. The
         // collapse then leaves the first pane 400 - 8 = 392.
         s.m_pSplitter->SetFixedPane(true);
         s.DoubleClick(224);
       },
       {392, 400, 0, 100, 100}},
      {"dragging the grip right widens the first pane",
       [](zSSplitterScene& s) {
         // From 224 to 254 is 30 to the right: the first pane grows from 200 to 230 and the second
         // shrinks from 192 to 162.
         s.Mouse(224, 50, UILeft('p'));
         s.Mouse(254, 50, UILeft('d'));
       },
       {230, 238, 162, 100, 100}},
      {"with the second pane fixed, dragging the grip left widens the second pane",
       [](zSSplitterScene& s) {
         s.m_pSplitter->SetFixedPane(true);
         // From 224 to 204 is 20 to the left: the fixed second pane grows from 192 to 212 and the
         // first gets the remaining 180.
         s.Mouse(224, 50, UILeft('p'));
         s.Mouse(204, 50, UILeft('d'));
       },
       {180, 188, 212, 100, 100}},
      {"the drag ends with the button: later moves change nothing",
       [](zSSplitterScene& s) {
         s.Mouse(224, 50, UILeft('p'));
         // The release is 10 pixels away from the press, yet the panes keep their widths: only
         // moves with the button held drag the grip.
         s.Mouse(234, 50, UILeft('r'));
         s.Mouse(300, 50, UILeft('-'));
       },
       {200, 208, 192, 100, 100}},
      {"a resized splitter rearranges its panes",
       [](zSSplitterScene& s) { s.m_pSplitter->SetSize(300, 80); },
       {200, 208, 92, 80, 80}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pszName);
    zSSplitterScene scene;
    c.m_fnRun(scene);
    EXPECT_EQ(scene.Panes(), c.m_aPanes);
  }
}

TEST(zUISplitterWindow, AGripPressHoldsTheMouseAndADoubleClickOnTheGripStopsClimbing) {
  zSSplitterScene s;
  zSetSystemCursor(zSYSTEM_CURSOR_WAIT);
  s.Mouse(224, 50, UILeft('p'));
  EXPECT_EQ(zGetSystemCursorIndex(), zUInt32(zSYSTEM_CURSOR_SIZE_WE));
  EXPECT_EQ(s.m_oManager.m_pCapture, s.m_pSplitter);
  EXPECT_EQ(s.m_oManager.GetKeyWindow(), s.m_pSplitter);
  // Released far outside the splitter and the desktop; the capture still brings the event to the
  // splitter, which lets go of the mouse.
  s.Mouse(500, 50, UILeft('r'));
  EXPECT_EQ(s.m_oManager.m_pCapture, nullptr);

  // Handed straight to the splitter instead of through the manager, so that the test can read
  // m_bContinue afterwards. Zero means that the event does not go on to the parent.
  zSUIEvent event;
  event.m_pWindow = s.m_pSplitter;
  event.m_iX = 224;
  event.m_oMouse.m_aButtons[0].m_bDoubleClicked = 1;
  s.m_pSplitter->HandleMouse(&event);
  EXPECT_EQ(event.m_bContinue, 0);
}

TEST(zUISplitterWindow, AFixedPaneGetsAtLeastAHundredPixels) {
  zSSplitterScene s;
  s.m_pSplitter->SetSize(150, 100);  // second pane 150 - 200 - 8 = -58 wide
  s.m_pSplitter->SetFixedPane(true);
  // The fixed pane is raised to 100, and the other gets what is left: 150 - 100 - 8 = 42.
  EXPECT_EQ(s.m_pSplitter->m_pSecond->GetWidth(), 100);
  EXPECT_EQ(s.m_pSplitter->m_pFirst->GetWidth(), 42);
  s.m_pSplitter->SetFixedPane(true);  // unchanged: nothing
  EXPECT_EQ(s.m_pSplitter->m_pSecond->GetWidth(), 100);
}

TEST(zUISizeableWindow, TheRightEdgeDragsTheWidth) {
  zSUIToolkitScene s;
  zCUISizeableWindow* w = new zCUISizeableWindow();
  zCUIWindow::SetParent(w, s.m_pDesktop);
  w->SetPosition(10, 10);
  w->SetSize(100, 50);
  // The client width leaves out the 8 pixels of the grip at the right edge.
  EXPECT_EQ(w->GetClientWidth(), 92);

  s.Mouse(100, 20, UILeft('p'));  // x 90 of the window: not yet the grip
  EXPECT_EQ(s.m_oManager.m_pCapture, nullptr);
  s.Mouse(100, 20, UILeft('r'));
  // Screen x 105 is x 95 of the window, past the client width of 92 and so on the grip.
  s.Mouse(105, 20, UILeft('p'));
  EXPECT_EQ(s.m_oManager.m_pCapture, w);
  // The width follows the pointer's distance from the press at 105: 30 more gives 130, and going
  // back to 125 gives 120.
  s.Mouse(135, 20, UILeft('d'));
  EXPECT_EQ(w->GetWidth(), 130);
  s.Mouse(125, 20, UILeft('d'));
  EXPECT_EQ(w->GetWidth(), 120);
  s.Mouse(300, 20, UILeft('r'));
  EXPECT_EQ(w->GetWidth(), 120) << "the release moves nothing";
  EXPECT_EQ(s.m_oManager.m_pCapture, nullptr);
  EXPECT_FALSE(w->m_bDragging);
}

namespace {

// Records the rectangles the 2D module is asked for: "fill x,y,w,h grey" or "rect ..." in module
// pixels, grey as the red channel in hundredths.
// The fills and outlines the module was handed, in order, with the red of their colour in percent.
std::vector<std::string> BarLog(const zCNull2dRenderModule& module) {
  std::vector<std::string> log;
  for (const zSRenderCall& c : module.m_aCalls) {
    // Other recorded calls are skipped, so a comparison of the whole log covers only the track,
    // its outline and the thumb.
    if (c.m_eCall != zRENDER_CALL_FILL_RECT && c.m_eCall != zRENDER_CALL_DRAW_RECT) continue;
    // The first point is the top left corner and the second is the size, not the opposite corner.
    const zCVec2 &p = c.m_av2Points[0], &size = c.m_av2Points[1];
    log.push_back(std::string(c.m_eCall == zRENDER_CALL_FILL_RECT ? "fill" : "rect") + " " + std::to_string(int(p.m_fX)) +
                  "," + std::to_string(int(p.m_fY)) + "," + std::to_string(int(size.m_fX)) + "," +
                  std::to_string(int(size.m_fY)) + " " + std::to_string(int(std::lround(c.m_acColours[0].m_fR * 100.0f))));
  }
  return log;
}

}  // namespace

// Scaled by 2 from an offset of (1, 3): the scroll window's own rectangle starts at (50, 50).
TEST(zUIScrollWindow, TheBarShowsTheVisiblePartOfTheContent) {
  // Expected values are offset + 2 x position. The track's left edge is 1 + 2 x 140 = 281 and its
  // top is 3 + 2 x 50 = 103. The thumb of 64 becomes 128 tall, and its top of 24 at scroll -100
  // becomes 3 + 2 x 74 = 151. A content of exactly the client height, 100, still draws no bar.
  struct Case {
    zInt32 m_iContentHeight, m_iScrollY;
    std::vector<std::string> m_aLog;
  };
  // Size fraction 300 / 500 = 0.6: thumb truncate(0.6 x 110) - 2 = 64 tall; at scroll -100 the
  // position fraction is (100 - 60) x -100 / -200 / 100 = 0.2, thumb top 0.2 x 110 + 2 = 24.
  const Case cases[] = {
      {50, 0, {}},
      {100, 0, {}},
      {300, 0, {"fill 281,103,20,220 100", "rect 281,103,20,220 50", "fill 283,107,14,128 50"}},
      {300, -100, {"fill 281,103,20,220 100", "rect 281,103,20,220 50", "fill 283,151,14,128 50"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_iContentHeight);
    zSScrollScene scene(c.m_iContentHeight);
    // Set after the scene has measured its content, so the drawing sees a position within the
    // range of the 300 pixel content.
    scene.m_pScroll->m_iScrollY = c.m_iScrollY;
    zCNull2dRenderModule module;
    module.KeepWhole({zRENDER_CALL_FILL_RECT, zRENDER_CALL_DRAW_RECT});
    zSUIRenderContext context;
    context.m_oDraw.m_pModule = &module;
    context.m_oDraw.m_fScale = 2.0f;
    context.m_oDraw.m_v2Offset = zCVec2(1.0f, 3.0f);
    // The origins and the clip are filled in by hand, because Render is called on the scroll
    // window itself and no parent has set them.
    context.m_i2Origin = zCInt2(50, 50);
    context.m_i2ContentOrigin = context.m_i2Origin;
    context.m_oClip = zCIntRect(context.m_i2Origin, zCInt2(100, 110));
    scene.m_pScroll->Render(&context);
    EXPECT_EQ(BarLog(module), c.m_aLog);
  }
}

// The 100 x 110 scroll window drawn at (50, 50) unscaled: the bar lies along its bottom edge, 160.
TEST(zUIScrollWindow, TheHorizontalBarIsAWhiteTrackAlongTheBottomWithTheThumbWhereThePositionSays) {
  // The thumb starts 2 pixels into the track: 50 + 0.2 x 100 + 2 = 72. Its width is 3 less than
  // its share of the 100: 0.5 gives 47 and 1.0 gives 97.
  struct Case {
    zFloat m_fPosition, m_fSize;
    std::string m_sThumb;
  };
  const Case cases[] = {
      {0.2f, 0.5f, "fill 72,152,47,8 50"},
      {0.0f, 1.0f, "fill 52,152,97,8 50"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_fPosition);
    zSScrollScene scene(50);
    zCNull2dRenderModule module;
    module.KeepWhole({zRENDER_CALL_FILL_RECT, zRENDER_CALL_DRAW_RECT});
    zSUIRenderContext context;
    context.m_oDraw.m_pModule = &module;
    context.m_oDraw.m_fScale = 1.0f;
    context.m_oDraw.m_v2Offset = zCVec2(0.0f, 0.0f);
    context.m_i2Origin = zCInt2(50, 50);
    // Position and size are passed in as fractions of the window's width, so the content height of
    // 50 has no part in the result.
    scene.m_pScroll->DrawHorizontalBar(&context, c.m_fPosition, c.m_fSize);
    EXPECT_EQ(BarLog(module), (std::vector<std::string>{"fill 50,150,100,10 100", "rect 50,150,100,10 50", c.m_sThumb}));
  }
  zSScrollScene scene(50);
  zSUIRenderContext bare;
  scene.m_pScroll->DrawHorizontalBar(&bare, 0.2f, 0.5f);  // no module: nothing to draw with
}
