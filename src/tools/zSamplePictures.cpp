// The generator's pictures: the engine's and the editor's texture sources, the pictures of the game's
// screens, the game's pointer, and their cooked copies.

#include "tools/zSampleWriter.h"

#include "common/core/zArray.h"
#include "common/math/zNoise.h"
#include "engine/render/zCursorFile.h"
#include "engine/render/zImage.h"
#include "engine/render/zTexture.h"
#include "game/hud/zVhStaticPictures.h"
#include "tools/zSamplePaint.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>

namespace zsample {

namespace {

// --- Textures

constexpr zUInt32 kTextureSize = 128;

// Plates of a hexagonal hull: flat grey cells, darker seams between them and a faint grain.
void PaintHullPlates(zUInt8* rgba) {
  std::vector<zUInt32> grain(kTextureSize * kTextureSize);
  zFractalNoiseImageNormalized(0x4855, grain.data(), 0.5f, 4, kTextureSize, kTextureSize, 1.0f, 1.0f, 1.0f, 4.0f);
  const double cell = kTextureSize / 4.0;  // four cells across, so that the picture tiles
  for (zUInt32 y = 0; y < kTextureSize; ++y) {
    for (zUInt32 x = 0; x < kTextureSize; ++x) {
      // Distance to the nearest cell centre of two offset square lattices gives a brick-like
      // hexagonal layout that wraps at the picture's edges.
      double best = 1e9, second = 1e9;
      for (int row = -1; row <= 4; ++row) {
        const double cy = (row + 0.5) * cell;
        const double shift = (row & 1) ? cell / 2 : 0.0;
        for (int col = -1; col <= 5; ++col) {
          const double cx = col * cell + shift;
          const double d = std::hypot(x - cx, y - cy);
          if (d < best) {
            second = best;
            best = d;
          } else if (d < second) {
            second = d;
          }
        }
      }
      const double edge = second - best;  // small near a seam between two cells
      const double seam = edge < 2.0 ? 0.45 : edge < 4.0 ? 0.8 : 1.0;
      const double noise = ((grain[y * kTextureSize + x] >> 16) & 0xFF) / 255.0;
      const double value = (0.55 + 0.25 * noise) * seam;
      zUInt8* p = rgba + (y * kTextureSize + x) * 4;
      p[0] = zUInt8(std::lround(value * 200));
      p[1] = zUInt8(std::lround(value * 210));
      p[2] = zUInt8(std::lround(value * 225));
      p[3] = 255;
    }
  }
}

// Rock of an asteroid: brown-grey fractal noise.
void PaintRock(zUInt8* rgba) {
  std::vector<zUInt32> noise(kTextureSize * kTextureSize);
  zFractalNoiseImageNormalized(0x524f, noise.data(), 0.55f, 5, kTextureSize, kTextureSize, 1.0f, 0.85f, 0.7f, 16.0f);
  for (zUInt32 i = 0; i < kTextureSize * kTextureSize; ++i) {
    zUInt8* p = rgba + i * 4;
    p[0] = zUInt8(noise[i] >> 16);
    p[1] = zUInt8(noise[i] >> 8);
    p[2] = zUInt8(noise[i]);
    p[3] = 255;
  }
}

// A lens flare's glow: white, fading from the centre to black at the edge, so that the additive
// flare leaves no square outline.
constexpr zUInt32 kFlareSize = kTextureSize;

void PaintFlare(zUInt8* rgba) {
  const zFloat half = zFloat(kFlareSize) * 0.5f;
  for (zUInt32 y = 0; y < kFlareSize; ++y) {
    for (zUInt32 x = 0; x < kFlareSize; ++x) {
      const zFloat dx = (zFloat(x) + 0.5f - half) / half, dy = (zFloat(y) + 0.5f - half) / half;
      const zFloat fall = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
      const zUInt8 v = zUInt8(fall * fall * 255.0f + 0.5f);
      zUInt8* p = rgba + (y * kFlareSize + x) * 4;
      p[0] = p[1] = p[2] = v;
      p[3] = 255;
    }
  }
}

// The interface skin: a band of 196 x 43 texels per frame style (corners and edges of 6 texels
// around a centre), eight bands, the last rows holding the check-box squares. Light edges around
// a dark translucent centre, each band a little lighter than the one before.
constexpr zUInt32 kSkinWidth = 196;
constexpr zUInt32 kSkinHeight = 8 * 43;

void PaintUISkin(zUInt8* rgba) {
  for (zUInt32 y = 0; y < kSkinHeight; ++y) {
    const zUInt32 band = y / 43, row = y % 43;
    for (zUInt32 x = 0; x < kSkinWidth; ++x) {
      zUInt8* p = rgba + (y * kSkinWidth + x) * 4;
      const bool edge = x < 2 || x >= kSkinWidth - 2 || row < 2 || row >= 41;
      const bool bevel = !edge && (x < 6 || x >= kSkinWidth - 6 || row < 6 || row >= 37);
      const zUInt8 base = zUInt8(24 + band * 12);
      p[0] = edge ? 150 : (bevel ? zUInt8(base + 30) : base);
      p[1] = edge ? 190 : (bevel ? zUInt8(base + 40) : zUInt8(base + 8));
      p[2] = edge ? 230 : (bevel ? zUInt8(base + 60) : zUInt8(base + 20));
      p[3] = edge ? 255 : (bevel ? 230 : 200);
    }
  }
}

// The grip of the splitter and sizeable windows, 7 x 32 texels cut at columns 5 and 6 and rows 20
// and 31: a light bar with dark outer columns and a bottom line, four dots across its top part.
constexpr zUInt32 kGripWidth = 7;
constexpr zUInt32 kGripHeight = 32;

void PaintResizeGrip(zUInt8* rgba) {
  for (zUInt32 y = 0; y < kGripHeight; ++y) {
    for (zUInt32 x = 0; x < kGripWidth; ++x) {
      zUInt8* p = rgba + (y * kGripWidth + x) * 4;
      const bool outline = x == 0 || x == kGripWidth - 1 || y == kGripHeight - 1;
      const bool dot = (x == 2 || x == 3) && y >= 8 && y <= 17 && (y - 8) % 3 == 0;
      const zUInt8 value = outline || dot ? 90 : 175;
      p[0] = value;
      p[1] = zUInt8(value + 5);
      p[2] = zUInt8(value + 15);
      p[3] = 255;
    }
  }
}

// The arrows of the open-close window: a dark triangle on transparent texels, pointing right
// (the section is closed; a click opens it) or down (it is open).
constexpr zUInt32 kArrowSize = 12;

void PaintArrow(zUInt8* rgba, bool bDown, zUInt32 size = kArrowSize) {
  // The arrow stands in the middle of the picture, six pixels long.
  const int base = int(size) / 2 - 3;
  for (zUInt32 y = 0; y < size; ++y) {
    for (zUInt32 x = 0; x < size; ++x) {
      // Along the arrow from its base (a) and across it from its middle (b).
      const int a = int(bDown ? y : x) - base, b = int(bDown ? x : y) * 2 - int(size - 1);
      const bool inside = a >= 0 && a <= 5 && std::abs(b) <= (5 - a) * 2;
      zUInt8* p = rgba + (y * size + x) * 4;
      p[0] = p[1] = p[2] = 40;
      p[3] = inside ? 255 : 0;
    }
  }
}
void PaintOpenArrow(zUInt8* rgba) { PaintArrow(rgba, false); }
void PaintCloseArrow(zUInt8* rgba) { PaintArrow(rgba, true); }

// The tree views' small arrows, the graph editor's grid and its two node backgrounds.
constexpr zUInt32 kTreeArrowSize = 16;
constexpr zUInt32 kGridSize = 64;
constexpr zUInt32 kNodeBackgroundSize = 32;
void PaintTreeArrowRight(zUInt8* rgba) { PaintArrow(rgba, false, kTreeArrowSize); }
void PaintTreeArrowDown(zUInt8* rgba) { PaintArrow(rgba, true, kTreeArrowSize); }
void PaintGrid(zUInt8* rgba) {
  for (zUInt32 y = 0; y < kGridSize; ++y) {
    for (zUInt32 x = 0; x < kGridSize; ++x) {
      zUInt8* p = rgba + (y * kGridSize + x) * 4;
      const bool line = x % 16 == 0 || y % 16 == 0;
      p[0] = p[1] = p[2] = line ? 90 : 50;
      p[3] = 255;
    }
  }
}
void PaintNodeBackground(zUInt8* rgba, zUInt8 shade) {
  for (zUInt32 y = 0; y < kNodeBackgroundSize; ++y) {
    for (zUInt32 x = 0; x < kNodeBackgroundSize; ++x) {
      zUInt8* p = rgba + (y * kNodeBackgroundSize + x) * 4;
      const bool frame = x == 0 || y == 0 || x == kNodeBackgroundSize - 1 || y == kNodeBackgroundSize - 1;
      p[0] = p[1] = p[2] = frame ? 30 : shade;
      p[3] = 255;
    }
  }
}
void PaintNodeSplitBackground(zUInt8* rgba) { PaintNodeBackground(rgba, 120); }
void PaintNodePlugBackground(zUInt8* rgba) { PaintNodeBackground(rgba, 160); }

// The pictures of the command bars, 32 x 32 texels. The placeholder of a command without an icon is
// an opaque magenta square in a dark frame, the look of something missing; "More..." is three
// light dots on transparent texels; the background of a toggled command a translucent light blue.
constexpr zUInt32 kCommandIconSize = 32;

void PaintCommandPlaceholder(zUInt8* rgba) {
  for (zUInt32 y = 0; y < kCommandIconSize; ++y) {
    for (zUInt32 x = 0; x < kCommandIconSize; ++x) {
      zUInt8* p = rgba + (y * kCommandIconSize + x) * 4;
      const bool frame = x < 2 || y < 2 || x >= kCommandIconSize - 2 || y >= kCommandIconSize - 2;
      p[0] = frame ? 60 : 220;
      p[1] = frame ? 60 : 40;
      p[2] = frame ? 60 : 220;
      p[3] = 255;
    }
  }
}

void PaintCommandMore(zUInt8* rgba) {
  for (zUInt32 y = 0; y < kCommandIconSize; ++y) {
    for (zUInt32 x = 0; x < kCommandIconSize; ++x) {
      zUInt8* p = rgba + (y * kCommandIconSize + x) * 4;
      // Dots of 4 x 4 texels at x 6, 14 and 22 on the middle rows.
      const bool dot = y >= 14 && y < 18 && x >= 6 && x < 26 && (x - 6) % 8 < 4;
      p[0] = p[1] = p[2] = 230;
      p[3] = dot ? 255 : 0;
    }
  }
}

// A square of one colour.
template <zUInt32 Side, zUInt8 R, zUInt8 G, zUInt8 B, zUInt8 A>
void PaintOneColour(zUInt8* rgba) {
  for (zUInt32 i = 0; i < Side * Side; ++i) {
    zUInt8* p = rgba + i * 4;
    p[0] = R;
    p[1] = G;
    p[2] = B;
    p[3] = A;
  }
}

constexpr auto PaintCommandToggled = &PaintOneColour<kCommandIconSize, 120, 170, 255, 160>;

// A page with three text lines: the memory-statistics window's "Text dump" command.
void PaintDocumentIcon(zUInt8* rgba) {
  for (zUInt32 y = 0; y < kCommandIconSize; ++y) {
    for (zUInt32 x = 0; x < kCommandIconSize; ++x) {
      zUInt8* p = rgba + (y * kCommandIconSize + x) * 4;
      const bool page = x >= 7 && x < 25 && y >= 4 && y < 28;
      const bool edge = page && (x == 7 || x == 24 || y == 4 || y == 27);
      const bool line = page && x >= 10 && x < 22 && (y == 10 || y == 15 || y == 20);
      const zUInt8 grey = edge || line ? 70 : 245;
      p[0] = p[1] = p[2] = grey;
      p[3] = page ? 255 : 0;
    }
  }
}

// The loading screen's pictures: the game's name over a field of stars, with a band of the game's
// text colour across it (the splash picture's band lies lower, under the name); the band's rows
// keep their eighths of the height, where the program's test looks for it.
constexpr zUInt32 kScreenPictureWidth = 768;
constexpr zUInt32 kScreenPictureHeight = 384;
void PaintScreenPicture(zUInt8* rgba, zUInt32 bandEighth16) {
  const zSSampleCanvas canvas{rgba, kScreenPictureWidth, kScreenPictureHeight};
  constexpr zUInt8 kField[4] = {20, 30, 64, 255};
  for (zUInt32 i = 0; i < kScreenPictureWidth * kScreenPictureHeight; ++i) std::memcpy(rgba + i * 4, kField, 4);
  zPaintSampleBackdrop(canvas, bandEighth16 > 64 ? "splash" : "loading", kField);
  const zUInt32 bandTop = kScreenPictureHeight * bandEighth16 / 128, bandHeight = kScreenPictureHeight / 8;
  constexpr zUInt8 kBand[4] = {0, 255, 237, 255};
  canvas.FillRect(0, zInt32(bandTop), zInt32(kScreenPictureWidth), zInt32(bandTop + bandHeight), kBand);
  constexpr zUInt8 kTitle[4] = {242, 209, 66, 255};
  const float titleY = float(bandEighth16 > 64 ? kScreenPictureHeight * 3 / 8 : kScreenPictureHeight * 3 / 16);
  canvas.Text("VOID HAUL", float(kScreenPictureWidth) * 0.5f, titleY, 18, kTitle);
}
void PaintLoadingScreen(zUInt8* rgba) { PaintScreenPicture(rgba, 56); }
void PaintSplashScreen(zUInt8* rgba) { PaintScreenPicture(rgba, 96); }

// The run's flat shapes (rings, arcs, lines) take their colour from their vertices: their textures
// are white, shaped only by alpha. A band across v, solid in the middle and soft at both edges.
constexpr zUInt32 kRunTextureSize = kTextureSize;
void PaintRunBand(zUInt8* rgba) {
  for (zUInt32 y = 0; y < kRunTextureSize; ++y) {
    const zFloat across = std::fabs((zFloat(y) + 0.5f) / zFloat(kRunTextureSize) * 2.0f - 1.0f);
    const zUInt8 alpha = zUInt8(std::clamp(1.6f - 1.6f * across, 0.0f, 1.0f) * 255.0f + 0.5f);
    for (zUInt32 x = 0; x < kRunTextureSize; ++x) {
      zUInt8* p = rgba + (y * kRunTextureSize + x) * 4;
      p[0] = p[1] = p[2] = 255;
      p[3] = alpha;
    }
  }
}
// The radar's band, beyond the view distance out to where the run lets things go: a sweep along u,
// brightest at u = 1 where the ring starts (the edge that leads as the sweep angle falls), fading
// to nothing a third of the way on, so that the turning band reads as a radar's beam and the field
// it passes over stays in sight. The ring's u runs from 1 to -1 around it and the texture repeats:
// the far half shows a second, opposite beam.
void PaintRunVeil(zUInt8* rgba) {
  for (zUInt32 x = 0; x < kRunTextureSize; ++x) {
    const zFloat u = (zFloat(x) + 0.5f) / zFloat(kRunTextureSize);
    const zFloat lit = std::max(0.0f, (u - 0.35f) / 0.65f);
    const zUInt8 alpha = zUInt8(110.0f * lit * lit + 0.5f);
    for (zUInt32 y = 0; y < kRunTextureSize; ++y) {
      zUInt8* p = rgba + (y * kRunTextureSize + x) * 4;
      p[0] = 90;
      p[1] = 200;
      p[2] = 220;
      p[3] = alpha;
    }
  }
}
// Dots along u: four round dots across the texture's width.
void PaintRunDots(zUInt8* rgba) {
  const zFloat cell = zFloat(kRunTextureSize) / 4.0f;
  for (zUInt32 y = 0; y < kRunTextureSize; ++y) {
    for (zUInt32 x = 0; x < kRunTextureSize; ++x) {
      const zFloat dx = std::fmod(zFloat(x) + 0.5f, cell) - cell * 0.5f;
      const zFloat dy = zFloat(y) + 0.5f - zFloat(kRunTextureSize) * 0.5f;
      zUInt8* p = rgba + (y * kRunTextureSize + x) * 4;
      p[0] = p[1] = p[2] = 255;
      p[3] = dx * dx + dy * dy <= cell * cell * 0.16f ? 255 : 0;
    }
  }
}
// An arrow for the capped lines: the lower half of v the shaft, the upper half the head.
void PaintRunArrow(zUInt8* rgba) {
  const zFloat n = zFloat(kRunTextureSize);
  for (zUInt32 y = 0; y < kRunTextureSize; ++y) {
    for (zUInt32 x = 0; x < kRunTextureSize; ++x) {
      const zFloat u = (zFloat(x) + 0.5f) / n, v = (zFloat(y) + 0.5f) / n;
      const zFloat fromMiddle = std::fabs(u - 0.5f);
      const bool inside = v < 0.5f ? fromMiddle < 0.15f : fromMiddle < 0.5f * (1.0f - v) * 2.0f * 0.9f;
      zUInt8* p = rgba + (y * kRunTextureSize + x) * 4;
      p[0] = p[1] = p[2] = 255;
      p[3] = inside ? 255 : 0;
    }
  }
}

// The shield's sphere: plain white, opaque; its vertices give the tint and the shield its opacity.
constexpr auto PaintShieldSphere = &PaintOneColour<kRunTextureSize, 255, 255, 255, 255>;

struct zSSampleTexture {
  const char* m_pszFolder;
  const char* m_pszName;
  zUInt32 m_uWidth, m_uHeight;
  void (*m_pfnPaint)(zUInt8* rgba);
  zUInt32 m_uAlphaMode;
  zESampleFileKind m_eSourceKind, m_eCookedKind;
};
const zSSampleTexture kTextures[] = {
    {"Textures", "Hull.png", kTextureSize, kTextureSize, &PaintHullPlates, zTEXTURE_ALPHA_OPAQUE,
     zESampleFileKind::TextureSource, zESampleFileKind::CookedTexture},
    {"Textures", "Rock.png", kTextureSize, kTextureSize, &PaintRock, zTEXTURE_ALPHA_OPAQUE,
     zESampleFileKind::TextureSource, zESampleFileKind::CookedTexture},
    {"samples", "Flare.png", kFlareSize, kFlareSize, &PaintFlare, zTEXTURE_ALPHA_OPAQUE,
     zESampleFileKind::TextureSource, zESampleFileKind::CookedTexture},
    {"ui", "UI.png", kSkinWidth, kSkinHeight, &PaintUISkin, zTEXTURE_ALPHA_BLEND, zESampleFileKind::UISkin,
     zESampleFileKind::CookedUISkin},
    {"ui", "border_resize_x.png", kGripWidth, kGripHeight, &PaintResizeGrip, zTEXTURE_ALPHA_BLEND,
     zESampleFileKind::UIPicture, zESampleFileKind::CookedUIPicture},
    {"ui", "open-close-open.png", kArrowSize, kArrowSize, &PaintOpenArrow, zTEXTURE_ALPHA_BLEND,
     zESampleFileKind::UIPicture, zESampleFileKind::CookedUIPicture},
    {"ui", "open-close-close.png", kArrowSize, kArrowSize, &PaintCloseArrow, zTEXTURE_ALPHA_BLEND,
     zESampleFileKind::UIPicture, zESampleFileKind::CookedUIPicture},
    // The placeholder's name is spelled as the command bar asks for it.
    {"ui", "unknonw32.png", kCommandIconSize, kCommandIconSize, &PaintCommandPlaceholder, zTEXTURE_ALPHA_OPAQUE,
     zESampleFileKind::UIPicture, zESampleFileKind::CookedUIPicture},
    {"ui", "MoreOption32.png", kCommandIconSize, kCommandIconSize, &PaintCommandMore, zTEXTURE_ALPHA_BLEND,
     zESampleFileKind::UIPicture, zESampleFileKind::CookedUIPicture},
    {"ui", "toolbar-toggled.png", kCommandIconSize, kCommandIconSize, PaintCommandToggled, zTEXTURE_ALPHA_BLEND,
     zESampleFileKind::UIPicture, zESampleFileKind::CookedUIPicture},
    {"ui", "Document-icon.png", kCommandIconSize, kCommandIconSize, &PaintDocumentIcon, zTEXTURE_ALPHA_BLEND,
     zESampleFileKind::UIPicture, zESampleFileKind::CookedUIPicture},
    {"ui", "16-arrow-right.png", kTreeArrowSize, kTreeArrowSize, &PaintTreeArrowRight, zTEXTURE_ALPHA_BLEND,
     zESampleFileKind::UIPicture, zESampleFileKind::CookedUIPicture},
    {"ui", "16-arrow-down.png", kTreeArrowSize, kTreeArrowSize, &PaintTreeArrowDown, zTEXTURE_ALPHA_BLEND,
     zESampleFileKind::UIPicture, zESampleFileKind::CookedUIPicture},
    {"ui", "Grid64.png", kGridSize, kGridSize, &PaintGrid, zTEXTURE_ALPHA_OPAQUE, zESampleFileKind::UIPicture,
     zESampleFileKind::CookedUIPicture},
    {"ui", "node-split-bg.png", kNodeBackgroundSize, kNodeBackgroundSize, &PaintNodeSplitBackground,
     zTEXTURE_ALPHA_OPAQUE, zESampleFileKind::UIPicture, zESampleFileKind::CookedUIPicture},
    {"ui", "node-plug-bg.png", kNodeBackgroundSize, kNodeBackgroundSize, &PaintNodePlugBackground,
     zTEXTURE_ALPHA_OPAQUE, zESampleFileKind::UIPicture, zESampleFileKind::CookedUIPicture},
    {"ui", "loading-screen.png", kScreenPictureWidth, kScreenPictureHeight, &PaintLoadingScreen, zTEXTURE_ALPHA_OPAQUE,
     zESampleFileKind::UIPicture, zESampleFileKind::CookedUIPicture},
    {"ui", "splash-screen.png", kScreenPictureWidth, kScreenPictureHeight, &PaintSplashScreen, zTEXTURE_ALPHA_OPAQUE,
     zESampleFileKind::UIPicture, zESampleFileKind::CookedUIPicture},
    {"Textures", "RunBand.png", kRunTextureSize, kRunTextureSize, &PaintRunBand, zTEXTURE_ALPHA_BLEND,
     zESampleFileKind::TextureSource, zESampleFileKind::CookedTexture},
    {"Textures", "RunVeil.png", kRunTextureSize, kRunTextureSize, &PaintRunVeil, zTEXTURE_ALPHA_BLEND,
     zESampleFileKind::TextureSource, zESampleFileKind::CookedTexture},
    {"Textures", "RunDots.png", kRunTextureSize, kRunTextureSize, &PaintRunDots, zTEXTURE_ALPHA_BLEND,
     zESampleFileKind::TextureSource, zESampleFileKind::CookedTexture},
    {"Textures", "RunArrow.png", kRunTextureSize, kRunTextureSize, &PaintRunArrow, zTEXTURE_ALPHA_BLEND,
     zESampleFileKind::TextureSource, zESampleFileKind::CookedTexture},
    {"Textures", "ShieldSphere.png", kRunTextureSize, kRunTextureSize, PaintShieldSphere, zTEXTURE_ALPHA_OPAQUE,
     zESampleFileKind::TextureSource, zESampleFileKind::CookedTexture},
};

}  // namespace

bool WriteTextureSource(zSSampleWriter& w, const std::string& path, zUInt32 width, zUInt32 height,
                        const std::function<void(zUInt8*)>& paint, zESampleFileKind kind) {
  zSRgbaImage image;
  zResizeRgbaImage(width, height, image);
  paint(image.m_pData);
  if (!w.MakeFolderOf(path) || !zSaveImageFile(image, ViewOf(w.Full(path)))) return w.Fail(path, "could not be written");
  w.Record(path, kind);
  return true;
}

namespace {

// A colour's nearest in the 5-6-5 bits of a compressed block, and that colour back in 8 bits.
zUInt16 Pack565(const zUInt8* c) {
  const auto q = [](zUInt8 v, int bits) { return zUInt16((int(v) * ((1 << bits) - 1) + 127) / 255); };
  return zUInt16(q(c[0], 5) << 11 | q(c[1], 6) << 5 | q(c[2], 5));
}
void Unpack565(zUInt16 v, zUInt8* c) {
  const int r = v >> 11, g = (v >> 5) & 63, b = v & 31;
  c[0] = zUInt8(r << 3 | r >> 2), c[1] = zUInt8(g << 2 | g >> 4), c[2] = zUInt8(b << 3 | b >> 2);
}
int Distance(const zUInt8* a, const zUInt8* b) {
  const int dr = int(a[0]) - b[0], dg = int(a[1]) - b[1], db = int(a[2]) - b[2];
  return dr * dr + dg * dg + db * db;
}

// Opaque RGBA8 rows as DXT1 blocks: each block's two most distant colours are its ends, and a
// block of one or two colours of the 5-6-5 grid comes back exactly.
std::vector<zUInt8> EncodeDxt1(const zUInt8* rgba, zUInt32 width, zUInt32 height) {
  const zUInt32 bw = (width + 3) / 4, bh = (height + 3) / 4;
  std::vector<zUInt8> out(std::size_t(bw) * bh * 8);
  for (zUInt32 by = 0; by < bh; ++by)
    for (zUInt32 bx = 0; bx < bw; ++bx) {
      const zUInt8* px[16];
      for (zUInt32 i = 0; i < 16; ++i) {
        const zUInt32 x = std::min(width - 1, bx * 4 + i % 4), y = std::min(height - 1, by * 4 + i / 4);
        px[i] = rgba + (std::size_t(y) * width + x) * 4;
      }
      int best = -1, ia = 0, ib = 0;
      for (int i = 0; i < 16; ++i)
        for (int j = i + 1; j < 16; ++j)
          if (const int d = Distance(px[i], px[j]); d > best) best = d, ia = i, ib = j;
      zUInt16 c0 = Pack565(px[ia]), c1 = Pack565(px[ib]);
      if (c0 < c1) std::swap(c0, c1);
      zUInt8 palette[4][3];
      Unpack565(c0, palette[0]);
      Unpack565(c1, palette[1]);
      for (int k = 0; k < 3; ++k) {
        palette[2][k] = zUInt8((2 * palette[0][k] + palette[1][k]) / 3);
        palette[3][k] = zUInt8((palette[0][k] + 2 * palette[1][k]) / 3);
      }
      zUInt32 indices = 0;
      // Equal ends select the three-colour mode, whose index 0 is the one colour.
      if (c0 != c1)
        for (int i = 0; i < 16; ++i) {
          int pick = 0;
          for (int k = 1; k < 4; ++k)
            if (Distance(px[i], palette[k]) < Distance(px[i], palette[pick])) pick = k;
          indices |= zUInt32(pick) << (2 * i);
        }
      zUInt8* block = out.data() + (std::size_t(by) * bw + bx) * 8;
      block[0] = zUInt8(c0), block[1] = zUInt8(c0 >> 8), block[2] = zUInt8(c1), block[3] = zUInt8(c1 >> 8);
      for (int k = 0; k < 4; ++k) block[4 + k] = zUInt8(indices >> (8 * k));
    }
  return out;
}

// The painted RGBA8 pixels kept in the texture's own format.
void StorePixelsAs(zCTexture& texture, zUInt32 format) {
  if (format != zTEXTURE_DXT1) return;
  const zUInt32 width = zUInt32(texture.GetWidth()), height = zUInt32(texture.GetHeight());
  const std::vector<zUInt8> packed = EncodeDxt1(texture.m_pLockedData, width, height);
  texture.DropPixels();
  texture.m_pLockedData = static_cast<zUInt8*>(zAllocAligned(packed.size(), 4));
  std::memcpy(texture.m_pLockedData, packed.data(), packed.size());
  texture.m_uLockedDataSize = zUInt32(packed.size());
  texture.SetPixelFormat(format);
}

}  // namespace

bool WriteCookedTexture(zSSampleWriter& w, const char* archive, const char* stream, zUInt32 width, zUInt32 height,
                        const std::function<void(zUInt8*)>& paint, zUInt32 alphaMode, zESampleFileKind kind,
                        zUInt32 pixelFormat) {
  std::string cooked;
  if (!w.CookedPathOf(archive, stream, *zCTexture::GetStaticMetaClass(), cooked)) return false;
  zCResourceHandle handle;
  zCreateTexture(handle, zCUInt2{width, height}, 0);
  zCTexture* made = zTextureOf(handle);
  paint(made->LockPixels());
  StorePixelsAs(*made, pixelFormat);
  made->SetAlphaMode(alphaMode);
  made->SaveCookedCopy(nullptr, zCString(ViewOf(w.Full(cooked))));
  handle.Release();
  zGetTextureManager().PurgeUnusedAll(false);
  if (!zIsFile(ViewOf(w.Full(cooked)))) return w.Fail(cooked, "could not be written");
  w.Record(cooked, kind);
  return true;
}

bool WriteTextureSources(zSSampleWriter& w) {
  for (const zSSampleTexture& texture : kTextures) {
    if (!WriteTextureSource(w, std::string(texture.m_pszFolder) + "/" + texture.m_pszName, texture.m_uWidth,
                            texture.m_uHeight, texture.m_pfnPaint, texture.m_eSourceKind))
      return false;
  }
  return true;
}

bool WriteCookedTextures(zSSampleWriter& w) {
  for (const zSSampleTexture& texture : kTextures) {
    if (!WriteCookedTexture(w, texture.m_pszFolder, texture.m_pszName, texture.m_uWidth, texture.m_uHeight,
                            texture.m_pfnPaint, texture.m_uAlphaMode, texture.m_eCookedKind))
      return false;
  }
  return true;
}

namespace {

// --- The game's interface pictures

// A stream name's path under its archive folder: its folders joined by '/'.
std::string StreamPath(std::string stream) {
  std::replace(stream.begin(), stream.end(), '\\', '/');
  return stream;
}

// Clear of the texels a reader of a panel's corner looks at.
constexpr zUInt32 kFrameInset = 16;
constexpr zUInt32 kFrameThickness = 4;
// A bubble is stretched to its text's height, and its speaker's name stands in its top 32 rows: a
// frame as far in as a panel's would cross that name.
constexpr zUInt32 kBubbleFrameInset = 1;
constexpr zUInt32 kBubbleFrameThickness = 3;

// The large opaque panels go to the card compressed, four bits a texel, which keeps the data root
// small.
constexpr zUInt32 kCompressedTexels = 400000;
zUInt32 PictureFormat(const zSSamplePictureFamily& family) {
  return !family.m_bBlend && family.m_uWidth * family.m_uHeight >= kCompressedTexels ? zUInt32(zTEXTURE_DXT1)
                                                                                       : zUInt32(zTEXTURE_RGBA8);
}

void PaintPicture(zUInt8* rgba, const zSSamplePictureFamily& family, const std::string& stream) {
  const zUInt32 w = family.m_uWidth, h = family.m_uHeight;
  for (zUInt32 i = 0; i < w * h; ++i) std::memcpy(rgba + i * 4, family.m_aColour, 4);
  const zSSampleCanvas canvas{rgba, w, h};
  if (family.m_eLook == zESamplePictureLook::Flat) {
    if (family.m_bBlend && zSampleIsHexIcon(stream)) {
      // A hexagonal icon that stands on a button: clear round its hexagon, so that the button's
      // look (standard, hovered, active) shows at its corners.
      std::memset(rgba, 0, std::size_t(w) * h * 4);
      canvas.Hexagon(float(w) * 0.5f, float(h) * 0.5f, float(std::min(w, h)) * 0.48f, 0.0f, family.m_aColour);
      zPaintSampleLook(canvas, stream, family.m_aColour);
    } else if (family.m_bBlend && stream.find("icon-profil-star") != std::string::npos) {
      // A star stands on whatever holds it: only the star shows.
      std::memset(rgba, 0, std::size_t(w) * h * 4);
      zPaintSampleLook(canvas, stream, family.m_aColour);
    } else if (!family.m_bBlend || stream.find("pupitre-") != std::string::npos || stream.find("bord-") != std::string::npos) {
      zPaintSampleLook(canvas, stream, family.m_aColour);
    }
    return;
  }
  const zUInt8 frame[4] = {zUInt8(family.m_aColour[0] / 2), zUInt8((family.m_aColour[1] + 255) / 2),
                           zUInt8((family.m_aColour[2] + 237) / 2), 255};
  const bool bubble = family.m_eLook == zESamplePictureLook::Bubble;
  const zUInt32 inset = bubble ? kBubbleFrameInset : kFrameInset;
  const zUInt32 thickness = bubble ? kBubbleFrameThickness : kFrameThickness;
  for (zUInt32 y = inset; y + inset < h; ++y) {
    for (zUInt32 x = inset; x + inset < w; ++x) {
      const bool line = x < inset + thickness || x + inset + thickness >= w || y < inset + thickness || y + inset + thickness >= h;
      if (line) std::memcpy(rgba + (y * w + x) * 4, frame, 4);
    }
  }
  if (family.m_eLook == zESamplePictureLook::Title) PaintTitleLetters(rgba, w, h);
  else zPaintSampleLook(canvas, stream, family.m_aColour);
}

// Flat pictures, one colour per folder, so that a test (or a person) tells the families apart on the
// screen. The streams are those of the game's static references; on disk they go under "White/Ui/",
// the folder the cursor already has (archive lookups ignore case). The first family whose folder
// starts the stream's path wins: a few single pictures come before their folder's family, where a
// test must tell them from their neighbours (a hovered button, a lit container) or needs their size.
const zSSamplePictureFamily kPictureFamilies[] = {
    {"", {200, 200, 200, 255}, 32, 32},
    // The menu (UI units: the title over the screen's top, the panels as wide and high as the
    // windows their screens place in them).
    {"titre.png", {14, 22, 48, 255}, 640, 128, zESamplePictureLook::Title},
    {"UI_MenuPanelx4.png", {22, 34, 62, 255}, 640, 576, zESamplePictureLook::Framed},
    {"UI_MenuProfilMain_Panel.png", {34, 58, 96, 255}, 520, 160, zESamplePictureLook::Flat},
    {"UI_MenuProfil.png", {22, 34, 62, 255}, 688, 956, zESamplePictureLook::Framed},
    {"UI_MenuProfilCreate_Panel.png", {34, 58, 96, 255}, 512, 288, zESamplePictureLook::Framed},
    // The pause mask covers the whole UI canvas of a 4:3 or 5:4 screen (1440 units high), so that
    // the pause panel, the window boards and the message panels it holds lie in it and get the
    // pointer.
    {"pause-mask.png", {0, 0, 0, 150}, 1920, 1440, zESamplePictureLook::Flat, true},
    // The pause panel holds its two rows of three 512 x 96 tabs; the window boards hold the
    // 1280 x 976 option window at (80, 64) with the same margins round it, and stand bottom-aligned
    // below the pause panel's tabs (352 units) and the campaign's (366 units).
    {"UI_PauseMenuPanel.png", {40, 50, 80, 255}, 1664, 416, zESamplePictureLook::Framed},
    // The game-over boards hold their title, and their reason, tip and two buttons, at the places
    // the run screen gives them: centred on the 2560 units of the reference screen, so the boards
    // are as wide, and a narrower screen shows their middle with all they hold.
    {"UI_GameOver_panel_up.png", {70, 24, 24, 255}, 2560, 288, zESamplePictureLook::Framed},
    {"UI_GameOver_panel_down.png", {70, 24, 24, 255}, 2560, 960, zESamplePictureLook::Framed},
    {"Portrait\\", {160, 120, 90, 255}, 128, 128},
    // The message panels hold their portraits, texts and buttons at the places the HUD gives them.
    {"UI_InGame_Message_Floating.png", {30, 60, 120, 255}, 764, 232, zESamplePictureLook::Framed},
    {"UI_InGame_Message.png", {60, 30, 120, 255}, 800, 240, zESamplePictureLook::Framed},
    {"Intro\\Story-panel.png", {100, 70, 30, 255}, 830, 212, zESamplePictureLook::Framed},
    // The score board holds its rows down to the Continue button (1312 + 96 units), the identity
    // card its grade picture and three lines.
    {"ScoreScreen\\UI_ScoreScreen.png", {30, 90, 60, 255}, 864, 1440, zESamplePictureLook::Framed},
    {"ScoreScreen\\id_card.png", {90, 60, 30, 255}, 720, 240, zESamplePictureLook::Framed},
    // The stars, big on the score board and small (32 units, five in a row) on a delivery's button:
    // only the star shows, in the family's colour, lit or not.
    {"icon-profil-star-big-off.png", {90, 90, 100, 255}, 64, 64, zESamplePictureLook::Flat, true},
    {"icon-profil-star-big.png", {242, 209, 66, 255}, 64, 64, zESamplePictureLook::Flat, true},
    {"icon-profil-star-off.png", {90, 90, 100, 255}, 32, 32, zESamplePictureLook::Flat, true},
    {"icon-profil-star.png", {242, 209, 66, 255}, 32, 32, zESamplePictureLook::Flat, true},
    {"icon-profil-", {40, 60, 100, 255}, 48, 48},
    // The credits' mask holds the scrolling column (736 x 800 at (80, 448)).
    {"credit_mask.png", {12, 18, 40, 255}, 832, 1264, zESamplePictureLook::Framed},
    // The scroll and slider bars: the track dark, the knob lit.
    {"DefaultButtonDisabled.png", {40, 50, 70, 255}, 32, 32},
    {"DefaultButton", {120, 200, 230, 255}, 32, 32},
    // A module card shows its category's top colour (a test looks for the weapon's).
    {"Mission&Crew\\module_panel_top_weapon.png", {210, 70, 40, 255}, 544, 360},
    {"Mission&Crew\\module_panel_top_defense", {40, 110, 200, 255}, 544, 360},
    {"Mission&Crew\\module_panel_top_tool", {200, 150, 40, 255}, 544, 360},
    {"Mission&Crew\\module_panel_top_", {60, 120, 80, 255}, 544, 360},
    {"Mission&Crew\\module_panel_bottom", {30, 40, 60, 255}, 544, 240},
    // The campaign: its panel holds the tabs and, bottom-aligned below them, the mission,
    // communication and window boards. Pictures stretched over a window of a fixed size (the
// backgrounds' 2560 x 1440, the help pages' 1280 x 728, the wide buttons' 512 x 96) are drawn at
// half its size in UI units, never stretched more than twice at the reference height.
    {"Mission&Crew\\UI_Mission&Crew_mainpanel.png", {24, 36, 66, 255}, 1440, 1440, zESamplePictureLook::Framed},
    {"Mission&Crew\\UI_Mission_panel.png", {30, 48, 84, 255}, 1440, 1064, zESamplePictureLook::Framed},
    {"Mission&Crew\\UI_Logbook_panel.png", {56, 64, 40, 255}, 1440, 1064, zESamplePictureLook::Framed},
    {"Mission&Crew\\company_BC_bkg", {40, 70, 120, 255}, 1280, 720},
    {"Mission&Crew\\company_NS_bkg", {90, 50, 110, 255}, 1280, 720},
    {"Mission&Crew\\company_VIP_bkg", {110, 80, 30, 255}, 1280, 720},
    {"Mission&Crew\\company_diZO_bkg", {30, 100, 80, 255}, 1280, 720},
    {"Mission&Crew\\company_AI2_bkg", {100, 40, 40, 255}, 1280, 720},
    {"Mission&Crew\\bkg_crew", {30, 50, 80, 255}, 1280, 720},
    {"Mission&Crew\\company_", {40, 60, 90, 255}, 632, 196, zESamplePictureLook::Framed},
    {"Mission&Crew\\picto_pirate", {120, 40, 40, 255}, 80, 80},
    {"Mission&Crew\\Logbook-Abilities-panel", {40, 70, 90, 255}, 256, 128, zESamplePictureLook::Framed},
    {"Communication\\UI_Communication_panel", {20, 44, 80, 255}, 1440, 1064, zESamplePictureLook::Framed},
    {"Communication\\UI_Communication_BKG", {20, 50, 100, 255}, 1280, 720},
    // The speech bubbles hold a line of text and its speaker's name.
    {"Communication\\UI_Communication_Philactere", {28, 58, 96, 255}, 768, 128, zESamplePictureLook::Bubble},
    {"HelpBook\\UI_HelpBook_panel.png", {48, 40, 70, 255}, 1440, 1064, zESamplePictureLook::Framed},
    // The help book's pages are drawn stretched to their 1280 x 728 window; the track page, the one
    // it opens on, in a colour of its own.
    {"HelpBook\\UI_HelpBook_02_RunTrack.png", {120, 70, 200, 255}, 640, 364},
    {"UI_inGame_Logbook_panel.png", {40, 64, 56, 255}, 1440, 1064, zESamplePictureLook::Framed},
    // Buttons: the wide ones drawn at half their 512 x 96 window, the square ones at their size.
    {"Buttons\\UI_FloatingButton_1Selected", {70, 140, 240, 255}, 256, 48},
    {"Buttons\\UI_FloatingButton_4Disabled", {70, 78, 96, 255}, 256, 48},
    {"Buttons\\UI_SolidButton_1Selected", {230, 60, 200, 255}, 256, 48},
    // The run console: the bottom board holds the category buttons, the counters and the
    // container grid at the places the console gives them.
    // The top and corner pieces only frame the screen: a trim on clear.
    {"NewPanel\\pupitre-haut", {40, 60, 90, 255}, 1280, 96, zESamplePictureLook::Flat, true},
    // Its category buttons (from 320 units) and mission panels (to 2240) are centred on the 2560
    // units of the reference screen: the board is as wide.
    {"NewPanel\\pupitre-bas", {30, 80, 100, 255}, 2560, 160},
    {"NewPanel\\bord-", {60, 50, 80, 255}, 160, 320, zESamplePictureLook::Flat, true},
    // The mission panels, a colour each, so that a test finds the one shown; the cursors on them.
    // Drawn at their window's size, their first 200 units clear over the container grid.
    {"NewPanel\\pupitre-ranking", {120, 40, 140, 255}, 1232, 144, zESamplePictureLook::Flat, true},
    {"NewPanel\\pupitre-objective", {140, 90, 30, 255}, 1232, 144, zESamplePictureLook::Flat, true},
    {"NewPanel\\Cursor-", {240, 240, 120, 255}, 32, 32},
    {"NewPanel\\container-light", {250, 220, 40, 255}, 24, 18},
    {"NewPanel\\container", {60, 70, 90, 255}, 24, 18},
    {"NewPanel\\filet-timer", {30, 120, 110, 255}, 112, 100},
    {"NewPanel\\filet-boulon", {110, 80, 40, 255}, 272, 104},
    // The warm-up boards hold their labels, stars, buttons and the description card at the places
    // the warm-up gives them.
    // The top board runs across the screen; what it holds, from its back button at 327 units to
    // its last star at 1824, stands inside the 1800 units of a 5:4 screen when the board is 1920
    // wide and centred.
    {"Warmup\\warmup-top-panel", {70, 40, 20, 255}, 1920, 160},
    {"Warmup\\warmup-bottom-panel", {90, 40, 110, 255}, 1700, 240},
    {"Warmup\\warmup-bottom-right-panel", {20, 90, 60, 255}, 600, 340},
    {"WarmUp\\warmup_module_panel", {50, 50, 110, 255}, 608, 784},
    // The hex menu: its slots and ring buttons, the key picto on their rims, the stat pictos.
    {"Buttons\\UI_HexMenuButton_5Empty", {90, 30, 30, 255}, 100, 87},
    {"Buttons\\UI_HexMenuButton", {40, 160, 120, 255}, 100, 87},
    // A dark key cap: the key's name stands on it in white.
    {"HexButtons\\icone-touche-clavier", {30, 40, 60, 255}, 40, 30},
    {"Pictos24x24\\", {30, 170, 170, 255}, 24, 24},
    {"Pictos48x48\\", {30, 120, 170, 255}, 48, 48},
    {"SimpleTooltip.png", {20, 30, 50, 255}, 512, 256},
    {"SmallTooltip.png", {20, 30, 50, 255}, 256, 128},
    {"Buttons\\UI_FloatingButton-48x48", {40, 90, 200, 255}, 48, 48},
    {"Buttons\\UI_FloatingButtonCheck-48x48", {40, 90, 200, 255}, 48, 48},
    {"Buttons\\UI_FloatingButtonLeft-48x48", {40, 90, 200, 255}, 48, 48},
    {"Buttons\\UI_FloatingButtonRight-48x48", {40, 90, 200, 255}, 48, 48},
    {"Buttons\\UI_SolidButton_48x48", {40, 90, 200, 255}, 48, 48},
    {"Buttons\\UI_SolidButton_80x80", {40, 90, 200, 255}, 80, 80},
    {"Buttons\\UI_BackSolidButton", {40, 90, 200, 255}, 96, 96},
    {"Buttons\\UI_ResetSolidButton", {40, 90, 200, 255}, 64, 64},
    {"Buttons\\UI_LogbookListButton_Arrow", {40, 90, 200, 255}, 48, 48},
    {"Buttons\\UI_CompaniesButton", {40, 90, 200, 255}, 128, 96},
    {"Buttons\\UI_CategoriesButton", {40, 90, 200, 255}, 128, 96},
    {"Buttons\\UI_WarmUpButton", {40, 90, 200, 255}, 128, 128},
    {"Buttons\\UI_Mission_FloatingButton", {40, 90, 200, 255}, 328, 32},
    {"Buttons\\", {40, 90, 200, 255}, 256, 48},
    {"HexIcons\\", {220, 180, 30, 255}, 64, 64},          {"Pictos32x32\\", {30, 170, 70, 255}, 32, 32},
    // The option window's tab pictograms stand on the tab buttons: clear round their hexagon.
    {"PictosHex128x96\\", {170, 40, 40, 255}, 128, 96, zESamplePictureLook::Flat, true},
    {"PictosHex80x80\\", {120, 60, 160, 255}, 80, 80},
    {"Mission&Crew\\", {20, 140, 140, 255}, 64, 64},      {"PictosActions56x56\\", {230, 120, 20, 255}, 56, 56},
    {"ShipGridPictos\\", {90, 90, 30, 255}, 64, 64},      {"ToolTip\\", {250, 250, 250, 255}, 48, 48},
    {"HelpBook\\", {60, 60, 60, 255}, 640, 364},          {"Companies-Logo\\", {200, 60, 140, 255}, 128, 128},
    {"Communication\\", {10, 40, 90, 255}, 64, 64},       {"Pictos80x80\\", {150, 220, 90, 255}, 80, 80},
    {"Grades\\", {60, 70, 110, 255}, 128, 128},           {"Crew\\", {70, 100, 140, 255}, 128, 128},
    {"Indicators\\", {60, 120, 180, 255}, 64, 64},
    // The entity groups' icon sets hold the count label ("x3" at the top left, 52 x 28 UI units):
    // at 64 units it fits; each set in a colour of its own, so that a test tells a group's set from
    // the ships'.
    {"OffScreenIcons\\UI_Offscreen_Neutral_", {60, 210, 120, 255}, 64, 64},
    {"OffScreenIcons\\UI_Offscreen_BigNeutral_", {230, 160, 40, 255}, 64, 64},
    {"OffScreenIcons\\", {250, 70, 70, 255}, 64, 64},     {"Tutorial\\", {70, 200, 250, 255}, 128, 128},
};

// The pictures the game's code builds paths of itself, beside its static references: code that
// names another adds it here (a test checks every "UI\\..." literal of the game's sources).
constexpr const char* kGameLiteralPictures[] = {
    "UI\\Pictos80x80\\anti_missile.png",
    "UI\\Pictos80x80\\fire_range.png",
    "UI\\Pictos80x80\\generator.png",
    "UI\\Pictos80x80\\ionshot.png",
    "UI\\Pictos80x80\\life.png",
    "UI\\Pictos80x80\\no_repair.png",
    "UI\\Pictos80x80\\orientable.png",
    "UI\\Pictos80x80\\powerdrain.png",
    "UI\\Pictos80x80\\radioactive.png",
    "UI\\Pictos80x80\\shield.png",
    "UI\\Pictos80x80\\shield_range_2.png",
    "UI\\Pictos80x80\\shield_range_3.png",
    "UI\\Pictos80x80\\shield_range_4.png",
    "UI\\Pictos80x80\\target_restriction.png",
    "UI\\Pictos80x80\\thruster.png",
    "UI\\Pictos80x80\\weapon_laser.png",
    "UI\\Pictos80x80\\weapon_torpedo.png",
    "UI\\PictosActions56x56\\energy.png",
    "UI\\PictosActions56x56\\energy_off.png",
    "UI\\NewPanel\\pupitre-haut.png",
    "UI\\NewPanel\\pupitre-bas.png",
    "UI\\NewPanel\\bord-gauche.png",
    "UI\\NewPanel\\bord-droit.png",
    "UI\\NewPanel\\fleche-position.png",
    "UI\\NewPanel\\fleche-mission.png",
    "UI\\NewPanel\\fleche-mission-verte.png",
    "UI\\NewPanel\\fleche-mission-rouge.png",
    "UI\\Pictos48x48\\rivet.png",
    "UI\\NewPanel\\container-light.png",
    "UI\\NewPanel\\container.png",
    "UI\\NewPanel\\filet-boulon.png",
    "UI\\NewPanel\\filet-timer.png",
    "UI\\UI_MenuProfil.png",
    "UI\\UI_MenuProfilCreate_Panel.png",
    "UI\\pause-mask.png",
    "UI\\UI_PauseMenuPanel.png",
    "UI\\UI_GameOver_panel_up.png",
    "UI\\UI_GameOver_panel_down.png",
    "UI\\Portrait\\Tip.png",
    "UI\\HelpBook\\UI_HelpBook_panel.png",
    "UI\\Pictos80x80\\Help.png",
    "UI\\UI_inGame_Logbook_panel.png",
    "UI\\Mission&Crew\\UI_Logbook_panel.png",
    "UI\\Mission&Crew\\bkg_crew.png",
    "UI\\Mission&Crew\\Logbook-Abilities-panel.png",
    "UI\\Mission&Crew\\Logbook-Abilities-panel-disabled.png",
    "UI\\PictosHex80x80\\recycle.png",
    "UI\\PictosHex80x80\\repair.png",
    "UI\\Mission&Crew\\UI_Mission&Crew_mainpanel.png",
    "UI\\Grades\\grade-01.png",
    "UI\\Mission&Crew\\UI_Mission_panel.png",
    "UI\\HexButtons\\icone-touche-clavier.png",
    "UI\\Buttons\\UI_HexMenuButton_5Empty.png",
    "UI\\SimpleTooltip.png",
    "UI\\icon-profil-star-off.png",
    "UI\\icon-profil-star.png",
    "UI\\Warmup\\warmup-top-panel.png",
    "UI\\Warmup\\warmup-bottom-panel.png",
    "UI\\Warmup\\warmup-bottom-right-panel.png",
    "UI\\WarmUp\\warmup_module_panel.png",
    "UI\\Crew\\AddCrew.png",
    "UI\\Buttons\\UI_BackSolidButton_0Standard.png",
    "UI\\Buttons\\UI_BackSolidButton_1Selected.png",
    "UI\\Buttons\\UI_BackSolidButton_2Pressed.png",
    "UI\\Buttons\\UI_BackSolidButton_3Active.png",
    "UI\\Buttons\\UI_BackSolidButton_4Disabled.png",
    "UI\\Buttons\\UI_ResetSolidButton_0Standard.png",
    "UI\\Buttons\\UI_ResetSolidButton_1Selected.png",
    "UI\\Buttons\\UI_ResetSolidButton_2Pressed.png",
    "UI\\Buttons\\UI_ResetSolidButton_3Active.png",
    "UI\\Buttons\\UI_ResetSolidButton_4Disabled.png",
    "UI\\Pictos24x24\\rivet.png",
    "UI\\Pictos24x24\\timer.png",
    "UI\\Pictos24x24\\energy.png",
    "UI\\Pictos24x24\\check.png",
    "UI\\Pictos24x24\\check_validated.png",
    "UI\\Pictos48x48\\thruster.png",
    "UI\\Pictos48x48\\time.png",
    "UI\\Pictos80x80\\mask.png",
    "UI\\Pictos80x80\\empty.png",
    "UI\\Pictos80x80\\small.png",
    "UI\\Pictos80x80\\collision_attack.png",
    "UI\\Pictos80x80\\split.png",
    "UI\\Pictos48x48\\cargo.png",
    "UI\\Pictos48x48\\cargo_needs.png",
    "UI\\Pictos48x48\\rivet.png",
    "UI\\Pictos48x48\\scredits.png",
    "UI\\Pictos48x48\\energy.png",
    "UI\\Pictos48x48\\energy_needs.png",
    "UI\\Mission&Crew\\module_panel_bottom.png",
    "UI\\Mission&Crew\\module_panel_bottom_Entity.png",
    "UI\\UI_InGame_Message.png",
    "UI\\UI_InGame_Message_Floating.png",
    "UI\\Intro\\Story-panel.png",
    "UI\\Mission&Crew\\picto_pirate.png",
    "UI\\Communication\\UI_Communication_panel.png",
    "UI\\Communication\\UI_Communication_Philactere_Right.png",
    "UI\\Communication\\UI_Communication_Philactere.png",
    "UI\\NewPanel\\pupitre-ranking&track.png",
    "UI\\NewPanel\\pupitre-objective.png",
    "UI\\NewPanel\\Cursor-ChronoOn.png",
    "UI\\NewPanel\\Cursor-ChronoOff.png",
    "UI\\NewPanel\\Cursor-ChronoGreen.png",
    "UI\\NewPanel\\Cursor-Chrono-arrow-left.png",
    "UI\\NewPanel\\Cursor-Chrono-arrow-neutral.png",
    "UI\\NewPanel\\Cursor-Chrono-arrow-right.png",
    "UI\\NewPanel\\Cursor-ChronoOver.png",
    "UI\\NewPanel\\Cursor-StarOn.png",
    "UI\\NewPanel\\Cursor-StarOff.png",
    "UI\\NewPanel\\Cursor-StarGreen.png",
    "UI\\NewPanel\\Cursor-Star-arrows-left.png",
    "UI\\NewPanel\\Cursor-Star-arrows-neutral.png",
    "UI\\NewPanel\\Cursor-Star-arrows-right.png",
    "UI\\NewPanel\\Cursor-StarOver.png",
    "UI\\NewPanel\\Cursor-You.png",
    "UI\\NewPanel\\Cursor-YouOver.png",
    "UI\\SmallTooltip.png",
    "UI\\Pictos80x80\\warning.png",
    "UI\\icon-profil-star.png",
    "UI\\ScoreScreen\\UI_ScoreScreen.png",
    "UI\\ScoreScreen\\id_card.png",
    "UI\\icon-profil-star-big.png",
    "UI\\icon-profil-star-big-off.png",
};

std::string PictureFile(const std::string& stream) { return "White/Ui/" + StreamPath(stream.substr(3)); }

}  // namespace

bool WriteGamePictureSources(zSSampleWriter& w) {
  for (const std::string& stream : zGamePictureStreams()) {
    const zSSamplePictureFamily& family = zSamplePictureFamilyOf(stream);
    if (!WriteTextureSource(w, PictureFile(stream), family.m_uWidth, family.m_uHeight,
                            [&](zUInt8* rgba) { PaintPicture(rgba, family, stream); }, zESampleFileKind::GamePicture))
      return false;
  }
  return true;
}

bool WriteCookedGamePictures(zSSampleWriter& w) {
  for (const std::string& stream : zGamePictureStreams()) {
    const zSSamplePictureFamily& family = zSamplePictureFamilyOf(stream);
    if (!WriteCookedTexture(w, "White", stream.c_str(), family.m_uWidth, family.m_uHeight,
                            [&](zUInt8* rgba) { PaintPicture(rgba, family, stream); },
                            family.m_bBlend ? zTEXTURE_ALPHA_BLEND : zTEXTURE_ALPHA_OPAQUE,
                            zESampleFileKind::CookedGamePicture, PictureFormat(family)))
      return false;
  }
  return true;
}

namespace {

// --- Cursor

// The game's pointer: a white arrow with a black rim, its tip at the hot spot (1, 1).
constexpr zUInt32 kCursorSide = 32;

void PaintPointer(zUInt8* rgba) {
  auto inside = [](zInt32 x, zInt32 y) { return x >= 1 && y >= 1 && x <= y && x + y / 2 <= 22 && y <= 24; };
  for (zInt32 y = 0; y < zInt32(kCursorSide); ++y)
    for (zInt32 x = 0; x < zInt32(kCursorSide); ++x) {
      zUInt8* p = rgba + (zUInt32(y) * kCursorSide + zUInt32(x)) * 4;
      const bool in = inside(x, y);
      const bool rim = in && !(inside(x - 1, y) && inside(x + 1, y) && inside(x, y - 1) && inside(x, y + 1));
      const zUInt8 shade = rim ? 0 : 255;
      p[0] = p[1] = p[2] = shade;
      p[3] = in ? 255 : 0;
    }
}

}  // namespace

bool WriteCursor(zSSampleWriter& w) {
  std::vector<zUInt8> pixels(kCursorSide * kCursorSide * 4);
  PaintPointer(pixels.data());
  zCTArray<zUInt8> bytes;
  zEncodeCursorFile(pixels.data(), kCursorSide, kCursorSide, 1, 1, bytes);
  return w.WriteBytes("White/Ui/Cursors/StandardCursor.cur", bytes.begin(), bytes.GetCount(), zESampleFileKind::Cursor);
}

}  // namespace zsample

