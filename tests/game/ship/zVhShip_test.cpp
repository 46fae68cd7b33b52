/*
 * Flies ships through a small run and checks their states, hex grid, network, power, boost, icon
 * and card, then the spawn record that makes and destroys them. zSShipRun supplies the scene,
 * library, run manager and spawn; its Spawn builds a ship from a list of cells, and Frame updates
 * the ship and then runs the calls posted to the scene. Many effects arrive through those calls,
 * so a test must use Frame or flush the scene before it looks at the result. A ship reads its
 * design through a pointer, which lets tests change the design in mid-flight.
 */
#include "game/ship/zVhShip.h"

#include "common/reflection/zMetaClassLister.h"
#include "engine/game/zGameScene.h"
#include "engine/ui/zUIManager.h"
#include "common/math/zRecordingDrawer.h"
#include "game/run/zVhDebugDrawSettings.h"
#include "game/hud/zVhOffscreenIcon.h"
#include "game/hud/zVhStaticPictures.h"
#include "game/run/zVhRunCamera.h"
#include "game/run/zVhRunManager.h"
#include "game/run/zVhRunTrack.h"
#include "game/run/zVhSpawn.h"
#include "game/ship/zHexShape.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhShipGridPicto.h"
#include "game/ship/zVhShipHexGo.h"
#include "game/ship/zVhShipSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Library slots of the test kinds; slot 4 stays unbound.
enum : zInt32 { kPlain = 0, kCommand = 1, kNetwork = 2, kNetworkOff = 3, kUnbound = 4, kKinds = 4 };

// A hex whose role is fixed when it is made and whose infused power and present cargo value are
// plain fields, so a test can set them directly. The powered state is written straight into the
// base's field in the constructor.
class zCTestHex : public zCVhShipHex {
 public:
  zCTestHex(const zCVhShipHexSettings* settings, bool command, bool network, bool powered)
      : zCVhShipHex(settings), m_bCommand(command), m_bNetwork(network) {
    m_bWorkPowered = powered;
  }
  bool IsCommandHex() const override { return m_bCommand; }
  bool IsNetworkHex() const override { return m_bNetwork; }
  zUInt GetInfusePower() const override { return m_uInfuse; }
  // A cargo hex's value now, apart from its settings' nominal one.
  zUInt GetCargoValue() const override { return m_uCargoNow; }

  zUInt m_uInfuse = 0;
  zUInt m_uCargoNow = 0;
  bool m_bCommand;
  bool m_bNetwork;
};

// The flags are read when CreateHex runs, so they must be set before the ship is built; changing
// them later affects hexes made after that. The new hex keeps a pointer to these settings and
// belongs to the caller.
class zCTestHexSettings : public zCVhShipHexSettings {
 public:
  zCVhShipHex* CreateHex() override { return new zCTestHex(this, m_bCommand, m_bNetwork, m_bPowered); }
  bool m_bCommand = false;
  bool m_bNetwork = false;
  bool m_bPowered = true;
};

class zCTestHexGo : public zIVhShipHexGo {
 public:
  explicit zCTestHexGo(zCVhShipHexSettings* settings) { m_pSettings = settings; }
};

// The coordinates count from the grid's centre and may be negative. The kind is a library slot,
// except in the assembly table, where the same field carries the expected connectivity of the
// cell.
struct zSCell {
  zInt x, y, kind;
};

// A 3 x 3 design centred on (0, 0).
void Fill(zCHexShape& shape, const std::vector<zSCell>& cells) {
  // Size and centre are set before the cells are looked up, giving x and y from -1 to 1. A
  // coordinate outside that range has no cell here.
  shape.m_oGrid.SetSize(zCUInt2(3, 3));
  shape.m_oGrid.m_i2Center = zCInt2(1, 1);
  for (const zSCell& c : cells) shape.m_oGrid.GetCell(c.x, c.y).m_iHexLibraryIndex = c.kind;
}

// A scene, a run manager on it with a track, a spawn record and a library of four hex kinds.
struct zSShipRun {
  zSShipRun() {
    zCVhShipHexSettings::GetStaticMetaClass();
    zCMetaClassLister::Get().InvokeStaticConstructors();
    settings[kCommand].m_bCommand = true;
    settings[kNetwork].m_bNetwork = true;
    settings[kNetworkOff].m_bNetwork = true;
    settings[kNetworkOff].m_bPowered = false;
    // The flag set in the line before is only the hex's starting state. Needing 1 power in a ship
    // that has none infused keeps it unpowered once the ship runs.
    settings[kNetworkOff].m_uPowerNeeded = 1;  // its work machine stands unpowered in the run
    // Fills slots 0 to 3 and leaves slot 4 empty for the test of an unbound entry. The library is
    // given a raw pointer, while gos owns the object.
    for (zInt32 k = 0; k < kKinds; ++k) {
      gos.push_back(std::make_unique<zCTestHexGo>(&settings[k]));
      library.m_apShipHexes[k].Bind(gos.back().get(), 0);
    }
    library.m_pScene = &scene;
    manager.m_pScene = &scene;
    manager.m_pLibrary = &library;
  }

  // A ship of the shape, built and spawned by the record; the player's ship flies at once.
  std::unique_ptr<zCVhShip> Spawn(const zCVhShipSettings& design, bool player = true) {
    auto ship = std::make_unique<zCVhShip>(&design);
    ship->m_pLibrary = &library;
    ship->m_iFaction = 1;
    ship->Build();
    ship->m_pSpawn = &spawn;
    ship->m_bPlayerShip = player;
    ship->m_pRunManager = &manager;
    ship->EnterRun();
    return ship;
  }

  // The fixture's own design, of the cells.
  std::unique_ptr<zCVhShip> Spawn(const std::vector<zSCell>& cells, bool player = true) {
    Fill(design.m_oShipShape, cells);
    return Spawn(design, player);
  }

  // The ship's frame, then the calls it posted.
  void Frame(zCVhShip& ship, zFloat dt) {
    ship.Update(zSTimePair{dt, 0.0f});
    scene.FlushDeferredCalls();
  }

  // Find takes a pointer to a non-const ship, hence the cast; the ship is not changed. The index
  // it reports is not needed.
  bool Queued(const zCVhShip& ship) const {
    zUInt at;
    return spawn.m_apShipsToDestroy.Find(const_cast<zCVhShip*>(&ship), &at);
  }

  // The scene is declared first and so destroyed last, after the library and the run manager that
  // hold pointers to it.
  zCGameScene scene;
  zCVhLibraryGo library;
  zCVhRunManager manager;
  zCVhSpawn spawn;
  zCTestHexSettings settings[kKinds];
  std::vector<std::unique_ptr<zCTestHexGo>> gos;
  zCVhShipSettings design;
};

// Connectivity is the number of steps from the root cell: 0 for the command hex, and -1 for a cell
// that was not reached or has no hex.
zInt ConnectionAt(zCVhShip& ship, zInt x, zInt y) { return ship.m_oGrid.m_oGrid.GetCell(x, y).m_iConnectivity; }
zCVhShipHex* HexAt(zCVhShip& ship, zInt x, zInt y) { return ship.m_oGrid.m_oGrid.GetCell(x, y).m_pHex; }

}  // namespace

