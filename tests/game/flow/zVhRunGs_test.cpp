// The run state: what a closing pause or credits state leaves it to do, and the intro skip.

#include "game/flow/zVhRunGs.h"

#include "common/reflection/zMetaClass.h"
#include "game/flow/zVhDialogStates.h"
#include "game/flow/zVhGame.h"
#include "game/flow/zVhPauseMenuGs.h"
#include "game/records/zVhPlayer.h"
#include "game/hud/zVhMessageBoxManager.h"
#include "game/run/zVhRunManager.h"

#include "zTestRegistry.h"

#include <gtest/gtest.h>

namespace {

TEST(zVhRunGs, SkippingTheIntroCountsOnlyBeforeThePlayerIsPastIt) {
  struct {
    zUInt32 uBefore, uAfter;
    bool bUnlocked;
  } cases[] = {{0, 2, true}, {1, 2, true}, {2, 2, true}, {3, 3, false}, {7, 7, false}};
  for (const auto& c : cases) {
    zCVhPlayer player;  // no name: the save is refused and writes nothing
    player.m_uNewGameState = c.uBefore;
    zVhRecordSkippedIntro(player);
    EXPECT_EQ(player.m_uNewGameState, c.uAfter) << c.uBefore;
    EXPECT_EQ(player.m_aoShipHexUnlock[4].m_bUnlocked, c.bUnlocked) << c.uBefore;
    EXPECT_EQ(player.m_aoShipHexUnlock[19].m_bUnlocked, c.bUnlocked) << c.uBefore;
    EXPECT_FALSE(player.m_aoShipHexUnlock[5].m_bUnlocked);
  }
}

TEST(zVhRunGs, AClosingPauseEndsRestartsOrResumesTheRun) {
  struct {
    const char* what;
    zUInt8 bQuit, bRestart, bIntro;
    zUInt8 bRunDone, bRunRestart;
  } cases[] = {
      {"resume", 0, 0, 0, 0, 0},
      {"quit", 1, 0, 0, 1, 0},
      {"quit wins over restart", 1, 1, 0, 1, 0},
      {"restart", 0, 1, 0, 0, 1},
      {"skip the intro", 0, 1, 1, 1, 0},
  };
  for (const auto& c : cases) {
    zCVhRunGs run;
    zCVhPauseMenuGs pause;
    pause.m_bQuitRequest = c.bQuit;
    pause.m_bRestartRequest = c.bRestart;
    pause.m_bIntroRun = c.bIntro;
    run.m_pChild = &pause;
    run.OnPoppingChild(&kZeroTimePair);
    run.m_pChild = nullptr;
    EXPECT_EQ(run.m_bDone, c.bRunDone) << c.what;
    EXPECT_EQ(run.m_bRestartRequest, c.bRunRestart) << c.what;
  }
}

TEST(zVhRunGs, ClosingCreditsCloseTheRun) {
  zCVhRunGs run;
  zCVhCreditsGs credits;
  run.m_pChild = &credits;
  run.OnPoppingChild(&kZeroTimePair);
  run.m_pChild = nullptr;
  EXPECT_TRUE(run.m_bDone);
}

TEST(zVhRunGs, OnlyARunStateIsTakenForOne) {
  static const zSMetaTypeAnnouncement kRows[] = {Z_META_ANNOUNCE(zIGameState), Z_META_ANNOUNCE(zCVhRunGs),
                                                 Z_META_ANNOUNCE(zCVhCreditsGs)};
  zBuildTestRegistry(kRows);
  zCVhRunGs run;
  zCVhCreditsGs credits;
  EXPECT_TRUE(zVhIsRunGs(&run));
  EXPECT_FALSE(zVhIsRunGs(&credits));
  EXPECT_FALSE(zVhIsRunGs(nullptr));
}

// The openers on a real stack: each pushes one pause state over the run, with its button's flags,
// and the pause's restart closes the run of the intro through the stack's pop.
TEST(zVhRunGs, EachOpenerPushesAPauseWithItsFlags) {
  static const zSMetaTypeAnnouncement kRows[] = {Z_META_ANNOUNCE(zIGameState), Z_META_ANNOUNCE(zCVhRunGs),
                                                 Z_META_ANNOUNCE(zCVhPauseMenuGs)};
  zBuildTestRegistry(kRows);
  struct {
    const char* what;
    void (*open)(zCVhRunGs&);
    zUInt8 bRestartAllowed, bIntro, bLogbook, bHelp;
    zInt32 iPageKind, iEntry;
  } cases[] = {
      {"restartable", [](zCVhRunGs& r) { r.OpenPauseRestartable(); }, 1, 0, 0, 0, 0, 0},
      {"plain", [](zCVhRunGs& r) { r.OpenPause(); }, 0, 0, 0, 0, 0, 0},
      {"intro", [](zCVhRunGs& r) { r.OpenPauseIntro(); }, 0, 1, 0, 0, 0, 0},
      {"logbook entry", [](zCVhRunGs& r) { r.OpenLogbookEntry(7); }, 1, 0, 1, 0, 3, 7},
      {"logbook list", [](zCVhRunGs& r) { r.OpenLogbookList(); }, 1, 0, 1, 0, 4, 0},
      {"help entry", [](zCVhRunGs& r) { r.OpenHelpBookEntry(5); }, 1, 0, 0, 1, 0, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    zCVhGame game;
    auto* run = static_cast<zCVhRunGs*>(zNewInstance(*zCVhRunGs::GetStaticMetaClass()));
    run->m_bIntroRun = 1;  // copied only by the intro opener
    game.PushState(&kZeroTimePair, run);
    c.open(*run);
    auto* pause = dynamic_cast<zCVhPauseMenuGs*>(run->m_pChild);
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->m_bRestartAllowed, c.bRestartAllowed);
    EXPECT_EQ(pause->m_bIntroRun, c.bIntro);
    EXPECT_EQ(pause->m_bOpenLogbook, c.bLogbook);
    EXPECT_EQ(pause->m_bOpenHelpBook, c.bHelp);
    EXPECT_EQ(pause->m_iLogbookPageKind, c.iPageKind);
    EXPECT_EQ(c.bLogbook ? pause->m_iLogbookEntry : c.bHelp ? pause->m_iHelpBookEntry : 0, c.iEntry);
    // Skipping the intro: the pause closes, then the run, and the stack is empty.
    pause->Restart();
    EXPECT_TRUE(game.Update(&kZeroTimePair) == !c.bIntro);
    game.PopAllStates(&kZeroTimePair);
  }
}

// A message box's more button is bound to the run state's opener while the run state is the game's
// top state, and to nothing under another state; the bound opener pushes the book its lead names.
TEST(zVhRunGs, AMessageBoxLeadsToTheRunStateOnTop) {
  static const zSMetaTypeAnnouncement kRows[] = {Z_META_ANNOUNCE(zIGameState), Z_META_ANNOUNCE(zCVhRunGs),
                                                 Z_META_ANNOUNCE(zCVhPauseMenuGs)};
  zBuildTestRegistry(kRows);
  struct {
    const char* what;
    void (*lead)(zCVhMessageBox&, const zIVhHudRun&, zInt32);
    zUInt8 bLogbook, bHelp;
    zInt32 iCategory;
  } cases[] = {
      {"help page", zVhLeadToHelpPage, 0, 1, -1},
      {"logbook entry", zVhLeadToLogbookEntry, 1, 0, -1},
      {"threat", zVhLeadToThreatEntry, 1, 0, zCVhRunGs::kLogbookThreats},
      {"cargo", zVhLeadToCargoEntry, 1, 0, zCVhRunGs::kLogbookCargos},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    zCVhGame game;
    zCGameScene scene;
    scene.m_pGame = &game;
    zCVhRunManager manager;
    manager.m_pScene = &scene;
    auto* run = static_cast<zCVhRunGs*>(zNewInstance(*zCVhRunGs::GetStaticMetaClass()));
    game.PushState(&kZeroTimePair, run);

    zCVhMessageBox box;
    c.lead(box, manager, 6);
    EXPECT_EQ(box.m_iHelpIndex, 6);
    ASSERT_TRUE(box.m_oMore.IsSet());
    box.m_oMore.Invoke(&box.m_iHelpIndex);
    auto* pause = dynamic_cast<zCVhPauseMenuGs*>(run->m_pChild);
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->m_bOpenLogbook, c.bLogbook);
    EXPECT_EQ(pause->m_bOpenHelpBook, c.bHelp);
    EXPECT_EQ(pause->m_iLogbookCategory, c.iCategory);
    EXPECT_EQ(c.bHelp ? pause->m_iHelpBookEntry : pause->m_iLogbookEntry, 6);

    // The pause is on top now: a box raised under it leads nowhere.
    zCVhMessageBox under;
    c.lead(under, manager, 6);
    EXPECT_FALSE(under.m_oMore.IsSet());
    game.PopAllStates(&kZeroTimePair);
  }
}

}  // namespace
