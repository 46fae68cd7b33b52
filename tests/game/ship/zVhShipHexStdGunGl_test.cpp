// A standard gun on a ship drawn by the stock GL module through a view layer, seen from above:
// while its laser blade runs the two beams light the pixels along the blades, and none after it ends.
// The gun stands off the ship's centre, where a beam drawn in the hex's own frame would miss.
#include "game/ship/zVhShipHexStdGun.h"

#include "game/run/zVhDesignDataGo.h"
#include "zVhKindGlView.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

TEST(zVhShipHexStdGunGl, TheLaserBladesBeamsLightThePixelsAlongTheBladesOnlyWhileItRuns) {
  zSVhKindRun run;
  zSVhKindGlView gl(run);
  ASSERT_TRUE(gl.Open("Beam"_zl));
  auto* go = run.Slot(1, std::make_unique<zCVhShipHexStdGunGo>());
  zCVhShipHexStdGunSettings& settings = go->m_oShipHexSettings;
  settings.m_rLaserBladeMaterialRef = zCTResourceRef<zCMaterial>(">DYN"_zl, "Beam"_zl);
  settings.m_rLaserBladeMaterialRef.GetHandle() = gl.m_rMaterial.GetHandle();
  settings.m_oGunShootSettings.m_iPlayerProjectileIndex = -1;
  zCVhWeaponControllerSettings& reach = settings.m_oGunShootSettings.m_oWeaponCtrlSettings;
  reach.m_bDetectOcclusion = false;
  reach.m_fWeaponMinRange = 1.0f;
  reach.m_fWeaponMaxRange = 5.0f;
  zCVhShipHexSpecialAbilitySettings& blade = settings.m_oLaserBladeAbilitySettings;
  blade.m_bEnable = true;
  blade.m_fHexNut = 0.0f;
  blade.m_uPower = 0;
  blade.m_fDuration = 2.0f;
  {
    auto ship = run.MakeShip();
    ship->m_pNode->SetVisible(true);
    auto* gun = run.Add<zCVhShipHexStdGun>(*ship, 1, 2, 0);
    ASSERT_NE(gun, nullptr);
    ASSERT_TRUE(gun->m_aoLaserBladeMeshes[0].HasGeometry()) << "made when the hex is";
    const zCVec3 centre = gun->GetWorldCentre();
    ASSERT_GT(std::abs(centre.m_fX), 1.0f) << "off the ship's centre";

    const std::array<int, 3> clear{0, 0, 0};
    const auto lit = [&](const zCVec3& p) { const auto c = gl.At(p); return c[0] > 128 && c[1] > 128 && c[2] > 128; };
    const auto frame = [&] {
      run.Frame(*ship, 0.125f);
      gl.Draw();
    };
    const zCVec3 along[] = {centre + zCVec3(0, 0, 2), centre + zCVec3(0, 0, 3), centre + zCVec3(0, 0, 4)};
    frame();
    for (const zCVec3& p : along) EXPECT_EQ(gl.At(p), clear) << "nothing before the blade";
    gun->ActivateLaserBlade();
    // Half way through, both blades lie straight ahead of the gun.
    for (int i = 0; i < 9; ++i) frame();
    for (const zCVec3& p : along) EXPECT_TRUE(lit(p)) << p.m_fZ;
    EXPECT_EQ(gl.At(centre + zCVec3(2.5f, 0, 3)), clear) << "only along the blades";
    EXPECT_EQ(gl.At(centre + zCVec3(0, 0, 7)), clear) << "not beyond the maximum range";
    for (int i = 0; i < 10; ++i) frame();
    ASSERT_TRUE(gun->IsFiring(&zCVhShipHexStdGun::FireNormal));
    for (const zCVec3& p : along) EXPECT_EQ(gl.At(p), clear) << "gone after it";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
  settings.m_rLaserBladeMaterialRef.Release();
}

}  // namespace
