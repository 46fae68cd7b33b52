#pragma once
// Effects whose particles a test reads back: a particle object and an FX object (one particle-effect
// part) whose point emitters give every particle no velocity of their own, so that what a particle
// carries is what its owner added; and a geometry holding only named points, for locators.

#include "engine/components/zFxGo.h"
#include "engine/particles/zParticleEmitterKinds.h"
#include "engine/particles/zParticlesEmitter3dObject.h"
#include "engine/scene3d/zGeometry.h"
#include "engine/scene3d/zLocator.h"
#include "game/run/zVhParticleGo.h"

#include <initializer_list>
#include <utility>
#include <vector>

// Twenty particles a second of a life of ten seconds, or a burst of two at the start of an FX.
inline void zTestStillEmitter(zC3dParticleEmitterPointSettings& point) {
  point.m_fEmissionRate = 20.0f;
  point.m_uEmissionBatch = 2;
  point.m_oLifeTime = zCFloatInterval(10.0f, 10.0f);
}

// The velocities of the living particles of an instance (none for null).
inline std::vector<zCVec3> zTestParticleVelocities(const zCParticlesEmitter3dObject* instance) {
  std::vector<zCVec3> out;
  if (!instance) return out;
  auto& object = const_cast<zCParticlesEmitter3dObject&>(*instance);
  for (zUInt32 i = 0; i < object.GetLivingCount(); ++i) out.push_back(object.GetParticle(i).m_v3Velocity);
  return out;
}

// With a speed, the particles fly at it in the frame of the point they are born on.
struct zSTestParticleProbe {
  explicit zSTestParticleProbe(zCGameScene& scene, const zCVec3& speed = zCVec3::Zero) {
    m_oGo.m_pScene = &scene;
    zC3dParticleEmitterPointSettings point;
    zTestStillEmitter(point);
    point.m_v3SpeedMean = speed;
    m_oGo.m_oParticleSetting.m_oEmitSettings.AddSettings(&point);
  }
  zCVhParticleGo m_oGo;
};

struct zSTestFxProbe {
  explicit zSTestFxProbe(zCGameScene& scene) {
    m_oFx.m_pScene = &scene;
    zC3dParticleEmitterPointSettings point;
    zTestStillEmitter(point);
    point.m_fEmissionRate = 0.0f;
    m_oFx.AddParticleEffect()->m_oParticleSetting.m_oEmitSettings.AddSettings(&point);
    m_oFx.Register();
  }
  ~zSTestFxProbe() { m_oFx.Unregister(); }
  // The velocities of the particles its last plays left, then none.
  std::vector<zCVec3> Take() {
    zCParticlesEmitter3dObject* effect = m_oFx.m_vpParticleEffects[0]->GetEffect();
    std::vector<zCVec3> out = zTestParticleVelocities(effect);
    effect->ClearParticles();
    return out;
  }
  zCFxGo m_oFx;
};

// Named points at the given places, and nothing to draw.
struct zSTestPointsGeometry {
  zSTestPointsGeometry(std::initializer_list<std::pair<const char*, zCVec3>> points) {
    for (const auto& [name, at] : points) {
      zCLocator& point = m_oGeometry.m_vLocators.AppendDefault();
      point.m_sName = zCString(zCStringView::FromSz(name));
      point.m_m4Transform = zCMatrix4::Identity;
      point.m_m4Transform.SetRow(3, at);
    }
  }
  zCGeometry m_oGeometry;
};
