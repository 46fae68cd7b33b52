// Phases of a game state: which phase function hears which event, and when.

#include "engine/app/zGameState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each phase writes one "name event time" entry per event it hears, so a test can compare the
// whole call sequence at once. In the expected logs event 0 is the enter, 1 the leave and 2 the
// update.
class zCPhasedGs : public zIGameState {
 public:
  void A(zUInt32 uEvent, const zSTimePair* pTime) { Log("A", uEvent, pTime); }
  void B(zUInt32 uEvent, const zSTimePair* pTime) {
    // Logging comes before SetPhase because the handover calls B again with the leave event and
    // then A with the enter event, all inside this call.
    Log("B", uEvent, pTime);
    // A phase that is done hands over to the next one from its own update.
    if (uEvent == kGamePhaseUpdate && m_bMoveOnFromB) SetPhase(&zCPhasedGs::A, pTime);
  }

  void Log(const char* pszName, zUInt32 uEvent, const zSTimePair* pTime) {
    // std::to_string writes six decimals and three characters are kept, so 1.0f becomes "1.000000"
    // and then "1.0". A null time gives "-1.", which no test time produces.
    m_log.push_back(std::string(pszName) + " " + std::to_string(uEvent) + " " +
                    std::to_string(pTime ? pTime->m_fTime : -1.0f).substr(0, 3));
  }

  std::vector<std::string> m_log;
  bool m_bMoveOnFromB = false;
};

using zTLog = std::vector<std::string>;

TEST(zGameStatePhase, FirstPhaseIsEnteredWithoutALeave) {
  zCPhasedGs gs;
  const zSTimePair t{0.5f, 1.0f};
  EXPECT_EQ(gs.m_pfnPhase, nullptr);
  gs.EnterFirstPhase(&zCPhasedGs::A, &t);
  EXPECT_EQ(gs.m_log, (zTLog{"A 0 1.0"}));
  EXPECT_TRUE(gs.IsPhase(&zCPhasedGs::A));
  EXPECT_FALSE(gs.IsPhase(&zCPhasedGs::B));
}

TEST(zGameStatePhase, SetPhaseLeavesThenEntersAndIgnoresTheCurrentOne) {
  zCPhasedGs gs;
  const zSTimePair t1{0.1f, 1.0f}, t2{0.1f, 2.0f}, t3{0.1f, 3.0f};
  gs.SetPhase(&zCPhasedGs::A, &t1);  // nothing to leave yet
  gs.SetPhase(&zCPhasedGs::A, &t2);  // already there: no leave, no enter
  gs.SetPhase(&zCPhasedGs::B, &t3);
  gs.UpdatePhase(&t3);
  EXPECT_EQ(gs.m_log, (zTLog{"A 0 1.0", "A 1 3.0", "B 0 3.0", "B 2 3.0"}));
}

TEST(zGameStatePhase, APhaseMayHandOverFromItsOwnUpdate) {
  zCPhasedGs gs;
  gs.m_bMoveOnFromB = true;
  gs.EnterFirstPhase(&zCPhasedGs::B, &kZeroTimePair);
  gs.UpdatePhase(&kZeroTimePair);
  // The handover completes within the update: B hears 2, then its own leave, and A is entered but
  // gets no update in the same call.
  EXPECT_EQ(gs.m_log, (zTLog{"B 0 0.0", "B 2 0.0", "B 1 0.0", "A 0 0.0"}));
  EXPECT_TRUE(gs.IsPhase(&zCPhasedGs::A));
}

TEST(zGameStatePhase, LeavePhaseForgetsItAndLaterFramesDoNothing) {
  zCPhasedGs gs;
  gs.UpdatePhase(&kZeroTimePair);  // no phase: nothing runs
  gs.LeavePhase(&kZeroTimePair);
  gs.EnterFirstPhase(&zCPhasedGs::A, &kZeroTimePair);
  gs.LeavePhase(&kZeroTimePair);
  gs.UpdatePhase(&kZeroTimePair);
  // The phase is already forgotten here, so this second leave must add no further "A 1" entry.
  gs.LeavePhase(&kZeroTimePair);
  EXPECT_EQ(gs.m_log, (zTLog{"A 0 0.0", "A 1 0.0"}));
  EXPECT_EQ(gs.m_pfnPhase, nullptr);
}

TEST(zGameStatePhase, IsFrontFollowsTheForegroundFlagWithoutAGame) {
  zCPhasedGs gs;
  EXPECT_FALSE(gs.IsFront());
  gs.m_bForeground = 1;
  EXPECT_TRUE(gs.IsFront());
}

}  // namespace
