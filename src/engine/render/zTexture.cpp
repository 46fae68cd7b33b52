/*
 * Holds a texture's size, format, sampling modes and, for a while, its pixels in main memory, and
 * passes them to the render module. Loading or editing fills the pixel block, setters record what
 * changed in the dirty mask, and Unlock sends a watched texture to the module. After a successful
 * upload the pixels are dropped unless the load flags keep them. Edits belong between Lock, which
 * clears the mask, and Unlock. The block is either owned or the shared checker, and
 * m_bOwnsLockedData decides whether it may be freed or written.
 */
#include "engine/render/zTexture.h"

#include "common/core/zHeap.h"
#include "common/core/zLog.h"
#include "common/reflection/zLoadReport.h"
#include "common/reflection/zMetaTypedMembers.h"
#include "common/core/zCrc32.h"
#include "common/files/zCookedOnly.h"
#include "common/reflection/zSerializer.h"
#include "engine/render/zRenderModule.h"

#include <cstdio>
#include <cstring>

namespace {

// Grey and white in row order; textures point at it and never free it.
alignas(4) const zUInt8 kChecker[16] = {170, 170, 170, 170, 255, 255, 255, 255,
                                        255, 255, 255, 255, 170, 170, 170, 170};

zCTResourceManager<zCTexture> g_oTextureManager;

// Pixel buffers are read as packed 32-bit pixels.
zUInt8* AllocPixels(zUInt32 size) { return static_cast<zUInt8*>(zAllocAligned(size ? size : 1, 4)); }

// Widened before multiplying: 40000 x 40000 x 4 is 6,400,000,000, more than 32 bits can hold.
zUInt64 RgbaBytes(zUInt32 width, zUInt32 height) { return zUInt64(width) * height * 4u; }

}  // namespace

// Bytes of the top level alone, without mipmaps. Compressed formats count whole 4 x 4 blocks,
// rounded up: 5 x 3 pixels take 2 x 1 blocks, so 16 bytes as DXT1 and 32 as DXT5, against 60 as
// RGBA8. An unset size or an unknown format gives 0, which Serialize takes as a reason to refuse a
// block.
zUInt64 zTexturePixelBytes(zUInt32 format, zUInt32 width, zUInt32 height) {
  if (width == zTEXTURE_NO_SIZE || height == zTEXTURE_NO_SIZE) return 0;
  const zUInt64 pixels = zUInt64(width) * height;
  const zUInt64 blocks = zUInt64((zUInt64(width) + 3) / 4) * ((zUInt64(height) + 3) / 4);
  switch (format) {
    case zTEXTURE_RGBA8:
    case zTEXTURE_DEPTH_FLOAT32:
    case zTEXTURE_DEPTH: return pixels * 4;
    case zTEXTURE_A8: return pixels;
    case zTEXTURE_DXT1: return blocks * 8;
    case zTEXTURE_DXT5: return blocks * 16;
    default: return 0;
  }
}

// The module does the work; with no module the texture simply stays pending.
void zMakePendingMipmaps(const zCTexture& texture) {
  if (!texture.m_bMipmapsPending) return;
  if (zIRenderModule* module = zGetRenderModule()) module->MakePendingMipmaps(texture);
}

void zCTexture::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Texture"_zl);
  meta->SetIcon("@ui\\texture-16.png"_zl);
  // The minor version, 7, is the one Serialize writes and branches on, so a change of the saved
  // form has to raise both together.
  meta->SetVersion(1, 7);
  zRegisterResourceFilePattern("*.jpg;*.png;*.psd;*.dxt;*.bmp;*.ico;*.tga;*.tif"_zl, meta);
  zSetReadOnlyFromCookedCopies(*meta);
  Z_META_READ_ONLY_PROPERTY(meta, zCTexture, GetWidth, 0x15d512a)->SetLabel("Width"_zl);
  Z_META_READ_ONLY_PROPERTY(meta, zCTexture, GetHeight, 0x15d5134)->SetLabel("Height"_zl);
}

zCTexture::~zCTexture() { DropPixels(); }

