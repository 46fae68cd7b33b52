// The play screen's radar band and border, and the pick of the hex under the cursor in the play and
// in the warm-up.

#include "engine/render/zMaterial.h"
#include "engine/render/zMeshBuffer.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "game/hud/zVhBoard.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/run/zVhRunPlay.h"
#include "game/run/zVhRunWarmup.h"
#include "game/ship/zVhShipHexSettings.h"
#include "../ship/zVhKindRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <tuple>
#include <vector>

namespace {

constexpr zFloat kPi = std::numbers::pi_v<zFloat>;

// The cast is unchecked, so the handle has to hold a zCMeshBuffer. The reference goes straight
// into that buffer and shows what the last update of the mesh left there.
const zSTriangleMesh& Shape(const zCVhManualMesh& mesh) {
  return static_cast<zCMeshBuffer*>(mesh.m_hMeshBuffer.Peek())->m_oTriMesh;
}

// The start values lie beyond each end, so the first vertex replaces both. A shape without
// vertices keeps 1e9 and 0.
struct zSRadii {
  zFloat inner = 1e9f, outer = 0.0f;
};
// Distances are taken in the xz plane from the origin and ignore y, which gives the radii only of
// a ring centred on the origin.
zSRadii RadiiOf(const zSTriangleMesh& shape) {
  zSRadii r;
  for (const zSVertex& v : shape.m_aVertices) {
    const zFloat d = std::hypot(v.m_v3Position.m_fX, v.m_v3Position.m_fZ);
    r.inner = std::min(r.inner, d);
    r.outer = std::max(r.outer, d);
  }
  return r;
}

// A play on the kind-run whose radar meshes hang from a node with a material made in memory.
struct zSRadarRun : zSVhKindRun {
  // The meshes are made by hand here, so a test can call UpdateRadarRings or Update at once. The
  // material comes first because both Create calls take it.
  zSRadarRun() {
    zGetMaterial(material.GetHandle(), zCResourceRef(">DYN"_zl, zEmptyViewA, zCMaterial::GetStaticMetaClass()));
    play.m_pRunManager = &manager;
    play.m_oRadarCircleMesh.Create(&node, material, "RadarCircleMesh"_zl);
    play.m_oRadarBorderMesh.Create(&node, material, "RadarBorderCircleMesh"_zl);
  }
  // This body runs before any member is destroyed, so the meshes are released while their node and
  // material still exist.
  ~zSRadarRun() { play.ReleaseRadar(); }
  zCTResourceRef<zCMaterial> material;
  zCBasic3dGraphNode node;
  zCVhRunPlay play;
};

}  // namespace

