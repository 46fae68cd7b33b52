// The cinematic object's saved state: a fresh one has no time, an older file restores only whether
// the object ever played, and a restored play state resumes the cinematic's player at its time,
// beginning its blocs at the next update; cut files fail with one error line.

#include "engine/golibrary/zCinematicGoState.h"

#include "engine/cine/zCineBloc.h"
#include "engine/cine/zCinematic.h"
#include "engine/game/zGameTestWorld.h"
#include "zTestSerialize.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <string>
#include <vector>

namespace {

// Checks what a zCCinematicGoState keeps through a save and a load, and what a cinematic's player
// takes from it. Every test calls PrepareStateClasses before it makes a state object. The two
// tests that load a good file read it into a second state object and pass its m_oState to a new
// cinematic's ApplyState. That call sets the player's flags and time but begins no bloc, so an
// Update has to follow before a bloc notices the resume. The older file is made by editing the
// text of a current save.
void PrepareStateClasses() { zPrepareGameClasses<zIGoState, zCCinematicGoState, zICineBloc, zCCinematic>(); }

// The text without the lines that hold the word.
std::string WithoutLinesOf(const std::string& text, const std::string& word) {
  // Each line is taken with its newline, so kept lines join up unchanged, and a last line without
  // a newline still counts as one. With the word "a", the text "a\nb" gives the lines "a\n" and
  // "b", and only "b" is returned. The word matches anywhere in a line.
  std::string out;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    end = end == std::string::npos ? text.size() : end + 1;
    const std::string line = text.substr(start, end - start);
    if (line.find(word) == std::string::npos) out += line;
    start = end;
  }
  return out;
}

// A bloc that notes when it is begun.
class zCStateTestBloc : public zICineBloc {
  Z_REFLECT_OBJECT(zCStateTestBloc, zICineBloc, 0x7C1E0030, concrete)

 public:
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;
  // With the start time of 2 set below, the bloc spans 2 to 12, so both 3.5 and 4.0 fall inside
  // it.
  zFloat GetDuration() const override { return 10.0f; }
  void Begin(const zSTimePair& time) override {
    zICineBloc::Begin(time);
    begun.push_back(time.m_fTime);
  }
  // One entry per Begin, in call order, so the length also tells how often the bloc was begun.
  std::vector<zFloat> begun;
};

TEST(zCinematicGoState, AFreshStateHasNotPlayedAndHoldsNoTime) {
  PrepareStateClasses();
  zCCinematicGoState state;
  EXPECT_FALSE(state.m_oState.m_bIsPlaying);
  EXPECT_FALSE(state.m_oState.m_bIsLooping);
  EXPECT_FALSE(state.m_oState.m_bIsStuck);
  EXPECT_FALSE(state.m_oState.m_bHasEverPlayed);
  // These are the bits of -FLT_MAX, the lowest finite float, which marks a state without a time;
  // comparing bits makes the match exact.
  EXPECT_EQ(std::bit_cast<zUInt32>(state.m_oState.m_fCurTime), 0xff7fffffu);
}

