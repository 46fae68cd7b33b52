// Pop-up menus and drop-down lists.
#include "engine/ui/zUIMenu.h"

#include "common/core/zFormatBraces.h"
#include "engine/render/z2dRenderModule.h"
#include "engine/render/zTexture.h"
#include "engine/ui/zUIManager.h"

#include <algorithm>

namespace {

// Menus are trees of rows: a row owns its submenu, and a submenu points back to the menu that
// opened it. PopupAt shows the root menu modally; mouse and key input then move the selection
// through Select, run a chosen row's callback through Activate, and end the chain with Close,
// which hides each menu from the current one up to the root, tells its listener and queues the
// root for deletion. The drop-down builds a new menu from its choices at each opening. Its rows
// carry a pointer to the drop-down and the choice index, so the callback can select the choice and
// notify.
enum : zInt32 { kMenuKeyUp = 59, kMenuKeyDown = 60, kMenuKeyEscape = 73, kMenuKeyReturn = 74, kMenuKeyBackspace = 81 };

// Falls back to 0 without a manager. In m_fSelectTime the value 0 also means that no hover delay
// is running.
zFloat MenuNow() { return zCUIManager::Get() ? zCUIManager::Get()->GetTime() : 0.0f; }

// The common gate for Return, clicks and the hover delay: a disabled row or a heading neither runs
// a callback nor opens a submenu.
bool MenuRowChoosable(const zSUIMenuItem& item) { return !item.m_bDisabled && !item.m_bTitle; }

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Rows

zSUIMenuItem::~zSUIMenuItem() {
  // Deleting the submenu runs its ClearItems, which deletes its rows and so their submenus in
  // turn; one delete takes down the whole branch.
  delete m_pSubmenu;
  delete m_pOwned;
}

zCUIMenu* zSUIMenuItem::CreateSubmenu() {
  // An existing submenu is destroyed with all its rows, so pointers into it must not be kept
  // across this call. AddItemByPath calls this when the row has no submenu yet.
  delete m_pSubmenu;
  m_pSubmenu = zNewUIMenu();
  return m_pSubmenu;
}

// ---------------------------------------------------------------------------------------------------
// Menu

zCUIMenu::zCUIMenu() { m_fFadeDuration = 0.2f; }

zCUIMenu::~zCUIMenu() {
  ClearItems();
  m_hSubmenuArrow.Release();
}

zCUIMenu* zNewUIMenu() { return new zCUIMenu(); }

void zCUIMenu::ClearItems() {
  // Both refer to rows about to be deleted, so they are reset before the loop.
  m_pChosen = nullptr;
  m_iSelected = -1;
  for (zUInt i = 0; i < m_apItems.GetCount(); ++i) delete m_apItems[i];
  m_apItems.Clear();
}

// The menu owns the row. The array stores pointers, so the returned row stays where it is when
// more rows are added, until ClearItems deletes it.
zSUIMenuItem* zCUIMenu::AddItem(const zCStringView& text) {
  zSUIMenuItem* pItem = new zSUIMenuItem();
  pItem->m_sText = text;
  m_apItems.Append(pItem);
  return pItem;
}

// Handles one path segment per call and passes the rest to the submenu. For "File/Open" the cut is
// 4: the row "File" is found or added here, and its submenu gets "Open". A path ending in '/'
// leaves an empty rest, which gives a last row with empty text.
zSUIMenuItem* zCUIMenu::AddItemByPath(const zCStringView& path) {
  zUInt32 cut = 0;
  while (cut < path.GetLength() && path.GetText()[cut] != '/') ++cut;
  const zCString head(zCStringView(path.GetText(), cut));
  zSUIMenuItem* pItem = nullptr;
  for (zUInt i = 0; i < m_apItems.GetCount() && !pItem; ++i)
    if (m_apItems[i]->m_sText == head) pItem = m_apItems[i];
  if (!pItem) pItem = AddItem(head);
  if (cut >= path.GetLength()) return pItem;
  // A new submenu takes this menu's window id, and passes it on in turn when the path goes deeper.
  if (!pItem->m_pSubmenu) pItem->CreateSubmenu()->SetWindowId(m_uId);
  return pItem->m_pSubmenu->AddItemByPath(zCStringView(path.GetText() + cut + 1, path.GetLength() - cut - 1));
}

// The filter matches anywhere in the row's text, ignoring case. Headings and disabled rows are
// filtered like the others.
bool zCUIMenu::IsItemVisible(const zSUIMenuItem& item) const {
  return m_sFilter.IsEmpty() || item.m_sText.FindTextNoCase(m_sFilter) != nullptr;
}

zInt32 zCUIMenu::CountVisibleItems() const {
  zInt32 n = 0;
  for (zUInt i = 0; i < m_apItems.GetCount(); ++i)
    if (IsItemVisible(*m_apItems[i])) ++n;
  return n;
}

zInt32 zCUIMenu::GetRowHeight() const { return GetFontLineHeight(); }

// Filtered rows take no space. With a row height of 16, a filter set and row 1 of rows 0 to 3
// filtered out, row 3 lies at 16 + 2 * 16 = 48. The scroll position is not included.
zInt32 zCUIMenu::GetItemOffset(zInt32 iIndex) const {
  if (iIndex < 0 || zUInt(iIndex) >= m_apItems.GetCount() || !IsItemVisible(*m_apItems[zUInt(iIndex)])) return -1;
  zInt32 y = GetFilterHeight();
  for (zInt32 i = 0; i < iIndex; ++i)
    if (IsItemVisible(*m_apItems[zUInt(i)])) y += GetRowHeight();
  return y;
}

zCUIMenu* zCUIMenu::GetRootMenu() {
  zCUIMenu* p = this;
  while (p->m_pParentMenu) p = p->m_pParentMenu;
  return p;
}

void zCUIMenu::Measure() {
  const zCFont* pFont = PeekFont();
  const zInt32 rowHeight = GetRowHeight();
  zInt32 width = 0;
  for (zUInt i = 0; i < m_apItems.GetCount(); ++i) {
    const zSUIMenuItem& item = *m_apItems[i];
    if (!IsItemVisible(item)) continue;
    const zInt32 text = pFont ? zCFont::GetTextSizeInt(item.m_sText, *pFont, 1.0f, -1).m_iX : 0;
    // The extra row height leaves room for one square picture, since the icon and the submenu
    // arrow are both drawn as wide as a row is high.
    width = std::max(width, text + item.m_iIndent + rowHeight);
  }
  // The filter line counts as one more row: 5 visible rows of 16 with a filter give a height of
  // 96.
  const zInt32 rows = CountVisibleItems() + (m_sFilter.IsEmpty() ? 0 : 1);
  SetContentMinSize(width + 10, rows * rowHeight);
}

void zCUIMenu::Relayout() {
  zCUIWindow::Relayout();
  if (!m_bVisible) return;
  Measure();
  // A relayout of a visible menu forgets the chosen row, so GetChosenItem has to be read before
  // the next one.
  m_pChosen = nullptr;
}

void zCUIMenu::OnAttached() {
  zCUIWindow::OnAttached();
  for (zUInt i = 0; i < m_apItems.GetCount(); ++i) {
    if (zCUIMenu* pSub = m_apItems[i]->m_pSubmenu) {
      // The root is set before the submenu's own OnAttached, which reads it to pass it on to the
      // next level.
      zCUIWindow::SetRoot(pSub, m_pDesktop);
      pSub->OnAttached();
    }
  }
}

void zCUIMenu::Select(zInt32 iIndex) {
  // Selecting the same row again must not restart the hover delay or close the submenu it has
  // open.
  if (iIndex == m_iSelected) return;
  if (iIndex < 0 || zUInt(iIndex) >= m_apItems.GetCount() || m_apItems[zUInt(iIndex)]->m_bDisabled) {
    iIndex = -1;
    m_fSelectTime = 0.0f;
  }
  zSUIMenuItem* pItem = iIndex >= 0 ? m_apItems[zUInt(iIndex)] : nullptr;
  if (m_pParent) {
    const zInt32 offset = GetItemOffset(iIndex);
    if (!pItem || offset < 0) {
      HideToolTip();
    } else {
      // Through the setter: a label still showing the previous row's text is taken down first.
      SetToolTipText(pItem->m_sToolTip);
      ShowToolTip(GetWidth() - m_iMarginLeft - m_iMarginRight + 15 + m_iScrollX, offset + 15 + m_iScrollY);
    }
  }
  // A heading can show its tool tip, but the earlier selection, its time and an open submenu stay
  // as they are.
  if (pItem && pItem->m_bTitle) return;
  m_iSelected = iIndex;
  // Starts the half-second delay after which RouteMouse opens the submenu of a row under a resting
  // cursor.
  m_fSelectTime = MenuNow();
  if (m_pOpenSubmenu) {
    // The keyboard comes back first: a submenu that lost it to anything else would close the chain.
    zCUIMenu* pSub = m_pOpenSubmenu;
    m_pOpenSubmenu = nullptr;
    MakeKeyWindow();
    if (zCUIManager* pManager = zCUIManager::Get()) pManager->CloseModal(pSub);
  }
}

void zCUIMenu::PopupAt(zCUIWindow* pParent) {
  zCUIManager* pManager = zCUIManager::Get();
  if (!pManager || !pParent) return;
  // Attached first, because the code below reads the desktop for the cursor, and Select shows a
  // tool tip only when the menu has a parent.
  zCUIWindow::SetParent(this, pParent);
  const zCUIDesktop* pDesktop = static_cast<const zCUIDesktop*>(m_pDesktop);
  const zCInt2 origin = pParent->GetScreenPosition();
  const zInt32 mouseX = pDesktop ? zInt32(pDesktop->m_fMouseX) : 0, mouseY = pDesktop ? zInt32(pDesktop->m_fMouseY) : 0;
  // From desktop to parent coordinates: a cursor at (300, 200) over a parent at (100, 50) gives
  // (200, 150).
  SetPosition(mouseX - origin.m_iX, mouseY - origin.m_iY);
  if (m_iSelected < 0 && m_apItems.GetCount() != 0) Select(0);
  // The size has to fit the current rows before the menu is clamped into its parent.
  Measure();
  ClampToParent(true);
  // Neither centred nor placed at the mouse by the manager, since the position is already worked
  // out above.
  pManager->ShowModal(this, false, false, static_cast<zCUIDesktop*>(m_pDesktop));
}

void zCUIMenu::Close() {
  zCUIManager* pManager = zCUIManager::Get();
  for (zCUIMenu* p = this; p; p = p->m_pParentMenu) {
    // Hiding hands the keyboard on, which would close this chain once more from inside.
    p->m_bClosing = 1;
    if (p->m_pOpenSubmenu) {
      if (pManager) pManager->CloseModal(p->m_pOpenSubmenu);
      p->m_pOpenSubmenu = nullptr;
    }
    if (p->m_pParentMenu && pManager) pManager->CloseModal(p);
    p->HideNow();
    zSUIEvent event;
    event.m_pWindow = p;
    // Each menu of the chain tells its own listener. The selection and the chosen row can still be
    // read here, as Select(-1) comes afterwards. The listener must not delete the menu, which is
    // still used below.
    p->m_oClosed.Call(&event);
    p->Select(-1);
    // A submenu belongs to its row and is only ended.
    if (p->m_bDeleteOnClose && !p->m_bQueued && !p->m_pParentMenu && pManager) {
      // Set before the menu leaves the modal stack, so a further Close does not queue the same
      // menu twice.
      p->m_bQueued = 1;
      for (zUInt i = 0; i < pManager->m_apModals.GetCount(); ++i) {
        if (pManager->m_apModals[i] != p) continue;
        pManager->CloseModal(p);
        break;
      }
      // Queued instead of deleted, because Close is reached from the menu's own key and mouse
      // handlers and this loop still reads the menu. The manager destroys it in a later frame
      // step.
      pManager->QueueDelete(p);
    }
    p->m_bClosing = 0;
  }
}

// A changed filter changes the number of rows, so the old scroll position no longer fits and the
// view returns to the top.
void zCUIMenu::ResetFilterView() {
  m_iScrollX = m_iScrollY = 0;
  Measure();
}

void zCUIMenu::HandleKey(zSUIKeyEvent* pEvent) {
  if (pEvent->m_bHandled) return;
  if (pEvent->m_cChar != 0) {
    // Code 13 is the carriage return that comes with the Return key. It must not become part of
    // the filter; Return is handled below as a key.
    if (pEvent->m_cChar != 13) {
      m_sFilter.AppendChar(pEvent->m_cChar);
      ResetFilterView();
      HideToolTip();
    }
    return;
  }
  if (!pEvent->m_bReleased) return;
  const zInt32 count = zInt32(m_apItems.GetCount());
  switch (pEvent->m_iKey) {
    case kMenuKeyUp:
      // The selection stops at the first row, and for Down at the last; it does not wrap round.
      if (m_iSelected > 0) Select(m_iSelected - 1);
      pEvent->m_bStop = 1;
      break;
    case kMenuKeyDown:
      if (m_iSelected < count - 1) Select(m_iSelected + 1);
      pEvent->m_bStop = 1;
      break;
    case kMenuKeyEscape:
      pEvent->m_bStop = 1;
      GetRootMenu()->Close();
      break;
    case kMenuKeyReturn:
      pEvent->m_bStop = 1;
      if (m_iSelected >= 0 && MenuRowChoosable(*m_apItems[zUInt(m_iSelected)])) {
        // Recorded before the callback runs, so that GetChosenItem already answers with this row.
        m_pChosen = m_apItems[zUInt(m_iSelected)];
        Activate(m_pChosen);
      }
      // Return ends the menu even when no row could be chosen. Close works upwards from here, so
      // the menus above end too.
      Close();
      break;
    case kMenuKeyBackspace:
      if (!m_sFilter.IsEmpty()) {
        // Backspace drops the whole filter at once, not its last character.
        m_sFilter.Clear();
        ResetFilterView();
      }
      break;
    default: break;
  }
}

void zCUIMenu::Activate(zSUIMenuItem* pItem) {
  // The offset is -1 when the filter hides the selected row; the flash then falls on the top of
  // the content.
  const zInt32 offset = GetItemOffset(m_iSelected);
  FlashArea(zCInt2(0, offset < 0 ? 0 : offset), zCInt2(GetClientWidth(), GetRowHeight()), nullptr);
  if (pItem->m_uUserData || pItem->m_pfnCallback) {
    // The event lives on the stack for the length of the call, so a callback must copy what it
    // wants to keep. The menu is still open at this point, as the callers close it afterwards.
    zSUIMenuEvent event{this, 1, pItem};
    if (pItem->m_pfnCallback) pItem->m_pfnCallback(pItem->m_uUserData, &event);
  }
}

void zCUIMenu::OpenSubmenu(zInt32 iIndex, bool bClicked) {
  zSUIMenuItem* pItem = m_apItems[zUInt(iIndex)];
  zCUIMenu* pSub = pItem->m_pSubmenu;
  const zInt32 offset = GetItemOffset(iIndex);
  zCUIManager* pManager = zCUIManager::Get();
  // A submenu that is already open is left alone, so a click on its row does not place and show it
  // again.
  if (!pSub || offset < 0 || pSub == m_pOpenSubmenu || !pManager) return;
  if (m_pOpenSubmenu) pManager->CloseModal(m_pOpenSubmenu);
  // The link up is set before the submenu is shown, because OnKeyboardLost, Close and GetRootMenu
  // tell a submenu from a root menu by it.
  pSub->m_pParentMenu = this;
  zCUIWindow* pRoot = m_pDesktop ? m_pDesktop : m_pParent;
  if (!pRoot) return;
  zCUIWindow::SetParent(pSub, pRoot);
  const zCInt2 screen = GetScreenPosition();
  const zCInt2 rootScreen = pRoot->GetScreenPosition();
  // Starts at the parent's right edge, level with the row. A menu at x 100, 200 wide with a right
  // margin of 2, puts the submenu at x 298 when the root is at 0.
  pSub->SetPosition(screen.m_iX + GetWidth() - m_iMarginRight - rootScreen.m_iX,
                    screen.m_iY + m_iMarginTop + offset - rootScreen.m_iY);
  pSub->Measure();
  pSub->ClampToParent(true);
  // The parent menu's rectangle in the root's coordinates, narrowed so that a slight overlap is kept.
  const zCIntRect avoid(screen.m_iX - rootScreen.m_iX + 10, screen.m_iY - rootScreen.m_iY, GetWidth() - 20, GetHeight());
  // For a parent menu at x 100 and 200 wide the avoided area runs from 110 to 290, which allows 10
  // pixels of overlap on either side.
  pSub->PlaceBeside(avoid);
  m_pOpenSubmenu = pSub;
  pManager->ShowModal(pSub, false, false, static_cast<zCUIDesktop*>(pSub->m_pDesktop));
  if (bClicked) pSub->SetVisible(true, true);
  pSub->m_bBlocked = 0;
  m_bBlocked = 0;
  pSub->BringToFront();
}

void zCUIMenu::RouteMouse(zInt32 iX, zInt32 iY, const zSUIMouseState* pMouse) {
  zCUIWindow::RouteMouse(iX, iY, pMouse);
  const zInt32 rowHeight = GetRowHeight();
  if (pMouse->m_iWheel != 0 && rowHeight > 0) {
    const zInt32 content = CountVisibleItems() * rowHeight;
    // One wheel step moves a quarter of the overflow, counted in rows and held between 1 and 12. A
    // view of 160 over 800 of content with rows of 16 gives -640 / -4 / 16 = 10 rows.
    const zInt32 step = std::clamp((GetClientHeight() - content) / -4 / rowHeight, 1, 12);
    // The scroll position runs from 0 down to this negative limit, -640 in that example without a
    // filter. It is 0 when everything fits, so the wheel then moves nothing.
    const zInt32 lowest = std::min(0, GetClientHeight() - (content + GetFilterHeight()));
    if (pMouse->m_iWheel < 0) {
      m_iScrollY = std::max(m_iScrollY - step * rowHeight, lowest);
      // Shifting the remembered position makes the test below see a move, so the row under a
      // resting cursor is looked up again after scrolling.
      m_iLastMouseY -= rowHeight;
    } else {
      m_iScrollY = std::min(m_iScrollY + step * rowHeight, 0);
      m_iLastMouseY += rowHeight;
    }
  }
  // The hover selects only after a move; otherwise a resting cursor would undo each selection made
  // with the keyboard.
  if (iX != m_iLastMouseX || iY != m_iLastMouseY) {
    m_iLastMouseX = iX;
    m_iLastMouseY = iY;
    // Adds up the bottoms of the visible rows until one lies below the cursor. With rows of 16 and
    // no filter, y 40 passes 16 and 32 and stops at 48, the third visible row. Below the last row
    // the selection stays as it was.
    zInt32 bottom = GetFilterHeight();
    for (zUInt i = 0; i < m_apItems.GetCount(); ++i) {
      if (!IsItemVisible(*m_apItems[i])) continue;
      bottom += rowHeight;
      if (bottom > iY) {
        Select(zInt32(i));
        break;
      }
    }
  }
  const zSUiMouseButton& left = pMouse->m_aButtons[0];
  // A release counts only after a press seen by this menu. The drop-down opens its menu on a
  // press, and the release of that same press must not choose a row.
  if (left.m_bPressed) {
    m_bPressed = 1;
  } else if (left.m_bReleased && m_bPressed) {
    m_bPressed = 0;
    if (m_iSelected >= 0 && MenuRowChoosable(*m_apItems[zUInt(m_iSelected)])) {
      zSUIMenuItem* pItem = m_apItems[zUInt(m_iSelected)];
      if (pItem->m_pSubmenu) {
        // A row with a submenu opens it and leaves the chain open; its callback is not run.
        OpenSubmenu(m_iSelected, true);
        return;
      }
      m_pChosen = pItem;
      Activate(pItem);
    }
    GetRootMenu()->Close();
  } else if (m_fSelectTime != 0.0f && MenuNow() - m_fSelectTime > 0.5f && m_iSelected >= 0) {
    const zSUIMenuItem& item = *m_apItems[zUInt(m_iSelected)];
    if (MenuRowChoosable(item) && item.m_pSubmenu) {
      OpenSubmenu(m_iSelected, false);
      // Ends the delay, so the submenu is not opened again until another selection sets the time
      // anew.
      m_fSelectTime = 0.0f;
    }
  }
}

void zCUIMenu::OnKeyboardLost(zCUIWindow* pNewKey) {
  zCUIWindow::OnKeyboardLost(pNewKey);
  if (m_bClosing) return;
  if (m_pParentMenu) {
    // Giving the keyboard back to the parent menu is the normal way out of a submenu. Losing it to
    // any other window ends this menu and those above it.
    if (pNewKey != m_pParentMenu) {
      HideNow();
      m_pParentMenu->Close();
    }
    return;
  }
  if (!m_bVisible) return;
  if (pNewKey && pNewKey->GetMetaClass()->IsKindOf(zCUIMenu::GetStaticMetaClass())) {
    // The keyboard going to a submenu of one of this menu's own rows keeps the menu open. Any
    // other new key window, or none, closes it.
    for (zUInt i = 0; i < m_apItems.GetCount(); ++i)
      if (m_apItems[i]->m_pSubmenu == pNewKey) return;
  }
  Close();
}

void zCUIMenu::Draw(zSUIRenderContext* pContext) {
  DrawFrame(pContext, 0, 0.0f);
  zI2dRenderModule* pModule = pContext->GetModule();
  const zCFont* pFont = PeekFont();
  if (!pModule || !pFont) return;
  const zS2dDrawContext& draw = pContext->m_oDraw;
  const zFloat alpha = GetEffectiveOpacity();
  const zCColor disabled(0.25f, 0.25f, 0.25f, alpha);
  const zCColor white(1.0f, 1.0f, 1.0f, 1.0f);
  const zInt32 rowHeight = GetRowHeight();
  const zInt32 width = GetClientWidth();
  const zInt32 left = pContext->m_i2ContentOrigin.m_iX, top = pContext->m_i2ContentOrigin.m_iY;
  if (m_hSubmenuArrow.IsEmpty()) zGetTextureFromText(m_hSubmenuArrow, "ui\\16-arrow-right.png"_zl, 0);

  // The scroll position is 0 or negative, so adding it moves the rows up.
  zInt32 y = GetFilterHeight() + m_iScrollY;
  for (zUInt i = 0; i < m_apItems.GetCount(); ++i) {
    const zSUIMenuItem& item = *m_apItems[i];
    if (!IsItemVisible(item)) continue;
    zInt32 x = item.m_iIndent;
    if (item.m_bTitle)
      zFill2dRect(draw, zCInt2(left + x, top + y), zCInt2(width - x, rowHeight), zCColor(0.7f, 0.9f, 0.9f, 1.0f));
    else if (item.m_cBackground.m_fA != 0.0f)
      zFill2dRect(draw, zCInt2(left + x, top + y), zCInt2(width - x, rowHeight), item.m_cBackground);
    if (zInt32(i) == m_iSelected)
      zFill2dRect(draw, zCInt2(left, top + y), zCInt2(width, rowHeight), zCColor(0.7f, 0.7f, 1.0f, 1.0f));
    if (item.m_pSubmenu && !m_hSubmenuArrow.IsEmpty()) {
      const zCVec2 at(zFloat(left + width - rowHeight), zFloat(top + y));
      zDraw2dTexturePart(draw, at, m_hSubmenuArrow, zCVec2(at.m_fX + zFloat(rowHeight), at.m_fY + zFloat(rowHeight)), white);
    }
    if (!item.m_hIcon.IsEmpty()) {
      const zCVec2 at(zFloat(left + x), zFloat(top + y));
      zDraw2dTexturePart(draw, at, item.m_hIcon, zCVec2(at.m_fX + zFloat(rowHeight), at.m_fY + zFloat(rowHeight)), white);
      x += rowHeight + 2;
    }
    zCColor colour = disabled;
    if (!item.m_bDisabled) {
      // A row's own colour stands in for the menu's, under the same opacity.
      colour = item.m_cTextColor == zSUIListItem::UnsetColor() ? m_cTextColor : item.m_cTextColor;
      colour.m_fA = alpha;
    }
    zDraw2dTextAt(draw, pFont, item.m_sText, zCInt2(left + x, top + y), colour, 1.0f);
    y += rowHeight;
  }
  // Drawn after the rows and without the scroll position, so the line stays at the top and covers
  // rows that scroll beneath it.
  if (!m_sFilter.IsEmpty()) {
    zFill2dRect(draw, zCInt2(left, top), zCInt2(width, rowHeight), zCColor(1.0f, 1.0f, 0.0f, 1.0f));
    zDraw2dRect(draw, zCInt2(left, top), zCInt2(width, rowHeight), 1.0f, zCColor(0.0f, 0.0f, 0.0f, 1.0f));
    zCString line;
    zFormatBraces("Filter:{0}", line, m_sFilter);
    zDraw2dTextAt(draw, pFont, line, zCInt2(left, top), zCColor(0.0f, 0.0f, 1.0f, 1.0f), 1.0f);
  }
  const zInt32 view = GetClientHeight(), content = GetFilterHeight() + CountVisibleItems() * rowHeight;
  if (content > view && view > 0) {
    const zFloat size = zFloat(zUIScrollThumbFraction(content, view));
    const zFloat o = zFloat(view);
    // The thumb's start as a fraction of the view, from 0 to 1 - size. The scroll and view -
    // content are both negative, so the result is positive: a view of 160, content of 800, scroll
    // of -320 and size of 0.2 give 128 * 0.5 / 160 = 0.4.
    const zFloat position = (o - o * size) * zFloat(m_iScrollY) / zFloat(view - content) / o;
    DrawScrollIndicator(position, size, pContext->m_i2ContentOrigin, pContext, zCInt2(width, view));
  }
}

// ---------------------------------------------------------------------------------------------------
// Drop-down list

zCUIDropDown::zCUIDropDown() {
  SetSpacing(1);
  SetMargins(1);
}

zCUIDropDown::~zCUIDropDown() {
  ClearChoices();
  m_hArrow.Release();
}

// Returns the index of the new choice, which holds until the choices are sorted or cleared. Adding
// does not select.
zInt32 zCUIDropDown::AddChoice(const zCStringView& label, zUInt32 uValue, const zCResourceHandle& icon, zInt32 iIndent,
                               const zCStringView& help) {
  zSUIDropDownChoice* pChoice = new zSUIDropDownChoice();
  pChoice->m_uValue = uValue;
  pChoice->m_sLabel = label;
  pChoice->m_sHelp = help;
  pChoice->m_hIcon = icon;
  pChoice->m_iIndent = iIndent;
  m_apChoices.Append(pChoice);
  return zInt32(m_apChoices.GetCount()) - 1;
}

void zCUIDropDown::SelectIndex(zInt32 iIndex) {
  // Stored even when out of range, in which case title and tool tip stay unchanged; code that
  // reads m_iSelected has to check it against the choices first.
  m_iSelected = iIndex;
  if (iIndex < 0 || zUInt(iIndex) >= m_apChoices.GetCount()) return;
  const zSUIDropDownChoice& choice = *m_apChoices[zUInt(iIndex)];
  zCUIWindow::SetTitle(choice.m_sLabel);
  SetToolTipText(choice.m_sHelp.IsEmpty() ? choice.m_sLabel : choice.m_sHelp);
}

// With several choices of the same value the first one is taken.
void zCUIDropDown::SelectValue(zUInt32 uValue) {
  for (zUInt i = 0; i < m_apChoices.GetCount(); ++i)
    if (m_apChoices[i]->m_uValue == uValue) return SelectIndex(zInt32(i));
}

zInt32 zCUIDropDown::FindLabel(const zCStringView& label) const {
  for (zUInt i = 0; i < m_apChoices.GetCount(); ++i)
    if (m_apChoices[i]->m_sLabel == label) return zInt32(i);
  return -1;
}

void zCUIDropDown::SelectLabel(const zCStringView& label) {
  const zInt32 index = FindLabel(label);
  if (index >= 0) SelectIndex(index);
}

void zCUIDropDown::ClearSelection() {
  m_iSelected = kNoSelection;
  zCUIWindow::SetTitle(zCStringView());
}

void zCUIDropDown::ClearChoices() {
  for (zUInt i = 0; i < m_apChoices.GetCount(); ++i) delete m_apChoices[i];
  m_apChoices.Clear();
  m_iSelected = kNoSelection;
}

void zCUIDropDown::SortByValue() {
  // Sorting moves the choices, so the selection is carried over by value. For 30, 10, 20 with
  // index 0 selected, the order becomes 10, 20, 30 and the index 2. Among equal values the first
  // ends up selected.
  const bool selected = m_iSelected >= 0 && zUInt(m_iSelected) < m_apChoices.GetCount();
  const zUInt32 value = selected ? m_apChoices[zUInt(m_iSelected)]->m_uValue : 0;
  std::stable_sort(&m_apChoices[0], &m_apChoices[0] + m_apChoices.GetCount(),
                   [](const zSUIDropDownChoice* a, const zSUIDropDownChoice* b) { return a->m_uValue < b->m_uValue; });
  if (selected) SelectValue(value);
}

void zCUIDropDown::UpdateContentSize() {
  const zCFont* pFont = PeekFont();
  if (!pFont) return;
  zInt32 h = GetFontLineHeight(), w = 0;
  for (zUInt i = 0; i < m_apChoices.GetCount(); ++i) {
    const zCInt2 size = zCFont::GetTextSizeInt(m_apChoices[i]->m_sLabel, *pFont, 1.0f, -1);
    h = std::max(h, size.m_iY);
    w = std::max(w, size.m_iX);
  }
  // Sized for the widest label, so the width does not depend on the current choice, plus a square
  // for the arrow: a label of 84 and a height of 16 give 100 by 16.
  SetContentMinSize(std::max(w, 20) + h, h);
}

void zCUIDropDown::RouteMouse(zInt32 iX, zInt32 iY, const zSUIMouseState* pMouse) {
  zCUIWindow::RouteMouse(iX, iY, pMouse);
  if (pMouse->m_aButtons[0].m_bPressed) Open();
}

void zCUIDropDown::Open() {
  if (m_bOpen) return;
  zSUIEvent before;
  before.m_pWindow = this;
  // Called before the choices are counted, so a listener can fill or refresh them just in time.
  m_oBeforeOpen.Call(&before);
  if (m_apChoices.GetCount() == 0 || !zCUIManager::Get()) return;
  zCUIMenu* pMenu = zNewUIMenu();
  // Without a font of its own the menu takes its root's, like every window. Assigning a reference
  // copies only its names: the menu also shares the font this drop-down holds, or it would find a
  // named font without glyphs and rows of no height.
  if (!m_rFont.IsNull()) {
    pMenu->m_rFont = m_rFont;
    pMenu->m_rFont.GetHandle() = m_rFont.Peek();
  }
  for (zUInt i = 0; i < m_apChoices.GetCount(); ++i) {
    const zSUIDropDownChoice& choice = *m_apChoices[i];
    zSUIMenuItem* pItem = pMenu->AddItem(choice.m_sLabel);
    pItem->m_sToolTip = choice.m_sHelp.IsEmpty() ? choice.m_sLabel : choice.m_sHelp;
    pItem->m_hIcon = choice.m_hIcon;
    pItem->m_iIndent = choice.m_iIndent;
    // The callback uses this as an index into m_apChoices, so the choices must keep their order
    // while the menu is open.
    pItem->m_uIndex = i;
    pItem->m_uUserData = reinterpret_cast<std::uintptr_t>(this);
    pItem->m_pfnCallback = &zCUIDropDown::OnMenuChoice;
  }
  pMenu->m_oClosed.Bind(this, &zCUIDropDown::OnMenuClosed);
  zCUIWindow* pRoot = m_pDesktop ? m_pDesktop : this;
  pMenu->PopupAt(pRoot);
  // PopupAt has selected row 0 and placed the menu at the cursor. The current choice and the place
  // below the drop-down replace both, so they have to come after it.
  if (m_iSelected != kNoSelection) pMenu->Select(m_iSelected);
  const zCInt2 screen = GetScreenPosition();
  const zCInt2 rootScreen = pRoot->GetScreenPosition();
  pMenu->SetPosition(screen.m_iX - rootScreen.m_iX, screen.m_iY + GetHeight() - rootScreen.m_iY);
  pMenu->ClampToParent(false);
  m_bOpen = 1;
}

void zCUIDropDown::OnMenuChoice(std::uintptr_t uUserData, zSUIMenuEvent* pEvent) {
  auto* pThis = reinterpret_cast<zCUIDropDown*>(uUserData);
  // The choice is selected before the notification, so listeners already find the new index and
  // title. Choosing the current row again notifies as well.
  pThis->SelectIndex(zInt32(pEvent->m_pItem->m_uIndex));
  zSUIActionEvent action{pThis, 1};
  pThis->Notify(&action);
}

void zCUIDropDown::OnMenuClosed(zSUIEvent* pEvent) {
  (void)pEvent;
  // Reached through the menu's Close, whether a row was chosen, Escape was pressed or the keyboard
  // went elsewhere; Open works again from here on.
  m_bOpen = 0;
}

void zCUIDropDown::Draw(zSUIRenderContext* pContext) {
  DrawFrame(pContext, 0, 0.0f);
  if (m_hArrow.IsEmpty()) zGetTextureFromText(m_hArrow, "ui\\16-arrow-down.png"_zl, 0);
  const bool enabled = m_bEnabled && (!m_pParent || m_pParent->IsEnabledInTree());
  const zCColor iconColour(1.0f, 1.0f, 1.0f, enabled ? 1.0f : 0.5f);
  const zS2dDrawContext& draw = pContext->m_oDraw;
  const zInt32 left = pContext->m_i2ContentOrigin.m_iX, top = pContext->m_i2ContentOrigin.m_iY;
  const zInt32 height = GetClientHeight(), width = GetClientWidth();
  zInt32 textX = 2;
  if (m_iSelected >= 0 && zUInt(m_iSelected) < m_apChoices.GetCount() && !m_apChoices[zUInt(m_iSelected)]->m_hIcon.IsEmpty()) {
    const zCVec2 at(zFloat(left + 1), zFloat(top + 1));
    zDraw2dTexturePart(draw, at, m_apChoices[zUInt(m_iSelected)]->m_hIcon,
                       zCVec2(at.m_fX + zFloat(height - 2), at.m_fY + zFloat(height - 2)), iconColour);
    // The icon is a square of height - 2 set in by one pixel, so the text starts just past it.
    textX = height + 2;
  }
  zCColor colour = enabled ? m_cTextColor : zCColor(0.5f, 0.5f, 0.5f, 1.0f);
  // While the menu is open the label is drawn at half opacity, and the arrow below is left out.
  colour.m_fA = GetEffectiveOpacity() * (m_bOpen ? 0.5f : 1.0f);
  if (const zCFont* pFont = PeekFont())
    zDraw2dText(draw, pFont, m_sTitle, zCInt2(left + textX, top), zCInt2(width - textX, height), colour, 1.0f, 0, 1, false);
  if (!m_bOpen && !m_hArrow.IsEmpty()) {
    const zCVec2 at(zFloat(left + width - height), zFloat(top));
    zDraw2dTexturePart(draw, at, m_hArrow, zCVec2(at.m_fX + zFloat(height), at.m_fY + zFloat(height)), iconColour);
  }
}
