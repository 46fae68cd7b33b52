#pragma once
// Facts about the running process.

#include <cstdio>
#include <string>

namespace zsys {

// Absolute path of the running executable; empty when the system cannot tell.
std::string ExecutablePath();

// True when `path` names an existing directory.
bool IsDirectory(const std::string& path);

// True when the stream writes to a terminal (which understands colour sequences); false for files,
// pipes and memory streams.
bool IsTerminal(std::FILE* stream);

}  // namespace zsys
