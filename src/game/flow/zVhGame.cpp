#include "game/flow/zVhGame.h"

#include "common/core/zLog.h"
#include "common/files/zLocalText.h"
#include "common/reflection/zMetaClass.h"
#include "engine/app/zAppContext.h"
#include "engine/app/zEngine.h"
#include "engine/app/zLanguageListeners.h"
#include "engine/audio/zFModModule.h"
#include "engine/audio/zSound.h"
#include "engine/glengine/zGlEngine.h"
#include "engine/render/zPostFxRenderLayer.h"
#include "engine/render/zRenderSettings.h"
#include "engine/render/zRenderTarget.h"
#include "game/flow/zVhDisplayChoice.h"
#include "game/records/zVhGameCategory.h"
#include "game/run/zVhGameScene.h"
#include "game/flow/zVhGlowRenderLayer.h"
#include "platform/audio/zsndSystem.h"

#include <algorithm>

namespace {

// Layers live on the engine heap, as the layer set frees them.
template <class T>
T* NewLayer(zCRenderLayerSet& set, const zCStringView& name) {
  void* p = zAlloc(sizeof(T));
  if (!p) throw std::bad_alloc();
  T* pLayer = ::new (p) T();
  pLayer->m_sName = name;
  pLayer->m_bOwnedByPipeline = 1;
  set.AddLayer(pLayer);
  return pLayer;
}

zCViewRenderLayer* NewSceneLayer(zCRenderLayerSet& set, const zCStringView& name, const zCCamera* pCamera) {
  zCViewRenderLayer* pLayer = NewLayer<zCViewRenderLayer>(set, name);
  pLayer->AddOpaquePass();
  pLayer->AddTransparentPass();
  pLayer->AddAdditivePass();
  pLayer->m_pCamera = pCamera;
  return pLayer;
}

bool IsRootStateClass(const zIGameState* pState) {
  for (const zCMetaClass* meta = pState ? pState->GetMetaClass() : nullptr; meta; meta = meta->GetParent()) {
    if (meta->GetId() == zVH_ROOT_STATE_CLASS_ID) return true;
  }
  return false;
}

zCFModModule* SpeechAudioModule() { return dynamic_cast<zCFModModule*>(zGetAudioModule()); }

// The game's workbooks follow the current language as the engine's own group does: those read
// before the root picks the language (the HUD's, at start-up) are read again in its column.
void FollowLanguage(void*, zUInt32, zUInt32 uNewLanguage) { zSetLocalTextGroupLanguage(uNewLanguage, zCVhGame::kTextGroup); }
constexpr zSLanguageChangeListener kTextGroupListener{nullptr, &FollowLanguage};

}  // namespace

void zCVhGame::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Void Haul game"_zl);
  meta->SetIcon("@vhui\\vh-game-16.png"_zl);
  zSetClassCategory(meta, zGetVhGameCategory());
}

zCVhGame::zCVhGame() {
  if (zFindLocalTextGroup(kTextGroup)) return;
  zAddLocalTextGroup(kTextGroup);
  zSLocalTextGroup* pGroup = zFindLocalTextGroup(kTextGroup);
  for (zUInt32 uLanguage : kTextLanguages) pGroup->m_auLanguages.Append(uLanguage);
  // One listener per program, as one group: a group destroyed since (the engine's end) left its own.
  zRemoveLanguageChangeListener(kTextGroupListener);
  zAddLanguageChangeListener(kTextGroupListener, zGetLanguageChangeListenerCount());
}

zCVhGame::~zCVhGame() {
  // Another group installed since stays.
  zIVhSpeechGroup* pInstalled = zVhSetSpeechGroup(nullptr);
  if (pInstalled != this) zVhSetSpeechGroup(pInstalled);
}

