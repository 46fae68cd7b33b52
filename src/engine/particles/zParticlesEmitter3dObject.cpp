/*
 * Keeps a scene's particle object running only while it has work. Emission calls put particles in
 * the tank and join the scene's update list; each step then emits, applies the effect, simulates
 * the tank, and leaves the list once nothing lives and emission is off. The tank exists from
 * construction, the material from the first texture. The registered flag and the stored list
 * pointer change together, so leaving uses the list that was joined.
 */
#include "engine/particles/zParticlesEmitter3dObject.h"

#include "engine/scene3d/zSceneGraph.h"

namespace {

// Written by every holder's save, overwritten by every load; nothing else reads it.
zUInt32 g_u3dParticlesHolderVersion = 0;

// One static reference is rewritten by each call, so use the result before the next call; a kept
// one would change class.
const zCResourceRef& NewUnnamed(zCMetaClass* resourceClass) {
  static zCResourceRef s_oRef(">DYN"_zl, zEmptyViewA, nullptr);
  s_oRef.m_pResourceClass = resourceClass;
  return s_oRef;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Holder

zCPartHolder3dObject::zCPartHolder3dObject() {
  zGetResource(NewUnnamed(zCParticleTank::GetStaticMetaClass()), zGetParticleTankManager(), zRESOURCE_DEFAULT_FLAGS,
               m_rTank.GetHandle());
}

void zCPartHolder3dObject::SetTexture(const zCResourceHandle& texture) {
  zCResourceHandle& material = m_rMaterial.GetHandle();
  const bool isNew = material.IsEmpty();
  if (isNew) zGetMaterial(material, NewUnnamed(zCMaterial::GetStaticMetaClass()));
  zCMaterial& m = *zMaterialOf(material);
  zCResourceHandle& slot = m.m_ahTextures[zMATERIAL_SLOT_DIFFUSE];
  // A new material goes on even if the texture matches the slot, since its culling, alpha mode and
  // shader still have to be set.
  if (!isNew && slot.Peek() == texture.Peek()) return;
  m.Lock();
  m.OnReady();
  if (isNew) {
    if (m.m_eFaceCulling != 0) m.m_eFaceCulling = 0;
    if (m.m_eAlphaMode != zMATERIAL_ALPHA_ADDITIVE) m.m_eAlphaMode = zMATERIAL_ALPHA_ADDITIVE;
  }
  slot = texture;
  if (isNew) m.SetShaderName("particle"_zl);
  m.Unlock();
}

// The reference points into the growable array, so finish with it before the next AllocParticle.
// The bounds go stale before the caller writes: a GetBounds in between would cache the old box.
zSParticle& zCPartHolder3dObject::GetParticleForWrite(zUInt index) {
  zCParticleTank& tank = *m_rTank.Get();
  tank.m_bBoundsValid = 0;
  return tank.m_aParticles[index];
}

void zCPartHolder3dObject::UpdateBounds() {
  m_oBox = m_rTank->GetBounds();
  if (!m_pNode) return;
  m_pNode->ComputeObjectsBox();
  m_pNode->SetDirty();
}

// Written by hand: the version word is the file's, kept for the next holder, and the tank saves itself.
bool zCPartHolder3dObject::Serialize(zISerializer& serializer) {
  zUInt32 version = g_u3dParticlesHolderVersion;
  if (!zSerializeUIntMember(serializer, version, "c_u3dParticlesHolderVersion")) return false;
  if (!serializer.IsSaving()) g_u3dParticlesHolderVersion = version;
  // The tank is always a new unnamed one: its path was never of use.
  zCResourceRef path;
  // Read even though it is dropped: it stands before the tank's data in the stream.
  if (!zSerialize(serializer, path, "")) return false;
  return m_rTank->Serialize(serializer);
}

// ---------------------------------------------------------------------------------------------------
// Emitter object

void zCParticlesEmitter3dObject::StaticConstructor(zCMetaClass* meta) { meta->SetLabel("Particle Emitter"_zl); }

zCParticlesEmitter3dObject::zCParticlesEmitter3dObject() {
  zCParticleTank& tank = GetTank();
  tank.m_fParticleMaxSize = 0.5f;
  // Compact mode moves the last living record onto a killed one, so an index does not stay with
  // its particle.
  tank.m_eMemoryMgmt = 1;
}

zCParticlesEmitter3dObject::~zCParticlesEmitter3dObject() { Unregister(false); }

void zCParticlesEmitter3dObject::Register() {
  // Without a scene or list the flag stays clear, so a later call can try again.
  if (m_bRegistered || !m_pNode) return;
  zCSceneGraph* scene = m_pNode->GetScene();
  zCFrameUpdaters* list = scene ? scene->m_pUpdateList : nullptr;
  if (!list) return;
  zRegisterEmitterForUpdate(*list, this);
  m_pUpdateList = list;
  m_bRegistered = 1;
}

void zCParticlesEmitter3dObject::Unregister(bool bDeferred) {
  if (!m_bRegistered) return;
  zCParticlesEmitterUpdater::Unregister(*m_pUpdateList, this, bDeferred);
  m_pUpdateList = nullptr;
  m_bRegistered = 0;
}

void zCParticlesEmitter3dObject::OnDetached() { Unregister(false); }

void zCParticlesEmitter3dObject::SubmitTo(zCViewRenderLayer& layer, zI3dGraphNode& node) {
  if (!m_bVisible) return;
  for (zIRsRuntime* runtime : m_oEffect.m_oRenderers.m_vpRuntimes) {
    auto* renderer = static_cast<zI3dParticleRenderer*>(runtime);
    if (renderer->m_bActive) renderer->Render(layer, node, *this);
  }
}

void zCParticlesEmitter3dObject::EmitBurst(const zSParticleCallback& callback) {
  m_oEffect.EmitBurst(*this, callback);
  Register();
}

void zCParticlesEmitter3dObject::EmitAuto(const zSParticleEmitRequest& request) {
  if (!m_bEmitting) return;
  m_oEffect.EmitAuto(request, *this);
  UpdateBounds();
  Register();
}

void zCParticlesEmitter3dObject::EmitContinuous(const zSParticleEmitRequest& request) {
  m_oEffect.EmitContinuous(request, *this);
  UpdateBounds();
  Register();
}

void zCParticlesEmitter3dObject::SetEmitting(bool emitting) {
  if (zUInt8(emitting) == m_bEmitting) return;
  m_bEmitting = emitting;
  // Also needed when switching off: the particles still living must age, and Update takes the
  // object out afterwards.
  Register();
}

void zCParticlesEmitter3dObject::Update(const zSTimePair* time) {
  const zSParticleUpdateContext context{*time, m_pParentParticle, m_pOwner, m_pNode};
  zCParticleTank& tank = GetTank();
  m_oEffect.Apply(tank, context);
  if (tank.m_uLivingParticles != 0) tank.Simulate(*time);
  // The count is read again because Simulate may have killed the last particle: with 0.01 s left
  // and a 0.016 s step it goes from 1 to 0 here.
  if (tank.m_uLivingParticles != 0 || m_bEmitting) return;
  // The renderers let go of what they kept for particles that are gone.
  m_oEffect.Apply(tank, context);
  // Deferred, because this runs inside the updater's walk over its objects.
  Unregister(true);
  UpdateBounds();
}

void zStepParticlesEmitter(zCParticlesEmitter3dObject& object, const zSTimePair* time) {
  // Emission comes first, so new particles count in Update's idle test and are aged by this same
  // step.
  object.EmitAuto(zSParticleEmitRequest{time, object.m_oEmitCallback});
  object.Update(time);
}

void zRegisterEmitterForUpdate(zCFrameUpdaters& list, zCParticlesEmitter3dObject* object) {
  zCParticlesEmitterUpdater::Register(list, object);
}

zCParticlesEmitter3dObject* zNewParticlesEmitter3dObject() { return new zCParticlesEmitter3dObject(); }
