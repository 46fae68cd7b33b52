#include "engine/render/zShader.h"

#include "common/reflection/zMetaTypedMembers.h"
#include "engine/render/zRenderModule.h"

namespace {

zCTResourceManager<zCShader> g_oShaderManager;
zCTResourceManager<zCShaderVariant> g_oShaderVariantManager;

// New variants are built at once: the options word asks for the device object.
constexpr zUInt32 kVariantOptions = zRESOURCE_FOLLOW_FILE;

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Variants

void zCShaderVariant::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("zCShaderVariant"_zl);
  Z_META_READ_ONLY_PROPERTY(meta, zCShaderVariant, UiGetParams, 0x2645D71)->SetLabel("Params"_zl);
}

void zCShaderVariant::Unlock() {
  if (m_uLoaded) {
    while (!StartWatching()) {
      // Without a shadow there is nothing to lower; a failed variant stays without programs.
      const zUInt32 quality = m_oKey.GetShadowQuality();
      if (!m_oKey.GetShadowFlags() || quality == 0) break;
      m_oKey.SetShadowQuality(quality - 1);
    }
  }
  zIResource::Unlock();
}

bool zCShaderVariant::StartWatching() {
  if (!m_pShader) return true;
  zIRenderModule* module = zGetRenderModule();
  return module && module->CreateShaderVariant(this);
}

bool zCShaderVariant::StopWatching() {
  if (!m_pShader) return true;
  zIRenderModule* module = zGetRenderModule();
  return !module || module->ReleaseShaderVariant(this);
}

// ---------------------------------------------------------------------------------------------------
// Shaders

void zCShader::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Shader"_zl);
  meta->SetIcon("@ui\\16-shader-graph.png"_zl);
  zRegisterResourceFilePattern("*.px.zt;*.shader.zt;"_zl, meta);
}

zUInt zCShader::LowerBound(zUInt64 key) const {
  zUInt lo = 0;
  zUInt hi = m_aVariants.GetCount();
  while (lo < hi) {
    const zUInt mid = lo + (hi - lo) / 2;
    if (m_aVariants[mid].m_uKey < key) lo = mid + 1;
    else hi = mid;
  }
  return lo;
}

const zCShader::zSVariantEntry* zCShader::FindVariant(zUInt64 key) const {
  const zUInt at = LowerBound(key);
  return at < m_aVariants.GetCount() && m_aVariants[at].m_uKey == key ? &m_aVariants[at] : nullptr;
}

const zCResourceHandle& zCShader::GetVariant(zUInt64 key) {
  if (const zSVariantEntry* entry = FindVariant(key)) return entry->m_hVariant;
  return CreateVariant(key);
}

const zCResourceHandle& zCShader::CreateVariant(zUInt64 key) {
  const zUInt at = LowerBound(key);
  if (at < m_aVariants.GetCount() && m_aVariants[at].m_uKey == key) return m_aVariants[at].m_hVariant;
  zSVariantEntry entry{key, {}};
  zGetResource(zCResourceRef(">DYN"_zl, zEmptyViewA, zCShaderVariant::GetStaticMetaClass()), g_oShaderVariantManager,
               kVariantOptions, entry.m_hVariant);
  // A shader without a file has no programs to compile: its variant keeps the default key and
  // no shader.
  zCShaderVariant* variant = zShaderVariantOf(entry.m_hVariant);
  if (variant && !IsDynamic()) {
    variant->Lock();
    variant->m_oKey.SetBits(key);
    variant->m_pShader = this;
    variant->Unlock();
  }
  return m_aVariants.Insert(at, entry)->m_hVariant;
}

void zCShader::ClearVariants() { m_aVariants.Clear(); }

bool zCShader::StartWatching() {
  zIRenderModule* module = zGetRenderModule();
  return !module || module->CreateShader(this);
}

bool zCShader::StopWatching() {
  ClearVariants();
  zIRenderModule* module = zGetRenderModule();
  return !module || module->ReleaseShader(this);
}

bool zCShader::LoadFromSource() {
  ClearVariants();
  return true;
}

void zCShader::Unload() {
  ClearVariants();
  zIResource::Unload();
}

// ---------------------------------------------------------------------------------------------------

zIResourceManager& zGetShaderManager() { return g_oShaderManager; }
zIResourceManager& zGetShaderVariantManager() { return g_oShaderVariantManager; }

void zGetShader(zCResourceHandle& handle, const zCResourceRef& path, zUInt32 options) {
  zGetResource(path, g_oShaderManager, options, handle);
}
