// What a hex looks like: its body on the ship drawn through two material overrides (the normal look
// with the ship's livery mask, the power glow and the impact and selection glow; the ghost look of
// previews, building and intangible hexes), the code-built outline and gauge meshes, and the
// highlight rings. The frame writes the overrides' parameters through the handles kept here.

#include "game/ship/zVhShipHex.h"

#include "engine/particles/zAnimGraphic3dObject.h"
#include "engine/render/zMaterial.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "engine/scene3d/zAnimation.h"
#include "engine/scene3d/zGeometry.h"
#include "engine/scene3d/zSkeleton.h"
#include "game/run/zVhEntityMeshes.h"
#include "game/ship/zHexGeometry.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhShip.h"
#include "game/ship/zVhShipHexExt.h"
#include "game/ship/zVhShipHexSettings.h"
#include "game/ship/zVhShipSettings.h"

#include <algorithm>
#include <cmath>

namespace {

// The library's materials of the meshes and of the ghost look.
constexpr zInt32 kHologramMaterial = 1;
constexpr zInt32 kLifeGaugeMaterial = 13;
constexpr zInt32 kLifeGaugeBackMaterial = 14;
constexpr zInt32 kHexagonMaterial = 15;
// The highlight ring: between 0.8 and 1.2 of the unit hexagon, lifted 0.8 above the cell.
constexpr zFloat kRingInner = 0.8f;
constexpr zFloat kRingOuter = 1.2f;
constexpr zFloat kRingLift = 0.8f;
// The glow: an impact flash of 0.3 reaches the full ratio; the invulnerable glow is 0.198 of it.
constexpr zFloat kFullFlash = 0.3f;
constexpr zFloat kInvulnerableFlash = 0.198f;
constexpr zFloat kAlimRate = 2.0f;
const zCColor kWhite(1.0f, 1.0f, 1.0f, 1.0f);
const zCColor kGold(1.0f, 0.9f, 0.0f, 1.0f);
const zCColor kCyan(0.0f, 1.0f, 0.9294f, 1.0f);
const zCColor kRed(1.0f, 0.0f, 0.0f, 1.0f);
const zCColor kGreen(0.0f, 1.0f, 0.0f, 1.0f);

zCVec4 ToVec4(const zCColor& c) { return zCVec4(c.m_fR, c.m_fG, c.m_fB, c.m_fA); }

void SetOverride(zCGraphic3dObject* body, zCMaterialOverride* over) {
  if (!body) return;
  for (zUInt32 i = 0; i < zCGraphic3dObject::kOverrideCount; ++i) body->SetMaterialOverride(i, over);
}

}  // namespace

