// Workbooks (".xls") through the reader that runs FreeXL in a child process, and through the
// text-table import that uses it. A damaged file may crash the child (FreeXL overruns a stack buffer
// in iconv, which the sanitizer reports there): that is an error here, so the child dies as it would
// in the program instead of handing the fuzzer a crash of its own.
#include "zFuzzSupport.h"

#include "common/files/zLocalTextImport.h"
#include "platform/workbook/zsysWorkbook.h"

#include <pthread.h>
#include <sanitizer/common_interface_defs.h>
#include <signal.h>

namespace {

void PlainSignalsInChild() {
  for (const int s : {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL}) signal(s, SIG_DFL);
  __sanitizer_set_death_callback(nullptr);
  // The fuzzer hands the sanitizer its own copy of the error output; a child sees that the copy
  // is its parent's and writes its report to a file ".<pid>" in the working folder instead (the
  // source tree under `make fuzz`), hundreds of them in a run. The error output is closed during
  // a run, so the report of an expected crash goes nowhere.
  __sanitizer_set_report_path("stderr");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  pthread_atfork(nullptr, nullptr, &PlainSignalsInChild);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = zfuzz::ScratchFolder() + "book.xls";
  if (!zfuzz::WriteFile(path, std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
  std::vector<zsys::WorkbookSheet> sheets;
  std::string error;
  if (zsys::ReadXlsWorkbook(path.c_str(), &sheets, &error)) {
    zCLocalTextTable table;
    zImportWorkbook(zCStringView::FromSz(path.c_str()), table);
  }
  return 0;
}
