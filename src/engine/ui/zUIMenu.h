#pragma once
// Pop-up menus and the drop-down list built on them. A menu is a vertical list of text rows that
// may carry an icon, a tool tip, a callback, an owned object and a submenu; it pops up modally,
// filters its rows by typed text, scrolls with the wheel and closes (and queues itself for
// deletion) once a row is chosen. The drop-down shows the label of its choice and opens a new menu
// below itself on a press.

#include "common/core/zArray.h"
#include "engine/ui/zUIWidgets.h"

#include <cstdint>

class zCUIMenu;
struct zSUIMenuItem;

// A row of a list: a menu row or a tree node.
struct zSUIListItem {
  // The colour that tells "use the widget's own text colour".
  static zCColor UnsetColor() { return zCColor(-1.0f, -1.0f, -1.0f, -1.0f); }

  zCColor m_cBackground{1.0f, 1.0f, 1.0f, 0.0f};  // drawn only when not transparent
  zCColor m_cTextColor = UnsetColor();
  zUInt8 m_bDisabled = 0;
  zUInt8 m_bTitle = 0;  // a heading: never chosen
  zCResourceHandle m_hIcon;
  zUInt32 m_uUserValue = 0;
  // Pointer-sized: the command bar keeps its command here, the drop-down the choice index.
  std::uintptr_t m_uIndex = 0;
  zCString m_sText;
  zCString m_sToolTip;
};

// What a chosen row's callback receives: the menu, flag 1, the row.
struct zSUIMenuEvent {
  zCUIWindow* m_pWindow = nullptr;
  zUInt8 m_bFlag = 1;
  zSUIMenuItem* m_pItem = nullptr;
};

using zFnUIMenuCallback = void (*)(std::uintptr_t uUserData, zSUIMenuEvent* pEvent);

// Something a row owns and destroys with itself.
class zIUIMenuOwned {
 public:
  Z_HEAP_OPERATORS
  virtual ~zIUIMenuOwned() = default;
};

struct zSUIMenuItem : zSUIListItem {
  Z_HEAP_OPERATORS

  zSUIMenuItem() = default;
  zSUIMenuItem(const zSUIMenuItem&) = delete;
  zSUIMenuItem& operator=(const zSUIMenuItem&) = delete;
  // The submenu first, then the owned object.
  ~zSUIMenuItem();
  zCUIMenu* CreateSubmenu();

  // Pointer-sized: the drop-down hands itself back here.
  std::uintptr_t m_uUserData = 0;
  zFnUIMenuCallback m_pfnCallback = nullptr;
  zIUIMenuOwned* m_pOwned = nullptr;
  zInt32 m_iIndent = 0;
  zCUIMenu* m_pSubmenu = nullptr;  // owned
};

class zCUIMenu : public zCUIWindow {
  Z_REFLECT_OBJECT(zCUIMenu, zCUIWindow, 0x150a891, concrete)

 public:
  zCUIMenu();
  ~zCUIMenu() override;

  // Typed characters filter; Up, Down, Escape, Return and Backspace act when released.
  void HandleKey(zSUIKeyEvent* pEvent) override;
  // Submenus share the menu's root window.
  void OnAttached() override;
  // Wheel scrolling, hover selection, clicks, and the hover delay of submenus.
  void RouteMouse(zInt32 iX, zInt32 iY, const zSUIMouseState* pMouse) override;
  void Relayout() override;
  void OnKeyboardLost(zCUIWindow* pNewKey) override;
  void Draw(zSUIRenderContext* pContext) override;

  // Out of range, or a disabled row, deselects; a heading row is never selected.
  void Select(zInt32 iIndex);
  void Measure();
  // Attached to the window at the cursor, row 0 selected, measured, kept inside and shown modally.
  void PopupAt(zCUIWindow* pParent);
  // This menu and every menu above it.
  void Close();
  void ClearItems();
  zSUIMenuItem* AddItem(const zCStringView& text);
  // "A/B/C": the rows and submenus along the path, made where missing; the last row.
  zSUIMenuItem* AddItemByPath(const zCStringView& path);