void zCVhGame::InitFromSettings(zIGameState* pRootState) {
  const bool bFullScreen = IsRootStateClass(pRootState);
  zIEngine* pEngine = zGetEngine();
  if (pEngine) {
    zSMainWindowRequest& request = pEngine->m_oMainWindowRequest;
    request.m_iWidth = 0;
    request.m_iHeight = 0;
    request.m_sDisplayDevice.Clear();
    request.m_bFullScreen = bFullScreen ? 1 : 0;
  }
  m_oLocalSettings.ResetToDefaults();
  // A missing or unreadable file leaves the defaults.
  m_oLocalSettings.Load();
  if (!bFullScreen || !pEngine) return;
  zCTArray<zSDisplayDevice> adapters;
  zEnumDisplayDevices(adapters);
  zVhChooseDisplay(m_oLocalSettings.m_u2Resolution, m_oLocalSettings.m_sDisplayAdapterName, adapters,
                   &zwin::ListDisplayModes, pEngine->m_oMainWindowRequest);
}

void zCVhGame::Activate(const zSTimePair* pTime) {
  zIGame::Activate(pTime);
  zCFModModule* pAudio = SpeechAudioModule();
  m_pSpeechGroup = pAudio ? pAudio->CreateSoundGroup() : nullptr;
  if (m_pSpeechGroup) zVhSetSpeechGroup(this);
}

zCString zCVhGame::GetReportName() const { return zCString("Void Haul"_zl); }

