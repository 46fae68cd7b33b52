#pragma once
// Textures: the resource holding one two-dimensional image for the renderer (its size, pixel
// format, sampling and alpha meaning, and while needed a CPU copy of its pixels). The render module
// builds the GPU texture from these settings; a named texture is read from its cooked copy, never
// decoded from the source image at run time. Edits go between Lock and Unlock: each setter that
// changes a value sets its dirty bit, and Unlock hands the change to the render module when the
// texture holds its device object.

#include "common/core/zString.h"
#include "common/core/zTypes.h"
#include "common/files/zResource.h"
#include "common/math/zColor.h"
#include "common/math/zVec.h"

// How the alpha channel is meant; materials whose alpha mode is "Texture dependent" take it from
// their diffuse texture.
enum zETextureAlphaMode : zUInt32 {
  zTEXTURE_ALPHA_OPAQUE = 0,
  zTEXTURE_ALPHA_BINARY = 1,
  zTEXTURE_ALPHA_BLEND = 2,
  zTEXTURE_ALPHA_ADDITIVE = 3,
};

enum zETexturePixelFormat : zUInt32 {
  zTEXTURE_RGBA8 = 0,
  zTEXTURE_A8 = 1,
  zTEXTURE_DEPTH_FLOAT32 = 2,
  zTEXTURE_DEPTH = 3,  // 16-bit shadow-map depth; its pixel copy is never uploaded
  zTEXTURE_DXT1 = 4,
  zTEXTURE_DXT5 = 5,
};

// What changed since the render module last built the GPU texture.
inline constexpr zUInt32 zTEXTURE_DIRTY_SIZE = 0x01;
inline constexpr zUInt32 zTEXTURE_DIRTY_PIXELS = 0x02;
inline constexpr zUInt32 zTEXTURE_DIRTY_ALPHA_MODE = 0x04;
inline constexpr zUInt32 zTEXTURE_DIRTY_FORMAT = 0x08;
inline constexpr zUInt32 zTEXTURE_DIRTY_CLAMP = 0x10;
inline constexpr zUInt32 zTEXTURE_DIRTY_LEGACY = 0x20;
inline constexpr zUInt32 zTEXTURE_DIRTY_FILTERS = 0x40;

// Options word bits that concern textures (the others steer the manager).
inline constexpr zUInt32 zTEXTURE_KEEP_PIXELS = 0x04;   // the pixel copy stays after the GPU texture is built
inline constexpr zUInt32 zTEXTURE_NO_MIPMAPS = 0x20;
inline constexpr zUInt32 zTEXTURE_MAX_ANISOTROPY = 0x40;
inline constexpr zUInt32 zTEXTURE_CLAMP_TO_EDGE = 0x80;
// The word most callers pass: device texture at once, no mipmaps, clamped.
inline constexpr zUInt32 zTEXTURE_UI_FLAGS = 0xA1;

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

  // The fields of the cooked file, in its order; older minor versions load as they were written.
  // A pixel block whose size is not the one the size and format call for fails the load: the
  // upload would read past it.
  bool Serialize(zISerializer& serializer) override;

  // Lock clears the dirty mask; OnReady sets every bit of it; Unlock pushes the change to the render
  // module while the device texture exists.
  void Lock() override;
  void OnReady() override;
  void Unlock() override;
  // "width x height".
  void GetInfoText(zCString& out) const override;
  // The device texture: nothing to build before a size is set; otherwise the render module builds
  // or refreshes it, and the pixel copy goes unless the options keep it.
  bool StartWatching() override;
  bool StopWatching() override;
  // Textures are not decoded from source images at run time: only cooked copies load.
  // Images are decoded by the data generator only: the program reads cooked copies.
  bool LoadFromSource() override;
  // The shared 2 x 2 grey and white checker, pointed at, not owned.
  void MakeDefault() override;
  void Unload() override;
  bool UsesCookedCopy() const override { return true; }
  // An unreadable cooked copy is told once, naming the file; the texture then takes the checker.
  // There is no source to cook again from: a second read of the same file would fail the same way.
  zSz GetStandInText() const override;

  zUInt GetWidth() const { return m_u2Dimensions.m_uX; }
  zUInt GetHeight() const { return m_u2Dimensions.m_uY; }
  bool HasSize() const { return m_u2Dimensions.m_uX != zTEXTURE_NO_SIZE && m_u2Dimensions.m_uY != zTEXTURE_NO_SIZE; }

  // Setters: a value already held changes nothing and sets no bit.
  void SetDimensions(const zCUInt2& size);
  void SetPixelFormat(zUInt32 format);
  void SetAlphaMode(zUInt32 mode);
  void SetUvClampMode(zUInt32 mode);
  void ClearLegacyFlag();
  void SetFilterModes(zUInt32 min, zUInt32 mag);

  // The RGBA8 pixel copy for writing (width x height x 4 bytes, allocated when missing); sets the
  // pixels bit. Null while no size is set. A copy the texture does not own (the shared checker) or
  // one of another layout is replaced by a new owned one first, so writes never reach shared data
  // or run past a smaller block.
  zUInt8* LockPixels();
  // Copies the source's pixel rows to (x, y), clipped to this texture.
  void BlitFrom(const zCTexture& source, zUInt32 x, zUInt32 y);
  // R, G and B of every pixel from the colour (truncated); alpha stays.
  void FillColor(const zCColor& color);
  // R = G = B = (54 R + 183 G + 18 B) / 255; alpha stays.
  void ConvertToGrey();
  // The source's pixels, copied when both sizes are equal, else resampled bilinearly.
  void CopyFrom(const zCTexture& source);
  // Bytes the texture takes on the graphics card, mipmaps counted as half as much again.
  zUInt32 GetMemorySize() const;

  // Frees the pixel copy when owned; clears its pointer and size either way.
  void DropPixels();

  zUInt8 m_bRenderTarget = 0;        // render targets' colour and depth textures: no mipmaps
  zUInt32 m_uDirtyMask = 0;          // what changed since the render module built the GPU texture
  zUInt8* m_pLockedData = nullptr;   // CPU copy of the pixels
  zUInt32 m_uLockedDataSize = 0;
  zUInt32 m_eAlphaMode = zTEXTURE_ALPHA_OPAQUE;
  zUInt32 m_ePixelFormat = zTEXTURE_RGBA8;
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
  // Mipmapped, but only its first level made yet: the rest is made before the first draw that
  // samples it (zMakePendingMipmaps). Most pictures a start loads are not drawn in its first frames,
  // and making the levels is most of what a picture's upload costs on a software driver.
  mutable zUInt8 m_bMipmapsPending = 0;
  zUInt32 m_uGlTexture = 0;          // the render module's texture name; 0 while it holds none
  zUInt32 m_uGlKind = 1;             // of that texture: 1 two-dimensional, any other value multisample
};

