#include "common/core/zShellOpen.h"

#include "platform/process/zsysSpawn.h"

#include <string>

bool zShellOpen(const zCharA* pszPath) {
  if (!pszPath || !*pszPath) return false;
  // The path goes to the opener as one argument of its own, so no shell sees it; a name that
  // starts with '-' is made relative explicitly so that it cannot pass for an option.
  std::string path(pszPath);
  if (path[0] == '-') path.insert(0, "./");
  return zsys::StartDetached("xdg-open", {path});
}

bool zShellOpenInFolder(const zCharA* pszPath, const zCharA* /*pszParameters*/) { return zShellOpen(pszPath); }
