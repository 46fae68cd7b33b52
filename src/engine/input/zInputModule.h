#pragma once
// The input module: the engine module through which the program reads the keyboard, the mouse and
// the game pads. Once per frame, before the window's messages, it polls them into one record per
// key id (keyboard, mouse, pad buttons), so that every reader in a frame sees the same state, and
// updates the active input actions. The window and the engine feed in the wheel, double clicks,
// typed characters and the cursor.

#include "common/core/zArray.h"
#include "common/core/zCallbackList.h"
#include "common/core/zEngineModule.h"
#include "common/core/zFrameUpdater.h"
#include "common/core/zNodeList.h"
#include "common/core/zString.h"
#include "common/core/zTypes.h"
#include "engine/input/zPadState.h"

// Key ids: 0 none, 1 to 83 keyboard keys (83 Pause), 84 to 92 the mouse, 93 to 104 pad buttons and
// 105 to 116 pad directions (d-pad and sticks). Their names are in zInputKeyNames.h.
enum zEInputKey : zInt32 {
  zKEY_NONE = 0,
  zKEY_A = 1,
  zKEY_UP = 59,
  zKEY_DOWN = 60,
  zKEY_LEFT = 61,
  zKEY_RIGHT = 62,
  zKEY_ESCAPE = 73,
  zKEY_SHIFT = 75,
  zKEY_CTRL = 76,
  zKEY_ALT = 77,
  zKEY_SPACE = 78,
  zKEY_CAPS_LOCK = 80,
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
  zKEY_PAD_FIRST = 93,  // bit (id - 93) of the pad state's button mask
  zKEY_PAD_DIRECTION_FIRST = 105,  // the d-pad, then the sticks' directions
  zKEY_PAD_LAST = 116,
  zKEY_COUNT = 117,
};

// The kinds of key ids, by their ranges.
inline bool zIsKeyboardKeyId(zInt32 iKey) { return iKey >= zKEY_A && iKey <= zKEY_PAUSE; }
inline bool zIsMouseKeyId(zInt32 iKey) { return iKey >= zKEY_MOUSE_LEFT && iKey <= zKEY_WHEEL_DOWN; }
inline bool zIsPadButtonKeyId(zInt32 iKey) { return iKey >= zKEY_PAD_FIRST && iKey < zKEY_PAD_DIRECTION_FIRST; }
inline bool zIsPadDirectionKeyId(zInt32 iKey) { return iKey >= zKEY_PAD_DIRECTION_FIRST && iKey <= zKEY_PAD_LAST; }

// The virtual key that a key id reads (zinput's vocabulary); 0 for ids without one (double clicks,
// wheel, pad keys).
zInt32 zKeyIdToVirtualKey(zInt32 iKey);

// Whether the keyboard layout is French; the game's default key bindings depend on it. On SDL this
// asks whether the key at the place of Q types "a" (AZERTY).
bool zIsFrenchKeyboardLayout();

struct zSInputKey {
  zUInt8 m_bUsable = 1;
  zUInt8 m_bDown = 0;
  zUInt8 m_bWentDown = 0;  // became down in this frame's poll
  zUInt8 m_bWentUp = 0;    // became up in this frame's poll
  zFloat m_fTimeHeld = -1.0f;
  zFloat m_fPressTime = -1.0f;  // the frame time of the last press
};

// One key combination of an action: a key with the modifiers that must be held with it, and those
// that must not.
struct zSKeyCombo {
  // The key, and the modifiers from the bits (1 Shift, 2 Ctrl, 4 Alt) or from the key itself when it
  // is one of them.
  void Set(zInt32 iKey, zUInt32 uModifiers);
  bool IsEmpty() const { return m_iKey == zKEY_NONE; }

  zInt32 m_iKey = zKEY_NONE;
  bool m_bShift = false;
  bool m_bCtrl = false;
  bool m_bAlt = false;
};

inline constexpr zUInt32 zKEY_MODIFIER_SHIFT = 1;
inline constexpr zUInt32 zKEY_MODIFIER_CTRL = 2;
inline constexpr zUInt32 zKEY_MODIFIER_ALT = 4;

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
  using Callback = zSTCallback<void(zCInputAction*)>;

  // All three combinations empty.
  zCInputAction();
  // The first combination set from the key and modifier bits (zSKeyCombo::Set).
  zCInputAction(zInt32 iKey, zUInt32 uModifiers);
  zCInputAction(const zCInputAction&) = delete;
  zCInputAction& operator=(const zCInputAction&) = delete;
  // Leaves both lists.
  ~zCInputAction();

  // Clears the three state flags and the three trigger times; done on every link and unlink.
  void Reset();
  bool IsActive() const { return m_pOwner != nullptr; }
  // One frame of the action: down while one of its combinations is held with exactly its modifiers;
  // triggered in the frame it goes down and at every repeat; released when it is let go and at every
  // repeat. Then the callbacks: trigger, held (every frame while down), release.
  void Update(const zSTimePair* pTime);

  zSKeyCombo m_aCombos[3];
  zUInt8 m_bDown = 0;
  zUInt8 m_bTriggered = 0;
  zUInt8 m_bReleased = 0;
  zFloat m_fTimeSinceTrigger = -1.0f;
  zFloat m_fTimeHeld = -1.0f;
  zFloat m_fLastTriggerTime = -1.0f;
  zFloat m_fReleaseTime = -1.0f;
  zFloat m_fRepeatInterval = -1.0f;  // below 0: no repeat
  Callback m_oOnHeld;
  Callback m_oOnTrigger;
  Callback m_oOnRelease;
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

  // Updates every action once, head first. A callback may add, remove or destroy actions (a state
  // that its action pops takes its other actions along): an action that leaves before its turn is
  // skipped, and one added during the walk goes to the head and waits for the next frame.
  void UpdateAll(const zSTimePair* pTime);
  // Unlinks an action from the list it is in, keeping a running walk in step.
  static void Leave(zCInputAction* pAction);

 private:
  zCInputAction* m_pWalkNext = nullptr;  // the action whose turn is next during UpdateAll
  bool m_bWalking = false;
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

