/*
 * Checks that a load which fails part way leaves its target as it was before. The tests save an
 * object, cut the saved data at many lengths, load each piece and compare the target with its
 * earlier state. Two tables of roads pair savers with loaders, so the same checks run over binary
 * and text, whole graphs and single objects. The later tests cover targets named as fresh, which
 * are made again instead of being copied beforehand. A shared count of live objects shows whether
 * a failed load left anything behind.
 */
#include "common/reflection/zLoadSnapshot.h"

#include "common/reflection/zSerializationTestClasses.h"

#include <gtest/gtest.h>

#include <string>

using namespace ztest;

namespace {

class zLoadSnapshotTest : public ::testing::Test {
 protected:
  void SetUp() override { BuildTestRegistry(); }
  // Runs after the locals of the test body are gone, so anything still counted here was made
  // during the test and not destroyed.
  void TearDown() override { EXPECT_EQ(g_iLiveObjects, 0) << "no object made by a load outlives it"; }
};

std::string SaveRecordBinary(zISerializable* object) {
  zCMemoryStream stream;
  zCBinarySaver saver;
  if (!saver.Open(stream) || !saver.SerializeObject(object)) return "(save failed)";
  return StdBytes(stream);
}

// Reads a bare object with ReadObject, the counterpart of SerializeObject above; no root name is
// involved, unlike in a graph.
bool LoadRecordBinary(const std::string& bytes, zISerializable* object) {
  zCMemoryStream stream = StreamOf(bytes);
  zCBinaryLoader loader;
  return loader.Open(stream) && loader.ReadObject(object);
}

struct zSLoadRoad {
  const char* what;
  std::string (*save)(zISerializable*);
  bool (*load)(const std::string&, zISerializable*);
  bool everyCutFails;  // a text may lose its closing lines and still hold every value
};

// Gives SaveGraph the one-argument shape that the save column of the road tables takes.
std::string SaveGraphText(zISerializable* root) { return SaveGraph(root); }

const zSLoadRoad kRoads[] = {
    {"binary graph", [](zISerializable* o) { return SaveGraphBinary(o); }, LoadGraphBinary, true},
    {"binary record", SaveRecordBinary, LoadRecordBinary, true},
    {"text graph", SaveGraphText, LoadGraph, false},
    {"text object", SaveObject, LoadObject, false},
};

// Data for each pass of the state save.
class Passes : public zISerializable {
  Z_REFLECT_OBJECT(Passes, zISerializable, 0x7E571301, concrete)

