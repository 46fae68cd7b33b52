// The main unit's class table as a checked table: every class the list builds (a ROW) must carry
// the id, parent, kind, dynamic-class routine and static constructor of its row, and the rows must
// follow the list, so that a class landing later is held to its saved-data identity the moment its
// row turns from LATER to ROW.

#include "reflect/zMainUnitTableRows.h"
#include "reflect/zMainUnitTypes.h"
#include "reflect/zProgramStartup.h"

// The headers of the list's built classes, for their C++ size and alignment: a row turned from
// LATER to ROW brings its header here as well as to the announcement list.
#include "common/files/zLocalSentence.h"
#include "common/files/zLocalText.h"
#include "common/files/zResource.h"
#include "common/files/zResourceImporter.h"
#include "common/math/zBox3.h"
#include "common/math/zEditAccess.h"
#include "common/math/zExtentUnion.h"
#include "common/math/zIntRect.h"
#include "common/math/zMatrix4.h"
#include "common/math/zQuaternion.h"
#include "common/math/zRamp.h"
#include "common/math/zShapes.h"
#include "common/math/zTriangleMesh.h"
#include "common/math/zVec.h"
#include "common/reflection/zAccess.h"
#include "common/reflection/zCollectionAccess.h"
#include "common/reflection/zContainerMetaClass.h"
#include "common/reflection/zMetaMember.h"
#include "common/reflection/zMetaTypeOf.h"
#include "common/reflection/zReflect.h"
#include "common/reflection/zSerializable.h"
#include "common/reflection/zSerializableCall.h"
#include "common/reflection/zTriBool.h"
#include "engine/app/zEngine.h"
#include "engine/glengine/zGlEngine.h"
#include "engine/audio/zSound.h"
#include "engine/cine/zCineBloc.h"
#include "engine/cine/zCinematic.h"
#include "engine/components/zGoCpt3dIcon.h"
#include "engine/components/zCinematicGo.h"
#include "engine/components/zGoCptCinematic.h"
#include "engine/components/zGoCptParticle.h"
#include "engine/components/zGoCptGeometry.h"
#include "engine/components/zGoCptSound.h"
#include "engine/app/zGame.h"
#include "engine/game/zGameAtom.h"
#include "engine/game/zGameCall.h"
#include "engine/scene/zGameCalls.h"
#include "engine/game/zGameTest.h"
#include "engine/particles/zParticleEffect.h"
#include "engine/particles/zParticleEffectors.h"
#include "engine/particles/zParticlesEmitter3dObject.h"
#include "engine/particles/zParticlesEmitterLegacy3dObject.h"
#include "engine/particles/zParticleTank.h"
#include "engine/render/zFont.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zMaterialOverride.h"
#include "engine/render/zShader.h"
#include "engine/render/zShaderParam.h"
#include "engine/render/zTexture.h"
#include "engine/game/zGameLevel.h"
#include "engine/game/zGameObject.h"
#include "engine/game/zGameScene.h"
#include "engine/game/zGoGraph.h"
#include "engine/game/zGoComponent.h"
#include "engine/game/zGoDelegate.h"
#include "engine/game/zGoPtr.h"
#include "engine/game/zPosRotGo.h"
#include "engine/golibrary/zMultiGameObject.h"
#include "engine/game/zGameVar.h"
#include "engine/particles/zRsSettings.h"
#include "engine/game/zGameStream.h"
#include "engine/scene/zCollisionMesh.h"
#include "engine/scene/zGameLevelDatabase.h"
#include "engine/scene/zGameProject.h"
#include "engine/scene/zPhysicEmitter.h"
#include "engine/scene/zPhysicEngine.h"
#include "engine/scene/zPhysicInterfaces.h"
#include "engine/scene/zRunLevelGs.h"
#include "engine/scene/zStateSave.h"
#include "engine/scene/zStateStore.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "engine/scene3d/zAnimDictionnary.h"
#include "engine/scene3d/zAnimNode.h"
#include "engine/scene3d/zBoneCtrl.h"
#include "engine/scene3d/zCamera.h"
#include "engine/scene3d/zCameraModifier.h"
#include "engine/scene3d/zGeometry.h"
#include "engine/scene3d/zLight.h"
#include "engine/scene3d/zLocator.h"
#include "engine/scene3d/zSceneGraph.h"
#include "engine/ui/zUIWidgets.h"
#include "engine/ui/zUIWindow.h"
#include "game/flow/zVhGame.h"
#include "game/run/zVhGameScene.h"
#include "game/flow/zVhLoadingScreen.h"
#include "game/records/zVhLocalSettings.h"
#include "game/flow/zVhOptionWindow.h"
#include "game/records/zVhPlayer.h"
#include "game/flow/zVhRootGs.h"
#include "game/flow/zVhRunGs.h"
#include "game/hud/zVhButton.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhGlobalPositioningNode.h"
#include "game/hud/zVhManualMesh.h"
#include "game/hud/zVhMessageBoxManager.h"
#include "game/hud/zVhPanelBlink.h"
#include "game/hud/zVhToolTip.h"
#include "game/hud/zVhToolTipContents.h"
#include "game/board/zVhWindowRecords.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/run/zVhRunCamera.h"
#include "game/run/zVhLocator.h"
#include "game/run/zVhPattern.h"
#include "game/run/zVhSteeringDef.h"
#include "game/run/zVhBonusManager.h"
#include "game/run/zVhParticlesOnLocator.h"
#include "game/run/zVhProjectileManager.h"
#include "game/run/zVhRunCollision.h"
#include "game/run/zVhRunEntityGroup.h"
#include "game/run/zVhRunManager.h"
#include "game/run/zVhRunTrack.h"
#include "game/run/zVhRunTrackZone.h"
#include "game/run/zVhRunWarmup.h"
#include "game/run/zVhTrackKeyGo.h"
#include "game/run/zVhTrackMessageGo.h"
#include "game/run/zVhTrackObjectiveGo.h"
#include "game/run/zVhRunEntityGroupGo.h"
#include "game/run/zVhTrackZoneGo.h"
#include "game/run/zVhSpawn.h"
#include "game/run/zVhSpawnData.h"
#include "game/ship/zBasicHexNode.h"
#include "game/ship/zHexShape.h"
#include "game/ship/zVhAbility.h"
#include "game/ship/zVhAIShip.h"
#include "game/ship/zVhLibraryObjects.h"
#include "game/ship/zVhShip.h"
#include "game/ship/zVhShipHexSpecialAbility.h"
#include "game/ship/zVhShipHexSettings.h"
#include "game/ship/zVhShipSettings.h"

