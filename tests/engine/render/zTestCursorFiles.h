#pragma once
// Cursor files for the reader's tests and fuzz seeds: a 32-bit image through the engine's writer,
// and by hand a 1-bit image with its mask, a PNG entry and a directory around any image bytes.

#include "engine/render/zCursorFile.h"
#include "engine/render/zImage.h"
#include "zTestFolder.h"

#include <string>

namespace ztestcursor {

inline void Put16(std::string& s, unsigned v) {
  s += char(v & 0xFF);
  s += char((v >> 8) & 0xFF);
}
inline void Put32(std::string& s, unsigned v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

// A directory of count entries (only the first described) whose first image follows it.
inline std::string Directory(unsigned type, unsigned count, unsigned hotX, unsigned hotY, const std::string& image,
                             unsigned offset = 22, unsigned size = 0) {
  std::string s;
  Put16(s, 0);
  Put16(s, type);
  Put16(s, count);
  s += std::string(4, '\0');
  Put16(s, hotX);
  Put16(s, hotY);
  Put32(s, size ? size : unsigned(image.size()));
  Put32(s, offset);
  return s + image;
}

// A bitmap header of the icon family: the height counts colour and mask rows.
inline std::string BitmapHeader(unsigned width, unsigned height, unsigned bits) {
  std::string s;
  Put32(s, 40);
  Put32(s, width);
  Put32(s, height * 2);
  Put16(s, 1);
  Put16(s, bits);
  s += std::string(24, '\0');
  return s;
}

// Pixel (x, y) of the pattern the 32-bit and PNG files hold: red grows across, green down, and the
// top-left pixel is transparent.
inline void Pattern(zUInt8* rgba, unsigned width, unsigned height) {
  for (unsigned y = 0; y < height; ++y)
    for (unsigned x = 0; x < width; ++x) {
      zUInt8* p = rgba + (y * width + x) * 4;
      p[0] = zUInt8(x * 8);
      p[1] = zUInt8(y * 8);
      p[2] = 200;
      p[3] = x == 0 && y == 0 ? 0 : 255;
    }
}

inline std::string Cursor32(unsigned width, unsigned height, unsigned hotX, unsigned hotY) {
  std::string pixels(width * height * 4, '\0');
  Pattern(reinterpret_cast<zUInt8*>(pixels.data()), width, height);
  zCTArray<zUInt8> bytes;
  zEncodeCursorFile(reinterpret_cast<const zUInt8*>(pixels.data()), width, height, hotX, hotY, bytes);
  return std::string(reinterpret_cast<const char*>(bytes.begin()), bytes.GetCount());
}

// 8 x 2 pixels, black and white in turn along the top row, the bottom row white; the mask makes
// the last pixel of the top row transparent.
inline std::string Cursor1Bit(unsigned hotX, unsigned hotY) {
  std::string image = BitmapHeader(8, 2, 1);
  Put32(image, 0x000000);  // palette: black
  Put32(image, 0xFFFFFF);  // white
  // Colour rows bottom first, each padded to four bytes.
  image += std::string("\xFF\0\0\0", 4);
  image += std::string("\x55\0\0\0", 4);
  // Mask rows bottom first.
  image += std::string("\0\0\0\0", 4);
  image += std::string("\x01\0\0\0", 4);
  return Directory(2, 1, hotX, hotY, image);
}

inline std::string PngBytes(unsigned width, unsigned height) {
  zSRgbaImage image;
  zResizeRgbaImage(width, height, image);
  Pattern(image.m_pData, width, height);
  zTestFolder folder;
  const std::string file = folder / "cursor.png";
  if (!zSaveImageFile(image, zCStringView::FromSz(file.c_str()))) return {};
  return zTestFolder::Read(file);
}

inline std::string CursorPng(unsigned hotX, unsigned hotY) { return Directory(2, 1, hotX, hotY, PngBytes(4, 3)); }

}  // namespace ztestcursor
