#include "engine/glrender/zGl2dRenderModule.h"

#include "engine/glengine/zGlEngine.h"
#include "engine/glrender/zGlRenderModule.h"
#include "engine/glrender/zGlStates.h"
#include "engine/render/zFont.h"
#include "engine/glrender/zGlStateCache.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zRenderSettings.h"
#include "engine/render/zRenderTarget.h"
#include "engine/render/zTexture.h"
#include "zTestGlWindow.h"
#include "zTestRegistry.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int k2dWidth = 64;
constexpr int k2dHeight = 48;
using zTRgba = std::array<int, 4>;
constexpr zTRgba kBlack{0, 0, 0, 255};
constexpr zTRgba kRed{255, 0, 0, 255};
constexpr zTRgba kGreen{0, 255, 0, 255};
constexpr zTRgba kBlue{0, 0, 255, 255};
constexpr zTRgba kWhite{255, 255, 255, 255};

// A pixel in 2D coordinates: origin top-left, y down.
zTRgba Pixel2d(int x, int y) { return zTestGlRgba(x, k2dHeight - 1 - y); }

// A quad over the corners given, its whole picture stretched on it.
zS2dQuad QuadOf(zFloat x0, zFloat y0, zFloat x1, zFloat y1) {
  zS2dQuad q;
  q.m_fX0 = x0;
  q.m_fY0 = y0;
  q.m_fX1 = x1;
  q.m_fY1 = y1;
  return q;
}

constexpr zUInt32 kRedPixel = 0xFF0000FFu;
constexpr zUInt32 kGreenPixel = 0xFF00FF00u;
constexpr zUInt32 kBluePixel = 0xFFFF0000u;
constexpr zUInt32 kWhitePixel = 0xFFFFFFFFu;

// Draws through a desktop of the window engine: a nine-slice frame and a text.
class zCTwoDDesktop : public zIUIDesktop {
 public:
  void* CreateDesktop(zIEngineWindow* pWindow) override { return pWindow; }
  void RenderDesktop(void*, void*) override {
    if (m_fnDraw) m_fnDraw();
  }
  std::function<void()> m_fnDraw;
};

class zGl2d : public ::testing::Test {
 protected:
  void SetUp() override {
    zTestBuildGl2dRegistry();
    zResetRenderSettings();
    ASSERT_TRUE(zTestOpenGlWindow(m_engine, m_module, &m_desktop, k2dWidth, k2dHeight));
    glViewport(0, 0, k2dWidth, k2dHeight);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    m_module.Begin2d(k2dWidth, k2dHeight);
  }
  void TearDown() override {
    m_2d.ClearClip();
    m_module.End2d();
    m_font.Unload();
    zTestCloseRenderWindow(m_engine, m_module);
  }
  // Solid-block glyphs on a white page: 'A' 3 wide advancing 4, 'B' 2 wide advancing 4.
  void MakeBlockFont() {
    zTestMakeGlTexture(m_font.m_hPageTexture, 8, 8, std::vector<zUInt32>(64, kWhitePixel));
    const std::string fnt =
        "info\ncommon lineHeight=8 base=6 scaleW=8 scaleH=8 pages=1\npage id=0\nchars count=2\n"
        "char id=65 x=0 y=0 width=3 height=6 xoffset=0 yoffset=0 xadvance=4 page=0\n"
        "char id=66 x=4 y=0 width=2 height=6 xoffset=0 yoffset=0 xadvance=4 page=0\n";
    ASSERT_TRUE(zCFont::ParseFnt(m_font.m_oAttributes, fnt.data(), zUInt32(fnt.size()), "blocks.fnt"_zl));
    m_font.ComputeGlyphUVs();
  }

  zCGlRenderModule m_module;
  zCTwoDDesktop m_desktop;
  zGlEngine m_engine;
  zCGl2dRenderModule& m_2d = zGetGl2dRenderModule();
  zCFont m_font;
};

TEST_F(zGl2d, TheEnableTableSwitchesACapabilityOffWithFalseAndOnWithTrue) {
  for (const bool on : {false, true, false}) {
    zGlEnableTable[on](GL_DEPTH_TEST);
    EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), on ? GL_TRUE : GL_FALSE);
  }
}

TEST_F(zGl2d, FillRectColoursExactlyItsRectangle) {
  m_2d.FillRect(zCVec2(10, 5), zCVec2(20, 8), zCColor(1, 0, 0, 1));
  EXPECT_EQ(Pixel2d(10, 5), kRed);
  EXPECT_EQ(Pixel2d(29, 12), kRed);
  EXPECT_EQ(Pixel2d(9, 5), kBlack);
  EXPECT_EQ(Pixel2d(30, 12), kBlack);
  EXPECT_EQ(Pixel2d(10, 4), kBlack);
  EXPECT_EQ(Pixel2d(10, 13), kBlack);
}

TEST_F(zGl2d, DrawRectGivesAClosedOutline) {
  m_2d.DrawRect(zCVec2(10.5f, 10.5f), zCVec2(20, 10), 1.0f, zCColor(0, 1, 0, 1));
  // The middle of every side, the left one included: the fifth point closes the strip.
  for (const auto& p : {std::array<int, 2>{20, 10}, {30, 15}, {20, 20}, {10, 15}}) EXPECT_EQ(Pixel2d(p[0], p[1]), kGreen) << p[0] << "," << p[1];
  EXPECT_EQ(Pixel2d(20, 15), kBlack) << "the inside stays empty";
}

