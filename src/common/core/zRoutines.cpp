/*
 * Backs the shared helpers with bounded copying, case-blind comparison, saturating conversion and
 * counting of zero-ended lists, none of which keep state. The one variable held here is the
 * registration hook, which its setter swaps and each hook call reads afresh.
 */
#include "common/core/zRoutines.h"

#include "platform/time/zsysTime.h"

namespace {

constinit zFnRegistrationHook g_pfnRegistrationHook = nullptr;

}  // namespace

bool zCopyBytesBounded(void* pDestination, zSize uSize, const void* pSource, zSize n) {
  if (!pDestination) return false;
  if (!pSource || n > uSize) {
    if (uSize != 0) std::memset(pDestination, 0, uSize);
    return false;
  }
  zCopyBytes(pDestination, pSource, n);
  return true;
}

int zStricmp(const zCharA* pszA, const zCharA* pszB) {
  for (;; ++pszA, ++pszB) {
    // Bytes compare as unsigned, so 0xE9 sorts after 'z' even where plain char is signed.
    const int a = zUInt8(zToLowerAscii(*pszA));
    const int b = zUInt8(zToLowerAscii(*pszB));
    if (a != b || a == 0) return a - b;
  }
}

zInt32 zSaturateToInt32(zDouble d) {
  // Not-a-number is the only value unequal to itself; it must leave here because both range tests
  // are false for it.
  if (d != d) return 0;
  if (d >= 2147483647.0) return 2147483647;
  if (d <= -2147483648.0) return -2147483647 - 1;
  return zInt32(d);
}

zInt32 zFixed16FromFloat(zFloat f) { return zSaturateToInt32(zDouble(zFloat(f * 65535.0f))); }

zSZeroEndedView zViewZeroEnded(const zUInt32* pItems) {
  zUInt32 uCount = 0;
  if (pItems)
    while (pItems[uCount] != 0) ++uCount;
  return {pItems, uCount};
}

zFnRegistrationHook zSetRegistrationHook(zFnRegistrationHook pfnHook) {
  const zFnRegistrationHook pfnOld = g_pfnRegistrationHook;
  g_pfnRegistrationHook = pfnHook;
  return pfnOld;
}

void zCallRegistrationHook(void* pObject) {
  if (g_pfnRegistrationHook) g_pfnRegistrationHook(pObject);
}

bool zLocalTime(zTimeT time, std::tm& out) { return zsys::LocalCalendarTime(time, out); }
