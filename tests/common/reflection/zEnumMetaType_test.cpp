/*
 * Checks that an enumeration declared by hand gets a metaclass of its own, placed under the shared
 * enum super type. zSTestLogLevel carries the declaration: its getter passes Declare to
 * zFindOrBuildEnumMetaType, and the values are then read back by index. The registry has to go
 * through both of its phases before the test looks anything up.
 */
#include "common/reflection/zEnumMetaType.h"

#include "common/reflection/zAccess.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The log levels, declared as the engine's code declares an enumeration (a copy of the test's own:
// the engine's levels are described on this floor by zSLogLevelMetaType).
struct zSTestLogLevel {
  enum EType { Trace, Debug, Info, Warn, Error, Fatal };

  // Holds the metaclass between calls of the getter below, which hands it to
  // zFindOrBuildEnumMetaType.
  static inline zCMetaClass* s_pMetaClass = nullptr;
  static void Declare(zCMetaClass* meta) {
    zNameEnumMetaType(meta, "zSLogLevel::EType"_zl, "Log level"_zl);
    // Ids run in step with the enumerators, from 2001 for Trace (0) to 2006 for Fatal (5); the
    // loop in the test relies on that.
    zDeclareEnumValue(meta, 2001, Trace, "zSLogLevel::Trace"_zl, "Trace"_zl);
    zDeclareEnumValue(meta, 2002, Debug, "zSLogLevel::Debug"_zl, "Debug"_zl);
    zDeclareEnumValue(meta, 2003, Info, "zSLogLevel::Info"_zl, "Info"_zl);
    zDeclareEnumValue(meta, 2004, Warn, "zSLogLevel::Warn"_zl, "Warn"_zl);
    zDeclareEnumValue(meta, 2005, Error, "zSLogLevel::Error"_zl, "Error"_zl);
    zDeclareEnumValue(meta, 2006, Fatal, "zSLogLevel::Fatal"_zl);
  }
  static zCMetaClass* GetStaticMetaClass() { return zFindOrBuildEnumMetaType(s_pMetaClass, 0x7E57B501, sizeof(EType), &Declare); }
};

}  // namespace

TEST(zCEnumMetaType, AnEnumerationIsDeclaredUnderTheEnumSuperType) {
  zAnnounceBuiltinMetaTypes();
  zAnnounceAccessMetaTypes();
  static const zSMetaTypeAnnouncement kRows[] = {Z_META_ANNOUNCE(zSTestLogLevel)};
  zAnnounceMetaTypes(kRows);
  zCMetaClassLister::Get().InitializeRegisteredMetaClasses();
  zCMetaClassLister::Get().InvokeStaticConstructors();

  zCMetaClass* super = zCMetaClassLister::Get().FindById(1754);
  ASSERT_NE(super, nullptr);
  EXPECT_EQ(std::string(super->GetName().GetText()), "zIEnumSuperType");
  EXPECT_EQ(std::string(super->GetLabel().GetText()), "Enum super type");
  EXPECT_TRUE(super->HasFlags(zMETA_ABSTRACT));
  EXPECT_EQ(super->GetParent(), nullptr);

  // The getter returns the general class type, so the cast also proves that a zCEnumMetaType was
  // built. The value records are reached through that type.
  auto* type = dynamic_cast<zCEnumMetaType*>(zSTestLogLevel::GetStaticMetaClass());
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->GetParent(), super);
  // The root aspect is the super type's own object, not an equal one; the next check rules out
  // that both are merely null.
  EXPECT_EQ(type->GetRootAspect(), super->GetRootAspect());
  EXPECT_NE(type->GetRootAspect(), nullptr);
  EXPECT_EQ(std::string(type->GetName().GetText()), "zSLogLevel::EType");
  EXPECT_EQ(std::string(type->GetLabel().GetText()), "Log level");
  EXPECT_EQ(type->GetSize(), 4u);
  const char* kNames[] = {"zSLogLevel::Trace", "zSLogLevel::Debug", "zSLogLevel::Info",
                          "zSLogLevel::Warn",  "zSLogLevel::Error", "zSLogLevel::Fatal"};
  ASSERT_EQ(type->GetValueCount(), 6u);
  for (zUInt i = 0; i < 6; ++i) {
    const zCMetaEnumValue* value = type->GetValueRecord(i);
    EXPECT_EQ(value->m_iValue, zInt32(i));
    // Index, value and id must agree: at i = 3 the record is Warn, with value 3 and id 2004.
    EXPECT_EQ(value->GetId(), 2001u + i);
    EXPECT_EQ(std::string(value->GetName().GetText()), kNames[i]);
    EXPECT_EQ(value->GetKind(), zMETA_KIND_ENUM_VALUE);
  }
  EXPECT_EQ(std::string(type->GetValueRecord(2)->GetLabel().GetText()), "Info");
  EXPECT_TRUE(type->GetValueRecord(5)->GetLabel().IsEmpty()) << "the short form leaves the value unlabelled";
}
