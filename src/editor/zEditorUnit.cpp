/*
 * Gives five records of the start-up table one shared body that ignores its flag, so running any
 * of them has no effect.
 */
#include "editor/zEditorUnit.h"

#include "engine/app/zInitTermTable.h"

namespace {

void zNoImporterWork(bool bStart) { (void)bStart; }

}  // namespace

void zConstructEditorUnit() {
  for (const zEInitTerm record : {zEInitTerm::_zFbxMemProcs, zEInitTerm::_zLoadFbxDynamicModule,
                                  zEInitTerm::_zRegisterImportersIntoClasses, zEInitTerm::_zFbxBuildInfos,
                                  zEInitTerm::_zFbxAdditionnalRscDependencies})
    zSetInitTermBody(record, &zNoImporterWork);
}
