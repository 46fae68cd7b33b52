/*
 * Turns the bytes of an icon or cursor file into a pointer shape, and writes such files from RGBA
 * pixels. Loading from a path reads the whole file and passes it to the memory loader, which
 * checks the directory, takes the first image and hands it to the PNG or the bitmap reader
 * according to its signature. Both readers fill the same pixel holder and give a reason text on
 * failure, which the memory loader logs before it returns null. The encoder writes the layout the
 * bitmap reader expects.
 */
#include "engine/render/zCursorFile.h"

#include "common/core/zLog.h"
#include "common/files/zFiles.h"
#include "engine/render/zImage.h"
#include "platform/window/zwinDesktop.h"

#include <cstring>
#include <vector>

namespace {

// Built byte by byte, so p needs no alignment and the host's byte order does not matter: the bytes
// 01 02 give 0x0201. The result is 32 bits wide, so CursorLe32 can shift it by 16 without losing
// bits.
zUInt32 CursorLe16(const zUInt8* p) { return zUInt32(p[0]) | zUInt32(p[1]) << 8; }
zUInt32 CursorLe32(const zUInt8* p) { return CursorLe16(p) | CursorLe16(p + 2) << 16; }
zInt32 CursorLeI32(const zUInt8* p) { return zInt32(CursorLe32(p)); }

constexpr zUInt8 kCursorPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Four bytes per pixel in R, G, B, A order, top row first and without row padding, so the array
// holds width * height * 4 bytes.
struct zSCursorPixels {
  std::vector<zUInt8> m_aRgba;
  zUInt32 m_uWidth = 0;
  zUInt32 m_uHeight = 0;
};

// The PNG's size from its header chunk, before anything is decoded.
bool ReadCursorPng(const zUInt8* p, zSize size, zSCursorPixels& out, const char*& why) {
  // The 24 bytes are the signature (8), the chunk's length (4) and type (4), then width and height
  // (4 each). The size test comes first so that memcmp stays inside the data.
  if (size < 24 || std::memcmp(p + 12, "IHDR", 4) != 0) {
    why = "its PNG image has no header";
    return false;
  }
  // PNG stores numbers with the high byte first, unlike the rest of the cursor file: 00 00 01 00
  // is 256.
  const zUInt32 w = zUInt32(p[16]) << 24 | zUInt32(p[17]) << 16 | zUInt32(p[18]) << 8 | p[19];
  const zUInt32 h = zUInt32(p[20]) << 24 | zUInt32(p[21]) << 16 | zUInt32(p[22]) << 8 | p[23];
  if (w == 0 || h == 0 || w > kMaxCursorSide || h > kMaxCursorSide) {
    why = "its image is too large for a pointer";
    return false;
  }
  zSRgbaImage image;
  if (!zLoadImageMemory(p, size, zIMAGE_MEMORY_PNG, image) || !image.m_pData) {
    why = "its PNG image cannot be read";
    return false;
  }
  out.m_uWidth = image.m_uWidth;
  out.m_uHeight = image.m_uHeight;
  out.m_aRgba.assign(image.m_pData, image.m_pData + zSize(image.m_uWidth) * image.m_uHeight * 4);
  return true;
}

// A device-independent bitmap of the icon family: its height counts the colour rows and the mask
// rows together, both stored bottom row first.
bool ReadCursorBitmap(const zUInt8* p, zSize size, zSCursorPixels& out, const char*& why) {
  // Set in advance for the plain returns below; a check with a more exact reason overwrites it
  // first.
  why = "its bitmap is damaged or cut short";
  if (size < 40) return false;
  const zUInt32 headerSize = CursorLe32(p);
  const zInt32 width = CursorLeI32(p + 4);
  const zInt32 doubledHeight = CursorLeI32(p + 8);
  const zUInt32 bits = CursorLe16(p + 14);
  const zUInt32 compression = CursorLe32(p + 16);
  zUInt32 colours = CursorLe32(p + 32);
  if (headerSize < 40 || headerSize > size || compression != 0) return false;
  // The stored height covers colour and mask rows, so a 32-pixel pointer says 64 and an odd value
  // cannot be halved. A negative height, which marks rows stored top first, is refused.
  if (width <= 0 || doubledHeight <= 0 || doubledHeight % 2 != 0) return false;
  const zUInt32 w = zUInt32(width), h = zUInt32(doubledHeight) / 2;
  if (w > kMaxCursorSide || h > kMaxCursorSide) {
    why = "its image is too large for a pointer";
    return false;
  }
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) {
    why = "its bitmap has a colour depth the reader does not know";
    return false;
  }
  if (bits <= 8) {
    // A count of 0 means the full table for the depth, 16 entries at 4 bits. Larger counts are cut
    // to that, since no index can reach beyond it.
    if (colours == 0 || colours > (1u << bits)) colours = 1u << bits;
  } else {
    colours = 0;
  }
  const zSize paletteAt = headerSize;
  const zSize colourAt = paletteAt + zSize(colours) * 4;
  // Rows are padded to whole 4-byte units. A 17-pixel row at 24 bits has 408 bits, which makes 13
  // units or 52 bytes; its mask row takes 4 bytes.
  const zSize colourStride = (zSize(w) * bits + 31) / 32 * 4;
  const zSize maskStride = (zSize(w) + 31) / 32 * 4;
  const zSize maskAt = colourAt + colourStride * h;
  // A 32-bit image may leave out its mask: its alpha says everything.
  const bool hasMask = maskAt + maskStride * h <= size;
  // After this test the colour rows lie wholly inside the data, and so does the mask wherever
  // hasMask is set, so the loops below need no further size checks.
  if (maskAt > size || (!hasMask && bits != 32)) return false;

