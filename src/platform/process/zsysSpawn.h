#pragma once
// Starting other programs. No shell is ever involved: the arguments reach the program exactly
// as given, whatever characters they hold.

#include <string>
#include <vector>

namespace zsys {

// Splits a command-line text into arguments by the rules the data's command lines were written
// for: blanks (space, tab) separate arguments; double quotes group blanks into an argument and
// may start or end inside one (-o"a b" is the one argument -oa b); inside quotes, two double
// quotes give one; 2n backslashes before a double quote give n backslashes and the quote acts,
// 2n+1 give n backslashes and a literal quote; other backslashes are plain characters.
std::vector<std::string> SplitCommandLine(const std::string& text);

// Runs `program` (a path; no search in PATH) with `args` (argv[1]...) and waits for it.
// With a non-empty `workFolder` the child starts there; the caller's own current folder never
// changes. Answers true when the program ran; its exit status goes to `exitStatus` (-1 when it
// was ended by a signal).
bool RunProgram(const std::string& program, const std::vector<std::string>& args,
                const std::string& workFolder, int* exitStatus);

// Starts `program`, searched in PATH, with `args` and does not wait; the child is reaped in the
// background. False when it could not be started.
bool StartDetached(const std::string& program, const std::vector<std::string>& args);

}  // namespace zsys