// UpdateRadarRings is called directly, with no frame in between, so the sweep stays at the -1 set
// here and the first pair can be checked against it.
TEST(zVhRunPlayRadar, TheBandFillsViewToUnspawnAndTheBorderLiesJustOutsideTheView) {
  zSRadarRun run;
  run.track.m_fViewDist = 50.0f;
  run.track.m_fUnspawnDist = 100.0f;
  run.play.m_fRadarSweep = -1.0f;
  run.manager.m_oHudManager.m_bHexDetails = true;
  run.play.UpdateRadarRings();

  struct zSCase {
    const char* what;
    const zCVhManualMesh* mesh;
    zFloat inner, outer;
    // The texture's u at the end of the turn: the band runs on past its half turn, the border is
    // held at 0.
    zFloat lastU;
  };
  // Band: the radius is 75 and the width 50, so it spans 50 to 100; u falls by 1 for each half
  // turn and ends at 1 - 2 = -1. Border: the radius is 50.1 and the width 0.2, so it spans 50 to
  // 50.2.
  const zSCase cases[] = {{"band", &run.play.m_oRadarCircleMesh, 50.0f, 100.0f, -1.0f},
                          {"border", &run.play.m_oRadarBorderMesh, 50.0f, 50.2f, 0.0f}};
  for (const zSCase& c : cases) {
    SCOPED_TRACE(c.what);
    const zSTriangleMesh& shape = Shape(*c.mesh);
    // There is one pair more than there are segments. The last pair lies where the first does but
    // needs its own u, so the two can't be shared.
    ASSERT_EQ(shape.GetNbVertices(), 2u * 256 + 2) << "a closed ring of 256 segments";
    const zSRadii r = RadiiOf(shape);
    EXPECT_NEAR(r.inner, c.inner, 1e-3f);
    EXPECT_NEAR(r.outer, c.outer, 1e-3f);
    // The first pair lies at the sweep angle.
    const zCVec3& first = shape.m_aVertices[0].m_v3Position;
    // The angle runs from +z towards +x, with the sine on x and the cosine on z, hence x as the
    // first argument of atan2.
    EXPECT_NEAR(std::atan2(first.m_fX, first.m_fZ), -1.0f, 1e-4f);
    EXPECT_NEAR(shape.m_aVertices[0].m_v2TexCoord.m_fX, 1.0f, 1e-5f);
    // Vertex 512 is the inner one of the closing pair, a full turn after the sweep.
    EXPECT_NEAR(shape.m_aVertices[2u * 256].m_v2TexCoord.m_fX, c.lastU, 1e-4f);
    for (const zSVertex& v : shape.m_aVertices) ASSERT_EQ(v.m_oColor, zCColor(1, 1, 1, 1));
  }

  // With the HUD's details hidden both go, and come back with them.
  run.manager.m_oHudManager.m_bHexDetails = false;
  // The same call that builds the rings also empties them, so a change of the flag shows only
  // after the next call.
  run.play.UpdateRadarRings();
  EXPECT_EQ(Shape(run.play.m_oRadarCircleMesh).GetNbVertices(), 0u);
  EXPECT_EQ(Shape(run.play.m_oRadarBorderMesh).GetNbVertices(), 0u);
  run.manager.m_oHudManager.m_bHexDetails = true;
  run.play.UpdateRadarRings();
  EXPECT_EQ(Shape(run.play.m_oRadarCircleMesh).GetNbVertices(), 2u * 256 + 2);
}

TEST(zVhRunPlayRadar, TheFrameTurnsTheSweepAndACinematicEmptiesTheRadar) {
  zSRadarRun run;
  run.play.Start();
  run.play.m_bControls = true;
  run.manager.m_oHudManager.m_bHexDetails = true;
  run.play.Update(zSTimePair{2.0f, 0.0f});
  EXPECT_NEAR(run.play.m_fRadarSweep, -kPi / 2.0f, 1e-5f) << "a quarter turn a second";
  EXPECT_GT(Shape(run.play.m_oRadarCircleMesh).GetNbVertices(), 0u);
  // Seven more seconds pass the full turn: the sweep stays within [-2 pi, 0].
  run.play.Update(zSTimePair{7.0f, 0.0f});
  // Two seconds took the sweep to -pi/2, seven more take it to -9 pi/4, and adding one full turn
  // brings it back into range at -pi/4.
  EXPECT_NEAR(run.play.m_fRadarSweep, -9.0f * kPi / 4.0f + 2.0f * kPi, 1e-4f);
  run.manager.m_bHold = true;
  run.play.Update(zSTimePair{0.1f, 0.0f});
  EXPECT_EQ(Shape(run.play.m_oRadarCircleMesh).GetNbVertices(), 0u);
  EXPECT_EQ(Shape(run.play.m_oRadarBorderMesh).GetNbVertices(), 0u);
  run.play.Stop();
}

