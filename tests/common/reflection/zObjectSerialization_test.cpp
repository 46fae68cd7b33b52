#include "common/reflection/zObjectSerialization.h"

#include "common/reflection/zSerializationTestClasses.h"
#include "zTestFolder.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace ztest;

namespace {

class zObjectSerializationTest : public ::testing::Test {
 protected:
  void SetUp() override { BuildTestRegistry(); }
  void TearDown() override { EXPECT_EQ(g_iLiveObjects, 0); }
};

// Asks for OnLoaded and counts it, with a value that may fail to read.
class Counted : public zISerializable {
  Z_REFLECT_OBJECT(Counted, zISerializable, 0x7E571201, concrete)

 public:
  bool Serialize(zISerializer& s) override { return zSerializeUIntMember(s, m_uValue, "m_uValue"); }
  bool NeedsOnLoaded() const override { return true; }
  void OnLoaded(zISerializer*) override { ++m_iLoaded; }
  zUInt32 m_uValue = 0;
  int m_iLoaded = 0;
};

void DeleteObject(zISerializable* object) {
  if (object) zDeleteInstance(*object->GetMetaClass(), object);
}

}  // namespace

TEST_F(zObjectSerializationTest, SaveFilesRoundTripInBothFormatsAndTextFilesEndLinesWithCrLf) {
  zTestFolder folder;
  for (bool binary : {true, false}) {
    const std::string path = folder / (binary ? "graph.bin" : "graph.txt");
    B b;
    b.m_fX = 0.25f;
    A a;
    a.m_bOn = true;
    a.m_pNext = &b;
    ASSERT_TRUE(zWriteSaveFile(path.c_str(), &a, binary));
    const std::string bytes = zTestFolder::Read(path);
    if (!binary) {
      EXPECT_EQ(bytes.substr(0, 24), "//ZPROJECT zCTextSaver\r\n");
      EXPECT_EQ(bytes.find("\n"), bytes.find("\r\n") + 1);
    }
    A loaded;
    ASSERT_TRUE(zLoadSaveFile(path.c_str(), &loaded, binary)) << binary;
    ASSERT_NE(loaded.m_pNext, nullptr);
    EXPECT_TRUE(loaded.m_bOn);
    EXPECT_EQ(static_cast<B*>(loaded.m_pNext)->m_fX, 0.25f);
    DeleteObject(loaded.m_pNext);
  }
}

TEST_F(zObjectSerializationTest, AFailedSaveLeavesTheOldFileAndAMissingFileFailsTheLoad) {
  zTestFolder folder;
  const std::string path = folder / "keep.sav";
  zTestFolder::Write(path, "old");
  class Refuses : public zISerializable {
   public:
    bool Serialize(zISerializer&) override { return false; }
  } refuses;
  EXPECT_FALSE(zWriteSaveFile(path.c_str(), &refuses, true));
  EXPECT_FALSE(zWriteSaveFile(path.c_str(), &refuses, false));
  EXPECT_EQ(zTestFolder::Read(path), "old");
  T t;
  EXPECT_FALSE(zLoadSaveFile((folder / "none.sav").c_str(), &t, true));
  EXPECT_FALSE(zLoadSaveFile((folder / "none.sav").c_str(), &t, false));
}

TEST_F(zObjectSerializationTest, OneObjectTravelsAsTextWithoutItsLinksToOtherObjects) {
  B b;
  A a;
  a.m_bOn = true;
  a.m_pNext = &b;
  zCString text;
  ASSERT_TRUE(zSaveObjectToText(&a, text));
  EXPECT_EQ(Std(text), std::string(kHeader) + "Object=A[4660](1.2)|zISerializable[1941868](1.0)|\n{\n\tbool|m_bOn=1\n\tm_pNext=NULL\n}\n");
  A loaded;
  loaded.m_pNext = &b;
  ASSERT_TRUE(zLoadObjectFromText(&loaded, text));
  EXPECT_TRUE(loaded.m_bOn);
  EXPECT_EQ(loaded.m_pNext, nullptr);
  EXPECT_FALSE(zLoadObjectFromText(&loaded, "//ZPROJECT zCTextSaver\n//V1.8\n"_zl));
}

