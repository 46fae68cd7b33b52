#pragma once
// The base of every window of the UI toolkit and of the game's HUD widgets: a node of a window tree
// (parent, ordered children, the desktop at the root), a rectangle relative to the parent's client
// origin, margins, anchor distances and attach flags, automatic sizing, a shared layout object,
// visibility, a title, a font and eleven listener slots through which other objects observe it.
//
// Windows live in the engine heap and are never copied. A window that the UI may still dispatch to
// during the current frame is not destroyed directly but queued on the manager
// (zCUIManager::QueueDelete) and destroyed at the start of the next UI frame step.

#include "common/core/zCallbackList.h"
#include "common/core/zFrameUpdater.h"
#include "common/core/zHeap.h"
#include "common/core/zString.h"
#include "common/core/zTypes.h"
#include "common/files/zResource.h"
#include "common/math/zColor.h"
#include "common/math/zIntRect.h"
#include "common/reflection/zSerializable.h"
#include "common/reflection/zTriBool.h"
#include "engine/app/zFrameStep.h"
#include "engine/render/z2dRenderModule.h"
#include "engine/render/zFont.h"

#include <cstdint>
#include <utility>

class zCUIWindow;
class zCUIDesktop;
class zIUILayout;
struct zSUIDragRecord;
class zCRenderTarget;

// What every drawing operation of a window tree is handed: the 2D module with its scale and offset
// first (code that knows only the 2D draw context reads the record so), then the screen position of
// the window being drawn and of its client area, its clip rectangle (intersected with its clipping
// ancestors'), and the target the UI is drawn into.
struct zSUIRenderContext {
  zS2dDrawContext m_oDraw;
  zCInt2 m_i2Origin;
  zCInt2 m_i2ContentOrigin;
  zCIntRect m_oClip;
  zCRenderTarget* m_pTarget = nullptr;
  // The clip the module holds now; the module keeps one rectangle, so a window that clips puts
  // back its outer window's on the way out.
  zCIntRect m_oModuleClip;
  zUInt8 m_bModuleClip = 0;

  zI2dRenderModule* GetModule() const { return m_oDraw.m_pModule; }
  // Clips the module to the rectangle (context coordinates) and remembers it as the module's clip.
  void SetModuleClip(const zCIntRect& clip);
  // After a window drew a 3D view in the middle of the tree: the render module's 2D state over the
  // main view again, and the module's clip as it was.
  void Restart2d();
};

// Turns a press of a listened button on a widget and its release over it into one click. A press
// that left the widget and came back while still held is armed again; a release after the pointer
// left never reaches the widget.
class zCUIClickTracker {
 public:
  virtual ~zCUIClickTracker() = default;
  // Called with every mouse record routed to the widget; true on a click.
  virtual bool OnMouse(const zSUIMouseState& mouse);
  // The pointer left the widget: disarmed, the press kept.
  virtual void Reset();
  // True on the release of a listened button that was pressed before.
  bool Update(zInt32 iX, zInt32 iY, const zSUIMouseState* pMouse) {
    (void)iX, (void)iY;
    return OnMouse(*pMouse);
  }

  zUInt8 m_bListenLeft = 1;
  zUInt8 m_bListenRight = 1;
  zUInt8 m_bPressed = 0;
  zUInt8 m_bArmed = 0;
  zUInt8 m_bOver = 0;
};

// ---------------------------------------------------------------------------------------------------
// Event records: each begins with the window concerned.

struct zSUIEvent {
  zCUIWindow* m_pWindow = nullptr;
  zInt32 m_iX = 0;
  zInt32 m_iY = 0;
  zSUIMouseState m_oMouse{};
  // A handler that consumes a double click clears it, so the dispatch stops climbing to the parent.
  zUInt8 m_bContinue = 1;
};

struct zSUIKeyEvent {
  zCUIWindow* m_pWindow = nullptr;
  zUInt8 m_bHandled = 0;
  zInt32 m_iKey = 0;  // typed characters carry key id 0
  zCharA m_cChar = 0;
  zUInt8 m_bReleased = 0;
  zUInt8 m_bStop = 0;
};

struct zSUIDragEvent {
  zCUIWindow* m_pWindow = nullptr;
  zInt32 m_iX = 0;
  zInt32 m_iY = 0;
  zSUIDragRecord* m_pDrag = nullptr;
  zUInt8 m_bAccepted = 0;
  zUInt8 m_bDropped = 0;
  zUInt8 m_bStarted = 0;
  zCString m_sStatus;
};

