/*
 * Checks the console colour stacks and what they write to the console stream. The same push, print
 * and pop sequence runs once on a pseudo-terminal, where each change has to appear as an escape
 * sequence, and once on a memory stream, which must receive plain text. The console stream is
 * shared state, so both capture helpers put the old one back before closing their own.
 */
#include "common/math/zConsoleColor.h"

#include "common/core/zConsole.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string CaptureConsole(void (*fn)()) {
  char* pBuf = nullptr;
  size_t size = 0;
  std::FILE* pStream = open_memstream(&pBuf, &size);
  std::FILE* pOld = zSetConsoleStream(pStream);
  fn();
  zSetConsoleStream(pOld);
  // The buffer pointer and size of open_memstream are settled by a flush or close, so the string
  // is built after this; the buffer is then ours to free.
  std::fclose(pStream);
  std::string out(pBuf, size);
  std::free(pBuf);
  return out;
}

// Runs fn with the console on a pseudo-terminal and answers the bytes the terminal received.
std::string CaptureTerminal(void (*fn)()) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
    ADD_FAILURE() << "no pseudo-terminal";
    return {};
  }
  const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  termios raw{};
  tcgetattr(slave, &raw);
  // Raw mode turns off output processing, so the master side reads the bytes exactly as they were
  // written.
  cfmakeraw(&raw);
  tcsetattr(slave, TCSANOW, &raw);
  std::FILE* pStream = fdopen(slave, "w");
  std::FILE* pOld = zSetConsoleStream(pStream);
  fn();
  // A read on the master would block once the output is used up. The mark ends the loop instead,
  // so fn itself must not print a '#'.
  std::fputs("#", pStream);  // end mark
  std::fflush(pStream);
  zSetConsoleStream(pOld);
  std::string out;
  char c = 0;
  while (read(master, &c, 1) == 1 && c != '#') out += c;
  // This also closes the slave descriptor, which fdopen took over.
  std::fclose(pStream);
  close(master);
  return out;
}

void PushColoursAndPrint() {
  zPushConsoleTextColor(1.0f, 0.0f, 0.0f, 1.0f);  // bright red
  // The low four bits are the text colour and the high four the background: 0x0C is bright red on
  // black, and cyan behind it makes 0x3C.
  EXPECT_EQ(zGetConsoleAttribute(), 0x0C);
  zPushConsoleBackColor(0.0f, 0.6f, 0.6f, 0.0f);  // cyan, not bright
  EXPECT_EQ(zGetConsoleAttribute(), 0x3C);
  zConsolePrintColored("hi", 0.0f, 0.0f, 1.0f, 0.4f);
  EXPECT_EQ(zGetConsoleAttribute(), 0x3C);
  zPopConsoleBackColor();
  zPopConsoleTextColor();
}

}  // namespace

TEST(zConsoleColor, ConsoleColoursStackAndATerminalGetsTheTopColoursAsColourSequences) {
  EXPECT_EQ(zGetConsoleAttribute(), 0x0F) << "bright white text on black to start with";
  // One row per step: push red, push cyan, print in blue and restore, pop the background, pop the
  // text. Bright colours use 91 and 97, plain ones 34, 40 and 46.
  EXPECT_EQ(CaptureTerminal(&PushColoursAndPrint),
            "\x1b[91;40m"
            "\x1b[91;46m"
            "\x1b[34;46mhi\x1b[91;46m"
            "\x1b[91;40m"
            "\x1b[97;40m");
  EXPECT_EQ(zGetConsoleAttribute(), 0x0F);
}

TEST(zConsoleColor, AConsoleStreamThatIsNoTerminalGetsTheTextWithoutColourSequences) {
  EXPECT_EQ(CaptureConsole(&PushColoursAndPrint), "hi");
}

TEST(zConsoleColor, AConsoleColourStackHoldsTwentyColoursAndIgnoresAFurtherPush) {
  // The guard follows the stack in memory, so a write to a slot past the last one would change it.
  struct Guarded {
    zCConsoleColorStack stack;
    zUInt32 guard = 0xA5A5A5A5u;
  } g;
  EXPECT_EQ(g.stack.GetCount(), 0u);
  for (zUInt32 i = 0; i < zCConsoleColorStack::kCapacity; ++i) EXPECT_EQ(g.stack.GetSlot(i), zCColor()) << i;

  const zCConsoleColorStack pushed(zCColor(0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_EQ(pushed.GetCount(), 1u);
  EXPECT_EQ(pushed.Top(), zCColor(0.1f, 0.2f, 0.3f, 0.4f));

  for (zUInt32 i = 0; i < zCConsoleColorStack::kCapacity; ++i) EXPECT_TRUE(g.stack.Push(zCColor(zFloat(i), 0, 0, 0)));
  EXPECT_FALSE(g.stack.Push(zCColor(-1, -1, -1, -1))) << "a 21st colour has no slot";
  EXPECT_EQ(g.stack.GetCount(), 20u);
  EXPECT_EQ(g.stack.Top(), zCColor(19, 0, 0, 0));
  EXPECT_EQ(g.guard, 0xA5A5A5A5u) << "nothing is written beyond the stack";

  // Popping everything leaves the bottom slot as the colour an emptied stack answers.
  for (zUInt32 i = 0; i < 25; ++i) g.stack.Pop();
  // Twenty of the 25 pops empty the stack; the other five must not wrap the unsigned count below
  // 0.
  EXPECT_EQ(g.stack.GetCount(), 0u);
  EXPECT_EQ(g.stack.Top(), zCColor(0, 0, 0, 0));
}
