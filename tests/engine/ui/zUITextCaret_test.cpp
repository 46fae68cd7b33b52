// The caret and selection of an edit box over a string that other code may change.

#include "engine/ui/zUITextCaret.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Table-driven tests run zSUITextCaret's edits, moves and queries on a zCString the test owns,
// then check the text and the caret's fields. The caret holds a pointer to that string, a
// position, and a signed selection, so the other end (the anchor) is m_iCaret + m_iSelection.
// Caret 1 with selection 2 and caret 3 with selection -2 both cover characters 1 and 2. The last
// test changes the string after the caret is set up, and expects both ends to be brought back
// inside it.
struct zSCaretCase {
  const char* m_pszName;
  const char* m_pszText;
  zInt32 m_iCaret;
  zInt32 m_iSelection;
  std::function<bool(zSUITextCaret&)> m_fnRun;  // the operation's answer; true when it has none
  const char* m_pszResult;
  zInt32 m_iResultCaret;
  zInt32 m_iResultSelection;
  // Rows that leave this out expect true; the deletes that find nothing to remove set it to false.
  bool m_bAnswer = true;
};

// InsertCharacter gives no answer to check, so this returns true to fit m_fnRun and the default
// m_bAnswer.
bool CaretType(zSUITextCaret& c, char ch) {
  c.InsertCharacter(ch);
  return true;
}

}  // namespace

// Each row ends with no selection: an edit replaces or removes the selected range and leaves the
// caret after the inserted text or at the start of the removed range.
TEST(zUITextCaret, EditingOperationsFollowTheCaretAndSelectionRules) {
  using C = zSUITextCaret;
  const zSCaretCase cases[] = {
      {"typing over two characters selected rightwards", "hello", 1, 2, [](C& c) { return CaretType(c, 'X'); },
       "hXlo", 2, 0},
      {"typing over two characters selected leftwards", "hello", 3, -2, [](C& c) { return CaretType(c, 'X'); },
       "hXlo", 2, 0},
      {"select-all then a character leaves only it", "hello", 0, 0,
       [](C& c) {
         c.SelectAll();
         return CaretType(c, 'Q');
       },
       "Q", 1, 0},
      {"pasting the string into itself", "ab", 2, 0,
       [](C& c) {
         // The replacement is the very string being edited, so its content has to survive the
         // edit: "ab" with the caret at 2 becomes "abab" with the caret at 4.
         c.ReplaceSelection(*c.m_psText);
         return true;
       },
       "abab", 4, 0},
      {"backspace at the start", "hello", 0, 0, [](C& c) { return c.DeleteBackward(); }, "hello", 0, 0, false},
      {"backspace in an empty text", "", 0, 0, [](C& c) { return c.DeleteBackward(); }, "", 0, 0, false},
      {"backspace removes the character before the caret", "hello", 2, 0, [](C& c) { return c.DeleteBackward(); },
       "hllo", 1, 0},
      {"backspace removes a selection, caret at its start", "hello", 1, 3, [](C& c) { return c.DeleteBackward(); },
       "ho", 1, 0},
      {"delete at the end", "hello", 5, 0, [](C& c) { return c.DeleteForward(); }, "hello", 5, 0, false},
      {"delete in an empty text", "", 0, 0, [](C& c) { return c.DeleteForward(); }, "", 0, 0, false},
      {"delete removes the character at the caret", "hello", 2, 0, [](C& c) { return c.DeleteForward(); }, "helo", 2,
       0},
      {"delete removes a leftward selection, caret at its start", "hello", 4, -3,
       [](C& c) { return c.DeleteForward(); }, "ho", 1, 0},
  };
  for (const zSCaretCase& k : cases) {
    SCOPED_TRACE(k.m_pszName);
    zCString text(k.m_pszText);
    zSUITextCaret caret{k.m_iCaret, k.m_iSelection, &text};
    // The operation runs inside this check, so it must come before the checks of the text and
    // fields below.
    EXPECT_EQ(k.m_fnRun(caret), k.m_bAnswer);
    EXPECT_EQ(zTestStr(text), k.m_pszResult);
    EXPECT_EQ(caret.m_iCaret, k.m_iResultCaret);
    EXPECT_EQ(caret.m_iSelection, k.m_iResultSelection);
  }
}

TEST(zUITextCaret, MovesCollapseOrExtendTheSelection) {
  struct Case {
    const char* m_pszName;
    zInt32 m_iCaret, m_iSelection;
    void (zSUITextCaret::*m_pfnMove)(bool);
    bool m_bSelect;
    zInt32 m_iResultCaret, m_iResultSelection;
  };
  // Without selecting, a move over a selection only collapses it: caret 3, selection -2 moves
  // right to 3, not 4. When selecting, left and right move the caret and keep the anchor: 1/0
  // becomes 2/-1. End differs: the caret stays at 1 and the selection grows to 4, reaching 5.
  const Case cases[] = {
      {"right over a leftward selection keeps the caret", 3, -2, &zSUITextCaret::MoveRight, false, 3, 0},
      {"right over a rightward selection goes to its end", 1, 2, &zSUITextCaret::MoveRight, false, 3, 0},
      {"right at the end stays", 5, 0, &zSUITextCaret::MoveRight, false, 5, 0},
      {"right selecting keeps the anchor", 1, 0, &zSUITextCaret::MoveRight, true, 2, -1},
      {"right selecting at the end does nothing", 5, -2, &zSUITextCaret::MoveRight, true, 5, -2},
      {"left over a leftward selection goes to its start", 3, -2, &zSUITextCaret::MoveLeft, false, 1, 0},
      {"left over a rightward selection keeps the caret", 1, 2, &zSUITextCaret::MoveLeft, false, 1, 0},
      {"left at the start stays", 0, 0, &zSUITextCaret::MoveLeft, false, 0, 0},
      {"left selecting keeps the anchor", 1, 0, &zSUITextCaret::MoveLeft, true, 0, 1},
      {"left selecting at the start does nothing", 0, 2, &zSUITextCaret::MoveLeft, true, 0, 2},
      {"end goes to the end and clears", 1, 2, &zSUITextCaret::MoveEnd, false, 5, 0},
      {"end selecting reaches the end from the caret", 1, 2, &zSUITextCaret::MoveEnd, true, 1, 4},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.m_pszName);
    zCString text("hello");
    zSUITextCaret caret{k.m_iCaret, k.m_iSelection, &text};
    (caret.*k.m_pfnMove)(k.m_bSelect);
    EXPECT_EQ(caret.m_iCaret, k.m_iResultCaret);
    EXPECT_EQ(caret.m_iSelection, k.m_iResultSelection);
    EXPECT_EQ(zTestStr(text), "hello");
  }
}