// Action: 1 for a click or a confirmed text, 0 for a text change.
struct zSUIActionEvent {
  zCUIWindow* m_pWindow = nullptr;
  zUInt8 m_bFlag = 0;
};

// Visibility: a listener that sets the handled flag cancels the change.
struct zSUIVisibilityEvent {
  zCUIWindow* m_pWindow = nullptr;
  zUInt8 m_bHandled = 0;
  zUInt8 m_bVisible = 0;
};

struct zSUIDrawEvent {
  zCUIWindow* m_pWindow = nullptr;
  zSUIRenderContext* m_pContext = nullptr;
};

// Keyboard: the other window is the window itself on a gain, the new key window on a loss.
struct zSUIKeyboardEvent {
  zCUIWindow* m_pWindow = nullptr;
  zUInt8 m_bHandled = 0;
  zCUIWindow* m_pOther = nullptr;
  zUInt8 m_bGained = 0;
};

// Tool-tip request and hide: the request's listener may hand back a custom tool-tip window.
struct zSUIToolTipEvent {
  zCUIWindow* m_pWindow = nullptr;
  zUInt8 m_bHandled = 0;
  zUInt8 m_bFlag = 1;
  zCUIWindow* m_pToolTip = nullptr;
};

struct zSUIRectEvent {
  zCUIWindow* m_pWindow = nullptr;
  zCIntRect m_oPrevious;
};

// A listener slot: a flag set once a listener is bound, then the bound callback.
template <class TRecord>
struct zSTUIListener {
  zUInt8 m_bSet = 0;
  zSTCallback<void(TRecord*)> m_oCallback;

  void Bind(const zSTCallback<void(TRecord*)>& callback) {
    m_oCallback = callback;
    m_bSet = callback.IsSet() ? 1 : 0;
  }
  void Fire(TRecord* pRecord) const {
    if (m_bSet) m_oCallback.Invoke(pRecord);
  }
};

// ---------------------------------------------------------------------------------------------------
// Timers bound to a window and stepped by its desktop's frame callback list.

class zCUIWindowTimer {
 public:
  Z_HEAP_OPERATORS

  virtual ~zCUIWindowTimer() = default;
  virtual void OnAttached() {}
  virtual void OnDetached() {}
  virtual void Begin(const zSTimePair* pTime) { (void)pTime; }
  virtual void End(const zSTimePair* pTime) { (void)pTime; }
  // True once the timer is finished.
  virtual bool Update(const zSTimePair* pTime) = 0;

  // Begins the timer once, updates it and, when it reports finished, ends and detaches it.
  void Step(const zSTimePair* pTime);
  zSTCallback<void(const zSTimePair*)> GetStepCallback() {
    return zSTCallback<void(const zSTimePair*)>::Bind<&zCUIWindowTimer::Step>(this);
  }

  zCUIWindowTimer* m_pNext = nullptr;
  zCUIWindow* m_pWindow = nullptr;
  zUInt8 m_bOwned = 0;  // destroyed when detached
  zUInt8 m_bBegun = 0;
};

// The frame callback list of a desktop: fades and timers, each called with the time pair.
using zCUIFrameCallbackList = zCTCallbackList<const zSTimePair*>;

// ---------------------------------------------------------------------------------------------------
// The window

// The child list of a window. The last child's next link is the end marker, never null.
struct zSUIChildList {
  zCUIWindow* m_pFirst;
  zCUIWindow* m_pLast = nullptr;
  zUInt32 m_uCount = 0;
};

// Attach flags: the edges of the parent a window keeps its distance to.
inline constexpr zUInt32 zUI_ATTACH_TOP = 1;
inline constexpr zUInt32 zUI_ATTACH_BOTTOM = 2;
inline constexpr zUInt32 zUI_ATTACH_LEFT = 4;
inline constexpr zUInt32 zUI_ATTACH_RIGHT = 8;

class zCUIWindow : public zIBase {
  Z_REFLECT_OBJECT(zCUIWindow, zCNullClass, 0x168b, concrete)

 public:
  // The engine heap's operators, on a cache line's start: the fields a layout pass touches then
  // take two lines of each window and not three or four.
  static void* operator new(std::size_t size) {
    if (void* p = ::zAllocAligned(size, 64)) return p;
    throw std::bad_alloc();
  }
  static void* operator new(std::size_t, void* where) noexcept { return where; }
  static void operator delete(void* p) noexcept { ::zFree(p); }
  static void operator delete(void*, void*) noexcept {}

