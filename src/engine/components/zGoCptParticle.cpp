/*
 * Drives two particle components that keep an emitter object under the scene graph's root while
 * they are registered. The first builds a legacy emitter with four effectors and one emission
 * record; its own fields are the master copy, which Apply writes into the record, the effectors
 * and the material. Trigger begins a timed impulse and StepImpulse counts it down, through a
 * shared updater joined in Start and left in Stop. The second hands a whole effect setting to its
 * emitter and moves it with a world matrix. Unregister clears the emitter and node pointers, so
 * methods that can run outside registration test them first.
 */
#include "engine/components/zGoCptParticle.h"

#include "common/math/zDrawParams.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zMetaTypedMembers.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/components/zGoCptSharedUpdater.h"
#include "engine/game/zGameObject.h"
#include "engine/game/zGameScene.h"
#include "engine/particles/zParticleEffectors.h"
#include "engine/particles/zParticlesEmitterLegacy3dObject.h"
#include "engine/render/zMaterial.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "engine/scene3d/zSceneGraph.h"

#include <algorithm>

namespace {

using zTParticleImpulses = zTGoCptSharedUpdater<zCGoCptParticle, &zCGoCptParticle::StepImpulse>;

// Half the diagonal of a unit square: a particle of size s reaches this far from its centre.
constexpr zFloat kHalfDiagonal = 0.707107f;

// Turns a life in seconds into a rate per second: a life of 4 gives 0.25, provided kMinLife is
// lower. The floor keeps a shorter life from making the quotient larger than 1 / kMinLife.
zFloat LifeScale(zFloat life) { return 1.0f / std::max(life, zCGoCptParticle::kMinLife); }

zCVec3 Turned(const zCVec3& v, const zCQuaternion& q) {
  zCVec3 out;
  zCQuaternion::Rotate(out, v, q);
  return out;
}

// The cast is unchecked and the last index is the count minus one, so the list must not be empty
// and E must be the type just added. Call it straight after the matching Add, before another
// effector follows.
template <class E>
E* LastEffector(zCParticlesEmitterLegacy3dObject& emitter) {
  return static_cast<E*>(emitter.m_apOldEffectors[emitter.m_apOldEffectors.GetCount() - 1]);
}

bool SerializeSizeRamp(zISerializer& serializer, zCFloatRamp& ramp, zSz) { return zSerializeRampData(serializer, &ramp); }

// The editor shows a stopped scene: there a particle component draws its selection shapes as if
// hovered, since a particle emitter has no box of its own to show where it is.
void DrawInEdition(zCGoComponent& component, zIDebugDrawer& drawer) {
  // Needs a scene that is not playing; a component without a scene draws nothing here.
  if (!component.m_pScene || component.m_pScene->IsPlaying()) return;
  zSGoDrawParams params;
  params.m_bHovered = 1;
  component.DrawSelection(drawer, params);
}

}  // namespace

// The steps of files older than the alpha modes and the whole setting.
struct zSParticleComponentSteps {
  // The old switch goes into a holding field and has no effect on the alpha mode until
  // ChooseAlphaMode runs later in the same load.
  static bool ReadAdditive(zISerializer& s, zCGoCptParticle& c) {
    return zSerializeMemberValue(s, c.m_bLoadedAdditive, "bIsAdditive");
  }
  static bool ReadBinary(zISerializer& s, zCGoCptParticle& c) {
    return zSerializeMemberValue(s, c.m_bLoadedBinary, "bIsBinary");
  }
  // Version 3 is the first with the binary switch: older files leave it clear.
  static bool ClearBinary(zISerializer&, zCGoCptParticle& c) {
    // Written out rather than left alone, because ChooseAlphaMode reads this field for old files
    // too and would otherwise see whatever an earlier load left in it.
    c.m_bLoadedBinary = false;
    return true;
  }
  // Folds the two old switches into one mode, so its row must stay below the rows that read or
  // clear them. Additive wins when both are set; with neither, as in a version 2 file whose
  // additive switch is off, the result is blending.
  static bool ChooseAlphaMode(zISerializer&, zCGoCptParticle& c) {
    c.m_eMaterialAlphaMode = c.m_bLoadedAdditive ? zMATERIAL_ALPHA_ADDITIVE
                             : c.m_bLoadedBinary ? zMATERIAL_ALPHA_BINARY
                                                 : zMATERIAL_ALPHA_BLEND;
    return true;
  }
  // Version 10 saved the three groups one by one, before the setting was saved whole.
  static bool ReadGrabbedGroups(zISerializer& s, zCGoCptParticle& c) {
    zC3dParticleEffectSetting& setting = c.m_oParticleSetting;
    // The reads follow the file's order and stop at the first failure, so a later group is not
    // read from a wrong position.
    return zSerializeMemberValue(s, setting.m_oEffectorSettings, "m_oParticleSetting.GrabEffectors()") &&
           zSerializeMemberValue(s, setting.m_oEmitSettings, "m_oParticleSetting.GrabEmitters()") &&
           zSerializeMemberValue(s, setting.m_oRenderSettings, "m_oParticleSetting.GrabRenderers()");
  }
};

