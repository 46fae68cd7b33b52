/*
 * Copies facts from the platform layer, which answers in std::string, into the engine's own
 * strings. Some functions append and others assign, so what the caller already holds in the string
 * matters. The system's name also passes through a shared static buffer, which each successful
 * query overwrites.
 */
#include "engine/app/zPlatformInfo.h"

#include "platform/files/zsysTemp.h"
#include "platform/process/zsysProcess.h"
#include "platform/system/zsysInfo.h"

#include <cstring>
#include <string>

namespace {

zCharA g_szOsName[256] = {};

void AppendStd(zCString& out, const std::string& s) { out.Append(zCStringView(s.data(), zUInt32(s.size()))); }
void AssignStd(zCString& out, const std::string& s) { out.Assign(zCStringView(s.data(), zUInt32(s.size()))); }

}  // namespace

bool zGetOsName() {
  std::string name;
  if (!zsys::OsName(&name)) return false;
  // At most 255 characters are copied, which leaves room for the closing zero: a name of 300 is
  // cut to its first 255.
  const zSize n = name.size() < sizeof(g_szOsName) - 1 ? name.size() : sizeof(g_szOsName) - 1;
  std::memcpy(g_szOsName, name.data(), n);
  g_szOsName[n] = 0;
  return true;
}

const zCharA* zGetOsNameText() { return g_szOsName; }

void zAppendOsName(zCString& out) {
  if (zGetOsName()) out.Append(g_szOsName);
}

void zGetModulePath(zCString& out) { AssignStd(out, zsys::ExecutablePath()); }

void zGetExeFolder(zCString& out) {
  const std::string path = zsys::ExecutablePath();
  const std::size_t slash = path.find_last_of('/');
  // The + 1 keeps the separator: "/opt/game/run" gives "/opt/game/". Without a slash nothing is
  // appended.
  if (slash != std::string::npos) AppendStd(out, path.substr(0, slash + 1));
}

void zAppendComputerName(zCString& out) { AppendStd(out, zsys::HostName()); }

void zAppendUserName(zCString& out) { AppendStd(out, zsys::UserName()); }

bool zGetEnvironmentVariable(const zCharA* pszName, zCString& out) {
  std::string value;
  if (!pszName || !zsys::GetEnvironment(pszName, &value)) return false;
  AppendStd(out, value);
  return true;
}

void zGetTempFolder(zCString& out) { AssignStd(out, zsys::PrivateTempFolder()); }

void zMakeTempFileName(zCString& out) { AssignStd(out, zsys::MakeTempFile("tmp")); }
