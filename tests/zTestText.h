#pragma once
// A view's characters as a standard string, so that assertions compare and print them.

#include "common/core/zString.h"

#include <string>

inline std::string zTestStr(const zCStringView& s) { return std::string(s.GetText(), s.GetLength()); }
