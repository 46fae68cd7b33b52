// The game unit's announcement list and the checked table of its classes. The list is checked as
// written (its order, its composites, what it holds for later); the table as data (ids, parents,
// counts); and every class of the table that has landed against the meta class the start-up built
// for it. Rows held for later are listed by the test and fail once the table is complete.

#include "reflect/zGameUnitTableRows.h"
#include "reflect/zGameUnitTypes.h"
#include "reflect/zMainUnitRows.h"
#include "reflect/zProgramStartup.h"
#include "zTestProcess.h"

#include "common/files/zResource.h"
#include "common/reflection/zContainerMetaClass.h"
#include "common/reflection/zMetaMember.h"
#include "common/reflection/zMetaTypeOf.h"
#include "common/reflection/zObjectSerialization.h"
#include "common/reflection/zReflect.h"
#include "common/reflection/zSerializable.h"
#include "engine/audio/zSound.h"
#include "engine/game/zGoPtr.h"
#include "engine/scene3d/zGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

// A named namespace: the test programs compile their files in batches, and the table's short names
// (Row, Own, None) must not meet another file's.
namespace zgameunit_test {

using namespace zgametable;

// ---------------------------------------------------------------------------------------------------
// The list, expanded into entries

enum class EntryKind { Class, Vector, Buffer, ResourceRef };

struct Entry {
  EntryKind kind;
  const char* name;  // the class, or a composite's element class
  bool landed;
};

// Names only: a class that lands needs its header in the glue, not here.
#define Z_TEST_ROW(T) Entry{EntryKind::Class, #T, true},
#define Z_TEST_LATER(T) Entry{EntryKind::Class, #T, false},
#define Z_TEST_ROW_OF(KIND, T) Entry{EntryKind::KIND, #T, true},
#define Z_TEST_LATER_OF(KIND, T) Entry{EntryKind::KIND, #T, false},
const Entry kEntries[] = {Z_GAME_UNIT_TYPES(Z_TEST_ROW, Z_TEST_LATER, Z_TEST_ROW_OF, Z_TEST_LATER_OF)};
#undef Z_TEST_ROW
#undef Z_TEST_LATER
#undef Z_TEST_ROW_OF
#undef Z_TEST_LATER_OF

const zSMainUnitRow* FindMainRow(const std::string& name) {
  for (const zSMainUnitRow& row : kMainUnitRows)
    if (name == row.name) return &row;
  return nullptr;
}

const Row* FindTableRow(const std::string& name) {
  for (const Row& row : kRows)
    if (name == row.name) return &row;
  return nullptr;
}

// Whether the list holds the class as built.
bool IsLanded(const char* name) {
  for (const Entry& entry : kEntries)
    if (entry.kind == EntryKind::Class && std::string(entry.name) == name) return entry.landed;
  return false;
}

std::string Text(const zCString& text) { return std::string(text.GetText(), text.GetLength()); }

std::vector<zUInt32> KeyOf(const zCMetaClass* meta) {
  zSMetaTypeKey key;
  meta->AppendTypeKey(key);
  return std::vector<zUInt32>(key.m_auCodes, key.m_auCodes + key.m_u8Count);
}

zSMetaTypeKey Key(std::initializer_list<zUInt32> codes) {
  zSMetaTypeKey key;
  for (zUInt32 code : codes) key.Append(code, false);
  return key;
}

constexpr zUInt32 kPointerMetaTypeCode = 0x7ce80b;
constexpr zUInt32 kGoPtrClassId = 0x22e97d6;

// The main unit's rows held for later, with the ids its own table gives them: no game class may
// take one of them, though no meta class carries them yet. Built classes are checked in the registry.
const std::pair<const char*, zUInt32> kMainHeldIds[] = {
    {"zCVhPanelBlink", 0x2c27bdb}, {"zCVhButton", 0x4efc52f}, {"zCVhRunWarmupStartingShipHex", 0x19cf1026},
    {"zCVhRunWarmup", 0x2c8b2df}, {"zI3dParticleEffectorSetting", 0x4bc30aa},
    {"zI3dParticleEffector", 0x1da1d4}, {"zC3dParticleEffectorConstraintZone", 0x6d4ffd8},
    {"zC3dParticleEffectorConstraintZoneSettings", 0x6d4ffe8}, {"zC3dParticleEffectorGravityPoint", 0x6ed082e},
    {"zC3dParticleEffectorGravityPointSettings", 0x6ed0aee}, {"zC3dParticleEffectorCollisionPlane", 0x81d30aa},
    {"zC3dParticleEffectorCollisionPlaneSettings", 0x81d30ae}, {"zC3dParticleEffectorDamping", 0x6ed12ab},
    {"zC3dParticleEffectorDampingSettings", 0x6ed12b4}, {"zC3dParticleEffectorForceField", 0x16ae},
    {"zC3dParticleEffectorForceFieldSettings", 0x4bc310b}, {"zC3dParticleEffectorOrientWithSpeed", 0x6133a49},
    {"zC3dParticleEffectorOrientWithSpeedSettings", 0x6133a4b}, {"zC3dParticleEffectorForceOrient", 0x82775bf},
    {"zC3dParticleEffectorForceOrientSettings", 0x82775c0}, {"zC3dParticleEffectorColorRamp", 0x4bf3b0e},
    {"zC3dParticleEffectorColorRampSettings", 0x4bf3b3d}, {"zC3dParticleEffectorSizeRamp", 0x4bf3b7d},
    {"zC3dParticleEffectorSizeRampSettings", 0x4bf3b83}, {"zC3dParticleEffectorSizeConstant", 0x81d6781},
    {"zC3dParticleEffectorSizeConstantSettings", 0x81d6782}, {"zC3dParticleEffectorSelfRotate", 0x4bf36be},
    {"zC3dParticleEffectorSelfRotateSettings", 0x4bf374a}, {"zC3dParticleEffectorFadeWithLife", 0x16b0},
    {"zC3dParticleEffectorFadeWithLifeSettings", 0x4bcce27},
    {"zC3dParticleEffectorApplyParentColor", 0x6d24bed},
    {"zC3dParticleEffectorApplyParentColorSettings", 0x6d24bf1},
    {"zC3dParticleEffectorColorRampOld", 0x2102c04}, {"zC3dParticleEffectorSizeRampOld", 0x22bfb6d},
    {"zC3dParticleModSizeWithLifeOld", 0x16b3}, {"zCPartHolder3dObject", 0x780088},
    {"zI3dParticleRendererSetting", 0x4bf4881}, {"zI3dParticleRenderer", 0x4bf487f},
    {"zI3dParticleEmitterSetting", 0x4bcc4da}, {"zI3dParticleEmitter", 0x4bcc543},
    {"zCParticleEmittersSettings", 0x4bcc42b}, {"zCParticleModifiersSettings", 0x4bc3640},
    {"zCParticleRenderersSettings", 0x4bf47aa}, {"zC3dParticleEffect", 0x4dd7318},
    {"zC3dParticleEffectSetting", 0x4dd72fd}, {"zCParticlesEmitter3dObject", 0x5a18eaf},
    {"zCParticlesEmitterLegacy3dObject", 0x16b4}, {"zCGoCptParticle", 0x3dfbf0}, {"zCGoCpt3dIcon", 0x8e4ee1},
    {"zCVhRunCollisionManager", 0x28cc61e}, {"zCVhCollisionSettings", 0x2bd76e8}, {"zCBasicHexNode", 0x1e6d},
    {"zCVhGlobalPositioningNode", 0x5f05a1d}, {"zCVhManualMesh", 0x88d068},
    {"zCVhShipHexSpecialAbility", 0x2b73044}, {"zCVhShipHexSpecialAbilitySettings", 0x2bbc424},
    {"zCVhShipHexSpecialAbilityRt", 0x2e98ae4}, {"zCVhShipHexSettings", 0x2b93128}, {"zCVhShipHex", 0x47544cb},
    {"zICineBloc", 0x1391cfc}, {"zCCinematic", 0x1391c54}, {"zCGoCptCinematic", 0x1671c44},
    {"zCCinematicGo", 0x19d9234}, {"zCVhLibraryGo", 0x2e6c916}, {"zCVhToolTipRunThreatDesc", 0x2dcd114},
    {"zCVhToolTipTrackDesc", 0x2dd9464}, {"zCVhToolTipMissionDesc", 0x2e5125c},
    {"zCVhToolTipPictoDesc", 0x2e9f074}, {"zCVhToolTipReputation", 0x2caf6c4},
    {"zCVhToolTipSpaceCredit", 0x2e05384}, {"zCVhToolTip", 0x50ae61b}, {"zCVhTrackKeyGo", 0x3f1389},
    {"zCVhSpawn", 0x2c62943}, {"zCVhWaypointUserData", 0x28658ca}, {"zCVhWaypoint", 0x2867756},
    {"zCVhSpawnWaypoint", 0x194b7c8e}, {"zCVhSpawnData", 0x2c7741f}, {"zCVhShipSettings", 0x2b8d567},
    {"zCVhShip", 0x4746c99}, {"zCVhPatternWaypoint", 0x75a974e}, {"zCVhPatternData", 0x2c7f24b},
    {"zCVhSteeringDef", 0x2a5be4a}, {"zCVhLocator", 0x7df710}, {"zCVhParticlesOnLocator", 0x88f778},
    {"zCVhParticlesOnPath", 0x52aeaac}, {"zCVhAIShipSettings", 0x2e99eb3}, {"zCVhAIShip", 0x477ab93},
    {"zIVhShipGo", 0x3fe8d1}, {"zCVhAIShipGo", 0x1cce51}, {"zCVhRunEntityGroupSettings", 0x2d9593b},
    {"zCVhRunEntityGroup", 0x4bb87b9}, {"zCVhRunEntityGroupGo", 0x5ed0751}, {"zCVhRunTrackZone", 0x2c61780},
    {"zCVhTrackZoneGo", 0x293ccdd}, {"zCVhRunCamera", 0xb3368e}, {"zCVhTrackObjectiveGo", 0x2935a05},
    {"zCVhRunPlay", 0x2c89e8f}, {"zCVhRunScore", 0x2c9794f}, {"zCVhRunData", 0x88c258},
    {"zCVhRunGs", 0x295cef5}, {"zCVhProjectileManager", 0x54863ae}, {"zCVhBonusManager", 0x4f82c86},
    {"zCVhHelpbook", 0x2c8b6e2}, {"zCVhGameUiManager", 0x4d47a15}, {"zCVhMessageBoxManager", 0x292049d},
    {"zCVhMessageBox", 0x2938755}, {"zCVhTrackBkgKey", 0x19d4d0ce}, {"zCVhRunTrack", 0x2fa54fe},
    {"zCVhAbilityLauncher", 0x2c60a03}, {"zCVhRunManager", 0x3fb4656}, {"zCVhGameScene", 0x22b2},
    {"zCVhGame", 0x27c6e78}, {"zCVhLoadingScreen", 0x67074d1}, {"zCVhRootGs", 0x26e9bcd},
    {"zGlEngine", 0x1774},
};

// ---------------------------------------------------------------------------------------------------
// The list as written

TEST(zGameUnitTypes, TheListHoldsTheGamesEntriesInItsQueueOrder) {
  ASSERT_EQ(std::size(kEntries), 176u);
  std::vector<std::string> classes;
  int goPtrs = 0;
  // Every entry other than a class of the table, grouped under the class it follows.
  std::vector<std::pair<std::string, std::vector<std::string>>> runs;
  std::string previous;
  for (const Entry& entry : kEntries) {
    const std::string name = entry.name;
    if (entry.kind == EntryKind::Class && name != "zIGoPtr") {
      classes.push_back(name);
      previous = name;
      continue;
    }
    goPtrs += name == "zIGoPtr";
    if (runs.empty() || runs.back().first != previous) runs.push_back({previous, {}});
    const char* kinds[] = {"", "Vector ", "Buffer ", "ResourceRef "};
    runs.back().second.push_back(kinds[int(entry.kind)] + name);
  }
  EXPECT_EQ(goPtrs, 15);
  ASSERT_EQ(classes.size(), 153u);
  EXPECT_EQ(std::set<std::string>(classes.begin(), classes.end()).size(), 153u) << "a class is listed twice";
  for (size_t i = 0; i < std::size(kRows); ++i) EXPECT_EQ(classes[i], kRows[i].name) << i;
  for (const std::string& name : classes) EXPECT_EQ(FindMainRow(name), nullptr) << name << " is the main unit's";

  const std::string g = "zIGoPtr";
  const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
      {"zCVh2dHandle",
       {"Vector zCVhTrackBkgKey", g, "Vector zCVhMissionStartingAbility", "ResourceRef zCGeometry", g, g, g, g,
        "Buffer zCVhTrackBkgKey", "Buffer zCVhMissionStartingAbility"}},
      {"zCVhCameraSettingsGo", {g, g, g, g, g, g, "Vector zCVhPatternWaypoint", "Buffer zCVhPatternWaypoint"}},
      {"zCVhStartMenuBoard", {g, "ResourceRef zCMusic"}},
      {"zCVhProjectileMissileGo", {g, g, g}},
  };
  EXPECT_EQ(runs, expected);
}

