// The profile list's layout at the UI scale.

#include "game/flow/zVhProfileList.h"

#include "engine/ui/zUIWindow.h"
#include "game/flow/zVhPlayer.h"
#include "game/hud/zVhGameUiManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(zVhProfileList, LayoutAtTheUiScale) {
  struct {
    zInt32 iScreenHeight;  // the UI scale is the height over 1440
    zUInt32 uCount;
    zInt32 iCreateY, iDeleteX, iWidth, iHeight, iRow2Y;
  } cases[] = {
      {1440, 3, 288, 512, 570, 384, 192},
      {1080, 3, 216, 384, 427, 288, 144},  // 427.5 wide: sizes truncate
      {1440, 0, 0, 512, 570, 96, 192},
      {720, 1, 48, 256, 285, 96, 96},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.iScreenHeight);
    std::unique_ptr<zCUIWindow> root{zNewUIWindow()};
    root->SetSize(c.iScreenHeight * 16 / 9, c.iScreenHeight);
    zCVhGameUiManager hud;
    hud.CreateLayers(root.get());
    const zSVhProfileListLayout layout = zVhLayoutProfileList(hud, c.uCount);
    EXPECT_EQ(layout.m_iCreateY, c.iCreateY);
    EXPECT_EQ(layout.m_iDeleteX, c.iDeleteX);
    EXPECT_EQ(layout.m_oContainerSize.m_iX, c.iWidth);
    EXPECT_EQ(layout.m_oContainerSize.m_iY, c.iHeight);
    EXPECT_EQ(zVhProfileRowY(hud, 2), c.iRow2Y);
    hud.DestroyLayers();
  }
}

TEST(zVhProfileList, ANameIsTakenOnlyWhenSpelledTheSame) {
  zCVhPlayer ann, bob;
  ann.SetName("Ann"_zl);
  bob.SetName("Bob"_zl);
  const zCVhPlayer* profiles[] = {&ann, &bob};
  struct {
    const char* name;
    bool bTaken;
  } cases[] = {{"Bob", true}, {"Ann", true}, {"ann", false}, {"An", false}, {"Anne", false}, {"", false}};
  for (const auto& c : cases) EXPECT_EQ(zVhIsPlayerNameTaken(profiles, 2, zCStringView::FromSz(c.name)), c.bTaken) << c.name;
  EXPECT_FALSE(zVhIsPlayerNameTaken(nullptr, 0, "Ann"_zl));
}

}  // namespace
