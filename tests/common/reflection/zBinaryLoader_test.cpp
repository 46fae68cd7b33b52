#include "common/reflection/zBinaryLoader.h"

#include "common/reflection/zObjectSerialization.h"
#include "common/reflection/zSerializationTestClasses.h"
#include "zTestFolder.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace ztest;

namespace {

class zBinaryLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override { BuildTestRegistry(); }
  void TearDown() override { EXPECT_EQ(g_iLiveObjects, 0) << "no object made by a load outlives it"; }
};

std::string U32(zUInt32 v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }

// T's record as a file of the version writes it: class ids from version 5 on.
std::string TRecord(zUInt32 version, zUInt32 major = 1, zUInt32 minor = 3, const std::string& name = BinaryString("ab")) {
  const bool ids = version >= 5;
  return U32(0xAABB1111) + BinaryString("T") + (ids ? U32(4097) : "") + U32(major) + U32(minor) + BinaryString("zISerializable") +
         (ids ? U32(0x1da16c) : "") + U32(1) + U32(0) + U32(7) + name + Hex("0000A0BF") + U32(0xAABB2222);
}

// A whole save of T in the version's layout: flags from 3 on, a table from 1 on.
std::string TFile(zUInt32 version, bool cooked = false) {
  std::string bytes = U32(version);
  if (version >= 3) bytes += cooked ? U32(1) + BinaryString("Cooked") + BinaryString("1") : U32(0);
  if (version >= 1) bytes += U32(0);
  return bytes + TRecord(version);
}

std::string ABFile() {
  B b;
  b.m_fX = 0.5f;
  A a;
  a.m_bOn = true;
  a.m_pNext = &b;
  return SaveGraphBinary(&a);
}

bool LoadT(const std::string& bytes, T& t) { return LoadGraphBinary(bytes, &t); }

TEST_F(zBinaryLoaderTest, TheHeaderVersionSelectsTheFlagsTableAndClassIdsAndLaterVersionsReadLikeSeven) {
  for (zUInt32 version : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 0xFFFFu}) {
    T t;
    ASSERT_TRUE(LoadT(TFile(version), t)) << version;
    EXPECT_EQ(t.m_uCount, 7u) << version;
    EXPECT_TRUE(t.m_sName.Equals("ab"_zl)) << version;
    EXPECT_EQ(t.m_fX, -1.25f) << version;
  }
  T refused;
  EXPECT_FALSE(LoadT(U32(0x10000) + TFile(7).substr(4), refused));
  EXPECT_EQ(refused.m_uCount, 0u);

  T cooked;
  zCMemoryStream stream = StreamOf(TFile(7, true));
  zCBinaryLoader loader;
  ASSERT_TRUE(loader.Open(stream));
  EXPECT_TRUE(loader.m_bCooked);
}

TEST_F(zBinaryLoaderTest, TheOldestLayoutIsABareRecordThatOnlyTheSingleObjectReaderLoads) {
  zTestFolder folder;
  const std::string path = folder / "old.bin";
  zTestFolder::Write(path, TRecord(1));

  T t;
  zCBinaryLoader loader;
  ASSERT_TRUE(loader.OpenFile(path.c_str()));
  EXPECT_EQ(Std(loader.GetFileName()), path);
  ASSERT_TRUE(loader.ReadObject(&t));
  EXPECT_EQ(t.m_uCount, 7u);
  EXPECT_EQ(t.m_fX, -1.25f);

  T whole;
  EXPECT_FALSE(zLoadSaveFile(path.c_str(), &whole, true)) << "the begin word is read as a table count";
}

TEST_F(zBinaryLoaderTest, DataOfAnOlderMinorVersionLoadsAndOfANewerOrAnotherMajorDoesNot) {
  struct Case {
    zUInt32 major, minor;
    bool ok;
  };
  for (const Case& c : {Case{1, 0, true}, Case{1, 3, true}, Case{1, 4, false}, Case{2, 0, false}, Case{0, 3, false}}) {
    T t;
    EXPECT_EQ(LoadT(U32(7) + U32(0) + U32(0) + TRecord(7, c.major, c.minor), t), c.ok) << c.major << "." << c.minor;
  }
}