#include "common/core/zHeapEngine.h"
#include "common/core/zLogCapture.h"
#include "common/reflection/zObjectSerialization.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using zMainUnitTable::Kind;
using zMainUnitTable::Row;

// The list's tokens with, for the built ones, the C++ layout the meta class must record and the
// glue's own copy and class-of routines for the class. A routine a class installs itself (a
// resource's copy that ends the program, a game-object pointer's that copies the source's own
// pointer type) is not the class's copy.
struct zSMainTableListing {
  const char* m_szName;
  bool m_bBuilt;
  zUInt32 m_uSize;
  zUInt32 m_uAlignment;
  zFnMetaCopy m_pfnCopy;
  zFnMetaClassOf m_pfnClassOf;
};

#define Z_MAIN_TABLE_ROW(T)                                                                      \
  zSMainTableListing{#T, true, zUInt32(sizeof(T)), zUInt32(alignof(T)), zTMetaCallbacks<T>::GetCopy(), \
                     zTMetaCallbacks<T>::GetClassOf()},
#define Z_MAIN_TABLE_LATER(T) zSMainTableListing{#T, false, 0, 0, nullptr, nullptr},
const zSMainTableListing kMainTableListings[] = {Z_MAIN_UNIT_CLASSES(Z_MAIN_TABLE_ROW, Z_MAIN_TABLE_LATER)};
#undef Z_MAIN_TABLE_ROW
#undef Z_MAIN_TABLE_LATER

// The serialization and call interfaces close the list; they are the reflection unit's, not rows.
constexpr size_t kMainTableTrailingInterfaces = 6;