void zCVhShipHex::CreateLooks() {
  if (!m_pRootNode || !m_pSettings) return;
  m_pBodyNode = zNewBasic3dGraphNode();
  m_pBodyNode->AttachTo(m_pRootNode);
  for (zCVhShipHexExt* ext : m_apExt) {
    zCBasic3dGraphNode* node = zNewBasic3dGraphNode();
    node->AttachTo(m_pRootNode);
    // The extension's cell in the hex's own frame, which turns with the hex.
    node->SetPosition(zHexCellCentre(ext->m_oNode.m_oCell.m_iCol, ext->m_oNode.m_oCell.m_iRow) - zHexCellCentre(0, 0));
    ext->m_pMesh = node;
  }
  // The settings are the design's: the body shares their geometry and leaves them as they were.
  auto* settings = const_cast<zCVhShipHexSettings*>(m_pSettings);
  zCTResourceRef<zCGeometry>& geometry = settings->m_rGeometryRef;
  if (!m_bBodyOfItsOwn) m_pBody = zVhMakeBody(geometry, settings->m_oAnimDictionary, m_bAnimated, m_hAnim);
  // The hex steps its animated body itself, so that its kind can turn bones before the skinning.
  if (m_bAnimated && m_pBody) {
    auto* body = static_cast<zCAnimGraphic3dObject*>(m_pBody);
    body->SetSteppedByOwner(true);
    // Until the first step both palettes hold the bind pose.
    if (body->GetSkeleton()) body->GetSkeleton()->CopyBindMatrices(m_oSecondPalette);
  }
  if (m_pBody) m_pBodyNode->AddObject(m_pBody);
  zCTResourceRef<zCMaterial>& material = settings->m_rMaterialRef;
  if (!material.IsNull()) {
    if (!material.IsBound()) material.Bind();
    m_oMaterialOverride.m_hMaterial = material.GetHandle();
  }
  m_oMaterialOverride.m_uInUse = 1;
  zCShaderParamSet& normal = m_oMaterialOverride.m_oPxParams;
  m_pAlimParam = normal.AddFloatParam(zMakeShaderParamName("u_inAlim"_zl));
  m_pAlimParam->Set(0.0f);
  m_pImpactRatioParam = normal.AddFloatParam(zMakeShaderParamName("u_inImpactRatio"_zl));
  m_pImpactRatioParam->Set(0.0f);
  m_pImpactColorParam = normal.AddVec4Param(zMakeShaderParamName("u_inImpactColor"_zl));
  m_pImpactColorParam->Set(ToVec4(kWhite));

  // A library without the hologram material reports it once; the ghost then shows the normal look.
  if (m_pLibrary) {
    zCTResourceRef<zCMaterial>* hologram = m_pLibrary->GetMaterial(kHologramMaterial);
    if (hologram && !hologram->IsNull()) {
      if (!hologram->IsBound()) hologram->Bind();
      // A material that never loaded would stand in for the body's own and hide it.
      const zCMaterial* loaded = hologram->Peek();
      if (loaded && loaded->IsLoaded()) m_oGhostOverride.m_hMaterial = hologram->GetHandle();
      else hologram->FailUnresolved("the ghost shows the body's own look");
    }
  }
  m_oGhostOverride.m_uInUse = 1;
  m_pMainColorParam = m_oGhostOverride.m_oPxParams.AddVec4Param(zMakeShaderParamName("u_maincolor"_zl));
  m_pMainColorParam->Set(ToVec4(kGreen));
  SetOverride(m_pBody, &m_oMaterialOverride);

  if (!m_pLibrary) return;
  zCMaterialOverride* overlay = m_pLibrary->GetMaterialOverride(0);
  const auto create = [&](zCVhManualMesh& mesh, zI3dGraphNode* parent, zInt32 iMaterial, const zCStringView& name) {
    const zCTResourceRef<zCMaterial>* meshMaterial = m_pLibrary->GetMaterial(iMaterial);
    if (meshMaterial && !meshMaterial->IsNull()) mesh.Create(parent, *meshMaterial, name, overlay);
  };
  create(m_oLifeMesh, m_pRootNode, kLifeGaugeMaterial, "HexLifeMesh"_zl);
  create(m_oLifeBackMesh, m_pRootNode, kLifeGaugeBackMaterial, "HexLifeBackMesh"_zl);
  create(m_oSecondaryGaugeMesh, m_pRootNode, kLifeGaugeMaterial, "HexSecondaryGaugeMesh"_zl);
  create(m_oSecondaryGaugeBackMesh, m_pRootNode, kLifeGaugeBackMaterial, "SecondaryGaugeBackMesh"_zl);
  create(m_oHexMesh, m_pRootNode, kHexagonMaterial, "HexMesh"_zl);
  for (zCVhShipHexExt* ext : m_apExt) create(ext->m_oManualMesh, ext->m_pMesh, kHexagonMaterial, "HexExtMesh"_zl);
}

