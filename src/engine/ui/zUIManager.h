#pragma once
// The single UI manager: the desktops, key window, capture, moving window, tool tip, modal stack,
// running drag and drop, the queue of windows to delete, the skin and the default font; and the
// desktop, the root window of one engine window's tree. The engine reaches the manager only through
// zIUIDesktop.

#include "common/core/zArray.h"
#include "engine/app/zEngineWindow.h"
#include "engine/render/zTexture.h"
#include "engine/ui/zUIWindow.h"

class zCUIDesktop;

// The running drag and drop. The payload is pointer-sized because a source may keep a pointer in
// it; 0 means no drag and drop is running.
struct zSUIDragRecord {
  std::uintptr_t m_uPayload = 0;
  zUInt32 m_uValue = 0;
  zCTResourceRef<zCTexture> m_rPicture;
  zUInt32 m_uReserved = 0;
  zCString m_sText;
  zCString m_sStatus;

  bool IsRunning() const { return m_uPayload != 0; }
  void Clear() {
    m_uPayload = 0;
    m_uValue = 0;
    m_rPicture.Release();
    m_sText.Clear();
  }
};

// The default font and the skin texture every widget draws with.
struct zSUIDefaults {
  Z_HEAP_OPERATORS
  zCTResourceRef<zCFont> m_rFont;
  zCTResourceRef<zCTexture> m_rSkin;
};

class zCUIManager : public zIUIDesktop {
 public:
  Z_HEAP_OPERATORS

  // Becomes the global manager.
  zCUIManager();
  zCUIManager(const zCUIManager&) = delete;
  zCUIManager& operator=(const zCUIManager&) = delete;
  // Destroys the tool-tip label, the desktops and the queued windows; clears the global pointer
  // when it is this manager.
  ~zCUIManager() override;

  static zCUIManager* Get() { return s_pManager; }
  static zCUIManager* GetCurrent() { return s_pManager; }
  static void SetCurrent(zCUIManager* pManager) { s_pManager = pManager; }
  static void ClearCurrent() { s_pManager = nullptr; }
  static bool IsCurrent(const zCUIManager* pManager) { return s_pManager == pManager; }
  static void ForgetIfCurrent(const zCUIManager* pManager) {
    if (s_pManager == pManager) s_pManager = nullptr;
  }
  static zSUIDefaults* GetCurrentDefaults() { return s_pManager ? s_pManager->m_pDefaults : nullptr; }

  // ---- Life cycle -----------------------------------------------------------------------------------
  // Binds the skin and the default font, builds the tool-tip label; the UI draws from then on.
  void Init();
  // Engine shut-down, before the resources unload.
  void ReleaseResources();
  void RemoveDesktop(zCUIDesktop* pDesktop);

  // ---- Per frame ------------------------------------------------------------------------------------
  // Destroys the queued windows, keeps the modal window and the tool tip on top, runs every
  // desktop's frame callbacks.
  void FrameStep(const zSTimePair* pTime);
  void DispatchMouse(zCUIDesktop* pDesktop, zInt32 iX, zInt32 iY, const zSUIMouseState* pMouse);
  // The cursor position on the engine window is reported as it is; windows convert it themselves.
  void DispatchDoubleClick(zInt32 iX, zInt32 iY, zUInt32 uButton);
  void DispatchCharacter(zCharA c);
  void DispatchKey(zInt32 iKey, bool bReleased);
  void DispatchKeyDown(zInt32 iKey) { DispatchKey(iKey, false); }
  void DispatchKeyUp(zInt32 iKey) { DispatchKey(iKey, true); }
  void RenderDesktop(zCUIDesktop* pDesktop, zCRenderTarget* pTarget);

  // ---- The engine's interface -----------------------------------------------------------------------
  void PostCreate() override { Init(); }
  void Shutdown() override { ReleaseResources(); }
  void Update(const zSTimePair* pTime) override { FrameStep(pTime); }
  void DispatchMouse(void* pDesktop, zInt32 iX, zInt32 iY, const zSUiMouseRecord* pMouse) override {
    DispatchMouse(static_cast<zCUIDesktop*>(pDesktop), iX, iY, pMouse);
  }
  void DoubleClick(zInt32 iX, zInt32 iY, zUInt32 uButton) override { DispatchDoubleClick(iX, iY, uButton); }
  void Char(zCharA c) override { DispatchCharacter(c); }
  void KeyEvent(zUInt32 uKey, zUInt32 uUp) override { DispatchKey(zInt32(uKey), uUp != 0); }
  bool IsModalOpen() const override { return GetTopModal() != nullptr; }
  // A new desktop recorded with the engine window, appended to the desktops.
  void* CreateDesktop(zIEngineWindow* pWindow) override;
  zCMetaClass* GetDesktopClass() const override;
  void RemoveDesktop(void* pDesktop) override { RemoveDesktop(static_cast<zCUIDesktop*>(pDesktop)); }
  void SetDesktopSize(void* pDesktop, zInt32 iWidth, zInt32 iHeight) override;
  void RenderDesktop(void* pDesktop, void* pTarget) override;

