/*
 * Checks a height map from its grid arithmetic up to its use by editor tools. World positions
 * become a cell, and the cell's corner indices give height, slope and normal; the tile counts must
 * therefore stay in step with the height array, which many tests try to upset through setters,
 * copies, damaged loads and raw field writes. The adapter tests call the pick, draw and move
 * adapters directly, while the later ones build the registry first and reach them through the
 * metaclass. Saving is checked value by value and then as a round trip inside another object.
 */
#include "common/math/zHeightMap.h"

#include "common/core/zLogCapture.h"
#include "common/math/zMathMeta.h"
#include "common/reflection/zLoadReport.h"
#include "common/reflection/zMetaClassLister.h"
#include "common/reflection/zRecordingSerializer.h"
#include "common/reflection/zReflectMembers.h"
#include "zRecordingDrawer.h"
#include "zTestMemberRows.h"
#include "zTestRegistry.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// The aspect is null because the adapters are called directly here and need just the map and an
// index. The reference points at the caller's map, which must outlive it.
zCMetaElementRef Ref(zCHeightMap& map, zInt index) {
  return zCMetaElementRef(zCValueHolder(zCHeightMap::GetStaticMetaClass(), &map, false), nullptr, index);
}

// A 2 x 1 map with tiles of 2 x 4 at corner (10, 5, 20) and heights 0..5 by index.
zCHeightMap Ramp() {
  // The count is set again after the tile size, so the ground size comes out as 2 * 2 by 1 * 4.
  // There are (2 + 1) * (1 + 1) = 6 heights, stored row by row along x, so index 3 begins the
  // second row. Heights are relative to the corner's y of 5.
  zCHeightMap map(zCUInt2(2, 1));
  map.SetTileSize({2.0f, 4.0f});
  map.SetTilesCount(zCUInt2(2, 1), 0.0f);
  map.m_v3Corner = {10, 5, 20};
  for (zUInt k = 0; k < map.GetHeightCount(); ++k) map.m_vfHeights[k] = zFloat(k);
  return map;
}

} // namespace

// A grid has one more vertex than tiles along each axis, so 4 x 4 tiles need 5 * 5 = 25 heights.
TEST(zHeightMap, ANewMapIsFlatWithUnitTiles) {
  const zCHeightMap map;
  EXPECT_EQ(map.GetTilesCount(), zCUInt2(4, 4));
  EXPECT_EQ(map.GetTileSize(), zCVec2(1, 1));
  EXPECT_EQ(map.m_v2Size, zCVec2(4, 4));
  EXPECT_EQ(map.GetHeightCount(), 25u);
  zCBox3 box;
  map.GetBounds(box);
  EXPECT_EQ(box, zCBox3(0, 0, 0, 4, 0, 4));

  const zCHeightMap one(zCUInt2(1, 1));
  EXPECT_EQ(one.GetHeightCount(), 4u);
  one.GetBounds(box);
  EXPECT_EQ(box, zCBox3(0, 0, 0, 1, 0, 1));

  // A count of 0 still gives a tile to look up; the size keeps the count as given.
  const zCHeightMap none(zCUInt2(0, 2));
  // The x count is raised from 0 to 1, giving 2 * 3 = 6 heights, while the size is still computed
  // from the 0.
  EXPECT_EQ(none.GetTilesCount(), zCUInt2(1, 2));
  EXPECT_EQ(none.GetHeightCount(), 6u);
  EXPECT_EQ(none.m_v2Size, zCVec2(0, 2));
}

TEST(zHeightMap, CountAndTileSetters) {
  zCHeightMap map;
  map.SetTilesCountAndFill(zCUInt2(0, 3), 0.5f);
  EXPECT_EQ(map.GetTilesCount(), zCUInt2(1, 3));
  EXPECT_EQ(map.m_v2Size, zCVec2(0, 3));
  ASSERT_EQ(map.GetHeightCount(), 8u);
  for (zFloat h : map.m_vfHeights) EXPECT_EQ(h, 0.5f);

  map.m_vfHeights[2] = 7.0f;
  // Writing the count already in place still resets the heights, so the 7 is lost.
  map._UiSetTilesCount(map.GetTilesCount());
  EXPECT_EQ(map.m_vfHeights[2], 0.0f);

  // Each tile side has a lower limit of 0.1, applied per axis: 0.05 is raised and 2 is kept.
  map.SetTileSize({0.05f, 2.0f});
  EXPECT_EQ(map.GetTileSize(), zCVec2(0.1f, 2.0f));
  map.SetTileSize({0.1f, 0.1f});
  EXPECT_EQ(map.GetTileSize(), zCVec2(0.1f, 0.1f));
}

