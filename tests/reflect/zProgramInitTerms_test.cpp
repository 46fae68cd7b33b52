// The program's units give every start-up record that has work its body; the records whose
// subsystem does not exist here are the only ones left empty.
#include "engine/app/zInitTermTable.h"
#include "game/flow/zProgramUnits.h"
#include "zTestProcess.h"

#include <gtest/gtest.h>

namespace {

// The records that carry work, and whether a body is expected after the program's units are built:
// every record listed has one.
struct zSProgramInitTermCase {
  zEInitTerm m_eRecord;
  bool m_bHasBody;
};

constexpr zSProgramInitTermCase kProgramInitTermCases[] = {
    {zEInitTerm::_zLogPlatformInfo, true},
    {zEInitTerm::_zInitTermAllFreeAlloctors, true},
    {zEInitTerm::_zInitLocalCurrentLanguage, true},
    {zEInitTerm::_zRegisterExeNameFeed, true},
    {zEInitTerm::_zSetIconMetaItemUserDataApi, true},
    {zEInitTerm::_zCMetaClassListerInitializeRegisteredMetaClasses, true},
    {zEInitTerm::_zCreateNativeStringFormatAccesses, true},
    {zEInitTerm::_zCreateNativeDbTypeAccesses, true},
    {zEInitTerm::_zInitTermUnits, true},
    {zEInitTerm::_zCMetaClassListerInvokeStaticConstructors, true},
    {zEInitTerm::_zRegisterBufferObjectProperties, true},
    {zEInitTerm::_zGenerateDummyLabels, true},
    {zEInitTerm::_zInitTermMainContextStackInfoFeed, true},
    {zEInitTerm::_zInitTermLastMsErrorString, true},
    {zEInitTerm::_zInitTermLocalTextLanguageChangeNotifier, true},
    {zEInitTerm::_zCleanOpenCloseMap, true},
    {zEInitTerm::_zSetAllSampleTestGoClassIcon, true},
    {zEInitTerm::_zEngineMainInitTerm, true},
    {zEInitTerm::_zInitTermImage, true},
    {zEInitTerm::_zFbxMemProcs, true},
    {zEInitTerm::_zLoadFbxDynamicModule, true},
    {zEInitTerm::_zRegisterImportersIntoClasses, true},
    {zEInitTerm::_zFbxBuildInfos, true},
    {zEInitTerm::_zFbxAdditionnalRscDependencies, true},
};

void CheckProgramInitTermBodies() {
  zConstructStaticUnits(kProgramStaticUnits);
  for (const zSProgramInitTermCase& c : kProgramInitTermCases) {
    // Taking the body out and putting it back is the table's only way to read it.
    const zSInitTerm::zFnCallback body = zSetInitTermBody(c.m_eRecord, nullptr);
    zSetInitTermBody(c.m_eRecord, body);
    EXPECT_EQ(body != nullptr, c.m_bHasBody) << "record " << zUInt32(c.m_eRecord);
  }
}

}  // namespace

TEST(zProgramInitTerms, EveryRecordWithWorkHasItsBodyOnceTheProgramsUnitsAreBuilt) {
  zRunInAFreshProcess(&CheckProgramInitTermBodies);
}
