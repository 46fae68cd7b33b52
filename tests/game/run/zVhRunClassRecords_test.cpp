// The class records of the run's classes whose behaviour lies elsewhere: each announced once under
// its id and base, constructing and copying through the registry only where allowed, the run's three
// records found by id without a class-id operation, and saved objects rebuilt by their id.

#include "common/reflection/zMetaClass.h"
#include "common/reflection/zObjectSerialization.h"
#include "game/run/zVhProjectileSettings.h"
#include "game/run/zVhRunData.h"
#include "game/run/zVhRunPlay.h"
#include "game/board/zVhRunScore.h"
#include "reflect/zProgramStartup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// One expected row for a class: its registered name and id, the name of its direct base, and which
// operations its record offers. A class may allow one operation without the other, as
// zCVhProjectile does with copying but no construction.
struct zSRecord {
  const char* name;
  zUInt32 id;
  const char* parent;  // null for a root
  // Whether the record holds a construct function. Where it is false, zNewInstance gives null.
  bool constructs;
  // Whether the record holds a copy function. Where it is false, CopyConstruct gives null and
  // writes nothing.
  bool copies;
};

// clang-format off
const zSRecord kRecords[] = {
    {"zCVhRunManager", 0x3fb4656, nullptr, true, false},
    {"zCVhGameScene", 0x22b2, "zCGameScene", true, false},
    {"zCVhRunCollisionManager", 0x28cc61e, nullptr, true, false},
    {"zCVhCollisionSettings", 0x2bd76e8, "zISerializable", true, true},
    {"zCVhProjectileManager", 0x54863ae, nullptr, true, false},
    {"zCVhBonusManager", 0x4f82c86, nullptr, true, false},
    {"zCVhRunGs", 0x295cef5, "zIGameState", true, false},
    {"zCVhRunCamera", 0xb3368e, "zISerializable", true, true},
    {"zCVhRunPlay", 0x2c89e8f, nullptr, true, false},
    {"zCVhRunScore", 0x2c9794f, nullptr, true, false},
    {"zCVhRunData", 0x88c258, nullptr, true, true},
    {"zCVhGlowRenderLayer", 0x5022abc, "zCViewRenderLayer", true, false},
    {"zCVhProjectileSettings", 0x2bde060, "zISerializable", true, false},
    {"zCVhProjectileLaserSettings", 0x2e381f8, "zCVhProjectileSettings", true, false},
    {"zCVhProjectileTorpedoSettings", 0x2e6d506, "zCVhProjectileSettings", true, false},
    {"zCVhProjectileMissileSettings", 0x2a837d8, "zCVhProjectileSettings", true, false},
    {"zCVhProjectile", 0x4745683, nullptr, false, true},
    {"zCVhProjectileLaser", 0x23d0423, "zCVhProjectile", false, true},
    {"zCVhProjectileTorpedo", 0x23d054f, "zCVhProjectile", false, false},
    {"zCVhProjectileMissile", 0x23d03f8, "zCVhProjectile", false, false},
    {"zCVhBonusGo", 0x2a4887d, "zCPosRotGo", true, false},
    {"zCHexCell", 0x53e96f9, "zISerializable", true, true},
    {"zCGoComponent", 0x3aad34, "zIGameAtom", true, false},
    {"zCGoCptGeometry", 0x3af12a, "zCGoComponent", true, false},
    {"zICameraModifier", 0x69bfe38, nullptr, false, false},
};
// clang-format on

std::string NameOf(const zCMetaClass* meta) {
  return meta ? std::string(meta->GetName().GetText(), meta->GetName().GetLength()) : "(none)";
}

}  // namespace

TEST(zVhRunClassRecords, EachRunClassIsAnnouncedOnceUnderItsIdAndBase) {
  // Fills the registry before it is read. Each test here does this first, so any of them can run
  // alone.
  zStartProgramRegistry();
  const zCMetaClassLister& lister = zCMetaClassLister::Get();
  for (const zSRecord& r : kRecords) {
    SCOPED_TRACE(r.name);
    zUInt32 named = 0;
    // Counts over the complete list because a lookup by id returns a single record and would not
    // reveal a second announcement under the same name.
    for (const zCMetaClass* meta : lister.GetClasses()) named += NameOf(meta) == r.name ? 1 : 0;
    EXPECT_EQ(named, 1u) << "announced once";
    const zCMetaClass* meta = lister.FindById(r.id);
    // Has to stop the test here, since the checks that follow read through the pointer.
    ASSERT_NE(meta, nullptr);
    EXPECT_EQ(NameOf(meta), r.name);
    // A null parent on either side becomes "(none)", so a root class that gained a base fails just
    // as a derived class that lost one.
    EXPECT_EQ(NameOf(meta->GetParent()), r.parent ? r.parent : "(none)");
    EXPECT_EQ(meta->m_pfnConstruct != nullptr, r.constructs);
    EXPECT_EQ(meta->m_pfnCopy != nullptr, r.copies);
    // Expected for every row, including the classes the registry cannot construct.
    EXPECT_NE(meta->m_pfnDestroy, nullptr);
  }
}

