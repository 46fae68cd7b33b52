#include "common/reflection/zReflectMembers.h"

#include "common/math/zVec.h"
#include "common/reflection/zMetaMember.h"
#include "common/reflection/zRecordingSerializer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A class of version 1.2 whose list holds every kind of row: fields, a saved-only record, a field
// saved since 1.1, a property, a step, and a step only files older than 1.2 held.
class zCMemberListProbe : public zISerializable {
  Z_REFLECT_OBJECT(zCMemberListProbe, zISerializable, 0x7E57A001, concrete)
  Z_REFLECT_MEMBERS

 public:
  bool Serialize(zISerializer& serializer) override;

  zFloat GetHalfSpeed() const { return m_fSpeed / 2; }
  void SetHalfSpeed(zFloat half) { m_fSpeed = half * 2; }

  static bool CountStep(zISerializer&, zCMemberListProbe& probe) {
    ++probe.m_iSteps;
    return true;
  }
  static bool ReadFormerTag(zISerializer& serializer, zCMemberListProbe& probe) {
    return zSerialize(serializer, probe.m_sFormerTag, "m_sTag");
  }

  zFloat m_fSpeed = 1.5f;
  zCVec2 m_v2Where{4.0f, 5.0f};
  zUInt32 m_uCount = 3;
  bool m_bLoop = true;
  zCString m_sFormerTag;
  int m_iSteps = 0;
};

}  // namespace

Z_MEMBER_LIST(zCMemberListProbe,
  Z_FIELD(m_fSpeed, 0x51, "Speed"),
  Z_SAVED(m_v2Where),
  Z_FIELD(m_uCount, 0, nullptr),
  zSince(1, Z_FIELD(m_bLoop, 0x52, nullptr)),
  Z_PROPERTY(GetHalfSpeed, SetHalfSpeed, 0x53, "Half speed"),
  Z_STEP(CountStep),
  zOnlyBefore(2, Z_STEP(ReadFormerTag)))
Z_SERIALIZE_MEMBER_LIST(zCMemberListProbe)

TEST(zReflectMembers, SavingWritesTheSavedRowsInListOrderEachOneLevelDeeper) {
  zCMemberListProbe probe;
  zCRecordingSerializer saver(true);
  ASSERT_TRUE(probe.Serialize(saver));
  // A record names its own fields; rows only older files held are never written.
  const std::vector<std::string> expected = {
      "\tfloat m_fSpeed=1.5", "\t\tfloat m_fX=4", "\t\tfloat m_fY=5", "\tuint m_uCount=3", "\tbool m_bLoop=1",
  };
  EXPECT_EQ(saver.Lines(), expected);
  EXPECT_EQ(probe.m_iSteps, 1);
}

TEST(zReflectMembers, LoadingReadsTheRowsOfTheStoredClassVersion) {
  struct Case {
    zUInt32 storedMinor;
    std::vector<std::string> input;
    bool ok;
    bool loop;
    const char* formerTag;
    zUInt32 count;
  };
  const Case cases[] = {
      // 1.0: no loop flag yet, and the tag that such files held after the members.
      {0, {"2", "1", "1", "7", "old"}, true, true, "old", 7},
      // 1.1: the loop flag, and still the tag.
      {1, {"2", "1", "1", "7", "0", "old"}, true, false, "old", 7},
      // 1.2: the loop flag, no tag.
      {2, {"2", "1", "1", "7", "0"}, true, false, "", 7},
      // The first failing row ends the load; what was read before it stays read.
      {2, {"2", "1", "1", "-7", "0"}, false, true, "", 3},
  };
  for (const Case& c : cases) {
    zCMemberListProbe probe;
    zCRecordingSerializer loader(false);
    loader.storedVersions[zCMemberListProbe::kClassId] = zSStoredVersion{1, c.storedMinor};
    loader.Feed(c.input);
    EXPECT_EQ(probe.Serialize(loader), c.ok) << c.storedMinor;
    EXPECT_EQ(probe.m_fSpeed, 2.0f);
    EXPECT_EQ(probe.m_uCount, c.count) << c.storedMinor;
    EXPECT_EQ(probe.m_bLoop, c.loop) << c.storedMinor;
    EXPECT_STREQ(probe.m_sFormerTag.GetText(), c.formerTag) << c.storedMinor;
    if (c.ok) {
      EXPECT_EQ(loader.nextInput, c.input.size()) << c.storedMinor;
    }
  }
}

