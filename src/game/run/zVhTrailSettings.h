#pragma once
// The light trail a moving object leaves behind (projectiles, starfighter thrusters): how long it
// lasts, how many and how long its segments may be, its width, colour and material. Embedded by
// value in its owners' settings.

#include "common/core/zTypes.h"
#include "common/files/zResource.h"
#include "common/math/zColor.h"
#include "common/reflection/zReflect.h"
#include "engine/render/zMaterial.h"

class zISerializer;

class zCVhTrailSettings {
  Z_REFLECT_OBJECT(zCVhTrailSettings, zCNullClass, 0x30b4, concrete)
  Z_REFLECT_MEMBERS

 public:
  // The display name, the class version 1.0 and the fields.
  static void StaticConstructor(zCMetaClass* meta);

  zCVhTrailSettings() = default;
  // Not copied: the settings will own the graphic that draws every trail made from them.
  zCVhTrailSettings(const zCVhTrailSettings&) = delete;
  zCVhTrailSettings& operator=(const zCVhTrailSettings&) = delete;
  virtual ~zCVhTrailSettings() = default;

  // A version word the loader reads and ignores, then every field; nothing is version-gated.
  bool Serialize(zISerializer& serializer);

  zFloat m_fPersistence = 2.0f;
  zUInt32 m_uSegmentCountMax = 100;
  zFloat m_fSegmentLengthMax = 10.0f;
  zFloat m_fHalfWidthEpsilon = 0.04f;
  zFloat m_fHalfWidth = 0.2f;
  zCColor m_cColor{0.0f, 0.0f, 1.0f, 1.0f};
  zCTResourceRef<zCMaterial> m_rMat;
};
