// The sample-data generator: what it writes loads through the engine's loaders without a word on
// stderr, two runs write the same bytes, the data root in the source folder is what it writes, and a damaged
// file is met by its loader's error line and the placeholder.

#include "tools/zSampleData.h"

#include "common/files/zArchive.h"
#include "common/files/zLocalText.h"
#include "common/files/zLocalTextImport.h"
#include "game/hud/zVhKeyTables.h"
#include "common/files/zMiniIni.h"
#include "common/files/zResource.h"
#include "engine/components/zCinematicGo.h"
#include "engine/components/zFxGo.h"
#include "engine/particles/zParticleEffect.h"
#include "engine/components/zStaticMeshGo.h"
#include "engine/components/zLightGo.h"
#include "engine/game/zGameLevel.h"
#include "engine/render/zCursorFile.h"
#include "game/run/zVhTrackMessageGo.h"
#include "game/run/zVhTrackObjectGo.h"
#include "game/ship/zVhAbilitySettings.h"
#include "game/run/zVhTrackObjectiveGo.h"
#include "engine/golibrary/zMultiGameObject.h"
#include "game/hud/zVhGameTexts.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhStaticPictures.h"
#include "platform/window/zwinDesktop.h"
#include "engine/render/zImage.h"
#include "engine/render/zLensQuadParam.h"
#include "engine/render/zFont.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zMesh.h"
#include "engine/render/zTexture.h"
#include "engine/scene3d/zGeometry.h"
#include "engine/scene3d/zSkeleton.h"
#include "engine/shadergraph/zFileGraphNode.h"
#include "common/files/zResourceImporter.h"
#include "common/reflection/zBinaryLoader.h"
#include "engine/game/zGameStream.h"
#include "engine/game/zLevelStream.h"
#include "platform/audio/zsndCodec.h"
#include "platform/audio/zsndEvents.h"
#include "zTestFolder.h"
#include "zTestHook.h"

#include "game/records/zVhCommunication.h"
#include "game/run/zVhGameScene.h"
#include "game/run/zVhRunViewGos.h"
#include "game/hud/zVhNameTables.h"
#include "game/run/zVhAsteroidEntity.h"
#include "game/run/zVhStarfighterEntity.h"
#include "game/run/zVhBonus.h"
#include "game/hud/zVhMessageBoxManager.h"
#include "game/run/zVhLevelSettingsGo.h"
#include "game/run/zVhRunTrack.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhShip.h"
#include "game/ship/zVhLibraryObjects.h"
#include "game/ship/zVhShipHexCargo.h"
#include "game/ship/zVhShipHexCommand.h"
#include "game/ship/zVhShipHexEmpty.h"
#include "game/ship/zVhShipHexFactory.h"
#include "game/ship/zVhShipHexGo.h"
#include "game/run/zVhDesignDataGo.h"
#include "game/run/zVhRunEntityGroupGo.h"
#include "game/run/zVhTrackZoneGo.h"
#include "game/ship/zVhShipHexStdGunSettings.h"
#include "game/ship/zVhShipHexPowerGenSettings.h"
#include "game/ship/zVhShipHexShieldSettings.h"
#include "game/ship/zVhShipHexSettings.h"
#include "game/ship/zVhShipHexSentrySettings.h"
#include "game/ship/zVhShipHexThrusterSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <regex>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

zCStringView SampleView(const std::string& text) { return zCStringView(text.data(), zUInt32(text.size())); }

// The data root inside a test's folder: the shader-node files go beside it, into the folder too.
std::string DataRootIn(const zTestFolder& folder) { return folder.Path() + "VoidResources/"; }

// One generation into a folder of its own, kept for the whole process: the tests only read it (or
// copy it before they damage a file).
struct zSGeneratedRoot {
  zTestFolder folder;
  std::vector<zSSampleFile> files;
  bool ok = false;
};

const zSGeneratedRoot& GeneratedRoot() {
  static zSGeneratedRoot* s_pRoot = [] {
    zStartSampleDataRegistry();
    auto* root = new zSGeneratedRoot();
    root->ok = zWriteSampleDataRoot(DataRootIn(root->folder), &root->files);
    return root;
  }();
  return *s_pRoot;
}

// FNV-1a over the file's bytes.
std::uint64_t HashOfFile(const std::string& path) {
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : zTestFolder::Read(path)) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

std::map<std::string, std::uint64_t> HashesOf(const std::string& root, const std::vector<zSSampleFile>& files) {
  std::map<std::string, std::uint64_t> hashes;
  for (const zSSampleFile& file : files) hashes[file.m_sPath] = HashOfFile(root + file.m_sPath);
  return hashes;
}

// The data root of the engine for the scope: archives scanned as the engine scans them at start;
// afterwards every resource, archive and report record goes again.
class zCSampleRootScope {
 public:
  explicit zCSampleRootScope(const std::string& root) {
    zStartSampleDataRegistry();
    m_bScanFlag = zGetArchiveScanFlag();
    zSetDataRoot(SampleView(root));
    zSetArchiveScanFlag(true);
    zScanArchiveFolders(zCStringView());
  }
  ~zCSampleRootScope() {
    const zCTIntrusiveList<zIResourceManager>& managers = zGetResourceManagers();
    for (zIResourceManager* manager = managers.Begin(); !managers.AtEnd(manager); manager = manager->m_pNext)
      manager->DestroyAll();
    zDestroyAllArchives();
    zSetArchiveScanFlag(m_bScanFlag);
    zForgetUnresolvedResourceReports();
  }
  zCSampleRootScope(const zCSampleRootScope&) = delete;
  zCSampleRootScope& operator=(const zCSampleRootScope&) = delete;

 private:
  bool m_bScanFlag = false;
};

// The archive and stream of a path relative to the data root: the first folder is the archive.
zCResourceRef RefOf(const std::string& path, zCMetaClass* meta) {
  const std::size_t slash = path.find('/');
  std::string stream = path.substr(slash + 1);
  for (char& c : stream)
    if (c == '/') c = '\\';
  return zCResourceRef(SampleView(path.substr(0, slash)), SampleView(stream), meta);
}

bool IsLoadedResource(const zCResourceHandle& handle) {
  return handle.Peek() && handle.Peek()->IsLoaded() && !handle.Peek()->HoldsDefaultContent();
}

