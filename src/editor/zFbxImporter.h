#pragma once
// The importer of model sources: geometries, collision meshes, animations and animation sets whose
// source is not an engine object file are read from fbx, dae, obj, 3ds or dxf files through zmodel,
// with options from "zImport.ini" files. The resource layer makes one for each import and destroys
// it afterwards (zLoadResourceCache), so nothing of an import outlives it.

#include "common/core/zArray.h"
#include "common/core/zString.h"
#include "common/files/zResourceImporter.h"
#include "common/math/zMatrix4.h"
#include "common/files/zResource.h"
#include "platform/zmodel/zmodelApi.h"

#include <vector>

class zCGeometry;
class zCCollisionMesh;

// The triangles of one source material gathered over a whole import.
struct zSFbxMaterialBuffer {
  // Index into the scene's materials; -1 for polygons without material.
  zInt m_iMaterial = -1;
  // A new unnamed mesh buffer, locked while the walk fills it.
  zCResourceHandle m_hBuffer;
  // Per vertex of the buffer, the source control point it came from (skinned meshes only).
  zCTArray<zInt> m_aiControlPoints;
};
// Entries in order of first appearance: the meshes are sorted by name at the end, so no other
// order would show.
using zCFbxMaterialBufferMap = std::vector<zSFbxMaterialBuffer>;

// What the node walk hands down, one per visited node.
struct zSFbxNodeImport {
  const zCResourceRef* m_pSourcePath = nullptr;
  const zCMatrix4* m_pNodeTransform = nullptr;
  zInt m_iNode = 0;
  zCGeometry* m_pGeometry = nullptr;
  zCFbxMaterialBufferMap* m_pBufferMap = nullptr;
  // An imported mesh brought its own tangents: they are kept rather than recomputed.
  bool m_bTangents = false;
};

class zCFbxImporter : public zIResourceImporter {
  Z_REFLECT_OBJECT(zCFbxImporter, zIResourceImporter, 0x297b74f, concrete)

 public:
  // Which reader fills a resource, by the resource's class id.
  enum class zEImportPath { Geometry, CollisionMesh, Animation, AnimSet };
  static zEImportPath GetImportPath(zUInt32 uClassId);

  zCFbxImporter() = default;
  zCFbxImporter(const zCFbxImporter&) = default;
  zCFbxImporter& operator=(const zCFbxImporter&) = default;
  ~zCFbxImporter() override = default;

  // Every source and class: a source this importer cannot read fails in Import instead.
  bool CanImport(const zCResourceRef& ref, const zCMetaClass* resourceClass) override { return true; }
  // Reads the reference's file into the target by the target's class; false (the target as it was)
  // when the file cannot be read.
  bool Import(const zCResourceRef& ref, const zCMetaClass* resourceClass, zIResource* target) override;
  // Literal patterns for the four classes; any other class leaves out unchanged.
  void GetFilePatterns(const zCMetaClass* resourceClass, zCString& out) override;
  // Older name used by the resource layer's importer walk.
  bool Accepts(const zCResourceRef& ref, const zCMetaClass* resourceClass) { return CanImport(ref, resourceClass); }
  // Older name used by the editor's file dialogs.
  void GetFileFilters(const zCMetaClass* resourceClass, zCString& out) { GetFilePatterns(resourceClass, out); }

  // The common start of every import path: collects the settings files of the source, reads the
  // source (already in the engine's axes and metres), and keeps its unit scale and the reference
  // mesh transform and rotation. False, with one log line naming the file, when it cannot be read.
  bool ImportScene(const zCString& sFile, zmodel::Scene& scene);

  // "IgnoreNormalError" of the settings files; when they give 0 or nothing, section "Mesh" of the
  // current render module's engine settings file.
  bool GetIgnoreNormalError() const;

