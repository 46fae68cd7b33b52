// The hex kinds' game objects and settings as the level loader and the editor meet them.
#include "common/reflection/zLoadReport.h"
#include "common/reflection/zMetaClassLister.h"
#include "common/reflection/zRecordingSerializer.h"
#include "game/ship/zVhShipHexCargo.h"
#include "game/ship/zVhShipHexCommand.h"
#include "game/ship/zVhShipHexEmpty.h"
#include "game/ship/zVhShipHexFactory.h"
#include "game/ship/zVhShipHexPowerGen.h"
#include "game/ship/zVhShipHexShield.h"
#include "game/ship/zVhShipHexThruster.h"
#include "reflect/zProgramStartup.h"
#include "zOldVersionFile.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Each kind ties three classes together by id: the game object, the settings inside it and the hex
// those settings make. goMinor is the minor version expected of the game object's class.
struct KindCase {
  const char* name;
  zUInt32 goId;
  zUInt32 settingsId;
  zUInt32 hexId;
  const char* label;
  zUInt16 goMinor;
};

const KindCase kKinds[] = {
    {"zCVhShipHexCommandGo", 0x660a3, 0x2ba86f4, 0x4bf160f, "Ship Hex - Command", 1},
    {"zCVhShipHexFactoryGo", 0x79a4f, 0x2bab9bc, 0x4bf1309, "Ship Hex - Factory", 1},
    {"zCVhShipHexCargoGo", 0x6ae9a22, 0x28e54e4, 0x4b9da37, "Ship Hex - Cargo", 0},
    {"zCVhShipHexEmptyGo", 0x15b607, 0xbbdaec, 0x4bf33c0, "Ship Hex - Empty", 1},
    {"zCVhShipHexGo", 0x15e09b, 0x2b93128, 0x47544cb, "Ship Hex - Std", 1},
    {"zCVhShipHexPowerGenGo", 0x4dcc9, 0x2ba6df4, 0x4bfba1f, "Ship Hex - Power Generator", 1},
    {"zCVhShipHexThrusterGo", 0x874bc3, 0x2ba875a, 0x10d0a8f, "Ship Hex - Thruster", 1},
    {"zCVhShipHexShieldGo", 0x87a857, 0x2b974be, 0x10d1223, "Ship Hex - Shield", 1},
};

// The object came from its class's factory, so it is given back through the same class, looked up
// from the object itself since the pointer has only the base type.
struct zSDeleteObject {
  void operator()(zISerializable* object) const { zDeleteInstance(*object->GetMetaClass(), object); }
};
using zTObject = std::unique_ptr<zISerializable, zSDeleteObject>;

// An unknown id records a failure and gives a null pointer instead of ending the test, so callers
// check the result before they use it.
zTObject MakeById(zUInt32 id) {
  zCMetaClass* meta = zCMetaClassLister::Get().FindById(id);
  EXPECT_NE(meta, nullptr) << std::hex << id;
  return zTObject(meta ? static_cast<zISerializable*>(zNewInstance(*meta)) : nullptr);
}

// The reference form of the cast throws std::bad_cast if the object is no hex kind, so there is no
// null to check for.
zIVhShipHexGo& AsHexGo(zISerializable& object) { return dynamic_cast<zIVhShipHexGo&>(object); }

}  // namespace

TEST(zVhShipHexKindGo, EachKindIsMadeByIdWithItsSettingsAndMakesItsOwnHex) {
  zStartProgramRegistry();
  for (const KindCase& c : kKinds) {
    SCOPED_TRACE(c.name);
    zTObject object = MakeById(c.goId);
    ASSERT_NE(object, nullptr);
    zCMetaClass* meta = object->GetMetaClass();
    EXPECT_STREQ(meta->m_sName.GetText(), c.name);
    EXPECT_STREQ(meta->m_sLabel.GetText(), c.label);
    EXPECT_STREQ(meta->GetIcon().GetText(), "@ui\\beacon-16.png");
    EXPECT_EQ(meta->GetVersion().m_u16Minor, c.goMinor);
    zCVhShipHexSettings* settings = AsHexGo(*object).GetShipHexSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->GetClassId(), c.settingsId);
    // The caller owns the new hex, which keeps a plain pointer back to the settings. It is
    // declared after the object that holds them and so is destroyed first.
    std::unique_ptr<zCVhShipHex> hex(settings->CreateHex());
    EXPECT_EQ(hex->GetClassId(), c.hexId);
    EXPECT_EQ(hex->m_pSettings, settings);
  }
}