// An archive's stream name: its folders joined by '\\'.
std::string StreamName(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

// The source a cooked copy was made from: "_Cooking/Archive/stream.Class.gen" gives "Archive/stream".
std::string SourceOfCooked(const std::string& cooked) {
  std::string path = cooked.substr(std::string("_Cooking/").size());
  path = path.substr(0, path.rfind(".gen"));
  return path.substr(0, path.rfind('.'));
}

// The geometry file's own content, read as its loader reads it but outside the geometry manager: a
// managed geometry turns a mesh it cannot give a device object (no GL here) into the placeholder.
struct zSReadGeometry {
  zCGeometry geometry;
  bool ok = false;
  explicit zSReadGeometry(const std::string& full) {
    zCBinaryLoader loader;
    ok = loader.OpenFile(full.c_str()) && zSerializeCacheRoot(loader, &geometry);
  }
  zCMesh* Mesh() const { return geometry.GetMeshCount() == 1 ? zMeshOf(geometry.GetMesh(0)) : nullptr; }
};

// Loads one generated file through the loader the engine uses for it; a failure says which.
void ExpectLoads(const std::string& root, const zSSampleFile& file) {
  SCOPED_TRACE(file.m_sPath);
  const std::string full = root + file.m_sPath;
  switch (file.m_eKind) {
    case zESampleFileKind::ShaderSource: {
      // The render module finds its shaders through the archive "shaders".
      zCArchive* archive = zFindArchive("shaders"_zl, false);
      ASSERT_NE(archive, nullptr);
      EXPECT_NE(archive->FindStream(SampleView(file.m_sPath.substr(file.m_sPath.find('/') + 1))), nullptr);
      break;
    }
    case zESampleFileKind::ArchiveSettings: {
      zInt value = -1;
      EXPECT_TRUE(zMiniIniGetInt(zCString(SampleView(full)), "Updates", "LoadOnDemand", value));
      EXPECT_EQ(value, 0);
      break;
    }
    case zESampleFileKind::TextureSource: {
      zSRgbaImage image;
      EXPECT_TRUE(zLoadImageFile(SampleView(full), image));
      EXPECT_EQ(image.m_uWidth, 128u);
      break;
    }
    case zESampleFileKind::CookedTexture: {
      zCResourceHandle handle;
      zGetTexture(handle, RefOf(SourceOfCooked(file.m_sPath), zCTexture::GetStaticMetaClass()), 0);
      ASSERT_TRUE(IsLoadedResource(handle));
      EXPECT_EQ(zTextureOf(handle)->GetWidth(), 128u);
      break;
    }
    case zESampleFileKind::Font:
    case zESampleFileKind::CookedFont: {
      const std::string source = file.m_eKind == zESampleFileKind::Font ? file.m_sPath : SourceOfCooked(file.m_sPath);
      // The render module's default font and the game's: every printable ASCII character and the
      // pound sign have a glyph, on a page that loaded from its cooked copy.
      zCResourceHandle handle;
      zGetFont(handle, RefOf(source, zCFont::GetStaticMetaClass()));
      ASSERT_TRUE(IsLoadedResource(handle));
      const zCFont* font = zFontOf(handle);
      for (int c = 0x20; c <= 0x7E; ++c) EXPECT_NE(font->FindGlyph(zUInt8(c)), nullptr) << char(c);
      EXPECT_NE(font->FindGlyph(0xA3), nullptr) << "the pound sign";
      ASSERT_NE(font->GetPageTexture(), nullptr);
      EXPECT_FALSE(font->GetPageTexture()->HoldsDefaultContent());
      // The page the font file describes (the HUD's fonts scale the glyphs and their page).
      EXPECT_EQ(font->GetPageTexture()->GetWidth(), font->m_oAttributes.m_uPageWidth);
      EXPECT_EQ(font->GetPageTexture()->GetHeight(), font->m_oAttributes.m_uPageHeight);
      EXPECT_EQ(font->m_oAttributes.m_uPageWidth % 64u, 0u);
      break;
    }
    case zESampleFileKind::FontPage: {
      zSRgbaImage image;
      EXPECT_TRUE(zLoadImageFile(SampleView(full), image));
      EXPECT_GT(image.m_uWidth, 0u);
      EXPECT_EQ(image.m_uWidth % 64u, 0u);
      break;
    }
    case zESampleFileKind::CookedFontPage: {
      zCResourceHandle handle;
      zGetTexture(handle, RefOf(SourceOfCooked(file.m_sPath), zCTexture::GetStaticMetaClass()), 0);
      ASSERT_TRUE(IsLoadedResource(handle));
      EXPECT_GT(zTextureOf(handle)->GetWidth(), 0u);
      EXPECT_EQ(zTextureOf(handle)->GetWidth() % 64u, 0u);
      break;
    }
    case zESampleFileKind::UISkin: {
      zSRgbaImage image;
      EXPECT_TRUE(zLoadImageFile(SampleView(full), image));
      EXPECT_EQ(image.m_uWidth, 196u);
      EXPECT_EQ(image.m_uHeight % 43u, 0u) << "whole frame bands";
      break;
    }
    case zESampleFileKind::CookedUISkin: {
      // The UI manager binds it as "UI.png" of the folder "ui".
      zCResourceHandle handle;
      zGetTexture(handle, RefOf(SourceOfCooked(file.m_sPath), zCTexture::GetStaticMetaClass()), 0);
      ASSERT_TRUE(IsLoadedResource(handle));
      EXPECT_EQ(zTextureOf(handle)->GetWidth(), 196u);
      break;
    }
    case zESampleFileKind::UIPicture: {
      zSRgbaImage image;
      EXPECT_TRUE(zLoadImageFile(SampleView(full), image));
      EXPECT_GT(image.m_uWidth, 0u);
      break;
    }
    case zESampleFileKind::CookedUIPicture: {
      zCResourceHandle handle;
      zGetTexture(handle, RefOf(SourceOfCooked(file.m_sPath), zCTexture::GetStaticMetaClass()), 0);
      ASSERT_TRUE(IsLoadedResource(handle));
      break;
    }
    case zESampleFileKind::GamePicture: {
      const std::string stream = "UI\\" + StreamName(file.m_sPath.substr(std::string("White/Ui/").size()));
      const zSSamplePictureFamily& family = zSamplePictureFamilyOf(stream);
      zSRgbaImage image;
      ASSERT_TRUE(zLoadImageFile(SampleView(full), image));
      EXPECT_EQ(image.m_uWidth, family.m_uWidth);
      EXPECT_EQ(image.m_uHeight, family.m_uHeight);
      // Rims, symbols and letters lie over the family's colour, which stays the picture's fill; an
      // icon cleared round its outline is counted inside it.
      std::map<zUInt32, zUInt32> counts;
      for (zUInt32 i = 0; i < image.m_uWidth * image.m_uHeight; ++i) {
        zUInt32 rgba;
        std::memcpy(&rgba, image.m_pData + std::size_t(i) * 4, 4);
        if (family.m_bBlend && image.m_pData[std::size_t(i) * 4 + 3] == 0) continue;
        ++counts[rgba];
      }
      zUInt32 fill;
      std::memcpy(&fill, family.m_aColour, 4);
      const auto most = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
      EXPECT_EQ(most->first, fill) << file.m_sPath << " is mostly another colour";
      break;
    }
    case zESampleFileKind::CookedGamePicture: {
      zCResourceHandle handle;
      zGetTexture(handle, RefOf(SourceOfCooked(file.m_sPath), zCTexture::GetStaticMetaClass()), 0);
      ASSERT_TRUE(IsLoadedResource(handle));
      const std::string stream = StreamName(SourceOfCooked(file.m_sPath).substr(std::string("White/").size()));
      EXPECT_EQ(zTextureOf(handle)->GetWidth(), zSamplePictureFamilyOf(stream).m_uWidth);
      EXPECT_EQ(zTextureOf(handle)->GetHeight(), zSamplePictureFamilyOf(stream).m_uHeight);
      break;
    }
    case zESampleFileKind::ShaderNode: {
      // The editor's file node of that name reads it from beside the data root.
      zCShaderGraphNodeInverse node;
      ASSERT_EQ(node.GetInputCount(), 2u);
      ASSERT_EQ(node.GetOutputCount(), 1u);
      EXPECT_STREQ(node.GetOutput(0)->GetName().GetText(), "outColor");
      break;
    }
    case zESampleFileKind::Material:
    case zESampleFileKind::CookedMaterial: {
      const std::string source = file.m_eKind == zESampleFileKind::Material ? file.m_sPath : SourceOfCooked(file.m_sPath);
      zCResourceHandle handle;
      zGetMaterial(handle, RefOf(source, zCMaterial::GetStaticMetaClass()));
      ASSERT_TRUE(IsLoadedResource(handle));
      zCMaterial* material = zMaterialOf(handle);
      ASSERT_NE(material->UiGetDiffuse(), nullptr);
      EXPECT_FALSE(material->UiGetDiffuse()->HoldsDefaultContent());
      if (file.m_eKind == zESampleFileKind::Material) {
        // The text itself reads too, not only the cooked copy the manager prefers.
        zCResourceHandle fresh;
        zGetMaterial(fresh, zCResourceRef(">DYN"_zl, zEmptyViewA, zCMaterial::GetStaticMetaClass()));
        EXPECT_TRUE(zMaterialOf(fresh)->LoadFromText(SampleView(zTestFolder::Read(full)), SampleView(file.m_sPath)));
      }
      break;
    }
    case zESampleFileKind::Geometry:
    case zESampleFileKind::CookedGeometry: {
      const std::string source = file.m_eKind == zESampleFileKind::Geometry ? file.m_sPath : SourceOfCooked(file.m_sPath);
      // Not through the manager: without GL a managed geometry's meshes become placeholders and
      // take their materials' content with them.
      (void)source;
      const zSReadGeometry read(full);
      ASSERT_TRUE(read.ok);
      EXPECT_FALSE(read.geometry.GetBox().IsEmpty());
      zCMesh* mesh = read.Mesh();
      ASSERT_NE(mesh, nullptr);
      ASSERT_NE(mesh->UiGetMeshBuffer(), nullptr);
      EXPECT_GT(mesh->UiGetMeshBuffer()->m_oTriMesh.GetNbTriangles(), 0u);
      // The material by path, a file of the data root that loads on its own.
      ASSERT_NE(mesh->UiGetMaterial(), nullptr);
      EXPECT_FALSE(mesh->UiGetMaterial()->IsDynamic());
      EXPECT_TRUE(mesh->UiGetMaterial()->GetRef().m_sArchive.Equals("Materials"_zl));
      zCResourceHandle material;
      zGetMaterial(material, zCResourceRef("Materials"_zl, mesh->UiGetMaterial()->GetRef().m_sStream, zCMaterial::GetStaticMetaClass()));
      EXPECT_FALSE(material.Peek()->HoldsDefaultContent());
      // Drawn by the lit shader of the program's render module, which the data root carries.
      const zCResourceRef& shader = zMaterialOf(material)->m_oShader;
      EXPECT_TRUE(shader.m_sArchive.Equals("shaders"_zl));
      EXPECT_TRUE(std::filesystem::is_regular_file(root + "shaders/" + std::string(shader.m_sStream.GetText())));
      break;
    }
    case zESampleFileKind::Cursor: {
      // Found where the game's reference points, however the letters of its names are cased.
      zCString path;
      zVhCursorFile().m_oRef.GetFilePath(path);
      const zHCursor cursor = zLoadCursorFromFile(path.GetText());
      const zwin::MemoryColorCursor* shape = zwin::FindMemoryColorCursor(cursor);
      ASSERT_NE(shape, nullptr) << path.GetText();
      EXPECT_EQ(shape->width, 32);
      EXPECT_EQ(shape->height, 32);
      EXPECT_EQ(shape->hotX, 1);
      EXPECT_EQ(shape->hotY, 1);
      zwin::FreeCursor(cursor);
      break;
    }
    case zESampleFileKind::Level: {
      zCGameLevelIdentifier id;
      zCGameLevelLinks links;
      zCGameLevel level;
      EXPECT_TRUE(zReadLevelStreamFromText(full.c_str(), &id, &links, &level));
      // The library level has its own test: it registers in a game scene.
      if (file.m_sPath == "Zt/Library.level.zt") break;
      // The run levels, each under its short id: the runs' own (started by their tests), without
      // mesh, the deliveries with the sun that lights what comes in beyond the run light; the backgrounds of the run (with its planet), the intro and the main menu,
      // each with a light, its sky and the sky's planet and a mesh; the run's foreground, with only a light; the track's scenery
      // prefab, one mesh.
      const struct {
        const char* path;
        const char* shortId;
        int meshes;
        int lights;
      } runLevels[] = {{"Zt/Runs/Run01.level.zt", "Run01", 0, 1},
                       {"Zt/Runs/Run02.level.zt", "Run02", 0, 1},
                       {"Zt/Runs/Run03.level.zt", "Run03", 0, 1},
                       {"Zt/Runs/Run04.level.zt", "Run04", 0, 1},
                       {"Zt/Runs/Run05.level.zt", "Run05", 0, 1},
                       {"Zt/Runs/Run06.level.zt", "Run06", 0, 1},
                       {"Zt/Runs/Run07.level.zt", "Run07", 0, 1},
                       {"Zt/Runs/Intro.level.zt", "Intro", 0, 0},
                       {"Zt/BackScene/Run01Bkg.level.zt", "Run01Bkg", 4, 1},
                       {"Zt/BackScene/Run02Bkg.level.zt", "Run02Bkg", 4, 1},
                       {"Zt/BackScene/Run03Bkg.level.zt", "Run03Bkg", 4, 1},
                       {"Zt/BackScene/Run04Bkg.level.zt", "Run04Bkg", 4, 1},
                       {"Zt/BackScene/Run05Bkg.level.zt", "Run05Bkg", 4, 1},
                       {"Zt/BackScene/Run06Bkg.level.zt", "Run06Bkg", 4, 1},
                       {"Zt/BackScene/Run07Bkg.level.zt", "Run07Bkg", 4, 1},
                       {"Zt/BackScene/IntroBkg.level.zt", "IntroBkg", 3, 1},
                       {"Zt/BackScene/background3.level.zt", "background3", 3, 1},
                       {"Zt/FrontScene/foreground.level.zt", "foreground", 0, 1},
                       {"Zt/Prefabs/Beacon.level.zt", "Beacon", 1, 0}};
      bool runLevel = false;
      for (const auto& r : runLevels) {
        if (file.m_sPath != r.path) continue;
        runLevel = true;
        EXPECT_STREQ(id.GetLevelShortId().GetText(), r.shortId);
        int meshes = 0, lights = 0;
        for (zCGameObject* object : level.m_vpGos) {
          meshes += dynamic_cast<zCStaticMeshGO*>(object) != nullptr;
          lights += dynamic_cast<zCDirectionnalLightGo*>(object) != nullptr;
        }
        EXPECT_EQ(meshes, r.meshes) << r.path;
        EXPECT_EQ(lights, r.lights) << r.path;
        // A delivery run's own keys: a tip near the start, and on the first delivery the thrust
        // objective the free thrusters meet.
        const std::string_view shortId(r.shortId);
        const bool delivery = shortId.size() == 5 && shortId.substr(0, 3) == "Run";
        const bool first = shortId == "Run01";
        int tips = 0, objectives = 0;
        for (zCGameObject* object : level.m_vpGos) {
          if (auto* tip = dynamic_cast<zCVhTrackMessageScreenGo*>(object)) {
            tips += tip->m_iMessageId == zCVhTrackMessageScreenGo::kTip && tip->m_fTrackPos < 50.0f;
            EXPECT_STREQ(tip->m_lsMessage.m_oTable.m_sStream.GetText(), "Run01~GAM.csv");
          }
          if (auto* objective = dynamic_cast<zCVhTrackObjectiveGo*>(object))
            objectives += objective->m_iObjectiveId == zCVhTrackObjectiveGo::kThrust;
        }
        EXPECT_EQ(tips, delivery ? 1 : 0) << r.path;
        EXPECT_EQ(objectives, first ? 1 : 0) << r.path;
        // Its start and end markers, each naming a prefab of the level that shows the beacon.
        int starts = 0, ends = 0;
        for (zCGameObject* object : level.m_vpGos) {
          auto* marker = dynamic_cast<zCVhTrackObjectGo*>(object);
          if (!marker) continue;
          starts += marker->IsStartMarker();
          ends += marker->IsEndMarker();
          bool named = false;
          for (zCGameObject* other : level.m_vpGos)
            if (auto* prefab = dynamic_cast<zCMultiGameObject*>(other); prefab && prefab->m_sGoName.Equals(marker->m_pPrefab.GetTargetName()))
              named = std::string(prefab->m_oLevelRef.m_sStream.GetText()) == "Prefabs\\Beacon.level.zt";
          EXPECT_TRUE(named) << marker->m_sGoName.GetText();
        }
        EXPECT_EQ(starts, delivery ? 1 : 0) << r.path;
        EXPECT_EQ(ends, delivery ? 1 : 0) << r.path;
      }
      if (runLevel) break;
      EXPECT_STREQ(id.GetLevelShortId().GetText(), "MenuBg");
      // Every mesh of the level stands in it as a static mesh naming a geometry of the data root.
      int meshes = 0;
      for (zCGameObject* object : level.m_vpGos) {
        auto* mesh = dynamic_cast<zCStaticMeshGO*>(object);
        if (!mesh) continue;
        ++meshes;
        const zCResourceRef& geometry = mesh->m_oGeometryCpt.m_oGeometryRef;
        EXPECT_TRUE(geometry.m_sArchive.Equals("Meshes"_zl)) << mesh->m_sGoName.GetText();
        EXPECT_TRUE(std::filesystem::is_regular_file(root + "Meshes/" + std::string(geometry.m_sStream.GetText()))) << mesh->m_sGoName.GetText();
      }
      EXPECT_EQ(meshes, 2);
      // The level's own lights shade its meshes: a sun and an omni light, shining from the start.
      int suns = 0, omnis = 0;
      for (zCGameObject* object : level.m_vpGos) {
        auto* light = dynamic_cast<zCBaseLightGo*>(object);
        if (!light) continue;
        suns += dynamic_cast<zCDirectionnalLightGo*>(object) != nullptr;
        omnis += dynamic_cast<zCOmniLightGo*>(object) != nullptr;
        EXPECT_TRUE(light->GetLightComponent().m_bVisibleOnStart) << light->m_sGoName.GetText();
        EXPECT_GT(light->GetLightComponent().m_fDiffuseIntensity, 0.0f) << light->m_sGoName.GetText();
      }
      EXPECT_EQ(suns, 1);
      EXPECT_EQ(omnis, 1);
      zCResourceHandle handle;
      zGetGameStream(handle, RefOf(file.m_sPath, zCGameStream::GetStaticMetaClass()));
      ASSERT_TRUE(IsLoadedResource(handle));
      EXPECT_NE(static_cast<zCGameStream*>(handle.Peek())->m_aBuffer.GetCount(), 0u);
      break;
    }
    case zESampleFileKind::TextTable:
    case zESampleFileKind::CompiledText: {
      if (file.m_eKind == zESampleFileKind::CompiledText && file.m_sPath.find(".gen.") != std::string::npos) break;
      const std::string source = file.m_eKind == zESampleFileKind::TextTable ? file.m_sPath : SourceOfCooked(file.m_sPath);
      zCResourceHandle handle;
      zGetResource(RefOf(source, zCLocalText::GetStaticMetaClass()), zGetLocalTextManager(), zRESOURCE_DEFAULT_FLAGS, handle);
      ASSERT_TRUE(IsLoadedResource(handle));
      const zCLocalText* text = static_cast<zCLocalText*>(handle.Peek());
      // Each table by its name: its sentence count and one key with its index.
      const struct {
        const char* table;
        zUInt32 count;
        zCStringView key;
        zInt32 index;
      } tables[] = {{"Menu~GAM.csv", 5, "MENU_QUIT"_zl, 3}, {"Run01~GAM.csv", 3, "RUN01_NUTS_TIP"_zl, 2},
                    {"Intro~GAM.csv", 3, "INTRO_WELCOME"_zl, 2}, {"Library~GAM.csv", 68, "LIB_HEX_CARGO"_zl, 4},
                    {"Campaign~GAM.csv", 17, "CAMP_RUN02_BRIEF"_zl, 6}};
      bool known = false;
      for (const auto& t : tables) {
        if (source.find(t.table) == std::string::npos) continue;
        known = true;
        EXPECT_EQ(text->GetSentenceCount(), t.count) << source;
        EXPECT_EQ(text->FindSentenceIndex(t.key), t.index) << source;
      }
      EXPECT_TRUE(known) << source;
      break;
    }
    case zESampleFileKind::GameTextTable: {
      zCLocalTextTable table;
      ASSERT_TRUE(zImportWorkbook(SampleView(full), table));
      EXPECT_GT(table.GetRowCount(), 0u);
      break;
    }
    case zESampleFileKind::CompiledGameText:
      // Read through the workbook references of the HUD (TheGameWorkbooksHoldEveryKey...).
      EXPECT_TRUE(std::filesystem::is_regular_file(full));
      break;
    case zESampleFileKind::Sound:
    case zESampleFileKind::CookedSound: {
      zsnd::DecodedAudio audio;
      std::string error;
      EXPECT_TRUE(zsnd::DecodeFile(full.c_str(), &audio, &error)) << error;
      EXPECT_EQ(audio.rate, 22050);
      EXPECT_GT(audio.Frames(), 0u);
      if (file.m_eKind == zESampleFileKind::CookedSound) {
        EXPECT_EQ(zsnd::DetectFileType(zTestFolder::Read(full).data(), 64), zsnd::FileType::Ogg);
      }
      break;
    }
    case zESampleFileKind::EventProject: {
      const std::string text = zTestFolder::Read(full);
      zsnd::ProjectDesc project;
      std::string error;
      EXPECT_TRUE(zsnd::ParseEventProject(text.data(), text.size(), file.m_sPath, &project, &error)) << error;
      ASSERT_EQ(project.groups.size(), 1u);
      EXPECT_EQ(project.groups[0].events.size(), 2u);
      break;
    }
  }
}

}  // namespace

