#pragma once
// Game states: the screens and modes of a game (menus, a running level, a pause overlay), kept on
// the game's state stack. Each state is the child of the one below it; the top state is in the
// foreground, where its cursor mode applies. A state leaves the stack by raising m_bDone; the
// chain update pops it once it is the top. States are created through their meta classes in the
// engine heap, since the pop destroys them and frees them there.

#include "common/core/zFrameUpdater.h"
#include "common/reflection/zReflect.h"
#include "common/reflection/zTriBool.h"
#include "engine/input/zInputModule.h"

class zIGame;

class zIGameState {
  Z_REFLECT_OBJECT(zIGameState, zCNullClass, 0x169e, concrete)

 public:
  zIGameState();
  // A state is linked into its game's stack by address.
  zIGameState(const zIGameState&) = delete;
  zIGameState& operator=(const zIGameState&) = delete;
  virtual ~zIGameState();

  // Whether the program may close while this state is the top: asked when the main window closes.
  virtual bool CanQuit();
  // The state joins / leaves the stack: its input actions join / leave the input module's active
  // list, reset.
  virtual void OnActivate(const zSTimePair* pTime);
  virtual void OnDeactivate(const zSTimePair* pTime);
  // A child is about to be pushed on this state / has just been linked as its child.
  virtual void OnPushingChild(const zSTimePair* pTime);
  virtual void OnChildPushed(const zSTimePair* pTime);
  // This state's child is about to be popped (it is still linked) / has been popped.
  virtual void OnPoppingChild(const zSTimePair* pTime);
  virtual void OnChildPopped(const zSTimePair* pTime);
  // Leaving / entering the foreground: the cursor visibility found on entering is put back on leaving.
  virtual void RestoreCursor(const zSTimePair* pTime);
  virtual void ApplyCursor(const zSTimePair* pTime);
  virtual void Update(const zSTimePair* pTime);
  // Runs after the update of the state's whole child chain.
  virtual void PostUpdate(const zSTimePair* pTime);
  // A value the game hands to its top state.
  virtual void OnGameEvent(zUInt32 uValue);

  // One frame of this state and the states above it: its update, then its child's chain (or the
  // pop of the top state when the child is done), its post-update, then the pop of the top state
  // when this state is done. A state is popped only from the foreground, or while a modal window
  // is open (a modal window may close the states under it).
  void UpdateChain(const zSTimePair* pTime);

  // Whether the state may be popped now: it is in the foreground or a modal window is open.
  bool CanBePopped() const;
  // Pushes a state as the child of the top state of this state's game.
  void PushState(const zSTimePair* pTime, zIGameState* pState);
  // Whether the engine is quitting: states then leave the stack without changing the cursor.
  static bool IsEngineQuitting();

  zIGameState* m_pParent;  // the state below, null for the root
  zIGameState* m_pChild;   // the state above, null for the top
  zIGame* m_pGame;         // the game whose stack holds the state
  zUInt8 m_bDone;          // asks for the pop
  zUInt8 m_bUpdated;       // cleared on every state of the stack at the start of each game update
  zUInt8 m_bForeground;    // the state is the top and its cursor mode has been applied
  // 0 hide the cursor, 1 show it, 2 leave it as it is.
  zCTriBool m_tbShowCursor;
  zUInt8 m_bSavedCursor;   // the cursor visibility found on entering the foreground
  // The state's input actions; they receive input only while the state is on the stack.
  zCInputActionStateList m_lInputActions;
};
