/*
 * Tests the routines that move values, arrays, colours, maps and links through a serializer. Most
 * cases use zCRecordingSerializer, which notes each operation with its indentation and name when
 * saving, and takes its values from a fed list of strings when loading; failAt makes one chosen
 * operation fail. Later cases send the same arrays through the binary and text formats, where the
 * registry must be built first and the live-object counter shows leaks. The last part tests the
 * lookup structures that give objects their numbers: the pointer index and the address bits, both
 * fed with made-up addresses that are never dereferenced.
 */
#include "common/reflection/zSerializer.h"

#include "common/reflection/zBinaryLoader.h"
#include "common/reflection/zBinarySaver.h"
#include "common/reflection/zObjectCollector.h"
#include "common/reflection/zTextLoader.h"
#include "common/reflection/zTextSaver.h"

#include "common/math/zQuaternion.h"
#include "common/math/zVec.h"
#include "common/reflection/zRecordingSerializer.h"
#include "common/reflection/zSerializationTestClasses.h"
#include "common/reflection/zSerializerFile.h"
#include "platform/memory/zsysMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// The channels default to 1, so the tests that load or check values set their own first. The
// colour routines take this plain struct without any serialize method on it.
struct Rgba {
  zFloat m_fR = 1, m_fG = 1, m_fB = 1, m_fA = 1;
};

// A record with its own field routine: an array of them writes no item names.
struct Pair {
  // The && stops at the first field that fails, so a failed m_fX leaves m_fY unread.
  zFloat m_fX = 0, m_fY = 0;
  bool Serialize(zISerializer& s) { return zSerializeFloatMember(s, m_fX, "m_fX") && zSerializeFloatMember(s, m_fY, "m_fY"); }
};

// A key map stand-in: pairs of floats in a std::vector behind the storage hooks.
class FloatMap : public zIMapStorage {
 public:
  std::vector<std::pair<float, float>> pairs;
  // Counts the calls of ClearPairs, which lets a test tell a clear before the load from a second
  // one after a failure.
  int clears = 0;

 protected:
  zUInt32 GetPairCount() const override { return zUInt32(pairs.size()); }
  void ClearPairs() override {
    pairs.clear();
    ++clears;
  }
  // An empty vector has no element 0 to take the address of, so null stands for no pair and ends
  // the walk before it starts.
  void* GetFirstPair() override { return pairs.empty() ? nullptr : &pairs[0]; }
  // Steps by one element and compares with the end of the storage; null after the last pair ends
  // the walk. The pointer passed in must come from this map with no append in between.
  void* GetNextPair(void* pair) override {
    auto* p = static_cast<std::pair<float, float>*>(pair) + 1;
    return p == pairs.data() + pairs.size() ? nullptr : p;
  }
  // The vector may move its storage when it grows, so a pair's address holds just until the next
  // append. The new pair is zeroed and is filled by the key and value routines afterwards.
  void* AppendPair() override { return &pairs.emplace_back(0.0f, 0.0f); }
  bool SerializeKey(zISerializer& s, void* pair, zSz name) override {
    return s.Float(static_cast<std::pair<float, float>*>(pair)->first, name);
  }
  bool SerializeValue(zISerializer& s, void* pair, zSz name) override {
    return s.Float(static_cast<std::pair<float, float>*>(pair)->second, name);
  }
};

}  // namespace

TEST(zSerializeVector, AnArrayOfFloatsIsItsLengthThenOneNamedItemEach) {
  zCTArray<zFloat> v;
  for (float f : {0.5f, -2.0f, 3.25f}) v.Append(f);
  zCRecordingSerializer saver(true);
  ASSERT_TRUE(zSerializeFloatVector(saver, v));
  // The length comes first because a load needs it to size the array before the items. Every line
  // sits one level below the caller, hence the single tab.
  EXPECT_EQ(saver.Lines(), (Lines{"\tuint Vector.Length=3", "\tfloat Vector.Item[0]=0.5", "\tfloat Vector.Item[1]=-2",
                                  "\tfloat Vector.Item[2]=3.25"}));
  // The indentation is back where it began; a routine that left it raised would shift every field
  // its caller writes next.
  EXPECT_EQ(saver.depth, 0);

  zCTArray<zFloat> empty;
  zCRecordingSerializer emptySaver(true);
  ASSERT_TRUE(zSerializeVector(emptySaver, empty));
  // An empty array still writes its length, since a load reads that word in any case.
  EXPECT_EQ(emptySaver.Lines(), Lines{"\tuint Vector.Length=0"});
}

TEST(zSerializeVector, RecordsNameTheirOwnFieldsAndStringsUseTheStringOperation) {
  zCTArray<Pair> pairs;
  pairs.Append(Pair{1, 2});
  zCRecordingSerializer saver(true);
  ASSERT_TRUE(zSerializeVector(saver, pairs));
  // The fields stand at two tabs because the array raises the level once and each member helper
  // raises it once more. The record itself leaves no line with an index.
  EXPECT_EQ(saver.Lines(), (Lines{"\tuint Vector.Length=1", "\t\tfloat m_fX=1", "\t\tfloat m_fY=2"}));

  zCTArray<zCString> texts;
  texts.Append(zCString("a b"_zl));
  zCRecordingSerializer textSaver(true);
  ASSERT_TRUE(zSerializeVector(textSaver, texts));
  EXPECT_EQ(textSaver.Lines(), (Lines{"\tuint Vector.Length=1", "\tstring Vector.Item[0]=a b"}));

  zCRecordingSerializer textLoader(false);
  // The first string is the length, the next two are the items. The array still holds "a b" from
  // the save, which the load must drop rather than append to.
  textLoader.Feed({"2", "x", "yz"});
  ASSERT_TRUE(zSerializeVector(textLoader, texts));
  ASSERT_EQ(texts.GetCount(), 2u);
  EXPECT_TRUE(texts[1].Equals("yz"_zl));
}

TEST(zSerializeVector, LoadingEmptiesThenRefillsToTheStoredLength) {
  struct Case {
    // The strings handed out one per operation: the length, then the items. Text that is no number
    // makes its operation fail.
    Lines input;
    // Index of the operation to fail, counted from 0, or -1 for none. Operation 0 is the length,
    // so 2 stands for the second item: the first is stored as 1, and the second keeps its default
    // 0.
    int failAt;
    bool ok;
    std::vector<float> expected;  // count and contents after the load
  };
  const Case cases[] = {
      {{"3", "1", "2", "3"}, -1, true, {1, 2, 3}},
      {{"0"}, -1, true, {}},
      {{"3", "1", "oops", "3"}, -1, false, {1, 0, 0}},  // stops at the failed item; the rest stay made
      {{"3", "1", "2", "3"}, 2, false, {1, 0, 0}},      // a failed read writes nothing back
      {{"2", "7"}, -1, false, {7, 0}},                   // input ends early
      {{"x"}, -1, false, {}},                            // the length itself fails
      {{"4294967295", "1"}, -1, false, {}},              // a length no heap holds fails the load
  };
  for (const Case& c : cases) {
    zCTArray<zFloat> v;
    // Twenty nines make leftovers visible: an item that was not remade would read 9 instead of 0,
    // and storage that was not released would show in the capacity.
    for (int i = 0; i < 20; ++i) v.Append(9.0f);
    zCRecordingSerializer loader(false);
    loader.Feed(c.input);
    loader.failAt = c.failAt;
    EXPECT_EQ(zSerializeVector(loader, v), c.ok) << c.input[0];
    // Stops the case on a wrong count, because the loop below indexes the expected values by the
    // array's own length.
    ASSERT_EQ(v.GetCount(), c.expected.size()) << c.input[0];
    for (zUInt32 i = 0; i < v.GetCount(); ++i) EXPECT_EQ(v[i], c.expected[i]);
    if (c.expected.empty()) {
      EXPECT_EQ(v.GetCapacity(), 0u) << "the old content's memory is released";
    }
    EXPECT_EQ(loader.depth, 0);
    for (const auto& op : loader.ops) EXPECT_EQ(op.name, "") << "loads pass empty names";
  }
}