TEST(zSampleData, EveryGeneratedFileLoadsThroughItsLoaderWithoutAnErrorLine) {
  const zSGeneratedRoot& root = GeneratedRoot();
  ASSERT_TRUE(root.ok);
  std::set<zESampleFileKind> kinds;
  for (const zSSampleFile& file : root.files) kinds.insert(file.m_eKind);
  EXPECT_EQ(kinds.size(), std::size_t(zESampleFileKind::CompiledGameText) + 1) << "every kind of file is written";

  zCSampleRootScope scope(DataRootIn(root.folder));
  testing::internal::CaptureStderr();
  for (const zSSampleFile& file : root.files) ExpectLoads(DataRootIn(root.folder), file);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(zSampleData, ALensFlaresDefaultMaterialIsTheSampleAdditiveFlareMaterial) {
  const zSGeneratedRoot& root = GeneratedRoot();
  ASSERT_TRUE(root.ok);
  zCSampleRootScope scope(DataRootIn(root.folder));
  testing::internal::CaptureStderr();
  {
    zCAdvancedLensRenderQuadParam flare;
    flare.m_rMaterial.Bind();
    ASSERT_TRUE(IsLoadedResource(flare.m_rMaterial.GetHandle()));
    zCMaterial* material = zMaterialOf(flare.m_rMaterial.GetHandle());
    EXPECT_EQ(material->m_eAlphaMode, zMATERIAL_ALPHA_ADDITIVE);
    EXPECT_EQ(material->m_eFaceCulling, 0u);
    EXPECT_STREQ(material->m_oShader.m_sStream.GetText(), "LensFlare.cg.px");
    EXPECT_TRUE(IsLoadedResource(material->m_ahTextures[zMATERIAL_SLOT_DIFFUSE]));
    zCArchive* shaders = zFindArchive("shaders"_zl, false);
    ASSERT_NE(shaders, nullptr);
    EXPECT_NE(shaders->FindStream("LensFlare.gl.px"_zl), nullptr);
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(zSampleData, TwoRunsWriteTheSameFilesByteForByte) {
  const zSGeneratedRoot& first = GeneratedRoot();
  ASSERT_TRUE(first.ok);
  // The second run writes over a root that holds a first run already: nothing of that may survive
  // into what it makes (a cooked copy is used as it is while it exists).
  zTestFolder folder;
  std::vector<zSSampleFile> once, again;
  ASSERT_TRUE(zWriteSampleDataRoot(DataRootIn(folder), &once));
  ASSERT_TRUE(zWriteSampleDataRoot(DataRootIn(folder), &again));
  EXPECT_EQ(HashesOf(DataRootIn(first.folder), first.files), HashesOf(DataRootIn(folder), again));
  EXPECT_EQ(once.size(), again.size());
}

TEST(zSampleData, TheMenuLevelWithAsteroidCopiesAddsThemOverTheOneAsteroidGeometry) {
  zStartSampleDataRegistry();
  zTestFolder folder;
  std::string path;
  ASSERT_TRUE(zWriteMenuLevelWithAsteroids(folder.Path(), 3, &path));
  EXPECT_EQ(path, folder.Path() + "Zt/MenuBg.level.zt");
  zCGameLevelIdentifier id;
  zCGameLevelLinks links;
  zCGameLevel level;
  ASSERT_TRUE(zReadLevelStreamFromText(path.c_str(), &id, &links, &level));
  std::vector<const zCStaticMeshGO*> asteroids;
  std::set<std::string> names;
  for (zCGameObject* object : level.m_vpGos) {
    names.insert(object->m_sGoName.GetText());
    auto* mesh = dynamic_cast<zCStaticMeshGO*>(object);
    if (mesh && mesh->m_oGeometryCpt.m_oGeometryRef.m_sStream.Equals("Asteroid.zgeo"_zl)) asteroids.push_back(mesh);
  }
  // The sample's five objects and the copies, every one under a name of its own.
  EXPECT_EQ(level.m_vpGos.GetCount(), 8u);
  EXPECT_EQ(names.size(), 8u);
  ASSERT_EQ(asteroids.size(), 4u);
  for (const zCStaticMeshGO* copy : asteroids) {
    EXPECT_TRUE(copy->GetPosition() == asteroids[0]->GetPosition()) << copy->m_sGoName.GetText();
    EXPECT_TRUE(copy->m_oGeometryCpt.m_v3Scale == asteroids[0]->m_oGeometryCpt.m_v3Scale) << copy->m_sGoName.GetText();
  }
  // Without copies the level is the sample's own, byte for byte.
  const zSGeneratedRoot& root = GeneratedRoot();
  ASSERT_TRUE(root.ok);
  ASSERT_TRUE(zWriteMenuLevelWithAsteroids(folder.Path(), 0, &path));
  EXPECT_EQ(HashOfFile(path), HashOfFile(DataRootIn(root.folder) + "Zt/MenuBg.level.zt"));
}

TEST(zSampleData, TheCommittedMenuLevelLoadsAndSavesBackToTheSameBytes) {
  zStartSampleDataRegistry();
  const std::string committed = std::string(ZTEST_SOURCE_DIR) + "/VoidResources/Zt/MenuBg.level.zt";
  zCGameLevelIdentifier id;
  zCGameLevelLinks links;
  zCGameLevel level;
  ASSERT_TRUE(zReadLevelStreamFromText(committed.c_str(), &id, &links, &level));
  zTestFolder folder;
  const std::string saved = folder.Path() + "MenuBg.level.zt";
  ASSERT_TRUE(zSaveLevelStreamText(saved.c_str(), false, &id, &links, &level));
  EXPECT_EQ(HashOfFile(saved), HashOfFile(committed));
  EXPECT_EQ(std::filesystem::file_size(saved), std::filesystem::file_size(committed));
}

TEST(zSampleData, TheCommittedDataRootIsWhatTheGeneratorWrites) {
  const zSGeneratedRoot& root = GeneratedRoot();
  ASSERT_TRUE(root.ok);
  const std::string committed = std::string(ZTEST_SOURCE_DIR) + "/VoidResources/";
  std::set<std::string> generated;
  for (const zSSampleFile& file : root.files) {
    generated.insert(file.m_sPath);
    EXPECT_EQ(HashOfFile(committed + file.m_sPath), HashOfFile(DataRootIn(root.folder) + file.m_sPath))
        << "VoidResources/" << file.m_sPath << " differs from a fresh generation: run build/bin/voidhaul-datagen VoidResources";
  }
  // Nothing in the generated folders that the generator did not write, but the cooked copies the
  // engine writes on its own first load and the notes it keeps beside the copies it cooks of the
  // sources they came from (git ignores them).
  for (const std::string& sub : zGetSampleDataFolders()) {
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(committed + sub, error)) {
      if (!entry.is_regular_file()) continue;
      const std::string path = entry.path().string().substr(committed.size());
      if (path.rfind("_Cooking/Zt/", 0) == 0 || path.ends_with(".source")) continue;
      EXPECT_TRUE(generated.count(path)) << "VoidResources/" << path << " is no output of the generator";
    }
  }
}

// Back faces are culled: every triangle of a sample mesh must wind so that its normal points away
// from the mesh's centre, and its vertex normals must agree.
TEST(zSampleData, MeshTrianglesFaceOutwards) {
  const zSGeneratedRoot& root = GeneratedRoot();
  ASSERT_TRUE(root.ok);
  zCSampleRootScope scope(DataRootIn(root.folder));
  int meshes = 0;
  for (const zSSampleFile& file : root.files) {
    if (file.m_eKind != zESampleFileKind::Geometry) continue;
    SCOPED_TRACE(file.m_sPath);
    ++meshes;
    const zSReadGeometry read(DataRootIn(root.folder) + file.m_sPath);
    ASSERT_TRUE(read.ok);
    zCMesh* mesh = read.Mesh();
    ASSERT_NE(mesh, nullptr);
    const zSTriangleMesh& triangles = mesh->UiGetMeshBuffer()->m_oTriMesh;
    int inward = 0, disagreeing = 0;
    for (const zSTriangle& t : triangles.m_aTriangles) {
      const zCVec3& a = triangles.m_aVertices[t.m_uIndex0].m_v3Position;
      const zCVec3& b = triangles.m_aVertices[t.m_uIndex1].m_v3Position;
      const zCVec3& c = triangles.m_aVertices[t.m_uIndex2].m_v3Position;
      const zCVec3 e1(b.m_fX - a.m_fX, b.m_fY - a.m_fY, b.m_fZ - a.m_fZ);
      const zCVec3 e2(c.m_fX - a.m_fX, c.m_fY - a.m_fY, c.m_fZ - a.m_fZ);
      const zCVec3 n(e1.m_fY * e2.m_fZ - e1.m_fZ * e2.m_fY, e1.m_fZ * e2.m_fX - e1.m_fX * e2.m_fZ,
                     e1.m_fX * e2.m_fY - e1.m_fY * e2.m_fX);
      const zCVec3 centroid((a.m_fX + b.m_fX + c.m_fX) / 3, (a.m_fY + b.m_fY + c.m_fY) / 3, (a.m_fZ + b.m_fZ + c.m_fZ) / 3);
      if (n.m_fX * centroid.m_fX + n.m_fY * centroid.m_fY + n.m_fZ * centroid.m_fZ <= 0) ++inward;
      const zCVec3& vn = triangles.m_aVertices[t.m_uIndex0].m_v3Normal;
      if (n.m_fX * vn.m_fX + n.m_fY * vn.m_fY + n.m_fZ * vn.m_fZ <= 0) ++disagreeing;
    }
    EXPECT_EQ(inward, 0);
    EXPECT_EQ(disagreeing, 0);
  }
  EXPECT_EQ(meshes, 14);
}

// A damaged file of the generated data: one line names it from the data root, says what is wrong
// and what stands in, and nothing damaged is kept as a cooked copy.
TEST(zSampleData, ADamagedFileGivesOneLineNamingItTheFaultAndTheStandIn) {
  const zSGeneratedRoot& root = GeneratedRoot();
  ASSERT_TRUE(root.ok);
  constexpr std::size_t kEmpty = 0, kWhole = std::string::npos;
  struct zSCase {
    const char* path;
    std::size_t keep;  // the bytes left of the file
    const char* source;
    zCMetaClass* meta;
    bool placeholder;  // the resource holds its default content
    const char* line;
  };
  const zSCase cases[] = {
      {"Zt/MenuBg.level.zt", 300, "Zt/MenuBg.level.zt", zCGameStream::GetStaticMetaClass(), true,
       "Error: Zt/MenuBg.level.zt: line 13: a \"zCGameLevelIdentifier\" cannot be read; the level stays empty "
       "(running the data generator again restores it)\n"},
      {"Zt/MenuBg.level.zt", kEmpty, "Zt/MenuBg.level.zt", zCGameStream::GetStaticMetaClass(), true,
       "Error: Zt/MenuBg.level.zt: is empty; the level stays empty (running the data generator again restores it)\n"},
      {"_Cooking/Textures/Hull.png.Texture.gen", 127, "Textures/Hull.png", zCTexture::GetStaticMetaClass(), true,
       "Error: _Cooking/Textures/Hull.png.Texture.gen: the values of an object of class \"zCTexture\" cannot be read: "
       "the data is cut short or damaged; set aside as _Cooking/Textures/Hull.png.Texture.gen.damaged, and its source "
       "Textures/Hull.png is an image that only the data generator reads, so the missing-texture checker stands in "
       "(running the data generator again restores it)\n"},
      {"_Cooking/Materials/Hull.mat.zt.Material.gen", 40, "Materials/Hull.mat.zt", zCMaterial::GetStaticMetaClass(),
       false,
       "Error: _Cooking/Materials/Hull.mat.zt.Material.gen: the class entries of an object of class \"zCMaterial\" "
       "cannot be read: the data is cut short or damaged; set aside as _Cooking/Materials/Hull.mat.zt.Material.gen.damaged "
       "and cooked again from Materials/Hull.mat.zt\n"},
      {"Materials/Hull.mat.zt", kEmpty, "Materials/Hull.mat.zt", zCMaterial::GetStaticMetaClass(), false,
       "Error: Materials/Hull.mat.zt: is empty; the older cooked copy _Cooking/Materials/Hull.mat.zt.Material.gen "
       "stands in\n"},
      {"_Cooking/Meshes/HexPrism.zgeo.Geometry.gen", kWhole, "Meshes/HexPrism.zgeo", zCGeometry::GetStaticMetaClass(),
       false,
       "Error: _Cooking/Meshes/HexPrism.zgeo.Geometry.gen: a mesh buffer has a vertex outside its stored bounds; set "
       "aside as _Cooking/Meshes/HexPrism.zgeo.Geometry.gen.damaged and cooked again from Meshes/HexPrism.zgeo\n"},
  };
  for (const zSCase& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " keeping " + std::to_string(c.keep));
    zTestFolder folder;
    std::filesystem::copy(DataRootIn(root.folder), DataRootIn(folder), std::filesystem::copy_options::recursive);
    // An earlier load of the level left its cooked copy, which would be read in place of the file.
    std::filesystem::remove_all(DataRootIn(folder) + "_Cooking/Zt");
    const std::string full = DataRootIn(folder) + c.path;
    const std::string damaged = zTestFolder::Read(full).substr(0, c.keep);
    zTestFolder::Write(full, damaged);
    // A damaged source was written after its copy was cooked.
    if (std::string(c.path).rfind("_Cooking", 0) != 0)
      std::filesystem::last_write_time(full, std::filesystem::file_time_type::clock::now() + std::chrono::hours(1));
    if (c.keep == kWhole) {
      // 256 bytes in the middle of the copy written over: its header and length are fine.
      std::string bytes = damaged;
      for (std::size_t i = bytes.size() / 2; i < bytes.size() / 2 + 256 && i < bytes.size(); ++i)
        bytes[i] = char((i * 151) ^ 0xA5);
      zTestFolder::Write(full, bytes);
    }

    zCSampleRootScope scope(DataRootIn(folder));
    zIResourceManager* manager = zGetResourceLoader(c.meta);
    ASSERT_NE(manager, nullptr);
    zCResourceHandle handle;
    testing::internal::CaptureStderr();
    zGetResource(RefOf(c.source, c.meta), *manager, zRESOURCE_DEFAULT_FLAGS, handle);
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_NE(handle.Peek(), nullptr);
    EXPECT_EQ(handle.Peek()->HoldsDefaultContent(), c.placeholder);
    EXPECT_EQ(said, c.line);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(said.find(folder.Path()), std::string::npos) << "paths from the data root: " << said;
  }
}

TEST(zSampleData, TheLibraryLevelRegistersItsLibraryWithItsMaterialsAndTheGatherFindsTheMission) {
  const zSGeneratedRoot& root = GeneratedRoot();
  ASSERT_TRUE(root.ok);
  zCSampleRootScope scope(DataRootIn(root.folder));
  zCGameLevelIdentifier id;
  zCGameLevelLinks links;
  auto* level = new zCGameLevel();
  ASSERT_TRUE(zReadLevelStreamFromText((DataRootIn(root.folder) + "Zt/Library.level.zt").c_str(), &id, &links, level));
  EXPECT_STREQ(id.GetLevelShortId().GetText(), "Library");
  zCVhGameScene scene;
  scene.AddLevel(level, true);
  zCVhLibraryGo* library = scene.m_pLibrary;
  ASSERT_NE(library, nullptr);
  // A faster rank pays more, as the score's credit tool tip tells the player (rank A three times the
  // cargo's pay, rank B twice).
  EXPECT_EQ(library->m_afSpeedCreditRatio[0], 3.0f);
  EXPECT_EQ(library->m_afSpeedCreditRatio[1], 2.0f);
  EXPECT_EQ(library->m_afSpeedCreditRatio[2], 1.0f);
  // The hex kinds of the slots, bound, each on its sample model and loaded without a word: a model of
  // its own, for the gun, the sentries and the shields one whose bones they turn.
  const struct {
    zInt32 iSlot;
    const zCMetaClass* pSettings;
    const char* pszModel;
    std::vector<const char*> bones = {};
  } kinds[] = {{0, zCVhShipHexEmptySettings::GetStaticMetaClass(), "HexPlate.zgeo"},
               {1, zCVhShipHexCommandSettings::GetStaticMetaClass(), "HexBridge.zgeo"},
               {2, zCVhShipHexCargoSettings::GetStaticMetaClass(), "HexCargo.zgeo"},
               {4, zCVhShipHexStdGunSettings::GetStaticMetaClass(), "HexTurret.zgeo", {"weapon", "gatling"}},
               {13, zCVhShipHexShieldSettings::GetStaticMetaClass(), "HexDome.zgeo", {"Shield"}},
               {14, zCVhShipHexShieldSettings::GetStaticMetaClass(), "HexDome.zgeo", {"Shield"}},
               {15, zCVhShipHexShieldSettings::GetStaticMetaClass(), "HexDome.zgeo", {"Shield"}},
               {16, zCVhShipHexPowerGenSettings::GetStaticMetaClass(), "HexGenerator.zgeo"},
               {19, zCVhShipHexThrusterSettings::GetStaticMetaClass(), "HexThruster.zgeo"},
               {26, zCVhShipHexFactorySettings::GetStaticMetaClass(), "HexFactory.zgeo"},
               {28, zCVhShipHexSentrySettings::GetStaticMetaClass(), "HexTurret.zgeo", {"weapon", "gatling"}},
               {29, zCVhShipHexSentrySettings::GetStaticMetaClass(), "HexTurret.zgeo", {"weapon", "gatling"}},
               {7, zCVhShipHexStdGunSettings::GetStaticMetaClass(), "HexTurret.zgeo", {"weapon", "gatling"}},
               {10, zCVhShipHexStdGunSettings::GetStaticMetaClass(), "HexTurret.zgeo", {"weapon", "gatling"}},
               {18, zCVhShipHexPowerGenSettings::GetStaticMetaClass(), "HexGenerator.zgeo"},
               {41, zCVhShipHexSentrySettings::GetStaticMetaClass(), "HexTurret.zgeo", {"weapon", "gatling"}}};
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.iSlot);
    const zCVhShipHexSettings* settings = library->GetShipHexSettings(kind.iSlot);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->GetMetaClass(), kind.pSettings);
    EXPECT_EQ(settings->m_iLibraryIndex, kind.iSlot);
    EXPECT_TRUE(settings->m_rGeometryRef.m_sStream.Equals(zCStringView::FromSz(kind.pszModel)));
    testing::internal::CaptureStderr();
    auto& geometry = const_cast<zCTResourceRef<zCGeometry>&>(settings->m_rGeometryRef);
    if (!geometry.IsBound()) geometry.Bind();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(IsLoadedResource(geometry.GetHandle()));
    const zCGeometry* loaded = geometry.Peek();
    const auto* skeleton = loaded ? static_cast<const zCSkeleton*>(loaded->GetSkeleton().Peek()) : nullptr;
    EXPECT_EQ(skeleton != nullptr, !kind.bones.empty());
    for (const char* bone : kind.bones) EXPECT_GE(skeleton ? skeleton->FindBoneIndex(zCStringView::FromSz(bone)) : -1, 0) << bone;
  }
  // The shield tiers widen.
  const auto* shieldT3 = dynamic_cast<const zCVhShipHexShieldSettings*>(library->GetShipHexSettings(15));
  ASSERT_NE(shieldT3, nullptr);
  EXPECT_EQ(shieldT3->m_fShieldRadius, 7.2f);
  EXPECT_NE(library->GetProjectileSettings(0), nullptr);
  EXPECT_TRUE(library->FindSoundComponent("eUI_Button_Validate"_zl)->m_oSoundRef.m_sStream.Equals("Beep~2D.wav"_zl));
  // The four asteroid kinds on the sample rock, the big and huge ones splitting; the three nuts.
  for (zInt32 slot = 5; slot <= 8; ++slot) {
    SCOPED_TRACE(slot);
    const auto* asteroid = dynamic_cast<const zCVhAsteroidEntitySettings*>(library->GetRunEntitySettings(slot));
    ASSERT_NE(asteroid, nullptr);
    EXPECT_TRUE(asteroid->m_rGeometryRef.m_sStream.Equals("Asteroid.zgeo"_zl));
    EXPECT_EQ(asteroid->m_bBigOne, slot == 6 || slot == 8);
  }
  // The laser starfighter of slot 0 on the sample dart, firing a laser of its own from its two named
  // muzzles, its trail starting at its thruster; the small laser of the player's guns takes it down
  // in three hits.
  const auto* fighter = dynamic_cast<const zCVhStarfighterEntitySettings*>(library->GetRunEntitySettings(0));
  ASSERT_NE(fighter, nullptr);
  EXPECT_TRUE(fighter->m_rGeometryRef.m_sStream.Equals("Starfighter.zgeo"_zl));
  EXPECT_NE(fighter->m_iProjectileIndex, 0);
  ASSERT_NE(library->GetProjectileSettings(fighter->m_iProjectileIndex), nullptr);
  const zFloat gunHit = library->GetProjectileSettings(0)->m_fDamagePoint;
  EXPECT_GT(fighter->m_fStructurePoint, 2.0f * gunHit);
  EXPECT_LE(fighter->m_fStructurePoint, 3.0f * gunHit);
  const zSReadGeometry dart(DataRootIn(root.folder) + "Meshes/Starfighter.zgeo");
  ASSERT_TRUE(dart.ok);
  for (const char* point : {"firing1", "firing2", "thruster1"}) EXPECT_NE(dart.geometry.FindDummy(zCStringView::FromSz(point)), nullptr) << point;
  EXPECT_GT(dart.geometry.FindDummy("firing1"_zl)->m_m4Transform.GetTranslation().m_fX, 0.0f) << "firing1 on the right";
  // The bonuses of both loot kinds, each of its slot's id: hex nuts in slots 0 to 2, space credits
  // in 3 to 5.
  const zFloat bonusValues[] = {1.0f, 5.0f, 10.0f, 10.0f, 50.0f, 100.0f};
  for (zInt32 slot = 0; slot < 6; ++slot) {
    ASSERT_NE(library->GetBonusSettings(slot), nullptr) << slot;
    EXPECT_EQ(library->GetBonusSettings(slot)->m_fBonusValue, bonusValues[slot]);
    EXPECT_EQ(library->GetBonusSettings(slot)->m_iBonusId, slot);
  }
  // Slots 2 on, the run's shapes built in code: each names its own generated material, blended
  // over the scene from both faces through the unlit vertex-colour shader.
  std::set<std::string> streams;
  for (zInt32 slot = 2; slot < zInt32(std::size(zVhLibraryMaterialNames)); ++slot) {
    zCTResourceRef<zCMaterial>& ref = *library->GetMaterial(slot);
    const std::string stream(ref.m_sStream.GetText(), ref.m_sStream.GetLength());
    SCOPED_TRACE(stream);
    streams.insert(stream);
    EXPECT_EQ(stream.rfind("Run", 0), 0u);
    ASSERT_TRUE(IsLoadedResource(ref.GetHandle()));
    const zCMaterial& material = *zMaterialOf(ref.GetHandle());
    EXPECT_EQ(material.m_eAlphaMode, zMATERIAL_ALPHA_BLEND);
    EXPECT_EQ(material.m_eFaceCulling, 0u);
    EXPECT_TRUE(material.m_oShader.m_sStream.Equals("u_DiffuseVxColor.cg.px"_zl));
    EXPECT_TRUE(IsLoadedResource(material.m_ahTextures[zMATERIAL_SLOT_DIFFUSE]));
  }
  EXPECT_EQ(streams.size(), std::size(zVhLibraryMaterialNames) - 2) << "one material per slot";
  EXPECT_EQ(library->GetMaterial(16)->m_sStream, "RunRadarCircle.mat.zt"_zl);
  // The UI textures the hexes' indicators and the hex menu read, loaded from their cooked copies.
  for (const zInt32 slot : {6, 7, 8, 11, 12, 13, 19, 20}) {
    SCOPED_TRACE(slot);
    zCTResourceRef<zCTexture>& ref = *library->GetUiTexture(slot);
    EXPECT_TRUE(ref.m_sArchive.Equals("White"_zl));
    EXPECT_TRUE(IsLoadedResource(ref.GetHandle()));
  }
  EXPECT_TRUE(library->GetUiTexture(0)->IsNull()) << "the others stay empty";
  // Slots 0 and 1, the hexes' body and their see-through look, both on the hex shader.
  const struct {
    zInt32 slot;
    const char* stream;
    zUInt32 alpha;
  } hexLooks[] = {{0, "BuildingHex.mat.zt", zMATERIAL_ALPHA_OPAQUE}, {1, "Hologram.mat.zt", zMATERIAL_ALPHA_BLEND}};
  for (const auto& look : hexLooks) {
    SCOPED_TRACE(look.stream);
    zCTResourceRef<zCMaterial>& ref = *library->GetMaterial(look.slot);
    EXPECT_TRUE(ref.m_sStream.Equals(zCStringView::FromSz(look.stream)));
    ASSERT_TRUE(IsLoadedResource(ref.GetHandle()));
    const zCMaterial& material = *zMaterialOf(ref.GetHandle());
    EXPECT_EQ(material.m_eAlphaMode, look.alpha);
    EXPECT_TRUE(material.m_oShader.m_sStream.Equals("HexBody.cg.px"_zl));
  }
  scene.GatherLibraryObjects();
  // The first delivery, the campaign's six for three companies in two tiers above it, then the
  // intro (type 0, no company) on its own levels.
  ASSERT_EQ(library->m_apMissionData.GetCount(), 8u);
  const struct {
    zInt32 iType;
    zInt32 iCompany;
    zUInt32 uRequirement;
    zUInt32 uIndex;
  } missions[] = {{1, 0, 0, 0}, {1, 0, 2, 1}, {1, 1, 2, 2}, {1, 2, 2, 3},
                  {1, 0, 6, 4}, {1, 1, 6, 5}, {1, 2, 6, 6}, {0, -1, 0, 99}};
  for (zUInt32 i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    const zCVhMissionDataGo& mission = *library->m_apMissionData[i];
    EXPECT_EQ(mission.m_uMissionIndex, missions[i].uIndex);
    EXPECT_EQ(mission.m_iMissionType, missions[i].iType);
    EXPECT_EQ(mission.m_iCompanyIndex, missions[i].iCompany);
    EXPECT_EQ(mission.m_uReputationRequirement, missions[i].uRequirement);
    // Every delivery has a name, free modules of kinds the library has and a briefing of its own.
    if (mission.m_iMissionType != 1) continue;
    EXPECT_FALSE(mission.m_lsMissionName.m_sSentenceId.IsEmpty());
    ASSERT_FALSE(mission.m_vpStartingAbility.IsEmpty());
    for (const zCVhMissionStartingAbility* free : mission.m_vpStartingAbility)
      EXPECT_NE(library->GetShipHexSettings(free->m_iHexIndex), nullptr) << free->m_iHexIndex;
    // Its client's goods, in the cargo category the campaign board shows, last.
    const zCVhShipHexSettings* goods = library->GetShipHexSettings(mission.m_vpStartingAbility.GetLast()->m_iHexIndex);
    ASSERT_NE(goods, nullptr);
    EXPECT_EQ(goods->m_iCategory, 3);
    EXPECT_TRUE(mission.m_vpStartingAbility.GetLast()->m_bFake);
    const zCVhCommunicationGo* briefing = mission.m_pStartingCommunication.Get();
    ASSERT_NE(briefing, nullptr);
    ASSERT_EQ(briefing->m_apDialogLines.GetCount(), 1u);
    const std::string key = "CAMP_RUN0" + std::to_string(i + 1) + "_BRIEF";
    EXPECT_TRUE(briefing->m_apDialogLines[0]->m_lsMessage.m_sSentenceId.Equals(zCStringView::FromSz(key.c_str()))) << key;
  }
  // The first delivery's warm-up: two free thrusters (library hex slot 19), without which its ship
  // is too slow for the track, then the two cargo bays its ship already carries, shown but not placed.
  const zCVhMissionDataGo& delivery = *library->m_apMissionData[0];
  ASSERT_EQ(delivery.m_vpStartingAbility.GetCount(), 2u);
  EXPECT_EQ(delivery.m_vpStartingAbility[0]->m_uCount, 2u);
  EXPECT_EQ(delivery.m_vpStartingAbility[0]->m_iHexIndex, 19);
  EXPECT_FALSE(delivery.m_vpStartingAbility[0]->m_bFake);
  EXPECT_EQ(delivery.m_vpStartingAbility[1]->m_uCount, 2u);
  EXPECT_EQ(delivery.m_vpStartingAbility[1]->m_iHexIndex, 2);
  EXPECT_TRUE(delivery.m_vpStartingAbility[1]->m_bFake);
  const zCVhCommunicationGo* communication = library->GetCommunicationGo(0);
  ASSERT_NE(communication, nullptr);
  ASSERT_EQ(communication->m_apDialogLines.GetCount(), 2u);
  EXPECT_FALSE(communication->m_apDialogLines[0]->m_oSpeechRef.IsNull());
  EXPECT_TRUE(communication->m_apDialogLines[1]->m_oSpeechRef.IsNull());
  scene.UnloadLevel(level);
  EXPECT_EQ(scene.m_pLibrary, nullptr);
  delete level;
}

