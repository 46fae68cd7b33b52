#pragma once
// Light components: give any game object a light. A component keeps the light's saved settings and
// embeds one light node, which it fills from those settings and hangs under the root of its scene's
// scene graph when the light is first shown after registering; hiding only clears the node's visible
// flag, unregistering takes the node down again. Masks pushed by shadow-mask objects stack: the last
// one pushed is the cone on the node.

#include "common/core/zArray.h"
#include "common/core/zString.h"
#include "common/math/zColor.h"
#include "common/math/zQuaternion.h"
#include "common/math/zVec.h"
#include "engine/game/zGoComponent.h"
#include "engine/scene3d/zLight.h"

class zCGameObject;

// One shadow mask put in force on a light: the cone and the object that pushed it.
struct zSShadowMaskEntry {
  bool m_bPresent = false;
  zCVec3 m_v3Axis;  // unit direction of the cone's axis
  zCVec3 m_v3Apex;
  zFloat m_fHalfAngle = 0.0f;  // radians
  const zCGameObject* m_pOwner = nullptr;
};

class zCGoCptLightBase : public zCGoComponent {
  Z_REFLECT_OBJECT(zCGoCptLightBase, zCGoComponent, 0x150d5f2, abstract)
  Z_REFLECT_MEMBERS

 public:
  // Label "Base light component", its icon, version 1.9.
  static void StaticConstructor(zCMetaClass* meta);

  zCGoCptLightBase() = default;
  zCGoCptLightBase(const zCGoCptLightBase&) = delete;
  zCGoCptLightBase& operator=(const zCGoCptLightBase&) = delete;

  // Fields gated by the stored minor; older data's conversions are in the member list. Data that
  // cannot be read is reported once per load.
  bool Serialize(zISerializer& serializer) override;
  // Shown when m_bVisibleOnStart is set, which on the first showing fills and attaches the node.
  void Register() override;
  // The node is detached and forgotten, not destroyed: it stays a member.
  void Unregister() override;
  // With details, the forced render layer's name at the owner's position.
  bool DrawSelection(zIDebugDrawer& drawer, const zSGoDrawParams& params) override;

  // The embedded node refreshed from the component and the owner.
  virtual zC3dLightBase* GetLight3d() = 0;
  // What a kind does with its node when the component lets it go.
  virtual void ReleaseLight3d(zC3dLightBase* node) = 0;

  // Showing without a node fills and attaches it (ShowLight3d); otherwise only the node's visible
  // flag changes, marking it dirty when it does. Answers the current node.
  zC3dLightBase* SetLightVisible(bool visible);
  void ShowLight3d();

  // The entry goes on top of the stack; with a node, its cone is the node's mask at once.
  void PushShadowMask(const zSShadowMaskEntry& entry, const zCGameObject* owner);
  // The first entry of the owner leaves the stack; the node takes the new top, or no mask.
  void RemoveShadowMask(const zCGameObject* owner);

  // Each writes the component's field and, when there is a node, the node's.
  void SetSpecPower(zFloat value);
  void SetSpecIntensity(zFloat value);
  void SetAmbientIntensity(zFloat value);
  void SetDiffuseIntensity(zFloat value);

  zFloat m_fSpecPower = 10.0f;
  zFloat m_fSpecIntensity = 10.0f;
  zFloat m_fAmbientIntensity = 0.0f;
  zFloat m_fDiffuseIntensity = 1.0f;
  bool m_bVisibleOnStart = true;
  bool m_bCastsShadow = false;
  bool m_bNoLightCulling = false;
  bool m_bLightOutOfShadow = true;
  zUInt32 m_uShadowMapFactor = 1;
  zCColor m_cColor{1.0f, 1.0f, 1.0f, 1.0f};
  zCString m_sForceRenderLayerName;

 protected:
  // The owner's edited position; the origin without an owner.
  zCVec3 GetOwnerPosition() const;
  // The icon at the node, then the kind's shapes when details are asked for.
  void DrawIconAtNode(zIDebugDrawer& drawer, const zC3dLightBase& node) const;

 private:
  void ApplyShadowMask();

  zC3dLightBase* m_pCurrentNode = nullptr;
  zCTArray<zSShadowMaskEntry> m_aShadowMasks;
};

