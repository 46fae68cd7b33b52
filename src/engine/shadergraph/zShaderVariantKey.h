#pragma once
// The shader variant key: 64 bits naming one combination of rendering state a shader is compiled
// for, and the two texts made from it: the list of "-DSH_" defines that the preprocessor and the
// compiler receive, and the readable name of the variant.
//
// Bits, counted from the low word's least significant bit:
//   0-3 shadow of light 0-3, 4-6 shadow quality (0-3), 7 skinning, 8 specular map, 9 normal map,
//   10 light map, 11 linear fog, 12 additive fog, 13 offset map, 14 customised output colour,
//   15-18 user flags 1-4, 19 particle, 20 no vertex transform, 21-23 light count code,
//   24-39 four light slots of {3 bits kind, 1 bit specular}, 40 second UV set in screen space,
//   41 transparency discard, 42-63 always 0.
// Light count codes: 0-4 lights in the key, 5 more lights than slots, 6 unlit, 7 forced by a render
// setting. Light kinds: 0 omni, 1 spot, 2 directional, 3 cascaded directional, 4 and 5 spot modes.

#include "common/core/zString.h"
#include "common/core/zTypes.h"

struct zSShaderVariantKey {
  // Shadow quality 3, everything else 0.
  static constexpr zUInt32 kDefaultLow = 0x30;

  // Writes the default key.
  void Reset() {
    m_uLow = kDefaultLow;
    m_uHigh = 0;
  }
  // Each setter writes only its own bits; uLight is below 4.
  void SetShadow(zUInt32 uLight, bool bShadow);
  // Only the kind's low three bits are written.
  void SetLightKind(zUInt32 uLight, zUInt32 uKind);
  void SetSpecular(zUInt32 uLight, bool bSpecular);

  zUInt64 GetBits() const { return (zUInt64(m_uHigh) << 32) | m_uLow; }

  // Saved and compared as the low word followed by the high word.
  zUInt32 m_uLow = kDefaultLow;
  zUInt32 m_uHigh = 0;
};

// Every caller hands the define builder an array of this many entries.
inline constexpr zUInt32 zSHADER_DEFINE_SLOTS = 64;

// Fills the array with the key's defines and a null after the last: the set flags in a fixed order,
// four "-DSH_SHADOWn=" defines, the shadow quality when a light casts a shadow, the light count and
// the four light kinds; at most 30 defines. The texts are static; the array owns nothing. Kinds
// above 5 and qualities above 3 have no define of their own and are written as 5 and 3.
void zBuildShaderDefines(zSz (&apszDefines)[zSHADER_DEFINE_SLOTS], const zSShaderVariantKey& key);

// Replaces out with the variant's name: every define of the key that does not hold "=0", each with
// "-DSH_" turned into "/" ("/SKINNING/SHADOW0=1/SHADOWQUALITY=1/LIGHTS=1"); the default key gives
// the empty text. Returns the number of defines named.
zUInt32 zMakeShaderVariantName(const zSShaderVariantKey& key, zCString& out);
