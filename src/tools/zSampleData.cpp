#include "tools/zSampleData.h"

#include "common/core/zArray.h"
#include "common/core/zLog.h"
#include "common/core/zString.h"
#include "common/files/zArchive.h"
#include "common/files/zFiles.h"
#include "common/files/zLocalText.h"
#include "common/files/zLocalTextImport.h"
#include "common/files/zResource.h"
#include "common/math/zNoise.h"
#include "common/math/zTriangleMesh.h"
#include "common/reflection/zMetaClassLister.h"
#include "engine/audio/zSound.h"
#include "engine/components/zCinematicGo.h"
#include "engine/components/zLightGo.h"
#include "engine/components/zStaticMeshGo.h"
#include "engine/game/zGameLevel.h"
#include "engine/golibrary/zCameraGameObject.h"
#include "engine/render/zCursorFile.h"
#include "engine/render/zFont.h"
#include "engine/render/zImage.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zMesh.h"
#include "engine/render/zShader.h"
#include "engine/render/zTexture.h"
#include "engine/scene3d/zGeometry.h"
#include "engine/scene3d/zSkeleton.h"
#include "game/hud/zVhKeyTables.h"
#include "game/hud/zVhStaticPictures.h"
#include "game/run/zVhDesignDataGo.h"
#include "game/hud/zVhNameTables.h"
#include "game/flow/zVhBackGroundSwapGo.h"
#include "game/flow/zVhGameCineBlocs.h"
#include "engine/particles/zParticleEmitterKinds.h"
#include "game/run/zVhLevelSettingsGo.h"
#include "game/run/zVhParticleGo.h"
#include "game/run/zVhTrackMessageGo.h"
#include "game/run/zVhTrackObjectiveGo.h"
#include "game/run/zVhRunEntityGroupGo.h"
#include "engine/golibrary/zMultiGameObject.h"
#include "game/run/zVhTrackObjectGo.h"
#include "game/run/zVhTrackZoneGo.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhLibraryObjects.h"
#include "game/ship/zVhShipHexCargo.h"
#include "game/ship/zVhShipHexCommand.h"
#include "game/ship/zVhShipHexEmpty.h"
#include "game/ship/zVhShipHexFactory.h"
#include "game/ship/zVhShipHexGo.h"
#include "game/ship/zVhShipHexPowerGenSettings.h"
#include "game/ship/zVhShipHexShieldSettings.h"
#include "game/ship/zVhShipHexSentrySettings.h"
#include "game/ship/zVhShipHexStdGunSettings.h"
#include "game/ship/zVhShipHexThrusterSettings.h"
#include "game/ship/zVhRunViewGos.h"
#include "common/files/zResourceImporter.h"
#include "common/reflection/zBinarySaver.h"
#include "engine/game/zGameStream.h"
#include "engine/game/zLevelStream.h"
#include "platform/audio/zsndCodec.h"
#include "platform/audio/zsndEvents.h"
#include "platform/files/zsysFiles.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <set>

namespace {

// The project's shader sources (the "shaders" folders of src/engine/render and src/engine/glrender), carried
// in the program so that a changed shader makes a newer generator and so a stale data root.
struct zSEmbeddedFile {
  const char* m_pszName;
  const unsigned char* m_pBytes;
  unsigned m_uSize;
};
#include "zSampleShaders.inc"

constexpr double kPi = 3.14159265358979323846;

zCStringView ViewOf(const std::string& text) { return zCStringView(text.data(), zUInt32(text.size())); }
std::string StdOf(const zCString& text) { return std::string(text.GetText(), text.GetLength()); }

// One generation: the data root, the list of written files and the first failure.
struct zSSampleWriter {
  std::string m_sRoot;
  std::vector<zSSampleFile>* m_pWritten;

  bool Fail(const std::string& path, const char* what) {
    zLogF(zSLogLevel::Error, "the sample data file \"%s%s\" %s", m_sRoot.c_str(), path.c_str(), what);
    return false;
  }
  void Record(const std::string& path, zESampleFileKind kind) {
    if (m_pWritten) m_pWritten->push_back({path, kind});
  }
  std::string Full(const std::string& path) const { return m_sRoot + path; }
  bool MakeFolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos || zCreateDirectoryPath(ViewOf(Full(path.substr(0, slash + 1))), false);
  }
  bool WriteBytes(const std::string& path, const void* data, std::size_t size, zESampleFileKind kind) {
    if (!MakeFolderOf(path) || !zsys::WriteFileAtomic(Full(path).c_str(), data, size))
      return Fail(path, "could not be written");
    Record(path, kind);
    return true;
  }
  bool WriteText(const std::string& path, const std::string& text, zESampleFileKind kind) {
    return WriteBytes(path, text.data(), text.size(), kind);
  }
  // The path, relative to the root, of the cooked copy the engine reads for the stream of the
  // archive: the archive layer names it, so the generator can never disagree with the loader.
  bool CookedPathOf(const char* archive, const char* stream, const zCMetaClass& meta, std::string& out) {
    zCArchive* found = zFindArchive(zCStringView::FromSz(archive), false);
    zSArchiveStream* entry = found ? found->FindStream(zCStringView::FromSz(stream)) : nullptr;
    if (!entry) return Fail(std::string(archive) + "/" + stream, "is not found in its archive");
    const std::string full = StdOf(zCookedFileName(zCookedFilePath(*entry), meta));
    out = full.substr(m_sRoot.size());
    return MakeFolderOf(out);
  }
};

// --- Shaders

bool WriteShaders(zSSampleWriter& w) {
  // The renderer finds its shaders by name when it starts: the archive is listed at once.
  if (!w.WriteText("shaders/Archive.ini", "[Updates]\nLoadOnDemand=0\n", zESampleFileKind::ArchiveSettings)) return false;
  for (const zSEmbeddedFile& file : kEmbeddedFiles)
    if (!w.WriteBytes(std::string("shaders/") + file.m_pszName, file.m_pBytes, file.m_uSize, zESampleFileKind::ShaderSource))
      return false;
  return true;
}

// --- Shader nodes

// The file node the catalogue names "inverse": the colour turned towards its inverse by amount.
// Shader-node files are the editor's, kept beside the data root rather than in an archive.
bool WriteShaderNodes(zSSampleWriter& w) {
  return w.WriteText("../CommonResources/ShaderNodes/inverse.shnode",
                     "// The colour turned towards its inverse (white minus each channel, alpha kept) by amount.\n"
                     "// IN float4 inColor\n"
                     "// IN float amount\n"
                     "// OUT float4 outColor\n"
                     "outColor = lerp({inColor}, float4(1.0 - {inColor}.rgb, {inColor}.a), {amount});\n",
                     zESampleFileKind::ShaderNode);
}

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

void PaintCommandToggled(zUInt8* rgba) {
  for (zUInt32 i = 0; i < kCommandIconSize * kCommandIconSize; ++i) {
    zUInt8* p = rgba + i * 4;
    p[0] = 120;
    p[1] = 170;
    p[2] = 255;
    p[3] = 160;
  }
}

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

