/*
 * Plays a group of sound, particle and particle-effect parts at one place. PlayAt packs position,
 * rotation and added velocity into a zSFxPlace and passes each chosen part to Schedule, which
 * starts it at once or queues a copy of the place with the time left. While starts are queued the
 * object stands in a per-class frame list, whose updater calls UpdatePending to count them down.
 * The object owns its parts through three typed lists; the component list and the queue merely
 * point at them, so both must drop a part before it is destroyed. Registering puts the parts into
 * the component list, unregistering takes them out.
 */
#include "engine/components/zFxGo.h"

#include "common/math/zMatrix4.h"
#include "common/math/zRandom.h"
#include "common/reflection/zLoadReport.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zMetaItem.h"
#include "common/reflection/zMetaTypedMembers.h"
#include "common/core/zPhysicalUnit.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/game/zGameScene.h"
#include "engine/golibrary/zGoListUpdater.h"
#include "engine/scene/zScriptPosition.h"

#include <cstdio>
#include <utility>

using zCFxGoList = zCTGoListUpdater<zCFxGo, kFxGoList, &zCFxGo::UpdatePending>;

namespace {

zCMatrix4 PlaceMatrix(const zCQuaternion& rotation, const zCVec3& position) {
  // Starting from the identity gives a defined value to any element that the call below does not
  // write.
  zCMatrix4 matrix = zCMatrix4::Identity;
  zCMatrix4::SetRotationTranslation(rotation, position, matrix);
  return matrix;
}

// The three start operations, the same whether a part starts within the play or after its delay.
void StartSound(zCGoComponent& part, const zSFxPlace& place) {
  // Fire and forget: the FX keeps no handle of what it played.
  static_cast<zCGoCptSoundDelay&>(part).PlayAt(nullptr, place.m_v3Position);
}

void StartParticle(zCGoComponent& part, const zSFxPlace& place) {
  // The cast holds because PlayAt pairs each part list with the start function of that list's
  // class. The place is set again here, before the trigger, since PlaceParts may have moved the
  // part while its start was waiting.
  auto& particles = static_cast<zCGoCptParticleDelay&>(part);
  particles.SetEmissionPosition(place.m_v3Position);
  particles.SetEmissionRotation(place.m_qRotation);
  // An impulse of the part's whole duration; emitting only once the part has its emitter.
  particles.Trigger(place.m_v3AddedVelocity);
}

void StartParticleEffect(zCGoComponent& part, const zSFxPlace& place) {
  auto& effect = static_cast<zCGoCptParticleEffectDelay&>(part);
  effect.SetWorldMatrix(PlaceMatrix(place.m_qRotation, place.m_v3Position));
  // The burst is emitted within the call: the place outlives every use of the callback.
  effect.Play(zAddedVelocityCallback(place.m_v3AddedVelocity));
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Parts

namespace {

// The three parts' labels, icons and version; their members differ only by their ids.
void DeclarePart(zCMetaClass* meta, const zCStringView& label, const zCStringView& icon, const zSMemberList& members) {
  meta->SetLabel(label);
  meta->SetIcon(icon);
  // The minor version belongs to the zSince(1, ...) entries of the three lists below. A new member
  // needs a higher number in both places.
  meta->SetVersion(1, 1);
  zDeclareMemberList(meta, members);
}

}  // namespace

// Data of version 1.0 has no name. The part then keeps an empty m_sUiName, and GetDisplayName
// falls back to the class label.
Z_MEMBER_LIST(zCGoCptSoundDelay,
  zShownAs(nullptr, nullptr, &zUnitSecond, Z_FIELD(m_fDelay, 0x5c46335, nullptr)),
  zSince(1, Z_FIELD(m_sUiName, 0x61850a0, "Name")))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCGoCptSoundDelay, "a sound part of an FX is damaged or cut short")

void zCGoCptSoundDelay::StaticConstructor(zCMetaClass* meta) {
  DeclarePart(meta, "Sound SubFx"_zl, "@ui\\speaker-yellow.png"_zl, GetMemberList());
}

Z_MEMBER_LIST(zCGoCptParticleDelay,
  zShownAs(nullptr, nullptr, &zUnitSecond, Z_FIELD(m_fDelay, 0x5c463c4, nullptr)),
  zSince(1, Z_FIELD(m_sUiName, 0x6185098, "Name")))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCGoCptParticleDelay, "a particle part of an FX is damaged or cut short")