TEST(zSerializeFixedArray, SavingWritesTheSizeThenEveryElementUnderItsIndexedName) {
  bool flags[3] = {true, false, true};
  zCRecordingSerializer saver(true);
  ASSERT_TRUE(zSerializeFixedArray(saver, flags, "m_abFlag"));
  // Unlike a vector's, the length line and the items stand two levels below the caller and the
  // length has a name of its own.
  EXPECT_EQ(saver.Lines(), (Lines{"\t\tuint t_uLength=3", "\t\tbool m_abFlag[0]=1", "\t\tbool m_abFlag[1]=0",
                                  "\t\tbool m_abFlag[2]=1"}));
  EXPECT_EQ(saver.depth, 0);

  zUInt32 values[2] = {7, 8};
  zCRecordingSerializer unnamed(true);
  // With an empty name the items would be bare indexes, so the routine puts <array> in its place.
  ASSERT_TRUE(zSerializeFixedArray(unnamed, values, ""));
  EXPECT_EQ(unnamed.Lines(), (Lines{"\t\tuint t_uLength=2", "\t\tuint <array>[0]=7", "\t\tuint <array>[1]=8"}));
}

TEST(zSerializeFixedArray, ItemNamesCountInDecimalAndALongNameIsCutToLeaveRoomForTheIndex) {
  zUInt32 values[12] = {};
  const std::string longName(3000, 'n');
  struct Case {
    // The name expected for index 11, the last of the twelve elements.
    std::string name;
    std::string eleventh;
  };
  const Case cases[] = {
      {"m_auKeys", "m_auKeys[11]"},
      // The longest index, "[4294967295]", still fits within 2,047 characters.
      {longName, std::string(2047 - 12, 'n') + "[11]"},
  };
  for (const Case& c : cases) {
    zCRecordingSerializer saver(true);
    ASSERT_TRUE(zSerializeFixedArray(saver, values, c.name.c_str()));
    // One operation for the length and twelve for the elements. So ops[12] is the element with
    // index 11, and ops[10] the one with index 9, where the index still has a single digit.
    ASSERT_EQ(saver.ops.size(), 13u);
    // "[4294967295]" has 12 characters, so a long name is cut to 2047 - 12 = 2035. The cut does
    // not depend on the actual index: with "[11]" the result is 2039 characters long.
    ASSERT_EQ(saver.ops[12].name.size(), c.eleventh.size());
    EXPECT_TRUE(saver.ops[12].name == c.eleventh);
    EXPECT_EQ(saver.ops[10].name.substr(saver.ops[10].name.size() - 3), "[9]");
  }
  // Vectors name their items the same way past one digit.
  zCTArray<zUInt32> many;
  // Eleven items reach index 10, the first with two digits.
  many.AppendDefault(11);
  zCRecordingSerializer saver(true);
  ASSERT_TRUE(zSerializeVector(saver, many));
  EXPECT_EQ(saver.ops.back().name, "Vector.Item[10]");
}

TEST(zSerializeFixedArray, LoadingReadsWhatFitsDropsTheSurplusAndKeepsTheTail) {
  struct Case {
    Lines input;  // the array's items, then one more value that the owner's next field reads
    bool ok;
    std::vector<zUInt32> expected;
    std::string next;
  };
  // A fixed array cannot grow, so the stored length decides just how many values are read. With 5
  // stored and 3 places, values 4 and 5 are read into nothing, and the owner's next field still
  // finds 42.
  const Case cases[] = {
      {{"3", "1", "2", "3", "42"}, true, {1, 2, 3}, "42"},
      {{"0", "42"}, true, {9, 9, 9}, "42"},                      // nothing stored: nothing changes
      {{"5", "1", "2", "3", "4", "5", "42"}, true, {1, 2, 3}, "42"},  // the surplus is read and dropped
      {{"1", "1", "42"}, true, {1, 9, 9}, "42"},                 // a shorter array leaves the tail
      {{"3", "1", "x", "3", "42"}, false, {1, 9, 9}, ""},        // stops at the failed item
      {{"4294967280", "1"}, false, {1, 9, 9}, ""},               // a huge length ends with the input
      {{"x"}, false, {9, 9, 9}, ""},
  };
  for (const Case& c : cases) {
    // Nines mark the elements the load did not touch: a stored length of 1 gives {1, 9, 9}.
    zUInt32 values[3] = {9, 9, 9};
    zCRecordingSerializer loader(false);
    loader.Feed(c.input);
    ASSERT_EQ(zSerializeFixedArray(loader, values, "m_auValue"), c.ok) << c.input[0];
    EXPECT_EQ(std::vector<zUInt32>(values, values + 3), c.expected) << c.input[0];
    EXPECT_EQ(loader.depth, 0);
    if (c.ok) {
      // Reads what the owner's next field would read. A surplus left in the input, or one value
      // read too many, would show up here as a number other than 42.
      zUInt32 next = 0;
      ASSERT_TRUE(loader.UInt32(next, ""));
      EXPECT_EQ(std::to_string(next), c.next) << c.input[0];
    }
  }
}

TEST(zSerializeColor, TheColourIsWrittenBackOnlyWhenAllFourChannelsLoad) {
  Rgba color{0.1f, 0.2f, 0.3f, 0.4f};
  zCRecordingSerializer failing(false);
  failing.Feed({"0.5", "0.6", "0.7", "0.8"});
  // A colour has no length word, so operation 2 is the blue channel. Red and green were read as
  // 0.5 and 0.6 by then, yet the colour keeps 0.1 and 0.2 because the channels are gathered aside
  // first.
  failing.failAt = 2;
  EXPECT_FALSE(zSerialize(failing, color));
  EXPECT_EQ(color.m_fR, 0.1f);
  EXPECT_EQ(color.m_fG, 0.2f);
  EXPECT_EQ(failing.ops.size(), 3u) << "the fourth channel is not asked for";

  zCRecordingSerializer loader(false);
  loader.Feed({"0.5", "0.6", "0.7", "0.8"});
  EXPECT_TRUE(zSerialize(loader, color));
  EXPECT_EQ(color.m_fA, 0.8f);

  zCRecordingSerializer saver(true);
  EXPECT_TRUE(zSerializeColorMember(saver, color));
  // The recorder prints enough digits to tell neighbouring floats apart, so 0.6 appears as
  // 0.600000024, the nearest value a float can hold.
  EXPECT_EQ(saver.Lines(), (Lines{"\t\tfloat fR=0.5", "\t\tfloat fG=0.600000024", "\t\tfloat fB=0.699999988",
                                  "\t\tfloat fA=0.800000012"}));
}

TEST(zSerializeMember, EachHelperRaisesTheIndentationAroundItsOneOperationAndPassesItsResult) {
  for (bool fail : {false, true}) {
    zCRecordingSerializer uintSaver(true);
    // Operation 0 is the one operation of this helper, so failing it checks that the result is
    // passed on and that the indentation is lowered on the failing path too.
    uintSaver.failAt = fail ? 0 : -1;
    zUInt32 u = 7;
    EXPECT_EQ(zSerializeUIntMember(uintSaver, u, "m_uCount"), !fail);
    // A search from the end limited to position 0 is a test for a prefix, so anything the recorder
    // adds after the value does not matter.
    EXPECT_EQ(uintSaver.Lines()[0].rfind("\tuint m_uCount=7", 0), 0u);
    EXPECT_EQ(uintSaver.depth, 0);

    zCRecordingSerializer floatLoader(false);
    floatLoader.Feed({"2.5"});
    floatLoader.failAt = fail ? 0 : -1;
    zFloat f = 1.0f;
    EXPECT_EQ(zSerializeFloatMember(floatLoader, f, "m_fX"), !fail);
    // A failed read leaves the member at its old value.
    EXPECT_EQ(f, fail ? 1.0f : 2.5f);
    EXPECT_EQ(floatLoader.ops.size(), 1u);
    EXPECT_EQ(floatLoader.ops[0].depth, 1);
    EXPECT_EQ(floatLoader.depth, 0);

    zCRecordingSerializer colorSaver(true);
    // Fails the last of the four channels, so the helper has gone through its whole body before it
    // reports the failure.
    colorSaver.failAt = fail ? 3 : -1;
    Rgba c;
    EXPECT_EQ(zSerializeColorMember(colorSaver, c), !fail);
    EXPECT_EQ(colorSaver.depth, 0);
  }
}

