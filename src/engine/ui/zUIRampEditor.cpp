/*
 * Lets the user edit the keys of a colour or float ramp on a strip along the window's bottom edge,
 * where a key's time from 0 to 1 maps to the inner width. The mouse, Delete and pasted text all
 * change m_oRamp first and then call ReportEdit, which tells listeners. The mouse and key handlers
 * share m_fGrabbedTime, which names the current key by its time, so it has to follow each move of
 * that key. The context menu above the strip copies and pastes the ramp as text.
 */
#include "engine/ui/zUIRampEditor.h"

#include "common/core/zCursor.h"
#include "common/core/zSystemServices.h"
#include "common/reflection/zTextLoader.h"
#include "common/reflection/zTextSaver.h"
#include "common/streams/zMemoryStream.h"
#include "engine/app/zSystemText.h"
#include "engine/ui/zUIChildCreators.h"
#include "engine/ui/zUIMenu.h"

#include <cmath>

namespace {

constexpr zInt32 kRampDeleteKey = 68;
// The strip along the bottom where the key markers sit, in pixels.
constexpr zInt32 kRampKeyStrip = 10;

// Pasted keys come from outside: the drawing and the value lookup rest on finite times in order.
template <class TRamp>
bool zRampTimesAreOrdered(TRamp& ramp) {
  // Equal neighbours pass and only a step back fails: 0, 0.5, 0.5, 1 is accepted, 0.5, 0.2 is not.
  // The first key has nothing to be compared with, and an empty ramp passes.
  bool bFirst = true;
  zFloat fPrevious = 0.0f;
  const auto* pBad = ramp.FindIf([&](const typename TRamp::Pair& pair) {
    const zFloat t = pair.m_Key;
    if (!std::isfinite(t) || (!bFirst && t < fPrevious)) return true;
    bFirst = false;
    fPrevious = t;
    return false;
  });
  return pBad == nullptr;
}

// The menu carries the editor as an integer, so the cast back must name the same ramp type as the
// editor that filled the menu.
template <class TRamp>
void zRampCopyChosen(std::uintptr_t uEditor, zSUIMenuEvent*) {
  reinterpret_cast<zCUIRampEditor<TRamp>*>(uEditor)->CopyValues();
}
template <class TRamp>
void zRampPasteChosen(std::uintptr_t uEditor, zSUIMenuEvent*) {
  reinterpret_cast<zCUIRampEditor<TRamp>*>(uEditor)->PasteValues();
}

}  // namespace

template <class TRamp>
zCUIRampEditor<TRamp>::zCUIRampEditor() {
  SetContentMinSize(100, 40);
}

// Call this after the ramp has changed: listeners and then OnRampEdited may read the new keys.
template <class TRamp>
void zCUIRampEditor<TRamp>::ReportEdit() {
  zSUIActionEvent event;
  event.m_pWindow = this;
  event.m_bFlag = 1;
  Notify(&event);
  OnRampEdited();
}

template <class TRamp>
void zCUIRampEditor<TRamp>::HandleKey(zSUIKeyEvent* pEvent) {
  if (pEvent->m_iKey != kRampDeleteKey || pEvent->m_cChar != 0 || pEvent->m_bReleased != 0) return;
  if (m_fGrabbedTime < 0.0f) return;
  pEvent->m_bHandled = 1;
  // The end keys at 0 and 1 cannot be deleted, but the key press still counts as handled.
  if (m_fGrabbedTime == 0.0f || m_fGrabbedTime == 1.0f) return;
  // Only an existing key is removed; the grabbed time stays, so a second Delete removes nothing.
  if (m_oRamp.HasKey(m_fGrabbedTime)) m_oRamp.RemoveKey(m_fGrabbedTime);
  ReportEdit();
}

