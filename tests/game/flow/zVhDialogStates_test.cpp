// The prompt, message and credits states: how each closes and what it leaves for the state below.

#include "game/flow/zVhDialogStates.h"

#include "common/reflection/zMetaClass.h"
#include "game/flow/zVhLogoGs.h"
#include "game/flow/zVhPauseMenuGs.h"
#include "game/flow/zVhRunGs.h"
#include "zTestRegistry.h"
#include "zVhTestKeys.h"

namespace {

class zVhDialogStates : public zVhKeyTest {
 protected:
  static constexpr zSTimePair kFrame{2.5f, 0.0f};  // steps that add up exactly
};

TEST_F(zVhDialogStates, TheStatesAreMadeByTheirClassIds) {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zIGameState), Z_META_ANNOUNCE(zCVhGetPlayerNameGs), Z_META_ANNOUNCE(zCVhMessageGs),
      Z_META_ANNOUNCE(zCVhCreditsGs), Z_META_ANNOUNCE(zCVhPauseMenuGs), Z_META_ANNOUNCE(zCVhRunGs), Z_META_ANNOUNCE(zCVhLogoGs)};
  zBuildTestRegistry(kRows);
  struct {
    zUInt32 id;
    const zCMetaClass* meta;
  } cases[] = {
      {0x4711c4, zCVhGetPlayerNameGs::GetStaticMetaClass()}, {0x470a58, zCVhMessageGs::GetStaticMetaClass()},
      {0x46f414, zCVhCreditsGs::GetStaticMetaClass()},       {0x4a2ea4, zCVhPauseMenuGs::GetStaticMetaClass()},
      {0x295cef5, zCVhRunGs::GetStaticMetaClass()},           {0x7f8e, zCVhLogoGs::GetStaticMetaClass()},
  };
  for (const auto& c : cases) EXPECT_EQ(zCMetaClassLister::Get().FindById(c.id), c.meta) << std::hex << c.id;
  EXPECT_STREQ(zCVhRunGs::GetStaticMetaClass()->GetLabel().GetText(), "Vh Run Gs");
}

TEST_F(zVhDialogStates, PlayerNameCreatesOnlyThroughConfirm) {
  zCVhGetPlayerNameGs quiet, escaped, confirmed;
  EXPECT_TRUE(quiet.m_bCancelled);
  quiet.Update(&kFrame);
  EXPECT_FALSE(quiet.m_bDone);
  confirmed.Confirm();
  EXPECT_FALSE(confirmed.m_bCancelled);
  EXPECT_TRUE(confirmed.m_bDone);
  Press(zKEY_ESCAPE, true);
  escaped.m_bCancelled = 0;  // even a state told otherwise cancels on Escape
  escaped.Update(&kFrame);
  EXPECT_TRUE(escaped.m_bCancelled);
  EXPECT_TRUE(escaped.m_bDone);
}

TEST_F(zVhDialogStates, MessageEscapeAnswersNo) {
  zCVhMessageGs yes, escaped;
  yes.Answer(true);
  EXPECT_TRUE(yes.m_bConfirmed);
  EXPECT_TRUE(yes.m_bDone);
  escaped.m_bConfirmed = 1;
  Press(zKEY_ESCAPE, true);
  escaped.Update(&kFrame);
  EXPECT_FALSE(escaped.m_bConfirmed);
  EXPECT_TRUE(escaped.m_bDone);
}

TEST_F(zVhDialogStates, CreditsScrollTenTimesFasterWithSpaceAndCloseAtTheEnd) {
  zCVhCreditsGs slow, fast;
  slow.Update(&kFrame);
  EXPECT_FLOAT_EQ(slow.m_fScrollPosition, 0.025f);
  EXPECT_FALSE(slow.m_bDone);
  Press(zKEY_SPACE, true);
  int iFrames = 0;
  while (!fast.m_bDone && iFrames < 20) {
    fast.Update(&kFrame);
    ++iFrames;
  }
  EXPECT_EQ(iFrames, 4);  // 0.25 a frame
  EXPECT_EQ(fast.m_fScrollPosition, 1.0f);  // clamped, not past the end
}

TEST_F(zVhDialogStates, CreditsCloseOnEscape) {
  zCVhCreditsGs credits;
  Press(zKEY_ESCAPE, true);
  credits.Update(&kZeroTimePair);
  EXPECT_TRUE(credits.m_bDone);
  EXPECT_EQ(credits.m_fScrollPosition, 0.0f);
}

}  // namespace