  // Label "Window" and the script functions (zUIScriptFunctions.cpp).
  static void StaticConstructor(zCMetaClass* meta);

  zCUIWindow();
  zCUIWindow(const zCUIWindow&) = delete;
  zCUIWindow& operator=(const zCUIWindow&) = delete;
  ~zCUIWindow() override;

  // The end marker of a child list: all bits set.
  static zCUIWindow* EndMarker() { return reinterpret_cast<zCUIWindow*>(~std::uintptr_t(0)); }

  // ---- Virtual operations, in slot order ----------------------------------------------------------
  virtual void OnMouseEvent(zSUIDragEvent* pEvent);
  virtual void HandleMouse(zSUIEvent* pEvent);
  virtual void HandleKey(zSUIKeyEvent* pEvent);
  virtual void OnAction(zSUIActionEvent* pEvent);
  virtual void UpdateContentSize();
  virtual void OnChildAdded(zCUIWindow* pChild);
  virtual void OnAttached();
  virtual void SetTitle(const zCStringView& title);
  virtual bool ContainsPoint(zInt32 iX, zInt32 iY) const;
  virtual zCUIWindow* FindWindowAt(zInt32 iX, zInt32 iY);
  virtual void RouteDrag(zInt32 iX, zInt32 iY, const zSUIMouseState* pMouse, zSUIDragRecord* pDrag);
  virtual void RouteMouse(zInt32 iX, zInt32 iY, const zSUIMouseState* pMouse);
  virtual void OnMouseLeave();
  virtual void Relayout();
  virtual void SetRect(const zCIntRect& previous);
  virtual void OnKeyboardGained(zCUIWindow* pNewKey);
  virtual void OnKeyboardLost(zCUIWindow* pNewKey);
  virtual void SetTextColor(const zCColor& color);
  virtual void ApplyIniProperties();
  virtual void Render(zSUIRenderContext* pContext);
  virtual void Draw(zSUIRenderContext* pContext);

  // The window's own drawing inside Render, when no custom drawing is bound.
  void DrawContent(zSUIRenderContext* pContext) { Draw(pContext); }
  // Older names used by the widgets' callers.
  void SetAlpha(zFloat fOpacity) { SetOpacity(fOpacity); }
  void Notify(zSUIActionEvent* pEvent) { OnAction(pEvent); }

