/*
 * Emits particles from a list of nodes at randomly drawn rates and changes them with effectors
 * added from code. Each emission call runs the enabled nodes, then the embedded effect, refreshes
 * the box and registers the object; Update applies the older effectors before the base frame.
 * Nodes keep their own timing between frames but share the emitter's rate, size and life ranges.
 * All draws here come from one generator shared by every such emitter, so adding, dropping or
 * reordering a draw changes the particles that follow.
 */
#include "engine/particles/zParticlesEmitterLegacy3dObject.h"

#include "common/math/zRandom.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/particles/zParticleEffectors.h"

#include <algorithm>

namespace {

// Shared by every legacy emitter, never seeded again.
zCRandom g_oLegacyRandom;

// Below this squared length the second axis has no direction to scale.
constexpr zFloat kMinSquaredAxis = 3.000000106112566e-6f;

// The test is exact: a zero spread takes no draws, while a tiny non-zero one takes three.
bool IsZero(const zCVec3& v) { return v.m_fX == 0.0f && v.m_fY == 0.0f && v.m_fZ == 0.0f; }

// spread x (u - 0.5) per axis, the first draw for z.
zCVec3 DrawSpread(const zCVec3& spread) {
  // Separate statements fix the order z, y, x; inside the braces the draws would run left to
  // right, x first. A spread of 2 with a draw of 0.75 gives 0.5.
  const zFloat z = spread.m_fZ * (g_oLegacyRandom.NextUnit() - 0.5f);
  const zFloat y = spread.m_fY * (g_oLegacyRandom.NextUnit() - 0.5f);
  return {spread.m_fX * (g_oLegacyRandom.NextUnit() - 0.5f), y, z};
}

template <class E>
E* NewEffector() {
  return static_cast<E*>(zNewInstance(*E::GetStaticMetaClass()));
}

}  // namespace

void zResetLegacyEmitterRandom() { g_oLegacyRandom = zCRandom(); }

Z_MEMBER_LIST(zCParticlesEmitterLegacy3dObject,
              zShownAs(nullptr, nullptr, &zUnitMeter,
                       Z_PROPERTY(UIGetParticleSizeMean, UISetParticleSizeMean, 0x13556c9, "Size mean")),
              zShownAs(nullptr, nullptr, &zUnitMeter,
                       Z_PROPERTY(UIGetParticleSizeBias, UISetParticleSizeBias, 0x13556ca, "Size bias")),
              zShownAs(nullptr, nullptr, &zUnitSecond,
                       Z_PROPERTY(UIGetParticleLifeTimeMean, UISetParticleLifeTimeMean, 0x13556cb, "Life mean")),
              zShownAs(nullptr, nullptr, &zUnitSecond,
                       Z_PROPERTY(UIGetParticleLifeTimeBias, UISetParticleLifeTimeBias, 0x13556cc, "Life bias")),
              zShownAs(nullptr, nullptr, &zUnitPerSecond,
                       Z_PROPERTY(UIGetParticlePerSecondMean, UISetParticlePerSecondMean, 0x13556cd, "PPS mean")),
              zShownAs(nullptr, nullptr, &zUnitPerSecond,
                       Z_PROPERTY(UIGetParticlePerSecondBias, UISetParticlePerSecondBias, 0x13556ce, "PPS bias")))

void zCParticlesEmitterLegacy3dObject::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Particle Emitter"_zl);
  zDeclareMemberList(meta, GetMemberList());
}

zCParticlesEmitterLegacy3dObject::zCParticlesEmitterLegacy3dObject() { GetTank().m_fParticleMaxSize = 0.5f; }

zCParticlesEmitterLegacy3dObject::~zCParticlesEmitterLegacy3dObject() {
  for (zI3dParticleEffector* effector : m_apOldEffectors) zDestroyRsRuntime(effector);
  for (zSParticleEmissionNode* node : m_apEmissionNodes) delete node;
}

// Moves the interval and keeps its half-width: 1 to 5 with a new mean of 4 becomes 2 to 6.
void zCParticlesEmitterLegacy3dObject::SetMean(zCFloatInterval& i, zFloat mean) {
  const zFloat bias = BiasOf(i);
  i = zCFloatInterval(mean - bias, mean + bias);
}

