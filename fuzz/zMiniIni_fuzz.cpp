// The mini INI reader over a file: its first sections and entries listed and read through the line-level
// calls and the typed getters, then the file rewritten by a change, a deletion of an entry and of a
// section (each rewrite read back).
#include "zFuzzSupport.h"

#include "common/files/zMiniIni.h"

namespace {

// Every call reads the file anew: a few sections and entries, and the typed getters on the first of
// them, reach every path of the reader while an input stays cheap.
constexpr zInt kMaxListed = 6;
constexpr zInt kMaxTyped = 2;

void ReadAll(const zCString& file, bool typed) {
  zCharA section[256];
  zCharA key[256];
  zCharA value[1024];
  for (zInt s = 0; s < kMaxListed && zMiniIniGetSection(file.GetText(), s, section, sizeof section) != 0; ++s) {
    for (zInt k = 0; k < kMaxListed && zMiniIniGetKey(file.GetText(), section, k, key, sizeof key) != 0; ++k) {
      zMiniIniGets(file.GetText(), section, key, zMINI_INI_NOT_FOUND, value, sizeof value);
      if (!typed || s >= kMaxTyped || k >= kMaxTyped) continue;
      zMiniIniGetLong(file.GetText(), section, key, 0);
      zCString text;
      zMiniIniGetString(file, section, key, text);
      zInt i = 0;
      zInt ints[3];
      zFloat floats[4];
      bool b = false;
      zMiniIniGetInt(file, section, key, i);
      zMiniIniGetBool(file, section, key, b);
      zMiniIniGetVec2(file, section, key, floats[0], floats[1]);
      zMiniIniGetFloats(file, section, key, &floats[0], &floats[1], &floats[2], &floats[3]);
      zMiniIniGetInts(file, section, key, &ints[0], &ints[1], &ints[2]);
    }
  }
  if (!typed) return;
  // Alternatives and the part before the first header.
  zCharA found[64];
  zMiniIniFindValue(file, "Video|Audio|", "Key", found, sizeof found);
  zMiniIniGets(file.GetText(), nullptr, "Key", "", found, sizeof found);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = zfuzz::ScratchFolder() + "settings.ini";
  if (!zfuzz::WriteFile(path, std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
  const zCString file(path.c_str());
  ReadAll(file, true);

  zCharA section[256];
  zCharA key[256];
  const bool hasSection = zMiniIniGetSection(file.GetText(), 0, section, sizeof section) != 0;
  const bool hasKey = hasSection && zMiniIniGetKey(file.GetText(), section, 0, key, sizeof key) != 0;
  zMiniIniPuts(hasSection ? section : "Fuzz", hasKey ? key : "Key", "a \"quoted\" value ; with # marks", file.GetText());
  ReadAll(file, false);
  if (hasKey) zMiniIniPuts(section, key, nullptr, file.GetText());
  if (hasSection) zMiniIniPuts(section, nullptr, nullptr, file.GetText());
  ReadAll(file, false);
  return 0;
}
