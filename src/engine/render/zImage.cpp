#include "engine/render/zImage.h"

#include "common/core/zLog.h"
#include "common/files/zFiles.h"

#include <IL/il.h>
#include <IL/ilu.h>
#include <IL/ilut.h>

#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

// Constant-initialised, so it exists before any static constructor could load a picture.
std::mutex g_ImageLibraryMutex;
bool g_bImageLibraryStarted = false;

// Larger pictures than this are refused before the library allocates what a damaged header claims.
constexpr zUInt32 kMaxImageSide = 16384;
// Nothing the library does for a picture of that size needs more; a request beyond it comes from a
// size the library computed wrong out of a damaged header, and failing it makes the load fail.
constexpr zSize kMaxImageLibraryBlock = zSize(kMaxImageSide) * kMaxImageSide * 4u + (zSize(1) << 20);

void* ILAPIENTRY zImageHeapAlloc(const ILsizei uSize) {
  return uSize <= kMaxImageLibraryBlock ? zAlloc(uSize) : nullptr;
}
void ILAPIENTRY zImageHeapFree(const void* pBlock) { zFree(const_cast<void*>(pBlock)); }

// Under the lock.
void StartLocked() {
  if (g_bImageLibraryStarted) return;
  g_bImageLibraryStarted = true;
  // A library already started by someone else (a test's own writer) holds blocks from its default
  // allocator; handing it the engine heap now would free those blocks there. Its origin mode is 0
  // only before its start.
  if (ilGetInteger(IL_ORIGIN_MODE) == 0) ilSetMemory(&zImageHeapAlloc, &zImageHeapFree);
  ilInit();
  iluInit();
  ilutInit();
}

constexpr zUInt8 kPngSignature[8] = {137, 'P', 'N', 'G', 13, 10, 26, 10};

bool StartsAsPng(const zUInt8* p, zSize uSize) { return uSize >= 8 && std::memcmp(p, kPngSignature, 8) == 0; }

zUInt32 BigEndian32(const zUInt8* p) { return zUInt32(p[0]) << 24 | zUInt32(p[1]) << 16 | zUInt32(p[2]) << 8 | p[3]; }

// The library's PNG reader ignores reads that come up short and then loops on what is left in its
// buffer: a PNG is handed over only when its chunks, each length, type, data and check word, lead
// within the bytes to the end chunk.
bool PngChunksComplete(const zUInt8* p, zSize uSize) {
  if (uSize < 8) return false;
  zSize at = 8;
  while (uSize - at >= 12) {
    const zUInt32 uLength = BigEndian32(p + at);
    if (uLength > uSize - at - 12) return false;
    const bool bEnd = std::memcmp(p + at + 4, "IEND", 4) == 0;
    at += 12 + zSize(uLength);
    if (bEnd) return true;
  }
  return false;
}

zUInt32 LittleEndian32(const zUInt8* p) { return zUInt32(p[0]) | zUInt32(p[1]) << 8 | zUInt32(p[2]) << 16 | zUInt32(p[3]) << 24; }

bool SidesAcceptable(zUInt32 uWidth, zUInt32 uHeight) { return uWidth <= kMaxImageSide && uHeight <= kMaxImageSide; }

// What can be told of BMP and PNG bytes before the library reads them: a PNG's chunks are complete,
// and the sides either header gives are within bounds. Other bytes are left to the library.
bool ImageBytesAcceptable(const zUInt8* p, zSize uSize) {
  if (StartsAsPng(p, uSize)) {
    // The header chunk comes first: its width and height follow the chunk's length and type.
    return PngChunksComplete(p, uSize) && uSize >= 24 && SidesAcceptable(BigEndian32(p + 16), BigEndian32(p + 20));
  }
  if (uSize >= 2 && p[0] == 'B' && p[1] == 'M') {
    if (uSize < 26) return false;
    // The library's BMP reader seeks to the pixels and then reads past the bytes when the header or
    // the pixels' offset lies beyond them.
    if (LittleEndian32(p + 10) > uSize || LittleEndian32(p + 14) > uSize - 14) return false;
    // The old 12-byte header holds 16-bit sides; the later ones 32-bit sides, the height negative
    // for rows stored top first.
    if (LittleEndian32(p + 14) == 12) return true;
    const zInt32 iHeight = zInt32(LittleEndian32(p + 22));
    const zUInt32 uHeight = iHeight < 0 ? 0u - zUInt32(iHeight) : zUInt32(iHeight);
    return SidesAcceptable(LittleEndian32(p + 18), uHeight);
  }
  return true;
}

