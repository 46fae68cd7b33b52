// The game's constant name, key and achievement tables: sizes, the literal form of every entry, the
// entries other code relies on by index, the "(None)" answer for an absent library slot, and the
// HUD's key views pointing at the key tables.

#include "game/records/zVhAchievementIds.h"
#include "game/hud/zVhGameTexts.h"
#include "game/hud/zVhKeyTables.h"
#include "game/hud/zVhNameTables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>

namespace {

// Checks tables of string views in two ways: a general pass driven by one row per table, and
// separate tests that pin chosen entries, accessor answers and the pairing between tables. The
// rows carry pointer, real size and expected size, so one loop can walk arrays of different
// lengths. Text() turns a view into a std::string wherever contents matter, while address
// comparisons are used where an accessor or view must hand out the table's own storage. The tests
// share no changing state, so their order is free.
struct Table {
  const char* m_pszName;
  const zCStringView* m_pEntries;
  zSize m_uSize;
  zSize m_uExpected;
};

// The # operator keeps the table's identifier as text, so a failure names the table. std::size
// needs the array itself with its bound visible; a plain pointer would not compile.
#define VH_TABLE(t, n) Table{#t, t, std::size(t), n}

// The counts are written by hand, not derived from the arrays, so adding or removing an entry
// fails the size check until its row is changed too.
const Table kTables[] = {
    VH_TABLE(zVhLibraryHexNames, 42),           VH_TABLE(zVhLibraryRunEntityNames, 20),
    VH_TABLE(zVhLibraryBonusNames, 6),          VH_TABLE(zVhLibraryProjectileNames, 20),
    VH_TABLE(zVhLibraryParticleNames, 15),      VH_TABLE(zVhLibraryFxNames, 9),
    VH_TABLE(zVhLibraryCinematicNames, 5),      VH_TABLE(zVhLibraryCommunicationNames, 12),
    VH_TABLE(zVhLibrarySoundNames, 72),         VH_TABLE(zVhLibraryMusicNames, 13),
    VH_TABLE(zVhLibraryGeometryNames, 1),       VH_TABLE(zVhLibraryMaterialNames, 22),
    VH_TABLE(zVhLibraryFontNames, 40),          VH_TABLE(zVhLibraryUiTextureNames, 30),
    VH_TABLE(zVhHexCategoryNames, 4),           VH_TABLE(zVhHexAbilitySlotNames, 3),
    VH_TABLE(zVhHexBuildSlotNames, 3),          VH_TABLE(zVhHexDoneSoundNames, 2),
    VH_TABLE(zVhHexFxSlotNames, 2),             VH_TABLE(zVhAbilityFxSlotNames, 8),
    VH_TABLE(zVhHexAngleNames, 6),              VH_TABLE(zVhFiringLocatorNames, 4),
    VH_TABLE(zVhSpotLocatorNames, 6),           VH_TABLE(zVhThrusterLocatorNames, 6),
    VH_TABLE(zVhRetroThrusterLocatorNames, 6),  VH_TABLE(zVhFxLocatorNames, 3),
    VH_TABLE(zVhSteeringModeNames, 3),          VH_TABLE(zVhWaypointKindNames, 3),
    VH_TABLE(zVhThreatLevelNames, 4),           VH_TABLE(zVhCompanyNames, 5),
    VH_TABLE(zVhPlaceNames, 4),                 VH_TABLE(zVhObjectiveLevelNames, 3),
    VH_TABLE(zVhRankNames, 3),                  VH_TABLE(zVhPrefabNames, 8),
    VH_TABLE(zVhHelpBookPageNames, 7),          VH_TABLE(zVhObjectiveIdNames, 8),
    VH_TABLE(zVhMessageIdNames, 3),             VH_TABLE(zVhMessagePlaceNames, 4),
    VH_TABLE(zVhNameKeys, 18),                  VH_TABLE(zVhMenuKeys, 264),
    VH_TABLE(zVhCardDescKeys, 90),              VH_TABLE(zVhAbilityKeys, 6),
    VH_TABLE(zVhAchievementNameKeys, 30),       VH_TABLE(zVhAchievementDescKeys, 30),
    VH_TABLE(zVhAchievementIds, 30),
};

// Builds the string from the view's own length instead of looking for the terminator, so a view
// with a wrong length compares unequal. Comparing the results compares characters, not addresses.
std::string Text(const zCStringView& v) { return std::string(v.GetText(), v.GetLength()); }

TEST(zVhNameTables, EveryEntryIsANonEmptyLiteralOfItsLength) {
  for (const Table& t : kTables) {
    // The loop below runs to the real size, so a wrong count is reported and the entries are still
    // checked.
    EXPECT_EQ(t.m_uSize, t.m_uExpected) << t.m_pszName;
    for (zSize i = 0; i < t.m_uSize; ++i) {
      const zCStringView& e = t.m_pEntries[i];
      // This has to be an ASSERT because strlen on a null pointer is undefined. It leaves the
      // whole test, so the tables after the failing one are not examined in that run.
      ASSERT_NE(e.GetText(), nullptr) << t.m_pszName << " " << i;
      const zSize length = std::strlen(e.GetText());
      EXPECT_GT(length, 0u) << t.m_pszName << " " << i;
      // Comparing the whole word checks the top bits and the stored length together: "spot" has
      // four characters, so its word must be 0xC0000004.
      EXPECT_EQ(e.GetLengthWord(), 0xC0000000u + zUInt32(length)) << t.m_pszName << " " << i;
    }
  }
}

TEST(zVhNameTables, EntriesOtherCodeReadsByIndex) {
  // Each case holds a bare pointer to the first entry and carries no size, so an index must stay
  // below the count given in kTables. Several cases take the last valid one, such as 71 of 72
  // sounds and 263 of 264 menu keys, which also catches an entry inserted or dropped earlier in
  // the table.
  struct Case {
    const zCStringView* m_pTable;
    zInt m_iIndex;
    const char* m_pszText;
  } const cases[] = {
      {zVhLibraryRunEntityNames, 5, "Asteroid"},        {zVhLibraryRunEntityNames, 8, "Asteroid Huge"},
      {zVhLibraryRunEntityNames, 9, "Crystaloid"},      {zVhLibraryUiTextureNames, 6, "HexNut"},
      {zVhLibraryUiTextureNames, 7, "Power"},           {zVhLibraryUiTextureNames, 8, "CoolDown"},
      {zVhThreatLevelNames, 0, "Spaw,"},                {zVhLibrarySoundNames, 9, "eUI_Button_Validate"},
      {zVhLibrarySoundNames, 12, "eUI_Achievement"},    {zVhLibrarySoundNames, 29, "eCrewOk01"},
      {zVhLibrarySoundNames, 71, "eCrewPirateDestroyed07"}, {zVhLibraryMusicNames, 9, "eGameplay_10"},
      {zVhLibraryMusicNames, 12, "eBoss"},              {zVhLibraryParticleNames, 6, "Std Thruser Retro"},
      {zVhLibraryFontNames, 2, "eGlowT1_1080"},         {zVhLibraryFontNames, 20, "eRoughT1_600"},
      {zVhLibraryFontNames, 39, "eRoughT5_1440"},       {zVhLibraryHexNames, 22, "Laser Gatling"},
      {zVhLibraryHexNames, 41, "DefenseComplex"},       {zVhSpotLocatorNames, 0, "spot"},
      {zVhSpotLocatorNames, 1, "spot2"},                {zVhPrefabNames, 7, "Prefab07"},
      {zVhHexAngleNames, 5, "300"},                     {zVhHelpBookPageNames, 6, "eHelpBookEnergy"},
      {zVhMenuKeys, 147, "Option_ControlPresskey"},     {zVhMenuKeys, 148, "Option_ControlUnassigned"},
      {zVhMenuKeys, 188, "Objective_Done"},             {zVhMenuKeys, 207, "Credits_CorvidGames"},
      {zVhMenuKeys, 231, "Credits_DevDesc12"},          {zVhMenuKeys, 232, "Credits_LumenHall"},
      {zVhMenuKeys, 257, "Credits_LumeneTitle13"},      {zVhMenuKeys, 263, "Credits_ThanksDesc4"},
      {zVhCardDescKeys, 86, "ShipHexSentry_IonShot_Detail"}, {zVhCardDescKeys, 87, "ShipHexShield_IonShot_Detail2"},
      {zVhCardDescKeys, 88, "ShipHexShield_IonShot_Detail3"}, {zVhCardDescKeys, 89, "ShipHexSentry_IonShot_Note"},
      {zVhNameKeys, 17, "Desc_AI"},                     {zVhAbilityKeys, 5, "AbilityDesc_Recycle"},
      {zVhAchievementIds, 0, "ACHIEVEMENT_DELIVERY_1"}, {zVhAchievementIds, 6, "ACHIEVEMENT_ENGINEERING_1"},
      {zVhAchievementNameKeys, 6, "AchievementName_Garage_1"}, {zVhAchievementDescKeys, 6, "AchievementDesc_Garage_1"},
      {zVhAchievementIds, 29, "ACHIEVEMENT_HIDDEN_5"},  {zVhAchievementNameKeys, 29, "AchievementName_Hidden_5"},
      {zVhAchievementDescKeys, 29, "AchievementDesc_Hidden_5"},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(c.m_pTable[c.m_iIndex]), c.m_pszText) << c.m_pszText;
  // Goes through zVhName with the table and an index; 21 is the last of the 22 materials.
  EXPECT_EQ(Text(zVhName(zVhLibraryMaterialNames, 21)), "Red arrow");
}

TEST(zVhNameTables, AbsentLibrarySlotsAreNamedNone) {
  // The addresses are kept beyond the calls, so the accessors must return references to objects
  // that outlive them.
  const zCStringView* const answers[] = {&zVhLibraryHexName(-1), &zVhLibraryRunEntityName(-1),
                                         &zVhLibraryProjectileName(-1), &zVhLibraryMusicName(-1)};
  for (const zCStringView* v : answers) {
    EXPECT_EQ(Text(*v), "(None)");
    EXPECT_EQ(v->GetLengthWord(), 0xC0000006u);
  }
  // Equal addresses prove that a present slot yields the table entry itself, not a copy. Index 0
  // and index 12, the last of 13 tracks, show that the check for absent slots does not swallow the
  // ends.
  EXPECT_EQ(&zVhLibraryHexName(0), &zVhLibraryHexNames[0]);
  EXPECT_EQ(&zVhLibraryMusicName(12), &zVhLibraryMusicNames[12]);
}

TEST(zVhNameTables, HexNameOfACellReadFromAFileIsCheckedAgainstTheTable) {
  EXPECT_STREQ(zVhGetHexName(1), "CommandBridge");
  // Unlike zVhLibraryHexName, which answers "(None)", this function returns null outside the
  // table. 42 is the table's size, so it is the first index past the end.
  EXPECT_EQ(zVhGetHexName(-1), nullptr);
  EXPECT_EQ(zVhGetHexName(42), nullptr);
}

// Each name and description key belongs to the achievement of the same number: the same group, the
// same number within it.
TEST(zVhNameTables, AchievementKeysFollowTheIdentifiers) {
  for (zSize i = 0; i < std::size(zVhAchievementIds); ++i) {
    const std::string id = Text(zVhAchievementIds[i]);
    const std::string name = Text(zVhAchievementNameKeys[i]);
    // Only the last character is compared because the group words differ: entry 6 is
    // ACHIEVEMENT_ENGINEERING_1 but AchievementName_Garage_1.
    EXPECT_EQ(name.back(), id.back()) << i;
    // Cuts the 16 characters of the name prefix and puts the description prefix in their place:
    // "Garage_1" must give "AchievementDesc_Garage_1".
    EXPECT_EQ(Text(zVhAchievementDescKeys[i]), "AchievementDesc_" + name.substr(std::strlen("AchievementName_"))) << i;
  }
}

TEST(zVhNameTables, TheHudKeyViewsShowTheKeyTables) {
  // The order must follow the values of zEVhKeyTable, since the loop index is cast to it. A new
  // key table needs its pointer added here, or the loop would read past the array.
  const zCStringView* const tables[] = {zVhNameKeys, zVhMenuKeys, zVhCardDescKeys, zVhAbilityKeys,
                                        zVhAchievementNameKeys, zVhAchievementDescKeys};
  for (zUInt32 t = 0; t < zVH_KEY_TABLE_COUNT; ++t) {
    const zSVhKeyTableView& view = zVhKeyTableView(zEVhKeyTable(t));
    // Compares pointers, so a view onto a copy with equal texts would fail.
    EXPECT_EQ(view.m_pKeys, tables[t]) << t;
    EXPECT_EQ(view.m_uCount, kVhKeyTableSizes[t]) << t;
  }
}

}  // namespace
