#pragma once
// The loading-progress hook. Long operations report through it: mode 0 when they start, 1 with
// progress, 2 when they end, with zNO_PROGRESS_VALUE when they have no value to give. Initially a
// hook that does nothing; the engine installs its loading display.

#include "common/core/zTypes.h"

inline constexpr zUInt32 zPROGRESS_START = 0;
inline constexpr zUInt32 zPROGRESS_STEP = 1;
inline constexpr zUInt32 zPROGRESS_END = 2;
inline constexpr zFloat zNO_PROGRESS_VALUE = 3.4028235e38f;
using zFnLoadingProgress = void (*)(zUInt32 uMode, zFloat fValue);
extern zFnLoadingProgress zLoadingProgressCallback;
void zLoadingProgressStart();
void zLoadingProgressStep(zFloat fValue);
void zLoadingProgressEnd();