TEST(zVhShip, TheSpeedRatioFollowsTheLibraryLineAndItsInverseGivesTheThrustBack) {
  // With a speed of 0.5 at no thrust and double speed at thrust 3, the ratio climbs from 0.5 to 1
  // over the first unit of thrust, so 0.5 gives 0.75. From 1 to 3 it gains (2 - 1) / (3 - 1) = 0.5
  // per unit, so 2 gives 1.5.
  const struct {
    zFloat thrust, ratio;
  } cases[] = {{0.0f, 0.5f}, {0.5f, 0.75f}, {1.0f, 1.0f}, {2.0f, 1.5f}, {3.0f, 2.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.thrust);
    EXPECT_FLOAT_EQ(zVhSpeedRatioOfThrust(c.thrust, 0.5f, 3.0f), c.ratio);
    EXPECT_FLOAT_EQ(zVhThrustOfSpeedRatio(c.ratio, 0.5f, 3.0f), c.thrust);
  }
  EXPECT_EQ(zVhThrustOfSpeedRatio(0.2f, 0.5f, 3.0f), 0.0f) << "a ratio below the speed at no thrust is no thrust";
  // Library values with no line: twice the speed at thrust 1 or less, or the speed at no thrust 1 or more.
  for (zFloat w : {1.0f, 0.5f}) {
    // Such values leave nothing to divide by, as w - 1 is 0 or negative. The ratio then stays at 1
    // above thrust 1, and the inverse answers thrust 1.
    EXPECT_EQ(zVhSpeedRatioOfThrust(4.0f, 0.5f, w), 1.0f) << w;
    EXPECT_EQ(zVhThrustOfSpeedRatio(1.5f, 0.5f, w), 1.0f) << w;
  }
  // With 1.5 at no thrust, the part below thrust 1 does not rise either, so the ratio stays at
  // that starting speed. The inverse answers 1 in the same situation.
  EXPECT_EQ(zVhSpeedRatioOfThrust(0.5f, 1.5f, 3.0f), 1.5f);
  EXPECT_EQ(zVhThrustOfSpeedRatio(0.5f, 1.0f, 3.0f), 1.0f);
}

TEST(zVhShip, TheRatioMovesATenthOfTheThrustDifferencePerSecondAndSettlesOnTheThrust) {
  zSShipRun run;
  run.library.m_fZeroThrustSpeed = 0.5f;
  run.library.m_fTwiceSpeedThrust = 3.0f;
  auto ship = run.Spawn({{0, 0, kCommand}});
  // Set after spawning on purpose: the ship reads the thrust from its design each frame. The
  // starting ratio of 0.5 corresponds to thrust 0, which makes the difference in the first frame
  // exactly 2.
  run.design.m_fShipThrustForce = 2.0f;
  ship->m_fSpeedRatio = 0.5f;
  run.Frame(*ship, 1.0f);
  EXPECT_FLOAT_EQ(ship->m_fSpeedRatio, 0.7f) << "0.5 + (2 - 0) / 10";
  EXPECT_EQ(ship->m_fLastThrust, 2.0f);
  EXPECT_EQ(ship->m_fThrustAccum, 0.0f);
  // The approach slows as the difference shrinks, so 200 seconds of flight still leave a
  // tolerance. The target is the ratio for thrust 2, which is 1.5.
  for (int i = 0; i < 2000; ++i) run.Frame(*ship, 0.1f);
  EXPECT_NEAR(ship->m_fSpeedRatio, 1.5f, 1e-3f);
  // Called directly, this closes the small gap that is left, and the ratio then matches to float
  // precision.
  ship->UpdateSpeedRatio();
  EXPECT_FLOAT_EQ(ship->m_fSpeedRatio, 1.5f);
}

TEST(zVhShip, FullLateralInputSettlesAtTheSpeedWhereTheDragMeetsTheForce) {
  // The limit is sqrt(force / friction), so 4 / 1 gives 2 and 1 / 0.01 gives 10. The mass changes
  // how soon the limit is reached, not the limit itself.
  const struct {
    zFloat force, friction, mass, speed;
  } cases[] = {{1.0f, 1.0f, 1.0f, 1.0f}, {4.0f, 1.0f, 2.0f, 2.0f}, {1.0f, 0.01f, 1.0f, 10.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.force << " " << c.friction << " " << c.mass);
    zCVec3 v;
    zFloat t = 0.0f;
    for (int i = 0; i < 1000; ++i, t += 0.01f) zVhNavigateVelocity(v, zCVec3(1.0f, 0.0f, 0.0f), c.force, c.friction, c.mass, 0.01f);
    // With friction 0.01 the speed after 10 s is still only about three quarters of its limit of
    // 10, so closeness is asked of the other two cases alone. Staying under the limit is asked of
    // all three.
    if (c.friction >= 1.0f) {
      EXPECT_NEAR(v.m_fX, c.speed, c.speed * 0.01f) << "within 1 % after 10 s";
    }
    EXPECT_LT(v.m_fX, c.speed * 1.0001f) << "never past it";
  }
  // The drag is the horizontal speed's: a vertical input climbs against the sideways speed.
  zCVec3 v(1.0f, 0.0f, 0.0f);
  // The drag of 1 x 1 x 1 acts along x for half a second and takes the speed from 1 to 0.5. The
  // vertical input adds 1 x 0.5 = 0.5, with no vertical drag of its own.
  zVhNavigateVelocity(v, zCVec3(0.0f, 1.0f, 0.0f), 1.0f, 1.0f, 1.0f, 0.5f);
  EXPECT_FLOAT_EQ(v.m_fX, 0.5f);
  EXPECT_FLOAT_EQ(v.m_fY, 0.5f);
  // A mass of 0 counts as 0.01 and stays finite.
  zCVec3 w;
  // With the mass raised to 0.01, one step gives 1 / 0.01 x 0.01 = 1; a division by the real mass
  // would give infinity.
  zVhNavigateVelocity(w, zCVec3(1.0f, 0.0f, 0.0f), 1.0f, 1.0f, 0.0f, 0.01f);
  EXPECT_FLOAT_EQ(w.m_fX, 1.0f);
}

TEST(zVhShip, AFlyingShipStrafesYawsAndMovesWithItsVelocity) {
  zSShipRun run;
  auto ship = run.Spawn({{0, 0, kCommand}});
  ship->m_v3NavInput = zCVec3(1.0f, 0.0f, 0.0f);
  // Three seconds at full sideways input, long enough for the strafe value to reach 1 and with it
  // the full turning angle.
  for (int i = 0; i < 300; ++i) run.Frame(*ship, 0.01f);
  EXPECT_NEAR(ship->m_fStrafe, 1.0f, 1e-3f);
  zCVec3 forward;
  zCQuaternion::Rotate(forward, zCVec3(0.0f, 0.0f, 1.0f), ship->m_pNode->m_qRotation);
  // The angle comes from turning the +Z axis by the node's rotation. The absolute value means the
  // test fixes how far the hull yaws, not to which side.
  EXPECT_NEAR(std::fabs(std::atan2(forward.m_fX, forward.m_fZ)), run.design.m_fMaxStrafeTurningAngle, 1e-3f) << "the hull yaws into the strafe";
  EXPECT_GT(ship->m_v3Position.m_fX, 1.0f);
  EXPECT_EQ(ship->m_pNode->GetPosition(), ship->m_v3Position);
  // The ship has faction 1, so its positioning node hangs under root 1, and it must follow the
  // ship or distance queries would see an old place.
  EXPECT_EQ(run.manager.m_aoFactionRoots[1].m_oChildren.m_pFirst, &ship->m_oPositioningNode);
  EXPECT_EQ(ship->m_oPositioningNode.m_v3Position, ship->m_v3Position);
}