TEST_F(zBinaryLoaderTest, EveryTruncationFailsWithoutLeavingObjectsOrLinksBehind) {
  const std::string t = TFile(7);
  ASSERT_EQ(t.size(), 81u);
  for (zSize n = 0; n < t.size(); ++n) {
    T target;
    EXPECT_FALSE(LoadT(t.substr(0, n), target)) << n;
  }
  const std::string ab = ABFile();
  for (zSize n = 0; n < ab.size(); ++n) {
    A a;
    EXPECT_FALSE(LoadGraphBinary(ab.substr(0, n), &a)) << n;
    EXPECT_EQ(a.m_pNext, nullptr) << n;
    EXPECT_EQ(g_iLiveObjects, 0) << n;
  }
}

TEST_F(zBinaryLoaderTest, DamagedDataFailsTheLoad) {
  const std::string table = U32(7) + U32(0) + U32(1) + U32(22136) + BinaryString("B");
  const std::string bRecord = ABFile().substr(table.size(), 4 + 17 + 30 + 8);
  const std::string aHead = U32(0xAABB1111) + BinaryString("A") + U32(4660) + U32(1) + U32(2) + BinaryString("zISerializable") +
                            U32(0x1da16c) + U32(1) + U32(0);
  ASSERT_EQ(table + bRecord + aHead + Hex("01 00000000") + U32(0xAABB2222), ABFile());

  struct Case {
    const char* what;
    std::string bytes;
  };
  const std::string header = U32(7) + U32(0) + U32(0);
  const Case tCases[] = {
      {"string length above the cap", header + TRecord(7, 1, 3, U32(0x4000001) + "ab")},
      {"string longer than the input", header + TRecord(7, 1, 3, U32(1000000) + "ab")},
      {"no begin word", header + TRecord(7).substr(4)},
      {"no end word", header + TRecord(7).substr(0, TRecord(7).size() - 4) + U32(0xAABB2223)},
      {"a table of 0xFFFFFFFF entries", U32(7) + U32(0) + U32(0xFFFFFFFF) + TRecord(7)},
      {"a table entry of a basic type", U32(7) + U32(0) + U32(1) + U32(15) + BinaryString("zFloat") + TRecord(7)},
      {"a table entry of an abstract class", U32(7) + U32(0) + U32(1) + U32(0x7E571009) + BinaryString("Abstract") + TRecord(7)},
      {"a table entry of no class", U32(7) + U32(0) + U32(1) + U32(0x7E5710FF) + BinaryString("Gone") + TRecord(7)},
  };
  for (const Case& c : tCases) {
    T t;
    EXPECT_FALSE(LoadT(c.bytes, t)) << c.what;
  }
  ASSERT_LT(tCases[1].bytes.size(), 110u);

  const Case abCases[] = {
      {"a link past the table", table + bRecord + aHead + Hex("01 05000000") + U32(0xAABB2222)},
      {"a link of -3", table + bRecord + aHead + Hex("01 FDFFFFFF") + U32(0xAABB2222)},
      {"a root that fails after the table loaded", table + bRecord + aHead + Hex("01 00000000")},
  };
  for (const Case& c : abCases) {
    A a;
    EXPECT_FALSE(LoadGraphBinary(c.bytes, &a)) << c.what;
    EXPECT_EQ(a.m_pNext, nullptr) << c.what;
    EXPECT_EQ(g_iLiveObjects, 0) << c.what;
  }
}

// A vector of plain values read whole from one span of the input, or value by value, from the same
// bytes cut at every length: both answer alike and leave the same elements.
template <class T>
void ExpectSpanReadsLikeValueByValue(const std::string& bytes, zUInt32 stored) {
  for (zUInt32 length = 0; length <= bytes.size(); ++length) {
    SCOPED_TRACE(length);
    zCTArray<T> loaded[2];
    bool ok[2];
    int spans[2];
    for (int inPlace = 0; inPlace < 2; ++inPlace) {
      zCTestSpanOrCopyReader reader(reinterpret_cast<const zUInt8*>(bytes.data()), length, inPlace == 1);
      zCBinaryLoader loader;
      loader.Attach(&reader);
      ok[inPlace] = zSerializeVector(loader, loaded[inPlace]);
      spans[inPlace] = reader.m_iSpans;
    }
    EXPECT_EQ(ok[0], ok[1]);
    EXPECT_EQ(spans[0], 0);
    ASSERT_EQ(loaded[0].GetCount(), loaded[1].GetCount());
    EXPECT_TRUE(loaded[0].GetCount() == 0 ||
                std::memcmp(loaded[0].GetItems(), loaded[1].GetItems(), loaded[0].GetCount() * sizeof(T)) == 0);
    if (length == bytes.size()) {
      EXPECT_TRUE(ok[1]);
      EXPECT_EQ(spans[1], 1);
      EXPECT_EQ(loaded[1].GetCount(), stored);
    }
  }
}