  out.m_uWidth = w;
  out.m_uHeight = h;
  out.m_aRgba.assign(zSize(w) * h * 4, 0);
  bool anyAlpha = false;
  for (zUInt32 y = 0; y < h; ++y) {
    // Rows are stored bottom first, so output row 0 comes from stored row h - 1.
    const zUInt8* row = p + colourAt + colourStride * (h - 1 - y);
    zUInt8* dst = out.m_aRgba.data() + zSize(y) * w * 4;
    for (zUInt32 x = 0; x < w; ++x, dst += 4) {
      const zUInt8* bgr = nullptr;
      zUInt8 alpha = 255;
      if (bits == 32) {
        bgr = row + x * 4;
        alpha = bgr[3];
        anyAlpha |= alpha != 0;
      } else if (bits == 24) {
        bgr = row + x * 3;
      } else {
        const zUInt32 bitAt = x * bits;
        // Pixels are packed from the high bits down. At 4 bits, pixel 0 is shifted by 4 and takes
        // the high half of the byte; pixel 1 is shifted by 0 and takes the low half.
        const zUInt32 index = (row[bitAt / 8] >> (8 - bits - bitAt % 8)) & ((1u << bits) - 1);
        // The palette may hold fewer entries than the depth allows, and a larger index would read
        // pixel data as a colour.
        if (index >= colours) return false;
        bgr = p + paletteAt + index * 4;
      }
      dst[0] = bgr[2];
      dst[1] = bgr[1];
      dst[2] = bgr[0];
      dst[3] = alpha;
    }
  }
  // Without an alpha channel (or one left all zero) the mask tells what is transparent.
  if (hasMask && (bits != 32 || !anyAlpha)) {
    for (zUInt32 y = 0; y < h; ++y) {
      const zUInt8* row = p + maskAt + maskStride * (h - 1 - y);
      for (zUInt32 x = 0; x < w; ++x) {
        // A set mask bit means transparent, and the highest bit of a byte is its leftmost pixel.
        const bool transparent = (row[x / 8] >> (7 - x % 8)) & 1;
        out.m_aRgba[(zSize(y) * w + x) * 4 + 3] = transparent ? 0 : 255;
      }
    }
  }
  return true;
}

}  // namespace

zHCursor zCreateCursorFromMemory(const zUInt8* pData, zSize uSize, const zCStringView& name) {
  const char* why = "it is no cursor file";
  zSCursorPixels pixels;
  zInt32 hotX = 0, hotY = 0;
  // The lambda lets each check leave early with its reason in why, while the error is logged in
  // one place.
  const bool ok = [&] {
    if (!pData || uSize < 6 || CursorLe16(pData) != 0 || (CursorLe16(pData + 2) != 1 && CursorLe16(pData + 2) != 2)) return false;
    const bool cursor = CursorLe16(pData + 2) == 2;
    const zUInt32 count = CursorLe16(pData + 4);
    // Six bytes of header and 16 per entry: a file with one image needs at least 22 bytes before
    // its image data.
    if (count == 0 || 6 + zSize(count) * 16 > uSize) {
      why = "its directory is empty or cut short";
      return false;
    }
    // The first image is the pointer.
    const zUInt8* entry = pData + 6;
    const zSize bytes = CursorLe32(entry + 8), offset = CursorLe32(entry + 12);
    // The offset is compared first, so uSize - offset cannot wrap below zero.
    if (bytes == 0 || offset > uSize || bytes > uSize - offset) {
      why = "its image lies outside the file";
      return false;
    }
    // In an icon's entry these two words are not a hot spot, so it stays at the top left corner.
    if (cursor) {
      hotX = zInt32(CursorLe16(entry + 4));
      hotY = zInt32(CursorLe16(entry + 6));
    }
    const zUInt8* image = pData + offset;
    if (bytes >= 8 && std::memcmp(image, kCursorPngSignature, 8) == 0) return ReadCursorPng(image, bytes, pixels, why);
    return ReadCursorBitmap(image, bytes, pixels, why);
  }();
  if (!ok) {
    zLogF(zSLogLevel::Error, "%.*s: the pointer shape cannot be read (%s); the standard pointer stays",
          int(name.GetLength()), name.GetText(), why);
    return nullptr;
  }
  // A hot spot outside the picture would put the click beside the pointer.
  if (hotX >= zInt32(pixels.m_uWidth)) hotX = zInt32(pixels.m_uWidth) - 1;
  if (hotY >= zInt32(pixels.m_uHeight)) hotY = zInt32(pixels.m_uHeight) - 1;
  zwin::ColorCursorImage shape;
  // The shape borrows the pixels, which live until this function returns.
  shape.rgba = pixels.m_aRgba.data();
  shape.width = zInt32(pixels.m_uWidth);
  shape.height = zInt32(pixels.m_uHeight);
  shape.hotX = hotX;
  shape.hotY = hotY;
  return zwin::CreateColorCursor(shape);
}

