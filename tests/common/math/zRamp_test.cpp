#include "common/math/zRamp.h"

#include "common/reflection/zMetaClass.h"
#include "common/reflection/zRecordingSerializer.h"
#include "zTestRegistry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

zCFloatRamp FloatRamp(std::initializer_list<std::pair<zFloat, zFloat>> keys) {
  zCFloatRamp ramp;
  for (const auto& [t, v] : keys) ramp.AddKey(t) = v;
  return ramp;
}

std::vector<std::pair<zFloat, zFloat>> Keys(const zCFloatRamp& ramp) {
  std::vector<std::pair<zFloat, zFloat>> keys;
  for (auto* node = ramp.Begin(); !zCFloatRamp::AtEnd(node); node = node->m_pNext)
    keys.emplace_back(zCFloatRamp::TimeOf(node), zCFloatRamp::ValueOf(node));
  return keys;
}

void ExpectColor(const zCColor& c, zFloat r, zFloat g, zFloat b, zFloat a) {
  EXPECT_FLOAT_EQ(c.m_fR, r);
  EXPECT_FLOAT_EQ(c.m_fG, g);
  EXPECT_FLOAT_EQ(c.m_fB, b);
  EXPECT_FLOAT_EQ(c.m_fA, a);
}

const zCColor kWhite(1, 1, 1, 1);
const zCColor kBlack(0, 0, 0, 1);

} // namespace

TEST(zCFloatRamp, ValuesFollowTheKeyCountRules) {
  struct Case {
    std::vector<std::pair<zFloat, zFloat>> keys;
    zFloat t, expected;
  };
  const Case cases[] = {
      // No key: 0 everywhere.
      {{}, -3.0f, 0.0f},
      {{}, 0.5f, 0.0f},
      // One key: its value everywhere.
      {{{0.3f, 7.0f}}, -1.0f, 7.0f},
      {{{0.3f, 7.0f}}, 0.3f, 7.0f},
      {{{0.3f, 7.0f}}, 9.0f, 7.0f},
      // Two keys: blended by t itself, their times ignored and t not clamped.
      {{{0.25f, 0.0f}, {0.75f, 1.0f}}, 0.5f, 0.5f},
      {{{0.25f, 0.0f}, {0.75f, 1.0f}}, 0.0f, 0.0f},
      {{{0.25f, 0.0f}, {0.75f, 1.0f}}, 2.0f, 2.0f},
      // More keys: linear between neighbours, the end keys' values outside them.
      {{{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}}, 0.25f, 0.5f},
      {{{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}}, 0.5f, 1.0f},
      {{{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}}, 0.75f, 0.5f},
      {{{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}}, -1.0f, 0.0f},
      {{{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}}, 2.0f, 0.0f},
      {{{0.2f, 4.0f}, {0.5f, 1.0f}, {1.0f, 3.0f}}, 0.0f, 4.0f},
      {{{0.2f, 4.0f}, {0.5f, 1.0f}, {1.0f, 3.0f}}, 1.5f, 3.0f},
  };
  for (const Case& c : cases) {
    zCFloatRamp ramp;
    for (const auto& [t, v] : c.keys) ramp.AddKey(t) = v;
    EXPECT_FLOAT_EQ(ramp.GetValue(c.t), c.expected) << c.keys.size() << " keys at t " << c.t;
  }
}

