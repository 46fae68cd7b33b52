#include "engine/particles/zParticleTank.h"

#include "common/core/zFrameUpdater.h"
#include "common/reflection/zLoadReport.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zSerializer.h"
#include "engine/render/zRenderItem.h"
#include "engine/render/zRenderModule.h"

namespace {

zCTResourceManager<zCParticleTank> g_oParticleTankManager;

// The version word of the saved form: one value for the process, written by every save and
// overwritten by every load; nothing else reads it.
zUInt32 g_uParticleTankVersion = 0;

// The least input one saved record takes: its 14 saved members hold 27 values, each at least a byte.
constexpr zUInt64 kMinRecordInput = 15;

bool SerializeParticle(zISerializer& serializer, zSParticle& p) {
  return zSerializeUIntMember(serializer, p.m_eOrient, "m_eOrient") && zSerializeVec3Member(serializer, p.m_v3Position) &&
         zSerializeVec3Member(serializer, p.m_v3Velocity) && zSerializeVec3Member(serializer, p.m_v3Axis1) &&
         zSerializeVec3Member(serializer, p.m_v3Axis2) && zSerializeColorMember(serializer, p.m_cColor) &&
         zSerializeRecordMember(serializer, p.m_v2Size) && zSerializeRecordMember(serializer, p.m_v2Extra) &&
         zSerializeFloatMember(serializer, p.m_fSizeFactor, "m_fSizeFactor") &&
         zSerializeFloatMember(serializer, p.m_fLife, "m_fLife") && zSerializeFloatMember(serializer, p.m_fLifeMax, "m_fLifeMax") &&
         zSerializeFloatMember(serializer, p.m_fUvSlide, "m_fUvSlide") &&
         zSerializeFloatMember(serializer, p.m_fRotation, "m_fRotation") &&
         zSerializeFloatMember(serializer, p.m_fRotationSpeed, "m_fRotationSpeed");
}

void Advance(zSParticle& p, zFloat dt) {
  p.m_fLife -= dt;
  p.m_v3Position.m_fX += p.m_v3Velocity.m_fX * dt;
  p.m_v3Position.m_fY += p.m_v3Velocity.m_fY * dt;
  p.m_v3Position.m_fZ += p.m_v3Velocity.m_fZ * dt;
  p.m_fRotation += p.m_fRotationSpeed * dt;
}

}  // namespace

zIResourceManager& zGetParticleTankManager() { return g_oParticleTankManager; }

void zCParticleTank::StaticConstructor(zCMetaClass* meta) { meta->SetLabel("Particle tank"_zl); }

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

void zCParticleTank::KillParticle(zUInt index) {
  if (IsCompact()) {
    zSParticle& last = m_aParticles[m_uLivingParticles - 1];
    m_aParticles[index] = last;
    last.m_fLife = 0.0f;
  } else {
    m_aParticles[index].m_fLife = 0.0f;
  }
  --m_uLivingParticles;
  m_bBoundsValid = 0;
}

void zCParticleTank::Simulate(const zSTimePair& time) {
  if (m_uLivingParticles == 0) return;
  m_bBoundsValid = 0;
  const zFloat dt = time.m_fDt;
  const zFloat limit = dt + 0.0001f;
  zSParticle* records = m_aParticles.begin();
  if (IsCompact()) {
    // Walking down, the record that replaces a dying one comes from above the walk: it has been
    // advanced already and must not be advanced again.
    zUInt living = m_uLivingParticles;
    for (zUInt i = living; i-- > 0;) {
      if (records[i].m_fLife <= limit) {
        records[i] = records[living - 1];
        records[living - 1].m_fLife = 0.0f;
        --living;
      } else {
        Advance(records[i], dt);
      }
    }
    m_uLivingParticles = zUInt32(living);
    return;
  }
  zUInt toVisit = m_uLivingParticles;
  const zUInt count = m_aParticles.GetCount();
  for (zUInt i = 0; i < count && toVisit > 0; ++i) {
    zSParticle& p = records[i];
    if (p.m_fLife <= 0.0f) continue;
    --toVisit;
    if (p.m_fLife <= limit) {
      p.m_fLife = 0.0f;
      --m_uLivingParticles;
    } else {
      Advance(p, dt);
    }
  }
}

