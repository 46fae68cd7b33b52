/*
 * Keeps the console's text and background colours on two stacks and sends their top entries to the
 * terminal. Each push or pop changes one stack and then calls zApplyConsoleColors, which packs
 * both tops into an attribute with zGetConsoleAttribute and turns that into one escape sequence.
 */
#include "common/math/zConsoleColor.h"

#include "common/core/zConsole.h"
#include "platform/process/zsysProcess.h"

#include <cstdio>

constinit zCConsoleColorStack zConsoleTextColors{zCColor(1.0f, 1.0f, 1.0f, 1.0f)};
constinit zCConsoleColorStack zConsoleBackColors{zCColor(0.0f, 0.0f, 0.0f, 0.0f)};

namespace {

zUInt16 AttributeBits(const zCColor& c) {
  return zUInt16((c.m_fB > 0.5f ? 1 : 0) | (c.m_fG > 0.5f ? 2 : 0) | (c.m_fR > 0.5f ? 4 : 0) | (c.m_fA > 0.5f ? 8 : 0));
}

// Terminals number their colours red = 1, green = 2, blue = 4 and take brightness as a second range.
int AnsiColor(zUInt16 bits) { return ((bits & 4) ? 1 : 0) | ((bits & 2) ? 2 : 0) | ((bits & 1) ? 4 : 0); }

}  // namespace

void zApplyConsoleColors() {
  std::FILE* pConsole = zGetConsoleStream();
  if (!zsys::IsTerminal(pConsole)) return;
  const zUInt16 attr = zGetConsoleAttribute();
  const zUInt16 fg = attr & 0xF, bg = (attr >> 4) & 0xF;
  // Codes 30 and 40 start the normal text and background ranges, 90 and 100 the bright ones. The
  // starting colours give attribute 0x0F, so the sequence is 97;40: bright white on black.
  std::fprintf(pConsole, "\x1b[%d;%dm", ((fg & 8) ? 90 : 30) + AnsiColor(fg), ((bg & 8) ? 100 : 40) + AnsiColor(bg));
}

void zPushConsoleTextColor(zFloat fR, zFloat fG, zFloat fB, zFloat fA) {
  zConsoleTextColors.Push(zCColor(fR, fG, fB, fA));
  zApplyConsoleColors();
}

void zPopConsoleTextColor() {
  zConsoleTextColors.Pop();
  zApplyConsoleColors();
}

void zPushConsoleBackColor(zFloat fR, zFloat fG, zFloat fB, zFloat fA) {
  zConsoleBackColors.Push(zCColor(fR, fG, fB, fA));
  zApplyConsoleColors();
}

void zPopConsoleBackColor() {
  zConsoleBackColors.Pop();
  zApplyConsoleColors();
}

zUInt16 zGetConsoleAttribute() {
  return zUInt16(AttributeBits(zConsoleTextColors.Top()) | (AttributeBits(zConsoleBackColors.Top()) << 4));
}

void zConsolePrintColored(const zCharA* pszText, zFloat fR, zFloat fG, zFloat fB, zFloat fA) {
  zPushConsoleTextColor(fR, fG, fB, fA);
  // The text goes through %s so that percent signs in it are printed as they are; null prints
  // nothing.
  std::fprintf(zGetConsoleStream(), "%s", pszText ? pszText : "");
  zPopConsoleTextColor();
}