namespace {

// The vertices of a radar ring built from nothing: the pairs round the origin from the sweep, inner
// vertex first, in white.
std::vector<zSVertex> FreshRing(zFloat radius, zFloat width, zFloat start, zFloat textureAngle, bool clamp) {
  constexpr zUInt32 n = 256;
  std::vector<zSVertex> out(2 * n + 2);
  const zFloat radii[2] = {radius - width * 0.5f, radius + width * 0.5f};
  for (zUInt32 i = 0; i <= n; ++i) {
    const zFloat t = zFloat(i) * 2.0f * kPi / zFloat(n);
    const zFloat s = std::sin(start + t), c = std::cos(start + t);
    // Unclamped with an angle of pi, u is 1 at pair 0, 0 at pair 128 and -1 at pair 256. Clamped
    // with pi/2, it reaches 0 at pair 64 and stays there for the other three quarters.
    const zFloat u = 1.0f - (clamp ? std::min(t / textureAngle, 1.0f) : t / textureAngle);
    for (zUInt32 j = 0; j < 2; ++j) {
      zSVertex& v = out[2 * i + j];
      v.m_v3Position = zCVec3(0.0f + radii[j] * s, 0.0f, 0.0f + radii[j] * c);
      v.m_v3Normal = zCVec3(0.0f, 1.0f, 0.0f);
      // The texture's v runs across the ring, from 1 at the inner edge to 0 at the outer.
      v.m_v2TexCoord = zCVec2(u, j == 0 ? 1.0f : 0.0f);
      v.m_oColor = zCColor(1.0f, 1.0f, 1.0f, 1.0f);
    }
  }
  return out;
}

}  // namespace

// All rows run on one play, so each starts from what the row before left behind. A ring kept from
// an earlier frame when one of its inputs had changed would differ from the fresh build.
TEST(zVhRunPlayRadar, EveryFrameLeavesBothRingsExactlyAsABuildFromNothingWould) {
  zSRadarRun run;
  run.play.Start();
  // Each row changes one of what the rings are made of, or nothing, before its frame.
  struct zSFrame {
    const char* what;
    zFloat dt;
    zFloat view, unspawn;
    bool hold, suppressed;
    zFloat sweep;  // set before the frame when not NaN
  };
  // NaN marks the rows that leave the sweep alone, because 0 and -0 are both sweeps that the table
  // sets.
  const zFloat keep = std::nanf("");
  // A dt of 0 keeps the sweep still, so those rows change a distance, the visibility or a set
  // sweep alone. The long frame starts at -0.5 and turns by 7.9 pi/4, about 6.20, to -6.70, which
  // wraps to about -0.42.
  const zSFrame frames[] = {
      {"first frame", 1.0f / 60.0f, 50.0f, 100.0f, false, false, keep},
      {"the sweep turns", 1.0f / 60.0f, 50.0f, 100.0f, false, false, keep},
      {"and again", 1.0f / 30.0f, 50.0f, 100.0f, false, false, keep},
      {"no time passes", 0.0f, 50.0f, 100.0f, false, false, keep},
      {"the view widens alone", 0.0f, 60.0f, 100.0f, false, false, keep},
      {"the unspawn distance moves alone", 0.0f, 60.0f, 120.0f, false, false, keep},
      {"both move with the sweep", 1.0f / 60.0f, 40.0f, 90.0f, false, false, keep},
      {"the console hides the details", 1.0f / 60.0f, 40.0f, 90.0f, false, true, keep},
      {"and shows them again, unmoved", 0.0f, 40.0f, 90.0f, false, false, keep},
      {"a cinematic", 1.0f / 60.0f, 40.0f, 90.0f, true, false, keep},
      {"after the cinematic", 1.0f / 60.0f, 40.0f, 90.0f, false, false, keep},
      {"the sweep set back to where it was", 0.0f, 40.0f, 90.0f, false, false, -0.5f},
      {"a long frame wraps the sweep", 7.9f, 40.0f, 90.0f, false, false, keep},
      {"the sweep at zero", 0.0f, 40.0f, 90.0f, false, false, 0.0f},
      {"and at minus zero", 0.0f, 40.0f, 90.0f, false, false, -0.0f},
      {"back to the first frame's", 1.0f / 60.0f, 50.0f, 100.0f, false, false, keep},
  };
  for (const zSFrame& f : frames) {
    SCOPED_TRACE(f.what);
    run.track.m_fViewDist = f.view;
    run.track.m_fUnspawnDist = f.unspawn;
    run.manager.m_bHold = f.hold;
    run.play.m_bSuppressed = f.suppressed;
    // The sweep is set before the frame, which would turn it further; the rows that set it
    // therefore have a dt of 0.
    if (!std::isnan(f.sweep)) run.play.m_fRadarSweep = f.sweep;
    run.play.Update(zSTimePair{f.dt, 0.0f});

    const bool shown = !f.hold && !f.suppressed;
    // Read after the frame, because the rings are built at the angle the frame has turned to.
    const zFloat sweep = run.play.m_fRadarSweep;
    struct zSRing {
      const zCVhManualMesh* mesh;
      std::vector<zSVertex> expected;
    };
    // With distances 50 and 100 the band gets radius 25 + 50 = 75 and width 50. The border's
    // centre line lies 0.1 outside the view with a width of 0.2, so its inner edge is on the view
    // distance itself.
    const zSRing rings[] = {
        {&run.play.m_oRadarCircleMesh,
         FreshRing((f.unspawn - f.view) * 0.5f + f.view, f.unspawn - f.view, sweep, kPi, false)},
        {&run.play.m_oRadarBorderMesh, FreshRing(f.view + 0.1f, 0.2f, sweep, kPi / 2.0f, true)}};
    for (const zSRing& ring : rings) {
      const zSTriangleMesh& shape = Shape(*ring.mesh);
      // A hidden ring has to lose its triangles along with its vertices, or they would index
      // vertices that are gone.
      if (!shown) {
        EXPECT_EQ(shape.GetNbVertices(), 0u);
        EXPECT_EQ(shape.GetNbTriangles(), 0u);
        continue;
      }
      ASSERT_EQ(shape.GetNbVertices(), ring.expected.size());
      // Comparing bytes is stricter than comparing values: even 0 against -0 counts as a
      // difference.
      for (zUInt32 i = 0; i < shape.GetNbVertices(); ++i)
        ASSERT_EQ(std::memcmp(&shape.m_aVertices[i], &ring.expected[i], sizeof(zSVertex)), 0) << "vertex " << i;
      ASSERT_EQ(shape.GetNbTriangles(), 2u * 256);
      // Segment 0 is made of triangles 0, 1, 2 and 2, 1, 3. Segment 255 ends on the closing pair,
      // 512 and 513, and doesn't go back to vertices 0 and 1.
      for (zUInt32 i = 0; i < 256; ++i) {
        const zSTriangle& a = shape.m_aTriangles[2 * i];
        const zSTriangle& b = shape.m_aTriangles[2 * i + 1];
        ASSERT_TRUE(a.m_uIndex0 == 2 * i && a.m_uIndex1 == 2 * i + 1 && a.m_uIndex2 == 2 * i + 2 &&
                    b.m_uIndex0 == 2 * i + 2 && b.m_uIndex1 == 2 * i + 1 && b.m_uIndex2 == 2 * i + 3)
            << "segment " << i;
      }
    }
  }
  run.play.Stop();
}

