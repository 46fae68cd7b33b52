/*
 * Defines the global settings block and draw counters; resetting restores the settings alone.
 */
#include "engine/render/zRenderSettings.h"

zSRenderSettings g_oRenderSettings;
zSFrameDrawCounters g_oFrameDrawCounters;

void zResetRenderSettings() { g_oRenderSettings = zSRenderSettings(); }