TEST(zVhShipHexKindGo, EachKindRoundTripsInBothFormatsAndEveryCutFailsWithOneErrorLine) {
  zStartProgramRegistry();
  for (const KindCase& c : kKinds) {
    SCOPED_TRACE(c.name);
    zTObject source = MakeById(c.goId);
    ASSERT_NE(source, nullptr);
    zIVhShipHexGo& go = AsHexGo(*source);
    // One value on the game object and two in its settings are moved off their defaults, so a load
    // that skipped either part would show.
    go.m_sGoName = "kind"_zl;
    go.GetShipHexSettings()->m_fStructurePoint = 321.0f;
    go.GetShipHexSettings()->m_uCargoValue = 7;
    for (const zSTestFormat& format : kTestFormats) {
      SCOPED_TRACE(format.pszName);
      const std::string saved = format.pfnSave(*source);
      zTObject loaded = MakeById(c.goId);
      ASSERT_TRUE(format.pfnLoad(*loaded, saved));
      // Saving the loaded object again and comparing the whole text covers every saved value at
      // once, including the cargo value, which is not looked at on its own.
      EXPECT_EQ(format.pfnSave(*loaded), saved);
      EXPECT_EQ(AsHexGo(*loaded).GetShipHexSettings()->m_fStructurePoint, 321.0f);
    }
    zExpectEveryCutFailsWithOneErrorLine(*source, 3);
  }
}

TEST(zVhShipHexKindGo, SettingsThatFailToLoadFailTheObjectWithItsOwnFieldsRead) {
  zStartProgramRegistry();
  zCVhShipHexCommandGo source;
  source.m_sGoName = "bridge"_zl;
  source.m_v3InitPos = zCVec3(1.0f, 2.0f, 3.0f);
  zCRecordingSerializer saver(true);
  ASSERT_TRUE(source.Serialize(saver));
  // Every value but the settings' last.
  zCRecordingSerializer loader(false);
  for (zCMetaClass* meta : zCMetaClassLister::Get().GetClasses()) {
    // The loader is told that each class was stored at its present version, so nothing is read as
    // an older file and the missing value is the only thing wrong.
    loader.storedVersions[meta->GetId()] = {meta->GetVersion().m_u16Major, meta->GetVersion().m_u16Minor};
  }
  std::vector<std::string> values;
  for (const auto& op : saver.ops) values.push_back(op.value);
  // The settings are written after the object's own fields, so dropping the last value breaks the
  // settings and leaves the name and position whole.
  values.pop_back();
  loader.Feed(values);
  zCVhShipHexCommandGo loaded;
  zExpectRefusedWithOneErrorLine(loaded, loader);
  // A refused load does not roll back: what was read before the failure stays in the object.
  EXPECT_STREQ(loaded.m_sGoName.GetText(), "bridge");
  EXPECT_EQ(loaded.m_v3InitPos.m_fZ, 3.0f);
}

TEST(zVhShipHexKindGo, RegistrationHandsTheSettingsTheirOwnerFirst) {
  zStartProgramRegistry();
  zCVhShipHexCargoGo go;
  // The target is named before registration, so this also takes an effect reference with a name
  // through the whole round from Register to Unregister.
  go.m_oShipHexSettings.m_pClearShieldFx.SetTargetName("fx:clear"_zl);
  go.Register();
  // Both links lead to the game object: the settings resolve names through it, and their sound
  // belongs to it.
  EXPECT_EQ(go.m_oShipHexSettings.m_oNameAccess.m_pParentAccess, &go);
  EXPECT_EQ(go.m_oShipHexSettings.m_oSoundOn.m_pOwner, &go);
  go.PostRegister();
  go.Unregister();
}

