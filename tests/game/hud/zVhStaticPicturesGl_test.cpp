// The game's static pictures of the sample data root, loaded by the HUD's sweep and drawn by a
// picture widget: each family shows the colour the generator gave it.

#include "engine/ui/zUIWidgets.h"
#include "game/hud/zVhStaticPictures.h"
#include "tools/zSampleData.h"
#include "zVhPicturesGlScene.h"

#include <cstdlib>
#include <string>

namespace {

constexpr int kWidth = 160, kHeight = 120;

class zVhStaticPicturesGl : public zCVhPicturesGlScene {
 protected:
  zVhStaticPicturesGl() : zCVhPicturesGlScene(kWidth, kHeight) {}
};

TEST_F(zVhStaticPicturesGl, EachFamilyShowsItsColour) {
  const zCStaticResourceRef* const pictures[] = {
      &zVhTitlePicture,           &zVhSolidButtonPictures[0],    &zVhRankWeaponPictures[1],
      &zVhStatPictures[0],        &zVhHexCategoryPictures[0],    &zVhListIconPictures[11],
      &zVhCompanyPanelPictures[0], &zVhActionPictures[0],        &zVhShipGridPictures[0],
      &zVhShipGridPictures[5],    &zVhHelpPagePictures[0],       &zVhCompanyLogoPictures[0],
      &zVhBubblePicture,          &zVhCompanyPictos[0],          &zVhOffscreenPictures[0],
      &zVhTutorialCameraPictures[0],
  };
  zLoadStaticResources();
  zCUIPicture* picture = zNewUIPicture();
  zCUIWindow::SetParent(picture, m_pDesktop);
  picture->SetPosition(40, 30);
  picture->SetSizeRaw(40, 30);
  for (const zCStaticResourceRef* ref : pictures) {
    const std::string stream(ref->m_oRef.m_sStream.GetText(), ref->m_oRef.m_sStream.GetLength());
    SCOPED_TRACE(stream);
    ASSERT_FALSE(ref->m_hResource.IsEmpty());
    picture->SetTexture(ref->m_hResource);
    DrawUiFrame();
    const zSSamplePictureFamily& family = zSamplePictureFamilyOf(stream);
    // Where the picture shows its family's colour, clear of its rim and symbol.
    float fx = 0.0f, fy = 0.0f;
    zSamplePictureProbe(stream, fx, fy);
    const std::array<int, 3> seen = UiPixel(40 + int(40.0f * fx), 30 + int(30.0f * fy));
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(seen[c], family.m_aColour[c], 2) << "channel " << c;
  }
  picture->SetTexture(zCResourceHandle());
  zReleaseStaticResources();
}

}  // namespace