TEST(zVhRunPlayRadar, TheConsoleFrameMakesWayForACinematic) {
  struct zSCase {
    const char* what;
    bool hold, suppressed, open;
  };
  const zSCase cases[] = {{"a free run", false, false, true},
                          {"a cinematic holds the run", true, false, false},
                          {"the console is suppressed", false, true, false}};
  for (const zSCase& c : cases) {
    SCOPED_TRACE(c.what);
    zSRadarRun run;
    zCVhBoard* boards[4] = {new zCVhBoard(), new zCVhBoard(), new zCVhBoard(), new zCVhBoard()};
    run.play.m_pTopBoard = boards[0];
    run.play.m_pLeftBorderBoard = boards[1];
    run.play.m_pRightBorderBoard = boards[2];
    run.play.m_pBottomBoard = boards[3];
    // Each board starts with the opposite of what is expected, so the check passes only if the
    // frame itself sets the target.
    for (zCVhBoard* board : boards) board->m_oPanel.m_bTargetOpen = !c.open;
    run.play.Start();
    run.play.m_bControls = true;
    run.manager.m_bHold = c.hold;
    run.play.m_bSuppressed = c.suppressed;
    run.play.Update(zSTimePair{0.016f, 0.0f});
    for (zCVhBoard* board : boards) EXPECT_EQ(board->m_oPanel.m_bTargetOpen, c.open);
    run.play.Stop();
    run.play.ReleaseFrame();
    // ReleaseFrame leaves the bottom board to the test. Clearing the play's pointer afterwards
    // keeps it from dangling when the run is destroyed.
    delete boards[3];
    run.play.m_pBottomBoard = nullptr;
  }
}

