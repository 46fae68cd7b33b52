// A build on the player's ship of the generated run, loaded beside the generated library from a copy
// of the generated sample data root and drawn from above through the materials' own shaders: the
// preview hex stands at the cell under the cursor in its see-through look, green where the ship
// takes it and red where it does not.
#include "common/reflection/zMetaClassLister.h"
#include "engine/game/zGameLevel.h"
#include "engine/game/zLevelStream.h"
#include "engine/render/zRenderSettings.h"
#include "game/run/zVhGameScene.h"
#include "game/run/zVhRunManager.h"
#include "game/ship/zVhAbility.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhShip.h"
#include "game/ship/zVhShipHex.h"
#include "game/ship/zVhShipHexEmpty.h"
#include "game/ship/zVhShipHexSettings.h"
#include "game/ship/zHexGeometry.h"
#include "reflect/zProgramStartup.h"
#include "zTestGlWindow.h"
#include "zTestResources.h"
#include "zTestSampleRoot.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

constexpr int kBuildViewWidth = 160;
constexpr int kBuildViewHeight = 120;

bool Greenish(const std::array<int, 3>& p) { return p[1] > p[0] + 40 && p[1] > p[2] + 40; }
bool Reddish(const std::array<int, 3>& p) { return p[0] > p[1] + 40 && p[0] > p[2] + 40; }

// The program's classes with their resource loaders, the two generated levels in a started game
// scene, and a window drawing its graph with the real render module, looking down at the player's
// ship.
class zVhSampleRunBuildGl : public ::testing::Test {
 protected:
  zVhSampleRunBuildGl()
      : m_oRoot({"Zt/Library.level.zt", "Zt/Runs/Run01.level.zt", "Meshes/HexPrism.zgeo", "Meshes/Asteroid.zgeo",
                 "Meshes/Starfighter.zgeo", "_Cooking/Meshes/HexPrism.zgeo.Geometry.gen", "Materials/BuildingHex.mat.zt",
                 "Materials/Hologram.mat.zt", "Materials/Hull.mat.zt", "Materials/RunHexagone.mat.zt",
                 "Materials/RunBuildAbilityOrientation.mat.zt", "Textures/Hull.png",
                 "_Cooking/Textures/Hull.png.Texture.gen", "Textures/RunBand.png",
                 "_Cooking/Textures/RunBand.png.Texture.gen"}) {}

  void SetUp() override {
    zStartProgramRegistry();
    const zCTIntrusiveList<zIResourceManager>& managers = zGetResourceManagers();
    for (zIResourceManager* manager = managers.Begin(); !managers.AtEnd(manager); manager = manager->m_pNext)
      zAddResourceManagerAttribute(*manager);
    zResetRenderSettings();
    ASSERT_TRUE(m_oGl.Open(kBuildViewWidth, kBuildViewHeight, 12.0f, &m_oScene.m_oSceneGraph));
    m_bOpen = true;
    const char* files[2] = {"Zt/Library.level.zt", "Zt/Runs/Run01.level.zt"};
    for (int i = 0; i < 2; ++i) {
      m_apLevels[i] = new zCGameLevel();
      zCGameLevelIdentifier id;
      zCGameLevelLinks links;
      const std::string path = std::string(zGetDataRoot().GetText()) + files[i];
      ASSERT_TRUE(zReadLevelStreamFromText(path.c_str(), &id, &links, m_apLevels[i])) << files[i];
      m_oScene.AddLevel(m_apLevels[i], i == 1);
    }
    ASSERT_NE(m_oScene.m_pLibrary, nullptr);
    m_oScene.GatherLibraryObjects();
    m_oScene.Start();
    ASSERT_NE(Run().m_pPlayerShip, nullptr);
  }

  void TearDown() override {
    if (m_oScene.IsPlaying()) m_oScene.Stop();
    for (zCGameLevel* level : {m_apLevels[1], m_apLevels[0]}) {
      if (!level) continue;
      m_oScene.UnloadLevel(level);
      delete level;
    }
    // Every loaded resource goes while its managers all live.
    zTestResetResources();
    if (m_bOpen) m_oGl.Close();
  }

  zCVhRunManager& Run() { return m_oScene.GetRunManager(); }

  // One frame of the run as the game scene steps it, the cursor held at the point: the launcher and
  // its ability, then the ships, then the deferred calls.
  void Frame(const zCVec3& cursor) {
    const zSTimePair time{1.0f / 60.0f, 0.0f};
    Run().m_oInput.m_v3GroundPoint = cursor;
    Run().m_oAbilityLauncher.Update(time);
    Run().UpdateShips(time);
    m_oScene.FlushDeferredCalls();
  }

