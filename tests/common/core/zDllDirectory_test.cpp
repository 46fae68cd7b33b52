#include "common/core/zDllDirectory.h"

#include "platform/system/zsysLibrary.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <string>

TEST(zDllDirectory, ALibraryFolderIsSearchedFirstForBareNames) {
  Dl_info info{};
  double (*pfnCos)(double) = &std::cos;
  ASSERT_NE(dladdr(reinterpret_cast<void*>(pfnCos), &info), 0);
  char folder[] = "/tmp/zlibdirXXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string link = std::string(folder) + "/libzprobe.so";
  ASSERT_EQ(symlink(info.dli_fname, link.c_str()), 0);

  EXPECT_EQ(zsys::OpenLibrary("libzprobe.so"), nullptr);
  EXPECT_TRUE(zSetDllDirectory(folder));
  void* pLib = zsys::OpenLibrary("libzprobe.so");
  EXPECT_NE(pLib, nullptr);
  zsys::CloseLibrary(pLib);
  EXPECT_TRUE(zSetDllDirectory(nullptr));
  EXPECT_EQ(zsys::OpenLibrary("libzprobe.so"), nullptr);

  unlink(link.c_str());
  rmdir(folder);
}