namespace {

// What the HUD tells the hexes, in order: (event, hex, the next hex) with 'b' begun and 'e' ended.
using zTHexEvent = std::tuple<char, const zCVhShipHex*, const zCVhShipHex*>;

// Each override calls the base first, so the hex keeps its normal hover state and the log only
// listens in. The log isn't owned and has to outlive the hex.
class zCLogHex : public zCVhShipHex {
 public:
  zCLogHex(const zCVhShipHexSettings* settings, std::vector<zTHexEvent>* log) : zCVhShipHex(settings), m_pLog(log) {}
  void OnHoverBegin() override {
    zCVhShipHex::OnHoverBegin();
    m_pLog->emplace_back('b', this, nullptr);
  }
  void OnHoverEnd(zCVhShipHex* pNext) override {
    zCVhShipHex::OnHoverEnd(pNext);
    m_pLog->emplace_back('e', this, pNext);
  }

 private:
  std::vector<zTHexEvent>* m_pLog;
};

class zCLogHexSettings : public zCVhShipHexSettings {
 public:
  // The log pointer is copied into the hex when it is made, so m_pLog has to be set before the
  // first hex is added.
  zCVhShipHex* CreateHex() override { return new zCLogHex(this, m_pLog); }
  std::vector<zTHexEvent>* m_pLog = nullptr;
};

class zCLogHexGo : public zIVhShipHexGo {
 public:
  explicit zCLogHexGo(zCVhShipHexSettings* settings) { m_pSettings = settings; }
};

enum : zInt32 { kLogKind = 5 };

// A play and a warm-up on the kind-run's ship with two logging hexes, A at (0, 0) and B at (1, 0).
struct zSPickRun : zSVhKindRun {
  // The order counts: the settings get their log before the kind enters its slot, and the slot is
  // filled before Add makes hexes of that kind.
  zSPickRun() {
    settings.m_pLog = &log;
    Slot(kLogKind, std::make_unique<zCLogHexGo>(&settings));
    ship = MakeShip();
    manager.m_pPlayerShip = ship.get();
    a = Add<zCVhShipHex>(*ship, kLogKind, 0, 0);
    b = Add<zCVhShipHex>(*ship, kLogKind, 1, 0);
    play.m_pRunManager = &manager;
    play.m_pPlayerShip = ship.get();
    warmup.m_pRunManager = &manager;
  }
  // The hover is let go while the hexes and their log still exist. The manager belongs to the base
  // and outlives the ship, so its pointer is cleared as well.
  ~zSPickRun() {
    manager.m_oHudManager.SetHoveredHex(nullptr);
    manager.m_pPlayerShip = nullptr;
  }
  zSVhRunInput At(const zCVhShipHex* hex, bool overHud = false) const {
    zSVhRunInput input;
    // Without a hex the cursor goes to a point far away from both hexes, which stands for being
    // off the ship.
    input.m_v3GroundPoint = hex ? hex->GetWorldCentre() : zCVec3(500.0f, 0.0f, 500.0f);
    input.m_bCursorOverWindow = overHud;
    return input;
  }
  zCVhShipHex* Hovered() { return manager.m_oHudManager.GetHoveredHex(); }

  std::vector<zTHexEvent> log;
  zCLogHexSettings settings;
  std::unique_ptr<zCVhShip> ship;
  zCVhShipHex* a = nullptr;
  zCVhShipHex* b = nullptr;
  zCVhRunPlay play;
  zCVhRunWarmup warmup;
};

}  // namespace