TEST_F(zGl2d, TheGradientsCornersShowTheirColours) {
  const zCColor colours[4] = {zCColor(1, 0, 0, 1), zCColor(0, 1, 0, 1), zCColor(0, 0, 1, 1), zCColor(1, 1, 1, 1)};
  m_2d.FillRectGradient(zCVec2(0, 0), zCVec2(64, 48), colours);
  const auto near = [](const zTRgba& got, const zTRgba& want) {
    for (int i = 0; i < 3; ++i)
      if (std::abs(got[i] - want[i]) > 12) return false;
    return true;
  };
  EXPECT_TRUE(near(Pixel2d(0, 0), kRed));
  EXPECT_TRUE(near(Pixel2d(0, 47), kGreen));
  EXPECT_TRUE(near(Pixel2d(63, 47), kBlue));
  EXPECT_TRUE(near(Pixel2d(63, 0), kWhite));
  // The forwarder draws the same pixels.
  std::array<zTRgba, 3> first{Pixel2d(20, 20), Pixel2d(40, 10), Pixel2d(5, 30)};
  m_2d.FillRect(zCVec2(0, 0), zCVec2(64, 48), zCColor(0, 0, 0, 1));
  m_2d.FillGradientRect(zCVec2(0, 0), zCVec2(64, 48), colours);
  EXPECT_EQ((std::array<zTRgba, 3>{Pixel2d(20, 20), Pixel2d(40, 10), Pixel2d(5, 30)}), first);
}

TEST_F(zGl2d, TheClipIsTheScissorBoxOfTheTargetsHeightAndKeepsFillsOut) {
  zCRenderTarget target;
  target.m_uHeight = 600;
  m_2d.SetClip(&target, 0, 0, 100, 50);
  std::array<GLint, 4> box{};
  glGetIntegerv(GL_SCISSOR_BOX, box.data());
  EXPECT_EQ(box, (std::array<GLint, 4>{-1, 549, 101, 51}));
  EXPECT_EQ(glIsEnabled(GL_SCISSOR_TEST), GL_TRUE);
  EXPECT_EQ(zGetCurrentGlStateCache()->m_bScissor, 1);

  // On the window: the clip (10, 10, 20, 10) keeps a fill of the whole window inside it.
  m_2d.SetClip(nullptr, 10, 10, 20, 10);
  m_2d.FillRect(zCVec2(0, 0), zCVec2(64, 48), zCColor(1, 0, 0, 1));
  m_2d.ClearClip();
  EXPECT_EQ(glIsEnabled(GL_SCISSOR_TEST), GL_FALSE);
  EXPECT_EQ(Pixel2d(15, 15), kRed);
  EXPECT_EQ(Pixel2d(40, 15), kBlack);
  EXPECT_EQ(Pixel2d(15, 30), kBlack);
}

TEST_F(zGl2d, SwappedUvsMirrorATexture) {
  zCResourceHandle h;
  // Left column red, right column blue.
  zCTexture* t = zTestMakeGlTexture(h, 2, 2, {kRedPixel, kBluePixel, kRedPixel, kBluePixel});
  zS2dQuad q = QuadOf(0, 0, 20, 20);
  m_2d.DrawTexturedQuads(t, &q, 1, false);
  EXPECT_EQ(Pixel2d(5, 5), kRed);
  EXPECT_EQ(Pixel2d(15, 5), kBlue);
  const zFloat mirrored[8] = {1, 0, 0, 0, 0, 1, 1, 1};
  std::memcpy(q.m_afUv, mirrored, sizeof(mirrored));
  q.m_fX0 = 30;
  q.m_fX1 = 50;
  m_2d.DrawQuads(t, &q, 1, false);
  EXPECT_EQ(Pixel2d(35, 15), kBlue);
  EXPECT_EQ(Pixel2d(45, 15), kRed);
  EXPECT_EQ(zGetCurrentGlStateCache()->m_bTexture2d, 1);
  EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), GL_FALSE);
}

// A font's page left bound would texture the next draw that binds nothing of its own.
TEST_F(zGl2d, TexturedQuadsLeaveTheActiveUnitAndItsBindingAsTheyFoundThem) {
  zCResourceHandle h, other;
  zCTexture* t = zTestMakeGlTexture(h, 2, 2, {kRedPixel, kBluePixel, kRedPixel, kBluePixel});
  const zCTexture* before = zTestMakeGlTexture(other, 1, 1, {kBluePixel});
  zS2dQuad q;
  q.m_fX1 = 20;
  q.m_fY1 = 20;
  struct Case {
    GLenum unit;
    GLuint bound;
  } cases[] = {{GL_TEXTURE0, 0}, {GL_TEXTURE0, GLuint(before->m_uGlTexture)}, {GL_TEXTURE1, 0}};
  for (const Case& c : cases) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, c.bound);
    glActiveTexture(c.unit);
    m_2d.DrawTexturedQuads(t, &q, 1, false);
    GLint unit = 0, bound = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLenum(unit), c.unit) << c.bound;
    EXPECT_EQ(GLuint(bound), c.bound) << c.unit;
  }
  EXPECT_EQ(Pixel2d(5, 5), kRed) << "the quad was drawn with its own texture";
}

TEST_F(zGl2d, APolylineOfOnePointDrawsNothing) {
  const zCVec2 one[1] = {zCVec2(10.5f, 10.5f)};
  m_2d.DrawPolyline(one, 1, 3.0f, zCColor(1, 1, 1, 1));
  for (int x = 8; x < 13; ++x) EXPECT_EQ(Pixel2d(x, 10), kBlack) << x;
  const zCVec2 two[2] = {zCVec2(10.5f, 10.5f), zCVec2(30.5f, 10.5f)};
  m_2d.DrawLineStrip(two, 2, 1.0f, zCColor(1, 1, 1, 1));
  EXPECT_EQ(Pixel2d(20, 10), kWhite);
}

TEST_F(zGl2d, ANineSliceFrameKeepsItsCornersAtTheirPixelSize) {
  // 8 x 8: the 2-pixel corners red, everything else green.
  std::vector<zUInt32> pixels(64);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) pixels[size_t(y * 8 + x)] = ((x < 2 || x >= 6) && (y < 2 || y >= 6)) ? kRedPixel : kGreenPixel;
  zCResourceHandle h;
  zCTexture* t = zTestMakeGlTexture(h, 8, 8, pixels);
  for (int size : {20, 40}) {
    m_2d.FillRect(zCVec2(0, 0), zCVec2(64, 48), zCColor(0, 0, 0, 1));
    m_2d.DrawFrameEx(t, zCVec2(2, 2), zCVec2(zFloat(size), zFloat(size) - 2), 2.0f, zCColor(1, 1, 1, 1));
    EXPECT_EQ(Pixel2d(2, 2), kRed) << size;
    EXPECT_EQ(Pixel2d(3, 3), kRed) << size;
    EXPECT_EQ(Pixel2d(4, 3), kGreen) << size;
    EXPECT_EQ(Pixel2d(3, 4), kGreen) << size;
    EXPECT_EQ(Pixel2d(size + 1, size - 1), kRed) << size;
    EXPECT_EQ(Pixel2d(size - 1, size - 1), kGreen) << size;
    EXPECT_EQ(Pixel2d(size / 2, size / 2), kGreen) << size;
  }
}

