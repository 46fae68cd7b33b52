/*
 * Keeps the pointer to the one current render module and gives the base module its default
 * resources, debug drawer and settings readers. Constructing a module makes it current, so the
 * newest one wins, and a module that goes away clears the pointer only if it still holds it. Start
 * fills the default handles through the resource getters, and ReleaseResources releases those same
 * handles. Settings readers are object and function pairs, called in the order they were added.
 */
#include "engine/render/zRenderModule.h"

#include "common/math/zDebugDrawer.h"
#include "engine/render/zIconImages.h"

#include "engine/render/zFont.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zShader.h"
#include "engine/render/zTexture.h"

#include <cstring>

namespace {

zIRenderModule* g_pRenderModule = nullptr;

// A 1 x 1 texture whose pixel is the four bytes. The pixel copy is kept (4 bytes) so that what the
// module holds can be read back without the GPU.
void MakePixelTexture(zCResourceHandle& handle, const zUInt8 (&pixel)[4]) {
  zCreateTexture(handle, zCUInt2(1, 1), zRESOURCE_FOLLOW_FILE | zTEXTURE_KEEP_PIXELS);
  zCTexture* texture = zTextureOf(handle);
  // Without a texture behind the handle there is no pixel to write, and the handle stays as
  // zCreateTexture left it.
  if (!texture) return;
  texture->Lock();
  // One pixel is exactly the four bytes copied. Unlock follows even when LockPixels gives null, so
  // the Lock above is always paired.
  if (zUInt8* pixels = texture->LockPixels()) std::memcpy(pixels, pixel, 4);
  texture->Unlock();
}

}  // namespace

zIRenderModule* zGetRenderModule() { return g_pRenderModule; }
void zSetRenderModule(zIRenderModule* module) { g_pRenderModule = module; }
void zClearRenderModuleIf(const zIRenderModule* module) {
  if (zIsCurrentRenderModule(module)) zClearRenderModule();
}
bool zIsCurrentRenderModule(const zIRenderModule* module) { return g_pRenderModule == module; }
void zClearRenderModule() { g_pRenderModule = nullptr; }

zIRenderModule::zIRenderModule() { zSetRenderModule(this); }

zIRenderModule::~zIRenderModule() {
  delete m_pDebugDrawer;
  zClearRenderModuleIf(this);
}

zIDebugDrawer* zIRenderModule::GetDebugDrawer() {
  // Null also means not made yet, so a module whose CreateDebugDrawer returns null is asked again
  // on each call.
  if (!m_pDebugDrawer) m_pDebugDrawer = CreateDebugDrawer();
  return m_pDebugDrawer;
}

void zIRenderModule::Start() { CreateDefaultResources(); }

// In the order the engine has always made them; the default font joins with the fonts.
void zIRenderModule::CreateDefaultResources() {
  zGetTexture(m_hDefaultTexture, zCResourceRef(">DEFARCHIVE"_zl, ">DEFRSC"_zl, zCTexture::GetStaticMetaClass()),
              zRESOURCE_FOLLOW_FILE);
  zGetFont(m_hDefaultFont, zSystemFontRef());
  MakePixelTexture(m_hWhiteTexture, {255, 255, 255, 255});
  MakePixelTexture(m_hBlackTexture, {0, 0, 0, 255});
  MakePixelTexture(m_hGreyTexture, {136, 136, 136, 255});
  // A normal of (0, 0, 1) in tangent space.
  MakePixelTexture(m_hFlatNormalTexture, {128, 128, 255, 255});
  const zCResourceRef dynamic(">DYN"_zl, zEmptyViewA, zCMaterial::GetStaticMetaClass());
  zGetMaterial(m_hDefaultMaterial, dynamic);
  if (zCMaterial* material = zMaterialOf(m_hDefaultMaterial)) material->SetShaderName("u_EmissiveColor"_zl);
  zGetMaterial(m_hWireframeMaterial, dynamic);
  zGetMaterial(m_h2dMaterial, dynamic);
}

void zIRenderModule::ReleaseResources() {
  // A default resource added to CreateDefaultResources needs its handle in this list too, or it
  // stays held after the release.
  for (zCResourceHandle* handle : {&m_hDefaultFont, &m_hDefaultTexture, &m_hWhiteTexture, &m_hBlackTexture,
                                   &m_hGreyTexture, &m_hFlatNormalTexture, &m_hDefaultMaterial, &m_hWireframeMaterial,
                                   &m_h2dMaterial})
    handle->Release();
  zReleaseIconImages();
}

bool zIRenderModule::ReleaseShader(zCShader* shader) {
  shader->ResetVariantParams();
  return true;
}

void zIRenderModule::AddSettingsReader(void* pObject, zFnSettingsReader pfnReader) {
  m_aSettingsReaders.Append(zSSettingsReader{pObject, pfnReader});
}

void zIRenderModule::RemoveSettingsReader(void* pObject, zFnSettingsReader pfnReader) {
  for (zUInt i = 0; i < m_aSettingsReaders.GetCount(); ++i) {
    if (m_aSettingsReaders[i].m_pObject != pObject || m_aSettingsReaders[i].m_pfnReader != pfnReader) continue;
    m_aSettingsReaders.RemoveAt(i);
    // Stopping at the first match means that a pair added twice needs two removals.
    return;
  }
}

void zIRenderModule::ReadSettings(const zCString* pSettingsFile) {
  // The count is read again at each step, so a reader added by another reader during the loop is
  // still called in this pass.
  for (zUInt i = 0; i < m_aSettingsReaders.GetCount(); ++i)
    m_aSettingsReaders[i].m_pfnReader(m_aSettingsReaders[i].m_pObject, pSettingsFile);
}
