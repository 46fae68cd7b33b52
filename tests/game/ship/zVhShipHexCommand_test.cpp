/*
 * Tests the command hex: what it earns for its ship, how it behaves without power and after
 * destruction, and how its settings load and clamp. Two tests place one bridge in a simulated run,
 * step frames and read the ship's m_fHexNuts. The last one needs no run: it edits saved text into
 * an older layout, loads it, then sets members through reflection.
 */
#include "game/ship/zVhShipHexCommand.h"

#include "common/reflection/zFieldConstraint.h"
#include "common/reflection/zMetaClassLister.h"
#include "zOldVersionFile.h"
#include "zTestRegistry.h"
#include "zTestSerialize.h"
#include "zVhKindRun.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

enum : zInt32 { kBridge = 1 };

struct zSBridgeRun : zSVhKindRun {
  zSBridgeRun() { settings = &Slot(kBridge, std::make_unique<zCVhShipHexCommandGo>())->m_oShipHexSettings; }
  zCVhShipHexCommandSettings* settings = nullptr;
};

}  // namespace

TEST(zVhShipHexCommand, EarnsOnlyOnceTheTrackRunsAndThePlayerIsPastTheFirstStart) {
  struct Case {
    const char* what;
    zFloat position;
    bool player;
    zUInt32 newGameState;
    zFloat earned;
  };
  const Case cases[] = {
      {"track not started", -1.0f, true, 2, 0.0f},
      {"track at its start", 0.0f, true, 2, 5.0f},
      {"first start, state 0", 3.0f, true, 0, 0.0f},
      {"first start, state 1", 3.0f, true, 1, 0.0f},
      {"no current player", 3.0f, false, 0, 5.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zSBridgeRun run;
    auto ship = run.MakeShip();
    auto* bridge = run.Add<zCVhShipHexCommand>(*ship, kBridge, 0, 0);
    ASSERT_TRUE(bridge->IsWork(&zCVhShipHex::StatePowered));
    run.track.m_fTrackPos = c.position;
    run.player.m_uNewGameState = c.newGameState;
    if (!c.player) run.manager.m_pPlayer = nullptr;
    // Zeroed after the setup, so that the frames below are the sole source of what is compared.
    ship->m_fHexNuts = 0.0f;
    // Four frames of 0.25 s make one second, which at the default 5 credits per second gives 5.0.
    for (int i = 0; i < 4; ++i) run.Frame(*ship, 0.25f);
    EXPECT_FLOAT_EQ(ship->m_fHexNuts, c.earned);
  }
}

TEST(zVhShipHexCommand, WorksWithTheHexesOffAndStaysAsAWreck) {
  zSBridgeRun run;
  auto ship = run.MakeShip();
  auto* bridge = run.Add<zCVhShipHexCommand>(*ship, kBridge, 0, 0);
  EXPECT_TRUE(bridge->IsCommandHex());
  EXPECT_EQ(bridge->GetPowerGenerated(), 0) << "the stored power is not fed to the ship";
  ship->m_bPowerCut = true;
  bridge->RefreshPower();
  EXPECT_TRUE(bridge->IsWork(&zCVhShipHex::StatePowered));
  ship->m_fHexNuts = 0.0f;
  run.Frame(*ship, 1.0f);
  EXPECT_FLOAT_EQ(ship->m_fHexNuts, 5.0f);

  bridge->Post(zCVhShipHex::kDestroyedCall);
  // Post queues the destruction; it runs here, so the wreck state cannot be expected before this
  // flush.
  run.scene.FlushDeferredCalls();
  run.Frame(*ship, 0.5f);
  EXPECT_TRUE(bridge->IsMain(&zCVhShipHex::StateWreck));
  ASSERT_EQ(ship->m_oHexes.GetCount(), 1u);
  EXPECT_EQ(ship->m_oHexes.Begin(), bridge) << "still listed among the ship's hexes";
}

TEST(zVhShipHexCommand, AVersion1FileKeepsTheDefaultsAndTheEditorClampsBothValues) {
  zStartProgramRegistry();
  zCVhShipHexCommandGo source;
  source.m_oShipHexSettings.m_uPowerGenerated = 7;
  source.m_oShipHexSettings.m_fSpaceCreditPerSec = 9.0f;
  source.m_oShipHexSettings.m_fStructurePoint = 250.0f;
  zCMetaClass* meta = zCVhShipHexCommandSettings::GetStaticMetaClass();
  // The version belongs to the shared static class, so it is lowered for the save alone and must
  // be back at 1.2 before loading and for whatever uses the class later.
  meta->SetVersion(1, 1);
  std::string older = zTestSaveGraphText(source);
  meta->SetVersion(1, 2);
  // A 1.1 file ends the settings after the base's values.
  for (const char* line : {"\t\tuint|m_uPowerGenerated=7\n", "\t\tfloat|m_fSpaceCreditPerSec=9.000000\n"}) {
    const size_t at = older.find(line);
    // Erasing at npos would throw, so a changed text format has to stop the test here.
    ASSERT_NE(at, std::string::npos) << older;
    older.erase(at, std::strlen(line));
  }
  zCVhShipHexCommandGo loaded;
  ASSERT_TRUE(zTestLoadGraphText(loaded, older)) << older;
  // The file no longer holds 7 and 9, so the defaults 1 and 5 remain, while the base's 250 is
  // still read.
  EXPECT_EQ(loaded.m_oShipHexSettings.m_uPowerGenerated, 1u);
  EXPECT_EQ(loaded.m_oShipHexSettings.m_fSpaceCreditPerSec, 5.0f);
  EXPECT_EQ(loaded.m_oShipHexSettings.m_fStructurePoint, 250.0f);

  zCVhShipHexCommandSettings settings;
  const auto field = [meta](const char* name) {
    zCMetaMember* member = zTestFindOwnMember(*meta, name);
    EXPECT_NE(member, nullptr) << name;
    return member;
  };
  zUInt power = 150;
  // An out-of-range value is accepted and clamped, not refused: the call returns true and 150
  // becomes 100.
  ASSERT_TRUE(zSetMemberValue(*field("m_uPowerGenerated"), &settings, zCValueHolder(zTMetaTypeOf<zUInt>(), &power, false), -1));
  EXPECT_EQ(settings.m_uPowerGenerated, 100u);
  zFloat credit = 20000.0f;
  ASSERT_TRUE(zSetMemberValue(*field("m_fSpaceCreditPerSec"), &settings, zCValueHolder(zTMetaTypeOf<zFloat>(), &credit, false), -1));
  EXPECT_EQ(settings.m_fSpaceCreditPerSec, 10000.0f);
}
