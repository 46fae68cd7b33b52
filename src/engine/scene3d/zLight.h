#pragma once
// The light nodes of a scene graph: omni, spot and directional lights on a common base. An attached
// light keeps itself at the head of its scene graph's list of its kind.

#include "common/core/zNodeList.h"
#include "common/core/zString.h"
#include "common/math/zColor.h"
#include "common/math/zFrustum.h"
#include "engine/render/zLmSettings.h"
#include "engine/scene3d/z3dGraphNode.h"

class zC3dLightBase;

// The lights of one kind of a scene graph; it links them, never owns them.
class zC3dLightList : public zCTIntrusiveList<zC3dLightBase> {
 public:
  ~zC3dLightList();
};

class zC3dLightBase : public zCBasic3dGraphNode {
  Z_REFLECT_OBJECT(zC3dLightBase, zCBasic3dGraphNode, 0x150d7c2, abstract)
  Z_REFLECT_MEMBERS

 public:
  static void StaticConstructor(zCMetaClass* meta);

  zC3dLightBase() = default;
  // Leaves its list when destroyed while still linked.
  ~zC3dLightBase() override;

  // At the head of the scene graph's list of its kind; the list's count grows.
  void OnAttached() override;
  // Out of that list, the links cleared.
  void OnDetaching() override;

  // True when the light cannot reach anything inside the frustum.
  virtual bool IsCulled(const zCFrustum& frustum) const = 0;
  // Older name used by the shadow layers.
  bool IsOutsideFrustum(const zCFrustum& frustum) const { return IsCulled(frustum); }

  zUInt32 m_uReserved = 0;
  zCColor m_cColor{1.0f, 1.0f, 1.0f, 1.0f};
  zFloat m_fAmbientIntensity = 0.0f;
  zFloat m_fDiffuseIntensity = 1.0f;
  zFloat m_fSpecularPower = 1.0f;
  zFloat m_fSpecularIntensity = 1.0f;
  bool m_bCastsShadows = false;
  zUInt8 m_bReserved = 0;
  zUInt32 m_uShadowMode = 0;      // 0 normal, 1 shadow only, 2 shadow after all lights
  zUInt32 m_uShadowMapFactor = 1;
  zCString m_sName;               // a named light lights only the view layer of that name
  bool m_bShadowMask = false;
  zCVec3 m_v3MaskAxis;
  zCVec3 m_v3MaskApex;
  zFloat m_fMaskAngle = 0.0f;

  // Links of the scene graph's list; all null while detached.
  zC3dLightBase* m_pNext = nullptr;
  zC3dLightBase* m_pPrev = nullptr;
  zC3dLightList* m_pOwner = nullptr;

 protected:
  // The scene graph's list of this kind.
  virtual zC3dLightList* ListOf(zCSceneGraph& graph) const = 0;
};

class zC3dOmniLight : public zC3dLightBase {
  Z_REFLECT_OBJECT(zC3dOmniLight, zC3dLightBase, 0x16ac, concrete)
  Z_REFLECT_MEMBERS

 public:
  static void StaticConstructor(zCMetaClass* meta);
  zC3dOmniLight() = default;
  zC3dOmniLight(const zC3dOmniLight&) = delete;
  zC3dOmniLight& operator=(const zC3dOmniLight&) = delete;

  // The sphere of radius m_fDistMax about the world position wholly outside one plane.
  bool IsCulled(const zCFrustum& frustum) const override;

  zFloat m_fDistMin = 0.0f;
  zFloat m_fDistMax = 20.0f;

 protected:
  zC3dLightList* ListOf(zCSceneGraph& graph) const override;
};

// A new omni light with the class's defaults, detached.
zC3dOmniLight* zNewOmniLight();

class zC3dSpotLight : public zC3dLightBase {
  Z_REFLECT_OBJECT(zC3dSpotLight, zC3dLightBase, 0x150fa04, concrete)
  Z_REFLECT_MEMBERS

 public:
  static void StaticConstructor(zCMetaClass* meta);
  zC3dSpotLight() = default;
  zC3dSpotLight(const zC3dSpotLight&) = delete;
  zC3dSpotLight& operator=(const zC3dSpotLight&) = delete;

  // The sphere bounding the cone (apex at the world position, axis along the unit third row of the
  // world matrix) wholly outside one plane.
  bool IsCulled(const zCFrustum& frustum) const override;
  // The unit axis the cone points along.
  zCVec3 GetAxis() const;

  zFloat m_fDistMin = 0.0f;
  zFloat m_fDistMax = 20.0f;
  zFloat m_fAngleMax = 0.9817477f;  // 5 pi / 16

 protected:
  zC3dLightList* ListOf(zCSceneGraph& graph) const override;
};

class zC3dDirectionalLight : public zC3dLightBase {
  Z_REFLECT_OBJECT(zC3dDirectionalLight, zC3dLightBase, 0x16cc9d0, concrete)

 public:
  static void StaticConstructor(zCMetaClass* meta);
  zC3dDirectionalLight() = default;
  zC3dDirectionalLight(const zC3dDirectionalLight&) = delete;
  zC3dDirectionalLight& operator=(const zC3dDirectionalLight&) = delete;

  // Parallel light reaches everywhere.
  bool IsCulled(const zCFrustum&) const override { return false; }

  zFloat m_fExtent = 100.0f;
  zFloat m_fNear = 1.0f;
  zFloat m_fFar = 100.0f;

 protected:
  zC3dLightList* ListOf(zCSceneGraph& graph) const override;
};
