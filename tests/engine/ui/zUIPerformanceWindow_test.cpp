// The debug windows: the performance window's exclusive boxes and its hidden memory window, and
// the memory-statistics window's content, the counters its rows show and when they refresh.

#include "engine/ui/zUIPerformanceWindow.h"

#include "engine/app/zClock.h"
#include "engine/ui/zUICommand.h"
#include "engine/ui/zUIContainers.h"
#include "engine/ui/zUIGraphPanel.h"
#include "engine/ui/zUIInputWidgets.h"
#include "engine/ui/zUITreeView.h"

#include "../../zTestText.h"
#include "zUITestWindows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The texts of the memory window's tree rows, in the order they are shown.
std::vector<std::string> zMemStatRowTexts(const zCUIMemStatWindow& window) {
  // An index in the result is an index into m_apRows: 1 is the frame time, 2 the frame rate and 5
  // the bytes in use. The strings are copies, so an earlier list can be compared after the rows
  // change.
  std::vector<std::string> texts;
  for (zUInt i = 0; i < window.m_apRows.GetCount(); ++i) texts.push_back(zTestStr(window.m_apRows[i]->m_sText));
  return texts;
}

struct zSPerformanceScene : zSUIToolkitScene {
  zSPerformanceScene() { zCUIWindow::SetParent(m_pWindow, m_pDesktop); }
  // A left click released on the box, as the box's own mouse handling sees it.
  static void Click(zCUICheckBox* pBox) {
    // The event goes straight to HandleMouse, with no press before it and no search for the window
    // under the mouse, so position and layout play no part.
    zSUIEvent event;
    event.m_pWindow = pBox;
    event.m_oMouse = UILeft('r');
    pBox->HandleMouse(&event);
  }
  std::vector<int> Boxes() const { return {m_pWindow->m_pMainLoopBox->GetValue(), m_pWindow->m_pMemoryStatsBox->GetValue()}; }
  zCUIPerformanceWindow* m_pWindow = new zCUIPerformanceWindow();
};

TEST(zUIPerformanceWindow, AttachingBuildsTheBoxesWithMainLoopTimingSetAndAHiddenMemoryWindow) {
  zSUIToolkitScene scene;
  zCUIPerformanceWindow* pWindow = new zCUIPerformanceWindow();
  EXPECT_EQ(pWindow->m_pMainLoopBox, nullptr) << "nothing is built before the window is attached";
  zCUIWindow::SetParent(pWindow, scene.m_pDesktop);
  ASSERT_NE(pWindow->m_pMainLoopBox, nullptr);
  EXPECT_EQ(zTestStr(pWindow->m_pMainLoopBox->m_pCaption->m_sTitle), "Main loop timing");
  EXPECT_EQ(zTestStr(pWindow->m_pMemoryStatsBox->m_pCaption->m_sTitle), "Memory stats");
  EXPECT_EQ(pWindow->m_pMainLoopBox->GetValue(), 1);
  EXPECT_EQ(pWindow->m_pMemoryStatsBox->GetValue(), 0);
  ASSERT_NE(pWindow->m_pMemStatWindow, nullptr);
  EXPECT_EQ(pWindow->m_pMemStatWindow->GetParent(), pWindow);
  EXPECT_FALSE(pWindow->m_pMemStatWindow->IsVisible());
  EXPECT_EQ(pWindow->m_pLayout, &zUIVerticalLayout);
  // A move to another parent keeps what was built.
  zCUIWindow* pOther = zNewUIWindow();
  zCUIWindow::SetParent(pOther, scene.m_pDesktop);
  zCUIMemStatWindow* pMemory = pWindow->m_pMemStatWindow;
  // Attaching is what builds the children, so a second SetParent must not build again: the memory
  // window's pointer and the count of 3 have to stay.
  zCUIWindow::SetParent(pWindow, pOther);
  EXPECT_EQ(pWindow->m_pMemStatWindow, pMemory);
  EXPECT_EQ(pWindow->m_oChildren.m_uCount, 3u);
}

