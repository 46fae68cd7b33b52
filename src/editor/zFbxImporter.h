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
#include "engine/scene3d/zSkeleton.h"
#include "platform/zmodel/zmodelApi.h"

#include <string>
#include <unordered_map>
#include <vector>

class zCAnimation;
class zCFbxImporter;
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

// Bone names to bone indices during one skin import; it grows with the skeleton's bone array, so a
// bone's value is its index there.
using zCFbxBoneNameMap = std::unordered_map<std::string, zInt>;

// One bone node of an animation import, in collection order, and what its track is made of.
struct zSFbxBoneTrack {
  bool m_bBone = true;
  zInt m_iNode = -1;
  // Index into the animation's tracks: the track array may move while tracks are appended.
  zUInt32 m_uTrack = 0;
  // The bone's translation factors times the animation's, per axis.
  zCVec3 m_v3Scale{1.0f, 1.0f, 1.0f};
  // Degrees.
  zCVec3 m_v3Rotation{0.0f, 0.0f, 0.0f};
  zCVec3 m_v3Translation{0.0f, 0.0f, 0.0f};
  // One per sample time.
  zCTArray<zSBonePose> m_aKeys;
  bool m_bApplyMeshRot = false;
  bool m_bRoot = false;
};
Z_DECLARE_RELOCATABLE(zSFbxBoneTrack);

// What one evaluation of a bone node needs.
struct zSFbxBoneSample {
  zInt m_iNode = -1;
  const zCFbxImporter* m_pImporter = nullptr;
  zCVec3 m_v3Scale{1.0f, 1.0f, 1.0f};
  zCVec3 m_v3Rotation{0.0f, 0.0f, 0.0f};
  zCVec3 m_v3Translation{0.0f, 0.0f, 0.0f};
  // Bones are sampled in their parent's frame; only a node that is no bone would use its global one.
  bool m_bUseGlobal = false;
  bool m_bRoot = false;
  bool m_bApplyMeshRot = false;
  zFloat m_fScale = 1.0f;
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
  // leaf locators; collision meshes one part per material of each mesh node; animations one take
  // (the source may be an ".afbx" list file naming the model file and the take); animation sets one
  // entry per take that has keys.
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

  // The skeleton, bone influences, bone palettes and skinning margins of one skinned mesh whose
  // triangles are in the record's buffer map. The geometry gets a new skeleton, replacing any
  // earlier one. False only when no skeleton could be had.
  bool ImportSkin(zSFbxNodeImport& record, const zmodel::Mesh& mesh);
  // Links the bone named like the node to its parent bone, adding the parent node as a bone when it
  // is none yet and a skeleton node is at or above it, and so on up the tree.
  void AddParentBones(zCSkeleton& skeleton, zInt iNode, const std::string& sName, zCFbxBoneNameMap& names);

  // One take of the scene into the animation: the take named by m_sTakeName, else the one named
  // like the resource (after its last backslash, every ".anm" and ".fbx" removed), else the first.
  // ref names the animation resource: its settings section and its reports.
  void ImportAnimation(const zmodel::Scene& scene, zCAnimation& animation, const zCResourceRef& ref);
  // The scene's take into the animation: tracks per bone node, keys sampled at the scene's frame
  // rate, corrected by the settings of the section and the bone, then thinned.
  void ConvertTake(const zmodel::Scene& scene, zInt iTake, zCAnimation& animation, const zCResourceRef& ref);
  // Depth first from the node: the nodes that are skeleton nodes or lie below one.
  void CollectBoneNodes(zInt iNode, zCTArray<zSFbxBoneTrack>& tracks) const;
  // The key of one bone node at the time (seconds) in the current take; box grows by the node's
  // global position.
  void SampleBonePose(const zSFbxBoneSample& sample, zFloat fTime, zSBonePose& key, zCBox3& box) const;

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
  // Builds the geometry's meshes from the filled map; false when a resource cannot be had.
  bool BuildMeshes(const zCResourceRef& ref, zCFbxMaterialBufferMap& map, bool bTangents, zCGeometry& geometry);

  // Reports a source that cannot be imported as asked (it names something it does not hold, or a
  // file it names is missing): one line naming the reference; answers false.
  bool FailImport(const zCResourceRef& ref, const char* what);
  // The file of an ".afbx" list file's model: false (with one line) when the list file, its
  // "FileName" or the model file is missing, or the name leaves the archive.
  bool ResolveAnimationList(const zCResourceRef& ref, zCString& file);

  // The scene being imported, during one import path only.
  const zmodel::Scene* m_pScene = nullptr;
  // The take being sampled ("the scene's current animation stack"); -1 for none.
  zInt m_iCurrentTake = -1;
  // Every node's global transform in the current take at m_iGlobalsTime (kit units), filled once
  // per sample time so that the bones of a deep skeleton do not each evaluate all their ancestors.
  std::vector<zmodel::Matrix> m_aGlobals;
  zInt64 m_iGlobalsTime = -1;
  bool m_bGlobals = false;
  // The node's global transform in the current take at the time.
  zmodel::Matrix GetGlobalAt(zInt iNode, zInt64 iTime) const;
  bool m_bIgnoreNormalError = false;
};

// Element by element, doubles to floats: both are row-vector matrices with the translation in
// elements 12 to 14.
zCMatrix4 zFbxMatrixToMatrix4(const zmodel::Matrix& m);

// Folds "." and ".." parts of a stream name, separating folders with '\'.
void zFbxNormalizeStream(zCString& stream);
// The folder part of the reference's stream, with its trailing backslash.
std::string zFbxFolderOf(const zCResourceRef& ref);

// The settings section of an animation resource's take: the stream after its last backslash with
// every occurrence of its extension removed, then "|All" (Anims\Walk.afbx gives "Walk|All").
void zAnimationTakeSection(const zCStringView& sStream, zCString& out);