// The chain, in the order of the set's layers: the back scene into a target of its own; the game
// scene over it (HUD immediate drawing and radar meshes included); their sum; the glow meshes into
// a target that shares the scene's depth; down-sampled and blurred twice each way at half size;
// added to the sum into the window; the front scene over that, last.
void zCVhGame::CreateRenderPipeline(zCGfxView* pView) {
  if (!pView) return;
  zCRenderLayerSet& set = *pView->m_pLayers;

  zCViewRenderLayer* pBack = NewSceneLayer(set, "backScene"_zl, &m_oBackCamera);
  zCViewRenderLayer* pScene = NewSceneLayer(set, "scene"_zl, &GetActiveCamera());
  pScene->AddImmediatePass();
  zCRenderPass* pRadar = pScene->AddNamedPass("Radar"_zl);
  pRadar->m_oState.m_bDepthTest = 0;
  pRadar->m_oState.m_bDepthWrite = 0;
  // Blended: the radar's band lies over the field beyond the view distance, which must show through.
  pRadar->m_oState.m_uBlendMode = 1;
  pScene->m_pCullingCamera = &m_oCamera;
  pScene->m_bKeepColor = 1;
  zCDependantRenderLayer* pBackThenScene = NewLayer<zCDependantRenderLayer>(set, "BackThenScene"_zl);
  pBackThenScene->m_apInputs.Append(pBack);
  pBackThenScene->m_apInputs.Append(pScene);
  m_pBackSceneLayer = pBack;
  m_pSceneLayer = pScene;

  const bool bBackTarget = zSetupLayerTarget(*pBack, *pView);
  pScene->m_hRenderTarget = pBack->m_hRenderTarget;
  pBackThenScene->m_hRenderTarget = pBack->m_hRenderTarget;

  zCPostFxRenderLayer* pCombine = nullptr;
  if (bBackTarget) {
    zCVhGlowRenderLayer* pGlow = NewLayer<zCVhGlowRenderLayer>(set, "glow"_zl);
    pGlow->m_pCamera = &m_oCamera;
    pGlow->m_apInputs.Append(pBackThenScene);
    m_pGlowLayer = pGlow;
    bool bMade = zSetupLayerColorTarget(*pGlow, *pView);
    if (bMade) {
      // The scene's depth: glow behind the scene's meshes is hidden by them.
      zCRenderTarget* pTarget = zRenderTargetOf(pGlow->m_hRenderTarget);
      pTarget->Lock();
      pTarget->m_hDepthTexture = zRenderTargetOf(pBack->m_hRenderTarget)->m_hDepthTexture;
      pTarget->m_bHasDepth = 1;
      pTarget->Unlock();
    }
    struct Step {
      zCPostFxRenderLayer* pLayer;
      zCStringView name, effect;
    };
    Step steps[] = {
        {NewLayer<zCDownFilterRenderLayer>(set, "glowDownSampled"_zl), "glowDownSampled"_zl, "DownFilterFx"_zl},
        {NewLayer<zCHorizontalBlurRenderLayer>(set, "glowHBlur"_zl), "glowHBlur"_zl, "HorizontalBlurFx"_zl},
        {NewLayer<zCVerticalBlurRenderLayer>(set, "glowVBlur"_zl), "glowVBlur"_zl, "VerticalBlurFx"_zl},
        {NewLayer<zCHorizontalBlurRenderLayer>(set, "glowHBlur2"_zl), "glowHBlur2"_zl, "HorizontalBlurFx"_zl},
        {NewLayer<zCVerticalBlurRenderLayer>(set, "glowVBlur2"_zl), "glowVBlur2"_zl, "VerticalBlurFx"_zl},
    };
    zIRenderLayer* pInput = pGlow;
    for (Step& step : steps) {
      zCPostFxRenderLayer::SetupPass(*pView, *step.pLayer, 0.5f, step.effect);
      bMade = bMade && zRenderTargetOf(step.pLayer->m_hRenderTarget) != nullptr;
      step.pLayer->AddInput(pInput);
      // Each step weighs taps of its input: a frame without glow leaves them all black undrawn.
      step.pLayer->m_eBlankInput = zCPostFxRenderLayer::kKeepsZero;
      pInput = step.pLayer;
    }
    pCombine = NewLayer<zCPostFxRenderLayer>(set, "combineBackAndBlur"_zl);
    zCPostFxRenderLayer::SetMaterial(*pCombine, "CombineAddFx"_zl);
    // The sum of back and scene is the picture, the blurred glow what is added to it.
    pCombine->AddInput(pBackThenScene);
    pCombine->AddInput(pInput);
    pCombine->m_av4PixelParams.Append(zCVec4(1.0f, 1.0f, 1.0f, 1.0f));
    pCombine->m_eBlankInput = zCPostFxRenderLayer::kCopiesFirst;
    m_pGlowBlend = &pCombine->m_av4PixelParams[0];
    if (!bMade) zLog(zSLogLevel::Error, "zCVhGame: a render target of the glow could not be made; the glow is not drawn");
  } else {
    zLog(zSLogLevel::Error, "zCVhGame: the back scene's render target could not be made; the scene draws into the window");
    pScene->m_hRenderTarget = zCResourceHandle();
    pBack->m_hRenderTarget = zCResourceHandle();
    pBackThenScene->m_hRenderTarget = zCResourceHandle();
  }

  zCViewRenderLayer* pFront = NewSceneLayer(set, "frontScene"_zl, &m_oFrontCamera);
  pFront->m_bKeepColor = 1;
  // The last view into the window: only the window tree follows it, and that draws without depth.
  pFront->m_bDepthUnreadAfter = 1;
  m_pFrontSceneLayer = pFront;
  zCDependantRenderLayer* pLast = NewLayer<zCDependantRenderLayer>(set, "CombineThenFront"_zl);
  pLast->m_apInputs.Append(pCombine ? static_cast<zIRenderLayer*>(pCombine) : pBackThenScene);
  pLast->m_apInputs.Append(pFront);
  pLast->m_bOutput = 1;
  set.SortLayers();
}

zCViewRenderLayer* zCVhGame::SetRenderScene(zCGfxView* pView, zCSceneGraph* pScene) {
  if (!m_pSceneLayer) return zIGame::SetScene(pView, pScene);
  m_pSceneLayer->m_pScene = pScene;
  if (m_pGlowLayer) m_pGlowLayer->m_pScene = pScene;
  return m_pSceneLayer;
}

