#pragma once
// The run's score record: what the run earned, shown on the score screen after a delivery. For now
// it shows the screen and tells the run when the player closes it; the tallies and the rewards join
// it with the score screen's boards.

#include "common/core/zCallbackList.h"

class zCUIWindow;
struct zSUIEvent;

class zCVhRunScore {
 public:
  using zSCallback = zSTCallback<void(zInt32)>;

  zCVhRunScore() = default;
  zCVhRunScore(const zCVhRunScore&) = delete;
  zCVhRunScore& operator=(const zCVhRunScore&) = delete;

  // The screen shown, with the run's callback of its closing.
  void Show(const zSCallback& onClose);
  // The screen hidden, the callback cleared.
  void Hide();
  bool IsShown() const { return m_bShown; }
  // The screen's continue button: a shown score tells the run (once).
  void OnContinue(zSUIEvent*);

  // The score screen, built with the run's windows; not owned.
  zCUIWindow* m_pScreen = nullptr;
  zSCallback m_oOnClose;
  bool m_bShown = false;
};