TEST(zGameUnitTypes, CompositesFollowTheirElementClassesAndLandWithThem) {
  std::set<std::string> before;  // the classes of this list queued so far
  std::map<std::string, size_t> vectors;
  for (size_t i = 0; i < std::size(kEntries); ++i) {
    const Entry& entry = kEntries[i];
    SCOPED_TRACE(std::to_string(i) + " " + entry.name);
    if (entry.kind == EntryKind::Class) {
      before.insert(entry.name);
      // The pointer base is the main unit's class, built there: every entry of it here is landed.
      if (std::string(entry.name) == "zIGoPtr") {
        EXPECT_TRUE(entry.landed && FindMainRow("zIGoPtr")->built);
      }
      continue;
    }
    // A composite reads its element's meta class: the element is queued earlier, by this list or
    // by the main unit's, and the composite lands when the element does.
    const zSMainUnitRow* main = FindMainRow(entry.name);
    ASSERT_TRUE(before.count(entry.name) || main) << "the element is queued after its composite";
    EXPECT_EQ(entry.landed, main ? main->built : IsLanded(entry.name));
    if (entry.kind == EntryKind::Vector) vectors[entry.name] = i;
    if (entry.kind == EntryKind::Buffer) {
      ASSERT_TRUE(vectors.count(entry.name)) << "a buffer before its vector";
      EXPECT_LT(vectors[entry.name], i);
    }
  }
  EXPECT_EQ(vectors.size(), 3u);
}