TEST(zVhShip, AssemblyFromDesigns) {
  const struct {
    const char* name;
    std::vector<zSCell> cells;
    zCInt2 root;
    std::vector<zSCell> connections;  // x, y, expected value
    zUInt hexes;
  } cases[] = {
      {"command and three neighbours", {{0, 0, kCommand}, {0, 1, kPlain}, {1, 0, kPlain}, {0, -1, kPlain}}, {0, 0},
       {{0, 0, 0}, {0, 1, 1}, {1, 0, 1}, {0, -1, 1}, {-1, 0, -1}}, 4},
      {"a second ring through an occupied cell", {{1, 0, kCommand}, {0, 0, kPlain}, {-1, 0, kPlain}}, {1, 0},
       {{1, 0, 0}, {0, 0, 1}, {-1, 0, 2}}, 3},
      {"an occupied cell cut off keeps -1", {{0, 0, kCommand}, {1, 1, kPlain}}, {0, 0}, {{0, 0, 0}, {1, 1, -1}}, 2},
      {"no command hex: every value -1", {{1, 1, kPlain}, {1, 0, kPlain}}, {0, 0}, {{1, 1, -1}, {1, 0, -1}}, 2},
      {"an empty library entry leaves its cell empty", {{0, 0, kCommand}, {0, 1, kUnbound}, {1, 0, kPlain}}, {0, 0},
       {{0, 1, -1}, {1, 0, 1}}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zSShipRun run;
    zCVhShipSettings design;
    Fill(design.m_oShipShape, c.cells);
    auto ship = run.Spawn(design);
    EXPECT_EQ(ship->m_oHexes.GetCount(), c.hexes);
    EXPECT_EQ(ship->m_v2RootCell, c.root);
    for (const zSCell& v : c.connections) EXPECT_EQ(ConnectionAt(*ship, v.x, v.y), v.kind) << v.x << "," << v.y;
    for (const zSCell& cell : c.cells) {
      zCVhShipHex* hex = HexAt(*ship, cell.x, cell.y);
      EXPECT_EQ(hex != nullptr, cell.kind != kUnbound) << cell.x << "," << cell.y;
      if (hex) {
        EXPECT_EQ(hex->GetCell(), zCInt2(cell.x, cell.y));
      }
    }
  }
}

TEST(zVhShip, DesignCellsBeyondTheGridAreSkipped) {
  zSShipRun run;
  zCVhShipSettings design;
  Fill(design.m_oShipShape, {{0, 0, kCommand}});
  // Six cells for a 2 x 2 rectangle: indices 4 and 5 name rows the grid does not have.
  design.m_oShipShape.m_oGrid.SetSize(zCUInt2(2, 2));
  design.m_oShipShape.m_oGrid.m_aoCells.Resize(6);
  // In a grid of width 2, index 5 is column 1 of row 5 / 2 = 2, and the rows are 0 and 1. The cell
  // list is longer than the rectangle, so its length alone cannot be trusted as a bound.
  design.m_oShipShape.m_oGrid.m_aoCells[5].m_iHexLibraryIndex = kPlain;
  design.m_oShipShape.m_oGrid.m_aoCells[3].m_iHexLibraryIndex = kCommand;
  auto ship = run.Spawn(design);
  EXPECT_EQ(ship->m_oHexes.GetCount(), 1u) << "only the command hex: index 5 lies on row 1 + 1 of two";
  EXPECT_EQ(ship->m_v2RootCell, zCInt2(0, 0)) << "index 3 of a 2 x 2 grid centred on (1, 1)";
  // A design of no width holds no cell.
  zCVhShipSettings flat;
  // With a width of 0 there is nothing to divide the index by, so a design with cells but no width
  // must be dropped before any index is turned into a cell.
  flat.m_oShipShape.m_oGrid.m_aoCells.Resize(2);
  flat.m_oShipShape.m_oGrid.m_aoCells[1].m_iHexLibraryIndex = kCommand;
  auto empty = run.Spawn(flat);
  EXPECT_EQ(empty->m_oHexes.GetCount(), 0u);
}

TEST(zVhShip, GridIndexToCellInvertsTheCellIndex) {
  // The index runs along rows. Index 7 in a width of 5 is column 2, row 1, and taking away the
  // centre (2, 1) gives (0, 0). Index 19 is column 4, row 3, which gives (2, 2).
  zCHexGridDesc grid;
  grid.m_u2Size = zCUInt2(5, 4);
  grid.m_i2Center = zCInt2(2, 1);
  EXPECT_EQ(zVhGridIndexToCell(grid, 0), zCInt2(-2, -1));
  EXPECT_EQ(zVhGridIndexToCell(grid, 7), zCInt2(0, 0));
  EXPECT_EQ(zVhGridIndexToCell(grid, 19), zCInt2(2, 2));
}

TEST(zVhShip, TheCellQueriesTakeBuildableCellsWithAHexAndEveryCellNotOfTheGivenHex) {
  zCVhShip ship(nullptr);
  zCTestHex a(nullptr, false, false, true), b(nullptr, false, false, true);
  zCTArray<zSVhShipGridCell>& cells = ship.m_oGrid.m_oGrid.m_aoCells;
  // Cell 0 has a hex and is buildable, cell 1 has one and is not, cell 2 is free, and cell 3
  // belongs to the first hex but is not buildable. Cell 3 therefore belongs in neither result.
  cells.Resize(4);
  cells[0].m_pHex = &a;
  cells[1].m_pHex = &b;
  cells[1].m_uBuildable = 0;
  cells[3].m_pHex = &a;
  cells[3].m_uBuildable = 0;
  zCTArray<zSVhShipGridCell*> flagged, others;
  ship.CollectFlaggedCells(flagged);
  ship.CollectOtherCells(&a, others);
  ASSERT_EQ(flagged.GetCount(), 1u) << "cell 2 is buildable but has no hex";
  EXPECT_EQ(flagged[0], &cells[0]);
  ASSERT_EQ(others.GetCount(), 2u);
  EXPECT_EQ(others[0], &cells[1]);
  EXPECT_EQ(others[1], &cells[2]) << "a free cell is not the hex's";
  // The two hexes were declared after the ship and are destroyed before it. Clearing the cells
  // keeps the ship's destructor from finding pointers to them.
  for (zSVhShipGridCell& cell : cells) cell.m_pHex = nullptr;
}

TEST(zVhShip, ADesignWithoutACommandHexFliesOneFrameAndPostsItsDestruction) {
  zSShipRun run;
  auto ship = run.Spawn({{1, 1, kPlain}});
  // Entering the run does not look for a command hex. The flying state does so in its update, so
  // the ship counts as flying until its first frame.
  EXPECT_TRUE(ship->IsInState(&zCVhShip::StateFlying));
  run.Frame(*ship, 0.02f);
  EXPECT_TRUE(ship->IsInState(&zCVhShip::StateDying));
  EXPECT_TRUE(ship->m_bDying);
  EXPECT_FALSE(ship->m_bShowIndicator);
}

TEST(zVhShip, ACommandHexLostInFlightKillsTheShipAndItIsQueuedFifteenSecondsLater) {
  zSShipRun run;
  auto ship = run.Spawn({{0, 0, kCommand}, {0, 1, kPlain}});
  run.Frame(*ship, 0.5f);
  EXPECT_TRUE(ship->IsInState(&zCVhShip::StateFlying));
  // The hex is only noted for removal here; it leaves the grid and the list when the ship's next
  // update ends. One frame later the flying state finds no command hex and the ship starts dying.
  ship->AppendRemovedHex(HexAt(*ship, 0, 0));
  ship->AppendRemovedHex(HexAt(*ship, 0, 0));  // asked twice, freed once
  run.Frame(*ship, 0.5f);  // the hex goes at the end of this frame
  EXPECT_EQ(ship->m_oHexes.GetCount(), 1u);
  EXPECT_EQ(HexAt(*ship, 0, 0), nullptr);
  run.Frame(*ship, 0.5f);
  ASSERT_TRUE(ship->IsInState(&zCVhShip::StateDying));
  EXPECT_EQ(run.manager.m_aoFactionRoots[1].m_oChildren.m_uCount, 0u) << "leaving the flight unlinks the ship";
  // The frame that switched to dying does not count towards the 15 s: 29 more frames of 0.5 s make
  // 14.5, and the thirtieth queues the ship.
  for (int i = 0; i < 29; ++i) run.Frame(*ship, 0.5f);
  EXPECT_FALSE(run.Queued(*ship)) << "14.5 s";
  run.Frame(*ship, 0.5f);
  EXPECT_TRUE(run.Queued(*ship)) << "15 s";
  run.Frame(*ship, 0.5f);
  EXPECT_EQ(run.spawn.m_apShipsToDestroy.GetCount(), 1u) << "asked again before the flush, listed once";
}

TEST(zVhShip, AShipBeyondTheUnspawnDistanceIsQueuedInTheSameFrame) {
  zSShipRun run;
  zCVhRunTrack track;
  track.m_fUnspawnDist = 100.0f;
  run.manager.m_pTrack = &track;
  zCVhShipSettings design;
  Fill(design.m_oShipShape, {{0, 0, kCommand}});
  for (zFloat x : {99.0f, 101.0f}) {
    SCOPED_TRACE(x);
    // The ship of the previous round has been freed, so its entry must go before the next round
    // looks through the list.
    run.spawn.m_apShipsToDestroy.Clear();
    auto ship = run.Spawn(design);
    // The factors 0.6 and 0.8 keep the length equal to x, since 0.36 + 0.64 = 1. The two rounds
    // are thus 99 and 101 from the origin, on either side of the limit of 100.
    ship->m_v3Position = zCVec3(x * 0.6f, 0.0f, x * 0.8f);
    run.Frame(*ship, 0.0f);
    EXPECT_EQ(run.Queued(*ship), x > 100.0f);
  }
}

TEST(zVhShip, TheFirstStateFollowsStandbyPlayerAndTrack) {
  zCVhRunTrack track;
  const struct {
    bool standby, player, hasTrack;
    zCVhShip::zFnState state;
  } cases[] = {{true, false, true, &zCVhShip::StateStandby},
               {false, false, true, &zCVhShip::StateWaiting},
               {false, true, true, &zCVhShip::StateFlying},
               {false, false, false, &zCVhShip::StateFlying}};
  for (const auto& c : cases) {
    zSShipRun run;
    run.manager.m_pTrack = c.hasTrack ? &track : nullptr;
    zCVhShipSettings design;
    Fill(design.m_oShipShape, {{0, 0, kCommand}});
    auto ship = std::make_unique<zCVhShip>(&design);
    ship->m_pLibrary = &run.library;
    ship->Build();
    ship->m_bStartInStandby = c.standby;
    ship->m_bPlayerShip = c.player;
    ship->m_pRunManager = &run.manager;
    ship->EnterRun();
    EXPECT_TRUE(ship->IsInState(c.state)) << c.standby << c.player << c.hasTrack;
    // The hexes learn before they start whether to be active. Only those of a waiting ship are
    // held back until it arrives.
    EXPECT_EQ(HexAt(*ship, 0, 0)->m_bStartActive, c.state != &zCVhShip::StateWaiting);
  }
}

TEST(zVhShip, AWaitingShipArrivesWhenTheTrackReachesItAndThenFlies) {
  zSShipRun run;
  zCVhRunTrack track;
  run.manager.m_pTrack = &track;
  auto ship = run.Spawn({{0, 0, kCommand}}, false);
  ship->m_fTrackDistance = 10.0f;
  // One short of the ship's distance of 10, so it goes on waiting. The later position of exactly
  // 10 is enough, which makes the limit inclusive.
  track.m_fTrackPos = 9.0f;
  run.Frame(*ship, 0.1f);
  EXPECT_TRUE(ship->IsInState(&zCVhShip::StateWaiting));
  EXPECT_EQ(ship->CountActiveHexes(), 0u) << "a waiting ship's hexes stand pending";
  track.m_fTrackPos = 10.0f;
  run.Frame(*ship, 0.1f);
  EXPECT_TRUE(ship->IsInState(&zCVhShip::StateFlying));
  EXPECT_TRUE(ship->m_pNode->IsVisible());
  EXPECT_EQ(ship->CountActiveHexes(), 1u) << "the arrival activates them";
  EXPECT_TRUE(HexAt(*ship, 0, 0)->IsWork(&zCVhShipHex::StatePowered));
}

TEST(zVhShip, StandbyCallsSwitchOnlyWhileTheirStateArmedThem) {
  zSShipRun run;
  auto ship = run.Spawn({{0, 0, kCommand}});
  // A state arms the calls it accepts when it is entered and disarms them when it is left. Posting
  // a call that is not armed has no effect, so no caller has to ask for the state first.
  ship->PostCall(zCVhShip::kResumeCall);  // not armed while flying
  run.scene.FlushDeferredCalls();
  EXPECT_TRUE(ship->IsInState(&zCVhShip::StateFlying));
  ship->PostCall(zCVhShip::kStandbyCall);
  run.scene.FlushDeferredCalls();
  ASSERT_TRUE(ship->IsInState(&zCVhShip::StateStandby));
  EXPECT_FALSE(ship->m_bShowHexGauges);
  ship->PostCall(zCVhShip::kDestroyedCall);  // disarmed by leaving the flight
  run.scene.FlushDeferredCalls();
  EXPECT_TRUE(ship->IsInState(&zCVhShip::StateStandby));
  ship->PostCall(zCVhShip::kResumeCall);
  run.scene.FlushDeferredCalls();
  EXPECT_TRUE(ship->IsInState(&zCVhShip::StateFlying));
  EXPECT_TRUE(ship->m_bShowHexGauges);
  EXPECT_TRUE(ship->m_bShowIndicator);
}

TEST(zVhShip, ACallPendingWhenTheShipOrItsHexesAreReleasedNeverRuns) {
  zSShipRun run;
  auto ship = run.Spawn({{0, 0, kCommand}, {0, 1, kPlain}});
  ship->m_bStartInStandby = true;
  // Standby is entered first because the resume call is not armed in flight and would not be
  // queued. The count of 6 below is these four calls plus one for each of the two hexes.
  ship->SwitchState(&zCVhShip::StateStandby);
  for (zUInt r : {zCVhShip::kRewindCall, zCVhShip::kResumeCall, zCVhShip::kNetworkCall, zCVhShip::kHexReplaceCall})
    ship->PostCall(r);
  ship->SetInvulnerable(true);  // and one call to each hex
  ASSERT_EQ(run.scene.m_oDeferredCalls.GetCount(), 6u);
  // Releasing has to take the ship's own calls and those of its hexes out of the scene's queue. A
  // call left there would later run on freed memory.
  ship->Release();
  EXPECT_EQ(run.scene.m_oDeferredCalls.GetCount(), 0u);
  EXPECT_EQ(ship->m_oHexes.GetCount(), 0u);
  EXPECT_EQ(ship->m_pNode, nullptr);
  ship.reset();
  run.scene.FlushDeferredCalls();  // nothing reaches the freed ship or hexes (the sanitizer tree checks)
}

TEST(zVhShip, TheNetworkFollowsPoweredNetworkHexesInTheFillOrder) {
  zSShipRun run;
  auto ship = run.Spawn({{0, 0, kCommand}, {0, 1, kNetwork}, {-1, 1, kNetwork}, {1, 0, kNetworkOff}, {0, -1, kPlain}, {1, -1, kNetwork}});
  ship->UpdateNetwork();
  const struct {
    zInt x, y, distance;
  } cases[] = {{0, 0, 0}, {0, 1, 1}, {-1, 1, 2}, {1, 0, -1}, {0, -1, -1}, {1, -1, 1}};
  for (const auto& c : cases) EXPECT_EQ(HexAt(*ship, c.x, c.y)->m_iNetworkDistance, c.distance) << c.x << "," << c.y;
  // The hex-lost call broadcasts and recomputes: without the link the far hex drops off.
  HexAt(*ship, 0, 1)->m_bWorkPowered = false;
  ship->PostCall(zCVhShip::kHexLostCall);
  run.scene.FlushDeferredCalls();
  EXPECT_EQ(HexAt(*ship, -1, 1)->m_iNetworkDistance, -1);
  EXPECT_EQ(HexAt(*ship, 1, -1)->m_iNetworkDistance, 1);
}

TEST(zVhShip, ABoostStretchesTheRunForItsTimeInUnscaledSeconds) {
  zSShipRun run;
  auto ship = run.Spawn({{0, 0, kCommand}, {0, 1, kPlain}, {1, 0, kPlain}});
  // Empties the queue first, so that the calls gathered below are the boost's alone.
  run.scene.FlushDeferredCalls();
  ship->StartBoost(2.0f, 5.0f, 0.5f);
  EXPECT_EQ(run.manager.m_fTimeFactor, 0.5f);
  EXPECT_EQ(run.scene.m_fTimeFactor, 0.5f);
  EXPECT_TRUE(run.manager.m_bBoosting);
  EXPECT_EQ(ship->m_oPositioningNode.m_pParent, nullptr) << "out of the faction's queries";
  std::vector<void*> targets;
  for (auto* n = run.scene.m_oDeferredCalls.Begin(); !decltype(run.scene.m_oDeferredCalls)::AtEnd(n); n = n->m_pNext)
    targets.push_back(n->GetPayload()->m_pTarget);
  std::vector<void*> expected;
  for (zCVhShipHex* hex = ship->m_oHexes.Begin(); !zCVhShip::zCHexList::AtEnd(hex); hex = hex->m_pNext)
    expected.push_back(&hex->m_aoReceivers[zCVhShipHex::kBoostCall]);
  EXPECT_EQ(targets, expected) << "one call to receiver 6 of every hex, in list order";
  run.scene.FlushDeferredCalls();
  run.design.m_fShipThrustForce = 1.0f;
  // 0.125 s of the stretched run is 0.25 s of the player's: eight frames make the 2 s.
  for (int i = 0; i < 7; ++i) run.Frame(*ship, 0.125f);
  EXPECT_TRUE(ship->m_bBoosting);
  // The thrust is 1 from the design plus 5 from the boost.
  EXPECT_EQ(ship->m_fLastThrust, 6.0f) << "the design's thrust and the boost's";
  run.Frame(*ship, 0.125f);
  EXPECT_FALSE(ship->m_bBoosting);
  EXPECT_FALSE(run.manager.m_bBoosting);
  EXPECT_EQ(run.manager.m_fTimeFactor, 1.0f);
  EXPECT_EQ(run.scene.m_fTimeFactor, 1.0f);
  EXPECT_EQ(ship->m_oPositioningNode.m_pParent, &run.manager.m_aoFactionRoots[1]);
  // The end of the boost has already linked the ship to its faction root again. A second link
  // would put it in the list twice, which the count of 1 excludes.
  ship->StopBoost();  // a second stop changes nothing
  EXPECT_EQ(run.manager.m_aoFactionRoots[1].m_oChildren.m_uCount, 1u);
}

TEST(zVhShip, AStateSwitchToTheCurrentStateDoesNothing) {
  zSShipRun run;
  auto ship = run.Spawn({{0, 0, kCommand}});
  ship->SwitchState(&zCVhShip::StateDying);
  ship->m_fStateTimer = 3.0f;
  ship->SwitchState(&zCVhShip::StateDying);
  EXPECT_EQ(ship->m_fStateTimer, 3.0f) << "no second enter";
  // A switch to a different state does run both halves: leaving dying clears its flag, and
  // entering removal gives the timer a new value in place of the 3.
  ship->SwitchState(&zCVhShip::StateRemoval);
  EXPECT_FALSE(ship->m_bDying);
  EXPECT_EQ(ship->m_fStateTimer, 8.0f);
}

TEST(zVhShip, TheMaskInverseUndoesTheScaledFrameAndIsZeroWhenTheScaleIsZero) {
  zSShipRun run;
  auto ship = run.Spawn({{0, 0, kCommand}});
  run.design.m_fMaskScale = 2.0f;
  run.design.m_v2MaskOffset = zCVec2(1.0f, 0.0f);
  ship->m_v3Position = zCVec3(3.0f, 0.0f, 4.0f);
  run.Frame(*ship, 0.0f);
  // The offset is scaled before it is added: 3 + 2 x 1 = 5 on x, and 4 + 0 on z. The inverse has 1
  // / 2 on its diagonal.
  EXPECT_FLOAT_EQ(ship->m_v2MaskOrigin.m_fX, 5.0f);
  EXPECT_FLOAT_EQ(ship->m_v2MaskOrigin.m_fY, 4.0f);
  EXPECT_FLOAT_EQ(ship->m_afMaskInverse[0], 0.5f);
  EXPECT_FLOAT_EQ(ship->m_afMaskInverse[3], 0.5f);
  run.design.m_fMaskScale = 0.0f;
  // A scale of 0 has no inverse, so the matrix is set to zeros, replacing the values of the frame
  // before and avoiding infinities.
  run.Frame(*ship, 0.0f);
  for (zFloat f : ship->m_afMaskInverse) EXPECT_EQ(f, 0.0f);
}

// Every cell of the largest ship a network hex: the fill enters each cell once, where a walk
// re-entering cells from every parent would not finish.
TEST(zVhShip, TheNetworkOfAFullLargestShipIsFilledEveryCellReached) {
  zSShipRun run;
  zCVhShipSettings design;
  zCTHexGrid<zCHexCell>& shape = design.m_oShipShape.m_oGrid;
  shape.SetSize(zCUInt2(zCHexShape::kMaxSide, zCHexShape::kMaxSide));
  // The centre puts column -32 in the grid. One step changes x by at most one, so the far edge
  // needs at least 32 steps, which is the depth asked for below.
  shape.m_i2Center = zCInt2(32, 32);
  for (zUInt i = 0; i < shape.m_aoCells.GetCount(); ++i) shape.m_aoCells[i].m_iHexLibraryIndex = kNetwork;
  shape.GetCell(0, 0).m_iHexLibraryIndex = kCommand;
  auto ship = run.Spawn(design);
  ship->UpdateNetwork();
  zInt deepest = 0;
  for (zCVhShipHex* hex = ship->m_oHexes.Begin(); !zCVhShip::zCHexList::AtEnd(hex); hex = hex->m_pNext) {
    ASSERT_GE(hex->m_iNetworkDistance, 0);
    deepest = std::max(deepest, hex->m_iNetworkDistance);
  }
  EXPECT_EQ(HexAt(*ship, 0, 0)->m_iNetworkDistance, 0);
  EXPECT_GE(deepest, 32);
  EXPECT_EQ(HexAt(*ship, 1, 0)->m_iNetworkDistance, 1);
}

TEST(zVhShip, PowerSourcesSumTheirInfusedPowerAndEveryHexHearsOfEachChange) {
  zSShipRun run;
  auto ship = run.Spawn({{0, 0, kCommand}, {0, 1, kPlain}, {1, 0, kPlain}});
  auto* a = static_cast<zCTestHex*>(HexAt(*ship, 0, 1));
  auto* b = static_cast<zCTestHex*>(HexAt(*ship, 1, 0));
  a->m_uInfuse = 3;
  b->m_uInfuse = 4;
  ship->AddPowerSource(a);
  ship->AddPowerSource(b);
  EXPECT_EQ(ship->m_uInfusedPower, 7u);
  ship->RemovePowerSource(a);
  EXPECT_EQ(ship->m_uInfusedPower, 4u);
  // Spawning left no calls waiting, so the count is exact: two additions and one removal, each
  // told to three hexes.
  EXPECT_EQ(run.scene.m_oDeferredCalls.GetCount(), 9u) << "three changes to three hexes";
  for (auto* n = run.scene.m_oDeferredCalls.Begin(); !decltype(run.scene.m_oDeferredCalls)::AtEnd(n); n = n->m_pNext) {
    const void* target = n->GetPayload()->m_pTarget;
    EXPECT_TRUE(target == &a->m_aoReceivers[zCVhShipHex::kPowerChangedCall] || target == &b->m_aoReceivers[zCVhShipHex::kPowerChangedCall] ||
                target == &HexAt(*ship, 0, 0)->m_aoReceivers[zCVhShipHex::kPowerChangedCall]);
  }
}

TEST(zVhShip, TheDebugViewDrawsTheSixDirectionRecordsFromTheNodeOnlyWhenAsked) {
  zSShipRun run;
  auto ship = run.Spawn({{0, 0, kCommand}});
  ship->m_v3Position = zCVec3(1.0f, 0.0f, 2.0f);
  run.Frame(*ship, 0.0f);
  // The first direction has distances 2 and 5. Its first line runs from z = 2 to 4, and the second
  // goes on from there to 7.
  ship->m_aoDirections[0] = {{2.0f, 5.0f}, 3, {}};
  ship->m_aoDirections[1] = {{4.0f, 0.0f}, 0, {}};
  zCVhDebugDrawSettings settings;
  zCRecordingDrawer none;
  ship->DrawDebug(none, settings);
  EXPECT_TRUE(none.calls.empty());

  settings.m_bAttackData = true;
  zCRecordingDrawer drawer;
  ship->DrawDebug(drawer, settings);
  ASSERT_EQ(drawer.Count("LineColoured"), 12u) << "two lines per direction";
  EXPECT_EQ(drawer.Count("Sphere"), 3u);
  const auto near = [](const zCVec3& a, const zCVec3& b) { return (a - b).GetNorm() < 1e-4f; };
  EXPECT_TRUE(near(drawer.calls[0].points[1], zCVec3(1.0f, 0.0f, 4.0f))) << "ahead by the first distance";
  EXPECT_TRUE(near(drawer.calls[1].points[1], zCVec3(1.0f, 0.0f, 7.0f)));
  // The second direction lies 60 degrees round the Y axis.
  const zCVec3 second = drawer.calls[5].points[1] - zCVec3(1.0f, 0.0f, 2.0f);
  EXPECT_NEAR(second.GetNorm(), 4.0f, 1e-4f);
  EXPECT_NEAR(std::fabs(std::atan2(second.m_fX, second.m_fZ)), 6.2831853f / 6.0f, 1e-4f);
  EXPECT_EQ(drawer.calls[0].value, 0.1f);
}

TEST(zVhShip, ARecycledHexIsReplacedByLibraryHexZeroAndARebuildRestoresTheDesign) {
  zSShipRun run;
  auto ship = run.Spawn({{0, 0, kCommand}, {0, 1, kNetwork}});
  zCVhShipHex* recycled = HexAt(*ship, 0, 1);
  // The call carries the recycled hex as its argument. The new hex takes over the cell at once,
  // while the old one stays in the list until the ship's next update ends, so for a moment there
  // are three.
  zPostMemberCall(run.scene.m_oDeferredCalls, ship->m_aoReceivers[zCVhShip::kHexReplaceCall], recycled);
  run.scene.FlushDeferredCalls();
  EXPECT_EQ(ship->m_oHexes.GetCount(), 3u) << "kept until the end of the ship's frame";
  run.Frame(*ship, 0.1f);
  ASSERT_EQ(ship->m_oHexes.GetCount(), 2u) << "the recycled hex is gone at the end of the frame";
  zCVhShipHex* replacement = HexAt(*ship, 0, 1);
  ASSERT_NE(replacement, nullptr);
  EXPECT_EQ(replacement->m_pSettings, &run.settings[kPlain]);
  EXPECT_TRUE(replacement->m_bPlaced);

  // A rebuild goes back to the design, which still names the network kind in this cell. The
  // replacement and its placed mark are lost, and connectivity is worked out again.
  ship->PostCall(zCVhShip::kRebuildCall);
  run.scene.FlushDeferredCalls();
  EXPECT_EQ(ship->m_oHexes.GetCount(), 2u);
  EXPECT_EQ(HexAt(*ship, 0, 1)->m_pSettings, &run.settings[kNetwork]);
  EXPECT_FALSE(HexAt(*ship, 0, 1)->m_bPlaced);
  EXPECT_EQ(ConnectionAt(*ship, 0, 1), 1);
}

TEST(zVhShip, TheOffscreenIconTakesTheSetOfTheCompanyThePlayerOrTheNeutralShipsAndGoesWithTheRun) {
  const struct {
    const char* name;
    zInt32 faction, company;
    const zCTStaticResourceRef<zCTexture>* set;
  } cases[] = {{"a company's ship", 2, 3, zVhOffscreenHexCargoPictures},
               {"the player's side", 1, -1, zVhOffscreenHexPlayerPictures},
               {"a neutral ship", 2, -1, zVhOffscreenHexPictures}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zSShipRun run;
    zCVhAIShipSettings design;
    design.m_iCompanyIndex = c.company;
    design.m_rEnableTex = zCTResourceRef<zCTexture>("White"_zl, "UI\\Companies-Logo\\on.png"_zl);
    design.m_rDisableTex = zCTResourceRef<zCTexture>("White"_zl, "UI\\Companies-Logo\\off.png"_zl);
    Fill(design.m_oShipShape, {{0, 0, kCommand}});
    zCVhShip ship(&design);
    ship.m_pLibrary = &run.library;
    ship.m_iFaction = c.faction;
    ship.Build();
    // The flag is true in all three cases, yet the picture sets differ: the choice follows the
    // company first and then the faction, not this flag.
    ship.m_bPlayerShip = true;
    ship.m_pRunManager = &run.manager;
    ship.EnterRun();
    zCVhOffscreenIcon* icon = ship.m_pIndicator;
    ASSERT_NE(icon, nullptr);
    // Slots 0 to 3 come from the chosen set. Slots 4 and 5 are the design's enabled and disabled
    // pictures, or the grade picture twice for the player's side.
    for (zUInt32 i = 0; i < 4; ++i) EXPECT_TRUE(icon->m_arPictures[i] == c.set[i].m_oRef) << i;
    const bool player = c.set == zVhOffscreenHexPlayerPictures;
    EXPECT_EQ(std::string(icon->m_arPictures[4].m_sStream.GetText()), player ? "UI\\Grades\\grade-01.png" : "UI\\Companies-Logo\\on.png");
    EXPECT_EQ(std::string(icon->m_arPictures[5].m_sStream.GetText()), player ? "UI\\Grades\\grade-01.png" : "UI\\Companies-Logo\\off.png");
    EXPECT_EQ(icon->m_pOnHover, &ship.m_aoReceivers[zCVhShip::kAlertCall]);
    EXPECT_EQ(icon->m_pOnClick, &ship.m_aoReceivers[zCVhShip::kRadarCall]);
    EXPECT_EQ(icon->m_pHudManager, &run.manager.m_oHudManager);
    EXPECT_TRUE(icon->m_bEnabled) << "the flying ship is in the run";
    ship.ShowIndicator(false);
    EXPECT_FALSE(icon->IsVisible());
    ship.ShowIndicator(true);
    EXPECT_TRUE(icon->IsVisible());
    ship.LeaveRun();
    EXPECT_EQ(ship.m_pIndicator, nullptr);
  }
}

TEST(zVhShip, TheIconAsksToFadeWithinTheViewDistanceAndHidesWhenTheShipOrTheRunSaySo) {
  zSShipRun run;
  zCVhRunTrack track;
  track.m_fViewDist = 50.0f;
  run.manager.m_pTrack = &track;
  auto ship = run.Spawn({{0, 0, kCommand}});
  zCVhOffscreenIcon* icon = ship->m_pIndicator;
  ASSERT_NE(icon, nullptr);
  ship->m_v3Position = zCVec3(30.0f, 0.0f, 0.0f);
  run.Frame(*ship, 0.0f);
  EXPECT_TRUE(icon->m_bFadeOut) << "in view";
  ship->m_v3Position = zCVec3(0.0f, 0.0f, 80.0f);
  run.Frame(*ship, 0.0f);
  EXPECT_FALSE(icon->m_bFadeOut) << "beyond the view distance";
  run.manager.m_bShowIndicators = false;
  // The icon is made visible by force before each of the two frames, so that finding it hidden
  // afterwards can only be the work of that frame.
  icon->SetVisibleNow(true);
  run.Frame(*ship, 0.0f);
  EXPECT_FALSE(icon->IsVisible());
  run.manager.m_bShowIndicators = true;
  ship->m_iPathState = 2;
  icon->SetVisibleNow(true);
  run.Frame(*ship, 0.0f);
  EXPECT_FALSE(icon->IsVisible()) << "path state 2 hides it";
}

TEST(zVhShip, AWaitingShipsIconCountsDownTheTrackLeftAndIsOutOfTheRun) {
  zSShipRun run;
  zCVhRunTrack track;
  run.manager.m_pTrack = &track;
  auto ship = run.Spawn({{0, 0, kCommand}}, false);
  ship->m_fTrackDistance = 40.0f;
  track.m_fTrackPos = 15.0f;
  run.Frame(*ship, 0.1f);
  ASSERT_NE(ship->m_pIndicator, nullptr);
  // The value is the track left before arrival, 40 - 15 = 25, and the scale is the whole track
  // length, against which the icon can show it.
  EXPECT_EQ(ship->m_pIndicator->m_fValue, 25.0f);
  EXPECT_EQ(ship->m_pIndicator->m_fValueScale, track.m_fTrackLength);
  EXPECT_FALSE(ship->m_pIndicator->m_bEnabled);
  track.m_fTrackPos = 40.0f;
  run.Frame(*ship, 0.1f);
  EXPECT_TRUE(ship->m_pIndicator->m_bEnabled) << "flying: in the run";
}

// The design's card goes with the ship's run: the icon shows it; its layout shows the design's
// modules while the ship waits and, from its first flying frame, the health of every cell; it
// leaves the HUD with the run, or with the ship when the run did not end it.
TEST(zVhShip, TheShipsCardShowsTheDesignWhileWaitingAndEachCellsHealthInFlight) {
  zSShipRun run;
  zCUIManager ui;
  auto* desktop = static_cast<zCUIDesktop*>(ui.CreateDesktop(nullptr));
  desktop->SetSize(1280, 720);
  run.manager.m_oHudManager.m_bReadsCursorFile = false;
  run.manager.m_oHudManager.CreateLayers(desktop);
  const zCUIWindow* front = run.manager.m_oHudManager.GetLayer("FrontLayer"_zl);
  ASSERT_NE(front, nullptr);
  zCVhRunTrack track;
  run.manager.m_pTrack = &track;
  // Gives the plain hex 200 points, so the life of 50 set later reads as 50 / 200 = 0.25. The
  // network kind gets 0 to show that health is not divided by a missing maximum.
  run.settings[kPlain].m_fStructurePoint = 200.0f;
  run.settings[kNetwork].m_fStructurePoint = 0.0f;
  auto ship = run.Spawn({{0, 0, kCommand}, {1, 0, kPlain}, {-1, 0, kNetwork}}, false);
  ship->m_fTrackDistance = 10.0f;
  ASSERT_NE(ship->m_pShipPicto, nullptr);
  EXPECT_EQ(ship->m_pShipPicto->GetParent(), front);
  ASSERT_NE(ship->m_pIndicator, nullptr);
  EXPECT_EQ(ship->m_pIndicator->m_pToolTip, ship->m_pShipPicto);
  zCVhShipGridPicto* grid = ship->m_pGridPicto;
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->GetParent(), ship->m_pShipPicto);
  EXPECT_EQ(grid->m_pShape, &run.design.m_oShipShape);
  run.Frame(*ship, 0.1f);
  EXPECT_FALSE(grid->m_bHealthView) << "waiting: the design's modules";

  track.m_fTrackPos = 10.0f;
  run.Frame(*ship, 0.1f);  // arrives
  HexAt(*ship, 1, 0)->m_fLife = 50.0f;
  HexAt(*ship, -1, 0)->m_bAltCollisionLayer = true;
  // The arrival frame only switches the state. The card changes to health when the flying state
  // has its first update, so a further frame is needed.
  run.Frame(*ship, 0.1f);
  EXPECT_TRUE(grid->m_bHealthView) << "flying: each cell's health";
  // The 3 x 3 design centred on (0, 0): cell (x, y) at index (y + 1) x 3 + x + 1.
  const struct {
    zInt x, y;
    bool flag;
    zFloat health;
  } cells[] = {{0, 0, false, 1.0f},
               {1, 0, false, 0.25f},
               {-1, 0, true, 1.0f},  // a kind without structure points counts as whole
               {0, 1, false, -1.0f}};
  for (const auto& c : cells) {
    // Cell (-1, 0) is index 1 x 3 + 0 = 3. The health is -1 for the free cell (0, 1), which keeps
    // it apart from a hex with no life left.
    const zSVhShipGridCellState& state = grid->m_aoCellStates[zUInt((c.y + 1) * 3 + c.x + 1)];
    EXPECT_EQ(state.m_bFlag, c.flag) << c.x << ", " << c.y;
    EXPECT_EQ(state.m_fHealth, c.health) << c.x << ", " << c.y;
  }
  ship->SwitchState(&zCVhShip::StateWaiting);
  EXPECT_FALSE(grid->m_bHealthView) << "waiting again";

  ship->LeaveRun();
  EXPECT_EQ(ship->m_pShipPicto, nullptr);
  EXPECT_EQ(ship->m_pGridPicto, nullptr);
  EXPECT_TRUE(zCUIWindow::IsEnd(front->GetFirstChild())) << "the card left the HUD with the run";
  auto unended = run.Spawn({{0, 0, kCommand}});
  EXPECT_FALSE(zCUIWindow::IsEnd(front->GetFirstChild()));
  unended.reset();
  EXPECT_TRUE(zCUIWindow::IsEnd(front->GetFirstChild())) << "and with a ship freed in its run";
  run.manager.m_oHudManager.DestroyLayers();  // before the desktop goes
}

