/*
 * Shows the main loop's frame time and the engine heap's counters in a tree, and offers the check
 * boxes that go with that window. A timer attached to the memory-statistics window calls
 * CountFrame each frame; it sums frames and time, and when a period ends it reads the engine's
 * counters and passes them to ShowCounters, which rewrites the row texts. The rows are built once
 * on attaching and found by their index afterwards, so the row enum, the title table and the row
 * array must keep the same order.
 */
#include "engine/ui/zUIPerformanceWindow.h"

#include "common/core/zFormatBraces.h"
#include "engine/app/zClock.h"
#include "engine/ui/zUICommand.h"
#include "engine/ui/zUIContainers.h"
#include "engine/ui/zUIGraphPanel.h"
#include "engine/ui/zUIInputWidgets.h"
#include "engine/ui/zUILayout.h"
#include "engine/ui/zUITreeView.h"

namespace {

// Counts the window's frames and shows the counters when a period is over; lives as long as the
// window (never finishes, destroyed when the window lets it go).
class zCUIMemStatTimer final : public zCUIWindowTimer {
 public:
  explicit zCUIMemStatTimer(zCUIMemStatWindow* pWindow) : m_pMemStat(pWindow) { m_bOwned = 1; }
  bool Update(const zSTimePair* pTime) override {
    m_pMemStat->CountFrame(pTime);
    return false;
  }

 private:
  zCUIMemStatWindow* m_pMemStat;
};

// The rows of the tree, in the order they are shown: a title row, then its counters.
enum zEMemStatRow : zUInt32 {
  // These values index both the title table in AddRows and m_apRows. A new counter needs its place
  // here, an entry at the same position in that table and a line in ShowCounters.
  kMemStatMainLoop,
  kMemStatFrameTime,
  kMemStatFrameRate,
  kMemStatStopwatches,
  kMemStatHeap,
  kMemStatInUse,
  kMemStatFree,
  kMemStatFreeChunks,
  kMemStatMapped,
  kMemStatFootprint,
  kMemStatMaxFootprint,
  kMemStatRowCount
};

}  // namespace

void zReadEngineCounters(zSUIMemStatCounters& counters) {
  counters.m_oHeap = zheap::Stats();
  counters.m_uFootprint = zheap::Footprint();
  counters.m_uRunningStopwatches = zGetRunningStopwatchCount();
}

// ---------------------------------------------------------------------------------------------------
// Memory-statistics window

zCUIMemStatWindow* zNewUIMemStatWindow() { return new zCUIMemStatWindow(); }

// A window that was never attached has a null bar, and deleting null does nothing.
zCUIMemStatWindow::~zCUIMemStatWindow() { delete m_pCommandBar; }

void zCUIMemStatWindow::OnAttached() {
  // Attaching again (a move to another parent) keeps what was built.
  if (m_pCommandBar) return;
  SetLayout(&zUIVerticalLayout);

  m_pCommandBar = new zCUICommandBar();
  zCUIHandlerCommand* pTextDump = new zCUIHandlerCommand();
  pTextDump->m_oExecute.Bind(this, &zCUIMemStatWindow::OnTextDump);
  m_pCommandBar->AddCommand(pTextDump, "Timers", "Text dump", "@ui\\Document-icon.png", 0, 0, true);
  m_pCommandBar->BuildWindow(this);

  zCUILayoutWindow* pPanel = zNewUILayoutWindow();
  pPanel->SetLayout(&zUIAnchorLayout);
  zCUIWindow::SetParent(pPanel, this);
  zCUIScrollWindow* pScroll = zNewUIScrollWindow();
  zCUIWindow::SetParent(pScroll, pPanel);
  pScroll->SetPosition(0, 0);
  pScroll->SetMinSize(300, 200);
  m_pTree = new zCUITreeView();
  zCUIWindow::SetParent(m_pTree, pScroll);
  m_pTree->SetMinSize(300, 200);
  m_pTree->HideRoot(true);
  m_pTree->DisableMultipleSelection();
  m_pTree->m_oOnAction.Bind(zSTCallback<void(zSUIActionEvent*)>::Bind<&zCUIMemStatWindow::OnTimerSelected>(this));
  m_pGraph = new zCUIGraph();
  zCUIWindow::SetParent(m_pGraph, pPanel);
  m_pGraph->SetPosition(310, 0);

  AddRows();
  // Attached last, so that the rows are there when the first frame is counted.
  AttachTimer(new zCUIMemStatTimer(this));
}

// A non-empty title starts a group, and the empty entries after it become its children: rows 1 to
// 3 go under "Main loop", rows 5 to 10 under "Engine heap". The first entry needs a title, or the
// rows before the next one would have no parent.
void zCUIMemStatWindow::AddRows() {
  static constexpr zSz kTitles[kMemStatRowCount] = {
      "Main loop", "", "", "", "Engine heap", "", "", "", "", "", "",
  };
  zSUITreeNode* pTitle = nullptr;
  for (zUInt32 i = 0; i < kMemStatRowCount; ++i) {
    zSUITreeNode* pRow;
    if (kTitles[i][0]) {
      pRow = pTitle = m_pTree->AddNode(nullptr, zCStringView::FromSz(kTitles[i]));
      pRow->m_bTitle = 1;
    } else {
      pRow = m_pTree->AddNode(pTitle, zCStringView());
    }
    m_apRows.Append(pRow);
  }
}

