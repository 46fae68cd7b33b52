#include "common/reflection/zSerializer.h"

#include "common/reflection/zRecordingSerializer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

struct Rgba {
  zFloat m_fR = 1, m_fG = 1, m_fB = 1, m_fA = 1;
};

// A record with its own field routine: an array of them writes no item names.
struct Pair {
  zFloat m_fX = 0, m_fY = 0;
  bool Serialize(zISerializer& s) { return zSerializeFloatMember(s, m_fX, "m_fX") && zSerializeFloatMember(s, m_fY, "m_fY"); }
};

// A key map stand-in: pairs of floats in a std::vector behind the storage hooks.
class FloatMap : public zIMapStorage {
 public:
  std::vector<std::pair<float, float>> pairs;
  int clears = 0;

 protected:
  zUInt32 GetPairCount() const override { return zUInt32(pairs.size()); }
  void ClearPairs() override {
    pairs.clear();
    ++clears;
  }
  void* GetFirstPair() override { return pairs.empty() ? nullptr : &pairs[0]; }
  void* GetNextPair(void* pair) override {
    auto* p = static_cast<std::pair<float, float>*>(pair) + 1;
    return p == pairs.data() + pairs.size() ? nullptr : p;
  }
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
  EXPECT_EQ(saver.Lines(), (Lines{"\tuint Vector.Length=3", "\tfloat Vector.Item[0]=0.5", "\tfloat Vector.Item[1]=-2",
                                  "\tfloat Vector.Item[2]=3.25"}));
  EXPECT_EQ(saver.depth, 0);

  zCTArray<zFloat> empty;
  zCRecordingSerializer emptySaver(true);
  ASSERT_TRUE(zSerializeVector(emptySaver, empty));
  EXPECT_EQ(emptySaver.Lines(), Lines{"\tuint Vector.Length=0"});
}

TEST(zSerializeVector, RecordsNameTheirOwnFieldsAndStringsUseTheStringOperation) {
  zCTArray<Pair> pairs;
  pairs.Append(Pair{1, 2});
  zCRecordingSerializer saver(true);
  ASSERT_TRUE(zSerializeVector(saver, pairs));
  EXPECT_EQ(saver.Lines(), (Lines{"\tuint Vector.Length=1", "\t\tfloat m_fX=1", "\t\tfloat m_fY=2"}));

  zCTArray<zCString> texts;
  texts.Append(zCString("a b"_zl));
  zCRecordingSerializer textSaver(true);
  ASSERT_TRUE(zSerializeVector(textSaver, texts));
  EXPECT_EQ(textSaver.Lines(), (Lines{"\tuint Vector.Length=1", "\tstring Vector.Item[0]=a b"}));

  zCRecordingSerializer textLoader(false);
  textLoader.Feed({"2", "x", "yz"});
  ASSERT_TRUE(zSerializeVector(textLoader, texts));
  ASSERT_EQ(texts.GetCount(), 2u);
  EXPECT_TRUE(texts[1].Equals("yz"_zl));
}

TEST(zSerializeVector, LoadingEmptiesThenRefillsToTheStoredLength) {
  struct Case {
    Lines input;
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
    for (int i = 0; i < 20; ++i) v.Append(9.0f);
    zCRecordingSerializer loader(false);
    loader.Feed(c.input);
    loader.failAt = c.failAt;
    EXPECT_EQ(zSerializeVector(loader, v), c.ok) << c.input[0];
    ASSERT_EQ(v.GetCount(), c.expected.size()) << c.input[0];
    for (zUInt32 i = 0; i < v.GetCount(); ++i) EXPECT_EQ(v[i], c.expected[i]);
    if (c.expected.empty()) {
      EXPECT_EQ(v.GetCapacity(), 0u) << "the old content's memory is released";
    }
    EXPECT_EQ(loader.depth, 0);
    for (const auto& op : loader.ops) EXPECT_EQ(op.name, "") << "loads pass empty names";
  }
}

