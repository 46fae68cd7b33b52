/*
 * These blocs act on the scene for the time a cinematic's timeline keeps them active. Prepare
 * binds what a bloc refers to, Begin starts the effect, End takes it back and Release lets the
 * bindings go. Between Begin and End each bloc remembers what it started: the sound handles, the
 * particle object, the attached flag or the list of hidden lights. End works from that memory
 * alone, so it also copes with a Begin that started nothing. The sound and particle blocs clean up
 * in their destructors too, in case they are destroyed while active.
 */
#include "engine/components/zEffectCineBlocs.h"

#include "common/reflection/zMetaClass.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/cine/zCinematic.h"
#include "engine/components/zLightGo.h"
#include "engine/game/zGameScene.h"
#include "engine/particles/zParticlesEmitter3dObject.h"
#include "engine/scene3d/zSceneGraph.h"

namespace {

// A sound that finished has no channel any more: it is let go without a stop.
void EndPlay(zSSoundHandle& handle) {
  // A handle without a sound is left alone, so callers can pass both handles without knowing which
  // one was used, and can call again after an earlier End or Release.
  if (!handle.m_hSound.Get()) return;
  if (handle.m_pChannel) handle.Stop();
  handle.m_hSound.Release();
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Sound

Z_MEMBER_LIST(zCCineBlocSound,
  Z_SAVED_IN_PLACE(m_oSound),
  Z_SAVED(m_fSoundDuration),
  Z_SHOWN(m_b3d, 0x6dce6df, nullptr),
  Z_PROPERTY(UiGetSoundRef, UiSetSoundRef, 0x1391f4f, "Sound"))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCCineBlocSound, kDamagedBloc)

void zCCineBlocSound::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Sound cinematic bloc"_zl);
  meta->SetIcon("@ui\\speaker-yellow.png"_zl);
  meta->SetVersion(1, 1);
  zDeclareMemberList(meta, GetMemberList());
}

zCCineBlocSound::~zCCineBlocSound() {
  EndPlay(m_o3dHandle);
  EndPlay(m_o2dHandle);
}

void zCCineBlocSound::GetDebugName(zCString& out) const { out = m_oSound.m_sStream; }

void zCCineBlocSound::Prepare() {
  zICineBloc::Prepare();
  // Cleared first, so that each way out below leaves a length of 0 and not that of the sound bound
  // before.
  m_fSoundDuration = 0.0f;
  if (m_oSound.IsNull()) {
    m_oSound.Release();
    return;
  }
  m_oSound.Bind();
  zIAudioModule* module = zGetAudioModule();
  zCSound* sound = m_oSound.Peek();
  if (module && sound) m_fSoundDuration = module->SafeGetSoundLength(sound);
}

void zCCineBlocSound::Release() {
  EndPlay(m_o3dHandle);
  EndPlay(m_o2dHandle);
  m_oSound.Release();
  zICineBloc::Release();
}

void zCCineBlocSound::UiSetSoundRef(const zCTResourceRef<zCSound>& ref) {
  // The old sound is let go before its reference is overwritten. Prepare then binds the new one
  // and measures it, so GetDuration follows the change at once.
  m_oSound.Release();
  m_oSound = ref;
  Prepare();
}

void zCCineBlocSound::Begin(const zSTimePair& time) {
  zICineBloc::Begin(time);
  zCSound* sound = m_oSound.Peek();
  zIAudioModule* module = zGetAudioModule();
  // A disabled module gave the bloc no length; it plays nothing either.
  if (!sound || !module || module->IsUnavailable()) return;
  // Each pass fills one of the two handles. End stops both, because m_b3d can change while a sound
  // is playing.
  if (!m_b3d) {
    m_o2dHandle.Set(sound, 1.0f);
    module->PlaySound(m_o2dHandle);
    return;
  }
  // Every pass plays at the cinematic's origin, the first as well as the later ones.
  const zCVec3 origin = m_pOwnerCinematic ? m_pOwnerCinematic->m_mReferenceTransform.GetTranslation() : zCVec3();
  // The origin is read once per Begin. The bloc has no Update of its own, so it does not move a
  // sound that is already playing.
  if (m_o3dHandle.m_pChannel) module->SetHandle3dPosition(m_o3dHandle, origin);
  m_o3dHandle.Set(sound, origin, 1.0f, 25.0f, 100.0f);
  module->PlaySound3d(m_o3dHandle);
}

void zCCineBlocSound::End(const zSTimePair& time) {
  EndPlay(m_o3dHandle);
  EndPlay(m_o2dHandle);
  zICineBloc::End(time);
}

// ---------------------------------------------------------------------------------------------------
// Particles

Z_MEMBER_LIST(zCCineBlocParticle,
  Z_FIELD(m_oParticleSetting, 0x5c3fe13, nullptr),
  Z_FIELD(m_fDuration, 0x5c40488, nullptr))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCCineBlocParticle, kDamagedBloc)