TEST(zIMapStorage, PairsAreTheCountThenKeyAndValueEachOneLevelDeeper) {
  FloatMap map;
  map.pairs = {{0.0f, 1.5f}, {1.0f, 2.5f}};
  zCRecordingSerializer saver(true);
  ASSERT_TRUE(map.Serialize(saver));
  // The count is written with an empty name, which is why nothing stands between the type and the
  // equals sign. Keys and values carry fixed names without an index, so their order alone pairs
  // them.
  EXPECT_EQ(saver.Lines(), (Lines{"\tuint =2", "\tfloat Key=0", "\tfloat Value=1.5", "\tfloat Key=1", "\tfloat Value=2.5"}));

  zCRecordingSerializer loader(false);
  // One pair is stored while the map holds two: the load must drop both old pairs, or the size
  // below would be 3.
  loader.Feed({"1", "0.25", "4"});
  ASSERT_TRUE(map.Serialize(loader));
  ASSERT_EQ(map.pairs.size(), 1u);
  EXPECT_EQ(map.pairs[0], std::make_pair(0.25f, 4.0f));

  // A failure part way leaves an empty map, also when the stored count is far beyond the input.
  zCRecordingSerializer failing(false);
  // The count promises four thousand million pairs, but the input holds one pair and a lone key.
  // The load has to run into the end of the input, not reserve room for the count.
  failing.Feed({"4000000000", "0.5", "1", "0.75"});
  // The load above already cleared this map, so counting starts again.
  map.clears = 0;
  EXPECT_FALSE(map.Serialize(failing));
  EXPECT_TRUE(map.pairs.empty());
  // Once before the first pair is read, and once more to drop the pairs already read when the
  // value of the second one is missing.
  EXPECT_EQ(map.clears, 2);
}

TEST(zIMapStorage, AnyStoredClassNameIsAcceptedAsTheStoragePart) {
  FloatMap map;
  zCString stored("zCTMap<float,float>"_zl);
  zSStoredVersion version{1, 0};
  zInt32 skip = 0;
  // The remaining fields keep their defaults; the storage's answer is checked on the name and the
  // skip count alone.
  zSStoredClassInfo info;
  info.psStoredName = &stored;
  info.pStoredVersion = &version;
  info.piSkipCount = &skip;
  EXPECT_TRUE(map.AcceptStoredClass(&info));
  // Acceptance works by rewriting the stored name in place to the name expected at this position,
  // so the caller's comparison then succeeds.
  EXPECT_TRUE(stored.Equals("zIMapStorage"_zl));
  EXPECT_EQ(skip, 1);
  EXPECT_EQ(map.GetClassId(), 0x1f23762u);
}

TEST(zISerializable, TheFormerRootNameIsAcceptedOnlyAtVersionOneZero) {
  struct Case {
    // Name and version decide together. "zIObject" at 1.0 becomes "zIApiObject", while the same
    // name at 1.1 is refused, and so is "zIobject", since the comparison heeds case.
    const char* stored;
    zUInt32 major, minor;
    bool accepted;
    const char* after;
  };
  const Case cases[] = {
      {"zIObject", 1, 0, true, "zIApiObject"},
      {"zIObject", 1, 1, false, "zIObject"},
      {"zIobject", 1, 0, false, "zIobject"},
      {"zCThing", 1, 0, false, "zCThing"},
  };
  for (const Case& c : cases) {
    zISerializable object;
    zCString stored = zCString(zCStringView::FromSz(c.stored));
    zSStoredVersion version{c.major, c.minor};
    zInt32 skip = 0;
    zSStoredClassInfo info;
    info.psStoredName = &stored;
    info.pStoredVersion = &version;
    info.piSkipCount = &skip;
    EXPECT_EQ(object.AcceptStoredClass(&info), c.accepted) << c.stored;
    // A refusal must leave the stored name as it was, because the caller may still show it to
    // another routine or compare it itself.
    EXPECT_TRUE(stored.Equals(zCStringView::FromSz(c.after))) << c.stored;
  }
}

TEST(zISerializer, ForgetObjectRemovesTheFirstOccurrenceFromBothLists) {
  zISerializable a, b, stranger;
  zCRecordingSerializer s(false);
  // The table becomes a, b, a, so that removing the first occurrence can be told apart from
  // removing all of them or the last.
  for (zISerializable* o : {&a, &b, &a}) s.GetObjectTable().Append(o);
  s.GetPostLoadList().Append(&a);

  s.ForgetObject(&stranger);
  EXPECT_EQ(s.GetObjectTable().GetCount(), 3u);
  EXPECT_EQ(s.GetPostLoadList().GetCount(), 1u);

  s.ForgetObject(&a);
  ASSERT_EQ(s.GetObjectTable().GetCount(), 2u);
  // The later entries move up by one and keep their order: a, b, a turns into b, a.
  EXPECT_EQ(s.GetObjectTable()[0], &b);
  EXPECT_EQ(s.GetObjectTable()[1], &a);
  EXPECT_EQ(s.GetPostLoadList().GetCount(), 0u);
}

TEST(zISerializer, TheFileNameIsSetOnlyWhileEmpty) {
  zCRecordingSerializer s(false);
  s.SetFileNameIfEmpty("data/a.zt"_zl);
  s.SetFileNameIfEmpty("data/b.zt"_zl);
  EXPECT_TRUE(s.GetFileName().Equals("data/a.zt"_zl));
  EXPECT_TRUE(s.m_bFlag0 && s.m_bFlag1 && !s.m_bFlag2 && !s.m_bCooked);
}

TEST(zSerializeMember, SmallerValuesTravelAsThirtyTwoBitsAndRecordsStopAtTheFirstFailure) {
  zCRecordingSerializer loader(false);
  // The version pair takes 70000 and 2, the id takes 1, 2 and 3, and its fourth word finds the
  // input empty.
  loader.Feed({"70000", "2", "1", "2", "3"});
  zSVersionPair pair{9, 9};
  EXPECT_TRUE(zSerializeVersionPair(loader, pair));
  // The value is read as 32 bits and then narrowed: 70000 - 65536 = 4464, the number that the save
  // further down writes.
  EXPECT_EQ(pair.m_u16Major, 70000 & 0xFFFF) << "the low 16 bits are kept";
  EXPECT_EQ(pair.m_u16Minor, 2);
  zCUniqueId id;
  EXPECT_FALSE(zSerialize(loader, id)) << "the input ends at the fourth word";
  // The id is filled word by word, so the words before the failure keep their new values; the
  // colour, by contrast, is stored whole or not at all.
  EXPECT_EQ(id.m_u32Val3, 3u);
  // Two operations for the pair and four for the id, the last of them the one that failed.
  EXPECT_EQ(loader.ops.size(), 6u) << "nothing is asked after the failure";

  zCRecordingSerializer saver(true);
  bool on = true;
  zCString name("x"_zl);
  zUInt16 u16 = 65535;
  ASSERT_TRUE(zSerialize(saver, on, "m_bOn") && zSerialize(saver, name, "m_sName") && zSerializeUInt16(saver, u16, "m_u16") &&
              zSerializeVersionPair(saver, pair) && zSerialize(saver, id));
  EXPECT_EQ(saver.Lines(), (Lines{"\tbool m_bOn=1", "\tstring m_sName=x", "\tuint m_u16=65535", "\tuint m_u16Major=4464",
                                  "\tuint m_u16Minor=2", "\tuint m_u32Val1=1", "\tuint m_u32Val2=2", "\tuint m_u32Val3=3",
                                  "\tuint m_u32Val4=0"}));
  EXPECT_EQ(saver.depth, 0);
}

