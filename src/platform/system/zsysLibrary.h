#pragma once
// Shared libraries loaded while the program runs.

#include <string>

namespace zsys {

// Loads a shared library by file name (searched the system's way) or path; null when it cannot.
// A bare file name is looked for in the library folder (below) first.
void* OpenLibrary(const char* name);
// Unloads a library opened by OpenLibrary; null is ignored.
void CloseLibrary(void* library);

// A folder searched before the system's own places for libraries opened by bare file name; null or
// empty returns to the system's search alone. Always succeeds.
bool SetLibraryFolder(const char* folder);
std::string LibraryFolder();

}  // namespace zsys
