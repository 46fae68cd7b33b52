#pragma once
// The single UI manager: key window, capture, moving window, tool tip, modal stack, the queue of
// windows to delete and the default font; and the desktop, the root window of one engine window's
// tree. The engine reaches the manager only through zIUIDesktop.

#include "common/core/zArray.h"
#include "engine/app/zEngineWindow.h"
#include "engine/ui/zUIWindow.h"

class zCUIManager : public zIUIDesktop {
 public:
  Z_HEAP_OPERATORS

  // Becomes the global manager.
  zCUIManager();
  zCUIManager(const zCUIManager&) = delete;
  zCUIManager& operator=(const zCUIManager&) = delete;
  // Destroys the tool-tip label and the queued windows and clears the global pointer.
  ~zCUIManager() override;

  static zCUIManager* Get() { return s_pManager; }

  // The frame step's start: stores the time pair, then destroys the queued windows in order (a
  // modal one leaves the modal stack first).
  void FrameStep(const zSTimePair* pTime);
  void Update(const zSTimePair* pTime) override { FrameStep(pTime); }
  bool IsModalOpen() const override { return GetTopModal() != nullptr; }

  // Appends the window to the delete queue.
  void QueueDelete(zCUIWindow* pWindow);
  // Every window's destructor calls it: the manager keeps no pointer to the window afterwards.
  void ForgetWindow(zCUIWindow* pWindow);
  zCUIWindow* GetTopModal() const { return m_apModals.IsEmpty() ? nullptr : m_apModals.GetLast(); }

  zUInt8 m_bBusy = 0;
  zCUIWindow* m_pToolTipLabel = nullptr;
  zCUIWindow* m_pToolTipOwner = nullptr;
  zCUIWindow* m_pMovingWindow = nullptr;
  zUInt8 m_bMoved = 0;
  zCTArray<zCUIWindow*> m_apModals;  // the top last
  zCTResourceRef<zCFont> m_rDefaultFont;
  zCTArray<zCUIWindow*> m_apScriptWindows;
  zCUIWindow* m_pKeyWindow = nullptr;
  zCUIWindow* m_pCapture = nullptr;
  zCTArray<zCUIWindow*> m_apDeleteQueue;
  zCUIWindow* m_pHoverWindow = nullptr;
  zCUIWindow* m_pKeyDispatchWindow = nullptr;
  zSTimePair m_oTime{};

 private:
  static inline zCUIManager* s_pManager = nullptr;
};

// The root window of one engine window's tree: margins 0, the fixed layout, its own root.
class zCUIDesktop : public zCUIWindow {
  Z_REFLECT_OBJECT(zCUIDesktop, zCUIWindow, 0x221a128, concrete)

 public:
  zCUIDesktop();
  // Keeps the aspect ratio with the size.
  void SetRect(const zCIntRect& previous) override;

  zFloat m_fMouseX = 0.0f;
  zFloat m_fMouseY = 0.0f;
  zFloat m_fMouseDx = 0.0f;
  zFloat m_fMouseDy = 0.0f;
  zCUIFrameCallbackList m_oFrameCallbacks;
  zIEngineWindow* m_pEngineWindow = nullptr;
  zCColor m_cBackground{0.0f, 0.0f, 0.0f, 0.0f};
  zFloat m_fAspect = 1.0f;
};
