// Labels without a display: the content size they ask for, the lines they hand the 2D module, and
// their colour when disabled.

#include "common/reflection/zReflect.h"
#include "engine/render/zNullRenderModule.h"
#include "engine/ui/zUIWidgets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Line height 20, base 16; every glyph of "a" to "e" and the space advances 10 pixels.
std::string UILabelFnt() {
  // The width is only the glyph's box; the advance stays 10, so the space, with width 0, still
  // moves the pen.
  auto glyph = [](int id, int w) {
    return "char id=" + std::to_string(id) + " x=0 y=0 width=" + std::to_string(w) +
           " height=20 xoffset=0 yoffset=0 xadvance=10 page=0 chnl=15\n";
  };
  // The count of 6 is the space plus "a" to "e" and must follow the loop below.
  std::string fnt = "info face=\"Box\" size=20\ncommon lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1 packed=0\n"
                    "page id=0 file=\"b_0.png\"\nchars count=6\n" +
                    glyph(' ', 0);
  for (char c = 'a'; c <= 'e'; ++c) fnt += glyph(c, 10);
  return fnt + "kernings count=0\n";
}

// A text handed to the module with its box, scale and colour.
struct zSLabelText {
  std::string m_sText;
  zCVec2 m_v2Min, m_v2Max;
  zCColor m_cColour;
  zFloat m_fScale;
  bool m_bWrap;
};

// A label under a parent that holds the fixture font.
struct zSUILabelScene {
  zCFont m_oFont;
  zCUIWindow m_oParent;
  zCUILabel* m_pLabel = zNewUILabel();

  explicit zSUILabelScene(bool bFont = true) {
    if (bFont) {
      const std::string fnt = UILabelFnt();
      EXPECT_TRUE(zCFont::ParseFnt(m_oFont.m_oAttributes, fnt.data(), zUInt32(fnt.size()), "box.fnt"_zl));
      zCTResourceRef<zCFont> font("test"_zl, "box.fnt"_zl);
      m_oParent.m_rFont = font;
      // Points the reference straight at the member font. The label gets no font of its own, so
      // what it measures comes from this one.
      m_oParent.m_rFont.GetHandle() = &m_oFont;
    }
    zCUIWindow::SetParent(m_pLabel, &m_oParent);
  }
  ~zSUILabelScene() {
    // The parent deletes the label, which was made on the heap. The font reference is then let go
    // in the destructor body, while m_oFont still exists.
    m_oParent.DeleteChildren();
    m_oParent.m_rFont.Release();
  }
  std::vector<zSLabelText> Draw(zFloat fScale = 1.0f) {
    zCNull2dRenderModule module;
    module.KeepWhole({zRENDER_CALL_DRAW_TEXT_BOX});
    zSUIRenderContext context;
    context.m_oDraw.m_pModule = &module;
    context.m_oDraw.m_fScale = fScale;
    context.m_oDraw.m_v2Offset = zCVec2(3.0f, 4.0f);
    context.m_i2ContentOrigin = zCInt2(10, 20);
    m_pLabel->Draw(&context);
    std::vector<zSLabelText> texts;
    // Calls hands out pointers to the local module's records, so their fields are copied into
    // values before the module goes out of scope.
    for (const zSRenderCall* c : module.Calls(zRENDER_CALL_DRAW_TEXT_BOX))
      texts.push_back({c->m_sText.GetText(), c->m_av2Points[0], c->m_av2Points[1], c->m_acColours[0], c->m_afValues[0],
                       c->m_bFlag != 0});
    return texts;
  }
};

TEST(zCUILabel, ItsContentSizeIsTheMeasuredTitlePlusTheInsetOrOneLineWhenEmpty) {
  zSUILabelScene scene;
  zCUILabel& label = *scene.m_pLabel;
  EXPECT_EQ(label.m_iHAlign, 0);
  EXPECT_EQ(label.m_iVAlign, 1);
  label.UpdateContentSize();
  EXPECT_EQ(zCInt2(label.m_iContentMinWidth, label.m_iContentMinHeight), zCInt2(0, 20));
  // Automatic sizing: the minimum plus the (zero) margins.
  EXPECT_EQ(label.m_oRect.m_i2Size, zCInt2(0, 20));

  label.SetTitle("abc"_zl);
  // Three advances of 10 plus an inset of 5 give 35. SetTitle refreshes the size itself, with no
  // call to UpdateContentSize.
  EXPECT_EQ(zCInt2(label.m_iContentMinWidth, label.m_iContentMinHeight), zCInt2(35, 20));
  label.SetTextScale(1.55f);
  // 30 * 1.55 = 46.5 is cut to 46 before the inset is added, and the inset stays 5 at any scale.
  // The height is 20 * 1.55 = 31.
  EXPECT_EQ(zCInt2(label.m_iContentMinWidth, label.m_iContentMinHeight), zCInt2(46 + 5, 31)) << "truncated";
  label.SetTitle(""_zl);
  // An empty title gets no inset, but its one line still follows the text scale.
  EXPECT_EQ(zCInt2(label.m_iContentMinWidth, label.m_iContentMinHeight), zCInt2(0, 31));
}

