#pragma once
// The detector: a logic object with its own position and rotation that watches one target against
// a box, sphere, cylinder or cone in its own frame, and tells level scripts when the target enters,
// stays inside and leaves. While active it sits in its scene's detector list, which tests it once a
// frame. It can switch itself off on the first entry, and scripts switch it on and off.

#include "common/core/zTypes.h"
#include "common/math/zExtentUnion.h"
#include "common/math/zMatrix4.h"
#include "common/reflection/zReflect.h"
#include "engine/game/zGameCall.h"
#include "engine/game/zGoPtr.h"
#include "engine/game/zPosRotGo.h"
#include "engine/golibrary/zGoListUpdater.h"
#include "engine/golibrary/zGoSignals.h"
#include "engine/scene/zStateStore.h"

// Whether a detector is active, kept in the state save.
class zCGoStateDetectorGo : public zIGoState {
  Z_REFLECT_OBJECT(zCGoStateDetectorGo, zIGoState, 0x6e65d74, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Detector state", the field.
  static void StaticConstructor(zCMetaClass* meta);
  bool Serialize(zISerializer& serializer) override;

  bool m_bActive = false;
};

class zCDetectorGo : public zTGoWithSignals<zCPosRotGo> {
  Z_REFLECT_OBJECT(zCDetectorGo, zCPosRotGo, 0x201c, concrete)
  Z_REFLECT_MEMBERS

 public:
  // An extra acceptance test of a target: true accepts it.
  using zFnTargetFilter = bool (*)(zCDetectorGo* detector, zCGameObject* target);
  // Gives a detector its filter at start, or none.
  using zFnTargetFilterProvider = zFnTargetFilter (*)(zCDetectorGo* detector);

  // The process-wide provider; none unless set.
  static void SetTargetFilterProvider(zFnTargetFilterProvider provider);
  static zFnTargetFilterProvider GetTargetFilterProvider();

  // Label "Detector", its icon, category "Script & structure", version 1.2, the flag of classes
  // that offer script methods, the members and the script methods.
  static void StaticConstructor(zCMetaClass* meta);

  zCDetectorGo();
  zCDetectorGo(const zCDetectorGo&) = delete;
  zCDetectorGo& operator=(const zCDetectorGo&) = delete;

  // Files of version 1.0 hold a pair of vectors nothing reads any more and no extent; files of 1.1
  // no auto-deactivation. A stored "zCPosRotGO" is the base class (zCPosRotGo's acceptance).
  bool Serialize(zISerializer& serializer) override;
  // The signals start; the rotation rows are taken from the quaternion.
  void Register() override;
  // The signals' calls bind, then the target is looked up again.
  void PostRegister() override;
  // Active when initially active; the target binds.
  void Start() override;
  // Leaves the list, lets the target go and drops the filter; whether the target was inside is
  // kept.
  void Stop() override;
  // The extent in its frame: green while the target is inside an active detector, yellow while
  // active, grey while inactive.
  void DrawDebug(zIDebugDrawer& drawer) override;
  // The extent's box under the detector's frame.
  void GetBounds(zSBounds& bounds) const override;
  // The object's selection, then the extent in orange.
  void DrawSelection(zIDebugDrawer& drawer, const zSGoDrawParams& params) override;
  void SetRotation(const zCQuaternion& rotation) override;

  zCMetaClass* GetStateMetaClass() const override;
  void SaveState(zISerializable* state) override;
  // Joins or leaves the list as the saved flag says; whether the target was inside is kept.
  void ApplyState(zISerializable* state) override;

  void Sc_EnableDetection();
  void Sc_DisableDetection();
  zBool Sc_ContainsTarget() const { return m_bActive && m_bTargetInside; }

  // The bound target's position, brought into the detector's frame, lies inside the extent and
  // the filter, when there is one, accepts the target.
  bool IsTargetInside() const;
  // The list's step: fires enters, is-in and leaves as the target moved since the last frame.
  void Detect(const zSTimePair* time);
  // Rotation rows first, the position last.
  zCMatrix4 GetFrame() const;

  bool m_bInitiallyActive = true;
  bool m_bAutoDeactivate = false;
  zCTGoPtr<zCGameObject> m_pTarget;
  zCGameCallSignal m_oTargetEnters;
  zCGameCallSignal m_oTargetIsIn;
  zCGameCallSignal m_oTargetLeaves;
  zCExtentUnion m_oExtent{zCVec3(1.0f, 0.5f, 1.0f)};

  // Run-time state, not saved with the object.
  bool m_bTargetInside = false;
  bool m_bActive = false;
  // The rotation rows of the quaternion (elements 0-2, 4-6, 8-10): dotted with an offset they
  // bring it into the detector's frame.
  zCMatrix4 m_m3InvRotation;
  zFnTargetFilter m_pfnTargetFilter = nullptr;

 private:
  void Activate();
  void Deactivate(bool bDeferred = false);
};

// The scene's list of active detectors.
using zCDetectorGoList = zCTGoListUpdater<zCDetectorGo, kDetectorGoList, &zCDetectorGo::Detect>;
