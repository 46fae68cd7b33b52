// Edit boxes and spinners driven through the manager's key and mouse routing, without a display:
// what they report, where caret and selection go, the clipboard, the text dialog, and the caret's
// blink in what they hand the 2D module.

#include "common/core/zSystemServices.h"
#include "engine/app/zSystemText.h"
#include "engine/input/zInputModule.h"
#include "engine/render/zNullRenderModule.h"
#include "engine/render/zTexture.h"
#include "engine/ui/zUIInputWidgets.h"
#include "platform/window/zwinDesktop.h"
#include "zTestProcess.h"
#include "zUITestWindows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// These numbers serve twice: as the key handed to the manager's dispatch and as the index into the
// input module's key table, where the modifiers are looked up.
enum : zInt32 { kTKeyA = 1, kTKeyC = 3, kTKeyV = 22, kTLeft = 61, kTRight = 62, kTDelete = 68 };
enum : zInt32 { kTHome = 71, kTEnd = 72, kTEscape = 73, kTEnter = 74, kTShift = 75, kTCtrl = 76, kTAlt = 77 };

// Holds modifier keys down on the input module for its lifetime.
struct zSUIEditHeldKeys {
  std::vector<zInt32> m_aKeys;
  // The input module outlives a test, so a key left down would turn plain keys of later tests into
  // shortcuts. The destructor sets the keys to 0 whatever they were before, so two holders of the
  // same key must not overlap.
  explicit zSUIEditHeldKeys(std::vector<zInt32> keys) : m_aKeys(std::move(keys)) {
    for (zInt32 k : m_aKeys) zGetInputModule()->m_aKeys[k].m_bDown = 1;
  }
  ~zSUIEditHeldKeys() {
    for (zInt32 k : m_aKeys) zGetInputModule()->m_aKeys[k].m_bDown = 0;
  }
};

// Line height 20; "a" to "e" advance 10 pixels each.
struct zSUIEditFont {
  zCFont m_oFont;
  zSUIEditFont() {
    std::string fnt =
        "info face=\"Box\" size=20\ncommon lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1 packed=0\n"
        "page id=0 file=\"b_0.png\"\nchars count=5\n";
    // Equal advances make caret positions easy to work out: the gap before character n lies at 10
    // * n pixels, so "abcd" is 40 wide and the gap between "b" and "c" is at 20.
    for (char c = 'a'; c <= 'e'; ++c)
      fnt += "char id=" + std::to_string(int(c)) +
             " x=0 y=0 width=10 height=20 xoffset=0 yoffset=0 xadvance=10 page=0 chnl=15\n";
    fnt += "kernings count=0\n";
    EXPECT_TRUE(zCFont::ParseFnt(m_oFont.m_oAttributes, fnt.data(), zUInt32(fnt.size()), "box.fnt"_zl));
  }
  // The window gets a borrowed pointer to m_oFont, so this object has to outlive its use. The
  // tests set the handle back to null before their scene ends.
  void Lend(zCUIWindow* pWindow) {
    pWindow->m_rFont = zCTResourceRef<zCFont>("test"_zl, "box.fnt"_zl);
    pWindow->m_rFont.GetHandle() = &m_oFont;
  }
};

// A panel on a desktop with one edit box (or spinner) at (10, 10), 100 x 24, without margins. The
// box's actions are logged as their flags; the panel counts the key events that reach it.
struct zSUIEditScene {
  // Declared first because the panel is created from it while the members are initialised.
  zSUIToolkitScene m_oScene;
  zCUIWindow* m_pPanel = m_oScene.Add(m_oScene.m_pDesktop, 0, 0, 400, 300);
  zCUIEdit* m_pEdit;
  std::string m_sActions;
  int m_iPanelKeys = 0;
  // The press time is shared by all edit boxes. It is saved here, before the constructor body
  // overwrites it, and put back by the destructor.
  zFloat m_fSavedPress = zCUIEdit::LastPressTime();

