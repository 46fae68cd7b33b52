/*
 * Sends text to the clipboard, writes string values to a file-backed settings store and answers
 * platform queries from constants and small rules. A registry write goes from
 * zWriteRegistryString, which supplies the default file, to zWriteRegistryStringTo, which builds
 * the section name and leaves the file change to zsys. No state is kept here between calls.
 */
#include "common/core/zSystemServices.h"

#include "common/core/zLog.h"
#include "platform/system/zsysRegistry.h"
#include "platform/window/zwinClipboard.h"

#include <cstdio>
#include <string>

bool zCopyTextToClipboard(const zCString& text) {
  std::string utf8;
  // A lower bound only: characters from 0x80 up take two bytes, so the string may still grow.
  utf8.reserve(text.GetLength());
  for (zUInt32 i = 0; i < text.GetLength(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      utf8 += char(c);
    } else {
      // For example, 0xFC becomes 0xC3 0xBC.
      utf8 += char(0xC0 | (c >> 6));
      utf8 += char(0x80 | (c & 0x3F));
    }
  }
  return zwin::WriteClipboardText(utf8);
}

zCStringView zGetRegistryRootName(zERegistryRoot eRoot) {
  switch (eRoot) {
    case zERegistryRoot::ClassesRoot: return "HKEY_CLASSES_ROOT"_zl;
    case zERegistryRoot::CurrentUser: return "HKEY_CURRENT_USER"_zl;
    case zERegistryRoot::LocalMachine: return "HKEY_LOCAL_MACHINE"_zl;
    case zERegistryRoot::Users: return "HKEY_USERS"_zl;
    case zERegistryRoot::CurrentConfig: return "HKEY_CURRENT_CONFIG"_zl;
  }
  // Reached for a value outside the enumerators, which a cast can produce; SectionOf takes the
  // empty name as an unknown root.
  return zCStringView();
}

namespace {

// Copies by length, so the view's text need not end with a zero.
std::string Std(const zCStringView& v) { return std::string(v.GetText(), v.GetLength()); }

// CurrentUser with sub-key "Software\Demo" gives "HKEY_CURRENT_USER\Software\Demo". On failure the
// output string is left as it was.
bool SectionOf(zERegistryRoot eRoot, const zCStringView& subKey, std::string* section) {
  const zCStringView root = zGetRegistryRootName(eRoot);
  if (root.GetLength() == 0) return false;
  *section = Std(root) + "\\" + Std(subKey);
  return true;
}

}  // namespace

bool zWriteRegistryStringTo(const zCStringView& filePath, zERegistryRoot eRoot, const zCStringView& subKey,
                            const zCStringView& name, const zCStringView& value) {
  std::string section, error;
  // Checked before the store is touched, so an unknown root cannot change the file.
  if (!SectionOf(eRoot, subKey, &section)) {
    zLogLine("registry: unknown root key");
    return false;
  }
  if (!zsys::WriteRegistryValue(Std(filePath), section, Std(name), Std(value), &error)) {
    zLogLine("registry: %s", error.c_str());
    return false;
  }
  return true;
}

bool zWriteRegistryString(zERegistryRoot eRoot, const zCStringView& subKey, const zCStringView& name,
                          const zCStringView& value) {
  // Must stay a named local: the view passed on points into its buffer and is used until the call
  // returns.
  const std::string path = zsys::RegistryFilePath();
  return zWriteRegistryStringTo(zCStringView(path.c_str(), zUInt32(path.size())), eRoot, subKey, name, value);
}

bool zIsWow64Process() { return false; }
bool zIsOsVersion5() { return false; }

// Maps to the nearest table entry by rule, not by search: 5.2 gives 5.1, and 6.3 gives 6.2.
zSOsVersion zGetOsVersionFor(zUInt16 uMajor, zUInt16 uMinor) {
  if (uMajor == 5) return uMinor == 0 ? zSOsVersion{5, 0} : zSOsVersion{5, 1};
  if (uMinor == 0) return {6, 0};
  if (uMinor == 1) return {6, 1};
  return {6, 2};
}

zSOsVersion zGetOsVersion() { return {6, 2}; }

bool zIsOsVersionBelow6(zSOsVersion version) {
  // Before 6.0: majors decide first, and no minor comes before 0.
  return version.m_uMajor < 6;
}


// Looks only at the address value and reads no memory, so false does not prove that the pointer is
// valid. The range below 128 also catches small member offsets taken from a null pointer.
bool zIsBadPointer(const void* p) {
  const zPtr u = reinterpret_cast<zPtr>(p);
  return u < 128 || u == 0xFEEEFEEEu || u == 0xFFFFFFFFu || u == ~zPtr(0) || u == zPtr(0xFEEEFEEEFEEEFEEEull);
}
