// The logic-object library as the program's start-up registers it: the list follows the library's
// table, every built class is found by its id under its parent, and only the interface classes are
// never made through their meta classes.

#include "reflect/zGoLibraryUnitTypes.h"
#include "reflect/zProgramStartup.h"

#include "common/core/zHeapEngine.h"
#include "common/reflection/zMetaItem.h"
#include "common/reflection/zObjectSerialization.h"
#include "engine/game/zGameObject.h"
#include "engine/golibrary/zMaterialDef.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <iostream>
#include <iterator>
#include <string>

namespace {

// Expected facts about one class, written out by hand so that the registry and the library's class
// list are both checked against something independent of them. The tests pair these rows with
// kGoLibraryListed by index, so the order of the rows is part of what is checked.
struct zSGoLibraryRow {
  const char* name;
  zUInt32 id;
  // The direct parent only, since it is compared with GetParent(). zCTimerGo names zIImmaterialGo
  // here, although zCGameObject is also among its ancestors.
  const char* parent;
  // True for a class that must carry zMETA_ABSTRACT. The creation test skips such rows, because
  // there is no instance to make.
  bool interface;
};

// The library's table, in its order.
const zSGoLibraryRow kLibraryTable[] = {
    {"zCCameraShakeCall", 0x7d5cb51, "zIGameCall", false},
    {"zC2dWindowDescWindow", 0x78d6dd8, "zCUILayoutWindow", false},
    {"zC2dWindowDescGo", 0x78949ab, "zIImmaterialGo", false},
    {"zCDecalGo", 0x7fb450, "zCGameObject", false},
    {"zCDecalGoSnap3dAdapter", 0x26c707f, "zISnap3dAccess", false},
    {"zCDecalGoState", 0x77188b3, "zIGoState", false},
    {"zCBasicParticleGo", 0x200ce0c, "zCGameObject", false},
    {"zCBasicParticleHolderGo", 0x200ce0d, "zCPosRotGo", false},
    {"zCMaterialDefParam", 0x4180bda, "zISerializable", true},
    {"zCMaterialDefParamFloat", 0x418a240, "zCMaterialDefParam", false},
    {"zCMaterialDefParamFloat2", 0x418a536, "zCMaterialDefParam", false},
    {"zCMaterialDefParamTexture", 0x4838d03, "zCMaterialDefParam", false},
    {"zCMaterialDefParamColor", 0x518c620, "zCMaterialDefParam", false},
    {"zCMaterialDef", 0x40e5276, "zISerializable", false},
    {"zCMaterialEditionListEntry", 0x4dfd3ee, "zISerializable", false},
    {"zCMaterialEditionListGo", 0x4dfd312, "zCGameObject", false},
    {"zCBoneAttachGo", 0x7282682, "zIImmaterialGo", false},
    {"zCLightGo", 0x53b4fc, "zCGameObject", false},
    {"zCCameraStagingGO", 0x2849207, "zCGameObject", false},
    {"zCCameraStagingGoState", 0x1606, "zIGoState", false},
    {"zCCameraSceneContextDebugObject", 0x8095825, "zISerializable", false},
    {"zIScriptValueGO", 0x2a15451, "zIImmaterialGo", true},
    {"zCBoolScriptValueGO", 0x53bff0, "zIScriptValueGO", false},
    {"zCIntScriptValueGO", 0x53bff1, "zIScriptValueGO", false},
    {"zCFloatScriptValueGO", 0x53bff2, "zIScriptValueGO", false},
    {"zCCounterGo", 0x8142728, "zIScriptValueGO", false},
    {"zCCounterGoState", 0x8142727, "zIGoState", false},
    {"zIScriptParameter", 0x40c0ac4, "zISerializable", true},
    {"zCScriptParameterInt", 0x40c0b86, "zIScriptParameter", false},
    {"zCScriptParameterFloat", 0x40c0b97, "zIScriptParameter", false},
    {"zCScriptParameterString", 0x40c1259, "zIScriptParameter", false},
    {"zCScriptParameterGoPtr", 0x40c1bd0, "zIScriptParameter", false},
    {"zCTimerGo", 0x1fae, "zIImmaterialGo", false},
    {"zCDetectorGo", 0x201c, "zCPosRotGo", false},
    {"zCGoStateDetectorGo", 0x6e65d74, "zIGoState", false},
    {"zCBasicSignalGo", 0x1fa4, "zIImmaterialGo", false},
    {"zCConditionGo", 0x2030, "zIImmaterialGo", false},
    {"zCMultiToggleGo", 0x8338f5d, "zIImmaterialGo", false},
    {"zCMultiToggleGoState", 0x8338fa0, "zIGoState", false},
    {"zCToggleGo", 0x17de, "zIImmaterialGo", false},
    {"zCToggleGoState", 0x77183e8, "zIGoState", false},
    {"zCCinematicGoState", 0x77197d5, "zIGoState", false},
    {"zCBasicMusicGo", 0x299a320, "zCGameObject", false},
    {"zCAudioListenerTestGo", 0x3b7, "zCPosRotGo", false},
    {"zCLocalTestGo", 0x51709d1, "zCPosRotGo", false},
    {"zCLine3dTestGo", 0x3b8, "zCPosRotGo", false},
    {"zCInputTestGo", 0x26e2, "zIImmaterialGo", false},
    {"zCGeomtryIntersectTestGo", 0x3ad, "zCGameObject", false},
};

// One entry of the library's own class list. The name is the class token turned into text, and
// built tells which of the two row macros the list applied to it.
struct zSGoLibraryListed {
  const char* name;
  bool built;
};

// The list macro applies its first argument to classes that are built and its second to those held
// for later. Each expansion ends in its own comma, so the entries join into one initializer in
// list order, whichever macro each one uses.
#define Z_GL_TEST_ROW(T) zSGoLibraryListed{#T, true},
#define Z_GL_TEST_LATER(T) zSGoLibraryListed{#T, false},
const zSGoLibraryListed kGoLibraryListed[] = {Z_GO_LIBRARY_UNIT_CLASSES(Z_GL_TEST_ROW, Z_GL_TEST_LATER)};
#undef Z_GL_TEST_ROW
#undef Z_GL_TEST_LATER

TEST(zGoLibraryRegistration, TheListNamesTheTablesClassesInItsOrder) {
  // Both sizes are asserted before the loop, which indexes the two arrays with one counter; a
  // shorter table would otherwise be read past its end. Adding a class to the library means adding
  // a row above and raising this 48.
  ASSERT_EQ(std::size(kGoLibraryListed), 48u);
  ASSERT_EQ(std::size(kLibraryTable), std::size(kGoLibraryListed));
  for (size_t i = 0; i < std::size(kGoLibraryListed); ++i) EXPECT_STREQ(kGoLibraryListed[i].name, kLibraryTable[i].name) << i;
}

TEST(zGoLibraryRegistration, EveryBuiltClassIsFoundByItsIdUnderItsParentAndEveryHeldOneIsNot) {
  // Each test that looks up classes starts the registry itself, so it also passes when run alone
  // through a test filter. In a full run the call is therefore repeated within one process.
  zStartProgramRegistry();
  zCMetaClassLister& lister = zCMetaClassLister::Get();
  std::string pending;
  int built = 0;
  for (size_t i = 0; i < std::size(kLibraryTable); ++i) {
    const zSGoLibraryRow& row = kLibraryTable[i];
    SCOPED_TRACE(row.name);
    zCMetaClass* meta = lister.FindById(row.id);
    // Entry i of the list speaks for row i of the table, which holds only while the two follow the
    // same order, as the test before this one checks.
    if (!kGoLibraryListed[i].built) {
      // Looked up by name rather than by id, so that a held class registered under some other id
      // is still noticed.
      EXPECT_EQ(zTestFindClass(row.name), nullptr) << "a class held for later is built by nothing";
      pending += std::string(" ") + row.name;
      continue;
    }
    ++built;
    ASSERT_NE(meta, nullptr);
    EXPECT_STREQ(meta->GetName().GetText(), row.name);
    ASSERT_NE(meta->GetParent(), nullptr);
    EXPECT_STREQ(meta->GetParent()->GetName().GetText(), row.parent);
    // Compared in both directions: an interface without the abstract flag fails, and so does an
    // ordinary class that carries it.
    EXPECT_EQ(meta->HasFlags(zMETA_ABSTRACT), row.interface);
    EXPECT_FALSE(meta->HasFlags(zMETA_NATIVE));
  }
  // All 48 rows must count as built, so moving even one class to the held entries fails here until
  // the number is lowered with it. While this passes, the pending line printed below names no
  // class.
  EXPECT_EQ(built, 48);
  std::cout << "[ pending  ] classes of the logic-object library not built yet:" << pending << "\n";

  // The parent all immaterial logic objects share is an interface of its own.
  zCMetaClass* immaterial = lister.FindById(0x53bfef);
  ASSERT_NE(immaterial, nullptr);
  EXPECT_STREQ(immaterial->GetName().GetText(), "zIImmaterialGo");
  EXPECT_TRUE(immaterial->HasFlags(zMETA_ABSTRACT));
  EXPECT_STREQ(immaterial->GetLabel().GetText(), "Immaterial game object");
  EXPECT_STREQ(immaterial->GetParent()->GetName().GetText(), "zCGameObject");
}

// The sanitizer build hands the engine heap's requests to the C runtime, which counts nothing;
// there the sanitizer itself sees storage freed twice or parameters left behind.
bool HeapIsCounted() { return zheap::Stats().inUseBytes != 0; }

// Copying through the meta class is refused for game objects, the window hosting a window
// description and material definitions: each holds links into a scene, a window tree or a shader
// that a byte-wise or member-wise copy would share.
bool CopyIsRefused(const zCMetaClass& meta) {
  // Game objects are recognised by descent, so zCTimerGo is covered through zIImmaterialGo. The
  // hosting window and the material definition have other parents and are matched by name.
  return meta.IsKindOf(zTestFindClass("zCGameObject")) || meta.GetName().Equals("zC2dWindowDescWindow"_zl) ||
         meta.GetName().Equals("zCMaterialDef"_zl);
}

TEST(zGoLibraryRegistration, EveryClassOfTheTableIsMadeCopiedOrRefusedAndDestroyedThroughItsMetaClass) {
  zStartProgramRegistry();
  zCMetaClassLister& lister = zCMetaClassLister::Get();
  zCMetaClass* serializable = zTestFindClass("zISerializable");
  ASSERT_NE(serializable, nullptr);
  int refused = 0;
  for (const zSGoLibraryRow& row : kLibraryTable) {
    SCOPED_TRACE(row.name);
    zCMetaClass* meta = lister.FindById(row.id);
    ASSERT_NE(meta, nullptr);
    // Three rows are interfaces, which leaves 45 classes to be made, copied or refused, and
    // destroyed.
    if (row.interface) continue;
    void* object = zNewInstance(*meta);
    ASSERT_NE(object, nullptr);
    ASSERT_NE(meta->m_pfnClassOf, nullptr);
    // Asks the object for its class through the function pointer, which also works for classes
    // that do not descend from zISerializable. Those that do are checked through their virtual
    // methods as well.
    EXPECT_EQ(meta->m_pfnClassOf(object), meta);
    if (meta->IsKindOf(serializable)) {
      // A cast from void* adjusts no address, so it is valid only because IsKindOf has confirmed
      // the descent and the base sits at the start of the object.
      auto* instance = static_cast<zISerializable*>(object);
      EXPECT_EQ(instance->GetClassId(), row.id);
      EXPECT_EQ(instance->GetMetaClass(), meta);
    }

    void* memory = meta->Alloc();
    // A refusal shows itself as a null result plus one line on stderr, so the output is captured
    // around this single call. GoogleTest allows one stderr capture at a time; it has to be
    // collected before the next row starts another.
    testing::internal::CaptureStderr();
    void* copy = meta->CopyConstruct(memory, object);
    const std::string errors = testing::internal::GetCapturedStderr();
    if (CopyIsRefused(*meta)) {
      // Of the 45 classes made, 24 are game objects; with the window and the material definition
      // that gives the 26 expected after the loop. The other 19 must copy without an error line.
      ++refused;
      EXPECT_EQ(copy, nullptr);
      EXPECT_EQ(zTestErrorLines(errors), 1) << errors;
      // Nothing was constructed in this memory, so it is freed without Destroy. In the other
      // branch zDeleteInstance takes the copy together with its storage, and a second Free there
      // would release it twice.
      meta->Free(memory);
    } else {
      ASSERT_NE(copy, nullptr) << errors;
      EXPECT_EQ(zTestErrorLines(errors), 0) << errors;
      EXPECT_EQ(meta->m_pfnClassOf(copy), meta);
      zDeleteInstance(*meta, copy);
    }

    // Destroying runs the destructor and leaves the storage to its owner, who frees it.
    meta->Destroy(object);
    // Read after Destroy, so that whatever the destructor released is already gone and the drop
    // that follows can come only from freeing the object's own storage.
    const zSize destroyed = zheap::Stats().inUseBytes;
    meta->Free(object);
    if (HeapIsCounted()) {
      EXPECT_LT(zheap::Stats().inUseBytes, destroyed) << "the destroyed object's storage was still held";
    }
  }
  // The game objects of the table, the hosting window and the material definition.
  EXPECT_EQ(refused, 26);

  // From the timer up: the immaterial objects' base, then the game object.
  const zCMetaClass* timer = lister.FindById(0x1fae);
  ASSERT_NE(timer, nullptr);
  // Each link is asserted before the next step dereferences it, so a broken chain ends the test
  // instead of crashing the run.
  ASSERT_NE(timer->GetParent(), nullptr);
  EXPECT_STREQ(timer->GetParent()->GetName().GetText(), "zIImmaterialGo");
  ASSERT_NE(timer->GetParent()->GetParent(), nullptr);
  EXPECT_STREQ(timer->GetParent()->GetParent()->GetName().GetText(), "zCGameObject");
}

TEST(zGoLibraryRegistration, TheEngineLightMadeByItsIdCarriesItsThreeNamedLightComponents) {
  zStartProgramRegistry();
  zCMetaClass* meta = zCMetaClassLister::Get().FindById(0x53b4fc);
  ASSERT_NE(meta, nullptr);
  EXPECT_STREQ(meta->GetLabel().GetText(), "Engine light");
  EXPECT_EQ(meta->GetVersion().m_u16Major, 1);
  EXPECT_EQ(meta->GetVersion().m_u16Minor, 3);
  EXPECT_TRUE(meta->HasFlags(zMETA_HIDDEN));
  auto* light = static_cast<zCGameObject*>(zNewInstance(*meta));
  ASSERT_NE(light, nullptr);
  const struct {
    const char* name;
    // The registered class name, compared letter for letter; the double n in
    // zCGoCptDirectionnalLight belongs to it.
    const char* kind;
  } expected[] = {{"Omni light", "zCGoCptOmniLight"}, {"Spot light", "zCGoCptSpotLight"}, {"Directional light", "zCGoCptDirectionnalLight"}};
  // Asserted before the loop indexes the components. Their order is checked too, since entry i
  // must match component i.
  ASSERT_EQ(light->m_vpComponents.GetCount(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    const zCGoComponent* component = light->m_vpComponents[zUInt32(i)];
    EXPECT_STREQ(component->m_sComponentName.GetText(), expected[i].name);
    EXPECT_STREQ(component->GetMetaClass()->GetName().GetText(), expected[i].kind);
    // Each component must point back to the very light that holds it.
    EXPECT_EQ(component->m_pOwner, light);
  }
  zDeleteInstance(*meta, light);
}

TEST(zGoLibraryRegistration, DestroyingAMaterialDefinitionFreesItsParametersButNotItsStorage) {
  zStartProgramRegistry();
  zCMetaClass* meta = zCMetaClassLister::Get().FindById(0x40e5276);
  zCMetaClass* floatParam = zCMetaClassLister::Get().FindById(0x418a240);
  ASSERT_NE(meta, nullptr);
  ASSERT_NE(floatParam, nullptr);
  // Baseline for the whole test. With storage S, constructor allocations C and parameters P, usage
  // should go from the baseline to +S, +S+C, +S+C+P, then back to +S after Destroy and to the
  // baseline after Free.
  const zSize empty = zheap::Stats().inUseBytes;
  void* storage = meta->Alloc();
  ASSERT_NE(storage, nullptr);
  auto* definition = static_cast<zCMaterialDef*>(meta->Construct(storage));
  // The object must lie exactly at the start of the storage, because Destroy is later given the
  // one pointer and Free the other.
  ASSERT_EQ(definition, storage);
  const zSize constructed = zheap::Stats().inUseBytes;
  // The parameters are handed over as raw pointers and this test never deletes them; the
  // definition's destructor has to.
  for (int i = 0; i < 3; ++i) definition->m_vpParams.Append(static_cast<zCMaterialDefParam*>(zNewInstance(*floatParam)));
  // The definition's storage is still held at this point, so a reading of zero means that the heap
  // is not counting, not that it is empty.
  if (HeapIsCounted()) {
    ASSERT_GT(zheap::Stats().inUseBytes, constructed);
  }

  meta->Destroy(definition);
  const zSize destroyed = zheap::Stats().inUseBytes;
  if (HeapIsCounted()) {
    // Less or equal, because usage may also fall below the constructed level if the constructor
    // itself allocated something that the destructor gives back.
    EXPECT_LE(destroyed, constructed) << "the parameters and their array are freed";
    EXPECT_GT(destroyed, empty) << "the definition's storage is not";
  }
  meta->Free(storage);
  // Needs no HeapIsCounted guard: where nothing is counted, both readings are zero and still
  // agree.
  EXPECT_EQ(zheap::Stats().inUseBytes, empty);
}

TEST(zGoLibraryRegistration, AnObjectFileNamingAClassOutsideTheTableIsNotRead) {
  zStartProgramRegistry();
  zCMetaClass* timer = zCMetaClassLister::Get().FindById(0x1fae);
  ASSERT_NE(timer, nullptr);
  auto* object = static_cast<zISerializable*>(zNewInstance(*timer));
  ASSERT_NE(object, nullptr);
  zCString saved;
  ASSERT_TRUE(zSaveSingleObjectToText(object, saved));
  zDeleteInstance(*timer, object);
  const std::string text(saved.GetText(), saved.GetLength());
  // The saved text writes a class as its name with the decimal id in brackets, 0x1fae being 8110.
  // If this token were absent, the loop below would replace nothing and the load would be tried on
  // intact text.
  ASSERT_NE(text.find("zCTimerGo[8110]"), std::string::npos) << text;
  // 0x7e57ab1 is 132479665, the id put into the text below. It must belong to no registered class,
  // or the load could succeed.
  ASSERT_EQ(zCMetaClassLister::Get().FindById(0x7e57ab1), nullptr);

  std::string unknown = text;
  // Every occurrence is replaced, so no valid mention of the timer is left. The 15 is the length
  // of the token searched for, and the search can resume at the same position because the
  // replacement does not contain that token.
  for (size_t at = unknown.find("zCTimerGo[8110]"); at != std::string::npos; at = unknown.find("zCTimerGo[8110]", at))
    unknown.replace(at, 15, "zCNoSuchGo[132479665]");
  zISerializable* loaded = nullptr;
  testing::internal::CaptureStderr();
  // A failed load must return false, report exactly one error line and leave the output pointer
  // null.
  EXPECT_FALSE(zLoadSingleObjectFromText(zCStringView(unknown.c_str(), zUInt32(unknown.size())), loaded));
  EXPECT_EQ(zTestErrorLines(testing::internal::GetCapturedStderr()), 1);
  EXPECT_EQ(loaded, nullptr);
}

}  // namespace
