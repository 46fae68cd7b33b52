#include "engine/components/zBasicParticleGo.h"

#include "common/reflection/zClassCategory.h"
#include "common/reflection/zMetaTypedMembers.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/app/zEngineMain.h"

// Files of version 1.0 end after the component: their emitters keep the constructed place.
Z_MEMBER_LIST(zCBasicParticleGo,
  Z_SAVED(m_oParticleCpt),
  zSince(1, Z_SAVED(m_v3Translation)),
  zSince(1, Z_SAVED(m_qRotation)),
  Z_PROPERTY(GetActiveEmission, SetActiveEmission, 0x299a2e4, "Activate emission"))

void zCBasicParticleGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Basic particle emitter"_zl);
  meta->SetIcon("@ui\\particle-16.png"_zl);
  meta->SetVersion(1, 1);
  meta->SetFlags(zMETA_CALLABLE, 0);  // the class offers script methods
  zSetClassCategory(meta, zGetRenderCategory());
  zDeclareMemberList(meta, GetMemberList());
  zDescribeMetaMethod(Z_META_METHOD(meta, zCBasicParticleGo, Sc_Emit, 0x299a2e5), "Emit particles during the configured time");
  zDescribeMetaMethod(Z_META_METHOD(meta, zCBasicParticleGo, Sc_StopEmit, 0x299a2e6), nullptr, "Stop emission");
}

zCBasicParticleGo::zCBasicParticleGo() { AddComponent(zEmptyViewA, &m_oParticleCpt); }

Z_SERIALIZE_MEMBER_LIST_REPORTED(zCBasicParticleGo, "a basic particle emitter's data is damaged or cut short")

void zCBasicParticleGo::SetActiveEmission(bool active) {
  m_bActiveEmission = active;
  if (active)
    m_oParticleCpt.Trigger();
  else
    m_oParticleCpt.StopEmitting();
}

void zCBasicParticleGo::Sc_Emit() { m_oParticleCpt.Trigger(); }

void zCBasicParticleGo::Sc_StopEmit() { m_oParticleCpt.StopEmitting(); }

void zCBasicParticleHolderGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Basic particle holder"_zl);
  meta->SetIcon("@ui\\particle-16.png"_zl);
  zSetClassHidingGroup(meta, zGetInternalGroup());
}
