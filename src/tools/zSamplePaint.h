#pragma once
// The looks of the sample pictures of the game's screens, drawn by code: what a picture shows follows
// from its stream name (a button state, a check box, a hexagonal module icon, a company logo, a help
// page...). Every look keeps its fill in the family's colour over most of the picture, and always at
// its probe (zSamplePictureProbe, zSampleData.h), so that a reader of one pixel there still finds
// the family; rims, bevels, symbols and letters lie round it.

#include "common/core/zTypes.h"

#include <string>

// The pixels of a picture being painted, RGBA rows from the top.
struct zSSampleCanvas {
  zUInt8* m_pRgba;
  zUInt32 m_uWidth, m_uHeight;

  zUInt8* At(zInt32 x, zInt32 y) const { return m_pRgba + (std::size_t(y) * m_uWidth + std::size_t(x)) * 4; }
  bool Inside(zInt32 x, zInt32 y) const { return x >= 0 && y >= 0 && zUInt32(x) < m_uWidth && zUInt32(y) < m_uHeight; }
  // Covers the texel by the colour at the given opacity (0..1), alpha kept at its greater value.
  void Blend(zInt32 x, zInt32 y, const zUInt8 (&colour)[4], float opacity) const;
  void FillRect(zInt32 x0, zInt32 y0, zInt32 x1, zInt32 y1, const zUInt8 (&colour)[4], float opacity = 1.0f) const;
  // Anti-aliased by coverage of the texel's centre band: a disc, a ring and a thick segment.
  void Disc(float cx, float cy, float r, const zUInt8 (&colour)[4]) const;
  void Ring(float cx, float cy, float r, float thickness, const zUInt8 (&colour)[4]) const;
  void Segment(float x0, float y0, float x1, float y1, float thickness, const zUInt8 (&colour)[4]) const;
  // A hexagon with pointed top and bottom; thickness 0 fills it.
  void Hexagon(float cx, float cy, float r, float thickness, const zUInt8 (&colour)[4]) const;
  // Text in the system font's glyphs, each glyph pixel a square of the scale, centred on (cx, cy).
  void Text(const std::string& text, float cx, float cy, zUInt32 scale, const zUInt8 (&colour)[4]) const;
};

// The system font's five rows of three pixels ('#' set) for a character; null for one it lacks.
// Lower-case letters share the capitals' pictures.
const char* zSampleGlyphRows(char c);

// Paints the picture of the stream ("UI\..." of archive "White") over the canvas, which already
// holds the family's colour everywhere.
void zPaintSampleLook(const zSSampleCanvas& canvas, const std::string& stream, const zUInt8 (&colour)[4]);

// A field of stars over a gradient of the colour, with a planet low on one side; the name chooses
// where the stars fall, the same on every run.
void zPaintSampleBackdrop(const zSSampleCanvas& canvas, const std::string& name, const zUInt8 (&colour)[4]);

// The module icons drawn as a hexagon with a symbol.
bool zSampleIsHexIcon(const std::string& stream);

// The colour a button state's picture of a family with one colour for every state takes, so that a
// person (and a test) tells hovered, pressed, active and disabled from standard. The state is the
// digit after the family name ("_0Standard" ... "_4Disabled"); -1 when the stream has none.
zInt32 zSampleButtonState(const std::string& stream);
void zSampleStateColour(zInt32 state, const zUInt8 (&base)[4], zUInt8 (&out)[4]);