bool zCVhGame::Update(const zSTimePair* pTime) {
  if (!zIGame::Update(pTime)) return false;
  const zCCamera& camera = GetActiveCamera();
  if (m_pSceneLayer) m_pSceneLayer->m_pCamera = &camera;
  if (m_pGlowLayer) m_pGlowLayer->m_pCamera = &camera;
  if (m_pGlowBlend) m_pGlowBlend->m_fY = m_bGlowEnabled ? m_fGlowStrength : 0.0f;
  if (zIAudioModule* pAudio = zGetAudioModule()) {
    zCVec3 forward = camera.m_v3Position - camera.m_v3Target;
    forward.SafeNormalize();
    pAudio->SetListener(camera.m_v3Position, forward, camera.m_v3Up, zCVec3(0.0f, 0.0f, 0.0f));
  }
  return true;
}

void zCVhGame::ApplyLocalSettings(zCVhLocalSettings& settings) {
  if (auto* pEngine = dynamic_cast<zGlEngine*>(zGetEngine())) pEngine->SetWindowPanelMode(false);
  settings.SetShadow(settings.m_bShadow);
  settings.SetSfxVolume(settings.m_fSfxVolume);
  settings.SetMusicVolume(settings.m_fMusicVolume);
  SetSpeechGroupVolume(settings.m_fSpeechVolume);
  g_oRenderSettings.m_bShowLoadingProgress = 0;
  settings.SetVSync(settings.m_bVSync);
}

void zCVhGame::SetBackAndFrontScenes(zCGameScene* pFront, zCGameScene* pBack) {
  if (m_pFrontSceneLayer) m_pFrontSceneLayer->m_pScene = pFront ? &pFront->m_oSceneGraph : nullptr;
  if (m_pBackSceneLayer) m_pBackSceneLayer->m_pScene = pBack ? &pBack->m_oSceneGraph : nullptr;
}

zCVhGame::zSSceneBinding zCVhGame::GetSceneBinding() const {
  zSSceneBinding binding;
  if (m_pFrontSceneLayer) binding.m_pFront = m_pFrontSceneLayer->m_pScene;
  if (m_pBackSceneLayer) binding.m_pBack = m_pBackSceneLayer->m_pScene;
  return binding;
}

void zCVhGame::RestoreSceneBinding(const zSSceneBinding& binding) {
  if (m_pFrontSceneLayer) m_pFrontSceneLayer->m_pScene = binding.m_pFront;
  if (m_pBackSceneLayer) m_pBackSceneLayer->m_pScene = binding.m_pBack;
}

void zCVhGame::SetSpeechGroupVolume(zFloat fVolume) {
  if (!m_pSpeechGroup || !zGetAudioModule()) return;
  m_pSpeechGroup->setVolume(std::clamp(fVolume, 0.0f, 1.0f));
}

zFloat zCVhGame::GetSpeechGroupVolume() const {
  float fVolume = 0.0f;
  if (m_pSpeechGroup && zGetAudioModule()) m_pSpeechGroup->getVolume(&fVolume);
  return fVolume;
}

void zCVhGame::AddSoundToSpeechGroup(zSSoundHandle& handle) {
  zCSound* pSound = handle.m_hSound.Get();
  if (!m_pSpeechGroup || !zGetAudioModule() || !pSound || !pSound->m_pNativeData) return;
  static_cast<zsnd::Sound*>(pSound->m_pNativeData)->setSoundGroup(m_pSpeechGroup);
  handle.m_bPlaying = 1;
  handle.m_bPauseAsked = 0;
  handle.m_bPaused = 0;
  handle.Play();
}

void zVhFollowCamera(const zCCamera& active, zFloat fSizeFactor, zCCamera& out) {
  // Below it the offset has no direction left to draw along.
  constexpr zFloat kMinDistance = 1e-7f;
  if (fSizeFactor == 0.0f) return;
  out.m_v3Target = active.m_v3Target / fSizeFactor;
  out.m_v3Position = out.m_v3Target + (active.m_v3Position - active.m_v3Target);
  out.m_fFov = active.m_fFov;
  const zFloat fDistance = (active.m_v3Position - active.m_v3Target).GetNorm();
  out.m_fDistance = fDistance > kMinDistance ? fDistance : kMinDistance;
  out.m_fNear = 0.1f;
  out.m_bExplicit = false;
}
