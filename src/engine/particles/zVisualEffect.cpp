/*
 * Ties the saved settings of a particle effect to a running emitter object behind the common
 * visual effect interface. SyncSettings binds the embedded effect to the settings, Attach places
 * the embedded emitter object on a node, and the other calls forward to that object or its effect.
 * The link to the node is the state to watch, since the emitter lives inside this object and must
 * be off its node before it dies.
 */
#include "engine/particles/zVisualEffect.h"

#include "common/reflection/zLoadReport.h"
#include "common/reflection/zReflectMembers.h"

namespace {

constexpr zSz kDamagedSetting = "a visual effect's particle setting is damaged or cut short";

}  // namespace

Z_MEMBER_LIST(zCVisualEffectParticleSetting, Z_FIELD(m_oParticleEffect, 0, nullptr))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVisualEffectParticleSetting, kDamagedSetting)

void zCVisualEffectParticleSetting::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Visual Effect Particle Setting"_zl);
  meta->SetIcon("@ui\\particle-16.png"_zl);
  zDeclareMemberList(meta, GetMemberList());
}

// SyncSettings relies on this pairing when it casts m_pSettings without a check.
zCMetaClass* zCVisualEffectParticleSetting::GetRuntimeMetaClass() const { return zCVisualEffectParticle::GetStaticMetaClass(); }

void zCVisualEffectParticle::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Visual Effect Particle"_zl);
  meta->SetIcon("@ui\\particle-16.png"_zl);
}

zCVisualEffectParticle::~zCVisualEffectParticle() { Detach(); }

void zCVisualEffectParticle::SyncSettings() {
  if (!m_pSettings) return;
  m_oEmitter.m_oEffect.Bind(static_cast<zCVisualEffectParticleSetting*>(m_pSettings)->m_oParticleEffect);
}

void zCVisualEffectParticle::Attach(zI3dGraphNode* node) {
  if (!node) return;
  // Held by two nodes, the object would be unlinked from one only and destroyed by the other.
  Detach();
  node->AddObject(&m_oEmitter);
  // Comes after AddObject because joining the updater needs the node's scene.
  m_oEmitter.RegisterIfEmitting();
}

void zCVisualEffectParticle::Detach() {
  // An emitter on no node is left alone, so Attach and the destructor can call this
  // unconditionally.
  if (zI3dGraphNode* node = m_oEmitter.m_pNode) node->RemoveObject(&m_oEmitter);
}

void zCVisualEffectParticle::SetMatrix(const zCMatrix4& matrix) { m_oEmitter.m_oEffect.SetWorldMatrix(matrix); }

void zCVisualEffectParticle::SetActive(bool active) { m_oEmitter.SetEmitting(active); }

void zCVisualEffectParticle::DrawDebug(zIDebugDrawer& drawer) { m_oEmitter.m_oEffect.DrawDebug(drawer); }

void zCVisualEffectParticle::SetOwner(zCGameObject* owner) { m_oEmitter.m_pOwner = owner; }
