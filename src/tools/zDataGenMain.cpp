// The sample-data generator: writes the sample data root into the folder given (VoidResources/ of
// the checkout, when `make run` or `make test` finds it older than this program).
//
//   voidhaul-datagen DATA_ROOT
//   voidhaul-datagen --folders     (the data root's folders it writes, one a line)

#include "tools/zSampleData.h"

#include "common/core/zLog.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--folders") == 0) {
    for (const std::string& folder : zGetSampleDataFolders()) std::printf("%s\n", folder.c_str());
    return 0;
  }
  if (argc != 2) {
    zLogLine("usage: %s DATA_ROOT", argv[0]);
    return 2;
  }
  // The archive layer compares absolute paths when it keeps names from data inside the data root.
  std::error_code error;
  const std::filesystem::path root = std::filesystem::absolute(argv[1], error);
  if (error) {
    zLogF(zSLogLevel::Error, "\"%s\" is no usable path", argv[1]);
    return 1;
  }
  zStartSampleDataRegistry();
  std::vector<zSSampleFile> written;
  if (!zWriteSampleDataRoot(root.string() + "/", &written)) return 1;
  std::printf("sample data: %zu files written to %s\n", written.size(), root.string().c_str());
  return 0;
}
