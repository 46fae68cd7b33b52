#pragma once
// The render settings block: the one static record of render switches and [Render] values of
// "EngineSettings.ini", read by the renderer and by the run loop. The window engine's settings
// reader fills it; until then it holds the defaults.

#include "common/core/zTypes.h"

struct zSRenderSettings {
  // The run loop keeps running frames without the focus.
  zUInt8 m_bRunIfNoFocus;
  // Frame rate without the focus, and the frame cap; a 0 read from the file counts as 1.
  zUInt32 m_uFpsIfNoFocus;
  zUInt32 m_uMaxFps;
};

extern zSRenderSettings g_oRenderSettings;

// Gives the block its defaults: RunIfNoFocus off, FpsIfNoFocus 5, MaxFps 60.
void zResetRenderSettings();