// Where a built class keeps a decision taken against its row, each for a reason that outweighs the
// row. The table test applies these instead of the row's value and fails if one is no longer needed.
struct zSMainTableException {
  const char* m_szName;
  const char* m_szParent;  // the parent it hangs under instead, or null when the row's holds
  bool m_bRefusesCopy;     // copying refused although the row copies
  const char* m_szReason;
};
const zSMainTableException kMainTableExceptions[] = {
    {"zCUIntGameVar", "zIGameVar", false,
     "a game variable must answer true to a kind test of zIGameVar for editor lists and scripts; files "
     "whose chain names zISerializable directly still load"},
    {"zCGameProjectLevel", nullptr, true, "a node of the project's level list: a copy would share its links"},
    {"zCAnimBlendNode", nullptr, true, "its output points into itself, so a copy would point into the source"},
    {"zGlEngine", nullptr, true,
     "the process's one engine: a copy would take over the global engine pointers and clear them when it goes"},
};

// Rows a built class does not match yet, each with the one difference the test expects and why it
// stands for now. Unlike the exceptions above these are not decisions: each goes when its class is
// brought in line, and the test fails once an entry no longer describes a difference.
struct zSMainTablePending {
  const char* m_szName;
  const char* m_szDifference;
  const char* m_szWhy;
};
// Every landed class matches its row now; a class that lands unlike its row is entered here.
const std::vector<zSMainTablePending> kMainTablePending = {};

const zSMainTableException* FindMainTableException(const char* name) {
  for (const zSMainTableException& e : kMainTableExceptions) {
    if (std::strcmp(e.m_szName, name) == 0) return &e;
  }
  return nullptr;
}

zCMetaClass* FindMainTableClass(const char* name) {
  return zCMetaClassLister::Get().FindByNameExact(zCStringView::FromSz(name));
}

std::string MainTableClassName(const zCMetaClass* meta) {
  if (!meta) return "(none)";
  return std::string(meta->GetName().GetText(), meta->GetName().GetLength());
}

zFnStaticConstructor MainTableStaticConstructor(const zCMetaClass* meta) {
  const zSProgramStartup& startup = zStartProgramRegistry();
  const auto at = std::find(startup.m_vBuilt.begin(), startup.m_vBuilt.end(), meta);
  if (at == startup.m_vBuilt.end()) return nullptr;
  return startup.m_vStaticConstructors[size_t(at - startup.m_vBuilt.begin())];
}

// Every difference between a built class and its row (with the exceptions applied), one per line.
std::string MainTableMismatches(const Row& row, const zSMainTableListing& listed, const zCMetaClass& meta) {
  std::string out;
  const auto fail = [&out](const std::string& what) { out += what + "\n"; };
  const zSMainTableException* exception = FindMainTableException(row.m_szName);
  const char* parent = exception && exception->m_szParent ? exception->m_szParent : row.m_szParent;
  Kind kind = row.m_eKind;
  if (exception && exception->m_bRefusesCopy && kind == zMainUnitTable::all) kind = zMainUnitTable::noCopy;

  if (meta.GetId() != row.m_uId) fail("class id " + std::to_string(meta.GetId()));
  if (zCMetaClassLister::Get().FindById(row.m_uId) != &meta) fail("the id finds another class");
  const std::string builtParent = meta.GetParent() ? MainTableClassName(meta.GetParent()) : "";
  if (builtParent != (parent ? parent : "")) fail("parent " + MainTableClassName(meta.GetParent()));

  const bool flagged = kind == zMainUnitTable::abstract || kind == zMainUnitTable::descriptor;
  if (meta.HasFlags(zMETA_ABSTRACT) != flagged) fail("flag 0x40");
  if (meta.HasFlags(zMETA_NATIVE)) fail("flag 0x20");

  if (kind == zMainUnitTable::descriptor) {
    if (!dynamic_cast<const zCMetaClassBase*>(&meta)) fail("not a descriptor record");
    if (meta.GetSize() != 0 || meta.GetAlignment() != 0) fail("a size on a descriptor");
    if (meta.m_pfnConstruct || meta.m_pfnCopy || meta.m_pfnDestroy) fail("object routines on a descriptor");
  } else {
    if (meta.GetSize() != listed.m_uSize) fail("size " + std::to_string(meta.GetSize()));
    if (meta.GetAlignment() != listed.m_uAlignment) fail("alignment " + std::to_string(meta.GetAlignment()));
    const bool constructs = kind == zMainUnitTable::all || kind == zMainUnitTable::noCopy || kind == zMainUnitTable::value;
    const bool copies = kind == zMainUnitTable::all || kind == zMainUnitTable::value;
    if ((meta.m_pfnConstruct != nullptr) != constructs) fail(constructs ? "cannot construct" : "constructs");
    const bool copiesItself = meta.m_pfnCopy && meta.m_pfnCopy == listed.m_pfnCopy;
    if (copiesItself != copies) fail(copies ? "cannot copy" : "copies");
    if (!meta.m_pfnDestroy) fail("no destroy routine");
  }
  const bool asksObject = meta.m_pfnClassOf && meta.m_pfnClassOf == listed.m_pfnClassOf;
  if (asksObject != (row.m_eDynamicClass == zMainUnitTable::object)) {
    fail(asksObject ? "asks the object for its class" : "answers a fixed class");
  }
  const bool ownStatic = MainTableStaticConstructor(&meta) != nullptr;
  if (row.m_eStaticConstructor != zMainUnitTable::empty && ownStatic != (row.m_eStaticConstructor == zMainUnitTable::own)) {
    fail(ownStatic ? "records a static constructor" : "records no static constructor");
  }
  return out;
}

}  // namespace