// The saved rows in file order, then the editor's properties in its four groups.
Z_MEMBER_LIST(zCGoCptParticle,
  Z_SAVED(m_oTextureRef),
  Z_SAVED(m_cColor),
  Z_SAVED(m_fSizeMean),
  Z_SAVED(m_fSizeBias),
  Z_SAVED(m_fLifeMean),
  Z_SAVED(m_fLifeBias),
  Z_SAVED(m_v3SpeedMean),
  Z_SAVED(m_v3AccelMean),
  zOnlyBefore(6, Z_STEP(zSParticleComponentSteps::ReadAdditive)),
  Z_SAVED(m_bSmallerWithLife),
  Z_SAVED(m_bEmitsOnStart),
  Z_SAVED(m_fTotalDuration),
  zSince(1, Z_SAVED(m_v3PosBias)),
  zSince(1, Z_SAVED(m_v3PosOffset)),
  zSince(1, Z_SAVED(m_v3SpeedBias)),
  zSince(1, Z_SAVED(m_v3AccelBias)),
  zOnlyBefore(3, Z_STEP(zSParticleComponentSteps::ClearBinary)),
  zSince(3, zOnlyBefore(6, Z_STEP(zSParticleComponentSteps::ReadBinary))),
  zSince(4, Z_SAVED(m_oColorRamp)),
  zSince(5, Z_SAVED(m_fParticlePerSecond)),
  zSince(6, Z_SAVED(m_eMaterialAlphaMode)),
  zSince(6, Z_SAVED(m_eColorAlphaMode)),
  zOnlyBefore(6, Z_STEP(zSParticleComponentSteps::ChooseAlphaMode)),
  zSince(7, Z_SAVED_WITH(m_oSizeRamp, SerializeSizeRamp)),
  zSince(8, Z_SAVED(m_fRotSpeedMean)),
  zSince(8, Z_SAVED(m_fRotSpeedBias)),
  zSince(9, Z_SAVED(m_bOrientWithSpeed)),
  zSince(9, Z_SAVED(m_fAspectRatio)),
  zSince(10, zOnlyBefore(11, Z_STEP(zSParticleComponentSteps::ReadGrabbedGroups))),
  zSince(11, Z_SAVED(m_oParticleSetting)),
  zSince(12, Z_SAVED(m_uParticleBatch)),
  zShownAs("General", nullptr, nullptr, Z_SHOWN(m_oParticleSetting, 0, "Particle setting")),
  zShownAs("General", nullptr, nullptr, Z_PROPERTY(GetEmitsOnStart, SetEmitsOnStart, 0, "Emits on start")),
  zShownAs("General", nullptr, nullptr, Z_PROPERTY(UIGetTextureRef, UISetTextureRef, 0, "Texture")),
  zShownAs("General", nullptr, nullptr, Z_SHOWN(m_oColorRamp, 0, "Color ramp")),
  zShownAs("General", nullptr, nullptr, Z_PROPERTY(GetParticlePerSecond, SetParticlePerSecond, 0, "Particle per second")),
  zShownAs("General", nullptr, nullptr, Z_PROPERTY(GetParticleBatch, SetParticleBatch, 0, "Particle at each impulse")),
  zShownAs("General", nullptr, &zUnitSecond, Z_PROPERTY(GetLifeMean, SetLifeMean, 0, "Life mean")),
  zShownAs("General", nullptr, &zUnitSecond, Z_PROPERTY(GetLifeBias, SetLifeBias, 0, "Life bias")),
  zShownAs("Size", nullptr, nullptr, Z_PROPERTY(GetSizeMean, SetSizeMean, 0, "Size mean")),
  zShownAs("Size", nullptr, nullptr, Z_PROPERTY(GetSizeBias, SetSizeBias, 0, "Size bias")),
  zShownAs("Size", nullptr, nullptr, Z_PROPERTY(GetSmallerWithLife, SetSmallerWithLife, 0, "Gets smaller")),
  zShownAs("Size", nullptr, nullptr, Z_PROPERTY(GetOrientWithSpeed, SetOrientWithSpeed, 0, "Orient with speed")),
  zShownAs("Size", nullptr, nullptr, Z_PROPERTY(GetAspectRatio, SetAspectRatio, 0, "Aspect ratio")),
  zShownAs("Size", nullptr, nullptr, Z_SHOWN(m_oSizeRamp, 0, "Size ramp")),
  zShownAs("Dynamic", nullptr, nullptr, Z_PROPERTY(GetRotSpeedMean, SetRotSpeedMean, 0, "Rotation speed")),
  zShownAs("Dynamic", nullptr, nullptr, Z_PROPERTY(GetRotSpeedBias, SetRotSpeedBias, 0, "Rotation speed bias")),
  zShownAs("Dynamic", nullptr, nullptr, Z_PROPERTY(GetPosMean, SetPosMean, 0, "Position mean")),
  zShownAs("Dynamic", nullptr, nullptr, Z_PROPERTY(GetPosBias, SetPosBias, 0, "Position bias")),
  zShownAs("Dynamic", nullptr, nullptr, Z_PROPERTY(GetSpeedMean, SetSpeedMean, 0, "Speed mean")),
  zShownAs("Dynamic", nullptr, nullptr, Z_PROPERTY(GetSpeedBias, SetSpeedBias, 0, "Speed bias")),
  zShownAs("Dynamic", nullptr, nullptr, Z_PROPERTY(GetAccelMean, SetAccelMean, 0, "Acceleration mean")),
  zShownAs("Dynamic", nullptr, nullptr, Z_PROPERTY(GetAccelBias, SetAccelBias, 0, "Acceleration bias")),
  zShownAs("Triggering", nullptr, &zUnitSecond, Z_PROPERTY(GetTotalDuration, SetTotalDuration, 0, "Duration")))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCGoCptParticle, "a particle component's data is damaged or cut short")

