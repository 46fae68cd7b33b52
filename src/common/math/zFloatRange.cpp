#include "common/math/zFloatRange.h"

#include "common/math/zRandom.h"
#include "common/reflection/zSerializer.h"

zFloat zSFloatRange::GetRandom() const {
  const zFloat d = m_tMax - m_tMin;
  return m_tMin + zRandBias() * d;
}

// The range is not reflected, so it has no member list.
bool zSFloatRange::Serialize(zISerializer& serializer) {
  return zSerializeFloatMember(serializer, m_tMin, "m_tMin") && zSerializeFloatMember(serializer, m_tMax, "m_tMax");
}

zUInt32 zSFloatQuantizer::Quantize(zFloat x) const {
  const zFloat q = static_cast<zFloat>((static_cast<zDouble>(x) - m_fRangeMin) * m_fScale);
  // Below the range is step 0 and far above it the last step: taking only the low 32 bits of the
  // step, as a plain conversion does, would wrap both onto arbitrary steps. NaN gives 0.
  if (!(q > 0.0f)) return 0;
  if (q >= static_cast<zFloat>(m_uValMax)) return m_uValMax;
  const zUInt32 step = static_cast<zUInt32>(q);
  return step < m_uValMax ? step : m_uValMax;
}

// The quantizer is not reflected, so it has no member list.
bool zSFloatQuantizer::Serialize(zISerializer& serializer) {
  zUInt32 version = 0;
  return zSerializeUIntMember(serializer, version, "uVersion") &&
         zSerializeFloatMember(serializer, m_fRangeMin, "m_fRangeMin") &&
         zSerializeFloatMember(serializer, m_fScale, "m_fScale") &&
         zSerializeUIntMember(serializer, m_uValMax, "m_uValMax");
}
