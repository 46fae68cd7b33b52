// Program entry of Void Haul. For now the application handler finds the data root, opens the main
// window and presents frames until the window is closed; the engine takes over as it is built.

#include "engine/app/zEngineMain.h"
#include "engine/app/zInitTermTable.h"
#include "engine/app/zStaticUnits.h"
#include "platform/process/zsysProcess.h"
#include "platform/time/zsysTime.h"
#include "platform/window/zwinWindow.h"

#include <GL/glew.h>

#include <cstdio>
#include <string>

namespace {

const char* const kAppName = "Void Haul";
const char* const kResourceFolder = "VoidResources";

// The data root is the resource folder beside the executable, or two or three folders up.
std::string FindDataRoot() {
  std::string exe = zsys::ExecutablePath();
  std::string dir = exe.substr(0, exe.find_last_of('/') + 1);
  for (const char* up : {"", "../../", "../../../"}) {
    std::string candidate = dir + up + kResourceFolder;
    if (zsys::IsDirectory(candidate)) return candidate;
  }
  return {};
}

// The program's static units, in the order their registrations must come: the engine's lowest library
// first, the game's last.
constexpr zSStaticUnit kStaticUnits[] = {
    zEngineInitTermsUnit,
};

int AppMain(void*, zCCommandLine*) {
  std::string dataRoot = FindDataRoot();
  if (dataRoot.empty()) {
    std::fprintf(stderr, "voidhaul: the data root \"%s\" was not found beside the executable or up to three folders up\n",
                 kResourceFolder);
    return 1;
  }
  std::printf("voidhaul: data root %s\n", dataRoot.c_str());

  zwin::Window window;
  if (!window.Create(kAppName, 1280, 720)) {
    std::fprintf(stderr, "voidhaul: cannot open the main window: %s\n", zwin::LastError());
    return 1;
  }
  while (zwin::PumpEvents()) {
    glViewport(0, 0, window.ClientWidth(), window.ClientHeight());
    glClearColor(0.02f, 0.03f, 0.08f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    window.SwapBuffers();
    zsys::Sleep(16);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  zConstructStaticUnits(kStaticUnits);
  return zEngineMain(argc, argv, zSAppHandler{nullptr, AppMain});
}
