#pragma once
// The option window: three tabs over the sound, visual and controls pages. Every change applies and
// is saved at once: the machine's settings to "LocalSettings.sav", the bindings to the player's
// profile. The record (zCVhOption) lives with the other window records; its operations are here,
// beside the settings and the profile they change.

#include "common/core/zArray.h"
#include "engine/glengine/zDisplay.h"
#include "engine/glengine/zGlWindow.h"
#include "game/hud/zVhWindowRecords.h"

// The display devices and their modes the visual page offers; tests give their own.
struct zSVhDisplaySource {
  void (*m_pfnDevices)(zCTArray<zSDisplayDevice>& out) = &zEnumDisplayDevices;
  zwin::ModeLister m_oModes = &zwin::ListDisplayModes;
};

// Builds the whole window into an option whose run manager (and settings) are set; the caller
// attaches the returned layer to its board.
zCVhWindowLayer* zVhBuildOptionWindow(zCVhOption* pOption);

// The board the owning screens put the window on: "UI\HelpBook\UI_HelpBook_panel.png" at its size
// times the UI scale, with the window at (r(80), r(64)) on it.
inline constexpr zCStringView kVhOptionBoardPicture = zCStringView::Literal("UI\\HelpBook\\UI_HelpBook_panel.png");
