#pragma once
// What a player sees of a screen, read from its window tree: every shown window inside the screen,
// no two buttons of one parent on top of each other, every shown text inside its box. A fault is a
// line naming the window by its path of titles and classes, so that a failure says where to look.

#include "engine/render/zFont.h"
#include "engine/ui/zUIInputWidgets.h"
#include "engine/ui/zUIWidgets.h"
#include "engine/ui/zUIWindow.h"
#include "game/hud/zVhBoard.h"
#include "game/hud/zVhButton.h"
#include "game/hud/zVhScrollPanel.h"
#include "tools/zSampleSentences.h"

#include <GL/glew.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <regex>
#include <set>
#include <string>
#include <vector>

struct zSScreenLayoutRules {
  int m_iWidth = 0, m_iHeight = 0;
  // Windows allowed past the screen's edges (not what they hold): the centred backgrounds, masks and
  // layers drawn for the widest screen, which a narrower one shows the middle of.
  std::vector<const zCUIWindow*> m_apBackgrounds;
};

inline std::string zLayoutName(const zCUIWindow* pWindow) {
  std::string name = pWindow->GetMetaClass() ? pWindow->GetMetaClass()->GetName().GetText() : "window";
  const zCString& title = const_cast<zCUIWindow*>(pWindow)->GetTitleRef();
  if (!title.IsEmpty()) name += " \"" + std::string(title.GetText(), title.GetLength()) + "\"";
  return name;
}

// A text a player should never read: a sentence id shown in place of its sentence, as it stands
// ("Main_Play") or with its underscores drawn as spaces ("OPTION GRAPHICVSYNC"), or what the
// localisation shows for a sentence it cannot find.
inline bool zLayoutUnresolvedText(const std::string& text) {
  static const std::regex id("[A-Za-z][A-Za-z0-9]*(_[A-Za-z0-9]+)+");
  const auto spoken = [](std::string s) {
    for (char& c : s) c = c == '_' ? ' ' : char(std::toupper(static_cast<unsigned char>(c)));
    return s;
  };
  static const std::set<std::string> keys = [&] {
    std::set<std::string> out;
    // A key of one word reads like a word: only keys of several show as an id.
    for (const zSSampleSentence& row : zSampleSentences())
      if (std::strchr(row.m_pszKey, '_')) out.insert(spoken(row.m_pszKey));
    return out;
  }();
  const std::string upper = spoken(text);
  return std::regex_match(text, id) || keys.count(upper) != 0 || upper.find("<LOCAL SENTENCE INDEX INVALID>") != std::string::npos;
}

// The windows that draw their title as text; others (layers, panels) keep a name there.
inline bool zLayoutDrawsItsTitle(const zCUIWindow* pWindow) {
  return dynamic_cast<const zCUILabel*>(pWindow) || dynamic_cast<const zCUIButton*>(pWindow) ||
         dynamic_cast<const zCVhButton*>(pWindow) || dynamic_cast<const zCUIEdit*>(pWindow);
}

struct zSScreenRect {
  int x0, y0, x1, y1;
  bool Overlaps(const zSScreenRect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

inline zSScreenRect zLayoutRect(const zCUIWindow* pWindow) {
  const zCInt2 at = pWindow->ToScreen(0, 0);
  return {at.m_iX, at.m_iY, at.m_iX + pWindow->GetWidth(), at.m_iY + pWindow->GetHeight()};
}

// What the letters of a title take beyond what a font's metrics say of it: the advance past the
// last letter of a line and the leading below the last baseline are spacing, not ink, so a text
// whose ink reaches its box's last pixel fits ("00:00" of five 4-dot advances in a box one dot
// short of 20 dots).
inline zCInt2 zLayoutTrailingSpace(const zCFont& font, const zCStringView& text, zFloat scale) {
  const zSFontAttributes& metrics = font.m_oAttributes;
  zFloat below = zFloat(metrics.m_uLineHeight) - zFloat(metrics.m_uBase);
  zFloat after = 0.0f;
  if (text.GetLength() > 0)
    if (const zSFontGlyph* glyph = font.FindGlyph(zUInt8(text.GetText()[text.GetLength() - 1])))
      after = glyph->m_fXAdvance - glyph->m_fXOffset - glyph->m_fWidth;
  return zCInt2(zInt32(std::max(after, 0.0f) * scale), zInt32(std::max(below, 0.0f) * scale));
}

// The width and height the window's title takes in the font it draws with, at its text scale.
inline bool zLayoutTextSize(const zCUIWindow* pWindow, zCInt2& size) {
  const zCString& title = const_cast<zCUIWindow*>(pWindow)->GetTitleRef();
  const zCFont* pFont = pWindow->PeekFont();
  if (title.IsEmpty() || !pFont) return false;
  const auto* pLabel = dynamic_cast<const zCUILabel*>(pWindow);
  const zFloat scale = pLabel ? pLabel->m_fTextScale : 1.0f;
  const zCInt2 trailing = zLayoutTrailingSpace(*pFont, title, scale);
  if (pLabel) {
    // A label breaks its title into lines for its box: only the height can run over.
    size = zCInt2(0, pLabel->GetWrappedTextHeight() - trailing.m_iY);
    return true;
  }
  zCVec2 measured;
  zCFont::GetTextSize(title, *pFont, measured, scale, -1);
  size = zCInt2(zInt32(measured.m_fX) - trailing.m_iX, zInt32(measured.m_fY) - trailing.m_iY);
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
  const zCString& title = const_cast<zCUIWindow*>(pWindow)->GetTitleRef();
  if (!bEmpty && !title.IsEmpty() && zLayoutDrawsItsTitle(pWindow) &&
      zLayoutUnresolvedText(std::string(title.GetText(), title.GetLength())))
    faults.push_back(here + " shows a sentence id or a missing sentence");
  zCInt2 text;
  if (!bEmpty && zLayoutTextSize(pWindow, text)) {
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
  // A bit for each of the 2^24 colours: a tree of the colours cost a node per new colour and a walk
  // per pixel, millions of them at the largest screen.
  std::vector<std::uint64_t> seen(std::size_t(1) << 18);
  size_t colours = 0;
  for (size_t i = 0; i < rgba.size(); i += 4) {
    const zUInt32 colour = zUInt32(rgba[i]) << 16 | zUInt32(rgba[i + 1]) << 8 | rgba[i + 2];
    std::uint64_t& word = seen[colour >> 6];
    const std::uint64_t bit = std::uint64_t(1) << (colour & 63);
    colours += (word & bit) == 0 ? 1 : 0;
    word |= bit;
  }
  if (pRgba) *pRgba = std::move(rgba);
  return colours;
}