TEST_F(zGl2d, TextOfBlockGlyphsColoursTheirColumns) {
  MakeBlockFont();
  zCFont::Draw2dText(m_font, "AB"_zl, zCVec2(10, 10), zCColor(1, 0, 0, 1), 1.0f, -1.0f);
  const zTRgba expected[] = {kBlack, kRed, kRed, kRed, kBlack, kRed, kRed, kBlack};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Pixel2d(9 + i, 12), expected[i]) << "column " << 9 + i;
  EXPECT_EQ(Pixel2d(11, 9), kBlack);
  EXPECT_EQ(Pixel2d(11, 15), kRed);
  EXPECT_EQ(Pixel2d(11, 16), kBlack);
}

TEST_F(zGl2d, TheDesktopDrawsAFrameAndTextThroughTheModuleInAnEngineFrame) {
  MakeBlockFont();
  zCResourceHandle h;
  zCTexture* frame = zTestMakeGlTexture(h, 4, 4, std::vector<zUInt32>(16, kGreenPixel));
  m_module.End2d();
  m_desktop.m_fnDraw = [&] {
    zI2dRenderModule* module = zGet2dRenderModule();
    module->DrawNineSlice(frame, zCVec2(0, 0), zCVec2(40, 20), 1.0f, zCColor(1, 1, 1, 1));
    module->DrawTextBox(&m_font, "AB"_zl, zCVec2(0, 0), zCVec2(40, 20), zCColor(1, 0, 0, 1), 1.0f, zTEXT_ALIGN_CENTRE,
                        zTEXT_ALIGN_TOP, false);
  };
  zCGlWindow* window = m_engine.GetMainGlWindow();
  zRenderUiWindowTree(m_desktop, window->GetUiRootWindow(), *window->GetGfxView());
  m_desktop.m_fnDraw = nullptr;
  m_module.Begin2d(k2dWidth, k2dHeight);
  // "AB" is 8 wide: centred in 40 it starts at 16.
  EXPECT_EQ(Pixel2d(15, 2), kGreen);
  EXPECT_EQ(Pixel2d(16, 2), kRed);
  EXPECT_EQ(Pixel2d(21, 2), kRed);
  EXPECT_EQ(Pixel2d(30, 15), kGreen);
  EXPECT_EQ(Pixel2d(45, 15), kBlack);
}

constexpr zTRgba kYellow{255, 255, 0, 255};
constexpr zTRgba kCyan{0, 255, 255, 255};
constexpr zTRgba kMagenta{255, 0, 255, 255};
constexpr zTRgba kGrey{136, 136, 136, 255};

// Rows from the top: red, green, blue, white, then yellow, cyan, magenta, grey.
std::vector<zUInt32> EightTexels() {
  return {kRedPixel, kGreenPixel, kBluePixel, kWhitePixel, 0xFF00FFFFu, 0xFFFFFF00u, 0xFFFF00FFu, 0xFF888888u};
}

struct zS2dTextureCase {
  const char* m_pszName;
  std::function<void(const zS2dDrawContext&, const zCResourceHandle&)> m_fnDraw;
  std::vector<std::pair<std::array<int, 2>, zTRgba>> m_aProbes;
};

std::vector<std::string>& Unresolved2dReports() {
  static std::vector<std::string> s_aReports;
  return s_aReports;
}

TEST_F(zGl2d, EachTextureFunctionShowsItsTexelsWhereItsContextPutsThem) {
  zCResourceHandle h;
  zTestMakeGlTexture(h, 4, 2, EightTexels());
  // Scale 2, offset (4, 4): a context point p lands on 4 + 2p.
  zS2dDrawContext context;
  context.m_pModule = &m_2d;
  context.m_fScale = 2.0f;
  context.m_v2Offset = zCVec2(4, 4);
  const zCColor white(1, 1, 1, 1);
  // The texels (1, 0)-(3, 1), green and blue, stretched over (4, 4)-(12, 8).
  const std::vector<std::pair<std::array<int, 2>, zTRgba>> greenBlue = {
      {{5, 5}, kGreen}, {{7, 7}, kGreen}, {{9, 5}, kBlue}, {{11, 7}, kBlue}, {{13, 5}, kBlack}, {{5, 9}, kBlack}, {{3, 5}, kBlack}};
  // The whole texture over (4, 4)-(20, 12), each texel 4 x 4.
  const std::vector<std::pair<std::array<int, 2>, zTRgba>> whole = {
      {{5, 5}, kRed}, {{19, 5}, kWhite}, {{5, 11}, kYellow}, {{19, 11}, kGrey}, {{21, 5}, kBlack}, {{5, 13}, kBlack}};
  const zS2dTextureCase cases[] = {
      {"rect",
       [&](const zS2dDrawContext& c, const zCResourceHandle& t) {
         zDraw2dTextureRect(zCVec2(0, 0), zCVec2(4, 2), white, c, t, zCVec2(1, 0), zCVec2(3, 1));
       },
       greenBlue},
      {"sub-rect forwarder",
       [&](const zS2dDrawContext& c, const zCResourceHandle& t) {
         zDraw2dTextureSubRect(zCVec2(0, 0), zCVec2(4, 2), white, c, t, zCVec2(1, 0), zCVec2(3, 1));
       },
       greenBlue},
      {"white",
       [&](const zS2dDrawContext& c, const zCResourceHandle& t) {
         zDraw2dTextureWhite(c, zCVec2(0, 0), zCVec2(4, 2), t, zCVec2(1, 0), zCVec2(3, 1));
       },
       greenBlue},
      {"quad, integer texels",
       [&](const zS2dDrawContext& c, const zCResourceHandle& t) {
         zDraw2dTextureQuad(c, white, zCVec2(0, 0), zCVec2(4, 2), zCInt2(1, 0), zCInt2(3, 1), t);
       },
       greenBlue},
      {"quad, float texels",
       [&](const zS2dDrawContext& c, const zCResourceHandle& t) {
         zDraw2dTextureQuadF(c, white, zCVec2(0, 0), zCVec2(4, 2), zCVec2(2, 1), zCVec2(4, 2), t);
       },
       {{{5, 5}, kMagenta}, {{11, 7}, kGrey}, {{13, 5}, kBlack}}},
      {"part",
       [&](const zS2dDrawContext& c, const zCResourceHandle& t) { zDraw2dTexturePart(c, zCVec2(0, 0), t, zCVec2(8, 4), white); },
       whole},
      {"at",
       [&](const zS2dDrawContext& c, const zCResourceHandle& t) { zDraw2dTextureAt(c, white, zCVec2(0, 0), zCVec2(8, 4), t); },
       whole},
      {"at, coloured",
       [&](const zS2dDrawContext& c, const zCResourceHandle& t) {
         zDraw2dTextureAt(c, zCColor(1, 0, 0, 1), zCVec2(0, 0), zCVec2(8, 4), t);
       },
       {{{5, 5}, kRed}, {{13, 5}, kBlack}, {{19, 5}, kRed}, {{9, 11}, kBlack}}},
  };
  for (const zS2dTextureCase& c : cases) {
    m_2d.FillRect(zCVec2(0, 0), zCVec2(64, 48), zCColor(0, 0, 0, 1));
    c.m_fnDraw(context, h);
    for (const auto& [at, colour] : c.m_aProbes) EXPECT_EQ(Pixel2d(at[0], at[1]), colour) << c.m_pszName << " at " << at[0] << "," << at[1];
  }
}

