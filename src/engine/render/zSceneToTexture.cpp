#include "engine/render/zSceneToTexture.h"

#include "engine/render/zRenderLayer.h"
#include "engine/render/zRenderModule.h"
#include "engine/render/zRenderTarget.h"
#include "engine/render/zTexture.h"

void zRenderSceneToTexture(const zCCamera* pCamera, zIRenderScene* pScene, const zCResourceHandle& texture,
                           zUInt32 uWidth, zUInt32 uHeight) {
  zCTexture* pTexture = zTextureOf(texture);
  if (!pTexture) return;
  pTexture->Lock();
  pTexture->m_bRenderTarget = 1;
  pTexture->ClearLegacyFlag();
  pTexture->SetPixelFormat(zTEXTURE_RGBA8);
  pTexture->SetUvClampMode(1);
  pTexture->SetDimensions(zCUInt2(uWidth, uHeight));
  pTexture->Unlock();
  if (uWidth == 0 || uHeight == 0 || !zGetRenderModule()) return;
  // The framebuffer attaches the device texture: it must exist before the target is committed.
  if (!pTexture->HasDeviceObject()) pTexture->EnsureDeviceObject();

  // A view of the texture's size of its own, so that the layer's viewport and target follow the
  // request and not the window's view.
  zCGfxView view;
  view.m_uWidth = uWidth;
  view.m_uHeight = uHeight;
  zCViewRenderLayer layer;
  layer.m_sName = "scene"_zl;
  layer.AddOpaquePass();
  layer.AddTransparentPass();
  layer.AddAdditivePass();
  layer.m_pScene = pScene;
  layer.m_pCamera = pCamera;

  zCreateRenderTarget(layer.m_hRenderTarget);
  zCRenderTarget* pTarget = zRenderTargetOf(layer.m_hRenderTarget);
  pTarget->Lock();
  pTarget->m_uWidth = uWidth;
  pTarget->m_uHeight = uHeight;
  pTarget->m_bNeedsFramebuffer = 1;
  pTarget->m_hColorTexture = texture;
  pTarget->m_bHasColor = 1;
  pTarget->EnsureTextures();
  pTarget->Unlock();

  layer.Update(view);
  layer.Render(*view.m_pLayers, view);

  // Unused resources wait for a purge: a target and a depth texture made for every drawing would
  // pile up until then, so both go now, with the target's framebuffer.
  zCTexture* pDepth = zTextureOf(pTarget->m_hDepthTexture);
  layer.ReleaseResources();
  if (pTarget->GetUseCount() == 0) zGetRenderTargetManager().DestroyOne(pTarget);
  if (pDepth && pDepth->GetUseCount() == 0) zGetTextureManager().DestroyOne(pDepth);
}
