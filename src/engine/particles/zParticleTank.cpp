#include "engine/particles/zParticleTank.h"

#include "engine/render/zRenderModule.h"

namespace {

bool ReadTankForDrawing(zCParticleTank* tank, zSParticleTankView& view) {
  if (!tank) return false;
  view.m_pParticles = tank->m_aParticles.begin();
  view.m_uCount = tank->m_aParticles.GetCount();
  view.m_uLiving = tank->m_uLivingParticles;
  view.m_bCompact = tank->IsCompact() ? 1 : 0;
  view.m_ppGlObject = &tank->m_pGlObject;
  view.m_uTileSize = tank->m_uParticleFixedHeight;
  view.m_iRefreshMode = tank->m_eInstanciationMode;
  view.m_fRefreshThreshold = tank->m_fResortDistance;
  return true;
}

// The render module reads tanks through this from the start: a tank exists only where this file
// is linked.
struct zSTankReaderInstaller {
  zSTankReaderInstaller() { zSetParticleTankReader(&ReadTankForDrawing); }
} g_oTankReaderInstaller;

}  // namespace

zUInt zCParticleTank::AllocParticle() {
  zUInt index = m_aParticles.GetCount();
  if (m_uLivingParticles < m_aParticles.GetCount()) {
    if (IsCompact()) {
      index = m_uLivingParticles;
    } else {
      for (zUInt i = 0; i < m_aParticles.GetCount(); ++i)
        if (m_aParticles[i].m_fLife <= 0.0f) {
          index = i;
          break;
        }
    }
  }
  // A scattered tank whose living count is behind its records finds no dead one: it grows too.
  if (index == m_aParticles.GetCount()) m_aParticles.Append(zSParticle());
  ++m_uLivingParticles;
  m_aParticles[index].m_fLife = 1.0f;
  m_bBoundsValid = 0;
  return index;
}

bool zCParticleTank::StartWatching() {
  zIRenderModule* module = zGetRenderModule();
  return module && module->CreateParticleTank(this);
}

bool zCParticleTank::StopWatching() {
  zIRenderModule* module = zGetRenderModule();
  return !module || module->ReleaseParticleTank(this);
}
