#pragma once
// The spot-light shadow mask: a box placed in front of a light object that limits the light to a
// cone from the light through the box, just wide enough to hold all of it. While the mask is in
// force its entry sits on the light component's mask stack (the last entry pushed is the cone on
// the node). A mask comes into force when it is activated (at start, by script or by its cine
// bloc) and when the camera it names becomes the scene's camera; moving it puts it in force again
// with its new shape.

#include "common/math/zVec.h"
#include "engine/cine/zDurationCineBloc.h"
#include "engine/components/zLightGo.h"
#include "engine/components/zMatrixGo.h"
#include "engine/game/zGoPtr.h"
#include "engine/golibrary/zCameraGameObject.h"

class zCCameraSceneContext;

// The largest half angle a mask gives: a right angle less a hundredth, so that the cone stays a cone.
inline constexpr zFloat kShadowMaskMaxHalfAngle = 1.5607964f;
// What a mask gives without a bound light: a quarter turn's half.
inline constexpr zFloat kShadowMaskUnboundHalfAngle = 0.7853982f;

class zCSpotLightShadowMaskGo : public zCMatrixGo {
  Z_REFLECT_OBJECT(zCSpotLightShadowMaskGo, zCMatrixGo, 0x19da503, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Spot shadow mask", its icon, category "Render", class flag 4, version 1.0, the members
  // and the two script methods.
  static void StaticConstructor(zCMetaClass* meta);

  zCSpotLightShadowMaskGo();
  // A mask that goes without unregistering takes itself away and leaves the camera context.
  ~zCSpotLightShadowMaskGo() override;

  // The matrix object's fields, the light, "m_bActiveOnStart", the camera, the half size.
  bool Serialize(zISerializer& serializer) override;
  // Listens to the scene's camera context, then binds the camera and the light by name.
  void Register() override;
  // Binds what Register could not bind yet (objects registered after the mask).
  void PostRegister() override;
  // Takes the mask away, lets both objects go and stops listening.
  void Unregister() override;
  // Activates the mask when it is active on start.
  void Start() override;
  void Stop() override;
  // The light, when bound, visible and not at the mask's centre: a white line to the centre.
  void DrawDebug(zIDebugDrawer& drawer) override;
  // The box from -half size to +half size under the matrix.
  void GetBounds(zSBounds& bounds) const override;
  // The oriented box; selected, also the light's own selection, the line and the cone; then the
  // camera's selection.
  void DrawSelection(zIDebugDrawer& drawer, const zSGoDrawParams& params) override;
  // The new place takes effect at once: the mask is put in force again, active or not.
  void SetPosition(const zCVec3& position) override;

  void Sc_Activate();
  void Sc_Deactivate();
  // What the cine bloc does at its start and end: the same as the script methods, without the
  // check of the active flag.
  void Activate();
  void Deactivate();
  // The camera context's switch listener: the mask's own camera puts it in force, another takes it
  // away.
  void OnCameraSwitched(zCCameraGameObject* camera);

  // The cone's half angle for the box as it stands now.
  zFloat ComputeHalfAngle() const;
  bool IsActive() const { return m_bActive; }

  zCVec3 m_v3HalfSize{1.0f, 1.0f, 1.0f};
  zCTGoPtr<zCBaseLightGo> m_pLight;
  zCTGoPtr<zCCameraGameObject> m_pCamera;
  bool m_bActiveOnStart = false;

 private:
  // Pushes the mask's entry (after taking away its own entry, so that a mask never holds two);
  // nothing without a light, or when the mask's centre is at the light.
  void PutInForce();
  void TakeAway();
  void StopListening();
  // The light's position and the mask's centre, when they are more than the proximity apart.
  bool GetConeAxis(const zCBaseLightGo& light, zCVec3& apex, zCVec3& axis, zFloat& length) const;

  bool m_bActive = false;
  bool m_bInForce = false;
  zCCameraSceneContext* m_pCameraContext = nullptr;
};

class zCSpotLightShadowMaskCineBloc : public zIDurationCineBloc {
  Z_REFLECT_OBJECT(zCSpotLightShadowMaskCineBloc, zIDurationCineBloc, 0x7fb0039, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Activate light shadow mask", its icon, version 1.0, the mask.
  static void StaticConstructor(zCMetaClass* meta);

  // One second.
  zCSpotLightShadowMaskCineBloc();
  zCSpotLightShadowMaskCineBloc(const zCSpotLightShadowMaskCineBloc&) = delete;

  bool Serialize(zISerializer& serializer) override;
  // The mask's name.
  void GetDebugName(zCString& out) const override;

  void Prepare() override;
  void Release() override;
  // The mask is activated for the bloc's length.
  void Begin(const zSTimePair& time) override;
  void End(const zSTimePair& time) override;

  zCTGoPtr<zCSpotLightShadowMaskGo> m_pShadowMask;
};
