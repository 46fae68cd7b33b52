/*
 * Checks how weapon settings load from older stored versions, what they save now, and which hex
 * they make. The layout tests put a stored record together as a list of text values: what the base
 * class saves, followed by the values an older minor version held. A recording loader is fed that
 * list along with the version numbers to report, and the settings must use it up exactly. The
 * class registry has to be built first in each test, because version lookup and object creation go
 * through it.
 */
#include "game/ship/zVhShipHexWeaponSettings.h"

#include "common/reflection/zLoadReport.h"
#include "common/reflection/zMetaClassLister.h"
#include "common/reflection/zObjectSerialization.h"
#include "common/reflection/zRecordingSerializer.h"
#include "game/ship/zVhShip.h"
#include "game/ship/zVhGunShootSettings.h"
#include "game/ship/zVhShipHexWeapon.h"
#include "zOldVersionFile.h"
#include "zTestSerialize.h"
#include "zVhHexSettingsRegistry.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <typeinfo>
#include <string>
#include <vector>

namespace zvhweaponsettings_test {

// Drops names, kinds and depths and keeps the bare texts in order, which is the form a loader's
// Feed takes.
std::vector<std::string> Values(const std::vector<zCRecordingSerializer::zSOp>& ops) {
  std::vector<std::string> values;
  for (const auto& op : ops) values.push_back(op.value);
  return values;
}

// The values of the base part of a record, as the recording saver writes them.
std::vector<std::string> BaseValues() {
  // The structure point of 321 is a marker: finding it again after a load proves that the base
  // part was read from the right place.
  zCVhShipHexSettings base;
  base.m_fStructurePoint = 321.0f;
  zCRecordingSerializer saver(true);
  EXPECT_TRUE(base.Serialize(saver));
  return Values(saver.ops);
}

std::vector<std::string> AbilityValues() {
  zCVhShipHexSpecialAbilitySettings ability;
  ability.m_fCoolDown = 7.0f;
  zCRecordingSerializer saver(true);
  // Saved as a nested object, not through its own Serialize, so the list holds whatever Object
  // records around the fields as well.
  EXPECT_TRUE(saver.Object(&ability, "a"));
  return Values(saver.ops);
}

// A loader that finds every class at its own version and the weapon settings at 1.minor.
void StoredAs(zCRecordingSerializer& loader, zUInt16 minor) {
  // The weapon entry is written after this loop on purpose, since the loop also stores the class
  // at its current version and would undo the older minor number.
  for (zCMetaClass* meta : zCMetaClassLister::Get().GetClasses()) {
    const zSVersionPair version = meta->GetVersion();
    loader.storedVersions[meta->GetId()] = {version.m_u16Major, version.m_u16Minor};
  }
  loader.storedVersions[zCVhShipHexWeaponSettings::GetStaticClassId()] = {1, minor};
}

// What each stored version holds after the base's values, value kinds in file order.
struct LayoutCase {
  zUInt16 minor;
  std::vector<std::string> kinds;
};

const std::vector<std::string> kFourFloats = {"float", "float", "float", "float"};

std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST(zVhShipHexWeaponSettings, EachOlderVersionConsumesExactlyWhatItStoredAndAVersion6RecordNothing) {
  zBuildHexSettingsTestRegistry();
  const std::vector<std::string> base = BaseValues();
  const std::vector<std::string> ability = AbilityValues();
  // Kinds stand for values in file order, and "object" stands for a whole ability. Version 5
  // therefore has 4 + 3 + 4 + 1 + 1 = 13 kinds, but 12 values plus however many the ability saves.
  const LayoutCase cases[] = {
      {0, Concat({kFourFloats, kFourFloats})},
      {1, Concat({kFourFloats, kFourFloats})},
      {2, Concat({kFourFloats, {"bool"}, kFourFloats})},
      {3, Concat({kFourFloats, {"bool", "bool"}, kFourFloats})},
      {4, Concat({kFourFloats, {"bool", "bool", "bool"}, kFourFloats})},
      {5, Concat({kFourFloats, {"bool", "bool", "bool"}, kFourFloats, {"object"}, {"float"}})},
      {6, {}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.minor);
    // Dropped values that differ from any default, so that a misaligned read would show.
    std::vector<std::string> input = base;
    for (const std::string& kind : c.kinds) {
      if (kind == "object") input.insert(input.end(), ability.begin(), ability.end());
      else input.push_back(kind == "bool" ? "1" : "9.5");
    }
    zCRecordingSerializer loader(false);
    StoredAs(loader, c.minor);
    loader.Feed(input);
    zCVhShipHexWeaponSettings loaded;
    ASSERT_TRUE(loaded.Serialize(loader));
    // Reading too little leaves this index short of the end, so a field forgotten in one version's
    // branch shows here even if the load reports success.
    EXPECT_EQ(loader.nextInput, input.size()) << "every stored value is consumed";
    EXPECT_EQ(loaded.m_fStructurePoint, 321.0f);
    // The kinds read after the base, the ability's own values left out, every one under no name.
    std::vector<std::string> kinds;
    for (size_t i = base.size(); i < loader.ops.size(); ++i) {
      // Entries deeper than the first one after the base belong to the ability. Version 6 adds no
      // entries, so the loop body does not run and the index base.size() is not used past the end.
      if (loader.ops[i].depth > loader.ops[base.size()].depth) continue;
      kinds.push_back(loader.ops[i].kind);
      EXPECT_EQ(loader.ops[i].name, "");
    }
    EXPECT_EQ(kinds, c.kinds);

    // One value short fails, and says so once.
    if (c.kinds.empty()) continue;
    input.pop_back();
    zCRecordingSerializer shortLoader(false);
    StoredAs(shortLoader, c.minor);
    shortLoader.Feed(input);
    zCVhShipHexWeaponSettings cut;
    zExpectRefusedWithOneErrorLine(cut, shortLoader);
  }
}

TEST(zVhShipHexWeaponSettings, SavesOnlyTheBaseAndRoundTripsInBothFormats) {
  zBuildHexSettingsTestRegistry();
  zCVhShipHexWeaponSettings source;
  source.m_fStructurePoint = 321.0f;
  source.m_pImpactFx.SetTargetName("fx:hit"_zl);
  zCRecordingSerializer saver(true);
  ASSERT_TRUE(source.Serialize(saver));
  // Nothing after the base's values (the base's own saved with the same values).
  zCVhShipHexSettings base;
  base.m_fStructurePoint = 321.0f;
  base.m_pImpactFx.SetTargetName("fx:hit"_zl);
  zCRecordingSerializer baseSaver(true);
  ASSERT_TRUE(base.Serialize(baseSaver));
  // Comparing whole lines, not just values, shows that the weapon class adds no field, no name and
  // no nesting to what the base writes.
  EXPECT_EQ(saver.Lines(), baseSaver.Lines());
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    const std::string saved = format.pfnSave(source);
    zCVhShipHexWeaponSettings loaded;
    ASSERT_TRUE(format.pfnLoad(loaded, saved));
    // Saving the loaded object again and comparing the text covers the fields that have no check
    // of their own.
    EXPECT_EQ(format.pfnSave(loaded), saved);
    EXPECT_EQ(loaded.m_fStructurePoint, 321.0f);
  }
}

