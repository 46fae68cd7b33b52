// Writes the seeds of the targets whose formats are binary or long (the text seeds are kept by
// hand): objects of every class the program announces in both object formats, each cooked-copy
// class's own copy, a compiled sentence table, a profile file, small workbooks, and materials, mesh
// buffers and meshes. Run it after a
// format changes: fuzz_seeds <fuzz/corpus folder>. The workbooks come from the writer the import
// tests use.
#include "zFuzzObjects.h"
#include "zFuzzSupport.h"

#include "common/files/zLocalText.h"
#include "common/files/zLocalTextImport.h"
#include "common/files/zResource.h"
#include "common/files/zResourceImporter.h"
#include "common/reflection/zBinarySaver.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zMetaClassLister.h"
#include "common/reflection/zObjectSerialization.h"
#include "common/streams/zMemoryStream.h"
#include "engine/app/zUserProfiles.h"
#include "engine/render/zMesh.h"
#include "zTestWorkbook.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string g_sCorpus;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void Seed(const std::string& target, const std::string& name, std::string_view bytes) {
  const std::string folder = g_sCorpus + "/" + target;
  std::filesystem::create_directories(folder);
  zfuzz::WriteFile(folder + "/" + name, bytes);
}

std::string Name(const zCMetaClass& meta) { return std::string(meta.GetName().GetText(), meta.GetName().GetLength()); }

void ObjectSeeds() {
  for (zCMetaClass* meta : zCMetaClassLister::Get().GetClasses()) {
    if (meta->HasFlags(zMETA_ABSTRACT) || !meta->m_pfnConstruct || !meta->IsKindOf(zISerializable::GetStaticMetaClass()))
      continue;
    auto* object = static_cast<zISerializable*>(zNewInstance(*meta));
    if (!object) continue;
    zCTArray<zISerializable*> objects;
    objects.Append(object);
    zCString text;
    if (zSaveObjectVectorToText(objects, text)) Seed("text_object", Name(*meta), std::string_view(text.GetText(), text.GetLength()));
    zCObjectVectorHolder holder;
    holder.m_vpObjects = objects;
    zCMemoryStream stream;
    zCBinarySaver saver;
    if (saver.Open(stream) && saver.SerializeRoot(&holder, "Object Vector")) {
      saver.CloseFile();
      Seed("binary_object", Name(*meta), std::string_view(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize()));
    }
    holder.m_vpObjects.Clear();
    zDeleteInstance(*meta, object);
  }
}

void CookedCopySeeds() {
  const zCTArray<zCMetaClass*>& classes = zfuzz::CookedCopyClasses();
  for (zUInt32 i = 0; i < classes.GetCount(); ++i) {
    const std::string path = zfuzz::ScratchFolder() + "copy.gen";
    std::filesystem::remove(path);
    auto* resource = static_cast<zIResource*>(zNewInstance(*classes[i]));
    resource->MakeDefault();
    resource->SaveCookedCopy(nullptr, zCString(path.c_str()));
    zDeleteInstance(*classes[i], resource);
    const std::string bytes = ReadFile(path);
    if (!bytes.empty()) Seed("cooked_copy", Name(*classes[i]), std::string(1, char(i)) + bytes);
  }
}

void LocalTextSeeds() {
  static const char* kCsv[] = {
      "ID,RAW,EN,FR\nhello,Hi,Hello,Bonjour\nbye,Bye,,Salut\n",
      "ID,ID,RAW,EN (English),ENGLISH,FR\na,b,first,one,ignored,un\n,,blank,x,,\n  ,,spaces,y,,\na,b,again,z,,\n"
      "c,,\"quoted, with comma\",\"say \"\"hi\"\"\",,\n",
      "RAW,ID\n2,two\n",
  };
  const std::string source = zfuzz::ScratchFolder() + "Table~GAM.csv";
  for (size_t i = 0; i < std::size(kCsv); ++i) {
    Seed("local_text_csv", "table" + std::to_string(i) + ".csv", kCsv[i]);
    zfuzz::WriteFile(source, kCsv[i]);
    const std::string main = source + ".LocalText.gen";
    if (!zCompileLocalTextSource(zCStringView::FromSz(source.c_str()), zCStringView::FromSz(main.c_str()))) continue;
    const std::string language = zGetLocalTextLanguageCode(zGetLocalTextGroupLanguage("GAM"_zl)).GetText();
    for (const char* suffix : {".A", ".W"}) {
      const char flags = suffix[1] == 'W' ? char(zLOCAL_TEXT_WIDE) : char(0);
      Seed("local_text", "table" + std::to_string(i) + suffix,
           std::string(1, flags) + ReadFile(main) + "\n--8<--\n" + ReadFile(main + "." + language + suffix) + "\n--8<--\n" +
               ReadFile(main + ".RAW" + suffix));
    }
  }
}

