// The hex menu opened by a click in the 3D view, drawn by the GL module with the sample root's
// pictures and read back: a click with a hex under the cursor shows the menu over the hex (its
// slots' pixels change from the frame before); the next click outside the HUD closes it again.

#include "engine/scene3d/zCamera.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhHexMenu.h"
#include "game/run/zVhRunCamera.h"
#include "game/run/zVhRunManager.h"
#include "game/run/zVhRunPlay.h"
#include "game/ship/zVhShip.h"
#include "game/ship/zVhShipHex.h"
#include "game/ship/zVhShipHexSettings.h"
#include "game/ship/zVhShipSettings.h"
#include "../hud/zVhPicturesGlScene.h"

namespace {

constexpr int kPopupSceneWidth = 1280, kPopupSceneHeight = 720;

class zVhHexPopupGl : public zCVhPicturesGlScene {
 protected:
  zVhHexPopupGl() : zCVhPicturesGlScene(kPopupSceneWidth, kPopupSceneHeight) {}
};

TEST_F(zVhHexPopupGl, AClickOnAHexOpensTheHexMenuOverItAndTheNextClickClosesIt) {
  zLoadStaticResources();
  {
    zCVhRunManager run;
    zCVhGameUiManager& hud = run.m_oHudManager;
    hud.m_bReadsCursorFile = false;
    hud.CreateLayers(m_pDesktop);
    hud.Load(nullptr, nullptr);
    ASSERT_NE(hud.m_pHexMenu, nullptr);
    zCVhRunCamera camera;
    camera.m_oCamera.SetEye(zCVec3(0, 0, 10));
    camera.m_oCamera.LookAt(zCVec3(0, 0, 0), true);
    run.m_pCamera = &camera;
    zCVhShipSettings design;
    zCVhShip ship(&design);
    ship.m_iFaction = 1;
    ship.m_pRunManager = &run;
    zCVhShipHexSettings settings;
    zCVhShipHex hex(&settings);
    hex.m_pShip = &ship;
    hex.m_oStateMain = &zCVhShipHex::StateActive;
    ASSERT_EQ(hex.GetWorldCentre(), zCVec3(0, 0, 0)) << "the hex stands at the view's centre";
    zCVhRunPlay play;
    play.m_pRunManager = &run;

    zCVhHexMenu& menu = *hud.m_pHexMenu;
    const zCInt2 slot = menu.GetSlotSize();
    const auto slotPixel = [&] {
      const zCInt2 at = zCVhHexMenu::ButtonPosition(zCInt2(menu.GetWidth(), menu.GetHeight()), slot, 0);
      return UiPixel(menu.GetX() + at.m_iX + slot.m_iX / 2, menu.GetY() + at.m_iY + slot.m_iY / 2);
    };
    // Where the menu will stand, before it opens.
    menu.PlaceAtWorldPoint(zCVec3(0, 0, 0), camera.m_oCamera);
    DrawUiFrame();
    const std::array<int, 3> before = slotPixel();

    zSVhRunInput click;
    click.m_aoKeys[zSVhRunInput::kPrimary].m_bWentDown = true;
    hud.SetHoveredHex(&hex);
    play.HandleViewClick(click);
    EXPECT_EQ(hud.GetSelectedHex(), &hex) << "the pop-up hex";
    EXPECT_TRUE(menu.IsVisible());
    // The menu's pictures would mark it open; the hex then keeps the menu over itself.
    hex.m_bPopupOpen = true;
    hex.UpdatePopup();
    EXPECT_EQ(menu.GetX() + menu.GetWidth() / 2, kPopupSceneWidth / 2);
    DrawUiFrame();
    EXPECT_NE(slotPixel(), before) << "the menu shows over the hex";

    hud.SetHoveredHex(nullptr);
    play.HandleViewClick(click);
    EXPECT_EQ(hud.GetSelectedHex(), nullptr);
    EXPECT_FALSE(menu.IsVisible());
    EXPECT_FALSE(hex.m_bPopupOpen);
    DrawUiFrame();
    EXPECT_EQ(slotPixel(), before) << "closed at once";

    hex.m_oStateMain = nullptr;
    hex.m_pShip = nullptr;
    run.m_pCamera = nullptr;
    hud.Unload();
    hud.DestroyLayers();
  }
  zReleaseStaticResources();
}

}  // namespace
