#pragma once
// The sample data root: every file the program reads that code can make is written here through
// the engine's own classes, savers and cookers, so that the data always has the form the engine
// writes today. The window icon and the engine settings stay hand-written (the engine has no saver
// for them), and so do the files nobody has a class for yet.

#include "common/core/zTypes.h"

#include <string>
#include <vector>

// What a written file is, so that a reader knows which loader it takes.
enum class zESampleFileKind {
  ShaderSource,     // a file of the "shaders" archive, copied as it is
  ArchiveSettings,  // an archive's Archive.ini
  TextureSource,    // a cooked texture's picture as a PNG, for people (the engine never reads it)
  CookedTexture,
  Material,
  CookedMaterial,
  Geometry,         // a geometry with its mesh in full and a material path, as a binary "Cache" file
  CookedGeometry,
  Level,
  TextTable,        // the csv source of a sentence table
  CompiledText,     // the compiled sentence files (main file and column files)
  Sound,            // a WAV or Ogg source
  CookedSound,      // its Ogg Vorbis conversion
  EventProject,
  Font,             // the system font's .fnt text
  FontPage,         // its page picture as a PNG, for people
  CookedFontPage,   // the page texture's cooked copy
  CookedFont,       // the font's cooked copy, its text
  UISkin,           // the interface skin's picture as a PNG, for people
  CookedUISkin,     // its cooked copy
  UIPicture,        // a shared picture of the interface's folder "ui" as a PNG, for people
  CookedUIPicture,  // its cooked copy
  ShaderNode,       // a shader-node file of the shader editor, beside the data root
  Cursor,           // the game's pointer shape, a cursor file of the archive "White"
  GamePicture,      // a picture of the game's screens (archive "White") as a PNG, for people
  CookedGamePicture,  // its cooked copy
  GameTextTable,    // the csv source of one of the game's five workbooks
  CompiledGameText,  // its compiled sentence files, under the workbook's cooked name in "White"
};

// How a sample picture of the game's screens is painted over its colour. The colour stays at the
// picture's corners and centre, where tests read it.
enum class zESamplePictureLook : zUInt8 {
  Flat,
  Framed,  // a frame line of the game's text colour, half blended, inset from the edges (panels)
  Title,   // framed, with the game's name across it in large letters of the title colour
  Bubble,  // framed at its very edge: a speech bubble, whose speaker's name and text both stand
           // inside its frame however far the bubble is stretched
};

// The colour and size of the sample pictures of the game's screens, by the folder under "UI\"
// that the stream names (the first family, folder "", holds the pictures directly under "UI\").
// The menu's panels are sized as their screens lay windows on them: a window takes its picture's
// size, and the pointer reaches a child only inside its parents' rectangles.
struct zSSamplePictureFamily {
  const char* m_pszFolder;  // with its trailing '\'; or a single picture's name
  zUInt8 m_aColour[4];      // RGBA
  zUInt32 m_uWidth, m_uHeight;
  zESamplePictureLook m_eLook = zESamplePictureLook::Flat;
  bool m_bBlend = false;  // the cooked texture blends by its alpha (the darkening mask)
};
const zSSamplePictureFamily& zSamplePictureFamilyOf(const std::string& stream);
// Where a picture of the stream shows its family's colour whatever its look draws round it, as
// fractions of its width and height from its top-left corner: a quarter in for most, the corner
// outside a hexagonal icon's outline, the middle of the title between its two words.
void zSamplePictureProbe(const std::string& stream, float& x, float& y);
// The HUD's font files in archive "Font", by the content library's font slot (the order of
// zVhLibraryFontNames): "VoidHaul\Glow\VoidHaul_Glow_T1_600.fnt" ... "VoidHaul\Rough\VoidHaul_Rough_T5_1440.fnt".
inline constexpr zUInt32 kVhHudFontCount = 40;
std::string zVhHudFontStream(zUInt32 index);

// The streams of archive "White" that the game's static references name as pictures, and those its
// code builds itself, sorted and each once: the sample root holds every one of them.
std::vector<std::string> zGamePictureStreams();

struct zSSampleFile {
  std::string m_sPath;  // relative to the data root, '/' between folders (the shader nodes start "../")
  zESampleFileKind m_eKind;
};

// The top folders of the data root that hold generated files only; a run empties them first, so
// that nothing of an earlier run (a cooked copy of a changed source) survives.
const std::vector<std::string>& zGetSampleDataFolders();

// Builds the program's registry as its start-up does (once per process) and gives every resource
// manager its class attribute, as the engine does when it starts.
void zStartSampleDataRegistry();

// Writes the sample data root into the folder (its path ending with '/'), created when missing:
// the generated folders are emptied and written again, other files are left alone. Appends what
// it wrote, in writing order, to written. False, with a line naming the file on the log, at the first
// failure. Sets the data root to the folder while it runs; it leaves no data root, archive or
// resource behind, whatever was there before.
bool zWriteSampleDataRoot(const std::string& root, std::vector<zSSampleFile>* written);

// Writes the menu level of the data root (its path ending with '/') again with copies more asteroid
// objects where the asteroid stands, every one a record of its own over the one asteroid geometry:
// the level that measures what a level object costs. Its path goes to path when given.
bool zWriteMenuLevelWithAsteroids(const std::string& root, zUInt32 copies, std::string* path);
