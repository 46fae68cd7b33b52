/*
 * Exercises the factory hex: the nuts it earns for its ship, the chimneys it finds in its mesh,
 * the drift of its smoke, and how its settings register and load. The earning tests put a factory
 * kind into a run, add a hex of it to a ship and step frames, reading the gain off the ship. The
 * others need no ship and work on bare objects, after the program registry is started where
 * classes or registration are involved.
 */
#include "game/ship/zVhShipHexFactory.h"

#include "engine/render/zParticle.h"
#include "engine/scene3d/zGeometry.h"
#include "engine/scene3d/zLocator.h"
#include "zTestSerialize.h"
#include "zVhKindRun.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

enum : zInt32 { kFactory = 1 };

struct zSFactoryRun : zSVhKindRun {
  // Slot takes the game object over and hands back a plain pointer, so settings points into an
  // object the run keeps.
  zSFactoryRun() { settings = &Slot(kFactory, std::make_unique<zCVhShipHexFactoryGo>())->m_oShipHexSettings; }
  zCVhShipHexFactorySettings* settings = nullptr;
};

}  // namespace

TEST(zVhShipHexFactory, EarnsItsRateWhileWorkingWhateverTheTrackOrThePlayer) {
  // Track position and game state are set to values that could plausibly stop the earning. Eight
  // frames of 0.25 s make 2 s, and at the constructed rate of 5 per second that gives 10.
  zSFactoryRun run;
  run.track.m_fTrackPos = -1.0f;
  run.player.m_uNewGameState = 0;
  auto ship = run.MakeShip();
  auto* factory = run.Add<zCVhShipHexFactory>(*ship, kFactory, 0, 0);
  ASSERT_TRUE(factory->IsWork(&zCVhShipHex::StatePowered));
  // Emptied after the hex is added, so only what the frames earn is counted.
  ship->m_fHexNuts = 0.0f;
  for (int i = 0; i < 8; ++i) run.Frame(*ship, 0.25f);
  EXPECT_FLOAT_EQ(ship->m_fHexNuts, 10.0f);
}

TEST(zVhShipHexFactory, EarnsNothingUnpoweredOrWithTheHexesOff) {
  // Two roads lead to the same unpowered state: a need of 1 that nothing on the ship supplies, or
  // a power cut on a hex that needs none.
  for (bool cut : {false, true}) {
    SCOPED_TRACE(cut ? "hexes off" : "no power");
    zSFactoryRun run;
    if (!cut) run.settings->m_uPowerNeeded = 1;
    auto ship = run.MakeShip();
    auto* factory = run.Add<zCVhShipHexFactory>(*ship, kFactory, 0, 0);
    if (cut) {
      ship->m_bPowerCut = true;
      // The flag is written straight into the ship, so the hex has to be told to look at its power
      // again.
      factory->RefreshPower();
    }
    ASSERT_TRUE(factory->IsWork(&zCVhShipHex::StateUnpowered));
    ship->m_fHexNuts = 0.0f;
    run.Frame(*ship, 2.0f);
    EXPECT_EQ(ship->m_fHexNuts, 0.0f);
  }
}

TEST(zVhShipHexFactory, FindsOnlyTheChimneysItsMeshHas) {
  zStartProgramRegistry();
  zCGeometry geometry;
  for (const char* name : {"Fx1", "hull", "FX3"}) {
    zCLocator& locator = geometry.m_vLocators.Append(zCLocator());
    locator.m_sName = zCStringView::FromSz(name);
  }
  zCVhShipHexFactorySettings settings;
  zCVhShipHexFactory factory(&settings);
  factory.FindChimneys(&geometry);
  // The number in the locator's name picks the place, less one, and case does not matter: Fx1
  // fills place 0 and FX3 place 2, while hull fills none.
  const bool expected[zCVhShipHexFactory::kChimneyCount] = {true, false, true, false, false, false};
  for (int i = 0; i < zCVhShipHexFactory::kChimneyCount; ++i) EXPECT_EQ(factory.m_apChimneys[i] != nullptr, expected[i]) << i;
  // The array holds pointers to the geometry's own locators, not copies, so they are good only as
  // long as the geometry and its list stay put.
  EXPECT_EQ(factory.m_apChimneys[2], &geometry.m_vLocators[2]);
  factory.FindChimneys(nullptr);
  for (const zCLocator* chimney : factory.m_apChimneys) EXPECT_EQ(chimney, nullptr);
}