  // ---- Tree -----------------------------------------------------------------------------------------
  static void SetParent(zCUIWindow* pWindow, zCUIWindow* pParent);
  static void RemoveChild(zCUIWindow* pParent, zCUIWindow* pChild);
  void SetParent(zCUIWindow* pParent) { SetParent(this, pParent); }
  void DeleteChildren();
  static void SetRoot(zCUIWindow* pWindow, zCUIWindow* pDesktop);
  void BringToFront();
  void SendToBack();
  zCUIWindow* GetTopAncestor() const;
  zCUIWindow* FindChild(const zCStringView& name) const;
  zCUIWindow* FindCommandButton(std::uintptr_t uId) const;
  zCUIWindow* FindDescendant(const zCStringView& name) const;
  zCUIWindow* FindByPath(const zCStringView& path) const;
  void SetIniFile(const zCString* psPath);
  void SetSectionName(const zCStringView& name);
  // The ini properties of the window, then of every descendant, depth first; the window keeps the
  // size it had.
  void ReapplyIniProperties();
  void SetToolTipText(const zCStringView& text);
  const zCTResourceRef<zCFont>* GetFont() const;
  // That font when it is loaded, else null.
  const zCFont* PeekFont() const;
  // The line height of that font; 0 while there is none or it is not loaded.
  zInt32 GetFontLineHeight() const;
  void SetFont(const zCTResourceRef<zCFont>& font);
  // The font a resource path text names; a text that is no resource path changes nothing. Such texts
  // come from scripts and description files: they are read only as paths inside the archives.
  void SetFontFromPath(const zCStringView& text);
  void SetOpacity(zFloat fOpacity);
  zFloat GetEffectiveOpacity() const;
  bool IsVisibleInTree() const;
  bool IsEnabledInTree() const;
  bool IsInteractiveInTree() const;
  void AttachTimer(zCUIWindowTimer* pTimer);
  static void DetachTimer(zCUIWindowTimer* pTimer);
  void UpdateContentSizeRecursive();
  // Shows or hides the window at once or with its fade; the visibility listener may refuse the
  // change. A window that ends up hidden gives up the tool tip and the key window either way.
  void SetVisible(bool bVisible, bool bImmediate = true);
  void ShowNow() { SetVisible(true, true); }
  void SetVisibleNow(bool bVisible) { SetVisible(bVisible, true); }
  void SetVisibleFaded(bool bVisible) { SetVisible(bVisible, false); }
  void HideNow();
  // The skin frame of a style over the window's rectangle; opacity 0 takes the window's own.
  void DrawFrame(zSUIRenderContext* pContext, zInt32 iStyle, zFloat fOpacity);
  // A scroll strip 10 pixels wide down the right edge of the box at the origin (context
  // coordinates): white, outlined in grey, with a grey thumb whose top lies at the position
  // fraction of the box's height and whose length is the size fraction of it.
  static void DrawScrollIndicator(zFloat fPosition, zFloat fSize, const zCInt2& origin, zSUIRenderContext* pContext,
                                  const zCInt2& size);
  // The tool tip of the window at a point of its client area.
  void ShowToolTip(zInt32 iX, zInt32 iY);
  void HideToolTip();
  bool IsKeyWindow() const;
  // A strict ancestor of the key window.
  bool ContainsKeyWindow() const;
  // Directional navigation among navigable windows: the nearest in the direction, searching the
  // parent's children, then their subtrees, then further up.
  zCUIWindow* FindNeighbour(const zCVec2& direction);
  zCUIWindow* FindSibling(const zCVec2& direction);
  zCUIWindow* FindFirstNavigable();
  // Older names of the widgets' callers.
  void MakeKeyWindow();
  // A flash window over this window's client area, or over an area at an offset from its client
  // origin, under the parent (null: the window's desktop).
  zCUIWindow* Flash(zCUIWindow* pParent);
  zCUIWindow* FlashArea(const zCInt2& offset, const zCInt2& size, zCUIWindow* pParent);

  bool HasChildren() const { return m_oChildren.m_uCount != 0; }
  zCUIWindow* GetFirstChild() const { return m_oChildren.m_pFirst; }
  static bool IsEnd(const zCUIWindow* p) { return p == EndMarker(); }

  // ---- Geometry -------------------------------------------------------------------------------------
  zInt32 GetX() const { return m_oRect.m_i2TopLeft.m_iX; }
  zInt32 GetY() const { return m_oRect.m_i2TopLeft.m_iY; }
  zInt32 GetWidth() const { return m_oRect.m_i2Size.m_iX; }
  zInt32 GetHeight() const { return m_oRect.m_i2Size.m_iY; }
  zInt32 GetClientWidth() const { return GetWidth() - m_iMarginLeft - m_iMarginRight; }
  zInt32 GetClientHeight() const { return GetHeight() - m_iMarginTop - m_iMarginBottom; }

  void SetSize(zInt32 iWidth, zInt32 iHeight);
  void SetWidth(zInt32 iWidth);
  void SetHeight(zInt32 iHeight);
  void SetSizeRaw(zInt32 iWidth, zInt32 iHeight);
  void SetRelativeWidth(zFloat fFactor);
  void SetRelativeHeight(zFloat fFactor);
  void SetRelativeSize(zFloat fX, zFloat fY);
  void SetContentMinSize(zInt32 iWidth, zInt32 iHeight);
  zCInt2 GetMinimumSize() const;
  zCInt2 GetPreferredSize() const;
  void AutoSize();

  void SetPosition(zInt32 iX, zInt32 iY);
  void SetRelativePosition(zFloat fX, zFloat fY);
  void FitToParent();
  void AlignLeft();
  void AlignTop();
  void AlignRight();
  void AlignBottom();
  void CenterHorizontally();
  void CenterVertically();
  void CenterInParent();
  void FitInParentKeepingAspect();
  void ClampToParent(bool bShrink);
  void PlaceBeside(const zCIntRect& rect);
  void SetPositionSnapped(zInt32 iX, zInt32 iY);
  zCInt2 GetScreenPosition() const;
  zCInt2 ToScreen(zInt32 iX, zInt32 iY) const;
  zCInt2 GetChildrenExtent() const;

  void SetAttachFlags(zUInt32 uFlags);
  void SetAttach(zUInt32 uFlags, bool bStore);

