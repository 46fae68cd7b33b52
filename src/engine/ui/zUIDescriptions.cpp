// Window descriptions: a window with an ini file and a section name takes its font, attachment,
// position, size, title and text colour from that section.

#include "engine/ui/zUIWindow.h"

#include "common/files/zFiles.h"
#include "common/files/zMiniIni.h"
#include "engine/ui/zUILayout.h"

namespace {

// Each attach letter, in either case, and the flag it adds.
zUInt32 UIAttachFlagsOf(const zCString& text) {
  zUInt32 uFlags = 0;
  for (zUInt32 i = 0; i < text.GetLength(); ++i) {
    switch (text.GetText()[i]) {
      case 'L': case 'l': uFlags |= zUI_ATTACH_LEFT; break;
      case 'T': case 't': uFlags |= zUI_ATTACH_TOP; break;
      case 'R': case 'r': uFlags |= zUI_ATTACH_RIGHT; break;
      case 'B': case 'b': uFlags |= zUI_ATTACH_BOTTOM; break;
      default: break;
    }
  }
  return uFlags;
}

void ReapplyUIIniSubtree(zCUIWindow* pWindow) {
  pWindow->ApplyIniProperties();
  for (zCUIWindow* p = pWindow->GetFirstChild(); !zCUIWindow::IsEnd(p); p = p->m_pNextSibling) ReapplyUIIniSubtree(p);
}

}  // namespace

void zCUIWindow::ApplyIniProperties() {
  if (!m_psIniFile || m_sSectionName.IsEmpty()) return;
  const zCString& file = *m_psIniFile;
  const zSz section = m_sSectionName.GetText();
  const zCIntRect saved = m_oRect;
  m_oPrevRect = m_oRect;

  zCString text;
  if (zMiniIniGetString(file, section, "Font", text)) SetFontFromPath(text);
  if (zMiniIniGetString(file, section, "Attach", text)) SetAttachFlags(UIAttachFlagsOf(text));

  bool bPlaced = false;
  zInt value = 0;
  if (zMiniIniGetInt(file, section, "PositionX", value)) {
    m_oRect.m_i2TopLeft.m_iX = zUIClampOutsideCoordinate(value);
    bPlaced = true;
  }
  if (zMiniIniGetInt(file, section, "PositionY", value)) {
    m_oRect.m_i2TopLeft.m_iY = zUIClampOutsideCoordinate(value);
    bPlaced = true;
  }
  bool bSized = false;
  if (zMiniIniGetInt(file, section, "Width", value)) {
    m_oRect.m_i2Size.m_iX = zUIClampOutsideCoordinate(value);
    m_bAutoWidth = 0;
    bSized = true;
  }
  if (zMiniIniGetInt(file, section, "Height", value)) {
    m_oRect.m_i2Size.m_iY = zUIClampOutsideCoordinate(value);
    m_bAutoHeight = 0;
    bSized = true;
  }
  // A stacking or wrapping parent would place and size the window again by its own rule; under the
  // anchor layout the described size holds.
  if (bSized && m_pParent && m_pParent->m_pLayout != &zUIAnchorLayout) m_pParent->m_pLayout = &zUIAnchorLayout;

  bool bTitled = false;
  if (zMiniIniGetString(file, section, "Title", text)) {
    SetTitle(text);
    bTitled = true;
  }
  zCColor colour = m_cTextColor;
  if (zMiniIniGetFloats(file, section, "TextColor", &colour.m_fR, &colour.m_fG, &colour.m_fB, &colour.m_fA))
    SetTextColor(colour);

  if (bPlaced || bSized || bTitled) {
    SetRect(saved);
    m_oPrevRect = m_oRect;
  }
}

void zCUIWindow::SetFontFromPath(const zCStringView& text) {
  zCTResourceRef<zCFont> font;
  if (font.FromText(text)) SetFont(font);
}

void zCUIWindow::ReapplyIniProperties() {
  const zInt32 iWidth = GetWidth();
  const zInt32 iHeight = GetHeight();
  ReapplyUIIniSubtree(this);
  SetSize(iWidth, iHeight);
}

zInt32 zUIClampOutsideCoordinate(zInt64 iValue) {
  constexpr zInt64 kLimit = zInt64(1) << 20;
  return zInt32(iValue < -kLimit ? -kLimit : iValue > kLimit ? kLimit : iValue);
}

void zUIFileExists(zCString& target, const zCStringView& path) {
  target.Clear();
  if (zIsFile(path)) target = path;
}
