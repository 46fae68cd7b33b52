#pragma once
// Console colours: two stacks of colours for console text and its background, applied to the console
// stream (common/core/zConsole.h) as terminal colour sequences. They sit with
// the colour type they hold.

#include "common/core/zTypes.h"
#include "common/math/zColor.h"

// A stack of console colours: a count and 20 colour slots, all white when it is built. The top
// is the slot below the count.
class zCConsoleColorStack {
public:
  static constexpr zUInt32 kCapacity = 20;

  constexpr zCConsoleColorStack() = default;
  // Built holding one colour.
  constexpr explicit zCConsoleColorStack(const zCColor& first) { Push(first); }

  // Copies the colour into the slot at the count and raises the count. A full stack keeps its 20
  // colours, writes nothing and answers false.
  constexpr bool Push(const zCColor& color) {
    if (m_uCount >= kCapacity) return false;
    m_aSlots[m_uCount++] = color;
    return true;
  }
  // Drops the top colour; an empty stack stays empty.
  constexpr void Pop() {
    if (m_uCount != 0) --m_uCount;
  }
  // The top colour, which a caller may also change in place. An emptied stack answers its bottom
  // slot, which still holds the first colour it was given (white when it never held one).
  constexpr zCColor& Top() { return m_aSlots[m_uCount != 0 ? m_uCount - 1 : 0]; }
  constexpr const zCColor& Top() const { return m_aSlots[m_uCount != 0 ? m_uCount - 1 : 0]; }

  constexpr zUInt32 GetCount() const { return m_uCount; }
  constexpr const zCColor& GetSlot(zUInt32 uIndex) const { return m_aSlots[uIndex]; }

private:
  zUInt32 m_uCount = 0;
  zCColor m_aSlots[kCapacity];
};

// The colours of console text and of its background. The text stack starts holding white, the
// background stack (0, 0, 0, 0). Each push and pop below applies the top colours; a caller that
// changes a top colour in place calls zApplyConsoleColors itself.
extern zCConsoleColorStack zConsoleTextColors;
extern zCConsoleColorStack zConsoleBackColors;
// Sets the console's colours from the two top colours: a channel above 0.5 turns on red, green or
// blue, an alpha above 0.5 brightness. A terminal gets the matching colour sequence; a console
// stream that is no terminal (a file, a pipe) gets nothing.
void zApplyConsoleColors();
void zPushConsoleTextColor(zFloat fR, zFloat fG, zFloat fB, zFloat fA);
void zPopConsoleTextColor();
void zPushConsoleBackColor(zFloat fR, zFloat fG, zFloat fB, zFloat fA);
void zPopConsoleBackColor();
// The top colours as a text attribute: bit 0 blue, 1 green, 2 red, 3 bright for the text, the
// same four bits shifted by 4 for the background.
zUInt16 zGetConsoleAttribute();
// Prints the text in the colour given, then returns to the previous colour.
void zConsolePrintColored(const zCharA* pszText, zFloat fR, zFloat fG, zFloat fB, zFloat fA);
