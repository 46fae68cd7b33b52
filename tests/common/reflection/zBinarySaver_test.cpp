#include "common/reflection/zBinarySaver.h"

#include "common/reflection/zObjectSerialization.h"
#include "common/reflection/zSerializationTestClasses.h"
#include "zTestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <vector>

using namespace ztest;

namespace {

class zBinarySaverTest : public ::testing::Test {
 protected:
  void SetUp() override { BuildTestRegistry(); }
  void TearDown() override { EXPECT_EQ(g_iLiveObjects, 0); }
};

const std::string kSerializableEntry = BinaryString("zISerializable") + Hex("6CA11D00 01000000 00000000");

// T with 7, the name ("ab" unless given), -1.25: its record after a header and an empty table.
std::string TRecord(const std::string& name = "ab") {
  return Hex("1111BBAA") + BinaryString("T") + Hex("01100000 01000000 03000000") + kSerializableEntry +
         Hex("07000000") + BinaryString(name) + Hex("0000A0BF 2222BBAA");
}

T MakeT() {
  T t;
  t.m_uCount = 7;
  t.m_sName = "ab"_zl;
  t.m_fX = -1.25f;
  return t;
}

TEST_F(zBinarySaverTest, TheGraphOfARootLinkingOneObjectIsTheseBytes) {
  B b;
  b.m_fX = 0.5f;
  A a;
  a.m_bOn = true;
  a.m_pNext = &b;
  const std::string expected = Hex("07000000 00000000") +                                      // header
                               Hex("01000000 78560000") + BinaryString("B") +                  // table
                               Hex("1111BBAA") + BinaryString("B") + Hex("78560000 01000000 00000000") + kSerializableEntry +
                               Hex("0000003F 2222BBAA") +                                      // B
                               Hex("1111BBAA") + BinaryString("A") + Hex("34120000 01000000 02000000") + kSerializableEntry +
                               Hex("01 00000000 2222BBAA");                                    // A
  EXPECT_EQ(SaveGraphBinary(&a), expected);
}

TEST_F(zBinarySaverTest, ASaveFileOfOneObjectIsItsHeaderEmptyTableAndRecordAndCookedSavesSayCooked) {
  zTestFolder folder;
  T t = MakeT();
  ASSERT_TRUE(zWriteSaveFile((folder / "t.sav").c_str(), &t, true));
  const std::string plain = zTestFolder::Read(folder / "t.sav");
  EXPECT_EQ(plain.size(), 81u);
  EXPECT_EQ(plain, Hex("07000000 00000000 00000000") + TRecord());

  EXPECT_EQ(SaveGraphBinary(&t, true), Hex("07000000 01000000") + BinaryString("Cooked") + BinaryString("1") + Hex("00000000") + TRecord());
}

// Texts of every length from none to past the longest piece that a record copies by moves of a
// fixed size, no two bytes alike: each byte lands in its place, none is lost or repeated.
TEST_F(zBinarySaverTest, TextsOfEveryLengthInARecordAreTheirBytesInOrder) {
  for (zUInt32 n = 0; n <= 40; ++n) {
    std::string name;
    for (zUInt32 i = 0; i < n; ++i) name += char('A' + i);
    T t = MakeT();
    t.m_sName = zCString(name.c_str());
    EXPECT_EQ(SaveGraphBinary(&t), Hex("07000000 00000000 00000000") + TRecord(name)) << n;
  }
}

TEST_F(zBinarySaverTest, GraphsSavedLoadedAndSavedAgainGiveTheSameBytes) {
  // T alone; A linking B; a cycle reached from the root; two links to one object; links to the root.
  T t = MakeT();
  B b;
  b.m_fX = 2.5f;
  A a;
  a.m_pNext = &b;
  Node cycle, n1, n2;
  cycle.m_pLink = &n1;
  n1.m_pLink = &n2;
  n2.m_pLink = &n1;
  n2.m_pOther = &cycle;
  Node shared, s1;
  shared.m_pLink = &s1;
  shared.m_pOther = &s1;
  s1.m_iValue = 3;
  s1.m_pLink = &shared;

  struct Case {
    const char* what;
    zISerializable* root;
    zCMetaClass* meta;
  };
  const Case cases[] = {{"T", &t, T::GetStaticMetaClass()},
                        {"A/B", &a, A::GetStaticMetaClass()},
                        {"cycle", &cycle, Node::GetStaticMetaClass()},
                        {"shared and root links", &shared, Node::GetStaticMetaClass()}};
  for (const Case& c : cases) {
    const std::string first = SaveGraphBinary(c.root);
    zISerializable* loaded = static_cast<zISerializable*>(zNewInstance(*c.meta));
    zCMemoryStream stream = StreamOf(first);
    zCBinaryLoader loader;
    ASSERT_TRUE(loader.Open(stream) && loader.SerializeRoot(loaded, "Save")) << c.what;
    EXPECT_EQ(SaveGraphBinary(loaded), first) << c.what;
    for (zISerializable* object : loader.GetObjectTable()) zDeleteInstance(*object->GetMetaClass(), object);
    zDeleteInstance(*c.meta, loaded);
  }
}

// Links are written as the table place of the object they name, wherever the objects sit: packed
// together, one per 64 KiB of address space (more such spans than the saver keeps bits for), or
// both in one graph. The graph read back links every node to the node it linked before.
TEST_F(zBinarySaverTest, LinksNameTheRightObjectsWhereverTheObjectsSitInMemory) {
  struct Case {
    const char* what;
    std::size_t stride;
    int count;
    int packedFirst;  // the first this many nodes sit 64 bytes apart, the rest at the stride
  };
  const Case cases[] = {{"packed", 64, 300, 300}, {"spread", 65536, 60, 0}, {"packed then spread", 65536, 120, 80}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    static_assert(sizeof(Node) <= 64);
    std::vector<std::byte> memory(std::size_t(c.count) * c.stride + 65536);
    std::vector<Node*> nodes;
    std::size_t at = 0;
    for (int i = 0; i < c.count; ++i) {
      nodes.push_back(new (memory.data() + at) Node());
      nodes.back()->m_iValue = i;
      at += i + 1 < c.packedFirst ? 64 : c.stride;
    }
    Node root;
    root.m_iValue = -1;
    root.m_pLink = nodes[0];
    for (int i = 0; i < c.count; ++i) {
      if (i + 1 < c.count) nodes[i]->m_pLink = nodes[i + 1];
      nodes[i]->m_pOther = i % 9 == 8 ? static_cast<zISerializable*>(&root) : nodes[(i * 37) % (i + 1)];
    }

    const std::string bytes = SaveGraphBinary(&root);
    Node loaded;
    zCMemoryStream stream = StreamOf(bytes);
    zCBinaryLoader loader;
    ASSERT_TRUE(loader.Open(stream) && loader.SerializeRoot(&loaded, "Save"));
    const auto value = [](const zISerializable* object) { return object ? static_cast<const Node*>(object)->m_iValue : -100; };
    ASSERT_EQ(loader.GetObjectTable().GetCount(), zUInt32(c.count));
    EXPECT_EQ(value(loaded.m_pLink), 0);
    for (const zISerializable* object : loader.GetObjectTable()) {
      const Node& node = *static_cast<const Node*>(object);
      ASSERT_GE(node.m_iValue, 0);
      const Node& original = *nodes[std::size_t(node.m_iValue)];
      EXPECT_EQ(value(node.m_pLink), value(original.m_pLink)) << node.m_iValue;
      EXPECT_EQ(value(node.m_pOther), value(original.m_pOther)) << node.m_iValue;
    }
    for (zISerializable* object : loader.GetObjectTable()) zDeleteInstance(*object->GetMetaClass(), object);
    for (Node* node : nodes) node->~Node();
  }
}

// A chain's links are written as the table places of their targets whether the objects sit in
// memory in the order the walk meets them, in the reverse order or shuffled: the same bytes each
// time, and every link read back names the node it named.
TEST_F(zBinarySaverTest, LinksAreTheSameWhateverOrderTheObjectsSitInMemory) {
  constexpr int kCount = 3000;
  std::string first;
  for (const char* order : {"walk", "reverse", "shuffled"}) {
    SCOPED_TRACE(order);
    std::vector<std::size_t> slot(kCount);
    for (int i = 0; i < kCount; ++i) slot[std::size_t(i)] = std::size_t(i);
    if (order[0] == 'r') std::reverse(slot.begin(), slot.end());
    if (order[0] == 's') {
      for (std::size_t i = slot.size() - 1; i > 0; --i) std::swap(slot[i], slot[(i * 7919) % (i + 1)]);
    }
    std::vector<Node> memory(kCount);
    std::vector<Node*> nodes;
    for (int i = 0; i < kCount; ++i) nodes.push_back(&memory[slot[std::size_t(i)]]);
    Node root;
    root.m_pLink = nodes[0];
    for (int i = 0; i < kCount; ++i) {
      nodes[std::size_t(i)]->m_iValue = i;
      if (i + 1 < kCount) nodes[std::size_t(i)]->m_pLink = nodes[std::size_t(i) + 1];
      nodes[std::size_t(i)]->m_pOther = nodes[std::size_t((i * 37) % (i + 1))];
    }
    const std::string bytes = SaveGraphBinary(&root);
    if (first.empty()) first = bytes;
    EXPECT_EQ(bytes, first);

    Node loaded;
    zCMemoryStream stream = StreamOf(bytes);
    zCBinaryLoader loader;
    ASSERT_TRUE(loader.Open(stream) && loader.SerializeRoot(&loaded, "Save"));
    ASSERT_EQ(loader.GetObjectTable().GetCount(), zUInt32(kCount));
    for (const zISerializable* object : loader.GetObjectTable()) {
      const Node& node = *static_cast<const Node*>(object);
      const int i = node.m_iValue;
      ASSERT_EQ(node.m_pOther ? static_cast<const Node*>(node.m_pOther)->m_iValue : -1, (i * 37) % (i + 1)) << i;
      ASSERT_EQ(node.m_pLink ? static_cast<const Node*>(node.m_pLink)->m_iValue : -1, i + 1 < kCount ? i + 1 : -1) << i;
    }
    for (zISerializable* object : loader.GetObjectTable()) zDeleteInstance(*object->GetMetaClass(), object);
  }
}

// The saver counts a graph's bytes before it writes them, and a memory stream is sized once: a
// count that missed a byte would show as a store larger than the file.
TEST_F(zBinarySaverTest, AMemoryStreamIsSizedOnceForTheWholeGraph) {
  T t = MakeT();
  B b;
  Holder holder;  // an object held by value, linking a table object
  holder.m_oInner.m_pNext = &b;
  holder.m_pLink = &t;
  Nest nest;  // objects nested three deep
  nest.m_pChild = new Nest;
  nest.m_pChild->m_pChild = new Nest;
  for (zISerializable* root : {static_cast<zISerializable*>(&t), static_cast<zISerializable*>(&holder), static_cast<zISerializable*>(&nest)}) {
    for (bool cooked : {false, true}) {
      zCMemoryStream stream;
      zCBinarySaver saver;
      saver.m_bCooked = cooked;
      ASSERT_TRUE(saver.Open(stream) && saver.SerializeRoot(root, "Save"));
      EXPECT_EQ(stream.GetBytes().GetCapacity(), stream.GetSize()) << root->GetMetaClass()->GetName().GetText();
    }
  }
}

// A large table is written from the classes met while it was made: in a chain of 20,000 objects
// whose class changes after runs of every length from 1 to 199, and in one of a single class whose
// entries reach over several of the saver's batches, entry i names the class of the i-th object,
// and the graph loads back with every object of its class and in its place.
TEST_F(zBinarySaverTest, EveryTableEntryOfALargeMixedGraphNamesItsObjectsClass) {
  constexpr int kCount = 20000;
  for (const int longest : {199, kCount}) {
    SCOPED_TRACE(longest);
    std::vector<std::unique_ptr<zISerializable>> chain;
    bool nodeRun = true;
    for (int run = longest == kCount ? kCount : 1; int(chain.size()) < kCount; run = run % longest + 1, nodeRun = !nodeRun) {
      for (int k = 0; k < run && int(chain.size()) < kCount; ++k) {
        if (nodeRun) {
          auto node = std::make_unique<Node>();
          node->m_iValue = zInt32(chain.size());
          chain.push_back(std::move(node));
        } else {
          chain.push_back(std::make_unique<A>());
        }
      }
    }
    const auto linkNext = [](zISerializable* object, zISerializable* next) {
      if (auto* node = dynamic_cast<Node*>(object)) {
        node->m_pLink = next;
      } else {
        static_cast<A*>(object)->m_pNext = next;
      }
    };
    Node root;
    root.m_pLink = chain[0].get();
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) linkNext(chain[i].get(), chain[i + 1].get());

    const std::string bytes = SaveGraphBinary(&root);
    const auto u32 = [&](std::size_t at) {
      return zUInt32(zUInt8(bytes[at])) | zUInt32(zUInt8(bytes[at + 1])) << 8 | zUInt32(zUInt8(bytes[at + 2])) << 16 |
             zUInt32(zUInt8(bytes[at + 3])) << 24;
    };
    ASSERT_EQ(u32(8), zUInt32(kCount));
    std::size_t at = 12;
    for (int i = 0; i < kCount; ++i) {
      const zCMetaClass* meta = chain[std::size_t(i)]->GetMetaClass();
      ASSERT_EQ(u32(at), meta->GetId()) << i;
      ASSERT_EQ(bytes.substr(at + 4, 4 + meta->GetName().GetLength()), BinaryString(meta->GetName().GetText())) << i;
      at += 8 + meta->GetName().GetLength();
    }

    Node loaded;
    zCMemoryStream stream = StreamOf(bytes);
    zCBinaryLoader loader;
    ASSERT_TRUE(loader.Open(stream) && loader.SerializeRoot(&loaded, "Save"));
    ASSERT_EQ(loader.GetObjectTable().GetCount(), zUInt32(kCount));
    for (int i = 0; i < kCount; ++i) {
      const zISerializable* object = loader.GetObjectTable()[zUInt32(i)];
      ASSERT_EQ(object->GetMetaClass(), chain[std::size_t(i)]->GetMetaClass()) << i;
      if (const auto* node = dynamic_cast<const Node*>(object)) {
        EXPECT_EQ(node->m_iValue, i);
      }
    }
    EXPECT_EQ(SaveGraphBinary(&loaded), bytes);
    for (zISerializable* object : loader.GetObjectTable()) zDeleteInstance(*object->GetMetaClass(), object);
  }
}