// ---------------------------------------------------------------------------------------------------
// The table as data

TEST(zGameUnitTable, TheTableHoldsTheGamesClassesWithTheirCountsAndParentsFirst) {
  zStartProgramRegistry();
  ASSERT_EQ(std::size(kRows), 153u);
  std::map<std::string, size_t> index;
  std::set<zUInt32> ids;
  std::map<Group, int> groups;
  std::map<int, int> staticConstructors;
  std::vector<std::string> roots, abstract, fixed, versions;
  for (size_t i = 0; i < std::size(kRows); ++i) {
    const Row& row = kRows[i];
    SCOPED_TRACE(row.name);
    EXPECT_TRUE(index.emplace(row.name, i).second) << "listed twice";
    EXPECT_TRUE(ids.insert(row.id).second) << "an id taken twice";
    ++groups[row.group];
    ++staticConstructors[row.staticConstructor.kind];
    if (std::string(row.parent) == "zCNullClass") roots.push_back(row.name);
    if (row.group == Group::E) abstract.push_back(row.name);
    if (row.dynamic == Dynamic::Fixed) fixed.push_back(row.name);
    if (row.staticConstructor.kind == StaticConstructor::kVersion) {
      versions.push_back(std::to_string(row.staticConstructor.major) + "." + std::to_string(row.staticConstructor.minor));
    }
    // A parent of the game's comes first; any other parent is the main unit's or the engine's.
    const auto parent = index.find(row.parent);
    if (FindTableRow(row.parent)) {
      EXPECT_NE(parent, index.end()) << "listed before its parent " << row.parent;
    } else {
      EXPECT_TRUE(std::string(row.parent) == "zCNullClass" || FindMainRow(row.parent) || zTestFindClass(row.parent))
          << "the parent " << row.parent << " is nobody's class";
    }
  }
  EXPECT_EQ(roots.size(), 11u);
  EXPECT_EQ(abstract, (std::vector<std::string>{"zIVhRunEntityGo", "zIVhProjectileGo", "zIVhShipHexGo"}));
  EXPECT_EQ(fixed, (std::vector<std::string>{"zIVhAbility", "zCVhCardDesc", "zCVhOption", "zCVhLogbook", "zCVhWeaponController"}));
  EXPECT_EQ(groups, (std::map<Group, int>{{Group::A, 19}, {Group::B, 109}, {Group::C, 2}, {Group::D, 20}, {Group::E, 3}}));
  EXPECT_EQ(staticConstructors, (std::map<int, int>{{StaticConstructor::kOwn, 94}, {StaticConstructor::kNone, 50},
                                                     {StaticConstructor::kVersion, 9}}));
  EXPECT_EQ(std::count(versions.begin(), versions.end(), "1.1"), 8);
  EXPECT_EQ(versions.size() - 8, 1u);
  EXPECT_EQ(FindTableRow("zCVhShipHexSentry")->staticConstructor.minor, 0);
  EXPECT_EQ(FindTableRow("zCVhShipHexSentry")->staticConstructor.kind, StaticConstructor::kVersion);
}

