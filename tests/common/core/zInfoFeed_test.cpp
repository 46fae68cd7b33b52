#include "common/core/zInfoFeed.h"

#include <gtest/gtest.h>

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
    feeds.push_back(std::make_unique<Feed>("f"));
    *zAddInfoFeed(zGetInfoFeeds().GetCount()) = feeds.back().get();
    EXPECT_EQ(zGetInfoFeeds().GetCapacity(), i < 8 ? 8u : 16u) << i;
  }
  while (zGetInfoFeeds().GetCount() > 1) zRemoveInfoFeedAt(0);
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
    zRegisterInfoFeed(&twice);
    EXPECT_EQ(zFindInfoFeed(&twice), 1);
  }
  // The destructor takes out the first entry only; the second stays until removed by hand.
  ASSERT_EQ(zGetInfoFeeds().GetCount(), 2u);
  zRemoveInfoFeedAt(1);
  EXPECT_EQ(zFindInfoFeed(&kept), 0);
  zUnregisterInfoFeed(&kept);
  EXPECT_EQ(zFindInfoFeed(&kept), -1);
  zUnregisterInfoFeed(&kept);
  EXPECT_EQ(zGetInfoFeeds().GetCount(), 0u);
}