TEST(zReflectMembers, DeclaringGivesTheFieldsAndPropertiesInListOrder) {
  zCMetaClass meta;
  zDeclareMemberList(&meta, zCMemberListProbe::GetMemberList());
  // Saved-only rows and steps have no meta record.
  ASSERT_EQ(meta.GetFields().GetCount(), 3u);
  ASSERT_EQ(meta.GetProperties().GetCount(), 1u);
  const zCMetaField* speed = meta.GetFields()[0];
  EXPECT_STREQ(speed->GetName().GetText(), "m_fSpeed");
  EXPECT_EQ(speed->GetId(), 0x51u);
  EXPECT_STREQ(speed->GetLabel().GetText(), "Speed");
  EXPECT_EQ(speed->GetType(), zTMetaTypeOf<zFloat>());
  EXPECT_STREQ(meta.GetFields()[1]->GetName().GetText(), "m_uCount");
  EXPECT_NE(meta.GetFields()[1]->GetId(), 0u);  // the automatic one
  EXPECT_STREQ(meta.GetFields()[2]->GetName().GetText(), "m_bLoop");

  zCMemberListProbe probe;
  EXPECT_EQ(meta.GetFields()[1]->GetAddress(&probe, -1), &probe.m_uCount);
  zCValueHolder half;
  const zFloat four = 4.0f;
  ASSERT_TRUE(half.SetCopy(meta.GetProperties()[0]->GetType(), &four));
  EXPECT_TRUE(meta.GetProperties()[0]->SetValue(&probe, half, -1));
  EXPECT_EQ(probe.m_fSpeed, 8.0f);
  EXPECT_STREQ(meta.GetProperties()[0]->GetName().GetText(), "GetHalfSpeed/SetHalfSpeed");
}

namespace {

// A record that stores its own version word (now 3): the name from 2 on, cleared for older words,
// the flag from 3 on; the editor shows the name first; the data-pass value and the in-place
// record; read whole or not at all.
class zCVersionWordProbe {
  Z_REFLECT_OBJECT(zCVersionWordProbe, zCNullClass, 0x7E57A002, concrete)
  Z_REFLECT_MEMBERS

 public:
  virtual ~zCVersionWordProbe() = default;
  bool Serialize(zISerializer& serializer);

  zUInt32 m_uCount = 3;
  zCString m_sName;
  bool m_bFlag = false;
  zFloat m_fDataOnly = 0.5f;
  zCVec2 m_v2InPlace{4.0f, 5.0f};
};

}  // namespace

Z_MEMBER_LIST(zCVersionWordProbe,
  Z_VERSION_WORD(zInt32, "iVersion", 3),
  Z_FIELD(m_uCount, 0, nullptr),
  zShownAt(0, zSinceOrCleared(2, Z_FIELD(m_sName, 0, nullptr))),
  zSince(3, Z_FIELD(m_bFlag, 0, nullptr)),
  zOnlyInDataPass(Z_SAVED(m_fDataOnly)),
  Z_SAVED_IN_PLACE(m_v2InPlace))
Z_SERIALIZE_MEMBER_LIST_WHOLE(zCVersionWordProbe)

TEST(zReflectMembers, AVersionWordInTheRecordIsWrittenAndDecidesTheVersionedRowsOnLoad) {
  zCVersionWordProbe probe;
  probe.m_sName = "Walk"_zl;
  zCRecordingSerializer saver(true);
  ASSERT_TRUE(probe.Serialize(saver));
  // The in-place record nests its fields from the holder's level, not one below it.
  const std::vector<std::string> expected = {"\tint iVersion=3", "\tuint m_uCount=3", "\tstring m_sName=Walk",
                                             "\tbool m_bFlag=0",  "\tfloat m_fDataOnly=0.5", "\tfloat m_fX=4",
                                             "\tfloat m_fY=5"};
  EXPECT_EQ(saver.Lines(), expected);

  struct Case {
    std::vector<std::string> input;
    bool dataPass;
    bool ok;
    const char* name;  // what a record that held "Stale" keeps
    bool flag;
    zUInt32 count;
    zFloat dataOnly;
  };
  const Case cases[] = {
      {{"3", "7", "Run", "1", "2", "1", "1"}, true, true, "Run", true, 7, 2.0f},
      // Version 2 held no flag, version 1 no name either: the name is cleared, the flag kept.
      {{"2", "7", "Run", "2", "1", "1"}, true, true, "Run", true, 7, 2.0f},
      {{"1", "7", "2", "1", "1"}, true, true, "", true, 7, 2.0f},
      // A negative word is older than any version.
      {{"-4", "7", "2", "1", "1"}, true, true, "", true, 7, 2.0f},
      // Outside the data pass the data-only value is neither read nor touched.
      {{"3", "7", "Run", "0", "1", "1"}, false, true, "Run", false, 7, 0.5f},
      // A record cut short keeps all it had.
      {{"3", "7", "Run", "0"}, true, false, "Stale", true, 3, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input[0] + (c.dataPass ? " data" : " state"));
    zCVersionWordProbe loaded;
    loaded.m_sName = "Stale"_zl;
    loaded.m_bFlag = true;
    zCRecordingSerializer loader(false);
    loader.m_bFlag0 = c.dataPass;
    loader.Feed(c.input);
    EXPECT_EQ(loaded.Serialize(loader), c.ok);
    EXPECT_STREQ(loaded.m_sName.GetText(), c.name);
    EXPECT_EQ(loaded.m_bFlag, c.flag);
    EXPECT_EQ(loaded.m_uCount, c.count);
    EXPECT_EQ(loaded.m_fDataOnly, c.dataOnly);
    if (c.ok) {
      EXPECT_EQ(loaded.m_v2InPlace.m_fX, 1.0f);
      EXPECT_EQ(loader.nextInput, c.input.size());
    }
  }
}