void zCVhShipHex::ReleaseLooks() {
  // A listener may still read the hex: it hears first, and once.
  zCTArray<zSReleaseListener> listeners;
  std::swap(listeners, m_apReleaseListeners);
  for (const zSReleaseListener& listener : listeners) {
    if (listener.m_pfnCallback) listener.m_pfnCallback(listener.m_pObject, this);
  }
  m_oSecondaryGaugeMesh.Clear();
  m_oSecondaryGaugeBackMesh.Clear();
  m_oLifeMesh.Clear();
  m_oLifeBackMesh.Clear();
  for (zCVhShipHexExt* ext : m_apExt) ext->m_oManualMesh.Clear();
  m_oHexMesh.Clear();
  // The body is the hex's own: taken off its node before the nodes, which free what they hold.
  if (m_pBody && m_pBodyNode) m_pBodyNode->RemoveObject(m_pBody);
  for (zCVhShipHexExt* ext : m_apExt) {
    if (!ext->m_pMesh) continue;
    if (ext->m_pMesh->GetParent()) ext->m_pMesh->Detach(ext->m_pMesh->GetParent());
    delete ext->m_pMesh;
    ext->m_pMesh = nullptr;
  }
  if (m_pBodyNode) {
    if (m_pBodyNode->GetParent()) m_pBodyNode->Detach(m_pBodyNode->GetParent());
    delete m_pBodyNode;
    m_pBodyNode = nullptr;
  }
  delete m_pBody;
  m_pBody = nullptr;
  m_bAnimated = false;
  m_oSecondPalette.Init();
  m_hAnim.Release();
  for (zCMaterialOverride* over : {&m_oMaterialOverride, &m_oGhostOverride}) {
    over->m_oPxParams.Clear();
    over->m_hMaterial.Release();
    over->m_uInUse = 0;
  }
  m_pAlimParam = m_pImpactRatioParam = nullptr;
  m_pImpactColorParam = m_pMaskMatrixParam = m_pMaskColorParam = m_pMainColorParam = nullptr;
  m_pMaskOffsetParam = nullptr;
  m_pTexPatParam = nullptr;
}

void zCVhShipHex::AttachMaskParams() {
  if (!m_pShip || !m_oMaterialOverride.m_uInUse) return;
  zCShaderParamSet& normal = m_oMaterialOverride.m_oPxParams;
  const zFloat* m = m_pShip->m_afMaskInverse;
  m_pMaskMatrixParam = normal.AddVec4Param(zMakeShaderParamName("u_inMaskMatrix"_zl));
  m_pMaskMatrixParam->Set(zCVec4(m[0], m[1], m[2], m[3]));
  m_pMaskOffsetParam = normal.AddVec2Param(zMakeShaderParamName("u_inMaskOffset"_zl));
  m_pMaskOffsetParam->Set(m_pShip->m_v2MaskOrigin);
  m_pTexPatParam = normal.AddTextureParam(zMakeShaderParamName("u_inTexPat"_zl));
  m_pMaskColorParam = normal.AddVec4Param(zMakeShaderParamName("u_inMaskColor"_zl));
  if (zCVhShipSettings* design = const_cast<zCVhShipSettings*>(m_pShip->m_pSettings)) {
    zCTResourceRef<zCTexture>& mask = design->m_rMaskTex;
    if (!mask.IsNull() && !mask.IsBound()) mask.Bind();
    m_pTexPatParam->Set(mask.GetHandle());
    m_pMaskColorParam->Set(ToVec4(design->m_oMaskColor));
  } else {
    m_pMaskColorParam->Set(ToVec4(kWhite));
  }
}

void zCVhShipHex::UpdateAlim(const zSTimePair& time) {
  m_fAlimRate = kAlimRate;
  const zFloat step = m_fAlimRate * time.m_fDt;
  if (std::fabs(m_fAlimTarget - m_fAlim) <= step) m_fAlim = m_fAlimTarget;
  else m_fAlim += m_fAlimTarget > m_fAlim ? step : -step;
  if (!m_pAlimParam) return;
  zFloat glow = m_pShip ? m_pShip->m_fGlowFactor : 1.0f;
  const bool blink = std::any_of(m_apAbilityRt.begin(), m_apAbilityRt.end(), [this](const zCVhShipHexSpecialAbilityRt* rt) {
    return rt && rt->m_pAbilitySettings && rt->m_pAbilitySettings->m_bPassive && rt->m_pAbilitySettings->m_bPassiveBlink && IsAbilityUsable(*rt);
  });
  if (blink && m_pShip) glow = m_pShip->m_fBlinkGlowFactor;
  m_pAlimParam->Set(m_fAlim * glow);
}