TEST(zGameUnitTable, NoGameIdIsTakenByAClassOfTheMainUnitOrTheEngine) {
  const zSProgramStartup& startup = zStartProgramRegistry();
  std::map<zUInt32, std::string> table;
  for (const Row& row : kRows) table[row.id] = row.name;
  for (const auto& [name, id] : kMainHeldIds) {
    EXPECT_EQ(table.count(id), 0u) << name << " holds " << id;
    EXPECT_EQ(FindTableRow(name), nullptr) << name;
  }
  // Containers and typed references carry their template's id and tell themselves apart by key.
  for (zCMetaClass* meta : startup.m_vAfterStart) {
    const auto found = table.find(meta->GetId());
    if (found != table.end()) {
      EXPECT_EQ(Text(meta->GetName()), found->second) << "takes the id of a game class";
    }
  }
}

// ---------------------------------------------------------------------------------------------------
// Landed rows against their meta classes

// What is wrong with the landed class against its row; empty when nothing is.
std::vector<std::string> CheckLandedRow(const Row& row, const zSProgramStartup& startup) {
  std::vector<std::string> problems;
  zCMetaClass* meta = zTestFindClass(row.name);
  if (!meta) return {"landed, yet no class of that name is built"};
  if (meta->GetId() != row.id) problems.push_back("another class id");
  const std::string parent = meta->GetParent() ? Text(meta->GetParent()->GetName()) : "zCNullClass";
  if (parent != row.parent) problems.push_back("reflected parent " + parent);
  if (meta->HasFlags(zMETA_ABSTRACT) != (row.group == Group::E)) problems.push_back("abstract flag 0x40 wrong");
  const bool constructs = row.group == Group::A || row.group == Group::B;
  const bool copies = row.group == Group::A || row.group == Group::C;
  if ((meta->m_pfnConstruct != nullptr) != constructs) problems.push_back("construct callback against its group");
  if ((meta->m_pfnCopy != nullptr) != copies) problems.push_back("copy callback against its group");
  if (!meta->m_pfnDestroy) problems.push_back("no destroy callback");
  if (meta->m_pfnEquals || meta->m_pfnAssign) problems.push_back("an assign or compare callback");
  if ((meta->m_pfnClassOf != nullptr) != (row.dynamic == Dynamic::Object)) problems.push_back("dynamic-class kind");
  const auto at = std::find(startup.m_vBuilt.begin(), startup.m_vBuilt.end(), meta);
  if (at == startup.m_vBuilt.end()) {
    problems.push_back("not built by the start-up");
    return problems;
  }
  const bool hasStaticConstructor = startup.m_vStaticConstructors[size_t(at - startup.m_vBuilt.begin())] != nullptr;
  if (hasStaticConstructor != (row.staticConstructor.kind != StaticConstructor::kNone)) {
    problems.push_back("static-constructor entry against its row");
  }
  // None leaves the version the meta class starts with, 1.0.
  const zSVersionPair version = meta->GetVersion();
  if (row.staticConstructor.kind != StaticConstructor::kOwn &&
      (version.m_u16Major != row.staticConstructor.major || version.m_u16Minor != row.staticConstructor.minor)) {
    problems.push_back("version " + std::to_string(version.m_u16Major) + "." + std::to_string(version.m_u16Minor));
  }
  return problems;
}

