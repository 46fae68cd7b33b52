#pragma once
// The editing state an edit box keeps over the string it edits: the caret and the selection. The
// box's key handler maps keys to these operations.

#include "common/core/zString.h"
#include "common/core/zTypes.h"
#include "common/math/zVec.h"

struct zSUITextCaret {
  // 0 to the text's length.
  zInt32 m_iCaret = 0;
  // Signed: the anchor is at caret + selection, so the selected range is [caret, anchor) when
  // positive and [anchor, caret) when negative.
  zInt32 m_iSelection = 0;
  // Not owned. Other code may change the string (the edit's title is set from outside), which is
  // why every operation first brings caret and anchor back into the text.
  zCString* m_psText = nullptr;

  void MoveRight(bool bSelect);
  void MoveLeft(bool bSelect);
  void MoveEnd(bool bSelect);
  // Extending keeps the selection's other end where it was.
  void MoveHome(bool bSelect);
  void SelectAll();
  zInt32 GetSelectionLength() const;
  // The first selected character and the one after the last; both the caret when none is selected.
  zInt32 GetSelectionStart() const { return SelectionStart(); }
  zInt32 GetSelectionEnd() const { return m_iSelection > 0 ? m_iCaret + m_iSelection : m_iCaret; }

  // The selection (or, when empty, the caret's place) becomes the text; the caret ends after it.
  void ReplaceSelection(const zCStringView& text);
  void InsertCharacter(zCharA c);
  // False when nothing was removed.
  bool DeleteBackward();
  bool DeleteForward();

  zCString GetSelectedText() const;
  // The characters after the n-th line break up to the next one; line 0 when the text has fewer
  // line breaks than n.
  zCString GetLine(zInt32 iLine) const;
  // {index plus the line breaks among the first index characters, those line breaks}: where the
  // index lands when every line break counts as one more column. {0, 0} for -1.
  zCInt2 GetDisplayPosition(zInt32 iIndex) const;

 private:
  zInt32 Length() const;
  // Caret and anchor clamped into [0, length].
  void Clamp();
  zInt32 SelectionStart() const { return m_iSelection > 0 ? m_iCaret : m_iCaret + m_iSelection; }
};