TEST_F(zObjectSerializationTest, ACopyThroughTextNotifiesTheDestinationEvenWhenReadingFails) {
  Counted source, destination;
  source.m_uValue = 42;
  ASSERT_TRUE(zCopyObjectThroughText(&destination, &source));
  EXPECT_EQ(destination.m_uValue, 42u);
  EXPECT_EQ(destination.m_iLoaded, 1);

  T wrongClass;
  Counted other;
  EXPECT_FALSE(zCopyObjectThroughText(&other, &wrongClass));
  EXPECT_EQ(other.m_iLoaded, 1);
}

TEST_F(zObjectSerializationTest, ACloneHasItsOwnCopiesOfLinkedObjectsAndLinksToTheSourceFollowTheClone) {
  Node shared, source;
  shared.m_iValue = 5;
  source.m_iValue = 1;
  source.m_pLink = &shared;
  source.m_pOther = &source;
  zISerializable* clone = reinterpret_cast<zISerializable*>(0x1);
  ASSERT_TRUE(zCloneThroughBinary(&source, clone));
  ASSERT_NE(clone, nullptr);
  Node* copy = static_cast<Node*>(clone);
  EXPECT_EQ(copy->m_iValue, 1);
  EXPECT_EQ(copy->m_pOther, copy);
  ASSERT_NE(copy->m_pLink, nullptr);
  EXPECT_NE(copy->m_pLink, &shared);
  EXPECT_EQ(static_cast<Node*>(copy->m_pLink)->m_iValue, 5);
  DeleteObject(copy->m_pLink);
  DeleteObject(copy);

  Abstract* none = nullptr;
  zISerializable* slot = &shared;
  class Refuses : public zISerializable {
   public:
    bool Serialize(zISerializer&) override { return false; }
  } refuses;
  EXPECT_FALSE(zCloneThroughBinary(&refuses, slot));
  EXPECT_EQ(slot, nullptr);
  EXPECT_FALSE(zCloneThroughBinary(none, slot));
}

TEST_F(zObjectSerializationTest, CloningAnObjectLeavesTheOutputAloneWhenItFails) {
  Node source;
  source.m_iValue = 7;
  zISerializable* clone = nullptr;
  ASSERT_TRUE(zCloneObject(&source, clone));
  ASSERT_NE(clone, nullptr);
  EXPECT_NE(clone, &source);
  EXPECT_EQ(static_cast<Node*>(clone)->m_iValue, 7);
  DeleteObject(clone);

  class Refuses : public zISerializable {
   public:
    bool Serialize(zISerializer&) override { return false; }
  } refuses;
  zISerializable* slot = &source;
  EXPECT_FALSE(zCloneObject(&refuses, slot));
  EXPECT_EQ(slot, &source);
}

TEST_F(zObjectSerializationTest, CopiedValuesPasteBackIntoAValueOfTheSameClass) {
  T t;
  t.m_uCount = 3;
  t.m_sName = "line\none"_zl;
  t.m_fX = 0.5f;
  zCString text;
  ASSERT_TRUE(zCopyValuesToText(&t, text));
  EXPECT_EQ(Std(text), std::string(kHeader) + "\tm_oData=T[4097](1.3)|zISerializable[1941868](1.0)|\n\t{\n"
                                              "\t\tuint|m_uCount=3\n\t\ttxt|m_sName=line\\none\n\t\tfloat|m_fX=0.500000\n\t}\n");
  T pasted;
  ASSERT_TRUE(zPasteValuesFromText(&pasted, text));
  EXPECT_EQ(pasted.m_uCount, 3u);
  EXPECT_TRUE(pasted.m_sName.Equals(t.m_sName));
  EXPECT_EQ(pasted.m_fX, 0.5f);

  A other;
  EXPECT_FALSE(zPasteValuesFromText(&other, text));
  EXPECT_FALSE(zPasteValuesFromText(&pasted, "not an object text"_zl));
}

