#pragma once
// Post-effect layers: each draws one full-screen quad with a material whose shader reads the
// targets of its inputs ("FxTexture0" to "FxTexture7", and with bind depth "FxTextureDepth0" to
// "FxTextureDepth7"), usually into a smaller target of its own; the last layer of a chain draws
// into the window. The engine's bloom chain is built from them. A layer told what its effect makes
// of a blank input (m_eBlankInput) clears or copies in place of the quad when its input is blank.

#include "common/core/zArray.h"
#include "common/core/zTypes.h"
#include "common/files/zResource.h"
#include "common/math/zVec.h"
#include "engine/render/zRenderLayer.h"
#include "engine/render/zShaderParam.h"

class zIRenderModule;
class zCRenderTarget;

// A target as a layer last left its texels: a target made again, another colour texture or
// another size leaves them undefined, and the stamp differs.
struct zSRenderTargetStamp {
  const zCRenderTarget* m_pTarget = nullptr;
  const void* m_pColor = nullptr;
  zUInt32 m_uColorName = 0;
  zUInt32 m_uFramebuffer = 0;
  zUInt32 m_uWidth = 0;
  zUInt32 m_uHeight = 0;
  bool operator==(const zSRenderTargetStamp&) const = default;
};
// Null gives the empty stamp.
zSRenderTargetStamp zStampRenderTarget(const zCRenderTarget* target);

class zCPostFxRenderLayer : public zCDependantRenderLayer {
  Z_REFLECT_OBJECT(zCPostFxRenderLayer, zCDependantRenderLayer, 0x4827aa7, concrete)

 public:
  // Eight texture slots of each kind.
  static constexpr zUInt32 kMaxInputs = 8;
  // The variant key of the effect quad; the first user flag joins it for a render variant.
  static constexpr zUInt64 kVariantKey = 0xD00030;
  static constexpr zUInt64 kVariantUserFlag = 0x8000;

  zCPostFxRenderLayer() : zCDependantRenderLayer("Render layer"_zl) {}
  ~zCPostFxRenderLayer() override = default;

  // False, with the layer unchanged, past eight inputs.
  bool AddInput(zIRenderLayer* pInput);
  void Render(zCRenderLayerSet& set, zCGfxView& view) override { RenderEffect(view); }
  void ReleaseResources() override;
  // The layer's own target was cleared to zero in place of its effect, and still holds that.
  bool IsBlank() const override { return m_bBlank != 0; }

  // The material of the named shader; a target of the view's size times the scale (truncated),
  // colour only (RGBA8), that follows the view.
  static void SetupPass(const zCGfxView& view, zCPostFxRenderLayer& layer, zFloat scale, const zCStringView& materialName);
  // The material only: the layer draws into the window.
  static void SetMaterial(zCPostFxRenderLayer& layer, const zCStringView& materialName);

  zCResourceHandle m_hMaterial;
  zCTArray<zCVec4> m_av4PixelParams;   // "PixelParams"
  zCTArray<zCVec4> m_av4VertexParams;  // "VertexParams"
  zUInt8 m_bBindDepth = 0;
  // What the effect gives when an input is blank (every texel's colour zero), which spares its quad:
  // kKeepsZero, a weighted sum of the first input's taps, is zero too (the target is cleared once);
  // kCopiesFirst, the first input plus a multiple of the second, is the first input when the second
  // is blank (copied by the module where it can). kAlwaysDraws knows nothing of it.
  enum EBlankInput : zUInt8 { kAlwaysDraws, kKeepsZero, kCopiesFirst };
  EBlankInput m_eBlankInput = kAlwaysDraws;
  zUInt8 m_bBlank = 0;  // the target holds the clear to zero that stood in for the effect
  zSRenderTargetStamp m_oBlankStamp;  // the target as that clear left it
  zCShaderParamSet m_oParams;        // textures, pixel parameters, screen size
  zCShaderParamSet m_oVertexParams;  // vertex parameters
  zCVec4ArrayShaderParam* m_pVertexParam = nullptr;
  zCVec4ArrayShaderParam* m_pPixelParam = nullptr;
  zCVec2ShaderParam* m_pScreenSize = nullptr;
  zCTextureShaderParam* m_apColorInputs[kMaxInputs] = {};
  zCTextureShaderParam* m_apDepthInputs[kMaxInputs] = {};
  // What effects made in the shader graph read: input 0's colour, input 1's colour (else input
  // 0's), input 0's depth when it has one, and one pixel of input 0's target (else of the view).
  zCTextureShaderParam* m_pBackBuffer = nullptr;
  zCTextureShaderParam* m_pGlowBuffer = nullptr;
  zCTextureShaderParam* m_pZBuffer = nullptr;
  zCVec2ShaderParam* m_pPixelSize = nullptr;
  // Identity: a pixel program written alone gets the default vertex program, which places the
  // vertices by modelViewProj, and the quad's corners are already on the screen's.
  zCMatrix4ShaderParam* m_pModelViewProj = nullptr;

