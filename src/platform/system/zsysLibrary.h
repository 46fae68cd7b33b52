#pragma once
// Shared libraries loaded while the program runs.

namespace zsys {

// Loads a shared library by file name (searched the system's way) or path; null when it cannot.
void* OpenLibrary(const char* name);
// Unloads a library opened by OpenLibrary; null is ignored.
void CloseLibrary(void* library);

}  // namespace zsys