void zCGoCptParticleDelay::StaticConstructor(zCMetaClass* meta) {
  DeclarePart(meta, "Particle SubFx"_zl, "@ui\\particle-16.png"_zl, GetMemberList());
}

Z_MEMBER_LIST(zCGoCptParticleEffectDelay,
  zShownAs(nullptr, nullptr, &zUnitSecond, Z_FIELD(m_fDelay, 0x5d14211, nullptr)),
  zSince(1, Z_FIELD(m_sUiName, 0x618508c, "Name")))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCGoCptParticleEffectDelay, "a particle-effect part of an FX is damaged or cut short")

void zCGoCptParticleEffectDelay::StaticConstructor(zCMetaClass* meta) {
  DeclarePart(meta, "Particle SubEffect"_zl, "@ui\\particle-16.png"_zl, GetMemberList());
}

// ---------------------------------------------------------------------------------------------------
// State

Z_MEMBER_LIST(zCFxGoState,
  Z_FIELD(m_bIsPlaying, 0, nullptr))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCFxGoState, "an FX state's data is damaged or cut short")

void zCFxGoState::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("FX state"_zl);
  zDeclareMemberList(meta, GetMemberList());
}

// ---------------------------------------------------------------------------------------------------
// FX

struct zSFxSteps {
  // One counted list: the count, then each part as a nested object made from the list's class and
  // read in place. The two particle lists share the name "rPart"; parts are told apart by place.
  template <class T>
  static bool Parts(zISerializer& serializer, zCTArray<T*>& list, zSz countName, zSz partName) {
    // When saving, this is the number written; when loading, the number read replaces it.
    zUInt32 count = list.GetCount();
    if (!zSerializeUIntMember(serializer, count, countName)) return false;
    if (serializer.IsSaving()) {
      for (T* part : list)
        if (!zSerializeObjectMember(serializer, *part, partName)) return false;
      return true;
    }
    // Every part takes input: a count beyond what is left is damaged data, refused before anything
    // is made for it.
    if (count > serializer.GetRemainingInput()) return false;
    for (zUInt32 i = 0; i < count; ++i) {
      // Created through the meta class, so Destroy has to give it back the same way with
      // zDeleteInstance.
      T* part = static_cast<T*>(zNewInstance(*T::GetStaticMetaClass()));
      list.Append(part);  // the failure path destroys it with the rest of the list
      if (!zSerializeObjectMember(serializer, *part, partName)) return false;
    }
    return true;
  }
  // The order of the three lists is part of the saved format. The first list that fails ends the
  // walk, and the lists after it are not read.
  static bool AllParts(zISerializer& serializer, zCFxGo& fx) {
    return Parts(serializer, fx.m_vpSounds, "uSoundsCount", "rSound") &&
           Parts(serializer, fx.m_vpParticles, "uParticlesCount", "rPart") &&
           Parts(serializer, fx.m_vpParticleEffects, "uParticleEffectsCount", "rPart");
  }
  template <class T>
  static void Destroy(zCTArray<T*>& list) {
    // The meta class is asked of the part itself, to match the instance that was made. Clearing
    // the list afterwards leaves no dangling pointers and makes a second call harmless.
    for (T* part : list) zDeleteInstance(*part->GetMetaClass(), part);
    list.Clear();
  }
};

// The zSince numbers are the minor versions that brought each member; the highest, 3, matches
// SetVersion(1, 3). Data of version 1.2, for example, carries the randomize flag and the signal
// but not m_bPlayOnStart.
Z_MEMBER_LIST(zCFxGo,
  Z_STEP(zSFxSteps::AllParts),
  zSince(1, Z_FIELD(m_bRandomizeSounds, 0x5c47025, "Randomize sounds")),
  zSince(2, Z_FIELD_WITH(m_oSignal, 0x722ec68, nullptr, zSerializeGoSignal)),
  zSince(3, Z_FIELD(m_bPlayOnStart, 0x7be35ce, "Play On Start")))

void zCFxGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("FX"_zl);
  meta->SetIcon("@ui\\fx-16.png"_zl);
  meta->SetAttribute(zMETA_ATTR_HELP, "Particles and sounds to play simultaneously"_zl);
  meta->SetVersion(1, 3);
  meta->SetFlags(zMETA_CALLABLE, 0);  // the class offers script methods
  zDeclareMemberList(meta, GetMemberList());
  zDescribeMetaMethod(Z_META_METHOD(meta, zCFxGo, Sc_Play, 0x2b8006c), nullptr, "Play");
  zDescribeMetaParameter(zDescribeMetaMethod(Z_META_METHOD(meta, zCFxGo, Sc_PlayAt, 0x2b8006d, "Target"), "Play at Target position"),
                         0, "Can be a zCGameObject or a zCVec3");
  zDescribeMetaMethod(Z_META_METHOD(meta, zCFxGo, Sc_Stop, 0x2b8006e), nullptr, "Stop");
  zDescribeMetaMethod(Z_META_METHOD(meta, zCFxGo, Sc_StopImmediate, 0x833676c), nullptr, "Stop and kills effect immediately");
  Z_META_METHOD(meta, zCFxGo, Sc_ShowFx, 0x7be3d11);
  Z_META_METHOD(meta, zCFxGo, Sc_HideFx, 0x7be3d13);
}

// The base class gets a pointer to this object's own signal. In a copied object that pointer would
// still lead to the source, and copying is deleted.
zCFxGo::zCFxGo() { m_oSignals.Set({&m_oSignal}); }

zCFxGo::~zCFxGo() {
  // The frame list holds a pointer to this object, so the object leaves it before anything is
  // taken apart.
  LeaveFrameList();
  DestroyParts();
}

void zCFxGo::DestroyParts() {
  // Registered parts stand in the component list too.
  ForEachPart([this](zCGoComponent& part) {
    zUInt at = 0;
    if (m_vpComponents.Find(&part, &at)) m_vpComponents.RemoveAt(at);
  });
  // Queued starts point at the parts, so they go before the parts do.
  m_aPending.Clear();
  zSFxSteps::Destroy(m_vpSounds);
  zSFxSteps::Destroy(m_vpParticles);
  zSFxSteps::Destroy(m_vpParticleEffects);
}

// Not a plain member walk: the parts of before a load are kept aside and come back if it fails.
bool zCFxGo::Serialize(zISerializer& serializer) {
  if (serializer.IsSaving()) return zTSerializeMembers<false, zCFxGo>(serializer, *this, nullptr);
  // A load makes new parts; the old ones wait aside until it has succeeded.
  zCTArray<zCGoCptSoundDelay*> sounds = std::move(m_vpSounds);
  // Parts appends to the member lists, so the load counts on them being empty once their contents
  // have been moved out.
  zCTArray<zCGoCptParticleDelay*> particles = std::move(m_vpParticles);
  zCTArray<zCGoCptParticleEffectDelay*> effects = std::move(m_vpParticleEffects);
  // The load writes straight into these members, so their old values are kept for the way back.
  const zCVec3 position = m_v3InitPos;
  const zCQuaternion rotation = m_qInitRot;
  const bool randomize = m_bRandomizeSounds, playOnStart = m_bPlayOnStart;
  if (zTSerializeMembers<false, zCFxGo>(serializer, *this, nullptr)) {
    zSFxSteps::Destroy(sounds);
    zSFxSteps::Destroy(particles);
    zSFxSteps::Destroy(effects);
    return true;
  }
  // What the failed load made so far is destroyed first. If the second of three parts is damaged,
  // the list holds two, because Parts appends a part before reading it. Then the old parts return
  // to their lists.
  zSFxSteps::Destroy(m_vpSounds);
  zSFxSteps::Destroy(m_vpParticles);
  zSFxSteps::Destroy(m_vpParticleEffects);
  m_vpSounds = std::move(sounds);
  m_vpParticles = std::move(particles);
  m_vpParticleEffects = std::move(effects);
  m_v3InitPos = position;
  m_qInitRot = rotation;
  m_bRandomizeSounds = randomize;
  m_bPlayOnStart = playOnStart;
  zReportDamagedInput(serializer, "an FX object's data is damaged or cut short");
  return false;
}