TEST_F(zGl2d, ARotatedTextureTurnsAboutItsCentreWithinItsRectangle) {
  zCResourceHandle h;
  // Red green / blue white.
  zTestMakeGlTexture(h, 2, 2, {kRedPixel, kGreenPixel, kBluePixel, kWhitePixel});
  zS2dDrawContext context;
  context.m_pModule = &m_2d;
  struct {
    zFloat angle;
    zTRgba topLeft, topRight, bottomRight, bottomLeft;
  } const cases[] = {
      // Zoom 1 and no turn: the sampled square's corners lie on the circle through the texture's
      // corners, which for a square texture are its corners.
      {0.0f, kRed, kGreen, kWhite, kBlue},
      // A quarter turn: the top-left corner of the rectangle samples the texture's top-right.
      {1.5707964f, kGreen, kWhite, kBlue, kRed},
  };
  for (const auto& c : cases) {
    zDraw2dTextureRotated(context, h, 1.0f, c.angle, zCVec2(0, 0), zCVec2(20, 20), zCColor(1, 1, 1, 1));
    EXPECT_EQ(Pixel2d(4, 4), c.topLeft) << c.angle;
    EXPECT_EQ(Pixel2d(15, 4), c.topRight) << c.angle;
    EXPECT_EQ(Pixel2d(15, 15), c.bottomRight) << c.angle;
    EXPECT_EQ(Pixel2d(4, 15), c.bottomLeft) << c.angle;
  }
}

TEST_F(zGl2d, AnUnresolvedTextureIsReportedOnceAndItsDrawIsSkipped) {
  zForgetUnresolvedResourceReports();
  Unresolved2dReports().clear();
  const zFnUnresolvedResourceHook old =
      zSetUnresolvedResourceHook([](const zCString& path) { Unresolved2dReports().push_back(path.GetText()); });
  zS2dDrawContext context;
  context.m_pModule = &m_2d;
  zCTResourceRef<zCTexture> missing("UI"_zl, "missing.png"_zl);
  for (int frame = 0; frame < 2; ++frame)
    zDraw2dTextureAt(context, zCColor(1, 1, 1, 1), zCVec2(0, 0), zCVec2(10, 10), missing.GetHandle());
  // A reference that names nothing was never asked for: no report.
  zCTResourceRef<zCTexture> none;
  zDraw2dTextureAt(context, zCColor(1, 1, 1, 1), zCVec2(0, 0), zCVec2(10, 10), none.GetHandle());
  zSetUnresolvedResourceHook(old);
  zForgetUnresolvedResourceReports();
  ASSERT_EQ(Unresolved2dReports().size(), 1u);
  EXPECT_NE(Unresolved2dReports()[0].find("missing.png"), std::string::npos) << Unresolved2dReports()[0];
  EXPECT_EQ(Pixel2d(5, 5), kBlack);
}

// A texture of one colour is filled rather than sampled: its quad must show what sampling shows.
// The reference is a texture of the same colour in the texels its quad reads and another colour in
// a texel it never reads, so that it goes through the sampled path; both are drawn over the same
// red ground, blended or not, with the quad's colour applied.
TEST_F(zGl2d, AFlatTextureFillsWhatItsSampledPictureShows) {
  struct Case {
    zUInt32 texel;
    zCColor colour;
    bool blend;
  } cases[] = {
      {0x96000000u, zCColor(1, 1, 1, 1), true},          // a dark see-through mask
      {0xC0336699u, zCColor(0.5f, 1, 0.25f, 0.5f), true},  // the quad's colour and opacity apply
      {0x80FFFFFFu, zCColor(1, 1, 1, 1), false},         // unblended: the colour replaces the ground
  };
  for (const Case& c : cases) {
    zCResourceHandle flat, reference;
    zCTexture* pFlat = zTestMakeGlTexture(flat, 4, 4, std::vector<zUInt32>(16, c.texel));
    std::vector<zUInt32> pixels(16, c.texel);
    pixels[15] = kGreenPixel;
    zCTexture* pReference = zTestMakeGlTexture(reference, 4, 4, pixels);
    zUInt8 rgba[4] = {};
    ASSERT_TRUE(zGlUniformTextureColour(*pFlat, rgba));
    zUInt32 seen = 0;
    std::memcpy(&seen, rgba, 4);
    EXPECT_EQ(seen, c.texel);
    ASSERT_FALSE(zGlUniformTextureColour(*pReference, rgba));
    zS2dQuad q;
    q.m_cColor = c.colour;
    // The reference reads the top-left 2 x 2 texels only.
    const zFloat uv[8] = {0, 0, 0.5f, 0, 0.5f, 0.5f, 0, 0.5f};
    std::memcpy(q.m_afUv, uv, sizeof(uv));
    m_2d.FillRect(zCVec2(0, 0), zCVec2(64, 48), zCColor(1, 0, 0, 1));
    q.m_fX0 = 4;
    q.m_fX1 = 28;
    q.m_fY0 = 4;
    q.m_fY1 = 40;
    m_2d.DrawTexturedQuads(pFlat, &q, 1, c.blend);
    EXPECT_EQ(zGetCurrentGlStateCache()->m_bTexture2d, 1) << "left as a textured draw leaves it";
    q.m_fX0 = 36;
    q.m_fX1 = 60;
    m_2d.DrawTexturedQuads(pReference, &q, 1, c.blend);
    for (int y : {4, 20, 39})
      for (int x : {4, 16, 27}) {
        const zTRgba filled = Pixel2d(x, y), sampled = Pixel2d(x + 32, y);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(filled[k], sampled[k], 1) << std::hex << c.texel << " at " << x << "," << y;
      }
    EXPECT_EQ(Pixel2d(2, 20), kRed) << "nothing outside the quad";
    EXPECT_EQ(Pixel2d(30, 20), kRed);
  }
}