// Frees only an owned block; the checker is merely forgotten. Ownership returns to 1, so the
// checker's mark does not outlive it.
void zCTexture::DropPixels() {
  if (m_bOwnsLockedData && m_pLockedData) zFree(m_pLockedData);
  m_pLockedData = nullptr;
  m_uLockedDataSize = 0;
  m_bOwnsLockedData = 1;
}

// Not its member list: older versions saved the modes in other forms, and the pixels are a block
// checked against the size and, from 1.7 on, against their CRC-32 (bytes changed in a cooked copy
// would otherwise show as wrong pixels on every start, with no word).
bool zCTexture::Serialize(zISerializer& serializer) {
  const bool saving = serializer.IsSaving();
  // Saving uses the newest form. Loading follows the version stored with the data, and each branch
  // below must keep reading exactly what that version wrote.
  const zUInt32 version = saving ? 7u : serializer.GetStoredClassVersion(kClassId).m_uMinor;
  if (saving || version >= 2) {
    if (!zSerializeUIntMember(serializer, m_eAlphaMode, "m_eAlphaMode")) return false;
  } else {
    bool blend = false, binary = false;
    if (!zSerialize(serializer, blend, "bBlendAlpha") || !zSerialize(serializer, binary, "bBinaryAlpha")) return false;
    // When both old flags are set, blending wins.
    m_eAlphaMode = blend ? zTEXTURE_ALPHA_BLEND : binary ? zTEXTURE_ALPHA_BINARY : zTEXTURE_ALPHA_OPAQUE;
  }
  // Data older than version 3 has neither size nor pixels, so those members keep the values they
  // had.
  if (saving || version >= 3) {
    if (!zSerializeUIntMember(serializer, m_u2Dimensions.m_uX, "m_u2Dimensions.m_uX") ||
        !zSerializeUIntMember(serializer, m_u2Dimensions.m_uY, "m_u2Dimensions.m_uY"))
      return false;
    // Within this block the test means version 3 alone. Versions 4 and 5 saved a bool, and version
    // 6 onward the mode itself.
    if (!saving && version <= 3) {
      // The old packed word: clamping in the low byte, the legacy flag in the next.
      zUInt32 word = 0;
      if (!zSerializeUIntMember(serializer, word, "*((zUInt*)&oTemp)")) return false;
      m_eUvClampMode = (word & 0xFFu) != 0 ? 1u : 0u;
      m_bLegacyFlag = zUInt8(word >> 8);
    } else if (saving || version >= 6) {
      if (!zSerializeUIntMember(serializer, m_eUvClampMode, "m_eUvClampMode")) return false;
    } else {
      bool clamp = false;
      if (!zSerialize(serializer, clamp, "bClampUVs")) return false;
      m_eUvClampMode = clamp ? 1u : 0u;
    }
    if (!zSerializeUIntMember(serializer, m_ePixelFormat, "m_ePixelFormat")) return false;
    // Must come before the size is read, because DropPixels sets the size to 0 and would wipe out
    // the new value.
    if (!saving) DropPixels();
    if (!zSerializeUIntMember(serializer, m_uLockedDataSize, "m_uLockedDataSize")) return false;
    if (!saving) {
      // A texture whose size was never set has no pixels to give; every other block is exactly the
      // size the upload will read.
      const zUInt64 expected = zTexturePixelBytes(m_ePixelFormat, m_u2Dimensions.m_uX, m_u2Dimensions.m_uY);
      const bool unsized = !HasSize() && m_uLockedDataSize == 0;
      // Tested before anything is allocated, so a damaged size cannot ask for a huge block. A 4 x
      // 4 DXT1 picture, for instance, must come with exactly 8 bytes, and those bytes must still
      // be in the input.
      if ((!unsized && (expected == 0 || m_uLockedDataSize != expected)) ||
          m_uLockedDataSize > serializer.GetRemainingInput()) {
        // No block exists yet, so the size goes back to 0 to agree with the null pointer.
        m_uLockedDataSize = 0;
        return false;
      }
      m_pLockedData = AllocPixels(m_uLockedDataSize);
      m_bOwnsLockedData = 1;
    }
    serializer.AddIndent(1);
    const bool ok = serializer.Bytes(m_pLockedData, m_uLockedDataSize, "LockedData");
    serializer.AddIndent(-1);
    if (!ok) return false;
    if (saving || version >= 7) {
      // When saving, this value is what gets written. When loading, the stored one replaces the
      // copy and is compared with the sum of the bytes just read. An empty block counts as 0.
      const zUInt32 crc = m_uLockedDataSize ? zCrc32(m_pLockedData, m_uLockedDataSize) : 0;
      zUInt32 stored = crc;
      if (!zSerializeUIntMember(serializer, stored, "uPixelCrc32")) return false;
      if (!saving && stored != crc) {
        DropPixels();
        zReportDamagedInput(serializer, "the picture's pixels do not match their checksum");
        return false;
      }
    }
  }
  // Older data leaves the filter modes as they are.
  if (saving || version >= 5) {
    if (!zSerializeUIntMember(serializer, m_eFilterModeMin, "m_eFilterModeMin") ||
        !zSerializeUIntMember(serializer, m_eFilterModeMag, "m_eFilterModeMag"))
      return false;
  }
  if (!saving) {
    // The reciprocals are not saved, so they are worked out again from the loaded size.
    m_fInvWidth = 1.0f / zFloat(m_u2Dimensions.m_uX);
    m_fInvHeight = 1.0f / zFloat(m_u2Dimensions.m_uY);
  }
  return true;
}

