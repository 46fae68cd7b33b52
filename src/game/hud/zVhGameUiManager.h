#pragma once
// The HUD manager: the one object through which the game's HUD reaches the screen. For now it
// holds what the run's debug output writes each frame; the window layers, fonts, cursor and texts
// join it with the HUD.

#include "common/core/zFrameUpdater.h"
#include "common/core/zString.h"
#include "common/reflection/zReflect.h"

class zCVhGameUiManager {
  // A plain reflected class: its meta class answers for it, it asks no object.
  Z_REFLECT(zCVhGameUiManager, zCNullClass, 0x4d47a15, concrete)

 public:
  // The display label.
  static void StaticConstructor(zCMetaClass* meta);

  zCVhGameUiManager() = default;
  zCVhGameUiManager(const zCVhGameUiManager&) = delete;
  zCVhGameUiManager& operator=(const zCVhGameUiManager&) = delete;
  virtual ~zCVhGameUiManager() = default;

  // Emptied at the start of each frame; debug code appends its lines later in the frame.
  void ClearDebugText() { m_sDebugText.Clear(); }
  // Appended as it stands: each writer starts its lines with a line feed.
  void AppendDebugText(const zCStringView& text) { m_sDebugText.Append(text); }
  const zCString& GetDebugText() const { return m_sDebugText; }

  // Once a frame: latches whether the input handler saw the cursor over one of the HUD's windows.
  void Update(const zSTimePair&) { m_bCursorOverWindow = m_bCursorSeenOverWindow; }

  bool m_bCursorSeenOverWindow = false;
  bool m_bCursorOverWindow = false;

 private:
  zCString m_sDebugText;
};