 public:
  // Each value travels in its own pass only. In a state pass that is not a data pass m_uData is
  // neither written nor read, so a file of that pass cannot restore it; a serializer in neither
  // pass succeeds without touching either value.
  bool Serialize(zISerializer& s) override {
    if (s.IsDataPass() && !zSerializeUIntMember(s, m_uData, "m_uData")) return false;
    return !s.IsStatePass() || zSerializeUIntMember(s, m_uState, "m_uState");
  }
  zUInt32 m_uData = 0;
  zUInt32 m_uState = 0;
};

TEST_F(zLoadSnapshotTest, ALoadThatFailsAnywhereLeavesTheObjectAsItWas) {
  T source;
  source.m_uCount = 7;
  source.m_sName = "ab"_zl;
  source.m_fX = -1.25f;
  for (const zSLoadRoad& road : kRoads) {
    SCOPED_TRACE(road.what);
    const std::string saved = road.save(&source);
    // Every proper prefix is tried, from no bytes up to one short of the end; the complete file is
    // left out.
    for (size_t n = 0; n < saved.size(); ++n) {
      T target;
      target.m_uCount = 5;
      target.m_sName = "keep"_zl;
      target.m_fX = 2.f;
      const bool ok = road.load(saved.substr(0, n), &target);
      if (road.everyCutFails) {
        EXPECT_FALSE(ok) << n;
      }
      // A mixture, such as the new count beside the old name, is neither whole nor before and
      // fails the check. The floats can be compared with == because -1.25 and 2 are exact in
      // binary.
      const bool whole = target.m_uCount == 7 && target.m_sName.Equals("ab"_zl) && target.m_fX == -1.25f;
      const bool before = target.m_uCount == 5 && target.m_sName.Equals("keep"_zl) && target.m_fX == 2.f;
      EXPECT_TRUE(ok ? whole : before) << n << ": " << target.m_uCount << " " << Std(target.m_sName) << " " << target.m_fX;
    }
  }
}

TEST_F(zLoadSnapshotTest, AFailedLoadGivesBackTheOwnedObjectsAsCopiesAndKeepsTheOthers) {
  // The relay's signal owns its calls and destroys them when it begins to load.
  Relay relaySource;
  auto* sourceCall = static_cast<TestCall*>(zNewInstance(*TestCall::GetStaticMetaClass()));
  relaySource.m_oCalls.AddCall(sourceCall);
  const std::string relayFile = SaveGraphBinary(&relaySource);
  // A root that only points at an object of someone else's.
  B b;
  b.m_fX = 0.5f;
  A aSource;
  aSource.m_bOn = true;
  aSource.m_pNext = &b;
  const std::string aFile = SaveGraphBinary(&aSource);
  aSource.m_pNext = nullptr;
  // Taken once the sources exist, so the loops below count only what each round adds.
  const int alive = g_iLiveObjects;

  for (size_t n = 0; n < relayFile.size(); ++n) {
    Relay relay;
    auto* call = static_cast<TestCall*>(zNewInstance(*TestCall::GetStaticMetaClass()));
    // Marks this call, so that the check after the load can tell its restored copy from a call
    // read out of the file.
    call->m_bEnable = false;
    relay.m_oCalls.AddCall(call);
    ASSERT_FALSE(LoadGraphBinary(relayFile.substr(0, n), &relay)) << n;
    // An ASSERT, because the next line reads element 0 and must not run on an empty array.
    ASSERT_EQ(relay.m_oCalls.m_vpCalls.GetCount(), 1u) << n;
    EXPECT_FALSE(relay.m_oCalls.m_vpCalls[0]->m_bEnable) << n;
    EXPECT_EQ(g_iLiveObjects, alive + 2) << n << ": the relay and one call";
  }
  for (size_t n = 0; n < aFile.size(); ++n) {
    B other;
    A a;
    a.m_pNext = &other;
    ASSERT_FALSE(LoadGraphBinary(aFile.substr(0, n), &a)) << n;
    EXPECT_FALSE(a.m_bOn) << n;
    // The address itself is compared: the root does not own this object, so its pointer must come
    // back unchanged and not lead to a duplicate.
    EXPECT_EQ(a.m_pNext, &other) << n;
    EXPECT_EQ(g_iLiveObjects, alive + 1) << n << ": no copy of the other object";
  }
}

TEST_F(zLoadSnapshotTest, TheCopyCarriesWhatTheLoadersPassCarries) {
  Passes source;
  source.m_uData = 8;
  source.m_uState = 9;
  zCMemoryStream stream;
  zCBinarySaver saver;
  // The loader further down is given the same two flags. They choose the pass, and the copy kept
  // for a failed load has to follow that choice as well.
  saver.m_bFlag0 = false;
  saver.m_bFlag2 = true;
  ASSERT_TRUE(saver.Open(stream) && saver.SerializeRoot(&source, "State"));
  const std::string state = StdBytes(stream);
  for (size_t n = 0; n < state.size(); ++n) {
    Passes target;
    target.m_uData = 1;
    target.m_uState = 2;
    zCMemoryStream input = StreamOf(state.substr(0, n));
    zCBinaryLoader loader;
    loader.m_bFlag0 = false;
    loader.m_bFlag2 = true;
    EXPECT_FALSE(loader.Open(input) && loader.SerializeRoot(&target, "State")) << n;
    // m_uData must still be 1 although the root is loaded in the state pass, and m_uState must
    // return to 2 wherever the cut fell.
    EXPECT_EQ(target.m_uData, 1u) << n;
    EXPECT_EQ(target.m_uState, 2u) << n;
  }
  // The loader that puts an object back keeps no copy of its own.
  zCBinaryLoader restoring;
  restoring.SetRestoring(true);
  Passes target;
  // Restore tells whether there was a copy to put back: false for a restoring loader, true for a
  // plain one. The temporary loader in the second check lives until the end of the expression, so
  // it outlasts the snapshot that was given it.
  EXPECT_FALSE(zCLoadSnapshot(&target, restoring).Restore());
  EXPECT_TRUE(zCLoadSnapshot(&target, zCBinaryLoader()).Restore());
}

// The roads again, with the loader told which object is fresh (zISerializer::SetFreshTarget).
struct zSFreshRoad {
  const char* what;
  std::string (*save)(zISerializable*);
  // Chooses the loader class in LoadNamingFresh, while graph chooses between SerializeRoot and
  // ReadObject; together they give the four roads.
  bool binary;
  bool graph;
};

const zSFreshRoad kFreshRoads[] = {
    {"binary graph", [](zISerializable* o) { return SaveGraphBinary(o); }, true, true},
    {"binary record", SaveRecordBinary, true, false},
    {"text graph", SaveGraphText, false, true},
    {"text object", SaveObject, false, false},
};

// Loads data into object after telling the loader that fresh was just made by the class madeBy.
// The two are separate arguments so that a test can name the wrong object or class. If left is
// given, it receives whatever target the loader still remembers afterwards.
bool LoadNamingFresh(const zSFreshRoad& road, const std::string& data, zISerializable* object, zISerializable* fresh,
                     const zCMetaClass* madeBy, zISerializable** left = nullptr) {
  bool ok = false;
  if (road.binary) {
    zCMemoryStream stream = StreamOf(data);
    zCBinaryLoader loader;
    loader.SetFreshTarget(fresh, madeBy);
    ok = loader.Open(stream) && (road.graph ? loader.SerializeRoot(object, "Save") : loader.ReadObject(object));
    if (left) *left = loader.GetFreshTarget();
    return ok;
  }
  zCTStringTextFile text(View(data));
  zCTextLoader loader;
  loader.SetFreshTarget(fresh, madeBy);
  ok = loader.Open(text) && (road.graph ? loader.SerializeRoot(object, "Save") : loader.ReadObject(object, "Object"));
  if (left) *left = loader.GetFreshTarget();
  return ok;
}

// A root that counts the copies saved of it to put it back (by a saver that is restoring).
class CopiedNode : public zISerializable {
  Z_REFLECT_OBJECT(CopiedNode, zISerializable, 0x7E571302, concrete)