TEST(zSerializeColor, TheColourIsWrittenBackOnlyWhenAllFourChannelsLoad) {
  Rgba color{0.1f, 0.2f, 0.3f, 0.4f};
  zCRecordingSerializer failing(false);
  failing.Feed({"0.5", "0.6", "0.7", "0.8"});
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
  EXPECT_EQ(saver.Lines(), (Lines{"\t\tfloat fR=0.5", "\t\tfloat fG=0.600000024", "\t\tfloat fB=0.699999988",
                                  "\t\tfloat fA=0.800000012"}));
}

TEST(zSerializeMember, EachHelperRaisesTheIndentationAroundItsOneOperationAndPassesItsResult) {
  for (bool fail : {false, true}) {
    zCRecordingSerializer uintSaver(true);
    uintSaver.failAt = fail ? 0 : -1;
    zUInt32 u = 7;
    EXPECT_EQ(zSerializeUIntMember(uintSaver, u, "m_uCount"), !fail);
    EXPECT_EQ(uintSaver.Lines()[0].rfind("\tuint m_uCount=7", 0), 0u);
    EXPECT_EQ(uintSaver.depth, 0);

    zCRecordingSerializer floatLoader(false);
    floatLoader.Feed({"2.5"});
    floatLoader.failAt = fail ? 0 : -1;
    zFloat f = 1.0f;
    EXPECT_EQ(zSerializeFloatMember(floatLoader, f, "m_fX"), !fail);
    EXPECT_EQ(f, fail ? 1.0f : 2.5f);
    EXPECT_EQ(floatLoader.ops.size(), 1u);
    EXPECT_EQ(floatLoader.ops[0].depth, 1);
    EXPECT_EQ(floatLoader.depth, 0);

    zCRecordingSerializer colorSaver(true);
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
  EXPECT_EQ(saver.Lines(), (Lines{"\tuint =2", "\tfloat Key=0", "\tfloat Value=1.5", "\tfloat Key=1", "\tfloat Value=2.5"}));

  zCRecordingSerializer loader(false);
  loader.Feed({"1", "0.25", "4"});
  ASSERT_TRUE(map.Serialize(loader));
  ASSERT_EQ(map.pairs.size(), 1u);
  EXPECT_EQ(map.pairs[0], std::make_pair(0.25f, 4.0f));

  // A failure part way leaves an empty map, also when the stored count is far beyond the input.
  zCRecordingSerializer failing(false);
  failing.Feed({"4000000000", "0.5", "1", "0.75"});
  map.clears = 0;
  EXPECT_FALSE(map.Serialize(failing));
  EXPECT_TRUE(map.pairs.empty());
  EXPECT_EQ(map.clears, 2);
}

TEST(zIMapStorage, AnyStoredClassNameIsAcceptedAsTheStoragePart) {
  FloatMap map;
  zCString stored("zCTMap<float,float>"_zl);
  zSStoredVersion version{1, 0};
  zInt32 skip = 0;
  zSStoredClassInfo info;
  info.psStoredName = &stored;
  info.pStoredVersion = &version;
  info.piSkipCount = &skip;
  EXPECT_TRUE(map.AcceptStoredClass(&info));
  EXPECT_TRUE(stored.Equals("zIMapStorage"_zl));
  EXPECT_EQ(skip, 1);
  EXPECT_EQ(map.GetClassId(), 0x1f23762u);
}

TEST(zISerializable, TheFormerRootNameIsAcceptedOnlyAtVersionOneZero) {
  struct Case {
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
    EXPECT_TRUE(stored.Equals(zCStringView::FromSz(c.after))) << c.stored;
  }
}

TEST(zISerializer, ForgetObjectRemovesTheFirstOccurrenceFromBothLists) {
  zISerializable a, b, stranger;
  zCRecordingSerializer s(false);
  for (zISerializable* o : {&a, &b, &a}) s.GetObjectTable().Append(o);
  s.GetPostLoadList().Append(&a);

  s.ForgetObject(&stranger);
  EXPECT_EQ(s.GetObjectTable().GetCount(), 3u);
  EXPECT_EQ(s.GetPostLoadList().GetCount(), 1u);

  s.ForgetObject(&a);
  ASSERT_EQ(s.GetObjectTable().GetCount(), 2u);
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