void zCParticlesEmitterLegacy3dObject::SetBias(zCFloatInterval& i, zFloat bias) {
  // The mean is taken before the interval is overwritten: 1 to 5 with a bias of 1 becomes 2 to 4.
  const zFloat mean = MeanOf(i);
  // An interval of no width would stop the editor's bias from being shown apart from the mean.
  bias = std::max(bias, 0.001f);
  i = zCFloatInterval(mean - bias, mean + bias);
}

void zCParticlesEmitterLegacy3dObject::SetParticleSize(zFloat size) {
  m_oSize = zCFloatInterval(size, size);
  SetParticleMaxSize(size);
}

// The array holds pointers, so the returned reference survives later additions and ends with the
// emitter.
zSParticleEmissionNode& zCParticlesEmitterLegacy3dObject::AddEmissionNode(const zCVec3& velocity) {
  auto* node = new zSParticleEmissionNode;
  node->m_v3Velocity = velocity;
  node->m_pOwner = this;
  m_apEmissionNodes.Append(node);
  return *node;
}

// A disabled node's accumulator stands still, so a pause builds no backlog and the node resumes
// with the wait it had left.
void zCParticlesEmitterLegacy3dObject::SetEmissionNodesEnabled(bool enabled) {
  for (zSParticleEmissionNode* node : m_apEmissionNodes) node->m_bEnabled = enabled;
}

void zCParticlesEmitterLegacy3dObject::AddOldEffector(zI3dParticleEffector* effector) { m_apOldEffectors.Append(effector); }

void zCParticlesEmitterLegacy3dObject::AddSizeRampOld(const zCFloatRamp* ramp, zFloat lifeDuration) {
  auto* effector = NewEffector<zC3dParticleEffectorSizeRampOld>();
  effector->m_pRamp = ramp;
  // Stored as a reciprocal, 4 s giving 0.25, so the duration must not be 0.
  effector->m_fLifeScale = 1.0f / lifeDuration;
  AddOldEffector(effector);
}

void zCParticlesEmitterLegacy3dObject::AddColorRampOld(const zCColorRamp* ramp, zFloat lifeDuration) {
  auto* effector = NewEffector<zC3dParticleEffectorColorRampOld>();
  effector->m_pRamp = ramp;
  effector->m_fLifeScale = 1.0f / lifeDuration;
  AddOldEffector(effector);
}

void zCParticlesEmitterLegacy3dObject::AddSizeWithLife(zFloat scale, zFloat lifeDuration) {
  auto* effector = NewEffector<zC3dParticleModSizeWithLifeOld>();
  effector->m_fLifeScale = 1.0f / lifeDuration;
  effector->m_fScale = scale;
  AddOldEffector(effector);
}

void zCParticlesEmitterLegacy3dObject::AddFadeWithLife() { AddOldEffector(NewEffector<zC3dParticleEffectorFadeWithLife>()); }

// The emitting flag is not consulted, so SetEmitting(false) alone does not stop a registered
// object's nodes; disabling them does.
void zCParticlesEmitterLegacy3dObject::EmitAuto(const zSParticleEmitRequest& request) { EmitNodes(request); }

void zCParticlesEmitterLegacy3dObject::EmitContinuous(const zSParticleEmitRequest& request) { EmitNodes(request); }

void zCParticlesEmitterLegacy3dObject::EmitNodes(const zSParticleEmitRequest& request) {
  for (zSParticleEmissionNode* node : m_apEmissionNodes) {
    if (node->m_bEnabled) EmitNode(*node, request);
  }
  // Calls the effect directly, not the base method, so the box and registration are handled once,
  // after both kinds of emission.
  m_oEffect.EmitContinuous(request, *this);
  UpdateBounds();
  Register();
}

