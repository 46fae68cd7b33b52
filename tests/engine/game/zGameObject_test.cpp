/*
 * Tests game objects and their components: the order of lifecycle calls, visibility, ownership,
 * the saved form with its older versions, selection drawing, bound pointers and the reflected
 * properties. Most lifecycle tests attach recording components and children that write to one
 * shared log, run a step on the object and compare the log with the expected order. Scene, level
 * and game links are mostly set by hand, so an object can be tried with or without them. The
 * saving tests write an object, alter the text or build the bytes of an older form, and load the
 * result into a fresh object. Each test prepares the reflected classes first.
 */
#include "engine/game/zGameObject.h"

#include "common/math/zRecordingDrawer.h"
#include "common/math/zDrawParams.h"
#include "common/reflection/zFieldConstraint.h"
#include "common/reflection/zMetaTypeOf.h"
#include "common/reflection/zValueHolder.h"
#include "common/reflection/zMetaBasicTypes.h"
#include "engine/game/zGameScene.h"
#include "engine/game/zGameVar.h"
#include "engine/game/zGoComponent.h"
#include "engine/game/zGoPtr.h"
#include "zGameTestWorld.h"
#include "zTestGameObject.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// A component that writes every lifecycle call it receives, with its tag, into a shared log.
class zCRecordingComponent : public zCGoComponent {
  Z_REFLECT_OBJECT(zCRecordingComponent, zCGoComponent, 0x7e57602, concrete)

 public:
  zCRecordingComponent() = default;
  // The object asks NeedsUpdate when it takes the component in, so this flag has to be set before
  // registration.
  zCRecordingComponent(const char* tag, Log* log, bool needsUpdate) : m_sTag(tag), m_pLog(log), m_bAsks(needsUpdate) {}
  ~zCRecordingComponent() override { ++s_iDestroyed; }

  // Here and in the other overrides that call the base, the base goes first, so a line in the log
  // means that the base's part is done.
  void Register() override { zCGoComponent::Register(); Write("register"); }
  // No expected log contains this line, so a call to it from the object's Register or from a late
  // AddComponent would make a test fail.
  void PostRegister() override { Write("post-register"); }
  void Unregister() override { zCGoComponent::Unregister(); Write("unregister"); }
  void Start() override { zCGoComponent::Start(); Write("start"); }
  void Stop() override { zCGoComponent::Stop(); Write("stop"); }
  void Reset() override { Write("reset"); }
  void Update(const zSTimePair*) override { Write("update"); }
  bool NeedsUpdate() override { return m_bAsks; }
  // The answer tells the object whether this component has drawn the selection itself, in which
  // case the object leaves out its box.
  bool DrawSelection(zIDebugDrawer&, const zSGoDrawParams&) override {
    Write("selection");
    return m_bDrawsSelection;
  }

  void Write(const char* what) {
    // The log may be null: components made through the registry are default constructed and write
    // nothing until a test gives them one.
    if (m_pLog) m_pLog->push_back(m_sTag + " " + what);
  }

  std::string m_sTag;
  Log* m_pLog = nullptr;
  bool m_bAsks = false;
  bool m_bDrawsSelection = false;
  // Shared by all instances and never set back, so the tests compare it with a value taken
  // beforehand and do not expect absolute numbers.
  static inline int s_iDestroyed = 0;
};

class zCRecordingChild : public zIGameLeaf {
 public:
  explicit zCRecordingChild(Log* log) : m_pLog(log) {}
  // The three calls log in the same form as the components do, so one log shows the order between
  // children and components.
  void Start() override { zIGameLeaf::Start(); m_pLog->push_back("child start"); }
  void Stop() override { zIGameLeaf::Stop(); m_pLog->push_back("child stop"); }
  void Reset() override { m_pLog->push_back("child reset"); }
  Log* m_pLog;
};

void Prepare() { zPrepareGameClasses<zCGoComponent, zCTestGameObject, zCRecordingComponent>(); }

// An object with components A and B, both asking for updates, and one child atom.
struct zSAssembled {
  zSAssembled() {
    object.m_pScene = &scene;
    object.m_pGame = game;
    object.AddComponent("A"_zl, &a);
    object.AddComponent("B"_zl, &b);
    // The object links the child and does not own it. The same holds for the two components, which
    // are members of this struct.
    object.m_oChildren.AddFirst(&child);
  }
  // The child and the components are declared after the object and are destroyed before it. They
  // must be unregistered and unlinked here, or the object's own destruction would run with links
  // to members that are gone.
  ~zSAssembled() {
    if (object.IsRegistered()) object.Unregister();
    object.m_oChildren.Remove(&child);
  }
  Log log;
  zCGameScene scene;
  zIGame* game = reinterpret_cast<zIGame*>(&scene);  // only compared, never called
  zCTestGameObject object;
  zCRecordingComponent a{"A", &log, true};
  zCRecordingComponent b{"B", &log, true};
  zCRecordingChild child{&log};
};

