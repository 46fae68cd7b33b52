#pragma once
// The console stream.

#include "common/core/zTypes.h"

#include <cstdio>

// Where console output goes (initially stdout); returns the previous stream.
std::FILE* zSetConsoleStream(std::FILE* pStream);
std::FILE* zGetConsoleStream();
