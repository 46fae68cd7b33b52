// What the scene unit and the visual-scripting unit register, as the program's start-up builds it:
// classes with their identity and editor texts, the members they declare, the containers of those
// members, and what writes through the members do to the objects they own.

#include "reflect/zProgramStartup.h"

#include "common/core/zPhysicalUnit.h"
#include "common/reflection/zClassCategory.h"
#include "common/reflection/zContainerMetaClass.h"
#include "common/reflection/zFieldConstraint.h"
#include "common/reflection/zMetaTypeOf.h"
#include "common/reflection/zMetaTypedMembers.h"
#include "common/reflection/zValueHolder.h"
#include "engine/game/zGameCall.h"
#include "engine/game/zGameLevel.h"
#include "engine/game/zGameStream.h"
#include "engine/game/zGameTest.h"
#include "engine/game/zGoDelegate.h"
#include "engine/game/zGoGraph.h"
#include "engine/game/zGoPtr.h"
#include "engine/game/zPosRotGo.h"
#include "engine/scene/zGameLevelDatabase.h"
#include "engine/scene/zGameProject.h"
#include "engine/scene/zGameCalls.h"
#include "engine/scene/zPhysicEmitter.h"
#include "engine/scene/zPhysicEngine.h"
#include "engine/scene/zRunLevelGs.h"
#include "engine/scene/zStateSave.h"
#include "engine/scene/zStateStore.h"
#include "zTestProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Copies by pointer and length, so the result does not depend on a terminator, and a failed
// comparison prints readable text.
std::string Text(const zCString& text) { return std::string(text.GetText(), text.GetLength()); }

// A class without a category attribute counts as being in the default category, so an expected
// "Default" in the tables below does not show that the class declares one.
std::string CategoryOf(const zCMetaClass& meta) {
  const auto* attribute = dynamic_cast<const zCClassCategoryAttribute*>(meta.FindAttribute(zMETA_ATTR_CLASS_CATEGORY));
  return Text(attribute ? attribute->GetCategory().m_sName : zGetDefaultCategory().m_sName);
}

// Makes the object through its metaclass, the path the registry uses, instead of a plain new. T
// must be a class the registry can make: zNewInstance returns null for some classes, as the last
// test shows, and nothing here checks for it.
template <class T>
T* NewOf() {
  // zNewInstance hands back an untyped pointer, so this cast is right only because the metaclass
  // asked is T's own.
  return static_cast<T*>(zNewInstance(*T::GetStaticMetaClass()));
}
// Counterpart of NewOf. The metaclass comes from the object itself and not from T, so an object
// held through a base pointer is still destroyed as the class it was made from.
template <class T>
void DeleteOf(T* object) {
  zDeleteInstance(*object->GetMetaClass(), object);
}

// A position-rotation object the registry can make: the class itself is abstract.
class zCRegistrationTestPosRotGo : public zCPosRotGo {
  // The three reflected test classes take ids of their own, 0x7e57d01 to 0x7e57d03. Ids are lookup
  // keys in the lister, so a further test class needs another unused one.
  Z_REFLECT_OBJECT(zCRegistrationTestPosRotGo, zCPosRotGo, 0x7e57d01, concrete)
};

// Counts its destructions: a holder that owned one shows whether it let it go.
struct zSRegistrationCounted {
  Z_REFLECT(zSRegistrationCounted, zCNullClass, 0x7e57d02, concrete)
  static inline int s_iDestroyed = 0;
  // The count is shared by all instances, temporaries and locals included, so a test has to reset
  // it just before the step it measures.
  ~zSRegistrationCounted() { ++s_iDestroyed; }
};

// Adds nothing to its base. It gives the state tests a concrete class whose metaclass they can
// recognise again in a copy.
class zCRegistrationTestState : public zIGoState {
  Z_REFLECT_OBJECT(zCRegistrationTestState, zIGoState, 0x7e57d03, concrete)
};

// Deliberately without reflection: a metamethod is built straight from the member function
// pointer, and this one has neither arguments nor a result.
struct zSRegistrationTestTarget {
  void Nothing() {}
};

}  // namespace

// ---------------------------------------------------------------------------------------------------

