#pragma once
// Light game objects. The base light object keeps its own edited position and rotation, one light
// component of its kind, a lens-flare runtime component that shows a flare at the light (or at
// another object) and the camera's switch: a light shines only while its object is visible and the
// active camera has not switched it off. The kinds place their component and its node at the
// object's transform. The older "Engine light" carries all three components at once.

#include "common/math/zQuaternion.h"
#include "common/math/zVec.h"
#include "engine/components/zGoCptLensFlare.h"
#include "engine/components/zGoCptLight.h"
#include "engine/game/zGameObject.h"
#include "engine/scene/zStateStore.h"

// What the state save keeps of a light object: whether it is shown.
class zCGoStateBaseLight : public zIGoState {
  Z_REFLECT_OBJECT(zCGoStateBaseLight, zIGoState, 0x6ad825a, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Base Light State", the field.
  static void StaticConstructor(zCMetaClass* meta);
  bool Serialize(zISerializer& serializer) override;

  bool m_bVisible = false;
};

class zCBaseLightGo : public zCGameObject {
  Z_REFLECT_OBJECT(zCBaseLightGo, zCGameObject, 0x19da502, abstract)
  Z_REFLECT_MEMBERS

 public:
  // Label "Light base", category "Render", version 1.4, the script methods.
  static void StaticConstructor(zCMetaClass* meta);

  // The light component belongs to the derived object, which adds it after the lens flare.
  explicit zCBaseLightGo(zCGoCptLightBase& light);

  // Position and rotation only in the data pass; then the lens flare, its offset, its switch and
  // the object it is shown at.
  bool Serialize(zISerializer& serializer) override;
  // The light component takes the start wish and is shown by the visible flag alone.
  void Register() override;
  void PostRegister() override;
  void Unregister() override;
  // An unresolvable flare position (one not ending in ':') is an error.
  void Validate(zInt32 mode, zCValidationReport* report) override;
  void SetVisible(bool visible) override;
  bool IsLightSource() const override { return true; }
  // Shining: the components' drawing. Otherwise the light component's class icon at the run-time
  // position, in mode 1 when the camera switched it off, 2 when it is hidden.
  void DrawDebug(zIDebugDrawer& drawer) override;
  // Half-size 0.25 around the position.
  void GetBounds(zSBounds& bounds) const override;
  void SetVisibleOnStart(bool visible) override;
  zCVec3 GetPosition() const override { return m_v3Position; }
  zCQuaternion GetRotation() const override { return m_qRotation; }
  zCMetaClass* GetStateMetaClass() const override;
  void SaveState(zISerializable* state) override;
  void ApplyState(zISerializable* state) override;

  // The camera's switch; a change updates the light.
  void SetCameraVisibility(bool visible) override;
  bool GetCameraVisibility() const override { return m_bCameraVisible; }
  // The light and its flare follow "visible and not switched off by the camera".
  void UpdateVisibility();

  zCGoCptLightBase& GetLightComponent() const;

  zBool Sc_IsLightVisible() { return IsVisible(); }
  void Sc_SetLightVisible(zBool visible) { SetVisible(visible); }
  void Sc_ToggleLightVisibility() { SetVisible(!IsVisible()); }
  void Sc_HideLight() { SetVisible(false); }
  void Sc_ShowLight() { SetVisible(true); }
  void Sc_SetDiffuseIntensity(zFloat value) { m_pLight->SetDiffuseIntensity(value); }
  void Sc_SetAmbientIntensity(zFloat value) { m_pLight->SetAmbientIntensity(value); }
  void Sc_SetSpecularIntensity(zFloat value) { m_pLight->SetSpecIntensity(value); }
  void Sc_SetSpecularPower(zFloat value) { m_pLight->SetSpecPower(value); }

  zCVec3 m_v3Position = zCVec3::Zero;
  zCQuaternion m_qRotation = zCQuaternion::Identity;
  zCGoCptLensFlareRuntime m_oLensFlare;
  zCVec3 m_v3LensFlareOffset = zCVec3::Zero;
  zCTGoPtr<zCGameObject> m_oLensFlarePosition;
  bool m_bApplyLensFlareOffset = false;

 private:
  static void FillFlarePlacement(void* object, zSLensFlarePlacement& out);

  bool m_bCameraVisible = true;  // not saved
  zCGoCptLightBase* m_pLight;
};

class zCOmniLightGo : public zCBaseLightGo {
  Z_REFLECT_OBJECT(zCOmniLightGo, zCBaseLightGo, 0x19da3ca, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Omni light", its icon, the script methods.
  static void StaticConstructor(zCMetaClass* meta);
  zCOmniLightGo();

  bool Serialize(zISerializer& serializer) override;
  // Then the component and its node at the position (plus the component's offset).
  void Register() override;
  void SetPosition(const zCVec3& position) override;
  // Stored only: an omni light has no direction.
  void SetRotation(const zCQuaternion& rotation) override { m_qRotation = rotation; }
  zCVec3 GetPos() const override { return m_oOmni.GetTranslation(); }
  void SetPos(const zCVec3& position) override { m_oOmni.SetTranslation(position); }
  zCQuaternion GetRot() const override { return zCQuaternion::Identity; }
  void SetRot(const zCQuaternion&) override {}
  void GetSecondAxisMask(bool mask[3]) const override { mask[0] = mask[1] = mask[2] = false; }

  void Sc_SetFalloff(zFloat distance) { m_oOmni.SetFalloff(distance); }
  void Sc_SetRadius(zFloat distance) { m_oOmni.SetRadius(distance); }

  zCGoCptOmniLight m_oOmni;
};

// The spot and directional kinds: their light component turns with the object, and its node with it.
// Not a reflected class: each kind names zCBaseLightGo as its parent.
template <class C>
class zCTTurningLightGo : public zCBaseLightGo {
 public:
  explicit zCTTurningLightGo(C& light) : zCBaseLightGo(light) {}