GLint MinFilterOf(const zCTexture& texture) {
  zGlBindTexture(&texture);
  GLint filter = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
  return filter;
}

// A texture of one colour is read at its nearest texel, which any filter would give the same; a
// border colour that the linear filters blend in at its edges, or filters the texture asks for
// itself, keep the linear ones. Sampled where it is drawn at a quarter of its size, it shows its
// colour.
TEST_F(zGl2d, ATextureOfOneColourIsReadAtItsNearestTexelUnlessABorderOrItsOwnFiltersReachIt) {
  struct Case {
    const char* what;
    bool uniform;
    zUInt32 clamp, minFilter;
    bool nearest;
  } cases[] = {
      {"one colour, repeated", true, 0, 0, true},
      {"one colour, clamped to its edges", true, 1, 0, true},
      {"one other texel", false, 0, 0, false},
      {"one colour inside a white border", true, 2, 0, false},
      {"one colour inside a black border", true, 3, 0, false},
      {"one colour asking for the linear filter", true, 0, 2, false},
  };
  for (const Case& c : cases) {
    // A scene's texture: mipmapped, its edges as its clamp mode says.
    zCResourceHandle handle;
    zCreateTexture(handle, zCUInt2(16, 16), 0);
    zCTexture* t = zTextureOf(handle);
    ASSERT_NE(t, nullptr);
    t->Lock();
    std::vector<zUInt32> pixels(256, 0xFF336699u);
    if (!c.uniform) pixels[255] = kGreenPixel;
    std::memcpy(t->LockPixels(), pixels.data(), pixels.size() * 4);
    t->Unlock();
    t->EnsureDeviceObject();
    const GLint linear = t->m_bMipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
    EXPECT_EQ(MinFilterOf(*t), c.uniform ? GL_NEAREST : linear) << c.what << ", as uploaded";
    t->Lock();
    t->SetUvClampMode(c.clamp);
    if (c.minFilter) t->SetFilterModes(c.minFilter, 0);
    t->Unlock();
    t->EnsureDeviceObject();
    EXPECT_EQ(MinFilterOf(*t), c.nearest ? GL_NEAREST : c.minFilter == 2 ? GL_LINEAR : linear) << c.what;
  }
  zCResourceHandle handle;
  zCTexture* t = zTestMakeGlTexture(handle, 16, 16, std::vector<zUInt32>(256, 0xFF336699u), false);
  m_2d.m_bFlatFills = 0;
  zS2dQuad q = QuadOf(8, 8, 12, 12);
  m_2d.DrawTexturedQuads(t, &q, 1, false);
  m_2d.m_bFlatFills = 1;
  for (int at : {8, 10, 11}) EXPECT_EQ(Pixel2d(at, at), (zTRgba{0x99, 0x66, 0x33, 255})) << at;
}

// Only a texture whose every texel agrees is filled: the last texel alone differing still shows.
TEST_F(zGl2d, ATextureWithOneOtherTexelIsSampled) {
  zCResourceHandle h;
  std::vector<zUInt32> pixels(16, kBluePixel);
  pixels[15] = kGreenPixel;
  zCTexture* t = zTestMakeGlTexture(h, 4, 4, pixels);
  zUInt8 rgba[4] = {};
  EXPECT_FALSE(zGlUniformTextureColour(*t, rgba));
  zS2dQuad q;
  q.m_fX1 = 40;
  q.m_fY1 = 40;
  m_2d.DrawTexturedQuads(t, &q, 1, false);
  EXPECT_EQ(Pixel2d(5, 5), kBlue);
  EXPECT_EQ(Pixel2d(35, 35), kGreen);
}

// Texels that differ from their neighbours, so that any other level or place read would show,
// uploaded into the texture of that size.
void UploadBusyTexels(zCTexture& t, zUInt32 size, zUInt32 seed) {
  std::vector<zUInt32> pixels(size * size);
  zUInt32 state = seed;
  for (zUInt32& p : pixels) {
    state = state * 1664525u + 1013904223u;
    p = state | 0x40000000u;  // some see-through, none wholly
  }
  t.Lock();
  std::memcpy(t.LockPixels(), pixels.data(), pixels.size() * 4);
  t.Unlock();
  t.EnsureDeviceObject();
}

// A scene's kind of texture (mipmapped, read through the trilinear filter) of busy texels.
zCTexture* MakeBusyMipmappedTexture(zCResourceHandle& handle, zUInt32 size, zUInt32 seed) {
  zCreateTexture(handle, zCUInt2(size, size), 0);
  zCTexture* t = zTextureOf(handle);
  if (t) UploadBusyTexels(*t, size, seed);
  return t;
}