// The bound image, just read, into the picture. Under the lock.
bool TakeBoundImage(zSRgbaImage& image, zSImageLoadInfo* pInfo) {
  // BMP and TGA files usually keep the bottom row first, but either may say it keeps the top row
  // first: the origin the library read, not the file's ending, tells whether to turn the picture.
  const bool bFlip = ilGetInteger(IL_IMAGE_ORIGIN) == IL_ORIGIN_LOWER_LEFT;
  if (ilConvertImage(IL_RGBA, IL_UNSIGNED_BYTE) != IL_TRUE) return false;
  const ILint iWidth = ilGetInteger(IL_IMAGE_WIDTH);
  const ILint iHeight = ilGetInteger(IL_IMAGE_HEIGHT);
  if (iWidth <= 0 || iHeight <= 0) return false;
  if (bFlip && iluFlipImage() != IL_TRUE) return false;
  const ILubyte* pPixels = ilGetData();
  if (!pPixels) return false;
  zResizeRgbaImage(zUInt32(iWidth), zUInt32(iHeight), image);
  if (!image.m_pData) return false;
  std::memcpy(image.m_pData, pPixels, zSize(iWidth) * zSize(iHeight) * 4u);
  if (pInfo) {
    pInfo->m_uBytesPerPixel = zUInt32(ilGetInteger(IL_IMAGE_BYTES_PER_PIXEL));
    pInfo->m_bColourIndexed = ilGetInteger(IL_IMAGE_FORMAT) == IL_COLOUR_INDEX;
  }
  return true;
}

}  // namespace

zSRgbaImage::~zSRgbaImage() {
  if (m_pData) m_pAllocator->Free(m_pData);
}

void zResizeRgbaImage(zUInt32 uWidth, zUInt32 uHeight, zSRgbaImage& image) {
  if (image.m_pData) image.m_pAllocator->Free(image.m_pData);
  image.m_pData = static_cast<zUInt8*>(image.m_pAllocator->Alloc(zSize(uWidth) * zSize(uHeight) * 4u, 4));
  image.m_uWidth = image.m_pData ? uWidth : 0;
  image.m_uHeight = image.m_pData ? uHeight : 0;
}

zCBoundImage::zCBoundImage() {
  ILuint uName = 0;
  ilGenImages(1, &uName);
  ilBindImage(uName);
  m_uName = uName;
}

zCBoundImage::~zCBoundImage() {
  ILuint uName = m_uName;
  ilBindImage(0);
  ilDeleteImages(1, &uName);
}

zCImageLibraryLock::zCImageLibraryLock() { g_ImageLibraryMutex.lock(); }
zCImageLibraryLock::~zCImageLibraryLock() { g_ImageLibraryMutex.unlock(); }

void zStartImageLibrary() {
  zCImageLibraryLock lock;
  StartLocked();
}

bool zLoadImageFile(const zCStringView& path, zSRgbaImage& image, zSImageLoadInfo* pInfo) {
  const zCString file(path);
  zCString bytes;
  bool bRead = zReadWholeFile(file, bytes);
  if (bRead) {
    const auto* pBytes = reinterpret_cast<const zUInt8*>(bytes.GetText());
    bRead = ImageBytesAcceptable(pBytes, bytes.GetLength());
  }
  if (bRead) {
    zCImageLibraryLock lock;
    StartLocked();
    zCBoundImage bound;
    bRead = ilLoadImage(file.GetText()) == IL_TRUE && TakeBoundImage(image, pInfo);
  }
  if (!bRead) zLogF(zSLogLevel::Error, "image file \"%s\" cannot be read", file.GetText());
  return bRead;
}

bool zLoadImageMemory(const void* pData, zSize uSize, zUInt32 uKind, zSRgbaImage& image, zSImageLoadInfo* pInfo) {
  if (uKind != zIMAGE_MEMORY_BMP && uKind != zIMAGE_MEMORY_PNG) return false;
  if (!pData || uSize == 0) return false;
  if (!ImageBytesAcceptable(static_cast<const zUInt8*>(pData), uSize)) return false;
  // Read as a stream over the bytes rather than as the library's memory lump: its lump reader reads
  // past the end once a damaged header has made it seek there, a stream's reads stop at the end.
  std::FILE* pStream = fmemopen(const_cast<void*>(pData), uSize, "rb");
  if (!pStream) return false;
  bool bRead = false;
  {
    zCImageLibraryLock lock;
    StartLocked();
    zCBoundImage bound;
    const ILenum eType = uKind == zIMAGE_MEMORY_BMP ? IL_BMP : IL_PNG;
    bRead = ilLoadF(eType, pStream) == IL_TRUE && TakeBoundImage(image, pInfo);
  }
  std::fclose(pStream);
  return bRead;
}

bool zSaveBoundImage(const zCStringView& path) {
  const zCString file(path);
  const bool bExisted = zIsFile(file);
  ilHint(IL_COMPRESSION_HINT, IL_USE_COMPRESSION);
  ilSetInteger(IL_JPG_QUALITY, 90);
  ilEnable(IL_FILE_OVERWRITE);
  if (ilSaveImage(file.GetText()) == IL_TRUE) return true;
  if (!bExisted && zIsFile(file)) zDeleteFile(file);
  return false;
}

bool zSaveImageFile(const zSRgbaImage& image, const zCStringView& path) {
  if (!image.m_pData || image.m_uWidth == 0 || image.m_uHeight == 0) return false;
  zCImageLibraryLock lock;
  StartLocked();
  zCBoundImage bound;
  // The library takes these pixels bottom row first; the flip makes the file's top row our row 0.
  if (ilTexImage(image.m_uWidth, image.m_uHeight, 1, 4, IL_RGBA, IL_UNSIGNED_BYTE, image.m_pData) != IL_TRUE) return false;
  if (iluFlipImage() != IL_TRUE) return false;
  return zSaveBoundImage(path);
}
