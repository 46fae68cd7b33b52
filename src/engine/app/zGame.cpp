/*
 * Keeps a game's stack of states and carries the engine's calls to it. Pushing and popping tell
 * the neighbouring state, move the foreground and its cursor, and hand over ownership: the stack
 * destroys and frees what it pops. Update starts at the root state and reports whether a state is
 * left, which the engine's loop takes as its sign to go on. The render pipeline and the scene meet
 * through one view layer, found again by its name.
 */
#include "engine/app/zGame.h"
#include "engine/app/zUserProfiles.h"

#include "common/core/zFormatBraces.h"
#include "common/core/zHeap.h"
#include "common/core/zDisplayAwake.h"
#include "common/core/zLog.h"
#include "engine/app/zEngine.h"
#include "engine/render/zRenderLayer.h"
#include "engine/render/zRenderTarget.h"
#include "engine/scene3d/zSceneGraph.h"

#include <cstdio>
#include <new>

zIGame::zIGame() : m_iStateCount(0), m_apStates{}, m_oTime{0.0f, 0.0f}, m_bActive(0), m_bQuitting(0), m_bFreeCamera(0), m_pUIDesktop(nullptr), m_pLocalGameInfo(nullptr) {
  m_oFreeCamera.m_v3Position = zCVec3(100.0f, 30.0f, 80.0f);
  m_oFreeCamera.LookAt(zCVec3(0.0f, 0.0f, 0.0f), true);
  zRegisterInfoFeed(this);
}

zIGame::~zIGame() = default;  // the feed base leaves the list

// Nothing to walk: a game saves no data of its own.
bool zIGame::Serialize(zISerializer&) { return true; }

void zIGame::PushState(const zSTimePair* pTime, zIGameState* pState) {
  DoPushState(pTime, pState);
  // Cleared only after the push, so the new state's OnActivate still sees the old value.
  // PopAllStates leaves the flag set until the next push through here.
  m_bQuitting = 0;
}

void zIGame::PopAllStates(const zSTimePair* pTime) {
  m_bQuitting = 1;
  while (m_iStateCount > 0) PopState(pTime);
}

void zIGame::SetUp(zIGameState*) {}

void zIGame::AttachEngine() {
  // Copies the pointer as it is now, so the engine's UI window manager must exist before this
  // call; until then IsModalWindowOpen answers false.
  if (zIEngine* pEngine = zGetEngine()) m_pUIDesktop = pEngine->m_pUIDesktop;
  m_pLocalGameInfo = zGetLocalGameInfo();
}

bool zIGame::IsModalWindowOpen() const { return m_pUIDesktop && m_pUIDesktop->IsModalOpen(); }

void zIGame::Activate(const zSTimePair* pTime) {
  m_bActive = 1;
  m_oTime = *pTime;
  // Acts only when the display is not kept awake yet.
  zKeepDisplayAwake();
}

void zIGame::Deactivate(const zSTimePair* pTime) {
  m_bActive = 0;
  m_oTime = *pTime;
  zAllowDisplaySleep();
}

zCString zIGame::GetReportName() const { return zCString("Game interface"_zl); }

void zIGame::CreateRenderPipeline(zCGfxView* pView) {
  if (!pView) return;
  void* p = zAlloc(sizeof(zCViewRenderLayer));
  if (!p) throw std::bad_alloc();
  zCViewRenderLayer* pLayer = ::new (p) zCViewRenderLayer();
  pView->m_pLayers->AddLayer(pLayer);
  // SetScene looks the layer up by this name, so the two must change together.
  pLayer->m_sName = "scene"_zl;
  pLayer->AddOpaquePass();
  pLayer->AddTransparentPass();
  pLayer->AddAdditivePass();
  pLayer->AddImmediatePass();
  pLayer->m_bOwnedByPipeline = 1;
}

zCViewRenderLayer* zIGame::SetScene(zCGfxView* pView, zCSceneGraph* pScene) {
  if (!pView) return nullptr;
  // Another kind of layer under that name has no scene to show.
  auto* pLayer = dynamic_cast<zCViewRenderLayer*>(zFindRenderLayer(*pView->m_pLayers, "scene"_zl));
  if (!pLayer) return nullptr;
  pLayer->m_pScene = pScene;
  if (pScene) {
    // The choice is made at this call. Culling stays with the game camera, so the free camera can
    // show from outside what the game camera's culling leaves.
    pLayer->m_pCamera = GetShownCamera();
    pLayer->m_pCullingCamera = &m_oCamera;
  }
  return pLayer;
}