  explicit zSUIEditScene(zCUIEdit* pEdit = zNewUIEdit()) : m_pEdit(pEdit) {
    // The lowest float lies so far back that the first press of a scene can't pass for the second
    // half of a double press.
    zCUIEdit::LastPressTime() = -3.4028235e38f;
    m_oScene.Add(m_pPanel, 10, 10, 100, 24, m_pEdit);
    m_pEdit->m_oOnAction.Bind(zSTCallback<void(zSUIActionEvent*)>::Bind<&zSUIEditScene::OnAction>(this));
    // Hears keys that climb from the box to its parent. OnPanelKey counts them without marking
    // them handled.
    m_pPanel->m_oOnKeyBefore.Bind(zSTCallback<void(zSUIKeyEvent*)>::Bind<&zSUIEditScene::OnPanelKey>(this));
  }
  ~zSUIEditScene() { zCUIEdit::LastPressTime() = m_fSavedPress; }
  void OnAction(zSUIActionEvent* e) {
    EXPECT_EQ(e->m_pWindow, m_pEdit);
    // Flag 0 reports a change of the text and flag 1 a commit, so "001" reads as two edits
    // followed by one commit.
    m_sActions += char('0' + e->m_bFlag);
  }
  void OnPanelKey(zSUIKeyEvent*) { ++m_iPanelKeys; }
  // Not bound by the constructor; a test binds it to the box to play a listener that takes a key
  // first.
  void TakeKey(zSUIKeyEvent* e) { e->m_bHandled = 1; }
  // Makes the box the key window with the given text, then forgets what that reported.
  void Activate(const char* pszText) {
    m_pEdit->SetTitle(zCStringView::FromSz(pszText));
    m_oScene.m_oManager.SetKeyWindow(m_pEdit);
    m_sActions.clear();
  }
  // Sends the key alone. Modifiers are not dispatched with it; they have to be held down through
  // zSUIEditHeldKeys.
  void Key(zInt32 iKey) {
    m_oScene.m_oManager.DispatchKeyDown(iKey);
    m_oScene.m_oManager.DispatchKeyUp(iKey);
  }
  void Type(const char* pszText) {
    for (const char* p = pszText; *p; ++p) m_oScene.m_oManager.DispatchCharacter(*p);
  }
  // A press and release of a button at a point of the box.
  void Click(zInt32 x, char button = 'l') {
    const bool left = button == 'l';
    m_oScene.Mouse(10 + x, 20, UILeft(left ? 'p' : '-', left ? '-' : 'p'));
    m_oScene.Mouse(10 + x, 20, UILeft(left ? 'r' : '-', left ? '-' : 'r'));
  }
  // Built with the stored length, so a stray null character inside the title would make a
  // comparison fail instead of ending the text early.
  std::string Text() const { return std::string(m_pEdit->m_sTitle.GetText(), m_pEdit->m_sTitle.GetLength()); }
};

TEST(zUIEdit, TypingReportsEachChangeAndLeavingOrEnterCommitsOnce) {
  {
    zSUIEditScene scene;
    scene.Activate("");
    scene.Type("ab");
    EXPECT_EQ(scene.m_sActions, "00");
    EXPECT_EQ(scene.Text(), "ab");
    // Handing the keys to another window commits the typed text once and clears the modified flag.
    scene.m_oScene.m_oManager.SetKeyWindow(scene.m_pPanel);
    EXPECT_EQ(scene.m_sActions, "001");
    EXPECT_EQ(scene.m_pEdit->m_bModified, 0);
  }
  {
    zSUIEditScene scene;
    scene.Activate("x");
    scene.Type("c");
    // Enter commits and also gives the keys back to the panel. Leaving must not commit a second
    // time, so the log is "01" and not "011".
    scene.Key(kTEnter);
    EXPECT_EQ(scene.m_sActions, "01");
    EXPECT_EQ(scene.m_oScene.m_oManager.GetKeyWindow(), scene.m_pPanel);
    // Nothing modified: leaving again commits nothing.
    scene.m_oScene.m_oManager.SetKeyWindow(scene.m_pEdit);
    scene.Key(kTEscape);
    EXPECT_EQ(scene.m_sActions, "01");
    EXPECT_EQ(scene.m_oScene.m_oManager.GetKeyWindow(), scene.m_pPanel);
  }
  {
    zSUIEditScene scene;
    scene.m_pEdit->SetMultiLine(true);
    scene.Activate("a");
    scene.Key(kTEnd);
    // In a multi-line box Enter is text: it reports a change, commits nothing and keeps the box
    // the key window. End goes first so that the line break lands behind the "a".
    scene.Key(kTEnter);
    EXPECT_EQ(scene.Text(), "a\n");
    EXPECT_EQ(scene.m_sActions, "0");
    EXPECT_EQ(scene.m_oScene.m_oManager.GetKeyWindow(), scene.m_pEdit);
  }
}

