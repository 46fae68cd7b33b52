// What every fuzz target shares: a scratch folder of its own for the loaders that read files, the
// input cut into parts, and the program's registry for the loaders that make objects by class.
#pragma once

#include "common/core/zString.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zfuzz {

// A folder of this process's own (in /dev/shm where there is one, else the temporary folder), made
// on first use and removed at exit, ending with '/'.
const std::string& ScratchFolder();

// Writes the bytes to the path, replacing the file; false when it cannot.
bool WriteFile(const std::string& path, std::string_view bytes);

// The input cut at every separator line "--8<--" (with its line end): one input carries several
// files or arguments, and the seeds stay readable. At most maxParts parts; the last keeps the rest.
std::vector<std::string_view> SplitParts(const uint8_t* data, size_t size, size_t maxParts);

// The bytes as an owning text, NUL characters included.
zCString TextOf(const uint8_t* data, size_t size);
zCString TextOf(std::string_view bytes);

// Announces nothing itself: builds the classes the program announced (the reflection glue linked
// whole) as the program's start-up does, once per process.
void BuildProgramRegistry();

}  // namespace zfuzz
