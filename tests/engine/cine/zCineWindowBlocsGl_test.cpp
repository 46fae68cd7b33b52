// The window blocs drawn by the GL module in a running window and read back before the swap: the
// black bars of a cinematic played through its player over the desktop, and a picture fading out
// over it.
#include "engine/cine/zBlackBarsCineBloc.h"
#include "engine/cine/zPictureCineBlocs.h"

#include "engine/ui/zUIChildCreators.h"
#include "engine/ui/zUIGlTestScene.h"
#include "zCineWindowTestData.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <optional>
#include <vector>

namespace {

constexpr int kCineGlWidth = 640;
constexpr int kCineGlHeight = 360;
using zTCineRgb = std::array<int, 3>;

void BuildCineGlRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_CINE_WINDOW_TEST_ROWS,         Z_META_ANNOUNCE(zCMaterial),       Z_META_ANNOUNCE(zCRenderTarget),
      Z_META_ANNOUNCE(zCGfxView),      Z_META_ANNOUNCE(zIRenderModule),   Z_META_ANNOUNCE(zCGlRenderModule),
  };
  zBuildCineWindowTestRegistry(kRows);
}

class zCineWindowBlocsGl : public zCUIGlTestScene {
 protected:
  zCineWindowBlocsGl() : zCUIGlTestScene(kCineGlWidth, kCineGlHeight) {}
  void SetUp() override {
    BuildCineGlRegistry();
    m_oData.emplace();
    ASSERT_NO_FATAL_FAILURE(OpenUiScene());
    ASSERT_EQ(m_pDesktop->GetWidth(), kCineGlWidth);
    ASSERT_EQ(m_pDesktop->GetHeight(), kCineGlHeight);
    m_game.m_pUIDesktop = &m_manager;
    m_world.scene.m_pGame = &m_game;
    m_oCinematic.emplace();
    m_oCinematic->SetContext(&m_world.scene, m_world.levels[0]);
  }
  void TearDown() override {
    // The blocs let go of their windows and textures while the desktop and the module live.
    m_oCinematic.reset();
    CloseUiScene();
    m_oData.reset();
  }
  template <class T>
  T* Add() {
    auto* bloc = static_cast<T*>(zNewInstance(*T::GetStaticMetaClass()));
    bloc->m_pOwnerCinematic = &*m_oCinematic;
    m_oCinematic->m_vpBlocs.Append(bloc);
    return bloc;
  }
  // The pixels of a row at a few columns, from the left edge to the right one.
  std::vector<zTCineRgb> Row(int y) const {
    std::vector<zTCineRgb> pixels;
    for (int x : {0, 1, 160, 321, kCineGlWidth - 1}) pixels.push_back(UiPixel(x, y));
    return pixels;
  }

  std::optional<zCCineTestData> m_oData;
  zCCineWindowTestGame m_game;
  zSTestWorld m_world;
  std::optional<zCCinematic> m_oCinematic;
};

TEST_F(zCineWindowBlocsGl, BlackBarsPlayedByTheCinematicLetterboxTheWindowUntilTheBlocEnds) {
  const zTCineRgb clear{0, 0, 0};
  m_pDesktop->m_cBackground = zCColor(0.0f, 0.0f, 0.0f, 0.0f);
  auto* bloc = Add<zCCineBlocBlackBars>();
  bloc->m_fFadeDuration = 0.0f;
  bloc->m_fDuration = 1.0f;
  zCCinematicPlayer& player = m_oCinematic->m_oPlayer;
  m_oCinematic->PrepareBlocs();
  player.Play(false, 0.0f, true);
  player.Update(zSTimePair{1.0f / 60.0f, 1.0f / 60.0f});
  DrawUiFrame();
  std::vector<std::vector<zTCineRgb>> bars;
  for (int y = 0; y < kCineGlHeight; ++y) {
    const bool inBar = y < 44 || y >= 316;
    const std::vector<zTCineRgb> row = Row(y);
    if (inBar) bars.push_back(row);
    for (const zTCineRgb& pixel : row) {
      if (inBar) EXPECT_NE(pixel, clear) << "row " << y;
      else EXPECT_EQ(pixel, clear) << "row " << y;
    }
  }

  player.Update(zSTimePair{1.0f, 1.0f + 1.0f / 60.0f});
  player.Update(zSTimePair{1.0f / 60.0f, 1.0f + 2.0f / 60.0f});
  ASSERT_FALSE(bloc->m_bActive);
  DrawUiFrame();
  for (int y : {0, 43, 180, 316, 359})
    for (const zTCineRgb& pixel : Row(y)) EXPECT_EQ(pixel, clear) << "row " << y << ": the bars are gone";

  // The bars showed the default texture: two pictures of it where the bars were draw the same.
  const zCResourceHandle& fill = m_module.m_hDefaultTexture;
  zCUIPicture* top = zCreateUIPicture(fill, m_pDesktop);
  top->SetSize(kCineGlWidth, 44);
  zCUIPicture* bottom = zCreateUIPicture(fill, m_pDesktop);
  bottom->SetSize(kCineGlWidth, 44);
  bottom->SetPosition(0, 316);
  DrawUiFrame();
  size_t at = 0;
  for (int y = 0; y < kCineGlHeight; ++y) {
    if (y >= 44 && y < 316) continue;
    EXPECT_EQ(Row(y), bars[at++]) << "row " << y;
  }
}

TEST_F(zCineWindowBlocsGl, APictureFadingOutHalfwayBlendsTheDesktopHalfwayToIt) {
  auto* bloc = Add<zCPictureCineBlocFadeOut>();
  bloc->m_rPicture = zCineRef<zCTexture>("red.png");
  m_oCinematic->PrepareBlocs();
  zCCinematicPlayer& player = m_oCinematic->m_oPlayer;
  player.Play(false, 0.0f, true);
  DrawUiFrame();
  EXPECT_EQ(UiPixel(320, 180), (zTCineRgb{51, 51, 51})) << "transparent at the start";
  player.Update(zSTimePair{0.5f, 0.5f});
  DrawUiFrame();
  // The desktop's grey (51, 51, 51) halfway to red (255, 0, 0), over the whole window.
  for (const auto& [x, y] : {std::pair{320, 180}, std::pair{0, 0}, std::pair{639, 359}}) {
    const zTCineRgb pixel = UiPixel(x, y);
    EXPECT_NEAR(pixel[0], 153, 3) << x << "," << y;
    EXPECT_NEAR(pixel[1], 25, 3) << x << "," << y;
    EXPECT_NEAR(pixel[2], 25, 3) << x << "," << y;
  }
  for (const std::string& report : zCCineTestData::Reports()) EXPECT_NE(report, "red.png");
}

}  // namespace
