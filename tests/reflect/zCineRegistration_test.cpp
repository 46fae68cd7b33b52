// The cinematics classes in the program's registry: the unit's list in its table's order, every
// built class under its id and parent with flag 0x40 on the interfaces alone; the labels, icons and
// versions of the bloc base and the cinematic (the main unit's list) and of the built blocs.
#include "reflect/zCineUnitTypes.h"

#include "engine/cine/zCineBloc.h"
#include "engine/cine/zCinematic.h"
#include "engine/cine/zFloatNoiseCineBloc.h"
#include "engine/cine/zFloatRampCineBlocs.h"
#include "zProgramStartup.h"

#include <gtest/gtest.h>

#include <iostream>
#include <iterator>
#include <string>

namespace {

// Compares the cinematics classes in the running registry with tables written out by hand. The
// unit's own list macro is expanded into kCrQueue with a name and a built flag for each row, and
// kCrClasses gives the expected id, parent and kind at the same index. Both tests start the
// registry before they look anything up. The first checks order, identity and flags, and tolerates
// an absent class when its row is held for later; the second checks labels, icons and versions,
// and makes one cinematic through its meta class.
struct CrListRow {
  const char* name;
  bool built;
};

// The comma belongs to the macro, so the list expands straight into array elements. #T turns the
// class name into text without needing the class to be declared, which lets held classes be listed
// too.
#define Z_CR_ROW(T) CrListRow{#T, true},
#define Z_CR_LATER(T) CrListRow{#T, false},
const CrListRow kCrQueue[] = {Z_CINE_UNIT_CLASSES(Z_CR_ROW, Z_CR_LATER)};
#undef Z_CR_ROW
#undef Z_CR_LATER

struct CrClassRow {
  const char* name;
  zUInt32 id;
  const char* parent;
  // Whether the abstract flag is expected on the class.
  bool interface;
};

// The first 18 rows share their index with kCrQueue, so a class added to the unit's list needs its
// row at the same place here. The rows after those lie beyond the list and have no built flag to
// excuse them.
const CrClassRow kCrClasses[] = {
    {"zIDurationCineBloc", 0x1391cfd, "zICineBloc", true},
    {"zIFloatRampCineBloc", 0x726ad78, "zIDurationCineBloc", true},
    {"zCFloatNoiseMethodCineBloc", 0x726b24a, "zIDurationCineBloc", false},
    {"zCFloatRampMethodCineBloc", 0x726b249, "zIFloatRampCineBloc", false},
    {"zCInputPadVibrationCineBloc", 0x726b24b, "zIFloatRampCineBloc", false},
    {"zIPictureDurationCineBloc", 0x1391cfe, "zIDurationCineBloc", true},
    {"zCPictureCineBlocFadeIn", 0x6a2ca1e, "zIPictureDurationCineBloc", false},
    {"zCPictureCineBlocFadeOut", 0x6a2ca1f, "zIPictureDurationCineBloc", false},
    {"zICineBloc2dElement", 0x2509193, "zICineBloc", true},
    {"zCCineBloc2dText", 0x25091a6, "zICineBloc2dElement", false},
    {"zCCineBloc2dPicture", 0x2509471, "zICineBloc2dElement", false},
    {"zCCineBlocBlackBars", 0x72d7a61, "zICineBloc", false},
    {"zCAnimatic", 0x681af8a, "zISerializable", false},
    {"zCAlternateAnimatic", 0x681af8b, "zCAnimatic", false},
    {"zCAnimaticsGroup", 0x681af8c, "zISerializable", false},
    {"zCAnimaticsSet", 0x681af8d, "zISerializable", false},
    {"zCAnimaticsPlayer", 0x72509ca, "zISerializable", false},
    {"zCAnimaticsGroupProbabilities", 0x7883d1a, "zISerializable", false},
    // Queued by the main unit's list.
    {"zICineBloc", 0x1391cfc, "zISerializable", true},
    {"zCCinematic", 0x1391c54, "zISerializable", false},
};

TEST(zCineRegistration, TheListHoldsTheTableInOrderAndEveryBuiltClassHasItsIdParentAndFlags) {
  zStartProgramRegistry();
  // Fatal, because the loop below uses one index for both tables.
  ASSERT_EQ(std::size(kCrQueue), 18u);
  for (size_t i = 0; i < std::size(kCrQueue); ++i) EXPECT_EQ(std::string(kCrQueue[i].name), kCrClasses[i].name) << i;

  std::string pending;
  for (size_t i = 0; i < std::size(kCrClasses); ++i) {
    const CrClassRow& row = kCrClasses[i];
    SCOPED_TRACE(row.name);
    zCMetaClass* meta = zTestFindClass(row.name);
    if (!meta) {
      // An absent class passes if its row is marked as held. The index test comes first, so rows
      // past the end of kCrQueue fail without reading beyond it.
      EXPECT_TRUE(i < std::size(kCrQueue) && !kCrQueue[i].built) << "announced, yet not built";
      pending += std::string(" ") + row.name;
      continue;
    }
    if (i < std::size(kCrQueue)) {
      // The opposite mismatch: once a class is built, its row has to move to the built form of the
      // list.
      EXPECT_TRUE(kCrQueue[i].built) << "built, yet its row is held for later";
    }
    EXPECT_EQ(meta->GetId(), row.id);
    // Looking up by id must lead to the same object as looking up by name.
    EXPECT_EQ(zCMetaClassLister::Get().FindById(row.id), meta);
    // Stops the test before a null parent is used on the next line.
    ASSERT_NE(meta->GetParent(), nullptr);
    EXPECT_STREQ(meta->GetParent()->GetName().GetText(), row.parent);
    // Tested both ways: an interface without the flag fails, and so does a concrete class that has
    // it.
    EXPECT_EQ(meta->HasFlags(zMETA_ABSTRACT), row.interface);
    EXPECT_FALSE(meta->HasFlags(zMETA_NATIVE));
  }
  // Printed for information; pending classes do not fail the test.
  std::cout << "[ pending  ] classes of the cinematics table not built yet:" << pending << "\n";
}

TEST(zCineRegistration, TheBlocBaseTheCinematicAndTheBuiltBlocsCarryTheirLabelsIconsVersionsAndMembers) {
  zStartProgramRegistry();
  const struct {
    zCMetaClass* meta;
    const char* label;
    const char* icon;
    zUInt16 minor;
  } cases[] = {
      {zICineBloc::GetStaticMetaClass(), "Cinematic bloc", "@ui\\icon_component.png", 3},
      {zCCinematic::GetStaticMetaClass(), "Cinematic", "@ui\\cine-go.png", 2},
      // Sets no icon of its own: it shows the bloc base's.
      {zIDurationCineBloc::GetStaticMetaClass(), "Duration cinematic bloc", "@ui\\icon_component.png", 0},
      {zIFloatRampCineBloc::GetStaticMetaClass(), "Float ramp", "ui\\icon_line3d_64_line.png", 0},
      {zCFloatNoiseMethodCineBloc::GetStaticMetaClass(), "Invoke GO method with float noise", "@ui\\16-script.png", 1},
      {zCFloatRampMethodCineBloc::GetStaticMetaClass(), "Invoke GO method along float ramp", "@ui\\16-script.png", 0},
      {zCInputPadVibrationCineBloc::GetStaticMetaClass(), "Input pad vibration along float ramp", "@ui\\16-pad.png", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_STREQ(c.meta->GetLabel().GetText(), c.label);
    EXPECT_STREQ(c.meta->GetIcon().GetText(), c.icon);
    // The major version is 1 for every row, so the table holds just the minor one.
    EXPECT_EQ(c.meta->GetVersion().m_u16Major, 1u);
    EXPECT_EQ(c.meta->GetVersion().m_u16Minor, c.minor);
  }
  // A cinematic is made and copied through its meta class; the bloc base never is.
  zCMetaClass* cinematic = zCCinematic::GetStaticMetaClass();
  void* made = zNewInstance(*cinematic);
  ASSERT_NE(made, nullptr);
  // The player inside a new cinematic points back at the object that contains it, which shows that
  // the constructor ran and did not merely get memory.
  EXPECT_EQ(static_cast<zCCinematic*>(made)->m_oPlayer.m_pCinematic, made);
  // Released through the meta class that made it, after the last use of the pointer.
  zDeleteInstance(*cinematic, made);
}

}  // namespace
