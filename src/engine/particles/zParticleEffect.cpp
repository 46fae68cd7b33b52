/*
 * Runs a particle effect as three lists of runtime objects: effectors, emitters and renderers,
 * each tied to its own group of settings. Bind or Attach connects the lists to the groups; after
 * that the effect passes its calls on to the members whose active flag is set. Emission also needs
 * the effect's own flag, while Apply lets the effectors change the tank before the renderers see
 * it. The settings side, with its labels, member lists and copying, is here too.
 */
#include "engine/particles/zParticleEffect.h"

#include "common/reflection/zReflectMembers.h"

namespace {

// Calls f on every runtime object of the list whose active flag is set, in list order.
template <class T, class F>
void ForEachActive(const zCMetaAdapterList& list, F&& f) {
  for (zIRsRuntime* runtime : list.m_vpRuntimes) {
    // The cast is unchecked, so T has to be the base type of what this list holds.
    T* item = static_cast<T*>(runtime);
    if (item->m_bActive) f(*item);
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Groups

void zCParticleEmittersSettings::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Emitter settings"_zl);
  meta->SetIcon("@ui\\16-emit-part.png"_zl);
}

void zCParticleModifiersSettings::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Modifier settings"_zl);
  meta->SetIcon("@ui\\16-mod-part.png"_zl);
}

void zCParticleRenderersSettings::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Renderer settings"_zl);
  meta->SetIcon("@ui\\16-rend-part.png"_zl);
}

// ---------------------------------------------------------------------------------------------------
// Renderer bases

Z_MEMBER_LIST(zI3dParticleRendererSetting,
              Z_SAVED(m_bActive),
              Z_PROPERTY(IsActive, UiSetActive, 0x4bf48b8, "Active"))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zI3dParticleRendererSetting, zPARTICLE_RENDERER_DAMAGED)

void zI3dParticleRendererSetting::StaticConstructor(zCMetaClass* meta) { zDeclareMemberList(meta, GetMemberList()); }

void zI3dParticleRenderer::SyncSettings() {
  // Without settings the renderer keeps the active state it has.
  if (m_pSettings) SetActive(static_cast<const zI3dParticleRendererSetting*>(m_pSettings)->m_bActive);
}

void zI3dParticleRenderer::SetActive(bool active) {
  // Activate and Deactivate run on a change of state alone, so repeated syncs with the same
  // setting do not restart a renderer. The flag is stored first, so both find the new state.
  if (zUInt8(active) == m_bActive) return;
  m_bActive = active;
  if (active) {
    Activate();
  } else {
    Deactivate();
  }
}

// ---------------------------------------------------------------------------------------------------
// Effect settings

Z_MEMBER_LIST(zC3dParticleEffectSetting,
              zOnlyBefore(1, Z_DROPPED(bool, "bActive")),
              Z_FIELD(m_oEffectorSettings, 0, "Effectors"),
              Z_FIELD(m_oEmitSettings, 0, "Emitters"),
              Z_FIELD(m_oRenderSettings, 0, "Renderers"))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zC3dParticleEffectSetting, "a particle effect's settings are damaged or cut short")

void zC3dParticleEffectSetting::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Particle setting"_zl);
  meta->SetIcon("@ui\\particle-16.png"_zl);
  // Records from before version 1 still hold a "bActive" value, which the member list reads past
  // under zOnlyBefore.
  meta->SetVersion(1, 1);
  zDeclareMemberList(meta, GetMemberList());
}

zCMetaClass* zC3dParticleEffectSetting::GetRuntimeMetaClass() const { return zC3dParticleEffect::GetStaticMetaClass(); }

// Stops at the first group that fails; the groups before it have then already been assigned.
bool zC3dParticleEffectSetting::AssignFrom(const zC3dParticleEffectSetting& other) {
  return m_oEffectorSettings.AssignFrom(other.m_oEffectorSettings) && m_oEmitSettings.AssignFrom(other.m_oEmitSettings) &&
         m_oRenderSettings.AssignFrom(other.m_oRenderSettings);
}

// ---------------------------------------------------------------------------------------------------
// Effect

zC3dParticleEffect::zC3dParticleEffect(const zC3dParticleEffect& source) : zIRsRuntime(source), m_bActive(source.m_bActive) {
  m_oEffectors.RebuildLike(source.m_oEffectors);
  m_oEmitters.RebuildLike(source.m_oEmitters);
  m_oRenderers.RebuildLike(source.m_oRenderers);
}

// Lists and groups must be paired by kind, here and in Attach: the loops below cast by list, so a
// swapped pair would be used as the wrong type.
void zC3dParticleEffect::Bind(zC3dParticleEffectSetting& settings) {
  m_oEffectors.SyncWithItems(settings.m_oEffectorSettings);
  m_oEmitters.SyncWithItems(settings.m_oEmitSettings);
  m_oRenderers.SyncWithItems(settings.m_oRenderSettings);
}

