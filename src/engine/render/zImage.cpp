#include "engine/render/zImage.h"

#include "common/core/zLog.h"
#include "common/files/zFiles.h"

#include <IL/il.h>
#include <IL/ilu.h>
#include <IL/ilut.h>
#include <stb_image.h>
#include <tiffio.h>

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

// Constant-initialised, so it exists before any static constructor could load a picture.
std::mutex g_ImageLibraryMutex;
bool g_bImageLibraryStarted = false;

// Larger pictures than this are refused before the library allocates what a damaged header claims.
constexpr zUInt32 kMaxImageSide = 16384;
// Nothing the library does for a picture of that size needs more; a request beyond it comes from a
// size the library computed wrong out of a damaged header, and failing it makes the load fail.
constexpr zSize kMaxImageLibraryBlock = zSize(kMaxImageSide) * kMaxImageSide * 4u + (zSize(1) << 20);

// Cleared blocks: a reader of the library may leave parts of the pixel buffer unwritten (its 32-bit
// Sun raster reader did, before those rasters got a reader of their own here), and a picture must not show whatever the heap held before.
void* ILAPIENTRY zImageHeapAlloc(const ILsizei uSize) {
  return uSize <= kMaxImageLibraryBlock ? zCalloc(1, uSize) : nullptr;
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

// Copies width x height RGBA pixels, top row first, into the picture; the result tells what the
// picture now holds, as the library tells it of an image converted to RGBA.
bool TakePixels(const zUInt8* pPixels, zUInt32 uWidth, zUInt32 uHeight, zSRgbaImage& image, zSImageLoadInfo* pInfo) {
  zResizeRgbaImage(uWidth, uHeight, image);
  if (!image.m_pData) return false;
  std::memcpy(image.m_pData, pPixels, zSize(uWidth) * zSize(uHeight) * 4u);
  if (pInfo) {
    pInfo->m_uBytesPerPixel = 4;
    pInfo->m_bColourIndexed = false;
  }
  return true;
}

// A PBM, plain (P1) or raw (P4): its 1 bits are black, and the library reads them as white.
bool IsBitmapPnm(const zUInt8* p, zSize uSize) { return uSize >= 2 && p[0] == 'P' && (p[1] == '1' || p[1] == '4'); }

// The bound image, just read, into the picture. Under the lock.
bool TakeBoundImage(zSRgbaImage& image, zSImageLoadInfo* pInfo, bool bInvertColours = false) {
  // The picture is turned when the library says it read the rows bottom first (BMP and TGA files
  // usually keep them so, but either may keep the top row first), never by the file's ending:
  // turning every ".tga" or by a list of endings would turn SGI, TIFF and top-first TGA files upside
  // down.
  const bool bFlip = ilGetInteger(IL_IMAGE_ORIGIN) == IL_ORIGIN_LOWER_LEFT;
  if (ilConvertImage(IL_RGBA, IL_UNSIGNED_BYTE) != IL_TRUE) return false;
  const ILint iWidth = ilGetInteger(IL_IMAGE_WIDTH);
  const ILint iHeight = ilGetInteger(IL_IMAGE_HEIGHT);
  if (iWidth <= 0 || iHeight <= 0) return false;
  if (bFlip && iluFlipImage() != IL_TRUE) return false;
  ILubyte* pPixels = ilGetData();
  if (!pPixels) return false;
  const zSize uPixels = zSize(iWidth) * zSize(iHeight);
  if (bInvertColours) {
    for (zSize i = 0; i < uPixels * 4u; i += 4) {
      for (zSize c = 0; c < 3; ++c) pPixels[i + c] = ILubyte(255 - pPixels[i + c]);
    }
  }
  if (!TakePixels(pPixels, zUInt32(iWidth), zUInt32(iHeight), image, nullptr)) return false;
  if (pInfo) {
    pInfo->m_uBytesPerPixel = zUInt32(ilGetInteger(IL_IMAGE_BYTES_PER_PIXEL));
    pInfo->m_bColourIndexed = ilGetInteger(IL_IMAGE_FORMAT) == IL_COLOUR_INDEX;
  }
  return true;
}

// What a reader beside the library made of the bytes.
enum class zEOwnRead { NotMine, Read, Failed };

// BMP headers of 108 (V4) and 124 bytes (V5) carry the colour and alpha masks; the library refuses
// every such file, stb_image reads them.
bool IsBmpV4OrV5(const zUInt8* p, zSize uSize) {
  if (uSize < 18 || p[0] != 'B' || p[1] != 'M') return false;
  const zUInt32 uHeader = LittleEndian32(p + 14);
  return uHeader == 108 || uHeader == 124;
}

// Bytes that ImageBytesAcceptable let through: the header lies within them and the sides are within
// bounds.
zEOwnRead ReadBmpV4OrV5(const zUInt8* p, zSize uSize, zSRgbaImage& image, zSImageLoadInfo* pInfo) {
  if (!IsBmpV4OrV5(p, uSize)) return zEOwnRead::NotMine;
  if (uSize > zSize(INT_MAX)) return zEOwnRead::Failed;
  const zUInt32 uOffset = LittleEndian32(p + 10);
  const zInt32 iWidth = zInt32(LittleEndian32(p + 18));
  const zInt32 iHeight = zInt32(LittleEndian32(p + 22));
  const zUInt32 uBits = zUInt32(p[28]) | zUInt32(p[29]) << 8;
  const zUInt32 uCompression = LittleEndian32(p + 30);
  if (iWidth <= 0 || iHeight == 0 || iHeight == INT_MIN) return zEOwnRead::Failed;
  // stb_image reads missing bytes as zeros: uncompressed (0) and bit-field (3) pixels must all be
  // there, or a cut file would read as a picture with black rows.
  if (uCompression == 0 || uCompression == 3) {
    const zUInt64 uRow = (zUInt64(zUInt32(iWidth)) * uBits + 31) / 32 * 4;
    const zUInt64 uRows = zUInt64(iHeight < 0 ? -zInt64(iHeight) : zInt64(iHeight));
    if (uOffset > uSize || uRow * uRows > uSize - uOffset) return zEOwnRead::Failed;
  }
  int iReadWidth = 0, iReadHeight = 0, iChannels = 0;
  stbi_uc* pPixels = stbi_load_from_memory(p, int(uSize), &iReadWidth, &iReadHeight, &iChannels, 4);
  if (!pPixels) return zEOwnRead::Failed;
  const bool bTaken = iReadWidth > 0 && iReadHeight > 0 &&
                      TakePixels(pPixels, zUInt32(iReadWidth), zUInt32(iReadHeight), image, pInfo);
  stbi_image_free(pPixels);
  return bTaken ? zEOwnRead::Read : zEOwnRead::Failed;
}

// A Sun raster of 32 bits a pixel: the library writes every pixel of it onto the first one. Each
// pixel is four bytes, the first alpha (or padding), then blue, green, red in the standard layout and
// red, green, blue in the RGB one; the byte-encoded layout (2) packs the standard one in runs.
constexpr zUInt32 kSunRasterMagic = 0x59a66a95;
constexpr zUInt32 kSunRasterByteEncoded = 2;
constexpr zUInt32 kSunRasterRgb = 3;
constexpr zSize kSunRasterHeader = 32;


// Unpacks the byte-encoded runs: 0x80 n v is n + 1 bytes v, 0x80 0 is one 0x80. False when the
// runs end before the pixels are complete.
bool UnpackSunRasterRuns(const zUInt8* p, zSize uSize, zUInt8* pOut, zSize uOut) {
  zSize at = 0, out = 0;
  while (out < uOut) {
    if (at >= uSize) return false;
    const zUInt8 uByte = p[at++];
    if (uByte != 0x80) {
      pOut[out++] = uByte;
      continue;
    }
    if (at >= uSize) return false;
    const zSize uCount = p[at++];
    if (uCount == 0) {
      pOut[out++] = 0x80;
      continue;
    }
    if (at >= uSize) return false;
    const zUInt8 uValue = p[at++];
    const zSize uRun = std::min<zSize>(uCount + 1, uOut - out);
    std::memset(pOut + out, uValue, uRun);
    out += uRun;
  }
  return true;
}

zEOwnRead ReadSunRaster32(const zUInt8* p, zSize uSize, zSRgbaImage& image, zSImageLoadInfo* pInfo) {
  if (uSize < 4 || BigEndian32(p) != kSunRasterMagic) return zEOwnRead::NotMine;
  // The library makes a picture of a header cut short; rasters of other depths it reads right.
  if (uSize < kSunRasterHeader) return zEOwnRead::Failed;
  if (BigEndian32(p + 12) != 32) return zEOwnRead::NotMine;
  const zUInt32 uWidth = BigEndian32(p + 4);
  const zUInt32 uHeight = BigEndian32(p + 8);
  const zUInt32 uType = BigEndian32(p + 20);
  const zUInt32 uMapLength = BigEndian32(p + 28);
  if (uWidth == 0 || uHeight == 0 || !SidesAcceptable(uWidth, uHeight)) return zEOwnRead::Failed;
  if (uType > kSunRasterRgb || uMapLength > uSize - kSunRasterHeader) return zEOwnRead::Failed;
  const zUInt8* pData = p + kSunRasterHeader + uMapLength;
  const zSize uDataSize = uSize - kSunRasterHeader - uMapLength;
  // Four bytes a pixel keep every row on the format's 16-bit boundary: no row padding.
  const zSize uPixels = zSize(uWidth) * uHeight;
  std::vector<zUInt8> packed;
  if (uType == kSunRasterByteEncoded) {
    packed.resize(uPixels * 4u);
    if (!UnpackSunRasterRuns(pData, uDataSize, packed.data(), packed.size())) return zEOwnRead::Failed;
    pData = packed.data();
  } else if (uDataSize < uPixels * 4u) {
    return zEOwnRead::Failed;
  }
  std::vector<zUInt8> rgba(uPixels * 4u);
  const bool bRgbOrder = uType == kSunRasterRgb;
  bool bAnyAlpha = false;
  for (zSize i = 0; i < uPixels; ++i) {
    const zUInt8* pIn = pData + i * 4u;
    zUInt8* pOut = rgba.data() + i * 4u;
    pOut[0] = bRgbOrder ? pIn[1] : pIn[3];
    pOut[1] = pIn[2];
    pOut[2] = bRgbOrder ? pIn[3] : pIn[1];
    pOut[3] = pIn[0];
    bAnyAlpha = bAnyAlpha || pIn[0] != 0;
  }
  // Writers without alpha leave the first byte zero: such a picture is opaque, not invisible.
  if (!bAnyAlpha) {
    for (zSize i = 0; i < uPixels; ++i) rgba[i * 4u + 3] = 255;
  }
  return TakePixels(rgba.data(), uWidth, uHeight, image, pInfo) ? zEOwnRead::Read : zEOwnRead::Failed;
}

bool StartsAsTiff(const zUInt8* p, zSize uSize) {
  // Classic (42) and big (43) TIFF, in either byte order.
  return uSize >= 4 && ((p[0] == 'I' && p[1] == 'I' && (p[2] == 42 || p[2] == 43) && p[3] == 0) ||
                        (p[0] == 'M' && p[1] == 'M' && p[2] == 0 && (p[3] == 42 || p[3] == 43)));
}

// libtiff reads the bytes in memory through these; reads stop at the end.
struct zSTiffBytes {
  const zUInt8* m_p;
  zSize m_uSize;
  zSize m_uAt;
};

tmsize_t TiffRead(thandle_t hBytes, void* pOut, tmsize_t iSize) {
  auto& bytes = *static_cast<zSTiffBytes*>(hBytes);
  if (iSize <= 0) return 0;
  const zSize uTake = std::min(zSize(iSize), bytes.m_uSize - bytes.m_uAt);
  std::memcpy(pOut, bytes.m_p + bytes.m_uAt, uTake);
  bytes.m_uAt += uTake;
  return tmsize_t(uTake);
}
tmsize_t TiffWrite(thandle_t, void*, tmsize_t) { return -1; }
toff_t TiffSeek(thandle_t hBytes, toff_t uOffset, int iWhence) {
  auto& bytes = *static_cast<zSTiffBytes*>(hBytes);
  const toff_t uBase = iWhence == SEEK_CUR ? bytes.m_uAt : iWhence == SEEK_END ? bytes.m_uSize : 0;
  // A negative offset arrives wrapped; the sum wraps back.
  const toff_t uTarget = uBase + uOffset;
  if (uTarget > bytes.m_uSize) return toff_t(-1);
  bytes.m_uAt = zSize(uTarget);
  return uTarget;
}
int TiffClose(thandle_t) { return 0; }
toff_t TiffSize(thandle_t hBytes) { return static_cast<zSTiffBytes*>(hBytes)->m_uSize; }
int TiffMap(thandle_t, void**, toff_t*) { return 0; }
void TiffUnmap(thandle_t, void*, toff_t) {}
// A damaged file is told by the failed load; libtiff's own lines would go to the standard error.
int TiffQuiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// libtiff's RGBA reader premultiplies unassociated alpha into the colours; this replaces its put
// routine for 8-bit contiguous RGB with alpha and keeps the samples as stored. The packing is
// libtiff's (red in the low byte), so the rows come out as RGBA bytes.
void PutStraightRgba8(TIFFRGBAImage* pTiffImage, uint32_t* pOut, uint32_t, uint32_t, uint32_t uWidth, uint32_t uHeight,
                      int32_t iFromSkew, int32_t iToSkew, unsigned char* pIn) {
  const int iStep = pTiffImage->samplesperpixel;
  for (; uHeight > 0; --uHeight) {
    for (uint32_t x = 0; x < uWidth; ++x, pIn += iStep) {
      *pOut++ = uint32_t(pIn[0]) | uint32_t(pIn[1]) << 8 | uint32_t(pIn[2]) << 16 | uint32_t(pIn[3]) << 24;
    }
    pOut += iToSkew;
    pIn += iFromSkew * iStep;
  }
}

// TIFFs of 8-bit contiguous RGB with unassociated alpha; the library reads them through libtiff's
// RGBA reader and so gets premultiplied colours. Every other TIFF is left to the library.
zEOwnRead ReadTiffStraightAlpha(const zUInt8* p, zSize uSize, zSRgbaImage& image, zSImageLoadInfo* pInfo) {
  if (!StartsAsTiff(p, uSize)) return zEOwnRead::NotMine;
  zSTiffBytes bytes{p, uSize, 0};
  TIFFOpenOptions* pOptions = TIFFOpenOptionsAlloc();
  if (!pOptions) return zEOwnRead::Failed;
  TIFFOpenOptionsSetErrorHandlerExtR(pOptions, &TiffQuiet, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(pOptions, &TiffQuiet, nullptr);
  TIFFOpenOptionsSetMaxSingleMemAlloc(pOptions, tmsize_t(kMaxImageLibraryBlock));
  TIFF* pTiff = TIFFClientOpenExt("image", "rm", &bytes, &TiffRead, &TiffWrite, &TiffSeek, &TiffClose, &TiffSize,
                                  &TiffMap, &TiffUnmap, pOptions);
  TIFFOpenOptionsFree(pOptions);
  // Left to the library, which tells the damage its own way.
  if (!pTiff) return zEOwnRead::NotMine;
  zEOwnRead eRead = zEOwnRead::NotMine;
  char szError[1024] = {};
  TIFFRGBAImage tiffImage;
  if (TIFFRGBAImageBegin(&tiffImage, pTiff, 0, szError)) {
    if (tiffImage.alpha == EXTRASAMPLE_UNASSALPHA && tiffImage.bitspersample == 8 && tiffImage.isContig &&
        tiffImage.photometric == PHOTOMETRIC_RGB && tiffImage.samplesperpixel >= 4) {
      eRead = zEOwnRead::Failed;
      const zUInt32 uWidth = tiffImage.width;
      const zUInt32 uHeight = tiffImage.height;
      if (uWidth > 0 && uHeight > 0 && SidesAcceptable(uWidth, uHeight)) {
        tiffImage.put.contig = &PutStraightRgba8;
        tiffImage.req_orientation = ORIENTATION_TOPLEFT;
        zSRgbaImage read;
        zResizeRgbaImage(uWidth, uHeight, read);
        if (read.m_pData &&
            TIFFRGBAImageGet(&tiffImage, reinterpret_cast<uint32_t*>(read.m_pData), uWidth, uHeight) &&
            TakePixels(read.m_pData, uWidth, uHeight, image, pInfo)) {
          eRead = zEOwnRead::Read;
        }
      }
    }
    TIFFRGBAImageEnd(&tiffImage);
  }
  TIFFClose(pTiff);
  return eRead;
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
  const auto* pBytes = reinterpret_cast<const zUInt8*>(bytes.GetText());
  const zSize uSize = bytes.GetLength();
  if (bRead) bRead = ImageBytesAcceptable(pBytes, uSize);
  if (bRead) {
    zEOwnRead eRead = ReadBmpV4OrV5(pBytes, uSize, image, pInfo);
    if (eRead == zEOwnRead::NotMine) eRead = ReadTiffStraightAlpha(pBytes, uSize, image, pInfo);
    if (eRead == zEOwnRead::NotMine) eRead = ReadSunRaster32(pBytes, uSize, image, pInfo);
    if (eRead != zEOwnRead::NotMine) {
      bRead = eRead == zEOwnRead::Read;
    } else {
      zCImageLibraryLock lock;
      StartLocked();
      zCBoundImage bound;
      bRead = ilLoadImage(file.GetText()) == IL_TRUE && TakeBoundImage(image, pInfo, IsBitmapPnm(pBytes, uSize));
    }
  }
  if (!bRead) zLogF(zSLogLevel::Error, "image file \"%s\" cannot be read", file.GetText());
  return bRead;
}

bool zLoadImageMemory(const void* pData, zSize uSize, zUInt32 uKind, zSRgbaImage& image, zSImageLoadInfo* pInfo) {
  if (uKind != zIMAGE_MEMORY_BMP && uKind != zIMAGE_MEMORY_PNG) return false;
  if (!pData || uSize == 0) return false;
  const auto* pBytes = static_cast<const zUInt8*>(pData);
  if (!ImageBytesAcceptable(pBytes, uSize)) return false;
  if (uKind == zIMAGE_MEMORY_BMP) {
    const zEOwnRead eRead = ReadBmpV4OrV5(pBytes, uSize, image, pInfo);
    if (eRead != zEOwnRead::NotMine) return eRead == zEOwnRead::Read;
  }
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