using namespace zsample;

const zSSamplePictureFamily& zSamplePictureFamilyOf(const std::string& stream) {
  const std::string folder = stream.size() > 3 ? stream.substr(3) : std::string();
  const zSSamplePictureFamily* found = &kPictureFamilies[0];
  for (const zSSamplePictureFamily& family : kPictureFamilies)
    if (*family.m_pszFolder && folder.rfind(family.m_pszFolder, 0) == 0) {
      found = &family;
      break;
    }
  // The family as the picture is painted: a button family of one colour shows each state in a
  // shade of its own, and a compressed picture keeps the colour its blocks can hold.
  static std::map<std::string, zSSamplePictureFamily> s_painted;
  const auto known = s_painted.find(stream);
  if (known != s_painted.end()) return known->second;
  zSSamplePictureFamily painted = *found;
  if (std::string(found->m_pszFolder) == "Buttons\\") zSampleStateColour(zSampleButtonState(stream), found->m_aColour, painted.m_aColour);
  if (PictureFormat(painted) == zTEXTURE_DXT1) {
    zUInt8 snapped[3];
    Unpack565(Pack565(painted.m_aColour), snapped);
    std::memcpy(painted.m_aColour, snapped, 3);
  }
  return s_painted.emplace(stream, painted).first->second;
}