 public:
  CopiedNode() { ++g_iLiveObjects; }
  ~CopiedNode() override { --g_iLiveObjects; }
  // An ordinary save is not counted; only a saver marked as restoring raises m_iCopies. The value
  // goes before the link, so a cut between them leaves a new value with an old link unless the
  // load is undone.
  bool Serialize(zISerializer& s) override {
    if (s.IsSaving() && s.IsRestoring()) ++m_iCopies;
    return zSerializeUIntMember(s, m_uValue, "m_uValue") && SerializeLink(s, m_pLink, "m_pLink");
  }
  zUInt32 m_uValue = 0;
  zISerializable* m_pLink = nullptr;
  int m_iCopies = 0;
};

TEST_F(zLoadSnapshotTest, AFreshObjectIsNeverCopiedAndIsMadeAgainWhenItsLoadFails) {
  zCMetaClass* meta = CopiedNode::GetStaticMetaClass();
  zCMetaClass* nodeMeta = Node::GetStaticMetaClass();
  CopiedNode source;
  Node linked;
  linked.m_iValue = 9;
  source.m_uValue = 6;
  source.m_pLink = &linked;
  const int alive = g_iLiveObjects;
  for (const zSFreshRoad& road : kFreshRoads) {
    SCOPED_TRACE(road.what);
    const std::string saved = road.save(&source);
    // Here the full length is included, so each road also shows one load that must succeed.
    for (size_t n = 0; n <= saved.size(); ++n) {
      auto* node = static_cast<CopiedNode*>(zNewInstance(*meta));
      // Starts as the node and not as null, so that the null expected below can only have come
      // from the loader.
      zISerializable* left = node;
      const bool ok = LoadNamingFresh(road, saved.substr(0, n), node, node, meta, &left);
      EXPECT_EQ(node->m_iCopies, 0) << n;
      if (n == saved.size()) {
        EXPECT_TRUE(ok);
      }
      if (ok) {
        EXPECT_EQ(node->m_uValue, 6u) << n;
        EXPECT_EQ(left, nullptr) << n << ": the loader forgets the object once the load began";
        // After a successful load the linked node belongs to nobody else, so the test destroys it
        // to keep the live count even.
        if (node->m_pLink) zDeleteInstance(*nodeMeta, node->m_pLink);
      } else {
        // The value is 0, as in a new object, even when the 6 had been read before the cut. The
        // node pointer is used on, so the object has been made again at the same address.
        EXPECT_EQ(node->m_uValue, 0u) << n;
        EXPECT_EQ(node->m_pLink, nullptr) << n;
        EXPECT_EQ(g_iLiveObjects, alive + 1) << n << ": the root alone, the node the load made for its link is gone";
      }
      zDeleteInstance(*meta, node);
    }
  }
}

TEST_F(zLoadSnapshotTest, OnlyTheObjectNamedFreshWithItsOwnClassIsMadeAgain) {
  CopiedNode source;
  source.m_uValue = 6;
  CopiedNode target;
  CopiedNode elsewhere;
  // Another object, or the target with a class that it does not answer or none: a copy is kept.
  const struct {
    const char* what;
    zISerializable* named;
    const zCMetaClass* madeBy;
  } kNamings[] = {
      {"another object", &elsewhere, CopiedNode::GetStaticMetaClass()},
      {"another class", &target, Node::GetStaticMetaClass()},
      {"no class", &target, nullptr},
  };
  for (const zSFreshRoad& road : kFreshRoads) {
    SCOPED_TRACE(road.what);
    const std::string saved = road.save(&source);
    // Cut after the value was read: in the end word, or inside the name of the link after it.
    const std::string cut = saved.substr(0, road.binary ? saved.size() - 1 : saved.find("m_pLink") + 3);
    for (const auto& naming : kNamings) {
      SCOPED_TRACE(naming.what);
      // The file holds 6. The cut load reads it and then fails, so seeing 4 afterwards proves that
      // the copy was put back.
      target.m_uValue = 4;
      target.m_iCopies = 0;
      EXPECT_FALSE(LoadNamingFresh(road, cut, &target, naming.named, naming.madeBy));
      EXPECT_EQ(target.m_uValue, 4u) << "read back from its copy";
      EXPECT_EQ(target.m_iCopies, 1);
      // Naming an object does not get it copied: only the target of the load is saved.
      EXPECT_EQ(elsewhere.m_iCopies, 0);
    }
  }
}

}  // namespace
