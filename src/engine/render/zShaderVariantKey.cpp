/*
 * Sets single fields of a packed 64-bit shader variant key, leaving its other bits as they were.
 */
#include "engine/render/zShaderVariantKey.h"

namespace {

// Clears the field, then writes the value cut to the mask: quality 9 under mask 7 is stored as 1.
void WriteKeyBits(zSShaderVariantKey& key, zUInt32 uShift, zUInt64 u64Mask, zUInt64 u64Value) {
  key.SetBits((key.GetBits() & ~(u64Mask << uShift)) | ((u64Value & u64Mask) << uShift));
}

}  // namespace

void zSShaderVariantKey::SetShadow(zUInt32 uLight, bool bShadow) { WriteKeyBits(*this, uLight, 1, bShadow ? 1 : 0); }

void zSShaderVariantKey::SetLightKind(zUInt32 uLight, zUInt32 uKind) { WriteKeyBits(*this, LightShift(uLight), 7, uKind); }

void zSShaderVariantKey::SetSpecular(zUInt32 uLight, bool bSpecular) {
  WriteKeyBits(*this, LightShift(uLight) + 3, 1, bSpecular ? 1 : 0);
}

void zSShaderVariantKey::SetShadowQuality(zUInt32 uQuality) { WriteKeyBits(*this, 4, 7, uQuality); }