// The library level and a run level of the generated root read into a game scene, the run level's
// objects registered; both unloaded, the run level first, when it goes.
struct zSRunBesideTheLibrary {
  zSRunBesideTheLibrary(const zSGeneratedRoot& root, const char* file) {
    const char* files[2] = {"Zt/Library.level.zt", file};
    for (int i = 0; i < 2 && read; ++i) {
      zCGameLevelIdentifier id;
      zCGameLevelLinks links;
      read = zReadLevelStreamFromText((DataRootIn(root.folder) + files[i]).c_str(), &id, &links, levels[i]);
      if (read) scene.AddLevel(levels[i], i == 1);
    }
  }
  ~zSRunBesideTheLibrary() {
    for (zCGameLevel* level : {levels[1], levels[0]}) {
      if (level->m_pScene) scene.UnloadLevel(level);
      delete level;
    }
  }
  zCGameLevel* levels[2] = {new zCGameLevel(), new zCGameLevel()};
  zCVhGameScene scene;
  bool read = true;
};

// Every hex kind the library binds, as a player meets it: its model and its two pictures are in the
// root, its name and card text read as words (the tool tip's title and body), and a kind the
// player builds sits in one of the build menu's three categories at a place of its own inside its
// panel, costs hex nuts and is listed in the logbook; a kind that needs power can be powered, as the
// library has a generator the player can unlock. Every concrete hex class has a kind. Every shot a
// gun, a sentry or a fighter fires is a kind of the library, the laser, the torpedo and the missile
// each once, the mesh shots on a model that loads; the missile fighter fires missiles and the drone
// bay launches a drone of the library. Each effect slot holds a burst of particles that is drawn;
// the hexes, the fighters, the rocks and the shots name theirs; the relay station stands on hexes of
// the library round its command core.
TEST(zSampleData, EveryHexKindHasItsModelPicturesToolTipAndBuildRule) {
  const zSGeneratedRoot& root = GeneratedRoot();
  ASSERT_TRUE(root.ok);
  zCSampleRootScope scope(DataRootIn(root.folder));
  const auto Text = [](const zCString& s) { return std::string(s.GetText(), s.GetLength()); };
  zSRunBesideTheLibrary levels(root, "Zt/BackScene/Run01Bkg.level.zt");
  ASSERT_TRUE(levels.read);
  zCVhLibraryGo* library = levels.scene.m_pLibrary;
  ASSERT_NE(library, nullptr);
  zCArchive* white = zFindArchive("White"_zl, false);
  ASSERT_NE(white, nullptr);
  std::set<const zCMetaClass*> classes;
  std::set<std::pair<zInt, zUInt>> places;
  bool powerNeeded = false, generatorBuyable = false;
  zUInt32 kinds = 0, built = 0;
  for (zInt32 slot = 0; slot < zCVhLibraryGo::kShipHexCount; ++slot) {
    zCVhShipHexSettings* hex = library->GetShipHexSettings(slot);
    if (!hex) continue;
    SCOPED_TRACE(slot);
    ++kinds;
    classes.insert(hex->GetMetaClass());
    for (zCTResourceRef<zCTexture>* picture : {&hex->m_rEnableTex, &hex->m_rDisableTex}) {
      EXPECT_FALSE(picture->IsNull());
      EXPECT_NE(white->FindStream(picture->m_sStream), nullptr) << Text(picture->m_sStream);
    }
    auto& geometry = hex->m_rGeometryRef;
    EXPECT_FALSE(geometry.IsNull());
    if (!geometry.IsBound()) geometry.Bind();
    EXPECT_TRUE(IsLoadedResource(geometry.GetHandle())) << Text(geometry.m_sStream);
    for (zCLocalSentence* text : {&hex->m_lsShipHexName, &hex->m_lsShipHexDesc}) {
      const std::string words = Text(text->GetText());
      EXPECT_FALSE(words.empty());
      EXPECT_EQ(words.find("LIB_"), std::string::npos) << words;
    }
    EXPECT_NE(hex->m_pImpactFx.Get(), nullptr);
    EXPECT_NE(hex->m_pDestructionFx.Get(), nullptr);
    if (hex->m_iCategory < 0 || hex->m_iCategory > 2) continue;
    ++built;
    EXPECT_TRUE(places.insert({hex->m_iCategory, hex->m_uBuildIndex}).second) << "a place of its own";
    EXPECT_LT(hex->m_uBuildIndex, 10u) << "the panel holds five rows of two places";
    EXPECT_GT(hex->m_fHexNutCost, 0.0f);
    EXPECT_TRUE(hex->m_bLogbook);
    powerNeeded = powerNeeded || hex->m_uPowerNeeded > 0;
    if (slot >= 16 && slot <= 18) generatorBuyable = generatorBuyable || hex->m_uPowerNeeded == 0;
  }
  EXPECT_GE(kinds, 25u);
  EXPECT_GE(built, 21u);
  EXPECT_TRUE(!powerNeeded || generatorBuyable);
  // The kinds that come in tiers, by the hex name table ("LaserT1" ..., "ShieldT1" ...): each tier
  // the same kind as the first, a better one costing more and opening later.
  const std::vector<std::vector<zInt32>> tiers = {{4, 5, 6}, {7, 8, 9}, {10, 11, 12}, {13, 14, 15}, {16, 17, 18}, {19, 20, 21}};
  for (const std::vector<zInt32>& family : tiers) {
    for (std::size_t t = 1; t < family.size(); ++t) {
      SCOPED_TRACE(zVhGetHexName(family[t]));
      zCVhShipHexSettings* lower = library->GetShipHexSettings(family[t - 1]);
      zCVhShipHexSettings* higher = library->GetShipHexSettings(family[t]);
      ASSERT_NE(lower, nullptr);
      ASSERT_NE(higher, nullptr);
      EXPECT_EQ(higher->GetMetaClass(), lower->GetMetaClass());
      EXPECT_GT(higher->m_fHexNutCost, lower->m_fHexNutCost);
      EXPECT_GE(higher->m_uReputation, lower->m_uReputation);
      EXPECT_NE(Text(higher->m_lsShipHexName.GetText()), Text(lower->m_lsShipHexName.GetText())) << "told apart by name";
    }
  }
  for (const zCMetaClass* kind :
       {zCVhShipHexEmptySettings::GetStaticMetaClass(), zCVhShipHexCommandSettings::GetStaticMetaClass(),
        zCVhShipHexCargoSettings::GetStaticMetaClass(), zCVhShipHexFactorySettings::GetStaticMetaClass(),
        zCVhShipHexPowerGenSettings::GetStaticMetaClass(), zCVhShipHexThrusterSettings::GetStaticMetaClass(),
        zCVhShipHexSentrySettings::GetStaticMetaClass(), zCVhShipHexStdGunSettings::GetStaticMetaClass(),
        zCVhShipHexShieldSettings::GetStaticMetaClass()})
    EXPECT_TRUE(classes.count(kind)) << kind->GetName().GetText();
  for (const zInt32 slot : {0, 1, 2, 3, 6, 7, 8}) {
    SCOPED_TRACE(slot);
    zCFxGo* fx = library->GetFxGo(slot);
    ASSERT_NE(fx, nullptr);
    ASSERT_EQ(fx->m_vpParticleEffects.GetCount(), 1u);
    zC3dParticleEffectSetting& setting = fx->m_vpParticleEffects[0]->m_oParticleSetting;
    EXPECT_GT(setting.m_oEmitSettings.m_vpSettings.GetCount(), 0u);
    EXPECT_GT(setting.m_oRenderSettings.m_vpSettings.GetCount(), 0u) << "drawn";
  }
  for (const zInt32 slot : {0, 2, 5, 6, 7, 8, 16}) {
    const zCVhRunEntitySettings* entity = library->GetRunEntitySettings(slot);
    ASSERT_NE(entity, nullptr) << slot;
    EXPECT_NE(entity->m_pDestructionFx.Get(), nullptr) << slot;
  }
  const struct {
    zInt32 iSlot;
    const zCMetaClass* pKind;
  } shots[] = {{0, zCVhProjectileLaserSettings::GetStaticMetaClass()},
               {9, zCVhProjectileTorpedoSettings::GetStaticMetaClass()},
               {12, zCVhProjectileMissileSettings::GetStaticMetaClass()}};
  for (const auto& shot : shots) {
    SCOPED_TRACE(shot.iSlot);
    zCVhProjectileSettings* settings = library->GetProjectileSettings(shot.iSlot);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->GetMetaClass(), shot.pKind);
    EXPECT_NE(settings->m_pImpactFx.Get(), nullptr);
    zCTResourceRef<zCGeometry>* model = nullptr;
    if (auto* torpedo = dynamic_cast<zCVhProjectileTorpedoSettings*>(settings)) model = &torpedo->m_rGeometry;
    if (auto* missile = dynamic_cast<zCVhProjectileMissileSettings*>(settings)) model = &missile->m_rGeometry;
    if (!model) continue;
    if (!model->IsBound()) model->Bind();
    EXPECT_TRUE(IsLoadedResource(model->GetHandle())) << Text(model->m_sStream);
  }
  std::set<const zCMetaClass*> fired;
  const auto firesALibraryShot = [&](zInt32 index) {
    const zCVhProjectileSettings* shot = index >= 0 && index < zInt32(zCVhLibraryGo::kProjectileCount)
                                             ? library->GetProjectileSettings(index)
                                             : nullptr;
    if (shot) fired.insert(shot->GetMetaClass());
    return shot != nullptr;
  };
  for (zInt32 slot = 0; slot < zCVhLibraryGo::kShipHexCount; ++slot) {
    SCOPED_TRACE(slot);
    zCVhShipHexSettings* hex = library->GetShipHexSettings(slot);
    if (auto* gun = dynamic_cast<zCVhShipHexStdGunSettings*>(hex)) {
      EXPECT_TRUE(firesALibraryShot(gun->m_oGunShootSettings.m_iPlayerProjectileIndex));
      EXPECT_TRUE(firesALibraryShot(gun->m_oGunShootSettings.m_iEnemyProjectileIndex));
    }
    auto* sentry = dynamic_cast<zCVhShipHexSentrySettings*>(hex);
    if (sentry && sentry->m_bIonCanon) {
      EXPECT_TRUE(firesALibraryShot(sentry->m_oIonShootSettings.m_iPlayerProjectileIndex));
    }
    if (sentry && sentry->m_bDroneSentry) {
      EXPECT_NE(dynamic_cast<zCVhStarfighterEntitySettings*>(library->GetRunEntitySettings(sentry->m_iPlayerDroneIndex)), nullptr);
    }
  }
  EXPECT_EQ(fired.size(), 3u) << "the guns fire the laser, the torpedo and the missile";
  for (const zInt32 slot : {0, 2, 16}) {
    SCOPED_TRACE(slot);
    auto* fighter = dynamic_cast<zCVhStarfighterEntitySettings*>(library->GetRunEntitySettings(slot));
    ASSERT_NE(fighter, nullptr);
    EXPECT_TRUE(firesALibraryShot(fighter->m_iProjectileIndex));
  }
  auto* missileFighter = dynamic_cast<zCVhStarfighterEntitySettings*>(library->GetRunEntitySettings(2));
  ASSERT_NE(missileFighter, nullptr);
  EXPECT_NE(dynamic_cast<zCVhProjectileMissileSettings*>(library->GetProjectileSettings(missileFighter->m_iProjectileIndex)),
            nullptr);
  auto* station = dynamic_cast<zCVhStationShipGo*>(levels.levels[0]->FindGo("Ship - Station"_zl));
  ASSERT_NE(station, nullptr);
  const auto& grid = station->m_oShipSettings.m_oShipShape.m_oGrid;
  for (zInt32 y = -1; y <= 1; ++y)
    for (zInt32 x = -2; x <= 2; ++x)
      EXPECT_NE(library->GetShipHexSettings(grid.GetCell(x, y).m_iHexLibraryIndex), nullptr) << x << ", " << y;
  EXPECT_EQ(grid.GetCell(0, 0).m_iHexLibraryIndex, 1) << "the command core";
}

