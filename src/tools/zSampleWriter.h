#pragma once
// What the generator's units share: the writer of one generation, the string helpers, and the
// names and steps one unit makes and another reads (a material the library binds, a sentence table
// a level names). Each unit keeps the rest of what it writes to itself.

#include "tools/zSampleData.h"

#include "common/core/zLog.h"
#include "common/core/zString.h"
#include "common/files/zArchive.h"
#include "common/files/zFiles.h"
#include "common/files/zResource.h"
#include "common/math/zVec.h"
#include "common/reflection/zMetaClass.h"
#include "engine/game/zGameLevel.h"
#include "platform/files/zsysFiles.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

class zCLocalSentence;
class zCStaticMeshGO;
class zCVhCommunicationGo;
class zCVhLevelSettingsGo;
class zCVhLibraryGo;
class zCVhMissionDataGo;
class zCVhPlayerShipGo;

namespace zsample {

inline zCStringView ViewOf(const std::string& text) { return zCStringView(text.data(), zUInt32(text.size())); }
inline std::string StdOf(const zCString& text) { return std::string(text.GetText(), text.GetLength()); }

inline constexpr double kPi = 3.14159265358979323846;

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

// A new object of the class, named, in the level.
template <class T>
T* NewLevelObject(zCGameLevel& level, zSz name) {
  auto* object = static_cast<T*>(zNewInstance(*T::GetStaticMetaClass()));
  object->m_sGoName = zCStringView::FromSz(name);
  object->m_pLevel = &level;
  level.m_vpGos.Append(object);
  return object;
}

// --- Pictures (zSamplePictures.cpp)

// The picture as a PNG for people to look at, and the texture's cooked copy, which is all the
// engine reads of it.
bool WriteTextureSource(zSSampleWriter& w, const std::string& path, zUInt32 width, zUInt32 height,
                        const std::function<void(zUInt8*)>& paint, zESampleFileKind kind);
// The pixels are painted as RGBA8 and kept in the pixel format given (RGBA8 or DXT1).
bool WriteCookedTexture(zSSampleWriter& w, const char* archive, const char* stream, zUInt32 width, zUInt32 height,
                        const std::function<void(zUInt8*)>& paint, zUInt32 alphaMode, zESampleFileKind kind,
                        zUInt32 pixelFormat = 0);
bool WriteTextureSources(zSSampleWriter& w);
bool WriteCookedTextures(zSSampleWriter& w);
bool WriteGamePictureSources(zSSampleWriter& w);
bool WriteCookedGamePictures(zSSampleWriter& w);
bool WriteCursor(zSSampleWriter& w);

// The library's UI texture slots that the hexes' indicators and the hex menu read, with the
// pictures the sample binds to them.
struct zSLibraryUiPicture {
  zInt32 m_iSlot;
  const char* m_pszStream;
};
inline constexpr zSLibraryUiPicture kLibraryUiPictures[] = {
    {6, "UI\\Indicators\\hexnut.png"},
    {7, "UI\\Indicators\\power.png"},
    {8, "UI\\Indicators\\cooldown.png"},
    {11, "UI\\Indicators\\indicator-back.png"},
    {12, "UI\\Indicators\\indicator-front.png"},
    {13, "UI\\Indicators\\indicator-arrow.png"},
    {19, "UI\\Indicators\\low-life-alarm.png"},
    {20, "UI\\Indicators\\low-life-alarm-back.png"},
};

// What a player sees of each hex kind of the content library, by its object's name: its model and
// its two pictures, lit and unlit, in the build menu, the logbook and the tool tips.
struct zSHexKindLook {
  const char* m_pszObject;
  const char* m_pszModel;
  const char* m_pszIcon;
  const char* m_pszIconOff;
};
inline constexpr zSHexKindLook kHexKindLooks[] = {
    {"Hex Empty", "HexPlate.zgeo", "UI\\HexIcons\\empty.png", "UI\\HexIcons\\empty_off.png"},
    {"Hex Command Bridge", "HexBridge.zgeo", "UI\\HexIcons\\radar_bridge.png", "UI\\HexIcons\\radar_bridge_off.png"},
    {"Hex Cargo", "HexCargo.zgeo", "UI\\HexIcons\\cargo.png", "UI\\HexIcons\\cargo_off.png"},
    {"Hex Std Gun", "HexTurret.zgeo", "UI\\HexIcons\\laser.png", "UI\\HexIcons\\laser_off.png"},
    {"Hex Ion Canon", "HexTurret.zgeo", "UI\\HexIcons\\ionshot.png", "UI\\HexIcons\\ionshot_off.png"},
    {"Hex Anti Missile", "HexTurret.zgeo", "UI\\HexIcons\\anti_missile.png", "UI\\HexIcons\\anti_missile_off.png"},
    {"Hex Shield T1", "HexDome.zgeo", "UI\\HexIcons\\shield_t1.png", "UI\\HexIcons\\shield_t1_off.png"},
    {"Hex Shield T2", "HexDome.zgeo", "UI\\HexIcons\\shield_t2.png", "UI\\HexIcons\\shield_t2_off.png"},
    {"Hex Shield T3", "HexDome.zgeo", "UI\\HexIcons\\shield_t3.png", "UI\\HexIcons\\shield_t3_off.png"},
    {"Hex Power Generator", "HexGenerator.zgeo", "UI\\HexIcons\\generator.png", "UI\\HexIcons\\generator_off.png"},
    {"Hex Thruster", "HexThruster.zgeo", "UI\\HexIcons\\thruster.png", "UI\\HexIcons\\thruster_off.png"},
    {"Hex Factory", "HexFactory.zgeo", "UI\\HexIcons\\construction.png", "UI\\HexIcons\\construction_off.png"},
    {"Hex Laser T2", "HexTurret.zgeo", "UI\\HexIcons\\laser.png", "UI\\HexIcons\\laser_off.png"},
    {"Hex Laser T3", "HexTurret.zgeo", "UI\\HexIcons\\laser.png", "UI\\HexIcons\\laser_off.png"},
    {"Hex Thruster T2", "HexThruster.zgeo", "UI\\HexIcons\\thruster.png", "UI\\HexIcons\\thruster_off.png"},
    {"Hex Thruster T3", "HexThruster.zgeo", "UI\\HexIcons\\thruster.png", "UI\\HexIcons\\thruster_off.png"},
    {"Hex Power Generator T2", "HexGenerator.zgeo", "UI\\HexIcons\\generator.png", "UI\\HexIcons\\generator_off.png"},
    {"Hex Power Generator T3", "HexGenerator.zgeo", "UI\\HexIcons\\generator.png", "UI\\HexIcons\\generator_off.png"},
    {"Hex Missile T1", "HexTurret.zgeo", "UI\\HexIcons\\missile.png", "UI\\HexIcons\\missile_off.png"},
    {"Hex Torpedo T1", "HexTurret.zgeo", "UI\\HexIcons\\torpedo.png", "UI\\HexIcons\\torpedo_off.png"},
    {"Hex Missile T2", "HexTurret.zgeo", "UI\\HexIcons\\missile.png", "UI\\HexIcons\\missile_off.png"},
    {"Hex Missile T3", "HexTurret.zgeo", "UI\\HexIcons\\missile.png", "UI\\HexIcons\\missile_off.png"},
    {"Hex Torpedo T2", "HexTurret.zgeo", "UI\\HexIcons\\torpedo.png", "UI\\HexIcons\\torpedo_off.png"},
    {"Hex Torpedo T3", "HexTurret.zgeo", "UI\\HexIcons\\torpedo.png", "UI\\HexIcons\\torpedo_off.png"},
    {"Hex Drone Sentry", "HexTurret.zgeo", "UI\\HexIcons\\drone.png", "UI\\HexIcons\\drone_off.png"},
};

// --- Fonts (zSampleFonts.cpp)

// The game's name in the system font's glyphs, large and centred on the picture.
void PaintTitleLetters(zUInt8* rgba, zUInt32 width, zUInt32 height);
bool WriteFonts(zSSampleWriter& w);
bool WriteCookedFontPages(zSSampleWriter& w);

// --- Texts (zSampleTexts.cpp)

// The sentence tables of archive "Text" that levels name.
inline constexpr const char* kRunText = "Run01~GAM.csv";
inline constexpr const char* kIntroText = "Intro~GAM.csv";
// A sentence of one of the sample's tables in archive "Text". A key that the sentence list does not
// hold in that table, when the table is one the list writes, fails CheckLevelSentences.
void SetSampleSentence(zCLocalSentence& sentence, const char* table, zSz id);
// The same in the table of the list that holds the key.
void SetListedSentence(zCLocalSentence& sentence, zSz id);
// False, with a line for each, when a level named a sentence the list lacks; forgets them.
bool CheckLevelSentences(zSSampleWriter& w);
bool WriteTextTables(zSSampleWriter& w);
bool CompileTextTables(zSSampleWriter& w);
bool WriteGameTextTables(zSSampleWriter& w);
bool CompileGameTextTables(zSSampleWriter& w);

// --- Sounds (zSampleSounds.cpp)

inline constexpr const char* kBeep = "Beep~2D.wav";
inline constexpr const char* kHum = "Hum~L.ogg";
bool WriteSounds(zSSampleWriter& w);
bool CookSounds(zSSampleWriter& w);

// --- Materials and geometries (zSampleMeshes.cpp)

inline constexpr const char* kBuildingHexMaterial = "BuildingHex.mat.zt";
inline constexpr const char* kShieldSphereMaterial = "ShieldSphere.mat.zt";
inline constexpr const char* kHologramMaterial = "Hologram.mat.zt";
inline constexpr const char* kSkyMaterial = "Sky.mat.zt";
// The particles' glowing dot, added to the frame.
inline constexpr const char* kSparkMaterial = "Spark.mat.zt";
// The content library's material slots from kFirstRunMaterial on are the run's shapes, each its
// own material file.
inline constexpr zUInt32 kFirstRunMaterial = 2;
std::string RunMaterialName(zUInt32 slot);
bool WriteMaterials(zSSampleWriter& w);
bool CookMaterials(zSSampleWriter& w);
bool WriteGeometries(zSSampleWriter& w);
bool CookGeometries(zSSampleWriter& w);

// --- Levels (zSampleLevels.cpp)

inline constexpr const char* kBeaconPrefabLevel = "Prefabs\\Beacon.level.zt";
inline constexpr const char* kIntroLevel = "Runs\\Intro.level.zt";
inline constexpr const char* kIntroBackLevel = "BackScene\\IntroBkg.level.zt";
// Saves the level as "Zt/<file>" under its short id, with a fixed identifier so that two runs write
// the same file, and records it.
bool SaveSampleLevel(zSSampleWriter& w, const char* file, zUInt32 idHigh, zUInt32 idLow, zSz shortId, zCGameLevel& level);
// A directional light of the level, shining along the menu sun's direction.
void AddSun(zCGameLevel& level);
zCStaticMeshGO* AddMesh(zCGameLevel& level, zSz name, zSz geometry, const zCVec3& position, zFloat scale);
// The sky of a backdrop round its centre: stars and nebula clouds, and a turning planet below the
// run's track (one of a few places and sizes by the variant).
void AddSky(zCGameLevel& level, zUInt32 variant);
bool WriteMenuLevelWith(zSSampleWriter& w, zUInt32 copies);
bool WriteMenuLevel(zSSampleWriter& w);
bool WriteMenuBackLevel(zSSampleWriter& w);
bool WriteIntroLevel(zSSampleWriter& w);
bool WriteIntroBackLevel(zSSampleWriter& w);
bool WriteForegroundLevel(zSSampleWriter& w);
bool WriteBeaconPrefabLevel(zSSampleWriter& w);

// --- The content library (zSampleLibrary.cpp)

// The library slots of the empty build spot, of the command bridge, on which the run level's
// player ship stands, of the cargo and of the first thruster.
inline constexpr zInt kEmptyHexSlot = 0;
inline constexpr zInt kCommandHexSlot = 1;
inline constexpr zInt kCargoHexSlot = 2;
inline constexpr zInt kThrusterHexSlot = 19;
bool WriteLibraryLevel(zSSampleWriter& w);

// --- Runs (zSampleRuns.cpp)

// What a delivery run's track zone spawns: a field of one of the library's asteroid kinds or a
// wing of one of its starfighter kinds (m_iEntity, the run-entity slot), or the pirate boarder. A
// wing comes in nose first (as gunships already when it engages) and holds ahead of the ship for
// m_fHold seconds as gunships that keep their noses on the ship and fire, then leaves; a field comes
// at the ship head on, or else past it on one side or the other.
struct zSRunZone {
  enum : zInt32 { kAsteroids, kStarfighters, kPirate };
  zInt32 m_iKind = kAsteroids;
  zFloat m_fTrackPos = 0.0f;
  zUInt32 m_uCount = 0;
  zInt32 m_iEntity = 5;
  // Long enough for a wing of three to wear most of a module of a ship without guns down, short
  // enough to leave that ship flying.
  zFloat m_fHold = 10.0f;
  bool m_bHeadOn = false;
  bool m_bEngages = false;
};
// A delivery run: its level file, the track, the ship's own thrust and cargo hexes, the thrust
// objective (none at 0), the zones in track order and the space credits laid out beside the ship
// at the start (none at 0).
struct zSDeliveryRunDesign {
  const char* m_pszFile = nullptr;
  zSz m_pszShortId = nullptr;
  zUInt32 m_uIdLow = 0;
  zFloat m_fTrackLength = 0.0f;
  zFloat m_fShipThrust = 0.0f;
  zUInt32 m_uCargo = 0;
  zFloat m_fThrustObjective = 0.0f;
  std::vector<zSRunZone> m_aoZones;
  zFloat m_fCredits = 0.0f;
  // The zones' first pass, which holds the station at its half and the thrust objective at its
  // quarter (the whole track at 0).
  zFloat m_fStretch = 0.0f;
};
// A delivery's backdrop: the sun, a far rock and a turning planet.
struct zSBackdropDesign {
  const char* m_pszFile;
  zSz m_pszShortId;
  zUInt32 m_uIdLow;
  zCVec3 m_v3PlanetAt;
  zFloat m_fPlanetScale;
  zCVec3 m_v3FarAt;
  zFloat m_fFarScale;
};
// A wing that holds ahead of the ship for longer than any run lasts: until it is shot down.
inline constexpr zFloat kWingStays = 600.0f;
// The most fighters a wing of a pass after the first may keep: as authored.
inline constexpr zUInt32 kWholeWings = ~0u;
// A track's zones: the stretch of the zones given as authored, then flown again and again until
// the track's end, each pass a rock bigger per field than the one before, its wings firing only as
// they go by, and none of them more than uPassingWing fighters strong (no wing at all at 0). What
// decides a run (the pirate, a wing that stays, rocks that come head on) comes in the first pass
// only: the passes after it keep the player busy without deciding the delivery a second time.
void LayOutZonePasses(std::span<const zSRunZone> stretch, zFloat fStretch, zFloat fTrack, std::vector<zSRunZone>& out,
                      zUInt32 uPassingWing = kWholeWings);
inline constexpr zFloat kFirstDeliveryTrack = 180.0f;
inline constexpr zUInt32 kFirstDeliveryCargo = 2;
inline constexpr zFloat kIntroTrack = 3.0f;
bool WriteDeliveryRun(zSSampleWriter& w, const zSDeliveryRunDesign& design);
bool WriteDeliveryBackdrop(zSSampleWriter& w, const zSBackdropDesign& design);

// A run level's settings with a track of the length, naming the player's ship that follows them: a
// square design of the side whose centre cell (0, 0) holds the command bridge.
zCVhLevelSettingsGo* AddRunSettings(zCGameLevel& level, zFloat fTrackLength, zUInt32 uSide);
bool WriteRunLevel(zSSampleWriter& w);
bool WriteRunBackLevel(zSSampleWriter& w);
// The level's player ship design, or null.
zCVhPlayerShipGo* FindPlayerShip(zCGameLevel& level);

// --- The campaign (zSampleCampaign.cpp)

// The campaign's own sentences (mission names, briefings, objectives).
inline constexpr const char* kCampaignText = "Campaign~GAM.csv";
// The deliveries after the first, in the library level: their missions and briefings.
void AddCampaignMissions(zCGameLevel& level, zCVhLibraryGo& library);
// A delivery's briefing ("RUN02": its sentence CAMP_RUN02_BRIEF): dispatch speaking on the left,
// one line, which the campaign board plays when the delivery is started and not yet done.
zCVhCommunicationGo* AddBriefing(zCGameLevel& level, zSz pszKey);
// The client's goods a delivery carries, listed with its free modules so that the campaign board
// and the warm-up show them: the run level's ship already holds the cargo bays, so the entry gives
// nothing to place (and counts as placed from the start).
void AddCarriedCargo(zCVhMissionDataGo& mission, zUInt32 uBays);
// Their run levels and backdrops.
bool WriteCampaignRuns(zSSampleWriter& w);

}  // namespace zsample
