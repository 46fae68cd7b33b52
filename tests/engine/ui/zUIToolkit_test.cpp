// Visibility and fades, drawing order and clipping, input routing, and the manager's frame: each
// on a small hand-built tree under a manager that lives for one test.

#include "engine/input/zInputModule.h"
#include "engine/render/zNullRenderModule.h"
#include "engine/ui/zUILayout.h"
#include "engine/ui/zUIManager.h"
#include "engine/ui/zUIWidgets.h"
#include "zUITestWindows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// m_fRotation is in radians, so the rotated-child case divides this by two for a quarter turn.
constexpr zFloat kUIPi = 3.14159265f;

// Counts the mouse events a window receives through its listener.
struct zSUIMouseCount {
  int m_iCount = 0;
  // The event is left untouched, so counting changes neither who else gets the mouse nor whether
  // the event continues.
  void On(zSUIEvent*) { ++m_iCount; }
  // The binding keeps this object's address. The counter must not move, and must outlive any later
  // mouse input to the window.
  void Watch(zCUIWindow* p) { p->m_oOnMouse.Bind(zSTCallback<void(zSUIEvent*)>::Bind<&zSUIMouseCount::On>(this)); }
};

// Records the double clicks a window receives: the window, the point and which button's flag is set.
struct zSUIDoubleClickLog {
  // Runs parallel to m_apWindows: On adds one entry to each per event, so index n describes the
  // same event in both.
  std::vector<std::string> m_aSeen;
  std::vector<zCUIWindow*> m_apWindows;
  // On clears the continue flag when the event reaches this window. Left null, the log only
  // listens.
  zCUIWindow* m_pStopAt = nullptr;
  // Builds text such as "65,66 left". The " down" suffix appears if either button is also reported
  // as held, so the exact comparisons in the cases also check that a double click arrives without
  // a down flag.
  void On(zSUIEvent* e) {
    m_apWindows.push_back(e->m_pWindow);
    const zSUiMouseButton* b = e->m_oMouse.m_aButtons;
    m_aSeen.push_back(std::to_string(e->m_iX) + "," + std::to_string(e->m_iY) + (b[0].m_bDoubleClicked ? " left" : "") +
                      (b[1].m_bDoubleClicked ? " right" : "") + (b[0].m_bDown || b[1].m_bDown ? " down" : ""));
    if (e->m_pWindow == m_pStopAt) e->m_bContinue = 0;
  }
  void Watch(zCUIWindow* p) { p->m_oOnMouse.Bind(zSTCallback<void(zSUIEvent*)>::Bind<&zSUIDoubleClickLog::On>(this)); }
};

// Answers tool-tip requests with a prepared window, or only marks them handled when it has none.
struct zSUIToolTipMaker {
  zCUIWindow* m_pTip = nullptr;
  int m_iRequests = 0;
  // Sets the handled flag even when m_pTip is null. That lets one case tell "answered, but with
  // nothing" apart from "nobody answered", where the manager falls back to the text.
  void On(zSUIToolTipEvent* e) {
    ++m_iRequests;
    e->m_pToolTip = m_pTip;
    e->m_bHandled = 1;
  }
  void Bind(zCUIWindow* p) { p->m_oOnToolTipRequest.Bind(zSTCallback<void(zSUIToolTipEvent*)>::Bind<&zSUIToolTipMaker::On>(this)); }
};

// A window that records its key handling and can destroy itself while handling a key.
class zCUIKeyProbe : public zCUIWindow {
 public:
  // Counts first, because no member may be touched once the object has deleted itself. It leaves
  // the event's handled flag alone, so the key goes on to the after listener and the parent.
  // Self-destruction requires the probe to have been created with new.
  void HandleKey(zSUIKeyEvent* pEvent) override {
    ++m_iHandled;
    if (m_bDestroySelf) delete this;
    else (void)pEvent;
  }
  int m_iHandled = 0;
  bool m_bDestroySelf = false;
};

// Keeps the window as it was: refuses every visibility change.
struct zSUIRefuser {
  // Setting the flag is the refusal, and it is set for showing and hiding alike. A case that needs
  // a hidden window must therefore hide it before binding this.
  void On(zSUIVisibilityEvent* pEvent) { pEvent->m_bHandled = 1; }
  void Bind(zCUIWindow* p) { p->m_oOnVisibility.Bind(zSTCallback<void(zSUIVisibilityEvent*)>::Bind<&zSUIRefuser::On>(this)); }
};
// Holds no state, so one object serves all the cases. At namespace scope it also outlives each
// scene, so the bound pointer stays good while the windows are torn down.
zSUIRefuser g_oUIRefuser;

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Visibility

