// The program's registry in a test program: the glue's static initialiser has announced the
// program's types; the first call here builds them as the program's start-up does (first phase,
// then static constructors) and keeps what the process looked like before and after the first
// phase, so that every test of the program sees the same start-up whatever runs first.
#pragma once

#include "common/reflection/zMetaBasicTypes.h"
#include "common/reflection/zMetaClassLister.h"
#include "common/reflection/zSerializable.h"
#include "zTestRegistry.h"

#include <string>
#include <vector>

struct zSProgramStartup {
  // Before the first phase.
  zUInt m_uClassesBefore = 0;
  std::vector<zFnMetaClassGetter> m_vPendingBefore;  // the announcement queue, in announcement order
  bool m_bSampleCachesPending = false;  // the cached pointers of a few announced types held the pending mark
  // After the first phase: the classes it built, in order, with their names as the phase left them
  // (the static constructors name some types only later).
  std::vector<zCMetaClass*> m_vBuilt;
  std::vector<std::string> m_vNamesAfterFirstPhase;
  // The static constructor recorded for each of them (null for none), which the start-up releases.
  std::vector<zFnStaticConstructor> m_vStaticConstructors;
  // After the static constructors: every class the start-up has built, before any test builds more.
  std::vector<zCMetaClass*> m_vAfterStart;
};

inline const zSProgramStartup& zStartProgramRegistry() {
  static const zSProgramStartup s_startup = [] {
    zSProgramStartup startup;
    zCMetaClassLister& lister = zCMetaClassLister::Get();
    startup.m_uClassesBefore = lister.GetClasses().GetCount();
    for (zFnMetaClassGetter getter : lister.GetPendingGetters()) startup.m_vPendingBefore.push_back(getter);
    const zCMetaClass* pending = zMetaClassPending();
    startup.m_bSampleCachesPending = zISerializable::GetCachedMetaClass() == pending &&
                                     zIMapStorage::GetCachedMetaClass() == pending &&
                                     zCNullClass::GetCachedMetaClass() == pending &&
                                     zTBasicType<zEBasicTypeId::zTimeT>::s_pMetaClass == pending && g_pVoidMetaClass == pending;
    lister.InitializeRegisteredMetaClasses();
    for (zCMetaClass* meta : lister.GetClasses()) {
      startup.m_vBuilt.push_back(meta);
      startup.m_vNamesAfterFirstPhase.emplace_back(meta->GetName().GetText(), meta->GetName().GetLength());
    }
    for (zUInt i = 0; i < lister.GetClasses().GetCount(); ++i) startup.m_vStaticConstructors.push_back(lister.GetStaticConstructor(i));
    lister.InvokeStaticConstructors();
    for (zCMetaClass* meta : lister.GetClasses()) startup.m_vAfterStart.push_back(meta);
    return startup;
  }();
  return s_startup;
}