// Starts a new round of changes: at Unlock the mask holds only what was marked since this call. A
// mark set before Lock is lost.
void zCTexture::Lock() {
  zIResource::Lock();
  m_uDirtyMask = 0;
}

// Every bit is set, so a texture that has just become ready counts as changed in all respects.
void zCTexture::OnReady() { m_uDirtyMask = 0xFFFFFFFFu; }

void zCTexture::Unlock() {
  // The upload runs before the base class releases the lock, so the pixels are still the ones just
  // edited.
  if (m_uWatching) StartWatching();
  zIResource::Unlock();
}

void zCTexture::GetInfoText(zCString& out) const {
  out.Format("%d x %d", zInt(m_u2Dimensions.m_uX), zInt(m_u2Dimensions.m_uY));
}

// A texture without a size has nothing to upload, which counts as success. If there is no module
// or it refuses, the pixels are kept, so a later call can try again.
bool zCTexture::StartWatching() {
  if (!HasSize()) return true;
  zIRenderModule* module = zGetRenderModule();
  if (!module || !module->CreateTexture(this)) return false;
  // Once dropped, the picture can no longer be read here: LockPixels would start from zeros.
  // Textures meant to be edited or copied from later need the keep flag.
  if (!(m_uLoadFlags & zTEXTURE_KEEP_PIXELS)) DropPixels();
  return true;
}

bool zCTexture::StopWatching() {
  zIRenderModule* module = zGetRenderModule();
  return !module || module->ReleaseTexture(this);
}

// Becomes the 2 x 2 RGBA8 checker, 16 bytes that match the size set here. The old block is dropped
// first, while the ownership flag still describes it.
void zCTexture::MakeDefault() {
  zIResource::MakeDefault();
  DropPixels();
  m_ePixelFormat = zTEXTURE_RGBA8;
  m_u2Dimensions.Set(2, 2);
  m_fInvWidth = 0.5f;
  m_fInvHeight = 0.5f;
  // The const can be cast away because the block is marked as not owned: LockPixels makes a
  // private copy before it hands out a writable pointer.
  m_pLockedData = const_cast<zUInt8*>(kChecker);
  m_uLockedDataSize = sizeof(kChecker);
  m_bOwnsLockedData = 0;
}

void zCTexture::Unload() {
  m_bLocked = 0;
  DropPixels();
  zIResource::Unload();
}

// Always fails, and reports the file's path when a stream is open. Pixels come in through
// Serialize instead.
bool zCTexture::LoadFromSource() {
  if (m_pStream) zReportDamagedLine(m_pStream->m_sFilePath, 0, "is an image that only the data generator reads");
  return false;
}

zSz zCTexture::GetStandInText() const { return "the missing-texture checker stands in"; }