TEST(zVhShip, EveryDesignMakesAShipThatReadsIt) {
  zCVhShipSettings base;
  std::unique_ptr<zCVhShip> ship(base.CreateShip());
  EXPECT_EQ(ship->m_pSettings, &base);
  zCVhAIShipSettings ai;
  std::unique_ptr<zCVhShip> aiShip(ai.CreateShip());
  EXPECT_EQ(aiShip->m_pSettings, &ai);
}

TEST(zVhShip, ARecycledHexWithAnExtensionIsReplacedOnEveryEnabledCellAndDies) {
  zSShipRun run;
  // Must be set before the ship is built, because the extra cells are claimed during assembly.
  // Cells (1, 0) and (1, 1) then point to the same hex.
  run.settings[kNetwork].m_abShipHexExt[0] = true;  // also covers the cell above it
  auto ship = run.Spawn({{0, 0, kCommand}, {1, 0, kNetwork}});
  zCVhShipHex* recycled = HexAt(*ship, 1, 0);
  ASSERT_EQ(HexAt(*ship, 1, 1), recycled);
  zPostMemberCall(run.scene.m_oDeferredCalls, ship->m_aoReceivers[zCVhShip::kHexReplaceCall], recycled);
  run.scene.FlushDeferredCalls();
  // The old hex may still be read here, as it is freed by the next frame. Its two cells get a
  // separate plain hex each, since the library's hex zero covers a single cell.
  EXPECT_TRUE(recycled->IsMain(&zCVhShipHex::StateDead));
  for (const zCInt2 cell : {zCInt2(1, 0), zCInt2(1, 1)}) {
    SCOPED_TRACE(cell.m_iY);
    zCVhShipHex* replacement = HexAt(*ship, cell.m_iX, cell.m_iY);
    ASSERT_NE(replacement, nullptr);
    EXPECT_NE(replacement, recycled);
    EXPECT_EQ(replacement->m_pSettings, &run.settings[kPlain]);
  }
  run.Frame(*ship, 0.1f);
  EXPECT_EQ(ship->m_oHexes.GetCount(), 3u) << "the command hex and two plain hexes; the recycled one is freed";
  EXPECT_EQ(ship->CountActiveHexes(), 3u);
}

