/*
 * Saves design data objects, loads the text back and compares the members, and checks when
 * settings hooks run relative to their owner's registration. Files of older format versions are
 * made by editing a freshly saved text: the version label is replaced and members are inserted or
 * cut out, so the loader's version branches are exercised without stored samples. Each test starts
 * the program registry before it saves, loads or registers anything. The two bonus helpers work as
 * a pair: one fills a record with known values and the other checks them after a load.
 */
#include "game/run/zVhDesignDataGo.h"

#include "engine/components/zGoCptParticle.h"

#include "reflect/zProgramStartup.h"
#include "game/run/zVhRunCollision.h"
#include "game/ship/zVhShipHexGo.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

#include <string>

TEST(zVhProjectileGo, ALaserRoundTripKeepsItsSettings) {
  zStartProgramRegistry();
  zCVhProjectileLaserGo source;
  source.m_sGoName = "Laser_SmallRed"_zl;
  source.m_v3InitPos = zCVec3(1.0f, 2.0f, 3.0f);
  source.m_oProjectileSettings.m_fDamagePoint = 7.5f;
  source.m_oProjectileSettings.m_bIonDamage = true;
  const std::string text = zTestSaveText(source);
  EXPECT_NE(text.find("m_oProjectileSettings=zCVhProjectileLaserSettings"), std::string::npos) << text;
  zCVhProjectileLaserGo loaded;
  ASSERT_TRUE(zTestLoadText(loaded, text));
  EXPECT_EQ(loaded.m_v3InitPos, zCVec3(1.0f, 2.0f, 3.0f));
  // GetSettings must lead to the loaded object's own embedded record, not to that of the source.
  EXPECT_EQ(loaded.GetSettings(), &loaded.m_oProjectileSettings);
  EXPECT_EQ(loaded.m_oProjectileSettings.m_fDamagePoint, 7.5f);
  EXPECT_TRUE(loaded.m_oProjectileSettings.m_bIonDamage);
  // Saving the loaded object again and comparing the whole text also covers members that have no
  // check of their own.
  EXPECT_EQ(zTestSaveText(loaded), text);
}

// Version 1.2 of the interface wrote two temporaries and a collision record after the placement.
TEST(zVhProjectileGo, AnInterfaceVersion2FileLoads) {
  zStartProgramRegistry();
  zCVhProjectileMissileGo source;
  source.m_oProjectileSettings.m_fDamagePoint = 4.0f;
  std::string text = zTestSaveText(source);
  const std::string current = "zIVhProjectileGo[33849985](1.3)";
  const size_t version = text.find(current);
  // The label carries the interface's current version, so raising that version stops the test here
  // until the text is brought up to date.
  ASSERT_NE(version, std::string::npos) << text;
  text.replace(version, current.size(), "zIVhProjectileGo[33849985](1.2)");
  // The old members go between the rotation and the settings.
  zCVhCollisionSettings collision;
  const std::string record = zTestSaveText(collision);
  // Finds the start of the settings line, so the old members go in ahead of its indentation and
  // not in the middle of the line.
  const size_t settings = text.rfind('\n', text.find("m_oProjectileSettings=")) + 1;
  std::string old = "\tfloat|fTemp=1.000000\n\tfloat|fTemp=2.000000\n";
  const size_t open = record.find("{\n"), close = record.rfind("}");
  // Turns the stand-alone record into a member: the part between "Object=" (7 characters) and the
  // opening brace becomes the value of oColSet.
  old += "\toColSet=" + record.substr(record.find("Object=") + 7, open - record.find("Object=") - 7) + "\t{\n";
  // Skips the brace and its line break, 2 characters, and copies the body up to the last closing
  // brace. The inner lines keep the indentation they had as a stand-alone record.
  old += record.substr(open + 2, close - open - 2) + "\t}\n";
  text.insert(settings, old);
  zCVhProjectileMissileGo loaded;
  ASSERT_TRUE(zTestLoadText(loaded, text)) << text;
  // The settings follow the old members in the text, so the damage of 4 arrives only if the loader
  // has read past the two floats and the collision record.
  EXPECT_EQ(loaded.m_oProjectileSettings.m_fDamagePoint, 4.0f);
}

namespace {

// Whether the owner was registered when each settings hook ran.
struct zSHookSeen {
  // -1 means the hook never ran, which keeps a missing call apart from 0, owner not registered,
  // and 1, owner registered.
  int registerSeen = -1, unregisterSeen = -1;
  // A null owner is noted as 0, the same as an unregistered one.
  void Note(int& seen, zCGameObject* owner) { seen = owner && owner->IsRegistered() ? 1 : 0; }
};

class zCSeenEntitySettings : public zCVhRunEntitySettings {
 public:
  void Register(zCGameObject* owner) override {
    zCVhRunEntitySettings::Register(owner);
    m_oSeen.Note(m_oSeen.registerSeen, owner);
  }
  void Unregister(zCGameObject* owner) override { m_oSeen.Note(m_oSeen.unregisterSeen, owner); }
  zSHookSeen m_oSeen;
};

class zCSeenHexSettings : public zCVhShipHexSettings {
 public:
  void Register(zCGameObject* owner) override {
    zCVhShipHexSettings::Register(owner);
    m_oSeen.Note(m_oSeen.registerSeen, owner);
  }
  // The state is noted before the base version runs, so the note shows the owner as it was when
  // the hook was entered.
  void Unregister(zCGameObject* owner) override {
    m_oSeen.Note(m_oSeen.unregisterSeen, owner);
    zCVhShipHexSettings::Unregister(owner);
  }
  zSHookSeen m_oSeen;
};

// Kinds as the entity and hex code make them: the settings embedded and set by the constructor.
class zCSeenEntityGo : public zIVhRunEntityGo {
 public:
  // The base class works through m_pSettings, so pointing it at the embedded member is what makes
  // the recording overrides run. The pointer refers to this very object, so a member-wise copy
  // would still point into the source.
  zCSeenEntityGo() { m_pSettings = &m_oSettings; }
  zCSeenEntitySettings m_oSettings;
};
class zCSeenHexGo : public zIVhShipHexGo {
 public:
  zCSeenHexGo() { m_pSettings = &m_oSettings; }
  zCSeenHexSettings m_oSettings;
};

}  // namespace

