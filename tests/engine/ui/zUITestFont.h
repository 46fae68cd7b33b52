#pragma once
// A font for UI tests that measure text: line height 10, 'O' 7 and 'k' 5 pixels wide, bound to a
// reference by hand (no file behind it). The registry of the test must hold zCFont.

#include "engine/render/zFont.h"

#include <gtest/gtest.h>

#include <string>

struct zSUITestFont {
  zCFont m_oFont;
  zCTResourceRef<zCFont> m_rFont{"t"_zl, "t.fnt"_zl};

  zSUITestFont() {
    const std::string fnt =
        "info face=\"T\" size=10\ncommon lineHeight=10 base=8 scaleW=64 scaleH=64 pages=1 packed=0\n"
        "page id=0 file=\"t_0.png\"\nchars count=2\n"
        "char id=79 x=0 y=0 width=7 height=9 xoffset=0 yoffset=0 xadvance=7 page=0 chnl=15\n"
        "char id=107 x=8 y=0 width=5 height=9 xoffset=0 yoffset=0 xadvance=5 page=0 chnl=15\n"
        "kernings count=0\n";
    EXPECT_TRUE(zCFont::ParseFnt(m_oFont.m_oAttributes, fnt.data(), zUInt32(fnt.size()), "t.fnt"_zl));
    m_rFont.GetHandle() = &m_oFont;
  }
  // Binds a reference that names the font (a window's, a description's) to it.
  void BindTo(zCTResourceRef<zCFont>& ref) {
    static_cast<zCResourceRef&>(ref) = m_rFont;
    ref.GetHandle() = &m_oFont;
  }
};
