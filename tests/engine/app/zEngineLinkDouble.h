#pragma once
// What the game asks of the engine, set by the tests.

extern bool g_bTestEngineQuitting;
extern bool g_bTestModalWindowOpen;
