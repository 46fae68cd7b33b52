/*
 * Answers two engine queries from globals, so that a test can choose each result.
 */
#include "engine/app/zGame.h"
#include "zEngineLinkDouble.h"

bool g_bTestEngineQuitting = false;
bool g_bTestModalWindowOpen = false;

bool zIGameState::IsEngineQuitting() { return g_bTestEngineQuitting; }
bool zIGame::IsModalWindowOpen() const { return g_bTestModalWindowOpen; }
