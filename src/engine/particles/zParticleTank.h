#pragma once
// The particle tank: the store of particles, a growable array of fixed-size records with the count
// of the living ones. Emitters take records through AllocParticle and fill them, effectors change
// them in place, Simulate ages and moves them; the render module draws the tank from its records,
// counts, tile size and refresh settings. A tank is a resource: it saves and loads its living
// particles.

#include "common/core/zArray.h"
#include "common/core/zTypes.h"
#include "common/files/zResource.h"
#include "common/math/zBox3.h"
#include "common/math/zColor.h"
#include "common/math/zVec.h"
#include "engine/render/zParticle.h"

struct zSTimePair;

struct zSRenderItem;

class zCParticleTank : public zIResource {
  Z_REFLECT_OBJECT(zCParticleTank, zIResource, 0x16C2, concrete)

 public:
  // Label "Particle tank".
  static void StaticConstructor(zCMetaClass* meta);

  zCParticleTank() = default;
  // Tanks are never copied: the registry's copy of one is refused.
  zCParticleTank(const zCParticleTank&) = delete;
  zCParticleTank& operator=(const zCParticleTank&) = delete;
  ~zCParticleTank() override = default;

  // The index of a record for a new particle, counted as living with life 1.0: while fewer records
  // live than exist, the record at the living count (compact mode) or the first dead one (scattered
  // mode); otherwise a new record appended. A reused record keeps its old values.
  zUInt AllocParticle();
  // Ends the particle at the index: compact mode moves the last living record onto it.
  void KillParticle(zUInt index);
  // Ages and moves every living particle by the step; a particle with no more than the step left
  // (and a tenth of a millisecond, so that float drift never leaves a sliver of life) dies.
  virtual void Simulate(const zSTimePair& time);
  // The box of the living positions grown by m_fParticleMaxSize; the empty box, without the
  // margin, when nothing lives. Computed only after a change.
  const zCBox3& GetBounds();
  // Frees every record.
  void Clear();

  // "c_uParticleTankVersion", the settings and counts, then exactly the living records. A load
  // puts them at 0 up and pads with dead records (life -1) to m_uParticleCount.
  bool Serialize(zISerializer& serializer) override;

  // Lock takes a copy of m_uParticleCount and clears the byte flag, OnReady sets it, Unlock asks
  // for the render data again when the tank is loaded.
  void Lock() override;
  void OnReady() override;
  void Unlock() override;
  // The render module's per-tank render data.
  bool StartWatching() override;
  bool StopWatching() override;
  // A tank is always ready: it has no source file of its own.
  bool LoadFromSource() override { return true; }

  bool IsCompact() const { return m_eMemoryMgmt != 0; }
  // Puts the tank in the draw record with what the render module reads of it.
  void FillRenderItem(zSRenderItem& item);

  zCBox3 m_oBounds;
  zUInt8 m_bBoundsValid = 0;
  zInt32 m_iChangeStamp = 0;       // the render module rebuilds its data when it differs (mode 1, 2)
  zFloat m_fResortDistance = 0.0f; // camera move that makes mode 2 rebuild
  zUInt32 m_uParticleFixedHeight = 0;  // texels of one tile of the particle texture; 0: the texture's height
  zFloat m_fParticleMaxSize = -1.0f;
  zCTArray<zSParticle> m_aParticles;
  zUInt8 m_bLockedFlag = 0;
  zInt32 m_eInstanciationMode = 0;  // 0 rebuild every frame, 1 on a new change stamp, 2 also on camera moves
  zInt32 m_eMemoryMgmt = 0;         // 0 scattered, else compact: the living records come first
  zUInt32 m_uParticleCount = 0;
  zUInt32 m_uLockedParticleCount = 0;
  zUInt32 m_uLivingParticles = 0;
  zSGlParticleBufferObject* m_pGlObject = nullptr;  // the GL module's buffers; made and freed by it

 private:
  bool SerializeParticles(zISerializer& serializer);
};

// The particle-tank manager: tanks come from its pool; the holders of particles take new unnamed
// ones from it.
zIResourceManager& zGetParticleTankManager();
