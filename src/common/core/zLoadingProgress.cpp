/*
 * Forwards loading reports to the installed hook, calling it unchecked: the pointer starts at a
 * no-op, and a replacement must not be null.
 */
#include "common/core/zLoadingProgress.h"

namespace {

void NoProgress(zUInt32, zFloat) {}

}  // namespace

zFnLoadingProgress zLoadingProgressCallback = &NoProgress;

void zLoadingProgressStart() { zLoadingProgressCallback(zPROGRESS_START, zNO_PROGRESS_VALUE); }
void zLoadingProgressStep(zFloat fValue) { zLoadingProgressCallback(zPROGRESS_STEP, fValue); }
void zLoadingProgressEnd() { zLoadingProgressCallback(zPROGRESS_END, zNO_PROGRESS_VALUE); }
