// The particle holder's saved form as a root object of its own, as the particle-holder game objects
// store it inside theirs: the particle_tank target reads it and the seed writer writes it.
#pragma once

#include "common/reflection/zMetaClassLister.h"
#include "engine/particles/zParticlesEmitter3dObject.h"

namespace zfuzz {

class zCFuzzParticleHolder : public zISerializable {
  Z_REFLECT_OBJECT(zCFuzzParticleHolder, zISerializable, 0x7F0E0001, concrete)

 public:
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;
  bool Serialize(zISerializer& serializer) override { return m_oHolder.Serialize(serializer); }
  zCPartHolder3dObject m_oHolder;
};

// Before the registry is built.
inline void AnnounceParticleHolderForm() {
  static const zSMetaTypeAnnouncement kRows[] = {Z_META_ANNOUNCE(zCFuzzParticleHolder)};
  zAnnounceMetaTypes(kRows);
}

// The first byte of a particle_tank input: even for tank data, odd for a holder's form.
inline constexpr char kParticleTankForm = 0;
inline constexpr char kParticleHolderForm = 1;

}  // namespace zfuzz