// FindCell returns true for a point outside, yet still fills in the nearest border cell. For x =
// 13.5 the distance is 3.5 / 2 = 1.75 tiles, so column 1 and fraction 0.75. The far border x = 14
// already counts as outside and is held in the last column with fraction 1, not moved to a column
// 2 that has no tile.
TEST(zHeightMap, CellLookupPlacesPointsInsideAndOnTheBorders) {
  const zCHeightMap map = Ramp(); // ground 10..14 along x, 20..24 along z
  struct Case {
    zFloat x, z;
    zUInt column, row;
    zFloat fx, fz;
    bool outside;
  } cases[] = {
      {11.0f, 21.0f, 0, 0, 0.5f, 0.25f, false}, {13.5f, 23.0f, 1, 0, 0.75f, 0.75f, false},
      {14.0f, 21.0f, 1, 0, 1.0f, 0.25f, true},  {9.0f, 21.0f, 0, 0, 0.0f, 0.25f, true},
      {12.0f, 30.0f, 1, 0, 0.0f, 1.0f, true},
  };
  for (const Case& c : cases) {
    zSHeightMapCell cell;
    EXPECT_EQ(map.FindCell(c.x, c.z, cell), c.outside) << c.x << " " << c.z;
    EXPECT_EQ(cell.m_uColumn, c.column) << c.x;
    EXPECT_EQ(cell.m_uRow, c.row) << c.z;
    EXPECT_FLOAT_EQ(cell.m_fFractionX, c.fx) << c.x;
    EXPECT_FLOAT_EQ(cell.m_fFractionZ, c.fz) << c.z;
    // Rows are 3 vertices apart, one more than the 2 tiles, so the opposite corner lies 3 + 1 = 4
    // further on.
    EXPECT_EQ(cell.m_uI00, 3 * cell.m_uRow + cell.m_uColumn);
    EXPECT_EQ(cell.m_uI11, cell.m_uI00 + 4);
  }
}

TEST(zHeightMap, HeightsSlopesAndNormalsFollowTheCorners) {
  zCHeightMap flat(zCUInt2(2, 2));
  zSHeightMapCell cell;
  flat.FindCell(0.3f, 1.6f, cell);
  EXPECT_EQ(flat.GetNormalInCell(cell), zCVec3(0, 1, 0));
  zCVec3 tx, tz;
  flat.GetTangentsInCell(cell, tx, tz);
  EXPECT_EQ(tx, zCVec3(1, 0, 0));
  EXPECT_EQ(tz, zCVec3(0, 0, 1));

  // Heights rise by 1 per vertex along x (2 units) and by 3 per row along z (4 units).
  const zCHeightMap map = Ramp();
  map.FindCell(11.0f, 22.0f, cell);
  // The point is half way along both axes: the base 5, plus half of the 1 gained along x, plus
  // half of the 3 gained along z, makes 7.
  EXPECT_FLOAT_EQ(map.GetHeightInCell(cell), 5.0f + 0.5f + 1.5f);
  const zCVec2 slope = map.GetSlopeInCell(cell);
  EXPECT_FLOAT_EQ(slope.m_fX, 0.5f);
  EXPECT_FLOAT_EQ(slope.m_fY, 0.75f);
  const zCVec3 n = map.GetNormalInCell(cell);
  EXPECT_NEAR(n.GetNorm(), 1.0f, 1e-6f);
  // The normal is proportional to (-slope x, 1, -slope z), so dividing by its y recovers the
  // slopes whatever the normalisation did.
  EXPECT_NEAR(n.m_fX / n.m_fY, -0.5f, 1e-6f);
  EXPECT_NEAR(n.m_fZ / n.m_fY, -0.75f, 1e-6f);
  map.GetTangentsInCell(cell, tx, tz);
  EXPECT_NEAR(zCVec3::Dot(tx, n), 0.0f, 1e-6f);
  EXPECT_NEAR(zCVec3::Dot(tz, n), 0.0f, 1e-6f);

  // Index 4 is row 1, column 1 in rows of 3: x = 10 + 2, y = 5 + 4 and z = 20 + 4.
  EXPECT_EQ(map.GetVertexPosition(4), zCVec3(12, 9, 24));
  EXPECT_EQ(map.GetVertexPosition(1, 1), zCVec3(12, 9, 24));
  zCBox3 box;
  map.GetBounds(box);
  EXPECT_EQ(box, zCBox3(10, 5, 20, 14, 10, 24));
}

