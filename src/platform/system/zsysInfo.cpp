#include "platform/system/zsysInfo.h"

#include <pwd.h>
#include <string.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace zsys {
namespace {

// os-release values are shell-like: quoted with " or ', backslash escapes inside double quotes.
std::string Unquote(const std::string& v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    const char q = v.front();
    std::string out;
    for (std::size_t i = 1; i + 1 < v.size(); ++i) {
      if (q == '"' && v[i] == '\\' && i + 2 < v.size()) ++i;
      out += v[i];
    }
    return out;
  }
  return v;
}

std::string ReadSmallFile(const char* path) {
  std::string text;
  FILE* f = std::fopen(path, "rb");
  if (!f) return text;
  char buf[4096];
  // The file is a few hundred bytes; more than 64 KiB is not an os-release file.
  while (text.size() < 65536) {
    const std::size_t n = std::fread(buf, 1, sizeof(buf), f);
    if (n == 0) break;
    text.append(buf, n);
  }
  std::fclose(f);
  return text;
}

}  // namespace

std::string OsReleaseName(const std::string& text) {
  std::string pretty, name;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq);
    if (key == "PRETTY_NAME") pretty = Unquote(line.substr(eq + 1));
    else if (key == "NAME") name = Unquote(line.substr(eq + 1));
  }
  return pretty.empty() ? name : pretty;
}

bool OsName(std::string* out) {
  utsname u{};
  if (uname(&u) != 0) return false;
  std::string distribution = OsReleaseName(ReadSmallFile("/etc/os-release"));
  if (distribution.empty()) distribution = OsReleaseName(ReadSmallFile("/usr/lib/os-release"));
  std::string text;
  if (!distribution.empty()) text = distribution + ", ";
  text += std::string(u.sysname) + " " + u.release + ", " + u.machine;
  *out = text;
  return true;
}

std::string UserName() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buf(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  while (getpwuid_r(getuid(), &entry, buf.data(), buf.size(), &found) == ERANGE && buf.size() < (1u << 20))
    buf.resize(buf.size() * 2);
  return (found && found->pw_name) ? std::string(found->pw_name) : std::string();
}

std::string HostName() {
  char buf[256] = {};
  if (gethostname(buf, sizeof(buf) - 1) != 0) return {};
  return buf;
}

bool GetEnvironment(const char* name, std::string* value) {
  const char* v = std::getenv(name);
  if (!v) return false;
  *value = v;
  return true;
}

bool SetEnvironment(const char* name, const char* value) { return setenv(name, value, 1) == 0; }

std::string ErrorText(int code) {
  char buf[256] = {};
  // The GNU form returns the message, which may be a static text rather than the buffer.
  const char* text = strerror_r(code, buf, sizeof(buf));
  if (!text || !*text) return {};
  // Numbers the C library does not know come back as "Unknown error N": that is no message.
  if (std::strncmp(text, "Unknown error", 13) == 0) return {};
  return text;
}

int LastError() { return errno; }

}  // namespace zsys
