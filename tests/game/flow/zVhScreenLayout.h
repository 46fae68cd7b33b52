#pragma once
// What a player sees of a screen, read from its window tree: every shown window inside the screen,
// no two buttons of one parent on top of each other, every shown text inside its box. A fault is a
// line naming the window by its path of titles and classes, so that a failure says where to look.

#include "engine/render/zFont.h"
#include "engine/ui/zUIWidgets.h"
#include "engine/ui/zUIWindow.h"
#include "game/hud/zVhBoard.h"
#include "game/hud/zVhButton.h"
#include "game/hud/zVhScrollPanel.h"

#include <GL/glew.h>

#include <set>
#include <string>
#include <vector>

struct zSScreenLayoutRules {
  int m_iWidth = 0, m_iHeight = 0;
  // Windows allowed past the screen's edges (not what they hold): the centred backgrounds, masks and
  // layers drawn for the widest screen, which a narrower one shows the middle of.
  std::vector<const zCUIWindow*> m_apBackgrounds;
  bool m_bTexts = true;  // texts checked against their boxes
};

inline std::string zLayoutName(const zCUIWindow* pWindow) {
  std::string name = pWindow->GetMetaClass() ? pWindow->GetMetaClass()->GetName().GetText() : "window";
  const zCString& title = const_cast<zCUIWindow*>(pWindow)->GetTitleRef();
  if (!title.IsEmpty()) name += " \"" + std::string(title.GetText(), title.GetLength()) + "\"";
  return name;
}

struct zSScreenRect {
  int x0, y0, x1, y1;
  bool Overlaps(const zSScreenRect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

inline zSScreenRect zLayoutRect(const zCUIWindow* pWindow) {
  const zCInt2 at = pWindow->ToScreen(0, 0);
  return {at.m_iX, at.m_iY, at.m_iX + pWindow->GetWidth(), at.m_iY + pWindow->GetHeight()};
}

// The width and height the window's title takes in the font it draws with, at its text scale.
inline bool zLayoutTextSize(const zCUIWindow* pWindow, zCInt2& size) {
  const zCString& title = const_cast<zCUIWindow*>(pWindow)->GetTitleRef();
  const zCFont* pFont = pWindow->PeekFont();
  if (title.IsEmpty() || !pFont) return false;
  const auto* pLabel = dynamic_cast<const zCUILabel*>(pWindow);
  const zFloat scale = pLabel ? pLabel->m_fTextScale : 1.0f;
  if (pLabel) {
    // A label breaks its title into lines for its box: only the height can run over.
    size = zCInt2(0, pLabel->GetWrappedTextHeight());
    return true;
  }
  zCVec2 measured;
  zCFont::GetTextSize(title, *pFont, measured, scale, -1);
  size = zCInt2(zInt32(measured.m_fX), zInt32(measured.m_fY));
  return true;
}

// Walks the shown windows under the root. Scrolled content is checked against its viewport:
// what lies beyond it is clipped, not shown. A board slid out is put away, not shown.
inline void zWalkScreenLayout(const zCUIWindow* pWindow, const zSScreenLayoutRules& rules, const std::string& path,
                              bool bClipped, std::vector<std::string>& faults) {
  if (!pWindow->IsVisible()) return;
  if (const auto* pBoard = dynamic_cast<const zCVhBoard*>(pWindow); pBoard && pBoard->IsClosed()) return;
  const std::string here = path + "/" + zLayoutName(pWindow);
  const zSScreenRect r = zLayoutRect(pWindow);
  bool bBackground = false;
  for (const zCUIWindow* p : rules.m_apBackgrounds) bBackground = bBackground || p == pWindow;
  const bool bEmpty = r.x1 <= r.x0 || r.y1 <= r.y0;
  if (!bClipped && !bBackground && !bEmpty &&
      (r.x0 < 0 || r.y0 < 0 || r.x1 > rules.m_iWidth || r.y1 > rules.m_iHeight))
    faults.push_back(here + " lies at (" + std::to_string(r.x0) + ", " + std::to_string(r.y0) + ")-(" +
                     std::to_string(r.x1) + ", " + std::to_string(r.y1) + "), past the screen's edge");
  zCInt2 text;
  if (rules.m_bTexts && !bEmpty && zLayoutTextSize(pWindow, text)) {
    const int w = pWindow->GetClientWidth(), h = pWindow->GetClientHeight();
    if (text.m_iX > w || text.m_iY > h)
      faults.push_back(here + ": its text needs " + std::to_string(text.m_iX) + " x " + std::to_string(text.m_iY) +
                       " in a box of " + std::to_string(w) + " x " + std::to_string(h));
  }
  // Buttons of one parent.
  std::vector<const zCUIWindow*> buttons;
  for (const zCUIWindow* c = pWindow->GetFirstChild(); c && !zCUIWindow::IsEnd(c); c = c->m_pNextSibling) {
    if (!c->IsVisible()) continue;
    if (dynamic_cast<const zCVhButton*>(c) || dynamic_cast<const zCUIButton*>(c)) buttons.push_back(c);
  }
  for (size_t i = 0; i < buttons.size(); ++i)
    for (size_t j = i + 1; j < buttons.size(); ++j)
      if (zLayoutRect(buttons[i]).Overlaps(zLayoutRect(buttons[j])))
        faults.push_back(here + ": buttons " + zLayoutName(buttons[i]) + " and " + zLayoutName(buttons[j]) + " overlap");
  const bool bScroll = dynamic_cast<const zCVhScrollPanel*>(pWindow) != nullptr;
  for (const zCUIWindow* c = pWindow->GetFirstChild(); c && !zCUIWindow::IsEnd(c); c = c->m_pNextSibling) {
    if (bScroll) {
      // Content rows scrolled out of the viewport are not shown.
      const zSScreenRect cr = zLayoutRect(c);
      if (!cr.Overlaps(r)) continue;
    }
    zWalkScreenLayout(c, rules, here, bClipped || bScroll, faults);
  }
}

inline std::vector<std::string> zScreenLayoutFaults(const zCUIWindow* pRoot, const zSScreenLayoutRules& rules) {
  std::vector<std::string> faults;
  for (const zCUIWindow* c = pRoot->GetFirstChild(); c && !zCUIWindow::IsEnd(c); c = c->m_pNextSibling) zWalkScreenLayout(c, rules, "", false, faults);
  return faults;
}

// The distinct colours of the frame drawn last (read from the back buffer).
inline size_t zScreenColourCount(int width, int height, std::vector<zUInt8>* pRgba = nullptr) {
  std::vector<zUInt8> rgba(size_t(width) * size_t(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  std::set<zUInt32> colours;
  for (size_t i = 0; i < rgba.size(); i += 4) colours.insert(zUInt32(rgba[i]) << 16 | zUInt32(rgba[i + 1]) << 8 | rgba[i + 2]);
  if (pRgba) *pRgba = std::move(rgba);
  return colours.size();
}