TEST(zHeightMap, CopyingFromALargerMapKeepsLookupsInsideTheHeights) {
  zCHeightMap big(zCUInt2(8, 8));
  big.SetTileSize({2.0f, 2.0f});
  big.SetTilesCount(zCUInt2(8, 8), 1.0f);
  zCHeightMap small(zCUInt2(1, 1));
  small.CopyFrom(big);
  EXPECT_EQ(small.GetHeightCount(), 81u);
  EXPECT_EQ(small.m_v2Size, zCVec2(16, 16));

  // The map that had 8 x 8 tiles now takes a single one. The walk below runs past the old extent
  // of 16, so a count or size left over from before would show up as an index beyond the heights.
  // Testing the far corner is enough, as it has the highest index of the cell.
  big.CopyFrom(zCHeightMap(zCUInt2(1, 1)));
  EXPECT_EQ(big.m_v2Size, zCVec2(1, 1));
  for (zFloat x = -1.0f; x <= 20.0f; x += 0.5f) {
    zSHeightMapCell cell;
    big.FindCell(x, x, cell);
    EXPECT_LT(cell.m_uI11, big.GetHeightCount()) << x;
  }

  // A size that disagrees with the counts (set from outside) still never indexes past the heights.
  big.m_v2Size = {50, 50};
  zSHeightMapCell cell;
  // By the size of 50 the point is inside, so the result is false, but the one tile present still
  // limits the column to 0 and the fraction to 1.
  EXPECT_FALSE(big.FindCell(30.0f, 30.0f, cell));
  EXPECT_EQ(cell.m_uColumn, 0u);
  EXPECT_EQ(cell.m_fFractionX, 1.0f);
  EXPECT_LT(cell.m_uI11, big.GetHeightCount());
}

TEST(zHeightMap, SavesTheHeightsAsRawBytes) {
  zCHeightMap map(zCUInt2(1, 1));
  map.m_vfHeights[3] = 1.0f;
  zCRecordingSerializer saver(true);
  ASSERT_TRUE(map.Serialize(saver));
  const std::vector<std::string> lines = saver.Lines();
  // Eleven lines: three for the corner, four for the size and tile size, two for the counts, then
  // the length and the bytes.
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[0], "\t\tfloat m_fX=0");
  EXPECT_EQ(lines[7], "\t\tuint m_uX=1");
  EXPECT_EQ(lines[9], "\t\tuint uLength=4");
  // Three zero floats come first, then 1.0 as its four bytes with the lowest first.
  EXPECT_EQ(lines[10], "\tbytes Bytes=000000000000000000000000" "0000803f");
  EXPECT_EQ(saver.depth, 0);

  zCHeightMap loaded(zCUInt2(3, 3));
  zCRecordingSerializer loader(false);
  // Version 1.1 selects the raw byte form. The bytes fed below are the floats 1, 2, 3 and 4, and
  // they replace a map that began with 16 heights.
  loader.storedVersions[zCHeightMap::kClassId] = {1, 1};
  loader.Feed({"1", "2", "3", "2", "2", "2", "2", "1", "1", "4", "0000803f000000400000404000008040"});
  ASSERT_TRUE(loaded.Serialize(loader));
  EXPECT_EQ(loaded.m_v3Corner, zCVec3(1, 2, 3));
  EXPECT_EQ(loaded.GetTilesCount(), zCUInt2(1, 1));
  ASSERT_EQ(loaded.GetHeightCount(), 4u);
  EXPECT_EQ(loaded.m_vfHeights[3], 4.0f);
}

