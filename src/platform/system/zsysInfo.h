#pragma once
// Facts about the machine and the user that the reports and the user profiles show, and the
// process environment.

#include <string>

namespace zsys {

// The system's name for the reports: the distribution's name from os-release, then the kernel's
// name and release and the machine, e.g. "Debian GNU/Linux 12 (bookworm), Linux 6.1.0-18-amd64,
// x86_64". False, with `out` untouched, when the kernel does not answer.
bool OsName(std::string* out);

// The distribution's display name in an os-release text: PRETTY_NAME, else NAME, unquoted;
// empty when the text has neither.
std::string OsReleaseName(const std::string& text);

// The login name of the process's user (from the user database, not from the environment, which
// anyone can set); empty when the database has no entry.
std::string UserName();

// The machine's host name; empty when the system does not give one.
std::string HostName();

// The value of an environment variable; false, with `value` untouched, when it is not set.
bool GetEnvironment(const char* name, std::string* value);
// Sets (replacing) a variable of the process environment; false for an invalid name.
bool SetEnvironment(const char* name, const char* value);

// The system's message for an error number; empty when it has none.
std::string ErrorText(int code);
// The calling thread's last error number.
int LastError();

}  // namespace zsys