std::vector<unsigned char> ReadWindow() {
  std::vector<unsigned char> rgba(std::size_t(k2dWidth) * k2dHeight * 4);
  glReadPixels(0, 0, k2dWidth, k2dHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  return rgba;
}

int LargestDifference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
  int most = 0;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) most = std::max(most, std::abs(int(a[i]) - int(b[i])));
  return most;
}

// A picture drawn at a fraction of its texture's size is read, from its second drawing at that size
// on, from a copy made at that size; the window shows what reading the texture itself shows.
TEST_F(zGl2d, AShrunkPictureIsReadFromACopyOfItsDrawnSizeThatShowsWhatItsTextureDoes) {
  struct Case {
    const char* what;
    zCColor colour;
    bool blend;
    zFloat uv[8];
    zFloat x0, y0, x1, y1;
  } cases[] = {
      {"whole, unblended", zCColor(1, 1, 1, 1), false, {0, 0, 1, 0, 1, 1, 0, 1}, 4, 4, 44, 36},
      {"whole, tinted and blended", zCColor(0.5f, 1, 0.75f, 0.6f), true, {0, 0, 1, 0, 1, 1, 0, 1}, 10, 6, 60, 46},
      {"a cell of it, blended", zCColor(1, 1, 1, 1), true, {0.25f, 0.5f, 0.75f, 0.5f, 0.75f, 1, 0.25f, 1}, 2, 2, 30, 20},
      {"mirrored", zCColor(1, 1, 1, 1), false, {1, 0, 0, 0, 0, 1, 1, 1}, 20, 10, 40, 40},
  };
  zCResourceHandle handle;
  zCTexture* t = MakeBusyMipmappedTexture(handle, 256, 7);
  ASSERT_NE(t, nullptr);
  ASSERT_TRUE(t->m_bMipmapped);
  for (const Case& c : cases) {
    zS2dQuad q;
    std::memcpy(q.m_afUv, c.uv, sizeof(c.uv));
    q.m_fX0 = c.x0;
    q.m_fY0 = c.y0;
    q.m_fX1 = c.x1;
    q.m_fY1 = c.y1;
    q.m_cColor = c.colour;
    auto draw = [&] {
      m_2d.FillRect(zCVec2(0, 0), zCVec2(k2dWidth, k2dHeight), zCColor(1, 0, 0, 1));
      m_2d.DrawTexturedQuads(t, &q, 1, c.blend);
      return ReadWindow();
    };
    m_2d.m_bShrunkCopies = 0;
    const std::vector<unsigned char> reference = draw();
    m_2d.m_bShrunkCopies = 1;
    const zUInt32 before = zGlShrunkCopyCount();
    const std::vector<unsigned char> first = draw();
    EXPECT_EQ(zGlShrunkCopyCount(), before) << c.what << ": a size seen once is not copied";
    const std::vector<unsigned char> copied = draw();
    EXPECT_EQ(zGlShrunkCopyCount(), before + 1) << c.what;
    EXPECT_EQ(LargestDifference(reference, first), 0) << c.what;
    EXPECT_LE(LargestDifference(reference, copied), 1) << c.what;
    EXPECT_EQ(Pixel2d(int(std::min(c.x0, c.x1)) - 1, int(c.y0) + 1), kRed) << c.what << ": nothing outside the quad";
  }
  // Drawn at its own size or larger, or through a turning transform, a texture is read itself.
  const zUInt32 held = zGlShrunkCopyCount();
  zS2dQuad whole;
  whole.m_fX1 = 64;
  whole.m_fY1 = 48;
  zCResourceHandle small;
  zCTexture* pSmall = MakeBusyMipmappedTexture(small, 32, 3);
  for (int k = 0; k < 2; ++k) m_2d.DrawTexturedQuads(pSmall, &whole, 1, false);
  zS2dTransform turned;
  turned.m_fA = turned.m_fD = 0.0f;
  turned.m_fB = turned.m_fC = 1.0f;
  m_2d.SetTransform(turned);
  for (int k = 0; k < 2; ++k) m_2d.DrawTexturedQuads(t, &whole, 1, false);
  m_2d.SetTransform(zS2dTransform());
  EXPECT_EQ(zGlShrunkCopyCount(), held);
}

// A picture of opaque texels drawn at full opacity covers what lies beneath it: asked to blend, it
// is drawn unblended and shows the same pixels over any ground. Whatever may let the ground show
// through (a texel short of full alpha, the quad's opacity, a border colour, texels uploaded since)
// keeps the blend.
TEST_F(zGl2d, AnOpaquePictureAtFullOpacityIsDrawnUnblendedAndShowsTheSamePixelsOverAnyGround) {
  struct Case {
    const char* what;
    bool busy;          // texels that differ from their neighbours, else one colour
    zUInt32 lastTexel;  // the bottom-right texel's alpha byte
    zFloat opacity;
    zUInt32 clamp;
    bool seeThroughSince;  // the first texel uploaded again see-through
    bool covers;
  } cases[] = {
      {"opaque busy texels", true, 0xFF, 1.0f, 0, false, true},
      {"opaque texels of one colour", false, 0xFF, 1.0f, 1, false, true},
      {"one texel short of full alpha", true, 0xFE, 1.0f, 0, false, false},
      {"the quad at 99 % opacity", true, 0xFF, 0.99f, 0, false, false},
      {"a border colour at the edges", true, 0xFF, 1.0f, 2, false, false},
      {"a see-through texel uploaded since", true, 0xFF, 1.0f, 0, true, false},
  };
  for (const Case& c : cases) {
    zCResourceHandle handle;
    zCreateTexture(handle, zCUInt2(16, 16), 0);
    zCTexture* t = zTextureOf(handle);
    ASSERT_NE(t, nullptr);
    std::vector<zUInt32> pixels(256, 0xFF336699u);
    if (c.busy)
      for (zUInt32 i = 0; i < 256; ++i) pixels[i] = 0xFF000000u | (i * 0x0F0B07u & 0xFFFFFFu);
    pixels[255] = (pixels[255] & 0xFFFFFFu) | (c.lastTexel << 24);
    for (int upload = 0; upload < (c.seeThroughSince ? 2 : 1); ++upload) {
      if (upload == 1) pixels[0] = 0x00FFFFFFu;
      t->Lock();
      std::memcpy(t->LockPixels(), pixels.data(), pixels.size() * 4);
      t->SetUvClampMode(c.clamp);
      t->Unlock();
      t->EnsureDeviceObject();
    }
    // Drawn below its texels' size, so that the smaller levels are read too.
    zS2dQuad q = QuadOf(4, 4, 14, 14);
    q.m_cColor = zCColor(1, 1, 1, c.opacity);
    std::vector<unsigned char> shown[2];
    const zCColor grounds[2] = {zCColor(1, 0, 0, 1), zCColor(0, 0, 1, 1)};
    for (int g = 0; g < 2; ++g) {
      m_2d.FillRect(zCVec2(0, 0), zCVec2(k2dWidth, k2dHeight), grounds[g]);
      m_2d.DrawTexturedQuads(t, &q, 1, true);
      EXPECT_EQ(glIsEnabled(GL_BLEND), c.covers ? GL_FALSE : GL_TRUE) << c.what;
      shown[g] = ReadWindow();
    }
    // The two grounds differ at every pixel: only the quad's can agree.
    int agreeing = 0;
    for (std::size_t i = 0; i + 3 < shown[0].size(); i += 4)
      agreeing += std::memcmp(&shown[0][i], &shown[1][i], 3) == 0;
    if (c.covers) {
      EXPECT_EQ(agreeing, 10 * 10) << c.what << ": no ground shows through the quad";
    }
  }
}

