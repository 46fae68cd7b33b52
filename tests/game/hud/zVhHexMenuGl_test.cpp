// The hex menu drawn by the GL module with the sample root's pictures and read back: placed over a
// world point at the view's centre it is centred on the window; a hidden button leaves the empty
// slot's colour in its place and a shown one its Standard picture's.

#include "engine/scene3d/zCamera.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhHexMenu.h"
#include "tools/zSampleData.h"
#include "zVhPicturesGlScene.h"

#include <string>

namespace {

constexpr int kMenuSceneWidth = 1280, kMenuSceneHeight = 720;

class zVhHexMenuGl : public zCVhPicturesGlScene {
 protected:
  zVhHexMenuGl() : zCVhPicturesGlScene(kMenuSceneWidth, kMenuSceneHeight) {}
};

std::array<int, 3> MenuFamilyColour(const char* pszStream) {
  const zSSamplePictureFamily& family = zSamplePictureFamilyOf(pszStream);
  return {family.m_aColour[0], family.m_aColour[1], family.m_aColour[2]};
}

TEST_F(zVhHexMenuGl, TheMenuCentresOnTheHexAndHiddenButtonsLeaveTheEmptySlot) {
  zLoadStaticResources();
  {
    zCVhGameUiManager hud;
    hud.m_bReadsCursorFile = false;
    hud.CreateLayers(m_pDesktop);
    hud.Load(nullptr, nullptr);
    zCVhHexMenu* pMenu = hud.m_pHexMenu;
    ASSERT_NE(pMenu, nullptr);
    const zCInt2 slot = pMenu->GetSlotSize();
    EXPECT_EQ(slot, zCInt2(50, 43)) << "100 x 87 at the UI scale of 0.5";
    pMenu->SetVisible(true, true);
    pMenu->m_apButtons[3]->SetVisible(true, true);

    zCCamera camera;
    camera.SetEye(zCVec3(0, 0, 10));
    camera.LookAt(zCVec3(0, 0, 0), true);
    pMenu->PlaceAtWorldPoint(zCVec3(0, 0, 0), camera);
    EXPECT_EQ(pMenu->GetX() + pMenu->GetWidth() / 2, kMenuSceneWidth / 2);
    EXPECT_EQ(pMenu->GetY() + pMenu->GetHeight() / 2, kMenuSceneHeight / 2);

    DrawUiFrame();
    const zCInt2 menu(pMenu->GetWidth(), pMenu->GetHeight());
    auto colourAt = [&](zInt32 i) {
      const zCInt2 at = zCVhHexMenu::ButtonPosition(menu, slot, i);
      return UiPixel(pMenu->GetX() + at.m_iX + slot.m_iX / 2, pMenu->GetY() + at.m_iY + slot.m_iY / 2);
    };
    const std::array<int, 3> empty = MenuFamilyColour("UI\\Buttons\\UI_HexMenuButton_5Empty.png");
    const std::array<int, 3> standard = MenuFamilyColour("UI\\Buttons\\UI_HexMenuButton_0Standard.png");
    for (int c = 0; c < 3; ++c) {
      EXPECT_NEAR(colourAt(0)[c], empty[c], 3) << "hidden button 0, channel " << c;
      EXPECT_NEAR(colourAt(3)[c], standard[c], 3) << "shown button 3, channel " << c;
    }
    hud.Unload();
    EXPECT_EQ(hud.m_pHexMenu, nullptr);
    hud.DestroyLayers();
  }
  zReleaseStaticResources();
}

}  // namespace