// A saver used for a second graph keeps the table of the first: the second table lists those
// objects first, then the ones the second walk meets, each entry naming its own object's class.
TEST_F(zBinarySaverTest, ASecondGraphOfTheSameSaverListsTheEarlierObjectsFirstWithTheirClasses) {
  Node first;
  A a1, a2;
  Node n1;
  first.m_pLink = &a1;
  a1.m_pNext = &n1;
  n1.m_pLink = &a2;
  Node second;
  B b1, b2;
  Node n2;
  second.m_pLink = &n2;
  second.m_pOther = &a1;
  n2.m_pLink = &b2;
  n2.m_pOther = &b1;

  zCMemoryStream stream;
  zCBinarySaver saver;
  ASSERT_TRUE(saver.Open(stream) && saver.SerializeRoot(&first, "Save"));
  const std::size_t firstEnd = stream.GetSize();
  ASSERT_TRUE(saver.SerializeRoot(&second, "Save"));
  const std::string bytes = StdBytes(stream);
  const auto u32 = [&](std::size_t at) {
    return zUInt32(zUInt8(bytes[at])) | zUInt32(zUInt8(bytes[at + 1])) << 8 | zUInt32(zUInt8(bytes[at + 2])) << 16 |
           zUInt32(zUInt8(bytes[at + 3])) << 24;
  };
  const std::vector<const zISerializable*> expected = {&a1, &n1, &a2, &n2, &b2, &b1};
  ASSERT_EQ(saver.GetObjectTable().GetCount(), zUInt32(expected.size()));
  ASSERT_EQ(u32(firstEnd), zUInt32(expected.size()));
  std::size_t at = firstEnd + 4;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const zCMetaClass* meta = expected[i]->GetMetaClass();
    EXPECT_EQ(saver.GetObjectTable()[zUInt32(i)], expected[i]) << i;
    ASSERT_EQ(u32(at), meta->GetId()) << i;
    ASSERT_EQ(bytes.substr(at + 4, 4 + meta->GetName().GetLength()), BinaryString(meta->GetName().GetText())) << i;
    at += 8 + meta->GetName().GetLength();
  }
  // The records follow in table order, the root last.
  EXPECT_EQ(u32(at), zBINARY_OBJECT_BEGIN);
}