TEST(zISerializer, StoredVersionsLiveInTheTopScopeAndTheNewestEntryWins) {
  zCRecordingSerializer s(false);
  // With no scope pushed yet the lookup must still answer, and it answers version 0.0 for a name
  // it does not know.
  EXPECT_FALSE(s.GetStoredClassVersionByName("T"_zl).m_uMajor);
  // Each nested object takes one scope and the number of scopes is fixed, so a push can fail and
  // its result must be checked. Here all of them are taken first, and the next push is refused.
  for (zUInt32 depth = 0; depth < zISerializer::kMaxScopeDepth; ++depth) ASSERT_TRUE(s.PushStoredClassScopes()) << depth;
  EXPECT_FALSE(s.PushStoredClassScopes()) << "a 31st nested object has no records left";

  s.RecordStoredClassVersion(7, "T"_zl, zSStoredVersion{1, 1});
  // The same class recorded twice in one scope: the lookup gives 1.2, not 1.1.
  s.RecordStoredClassVersion(7, "T"_zl, zSStoredVersion{1, 2});
  bool found = false;
  EXPECT_EQ(s.GetStoredClassVersionByName("T"_zl, &found).m_uMinor, 2u);
  EXPECT_TRUE(found);
  // The flag is still true from the lookup before, so this also shows that a miss writes false
  // instead of leaving it alone.
  s.GetStoredClassVersionByName("U"_zl, &found);
  EXPECT_FALSE(found);

  s.PopStoredClassScopes();
  EXPECT_FALSE(s.GetStoredClassVersionByName("T"_zl, &found).m_uMinor);
  EXPECT_FALSE(found) << "the record below does not see the popped one's entries";
  // Takes the record that was just popped. Its entry for T must be gone, or an object would see
  // the versions of a sibling loaded before it.
  ASSERT_TRUE(s.PushStoredClassScopes());
  s.GetStoredClassVersionByName("T"_zl, &found);
  EXPECT_FALSE(found) << "a reused record starts empty";
}

TEST(zISerializer, NotifyLoadedTellsTheRootThePostLoadListThenTheTable) {
  // Writes its name when it is told, so the log shows who was told and in which order. The flag
  // decides whether it asks to be told at all.
  struct Told : zISerializable {
    std::vector<std::string>* log;
    std::string name;
    bool asks;
    Told(std::vector<std::string>* l, std::string n, bool a) : log(l), name(std::move(n)), asks(a) {}
    bool NeedsOnLoaded() const override { return asks; }
    void OnLoaded(zISerializer*) override { log->push_back(name); }
  };
  struct Loader : zCRecordingSerializer {
    Loader() : zCRecordingSerializer(false) {}
    // NotifyLoaded starts from the root, which is set by hand here because no load runs in this
    // test.
    void SetRoot(zISerializable* root) { m_pRoot = root; }
  };
  std::vector<std::string> log;
  Told root(&log, "root", true), nested(&log, "nested", true), table1(&log, "table1", true), table2(&log, "table2", false);
  Loader s;
  s.SetRoot(&root);
  s.GetPostLoadList().Append(&nested);
  // Listed here and in the table, and nothing removes the double: the expected log names table1
  // twice. The object table2 does not ask, so it is missing.
  s.GetPostLoadList().Append(&table1);
  s.GetObjectTable().Append(&table1);
  s.GetObjectTable().Append(&table2);
  s.NotifyLoaded();
  EXPECT_EQ(log, (std::vector<std::string>{"root", "nested", "table1", "table1"}));
  // The post-load list gives up its storage after the notification, so a second call would not
  // tell the same objects again from it.
  EXPECT_EQ(s.GetPostLoadList().GetCapacity(), 0u);
}

TEST(zWriteClassChain, TheChainRunsFromTheObjectsClassToTheRootAndStopsAtARefusal) {
  ztest::BuildTestRegistry();
  ztest::ShaderNode node;
  std::vector<std::string> seen;
  // The visitor gets name, id, major and minor for each class, the object's own class first.
  // Returning true goes on to the parent.
  EXPECT_TRUE(zWriteClassChain(node, [&](const zCString& name, zUInt32 id, zUInt32 major, zUInt32 minor) {
    seen.push_back(ztest::Std(name) + " " + std::to_string(id) + " " + std::to_string(major) + "." + std::to_string(minor));
    return true;
  }));
  EXPECT_EQ(seen, (std::vector<std::string>{"ShaderNode 2119634956 1.0", "GraphNode 2119634955 1.1", "zISerializable 1941868 1.0"}));
  int visits = 0;
  // The visitor answers true on visit 1 and false on visit 2. The chain has three classes, so the
  // count of 2 shows that the root was not visited after the refusal, and the refusal becomes the
  // result.
  EXPECT_FALSE(zWriteClassChain(node, [&](const zCString&, zUInt32, zUInt32, zUInt32) { return ++visits < 2; }));
  EXPECT_EQ(visits, 2);
}

TEST(zISerializable, AcceptanceRoutinesRenameOnlyTheEntriesTheyKnow) {
  ztest::BuildTestRegistry();
  struct Case {
    const char* what;
    const char* stored;
    const char* expected;
    std::function<bool(zSStoredClassInfo*)> accept;
    bool accepted;
    const char* after;
    // The class id left in the info afterwards. The cases start with 5, so 5 means that the
    // routine did not touch it.
    zUInt32 afterId;
    // How many expected classes the entry stands for beyond a plain match: 0 for a renamed class,
    // 1 where the entry belonged to a parent position.
    zInt32 skip;
  };
  const auto formerName = [](zSStoredClassInfo* i) { return zAcceptFormerClassName(i, "OldName"_zl, "Renamed"_zl); };
  const auto formerParent = [](zSStoredClassInfo* i) { return zAcceptFormerClassAsParent(i, "ShaderNode"_zl, "GraphNode"_zl); };
  const Case cases[] = {
      {"renamed", "OldName", "Renamed", formerName, true, "Renamed", 0x7E57100D, 0},
      {"renamed, other position", "OldName", "Other", formerName, false, "OldName", 5, 0},
      {"parent", "GraphNode", "ShaderNode", formerParent, true, "ShaderNode", 0x7E57100C, 1},
      {"parent, other entry", "Graph", "ShaderNode", formerParent, false, "Graph", 5, 0},
      {"collection", "zISerializable", "zICollection", zAcceptCollectionStoredAsSerializable, true, "zICollection", 5, 1},
      {"map storage", "zCTMap<A,B>", "zIMapStorage", [](zSStoredClassInfo* i) { return zIMapStorage().AcceptStoredClass(i); }, true,
       "zIMapStorage", 5, 1},
  };
  for (const Case& c : cases) {
    zCRecordingSerializer s(false);
    // Accepting a former parent records that parent's version in the top scope, so a scope must
    // exist before the routine is called.
    ASSERT_TRUE(s.PushStoredClassScopes());
    zCString stored(zCStringView::FromSz(c.stored));
    const zCString expected(zCStringView::FromSz(c.expected));
    zSStoredVersion version{1, 0};
    zInt32 skip = 0;
    zSStoredClassInfo info{&s, &stored, &expected, 5, 6, &version, &skip};
    EXPECT_EQ(c.accept(&info), c.accepted) << c.what;
    EXPECT_EQ(ztest::Std(stored), c.after) << c.what;
    EXPECT_EQ(info.uStoredClassId, c.afterId) << c.what;
    EXPECT_EQ(skip, c.skip) << c.what;
  }

  // The entry was the parent's: its version is recorded for the parent, unless it is newer than
  // the parent's own (1.1), whose data would then follow in a layout this program does not know.
  for (const zUInt32 minor : {0u, 1u, 3u}) {
    SCOPED_TRACE(minor);
    zCRecordingSerializer s(false);
    ASSERT_TRUE(s.PushStoredClassScopes());
    zCString stored("GraphNode"_zl);
    const zCString expected("ShaderNode"_zl);
    zSStoredVersion version{1, minor};
    zInt32 skip = 0;
    zSStoredClassInfo info{&s, &stored, &expected, 0, 0, &version, &skip};
    // GraphNode is at 1.1, so stored minors 0 and 1 can be read and 3 cannot.
    const bool readable = minor <= 1;
    ASSERT_EQ(zAcceptFormerClassAsParent(&info, "ShaderNode"_zl, "GraphNode"_zl), readable);
    bool found = false;
    // Read under the parent's name: with a stored 1.1 the parent must find minor 1 here, although
    // the entry itself is turned into the child at 1.0.
    const zUInt32 recorded = s.GetStoredClassVersionByName("GraphNode"_zl, &found).m_uMinor;
    EXPECT_EQ(found, readable);
    if (!readable) {
      EXPECT_EQ(ztest::Std(stored), "GraphNode") << "a refused entry is left as it was";
      // The checks below hold for an accepted entry only.
      continue;
    }
    EXPECT_EQ(version.m_uMinor, 0u) << "the entry stands for the new class at 1.0";
    EXPECT_EQ(recorded, minor);
  }
}

// ---------------------------------------------------------------------------------------------------
// Array members in the object formats