void zCGoCptParticle::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Particle component"_zl);
  meta->SetIcon("@ui\\particle-16.png"_zl);
  // The minor, 12, equals the highest gate in the member list. A new saved row needs a higher
  // minor here and a matching zSince, or existing files would be read as if they held it.
  meta->SetVersion(1, 12);
  zDeclareMemberList(meta, GetMemberList());
}

// A fresh component has a white colour ramp whose alpha goes from 1 at birth to 0 at the end, and
// a size ramp that is 1 at both ends, so it leaves the size as it is.
zCGoCptParticle::zCGoCptParticle() {
  m_oColorRamp.SetKey(0.0f, zCColor(1.0f, 1.0f, 1.0f, 1.0f));
  m_oColorRamp.SetKey(1.0f, zCColor(1.0f, 1.0f, 1.0f, 0.0f));
  m_oSizeRamp.SetKey(0.0f, 1.0f);
  m_oSizeRamp.SetKey(1.0f, 1.0f);
}

zCGoCptParticle::~zCGoCptParticle() {
  // Covers a component destroyed without a Stop: the updater was given this pointer at Start and
  // must not keep it.
  if (m_bInImpulseUpdater && m_pScene) zTParticleImpulses::Leave(*m_pScene, this);
  // Unregister nulls both nodes, so one that has already run is not repeated here.
  if (m_pEffectNode || m_pEmitterNode) Unregister();
}

