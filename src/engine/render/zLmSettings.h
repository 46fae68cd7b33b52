#pragma once
// The light-map settings live with the baker that reads them; the light-map object of a level
// carries them as a member.

#include "common/reflection/zReflect.h"

// The parameters of light-map baking a level's light-map object carries.
class zCLmSettings {
  Z_REFLECT_OBJECT(zCLmSettings, zCNullClass, 0xd006b1, concrete)
  Z_REFLECT_MEMBERS

 public:
  static void StaticConstructor(zCMetaClass* meta);
  virtual ~zCLmSettings() = default;
  bool Serialize(zISerializer& serializer);

  bool m_bAmbientOc = false;
  bool m_bGlobalIllum = false;
  // Not reflected, so never saved: they keep their defaults.
  zUInt32 m_uReserved0 = 1024;
  zUInt32 m_uReserved1 = 1024;
  zFloat m_fGiEmissiveFactor = 0.1f;
  zFloat m_fGiDistanceMax = 15.0f;
  zFloat m_fLumelRatio = 1.0f;
  zUInt32 m_uGiPassCount = 30;
  zFloat m_fAoDistanceMax = 3.0f;
  zFloat m_fAoContrast = 10.0f;
  zUInt32 m_uAoRaysCount = 1000;
};