namespace {

// Takes the first `limit` bytes written to it and refuses the rest.
class zCLimitedWriter : public zIBinaryWriter {
 public:
  explicit zCLimitedWriter(std::size_t limit) : m_uLimit(limit) {}
  zUInt32 Write(const void* bytes, zUInt32 count) override {
    const std::size_t n = std::min<std::size_t>(count, m_uLimit - m_sTaken.size());
    m_sTaken.append(static_cast<const char*>(bytes), n);
    return zUInt32(n);
  }
  const std::string& Taken() const { return m_sTaken; }

 private:
  std::size_t m_uLimit;
  std::string m_sTaken;
};

}  // namespace

// A graph's values reach the writer in blocks, not value by value: a writer that stops taking
// bytes anywhere, also inside a block or at a block's edge, fails the save, having been given
// exactly the save's first bytes.
TEST_F(zBinarySaverTest, AWriterThatStopsTakingBytesFailsTheSaveWhereverItStops) {
  // A chain of records well beyond one block.
  std::vector<Node> nodes(4000);
  for (std::size_t i = 0; i + 1 < nodes.size(); ++i) {
    nodes[i].m_iValue = zInt32(i);
    nodes[i].m_pLink = &nodes[i + 1];
    nodes[i + 1].m_pOther = &nodes[i / 2];
  }
  const std::string whole = SaveGraphBinary(&nodes[0]);
  ASSERT_GT(whole.size(), std::size_t(3 * 65536));
  for (const std::size_t limit : {std::size_t(0), std::size_t(6), std::size_t(12), std::size_t(100), std::size_t(65536),
                                  std::size_t(65537), std::size_t(2 * 65536 + 7), whole.size() - 1, whole.size()}) {
    zCLimitedWriter writer(limit);
    zCBinarySaver saver;
    const bool saved = saver.Open(writer) && saver.SerializeRoot(&nodes[0], "Save");
    EXPECT_EQ(saved, limit == whole.size()) << limit;
    EXPECT_EQ(writer.Taken(), whole.substr(0, limit)) << limit;
  }
}

