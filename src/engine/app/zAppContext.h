#pragma once
// The application context: what the game entry hands the engine main for the whole run: the engine,
// the class ids of the game and of its root state, the application's name and resource folder, and
// the game and root state once start-up has made them. One global pointer names the live context.

#include "common/core/zString.h"
#include "common/core/zTypes.h"

class zIEngine;
class zIGame;
class zIGameState;

struct zSAppContext {
  // Fills the fields (the two names are referenced literals, not copies), names the context
  // current and sets the configuration path.
  zSAppContext(zIEngine* pEngine, const zCStringView& resourceFolderName);
  // A context going away stops being current (it never clears a newer one).
  ~zSAppContext();
  zSAppContext(const zSAppContext&) = delete;
  zSAppContext& operator=(const zSAppContext&) = delete;

  zIEngine* m_pEngine;
  zUInt32 m_uGameClassId;
  zUInt32 m_uRootStateClassId;
  zCStringView m_sAppName;
  zCStringView m_sResourceFolderName;
  zIGame* m_pGame = nullptr;
  zIGameState* m_pRootState = nullptr;
  // Set when start-up could not make the game or its root state: the game entry then ends with a
  // failure code instead of the handler's result.
  bool m_bStartFailed = false;
};

// The game's classes and names.
inline constexpr zUInt32 zVH_GAME_CLASS_ID = 0x27c6e78;
inline constexpr zUInt32 zVH_ROOT_STATE_CLASS_ID = 0x26e9bcd;
// Folder names end with '/' on this platform.
inline constexpr zCStringView zVH_RESOURCE_FOLDER = zCStringView::Literal("VoidResources/");

// The live context, null outside the game entry.
zSAppContext* zGetAppContext();

// The data root: the resource folder beside the executable if it is a folder, else two folders up
// if that is one, else three folders up whether it exists or not. Normalised, ending with '/'.
zCString zResolveDataRoot(const zCStringView& resourceFolderName);
// The same search from a given executable folder (ending with '/').
zCString zResolveDataRootFrom(const zCStringView& exeFolder, const zCStringView& resourceFolderName);

// The configuration path set by the context: executable folder + "../../" + resource folder +
// "EngineSettings.ini", normalised. While it is empty the getter answers the executable's path
// without its extension. The engine reads its settings from the data root instead.
zCString zGetConfigurationPath();
bool zIsConfigurationPathEmpty();
void zSetConfigurationPath(const zCStringView& path);