  zSUIMenuItem* GetChosenItem() const { return m_pChosen; }
  zSUIHandler& GetClosedListener() { return m_oClosed; }
  bool IsItemVisible(const zSUIMenuItem& item) const;
  zInt32 CountVisibleItems() const;
  zInt32 GetRowHeight() const;
  // The y of a row in the content, below the filter line; -1 when the row is filtered out.
  zInt32 GetItemOffset(zInt32 iIndex) const;
  zCUIMenu* GetRootMenu();

  zSUIHandler m_oClosed;
  zCTArray<zSUIMenuItem*> m_apItems;
  zSUIMenuItem* m_pChosen = nullptr;
  zInt32 m_iLastMouseX = 0;
  zInt32 m_iLastMouseY = 0;
  zInt32 m_iSelected = -1;
  zFloat m_fSelectTime = 0.0f;
  zUInt8 m_bDeleteOnClose = 1;
  zUInt8 m_bQueued = 0;
  zCUIMenu* m_pParentMenu = nullptr;
  zCUIMenu* m_pOpenSubmenu = nullptr;
  zCString m_sFilter;
  zUInt8 m_bPressed = 0;
  zUInt8 m_bClosing = 0;
  // Each menu holds the arrow itself: a process-wide handle would outlive the texture manager.
  zCResourceHandle m_hSubmenuArrow;

 private:
  void OpenSubmenu(zInt32 iIndex, bool bClicked);
  void Activate(zSUIMenuItem* pItem);
  zInt32 GetFilterHeight() const { return m_sFilter.IsEmpty() ? 0 : GetRowHeight(); }
  void ResetFilterView();
};

zCUIMenu* zNewUIMenu();

// A choice of a drop-down; its tool tip is the help text, or the label without one.
struct zSUIDropDownChoice {
  Z_HEAP_OPERATORS
  zUInt32 m_uValue = 0;
  zCString m_sLabel;
  zCString m_sHelp;
  zCResourceHandle m_hIcon;
  void* m_pReserved = nullptr;
  zInt32 m_iIndent = 0;
};

class zCUIDropDown : public zCUIWindow {
  Z_REFLECT_OBJECT(zCUIDropDown, zCUIWindow, 0x1680, concrete)

 public:
  static constexpr zInt32 kNoSelection = -16;

  zCUIDropDown();
  ~zCUIDropDown() override;
  void UpdateContentSize() override;
  void RouteMouse(zInt32 iX, zInt32 iY, const zSUIMouseState* pMouse) override;
  void Draw(zSUIRenderContext* pContext) override;

  // Title and tool tip follow the choice; no event.
  void SelectIndex(zInt32 iIndex);
  // No choice with the value or label: nothing changes.
  void SelectValue(zUInt32 uValue);
  void SelectLabel(const zCStringView& label);
  zInt32 FindLabel(const zCStringView& label) const;
  void ClearSelection();
  void ClearChoices();
  void SortByValue();
  zInt32 AddChoice(const zCStringView& label, zUInt32 uValue, const zCResourceHandle& icon = zCResourceHandle(),
                   zInt32 iIndent = 0, const zCStringView& help = zCStringView());
  // The menu of the choices below the drop-down; nothing without choices or while open.
  void Open();

  zInt32 m_iSelected = kNoSelection;
  zUInt8 m_bOpen = 0;
  zCTArray<zSUIDropDownChoice*> m_apChoices;  // owned
  zCResourceHandle m_hArrow;
  zSUIHandler m_oBeforeOpen;

 private:
  static void OnMenuChoice(std::uintptr_t uUserData, zSUIMenuEvent* pEvent);
  void OnMenuClosed(zSUIEvent* pEvent);
};