class zCGoCptOmniLight : public zCGoCptLightBase {
  Z_REFLECT_OBJECT(zCGoCptOmniLight, zCGoCptLightBase, 0x4143c9, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Omni light component", its icon, version 1.2, the four properties.
  static void StaticConstructor(zCMetaClass* meta);

  bool Serialize(zISerializer& serializer) override;
  // After the base's own mappings, the older class name "zCGoCptLight" is this class.
  bool AcceptStoredClass(zSStoredClassInfo* info) override;
  bool DrawSelection(zIDebugDrawer& drawer, const zSGoDrawParams& params) override;
  // The selection with details while the scene plays.
  void DrawDebug(zIDebugDrawer& drawer) override;

  // Distances radius -/+ falloff; the node at the owner's position plus the offset.
  zC3dLightBase* GetLight3d() override;
  void ReleaseLight3d(zC3dLightBase* node) override {}

  const zCVec3& GetTranslation() const { return m_v3Translation; }
  void SetTranslation(const zCVec3& position);
  const zCVec3& GetPosOffset() const { return m_v3PosOffset; }
  // The node moves to the owner's position plus the offset; the translation stays.
  void SetPosOffset(const zCVec3& offset);
  zFloat GetRadius() const { return m_fRadius; }
  // Neither clamps.
  void SetRadius(zFloat radius);
  zFloat GetFalloff() const { return m_fFalloff; }
  void SetFalloff(zFloat falloff);

  zC3dOmniLight m_oLight;
  zCVec3 m_v3Translation = zCVec3::Zero;
  zCVec3 m_v3PosOffset = zCVec3::Zero;
  zFloat m_fRadius = 5.0f;
  zFloat m_fFalloff = 0.0f;

 private:
  void WriteDistances();
};

class zCGoCptSpotLight : public zCGoCptLightBase {
  Z_REFLECT_OBJECT(zCGoCptSpotLight, zCGoCptLightBase, 0x150f826, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Spot light component", its icon, version 1.3, the properties (the two shadow switches
  // in the group "Shadow").
  static void StaticConstructor(zCMetaClass* meta);

  zCGoCptSpotLight();

  bool Serialize(zISerializer& serializer) override;
  bool DrawSelection(zIDebugDrawer& drawer, const zSGoDrawParams& params) override;
  // Always the selection with details.
  void DrawDebug(zIDebugDrawer& drawer) override;

  // Distances distance -/+ falloff, the angle, the owner's position, the rotation, visible, the
  // shadow mode.
  zC3dLightBase* GetLight3d() override;
  // Hidden: a spot light left in a graph must not shine.
  void ReleaseLight3d(zC3dLightBase* node) override { node->SetVisible(false); }

  const zCVec3& GetTranslation() const { return m_v3Translation; }
  void SetTranslation(const zCVec3& position);
  const zCQuaternion& GetRotation() const { return m_qRotation; }
  void SetRotation(const zCQuaternion& rotation);
  zFloat GetDistance() const { return m_fDistance; }
  // Never below the falloff.
  void SetDistance(zFloat distance);
  zFloat GetDistanceFalloff() const { return m_fDistanceFalloff; }
  // 0 for a value not above 0, else never beyond the distance.
  void SetDistanceFalloff(zFloat falloff);
  zFloat GetAngleMax() const { return m_fAngleMax; }
  void SetAngleMax(zFloat angle);
  bool GetShadowOnly() const { return m_bShadowOnly; }
  void SetShadowOnly(bool value);
  bool GetShadowAfterAllLights() const { return m_bShadowAfterAllLights; }
  void SetShadowAfterAllLights(bool value);

  zFloat m_fDistance = 10.0f;
  zFloat m_fDistanceFalloff = 0.0f;
  // Saved and loaded only: the node has no inner cone.
  zFloat m_fAngleMin = 0.19634955f;  // pi / 16
  zFloat m_fAngleMax = 0.3926991f;   // pi / 8
  bool m_bShadowOnly = false;
  bool m_bShadowAfterAllLights = false;
  zC3dSpotLight m_oLight;
  zCQuaternion m_qRotation = zCQuaternion::Identity;
  zCVec3 m_v3Translation = zCVec3::Zero;

 private:
  void WriteDistances();
  // 2 after all lights, else 1 shadow only, else 0.
  zUInt32 GetShadowMode() const;
};

class zCGoCptDirectionnalLight : public zCGoCptLightBase {
  Z_REFLECT_OBJECT(zCGoCptDirectionnalLight, zCGoCptLightBase, 0x16cc89e, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Directionnal light component", its icon, version 1.2, the four properties.
  static void StaticConstructor(zCMetaClass* meta);

  bool Serialize(zISerializer& serializer) override;
  bool DrawSelection(zIDebugDrawer& drawer, const zSGoDrawParams& params) override;
  // The selection without details.
  void DrawDebug(zIDebugDrawer& drawer) override;

  // The owner's position, the rotation, the lit box.
  zC3dLightBase* GetLight3d() override;
  void ReleaseLight3d(zC3dLightBase* node) override {}

  const zCVec3& GetTranslation() const { return m_v3Translation; }
  void SetTranslation(const zCVec3& position);
  const zCQuaternion& GetRotation() const { return m_qRotation; }
  void SetRotation(const zCQuaternion& rotation);
  zFloat GetExtent() const { return m_fExtent; }
  void SetExtent(zFloat extent);
  zFloat GetNear() const { return m_fNear; }
  void SetNear(zFloat value);
  zFloat GetFar() const { return m_fFar; }
  void SetFar(zFloat value);

  zC3dDirectionalLight m_oLight;
  zCVec3 m_v3Translation = zCVec3::Zero;
  zCQuaternion m_qRotation = zCQuaternion::Identity;
  zFloat m_fExtent = 100.0f;
  zFloat m_fNear = 1.0f;
  zFloat m_fFar = 250.0f;
};
