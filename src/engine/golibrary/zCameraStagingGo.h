#pragma once
// Camera stagings: level objects that hand the scene's camera to a camera object while an activator
// (usually the player's ship) is inside their zone. A staging takes part while its scene has a
// camera context, its camera is found, it is started and its detection (or a script's forcing)
// allows it; taking part, it sits in its scene's staging list, which tests its zone every frame
// before the detectors, signals and cameras run. Its state save keeps whether detection is on.

#include "common/core/zNodeList.h"
#include "common/core/zTypes.h"
#include "common/math/zShapes.h"
#include "common/reflection/zReflect.h"
#include "engine/game/zGameObject.h"
#include "engine/game/zGoPtr.h"
#include "engine/golibrary/zCameraGameObject.h"
#include "engine/golibrary/zGoListUpdater.h"
#include "engine/scene/zStateStore.h"

class zCCameraSceneContext;

// Whether a staging's detection is on, kept in the state save.
class zCCameraStagingGoState : public zIGoState {
  Z_REFLECT_OBJECT(zCCameraStagingGoState, zIGoState, 0x1606, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Camera staging state", the field.
  static void StaticConstructor(zCMetaClass* meta);
  bool Serialize(zISerializer& serializer) override;

  bool m_bDetectionEnabled = true;
};

class zCCameraStagingGO : public zCGameObject {
  Z_REFLECT_OBJECT(zCCameraStagingGO, zCGameObject, 0x2849207, concrete)
  Z_REFLECT_MEMBERS

 public:
  enum EForcedMode : zInt32 { kNotForced = 0, kForcedActivated = 1, kForcedDeactivated = 2 };

  // Label "Camera staging", category "Level building", its icon, version 1.7, the flag of classes
  // that offer script methods, the members and the script methods with their help texts.
  static void StaticConstructor(zCMetaClass* meta);

  zCCameraStagingGO();
  zCCameraStagingGO(const zCCameraStagingGO&) = delete;
  zCCameraStagingGO& operator=(const zCCameraStagingGO&) = delete;

  // Files before 1.6 hold the zone's extents alone, files of 1.0 a priority nothing reads, and each
  // later version one more field.
  bool Serialize(zISerializer& serializer) override;
  // Finds the scene's camera context, follows its level's master state and binds the named
  // pointers.
  void Register() override;
  // The pointers are looked up again, then the listing follows.
  void PostRegister() override;
  // Out of the list (and the context); the level is no longer followed, the context is forgotten
  // and the pointers let go.
  void Unregister() override;
  // The object's name, "-" and the camera's name; "Staging-" and the camera's name for an unnamed
  // staging; nothing without a camera name.
  void GetDebugName(zCString& out) const override;
  // Each of the three pointers that names an object that cannot be found is reported.
  void Validate(zInt32 mode, zCValidationReport* report) override;
  // Detection takes its start value, then the listing follows.
  void Start() override;
  // Out of the list; detection off and no forcing.
  void Stop() override;

  // The zone: grey while detection is off, red while the camera or the activator is missing, green
  // while the activator is inside, yellow otherwise.
  void DrawDebug(zIDebugDrawer& drawer) override;
  // The zone's box under its transform.
  void GetBounds(zSBounds& bounds) const override;
  // The object's selection, then in the zone's colour a line to the camera with a 1 m cube around
  // it, the activator's radius around it with a line to it, and a line to the parent staging.
  void DrawSelection(zIDebugDrawer& drawer, const zSGoDrawParams& params) override;

  // The zone's origin and rotation; setting the rotation keeps the zone's scale.
  zCVec3 GetPosition() const override { return m_oActivationBox.m_m4Transform.GetTranslation(); }
  void SetPosition(const zCVec3& position) override { zCMatrix4::SetTranslation(m_oActivationBox.m_m4Transform, position); }
  zCQuaternion GetRotation() const override;
  void SetRotation(const zCQuaternion& rotation) override;

  zCMetaClass* GetStateMetaClass() const override;
  void SaveState(zISerializable* state) override;
  // Detection comes back, then the listing follows.
  void ApplyState(zISerializable* state) override;

  // Each sets its value; a change is followed by the listing.
  void Sc_ForceActivated() { SetForcedMode(kForcedActivated); }
  void Sc_ForceDeactivated() { SetForcedMode(kForcedDeactivated); }
  void Sc_NoForcedActivation() { SetForcedMode(kNotForced); }
  void Sc_EnableDetection() { SetDetectionEnabled(true); }
  void Sc_DisableDetection() { SetDetectionEnabled(false); }

  // The list's step: the activator coming inside the zone enters the context, going out of it
  // leaves. An activator radius narrows the zone for entering and widens it for leaving, so that
  // an activator on a face does not flicker. Without a bound activator nothing is inside.
  void TestZone(const zSTimePair* time);
  // Whether the staging should be in its scene's staging list now; the listing follows it.
  bool ShouldBeListed() const;
  // Joins or leaves the list as ShouldBeListed says; leaving while inside leaves the context.
  void UpdateListing();

  zCCameraSceneContext* GetContext() const { return m_pContext; }
  // Whether the staging is linked in its context's list of stagings that hold their activator.
  bool IsInContextList() const { return m_pOwner != nullptr; }

  zCTGoPtr<zCCameraStagingGO> m_oParentPtr;
  zCTGoPtr<zCGameObject> m_oActivatorPtr;
  zCTGoPtr<zCCameraGameObject> m_oCameraPtr;
  zCOBox3 m_oActivationBox;
  zFloat m_fTargetRadius = 0.5f;
  zFloat m_fTransitionTime = 0.0f;  // seconds
  zInt32 m_iPriority = 0;
  bool m_bDetectionEnabledOnStart = true;
  bool m_bDetectionRestrictedToMasterLevel = false;

  // Run-time state, not saved with the object.
  bool m_bDetectionEnabled = false;
  zInt32 m_iForcedMode = kNotForced;
  bool m_bListed = false;
  bool m_bInside = false;
  // Whether the staging's level is a master level, kept up to date from Register to Unregister.
  bool m_bLevelIsMaster = false;

 private:
  void SetForcedMode(zInt32 mode);
  void SetDetectionEnabled(bool enabled);
  void SetListed(bool listed);
  bool IsLevelMaster() const;
  // The level became a master level or stopped being one.
  static void OnLevelMasterChanged(void* staging, bool master);
  // Whether the point lies inside the zone narrowed (margin < 0) or widened by the margin.
  bool IsInZone(const zCVec3& point, zFloat margin) const;
  const zCColor& GetZoneColour() const;
  zCVec3 GetZoneCentre() const;

  zCCameraSceneContext* m_pContext = nullptr;

  // The links of the context's list of the stagings that hold their activator.
  friend class zCTIntrusiveList<zCCameraStagingGO>;
  zCCameraStagingGO* m_pNext = nullptr;
  zCCameraStagingGO* m_pPrev = nullptr;
  zCTIntrusiveList<zCCameraStagingGO>* m_pOwner = nullptr;
};

// The scene's list of the stagings that take part.
using zCCameraStagingGoList = zCTGoListUpdater<zCCameraStagingGO, kCameraStagingGoList, &zCCameraStagingGO::TestZone>;