// Builds the nodes, the emitter, its effectors and its record, then fills them with Apply and only
// then hangs the emitter on its node. Without a scene the nodes are still made but stay
// unattached.
void zCGoCptParticle::Register() {
  zCGoComponent::Register();
  m_pEffectNode = new zCBasic3dGraphNode();
  m_pEmitterNode = new zCBasic3dGraphNode();
  if (m_pScene) {
    m_pEffectNode->AttachTo(&m_pScene->m_oSceneGraph.m_oRoot);
    m_pEmitterNode->AttachTo(&m_pScene->m_oSceneGraph.m_oRoot);
  }
  m_pEmitterNode->SetPosition(m_v3EmissionPos);
  m_pEmitterNode->m_qRotation = m_qEmissionRot;

  m_pEmitter = new zCParticlesEmitterLegacy3dObject();
  // Two nodes take part: the emitter object hangs on the effect node, while the emitter node
  // serves as the frame it emits from. This lets the place of emission move without moving the
  // object.
  m_pEmitter->m_pFrameNode = m_pEmitterNode;
  m_pEmitter->m_pOwner = m_pOwner;
  const zFloat life = m_fLifeMean;
  m_pEmitter->AddFadeWithLife();
  // The emitter owns its effectors; the component only borrows pointers so that Apply can retune
  // them later. Each Add must be followed at once by its own LastEffector, or the pointer would
  // name an effector of another type.
  m_pFade = LastEffector<zC3dParticleEffectorFadeWithLife>(*m_pEmitter);
  m_pEmitter->AddColorRampOld(&m_oColorRamp, std::max(life, kMinLife));
  m_pColorRamp = LastEffector<zC3dParticleEffectorColorRampOld>(*m_pEmitter);
  m_pEmitter->AddSizeRampOld(&m_oSizeRamp, std::max(life, kMinLife));
  m_pSizeRamp = LastEffector<zC3dParticleEffectorSizeRampOld>(*m_pEmitter);
  m_pEmitter->AddSizeWithLife(m_fSizeMean + m_fSizeBias, std::max(life, kMinLife));
  m_pSizeWithLife = LastEffector<zC3dParticleModSizeWithLifeOld>(*m_pEmitter);

  m_pRecord = &m_pEmitter->AddEmissionNode(m_v3SpeedMean);
  m_pRecord->m_bVelocityInFrame = 1;
  // Provisional: Apply, called below, overwrites it with m_bOrientWithSpeed.
  m_pRecord->m_bOriented = 1;
  m_pRecord->m_bPositionThroughFrame = 1;
  m_pEmitter->m_oEffect.Attach(m_oParticleSetting);
  // Must come after the record and the four effector pointers are set, since Apply tests only
  // m_pEmitter before it uses them all.
  Apply();
  m_pEffectNode->AddObject(m_pEmitter);
  // Apply set the emitting flag from m_bEmitsOnStart; a flag set before the object had a node could not join the scene's emitters.
  m_pEmitter->RegisterIfEmitting();
}

void zCGoCptParticle::Unregister() {
  if (m_pEmitter) {
    // The object leaves its node before it is deleted, so the node is not left pointing at freed
    // memory. The emitter also goes before the emitter node, which it refers to as its frame.
    m_pEffectNode->RemoveObject(m_pEmitter);
    delete m_pEmitter;
  }
  m_pEmitter = nullptr;
  // The record and the effectors went with the emitter. Clearing the borrowed pointers is what
  // makes IsEmitting answer false afterwards.
  m_pRecord = nullptr;
  m_pFade = nullptr;
  m_pColorRamp = nullptr;
  m_pSizeRamp = nullptr;
  m_pSizeWithLife = nullptr;
  // A node leaves its parent as it is destroyed.
  delete m_pEffectNode;
  m_pEffectNode = nullptr;
  delete m_pEmitterNode;
  m_pEmitterNode = nullptr;
  zCGoComponent::Unregister();
}

void zCGoCptParticle::Start() {
  zCGoComponent::Start();
  // The flag keeps a second Start from joining twice. Without a scene there is no updater to join,
  // so impulses are not counted down.
  if (!m_bInImpulseUpdater && m_pScene) {
    zTParticleImpulses::Join(*m_pScene, this);
    m_bInImpulseUpdater = true;
  }
}

void zCGoCptParticle::Stop() {
  if (m_bInImpulseUpdater && m_pScene) zTParticleImpulses::Leave(*m_pScene, this);
  // Cleared even when there was no scene to leave, so that a later Start can join again.
  m_bInImpulseUpdater = false;
  zCGoComponent::Stop();
}

// Emission from the start is not timed, a duration of 0 runs until it is stopped, and an impulse
// that has run out is left alone. With a duration of 1.0 and steps of 0.4 the remainder goes 0.6,
// 0.2, -0.2, so the third step ends the emission.
void zCGoCptParticle::StepImpulse(const zSTimePair* time) {
  if (m_bEmitsOnStart || m_fTotalDuration <= 0.0f || m_fImpulseLeft <= 0.0f) return;
  m_fImpulseLeft -= time->m_fDt;
  if (m_fImpulseLeft <= 0.0f) SetEmittingFlag(false);
}