const zCBox3& zCParticleTank::GetBounds() {
  if (m_bBoundsValid) return m_oBounds;
  m_bBoundsValid = 1;
  m_oBounds = zCBox3::Empty;
  if (m_uLivingParticles == 0) return m_oBounds;
  zUInt toTake = m_uLivingParticles;
  for (const zSParticle& p : m_aParticles) {
    if (toTake == 0) break;
    if (!IsCompact() && p.m_fLife <= 0.0f) continue;
    m_oBounds.AddPoint(p.m_v3Position);
    --toTake;
  }
  m_oBounds.Grow(m_fParticleMaxSize);
  return m_oBounds;
}

void zCParticleTank::Clear() {
  m_aParticles.Clear();
  m_uLivingParticles = 0;
  m_bBoundsValid = 0;
}

// Not a member list: the records are a run whose length is a saved count, written from the living
// ones only and padded with dead ones on load.
bool zCParticleTank::Serialize(zISerializer& serializer) {
  const bool saving = serializer.IsSaving();
  zUInt32 version = g_uParticleTankVersion;
  bool ok = zSerializeUIntMember(serializer, version, "c_uParticleTankVersion");
  if (ok && !saving) g_uParticleTankVersion = version;
  ok = ok && zSerializeUIntMember(serializer, m_uParticleFixedHeight, "m_uParticleFixedHeight") &&
       zSerializeFloatMember(serializer, m_fParticleMaxSize, "m_fParticleMaxSize") &&
       zSerializeIntMember(serializer, m_eInstanciationMode, "m_eInstanciationMode") &&
       zSerializeIntMember(serializer, m_eMemoryMgmt, "m_eMemoryMgmt") &&
       zSerializeUIntMember(serializer, m_uParticleCount, "m_uParticleCount") &&
       zSerializeUIntMember(serializer, m_uLivingParticles, "m_uLivingParticles") && SerializeParticles(serializer);
  if (saving || ok) return ok;
  zReportDamagedInput(serializer, "a particle tank's data is damaged or cut short");
  return false;
}

bool zCParticleTank::SerializeParticles(zISerializer& serializer) {
  if (serializer.IsSaving()) {
    zUInt toWrite = m_uLivingParticles;
    for (zUInt i = 0; i < m_aParticles.GetCount() && toWrite > 0; ++i) {
      if (m_aParticles[i].m_fLife <= 0.0f) continue;
      if (!SerializeParticle(serializer, m_aParticles[i])) return false;
      --toWrite;
    }
    return true;
  }
  m_bBoundsValid = 0;
  m_aParticles.Clear();
  // The counts come from the file: before the array grows by them, each living record must fit in
  // what is left of the input, and the padding is held to the same bound.
  const zUInt64 remaining = serializer.GetRemainingInput();
  const zUInt64 living = m_uLivingParticles;
  if (living > remaining / kMinRecordInput || m_uParticleCount > remaining) {
    m_uLivingParticles = 0;
    return false;
  }
  m_aParticles.Resize(zUInt(living > m_uParticleCount ? living : m_uParticleCount));
  for (zUInt i = 0; i < living; ++i) {
    if (!SerializeParticle(serializer, m_aParticles[i])) {
      // What Simulate and GetBounds walk must be records that were read.
      m_uLivingParticles = zUInt32(i);
      m_aParticles.Truncate(i);
      return false;
    }
  }
  for (zUInt i = zUInt(living); i < m_aParticles.GetCount(); ++i) m_aParticles[i].m_fLife = -1.0f;
  return true;
}

void zCParticleTank::Lock() {
  zIResource::Lock();
  m_bLockedFlag = 0;
  m_uLockedParticleCount = m_uParticleCount;
}

void zCParticleTank::OnReady() { m_bLockedFlag = 1; }

void zCParticleTank::Unlock() {
  if (IsLoaded()) StartWatching();
  m_bLockedFlag = 0;
  zIResource::Unlock();
}

bool zCParticleTank::StartWatching() {
  zIRenderModule* module = zGetRenderModule();
  return module && module->CreateParticleTank(this);
}

bool zCParticleTank::StopWatching() {
  zIRenderModule* module = zGetRenderModule();
  return !module || module->ReleaseParticleTank(this);
}
