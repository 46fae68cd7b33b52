#pragma once
// The game interface and the game-state base, as far as the engine object drives them: the engine
// makes the game and its root state by class id, sets the game up with the root state, attaches it
// once the engine has started, and at stop deactivates it and empties its state stack.

#include "common/core/zFrameUpdater.h"
#include "common/core/zTypes.h"
#include "common/reflection/zReflect.h"
#include "common/reflection/zSerializable.h"

class zIGameState;
class zIUIDesktop;

class zIGame : public zISerializable {
  Z_REFLECT_OBJECT(zIGame, zISerializable, 0x169d, abstract)

 public:
  zIGame() = default;
  zIGame(const zIGame&) = delete;
  zIGame& operator=(const zIGame&) = delete;
  ~zIGame() override = default;

  // Nothing of the game is saved.
  bool Serialize(zISerializer& serializer) override {
    (void)serializer;
    return true;
  }

  // Pops every state, top first.
  virtual void PopAllStates(const zSTimePair* pTime);
  // The game reads its local settings here and fills the engine's main-window request.
  virtual void SetUp(zIGameState* pRootState) { (void)pRootState; }
  // Stores the UI window manager; run once, after the engine started.
  virtual void AttachEngine();
  virtual void Activate(const zSTimePair* pTime);
  virtual void Deactivate(const zSTimePair* pTime);
  // The main window's render target; the window engine calls it once, when it makes the window.
  virtual void CreateRenderPipeline(void* pRenderTarget) { (void)pRenderTarget; }

  bool IsActive() const { return m_bActive != 0; }

  zSTimePair m_oTime{0.0f, 0.0f};
  zUInt8 m_bActive = 0;
  zUInt8 m_bQuitting = 0;
  zIUIDesktop* m_pUIDesktop = nullptr;
};

class zIGameState {
  Z_REFLECT_OBJECT(zIGameState, zCNullClass, 0x169e, concrete)

 public:
  zIGameState() = default;
  zIGameState(const zIGameState&) = delete;
  zIGameState& operator=(const zIGameState&) = delete;
  virtual ~zIGameState() = default;

  zIGameState* m_pParent = nullptr;
  zIGameState* m_pChild = nullptr;
  zIGame* m_pGame = nullptr;
};
