/*
 * Draws full-screen effects as layers of a render layer set and builds the bloom chain out of
 * them. A layer's Render fills its parameter arrays where its effect needs offsets or weights, and
 * RenderEffect then checks material and inputs, tries the blank-input shortcut, and otherwise
 * binds the inputs' textures and draws one quad. Layers are linked only through their input
 * pointers and the targets behind them, so an input has to be drawn earlier in the same frame,
 * which the set's SortLayers arranges. Shader parameters are created on first use and kept by
 * pointer, so later frames only write new values into them.
 */
#include "engine/render/zPostFxRenderLayer.h"

#include "common/core/zHeap.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zRenderModule.h"
#include "engine/render/zRenderTarget.h"
#include "engine/render/zShader.h"
#include "engine/render/zTexture.h"

#include <cmath>
#include <new>

namespace {

// Layers must come from the engine heap, because the layer set that takes them runs their
// destructor and gives the memory back with zFree.
template <class T>
T* NewPostFxLayer() {
  void* p = zAlloc(sizeof(T));
  if (!p) throw std::bad_alloc();
  return ::new (p) T();
}

// The parameter keeps the count it was created with, so it is resized to the layer's array first.
// An empty array passes null, since it has no element 0 to point at.
void CopyPostFxValues(zCVec4ArrayShaderParam& param, const zCTArray<zCVec4>& values) {
  param.m_atValue.SetCount(values.GetCount());
  param.Set(values.IsEmpty() ? nullptr : &values[0], values.GetCount());
}

// Adds the parameter on the first call and returns the cached one afterwards; adding it again each
// frame would make the set grow.
zCTextureShaderParam* PostFxTextureParam(zCShaderParamSet& set, zCTextureShaderParam*& pParam,
                                         const zSShaderParamName& name) {
  if (!pParam) pParam = set.AddTextureParam(name);
  return pParam;
}

}  // namespace

zFloat zGaussian(zFloat x, zFloat mean, zFloat deviation) {
  const double d = double(x) - double(mean);
  const double s2 = double(deviation) * double(deviation);
  // Without spread the curve is all at the mean; the formula would divide 0 by 0 there and give
  // NaN weights, which a normalised blur would spread over every tap.
  if (s2 == 0.0) return d == 0.0 ? 1.0f : 0.0f;
  // The results are densities and do not add up to 1 over a set of taps, so zComputeBlurParams
  // normalises them. With deviation 0.8 the value is about 0.499 at the mean and about 0.228 at a
  // distance of 1.
  return zFloat(std::exp(-d * d / (2.0 * s2)) / std::sqrt(2.0 * 3.14159265358979323846 * s2));
}

// The half shifts the samples to lie evenly around the centre. For a target 256 wide, w is 1024
// and the horizontal offsets are -1.5, -0.5, 0.5 and 1.5 divided by 1024.
void zComputeDownFilterParams(zUInt32 uTargetWidth, zUInt32 uTargetHeight, zCTArray<zCVec4>& out) {
  out.Clear();
  const zFloat w = 4.0f * zFloat(uTargetWidth), h = 4.0f * zFloat(uTargetHeight);
  for (int i = -2; i <= 1; ++i)
    for (int j = -2; j <= 1; ++j) out.Append(zCVec4((zFloat(i) + 0.5f) / w, (zFloat(j) + 0.5f) / h, 0.0f, 0.0f));
}

