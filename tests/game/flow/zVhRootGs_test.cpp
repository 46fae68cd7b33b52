// The root state's language choice, and the view its scene's camera gives of a run.

#include "game/flow/zVhRootGs.h"

#include "engine/app/zLanguage.h"
#include "engine/golibrary/zCameraSceneContext.h"
#include "game/run/zVhRunCamera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(zVhRootGs, WithoutTheStoreTheLanguageIsEnglish) {
  EXPECT_STREQ(zVhStartLanguageName().GetText(), "english");
}

TEST(zVhRootGs, OnlyTheSixExactNamesChangeTheLanguage) {
  const zUInt32 uBefore = zGetCurrentLanguage();
  constexpr zUInt32 kUnchanged = 99;
  struct {
    const char* name;
    zUInt32 language;
  } cases[] = {
      {"english", 0},        {"french", 1},          {"german", 2},         {"spanish", 3},
      {"italian", 4},        {"portuguese", 5},      {"English", kUnchanged}, {"russian", kUnchanged},
      {"", kUnchanged},      {"english ", kUnchanged},
  };
  for (const auto& c : cases) {
    zSetCurrentLanguage(7);
    const bool bChanged = zVhApplyLanguageName(zCStringView::FromSz(c.name));
    EXPECT_EQ(bChanged, c.language != kUnchanged) << c.name;
    EXPECT_EQ(zGetCurrentLanguage(), c.language == kUnchanged ? 7u : c.language) << c.name;
  }
  zSetCurrentLanguage(uBefore);
}

// Through a run the run camera climbs from the warm-up's height to the play's on its spring, and
// may zoom in or out; at every frame the root scene's camera, which draws the run, takes the run
// camera's view and still holds the player's ship (at the origin, its hull about 3 across) and the
// track around it between its near and far planes, not only within the screen's edges.
TEST(zVhRootGs, TheScenesCameraHoldsTheShipThroughTheRunCamerasClimbAndZooms) {
  zCVhRootGs root;
  zCCamera& scene = root.GetScene().m_pCameraContext->m_oCamera;
  zCVhRunCamera run;
  const auto ExpectTheShipHeld = [&scene, &run](const char* stage) {
    run.m_oTarget.Apply(nullptr, &scene);
    zCMatrix4 vp;
    scene.GetViewProjection(1280, 1024, vp);
    const zFloat* m = vp.value;
    for (const zCVec3& p : {zCVec3(0.0f, 0.0f, 0.0f), zCVec3(1.5f, 0.0f, 1.5f), zCVec3(-1.5f, 0.0f, -1.5f),
                            zCVec3(0.0f, 0.0f, 20.0f), zCVec3(0.0f, 0.0f, -20.0f)}) {
      const zFloat x = p.m_fX * m[0] + p.m_fY * m[4] + p.m_fZ * m[8] + m[12];
      const zFloat y = p.m_fX * m[1] + p.m_fY * m[5] + p.m_fZ * m[9] + m[13];
      const zFloat z = p.m_fX * m[2] + p.m_fY * m[6] + p.m_fZ * m[10] + m[14];
      const zFloat w = p.m_fX * m[3] + p.m_fY * m[7] + p.m_fZ * m[11] + m[15];
      ASSERT_GT(w, 0.0f) << stage;
      ASSERT_LE(std::fabs(x), w) << stage << " at height " << run.m_fHeight << ", z " << p.m_fZ;
      ASSERT_LE(std::fabs(y), w) << stage << " at height " << run.m_fHeight << ", z " << p.m_fZ;
      ASSERT_LE(std::fabs(z), w) << stage << " at height " << run.m_fHeight << ", z " << p.m_fZ
                                 << ": beyond the near or far plane";
    }
  };
  zFloat time = 0.0f;
  const auto Frames = [&](const char* stage, int count) {
    for (int i = 0; i < count; ++i) {
      time += 0.1f;
      run.Update(zSTimePair{0.1f, time});
      ExpectTheShipHeld(stage);
      if (::testing::Test::HasFatalFailure()) return;
    }
  };
  run.Reset(true);
  run.SetWarmup(true);
  Frames("warm-up", 20);
  run.SetWarmup(false);
  Frames("play", 50);
  EXPECT_NEAR(run.m_fHeight, run.m_fRunHeight, 1.0f) << "the spring brought the view to the play's height";
  for (const zFloat height : {run.m_fZoomInHeight, run.m_fZoomOutHeight}) {
    run.m_fTargetHeight = height;
    Frames(height < run.m_fRunHeight ? "zooming in" : "zooming out", 50);
  }
}

}  // namespace
