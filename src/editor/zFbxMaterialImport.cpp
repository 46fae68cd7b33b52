// The materials of an imported geometry: material files beside the source, materials built from the
// source's materials, and the texture files those name.
#include "common/core/zPathText.h"
#include "common/files/zArchive.h"
#include "common/files/zFiles.h"
#include "editor/zFbxImporter.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zTexture.h"
#include "platform/files/zsysFiles.h"

#include <string>

namespace {

// Textures named by a built material: loaded with the default options word.
constexpr zUInt32 kSourceTextureOptions = 1;

const zCResourceRef& NewUnnamedMaterial() {
  static zCResourceRef s_oRef(">DYN"_zl, zEmptyViewA, zCMaterial::GetStaticMetaClass());
  return s_oRef;
}

}  // namespace

// zNormalizePath writes '/'; stream names separate folders with '\'.
void zFbxNormalizeStream(zCString& stream) {
  zNormalizePath(stream);
  std::string text(stream.GetText());
  for (char& c : text)
    if (c == '/') c = '\\';
  stream = zCString(text.c_str());
}

std::string zFbxFolderOf(const zCResourceRef& ref) {
  zCString folder;
  zGetFolderPart(ref.m_sStream, folder);
  return folder.GetText();
}

zCResourceRef zCFbxImporter::GetMaterialFileRef(const zCResourceRef& source, const std::string& sMaterial) {
  // The name comes from the source file: reduced to one file-name component, it cannot place the
  // material file outside the source's folder.
  std::string name = sMaterial;
  // Each ".." becomes "_": one of its dots goes, the other is overwritten.
  for (size_t at = name.find(".."); at != std::string::npos; at = name.find("..")) {
    name.erase(at, 1);
    name[at] = '_';
  }
  for (char& c : name)
    if (c == '\\' || c == '/' || c == ':') c = '_';
  if (name.empty()) name = "Material";
  zCString stream((zFbxFolderOf(source) + name + ".mat.zt").c_str());
  zFbxNormalizeStream(stream);
  return zCResourceRef(source.m_sArchive, stream, zCMaterial::GetStaticMetaClass());
}

bool zCFbxImporter::ResolveTexturePath(const std::string& sTexture, const zCResourceRef& source, zCResourceRef& out) {
  // "*0" and the like name a texture embedded in the source, which is no file.
  if (sTexture.empty() || sTexture[0] == '*') return false;
  std::string name = sTexture;
  // Drives and network paths belong to the machine the source was made on: only the file name counts.
  if (name.find(':') != std::string::npos || name.find("\\\\") != std::string::npos)
    name = zGetFileNameView(zCStringView::FromSz(name.c_str())).GetText();
  for (char& c : name)
    if (c == '/') c = '\\';
  const std::string folder = zFbxFolderOf(source);
  zCString stream((folder + name).c_str());
  zFbxNormalizeStream(stream);
  // A path that climbs out of the archive keeps its file name, beside the source.
  if (stream.StartsWith(".."_zl)) {
    stream = zCString((folder + zGetFileNameView(zCStringView::FromSz(name.c_str())).GetText()).c_str());
    zFbxNormalizeStream(stream);
  }
  out = zCResourceRef(source.m_sArchive, stream, zCTexture::GetStaticMetaClass());
  return true;
}

void zCFbxImporter::GetDefaultMaterial(zCResourceHandle& out) {
  zGetMaterial(out, NewUnnamedMaterial());
  zCMaterial* material = zMaterialOf(out);
  if (!material) return;
  material->Lock();
  material->SetShaderName("u_DiffuseVxColor"_zl);
  material->Unlock();
}

bool zCFbxImporter::ResolveMaterial(const zCResourceRef& ref, const zmodel::Material* source,
                                    const zSMaterialOptions& options, zCResourceHandle& out) {
  if (!source) {
    GetDefaultMaterial(out);
  } else {
    const zCResourceRef file = GetMaterialFileRef(ref, source->name);
    zCString path;
    file.GetFilePath(path);
    if (zIsFile(path)) {
      // An existing file wins, so that edits made to it survive re-imports.
      zGetMaterial(out, file);
    } else if (options.bUseSourceMaterial) {
      zGetMaterial(out, NewUnnamedMaterial());
      if (zCMaterial* material = zMaterialOf(out)) {
        material->Lock();
        material->SetShaderName("cavernshapes"_zl);
        struct Slot {
          zUInt uSlot;
          const std::string& sTexture;
          bool bUsed;
        };
        const Slot slots[] = {{zMATERIAL_SLOT_DIFFUSE, source->diffuseTexture, true},
                              {zMATERIAL_SLOT_NORMAL, source->normalTexture, true},
                              {zMATERIAL_SLOT_SPECULAR, source->specularTexture, source->phong}};
        for (const Slot& slot : slots) {
          zCResourceRef texture;
          if (slot.bUsed && ResolveTexturePath(slot.sTexture, ref, texture))
            zGetTexture(material->m_ahTextures[slot.uSlot], texture, kSourceTextureOptions);
        }
        material->Unlock();
        zCString text;
        // A file that cannot be written leaves the built material in use and any old file whole.
        if (options.bCreateFiles && material->SaveToText(text) &&
            zsys::WriteFileAtomic(path.GetText(), text.GetText(), text.GetLength())) {
          zScanArchiveFolders(zEmptyViewA);
          zGetMaterial(out, file);
        }
      }
    } else if (!options.sDefault.IsEmpty()) {
      zCResourceRef fallback;
      fallback.m_pResourceClass = zCMaterial::GetStaticMetaClass();
      fallback.FromText(options.sDefault);
      zGetMaterial(out, fallback);
    } else {
      GetDefaultMaterial(out);
    }
  }
  if (out.IsEmpty()) {
    ref.FailUnresolved();
    return false;
  }
  return true;
}