// The target and view sizes are divisors and must not be 0. Offsets are in texture coordinates,
// and tap 4 is the centre with offset 0.
void zComputeBlurParams(bool bHorizontal, zFloat fStrength, zFloat fWidth, zUInt32 uTargetWidth, zUInt32 uTargetHeight,
                        zUInt32 uViewWidth, zUInt32 uViewHeight, zCTArray<zCVec4>& out) {
  out.Clear();
  const zFloat fViewW = zFloat(uViewWidth), fViewH = zFloat(uViewHeight);
  zFloat fAspect = fViewW / fViewH;
  // Only the horizontal offsets use this clamped ratio; the vertical ones multiply by height over
  // width as it is.
  if (fAspect < 1.0f) fAspect = 1.0f;
  zFloat fSum = 0.0f;
  for (int k = 0; k < 9; ++k) {
    // The width spreads the taps over the curve as well as over the texture. With width 1 the
    // outer taps sit at -1 and 1; with width 0 all nine sit at the mean and end up with a ninth of
    // the strength each.
    const zFloat x = zFloat(k - 4) * 0.25f * fWidth;
    const zFloat weight = 0.5f * zGaussian(x, 0.0f, 0.8f);
    const zFloat offset = bHorizontal ? fWidth * zFloat(k - 4) / zFloat(uTargetWidth) * fAspect
                                      : fWidth * zFloat(k - 4) / zFloat(uTargetHeight) * fViewH / fViewW;
    out.Append(zCVec4(offset, weight, 0.0f, 0.0f));
    fSum += weight;
  }
  // Dividing by the sum makes the weights add up to the strength whatever the width, so the
  // constant factor 0.5 above cancels out.
  for (zCVec4& entry : out) entry.m_fY *= fStrength / fSum;
}

// The handle keeps its material even when the shader cannot be used; RenderEffect tests for that
// again and leaves the layer out.
void zSetPostFxStepShader(zCResourceHandle& hMaterial, const zCStringView& shaderName) {
  zGetMaterial(hMaterial, zCResourceRef(">DYN"_zl, zEmptyViewA, zCMaterial::GetStaticMetaClass()));
  zCMaterial* pMaterial = zMaterialOf(hMaterial);
  if (!pMaterial) return;
  pMaterial->Lock();
  pMaterial->SetShaderName(shaderName);
  pMaterial->Unlock();
  // The manager answers a shader file that is not there with a placeholder it never loaded; that is
  // told here.
  if (!zPostFxMaterialUsable(hMaterial) && pMaterial->m_oShader.IsBound()) pMaterial->m_oShader.FailUnresolved(kShaderStandIn);
}

// A bound shader is not enough, since a placeholder is bound too: it must also be loaded.
bool zPostFxMaterialUsable(const zCResourceHandle& hMaterial) {
  const zCMaterial* pMaterial = zMaterialOf(hMaterial);
  const zCShader* pShader = pMaterial ? pMaterial->m_oShader.Peek() : nullptr;
  return pShader && pShader->IsLoaded();
}

// The GL names are stamped beside the pointers because an object made again can land at the
// address of the old one.
zSRenderTargetStamp zStampRenderTarget(const zCRenderTarget* target) {
  zSRenderTargetStamp stamp;
  if (!target) return stamp;
  const zCTexture* pColor = zTextureOf(target->m_hColorTexture);
  stamp.m_pTarget = target;
  stamp.m_pColor = pColor;
  stamp.m_uColorName = pColor ? pColor->m_uGlTexture : 0;
  stamp.m_uFramebuffer = target->m_uFramebuffer;
  stamp.m_uWidth = target->m_uWidth;
  stamp.m_uHeight = target->m_uHeight;
  return stamp;
}

// The order of calls decides the slot: the first input is read as "FxTexture0", the second as
// "FxTexture1". A null input is accepted here and reported when the layer draws.
bool zCPostFxRenderLayer::AddInput(zIRenderLayer* pInput) {
  if (m_apInputs.GetCount() >= kMaxInputs) return false;
  m_apInputs.Append(pInput);
  return true;
}

// The texture parameters hold handles to the inputs' textures, so these are released along with
// the layer's own target and material. The parameters themselves stay in their sets, which keeps
// the cached pointers valid.
void zCPostFxRenderLayer::ReleaseResources() {
  zIRenderLayer::ReleaseResources();
  m_hMaterial.Release();
  for (zCTextureShaderParam* p : m_apColorInputs)
    if (p) p->m_tValue.Release();
  for (zCTextureShaderParam* p : m_apDepthInputs)
    if (p) p->m_tValue.Release();
  for (zCTextureShaderParam* p : {m_pBackBuffer, m_pGlowBuffer, m_pZBuffer})
    if (p) p->m_tValue.Release();
}