TEST(zReflectMembers, ShownPlacesOrderTheMetaRecordsAndTheRestKeepTheirListPlace) {
  zCMetaClass meta;
  zDeclareMemberList(&meta, zCVersionWordProbe::GetMemberList());
  ASSERT_EQ(meta.GetFields().GetCount(), 3u);
  EXPECT_STREQ(meta.GetFields()[0]->GetName().GetText(), "m_sName");
  EXPECT_STREQ(meta.GetFields()[1]->GetName().GetText(), "m_uCount");
  EXPECT_STREQ(meta.GetFields()[2]->GetName().GetText(), "m_bFlag");
}

TEST(zReflectMembers, AFailedLoadNamesTheRowItStoppedAt) {
  zCVersionWordProbe probe;
  zCRecordingSerializer loader(false);
  loader.Feed({"3", "7", "Run"});
  zSz failed = nullptr;
  EXPECT_FALSE(zSerializeMemberList(loader, &probe, zCVersionWordProbe::GetMemberList(), &failed));
  EXPECT_STREQ(failed, "m_bFlag");
}

namespace {

// A class that saves only what its parent saves.
class zCEmptyListProbe : public zCMemberListProbe {
  Z_REFLECT_OBJECT(zCEmptyListProbe, zCMemberListProbe, 0x7E57A003, concrete)
  Z_REFLECT_MEMBERS

 public:
  bool Serialize(zISerializer& serializer) override;
};

}  // namespace

Z_MEMBER_LIST(zCEmptyListProbe)
Z_SERIALIZE_MEMBER_LIST(zCEmptyListProbe)

TEST(zReflectMembers, AnEmptyListHasNoRowsAndSavesExactlyTheParentsMembers) {
  EXPECT_EQ(zCEmptyListProbe::GetMemberList().uCount, 0u);
  EXPECT_EQ(zCMemberListProbe::GetMemberList().uCount, 7u);
  zCMemberListProbe parent;
  zCRecordingSerializer parentSaver(true);
  ASSERT_TRUE(parent.Serialize(parentSaver));
  zCEmptyListProbe child;
  zCRecordingSerializer childSaver(true);
  ASSERT_TRUE(child.Serialize(childSaver));
  EXPECT_EQ(childSaver.Lines(), parentSaver.Lines());
  EXPECT_EQ(child.m_iSteps, 1);
}

namespace {

struct zSRecordProbeBase {
  zFloat m_fTime = 2.5f;
};

// A record member whose fields are the class's fields, one of them declared in the record's base.
struct zSRecordProbe : zSRecordProbeBase {
  bool m_bOn = true;
};

class zCRecordFieldProbe : public zISerializable {
  Z_REFLECT_OBJECT(zCRecordFieldProbe, zISerializable, 0x7E57A004, concrete)
  Z_REFLECT_MEMBERS

 public:
  bool Serialize(zISerializer& serializer) override;

  zUInt32 m_uBefore = 7;
  zSRecordProbe m_oState;
};

}  // namespace

Z_MEMBER_LIST(zCRecordFieldProbe,
  Z_RECORD_FIELD(m_oState, m_bOn, 0x61, nullptr),
  Z_RECORD_FIELD(m_oState, m_fTime, 0x62, nullptr))
Z_SERIALIZE_MEMBER_LIST(zCRecordFieldProbe)