zHCursor zLoadCursorFromFile(const zCharA* pszPath) {
  const zCStringView path = zCStringView::FromSz(pszPath ? pszPath : "");
  zCString bytes;
  if (!pszPath || !zReadWholeFile(path, bytes)) {
    zLogF(zSLogLevel::Error, "%.*s: the pointer shape cannot be read (the file is missing); the standard pointer stays",
          int(path.GetLength()), path.GetText());
    return nullptr;
  }
  return zCreateCursorFromMemory(reinterpret_cast<const zUInt8*>(bytes.GetText()), bytes.GetLength(), path);
}

// Writes the file header, one directory entry, the 40-byte bitmap header, the colour rows and the
// mask rows, in that order. Whatever out held before is dropped.
void zEncodeCursorFile(const zUInt8* pRgba, zUInt32 uWidth, zUInt32 uHeight, zUInt32 uHotX, zUInt32 uHotY,
                       zCTArray<zUInt8>& out) {
  auto put16 = [&](zUInt32 v) {
    out.Append(zUInt8(v));
    out.Append(zUInt8(v >> 8));
  };
  auto put32 = [&](zUInt32 v) {
    put16(v & 0xFFFF);
    put16(v >> 16);
  };
  const zUInt32 maskStride = (uWidth + 31) / 32 * 4;
  // A 32 by 32 image takes 40 + 4096 + 128 = 4264 bytes.
  const zUInt32 imageBytes = 40 + uWidth * uHeight * 4 + maskStride * uHeight;
  out.Clear();
  put16(0);
  put16(2);
  put16(1);
  // The directory keeps sides of 256 as 0.
  out.Append(zUInt8(uWidth & 0xFF));
  out.Append(zUInt8(uHeight & 0xFF));
  out.Append(0);
  out.Append(0);
  put16(uHotX);
  put16(uHotY);
  put32(imageBytes);
  put32(6 + 16);
  put32(40);
  put32(uWidth);
  put32(uHeight * 2);
  put16(1);
  put16(32);
  // These 24 bytes complete the 40-byte header; the zeros include the compression and colour count
  // that ReadCursorBitmap looks at.
  for (int i = 0; i < 6; ++i) put32(0);
  // The test runs before the decrement, so the unsigned y goes from uHeight - 1 down to 0 and a
  // height of 0 writes no rows.
  for (zUInt32 y = uHeight; y-- > 0;) {
    for (zUInt32 x = 0; x < uWidth; ++x) {
      const zUInt8* px = pRgba + (zSize(y) * uWidth + x) * 4;
      out.Append(px[2]);
      out.Append(px[1]);
      out.Append(px[0]);
      out.Append(px[3]);
    }
  }
  for (zUInt32 y = uHeight; y-- > 0;) {
    for (zUInt32 byte = 0; byte < maskStride; ++byte) {
      zUInt8 bits = 0;
      for (zUInt32 bit = 0; bit < 8; ++bit) {
        const zUInt32 x = byte * 8 + bit;
        // The stride can reach past the picture: 17 pixels take 32 mask bits. The width test
        // leaves the 15 padding bits clear and keeps the alpha lookup out of the next row.
        if (x < uWidth && pRgba[(zSize(y) * uWidth + x) * 4 + 3] == 0) bits |= zUInt8(0x80 >> bit);
      }
      out.Append(bits);
    }
  }
}