TEST(zUIPerformanceWindow, EachBoxSetsItselfAndClearsTheOtherWhileTheMemoryWindowStaysHidden) {
  zSPerformanceScene scene;
  zCUIPerformanceWindow& w = *scene.m_pWindow;
  struct Step {
    bool memoryBox;  // which box is clicked
    std::vector<int> boxes;
  };
  // Clicking a set box again keeps it set, though the box toggles itself before its handler runs.
  const Step steps[] = {{true, {0, 1}}, {true, {0, 1}}, {false, {1, 0}}, {false, {1, 0}}, {true, {0, 1}}};
  // One scene runs through all steps, so each starts from the state the last one left. From {1, 0}
  // the first memory click gives {0, 1}; the second toggles that box off, and the handler has to
  // set it again.
  for (const Step& s : steps) {
    zSPerformanceScene::Click(s.memoryBox ? w.m_pMemoryStatsBox : w.m_pMainLoopBox);
    EXPECT_EQ(scene.Boxes(), s.boxes) << s.memoryBox;
    EXPECT_FALSE(w.m_pMemStatWindow->IsVisible()) << "only UpdateMemoryWindow shows it";
  }
  // UpdateMemoryWindow carries the memory box's value over to the window's visibility. The last
  // step left that box set, so the window appears; with the main loop box clicked, the next call
  // hides it.
  w.UpdateMemoryWindow();
  EXPECT_TRUE(w.m_pMemStatWindow->IsVisible());
  zSPerformanceScene::Click(w.m_pMainLoopBox);
  w.UpdateMemoryWindow();
  EXPECT_FALSE(w.m_pMemStatWindow->IsVisible());
}

// Counts the actions that arrive at the desktop. The callback keeps this scene's address, so a
// scene must not be copied or moved.
struct zSMemStatScene : zSUIToolkitScene {
  zSMemStatScene() {
    zCUIWindow::SetParent(m_pWindow, m_pDesktop);
    m_pDesktop->m_oOnAction.Bind(zSTCallback<void(zSUIActionEvent*)>::Bind<&zSMemStatScene::Count>(this));
  }
  void Count(zSUIActionEvent*) { ++m_iDesktopActions; }
  zCUIMemStatWindow* m_pWindow = zNewUIMemStatWindow();
  int m_iDesktopActions = 0;
};

TEST(zUIMemStatWindow, AttachingBuildsTheTextDumpCommandTheTimerTreeAndTheGraph) {
  zSMemStatScene scene;
  zCUIMemStatWindow& w = *scene.m_pWindow;
  EXPECT_EQ(w.m_pLayout, &zUIVerticalLayout);
  ASSERT_NE(w.m_pCommandBar, nullptr);
  ASSERT_EQ(w.m_pCommandBar->m_apGroups.GetCount(), 1u);
  const zSUICommandGroup& group = *w.m_pCommandBar->m_apGroups[0];
  EXPECT_EQ(zTestStr(group.m_sName), "Timers");
  ASSERT_EQ(group.m_apCommands.GetCount(), 1u);
  const zIUiCommand& command = *group.m_apCommands[0];
  EXPECT_EQ(zTestStr(command.m_sName), "Text dump");
  EXPECT_TRUE(command.m_bPinned);
  EXPECT_FALSE(command.HasShortcut());
  EXPECT_NE(dynamic_cast<const zCUIHandlerCommand*>(&command), nullptr);
  // The bar's window comes first, above the panel of the tree and the graph.
  ASSERT_NE(w.m_pCommandBar->m_pWindow, nullptr);
  EXPECT_EQ(w.GetFirstChild(), w.m_pCommandBar->m_pWindow);
  ASSERT_NE(command.m_pButton, nullptr);
  EXPECT_TRUE(command.m_pButton->IsDescendantOf(w.m_pCommandBar->m_pWindow));

  // The tree in a scroll window, and the graph beside it, in one anchored panel.
  ASSERT_NE(w.m_pTree, nullptr);
  zCUIWindow* pScroll = w.m_pTree->GetParent();
  EXPECT_NE(dynamic_cast<zCUIScrollWindow*>(pScroll), nullptr);
  zCUIWindow* pPanel = pScroll->GetParent();
  EXPECT_EQ(pPanel->GetParent(), &w);
  EXPECT_EQ(pPanel->m_pLayout, &zUIAnchorLayout);
  // Scroll window and tree share the minimum of 300 x 200; the graph's x of 310 below leaves a gap
  // of 10 beside them.
  EXPECT_EQ(zCInt2(pScroll->m_iMinWidth, pScroll->m_iMinHeight), zCInt2(300, 200));
  EXPECT_EQ(zCInt2(w.m_pTree->m_iMinWidth, w.m_pTree->m_iMinHeight), zCInt2(300, 200));
  EXPECT_FALSE(w.m_pTree->IsRootShown());
  EXPECT_EQ(w.m_pTree->m_bMultipleSelection, 0);
  ASSERT_NE(w.m_pGraph, nullptr);
  EXPECT_EQ(w.m_pGraph->GetParent(), pPanel);
  EXPECT_EQ(zCInt2(w.m_pGraph->GetX(), w.m_pGraph->GetY()), zCInt2(310, 0));
  EXPECT_FALSE(w.m_pGraph->HasSource());

  // Two titled groups of rows.
  ASSERT_EQ(w.m_apRows.GetCount(), 11u);
  // The 11 rows are a title at 0 with three counters and a title at 4 with six, at 5 to 10. An
  // inserted row would shift the fixed indices used here and in the tests below.
  EXPECT_EQ(zTestStr(w.m_apRows[0]->m_sText), "Main loop");
  EXPECT_EQ(zTestStr(w.m_apRows[4]->m_sText), "Engine heap");
  EXPECT_TRUE(w.m_apRows[0]->m_bTitle && w.m_apRows[4]->m_bTitle);
  EXPECT_EQ(w.m_apRows[5]->m_pParent, w.m_apRows[4]);
}