TEST(zVhShip, WeaponsAreDisabledOnlyOnTheLibrarysWeaponKinds) {
  const struct {
    zInt32 libraryIndex;
    bool weapon;
  } cases[] = {{-1, false}, {3, false}, {4, true}, {9, true}, {10, false}};
  // The weapon kinds are library indices 4 to 9 inclusive; the cases test both ends and the
  // neighbours just outside, as well as -1.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.libraryIndex);
    zSShipRun run;
    run.settings[kNetwork].m_iLibraryIndex = c.libraryIndex;
    auto ship = run.Spawn({{0, 0, kCommand}, {0, 1, kNetwork}});
    EXPECT_EQ(run.settings[kNetwork].IsWeaponKind(), c.weapon);
    // Posts one call for each weapon hex and none for the others. The duration travels with the
    // call and is stored in the hex when the queue is flushed.
    ship->DisableWeapons(3.0f);
    EXPECT_EQ(run.scene.m_oDeferredCalls.GetCount(), c.weapon ? 1u : 0u);
    run.scene.FlushDeferredCalls();
    EXPECT_EQ(HexAt(*ship, 0, 1)->IsWork(&zCVhShipHex::StateDisabled), c.weapon);
    if (c.weapon) {
      EXPECT_EQ(HexAt(*ship, 0, 1)->m_fDisableDuration, 3.0f);
    }
    EXPECT_FALSE(HexAt(*ship, 0, 0)->IsWork(&zCVhShipHex::StateDisabled));
  }
}

