#pragma once
// The scene context that owns the frame's camera and the modifiers registered against it: cinematic
// blocs register a modifier when they begin and take it back when they end. It also keeps the
// scene's current camera object: a camera asked for during a frame becomes current (a cut on the
// first switch, else blended in over the transition time) and is applied to the scene camera every
// frame after that, for as long as it is asked for. Camera stagings enter it while their activator
// is inside their zone and leave it when it goes; the editor sees the current camera and staging
// through the context's debug object.

#include "common/core/zArray.h"
#include "common/core/zCallbackList.h"
#include "common/core/zFrameUpdater.h"
#include "common/core/zNodeList.h"
#include "common/reflection/zReflect.h"
#include "engine/game/zGameScene.h"
#include "engine/scene3d/zCamera.h"
#include "engine/scene3d/zCameraModifier.h"

#include <memory>

class zCCameraGameObject;
class zCCameraSceneContext;
class zCCameraStagingGO;

// What the editor's property panel shows of a scene's camera context: the names of its current
// camera and of its winning staging, read at each call. Nothing of it is saved.
class zCCameraSceneContextDebugObject : public zISerializable {
  Z_REFLECT_OBJECT(zCCameraSceneContextDebugObject, zISerializable, 0x8095825, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Its icon and the two properties.
  static void StaticConstructor(zCMetaClass* meta);

  zCCameraSceneContextDebugObject() = default;
  explicit zCCameraSceneContextDebugObject(zCCameraSceneContext* context) : m_pContext(context) {}

  // The current camera's object name, or "<no camera>".
  const zCString& Ui_GetCamera() const;
  // The winning staging's object name, or "<no staging>".
  const zCString& Ui_GetStaging() const;

  zCCameraSceneContext* m_pContext = nullptr;
};

// The stagings whose activator is inside their zone, in the order they entered, linked through
// the stagings themselves.
class zCContainingStagings : public zCTIntrusiveList<zCCameraStagingGO> {};

// An object told of every camera switch of a context, with the camera newly asked for (null when
// none is).
using zSCameraListener = zSTCallback<void(zCCameraGameObject*)>;

class zCCameraSceneContext : public zIGameSceneContext {
  Z_REFLECT_OBJECT(zCCameraSceneContext, zIGameSceneContext, 0x3641bb3, concrete)
  // Nothing of the context is saved or edited.
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;

 public:
  zCCameraSceneContext() = default;
  zCCameraSceneContext(const zCCameraSceneContext&) = delete;
  zCCameraSceneContext& operator=(const zCCameraSceneContext&) = delete;
  ~zCCameraSceneContext() override;

  // The debug object lives while the context belongs to a scene.
  void OnAddedToScene(zIGameScene* scene) override;
  void OnRemovedFromScene(zIGameScene* scene) override;

  // A staging whose activator came inside its zone. It wins when none does, or when it outranks
  // the winner and is none of the winner's parents: a staging never takes the camera back from a
  // staging nested in it. Equal priorities keep the earlier winner.
  virtual void EnterStaging(zCCameraStagingGO* staging);
  // A staging whose activator left its zone, or that stopped taking part while it was inside.
  // When it was winning, the highest priority among the stagings still entered wins, where again
  // no parent displaces one of its children; the earliest entered among equals.
  virtual void LeaveStaging(zCCameraStagingGO* staging);

  // The context does not own the modifiers; the same one listed twice applies twice.
  void AddModifier(zICameraModifier* modifier) { m_vpModifiers.Append(modifier); }
  // Drops the first entry that is this modifier; an unlisted one is ignored.
  void RemoveModifier(zICameraModifier* modifier);

  // The context does not own its listeners. Removing erases the entry of that {object, function}
  // pair; a listener may remove itself or another while it is being told, and none is skipped.
  void AddCameraListener(const zSCameraListener& listener) { m_lCameraListeners.Add(listener); }
  void RemoveCameraListener(const zSCameraListener& listener) { m_lCameraListeners.Remove(listener); }

  // What a winning camera staging does in every frame of its win: asks for the camera, blended in
  // over the transition time (seconds; 0 cuts) when it is not the current one yet.
  void RequestCamera(zCCameraGameObject* camera, zFloat fTransitionTime);
  // A camera object leaving the scene: no slot keeps naming it.
  void ForgetCamera(const zCCameraGameObject* camera);

  // Nothing is current and nothing blends, no staging wins; the first switch of the run cuts.
  void OnSceneStart() override;
  // The camera asked for in the last frame is the current one; this frame asks anew.
  void PreUpdate(const zSTimePair* time) override;
  // A stopped scene keeps no modifier: their owners may be gone before the scene plays again.
  void OnSceneStopped() override { m_vpModifiers.Clear(); }
  // The winning staging asks for its camera, then the context switches to the camera asked for,
  // applies the current one (blended while a transition runs),
  // then the modifiers change the camera once it is built for the frame.
  void PostUpdate(const zSTimePair* time) override;

  // The winning staging's zone, grown by 0.1 on every side so that it shows over the staging's own
  // drawing.
  void DebugDraw(zIDebugDrawer* drawer) override;

  zCCamera m_oCamera;  // the scene camera
  zCTArray<zICameraModifier*> m_vpModifiers;
  // The last camera written to the scene: what a transition that had to give up its source
  // blends from.
  zCCamera m_oRememberedCamera;
  zCCameraGameObject* m_pCurrentCamera = nullptr;
  zCCameraGameObject* m_pBlendSourceCamera = nullptr;
  zCCameraGameObject* m_pRequestedCamera = nullptr;
  zFloat m_fRequestedTransitionTime = 0.0f;
  zFloat m_fTransitionDuration = 0.0f;  // 0: no transition runs
  zFloat m_fTransitionElapsed = 0.0f;
  bool m_bFirstSwitch = true;
  // The stagings whose activator is inside, and the one that wins.
  zCContainingStagings m_lContainingStagings;
  zCCameraStagingGO* m_pWinningStaging = nullptr;
  std::unique_ptr<zCCameraSceneContextDebugObject> m_pDebugObject;
  zCTCallbackList<zCCameraGameObject*> m_lCameraListeners;

 private:
  void SwitchToRequested();
  void ApplyCurrent(const zSTimePair* time);
};

// The scene's camera context (of this class or one derived from it), or null.
zCCameraSceneContext* zFindCameraSceneContext(zCGameScene* scene);
