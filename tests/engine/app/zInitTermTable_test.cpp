#include "engine/app/zInitTermTable.h"
#include "engine/app/zEngine.h"

#include "common/core/zFreeList.h"
#include "common/reflection/zMetaBasicTypes.h"
#include "common/reflection/zMetaItem.h"
#include "common/core/zCommandLine.h"
#include "engine/app/zEngineMain.h"
#include "engine/app/zLanguage.h"

#include "zTestProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

struct zSExpectedRecord {
  const char* pszName;
  zUInt32 uPriority;
};

// The program's records in start-up order.
const zSExpectedRecord kExpected[] = {
    {"_zCrashReportInstallation", 0xFFFFFFFFu},
    {"_zLogPlatformInfo", 10001},
    {"_zInitTermAllFreeAlloctors", 10000},
    {"_zInitLocalCurrentLanguage", 9999},
    {"_zRegisterExeNameFeed", 9999},
    {"_zInitTermModulesFromConfigFile", 9000},
    {"_zLoadFbxDynamicModule", 8999},
    {"_zLoadDefaultPhysicsModule", 8000},
    {"_zLoadDefaultAudioModule", 8000},
    {"_zSetIconMetaItemUserDataApi", 7001},
    {"_zSetTreeViewAccessDefaultGetters", 7001},
    {"_zCMetaClassListerInitializeRegisteredMetaClasses", 7000},
    {"_zRegisterImportersIntoClasses", 6999},
    {"_zCreateNativeStringFormatAccesses", 6000},
    {"_zCreateNativeDbTypeAccesses", 6000},
    {"_zCreateBasicUiHandlers", 6000},
    {"_zCreateCollectionUiHandlers", 6000},
    {"_zCreateColorUiHandlers", 6000},
    {"_zRegisterDefaultEnumValuesUiHandler", 6000},
    {"_zCreateKernelUiHandlers", 6000},
    {"_zCreateMathSpecificAccessUiHandlers", 6000},
    {"_zCreateResourceRefUiHandler", 6000},
    {"_zCreateRootClassDefaultUiHandlers", 5000},
    {"_zInitTermUnits", 4001},
    {"_zCMetaClassListerInvokeStaticConstructors", 4000},
    {"_zRegisterBufferObjectProperties", 3900},
    {"zRegisterCollectionTvAdapter", 3900},
    {"zRegisterPtrTvAdapter", 3900},
    {"_zCreateExtentUnionUiHandlers", 3900},
    {"_zCreateUniqueIdFieldsUiHandlers", 3900},
    {"_zCreateMathAdditionnalAccessUiHandlers", 3900},
    {"_zCreateEventTrackUiHandlers", 3900},
    {"_zCreateLine3dUiHandlers", 3900},
    {"_zLocalSentenceUiHandlers", 3900},
    {"_zGamePtrUiHandler", 3900},
    {"_zGoStateUiHandler", 3900},
    {"_zRenderUiHandlers", 3900},
    {"_zCreateGameCompositeUiHandlers", 3900},
    {"_zGenerateDummyLabels", 3800},
    {"_zInitTermMainContextStackInfoFeed", 3000},
    {"_zInitTermNoStepInto", 3000},
    {"_zInitTermLastMsErrorString", 3000},
    {"_zInitTermDevCom", 3000},
    {"_zInitTermAutoExpand", 3000},
    {"_zInitTermVisualAssist", 3000},
    {"_zInitTermLocalTextLanguageChangeNotifier", 3000},
    {"_zUiModuleBuildInfos", 3000},
    {"_zCleanOpenCloseMap", 3000},
    {"_zFbxMemProcs", 3000},
    {"_zFbxBuildInfos", 3000},
    {"_zCineBuildInfos", 3000},
    {"_zGameBuildInfos", 3000},
    {"_zCTextureAdditionnalRscDependencies", 1500},
    {"_zFbxAdditionnalRscDependencies", 1500},
    {"_zCreateResourceRefUiPrefs", 1500},
    {"_zInitTermImage", 1000},
    {"_zSetAllSampleTestGoClassIcon", 999},
    {"_zEngineMainInitTerm", 600},
};
static_assert(sizeof(kExpected) / sizeof(kExpected[0]) == 58);