TEST(zVhShip, CargoSumsReadTheHexesNowOrTheirSettingsAndLivesAndAbilitiesReset) {
  zSShipRun run;
  run.settings[kPlain].m_uCargoValue = 10;
  auto ship = run.Spawn({{0, 0, kCommand}, {0, 1, kPlain}, {1, 0, kPlain}});
  auto* a = static_cast<zCTestHex*>(HexAt(*ship, 0, 1));
  auto* b = static_cast<zCTestHex*>(HexAt(*ship, 1, 0));
  a->m_uCargoNow = 4;
  b->m_uCargoNow = 7;
  ship->AppendCargoHex(a);
  ship->AppendCargoHex(b);
  // The present values add up to 4 + 7 = 11, and the settings' value of 10 counted for two hexes
  // gives 20. Only hexes appended as cargo are summed.
  EXPECT_EQ(ship->SumCargoValue(), 11u);
  EXPECT_EQ(ship->SumNominalCargoValue(), 20u);

  a->m_fLife = 1.0f;
  ship->ResetAllHexLives();
  EXPECT_EQ(a->m_fLife, run.settings[kPlain].m_fStructurePoint);

  // Puts an active ability, a running action and both blocks on one hex, so that the reset is seen
  // to clear more than the abilities its name mentions.
  b->m_aoAbilityRt[1].m_bActive = true;
  b->m_iActionState = 3;
  b->m_fActionProgress = 0.5f;
  b->m_bRecycleBlocked = b->m_bRepairBlocked = true;
  ship->ResetHexAbilities();
  EXPECT_FALSE(b->m_aoAbilityRt[1].m_bActive);
  EXPECT_EQ(b->m_iActionState, zCVhShipHex::kActionNone);
  EXPECT_EQ(b->m_fActionProgress, 0.0f);
  EXPECT_FALSE(b->m_bRecycleBlocked);
  EXPECT_FALSE(b->m_bRepairBlocked);
}

