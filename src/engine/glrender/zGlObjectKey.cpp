#include "engine/glrender/zGlRenderModule.h"

#include "engine/render/zMaterial.h"
#include "engine/render/zMaterialOverride.h"
#include "engine/render/zRenderPass.h"
#include "engine/render/zRenderSettings.h"

namespace {

constexpr zUInt64 Bit(zUInt32 n) { return zUInt64(1) << n; }

// The light count code of bits 21 to 23 for an object drawn without lights.
constexpr zUInt32 kUnlit = 6;

zUInt64 WithLightCount(zUInt64 key, zUInt32 code) { return (key & ~(zUInt64(7) << 21)) | (zUInt64(code) << 21); }

}  // namespace

bool zObjectIsLit(const zSObjectKeyInputs& in) {
  return !in.m_bParticles && !in.m_bSelfIlluminated && !in.m_bViewUnlit && in.m_pItem && in.m_pItem->m_pLights;
}

zSObjectKeyInputs zObjectKeyInputsOf(const zCMaterial& material, const zSRenderItem& item,
                                     const zSRenderViewContext& view, const zSRenderObjectState& state) {
  zSObjectKeyInputs in;
  in.m_pMaterial = &material;
  in.m_pItem = &item;
  in.m_bParticles = item.m_pParticleTank ? 1 : 0;
  in.m_bSelfIlluminated = item.m_bSelfIllum;
  in.m_bViewUnlit = view.m_bUnlit;
  // Skinning on the programs needs the whole pose: the bone matrices, the bone list and the skeleton.
  in.m_bSkinned = item.m_pBoneMatrices && !item.m_pBoneMatrices->IsEmpty() && item.m_pBoneIndices && item.m_pSkeleton;
  in.m_bViewFog = view.m_bFog;
  in.m_uUserFlags = state.m_uUserFlags;
  in.m_fLightFactor = state.m_fLightFactor;
  if (const zCMaterialOverride* pOverride = item.m_pMaterialOverride) in.m_uOverrideUserFlags = pOverride->m_uUserFlags;
  return in;
}

zUInt64 zBuildObjectVariantKey(const zSObjectKeyInputs& in, zSSelectedLights* pSelected) {
  const zCMaterial* material = in.m_pMaterial;
  const bool lit = zObjectIsLit(in);
  if (pSelected) pSelected->m_uCount = 0;

  // a
  zUInt64 key = zSShaderVariantKey::kDefaultLow;
  if (in.m_bParticles) key |= Bit(19);

  // b
  if (!lit) {
    key = WithLightCount(key, kUnlit);
  } else {
    zSSelectedLights own;
    zSSelectedLights& selected = pSelected ? *pSelected : own;
    zSelectObjectLights(*in.m_pItem, key, in.m_fLightFactor, &selected);
    // A light's shadow is sampled only by objects that receive shadows while shadows are on; the
    // map's quality then comes from the settings instead of the default.
    if (in.m_pItem->m_bReceivesShadows && g_oRenderSettings.m_bShadowsEnabled) {
      bool shadowed = false;
      for (zUInt32 i = 0; i < selected.m_uCount; ++i) {
        if (!selected.m_aLights[i].m_pShadowSlot) continue;
        key |= Bit(i);
        shadowed = true;
      }
      const zUInt32 quality = g_oRenderSettings.m_uShadowQuality < 7 ? g_oRenderSettings.m_uShadowQuality : 7;
      if (shadowed) key = (key & ~(zUInt64(7) << 4)) | (zUInt64(quality) << 4);
    }
  }

  // c
  key &= ~(Bit(15) | Bit(16) | Bit(17) | Bit(18));
  if (in.m_uUserFlags != 0 || in.m_uOverrideUserFlags != 0) key |= Bit(15);

  if (material) {
    // d
    if (material->m_aTexCoordMode[1] == 2) key |= Bit(40);
    // e
    if (lit && (material->m_eAlphaMode == zMATERIAL_ALPHA_BLEND || material->m_eAlphaMode == zMATERIAL_ALPHA_ADDITIVE))
      key |= Bit(41);
    // f
    if (!material->m_ahTextures[zMATERIAL_SLOT_SPECULAR].IsEmpty()) key |= Bit(8);
    // g
    if (!material->m_ahTextures[zMATERIAL_SLOT_NORMAL].IsEmpty() || material->m_bUsesNormalOutput) key |= Bit(9);
  }

  // h
  if (!g_oRenderSettings.m_bSoftSkinning && in.m_bSkinned) key |= Bit(7);
  if (g_oRenderSettings.m_bOffsetMap) key |= Bit(13);
  if (g_oRenderSettings.m_bCustomOutputColor) key |= Bit(14);

  // i, j
  const bool fog = g_oRenderSettings.m_bFog && in.m_bViewFog;
  if (fog) key |= Bit(11);
  if (fog && material && material->GetEffectiveAlphaMode() == zMATERIAL_ALPHA_ADDITIVE) key |= Bit(12);
  return key;
}