TEST(zGameObject, RegisterGivesComponentsTheirLinksAndUpdatesRunInReverseOrderOfThoseThatAsked) {
  Prepare();
  zSAssembled s;
  // Does not ask for updates. It is registered like the others, so its absence from the update log
  // comes from that answer alone.
  zCRecordingComponent quiet{"C", &s.log, false};
  s.object.AddComponent("C"_zl, &quiet);
  s.object.Register();
  for (zCRecordingComponent* c : {&s.a, &s.b, &quiet}) {
    EXPECT_EQ(c->m_pOwner, &s.object);
    EXPECT_EQ(c->m_pScene, &s.scene);
    EXPECT_EQ(c->m_pGame, s.game);
    EXPECT_TRUE(c->IsRegistered());
  }
  // Registration runs in the order of adding, and every component hears of it, whether it asks for
  // updates or not.
  EXPECT_EQ(s.log, (Log{"A register", "B register", "C register"}));
  s.log.clear();
  s.object.Update(nullptr);
  EXPECT_EQ(s.log, (Log{"B update", "A update"})) << "C did not ask and is never updated";

  // Done here and not left to the fixture: the third component is declared after the fixture, so
  // it is destroyed before the fixture's destructor would unregister it.
  s.object.Unregister();
  for (zCRecordingComponent* c : {&s.a, &s.b, &quiet}) {
    EXPECT_EQ(c->m_pOwner, nullptr);
    EXPECT_EQ(c->m_pScene, nullptr);
    EXPECT_EQ(c->m_pGame, nullptr);
    EXPECT_FALSE(c->IsRegistered());
    // An unlinked update link is marked by a next pointer with all bits set, not by null. The
    // third component must show the mark too.
    EXPECT_EQ(reinterpret_cast<zPtr>(static_cast<zCGoComponentUpdateLink*>(c)->m_oLink.m_pNext), ~zPtr(0));
  }
  EXPECT_TRUE(s.object.m_oUpdateList.IsEmpty());
}

