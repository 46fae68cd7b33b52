// The registry rows every particle benchmark needs: resources, the tank, the settings and runtime
// bases, the three groups, the effect and its emitter objects.
#pragma once

#include "engine/particles/zParticleEffect.h"
#include "engine/particles/zParticleTank.h"
#include "engine/particles/zParticlesEmitter3dObject.h"

// Expands to a comma-separated list of announcements with no comma at the end, so it belongs
// inside the braces of a zSMetaTypeAnnouncement array, and a benchmark writes a comma after it
// before its own classes. Being a macro, it joins those rows in one array, whose full length
// BuildRegistry deduces as N. They must share that array, because only the first BuildRegistry
// call of a process announces its rows; a later call returns false and adds nothing.
#define Z_BENCH_PARTICLE_ROWS                                                                                        \
  Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(zCResourceRef), Z_META_ANNOUNCE(zIResource),                     \
      Z_META_ANNOUNCE(zCParticleTank), Z_META_ANNOUNCE(zIRsSettings), Z_META_ANNOUNCE(zIRsRuntime),                 \
      Z_META_ANNOUNCE(zIRsSettingsGroup), Z_META_ANNOUNCE(zI3dParticleEffectorSetting),                             \
      Z_META_ANNOUNCE(zI3dParticleEffector), Z_META_ANNOUNCE(zI3dParticleRendererSetting),                          \
      Z_META_ANNOUNCE(zI3dParticleRenderer), Z_META_ANNOUNCE(zI3dParticleEmitterSetting),                           \
      Z_META_ANNOUNCE(zI3dParticleEmitter), Z_META_ANNOUNCE(zCParticleEmittersSettings),                            \
      Z_META_ANNOUNCE(zCParticleModifiersSettings), Z_META_ANNOUNCE(zCParticleRenderersSettings),                   \
      Z_META_ANNOUNCE(zC3dParticleEffect), Z_META_ANNOUNCE(zC3dParticleEffectSetting), Z_META_ANNOUNCE(zI3dObject), \
      Z_META_ANNOUNCE(zCPartHolder3dObject), Z_META_ANNOUNCE(zCParticlesEmitter3dObject)
