// The game's static pictures of the sample data root, loaded by the HUD's sweep and drawn by a
// picture widget: each family shows the colour the generator gave it.

#include "common/files/zArchive.h"
#include "engine/ui/zUIGlTestScene.h"
#include "engine/ui/zUIWidgets.h"
#include "game/hud/zVhStaticPictures.h"
#include "tools/zSampleData.h"
#include "zTestResources.h"

#include <cstdlib>
#include <string>

namespace {

constexpr int kWidth = 160, kHeight = 120;

class zVhStaticPicturesGl : public zCUIGlTestScene {
 protected:
  zVhStaticPicturesGl() : zCUIGlTestScene(kWidth, kHeight) {}
  void SetUp() override {
    zTestBuildGl2dRegistry();
    OpenUiScene();
    zAddResourceManagerAttribute(zGetTextureManager());
    zSetDataRoot(zCStringView::FromSz(ZTEST_SOURCE_DIR "/VoidResources/"));
    zSetArchiveScanFlag(true);
    zScanArchiveFolders(zCStringView());
    zBindStaticResourceClasses();
  }
  void TearDown() override {
    zTestResetResources();
    zSetArchiveScanFlag(false);
    // The classes of this test's registry go with it.
    const zCTIntrusiveList<zCStaticResourceRef>& refs = zGetStaticResourceRefs();
    for (zCStaticResourceRef* r = refs.Begin(); !refs.AtEnd(r); r = r->m_pNext) r->m_oRef.m_pResourceClass = nullptr;
    CloseUiScene();
  }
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
    const std::array<int, 3> seen = UiPixel(60, 45);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(seen[c], family.m_aColour[c], 2) << "channel " << c;
  }
  picture->SetTexture(zCResourceHandle());
  zReleaseStaticResources();
}

}  // namespace