bool zIGame::Update(const zSTimePair* pTime) {
  m_oTime = *pTime;
  // All flags are cleared before the root's update starts the chain, so no state enters it with
  // the mark of the previous frame.
  for (zInt32 i = 0; i < m_iStateCount; ++i) m_apStates[i]->m_bUpdated = 0;
  if (m_iStateCount > 0) m_apStates[0]->UpdateChain(pTime);
  return m_iStateCount > 0;
}

void zIGame::PostUpdate(const zSTimePair*) {}

void zIGame::SendToTopState(zUInt32 uValue) {
  if (zIGameState* pTop = GetTopState()) pTop->OnGameEvent(uValue);
}

bool zIGame::DoPushState(const zSTimePair* pTime, zIGameState* pState) {
  if (!pState) return false;
  // Tested before the top state is told anything, so a refused push leaves the stack and the
  // foreground as they were. The caller must not use the pointer afterwards.
  if (m_iStateCount >= kMaxStates) {
    zLogF(zSLogLevel::Error, "the game's state stack is full (%d states); the state \"%s\" was not pushed",
          int(kMaxStates), pState->GetMetaClass()->GetName().GetText());
    pState->~zIGameState();
    zFree(pState);
    return false;
  }
  if (zIGameState* pTop = GetTopState()) {
    pTop->OnPushingChild(pTime);
    if (pTop->m_bForeground) {
      // The old top gives up its cursor before the new state applies its own further down.
      pTop->m_bForeground = 0;
      pTop->RestoreCursor(pTime);
    }
    pTop->m_pChild = pState;
    pState->m_pParent = pTop;
    pTop->OnChildPushed(pTime);
  }
  // Counted before OnActivate, so the state already finds itself on top and knows its game. During
  // OnChildPushed above, the parent was still the top.
  m_apStates[m_iStateCount++] = pState;
  pState->m_pGame = this;
  pState->OnActivate(pTime);
  if (!zIGameState::IsEngineQuitting() && !pState->m_bForeground) {
    pState->m_bForeground = 1;
    pState->ApplyCursor(pTime);
  }
  return true;
}

void zIGame::PopState(const zSTimePair* pTime) {
  if (m_iStateCount <= 0) return;
  zIGameState* pState = m_apStates[m_iStateCount - 1];
  if (m_iStateCount > 1) m_apStates[m_iStateCount - 2]->OnPoppingChild(pTime);
  if (pState->m_bForeground) {
    pState->m_bForeground = 0;
    pState->RestoreCursor(pTime);
  }
  // Runs while the state still has its game, its parent and its slot; the links are cut only
  // afterwards.
  pState->OnDeactivate(pTime);
  // With two states, entry 1 becomes null and the count 1, so GetTopState below answers the root.
  m_apStates[--m_iStateCount] = nullptr;
  pState->m_pGame = nullptr;
  pState->m_pParent = nullptr;
  pState->~zIGameState();
  zFree(pState);
  if (zIGameState* pTop = GetTopState()) {
    if (!zIGameState::IsEngineQuitting() && !pTop->m_bForeground) {
      pTop->m_bForeground = 1;
      pTop->ApplyCursor(pTime);
    }
    // Cleared before OnChildPopped, which therefore sees no child.
    pTop->m_pChild = nullptr;
    pTop->OnChildPopped(pTime);
  }
}

// The feed's title comes from the virtual GetReportName, so a derived game that overrides that one
// changes the section's title as well.
zCString zIGame::GetName() const { return GetReportName(); }

void zIGame::WriteInfo(zIInfoFeedWriter& writer) {
  zCString value;
  zFormatBraces("{0}", value, m_iStateCount);
  writer.WriteLine("States stack size"_zl, value);
  for (zInt32 i = 0; i < m_iStateCount; ++i) {
    zCString label;
    zFormatBraces("State {0}", label, i);
    writer.WriteLine(label, m_apStates[i]->GetMetaClass()->GetName());
  }
}