// A caller that looks up many ramps walks the keys first and blends afterwards; the two steps
// must give the bits of GetValue for every kind of ramp and every kind of t, unsorted keys and
// keys of equal time included.
TEST(zCFloatRamp, ALookUpInTwoStepsGivesTheBitsOfGetValue) {
  zCFloatRamp unsorted = FloatRamp({{0.0f, 1.0f}, {1.0f, 2.0f}});
  unsorted.InsertKeyBefore(zCFloatRamp::End()) = 0.5f;
  unsorted.InsertKeyBefore(unsorted.Begin()) = 0.7f;
  const zCFloatRamp ramps[] = {
      FloatRamp({}),
      FloatRamp({{0.3f, 7.0f}}),
      FloatRamp({{0.25f, -1.0f}, {0.75f, 3.0f}}),  // two keys: t blends unclamped
      FloatRamp({{0.0f, 1.0f}, {0.6f, 0.6f}, {1.0f, 0.0f}}),
      FloatRamp({{0.1f, 0.9f}, {0.35f, 0.4f}, {0.35f, -2.0f}, {0.8f, 0.2f}}),
      unsorted,
  };
  const zFloat inf = std::numeric_limits<zFloat>::infinity(), nan = std::numeric_limits<zFloat>::quiet_NaN();
  const zFloat times[] = {-inf, -1.0f, -0.0f, 0.0f, 1e-30f, 0.1f, 0.2f, 0.25f, 0.3f, 0.35f, 0.5f,
                          0.6f, 0.61f, 0.7f, 0.75f, 0.8f, 0.99f, 1.0f, 2.0f, inf, nan};
  for (std::size_t r = 0; r < std::size(ramps); ++r) {
    for (const zFloat t : times) {
      zFloat t0 = 0.0f, t1 = 0.0f, v0 = 0.0f, v1 = 0.0f;
      const bool exact = ramps[r].FindKeys(t, t0, t1, v0, v1);
      const zFloat got = exact ? v0 : zCFloatRamp::BlendKeys(t, t0, t1, v0, v1);
      const zFloat want = ramps[r].GetValue(t);
      EXPECT_EQ(std::memcmp(&got, &want, sizeof(zFloat)), 0) << "ramp " << r << " at t " << t << ": " << got << " for " << want;
    }
  }
}

TEST(zCColorRamp, BlendsAreClampedButAKeysOwnColourComesBackAsStored) {
  zCColorRamp empty;
  for (zFloat t : {-1.0f, 0.0f, 0.5f, 3.0f}) EXPECT_EQ(empty.GetValue(t), kWhite);

  zCColorRamp ramp;
  ramp.SetKey(0.0f, kWhite);
  ramp.SetKey(1.0f, kBlack);
  ExpectColor(ramp.GetValue(1.5f), 0, 0, 0, 1);
  ExpectColor(ramp.GetValue(0.5f), 0.5f, 0.5f, 0.5f, 1);
  ExpectColor(ramp.GetValue(-1.0f), 1, 1, 1, 1);

  // A third key out of the 0..1 range: past the last key it is returned unclamped, between keys the
  // blend is clamped.
  const zCColor bright(2.0f, -1.0f, 0.5f, 3.0f);
  ramp.SetKey(2.0f, bright);
  EXPECT_EQ(ramp.GetValue(5.0f), bright);
  EXPECT_EQ(ramp.GetValue(2.0f), bright);
  ExpectColor(ramp.GetValue(1.5f), 1.0f, 0.0f, 0.25f, 1.0f);
}

TEST(zCFloatRamp, NewKeysGoAfterKeysOfEqualTimeAndLookupsFindTheFirst) {
  zCFloatRamp ramp;
  zFloat& first = ramp.AddKey(0.5f);
  first = 1.0f;
  ramp.AddKey(0.2f) = 2.0f;
  ramp.AddKey(0.8f) = 3.0f;
  zFloat& second = ramp.AddKey(0.5f);
  EXPECT_EQ(second, 0.0f);
  second = 4.0f;
  EXPECT_EQ(Keys(ramp), (std::vector<std::pair<zFloat, zFloat>>{{0.2f, 2.0f}, {0.5f, 1.0f}, {0.5f, 4.0f}, {0.8f, 3.0f}}));
  EXPECT_EQ(ramp.FindKey(0.5f), &first);
  EXPECT_EQ(ramp.FindKey(0.0f), nullptr);
  EXPECT_FALSE(ramp.HasKey(0.49f));

  // Setting an existing time changes its value and leaves the count; a new time adds a key in order.
  ramp.SetKey(0.8f, 9.0f);
  EXPECT_EQ(ramp.GetCount(), 4u);
  EXPECT_EQ(*ramp.FindKey(0.8f), 9.0f);
  ramp.SetKey(0.6f, 5.0f);
  EXPECT_EQ(Keys(ramp)[3], std::make_pair(0.6f, 5.0f));

  // Removal takes the first key of a time; a time without a key changes nothing.
  ramp.RemoveKey(0.5f);
  EXPECT_EQ(*ramp.FindKey(0.5f), 4.0f);
  ramp.RemoveKey(0.55f);
  ramp.RemoveKeyNode(*ramp.FindKey(0.2f));
  EXPECT_EQ(Keys(ramp), (std::vector<std::pair<zFloat, zFloat>>{{0.5f, 4.0f}, {0.6f, 5.0f}, {0.8f, 9.0f}}));
}

