/*
 * Opens shared libraries with dlopen, trying a mutex-guarded, process-wide folder first for bare
 * names, then falling back to the system's search.
 */
#include "platform/system/zsysLibrary.h"

#include <dlfcn.h>

#include <cstring>
#include <mutex>

namespace zsys {
namespace {
std::mutex g_folderLock;
std::string g_folder;
}  // namespace

void* OpenLibrary(const char* name) {
  if (!name || !*name) return nullptr;
  if (!std::strchr(name, '/')) {
    // LibraryFolder returns a copy, so the lock is free again during dlopen, which may run the
    // library's own initialisers.
    const std::string folder = LibraryFolder();
    if (!folder.empty()) {
      const std::string path = folder + (folder.back() == '/' ? "" : "/") + name;
      if (void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) return library;
    }
  }
  return dlopen(name, RTLD_NOW | RTLD_LOCAL);
}

void CloseLibrary(void* library) {
  if (library) dlclose(library);
}

bool SetLibraryFolder(const char* folder) {
  std::lock_guard<std::mutex> lock(g_folderLock);
  g_folder = folder ? folder : "";
  return true;
}

std::string LibraryFolder() {
  std::lock_guard<std::mutex> lock(g_folderLock);
  return g_folder;
}

}  // namespace zsys
