/*
 * Defines the single process-wide context pointer, null until it is set.
 */
#include "engine/render/core/zCurrentGlContext.h"

void* zCurrentGlContext = nullptr;