// A value that follows one of the pad state's ten axes (zEPadAxis); other indices are left alone.
struct zSInputAxisBinding {
  zInt32 m_iAxis = 0;
  zFloat m_fValue = 0.0f;
};

class zIInputPad;

class zCInputModule final : public zIEngineModule {
 public:
  static constexpr zUInt32 kMaxPads = 4;
  static constexpr zInt32 kPollPriority = 200;

  zCInputModule();
  zCInputModule(const zCInputModule&) = delete;
  zCInputModule& operator=(const zCInputModule&) = delete;
  ~zCInputModule() override;

  // Reads IgnoreJoysticks; unless it is set, opens the pads (game controllers, then joysticks) and
  // makes the first the current pad. Then the usable keys, and the poll joins the frame updaters.
  void Start() override;
  // Leaves the frame updaters, stops every motor and destroys the pads.
  void Stop() override;
  // Reads IgnoreJoysticks again; pads are opened and closed only by Start and Stop.
  void OnSettingsChanged() override;
  zCString GetName() const override;

  // The per-frame poll (see zInputModule.cpp).
  void PollKeyboard(const zSTimePair* pTime);
  // Usable keys are those with a virtual key and the wheel; they are what an inactive window
  // releases first.
  void UpdateUsableKeys();
  void EnumerateXInputPads();
  void EnumerateJoysticks();
  void StopAllVibrations();

  // Links the action at the head of the active list / unlinks it; both reset it.
  void AddAction(zCInputAction* pAction);
  void RemoveAction(zCInputAction* pAction);

  zSInputKey& GetKey(zInt32 iKey) { return m_aKeys[iKey]; }
  const zSInputKey& GetKey(zInt32 iKey) const { return m_aKeys[iKey]; }
  // The key is down; false for ids outside the table.
  bool IsKeyDown(zInt32 iKey) const { return iKey >= 0 && iKey < zKEY_COUNT && m_aKeys[iKey].m_bDown; }

  // The key id whose name (zGetKeyName) is the text, letter case ignored; 0 when the text names no
  // key. Scripts name keys this way.
  static zInt32 FindKeyByName(const zCStringView& name);

  // The pad list: at most four pads, in registration order; the module owns them.
  bool CanAddPad() const { return m_uPadCount < kMaxPads; }
  // Registers the pad and answers the new count. A pad beyond the fourth is refused and destroyed.
  zUInt32 AddPad(zIInputPad* pPad);
  zUInt32 GetPadCount() const { return m_uPadCount; }
  zIInputPad* const* GetPadSlots() const { return m_apPads; }
  bool IsPolling() const { return m_oPollUpdater.GetList() != nullptr; }

  // Runs PollKeyboard from the frame-updater list.
  class zCPollUpdater final : public zIFrameUpdater {
   public:
    explicit zCPollUpdater(zCInputModule& module) : m_rModule(module) {}
    void Update(const zSTimePair* pTime) override { m_rModule.PollKeyboard(pTime); }

   private:
    zCInputModule& m_rModule;
  };

  zCPollUpdater m_oPollUpdater{*this};
  zSInputKey m_aKeys[zKEY_COUNT];
  zCTArray<zSInputAxisBinding> m_aAxisBindings;
  zCInputActionList m_lActions;
  // Left to the users of the module; the input code reads none of them.
  zSPadStick m_aSticks[3];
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
  bool m_bIgnoreJoysticks = false;

 private:
  // One key's step of the poll with its new state; the inactive window's release is the step with
  // the key up.
  void StepKey(zInt32 iKey, bool bDown, const zSTimePair* pTime);
  void ReleaseKey(zInt32 iKey, const zSTimePair* pTime);
  // None of the keys iFirst to iLast is down or holds an edge from the last poll.
  bool AreKeysAtRest(zInt32 iFirst, zInt32 iLast) const;
  bool ReadIgnoreJoysticks() const;
  void DestroyPads();

  zIInputPad* m_apPads[kMaxPads] = {};
  zUInt32 m_uPadCount = 0;
  zIInputPad* m_pCurrentPad = nullptr;
  bool m_bPadLayerOpen = false;
};

// The one input module of the process, built by a static initialiser (so that it is in the engine's
// module list before the engine starts); null once it is destroyed.
zCInputModule* zGetInputModule();

// The input module's pad list under the names the pad code of other parts uses; without a module
// no pad can be added (and one offered is destroyed).
struct zSInputPadList {
  zIInputPad* const* m_ppPads;  // the first of the four slots
  zUInt32 m_uCount;
};
bool zCanAddInputPad();
zUInt32 zAddInputPad(zIInputPad* pPad);
zSInputPadList zGetInputPads();

// The activity query: whether one of the engine's windows is in the foreground. The window engine
// installs it while the renderer runs (null removes it); without one the window counts as active.
using zFnInputActivityQuery = bool (*)(void* pUserData);
void zSetInputActivityQuery(zFnInputActivityQuery pfnQuery, void* pUserData);
bool zIsInputWindowActive();
