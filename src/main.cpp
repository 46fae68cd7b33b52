// Program entry of Void Haul: the game's start-up, the main view drawn with the engine's renderer.

#include "game/flow/zVhProgramStart.h"

int main(int argc, char** argv) { return zVhRunProgram(argc, argv, &zRenderGameViewLayers); }