// New texels in the texture, or its release, end its copies: the picture shows the new texels.
TEST_F(zGl2d, ATexturesNewTexelsOrItsReleaseEndItsShrunkCopies) {
  zCResourceHandle handle;
  zCTexture* t = MakeBusyMipmappedTexture(handle, 128, 11);
  ASSERT_NE(t, nullptr);
  zS2dQuad q = QuadOf(8, 8, 40, 40);
  const zUInt32 before = zGlShrunkCopyCount();
  for (int k = 0; k < 2; ++k) m_2d.DrawTexturedQuads(t, &q, 1, false);
  ASSERT_EQ(zGlShrunkCopyCount(), before + 1);

  std::vector<zUInt32> pixels(128 * 128, kBluePixel);
  pixels[0] = kGreenPixel;
  t->Lock();
  std::memcpy(t->LockPixels(), pixels.data(), pixels.size() * 4);
  t->Unlock();
  t->EnsureDeviceObject();
  EXPECT_EQ(zGlShrunkCopyCount(), before);
  m_2d.DrawTexturedQuads(t, &q, 1, false);
  EXPECT_EQ(Pixel2d(24, 24), kBlue);

  for (int k = 0; k < 2; ++k) m_2d.DrawTexturedQuads(t, &q, 1, false);
  ASSERT_EQ(zGlShrunkCopyCount(), before + 1);
  EXPECT_EQ(Pixel2d(24, 24), kBlue);
  t->ReleaseDeviceObject();
  EXPECT_EQ(zGlShrunkCopyCount(), before);
}

// The width of the texture's level: 0 while the level was never made.
GLint LevelWidth(const zCTexture& texture, GLint level) {
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  glBindTexture(GL_TEXTURE_2D, GLuint(texture.m_uGlTexture));
  GLint width = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
  glBindTexture(GL_TEXTURE_2D, GLuint(bound));
  return width;
}

// The levels made at once, as the upload made them before it left them to the first draw.
void MakeLevelsAtOnce(zCTexture& texture) {
  glBindTexture(GL_TEXTURE_2D, GLuint(texture.m_uGlTexture));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, kGlDefaultMaxLevel);
  glGenerateMipmap(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, 0);
  texture.m_bMipmapsPending = 0;
}

// A mipmapped picture's smaller levels are not made by its upload but by its first draw, from the
// texels last uploaded: drawn small, it shows exactly what levels made at the upload show.
TEST_F(zGl2d, AMipmappedPicturesSmallerLevelsAreMadeByItsFirstDrawFromItsLastTexels) {
  zCResourceHandle laterHandle, atOnceHandle;
  zCTexture* later = MakeBusyMipmappedTexture(laterHandle, 128, 5);
  zCTexture* atOnce = MakeBusyMipmappedTexture(atOnceHandle, 128, 5);
  ASSERT_TRUE(later && atOnce);
  ASSERT_TRUE(later->m_bMipmapped);
  EXPECT_TRUE(later->m_bMipmapsPending);
  EXPECT_EQ(LevelWidth(*later, 1), 0) << "no level made by the upload";
  m_2d.m_bShrunkCopies = 0;
  zS2dQuad q = QuadOf(4, 6, 36, 30);
  const auto draw = [&](zCTexture* t) {
    m_2d.FillRect(zCVec2(0, 0), zCVec2(k2dWidth, k2dHeight), zCColor(1, 0, 0, 1));
    m_2d.DrawTexturedQuads(t, &q, 1, true);
    return ReadWindow();
  };
  for (zUInt32 seed : {5u, 9u}) {
    if (seed != 5u) {
      UploadBusyTexels(*later, 128, seed);
      UploadBusyTexels(*atOnce, 128, seed);
      EXPECT_TRUE(later->m_bMipmapsPending) << "new texels leave the old levels behind";
    }
    MakeLevelsAtOnce(*atOnce);
    const std::vector<unsigned char> reference = draw(atOnce);
    const std::vector<unsigned char> drawn = draw(later);
    EXPECT_FALSE(later->m_bMipmapsPending) << seed;
    EXPECT_EQ(LevelWidth(*later, 1), 64) << seed;
    EXPECT_EQ(LargestDifference(reference, drawn), 0) << seed;
  }
  m_2d.m_bShrunkCopies = 1;
}

