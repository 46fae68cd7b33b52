#pragma once
// The GL render module: the render-module interface on the fixed-function and framebuffer-object
// calls of a compatibility context. Every state operation writes GL and the current window's state
// cache together, and skips the GL call when the valid cache already holds the state.

#include "engine/render/zRenderModule.h"

class zCGlRenderModule : public zIRenderModule {
  Z_REFLECT_OBJECT(zCGlRenderModule, zIRenderModule, 0x19ebc50, concrete)

 public:
  zCGlRenderModule() = default;
  ~zCGlRenderModule() override = default;

  // Framebuffer objects decide the shadows switch; the anisotropy capability is read; then the
  // default resources are made.
  void Start() override;
  // No program stays current.
  void Stop() override;
  zCString GetName() const override;

  // Orthographic pixel space, top-left origin, over the view: alpha blending on, depth off, the
  // 2D material begun. End2d restores both matrices and ends the material.
  void Begin2d(zUInt32 width, zUInt32 height) override;
  void End2d() override;
  zUInt32 GetMaxTextureSize() override;
  // The target's framebuffer and size, or the window's framebuffer and the main view's size.
  void BindRenderTarget(zCRenderTarget* target) override;
  void BeginMaterial(zCMaterial* material) override;
  void EndMaterial(zCMaterial* material) override;
  void ApplyRenderStates(const zSRenderStates& states) override;
  void SetViewMatrix(const zCMatrix4& matrix) override;
  void SetProjectionMatrix(const zCMatrix4& matrix) override;
  void SetDepthBias(zFloat factor, zFloat units) override;
  // Issues no glClear when neither buffer is named; a depth clear turns depth writing on first.
  void Clear(bool color, bool depth, bool stencil, const zCColor& clearColor, zFloat clearDepth) override;
  void BeginView(zIRenderLayer* layer, zCGfxView* view) override;
  void BindDefaultFramebuffer() override;
  // Uploads the changed float, matrix and texture parameters that the variant declares into the
  // current program; each declared sampler has a texture unit of its own, named by its uniform.
  void ApplyShaderParams(zCShaderVariant* variant, zCShaderParamSet* params) override;
  void UnbindShader() override;
  void GetCapabilities(zSRenderCapabilities& out) override;
  // name + ".gl.px".
  void GetShaderFileName(const zCStringView& name, zCString& out) override;

  zSRenderCapabilities m_oCapabilities;
  zUInt32 m_uCurrentProgram = 0;  // the bound GLSL program; 0 for none
};

// Framebuffer objects are usable: both entry points are loaded.
bool zGlHasFramebufferObjects();