  void Layout(bool bMeasure);
  void UpdateLayout();
  void SuspendLayout() { m_bLayoutSuspended = 1; }
  void ResumeLayout();
  // Moves and resizes the attached children by the change of the rectangle since the previous one
  // was recorded (the anchored arrangement of the fixed and anchor layouts). Inline: most windows of
  // a pass are leaves that did not move, and a pass asks each of them.
  void ArrangeByAnchors() {
    const zInt32 iDx = GetX() + GetWidth() - (m_oPrevRect.GetLeft() + m_oPrevRect.m_i2Size.m_iX);
    const zInt32 iDy = GetY() + GetHeight() - (m_oPrevRect.GetTop() + m_oPrevRect.m_i2Size.m_iY);
    if (iDx == 0 && iDy == 0) return;
    // Recorded at once: an ancestor's pass arranges again before anyone records its rectangle, and
    // must not move the attached children a second time.
    m_oPrevRect = m_oRect;
    if (!IsEnd(m_oChildren.m_pFirst)) MoveAttachedChildren(iDx, iDy);
  }

  // ---- Field accessors: plain stores and reads, no relayout and no event unless said -------------
  void SetPosition(const zCInt2& position) { SetPosition(position.m_iX, position.m_iY); }
  void SetX(zInt32 iX) { m_oRect.m_i2TopLeft.m_iX = iX; }
  void SetY(zInt32 iY) { m_oRect.m_i2TopLeft.m_iY = iY; }
  void SetSize(const zCInt2& size) { SetSize(size.m_iX, size.m_iY); }
  void SetFadeDuration(zFloat fSeconds) { m_fFadeDuration = fSeconds; }
  // The spacing is the distance the layouts keep around the window (its anchor distances).
  void SetSpacing(zInt32 iLeftRight, zInt32 iTopBottom) {
    m_iAnchorLeft = m_iAnchorRight = iLeftRight;
    m_iAnchorTop = m_iAnchorBottom = iTopBottom;
  }
  void SetSpacing(zInt32 iAll) { SetSpacing(iAll, iAll); }
  void SetSpacingLeftRight(zInt32 iLeft, zInt32 iRight) {
    m_iAnchorLeft = iLeft;
    m_iAnchorRight = iRight;
    m_iAnchorTop = m_iAnchorBottom = 0;
  }
  void SetMargins(zInt32 iAll) { m_iMarginLeft = m_iMarginRight = m_iMarginTop = m_iMarginBottom = iAll; }
  void SetRightBottomMargins(zInt32 iRight, zInt32 iBottom) {
    m_iMarginLeft = m_iMarginTop = 0;
    m_iMarginRight = iRight;
    m_iMarginBottom = iBottom;
  }
  // The minimum and content sizes apply at once to the automatically sized sides.
  void SetMinSize(zInt32 iWidth, zInt32 iHeight) {
    m_iMinWidth = iWidth;
    m_iMinHeight = iHeight;
    AutoSize();
  }
  void SetMinSize(const zCInt2& size) { SetMinSize(size.m_iX, size.m_iY); }
  void SetMinWidth(zInt32 iWidth) {
    m_iMinWidth = iWidth;
    AutoSize();
  }
  void SetContentSize(zInt32 iWidth, zInt32 iHeight) { SetContentMinSize(iWidth, iHeight); }
  void SetLayout(zIUILayout* pLayout) { m_pLayout = pLayout; }
  void Show() { SetVisible(true, true); }
  void Hide() { SetVisible(false, true); }
  void SetTakesMouse(bool bTakes) { m_bInteractive = bTakes ? 1 : 0; }
  // Stores the flags only; both sides of an axis turn its automatic size off.
  void SetAttach(zUInt32 uFlags) { SetAttachFlags(uFlags); }
  void SetBlocked(bool bBlocked) { m_bBlocked = bBlocked ? 1 : 0; }
  void SetModalExempt(bool bExempt) { m_bModal = bExempt ? 1 : 0; }
  // The parent pointer alone: the child lists stay as they are.
  void SetParentPointer(zCUIWindow* pParent) { m_pParent = pParent; }
  void SetSquare() { m_iSquare = 1; }
  void SetAutoWidth(bool bAuto) { m_bAutoWidth = bAuto ? 1 : 0; }
  void SetAutoHeight(bool bAuto) { m_bAutoHeight = bAuto ? 1 : 0; }
  void SetEnabled(bool bEnabled) { m_bEnabled = bEnabled ? 1 : 0; }
  void SetClipping(bool bClip) { m_bClipChildren = bClip ? 1 : 0; }
  void SetNavigable(bool bNavigable) { m_bNavigable = bNavigable ? 1 : 0; }
  void SetHAlign(zInt32 iAlign) { m_iHAlign = iAlign; }
  void SetVAlign(zInt32 iAlign) { m_iVAlign = iAlign; }
  void SetRotation(zFloat fRadians) { m_fRotation = fRadians; }
  // Pointer-sized: the command bar keeps its command here.
  void SetWindowId(std::uintptr_t uId) { m_uId = uId; }