 protected:
  // The quad with the inputs and parameters. A layer without its material, or with an input without
  // a target, is reported and draws nothing this frame. A blank input spares the quad where the
  // layer's blank-input rule says what it would have drawn.
  void RenderEffect(zCGfxView& view);
  // The effect of a blank input without its quad, by the blank-input rule; false when the quad must
  // be drawn.
  bool RenderBlankInput(zIRenderModule& module, zCGfxView& view, zUInt32 uInputs);

 private:
  // The shader-graph names for the first n inputs, whose targets are there.
  void SetGraphInputs(const zCGfxView& view, zUInt32 n);
};

// Offsets of a 4 x 4 box of texels in a source four times the target's size (16 vertex parameters).
class zCDownFilterRenderLayer : public zCPostFxRenderLayer {
 public:
  void Render(zCRenderLayerSet& set, zCGfxView& view) override;
};

// Nine taps of a Gaussian along one axis (9 pixel parameters: offset, weight).
class zCBlurRenderLayer : public zCPostFxRenderLayer {
 public:
  zFloat m_fStrength = 1.0f;  // what the nine weights add up to
  zFloat m_fWidth = 1.0f;     // tap spacing in texels
};
class zCHorizontalBlurRenderLayer : public zCBlurRenderLayer {
 public:
  void Render(zCRenderLayerSet& set, zCGfxView& view) override;
};
class zCVerticalBlurRenderLayer : public zCBlurRenderLayer {
 public:
  void Render(zCRenderLayerSet& set, zCGfxView& view) override;
};

// The down filter's entries for a target of that size, i outer and j inner, each from -2 to 1.
void zComputeDownFilterParams(zUInt32 uTargetWidth, zUInt32 uTargetHeight, zCTArray<zCVec4>& out);
// The blur's nine (offset, weight, 0, 0) entries; the weights add up to the strength.
void zComputeBlurParams(bool bHorizontal, zFloat fStrength, zFloat fWidth, zUInt32 uTargetWidth, zUInt32 uTargetHeight,
                        zUInt32 uViewWidth, zUInt32 uViewHeight, zCTArray<zCVec4>& out);
// exp(-(x - mean)^2 / (2 deviation^2)) / sqrt(2 pi deviation^2); with a deviation of 0, 1 at the
// mean and 0 elsewhere.
zFloat zGaussian(zFloat x, zFloat mean, zFloat deviation);

// A new unnamed material of the shader of that name; a shader that is not there is reported and
// leaves the material without one.
void zSetPostFxStepShader(zCResourceHandle& hMaterial, const zCStringView& shaderName);
// The material's shader bound: what the effect and caster layers need of their material.
bool zPostFxMaterialUsable(const zCResourceHandle& hMaterial);

// The bloom chain on the layer named "scene" (nothing without one): the scene draws into a target
// of its own, then down filter, bright pass, two rounds of horizontal and vertical blur at a quarter
// of the view size, and "CombineFx" into the window as the new output. The set is sorted again.
void zBuildBloomChain(zCRenderLayerSet& set, const zCGfxView& view);