TEST(zMainUnitTable, TheRowsFollowTheListOrderOneForOne) {
  ASSERT_EQ(std::size(kMainTableListings), std::size(zMainUnitTable::kRows) + kMainTableTrailingInterfaces);
  for (size_t i = 0; i < std::size(zMainUnitTable::kRows); ++i) {
    EXPECT_STREQ(kMainTableListings[i].m_szName, zMainUnitTable::kRows[i].m_szName) << "row " << i;
  }
  // Ids are the saved identity of a class: no two rows, and no built-in type, share one.
  std::vector<zUInt32> ids;
  for (const Row& row : zMainUnitTable::kRows) ids.push_back(row.m_uId);
  for (zUInt32 builtin = 1; builtin <= 23; ++builtin) {
    if (builtin < 17 || builtin > 20) ids.push_back(builtin);
  }
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
  // Every parent is an earlier row, so the list builds parents first.
  for (size_t i = 0; i < std::size(zMainUnitTable::kRows); ++i) {
    const char* parent = zMainUnitTable::kRows[i].m_szParent;
    if (!parent) continue;
    const auto earlier = std::find_if(std::begin(zMainUnitTable::kRows), std::begin(zMainUnitTable::kRows) + i,
                                      [parent](const Row& r) { return std::strcmp(r.m_szName, parent) == 0; });
    EXPECT_NE(earlier, std::begin(zMainUnitTable::kRows) + i) << zMainUnitTable::kRows[i].m_szName;
  }
}

TEST(zMainUnitTable, EveryLandedClassMatchesItsRow) {
  zStartProgramRegistry();
  size_t landed = 0;
  std::string later;
  for (size_t i = 0; i < std::size(zMainUnitTable::kRows); ++i) {
    const Row& row = zMainUnitTable::kRows[i];
    const zSMainTableListing& listed = kMainTableListings[i];
    if (!listed.m_bBuilt) {
      later += std::string(later.empty() ? "" : " ") + row.m_szName;
      continue;
    }
    ++landed;
    const zCMetaClass* meta = FindMainTableClass(row.m_szName);
    if (!meta) {
      ADD_FAILURE() << row.m_szName << " is a ROW but was not built";
      continue;
    }
    std::string expected;
    for (const zSMainTablePending& p : kMainTablePending) {
      if (std::strcmp(p.m_szName, row.m_szName) == 0) expected += std::string(p.m_szDifference) + "\n";
    }
    EXPECT_EQ(MainTableMismatches(row, listed, *meta), expected) << row.m_szName;
  }
  std::printf("main unit: %zu of %zu rows landed (%zu differences pending)\nLATER: %s\n", landed,
              std::size(zMainUnitTable::kRows), std::size(kMainTablePending), later.c_str());
}

