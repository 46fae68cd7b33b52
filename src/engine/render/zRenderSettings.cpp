#include "engine/render/zRenderSettings.h"

zSRenderSettings g_oRenderSettings = {0, 5, 60};

void zResetRenderSettings() { g_oRenderSettings = {0, 5, 60}; }
