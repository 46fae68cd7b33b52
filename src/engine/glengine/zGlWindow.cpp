/*
 * Joins a platform window and its GL context with a root UI desktop, a graphics view and a cache
 * of the GL state. Open builds these parts, Resize keeps view and desktop at the client size, and
 * Destroy takes everything down after telling the listeners. The cache describes this window's
 * context alone, so MakeCurrent switches context and cache together. Listeners for closing,
 * destruction and dropped files are walked by index, which lets a callback add further ones during
 * the walk.
 */
#include "engine/glengine/zGlWindow.h"

#include "common/core/zLog.h"
#include "common/files/zArchive.h"
#include "common/files/zFiles.h"
#include "engine/app/zEngine.h"
#include "engine/glrender/zGl2dRenderModule.h"
#include "engine/glrender/zGlStates.h"
#include "engine/render/zImage.h"
#include "engine/render/zRenderLayer.h"
#include "engine/render/zRenderTarget.h"
#include "engine/render/zRenderSettings.h"
#include "platform/time/zsysTime.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Icons wider or taller than this are not taken: the window system scales icons down anyway, and a
// damaged header must not make a huge buffer.
constexpr zInt32 kMaxIconSide = 1024;

// The icon is optional: a missing file passes silently, an unreadable one costs a log line, and
// the window opens in both cases.
void SetIconFromDataRoot(zwin::Window& window) {
  const zCString& root = zGetDataRoot();
  if (root.IsEmpty()) return;
  zCString path;
  path.AssignConcat(root, zWINDOW_ICON_FILE);
  if (!zIsFile(path)) return;
  zCTArray<zUInt8> rgba;
  zInt32 iWidth = 0, iHeight = 0;
  if (!zLoadWindowIcon(path, rgba, iWidth, iHeight)) {
    const zCStringView name = zPathFromDataRoot(path);
    zLogF(zSLogLevel::Error, "%.*s: is no image that can be read; the window has no icon", int(name.GetLength()), name.GetText());
    return;
  }
  window.SetIcon(rgba.GetItems(), iWidth, iHeight);
}

}  // namespace

// The bytes are tried as PNG first and then as BMP, whatever the file is called. The outputs are
// written after the last check has passed, so a failure leaves the caller's values untouched.
bool zLoadWindowIcon(const zCStringView& path, zCTArray<zUInt8>& rgba, zInt32& iWidth, zInt32& iHeight) {
  // Read quietly: the caller's one line tells the failure with what stands in.
  zCString bytes;
  if (!zReadWholeFile(zCString(path), bytes)) return false;
  zSRgbaImage image;
  if (!zLoadImageMemory(bytes.GetText(), bytes.GetLength(), zIMAGE_MEMORY_PNG, image) &&
      !zLoadImageMemory(bytes.GetText(), bytes.GetLength(), zIMAGE_MEMORY_BMP, image))
    return false;
  // Checked before the pixel buffer is sized: 1024 by 1024 passes and takes 4194304 bytes, a side
  // of 1025 is refused.
  if (image.m_uWidth > zUInt32(kMaxIconSide) || image.m_uHeight > zUInt32(kMaxIconSide)) return false;
  const zUInt uBytes = zUInt(image.m_uWidth) * zUInt(image.m_uHeight) * 4u;
  rgba.SetCount(uBytes);
  std::memcpy(rgba.GetItems(), image.m_pData, uBytes);
  iWidth = zInt32(image.m_uWidth);
  iHeight = zInt32(image.m_uHeight);
  return true;
}

// Deleting a window that is still open runs the full Destroy, destroy listeners included. After an
// earlier Destroy, the view pointer is null and the delete does nothing.
zCGlWindow::~zCGlWindow() {
  Destroy();
  delete m_pView;
}

bool zCGlWindow::Create(const zCStringView& caption, zInt32 iWidth, zInt32 iHeight, bool bFullScreen,
                        const zCStringView& displayDevice, bool bResizable) {
  zwin::WindowDesc desc;
  desc.caption.assign(caption.GetText(), caption.GetLength());
  desc.width = iWidth;
  desc.height = iHeight;
  desc.fullscreen = bFullScreen;
  desc.device.assign(displayDevice.GetText(), displayDevice.GetLength());
  desc.resizable = bResizable;
  // Returns before the title, the icon or the state cache is touched, so the cache that was
  // current stays so.
  if (!m_oWindow.Create(desc)) return false;
  m_sTitle = caption;
  SetIconFromDataRoot(m_oWindow);
  // The new context is current: GL and the cache start from the same known state.
  zSetCurrentGlStateCache(&m_oStateCache);
  zResetGlStates(m_oStateCache);
  return true;
}

