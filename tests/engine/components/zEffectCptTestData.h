#pragma once
// What the tests of the particle and text components share: the registry of the classes a particle
// component, its legacy emitter, effect settings, billboards and a 3D text need, and a bitmap font
// small enough to reason about.

#include "engine/components/zGoCpt3dText.h"
#include "engine/components/zGoCptParticle.h"
#include "engine/particles/zParticleEffectors.h"
#include "engine/particles/zParticleEmitterKinds.h"
#include "engine/particles/zParticleRenderers.h"
#include "engine/particles/zParticlesEmitterLegacy3dObject.h"
#include "engine/render/zMeshBuffer.h"
#include "engine/render/zNullRenderModule.h"
#include "zGeometryTestData.h"

#include <initializer_list>

// The rows a test adds come after the shared ones.
inline void BuildEffectCptRegistry(std::initializer_list<zSMetaTypeAnnouncement> extra = {}) {
  std::vector<zSMetaTypeAnnouncement> rows = {
          Z_META_ANNOUNCE(zCFloatRamp), Z_META_ANNOUNCE(zCColorRamp), Z_META_ANNOUNCE(zCFloatInterval),
          Z_META_ANNOUNCE(zCParticleTank), Z_META_ANNOUNCE(zI3dObject), Z_META_ANNOUNCE(zIRsSettings),
          Z_META_ANNOUNCE(zIRsRuntime), Z_META_ANNOUNCE(zIRsSettingsGroup), Z_META_ANNOUNCE(zI3dParticleEffectorSetting),
          Z_META_ANNOUNCE(zI3dParticleEffector), Z_META_ANNOUNCE(zI3dParticleRendererSetting),
          Z_META_ANNOUNCE(zI3dParticleRenderer), Z_META_ANNOUNCE(zI3dParticleEmitterSetting),
          Z_META_ANNOUNCE(zI3dParticleEmitter), Z_META_ANNOUNCE(zCParticleEmittersSettings),
          Z_META_ANNOUNCE(zCParticleModifiersSettings), Z_META_ANNOUNCE(zCParticleRenderersSettings),
          Z_META_ANNOUNCE(zC3dParticleEffect), Z_META_ANNOUNCE(zC3dParticleEffectSetting),
          Z_META_ANNOUNCE(zC3dParticleEffectorDamping), Z_META_ANNOUNCE(zC3dParticleEffectorDampingSettings),
          Z_META_ANNOUNCE(zC3dParticleEffectorFadeWithLife), Z_META_ANNOUNCE(zC3dParticleEffectorColorRampOld),
          Z_META_ANNOUNCE(zC3dParticleEffectorSizeRampOld), Z_META_ANNOUNCE(zC3dParticleModSizeWithLifeOld),
          Z_META_ANNOUNCE(zC3dParticleEmitterPointSettings), Z_META_ANNOUNCE(zC3dParticleEmitterPoint),
          Z_META_ANNOUNCE(zI3dBillboardParticleRendererSettings), Z_META_ANNOUNCE(zI3dBillboardParticleRenderer),
          Z_META_ANNOUNCE(zCPartHolder3dObject), Z_META_ANNOUNCE(zCParticlesEmitter3dObject),
          Z_META_ANNOUNCE(zCParticlesEmitterLegacy3dObject), Z_META_ANNOUNCE(zCGoCptParticle),
          Z_META_ANNOUNCE(zCGoCptParticleEffect), Z_META_ANNOUNCE(zCFont), Z_META_ANNOUNCE(zCGoCpt3dText),
  };
  rows.insert(rows.end(), extra.begin(), extra.end());
  if (!BuildComponentRegistry(rows.data(), rows.size())) return;
  zAddResourceManagerAttribute(zGetMeshBufferManager());
}

// Line height 10; 'A' is 8 wide and advances 8, 'B' 6 wide and advances 7.
inline constexpr char kEffectCptTestFont[] =
    "info face=\"Test\" size=10\n"
    "common lineHeight=10 base=8 scaleW=64 scaleH=64 pages=1 packed=0\n"
    "page id=0 file=\"t_0.png\"\n"
    "chars count=2\n"
    "char id=65 x=0 y=0 width=8 height=10 xoffset=0 yoffset=0 xadvance=8 page=0 chnl=15\n"
    "char id=66 x=8 y=0 width=6 height=10 xoffset=0 yoffset=0 xadvance=7 page=0 chnl=15\n"
    "kernings count=0\n";

// A font of its own, read from kEffectCptTestFont; null when it does not read.
inline zCFont* zNewEffectCptTestFont() {
  auto* font = static_cast<zCFont*>(zNewInstance(*zCFont::GetStaticMetaClass()));
  if (zCFont::ParseFnt(font->m_oAttributes, kEffectCptTestFont, zUInt32(sizeof(kEffectCptTestFont) - 1), "test.fnt"_zl))
    return font;
  zDeleteInstance(*zCFont::GetStaticMetaClass(), font);
  return nullptr;
}

// The test font as the default font of a null render module, with a page texture of its own: what
// a 3D text builds from. Font and page are made outside any manager, so no purge frees them; they
// are freed last, once the texts' geometry and material that hold the page are purged as the
// engine purges between frames. Declared before the texts, so that they go first.
class zCText3dTestFont {
 public:
  zCText3dTestFont() : m_pFont(zNewEffectCptTestFont()) {
    if (!m_pFont) return;
    m_pPage = static_cast<zCTexture*>(zNewInstance(*zCTexture::GetStaticMetaClass()));
    m_pFont->m_hPageTexture = m_pPage;
    m_oModule.m_hDefaultFont = m_pFont;
  }
  ~zCText3dTestFont() {
    if (zCFont* font = Font()) font->m_hPageTexture.Release();
    m_oModule.m_hDefaultFont.Release();
    const zCTIntrusiveList<zIResourceManager>& managers = zGetResourceManagers();
    for (zIResourceManager* manager = managers.Begin(); !managers.AtEnd(manager); manager = manager->m_pNext)
      manager->PurgeUnusedAll(false);
    if (m_pPage) zDeleteInstance(*zCTexture::GetStaticMetaClass(), m_pPage);
    if (m_pFont) zDeleteInstance(*zCFont::GetStaticMetaClass(), m_pFont);
  }
  zCText3dTestFont(const zCText3dTestFont&) = delete;
  zCText3dTestFont& operator=(const zCText3dTestFont&) = delete;

  // The render module's default font; null once a test has let it go.
  zCFont* Font() const { return static_cast<zCFont*>(m_oModule.m_hDefaultFont.Peek()); }

  zCFont* m_pFont = nullptr;
  zCTexture* m_pPage = nullptr;
  zCNullRenderModule m_oModule;
};
