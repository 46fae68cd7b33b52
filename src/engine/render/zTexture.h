#pragma once
// Textures: the resource holding one two-dimensional image for the renderer (its size, pixel
// format, sampling and alpha meaning, and while needed a CPU copy of its pixels). The render module
// builds the GPU texture from these settings. This is the texture's reflected core: its fields,
// its class registration and the size getters the editor shows.

#include "common/core/zTypes.h"
#include "common/files/zResource.h"
#include "common/math/zVec.h"

// How the alpha channel is meant; materials whose alpha mode is "Texture dependent" take it from
// their diffuse texture.
enum zETextureAlphaMode : zUInt32 {
  zTEXTURE_ALPHA_OPAQUE = 0,
  zTEXTURE_ALPHA_BINARY = 1,
  zTEXTURE_ALPHA_BLEND = 2,
  zTEXTURE_ALPHA_ADDITIVE = 3,
};

// Width or height before any size was set.
inline constexpr zUInt zTEXTURE_NO_SIZE = 0xFFFFFFFFu;

class zCTexture : public zIResource {
  Z_REFLECT_OBJECT(zCTexture, zIResource, 0x16F6, concrete)

 public:
  // Label "Texture", icon, version 1.6, the image file patterns and the two size properties.
  static void StaticConstructor(zCMetaClass* meta);

  zCTexture() = default;
  // Textures are never copied: the registry's copy of a texture is refused.
  zCTexture(const zCTexture&) = delete;
  zCTexture& operator=(const zCTexture&) = delete;
  // Frees the pixel copy when the texture owns it.
  ~zCTexture() override;

  // Textures are not decoded from source images at run time: only cooked copies load.
  bool LoadFromSource() override { return false; }

  zUInt GetWidth() const { return m_u2Dimensions.m_uX; }
  zUInt GetHeight() const { return m_u2Dimensions.m_uY; }

  zUInt8 m_bRenderTarget = 0;        // render targets' colour and depth textures: no mipmaps
  zUInt32 m_uDirtyMask = 0;          // what changed since the render module built the GPU texture
  zUInt8* m_pLockedData = nullptr;   // CPU copy of the pixels
  zUInt32 m_uLockedDataSize = 0;
  zUInt32 m_eAlphaMode = zTEXTURE_ALPHA_OPAQUE;
  zUInt32 m_ePixelFormat = 0;
  zUInt32 m_eFilterModeMin = 0;
  zUInt32 m_eFilterModeMag = 0;
  zCUInt2 m_u2Dimensions{zTEXTURE_NO_SIZE, zTEXTURE_NO_SIZE};
  zFloat m_fInvWidth = 0.0f;
  zFloat m_fInvHeight = 0.0f;
  zUInt32 m_eUvClampMode = 0;
  zUInt8 m_bLegacyFlag = 1;
  zUInt8 m_bOwnsLockedData = 1;      // 0: the pixel copy is shared constant data, never freed
  zFloat m_fAnisotropy = 1.0f;
  zUInt8 m_bMipmapped = 0;
};
