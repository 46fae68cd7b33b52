/*
 * Checks the hex cell and the ship shape built from a grid of such cells: defaults, reflection,
 * resizing, saving and loading, and the unit hexagon table. Cells lie in one array, row after row,
 * and the shape's centre is subtracted from the array column and row to get a cell's coordinates.
 * Loads are driven by a recording serializer that is fed tokens in the order a save writes them. A
 * load that fails must leave an empty shape, whatever the shape held before.
 */
#include "game/ship/zHexShape.h"

#include "common/reflection/zLoadReport.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zRecordingSerializer.h"
#include "common/reflection/zValueHolder.h"
#include "common/core/zLogCapture.h"
#include "zTestRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>

// Guards the C++ side at compile time; the reflection route, which the compiler cannot check, is
// tested below through the meta class's copy callback.
static_assert(!std::is_copy_constructible_v<zCHexShape> && !std::is_copy_assignable_v<zCHexShape>,
              "a ship design is never copied");

namespace {

// Cell 0 stays empty and cell 1 holds index 7 at angle 3, so a swap of cells or fields shows in
// the saved text. The size has to be set first, because it creates the cells that are then
// indexed.
void MakeTwoByOne(zCHexShape& shape) {
  shape.UI_SetShapeSize({2, 1});
  shape.UI_SetShapeCenter({1, 0});
  shape.m_oGrid.m_aoCells[1].m_iHexLibraryIndex = 7;
  shape.m_oGrid.m_aoCells[1].m_uHexAngle = 3;
}

} // namespace

// Empty is -1 and not 0, since 0 is a valid library index.
TEST(zHexShape, DefaultsAreAnEmptyCellAndAnEmptyShape) {
  const zCHexCell cell;
  EXPECT_EQ(cell.m_iHexLibraryIndex, -1);
  EXPECT_EQ(cell.m_uHexAngle, 0u);
  const zCHexShape shape;
  EXPECT_EQ(shape.UI_GetShapeSize(), zCUInt2(0, 0));
  EXPECT_EQ(shape.UI_GetShapeCenter(), zCInt2(0, 0));
  EXPECT_EQ(shape.m_oGrid.m_aoCells.GetCount(), 0u);
}

TEST(zHexShape, BothTypesAreSerializableAndAShapeCannotBeCopied) {
  zCMetaClass* cellMeta = zCHexCell::GetStaticMetaClass();
  zCMetaClass* shapeMeta = zCHexShape::GetStaticMetaClass();
  zCMetaClassLister& lister = zCMetaClassLister::Get();
  EXPECT_TRUE(cellMeta->IsKindOf(zISerializable::GetStaticMetaClass()));
  EXPECT_TRUE(shapeMeta->IsKindOf(zISerializable::GetStaticMetaClass()));

  // The static constructors declare the labels.
  for (zUInt32 i = 0; i < lister.GetClasses().GetCount(); ++i) {
    // An entry may be null for a class with nothing to declare. The two meta classes were fetched
    // above, before this loop, and their labels are read after it.
    if (zFnStaticConstructor declare = lister.GetStaticConstructor(i)) declare(lister.GetClasses()[i]);
  }
  EXPECT_STREQ(cellMeta->GetLabel().GetText(), "Hex Cell");
  EXPECT_STREQ(shapeMeta->GetLabel().GetText(), "Hex Shape");
  const zCMetaMember* index = zTestFindOwnMember(*cellMeta, "m_iHexLibraryIndex");
  ASSERT_NE(index, nullptr);
  EXPECT_STREQ(index->GetLabel().GetText(), "Library ship hex index");

  // A cell copies through its meta class and answers its own class.
  zCHexCell cell;
  cell.m_iHexLibraryIndex = 4;
  // Allocation and construction are separate steps here, so the clean-up is too: Destroy ends the
  // object, then Free returns its memory.
  auto* copy = static_cast<zCHexCell*>(cellMeta->CopyConstruct(cellMeta->Alloc(), &cell));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->m_iHexLibraryIndex, 4);
  EXPECT_EQ(cellMeta->GetDynamicClass(copy), cellMeta);
  cellMeta->Destroy(copy);
  cellMeta->Free(copy);

  // The shape's copy callback builds nothing.
  zCHexShape shape;
  MakeTwoByOne(shape);
  // The pointer is kept because the copy returns null and would otherwise lose the memory. No
  // object was built in it, so it is freed without Destroy.
  void* memory = shapeMeta->Alloc();
  EXPECT_EQ(shapeMeta->CopyConstruct(memory, &shape), nullptr);
  shapeMeta->Free(memory);

  // The "Size" property resizes the cells.
  zCHexShape edited;
  const zCUInt2 size{3, 2};
  ASSERT_GE(shapeMeta->GetProperties().GetCount(), 1u);
  const zCMetaProperty* sizeProperty = shapeMeta->GetProperties()[0];
  EXPECT_STREQ(sizeProperty->GetName().GetText(), "UI_GetShapeSize/UI_SetShapeSize");
  zCValueHolder holder;
  // The holder carries the value under the property's own type, the way an editor would pass it
  // without knowing zCUInt2.
  ASSERT_TRUE(holder.SetCopy(sizeProperty->GetType(), &size));
  EXPECT_TRUE(sizeProperty->SetValue(&edited, holder, -1));
  EXPECT_EQ(edited.m_oGrid.m_aoCells.GetCount(), 6u);
}

