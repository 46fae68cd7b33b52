/*
 * Holds one effect's settings with its sound, and makes emitter instances from them for others or
 * for its own preview. An instance goes through CreateInstance, then a zVhRunParticleInstance call
 * per frame or SetEmitting, and ends in zVhDestroyParticleInstance. The preview takes the same
 * path: Register shows it in an edited scene, the setters move it, Update steps it when needed,
 * and Unregister or the destructor destroys it.
 */
#include "game/run/zVhParticleGo.h"

#include "common/reflection/zLoadReport.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/game/zGameScene.h"
#include "common/math/zMatrix4.h"
#include "engine/particles/zParticlesEmitter3dObject.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "game/records/zVhGameCategory.h"
#include "game/run/zVhEditableScene.h"

// Files of version 1.0 end after the effect settings: their sound stays at its defaults.
Z_MEMBER_LIST(zCVhParticleGo,
  Z_FIELD(m_oParticleSetting, 91020803, nullptr),
  zSince(1, Z_FIELD(m_oSoundCpnt, 91025803, nullptr)))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhParticleGo, "a particle object is damaged or cut short")

void zCVhParticleGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Void Haul Particle"_zl);
  meta->SetIcon("@ui\\particle-16.png"_zl);
  // The minor version matches the zSince(1) of the sound in the member list; another saved member
  // needs a higher one in both places.
  meta->SetVersion(1, 1);
  zSetClassCategory(meta, zGetVhGameCategory());
  zDeclareMemberList(meta, GetMemberList());
}

zCVhParticleGo::zCVhParticleGo() {
  AddComponent("zCVhParticle Sound"_zl, &m_oSoundCpnt);
  m_bNeedsUpdate = true;
}

// After Unregister the pointer is already null and this does nothing; it matters for a preview
// still shown.
zCVhParticleGo::~zCVhParticleGo() { zVhDestroyParticleInstance(m_pPreview); }

void zCVhParticleGo::Register() {
  zCGameObject::Register();
  m_oSoundCpnt.SetCanLoop(true);
  if (zVhIsSceneEdited(m_pScene)) ShowPreview();
}

void zCVhParticleGo::Unregister() {
  zVhDestroyParticleInstance(m_pPreview);
  zCGameObject::Unregister();
}

void zCVhParticleGo::Update(const zSTimePair* time) {
  zCGameObject::Update(time);
  // A preview in a scene with an emitter updater is stepped there; stepping it here too would run
  // it twice as fast.
  if (m_pPreview && time && !m_pPreview->IsRegistered()) zStepParticlesEmitter(*m_pPreview, time);
}

void zCVhParticleGo::DrawDebug(zIDebugDrawer& drawer) {
  zCGameObject::DrawDebug(drawer);
  if (m_pPreview) m_pPreview->m_oEffect.DrawDebug(drawer);
}

void zCVhParticleGo::DrawSelection(zIDebugDrawer& drawer, const zSGoDrawParams& params) {
  zCGameObject::DrawSelection(drawer, params);
  if (m_pPreview) m_pPreview->m_oEffect.DrawDebug(drawer);
}

// The box ignores the effect's real extent: at position (10, 0, 2) it runs from (9.5, -0.5, 1.5)
// to (10.5, 0.5, 2.5).
void zCVhParticleGo::GetBounds(zSBounds& bounds) const {
  const zCVec3 half(0.5f, 0.5f, 0.5f);
  bounds.m_oBox = zCBox3(m_v3InitPos - half, m_v3InitPos + half);
}

// The base call comes first because PlacePreview reads the stored position, not the argument.
void zCVhParticleGo::SetPosition(const zCVec3& position) {
  zCPosRotGo::SetPosition(position);
  PlacePreview();
}

void zCVhParticleGo::SetRotation(const zCQuaternion& rotation) {
  zCPosRotGo::SetRotation(rotation);
  PlacePreview();
}

void zCVhParticleGo::ShowPreview() {
  if (m_pPreview || !m_pScene) return;
  m_pPreview = CreateInstance(nullptr);
  if (!m_pPreview) return;
  // Placed before emission is switched on, so that the first particles don't start at the
  // instance's default place.
  PlacePreview();
  m_pPreview->SetEmitting(true);
}

void zCVhParticleGo::PlacePreview() {
  if (!m_pPreview) return;
  zCMatrix4 world;
  zCMatrix4::SetFromQuatPos(m_qInitRot, m_v3InitPos, world);
  m_pPreview->m_oEffect.SetWorldMatrix(world);
}

zCParticlesEmitter3dObject* zCVhParticleGo::CreateInstance(zI3dGraphNode* pParent) {
  if (!pParent && m_pScene) pParent = &m_pScene->m_oSceneGraph.m_oRoot;
  if (!pParent) return nullptr;
  auto* instance = new zCParticlesEmitter3dObject();
  pParent->AddObject(instance);
  instance->m_oEffect.Bind(m_oParticleSetting);
  return instance;
}

// Emission has to precede the IsRegistered test, because emitting is what can hand the instance to
// the scene's updater.
void zVhRunParticleInstance(zCParticlesEmitter3dObject& instance, const zSTimePair& time, const zSParticleCallback& callback) {
  instance.EmitContinuous(zSParticleEmitRequest{&time, callback});
  // An instance in a scene with an emitter updater is stepped there once it emitted; stepping it
  // here too would move its particles twice a frame and end their lives at half their length.
  if (!instance.IsRegistered()) instance.Update(&time);
}

// The callback keeps the address of the velocity, not a copy, so a change to it shows in later
// particles. The const_cast only fits the untyped pointer; the lambda just reads. With (5, 0, 0)
// added, a particle starting at (0, 0, 1) leaves at (5, 0, 1).
zSParticleCallback zVhAddingVelocity(const zCVec3& v3Velocity) {
  return zSParticleCallback{[](void* velocity, zSParticle& particle) { particle.m_v3Velocity += *static_cast<const zCVec3*>(velocity); },
                            const_cast<zCVec3*>(&v3Velocity)};
}

void zVhDestroyParticleInstance(zCParticlesEmitter3dObject*& pInstance) {
  if (!pInstance) return;
  pInstance->SetEmitting(false);
  // The node must drop the instance before the delete, or it would keep a dangling pointer. An
  // instance already off its node skips this step.
  if (pInstance->m_pNode) pInstance->m_pNode->RemoveObject(pInstance);
  delete pInstance;
  // Clears the caller's own variable through the reference, which makes a second call harmless and
  // lets ShowPreview create a new preview.
  pInstance = nullptr;
}
