// An engaged entity group beyond the track's view distance, drawn by the GL module over a 1280 x 720
// desktop with the sample root's pictures and system font, read back: its icon stands at the
// projection of its point held to the view distance, in the colour of the neutral icon set, and its
// count label says how many of its members are alive, as a lone icon with that count draws it.

#include "common/files/zFiles.h"
#include "engine/render/zFont.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhHudPlacement.h"
#include "game/hud/zVhOffscreenIcon.h"
#include "game/hud/zVhStaticPictures.h"
#include "game/run/zVhRunCamera.h"
#include "game/run/zVhRunEntity.h"
#include "game/run/zVhRunEntityGroup.h"
#include "game/run/zVhRunManager.h"
#include "game/run/zVhRunTrack.h"
#include "game/run/zVhSpawn.h"
#include "tools/zSampleData.h"
#include "../hud/zVhPicturesGlScene.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1280, kHeight = 720;

class zVhRunEntityGroupGl : public zCVhPicturesGlScene {
 protected:
  zVhRunEntityGroupGl() : zCVhPicturesGlScene(kWidth, kHeight) {}
  void SetUp() override {
    zCVhPicturesGlScene::SetUp();
    zAddResourceManagerAttribute(zGetFontManager());
  }
  // The largest difference of a channel between two equal boxes of the screen.
  int LargestDifference(const zCInt2& a, const zCInt2& b, const zCInt2& size) const {
    int largest = 0;
    for (int y = 0; y < size.m_iY; ++y)
      for (int x = 0; x < size.m_iX; ++x) {
        const std::array<int, 3> p = UiPixel(a.m_iX + x, a.m_iY + y), q = UiPixel(b.m_iX + x, b.m_iY + y);
        for (int c = 0; c < 3; ++c) largest = std::max(largest, std::abs(p[c] - q[c]));
      }
    return largest;
  }
  // Pixels of the box far from the colour: the label's strokes over the icon.
  int PixelsOff(const zCInt2& corner, const zCInt2& size, const std::array<int, 3>& colour) const {
    int off = 0;
    for (int y = 0; y < size.m_iY; ++y)
      for (int x = 0; x < size.m_iX; ++x) {
        const std::array<int, 3> p = UiPixel(corner.m_iX + x, corner.m_iY + y);
        off += std::abs(p[0] - colour[0]) + std::abs(p[1] - colour[1]) + std::abs(p[2] - colour[2]) > 60;
      }
    return off;
  }
};