TEST(zVhShipHexWeaponSettings, EveryCutOfTheSavedFormFailsWithOneErrorLine) {
  zBuildHexSettingsTestRegistry();
  zCVhShipHexWeaponSettings source;
  zExpectEveryCutFailsWithOneErrorLine(source, 3);
}

TEST(zVhShipHexWeaponSettings, ABareWeaponSettingsMakesAPlainHex) {
  zBuildHexSettingsTestRegistry();
  zCVhShipHexWeaponSettings settings;
  std::unique_ptr<zCVhShipHex> hex(settings.CreateHex());
  ASSERT_NE(hex, nullptr);
  // Given a reference to a polymorphic object, typeid names its real class, so a class derived
  // from zCVhShipHex would fail the check.
  const zCVhShipHex& made = *hex;
  EXPECT_EQ(typeid(made), typeid(zCVhShipHex));
  EXPECT_EQ(hex->m_pSettings, &settings);
}

// The hand seeds of the object fuzz targets that older versions wrote load as those versions read.
TEST(zVhShipHexWeaponSettings, TheOlderSeedsOfTheFamilyLoad) {
  zBuildHexSettingsTestRegistry();
  for (const char* name : {"zCVhShipHexWeaponSettings-1.5", "zCVhShipHexWeaponSettings-1.2", "zCVhGunShootSettings-1.0"}) {
    SCOPED_TRACE(name);
    zCTArray<zISerializable*> objects;
    ASSERT_TRUE(zLoadTextSeed(name, objects));
    ASSERT_EQ(objects.GetCount(), 1u);
    // The seeds hold two classes: those that are not weapon settings must be gun settings, whose
    // one older effect name fills m_pShotFx and leaves the continuous one empty.
    if (auto* weapon = dynamic_cast<zCVhShipHexWeaponSettings*>(objects[0])) {
      EXPECT_EQ(weapon->m_fStructurePoint, 250.0f);
    } else {
      auto* gun = dynamic_cast<zCVhGunShootSettings*>(objects[0]);
      ASSERT_NE(gun, nullptr);
      EXPECT_STREQ(gun->m_pShotFx.GetTargetName().GetText(), "fx:shot");
      EXPECT_TRUE(gun->m_pContinuousShotFx.GetTargetName().IsEmpty());
    }
    // The loaded objects belong to the test, and each is deleted through its own meta class
    // because the array knows them only by their interface.
    for (zISerializable* object : objects) zDeleteInstance(*object->GetMetaClass(), object);
  }
}

TEST(zVhShipHexWeapon, AnswersItsOwnClassAndIsAHexOfItsSettings) {
  zBuildHexSettingsTestRegistry();
  zCVhShipHexWeaponSettings settings;
  std::unique_ptr<zCVhShipHex> hex(new zCVhShipHexWeapon(&settings));
  // Pinned as a number, so that a changed class id fails here instead of being compared with
  // itself.
  EXPECT_EQ(hex->GetClassId(), 0x4b8edc6u);
  EXPECT_EQ(hex->GetMetaClass(), zCVhShipHexWeapon::GetStaticMetaClass());
  EXPECT_TRUE(hex->GetMetaClass()->IsKindOf(zCVhShipHex::GetStaticMetaClass()));
  EXPECT_EQ(hex->m_pSettings, &settings);
}

}  // namespace zvhweaponsettings_test
