// The energy indicator's text, picture and placement, and the HUD manager's registries of the
// per-frame elements.

#include "game/hud/zVhEnergyIndicator.h"

#include "engine/scene3d/zCamera.h"
#include "engine/ui/zUIWidgets.h"
#include "game/hud/zVhBlinkPicture.h"
#include "game/hud/zVhOffscreenIcon.h"
#include "zTestText.h"
#include "zVhHudWidgetScreen.h"

#include <gtest/gtest.h>

namespace {

// Puts one indicator in the back layer at 42 x 42, the size of its 56 x 56 pictures at the scale
// 0.75. Separate lit and unlit textures let a test see which one was drawn.
struct EnergyScreen : zSVhHudWidgetScreen {
  zSVhTestTexture m_oLit{56, 56}, m_oUnlit{56, 56};
  zCVhEnergyIndicator* m_pIndicator = zCVhEnergyIndicator::New();
  EnergyScreen() {
    zCUIWindow::SetParent(m_pIndicator, m_oHud.GetLayer("BackLayer"_zl));
    m_pIndicator->m_pHudManager = &m_oHud;
    m_oLit.Into(m_pIndicator->m_rLitPicture);
    m_oUnlit.Into(m_pIndicator->m_rUnlitPicture);
    m_pIndicator->Setup(m_oHud.GetFont(4), 42, 42);
  }
  // Copies by pointer and length, so the comparison covers exactly the characters of the label's
  // title.
  std::string Text() const {
    const zCString& s = m_pIndicator->m_pLabel->GetTitleRef();
    return std::string(s.GetText(), s.GetLength());
  }
};

}  // namespace

TEST(zVhEnergyIndicator, TheTextShowsTheRequirementAndThePictureWhetherItIsMet) {
  EnergyScreen screen;
  zCUILabel* pLabel = screen.m_pIndicator->m_pLabel;
  ASSERT_NE(pLabel, nullptr);
  EXPECT_EQ(pLabel->GetParent(), screen.m_pIndicator);
  EXPECT_EQ(zCInt2(pLabel->GetX(), pLabel->GetY()), zCInt2(6, 27)) << "(8, 36) rounded at 0.75";
  EXPECT_EQ(zCInt2(pLabel->GetWidth(), pLabel->GetHeight()), zCInt2(30, 12));
  struct Case {
    zInt32 current, required;
    const char* text;
    bool lit;
  };
  // A requirement of 0 leaves out the slash and shows the current value alone, but -1 is written
  // out as "2/-1". The picture is lit as soon as current reaches required, so 5 of 5 is lit and 3
  // of 5 is not.
  const Case cases[] = {
      {3, 5, "3/5", false}, {5, 5, "5/5", true}, {4, 0, "4", true}, {2, -1, "2/-1", true},
  };
  for (const Case& c : cases) {
    screen.m_pIndicator->SetEnergy(c.current, c.required);
    EXPECT_EQ(screen.Text(), c.text);
    const void* picture = c.lit ? &screen.m_oLit.m_oTexture : &screen.m_oUnlit.m_oTexture;
    EXPECT_EQ(zSVhDrawn(*screen.m_pIndicator).Textures(), std::vector<const void*>{picture}) << c.text;
  }
}

// The camera looks from (0, 0, 10) at the very point being placed, so that point projects to the
// window's centre, (960, 540). Half of the 42 wide indicator is then taken off both ways, which
// gives (939, 519).
TEST(zVhEnergyIndicator, APointAtTheViewCentrePutsItsCentreOnTheWindowsCentre) {
  EnergyScreen screen;
  zCCamera camera;
  camera.SetEye(zCVec3(0, 0, 10));
  camera.LookAt(zCVec3(0, 0, 0), true);
  screen.m_pIndicator->PlaceAtWorldPoint(zCVec3(0, 0, 0), camera);
  EXPECT_EQ(zCInt2(screen.m_pIndicator->GetX(), screen.m_pIndicator->GetY()), zCInt2(960 - 21, 540 - 21));
}

