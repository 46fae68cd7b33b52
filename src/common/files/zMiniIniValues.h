#pragma once
// Several numbers from one INI value ("4 5 6", "1 0.5 0 1"), scanned with a format.

#include "common/core/zString.h"
#include "common/core/zTypes.h"

// Reads the key's value (into 128 characters; a missing key or a value of 126 characters or more
// gives false) and scans it with the format into the targets. The first target is always counted,
// each further one only when given; true when exactly that many fields converted. Targets that
// converted keep their values even when the answer is false.
bool zMiniIniReadValues(const zCString& file, zSz section, zSz key, zSz format, void* p0, void* p1 = nullptr,
                        void* p2 = nullptr, void* p3 = nullptr);
