#pragma once
// The shared start of the import tests: a registry of the classes an import makes, a fresh data
// root with the archive folders Ships and Common, and the in-memory model back-end, through which
// the tests hand the importer scenes built by hand.

#include "common/files/zArchive.h"
#include "editor/zFbxImporter.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zMesh.h"
#include "engine/render/zNullRenderModule.h"
#include "engine/render/zShader.h"
#include "engine/render/zShaderParam.h"
#include "engine/scene3d/zAnimation.h"
#include "engine/scene3d/zGeometry.h"
#include "engine/scene3d/zSkeleton.h"
#include "zTestFolder.h"
#include "zTestMesh.h"
#include "zTestRegistry.h"
#include "zTestResources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// One triangle in the plane z = 0, shifted along x.
inline zmodel::Mesh Triangle(double x = 0) {
  zmodel::Mesh mesh;
  mesh.controlPoints = {{x, 0, 0}, {x + 1, 0, 0}, {x, 1, 0}};
  zAddTestPolygon(mesh, {0, 1, 2});
  return mesh;
}

// A scene under construction: mesh nodes under the root, each with its materials.
struct zSTestScene {
  zmodel::Scene scene;
  int root = scene.AddRoot();

  int Material(zmodel::Material material) {
    scene.materials.push_back(std::move(material));
    return int(scene.materials.size()) - 1;
  }
  int MeshNode(int parent, const char* name, zmodel::Mesh mesh, std::vector<int> materials,
               const zmodel::Matrix& local = zmodel::Matrix()) {
    const int node = scene.AddNode(parent, name, zmodel::NodeKind::Mesh, local);
    scene.AddMesh(node, std::move(mesh));
    scene.nodes[size_t(node)].materials = std::move(materials);
    return node;
  }
};

class zFbxImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Material files are written and read back at the classes' own versions.
    static const zSMetaTypeAnnouncement kRows[] = {
        Z_META_ANNOUNCE(zISerializable),     Z_META_ANNOUNCE(zCResourceRef),    Z_META_ANNOUNCE(zIResource),
        Z_META_ANNOUNCE(zCTexture),          Z_META_ANNOUNCE(zIShaderParam),    Z_META_ANNOUNCE(zCShaderParamSet),
        Z_META_ANNOUNCE(zCShader),           Z_META_ANNOUNCE(zCTriBool),        Z_META_ANNOUNCE(zCMaterial),
        Z_META_ANNOUNCE(zCMeshBuffer),       Z_META_ANNOUNCE(zCMesh),           Z_META_ANNOUNCE(zCBone),
        Z_META_ANNOUNCE(zCSkeleton),         Z_META_ANNOUNCE(zCGeometry),       Z_META_ANNOUNCE(zCAnimationTrack),
        Z_META_ANNOUNCE(zCAnimation),        Z_META_ANNOUNCE(zCAnimSetEntry),   Z_META_ANNOUNCE(zCAnimSet),
        Z_META_ANNOUNCE(zIResourceImporter), Z_META_ANNOUNCE(zCFbxImporter)};
    if (zBuildTestRegistry(kRows)) {
      zAddResourceManagerAttribute(zGetShaderManager());
      zAddResourceManagerAttribute(zGetGeometryManager());
      zAddResourceManagerAttribute(zGetMaterialManager());
      zAddResourceManagerAttribute(zGetSkeletonManager());
      zAddResourceManagerAttribute(zGetAnimationManager());
      zAddResourceManagerAttribute(zTestResourceManager<zCAnimSet>());
    }
    std::filesystem::create_directories(m_dir / "Ships");
    std::filesystem::create_directories(m_dir / "Common");
    zSetDataRoot(zCString(m_dir.Path().c_str()));
    zScanArchiveFolders(zEmptyViewA);
    zmodel::SetBackend(&m_memory);
    m_module.m_sShaderEnding = ".fx"_zl;
  }
  void TearDown() override {
    zmodel::SetBackend(nullptr);
    zTestResetResources();
  }
  std::string Ships(const std::string& name) const { return m_dir / ("Ships/" + name); }
  static zCResourceRef Ref(const char* stream) { return zCResourceRef("Ships"_zl, zCStringView::FromSz(stream), nullptr); }

  zTestFolder m_dir;
  zmodel::MemoryBackend m_memory;
  zCNullRenderModule m_module;
};