// Positions in the array are kept, not places on the grid. Going from width 2 to width 3, the cell
// at index 2 moves from column 0, row 1 to column 2, row 0.
TEST(zHexShape, ResizingKeepsArrayPositionsAndAddsEmptyCells) {
  zCHexShape shape;
  shape.UI_SetShapeSize({2, 2});
  for (zInt i = 0; i < 4; ++i) shape.m_oGrid.m_aoCells[i].m_iHexLibraryIndex = i;
  shape.UI_SetShapeSize({3, 2});
  ASSERT_EQ(shape.m_oGrid.m_aoCells.GetCount(), 6u);
  for (zInt i = 0; i < 4; ++i) EXPECT_EQ(shape.m_oGrid.m_aoCells[i].m_iHexLibraryIndex, i);
  EXPECT_EQ(shape.m_oGrid.m_aoCells[4].m_iHexLibraryIndex, -1);
  EXPECT_EQ(shape.m_oGrid.m_aoCells[5].m_uHexAngle, 0u);
  // The product is 2^32, which wraps to 0 in 32 bits; a plain multiplication would accept the size
  // with no cells at all.
  shape.UI_SetShapeSize({0x10000, 0x10000}); // more cells than the array can count: refused
  EXPECT_EQ(shape.UI_GetShapeSize(), zCUInt2(3, 2));
}

TEST(zHexShape, ShapesSaveSizeCentreThenTheirCellsAsObjects) {
  zCHexShape shape;
  MakeTwoByOne(shape);
  zCRecordingSerializer saver(true);
  ASSERT_TRUE(shape.Serialize(saver));
  const std::vector<std::string> expected = {
      "\tuint m_uX=2", "\tuint m_uY=1", "\tint m_iX=1", "\tint m_iY=0",
      "\tuint Vector.Length=2",
      "\tobject Vector.Item[0]={", "\t\tint m_iHexLibraryIndex=-1", "\t\tuint m_uHexAngle=0",
      "\tobject Vector.Item[1]={", "\t\tint m_iHexLibraryIndex=7", "\t\tuint m_uHexAngle=3",
  };
  EXPECT_EQ(saver.Lines(), expected);

  zCHexShape loaded;
  zCRecordingSerializer loader(false);
  // One token for each line of the saved form: size, centre, cell count, then an opening brace,
  // index and angle for each cell. Nothing is fed for the end of an object.
  loader.Feed({"2", "1", "1", "0", "2", "{", "-1", "0", "{", "7", "3"});
  ASSERT_TRUE(loaded.Serialize(loader));
  EXPECT_EQ(loaded.UI_GetShapeCenter(), zCInt2(1, 0));
  EXPECT_EQ(loaded.m_oGrid.m_aoCells[1].m_iHexLibraryIndex, 7);
  EXPECT_EQ(loaded.m_oGrid.m_aoCells[1].m_uHexAngle, 3u);
}