// Every mission's run level, loaded beside the library into a game scene and started, puts the
// player's ship at the origin and hands its zones to the run's track: each zone's group names an
// entity kind of the library, each AI-ship zone a ship design, and the relay station's zone places
// the whole station beside the track; a delivery's ship holds its bridge,
// its cargo and the build spots. Each mission's background level loads too. The intro's level
// settings name its cinematic. Stopped, no ship remains.
TEST(zSampleData, EveryMissionsLevelsLoadAndTheirZonesNameWhatTheLibraryHas) {
  const zSGeneratedRoot& root = GeneratedRoot();
  ASSERT_TRUE(root.ok);
  zCSampleRootScope scope(DataRootIn(root.folder));
  std::vector<std::pair<std::string, std::string>> levelsOfMissions;
  {
    zSRunBesideTheLibrary library(root, "Zt/BackScene/Run01Bkg.level.zt");
    ASSERT_TRUE(library.read);
    library.scene.GatherLibraryObjects();
    for (const zCVhMissionDataGo* mission : library.scene.m_pLibrary->m_apMissionData)
      levelsOfMissions.emplace_back("Zt/" + std::string(mission->m_rMissionLevel.m_sStream.GetText()),
                                    "Zt/" + std::string(mission->m_rBackGroundLevel.m_sStream.GetText()));
  }
  ASSERT_EQ(levelsOfMissions.size(), 8u);
  for (auto& [run, back] : levelsOfMissions) {
    for (std::string* path : {&run, &back}) std::replace(path->begin(), path->end(), '\\', '/');
    SCOPED_TRACE(run);
    const bool intro = run == "Zt/Runs/Intro.level.zt";
    {
      zSRunBesideTheLibrary backdrop(root, back.c_str());
      EXPECT_TRUE(backdrop.read) << back;
    }
    zSRunBesideTheLibrary levels(root, run.c_str());
    ASSERT_TRUE(levels.read);
    zCVhGameScene& scene = levels.scene;
    zCVhLibraryGo* library = scene.m_pLibrary;
    ASSERT_NE(library, nullptr);
    scene.Start();
    zCVhRunManager& manager = scene.GetRunManager();
    ASSERT_NE(manager.m_pTrack, nullptr);
    EXPECT_GT(manager.m_pTrack->m_fTrackLength, 0.0f);
    zUInt32 zones = 0, stations = 0;
    for (zCGameObject* object : levels.levels[1]->m_vpGos) {
      auto* zone = dynamic_cast<zCVhTrackZoneGo*>(object);
      if (!zone) continue;
      ++zones;
      const zCVhRunTrackZone& track = zone->m_oTrackZone;
      EXPECT_LE(zone->GetPosition().m_fZ, manager.m_pTrack->m_fTrackLength) << zone->m_sGoName.GetText();
      if (track.m_iTrackZoneSpawnId == zCVhRunTrackZone::kSpawnAiShip) {
        EXPECT_NE(track.m_pAiShip.Get(), nullptr) << zone->m_sGoName.GetText();
        // The relay station comes whole, off to the side of the ship's course.
        if (dynamic_cast<zCVhStationShipGo*>(track.m_pAiShip.Get())) {
          ++stations;
          zone->m_oTrackZone.Spawn();
          ASSERT_EQ(track.m_oSpawn.m_apShips.GetCount(), 1u);
          const zCVhShip* station = track.m_oSpawn.m_apShips[0];
          EXPECT_EQ(station->m_oHexes.GetCount(), 15u);
          EXPECT_GT(std::fabs(station->m_v3Position.m_fX), 10.0f) << "beside the track";
        }
        continue;
      }
      auto* group = dynamic_cast<zCVhRunEntityGroupGo*>(track.m_pEntityGroup.Get());
      ASSERT_NE(group, nullptr) << zone->m_sGoName.GetText();
      EXPECT_NE(library->GetRunEntitySettings(group->m_oSettings.m_iEntityIndex), nullptr) << zone->m_sGoName.GetText();
      EXPECT_GT(track.m_uRunEntityCount, 0u) << zone->m_sGoName.GetText();
    }
    EXPECT_EQ(manager.m_pTrack->m_oPendingZones.GetCount(), zones);
    EXPECT_EQ(zones == 0, intro) << "every delivery spawns";
    EXPECT_EQ(stations, intro ? 0u : 1u) << "every delivery passes the relay station";
    ASSERT_NE(manager.m_pLevelSettings, nullptr);
    EXPECT_EQ(manager.m_pLevelSettings->m_pIntroCine.Get() != nullptr, intro);
    ASSERT_NE(manager.m_pPlayerShip, nullptr);
    EXPECT_EQ(manager.m_pPlayerShip->m_v3Position, zCVec3::Zero);
    EXPECT_EQ(manager.m_pPlayerShip->m_oHexes.GetCount(), intro ? 1u : 25u) << "the bridge, the cargo and the build spots";
    // The delivery's camera settings hand the run their camera; its run light follows the ship.
    if (auto* light = dynamic_cast<zCVhRunLightGo*>(scene.FindGo("Run Light"_zl))) {
      EXPECT_NE(manager.m_pCamera, nullptr);
      manager.m_pPlayerShip->m_v3Position = zCVec3(0.0f, 0.0f, 40.0f);
      const zSTimePair frame{0.02f, 0.02f};
      light->Update(&frame);
      EXPECT_EQ(light->m_oSpot.GetTranslation(), light->GetPosition() + zCVec3(0.0f, 0.0f, 40.0f));
    } else {
      EXPECT_TRUE(intro) << "only the intro has no run light";
    }
    scene.Stop();
    EXPECT_EQ(manager.m_pPlayerShip, nullptr);
    EXPECT_EQ(manager.m_pCamera, nullptr);
  }
}