TEST(zHeightMap, OlderFilesCarryTheHeightsAsAFloatArray) {
  zCHeightMap loaded;
  zCRecordingSerializer loader(false);
  // With minor version 0 the length is followed by separate float values instead of one block of
  // bytes.
  loader.storedVersions[zCHeightMap::kClassId] = {1, 0};
  loader.Feed({"0", "0", "0", "1", "1", "1", "1", "1", "1", "4", "1", "2", "3", "4"});
  ASSERT_TRUE(loaded.Serialize(loader));
  EXPECT_EQ(loaded.m_vfHeights[2], 3.0f);
}

// The stored length must equal (x + 1) * (z + 1), and neither count may be 0: the second input has
// a matching length of 2 and is still refused. In the last one, 4294967295 + 1 wraps to 0 in 32
// bits, so a check done in that width would accept a length of 0. A refused load leaves one flat
// tile, so the counts and heights still agree.
TEST(zHeightMap, ALoadWhoseHeightsDoNotFitTheCountsIsRefused) {
  const std::vector<std::vector<std::string>> inputs = {
      {"0", "0", "0", "1", "1", "1", "1", "2", "2", "4", "00000000000000000000000000000000"},  // 9 needed
      {"0", "0", "0", "1", "1", "1", "1", "0", "1", "2", "0000000000000000"},                  // count 0
      {"0", "0", "0", "1", "1", "1", "1", "4294967295", "4294967295", "4294967295", ""},      // huge
      {"0", "0", "0", "1", "1", "1", "1", "4294967295", "4294967295", "0", ""},               // wraps to 0
  };
  for (const auto& input : inputs) {
    zCHeightMap loaded;
    zCRecordingSerializer loader(false);
    loader.storedVersions[zCHeightMap::kClassId] = {1, 1};
    loader.Feed(input);
    EXPECT_FALSE(loaded.Serialize(loader)) << input[7];
    EXPECT_EQ(loaded.GetTilesCount(), zCUInt2(1, 1));
    EXPECT_EQ(loaded.GetHeightCount(), 4u);
  }
  // The older array form is checked the same way.
  zCHeightMap loaded;
  zCRecordingSerializer loader(false);
  loader.storedVersions[zCHeightMap::kClassId] = {1, 0};
  loader.Feed({"0", "0", "0", "1", "1", "1", "1", "1", "1", "2", "1", "2"});
  EXPECT_FALSE(loaded.Serialize(loader));
  EXPECT_EQ(loaded.GetHeightCount(), 4u);
}

// The input is cut after 0 to 10 of its 11 values, so the load breaks off in each member in turn.
// Wherever that happens, one line is logged, not one per nesting level, and the earlier 3 x 3 grid
// is gone.
TEST(zHeightMap, EveryCutFailsWithOneErrorLineAndLeavesOneFlatTile) {
  const std::vector<std::string> values = {"1", "2", "3", "2", "2", "2", "2", "1", "1", "4",
                                           "0000803f000000400000404000008040"};
  for (size_t n = 0; n < values.size(); ++n) {
    SCOPED_TRACE(n);
    zCHeightMap loaded(zCUInt2(3, 3));
    zCRecordingSerializer loader(false);
    loader.storedVersions[zCHeightMap::kClassId] = {1, 1};
    loader.Feed(std::vector<std::string>(values.begin(), values.begin() + zInt(n)));
    zBeginLoadReports(loader);
    zCLogCapture log;
    EXPECT_FALSE(loaded.Serialize(loader));
    const std::string written = log.Written();
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 1) << written;
    EXPECT_EQ(loaded.GetTilesCount(), zCUInt2(1, 1));
  }
}

