#pragma once
// Two small records that settings embed: a range from which a value is drawn each time it is used,
// and a mapping of floats onto a bounded unsigned scale.

#include "common/core/zTypes.h"

class zISerializer;

struct zSFloatRange {
  zFloat m_tMin = 0.0f;
  zFloat m_tMax = 0.0f;

  // Both ends as given; a minimum above the maximum is allowed.
  void Set(zFloat min, zFloat max) {
    m_tMin = min;
    m_tMax = max;
  }
  // min + u (max - min) with u = zRandBias(): from min up to min + 0.999 (max - min), never max
  // itself unless both ends are equal.
  zFloat GetRandom() const;
  // "m_tMin", "m_tMax"; false at the first member that fails.
  bool Serialize(zISerializer& serializer);
};

struct zSFloatQuantizer {
  zFloat m_fRangeMin = 0.0f;  // maps to 0
  zFloat m_fScale = 0.0f;     // steps per unit
  zUInt32 m_uValMax = 0;      // the largest result

  // (x - m_fRangeMin) m_fScale truncated towards zero, held within 0..m_uValMax.
  zUInt32 Quantize(zFloat x) const;
  // "uVersion" (0; any stored value is accepted), "m_fRangeMin", "m_fScale", "m_uValMax".
  bool Serialize(zISerializer& serializer);
};
