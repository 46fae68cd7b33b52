/*
 * Exercises the program-wide list of info feeds and the crash comment built from it. A build walks
 * the list in order, writes a title line from each feed's GetName, then hands the feed a writer
 * through which WriteInfo adds its lines. The list is shared by all the tests here, so each must
 * leave it empty; feeds on the stack do that by leaving it in their destructor. Other tests call a
 * feed or a writer directly, without the list.
 */
#include "common/core/zInfoFeed.h"

#include "zHeapSpy.h"

#include <gtest/gtest.h>

#include <cstring>

#include <memory>
#include <vector>

namespace {

class Feed : public zIInfoFeed {
 public:
  explicit Feed(const char* name) : m_name(name) {}
  zCString GetName() const override { return zCString(m_name); }
  void WriteInfo(zIInfoFeedWriter& writer) override {
    writer.WriteLine("Plain"_zl, "1"_zl);
    writer.WriteQuotedLine("Path"_zl, "C:\\a b"_zl, 7);
  }

 private:
  const char* m_name;
};

}  // namespace

TEST(zInfoFeed, TheCrashCommentIsEachFeedsTitleLineAndLinesInRegistrationOrder) {
  zCString empty;
  zBuildCrashComment(empty);
  EXPECT_EQ(empty, "");

  Feed a("Alpha"), b("");
  zRegisterInfoFeed(&a);
  zRegisterInfoFeed(&b);
  zCString comment;
  zBuildCrashComment(comment);
  EXPECT_EQ(comment,
            "==== Alpha ====\n * Plain : 1\n * Path : 'C:\\a b'\n"
            "====  ====\n * Plain : 1\n * Path : 'C:\\a b'\n");
}

TEST(zInfoFeed, TheListGrowsByDoublingFromEightShrinksAtHalfUseAndIsFreedWhenEmpty) {
  std::vector<std::unique_ptr<Feed>> feeds;
  EXPECT_EQ(zGetInfoFeeds().GetCapacity(), 0u);
  for (int i = 0; i < 9; ++i) {
    // zAddInfoFeed opens a slot at the given index and returns its address; the count as index
    // appends. The ninth entry, i = 8, no longer fits and doubles the capacity to 16.
    feeds.push_back(std::make_unique<Feed>("f"));
    *zAddInfoFeed(zGetInfoFeeds().GetCount()) = feeds.back().get();
    EXPECT_EQ(zGetInfoFeeds().GetCapacity(), i < 8 ? 8u : 16u) << i;
  }
  while (zGetInfoFeeds().GetCount() > 1) zRemoveInfoFeedAt(0);
  // From nine entries down to one, the capacity goes back from 16 to 8 and no lower; only the
  // removal of the last entry releases the storage.
  EXPECT_EQ(zGetInfoFeeds().GetCapacity(), 8u);
  EXPECT_EQ(zGetInfoFeeds()[0], feeds.back().get());
  zRemoveInfoFeedAt(0);
  EXPECT_EQ(zGetInfoFeeds().GetCapacity(), 0u);
  EXPECT_EQ(zGetInfoFeeds().GetItems(), nullptr);
}

TEST(zInfoFeed, AFeedLeavesTheListWhenDestroyedAndOneNeverAddedChangesNothing) {
  Feed kept("kept");
  zRegisterInfoFeed(&kept);
  { Feed stranger("stranger"); }
  EXPECT_EQ(zGetInfoFeeds().GetCount(), 1u);
  {
    Feed twice("twice");
    zRegisterInfoFeed(&twice);
    // Registering does not look for duplicates: the feed now sits at 1 and 2, and a search gives
    // the first.
    zRegisterInfoFeed(&twice);
    EXPECT_EQ(zFindInfoFeed(&twice), 1);
  }
  // The destructor takes out the first entry only; the second stays until removed by hand.
  ASSERT_EQ(zGetInfoFeeds().GetCount(), 2u);
  // The entry left at 1 points to a feed that is gone, so it is taken out by index before anything
  // walks the list.
  zRemoveInfoFeedAt(1);
  EXPECT_EQ(zFindInfoFeed(&kept), 0);
  zUnregisterInfoFeed(&kept);
  EXPECT_EQ(zFindInfoFeed(&kept), -1);
  zUnregisterInfoFeed(&kept);
  EXPECT_EQ(zGetInfoFeeds().GetCount(), 0u);
}