TEST(zVhShip, TheRadarIconAimsTheRunCameraAtTheShipWhenThereIsOne) {
  zCVhRunCamera camera;  // outlives the run manager, which detaches it when it goes
  zSShipRun run;
  auto ship = run.Spawn({{0, 0, kCommand}});
  ship->m_v3Position = zCVec3(3.0f, 0.0f, 4.0f);
  ship->PostCall(zCVhShip::kRadarCall);
  run.scene.FlushDeferredCalls();  // no camera: nothing to aim
  EXPECT_FALSE(camera.m_bAimPointSet);
  run.manager.m_pCamera = &camera;
  ship->PostCall(zCVhShip::kRadarCall);
  run.scene.FlushDeferredCalls();
  EXPECT_TRUE(camera.m_bAimPointSet);
  EXPECT_EQ(camera.m_v3AimPoint.m_fX, 3.0f);
  EXPECT_EQ(camera.m_v3AimPoint.m_fZ, 4.0f);
}
// The record makes, lists, hands over and destroys what it spawns: the player's ship to the run
// manager's player ship, another to the run manager's ships; a queued ship goes at the flush only.
TEST(zVhSpawn, ShipsSpawnIntoTheRecordAndTheRunManagerAndLeaveBothWhenDestroyed) {
  zSShipRun run;
  run.spawn.m_pLibrary = &run.library;
  run.spawn.m_pRunManager = &run.manager;
  Fill(run.design.m_oShipShape, {{0, 0, kCommand}});
  // Returns a plain pointer; the record owns the ship. After DeleteArrays below, neither pointer
  // may be used again.
  zCVhShip* player = run.spawn.SpawnShip(run.design, zCVec3(1, 0, 2), nullptr, 1, true);
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(run.manager.m_pPlayerShip, player);
  EXPECT_TRUE(player->m_bPlayerShip);
  EXPECT_EQ(player->m_pSpawn, &run.spawn);
  EXPECT_EQ(player->m_pRunManager, &run.manager);
  EXPECT_EQ(player->m_pLibrary, &run.library);
  EXPECT_EQ(player->m_oHexes.GetCount(), 1u) << "built before it enters the run";
  EXPECT_EQ(player->m_oPositioningNode.m_v3Position, zCVec3(1, 0, 2));
  EXPECT_TRUE(run.manager.m_apShips.IsEmpty());

  zCVhShip* other = run.spawn.SpawnShip(run.design, zCVec3(), nullptr, 2, false);
  ASSERT_NE(other, nullptr);
  EXPECT_FALSE(other->m_bPlayerShip);
  EXPECT_EQ(other->m_iFaction, 2);
  ASSERT_EQ(run.spawn.m_apShips.GetCount(), 2u);
  EXPECT_EQ(run.spawn.m_apShips[0], other) << "the latest first";
  ASSERT_EQ(run.manager.m_apShips.GetCount(), 1u);

  run.spawn.QueueShipToDestroy(other);
  run.spawn.QueueShipToDestroy(player);
  EXPECT_EQ(run.spawn.m_apShips.GetCount(), 2u) << "nothing goes before the flush";
  // This is the flush: it destroys the queued ships, empties the queue and clears the run
  // manager's pointers to them. Until then the queued ships are still listed and can be used.
  run.spawn.DeleteArrays();
  EXPECT_TRUE(run.spawn.m_apShips.IsEmpty());
  EXPECT_TRUE(run.spawn.m_apShipsToDestroy.IsEmpty());
  EXPECT_TRUE(run.manager.m_apShips.IsEmpty());
  EXPECT_EQ(run.manager.m_pPlayerShip, nullptr);
  EXPECT_EQ(run.manager.m_aoFactionRoots[1].m_oChildren.m_uCount, 0u) << "the player ship left the run";
}