TEST(zHeightMap, AdaptersPickDrawAndMoveTheMapAndItsVertices) {
  zCHeightMap map = Ramp();
  zSPickVolume volume;
  zCHeightMapPick3dAdapter().GetPickVolume(Ref(map, 0), volume);
  EXPECT_EQ(volume.m_b3Box, zCBox3(10, 5, 20, 14, 10, 24));
  zCHeightMapPtPick3dAdapter().GetPickVolume(Ref(map, 4), volume);
  // Vertex 4 stands at (12, 9, 24) and its pick box reaches 0.2 to each side, hence 11.8 and 9.2.
  EXPECT_NEAR(volume.m_b3Box.m_v3Min.m_fX, 11.8f, 1e-5f);
  EXPECT_NEAR(volume.m_b3Box.m_v3Max.m_fY, 9.2f, 1e-5f);

  zCStripRecordingDrawer drawer;
  zCHeightMapDraw3dAdapter().Draw(Ref(map, 0), drawer, zSGoDrawParams());
  // Strips along z come first, one per column, then those along x, so call 0 is the first column
  // and call 4 the last row.
  ASSERT_EQ(drawer.Count("LineStrip"), 5u); // three columns of two points, two rows of three
  EXPECT_EQ(drawer.calls[0].points, (std::vector<zCVec3>{{10, 5, 20}, {10, 8, 24}}));
  EXPECT_EQ(drawer.calls[4].points, (std::vector<zCVec3>{{10, 8, 24}, {12, 9, 24}, {14, 10, 24}}));

  drawer.calls.clear();
  zSGoDrawParams state;
  zCHeightMapPtDraw3dAdapter().Draw(Ref(map, 4), drawer, state);
  // A vertex that is neither hovered nor selected draws nothing; hovering adds a single box.
  EXPECT_TRUE(drawer.calls.empty());
  state.m_bHovered = 1;
  zCHeightMapPtDraw3dAdapter().Draw(Ref(map, 4), drawer, state);
  EXPECT_EQ(drawer.Ops(), std::vector<std::string>{"BoxCorners"});

  zSEditAxes axes;
  zCHeightMapPtMove3dAdapter().GetEditAxes(axes, Ref(map, 4));
  EXPECT_EQ(axes, zSEditAxes({0, 1, 0}));
  // A vertex moves only up and down: the 2 is added to its height of 4, and the x and z parts are
  // ignored.
  zCHeightMapPtMove3dAdapter().Move(Ref(map, 4), {5, 2, -3});
  EXPECT_EQ(map.m_vfHeights[4], 6.0f);
  EXPECT_EQ(map.m_vfHeights[3], 3.0f);
  zCHeightMapMove3dAdapter().Move(Ref(map, 0), {1, 1, 1});
  EXPECT_EQ(map.m_v3Corner, zCVec3(11, 6, 21));
}

// Copies through the metaclass, as generic code does without knowing the type. The copy needs its
// own height buffer, since a shared one would let an edit of either map change the other.
TEST(zHeightMap, ACopyOwnsItsHeights) {
  zCHeightMap source(zCUInt2(3, 3));
  ASSERT_EQ(source.GetHeightCount(), 16u);
  for (zUInt k = 0; k < 16; ++k) source.m_vfHeights[k] = zFloat(k);
  source.m_v3Corner = {1, 2, 3};
  zCMetaClass* meta = zCHeightMap::GetStaticMetaClass();
  auto* copy = static_cast<zCHeightMap*>(meta->CopyConstruct(meta->Alloc(), &source));
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(copy->GetHeightCount(), 16u);
  EXPECT_NE(copy->m_vfHeights.GetItems(), source.m_vfHeights.GetItems());
  EXPECT_EQ(copy->m_v3Corner, source.m_v3Corner);
  EXPECT_EQ(copy->m_v2Size, source.m_v2Size);
  EXPECT_EQ(copy->m_u2TilesCount, source.m_u2TilesCount);
  copy->m_vfHeights[5] = 100.0f;
  EXPECT_EQ(source.m_vfHeights[5], 5.0f);
  // The copy was built in storage from the metaclass, so it is released through the same
  // metaclass.
  zDeleteInstance(*meta, copy);
}