TEST(zInitTermTable, TheFiftyEightRecordsStartInTheTablesOrder) {
  // The list a new process builds: the sort orders records registered since the last sort, so
  // one sorted by an earlier engine main would not show the registration order.
  zRunInAFreshProcess([] {
    ASSERT_EQ(zINIT_TERM_COUNT, 58u);
    zConstructEngineInitTerms();
    zConstructEngineInitTerms();  // a unit registers its records once
    zSInitTermList* pList = zInitTermGetList();
    ASSERT_NE(pList, nullptr);
    ASSERT_EQ(pList->m_uCount, 58u);

    zInitTermSort();
    const zSInitTerm* pRecord = pList->m_pFirst;
    for (zUInt32 i = 0; i < 58; ++i, pRecord = pRecord->m_pNext) {
      ASSERT_NE(pRecord, zInitTermEnd());
      EXPECT_STREQ(pRecord->m_pszName, kExpected[i].pszName) << i;
      EXPECT_EQ(pRecord->m_uPriority, kExpected[i].uPriority) << i;
    }
    EXPECT_EQ(pRecord, zInitTermEnd());
  });
}

// The pools' and the registry's records run their bodies without any unit installing them.
TEST(zInitTermTable, TheStartUpPassMakesThePoolsLiveAndBuildsTheRegistryWhichTheShutDownPassTearsDown) {
  zAnnounceBuiltinMetaTypes();  // "void", the null class and the seventeen basic types
  zConstructEngineInitTerms();
  zInitTermSort();
  zInitTermRunAll(true);
  EXPECT_TRUE(zAreFreeListAllocatorsLive());
  EXPECT_EQ(zGetIconUserDataApi(), &zGetDefaultIconUserDataApi());
  zCMetaClassLister& lister = zCMetaClassLister::Get();
  // The nineteen announced types, and the narrow string that the database accesses attach to.
  ASSERT_EQ(lister.GetClasses().GetCount(), 20u);
  EXPECT_EQ(lister.FindById(0x10cca8a)->GetAdapters().m_uCount, 1u);
  EXPECT_EQ(lister.GetClasses()[3]->GetAdapters().m_uCount, 2u) << "zFloat: its string-format and database accesses";
  EXPECT_TRUE(lister.GetClasses()[1]->HasFlags(zMETA_DEFAULTS));
  EXPECT_EQ(lister.GetPendingGetters().GetCount(), 0u) << "released once the static constructors have run";

  zInitTermRunAll(false);
  EXPECT_TRUE(lister.IsDestroyed());
  EXPECT_FALSE(zAreFreeListAllocatorsLive());
}

std::string g_trace;
void EngineBody(bool bStart) {
  // The language is set by an earlier record of the same pass.
  g_trace += std::string(bStart ? "engine+ " : "engine- ") + zGetCurrentLanguageCode().GetText() + " ";
}
void ImageBody(bool bStart) { g_trace += bStart ? "image+ " : "image- "; }
int Handler(void*, zCCommandLine*) {
  g_trace += "handler ";
  return 0;
}

TEST(zInitTermTable, InstalledBodiesRunInTheEngineMainsPassesAfterTheStartUpLanguage) {
  unsetenv("LANGUAGE");
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  unsetenv("LANG");
  g_trace.clear();
  // Bodies may be installed before or after the records are registered; the ones they replace go
  // back at the end, for the tests that run the engine main after this one.
  const zSInitTerm::zFnCallback pfnEngineMain = zSetInitTermBody(zEInitTerm::_zEngineMainInitTerm, EngineBody);
  EXPECT_EQ(pfnEngineMain, &zEngineMainInitTerm);
  zConstructEngineInitTerms();
  const zSInitTerm::zFnCallback pfnImage = zSetInitTermBody(zEInitTerm::_zInitTermImage, ImageBody);
  struct zSRestore {
    zSInitTerm::zFnCallback pfnEngineMain, pfnImage;
    ~zSRestore() {
      zSetInitTermBody(zEInitTerm::_zEngineMainInitTerm, pfnEngineMain);
      zSetInitTermBody(zEInitTerm::_zInitTermImage, pfnImage);
    }
  } restore{pfnEngineMain, pfnImage};

  const char* apszArgs[] = {"prog", "-loc=de"};
  EXPECT_EQ(zEngineMain(2, apszArgs, zSAppHandler{nullptr, Handler}), 0);
  EXPECT_EQ(g_trace, "image+ engine+ DE handler engine- DE image- ");
}

}  // namespace