TEST(zUIMemStatWindow, TheRowsShowTheCountersTheyAreGiven) {
  zSMemStatScene scene;
  struct Case {
    zUInt32 frames;
    zDouble seconds;
    std::string frameTime, frameRate;
  };
  // Frame time is seconds * 1000 / frames and frame rate is frames / seconds: 3 frames in 0.5 s
  // give 166.667 ms and 6 per second. With 0 seconds no rate can be computed, and both rows show a
  // dash.
  const Case cases[] = {
      {1, 0.02, "Frame time: 20 ms", "Frame rate: 50 per second"},
      {3, 0.5, "Frame time: 166.667 ms", "Frame rate: 6 per second"},
      {2, 0.0, "Frame time: -", "Frame rate: -"},
  };
  for (const Case& c : cases) {
    zSUIMemStatCounters counters;
    counters.m_uFrames = c.frames;
    counters.m_dSeconds = c.seconds;
    counters.m_uRunningStopwatches = 2;
    counters.m_oHeap.inUseBytes = 4096;
    counters.m_oHeap.freeBytes = 123;
    counters.m_oHeap.freeChunks = 7;
    counters.m_oHeap.mappedBytes = 0;
    // 5 * 2^32 = 21474836480 does not fit in 32 bits, so a row that narrowed the size would show
    // another number. The cast comes first so that the shift is done in zSize.
    counters.m_oHeap.maxFootprint = zSize(5) << 32;
    counters.m_uFootprint = 65536;
    // The same window takes all cases in turn, so the dashes of the last one also show that older
    // figures are overwritten.
    scene.m_pWindow->ShowCounters(counters);
    EXPECT_EQ(zMemStatRowTexts(*scene.m_pWindow),
              (std::vector<std::string>{"Main loop", c.frameTime, c.frameRate, "Running stopwatches: 2", "Engine heap",
                                        "In use: 4096 bytes", "Free: 123 bytes", "Free chunks: 7", "Own mappings: 0 bytes",
                                        "Footprint: 65536 bytes", "Highest footprint: 21474836480 bytes"}));
  }
}

