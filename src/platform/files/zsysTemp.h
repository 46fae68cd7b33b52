#pragma once
// The process's private temporary folder and unique file names in it.

#include <string>

namespace zsys {

// A folder of this process alone, made on first use under $TMPDIR (else /tmp) with a random name
// and mode 0700, so that no other user can read its files or plant links in it; ends with '/'.
// Empty when it cannot be made (it is tried again on the next call).
std::string PrivateTempFolder();

// Creates a new empty file named `prefix` followed by six random characters in the private
// temporary folder and answers its path; empty on failure.
std::string MakeTempFile(const char* prefix);

}  // namespace zsys