TEST_F(zBinarySaverTest, OneObjectWithoutTableWritesItsLinksToOtherObjectsAsNull) {
  B b;
  A a;
  a.m_bOn = true;
  a.m_pNext = &b;
  zCMemoryStream stream;
  zCBinarySaver saver;
  saver.Attach(&stream);
  ASSERT_TRUE(saver.SerializeObject(&a));
  const std::string bytes = StdBytes(stream);
  EXPECT_EQ(bytes.substr(bytes.size() - 9), Hex("01 FFFFFFFF 2222BBAA"));
}

TEST_F(zBinarySaverTest, ValuesAreLittleEndianAndTextsCarryNoTerminator) {
  zCMemoryStream stream;
  zCBinarySaver saver;
  saver.Attach(&stream);
  zUInt8 u8 = 0xAB;
  bool on = true;
  zUInt64 u64 = 0x0102030405060708ull;
  zInt32 i32 = -2;
  zCharA text[8] = "xyz";
  zCStringW wide(u"\u00e9a");
  zUInt8 block[3] = {1, 2, 3};
  zUInt8 empty[1] = {9};
  ASSERT_TRUE(saver.UChar(u8, "") && saver.Bool(on, "") && saver.UInt64(u64, "") && saver.Int32(i32, "") &&
              saver.Text(text, 2, "") && saver.WideString(wide, "") && saver.Bytes(block, 3, "") && saver.Bytes(empty, 0, ""));
  EXPECT_EQ(StdBytes(stream), Hex("AB 01 0807060504030201 FEFFFFFF 02000000 7879 02000000 E9006100 03000000 010203 00000000"));
}

