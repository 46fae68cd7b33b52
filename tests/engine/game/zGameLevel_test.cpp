/*
 * Tests a game level: finding, renaming, listeners, clearing, copying, and saving and loading
 * across format versions. The tests start with PrepareLevelClasses, build a level with AddGo or
 * FillLevel, and usually pass its saved form to a second level that is then compared with the
 * first. zSChangeLog gathers what listeners hear into one string, so that number and order are
 * checked together. Old and damaged data is made by editing a fresh save at known places, which
 * ties those tests to the exact text and binary layout.
 */
#include "engine/game/zGameLevel.h"

#include "common/reflection/zReflectMembers.h"
#include "engine/game/zGameObject.h"
#include "engine/game/zGoGraph.h"
#include "zGameTestWorld.h"
#include "zTestGameObject.h"
#include "zTestSerialize.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An extra object of a level, and one of a class derived from it.
class zCTestLevelExtra : public zISerializable {
  Z_REFLECT_OBJECT(zCTestLevelExtra, zISerializable, 0x7e57610, concrete)
  Z_REFLECT_MEMBERS

 public:
  static void StaticConstructor(zCMetaClass* meta) {}
  // The body comes from Z_SERIALIZE_MEMBER_LIST below, which works from the list that names
  // m_uValue as saved.
  bool Serialize(zISerializer& serializer) override;
  zUInt32 m_uValue = 0;
};

// Adds no member, so only its class tells it apart: the tests use it for lookups by base class and
// to see that a load restores the exact class.
class zCTestLevelExtraDerived : public zCTestLevelExtra {
  Z_REFLECT_OBJECT(zCTestLevelExtraDerived, zCTestLevelExtra, 0x7e57611, concrete)
};

// An extra object that never saves.
class zCTestUnsavedExtra : public zISerializable {
  Z_REFLECT_OBJECT(zCTestUnsavedExtra, zISerializable, 0x7e57612, concrete)

 public:
  // One such object makes the save of the whole level fail, which the copy test relies on.
  bool Serialize(zISerializer&) override { return false; }
};

Z_MEMBER_LIST(zCTestLevelExtra, Z_SAVED(m_uValue))
Z_SERIALIZE_MEMBER_LIST(zCTestLevelExtra)

void PrepareLevelClasses() {
  // Covers the objects, graph parts and extra objects that the levels here hold. Call it before
  // NewOf, which asks a metaclass for the instance.
  zPrepareGameClasses<zCTestGameObject, zCGameLevel, zI2dGraphNode, zC2dGraph, zCGoGraph, zCGoGraphNodeObject, zC2dGraphPlugBool, zC2dGraphPlugColor,
                      zC2dGraphPlugFloat, zC2dGraphPlugFloat2, zC2dGraphPlugFloat3, zCTestLevelExtra, zCTestLevelExtraDerived, zCTestUnsavedExtra>();
}

template <class T>
T* NewOf() {
  return static_cast<T*>(zNewInstance(*T::GetStaticMetaClass()));
}

// Writes the level's array and the back pointer directly, past the level's own methods. No name is
// made unique on this path, so a test can set up two objects called "Twin".
zCTestGameObject* AddGo(zCGameLevel& level, const char* name) {
  zCTestGameObject* object = NewOf<zCTestGameObject>();
  object->m_sGoName = zCString(name);
  object->m_pLevel = &level;
  level.m_vpGos.Append(object);
  return object;
}

// What the change listeners of a level were told, as "kind" digits.
struct zSChangeLog {
  static void Record(void* userData, const zSGameLevelChange* change) {
    auto* log = static_cast<zSChangeLog*>(userData);
    log->level = change->m_pLevel;
    // Adds one character for each notice, so "01" reads as a load followed by an edit. This holds
    // for kinds 0 to 9.
    log->kinds += char('0' + change->m_uKind);
  }
  // Activity goes into the same string as the changes, which makes the order between the two
  // visible.
  static void RecordActive(void* userData, bool active) { static_cast<zSChangeLog*>(userData)->kinds += active ? 'T' : 'F'; }
  zCGameLevel* level = nullptr;
  std::string kinds;
};