TEST(zCFloatRamp, MinusZeroFindsTheKeyAtZero) {
  zCFloatRamp ramp = FloatRamp({{0.0f, 3.0f}, {1.0f, 1.0f}});
  ASSERT_NE(ramp.FindKey(-0.0f), nullptr);
  EXPECT_EQ(*ramp.FindKey(-0.0f), 3.0f);
}

TEST(zCFloatRamp, FindKeyNearTakesTheFirstKeyWithinTheTolerance) {
  struct Case {
    zFloat keyTime;
    bool found;
  };
  for (const Case& c : {Case{0.505f, true}, Case{0.495f, true}, Case{0.52f, false}, Case{0.48f, false}}) {
    zCFloatRamp ramp = FloatRamp({{c.keyTime, 1.0f}});
    zFloat time = -1.0f;
    EXPECT_EQ(ramp.FindKeyNear(0.5f, 0.01f, &time), c.found) << c.keyTime;
    EXPECT_EQ(time, c.found ? c.keyTime : -1.0f);
    EXPECT_EQ(ramp.FindKeyNear(0.5f, 0.01f, nullptr), c.found);
  }
  zCFloatRamp two = FloatRamp({{0.498f, 1.0f}, {0.5f, 2.0f}});
  zFloat time = 0.0f;
  EXPECT_TRUE(two.FindKeyNear(0.5f, 0.01f, &time));
  EXPECT_EQ(time, 0.498f);
}

TEST(zCFloatRamp, KeysInsertedBeforeAPositionLandThereUnsorted) {
  zCFloatRamp ramp = FloatRamp({{0.0f, 1.0f}, {1.0f, 2.0f}});
  ramp.InsertKeyBefore(zCFloatRamp::End()) = 0.5f;
  ramp.InsertKeyBefore(ramp.Begin()) = 0.7f;
  EXPECT_EQ(Keys(ramp), (std::vector<std::pair<zFloat, zFloat>>{{0.7f, 0.0f}, {0.0f, 1.0f}, {1.0f, 2.0f}, {0.5f, 0.0f}}));
}

TEST(zCFloatRamp, ACopyHasItsOwnKeysInTheSameOrder) {
  zCFloatRamp source = FloatRamp({{0.0f, 1.0f}, {0.5f, 2.0f}, {1.0f, 3.0f}});
  zCFloatRamp copy(source);
  EXPECT_EQ(Keys(copy), Keys(source));
  EXPECT_NE(copy.Begin(), source.Begin());
  copy.Clear();
  EXPECT_EQ(copy.GetCount(), 0u);
  EXPECT_EQ(Keys(source).size(), 3u);
  copy = source;
  EXPECT_EQ(Keys(copy), Keys(source));
}

TEST(zCFloatRamp, KeysSaveAsACountThenKeyAndValuePairsUnderTheStoragePart) {
  zCFloatRamp ramp = FloatRamp({{0.0f, 0.25f}, {1.0f, 0.75f}});
  zCRecordingSerializer saver(true);
  ASSERT_TRUE(zSerializeRampData(saver, &ramp));
  EXPECT_EQ(saver.Lines(), (Lines{"\tobject m_oData={", "\t\tuint =2", "\t\tfloat Key=0", "\t\tfloat Value=0.25",
                                  "\t\tfloat Key=1", "\t\tfloat Value=0.75"}));
  EXPECT_EQ(saver.depth, 0);

  // Without a ramp the member is a null object; the second visitor stays at the caller's level.
  zCRecordingSerializer none(true);
  ASSERT_TRUE(zSerializeRampDataNoIndent(none, static_cast<zCFloatRamp*>(nullptr)));
  EXPECT_EQ(none.Lines(), (Lines{"object m_oData=null"}));
  EXPECT_EQ(static_cast<zIMapStorage&>(ramp).GetClassId(), zIMapStorage::kClassId);
}