// The decisions kept against the table, each still needed: the built class differs from its
// row exactly where its exception says.
TEST(zMainUnitTable, TheExceptionsAreExactlyTheKeptDecisions) {
  zStartProgramRegistry();
  std::vector<std::string> names;
  for (const zSMainTableException& e : kMainTableExceptions) names.push_back(e.m_szName);
  EXPECT_EQ(names, (std::vector<std::string>{"zCUIntGameVar", "zCGameProjectLevel", "zCAnimBlendNode", "zGlEngine"}));
  for (const zSMainTableException& e : kMainTableExceptions) {
    SCOPED_TRACE(e.m_szName);
    EXPECT_GT(std::strlen(e.m_szReason), 0u);
    const auto row = std::find_if(std::begin(zMainUnitTable::kRows), std::end(zMainUnitTable::kRows),
                                  [&e](const Row& r) { return std::strcmp(r.m_szName, e.m_szName) == 0; });
    ASSERT_NE(row, std::end(zMainUnitTable::kRows));
    const zCMetaClass* meta = FindMainTableClass(e.m_szName);
    ASSERT_NE(meta, nullptr);
    if (e.m_szParent) {
      EXPECT_STRNE(e.m_szParent, row->m_szParent);
      EXPECT_EQ(MainTableClassName(meta->GetParent()), e.m_szParent);
    }
    if (e.m_bRefusesCopy) {
      EXPECT_EQ(row->m_eKind, zMainUnitTable::all);
      EXPECT_EQ(meta->m_pfnCopy, nullptr);
      EXPECT_NE(meta->m_pfnConstruct, nullptr);
    }
  }
}

// The rows that a name or a habit would get wrong.
TEST(zMainUnitTable, TheRowsThatBreakTheNamingHabitsHoldTheirKinds) {
  zStartProgramRegistry();
  const zCMetaClassLister& lister = zCMetaClassLister::Get();

  zCMetaClass* adapter = lister.FindById(0x1da3c1b);
  ASSERT_NE(adapter, nullptr);
  EXPECT_EQ(MainTableClassName(adapter), "zCNoDraw3dAdapter");
  EXPECT_FALSE(adapter->HasFlags(zMETA_ABSTRACT));
  ASSERT_NE(adapter->GetParent(), nullptr);
  EXPECT_EQ(MainTableClassName(adapter->GetParent()), "zIDraw3dAccess");
  EXPECT_TRUE(adapter->GetParent()->HasFlags(zMETA_ABSTRACT));

  zCMetaClass* typedPtr = lister.FindById(0x11);
  ASSERT_NE(typedPtr, nullptr);
  EXPECT_EQ(MainTableClassName(typedPtr), "zCTypedPtr");
  EXPECT_EQ(typedPtr->GetSize(), 16u);
  EXPECT_EQ(typedPtr->GetAlignment(), 8u);
  EXPECT_TRUE(typedPtr->HasFlags(0x04));
  // The only class id among the small codes of the built-in types.
  for (zCMetaClass* meta : lister.GetClasses()) {
    if (meta->GetKind() != zMETA_KIND_CLASS || meta->HasFlags(zMETA_NATIVE) || meta == typedPtr) continue;
    if (meta == zCNullClass::GetCachedMetaClass() || meta == g_pVoidMetaClass) continue;
    EXPECT_GE(meta->GetId(), 0x100u) << MainTableClassName(meta);
  }

  // A game-object pointer's meta class answers itself whatever the address it is asked about.
  zCMetaClass* goPtr = lister.FindById(0x22e97d6);
  ASSERT_NE(goPtr, nullptr);
  EXPECT_TRUE(goPtr->HasFlags(zMETA_ABSTRACT));
  alignas(16) unsigned char noObject[64] = {0xab};
  for (const void* address : {static_cast<const void*>(noObject), static_cast<const void*>(adapter),
                              static_cast<const void*>(nullptr)}) {
    EXPECT_EQ(goPtr->GetDynamicClass(address), goPtr);
  }
}

