#include "platform/system/zsysLibrary.h"

#include <dlfcn.h>

namespace zsys {

void* OpenLibrary(const char* name) { return (name && *name) ? dlopen(name, RTLD_NOW | RTLD_LOCAL) : nullptr; }

void CloseLibrary(void* library) {
  if (library) dlclose(library);
}

}  // namespace zsys