bool zCGlWindow::Open(zIEngine* pEngine, zIUIDesktop* pUIManager, const zCStringView& caption, const zInt32* piSize,
                      bool bFullScreen, const zCStringView& displayDevice, bool bResizable) {
  // Remembered before Create, which leaves the new context current.
  zwin::Window* pPrevious = zwin::CurrentWindow();
  m_pEngine = pEngine;
  const zInt32 iWidth = piSize ? piSize[0] : 0;
  const zInt32 iHeight = piSize ? piSize[1] : 0;
  if (!Create(caption, iWidth, iHeight, bFullScreen, displayDevice, bResizable)) return false;
  m_iClientWidth = m_oWindow.ClientWidth();
  m_iClientHeight = m_oWindow.ClientHeight();
  m_pUIManager = pUIManager;
  if (m_pUIManager) {
    m_pRootUi = m_pUIManager->CreateDesktop(this);
    m_pUIManager->SetDesktopSize(m_pRootUi, m_iClientWidth, m_iClientHeight);
  }
  // The window object registered here is what UserData gives back, both to the message procedure
  // and to the next Open when it looks for the owner of the previous window.
  m_oWindow.SetMessageProc(&zGlEngineWndProc, this);
  MakeCurrent();
  m_pView = new zCGfxView();
  m_pView->m_uWidth = zUInt32(m_iClientWidth);
  m_pView->m_uHeight = zUInt32(m_iClientHeight);
  if (pPrevious && pPrevious != &m_oWindow) {
    // Going through the owner brings back its state cache together with its context; a platform
    // window without an owner has just its context restored.
    if (auto* pOwner = static_cast<zCGlWindow*>(pPrevious->UserData())) pOwner->MakeCurrent();
    else pPrevious->MakeCurrent();
  }
  return true;
}

void zCGlWindow::Destroy() {
  if (!m_oWindow.IsOpen()) return;
  // Called while context, desktop and view still exist, so listeners can use them for their own
  // cleanup.
  CallDestroyListeners();
  // The 2D module's copies of shrunk pictures are named in this context; kept past it, a later
  // context's texture of the same name would be read, or deleted, as one of them.
  zGlEmptyShrunkCopies(IsCurrent());
  // The cache is a member of this object, so a global pointer left on it would dangle once the
  // window is deleted.
  if (zGetCurrentGlStateCache() == &m_oStateCache && (zwin::MainWindow() == &m_oWindow || IsCurrent()))
    zSetCurrentGlStateCache(nullptr);
  // The platform window unbinds the context first when it is the main window.
  m_oWindow.Destroy();
  ReleaseResources();
}

// View and desktop change together, so the UI is laid out for the same size the view is drawn at.
// Both may be missing, after ReleaseResources or without a UI manager.
void zCGlWindow::Resize(zInt32 iWidth, zInt32 iHeight) {
  if (iHeight == 0 || (iWidth == m_iClientWidth && iHeight == m_iClientHeight)) return;
  m_iClientWidth = iWidth;
  m_iClientHeight = iHeight;
  if (m_pView) {
    m_pView->m_uWidth = zUInt32(iWidth);
    m_pView->m_uHeight = zUInt32(iHeight);
  }
  if (m_pUIManager && m_pRootUi) m_pUIManager->SetDesktopSize(m_pRootUi, iWidth, iHeight);
}

bool zCGlWindow::HasFocus() const { return m_oWindow.HasFocus(); }

// Both pointers are set to null, so this may run more than once: ReleaseUiRootAndRenderTarget can
// come first and Destroy later. The platform window and its context are not touched.
void zCGlWindow::ReleaseResources() {
  if (m_pUIManager && m_pRootUi) m_pUIManager->RemoveDesktop(m_pRootUi);
  m_pRootUi = nullptr;
  delete m_pView;
  m_pView = nullptr;
}

void zCGlWindow::GetPosition(zInt32& x, zInt32& y) const { m_oWindow.GetPosition(x, y); }
void zCGlWindow::SetPosition(zInt32 x, zInt32 y) { m_oWindow.SetPosition(x, y); }
void zCGlWindow::Activate() { m_oWindow.Activate(); }
void zCGlWindow::SetClientSize(zInt32 iWidth, zInt32 iHeight) { m_oWindow.SetClientSize(iWidth, iHeight); }
void zCGlWindow::GetSize(zInt32& iWidth, zInt32& iHeight) const { m_oWindow.GetSize(iWidth, iHeight); }
void zCGlWindow::GetBorders(zInt32& iLeft, zInt32& iTop, zInt32& iRight, zInt32& iBottom) const {
  m_oWindow.GetBorders(iLeft, iTop, iRight, iBottom);
}

void zCGlWindow::SetTitle(const zCStringView& title) {
  zIEngineWindow::SetTitle(title);
  // Built with an explicit length, since a string view need not end in a zero byte.
  m_oWindow.SetTitle(std::string(title.GetText(), title.GetLength()));
}

void zCGlWindow::Flush() {
  if (m_pEngine && m_pEngine->m_bQuit) return;
  zGlFlush();
}

void zCGlWindow::SwapBuffers() {
  if (m_pEngine && m_pEngine->m_bQuit) return;
  m_oWindow.SwapBuffers();
}