// A level of two objects and two extra objects, whose graph has a node that stands for the second
// object and carries one plug of each typed kind.
void FillLevel(zCGameLevel& level) {
  AddGo(level, "Door");
  zCTestGameObject* lamp = AddGo(level, "Lamp");
  // Gives the prefab test an object to remove and the round trip a flag to check.
  lamp->bExcludedFromPrefab = true;
  auto* extra = NewOf<zCTestLevelExtra>();
  extra->m_uValue = 7;
  level.m_vpExtraObjects.Append(extra);
  auto* derived = NewOf<zCTestLevelExtraDerived>();
  derived->m_uValue = 9;
  level.m_vpExtraObjects.Append(derived);

  auto* node = NewOf<zCGoGraphNodeObject>();
  node->m_sName = "LampNode"_zl;
  // A link from the graph into the object array. After a load or a copy it has to lead to the new
  // level's lamp, at index 1, and not to this one.
  node->m_pGo = lamp;
  auto* b = NewOf<zC2dGraphPlugBool>();
  b->m_tDefaultValue = true;
  auto* c = NewOf<zC2dGraphPlugColor>();
  c->m_tDefaultValue = zCColor(0.5f, 0.25f, 0.0f, 1.0f);
  auto* f = NewOf<zC2dGraphPlugFloat>();
  f->m_tDefaultValue = 2.5f;
  auto* f2 = NewOf<zC2dGraphPlugFloat2>();
  f2->m_tDefaultValue = zCVec2(1.0f, 2.0f);
  auto* f3 = NewOf<zC2dGraphPlugFloat3>();
  f3->m_tDefaultValue = zCVec3(3.0f, 4.0f, 5.0f);
  // The five pointers have different types, so the list must name the base type for the loop to
  // compile. The order matters: the round trip reads the plugs back by index, 0 as bool, 1 as
  // colour, then float, float2 and float3.
  for (zI2dGraphPlug* plug : std::initializer_list<zI2dGraphPlug*>{b, c, f, f2, f3}) {
    // Plug and node are linked by hand in both directions; the round trip checks that a load
    // restores both.
    plug->m_pNode = node;
    node->m_vpPlugs[0].Append(plug);
  }
  level.m_pGoGraph->AddNode(node);
}

