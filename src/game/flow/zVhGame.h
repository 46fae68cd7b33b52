#pragma once
// The one game of the program: the engine makes it by class id at start-up and drives it through
// the game interface. It owns the machine's local settings, builds the main window's render
// pipeline, keeps the audio listener on the active camera and owns the sound group of the speech.

#include "engine/app/zGame.h"
#include "engine/scene3d/zCamera.h"
#include "game/records/zVhLocalSettings.h"

class zCPostFxRenderLayer;
class zIRenderScene;
class zCGameScene;
class zCVhGameScene;
class zCVhGlowRenderLayer;
class zCViewRenderLayer;
class zCVec4;
struct zSSoundHandle;
namespace zsnd {
class SoundGroup;
}

// A scene drawn behind or before the game's at another size follows the game camera: its target is
// the camera's target divided by the size factor, its eye keeps the camera's offset from the
// target, with the camera's field of view, the distance of the offset (1e-7 at least) and near
// plane 0.1. A size factor of 0 leaves the camera as it is.
void zVhFollowCamera(const zCCamera& active, zFloat fSizeFactor, zCCamera& out);

class zCVhGame : public zIGame, public zIVhSpeechGroup {
  Z_REFLECT_OBJECT(zCVhGame, zIGame, 0x27c6e78, concrete)

 public:
  // The text group of the game's workbooks, and its languages in their order.
  static constexpr zCStringView kTextGroup = zCStringView::Literal("GAM");
  static constexpr zUInt32 kTextLanguages[] = {0, 1, 4, 2, 3, 5};

  // Label "Void Haul game" and its icon.
  static void StaticConstructor(zCMetaClass* meta);

  // Registers the "GAM" text group (once per program) with its language list, and has it follow
  // the current language.
  zCVhGame();
  // Leaves the speech-group slot of the local settings when it holds this game.
  ~zCVhGame() override;

  // The start-up: the full-screen choice, the local settings and the display.
  void SetUp(zIGameState* pRootState) override { InitFromSettings(pRootState); }
  void InitFromSettings(zIGameState* pRootState);
  // The base, then the speech group from the audio module (none while it is off).
  void Activate(const zSTimePair* pTime) override;
  zCString GetReportName() const override;
  // The twelve layers of the main window (see zVhGame.cpp).
  void CreateRenderPipeline(zCGfxView* pView) override;
  bool IsGameFlowGame() const override { return true; }
  // The scene goes to the "scene" layer and the glow layer; the cameras are set by Update.
  zCViewRenderLayer* SetScene(zCGfxView* pView, zCSceneGraph* pScene) override { return SetRenderScene(pView, pScene); }
  zCViewRenderLayer* SetRenderScene(zCGfxView* pView, zCSceneGraph* pScene);
  // The state chain; then the active camera to the "scene" and glow layers, the glow weight to the
  // combine pass and the audio listener to the camera. False when the chain is empty.
  bool Update(const zSTimePair* pTime) override;

  // The local settings' values to the engine, the audio module, the speech group and the renderer.
  void ApplyLocalSettings(zCVhLocalSettings& settings);
  // The front layer shows the first scene, the back layer the second; null leaves a layer empty.
  void SetBackAndFrontScenes(zCGameScene* pFront, zCGameScene* pBack);
  // What the front and back layers draw, to be put back by a state that binds its own scenes over a
  // state below it.
  struct zSSceneBinding {
    zIRenderScene* m_pFront = nullptr;
    zIRenderScene* m_pBack = nullptr;
  };
  zSSceneBinding GetSceneBinding() const;
  void RestoreSceneBinding(const zSSceneBinding& binding);

  // Nothing without a group or audio module; the volume is clamped to 0..1.
  void SetSpeechGroupVolume(zFloat fVolume) override;
  zFloat GetSpeechGroupVolume() const;
  // The handle's sound joins the group and starts playing.
  void AddSoundToSpeechGroup(zSSoundHandle& handle) override;

  // The active camera: the free camera while it is switched on, else the game camera.
  const zCCamera& GetActiveCamera() const { return m_bFreeCamera ? m_oFreeCamera : m_oCamera; }

  zCVhLocalSettings m_oLocalSettings;
  zUInt32 m_uReserved = 0;
  // The pipeline's layers belong to the window's layer set; these only point at them.
  zCViewRenderLayer* m_pSceneLayer = nullptr;
  zCCamera m_oBackCamera;
  zCViewRenderLayer* m_pBackSceneLayer = nullptr;
  zCCamera m_oFrontCamera;
  zCViewRenderLayer* m_pFrontSceneLayer = nullptr;
  // The combine pass's parameter; its y is the glow weight.
  zCVec4* m_pGlowBlend = nullptr;
  zCVhGlowRenderLayer* m_pGlowLayer = nullptr;
  zFloat m_fGlowStrength = 1.0f;
  zsnd::SoundGroup* m_pSpeechGroup = nullptr;
  bool m_bGlowEnabled = true;
};