  zInt32 GetRight() const { return GetX() + GetWidth(); }
  zInt32 GetLeftMargin() const { return m_iMarginLeft; }
  zInt32 GetTopMargin() const { return m_iMarginTop; }
  zCInt2 GetMarginTopLeft() const { return zCInt2(m_iMarginLeft, m_iMarginTop); }
  zInt32 GetWidthLessRightMargin() const { return GetWidth() - m_iMarginRight; }
  zInt32 GetHeightLessBottomMargin() const { return GetHeight() - m_iMarginBottom; }
  zInt32 GetInnerWidth() const { return GetClientWidth(); }
  zInt32 GetInnerHeight() const { return GetClientHeight(); }
  zCInt2 GetInnerSize() const { return zCInt2(GetClientWidth(), GetClientHeight()); }
  zCInt2 GetContentOrMinSize() const {
    return zCInt2(m_iContentMinWidth > m_iMinWidth ? m_iContentMinWidth : m_iMinWidth,
                  m_iContentMinHeight > m_iMinHeight ? m_iContentMinHeight : m_iMinHeight);
  }
  zCInt2 GetMinSizeWithMargins() const { return GetMinimumSize(); }
  zCUIWindow* GetParent() const { return m_pParent; }
  zCUIWindow* GetRoot() const { return m_pDesktop; }
  zIUILayout* GetLayout() const { return m_pLayout; }
  zFloat GetAlpha() const { return m_fOpacity; }
  zUInt32 GetAttach() const { return m_uAttach; }
  bool HasAttach(zUInt32 uFlags) const { return (m_uAttach & uFlags) != 0; }
  bool IsVisible() const { return m_bVisible != 0; }
  bool TakesMouse() const { return m_bInteractive != 0; }
  bool IsAutoWidth() const { return m_bAutoWidth != 0; }
  bool IsAutoHeight() const { return m_bAutoHeight != 0; }
  bool IsHovered() const { return m_bHovered != 0; }
  bool IsClipping() const { return m_bClipChildren != 0; }
  bool IsLayoutSuspended() const { return m_bLayoutSuspended != 0; }
  bool IsModalExempt() const { return m_bModal != 0; }
  bool IsSquare() const { return m_iSquare != 0; }
  bool IsNavigable() const { return m_bNavigable != 0; }
  bool IsEnabled() const { return m_bEnabled != 0; }
  bool IsInputEnabled() const { return m_bEnabled && !m_bBlocked; }
  bool IsInputEnabledInTree() const { return IsInteractiveInTree(); }
  zInt32 GetHAlign() const { return m_iHAlign; }
  zInt32 GetVAlign() const { return m_iVAlign; }
  const zCString* GetIniHolder() const { return m_psIniFile; }
  bool HasIniHolder() const { return m_psIniFile != nullptr; }
  // A strict ancestor: the parent, its parent and so on; never the window itself.
  bool IsDescendantOf(const zCUIWindow* pWindow) const {
    for (const zCUIWindow* p = m_pParent; p; p = p->m_pParent)
      if (p == pWindow) return true;
    return false;
  }
  // A drag has started from this window (HandleMouse): the drag-event listener hears it.
  void NotifyDragStart(zSUIDragEvent* pEvent) { OnMouseEvent(pEvent); }

