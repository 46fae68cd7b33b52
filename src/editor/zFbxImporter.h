#pragma once
// The importer of model sources: geometries, collision meshes, animations and animation sets whose
// source is not an engine object file are read from fbx, dae, obj, 3ds or dxf files through zmodel,
// with options from "zImport.ini" files. The resource layer makes one for each import and destroys
// it afterwards (zLoadResourceCache), so nothing of an import outlives it.

#include "common/core/zArray.h"
#include "common/core/zString.h"
#include "common/files/zResourceImporter.h"
#include "common/math/zMatrix4.h"
#include "platform/zmodel/zmodelApi.h"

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

 protected:
  // The import paths. Each reads the scene of the reference's file; the readers that turn a scene
  // into each class's content are built with those classes' import.
  virtual bool ImportGeometry(const zCResourceRef& ref, zIResource* target);
  virtual bool ImportCollisionMesh(const zCResourceRef& ref, zIResource* target);
  virtual bool ImportAnimationSource(const zCResourceRef& ref, zIResource* target);
  virtual bool ImportAnimSet(const zCResourceRef& ref, zIResource* target);

  // ImportScene on the reference's file.
  bool ImportSourceScene(const zCResourceRef& ref, zmodel::Scene& scene);

 private:
  // The scene load alone, answering false: what every path does before its class's reader exists.
  bool ReadSourceOnly(const zCResourceRef& ref);
};

// Element by element, doubles to floats: both are row-vector matrices with the translation in
// elements 12 to 14.
zCMatrix4 zFbxMatrixToMatrix4(const zmodel::Matrix& m);

// The settings section of an animation resource's take: the stream after its last backslash with
// every occurrence of its extension removed, then "|All" (Anims\Walk.afbx gives "Walk|All").
void zAnimationTakeSection(const zCStringView& sStream, zCString& out);
