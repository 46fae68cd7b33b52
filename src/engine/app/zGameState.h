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
class zIGameState;

// What a phase function is told: it is entered, left, or runs one frame.
enum zEGamePhaseEvent : zUInt32 { kGamePhaseEnter = 0, kGamePhaseLeave = 1, kGamePhaseUpdate = 2 };
// A phase of a state: one of its member functions. The member pointer carries the this-adjustment
// with the function, so two phases are the same only when both agree.
using zFnGamePhase = void (zIGameState::*)(zUInt32 uEvent, const zSTimePair* pTime);

class zIGameState {
  Z_REFLECT_OBJECT(zIGameState, zCNullClass, 0x169e, concrete)

 public:
  zIGameState();
  // A state is linked into its game's stack by address.
  zIGameState(const zIGameState&) = delete;
  zIGameState& operator=(const zIGameState&) = delete;
  virtual ~zIGameState();

  // Phases sequence a state's screens. SetPhase leaves the current phase and enters the new one,
  // and does nothing when the new one is the current one. The first phase of a state is entered
  // without a leave, since there is nothing to leave.
  template <class T>
  void SetPhase(void (T::*pfnPhase)(zUInt32, const zSTimePair*), const zSTimePair* pTime) {
    SetPhase(static_cast<zFnGamePhase>(pfnPhase), pTime);
  }
  void SetPhase(zFnGamePhase pfnPhase, const zSTimePair* pTime);
  template <class T>
  void EnterFirstPhase(void (T::*pfnPhase)(zUInt32, const zSTimePair*), const zSTimePair* pTime) {
    EnterFirstPhase(static_cast<zFnGamePhase>(pfnPhase), pTime);
  }
  void EnterFirstPhase(zFnGamePhase pfnPhase, const zSTimePair* pTime);
  template <class T>
  bool IsPhase(void (T::*pfnPhase)(zUInt32, const zSTimePair*)) const {
    return m_pfnPhase == static_cast<zFnGamePhase>(pfnPhase);
  }
  // One frame of the current phase; nothing without one.
  void UpdatePhase(const zSTimePair* pTime);
  // Leaves the current phase and forgets it (the state's deactivation).
  void LeavePhase(const zSTimePair* pTime);
  // Whether a phase may push a state now: the same rule as a pop, as a modal window may push over
  // states that are not in the foreground.
  bool IsFront() const { return CanBePopped(); }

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
  // The current phase; null for a state without phases.
  zFnGamePhase m_pfnPhase;
};