TEST(zCUILabel, ItBreaksItsTitleForItsClientAreaUnlessTheRendererWraps) {
  zSUILabelScene scene;
  zCUILabel& label = *scene.m_pLabel;
  label.SetTitle("ab cd"_zl);
  // With automatic sizing off, the size set by hand holds instead of following the title. "ab cd"
  // needs 50 pixels and gets 30, so it breaks at the space.
  label.m_bAutoWidth = label.m_bAutoHeight = 0;
  label.SetSizeRaw(30, 45);
  EXPECT_EQ(label.GetWrappedTextHeight(), 40) << "two lines";

  std::vector<zSLabelText> texts = scene.Draw(2.0f);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].m_sText, "ab\ncd");
  // Offset plus origin times scale: 3 + 10 * 2 = 23 and 4 + 20 * 2 = 44. The far corner adds the
  // scaled size: 23 + 60 = 83 and 44 + 90 = 134. The line break is still the one for the unscaled
  // width of 30.
  EXPECT_EQ(texts[0].m_v2Min, zCVec2(23, 44));
  EXPECT_EQ(texts[0].m_v2Max, zCVec2(83, 134));
  EXPECT_FLOAT_EQ(texts[0].m_fScale, 2.0f);
  EXPECT_FALSE(texts[0].m_bWrap);

  // The title now goes out unbroken, with the wrap flag telling the module to break it.
  label.m_bRendererWraps = 1;
  texts = scene.Draw();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].m_sText, "ab cd");
  EXPECT_TRUE(texts[0].m_bWrap);

  // A title that fits is drawn as given.
  label.m_bRendererWraps = 0;
  label.SetSizeRaw(60, 45);
  EXPECT_EQ(label.GetWrappedTextHeight(), 20);
  texts = scene.Draw();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].m_sText, "ab cd");
}

TEST(zCUILabel, UnderADisabledWindowItDrawsGreyAtTheTreeOpacity) {
  zSUILabelScene scene;
  zCUILabel& label = *scene.m_pLabel;
  label.SetTitle("abc"_zl);
  label.m_cTextColor = zCColor(1.0f, 0.0f, 0.0f, 0.8f);
  scene.m_oParent.m_fOpacity = 0.5f;
  std::vector<zSLabelText> texts = scene.Draw();
  ASSERT_EQ(texts.size(), 1u);
  // The parent's opacity multiplies the label's own alpha: 0.8 * 0.5 = 0.4.
  EXPECT_EQ(texts[0].m_cColour, zCColor(1.0f, 0.0f, 0.0f, 0.4f));
  // Only the parent is disabled. Grey replaces the whole text colour, its alpha of 0.8 included,
  // so the opacity gives 1 * 0.5 = 0.5.
  scene.m_oParent.m_bEnabled = 0;
  texts = scene.Draw();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].m_cColour, zCColor(0.5f, 0.5f, 0.5f, 0.5f)) << "the grey's own alpha is 1";
}

// Drawing the frame needs the manager's skin, which this fixture has not: only the flag is seen.
TEST(zCUILabel, TheFrameSwitchSetsAndClearsTheDrawFrameFlag) {
  zSUILabelScene scene;
  zCUILabel& label = *scene.m_pLabel;
  // The second true checks that the flag can be set again after it was cleared.
  for (bool frame : {true, false, true}) {
    label.SetFrame(frame);
    EXPECT_EQ(label.m_bDrawFrame, frame ? 1 : 0);
  }
}

TEST(zCUILabel, WithoutAFontItMeasuresNothingAndDrawsNothing) {
  zSUILabelScene scene(false);
  scene.m_pLabel->SetTitle("abc"_zl);
  // Without a font even the height of one line is missing, unlike the empty title above, which
  // keeps 20.
  EXPECT_EQ(zCInt2(scene.m_pLabel->m_iContentMinWidth, scene.m_pLabel->m_iContentMinHeight), zCInt2(0, 0));
  EXPECT_EQ(scene.m_pLabel->GetWrappedTextHeight(), 0);
  EXPECT_TRUE(scene.Draw().empty());
}

}  // namespace