// A material's draw looks its textures up as drawable: the levels are made there, and the unit's
// binding stays what the draw had bound. A picture of one colour, drawn as a plain fill, reads no
// texel and makes none.
TEST_F(zGl2d, TheDrawableLookUpMakesTheLevelsAndAFlatFillMakesNone) {
  zCResourceHandle handle;
  zCTexture* t = MakeBusyMipmappedTexture(handle, 64, 3);
  ASSERT_NE(t, nullptr);
  GLuint other = 0;
  glGenTextures(1, &other);
  glBindTexture(GL_TEXTURE_2D, other);
  EXPECT_EQ(zDrawableTextureOf(handle, nullptr), t);
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(GLuint(bound), other);
  glBindTexture(GL_TEXTURE_2D, 0);
  glDeleteTextures(1, &other);
  EXPECT_FALSE(t->m_bMipmapsPending);
  EXPECT_EQ(LevelWidth(*t, 1), 32);

  zCResourceHandle flatHandle;
  zCreateTexture(flatHandle, zCUInt2(64, 64), 0);
  zCTexture* flat = zTextureOf(flatHandle);
  ASSERT_NE(flat, nullptr);
  flat->Lock();
  std::vector<zUInt32> blue(64 * 64, kBluePixel);
  std::memcpy(flat->LockPixels(), blue.data(), blue.size() * 4);
  flat->Unlock();
  flat->EnsureDeviceObject();
  zS2dQuad q;
  q.m_fX1 = 16;
  q.m_fY1 = 16;
  m_2d.DrawTexturedQuads(flat, &q, 1, false);
  EXPECT_EQ(Pixel2d(8, 8), kBlue);
  EXPECT_TRUE(flat->m_bMipmapsPending);
  EXPECT_EQ(LevelWidth(*flat, 1), 0);
}

// Until its first draw a mipmapped texture is whole at its first level: bound by hand and drawn
// small it shows its texels, not the untextured colour of an incomplete texture.
TEST_F(zGl2d, BeforeItsLevelsAreMadeATextureBoundByHandShowsItsTexels) {
  zCResourceHandle handle;
  zCreateTexture(handle, zCUInt2(64, 64), 0);
  zCTexture* t = zTextureOf(handle);
  ASSERT_NE(t, nullptr);
  std::vector<zUInt32> checker(64 * 64);
  for (zUInt32 i = 0; i < checker.size(); ++i) checker[i] = ((i % 64) / 8 + (i / 64) / 8) % 2 ? kRedPixel : kBluePixel;
  t->Lock();
  std::memcpy(t->LockPixels(), checker.data(), checker.size() * 4);
  t->Unlock();
  t->EnsureDeviceObject();
  ASSERT_TRUE(t->m_bMipmapsPending);
  glEnable(GL_TEXTURE_2D);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glBindTexture(GL_TEXTURE_2D, GLuint(t->m_uGlTexture));
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  glBegin(GL_QUADS);
  glTexCoord2f(0.0f, 0.0f);
  glVertex2f(0.0f, 0.0f);
  glTexCoord2f(0.0f, 1.0f);
  glVertex2f(0.0f, 16.0f);
  glTexCoord2f(1.0f, 1.0f);
  glVertex2f(16.0f, 16.0f);
  glTexCoord2f(1.0f, 0.0f);
  glVertex2f(16.0f, 0.0f);
  glEnd();
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_TEXTURE_2D);
  zResetGlStates(*zGetCurrentGlStateCache());
  for (int at : {2, 7, 13}) {
    const zTRgba texel = Pixel2d(at, at);
    EXPECT_EQ(texel[1], 0) << at << ": no untextured white";
    EXPECT_GT(texel[0] + texel[2], 200) << at;
  }
}

// A context that ends with its textures unreleased takes the copies' names with it: the table is
// empty once the window has closed, and a later context's textures that get the old names are not
// deleted as old copies; pictures there are copied afresh.
TEST_F(zGl2d, TheShrunkCopiesEndWithTheWindowsContext) {
  zS2dQuad q = QuadOf(8, 8, 40, 40);
  zCResourceHandle handle;
  zCTexture* t = MakeBusyMipmappedTexture(handle, 128, 5);
  ASSERT_NE(t, nullptr);
  for (int k = 0; k < 2; ++k) m_2d.DrawTexturedQuads(t, &q, 1, false);
  ASSERT_GE(zGlShrunkCopyCount(), 1u);
  const zUInt32 oldSource = t->m_uGlTexture;

  // The window goes with the texture still holding its name, as when the program's window closes.
  m_module.End2d();
  while (m_engine.m_apWindows.GetCount() != 0) {
    zIEngineWindow* pWindow = m_engine.m_apWindows.GetLast();
    m_engine.m_apWindows.RemoveLast();
    m_engine.DestroyWindow(pWindow);
  }
  m_module.Stop();
  m_engine.m_apModules.RemoveLast();
  EXPECT_EQ(zGlShrunkCopyCount(), 0u);
  ASSERT_TRUE(zTestOpenGlWindow(m_engine, m_module, &m_desktop, k2dWidth, k2dHeight));
  glViewport(0, 0, k2dWidth, k2dHeight);
  m_module.Begin2d(k2dWidth, k2dHeight);

  // The new context's first names, each a live texture: the old copy's name is among them. New
  // texels for a texture of the old source's name must leave them all.
  std::vector<GLuint> live(64);
  glGenTextures(GLsizei(live.size()), live.data());
  const zUInt32 blue = kBluePixel;
  for (GLuint name : live) {
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &blue);
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  zGlForgetShrunkCopies(oldSource);
  for (GLuint name : live) EXPECT_TRUE(glIsTexture(name)) << "texture " << name << " was deleted as an old copy";
  glDeleteTextures(GLsizei(live.size()), live.data());

  zCResourceHandle later;
  zCTexture* pLater = MakeBusyMipmappedTexture(later, 128, 9);
  ASSERT_NE(pLater, nullptr);
  auto draw = [&] {
    m_2d.FillRect(zCVec2(0, 0), zCVec2(k2dWidth, k2dHeight), zCColor(1, 0, 0, 1));
    m_2d.DrawTexturedQuads(pLater, &q, 1, false);
    return ReadWindow();
  };
  m_2d.m_bShrunkCopies = 0;
  const std::vector<unsigned char> reference = draw();
  m_2d.m_bShrunkCopies = 1;
  draw();
  const std::vector<unsigned char> copied = draw();
  EXPECT_EQ(zGlShrunkCopyCount(), 1u);
  EXPECT_LE(LargestDifference(reference, copied), 1);
}

}  // namespace