namespace {

using namespace ztest;

// Its array is its sole content, so the saved object shows the array's form with nothing around
// it.
class Floats : public zISerializable {
  Z_REFLECT_OBJECT(Floats, zISerializable, 0x7E571101, concrete)

 public:
  bool Serialize(zISerializer& s) override { return zSerialize(s, m_afValues); }
  zCTArray<zFloat> m_afValues;
};

// The same saved form with two element types: links to any object, and links to B only.
class AnyLinks : public zISerializable {
  Z_REFLECT_OBJECT(AnyLinks, zISerializable, 0x7E571102, concrete)

 public:
  bool Serialize(zISerializer& s) override { return zSerialize(s, m_vpItems); }
  zCTArray<zISerializable*> m_vpItems;
};

// The element type is what a load checks each linked object against, so bytes that AnyLinks
// accepts can be refused here.
class BLinks : public zISerializable {
  Z_REFLECT_OBJECT(BLinks, zISerializable, 0x7E571103, concrete)

 public:
  bool Serialize(zISerializer& s) override { return zSerialize(s, m_vpItems); }
  zCTArray<B*> m_vpItems;
};

// BuildTestRegistry answers true on the one call that builds the registry. The three classes of
// this test are missing from its table, so they are asked for right after that call and skipped on
// later ones.
void BuildVectorRegistry() {
  if (!BuildTestRegistry()) return;
  Floats::GetStaticMetaClass();
  AnyLinks::GetStaticMetaClass();
  BLinks::GetStaticMetaClass();
}

class zSerializeVectorTest : public ::testing::Test {
 protected:
  void SetUp() override { BuildVectorRegistry(); }
  // Runs after the locals of the test are gone, so anything still counted is an object a load made
  // and nobody destroyed.
  void TearDown() override { EXPECT_EQ(g_iLiveObjects, 0); }
};

}  // namespace

Z_DECLARE_RELOCATABLE(ztest::B);

TEST_F(zSerializeVectorTest, AFloatArrayInsideAnObjectIsItsLengthAndItemsOneLevelBelowTheOtherFields) {
  Floats f;
  f.m_afValues.Append(1.5f);
  f.m_afValues.Append(2.0f);
  // The text form prints floats with six decimals, and the items stand at two tabs, one deeper
  // than the recorder shows for a bare array.
  EXPECT_EQ(SplitLines(SaveObject(&f)),
            (Lines{"//ZPROJECT zCTextSaver", "//V1.7", "//FLAGS=0", "Object=Floats[2119635201](1.0)|zISerializable[1941868](1.0)|",
                   "{", "\t\tuint|Vector.Length=2", "\t\tfloat|Vector.Item[0]=1.500000", "\t\tfloat|Vector.Item[1]=2.000000", "}"}));
  // Without any names: the count 2 as a little-endian word, then 1.5 (0x3FC00000) and 2.0
  // (0x40000000) with their bytes in the same order.
  EXPECT_EQ(SaveBinaryValues([&](zISerializer& s) { return zSerializeFloatVector(s, f.m_afValues); }),
            Hex("02000000 0000C03F 00000040"));

  Floats empty;
  EXPECT_EQ(SaveBinaryValues([&](zISerializer& s) { return zSerializeFloatVector(s, empty.m_afValues); }), Hex("00000000"));
  // The array still holds two floats, so a count of 0 must empty it and release its storage as
  // well.
  ASSERT_TRUE(LoadBinaryValues(Hex("00000000"), [&](zISerializer& s) { return zSerializeFloatVector(s, f.m_afValues); }));
  EXPECT_EQ(f.m_afValues.GetCount(), 0u);
  EXPECT_EQ(f.m_afValues.GetItems(), nullptr) << "an empty vector loads with no storage";
}

TEST_F(zSerializeVectorTest, LinksAreOneWordEachAndRoundTripThroughBothFormats) {
  B b1, b2;
  BLinks root;
  root.m_vpItems.Append(&b1);
  root.m_vpItems.Append(nullptr);
  root.m_vpItems.Append(&b2);
  root.m_vpItems.Append(&b1);
  const std::string bytes = SaveGraphBinary(&root);
  // The count 4, then one word per link: place 0 in the object table for b1, all bits set for the
  // null link, place 1 for b2, and place 0 again because b1 is stored once however often it is
  // linked.
  EXPECT_NE(bytes.find(Hex("04000000 00000000 FFFFFFFF 01000000 00000000 2222BBAA")), std::string::npos);
  // Twelve bytes are the length word and two null links of four bytes each, so a null link costs
  // as much as any other.
  EXPECT_EQ(SaveBinaryValues([&](zISerializer& s) {
              zCTArray<B*> two;
              two.Append(nullptr);
              two.Append(nullptr);
              return zSerializeVector(s, two);
            }).size(),
            12u);

  // A root that fails after its array was read is left as it was: no link to the table objects
  // destroyed.
  BLinks failed;
  // Gives the array a content of its own before the load, so that keeping it can be told from
  // being emptied.
  failed.m_vpItems.Append(&b2);
  // Four bytes fewer cut the data off after the array was already read. The objects made for the
  // table are destroyed on failure, so links to them must not stay in the root.
  EXPECT_FALSE(LoadGraphBinary(bytes.substr(0, bytes.size() - 4), &failed));
  ASSERT_EQ(failed.m_vpItems.GetCount(), 1u);
  EXPECT_EQ(failed.m_vpItems[0], &b2);
  // The two counted objects are b1 and b2 on the stack; nothing made by the failed load is left.
  EXPECT_EQ(g_iLiveObjects, 2);

  for (bool binary : {true, false}) {
    BLinks loaded;
    zCTArray<zISerializable*> table;
    if (binary) {
      zCMemoryStream stream = StreamOf(bytes);
      zCBinaryLoader loader;
      ASSERT_TRUE(loader.Open(stream) && loader.SerializeRoot(&loaded, "Save"));
      // The array does not own its targets, so the table is copied to destroy the loaded objects
      // after the loader is gone.
      table = loader.GetObjectTable();
    } else {
      zCTStringTextFile text(View(SaveGraph(&root)));
      zCTextLoader loader;
      ASSERT_TRUE(loader.Open(text) && loader.SerializeRoot(&loaded, "Save"));
      table = loader.GetObjectTable();
    }
    ASSERT_EQ(loaded.m_vpItems.GetCount(), 4u);
    EXPECT_EQ(loaded.m_vpItems[1], nullptr);
    // Two links to one saved object must again meet in one object, not in two equal copies.
    EXPECT_EQ(loaded.m_vpItems[0], loaded.m_vpItems[3]);
    EXPECT_NE(loaded.m_vpItems[0], loaded.m_vpItems[2]);
    // Destroying through the table hits each object once. Going through the links would destroy
    // the first object twice, as items 0 and 3 are the same, and would have to step over the null.
    for (zISerializable* object : table) zDeleteInstance(*object->GetMetaClass(), object);
  }
}

TEST_F(zSerializeVectorTest, ALinkToAnObjectOfAnotherClassThanTheElementsFailsTheLoad) {
  Node node;
  AnyLinks any;
  any.m_vpItems.Append(&node);
  const std::string bytes = SaveGraphBinary(&any);
  // Entries with class ids are not compared by name: only the element check stops the Node.
  BLinks typed;
  EXPECT_FALSE(LoadGraphBinary(bytes, &typed));
  EXPECT_EQ(typed.m_vpItems.GetCount(), 0u) << "left as it was";

  AnyLinks untyped;
  zCMemoryStream stream = StreamOf(bytes);
  zCBinaryLoader loader;
  // The same bytes load into links to any object, which shows that the data is sound and the
  // element type alone made the load above fail.
  ASSERT_TRUE(loader.Open(stream) && loader.SerializeRoot(&untyped, "Save"));
  ASSERT_EQ(untyped.m_vpItems.GetCount(), 1u);
  // The loaded Node belongs to the test, and the fixture's count would not return to 0 without
  // this. The Node that was saved lives on the stack.
  zDeleteInstance(*untyped.m_vpItems[0]->GetMetaClass(), untyped.m_vpItems[0]);
}

