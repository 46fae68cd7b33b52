// The edit box, the spinner built on it and the text dialog a right click on a box opens.
#include "common/core/zFormatArg.h"
#include "common/core/zSystemServices.h"
#include "common/core/zTextUtils.h"
#include "engine/app/zSystemText.h"
#include "engine/input/zInputModule.h"
#include "engine/render/z2dRenderModule.h"
#include "engine/render/zTexture.h"
#include "engine/ui/zUIInputWidgets.h"
#include "engine/ui/zUILayout.h"
#include "engine/ui/zUIManager.h"

#include <cmath>

namespace {

// Codes compared with the event's m_iKey when it carries no character. Shift, Ctrl and Alt are not
// taken from the event but polled through EditKeyHeld.
enum : zInt32 {
  kEditKeyA = 1,
  kEditKeyC = 3,
  kEditKeyV = 22,
  kEditKeyLeft = 61,
  kEditKeyRight = 62,
  kEditKeyDelete = 68,
  kEditKeyHome = 71,
  kEditKeyEnd = 72,
  kEditKeyEscape = 73,
  kEditKeyEnter = 74,
  kEditKeyShift = 75,
  kEditKeyCtrl = 76,
  kEditKeyAlt = 77,
};

// Without an input module every key counts as up, so editing goes on as if no modifier were held.
bool EditKeyHeld(zInt32 iKey) {
  const zCInputModule* pInput = zGetInputModule();
  return pInput && pInput->IsKeyDown(iKey);
}

// Width of the first iCount characters, which turns a text index into an x offset for the caret
// and the selection. A count of zero or less gives 0 without measuring.
zFloat EditPrefixWidth(const zCFont& font, const zCString& text, zInt32 iCount) {
  if (iCount <= 0) return 0.0f;
  zCVec2 size;
  zCFont::GetTextSize(text, font, size, 1.0f, zInt(iCount));
  return size.m_fX;
}

}  // namespace

zCUIEdit::zCUIEdit() {
  // The caret works on m_sTitle through a pointer, so m_sTitle must stay at its address for as
  // long as the caret is used.
  m_iHAlign = 0;
  m_iMarginLeft = m_iMarginRight = m_iMarginTop = m_iMarginBottom = 2;
  m_oCaret.m_psText = &m_sTitle;
}

zCUIEdit::~zCUIEdit() {
  m_sPlaceholder.Clear();
  m_hClearTexture.Release();
}

// One time shared by all edit boxes. It starts near the lowest float, so that the first press
// can't pass for the second half of a double press.
zFloat& zCUIEdit::LastPressTime() {
  static zFloat s_fLastPress = -3.4028235e38f;
  return s_fLastPress;
}

// The caret goes behind the last character and the selection is dropped, because the old indices
// may lie outside the new text. No event is sent: callers that need one follow up with
// NotifyChanged, Commit or an event of their own.
void zCUIEdit::SetTitle(const zCStringView& title) {
  zCUIWindow::SetTitle(title);
  m_oCaret.m_iCaret = zInt32(m_sTitle.GetLength());
  m_oCaret.m_iSelection = 0;
}

// Event code 0 reports a change still in progress, code 1 a finished value. The flag set here is
// what makes a later loss of the keyboard commit.
void zCUIEdit::NotifyChanged() {
  m_bModified = 1;
  zSUIActionEvent event{this, 0};
  Notify(&event);
}

void zCUIEdit::Commit() {
  // Cleared before the listeners run: if one of them takes the keyboard away, OnKeyboardLost finds
  // nothing left to commit and no second event goes out.
  m_bModified = 0;
  zSUIActionEvent event{this, 1};
  Notify(&event);
}

void zCUIEdit::OnKeyboardGained(zCUIWindow* pNewKey) {
  zCUIWindow::OnKeyboardGained(pNewKey);
  if (m_bSelectAllOnActivate) SelectAll();
  // Only edits made from here on count, so a visit that changes nothing commits nothing when the
  // keyboard leaves.
  m_bModified = 0;
}

void zCUIEdit::OnKeyboardLost(zCUIWindow* pNewKey) {
  zCUIWindow::OnKeyboardLost(pNewKey);
  if (m_bModified) Commit();
}

void zCUIEdit::UpdateContentSize() {
  const zCFont* pFont = PeekFont();
  zCInt2 size(0, 0);
  if (pFont) {
    // An empty text still claims the height of one line, so that the box doesn't collapse when its
    // text is deleted. Without a font the content size is 0 by 0.
    size = m_sTitle.IsEmpty() ? zCInt2(0, zInt32(pFont->m_oAttributes.m_uLineHeight))
                              : zCFont::GetTextSizeInt(m_sTitle, *pFont, 1.0f, -1);
  }
  SetContentMinSize(size.m_iX, size.m_iY);
}