TEST(zUIEdit, KeysMoveCaretAndSelectionAndEditTheText) {
  struct Case {
    const char* what;
    // The selection is signed and counted from the caret; its other end is caret + selection.
    // Caret 3 with -2 covers "bc", the same characters as caret 1 with 2. Shift+Home from caret 2
    // with 1 has its other end at 3, so it gives caret 0 with 3.
    zInt32 caret, selection;  // before
    std::vector<zInt32> held;
    zInt32 key;  // 0: the character below is typed instead
    char typed;
    // Shift+End is the odd one out: the caret stays at 1 and the selection grows to 3, where
    // Shift+Left and Shift+Right move the caret and let the other end stand.
    zInt32 wantCaret, wantSelection;
    const char* text;
    const char* actions;
  };
  const Case cases[] = {
      {"left", 4, 0, {}, kTLeft, 0, 3, 0, "abcd", ""},
      {"shift left", 4, 0, {kTShift}, kTLeft, 0, 3, 1, "abcd", ""},
      {"left collapses a selection to its start", 3, -2, {}, kTLeft, 0, 1, 0, "abcd", ""},
      {"right at the end", 4, 0, {}, kTRight, 0, 4, 0, "abcd", ""},
      {"shift right", 1, 0, {kTShift}, kTRight, 0, 2, -1, "abcd", ""},
      {"home", 2, 1, {}, kTHome, 0, 0, 0, "abcd", ""},
      {"shift home keeps the other end", 2, 1, {kTShift}, kTHome, 0, 0, 3, "abcd", ""},
      {"end", 1, 0, {}, kTEnd, 0, 4, 0, "abcd", ""},
      {"shift end", 1, 0, {kTShift}, kTEnd, 0, 1, 3, "abcd", ""},
      {"delete removes the selection", 1, 2, {}, kTDelete, 0, 1, 0, "ad", "0"},
      {"delete at the end changes nothing", 4, 0, {}, kTDelete, 0, 4, 0, "abcd", ""},
      {"backspace removes the selection", 3, -2, {}, 0, 8, 1, 0, "ad", "0"},
      {"backspace at the start changes nothing", 0, 0, {}, 0, 8, 0, 0, "abcd", ""},
      {"a character replaces the selection", 3, -2, {}, 0, 'x', 2, 0, "axd", "0"},
      {"character 127 inserts nothing", 2, 0, {}, 0, 127, 2, 0, "abcd", ""},
      {"a control character inserts nothing", 2, 0, {}, 0, 9, 2, 0, "abcd", ""},
      {"a Latin-1 character is text", 4, 0, {}, 0, char(0xE9), 5, 0, "abcd\xE9", "0"},
      {"ctrl+a selects all", 1, 0, {kTCtrl}, kTKeyA, 0, 4, -4, "abcd", ""},
      {"ctrl with another key does nothing", 1, 0, {kTCtrl}, kTLeft, 0, 1, 0, "abcd", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zSUIEditScene scene;
    scene.Activate("abcd");
    // Set after Activate, so that each case starts from its own caret wherever activating the box
    // left it.
    scene.m_pEdit->m_oCaret.m_iCaret = c.caret;
    scene.m_pEdit->m_oCaret.m_iSelection = c.selection;
    {
      zSUIEditHeldKeys held(c.held);
      if (c.key) scene.Key(c.key);
      else scene.m_oScene.m_oManager.DispatchCharacter(c.typed);
    }
    EXPECT_EQ(scene.m_pEdit->m_oCaret.m_iCaret, c.wantCaret);
    EXPECT_EQ(scene.m_pEdit->m_oCaret.m_iSelection, c.wantSelection);
    EXPECT_EQ(scene.Text(), c.text);
    EXPECT_EQ(scene.m_sActions, c.actions);
    EXPECT_EQ(scene.m_iPanelKeys, 0) << "the box keeps every key from its ancestors";
  }
}

TEST(zUIEdit, ItsAncestorsHearKeysOnlyWhenItsListenerTookThemFirst) {
  zSUIEditScene scene;
  scene.Activate("ab");
  // Neither key 99 nor character 1 does anything to the text, yet the box keeps both from the
  // panel.
  scene.Key(99);
  scene.Type("\x01");
  EXPECT_EQ(scene.m_iPanelKeys, 0);
  scene.m_pEdit->m_oOnKeyBefore.Bind(zSTCallback<void(zSUIKeyEvent*)>::Bind<&zSUIEditScene::TakeKey>(&scene));
  // Type sends just the character event, so the single count on the panel is this "c", which never
  // became text.
  scene.Type("c");
  EXPECT_EQ(scene.Text(), "ab");
  EXPECT_EQ(scene.m_iPanelKeys, 1) << "taken by the listener: the box did not stop the climb";
}

// Copying needs the window system's clipboard: the GL tests show it.
TEST(zUIEdit, PasteReplacesTheWholeTextWithTheClipboardsLatin1) {
  zSUIEditScene scene;
  scene.Activate("abcd");
  scene.m_pEdit->m_oCaret.m_iCaret = 1;
  // Selects just the "b", to show that pasting replaces the whole text and not the selection.
  scene.m_pEdit->m_oCaret.m_iSelection = 1;
  ASSERT_TRUE(zwin::SetClipboardText("caf\xC3\xA9"));
  {
    zSUIEditHeldKeys ctrl({kTCtrl});
    scene.Key(kTKeyV);
  }
  // The two UTF-8 bytes C3 A9 become the one Latin-1 character E9, so five bytes give four
  // characters and the caret ends at 4.
  EXPECT_EQ(scene.Text(), "caf\xE9");
  EXPECT_EQ(scene.m_pEdit->m_oCaret.m_iCaret, 4);
  EXPECT_EQ(scene.m_pEdit->m_oCaret.m_iSelection, 0);
  EXPECT_EQ(scene.m_sActions, "0");
  EXPECT_EQ(scene.m_iPanelKeys, 0);
  // Empties the clipboard so that the pasted text does not linger for later tests.
  ASSERT_TRUE(zwin::SetClipboardText(""));
}

TEST(zUIEdit, PasteWithAnEmptyClipboardChangesNothing) {
  // A process of its own keeps the result independent of what other tests have put on the
  // clipboard.
  zRunInAFreshProcess([] {
    zSUIEditScene scene;
    scene.Activate("abcd");
    zSUIEditHeldKeys ctrl({kTCtrl});
    scene.Key(kTKeyV);
    EXPECT_EQ(scene.Text(), "abcd");
    EXPECT_EQ(scene.m_sActions, "");
  });
}

TEST(zUIEdit, TwoPressesWithinAFifthOfASecondSelectAll) {
  zSUIEditFont font;
  struct Case {
    zFloat gap;
    zInt32 caret, selection;
  };
  // The second press lands between "b" and "c".
  const Case cases[] = {{0.1f, 4, -4}, {0.3f, 2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gap);
    zSUIEditScene scene;
    font.Lend(scene.m_pEdit);
    scene.Activate("abcd");
    scene.m_oScene.Step(1.0f);
    scene.Click(45);
    EXPECT_EQ(scene.m_pEdit->m_oCaret.m_iCaret, 4) << "past the text: the end";
    EXPECT_EQ(scene.m_pEdit->m_oCaret.m_iSelection, 0);
    scene.m_oScene.Step(c.gap);
    scene.Click(21);
    EXPECT_EQ(scene.m_pEdit->m_oCaret.m_iCaret, c.caret);
    EXPECT_EQ(scene.m_pEdit->m_oCaret.m_iSelection, c.selection);
    scene.m_pEdit->m_rFont.GetHandle() = nullptr;
  }
}

TEST(zUIEdit, WithoutAFontAPressPutsTheCaretAtTheStart) {
  zSUIEditScene scene;
  scene.Activate("abcd");
  // With the test font, x = 30 would be the gap before "d". Without glyph widths there is nothing
  // to measure, and the caret goes to 0.
  scene.Click(30);
  EXPECT_EQ(scene.m_pEdit->m_oCaret.m_iCaret, 0);
  EXPECT_EQ(scene.m_pEdit->m_oCaret.m_iSelection, 0);
}

TEST(zUIEdit, AReleaseOverTheClearButtonEmptiesTheBoxCommitsAndLeavesIt) {
  struct Case {
    const char* what;
    bool button;
    const char* text;
    // The button begins at 100 - 16 = 84, and the edge itself does not count: 84 leaves the text
    // alone and 85 clears it.
    zInt32 x;  // of the release in the box, 100 wide, the button's 16 at its right end
    const char* want;
    const char* actions;
  };
  const Case cases[] = {
      {"on the button", true, "abc", 85, "", "1"},
      {"at the button's left edge", true, "abc", 84, "abc", ""},
      {"without the button", false, "abc", 95, "abc", ""},
      {"with nothing to clear", true, "", 95, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zSUIEditScene scene;
    scene.m_pEdit->m_bClearButton = c.button ? 1 : 0;
    // The button takes its width from this texture.
    zCreateTexture(scene.m_pEdit->m_hClearTexture, zCUInt2(16, 16), 0);
    scene.Activate(c.text);
    scene.Click(c.x);
    EXPECT_EQ(scene.Text(), c.want);
    EXPECT_EQ(scene.m_sActions, c.actions);
    // Clearing reports a single commit without a change before it, and hands the keys to the
    // panel. In the cases without a commit the box stays the key window.
    EXPECT_EQ(scene.m_oScene.m_oManager.GetKeyWindow(), *c.actions ? scene.m_pPanel : scene.m_pEdit);
  }
}

// The lines, filled rectangles (with the last one's colour) and texts an edit box handed the module;
// fills and text boxes are kept whole.
struct zSEditDrawing {
  // Draws the box once into a module that records calls instead of rendering, then sorts the calls
  // by kind. The lines keep their order, so the last one can be picked out as the caret.
  explicit zSEditDrawing(zCUIEdit& edit, const zCInt2& contentOrigin = zCInt2(0, 0)) {
    zCNull2dRenderModule module;
    module.KeepWhole({zRENDER_CALL_FILL_RECT, zRENDER_CALL_DRAW_TEXT_BOX});
    zSUIRenderContext context;
    context.m_oDraw.m_pModule = &module;
    context.m_i2ContentOrigin = contentOrigin;
    edit.Draw(&context);
    for (const zSRenderCall* c : module.Calls(zRENDER_CALL_DRAW_LINE)) m_aLines.push_back({c->m_av2Points[0], c->m_av2Points[1]});
    for (const zSRenderCall* c : module.Calls(zRENDER_CALL_FILL_RECT)) {
      m_aFills.push_back({c->m_av2Points[0], c->m_av2Points[1]});
      m_cFill = c->m_acColours[0];
    }
    for (const zSRenderCall* c : module.Calls(zRENDER_CALL_DRAW_TEXT_BOX)) m_aTexts.emplace_back(c->m_sText.GetText());
  }
  // For a line the pair is its two end points; for a fill it is the corner and the size.
  std::vector<std::pair<zCVec2, zCVec2>> m_aLines, m_aFills;
  std::vector<std::string> m_aTexts;
  zCColor m_cFill;
};

TEST(zUIEdit, TheCaretShowsInTheLastSixTenthsOfEverySecondAndTheSelectionIsFilled) {
  zSUIEditFont font;
  zSUIEditScene scene;
  font.Lend(scene.m_pEdit);
  scene.Activate("abcd");
  scene.m_pEdit->m_oCaret.m_iCaret = 3;
  scene.m_pEdit->m_oCaret.m_iSelection = -2;
  struct Case {
    zFloat time;
    bool caret;
  };
  zFloat now = 0.0f;
  // The fraction of the second decides: 0.3 and 1.2 fall into the first four tenths and hide the
  // caret, 0.5 and 1.9 show it. Step takes a difference, hence the running time in now.
  for (const Case& c : {Case{0.3f, false}, Case{0.5f, true}, Case{1.2f, false}, Case{1.9f, true}}) {
    scene.m_oScene.Step(c.time - now);
    now = c.time;
    const zSEditDrawing drawn(*scene.m_pEdit, zCInt2(100, 50));
    ASSERT_EQ(drawn.m_aLines.size(), (c.caret ? 1u : 0u) + 4u) << c.time << ": the selection's outline, the caret";
    if (c.caret) {
      // The content starts at (100, 50). Caret 3 is at 100 + 3 * 10 = 130, and the line reaches
      // one pixel beyond the 20-pixel text line at both ends, from 49 to 71.
      EXPECT_EQ(drawn.m_aLines.back().first, zCVec2(130.0f, 49.0f));
      EXPECT_EQ(drawn.m_aLines.back().second, zCVec2(130.0f, 71.0f));
    }
    ASSERT_EQ(drawn.m_aFills.size(), 1u);
    // The selection covers characters 1 and 2. Its fill starts one pixel left of 100 + 10 and is 2
    // * 10 wide.
    EXPECT_EQ(drawn.m_aFills[0].first, zCVec2(109.0f, 50.0f));
    EXPECT_EQ(drawn.m_aFills[0].second, zCVec2(20.0f, 20.0f));
    EXPECT_EQ(drawn.m_cFill, zCColor(0.7f, 0.7f, 1.0f, 1.0f));
    EXPECT_EQ(drawn.m_aTexts, std::vector<std::string>{"abcd"});
  }
  scene.m_pEdit->m_rFont.GetHandle() = nullptr;
}

TEST(zUIEdit, ThePlaceholderShowsOnlyWhileTheBoxIsNotTheKeyWindow) {
  zSUIEditFont font;
  zSUIEditScene scene;
  font.Lend(scene.m_pEdit);
  scene.m_pEdit->m_sPlaceholder = "name"_zl;
  auto draw = [&] {
    return zSEditDrawing(*scene.m_pEdit).m_aTexts;
  };
  // Activate has not run yet, so the box is not the key window here.
  EXPECT_EQ(draw(), std::vector<std::string>{"name"});
  scene.Activate("");
  EXPECT_EQ(draw(), std::vector<std::string>{}) << "an empty box being edited draws no text";
  scene.m_pEdit->m_rFont.GetHandle() = nullptr;
}

TEST(zUIEdit, ARightClickOpensTheTextDialogWhoseOkCopiesTheTextBack) {
  zSUIEditScene scene;
  scene.Activate("abc");
  scene.Click(5, 'r');
  zCUIWindow* dialog = scene.m_oScene.m_oManager.GetTopModal();
  ASSERT_NE(dialog, nullptr);
  auto* text = static_cast<zCUITextDialog*>(dialog);
  EXPECT_EQ(text->m_pSource, scene.m_pEdit);
  ASSERT_NE(text->m_pInner, nullptr);
  EXPECT_EQ(text->m_pInner->m_bMultiLine, 1);
  EXPECT_EQ(text->m_pInner->m_sTitle, "abc");
  EXPECT_EQ(scene.m_oScene.m_oManager.GetKeyWindow(), text->m_pInner);
  // The box lost the keys to the dialog, but its text was not modified, so nothing is committed.
  EXPECT_EQ(scene.m_sActions, "");

  text->m_pInner->SetTitle("longer"_zl);
  // Relies on the "Ok" button being the sibling right after the inner edit box; a new window
  // between the two would break this test.
  zCUIWindow* ok = text->m_pInner->m_pNextSibling;
  ASSERT_FALSE(zCUIWindow::IsEnd(ok));
  // Press and release over the "Ok" button at its centre.
  const zCInt2 at = ok->GetScreenPosition();
  const zInt32 x = at.m_iX + ok->GetWidth() / 2, y = at.m_iY + ok->GetHeight() / 2;
  scene.m_oScene.Mouse(x, y, UILeft('p'));
  scene.m_oScene.Mouse(x, y, UILeft('r'));
  EXPECT_EQ(scene.Text(), "longer");
  // The text copied back counts as one commit, with no change reported before it.
  EXPECT_EQ(scene.m_sActions, "1");
  EXPECT_EQ(scene.m_oScene.m_oManager.GetTopModal(), nullptr);
  EXPECT_EQ(scene.m_oScene.m_oManager.GetKeyWindow(), scene.m_pEdit);
  // Closing merely queues the dialog, so its pointer can still be asked about here.
  EXPECT_TRUE(scene.m_oScene.m_oManager.IsQueuedForDelete(dialog));
  scene.m_oScene.Step(0.1f);
}

// ---------------------------------------------------------------------------------------------------
// Spinner

TEST(zUISpinner, AHorizontalDragStepsTheNumberByTheModifiers) {
  struct Case {
    const char* title;
    std::vector<zInt32> held;
    bool whole;
    const char* want;
  };
  // The drag adds 0.5 by default, 10 with Ctrl and 0.1 with Alt, and Ctrl wins when both are held.
  // With whole steps, Alt adds 10 too. Text that is no number counts as 0, so "abc" becomes "0.5",
  // and 1.5 + 0.5 is written "2" without decimals.
  const Case cases[] = {
      {"1.5", {kTCtrl}, false, "11.5"},
      {"1.5", {}, false, "2"},
      {"1.5", {kTAlt}, false, "1.6"},
      {"1.5", {kTAlt, kTCtrl}, false, "11.5"},
      {"1.5", {kTAlt}, true, "11.5"},
      {"abc", {}, false, "0.5"},
      {"-3", {kTCtrl}, false, "7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.title) + " " + c.want);
    zCUISpinner* spinner = zNewUISpinner();
    zSUIEditScene scene(spinner);
    spinner->SetWholeSteps(c.whole);
    spinner->SetTitle(zCStringView::FromSz(c.title));
    scene.m_oScene.Mouse(20, 20, UILeft('p'));
    EXPECT_EQ(scene.m_oScene.m_oManager.m_pCapture, spinner);
    // Drops whatever the setup and the press reported, so that the log below holds the drag alone.
    scene.m_sActions.clear();
    {
      zSUIEditHeldKeys held(c.held);
      scene.m_oScene.Mouse(30, 20, UILeft('d'));
    }
    EXPECT_EQ(scene.Text(), c.want);
    // Unlike typing, a drag step is reported as a commit straight away.
    EXPECT_EQ(scene.m_sActions, "1");
    scene.m_oScene.Mouse(30, 25, UILeft('d'));
    EXPECT_EQ(scene.m_sActions, "1") << "no horizontal move, no step";
    // The release ends the drag and gives up the mouse capture taken by the press; the later move,
    // 30 pixels with no button, must therefore leave the number alone.
    scene.m_oScene.Mouse(30, 25, UILeft('r'));
    EXPECT_EQ(spinner->m_bDragging, 0);
    EXPECT_EQ(scene.m_oScene.m_oManager.m_pCapture, nullptr);
    scene.m_oScene.Mouse(60, 25, UILeft('-'));
    EXPECT_EQ(scene.Text(), c.want) << "a move after the release changes nothing";
  }
}

}  // namespace
