// Sentence tables from their compiled files: the main file (identifiers), then the column of the
// current language and the raw column, as parts of one input. The first byte chooses the character
// mode (8-bit, converted or wide files).
#include "zFuzzSupport.h"

#include "common/files/zLocalText.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zfuzz::BuildProgramRegistry();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const zUInt32 flags = data[0] & (zLOCAL_TEXT_WIDE | zLOCAL_TEXT_CONVERTED);
  const std::vector<std::string_view> parts = zfuzz::SplitParts(data + 1, size - 1, 3);
  const std::string main = zfuzz::ScratchFolder() + "Table~GAM.xls.LocalText.gen";
  const zCStringView language = zGetLocalTextLanguageCode(zGetLocalTextGroupLanguage("GAM"_zl));
  const char* suffix = flags ? ".W" : ".A";
  const std::string files[3] = {main, main + "." + language.GetText() + suffix, main + ".RAW" + suffix};
  for (size_t i = 0; i < 3; ++i)
    if (!zfuzz::WriteFile(files[i], i < parts.size() ? parts[i] : std::string_view())) return 0;

  zCLocalText text;
  text.m_uLoadFlags = flags;
  if (text.LoadCookedCopy(nullptr, zCString(main.c_str()))) {
    // What the program asks of a loaded table.
    for (zUInt32 i = 0; i <= text.GetSentenceCount(); ++i) {
      text.GetSentence(i);
      text.GetSentenceW(i);
      text.GetRaw(i);
      text.GetId(i);
    }
    text.FindSentenceIndex("ID"_zl);
  }
  return 0;
}
