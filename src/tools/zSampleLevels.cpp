// The generator's levels besides the runs and the library: the menu's scene and backdrop, the intro
// and its backdrop, the run's front scene and the track's beacon prefab.

#include "tools/zSampleWriter.h"

#include "game/ship/zVhLibraryObjects.h"

#include "engine/components/zCinematicGo.h"
#include "engine/components/zLightGo.h"
#include "engine/components/zStaticMeshGo.h"
#include "engine/game/zGameStream.h"
#include "engine/game/zLevelStream.h"
#include "engine/golibrary/zCameraGameObject.h"
#include "game/flow/zVhBackGroundSwapGo.h"
#include "game/flow/zVhGameCineBlocs.h"
#include "game/run/zVhLevelSettingsGo.h"
#include "game/run/zVhRunViewGos.h"

#include <algorithm>

namespace zsample {

namespace {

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

}  // namespace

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

namespace {

constexpr const char* kMenuBackLevel = "BackScene\\background3.level.zt";

}  // namespace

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

// The sky's radius: the run's back camera looks down from the run camera's height (115) above the
// backdrop's centre, well inside the sky; what of the backdrop the player is to see stands inside it
// (the sky is opaque and hides what lies beyond).
constexpr zFloat kSkyRadius = 250.0f;

void AddSky(zCGameLevel& level, zUInt32 variant) {
  AddMesh(level, "Sky", "SkyDome.zgeo", zCVec3(0.0f, 0.0f, 0.0f), kSkyRadius);
  // A planet below the ship's track, in the run camera's view and inside the sky, turning slowly; its
  // place and size by the variant, so that the backdrops differ.
  const struct {
    zCVec3 m_v3At;
    zFloat m_fScale;
  } planets[] = {{zCVec3(-70.0f, -170.0f, 60.0f), 38.0f},
                 {zCVec3(80.0f, -160.0f, -40.0f), 30.0f},
                 {zCVec3(20.0f, -185.0f, 90.0f), 34.0f}};
  const auto& planet = planets[variant % std::size(planets)];
  auto* go = NewLevelObject<zCVhPlanetGo>(level, "Sky Planet");
  go->SetPosition(planet.m_v3At);
  go->m_oGeometryCpt.m_oGeometryRef.Set("Meshes"_zl, "Asteroid.zgeo"_zl);
  go->m_oGeometryCpt.m_v3Scale = zCVec3(planet.m_fScale, planet.m_fScale, planet.m_fScale);
  go->m_v3RotationSpeedOnAxis = zCVec3(0.0f, 3.0f, 0.0f);
}

// The track's scenery prefab: one small hex prism, which the track shows as it nears the run's start
// and its end.

bool WriteBeaconPrefabLevel(zSSampleWriter& w) {
  zCGameLevel level;
  AddMesh(level, "Beacon Mesh", "HexPrism.zgeo", zCVec3(0.0f, 0.0f, 0.0f), 2.0f);
  return SaveSampleLevel(w, kBeaconPrefabLevel, 0x42656163, 0x6f6e0001, "Beacon", level);
}

// The main menu's background scene: a light, the sky and a backdrop, which the background swapper
// shows as its far piece.
bool WriteMenuBackLevel(zSSampleWriter& w) {
  zCGameLevel level;
  AddSun(level);
  AddMesh(level, "Backdrop", "Asteroid.zgeo", zCVec3(0.0f, 0.0f, -30.0f), 10.0f);
  AddSky(level, 0);
  auto* swapper = NewLevelObject<zCVhBackGroundSwapGo>(level, "Background Swapper");
  swapper->m_pFarPrefab.SetTargetName("Backdrop"_zl);
  return SaveSampleLevel(w, kMenuBackLevel, 0x426b6733, 0x00000001, "background3", level);
}

namespace {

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

}  // namespace

// The intro's run: its level settings with a short track and the cinematic the intro opens with
// (its lines over the intro's backdrop), and the player's ship on its command bridge, with thrust of
// its own: after the cinematic it flies the few lengths to the track's end, which ends the intro.
bool WriteIntroLevel(zSSampleWriter& w) {
  zCGameLevel level;
  AddRunSettings(level, kIntroTrack, 1)->m_pIntroCine.SetTargetName("Intro Cinematic"_zl);
  if (zCVhPlayerShipGo* ship = FindPlayerShip(level)) ship->m_oShipSettings.m_fShipThrustForce = 2.0f;
  auto* cinematic = NewLevelObject<zCCinematicGo>(level, "Intro Cinematic");
  AddIntroLines(cinematic->m_oCinematicCpt.m_oCine);
  return SaveSampleLevel(w, kIntroLevel, 0x496e7472, 0x6f000001, "Intro", level);
}

// The intro cinematic's backdrop: a light, the sky and a big rock close by.
bool WriteIntroBackLevel(zSSampleWriter& w) {
  zCGameLevel level;
  AddSun(level);
  AddMesh(level, "Intro Rock", "Asteroid.zgeo", zCVec3(30.0f, -20.0f, 120.0f), 25.0f);
  AddSky(level, 1);
  return SaveSampleLevel(w, kIntroBackLevel, 0x496e7472, 0x6f426b01, "IntroBkg", level);
}

// The run's front scene, drawn over the game scene: only its light, so that nothing hides the run.
bool WriteForegroundLevel(zSSampleWriter& w) {
  zCGameLevel level;
  AddSun(level);
  return SaveSampleLevel(w, "FrontScene\\foreground.level.zt", 0x46726f6e, 0x74000001, "foreground", level);
}

}  // namespace zsample

using namespace zsample;

bool zWriteMenuLevelWithAsteroids(const std::string& folder, zUInt32 copies, std::string* path) {
  zSSampleWriter w{folder.empty() || folder.back() == '/' ? folder : folder + "/", nullptr};
  if (path) *path = w.Full(std::string("Zt/") + kMenuLevel);
  return WriteMenuLevelWith(w, copies);
}