// The settings of a run entity or a hex see their game object unregistered when they register and
// still registered when they unregister.
TEST(zVhDesignDataGo, RunEntityAndHexSettingsHookInBeforeTheirObjectRegistersAndBeforeItLeaves) {
  zStartProgramRegistry();
  zCSeenEntityGo entity;
  entity.Register();
  EXPECT_EQ(entity.m_oSettings.m_pOwner, &entity);
  entity.Unregister();
  zCSeenHexGo hex;
  hex.Register();
  hex.Unregister();
  // The list copies both records, so it has to be built after both objects have registered and
  // unregistered.
  for (const zSHookSeen& seen : {entity.m_oSettings.m_oSeen, hex.m_oSettings.m_oSeen}) {
    EXPECT_EQ(seen.registerSeen, 0);
    EXPECT_EQ(seen.unregisterSeen, 1);
  }
}

namespace {

// The values differ from one another, so two swapped members would show, and each is exact in
// binary, so the checks can compare with plain equality. Returns its argument so that it can be
// passed on directly.
zCVhBonusSettings& FilledBonus(zCVhBonusSettings& s) {
  s.m_fMass = 2.0f;
  s.m_iBonusId = 4;
  s.m_fBonusValue = 12.5f;
  s.m_fMagnetizeSpeed = 44.0f;
  s.m_oCohesionDef.m_fRadius = 3.0f;
  s.m_oSeparationDef.m_fWeight = 0.25f;
  s.m_fMagnetizeWeight = 1.5f;
  s.m_fBrakeWeight = 0.75f;
  s.m_oParticles.SetParticlePerSecond(33.0f);
  return s;
}

// Leaves out the particle rate, because a 1.1 file does not carry it; the callers check that
// themselves.
void ExpectBonusFilled(const zCVhBonusSettings& s) {
  EXPECT_EQ(s.m_fMass, 2.0f);
  EXPECT_EQ(s.m_iBonusId, 4);
  EXPECT_EQ(s.m_fBonusValue, 12.5f);
  EXPECT_EQ(s.m_fMagnetizeSpeed, 44.0f);
  EXPECT_EQ(s.m_oCohesionDef.m_fRadius, 3.0f);
  EXPECT_EQ(s.m_oSeparationDef.m_fWeight, 0.25f);
  EXPECT_EQ(s.m_fMagnetizeWeight, 1.5f);
  EXPECT_EQ(s.m_fBrakeWeight, 0.75f);
}

TEST(zVhBonusSettings, RoundTripsInBothFormatsAndVersion1HasNoParticles) {
  zStartProgramRegistry();
  zCVhBonusSettings source;
  FilledBonus(source);
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    zCVhBonusSettings loaded;
    const std::string saved = format.pfnSave(source);
    ASSERT_TRUE(format.pfnLoad(loaded, saved));
    ExpectBonusFilled(loaded);
    EXPECT_EQ(loaded.m_oParticles.GetParticlePerSecond(), 33.0f);
  }
  // A file of 1.1 ends before the particles: they keep what a new component holds.
  std::string text = zTestSaveText(source);
  // The base class name is part of the search text, so the label replaced is the one in front of
  // that base and not another class's 1.2.
  const std::string version = "](1.2)|zCVhSteeringEntitySettings";
  ASSERT_NE(text.find(version), std::string::npos) << text;
  text.replace(text.find(version), version.size(), "](1.1)|zCVhSteeringEntitySettings");
  const size_t particles = text.find("\tm_oParticles=");
  ASSERT_NE(particles, std::string::npos) << text;
  // Cuts from the particles member up to the last closing brace, which stays so that the record
  // still ends properly.
  text.erase(particles, text.rfind("}\n") - particles);
  zCVhBonusSettings old;
  ASSERT_TRUE(zTestLoadText(old, text)) << text;
  ExpectBonusFilled(old);
  // The expected rate is taken from a new object, so the test holds when the default changes.
  zCVhBonusSettings fresh;
  EXPECT_EQ(old.m_oParticles.GetParticlePerSecond(), fresh.m_oParticles.GetParticlePerSecond());
}

TEST(zVhBonusSettings, TruncatedInputFailsWithOneErrorLine) {
  zStartProgramRegistry();
  zCVhBonusSettings source;
  zExpectEveryCutFailsWithOneErrorLine(FilledBonus(source));
}

TEST(zVhBonusGo, SavesItsRecordUnderItsName) {
  zStartProgramRegistry();
  zCVhBonusGo source;
  FilledBonus(source.m_oBonusSettings);
  const std::string text = zTestSaveText(source);
  EXPECT_NE(text.find("m_oBonusSettings=zCVhBonusSettings"), std::string::npos) << text;
  zCVhBonusGo loaded;
  ASSERT_TRUE(zTestLoadText(loaded, text));
  ExpectBonusFilled(loaded.m_oBonusSettings);
  EXPECT_EQ(loaded.GetBonusSettings(), &loaded.m_oBonusSettings);
}

}  // namespace
