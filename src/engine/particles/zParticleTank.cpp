#include "engine/particles/zParticleTank.h"

#include "engine/render/zRenderItem.h"
#include "engine/render/zRenderModule.h"

void zCParticleTank::FillRenderItem(zSRenderItem& item) {
  item.m_pParticleTank = this;
  zSParticleTankView& view = item.m_oParticles;
  view.m_pParticles = m_aParticles.begin();
  view.m_uCount = m_aParticles.GetCount();
  view.m_uLiving = m_uLivingParticles;
  view.m_bCompact = IsCompact() ? 1 : 0;
  view.m_ppGlObject = &m_pGlObject;
  view.m_uTileSize = m_uParticleFixedHeight;
  view.m_iRefreshMode = m_eInstanciationMode;
  view.m_fRefreshThreshold = m_fResortDistance;
}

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