TEST(zGameUnitTable, EveryLandedGameClassIsBuiltAsItsRowSaysAndTheRestAreListedAsLater) {
  const zSProgramStartup& startup = zStartProgramRegistry();
  int landed = 0;
  std::string later;
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    if (!IsLanded(row.name)) {
      EXPECT_EQ(zTestFindClass(row.name), nullptr) << "built, yet its row is held for later";
      EXPECT_EQ(zCMetaClassLister::Get().FindById(row.id), nullptr) << "its id is built under another name";
      later += std::string(" ") + row.name;
      if (kGameTableComplete) ADD_FAILURE() << "the table is complete, yet the class is not built";
      continue;
    }
    ++landed;
    for (const std::string& problem : CheckLandedRow(row, startup)) ADD_FAILURE() << problem;
  }
  std::cout << "game: " << landed << " of " << std::size(kRows) << " classes landed\n";
  if (!later.empty()) std::cout << "[ later    ] game classes still to come:" << later << "\n";
}

// The checks themselves, on the engine's classes that have one trait each of the groups: a class
// whose check passed everything would let a landed row through whatever it is.
TEST(zGameUnitTable, TheRowCheckTellsEachWrongColumn) {
  const zSProgramStartup& startup = zStartProgramRegistry();
  // zCFloatGameVar: constructible, never copied, an object class with a static constructor of its
  // own, child of zIGameVar.
  const Row right{"zCFloatGameVar", zTestFindClass("zCFloatGameVar")->GetId(), "zIGameVar", Group::B, Dynamic::Object, Own};
  EXPECT_TRUE(CheckLandedRow(right, startup).empty());
  const struct {
    Row row;
    const char* problem;
  } cases[] = {
      {{right.name, right.id + 1, right.parent, right.group, right.dynamic, right.staticConstructor}, "another class id"},
      {{right.name, right.id, "zISerializable", right.group, right.dynamic, right.staticConstructor}, "reflected parent zIGameVar"},
      {{right.name, right.id, right.parent, Group::A, right.dynamic, right.staticConstructor}, "copy callback against its group"},
      {{right.name, right.id, right.parent, Group::D, right.dynamic, right.staticConstructor}, "construct callback against its group"},
      {{right.name, right.id, right.parent, Group::E, right.dynamic, right.staticConstructor}, "abstract flag 0x40 wrong"},
      {{right.name, right.id, right.parent, right.group, Dynamic::Fixed, right.staticConstructor}, "dynamic-class kind"},
      {{right.name, right.id, right.parent, right.group, right.dynamic, None}, "static-constructor entry against its row"},
      {{right.name, right.id, right.parent, right.group, right.dynamic, Version(1, 1)}, "version 1.0"},
      {{"zCNoSuchGameClass", right.id, right.parent, right.group, right.dynamic, Own}, "landed, yet no class of that name is built"},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> problems = CheckLandedRow(c.row, startup);
    EXPECT_NE(std::find(problems.begin(), problems.end(), c.problem), problems.end()) << c.problem;
  }
}

