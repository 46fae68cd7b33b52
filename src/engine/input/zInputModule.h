#pragma once
// The input module's records: one key record per key id (keyboard, mouse, pad buttons), the list
// of active input actions, and what the window and the engine feed in each frame (cursor, typed
// characters, double clicks). Every reader in a frame sees the same state.

#include "common/core/zArray.h"
#include "common/core/zNodeList.h"
#include "common/core/zString.h"
#include "common/core/zTypes.h"

// Key ids: 0 none, 1 to 83 keyboard keys (83 Pause), 84 to 92 the mouse, 93 to 104 pad buttons and
// 105 to 116 pad directions (d-pad and sticks). Their names are in zInputKeyNames.h.
enum zEInputKey : zInt32 {
  zKEY_NONE = 0,
  zKEY_UP = 59,
  zKEY_DOWN = 60,
  zKEY_LEFT = 61,
  zKEY_RIGHT = 62,
  zKEY_PAUSE = 83,
  zKEY_MOUSE_LEFT = 84,
  zKEY_MOUSE_RIGHT = 85,
  zKEY_MOUSE_LEFT_DOUBLE = 86,
  zKEY_MOUSE_RIGHT_DOUBLE = 87,
  zKEY_MOUSE_MIDDLE = 88,
  zKEY_MOUSE_BACK = 89,
  zKEY_MOUSE_FORWARD = 90,
  zKEY_WHEEL_UP = 91,
  zKEY_WHEEL_DOWN = 92,
  zKEY_COUNT = 117,
};

struct zSInputKey {
  zUInt8 m_bUsable = 1;
  zUInt8 m_bDown = 0;
  zUInt8 m_bWentDown = 0;  // became down in this frame's poll
  zUInt8 m_bWentUp = 0;    // became up in this frame's poll
  zFloat m_fTimeHeld = -1.0f;
  zFloat m_fPressTime = -1.0f;  // the frame time of the last press
};

class zCInputAction;
class zCInputActionList;
class zCInputActionStateList;

// The link by which an action belongs to its owner's list (a game state's actions).
struct zSInputActionStateLink {
  zSInputActionStateLink* m_pNext = nullptr;
  zSInputActionStateLink* m_pPrev = nullptr;
  zCInputActionStateList* m_pOwner = nullptr;
  zCInputAction* m_pAction = nullptr;
};

// A named input action. While it is in the module's active list the module updates it each frame.
class zCInputAction {
 public:
  zCInputAction();
  zCInputAction(const zCInputAction&) = delete;
  zCInputAction& operator=(const zCInputAction&) = delete;
  // Leaves both lists.
  ~zCInputAction();

  // Clears the three state flags and the three trigger times; done on every link and unlink.
  void Reset();
  bool IsActive() const { return m_pOwner != nullptr; }

  zUInt8 m_bDown = 0;
  zUInt8 m_bTriggered = 0;
  zUInt8 m_bReleased = 0;
  zFloat m_fTimeSinceTrigger = -1.0f;
  zFloat m_fTimeHeld = -1.0f;
  zFloat m_fLastTriggerTime = -1.0f;
  zFloat m_fReleaseTime = -1.0f;
  zFloat m_fRepeatInterval = -1.0f;  // below 0: no repeat
  zInt32 m_iNumber = -1;
  zCString m_sName;
  zSInputActionStateLink m_oStateLink;

 private:
  friend class zCTIntrusiveList<zCInputAction>;
  friend class zCInputActionList;
  zCInputAction* m_pNext = nullptr;
  zCInputAction* m_pPrev = nullptr;
  zCInputActionList* m_pOwner = nullptr;
};

// The module's list of active actions; it does not own them.
class zCInputActionList : public zCTIntrusiveList<zCInputAction> {
 public:
  zCInputActionList() = default;
  // Actions still linked are let go.
  ~zCInputActionList();
};

// An owner's list of its actions (through their state links); it does not own them.
class zCInputActionStateList : public zCTIntrusiveList<zSInputActionStateLink> {
 public:
  zCInputActionStateList() = default;
  ~zCInputActionStateList();
  // Links the action at the head.
  void Add(zCInputAction* pAction);
  static void Remove(zCInputAction* pAction);
};

class zCInputModule {
 public:
  zCInputModule();
  zCInputModule(const zCInputModule&) = delete;
  zCInputModule& operator=(const zCInputModule&) = delete;
  ~zCInputModule();

  // Links the action at the head of the active list / unlinks it; both reset it.
  void AddAction(zCInputAction* pAction);
  void RemoveAction(zCInputAction* pAction);

  zSInputKey& GetKey(zInt32 iKey) { return m_aKeys[iKey]; }

  // The key id whose name (zGetKeyName) is the text, letter case ignored; 0 when the text names no
  // key. Scripts name keys this way.
  static zInt32 FindKeyByName(const zCStringView& name);

  zSInputKey m_aKeys[zKEY_COUNT];
  zCInputActionList m_lActions;
  // Client pixels of the main window's cursor, and its move since the previous frame; written by
  // the engine update.
  zFloat m_fCursorX = 0.0f;
  zFloat m_fCursorY = 0.0f;
  zFloat m_fMoveX = 0.0f;
  zFloat m_fMoveY = 0.0f;
  // Characters typed since the last UI dispatch, appended by the window.
  zCString m_sTypedText;
  // Double clicks of the frame: 0 left, 1 right.
  zCTArray<zUInt32> m_aDoubleClicks;
  // The wheel of the frame: +1 turned away from the user, -1 towards, 0 unturned.
  zInt32 m_iWheel = 0;
};

// The one input module of the process; null once it is destroyed.
zCInputModule* zGetInputModule();

// The activity query: whether one of the engine's windows is in the foreground. The window engine
// installs it while the renderer runs (null removes it); without one the window counts as active.
using zFnInputActivityQuery = bool (*)(void* pUserData);
void zSetInputActivityQuery(zFnInputActivityQuery pfnQuery, void* pUserData);
bool zIsInputWindowActive();