namespace {

// A class that holds a height map as a saved member, as terrain-carrying objects do.
class zCTestTerrain : public zISerializable {
  Z_REFLECT_OBJECT(zCTestTerrain, zISerializable, 0x7A1500A1, concrete)
  Z_REFLECT_MEMBERS

public:
  zCHeightMap m_oGround;
  // Listed after the map, this gives the round trip a value to check beyond the map's own data.
  zFloat m_fScale = 1.0f;
  bool Serialize(zISerializer& serializer) override;
};

Z_MEMBER_LIST(zCTestTerrain,
  Z_FIELD(m_oGround, 0, nullptr),
  Z_FIELD(m_fScale, 0, nullptr))
Z_SERIALIZE_MEMBER_LIST(zCTestTerrain)

// The height map with its adapters and the terrain, built and declared as the program's start-up
// does.
void BuildRegistry() {
  // The metaclasses are fetched first, then initialised together, and their static constructors
  // run last. Several tests call this in one process, so it has to bear being repeated.
  zCHeightMap::GetStaticMetaClass();
  zCTestTerrain::GetStaticMetaClass();
  for (zFnMetaClassGetter get : {&zCHeightMapPick3dAdapter::GetStaticMetaClass, &zCHeightMapDraw3dAdapter::GetStaticMetaClass,
                                 &zCHeightMapMove3dAdapter::GetStaticMetaClass, &zCHeightMapPtPick3dAdapter::GetStaticMetaClass,
                                 &zCHeightMapPtDraw3dAdapter::GetStaticMetaClass, &zCHeightMapPtMove3dAdapter::GetStaticMetaClass})
    get();
  zCMetaClassLister::Get().InitializeRegisteredMetaClasses();
  zCMetaClassLister::Get().InvokeStaticConstructors();
}

// Unlike Ref, this names the aspect, which decides whether the whole-map or the vertex adapters
// are found.
zCMetaElementRef RefUnder(zCHeightMap& map, zCMetaAspect* aspect, zInt index) {
  return zCMetaElementRef(zCValueHolder(zCHeightMap::GetStaticMetaClass(), &map, false), aspect, index);
}

// Gives null when no aspect has the vertex name; the test that uses it asserts on that before
// going on.
zCMetaAspect* VertexAspect() {
  for (zCMetaAspect* aspect : zCHeightMap::GetStaticMetaClass()->GetAspects())
    if (aspect->GetName() == zHEIGHTMAP_VERTEX_ASPECT) return aspect;
  return nullptr;
}

} // namespace

TEST(zHeightMap, ThePanelSeesFourFieldsAndTwoProperties) {
  BuildRegistry();
  const zCMetaClass* meta = zCHeightMap::GetStaticMetaClass();
  EXPECT_STREQ(meta->GetLabel().GetText(), "Heightmap");
  EXPECT_EQ(meta->GetVersion().m_u16Major, 1u);
  // Minor version 1 is the one whose loads read the heights as bytes.
  EXPECT_EQ(meta->GetVersion().m_u16Minor, 1u);
  // The extent is saved but not shown.
  EXPECT_EQ(zTestDescribeMembers(*meta),
            (std::vector<std::string>{"field m_v3Corner '' - [] flags=0x12", "field m_v2TileSize '' - [] flags=0x10",
                                      "field m_u2TilesCount '' - [] flags=0x10", "field m_vfHeights '' - [] flags=0x10",
                                      "property GetTileSize/SetTileSize 'Tile size' - [] flags=0x6",
                                      "property GetTilesCount/_UiSetTilesCount 'Tiles count' - [] flags=0x6"}));
}