  const zCTestSampleRoot m_oRoot;
  zSTestTopDownGlScene m_oGl;
  bool m_bOpen = false;
  zCVhGameScene m_oScene;
  zCGameLevel* m_apLevels[2] = {nullptr, nullptr};
};

// The generated player's ship is a 5 x 5 design: the command bridge at cell (0, 0), cargo on either
// side of it and build spots on the cells around. A free build of the library's second hex starts
// selecting with its preview at the cursor's cell; moved by the run's cursor point, one frame a move,
// it stands at each new cell: on a build spot, where the ship takes it, its ghost shows green; off
// the hull, red, and a bare cell it left shows the background again; over the bridge or a cargo hex
// it is no valid placement.
TEST_F(zVhSampleRunBuildGl, ThePreviewFollowsTheCursorCellGreenWhereTheShipTakesItAndRedElsewhere) {
  zCVhShip* ship = Run().m_pPlayerShip;
  ASSERT_EQ(ship->m_oHexes.GetCount(), 25u);
  ASSERT_NE(ship->m_pNode, nullptr);
  const auto cellPoint = [&](zInt col, zInt row) { return ship->m_pNode->GetPosition() + zHexCellCentre(col, row); };
  const auto pixelOver = [&](const zCVec3& p) { return m_oGl.PixelAt(p + zCVec3(0.0f, 0.5f, 0.0f)); };
  const auto hexAt = [&](const zCInt2& cell) -> const zCVhShipHex* {
    for (zCVhShipHex* hex = ship->m_oHexes.Begin(); !ship->m_oHexes.AtEnd(hex); hex = hex->m_pNext)
      if (hex->GetCell() == cell) return hex;
    return nullptr;
  };
  for (const zCInt2& spot : {zCInt2(2, 0), zCInt2(0, 2)}) {
    ASSERT_NE(hexAt(spot), nullptr);
    EXPECT_NE(dynamic_cast<const zCVhShipHexEmptySettings*>(hexAt(spot)->m_pSettings), nullptr) << "a build spot";
  }
  for (const zCInt2& off : {zCInt2(3, 0), zCInt2(0, 3)}) ASSERT_EQ(hexAt(off), nullptr) << "off the hull";
  for (int i = 0; i < 3; ++i) Frame(cellPoint(3, 0));

  zCVhBuildHexAbility* build = zVhCreateBuildHexAbility(&Run().m_oAbilityLauncher, 1, 0, ship, true, 0.0f, false);
  ASSERT_NE(build, nullptr);
  const zCVec3 far = cellPoint(3, 0);
  Frame(far);
  Frame(far);
  ASSERT_TRUE(build->IsState(&zIVhAbility::StateSelecting));
  zCVhShipHex* preview = build->m_pPreviewHex;
  ASSERT_NE(preview, nullptr);
  ASSERT_TRUE(preview->IsMain(&zCVhShipHex::StatePlacement));

  // Bare: nothing but the preview stands on the cell. Over the bridge and the cargo their opaque
  // bodies cover the ghost inside them, so only the placement is read there.
  struct zSCase {
    zCInt2 cell;
    bool valid;
    bool bare;
    bool seen;
  };
  const zSCase cases[] = {{zCInt2(3, 0), false, true, true},   {zCInt2(2, 0), true, false, true},
                          {zCInt2(0, 3), false, true, true},   {zCInt2(0, 0), false, false, false},
                          {zCInt2(1, 0), false, false, false}, {zCInt2(0, 2), true, false, true}};
  const zSCase* previous = nullptr;
  for (const zSCase& c : cases) {
    const zCVec3 at = cellPoint(c.cell.m_iX, c.cell.m_iY);
    ASSERT_EQ(zVhShipCellAt(*ship, at), c.cell);
    Frame(at);
    ASSERT_EQ(build->m_pPreviewHex, preview) << "still selecting";
    EXPECT_EQ(preview->GetCell(), c.cell);
    EXPECT_EQ(preview->m_bPlacementValid, c.valid) << c.cell.m_iX << ", " << c.cell.m_iY;
    m_oGl.Draw();
    if (c.seen) {
      const std::array<int, 3> p = pixelOver(preview->GetWorldCentre());
      EXPECT_TRUE(c.valid ? Greenish(p) : Reddish(p))
          << c.cell.m_iX << ", " << c.cell.m_iY << ": " << p[0] << " " << p[1] << " " << p[2];
    }
    if (previous && previous->bare) {
      const std::array<int, 3> gone = pixelOver(cellPoint(previous->cell.m_iX, previous->cell.m_iY));
      EXPECT_TRUE(gone[0] < 16 && gone[1] < 16 && gone[2] < 16)
          << "the bare cell left: " << gone[0] << " " << gone[1] << " " << gone[2];
    }
    previous = &c;
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