// The visitor may change the component list, as Register and Unregister do, but not the three part
// lists being walked here.
template <class F>
void zCFxGo::ForEachPart(F&& visit) {
  for (zCGoCptSoundDelay* part : m_vpSounds) visit(static_cast<zCGoComponent&>(*part));
  for (zCGoCptParticleDelay* part : m_vpParticles) visit(static_cast<zCGoComponent&>(*part));
  for (zCGoCptParticleEffectDelay* part : m_vpParticleEffects) visit(static_cast<zCGoComponent&>(*part));
}

// Sounds are left out, since they get their position when they start. Nothing is stored here,
// which lets both the storing and the script setters use it.
void zCFxGo::PlaceParts(const zCVec3& position, const zCQuaternion& rotation) {
  for (zCGoCptParticleDelay* part : m_vpParticles) {
    part->SetEmissionPosition(position);
    part->SetEmissionRotation(rotation);
  }
  const zCMatrix4 matrix = PlaceMatrix(rotation, position);
  for (zCGoCptParticleEffectDelay* part : m_vpParticleEffects) part->SetWorldMatrix(matrix);
}

void zCFxGo::Register() {
  // The parts enter the component list before the base class registers, so that it finds them
  // there. The search keeps a part from being listed twice.
  ForEachPart([this](zCGoComponent& part) {
    part.m_sComponentName = zCString();
    part.m_pOwner = this;
    // A part added while the object was out of its scene stands there already.
    zUInt at = 0;
    if (!m_vpComponents.Find(&part, &at)) m_vpComponents.Append(&part);
  });
  // Placed before the base class registers them, so the parts do not start out at a stale place.
  PlaceParts(GetPosition(), GetRotation());
  zTGoWithSignals<zCPosRotGo>::Register();
}

void zCFxGo::Unregister() {
  // The reverse of Register: the base class goes first, while the parts still stand in the
  // component list, and only then are they taken out.
  zTGoWithSignals<zCPosRotGo>::Unregister();
  ForEachPart([this](zCGoComponent& part) {
    zUInt at = 0;
    if (m_vpComponents.Find(&part, &at)) m_vpComponents.RemoveAt(at);
  });
  // No delayed start may reach a part of an unregistered object. Frame list membership is not
  // touched here; the next UpdatePending, Stop or the destructor ends it.
  m_aPending.Clear();
}

void zCFxGo::Start() {
  zTGoWithSignals<zCPosRotGo>::Start();
  if (m_bPlayOnStart) PlayAt(GetPos(), GetRot());
}

void zCFxGo::Stop() {
  LeaveFrameList();
  // The flag is set by PlayAt and cleared by StopSoftly alone. After a soft stop this kill is
  // therefore skipped, and the parts are left to the base class's Stop.
  if (m_bPlaying) StopAndKill();
  zTGoWithSignals<zCPosRotGo>::Stop();
}

void zCFxGo::SetVisible(bool visible) {
  zTGoWithSignals<zCPosRotGo>::SetVisible(visible);
  for (zCGoCptParticleEffectDelay* part : m_vpParticleEffects) part->SetVisible(visible);
}

