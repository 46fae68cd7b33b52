#pragma once
// The draw record a render layer builds for every mesh part (or particle tank) it submits, what the
// drawing reads of the view, and the per-draw state the render module keeps between BeginObject,
// DrawItem and EndObject. The layers fill the record and the view's values; the render module only
// reads them.

#include "common/core/zArray.h"
#include "common/core/zTypes.h"
#include "common/math/zBox3.h"
#include "common/math/zColor.h"
#include "common/math/zMatrix4.h"
#include "common/math/zVec.h"

class zCMaterial;
class zCMaterialOverride;
class zCMeshBuffer;
class zCParticleTank;
class zCRenderTarget;
class zCShaderVariant;
class zCSkeleton;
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
  zCRenderTarget* m_apShadowMaps[4] = {nullptr, nullptr, nullptr, nullptr};
  // Skinning inputs of an animated object; any of them may be absent.
  const zCTArray<zCMatrix4>* m_pBoneMatrices = nullptr;  // one per skeleton bone, current pose
  const zCTArray<zUInt32>* m_pBoneIndices = nullptr;     // per mesh bone name; -1 when missing
  const zCSkeleton* m_pSkeleton = nullptr;
};

// What the object draws of a view read of it. The view layer fills it before its passes draw; the
// camera vectors and the view-projection follow from the two matrices (SetMatrices).
struct zSRenderViewContext {
  // The view and projection matrices, and what follows from them: view x projection, and the
  // camera's position, right, up and facing axes in the world.
  void SetMatrices(const zCMatrix4& view, const zCMatrix4& projection) {
    m_mView = view;
    zCMatrix4::MultiplyFull(view, projection, m_mViewProjection);
    zCMatrix4 camera;
    zCMatrix4::Invert(view, camera);
    m_v3CameraPos = camera.GetRow(3);
    m_v3CameraRight = camera.GetRow(0);
    m_v3CameraUp = camera.GetRow(1);
    m_v3ViewNormal = camera.GetRow(2);  // towards the viewer: the camera looks down its -Z
  }

  zCMatrix4 m_mView;
  zCMatrix4 m_mViewProjection;
  zCVec3 m_v3CameraPos;
  zCVec3 m_v3CameraRight{1.0f, 0.0f, 0.0f};
  zCVec3 m_v3CameraUp{0.0f, 1.0f, 0.0f};
  zCVec3 m_v3ViewNormal{0.0f, 0.0f, 1.0f};
  zUInt8 m_bUnlit = 0;  // the view draws every object without its lights
  zUInt8 m_bFog = 0;    // the view has fog settings with fog enabled
  zFloat m_fFogNear = 0.0f;
  zFloat m_fFogFar = 0.0f;
  zCColor m_cFogColor{0.0f, 0.0f, 0.0f, 0.0f};
  // Which parameter sets beyond the module's own reach the programs of this view.
  zUInt8 m_bGlobalParams = 1;
  zUInt8 m_bMaterialParams = 1;
  zUInt8 m_bOverrideParams = 1;
};

// The state of one object draw, made by the render layer for each object: BeginObject binds the
// variant and marks it bound; EndObject unbinds it.
struct zSRenderObjectState {
  zUInt32 m_uUserFlags = 0;  // the view's user-flag value
  zUInt8 m_bBound = 0;
  zCShaderVariant* m_pVariant = nullptr;
};