// The intro's cinematic, played in its started run: first the story as a subtitle, then the
// dispatcher's welcome in a box with the tip portrait, handed the voice; both in the intro's texts.
TEST(zSampleData, TheIntroCinematicTellsItsStoryThenTheWelcomeWithAVoice) {
  const zSGeneratedRoot& root = GeneratedRoot();
  ASSERT_TRUE(root.ok);
  zCSampleRootScope scope(DataRootIn(root.folder));
  // The texts in English, the program's language.
  const zCTestHook<zUInt32> english{&zSetLocalTextCurrentLanguage, &zGetLocalTextCurrentLanguage, 0u};
  zSRunBesideTheLibrary levels(root, "Zt/Runs/Intro.level.zt");
  ASSERT_TRUE(levels.read);
  zCVhGameScene& scene = levels.scene;
  scene.Start();
  zCVhRunManager& run = scene.GetRunManager();
  ASSERT_NE(run.m_pLevelSettings, nullptr);
  zCCinematicGo* cinematic = run.m_pLevelSettings->m_pIntroCine.Get();
  ASSERT_NE(cinematic, nullptr);
  EXPECT_EQ(cinematic->m_oCinematicCpt.m_oCine.m_vpBlocs.GetCount(), 2u);
  cinematic->PlayOnce();
  const auto str = [](const zCString& text) { return std::string(text.GetText(), text.GetLength()); };
  // The story's text as its box had it, and the welcome box, each at the frame it came.
  std::string story;
  const zCVhMessageBox* welcome = nullptr;
  zFloat fTime = 0.0f;
  for (int i = 0; i < 60 && !welcome; ++i) {
    fTime += 0.1f;
    const zSTimePair frame{0.1f, fTime};
    scene.Update(&frame);
    for (const zCVhMessageBox* box : run.m_oMessageBoxManager.GetBoxes()) {
      if (box->m_iKind == zCVhMessageBox::kStory && story.empty()) story = str(box->m_sText);
      if (box->m_iKind == zCVhMessageBox::kInGame) welcome = box;
    }
    if (!welcome) continue;
    EXPECT_GE(fTime, 2.0f) << "the welcome follows the story's two seconds";
  }
  EXPECT_EQ(story, "The belt needs haulers and you have a ship") << "the story line came first";
  ASSERT_NE(welcome, nullptr) << "then the welcome";
  EXPECT_EQ(str(welcome->m_sSpeaker), "Dispatch");
  EXPECT_EQ(str(welcome->m_sText), "Welcome aboard: your first cargo waits down the lane");
  EXPECT_EQ(str(welcome->m_rPicture.m_sStream), "UI\\Portrait\\Tip.png");
  EXPECT_EQ(str(welcome->m_rVoice.m_sStream), "Beep~2D.wav");
  EXPECT_NE(welcome->m_rVoice.Peek(), nullptr) << "the voice the cinematic loaded";
  run.m_oMessageBoxManager.Clear();
  scene.Stop();
}