void zCFxGo::GetBounds(zSBounds& bounds) const {
  bounds.m_m4Transform = zCMatrix4::Identity;
  const zCVec3 half(0.5f, 0.5f, 0.5f);
  // The base box gives the object an extent even without particles. At position (10, 0, 4) it runs
  // from (9.5, -0.5, 3.5) to (10.5, 0.5, 4.5).
  bounds.m_oBox = zCBox3(m_v3InitPos - half, m_v3InitPos + half);
  zCBox3 box;
  for (const zCGoCptParticleDelay* part : m_vpParticles) {
    part->GetBounds(box);
    bounds.m_oBox.AddBox(box);
  }
  for (const zCGoCptParticleEffectDelay* part : m_vpParticleEffects) {
    // A part without an effect has no box to offer; adding one would distort the result.
    if (!part->GetEffect()) continue;
    part->GetBounds(box);
    bounds.m_oBox.AddBox(box);
  }
}

void zCFxGo::SetPosition(const zCVec3& position) {
  m_v3InitPos = position;
  PlaceParts(position, m_qInitRot);
}

void zCFxGo::SetRotation(const zCQuaternion& rotation) {
  m_qInitRot = rotation;
  PlaceParts(m_v3InitPos, rotation);
}

// The script setters leave m_v3InitPos and m_qInitRot as they are, so the base box in GetBounds
// stays where the editor put it.
void zCFxGo::SetPos(const zCVec3& position) { PlaceParts(position, m_qInitRot); }

void zCFxGo::SetRot(const zCQuaternion& rotation) { PlaceParts(m_v3InitPos, rotation); }

zCMetaClass* zCFxGo::GetStateMetaClass() const { return zCFxGoState::GetStaticMetaClass(); }

void zCFxGo::SaveState(zISerializable* state) {
  // The cast gives null for a null state or one of another class, and then nothing is saved.
  if (auto* saved = dynamic_cast<zCFxGoState*>(state)) saved->m_bIsPlaying = m_bPlaying;
}

void zCFxGo::ApplyState(zISerializable* state) {
  auto* saved = dynamic_cast<zCFxGoState*>(state);
  // The state holds no times, so a restored FX plays from its beginning: all delays count anew and
  // the signal fires again.
  if (saved && saved->m_bIsPlaying) PlayAt(GetPos(), GetRot());
}

// Earlier records are kept. When PlayAt is called again before a delay has run out, the part
// starts once for each call, each time at that call's own place.
void zCFxGo::Schedule(zFloat delay, zCGoComponent& part, void (*start)(zCGoComponent&, const zSFxPlace&), const zSFxPlace& place) {
  if (delay <= 0.0f) {
    start(part, place);
    return;
  }
  zSFxPendingStart record;
  record.m_fTimeLeft = delay;
  record.m_pPart = &part;
  record.m_pfnStart = start;
  // The place is copied because the caller's one ends with PlayAt, while the record can live for
  // many frames.
  record.m_oPlace = place;
  m_aPending.Insert(0, record);
}

void zCFxGo::PlayAt(const zCVec3& position, const zCQuaternion& rotation, const zCVec3& addedVelocity) {
  // Done before any part starts, since particle-effect parts follow the visible flag.
  if (!IsVisible()) SetVisible(true);
  m_bPlaying = true;
  const zSFxPlace place{position, rotation, addedVelocity};

  const zUInt32 soundCount = m_vpSounds.GetCount();
  // The test also keeps the modulo below from dividing by zero. With three sounds a draw of 7
  // picks index 1, the second sound. The chosen sound still waits for its own delay.
  if (m_bRandomizeSounds && soundCount > 1) {
    // One draw of the FX objects' own state per play; a single sound needs none.
    zCGoCptSoundDelay* chosen = m_vpSounds[s_oSoundChoice.NextInt() % soundCount];
    Schedule(chosen->m_fDelay, *chosen, &StartSound, place);
  } else {
    for (zCGoCptSoundDelay* part : m_vpSounds) Schedule(part->m_fDelay, *part, &StartSound, place);
  }
  for (zCGoCptParticleDelay* part : m_vpParticles) Schedule(part->m_fDelay, *part, &StartParticle, place);
  for (zCGoCptParticleEffectDelay* part : m_vpParticleEffects) Schedule(part->m_fDelay, *part, &StartParticleEffect, place);

  // The flag keeps the object from joining twice when a new play begins while parts of an earlier
  // one are still waiting. A play without delays does not join at all.
  if (!m_aPending.IsEmpty() && !m_bInFrameList) {
    JoinClassFrameList<zCFxGoList>(this);
    m_bInFrameList = true;
  }

  zSGameCallContext context = zSGameCallContext::FromGameObject(this);
  // The play may happen away from where the object stands, so receivers get the point of the play.
  // The signal fires last, once every part has been started or queued.
  context.m_vSenderPos = position;
  m_oSignal.Fire(context);
}