void zCPostFxRenderLayer::SetupPass(const zCGfxView& view, zCPostFxRenderLayer& layer, zFloat scale,
                                    const zCStringView& materialName) {
  SetMaterial(layer, materialName);
  zCreateRenderTarget(layer.m_hRenderTarget);
  if (zCRenderTarget* pTarget = zRenderTargetOf(layer.m_hRenderTarget)) {
    pTarget->Lock();
    // The size is set before the colour texture is created, as that call is given only a format.
    // The product is truncated: a view 1366 wide at scale 0.25 gives 341.
    pTarget->m_uWidth = zUInt32(zFloat(view.m_uWidth) * scale);
    pTarget->m_uHeight = zUInt32(zFloat(view.m_uHeight) * scale);
    pTarget->m_bNeedsFramebuffer = 1;
    pTarget->CreateColorTexture(zTEXTURE_RGBA8);
    pTarget->Unlock();
  }
  // A scale other than 0 makes zIRenderLayer::Update resize the target with the view.
  layer.m_fTargetScale = scale;
}

void zCPostFxRenderLayer::SetMaterial(zCPostFxRenderLayer& layer, const zCStringView& materialName) {
  zSetPostFxStepShader(layer.m_hMaterial, materialName);
}

// RenderEffect must have checked the first n inputs: the glow target is used below without a null
// test of its own.
void zCPostFxRenderLayer::SetGraphInputs(const zCGfxView& view, zUInt32 n) {
  static const zSShaderParamName s_oBackBuffer = zMakeShaderParamName("zBackBuffer"_zl);
  static const zSShaderParamName s_oGlowBuffer = zMakeShaderParamName("zGlowBuffer"_zl);
  static const zSShaderParamName s_oZBuffer = zMakeShaderParamName("zZBuffer"_zl);
  static const zSShaderParamName s_oPixelSize = zMakeShaderParamName("zPixelSize"_zl);
  const zCRenderTarget* pFirst = n > 0 ? zRenderTargetOf(m_apInputs[0]->m_hRenderTarget) : nullptr;
  const zCRenderTarget* pGlow = n > 1 ? zRenderTargetOf(m_apInputs[1]->m_hRenderTarget) : pFirst;
  if (pFirst) {
    PostFxTextureParam(m_oParams, m_pBackBuffer, s_oBackBuffer)->Set(pFirst->m_hColorTexture);
    PostFxTextureParam(m_oParams, m_pGlowBuffer, s_oGlowBuffer)->Set(pGlow->m_hColorTexture);
    if (pFirst->m_hDepthTexture.Peek()) PostFxTextureParam(m_oParams, m_pZBuffer, s_oZBuffer)->Set(pFirst->m_hDepthTexture);
  }
  // Without an input, or while its target has no size yet, the view's size stands in, which keeps
  // the divisions below from dividing by the target's 0.
  const zUInt32 w = pFirst && pFirst->m_uWidth ? pFirst->m_uWidth : view.m_uWidth;
  const zUInt32 h = pFirst && pFirst->m_uHeight ? pFirst->m_uHeight : view.m_uHeight;
  if (!m_pPixelSize) m_pPixelSize = m_oParams.AddVec2Param(s_oPixelSize);
  m_pPixelSize->Set(zCVec2(1.0f / zFloat(w), 1.0f / zFloat(h)));
  static const zSShaderParamName s_oModelViewProj = zMakeShaderParamName("modelViewProj"_zl);
  if (!m_pModelViewProj) m_pModelViewProj = m_oVertexParams.AddMatrix4Param(s_oModelViewProj);
  m_pModelViewProj->Set(zCMatrix4::Identity);
}