void zCTexture::SetDimensions(const zCUInt2& size) {
  // An equal size returns early and so keeps the pixels; a real change drops them, since their
  // rows no longer fit.
  if (size == m_u2Dimensions) return;
  m_u2Dimensions = size;
  m_fInvWidth = 1.0f / zFloat(size.m_uX);
  m_fInvHeight = 1.0f / zFloat(size.m_uY);
  DropPixels();
  m_uDirtyMask |= zTEXTURE_DIRTY_SIZE;
}

namespace {

// Writing the value already held sets no bit, so it does not count as a change.
void SetWithBit(zUInt32& field, zUInt32 value, zUInt32& mask, zUInt32 bit) {
  if (field == value) return;
  field = value;
  mask |= bit;
}

}  // namespace

void zCTexture::SetPixelFormat(zUInt32 format) { SetWithBit(m_ePixelFormat, format, m_uDirtyMask, zTEXTURE_DIRTY_FORMAT); }
void zCTexture::SetAlphaMode(zUInt32 mode) { SetWithBit(m_eAlphaMode, mode, m_uDirtyMask, zTEXTURE_DIRTY_ALPHA_MODE); }
void zCTexture::SetUvClampMode(zUInt32 mode) { SetWithBit(m_eUvClampMode, mode, m_uDirtyMask, zTEXTURE_DIRTY_CLAMP); }

void zCTexture::ClearLegacyFlag() {
  if (!m_bLegacyFlag) return;
  m_bLegacyFlag = 0;
  m_uDirtyMask |= zTEXTURE_DIRTY_LEGACY;
}

void zCTexture::SetFilterModes(zUInt32 min, zUInt32 mag) {
  // Both filters share one bit: a change to either marks the pair.
  SetWithBit(m_eFilterModeMin, min, m_uDirtyMask, zTEXTURE_DIRTY_FILTERS);
  SetWithBit(m_eFilterModeMag, mag, m_uDirtyMask, zTEXTURE_DIRTY_FILTERS);
}

// Hands out a writable block of four bytes a pixel, without looking at m_ePixelFormat. The pointer
// stays good only until the pixels are dropped, as by a change of size or an upload that does not
// keep them.
zUInt8* zCTexture::LockPixels() {
  if (!HasSize()) return nullptr;
  const zUInt64 size = RgbaBytes(m_u2Dimensions.m_uX, m_u2Dimensions.m_uY);
  // The block's size is stored in 32 bits. 32768 x 32768 pixels need 4,294,967,296 bytes, one more
  // than fits, and give null.
  if (size > 0xFFFFFFFFu) return nullptr;
  if (!m_pLockedData || !m_bOwnsLockedData || m_uLockedDataSize != size) {
    zUInt8* pixels = AllocPixels(zUInt32(size));
    // The shared checker keeps its picture in the copy; a block of another layout has none to keep.
    if (m_pLockedData && m_uLockedDataSize == size) std::memcpy(pixels, m_pLockedData, size_t(size));
    else std::memset(pixels, 0, size_t(size));
    // Only after the copy, because this may free the block just read from.
    DropPixels();
    m_pLockedData = pixels;
    m_uLockedDataSize = zUInt32(size);
    m_bOwnsLockedData = 1;
  }
  // Marked on every successful call, as the caller may write through the pointer at any time
  // afterwards.
  m_uDirtyMask |= zTEXTURE_DIRTY_PIXELS;
  return m_pLockedData;
}

namespace {

// The source's RGBA8 pixels, or null when it holds none of its own size.
const zUInt8* RgbaPixelsOf(const zCTexture& texture) {
  if (!texture.HasSize() || !texture.m_pLockedData) return nullptr;
  // Judged by byte count: a 16 x 16 A8 block has 256 bytes where 1024 are needed, so it is turned
  // down.
  if (texture.m_uLockedDataSize != RgbaBytes(texture.GetWidth(), texture.GetHeight())) return nullptr;
  return texture.m_pLockedData;
}

}  // namespace