void zCGoCptParticle::SetEmittingFlag(bool emitting) {
  if (!m_pEmitter) return;
  // The record's switch and the emitter's own flag are kept in step here; IsEmitting reads the
  // record's.
  m_pRecord->m_bEnabled = emitting;
  // Only the impulse that was given a velocity adds it: a stop forgets it, and the stopped emitter
  // keeps no callback into the part.
  if (!emitting) m_v3AddedVelocity = zCVec3::Zero;
  m_pEmitter->m_oEmitCallback = zAddedVelocityCallback(m_v3AddedVelocity);
  // The object leaves the scene's emitters once it has no particles and does not emit; the flag
  // brings it back.
  m_pEmitter->SetEmitting(emitting);
}

// An unregistered component has no record and answers false, even when it is set to emit on start.
bool zCGoCptParticle::IsEmitting() const { return m_pRecord && m_pRecord->m_bEnabled; }

// Copies the component's settings into the live emitter and can be called repeatedly. Before
// registration it does nothing: the fields hold the values until Register calls it.
void zCGoCptParticle::Apply() {
  if (!m_pEmitter) return;
  zSParticleEmissionNode& record = *m_pRecord;
  // Emission goes back to its starting state on each call, so with m_bEmitsOnStart clear, applying
  // a changed setting ends an impulse in progress and forgets its added velocity.
  SetEmittingFlag(m_bEmitsOnStart);
  record.m_v3PositionSpread = m_v3PosBias;
  // The record stays at the origin because the emitter node carries the place of emission; a
  // position here would be added to it.
  record.m_v3Position = zCVec3();
  record.m_fRotSpeedMean = m_fRotSpeedMean;
  record.m_fRotSpeedBias = std::max(m_fRotSpeedBias, 0.0f);
  record.m_bOriented = m_bOrientWithSpeed;
  record.m_fAspect = m_fAspectRatio;

  // The reference is bound before its handle is asked for. A null reference passes an empty
  // handle, which takes the former texture off the emitter.
  if (!m_oTextureRef.IsNull()) m_oTextureRef.Bind();
  m_pEmitter->SetTexture(m_oTextureRef.IsNull() ? zCResourceHandle() : m_oTextureRef.GetHandle());

  // The largest size a particle can be born with also scales the two size effectors below. A mean
  // of 2 with a bias of 0.5 gives the interval 1.5 to 2.5 and a scale of 2.5.
  const zFloat sizeMax = m_fSizeMean + m_fSizeBias;
  m_pEmitter->m_oSize = zCFloatInterval(m_fSizeMean - m_fSizeBias, sizeMax);
  m_pEmitter->SetParticleMaxSize(sizeMax);
  m_pEmitter->m_oLife = zCFloatInterval(m_fLifeMean - m_fLifeBias, m_fLifeMean + m_fLifeBias);
  m_pEmitter->m_cParticleColor = m_cColor;
  // Both ends are the same, so the rate does not vary.
  m_pEmitter->m_oRate = zCFloatInterval(m_fParticlePerSecond, m_fParticlePerSecond);

  // The holder made its material with the texture above.
  if (zCMaterial* material = m_pEmitter->GetMaterial()) {
    material->m_bSelfIllum = 0;
    material->Lock();
    // The dirty bit is raised only for a real change of mode, so applying other settings does not
    // mark the material's alpha state again.
    if (material->m_eAlphaMode != m_eMaterialAlphaMode) {
      material->m_eAlphaMode = m_eMaterialAlphaMode;
      material->m_uDirtyMask |= zMATERIAL_DIRTY_ALPHA;
    }
    material->Unlock();
  }

  // The colour alpha mode picks one of two effectors: 1 turns on the fade with life, 2 the colour
  // ramp further down. Any other value leaves both off.
  m_pFade->m_bActive = m_eColorAlphaMode == 1;

  // The spreads and the record's velocity are in the effect node's frame; the position bias is not.
  const zCQuaternion& turn = m_pEffectNode->m_qRotation;
  record.m_v3Velocity = Turned(m_v3SpeedMean, turn);
  record.m_v3VelocitySpread = Turned(m_v3SpeedBias, turn);
  // The emitter draws against the acceleration spread but moves nothing with it, and keeps no mean.
  record.m_v3ReservedSpread = Turned(m_v3AccelBias, turn);

  // Uses the longest life a particle can have, not the mean: a mean of 3 and a bias of 1 give 1/4.
  // This replaces the mean-based value the ramps were created with in Register.
  const zFloat lifeScale = LifeScale(m_fLifeMean + m_fLifeBias);
  m_pColorRamp->m_fLifeScale = lifeScale;
  m_pColorRamp->m_bActive = m_eColorAlphaMode == 2;
  m_pSizeRamp->m_fLifeScale = lifeScale;
  m_pSizeRamp->m_fScale = sizeMax;
  m_pSizeRamp->m_fAspect = m_fAspectRatio;
  m_pSizeWithLife->m_bActive = m_bSmallerWithLife;
  m_pSizeWithLife->m_fAspect = m_fAspectRatio;
  if (m_bSmallerWithLife) {
    m_pSizeWithLife->m_fLifeScale = lifeScale;
    m_pSizeWithLife->m_fScale = sizeMax;
  }
}

