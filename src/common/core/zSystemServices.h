#pragma once
// Small services around the system and the process: clipboard text, the per-user settings store
// (the system registry's stand-in) and fixed answers to the platform queries.

#include "common/core/zString.h"
#include "common/core/zTypes.h"

// Hands the text (engine text, Latin-1) to the desktop clipboard as UTF-8. False without a running
// display session or when the desktop refuses it.
bool zCopyTextToClipboard(const zCString& text);
// Older name used by the UI toolkit.
inline bool zSetClipboardText(const zCString& text) { return zCopyTextToClipboard(text); }

// Root keys of the settings store.
enum class zERegistryRoot : zUInt32 {
  ClassesRoot = 0x80000000u,
  CurrentUser = 0x80000001u,
  LocalMachine = 0x80000002u,
  Users = 0x80000003u,
  CurrentConfig = 0x80000005u,
};

// "HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS",
// "HKEY_CURRENT_CONFIG" as literal views; the empty view for any other value.
zCStringView zGetRegistryRootName(zERegistryRoot eRoot);

// Writes a text value into section "<root name>\<sub-key>" of the store file
// (zsys::RegistryFilePath). Texts that would change the file's structure are refused (CR or LF
// anywhere, ']' in the key, '=' in the name), as is an unknown root: false, with the reason on the
// debug output, and the file unchanged.
bool zWriteRegistryString(zERegistryRoot eRoot, const zCStringView& subKey, const zCStringView& name,
                          const zCStringView& value);
// The same against a store file of the caller's choice.
bool zWriteRegistryStringTo(const zCStringView& filePath, zERegistryRoot eRoot, const zCStringView& subKey,
                            const zCStringView& name, const zCStringView& value);

// Platform queries. The program runs as a native 64-bit process on a system that is neither of
// the old versions these tell apart.
struct zSOsVersion {
  zUInt16 m_uMajor;
  zUInt16 m_uMinor;
};
bool zIsWow64Process();
bool zIsOsVersion5();
// The version record of the table {5.0, 5.1, 6.0, 6.1, 6.2} for a system version: major 5 gives 5.0
// for minor 0 and 5.1 otherwise; any other major 6.0, 6.1 or 6.2 by its minor alone.
zSOsVersion zGetOsVersionFor(zUInt16 uMajor, zUInt16 uMinor);
// This system's: the table's last entry.
zSOsVersion zGetOsVersion();
// True when the version comes before 6.0.
bool zIsOsVersionBelow6(zSOsVersion version);
// The development-tool versions a tool lookup walks, oldest first, and the engine's own (9.0).
inline constexpr zSOsVersion zDevToolVersions[9] = {{5, 0}, {6, 0}, {7, 0}, {7, 1}, {8, 0},
                                                    {9, 0}, {10, 0}, {11, 0}, {12, 0}};
inline constexpr const zSOsVersion& zGetDevToolVersion() { return zDevToolVersions[5]; }

// True for pointers that cannot be an object: null, all bits set (32 or 64), values below 128 and
// the freed-memory pattern 0xFEEEFEEE (also repeated to 64 bits).
bool zIsBadPointer(const void* p);
