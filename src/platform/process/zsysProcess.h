#pragma once
// Facts about the running process.

#include <string>

namespace zsys {

// Absolute path of the running executable; empty when the system cannot tell.
std::string ExecutablePath();

// True when `path` names an existing directory.
bool IsDirectory(const std::string& path);

}  // namespace zsys