// What the static constructors of rows marked as having one declare, where the class shows it; a
// music has none and shows its own name, at the version every class starts with.
TEST(zMainUnitTable, TheStaticConstructorsDeclareWhatTheirClassesShow) {
  zStartProgramRegistry();
  const struct {
    const char* name;
    const char* shown;
  } cases[] = {{"zI3dGraphNode", "3d Graph Node"}, {"zCParticleTank", "Particle tank"}, {"zCMusic", "zCMusic"},
               {"zIGameObject", "zIGameObject"}, {"zI3dParticleRendererSetting", "zI3dParticleRendererSetting"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const zCMetaClass* meta = FindMainTableClass(c.name);
    ASSERT_NE(meta, nullptr);
    const zCString& shown = meta->GetDisplayName();
    EXPECT_EQ(std::string(shown.GetText(), shown.GetLength()), c.shown);
    EXPECT_EQ(meta->GetVersion().m_u16Major, 1u);
    EXPECT_EQ(meta->GetVersion().m_u16Minor, 0u);
  }
  const zCMetaClass* renderer = FindMainTableClass("zI3dParticleRendererSetting");
  ASSERT_NE(renderer, nullptr);
  const zCMetaMember* active = renderer->FindFieldOrProperty(0x4bf48b8, false);
  ASSERT_NE(active, nullptr);
  EXPECT_STREQ(active->GetDisplayName().GetText(), "Active");
}

namespace {

// A saved resource's data as written before the resources hung under zIApiObject: its chains without
// that class's entries (the name with its length, the class id, then major and minor in binary).
std::string WithoutApiObjectEntry(const std::string& saved, bool binary) {
  const std::string entry = binary ? std::string("\x0b\0\0\0zIApiObject\xaa\xef\x01\0\x01\0\0\0\0\0\0\0", 27)
                                   : std::string("zIApiObject[126890](1.0)|");
  std::string old = saved;
  size_t removed = 0;
  for (size_t at = old.find(entry); at != std::string::npos; at = old.find(entry, at)) {
    old.erase(at, entry.size());
    ++removed;
  }
  EXPECT_GT(removed, 0u);
  return old;
}

}  // namespace

// Files written while the resources hung directly under zISerializable name no zIApiObject entry in
// their chains; every resource class the program makes still loads them, in both formats, and saves
// them again with the present chain.
TEST(zMainUnitTable, ResourcesSavedWithoutTheApiObjectEntryStillLoad) {
  const zSProgramStartup& startup = zStartProgramRegistry();
  zCMaterial material;
  material.m_eAlphaMode = 3;
  material.m_cDiffuse = zCColor(0.25f, 0.5f, 0.75f, 1.0f);
  for (const zSTestFormat& f : kTestFormats) {
    SCOPED_TRACE(f.pszName);
    const bool binary = std::strcmp(f.pszName, "binary") == 0;
    zCMaterial loaded;
    ASSERT_TRUE(f.pfnLoad(loaded, WithoutApiObjectEntry(f.pfnSave(material), binary)));
    EXPECT_EQ(loaded.m_eAlphaMode, 3u);
    EXPECT_EQ(loaded.m_cDiffuse, material.m_cDiffuse);
  }
  size_t tried = 0;
  for (zCMetaClass* meta : startup.m_vBuilt) {
    if (!meta->IsKindOf(zIResource::GetCachedMetaClass()) || meta->HasFlags(zMETA_ABSTRACT) || !meta->m_pfnConstruct) continue;
    SCOPED_TRACE(MainTableClassName(meta));
    ++tried;
    auto* source = static_cast<zISerializable*>(zNewInstance(*meta));
    ASSERT_NE(source, nullptr);
    for (const zSTestFormat& f : kTestFormats) {
      SCOPED_TRACE(f.pszName);
      const std::string saved = f.pfnSave(*source);
      auto* loaded = static_cast<zISerializable*>(zNewInstance(*meta));
      EXPECT_TRUE(f.pfnLoad(*loaded, WithoutApiObjectEntry(saved, std::strcmp(f.pszName, "binary") == 0)));
      EXPECT_EQ(f.pfnSave(*loaded), saved);
      zDeleteInstance(*meta, loaded);
    }
    zDeleteInstance(*meta, source);
  }
  EXPECT_GE(tried, 10u);
}

namespace {

// The lines written while the call runs, and how many of them are errors naming the class.
template <class F>
std::string MainTableLogOf(F&& call) {
  zCLogCapture log;
  call();
  return log.Written();
}

size_t MainTableErrorsNaming(const std::string& written, const char* name) {
  size_t errors = 0;
  size_t lines = 0;
  for (size_t from = 0; from < written.size();) {
    const size_t end = std::min(written.find('\n', from), written.size());
    const std::string line = written.substr(from, end - from);
    ++lines;
    if (line.rfind("Error", 0) == 0 && line.find(std::string("\"") + name + "\"") != std::string::npos) ++errors;
    from = end + 1;
  }
  return errors == lines ? errors : 0;
}

}  // namespace

// Asking a meta class for what its row refuses answers null and says so in one line naming the
// class: construction of an abstract class and of a descriptor, a copy of a class that is not
// copied.
TEST(zMainUnitTable, ARefusedOperationAnswersNullWithOneErrorNamingTheClass) {
  zStartProgramRegistry();
  alignas(16) unsigned char storage[4096] = {};
  zCUIntGameVar source(5u);
  const struct {
    const char* name;
    bool copy;
  } cases[] = {{"zIGameObject", false}, {"zCGameObject", false}, {"zIPick3dAccess", false}, {"zCUIntGameVar", true},
               {"zCTexture", true}, {"zCMusic", true},
               {"zCVhShip", false}, {"zCVhShip", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zCMetaClass* meta = FindMainTableClass(c.name);
    ASSERT_NE(meta, nullptr);
    ASSERT_LE(meta->GetSize(), sizeof(storage));
    // The copy's source is any live object: the refusal comes before it is read.
    void* answer = reinterpret_cast<void*>(1);
    const std::string written = MainTableLogOf([&] {
      answer = c.copy ? meta->CopyConstruct(storage, &source) : meta->Construct(storage);
    });
    EXPECT_EQ(answer, nullptr);
    EXPECT_EQ(MainTableErrorsNaming(written, c.name), 1u) << written;
  }
}

// A binary file whose object table names a class that its row never makes fails its load, takes
// nothing from the engine heap and leaves the process running: every landed abstract,
// unconstructible or descriptor row is tried.
TEST(zMainUnitTable, ABinaryFileNamingAClassThatIsNeverMadeFailsAndLeaksNothing) {
  zStartProgramRegistry();
  zCUIntGameVar variable(9u);
  zCObjectVectorHolder holder;
  holder.m_vpObjects.Append(&variable);
  const std::string saved = zTestSaveBinary(holder);
  const auto u32 = [](zUInt32 v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  const auto entry = [&u32](zUInt32 id, const std::string& name) { return u32(id) + u32(zUInt32(name.size())) + name; };
  const size_t at = saved.find(entry(zCUIntGameVar::kClassId, "zCUIntGameVar"));
  ASSERT_NE(at, std::string::npos) << "the object table names the variable's class";

  size_t tried = 0;
  for (size_t i = 0; i < std::size(zMainUnitTable::kRows); ++i) {
    const Row& row = zMainUnitTable::kRows[i];
    const Kind kind = row.m_eKind;
    if (!kMainTableListings[i].m_bBuilt) continue;
    if (kind != zMainUnitTable::abstract && kind != zMainUnitTable::noConstruct && kind != zMainUnitTable::descriptor) continue;
    SCOPED_TRACE(row.m_szName);
    ++tried;
    std::string bytes = saved;
    bytes.replace(at, entry(zCUIntGameVar::kClassId, "zCUIntGameVar").size(), entry(row.m_uId, row.m_szName));
    for (int pass = 0; pass < 2; ++pass) {
      // The first pass may build what is built once; the second must give back every byte it takes.
      const zSize inUse = zheap::Stats().inUseBytes;
      zCObjectVectorHolder loaded;
      const std::string written = MainTableLogOf([&] { EXPECT_FALSE(zTestLoadBinary(loaded, bytes)); });
      EXPECT_EQ(loaded.m_vpObjects.GetCount(), 0u);
      EXPECT_EQ(written.rfind("Error", 0), 0u) << written;
      EXPECT_NE(written.find(row.m_szName), std::string::npos) << "the failure names the class: " << written;
      if (pass == 1) {
        EXPECT_EQ(zheap::Stats().inUseBytes, inUse) << "bytes left on the engine heap";
      }
    }
  }
  EXPECT_GT(tried, 30u);
}
