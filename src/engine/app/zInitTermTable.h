#pragma once
// The program's init-term records, one table in start-up order.
//
// The records are registered from this one list, in its order, so that records of equal priority
// start in the order of the table and shut down in the reverse order whatever the link order of the
// libraries. Each record calls a body; the bodies of this library and of the libraries below it are
// named here, those of the libraries above (renderer, UI toolkit, editor, game-object library, the
// engine object) are installed by their own unit's construct routine with zSetInitTermBody before
// the engine main runs. A record without a body does nothing.

#include "common/core/zTypes.h"
#include "common/core/zInitTerm.h"
#include "engine/app/zStaticUnits.h"

// One enumerator per record, named after it, in start-up order.
enum class zEInitTerm : zUInt32 {
  _zCrashReportInstallation,
  _zLogPlatformInfo,
  _zInitTermAllFreeAlloctors,
  _zInitLocalCurrentLanguage,
  _zRegisterExeNameFeed,
  _zInitTermModulesFromConfigFile,
  _zLoadFbxDynamicModule,
  _zLoadDefaultPhysicsModule,
  _zLoadDefaultAudioModule,
  _zSetIconMetaItemUserDataApi,
  _zSetTreeViewAccessDefaultGetters,
  _zCMetaClassListerInitializeRegisteredMetaClasses,
  _zRegisterImportersIntoClasses,
  _zCreateNativeStringFormatAccesses,
  _zCreateNativeDbTypeAccesses,
  _zCreateBasicUiHandlers,
  _zCreateCollectionUiHandlers,
  _zCreateColorUiHandlers,
  _zRegisterDefaultEnumValuesUiHandler,
  _zCreateKernelUiHandlers,
  _zCreateMathSpecificAccessUiHandlers,
  _zCreateResourceRefUiHandler,
  _zCreateRootClassDefaultUiHandlers,
  _zInitTermUnits,
  _zCMetaClassListerInvokeStaticConstructors,
  _zRegisterBufferObjectProperties,
  zRegisterCollectionTvAdapter,
  zRegisterPtrTvAdapter,
  _zCreateExtentUnionUiHandlers,
  _zCreateUniqueIdFieldsUiHandlers,
  _zCreateMathAdditionnalAccessUiHandlers,
  _zCreateEventTrackUiHandlers,
  _zCreateLine3dUiHandlers,
  _zLocalSentenceUiHandlers,
  _zGamePtrUiHandler,
  _zGoStateUiHandler,
  _zRenderUiHandlers,
  _zCreateGameCompositeUiHandlers,
  _zGenerateDummyLabels,
  _zInitTermMainContextStackInfoFeed,
  _zInitTermNoStepInto,
  _zInitTermLastMsErrorString,
  _zInitTermDevCom,
  _zInitTermAutoExpand,
  _zInitTermVisualAssist,
  _zInitTermLocalTextLanguageChangeNotifier,
  _zUiModuleBuildInfos,
  _zCleanOpenCloseMap,
  _zFbxMemProcs,
  _zFbxBuildInfos,
  _zCineBuildInfos,
  _zGameBuildInfos,
  _zCTextureAdditionnalRscDependencies,
  _zFbxAdditionnalRscDependencies,
  _zCreateResourceRefUiPrefs,
  _zInitTermImage,
  _zSetAllSampleTestGoClassIcon,
  _zEngineMainInitTerm,
  Count
};

inline constexpr zUInt32 zINIT_TERM_COUNT = zUInt32(zEInitTerm::Count);

// Gives a record its body (null: nothing); returns the body it had.
zSInitTerm::zFnCallback zSetInitTermBody(zEInitTerm eRecord, zSInitTerm::zFnCallback pfnBody);

// The unit routine: registers the records, once, in the table's order.
void zConstructEngineInitTerms();
inline constexpr zSStaticUnit zEngineInitTermsUnit{"engine init-terms", zConstructEngineInitTerms};