  zCString& GetTitleRef() { return m_sTitle; }
  std::uintptr_t& GetWindowIdRef() { return m_uId; }
  zCColor& GetTextColorRef() { return m_cTextColor; }
  // ---- The "Window" script functions ----------------------------------------------------------------
  // Paths are resource paths inside the archives, never file paths: scripts come with levels.
  zCTypedPtr Sc_AddPicture(zSz pszTexturePath);
  zCTypedPtr Sc_AddLabel(zSz pszText);
  void Sc_SetFont(zSz pszFontPath);
  void Sc_SetTitle(zSz pszTitle);
  void Sc_SetPosition(zInt32 iX, zInt32 iY);
  void Sc_SetSize(zInt32 iWidth, zInt32 iHeight);
  zInt32 Sc_GetWidth();
  zInt32 Sc_GetHeight();
  void Sc_Delete();
  void Sc_SetTextColor(zInt32 iRed, zInt32 iGreen, zInt32 iBlue);

  // ---- Fields ----------------------------------------------------------------------------------------
  // What a layout pass reads and writes comes first, by cache line (with the object 64-byte
  // aligned): a pass visits each window twice, and the rest of a window is cold then.
  // Line 0, beside the table pointer: what no pass over a list of plain leaves reads.
  zCUIWindow* m_pPrevSibling = nullptr;
  zSUIChildList* m_pOwnerList = nullptr;
  zCUIWindow* m_pDesktop = nullptr;
  zCUIWindow* m_pParent = nullptr;
  const zCString* m_psIniFile = nullptr;
  zUInt32 m_uAttach = 0;
  // Read only when the addresses are renewed.
  mutable zUInt32 m_uChildAheadCapacity = 0;
  zInt32 m_iScrollX = 0;
  zInt32 m_iScrollY = 0;
  // Line 1: all that measuring a plain leaf reads (what decides how a window is measured, its
  // margins, minimum sizes and anchor distances), so that a list's measure of its leaves touches one
  // line of each.
  zIUILayout* m_pLayout;
  zInt32 m_iSquare = 0;
  zUInt8 m_bAutoWidth = 1;
  zUInt8 m_bAutoHeight = 1;
  zUInt8 m_bVisible = 1;
  zUInt8 m_bLayoutSuspended = 0;
  zInt32 m_iMarginLeft = 5;
  zInt32 m_iMarginRight = 5;
  zInt32 m_iMarginTop = 5;
  zInt32 m_iMarginBottom = 5;
  zInt32 m_iMinWidth = 0;
  zInt32 m_iMinHeight = 0;
  zInt32 m_iContentMinWidth = 0;
  zInt32 m_iContentMinHeight = 0;
  zInt32 m_iAnchorLeft = 0;
  zInt32 m_iAnchorRight = 0;
  zInt32 m_iAnchorTop = 0;
  zInt32 m_iAnchorBottom = 0;
  // Line 2: what placing a window reads and writes (its rectangles), and the links. A list that
  // kept its leaves' records from its measure places each leaf touching this line alone.
  zCIntRect m_oRect{0, 0, 5, 5};
  zCIntRect m_oPrevRect;
  zCUIWindow* m_pNextSibling = nullptr;
  zSUIChildList m_oChildren;
  // Line 3: what a list's walk starts from.
  // The preferred size measured in a layout pass, valid while the pass's epoch is the one stamped.
  mutable zCInt2 m_i2PassPreferredSize;
  // The children's addresses in list order as a layout pass last found them, read to fetch the
  // children's fields ahead of the walk: following the sibling links alone waits for each child's
  // memory before the next child's address is known. They may be out of date (a walk that finds
  // them so renews them at the next walk); a walk goes to an address only after the link before it
  // named it, except a list's arranging from the records its measure kept in the same pass, which
  // found every address in order, and a measure while no child list anywhere changed since they
  // were found (zUIChildListVersion). Engine heap, owned.
  mutable zUInt32 m_uChildAheadCount = 0;
  mutable zUInt8 m_bChildAheadStale = 0;
  // Every child was a leaf when the addresses were found, and they are all of them.
  mutable zUInt8 m_bChildAheadLeaves = 0;
  mutable zUInt64 m_uPassEpoch = 0;
  mutable zCUIWindow** m_ppChildAhead = nullptr;
  // Beside the kept addresses (same allocation), one record per child that a list's measure
  // filled when every child was a plain leaf: the rectangle the list's arranging gives that child,
  // but for what the list's own size adds to it (see the list layouts). Valid in the layout pass of
  // the epoch stamped, where the list's arranging finishes them instead of measuring each child
  // again.
  mutable zCIntRect* m_poChildKeptRect = nullptr;
  mutable zUInt64 m_uChildSizeEpoch = 0;
  // The child-list version the addresses were found at.
  mutable zUInt64 m_uChildAheadVersion = 0;