// ---------------------------------------------------------------------------------------------------
// The game's pictures

namespace {

std::string Str(const zCString& s) { return std::string(s.GetText(), s.GetLength()); }

bool IsWhitePicture(const zCStaticResourceRef& r) {
  const std::string stream = Str(r.m_oRef.m_sStream);
  return !r.m_oRef.IsNull() && Str(r.m_oRef.m_sArchive) == "White" && stream.size() > 4 &&
         stream.compare(stream.size() - 4, 4, ".png") == 0;
}

// Every "UI\..." or "Ui\..." literal of the game's sources, as the program sees it.
std::set<std::string> GamePathLiterals() {
  std::set<std::string> found;
  const std::regex literal(R"re("(U[Ii]\\\\[^"]*)")re");
  for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(ZTEST_SOURCE_DIR) + "/src/game")) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    std::ifstream in(entry.path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (std::sregex_iterator m(text.begin(), text.end(), literal), end; m != end; ++m)
      found.insert(std::regex_replace((*m)[1].str(), std::regex(R"(\\\\)"), "\\"));
  }
  return found;
}

// A data root as the game sees it at a scene's start: the static references bound to their classes
// and a HUD manager to sweep them. The references let go of what the sweep loaded before the
// resources themselves go.
struct zSHudOnRoot {
  zCSampleRootScope m_oScope;
  zCVhGameUiManager m_oManager;
  explicit zSHudOnRoot(const std::string& root) : m_oScope(root) { zBindStaticResourceClasses(); }
  ~zSHudOnRoot() { zReleaseStaticResourceRefs(); }
};

}  // namespace

TEST(zSampleData, EveryGamePictureTheCodeNamesIsInTheRoot) {
  const zSGeneratedRoot& root = GeneratedRoot();
  ASSERT_TRUE(root.ok);
  zCSampleRootScope scope(DataRootIn(root.folder));
  zCArchive* white = zFindArchive("White"_zl, false);
  ASSERT_NE(white, nullptr);
  std::size_t references = 0;
  const zCTIntrusiveList<zCStaticResourceRef>& refs = zGetStaticResourceRefs();
  for (const zCStaticResourceRef* r = refs.Begin(); !refs.AtEnd(r); r = r->m_pNext) {
    if (!IsWhitePicture(*r)) continue;
    ++references;
    EXPECT_NE(white->FindStream(r->m_oRef.m_sStream), nullptr) << Str(r->m_oRef.m_sStream);
  }
  EXPECT_GE(references, 300u) << "the game's picture references are linked";
  const std::set<std::string> literals = GamePathLiterals();
  EXPECT_TRUE(literals.count("UI\\OffScreenIcons\\UI_OffScren_Hex_Diable_Selected.png")) << "the scan finds them";
  for (const std::string& path : literals)
    EXPECT_NE(white->FindStream(SampleView(path)), nullptr) << path << " is named in src/game but not in the sample root";
}

TEST(zSampleData, TheHudSweepLoadsEveryTaggedGamePictureAndLeavesTheRestEmpty) {
  const zSGeneratedRoot& root = GeneratedRoot();
  ASSERT_TRUE(root.ok);
  zSHudOnRoot hud(DataRootIn(root.folder));
  zCVhGameUiManager& manager = hud.m_oManager;
  zCResourceHandle copied;
  for (int load = 0; load < 2; ++load) {
    testing::internal::CaptureStderr();
    manager.Load(nullptr);
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(told.find(".png"), std::string::npos) << told;
    const zCTIntrusiveList<zCStaticResourceRef>& refs = zGetStaticResourceRefs();
    for (const zCStaticResourceRef* r = refs.Begin(); !refs.AtEnd(r); r = r->m_pNext) {
      if (Str(r->m_oRef.m_sArchive) != "White" && !r->m_oRef.IsNull()) continue;
      const bool swept = r->m_uGroup == kVhStaticResourceTag && !r->m_oRef.IsNull();
      if (r->m_oRef.IsNull() || !IsWhitePicture(*r)) {
        if (!swept) {
          EXPECT_TRUE(r->m_hResource.IsEmpty()) << Str(r->m_oRef.m_sStream);
        }
        continue;
      }
      EXPECT_EQ(r->m_hResource.IsEmpty(), !swept) << Str(r->m_oRef.m_sStream);
      if (swept) {
        EXPECT_FALSE(r->m_hResource.Peek()->HoldsDefaultContent()) << Str(r->m_oRef.m_sStream);
      }
    }
    for (int i = 5; i < 10; ++i) EXPECT_TRUE(zVhSolidButtonPictures[i].m_hResource.IsEmpty()) << "icon " << i;
    EXPECT_TRUE(zVhLoadingScreenPicture.m_hResource.IsEmpty()) << "untagged: read by path only";
    EXPECT_TRUE(zVhLoadingFonts[0].m_hResource.IsEmpty());
    if (load == 0) copied = zVhHelpPagePictures[2].m_hResource;
    manager.Unload();
    EXPECT_TRUE(zVhHelpPagePictures[2].m_hResource.IsEmpty());
    ASSERT_FALSE(copied.IsEmpty()) << "a widget's copy outlives the unload";
    EXPECT_EQ(zTextureOf(copied)->GetWidth(), zSamplePictureFamilyOf("UI\\HelpBook\\x.png").m_uWidth);
  }
  copied.Release();
}

TEST(zSampleData, AMissingGamePictureIsToldOnceAndLeftEmpty) {
  const zSGeneratedRoot& root = GeneratedRoot();
  ASSERT_TRUE(root.ok);
  zTestFolder folder;
  const std::string copy = DataRootIn(folder);
  std::filesystem::copy(DataRootIn(root.folder), copy, std::filesystem::copy_options::recursive);
  const std::string stream = Str(zVhCompanyLogoPictures[3].m_oRef.m_sStream);
  std::filesystem::remove(copy + "White/Ui/Companies-Logo/diZO.png");
  std::filesystem::remove_all(copy + "_Cooking/White/Ui/Companies-Logo/diZO.png.Texture.gen");
  zSHudOnRoot hud(copy);
  zCVhGameUiManager& manager = hud.m_oManager;
  testing::internal::CaptureStderr();
  manager.Load(nullptr);
  manager.Unload();
  manager.Load(nullptr);
  const std::string told = testing::internal::GetCapturedStderr();
  std::size_t lines = 0;
  for (std::size_t at = told.find("diZO.png"); at != std::string::npos; at = told.find("diZO.png", at + 1)) ++lines;
  EXPECT_EQ(lines, 1u) << told;
  EXPECT_TRUE(zVhCompanyLogoPictures[3].m_hResource.IsEmpty() ||
              zVhCompanyLogoPictures[3].m_hResource.Peek()->HoldsDefaultContent());
  EXPECT_FALSE(zVhCompanyLogoPictures[2].m_hResource.IsEmpty()) << "the others load on";
  manager.Unload();
}

