// Pictures and open-close panels without a display: the quad a picture hands the 2D module, and
// which windows lay out again when a panel gains a child.

#include "engine/render/zNullRenderModule.h"
#include "engine/render/zTexture.h"
#include "engine/ui/zUILayout.h"
#include "engine/ui/zUIWidgets.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A texture of 200 x 400 that counts as read and on the card unless told otherwise.
struct zSUIPictureTexture {
  zCTexture m_oTexture;
  explicit zSUIPictureTexture(bool bReady = true) {
    m_oTexture.SetDimensions(zCUInt2(200, 400));
    m_oTexture.m_uLoaded = bReady ? 1 : 0;
    m_oTexture.m_uWatching = bReady ? 1 : 0;
  }
};

// The quads that reach the module from a picture of 50 x 20 at content origin (10, 20) drawn by a
// context of scale 2 and offset (1, 1).
std::vector<zS2dQuad> UIDrawPicture(zCUIPicture& picture) {
  zCNull2dRenderModule module;
  picture.SetSizeRaw(50, 20);
  zSUIRenderContext context;
  context.m_oDraw.m_pModule = &module;
  context.m_oDraw.m_fScale = 2.0f;
  context.m_oDraw.m_v2Offset = zCVec2(1.0f, 1.0f);
  context.m_i2Origin = context.m_i2ContentOrigin = zCInt2(10, 20);
  picture.Draw(&context);
  std::vector<zS2dQuad> quads;
  for (const zSRenderCall* c : module.Calls(zRENDER_CALL_DRAW_TEXTURED_QUADS)) quads.insert(quads.end(), c->m_aQuads.begin(), c->m_aQuads.end());
  return quads;
}

TEST(zCUIPicture, ItDrawsTheWholeTextureOrItsSourceCornersOverTheClientArea) {
  zSUIPictureTexture texture;
  zCUIPicture picture;
  picture.m_hTexture = &texture.m_oTexture;
  EXPECT_EQ(picture.m_iSquare, 1);
  EXPECT_EQ(picture.GetClientWidth(), picture.GetWidth());

  std::vector<zS2dQuad> quads = UIDrawPicture(picture);
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_FLOAT_EQ(quads[0].m_fX0, 21.0f);
  EXPECT_FLOAT_EQ(quads[0].m_fY0, 41.0f);
  EXPECT_FLOAT_EQ(quads[0].m_fX1, 121.0f);
  EXPECT_FLOAT_EQ(quads[0].m_fY1, 81.0f);
  const zFloat whole[8] = {0, 0, 1, 0, 1, 1, 0, 1};
  for (int k = 0; k < 8; ++k) EXPECT_FLOAT_EQ(quads[0].m_afUv[k], whole[k]) << k;

  picture.SetSourceRect(zCIntRect(25, 300, 50, 100));
  quads = UIDrawPicture(picture);
  ASSERT_EQ(quads.size(), 1u);
  const zFloat part[8] = {0.125f, 0.75f, 0.375f, 0.75f, 0.375f, 1.0f, 0.125f, 1.0f};
  for (int k = 0; k < 8; ++k) EXPECT_FLOAT_EQ(quads[0].m_afUv[k], part[k]) << k;

  // Corners in another order mirror the image: the quad keeps them as given.
  picture.SetSourceQuad(zCInt2(200, 0), zCInt2(0, 0), zCInt2(0, 400), zCInt2(200, 400));
  quads = UIDrawPicture(picture);
  ASSERT_EQ(quads.size(), 1u);
  const zFloat mirrored[8] = {1, 0, 0, 0, 0, 1, 1, 1};
  for (int k = 0; k < 8; ++k) EXPECT_FLOAT_EQ(quads[0].m_afUv[k], mirrored[k]) << k;
  picture.m_hTexture.Release();
}

TEST(zCUIPicture, ItFadesWhenDisabledAndDrawsNothingWithoutAReadyTexture) {
  zSUIPictureTexture texture;
  zCUIWindow parent;
  zCUIPicture* pPicture = zNewUIPicture();
  zCUIWindow::SetParent(pPicture, &parent);
  pPicture->SetTexture(zCResourceHandle());
  EXPECT_TRUE(UIDrawPicture(*pPicture).empty());

  zCResourceHandle handle;
  handle = &texture.m_oTexture;
  pPicture->SetTexture(handle);
  pPicture->SetColor(zCColor(0.2f, 0.4f, 0.6f, 0.8f));
  parent.m_fOpacity = 0.5f;
  parent.m_bEnabled = 0;
  std::vector<zS2dQuad> quads = UIDrawPicture(*pPicture);
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_FLOAT_EQ(quads[0].m_cColor.m_fR, 0.2f);
  EXPECT_FLOAT_EQ(quads[0].m_cColor.m_fG, 0.4f);
  EXPECT_FLOAT_EQ(quads[0].m_cColor.m_fB, 0.6f);
  EXPECT_FLOAT_EQ(quads[0].m_cColor.m_fA, 0.8f * 0.5f * 0.25f);

  // Still loading: nothing, and no report.
  texture.m_oTexture.m_uWatching = 0;
  EXPECT_TRUE(UIDrawPicture(*pPicture).empty());
  pPicture->SizeToTexture();
  EXPECT_EQ(pPicture->GetWidth(), 50);
  texture.m_oTexture.m_uWatching = 1;
  pPicture->SizeToTexture();
  EXPECT_EQ(pPicture->GetWidth(), 200);
  EXPECT_EQ(pPicture->GetHeight(), 400);
  EXPECT_EQ(pPicture->GetMinimumSize(), zCInt2(200, 400));
  handle.Release();
  pPicture->m_hTexture.Release();
}

// Counts the measuring layout passes of the window that holds a panel.
class zCUIMeasureCounter : public zCUIAnchorLayout {
 public:
  zCInt2 Measure(const zCUIWindow* pWindow) const override {
    ++m_iMeasures;
    return zCUIAnchorLayout::Measure(pWindow);
  }
  mutable int m_iMeasures = 0;
};

TEST(zCUIOpenCloseWindowPanel, AHiddenPanelKeepsItsLayoutButItsOwnerMeasuresAgain) {
  for (const bool bVisible : {true, false}) {
    SCOPED_TRACE(bVisible ? "visible" : "hidden");
    zCUIMeasureCounter ownerLayout;
    zCUIWindow owner;
    owner.m_pLayout = &ownerLayout;
    zCUIOpenCloseWindowPanel* pPanel = zNewUIOpenCloseWindowPanel(&owner);
    EXPECT_EQ(pPanel->m_pLayout, &zUIVerticalLayout);
    EXPECT_EQ(pPanel->GetClassId(), 0x179au);
    zCUIWindow::SetParent(pPanel, &owner);
    pPanel->m_bVisible = bVisible ? 1 : 0;
    pPanel->SetSizeRaw(1, 1);
    const int before = ownerLayout.m_iMeasures;

    zCUIWindow* pChild = zNewUIWindow();
    pChild->m_bAutoWidth = pChild->m_bAutoHeight = 0;
    pChild->SetSizeRaw(30, 20);
    zCUIWindow::SetParent(pChild, pPanel);
    // Only a relayout of the panel stacks the child and grows the panel around it.
    EXPECT_EQ(pPanel->GetHeight(), bVisible ? 20 : 1);
    EXPECT_GT(ownerLayout.m_iMeasures, before);
  }
}

}  // namespace