void zCPostFxRenderLayer::RenderEffect(zCGfxView& view) {
  zIRenderModule* pModule = zGetRenderModule();
  if (!pModule) return;
  // Everything the quad needs is checked before anything is bound: a layer left out leaves no state.
  zCMaterial* pMaterial = zMaterialOf(m_hMaterial);
  if (!zPostFxMaterialUsable(m_hMaterial)) {
    // Only a missing material is reported here, under the layer's name; zSetPostFxStepShader deals
    // with a shader that did not load.
    if (!pMaterial)
      zCResourceRef(zEmptyViewA, m_sName, zCMaterial::GetStaticMetaClass()).FailUnresolved();
    return;
  }
  // The input array is open to direct appends, while the parameter and name arrays indexed below
  // have kMaxInputs entries.
  const zUInt32 n = m_apInputs.GetCount() < kMaxInputs ? m_apInputs.GetCount() : kMaxInputs;
  for (zUInt32 i = 0; i < n; ++i) {
    if (m_apInputs[i] && zRenderTargetOf(m_apInputs[i]->m_hRenderTarget)) continue;
    // The report names the input that lacks a target, or this layer when the input pointer itself
    // is null.
    const zCStringView name = m_apInputs[i] ? zCStringView(m_apInputs[i]->m_sName) : zCStringView(m_sName);
    zCResourceRef(zEmptyViewA, name, zCRenderTarget::GetStaticMetaClass()).FailUnresolved();
    return;
  }

  if (RenderBlankInput(*pModule, view, n)) return;
  // Cleared only now, because RenderBlankInput needs the old flag to tell whether the zeros are
  // still there; the quad is about to overwrite them.
  m_bBlank = 0;

  pModule->BeginView(this, &view);
  const zSFixedShaderParamNames& names = zGetFixedShaderParamNames();
  for (zUInt32 i = 0; i < n; ++i) {
    const zCRenderTarget* pTarget = zRenderTargetOf(m_apInputs[i]->m_hRenderTarget);
    PostFxTextureParam(m_oParams, m_apColorInputs[i], names.m_aFxTexture[i])->Set(pTarget->m_hColorTexture);
    if (m_bBindDepth)
      PostFxTextureParam(m_oParams, m_apDepthInputs[i], names.m_aFxTextureDepth[i])->Set(pTarget->m_hDepthTexture);
  }
  static const zSShaderParamName s_oVertexParams = zMakeShaderParamName("VertexParams"_zl);
  static const zSShaderParamName s_oPixelParams = zMakeShaderParamName("PixelParams"_zl);
  static const zSShaderParamName s_oScreenSize = zMakeShaderParamName("ScreenSize"_zl);
  if (!m_av4VertexParams.IsEmpty()) {
    if (!m_pVertexParam) m_pVertexParam = m_oVertexParams.AddVec4ArrayParam(m_av4VertexParams.GetCount(), s_oVertexParams);
    CopyPostFxValues(*m_pVertexParam, m_av4VertexParams);
  }
  if (!m_av4PixelParams.IsEmpty()) {
    if (!m_pPixelParam) m_pPixelParam = m_oParams.AddVec4ArrayParam(m_av4PixelParams.GetCount(), s_oPixelParams);
    CopyPostFxValues(*m_pPixelParam, m_av4PixelParams);
  }
  if (!m_pScreenSize) m_pScreenSize = m_oParams.AddVec2Param(s_oScreenSize);
  // Despite its name the parameter carries the reciprocal of the view's size, not of the target's:
  // 1920 x 1080 gives 1/1920 and 1/1080.
  m_pScreenSize->Set(zCVec2(1.0f / zFloat(view.m_uWidth), 1.0f / zFloat(view.m_uHeight)));
  SetGraphInputs(view, n);

  // A render variant other than 0 turns 0xD00030 into 0xD08030; its number does not enter the key.
  const zUInt64 uKey = kVariantKey | (m_iRenderVariant != 0 ? kVariantUserFlag : 0);
  zCShader* pShader = zShaderOf(pMaterial->m_oShader.GetHandle());
  zCShaderVariant* pVariant = pShader ? zShaderVariantOf(pShader->GetVariant(uKey)) : nullptr;
  zCShaderParamSet& global = zGetGlobalShaderParams();
  // The sets go from the global one to the layer's own, so a name held by several is applied last
  // from the layer's.
  for (zCShaderParamSet* pSet : {&global, &pMaterial->m_oShaderParamOverrides, &m_oVertexParams, &m_oParams})
    if (!pSet->m_apParams.IsEmpty()) pModule->ApplyShaderParams(pVariant, pSet);
  pModule->BindShaderVariant(pVariant);
  pModule->DrawScreenQuad();
  pModule->UnbindShader();
  pModule->BindDefaultFramebuffer();
}

