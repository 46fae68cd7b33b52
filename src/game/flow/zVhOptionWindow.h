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