bool IsEmptyLevel(const zCGameLevel& level) {
  // A missing graph and a graph without nodes both count as empty, whatever the graph's name.
  return level.m_vpGos.IsEmpty() && level.m_vpExtraObjects.IsEmpty() && (!level.m_pGoGraph || level.m_pGoGraph->GetNodeCount() == 0);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Finding

TEST(zGameLevel, FindingByNameClassAndExtraClass) {
  PrepareLevelClasses();
  zCGameLevel level;
  // The unnamed object comes first, so a lookup that let an empty name match would return it. It
  // is also the first of its class, which the lookup by class id below returns.
  AddGo(level, "");
  zCTestGameObject* first = AddGo(level, "Twin");
  AddGo(level, "Twin");
  EXPECT_EQ(level.FindGo(""_zl), nullptr) << "an empty name finds nothing, even an object without a name";
  EXPECT_EQ(level.FindGo("Twin"_zl), first) << "the first in level order";
  EXPECT_EQ(level.FindGo("twin"_zl), nullptr);
  EXPECT_EQ(level.FindGo("Twi"_zl), nullptr);
  EXPECT_EQ(level.FindGoByClassId(zCTestGameObject::kClassId), level.m_vpGos[0]);
  EXPECT_EQ(level.FindGoByClassId(zCGameObject::kClassId), nullptr) << "the exact class, not a base";

  // The only extra object is of the derived class, so asking for the base can succeed only through
  // inheritance. FindGoByClassId above differs in that it wants the exact class.
  auto* derived = NewOf<zCTestLevelExtraDerived>();
  level.m_vpExtraObjects.Append(derived);
  EXPECT_EQ(level.FindExtraObject(zCTestLevelExtra::GetStaticMetaClass()), derived) << "a derived class counts";
  EXPECT_EQ(level.FindExtraObject(zCTestLevelExtraDerived::GetStaticMetaClass()), derived);
  EXPECT_EQ(level.FindExtraObject(zCTestGameObject::GetStaticMetaClass()), nullptr);
}

// ---------------------------------------------------------------------------------------------------
// Renaming

TEST(zGameLevel, ANameTakenInTheLevelIsMadeUniqueAndTheListenersAreTold) {
  PrepareLevelClasses();
  // A free name is kept, with a colon turned into an underscore. A taken one loses its trailing
  // digits and the space or underscore before them, then gets the first free number from 1: "Crate
  // 12" becomes "Crate_1", or "Crate_2" if that is taken too. "Pipe_" becomes "Pipe_1" without a
  // second underscore, and "42" has no stem left, so it becomes plain "1".
  struct Case {
    std::vector<const char*> taken;
    const char* wanted;
    const char* given;
  } cases[] = {
      {{"Door", "Door_1"}, "Door", "Door_2"}, {{"Crate 12"}, "Crate 12", "Crate_1"}, {{"Crate_1"}, "Crate 12", "Crate 12"},
      {{"Crate 12", "Crate_1"}, "Crate 12", "Crate_2"}, {{"Pipe_"}, "Pipe_", "Pipe_1"}, {{"42"}, "42", "1"},
      {{"42", "1"}, "42", "2"}, {{}, "a:b", "a_b"}, {{"a_b"}, "a:b", "a_b_1"}, {{"Fresh"}, "Other", "Other"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wanted);
    zCGameLevel level;
    for (const char* name : c.taken) AddGo(level, name);
    zCTestGameObject* object = AddGo(level, "Renamed");
    zSChangeLog log;
    // Registered only after the level is filled, so the log holds the rename alone: one notice,
    // however many numbers were tried.
    level.m_vChangeListeners.Append({&log, &zSChangeLog::Record});
    object->Ui_SetGoName(zCString(c.wanted));
    EXPECT_STREQ(object->m_sGoName.GetText(), c.given);
    EXPECT_EQ(log.kinds, "1");
    EXPECT_EQ(log.level, &level);
  }
}

TEST(zGameLevel, RenamingToTheSameNameChangesNothingAndTellsNobody) {
  PrepareLevelClasses();
  zCGameLevel level;
  zCTestGameObject* object = AddGo(level, "Door");
  zSChangeLog log;
  level.m_vChangeListeners.Append({&log, &zSChangeLog::Record});
  // The object's own name must not count as taken, or "Door" would turn into "Door_1" here.
  object->Ui_SetGoName("Door"_zl);
  EXPECT_STREQ(object->m_sGoName.GetText(), "Door");
  EXPECT_EQ(log.kinds, "");

  // Outside a level the name is stored as it is, colon replaced.
  zCTestGameObject loose;
  loose.Ui_SetGoName("Door:1"_zl);
  EXPECT_STREQ(loose.m_sGoName.GetText(), "Door_1");
}

// ---------------------------------------------------------------------------------------------------
// Listeners and lifecycle

TEST(zGameLevel, ListenersHearEditsLoadsAndActivityUntilTheyAreRemoved) {
  PrepareLevelClasses();
  zCGameLevel source;
  FillLevel(source);
  const std::string saved = zTestSaveBinary(source);

  zSChangeLog log;
  zCGameLevel level;
  level.m_vChangeListeners.Append({&log, &zSChangeLog::Record});
  level.AddActiveListener(&log, &zSChangeLog::RecordActive);
  ASSERT_TRUE(zTestLoadBinary(level, saved));
  EXPECT_EQ(log.kinds, "0") << "a load ends with {level, 0}";
  // The load sets each object's pointer back to its level.
  for (zCGameObject* object : level.m_vpGos) EXPECT_EQ(object->m_pLevel, &level);
  level.NotifyChanged();
  level.SetActive(true);
  level.SetActive(false);
  EXPECT_FALSE(level.m_bActive);
  level.Clear();
  // In order: the load (0), NotifyChanged (1), active on (T) and off (F), and Clear (1). Clear
  // tells once for the whole level, while RemoveGosExcludedFromPrefab tells once for each object.
  EXPECT_EQ(log.kinds, "01TF1");
  EXPECT_TRUE(IsEmptyLevel(level));
  // Clear leaves the level with an empty graph, not with a null pointer.
  ASSERT_NE(level.m_pGoGraph, nullptr);

  level.m_vChangeListeners.Clear();
  // An activity listener is removed by the same pair of user data and function it was added with.
  EXPECT_TRUE(level.RemoveActiveListener(&log, &zSChangeLog::RecordActive));
  level.NotifyChanged();
  level.SetActive(true);
  EXPECT_EQ(log.kinds, "01TF1");

  // A level that goes away tells nobody, though it destroys its objects as Clear does.
  {
    zCGameLevel doomed;
    FillLevel(doomed);
    doomed.m_vChangeListeners.Append({&log, &zSChangeLog::Record});
  }
  EXPECT_EQ(log.kinds, "01TF1");
}

TEST(zGameLevel, ObjectsExcludedFromPrefabsAreRemovedAndDestroyed) {
  PrepareLevelClasses();
  zCGameLevel level;
  FillLevel(level);
  zCTestGameObject* kept = static_cast<zCTestGameObject*>(level.FindGo("Door"_zl));
  // "Lamp" and "Also" stand next to each other at 1 and 2, so a removal loop that skips the
  // element moving into a freed place would leave "Also" behind.
  AddGo(level, "Also")->bExcludedFromPrefab = true;
  zSChangeLog log;
  level.m_vChangeListeners.Append({&log, &zSChangeLog::Record});
  level.RemoveGosExcludedFromPrefab();
  ASSERT_EQ(level.m_vpGos.GetCount(), 1u);
  EXPECT_EQ(level.m_vpGos[0], kept);
  EXPECT_EQ(log.kinds, "11") << "told once per removed object";
}

// ---------------------------------------------------------------------------------------------------
// Saving and loading

TEST(zGameLevel, AVersion6LevelRoundTripsInBothFormats) {
  PrepareLevelClasses();
  zCGameLevel source;
  FillLevel(source);
  for (bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary" : "text");
    zCGameLevel level;
    AddGo(level, "Stale");
    if (binary) {
      ASSERT_TRUE(zTestLoadBinary(level, zTestSaveBinary(source)));
    } else {
      zCString text;
      ASSERT_TRUE(zSaveGraphToText(&source, text));
      // Pins the version written now. When it goes up, this string, the table of older versions
      // and the test of a newer version have to follow.
      EXPECT_NE(std::string(text.GetText()).find("zCGameLevel[5776](1.6)"), std::string::npos);
      ASSERT_TRUE(zLoadGraphFromText(text, &level));
    }
    ASSERT_EQ(level.m_vpGos.GetCount(), 2u) << "what the level held is replaced";
    EXPECT_STREQ(level.m_vpGos[0]->m_sGoName.GetText(), "Door");
    zCGameObject* lamp = level.m_vpGos[1];
    EXPECT_TRUE(lamp->bExcludedFromPrefab);
    ASSERT_EQ(level.m_vpExtraObjects.GetCount(), 2u);
    EXPECT_EQ(static_cast<zCTestLevelExtra*>(level.m_vpExtraObjects[0])->m_uValue, 7u);
    EXPECT_EQ(level.m_vpExtraObjects[1]->GetClassId(), zCTestLevelExtraDerived::kClassId);

    ASSERT_NE(level.m_pGoGraph, nullptr);
    EXPECT_STREQ(level.m_pGoGraph->m_sName.GetText(), "GoGraph");
    ASSERT_EQ(level.m_pGoGraph->GetNodeCount(), 1u);
    // The class is checked first because the static_cast on the next line does not check it.
    ASSERT_EQ(level.m_pGoGraph->GetNode(0)->GetClassId(), zCGoGraphNodeObject::kClassId);
    const auto* node = static_cast<zCGoGraphNodeObject*>(level.m_pGoGraph->GetNode(0));
    EXPECT_EQ(node->m_pGo, lamp) << "the node names the reloaded object";
    ASSERT_EQ(node->m_vpPlugs[0].GetCount(), 5u);
    EXPECT_TRUE(static_cast<zC2dGraphPlugBool*>(node->m_vpPlugs[0][0])->m_tDefaultValue);
    EXPECT_EQ(static_cast<zC2dGraphPlugColor*>(node->m_vpPlugs[0][1])->m_tDefaultValue, zCColor(0.5f, 0.25f, 0.0f, 1.0f));
    EXPECT_EQ(static_cast<zC2dGraphPlugFloat*>(node->m_vpPlugs[0][2])->m_tDefaultValue, 2.5f);
    EXPECT_EQ(static_cast<zC2dGraphPlugFloat2*>(node->m_vpPlugs[0][3])->m_tDefaultValue.m_fY, 2.0f);
    EXPECT_EQ(static_cast<zC2dGraphPlugFloat3*>(node->m_vpPlugs[0][4])->m_tDefaultValue.m_fZ, 5.0f);
    EXPECT_EQ(node->m_vpPlugs[0][4]->m_pNode, node);
  }
}

// A copied level owns copies of the source's objects, extra objects and graph, linked among
// themselves as in the source, and takes nothing of the source's place; the source keeps all it had.
TEST(zGameLevel, ACopyOwnsItsOwnObjectsAndGraphAndLeavesTheSourceAsItWas) {
  PrepareLevelClasses();
  zCGameLevel source;
  FillLevel(source);
  zSChangeLog log;
  source.m_vChangeListeners.Append({&log, &zSChangeLog::Record});
  source.AddActiveListener(&log, &zSChangeLog::RecordActive);
  source.SetActive(true);
  zCTestGameObject owner;
  source.m_pOwnerGo = &owner;
  const std::string before = zTestSaveBinary(source);
  // SetActive above has already logged a "T"; from here the log shows only what the copying
  // causes.
  log.kinds.clear();

  zCMetaClass& meta = *zCGameLevel::GetStaticMetaClass();
  // Memory and construction are separate steps here, so the end of the test undoes them in
  // reverse: Destroy, then Free on the same storage.
  void* storage = meta.Alloc();
  auto* copy = static_cast<zCGameLevel*>(meta.CopyConstruct(storage, &source));
  ASSERT_NE(copy, nullptr);
  // The source is active and has an owner while the copy has neither, yet the bytes match: neither
  // state is part of the saved data.
  EXPECT_EQ(zTestSaveBinary(*copy), before);
  EXPECT_EQ(log.kinds, "") << "the source's listeners hear nothing of the copy";
  EXPECT_TRUE(copy->m_vChangeListeners.IsEmpty());
  EXPECT_TRUE(copy->m_vActiveListeners.IsEmpty());
  EXPECT_FALSE(copy->m_bActive);
  EXPECT_EQ(copy->m_pOwnerGo, nullptr);
  EXPECT_EQ(copy->m_pScene, nullptr);

  ASSERT_EQ(copy->m_vpGos.GetCount(), 2u);
  // Both levels hold two objects and two extra objects, so one index serves both arrays.
  for (zUInt i = 0; i < 2; ++i) {
    EXPECT_NE(copy->m_vpGos[i], source.m_vpGos[i]);
    EXPECT_EQ(copy->m_vpGos[i]->m_pLevel, copy);
    EXPECT_EQ(source.m_vpGos[i]->m_pLevel, &source);
    EXPECT_NE(copy->m_vpExtraObjects[i], source.m_vpExtraObjects[i]);
  }
  ASSERT_NE(copy->m_pGoGraph, source.m_pGoGraph);
  ASSERT_EQ(copy->m_pGoGraph->GetNodeCount(), 1u);
  // The copied node leads to the copy's own lamp. A link still leading into the source would
  // dangle once the source went away.
  EXPECT_EQ(static_cast<zCGoGraphNodeObject*>(copy->m_pGoGraph->GetNode(0))->m_pGo, copy->m_vpGos[1]);

  // Changing or destroying the copy leaves the source as it was.
  copy->RenameGo(copy->m_vpGos[0], zCString("Gate"));
  static_cast<zCTestLevelExtra*>(copy->m_vpExtraObjects[0])->m_uValue = 70;
  meta.Destroy(copy);
  meta.Free(storage);
  EXPECT_EQ(zTestSaveBinary(source), before);
  EXPECT_EQ(static_cast<zCGoGraphNodeObject*>(source.m_pGoGraph->GetNode(0))->m_pGo, source.m_vpGos[1]);
  // owner is declared after source and so is destroyed before it; the reset keeps source from
  // holding a dangling pointer.
  source.m_pOwnerGo = nullptr;

  // A level that cannot be saved copies as an empty level with a graph, not as part of itself.
  source.m_vpExtraObjects.Append(NewOf<zCTestUnsavedExtra>());
  zCGameLevel empty(source);
  EXPECT_TRUE(IsEmptyLevel(empty));
  EXPECT_NE(empty.m_pGoGraph, nullptr);
  EXPECT_EQ(source.m_vpGos.GetCount(), 2u);
}

namespace {

// The text of a level of one object "Door", an empty graph named "FromFile" and one extra object,
// with the level's own record replaced by one of the given minor version and body.
std::string OlderLevelText(const char* minor, const std::string& body) {
  zCGameLevel source;
  AddGo(source, "Door");
  source.m_pGoGraph->m_sName = "FromFile"_zl;
  source.m_vpExtraObjects.Append(NewOf<zCTestLevelExtra>());
  zCString saved;
  EXPECT_TRUE(zSaveGraphToText(&source, saved));
  std::string text = saved.GetText();
  // Cuts the text where the level's record begins. The records before it stay, numbered 0 for the
  // door, 1 for the graph and 2 for the extra object, and the links in the bodies below depend on
  // these numbers. A body may leave some of them unused, as 1.0 does with the graph.
  text.resize(text.find("Object=zCGameLevel"));
  return text + "Object=zCGameLevel[5776](1." + minor + ")|zISerializable[1941868](1.0)|\n{\n" + body + "}\n";
}

// Pieces of a level's record, joined by the cases below in the order a version stores them:
// objects, graph, extra objects. kNoItems stands for a vector without elements.
const std::string kObjects = "\t\tuint|Vector.Length=1\n\t\tVector.Item[0]=&0\n";
const std::string kGraph = "\tm_pGoGraph=&1\n";
const std::string kNoItems = "\t\tuint|Vector.Length=0\n";
const std::string kExtras = "\t\tuint|Vector.Length=1\n\t\tVector.Item[0]=&2\n";

}  // namespace

TEST(zGameLevel, EveryOlderVersionLoadsWhatItHeld) {
  PrepareLevelClasses();
  const std::string paths = "\t\tuint|Vector.Length=1\n\t\t\ttxt|m_sArchive=Levels\n\t\t\ttxt|m_sStream=old.level.zt\n\t\t\ttxt|=\n";
  // The bodies follow the format's growth: 1.0 holds objects only, 1.1 adds a second vector, 1.2
  // puts the graph before that vector and 1.3 drops it, 1.4 adds extra objects, 1.5 adds paths and
  // 1.6 drops them. The reader must take exactly what the version holds, so a missing vector fails
  // and so does one too many.
  struct Case {
    const char* minor;
    std::string body;
    bool ok;
    const char* graphName;  // the stored graph, or the empty one a level is given without it
    zUInt32 extras;
  } cases[] = {
      {"0", kObjects, true, "GoGraph", 0},
      {"1", kObjects + kNoItems, true, "GoGraph", 0},
      {"1", kObjects + "\t\tuint|Vector.Length=1\n", false, nullptr, 0},  // no bloc class: a bloc fails
      {"2", kObjects + kGraph + kNoItems, true, "FromFile", 0},
      {"3", kObjects + kGraph, true, "FromFile", 0},
      {"4", kObjects + kGraph + kExtras, true, "FromFile", 1},
      {"5", kObjects + kGraph + kExtras + paths, true, "FromFile", 1},
      {"5", kObjects + kGraph + kExtras, false, nullptr, 0},  // 1.5 without its path vector
      {"6", kObjects + kGraph + kExtras, true, "FromFile", 1},
      {"6", kObjects + kGraph + kExtras + "\t\tuint|Vector.Length=1\n", false, nullptr, 0},  // a path vector in 1.6
  };
  for (const Case& c : cases) {
    const std::string text = OlderLevelText(c.minor, c.body);
    SCOPED_TRACE(text);
    zCGameLevel level;
    ASSERT_EQ(zLoadGraphFromText(zCStringView::FromSz(text.c_str()), &level), c.ok);
    if (!c.ok) {
      // In the 1.5 case without paths the objects, graph and extra objects come before the gap, so
      // an empty level here means that nothing read so far was kept.
      EXPECT_TRUE(IsEmptyLevel(level));
      continue;
    }
    ASSERT_EQ(level.m_vpGos.GetCount(), 1u);
    EXPECT_STREQ(level.m_vpGos[0]->m_sGoName.GetText(), "Door");
    EXPECT_EQ(level.m_vpExtraObjects.GetCount(), c.extras);
    ASSERT_NE(level.m_pGoGraph, nullptr);
    EXPECT_STREQ(level.m_pGoGraph->m_sName.GetText(), c.graphName);
  }
}

TEST(zGameLevel, EveryCutOfABinaryLevelFailsAndLeavesTheLevelEmpty) {
  PrepareLevelClasses();
  zCGameLevel source;
  FillLevel(source);
  const std::string saved = zTestSaveBinary(source);
  // Stops one byte short of the full length, which would load.
  for (size_t length = 0; length < saved.size(); ++length) {
    zCGameLevel level;
    AddGo(level, "Stale");
    const bool loaded = zTestLoadBinary(level, saved.substr(0, length));
    ASSERT_FALSE(loaded) << length;
    // A cut before the level's own record leaves it untouched; one inside it leaves it empty.
    const bool untouched = level.m_vpGos.GetCount() == 1 && level.m_vpGos[0]->m_sGoName.Equals("Stale"_zl);
    EXPECT_TRUE(untouched || IsEmptyLevel(level)) << length;
  }
}

TEST(zGameLevel, DamagedDataFailsCleanlyWithAnEmptyLevel) {
  PrepareLevelClasses();
  zCGameLevel source;
  // Without extra objects the data ends in two four-byte words, a zero count and the end word,
  // which is why the count is looked for 8 bytes from the end.
  AddGo(source, "Door");
  const std::string saved = zTestSaveBinary(source);
  // The level's record ends with the extra objects' count (0) and the end word.
  std::string hugeCount = saved;
  const size_t countAt = saved.size() - 8;
  // Guards the offset: if the layout changes, the test stops here and does not damage some other
  // bytes.
  ASSERT_EQ(saved.substr(countAt, 4), std::string(4, '\0'));
  // Read as little-endian this is 0xFFFFFFF0, or 4294967280 elements, far more than the data can
  // hold.
  hugeCount.replace(countAt, 4, std::string("\xF0\xFF\xFF\xFF", 4));
  // The object table names the object's class by id and by name.
  std::string badClass = saved;
  const std::string className = "zCTestGameObject";
  const size_t nameAt = saved.find(className);
  ASSERT_NE(nameAt, std::string::npos);
  // The new name is also 16 characters long, so the stored length still fits and nothing after it
  // moves.
  badClass.replace(nameAt, className.size(), "zCTestGameObjecX");
  // The id stands 8 bytes before the name, with the four-byte length between them. Both id and
  // name change, so neither can still lead to the class.
  badClass.replace(nameAt - 8, 4, std::string("\x01\x02\x03\x04", 4));
  for (const std::string* damaged : {&hugeCount, &badClass}) {
    zCGameLevel level;
    EXPECT_FALSE(zTestLoadBinary(level, *damaged));
    EXPECT_TRUE(IsEmptyLevel(level));
  }

  // A level written by a newer program is refused, and the person loading it is told why.
  zCString text;
  ASSERT_TRUE(zSaveGraphToText(&source, text));
  const std::string newer = zTestReplace(text.GetText(), "zCGameLevel[5776](1.6)", "zCGameLevel[5776](1.7)");
  zCGameLevel level;
  // Capturing starts right before the load, so the message holds only what the load prints;
  // GetCapturedStderr ends it.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(zLoadGraphFromText(zCStringView::FromSz(newer.c_str()), &level));
  const std::string message = testing::internal::GetCapturedStderr();
  EXPECT_NE(message.find("\"zCGameLevel\" was stored at version 1.7; this program reads 1.0 to 1.6"), std::string::npos) << message;
  EXPECT_TRUE(IsEmptyLevel(level));
}

namespace {

// Gives the value's bytes in the machine's own order, so the result can be searched for in saved
// data.
std::string LevelU32(zUInt32 value) { return std::string(reinterpret_cast<const char*>(&value), 4); }
// The length comes first, as four bytes, and no terminator follows: "zCGoArray" gives 9 and then
// its nine characters.
std::string LevelString(const std::string& text) { return LevelU32(zUInt32(text.size())) + text; }

}  // namespace

TEST(zGameLevel, TheObjectVectorOfTheOldestBinaryLayoutLoads) {
  PrepareLevelClasses();
  zCGameLevel source;
  AddGo(source, "Door");
  const std::string saved = zTestSaveBinary(source);
  // The level's record: its class entries end with the root class's, then the object count (1)
  // and the object's link (0).
  const std::string rootEntry = LevelString("zISerializable") + LevelU32(0x1da16c) + LevelU32(1) + LevelU32(0);
  // Other records also hold the root class's entry, so the search runs from the back to reach the
  // level's, which is stored last. The id 0x1da16c is the 1941868 that the text format shows for
  // zISerializable.
  const size_t countAt = saved.rfind(rootEntry) + rootEntry.size();
  // Makes sure that the 8 bytes to be replaced are the count 1 and the link 0.
  ASSERT_EQ(saved.substr(countAt, 8), LevelU32(1) + LevelU32(0));
  struct Case {
    const char* what;
    std::string header;  // what stands before the real count
  } cases[] = {
      {"a collection stored as the root class", LevelString("zISerializable") + LevelU32(1) + LevelU32(0)},
      {"a collection of its own class", LevelString("zCGoArray") + LevelU32(7) + LevelU32(1) + LevelString("zISerializable") +
                                            LevelU32(0x1da16c) + LevelU32(1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string old = saved;
    // Puts an opening word and the collection's header before the same count and link, and a
    // closing word after them. The string grows, but only behind countAt, so the object table and
    // the records before it stay in place.
    old.replace(countAt, 8, LevelU32(0xAABB1111) + c.header + LevelU32(1) + LevelU32(0) + LevelU32(0xAABB2222));
    zCGameLevel level;
    ASSERT_TRUE(zTestLoadBinary(level, old));
    ASSERT_EQ(level.m_vpGos.GetCount(), 1u);
    EXPECT_STREQ(level.m_vpGos[0]->m_sGoName.GetText(), "Door");
  }
}