void zCCineBlocParticle::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Particle cinematic bloc"_zl);
  meta->SetIcon("@ui\\particle-16.png"_zl);
  meta->SetVersion(1, 0);
  zDeclareMemberList(meta, GetMemberList());
}

zCCineBlocParticle::~zCCineBlocParticle() {
  // Inside a destructor the virtual call reaches this class's own End, which takes the object out
  // of the graph before deleting it.
  if (m_pParticles) End(zSTimePair{0.0f, 0.0f});
}

void zCCineBlocParticle::Begin(const zSTimePair& time) {
  zICineBloc::Begin(time);
  zCGameScene* scene = GetContextScene();
  // A second Begin without an End keeps the running object. Replacing the pointer would leave the
  // first object in the scene with nothing here left to remove it.
  if (!scene || m_pParticles) return;
  m_pParticles = new zCParticlesEmitter3dObject();
  scene->m_oSceneGraph.m_oRoot.AddObject(m_pParticles);
  m_pParticles->m_oEffect.Attach(m_oParticleSetting);
  // Nothing else starts the object: it plays from Begin to End.
  m_pParticles->SetEmitting(true);
}

void zCCineBlocParticle::End(const zSTimePair& time) {
  if (m_pParticles) {
    // The node must drop its pointer before the object is deleted. An object that stands in no
    // node is just deleted.
    if (zI3dGraphNode* node = m_pParticles->m_pNode) node->RemoveObject(m_pParticles);
    delete m_pParticles;
    // The null pointer lets the next Begin make a new object and keeps the destructor from ending
    // the bloc twice.
    m_pParticles = nullptr;
  }
  zICineBloc::End(time);
}

// ---------------------------------------------------------------------------------------------------
// Bone attach

Z_MEMBER_LIST(zCGoBoneAttachCineBloc,
  Z_SAVED_IN_PLACE(m_oAttach),
  Z_SHOWN(m_oAttach, 0x726adb3, nullptr))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCGoBoneAttachCineBloc, kDamagedBloc)

void zCGoBoneAttachCineBloc::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("GO bone attach"_zl);
  meta->SetIcon("@ui\\bone-follow-16.png"_zl);
  meta->SetVersion(1, 0);
  zDeclareMemberList(meta, GetMemberList());
}

void zCGoBoneAttachCineBloc::Prepare() {
  zIDurationCineBloc::Prepare();
  m_oAttach.Bind();
}

void zCGoBoneAttachCineBloc::RefreshReferences() { m_oAttach.Refresh(); }

void zCGoBoneAttachCineBloc::Release() {
  m_oAttach.Unbind();
  zIDurationCineBloc::Release();
}

void zCGoBoneAttachCineBloc::Begin(const zSTimePair& time) {
  zIDurationCineBloc::Begin(time);
  // The answer is taken once per pass. A bone that RefreshReferences finds later is followed from
  // the next Begin on, not in the middle of this one.
  m_bAttached = m_oAttach.IsBoneFound();
}

void zCGoBoneAttachCineBloc::Update(const zSTimePair&) {
  if (m_bAttached) m_oAttach.Apply();
}

void zCGoBoneAttachCineBloc::End(const zSTimePair& time) {
  m_bAttached = false;
  zIDurationCineBloc::End(time);
}

// ---------------------------------------------------------------------------------------------------
// Light override

Z_MEMBER_LIST(zCLightOverrideCineBloc)
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCLightOverrideCineBloc, kDamagedBloc)

void zCLightOverrideCineBloc::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Override light settings"_zl);
  meta->SetIcon("@ui\\icon_spot.png"_zl);
  // The member list is empty, so there is nothing to declare here.
  meta->SetVersion(1, 0);
}

void zCLightOverrideCineBloc::Begin(const zSTimePair& time) {
  zIDurationCineBloc::Begin(time);
  zCGameScene* scene = GetContextScene();
  if (!scene) return;
  const zCMetaClass* lightClass = zCBaseLightGo::GetStaticMetaClass();
  for (zCGameObject* object : scene->GetObjects()) {
    // The kind check is what makes the cast below valid. The visibility check keeps a light from
    // being listed twice: after a repeated Begin, the lights hidden by the first are skipped. With
    // three lights of which one is already hidden, two are remembered and End shows those two.
    if (!object || !object->GetMetaClass()->IsKindOf(lightClass) || !object->IsVisible()) continue;
    m_vpSwitchedOff.Append(static_cast<zCBaseLightGo*>(object));
    object->SetVisible(false);
  }
}

void zCLightOverrideCineBloc::End(const zSTimePair& time) {
  for (zCBaseLightGo* light : m_vpSwitchedOff) light->SetVisible(true);
  // Emptied so that the next pass starts from the lights visible then, and a repeated End shows
  // nothing again.
  m_vpSwitchedOff.Clear();
  zIDurationCineBloc::End(time);
}