TEST_F(zObjectSerializationTest, ListsOfObjectsAndSingleObjectsTravelAsGraphsOfText) {
  Node first, second;
  first.m_iValue = 1;
  second.m_iValue = 2;
  zCTArray<zISerializable*> objects;
  objects.Append(&first);
  objects.Append(&second);
  zCString text;
  ASSERT_TRUE(zSaveObjectVectorToText(objects, text));
  zCTArray<zISerializable*> loaded;
  ASSERT_TRUE(zLoadObjectVectorFromText(loaded, text));
  ASSERT_EQ(loaded.GetCount(), 2u);
  EXPECT_EQ(static_cast<Node*>(loaded[1])->m_iValue, 2);

  zISerializable* single = nullptr;
  EXPECT_FALSE(zLoadSingleObjectFromText(text, single)) << "two objects are not one";
  EXPECT_EQ(single, nullptr);
  ASSERT_TRUE(zSaveSingleObjectToText(&second, text));
  ASSERT_TRUE(zLoadSingleObjectFromText(text, single));
  EXPECT_EQ(static_cast<Node*>(single)->m_iValue, 2);
  DeleteObject(single);
  for (zISerializable* object : loaded) DeleteObject(object);

  zCString graph;
  second.m_pLink = &first;
  ASSERT_TRUE(zSaveGraphToText(&second, graph));
  Node root;
  ASSERT_TRUE(zLoadGraphFromText(graph, &root));
  ASSERT_NE(root.m_pLink, nullptr);
  EXPECT_EQ(static_cast<Node*>(root.m_pLink)->m_iValue, 1);
  DeleteObject(root.m_pLink);
}

// A signal owns its calls, which a file names as links: a file can make a call owned twice, owned by
// itself, or owned by an object the list leaves out. Such a load fails and every object it made is
// destroyed once (the fuzzer's input: a call whose signal named the call itself, in a load that
// failed, freed the call from inside its own destructor).
TEST_F(zObjectSerializationTest, ALoadRefusesCallsOwnedTwiceOrByThemselves) {
  auto* relay = static_cast<Relay*>(zNewInstance(*Relay::GetStaticMetaClass()));
  relay->m_oCalls.AddCall(static_cast<TestCall*>(zNewInstance(*TestCall::GetStaticMetaClass())));
  zCTArray<zISerializable*> objects;
  objects.Append(relay);
  zCString saved;
  ASSERT_TRUE(zSaveObjectVectorToText(objects, saved));
  DeleteObject(relay);
  ASSERT_EQ(g_iLiveObjects, 0);
  // The relay is &0, its call &1; the signal's list comes before the list of the vector.
  const std::string text = Std(saved);
  const size_t signal = text.find("Vector.Item[0]=&1");
  const size_t list = text.find("Vector.Item[0]=&0", signal);
  ASSERT_NE(signal, std::string::npos) << text;
  ASSERT_NE(list, std::string::npos) << text;
  const auto edited = [&](const char* signalItem, const char* listItems, const char* listLength) {
    std::string t = text;
    if (*listItems) {
      t.replace(list, std::strlen("Vector.Item[0]=&0"), listItems);
    } else {
      const size_t start = t.rfind('\n', list) + 1;
      t.erase(start, t.find('\n', list) + 1 - start);
    }
    t.replace(t.rfind("Vector.Length=1"), std::strlen("Vector.Length=1"), std::string("Vector.Length=") + listLength);
    t.replace(signal, std::strlen("Vector.Item[0]=&1"), signalItem);
    return t;
  };
  // The fuzzer's input: the signal names the call itself, and its list is cut before its end.
  std::string partial = edited("Vector.Item[0]=&0", "Vector.Item[0]=&0", "1");
  partial.replace(partial.find("Vector.Length=1"), std::strlen("Vector.Length=1"), "Vector.Length=2");
  struct Case {
    const char* what;
    std::string text;
    bool ok;
    int handedOut;
    int alive;  // after the load: the objects handed out and the calls they own
  };
  const Case cases[] = {
      {"the relay and its call", text, true, 1, 2},
      {"a call whose signal names the call itself", edited("Vector.Item[0]=&0", "Vector.Item[0]=&0", "1"), false, 0, 0},
      {"a call both owned and handed out", edited("Vector.Item[0]=&1", "Vector.Item[0]=&0\n\t\tVector.Item[1]=&1", "2"), false, 0, 0},
      {"an owned call handed out without its owner", edited("Vector.Item[0]=&1", "Vector.Item[0]=&1", "1"), false, 0, 0},
      {"a list that names neither", edited("Vector.Item[0]=&1", "", "0"), true, 0, 0},
      {"a call whose signal, read in part, names the call itself", partial, false, 0, 0},
  };
  for (const Case& c : cases) {
    zCTArray<zISerializable*> loaded;
    EXPECT_EQ(zLoadObjectVectorFromText(loaded, View(c.text)), c.ok) << c.what;
    EXPECT_EQ(int(loaded.GetCount()), c.handedOut) << c.what;
    EXPECT_EQ(g_iLiveObjects, c.alive) << c.what;
    for (zISerializable* object : loaded) DeleteObject(object);
    EXPECT_EQ(g_iLiveObjects, 0) << c.what;
  }
}