void zCFxGo::UpdatePending(const zSTimePair* time) {
  // The index moves on only past records that keep waiting, because RemoveAt brings the next
  // record to the same index. The newest record comes first: if a sound and a particle part of one
  // play run out in the same update, the particle part starts before the sound.
  for (zUInt32 i = 0; i < m_aPending.GetCount();) {
    zSFxPendingStart& record = m_aPending[i];
    record.m_fTimeLeft -= time->m_fDt;
    // Exactly 0 counts as run out. With a delay of 0.05 and a dt of 0.02 the time left goes 0.03,
    // 0.01, -0.01, so the part starts in the third update.
    if (record.m_fTimeLeft > 0.0f) {
      ++i;
      continue;
    }
    // Copied because the reference no longer names this record after the removal. It is removed
    // before the call, so the queue no longer holds it while the part starts.
    const zSFxPendingStart fired = record;
    m_aPending.RemoveAt(i);
    fired.m_pfnStart(*fired.m_pPart, fired.m_oPlace);
  }
  // This also covers a queue that a stop or Unregister emptied since the last update.
  if (m_aPending.IsEmpty()) LeaveFrameList();
}

void zCFxGo::LeaveFrameList() {
  // The flag makes the call harmless when the object is not in the list, so Stop and the
  // destructor need no check of their own.
  if (!m_bInFrameList) return;
  m_bInFrameList = false;
  LeaveClassFrameList<zCFxGoList>(this);
}

void zCFxGo::StopSoftly() {
  // Without this, a delayed part would still start after the stop. Sounds already started play to
  // their end, as StartSound keeps no handle to stop them by.
  m_aPending.Clear();
  for (zCGoCptParticleDelay* part : m_vpParticles) part->StopEmitting();
  for (zCGoCptParticleEffectDelay* part : m_vpParticleEffects) part->StopEmitting();
  m_bPlaying = false;
}

void zCFxGo::StopAndKill() {
  // Because m_bPlaying is left alone, SaveState after this still records the FX as playing.
  m_aPending.Clear();
  for (zCGoCptParticleDelay* part : m_vpParticles) part->StopAndClear();
  for (zCGoCptParticleEffectDelay* part : m_vpParticleEffects) part->StopAndClear();
}

bool zCFxGo::Sc_PlayAt(zCTypedPtr target) {
  zCVec3 point;
  if (!zGetScriptPosition(target, point)) return false;
  // The target gives only a point. The parts play unrotated there, whatever the rotation of the
  // target or of this object.
  PlayAt(point, zCQuaternion::Identity);
  return true;
}

template <class T>
T* zCFxGo::AddPart(zCTArray<T*>& list, zSz componentName) {
  T* part = static_cast<T*>(zNewInstance(*T::GetStaticMetaClass()));
  if (IsRegistered()) {
    // Registering again takes the new part into the component list with the others.
    Unregister();
    list.Append(part);
    Register();
    return part;
  }
  list.Append(part);
  char name[32];
  // The name format must hold exactly one %u. The part is already counted, so numbering begins at
  // 1 and the third particle part is called "Particles 3". The longest name, "ParticleEffects
  // 4294967295", has 26 characters and fits the buffer.
  std::snprintf(name, sizeof(name), componentName, unsigned(list.GetCount()));
  AddComponent(zCStringView::FromSz(name), part);
  return part;
}

zCGoCptParticleDelay* zCFxGo::AddParticle() { return AddPart(m_vpParticles, "Particles %u"); }
zCGoCptParticleEffectDelay* zCFxGo::AddParticleEffect() { return AddPart(m_vpParticleEffects, "ParticleEffects %u"); }