// Emits for one step at a given place, whether or not the component is emitting. The record is
// enabled just for the call and then gets its former state back. The emitter node is not moved
// back, and the saved emission position and rotation are left untouched, so the next setter that
// places the node overrides this.
void zCGoCptParticle::EmitAt(const zCVec3& position, const zCQuaternion& rotation, const zSTimePair& time,
                             const zSParticleCallback& callback) {
  if (!m_pEmitter) return;
  const zUInt8 wasEmitting = m_pRecord->m_bEnabled;
  m_pRecord->m_bEnabled = 1;
  m_pEmitterNode->SetPosition(position);
  m_pEmitterNode->m_qRotation = rotation;
  // The transforms are brought up to date at once, because the emission on the next line takes
  // place in this node's frame.
  m_pEmitterNode->UpdateTransforms(true);
  m_pEmitter->EmitAuto(zSParticleEmitRequest{&time, callback});
  // The same time step then advances the emitter, including particles that were already alive.
  m_pEmitter->Update(&time);
  m_pRecord->m_bEnabled = wasEmitting;
}

// Restarts the countdown rather than adding to it: with a duration of 2 and 0.5 left, 2 remain.
// The velocity must be stored before the flag is set, since SetEmittingFlag builds the emit
// callback from it. Before registration only the values are stored.
void zCGoCptParticle::Trigger(const zCVec3& addedVelocity) {
  m_fImpulseLeft = m_fTotalDuration;
  m_v3AddedVelocity = addedVelocity;
  if (IsRegistered()) SetEmittingFlag(true);
}

// Living particles are left to finish. The countdown is not reset, so StepImpulse may still run it
// out and clear the flag a second time.
void zCGoCptParticle::StopEmitting() {
  if (IsRegistered()) SetEmittingFlag(false);
}

void zCGoCptParticle::StopAndClear() {
  if (!IsRegistered() || !m_pEmitter) return;
  // Emission is switched off before the particles are cleared, so that the emptied emitter is not
  // still set to fill up again.
  SetEmittingFlag(false);
  m_pEmitter->ClearParticles();
}

void zCGoCptParticle::PlaceEmitterNode() {
  if (!m_pEmitterNode) return;
  // The offset turns with the emission rotation. With a position of (5, 0, 0), an offset of (1, 0,
  // 0) and a half turn about Y, the node lands at (4, 0, 0).
  m_pEmitterNode->SetPosition(m_v3EmissionPos + Turned(m_v3PosOffset, m_qEmissionRot));
}

void zCGoCptParticle::SetEmissionPosition(const zCVec3& position) {
  // Kept even without a node; Register gives it to the node it makes.
  m_v3EmissionPos = position;
  PlaceEmitterNode();
}

void zCGoCptParticle::SetEmissionRotation(const zCQuaternion& rotation) {
  m_qEmissionRot = rotation;
  // The position has to be worked out again too, because the offset is turned by the rotation just
  // stored.
  PlaceEmitterNode();
  if (m_pEmitterNode) m_pEmitterNode->m_qRotation = rotation;
}

// Leaves the present parent first, so the node hangs in one place only. A null parent leaves it
// detached. The node's own position and rotation are not recomputed for the new parent.
void zCGoCptParticle::SetEmitterParent(zI3dGraphNode* parent) {
  if (!m_pEmitterNode) return;
  if (zI3dGraphNode* current = m_pEmitterNode->GetParent()) m_pEmitterNode->Detach(current);
  if (parent) m_pEmitterNode->AttachTo(parent);
}