// The bytes a pixel block of the size and format holds (DXT in whole 4 x 4 blocks); 0 for an
// unknown format or a size never set.
zUInt64 zTexturePixelBytes(zUInt32 format, zUInt32 width, zUInt32 height);

// Bilinear resampling of packed 32-bit pixels: each destination pixel (k, j) reads the source at
// (k (Ws - 1) / Wd, j (Hs - 1) / Hd) and its right and lower neighbours, which are clamped to the
// last column and row so that sources under 2 pixels read nothing outside themselves.
void zResampleBilinear(const zUInt32* source, zUInt32 sourceWidth, zUInt32 sourceHeight, zUInt32* destination,
                       zUInt32 destinationWidth, zUInt32 destinationHeight);

// The texture manager's entry points. The handle is filled with the texture at the path (the
// dynamic path gives a new unnamed one, the default path the shared default texture).
void zGetTexture(zCResourceHandle& handle, const zCResourceRef& path, zUInt32 options);
// The text form of a path ("Archive\stream"); an unreadable text gives the default texture.
void zGetTextureFromText(zCResourceHandle& handle, const zCStringView& text, zUInt32 options);
// A new unnamed texture of the size.
void zCreateTexture(zCResourceHandle& handle, const zCUInt2& size, zUInt32 options);
zIResourceManager& zGetTextureManager();
// A member holding a texture handle: saved as the path of the held texture (the null path for none
// or an unnamed one), one level deeper; loading a path that names something fetches the texture
// with the default options word.
bool zSerializeTextureHandle(zISerializer& serializer, zCResourceHandle& handle);

inline zCTexture* zTextureOf(const zCResourceHandle& handle) { return static_cast<zCTexture*>(handle.Peek()); }

// Has the current render module, which left the texture's mipmaps pending, make them; a texture
// with none pending is left alone.
void zMakePendingMipmaps(const zCTexture& texture);

// The texture a draw binds for the handle: the held one when it is loaded and built on the device,
// else the fallback; its mipmaps are made first when they are pending.
inline const zCTexture* zDrawableTextureOf(const zCResourceHandle& handle, const zCTexture* fallback) {
  const zCTexture* texture = zTextureOf(handle);
  const zCTexture* drawn = texture && texture->IsLoaded() && texture->HasDeviceObject() ? texture : fallback;
  if (drawn && drawn->m_bMipmapsPending) zMakePendingMipmaps(*drawn);
  return drawn;
}