TEST(zSceneUnitRegistration, EveryClassOfTheTwoUnitsCarriesItsEditorTextsAndFlags) {
  zStartProgramRegistry();
  // One row per class. The columns are compared one by one in the loop below, so a new class needs
  // only a new row.
  const struct {
    const char* name;
    const char* label;
    const char* icon;  // null: not the class's own
    const char* category;
    // Compared inverted with the abstract flag: false here means that zMETA_ABSTRACT must be set.
    bool creatable;
    bool scripted;  // flag 4: the class itself declares script methods
  } cases[] = {
      // The scene unit's own registrations.
      {"zCGoStateBuffer", "GameObject States", nullptr, "Default", true, false},
      {"zCStateApplyTarget", "Multi State Apply Target", nullptr, "Default", true, false},
      {"zCStateApplyState", "State", nullptr, "Default", true, false},
      {"zCMultiStateApplyGo", "Multi State Apply", "ui\\icon_progressapply.png", "Script & structure", true, false},
      {"zCMonoStateSaveEntryItem", "Store entry item", nullptr, "Default", true, false},
      {"zCMonoStateSaveEntry", "Store entry", nullptr, "Default", true, false},
      {"zCMultiStateSaveEntry", "Progress Entry", nullptr, "Default", true, false},
      {"zCStateSave", "Progress State", nullptr, "Default", true, false},
      {"zCPhysicEngine", "Physic Engine", nullptr, "Default", true, false},
      {"zCRunLevelGs", "", nullptr, "Default", true, false},
      {"zCGameLevelDatabase", "Game level database", nullptr, "Default", true, false},
      {"zCGameProject", "", nullptr, "Default", true, false},
      {"zCGameProjectLevel", "", nullptr, "Default", true, false},
      {"zCGoGraph", "", nullptr, "Default", true, false},
      {"zCGoGraphNodeObject", "", nullptr, "Default", true, false},
      {"zIPhysicalObject", "", nullptr, "Default", false, false},
      {"zCBloc", "", nullptr, "Default", true, false},
      {"zIDynamicObject", "", nullptr, "Default", false, false},
      {"zCDynamicSphere", "", nullptr, "Default", true, false},
      {"zCGrindBar", "", nullptr, "Default", true, false},
      {"zCPooledSphere", "", nullptr, "Default", true, false},
      {"zCPhysicEmitter", "", nullptr, "Default", true, false},
      {"zCStaticOBox", "", nullptr, "Default", true, false},
      {"zCStaticOCylinder", "", nullptr, "Default", true, false},
      {"zIStaticObject", "", nullptr, "Default", false, false},
      {"zCStaticSphere", "", nullptr, "Default", true, false},
      {"zIGoPtr", "GO Pointer", nullptr, "Default", false, false},
      // The scene unit's classes registered by the generic glue.
      {"zCGameObject", "Game object", "@ui\\16-character.png", "Default", false, true},
      {"zIImmaterialGo", "Immaterial game object", nullptr, "Default", false, false},
      {"zCGoComponent", "Component", "@ui\\icon_component.png", "Default", true, false},
      {"zCGameScene", "Game scene", nullptr, "Default", true, true},
      {"zCGameLevel", "Game level", "@ui\\icon_level_16.png", "Default", true, true},
      {"zCGameStream", "Game Stream", nullptr, "Default", true, false},
      {"zCGameLevelLinks", "Game level links", nullptr, "Default", true, false},
      {"zCMonoStateStoreGo", "Mono State Store", "ui\\icon_progressstore.png", "Script & structure", true, false},
      {"zCMonoStateStoreGoEntry", "Mono State Store entry", nullptr, "Default", true, false},
      {"zCMultiStateStoreGo", "Multi State Store", "ui\\icon_progressstore.png", "Script & structure", true, false},
      // Visual scripting.
      {"zCGoDelegateArgument", "", nullptr, "Default", true, false},
      {"zCGoDelegate", "Method", "@ui\\16-file-page.png", "Default", false, false},
      {"zCGameProbe", "Game probe", "ui\\icon_probe_32.png", "Default", true, false},
      {"zIGameTest", "", nullptr, "Default", false, false},
      {"zCBoolGoDelegateGameTest", "Invoke GO method", "@ui\\16-character.png", "Default", true, false},
      {"zCCombinerGameTest", "Combine", "@ui\\16-script.png", "Default", true, false},
      {"zIGameCall", "", nullptr, "Default", false, false},
      {"zCGameCallSignal", "Game signal", "ui\\icon_signal_32.png", "Default", false, false},
      {"zCLogGameCall", "Log", "@ui\\16-file-page.png", "Default", true, false},
      {"zCConditionalGameCall", "Conditional", "ui\\icon_question_32.png", "Default", true, false},
      {"zCSetMasterLevelGameCall", "Set master level", "@ui\\icon_level_16.png", "Default", true, false},
      {"zCMultiStateCall", "Progress modify", "ui\\icon_progressstore.png", "Default", true, false},
  };
  for (const auto& c : cases) {
    // Adds the class name to each failure message of this row, which would otherwise point only at
    // the shared check.
    SCOPED_TRACE(c.name);
    const zCMetaClass* meta = zTestFindClass(c.name);
    // A class that is not found ends the whole test, not just its row, because the checks below
    // read through the pointer. The rows after it then go unchecked.
    ASSERT_NE(meta, nullptr);
    EXPECT_EQ(Text(meta->GetLabel()), c.label);
    // A row with a null icon makes no claim, so a class that shows some other icon still passes.
    if (c.icon) {
      EXPECT_EQ(Text(meta->GetIcon()), c.icon);
    }
    EXPECT_EQ(CategoryOf(*meta), c.category);
    EXPECT_EQ(meta->HasFlags(zMETA_ABSTRACT), !c.creatable);
    EXPECT_EQ(meta->HasFlags(zMETA_CALLABLE), c.scripted);
    // Holds for every row, which is why the table has no column for it.
    EXPECT_FALSE(meta->HasFlags(zMETA_NATIVE));
  }
  // The help text is looked up among the class's own attributes, so one that came from a parent
  // would not satisfy this.
  EXPECT_TRUE(zTestFindClass("zCMultiStateCall")->FindOwnAttribute(zMETA_ATTR_HELP)->m_sText.Equals(
      "Modifies save game progress"_zl));
}