namespace {

// Holds views, not copies, so the texts given to it must outlive the feed; the tests pass
// literals.
class TitledFeed : public zIInfoFeed {
 public:
  TitledFeed(zCStringView title, bool bQuoted, zCStringView name, zCStringView value)
      : m_title(title), m_bQuoted(bQuoted), m_name(name), m_value(value) {}
  zCString GetName() const override { return zCString(m_title); }
  void WriteInfo(zIInfoFeedWriter& writer) override {
    if (m_bQuoted)
      writer.WriteQuotedLine(m_name, m_value);
    else
      writer.WriteLine(m_name, m_value);
  }

 private:
  zCStringView m_title;
  bool m_bQuoted;
  zCStringView m_name, m_value;
};

// The user data is the number itself, not an address: 4 gives "n4".
void WriteNumber(zCString& out, zPtr uUserData) { out.AppendFormat("n%d", int(uUserData)); }
void WriteNothing(zCString&, zPtr) {}

}  // namespace

TEST(zInfoFeed, APlainAndAQuotedLineGiveFourLinesEachEndedByALineFeed) {
  TitledFeed a("A"_zl, false, "Exe"_zl, "a.exe"_zl);
  TitledFeed b("B"_zl, true, "Path"_zl, "c:\\x"_zl);
  zRegisterInfoFeed(&a);
  zRegisterInfoFeed(&b);
  zCString comment;
  zBuildCrashComment(comment);
  EXPECT_EQ(comment, "==== A ====\n * Exe : a.exe\n==== B ====\n * Path : 'c:\\x'\n");
}

TEST(zInfoFeed, TheBufferFormWritesTheSameTextWithoutTouchingTheHeapAndCutsAtItsSize) {
  const zCString engine("Engine"), running("running");  // owned copies, not literals
  zCTextInfoFeed text(engine, running);
  TitledFeed quoted("B"_zl, true, "Path"_zl, "c:\\x"_zl);
  zRegisterInfoFeed(&text);
  zRegisterInfoFeed(&quoted);
  const char* expected = "==== Engine ====\n * Value : running\n==== B ====\n * Path : 'c:\\x'\n";

  zCString comment;
  zBuildCrashComment(comment);
  EXPECT_EQ(comment, expected);

  char buffer[256];
  // Reset right before the call, so that the counters cover the buffer form alone.
  zHeapSpyReset();
  const zUInt32 uLength = zBuildCrashComment(buffer, sizeof buffer);
  EXPECT_EQ(zHeapSpy().uAllocs + zHeapSpy().uReallocs + zHeapSpy().uFrees, 0u);
  EXPECT_STREQ(buffer, expected);
  EXPECT_EQ(uLength, std::strlen(expected));

  char small[8];
  std::memset(small, 'x', sizeof small);
  // Eight bytes hold seven characters and the closing zero; a size of 0 writes not even that, so
  // the first byte stays '='.
  EXPECT_EQ(zBuildCrashComment(small, sizeof small), 7u);
  EXPECT_STREQ(small, "==== En");
  EXPECT_EQ(zBuildCrashComment(small, 0), 0u);
  EXPECT_EQ(small[0], '=');
}