// Boxes the region where particles are born, from the settings alone, so it works before
// registration; speed and life do not enter. The position bias is a full width, hence the half: a
// bias of (2, 0, 0) and a mean size of 1 give half extents of about (1.707, 0.707, 0.707).
void zCGoCptParticle::GetBounds(zCBox3& out) const {
  const zFloat size = m_fSizeMean * kHalfDiagonal;
  const zCVec3 half = m_v3PosBias * 0.5f + zCVec3(size, size, size);
  zCMatrix4 placement = zCMatrix4::Identity;
  zCMatrix4::SetRotationTranslation(m_qEmissionRot, m_v3EmissionPos, placement);
  zCBox3::Transform(placement, zCBox3(zCVec3() - half, half), out);
}

void zCGoCptParticle::SetVisible(bool visible) {
  if (!m_pEmitter || m_pEmitter->IsVisible() == visible) return;
  m_pEmitter->SetVisible(visible);
  if (zI3dGraphNode* node = m_pEmitter->m_pNode) {
    // The node's box is worked out from its objects, so it is recomputed and marked dirty when one
    // is shown or hidden.
    node->ComputeObjectsBox();
    node->SetDirty();
  }
}

void zCGoCptParticle::UISetTextureRef(const zCTResourceRef<zCTexture>& ref) {
  // Setting the same texture again returns early, which also avoids the reset of emission that
  // Apply brings.
  if (ref == m_oTextureRef) return;
  m_oTextureRef = ref;
  Apply();
}

void zCGoCptParticle::SetParticlePerSecond(zFloat value) { Store(m_fParticlePerSecond, std::max(value, 0.0f)); }

// The mean stays at or above the bias, so the shortest life, mean minus bias, is not negative.
// With a bias of 2, asking for 1 stores 2 and lives range from 0 to 4.
void zCGoCptParticle::SetLifeMean(zFloat value) { Store(m_fLifeMean, std::max(value, std::max(m_fLifeBias, kMinLife))); }

// Held between 0 and the mean. To raise both, set the mean first: from a mean of 1, asking for a
// bias of 3 stores only 1.
void zCGoCptParticle::SetLifeBias(zFloat value) { Store(m_fLifeBias, std::max(0.0f, std::min(value, m_fLifeMean))); }

// Follows the same rule as the life: the smallest size, mean minus bias, does not fall below 0.
void zCGoCptParticle::SetSizeMean(zFloat value) { Store(m_fSizeMean, std::max(value, m_fSizeBias)); }

void zCGoCptParticle::SetSizeBias(zFloat value) { Store(m_fSizeBias, std::max(0.0f, std::min(value, m_fSizeMean))); }

// Takes the value as given, with no limits, and applies it even when it is unchanged.
void zCGoCptParticle::SetAspectRatio(zFloat value) {
  m_fAspectRatio = value;
  Apply();
}

// A negative duration becomes 0, which StepImpulse takes as having no time limit.
void zCGoCptParticle::SetTotalDuration(zFloat value) { Store(m_fTotalDuration, std::max(value, 0.0f)); }

// ---------------------------------------------------------------------------------------------------
// Particle effect

Z_MEMBER_LIST(zCGoCptParticleEffect,
  zOnlyBefore(1, Z_DROPPED(bool, "")),
  zOnlyBefore(1, Z_DROPPED(zFloat, "")),
  Z_FIELD(m_oParticleSetting, 0, "Settings"))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCGoCptParticleEffect, "a particle effect component's data is damaged or cut short")

void zCGoCptParticleEffect::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Particle component"_zl);
  meta->SetIcon("@ui\\particle-16.png"_zl);
  // Minor 1 is the first without the two leading values, which the member list reads and drops for
  // older data.
  meta->SetVersion(1, 1);
  zDeclareMemberList(meta, GetMemberList());
  zDescribeMetaMethod(Z_META_METHOD(meta, zCGoCptParticleEffect, UiTestEmitOneFrame, 0x5d13e3c), nullptr, "Emit one");
}

zCGoCptParticleEffect::~zCGoCptParticleEffect() {
  if (m_pNode) Unregister();
}

