/*
 * Registers the program's init-term records from one table and routes each record's call to a
 * replaceable body. A record's callback is a CallBody instantiation that looks up its slot in
 * g_Bodies by the same index that selects its row in kRows. The slots begin with the bodies named
 * in DefaultBodies, and zSetInitTermBody can exchange them before or after the records are
 * registered.
 */
#include "engine/app/zInitTermTable.h"

#include "common/core/zFreeList.h"
#include "common/reflection/zContainerMetaClass.h"
#include "common/reflection/zDbAccess.h"
#include "common/reflection/zMetaClassLister.h"
#include "common/reflection/zMetaItem.h"
#include "common/reflection/zMetaMember.h"
#include "common/reflection/zStringFormatAccess.h"
#include "common/core/zInfoFeed.h"
#include "common/core/zPhysicalUnit.h"
#include "engine/app/zLanguage.h"
#include "engine/app/zLocalTextLanguage.h"
#include "engine/app/zPlatformInfoFeed.h"
#include "engine/app/zEngine.h"
#include "engine/app/zSystemText.h"

#include <utility>

namespace {

// What a record is constructed with besides its callback; the row's position in the table says
// which enumerator it belongs to.
struct zSInitTermRow {
  const zCharA* m_pszName;
  zUInt32 m_uPriority;
};

// Row i describes the enumerator of value i, so a row inserted, moved or removed here needs the
// same change in zEInitTerm, or bodies run under another record's name and priority. Too few rows
// still compile and leave null names with priority 0 at the end. Priorities fall down the table:
// _zInitTermUnits at 4001 comes before the static constructors at 4000, and those before the group
// at 3900.
constexpr zSInitTermRow kRows[zINIT_TERM_COUNT] = {
    {"_zCrashReportInstallation", 0xFFFFFFFFu},
    {"_zLogPlatformInfo", 10001u},
    {"_zInitTermAllFreeAlloctors", 10000u},
    {"_zInitLocalCurrentLanguage", 9999u},
    {"_zRegisterExeNameFeed", 9999u},
    {"_zInitTermModulesFromConfigFile", 9000u},
    {"_zLoadFbxDynamicModule", 8999u},
    {"_zLoadDefaultPhysicsModule", 8000u},
    {"_zLoadDefaultAudioModule", 8000u},
    {"_zSetIconMetaItemUserDataApi", 7001u},
    {"_zSetTreeViewAccessDefaultGetters", 7001u},
    {"_zCMetaClassListerInitializeRegisteredMetaClasses", 7000u},
    {"_zRegisterImportersIntoClasses", 6999u},
    {"_zCreateNativeStringFormatAccesses", 6000u},
    {"_zCreateNativeDbTypeAccesses", 6000u},
    {"_zCreateBasicUiHandlers", 6000u},
    {"_zCreateCollectionUiHandlers", 6000u},
    {"_zCreateColorUiHandlers", 6000u},
    {"_zRegisterDefaultEnumValuesUiHandler", 6000u},
    {"_zCreateKernelUiHandlers", 6000u},
    {"_zCreateMathSpecificAccessUiHandlers", 6000u},
    {"_zCreateResourceRefUiHandler", 6000u},
    {"_zCreateRootClassDefaultUiHandlers", 5000u},
    {"_zInitTermUnits", 4001u},
    {"_zCMetaClassListerInvokeStaticConstructors", 4000u},
    {"_zRegisterBufferObjectProperties", 3900u},
    {"zRegisterCollectionTvAdapter", 3900u},
    {"zRegisterPtrTvAdapter", 3900u},
    {"_zCreateExtentUnionUiHandlers", 3900u},
    {"_zCreateUniqueIdFieldsUiHandlers", 3900u},
    {"_zCreateMathAdditionnalAccessUiHandlers", 3900u},
    {"_zCreateEventTrackUiHandlers", 3900u},
    {"_zCreateLine3dUiHandlers", 3900u},
    {"_zLocalSentenceUiHandlers", 3900u},
    {"_zGamePtrUiHandler", 3900u},
    {"_zGoStateUiHandler", 3900u},
    {"_zRenderUiHandlers", 3900u},
    {"_zCreateGameCompositeUiHandlers", 3900u},
    {"_zGenerateDummyLabels", 3800u},
    {"_zInitTermMainContextStackInfoFeed", 3000u},
    {"_zInitTermNoStepInto", 3000u},
    {"_zInitTermLastMsErrorString", 3000u},
    {"_zInitTermDevCom", 3000u},
    {"_zInitTermAutoExpand", 3000u},
    {"_zInitTermVisualAssist", 3000u},
    {"_zInitTermLocalTextLanguageChangeNotifier", 3000u},
    {"_zUiModuleBuildInfos", 3000u},
    {"_zCleanOpenCloseMap", 3000u},
    {"_zFbxMemProcs", 3000u},
    {"_zFbxBuildInfos", 3000u},
    {"_zCineBuildInfos", 3000u},
    {"_zGameBuildInfos", 3000u},
    {"_zCTextureAdditionnalRscDependencies", 1500u},
    {"_zFbxAdditionnalRscDependencies", 1500u},
    {"_zCreateResourceRefUiPrefs", 1500u},
    {"_zInitTermImage", 1000u},
    {"_zSetAllSampleTestGoClassIcon", 999u},
    {"_zEngineMainInitTerm", 600u},
};

// A scoped enumerator does not convert to an array index by itself.
constexpr zSize Index(zEInitTerm eRecord) { return zSize(eRecord); }

// The bodies of this library; constant-initialised, so that a body installed by any unit's construct
// routine is kept whenever the records themselves are registered.
struct zSBodies {
  // One slot per record, indexed by zEInitTerm; null marks a record without a body. The struct
  // lets DefaultBodies return the array by value.
  zSInitTerm::zFnCallback m_apfn[zINIT_TERM_COUNT];
};

constexpr zSBodies DefaultBodies() {
  // The empty braces set every slot to null, so records not named below start without a body.
  zSBodies bodies{};
  bodies.m_apfn[Index(zEInitTerm::_zLogPlatformInfo)] = &zLogPlatformInfo;
  bodies.m_apfn[Index(zEInitTerm::_zInitTermAllFreeAlloctors)] = &zInitTermAllFreeAllocators;
  bodies.m_apfn[Index(zEInitTerm::_zInitLocalCurrentLanguage)] = &zInitLocalCurrentLanguage;
  bodies.m_apfn[Index(zEInitTerm::_zRegisterExeNameFeed)] = &zRegisterExeNameFeed;
  bodies.m_apfn[Index(zEInitTerm::_zSetIconMetaItemUserDataApi)] = &zInitTermIconUserDataApi;
  bodies.m_apfn[Index(zEInitTerm::_zCMetaClassListerInitializeRegisteredMetaClasses)] = &zInitTermMetaClassLister;
  bodies.m_apfn[Index(zEInitTerm::_zCreateNativeStringFormatAccesses)] = &zCreateNativeStringFormatAccesses;
  bodies.m_apfn[Index(zEInitTerm::_zCreateNativeDbTypeAccesses)] = &zCreateNativeDbTypeAccesses;
  bodies.m_apfn[Index(zEInitTerm::_zCMetaClassListerInvokeStaticConstructors)] = &zInitTermMetaStaticConstructors;
  bodies.m_apfn[Index(zEInitTerm::_zInitTermMainContextStackInfoFeed)] = &zMainContextStackInfoFeedInitTerm;
  bodies.m_apfn[Index(zEInitTerm::_zInitTermLastMsErrorString)] = &zFreeLastErrorCodeText;
  bodies.m_apfn[Index(zEInitTerm::_zInitTermUnits)] = &zInitTermUnits;
  bodies.m_apfn[Index(zEInitTerm::_zInitTermLocalTextLanguageChangeNotifier)] = &zInitTermLocalTextLanguage;
  bodies.m_apfn[Index(zEInitTerm::_zRegisterBufferObjectProperties)] = &zRegisterBufferObjectProperties;
  bodies.m_apfn[Index(zEInitTerm::_zGenerateDummyLabels)] = &zGenerateDummyLabels;
  bodies.m_apfn[Index(zEInitTerm::_zEngineMainInitTerm)] = &zEngineMainInitTerm;
  return bodies;
}

// constinit makes the compiler reject any initialiser that would have to run at start-up. Such a
// run could come after a zSetInitTermBody call and overwrite the body it installed.
constinit zSBodies g_Bodies = DefaultBodies();

template <zSize I>
void CallBody(bool bStart) {
  // The slot is read on each call, so a body installed after registration is still used, and one
  // exchanged between start and shut-down receives only the shut-down call.
  if (zSInitTerm::zFnCallback pfnBody = g_Bodies.m_apfn[I]) pfnBody(bStart);
}

// The pack expands to one record per index: I = 0 gives CallBody<0> with priority 0xFFFFFFFF, I =
// 1 gives CallBody<1> with 10001. The array is a function-local static, so it is built on the
// first call, later calls register nothing more, and the records stay alive until the program
// exits.
template <zSize... I>
void RegisterRecords(std::index_sequence<I...>) {
  // Array elements are built first to last: the registration order is the table's.
  static zSInitTerm s_aRecords[] = {zSInitTerm(&CallBody<I>, kRows[I].m_uPriority, kRows[I].m_pszName)...};
  (void)s_aRecords;
}

}  // namespace

// The returned body lets a caller put the old one back or call it from its own. eRecord must name
// a real record, as Count would index one past the array.
zSInitTerm::zFnCallback zSetInitTermBody(zEInitTerm eRecord, zSInitTerm::zFnCallback pfnBody) {
  zSInitTerm::zFnCallback pfnOld = g_Bodies.m_apfn[Index(eRecord)];
  g_Bodies.m_apfn[Index(eRecord)] = pfnBody;
  return pfnOld;
}

// The sequence runs from 0 to zINIT_TERM_COUNT - 1, so a new enumerator before Count gets its
// record without a change here.
void zConstructEngineInitTerms() { RegisterRecords(std::make_index_sequence<zINIT_TERM_COUNT>()); }