// The objects a graph's root does not reach go, each owned one with its owner; but a root that
// reaches an owned call without its owner cannot keep it (the owner would destroy it): the load fails.
TEST_F(zObjectSerializationTest, AnUnreachedOwnerTakesItsCallsAlongOrFailsTheGraphThatReachesOne) {
  zCString saved;
  {
    Node root;
    auto* relay = static_cast<Relay*>(zNewInstance(*Relay::GetStaticMetaClass()));
    relay->m_oCalls.AddCall(static_cast<TestCall*>(zNewInstance(*TestCall::GetStaticMetaClass())));
    root.m_pLink = relay;
    ASSERT_TRUE(zSaveGraphToText(&root, saved));
    DeleteObject(relay);
  }
  ASSERT_EQ(g_iLiveObjects, 0);
  // The relay is &0, its call &1.
  const std::string text = Std(saved);
  const size_t link = text.rfind("m_pLink=&0");
  ASSERT_NE(link, std::string::npos) << text;
  struct Case {
    const char* link;
    bool ok;
    int alive;  // after the load, besides the root: the relay and its call, when the root keeps them
  };
  const Case cases[] = {{"m_pLink=&0", true, 2}, {"m_pLink=NULL", true, 0}, {"m_pLink=&1", false, 0}};
  for (const Case& c : cases) {
    std::string edited = text;
    edited.replace(link, std::strlen("m_pLink=&0"), c.link);
    Node loaded;
    EXPECT_EQ(zLoadGraphFromText(View(edited), &loaded), c.ok) << c.link;
    EXPECT_EQ(g_iLiveObjects, 1 + c.alive) << c.link;
    EXPECT_EQ(loaded.m_pLink != nullptr, c.alive > 0) << c.link;
    DeleteObject(loaded.m_pLink);
  }
}

