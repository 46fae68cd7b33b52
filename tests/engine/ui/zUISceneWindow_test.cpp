// The scene window's construction: its own camera from the engine heap, placed as the window
// expects, and an empty render texture that only the drawing sizes.

#include "engine/render/zTexture.h"
#include "engine/scene3d/zCamera.h"
#include "engine/ui/zUISceneWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

TEST(zCUISceneWindow, ItsCameraLooksAtTheOriginFromFiftyOnEachAxisAndItsTextureHasNoSizeYet) {
  std::unique_ptr<zCUISceneWindow> window(new zCUISceneWindow());
  const zCCamera* camera = window->m_pCamera;
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->m_v3Position, zCVec3(50.0f, 50.0f, 50.0f));
  EXPECT_EQ(camera->m_v3Target, zCVec3(0.0f, 0.0f, 0.0f));
  EXPECT_NEAR(camera->m_fDistance, 50.0f * std::sqrt(3.0f), 1e-4f);
  // Everything else is the camera's default.
  const zCCamera defaults;
  EXPECT_EQ(camera->m_fFov, defaults.m_fFov);
  EXPECT_EQ(camera->m_fNear, defaults.m_fNear);
  EXPECT_EQ(camera->m_fFar, defaults.m_fFar);
  EXPECT_EQ(window->m_auOwnerValues[0], 0u);
  EXPECT_EQ(window->m_auOwnerValues[1], 0u);
  EXPECT_EQ(window->m_pSceneGraph, nullptr);
  const zCTexture* texture = zTextureOf(window->m_hRenderTexture);
  ASSERT_NE(texture, nullptr);
  EXPECT_FALSE(texture->HasSize());
  EXPECT_EQ(texture->GetUseCount(), 1u) << "the window holds the only reference";
}