TEST(zCColorRamp, AColourKeySavesItsFourChannelsEachOneLevelDeeper) {
  zCColorRamp ramp;
  ramp.SetKey(0.5f, zCColor(0.25f, 0.5f, 0.75f, 1.0f));
  zCRecordingSerializer saver(true);
  ASSERT_TRUE(static_cast<zIMapStorage&>(ramp).Serialize(saver));
  EXPECT_EQ(saver.Lines(), (Lines{"\tuint =1", "\tfloat Key=0.5", "\t\tfloat fR=0.25", "\t\tfloat fG=0.5",
                                  "\t\tfloat fB=0.75", "\t\tfloat fA=1"}));

  zCRecordingSerializer loader(false);
  loader.Feed({"2", "1", "0", "0.5", "1", "0.5", "0", "0", "1", "0", "1"});
  zCColorRamp loaded;
  loaded.SetKey(0.3f, kBlack);
  ASSERT_TRUE(static_cast<zIMapStorage&>(loaded).Serialize(loader));
  ASSERT_EQ(loaded.GetCount(), 2u);
  // Stored order is kept even when the times are not sorted.
  EXPECT_EQ(zCColorRamp::TimeOf(loaded.Begin()), 1.0f);
  EXPECT_EQ(zCColorRamp::ValueOf(loaded.Begin()), zCColor(0, 0.5f, 1, 0.5f));
  EXPECT_EQ(zCColorRamp::ValueOf(loaded.GetLast()), zCColor(0, 1, 0, 1));
}

TEST(zCFloatRamp, LoadingReplacesTheKeysAndAFailureLeavesNone) {
  struct Case {
    std::vector<std::string> input;
    bool ok;
    std::vector<std::pair<zFloat, zFloat>> keys;
  };
  const Case cases[] = {
      {{"3", "0", "1", "0.9", "5", "0.4", "2"}, true, {{0.0f, 1.0f}, {0.9f, 5.0f}, {0.4f, 2.0f}}},
      {{"0"}, true, {}},
      // Fails at the third of five keys, and with a count far beyond the input.
      {{"5", "0", "1", "0.1", "2", "0.2", "x"}, false, {}},
      {{"4000000000", "0", "1"}, false, {}},
      {{"-1"}, false, {}},
  };
  for (const Case& c : cases) {
    zCFloatRamp ramp = FloatRamp({{0.0f, 8.0f}, {1.0f, 9.0f}});
    zCFreeListAllocator* pool = ramp.GetAllocator();
    const zUInt32 freeBefore = pool->GetFreeCount();
    zCRecordingSerializer loader(false);
    loader.Feed(c.input);
    EXPECT_EQ(static_cast<zIMapStorage&>(ramp).Serialize(loader), c.ok) << c.input[0];
    EXPECT_EQ(Keys(ramp), c.keys) << c.input[0];
    // Every node taken by the failed load is back in the shared pool.
    if (!c.ok) {
      EXPECT_EQ(pool->GetFreeCount(), freeBefore + 2);
    }
    EXPECT_EQ(loader.depth, 0);
  }
}

