// Program entry of Void Haul: the crash handler and the catch-all of the program entry, then the
// game entry with the engine object and the application context. The engine's own start-up (its
// init-term) makes the game and its root state by class id; until the game's classes and the
// renderer's window engine are part of the program, the application handler opens the main window
// itself and presents frames until the window is closed.

#include "common/files/zFiles.h"
#include "engine/app/zAppContext.h"
#include "engine/app/zEngine.h"
#include "engine/app/zEngineMain.h"
#include "engine/app/zInitTermTable.h"
#include "engine/app/zProgramEntry.h"
#include "engine/app/zStaticUnits.h"
#include "engine/app/zStoreLayer.h"
#include "platform/time/zsysTime.h"
#include "platform/window/zwinWindow.h"

#include <GL/glew.h>

#include <cstdio>

namespace {

// The program's static units, in the order their registrations must come: the engine's lowest library
// first, the game's last.
constexpr zSStaticUnit kStaticUnits[] = {
    zEngineInitTermsUnit,
    zStoreLayerUnit,
};

// Stands in for the renderer's window engine: it makes no windows of its own.
class zCProgramEngine : public zIEngine {
 public:
  zIEngineWindow* CreateWindow(zIUIDesktop*, const zInt32*, bool, const zCString*, bool) override { return nullptr; }
  void DestroyWindow(zIEngineWindow*) override {}
};

int AppMain(void* pUserData, zCCommandLine*) {
  const auto* pContext = static_cast<const zSAppContext*>(pUserData);
  const zCString dataRoot = zResolveDataRoot(pContext->m_sResourceFolderName);
  if (!zIsDirectory(dataRoot)) return 1;
  std::printf("voidhaul: data root %s\n", dataRoot.GetText());

  zwin::Window window;
  if (!window.Create(pContext->m_sAppName.GetText(), 1280, 720)) {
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

int GameEntry(int iArgCount, zCharA** apszArguments) {
  // The engine's start-up needs the game's classes, which the program does not have yet.
  zSetInitTermBody(zEInitTerm::_zEngineMainInitTerm, nullptr);
  return zTGameEntry<zCProgramEngine>(iArgCount, apszArguments, &AppMain);
}

}  // namespace

int main(int argc, char** argv) {
  zConstructStaticUnits(kStaticUnits);
  return zMainGuarded(argc, argv, &GameEntry);
}