// ---------------------------------------------------------------------------------------------------
// The queue

// The meta class a landed entry stands for, found the way a file finds it: a class by its name, a
// composite by its key over its element's id.
zCMetaClass* FindEntryType(const Entry& entry) {
  zCMetaClassLister& lister = zCMetaClassLister::Get();
  const zCMetaClass* named = lister.FindByNameExact(zCStringView::FromSz(entry.name));
  if (!named) return nullptr;
  const zUInt32 id = named->GetId();
  switch (entry.kind) {
    case EntryKind::Class: return const_cast<zCMetaClass*>(named);
    case EntryKind::Vector: return lister.FindByKey(Key({zCLASSID_VECTOR, zVECTOR_KEY_CODE, kPointerMetaTypeCode, id}));
    case EntryKind::Buffer: return lister.FindByKey(Key({zCLASSID_BUFFER, kPointerMetaTypeCode, id}));
    case EntryKind::ResourceRef: return lister.FindByKey(Key({zCLASSID_TYPED_RESOURCE_REF, id}));
  }
  return nullptr;
}

TEST(zGameUnitTypes, TheGameListIsQueuedLastAndItsEntriesStartPending) {
  zRunInAFreshProcess([] {
    std::vector<const Entry*> landed;
    for (const Entry& entry : kEntries) {
      if (entry.landed) landed.push_back(&entry);
    }
    // Before the first phase the cached pointers of the list's types, the typed references' own
    // ones included, hold the pending mark.
    EXPECT_EQ(zCTResourceRef<zCGeometry>::GetCachedMetaClass(), zMetaClassPending());
    EXPECT_EQ(zCTResourceRef<zCMusic>::GetCachedMetaClass(), zMetaClassPending());
    EXPECT_EQ(zIGoPtr::GetCachedMetaClass(), zMetaClassPending());
    std::vector<zFnMetaClassGetter> pending;
    for (zFnMetaClassGetter getter : zCMetaClassLister::Get().GetPendingGetters()) pending.push_back(getter);
    ASSERT_GE(pending.size(), landed.size());

    // The queue ends with the list's landed entries, in order: each queued getter answers the type
    // its entry names.
    zStartProgramRegistry();
    const size_t first = pending.size() - landed.size();
    for (size_t i = 0; i < landed.size(); ++i) {
      zCMetaClass* expected = FindEntryType(*landed[i]);
      EXPECT_TRUE(zIsBuiltMetaClass(expected)) << i << " " << landed[i]->name;
      EXPECT_EQ(pending[first + i](), expected) << i << " " << landed[i]->name;
    }

    // Fifteen entries, one class: every lookup of the pointer base finds the one meta class.
    int goPtrs = 0;
    for (zCMetaClass* meta : zCMetaClassLister::Get().GetClasses()) goPtrs += meta->GetId() == kGoPtrClassId;
    EXPECT_EQ(goPtrs, 1);
    EXPECT_EQ(zCMetaClassLister::Get().FindByKey(Key({kGoPtrClassId})), zIGoPtr::GetCachedMetaClass());
  });
}