  // Then the component and its node at the position and rotation.
  void Register() override {
    zCBaseLightGo::Register();
    GetTurningLight().SetTranslation(m_v3Position);
    GetTurningLight().SetRotation(m_qRotation);
  }
  void SetPosition(const zCVec3& position) override {
    m_v3Position = position;
    GetTurningLight().SetTranslation(position);
  }
  void SetRotation(const zCQuaternion& rotation) override {
    m_qRotation = rotation;
    GetTurningLight().SetRotation(rotation);
  }
  zCVec3 GetPos() const override { return GetTurningLight().GetTranslation(); }
  void SetPos(const zCVec3& position) override { GetTurningLight().SetTranslation(position); }
  zCQuaternion GetRot() const override { return GetTurningLight().GetRotation(); }
  void SetRot(const zCQuaternion& rotation) override { GetTurningLight().SetRotation(rotation); }

 private:
  C& GetTurningLight() const { return static_cast<C&>(GetLightComponent()); }
};

class zCSpotLightGo : public zCTTurningLightGo<zCGoCptSpotLight> {
  Z_REFLECT_OBJECT(zCSpotLightGo, zCBaseLightGo, 0x19da440, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Spot light", its icon, the script methods.
  static void StaticConstructor(zCMetaClass* meta);
  zCSpotLightGo();

  bool Serialize(zISerializer& serializer) override;

  void Sc_SetDistanceFalloff(zFloat distance) { m_oSpot.SetDistanceFalloff(distance); }
  void Sc_SetDistance(zFloat distance) { m_oSpot.SetDistance(distance); }
  // Both in degrees. The inner angle reaches only the component: the node has no inner cone.
  void Sc_SetAngleMin(zFloat angle);
  void Sc_SetAngleMax(zFloat angle);

  zCGoCptSpotLight m_oSpot;
};

class zCDirectionnalLightGo : public zCTTurningLightGo<zCGoCptDirectionnalLight> {
  Z_REFLECT_OBJECT(zCDirectionnalLightGo, zCBaseLightGo, 0x19da450, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Directional light", its icon, the script methods.
  static void StaticConstructor(zCMetaClass* meta);
  zCDirectionnalLightGo();

  bool Serialize(zISerializer& serializer) override;

  void Sc_SetNear(zFloat distance) { m_oDirectional.SetNear(distance); }
  void Sc_SetFar(zFloat distance) { m_oDirectional.SetFar(distance); }

  zCGoCptDirectionnalLight m_oDirectional;
};

// "Engine light": all three kinds of light at one place; the spot and directional ones start hidden.
class zCLightGo : public zCGameObject {
  Z_REFLECT_OBJECT(zCLightGo, zCGameObject, 0x53b4fc, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Engine light", its icon, version 1.3, not offered for creation.
  static void StaticConstructor(zCMetaClass* meta);
  zCLightGo();

  // Everything of its own in the data pass only.
  bool Serialize(zISerializer& serializer) override;
  // Then its position and rotation given to the components.
  void Register() override;
  void GetBounds(zSBounds& bounds) const override;
  zCVec3 GetPosition() const override { return m_v3Position; }
  // To the object and all three components.
  void SetPosition(const zCVec3& position) override;
  zCQuaternion GetRotation() const override { return m_qRotation; }
  // To the object and the spot and directional components.
  void SetRotation(const zCQuaternion& rotation) override;

  zCVec3 m_v3Position = zCVec3::Zero;
  zCGoCptOmniLight m_oOmni;
  zCGoCptSpotLight m_oSpot;
  zCGoCptDirectionnalLight m_oDirectional;
  zCQuaternion m_qRotation = zCQuaternion::Identity;
};

// "Light lens flare": a flare of its own that follows a light object. Every such object draws
// through one lens layer they share, made by the first to register and destroyed by the last to go.
class zCLightLensFlareGo : public zIImmaterialGo {
  Z_REFLECT_OBJECT(zCLightLensFlareGo, zIImmaterialGo, 0xd6001, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Light lens flare", its icon, category "Render", not offered for creation.
  static void StaticConstructor(zCMetaClass* meta);
  zCLightLensFlareGo();

  // The light pointer, then the flare component.
  bool Serialize(zISerializer& serializer) override;
  // Binds the light, then gives the flare the shared layer.
  void Register() override;
  void PostRegister() override;
  // The flare leaves the shared layer, which is released; the light is unbound.
  void Unregister() override;

  zCTGoPtr<zCBaseLightGo> m_oLight;
  zCGoCptLensFlare m_oFlare;

 private:
  static void FillFlarePlacement(void* object, zSLensFlarePlacement& out);

  bool m_bHoldsSharedLayer = false;
};

// The layer that every light lens-flare object draws through.
zCSharedLensLayer& zLightLensFlareLayer();