TEST_F(zSerializeVectorTest, RecordsWriteTheirFieldsAndNoItemNames) {
  zCTArray<zCVec3> points;
  points.Append(zCVec3(1, 2, 3));
  zCRecordingSerializer saver(true);
  ASSERT_TRUE(zSerializeVector(saver, points));
  EXPECT_EQ(saver.Lines(), (Lines{"\tuint Vector.Length=1", "\t\tfloat m_fX=1", "\t\tfloat m_fY=2", "\t\tfloat m_fZ=3"}));
}

TEST_F(zSerializeVectorTest, TheOldestLayoutIsANestedCollectionObjectAroundTheItems) {
  // The count 2, the floats 1.5 and 2.0, and a last word that belongs to the nested object rather
  // than to the array.
  const std::string floats = Hex("02000000 0000C03F 00000040 2222BBAA");
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"root class only", Hex("1111BBAA") + BinaryString("zISerializable") + Hex("01000000 00000000") + floats},
      {"a class and its root", Hex("1111BBAA") + BinaryString("zICollection") + Hex("01000000 00000000") +
                                   BinaryString("zISerializable") + Hex("01000000 00000000") + floats},
  };
  for (const Case& c : cases) {
    zCTArray<zFloat> v;
    // The word added behind the data must be the next one read. The loader therefore has to take
    // the whole nested object, with one class entry or with two, and not a byte more.
    ASSERT_TRUE(LoadBinaryValues(c.bytes + Hex("5A5A5A5A"), [&](zCBinaryLoader& s) {
      const bool ok = zSerializeFloatVector(s, v);
      zUInt32 next = 0;
      return ok && s.UInt32(next, "") && next == 0x5A5A5A5A;
    })) << c.what;
    ASSERT_EQ(v.GetCount(), 2u) << c.what;
    EXPECT_EQ(v[0], 1.5f);
    EXPECT_EQ(v[1], 2.0f);
  }
}

TEST_F(zSerializeVectorTest, AFailedLengthIsReadOnceMoreAndCountsBeyondTheInputFailUnsized) {
  zCTArray<zFloat> v;
  zCRecordingSerializer retry(false);
  // The first read of the length fails on "x", the second gets 2, and the items 1 and 2 follow.
  // This second try is what lets the older nested layout be recognised where a plain count was
  // expected.
  retry.Feed({"x", "2", "1", "2"});
  ASSERT_TRUE(zSerializeVector(retry, v));
  ASSERT_EQ(v.GetCount(), 2u);
  EXPECT_EQ(v[1], 2.0f);

  // The count is 0xFFFFFFF0, but four bytes follow it. The load must fail before it reserves room
  // for the items, and the two floats from the load above are released too.
  EXPECT_FALSE(LoadBinaryValues(Hex("F0FFFFFF 00000000"), [&](zISerializer& s) { return zSerializeFloatVector(s, v); }));
  EXPECT_EQ(v.GetCapacity(), 0u);
  zCTArray<zCString> texts;
  // Strings vary in length, so no exact size can be worked out from the count; it must still be
  // refused without reserving anything.
  EXPECT_FALSE(LoadBinaryValues(Hex("F0FFFFFF 00000000"), [&](zISerializer& s) { return zSerializeVector(s, texts); }));
  EXPECT_EQ(texts.GetCapacity(), 0u);
}

// A loaded array that fills a huge page or more ends where whole huge pages of the heap end, so
// that none of its items lies on small pages; a smaller one keeps the doubling rule. Either way the
// items are the stored ones and the array grows on from there as any other.
TEST_F(zSerializeVectorTest, ALargeLoadedArrayEndsOnWholeHugePagesAndGrowsOnFromThere) {
  // The number of four-byte items that fill one huge page; with pages of 2 MiB that is 524,288.
  // The counts huge - 1 and huge lie on the two sides of the rule.
  const zUInt32 huge = zUInt32(zsys::HugePageSize() / 4);
  for (const zUInt32 count : {1000u, (256u << 10) / 4, huge - 1, huge, 600000u, 1u << 20}) {
    SCOPED_TRACE(count);
    std::string bytes(4 + zSize(count) * 4, '\0');
    // Runs to count inclusive because word 0 holds the length and the items follow from word 1.
    for (zUInt32 i = 0; i <= count; ++i) {
      // The product wraps around at 32 bits. The factor is odd, so different indexes still give
      // different words, and a misplaced item would be noticed.
      const zUInt32 word = i == 0 ? count : i * 2654435761u;
      std::memcpy(&bytes[zSize(i) * 4], &word, 4);
    }
    zCTArray<zUInt32> loaded;
    ASSERT_TRUE(LoadBinaryValues(bytes, [&](zISerializer& s) { return zSerializeVector(s, loaded); }));
    ASSERT_EQ(loaded.GetCount(), count);
    EXPECT_EQ(std::memcmp(loaded.GetItems(), bytes.data() + 4, zSize(count) * 4), 0);

    zCTArray<zUInt32> grown;
    // An array sized by the ordinary growth rule, as the measure for the counts below one huge
    // page.
    grown.InsertUninit(0, count);
    // The heap's answer is in bytes, hence the multiplication before and the division after.
    const zUInt32 wholePages = zUInt32(zHeapWholeHugePagesCapacity(zSize(count) * 4) / 4);
    const zUInt32 expected = count < huge ? grown.GetCapacity() : std::max(count, wholePages);
    EXPECT_EQ(loaded.GetCapacity(), expected);
    if (count >= huge) {
      // Also bounds the unused tail: rounding up may add less than one further page.
      EXPECT_LT(zSize(expected - count) * 4, zsys::HugePageSize()) << "less than a huge page more";
    }

    // One item more than the free places, so the last append has to move the array to new storage.
    const zUInt32 more = loaded.GetCapacity() - count + 1;
    for (zUInt32 i = 0; i < more; ++i) loaded.Append(i);
    ASSERT_EQ(loaded.GetCount(), count + more);
    EXPECT_EQ(std::memcmp(loaded.GetItems(), bytes.data() + 4, zSize(count) * 4), 0) << "a growth past the capacity keeps the loaded items";
    // The appended values are 0, 1, 2 and so on, so the last of them is one less than their
    // number.
    EXPECT_EQ(loaded[count + more - 1], more - 1);
  }
}

TEST_F(zSerializeVectorTest, LoadingReplacesLinksWithoutTouchingTheirTargetsAndRemakesEmbeddedObjects) {
  B kept;
  zCTArray<B*> links;
  links.Append(&kept);
  zCRecordingSerializer linkLoader(false);
  // One item, and it is a null link. Replacing a link must not destroy what it pointed to.
  linkLoader.Feed({"1", "NULL"});
  ASSERT_TRUE(zSerializeVector(linkLoader, links));
  EXPECT_EQ(links[0], nullptr);
  EXPECT_EQ(g_iLiveObjects, 1) << "the old target is alive";

  {
    zCTArray<B> objects;
    // The 9 would show up again below if a load reused the old element instead of making new ones.
    objects.AppendDefault().m_fX = 9;
    zCRecordingSerializer loader(false);
    // The length 3, a first object with 1.5, then a second whose float cannot be read. The load
    // stops there and does not ask for the third.
    loader.Feed({"3", "{", "1.5", "{", "oops"});
    EXPECT_FALSE(zSerializeVector(loader, objects));
    // The object kept on the stack counts as one, the three new elements as the rest. All three
    // exist although the second failed, because the array is filled to its length before the items
    // are read.
    EXPECT_EQ(g_iLiveObjects, 4) << "the old element was destroyed, three were made";
    ASSERT_EQ(objects.GetCount(), 3u);
    EXPECT_EQ(objects[0].m_fX, 1.5f);
    EXPECT_EQ(objects[1].m_fX, 0.0f);
    EXPECT_EQ(objects[2].m_fX, 0.0f);
  }
  // The array holds its elements by value, so they end with it and just the one on the stack
  // remains.
  EXPECT_EQ(g_iLiveObjects, 1);
}