TEST(zHeightMap, EditorToolsFindTheWholeMapAndVertexAdaptersThroughTheMetaClass) {
  BuildRegistry();
  zCHeightMap map;
  zCMetaAspect* root = zCHeightMap::GetStaticMetaClass()->GetRootAspect();
  zCMetaAspect* vertex = VertexAspect();
  ASSERT_NE(root, nullptr);
  ASSERT_NE(vertex, nullptr);
  const zCMetaElementRef whole = RefUnder(map, root, 0), point = RefUnder(map, vertex, 3);
  EXPECT_NE(dynamic_cast<zCHeightMapPick3dAdapter*>(zGetElementAccess<zIPick3dAccess>(whole)), nullptr);
  EXPECT_NE(dynamic_cast<zCHeightMapDraw3dAdapter*>(zGetElementAccess<zIDraw3dAccess>(whole)), nullptr);
  EXPECT_NE(dynamic_cast<zCHeightMapMove3dAdapter*>(zGetElementAccess<zIMove3dAccess>(whole)), nullptr);
  EXPECT_NE(dynamic_cast<zCHeightMapPtPick3dAdapter*>(zGetElementAccess<zIPick3dAccess>(point)), nullptr);
  EXPECT_NE(dynamic_cast<zCHeightMapPtDraw3dAdapter*>(zGetElementAccess<zIDraw3dAccess>(point)), nullptr);
  EXPECT_NE(dynamic_cast<zCHeightMapPtMove3dAdapter*>(zGetElementAccess<zIMove3dAccess>(point)), nullptr);
  // No rotate adapter is registered for the map, so the lookup gives null and callers have to
  // allow for it.
  EXPECT_EQ(zGetElementAccess<zIRotate3dAccess>(whole), nullptr);

  // Moving through what the tools found: the corner for the map, one height for a vertex.
  zGetElementAccess<zIMove3dAccess>(point)->Move(point, {5, 2, -3});
  zGetElementAccess<zIMove3dAccess>(whole)->Move(whole, {1, 0, 0});
  EXPECT_EQ(map.m_v3Corner, zCVec3(1, 0, 0));
  EXPECT_EQ(map.m_vfHeights[3], 2.0f);
  // Pick, draw and move, once for the whole map and once for its vertices.
  EXPECT_EQ(zCHeightMap::GetStaticMetaClass()->GetAdapters().m_uCount, 6u);
}

TEST(zHeightMap, SettingTheTilesCountPropertyFlattensTheMapEvenToTheSameCount) {
  BuildRegistry();
  zCHeightMap map(zCUInt2(2, 2));
  for (zFloat& h : map.m_vfHeights) h = 3.0f;
  const zCMetaMember* count = zTestFindOwnMember(*zCHeightMap::GetStaticMetaClass(), "GetTilesCount/_UiSetTilesCount");
  ASSERT_NE(count, nullptr);
  // The first pass writes the count the map already has, and the second really changes the grid,
  // from 9 heights to 8.
  for (const zCUInt2 written : {zCUInt2(2, 2), zCUInt2(3, 1)}) {
    zCUInt2 value = written;
    EXPECT_TRUE(count->SetValue(&map, zCValueHolder(zCUInt2::GetStaticMetaClass(), &value, false), -1));
    EXPECT_EQ(map.GetTilesCount(), written);
    ASSERT_EQ(map.GetHeightCount(), (written.m_uX + 1) * (written.m_uY + 1));
    for (zFloat h : map.m_vfHeights) EXPECT_EQ(h, 0.0f);
    // Raises the heights again so that the next pass has something to flatten.
    for (zFloat& h : map.m_vfHeights) h = 3.0f;
  }
}

TEST(zHeightMap, AVertexIndexPastTheHeightsPicksDrawsAndMovesNothing) {
  const zCHeightMap before = Ramp(); // six heights
  zSGoDrawParams state;
  // The default state draws nothing even for a good vertex, so it would prove nothing about the
  // index.
  state.m_bSelected = 1;
  // Index 6 is the first one past the six heights, and -1 would turn into a huge number if taken
  // as unsigned without a check.
  for (const zInt index : {6, 7, -1, 1000000}) {
    zCHeightMap map = before;
    zSPickVolume volume;
    EXPECT_FALSE(zCHeightMapPtPick3dAdapter().GetPickVolume(Ref(map, index), volume)) << index;
    EXPECT_EQ(volume.m_b3Box, zCBox3::Empty) << index;
    EXPECT_EQ(zCHeightMapPtPick3dAdapter().PickSegment(Ref(map, index), {0, -100, 0}, {0, 100, 0}, nullptr),
              zPICK_NOTHING) << index;
    zCStripRecordingDrawer drawer;
    zCHeightMapPtDraw3dAdapter().Draw(Ref(map, index), drawer, state);
    EXPECT_TRUE(drawer.calls.empty()) << index;
    zCHeightMapPtMove3dAdapter().Move(Ref(map, index), {0, 5, 0});
    for (zUInt k = 0; k < 6; ++k) EXPECT_EQ(map.m_vfHeights[k], before.m_vfHeights[k]) << index;
  }
}

