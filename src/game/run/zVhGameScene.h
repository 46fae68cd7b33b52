#pragma once
// The game's one scene class: an engine scene that embeds the run manager, keeps the content
// library and a camera context, and steps the run's world in fixed sub-steps. Run objects reach the
// run manager and the library through it.

#include "engine/game/zGameScene.h"
#include "game/run/zVhEditableScene.h"
#include "game/run/zVhRunManager.h"

class zCCameraSceneContext;
class zCVhLibraryGo;

class zCVhGameScene : public zCGameScene, public zIVhEditableScene {
  Z_REFLECT_OBJECT(zCVhGameScene, zCGameScene, 0x22b2, concrete)

 public:
  // The world never steps further than this at once; the scene's delayed calls run between steps.
  static constexpr zFloat kWorldStep = 0.02f;
  // A frame longer than this (times the time factor) is cut to it: a stall does not jump the run.
  static constexpr zFloat kMaxRunFrame = 0.1f;

  // Label "Vh Game Scene" and its icon.
  static void StaticConstructor(zCMetaClass* meta);

  // Makes its camera context and registers it with the scene.
  zCVhGameScene();
  zCVhGameScene(const zCVhGameScene&) = delete;
  zCVhGameScene& operator=(const zCVhGameScene&) = delete;
  // Unregisters the camera context and frees it.
  ~zCVhGameScene() override;

  // The run manager first, so that the objects the base starts find it ready.
  void Start() override;
  // The base first, so that the objects stop while the run still stands.
  void Stop() override;
  // Unless paused: the run's frame, at most 0.1 s times the time factor, then the world in steps of
  // 0.02 s with the delayed calls after each, then the remainder. The base update runs with the
  // frame as given.
  void Update(const zSTimePair* pTime) override;

  // With a content library: every mission-data object of the scene, in order, joins the library's
  // mission list, and every AI ship is hidden and joins its AI-ship list, learning its place there.
  void GatherLibraryObjects();

  bool IsSceneEdited() const override { return m_bEditMode; }

  // The run manager that the scene drives; a test scene answers one that records.
  virtual zCVhRunManager& GetRunManager() { return m_oRunManager; }

  zUInt32 m_uReserved = 0;
  // The run's last frame and the time factor it ran at.
  zSTimePair m_oRunTime{0.0f, 0.0f};
  zFloat m_fRunTimeFactor = 0.0f;
  // The content library: the first library object registered in the scene, until it leaves (the
  // library sets and clears it).
  zCVhLibraryGo* m_pLibrary = nullptr;
  zCVhRunManager m_oRunManager;
  zCCameraSceneContext* m_pCameraContext = nullptr;
  // A scene without run: its HUD builds no hex menu.
  bool m_bWithoutRun = false;
  // Set while the scene's levels are being edited rather than played: the objects that preview a
  // run there (the camera settings) drive the editor's camera instead of handing the run theirs.
  bool m_bEditMode = false;
};
