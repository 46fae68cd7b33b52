#pragma once
// 2D element descriptions: saved, editable records of screen elements (the basic element, a
// picture, a label and a button) whose position and size are fractions of the parent window, so
// that one tree fits every resolution. The owner of a tree prepares it, builds live windows from
// it, lays them out, routes clicks on its buttons to handlers installed on the descriptions, and
// destroys the windows again; the descriptions stay the source of truth.
//
// Use by the owner of a tree:
//   show:    Prepare on the root, BuildWindows (parent), ApplyLayout on the root, then
//            ApplyLayoutRecursive on each child of the root;
//   hide:    Release on the root, zDestroy2dElementWindows on each child (not deferred), then the
//            root's own window is destroyed and forgotten (zDestroy2dElementWindows on the root).

#include "common/core/zArray.h"
#include "common/core/zCallbackList.h"
#include "common/core/zString.h"
#include "common/files/zLocalSentence.h"
#include "common/files/zResource.h"
#include "common/math/zColor.h"
#include "common/reflection/zSerializable.h"
#include "engine/render/zFont.h"
#include "engine/render/zTexture.h"

class zCUIWindow;
struct zSUIEvent;
class zIDebugDrawer;
class zC2dElementDesc;
class zI2dElementClass;

// What a click handler of a description receives: the description whose window was clicked and
// the click position divided by that window's width and height (0 to 1 inside it).
struct zS2dElementClick {
  zC2dElementDesc* m_pDesc = nullptr;
  zFloat m_fX = 0.0f;
  zFloat m_fY = 0.0f;
};

// {object, member function}; empty when both are null.
using zC2dElementClickHandler = zSTCallback<void(zS2dElementClick*)>;

// The pixel rectangle of an element inside its parent.
struct zS2dElementRect {
  zInt32 m_iX = 0;
  zInt32 m_iY = 0;
  zInt32 m_iWidth = 0;
  zInt32 m_iHeight = 0;
};

// Loaded trees deeper than this are refused, and the recursive operations stop there, so that no
// file can exhaust the stack of the code that walks a tree.
inline constexpr zUInt32 z2D_ELEMENT_MAX_DEPTH = 256;

// The basic element: an empty container, and the base of the three other kinds.
class zC2dElementDesc : public zISerializable {
  Z_REFLECT_OBJECT(zC2dElementDesc, zISerializable, 0x78946cd, concrete)
  Z_REFLECT_MEMBERS

 public:
  static void StaticConstructor(zCMetaClass* meta);

  zC2dElementDesc() = default;
  // The fields and copies of the children of its own; no window, click handler or element class.
  zC2dElementDesc(const zC2dElementDesc& other);
  zC2dElementDesc& operator=(const zC2dElementDesc&) = delete;
  // The children (however deep, without recursion) and the element class instance go with it.
  ~zC2dElementDesc() override;

  bool Serialize(zISerializer& serializer) override;
  // Every direct child learns its parent.
  void OnLoaded(zISerializer* serializer) override;
  bool NeedsOnLoaded() const override { return true; }
  void GetDebugName(zCString& out) const override;

  // ---- Virtual operations of the descriptions ---------------------------------------------------
  // Acquires fonts, pictures and text connections, children first.
  virtual void Prepare();
  // Gives them back, then the children's.
  virtual void Release();
  // Width over height for a size derived from the other one.
  virtual zFloat GetAspect();
  // The editor's drawing of the element and its children inside the parent rectangle (pixels, at
  // 0.02 units per pixel with y turned down): a hidden element only as a grey outline.
  virtual void DrawPreview(const zS2dElementRect& parent, zInt32 iDepth, zIDebugDrawer& drawer,
                           const zCColor& selection);
  // The element's window, attached to the parent.
  virtual zCUIWindow* CreateWindow(zCUIWindow* pParent);
  // The element alone in its rectangle: its outline and pivot when the editor selected it, then
  // what its kind shows.
  virtual void DrawOwnPreview(const zS2dElementRect& rect, zIDebugDrawer& drawer, const zCColor& selection);
  // Lays the tree out again from this description, when it has a window.
  virtual void Refresh();
  // Places and sizes the built window inside its parent window.
  virtual void ApplyLayout();