TEST(zGameObject, StopAndResetReachTheChildrenFirstThenTheComponents) {
  Prepare();
  struct Case {
    const char* step;
    // The lambdas capture nothing, so they convert to plain function pointers and the table needs
    // no other wrapper.
    void (*run)(zCGameObject&);
    Log expected;
  } cases[] = {
      {"stop", [](zCGameObject& o) { o.Stop(); }, {"child stop", "A stop", "B stop"}},
      {"reset", [](zCGameObject& o) { o.Reset(); }, {"child reset", "A reset", "B reset"}},
      {"start", [](zCGameObject& o) { o.Start(); }, {"child start", "A start", "B start"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    // Each step gets a newly registered object, so the order seen for one step cannot depend on
    // the steps before it.
    zSAssembled s;
    s.object.Register();
    // Drops the lines written by Register, which would otherwise stand before the expected ones.
    s.log.clear();
    c.run(s.object);
    EXPECT_EQ(s.log, c.expected);
  }
}

// A child that changes its parent's variable when it starts.
class zCMeddlingChild : public zIGameLeaf {
 public:
  explicit zCMeddlingChild(zCFloatGameVar* var) : m_pVar(var) {}
  void Start() override {
    zIGameLeaf::Start();
    // Leaves the variable at 9 after any reset that the parent did before it started its children.
    m_pVar->SetValue(9.f);
  }
  zCFloatGameVar* m_pVar;
};

TEST(zGameObject, StartResetsTheObjectsVariablesAgainAfterItsChildren) {
  Prepare();
  zCTestGameObject object;
  zCFloatGameVar var(&object, 1.f);
  var.SetValue(5.f);
  zCMeddlingChild child(&var);
  object.m_oChildren.AddFirst(&child);
  object.Start();
  // The variable begins at 1, is set to 5 by the test and to 9 by the child. A reset before the
  // children alone would leave 9, so 1 proves a reset after them.
  EXPECT_EQ(var.GetValue(), 1.f);
  // Without this check the test would also pass if the child were never started and never wrote
  // its 9.
  EXPECT_TRUE(child.IsStarted());
  // The child is destroyed before the object, so it has to leave the list first.
  object.m_oChildren.Remove(&child);
}

TEST(zGameObject, ReapplyingTheTransformSetsItAgainOnlyInAScene) {
  Prepare();
  class zCCountingObject : public zCTestGameObject {
   public:
    // Both setters add to one count, so a full reapplication, position and rotation once each,
    // shows as 2.
    void SetPosition(const zCVec3&) override { ++m_iSets; }
    void SetRotation(const zCQuaternion&) override { ++m_iSets; }
    int m_iSets = 0;
  };
  zCGameScene scene;
  zCCountingObject object;
  object.ReapplyTransform();
  EXPECT_EQ(object.m_iSets, 0);
  object.m_pScene = &scene;
  object.ReapplyTransform();
  EXPECT_EQ(object.m_iSets, 2);
}

TEST(zGameObject, TheVisibilityAtStartFollowsTheFlagAndTheLevelsOwnerObject) {
  Prepare();
  struct Case {
    bool visibleOnStart;
    bool hasOwner;
    bool ownerVisible;
    bool visible;
  } cases[] = {{true, false, false, true}, {false, false, false, false},
               {true, true, false, false}, {true, true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.visibleOnStart << c.hasOwner << c.ownerVisible);
    zCGameLevel level;
    zCTestGameObject owner;
    owner.m_bVisible = c.ownerVisible;
    level.m_pOwnerGo = c.hasOwner ? &owner : nullptr;
    zCTestGameObject object;
    object.m_pLevel = &level;
    object.bVisibleOnStart = c.visibleOnStart;
    // Starts from the opposite of the expected value, so Start has to write the flag in every case
    // and cannot pass by leaving it alone.
    object.m_bVisible = !c.visible;
    object.Start();
    EXPECT_EQ(object.IsVisible(), c.visible);
  }
}

TEST(zGameObject, TheTwoVisibilitySettersEachSetOnlyTheirOwnFlag) {
  Prepare();
  zCTestGameObject object;
  // The setters are called through the base class, as code that knows just a game object would
  // call them.
  zCGameObject& base = object;
  base.SetVisibleInEdition(false);
  EXPECT_FALSE(object.bVisibleInEdition);
  EXPECT_TRUE(object.bVisibleOnStart);
  base.SetVisibleOnStart(false);
  // The start flag is false by now, so switching the edition flag back on would reveal a setter
  // that writes both.
  base.SetVisibleInEdition(true);
  EXPECT_TRUE(object.bVisibleInEdition);
  EXPECT_FALSE(object.bVisibleOnStart);
}

TEST(zGameObject, AComponentAddedLateIsRegisteredAtOnceAndAnOwnedOneIsDestroyedOnceOnRemoval) {
  Prepare();
  zSAssembled s;
  s.object.Register();
  s.log.clear();
  // The object will delete this component itself, so it is created on the heap through its meta
  // class and not as a local like the others.
  auto* late = static_cast<zCRecordingComponent*>(zNewInstance(*zCRecordingComponent::GetStaticMetaClass()));
  ASSERT_NE(late, nullptr);
  // The default constructor left the tag empty and the log null. They are filled in before
  // AddComponent, which registers at once and so writes the first line.
  late->m_sTag = "L";
  late->m_pLog = &s.log;
  late->m_bAsks = true;
  // Ownership comes from this array. AddComponent alone does not take it, which is why the
  // fixture's components can be plain members.
  s.object.m_vpOwnedObjects.Append(late);
  s.object.AddComponent("Late"_zl, late);
  EXPECT_TRUE(late->IsRegistered());
  EXPECT_EQ(late->m_pScene, &s.scene);
  EXPECT_EQ(late->m_pGame, s.game);
  EXPECT_TRUE(late->m_sComponentName.Equals("Late"_zl));
  s.object.Update(nullptr);
  // The late component is updated before the others: the newest goes first, as with those
  // registered together.
  EXPECT_EQ(s.log, (Log{"L register", "L update", "B update", "A update"}));

  const int destroyedBefore = zCRecordingComponent::s_iDestroyed;
  // The component is deleted in this call, so the pointer must not be used afterwards.
  s.object.RemoveComponent(late);
  EXPECT_EQ(zCRecordingComponent::s_iDestroyed, destroyedBefore + 1);
  EXPECT_EQ(s.object.m_vpComponents.GetCount(), 2u);
  EXPECT_EQ(s.object.m_vpOwnedObjects.GetCount(), 0u);
  // Clears the earlier lines and whatever the removal wrote through the component before it died.
  s.log.clear();
  s.object.Update(nullptr);
  // Shows that the removed component has also left the update list, where a remaining link would
  // lead to freed memory.
  EXPECT_EQ(s.log, (Log{"B update", "A update"}));
  zCRecordingComponent stranger;
  s.object.RemoveComponent(&stranger);  // in neither array: nothing happens
  EXPECT_EQ(zCRecordingComponent::s_iDestroyed, destroyedBefore + 1);
  EXPECT_EQ(s.object.m_vpComponents.GetCount(), 2u);
}

TEST(zGameObject, OwnedObjectsDieWithTheObjectEvenWhenDeletedThroughTheNameAccess) {
  Prepare();
  const int destroyedBefore = zCRecordingComponent::s_iDestroyed;
  zIUniqueNameAccess* access = nullptr;
  {
    auto* object = new zCTestGameObject;
    object->m_vpOwnedObjects.Append(
        static_cast<zCRecordingComponent*>(zNewInstance(*zCRecordingComponent::GetStaticMetaClass())));
    access = object;
  }
  // The pointer is to another base of the object, so the delete has to find its way to the full
  // destructor, which then destroys the owned component exactly once.
  delete access;
  EXPECT_EQ(zCRecordingComponent::s_iDestroyed, destroyedBefore + 1);
}

// ---------------------------------------------------------------------------------------------------
// Saved form

std::string Lines(const std::string& text, const std::vector<std::string>& names) {
  // Returns the whole line around the first occurrence of each name, in the order of the names
  // asked for and not of the text. A name that does not occur is skipped. On the very first line
  // rfind gives npos, and adding 1 turns that into 0, the start of the text.
  std::string out;
  for (const std::string& name : names) {
    const size_t at = text.find(name);
    if (at == std::string::npos) continue;
    const size_t start = text.rfind('\n', at) + 1;
    out += text.substr(start, text.find('\n', at) - start) + "\n";
  }
  return out;
}

TEST(zGameObject, ASavedObjectHoldsItsFieldsInOrderAndNeverThePickFlag) {
  Prepare();
  zCTestGameObject object;
  object.m_sGoName = "Door"_zl;
  // Set away from the value it has after construction, so a save that wrote only changed fields
  // would still have a reason to write it.
  object.bPickAllowed = false;
  const std::string text = zTestSaveText(object);
  const std::vector<std::string> expected = {"txt|m_sGoName=Door", "txt|m_sTvFolderName=",
                                             "bool|bExcludedFromPrefab=0", "bool|bVisibleOnStart=1",
                                             "bool|bVisibleInEdition=1"};
  size_t from = 0;
  for (const std::string& field : expected) {
    const size_t at = text.find(field, from);
    ASSERT_NE(at, std::string::npos) << field << "\n" << text;
    // The next search starts after this field, so a field that stands too early in the text is not
    // found and the order is checked along with the presence.
    from = at + field.size();
  }
  EXPECT_EQ(text.find("bPickAllowed"), std::string::npos);

  for (bool binary : {false, true}) {
    zCTestGameObject source;
    source.m_sGoName = "Crate 12"_zl;
    // The three flags are given the opposite of their defaults, as the text above shows them (0,
    // 1, 1). A field lost on the way would therefore come back with the wrong value.
    source.bExcludedFromPrefab = true;
    source.bVisibleOnStart = false;
    source.bVisibleInEdition = false;
    zCTestGameObject loaded;
    ASSERT_TRUE(binary ? zTestLoadBinary(loaded, zTestSaveBinary(source)) : zTestLoadText(loaded, zTestSaveText(source)));
    EXPECT_TRUE(loaded.m_sGoName.Equals("Crate 12"_zl)) << binary;
    EXPECT_TRUE(loaded.bExcludedFromPrefab) << binary;
    EXPECT_FALSE(loaded.bVisibleOnStart) << binary;
    EXPECT_FALSE(loaded.bVisibleInEdition) << binary;
  }
}

// The saved text of an object with its game-object version and field lines replaced.
std::string AtVersion(const std::string& text, int minor, const std::string& fields) {
  std::string out = text;
  const std::string chain = "zCGameObject[6034](1.7)";
  const size_t at = out.find(chain);
  EXPECT_NE(at, std::string::npos) << out;
  out.replace(at, chain.size(), "zCGameObject[6034](1." + std::to_string(minor) + ")");
  const size_t first = out.find("m_sGoName");
  const size_t begin = out.rfind('\n', first) + 1;
  const size_t last = out.find("bVisibleInEdition");
  const size_t end = out.find('\n', last) + 1;
  out.replace(begin, end - begin, fields);
  return out;
}

TEST(zGameObject, OlderVersionsReadOnlyTheFieldsTheyHeld) {
  Prepare();
  zCTestGameObject source;
  const std::string text = zTestSaveText(source);
  const std::string name = Lines(text, {"m_sGoName"});
  // The indentation is taken from a real save, so the lines written by hand stand at the same
  // depth as those they replace.
  const std::string indent = name.substr(0, name.find("txt|"));
  struct Case {
    int minor;
    std::string fields;
    bool pick, excluded, visibleOnStart;
  } cases[] = {
      {2, indent + "txt|m_sGoName=Door\n" + indent + "bool|bPickAllowed=0\n", true, false, true},
      {4, indent + "txt|m_sGoName=Door\n" + indent + "txt|m_sTvFolderName=Props\n", true, false, true},
      {6, indent + "txt|m_sGoName=Door\n" + indent + "txt|m_sTvFolderName=\n" + indent + "bool|bExcludedFromPrefab=1\n",
       true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.minor);
    zCTestGameObject loaded;
    // Switched off beforehand to tell reading from not touching: versions 4 and 6 have no such
    // line and leave it off.
    loaded.bPickAllowed = false;
    ASSERT_TRUE(zTestLoadText(loaded, AtVersion(text, c.minor, c.fields))) << AtVersion(text, c.minor, c.fields);
    EXPECT_TRUE(loaded.m_sGoName.Equals("Door"_zl));
    // The version 2 record holds 0 for this flag, yet it ends up on. The stored value is read past
    // and not taken over.
    EXPECT_EQ(loaded.bPickAllowed, c.minor == 2 ? true : false);
    EXPECT_EQ(loaded.bExcludedFromPrefab, c.excluded);
    EXPECT_EQ(loaded.bVisibleOnStart, c.visibleOnStart);
    // None of the three older records has this field, so the loaded object keeps its default.
    EXPECT_TRUE(loaded.bVisibleInEdition);
  }
  // A version 4 object without the folder line is short of a field.
  zCTestGameObject loaded;
  // A field that the stated version should hold but does not makes the load fail. It is not filled
  // in with a default.
  EXPECT_FALSE(zTestLoadText(loaded, AtVersion(text, 4, indent + "txt|m_sGoName=Door\n")));
}

TEST(zGameObject, EveryCutOfASavedObjectFails) {
  Prepare();
  zCTestGameObject source;
  source.m_sGoName = "Door"_zl;
  const std::string binary = zTestSaveBinary(source);
  // Goes through every proper prefix from no bytes to one byte short, so there is no point at
  // which a cut record passes for a complete one. A new object is used each time, so nothing
  // carries over from the failed load before.
  for (size_t length = 0; length < binary.size(); ++length) {
    zCTestGameObject loaded;
    EXPECT_FALSE(zTestLoadBinary(loaded, binary.substr(0, length))) << length;
  }
}

TEST(zGameObject, OldClassChainsAreTakenUpWithTheirSkipCounts) {
  Prepare();
  struct Case {
    const char* what;
    zISerializable* object;
    const char* stored;
    // Matters for the root class: with the same stored name, what follows it decides both the
    // class it is taken for and the skip count.
    const char* next;  // null: the loader could not tell
    bool accepted;
    const char* becomes;
    zInt32 skip;
  };
  zCTestGameObject object;
  zCRecordingComponent component;
  const Case cases[] = {
      {"object, atom where the composite is", &object, "zIGameAtom", nullptr, true, "zIGameComposite", 1},
      {"object, root followed by the atom", &object, "zISerializable", "zIGameAtom", true, "zIGameAtom", 2},
      {"object, root alone", &object, "zISerializable", "", true, "zIGameObject", 3},
      {"object, root, the loader could not tell", &object, "zISerializable", nullptr, true, "zIGameObject", 2},
      {"object, root followed by another", &object, "zISerializable", "zIGameComposite", true, "zIGameObject", 2},
      {"object, another name", &object, "zCLight", nullptr, false, "zCLight", 0},
      {"component, root", &component, "zISerializable", nullptr, true, "zIGameAtom", 1},
      {"component, another name", &component, "zIGameComposite", nullptr, false, "zIGameComposite", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zCString stored = zCString::FromSz(c.stored);
    const zCString next = zCString::FromSz(c.next ? c.next : "");
    zInt32 skip = 0;
    zSStoredVersion version{1, 0};
    zSStoredClassInfo info;
    info.psStoredName = &stored;
    info.pStoredVersion = &version;
    info.piSkipCount = &skip;
    // The pointer is null exactly where the table gives no next name, so "could not tell" stays
    // apart from any name that was read.
    info.psNextStoredName = c.next ? &next : nullptr;
    EXPECT_EQ(c.object->AcceptStoredClass(&info), c.accepted);
    // The name is changed in place when the class is accepted. For a refused class the table
    // expects the name as it was and a skip count of 0.
    EXPECT_TRUE(stored.Equals(zCStringView::FromSz(c.becomes))) << stored.GetText();
    EXPECT_EQ(skip, c.skip);
  }
}

namespace {

// Low byte first: 7 becomes 07 00 00 00.
std::string U32Bytes(zUInt32 v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }
// A string is its length followed by its characters, with no closing zero: "Door" takes 4 + 4 = 8
// bytes.
std::string StringBytes(const std::string& text) { return U32Bytes(zUInt32(text.size())) + text; }

}  // namespace

TEST(zGameObject, OldStoredChainsLoadInBothFormatsWhereTheEntriesLeftFitTheChain) {
  Prepare();
  zCTestGameObject source;
  source.m_sGoName = "Door"_zl;
  source.bExcludedFromPrefab = true;
  source.bVisibleOnStart = false;
  const std::string saved = zTestSaveText(source);
  // The object's own two classes come first and are the same in every case. What differs is the
  // list of entries after them.
  const std::string ownEntries = "zCTestGameObject(1.0)|zCGameObject(1.7)|";
  const size_t chain = saved.find("zCTestGameObject[");
  ASSERT_NE(chain, std::string::npos) << saved;
  // The chain takes up the rest of its line, so everything up to the line end is replaced and the
  // fields below it stay as saved.
  const size_t chainEnd = saved.find('\n', chain);
  struct Case {
    const char* what;
    std::vector<std::string> rest;  // the entries after the game object's own, at version 1.0
    // The two forms have separate answers because the text keeps chain and fields on separate
    // lines, while in the binary form the fields follow directly after the entries.
    bool textLoads, binaryLoads;
  };
  const Case cases[] = {
      {"the atom where the composite is", {"zIGameObject", "zIGameAtom", "zISerializable"}, true, true},
      {"the root where the composite is, nothing after it", {"zIGameObject", "zISerializable"}, true, true},
      {"the root where the object interface is, another root after it", {"zISerializable", "zISerializable"}, true, true},
      // The atom's name ends the check; the entries left are not read, and in the binary form
      // they stand where the values are read.
      {"the root where the object interface is, the atom after it", {"zISerializable", "zIGameAtom", "zISerializable"}, true, false},
      // The root, which saves nothing, is taken up with the two classes between.
      {"the root where the object interface is, nothing after it", {"zISerializable"}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = saved;
    std::string entries = ownEntries;
    // Files of format 4 stored no class ids, so every entry is compared by name.
    std::string binary = U32Bytes(4) + U32Bytes(0) + U32Bytes(0) + U32Bytes(0xAABB1111) + StringBytes("zCTestGameObject") +
                         U32Bytes(1) + U32Bytes(0) + StringBytes("zCGameObject") + U32Bytes(1) + U32Bytes(7);
    // Builds the same list of entries in both forms, so a difference in the outcome comes from the
    // way each form is read.
    for (const std::string& name : c.rest) {
      entries += name + "(1.0)|";
      binary += StringBytes(name) + U32Bytes(1) + U32Bytes(0);
    }
    text.replace(chain, chainEnd - chain, entries);
    // The values in the order of the fields: name, folder and the three flags, excluded 1, visible
    // at start 0, visible in edition 1. The length 3 is given explicitly because the text
    // constructor would stop at the zero byte in the middle.
    binary += StringBytes("Door") + StringBytes("") + std::string("\x01\x00\x01", 3) + U32Bytes(0xAABB2222);
    for (bool inBinary : {false, true}) {
      SCOPED_TRACE(inBinary ? "binary" : "text");
      zCTestGameObject loaded;
      // A name that is in neither record, so it shows whether a failed load has touched the
      // object.
      loaded.m_sGoName = "Before"_zl;
      const bool ok = inBinary ? zTestLoadBinary(loaded, binary) : zTestLoadText(loaded, text);
      EXPECT_EQ(ok, inBinary ? c.binaryLoads : c.textLoads) << text;
      EXPECT_TRUE(loaded.m_sGoName.Equals(ok ? "Door"_zl : "Before"_zl)) << loaded.m_sGoName.GetText();
      // The source set both of these flags against their defaults, so after a good load they are
      // true and false, and after a failed one they are still false and true.
      EXPECT_EQ(loaded.bExcludedFromPrefab, ok);
      EXPECT_EQ(loaded.bVisibleOnStart, !ok);
      EXPECT_TRUE(loaded.bVisibleInEdition);
    }
  }
}

// ---------------------------------------------------------------------------------------------------
// Components

TEST(zGoComponent, TheDisplayNameFallsBackFromTheNameToTheLabelToTheClassName) {
  Prepare();
  zCGoComponent plain;
  // Its class has no label, so the class name is used. The plain component's class is labelled and
  // shows that label.
  zCRecordingComponent unlabelled;
  EXPECT_TRUE(plain.GetDisplayName().Equals("Component"_zl));
  EXPECT_TRUE(unlabelled.GetDisplayName().Equals("zCRecordingComponent"_zl));
  // Once a component has a name, the name is used before the label.
  plain.m_sComponentName = "Engine"_zl;
  EXPECT_TRUE(plain.GetDisplayName().Equals("Engine"_zl));
  zCString debugName;
  plain.GetDebugName(debugName);
  EXPECT_TRUE(debugName.Equals("Engine"_zl));
}

TEST(zGoComponent, AVersionTwoSettingsRecordIsReadPastAndNeverWritten) {
  Prepare();
  zCGoComponent component;
  const std::string saved = zTestSaveText(component);
  EXPECT_EQ(saved.find("m_rSettings"), std::string::npos);
  // The record as those files held it, under the component's own line.
  const std::string chain = "zCGoComponent[3845428](1.3)";
  const size_t at = saved.find(chain);
  ASSERT_NE(at, std::string::npos) << saved;
  std::string old = saved;
  // Marks the component as version 1.2, the version for which the settings record is expected. The
  // rest of the text stays as saved.
  old.replace(at, chain.size(), "zCGoComponent[3845428](1.2)");
  // Moves past the opening brace and its line end, so the record becomes the first thing in the
  // component's body.
  const size_t body = old.find("{\n", at) + 2;
  const std::string record =
      "\tm_rSettings=zISerializable[1941868](1.0)|\n\t{\n"
      "\t\ttxt|m_sArchive=Data\n\t\ttxt|m_sStream=old.settings\n\t\ttxt|=\n\t}\n";
  old.insert(body, record);
  zCGoComponent loaded;
  ASSERT_TRUE(zTestLoadText(loaded, old)) << old;
  // Saving the loaded component gives the same text as before the record was put in, so the record
  // was skipped to its exact end, left nothing behind, and the component is written as version 1.3
  // again.
  EXPECT_EQ(zTestSaveText(loaded), saved);
}

// ---------------------------------------------------------------------------------------------------
// Drawing

class zCBoxDrawer : public zCRecordingDrawer {
 public:
  void DrawBoxAt(const zCBox3& box, const zCMatrix4& m, const zSDrawParams& params) override {
    // Records the lowest corner as point 0 and the highest as point 1, which is how the selection
    // test reads them.
    Log("BoxAt", {box.m_v3Min, box.m_v3Max}, 0.0f, params.m_cColor, m, params);
  }
};

class zCZeroBoxObject : public zCTestGameObject {
 public:
  // Writes nothing, so the box stays as the caller created it, which the drawing code must treat
  // as a zero box.
  void GetBounds(zSBounds& bounds) const override {}
};

// An object with an edited position of its own, as placed objects have.
class zCPlacedObject : public zCTestGameObject {
 public:
  // The edited position feeds both the bounds and the run-time position, so overriding this pair
  // is enough to place the object for the tests.
  zCVec3 GetPosition() const override { return m_v3Position; }
  void SetPosition(const zCVec3& position) override { m_v3Position = position; }
  zCVec3 m_v3Position;
};

TEST(zGameObject, TheSelectionBoxIsDrawnOnlyWhenFlaggedAndNoComponentDrewIt) {
  Prepare();
  zSGoDrawParams flagged;
  flagged.m_bSelected = 1;
  {
    zCTestGameObject object;
    zSBounds bounds;
    object.GetBounds(bounds);
    // Without an override the bounds are a unit box centred on the object.
    EXPECT_EQ(bounds.m_oBox.m_v3Min, zCVec3(-0.5f, -0.5f, -0.5f));
    EXPECT_EQ(bounds.m_oBox.m_v3Max, zCVec3(0.5f, 0.5f, 0.5f));
    zCPlacedObject moved;
    moved.m_v3Position = zCVec3(1.f, -2.f, 3.f);
    zSBounds placed;
    moved.GetBounds(placed);
    // Half a unit either way from (1, -2, 3): 1 - 0.5 = 0.5, -2 - 0.5 = -2.5 and 3 - 0.5 = 2.5.
    EXPECT_EQ(placed.m_oBox.m_v3Min, zCVec3(0.5f, -2.5f, 2.5f));
    EXPECT_EQ(placed.m_oBox.m_v3Max, zCVec3(1.5f, -1.5f, 3.5f));
    zCBoxDrawer unflaggedDrawer;
    // The object has a proper box here, so the missing flag is the sole reason that nothing is
    // drawn.
    object.DrawSelection(unflaggedDrawer, zSGoDrawParams{});
    EXPECT_TRUE(unflaggedDrawer.calls.empty());
    zCBoxDrawer drawer;
    object.DrawSelection(drawer, flagged);
    ASSERT_EQ(drawer.Ops(), (std::vector<std::string>{"BoxAt"}));
    // The box is drawn 0.02 larger on each side than the bounds: 0.5 + 0.02 = 0.52.
    EXPECT_EQ(drawer.calls[0].points[0], zCVec3(-0.52f, -0.52f, -0.52f));
    EXPECT_EQ(drawer.calls[0].points[1], zCVec3(0.52f, 0.52f, 0.52f));
  }
  {
    zCZeroBoxObject object;
    Log log;
    zCRecordingComponent a{"A", &log, false};
    object.AddComponent("A"_zl, &a);
    zCBoxDrawer drawer;
    object.DrawSelection(drawer, flagged);
    EXPECT_TRUE(drawer.calls.empty());
    EXPECT_TRUE(log.empty()) << "a zero box asks no component";
  }
  {
    zCTestGameObject object;
    Log log;
    zCRecordingComponent a{"A", &log, false};
    zCRecordingComponent b{"B", &log, false};
    // The first component says that it has drawn the selection. The second must still be asked, so
    // the object may not stop at the first yes.
    a.m_bDrawsSelection = true;
    object.AddComponent("A"_zl, &a);
    object.AddComponent("B"_zl, &b);
    zCBoxDrawer drawer;
    object.DrawSelection(drawer, flagged);
    EXPECT_TRUE(drawer.calls.empty());
    EXPECT_EQ(log, (Log{"A selection", "B selection"})) << "every component is asked";
  }
}

// ---------------------------------------------------------------------------------------------------
// Referrers, names and registry

class zCListeningAccess : public zCUniqueNameAccessForwarder {
 public:
  explicit zCListeningAccess(Log* log, const char* tag) : m_pLog(log), m_sTag(tag) {}
  // Logs the tag with the reason number, so the order of release and the reason are checked in one
  // comparison.
  void OnGoPtrUnbound(zInt32 reason, zIGoPtr*) override { m_pLog->push_back(m_sTag + " " + std::to_string(reason)); }
  Log* m_pLog;
  std::string m_sTag;
};

TEST(zGameObject, UnregisteringLetsGoOfTheBoundPointersNewestFirstWithReasonOne) {
  Prepare();
  zSTestWorld world;
  zCGameObject* door = world.Add("Door", 0);
  Log log;
  zCListeningAccess first(&log, "first"), second(&log, "second");
  // The forwarders stand between the pointers and the door, so each pointer can resolve names
  // through the door and still report to its own listener.
  first.m_pParentAccess = door;
  second.m_pParentAccess = door;
  zIGoPtr p1(&first, zGOPTR_SCOPE_SCENE), p2(&second, zGOPTR_SCOPE_SCENE);
  p1.SetTargetName("Door"_zl);
  p2.SetTargetName("Door"_zl);
  // Registered before the pointers are activated, which then must find the door by name.
  door->Register();
  // Activated first, so it is the older of the two referrers and has to be released last.
  ASSERT_EQ(p1.Activate(zGOPTR_ACTIVATION), door);
  ASSERT_EQ(p2.Activate(zGOPTR_ACTIVATION), door);
  door->Unregister();
  EXPECT_EQ(log, (Log{"second 1", "first 1"}));
  EXPECT_FALSE(p1.IsBound());
  EXPECT_FALSE(p2.IsBound());
  // The released pointers must also be gone from the door's list, or it would keep links to locals
  // that are about to be destroyed.
  EXPECT_TRUE(door->m_oReferrers.IsEmpty());
}

TEST(zGameObject, RenamingTurnsColonsIntoUnderscoresAndTheDefaultsHold) {
  Prepare();
  zCTestGameObject object;
  // The name goes through the setter the editor uses. Every colon is replaced, not just the first.
  object.Ui_SetGoName("a:b:c"_zl);
  EXPECT_TRUE(object.m_sGoName.Equals("a_b_c"_zl));
  EXPECT_EQ(object.GetStateMetaClass(), zGetVoidMetaClass());
  EXPECT_TRUE(object.QueryText("anything"_zl).IsEmpty());
  EXPECT_EQ(object.GetRot(), zCQuaternion::Identity);
  // The object is visible after construction, so one toggle hides it.
  object.ToggleVisible();
  EXPECT_FALSE(object.IsVisible());
  EXPECT_FALSE(object.IsLightSource());
}

TEST(zGameObject, TheEditorPropertiesGoThroughTheNameAndTheEditedTransform) {
  Prepare();
  const zCMetaClass* meta = zCGameObject::GetStaticMetaClass();
  struct Case {
    const char* name;
    const char* label;
  } cases[] = {{"Ui_GetGoName/Ui_SetGoName", "Game object name"},
               {"Ui_GetInitialPos/Ui_SetInitialPos", "Initial position"},
               {"Ui_GetInitialRot/Ui_SetInitialRot", "Initial orientation"}};
  // Each property is named by its getter and setter joined with a slash, and the lookup takes that
  // whole text.
  for (const Case& c : cases) {
    const zCMetaProperty* property = meta->FindPropertyByName(zCStringView::FromSz(c.name), false);
    ASSERT_NE(property, nullptr) << c.name;
    EXPECT_TRUE(property->GetLabel().Equals(zCStringView::FromSz(c.label))) << c.name;
  }
  zCPlacedObject object;
  // The colon shows which way the value went: "Hatch_2" can only come out if the property calls
  // the setter and does not write the field directly.
  zCString name("Hatch:2");
  ASSERT_TRUE(zSetMemberValue(*meta->FindPropertyByName("Ui_GetGoName/Ui_SetGoName"_zl, false), &object,
                              zCValueHolder(zTMetaTypeOf<zCString>(), &name, false), -1));
  EXPECT_TRUE(object.m_sGoName.Equals("Hatch_2"_zl));
  zCVec3 position(1.f, 2.f, 3.f);
  // The property belongs to zCGameObject, but the call must reach the override in the placed
  // object, which is where the position is kept.
  ASSERT_TRUE(zSetMemberValue(*meta->FindPropertyByName("Ui_GetInitialPos/Ui_SetInitialPos"_zl, false), &object,
                              zCValueHolder(zTMetaTypeOf<zCVec3>(), &position, false), -1));
  EXPECT_EQ(object.GetPos(), position) << "the run-time position follows the edited one";
  zSBounds bounds;
  object.GetBounds(bounds);
  // The bounds follow as well: half a unit added to (1, 2, 3).
  EXPECT_EQ(bounds.m_oBox.m_v3Max, zCVec3(1.5f, 2.5f, 3.5f));
}

TEST(zGameObject, TheRegistryMakesComponentsButNeitherGameObjectClass) {
  Prepare();
  const zCMetaClass* component = zCGoComponent::GetStaticMetaClass();
  void* made = zNewInstance(*component);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(static_cast<zCGoComponent*>(made)->GetClassId(), component->GetId());
  // The instance is known here just as an untyped pointer, so it is destroyed through the meta
  // class that made it.
  zDeleteInstance(*component, made);
  EXPECT_TRUE(component->GetLabel().Equals("Component"_zl));
  zCGoComponent original;
  alignas(zCGoComponent) unsigned char memory[sizeof(zCGoComponent)];
  // Components cannot be copied through the registry. The memory has the right size and alignment,
  // so the null answer is a refusal by the class and not a matter of where the copy would go.
  EXPECT_EQ(component->CopyConstruct(memory, &original), nullptr);
  for (const zCMetaClass* meta : {zIGameObject::GetStaticMetaClass(), zCGameObject::GetStaticMetaClass()}) {
    // Neither class can be created by itself. Objects come from classes derived from them, such as
    // the test object.
    EXPECT_EQ(zNewInstance(*meta), nullptr) << meta->GetName().GetText();
  }
  const zCMetaClass* object = zCGameObject::GetStaticMetaClass();
  EXPECT_TRUE(object->GetLabel().Equals("Game object"_zl));
  EXPECT_TRUE(object->GetIcon().Equals("@ui\\16-character.png"_zl));
}

}  // namespace
