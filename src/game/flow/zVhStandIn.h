#pragma once
// The program's start-up (see zVhStandIn.cpp).

#include "common/core/zTypes.h"
#include "engine/glengine/zGlEngine.h"

// The main view's frame: the game's layers, then the text line over them.
void zVhRenderSceneAndCaption(zCGfxView& view, zIGame& game);

// The whole program: its static units and the game entry on the window engine,
// the main view drawn by the renderer each frame. Answers the program's exit code.
int zVhRunProgram(int iArgCount, zCharA** apszArguments, zFnRenderViewLayers pfnRender);
