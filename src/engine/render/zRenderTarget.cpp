/*
 * Makes and sizes off-screen targets, gives layers their targets, and holds the pointer to the
 * main view. A target's size has to be set before its textures are created, because they take
 * their dimensions from it. Changes are made between Lock and Unlock, and Unlock passes a target
 * that is already watched to the render module again. Targets and views both reach their device
 * objects through that module, so watching cannot start while there is none.
 */
#include "engine/render/zRenderTarget.h"

#include "engine/render/zRenderLayer.h"
#include "engine/render/zRenderModule.h"
#include "engine/render/zTexture.h"

namespace {

zCTResourceManager<zCRenderTarget> g_oRenderTargetManager;
zCGfxView* g_pMainView = nullptr;

// Built on the first call and then shared by every texture that ReplaceTexture asks for.
const zCResourceRef& DynamicTexturePath() {
  static const zCResourceRef s_oPath(">DYN"_zl, zEmptyViewA, zCTexture::GetStaticMetaClass());
  return s_oPath;
}

bool SetupLayerTarget(zIRenderLayer& layer, const zCGfxView& view, bool withDepth) {
  zCreateRenderTarget(layer.m_hRenderTarget);
  zCRenderTarget* target = zRenderTargetOf(layer.m_hRenderTarget);
  if (!target) return false;
  target->Lock();
  // The size goes in before the textures: CreateColorTexture and CreateDepthTexture read it from
  // these fields.
  target->m_uWidth = view.m_uWidth;
  target->m_uHeight = view.m_uHeight;
  target->m_bNeedsFramebuffer = 1;
  target->CreateColorTexture(zTEXTURE_RGBA8);
  if (withDepth) target->CreateDepthTexture();
  target->Unlock();
  return zTextureOf(target->m_hColorTexture) != nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// zCRenderTarget

void zCRenderTarget::StaticConstructor(zCMetaClass* meta) { meta->SetLabel("RenderTarget"_zl); }

bool zCRenderTarget::StartWatching() {
  zIRenderModule* module = zGetRenderModule();
  return module && module->CreateRenderTarget(this);
}

bool zCRenderTarget::StopWatching() {
  zIRenderModule* module = zGetRenderModule();
  // With no module there is nothing to release, so stopping counts as done.
  return !module || module->ReleaseRenderTarget(this);
}

void zCRenderTarget::Unlock() {
  // Runs before the locked flag clears; a target not yet watched is left alone.
  if (m_uWatching) StartWatching();
  m_bLocked = 0;
}

void zCRenderTarget::ReplaceTexture(zCResourceHandle& handle, zUInt32 format) {
  zGetTexture(handle, DynamicTexturePath(), zRESOURCE_FOLLOW_FILE);
  zCTexture* texture = zTextureOf(handle);
  texture->Lock();
  texture->m_bRenderTarget = 1;
  texture->ClearLegacyFlag();
  texture->SetPixelFormat(format);
  texture->SetUvClampMode(1);
  texture->SetDimensions(zCUInt2(m_uWidth, m_uHeight));
  texture->Unlock();
}

void zCRenderTarget::CreateColorTexture(zUInt32 format) {
  ReplaceTexture(m_hColorTexture, format);
  m_bHasColor = 1;
}

void zCRenderTarget::CreateDepthTexture() {
  ReplaceTexture(m_hDepthTexture, zTEXTURE_DEPTH);
  m_bHasDepth = 1;
}

void zCRenderTarget::SetSize(zUInt32 uWidth, zUInt32 uHeight) {
  // Returning here also leaves m_bNeedsFramebuffer as it was, so an unchanged size asks for no
  // rebuild.
  if (uWidth == m_uWidth && uHeight == m_uHeight) return;
  m_uWidth = uWidth;
  m_uHeight = uHeight;
  m_bNeedsFramebuffer = 1;
  for (zCResourceHandle* handle : {&m_hColorTexture, &m_hDepthTexture}) {
    zCTexture* texture = zTextureOf(*handle);
    if (!texture) continue;
    texture->Lock();
    texture->SetDimensions(zCUInt2(uWidth, uHeight));
    texture->Unlock();
  }
}

// Call it once the size is set. zRenderSceneToTexture stores its own colour texture first, so only
// the depth texture is made there.
void zCRenderTarget::EnsureTextures() {
  if (!zTextureOf(m_hColorTexture)) CreateColorTexture(zTEXTURE_RGBA8);
  if (!zTextureOf(m_hDepthTexture)) CreateDepthTexture();
}

void zCRenderTarget::Resize(const zCGfxView& view, zFloat scale) {
  // The cast drops the fraction: a view 1365 wide at scale 0.5 gives 682, not 683.
  const zUInt32 width = zUInt32(zFloat(view.m_uWidth) * scale);
  const zUInt32 height = zUInt32(zFloat(view.m_uHeight) * scale);
  // Compared before locking, since Unlock would send a watched target to the module even with
  // nothing changed.
  if (width == m_uWidth && height == m_uHeight) return;
  Lock();
  SetSize(width, height);
  Unlock();
}

void zCreateRenderTarget(zCResourceHandle& handle) {
  zGetResource(zCResourceRef(">DYN"_zl, zEmptyViewA, zCRenderTarget::GetStaticMetaClass()), g_oRenderTargetManager,
               zRESOURCE_FOLLOW_FILE, handle);
}

zIResourceManager& zGetRenderTargetManager() { return g_oRenderTargetManager; }

bool zSetupLayerTarget(zIRenderLayer& layer, const zCGfxView& view) { return SetupLayerTarget(layer, view, true); }

bool zSetupLayerColorTarget(zIRenderLayer& layer, const zCGfxView& view) { return SetupLayerTarget(layer, view, false); }

// ---------------------------------------------------------------------------------------------------
// zCGfxView

zCGfxView::zCGfxView() : m_pLayers(zNewRenderLayerSet()) {}

zCGfxView::~zCGfxView() {
  zDeleteRenderLayerSet(m_pLayers);
  // Only the main view clears the pointer; a temporary view, such as the one in
  // zRenderSceneToTexture, leaves it alone.
  if (g_pMainView == this) g_pMainView = nullptr;
}

bool zCGfxView::StartWatching() {
  zIRenderModule* module = zGetRenderModule();
  return module && module->CreateGfxView(this);
}

bool zCGfxView::StopWatching() {
  zIRenderModule* module = zGetRenderModule();
  return !module || module->ReleaseGfxView(this);
}

zCGfxView* zGetMainGfxView() { return g_pMainView; }

void zSetMainGfxView(zCGfxView* pView) { g_pMainView = pView; }
