#pragma once
// The console stream and its cursor.

#include "common/core/zTypes.h"

#include <cstdio>

// Moves the console cursor right / left by the columns given.
void zConsoleCursorForward(zUInt32 uColumns);
void zConsoleCursorBack(zUInt32 uColumns);
// Where console output goes (initially stdout); returns the previous stream.
std::FILE* zSetConsoleStream(std::FILE* pStream);
std::FILE* zGetConsoleStream();
