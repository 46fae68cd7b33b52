#pragma once
// The toolkit's two debug windows. The performance window offers two exclusive check boxes, "Main
// loop timing" and "Memory stats", and holds a memory-statistics window. That window is a command
// bar with a "Text dump" command over a timer tree and a graph; its tree shows the main loop's frame
// time and the engine heap's statistics. Neither window measures anything itself: they read what
// the frame's time pair and the heap already count. Both build their content when attached.

#include "common/core/zArray.h"
#include "common/core/zHeapEngine.h"
#include "engine/ui/zUIWidgets.h"

class zCUICheckBox;
class zCUICommandBar;
class zCUIGraph;
class zCUITreeView;
class zIUiCommand;
struct zSUITreeNode;

// What the memory-statistics window shows: the frames of one period with their summed dt, the
// running stopwatches and the engine heap's statistics.
struct zSUIMemStatCounters {
  zUInt32 m_uFrames = 0;
  zDouble m_dSeconds = 0.0;
  zUInt32 m_uRunningStopwatches = 0;
  zSHeapStats m_oHeap{};
  zSize m_uFootprint = 0;
};

// Fills the heap's statistics, its footprint and the running stopwatch count from the engine's
// own counters; the frame fields stay as they are.
void zReadEngineCounters(zSUIMemStatCounters& counters);

class zCUIMemStatWindow : public zCUILayoutWindow {
  Z_REFLECT_OBJECT(zCUIMemStatWindow, zCUILayoutWindow, 0x175b, concrete)

 public:
  // The rows refresh on the first frame and then once this much UI time has passed: reading the
  // heap's statistics walks all of its chunks.
  static constexpr zDouble kRefreshSeconds = 0.5;

  zCUIMemStatWindow() = default;
  ~zCUIMemStatWindow() override;

  // The bar, the tree in its scroll window, the graph and the refresh timer; once.
  void OnAttached() override;
  // Writes the counters into the tree's rows.
  void ShowCounters(const zSUIMemStatCounters& counters);
  // A frame of the window's timer: counts it and, when the period is over, shows the engine's
  // counters with the period's frames (a hidden window only starts a new period).
  void CountFrame(const zSTimePair* pTime);

  zCUICommandBar* m_pCommandBar = nullptr;  // owned
  zCUITreeView* m_pTree = nullptr;
  zCUIGraph* m_pGraph = nullptr;
  // The tree's rows in the order they are shown.
  zCTArray<zSUITreeNode*> m_apRows;
  zSUIMemStatCounters m_oPeriod;
  zUInt8 m_bShown = 0;

 private:
  // "Text dump" and a selection in the tree are left without effect.
  void OnTextDump(zIUiCommand* pCommand) { (void)pCommand; }
  void OnTimerSelected(zSUIActionEvent* pEvent) { (void)pEvent; }
  void AddRows();
};

class zCUIPerformanceWindow : public zCUIWindow {
  Z_REFLECT_OBJECT(zCUIPerformanceWindow, zCUIWindow, 0x175a, concrete)

 public:
  // The two boxes ("Main loop timing" set) and the hidden memory-statistics window; once.
  void OnAttached() override;
  // Shows the memory-statistics window while "Memory stats" is set, hides it otherwise.
  void UpdateMemoryWindow();

  zCUICheckBox* m_pMainLoopBox = nullptr;
  zCUICheckBox* m_pMemoryStatsBox = nullptr;
  zCUIMemStatWindow* m_pMemStatWindow = nullptr;

 private:
  // Each box sets itself and clears the other; the memory window stays as it is.
  void OnMainLoopClicked(zSUIEvent* pEvent);
  void OnMemoryStatsClicked(zSUIEvent* pEvent);
};

zCUIMemStatWindow* zNewUIMemStatWindow();