TEST(zCFloatRamp, RampsAreRegisteredValueClassesWithTheStorageAsTheirMember) {
  struct Row {
    zCMetaClass* meta;
    const char* name;
    const char* label;
    zUInt32 size, storageOffset;
  };
  zCFloatRamp floatRamp;
  zCColorRamp colorRamp;
  auto offset = [](auto& ramp) {
    return zUInt32(reinterpret_cast<char*>(static_cast<zIMapStorage*>(&ramp)) - reinterpret_cast<char*>(&ramp));
  };
  const Row rows[] = {
      {zCFloatRamp::GetStaticMetaClass(), "zCFloatRamp", "Float ramp", sizeof(zCFloatRamp), offset(floatRamp)},
      {zCColorRamp::GetStaticMetaClass(), "zCColorRamp", "Color ramp", sizeof(zCColorRamp), offset(colorRamp)},
  };
  zCMetaClassLister& lister = zCMetaClassLister::Get();
  for (zUInt32 i = 0; i < lister.GetClasses().GetCount(); ++i)
    if (zFnStaticConstructor declare = lister.GetStaticConstructor(i)) declare(lister.GetClasses()[i]);

  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ASSERT_EQ(lister.FindById(r.meta->GetId()), r.meta);
    EXPECT_STREQ(r.meta->GetLabel().GetText(), r.label);
    EXPECT_EQ(r.meta->GetSize(), r.size);
    const auto* storage = dynamic_cast<const zCMetaField*>(zTestFindOwnMember(*r.meta, "m_oData"));
    ASSERT_NE(storage, nullptr);
    EXPECT_EQ(storage->GetType(), zIMapStorage::GetStaticMetaClass());
    EXPECT_EQ(storage->GetOffset(), r.storageOffset) << r.name;
  }

  // Built, copied and destroyed through the registry; the storage part does not make it a
  // zIMapStorage in the registry's eyes.
  zCMetaClass* meta = zCFloatRamp::GetStaticMetaClass();
  auto* ramp = static_cast<zCFloatRamp*>(meta->Construct(meta->Alloc()));
  ramp->SetKey(0.0f, 2.0f);
  auto* copy = static_cast<zCFloatRamp*>(meta->CopyConstruct(meta->Alloc(), ramp));
  EXPECT_EQ(Keys(*copy), Keys(*ramp));
  EXPECT_EQ(meta->GetDynamicClass(ramp), meta);
  for (zCFloatRamp* p : {ramp, copy}) {
    meta->Destroy(p);
    meta->Free(p);
  }
}

// A load releases the ramp's keys before it takes a node, so the first node read is the last one
// released; a failed load gives back every node it took, whatever the ramp held before.
TEST(zCFloatRamp, ALoadReleasesTheOldKeysFirstAndAFailedLoadGivesEveryNodeBack) {
  struct Case {
    const char* what;
    std::vector<std::pair<zFloat, zFloat>> before;
    std::vector<std::string> input;
    bool ok;
  };
  const Case cases[] = {
      {"into an empty ramp, failing at the third of five", {}, {"5", "0", "1", "0.1", "2", "0.2", "x"}, false},
      {"into a ramp with keys, failing at the third of five", {{0.0f, 8.0f}, {1.0f, 9.0f}}, {"5", "0", "1", "0.1", "2", "0.2", "x"}, false},
      {"one key into a ramp with three", {{0.0f, 1.0f}, {0.5f, 2.0f}, {1.0f, 3.0f}}, {"1", "0.25", "7"}, true},
  };
  // Every float ramp draws its nodes from the one pool of their size.
  const zCFloatRamp probe = FloatRamp({{0.0f, 0.0f}});
  zCFreeListAllocator* pool = probe.GetAllocator();
  ASSERT_NE(pool, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zCFloatRamp ramp;
    for (const auto& [t, v] : c.before) ramp.AddKey(t) = v;
    const auto* lastBefore = c.before.empty() ? nullptr : ramp.GetLast();
    const zUInt32 freeBefore = pool->GetFreeCount();
    zCRecordingSerializer loader(false);
    loader.Feed(c.input);
    EXPECT_EQ(static_cast<zIMapStorage&>(ramp).Serialize(loader), c.ok);
    const zUInt32 released = zUInt32(c.before.size());
    if (!c.ok) {
      EXPECT_EQ(ramp.GetCount(), 0u);
      EXPECT_TRUE(zCFloatRamp::AtEnd(ramp.Begin()));
      EXPECT_EQ(pool->GetFreeCount(), freeBefore + released);
      continue;
    }
    EXPECT_EQ(Keys(ramp), (std::vector<std::pair<zFloat, zFloat>>{{0.25f, 7.0f}}));
    EXPECT_EQ(pool->GetFreeCount(), freeBefore + released - 1);
    EXPECT_EQ(static_cast<const void*>(ramp.Begin()), static_cast<const void*>(lastBefore));
  }
}