TEST(zVhShipHexFactory, SmokeTakesNineTenthsOfTheShipsVelocity) {
  zSParticle particle;
  particle.m_v3Velocity = zCVec3(1.0f, 2.0f, 3.0f);
  // 3 + 0.9 * 10 = 12 on z; the ship has no speed on x and y, so those stay exactly as they were.
  zCVhShipHexFactory::DriftParticle(particle, zCVec3(0.0f, 0.0f, 10.0f));
  EXPECT_EQ(particle.m_v3Velocity.m_fX, 1.0f);
  EXPECT_EQ(particle.m_v3Velocity.m_fY, 2.0f);
  EXPECT_FLOAT_EQ(particle.m_v3Velocity.m_fZ, 12.0f);
  zCVhShipHexFactory::DriftParticle(particle, zCVec3());
  EXPECT_FLOAT_EQ(particle.m_v3Velocity.m_fZ, 12.0f) << "nothing at rest";
}

TEST(zVhShipHexFactory, TheSmokeJoinsItsGameObjectWhileRegistered) {
  zStartProgramRegistry();
  zCVhShipHexFactoryGo go;
  go.Register();
  EXPECT_EQ(go.m_oShipHexSettings.m_pOwner, &go);
  EXPECT_EQ(go.m_oShipHexSettings.m_oSmokeParticles.m_pOwner, &go);
  EXPECT_STREQ(go.m_oShipHexSettings.m_oSmokeParticles.m_sComponentName.GetText(), "Smoke Particles");
  zUInt at = 0;
  EXPECT_TRUE(go.m_vpComponents.Find(&go.m_oShipHexSettings.m_oSmokeParticles, &at));
  go.Unregister();
  EXPECT_FALSE(go.m_vpComponents.Find(&go.m_oShipHexSettings.m_oSmokeParticles, &at));
  EXPECT_EQ(go.m_oShipHexSettings.m_pOwner, nullptr);
}

TEST(zVhShipHexFactory, OlderFilesKeepTheDefaultsOfWhatTheyLack) {
  zStartProgramRegistry();
  zCVhShipHexFactoryGo source;
  source.m_oShipHexSettings.m_fSpaceCreditPerSec = 7.0f;
  source.m_oShipHexSettings.m_oSmokeParticles.m_fParticlePerSecond = 33.0f;
  source.m_oShipHexSettings.m_fStructurePoint = 250.0f;
  zCMetaClass* meta = zCVhShipHexFactorySettings::GetStaticMetaClass();
  for (zUInt16 minor : {zUInt16(1), zUInt16(2)}) {
    SCOPED_TRACE(minor);
    // The version belongs to the class, not to one object. It is lowered only for the save, so
    // that the text is marked as older, and must be back at 3 before the load.
    meta->SetVersion(1, minor);
    std::string older = zTestSaveGraphText(source);
    meta->SetVersion(1, 3);
    // Everything after the base's values that the version did not hold.
    const size_t from = older.find(minor == 1 ? "float|m_fSpaceCreditPerSec=" : "m_oSmokeParticles");
    ASSERT_NE(from, std::string::npos) << older;
    // The save still writes the newer values, so they are cut out by hand: from the start of the
    // line that holds the first one up to the last closing brace.
    const size_t line = older.rfind('\n', from) + 1;
    const size_t end = older.rfind("\t}\n");
    older.erase(line, end - line);
    zCVhShipHexFactoryGo loaded;
    ASSERT_TRUE(zTestLoadGraphText(loaded, older)) << older;
    EXPECT_EQ(loaded.m_oShipHexSettings.m_fStructurePoint, 250.0f);
    // Minor 1 lacks the rate and falls back to 5, while minor 2 holds it and gives 7. Both lack
    // the smoke, so its 33 is lost and 10 stands.
    EXPECT_EQ(loaded.m_oShipHexSettings.m_fSpaceCreditPerSec, minor == 1 ? 5.0f : 7.0f);
    EXPECT_EQ(loaded.m_oShipHexSettings.m_oSmokeParticles.m_fParticlePerSecond, 10.0f) << "as constructed";
  }
}
