#pragma once
// The small objects a run level places besides its level settings to shape what the run looks
// like: the camera settings (the level's run camera tuning, and a test view of the run while the
// level is edited), the space camera (a level camera that drifts and rolls slowly), the planet (a
// static mesh turning on its own axes) and the run light (a spot light that keeps its offset from
// the player's ship).

#include "common/math/zQuaternion.h"
#include "common/math/zVec.h"
#include "engine/components/zGoCptLight.h"
#include "engine/components/zStaticMeshGo.h"
#include "engine/game/zGameObject.h"
#include "engine/golibrary/zCameraGameObject.h"
#include "game/run/zVhRunCamera.h"

class zCVhRunManager;

class zCVhCameraSettingsGo : public zCGameObject {
  Z_REFLECT_OBJECT(zCVhCameraSettingsGo, zCGameObject, 0x9d804f, concrete)
  Z_REFLECT_MEMBERS

 public:
  // "Camera Settings", its icon, version 1.0, the test-camera rows and the run camera.
  static void StaticConstructor(zCMetaClass* meta);

  zCVhCameraSettingsGo();
  zCVhCameraSettingsGo(const zCVhCameraSettingsGo&) = delete;
  zCVhCameraSettingsGo& operator=(const zCVhCameraSettingsGo&) = delete;
  // A run manager still holding the run camera lets it go: the scene's camera context would
  // otherwise apply a freed modifier.
  ~zCVhCameraSettingsGo() override;

  // The game object's fields, then the run camera as a nested object.
  bool Serialize(zISerializer& serializer) override;
  // In a played scene the scene's run manager takes the run camera.
  void Start() override;
  // In a played scene the run manager lets the run camera go.
  void Stop() override;
  // In an edited scene the test camera is applied every frame.
  void Update(const zSTimePair* time) override;

  // The scene camera looks down at the test target from m_fCamHeight, tilted by the run camera's
  // angle, with the run camera's field of view.
  void ApplyTestCam();
  zFloat UI_GetTestCamPos() const { return m_fTestCamPos; }
  void UI_SetTestCamPos(zFloat fPosition) { m_fTestCamPos = fPosition; }
  // An editor button: reads false, and setting it applies the test camera once.
  bool UI_GetTestCam() const { return false; }
  void UI_SetTestCam(bool) { ApplyTestCam(); }

  zFloat m_fTestCamTargetX = 0.0f;
  zFloat m_fTestCamTargetY = 0.0f;
  // Along the track (z).
  zFloat m_fTestCamPos = 0.0f;
  zFloat m_fCamHeight = 100.0f;
  zCVhRunCamera m_oRunCamera;

 private:
  // The run manager that took the run camera at Start.
  zCVhRunManager* m_pStartedRunManager = nullptr;
};

class zCVhCameraGo : public zCCameraGameObject {
  Z_REFLECT_OBJECT(zCVhCameraGo, zCCameraGameObject, 0x670abcf, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Offsets into the noise for the three move and the three roll axes, so that no two axes follow
  // the same curve.
  static constexpr zFloat kMoveOffsets[3] = {50.0f, 0.0f, 10.0f};
  static constexpr zFloat kRollOffsets[3] = {13.0f, 50.0f, 131.0f};

  // "Space Camera", its icon, version 1.0, the four noise vectors in the group "Camera noise".
  static void StaticConstructor(zCMetaClass* meta);

  zCVhCameraGo() = default;
  zCVhCameraGo(const zCVhCameraGo&) = delete;
  zCVhCameraGo& operator=(const zCVhCameraGo&) = delete;

  // The camera's fields, then the four vectors.
  bool Serialize(zISerializer& serializer) override;
  // The camera's view, then the noise at the scene's time: the point looked at moves along the
  // view's axes, the eye turns about it, and the view rolls.
  void Apply(zCCamera& camera) override;

  // Smooth noise in -1..1: the lattice noise of the integer part and the next, cosine-blended.
  static zFloat Noise(zFloat x);

  zCVec3 m_v3MoveAmount = zCVec3::Zero;
  zCVec3 m_v3MoveFrequency{1.0f, 1.0f, 1.0f};
  zCVec3 m_v3RollAmount = zCVec3::Zero;
  zCVec3 m_v3RollFrequency{1.0f, 1.0f, 1.0f};
};

class zCVhPlanetGo : public zCStaticMeshGO {
  Z_REFLECT_OBJECT(zCVhPlanetGo, zCStaticMeshGO, 0x6701ecb, concrete)
  Z_REFLECT_MEMBERS

 public:
  // "Void Haul Planet", its icon, version 1.0 and the rotation speed.
  static void StaticConstructor(zCMetaClass* meta);

  zCVhPlanetGo();

  // The static mesh's fields, then the rotation speed.
  bool Serialize(zISerializer& serializer) override;
  // The accumulated angles start again from 0.
  void Start() override;
  // The mesh's frame, then, with a scene node, the angles grow by speed x 0.01 x dt and the node
  // turns by them after the object's own rotation.
  void Update(const zSTimePair* time) override;

  // Radians per second, scaled by 0.01 when applied.
  zCVec3 m_v3RotationSpeedOnAxis = zCVec3::Zero;
  zCVec3 m_v3RotationAngles = zCVec3::Zero;
};

class zCVhRunLightGo : public zCGameObject {
  Z_REFLECT_OBJECT(zCVhRunLightGo, zCGameObject, 0x194236a, concrete)
  Z_REFLECT_MEMBERS

 public:
  // "Run Light", version 1.0.
  static void StaticConstructor(zCMetaClass* meta);

  // The spot light is its component "Spot".
  zCVhRunLightGo();
  zCVhRunLightGo(const zCVhRunLightGo&) = delete;
  zCVhRunLightGo& operator=(const zCVhRunLightGo&) = delete;

  // The game object's fields; in the data pass only, the position, rotation and light.
  bool Serialize(zISerializer& serializer) override;
  // Keeps the scene's run manager; the light takes the position and rotation.
  void Register() override;
  void Unregister() override;
  // With a player ship, the light stands at the object's position from the ship.
  void Update(const zSTimePair* time) override;
  // While not started.
  void DrawDebug(zIDebugDrawer& drawer) override;
  // A box of half-size 0.25 around the position.
  void GetBounds(zSBounds& bounds) const override;
  zCVec3 GetPosition() const override { return m_v3Position; }
  // Both setters hand the value on to the light at once.
  void SetPosition(const zCVec3& position) override;
  zCQuaternion GetRotation() const override { return m_qRotation; }
  void SetRotation(const zCQuaternion& rotation) override;

  // The offset from the player's ship while one runs.
  zCVec3 m_v3Position = zCVec3::Zero;
  zCQuaternion m_qRotation = zCQuaternion::Identity;
  zCGoCptSpotLight m_oSpot;
  zCVhRunManager* m_pRunManager = nullptr;
};
