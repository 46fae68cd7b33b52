#pragma once
// The application handler that the game entry gives the engine main.

class zCCommandLine;

// On the application context (null: the current one): without a game returns 0 at once; otherwise
// activates the game, pushes the root state (the stack owns it from then on) and runs the engine's
// run loop until the engine stops, then returns 0.
int zAppMain(void* pContext, zCCommandLine* pCommandLine);