template <class TRamp>
void zCUIRampEditor<TRamp>::RouteMouse(zInt32 iX, zInt32 iY, const zSUIMouseState* pMouse) {
  zCUIWindow::RouteMouse(iX, iY, pMouse);
  const zInt32 iInnerWidth = GetClientWidth();
  // Times are pixels over the inner width: without a width there is nothing to point at.
  if (iInnerWidth <= 0) return;
  const zSUiMouseButton& left = pMouse->m_aButtons[0];
  const zSUiMouseButton& right = pMouse->m_aButtons[1];
  const zSUiMouseButton& middle = pMouse->m_aButtons[2];
  if (iY < GetClientHeight() - kRampKeyStrip) {
    if (right.m_bPressed) OpenContextMenu();
    return;
  }

  const zFloat fWidth = static_cast<zFloat>(iInnerWidth);
  // In a strip 200 pixels wide, iX 49 gives 50 / 200 = 0.25, and the tolerance of 2 pixels is 0.01
  // in time. The clamp keeps a mouse outside the strip's sides at 0 or 1.
  zFloat t = static_cast<zFloat>(iX + 1) / fWidth;
  if (t <= 0.0f) t = 0.0f;
  if (t >= 1.0f) t = 1.0f;
  const zFloat fTolerance = 2.0f / fWidth;
  zFloat fFound = kNoKey;
  const bool bFound = m_oRamp.FindKeyNear(t, fTolerance, &fFound);
  zSetSystemCursor(bFound ? zSYSTEM_CURSOR_HAND : zSYSTEM_CURSOR_ARROW);

  bool bEdit = false;
  if (left.m_bPressed) {
    // A press beside the keys lets go of the current one, so a later drag or Delete has nothing to
    // act on.
    m_fGrabbedTime = bFound ? fFound : kNoKey;
    m_iGrabX = iX;
    m_iGrabY = iY;
    MakeKeyWindow();
    return;
  }
  if (left.m_bDown) {
    if (iX == m_iGrabX || !HasGrabbedKey() || m_fGrabbedTime == 0.0f || m_fGrabbedTime == 1.0f) return;
    // The move is relative to where the mouse last took hold: a key at 0.25 dragged 10 pixels in a
    // width of 200 goes to 0.3. A refused move leaves m_iGrabX alone, so small steps add up until
    // the key is clear.
    const zFloat fNew = m_fGrabbedTime + static_cast<zFloat>(iX - m_iGrabX) / fWidth;
    if (!(fNew > 0.0f && fNew < 1.0f)) return;
    // The grabbed key counts too: it follows the mouse only once it is clear of its old place.
    if (m_oRamp.FindKeyNear(fNew, fTolerance, nullptr)) return;
    m_bDragging = true;
    // The value is read while the key still exists; after the removal the ramp could only answer
    // from the remaining keys.
    const auto value = m_oRamp.GetValue(m_fGrabbedTime);
    m_oRamp.RemoveKey(m_fGrabbedTime);
    m_oRamp.SetKey(fNew, value);
    m_fGrabbedTime = fNew;
    m_iGrabX = iX;
    m_iGrabY = iY;
    ReportEdit();
    return;
  }
  if (left.m_bReleased) {
    // The release that ends a drag must not count as a click, which would open the key for
    // editing.
    if (m_bDragging) {
      m_bDragging = false;
      return;
    }
    bEdit = true;
  } else if (right.m_bPressed) {
    if (bFound) return;
    // The new key takes the value the ramp already has at that time, and becomes the grabbed key,
    // so Delete or a middle click applies to it.
    m_oRamp.SetKey(t, m_oRamp.GetValue(t));
    m_fGrabbedTime = t;
    ReportEdit();
    return;
  } else if (middle.m_bPressed) {
    bEdit = true;
  }
  // A middle click edits the key grabbed earlier, not the one under the mouse.
  if (bEdit && HasGrabbedKey()) EditGrabbedKey();
}

template <class TRamp>
bool zCUIRampEditor<TRamp>::WriteValuesText(zCString& out) {
  zCTStringTextFile text;
  zCTextSaver saver;
  if (!saver.Open(text)) return false;
  if (!zSerializeRampData(saver, &m_oRamp)) return false;
  saver.CloseTextFile();
  out = text.GetText();
  return true;
}

template <class TRamp>
bool zCUIRampEditor<TRamp>::ReadValuesText(const zCStringView& text) {
  zCTStringTextFile reader(text);
  zCTextLoader loader;
  if (!loader.Open(reader)) return false;
  // Loading goes into a separate ramp, so text that fails to parse or has times out of order
  // leaves the edited ramp as it was.
  TRamp loaded;
  if (!zSerializeRampData(loader, &loaded)) return false;
  loader.CloseTextFile();
  if (!zRampTimesAreOrdered(loaded)) return false;
  m_oRamp = loaded;
  ReportEdit();
  return true;
}

template <class TRamp>
void zCUIRampEditor<TRamp>::CopyValues() {
  zCString text;
  if (WriteValuesText(text)) zSetClipboardText(text);
}

template <class TRamp>
void zCUIRampEditor<TRamp>::PasteValues() {
  zCString text;
  if (!zGetClipboardText(text)) return;
  // The result can be ignored, because a refused text changes nothing and reports no edit.
  ReadValuesText(text);
}

template <class TRamp>
void zCUIRampEditor<TRamp>::OpenContextMenu() {
  zCUIMenu* pMenu = zNewUIMenu();
  const struct {
    zCStringView text, icon;
    zFnUIMenuCallback callback;
  } rows[] = {{"Copy values"_zl, "@ui\\icon-copy.png"_zl, &zRampCopyChosen<TRamp>},
              {"Paste values"_zl, "@ui\\icon-paste.png"_zl, &zRampPasteChosen<TRamp>}};
  for (const auto& row : rows) {
    zSUIMenuItem* pItem = pMenu->AddItem(row.text);
    pItem->m_hIcon = zUITextureFromText(row.icon);
    pItem->m_pfnCallback = row.callback;
    // The item holds only the editor's address, so the editor must still exist when the item is
    // chosen.
    pItem->m_uUserData = reinterpret_cast<std::uintptr_t>(this);
  }
  pMenu->PopupAt(GetTopAncestor());
}

// The member templates are defined in this source file, so each ramp type in use needs its
// instantiation here to link.
template class zCUIRampEditor<zCColorRamp>;
template class zCUIRampEditor<zCFloatRamp>;