namespace {

// A sentence a player can be shown: the table that holds it and its id, with where it was named.
struct zSNamedSentence {
  zCResourceRef m_oTable;
  std::string m_sId;
  std::string m_sNamedBy;
};

// Every sentence record of the generated levels that names a sentence (the saved form of a local
// sentence: the table's archive and stream, the index, the id), whatever object holds it.
std::vector<zSNamedSentence> SentencesOfLevels(const std::string& root, const std::vector<zSSampleFile>& files) {
  std::vector<zSNamedSentence> found;
  const std::regex record(
      R"(txt\|m_sArchive=([^\r\n]*)\s+txt\|m_sStream=([^\r\n]*)\s+txt\|=\s+uint\|m_uSentenceIndex=[0-9]+\s+txt\|m_sSentenceId=([^\r\n]+))");
  for (const zSSampleFile& file : files) {
    if (file.m_eKind != zESampleFileKind::Level) continue;
    const std::string text = zTestFolder::Read(root + file.m_sPath);
    for (std::sregex_iterator m(text.begin(), text.end(), record), end; m != end; ++m)
      found.push_back({zCResourceRef(SampleView((*m)[1].str()), SampleView((*m)[2].str()), zCLocalText::GetStaticMetaClass()),
                       (*m)[3].str(), file.m_sPath});
  }
  return found;
}

// The literals of the game's sources that look like the keys of its key tables: a prefix the keys
// use, "_", the rest ("Objective_Build", "HelpBook_Radar").
std::set<std::string> KeyLikeLiterals(const std::set<std::string>& prefixes) {
  std::set<std::string> found;
  const std::regex literal(R"re("([A-Z][A-Za-z]*)_([A-Za-z0-9_]+)")re");
  for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(ZTEST_SOURCE_DIR) + "/src/game")) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    const std::string text = zTestFolder::Read(entry.path().string());
    for (std::sregex_iterator m(text.begin(), text.end(), literal), end; m != end; ++m)
      if (prefixes.count((*m)[1].str())) found.insert((*m)[1].str() + "_" + (*m)[2].str());
  }
  return found;
}

}  // namespace

// Every sentence the game refers to (the keys of its key tables, which its HUD getters and its
// sources name, and every sentence the generated levels name) is found in its table and reads in
// English and in French, neither text empty nor the id (nor its words), nor the one a copy of the other; the
// language of the game's group switches every one of them.
TEST(zSampleData, EverySentenceTheGameNamesReadsInEnglishAndFrench) {
  const zSGeneratedRoot& root = GeneratedRoot();
  ASSERT_TRUE(root.ok);
  zSHudOnRoot hud(DataRootIn(root.folder));
  zCVhGameUiManager& manager = hud.m_oManager;
  testing::internal::CaptureStderr();
  manager.Load(nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  struct Table {
    zEVhKeyTable m_eTable;
    zEVhWorkbook m_eWorkbook;
  } const tables[] = {{zVH_KEYS_NAME, zVH_WORKBOOK_COMMON},          {zVH_KEYS_MENU, zVH_WORKBOOK_MENU},
                      {zVH_KEYS_CARD_DESC, zVH_WORKBOOK_CARD_DESC},   {zVH_KEYS_ABILITY, zVH_WORKBOOK_ABILITIES},
                      {zVH_KEYS_ACHIEVEMENT_NAME, zVH_WORKBOOK_ACHIEVEMENTS},
                      {zVH_KEYS_ACHIEVEMENT_DESC, zVH_WORKBOOK_ACHIEVEMENTS}};
  std::vector<zSNamedSentence> sentences;
  std::set<std::string> keys, prefixes;
  for (const Table& t : tables) {
    const zSVhKeyTableView& view = zVhKeyTableView(t.m_eTable);
    for (zUInt32 i = 0; i < view.m_uCount; ++i) {
      const std::string key(view.m_pKeys[i].GetText(), view.m_pKeys[i].GetLength());
      keys.insert(key);
      prefixes.insert(key.substr(0, key.find('_')));
      sentences.push_back({zVhTextWorkbook(t.m_eWorkbook).m_oRef, key, "the game's key tables"});
    }
  }
  // A key the sources name outside the key tables would find no text: the HUD looks keys up there.
  const std::set<std::string> literals = KeyLikeLiterals(prefixes);
  EXPECT_TRUE(literals.count("Objective_Build")) << "the scan finds the keys the sources name";
  for (const std::string& literal : literals) EXPECT_TRUE(keys.count(literal)) << literal << " is named in src/game";
  const std::vector<zSNamedSentence> levels = SentencesOfLevels(DataRootIn(root.folder), root.files);
  EXPECT_GE(levels.size(), 40u) << "the library's objects, the run's keys and the intro's lines name their texts";
  sentences.insert(sentences.end(), levels.begin(), levels.end());

  // The group's language goes back as it was, whatever ends the test (a group this test adds
  // follows the current language again): a later test reading the game's texts in the program's
  // language must not find them in French.
  const zSLocalTextGroup* group = zFindLocalTextGroup("GAM"_zl);
  struct RestoreLanguage {
    zUInt32 m_uLanguage;
    ~RestoreLanguage() { zSetLocalTextGroupLanguage(m_uLanguage, "GAM"_zl); }
  } const restore{group ? group->m_uLanguage : zLOCAL_TEXT_NO_LANGUAGE};
  if (!group) zAddLocalTextGroup("GAM"_zl);
  // Each table held for the whole walk, so that a change of language reloads it in place.
  std::vector<zCResourceHandle> handles(sentences.size());
  const auto readAll = [&](zUInt32 language) {
    zSetLocalTextGroupLanguage(language, "GAM"_zl);
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < sentences.size(); ++i) {
      if (handles[i].IsEmpty()) zGetResource(sentences[i].m_oTable, zGetLocalTextManager(), zRESOURCE_DEFAULT_FLAGS, handles[i]);
      const auto* text = static_cast<const zCLocalText*>(handles[i].Peek());
      const zInt32 row = text ? text->FindSentenceIndex(SampleView(sentences[i].m_sId)) : -1;
      texts.push_back(row < 0 ? std::string() : Str(const_cast<zCLocalText*>(text)->GetSentence(zUInt32(row))));
    }
    return texts;
  };
  const std::vector<std::string> english = readAll(0), french = readAll(1);
  for (std::size_t i = 0; i < sentences.size(); ++i) {
    const std::string& id = sentences[i].m_sId;
    const std::string where = id + " of " + Str(sentences[i].m_oTable.m_sStream) + ", named by " + sentences[i].m_sNamedBy;
    EXPECT_FALSE(english[i].empty()) << where << ": no English text";
    EXPECT_FALSE(french[i].empty()) << where << ": no French text";
    EXPECT_NE(english[i], id) << where;
    EXPECT_NE(french[i], id) << where;
    // Nor the id read as words ("Warmup BestScore" for "Warmup_BestScore"), a placeholder whatever
    // follows it.
    if (id.find('_') != std::string::npos) {
      std::string words = id;
      std::replace(words.begin(), words.end(), '_', ' ');
      EXPECT_EQ(english[i].find(words), std::string::npos) << where << ": the English text is the id's words";
      EXPECT_EQ(french[i].find(words), std::string::npos) << where << ": the French text is the id's words";
    }
    EXPECT_NE(english[i], french[i]) << where << ": the French text is a copy of the English one";
  }
  // The getters answer through the key tables in the language set last, and follow it back.
  EXPECT_EQ(Str(manager.GetMenuText(147)), "Appuyez sur une touche");
  EXPECT_EQ(Str(manager.GetAchievementDesc(29)), "Retentez une livraison perdue.");
  zSetLocalTextGroupLanguage(0, "GAM"_zl);
  EXPECT_EQ(Str(manager.GetMenuText(147)), "Press a key");
  handles.clear();
  manager.Unload();
}

// The library's objects that screens name (hex kinds on the cards and the build bar, threats and
// ships in the logbook, missions on the board, calls on the communication screen) name their texts:
// an unset one shows the unset sentence's placeholder. That they read is the walk's above.
TEST(zSampleData, EveryLibraryObjectAPlayerSeesNamesItsTexts) {
  const zSGeneratedRoot& root = GeneratedRoot();
  ASSERT_TRUE(root.ok);
  zCSampleRootScope scope(DataRootIn(root.folder));
  zCGameLevelIdentifier id;
  zCGameLevelLinks links;
  zCGameLevel level;
  ASSERT_TRUE(zReadLevelStreamFromText((DataRootIn(root.folder) + "Zt/Library.level.zt").c_str(), &id, &links, &level));
  const auto named = [](const zCLocalSentence& sentence) { return !sentence.GetSentenceId().IsEmpty(); };
  std::size_t hexes = 0, threats = 0, ships = 0, missions = 0, calls = 0;
  for (zCGameObject* object : level.m_vpGos) {
    const std::string name = Str(object->m_sGoName);
    if (auto* hex = dynamic_cast<zIVhShipHexGo*>(object)) {
      ++hexes;
      EXPECT_TRUE(named(hex->GetShipHexSettings()->m_lsShipHexName)) << name;
      EXPECT_TRUE(named(hex->GetShipHexSettings()->m_lsShipHexDesc)) << name;
    } else if (auto* entity = dynamic_cast<zIVhRunEntityGo*>(object)) {
      threats += named(entity->GetSettings()->m_lsRunEntityName);
      EXPECT_TRUE(named(entity->GetSettings()->m_lsRunEntityName)) << name;
    } else if (auto* ship = dynamic_cast<zCVhAIShipGo*>(object)) {
      ships += named(ship->m_oShipSettings.m_lsShipName);
      EXPECT_TRUE(named(ship->m_oShipSettings.m_lsShipName)) << name;
    } else if (auto* mission = dynamic_cast<zCVhMissionDataGo*>(object)) {
      missions += named(mission->GetMissionName());
      EXPECT_TRUE(named(mission->GetMissionName())) << name;
    } else if (auto* call = dynamic_cast<zCVhCommunicationGo*>(object)) {
      ++calls;
      EXPECT_TRUE(named(call->m_lsTitle)) << name;
      for (zCVhDialogLine* line : call->m_apDialogLines) {
        EXPECT_TRUE(named(line->m_lsSpeaker)) << name;
        EXPECT_TRUE(named(line->m_lsMessage)) << name;
      }
    }
  }
  EXPECT_GE(hexes, 12u);
  EXPECT_GE(threats, 5u);
  EXPECT_GE(ships, 1u);
  EXPECT_GE(missions, 4u);
  EXPECT_GE(calls, 1u);
}

TEST(zSampleData, EveryHudFontSlotHasAFontInTheRoot) {
  const zSGeneratedRoot& root = GeneratedRoot();
  ASSERT_TRUE(root.ok);
  zCSampleRootScope scope(DataRootIn(root.folder));
  std::set<std::string> streams;
  for (zUInt32 i = 0; i < kVhHudFontCount; ++i) {
    const std::string stream = zVhHudFontStream(i);
    streams.insert(stream);
    zCResourceHandle handle;
    zGetFont(handle, zCResourceRef("Font"_zl, SampleView(stream), zCFont::GetStaticMetaClass()));
    EXPECT_TRUE(IsLoadedResource(handle)) << stream;
  }
  EXPECT_EQ(streams.size(), std::size_t(kVhHudFontCount)) << "one font per slot";
  // Glyphs readable at their screen height: the system font's 5-pixel capitals scaled, one step
  // less for the two smallest sizes, never below two pixels a dot (10-pixel capitals).
  const struct {
    zUInt32 slot;
    zUInt32 capitalHeight;
  } kHeights[] = {{0, 10}, {1, 10}, {2, 15}, {3, 20}, {10, 15}, {12, 10}, {14, 10}, {15, 15}, {19, 15}, {22, 15}};
  for (const auto& c : kHeights) {
    zCResourceHandle handle;
    zGetFont(handle, zCResourceRef("Font"_zl, SampleView(zVhHudFontStream(c.slot)), zCFont::GetStaticMetaClass()));
    const zCFont* font = zFontOf(handle);
    ASSERT_NE(font, nullptr);
    const zSFontGlyph* glyph = font->FindGlyph('A');
    ASSERT_NE(glyph, nullptr);
    EXPECT_FLOAT_EQ(glyph->m_fHeight, zFloat(c.capitalHeight)) << zVhHudFontStream(c.slot);
  }
  zCResourceHandle system;
  zGetFont(system, zCResourceRef("ui"_zl, "SystemFont.fnt"_zl, zCFont::GetStaticMetaClass()));
  ASSERT_NE(zFontOf(system), nullptr);
  EXPECT_EQ(zFontOf(system)->m_oAttributes.m_uPageWidth, 64u) << "the engine's own font keeps its size";
  EXPECT_EQ(zVhHudFontStream(0), "VoidHaul\\Glow\\VoidHaul_Glow_T1_600.fnt");
  EXPECT_EQ(zVhHudFontStream(39), "VoidHaul\\Rough\\VoidHaul_Rough_T5_1440.fnt");
}