TEST(zVhRunPlayPick, MovingFromHexToHexEndsTheFirstBeforeTheSecondBegins) {
  zSPickRun run;
  ASSERT_NE(run.a, nullptr);
  ASSERT_NE(run.b, nullptr);
  run.play.UpdateSelectedHex(run.At(run.a));
  // The repeated pick of A should add nothing to the log.
  run.play.UpdateSelectedHex(run.At(run.a));
  run.play.UpdateSelectedHex(run.At(run.b));
  EXPECT_EQ(run.Hovered(), run.b);
  EXPECT_TRUE(run.b->m_bHovered);
  EXPECT_FALSE(run.a->m_bHovered);
  const std::vector<zTHexEvent> expected = {{'b', run.a, nullptr}, {'e', run.a, run.b}, {'b', run.b, nullptr}};
  EXPECT_EQ(run.log, expected) << "staying on A told nothing; A heard of B before B began";

  // Off the ship nothing is under the cursor.
  run.log.clear();
  run.play.UpdateSelectedHex(run.At(nullptr));
  EXPECT_EQ(run.Hovered(), nullptr);
  EXPECT_EQ(run.log, (std::vector<zTHexEvent>{{'e', run.b, nullptr}}));
}

TEST(zVhRunPlayPick, TheHudOrAnOpenMenuLetsGoOfTheHexAndPicksNone) {
  struct zSCase {
    const char* what;
    bool overHud;
    bool menuOpen;
  };
  for (const zSCase c : {zSCase{"cursor over the HUD", true, false}, zSCase{"a hex's menu open", false, true}}) {
    SCOPED_TRACE(c.what);
    zSPickRun run;
    run.play.UpdateSelectedHex(run.At(run.a));
    ASSERT_EQ(run.Hovered(), run.a);
    if (c.menuOpen) run.manager.m_oHudManager.SelectHex(run.a);
    // Cleared after the menu opens, so that the log holds only what the next pick causes.
    run.log.clear();
    // The cursor is over B, not A: a pick that went ahead would hover B, and A would hear of B
    // instead of null.
    run.play.UpdateSelectedHex(run.At(run.b, c.overHud));
    EXPECT_EQ(run.Hovered(), nullptr);
    EXPECT_EQ(run.log, (std::vector<zTHexEvent>{{'e', run.a, nullptr}}));
    run.manager.m_oHudManager.CloseHexMenu();
  }
}

TEST(zVhRunPlayPick, TheWarmupPicksOnlyHexesBuiltForFree) {
  zSPickRun run;
  run.b->m_bBuiltForFree = true;
  run.warmup.UpdateSelectedHex(run.At(run.a));
  EXPECT_EQ(run.Hovered(), nullptr) << "A was not built for free";
  run.warmup.UpdateSelectedHex(run.At(run.b));
  EXPECT_EQ(run.Hovered(), run.b);
  // A refused hex still ends the hover on the old one; it isn't treated as if the cursor had not
  // moved.
  run.warmup.UpdateSelectedHex(run.At(run.a));
  EXPECT_EQ(run.Hovered(), nullptr) << "moving onto A lets go of B";
  // The play takes any hex.
  run.play.UpdateSelectedHex(run.At(run.a));
  EXPECT_EQ(run.Hovered(), run.a);
}

TEST(zVhRunPlayPick, TheFramePicksOnlyWhenNothingElseHoldsThePointer) {
  struct zSCase {
    const char* what;
    void (*set)(zSPickRun&);
    bool picks;
  };
  const zSCase cases[] = {
      {"a free pointer", [](zSPickRun&) {}, true},
      {"a cinematic", [](zSPickRun& r) { r.manager.m_bHold = true; }, false},
      {"a boost", [](zSPickRun& r) { r.manager.m_bBoosting = true; }, false},
      {"the other button went down",
       [](zSPickRun& r) { r.manager.m_oInput.m_aoKeys[zSVhRunInput::kSecondary].m_bWentDown = true; }, false},
  };
  for (const zSCase& c : cases) {
    SCOPED_TRACE(c.what);
    zSPickRun run;
    run.play.Start();
    run.play.m_bControls = true;
    // The whole input record is replaced here, so the row's change has to come after it; the
    // button press would be lost otherwise.
    run.manager.m_oInput = run.At(run.a);
    c.set(run);
    run.play.Update(zSTimePair{0.016f, 0.0f});
    EXPECT_EQ(run.Hovered(), c.picks ? run.a : nullptr);
    run.play.Stop();
  }
}