TEST(zReflectMembers, ARecordFieldIsSavedAndDeclaredUnderTheRecordsNameAtItsPlaceInTheRecord) {
  zCRecordFieldProbe probe;
  zCRecordingSerializer saver(true);
  ASSERT_TRUE(probe.Serialize(saver));
  EXPECT_EQ(saver.Lines(), (std::vector<std::string>{"\tbool m_oState.m_bOn=1", "\tfloat m_oState.m_fTime=2.5"}));

  zCMetaClass meta;
  zDeclareMemberList(&meta, zCRecordFieldProbe::GetMemberList());
  ASSERT_EQ(meta.GetFields().GetCount(), 2u);
  EXPECT_STREQ(meta.GetFields()[0]->GetName().GetText(), "m_oState.m_bOn");
  EXPECT_EQ(meta.GetFields()[0]->GetId(), 0x61u);
  EXPECT_EQ(meta.GetFields()[0]->GetType(), zTMetaTypeOf<bool>());
  EXPECT_EQ(meta.GetFields()[0]->GetAddress(&probe, -1), &probe.m_oState.m_bOn);
  EXPECT_EQ(meta.GetFields()[1]->GetAddress(&probe, -1), &probe.m_oState.m_fTime);
  EXPECT_EQ(meta.GetFields()[1]->GetType(), zTMetaTypeOf<zFloat>());
}

namespace {

// The shape of a spawn stand-in of the game: two records, then four members that level data
// addresses by one shared id, no group; and an effect holder whose two members have no label.
class zCSharedIdProbe {
  Z_REFLECT_OBJECT(zCSharedIdProbe, zCNullClass, 0x7E57A0A1, concrete)
  Z_REFLECT_MEMBERS

 public:
  virtual ~zCSharedIdProbe() = default;
  zCVec2 m_oDebugDrawnSettings;
  zCVec3 m_oSpawnData;
  zFloat m_fSpawnDelay = 0.0f;
  zCString m_pAiShipSettings;
  zCString m_pEntityGroupSettings;
  zUInt32 m_uEntityCount = 0;
  zCVec2 m_oParticleSetting;
  zCVec3 m_oSoundCpnt;
};

constexpr zUInt32 kSharedSpawnId = 0xcf221d;

}  // namespace

Z_MEMBER_LIST(zCSharedIdProbe,
  Z_FIELD(m_oDebugDrawnSettings, 0x7E57A0A2, "Debug draw"),
  Z_FIELD(m_oSpawnData, 0x7E57A0A3, "Spawn data"),
  Z_FIELD(m_fSpawnDelay, kSharedSpawnId, "Spawn delay"),
  Z_FIELD(m_pAiShipSettings, kSharedSpawnId, "Ai ship"),
  Z_FIELD(m_pEntityGroupSettings, kSharedSpawnId, "Entity group"),
  Z_FIELD(m_uEntityCount, kSharedSpawnId, "Entity count"),
  Z_FIELD(m_oParticleSetting, 0x7E57A0A4, nullptr),
  Z_FIELD(m_oSoundCpnt, 0x7E57A0A5, nullptr))

TEST(zReflectMembers, MembersSharingAnIdKeepTheirOrderAndALookupFindsTheFirstDeclared) {
  zCMetaClass meta;
  zCurrentMemberGroup().Clear();
  zDeclareMemberList(&meta, zCSharedIdProbe::GetMemberList());
  const char* const names[] = {"m_oDebugDrawnSettings", "m_oSpawnData", "m_fSpawnDelay", "m_pAiShipSettings",
                               "m_pEntityGroupSettings", "m_uEntityCount", "m_oParticleSetting", "m_oSoundCpnt"};
  ASSERT_EQ(meta.GetFields().GetCount(), std::size(names));
  for (zUInt i = 0; i < meta.GetFields().GetCount(); ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_STREQ(meta.GetFields()[i]->GetName().GetText(), names[i]);
    EXPECT_TRUE(meta.GetFields()[i]->GetGroup().IsEmpty());
  }
  const zCMetaField* found = meta.FindFieldById(kSharedSpawnId, false);
  ASSERT_NE(found, nullptr);
  EXPECT_STREQ(found->GetName().GetText(), "m_fSpawnDelay");

  // What the start-up's labelling (init-term 3800) gives the two members declared without a label.
  const struct {
    zUInt i;
    const char* label;
  } unlabelled[] = {{6, "Particle setting"}, {7, "Sound cpnt"}};
  for (const auto& c : unlabelled) {
    zCMetaField& field = *meta.GetFields()[c.i];
    EXPECT_TRUE(field.GetLabel().IsEmpty());
    zMakeMissingLabel(field);
    EXPECT_STREQ(field.GetLabel().GetText(), c.label);
  }
  EXPECT_STREQ(meta.GetFields()[2]->GetLabel().GetText(), "Spawn delay") << "a declared label is kept";
}