TEST(zVhRunClassRecords, TheRunsRecordsAreFoundByIdWithoutAClassIdOperation) {
  zStartProgramRegistry();
  const zCMetaClassLister& lister = zCMetaClassLister::Get();
  // Compares addresses, not names: the lookup must return the very record the class itself hands
  // out.
  EXPECT_EQ(lister.FindById(0x2c89e8f), zCVhRunPlay::GetStaticMetaClass());
  EXPECT_EQ(lister.FindById(0x2c9794f), zCVhRunScore::GetStaticMetaClass());
  EXPECT_EQ(lister.FindById(0x88c258), zCVhRunData::GetStaticMetaClass());
  // Nothing asks an instance for its class: the records answer themselves.
  for (const zCMetaClass* meta : {zCVhRunPlay::GetStaticMetaClass(), zCVhRunScore::GetStaticMetaClass(),
                                  zCVhRunData::GetStaticMetaClass()})
    EXPECT_EQ(meta->m_pfnClassOf, nullptr) << NameOf(meta);
  EXPECT_STREQ(zCVhRunPlay::GetStaticMetaClass()->GetLabel().GetText(), "Run Play");
  EXPECT_STREQ(zCVhRunScore::GetStaticMetaClass()->GetLabel().GetText(), "Run Score");

  // Made and destroyed through the registry: a fresh run data record starts with no speed class.
  void* data = zNewInstance(*lister.FindById(0x88c258));
  ASSERT_NE(data, nullptr);
  // The value 3 stands for no speed class, so a zeroed record would not pass as a fresh one.
  EXPECT_EQ(static_cast<zCVhRunData*>(data)->m_uSpeedClass, 3u);
  // An instance made through the registry is a plain void pointer, so it must be given back
  // together with the record of its own class.
  zDeleteInstance(*zCVhRunData::GetStaticMetaClass(), data);
  // The ids of the play and score records, which go through the same making and destroying as the
  // run data.
  for (zUInt32 id : {0x2c89e8fu, 0x2c9794fu}) {
    void* record = zNewInstance(*lister.FindById(id));
    EXPECT_NE(record, nullptr);
    zDeleteInstance(*lister.FindById(id), record);
  }
}

TEST(zVhRunClassRecords, SavedObjectsAreRebuiltByTheirIds) {
  zStartProgramRegistry();
  const zCMetaClassLister& lister = zCMetaClassLister::Get();
  zCVhProjectileLaserSettings laser;
  zCString text;
  // The object is saved through its address alone; the text has to carry the class id, because the
  // load below is told nothing about the type.
  ASSERT_TRUE(zSaveSingleObjectToText(&laser, text));
  zISerializable* loaded = nullptr;
  ASSERT_TRUE(zLoadSingleObjectFromText(text, loaded));
  ASSERT_NE(loaded, nullptr);
  // The loader returns a base pointer, so the id is what proves that the laser settings were
  // rebuilt and not just their base class.
  EXPECT_EQ(loaded->GetClassId(), 0x2e381f8u);
  // Taken from the object while it is alive, because the deletion below needs the record of the
  // actual class and not that of the zISerializable pointer. The caller owns the loaded object.
  zCMetaClass* meta = loaded->GetMetaClass();
  EXPECT_EQ(NameOf(meta->GetParent()), "zCVhProjectileSettings");
  zDeleteInstance(*meta, loaded);

  // A live projectile's id names the projectile base, which the registry never builds itself.
  const zCMetaClass* projectile = lister.FindById(0x4745683);
  ASSERT_NE(projectile, nullptr);
  EXPECT_EQ(NameOf(projectile), "zCVhProjectile");
  EXPECT_EQ(zNewInstance(*projectile), nullptr);
}

TEST(zVhRunClassRecords, CopyingARunManagerThroughTheRegistryRefusesAndCreatesNothing) {
  zStartProgramRegistry();
  const zCMetaClass* manager = zCMetaClassLister::Get().FindById(0x3fb4656);
  ASSERT_NE(manager, nullptr);
  // Every byte gets a known pattern, and there is room for a whole manager, so a copy that started
  // and then gave up would leave traces.
  std::vector<unsigned char> storage(manager->GetSize() + manager->GetAlignment(), 0xA5);
  // A real manager serves as the source, so the refusal cannot be put down to a missing one.
  void* source = zNewInstance(*manager);
  ASSERT_NE(source, nullptr);
  // The manager's record has no copy function, and the null result is how a caller learns that no
  // object was made.
  EXPECT_EQ(manager->CopyConstruct(storage.data(), source), nullptr);
  for (unsigned char b : storage) ASSERT_EQ(b, 0xA5) << "nothing was written";
  zDeleteInstance(*manager, source);
}