  // ---- Windows and dialogs --------------------------------------------------------------------------
  void QueueDelete(zCUIWindow* pWindow);
  bool IsQueuedForDelete(const zCUIWindow* pWindow) const;
  // Every window's destructor calls it: the manager keeps no pointer to the window afterwards.
  void ForgetWindow(zCUIWindow* pWindow);
  void ShowModal(zCUIWindow* pWindow, bool bCentre, bool bAtMouse, zCUIDesktop* pDesktop);
  void ShowModalCentred(zCUIWindow* pWindow) { ShowModal(pWindow, true, false, FirstDesktop()); }
  void ShowModalInPlace(zCUIWindow* pWindow) { ShowModal(pWindow, false, false, FirstDesktop()); }
  void ShowModalAtPoint(zCUIWindow* pWindow) { ShowModal(pWindow, false, true, FirstDesktop()); }
  void CloseModal(zCUIWindow* pWindow);
  void CloseTopModal();
  void QueueTopModalDelete();
  // A modal message box with an "Ok" button on the first desktop.
  zCUIWindow* ShowMessage(const zCStringView& text);
  void QueueScriptWindowsDelete();
  // The "Ok" of a message box.
  void OnMessageOk(zSUIActionEvent* pEvent) {
    (void)pEvent;
    QueueTopModalDelete();
  }
  void MoveToolTipLabel(zCUIWindow* pDesktop);

  // ---- Access ---------------------------------------------------------------------------------------
  zCUIWindow* GetTopModal() const { return m_apModals.IsEmpty() ? nullptr : m_apModals.GetLast(); }
  zCUIWindow* GetKeyWindow() const { return m_pKeyWindow; }
  // The previous key window hears of the change first; the window that is key after its reaction
  // hears it gained the keyboard.
  void SetKeyWindow(zCUIWindow* pWindow);
  void MakeKeyWindow(zCUIWindow* pWindow) { SetKeyWindow(pWindow); }
  void SetCapture(zCUIWindow* pWindow) { m_pCapture = pWindow; }
  void ReleaseCapture() { m_pCapture = nullptr; }
  void SetMouseCapture(zCUIWindow* pWindow) { m_pCapture = pWindow; }
  void SetHoveredWindow(zCUIWindow* pWindow) { m_pHoverWindow = pWindow; }
  zCUIWindow* GetMouseWindow() const { return m_pCapture ? m_pCapture : m_pHoverWindow; }
  zSUIDefaults* GetDefaults() const { return m_pDefaults; }
  // The UI clock, seconds.
  zFloat GetTime() const { return m_oTime.m_fTime; }
  zCUIDesktop* FirstDesktop() const { return m_apDesktops.IsEmpty() ? nullptr : m_apDesktops[0]; }

  // ---- Fields, in order -----------------------------------------------------------------------------
  zUInt8 m_bBusy = 0;
  zCUIWindow* m_pPressWindow = nullptr;
  zInt32 m_iPressX = 0;
  zInt32 m_iPressY = 0;
  zSUIDragRecord m_oDrag;
  zUInt8 m_bDragAccepted = 0;
  zCUIWindow* m_pToolTipLabel = nullptr;
  zCUIWindow* m_pToolTipOwner = nullptr;
  zCUIWindow* m_pMovingWindow = nullptr;
  zCInt2 m_i2MoveCursor;
  zCInt2 m_i2MoveStart;
  zUInt8 m_bMoved = 0;
  zCTArray<zCUIWindow*> m_apModals;  // the top last
  zSUIDefaults* m_pDefaults;
  zUInt8 m_bReady = 0;
  zCTArray<zCUIDesktop*> m_apDesktops;
  zCTArray<zCUIWindow*> m_apScriptWindows;
  zCUIWindow* m_pKeyWindow = nullptr;
  zCUIWindow* m_pCapture = nullptr;
  zCTArray<zCUIWindow*> m_apDeleteQueue;
  zCUIWindow* m_pHoverWindow = nullptr;
  zCUIWindow* m_pKeyDispatchWindow = nullptr;
  zSTimePair m_oTime{};

 private:
  void HideToolTipLabelNow();
  static inline zCUIManager* s_pManager = nullptr;
};

// The widgets' name of the manager.
using zCUIWindowManager = zCUIManager;

// The root window of one engine window's tree: margins 0, the fixed layout, its own root.
class zCUIDesktop : public zCUIWindow {
  Z_REFLECT_OBJECT(zCUIDesktop, zCUIWindow, 0x221a128, concrete)

 public:
  zCUIDesktop();
  // The children go while the frame callback list they may be registered on still exists.
  ~zCUIDesktop() override { DeleteChildren(); }
  // Keeps the aspect ratio with the size.
  void SetRect(const zCIntRect& previous) override;
  // The background colour, when it is not wholly transparent.
  void Draw(zSUIRenderContext* pContext) override;
  void CallListeners(const zSTimePair* pTime) { m_oFrameCallbacks.Invoke(pTime); }

  zFloat m_fMouseX = 0.0f;
  zFloat m_fMouseY = 0.0f;
  zFloat m_fMouseDx = 0.0f;
  zFloat m_fMouseDy = 0.0f;
  zCUIFrameCallbackList m_oFrameCallbacks;
  zIEngineWindow* m_pEngineWindow = nullptr;
  zCColor m_cBackground{0.0f, 0.0f, 0.0f, 0.0f};
  zFloat m_fAspect = 1.0f;
};

zCUIDesktop* zNewUIDesktop();
// The maker the engine calls at start: the UI manager.
zIUIDesktop* zMakeUIManager(zIEngine& engine);
