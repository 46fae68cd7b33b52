#pragma once
// The game interface: how the engine drives a game. The game keeps its stack of game states,
// is activated once before its root state is pushed, updates its state chain every frame and
// writes its section of the crash report. The program's game derives from it.

#include "common/core/zFrameUpdater.h"
#include "common/core/zInfoFeed.h"
#include "common/core/zString.h"
#include "common/reflection/zSerializable.h"
#include "common/reflection/zTriBool.h"
#include "engine/app/zGameState.h"
#include "engine/scene3d/zCamera.h"

class zCGameLevel;
class zCGfxView;
class zCPhysicEngine;
class zIUIDesktop;
class zCLocalGameInfo;
class zCSceneGraph;
class zCViewRenderLayer;

class zIGame : public zISerializable, public zIInfoFeed {
  Z_REFLECT_OBJECT(zIGame, zISerializable, 0x169d, abstract)

 public:
  // The stack has room for this many states; a push beyond it is refused.
  static constexpr zInt32 kMaxStates = 64;

  // Joins the report feeds.
  zIGame();
  zIGame(const zIGame&) = delete;
  zIGame& operator=(const zIGame&) = delete;
  // Leaves the report feeds. States still on the stack are not popped: shut-down empties it first.
  ~zIGame() override;

  // The game saves nothing.
  bool Serialize(zISerializer& serializer) override;

  // Pushes the state (DoPushState) and clears the quitting flag.
  virtual void PushState(const zSTimePair* pTime, zIGameState* pState);
  // Sets the quitting flag, then pops the top state until the stack is empty.
  virtual void PopAllStates(const zSTimePair* pTime);
  // Called once at start-up, before the main window exists; the program's game reads its local
  // settings here and fills the engine's main-window request. Empty in the base.
  virtual void SetUp(zIGameState* pRootState);
  // Called once after the engine has started: the game keeps the engine's UI window manager and the
  // local game information (the user profiles).
  virtual void AttachEngine();
  // Marks the game active, stores the time and keeps the display awake while a game is active.
  virtual void Activate(const zSTimePair* pTime);
  virtual void Deactivate(const zSTimePair* pTime);
  // The title of the game's report section.
  virtual zCString GetReportName() const;
  // Stores the time, clears every state's per-frame flag and updates the chain from the root;
  // answers whether the stack still holds a state.
  // Builds the game's layers on the main window's view, once, when the main window is made. The base
  // appends a view layer "scene" with the passes "Opaque", "Transparent", "Additive" and
  // the immediate pass "~ImRender".
  virtual void CreateRenderPipeline(zCGfxView* pView);
  // Shows the scene in the view's layer "scene", seen through the game camera (the free camera
  // while m_bFreeCamera is set), culled by the game camera; null takes the scene away and leaves
  // the cameras. Answers the layer, null when the view has no view layer of that name.
  virtual zCViewRenderLayer* SetScene(zCGfxView* pView, zCSceneGraph* pScene);
  // Whether the game is the program's own game flow rather than an engine-level game; what the
  // engine selects by it is its own choice. False in the base.
  virtual bool IsGameFlowGame() const { return false; }
  virtual bool Update(const zSTimePair* pTime);
  virtual void PostUpdate(const zSTimePair* pTime);
  // Hands the value to the top state; nothing when the stack is empty.
  virtual void SendToTopState(zUInt32 uValue);
  // The physics engine that the game creates, starts, updates every frame and stops; none unless a
  // game supplies one.
  virtual zCPhysicEngine* GetPhysicEngine() { return nullptr; }
  // Called with the level of a level file that is being turned into a game stream, after the objects
  // that prefabs leave out are gone; the game may prepare it before it is stored. Empty in the base.
  virtual void OnLevelConverted(zCGameLevel* level) {}

  // The push protocol: the top state is told and leaves the foreground, the new state is linked as
  // its child, goes on the stack, is activated and (unless the engine is quitting) comes to the
  // foreground. The game takes the state over: a state refused because the stack is full is
  // destroyed and freed at once, and the push answers false.
  bool DoPushState(const zSTimePair* pTime, zIGameState* pState);
  // The pop protocol for the top state: the state below is told, the top leaves the foreground, is
  // deactivated, destroyed and freed to the engine heap; the state below comes back to the
  // foreground (unless the engine is quitting). Nothing on an empty stack.
  void PopState(const zSTimePair* pTime);

  // Whether a modal window of the game's UI window manager is open.
  bool IsModalWindowOpen() const;

  zInt32 GetStateCount() const { return m_iStateCount; }
  zIGameState* GetState(zInt32 i) const { return m_apStates[i]; }
  zIGameState* GetTopState() const { return m_iStateCount ? m_apStates[m_iStateCount - 1] : nullptr; }
  bool IsActive() const { return m_bActive != 0; }

  // The report section: "States stack size", then "State <i>" with each state's class name, root first.
  zCString GetName() const override;
  void WriteInfo(zIInfoFeedWriter& writer) override;

  // The "Game" functions of visual scripting (zGameScript.cpp). Vector results live in one static
  // vector per function, overwritten by its next call.
  static void StaticConstructor(zCMetaClass* meta);
  // Up/Down/Left/Right and the left stick: Up +Z, Left +X (see zGameScript.cpp).
  const zCVec3& Sc_GetInputsDirection();
  // The same on the game camera's horizontal forward and side.
  const zCVec3& Sc_GetInputsCameraDirection();
  // (mouse move x, mouse move y, 0).
  const zCVec3& Sc_GetMouseLastMove();
  // Where the mouse ray through the game camera meets the horizontal plane at the height; the
  // origin when the ray runs parallel to it or there is no main window to aim through.
  const zCVec3& Sc_GetMousePosOnPlane(zFloat fPlaneHeight);
  // The main window's UI root window with its class; the null reference when there is none.
  zCTypedPtr Sc_GetDesktop();
  // The named key's down, went-down and went-up flags; false for a text that names no key.
  bool Sc_IsKeyDown(zSz pszKeyName);
  bool Sc_IsKeyJustStroke(zSz pszKeyName);
  bool Sc_IsKeyJustReleased(zSz pszKeyName);
  // Logs the text at level Info.
  void Sc_Log(zSz pszTextMessage);
  // A modal box with the text, captioned "Message".
  void Sc_MessageBox(zSz pszTextMessage);

  // The camera the scene is seen through: the free camera while m_bFreeCamera is set.
  zCCamera* GetShownCamera() { return m_bFreeCamera ? &m_oFreeCamera : &m_oCamera; }

  zCCamera m_oCamera;  // the camera the scene is seen through
  zInt32 m_iStateCount;
  zIGameState* m_apStates[kMaxStates];  // entry 0 the root, entry count - 1 the top
  zCString m_sName;
  zSTimePair m_oTime;  // as stored by Activate, Deactivate and Update
  zUInt8 m_bActive;
  zUInt8 m_bQuitting;  // set while PopAllStates empties the stack
  zUInt8 m_bFreeCamera;
  // Looks at the origin from afar; the scene is seen through it instead of the game camera while
  // m_bFreeCamera is set.
  zCCamera m_oFreeCamera;
  zIUIDesktop* m_pUIDesktop;  // the engine's UI window manager, from AttachEngine
  zCLocalGameInfo* m_pLocalGameInfo;  // the user profiles, from AttachEngine
};
