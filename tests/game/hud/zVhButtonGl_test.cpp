// The game button drawn by the GL module with the generated solid button pictures, read back.

#include "engine/ui/zUILayout.h"
#include "game/hud/zVhButton.h"
#include "game/hud/zVhStaticPictures.h"
#include "game/hud/zVhToolTip.h"
#include "tools/zSampleData.h"
#include "zVhPicturesGlScene.h"

#include <string>

namespace {

constexpr int kWidth = 160, kHeight = 120;

class zVhButtonGl : public zCVhPicturesGlScene {
 protected:
  zVhButtonGl() : zCVhPicturesGlScene(kWidth, kHeight) {}
  void SetUp() override {
    zCVhPicturesGlScene::SetUp();
    zLoadStaticResources();
  }
  void TearDown() override {
    zReleaseStaticResources();
    zCVhPicturesGlScene::TearDown();
  }
};

// The sample colour of the solid button picture of that state.
const zSSamplePictureFamily& SolidFamily(int state) {
  const zCString& stream = zVhSolidButtonPictures[state].m_oRef.m_sStream;
  return zSamplePictureFamilyOf(std::string(stream.GetText(), stream.GetLength()));
}

constexpr int kDesktop = 51;  // the scene's 0.2 grey

TEST_F(zVhButtonGl, BackgroundsBlinkAndAnIconOnlySetDrawAsTheStateSays) {
  struct Case {
    const char* what;
    zCVhButton::EState state;
    bool dropStandardBackground;
    bool blink;
    int picture;  // the state whose picture shows at the centre; -1 none
  };
  const Case cases[] = {
      {"Disabled shows its background at full alpha", zCVhButton::Disabled, false, false, zCVhButton::Disabled},
      {"no background: nothing", zCVhButton::Standard, true, false, -1},
      {"blink on: the Selected picture over a Standard button", zCVhButton::Standard, true, true, zCVhButton::Selected},
      {"blink on, Disabled: no overlay", zCVhButton::Disabled, false, true, zCVhButton::Disabled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zCVhButton* button = zCVhButton::New();
    zCUIWindow::SetParent(button, m_pDesktop);
    button->SetPosition(40, 30);
    button->SetSizeRaw(40, 30);
    button->SetPictures(zVhSolidButtonPictures);
    if (c.dropStandardBackground) button->GetPictureRef(zCVhButton::Standard) = zCTResourceRef<zCTexture>();
    button->m_eState = c.state;
    button->m_oBlink.m_bBlinking = c.blink;
    button->m_oBlink.m_fBlinkValue = 1.0f;
    DrawUiFrame();
    const std::array<int, 3> seen = UiPixel(60, 45);
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(seen[k], c.picture >= 0 ? SolidFamily(c.picture).m_aColour[k] : kDesktop, 2) << "channel " << k;
    delete button;
  }
}

// The tool tip's frame, here of a solid button picture: full alpha, then a quarter of it under a
// disabled ancestor, blended over the desktop's grey.
TEST_F(zVhButtonGl, AToolTipUnderADisabledAncestorDrawsAtAQuarterOfItsAlpha) {
  const zSSamplePictureFamily& family = SolidFamily(zCVhButton::Standard);
  zCUIWindow* holder = zNewUIWindow();
  zCUIWindow::SetParent(holder, m_pDesktop);
  holder->SetPosition(0, 0);
  holder->SetSizeRaw(kWidth, kHeight);
  holder->SetMargins(0);
  holder->m_pLayout = &zUIFixedLayout;
  zCVhToolTip* tip = zCVhToolTip::New();
  zCUIWindow::SetParent(tip, holder);
  tip->SetAutoWidth(false);
  tip->SetAutoHeight(false);
  tip->SetPosition(40, 30);
  tip->SetSizeRaw(80, 60);
  tip->m_rBackground = zVhSolidButtonPictures[0].m_hResource;
  for (bool disabled : {false, true}) {
    SCOPED_TRACE(disabled ? "disabled ancestor" : "enabled");
    holder->SetEnabled(!disabled);
    DrawUiFrame();
    const std::array<int, 3> seen = UiPixel(80, 60);
    const float alpha = disabled ? 0.25f : 1.0f;
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(seen[k], alpha * float(family.m_aColour[k]) + (1.0f - alpha) * float(kDesktop), 3) << "channel " << k;
    }
  }
  tip->m_rBackground.Release();
  delete holder;
}

}  // namespace
