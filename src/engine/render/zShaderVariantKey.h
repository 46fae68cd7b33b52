#pragma once
// The shader variant key: 64 bits naming one combination of rendering state a shader is compiled
// for. Shader variants carry it and their compile loop lowers its shadow quality; the shader graph
// turns it into the "-DSH_" defines (zShaderDefines.h).
//
// Bits, counted from the low word's least significant bit:
//   0-3 shadow of light 0-3, 4-6 shadow quality (0-3), 7 skinning, 8 specular map, 9 normal map,
//   10 light map, 11 linear fog, 12 additive fog, 13 offset map, 14 customised output colour,
//   15-18 user flags 1-4, 19 particle, 20 no vertex transform, 21-23 light count code,
//   24-39 four light slots of {3 bits kind, 1 bit specular}, 40 second UV set in screen space,
//   41 transparency discard, 42-63 always 0.
// Light count codes: 0-4 lights in the key, 5 more lights than slots, 6 unlit, 7 forced by a render
// setting. Light kinds: 0 omni, 1 spot, 2 directional, 3 cascaded directional, 4 and 5 spot modes.

#include "common/core/zTypes.h"

struct zSShaderVariantKey {
  // Shadow quality 3, everything else 0.
  static constexpr zUInt32 kDefaultLow = 0x30;

  zSShaderVariantKey() = default;
  explicit zSShaderVariantKey(zUInt64 bits) { SetBits(bits); }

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
  // Only the quality's low three bits are written.
  void SetShadowQuality(zUInt32 uQuality);

  // The field readers: the four shadow flags as bits 0-3, the quality, the light count code, the
  // kind and specular bit of light slot uLight.
  zUInt32 GetShadowFlags() const { return m_uLow & 0xF; }
  zUInt32 GetShadowQuality() const { return (m_uLow >> 4) & 7; }
  zUInt32 GetLightCount() const { return (m_uLow >> 21) & 7; }
  zUInt32 GetLightKind(zUInt32 uLight) const { return zUInt32(GetBits() >> LightShift(uLight)) & 7; }
  bool HasBit(zUInt32 uBit) const { return ((GetBits() >> uBit) & 1) != 0; }

  zUInt64 GetBits() const { return (zUInt64(m_uHigh) << 32) | m_uLow; }
  void SetBits(zUInt64 bits) {
    m_uLow = zUInt32(bits);
    m_uHigh = zUInt32(bits >> 32);
  }

  // The slot of light n starts at bit 24 + 4n: three bits of kind, then the specular bit.
  static zUInt32 LightShift(zUInt32 uLight) { return 24 + 4 * uLight; }

  // Saved and compared as the low word followed by the high word.
  zUInt32 m_uLow = kDefaultLow;
  zUInt32 m_uHigh = 0;
};
