#include "game/hud/zVhGameUiManager.h"

#include "engine/ui/zUIWindow.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A root of the height, its layers made by the manager.
struct LayeredRoot {
  std::unique_ptr<zCUIWindow> m_pRoot{zNewUIWindow()};
  zCVhGameUiManager m_oManager;
  explicit LayeredRoot(zInt32 iHeight) {
    m_pRoot->SetSize(iHeight * 16 / 9, iHeight);
    m_oManager.CreateLayers(m_pRoot.get());
  }
  ~LayeredRoot() { m_oManager.DestroyLayers(); }
};

}  // namespace

TEST(zVhGameUiManager, TheUiScaleIsTheRootHeightOver1440) {
  for (auto [iHeight, fScale] : {std::pair{1440, 1.0f}, {1080, 0.75f}, {720, 0.5f}}) {
    LayeredRoot screen(iHeight);
    EXPECT_FLOAT_EQ(screen.m_oManager.GetUIScale(), fScale) << iHeight;
  }
}

TEST(zVhGameUiManager, ScaleRoundedTruncatesAndRoundsUpOnlyPastOneHalf) {
  LayeredRoot screen(1080);
  const zCVhGameUiManager& m = screen.m_oManager;
  EXPECT_EQ(m.ScaleRounded(10.0f), 7) << "7.5 is exactly one half past 7: down";
  EXPECT_EQ(m.ScaleRounded(22.0f), 16) << "16.5: down";
  EXPECT_EQ(m.ScaleRounded(1280.0f), 960);
  EXPECT_EQ(m.ScaleRounded(3.0f), 2) << "2.25";
  EXPECT_EQ(m.ScaleRounded(1.0f), 1) << "0.75";
}

TEST(zVhGameUiManager, TheFourLayersFillTheRootInDrawingOrder) {
  LayeredRoot screen(720);
  const zCStringView names[] = {"BackLayer"_zl, "MidLayer"_zl, "FrontLayer"_zl, "LoadingLayer"_zl};
  zCUIWindow* previous = nullptr;
  for (const zCStringView& name : names) {
    zCUIWindow* layer = screen.m_oManager.GetLayer(name);
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->GetTitleRef().Equals(name));
    EXPECT_EQ(layer->GetParent(), screen.m_pRoot.get());
    EXPECT_EQ(layer->GetHeight(), screen.m_pRoot->GetClientHeight());
    EXPECT_EQ(layer->GetWidth(), screen.m_pRoot->GetClientWidth());
    EXPECT_NE(layer, previous);
    previous = layer;
  }
  EXPECT_EQ(screen.m_oManager.GetLoadingLayer(), previous);
  EXPECT_EQ(screen.m_oManager.GetLayer("Nope"_zl), nullptr);
  screen.m_oManager.DestroyLayers();
  EXPECT_EQ(screen.m_oManager.GetLayer("MidLayer"_zl), nullptr);
  EXPECT_FALSE(screen.m_pRoot->HasChildren()) << "the layers left the root";
}
