#pragma once
// The program's stand-in root state and its start-up (see zVhStandIn.cpp).

#include "common/core/zTypes.h"
#include "engine/glengine/zGlEngine.h"

class zCGameScene;

// The scene of the stand-in root state, in which its menu level plays; null while the game's root
// state is another.
zCGameScene* zVhGetStandInScene(zIGame& game);

// The main view's frame of the stand-in: the game's layers, then the text line over them.
void zVhRenderSceneAndCaption(zCGfxView& view, zIGame& game);

// The whole program: its static units, the stand-in classes and the game entry on the window engine,
// the main view drawn by the renderer each frame. Answers the program's exit code.
int zVhRunProgram(int iArgCount, zCharA** apszArguments, zFnRenderViewLayers pfnRender);