// Relies on the caller's check that the first uInputs inputs exist and have targets.
bool zCPostFxRenderLayer::RenderBlankInput(zIRenderModule& module, zCGfxView& view, zUInt32 uInputs) {
  if (m_eBlankInput == kKeepsZero && uInputs >= 1 && m_apInputs[0]->IsBlank()) {
    // Zero stays zero. The window is never left to hold it. A target that still holds the zero of
    // an earlier frame (no one else draws into it) needs no clear; one made again or resized since
    // does.
    const zCRenderTarget* pTarget = zRenderTargetOf(m_hRenderTarget);
    if (!pTarget) return false;
    // The flag alone is not enough: a resized or remade target would hold undefined texels, and
    // the stamp catches that.
    if (m_bBlank && zStampRenderTarget(pTarget) == m_oBlankStamp) return true;
    module.BeginView(this, &view);
    module.Clear(true, false, false, zCColor(0.0f, 0.0f, 0.0f, 0.0f), 1.0f);
    module.BindDefaultFramebuffer();
    // From here IsBlank answers true, so a layer drawn later in the same frame can take its own
    // shortcut and the blank passes down a chain.
    m_bBlank = 1;
    // Stamped after the clear, so that the stamp describes the target as this frame leaves it.
    m_oBlankStamp = zStampRenderTarget(pTarget);
    return true;
  }
  if (m_eBlankInput == kCopiesFirst && uInputs >= 2 && m_apInputs[1]->IsBlank()) {
    // The sum is the first input: copied, where the module can, in place of a quad that reads two
    // textures for every pixel.
    zCRenderTarget* pFirst = zRenderTargetOf(m_apInputs[0]->m_hRenderTarget);
    module.BeginView(this, &view);
    const bool bCopied = module.CopyRenderTargetColor(pFirst);
    module.BindDefaultFramebuffer();
    // When the module could not copy, false sends RenderEffect on to draw the quad, which begins
    // the view anew.
    return bCopied;
  }
  return false;
}

// The offsets are worked out again for each draw because the target's size follows the view. They
// go to the vertex parameters, unlike the blurs' entries.
void zCDownFilterRenderLayer::Render(zCRenderLayerSet&, zCGfxView& view) {
  const zCRenderTarget* pTarget = zRenderTargetOf(m_hRenderTarget);
  zComputeDownFilterParams(pTarget ? pTarget->m_uWidth : view.m_uWidth, pTarget ? pTarget->m_uHeight : view.m_uHeight,
                           m_av4VertexParams);
  RenderEffect(view);
}

void zCHorizontalBlurRenderLayer::Render(zCRenderLayerSet&, zCGfxView& view) {
  const zCRenderTarget* pTarget = zRenderTargetOf(m_hRenderTarget);
  // The target's size sets the tap spacing, while the view's size only supplies the aspect ratio.
  zComputeBlurParams(true, m_fStrength, m_fWidth, pTarget ? pTarget->m_uWidth : view.m_uWidth,
                     pTarget ? pTarget->m_uHeight : view.m_uHeight, view.m_uWidth, view.m_uHeight, m_av4PixelParams);
  RenderEffect(view);
}

