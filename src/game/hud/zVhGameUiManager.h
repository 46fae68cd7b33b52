#pragma once
// The HUD manager: the one object through which the game's HUD reaches the screen. For now it
// holds the UI scale, the four window layers and what the run's debug output writes each frame;
// the fonts, cursor and texts join it with the HUD.

#include "common/core/zFrameUpdater.h"
#include "common/core/zString.h"
#include "common/reflection/zReflect.h"

class zCUIWindow;
class zCVhRunManager;

class zCVhGameUiManager {
  // A plain reflected class: its meta class answers for it, it asks no object.
  Z_REFLECT(zCVhGameUiManager, zCNullClass, 0x4d47a15, concrete)

 public:
  // The display label.
  static void StaticConstructor(zCMetaClass* meta);

  zCVhGameUiManager() = default;
  zCVhGameUiManager(const zCVhGameUiManager&) = delete;
  zCVhGameUiManager& operator=(const zCVhGameUiManager&) = delete;
  // The layers go with it.
  virtual ~zCVhGameUiManager();

  // The screen height the HUD is drawn for at scale 1.
  static constexpr zFloat kReferenceHeight = 1440.0f;

  // Sets the UI scale to the root's height / 1440 and gives the root four children filling it, in
  // drawing order "BackLayer", "MidLayer", "FrontLayer", "LoadingLayer" (input reaches the last
  // first). Layers made before are destroyed first.
  void CreateLayers(zCUIWindow* pRoot);
  void DestroyLayers();
  // The layer of that title; null before CreateLayers.
  zCUIWindow* GetLayer(const zCStringView& name) const;
  zCUIWindow* GetLoadingLayer() const { return m_apLayers[kLoadingLayer]; }

  zFloat GetUIScale() const { return m_fUIScale; }
  // The value at the UI scale, for pixel positions: the product in double stored as float,
  // truncated, and one more only when the dropped fraction exceeds one half (an exact half goes
  // down).
  zInt32 ScaleRounded(zFloat fValue) const;

  // Emptied at the start of each frame; debug code appends its lines later in the frame.
  void ClearDebugText() { m_sDebugText.Clear(); }
  // Appended as it stands: each writer starts its lines with a line feed.
  void AppendDebugText(const zCStringView& text) { m_sDebugText.Append(text); }
  const zCString& GetDebugText() const { return m_sDebugText; }

  // Run start: keeps the run manager. The fonts, texts and labels join it with the HUD.
  void Load(zCVhRunManager* pRunManager) { m_pRunManager = pRunManager; }
  // Run end: what the run wrote for the debug output goes with it.
  void Unload() { ClearDebugText(); }

  // Once a frame: latches whether the input handler saw the cursor over one of the HUD's windows.
  void Update(const zSTimePair&) { m_bCursorOverWindow = m_bCursorSeenOverWindow; }

  // The run the HUD shows; set by Load.
  zCVhRunManager* m_pRunManager = nullptr;
  bool m_bCursorSeenOverWindow = false;
  bool m_bCursorOverWindow = false;

 private:
  enum { kBackLayer, kMidLayer, kFrontLayer, kLoadingLayer, kLayerCount };

  zCString m_sDebugText;
  zFloat m_fUIScale = 1.0f;
  zCUIWindow* m_apLayers[kLayerCount] = {};
};