  // The settings files of the current source in lookup order: "<source>.ini", the folder's
  // "zImport.ini", the data root's "zImport.ini" (those that exist).
  zCTArray<zCString> m_asSettingsFiles;
  // The take an animation import reads when the source holds several.
  zCString m_sTakeName;
  // Metres per source unit.
  zFloat m_fUnitScale = 1.0f;
  // The global transform of the scene's first mesh node, and the same with unit rows 0 to 2.
  zCMatrix4 m_mRefMeshTransform;
  zCMatrix4 m_mRefMeshRotation;
  // Set by the animation import for sources of the one tool whose root bone needs its own rule.
  bool m_bRootFlag = false;

  // The texture file a source material names, in the source's archive and relative to its folder;
  // false when there is no file texture (none, or one embedded in the source).
  static bool ResolveTexturePath(const std::string& sTexture, const zCResourceRef& source, zCResourceRef& out);
  // The material file of a source material: beside the source, named after the material reduced to
  // one file-name component.
  static zCResourceRef GetMaterialFileRef(const zCResourceRef& source, const std::string& sMaterial);
  // A new unnamed material drawing the vertex colours, without texture.
  static void GetDefaultMaterial(zCResourceHandle& out);

 protected:
  // The import paths. Each reads the scene of the reference's file; a target of another class than
  // its path's fills nothing. Geometries get one mesh per source material, sorted by name, and the
  // leaf locators; collision meshes one part per material of each mesh node. The animation paths
  // read the scene only, and answer false until their readers exist.
  virtual bool ImportGeometry(const zCResourceRef& ref, zIResource* target);
  virtual bool ImportCollisionMesh(const zCResourceRef& ref, zIResource* target);
  virtual bool ImportAnimationSource(const zCResourceRef& ref, zIResource* target);
  virtual bool ImportAnimSet(const zCResourceRef& ref, zIResource* target);

  // ImportScene on the reference's file.
  bool ImportSourceScene(const zCResourceRef& ref, zmodel::Scene& scene);

  // The geometry walk: one node and its subtree, and one mesh's triangles into the buffer map.
  // False when the source names something it does not hold (an index out of its array), or a
  // resource cannot be had; the import then stops.
  bool ImportMeshNodes(zSFbxNodeImport& record);
  bool ImportMesh(zSFbxNodeImport& record, const zmodel::Mesh& mesh);
  bool ImportCollisionNodes(zInt iNode, const zCResourceRef& ref, zCCollisionMesh& collision);

  // The material of one map entry: the material file beside the source, else one built from the
  // source material, else the settings' default, else the vertex-colour material. False only when
  // no material could be had at all.
  struct zSMaterialOptions {
    bool bCreateFiles = false;
    bool bUseSourceMaterial = true;
    zCString sDefault;
  };
  bool ResolveMaterial(const zCResourceRef& ref, const zmodel::Material* material, const zSMaterialOptions& options,
                       zCResourceHandle& out);

 private:
  // The scene load alone, answering false: what every path does before its class's reader exists.
  bool ReadSourceOnly(const zCResourceRef& ref);
  // Builds the geometry's meshes from the filled map; false when a resource cannot be had.
  bool BuildMeshes(const zCResourceRef& ref, zCFbxMaterialBufferMap& map, bool bTangents, zCGeometry& geometry);
  // Reports a source that names something it does not hold: one line naming the source.
  bool FailBadIndex(const zCResourceRef& ref, const char* what);

  // The scene being imported, during one import path only.
  const zmodel::Scene* m_pScene = nullptr;
  bool m_bIgnoreNormalError = false;
};

// Element by element, doubles to floats: both are row-vector matrices with the translation in
// elements 12 to 14.
zCMatrix4 zFbxMatrixToMatrix4(const zmodel::Matrix& m);

// The settings section of an animation resource's take: the stream after its last backslash with
// every occurrence of its extension removed, then "|All" (Anims\Walk.afbx gives "Walk|All").
void zAnimationTakeSection(const zCStringView& sStream, zCString& out);