TEST_F(zVhRunEntityGroupGl, AnEngagedGroupShowsTheNeutralSetAtItsPointAndCountsItsLivingMembers) {
  zLoadStaticResources();
  zCTResourceRef<zCFont> font{"ui"_zl, "SystemFont.fnt"_zl};
  font.Bind();
  ASSERT_TRUE(font.Peek() && font.Peek()->IsLoaded());
  {
    zCVhRunManager run;
    zCVhGameUiManager& hud = run.m_oHudManager;
    hud.m_bReadsCursorFile = false;
    hud.CreateLayers(m_pDesktop);
    const std::vector<zCTResourceRef<zCFont>> fonts(40, font);
    hud.Load(nullptr, fonts.data());
    ASSERT_EQ(hud.GetUIScale(), 0.5f);
    zCVhRunTrack track;
    track.m_fViewDist = 50.0f;
    run.m_pTrack = &track;
    zCVhRunCamera camera;
    camera.m_oCamera.SetEye(zCVec3(0.0f, 100.0f, -40.0f));
    camera.m_oCamera.LookAt(zCVec3(0.0f, 0.0f, 20.0f), true);
    run.m_pCamera = &camera;

    // A neutral group of no kind the library knows, sent straight in by its go-engaged call; three
    // members join it.
    zCVhSpawn spawn;
    spawn.m_pRunManager = &run;
    zCVhRunEntityGroupSettings settings;
    zCVhRunEntityGroup* group = zVhSpawnEntityGroup(spawn, settings, zCVec3(20.0f, 0.0f, 80.0f), nullptr, 0);
    ASSERT_NE(group, nullptr);
    group->GoEngaged();
    zCVhRunEntitySettings member;
    for (int i = 0; i < 3; ++i) {
      auto* entity = new zCVhRunEntity(&member);
      entity->m_pGroup = group;
      group->AddEntity(entity);
    }
    for (int i = 0; i < 30; ++i) group->Update({0.1f, 0.1f * zFloat(i)});
    zCVhOffscreenIcon* icon = group->m_pIndicator;
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->m_uCount, 3u);
    EXPECT_TRUE(icon->IsVisible());
    EXPECT_FALSE(icon->m_bAtEdge);
    EXPECT_EQ(icon->m_fOwnOpacity, 1.0f) << "beyond the view distance it does not fade";

    // The set's picture at the UI scale, centred on the projection of the point held to 50.
    const std::string stream(zVhOffscreenNeutralPictures[0].m_oRef.m_sStream.GetText());
    const zSSamplePictureFamily& family = zSamplePictureFamilyOf(stream);
    const zCInt2 size(zInt32(family.m_uWidth) / 2, zInt32(family.m_uHeight) / 2);
    EXPECT_EQ(zCInt2(icon->GetWidth(), icon->GetHeight()), size);
    zCMatrix4 m;
    zVhViewProjectionFor(*icon, camera.m_oCamera, m);
    const zCVec3 held = zCVec3(20.0f, 0.0f, 80.0f) * (50.0f / zCVec3(20.0f, 0.0f, 80.0f).GetNorm());
    const zSVhScreenPoint p = zVhProjectToScreen(held, m);
    const zCInt2 centre(zInt32(p.m_fX * 640.0f + 640.0f), zInt32(360.0f - p.m_fY * 360.0f));
    EXPECT_LE(std::abs(icon->GetX() + size.m_iX / 2 - centre.m_iX), 1);
    EXPECT_LE(std::abs(icon->GetY() + size.m_iY / 2 - centre.m_iY), 1);

    // Lone icons of the same set, size and opacity, counting 3 and 5.
    const auto lone = [&](zUInt32 uCount, zInt32 x) {
      zCVhOffscreenIcon* other = zCVhOffscreenIcon::New();
      zCUIWindow::SetParent(other, hud.GetLayer("BackLayer"_zl));
      other->m_pHudManager = &hud;
      other->SetPictures(zVhOffscreenNeutralPictures);
      other->m_bEnabled = true;
      other->m_uCount = uCount;
      other->SetSizeRaw(size.m_iX, size.m_iY);
      other->SetPosition(x, 40);
      other->SetVisibleNow(true);
      // Shown, an icon starts transparent: this one is at full strength at once.
      other->m_fOwnOpacity = 1.0f;
      return other;
    };
    zCVhOffscreenIcon* three = lone(3, 100);
    zCVhOffscreenIcon* five = lone(5, 200);
    DrawUiFrame();

    const std::array<int, 3> colour{family.m_aColour[0], family.m_aColour[1], family.m_aColour[2]};
    // Below the label, beside the centre.
    const std::array<int, 3> seen = UiPixel(centre.m_iX - size.m_iX / 2 + 3, centre.m_iY + size.m_iY / 2 - 3);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(seen[c], colour[c], 3) << "channel " << c;
    // The label's box: 6 and 4 units in, 52 x 28 units, all inside the icon.
    const zCInt2 label(3, 2), labelSize(26, 14);
    const zCInt2 at(icon->GetX() + label.m_iX, icon->GetY() + label.m_iY);
    EXPECT_GT(PixelsOff(at, labelSize, colour), 10) << "the count is written";
    EXPECT_LE(LargestDifference(at, zCInt2(100 + label.m_iX, 40 + label.m_iY), labelSize), 3) << "as a lone icon writes x3";
    EXPECT_GT(LargestDifference(at, zCInt2(200 + label.m_iX, 40 + label.m_iY), labelSize), 60) << "not as it writes x5";

    // One member gone: the label follows.
    group->MarkForRelease(group->m_apEntities[0]);
    group->Update({0.1f, 3.0f});
    EXPECT_EQ(icon->m_uCount, 2u);

    delete three;
    delete five;
    zVhUnlinkAndDeleteMember(group, &spawn);
    run.m_pCamera = nullptr;
    run.m_pTrack = nullptr;
    hud.Unload();
    hud.DestroyLayers();
  }
  font.Release();
  zReleaseStaticResources();
}

}  // namespace
