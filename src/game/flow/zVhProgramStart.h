#pragma once
// The program's start-up (see zVhProgramStart.cpp).

#include "common/core/zTypes.h"
#include "engine/glengine/zGlEngine.h"

// The whole program: its static units and the game entry on the window engine, the main view's
// layers drawn by the renderer each frame (the engine's zRenderGameViewLayers for the program; tests
// read the frame back through their own). Answers the program's exit code.
int zVhRunProgram(int iArgCount, zCharA** apszArguments, zFnRenderViewLayers pfnRender);