void zCTexture::BlitFrom(const zCTexture& source, zUInt32 x, zUInt32 y) {
  const zUInt8* from = RgbaPixelsOf(source);
  zUInt8* to = LockPixels();
  if (!from || !to || x >= GetWidth() || y >= GetHeight()) return;
  // Clips the source at the right and bottom edges: at x = 200 in a texture 256 wide, a source 100
  // wide gives 56 columns. The test above has to come first, since an x beyond the width would
  // make the unsigned subtraction wrap.
  const zUInt32 columns = source.GetWidth() < GetWidth() - x ? source.GetWidth() : GetWidth() - x;
  const zUInt32 rows = source.GetHeight() < GetHeight() - y ? source.GetHeight() : GetHeight() - y;
  for (zUInt32 r = 0; r < rows; ++r)
    std::memcpy(to + (size_t(y + r) * GetWidth() + x) * 4, from + size_t(r) * source.GetWidth() * 4, size_t(columns) * 4);
}

void zCTexture::FillColor(const zCColor& color) {
  zUInt8* pixels = LockPixels();
  if (!pixels) return;
  // Truncates rather than rounds: 0.5 gives 127. Channels are expected within 0 to 1, as 1.5 would
  // wrap to 126. Alpha is left as it was.
  const zUInt8 r = zUInt8(zInt(color.m_fR * 255.0f)), g = zUInt8(zInt(color.m_fG * 255.0f)),
               b = zUInt8(zInt(color.m_fB * 255.0f));
  for (zUInt32 i = 0; i < m_uLockedDataSize; i += 4) {
    pixels[i] = r;
    pixels[i + 1] = g;
    pixels[i + 2] = b;
  }
}

void zCTexture::ConvertToGrey() {
  zUInt8* pixels = LockPixels();
  if (!pixels) return;
  for (zUInt32 i = 0; i < m_uLockedDataSize; i += 4) {
    // The weights add up to 255, so white stays 255 and the result always fits a byte; pure green
    // gives 183. Alpha is not touched.
    const zUInt8 grey = zUInt8((54u * pixels[i] + 183u * pixels[i + 1] + 18u * pixels[i + 2]) / 255u);
    pixels[i] = pixels[i + 1] = pixels[i + 2] = grey;
  }
}

void zCTexture::CopyFrom(const zCTexture& source) {
  zUInt8* to = LockPixels();
  Lock();
  const zUInt8* from = RgbaPixelsOf(source);
  // If the source has no RGBA8 pixels in memory, perhaps because they were dropped after its
  // upload, this texture's pixels are left as they are.
  if (to && from) {
    // Equal sizes copy byte for byte; otherwise the picture is scaled to fit. Reading the bytes as
    // 32-bit pixels relies on the blocks being aligned to 4.
    if (source.m_u2Dimensions == m_u2Dimensions)
      std::memcpy(to, from, m_uLockedDataSize);
    else
      zResampleBilinear(reinterpret_cast<const zUInt32*>(from), source.GetWidth(), source.GetHeight(),
                        reinterpret_cast<zUInt32*>(to), GetWidth(), GetHeight());
  }
  Unlock();
}

// An estimate: mipmaps are counted as half as much again, and partial compressed blocks are not
// rounded up. A mipmapped 256 x 256 RGBA8 texture gives 98304 * 4 = 393216 bytes; DXT1 counts half
// a byte a pixel and DXT5 one.
zUInt32 zCTexture::GetMemorySize() const {
  const zUInt32 pixels = m_u2Dimensions.m_uX * m_u2Dimensions.m_uY;
  const zUInt32 counted = m_bMipmapped ? pixels + pixels / 2 : pixels;
  switch (m_ePixelFormat) {
    case zTEXTURE_A8: return counted;
    case zTEXTURE_DXT1: return counted * 4 / 8;
    case zTEXTURE_DXT5: return counted * 4 / 4;
    default: return counted * 4;
  }
}