TEST_F(zSerializeVectorTest, WideStringArraysHaveOnlyTheBinaryForm) {
  zCTArray<zCStringW> sentences;
  sentences.Append(zCStringW(u"h\u00e9"));
  const std::string bytes = SaveBinaryValues([&](zISerializer& s) { return zSerializeVector(s, sentences); });
  // One string, its length of 2 counted in 16-bit units rather than bytes, then 0x0068 and 0x00E9
  // with the low byte first.
  EXPECT_EQ(bytes, Hex("01000000 02000000 6800E900"));
  zCTArray<zCStringW> loaded;
  ASSERT_TRUE(LoadBinaryValues(bytes, [&](zISerializer& s) { return zSerializeVector(s, loaded); }));
  EXPECT_TRUE(loaded[0].Equals(sentences[0]));

  zCTStringTextFile text;
  zCTextSaver saver;
  saver.Attach(&text);
  // The text saver has no operation for wide strings, so the save must report a failure instead of
  // writing something a load could not read.
  EXPECT_FALSE(zSerializeVector(saver, sentences));
}

// ---------------------------------------------------------------------------------------------------
// Member routines of the other value kinds

TEST(zSerializeMember, RecordsAndBoolsGoOneLevelBelowTheirCallerWithTheirOwnFieldNames) {
  zCRecordingSerializer saver(true);
  bool on = true;
  zInt32 offset = -4;
  zCVec3 position(1, 2, 3);
  // The default rotation is the identity, which is why three zeros and a 1 for m_fW are expected.
  zCQuaternion rotation;
  ASSERT_TRUE(zSerialize(saver, on, "m_bOn") && zSerialize(saver, offset, "m_iOffset") && zSerializeVec3Member(saver, position) &&
              zSerializeXyzw(saver, rotation));
  // A plain value is one level below its caller. The fields of a vector or a rotation are two
  // levels below, and without any name for the record itself.
  EXPECT_EQ(saver.Lines(), (Lines{"\tbool m_bOn=1", "\tint m_iOffset=-4", "\t\tfloat m_fX=1", "\t\tfloat m_fY=2", "\t\tfloat m_fZ=3",
                                  "\t\tfloat m_fX=0", "\t\tfloat m_fY=0", "\t\tfloat m_fZ=0", "\t\tfloat m_fW=1"}));
}

TEST(zSerializeRawFloatArray, TheCountThenTheFloatsAsOneByteBlock) {
  zCTArray<zFloat> heights;
  for (float f : {1.5f, 2.0f, -1.0f}) heights.Append(f);
  zCRecordingSerializer saver(true);
  ASSERT_TRUE(zSerializeRawFloatArray(saver, heights));
  // The count has a name and stands two levels deep, the block one level deep. The bytes are 1.5,
  // 2.0 and -1.0 as they lie in memory.
  EXPECT_EQ(saver.Lines(), (Lines{"\t\tuint uLength=3", "\tbytes Bytes=0000c03f00000040000080bf"}));
  EXPECT_EQ(saver.depth, 0);

  zCTArray<zFloat> loaded;
  loaded.Append(7.0f);
  // The count 3, the block's own length of 12 bytes, then the floats. Both numbers are stored, and
  // they have to agree.
  ASSERT_TRUE(LoadBinaryValues(Hex("03000000 0C000000 0000C03F 00000040 000080BF"),
                               [&](zISerializer& s) { return zSerializeRawFloatArray(s, loaded); }));
  ASSERT_EQ(loaded.GetCount(), 3u);
  EXPECT_EQ(loaded[2], -1.0f);
  ASSERT_TRUE(LoadBinaryValues(Hex("00000000 00000000"), [&](zISerializer& s) { return zSerializeRawFloatArray(s, loaded); }));
  EXPECT_EQ(loaded.GetCount(), 0u);
  EXPECT_EQ(loaded.GetItems(), nullptr) << "a length of 0 leaves no storage";
  // The count is 0x40000000, and four bytes each make 2^32. In 32 bits that product would wrap to
  // 0, match the stored block length of 0 and pass as a valid array.
  EXPECT_FALSE(LoadBinaryValues(Hex("00000040 00000000"), [&](zISerializer& s) { return zSerializeRawFloatArray(s, loaded); }))
      << "four bytes per float counted in 64 bits, bounded by the input";
  EXPECT_EQ(loaded.GetCapacity(), 0u);
}

// The savers' pointer index places keys by address: objects one after another, and objects at a
// stride of exactly one table span (which a place taken from the address alone would pile into
// one slot), must all be found with the number first stored for them, across growth.
TEST(PointerIndex, KeepsFirstNumberForDenseAndSpanStridedAddresses) {
  struct Case {
    std::uintptr_t stride;
    zUInt32 count;
  };
  for (const Case& c : {Case{16, 5000}, Case{48, 5000}, Case{16u << 14, 3000}, Case{16u << 20, 3000}}) {
    SCOPED_TRACE(c.stride);
    zCPointerIndex index;
    // The addresses are plain numbers starting at a fixed base. The widest case spans about 50
    // thousand million bytes, so it needs 64-bit pointers.
    auto key = [&](zUInt32 i) { return reinterpret_cast<const void*>(std::uintptr_t(0x10000000) + c.stride * i); };
    for (zUInt32 i = 0; i < c.count; ++i) ASSERT_TRUE(index.Insert(key(i), i));
    // Offers every seventh key again with another number. The index must refuse it, and the loop
    // below then still finds the first number.
    for (zUInt32 i = 0; i < c.count; i += 7) EXPECT_FALSE(index.Insert(key(i), i + 1));
    for (zUInt32 i = 0; i < c.count; ++i) ASSERT_EQ(index.Find(key(i)), zInt64(i));
    // The key right after the last one follows the same pattern but was never inserted, so a near
    // miss must not be taken for a hit.
    EXPECT_EQ(index.Find(key(c.count)), -1);
    EXPECT_EQ(index.Find(nullptr), -1);
  }
}

// The bits that a graph's walk marks its objects in: every address is new once and met after, a
// block of address space is taken into use only while the cap allows (sixteen, and one more per
// eight addresses marked), and once numbered each marked address answers its first place in the
// table, an unmarked one in a block in use -1, and one in a block not in use -2 (the index's).
// An address once left to the caller stays with the caller, however many are marked after it: a
// block taken into use later would hold it unmarked, and a collector would list it a second time.
TEST(AddressBits, AnAddressLeftToTheCallerIsNeverMarkedLater) {
  zCAddressBits bits;
  // Blocks are 64 KiB, hence the shift by 16; the offset selects an address within one.
  auto at = [](std::uintptr_t block, std::uintptr_t offset) {
    return reinterpret_cast<const zISerializable*>(std::uintptr_t(0x10000000) + (block << 16) + offset);
  };
  // Counts up until a block is refused. With one address per block, that happens at the
  // nineteenth: 18 marks allow 16 + 18 / 8 = 18 blocks.
  std::uintptr_t block = 0;
  while (bits.Meet(at(block, 0)) == zCAddressBits::EMeet::New) ++block;
  const zISerializable* refused = at(block, 0);
  // Enough marked in the first block to lift the cap on blocks several times over.
  for (std::uintptr_t i = 1; i <= 200; ++i) ASSERT_EQ(bits.Meet(at(0, 8 * i)), zCAddressBits::EMeet::New);
  // By now 218 addresses are marked, which would allow 16 + 27 = 43 blocks. The block refused
  // before stays refused all the same, even for an address in it that was never asked about.
  EXPECT_EQ(bits.Meet(at(block, 64)), zCAddressBits::EMeet::NotCovered);
  EXPECT_EQ(bits.Meet(refused), zCAddressBits::EMeet::NotCovered);
  // A block that was never asked for is refused as well: after the first refusal no further block
  // is taken into use.
  EXPECT_EQ(bits.Meet(at(block + 1, 0)), zCAddressBits::EMeet::NotCovered);
}