void zCUIEdit::HandleKey(zSUIKeyEvent* pEvent) {
  if (pEvent->m_bHandled) return;
  const bool shift = EditKeyHeld(kEditKeyShift);
  // An event without a character is a command key and acts on the press only; one with a character
  // edits the text below. A release without a character just gets its climb stopped.
  if (pEvent->m_cChar == 0 && !pEvent->m_bReleased) {
    // While Ctrl is held the switch below is not reached, so the arrows, Delete and Enter do
    // nothing then.
    if (EditKeyHeld(kEditKeyCtrl)) {
      if (pEvent->m_iKey == kEditKeyA) {
        SelectAll();
      } else if (pEvent->m_iKey == kEditKeyC) {
        // Copies the whole text, whatever is selected; pasting likewise replaces the whole text.
        zSetClipboardText(m_sTitle);
      } else if (pEvent->m_iKey == kEditKeyV) {
        zCString pasted;
        if (zGetClipboardText(pasted)) {
          SetTitle(pasted);
          NotifyChanged();
        }
      }
    } else {
      switch (pEvent->m_iKey) {
        case kEditKeyLeft: m_oCaret.MoveLeft(shift); break;
        case kEditKeyRight: m_oCaret.MoveRight(shift); break;
        case kEditKeyHome: m_oCaret.MoveHome(shift); break;
        case kEditKeyEnd: m_oCaret.MoveEnd(shift); break;
        case kEditKeyDelete:
          if (m_oCaret.DeleteForward()) NotifyChanged();
          break;
        case kEditKeyEscape:
          // Escape doesn't restore the old text: a modified text is committed on the way out, just
          // as with Enter.
          if (m_pParent) m_pParent->MakeKeyWindow();
          break;
        case kEditKeyEnter:
          if (m_bMultiLine) {
            m_oCaret.ReplaceSelection("\n"_zl);
            NotifyChanged();
          } else if (m_pParent) {
            // Losing the keyboard commits a modified text.
            m_pParent->MakeKeyWindow();
          } else if (m_bModified) {
            Commit();
          }
          break;
        default: break;
      }
    }
  } else if (pEvent->m_cChar != 0) {
    // Read as unsigned so that bytes from 128 up count as text: 233 would be -23 in a signed char
    // and fail the test against 31. Of the control codes only backspace, 8, has an effect.
    const zUInt8 c = zUInt8(pEvent->m_cChar);
    if (c == 8) {
      if (m_oCaret.DeleteBackward()) NotifyChanged();
    } else if (c > 31 && c != 127) {
      m_oCaret.InsertCharacter(pEvent->m_cChar);
      NotifyChanged();
    }
  }
  // The dispatch climbs no further.
  pEvent->m_bStop = 1;
}

void zCUIEdit::HandleMouse(zSUIEvent* pEvent) {
  zCUIWindow::HandleMouse(pEvent);
  if (!m_bEnabled || (m_pParent && !m_pParent->IsEnabledInTree())) return;
  zCUIManager* pManager = zCUIManager::Get();
  const zFloat now = pManager ? pManager->GetTime() : 0.0f;
  const zSUiMouseButton& left = pEvent->m_oMouse.m_aButtons[0];
  const zSUiMouseButton& right = pEvent->m_oMouse.m_aButtons[1];
  if (left.m_bPressed) {
    // Presses at 10.00 and 10.15 select everything, presses at 10.00 and 10.25 just place the
    // caret. The time is renewed in both cases, so a third quick press selects everything again.
    if (now - LastPressTime() < 0.2f) {
      SelectAll();
    } else {
      // A box without a usable font measures nothing: the caret goes to the start.
      zInt32 index = 0;
      const zInt32 length = zInt32(m_sTitle.GetLength());
      if (const zCFont* pFont = PeekFont()) {
        // A single line ignores y, so a press above or below the glyphs still finds the character
        // by its x.
        const zCInt2 point(pEvent->m_iX, m_bMultiLine ? pEvent->m_iY : 0);
        const zInt at = zCFont::GetCharIndexAt(m_sTitle, *pFont, point, 1.0f);
        index = (at < 0 || at >= length) ? length : zInt32(at);
      }
      m_oCaret.m_iCaret = index;
      m_oCaret.m_iSelection = 0;
    }
    LastPressTime() = now;
  }
  // The clear button acts on the release. With a client width of 200 and a texture 16 wide it
  // covers x from 185 up. The texture is loaded by Draw, so nothing can be cleared before the
  // first draw.
  if (left.m_bReleased && !m_sTitle.IsEmpty() && m_bClearButton && !m_hClearTexture.IsEmpty()) {
    const zCTexture* pTexture = static_cast<const zCTexture*>(m_hClearTexture.Peek());
    const zInt32 textureWidth = pTexture ? zInt32(pTexture->GetWidth()) : 0;
    if (pEvent->m_iX > GetClientWidth() - textureWidth) {
      SetTitle(zCStringView());
      // Clearing counts as a finished value. Commit also resets m_bModified, so handing the
      // keyboard to the parent below doesn't commit again.
      Commit();
      if (m_pParent) m_pParent->MakeKeyWindow();
      return;
    }
  }
  if (right.m_bReleased) zCUITextDialog::Open(this);
}