TEST_F(zBinaryLoaderTest, VectorsOfPlainValuesReadFromOneSpanAsValueByValue) {
  // Three values each: a float that is not a number among them, a word with its top bit set.
  const std::string values = U32(3) + Hex("0000C07F") + Hex("0000803F") + Hex("000080BF");
  ExpectSpanReadsLikeValueByValue<zFloat>(values, 3);
  ExpectSpanReadsLikeValueByValue<zUInt32>(values, 3);
  ExpectSpanReadsLikeValueByValue<zInt32>(values, 3);
  // The oldest layout, a collection record before the count, reads the same way.
  ExpectSpanReadsLikeValueByValue<zUInt32>(U32(0xAABB1111) + BinaryString("zISerializable") + U32(1) + U32(0) + U32(2) +
                                               U32(7) + U32(0x80000000) + U32(0xAABB2222),
                                           2);
}

TEST_F(zBinaryLoaderTest, RawValuesKeepTheirBoundsAndABoolByteAboveOneIsTrue) {
  zCMemoryStream stream = StreamOf(Hex("02 03000000 0A0B0C 00000000 02000000 0A0B"));
  zCBinaryLoader loader;
  loader.Attach(&stream);
  bool flag = false;
  ASSERT_TRUE(loader.Bool(flag, ""));
  EXPECT_TRUE(flag);
  zUInt8 block[3] = {0, 0, 0};
  ASSERT_TRUE(loader.Bytes(block, 3, ""));
  EXPECT_EQ(block[2], 0x0C);
  zUInt8 kept[3] = {7, 7, 7};
  ASSERT_TRUE(loader.Bytes(kept, 3, "")) << "a count of 0 leaves the data as it was";
  EXPECT_EQ(kept[0], 7);
  EXPECT_FALSE(loader.Bytes(kept, 3, "")) << "a count that is neither 0 nor the size";
  zCharA text[3] = {};
  zCMemoryStream texts = StreamOf(Hex("02000000 7879 03000000 78797A"));
  loader.Attach(&texts);
  ASSERT_TRUE(loader.Text(text, 3, ""));
  EXPECT_STREQ(text, "xy");
  EXPECT_FALSE(loader.Text(text, 3, "")) << "three characters and a terminator do not fit three";
}

// A loader reads a memory stream's bytes where they lie: the stream's position is always just past
// what the loader took, bytes written to the stream after the loader was attached (which move its
// store) are read too, and a value cut short takes what is left, as a read of the stream would.
TEST_F(zBinaryLoaderTest, AMemoryStreamIsReadUpToWhereTheLoaderStandsAlsoAfterItGrew) {
  const std::string file = TFile(7);
  zCMemoryStream stream = StreamOf(file + U32(0x12345678));
  zCBinaryLoader loader;
  ASSERT_TRUE(loader.Open(stream));
  EXPECT_EQ(stream.GetPosition(), 8u) << "the version word and the flag count";
  T t;
  ASSERT_TRUE(loader.SerializeRoot(&t, "Save"));
  EXPECT_EQ(t.m_uCount, 7u);
  EXPECT_EQ(stream.GetPosition(), zUInt32(file.size()));
  zUInt32 value = 0;
  ASSERT_TRUE(loader.UInt32(value, ""));
  EXPECT_EQ(value, 0x12345678u);

  for (const zUInt32 written : {0xCAFEu, 0xBEEFu}) {
    const std::string more = U32(written) + std::string(1 << 20, 'x');
    stream.Write(more.data(), zUInt32(more.size()));
    ASSERT_TRUE(loader.UInt32(value, ""));
    EXPECT_EQ(value, written);
    EXPECT_EQ(loader.GetRemainingInput(), zUInt64(1 << 20));
    ASSERT_NE(loader.TakeRawInput(1 << 20), nullptr);
    EXPECT_EQ(stream.GetPosition(), stream.GetSize());
  }
  stream.Write("ab", 2);
  value = 5;
  EXPECT_FALSE(loader.UInt32(value, ""));
  EXPECT_EQ(value, 5u);
  EXPECT_EQ(stream.GetPosition(), stream.GetSize());
}