// A table object that the list or the root does not reach is handed to no one: the load destroys
// it (the teardown counts the objects left alive).
TEST_F(zObjectSerializationTest, ALoadDestroysTheTableObjectsItHandsToNoOne) {
  // Three nodes; node 2 links node 0. The list that follows names some of them.
  const auto node = [](int value, const char* link) {
    return "SingleObject" + std::to_string(value) + "=Node[2119634945](1.0)|zISerializable[1941868](1.0)|\n{\n\tint|m_iValue=" +
           std::to_string(value) + "\n\tm_pLink=" + link + "\n\tm_pOther=NULL\n}\n";
  };
  const std::string table = std::string(kHeader) + "*Objects=3\n*SingleObject0=Node\n*SingleObject1=Node\n*SingleObject2=Node\n" +
                            node(0, "NULL") + node(1, "NULL") + node(2, "&0");
  const auto list = [&](std::initializer_list<const char*> links) {
    std::string text = table + "Object Vector=zISerializable[1941868](1.0)|\n{\n\t\tuint|Vector.Length=" + std::to_string(links.size()) + "\n";
    int i = 0;
    for (const char* link : links) text += "\t\tVector.Item[" + std::to_string(i++) + "]=" + link + "\n";
    return text + "}\n";
  };
  struct Case {
    const char* what;
    std::string text;
    bool ok;
    std::vector<int> values;  // of the objects handed out
    int alive;                // after the load: the objects handed out and those they link
  };
  const Case cases[] = {
      {"a list that names one of three", list({"&1"}), true, {1}, 1},
      {"a list whose object links another", list({"&2"}), true, {2}, 2},
      {"a list that names nothing", list({}), true, {}, 0},
      {"a list that names an object twice", list({"&1", "&1"}), false, {}, 0},
      {"a list that names its holder", list({"MAIN"}), false, {}, 0},
  };
  const auto release = [](zISerializable* object) {
    if (object) DeleteObject(static_cast<Node*>(object)->m_pLink);
    DeleteObject(object);
  };
  for (const Case& c : cases) {
    const zCStringView text = zCStringView::FromSz(c.text.c_str());
    zCTArray<zISerializable*> loaded;
    EXPECT_EQ(zLoadObjectVectorFromText(loaded, text), c.ok) << c.what;
    EXPECT_EQ(g_iLiveObjects, c.alive) << c.what;
    ASSERT_EQ(loaded.GetCount(), c.values.size()) << c.what;
    for (zUInt32 i = 0; i < loaded.GetCount(); ++i) EXPECT_EQ(static_cast<Node*>(loaded[i])->m_iValue, c.values[i]) << c.what;
    for (zISerializable* object : loaded) release(object);

    zISerializable* single = nullptr;
    EXPECT_EQ(zLoadSingleObjectFromText(text, single), c.values.size() == 1) << c.what;
    EXPECT_EQ(g_iLiveObjects, c.values.size() == 1 ? c.alive : 0) << c.what;
    release(single);
    EXPECT_EQ(g_iLiveObjects, 0) << c.what;
  }
  // Two named, one of them linking a third, are not one object: all three go.
  zISerializable* single = nullptr;
  EXPECT_FALSE(zLoadSingleObjectFromText(zCStringView::FromSz(list({"&1", "&2"}).c_str()), single));
  EXPECT_EQ(single, nullptr);
  EXPECT_EQ(g_iLiveObjects, 0);

  // A graph in either format whose root no longer links the second of its two table objects.
  Node first, second, root;
  root.m_pLink = &first;
  root.m_pOther = &second;
  zCString saved;
  ASSERT_TRUE(zSaveGraphToText(&root, saved));
  std::string text = saved.GetText();
  const size_t other = text.rfind("m_pOther=&1");
  ASSERT_NE(other, std::string::npos) << text;
  text.replace(other, 11, "m_pOther=NULL");
  std::string bytes = zTestSaveBinary(root);
  const size_t index = bytes.rfind(std::string("\x01\x00\x00\x00", 4));  // the root's last link, to &1
  ASSERT_NE(index, std::string::npos);
  bytes.replace(index, 4, std::string("\xff\xff\xff\xff", 4));
  for (bool binary : {false, true}) {
    Node loaded;
    ASSERT_TRUE(binary ? zTestLoadBinary(loaded, bytes) : zLoadGraphFromText(zCStringView::FromSz(text.c_str()), &loaded)) << binary;
    ASSERT_NE(loaded.m_pLink, nullptr);
    EXPECT_EQ(loaded.m_pOther, nullptr);
    EXPECT_EQ(g_iLiveObjects, 5) << "the four nodes here and the one linked, in the binary format too: " << binary;
    DeleteObject(loaded.m_pLink);
  }
}
