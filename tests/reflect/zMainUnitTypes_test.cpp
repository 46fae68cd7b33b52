#include "reflect/zMainUnitRows.h"
#include "reflect/zProgramStartup.h"

#include "common/core/zLogCapture.h"
#include "common/files/zResource.h"
#include "common/math/zEditAccess.h"
#include "common/reflection/zContainerMetaClass.h"
#include "common/reflection/zReflect.h"
#include "common/reflection/zSerializable.h"
#include "engine/game/zGameAtom.h"
#include "engine/game/zGameVar.h"
#include "engine/game/zUniqueNameAccess.h"
#include "engine/scene/zGameCalls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

TEST(zMainUnitTypes, TheProgramsTypesAreQueuedBeforeTheEntryAndBuiltInAnnouncementOrder) {
  const zSProgramStartup& startup = zStartProgramRegistry();
  EXPECT_EQ(startup.m_uClassesBefore, 0u) << "nothing is built before the first phase";
  EXPECT_TRUE(startup.m_bSampleCachesPending);
  ASSERT_GE(startup.m_vPendingBefore.size(), 22u);
  EXPECT_EQ(startup.m_vPendingBefore[0], &zGetVoidMetaClass);
  EXPECT_EQ(startup.m_vPendingBefore[19], &zISerializable::GetStaticMetaClass);

  // Every announced type, and nothing else, in the order of the announcements: no class is built
  // ahead of its row as the parent of an earlier one. The exceptions are meant: a vector builds its
  // buffer just before itself, so the buffer's own row finds it built, a class announced by two
  // lists is built by the first, and a class whose parent only a later list announces (the
  // components unit's point-animation bloc on the cinematics unit's duration bloc) builds that
  // parent just before itself.
  std::vector<zCMetaClass*> expected;
  const auto expect = [&expected](zCMetaClass* meta) {
    if (std::find(expected.begin(), expected.end(), meta) == expected.end()) expected.push_back(meta);
  };
  std::vector<zCMetaClass*> announced;
  for (zFnMetaClassGetter getter : startup.m_vPendingBefore) announced.push_back(getter());
  for (size_t i = 0; i < announced.size(); ++i) {
    zCMetaClass* meta = announced[i];
    const auto* container = dynamic_cast<const zCContainerMetaClass*>(meta);
    zCMetaClass* parent = meta->GetParent();
    const bool parentLater = parent && std::find(announced.begin(), announced.begin() + i, parent) == announced.begin() + i &&
                             std::find(announced.begin() + i, announced.end(), parent) != announced.end();
    if ((container && container->GetId() == zCLASSID_VECTOR) || parentLater) expect(parent);
    expect(meta);
  }
  const std::vector<zCMetaClass*>& built = startup.m_vBuilt;
  ASSERT_EQ(built.size(), expected.size());
  for (size_t i = 0; i < built.size(); ++i) {
    EXPECT_EQ(built[i], expected[i]) << i << ": " << startup.m_vNamesAfterFirstPhase[i];
  }
}

TEST(zMainUnitTypes, TheMainUnitKeepsItsFixedOrderOf265Types) {
  const zSProgramStartup& startup = zStartProgramRegistry();
  const std::vector<std::string>& names = startup.m_vNamesAfterFirstPhase;
  const char* builtins[] = {"void",  "zCNullClass", "zDouble", "zFloat", "zInt8", "zUInt8", "zInt16",
                            "zUInt16", "zInt",      "zUInt",   "zInt64", "zUInt64", "zBool", "zChar",
                            "zCharW", "zSz",        "zSzW",    "zPtr",   "zTimeT"};
  ASSERT_EQ(std::size(builtins) + std::size(kMainUnitRows), 265u);
  ASSERT_GE(names.size(), std::size(builtins));
  for (size_t i = 0; i < std::size(builtins); ++i) EXPECT_EQ(names[i], builtins[i]) << i;

  // The built rows follow the built-in types directly, in the list's order; a row held for later
  // is built by nothing.
  std::set<std::string> seen;
  size_t next = std::size(builtins);
  for (const zSMainUnitRow& row : kMainUnitRows) {
    EXPECT_TRUE(seen.insert(row.name).second) << row.name << " is listed twice";
    if (!row.built) {
      EXPECT_EQ(zCMetaClassLister::Get().FindByNameExact(zCStringView::FromSz(row.name)), nullptr) << row.name;
      continue;
    }
    ASSERT_LT(next, names.size());
    EXPECT_EQ(names[next], row.name) << next;
    ++next;
  }
}

TEST(zMainUnitTypes, TheFirstClassesAreTheBuiltInsAndTheLogLevelIsNamedByItsStaticConstructor) {
  const zSProgramStartup& startup = zStartProgramRegistry();
  const std::vector<zCMetaClass*>& classes = startup.m_vBuilt;
  EXPECT_EQ(g_pVoidMetaClass, classes[0]);
  EXPECT_EQ(zCNullClass::GetCachedMetaClass(), classes[1]);
  EXPECT_EQ(zISerializable::GetCachedMetaClass(), classes[19]);
  zCMetaClass* resource = zIResource::GetCachedMetaClass();
  ASSERT_TRUE(zIsBuiltMetaClass(resource));
  EXPECT_TRUE(resource->HasFlags(zMETA_ABSTRACT));

  // The log-level enumeration is built with the rest, so its declaration runs in the start-up pass,
  // which names it.
  zCMetaClass* logLevel = zSLogLevelMetaType::s_pMetaClass;
  ASSERT_TRUE(zIsBuiltMetaClass(logLevel));
  for (size_t i = 0; i < classes.size(); ++i) {
    if (classes[i] == logLevel) {
      EXPECT_EQ(startup.m_vNamesAfterFirstPhase[i], "") << "named by its static constructor";
    }
  }
  EXPECT_TRUE(logLevel->GetName().Equals("zSLogLevel::EType"_zl));
  EXPECT_TRUE(logLevel->GetLabel().Equals("Log level"_zl));
  EXPECT_TRUE(zTestFindClass("zCLogGameCall")->GetLabel().Equals("Log"_zl));
}