void zCUIMemStatWindow::ShowCounters(const zSUIMemStatCounters& counters) {
  // Before the window is attached there are no rows, and the code below indexes them without a
  // check.
  if (m_apRows.GetCount() != kMemStatRowCount) return;
  // Hands out a row's text already emptied, so that each refresh replaces the old line instead of
  // adding to it.
  const auto row = [&](zUInt32 uRow) -> zCString& {
    zCString& text = m_apRows[uRow]->m_sText;
    text.Clear();
    return text;
  };
  const zSHeapStats& heap = counters.m_oHeap;
  if (counters.m_uFrames && counters.m_dSeconds > 0.0) {
    // For example, 30 frames in 0.5 seconds give about 16.67 ms per frame and 60 frames per
    // second.
    zFormatBraces("Frame time: {0} ms", row(kMemStatFrameTime), counters.m_dSeconds * 1000.0 / counters.m_uFrames);
    zFormatBraces("Frame rate: {0} per second", row(kMemStatFrameRate), counters.m_uFrames / counters.m_dSeconds);
  } else {
    // No time went by: a rate would divide by nothing.
    row(kMemStatFrameTime).Append("Frame time: -"_zl);
    row(kMemStatFrameRate).Append("Frame rate: -"_zl);
  }
  zFormatBraces("Running stopwatches: {0}", row(kMemStatStopwatches), counters.m_uRunningStopwatches);
  zFormatBraces("In use: {0} bytes", row(kMemStatInUse), heap.inUseBytes);
  zFormatBraces("Free: {0} bytes", row(kMemStatFree), heap.freeBytes);
  zFormatBraces("Free chunks: {0}", row(kMemStatFreeChunks), heap.freeChunks);
  zFormatBraces("Own mappings: {0} bytes", row(kMemStatMapped), heap.mappedBytes);
  zFormatBraces("Footprint: {0} bytes", row(kMemStatFootprint), counters.m_uFootprint);
  zFormatBraces("Highest footprint: {0} bytes", row(kMemStatMaxFootprint), heap.maxFootprint);
}

void zCUIMemStatWindow::CountFrame(const zSTimePair* pTime) {
  ++m_oPeriod.m_uFrames;
  m_oPeriod.m_dSeconds += pTime->m_fDt;
  // Until something has been shown, the period's length is ignored, so the first visible frame
  // fills the rows at once. After that, frames of 0.2 seconds refresh on every third one, when the
  // sum reaches 0.6.
  if (m_bShown && m_oPeriod.m_dSeconds < kRefreshSeconds) return;
  // The heap is read only when someone can see the result, because that read is the costly part.
  if (IsVisibleInTree()) {
    zReadEngineCounters(m_oPeriod);
    ShowCounters(m_oPeriod);
    m_bShown = 1;
  }
  // Time beyond the period is dropped, not carried over. The figures stay right because they
  // divide by the time really summed, not by kRefreshSeconds. The heap fields need no reset, as
  // the next read overwrites them.
  m_oPeriod.m_uFrames = 0;
  m_oPeriod.m_dSeconds = 0.0;
}

// ---------------------------------------------------------------------------------------------------
// Performance window

void zCUIPerformanceWindow::OnAttached() {
  // The memory window is created last of the three children, and its pointer tells a second attach
  // that all of them exist.
  if (m_pMemStatWindow) return;
  SetLayout(&zUIVerticalLayout);
  // Makes one box with its starting value. The click handler is bound only after the value is set,
  // so it plays no part in the setup.
  const auto addBox = [&](zSz pszTitle, bool bValue, void (zCUIPerformanceWindow::*onClick)(zSUIEvent*)) {
    zCUICheckBox* pBox = zNewUICheckBox();
    zCUIWindow::SetParent(pBox, this);
    pBox->SetTitle(zCStringView::FromSz(pszTitle));
    pBox->SetValue(0);
    pBox->SetValue(bValue ? 1 : 0);
    pBox->m_oClickHandler.Bind(this, onClick);
    return pBox;
  };
  m_pMainLoopBox = addBox("Main loop timing", true, &zCUIPerformanceWindow::OnMainLoopClicked);
  m_pMemoryStatsBox = addBox("Memory stats", false, &zCUIPerformanceWindow::OnMemoryStatsClicked);
  m_pMemStatWindow = zNewUIMemStatWindow();
  zCUIWindow::SetParent(m_pMemStatWindow, this);
  m_pMemStatWindow->SetVisible(false);
}

// Brings the window in line with the box. The click handlers change only the boxes, so a caller
// has to run this for a click to show or hide the window. Before attaching it does nothing.
void zCUIPerformanceWindow::UpdateMemoryWindow() {
  if (m_pMemStatWindow) m_pMemStatWindow->SetVisible(m_pMemoryStatsBox && m_pMemoryStatsBox->GetValue() == 1);
}

void zCUIPerformanceWindow::OnMainLoopClicked(zSUIEvent* pEvent) {
  (void)pEvent;
  // Both values are written outright, so a click on a box that is already set leaves it set, and
  // exactly one of the two is on afterwards.
  m_pMainLoopBox->SetValue(1);
  m_pMemoryStatsBox->SetValue(0);
}

void zCUIPerformanceWindow::OnMemoryStatsClicked(zSUIEvent* pEvent) {
  (void)pEvent;
  m_pMemoryStatsBox->SetValue(1);
  m_pMainLoopBox->SetValue(0);
}