// The loading screen's pictures: a dark field with a band of the game's text colour across it; the
// splash picture's band lies lower. They stand in until the game's own artwork comes.
constexpr zUInt32 kScreenPictureWidth = 256;
constexpr zUInt32 kScreenPictureHeight = 128;
void PaintScreenPicture(zUInt8* rgba, zUInt32 bandTop) {
  for (zUInt32 y = 0; y < kScreenPictureHeight; ++y) {
    for (zUInt32 x = 0; x < kScreenPictureWidth; ++x) {
      zUInt8* p = rgba + (y * kScreenPictureWidth + x) * 4;
      const bool band = y >= bandTop && y < bandTop + 16;
      p[0] = band ? 0 : zUInt8(10 + x / 16);
      p[1] = band ? 255 : zUInt8(14 + y / 8);
      p[2] = band ? 237 : 40;
      p[3] = 255;
    }
  }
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
void PaintShieldSphere(zUInt8* rgba) { std::fill(rgba, rgba + kRunTextureSize * kRunTextureSize * 4, zUInt8(255)); }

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
    {"ui", "toolbar-toggled.png", kCommandIconSize, kCommandIconSize, &PaintCommandToggled, zTEXTURE_ALPHA_BLEND,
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
    {"Textures", "RunDots.png", kRunTextureSize, kRunTextureSize, &PaintRunDots, zTEXTURE_ALPHA_BLEND,
     zESampleFileKind::TextureSource, zESampleFileKind::CookedTexture},
    {"Textures", "RunArrow.png", kRunTextureSize, kRunTextureSize, &PaintRunArrow, zTEXTURE_ALPHA_BLEND,
     zESampleFileKind::TextureSource, zESampleFileKind::CookedTexture},
    {"Textures", "ShieldSphere.png", kRunTextureSize, kRunTextureSize, &PaintShieldSphere, zTEXTURE_ALPHA_OPAQUE,
     zESampleFileKind::TextureSource, zESampleFileKind::CookedTexture},
};

// The picture as a PNG for people to look at, and the texture's cooked copy, which is all the
// engine reads of it.
bool WriteTextureSource(zSSampleWriter& w, const std::string& path, zUInt32 width, zUInt32 height,
                        const std::function<void(zUInt8*)>& paint, zESampleFileKind kind) {
  zSRgbaImage image;
  zResizeRgbaImage(width, height, image);
  paint(image.m_pData);
  if (!w.MakeFolderOf(path) || !zSaveImageFile(image, ViewOf(w.Full(path)))) return w.Fail(path, "could not be written");
  w.Record(path, kind);
  return true;
}

bool WriteCookedTexture(zSSampleWriter& w, const char* archive, const char* stream, zUInt32 width, zUInt32 height,
                        const std::function<void(zUInt8*)>& paint, zUInt32 alphaMode, zESampleFileKind kind) {
  std::string cooked;
  if (!w.CookedPathOf(archive, stream, *zCTexture::GetStaticMetaClass(), cooked)) return false;
  zCResourceHandle handle;
  zCreateTexture(handle, zCUInt2{width, height}, 0);
  zCTexture* made = zTextureOf(handle);
  paint(made->LockPixels());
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

// --- The game's interface pictures

// A stream name's path under its archive folder: its folders joined by '/'.
std::string StreamPath(std::string stream) {
  std::replace(stream.begin(), stream.end(), '\\', '/');
  return stream;
}

void PaintTitleLetters(zUInt8* rgba, zUInt32 width, zUInt32 height);

constexpr zUInt32 kFrameInset = 6;
constexpr zUInt32 kFrameThickness = 4;

void PaintPicture(zUInt8* rgba, const zSSamplePictureFamily& family) {
  const zUInt32 w = family.m_uWidth, h = family.m_uHeight;
  for (zUInt32 i = 0; i < w * h; ++i) std::memcpy(rgba + i * 4, family.m_aColour, 4);
  if (family.m_eLook == zESamplePictureLook::Flat) return;
  const zUInt8 frame[4] = {zUInt8(family.m_aColour[0] / 2), zUInt8((family.m_aColour[1] + 255) / 2),
                           zUInt8((family.m_aColour[2] + 237) / 2), 255};
  for (zUInt32 y = kFrameInset; y + kFrameInset < h; ++y) {
    for (zUInt32 x = kFrameInset; x + kFrameInset < w; ++x) {
      const bool line = x < kFrameInset + kFrameThickness || x + kFrameInset + kFrameThickness >= w ||
                        y < kFrameInset + kFrameThickness || y + kFrameInset + kFrameThickness >= h;
      if (line) std::memcpy(rgba + (y * w + x) * 4, frame, 4);
    }
  }
  if (family.m_eLook == zESamplePictureLook::Title) PaintTitleLetters(rgba, w, h);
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
    {"UI_MenuProfilMain_Panel.png", {34, 58, 96, 255}, 520, 160, zESamplePictureLook::Framed},
    {"UI_MenuProfil.png", {22, 34, 62, 255}, 688, 956, zESamplePictureLook::Framed},
    {"UI_MenuProfilCreate_Panel.png", {34, 58, 96, 255}, 512, 288, zESamplePictureLook::Framed},
    // The pause mask covers the whole UI canvas of a 4:3 or 5:4 screen (1440 units high), so that
    // the pause panel, the window boards and the message panels it holds lie in it and get the
    // pointer.
    {"pause-mask.png", {0, 0, 0, 150}, 1920, 1440, zESamplePictureLook::Flat, true},
    // The pause panel holds its two rows of three 512 x 96 tabs; the window boards hold the
    // 1280 x 976 option window at (80, 64) with the same margins round it.
    {"UI_PauseMenuPanel.png", {40, 50, 80, 255}, 1664, 416},
    // The game-over boards hold their title, and their reason, tip and two buttons, at the places
    // the run screen gives them.
    {"UI_GameOver_panel_up.png", {70, 24, 24, 255}, 1920, 288, zESamplePictureLook::Framed},
    {"UI_GameOver_panel_down.png", {70, 24, 24, 255}, 1920, 960, zESamplePictureLook::Framed},
    {"Portrait\\", {160, 120, 90, 255}, 64, 64},
    // The message panels hold their portraits, texts and buttons at the places the HUD gives them.
    {"UI_InGame_Message_Floating.png", {30, 60, 120, 255}, 764, 232},
    {"UI_InGame_Message.png", {60, 30, 120, 255}, 800, 240},
    {"Intro\\Story-panel.png", {100, 70, 30, 255}, 830, 212},
    // The score board holds its rows down to the Continue button (1312 + 96 units), the identity
    // card its grade picture and three lines; the big stars tell lit from unlit by colour.
    {"ScoreScreen\\UI_ScoreScreen.png", {30, 90, 60, 255}, 864, 1440, zESamplePictureLook::Framed},
    {"ScoreScreen\\id_card.png", {90, 60, 30, 255}, 720, 240, zESamplePictureLook::Framed},
    {"icon-profil-star-big-off.png", {70, 70, 80, 255}, 64, 64},
    {"icon-profil-star-big.png", {250, 210, 40, 255}, 64, 64},
    // A weapon's module card shows its own top colour, which a test looks for.
    {"Mission&Crew\\module_panel_top_weapon.png", {210, 70, 40, 255}, 544, 360},
    {"HelpBook\\UI_HelpBook_panel.png", {48, 40, 70, 255}, 1440, 1104, zESamplePictureLook::Framed},
    // The help book's track page, the one it opens on, in a colour of its own.
    {"HelpBook\\UI_HelpBook_02_RunTrack.png", {120, 70, 200, 255}, 64, 32},
    {"UI_inGame_Logbook_panel.png", {40, 64, 56, 255}, 1440, 1104, zESamplePictureLook::Framed},
    {"Mission&Crew\\UI_Logbook_panel.png", {56, 64, 40, 255}, 1440, 1104, zESamplePictureLook::Framed},
    {"Buttons\\UI_FloatingButton_1Selected", {70, 140, 240, 255}, 32, 32},
    {"Buttons\\UI_FloatingButton_4Disabled", {70, 78, 96, 255}, 32, 32},
    {"Buttons\\UI_SolidButton_1Selected", {230, 60, 200, 255}, 32, 32},
    // The run console: the bottom board holds the category buttons, the counters and the
    // container grid at the places the console gives them.
    {"NewPanel\\pupitre-haut", {40, 60, 90, 255}, 1280, 96},
    {"NewPanel\\pupitre-bas", {30, 80, 100, 255}, 1280, 160},
    {"NewPanel\\bord-", {60, 50, 80, 255}, 160, 320},
    // The mission panels, a colour each, so that a test finds the one shown; the cursors on them.
    {"NewPanel\\pupitre-ranking", {120, 40, 140, 255}, 64, 16},
    {"NewPanel\\pupitre-objective", {140, 90, 30, 255}, 64, 16},
    {"NewPanel\\Cursor-", {240, 240, 120, 255}, 32, 32},
    {"NewPanel\\container-light", {250, 220, 40, 255}, 24, 18},
    {"NewPanel\\container", {60, 70, 90, 255}, 24, 18},
    {"NewPanel\\filet-timer", {30, 120, 110, 255}, 112, 100},
    {"NewPanel\\filet-boulon", {110, 80, 40, 255}, 272, 104},
    // The warm-up boards hold their labels, stars, buttons and the description card at the places
    // the warm-up gives them.
    {"Warmup\\warmup-top-panel", {70, 40, 20, 255}, 1920, 160},
    {"Warmup\\warmup-bottom-panel", {90, 40, 110, 255}, 1700, 240},
    {"Warmup\\warmup-bottom-right-panel", {20, 90, 60, 255}, 600, 340},
    {"WarmUp\\warmup_module_panel", {50, 50, 110, 255}, 608, 784},
    // The hex menu: its slots and ring buttons, the key picto on their rims, the stat pictos.
    {"Buttons\\UI_HexMenuButton_5Empty", {90, 30, 30, 255}, 100, 87},
    {"Buttons\\UI_HexMenuButton", {40, 160, 120, 255}, 100, 87},
    {"HexButtons\\icone-touche-clavier", {200, 200, 200, 255}, 40, 30},
    {"Pictos24x24\\", {30, 170, 170, 255}, 24, 24},
    {"Pictos48x48\\", {30, 120, 170, 255}, 48, 48},
    {"SimpleTooltip.png", {20, 30, 50, 255}, 512, 256},
    {"Buttons\\", {40, 90, 200, 255}, 32, 32},
    {"HexIcons\\", {220, 180, 30, 255}, 32, 32},          {"Pictos32x32\\", {30, 170, 70, 255}, 32, 32},
    {"PictosHex128x96\\", {170, 40, 40, 255}, 32, 24},    {"PictosHex80x80\\", {120, 60, 160, 255}, 32, 32},
    {"Mission&Crew\\", {20, 140, 140, 255}, 32, 32},      {"PictosActions56x56\\", {230, 120, 20, 255}, 32, 32},
    {"ShipGridPictos\\", {90, 90, 30, 255}, 32, 32},      {"ToolTip\\", {250, 250, 250, 255}, 32, 32},
    {"HelpBook\\", {60, 60, 60, 255}, 64, 32},            {"Companies-Logo\\", {200, 60, 140, 255}, 32, 32},
    {"Communication\\", {10, 40, 90, 255}, 32, 32},       {"Pictos80x80\\", {150, 220, 90, 255}, 32, 32},
    // The entity groups' icon sets hold the count label ("x3" at the top left, 52 x 28 UI units):
    // at 64 units it fits; each set in a colour of its own, so that a test tells a group's set from
    // the ships'.
    {"OffScreenIcons\\UI_Offscreen_Neutral_", {60, 210, 120, 255}, 64, 64},
    {"OffScreenIcons\\UI_Offscreen_BigNeutral_", {230, 160, 40, 255}, 64, 64},
    {"OffScreenIcons\\", {250, 70, 70, 255}, 32, 32},     {"Tutorial\\", {70, 200, 250, 255}, 32, 32},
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

// The library's UI texture slots that the hexes' indicators and the hex menu read, with the
// pictures the sample binds to them.
constexpr struct {
  zInt32 m_iSlot;
  const char* m_pszStream;
} kLibraryUiPictures[] = {
    {6, "UI\\Indicators\\hexnut.png"},
    {7, "UI\\Indicators\\power.png"},
    {8, "UI\\Indicators\\cooldown.png"},
    {11, "UI\\Indicators\\indicator-back.png"},
    {12, "UI\\Indicators\\indicator-front.png"},
    {13, "UI\\Indicators\\indicator-arrow.png"},
    {19, "UI\\Indicators\\low-life-alarm.png"},
    {20, "UI\\Indicators\\low-life-alarm-back.png"},
};

std::string PictureFile(const std::string& stream) { return "White/Ui/" + StreamPath(stream.substr(3)); }

bool WriteGamePictureSources(zSSampleWriter& w) {
  for (const std::string& stream : zGamePictureStreams()) {
    const zSSamplePictureFamily& family = zSamplePictureFamilyOf(stream);
    if (!WriteTextureSource(w, PictureFile(stream), family.m_uWidth, family.m_uHeight,
                            [&](zUInt8* rgba) { PaintPicture(rgba, family); }, zESampleFileKind::GamePicture))
      return false;
  }
  return true;
}

bool WriteCookedGamePictures(zSSampleWriter& w) {
  for (const std::string& stream : zGamePictureStreams()) {
    const zSSamplePictureFamily& family = zSamplePictureFamilyOf(stream);
    if (!WriteCookedTexture(w, "White", stream.c_str(), family.m_uWidth, family.m_uHeight,
                            [&](zUInt8* rgba) { PaintPicture(rgba, family); },
                            family.m_bBlend ? zTEXTURE_ALPHA_BLEND : zTEXTURE_ALPHA_OPAQUE,
                            zESampleFileKind::CookedGamePicture))
      return false;
  }
  return true;
}

// --- The system font

// The engine's fallback font: 3 x 5 pixel glyphs, white on transparent, in 4 x 6 cells of a
// 64 x 64 page. Lower-case letters share the capitals' pictures.
struct zSSampleGlyph {
  char m_cChar;
  const char* m_pszRows;  // five rows of three pixels, '#' set
};
constexpr zSSampleGlyph kSystemGlyphs[] = {
    {' ', "..............."}, {'0', "####.##.##.####"}, {'1', ".#.##..#..#.###"}, {'2', "###..#####..###"},
    {'3', "###..#.##..####"}, {'4', "#.##.####..#..#"}, {'5', "####..###..####"}, {'6', "####..####.####"},
    {'7', "###..#.#..#..#."}, {'8', "####.#####.####"}, {'9', "####.####..####"}, {'A', ".#.#.#####.##.#"},
    {'B', "##.#.###.#.###."}, {'C', ".###..#..#...##"}, {'D', "##.#.##.##.###."}, {'E', "####..##.#..###"},
    {'F', "####..##.#..#.."}, {'G', ".###..#.##.#.##"}, {'H', "#.##.#####.##.#"}, {'I', "###.#..#..#.###"},
    {'J', "..#..#..##.#.#."}, {'K', "#.##.###.#.##.#"}, {'L', "#..#..#..#..###"}, {'M', "#.########.##.#"},
    {'N', "##.#.##.##.##.#"}, {'O', ".#.#.##.##.#.#."}, {'P', "##.#.###.#..#.."}, {'Q', ".#.#.##.###..##"},
    {'R', "##.#.###.#.##.#"}, {'S', ".###...#...###."}, {'T', "###.#..#..#..#."}, {'U', "#.##.##.##.####"},
    {'V', "#.##.##.##.#.#."}, {'W', "#.##.########.#"}, {'X', "#.##.#.#.#.##.#"}, {'Y', "#.##.#.#..#..#."},
    {'Z', "###..#.#.#..###"}, {'.', ".............#."}, {',', "..........#.#.."}, {':', "....#.....#...."},
    {';', "....#.....#.#.."}, {'!', ".#..#..#.....#."}, {'?', "##...#.#.....#."}, {'-', "......###......"},
    {'+', "....#.###.#...."}, {'\'', ".#..#.........."}, {'"', "#.##.#........."}, {'(', "..#.#..#..#...#"},
    {')', "#...#..#..#.#.."}, {'/', "..#..#.#.#..#.."}, {'_', "............###"}, {'=', "...###...###..."},
    {'%', "#.#..#.#.#..#.#"}, {'*', "...#.#.#.#.#..."}, {'<', "..#.#.#...#...#"}, {'>', "#...#...#.#.#.."},
    {'#', "#.####.#.####.#"}, {'$', ".###.#.#.#.###."}, {'&', ".#.#.#.#.#.#.##"}, {'@', "####.####..###."},
    {'[', "##.#..#..#..##."}, {'\\', "#..#...#...#..#"}, {']', ".##..#..#..#.##"}, {'^', ".#.#.#........."},
    {'`', "#...#.........."}, {'{', ".###..#.#.#..##"}, {'|', ".#..#..#..#..#."}, {'}', "##...#.#.#..##."},
    {'~', "...##.#.##....."}, {char(0xA3), ".##.#.###.#.###"},
};
// The game's name in the system font's glyphs, each pixel a square of the scale, centred; the
// space falls on the picture's centre.
void PaintTitleLetters(zUInt8* rgba, zUInt32 width, zUInt32 height) {
  constexpr const char* kName = "VOID HAUL";
  constexpr zUInt32 kScale = 16;
  constexpr zUInt8 kGold[4] = {242, 209, 66, 255};
  const zUInt32 count = zUInt32(std::strlen(kName));
  const zUInt32 textWidth = (count * 4 - 1) * kScale, textHeight = 5 * kScale;
  if (textWidth > width || textHeight > height) return;
  const zUInt32 left = (width - textWidth) / 2, top = (height - textHeight) / 2;
  for (zUInt32 c = 0; c < count; ++c) {
    const zSSampleGlyph* glyph = nullptr;
    for (const zSSampleGlyph& g : kSystemGlyphs)
      if (g.m_cChar == kName[c]) glyph = &g;
    if (!glyph) continue;
    for (zUInt32 i = 0; i < 15 && glyph->m_pszRows[i]; ++i) {
      if (glyph->m_pszRows[i] != '#') continue;
      const zUInt32 x0 = left + (c * 4 + i % 3) * kScale, y0 = top + i / 3 * kScale;
      for (zUInt32 y = y0; y < y0 + kScale; ++y)
        for (zUInt32 x = x0; x < x0 + kScale; ++x) std::memcpy(rgba + (y * width + x) * 4, kGold, 4);
    }
  }
}

constexpr zUInt32 kFontPage = 64;
constexpr zUInt32 kFontCellWidth = 4;
constexpr zUInt32 kFontCellHeight = 6;

// A font's page at a whole glyph scale: each glyph pixel becomes a square of that many. The
// glyphs fill five rows of cells, half the unscaled page's height.
zUInt32 FontPageWidth(zUInt32 scale) { return kFontPage * scale; }
zUInt32 FontPageHeight(zUInt32 scale) { return scale == 1 ? kFontPage : kFontPage / 2 * scale; }

void PaintSystemFont(zUInt8* rgba, zUInt32 scale) {
  const zUInt32 width = FontPageWidth(scale);
  std::memset(rgba, 0, std::size_t(width) * FontPageHeight(scale) * 4);
  zUInt32 cell = 0;
  for (const zSSampleGlyph& glyph : kSystemGlyphs) {
    const zUInt32 x0 = cell % 16 * kFontCellWidth, y0 = cell / 16 * kFontCellHeight + 1;
    const std::size_t n = std::strlen(glyph.m_pszRows);
    for (zUInt32 i = 0; i < 15 && i < n; ++i) {
      if (glyph.m_pszRows[i] != '#') continue;
      for (zUInt32 y = (y0 + i / 3) * scale; y < (y0 + i / 3 + 1) * scale; ++y) {
        zUInt8* p = rgba + (std::size_t(y) * width + (x0 + i % 3) * scale) * 4;
        std::memset(p, 255, std::size_t(scale) * 4);
      }
    }
    ++cell;
  }
}

// The fonts the generator writes: the engine's system font and the game's four glow fonts, which
// stand in with the system font's glyphs on a page of their own until the game's own lettering
// comes.
struct zSSampleFont {
  const char* m_pszArchive;
  const char* m_pszFolder;  // inside the archive, '/' ending; empty for the archive's top
  const char* m_pszName;    // the file name without its ending
  const char* m_pszFace;
  zUInt32 m_uScale = 1;  // of the system font's glyphs
};
const zSSampleFont kFonts[] = {
    {"ui", "", "SystemFont", "Void Haul System"},
    {"Font", "VoidHaul/Glow/", "VoidHaul_Glow_22", "Void Haul Glow 22"},
    {"Font", "VoidHaul/Glow/", "VoidHaul_Glow_25", "Void Haul Glow 25"},
    {"Font", "VoidHaul/Glow/", "VoidHaul_Glow_30", "Void Haul Glow 30"},
    {"Font", "VoidHaul/Glow/", "VoidHaul_Glow_45", "Void Haul Glow 45"},
};

// The HUD's fonts draw the system font's glyphs large enough to read at their screen height: a
// size further down the slots (smaller in the game) one step smaller.
zUInt32 HudFontScale(int size, int height) {
  const zUInt32 base = height >= 1440 ? 4 : height >= 1080 ? 3 : height >= 720 ? 2 : 1;
  return size >= 4 && base > 1 ? base - 1 : base;
}

// The HUD's fonts, named after the content library's font slots: style, size, screen height.
struct zSHudFontNames {
  std::vector<std::string> m_asFolders, m_asNames, m_asFaces;
  std::vector<zUInt32> m_auScales;
  zSHudFontNames() {
    for (const char* style : {"Glow", "Rough"})
      for (int size = 1; size <= 5; ++size)
        for (int height : {600, 720, 1080, 1440}) {
          m_asFolders.push_back(std::string("VoidHaul/") + style + "/");
          m_asNames.push_back(std::string("VoidHaul_") + style + "_T" + std::to_string(size) + "_" + std::to_string(height));
          m_asFaces.push_back(std::string("Void Haul ") + style + " T" + std::to_string(size) + " " + std::to_string(height));
          m_auScales.push_back(HudFontScale(size, height));
        }
  }
};

const zSHudFontNames& HudFontNames() {
  static const zSHudFontNames kNames;
  return kNames;
}

const std::vector<zSSampleFont>& SampleFonts() {
  static const std::vector<zSSampleFont> kAll = [] {
    std::vector<zSSampleFont> all(std::begin(kFonts), std::end(kFonts));
    const zSHudFontNames& hud = HudFontNames();
    for (size_t i = 0; i < hud.m_asNames.size(); ++i)
      all.push_back({"Font", hud.m_asFolders[i].c_str(), hud.m_asNames[i].c_str(), hud.m_asFaces[i].c_str(),
                     hud.m_auScales[i]});
    return all;
  }();
  return kAll;
}

std::string FontText(const zSSampleFont& font) {
  const zUInt32 k = font.m_uScale;
  const auto n = [k](zUInt32 v) { return std::to_string(v * k); };
  std::string chars;
  zUInt32 count = 0, cell = 0;
  auto add = [&](int id, zUInt32 at) {
    chars += "char id=" + std::to_string(id) + " x=" + n(at % 16 * kFontCellWidth) + " y=" +
             n(at / 16 * kFontCellHeight + 1) + " width=" + n(3) + " height=" + n(5) + " xoffset=0 yoffset=" + n(1) +
             " xadvance=" + n(4) + " page=0 chnl=15\n";
    ++count;
  };
  for (const zSSampleGlyph& glyph : kSystemGlyphs) {
    add(zUInt8(glyph.m_cChar), cell);
    if (glyph.m_cChar >= 'A' && glyph.m_cChar <= 'Z') add(glyph.m_cChar - 'A' + 'a', cell);
    ++cell;
  }
  return std::string("info face=\"") + font.m_pszFace + "\" size=" + n(6) + " bold=0 italic=0\n" +
         "common lineHeight=" + n(7) + " base=" + n(6) + " scaleW=" + std::to_string(FontPageWidth(k)) +
         " scaleH=" + std::to_string(FontPageHeight(k)) + " pages=1 packed=0\n" + "page id=0 file=\"" +
         font.m_pszName + "_0.png\"\n" + "chars count=" + std::to_string(count) + "\n" + chars;
}

// Inside the archive's folder: "<folder><name><ending>".
std::string FontStream(const zSSampleFont& font, const char* ending) {
  return std::string(font.m_pszFolder) + font.m_pszName + ending;
}

bool WriteFonts(zSSampleWriter& w) {
  for (const zSSampleFont& font : SampleFonts()) {
    const std::string folder = std::string(font.m_pszArchive) + "/";
    const std::string text = folder + FontStream(font, ".fnt");
    if (!w.MakeFolderOf(text) || !w.WriteText(text, FontText(font), zESampleFileKind::Font)) return false;
    zSRgbaImage image;
    zResizeRgbaImage(FontPageWidth(font.m_uScale), FontPageHeight(font.m_uScale), image);
    PaintSystemFont(image.m_pData, font.m_uScale);
    const std::string page = folder + FontStream(font, "_0.png");
    if (!zSaveImageFile(image, ViewOf(w.Full(page)))) return w.Fail(page, "could not be written");
    w.Record(page, zESampleFileKind::FontPage);
  }
  return true;
}

// An archive's stream name: its folders joined by '\'.
std::string StreamName(std::string path) {
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

bool WriteCookedFontPages(zSSampleWriter& w) {
  for (const zSSampleFont& font : SampleFonts()) {
    const std::string page = StreamName(FontStream(font, "_0.png"));
    if (!WriteCookedTexture(w, font.m_pszArchive, page.c_str(), FontPageWidth(font.m_uScale),
                            FontPageHeight(font.m_uScale),
                            [&](zUInt8* rgba) { PaintSystemFont(rgba, font.m_uScale); }, zTEXTURE_ALPHA_BLEND,
                            zESampleFileKind::CookedFontPage))
      return false;
    // The font's cooked copy is its text, copied by the font's first load.
    std::string cookedFont;
    const std::string text = StreamName(FontStream(font, ".fnt"));
    if (!w.CookedPathOf(font.m_pszArchive, text.c_str(), *zCFont::GetStaticMetaClass(), cookedFont)) return false;
    zCResourceHandle loaded;
    zGetFont(loaded, zCResourceRef(zCStringView::FromSz(font.m_pszArchive), ViewOf(text), zCFont::GetStaticMetaClass()));
    loaded.Release();
    zGetFontManager().PurgeUnusedAll(false);
    zGetTextureManager().PurgeUnusedAll(false);
    if (!zIsFile(ViewOf(w.Full(cookedFont)))) return w.Fail(cookedFont, "could not be written");
    w.Record(cookedFont, zESampleFileKind::CookedFont);
  }
  return true;
}

// --- Materials

// The lit sample shader of the program's render module: the diffuse texture under the level's lights.
constexpr const char* kLitShader = "lit.cg.px";
// The lens flares' shader: the flare picture added to the frame.
constexpr const char* kLensFlareShader = "LensFlare.cg.px";
// Unlit: the texture times the vertex colour, as the run's shapes built in code carry their colours.
constexpr const char* kVertexColourShader = "u_DiffuseVxColor.cg.px";
// The hexes' body: texture, livery mask, power and impact glow, ghost colour.
constexpr const char* kHexBodyShader = "HexBody.cg.px";
constexpr const char* kBuildingHexMaterial = "BuildingHex.mat.zt";
// The shield's sphere: the vertex colour blended over the scene by the shield's opacity.
constexpr const char* kShieldSphereShader = "ShieldSphere.cg.px";
constexpr const char* kShieldSphereMaterial = "ShieldSphere.mat.zt";
constexpr const char* kHologramMaterial = "Hologram.mat.zt";

struct zSSampleMaterial {
  const char* m_pszArchive;
  const char* m_pszName;
  const char* m_pszShader;
  const char* m_pszTextureArchive;
  const char* m_pszTexture;
  zCColor m_cDiffuse;
  zFloat m_fSpecIntensity;
  zUInt32 m_eAlphaMode;
  zUInt32 m_eFaceCulling;
};
// The lens settings name "samples/Lens1.mat.zt" as their default material: a level's flare finds it.
// Flare quads turn either way, so the flare material draws both faces.
const zSSampleMaterial kFixedMaterials[] = {
    {"Materials", "Hull.mat.zt", kLitShader, "Textures", "Hull.png", zCColor(0.9f, 0.92f, 1.0f, 1.0f), 1.0f,
     zMATERIAL_ALPHA_OPAQUE, 2},
    {"Materials", "Rock.mat.zt", kLitShader, "Textures", "Rock.png", zCColor(1.0f, 1.0f, 1.0f, 1.0f), 0.2f,
     zMATERIAL_ALPHA_OPAQUE, 2},
    {"samples", "Lens1.mat.zt", kLensFlareShader, "samples", "Flare.png", zCColor(1.0f, 1.0f, 1.0f, 1.0f), 1.0f,
     zMATERIAL_ALPHA_ADDITIVE, 0},
    // The content library's slots 0 and 1: the hexes' body and the see-through look of previews.
    {"Materials", kBuildingHexMaterial, kHexBodyShader, "Textures", "Hull.png", zCColor(1.0f, 1.0f, 1.0f, 1.0f), 0.0f,
     zMATERIAL_ALPHA_OPAQUE, 2},
    {"Materials", kHologramMaterial, kHexBodyShader, "Textures", "Hull.png", zCColor(1.0f, 1.0f, 1.0f, 1.0f), 0.0f,
     zMATERIAL_ALPHA_BLEND, 2},
    {"Materials", kShieldSphereMaterial, kShieldSphereShader, "Textures", "ShieldSphere.png", zCColor(1.0f, 1.0f, 1.0f, 1.0f),
     0.0f, zMATERIAL_ALPHA_BLEND, 2},
};

// The content library's material slots from 2 on (0 and 1 are the building hex and the hologram):
// "Materials/Run<slot name, its words capitalised and joined>.mat.zt", blended over the scene from both faces.
constexpr zUInt32 kFirstRunMaterial = 2;
std::string RunMaterialName(zUInt32 slot) {
  std::string name = "Run";
  const zCStringView slotName = zVhLibraryMaterialNames[slot];
  bool wordStart = true;
  for (const char c : std::string(slotName.GetText(), slotName.GetLength())) {
    if (c != ' ') name += wordStart ? char(std::toupper(static_cast<unsigned char>(c))) : c;
    wordStart = c == ' ';
  }
  return name + ".mat.zt";
}

const char* RunMaterialTexture(const std::string& name) {
  if (name.find("DotLine") != std::string::npos || name.find("Chain") != std::string::npos) return "RunDots.png";
  if (name.find("arrow") != std::string::npos || name.find("Orientation") != std::string::npos) return "RunArrow.png";
  return "RunBand.png";
}

const std::vector<zSSampleMaterial>& SampleMaterials() {
  static const std::vector<std::string> s_names = [] {
    std::vector<std::string> names;
    for (zUInt32 slot = kFirstRunMaterial; slot < std::size(zVhLibraryMaterialNames); ++slot)
      names.push_back(RunMaterialName(slot));
    return names;
  }();
  static const std::vector<zSSampleMaterial> s_materials = [] {
    std::vector<zSSampleMaterial> materials(std::begin(kFixedMaterials), std::end(kFixedMaterials));
    for (const std::string& name : s_names)
      materials.push_back({"Materials", name.c_str(), kVertexColourShader, "Textures", RunMaterialTexture(name),
                           zCColor(1.0f, 1.0f, 1.0f, 1.0f), 0.0f, zMATERIAL_ALPHA_BLEND, 0});
    return materials;
  }();
  return s_materials;
}

bool WriteMaterials(zSSampleWriter& w) {
  for (const zSSampleMaterial& spec : SampleMaterials()) {
    zCResourceHandle handle;
    zGetMaterial(handle, zCResourceRef(">DYN"_zl, zEmptyViewA, zCMaterial::GetStaticMetaClass()));
    zCMaterial* material = zMaterialOf(handle);
    material->m_eAlphaMode = spec.m_eAlphaMode;
    material->m_eFaceCulling = spec.m_eFaceCulling;
    material->m_cDiffuse = spec.m_cDiffuse;
    material->m_fSpecIntensityMul = spec.m_fSpecIntensity;
    material->SetShaderRef(zCResourceRef("shaders"_zl, zCStringView::FromSz(spec.m_pszShader), zCShader::GetStaticMetaClass()));
    zGetTexture(material->m_ahTextures[zMATERIAL_SLOT_DIFFUSE],
                zCResourceRef(zCStringView::FromSz(spec.m_pszTextureArchive), zCStringView::FromSz(spec.m_pszTexture),
                              zCTexture::GetStaticMetaClass()),
                zMATERIAL_TEXTURE_OPTIONS);
    zCString text;
    const bool saved = material->SaveToText(text);
    material->ReleaseContent();
    zIResource* resource = handle.Peek();
    handle.Release();
    zGetMaterialManager().DestroyOne(resource);
    const std::string path = std::string(spec.m_pszArchive) + "/" + spec.m_pszName;
    if (!saved) return w.Fail(path, "could not be saved");
    if (!w.WriteText(path, StdOf(text), zESampleFileKind::Material)) return false;
  }
  return true;
}

// Each material read once through the material manager, which writes its cooked copy as it does
// on the program's first start.
bool CookMaterials(zSSampleWriter& w) {
  for (const zSSampleMaterial& spec : SampleMaterials()) {
    std::string cooked;
    if (!w.CookedPathOf(spec.m_pszArchive, spec.m_pszName, *zCMaterial::GetStaticMetaClass(), cooked)) return false;
    zCResourceHandle handle;
    zGetMaterial(handle, zCResourceRef(zCStringView::FromSz(spec.m_pszArchive), zCStringView::FromSz(spec.m_pszName),
                                       zCMaterial::GetStaticMetaClass()));
    const bool read = handle.Peek() && !handle.Peek()->HoldsDefaultContent();
    handle.Release();
    if (!read || !zIsFile(ViewOf(w.Full(cooked)))) return w.Fail(cooked, "was not cooked");
    w.Record(cooked, zESampleFileKind::CookedMaterial);
  }
  return true;
}

// --- Meshes

// Appends a flat quad a-b-c-d with its texture coordinates; front faces wind counter-clockwise seen
// from outside, as the renderer culls.
void AddQuad(zSTriangleMesh& mesh, const zCVec3 (&p)[4], const zCVec2 (&uv)[4]) {
  const zUInt base = mesh.m_aVertices.GetCount();
  for (int i = 0; i < 4; ++i) {
    zSVertex v;
    v.m_v3Position = p[i];
    v.m_v2TexCoord = uv[i];
    mesh.m_aVertices.Append(v);
  }
  zSTriangle first{base, base + 1, base + 2};
  zSTriangle second{base, base + 2, base + 3};
  mesh.m_aTriangles.Append(first);
  mesh.m_aTriangles.Append(second);
}

// A hexagonal prism standing on its axis, its two rims bevelled: flat faces with their own vertices,
// so that every face is lit evenly.
void BuildBevelledHexPrism(zSTriangleMesh& mesh) {
  const float radius = 1.0f, half = 0.3f, bevel = 0.08f;
  auto corner = [](float r, int k, float y) {
    const double a = kPi / 3.0 * k;
    return zCVec3(float(r * std::cos(a)), y, float(r * std::sin(a)));
  };
  auto capUv = [](const zCVec3& p) { return zCVec2(0.5f + 0.5f * p.m_fX, 0.5f + 0.5f * p.m_fZ); };
  const float inner = radius - bevel;
  // The rings from top to bottom: cap rim, bevel foot, wall foot, bottom cap rim.
  const float ringRadius[4] = {inner, radius, radius, inner};
  const float ringY[4] = {half, half - bevel, -half + bevel, -half};
  for (int k = 0; k < 6; ++k) {
    for (int ring = 0; ring < 3; ++ring) {
      const zCVec3 p[4] = {corner(ringRadius[ring], k, ringY[ring]), corner(ringRadius[ring], k + 1, ringY[ring]),
                           corner(ringRadius[ring + 1], k + 1, ringY[ring + 1]), corner(ringRadius[ring + 1], k, ringY[ring + 1])};
      const float u0 = k / 6.0f, u1 = (k + 1) / 6.0f;
      const float v0 = (half - ringY[ring]) / (2 * half), v1 = (half - ringY[ring + 1]) / (2 * half);
      const zCVec2 uv[4] = {zCVec2(u0, v0), zCVec2(u1, v0), zCVec2(u1, v1), zCVec2(u0, v1)};
      AddQuad(mesh, p, uv);
    }
  }
  // The caps as fans of four quads' worth of triangles around their centres.
  for (int side = 0; side < 2; ++side) {
    const float y = side == 0 ? half : -half;
    const zUInt base = mesh.m_aVertices.GetCount();
    zSVertex centre;
    centre.m_v3Position = zCVec3(0.0f, y, 0.0f);
    centre.m_v2TexCoord = capUv(centre.m_v3Position);
    mesh.m_aVertices.Append(centre);
    for (int k = 0; k < 6; ++k) {
      zSVertex v;
      v.m_v3Position = corner(inner, k, y);
      v.m_v2TexCoord = capUv(v.m_v3Position);
      mesh.m_aVertices.Append(v);
    }
    for (zUInt k = 0; k < 6; ++k) {
      const zUInt a = base + 1 + k, b = base + 1 + (k + 1) % 6;
      // The top cap faces up, the bottom one down: their windings are opposite.
      zSTriangle t = side == 0 ? zSTriangle{base, b, a} : zSTriangle{base, a, b};
      mesh.m_aTriangles.Append(t);
    }
  }
}

// A sphere of rings x segments quads (the poles' fans of triangles), its texture coordinates along
// the segments and rings; the vertex of each unit direction is placed by the given function.
template <class TPlace>
void BuildUvSphere(zSTriangleMesh& mesh, int rings, int segments, TPlace place) {
  for (int i = 0; i <= rings; ++i) {
    const double theta = kPi * i / rings;
    for (int j = 0; j <= segments; ++j) {
      const double phi = 2 * kPi * j / segments;
      const double x = std::sin(theta) * std::cos(phi), y = std::cos(theta), z = std::sin(theta) * std::sin(phi);
      zSVertex v;
      place(v, x, y, z);
      v.m_v2TexCoord = zCVec2(float(j) / segments, float(i) / rings);
      mesh.m_aVertices.Append(v);
    }
  }
  for (int i = 0; i < rings; ++i) {
    for (int j = 0; j < segments; ++j) {
      const zUInt a = zUInt(i * (segments + 1) + j), b = a + 1, c = a + segments + 1, d = c + 1;
      if (i != 0) mesh.m_aTriangles.Append(zSTriangle{a, b, c});
      if (i != rings - 1) mesh.m_aTriangles.Append(zSTriangle{b, d, c});
    }
  }
}

// A sphere whose radius wanders with value noise of the position, as a small asteroid. The noise is
// a function of the position, so the vertices of the texture seam stay together.
void BuildNoisySphere(zSTriangleMesh& mesh) {
  BuildUvSphere(mesh, 16, 24, [](zSVertex& v, double x, double y, double z) {
    const double bump = 0.18 * zInterpolatedNoise2(float(x * 2.5 + 7.0), float(y * 2.5 + z * 1.5 + 7.0)) +
                        0.08 * zInterpolatedNoise2(float(z * 5.0 + 13.0), float(x * 5.0 - y * 3.0 + 13.0));
    const double r = 1.0 + bump;
    v.m_v3Position = zCVec3(float(x * r), float(y * r), float(z * r));
  });
}

// The shield's unit sphere, smooth, in the shield's pale blue.
void BuildShieldSphere(zSTriangleMesh& mesh) {
  BuildUvSphere(mesh, 12, 24, [](zSVertex& v, double x, double y, double z) {
    v.m_v3Position = zCVec3(float(x), float(y), float(z));
    v.m_oColor = zCColor(0.35f, 0.75f, 1.0f, 1.0f);
  });
}

// A small dart of a starfighter, its nose along +z: a flat belly, a raised spine and two swept wings.
void BuildStarfighter(zSTriangleMesh& mesh) {
  const zCVec3 points[] = {{0.0f, 0.0f, 1.2f},   {-1.0f, 0.0f, -0.8f}, {1.0f, 0.0f, -0.8f},
                           {0.0f, 0.35f, -0.5f}, {0.0f, -0.15f, -0.5f}, {0.0f, 0.0f, -0.7f}};
  // Each face has its own three vertices, so that the computed normals stay flat.
  const zUInt faces[][3] = {{0, 1, 3}, {0, 3, 2}, {0, 4, 1}, {0, 2, 4}, {1, 5, 3}, {3, 5, 2}, {1, 4, 5}, {2, 5, 4}};
  for (const auto& face : faces) {
    const zUInt base = mesh.m_aVertices.GetCount();
    for (const zUInt corner : face) {
      zSVertex v;
      v.m_v3Position = points[corner];
      v.m_v2TexCoord = zCVec2(0.5f + 0.5f * points[corner].m_fX, 0.5f + 0.4f * points[corner].m_fZ);
      mesh.m_aVertices.Append(v);
    }
    mesh.m_aTriangles.Append(zSTriangle{base, base + 2, base + 1});
  }
}

// A named point of a sample geometry: where a starfighter's shots leave and its trail starts. On a
// bone, the place is in the bone's frame and the point follows the bone.
struct zSSampleNamedPoint {
  const char* m_pszName;
  zCVec3 m_v3Position;
  const char* m_pszBone = nullptr;
};

// A bone of a sample model: its parent's index (-1 for the root) and its place in the bind pose,
// which turns nothing.
struct zSSampleBone {
  const char* m_pszName;
  zInt32 m_iParent;
  zCVec3 m_v3At;
};

// Every vertex from the first on follows the one bone fully.
void SkinTo(zSTriangleMesh& mesh, zUInt from, zUInt8 bone) {
  for (zUInt i = from; i < mesh.m_aVertices.GetCount(); ++i) {
    zSVertex& v = mesh.m_aVertices[i];
    v.m_aSkinBones[0] = bone;
    v.m_aSkinWeights[0] = 1.0f;
  }
}

// One flat triangle of its own three vertices (so that its normals stay flat): the corners named
// a-b-c clockwise seen from outside, stored in the sample meshes' winding.
void AddFlatTriangle(zSTriangleMesh& mesh, const zCVec3& a, const zCVec3& b, const zCVec3& c) {
  const zUInt base = mesh.m_aVertices.GetCount();
  for (const zCVec3& p : {a, b, c}) {
    zSVertex v;
    v.m_v3Position = p;
    v.m_v2TexCoord = zCVec2(0.5f + 0.5f * p.m_fX, 0.5f + 0.5f * p.m_fZ);
    mesh.m_aVertices.Append(v);
  }
  mesh.m_aTriangles.Append(zSTriangle{base, base + 2, base + 1});
}

// The gun and sentry model: the hex prism on "root" and, on its top, a ridge along +z (the barrel)
// on "gatling", which hangs under the turning "weapon".
const zSSampleBone kTurretBones[] = {{"root", -1, {0.0f, 0.0f, 0.0f}}, {"weapon", 0, {0.0f, 0.3f, 0.0f}},
                                     {"gatling", 1, {0.0f, 0.45f, 0.0f}}};
constexpr zSSampleNamedPoint kTurretPoints[] = {{"firing1", {0.0f, 0.0f, 1.1f}, "gatling"},
                                                {"mainfx", {0.0f, 0.15f, 0.0f}, "weapon"},
                                                {"beam", {0.0f, 0.15f, 0.6f}, "weapon"},
                                                {"spawn", {0.0f, 0.3f, 0.0f}, "root"},
                                                {"drone", {0.0f, 0.6f, 0.0f}, "root"}};
void BuildBevelledHexPrism(zSTriangleMesh& mesh);
void BuildHexTurret(zSTriangleMesh& mesh) {
  BuildBevelledHexPrism(mesh);
  SkinTo(mesh, 0, 0);
  const zUInt ridge = mesh.m_aVertices.GetCount();
  const float w = 0.18f, low = 0.3f, top = 0.6f, back = -0.3f, front = 1.1f;
  const zCVec3 lb(-w, low, back), lf(-w, low, front), rb(w, low, back), rf(w, low, front), tb(0, top, back), tf(0, top, front);
  AddFlatTriangle(mesh, lb, tb, tf);  // the left slope
  AddFlatTriangle(mesh, lb, tf, lf);
  AddFlatTriangle(mesh, rb, rf, tf);  // the right slope
  AddFlatTriangle(mesh, rb, tf, tb);
  AddFlatTriangle(mesh, lf, tf, rf);  // the muzzle
  AddFlatTriangle(mesh, lb, rb, tb);  // the back
  SkinTo(mesh, ridge, 2);
}

// The shield model: the hex prism on "root" and, on its top, a pyramid on the spinning "Shield".
const zSSampleBone kDomeBones[] = {{"root", -1, {0.0f, 0.0f, 0.0f}}, {"Shield", 0, {0.0f, 0.3f, 0.0f}}};
constexpr zSSampleNamedPoint kDomePoints[] = {{"fx1", {0.0f, 0.5f, 0.0f}, "Shield"}};
void BuildHexDome(zSTriangleMesh& mesh) {
  BuildBevelledHexPrism(mesh);
  SkinTo(mesh, 0, 0);
  const zUInt pyramid = mesh.m_aVertices.GetCount();
  const float h = 0.35f, low = 0.3f;
  const zCVec3 apex(0.0f, 0.75f, 0.0f);
  const zCVec3 corners[4] = {{h, low, h}, {h, low, -h}, {-h, low, -h}, {-h, low, h}};
  for (int k = 0; k < 4; ++k) AddFlatTriangle(mesh, corners[(k + 1) % 4], corners[k], apex);
  SkinTo(mesh, pyramid, 1);
}
constexpr zSSampleNamedPoint kStarfighterPoints[] = {
    {"firing1", {0.6f, 0.0f, 0.2f}}, {"firing2", {-0.6f, 0.0f, 0.2f}}, {"thruster1", {0.0f, 0.0f, -0.7f}}};

struct zSSampleMesh {
  const char* m_pszName;
  const char* m_pszMaterial;
  void (*m_pfnBuild)(zSTriangleMesh& mesh);
  const zSSampleNamedPoint* m_pPoints = nullptr;
  zUInt32 m_uPointCount = 0;
  const zSSampleBone* m_pBones = nullptr;
  zUInt32 m_uBoneCount = 0;
};
constexpr zSSampleMesh kMeshes[] = {
    {"HexPrism", "Hull.mat.zt", &BuildBevelledHexPrism},
    {"Asteroid", "Rock.mat.zt", &BuildNoisySphere},
    {"Starfighter", "Hull.mat.zt", &BuildStarfighter, kStarfighterPoints, zUInt32(std::size(kStarfighterPoints))},
    {"ShieldSphere", kShieldSphereMaterial, &BuildShieldSphere},
    {"HexTurret", kBuildingHexMaterial, &BuildHexTurret, kTurretPoints, zUInt32(std::size(kTurretPoints)), kTurretBones,
     zUInt32(std::size(kTurretBones))},
    {"HexDome", kBuildingHexMaterial, &BuildHexDome, kDomePoints, zUInt32(std::size(kDomePoints)), kDomeBones,
     zUInt32(std::size(kDomeBones))},
};

// Each geometry file holds its one mesh in full (its buffer too) and its material by path: the
// geometry's own binary form, the root "Cache" of a binary object file, which the geometry manager
// reads for a ".zgeo" stream.
bool WriteGeometries(zSSampleWriter& w) {
  for (const zSSampleMesh& spec : kMeshes) {
    zCGeometry* geometry = new zCGeometry();
    zCResourceHandle& handle = geometry->m_vMeshes.AppendDefault();
    zGetMesh(handle, zCResourceRef(">DYN"_zl, zEmptyViewA, zCMesh::GetStaticMetaClass()), 0);
    zCMesh* mesh = zMeshOf(handle);
    zGetMaterial(mesh->m_hMaterial,
                 zCResourceRef("Materials"_zl, zCStringView::FromSz(spec.m_pszMaterial), zCMaterial::GetStaticMetaClass()));
    zGetMeshBuffer(mesh->m_hMeshBuffer, zCResourceRef(">DYN"_zl, zEmptyViewA, zCMeshBuffer::GetStaticMetaClass()), 4);
    zCMeshBuffer* buffer = zMeshBufferOf(mesh->m_hMeshBuffer);
    zSTriangleMesh& triangles = buffer->m_oTriMesh;
    spec.m_pfnBuild(triangles);
    zSTriangleMesh::ComputeNormals(triangles);
    zSTriangleMesh::ComputeTangents(triangles);
    triangles.m_sDbgName = zCStringView::FromSz(spec.m_pszName);
    buffer->ComputeBounds();
    mesh->m_sOriginalName = zCStringView::FromSz(spec.m_pszName);
    for (zUInt32 i = 0; i < spec.m_uPointCount; ++i) {
      zCLocator& point = geometry->m_vLocators.AppendDefault();
      point.m_sName = zCStringView::FromSz(spec.m_pPoints[i].m_pszName);
      if (spec.m_pPoints[i].m_pszBone) point.m_sParentName = zCStringView::FromSz(spec.m_pPoints[i].m_pszBone);
      point.m_m4Transform = zCMatrix4::Identity;
      point.m_m4Transform.SetRow(3, spec.m_pPoints[i].m_v3Position);
    }
    if (spec.m_uBoneCount != 0) {
      // The skeleton travels inside the geometry; the skin names the bones in skeleton order.
      zGetResource(zCResourceRef(">DYN"_zl, zEmptyViewA, zCSkeleton::GetStaticMetaClass()), zGetSkeletonManager(), 0,
                   geometry->m_hSkeleton);
      auto* skeleton = static_cast<zCSkeleton*>(geometry->m_hSkeleton.Peek());
      for (zUInt32 b = 0; b < spec.m_uBoneCount; ++b) {
        const zSSampleBone& bone = spec.m_pBones[b];
        zCBone& added = skeleton->AddBone(zCStringView::FromSz(bone.m_pszName));
        added.m_sSkinId = added.m_sName;
        added.m_uParentId = bone.m_iParent < 0 ? zCBone::kNoParent : zUInt32(bone.m_iParent);
        added.m_mBind = zCMatrix4::Identity;
        added.m_mBind.SetRow(3, bone.m_v3At);
        added.m_mSkinOffset = zCMatrix4::Identity;
        added.m_mSkinOffset.SetRow(3, zCVec3(-bone.m_v3At.m_fX, -bone.m_v3At.m_fY, -bone.m_v3At.m_fZ));
        triangles.m_asBoneNames.Append(added.m_sName);
      }
      for (zUInt32 b = 0; b < spec.m_uBoneCount; ++b) skeleton->ComputeLocalBind(b);
      skeleton->Rebuild();
      // No vertex lies farther than this from its bone.
      buffer->m_fMaxDistanceBoneToVx = 1.5f;
    }
    geometry->UpdateBox();
    const std::string path = std::string("Meshes/") + spec.m_pszName + ".zgeo";
    bool saved = false;
    if (w.MakeFolderOf(path)) {
      zCBinarySaver saver;
      saved = saver.OpenFile(w.Full(path).c_str()) && zSerializeCacheRoot(saver, geometry);
      saver.CloseFile();
    }
    delete geometry;
    zGetMeshManager().PurgeUnusedAll(false);
    zGetMeshBufferManager().PurgeUnusedAll(false);
    zGetSkeletonManager().PurgeUnusedAll(false);
    if (!saved || !zIsFile(ViewOf(w.Full(path)))) return w.Fail(path, "could not be written");
    w.Record(path, zESampleFileKind::Geometry);
  }
  return true;
}

// Each geometry read once through its manager, which writes its cooked copy as on the program's
// first start.
bool CookGeometries(zSSampleWriter& w) {
  for (const zSSampleMesh& spec : kMeshes) {
    const std::string stream = std::string(spec.m_pszName) + ".zgeo";
    std::string cooked;
    if (!w.CookedPathOf("Meshes", stream.c_str(), *zCGeometry::GetStaticMetaClass(), cooked)) return false;
    zCResourceHandle handle;
    zGetGeometry(handle, zCResourceRef("Meshes"_zl, ViewOf(stream), zCGeometry::GetStaticMetaClass()));
    const bool read = handle.Peek() && !handle.Peek()->HoldsDefaultContent();
    handle.Release();
    zGetGeometryManager().PurgeUnusedAll(false);
    if (!read || !zIsFile(ViewOf(w.Full(cooked)))) return w.Fail(cooked, "was not cooked");
    w.Record(cooked, zESampleFileKind::CookedGeometry);
  }
  return true;
}

// --- The menu background level

constexpr const char* kMenuLevel = "MenuBg.level.zt";

// Where the menu level's meshes stand; the level's camera looks at them from +Z.
struct zSSampleMeshObject {
  const char* m_pszName;
  const char* m_pszGeometry;
  zCVec3 m_v3Position;
  float m_fScale;
};
const zSSampleMeshObject kMenuMeshObjects[] = {
    {"HexPrism", "HexPrism.zgeo", zCVec3(-1.1f, 0.0f, 0.0f), 1.0f},
    {"Asteroid", "Asteroid.zgeo", zCVec3(1.2f, 0.1f, -0.4f), 0.9f},
};

// The menu level's lights: a pale sun from the upper right front, whose faint ambient share keeps the
// shadowed sides from going black, and a warm omni light low at the left that reaches both meshes'
// sides the sun leaves dark.
const zCVec3 kSunDirection = zCVec3(-0.48f, -0.6f, -0.64f);

void AddMenuLights(zCGameLevel& level) {
  auto* sun = static_cast<zCDirectionnalLightGo*>(zNewInstance(*zCDirectionnalLightGo::GetStaticMetaClass()));
  sun->m_sGoName = "Sun"_zl;
  zCVec3 forward = kSunDirection;
  forward.Normalize();
  zCQuaternion rotation;
  // The light shines along its object's Z axis.
  zCQuaternion::SetLookRotation(zCVec3(0.0f, 1.0f, 0.0f), forward, rotation);
  sun->SetPosition(zCVec3(4.0f, 5.0f, 5.0f));
  sun->SetRotation(rotation);
  sun->m_oDirectional.m_cColor = zCColor(1.0f, 0.96f, 0.9f, 1.0f);
  sun->m_oDirectional.m_fAmbientIntensity = 0.12f;
  sun->m_oDirectional.m_fDiffuseIntensity = 1.0f;
  sun->m_pLevel = &level;
  level.m_vpGos.Append(sun);

  auto* omni = static_cast<zCOmniLightGo*>(zNewInstance(*zCOmniLightGo::GetStaticMetaClass()));
  omni->m_sGoName = "Glow"_zl;
  omni->SetPosition(zCVec3(-0.6f, -1.6f, 1.8f));
  omni->m_oOmni.m_cColor = zCColor(1.0f, 0.55f, 0.25f, 1.0f);
  omni->m_oOmni.m_fDiffuseIntensity = 0.9f;
  omni->m_oOmni.m_fRadius = 3.5f;
  omni->m_oOmni.m_fFalloff = 1.5f;
  omni->m_pLevel = &level;
  level.m_vpGos.Append(omni);
}

// The menu's view: a camera that drives the scene camera by itself from the start, slightly above
// the meshes and in front of them, looking at the point between them.
void AddMenuCamera(zCGameLevel& level) {
  auto* camera = static_cast<zCCameraGameObject*>(zNewInstance(*zCCameraGameObject::GetStaticMetaClass()));
  camera->m_sGoName = "MenuCamera"_zl;
  camera->SetPosition(zCVec3(0.0f, 0.9f, 4.6f));
  camera->m_v3Target = zCVec3(0.0f, 0.0f, 0.0f);
  camera->m_bActiveOnStart = true;
  camera->m_pLevel = &level;
  level.m_vpGos.Append(camera);
}

// Saves the level as "Zt/<file>" under its short id, with a fixed identifier so that two runs write
// the same file, and records it.
bool SaveSampleLevel(zSSampleWriter& w, const char* file, zUInt32 idHigh, zUInt32 idLow, zSz shortId, zCGameLevel& level) {
  zCGameLevelIdentifier id;
  id.m_oIdentifier.m_oRef.Set("Zt"_zl, zCStringView::FromSz(file));
  id.m_oIdentifier.m_oId.m_u32Val1 = idHigh;
  id.m_oIdentifier.m_oId.m_u32Val2 = idLow;
  id.m_sLevelShortId = zCStringView::FromSz(shortId);
  zCGameLevelLinks links;
  // Streams name their folders with backslashes; the file on disk lies in the host's folders.
  std::string path = std::string("Zt/") + file;
  std::replace(path.begin(), path.end(), '\\', '/');
  if (!w.MakeFolderOf(path) || !zSaveLevelStreamText(w.Full(path).c_str(), false, &id, &links, &level))
    return w.Fail(path, "could not be written");
  w.Record(path, zESampleFileKind::Level);
  return true;
}

// The meshes are static-mesh objects of the level, each holding its geometry through its geometry
// component. Its cooked copy is left to the game stream's first load: it records the level file's
// host path, which differs from checkout to checkout.
// copies more asteroid objects stand where the asteroid stands, each a record of its own over the
// same geometry: the level of a memory measure.
bool WriteMenuLevelWith(zSSampleWriter& w, zUInt32 copies) {
  zCGameLevel level;
  for (const zSSampleMeshObject& spec : kMenuMeshObjects) {
    auto* object = static_cast<zCStaticMeshGO*>(zNewInstance(*zCStaticMeshGO::GetStaticMetaClass()));
    object->m_sGoName = zCStringView::FromSz(spec.m_pszName);
    object->SetPosition(spec.m_v3Position);
    // An eighth of a turn about X shows the prism's cap and its wall at once.
    if (spec.m_pszName[0] == 'H') object->SetRotation(zCQuaternion(0.38268343f, 0.0f, 0.0f, 0.9238795f));
    object->m_oGeometryCpt.m_oGeometryRef.Set("Meshes"_zl, zCStringView::FromSz(spec.m_pszGeometry));
    object->m_oGeometryCpt.m_v3Scale = zCVec3(spec.m_fScale, spec.m_fScale, spec.m_fScale);
    object->m_pLevel = &level;
    level.m_vpGos.Append(object);
  }
  const zSSampleMeshObject& asteroid = kMenuMeshObjects[1];
  for (zUInt32 i = 0; i < copies; ++i) {
    auto* object = static_cast<zCStaticMeshGO*>(zNewInstance(*zCStaticMeshGO::GetStaticMetaClass()));
    object->m_sGoName = zCStringView::FromSz((asteroid.m_pszName + std::to_string(i)).c_str());
    object->SetPosition(asteroid.m_v3Position);
    object->m_oGeometryCpt.m_oGeometryRef.Set("Meshes"_zl, zCStringView::FromSz(asteroid.m_pszGeometry));
    object->m_oGeometryCpt.m_v3Scale = zCVec3(asteroid.m_fScale, asteroid.m_fScale, asteroid.m_fScale);
    object->m_pLevel = &level;
    level.m_vpGos.Append(object);
  }
  AddMenuLights(level);
  AddMenuCamera(level);
  return SaveSampleLevel(w, kMenuLevel, 0x4d656e75, 0x42670001, "MenuBg", level);
}

bool WriteMenuLevel(zSSampleWriter& w) { return WriteMenuLevelWith(w, 0); }

// --- Sentence tables

constexpr const char* kMenuText = "Menu~GAM.csv";

bool WriteTextTables(zSSampleWriter& w) {
  // UTF-8, as the table import reads it; the accent exercises the wide column files.
  const std::string csv =
      "ID,RAW,EN,FR,DE\n"
      "MENU_TITLE,Void Haul,Void Haul,Void Haul,Void Haul\n"
      "MENU_PLAY,Play,Play,Jouer,Spielen\n"
      "MENU_OPTIONS,Options,Options,Options,Optionen\n"
      "MENU_QUIT,Quit,Quit,Quitter,Beenden\n"
      "MENU_START,Start,Start,D\xc3\xa9marrer,Starten\n";
  return w.WriteText(std::string("Text/") + kMenuText, csv, zESampleFileKind::TextTable);
}

// A sentence table of archive "Text" read once through its manager: its cooked copy is the engine's
// compile of the csv, a main file and the column files beside it.
bool CompileSentenceTable(zSSampleWriter& w, const char* table) {
  std::string cooked;
  if (!w.CookedPathOf("Text", table, *zCLocalText::GetStaticMetaClass(), cooked)) return false;
  zCResourceHandle handle;
  zGetResource(zCResourceRef("Text"_zl, zCStringView::FromSz(table), zCLocalText::GetStaticMetaClass()),
               zGetLocalTextManager(), zRESOURCE_DEFAULT_FLAGS, handle);
  zCLocalText* text = static_cast<zCLocalText*>(handle.Peek());
  const bool read = text && !text->HoldsDefaultContent() && text->GetSentenceCount() != 0;
  zCTArray<zCString> paths;
  if (text) text->AppendLoadPath(paths);
  handle.Release();
  if (!read) return w.Fail(cooked, "was not compiled");
  for (const zCString& path : paths) {
    const std::string full = StdOf(path);
    if (full.compare(0, w.m_sRoot.size(), w.m_sRoot) != 0 || !zIsFile(path)) continue;
    w.Record(full.substr(w.m_sRoot.size()), zESampleFileKind::CompiledText);
  }
  return true;
}

bool CompileTextTables(zSSampleWriter& w) { return CompileSentenceTable(w, kMenuText); }

// A sentence of one of the sample's tables in archive "Text".
void SetSampleSentence(zCLocalSentence& sentence, const char* table, zSz id) {
  sentence.m_oTable.Set("Text"_zl, zCStringView::FromSz(table));
  sentence.m_sSentenceId = zCStringView::FromSz(id);
}

// --- The sample run's texts: what its track keys say.

constexpr const char* kRunText = "Run01~GAM.csv";

bool WriteRunTextTable(zSSampleWriter& w) {
  const std::string csv =
      "ID,RAW,EN,FR\n"
      "RUN01_TIP,Collect the hex nuts,Collect the hex nuts the wrecks leave,Ramassez les ecrous des epaves\n"
      "RUN01_NUTS_TITLE,Hex nuts,Hex nuts,Ecrous\n"
      "RUN01_NUTS_TIP,Fly over the nuts,Fly over the nuts to collect them,Survolez les ecrous\n";
  return w.WriteText(std::string("Text/") + kRunText, csv, zESampleFileKind::TextTable);
}

bool CompileRunTextTable(zSSampleWriter& w) { return CompileSentenceTable(w, kRunText); }

// --- The intro's texts: what its cinematic says, a story line and then the dispatcher's welcome.

constexpr const char* kIntroText = "Intro~GAM.csv";

bool WriteIntroTextTable(zSSampleWriter& w) {
  const std::string csv =
      "ID,RAW,EN,FR\n"
      "INTRO_STORY,The belt needs haulers,The belt needs haulers and you have a ship,La ceinture manque de "
      "transporteurs et vous avez un vaisseau\n"
      "INTRO_SPEAKER,Dispatch,Dispatch,Regulation\n"
      "INTRO_WELCOME,Welcome aboard,Welcome aboard: your first cargo waits down the lane,Bienvenue a bord : votre "
      "premiere cargaison attend au bout du couloir\n";
  return w.WriteText(std::string("Text/") + kIntroText, csv, zESampleFileKind::TextTable);
}

bool CompileIntroTextTable(zSSampleWriter& w) { return CompileSentenceTable(w, kIntroText); }

// --- The game's workbooks

// The five workbooks the HUD reads ("Text\Common~GAM.xls" ... in archive "White") exist only as
// their compiled sentence files, compiled by the engine's table compiler from csv tables kept
// beside the other sentence tables. Every key of the game's key tables has a row: the English text
// is the key in words, the French one says so.
struct zSSampleWorkbook {
  zEVhWorkbook m_eWorkbook;
  const char* m_pszTable;
  std::vector<std::pair<const zCStringView*, zSize>> m_aKeys;
};

const std::vector<zSSampleWorkbook>& SampleWorkbooks() {
  static const std::vector<zSSampleWorkbook> kWorkbooks = {
      {zVH_WORKBOOK_COMMON, "Common~GAM.csv", {{zVhNameKeys, std::size(zVhNameKeys)}}},
      {zVH_WORKBOOK_MENU, "GameMenu~GAM.csv", {{zVhMenuKeys, std::size(zVhMenuKeys)}}},
      {zVH_WORKBOOK_CARD_DESC, "CardDesc~GAM.csv", {{zVhCardDescKeys, std::size(zVhCardDescKeys)}}},
      {zVH_WORKBOOK_ABILITIES, "Abilities~GAM.csv", {{zVhAbilityKeys, std::size(zVhAbilityKeys)}}},
      {zVH_WORKBOOK_ACHIEVEMENTS,
       "Achievements~GAM.csv",
       {{zVhAchievementNameKeys, std::size(zVhAchievementNameKeys)},
        {zVhAchievementDescKeys, std::size(zVhAchievementDescKeys)}}},
  };
  return kWorkbooks;
}

std::string WorkbookTablePath(const zSSampleWorkbook& workbook) { return std::string("Text/Game/") + workbook.m_pszTable; }

// The texts a player reads first (the menu, the profile prompt, the campaign, the pause and the
// option tabs) in words of their own, English then French (plain letters: the sample fonts have no
// accented glyphs; the French column differs from the English one everywhere); every other key
// reads as its words.
struct zSSampleSentence {
  const char* m_pszKey;
  const char* m_pszEnglish;
  const char* m_pszFrench;
};
constexpr zSSampleSentence kSampleSentences[] = {
    {"Name_GameTitle", "Void Haul", "Le Void Haul"},
    {"Name_Vovu", "Captain", "Capitaine"},
    {"Common_Next", "Next", "Suivant"},
    {"Common_Close", "Close", "Fermer"},
    {"Common_Ok", "OK", "D'accord"},
    {"Common_Cancel", "Cancel", "Annuler"},
    {"Common_Choose", "Choose", "Choisir"},
    {"Common_Done", "Done", "Fini"},
    {"Common_More", "More", "Plus"},
    {"Common_Reputation", "Reputation", "Renommee"},
    {"Common_SpaceCredit", "Credits", "Solde"},
    {"Main_Play", "Play", "Jouer"},
    {"Main_Player", "Player", "Joueur"},
    {"Main_Option", "Options", "Reglages"},
    {"Main_Quit", "Quit", "Quitter"},
    {"Main_Credits", "Credits", "Generique"},
    {"Main_SkipIntro", "Skip intro", "Passer l'intro"},
    {"Main_CreatePlayer", "Create player", "Nouveau joueur"},
    {"Main_DefaultPlayerName", "Pilot", "Pilote"},
    {"Main_Create", "Create", "Creer"},
    {"Main_SelectPlayer", "Select player", "Choisir le joueur"},
    {"Main_Restart", "Restart", "Recommencer"},
    {"Main_Continue", "Continue", "Continuer"},
    {"Main_Pause", "Pause", "En pause"},
    {"Main_Help", "Help", "Aide"},
    {"Main_DeleteProfilTitle", "Delete player", "Supprimer le joueur"},
    {"Main_DeleteProfilText", "Delete this player for good?", "Supprimer ce joueur pour de bon ?"},
    {"Main_SelectedProfil", "Player", "Joueur"},
    {"Campaign_Delivery", "Deliveries", "Livraisons"},
    {"Campaign_Engineering", "Engineering", "Ingenierie"},
    {"Campaign_StartMission", "Start", "Demarrer"},
    {"Campaign_DeliveryList", "Deliveries", "Livraisons"},
    {"Campaign_DeliveryInfo", "Delivery", "Livraison"},
    {"Option_Audio", "Sound", "Son"},
    {"Option_Graphic", "Display", "Affichage"},
    {"Option_Control", "Controls", "Commandes"},
    {"Option_AudioSfxVolume", "Effects", "Effets"},
    {"Option_AudioMusicVolume", "Music", "Musique"},
    {"Option_AudioSpeechVolume", "Voices", "Voix"},
    {"Option_ControlPresskey", "Press a key", "Appuyez sur une touche"},
    {"Option_ControlUnassigned", "Unassigned", "Libre"},
    {"Score_SafeRank", "{0}% delivered", "{0}% livres"},
    {"Score_Fast1", "Rank B in {0}", "Rang B en {0}"},
    {"Score_Fast2", "Rank A in {0}", "Rang A en {0}"},
    {"Score_SpaceCreditCargo", "Cargo pays {0}", "La cargaison paie {0}"},
    {"Score_SpaceCreditFast1", "Rank B pays {0}", "Le rang B paie {0}"},
    {"Score_SpaceCreditFast2", "Rank A pays {0}", "Le rang A paie {0}"},
};

bool WriteGameTextTables(zSSampleWriter& w) {
  for (const zSSampleWorkbook& workbook : SampleWorkbooks()) {
    std::string csv = "ID,RAW,EN,FR\n";
    for (const auto& [keys, count] : workbook.m_aKeys)
      for (zSize i = 0; i < count; ++i) {
        std::string id(keys[i].GetText(), keys[i].GetLength());
        std::string words = id;
        std::replace(words.begin(), words.end(), '_', ' ');
        std::string english = words, french = words + " (FR)";
        for (const zSSampleSentence& sentence : kSampleSentences)
          if (id == sentence.m_pszKey) {
            english = sentence.m_pszEnglish;
            french = sentence.m_pszFrench;
          }
        csv += id + "," + words + "," + english + "," + french + "\n";
      }
    if (!w.WriteText(WorkbookTablePath(workbook), csv, zESampleFileKind::GameTextTable)) return false;
  }
  return true;
}

bool CompileGameTextTables(zSSampleWriter& w) {
  zCArchive* white = zFindArchive("White"_zl, false);
  if (!white) return w.Fail("White", "is not an archive");
  for (const zSSampleWorkbook& workbook : SampleWorkbooks()) {
    zSArchiveStream stream;
    stream.m_pArchive = white;
    stream.m_sName = zVhTextWorkbook(workbook.m_eWorkbook).m_oRef.m_sStream;
    const zCString target = zCookedFileName(zCookedFilePath(stream), *zCLocalText::GetStaticMetaClass());
    const std::string cooked = StdOf(target).substr(w.m_sRoot.size());
    if (!w.MakeFolderOf(cooked) || !zCompileLocalTextSource(ViewOf(w.Full(WorkbookTablePath(workbook))), target))
      return w.Fail(cooked, "was not compiled");
    w.Record(cooked, zESampleFileKind::CompiledGameText);
    // The column files beside the main file, in a fixed order.
    const std::size_t slash = cooked.rfind('/');
    zCTArray<zSDirEntry> entries;
    zListDirectory(ViewOf(w.Full(cooked.substr(0, slash + 1))), entries, "*"_zl, false, false);
    std::set<std::string> columns;
    const std::string prefix = cooked.substr(slash + 1) + ".";
    for (const zSDirEntry& entry : entries) {
      const std::string name = StdOf(entry.m_sName);
      if (name.rfind(prefix, 0) == 0) columns.insert(cooked.substr(0, slash + 1) + name);
    }
    for (const std::string& column : columns) w.Record(column, zESampleFileKind::CompiledGameText);
  }
  return true;
}

// --- Sounds and the event project

// A 16-bit mono PCM WAV file of the samples (-1..1).
std::string WavBytes(const std::vector<float>& samples, zUInt32 rate) {
  std::string out;
  auto u32 = [&](zUInt32 v) {
    for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
  };
  auto u16 = [&](zUInt32 v) {
    out.push_back(char(v & 0xFF));
    out.push_back(char((v >> 8) & 0xFF));
  };
  const zUInt32 data = zUInt32(samples.size() * 2);
  out += "RIFF";
  u32(36 + data);
  out += "WAVEfmt ";
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out += "data";
  u32(data);
  for (float s : samples) u16(zUInt32(zUInt16(std::int16_t(std::lround(s * 32767.0f)))));
  return out;
}

constexpr zUInt32 kSampleRate = 22050;

// A short beep with soft edges, so that it starts and ends without a click.
std::vector<float> BeepSamples() {
  const zUInt32 count = kSampleRate * 2 / 5;
  const zUInt32 edge = kSampleRate / 50;
  std::vector<float> samples(count);
  for (zUInt32 i = 0; i < count; ++i) {
    const double envelope = std::min({1.0, double(i) / edge, double(count - 1 - i) / edge});
    samples[i] = float(0.5 * envelope * std::sin(2 * kPi * 660.0 * i / kSampleRate));
  }
  return samples;
}

// One second of a low hum with whole periods of every partial, so that it loops without a seam.
std::vector<float> HumSamples() {
  std::vector<float> samples(kSampleRate);
  for (zUInt32 i = 0; i < kSampleRate; ++i) {
    const double t = double(i) / kSampleRate;
    samples[i] = float(0.35 * std::sin(2 * kPi * 110.0 * t) + 0.15 * std::sin(2 * kPi * 220.0 * t) +
                       0.05 * std::sin(2 * kPi * 330.0 * t));
  }
  return samples;
}

constexpr const char* kBeep = "Beep~2D.wav";
constexpr const char* kHum = "Hum~L.ogg";
constexpr const char* kEventProject = "Sample.fev";

bool WriteSounds(zSSampleWriter& w) {
  if (!w.WriteText(std::string("Sounds/") + kBeep, WavBytes(BeepSamples(), kSampleRate), zESampleFileKind::Sound))
    return false;
  // The Ogg file is the audio layer's own encoding of a WAV that is written only for it.
  const std::string ogg = std::string("Sounds/") + kHum;
  const std::string wav = w.Full(ogg + ".wav");
  const std::string bytes = WavBytes(HumSamples(), kSampleRate);
  const bool encoded = zsys::WriteFileAtomic(wav.c_str(), bytes.data(), bytes.size()) &&
                       zsnd::EncodeOggVorbis(wav.c_str(), w.Full(ogg).c_str());
  std::remove(wav.c_str());
  if (!encoded) return w.Fail(ogg, "could not be encoded");
  w.Record(ogg, zESampleFileKind::Sound);

  const std::string project =
      "; The sample project of the audio layer: a menu beep on the tone bank and the looping hum.\n"
      "[Project]\n"
      "Name=Sample\n"
      "[Group Menu]\n"
      "[Event Menu/Beep]\n"
      "Bank=Tones\n"
      "LengthMs=400\n"
      "Mode=2D\n"
      "[Event Menu/Hum]\n"
      "Bank=Tones\n"
      "LengthMs=1000\n"
      "Mode=3D\n"
      "MinDistance=2\n"
      "MaxDistance=60\n"
      "[Category Menu]\n"
      "Volume=0.8\n";
  return w.WriteText(std::string("Sounds/") + kEventProject, project, zESampleFileKind::EventProject);
}

// Sounds are cooked into Ogg Vorbis files by the sound resources' own conversion.
bool CookSounds(zSSampleWriter& w) {
  for (const char* name : {kBeep, kHum}) {
    std::string cooked;
    if (!w.CookedPathOf("Sounds", name, *zCSound::GetStaticMetaClass(), cooked)) return false;
    if (!zConvertSoundSource(zCString(ViewOf(w.Full(std::string("Sounds/") + name))), zCString(ViewOf(w.Full(cooked)))))
      return w.Fail(cooked, "was not cooked");
    w.Record(cooked, zESampleFileKind::CookedSound);
  }
  return true;
}

// --- The content library

constexpr const char* kLibraryLevel = "Library.level.zt";
// The library slot of the command bridge, on which the run level's player ship stands.
constexpr zInt kCommandHexSlot = 1;

template <class T>
T* NewLevelObject(zCGameLevel& level, zSz name) {
  auto* object = static_cast<T*>(zNewInstance(*T::GetStaticMetaClass()));
  object->m_sGoName = zCStringView::FromSz(name);
  object->m_pLevel = &level;
  level.m_vpGos.Append(object);
  return object;
}

// The hex kinds of the library's slots by the hex name table: the empty slot, the command bridge,
// the cargo, the mechanic's factory, the first power generator and the first thruster, each on the
// sample hex prism.
template <class TGo>
TGo* AddLibraryHexKind(zCGameLevel& level, zCVhLibraryGo& library, zInt32 iSlot, zSz name) {
  auto* go = NewLevelObject<TGo>(level, name);
  go->GetShipHexSettings()->m_rGeometryRef.Set("Meshes"_zl, "HexPrism.zgeo"_zl);
  go->GetShipHexSettings()->m_rMaterialRef.Set("Materials"_zl, zCStringView::FromSz(kBuildingHexMaterial));
  library.m_apShipHexes[iSlot].SetTargetName(zCStringView::FromSz(name));
  return go;
}

// The "Starfighter Laser" of run-entity slot 0: the sample dart firing the library's small laser,
// leaving a pale blue trail drawn with the unlit vertex-colour material of the run's shapes.
void AddLibraryStarfighters(zCGameLevel& level, zCVhLibraryGo& library) {
  auto* fighter = NewLevelObject<zCVhStarfighterEntityGo>(level, "Starfighter Laser");
  zCVhStarfighterEntitySettings& settings = fighter->m_oSettings;
  settings.m_rGeometryRef.Set("Meshes"_zl, "Starfighter.zgeo"_zl);
  settings.m_oCollisionSettings.m_fRadius = 1.0f;
  settings.m_fStructurePoint = 30.0f;
  settings.m_iProjectileIndex = 0;
  settings.m_oTrailSettings.m_cColor = zCColor(0.4f, 0.7f, 1.0f, 1.0f);
  settings.m_oTrailSettings.m_fHalfWidth = 0.25f;
  settings.m_oTrailSettings.m_fSegmentLengthMax = 1.0f;
  settings.m_oTrailSettings.m_rMat.Set("Materials"_zl, "Run3DArea.mat.zt"_zl);
  library.m_apRunEntities[0].SetTargetName("Starfighter Laser"_zl);
}

// The sentry's two slots on the sample turret: the anti-missile laser and the ion canon firing the
// library's small laser.
void AddLibrarySentries(zCGameLevel& level, zCVhLibraryGo& library) {
  auto* laser = AddLibraryHexKind<zCVhShipHexSentryGo>(level, library, 28, "Hex Anti Missile");
  auto* ion = AddLibraryHexKind<zCVhShipHexSentryGo>(level, library, 29, "Hex Ion Canon");
  for (zCVhShipHexSentryGo* go : {laser, ion}) go->m_oShipHexSettings.m_rGeometryRef.Set("Meshes"_zl, "HexTurret.zgeo"_zl);
  zCVhShipHexSentrySettings& settings = ion->m_oShipHexSettings;
  settings.m_bMissileSentry = false;
  settings.m_bIonCanon = true;
  settings.m_oIonShootSettings.m_iPlayerProjectileIndex = 0;
  settings.m_oIonShootSettings.m_iEnemyProjectileIndex = 0;
}

void AddLibraryHexKinds(zCGameLevel& level, zCVhLibraryGo& library) {
  AddLibraryHexKind<zCVhShipHexEmptyGo>(level, library, 0, "Hex Empty");
  AddLibraryHexKind<zCVhShipHexCommandGo>(level, library, kCommandHexSlot, "Hex Command Bridge");
  AddLibraryHexKind<zCVhShipHexCargoGo>(level, library, 2, "Hex Cargo");
  AddLibraryHexKind<zCVhShipHexFactoryGo>(level, library, 26, "Hex Factory");
  AddLibraryHexKind<zCVhShipHexPowerGenGo>(level, library, 16, "Hex Power Generator");
  AddLibraryHexKind<zCVhShipHexThrusterGo>(level, library, 19, "Hex Thruster");
  AddLibrarySentries(level, library);
}

// The three shield kinds of slots 13 to 15 ("ShieldT1" to "ShieldT3"), on the sample dome: each tier
// a wider shield with more points.
void AddLibraryShieldHexes(zCGameLevel& level, zCVhLibraryGo& library) {
  const struct {
    zInt32 iSlot;
    zSz pszName;
    zFloat fRadius;
    zFloat fPoints;
  } tiers[] = {{13, "Hex Shield T1", 2.4f, 300.0f}, {14, "Hex Shield T2", 4.8f, 600.0f}, {15, "Hex Shield T3", 7.2f, 1000.0f}};
  for (const auto& tier : tiers) {
    zCVhShipHexShieldSettings& settings =
        AddLibraryHexKind<zCVhShipHexShieldGo>(level, library, tier.iSlot, tier.pszName)->m_oShipHexSettings;
    settings.m_rGeometryRef.Set("Meshes"_zl, "HexDome.zgeo"_zl);
    settings.m_fShieldRadius = tier.fRadius;
    settings.m_fShieldHp = tier.fPoints;
    settings.m_rShieldGeometryRef.Set("Meshes"_zl, "ShieldSphere.zgeo"_zl);
    settings.m_rShieldMaterialRef.Set("Materials"_zl, zCStringView::FromSz(kShieldSphereMaterial));
  }
}

// The campaign's intro, after the other missions: a run of its own level, seen against the
// delivery's background but for its cinematic, which shows the intro's own backdrop.
constexpr const char* kIntroLevel = "Runs\\Intro.level.zt";
constexpr const char* kIntroBackLevel = "BackScene\\IntroBkg.level.zt";

void AddIntroMission(zCGameLevel& level) {
  auto* intro = NewLevelObject<zCVhMissionDataGo>(level, "Mission Intro");
  intro->m_uMissionIndex = 3;
  intro->m_iMissionType = 0;
  intro->m_iCompanyIndex = -1;
  intro->m_uReputationRequirement = 0;
  intro->m_rMissionLevel.Set("Zt"_zl, zCStringView::FromSz(kIntroLevel));
  intro->m_rBackGroundLevel.Set("Zt"_zl, "BackScene\\Run01Bkg.level.zt"_zl);
  intro->m_rIntroBackGroundLevel.Set("Zt"_zl, zCStringView::FromSz(kIntroBackLevel));
}

// The particle objects of the slots whose effects the hexes play: each emits from a point, drifting
// at its own mean speed.
void AddLibraryParticles(zCGameLevel& level, zCVhLibraryGo& library) {
  const struct {
    zInt32 m_iSlot;
    zSz m_pszName;
    zFloat m_fRate;
    zCVec3 m_v3Speed;
  } particles[] = {{0, "Burn", 20.0f, zCVec3(0.0f, 2.0f, 0.0f)},
                   {2, "Thruster", 40.0f, zCVec3(0.0f, 0.0f, -6.0f)},
                   {7, "Low Life Orange", 10.0f, zCVec3(0.0f, 1.0f, 0.0f)},
                   {8, "Low Life Red", 15.0f, zCVec3(0.0f, 1.5f, 0.0f)}};
  for (const auto& p : particles) {
    auto* go = NewLevelObject<zCVhParticleGo>(level, p.m_pszName);
    zC3dParticleEmitterPointSettings emitter;
    emitter.m_fEmissionRate = p.m_fRate;
    emitter.m_fRandomRadius = 0.2f;
    emitter.m_v3SpeedMean = p.m_v3Speed;
    emitter.m_v3SpeedBias = zCVec3(0.3f, 0.3f, 0.3f);
    go->m_oParticleSetting.m_oEmitSettings.AddSettings(&emitter);
    library.m_apParticles[p.m_iSlot].SetTargetName(zCStringView::FromSz(p.m_pszName));
  }
}

// The library at its default tuning, its sound components named by id (the interface's validation
// and the ship's ambiance on the sample sounds), the design objects it binds, the delivery missions
// of the sample campaign and its intro, and the HUD's fonts. Its slots name no file the data root lacks.
bool WriteLibraryLevel(zSSampleWriter& w) {
  zCGameLevel level;
  auto* library = NewLevelObject<zCVhLibraryGo>(level, "Library");
  library->m_aoSoundCpts[9].m_oSoundRef.Set("Sounds"_zl, zCStringView::FromSz(kBeep));
  library->m_aoSoundCpts[2].m_oSoundRef.Set("Sounds"_zl, zCStringView::FromSz(kHum));
  library->m_arMaterials[0].Set("Materials"_zl, zCStringView::FromSz(kBuildingHexMaterial));
  library->m_arMaterials[1].Set("Materials"_zl, zCStringView::FromSz(kHologramMaterial));
  for (zUInt32 slot = kFirstRunMaterial; slot < std::size(zVhLibraryMaterialNames); ++slot)
    library->m_arMaterials[slot].Set("Materials"_zl, ViewOf(RunMaterialName(slot)));
  // The HUD takes its fonts from the library's slots.
  for (zUInt32 i = 0; i < kVhHudFontCount; ++i) {
    const std::string font = zVhHudFontStream(i);
    library->m_arFont[i].Set("Font"_zl, ViewOf(font));
  }
  for (const auto& picture : kLibraryUiPictures)
    library->m_arUiTextures[picture.m_iSlot].Set("White"_zl, zCStringView::FromSz(picture.m_pszStream));
  AddLibraryHexKinds(level, *library);
  AddLibraryParticles(level, *library);
  NewLevelObject<zCVhProjectileLaserGo>(level, "Laser_SmallRed");
  library->m_apProjectiles[0].SetTargetName("Laser_SmallRed"_zl);
  // The four asteroid kinds of slots 5 to 8, on the sample rock: the big one splits into small
  // ones, the huge one into big ones.
  const struct {
    zSz m_pszName;
    zFloat m_fRadius;
    zFloat m_fStructurePoint;
    bool m_bSmall;
    bool m_bBigOne;
    bool m_bSpawnBig;
  } asteroids[] = {{"Asteroid", 1.5f, 100.0f, false, false, false},
                   {"Asteroid Big", 2.5f, 200.0f, false, true, false},
                   {"Asteroid Small", 0.8f, 40.0f, true, false, false},
                   {"Asteroid Huge", 4.0f, 400.0f, false, true, true}};
  for (zUInt32 i = 0; i < std::size(asteroids); ++i) {
    auto* asteroid = NewLevelObject<zCVhAsteroidEntityGo>(level, asteroids[i].m_pszName);
    zCVhAsteroidEntitySettings& settings = asteroid->m_oSettings;
    settings.m_rGeometryRef.Set("Meshes"_zl, "Asteroid.zgeo"_zl);
    settings.m_oCollisionSettings.m_fRadius = asteroids[i].m_fRadius;
    settings.m_fStructurePoint = asteroids[i].m_fStructurePoint;
    settings.m_bSmall = asteroids[i].m_bSmall;
    settings.m_bBigOne = asteroids[i].m_bBigOne;
    settings.m_bSpawnBig = asteroids[i].m_bSpawnBig;
    library->m_apRunEntities[5 + i].SetTargetName(zCStringView::FromSz(asteroids[i].m_pszName));
  }
  AddLibraryStarfighters(level, *library);
  // The three hex-nut bonuses of slots 0 to 2.
  const struct {
    zSz m_pszName;
    zFloat m_fValue;
  } nuts[] = {{"Small Nut", 1.0f}, {"Medium Nut", 5.0f}, {"Big Nut", 10.0f}};
  for (zUInt32 i = 0; i < std::size(nuts); ++i) {
    auto* nut = NewLevelObject<zCVhBonusGo>(level, nuts[i].m_pszName);
    nut->m_oBonusSettings.m_iBonusId = zInt32(i);
    nut->m_oBonusSettings.m_fBonusValue = nuts[i].m_fValue;
    nut->m_oBonusSettings.m_rGeometryRef.Set("Meshes"_zl, "HexPrism.zgeo"_zl);
    library->m_apBonuses[i].SetTargetName(zCStringView::FromSz(nuts[i].m_pszName));
  }
  // The standard gun in the first weapon slot, on the sample turret, firing the small laser.
  auto* gun = NewLevelObject<zCVhShipHexStdGunGo>(level, "Hex Std Gun");
  gun->m_oShipHexSettings.m_rGeometryRef.Set("Meshes"_zl, "HexTurret.zgeo"_zl);
  gun->m_oShipHexSettings.m_rMaterialRef.Set("Materials"_zl, zCStringView::FromSz(kBuildingHexMaterial));
  gun->m_oShipHexSettings.m_oGunShootSettings.m_iPlayerProjectileIndex = 0;
  gun->m_oShipHexSettings.m_oGunShootSettings.m_iEnemyProjectileIndex = 0;
  library->m_apShipHexes[4].SetTargetName("Hex Std Gun"_zl);
  auto* mission = NewLevelObject<zCVhMissionDataGo>(level, "Mission Delivery");
  mission->m_uMissionIndex = 0;
  mission->m_iMissionType = 1;
  mission->m_iCompanyIndex = 0;
  mission->m_uReputationRequirement = 0;
  mission->m_rMissionLevel.Set("Zt"_zl, "Runs\\Run01.level.zt"_zl);
  mission->m_rBackGroundLevel.Set("Zt"_zl, "BackScene\\Run01Bkg.level.zt"_zl);
  // Two factories the player places for free in the warm-up.
  mission->UiAddStartingAbility();
  mission->m_vpStartingAbility[0]->m_uCount = 2;
  mission->m_vpStartingAbility[0]->m_iHexIndex = 26;
  // A second company's two tiers, on the same run level.
  const zUInt32 secondTiers[] = {0, 5};
  for (zUInt32 i = 0; i < 2; ++i) {
    auto* tier = NewLevelObject<zCVhMissionDataGo>(level, i == 0 ? "Mission Company1 A" : "Mission Company1 B");
    tier->m_uMissionIndex = i + 1;
    tier->m_iMissionType = 1;
    tier->m_iCompanyIndex = 1;
    tier->m_uReputationRequirement = secondTiers[i];
    tier->m_rMissionLevel.Set("Zt"_zl, "Runs\\Run01.level.zt"_zl);
    tier->m_rBackGroundLevel.Set("Zt"_zl, "BackScene\\Run01Bkg.level.zt"_zl);
  }
  // The first company screen's communication: a line with speech, then one without.
  auto* communication = NewLevelObject<zCVhCommunicationGo>(level, "Communication Welcome");
  for (zUInt32 i = 0; i < 2; ++i) {
    auto* line = static_cast<zCVhDialogLine*>(zNewInstance(*zCVhDialogLine::GetStaticMetaClass()));
    line->m_bSpeakerOnTheRight = i == 1;
    if (i == 0) line->m_oSpeechRef.Set("Sounds"_zl, zCStringView::FromSz(kBeep));
    communication->m_apDialogLines.Append(line);
  }
  library->m_apCommunication[0].SetTargetName("Communication Welcome"_zl);
  // The library's one AI ship, which the game gathers first (discovery index 0): a pirate boarder
  // of three empty hexes in a row, following its pattern at the default speeds.
  auto* pirate = NewLevelObject<zCVhAIShipGo>(level, "Ship - AI Pirate");
  zCVhAIShipSettings& design = pirate->m_oShipSettings;
  design.m_oShipShape.m_oGrid.SetSize(zCUInt2(3, 1));
  design.m_oShipShape.m_oGrid.m_i2Center = zCInt2(1, 0);
  for (zInt x = -1; x <= 1; ++x) design.m_oShipShape.m_oGrid.GetCell(x, 0).m_iHexLibraryIndex = 0;
  design.m_bBoardingShip = true;
  design.m_oSeparationDef.m_fWeight = 1.0f;
  // Its approach: straight on along the spawn direction, to 15 short of the player's ship, attacking
  // (so it boards) over the last stretch.
  const struct {
    zFloat m_fDist;
    zInt32 m_iState;
  } legs[] = {{70.0f, 0}, {15.0f, 1}};
  for (const auto& leg : legs) {
    design.m_oPatternData.UiAddWaypoint();
    zCVhPatternWaypoint* waypoint = design.m_oPatternData.m_vpWaypoints.GetLast();
    waypoint->m_fLineDist = leg.m_fDist;
    waypoint->m_iWaypointState = leg.m_iState;
    waypoint->m_fSpeed = 10.0f;
  }
  AddIntroMission(level);
  AddLibraryShieldHexes(level, *library);
  return SaveSampleLevel(w, kLibraryLevel, 0x4c696272, 0x61720001, "Library", level);
}

// --- The run levels

constexpr const char* kRunLevel = "Runs\\Run01.level.zt";
constexpr const char* kRunBackLevel = "BackScene\\Run01Bkg.level.zt";
constexpr const char* kMenuBackLevel = "BackScene\\background3.level.zt";

// A directional light of the level, shining along the sun's direction.
void AddSun(zCGameLevel& level) {
  auto* sun = NewLevelObject<zCDirectionnalLightGo>(level, "Sun");
  zCVec3 forward = kSunDirection;
  forward.Normalize();
  zCQuaternion rotation;
  zCQuaternion::SetLookRotation(zCVec3(0.0f, 1.0f, 0.0f), forward, rotation);
  sun->SetRotation(rotation);
  sun->m_oDirectional.m_fDiffuseIntensity = 1.0f;
  sun->m_oDirectional.m_fAmbientIntensity = 0.12f;
}

zCStaticMeshGO* AddMesh(zCGameLevel& level, zSz name, zSz geometry, const zCVec3& position, zFloat scale) {
  auto* mesh = NewLevelObject<zCStaticMeshGO>(level, name);
  mesh->SetPosition(position);
  mesh->m_oGeometryCpt.m_oGeometryRef.Set("Meshes"_zl, zCStringView::FromSz(geometry));
  mesh->m_oGeometryCpt.m_v3Scale = zCVec3(scale, scale, scale);
  return mesh;
}

// The run's view: the camera settings with the run camera's defaults, and a run light above and
// behind the player's ship, pointing down at it.
void AddRunView(zCGameLevel& level) {
  NewLevelObject<zCVhCameraSettingsGo>(level, "Camera Settings");
  auto* light = NewLevelObject<zCVhRunLightGo>(level, "Run Light");
  light->SetPosition(zCVec3(0.0f, 30.0f, -10.0f));
  zCVec3 down(0.0f, -30.0f, 10.0f);
  down.Normalize();
  zCQuaternion rotation;
  zCQuaternion::SetLookRotation(zCVec3(0.0f, 0.0f, 1.0f), down, rotation);
  light->SetRotation(rotation);
  light->m_oSpot.SetDistance(80.0f);
}

// The run's keys: a floating tip near the start and a first objective, collecting hex nuts, with
// their texts in the run's sentence table.
void AddRunTrackKeys(zCGameLevel& level) {
  const auto text = [](zCLocalSentence& sentence, zSz id) { SetSampleSentence(sentence, kRunText, id); };
  auto* tip = NewLevelObject<zCVhTrackMessageScreenGo>(level, "Tip Hex Nuts");
  tip->SetPosition(zCVec3(0.0f, 0.0f, 10.0f));
  tip->m_iMessageId = zCVhTrackMessageScreenGo::kTip;
  tip->m_fMsgTimer = 6.0f;
  text(tip->m_lsMessage, "RUN01_TIP");
  auto* nuts = NewLevelObject<zCVhTrackObjectiveGo>(level, "Objective Hex Nuts");
  nuts->SetPosition(zCVec3(0.0f, 0.0f, 100.0f));
  nuts->m_iObjectiveId = zCVhTrackObjectiveGo::kHexNut;
  nuts->m_fHexNutObj = 20.0f;
  nuts->m_fObjectiveLoopLength = 50.0f;
  text(nuts->m_lsObjTitle, "RUN01_NUTS_TITLE");
  text(nuts->m_alsObjToolTip[0], "RUN01_NUTS_TIP");
}

// The run's first asteroid field, ahead of the start: seven of the library's plain asteroids in rings
// of three, coming from ahead (the spawn data's default heading).
constexpr zFloat kAsteroidZoneTrackPos = 60.0f;

void AddAsteroidZone(zCGameLevel& level) {
  auto* field = NewLevelObject<zCVhRunEntityGroupGo>(level, "Asteroid Field");
  zCVhRunEntityGroupSettings& group = field->m_oSettings;
  group.m_iEntityIndex = 5;
  group.m_bCircle = true;
  group.m_uRowCount = 3;
  group.m_fSpacing = 8.0f;
  group.m_fRandRadius = 1.0f;
  auto* zone = NewLevelObject<zCVhTrackZoneGo>(level, "Zone Asteroids");
  zone->SetPosition(zCVec3(0.0f, 0.0f, kAsteroidZoneTrackPos));
  zCVhRunTrackZone& track = zone->m_oTrackZone;
  track.m_iTrackZoneSpawnId = zCVhRunTrackZone::kSpawnEntityGroup;
  track.m_iFactionId = 0;
  track.m_uRunEntityCount = 7;
  track.m_pEntityGroup.SetTargetName("Asteroid Field"_zl);
}

// The library's pirate boarder, coming from ahead along its pattern further down the track.
constexpr zFloat kAiShipZoneTrackPos = 250.0f;

void AddAiShipZone(zCGameLevel& level) {
  auto* zone = NewLevelObject<zCVhTrackZoneGo>(level, "Zone Pirate");
  zone->SetPosition(zCVec3(0.0f, 0.0f, kAiShipZoneTrackPos));
  zCVhRunTrackZone& track = zone->m_oTrackZone;
  track.m_iTrackZoneSpawnId = zCVhRunTrackZone::kSpawnAiShip;
  track.m_iFactionId = 2;
  track.m_pAiShip.SetTargetName("Ship - AI Pirate"_zl);
}

// Three of the library's laser starfighters side by side, hostile to the player, coming from ahead
// between the asteroid field and the pirate.
constexpr zFloat kStarfighterZoneTrackPos = 150.0f;

void AddStarfighterZone(zCGameLevel& level) {
  auto* wing = NewLevelObject<zCVhRunEntityGroupGo>(level, "Starfighter Wing");
  zCVhRunEntityGroupSettings& group = wing->m_oSettings;
  group.m_iEntityIndex = 0;
  group.m_uRowCount = 3;
  group.m_fSpacing = 6.0f;
  group.m_fRandRadius = 0.0f;
  auto* zone = NewLevelObject<zCVhTrackZoneGo>(level, "Zone Starfighters");
  zone->SetPosition(zCVec3(0.0f, 0.0f, kStarfighterZoneTrackPos));
  zCVhRunTrackZone& track = zone->m_oTrackZone;
  track.m_iTrackZoneSpawnId = zCVhRunTrackZone::kSpawnEntityGroup;
  track.m_iFactionId = 2;
  track.m_uRunEntityCount = 3;
  track.m_pEntityGroup.SetTargetName("Starfighter Wing"_zl);
}

// A run level's settings with a track of the length, naming the player's ship that follows them: a
// square design of the side whose centre cell (0, 0) holds the command bridge.
zCVhLevelSettingsGo* AddRunSettings(zCGameLevel& level, zFloat fTrackLength, zUInt32 uSide) {
  auto* settings = NewLevelObject<zCVhLevelSettingsGo>(level, "Level Settings");
  settings->m_oRunTrack.m_fTrackLength = fTrackLength;
  settings->m_pPlayerShipSettings.SetTargetName("Player Ship"_zl);
  auto* player = NewLevelObject<zCVhPlayerShipGo>(level, "Player Ship");
  zCHexShape& shape = player->m_oShipSettings.m_oShipShape;
  shape.m_oGrid.SetSize(zCUInt2(uSide, uSide));
  shape.m_oGrid.m_i2Center = zCInt2(zInt32(uSide / 2), zInt32(uSide / 2));
  shape.m_oGrid.GetCell(0, 0).m_iHexLibraryIndex = kCommandHexSlot;
  return settings;
}

// The track's scenery prefab: one small hex prism, which the track shows as it nears the run's start
// and its end.
constexpr const char* kBeaconPrefabLevel = "Prefabs\\Beacon.level.zt";

bool WriteBeaconPrefabLevel(zSSampleWriter& w) {
  zCGameLevel level;
  AddMesh(level, "Beacon Mesh", "HexPrism.zgeo", zCVec3(0.0f, 0.0f, 0.0f), 2.0f);
  return SaveSampleLevel(w, kBeaconPrefabLevel, 0x42656163, 0x6f6e0001, "Beacon", level);
}

// A start and an end marker of the run, each showing its own instance of the beacon prefab beside
// the track.
void AddTrackMarkers(zCGameLevel& level) {
  const struct {
    zSz m_pszName;
    zSz m_pszPrefab;
    bool m_bStarting;
  } markers[] = {{"Track Start", "Beacon Start", true}, {"Track End", "Beacon End", false}};
  for (const auto& marker : markers) {
    auto* prefab = NewLevelObject<zCMultiGameObject>(level, marker.m_pszPrefab);
    prefab->m_oLevelRef.Set("Zt"_zl, zCStringView::FromSz(kBeaconPrefabLevel));
    auto* object = NewLevelObject<zCVhTrackObjectGo>(level, marker.m_pszName);
    object->SetPosition(zCVec3(12.0f, 0.0f, 0.0f));
    object->m_bStartingTrackObject = marker.m_bStarting;
    object->m_bEndingTrackObject = !marker.m_bStarting;
    object->m_pPrefab.SetTargetName(zCStringView::FromSz(marker.m_pszPrefab));
  }
}

// The delivery mission's run: its level settings with a track of 1000 and one zone halfway, and the
// player's ship, a 3 x 3 design with the command bridge at its centre cell (0, 0); then the zones of
// the asteroid field, of the starfighters and of the pirate, and the start and end markers.
bool WriteRunLevel(zSSampleWriter& w) {
  zCGameLevel level;
  AddRunSettings(level, 1000.0f, 3);
  auto* zone = NewLevelObject<zCVhTrackZoneGo>(level, "Zone 1");
  zone->SetPosition(zCVec3(0.0f, 0.0f, 500.0f));
  AddRunView(level);
  AddRunTrackKeys(level);
  AddAsteroidZone(level);
  AddStarfighterZone(level);
  AddAiShipZone(level);
  AddTrackMarkers(level);
  return SaveSampleLevel(w, kRunLevel, 0x52756e30, 0x31000001, "Run01", level);
}

// A planet on the sample sphere, turning slowly about its own y axis.
void AddPlanet(zCGameLevel& level) {
  auto* planet = NewLevelObject<zCVhPlanetGo>(level, "Planet");
  planet->SetPosition(zCVec3(-120.0f, -60.0f, 400.0f));
  planet->m_oGeometryCpt.m_oGeometryRef.Set("Meshes"_zl, "Asteroid.zgeo"_zl);
  planet->m_oGeometryCpt.m_v3Scale = zCVec3(80.0f, 80.0f, 80.0f);
  planet->m_v3RotationSpeedOnAxis = zCVec3(0.0f, 2.0f, 0.0f);
}

// The run's background scene: a light, one mesh far off and a planet.
bool WriteRunBackLevel(zSSampleWriter& w) {
  zCGameLevel level;
  AddSun(level);
  AddMesh(level, "Far Mesh", "Asteroid.zgeo", zCVec3(0.0f, -20.0f, 300.0f), 40.0f);
  AddPlanet(level);
  return SaveSampleLevel(w, kRunBackLevel, 0x52756e30, 0x31426b01, "Run01Bkg", level);
}

// The main menu's background scene: a light and a backdrop, which the background swapper shows as
// its far piece.
bool WriteMenuBackLevel(zSSampleWriter& w) {
  zCGameLevel level;
  AddSun(level);
  AddMesh(level, "Backdrop", "Asteroid.zgeo", zCVec3(0.0f, 0.0f, -30.0f), 10.0f);
  auto* swapper = NewLevelObject<zCVhBackGroundSwapGo>(level, "Background Swapper");
  swapper->m_pFarPrefab.SetTargetName("Backdrop"_zl);
  return SaveSampleLevel(w, kMenuBackLevel, 0x426b6733, 0x00000001, "background3", level);
}

// The intro cinematic's lines, on the timeline one after the other: the story as a subtitle, then
// the dispatcher's welcome in a box with the tip portrait and a voice.
constexpr zFloat kIntroLineDuration = 2.0f;

void AddIntroLines(zCCinematic& cine) {
  const auto text = [](zCLocalSentence& sentence, zSz id) { SetSampleSentence(sentence, kIntroText, id); };
  // Made as the cinematic destroys them, through the class's own allocation.
  const auto newBloc = [&cine] {
    auto* bloc = static_cast<zCVhMessageCineBloc*>(zNewInstance(*zCVhMessageCineBloc::GetStaticMetaClass()));
    bloc->m_pOwnerCinematic = &cine;
    return bloc;
  };
  auto* story = newBloc();
  story->m_sBlocName = "Story"_zl;
  story->m_fDuration = kIntroLineDuration;
  story->m_bSubtitle = true;
  text(story->m_lsText, "INTRO_STORY");
  auto* welcome = newBloc();
  welcome->m_sBlocName = "Welcome"_zl;
  welcome->m_fStartTime = kIntroLineDuration;
  welcome->m_uLine = 1;
  welcome->m_fDuration = kIntroLineDuration;
  welcome->m_rPicture.Set("White"_zl, "UI\\Portrait\\Tip.png"_zl);
  text(welcome->m_lsTitle, "INTRO_SPEAKER");
  text(welcome->m_lsText, "INTRO_WELCOME");
  welcome->m_rVoice.Set("Sounds"_zl, zCStringView::FromSz(kBeep));
  cine.m_vpBlocs.Append(story);
  cine.m_vpBlocs.Append(welcome);
  cine.m_fDuration = 2.0f * kIntroLineDuration;
}

// The intro's run: its level settings with a short track and the cinematic the intro opens with
// (its lines over the intro's backdrop), and the player's ship on its command bridge.
bool WriteIntroLevel(zSSampleWriter& w) {
  zCGameLevel level;
  AddRunSettings(level, 300.0f, 1)->m_pIntroCine.SetTargetName("Intro Cinematic"_zl);
  auto* cinematic = NewLevelObject<zCCinematicGo>(level, "Intro Cinematic");
  AddIntroLines(cinematic->m_oCinematicCpt.m_oCine);
  return SaveSampleLevel(w, kIntroLevel, 0x496e7472, 0x6f000001, "Intro", level);
}

// The intro cinematic's backdrop: a light and a big rock close by.
bool WriteIntroBackLevel(zSSampleWriter& w) {
  zCGameLevel level;
  AddSun(level);
  AddMesh(level, "Intro Rock", "Asteroid.zgeo", zCVec3(30.0f, -20.0f, 120.0f), 25.0f);
  return SaveSampleLevel(w, kIntroBackLevel, 0x496e7472, 0x6f426b01, "IntroBkg", level);
}

// The run's front scene, drawn over the game scene: only its light, so that nothing hides the run.
bool WriteForegroundLevel(zSSampleWriter& w) {
  zCGameLevel level;
  AddSun(level);
  return SaveSampleLevel(w, "FrontScene\\foreground.level.zt", 0x46726f6e, 0x74000001, "foreground", level);
}

// --- The run

void ReleaseAllResources() {
  const zCTIntrusiveList<zIResourceManager>& managers = zGetResourceManagers();
  for (zIResourceManager* manager = managers.Begin(); !managers.AtEnd(manager); manager = manager->m_pNext)
    manager->DestroyAll();
}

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

bool WriteCursor(zSSampleWriter& w) {
  std::vector<zUInt8> pixels(kCursorSide * kCursorSide * 4);
  PaintPointer(pixels.data());
  zCTArray<zUInt8> bytes;
  zEncodeCursorFile(pixels.data(), kCursorSide, kCursorSide, 1, 1, bytes);
  return w.WriteBytes("White/Ui/Cursors/StandardCursor.cur", bytes.begin(), bytes.GetCount(), zESampleFileKind::Cursor);
}

bool RescanArchives(zSSampleWriter&) {
  zScanArchiveFolders(zCStringView());
  return true;
}

}  // namespace

const zSSamplePictureFamily& zSamplePictureFamilyOf(const std::string& stream) {
  const std::string folder = stream.size() > 3 ? stream.substr(3) : std::string();
  for (const zSSamplePictureFamily& family : kPictureFamilies)
    if (*family.m_pszFolder && folder.rfind(family.m_pszFolder, 0) == 0) return family;
  return kPictureFamilies[0];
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
  // The game's picture references live in a unit nothing else of the generator names; naming one
  // links them in.
  if (!zVhSolidButtonPictures[0].m_pOwner) return {};
  return {streams.begin(), streams.end()};
}

std::string zVhHudFontStream(zUInt32 index) {
  const zSHudFontNames& hud = HudFontNames();
  return StreamName(hud.m_asFolders[index] + hud.m_asNames[index] + ".fnt");
}

const std::vector<std::string>& zGetSampleDataFolders() {
  static const std::vector<std::string> kFolders = {"shaders", "Textures", "Materials", "Meshes", "Zt",
                                                    "Text",    "Sounds",   "ui",        "Font",    "White",   "samples",
                                                    "_Cooking"};
  return kFolders;
}

void zStartSampleDataRegistry() {
  static const bool s_started = [] {
    zCMetaClassLister& lister = zCMetaClassLister::Get();
    lister.InitializeRegisteredMetaClasses();
    lister.InvokeStaticConstructors();
    const zCTIntrusiveList<zIResourceManager>& managers = zGetResourceManagers();
    for (zIResourceManager* manager = managers.Begin(); !managers.AtEnd(manager); manager = manager->m_pNext)
      zAddResourceManagerAttribute(*manager);
    return true;
  }();
  (void)s_started;
}

bool zWriteSampleDataRoot(const std::string& folder, std::vector<zSSampleFile>* written) {
  zSSampleWriter w{folder.empty() || folder.back() == '/' ? folder : folder + "/", written};
  if (!zCreateDirectoryPath(ViewOf(w.m_sRoot), false)) return w.Fail("", "cannot be made as a folder");
  for (const std::string& sub : zGetSampleDataFolders()) {
    const std::string path = w.Full(sub + "/");
    if (zIsDirectory(ViewOf(path)) && !zRemoveDirectoryTree(ViewOf(path), true)) return w.Fail(sub, "cannot be emptied");
  }

  // Sources first; the cooked copies are named and made through the archives that list them.
  const bool scanCooked = zGetArchiveScanFlag();
  zSetArchiveScanFlag(false);
  zSetDataRoot(ViewOf(w.m_sRoot));
  const bool ok = WriteShaders(w) && WriteShaderNodes(w) && WriteTextureSources(w) && WriteMenuLevel(w) && WriteTextTables(w) &&
                  WriteRunTextTable(w) && WriteIntroTextTable(w) &&
                  WriteSounds(w) && WriteFonts(w) && WriteCursor(w) && WriteGamePictureSources(w) && RescanArchives(w) &&
                  WriteCookedTextures(w) && WriteCookedGamePictures(w) &&
                  WriteCookedFontPages(w) && WriteMaterials(w) &&
                  RescanArchives(w) && CookMaterials(w) && WriteGeometries(w) && RescanArchives(w) && CookGeometries(w) &&
                  CompileTextTables(w) && CompileRunTextTable(w) && CompileIntroTextTable(w) && CookSounds(w) && WriteGameTextTables(w) && CompileGameTextTables(w) && WriteLibraryLevel(w) &&
                  WriteRunLevel(w) && WriteRunBackLevel(w) && WriteMenuBackLevel(w) &&
                  WriteIntroLevel(w) && WriteIntroBackLevel(w) && WriteForegroundLevel(w) &&
                  WriteBeaconPrefabLevel(w);
  ReleaseAllResources();
  zDestroyAllArchives();
  zSetArchiveScanFlag(scanCooked);
  return ok;
}

bool zWriteMenuLevelWithAsteroids(const std::string& folder, zUInt32 copies, std::string* path) {
  zSSampleWriter w{folder.empty() || folder.back() == '/' ? folder : folder + "/", nullptr};
  if (path) *path = w.Full(std::string("Zt/") + kMenuLevel);
  return WriteMenuLevelWith(w, copies);
}
