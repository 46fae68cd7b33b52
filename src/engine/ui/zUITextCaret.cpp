/*
 * Moves a caret and a selection over a string owned elsewhere and edits that string. The selection
 * is the distance from caret to anchor, so a caret step that extends it changes it by the opposite
 * amount. Insertions and deletions all go through ReplaceSelection, and reading the selected text
 * works on a clamped copy.
 */
#include "engine/ui/zUITextCaret.h"

#include <algorithm>
#include <cstdlib>

// A missing string counts as empty, so the moves need no null check.
zInt32 zSUITextCaret::Length() const { return m_psText ? zInt32(m_psText->GetLength()) : 0; }

void zSUITextCaret::Clamp() {
  const zInt32 n = Length();
  // In 64 bits: a wild selection must not overflow on its way back into range.
  const zInt64 anchor = std::clamp(zInt64(m_iCaret) + zInt64(m_iSelection), zInt64(0), zInt64(n));
  // The anchor was taken from the old caret; clamping the caret first would shift it. Caret 2 and
  // selection 6 in 5 characters become 2 and 3.
  m_iCaret = std::clamp(m_iCaret, 0, n);
  m_iSelection = zInt32(anchor - m_iCaret);
}

void zSUITextCaret::MoveRight(bool bSelect) {
  Clamp();
  if (bSelect) {
    if (m_iCaret < Length()) {
      ++m_iCaret;
      --m_iSelection;
    }
  } else if (m_iSelection != 0) {
    // A plain move only collapses the selection to its right end: caret 2, selection 3 gives caret
    // 5.
    if (m_iSelection > 0) m_iCaret += m_iSelection;
    m_iSelection = 0;
  } else {
    m_iCaret = std::min(m_iCaret + 1, Length());
  }
}

void zSUITextCaret::MoveLeft(bool bSelect) {
  Clamp();
  if (bSelect) {
    if (m_iCaret > 0) {
      --m_iCaret;
      ++m_iSelection;
    }
  } else if (m_iSelection != 0) {
    if (m_iSelection < 0) m_iCaret += m_iSelection;
    m_iSelection = 0;
  } else {
    m_iCaret = std::max(m_iCaret - 1, 0);
  }
}

void zSUITextCaret::MoveEnd(bool bSelect) {
  Clamp();
  if (bSelect) {
    // The caret stays here and the anchor goes to the end.
    m_iSelection = Length() - m_iCaret;
  } else {
    m_iCaret = Length();
    m_iSelection = 0;
  }
}

void zSUITextCaret::MoveHome(bool bSelect) {
  Clamp();
  // Needs the old caret: caret 3, selection 2 becomes caret 0, selection 5.
  if (bSelect) m_iSelection += m_iCaret;
  else m_iSelection = 0;
  m_iCaret = 0;
}

void zSUITextCaret::SelectAll() {
  m_iCaret = Length();
  m_iSelection = -m_iCaret;
}

zInt32 zSUITextCaret::GetSelectionLength() const {
  zSUITextCaret clamped = *this;
  clamped.Clamp();
  return std::abs(clamped.m_iSelection);
}

void zSUITextCaret::ReplaceSelection(const zCStringView& text) {
  Clamp();
  if (!m_psText) return;
  // With the whole text selected the start is 0 and the end the length, so this also covers the
  // replacement of everything. The result is built apart: the new text may be a view of the string.
  const zInt32 n = Length();
  const zInt32 start = SelectionStart();
  const zInt32 end = m_iCaret + std::max(m_iSelection, 0);
  // Read before the string is replaced, as the text may view it.
  const zInt32 added = zInt32(text.GetLength());
  zCString result;
  result.AppendRange(*m_psText, 0, zUInt32(start));
  // Copied, never referenced: the string outlives the caller's text.
  result.AppendRange(text, 0, text.GetLength());
  result.AppendRange(*m_psText, zUInt32(end), zUInt32(n - end));
  *m_psText = static_cast<zCString&&>(result);
  // In "hello", caret 1 and selection 3 replaced by "u" give "huo" and caret 2.
  m_iCaret = start + added;
  m_iSelection = 0;
}

void zSUITextCaret::InsertCharacter(zCharA c) { ReplaceSelection(zCStringView(&c, 1)); }

bool zSUITextCaret::DeleteBackward() {
  Clamp();
  if (Length() == 0) return false;
  if (m_iSelection == 0) {
    if (m_iCaret == 0) return false;
    // The character before the caret becomes the selection.
    m_iSelection = -1;
  }
  ReplaceSelection(zCStringView());
  return true;
}

bool zSUITextCaret::DeleteForward() {
  Clamp();
  if (Length() == 0) return false;
  if (m_iSelection == 0) {
    if (m_iCaret == Length()) return false;
    // The character after the caret becomes the selection.
    m_iSelection = 1;
  }
  ReplaceSelection(zCStringView());
  return true;
}

zCString zSUITextCaret::GetSelectedText() const {
  zSUITextCaret clamped = *this;
  clamped.Clamp();
  zCString text;
  if (clamped.m_iSelection != 0)
    text.AppendRange(*m_psText, zUInt32(clamped.SelectionStart()), zUInt32(std::abs(clamped.m_iSelection)));
  return text;
}

zCString zSUITextCaret::GetLine(zInt32 iLine) const {
  zCString line;
  if (!m_psText) return line;
  const zCharA* p = m_psText->GetText();
  const zUInt32 n = m_psText->GetLength();
  zUInt32 start = 0;
  for (zInt32 breaks = 0; breaks < iLine; ++breaks) {
    zUInt32 i = start;
    while (i < n && p[i] != '\n') ++i;
    if (i == n) {
      start = 0;  // fewer breaks than asked: the first line
      break;
    }
    // After a final line break this equals the length, which yields an empty line.
    start = i + 1;
  }
  zUInt32 end = start;
  while (end < n && p[end] != '\n') ++end;
  line.AppendRange(*m_psText, start, end - start);
  return line;
}

zCInt2 zSUITextCaret::GetDisplayPosition(zInt32 iIndex) const {
  if (iIndex < 0) return zCInt2(0, 0);
  const zInt32 n = std::min(iIndex, Length());
  zInt32 breaks = 0;
  for (zInt32 i = 0; i < n; ++i)
    if ((*m_psText)[zUInt32(i)] == '\n') ++breaks;
  // In "ab\ncd" index 4 gives {5, 1}. An index past the end is not cut back in the first number.
  return zCInt2(iIndex + breaks, breaks);
}
