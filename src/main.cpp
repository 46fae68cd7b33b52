// Program entry of Void Haul: the stand-in game's program until the game flow replaces it.

#include "game/flow/zVhStandIn.h"

int main(int argc, char** argv) { return zVhRunProgram(argc, argv, &zVhRenderSceneAndCaption); }