void ProfileSeeds() {
  setenv("XDG_DATA_HOME", zfuzz::ScratchFolder().c_str(), 1);
  zCLocalGameInfo info;
  for (const char* name : {"first", "second"}) {
    zCUserProfile& profile = info.m_aProfiles.AppendDefault();
    profile.m_sName = zCStringView::FromSz(name);
    profile.m_sFirstName = "First"_zl;
    zNewGuidString(profile.m_sGUID);
  }
  info.SetCurrentProfile(1);
  if (zUserProfiles::Save(info)) Seed("user_profiles", "two", ReadFile(std::string(zUserProfiles::GetFolder().GetText()) + "UserProfiles.zb"));
}

void WorkbookSeeds() {
  Seed("workbook", "one-sheet", zCTestWorkbook::Make({{"Text", {{"ID", "RAW", "EN", "FR"}, {"hello", "Hi", "Hello", "Bonjour"}}}}));
  Seed("workbook", "two-sheets",
       zCTestWorkbook::Make({{"A", {{"ID", "RAW"}, {"one", "1"}}}, {"B", {{"RAW", "ID"}, {"2", "two"}, {"", "x"}}}}));
}

std::string CacheBytes(zIResource& resource) {
  zCMemoryStream stream;
  zCBinarySaver saver;
  if (!saver.Open(stream) || !zSerializeCacheRoot(saver, &resource)) return std::string();
  saver.CloseFile();
  return std::string(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize());
}

void RenderResourceSeeds() {
  const zCResourceRef dynamic(">DYN"_zl, zEmptyViewA, nullptr);
  zCMaterial plain;
  zCString text;
  if (plain.SaveToText(text)) Seed("material", "plain.mat.zt", std::string_view(text.GetText(), text.GetLength()));
  zCMaterial full;
  full.m_eAlphaMode = 2;
  full.SetShaderRef(zCResourceRef("shaders"_zl, "Water.cg.px"_zl, nullptr));
  full.m_oShaderParamOverrides.AddFloatParam(zMakeShaderParamName("fWave"_zl))->Set(0.5f);
  full.SetForceRenderPassName("glow"_zl);
  if (full.SaveToText(text)) Seed("material", "full.mat.zt", std::string_view(text.GetText(), text.GetLength()));

  zCMeshBuffer box;
  box.MakeDefault();
  box.m_oTriMesh.m_asBoneNames.Append(zCString("root"_zl));
  Seed("mesh_buffer", "box", CacheBytes(box));
  zCMeshBuffer empty;
  Seed("mesh_buffer", "empty", CacheBytes(empty));

  zCMesh own;
  zGetMeshBuffer(own.m_hMeshBuffer, dynamic, 4);
  zMeshBufferOf(own.m_hMeshBuffer)->MakeDefault();
  own.m_sOriginalName = "box"_zl;
  Seed("mesh", "own-material", CacheBytes(own));
  zCMesh byPath;
  zGetMaterial(byPath.m_hMaterial, zCResourceRef("Mats"_zl, "hull.mat.zt"_zl, zCMaterial::GetStaticMetaClass()));
  Seed("mesh", "material-by-path", CacheBytes(byPath));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds <corpus folder>\n");
    return 2;
  }
  g_sCorpus = argv[1];
  zfuzz::BuildProgramRegistry();
  ObjectSeeds();
  CookedCopySeeds();
  LocalTextSeeds();
  ProfileSeeds();
  WorkbookSeeds();
  RenderResourceSeeds();
  return 0;
}