void zCVerticalBlurRenderLayer::Render(zCRenderLayerSet&, zCGfxView& view) {
  const zCRenderTarget* pTarget = zRenderTargetOf(m_hRenderTarget);
  zComputeBlurParams(false, m_fStrength, m_fWidth, pTarget ? pTarget->m_uWidth : view.m_uWidth,
                     pTarget ? pTarget->m_uHeight : view.m_uHeight, view.m_uWidth, view.m_uHeight, m_av4PixelParams);
  RenderEffect(view);
}

// Without a scene layer it returns before anything is allocated or changed. The blank-input rule
// stays at kAlwaysDraws for the layers made here, so they draw their quads unless it is set
// afterwards.
void zBuildBloomChain(zCRenderLayerSet& set, const zCGfxView& view) {
  zIRenderLayer* pScene = zFindRenderLayer(set, "scene"_zl);
  if (!pScene) return;
  // SortLayers starts its walk at output layers; the scene now gets its place as an input of the
  // down filter and the combine step.
  pScene->m_bOutput = 0;
  zSetupLayerTarget(*pScene, view);

  constexpr zFloat kScale = 0.25f;
  auto add = [&](zCPostFxRenderLayer* pLayer, const zCStringView& name, const zCStringView& material,
                 zIRenderLayer* pInput) {
    // From this call on the set owns the layer and will destroy it.
    set.AddLayer(pLayer);
    pLayer->m_sName = name;
    zCPostFxRenderLayer::SetupPass(view, *pLayer, kScale, material);
    pLayer->AddInput(pInput);
    return pLayer;
  };
  zIRenderLayer* pDown = add(NewPostFxLayer<zCDownFilterRenderLayer>(), "DownFilterFx"_zl, "DownFilterFx"_zl, pScene);
  zIRenderLayer* pBright = add(NewPostFxLayer<zCPostFxRenderLayer>(), "BrightPassFx"_zl, "BrightPassFx"_zl, pDown);
  // The two rounds share their shaders, but the layers need names of their own, as
  // zFindRenderLayer returns the first match.
  zIRenderLayer* pH1 = add(NewPostFxLayer<zCHorizontalBlurRenderLayer>(), "HorizontalBlurFx1"_zl, "HorizontalBlurFx"_zl, pBright);
  zIRenderLayer* pV1 = add(NewPostFxLayer<zCVerticalBlurRenderLayer>(), "VerticalBlurFx1"_zl, "VerticalBlurFx"_zl, pH1);
  zIRenderLayer* pH2 = add(NewPostFxLayer<zCHorizontalBlurRenderLayer>(), "HorizontalBlurFx2"_zl, "HorizontalBlurFx"_zl, pV1);
  zIRenderLayer* pV2 = add(NewPostFxLayer<zCVerticalBlurRenderLayer>(), "VerticalBlurFx2"_zl, "VerticalBlurFx"_zl, pH2);

  zCPostFxRenderLayer* pCombine = NewPostFxLayer<zCPostFxRenderLayer>();
  set.AddLayer(pCombine);
  pCombine->m_sName = "CombineFx"_zl;
  // No SetupPass here: without a target of its own the layer draws into the window.
  zCPostFxRenderLayer::SetMaterial(*pCombine, "CombineFx"_zl);
  // The scene must come first and the blurred image second, since the slots follow this order.
  pCombine->AddInput(pScene);
  pCombine->AddInput(pV2);
  pCombine->m_bOutput = 1;
  pCombine->m_av4PixelParams.Append(zCVec4(1.0f, 1.0f, 1.0f, 0.0f));
  // Values are lowered along the inputs: with the combine step at M, the last blur gets M-2, the
  // one before it M-4, down to M-12 for the down filter and M-14 for the scene. Rendering runs
  // from the lowest value up, so the scene is drawn first.
  set.SortLayers();
}