void zCUIEdit::Draw(zSUIRenderContext* pContext) {
  // Loaded on first use; while the handle stays empty, each draw asks again.
  if (m_bClearButton && m_hClearTexture.IsEmpty()) zGetTextureFromText(m_hClearTexture, "@ui\\16-clear-X.png"_zl, 0);
  const bool key = IsKeyWindow();
  DrawFrame(pContext, key ? 5 : 6, 0.0f);

  const zS2dDrawContext& draw = pContext->m_oDraw;
  const zInt32 left = pContext->m_i2ContentOrigin.m_iX, top = pContext->m_i2ContentOrigin.m_iY;
  zInt32 width = GetClientWidth();
  const zInt32 height = GetClientHeight();
  const zUInt32 vAlign = m_bMultiLine ? 0 : 1;

  if (m_bClearButton && !m_sTitle.IsEmpty()) {
    if (zCTexture* pTexture = static_cast<zCTexture*>(m_hClearTexture.Peek())) {
      const zInt32 tw = zInt32(pTexture->GetWidth()), th = zInt32(pTexture->GetHeight());
      const zCVec2 corner(zFloat(left + width - tw), zFloat(top + (height - th) / 2));
      // The components 255, 255, 255, 128 clamp to opaque white, as fixed-function colours did.
      zDraw2dTexturePart(draw, corner, m_hClearTexture, zCVec2(corner.m_fX + zFloat(tw), corner.m_fY + zFloat(th)),
                         zCColor(1.0f, 1.0f, 1.0f, 1.0f));
      // The text gets what is left beside the texture: 184 of a width of 200 with a texture 16
      // wide.
      width -= tw;
    }
  }

  const zFloat alpha = GetEffectiveOpacity();
  const zCFont* pFont = PeekFont();
  const zCString* pText = &m_sTitle;
  zCColor colour = m_cTextColor;
  if (!key && !m_sPlaceholder.IsEmpty()) {
    pText = &m_sPlaceholder;
    colour = m_cPlaceholderColor;
  } else {
    if (m_sTitle.IsEmpty()) return;
    if (key && pFont) {
      const zFloat lineHeight = zFloat(pFont->m_oAttributes.m_uLineHeight);
      if (m_oCaret.m_iSelection != 0) {
        const zInt32 first = m_oCaret.GetSelectionStart(), count = m_oCaret.GetSelectionEnd() - first;
        const zFloat x = zFloat(left) + EditPrefixWidth(*pFont, m_sTitle, first) - 1.0f;
        // A difference of two prefix widths, so both edges lie where the caret would stand. A
        // selection from 2 to 5 is as wide as the first five characters less the first two.
        const zFloat w = EditPrefixWidth(*pFont, m_sTitle, first + count) - EditPrefixWidth(*pFont, m_sTitle, first);
        zFill2dRectF(draw, zCVec2(x, zFloat(top)), zCVec2(w, lineHeight), zCColor(0.7f, 0.7f, 1.0f, 1.0f));
        zDraw2dRectF(draw, zCVec2(x, zFloat(top)), zCVec2(w, lineHeight), 1.0f, zCColor(1.0f, 1.0f, 1.0f, 1.0f));
      }
      const zFloat now = zCUIManager::Get() ? zCUIManager::Get()->GetTime() : 0.0f;
      // The caret blinks by the fraction of the time: hidden at 12.3, shown at 12.5.
      if (now - std::floor(now) > 0.4f) {
        const zFloat x = zFloat(left) + EditPrefixWidth(*pFont, m_sTitle, m_oCaret.m_iCaret);
        zDraw2dLineF(draw, zCVec2(x, zFloat(top) - 1.0f), zCVec2(x, zFloat(top) + lineHeight + 1.0f), 1.0f,
                     zCColor(1.0f, 1.0f, 1.0f, 1.0f));
      }
    }
  }
  // The window's opacity replaces the alpha of the chosen colour; it isn't multiplied with it.
  colour.m_fA = alpha;
  if (!pFont) return;
  zDraw2dText(draw, pFont, *pText, zCInt2(left, top), zCInt2(width, height), colour, 1.0f, 0, vAlign, false);
}

