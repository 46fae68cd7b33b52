#pragma once
// The draw record a render layer builds for every mesh part (or particle tank) it submits, and the
// per-draw state the render module keeps between BeginObject, DrawItem and EndObject. The layers
// fill the record; the render module only reads it.

#include "common/core/zArray.h"
#include "common/core/zTypes.h"
#include "common/math/zBox3.h"
#include "common/math/zMatrix4.h"
#include "engine/render/zParticle.h"

class zCMaterial;
class zCMaterialOverride;
class zCMeshBuffer;
class zCParticleTank;
class zCRenderTarget;
class zCShaderVariant;
class zCSkeleton;
struct zSShadowSlot;
struct zSRenderLightLists;  // a view layer's three light lists of the frame

struct zSRenderItem {
  zCMeshBuffer* m_pMeshBuffer = nullptr;
  zCParticleTank* m_pParticleTank = nullptr;
  zCMaterialOverride* m_pMaterialOverride = nullptr;
  zCMaterial* m_pMaterial = nullptr;
  zCMatrix4 m_mWorld;
  zCBox3 m_oBox;
  const zSRenderLightLists* m_pLights = nullptr;
  zUInt8 m_bSelfIllum = 0;
  zUInt8 m_bNoCull = 0;
  zUInt8 m_bFlag = 0;
  zUInt8 m_bReceivesShadows = 0;
  zUInt8 m_bCastsShadows = 0;
  // The slots of the shadows the object receives, in the order the casters were collected.
  const zSShadowSlot* m_apShadowMaps[4] = {nullptr, nullptr, nullptr, nullptr};
  // Skinning inputs of an animated object; any of them may be absent.
  const zCTArray<zCMatrix4>* m_pBoneMatrices = nullptr;  // one per skeleton bone, current pose
  const zCTArray<zUInt32>* m_pBoneIndices = nullptr;     // per mesh bone name; -1 when missing
  const zCSkeleton* m_pSkeleton = nullptr;
  // What the render module reads of the particle tank; whoever puts a tank in the record fills it
  // (zCParticleTank::FillRenderItem).
  zSParticleTankView m_oParticles;
};

// What the render module keeps of one object's draw between BeginObject, DrawItem and EndObject; the
// passes make one per draw record.
struct zSRenderObjectState {
  zInt32 m_iRenderVariant = 0;     // the drawing layer's, for the material's shader choice
  zUInt8 m_bRenderVariantFlag = 0;
  zUInt64 m_uVariantKey = 0;
  zCShaderVariant* m_pVariant = nullptr;
  // The object's shader gave no programs (missing, empty or not compiling): it is drawn plainly.
  zUInt8 m_bPlainFallback = 0;
  zUInt32 m_uUserFlags = 0;
  zFloat m_fLightFactor = 1.0f;  // the drawing context's: scales every light the object takes
};