TEST(zUITextCaret, SelectedTextRunsFromTheRangeStart) {
  zCString text("hello");
  // The anchor is 4 - 3 = 1, so the text is read from index 1 and the length is the selection
  // without its sign.
  zSUITextCaret caret{4, -3, &text};
  EXPECT_EQ(caret.GetSelectionLength(), 3);
  EXPECT_EQ(zTestStr(caret.GetSelectedText()), "ell");
  caret.m_iSelection = 0;
  EXPECT_EQ(zTestStr(caret.GetSelectedText()), "");
}

TEST(zUITextCaret, LinesAndDisplayPositions) {
  zCString text("a\nbc\n");
  zSUITextCaret caret{0, 0, &text};
  const std::pair<zInt32, const char*> lines[] = {{0, "a"}, {1, "bc"}, {2, ""}, {5, "a"}, {-1, "a"}};
  for (const auto& [iLine, pszLine] : lines) EXPECT_EQ(zTestStr(caret.GetLine(iLine)), pszLine) << iLine;

  // The caret points at this same string, so it sees the new text without being set up again.
  text = "a\nbc";
  const std::pair<zInt32, zCInt2> positions[] = {{-1, {0, 0}}, {0, {0, 0}}, {1, {1, 0}}, {2, {3, 1}}, {3, {4, 1}}};
  for (const auto& [iIndex, expected] : positions) {
    const zCInt2 at = caret.GetDisplayPosition(iIndex);
    EXPECT_EQ(at.m_iX, expected.m_iX) << iIndex;
    EXPECT_EQ(at.m_iY, expected.m_iY) << iIndex;
  }
}

// The edit's title can be set from outside; the caret then points past the text.
TEST(zUITextCaret, EveryOperationStaysInsideATextShortenedBehindItsBack) {
  // Order matters: the nine operations that may change the fields come first and the two queries
  // last, because the check below tells them apart by index.
  const std::function<void(zSUITextCaret&)> ops[] = {
      [](zSUITextCaret& c) { c.MoveRight(false); },    [](zSUITextCaret& c) { c.MoveRight(true); },
      [](zSUITextCaret& c) { c.MoveLeft(false); },     [](zSUITextCaret& c) { c.MoveLeft(true); },
      [](zSUITextCaret& c) { c.MoveEnd(false); },      [](zSUITextCaret& c) { c.MoveEnd(true); },
      [](zSUITextCaret& c) { c.InsertCharacter('X'); }, [](zSUITextCaret& c) { c.DeleteBackward(); },
      [](zSUITextCaret& c) { c.DeleteForward(); },     [](zSUITextCaret& c) { (void)c.GetSelectedText(); },
      [](zSUITextCaret& c) { (void)c.GetDisplayPosition(c.m_iCaret); },
  };
  // Against "hi" these put both ends past the text, only the caret, only the anchor, and both
  // before the start. In the last pair the sum of caret and selection does not fit in 32 bits, so
  // adding them before limiting them would overflow.
  const std::pair<zInt32, zInt32> states[] = {{9, -2}, {9, -9}, {1, 8}, {-3, 2}, {0x7FFFFFF0, 0x7FFFFFF0}};
  for (const auto& [iCaret, iSelection] : states) {
    for (size_t i = 0; i < std::size(ops); ++i) {
      SCOPED_TRACE(std::to_string(iCaret) + "/" + std::to_string(iSelection) + " op " + std::to_string(i));
      zCString text("a much longer text");
      zSUITextCaret caret{iCaret, iSelection, &text};
      text = "hi";
      ops[i](caret);
      // Read after the operation, since typing and deleting change the length that the fields must
      // stay within.
      const zInt32 n = zInt32(text.GetLength());
      if (i < 9) {  // the queries leave the fields as they were
        EXPECT_GE(caret.m_iCaret, 0);
        EXPECT_LE(caret.m_iCaret, n);
        EXPECT_GE(caret.m_iCaret + caret.m_iSelection, 0);
        EXPECT_LE(caret.m_iCaret + caret.m_iSelection, n);
      }
    }
  }
  // Caret 9 and anchor 7 both lie past the end of "hi": the character goes at the end.
  zCString text("a much longer text");
  zSUITextCaret caret{9, -2, &text};
  text = "hi";
  // Both ends are limited to 2, which leaves an empty selection, so no character of "hi" is
  // replaced.
  caret.InsertCharacter('X');
  EXPECT_EQ(zTestStr(text), "hiX");
}