TEST(zUIMemStatWindow, TheEngineCountersAreTheHeapsStatisticsAndTheRunningStopwatches) {
  // A heap that was never used reports nothing; where engine blocks come from the C runtime
  // (sanitizer builds) this may be its first use.
  zheap::Free(zheap::Alloc(16));
  zSUIMemStatCounters before;
  zReadEngineCounters(before);
  void* pBlock = zheap::Alloc(4096);
  ASSERT_NE(pBlock, nullptr);
  zSUIMemStatCounters during;
  {
    // The stopwatch counts as running only inside these braces: the read within sees one more than
    // before, the read after the block the old number again.
    zCNamedStopwatch watch("test"_zl, true);
    zReadEngineCounters(during);
  }
  // UsableSize can exceed the 4096 bytes asked for, so growth is measured by it. A lower bound
  // leaves room for other blocks allocated between the two reads.
  EXPECT_GE(during.m_oHeap.inUseBytes, before.m_oHeap.inUseBytes + zheap::UsableSize(pBlock));
  EXPECT_EQ(during.m_uRunningStopwatches, before.m_uRunningStopwatches + 1);
  EXPECT_EQ(during.m_uFootprint, zheap::Footprint());
  EXPECT_EQ(during.m_oHeap.maxFootprint, zheap::MaxFootprint());
  zheap::Free(pBlock);
  zSUIMemStatCounters after;
  zReadEngineCounters(after);
  EXPECT_EQ(after.m_oHeap.inUseBytes, before.m_oHeap.inUseBytes);
  EXPECT_EQ(after.m_uRunningStopwatches, before.m_uRunningStopwatches);
}

TEST(zUIMemStatWindow, TheRowsRefreshOnTheFirstFrameThenOncePerPeriodWhileTheWindowIsShown) {
  zSMemStatScene scene;
  const auto frameRows = [&] {
    const std::vector<std::string> texts = zMemStatRowTexts(*scene.m_pWindow);
    return texts[1] + " | " + texts[2];
  };
  EXPECT_EQ(frameRows(), " | ");
  // The first frame refreshes at once from its own time: 1000 * 0.02 / 1 = 20 ms and 1 / 0.02 = 50
  // per second.
  scene.Step(0.02f);
  EXPECT_EQ(frameRows(), "Frame time: 20 ms | Frame rate: 50 per second");
  scene.Step(0.1f);
  scene.Step(0.2f);
  EXPECT_EQ(frameRows(), "Frame time: 20 ms | Frame rate: 50 per second") << "the period is not over";
  // Now 0.1 + 0.2 + 0.2 = 0.5 s have gathered over three frames, so the rows show the period's
  // average and not the last frame's 200 ms.
  scene.Step(0.2f);
  EXPECT_EQ(frameRows(), "Frame time: 166.667 ms | Frame rate: 6 per second");
  // A hidden window only starts a new period.
  scene.m_pWindow->Hide();
  // This step alone is as long as the period that refreshed the rows above, yet the texts stay.
  // Its time must not leak into the next period either: counted in, the first 0.25 s step would
  // show 0.75 s over 2 frames, 375 ms, instead of the 250 ms expected below.
  scene.Step(0.5f);
  scene.m_pWindow->Show();
  EXPECT_EQ(frameRows(), "Frame time: 166.667 ms | Frame rate: 6 per second");
  scene.Step(0.25f);
  scene.Step(0.25f);
  EXPECT_EQ(frameRows(), "Frame time: 250 ms | Frame rate: 4 per second");
  EXPECT_EQ(zMemStatRowTexts(*scene.m_pWindow)[5].rfind("In use: ", 0), 0u);
}

TEST(zUIMemStatWindow, TextDumpAndATreeSelectionChangeNothing) {
  zSMemStatScene scene;
  zCUIMemStatWindow& w = *scene.m_pWindow;
  // One frame fills the rows. No frame runs after the snapshot below, so a changed text could come
  // only from the command or the selection.
  scene.Step(0.02f);
  const std::vector<std::string> rows = zMemStatRowTexts(w);
  zIUiCommand* pTextDump = w.m_pCommandBar->m_apGroups[0]->m_apCommands[0];
  pTextDump->Invoke();
  pTextDump->Run(true);
  w.m_pTree->SelectNode(w.m_apRows[1], true);
  w.m_pTree->SelectNode(w.m_apRows[4], true);
  EXPECT_EQ(zMemStatRowTexts(w), rows);
  EXPECT_EQ(w.m_pTree->GetSelection().GetCount(), 1u) << "one row at a time";
  EXPECT_EQ(scene.m_iDesktopActions, 0);
  EXPECT_TRUE(w.IsVisible());
}

}  // namespace
