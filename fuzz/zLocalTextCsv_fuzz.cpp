// The text-table import of comma-separated tables: the table read, cleaned and compiled into
// sentence files, which a sentence table then loads.
#include "zFuzzSupport.h"

#include "common/files/zLocalText.h"
#include "common/files/zLocalTextImport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zfuzz::BuildProgramRegistry();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string source = zfuzz::ScratchFolder() + "Table~GAM.csv";
  if (!zfuzz::WriteFile(source, std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
  const std::string main = source + ".LocalText.gen";
  zCString error;
  zCLocalTextTable table;
  zImportWorkbook(zCStringView::FromSz(source.c_str()), table, &error);
  if (zCompileLocalTextSource(zCStringView::FromSz(source.c_str()), zCStringView::FromSz(main.c_str()))) {
    for (const zUInt32 flags : {0u, zLOCAL_TEXT_CONVERTED, zLOCAL_TEXT_WIDE}) {
      zCLocalText text;
      text.m_uLoadFlags = flags;
      if (text.LoadCookedCopy(nullptr, zCString(main.c_str()))) text.GetSentence(0);
    }
  }
  return 0;
}