  zSTUIListener<zSUIActionEvent> m_oOnAction;
  zSTUIListener<zSUIEvent> m_oOnMouse;
  zSTUIListener<zSUIKeyEvent> m_oOnKeyBefore;
  zSTUIListener<zSUIKeyEvent> m_oOnKeyAfter;
  zSTUIListener<zSUIVisibilityEvent> m_oOnVisibility;
  zSTUIListener<zSUIDrawEvent> m_oOnDraw;
  zSTUIListener<zSUIKeyboardEvent> m_oOnKeyboard;
  zSTUIListener<zSUIToolTipEvent> m_oOnToolTipRequest;
  zSTUIListener<zSUIToolTipEvent> m_oOnToolTipHide;
  zSTUIListener<zSUIDragEvent> m_oOnMouseEvent;
  zSTUIListener<zSUIRectEvent> m_oOnRectChanged;

  zCUIWindow* m_pCustomToolTip = nullptr;  // owned
  zCString m_sToolTip;
  zInt32 m_iHAlign = 0;
  zInt32 m_iVAlign = 1;
  zCColor m_cTextColor{0.0f, 0.0f, 0.0f, 1.0f};
  zCString m_sTitle;
  zCTResourceRef<zCFont> m_rFont;
  zUInt8 m_bClipChildren = 1;
  zUInt8 m_bDraggable = 0;
  zUInt8 m_bHovered = 0;
  zUInt8 m_bEnabled = 1;
  zUInt8 m_bInteractive = 1;
  // Pointer-sized: the command bar keeps pointers in it.
  std::uintptr_t m_uId = 0;
  zInt32 m_iPositionGrid = 1;
  zFloat m_fTargetOpacity = 1.0f;
  zFloat m_fFadeDuration = 0.0f;
  zFloat m_fRotation = 0.0f;
  zUInt8 m_bNavigable = 0;
  zCString m_sSectionName;
  zUInt8 m_bBlocked = 0;
  zUInt8 m_bModal = 0;
  zFloat m_fOpacity = 1.0f;
  zFloat m_fFadeTime = 0.0f;
  zFloat m_fFadeStartOpacity = 0.0f;
  zCUIFrameCallbackList* m_pFadeList = nullptr;
  zSTCallback<void(const zSTimePair*)> m_oFadeCallback;
  zCUIWindowTimer* m_pTimers = nullptr;

 private:
  void MoveAttachedChildren(zInt32 iDx, zInt32 iDy);
  // The fade step, on the desktop's frame list while the opacity changes.
  void FadeStep(const zSTimePair* pTime);
  void KeepNotifiedSize(zCIntRect& previous) const;
};

// A new window with the defaults, unattached, in the engine heap.
zCUIWindow* zNewUIWindow();

// A new window of any window class, built from the arguments in the engine heap and already the
// parent's last child.
template <class TWindow, class... TArgs>
TWindow* zNewChild(zCUIWindow* pParent, TArgs&&... args) {
  TWindow* pWindow = new TWindow(std::forward<TArgs>(args)...);
  zCUIWindow::SetParent(pWindow, pParent);
  return pWindow;
}

// A position or size from a description file or a script, kept within +-2^20 pixels: the geometry
// adds positions, sizes, margins and anchors in 32 bits, and outside values must not overflow them.
zInt32 zUIClampOutsideCoordinate(zInt64 iValue);

// Empties the target, then copies the path into it when a file (not a folder) is there.
void zUIFileExists(zCString& target, const zCStringView& path);
// The transform that turns points about the centre by the angle (radians), as rotated windows are
// drawn and, turned back, routed.
void zUIMakeRotation(zS2dTransform& transform, const zCVec2& centre, zFloat fAngle);
// How much of a scroll bar the thumb covers for content of a length in a view of a shorter length
// (content > view > 0): (content x view) / (2 x content - view) / view.
double zUIScrollThumbFraction(zInt32 iContent, zInt32 iView);

// True while UpdateContentSizeRecursive runs: automatic resizing waits for the layout pass after it.
bool zUIContentSizeUpdateRunning();

// The epoch of the layout pass running, 0 outside a pass: what a pass keeps is valid while the
// epoch it was stamped with is the one running.
zUInt64 zUILayoutPassEpoch();

// A number that changes whenever a window gains, loses or reorders a child: the addresses a list
// kept of its children, and whether they were leaves, hold while it is the one they were found at.
zUInt64 zUIChildListVersion();