// The loader moves a lending reader's position once a record is over: it then stands after the last
// word read, whether the record loaded or not.
TEST_F(zBinaryLoaderTest, AReaderStandsAfterTheLastWordReadOnceARecordIsOver) {
  const std::string record = TRecord(7);
  struct Case {
    const char* what;
    std::string bytes;
    bool loads;
    zUInt32 position;
  };
  const Case cases[] = {
      {"a whole record before more bytes", record + U32(0x12345678), true, zUInt32(record.size())},
      {"a wrong end word", record.substr(0, record.size() - 4) + U32(0xAABB2223) + U32(0), false, zUInt32(record.size())},
      {"a wrong begin word", U32(0xAABB1112) + record.substr(4), false, 4},
      {"a record cut in its end word", record.substr(0, record.size() - 2), false, zUInt32(record.size() - 2)},
  };
  for (const Case& c : cases) {
    zCMemoryStream stream = StreamOf(c.bytes);
    zCBinaryLoader loader;
    loader.Attach(&stream);
    T t;
    testing::internal::CaptureStderr();
    EXPECT_EQ(loader.ReadObject(&t), c.loads) << c.what;
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(stream.GetPosition(), c.position) << c.what;
    // The next read starts there.
    zUInt32 value = 0;
    EXPECT_EQ(loader.GetRemainingInput(), zUInt64(c.bytes.size() - c.position)) << c.what;
    if (c.loads) {
      EXPECT_TRUE(loader.UInt32(value, ""));
      EXPECT_EQ(value, 0x12345678u);
    }
  }
}

