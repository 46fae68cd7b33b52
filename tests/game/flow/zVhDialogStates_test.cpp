// The prompt, message and credits states: how each closes and what it leaves for the state below.

#include "game/flow/zVhDialogStates.h"

#include "common/reflection/zMetaClass.h"
#include "game/flow/zVhCampaignGs.h"
#include "game/flow/zVhLogoGs.h"
#include "game/flow/zVhMainMenuGs.h"
#include "game/flow/zVhPauseMenuGs.h"
#include "game/flow/zVhRootGs.h"
#include "game/flow/zVhRunGs.h"
#include "zTestRegistry.h"
#include "zVhTestKeys.h"

namespace {

// Two tests build a reflection registry from a listed set of classes and check the ids and labels
// found there. The others construct states directly, feed them keys through Press and time through
// Update, and read their flags back. A held key reaches whichever state updates next, so a state
// meant to run without input is updated before the first Press.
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
  // Pointers are compared, so the id must lead to the class's own metaclass object and not just to
  // an equal one.
  for (const auto& c : cases) EXPECT_EQ(zCMetaClassLister::Get().FindById(c.id), c.meta) << std::hex << c.id;
  EXPECT_STREQ(zCVhRunGs::GetStaticMetaClass()->GetLabel().GetText(), "Vh Run Gs");
}

// Seven states have no static constructor: their labels come with their identity, borrowed ones
// included, and no state takes its parent's.
TEST_F(zVhDialogStates, EveryStateCarriesItsListedLabel) {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zIGameState),     Z_META_ANNOUNCE(zCVhRootGs),     Z_META_ANNOUNCE(zCVhLogoGs),
      Z_META_ANNOUNCE(zCVhMainMenuGs),  Z_META_ANNOUNCE(zCVhGetPlayerNameGs), Z_META_ANNOUNCE(zCVhMessageGs),
      Z_META_ANNOUNCE(zCVhCreditsGs),   Z_META_ANNOUNCE(zCVhCampaignGs), Z_META_ANNOUNCE(zCVhRunGs),
      Z_META_ANNOUNCE(zCVhPauseMenuGs)};
  zBuildTestRegistry(kRows);
  // Labels are not unique: credits shares the message state's and campaign shares the main menu's,
  // so a label cannot identify a class.
  const struct {
    const zCMetaClass* meta;
    const char* label;
  } cases[] = {
      {zCVhRootGs::GetStaticMetaClass(), "Vh Root Gs"},
      {zCVhLogoGs::GetStaticMetaClass(), "Vh Logo Gs"},
      {zCVhMainMenuGs::GetStaticMetaClass(), "Vh Main menu"},
      {zCVhGetPlayerNameGs::GetStaticMetaClass(), "Vh Get Player Name Gs"},
      {zCVhMessageGs::GetStaticMetaClass(), "Vh Message Gs"},
      {zCVhCreditsGs::GetStaticMetaClass(), "Vh Message Gs"},
      {zCVhCampaignGs::GetStaticMetaClass(), "Vh Main menu"},
      {zCVhRunGs::GetStaticMetaClass(), "Vh Run Gs"},
      {zCVhPauseMenuGs::GetStaticMetaClass(), "Vh Tutorial Screen Gs"},
  };
  // The class name goes into the failure text because two labels occur twice and would not tell
  // which row failed.
  for (const auto& c : cases) EXPECT_STREQ(c.meta->GetLabel().GetText(), c.label) << c.meta->GetName().GetText();
  EXPECT_STREQ(zIGameState::GetStaticMetaClass()->GetLabel().GetText(), "");
}

TEST_F(zVhDialogStates, PlayerNameCreatesOnlyThroughConfirm) {
  zCVhGetPlayerNameGs quiet, escaped, confirmed;
  // The prompt starts out cancelled, so Confirm is what has to clear the flag.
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
  // Set beforehand so that the false read below can only come from the Escape handling.
  escaped.m_bConfirmed = 1;
  Press(zKEY_ESCAPE, true);
  escaped.Update(&kFrame);
  EXPECT_FALSE(escaped.m_bConfirmed);
  EXPECT_TRUE(escaped.m_bDone);
}

TEST_F(zVhDialogStates, CreditsScrollTenTimesFasterWithSpaceAndCloseAtTheEnd) {
  zCVhCreditsGs slow, fast;
  // Runs before Space goes down: 2.5 of time at the slow rate of 0.01 gives 0.025.
  slow.Update(&kFrame);
  EXPECT_FLOAT_EQ(slow.m_fScrollPosition, 0.025f);
  EXPECT_FALSE(slow.m_bDone);
  Press(zKEY_SPACE, true);
  int iFrames = 0;
  // The cap of 20 turns credits that never close into a failed count instead of an endless loop.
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
  // With a zero time step nothing scrolls, so it is Escape and not reaching the end that closes
  // the credits.
  credits.Update(&kZeroTimePair);
  EXPECT_TRUE(credits.m_bDone);
  EXPECT_EQ(credits.m_fScrollPosition, 0.0f);
}

}  // namespace
