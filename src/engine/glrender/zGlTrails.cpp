/*
 * Creates and releases a trail tank's GL particle buffer in the tank's own slot; a null tank is
 * skipped and still reports success.
 */
#include "engine/glrender/zGlRenderModule.h"

#include "engine/glrender/zGlDeviceObjects.h"
#include "engine/particles/zTrailTank.h"

bool zCGlRenderModule::CreateTrailTank(zCTrailTank* tank) {
  if (tank) zSGlParticleBufferObject::CreateInSlot(tank->m_pGlObject);
  return true;
}

bool zCGlRenderModule::ReleaseTrailTank(zCTrailTank* tank) {
  if (tank) zSGlParticleBufferObject::ReleaseSlot(tank->m_pGlObject);
  return true;
}
