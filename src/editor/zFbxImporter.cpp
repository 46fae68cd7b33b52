#include "editor/zFbxImporter.h"

#include "common/core/zLog.h"
#include "common/core/zPathText.h"
#include "common/files/zArchive.h"
#include "common/files/zMiniIni.h"
#include "common/files/zResource.h"
#include "common/reflection/zMetaClass.h"
#include "engine/render/zRenderModule.h"
#include "engine/scene3d/zAnimation.h"
#include "engine/scene3d/zGeometry.h"

#include <string>

namespace {

// Class ids of the resource classes the importer fills.
constexpr zUInt32 kAnimationClassId = 0x159d;
constexpr zUInt32 kGeometryClassId = 0x16b8;
constexpr zUInt32 kCollisionMeshClassId = 0x30986b;
constexpr zUInt32 kAnimSetClassId = 0x2d204ac;

}  // namespace

zCFbxImporter::zEImportPath zCFbxImporter::GetImportPath(zUInt32 uClassId) {
  // The animation set is the only importable class above the collision mesh's id.
  if (uClassId > kCollisionMeshClassId) return zEImportPath::AnimSet;
  if (uClassId == kCollisionMeshClassId) return zEImportPath::CollisionMesh;
  if (uClassId == kAnimationClassId) return zEImportPath::Animation;
  return zEImportPath::Geometry;
}

bool zCFbxImporter::Import(const zCResourceRef& ref, const zCMetaClass* resourceClass, zIResource* target) {
  if (!target) return false;
  // Every accepted format is read directly, FBX or not: no converter runs, so no converted file is
  // made or deleted, the current folder stays, and the settings are those of the source itself.
  switch (GetImportPath(target->GetClassId())) {
    case zEImportPath::AnimSet: return ImportAnimSet(ref, target);
    case zEImportPath::CollisionMesh: return ImportCollisionMesh(ref, target);
    case zEImportPath::Animation: return ImportAnimationSource(ref, target);
    case zEImportPath::Geometry: break;
  }
  return ImportGeometry(ref, target);
}

void zCFbxImporter::GetFilePatterns(const zCMetaClass* resourceClass, zCString& out) {
  if (!resourceClass) return;
  switch (resourceClass->GetId()) {
    case kAnimationClassId:
    case kAnimSetClassId: out = "*.fbx;*.afbx;*.3ds;*.zanm"_zl; break;
    case kGeometryClassId:
    case kCollisionMeshClassId: out = "*.dae;*.fbx;*.obj;*.3ds;*.dxf;*.zgeo"_zl; break;
    default: break;
  }
}

bool zCFbxImporter::ImportScene(const zCString& sFile, zmodel::Scene& scene) {
  m_asSettingsFiles.Clear();
  zCString path(sFile);
  path.Append(".ini"_zl);
  zMiniIniAddExistingFile(m_asSettingsFiles, path);
  zGetFolderPart(sFile, path);
  path.Append("zImport.ini"_zl);
  zMiniIniAddExistingFile(m_asSettingsFiles, path);
  zCString rootFile(zGetDataRoot());
  rootFile.Append("zImport.ini"_zl);
  // A source in the data root itself has one "zImport.ini", listed once.
  if (rootFile != path) zMiniIniAddExistingFile(m_asSettingsFiles, rootFile);

  zmodel::Scene read;
  std::string error;
  if (!zmodel::GetBackend().Read(sFile.GetText(), read, error)) {
    // Named from the data root, as other reports of damaged input name their files.
    const zCString& root = zGetDataRoot();
    zSz name = sFile.GetText();
    if (!root.IsEmpty() && sFile.StartsWith(root)) name += root.GetLength();
    zLogF(zSLogLevel::Error, "%s: %s; the resource stays as it was", name, error.c_str());
    return false;
  }
  scene = std::move(read);
  m_fUnitScale = zFloat(scene.unitScale);
  m_mRefMeshTransform = zCMatrix4::Identity;
  for (const zmodel::Node& node : scene.nodes)
    if (node.kind == zmodel::NodeKind::Mesh) {
      m_mRefMeshTransform = zFbxMatrixToMatrix4(node.global);
      break;
    }
  m_mRefMeshRotation = m_mRefMeshTransform;
  for (zInt row = 0; row < 3; ++row) {
    // A row too short to normalise stays as it is.
    zCVec3 axis = m_mRefMeshRotation.GetRow(row);
    axis.SafeNormalize();
    m_mRefMeshRotation.SetRow(row, axis);
  }
  return true;
}

bool zCFbxImporter::GetIgnoreNormalError() const {
  zInt value = 0;
  zMiniIniListGetInt(m_asSettingsFiles, "Mesh", "IgnoreNormalError", value);
  if (value == 0) {
    const zIRenderModule* module = zGetRenderModule();
    if (module && module->m_pSettingsFile) zMiniIniGetInt(*module->m_pSettingsFile, "Mesh", "IgnoreNormalError", value);
  }
  return value != 0;
}

bool zCFbxImporter::ImportSourceScene(const zCResourceRef& ref, zmodel::Scene& scene) {
  zCString file;
  ref.GetFilePath(file);
  return ImportScene(file, scene);
}

zCMatrix4 zFbxMatrixToMatrix4(const zmodel::Matrix& m) {
  zCMatrix4 result;
  for (zInt i = 0; i < 16; ++i) result[i] = zFloat(m.m[i]);
  return result;
}

void zAnimationTakeSection(const zCStringView& sStream, zCString& out) {
  std::string name(zGetFileNameView(sStream).GetText(), zGetFileNameView(sStream).GetLength());
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos) {
    const std::string extension = name.substr(dot);
    for (size_t at = name.find(extension); at != std::string::npos; at = name.find(extension))
      name.erase(at, extension.size());
  }
  name += "|All";
  out = zCString(name.c_str());
}