TEST(zUIVisibility, ShowingAndHidingFollowTheFadeRules) {
  struct Case {
    const char* m_pszName;
    std::function<void(zSUIToolkitScene&, zCUIWindow*)> m_fnRun;
  };
  const Case cases[] = {
      {"a fade of duration 0 hides at once and registers nothing",
       [](zSUIToolkitScene& s, zCUIWindow* w) {
         // The duration is not set here, so the case relies on a new window starting with a fade
         // duration of 0.
         w->SetVisibleFaded(false);
         EXPECT_EQ(w->m_fOpacity, 0.0f);
         EXPECT_EQ(s.m_pDesktop->m_oFrameCallbacks.GetCount(), 0u);
       }},
      {"a half faded-out window fades in from where it is",
       [](zSUIToolkitScene& s, zCUIWindow* w) {
         // With a duration of one second, half a second of fading out takes the opacity from 1 to
         // 0.5.
         w->m_fFadeDuration = 1.0f;
         w->SetVisibleFaded(false);
         s.Step(0.5f);
         EXPECT_FLOAT_EQ(w->m_fOpacity, 0.5f);
         w->SetVisibleFaded(true);
         s.Step(0.25f);
         // The turned fade spreads the remaining distance over the full duration: 0.5 + (1 - 0.5)
         // * 0.25 = 0.625. Continuing at the fade-out's rate would have given 0.75.
         EXPECT_FLOAT_EQ(w->m_fOpacity, 0.625f);
         // Steps well past the end of the fade, so this also checks that the opacity stops at 1.
         s.Step(1.0f);
         EXPECT_FLOAT_EQ(w->m_fOpacity, 1.0f);
         EXPECT_EQ(s.m_pDesktop->m_oFrameCallbacks.GetCount(), 0u) << "an idle fade leaves the list";
       }},
      {"a listener that refuses keeps the window as it was",
       [](zSUIToolkitScene&, zCUIWindow* w) {
         g_oUIRefuser.Bind(w);
         w->SetVisibleNow(false);
         EXPECT_TRUE(w->m_bVisible);
         EXPECT_EQ(w->m_fOpacity, 1.0f);
       }},
      {"a hidden key window hands the key window to its desktop",
       [](zSUIToolkitScene& s, zCUIWindow* w) {
         s.m_oManager.SetKeyWindow(w);
         w->SetVisibleFaded(false);
         EXPECT_EQ(s.m_oManager.GetKeyWindow(), s.m_pDesktop);
       }},
      {"a refused show still cleans up a window that stays hidden",
       [](zSUIToolkitScene& s, zCUIWindow* w) {
         // Has to come before the refuser is bound, or the hide itself would be refused and the
         // window would stay visible.
         w->SetVisibleNow(false);
         // Writes the fields directly to set up a hidden window that still holds both roles. The
         // refused show below must then take both away, although the visibility does not change.
         s.m_oManager.m_pKeyWindow = w;
         s.m_oManager.m_pToolTipOwner = w;
         g_oUIRefuser.Bind(w);
         w->SetVisibleNow(true);
         EXPECT_FALSE(w->m_bVisible);
         EXPECT_EQ(s.m_oManager.GetKeyWindow(), s.m_pDesktop);
         EXPECT_EQ(s.m_oManager.m_pToolTipOwner, nullptr);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pszName);
    // A new scene for each case, so fades, key window and tool-tip owner cannot leak from one into
    // the next.
    zSUIToolkitScene scene;
    c.m_fnRun(scene, scene.Add(scene.m_pDesktop, 10, 10, 50, 50));
  }
}

// ---------------------------------------------------------------------------------------------------
// Drawing

namespace {

// The windows' draws, each with the number of calls the module had recorded before it.
struct zSWindowDraws {
  // Held by reference and read while drawing, so the module must outlive this object and be the
  // one the scene renders through.
  const zCNull2dRenderModule& m_rModule;
  std::vector<std::pair<zUInt32, std::string>> m_aDraws;
};

// Draws nothing but its name into the list.
class zCUINamedWindow : public zCUIWindow {
 public:
  explicit zCUINamedWindow(zSWindowDraws* pDraws, const char* pszName) : m_pDraws(pDraws), m_pszName(pszName) {}
  // Makes no render call of its own. It stores how many calls the module has so far, which is the
  // position ToolkitLog needs to put this draw back among them. The origin is the one the context
  // carries at that moment, so it shows where the window really landed.
  void Draw(zSUIRenderContext* pContext) override {
    m_pDraws->m_aDraws.push_back({m_pDraws->m_rModule.m_aCalls.GetCount(),
                                  std::string("draw ") + m_pszName + " at " + std::to_string(pContext->m_i2Origin.m_iX) +
                                      "," + std::to_string(pContext->m_i2Origin.m_iY)});
  }
  zSWindowDraws* m_pDraws;
  // The pointer is kept without copying the text, so pass a string literal or something that lives
  // as long.
  const char* m_pszName;
};

// The clip changes and fills the module was handed, with the windows' draws among them.
std::vector<std::string> ToolkitLog(const zSWindowDraws& draws) {
  // Merges two lists into one. The stored call counts never decrease, because the module's list
  // only grows during a render, so a single forward pass over the draws is enough.
  const zCNull2dRenderModule& module = draws.m_rModule;
  std::vector<std::string> log;
  auto next = draws.m_aDraws.begin();
  // Runs one past the last call so that draws made after it are still written out. The break below
  // then stops before that index is read.
  for (zUInt32 i = 0; i <= module.m_aCalls.GetCount(); ++i) {
    // A draw stored with count 3 is written before call 3 and so after calls 0 to 2. Several draws
    // with the same count keep their order.
    for (; next != draws.m_aDraws.end() && next->first == i; ++next) log.push_back(next->second);
    if (i == module.m_aCalls.GetCount()) break;
    const zSRenderCall& c = module.m_aCalls[i];
    // Kinds of call not listed in this chain are left out of the log, but they still take up an
    // index, so the draws keep their right places.
    if (c.m_eCall == zRENDER_CALL_SET_CLIP) {
      log.push_back("clip " + std::to_string(c.m_aiRect[0]) + "," + std::to_string(c.m_aiRect[1]) + "," +
                    std::to_string(c.m_aiRect[2]) + "," + std::to_string(c.m_aiRect[3]));
    } else if (c.m_eCall == zRENDER_CALL_CLEAR_CLIP) {
      log.push_back("noclip");
    } else if (c.m_eCall == zRENDER_CALL_FILL_RECT_GRADIENT) {
      // The first point is the position and the second is the size, not the opposite corner. Both
      // are cut to whole pixels for the text.
      const zCVec2 &p = c.m_av2Points[0], &size = c.m_av2Points[1];
      // Alpha comes from the first corner's colour, in hundredths, so 0.5 reads "a50". Rounding
      // keeps a float that lies just under a whole number from losing one.
      log.push_back("fill " + std::to_string(int(p.m_fX)) + "," + std::to_string(int(p.m_fY)) + "," +
                    std::to_string(int(size.m_fX)) + "," + std::to_string(int(size.m_fY)) + " a" +
                    std::to_string(int(std::lround(c.m_acColours[0].m_fA * 100.0f))));
    }
  }
  return log;
}

}  // namespace

TEST(zUIDrawing, ChildrenDrawInOrderClippedAndSkippedByOpacityOnly) {
  zSUIToolkitScene scene;
  zCNull2dRenderModule module;
  zSWindowDraws draws{module, {}};
  zCUIWindow* panel = scene.Add(scene.m_pDesktop, 20, 30, 100, 50, new zCUINamedWindow(&draws, "panel"));
  // The margins shift the children's origin: "inside" at 10,10 lands at 20 + 5 + 10 = 35 across
  // and 30 + 5 + 10 = 45 down.
  panel->m_iMarginLeft = 5;
  panel->m_iMarginTop = 5;
  scene.Add(panel, 10, 10, 20, 20, new zCUINamedWindow(&draws, "inside"));
  // Lands at x = 20 + 5 + 200 = 225, beyond the panel's right edge at 120. Neither it nor its
  // child is drawn, and no clip is set for them.
  zCUIWindow* outside = scene.Add(panel, 200, 10, 20, 20, new zCUINamedWindow(&draws, "outside"));
  scene.Add(outside, 0, 0, 5, 5, new zCUINamedWindow(&draws, "under-outside"));
  zCUIWindow* hiddenButDrawn = scene.Add(panel, 40, 0, 10, 10, new zCUINamedWindow(&draws, "fading"));
  hiddenButDrawn->m_bVisible = 0;  // a fade-out still running: drawn while its opacity is above 0
  zCUIWindow* transparent = scene.Add(panel, 0, 0, 10, 10, new zCUINamedWindow(&draws, "transparent"));
  // The counterpart of the window above: this one is still marked visible, yet an opacity of 0
  // alone keeps it from being drawn.
  transparent->m_fOpacity = 0.0f;
  scene.m_pDesktop->m_cBackground = zCColor(0.0f, 0.0f, 1.0f, 0.5f);

  scene.m_oManager.RenderDesktop(scene.m_pDesktop, static_cast<zCRenderTarget*>(nullptr));
  EXPECT_TRUE(ToolkitLog(draws).empty()) << "nothing is drawn before the manager is ready";

  scene.m_oManager.m_bReady = 1;
  scene.m_oManager.RenderDesktop(scene.m_pDesktop, static_cast<zCRenderTarget*>(nullptr));
  // Each drawn child sets its own clip, and its parent's clip is put back afterwards, before the
  // next sibling. The panel's clip therefore returns twice, then the desktop's once, and the clip
  // is cleared at the end. The single fill is the desktop's background, drawn before its children.
  const std::vector<std::string> expected = {
      "clip 0,0,400,300", "fill 0,0,400,300 a50",     "clip 20,30,100,50", "draw panel at 20,30",
      "clip 35,45,20,20", "draw inside at 35,45",     "clip 20,30,100,50", "clip 65,35,10,10",
      "draw fading at 65,35", "clip 20,30,100,50", "clip 0,0,400,300", "noclip"};
  EXPECT_EQ(ToolkitLog(draws), expected);
}

// ---------------------------------------------------------------------------------------------------
// Input

TEST(zUIInput, TheMouseReachesTheRightWindows) {
  struct Case {
    const char* m_pszName;
    std::function<void(zSUIToolkitScene&)> m_fnRun;
  };
  const Case cases[] = {
      {"of two overlapping interactive siblings the later takes the mouse and the earlier loses its hover",
       [](zSUIToolkitScene& s) {
         zCUIWindow* earlier = s.Add(s.m_pDesktop, 10, 10, 50, 50);
         zCUIWindow* later = s.Add(s.m_pDesktop, 30, 30, 50, 50);
         zSUIMouseCount countEarlier, countLater;
         countEarlier.Watch(earlier);
         countLater.Watch(later);
         // Set by hand so that the check below proves the flag is cleared, not merely that it was
         // never set.
         earlier->m_bHovered = 1;
         // The letters given to UILeft are '-' for no button activity, 'p' for the press, 'd' for
         // held and 'r' for the release. The point 40,40 lies in both windows, which span 10 to 60
         // and 30 to 80.
         s.Mouse(40, 40, UILeft('-'));
         EXPECT_EQ(countLater.m_iCount, 1);
         EXPECT_EQ(countEarlier.m_iCount, 0);
         EXPECT_FALSE(earlier->m_bHovered);
         EXPECT_TRUE(later->m_bHovered);
         EXPECT_EQ(s.m_oManager.m_pHoverWindow, later);
       }},
      {"a non-interactive child lets the sibling beneath have the mouse too",
       [](zSUIToolkitScene& s) {
         zCUIWindow* beneath = s.Add(s.m_pDesktop, 10, 10, 50, 50);
         // Covers the same rectangle and is added later, so it is reached first. Being
         // non-interactive, it gets the event without keeping it from the window beneath and
         // without becoming the hover window.
         zCUIWindow* glass = s.Add(s.m_pDesktop, 10, 10, 50, 50);
         glass->m_bInteractive = 0;
         zSUIMouseCount countBeneath, countGlass;
         countBeneath.Watch(beneath);
         countGlass.Watch(glass);
         s.Mouse(20, 20, UILeft('-'));
         EXPECT_EQ(countGlass.m_iCount, 1);
         EXPECT_EQ(countBeneath.m_iCount, 1);
         EXPECT_EQ(s.m_oManager.m_pHoverWindow, beneath);
       }},
      {"a click on an empty desktop area clears the key window",
       [](zSUIToolkitScene& s) {
         zCUIWindow* w = s.Add(s.m_pDesktop, 10, 10, 50, 50);
         s.Mouse(20, 20, UILeft('p'));
         EXPECT_EQ(s.m_oManager.GetKeyWindow(), w);
         // Ends the first press, so that the next one at 200,200 is a new press and not the button
         // still being held.
         s.Mouse(20, 20, UILeft('r'));
         s.Mouse(200, 200, UILeft('p'));
         EXPECT_EQ(s.m_oManager.GetKeyWindow(), nullptr);
       }},
      {"a point on a rotated child is tested against its unrotated rectangle",
       [](zSUIToolkitScene& s) {
         // The turn is about the centre, 120,110. The unrotated rectangle spans 100 to 140 by 100
         // to 120, and after a quarter turn it covers 110 to 130 by 90 to 130. The manager turns
         // the point back instead of the window: 125,125 is 5,15 from the centre and becomes 15
         // across and 5 down or up, which is inside.
         zCUIWindow* turned = s.Add(s.m_pDesktop, 100, 100, 40, 20);
         turned->m_fRotation = kUIPi / 2.0f;
         // Below the unrotated rectangle, inside the turned one.
         s.Mouse(125, 125, UILeft('-'));
         EXPECT_EQ(s.m_oManager.m_pHoverWindow, turned);
         // Inside the unrotated rectangle, outside the turned one.
         s.Mouse(135, 105, UILeft('-'));
         EXPECT_EQ(s.m_oManager.m_pHoverWindow, nullptr);
       }},
      {"an empty tool-tip text without a listener shows nothing but makes the window the owner",
       [](zSUIToolkitScene& s) {
         // The tool-tip cases read m_pToolTipLabel, so the manager is initialised first. Other
         // input cases do without it.
         s.m_oManager.Init();
         zCUIWindow* w = s.Add(s.m_pDesktop, 10, 10, 50, 50);
         s.Mouse(20, 20, UILeft('-'));
         EXPECT_EQ(s.m_oManager.m_pToolTipOwner, w);
         EXPECT_FALSE(s.m_oManager.m_pToolTipLabel->m_bVisible);
       }},
      {"a tool-tip request answered with a window shows that window, placed and made non-interactive",
       [](zSUIToolkitScene& s) {
         s.m_oManager.Init();
         zCUIWindow* tip = s.Add(s.m_pDesktop, 0, 0, 30, 20);
         // Hidden beforehand, so that finding it visible later shows that the manager did it.
         tip->SetVisibleNow(false);
         zCUIWindow* w = s.Add(s.m_pDesktop, 10, 10, 50, 50);
         // A text is set on purpose: the window from the listener has to win over it.
         w->SetToolTipText("label text"_zl);
         zSUIToolTipMaker maker;
         maker.m_pTip = tip;
         maker.Bind(w);
         s.Mouse(20, 20, UILeft('-'));
         EXPECT_EQ(maker.m_iRequests, 1);
         EXPECT_EQ(w->m_pCustomToolTip, tip);
         EXPECT_EQ(s.m_oManager.m_pToolTipOwner, w);
         EXPECT_TRUE(tip->m_bVisible);
         EXPECT_FALSE(tip->m_bInteractive);
         EXPECT_EQ(tip->m_fFadeDuration, 0.5f);
         EXPECT_EQ(s.m_pDesktop->m_oChildren.m_pLast, tip) << "brought to the front";
         // The window's screen position, the point in it moved by (15, 15), then by (5, 5).
         EXPECT_EQ(tip->GetX(), 10 + 10 + 15 + 5);
         EXPECT_EQ(tip->GetY(), 10 + 10 + 15 + 5);
         EXPECT_FALSE(s.m_oManager.m_pToolTipLabel->m_bVisible) << "the text label is not used";
         // Moves off the window onto empty desktop, which ends the tool tip.
         s.Mouse(300, 250, UILeft('-'));
         EXPECT_EQ(w->m_pCustomToolTip, nullptr);
         EXPECT_FALSE(tip->m_bVisible);
         EXPECT_TRUE(s.m_oManager.IsQueuedForDelete(tip)) << "leaving the window discards the custom tip";
         // Queued windows are deleted in the step that follows. The tip pointer must not be used
         // after this.
         s.Step(0.1f);
       }},
      {"a tool-tip request handled without a window shows nothing and leaves the owner unset",
       [](zSUIToolkitScene& s) {
         s.m_oManager.Init();
         zCUIWindow* w = s.Add(s.m_pDesktop, 10, 10, 50, 50);
         w->SetToolTipText("label text"_zl);
         zSUIToolTipMaker maker;
         maker.Bind(w);
         s.Mouse(20, 20, UILeft('-'));
         EXPECT_EQ(maker.m_iRequests, 1);
         EXPECT_EQ(w->m_pCustomToolTip, nullptr);
         // Differs from the empty-text case above, where nobody answers the request and the window
         // does become the owner.
         EXPECT_EQ(s.m_oManager.m_pToolTipOwner, nullptr);
         EXPECT_FALSE(s.m_oManager.m_pToolTipLabel->m_bVisible);
       }},
      {"a double click climbs from the key window with the engine-window point and the left flag only",
       [](zSUIToolkitScene& s) {
         zCUIWindow* parent = s.Add(s.m_pDesktop, 50, 50, 100, 100);
         zCUIWindow* child = s.Add(parent, 10, 10, 20, 20);
         zSUIDoubleClickLog log;
         log.Watch(parent);
         log.Watch(child);
         // The climb starts at the key window, not at whatever lies under the point. The next case
         // shows this by using 1,2, which is outside both windows.
         s.m_oManager.SetKeyWindow(child);
         s.m_oManager.DispatchDoubleClick(65, 66, 0);
         // Both entries carry the same numbers because the point is not made relative to each
         // window on the way up.
         EXPECT_EQ(log.m_aSeen, (std::vector<std::string>{"65,66 left", "65,66 left"}));
         EXPECT_EQ(log.m_apWindows, (std::vector<zCUIWindow*>{child, parent}));
       }},
      {"any button but the left sets the right flag, and a cleared continue flag ends the climb",
       [](zSUIToolkitScene& s) {
         zCUIWindow* parent = s.Add(s.m_pDesktop, 50, 50, 100, 100);
         zCUIWindow* child = s.Add(parent, 10, 10, 20, 20);
         zSUIDoubleClickLog log;
         log.Watch(parent);
         log.Watch(child);
         log.m_pStopAt = child;
         s.m_oManager.SetKeyWindow(child);
         // Button 2 is reported through the right flag, since only index 0 counts as the left
         // button.
         s.m_oManager.DispatchDoubleClick(1, 2, 2);
         EXPECT_EQ(log.m_aSeen, (std::vector<std::string>{"1,2 right"}));
         EXPECT_EQ(log.m_apWindows, (std::vector<zCUIWindow*>{child}));
       }},
      {"without a key window a double click reaches nobody",
       [](zSUIToolkitScene& s) {
         zCUIWindow* w = s.Add(s.m_pDesktop, 10, 10, 50, 50);
         zSUIDoubleClickLog log;
         log.Watch(w);
         // The point lies inside the window, so the empty log comes from the missing key window
         // and not from a miss.
         s.m_oManager.DispatchDoubleClick(20, 20, 0);
         EXPECT_TRUE(log.m_aSeen.empty());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pszName);
    zSUIToolkitScene scene;
    c.m_fnRun(scene);
  }
}

TEST(zUIInput, ADragStartsOnlyAfterMoreThanThreePixelsSinceThePressInTheSameWindow) {
  struct Step {
    zInt32 m_iX, m_iY;
    char m_cLeft;
    // A running total, not the starts of this step alone, so a second start during one drag would
    // also fail.
    int m_iStartsAfter;
  };
  struct Case {
    const char* m_pszName;
    std::vector<Step> m_aSteps;
  };
  // The distance is the sum of both axes. From 20,20 to 22,21 is 2 + 1 = 3, which is not enough;
  // to 22,22 is 2 + 2 = 4, which starts the drag, although the straight-line distance is still
  // under three. The last step of that row stays at 1, because a drag already running does not
  // start again.
  const Case cases[] = {
      {"three pixels are not enough, four are", {{20, 20, 'p', 0}, {22, 21, 'd', 0}, {22, 22, 'd', 1}, {40, 40, 'd', 1}}},
      {"a release forgets the press", {{20, 20, 'p', 0}, {20, 20, 'r', 0}, {30, 30, 'd', 0}}},
      {"held without a press in the window is no drag", {{20, 20, 'd', 0}, {30, 30, 'd', 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pszName);
    zSUIToolkitScene scene;
    zCUIWindow* w = scene.Add(scene.m_pDesktop, 10, 10, 100, 100);
    struct Starts {
      int m_iCount = 0;
      // Drag events without the started flag add 0, so the listener may be called often without
      // changing the count.
      void On(zSUIDragEvent* pEvent) { m_iCount += pEvent->m_bStarted; }
    } starts;
    w->m_oOnMouseEvent.Bind(zSTCallback<void(zSUIDragEvent*)>::Bind<&Starts::On>(&starts));
    for (const Step& step : c.m_aSteps) {
      scene.Mouse(step.m_iX, step.m_iY, UILeft(step.m_cLeft));
      EXPECT_EQ(starts.m_iCount, step.m_iStartsAfter);
    }
  }
}

// A row along the top: A, a hidden and a plain window between it and B, then D further right; C
// under A; G below C holds the navigable g; K at the top right holds k alone.
TEST(zUIInput, NavigationFindsTheNearestNavigableWindowInTheDirectionSiblingsFirst) {
  zSUIToolkitScene scene;
  auto add = [&](zCUIWindow* parent, zInt32 x, zInt32 y, zInt32 size, bool navigable, bool visible = true) {
    zCUIWindow* w = scene.Add(parent, x, y, size, size);
    // Writes the field directly, with no fade and no listener, since the search needs just the
    // flag.
    w->m_bVisible = visible ? 1 : 0;
    w->SetNavigable(navigable);
    return w;
  };
  zCUIWindow* a = add(scene.m_pDesktop, 0, 0, 20, false);
  // This window and the next are nearer to A than B is, at x 50 and 75 against 100. One is ruled
  // out by being hidden, the other by not being navigable.
  add(scene.m_pDesktop, 50, 0, 20, true, false);
  add(scene.m_pDesktop, 75, 0, 20, false);
  zCUIWindow* b = add(scene.m_pDesktop, 100, 0, 20, true);
  zCUIWindow* d = add(scene.m_pDesktop, 200, 0, 20, true);
  zCUIWindow* c = add(scene.m_pDesktop, 0, 100, 20, true);
  zCUIWindow* g = add(scene.m_pDesktop, 0, 200, 60, false);
  zCUIWindow* inG = add(g, 10, 10, 20, true);
  zCUIWindow* k = add(scene.m_pDesktop, 300, 0, 60, false);
  zCUIWindow* inK = add(k, 0, 0, 10, true);
  // Screen coordinates grow downwards, so down is positive y.
  const zCVec2 right(1.0f, 0.0f), left(-1.0f, 0.0f), down(0.0f, 1.0f);
  const struct {
    const char* name;
    zCUIWindow* from;
    zCVec2 direction;
    zCUIWindow* sibling;
    zCUIWindow* neighbour;
  } cases[] = {
      {"the nearest visible navigable one to the right", a, right, b, b},
      {"straight down", a, down, c, c},
      {"only inside a plain sibling", c, down, nullptr, inG},
      {"only past the parent", inK, left, nullptr, d},
      {"nothing that way at any level", a, left, nullptr, nullptr},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name);
    // Looks among windows with the same parent and does not look inside them. From C going down it
    // returns null, because G itself is not navigable.
    EXPECT_EQ(t.from->FindSibling(t.direction), t.sibling);
    // Goes further when no sibling fits: first into plain siblings, as from C into G, then out
    // through the parent. From k inside K nothing lies to the left, so the search goes on from K
    // and finds D at 200 before B at 100.
    EXPECT_EQ(t.from->FindNeighbour(t.direction), t.neighbour);
  }
}

TEST(zUIInput, KeysClimbFromTheKeyWindowUntilHandledStoppedOrDestroyed) {
  zSUIToolkitScene scene;
  zCUIWindow* parent = scene.Add(scene.m_pDesktop, 0, 0, 100, 100);
  // Allocated with new because the last part of the test has the probe delete itself.
  auto* probe = static_cast<zCUIKeyProbe*>(scene.Add(parent, 0, 0, 50, 50, new zCUIKeyProbe()));
  struct Log {
    std::vector<std::string> m_aSeen;
    void Before(zSUIKeyEvent* e) {
      // The character is added when there is one. "before 0x" therefore means key 0 with the
      // character x, not a hexadecimal number.
      m_aSeen.push_back("before " + std::to_string(e->m_iKey) + (e->m_cChar ? std::string(1, e->m_cChar) : ""));
      // Key 7 stands for a key the listener takes for itself. Any other number passes through
      // unhandled.
      if (e->m_iKey == 7) e->m_bHandled = 1;
    }
    void After(zSUIKeyEvent* e) { m_aSeen.push_back("after " + std::to_string(e->m_iKey)); }
  } probeLog, parentLog;
  probe->m_oOnKeyBefore.Bind(zSTCallback<void(zSUIKeyEvent*)>::Bind<&Log::Before>(&probeLog));
  probe->m_oOnKeyAfter.Bind(zSTCallback<void(zSUIKeyEvent*)>::Bind<&Log::After>(&probeLog));
  parent->m_oOnKeyBefore.Bind(zSTCallback<void(zSUIKeyEvent*)>::Bind<&Log::Before>(&parentLog));
  scene.m_oManager.SetKeyWindow(probe);

  // The before listener marks the key handled, so the probe's HandleKey and its after listener are
  // skipped. The parent's before listener still sees the event.
  scene.m_oManager.DispatchKeyDown(7);
  EXPECT_EQ(probe->m_iHandled, 0) << "handled by the key-before listener";
  scene.m_oManager.DispatchKeyDown(5);
  EXPECT_EQ(probe->m_iHandled, 1);
  scene.m_oManager.DispatchCharacter('x');
  EXPECT_EQ(probeLog.m_aSeen, (std::vector<std::string>{"before 7", "before 5", "after 5", "before 0x", "after 0"}));
  EXPECT_EQ(parentLog.m_aSeen, (std::vector<std::string>{"before 7", "before 5", "before 0x"}))
      << "the handled flag travels up with the event";

  probe->m_bDestroySelf = true;
  // The probe is gone after this call, so the checks below use the parent's log and the manager
  // only. The key window must also be cleared, or the manager would keep a dangling pointer.
  scene.m_oManager.DispatchKeyDown(5);
  EXPECT_EQ(parentLog.m_aSeen.size(), 3u) << "the climb ends with the destroyed window";
  EXPECT_EQ(scene.m_oManager.GetKeyWindow(), nullptr);
}

TEST(zUIInput, TheClickTrackerAnswersOnlyOnTheReleaseAfterAListenedPress) {
  struct Case {
    const char* m_pszName;
    bool m_bListenRight;
    std::vector<std::pair<char, char>> m_aFrames;  // left, right
    // One expected answer per frame, so this must be as long as m_aFrames.
    std::vector<bool> m_aClicks;
  };
  // A release answers true only while a press is remembered, and it uses that press up, so the
  // second release in the third row gives false. A press of a button that is not listened to is
  // never remembered.
  const Case cases[] = {
      {"press, hold, release", true, {{'p', '-'}, {'d', '-'}, {'r', '-'}}, {false, false, true}},
      {"a release without a press", true, {{'r', '-'}}, {false}},
      {"only one click per press", true, {{'p', '-'}, {'r', '-'}, {'r', '-'}}, {false, true, false}},
      {"an unlistened button", false, {{'-', 'p'}, {'-', 'r'}}, {false, false}},
      {"a listened right button", true, {{'-', 'p'}, {'-', 'r'}}, {false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pszName);
    // Made anew for each row, since the tracker remembers a press from one Update to the next.
    zCUIClickTracker tracker;
    tracker.m_bListenRight = c.m_bListenRight;
    for (size_t i = 0; i < c.m_aFrames.size(); ++i) {
      const zSUIMouseState state = UILeft(c.m_aFrames[i].first, c.m_aFrames[i].second);
      EXPECT_EQ(tracker.Update(0, 0, &state), c.m_aClicks[i]) << "frame " << i;
    }
  }
}

// ---------------------------------------------------------------------------------------------------
// Manager

TEST(zUIManager, TheFrameAndTheDialogsKeepTheirRules) {
  struct Case {
    const char* m_pszName;
    std::function<void(zSUIToolkitScene&)> m_fnRun;
  };
  const Case cases[] = {
      {"a centred modal window sits in the middle of the first desktop until the top one is closed",
       [](zSUIToolkitScene& s) {
         zCUIWindow* under = s.Add(s.m_pDesktop, 0, 0, 50, 50);
         zCUIWindow* modal = s.Add(s.m_pDesktop, 5, 5, 100, 60);
         // The desktop is 400 by 300, so the window goes to (400 - 100) / 2 = 150 and (300 - 60) /
         // 2 = 120, whatever position it had before.
         s.m_oManager.ShowModalCentred(modal);
         EXPECT_EQ(s.m_oManager.GetTopModal(), modal);
         EXPECT_EQ(modal->GetX(), 150);
         EXPECT_EQ(modal->GetY(), 120);
         EXPECT_TRUE(under->m_bBlocked);
         EXPECT_FALSE(modal->m_bBlocked);
         s.m_oManager.CloseTopModal();
         EXPECT_FALSE(s.m_oManager.IsModalOpen());
         EXPECT_FALSE(modal->m_bModal);
         EXPECT_EQ(modal->m_pParent, nullptr) << "taken off the desktop";
         EXPECT_FALSE(under->m_bBlocked);
         s.m_oManager.CloseTopModal();  // an empty stack: nothing happens
         EXPECT_FALSE(under->m_bBlocked);
         // Closing takes the window off the desktop without deleting it, so from then on the case
         // owns it.
         delete modal;
       }},
      {"the script windows are all queued for deletion and go at the next step, the others stay",
       [](zSUIToolkitScene& s) {
         zCUIWindow* kept = s.Add(s.m_pDesktop, 0, 0, 10, 10);
         s.m_oManager.m_apScriptWindows.Append(s.Add(s.m_pDesktop, 0, 0, 10, 10));
         s.m_oManager.m_apScriptWindows.Append(s.Add(s.m_pDesktop, 20, 0, 10, 10));
         const zUInt32 before = s.m_pDesktop->m_oChildren.m_uCount;
         s.m_oManager.QueueScriptWindowsDelete();
         // Queueing alone removes nothing. The windows stay attached until the step below, which
         // lets code that still holds one of them finish its frame.
         EXPECT_EQ(s.m_pDesktop->m_oChildren.m_uCount, before);
         s.Step(0.1f);
         EXPECT_EQ(s.m_pDesktop->m_oChildren.m_uCount, before - 2);
         EXPECT_EQ(kept->m_pParent, s.m_pDesktop);
         EXPECT_TRUE(s.m_oManager.m_apScriptWindows.IsEmpty());
         EXPECT_EQ(s.m_oManager.GetDefaults(), s.m_oManager.m_pDefaults);
         EXPECT_NE(s.m_oManager.GetDefaults(), nullptr);
       }},
      {"a modal window queued for deletion is closed first, unblocking the windows under it",
       [](zSUIToolkitScene& s) {
         zCUIWindow* under = s.Add(s.m_pDesktop, 0, 0, 50, 50);
         zCUIWindow* modal = s.Add(s.m_pDesktop, 100, 100, 50, 50);
         s.m_oManager.ShowModalInPlace(modal);
         EXPECT_TRUE(under->m_bBlocked);
         // Added after the modal window, yet it is blocked at once and placed before it, so the
         // modal window stays last and thus in front.
         zCUIWindow* later = s.Add(s.m_pDesktop, 0, 0, 10, 10);
         EXPECT_TRUE(later->m_bBlocked) << "a window added under a modal one is blocked";
         EXPECT_EQ(s.m_pDesktop->m_oChildren.m_pLast, modal);
         // Queued without closing it first. The step has to take it off the modal stack as well,
         // or the windows under it would stay blocked for good.
         s.m_oManager.QueueDelete(modal);
         s.Step(0.1f);
         EXPECT_FALSE(s.m_oManager.IsModalOpen());
         EXPECT_FALSE(under->m_bBlocked);
         EXPECT_FALSE(later->m_bBlocked);
       }},
      {"releasing the left button ends a drag and drop after the windows under the cursor got the drop",
       [](zSUIToolkitScene& s) {
         zCUIWindow* outer = s.Add(s.m_pDesktop, 0, 0, 200, 200);
         zCUIWindow* inner = s.Add(outer, 10, 10, 50, 50);
         struct Drops {
           std::vector<zCUIWindow*> m_apDropped;
           void On(zSUIDragEvent* e) {
             if (e->m_bDropped) m_apDropped.push_back(e->m_pWindow);
             // Accepts every drag event, so the manager's accepted flag can be checked after the
             // release.
             e->m_bAccepted = 1;
           }
         } drops;
         outer->m_oOnMouseEvent.Bind(zSTCallback<void(zSUIDragEvent*)>::Bind<&Drops::On>(&drops));
         inner->m_oOnMouseEvent.Bind(zSTCallback<void(zSUIDragEvent*)>::Bind<&Drops::On>(&drops));
         // A payload other than zero is what makes a drag count as running. The address is just a
         // handy nonzero value and is never read through.
         s.m_oManager.m_oDrag.m_uPayload = reinterpret_cast<std::uintptr_t>(&drops);
         s.Mouse(20, 20, UILeft('d'));
         EXPECT_TRUE(drops.m_apDropped.empty());
         EXPECT_TRUE(s.m_oManager.m_oDrag.IsRunning());
         s.Mouse(20, 20, UILeft('r'));
         // The outer window comes first: the drop is delivered from parent to child, and both are
         // told before the drag ends.
         EXPECT_EQ(drops.m_apDropped, (std::vector<zCUIWindow*>{outer, inner}));
         EXPECT_FALSE(s.m_oManager.m_oDrag.IsRunning());
         EXPECT_TRUE(s.m_oManager.m_bDragAccepted);
       }},
      {"a desktop callback removing itself does not make the next one skip",
       [](zSUIToolkitScene& s) {
         struct Callbacks {
           zCUIFrameCallbackList* m_pList = nullptr;
           std::vector<int> m_aRan;
           void First(const zSTimePair*) {
             m_aRan.push_back(1);
             // Removes the entry that is running at this moment, while the list is being walked.
             // The callback is built again from the same method and object, which is how Remove
             // recognises the entry.
             m_pList->Remove(zSTCallback<void(const zSTimePair*)>::Bind<&Callbacks::First>(this));
           }
           void Second(const zSTimePair*) { m_aRan.push_back(2); }
         } callbacks;
         callbacks.m_pList = &s.m_pDesktop->m_oFrameCallbacks;
         callbacks.m_pList->Add(zSTCallback<void(const zSTimePair*)>::Bind<&Callbacks::First>(&callbacks));
         callbacks.m_pList->Add(zSTCallback<void(const zSTimePair*)>::Bind<&Callbacks::Second>(&callbacks));
         s.Step(0.1f);
         s.Step(0.1f);
         // First step: First runs and removes itself, then Second still runs. Second step: Second
         // alone. Had the removal made the walk skip an entry, the result would be 1, 2.
         EXPECT_EQ(callbacks.m_aRan, (std::vector<int>{1, 2, 2}));
         // The list belongs to the desktop and outlives this local object, so the binding must be
         // taken out before the object goes.
         callbacks.m_pList->Remove(zSTCallback<void(const zSTimePair*)>::Bind<&Callbacks::Second>(&callbacks));
       }},
      {"ShowMessage builds a centred modal window whose Ok queues it for deletion",
       [](zSUIToolkitScene& s) {
         zCUIWindow* box = s.m_oManager.ShowMessage("Saved"_zl);
         EXPECT_EQ(s.m_oManager.GetTopModal(), box);
         EXPECT_EQ(box->GetX(), (400 - box->GetWidth()) / 2);
         EXPECT_EQ(box->GetY(), (300 - box->GetHeight()) / 2);
         zCUIWindow* ok = box->m_oChildren.m_pLast;
         // A failed ASSERT leaves this lambda only, and the loop goes on with the next case.
         ASSERT_EQ(ok->GetClassId(), zCUIButton::kClassId);
         EXPECT_TRUE(ok->m_sTitle.Equals("Ok"_zl));
         const zCInt2 at = ok->GetScreenPosition();
         // Two pixels in from the button's corner is enough to hit it. The press alone must not
         // close the box; the release over the button does.
         s.Mouse(at.m_iX + 2, at.m_iY + 2, UILeft('p'));
         EXPECT_FALSE(s.m_oManager.IsQueuedForDelete(box));
         s.Mouse(at.m_iX + 2, at.m_iY + 2, UILeft('r'));
         EXPECT_TRUE(s.m_oManager.IsQueuedForDelete(box));
         s.Step(0.1f);
         EXPECT_FALSE(s.m_oManager.IsModalOpen());
         EXPECT_EQ(s.m_pDesktop->m_oChildren.m_uCount, 0u);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pszName);
    zSUIToolkitScene scene;
    c.m_fnRun(scene);
  }
}

TEST(zUIManager, ShiftDraggingMovesADraggableWindowOnlyPastThreePixelsAndNotBehindAModal) {
  // A reference into the input module that other tests share, so changes made here last beyond
  // this test.
  zSInputKey& shift = zGetInputModule()->m_aKeys[75];
  // A full copy, written back at the end. The checks between are EXPECTs, which do not return
  // early, so the restore is reached even when one fails.
  const zSInputKey savedShift = shift;
  shift.m_bDown = 1;
  for (const bool bBehindModal : {false, true}) {
    SCOPED_TRACE(bBehindModal ? "behind a modal window" : "alone");
    zSUIToolkitScene scene;
    zCUIWindow* w = scene.Add(scene.m_pDesktop, 10, 10, 100, 100);
    w->m_bDraggable = 1;
    // The modal window is small and far from the cursor, so it stops the drag by blocking the
    // window and not by covering it.
    if (bBehindModal) scene.m_oManager.ShowModalInPlace(scene.Add(scene.m_pDesktop, 300, 250, 10, 10));
    scene.Mouse(50, 50, UILeft('p'));
    scene.Mouse(53, 50, UILeft('d'));
    EXPECT_EQ(w->GetX(), 10) << "three pixels on one axis do not move it";
    // Measured from the press at 50,50 and not from the previous point: 0 across and 4 down, which
    // is past the limit. The window follows by that offset, from y 10 to 14.
    scene.Mouse(50, 54, UILeft('d'));
    EXPECT_EQ(w->GetY(), bBehindModal ? 10 : 14);
    EXPECT_EQ(scene.m_oManager.m_bMoved, bBehindModal ? 0 : 1);
    scene.Mouse(50, 54, UILeft('r'));
    EXPECT_EQ(scene.m_oManager.m_pMovingWindow, nullptr);
  }
  shift = savedShift;
}

// ---------------------------------------------------------------------------------------------------
// Flash windows

TEST(zUIFlash, AFlashFadesOutWithoutTheMouseAndIsDeletedOneFrameAfterReachingZero) {
  zSUIToolkitScene scene;
  zCUIWindow* target = scene.Add(scene.m_pDesktop, 20, 30, 60, 40);
  target->m_iMarginLeft = 3;
  target->m_iMarginTop = 4;
  zCUIFlashWindow* flash = zCUIFlashWindow::CreateOver(target, scene.m_pDesktop);
  EXPECT_FALSE(flash->m_bInteractive);
  EXPECT_FALSE(flash->m_bVisible) << "fading out";
  // The duration and the opacity are checked as ranges, not exact values, so the steps below are
  // computed from the window's own duration.
  EXPECT_GE(flash->m_fFadeDuration, 0.2f);
  EXPECT_LT(flash->m_fFadeDuration, 0.4f);
  EXPECT_GE(flash->m_fOpacity, 0.4f);
  // The target's margins move the corner and shrink the size: 20 + 3, 30 + 4, 60 - 3 and 40 - 4.
  EXPECT_EQ(flash->m_oRect, zCIntRect(23, 34, 57, 36));

  scene.Step(flash->m_fFadeDuration * 0.5f);
  EXPECT_GT(flash->m_fOpacity, 0.0f);
  scene.Step(1.0f);
  EXPECT_EQ(flash->m_fOpacity, 0.0f);
  EXPECT_TRUE(scene.m_oManager.IsQueuedForDelete(flash));
  // Still the target and the flash: queued in this step, the flash is deleted in the next.
  EXPECT_EQ(scene.m_pDesktop->m_oChildren.m_uCount, 2u);
  scene.Step(0.01f);
  EXPECT_EQ(scene.m_pDesktop->m_oChildren.m_uCount, 1u);
}

TEST(zUIFlash, ANewFlashWindowIsUnattachedAndQueuesItselfOnlyOnceItsFadeReachesZero) {
  zSUIToolkitScene scene;
  zCUIFlashWindow* flash = zNewUIFlashWindow();
  EXPECT_EQ(flash->m_pParent, nullptr);
  // The flash window has no class id of its own and reports that of the layout window.
  EXPECT_EQ(flash->GetClassId(), zCUILayoutWindow::kClassId);
  EXPECT_EQ(flash->m_pLayout, &zUIFixedLayout);
  // The creator attaches it and starts the fade by hand here, which CreateOver does by itself in
  // the test above.
  zCUIWindow::SetParent(flash, scene.m_pDesktop);
  flash->m_fFadeDuration = 0.5f;
  flash->SetVisibleFaded(false);
  scene.Step(0.25f);
  EXPECT_GT(flash->m_fOpacity, 0.0f);
  EXPECT_FALSE(scene.m_oManager.IsQueuedForDelete(flash));
  // Its reaper stepped before the creator's fade in that frame: the queue follows in the next.
  scene.Step(1.0f);
  EXPECT_EQ(flash->m_fOpacity, 0.0f);
  scene.Step(0.01f);
  EXPECT_TRUE(scene.m_oManager.IsQueuedForDelete(flash));
  scene.Step(0.01f);
  EXPECT_EQ(scene.m_pDesktop->m_oChildren.m_uCount, 0u);
}

TEST(zUIFlash, FlashAndFlashAreaPlaceTheirWindowsAsCreateOverAndCreateInside) {
  zSUIToolkitScene scene;
  zCUIWindow* target = scene.Add(scene.m_pDesktop, 20, 30, 60, 40);
  target->m_iMarginLeft = 3;
  target->m_iMarginTop = 4;
  // The two flashes are separate windows, so just their rectangles are compared. With a null
  // argument, Flash gives the same place as naming the desktop.
  EXPECT_EQ(target->Flash(nullptr)->m_oRect, zCUIFlashWindow::CreateOver(target, scene.m_pDesktop)->m_oRect);
  EXPECT_EQ(target->FlashArea(zCInt2(5, 6), zCInt2(7, 8), nullptr)->m_oRect,
            zCUIFlashWindow::CreateInside(zCInt2(5, 6), target, scene.m_pDesktop, zCInt2(7, 8))->m_oRect);
  // Checks the numbers themselves, because the comparison above would also pass if both functions
  // were wrong in the same way: 20 + 3 + 5 = 28 and 30 + 4 + 6 = 40, with the size 7 by 8 taken as
  // given.
  EXPECT_EQ(target->FlashArea(zCInt2(5, 6), zCInt2(7, 8), nullptr)->m_oRect, zCIntRect(28, 40, 7, 8));
}