  // ---- Trees ------------------------------------------------------------------------------------
  void BuildWindows(zCUIWindow* pParent);
  void ApplyLayoutRecursive();
  // The first direct child with that identifier (letter case counts); null when none.
  zC2dElementDesc* FindChild(const zCStringView& name) const;
  // The direct children first, then each child's subtree in order.
  zC2dElementDesc* FindDescendant(const zCStringView& name) const;
  // Installs the handler on the descriptions whose identifier is the name (this one for the empty
  // name), and with recursive set on their whole subtrees; a description that has a handler keeps
  // it, and its subtree is not visited.
  void SetClickHandler(const zC2dElementClickHandler& handler, const zCStringView& name, bool recursive);
  // Takes the child (a new description of any kind) as the last one.
  void AddChild(zC2dElementDesc* pChild);

  // The layout of the element in a parent of that size, for an aspect (any value: one that is not
  // finite or not positive counts as 1).
  zS2dElementRect ComputeRect(zInt32 iParentWidth, zInt32 iParentHeight, zFloat fAspect) const;
  static zFloat GetPivotFraction(zUInt32 uPivot);

  // ---- Accessors --------------------------------------------------------------------------------
  void SetPosX(zFloat f) { m_fPosX = f; Refresh(); }
  void SetPosY(zFloat f) { m_fPosY = f; Refresh(); }
  void SetRotation(zFloat f) { m_fRotation = f; Refresh(); }
  void SetHPivot(zUInt32 u) { m_eHPivot = u; Refresh(); }
  void SetVPivot(zUInt32 u) { m_eVPivot = u; Refresh(); }
  zUInt32 GetHPivot() const { return m_eHPivot; }
  zUInt32 GetVPivot() const { return m_eVPivot; }
  zFloat GetRotation() const { return m_fRotation; }
  bool HasWindow() const { return m_pWindow != nullptr; }
  zCUIWindow* GetWindow() const { return m_pWindow; }
  zC2dElementDesc* GetParent() const { return m_pParent; }
  void SetParent(zC2dElementDesc* pParent) { m_pParent = pParent; }
  zI2dElementClass* GetClassInstance() const { return m_pClassInstance; }

  // ---- Fields, in order -------------------------------------------------------------------------
  zCTArray<zC2dElementDesc*> m_apChildren;  // owned; drawing and building order
  zFloat m_fRotation = 0.0f;                // radians, about the window's centre
  zFloat m_fPosX = 0.5f;
  zFloat m_fPosY = 0.5f;
  zFloat m_fSizeX = 0.0f;
  zFloat m_fSizeY = 0.0f;
  zCString m_sIdentifier;
  zUInt32 m_eHPivot = 0;
  zUInt32 m_eVPivot = 0;
  bool m_bInitiallyVisible = true;
  zUInt32 m_uClassId = 0;
  zC2dElementDesc* m_pParent = nullptr;
  zCUIWindow* m_pWindow = nullptr;  // owned by the window tree
  zC2dElementClickHandler m_oClickHandler;
  zI2dElementClass* m_pClassInstance = nullptr;  // owned

 protected:
  // The click of a button's window, for the description's handler.
  void RouteClick(zInt32 iX, zInt32 iY);
  // The window every kind but the label and the picture makes: a margin-less layout window with
  // the layout given.
  zCUIWindow* CreateLayoutWindow(zCUIWindow* pParent, bool bFixedLayout);
  // Rotation, clipping (only unrotated windows clip) and the pass-through of clicks.
  void ApplyWindowLook(zCUIWindow* pWindow, bool bMayClip) const;

  friend void zDestroy2dElementWindows(zC2dElementDesc* pDesc, bool bDeferred);

 private:
  void BuildWindowsAt(zCUIWindow* pParent, zUInt32 uDepth);
  void CreateClassInstance();
};

// A picture: a texture drawn over the element.
class zC2dPictureDesc : public zC2dElementDesc {
  Z_REFLECT_OBJECT(zC2dPictureDesc, zC2dElementDesc, 0x78c551f, concrete)
  Z_REFLECT_MEMBERS

 public:
  static void StaticConstructor(zCMetaClass* meta);

  zC2dPictureDesc() = default;
  zC2dPictureDesc(const zC2dPictureDesc& other) = default;

  bool Serialize(zISerializer& serializer) override;
  void GetDebugName(zCString& out) const override;
  zFloat GetAspect() override;
  zCUIWindow* CreateWindow(zCUIWindow* pParent) override;
  void DrawOwnPreview(const zS2dElementRect& rect, zIDebugDrawer& drawer, const zCColor& selection) override;

  const zCTResourceRef<zCTexture>& Ui_GetPic() const { return m_rPicture; }
  void Ui_SetPic(const zCTResourceRef<zCTexture>& picture);

  zCTResourceRef<zCTexture> m_rPicture;
};