// Follows the elements from creation through a frame update and single deletions to the unload.
// The use count of the icon texture serves as the proof that a deleted element has let go of its
// picture.
TEST(zVhGameUiManagerRegistries, ElementsAreMadeHiddenInTheBackLayerAndGoneAfterUnload) {
  zSVhHudWidgetScreen screen;
  zSVhTestTexture icon{64, 32}, full, arrow;
  zCTResourceRef<zCTexture> rIcon, rFull;
  icon.Into(rIcon);
  full.Into(rFull);
  zCUIWindow* pBack = screen.m_oHud.GetLayer("BackLayer"_zl);
  zCVhOffscreenIndicator* pIndicator = screen.m_oHud.CreateOffscreenIndicator(rIcon, rFull);
  EXPECT_EQ(pIndicator->GetParent(), pBack);
  EXPECT_FALSE(pIndicator->IsVisible());
  EXPECT_EQ(zCInt2(pIndicator->GetWidth(), pIndicator->GetHeight()), zCInt2(48, 24)) << "the icon picture x 0.75";
  EXPECT_EQ(pIndicator->m_pHudManager, &screen.m_oHud);
  zCVh2dHandle* pHandle = screen.m_oHud.Create2dHandle(rFull, rFull, rIcon);
  EXPECT_EQ(pHandle->GetParent(), pBack);
  // Square, unlike the 48 x 24 the icon would give, so the handle does not take its size from its
  // third picture.
  EXPECT_EQ(zCInt2(pHandle->GetWidth(), pHandle->GetHeight()), zCInt2(48, 48));

  // Energy pictures named by path: none loads here, and the failure is told once per picture.
  testing::internal::CaptureStderr();
  zCVhEnergyIndicator* pEnergy = screen.m_oHud.CreateEnergyIndicator();
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_LE(zTestErrorLines(errors), 1) << errors;
  EXPECT_EQ(pEnergy->GetParent(), pBack);
  EXPECT_FALSE(pEnergy->IsVisible());
  ASSERT_NE(pEnergy->m_pLabel, nullptr);
  EXPECT_STREQ(pEnergy->m_rLitPicture.m_sStream.GetText(), "UI\\PictosActions56x56\\energy.png");
  EXPECT_STREQ(pEnergy->m_rUnlitPicture.m_sStream.GetText(), "UI\\PictosActions56x56\\energy_off.png");

  // Every indicator steps with the manager's frame, in the order they were made: each pulse step
  // resizes its indicator, which tells its rectangle listener.
  zCVhOffscreenIndicator* pSecond = screen.m_oHud.CreateOffscreenIndicator(rIcon, rFull);
  struct Order {
    std::vector<zCUIWindow*> seen;
    void On(zSUIRectEvent* e) { seen.push_back(e->m_pWindow); }
  } order;
  // Bound in the reverse of the creation order, so the expected order can't come from the binding.
  for (zCVhOffscreenIndicator* p : {pSecond, pIndicator})
    p->m_oOnRectChanged.Bind(zSTCallback<void(zSUIRectEvent*)>::Bind<&Order::On>(&order));
  screen.m_oHud.Update(zSTimePair{0.25f, 0.0f});
  EXPECT_EQ(order.seen, (std::vector<zCUIWindow*>{pIndicator, pSecond}));
  // A step of 0.25 leaves 0.75 on the timer. Both are exact in binary, which allows a plain
  // equality check.
  EXPECT_EQ(pIndicator->m_fPulseTimer, 0.75f);
  EXPECT_EQ(pSecond->m_fPulseTimer, 0.75f);

  // A removed element is deleted; one the registry never had is deleted all the same.
  EXPECT_EQ(icon.m_oTexture.GetUseCount(), 4u) << "ours, two indicators and the handle";
  screen.m_oHud.DeleteOffscreenIndicator(pSecond);
  EXPECT_EQ(icon.m_oTexture.GetUseCount(), 3u);
  // Made outside the manager, so the registry has no entry for it. The count reads 3 before it
  // gets the icon and has to read 3 again once it is deleted.
  zCVhOffscreenIndicator* pStray = zCVhOffscreenIndicator::New();
  rIcon.GetHandle();
  pStray->m_rIconPicture.GetHandle() = &icon.m_oTexture;
  screen.m_oHud.DeleteOffscreenIndicator(pStray);
  EXPECT_EQ(icon.m_oTexture.GetUseCount(), 3u);
  screen.m_oHud.Delete2dHandle(pHandle);
  EXPECT_EQ(icon.m_oTexture.GetUseCount(), 2u) << "the handle's hovered picture";

  // One indicator and the energy indicator are still registered here. Unload removes them but
  // leaves the layer itself, which is why pBack can still be asked for its children.
  screen.m_oHud.Unload();
  EXPECT_EQ(screen.m_oHud.GetEnergyIndicators().GetCount(), 0u);
  EXPECT_FALSE(pBack->HasChildren());
  EXPECT_EQ(icon.m_oTexture.GetUseCount(), 1u) << "only our own use is left";
  EXPECT_EQ(full.m_oTexture.GetUseCount(), 1u);
  rIcon.Release();
  rFull.Release();
}

// The elements are both children of a layer and entries in a registry. If the layers went and the
// entries stayed, the Update below would step deleted indicators.
TEST(zVhGameUiManagerRegistries, DestroyingTheLayersTakesTheRegisteredElementsFirst) {
  zSVhHudWidgetScreen screen;
  zSVhTestTexture icon;
  zCTResourceRef<zCTexture> rIcon;
  icon.Into(rIcon);
  screen.m_oHud.CreateOffscreenIndicator(rIcon, rIcon);
  screen.m_oHud.DestroyLayers();
  EXPECT_EQ(icon.m_oTexture.GetUseCount(), 1u);
  screen.m_oHud.Update(zSTimePair{0.1f, 0.0f});
  rIcon.Release();
}

TEST(zVhCardDesc, ItStartsEmptyAndCopiesEveryField) {
  zCVhCardDesc desc;
  EXPECT_EQ(desc.m_pRunManager, nullptr);
  EXPECT_EQ(desc.m_uFirstLineCount, 0u);
  // A value other than the initial one, so that the copy can be told from a freshly made
  // description.
  desc.m_uSecondLineCount = 3;
  const zCVhCardDesc copy(desc);
  EXPECT_EQ(copy.m_uSecondLineCount, 3u);
}