void zCParticlesEmitterLegacy3dObject::EmitNode(zSParticleEmissionNode& node, const zSParticleEmitRequest& request) {
  const zFloat dt = request.m_pTime->m_fDt;
  const zCMatrix4* frame = m_pFrameNode ? &m_pFrameNode->GetWorldMatrix() : nullptr;
  // Walks through the frame from the wait left by the last one. At 100 per second, a 0.025 s frame
  // starting at 0 emits at 0, 0.01 and 0.02, reaches 0.03 and stores a wait of 0.005.
  zFloat c = node.m_fAccumulator;
  zUInt32 emitted = 0;
  while (dt > c) {
    const zFloat rate = g_oLegacyRandom.NextRange(m_oRate.m_fMin, m_oRate.m_fMax);
    // A rate that stays 0 leaves a backlog the first non-zero rate emits; the cap bounds that.
    if (rate == 0.0f) break;
    if (emitted == zI3dParticleEmitter::kMaxParticlesPerCall) {
      // The rest of this frame is dropped, not carried over.
      c = dt;
      break;
    }
    ++emitted;
    // A reused record keeps its old values, so the fields are written afresh below.
    zSParticle& p = GetParticleForWrite(AllocParticle());
    p.m_cColor = m_cParticleColor;
    p.m_uRandom = g_oLegacyRandom.NextInt();
    p.m_fUvSlide = 0.0f;
    p.m_fRotation = 0.0f;
    p.m_fRotationSpeed = g_oLegacyRandom.NextRange(node.m_fRotSpeedMean - node.m_fRotSpeedBias, node.m_fRotSpeedMean + node.m_fRotSpeedBias);
    c += 1.0f / rate;

    zCVec3 velocity = node.m_v3Velocity;
    // The spread is added before the turn, so with m_bVelocityInFrame it lies along the frame's
    // axes.
    if (!IsZero(node.m_v3VelocitySpread)) velocity += DrawSpread(node.m_v3VelocitySpread);
    if (frame && node.m_bVelocityInFrame) zCMatrix4::TransformDirection(velocity, zCVec3(velocity), *frame);
    p.m_v3Velocity = velocity;
    if (!IsZero(node.m_v3ReservedSpread)) DrawSpread(node.m_v3ReservedSpread);

    zCVec3 position = node.m_v3Position;
    if (!IsZero(node.m_v3PositionSpread)) position += DrawSpread(node.m_v3PositionSpread);
    if (frame) {
      if (node.m_bPositionThroughFrame) zCMatrix4::TransformPoint(position, zCVec3(position), *frame);
      else position += frame->GetTranslation();
    }

    const zFloat s = g_oLegacyRandom.NextRange(m_oSize.m_fMin, m_oSize.m_fMax);
    p.m_v2Size = zCVec2(s, node.m_fAspect * s);
    p.m_fLife = p.m_fLifeMax = g_oLegacyRandom.NextRange(m_oLife.m_fMin, m_oLife.m_fMax);

    if (node.m_bOriented && frame) {
      // A particle at rest has no direction to normalize, so the frame's first row stands in. Axis
      // 1 follows the direction with length s; axis 2 is perpendicular to it and to row 2, with
      // length aspect times s: 0.5 and 1 for s 0.5 and aspect 2.
      zCVec3 d = IsZero(velocity) ? frame->GetRow(0) : velocity;
      d.Normalize();
      const zCVec3 axis1 = d * s;
      zCVec3 axis2 = zCVec3::Cross(axis1, frame->GetRow(2));
      const zFloat square = axis2.GetSquaredNorm();
      // When the direction is nearly parallel to row 2 the cross product almost vanishes; it then
      // stays unscaled, which avoids dividing by about 0.
      if (square > kMinSquaredAxis) axis2 *= node.m_fAspect * s / std::sqrt(square);
      p.m_v3Axis1 = axis1;
      p.m_v3Axis2 = axis2;
      position += axis1 * 0.5f + axis2 * 0.5f;
    } else {
      p.m_v3Axis1 = zCVec3();
      p.m_v3Axis2 = zCVec3();
    }
    p.m_v3Position = position;
    // Comes last, so the callback sees the finished particle and can change what was set.
    if (request.m_oCallback.m_pfnInvoke) request.m_oCallback.m_pfnInvoke(request.m_oCallback.m_pTarget, p);
  }
  // Negative after a zero rate: three such frames of 0.02 s from 0 leave -0.06, and at 100 per
  // second the next one emits about eight particles.
  node.m_fAccumulator = c - dt;
}

void zCParticlesEmitterLegacy3dObject::Update(const zSTimePair* time) {
  zCParticleTank& tank = GetTank();
  if (tank.m_uLivingParticles != 0 && time->m_fDt > 0.0f) {
    const zSParticleUpdateContext context{*time, m_pParentParticle, nullptr};
    for (zI3dParticleEffector* effector : m_apOldEffectors) {
      if (effector->m_bActive) effector->Apply(tank, context);
    }
  }
  // Runs even with an empty tank, since the base frame is what takes an idle object off the
  // updater.
  zCParticlesEmitter3dObject::Update(time);
}