TEST(zCinematicGoState, AStateRoundTripsInBothFormatsAndResumesThePlayerAtItsTimeAtTheNextUpdate) {
  PrepareStateClasses();
  zCCinematicGoState saved;
  saved.m_oState.m_bIsPlaying = true;
  saved.m_oState.m_bIsLooping = true;
  saved.m_oState.m_bIsStuck = false;
  saved.m_oState.m_fCurTime = 3.5f;
  saved.m_oState.m_bHasEverPlayed = true;
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    zCCinematicGoState loaded;
    // A fresh state already has this flag false, so it is set to true here to prove that the load
    // writes the saved false.
    loaded.m_oState.m_bIsStuck = true;
    ASSERT_TRUE(format.pfnLoad(loaded, format.pfnSave(saved)));
    EXPECT_TRUE(loaded.m_oState.m_bIsPlaying);
    EXPECT_TRUE(loaded.m_oState.m_bIsLooping);
    EXPECT_FALSE(loaded.m_oState.m_bIsStuck);
    EXPECT_EQ(loaded.m_oState.m_fCurTime, 3.5f);
    EXPECT_TRUE(loaded.m_oState.m_bHasEverPlayed);

    zCCinematic cinematic;
    auto* bloc = static_cast<zCStateTestBloc*>(zNewInstance(*zCStateTestBloc::GetStaticMetaClass()));
    bloc->m_fStartTime = 2.0f;
    bloc->m_pOwnerCinematic = &cinematic;
    cinematic.m_vpBlocs.Append(bloc);
    cinematic.m_oPlayer.ApplyState(loaded.m_oState);
    EXPECT_TRUE(cinematic.m_oPlayer.m_bIsPlaying);
    EXPECT_TRUE(cinematic.m_oPlayer.m_bIsLooping);
    EXPECT_FALSE(cinematic.m_oPlayer.m_bIsStuck);
    EXPECT_EQ(cinematic.m_oPlayer.m_fCurTime, 3.5f);
    EXPECT_TRUE(bloc->begun.empty()) << "applying begins nothing";
    // The step of 0.5 takes the player from 3.5 to 4.0. The bloc started earlier, at 2, yet is
    // begun only now, and exactly once.
    cinematic.m_oPlayer.Update(zSTimePair{0.5f, 0.0f});
    EXPECT_EQ(bloc->begun, (std::vector<zFloat>{2.0f}));
    EXPECT_EQ(cinematic.m_oPlayer.m_fCurTime, 4.0f);
  }
}

TEST(zCinematicGoState, HasEverPlayedIsStoredFirstAndAFileOfVersionOneZeroHoldsOnlyIt) {
  PrepareStateClasses();
  zCCinematicGoState saved;
  saved.m_oState.m_bIsPlaying = true;
  saved.m_oState.m_fCurTime = 3.5f;
  saved.m_oState.m_bHasEverPlayed = true;
  const std::string text = zTestSaveText(saved);
  const size_t first = text.find("m_oState.m_bHasEverPlayed");
  ASSERT_NE(first, std::string::npos);
  EXPECT_LT(first, text.find("m_oState.m_bIsPlaying")) << text;

  // Lowering the version in the header is not enough: the four members that version 1.0 lacks must
  // also go from the text. None of their names occurs in the m_bHasEverPlayed line, so that one
  // stays.
  std::string old = zTestReplace(text, "zCCinematicGoState[124884949](1.1)", "zCCinematicGoState[124884949](1.0)");
  for (const char* member : {"m_bIsPlaying", "m_bIsLooping", "m_bIsStuck", "m_fCurTime"}) old = WithoutLinesOf(old, member);
  zCCinematicGoState loaded;
  ASSERT_TRUE(zTestLoadText(loaded, old)) << old;
  EXPECT_TRUE(loaded.m_oState.m_bHasEverPlayed);
  // The save was made with true and 3.5, so false and the no-time value here are the defaults of a
  // fresh state.
  EXPECT_FALSE(loaded.m_oState.m_bIsPlaying);
  EXPECT_EQ(std::bit_cast<zUInt32>(loaded.m_oState.m_fCurTime), 0xff7fffffu);

  // Applied, such a state leaves the player stopped without a time.
  zCCinematic cinematic;
  cinematic.m_oPlayer.ApplyState(loaded.m_oState);
  EXPECT_FALSE(cinematic.m_oPlayer.m_bIsPlaying);
  EXPECT_EQ(std::bit_cast<zUInt32>(cinematic.m_oPlayer.m_fCurTime), 0xff7fffffu);
}

TEST(zCinematicGoState, EveryCutOfASavedStateFailsWithOneErrorLine) {
  PrepareStateClasses();
  zCCinematicGoState saved;
  saved.m_oState.m_bHasEverPlayed = true;
  saved.m_oState.m_fCurTime = 1.0f;
  zExpectEveryCutFailsWithOneErrorLine(saved);
}

}  // namespace