void zC3dParticleEffect::Attach(zC3dParticleEffectSetting& settings) {
  m_oEffectors.Attach(settings.m_oEffectorSettings);
  m_oEmitters.Attach(settings.m_oEmitSettings);
  m_oRenderers.Attach(settings.m_oRenderSettings);
}

// Inactive members get the matrix as well, so one that is switched on later does not start from an
// old place. Renderers are left out; the mesh renderer, for one, reads its node's matrix when it
// draws.
void zC3dParticleEffect::SetWorldMatrix(const zCMatrix4& matrix) {
  for (zIRsRuntime* runtime : m_oEmitters.m_vpRuntimes) static_cast<zI3dParticleEmitter*>(runtime)->m_oWorldMatrix = matrix;
  for (zIRsRuntime* runtime : m_oEffectors.m_vpRuntimes) static_cast<zI3dParticleEffector*>(runtime)->SetWorldMatrix(matrix);
}

// Effectors come first so that the renderers' Update works on the tank as they left it. The
// effect's own flag is not asked: switching the effect off ends emission, but particles already in
// the tank are still updated.
void zC3dParticleEffect::Apply(zCParticleTank& tank, const zSParticleUpdateContext& context) {
  ForEachActive<zI3dParticleEffector>(m_oEffectors, [&](zI3dParticleEffector& e) { e.Apply(tank, context); });
  ForEachActive<zI3dParticleRenderer>(m_oRenderers, [&](zI3dParticleRenderer& r) { r.Update(tank, context); });
}

void zC3dParticleEffect::EmitContinuous(const zSParticleEmitRequest& request, zCParticlesEmitter3dObject& object) {
  if (!m_bActive) return;
  ForEachActive<zI3dParticleEmitter>(m_oEmitters, [&](zI3dParticleEmitter& e) { e.EmitContinuous(request, object); });
}

void zC3dParticleEffect::EmitAuto(const zSParticleEmitRequest& request, zCParticlesEmitter3dObject& object) {
  if (!m_bActive) return;
  ForEachActive<zI3dParticleEmitter>(m_oEmitters, [&](zI3dParticleEmitter& e) {
    // An active emitter must have its settings here, as the pointer is used unchecked. With three
    // active emitters of which one has auto emit set, that one alone emits.
    if (static_cast<const zI3dParticleEmitterSetting*>(e.m_pSettings)->m_bAutoEmit) e.EmitContinuous(request, object);
  });
}

namespace {

// Adds to the velocity the particle already has: (0, 2, 0) with an added (1, 0, 0) becomes (1, 2,
// 0).
void AddVelocity(void* velocity, zSParticle& particle) { particle.m_v3Velocity += *static_cast<const zCVec3*>(velocity); }

}  // namespace

// The callback keeps the address of the velocity, not a copy, so the vector must outlive the
// callback's last use. A zero velocity gives an empty callback. The const_cast merely fits the
// untyped pointer; AddVelocity reads through it as const.
zSParticleCallback zAddedVelocityCallback(const zCVec3& velocity) {
  if (velocity == zCVec3::Zero) return {};
  return zSParticleCallback{&AddVelocity, const_cast<zCVec3*>(&velocity)};
}

void zC3dParticleEffect::EmitBurst(zCParticlesEmitter3dObject& object, const zSParticleCallback& callback) {
  if (!m_bActive) return;
  ForEachActive<zI3dParticleEmitter>(m_oEmitters, [&](zI3dParticleEmitter& e) { e.EmitBurst(object, callback); });
}

// Works for an inactive effect too, since just the members' own flags are asked.
void zC3dParticleEffect::DrawDebug(zIDebugDrawer& drawer) {
  ForEachActive<zI3dParticleEmitter>(m_oEmitters, [&](zI3dParticleEmitter& e) { e.DrawDebug(drawer); });
  ForEachActive<zI3dParticleEffector>(m_oEffectors, [&](zI3dParticleEffector& e) { e.DrawDebug(drawer); });
  ForEachActive<zI3dParticleRenderer>(m_oRenderers, [&](zI3dParticleRenderer& r) { r.DrawDebug(drawer); });
}

// The one box is handed from emitter to emitter, so GetBounds has to extend it, not replace it.
// Without an active emitter it stays empty.
void zC3dParticleEffect::GetEmitterBounds(zCBox3& out) const {
  out = zCBox3::Empty;
  ForEachActive<zI3dParticleEmitter>(m_oEmitters, [&](zI3dParticleEmitter& e) { e.GetBounds(out); });
}
