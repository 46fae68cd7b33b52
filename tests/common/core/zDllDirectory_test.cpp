#include "common/core/zDllDirectory.h"

#include "platform/system/zsysLibrary.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

TEST(zDllDirectory, ALibraryFolderIsSearchedFirstForBareNames) {
  // The maths library's own file, found through its own handle: in a position-dependent program the
  // address of a library function is the program's stub, and dladdr would name the program.
  Dl_info info{};
  void* pMaths = dlopen("libm.so.6", RTLD_LAZY | RTLD_NOLOAD);
  ASSERT_NE(pMaths, nullptr);
  ASSERT_NE(dladdr(dlsym(pMaths, "cos"), &info), 0);
  dlclose(pMaths);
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
