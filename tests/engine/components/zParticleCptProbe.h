#pragma once
// The run-time parts that a registered particle component builds, reached through its legacy
// emitter object as the scene reaches them: the object hangs on the effect node, its emission
// frame is the emitter node, its one emission record and its effectors are its own.

#include "engine/components/zGoCptParticle.h"
#include "engine/particles/zParticlesEmitterLegacy3dObject.h"
#include "engine/scene3d/z3dGraphNode.h"

inline zSParticleEmissionNode& zEmissionRecordOf(const zCGoCptParticle& cpt) {
  return *cpt.GetEmitter()->m_apEmissionNodes[0];
}
inline zCBasic3dGraphNode* zEmitterNodeOf(const zCGoCptParticle& cpt) {
  return cpt.GetEmitter() ? static_cast<zCBasic3dGraphNode*>(cpt.GetEmitter()->m_pFrameNode) : nullptr;
}
inline zCBasic3dGraphNode* zEffectNodeOf(const zCGoCptParticle& cpt) {
  return static_cast<zCBasic3dGraphNode*>(cpt.GetEmitter()->m_pNode);
}
// The emitter's effector of the class, null when it has none.
template <class T>
T* zEffectorOf(const zCGoCptParticle& cpt) {
  for (zI3dParticleEffector* effector : cpt.GetEmitter()->m_apOldEffectors)
    if (auto* found = dynamic_cast<T*>(effector)) return found;
  return nullptr;
}
