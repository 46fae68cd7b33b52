#pragma once
// A render module for tests without a window: the base defaults, with the texture, render-target,
// material, mesh-buffer and mesh calls counted, a switch that makes the texture build fail, and the
// Cg module's shader file naming.

#include "engine/render/zMeshBuffer.h"
#include "engine/render/zRenderModule.h"

class zCCountingRenderModule : public zIRenderModule {
 public:
  zCString GetName() const override { return zCString("Counting render module"_zl); }
  bool CreateTexture(zCTexture*) override {
    ++m_iTextureCreates;
    return !m_bRefuseTextures;
  }
  bool ReleaseTexture(zCTexture*) override {
    ++m_iTextureReleases;
    return true;
  }
  bool CreateRenderTarget(zCRenderTarget*) override {
    ++m_iTargetCreates;
    return true;
  }

  bool CreateMaterial(zCMaterial*) override {
    ++m_iMaterialCreates;
    return true;
  }
  bool ReleaseMaterial(zCMaterial*) override {
    ++m_iMaterialReleases;
    return true;
  }
  // Builds what a GPU copy would rebuild; the streams of the last call are kept.
  bool CreateMeshBuffer(zCMeshBuffer* buffer) override {
    ++m_iMeshBufferCreates;
    m_uLastStreams = buffer->GetStreamsToBuild(buffer->HasDeviceObject());
    return !m_bRefuseMeshBuffers;
  }
  bool ReleaseMeshBuffer(zCMeshBuffer*) override {
    ++m_iMeshBufferReleases;
    return true;
  }
  bool CreateMesh(zCMesh*) override {
    ++m_iMeshCreates;
    return true;
  }
  bool ReleaseMesh(zCMesh*) override {
    ++m_iMeshReleases;
    return true;
  }
  void GetShaderFileName(const zCStringView& name, zCString& out) override {
    out.AssignJoin({name, m_sShaderEnding});
  }
  int Calls() const {
    return m_iMaterialCreates + m_iMaterialReleases + m_iMeshBufferCreates + m_iMeshBufferReleases + m_iMeshCreates +
           m_iMeshReleases;
  }

  int m_iMaterialCreates = 0;
  int m_iMaterialReleases = 0;
  int m_iMeshBufferCreates = 0;
  int m_iMeshBufferReleases = 0;
  int m_iMeshCreates = 0;
  int m_iMeshReleases = 0;
  zUInt32 m_uLastStreams = 0;
  bool m_bRefuseMeshBuffers = false;
  zCStringView m_sShaderEnding = ".cg.px"_zl;
  int m_iTextureCreates = 0;
  int m_iTextureReleases = 0;
  int m_iTargetCreates = 0;
  bool m_bRefuseTextures = false;
};