// ---------------------------------------------------------------------------------------------------
// Spinner

void zCUISpinner::HandleMouse(zSUIEvent* pEvent) {
  // The box handles the event first, so a press that starts a drag also places the caret or
  // selects all.
  zCUIEdit::HandleMouse(pEvent);
  zCUIManager* pManager = zCUIManager::Get();
  const zSUiMouseButton& left = pEvent->m_oMouse.m_aButtons[0];
  if (left.m_bPressed) {
    m_iLastMouseX = pEvent->m_iX;
    m_iLastMouseY = pEvent->m_iY;
    m_bDragging = 1;
    // With the capture the drag goes on when the mouse leaves the spinner.
    if (pManager) pManager->SetMouseCapture(this);
  }
  if (!m_bDragging) return;
  if (left.m_bReleased) {
    m_bDragging = 0;
    m_bDragged = 0;
    if (pManager) pManager->ReleaseCapture();
    return;
  }
  if (!left.m_bDown) return;
  if (pEvent->m_iX != m_iLastMouseX && IsInputEnabled()) {
    m_bDragged = 1;
    bool ok = false;
    // The value lives only in the text: every move parses what the last one wrote. A text that is
    // no number counts as 0.
    zFloat value = zParseFloat(m_sTitle.GetText(), ok);
    if (!ok) value = 0.0f;
    // Ten pixels to the right turn 2 into 2.5, with Ctrl or whole steps into 12, with Alt into
    // 2.1. Ctrl wins over Alt.
    zFloat step = 0.05f;
    if (EditKeyHeld(kEditKeyCtrl) || m_bWholeSteps) step = 1.0f;
    else if (EditKeyHeld(kEditKeyAlt)) step = 0.01f;
    value += zFloat(pEvent->m_iX - m_iLastMouseX) * step;
    zCString text;
    zFormatFloatArg(text, zGetDefaultFormatSpec(), value);
    SetTitle(text);
    // Sent directly rather than through Commit, so m_bModified keeps its state.
    zSUIActionEvent event{this, 1};
    Notify(&event);
  }
  // Updated even when input is disabled, so movement made meanwhile is dropped and not caught up
  // later.
  m_iLastMouseX = pEvent->m_iX;
  m_iLastMouseY = pEvent->m_iY;
}

// ---------------------------------------------------------------------------------------------------
// Text dialog

zCUITextDialog* zCUITextDialog::Open(zCUIEdit* pSource) {
  // The dialog edits a copy of the text, and the source changes only on Ok. The dialog keeps a
  // plain pointer to pSource, which must outlive it. Without a manager the result is null.
  zCUIManager* pManager = zCUIManager::Get();
  if (!pManager) return nullptr;
  zCUITextDialog* pDialog = new zCUITextDialog();
  pDialog->m_rFont = pSource->m_rFont;
  pDialog->m_pSource = pSource;
  pManager->ShowModal(pDialog, false, false, static_cast<zCUIDesktop*>(pSource->m_pDesktop));
  pDialog->m_pLayout = &zUIVerticalLayout;

  zCUIEdit* pInner = zNewUIEdit();
  zCUIWindow::SetParent(pInner, pDialog);
  pInner->SetMinSize(400, 200);
  pInner->SetMultiLine(true);
  pDialog->m_pInner = pInner;

  zCUIButton* pOk = zNewUIButton();
  zCUIWindow::SetParent(pOk, pDialog);
  pOk->SetTitle("Ok"_zl);
  pOk->m_oClickHandler.Bind(pDialog, &zCUITextDialog::OnOk);

  // The layout must come before the centring, which reads the dialog's size.
  pDialog->UpdateLayout();
  pDialog->CenterInParent();
  pInner->SetTitle(pSource->m_sTitle);
  pInner->MakeKeyWindow();
  return pDialog;
}

void zCUITextDialog::OnOk(zSUIEvent* pEvent) {
  (void)pEvent;
  zCUIManager* pManager = zCUIManager::Get();
  if (!pManager) return;
  // Closed before the source's listeners run, so they don't run under the open dialog. The inner
  // box is still read afterwards.
  pManager->CloseModal(this);
  m_pSource->SetTitle(m_pInner->m_sTitle);
  zSUIActionEvent event{m_pSource, 1};
  m_pSource->Notify(&event);
  m_pSource->MakeKeyWindow();
  // Queued rather than deleted here, because this runs inside the click handler of a button the
  // dialog owns.
  pManager->QueueDelete(this);
}