TEST_F(zBinaryLoaderTest, AClassTakingUpAnOldEntrySeesTheNameOfTheEntryAfterIt) {
  // Entries without ids (format 4) are compared by name; with ids (format 7) an entry of id 0 is.
  const auto entry = [](zUInt32 format, const std::string& name, zUInt32 id) {
    return BinaryString(name) + (format >= 5 ? U32(id) : "") + U32(1) + U32(0);
  };
  const auto file = [](zUInt32 format, const std::string& entries) {
    return U32(format) + U32(0) + U32(0) + U32(0xAABB1111) + entries + U32(0xAABB2222);
  };
  struct Case {
    const char* what;
    std::string bytes;
    const char* next;
    bool loads;
  };
  const Case cases[] = {
      {"the root after it", file(4, entry(4, "Peeker", 0) + entry(4, "OldMiddle", 0) + entry(4, "zISerializable", 0)), "zISerializable", true},
      {"an entry with an id after it",
       file(7, entry(7, "Peeker", 0x7E571030) + entry(7, "OldMiddle", 0) + entry(7, "Other", 7)), "Other", true},
      {"the end word after it", file(4, entry(4, "Peeker", 0) + entry(4, "OldMiddle", 0)), "", false},
      // A string value and the bytes after it make a whole entry, but name no class.
      {"a value shaped like an entry after it",
       file(4, entry(4, "Peeker", 0) + entry(4, "OldMiddle", 0) + entry(4, "Door", 0)), "", false},
      {"a value shaped like an entry of id 0 after it",
       file(7, entry(7, "Peeker", 0x7E571030) + entry(7, "OldMiddle", 0) + entry(7, "Door", 0)), "", false},
      {"input that ends inside the next entry",
       U32(4) + U32(0) + U32(0) + U32(0xAABB1111) + entry(4, "Peeker", 0) + entry(4, "OldMiddle", 0) + U32(5) + "zIG", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Peeker peeker;
    EXPECT_EQ(LoadGraphBinary(c.bytes, &peeker), c.loads);
    ASSERT_TRUE(peeker.m_bSawNext);
    EXPECT_STREQ(peeker.m_sNext.GetText(), c.next);
  }
}

TEST_F(zBinaryLoaderTest, AClassPutIntoTheChainTakesItsParentsEntryThoughTheEntryCarriesAnId) {
  // Files written before ShaderNode stood in front of GraphNode name GraphNode, with its id, in
  // ShaderNode's place; GraphNode then reads at the version of that entry.
  const auto file = [](zUInt32 minor, const std::string& values) {
    return U32(7) + U32(0) + U32(0) + U32(0xAABB1111) + BinaryString("GraphNode") + U32(0x7E57100B) + U32(1) + U32(minor) +
           BinaryString("zISerializable") + U32(1941868) + U32(1) + U32(0) + values + U32(0xAABB2222);
  };
  struct Case {
    const char* what;
    std::string bytes;
    bool loads;
    zUInt32 extra;
  };
  const Case cases[] = {
      {"a parent entry of 1.1", file(1, U32(6)), true, 6},
      {"a parent entry of 1.0, without the member of 1.1", file(0, ""), true, 9},
      {"a parent entry newer than the parent", file(2, U32(6)), false, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShaderNode node;
    node.m_uExtra = 9;
    EXPECT_EQ(LoadGraphBinary(c.bytes, &node), c.loads);
    EXPECT_EQ(node.m_uExtra, c.extra);
  }
}

// A file with class ids written before a class took its former parent's place stores the parent's
// entry, with the parent's id, where the class's now stands. The entry goes to the class's
// acceptance instead of being taken for the class on its version alone, which would leave the
// parent's position reading the next entry out of the values.
TEST_F(zBinaryLoaderTest, AnEntryCarryingAnAncestorsIdGoesToTheClassesAcceptance) {
  const auto entry = [](const std::string& name, zUInt32 id, zUInt32 minor) { return BinaryString(name) + U32(id) + U32(1) + U32(minor); };
  const auto file = [](const std::string& entries) {
    return U32(7) + U32(0) + U32(0) + U32(0xAABB1111) + entries + U32(7) + U32(0xAABB2222);
  };
  ShaderNode node;
  EXPECT_TRUE(LoadGraphBinary(file(entry("GraphNode", 0x7E57100B, 1) + entry("zISerializable", 0x1da16c, 0)), &node));
  EXPECT_EQ(node.m_uExtra, 7u) << "the parent's entry stands in the class's place";
  // The present chain still loads, and so does an entry of an unrelated id taken on its versions.
  ShaderNode present;
  EXPECT_TRUE(LoadGraphBinary(file(entry("ShaderNode", 0x7E57100C, 0) + entry("GraphNode", 0x7E57100B, 1) +
                                   entry("zISerializable", 0x1da16c, 0)),
                              &present));
  EXPECT_EQ(present.m_uExtra, 7u);
}

// A class's own entry, as this program writes it, is matched on the input's bytes in place; every
// entry that differs from it in any field, or that the input cuts short, reads as it always did.
TEST_F(zBinaryLoaderTest, EntriesNearTheClassesOwnReadAsTheirFieldsSay) {
  const auto entry = [](const std::string& name, zUInt32 id, zUInt32 minor) { return BinaryString(name) + U32(id) + U32(1) + U32(minor); };
  const std::string base = entry("zISerializable", 0x1da16c, 0);
  const auto file = [](const std::string& entries) { return U32(7) + U32(0) + U32(0) + U32(0xAABB1111) + entries + U32(0xAABB2222); };
  struct Case {
    const char* what;
    std::string bytes;
    bool loads;
    zUInt32 minor;
  };
  const Case cases[] = {
      {"its own entry", file(entry("Probe", 0x7E571008, 4) + base), true, 4},
      {"an older minor version", file(entry("Probe", 0x7E571008, 3) + base), true, 3},
      {"a newer minor version", file(entry("Probe", 0x7E571008, 5) + base), false, 0},
      {"another name of the same length, with its id", file(entry("Prbbe", 0x7E571008, 2) + base), true, 2},
      {"an unrelated id, under which the version is kept", file(entry("Probe", 0x7E571009, 4) + base), false, 0},
      {"input that ends inside the entry", U32(7) + U32(0) + U32(0) + U32(0xAABB1111) + BinaryString("Probe") + U32(0x7E571008), false, 0},
      {"input that ends inside the entry's name", U32(7) + U32(0) + U32(0) + U32(0xAABB1111) + U32(5) + "Pro", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Probe probe;
    EXPECT_EQ(LoadGraphBinary(c.bytes, &probe), c.loads);
    if (c.loads) {
      EXPECT_EQ(probe.m_oOwn.m_uMajor, 1u);
      EXPECT_EQ(probe.m_oOwn.m_uMinor, c.minor);
    }
  }
}

// Records of a few classes in turn (a list of one class whose items each hold an object of another):
// each record's class entries are still compared with its class's own, byte for byte, whichever
// class the record before it had and however many classes take turns.
TEST_F(zBinaryLoaderTest, RecordsOfClassesInTurnEachReadTheVersionsTheirEntriesHold) {
  const auto entries = [](const zCMetaClass& meta, zUInt32 minor) {
    return BinaryString(meta.GetName().GetText()) + U32(meta.GetId()) + U32(meta.GetVersion().m_u16Major) + U32(minor) +
           BinaryString("zISerializable") + U32(0x1da16c) + U32(1) + U32(0);
  };
  const zCMetaClass& node = *Node::GetStaticMetaClass();
  const zCMetaClass& probe = *Probe::GetStaticMetaClass();
  const zCMetaClass& graph = *GraphNode::GetStaticMetaClass();
  const zCMetaClass& t = *T::GetStaticMetaClass();
  const zCMetaClass& b = *B::GetStaticMetaClass();
  const zUInt32 nodeMinor = node.GetVersion().m_u16Minor;
  // Node i links the object after it and the one after that; the root links the first.
  const auto nodeRecord = [&](zInt32 value, zInt32 link, zInt32 other) {
    return U32(0xAABB1111) + entries(node, nodeMinor) + U32(zUInt32(value)) + U32(zUInt32(link)) + U32(zUInt32(other)) + U32(0xAABB2222);
  };
  const auto probeRecord = [&](zUInt32 minor) { return U32(0xAABB1111) + entries(probe, minor) + U32(0xAABB2222); };
  const auto graphRecord = [&](zUInt32 minor, const std::string& values) {
    return U32(0xAABB1111) + entries(graph, minor) + values + U32(0xAABB2222);
  };
  const std::string tValues = U32(7) + BinaryString("ab") + Hex("0000A0BF");
  const auto tRecord = [&]() { return U32(0xAABB1111) + entries(t, t.GetVersion().m_u16Minor) + tValues + U32(0xAABB2222); };
  const auto bRecord = [&]() { return U32(0xAABB1111) + entries(b, b.GetVersion().m_u16Minor) + Hex("0000003F") + U32(0xAABB2222); };
  // 0 Node, 1 Probe 1.4, 2 Node, 3 GraphNode 1.0, 4 Node, 5 Probe 1.3, 6 Node, 7 GraphNode 1.1, 8 Node, 9 T, 10 Node, 11 B,
  // 12 Node, 13 GraphNode 1.0. A GraphNode read at the wrong version reads its end word as a value, or
  // a value as its end word, and the load fails.
  const zCMetaClass* classes[] = {&node, &probe, &node, &graph, &node, &probe, &node, &graph, &node, &t, &node, &b, &node, &graph};
  std::string file = U32(7) + U32(0) + U32(zUInt32(std::size(classes)));
  for (const zCMetaClass* meta : classes) file += U32(meta->GetId()) + BinaryString(meta->GetName().GetText());
  file += nodeRecord(0, 1, 2) + probeRecord(4) + nodeRecord(2, 3, 4) + graphRecord(0, "") + nodeRecord(4, 5, 6) + probeRecord(3) +
          nodeRecord(6, 7, 8) + graphRecord(1, U32(77)) + nodeRecord(8, 9, 10) + tRecord() + nodeRecord(10, 11, 12) + bRecord() +
          nodeRecord(12, 13, -1) + graphRecord(0, "");
  file += nodeRecord(-5, 0, -1);

  Node root;
  ASSERT_TRUE(LoadGraphBinary(file, &root));
  std::vector<zISerializable*> objects;
  for (zISerializable* at = root.m_pLink; at; at = static_cast<Node*>(at)->m_pOther) {
    objects.push_back(at);
    if (static_cast<Node*>(at)->m_pLink) objects.push_back(static_cast<Node*>(at)->m_pLink);
  }
  ASSERT_EQ(objects.size(), std::size(classes));
  for (std::size_t i = 0; i < objects.size(); ++i) ASSERT_EQ(objects[i]->GetMetaClass(), classes[i]) << i;
  for (std::size_t i = 0; i < objects.size(); i += 2) EXPECT_EQ(static_cast<Node*>(objects[i])->m_iValue, zInt32(i));
  EXPECT_EQ(static_cast<GraphNode*>(objects[3])->m_uExtra, 0u) << "1.0 stored no extra value";
  EXPECT_EQ(static_cast<GraphNode*>(objects[7])->m_uExtra, 77u);
  EXPECT_EQ(static_cast<GraphNode*>(objects[13])->m_uExtra, 0u);
  EXPECT_EQ(static_cast<B*>(objects[11])->m_fX, 0.5f);
  for (zISerializable* object : objects) zDeleteInstance(*object->GetMetaClass(), object);
}

// One line per load, whatever the damage: none would leave the person who loads the file guessing,
// and a line from every object the failure passes through would bury the one that says what broke.
TEST_F(zBinaryLoaderTest, EveryCutOrDamageOfAGraphIsToldInExactlyOneLineNamingWhatCouldNotBeRead) {
  const auto loadTelling = [](const std::string& bytes, bool& loaded) {
    A a;
    testing::internal::CaptureStderr();
    loaded = LoadGraphBinary(bytes, &a);
    return testing::internal::GetCapturedStderr();
  };
  const std::string ab = ABFile();
  for (zSize n = 0; n < ab.size(); ++n) {
    bool loaded = true;
    const std::string told = loadTelling(ab.substr(0, n), loaded);
    EXPECT_FALSE(loaded) << n;
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << n << ": " << told;
    EXPECT_EQ(told.rfind("Error: ", 0), 0u) << n << ": " << told;
  }

  const std::string table = U32(7) + U32(0) + U32(1) + U32(22136) + BinaryString("B");
  const std::string records = ab.substr(table.size());
  struct Case {
    const char* what;
    std::string bytes;
    const char* named;
  };
  const Case cases[] = {
      {"a cut inside the format version", ab.substr(0, 3), "format version"},
      {"a cut inside the flag count", ab.substr(0, 6), "flag count"},
      {"a cut inside the table count", ab.substr(0, 10), "object table"},
      {"a table entry whose class name runs past the data", table.substr(0, 16) + U32(1000) + "B" + records,
       "entry 0 of 1 of the object table"},
      {"a text file", "Object=A\n" + ab, "0x656A624F"},
      {"a newer format than 16 bits hold", U32(0x10000) + ab.substr(4), "0x00010000"},
      {"0x7FFFFFFF flags", U32(7) + U32(0x7FFFFFFF) + ab.substr(8), "2147483647 flags"},
      {"0x7FFFFFFF table objects", U32(7) + U32(0) + U32(0x7FFFFFFF) + ab.substr(12), "2147483647 objects"},
      {"a table entry of no class", U32(7) + U32(0) + U32(1) + U32(0x7E5710FF) + BinaryString("B") + records, "0x7E5710FF"},
      {"a link past the table", ab.substr(0, ab.size() - 8) + U32(5) + U32(0xAABB2222), "a link names object 5"},
      {"no end word", ab.substr(0, ab.size() - 4) + U32(0xAABB2223), "end word"},
  };
  for (const Case& c : cases) {
    bool loaded = true;
    const std::string told = loadTelling(c.bytes, loaded);
    EXPECT_FALSE(loaded) << c.what;
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << c.what << ": " << told;
    EXPECT_NE(told.find(c.named), std::string::npos) << c.what << ": " << told;
  }

  // A second load by the same loader is told again: each input has its line.
  zCBinaryLoader loader;
  for (int i = 0; i < 2; ++i) {
    zCMemoryStream cut = StreamOf(ab.substr(0, 2));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(loader.Open(cut));
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << i << ": " << told;
  }
}

// Table entries of one class in a row are made together; whatever entry fails, the line names that
// entry, the objects made before it are destroyed, and none is made after it.
TEST_F(zBinaryLoaderTest, AFailingTableEntryAmongEntriesOfOneClassIsToldByItsOwnIndex) {
  const std::string b = U32(22136) + BinaryString("B");
  const std::string a = U32(4660) + BinaryString("A");
  const std::string abstract = U32(0x7E571009) + BinaryString("Abstract");
  const std::string unknown = U32(0x7E5710FF) + BinaryString("B");
  const std::string cut = U32(22136) + U32(1000) + "B";
  struct Case {
    std::vector<std::string> entries;
    const char* named;
  };
  const Case cases[] = {
      {{b, b, b, cut}, "entry 3 of 4 of the object table cannot be read"},
      {{cut}, "entry 0 of 1 of the object table cannot be read"},
      {{b, b, abstract, b}, "entry 2 of the object table names the class \"Abstract\""},
      {{abstract, abstract, b}, "entry 0 of the object table names the class \"Abstract\""},
      {{b, b, unknown, unknown}, "entry 2 of the object table names the class id 0x7E5710FF"},
      {{b, a, a, unknown, b}, "entry 3 of the object table names the class id 0x7E5710FF"},
      {{a, b, b, b, a, a, cut}, "entry 6 of 7 of the object table cannot be read"},
  };
  for (const Case& c : cases) {
    std::string bytes = U32(7) + U32(0) + U32(zUInt32(c.entries.size()));
    for (const std::string& entry : c.entries) bytes += entry;
    // The records would follow; the load ends before them.
    bytes += std::string(64, '\0');
    A root;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(LoadGraphBinary(bytes, &root)) << c.named;
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << c.named << ": " << told;
    EXPECT_NE(told.find(c.named), std::string::npos) << told;
    EXPECT_EQ(g_iLiveObjects, 0) << c.named;
  }
}

// A table object that the root does not reach is destroyed with what it holds by value or owns;
// those go from the post-load list with it, and only what the root reaches is told OnLoaded.
TEST_F(zBinaryLoaderTest, AnUnreachedObjectTakesTheObjectsItHoldsOffThePostLoadList) {
  struct Case {
    const char* what;
    bool reached;  // the root links the holder
  };
  const Case cases[] = {{"the root links the holder", true}, {"nothing links the holder", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NotifiedHolder holder;
    Node saved;
    saved.m_pLink = &holder;
    std::string bytes = SaveGraphBinary(&saved);
    ASSERT_NE(bytes, "(save failed)");
    if (!c.reached) {
      // The root's link to table object 0 made null: the holder is listed and read, and unreached.
      const std::string link = U32(0) + U32(0xFFFFFFFF);
      const std::size_t at = bytes.rfind(link);
      ASSERT_NE(at, std::string::npos);
      bytes.replace(at, link.size(), U32(0xFFFFFFFF) + U32(0xFFFFFFFF));
    }
    Node loaded;
    zCMemoryStream stream = StreamOf(bytes);
    zCBinaryLoader loader;
    ASSERT_TRUE(loader.Open(stream) && loader.SerializeRoot(&loaded, "Save"));
    const auto* kept = static_cast<const NotifiedHolder*>(loaded.m_pLink);
    ASSERT_EQ(kept != nullptr, c.reached);
    EXPECT_EQ(loader.GetObjectTable().GetCount(), c.reached ? 1u : 0u);
    if (kept) {
      EXPECT_EQ(kept->m_oInner.m_iLoaded, 1);
    }
    for (zISerializable* object : loader.GetObjectTable()) zDeleteInstance(*object->GetMetaClass(), object);
  }
}

// Whether the root reaches every table object is told from the links that the records read, the
// links of objects held by value counting as their holder's: a load whose root reaches them all
// walks no object afterwards. Objects that no link read leads to from the root (a cycle among
// themselves, or linked only from such objects) are still found by the walk and destroyed.
TEST_F(zBinaryLoaderTest, ALoadTellsFromTheLinksReadWhetherTheRootReachesEveryTableObject) {
  struct Case {
    const char* what;
    zInt32 cutIn;  // the record (by its m_iValue) whose link word is made null, or 0 for none
    int linkWord;  // 1: m_pLink, 2: m_pOther
    zUInt32 kept;  // table objects left after the load
    bool walked;   // whether the objects kept were walked once the records were read
  };
  // The root (99) links 100; 100's other link leads to 101, and 101 and 102 link each other; 100
  // also holds, by value, an object whose link leads to 103.
  const Case cases[] = {{"every object reached, one through a cycle and one through a value held", 0, 0, 5, false},
                        {"the root links nothing: all unreached", 99, 1, 0, true},
                        {"the cycle cut off from the first object", 100, 2, 3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Node root, first, second, third, fourth;
    Holder held;
    root.m_iValue = 99;
    first.m_iValue = 100;
    second.m_iValue = 101;
    third.m_iValue = 102;
    fourth.m_iValue = 103;
    root.m_pLink = &first;
    first.m_pLink = &held;
    first.m_pOther = &second;
    second.m_pLink = &third;
    third.m_pLink = &second;
    held.m_oInner.m_pNext = &fourth;
    std::string bytes = SaveGraphBinary(&root);
    ASSERT_NE(bytes, "(save failed)");
    if (c.cutIn != 0) {
      // The record's value, then its two link words.
      const std::size_t at = bytes.rfind(U32(zUInt32(c.cutIn)));
      ASSERT_NE(at, std::string::npos);
      bytes.replace(at + 4 * std::size_t(c.linkWord), 4, U32(0xFFFFFFFF));
    }
    Node loaded;
    zCMemoryStream stream = StreamOf(bytes);
    zCBinaryLoader loader;
    ASSERT_TRUE(loader.Open(stream) && loader.SerializeRoot(&loaded, "Save"));
    EXPECT_EQ(loader.GetObjectTable().GetCount(), c.kept);
    int walks = 0;
    for (const zISerializable* object : loader.GetObjectTable()) {
      if (const auto* node = dynamic_cast<const Node*>(object)) walks += node->m_iWalks;
    }
    if (c.kept != 0) {
      EXPECT_EQ(walks != 0, c.walked);
    }
    for (zISerializable* object : loader.GetObjectTable()) zDeleteInstance(*object->GetMetaClass(), object);
  }
}

}  // namespace
