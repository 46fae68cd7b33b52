// An off-screen icon with the sample root's icon set, drawn by the GL module and read back: half
// faded in, its enabled picture shows at half strength over the background at its centre. The
// energy indicator takes its size from the generated energy picture.

#include "game/hud/zVhEnergyIndicator.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhOffscreenIcon.h"
#include "game/hud/zVhStaticPictures.h"
#include "tools/zSampleData.h"
#include "zVhPicturesGlScene.h"

#include <string>

namespace {

constexpr int kWidth = 1280, kHeight = 720;

class zVhOffscreenIconGl : public zCVhPicturesGlScene {
 protected:
  zVhOffscreenIconGl() : zCVhPicturesGlScene(kWidth, kHeight) {}
};

TEST_F(zVhOffscreenIconGl, HalfFadedInTheIconShowsItsEnabledColourAtHalfStrength) {
  zLoadStaticResources();
  {
    zCVhGameUiManager hud;
    hud.m_bReadsCursorFile = false;
    hud.CreateLayers(m_pDesktop);
    DrawUiFrame();
    const std::array<int, 3> background = UiPixel(640, 360);

    zCVhOffscreenIcon* pIcon = zCVhOffscreenIcon::New();
    zCUIWindow::SetParent(pIcon, hud.GetLayer("BackLayer"_zl));
    pIcon->m_pHudManager = &hud;
    pIcon->SetPictures(zVhOffscreenPictures);
    pIcon->m_bEnabled = true;
    pIcon->m_bFadeOut = false;
    pIcon->m_fPulseTimer = 0.0f;
    pIcon->SetSizeRaw(32, 32);
    pIcon->SetVisible(true, true);
    pIcon->PlaceAtScreenPoint(zCVec3(0, 0, 0), zCMatrix4::Identity, zFloat(kWidth), zFloat(kHeight));
    for (int i = 0; i < 50; ++i) pIcon->Update(zSTimePair{0.01f, 0.0f});
    EXPECT_NEAR(pIcon->m_fOwnOpacity, 0.5f, 1e-4f);
    EXPECT_EQ(zCInt2(pIcon->GetX() + 16, pIcon->GetY() + 16), zCInt2(640, 360));
    DrawUiFrame();
    const std::string stream(zVhOffscreenPictures[0].m_oRef.m_sStream.GetText());
    const zSSamplePictureFamily& family = zSamplePictureFamilyOf(stream);
    const std::array<int, 3> seen = UiPixel(640, 360);
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(seen[c], 0.5 * family.m_aColour[c] + 0.5 * background[c], 3) << "channel " << c;

    // The energy picture of the root at the UI scale of 0.5.
    zCVhEnergyIndicator* pEnergy = hud.CreateEnergyIndicator();
    const std::string energy(pEnergy->m_rLitPicture.m_sStream.GetText());
    const zSSamplePictureFamily& energyFamily = zSamplePictureFamilyOf(energy);
    EXPECT_EQ(zCInt2(pEnergy->GetWidth(), pEnergy->GetHeight()),
              zCInt2(zInt32(energyFamily.m_uWidth) / 2, zInt32(energyFamily.m_uHeight) / 2));
    EXPECT_FALSE(pEnergy->IsVisible());
    hud.Unload();
    hud.DestroyLayers();
  }
  zReleaseStaticResources();
}

}  // namespace