// A level's starting spawn serves one run after the other: released, nothing of the first remains.
TEST(zVhSpawn, ARecordReleasedFromItsRunLeavesNoShipAndServesTheNextRun) {
  zSShipRun run;
  run.spawn.m_pLibrary = &run.library;
  Fill(run.design.m_oShipShape, {{0, 0, kCommand}});
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    // Linking is repeated in each pass because the release clears the record's run manager. The
    // count of 1 in the second pass shows that the first link did not stay behind.
    run.spawn.LinkToRunManager(run.manager);
    ASSERT_EQ(run.manager.m_oSpawns.GetCount(), 1u);
    EXPECT_EQ(run.manager.m_oSpawns.Begin(), &run.spawn);
    ASSERT_NE(run.spawn.SpawnShip(run.design, zCVec3(), nullptr, 1, true), nullptr);
    ASSERT_NE(run.spawn.SpawnShip(run.design, zCVec3(), nullptr, 2, false), nullptr);
    EXPECT_NE(run.manager.m_pPlayerShip, nullptr);
    // Releasing destroys the ships without queueing them first, takes them out of the run manager
    // and unlinks the record, while the library it was given stays for the next pass.
    run.spawn.ReleaseFromRun();
    EXPECT_EQ(run.manager.m_pPlayerShip, nullptr);
    EXPECT_TRUE(run.manager.m_apShips.IsEmpty());
    EXPECT_TRUE(run.spawn.m_apShips.IsEmpty());
    EXPECT_TRUE(run.manager.m_oSpawns.IsEmpty());
    EXPECT_EQ(run.spawn.m_pRunManager, nullptr);
  }
}