TEST(zMainUnitTypes, TheAtomsTheVariablesAndTheNameAccessAreMadeOnlyWhenCreatableAndNeverCopied) {
  zStartProgramRegistry();
  const struct {
    const char* name;
    bool creatable;
    const char* label;
  } cases[] = {
      {"zIGameAtom", false, ""},
      {"zIGameComposite", false, ""},
      {"zIGameLeaf", false, ""},
      {"zIUniqueNameAccess", false, ""},
      {"zIGameVar", true, ""},
      {"zCFloatGameVar", true, "Float game variable"},
      {"zCUIntGameVar", true, "UInt game variable"},
      {"zCDelayGameVar", true, "Delay"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zCMetaClass* meta = zTestFindClass(c.name);
    ASSERT_NE(meta, nullptr);
    EXPECT_TRUE(meta->GetLabel().Equals(zCStringView::FromSz(c.label)));
    EXPECT_EQ(meta->HasFlags(zMETA_ABSTRACT), !c.creatable);
    void* object = zNewInstance(*meta);
    EXPECT_EQ(object != nullptr, c.creatable) << "made only when creatable";
    if (!object) continue;
    EXPECT_EQ(static_cast<zISerializable*>(object)->GetMetaClass(), meta);
    void* memory = meta->Alloc();
    EXPECT_EQ(meta->CopyConstruct(memory, object), nullptr) << "a variable is never copied";
    meta->Free(memory);
    zDeleteInstance(*meta, object);
  }
}

// The three pick descriptors only name their classes and place them in the tree: nothing is made
// through them, so their records hold no size, no object routines and no static constructor, and
// asking for an object answers null with one line naming the class.
TEST(zMainUnitTypes, ThePickDescriptorsArePlacedInTheTreeButHoldNoObject) {
  const zSProgramStartup& startup = zStartProgramRegistry();
  const zCMetaClassLister& lister = zCMetaClassLister::Get();
  const struct {
    const char* name;
    zUInt32 id;
    const char* parent;
  } cases[] = {
      {"zIPick3dAccess", 0x1f70a2, "zIAccess"},
      {"zCFuncPick3dAccess", 0x1f70a3, "zIPick3dAccess"},
      {"zCNoPick3dAdapter", 0x1d6719c, "zIPick3dAccess"},
  };
  ASSERT_EQ(startup.m_vStaticConstructors.size(), startup.m_vBuilt.size());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zCMetaClass* meta = lister.FindById(c.id);
    ASSERT_NE(meta, nullptr);
    EXPECT_TRUE(meta->GetName().Equals(zCStringView::FromSz(c.name)));
    EXPECT_NE(dynamic_cast<zCMetaClassBase*>(meta), nullptr) << "made by zCreateMetaClassBase";
    EXPECT_EQ(meta->GetSize(), 0u);
    EXPECT_EQ(meta->GetAlignment(), 0u);
    EXPECT_TRUE(meta->m_pfnConstruct == nullptr && meta->m_pfnCopy == nullptr && meta->m_pfnDestroy == nullptr);
    EXPECT_TRUE(meta->HasFlags(zMETA_ABSTRACT));
    EXPECT_FALSE(meta->HasFlags(zMETA_NATIVE));
    EXPECT_TRUE(meta->HasFlags(zMETA_DEFAULTS));
    EXPECT_TRUE(meta->GetIcon().Equals(zMETA_DEFAULT_CLASS_ICON));
    EXPECT_EQ(meta->GetAspects().GetCount(), 0u) << "no default aspect";
    ASSERT_NE(meta->GetParent(), nullptr);
    EXPECT_TRUE(meta->GetParent()->GetName().Equals(zCStringView::FromSz(c.parent)));
    const auto at = std::find(startup.m_vBuilt.begin(), startup.m_vBuilt.end(), meta);
    ASSERT_NE(at, startup.m_vBuilt.end());
    EXPECT_EQ(startup.m_vStaticConstructors[size_t(at - startup.m_vBuilt.begin())], nullptr);

    zCLogCapture log;
    EXPECT_EQ(zNewInstance(*meta), nullptr);
    EXPECT_EQ(meta->Alloc(), nullptr);
    const std::string written = log.Written();
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 2) << written;
    const std::string quoted = std::string("\"") + c.name + "\"";
    size_t named = 0;
    for (size_t from = 0; (from = written.find(quoted, from)) != std::string::npos; from += quoted.size()) ++named;
    EXPECT_EQ(named, 2u) << "each answer names the class: " << written;
    EXPECT_EQ(written.rfind("Error", 0), 0u) << written;
  }

  // The children stay linked under the interface, and an adapter still answers its own class.
  zCMetaClass* pick = zIPick3dAccess::GetCachedMetaClass();
  std::set<std::string> children;
  for (zCMetaClass* child = pick->GetChildren().m_pFirst; child; child = child->GetNextSibling()) {
    EXPECT_EQ(child->GetParent(), pick);
    children.insert(child->GetName().GetText());
  }
  for (const char* name : {"zCFuncPick3dAccess", "zCNoPick3dAdapter", "zCHeightMapPick3dAdapter"}) {
    EXPECT_EQ(children.count(name), 1u) << name;
  }
  zCNoPick3dAdapter adapter;
  EXPECT_EQ(pick->GetDynamicClass(static_cast<zIPick3dAccess*>(&adapter)), zCNoPick3dAdapter::GetCachedMetaClass());
}