void zResampleBilinear(const zUInt32* source, zUInt32 sourceWidth, zUInt32 sourceHeight, zUInt32* destination,
                       zUInt32 destinationWidth, zUInt32 destinationHeight) {
  if (!source || !destination || sourceWidth == 0 || sourceHeight == 0) return;
  // Stepping by (source - 1) / destination keeps samples short of the last source row: 4 rows to 8
  // give 0.375, and the last sample lies at 2.625. A destination of zero never enters the loop.
  const zFloat stepY = zFloat(sourceHeight - 1) / zFloat(destinationHeight);
  const zFloat stepX = zFloat(sourceWidth - 1) / zFloat(destinationWidth);
  for (zUInt32 j = 0; j < destinationHeight; ++j) {
    const zFloat sy = zFloat(j) * stepY;
    const zUInt32 row = zUInt32(sy);
    const zFloat fy = sy - zFloat(row);
    // A source one row high has no row below, so the row is blended with itself. The columns are
    // handled in the same way.
    const zUInt32 below = row + 1 < sourceHeight ? row + 1 : sourceHeight - 1;
    for (zUInt32 k = 0; k < destinationWidth; ++k) {
      const zFloat sx = zFloat(k) * stepX;
      const zUInt32 col = zUInt32(sx);
      const zFloat fx = sx - zFloat(col);
      const zUInt32 right = col + 1 < sourceWidth ? col + 1 : sourceWidth - 1;
      const zUInt32 p00 = source[row * sourceWidth + col], p01 = source[row * sourceWidth + right];
      const zUInt32 p10 = source[below * sourceWidth + col], p11 = source[below * sourceWidth + right];
      zUInt32 out = 0;
      // Each byte is blended by itself, alpha included, so the order of the channels does not
      // matter.
      for (zUInt32 shift = 0; shift < 32; shift += 8) {
        const zFloat b00 = zFloat((p00 >> shift) & 0xFF), b01 = zFloat((p01 >> shift) & 0xFF);
        const zFloat b10 = zFloat((p10 >> shift) & 0xFF), b11 = zFloat((p11 >> shift) & 0xFF);
        // With fx 0.25, fy 0.5, upper values 0 and 100 and lower values 200 and 100, the rows give
        // 25 and 175 and the result is 100. Fractions are cut off.
        const zFloat value = (1.0f - fy) * (fx * b01 + (1.0f - fx) * b00) + fy * ((1.0f - fx) * b10 + fx * b11);
        out |= (zUInt32(zInt(value)) & 0xFFu) << shift;
      }
      destination[j * destinationWidth + k] = out;
    }
  }
}

zIResourceManager& zGetTextureManager() { return g_oTextureManager; }

void zGetTexture(zCResourceHandle& handle, const zCResourceRef& path, zUInt32 options) {
  zGetResource(path, g_oTextureManager, options, handle);
}

void zGetTextureFromText(zCResourceHandle& handle, const zCStringView& text, zUInt32 options) {
  zCResourceRef path;
  path.m_pResourceClass = zCTexture::GetStaticMetaClass();
  // Text that cannot be read as a reference is replaced by a fixed one, so the request still goes
  // out with a complete path.
  if (!path.FromText(text)) path.Set(">DEFARCHIVE"_zl, ">DEFRSC"_zl);
  zGetTexture(handle, path, options);
}

void zCreateTexture(zCResourceHandle& handle, const zCUInt2& size, zUInt32 options) {
  zGetTexture(handle, zCResourceRef(">DYN"_zl, zEmptyViewA, zCTexture::GetStaticMetaClass()), options);
  zCTexture* texture = zTextureOf(handle);
  // The lock comes before the resize, so the size mark is still in the mask when Unlock uploads a
  // watched texture.
  texture->Lock();
  texture->SetDimensions(size);
  texture->Unlock();
}

// Saves the texture's reference, not its pixels. On loading, a null reference succeeds and leaves
// the handle as it was.
bool zSerializeTextureHandle(zISerializer& serializer, zCResourceHandle& handle) {
  zCResourceRef path;
  if (serializer.IsSaving()) {
    if (const zCTexture* texture = zTextureOf(handle)) path = texture->GetRef();
  }
  // Set after the copy above, which replaces the whole reference, class included.
  path.m_pResourceClass = zCTexture::GetStaticMetaClass();
  if (!zSerialize(serializer, path)) return false;
  if (!serializer.IsSaving() && !path.IsNull()) zGetTexture(handle, path, zRESOURCE_DEFAULT_FLAGS);
  return true;
}
