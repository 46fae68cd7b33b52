#pragma once
// A render module for tests without a window: the base defaults, with the texture and render-target
// calls counted and a switch that makes the texture build fail.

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

  int m_iTextureCreates = 0;
  int m_iTextureReleases = 0;
  int m_iTargetCreates = 0;
  bool m_bRefuseTextures = false;
};
