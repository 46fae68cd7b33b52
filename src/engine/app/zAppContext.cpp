/*
 * Ties the lifetime of an application context to the global current-context pointer and works out
 * the paths derived from the executable's folder. The data root is searched for on disk at each
 * call, while the configuration path is a stored string that the context constructor fills and a
 * setter can replace.
 */
#include "engine/app/zAppContext.h"

#include "common/core/zLog.h"
#include "common/files/zFiles.h"
#include "common/core/zCurrentContext.h"
#include "engine/app/zPlatformInfo.h"

#include <cstdio>

namespace {

// A function-local static is built on first use, so it is ready whatever the order of static
// initialisation.
zCString& ConfigurationPath() {
  static zCString s_sPath;
  return s_sPath;
}

zCString Joined(const zCStringView& a, const zCStringView& b, const zCStringView& c) {
  zCString s;
  s.AssignJoin({a, b, c});
  return s;
}

}  // namespace

zSAppContext::zSAppContext(zIEngine* pEngine, const zCStringView& resourceFolderName)
    : m_pEngine(pEngine),
      m_uGameClassId(zVH_GAME_CLASS_ID),
      m_uRootStateClassId(zVH_ROOT_STATE_CLASS_ID),
      m_sAppName(zCStringView::Literal("Void Haul").Transient()),
      m_sResourceFolderName(resourceFolderName.Transient()) {
  zCurrentContext.Set(this);
  zCString exeFolder;
  zGetExeFolder(exeFolder);
  zCString path;
  // The parts are joined without separators, so each folder must bring its own '/'. From
  // "/g/bin/x/" and "VoidResources/" the result names "/g/VoidResources/EngineSettings.ini".
  path.AssignJoin({exeFolder, "../../"_zl, resourceFolderName, "EngineSettings.ini"_zl});
  zNormalizePath(path);
  ConfigurationPath() = path;
}

zSAppContext::~zSAppContext() { zCurrentContext.ClearIf(this); }

zSAppContext* zGetAppContext() { return zCurrentContext.Get(); }

zCString zResolveDataRootFrom(const zCStringView& exeFolder, const zCStringView& resourceFolderName) {
  const zCString beside = Joined(exeFolder, ""_zl, resourceFolderName);
  const zCString twoUp = Joined(exeFolder, "../../"_zl, resourceFolderName);
  zCString root;
  if (zIsDirectory(beside)) {
    root = beside;
  } else if (zIsDirectory(twoUp)) {
    root = twoUp;
  } else {
    root = Joined(exeFolder, "../../../"_zl, resourceFolderName);
    zLogLine("data root: none of \"%s\", \"%s\" and \"%s\" is a folder; using the last", beside.GetText(),
             twoUp.GetText(), root.GetText());
  }
  zNormalizePath(root);
  // Callers can append file names directly, even if the folder name came without its slash.
  if (!root.EndsWithChar('/')) root.AppendChar('/');
  return root;
}

zCString zResolveDataRoot(const zCStringView& resourceFolderName) {
  zCString exeFolder;
  zGetExeFolder(exeFolder);
  return zResolveDataRootFrom(exeFolder, resourceFolderName);
}

zCString zGetConfigurationPath() {
  const zCString& path = ConfigurationPath();
  if (!path.IsEmpty()) return path;
  zCString exe;
  zGetModulePath(exe);
  // Only a '.' after the last '/' starts the extension.
  for (zUInt32 i = exe.GetLength(); i-- > 0 && exe[i] != '/';) {
    if (exe[i] == '.') {
      exe.SetLength(i);
      break;
    }
  }
  return exe;
}

bool zIsConfigurationPathEmpty() { return ConfigurationPath().IsEmpty(); }

void zSetConfigurationPath(const zCStringView& path) { ConfigurationPath() = path; }
