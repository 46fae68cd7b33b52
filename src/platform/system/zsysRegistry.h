#pragma once
// zsys: the per-user settings store that stands in for the system registry: an INI text file,
// sections named by key path, one "name=value" line per value.

#include <string>

namespace zsys {

// "$XDG_CONFIG_HOME/voidhaul/registry.ini", $XDG_CONFIG_HOME defaulting to "$HOME/.config".
// Empty when neither variable gives a folder.
std::string RegistryFilePath();

// Sets a value in a section of the store at `path` (created with its folder when missing). The file
// is written to a temporary file beside it and renamed over it, so a failure leaves the old file
// whole. Texts that would change the file's structure are refused: CR or LF anywhere, ']' in the
// section, '=' in the name, or an empty name. False with a reason in `error` on any failure.
bool WriteRegistryValue(const std::string& path, const std::string& section, const std::string& name,
                        const std::string& value, std::string* error);

}  // namespace zsys
