/*
 * Drives the restart record through its free functions: building the command line, removing
 * arguments by prefix, the recovery callback and refreshing the registration. The command line
 * test fills a record of its own, while the others work on the process-wide one and read the
 * outcome back from its argument array. They expect a system that offers no restart, so building
 * and refreshing answer 0.
 */
#include "common/core/zRestartArguments.h"

#include <gtest/gtest.h>

namespace {

std::u16string Text(const zCStringW& s) { return std::u16string(s.GetText(), s.GetLength()); }

}  // namespace

// The restart record is one per process: each test starts from an empty one and leaves it so.
class zRestart : public ::testing::Test {
 protected:
  void SetUp() override { Empty(); }
  void TearDown() override { Empty(); }
  static void Empty() {
    zRestartArguments.m_asArguments.Clear();
    zRestartArguments.m_pfnCollector = nullptr;
  }
};

TEST_F(zRestart, TheCommandLineIsEveryArgumentFollowedByOneBlankAndLongLinesAreRefused) {
  zSRestartArguments record;
  zCStringW line;
  EXPECT_FALSE(zFormatRestartCommandLine(record, line)) << "no argument, no command line";
  record.m_asArguments.Append(zCString("a"_zl));
  // Byte 0xE9 must come out as the single wide character U+00E9, so arguments are widened byte by
  // byte and not read as UTF-8.
  record.m_asArguments.Append(zCString("b\xE9"));
  ASSERT_TRUE(zFormatRestartCommandLine(record, line));
  EXPECT_EQ(Text(line), u"a b\u00e9 ");
  EXPECT_EQ(zBuildRestartCommandLine(record), 0u) << "the system offers no restart";

  record.m_asArguments.Clear();
  zCString big;
  // 2047 characters plus the blank after them make 2048, the longest line this test expects to be
  // accepted.
  zCharA* pBig = big.SetLength(2047);
  for (zUInt32 i = 0; i < 2047; ++i) pBig[i] = 'x';
  record.m_asArguments.Append(big);
  EXPECT_TRUE(zFormatRestartCommandLine(record, line)) << "2048 characters with the blank fit";
  record.m_asArguments.Append(zCString("y"_zl));
  EXPECT_FALSE(zFormatRestartCommandLine(record, line));
  // The previous call filled the line, so a length of 0 shows that a refusal also empties the
  // output.
  EXPECT_EQ(line.GetLength(), 0u);
}

TEST_F(zRestart, RemovingByPrefixTakesEveryMatchAndKeepsTheRest) {
  zRestartArguments.m_asArguments.Append(zCString("x"_zl));
  zRestartArguments.m_asArguments.Append(zCString("-recovery"_zl));
  EXPECT_EQ(zRemoveRestartArguments("-rec"_zl), 1u);
  ASSERT_EQ(zRestartArguments.m_asArguments.GetCount(), 1u);
  EXPECT_EQ(zRestartArguments.m_asArguments[0], "x");

  // Adding does not look for duplicates: two calls leave two entries, and the removal below counts
  // both.
  zAddRecoveryArgument();
  zAddRecoveryArgument();
  EXPECT_EQ(zRemoveRestartArguments("-recovery"_zl), 2u);
  EXPECT_EQ(zRemoveRestartArguments("-recoveryX"_zl), 0u);
  EXPECT_EQ(zRestartArguments.m_asArguments.GetCount(), 1u);
}

TEST_F(zRestart, TheRecoveryCallbackRefillsTheArgumentsThroughTheCollector) {
  zRestartArguments.m_pfnCollector = [](zCTArray<zCString>& as) { as.Append(zCString("-game=2"_zl)); };
  // Capturing has to start before the callback runs, because its message goes to standard output.
  testing::internal::CaptureStdout();
  EXPECT_EQ(zRecoveryCallback(nullptr), 0u);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "recovery callback !\n");
  ASSERT_EQ(zRestartArguments.m_asArguments.GetCount(), 1u);
  EXPECT_EQ(zRestartArguments.m_asArguments[0], "-game=2");
  zRestartArguments.m_pfnCollector = nullptr;
  zUnregisterRestart();
}

TEST_F(zRestart, RefreshingTheRegistrationLeavesTheProcessArgumentsAsTheyWere) {
  zAddRecoveryArgument();
  EXPECT_EQ(zRefreshRestartRegistration(), 0u) << "the system offers no restart";
  ASSERT_EQ(zRestartArguments.m_asArguments.GetCount(), 1u);
  EXPECT_EQ(zRestartArguments.m_asArguments[0], "-recovery");
  EXPECT_FALSE(zIsRestartRegistered());
}