void zCGoCptParticleEffect::Register() {
  zCGoComponent::Register();
  m_pNode = new zCBasic3dGraphNode();
  if (m_pScene) m_pNode->AttachTo(&m_pScene->m_oSceneGraph.m_oRoot);
  m_pEffect = new zCParticlesEmitter3dObject();
  m_pEffect->m_pOwner = m_pOwner;
  m_pNode->AddObject(m_pEffect);
  // Runs after the effect exists, so that the setting is bound to it and a matrix given before
  // registration takes effect now.
  SetWorldMatrix(m_m4World, true);
  // An effect already emitting when it gets its scene joins the scene's emitters now; a new one is
  // idle, and Play before registration is refused, so nothing waits to start here.
  m_pEffect->RegisterIfEmitting();
}

void zCGoCptParticleEffect::Unregister() {
  if (m_pEffect) {
    // As in the other component, the object leaves the node before it is deleted, and the node
    // goes after it.
    m_pNode->RemoveObject(m_pEffect);
    delete m_pEffect;
    m_pEffect = nullptr;
  }
  delete m_pNode;
  m_pNode = nullptr;
  zCGoComponent::Unregister();
}

void zCGoCptParticle::DrawDebug(zIDebugDrawer& drawer) { DrawInEdition(*this, drawer); }

void zCGoCptParticleEffect::DrawDebug(zIDebugDrawer& drawer) {
  // This part draws only while the scene is stopped; the effect's own drawing below does not
  // depend on that.
  DrawInEdition(*this, drawer);
  if (m_pEffect) m_pEffect->m_oEffect.DrawDebug(drawer);
}

bool zCGoCptParticleEffect::DrawSelection(zIDebugDrawer& drawer, const zSGoDrawParams&) {
  if (m_pEffect) m_pEffect->m_oEffect.DrawDebug(drawer);
  return false;
}

void zCGoCptParticleEffect::Play(const zSParticleCallback& callback) {
  // Ignored before registration and not remembered, so a caller has to play again once the
  // component is registered.
  if (!IsRegistered() || !m_pEffect) return;
  m_pEffect->SetEmitting(true);
  m_pEffect->EmitBurst(callback);
}

void zCGoCptParticleEffect::StopEmitting() {
  if (IsRegistered() && m_pEffect) m_pEffect->SetEmitting(false);
}

// StopEmitting alone lets living particles finish; this removes them as well.
void zCGoCptParticleEffect::StopAndClear() {
  StopEmitting();
  if (m_pEffect) m_pEffect->ClearParticles();
}

void zCGoCptParticleEffect::SetWorldMatrix(const zCMatrix4& matrix, bool resync) {
  // Stored before the test, so that Register can pass it on when there is no effect yet. Without
  // resync only the matrix changes and the running effect keeps its binding.
  m_m4World = matrix;
  if (!m_pEffect) return;
  // Rebinding may rebuild the runtimes, which then start from no matrix: the matrix goes last.
  if (resync) m_pEffect->m_oEffect.Attach(m_oParticleSetting);
  m_pEffect->m_oEffect.SetWorldMatrix(matrix);
}

// Steps the emitter once by hand at the given placement. The matrix goes to the effect only, not
// into m_m4World, so a later SetWorldMatrix or registration does not start from it.
void zCGoCptParticleEffect::EmitOneFrame(const zCQuaternion& rotation, const zCVec3& position, const zSTimePair& time) {
  if (!m_pEffect) return;
  zCMatrix4 matrix = zCMatrix4::Identity;
  zCMatrix4::SetRotationTranslation(rotation, position, matrix);
  m_pEffect->m_oEffect.SetWorldMatrix(matrix);
  zStepParticlesEmitter(*m_pEffect, &time);
}

void zCGoCptParticleEffect::UiTestEmitOneFrame() {
  if (!m_pOwner) return;
  // Without a scene the step has zero length.
  const zSTimePair time = m_pScene ? m_pScene->m_oTime : zSTimePair{0.0f, 0.0f};
  EmitOneFrame(m_pOwner->GetRotation(), m_pOwner->GetPosition(), time);
}

void zCGoCptParticleEffect::GetBounds(zCBox3& out) const {
  // Unlike the other component's bounds, these come from the live emitter, so they are empty until
  // it is registered.
  out = m_pEffect ? m_pEffect->m_oBox : zCBox3::Empty;
}

void zCGoCptParticleEffect::SetVisible(bool visible) {
  if (!m_pEffect || m_pEffect->IsVisible() == visible) return;
  m_pEffect->SetVisible(visible);
  if (zI3dGraphNode* node = m_pEffect->m_pNode) {
    node->ComputeObjectsBox();
    node->SetDirty();
  }
}
