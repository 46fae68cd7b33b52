#include "reflect/zMainUnitRows.h"
#include "reflect/zProgramStartup.h"

#include "common/files/zResource.h"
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
  // buffer just before itself, so the buffer's own row finds it built, and a class announced by two
  // lists is built by the first.
  std::vector<zCMetaClass*> expected;
  const auto expect = [&expected](zCMetaClass* meta) {
    if (std::find(expected.begin(), expected.end(), meta) == expected.end()) expected.push_back(meta);
  };
  for (zFnMetaClassGetter getter : startup.m_vPendingBefore) {
    zCMetaClass* meta = getter();
    const auto* container = dynamic_cast<const zCContainerMetaClass*>(meta);
    if (container && container->GetContainerKind() == zEContainerKind::kVector) expect(meta->GetParent());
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
  zCMetaClass* logLevel = zSLogLevel::s_pMetaClass;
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