TEST(zInfoFeed, TheMainContextStackFeedWithAnEmptyStackGivesOnlyItsTitleLine) {
  zMainContextStackInfoFeedInitTerm(true);
  zCString comment;
  zBuildCrashComment(comment);
  EXPECT_EQ(comment, "==== Main context stack ====\n");
  // This feed does not go away with the test, so it has to be taken out by hand for the next test
  // to find an empty list.
  zMainContextStackInfoFeedInitTerm(false);
  EXPECT_EQ(zFindInfoFeed(&zGetMainContextStackInfoFeed()), -1);
}

TEST(zInfoFeed, AContextStackFeedWritesOneLinePerEntryAndJoinSeparatesOnlyEntriesThatWrote) {
  zSContextStack stack{};
  ASSERT_TRUE(stack.Push(WriteNumber, 4));
  ASSERT_TRUE(stack.Push(WriteNothing, 0));
  ASSERT_TRUE(stack.Push(WriteNumber, 9));
  zCContextStackInfoFeed feed("Ctx"_zl, &stack);

  zCInfoPairCollector pairs;
  feed.WriteInfo(pairs);
  ASSERT_EQ(pairs.m_aPlain.GetCount(), 3u);
  EXPECT_EQ(pairs.m_aQuoted.GetCount(), 0u);
  EXPECT_EQ(pairs.m_aPlain[0].m_name, "0");
  EXPECT_EQ(pairs.m_aPlain[0].m_value, "n4");
  EXPECT_EQ(pairs.m_aPlain[1].m_value, "");
  EXPECT_EQ(pairs.m_aPlain[2].m_name, "2");
  EXPECT_EQ(pairs.m_aPlain[2].m_value, "n9");

  zCString joined("<"_zl);
  // The separator follows each entry that wrote, the last one too, and the text already in the
  // string is kept.
  stack.Join(joined, ", "_zl);
  EXPECT_EQ(joined, "<n4, n9, ");

  // Three entries are in, five more reach the capacity of eight, and the ninth is refused without
  // changing the count.
  for (int i = 3; i < 8; ++i) EXPECT_TRUE(stack.Push(WriteNothing, 0));
  EXPECT_FALSE(stack.Push(WriteNumber, 1));
  EXPECT_EQ(stack.m_uCount, 8u);
}

TEST(zInfoFeed, ThePairCollectorKeepsQuotedAndPlainLinesApartAndReferencesLiterals) {
  zCInfoPairCollector pairs;
  zCString owned("c:\\temp");
  pairs.WriteQuotedLine("Path"_zl, owned);
  pairs.WriteLine("Exe"_zl, "a.exe"_zl);
  // Emptying the source shows that the collected value does not depend on the caller's string.
  owned.Clear();
  ASSERT_EQ(pairs.m_aQuoted.GetCount(), 1u);
  ASSERT_EQ(pairs.m_aPlain.GetCount(), 1u);
  EXPECT_EQ(pairs.m_aQuoted[0].m_value, "c:\\temp");
  EXPECT_FALSE(pairs.m_aPlain[0].m_name.IsOwned());
  EXPECT_EQ(pairs.m_aPlain[0].m_value, "a.exe");
}

// The core's feeds write through the older names; they must reach the same slots as the new ones.
TEST(zInfoFeed, TheOlderNamesWriteTheQuotedAndThePlainLine) {
  zCString comment;
  zCCrashCommentWriter writer(comment);
  zIInfoWriter& older = writer;
  older.WriteQuoted("Path"_zl, "c:\\x"_zl, 7);
  older.Write("Exe"_zl, "a.exe"_zl);
  EXPECT_EQ(comment, " * Path : 'c:\\x'\n * Exe : a.exe\n");

  zCInfoPairCollector pairs;
  static_cast<zIInfoWriter&>(pairs).WriteQuoted("Q"_zl, "q"_zl);
  ASSERT_EQ(pairs.m_aQuoted.GetCount(), 1u);
  EXPECT_EQ(pairs.m_aPlain.GetCount(), 0u);
  EXPECT_EQ(pairs.m_aQuoted[0].m_value, "q");
}