TEST(zSceneUnitRegistration, DeclaredMembersCarryTheirLabelsGroupsIconsAndUnits) {
  zStartProgramRegistry();
  const struct {
    const char* owner;
    // A field goes by its member name, a property by its getter and setter joined with a slash,
    // such as "Ui_GetGoName/Ui_SetGoName".
    const char* name;
    const char* label;  // "": none of its own
    const char* group;
    const char* icon;  // null: the default member icon
    // Null means that the member has no unit. Otherwise the address of the shared unit object is
    // expected, not an equal copy.
    const zSPhysicalUnit* unit;
  } cases[] = {
      {"zCGoStateBuffer", "m_vpGoStates", "", "", nullptr, nullptr},
      {"zCStateApplyState", "m_oState", "", "", nullptr, nullptr},
      {"zCMonoStateSaveEntryItem", "m_pState", "", "", nullptr, nullptr},
      {"zCMonoStateSaveEntry", "m_vpItems", "", "", nullptr, nullptr},
      {"zCStateSave", "m_vpMultiEntries", "", "", nullptr, nullptr},
      {"zCStateSave", "m_vpMonoEntries", "", "", nullptr, nullptr},
      {"zCPhysicEngine", "m_bObjectsImRDraw", "Display objects", "", nullptr, nullptr},
      {"zCPhysicEngine", "HasStateImRDraw/SetStateImRDraw", "Use freeze state as color", "", nullptr, nullptr},
      {"zCPhysicEngine", "GetPartitioningImRDraw/SetPartitioningImRDraw", "Draw partitionning", "", nullptr, nullptr},
      {"zCGameLevelLinks", "m_vSiblings", "", "", nullptr, nullptr},
      {"zCGameLevelLinks", "m_vDependencies", "", "", nullptr, nullptr},
      {"zCGameLevelLinks", "m_vPrefabs", "", "", nullptr, nullptr},
      {"zCGameProject", "m_lLevels", "Levels", "", nullptr, nullptr},
      {"zCGameProjectLevel", "m_oId", "Unique identifier", "", nullptr, nullptr},
      {"zCGameProjectLevel", "m_rrLevel", "Resource", "", nullptr, nullptr},
      {"zCGameProjectLevel", "m_vpLoadedSiblings", "Loaded siblings", "", nullptr, nullptr},
      {"zCMonoStateStoreGo", "m_vpEntries", "", "", nullptr, nullptr},
      {"zCMonoStateStoreGoEntry", "m_pTarget", "", "", nullptr, nullptr},
      {"zCMultiStateStoreGo", "m_sStateName0", "", "", nullptr, nullptr},
      {"zCStateApplyTarget", "UiGetObject/UiSetObject", nullptr, "", nullptr, nullptr},
      {"zCGameObject", "Ui_GetInitialPos/Ui_SetInitialPos", "Initial position", "Move", "@ui\\24-em-down.png", &zUnitMeter},
      {"zCGameObject", "Ui_GetInitialRot/Ui_SetInitialRot", "Initial orientation", "Move", "@ui\\ToolRotate.png", nullptr},
      {"zCGameObject", "Ui_GetGoName/Ui_SetGoName", "Game object name", "", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const zCMetaClass* owner = zTestFindClass(c.owner);
    ASSERT_NE(owner, nullptr);
    // Searches only what the class itself declares, so a row must name the declaring class and not
    // one derived from it.
    const zCMetaMember* member = zTestFindOwnMember(*owner, c.name);
    ASSERT_NE(member, nullptr);
    // A null label skips the check, whereas "" demands that the label be empty. The row of
    // zCStateApplyTarget uses null.
    if (c.label) {
      EXPECT_EQ(Text(member->GetLabel()), c.label);
    }
    EXPECT_EQ(Text(member->GetGroup()), c.group);
    if (c.icon) {
      EXPECT_EQ(Text(member->GetIcon()), c.icon);
    }
    EXPECT_EQ(member->GetUnits().storage, c.unit);
  }
  // The two state names share one id: the engine never looks them up by it.
  const zCMetaClass* store = zCMultiStateStoreGo::GetStaticMetaClass();
  // Exactly two fields are expected, and the comparison below depends on it. The table above lists
  // only the first of them, m_sStateName0.
  ASSERT_EQ(store->GetFields().GetCount(), 2u);
  EXPECT_EQ(store->GetFields()[1]->GetId(), store->GetFields()[0]->GetId());

  // The signal's vector is labelled; a call's delay cannot go below 0.
  const zCMetaMember* calls = zTestFindOwnMember(*zCGameCallSignal::GetStaticMetaClass(), "m_vpCalls");
  ASSERT_NE(calls, nullptr);
  EXPECT_EQ(Text(calls->GetLabel()), "Calls");
  const zCMetaMember* delay = zTestFindOwnMember(*zIGameCall::GetStaticMetaClass(), "m_fDelay");
  ASSERT_NE(delay, nullptr);
  zCLogGameCall call;
  zFloat negative = -2.f;
  // The false makes the holder borrow the value instead of owning it, so the local must outlive
  // the write. The other holders built around locals in these tests work the same way.
  zCValueHolder value(zTMetaTypeOf<zFloat>(), &negative, false);
  // The write has to succeed although the value is out of range: the constraint adjusts the number
  // and does not refuse it.
  ASSERT_TRUE(zSetMemberValue(*delay, &call, value, -1));
  // Written as -2, stored as 0, the lower limit.
  EXPECT_EQ(call.m_fDelay, 0.f);
}

// ---------------------------------------------------------------------------------------------------

TEST(zSceneUnitRegistration, TheSceneListQueuesTheClassGettersInOrderThenTheContainers) {
  const zSProgramStartup& startup = zStartProgramRegistry();
  // Forty getters in the order the list queues them: 25 classes, then seven vectors, the project
  // level list and seven buffers. zCGameProject and zCGameProjectLevel are in the table of the
  // first test but not in this run; only the containers of zCGameProjectLevel are.
  const zFnMetaClassGetter expected[] = {
      &zCGoStateBuffer::GetStaticMetaClass, &zCStateApplyTarget::GetStaticMetaClass, &zCStateApplyState::GetStaticMetaClass,
      &zCMultiStateApplyGo::GetStaticMetaClass, &zCMonoStateSaveEntryItem::GetStaticMetaClass,
      &zCMonoStateSaveEntry::GetStaticMetaClass, &zCMultiStateSaveEntry::GetStaticMetaClass, &zCStateSave::GetStaticMetaClass,
      &zCPhysicEngine::GetStaticMetaClass, &zCRunLevelGs::GetStaticMetaClass, &zCGameLevelDatabase::GetStaticMetaClass,
      &zCGoGraph::GetStaticMetaClass,
      &zCGoGraphNodeObject::GetStaticMetaClass, &zIPhysicalObject::GetStaticMetaClass, &zCBloc::GetStaticMetaClass,
      &zIDynamicObject::GetStaticMetaClass, &zCDynamicSphere::GetStaticMetaClass, &zCGrindBar::GetStaticMetaClass,
      &zCPooledSphere::GetStaticMetaClass, &zCPhysicEmitter::GetStaticMetaClass, &zCStaticOBox::GetStaticMetaClass,
      &zCStaticOCylinder::GetStaticMetaClass, &zIStaticObject::GetStaticMetaClass, &zCStaticSphere::GetStaticMetaClass,
      &zIGoPtr::GetStaticMetaClass,
      &zTGetVectorMetaClass<zCMonoStateStoreGoEntry*>, &zTGetVectorMetaClass<zCMonoStateSaveEntryItem*>,
      &zTGetVectorMetaClass<zCMultiStateSaveEntry*>, &zTGetVectorMetaClass<zCMonoStateSaveEntry*>,
      &zTGetVectorMetaClass<zIGoState*>, &zTGetVectorMetaClass<zCResourceUniqueId>,
      &zTGetVectorMetaClass<zCGameProjectLevel*>, &zGetGameProjectLevelListMetaClass,
      &zTGetBufferMetaClass<zCResourceUniqueId>, &zTGetBufferMetaClass<zCMonoStateStoreGoEntry*>,
      &zTGetBufferMetaClass<zCMonoStateSaveEntryItem*>, &zTGetBufferMetaClass<zCMultiStateSaveEntry*>,
      &zTGetBufferMetaClass<zCMonoStateSaveEntry*>, &zTGetBufferMetaClass<zIGoState*>,
      &zTGetBufferMetaClass<zCGameProjectLevel*>};
  const std::vector<zFnMetaClassGetter>& pending = startup.m_vPendingBefore;
  // The list is located by its first getter and must follow from there without gaps. If
  // zCGoStateBuffer were also queued earlier by another list, the comparison would start at the
  // wrong place.
  const auto first = std::find(pending.begin(), pending.end(), expected[0]);
  ASSERT_NE(first, pending.end());
  // Keeps the loop below from reading past the end when the queue stops short of the forty
  // entries.
  ASSERT_GE(size_t(pending.end() - first), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(first[i], expected[i]) << i;

  // The pointer base is announced by the main list, by this one and fifteen times by the game
  // unit's, and built once.
  EXPECT_EQ(std::count(pending.begin(), pending.end(), &zIGoPtr::GetStaticMetaClass), 17);
  // Seventeen announcements, one built class: queuing a getter again must not build its class
  // again.
  EXPECT_EQ(std::count(startup.m_vBuilt.begin(), startup.m_vBuilt.end(), zIGoPtr::GetStaticMetaClass()), 1);
  EXPECT_EQ(zIGoPtr::GetStaticMetaClass(), zIGoPtr::GetStaticMetaClass());
  // The lookup by id must give the very object the getter returns, not a second description of the
  // same class.
  EXPECT_EQ(zCStateSave::GetStaticMetaClass(), zCMetaClassLister::Get().FindById(0x6adca68));
}

TEST(zSceneUnitRegistration, APhysicsGetterCalledFirstBuildsItsParentsAheadAndAppendsThemParentFirst) {
  // A class is built on the first call of its getter, and the other tests start the whole
  // registry. Only a process in which nothing has been built yet can show what a getter called
  // first does by itself.
  zRunInAFreshProcess([] {
    zCMetaClassLister& lister = zCMetaClassLister::Get();
    // Taken before the getter runs, so that the growth of the list can be measured. Whatever is
    // already registered at this point does not matter.
    const zUInt before = lister.GetClasses().GetCount();
    zCMetaClass* pooled = zCPooledSphere::GetStaticMetaClass();
    const zCTArray<zCMetaClass*>& classes = lister.GetClasses();
    // At least three, not exactly three, since only the last places are looked at. The check also
    // keeps n - 3 below from wrapping around, the count being unsigned.
    ASSERT_GE(classes.GetCount(), before + 3);
    const zUInt n = classes.GetCount();
    // The last three places must read grandparent, parent, class. A parent appended after its
    // child would break anything that walks the list and expects parents first.
    EXPECT_EQ(Text(classes[n - 3]->GetName()), "zIPhysicalObject");
    EXPECT_EQ(Text(classes[n - 2]->GetName()), "zCDynamicSphere");
    EXPECT_EQ(classes[n - 1], pooled);
    // A second call must return the finished class and not start building again.
    EXPECT_EQ(zCPooledSphere::GetStaticMetaClass(), pooled);
  });
}

TEST(zSceneUnitRegistration, StaticConstructorsFollowTheLanguageBaseNotTheReflectedParent) {
  zStartProgramRegistry();
  // The grind bar has minor version 0 while its reflected parent has 2. Were the number taken over
  // from the reflected parent, both would show 2.
  EXPECT_EQ(zCGrindBar::GetStaticMetaClass()->GetVersion().m_u16Minor, 0);
  EXPECT_EQ(zCGrindBar::GetStaticMetaClass()->GetParent()->GetVersion().m_u16Minor, 2);
  EXPECT_EQ(zCDynamicSphere::GetStaticMetaClass()->GetVersion().m_u16Minor, 2);
  // The opposite case: the emitter has the same minor version as the dynamic sphere, yet the next
  // check shows that it is no zIPhysicalObject for the registry. Sharing a version therefore says
  // nothing about reflected kinship.
  EXPECT_EQ(zCPhysicEmitter::GetStaticMetaClass()->GetVersion().m_u16Minor, 2);
  EXPECT_FALSE(zCPhysicEmitter::GetStaticMetaClass()->IsKindOf(zIPhysicalObject::GetStaticMetaClass()));
}

TEST(zSceneUnitRegistration, ContainersAreFoundByKeysThatCodePointerElements) {
  zStartProgramRegistry();
  // Turns a type key into a vector that can be compared and printed. Only the first m_u8Count
  // codes are copied, because the rest of the fixed array is not part of the key.
  const auto keyOf = [](const zCMetaClass* meta) {
    zSMetaTypeKey key;
    meta->AppendTypeKey(key);
    return std::vector<zUInt32>(key.m_auCodes, key.m_auCodes + key.m_u8Count);
  };
  // A vector key opens with 0x10cca8c and 0x2108, a buffer key with 0x10cca87 alone, and the code
  // of the element comes last. Both keys for zCResourceUniqueId therefore end in 0x6494799.
  EXPECT_EQ(keyOf(zTGetVectorMetaClass<zCResourceUniqueId>()), (std::vector<zUInt32>{0x10cca8c, 0x2108, 0x6494799}));
  EXPECT_EQ(keyOf(zTGetBufferMetaClass<zCResourceUniqueId>()), (std::vector<zUInt32>{0x10cca87, 0x6494799}));
  // For a pointer element, 0x7ce80b stands before the element's code. Without it, a vector of
  // pointers and a vector of values of the same class would have the same key.
  EXPECT_EQ(keyOf(zTGetVectorMetaClass<zCMonoStateStoreGoEntry*>()),
            (std::vector<zUInt32>{0x10cca8c, 0x2108, 0x7ce80b, 0x6b438ea}));
  EXPECT_EQ(keyOf(zTGetBufferMetaClass<zIGoState*>()), (std::vector<zUInt32>{0x10cca87, 0x7ce80b, 0x6ad6a40}));
  EXPECT_EQ(keyOf(zTGetVectorMetaClass<zISerializableCall0*>()), (std::vector<zUInt32>{0x10cca8c, 0x2108, 0x7ce80b, 0x2026}));
  // A vector's reflected parent is the buffer of the same element type, so the two are separate
  // classes with separate keys.
  EXPECT_EQ(zTGetVectorMetaClass<zCResourceUniqueId>()->GetParent(), zTGetBufferMetaClass<zCResourceUniqueId>());
  EXPECT_EQ(keyOf(zTGetVectorMetaClass<zCGameProjectLevel*>()), (std::vector<zUInt32>{0x10cca8c, 0x2108, 0x7ce80b, 0x20d4}));
  EXPECT_EQ(keyOf(zTGetBufferMetaClass<zCGameProjectLevel*>()), (std::vector<zUInt32>{0x10cca87, 0x7ce80b, 0x20d4}));
  const zCMetaClass* levels = zGetGameProjectLevelListMetaClass();
  // The list ends in the same 0x20d4 as the vector and the buffer of project level pointers above,
  // but has no 0x7ce80b before it.
  EXPECT_EQ(keyOf(levels), (std::vector<zUInt32>{0x10cca29, 0x20d4}));
  // The name does not mention the element type, so it cannot tell one list from another; the key
  // can.
  EXPECT_EQ(Text(levels->GetName()), "zCTNodeList<>");
  EXPECT_EQ(Text(levels->GetParent()->GetLabel()), "Collection");
  // The round trip: a key built afresh from the class must lead the lister back to that same
  // class. The lambda is called on the spot because AppendTypeKey fills an existing key instead of
  // returning one.
  EXPECT_EQ(zCMetaClassLister::Get().FindByKey([&] {
    zSMetaTypeKey key;
    levels->AppendTypeKey(key);
    return key;
  }()), levels);
}

// ---------------------------------------------------------------------------------------------------
// Member kinds

TEST(zSceneUnitRegistration, PropertiesOfAGameObjectMoveItAndRenameItThroughItsLevel) {
  zStartProgramRegistry();
  auto* object = NewOf<zCRegistrationTestPosRotGo>();
  const zCMetaClass* meta = object->GetMetaClass();
  // The test class declares no members of its own, so the search has to reach inherited ones,
  // which true asks for. Lookups on the declaring class itself pass false.
  const zCMetaProperty* position = meta->FindPropertyById(0x175817, true);
  ASSERT_NE(position, nullptr);
  zCVec3 moved(1.f, 2.f, 3.f);
  ASSERT_TRUE(position->SetValue(object, zCValueHolder(zTMetaTypeOf<zCVec3>(), &moved, false), -1));
  zCValueHolder got;
  ASSERT_TRUE(position->GetValue(object, got, -1));
  // What the getter returns has no lasting address in the object, so the holder must keep a copy
  // of its own.
  EXPECT_TRUE(got.IsOwned());
  EXPECT_EQ(*static_cast<const zCVec3*>(zHolderValueAddress(got)), moved);

  zCGameLevel level;
  auto* other = NewOf<zCRegistrationTestPosRotGo>();
  // Set directly on the field, so nothing checks or changes this name. It is the one the later
  // rename has to run into.
  other->m_sGoName = "Door"_zl;
  for (zCGameObject* go : {static_cast<zCGameObject*>(other), static_cast<zCGameObject*>(object)}) {
    // Both links are needed: the object must know its level to ask it about a name, and the level
    // must list its objects to see which names are taken.
    go->m_pLevel = &level;
    level.m_vpGos.Append(go);
  }
  const zCMetaProperty* name = meta->FindPropertyById(0x133d4ef, true);
  ASSERT_NE(name, nullptr);
  zCString wanted("Door"_zl);
  // The write succeeds even though the wanted name is taken. The name is altered instead, so a
  // caller that needs the final one must read it back.
  ASSERT_TRUE(name->SetValue(object, zCValueHolder(zTMetaTypeOf<zCString>(), &wanted, false), -1));
  EXPECT_EQ(Text(object->m_sGoName), "Door_1") << "the level keeps names unique";
}

TEST(zSceneUnitRegistration, TheApplyTargetsPointerIsReadAsAnOwnedCopyOfTheTypedPointer) {
  zStartProgramRegistry();
  zCStateApplyTarget target;
  // The pointer is set by name only. No object called Lamp exists here, and none is needed to copy
  // or compare the name.
  target.m_oTarget.SetTargetName("level:Lamp"_zl);
  const zCMetaProperty* property = zCStateApplyTarget::GetStaticMetaClass()->FindPropertyById(0x6ad75d6, false);
  ASSERT_NE(property, nullptr);
  zCValueHolder got;
  ASSERT_TRUE(property->GetValue(&target, got, -1));
  EXPECT_TRUE(got.IsOwned());
  // The holder must not point into the target, or a change made through it would change the target
  // behind the setter's back.
  ASSERT_NE(got.GetInstance(), &target.m_oTarget);
  // The untyped instance is first cast to zIGoPtr, the type the property deals in, and only then
  // tested for the derived class. A cast straight from void to the template class would check
  // nothing.
  auto* copy = dynamic_cast<zCTGoPtr<zCGameObject>*>(static_cast<zIGoPtr*>(got.GetInstance()));
  ASSERT_NE(copy, nullptr) << "a copy of the typed pointer class";
  EXPECT_EQ(Text(copy->GetTargetName()), "level:Lamp");

  zCTGoPtr<zCGameObject> other;
  other.SetTargetName("Door"_zl);
  // The value is passed as a plain zIGoPtr although the local is the typed pointer, so the setter
  // has to work from the base class.
  ASSERT_TRUE(property->SetValue(&target, zCValueHolder(zIGoPtr::GetStaticMetaClass(), &other, false), -1));
  EXPECT_EQ(Text(target.m_oTarget.GetTargetName()), "Door");
  // Only the name is taken over. The resolver belongs to the object that holds the pointer, and
  // one taken from the source would refer to something else.
  EXPECT_EQ(target.m_oTarget.GetResolver(), &target.m_oNameAccess) << "the holder's resolver stays";
}

TEST(zSceneUnitRegistration, ValueVectorsAreAssignedElementWiseAndAnEmptyOneFreesTheStorage) {
  zStartProgramRegistry();
  const zCMetaField* siblings = zCGameLevelLinks::GetStaticMetaClass()->FindFieldById(0x64945c8, false);
  ASSERT_NE(siblings, nullptr);
  zCGameLevelLinks source, target;
  for (const char* stream : {"A.level.zt", "B.level.zt"}) {
    zCResourceUniqueId id;
    id.m_oRef.m_sStream = zCStringView::FromSz(stream);
    source.m_vSiblings.Append(id);
  }
  // Starts with more elements than the source, so the write has to shrink the vector: three
  // before, two after. An assignment that merely appended would leave five.
  for (int i = 0; i < 3; ++i) target.m_vSiblings.Append(zCResourceUniqueId());
  const zCMetaType* type = siblings->GetType();
  // The holder takes a non-const type, whereas the field returns a const one; the cast only
  // bridges the two signatures.
  ASSERT_TRUE(siblings->SetValue(&target, zCValueHolder(const_cast<zCMetaType*>(type), &source.m_vSiblings, false), -1));
  ASSERT_EQ(target.m_vSiblings.GetCount(), 2u);
  EXPECT_EQ(Text(target.m_vSiblings[1].m_oRef.m_sStream), "B.level.zt");

  zCTArray<zCResourceUniqueId> empty;
  ASSERT_TRUE(siblings->SetValue(&target, zCValueHolder(const_cast<zCMetaType*>(type), &empty, false), -1));
  EXPECT_EQ(target.m_vSiblings.GetCount(), 0u);
  // Checks the capacity as well as the count: an empty source must release the memory, not just
  // set the count to 0.
  EXPECT_EQ(target.m_vSiblings.GetCapacity(), 0u);
}

TEST(zSceneUnitRegistration, HoldersLetGoOfWhatTheyOwnedAndWritesOfAnotherTypeAreRefused) {
  zStartProgramRegistry();
  // A property read into a holder that owned a value destroys that value first.
  zCMetaClass* counted = zSRegistrationCounted::GetStaticMetaClass();
  zCValueHolder holder;
  const zSRegistrationCounted value;
  // The holder now owns a second instance, separate from the local one.
  ASSERT_TRUE(holder.SetCopy(counted, &value));
  // Reset only after the copy is made, so that anything destroyed while making it does not count.
  // The local value lives to the end of the test and adds nothing before the check.
  zSRegistrationCounted::s_iDestroyed = 0;
  zCPhysicEngine engine;
  const zCMetaProperty* flag = zCPhysicEngine::GetStaticMetaClass()->FindPropertyById(0x10cc395, false);
  ASSERT_NE(flag, nullptr);
  ASSERT_TRUE(flag->GetValue(&engine, holder, -1));
  // Exactly one: the holder's old value is destroyed, and destroyed once.
  EXPECT_EQ(zSRegistrationCounted::s_iDestroyed, 1);
  EXPECT_EQ(holder.GetType(), zTMetaTypeOf<bool>());

  // A method without a result leaves the result holder as it was.
  zCMetaMethod* method = zNewMetaMethod<zSRegistrationTestTarget>(&zSRegistrationTestTarget::Nothing);
  zSRegistrationTestTarget target;
  const void* before = holder.GetInstance();
  // The call itself reports success. The result holder still has the bool from the property read
  // above, so a caller cannot tell from the holder alone that nothing was returned.
  EXPECT_TRUE(method->Invoke(&target, zCTArray<zCValueHolder>(), &holder));
  EXPECT_EQ(holder.GetInstance(), before);
  EXPECT_EQ(holder.GetType(), zTMetaTypeOf<bool>());
  // The method was made for this test and never added to a class, so the test has to delete it.
  delete method;

  // A field write from a holder of another type changes nothing.
  zCMultiStateStoreGo store;
  zFloat number = 4.f;
  // The first field is m_sStateName0, a string, and a float is offered: the write returns false
  // instead of converting the number.
  EXPECT_FALSE(store.GetMetaClass()->GetFields()[0]->SetValue(&store, zCValueHolder(zTMetaTypeOf<zFloat>(), &number, false), -1));
  // "Off" is the value a new store starts with, so the refused write left it untouched.
  EXPECT_EQ(Text(store.m_sStateName0), "Off");
}

// ---------------------------------------------------------------------------------------------------
// Ownership through member writes

TEST(zSceneUnitRegistration, ASignalWrittenThroughItsMemberGetsCallsOfItsOwn) {
  zStartProgramRegistry();
  auto* source = NewOf<zCConditionalGameCall>();
  auto* target = NewOf<zCConditionalGameCall>();
  for (const char* message : {"first", "second"}) {
    auto* log = NewOf<zCLogGameCall>();
    log->m_sMsg = zCStringView::FromSz(message);
    // The call passes to the signal here. The test never deletes the calls itself, only the two
    // objects that hold the signals.
    source->m_oSignalSuccess.AddCall(log);
  }
  // The target starts with a call of its own, so a count of two after the write shows that the old
  // content was replaced and not added to, which would give three.
  target->m_oSignalSuccess.AddCall(NewOf<zCLogGameCall>());

  const zCMetaMember* success = zTestFindOwnMember(*zCConditionalGameCall::GetStaticMetaClass(), "m_oSignalSuccess");
  ASSERT_NE(success, nullptr);
  ASSERT_TRUE(success->SetValue(target, zCValueHolder(zCGameCallSignal::GetStaticMetaClass(), &source->m_oSignalSuccess, false), -1));
  // A reference to the target's vector, taken after the write, so it shows the new calls and not
  // the one that was there before.
  const zCTArray<zISerializableCall0*>& copies = target->m_oSignalSuccess.m_vpCalls;
  ASSERT_EQ(copies.GetCount(), 2u);
  for (zUInt i = 0; i < 2; ++i) {
    EXPECT_NE(copies[i], source->m_oSignalSuccess.m_vpCalls[i]);
    // A call keeps a pointer to its signal. A copy that kept the source's would refer to the wrong
    // signal, and to a destroyed one once the source is deleted.
    EXPECT_EQ(zAsGameCall(copies[i])->GetSignal(), &target->m_oSignalSuccess) << "attached to the signal written";
  }
  // The second message at index 1 shows that the copies keep their order and their field values.
  EXPECT_EQ(Text(static_cast<zCLogGameCall*>(copies[1])->m_sMsg), "second");

  // The call vector of a signal written on its own does the same.
  const zCMetaMember* calls = zTestFindOwnMember(*zCGameCallSignal::GetStaticMetaClass(), "m_vpCalls");
  ASSERT_NE(calls, nullptr);
  // The member belongs to the signal's class, so the object passed is the signal itself and not
  // the game call around it.
  ASSERT_TRUE(calls->SetValue(&target->m_oSignalFailure,
                              zCValueHolder(calls->GetType(), &source->m_oSignalSuccess.m_vpCalls, false), -1));
  ASSERT_EQ(target->m_oSignalFailure.m_vpCalls.GetCount(), 2u);
  EXPECT_NE(target->m_oSignalFailure.m_vpCalls[0], source->m_oSignalSuccess.m_vpCalls[0]);
  // Both objects are deleted with the calls they hold. Had a write shared the calls instead of
  // copying them, the second deletion would reach calls the first had already destroyed.
  DeleteOf(source);
  DeleteOf(target);
}

TEST(zSceneUnitRegistration, AProbeWrittenThroughItsMemberGetsATestTreeOfItsOwn) {
  zStartProgramRegistry();
  auto* source = NewOf<zCConditionalGameCall>();
  auto* target = NewOf<zCConditionalGameCall>();
  // A root with two children is the smallest tree that can show whether a copy goes deeper than
  // the root.
  auto* combiner = NewOf<zCCombinerGameTest>();
  combiner->m_vpTests.Append(NewOf<zCBoolGoDelegateGameTest>());
  combiner->m_vpTests.Append(NewOf<zCBoolGoDelegateGameTest>());
  source->m_oProbe.SetRootTest(combiner);

  const zCMetaMember* probe = zTestFindOwnMember(*zCConditionalGameCall::GetStaticMetaClass(), "m_oProbe");
  ASSERT_NE(probe, nullptr);
  ASSERT_TRUE(probe->SetValue(target, zCValueHolder(zCGameProbe::GetStaticMetaClass(), &source->m_oProbe, false), -1));
  // The probe keeps its root as a general test, so the cast also checks that the copy is of the
  // combiner's class.
  auto* copy = dynamic_cast<zCCombinerGameTest*>(target->m_oProbe.m_pRootTest);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, combiner);
  // The copied root must name the target's probe as its owner, not the source's.
  EXPECT_EQ(copy->GetOwner(), &target->m_oProbe);
  ASSERT_EQ(copy->m_vpTests.GetCount(), 2u);
  // The children must be copied too. A shallow copy of the vector would pass the count above and
  // fail here.
  EXPECT_NE(copy->m_vpTests[0], combiner->m_vpTests[0]);
  DeleteOf(source);
  DeleteOf(target);
}

TEST(zSceneUnitRegistration, OwningVectorsWrittenThroughTheirMembersHoldCopiesOfTheirOwn) {
  zStartProgramRegistry();
  zCMonoStateStoreGo source, target;
  for (const char* name : {"level:Door", "level:Lamp"}) {
    auto* entry = zNewOwnedItem<zCMonoStateStoreGoEntry>();
    entry->m_pTarget.SetTargetName(zCStringView::FromSz(name));
    // Appending straight to the vector does not set the owner, so the test does it by hand, as the
    // finished source should look.
    entry->SetOwner(&source);
    source.m_vpEntries.Append(entry);
  }
  // Three entries that the write has to replace with two, so an assignment that leaves old entries
  // behind shows up in the count.
  for (int i = 0; i < 3; ++i) target.m_vpEntries.Append(zNewOwnedItem<zCMonoStateStoreGoEntry>());

  const zCMetaField* entries = zCMonoStateStoreGo::GetStaticMetaClass()->FindFieldById(0x6b439f2, false);
  ASSERT_NE(entries, nullptr);
  ASSERT_TRUE(entries->SetValue(&target, zCValueHolder(entries->GetType(), &source.m_vpEntries, false), -1));
  ASSERT_EQ(target.m_vpEntries.GetCount(), 2u);
  for (zUInt i = 0; i < 2; ++i) {
    EXPECT_NE(target.m_vpEntries[i], source.m_vpEntries[i]);
    // The source's entries name the source as owner, so a plain copy of the fields would fail
    // here: the write has to set the new owner.
    EXPECT_EQ(target.m_vpEntries[i]->m_pOwner, &target);
    EXPECT_TRUE(target.m_vpEntries[i]->m_pTarget.GetTargetName().Equals(source.m_vpEntries[i]->m_pTarget.GetTargetName()));
  }
}

TEST(zSceneUnitRegistration, AnApplyStateWrittenThroughItsMemberGetsStatesOfItsOwn) {
  zStartProgramRegistry();
  zCStateApplyState source, target;
  // The empty slot comes first on purpose: if the copy dropped it, the real state would move from
  // index 1 to index 0.
  source.m_oState.m_vpGoStates.Append(nullptr);
  source.m_oState.m_vpGoStates.Append(NewOf<zCRegistrationTestState>());
  const zCMetaField* state = zCStateApplyState::GetStaticMetaClass()->FindFieldById(0x6ad7137, false);
  ASSERT_NE(state, nullptr);
  ASSERT_TRUE(state->SetValue(&target, zCValueHolder(zCGoStateBuffer::GetStaticMetaClass(), &source.m_oState, false), -1));
  ASSERT_EQ(target.m_oState.m_vpGoStates.GetCount(), 2u);
  // A saved object state held alone is copied the same way.
  zCMonoStateSaveEntryItem item, itemCopy;
  item.m_pState = NewOf<zCRegistrationTestState>();
  const zCMetaField* held = zCMonoStateSaveEntryItem::GetStaticMetaClass()->FindFieldById(0x6b467fa, false);
  ASSERT_NE(held, nullptr);
  // The field's value is the pointer itself, so the holder is given the address of the pointer and
  // not that of the state.
  ASSERT_TRUE(held->SetValue(&itemCopy, zCValueHolder(held->GetType(), &item.m_pState, false), -1));
  ASSERT_NE(itemCopy.m_pState, nullptr);
  // Equal pointers would mean that two items hold the same state, and each would treat it as its
  // own.
  EXPECT_NE(itemCopy.m_pState, item.m_pState);

  EXPECT_EQ(target.m_oState.m_vpGoStates[0], nullptr) << "empty slots keep their places";
  ASSERT_NE(target.m_oState.m_vpGoStates[1], nullptr);
  EXPECT_NE(target.m_oState.m_vpGoStates[1], source.m_oState.m_vpGoStates[1]);
  // The vector knows its elements only as zIGoState, so the copy must be made through each state's
  // own metaclass to keep its class.
  EXPECT_EQ(target.m_oState.m_vpGoStates[1]->GetMetaClass(), zCRegistrationTestState::GetStaticMetaClass());
}

// ---------------------------------------------------------------------------------------------------

TEST(zSceneUnitRegistration, SignalsAndDelegatesAreNeverMadeByTheRegistryAndTheArgumentIsAHolder) {
  zStartProgramRegistry();
  zCMetaClassLister& lister = zCMetaClassLister::Get();
  // Both classes are registered and can be found by id, although the registry can neither make nor
  // copy them.
  for (zUInt32 id : {0x2012u, 0x208bu}) {
    zCMetaClass* meta = lister.FindById(id);
    ASSERT_NE(meta, nullptr);
    // The refusal is a null result, so code that makes objects from arbitrary classes must test
    // for it.
    EXPECT_EQ(zNewInstance(*meta), nullptr) << std::hex << id;
    // No copy function is registered, yet writing a signal through its member does copy the calls,
    // as tested above. The member write therefore cannot rely on this pointer.
    EXPECT_EQ(meta->m_pfnCopy, nullptr) << std::hex << id;
  }
  zCMetaClass* argument = lister.FindById(0x208c);
  ASSERT_NE(argument, nullptr);
  // The delegate argument is no class of its own: zCValueHolder is registered under that name, so
  // both lead to one metaclass.
  EXPECT_EQ(argument, zCValueHolder::GetStaticMetaClass());
  EXPECT_EQ(Text(argument->GetName()), "zCGoDelegateArgument");
  void* holder = zNewInstance(*argument);
  ASSERT_NE(holder, nullptr);
  // A holder made by the registry starts out empty and is usable only after a value has been put
  // into it.
  EXPECT_EQ(static_cast<zCValueHolder*>(holder)->GetInstance(), nullptr);
  zDeleteInstance(*argument, holder);
}