TEST(AddressBits, MarksOnceCapsItsBlocksAndNumbersFirstPlaces) {
  struct Case {
    const char* what;
    std::uintptr_t stride;
    zUInt32 count;
    zUInt32 covered;  // how many of the addresses, from the first, the bits take
  };
  // At 8 bytes apart 5,000 addresses fit in one block. At 4,096 bytes a block holds 16 of them, so
  // the cap rises by two for each block used and is never reached. At one per block it stops at
  // 18.
  const Case cases[] = {{"dense, 8 bytes apart", 8, 5000, 5000},
                        {"a few per block", 4096, 400, 400},
                        {"one per block: sixteen blocks, then one per eight marked", 65536, 40, 18},
                        {"one per far block", std::uintptr_t(1) << 40, 20, 18}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zCAddressBits bits;
    auto key = [&](zUInt32 i) { return reinterpret_cast<const zISerializable*>(std::uintptr_t(0x10000000) + c.stride * i); };
    std::vector<const zISerializable*> table;
    for (zUInt32 i = 0; i < c.count; ++i) {
      const zCAddressBits::EMeet met = bits.Meet(key(i));
      ASSERT_EQ(met, i < c.covered ? zCAddressBits::EMeet::New : zCAddressBits::EMeet::NotCovered) << i;
      // Refused addresses go into the table as well, as they would in a real walk, so numbering
      // must pass over entries it has no mark for.
      table.push_back(key(i));
    }
    for (zUInt32 i = 0; i < c.covered; i += 3) EXPECT_EQ(bits.Meet(key(i)), zCAddressBits::EMeet::Met);
    // Listed again further on, and in reverse order: the first place stays.
    for (zUInt32 i = c.count; i-- > 0;) table.push_back(key(i));
    // A null entry in the table must be passed over too, without being taken for an address.
    table.push_back(nullptr);
    bits.Number(table.data(), zUInt32(table.size()));
    // The table now lists each address twice, first in order and then reversed. Address i must
    // answer i from the first listing, not its place in the second.
    for (zUInt32 i = 0; i < c.count; ++i) ASSERT_EQ(bits.FindNumber(key(i)), i < c.covered ? zInt64(i) : -2) << i;
    // In the first block, which is in use, and not marked.
    const void* unmarked = c.stride == 8 ? key(c.count) : reinterpret_cast<const void*>(std::uintptr_t(0x10000000) + 8);
    EXPECT_EQ(bits.FindNumber(unmarked), -1);
    EXPECT_EQ(bits.FindNumber(reinterpret_cast<const void*>(std::uintptr_t(0x7F0000000000))), -2);
    // Marking anew drops the numbers: they would miss the new address.
    EXPECT_EQ(bits.Meet(unmarked), zCAddressBits::EMeet::New);
    // After a new mark the lookup answers -2, which sends the caller to the index, until Number is
    // called again.
    EXPECT_EQ(bits.FindNumber(key(0)), -2);
  }
}

// The array and link routines ask zIsSaving, which answers from what the engine's serializers
// fixed when they were made, without calling IsSaving: both answers agree for every serializer,
// and one that fixed nothing (a test's own) is asked through IsSaving.
TEST(zSerializer, WhetherASerializerSavesIsWhatItsIsSavingAnswers) {
  zCTArray<zISerializable*> table;
  zCBinarySaver binarySaver;
  zCBinaryLoader binaryLoader;
  zCTextSaver textSaver;
  zCTextLoader textLoader;
  // The collector walks objects by having them save themselves, so it counts as saving although it
  // gathers objects into the table.
  zCObjectCollector collector(table, nullptr);
  zCRecordingSerializer recordingSaver(true), recordingLoader(false);
  const struct {
    const char* what;
    // A reference, so each row asks the serializer itself and its virtual methods, and no copy is
    // made.
    const zISerializer& serializer;
    bool saving;
    bool takesRawOutput;
    bool walksPastRawOutput;
  } cases[] = {{"binary saver", binarySaver, true, true, false},
               {"binary loader", binaryLoader, false, false, false},
               {"text saver", textSaver, true, false, false},
               {"text loader", textLoader, false, false, false},
               {"object collector", collector, true, true, true},
               {"a saver of its own", recordingSaver, true, false, false},
               {"a loader of its own", recordingLoader, false, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.serializer.IsSaving(), c.saving);
    // Asked beside the virtual method, since a serializer whose fixed answer disagreed with it
    // would make array routines load while the members save.
    EXPECT_EQ(zIsSaving(c.serializer), c.saving);
    EXPECT_EQ(c.serializer.TakesRawOutput(), c.takesRawOutput);
    EXPECT_EQ(c.serializer.WalksPastRawOutput(), c.walksPastRawOutput);
  }
}

// Blocks whose numbers lie a multiple of 256 apart share one place among the blocks used last: met
// in turn, each takes the place from the other, and every address keeps its own mark and number.
TEST(AddressBits, BlocksSharingARecentPlaceKeepTheirOwnMarksAndNumbers) {
  auto key = [](zUInt32 i) {
    // Cycles through blocks 0, 256 and 512, so each address falls in another block than the one
    // before it, and all three compete for the same recent place.
    const std::uintptr_t block = std::uintptr_t(i % 3) * 256;
    return reinterpret_cast<const zISerializable*>(std::uintptr_t(0x10000000) + (block << 16) + 8 * std::uintptr_t(i / 3));
  };
  zCAddressBits bits;
  std::vector<const zISerializable*> table;
  for (zUInt32 i = 0; i < 3000; ++i) {
    ASSERT_EQ(bits.Meet(key(i)), zCAddressBits::EMeet::New) << i;
    table.push_back(key(i));
  }
  // A step of 5 is no multiple of 3, so these repeats also move from block to block.
  for (zUInt32 i = 0; i < 3000; i += 5) ASSERT_EQ(bits.Meet(key(i)), zCAddressBits::EMeet::Met) << i;
  bits.Number(table.data(), zUInt32(table.size()));
  for (zUInt32 i = 0; i < 3000; ++i) ASSERT_EQ(bits.FindNumber(key(i)), zInt64(i)) << i;
  // Past the last address marked in the second block, which is in use.
  EXPECT_EQ(bits.FindNumber(key(3001 + 3000)), -1);
}

// A table out of the order of its addresses numbers each address by its own first place, whether a
// few entries are out of turn (most words of bits then hold a run of numbers) or all of them are.
TEST(AddressBits, NumbersTablesOutOfAddressOrderByFirstPlace) {
  struct Case {
    const char* what;
    std::vector<zUInt32> order;  // the table, as indexes of addresses 16 bytes apart
  };
  std::vector<zUInt32> ascending(3000), rotated(3000), reversed(3000), fewSwapped(3000), interleaved(3000);
  for (zUInt32 i = 0; i < 3000; ++i) {
    ascending[i] = i;
    // Starts at 1001, runs to 2999 and goes on from 0 to 1000, so the numbers jump once.
    rotated[i] = (i + 1001) % 3000;
    reversed[i] = 2999 - i;
    fewSwapped[i] = i;
    // Even places take 0, 1, 2 and odd places 1500, 1501, 1502, so neighbours in memory are two
    // apart in the table.
    interleaved[i] = i % 2 == 0 ? i / 2 : 1500 + i / 2;
  }
  // Two neighbours near the start, two far apart, and the very last pair, so the disorder lies
  // within a word of bits, across words and at the end.
  std::swap(fewSwapped[10], fewSwapped[11]);
  std::swap(fewSwapped[700], fewSwapped[2500]);
  std::swap(fewSwapped[2998], fewSwapped[2999]);
  std::vector<zUInt32> twice = fewSwapped;
  // The second listing is in reverse, so every address comes again at a later place that must not
  // replace its first one.
  twice.insert(twice.end(), reversed.begin(), reversed.end());
  const Case cases[] = {{"in address order", ascending},
                        {"in two runs, the later addresses first", rotated},
                        {"a few out of turn", fewSwapped},
                        {"in reverse", reversed},
                        {"two runs interleaved in memory", interleaved},
                        {"listed twice", twice}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto key = [](zUInt32 i) { return reinterpret_cast<const zISerializable*>(std::uintptr_t(0x10000000) + 16 * std::uintptr_t(i)); };
    zCAddressBits bits;
    std::vector<const zISerializable*> table;
    std::map<const void*, zUInt32> firstPlace;
    for (const zUInt32 i : c.order) {
      bits.Meet(key(i));
      // A map's emplace keeps the entry that is already there, so a repeated address retains its
      // first place. The size is taken before the entry is added and is therefore the entry's own
      // index.
      firstPlace.emplace(key(i), zUInt32(table.size()));
      table.push_back(key(i));
    }
    bits.Number(table.data(), zUInt32(table.size()));
    for (const auto& [address, place] : firstPlace) ASSERT_EQ(bits.FindNumber(address), zInt64(place)) << address;
    // Between two marked addresses, in a word that holds both.
    EXPECT_EQ(bits.FindNumber(reinterpret_cast<const void*>(std::uintptr_t(0x10000000) + 8)), -1);
  }
}