void zCVhShipHex::UpdateImpactGlow(const zSTimePair& time) {
  zCColor colour = kWhite;
  if (m_bInvulnerable) {
    m_fImpactIntensity = kInvulnerableFlash;
    colour = kGold;
  }
  const zFloat c = m_fImpactIntensity;
  const bool selected = m_bSelected || m_bPopupOpen;
  zFloat ratio = 0.0f;
  if (c > 0.0f || selected || m_bMarked) {
    const zFloat t = m_pShip ? m_pShip->m_fClock : 0.0f;
    zFloat e = 0.0f;
    if (selected) {
      colour = IsOnPlayerShip() ? kCyan : kRed;
      e = m_bPopupOpen ? 0.5f + 0.4f * std::fabs(std::sin(t)) : 0.9f;
    } else if (m_bMarked) {
      colour = kGreen;
      e = 0.2f + 0.7f * std::fabs(std::sin(2.0f * t));
    }
    ratio = std::min(1.0f, c / kFullFlash + e);
    m_fImpactIntensity = std::max(0.0f, c - time.m_fDt);
  }
  if (m_pImpactRatioParam) m_pImpactRatioParam->Set(ratio);
  if (m_pImpactColorParam) m_pImpactColorParam->Set(ToVec4(colour));
}

void zCVhShipHex::UpdateGhost() {
  if (m_pMainColorParam && m_bGhost) m_pMainColorParam->Set(ToVec4(m_oGhostColour));
  SetOverride(m_pBody, m_bGhost ? &m_oGhostOverride : &m_oMaterialOverride);
}

void zCVhShipHex::ShowHighlight(const zCColor& colour) {
  m_oHighlight = colour;
  m_bHighlighted = true;
  zCMatrix4 lifted;
  zCMatrix4::SetTranslationMatrix(lifted, zCVec3(0.0f, kRingLift, 0.0f));
  if (m_oHexMesh.HasGeometry()) m_oHexMesh.BuildHexRing(colour, lifted, kRingInner, kRingOuter);
  for (zCVhShipHexExt* ext : m_apExt) {
    if (ext->m_oManualMesh.HasGeometry())
      ext->m_oManualMesh.BuildHexRing(colour, ext->m_bActive ? lifted : zCMatrix4::Identity, kRingInner, kRingOuter);
  }
}

void zCVhShipHex::HideHighlight() {
  m_bHighlighted = false;
  if (m_oHexMesh.HasGeometry()) m_oHexMesh.ClearGeometry();
  for (zCVhShipHexExt* ext : m_apExt) {
    if (ext->m_oManualMesh.HasGeometry()) ext->m_oManualMesh.ClearGeometry();
  }
}

void zCVhShipHex::PlayAnimation(const zCResourceHandle& animation, bool bLoop) {
  PlayAnimation(static_cast<zCAnimation*>(const_cast<zCResourceHandle&>(animation).Peek()), bLoop);
}

void zCVhShipHex::PlayAnimation(zCAnimation* animation, bool bLoop) {
  auto* body = m_bAnimated ? static_cast<zCAnimGraphic3dObject*>(m_pBody) : nullptr;
  if (body && animation) body->Play(animation, bLoop);
}

void zCVhShipHex::StepBody(const zSTimePair& time) {
  auto* body = m_bAnimated ? static_cast<zCAnimGraphic3dObject*>(m_pBody) : nullptr;
  if (!body || !body->AdvancePose(&time)) return;
  if (m_bSecondPalette && body->GetSkeleton()) body->GetSkeleton()->ComputeBoneMatrices(body->GetWorkingPose(), m_oSecondPalette);
  PreSkinUpdate(time);
  body->SkinPose();
  PostSkinUpdate(time);
}

zSBonePosePair* zCVhShipHex::GetBodyPose() {
  auto* body = m_bAnimated ? static_cast<zCAnimGraphic3dObject*>(m_pBody) : nullptr;
  return body ? &body->GetWorkingPose() : nullptr;
}

zInt32 zCVhShipHex::FindBodyBone(const zCStringView& name) const {
  const auto* body = m_bAnimated ? static_cast<const zCAnimGraphic3dObject*>(m_pBody) : nullptr;
  const zCSkeleton* skeleton = body ? body->GetSkeleton() : nullptr;
  return skeleton ? skeleton->FindBoneIndex(name) : -1;
}

const zSBoneMatrices* zCVhShipHex::GetBodyPalette() const {
  const auto* body = m_bAnimated ? static_cast<const zCAnimGraphic3dObject*>(m_pBody) : nullptr;
  return body ? &body->GetBoneMatrices() : nullptr;
}
