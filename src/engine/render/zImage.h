#pragma once
// Image files through the image library: 8-bit RGBA pictures read from files or from memory and
// written to files. Textures never come this way (they load from their cooked copies); tools,
// window icons, editor pictures and screen shots do.
//
// The library is not re-entrant: every call into it runs under one lock (zCImageLibraryLock).

#include "common/core/zHeap.h"
#include "common/core/zString.h"
#include "common/core/zTypes.h"

// An RGBA picture: width x height pixels of 4 bytes, row 0 at the top, in a buffer owned through
// the picture's allocator.
struct zSRgbaImage {
  zUInt8* m_pData = nullptr;
  zUInt32 m_uWidth = 0;
  zUInt32 m_uHeight = 0;
  zIAllocator* m_pAllocator = zGetEngineHeapAllocator();

  zSRgbaImage() = default;
  ~zSRgbaImage();
  zSRgbaImage(const zSRgbaImage&) = delete;
  zSRgbaImage& operator=(const zSRgbaImage&) = delete;
};

// Frees the picture's buffer and gives it a new one of width x height x 4 bytes (alignment 4),
// contents undefined.
void zResizeRgbaImage(zUInt32 uWidth, zUInt32 uHeight, zSRgbaImage& image);

// What the library tells of an image it read, after conversion to RGBA.
struct zSImageLoadInfo {
  zUInt32 m_uBytesPerPixel = 0;
  bool m_bColourIndexed = false;
};

// Kinds of zLoadImageMemory.
inline constexpr zUInt32 zIMAGE_MEMORY_BMP = 0;
inline constexpr zUInt32 zIMAGE_MEMORY_PNG = 1;

// Reads any file the library reads, and BMP files with V4/V5 headers, which it refuses; top row
// first whatever row order the file keeps (BMP and TGA files usually keep the bottom row first),
// colours never premultiplied by alpha (TIFF) and a PBM's set bits black. False, with one line
// naming the file and the picture unchanged, when it cannot be read.
bool zLoadImageFile(const zCStringView& path, zSRgbaImage& image, zSImageLoadInfo* pInfo = nullptr);
// Reads a BMP (zIMAGE_MEMORY_BMP, any header) or PNG (zIMAGE_MEMORY_PNG) image from memory, top
// row first.
// False, with the picture unchanged, for bytes that are no such image.
bool zLoadImageMemory(const void* pData, zSize uSize, zUInt32 uKind, zSRgbaImage& image,
                      zSImageLoadInfo* pInfo = nullptr);
// Writes the picture in the format the file ending names (JPEG at quality 90), over an existing
// file. False when the library cannot write it (a missing folder, an unknown ending, an empty
// picture); a failed save leaves no file of that name behind unless one was there before.
bool zSaveImageFile(const zSRgbaImage& image, const zCStringView& path);

// Holds the library's lock for its lifetime, released on every path out of the scope.
class zCImageLibraryLock {
 public:
  zCImageLibraryLock();
  ~zCImageLibraryLock();
  zCImageLibraryLock(const zCImageLibraryLock&) = delete;
  zCImageLibraryLock& operator=(const zCImageLibraryLock&) = delete;
};

// A new image of the library, bound while this lives and deleted on every path out. Under the lock.
class zCBoundImage {
 public:
  zCBoundImage();
  ~zCBoundImage();
  zCBoundImage(const zCBoundImage&) = delete;
  zCBoundImage& operator=(const zCBoundImage&) = delete;

 private:
  zUInt32 m_uName = 0;
};

// Starts the library once per process: the engine heap becomes its allocator, then it and its
// utility and renderer parts start. Every loader and saver calls it first, so pictures can be read
// before start-up (tools, tests); the start-up record calls it at its place in the order.
void zStartImageLibrary();

// Writes the image bound in the library to a file, over an existing one, removing what a failed
// write left. Call under the lock.
bool zSaveBoundImage(const zCStringView& path);