// A vector saved as one span of raw records must be the bytes of its count and of each value saved
// on its own; 300 items cross the span's stack buffer once.
template <class T>
void ExpectVectorBytesAsValueByValue(T (*make)(zUInt32)) {
  zCTArray<T> vector;
  for (zUInt32 i = 0; i < 300; ++i) vector.Append(make(i));
  zCMemoryStream spans, values;
  zCBinarySaver spanSaver, valueSaver;
  spanSaver.Attach(&spans);
  valueSaver.Attach(&values);
  ASSERT_TRUE(zSerializeVector(spanSaver, vector));
  zUInt32 count = vector.GetCount();
  ASSERT_TRUE(valueSaver.UInt32(count, ""));
  for (T& item : vector) ASSERT_TRUE(zTVectorItem<T>::Serialize(valueSaver, item, ""));
  EXPECT_EQ(StdBytes(spans), StdBytes(values));
}

TEST_F(zBinarySaverTest, VectorsOfWordsAndFloatsAreTheBytesOfTheirValuesOneByOne) {
  ExpectVectorBytesAsValueByValue<zFloat>([](zUInt32 i) { return zFloat(i) * -0.37f; });
  ExpectVectorBytesAsValueByValue<zUInt32>([](zUInt32 i) { return i * 0x01F3A5C7u; });
  ExpectVectorBytesAsValueByValue<zInt32>([](zUInt32 i) { return zInt32(i) * -65537; });
}

}  // namespace
