// The generator's entry: the order in which the data root is written, its folders, and the shader
// sources it copies in.

#include "tools/zSampleData.h"
#include "tools/zSampleWriter.h"

#include "common/core/zLog.h"
#include "common/files/zArchive.h"
#include "common/files/zFiles.h"
#include "common/files/zResource.h"
#include "common/reflection/zMetaClassLister.h"

namespace zsample {

namespace {

// The project's shader sources (the "shaders" folders of src/engine/render and src/engine/glrender), carried
// in the program so that a changed shader makes a newer generator and so a stale data root.
struct zSEmbeddedFile {
  const char* m_pszName;
  const unsigned char* m_pBytes;
  unsigned m_uSize;
};
#include "zSampleShaders.inc"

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

// --- The run

void ReleaseAllResources() {
  const zCTIntrusiveList<zIResourceManager>& managers = zGetResourceManagers();
  for (zIResourceManager* manager = managers.Begin(); !managers.AtEnd(manager); manager = manager->m_pNext)
    manager->DestroyAll();
}

bool RescanArchives(zSSampleWriter&) {
  zScanArchiveFolders(zCStringView());
  return true;
}

}  // namespace

}  // namespace zsample

using namespace zsample;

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
                  WriteSounds(w) && WriteFonts(w) && WriteCursor(w) && WriteGamePictureSources(w) && RescanArchives(w) &&
                  WriteCookedTextures(w) && WriteCookedGamePictures(w) &&
                  WriteCookedFontPages(w) && WriteMaterials(w) &&
                  RescanArchives(w) && CookMaterials(w) && WriteGeometries(w) && RescanArchives(w) && CookGeometries(w) &&
                  CompileTextTables(w) && CookSounds(w) && WriteGameTextTables(w) && CompileGameTextTables(w) && WriteLibraryLevel(w) &&
                  WriteRunLevel(w) && WriteRunBackLevel(w) && WriteCampaignRuns(w) && WriteMenuBackLevel(w) &&
                  WriteIntroLevel(w) && WriteIntroBackLevel(w) && WriteForegroundLevel(w) &&
                  WriteBeaconPrefabLevel(w) && CheckLevelSentences(w);
  ReleaseAllResources();
  zDestroyAllArchives();
  zSetArchiveScanFlag(scanCooked);
  return ok;
}