void zCGlWindow::MakeCurrent() {
  if (m_oWindow.IsCurrent()) {
    // Set even though the context is current already, because the global cache pointer may be on
    // another window's cache.
    zSetCurrentGlStateCache(&m_oStateCache);
    return;
  }
  // If the switch fails, the old context stays with its old cache; changing the cache alone would
  // make it describe the wrong context.
  if (m_oWindow.MakeCurrent()) zSetCurrentGlStateCache(&m_oStateCache);
}

void zCGlWindow::DrawLoadingProgress() {
  if (!g_oRenderSettings.m_bShowLoadingProgress || !m_oWindow.IsOpen()) return;
  // A 64-bit microsecond clock: a 32-bit one wraps after 71.6 minutes and would stall the bar.
  const zUInt64 uNow = zsys::MicroClock();
  // Zero marks that nothing has been drawn yet, so the first call draws at once. After that, a
  // call 4000 microseconds after the last draw is skipped and one after 10000 draws.
  if (m_uLastLoadingDrawUs != 0 && uNow - m_uLastLoadingDrawUs < 10000) return;
  m_uLastLoadingDrawUs = uNow;
  // Shows activity, not a real share of the work: each draw adds 0.02 and the bar starts over near
  // 1, after about 50 draws.
  m_fLoadingProgress = std::fmod(m_fLoadingProgress + 0.02f, 1.0f);

  MakeCurrent();
  zGlDrawLoadingBar(m_oStateCache, m_fLoadingProgress);
  // Keeps the window responding during a long load. Handlers run inside this call and a close
  // request may delete the window, so it has to stay the last statement.
  zwin::PumpEvents();
}

bool zCGlWindow::CallCloseListeners() {
  zSWindowCloseRequest request{this, false};
  for (zUInt i = 0; i < m_aCloseListeners.GetCount(); ++i) {
    // Copied out of the array, because a callback that adds a listener may make the array move its
    // storage. The same holds for the other indexed walks.
    const auto entry = m_aCloseListeners[i];
    entry.m_pfnCallback(entry.m_pUserData, request);
    if (request.m_bHandled) return true;
  }
  return false;
}

void zCGlWindow::CallDestroyListeners() {
  for (zUInt i = 0; i < m_aDestroyListeners.GetCount(); ++i) {
    const auto entry = m_aDestroyListeners[i];
    entry.m_pfnCallback(entry.m_pUserData, *this);
  }
}

void zCGlWindow::CallActivationListeners(bool bActive) {
  // Stored before the call, so a listener that reads m_bActive sees the new state.
  m_bActive = bActive ? 1 : 0;
  (bActive ? m_oActivationListeners : m_oDeactivationListeners).Invoke(*this);
}

// The shape is one global value, not kept per window: setting it through one window changes it for
// the others too.
zHCursor zCGlWindow::SetWindowCursor(zHCursor hCursor) {
  const zHCursor hPrevious = zGetCustomCursor();
  zSetCustomCursor(hCursor);
  return hPrevious;
}

void zCGlWindow::ClipCursor(bool bClip) {
  if (!bClip) {
    zReleaseCursorClip();
    return;
  }
  zInt32 x, y, iWidth, iHeight, iLeft, iTop, iRight, iBottom;
  GetPosition(x, y);
  GetSize(iWidth, iHeight);
  GetBorders(iLeft, iTop, iRight, iBottom);
  // For a window at 100, 50 of size 816 by 639 with borders 8, 31, 8, 8 (left, top, right, bottom)
  // the pointer is held from 108, 81 to 908, 681, which is a client area of 800 by 600.
  zClipCursor(x + iLeft, y + iTop, x + iWidth - iRight, y + iHeight - iBottom);
}

void zCGlWindow::CallDroppedFileListeners(const zCString& path) {
  const zUInt uCount = m_aDroppedFileListeners.GetCount();
  // The count taken at the start keeps out listeners added during the walk; the second test stops
  // the walk in time if the array has become shorter.
  for (zUInt i = 0; i < uCount && i < m_aDroppedFileListeners.GetCount(); ++i) {
    const auto entry = m_aDroppedFileListeners[i];
    entry.m_pfnCallback(entry.m_pUserData, path);
  }
}

void zEnumDisplayDevices(zCTArray<zSDisplayDevice>& out) {
  // Earlier content is dropped, so the result holds this enumeration alone, in the platform's
  // order.
  out.Clear();
  for (const zwin::DisplayDevice& d : zwin::EnumDisplayDevices()) {
    zSDisplayDevice device;
    device.m_sName = zCStringView(d.name.c_str(), zUInt32(d.name.size()));
    device.m_sDescription = zCStringView(d.description.c_str(), zUInt32(d.description.size()));
    device.m_iWidth = d.width;
    device.m_iHeight = d.height;
    device.m_iLeft = d.left;
    device.m_iTop = d.top;
    device.m_bPrimary = d.primary;
    out.Append(device);
  }
}