// Writing the raw field bypasses the setter, so the heights are not resized: 3 x 2 tiles want 4 *
// 3 = 12 vertices and just 4 heights exist. Reads past the array must give 0.
TEST(zHeightMap, CountsWrittenAloneThroughTheirFieldNeverReachPastTheHeights) {
  BuildRegistry();
  zCHeightMap map(zCUInt2(1, 1)); // four heights
  for (zUInt k = 0; k < 4; ++k) map.m_vfHeights[k] = zFloat(k + 1);
  const zCMetaMember* counts = zTestFindOwnMember(*zCHeightMap::GetStaticMetaClass(), "m_u2TilesCount");
  ASSERT_NE(counts, nullptr);
  zCUInt2 larger(3, 2);
  ASSERT_TRUE(counts->SetValue(&map, zCValueHolder(zCUInt2::GetStaticMetaClass(), &larger, false), -1));
  ASSERT_EQ(map.GetHeightCount(), 4u);

  // The grid is drawn whole, vertices without a height at height 0.
  zCStripRecordingDrawer drawer;
  zCHeightMapDraw3dAdapter().Draw(Ref(map, 0), drawer, zSGoDrawParams());
  // Four columns and three rows make seven strips.
  ASSERT_EQ(drawer.Count("LineStrip"), 7u);
  // Rows are now 4 vertices long, so the first column uses indices 0, 4 and 8. Only index 0 has a
  // height, which is 1.
  EXPECT_EQ(drawer.calls[0].points, (std::vector<zCVec3>{{0, 1, 0}, {0, 0, 1}, {0, 0, 2}}));
  zSHeightMapCell cell;
  map.FindCell(2.5f, 1.5f, cell);
  EXPECT_EQ(map.GetHeightInCell(cell), 0.0f);
  // Index 11 is row 2, column 3 in rows of 4, the last vertex of the grid.
  EXPECT_EQ(map.GetVertexPosition(11), zCVec3(3, 0, 2));
}

TEST(zHeightMap, AHeldMapRoundTripsInBothFormats) {
  BuildRegistry();
  zCTestTerrain source;
  source.m_fScale = 2.5f;
  source.m_oGround.SetTileSize({2.0f, 0.5f});
  source.m_oGround.SetTilesCount(zCUInt2(3, 1), 0.0f);
  source.m_oGround.m_v3Corner = {-1, 2, 3};
  // Quarter steps from -1 to 0.75 are exact in binary floating point, so the loaded heights can be
  // compared for equality.
  for (zUInt k = 0; k < source.m_oGround.GetHeightCount(); ++k) source.m_oGround.m_vfHeights[k] = 0.25f * zFloat(k) - 1.0f;
  for (const zSTestFormat& format : kTestFormats) {
    const std::string saved = format.pfnSave(source);
    zCTestTerrain loaded;
    ASSERT_TRUE(format.pfnLoad(loaded, saved)) << format.pszName;
    const zCHeightMap& map = loaded.m_oGround;
    EXPECT_EQ(loaded.m_fScale, 2.5f) << format.pszName;
    EXPECT_EQ(map.m_v3Corner, zCVec3(-1, 2, 3)) << format.pszName;
    EXPECT_EQ(map.m_v2Size, source.m_oGround.m_v2Size) << format.pszName;
    EXPECT_EQ(map.GetTileSize(), zCVec2(2.0f, 0.5f)) << format.pszName;
    EXPECT_EQ(map.GetTilesCount(), zCUInt2(3, 1)) << format.pszName;
    ASSERT_EQ(map.GetHeightCount(), 8u) << format.pszName;
    for (zUInt k = 0; k < 8; ++k) EXPECT_EQ(map.m_vfHeights[k], source.m_oGround.m_vfHeights[k]) << format.pszName << " " << k;
    // Saving the loaded object again must reproduce the same data, which also covers saved values
    // not compared one by one above.
    EXPECT_EQ(format.pfnSave(loaded), saved) << format.pszName;
  }
}