void zSamplePictureProbe(const std::string& stream, float& x, float& y) {
  x = y = 0.25f;
  // Outside a hexagon's outline; between the title's words; level with a frame's middle, far from
  // its lines however low the picture.
  if (zSampleIsHexIcon(stream)) {
    // A hexagon cleared round: inside it, below its top corner's rim and above its symbol.
    if (zSamplePictureFamilyOf(stream).m_bBlend) x = 0.5f, y = 0.13f;
    else x = y = 0.1f;
  }
  else if (zSamplePictureFamilyOf(stream).m_eLook == zESamplePictureLook::Title) x = y = 0.5f;
  else if (zSamplePictureFamilyOf(stream).m_eLook == zESamplePictureLook::Framed ||
           zSamplePictureFamilyOf(stream).m_eLook == zESamplePictureLook::Bubble)
    y = 0.5f;
}

std::vector<std::string> zGamePictureStreams() {
  std::set<std::string> streams;
  const zCTIntrusiveList<zCStaticResourceRef>& refs = zGetStaticResourceRefs();
  for (const zCStaticResourceRef* r = refs.Begin(); !refs.AtEnd(r); r = r->m_pNext) {
    const std::string archive = StdOf(r->m_oRef.m_sArchive);
    const std::string stream = StdOf(r->m_oRef.m_sStream);
    if (r->m_oRef.IsNull() || archive != "White" || stream.size() < 8 || stream.compare(stream.size() - 4, 4, ".png") != 0)
      continue;
    streams.insert(stream);
  }
  streams.insert(std::begin(kGameLiteralPictures), std::end(kGameLiteralPictures));
  for (const auto& picture : kLibraryUiPictures) streams.insert(picture.m_pszStream);
  for (const auto& look : kHexKindLooks) streams.insert({look.m_pszIcon, look.m_pszIconOff});
  // The game's picture references live in a unit nothing else of the generator names; naming one
  // links them in.
  if (!zVhSolidButtonPictures[0].m_pOwner) return {};
  return {streams.begin(), streams.end()};
}
