#pragma once
// The root state: the first state of the game's stack and the last to go. It owns the one game
// scene of the whole game, prepares the machine (save folders, store, language, local settings,
// HUD layers), loads the content library behind the splash loading screen and then pushes the main
// menu; when the main menu closes, the root closes and the program ends.

#include "common/core/zString.h"
#include "common/files/zResource.h"
#include "engine/app/zAppContext.h"
#include "engine/app/zGameState.h"
#include "game/run/zVhGameScene.h"
#include "game/flow/zVhLoadingScreen.h"

class zCGameLevel;
class zCUIWindow;

// The text language the root state starts with: "english", or the store's language when the store
// layer is up.
zCString zVhStartLanguageName();
// Makes the named language the current one. Only the game's six names, spelled exactly, count
// ("English" is not one); any other leaves the language as it is. Answers whether it changed it.
bool zVhApplyLanguageName(const zCStringView& name);

class zCVhRootGs : public zIGameState {
  Z_REFLECT_OBJECT(zCVhRootGs, zIGameState, zVH_ROOT_STATE_CLASS_ID, concrete)

 public:
  // Label "Vh Root Gs".
  static void StaticConstructor(zCMetaClass* meta);

  // The loading screen's routine is the library load.
  zCVhRootGs();
  ~zCVhRootGs() override;

  void OnActivate(const zSTimePair* pTime) override;
  void OnDeactivate(const zSTimePair* pTime) override;
  // The logo gone: the loading starts; the main menu gone: the root closes too.
  void OnChildPopped(const zSTimePair* pTime) override;
  // The phase, then the store's notifications.
  void Update(const zSTimePair* pTime) override;

  // Phases, in the order the start-up runs them.
  void PushLogoGs(zUInt32 uEvent, const zSTimePair* pTime);
  void LoadMenuLevels(zUInt32 uEvent, const zSTimePair* pTime);
  void ReturnToMainMenu(zUInt32 uEvent, const zSTimePair* pTime);

  // The loading screen's routine: the library level into the game scene, started.
  void LoadLibraryLevel(const zSTimePair* pTime);

  zCVhGameScene& GetScene() { return m_oScene; }

  zUInt32 m_auAux[2] = {0, 0};
  zUInt8 m_bReserved = 0;
  // Nothing sets it: the logo state stays out of the start-up unless a caller raises it before
  // the push.
  zUInt8 m_bShowLogos = 0;
  zUInt32 m_uReserved = 0;
  zCVhLoadingScreen m_oLoadingScreen;
  zCVhGameScene m_oScene;
  zCResourceRefPath m_rLibraryLevel;
  zCGameLevel* m_pLibraryLevel = nullptr;
  // Where the HUD's layers go: the main window's desktop when left null (tests give a window of
  // their own).
  zCUIWindow* m_pUiRoot = nullptr;

 private:
  // The scene's camera, as the level's camera objects leave it, is the game's.
  void FollowSceneCamera();
  void UnloadLibraryLevel();
};

// The game scene of the root state at the bottom of the state's chain; null when the chain has
// no root state.
zCVhGameScene* zGetRootGameScene(const zIGameState& state);
