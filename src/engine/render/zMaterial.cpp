#include "engine/render/zMaterial.h"

#include "common/reflection/zMetaTypedMembers.h"
#include "common/core/zPhysicalUnit.h"

void zCMaterial::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Material"_zl);
  meta->SetIcon("@ui\\material.png"_zl);
  meta->SetVersion(1, 13);
  zRegisterResourceFilePattern("*.mat.zt"_zl, meta);
  zCMetaProperty* power = Z_META_PROPERTY(meta, zCMaterial, GetSpecPowerMul, UiSetSpecPowerMul, 0x15d53ad);
  power->SetLabel("Specular power multiplier"_zl);
  power->SetUnit(&zUnitPercent);
  zCMetaProperty* intensity = Z_META_PROPERTY(meta, zCMaterial, GetSpecIntensityMul, UiSetSpecIntensityMul, 0x15d53b7);
  intensity->SetLabel("Specular factor multiplier"_zl);
  intensity->SetUnit(&zUnitPercent);
  Z_META_FIELD(meta, zCMaterial, m_bUsesNormalOutput, 0x665f0a3);
  Z_META_FIELD(meta, zCMaterial, m_bUsesVertexColor, 0x79bfff1);
}

void zCMaterial::UiSetSpecPowerMul(zFloat value) {
  Lock();
  m_fSpecPowerMul = value;
  Unlock();
}

void zCMaterial::UiSetSpecIntensityMul(zFloat value) {
  Lock();
  m_fSpecIntensityMul = value;
  Unlock();
}

namespace {
zCTResourceManager<zCMaterial> g_oMaterialManager;
}  // namespace

zIResourceManager& zGetMaterialManager() { return g_oMaterialManager; }

void zGetMaterial(zCResourceHandle& handle, const zCResourceRef& path) { zGetResource(path, g_oMaterialManager, 5, handle); }
