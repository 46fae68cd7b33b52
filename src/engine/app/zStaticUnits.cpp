/*
 * Runs the construct routines in array order, skipping null ones.
 */
#include "engine/app/zStaticUnits.h"

void zConstructStaticUnits(const zSStaticUnit* pUnits, zUInt32 uCount) {
  for (zUInt32 i = 0; i < uCount; ++i)
    if (pUnits[i].m_pfnConstruct) pUnits[i].m_pfnConstruct();
}