// The sentence table a prepared label or button listens to for reloads; a copy listens to none.
struct zS2dTextListener {
  zS2dTextListener() = default;
  zS2dTextListener(const zS2dTextListener&) {}
  zS2dTextListener& operator=(const zS2dTextListener&) = delete;
  zIResource* m_pTable = nullptr;
};

// A label: text over the element.
class zC2dLabelDesc : public zC2dElementDesc {
  Z_REFLECT_OBJECT(zC2dLabelDesc, zC2dElementDesc, 0x78c551a, concrete)
  Z_REFLECT_MEMBERS

 public:
  static void StaticConstructor(zCMetaClass* meta);

  zC2dLabelDesc() = default;
  zC2dLabelDesc(const zC2dLabelDesc& other) = default;
  ~zC2dLabelDesc() override;

  bool Serialize(zISerializer& serializer) override;
  void GetDebugName(zCString& out) const override;
  void Prepare() override;
  void Release() override;
  zFloat GetAspect() override;
  zCUIWindow* CreateWindow(zCUIWindow* pParent) override;
  void DrawOwnPreview(const zS2dElementRect& rect, zIDebugDrawer& drawer, const zCColor& selection) override;
  void Refresh() override;
  void ApplyLayout() override;

  // The sentence of m_oText when it names one, else m_sTempText.
  zCString GetDisplayText() const;
  const zCFont* GetFontOrDefault() const;

  const zCTResourceRef<zCFont>& Ui_GetFont() const { return m_rFont; }
  void Ui_SetFont(const zCTResourceRef<zCFont>& font);
  zUInt32 GetHTextCenter() const { return m_eHTextCenter; }
  void SetHTextCenter(zUInt32 u);
  zUInt32 GetVTextCenter() const { return m_eVTextCenter; }
  void SetVTextCenter(zUInt32 u);

  zCTResourceRef<zCFont> m_rFont;
  zCLocalSentence m_oText;
  zCString m_sTempText;
  zCColor m_oColor{1.0f, 1.0f, 1.0f, 1.0f};
  zFloat m_fLineHeight = 1.0f;
  zUInt32 m_eHTextCenter = 1;
  zUInt32 m_eVTextCenter = 1;
  bool m_bJustify = false;

 private:
  zS2dTextListener m_oListener;
};

// A button: a picture button with a hover picture and a centred text.
class zC2dButtonDesc : public zC2dElementDesc {
  Z_REFLECT_OBJECT(zC2dButtonDesc, zC2dElementDesc, 0x78947cf, concrete)
  Z_REFLECT_MEMBERS

 public:
  static void StaticConstructor(zCMetaClass* meta);

  zC2dButtonDesc() = default;
  zC2dButtonDesc(const zC2dButtonDesc& other) = default;
  ~zC2dButtonDesc() override;

  bool Serialize(zISerializer& serializer) override;
  void GetDebugName(zCString& out) const override;
  void Prepare() override;
  void Release() override;
  zFloat GetAspect() override;
  zCUIWindow* CreateWindow(zCUIWindow* pParent) override;
  void DrawOwnPreview(const zS2dElementRect& rect, zIDebugDrawer& drawer, const zCColor& selection) override;
  void Refresh() override;
  void ApplyLayout() override;

  zCString GetDisplayText() const;
  const zCFont* GetFontOrDefault() const;

  const zCTResourceRef<zCFont>& Ui_GetFont() const { return m_rFont; }
  void Ui_SetFont(const zCTResourceRef<zCFont>& font);
  const zCTResourceRef<zCTexture>& Ui_GetPic() const { return m_rPicture; }
  void Ui_SetPic(const zCTResourceRef<zCTexture>& picture);
  const zCTResourceRef<zCTexture>& Ui_GetPicHover() const { return m_rPictureHover; }
  void Ui_SetPicHover(const zCTResourceRef<zCTexture>& picture);

  zCTResourceRef<zCFont> m_rFont;
  zCLocalSentence m_oText;
  zCString m_sTempText;
  zCColor m_oTextColor{0.0f, 0.0f, 0.0f, 1.0f};
  zCColor m_oTextColorHover{1.0f, 1.0f, 1.0f, 1.0f};
  zFloat m_fTextZoom = 0.9f;
  zCTResourceRef<zCTexture> m_rPicture;
  zCTResourceRef<zCTexture> m_rPictureHover;

 private:
  void AcquireResources();
  // The click of its picture button.
  void OnWindowClick(zSUIEvent* pEvent);
  zS2dTextListener m_oListener;
};

// Destroys the windows of the description and its descendants, children first; deferred, they go
// to the window manager's delete queue instead. The element class instances stay.
void zDestroy2dElementWindows(zC2dElementDesc* pDesc, bool bDeferred);
