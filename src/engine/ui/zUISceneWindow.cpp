#include "engine/ui/zUISceneWindow.h"

#include "engine/render/zSceneToTexture.h"
#include "engine/render/zTexture.h"
#include "engine/scene3d/zCamera.h"
#include "engine/scene3d/zSceneGraph.h"

zCUISceneWindow::zCUISceneWindow() : m_pCamera(zNewCamera()) {
  zGetTexture(m_hRenderTexture, zCResourceRef(">DYN"_zl, zEmptyViewA, zCTexture::GetStaticMetaClass()),
              zRESOURCE_FOLLOW_FILE);
  if (!m_pCamera) return;
  m_pCamera->SetEye(zCVec3(50.0f, 50.0f, 50.0f));
  m_pCamera->LookAt(zCVec3(0.0f, 0.0f, 0.0f), true);
}

zCUISceneWindow::~zCUISceneWindow() {
  m_hRenderTexture.Release();
  zDeleteCamera(m_pCamera);
}

void zCUISceneWindow::Draw(zSUIRenderContext* pContext) {
  const zInt32 iWidth = GetWidth(), iHeight = GetHeight();
  if (iWidth <= 0 || iHeight <= 0) return;
  zRenderSceneToTexture(m_pCamera, m_pSceneGraph, m_hRenderTexture, zUInt32(iWidth), zUInt32(iHeight));
  pContext->Restart2d();
  // The texture's rows run from the bottom of the view up: its last row goes on top, so that the
  // scene stands upright in the window.
  const zCVec2 origin(zFloat(pContext->m_i2Origin.m_iX), zFloat(pContext->m_i2Origin.m_iY));
  const zCVec2 size{zFloat(iWidth), zFloat(iHeight)};
  zDraw2dTextureWhite(pContext->m_oDraw, origin, origin + size, m_hRenderTexture, zCVec2(0.0f, size.m_fY),
                      zCVec2(size.m_fX, 0.0f));
}