// ---------------------------------------------------------------------------------------------------
// Composite types

// An element class that stands in for the game's until they land.
class zCGameUnitTestElement : public zISerializable {
  Z_REFLECT_OBJECT(zCGameUnitTestElement, zISerializable, 0x7e5710a1, concrete)
};

// What is wrong with the vector and the buffer of pointers to the element after the start-up.
void CheckPointerContainers(zCMetaClass* vector, zCMetaClass* buffer, const zCMetaClass* element) {
  ASSERT_TRUE(zIsBuiltMetaClass(vector) && zIsBuiltMetaClass(buffer) && zIsBuiltMetaClass(element));
  const zUInt32 id = element->GetId();
  EXPECT_EQ(KeyOf(vector), (std::vector<zUInt32>{zCLASSID_VECTOR, zVECTOR_KEY_CODE, kPointerMetaTypeCode, id}));
  EXPECT_EQ(KeyOf(buffer), (std::vector<zUInt32>{zCLASSID_BUFFER, kPointerMetaTypeCode, id}));
  EXPECT_EQ(Text(vector->GetName()), "zCTVector<>");
  EXPECT_EQ(Text(buffer->GetName()), "zCTBuffer<>");
  EXPECT_EQ(vector->GetParent(), buffer);
  EXPECT_EQ(buffer->GetParent(), zGetCollectionBaseMetaClass());
  zCMetaClassLister& lister = zCMetaClassLister::Get();
  EXPECT_EQ(lister.FindByKey(Key({zCLASSID_VECTOR, zVECTOR_KEY_CODE, kPointerMetaTypeCode, id})), vector);
  EXPECT_EQ(lister.FindByKey(Key({zCLASSID_BUFFER, kPointerMetaTypeCode, id})), buffer);
}

void CheckObjectsProperty(const zCMetaClass* buffer) {
  ASSERT_EQ(buffer->GetProperties().GetCount(), 1u);
  EXPECT_EQ(Text(buffer->GetProperties()[0]->GetName()), "Objects");
  EXPECT_EQ(buffer->GetProperties()[0]->GetId(), zMEMBERID_BUFFER_OBJECTS);
}

void CheckResourceReference(zCMetaClass* reference, const char* name, zUInt32 resourceId) {
  ASSERT_TRUE(zIsBuiltMetaClass(reference));
  EXPECT_EQ(KeyOf(reference), (std::vector<zUInt32>{zCLASSID_TYPED_RESOURCE_REF, resourceId}));
  EXPECT_EQ(Text(reference->GetName()), name);
  EXPECT_TRUE(reference->IsKindOf(zCResourceRef::GetCachedMetaClass()));
  EXPECT_EQ(zCMetaClassLister::Get().FindByKey(Key({zCLASSID_TYPED_RESOURCE_REF, resourceId})), reference);
}

TEST(zGameUnitTypes, CompositeTypesAnswerTheirKeysParentsAndPropertiesThroughTheStartUp) {
  zRunInAFreshProcess([] {
    // The stand-in element and its containers are queued after the program's lists, as the game's
    // are; the vector is built early, before the first phase, as a getter called on demand would.
    const zSMetaTypeAnnouncement rows[] = {zTMetaAnnouncement<zCGameUnitTestElement>(),
                                           zTMetaAnnouncement<zCTArray<zCGameUnitTestElement*>>(),
                                           zTMetaAnnouncement<zTArrayBuffer<zCGameUnitTestElement*>>()};
    zAnnounceMetaTypes(rows);
    EXPECT_EQ(*rows[1].ppCache, zMetaClassPending());
    EXPECT_EQ(*rows[2].ppCache, zMetaClassPending());
    zCMetaClass* vector = zTGetVectorMetaClass<zCGameUnitTestElement*>();
    zCMetaClass* buffer = zTGetBufferMetaClass<zCGameUnitTestElement*>();
    EXPECT_EQ(vector->GetParent(), buffer) << "the vector builds its buffer first";
    EXPECT_EQ(buffer->GetParent(), nullptr) << "the buffer links under the collection base only in the first phase";

    zStartProgramRegistry();
    CheckPointerContainers(vector, buffer, zCGameUnitTestElement::GetCachedMetaClass());
    EXPECT_EQ(buffer->GetProperties().GetCount(), 0u) << "the property comes after the static constructors";

    // The game's landed composites, built from the list alone.
    std::vector<zCMetaClass*> buffers{buffer};
    for (const Entry& entry : kEntries) {
      if (!entry.landed || entry.kind != EntryKind::Vector) continue;
      SCOPED_TRACE(entry.name);
      zCMetaClass* gameVector = FindEntryType(entry);
      ASSERT_NE(gameVector, nullptr);
      CheckPointerContainers(gameVector, gameVector->GetParent(), zTestFindClass(entry.name));
      buffers.push_back(gameVector->GetParent());
    }
    CheckResourceReference(zCTResourceRef<zCGeometry>::GetCachedMetaClass(), "zCTResourceRef<zCGeometry>", 0x16b8);
    CheckResourceReference(zCTResourceRef<zCMusic>::GetCachedMetaClass(), "zCTResourceRef<zCMusic>", 0x1622);

    zRegisterBufferObjectProperties(true);
    for (const zCMetaClass* each : buffers) CheckObjectsProperty(each);
  });
}