TEST(zHexShape, ALoadWhoseCellCountDoesNotMatchTheSizeLeavesAnEmptyShape) {
  // The count must equal width times height even when all the cells can be read, as with three
  // cells for 2 x 2 = 4. The cases of width 65 and height 100,000 have matching counts, so it is
  // the size limit that must refuse them.
  struct Case {
    const char* what;
    std::vector<std::string> input;
  } cases[] = {
      {"one cell for two", {"2", "1", "0", "0", "1", "{", "5", "1"}},
      {"truncated cells", {"2", "1", "0", "0", "2", "{", "5", "1", "{"}},
      {"a count no heap can hold", {"2", "1", "0", "0", "4000000000"}},
      {"three cells for two by two", {"2", "2", "0", "0", "3", "{", "1", "0", "{", "1", "0", "{", "1", "0"}},
      // Ships are laid out on at most 64 x 64 cells; the size is refused before any cell is read.
      {"width 65", {"65", "1", "0", "0", "65"}},
      {"height 100,000", {"1", "100000", "0", "0", "100000"}},
      {"cut inside the size", {"2"}},
      {"cut before the centre", {"2", "1"}},
  };
  for (const Case& c : cases) {
    zCHexShape loaded;
    // Starts from a filled shape, so the size of 0 x 0 at the end shows that the failed load
    // emptied it.
    MakeTwoByOne(loaded);
    zCRecordingSerializer loader(false);
    loader.Feed(c.input);
    zBeginLoadReports(loader);
    zCLogCapture log;
    EXPECT_FALSE(loaded.Serialize(loader)) << c.what;
    const std::string written = log.Written();
    // Exactly one line break means the failure was reported once, not again by each level that
    // passed it up.
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 1) << c.what << ": " << written;
    EXPECT_EQ(loaded.UI_GetShapeSize(), zCUInt2(0, 0)) << c.what;
    EXPECT_EQ(loaded.m_oGrid.m_aoCells.GetCount(), 0u) << c.what;
  }
}

TEST(zHexShape, TheLargestShapeLoadsAndAStoredAngleTurnsModSix) {
  std::vector<std::string> input = {"64", "64", "32", "32", "4096"};
  // The indices cycle from -1 to 38, mixing empty and filled cells; cell 100 alone gets an angle
  // outside 0 to 5.
  for (zInt i = 0; i < 4096; ++i) input.insert(input.end(), {"{", std::to_string(i % 40 - 1), i == 100 ? "9" : "0"});
  zCHexShape loaded;
  zCRecordingSerializer loader(false);
  loader.Feed(input);
  ASSERT_TRUE(loaded.Serialize(loader));
  EXPECT_EQ(loaded.UI_GetShapeSize(), zCUInt2(64, 64));
  // A damaged angle is kept as stored and turns as 3.
  const zCHexCell& turned = loaded.m_oGrid.m_aoCells[100];
  EXPECT_EQ(turned.m_uHexAngle, 9u);
  EXPECT_EQ(turned.GetHeading(), zGetHexHeading(3));
  // Index 100 is 1 x 64 + 36, so column 36 and row 1; less the centre (32, 32) that is (4, -31).
  EXPECT_EQ(&loaded.m_oGrid.GetCell(100 - 32 - 64, 1 - 32), &turned);
  // With the centre at 32 the columns run from -32 to 31, so 32 is the first one outside. Without
  // a range check it would land on the first cell of the next row.
  EXPECT_EQ(loaded.m_oGrid.FindCell(32, 0), nullptr);
}

TEST(zHexShape, TheUnitHexagonIsClosedOnTheXAxisAndEveryCornerAtRadiusOne) {
  EXPECT_EQ(zVhHexagonOutline[0], zCVec3(-1.0f, 0.0f, 0.0f));
  // The seventh point repeats the first, so a loop can draw edge i from point i to point i + 1
  // without wrapping the index.
  EXPECT_EQ(zVhHexagonOutline[6], zCVec3(-1.0f, 0.0f, 0.0f));
  EXPECT_EQ(zVhHexagonOutline[3], zVhHexSideVector);
  for (const zCVec3& p : zVhHexagonOutline) {
    EXPECT_NEAR(std::sqrt(p.m_fX * p.m_fX + p.m_fY * p.m_fY + p.m_fZ * p.m_fZ), 1.0, 1e-6);
    EXPECT_EQ(p.m_fY, 0.0f);
  }
  // Neighbouring corners are one radius apart, and the top edge runs through its middle point.
  for (int i = 0; i < 6; ++i) {
    // With the corners at radius 1, a distance of 1 between neighbours means steps of 60 degrees,
    // which makes the hexagon regular.
    const zCVec3 d = zVhHexagonOutline[i + 1] - zVhHexagonOutline[i];
    EXPECT_NEAR(std::sqrt(d.m_fX * d.m_fX + d.m_fZ * d.m_fZ), 1.0, 1e-6) << i;
  }
  EXPECT_EQ(zVhHexagonOutline[1].m_fZ, zVhHexEdgeCenter.m_fZ);
  // The x values of corners 1 and 2 cancel out, so the edge between them is centred on x = 0.
  EXPECT_EQ(zVhHexagonOutline[1].m_fX + zVhHexagonOutline[2].m_fX, 0.0f);
}