TEST(zVhShipHexKindGo, UnregisteringTakesTheSoundsOffTheirOwnerFirst) {
  zStartProgramRegistry();
  zCVhShipHexCommandGo go;
  go.Register();
  // Registering lists five components with the object. Unregistering has to bring the count back
  // to 0, or the list would go on pointing at parts that are no longer registered.
  EXPECT_EQ(go.m_vpComponents.GetCount(), 5u);
  EXPECT_EQ(go.GetSettings(), &go.m_oShipHexSettings);
  go.Unregister();
  EXPECT_EQ(go.m_vpComponents.GetCount(), 0u);
}

TEST(zVhShipHexKindGo, TheBonusObjectIsShownAsABasicEntity) {
  zStartProgramRegistry();
  zCMetaClass* meta = zCMetaClassLister::Get().FindById(0x2a4887d);
  ASSERT_NE(meta, nullptr);
  EXPECT_STREQ(meta->m_sLabel.GetText(), "Basic Entity - Bonus");
  EXPECT_STREQ(meta->GetIcon().GetText(), "@ui\\16-tool-a.png");
}

TEST(zVhShipFrames, TheShipAndHexClassesKeepTheirIdentitiesAndBases) {
  zStartProgramRegistry();
  // A null parent means that the base is not checked, not that there is none. makeable marks the
  // classes that can be created from their id alone.
  struct FrameCase {
    zUInt32 id;
    const char* name;
    const char* parent;
    bool makeable;
  };
  const FrameCase frames[] = {
      {0x2b8d567, "zCVhShipSettings", "zISerializable", true},
      {0x2b8532b, "zCVhPlayerShipSettings", "zCVhShipSettings", true},
      {0x4746c99, "zCVhShip", nullptr, false},
      {0x3fe8d1, "zIVhShipGo", "zCPosRotGo", true},
      {0x47544cb, "zCVhShipHex", nullptr, false},
  };
  for (const FrameCase& c : frames) {
    SCOPED_TRACE(c.name);
    zCMetaClass* meta = zCMetaClassLister::Get().FindById(c.id);
    ASSERT_NE(meta, nullptr);
    EXPECT_STREQ(meta->m_sName.GetText(), c.name);
    if (c.parent) {
      ASSERT_NE(meta->GetParent(), nullptr);
      EXPECT_STREQ(meta->GetParent()->m_sName.GetText(), c.parent);
    }
    // The run-time ship and hex are made from their design and settings, never by id.
    if (!c.makeable) continue;
    zTObject object = MakeById(c.id);
    ASSERT_NE(object, nullptr);
    // Checks the new object's own id as well, so a class registered under one id but making
    // another type is caught.
    EXPECT_EQ(object->GetClassId(), c.id);
  }
  zCMetaClass* node = zCMetaClassLister::Get().FindById(zCVhGlobalPositioningNode::GetStaticClassId());
  ASSERT_NE(node, nullptr);
  EXPECT_STREQ(node->m_sLabel.GetText(), "Global Positioning Node");
}

TEST(zVhShipFrames, ThePlainHexAnswersTheDefaultsAndItsSettingsValues) {
  zStartProgramRegistry();
  zCVhShipHexSettings settings;
  settings.m_uCargoValue = 7;
  settings.m_uSpaceCreditValue = 9;
  // The hex has settings but no ship and was never started, so these getters have to answer
  // without either.
  zCVhShipHex hex(&settings);
  EXPECT_EQ(hex.GetPowerGenerated(), 0);
  EXPECT_EQ(hex.GetInfusePowerGenerated(), 0u);
  EXPECT_EQ(hex.GetShieldPoints(), 0.0f);
  EXPECT_EQ(hex.GetShieldRadius(), 0.0f);
  EXPECT_FALSE(hex.IsShieldHardened());
  EXPECT_FALSE(hex.HasAiNetwork());
  // With no shield to drain, the call only has to return without harm.
  hex.DrainShield();
  // Unlike the answers above, these two come from the settings, and the different values 7 and 9
  // would show a mix-up.
  EXPECT_EQ(hex.GetCargoValue(), 7u);
  EXPECT_EQ(hex.GetSpaceCreditValue(), 9u);
}