// ---------------------------------------------------------------------------------------------------
// Game rows as they land

TEST(zGameUnitTable, NamedGameRowsAreFoundByTheirKeysAsTheyLand) {
  zStartProgramRegistry();
  const struct {
    zUInt32 id;
    const char* name;
    const char* parent;
    bool abstract;
    zUInt16 minor;  // of version 1.x after the static constructors
  } cases[] = {
      {0x4f990a5, "zCVhBoard", "zCUIWindow", false, 0},
      {0x66891, "zIVhShipHexGo", "zCPosRotGo", true, 1},
      {0x10d0a8f, "zCVhShipHexThruster", "zCVhShipHex", false, 1},
      {0x49accff, "zCVhShipHexSentry", "zCVhShipHex", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zCMetaClass* meta = zCMetaClassLister::Get().FindByKey(Key({c.id}));
    if (!IsLanded(c.name)) {
      EXPECT_EQ(meta, nullptr) << "nothing else answers the key";
      continue;
    }
    ASSERT_NE(meta, nullptr);
    EXPECT_EQ(Text(meta->GetName()), c.name);
    ASSERT_NE(meta->GetParent(), nullptr);
    EXPECT_EQ(Text(meta->GetParent()->GetName()), c.parent);
    EXPECT_EQ(meta->HasFlags(zMETA_ABSTRACT), c.abstract);
    EXPECT_EQ(meta->GetVersion().m_u16Major, 1);
    EXPECT_EQ(meta->GetVersion().m_u16Minor, c.minor);
  }
}

// A text file whose object table names the class by its name alone, without its id: the loader
// finds the class by name only because the list announced it. The file is what the text saver
// writes for an object made through the registry, with the id taken out of the table.
bool LoadsByName(const char* name) {
  zCMetaClass* meta = zTestFindClass(name);
  if (!meta) return false;
  auto* object = static_cast<zISerializable*>(zNewInstance(*meta));
  zCString saved;
  const bool wrote = object && zSaveSingleObjectToText(object, saved);
  if (object) zDeleteInstance(*meta, object);
  if (!wrote) return false;
  std::string text(saved.GetText(), saved.GetLength());
  const size_t entry = text.find("*SingleObject0=" + std::string(name) + "[");
  if (entry == std::string::npos) return false;
  const size_t open = text.find('[', entry);
  text.erase(open, text.find(']', open) + 1 - open);
  zISerializable* loaded = nullptr;
  if (!zLoadSingleObjectFromText(zCStringView(text.c_str(), zUInt32(text.size())), loaded) || !loaded) return false;
  const bool same = loaded->GetMetaClass() == meta;
  zDeleteInstance(*loaded->GetMetaClass(), loaded);
  return same;
}

TEST(zGameUnitTable, AFileNamingALandedGameClassLoadsInAFreshProcess) {
  zRunInAFreshProcess([] {
    // The stand-in element shows the load itself works: it is announced, never asked for.
    const zSMetaTypeAnnouncement rows[] = {zTMetaAnnouncement<zCGameUnitTestElement>()};
    zAnnounceMetaTypes(rows);
    zStartProgramRegistry();
    EXPECT_TRUE(LoadsByName("zCGameUnitTestElement"));
    EXPECT_FALSE(LoadsByName("zCNoSuchGameClass"));
    for (const Row& row : kRows) {
      if (!IsLanded(row.name) || (row.group != Group::A && row.group != Group::B)) continue;
      if (!zTestFindClass(row.name)->IsKindOf(zISerializable::GetCachedMetaClass())) continue;
      EXPECT_TRUE(LoadsByName(row.name)) << row.name;
    }
  });
}

}  // namespace zgameunit_test
