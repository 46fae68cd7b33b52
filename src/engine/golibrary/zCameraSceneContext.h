#pragma once
// The scene context that owns the frame's camera and the modifiers registered against it: cinematic
// blocs register a modifier when they begin and take it back when they end. It also keeps the
// scene's current camera object: a camera asked for during a frame becomes current (a cut on the
// first switch, else blended in over the transition time) and is applied to the scene camera every
// frame after that, for as long as it is asked for.

#include "common/core/zArray.h"
#include "common/core/zFrameUpdater.h"
#include "common/reflection/zReflect.h"
#include "engine/game/zGameScene.h"
#include "engine/scene3d/zCamera.h"
#include "engine/scene3d/zCameraModifier.h"

class zCCameraGameObject;

class zCCameraSceneContext : public zIGameSceneContext {
  Z_REFLECT_OBJECT(zCCameraSceneContext, zIGameSceneContext, 0x3641bb3, concrete)
  // Nothing of the context is saved or edited.
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;

 public:
  // The context does not own the modifiers; the same one listed twice applies twice.
  void AddModifier(zICameraModifier* modifier) { m_vpModifiers.Append(modifier); }
  // Drops the first entry that is this modifier; an unlisted one is ignored.
  void RemoveModifier(zICameraModifier* modifier);

  // What a winning camera staging does in every frame of its win: asks for the camera, blended in
  // over the transition time (seconds; 0 cuts) when it is not the current one yet.
  void RequestCamera(zCCameraGameObject* camera, zFloat fTransitionTime);
  // A camera object leaving the scene: no slot keeps naming it.
  void ForgetCamera(const zCCameraGameObject* camera);

  // Nothing is current and nothing blends; the first switch of the run cuts.
  void OnSceneStart() override;
  // The camera asked for in the last frame is the current one; this frame asks anew.
  void PreUpdate(const zSTimePair* time) override;
  // A stopped scene keeps no modifier: their owners may be gone before the scene plays again.
  void OnSceneStopped() override { m_vpModifiers.Clear(); }
  // Switches to the camera asked for, applies the current one (blended while a transition runs),
  // then the modifiers change the camera once it is built for the frame.
  void PostUpdate(const zSTimePair* time) override;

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

 private:
  void SwitchToRequested();
  void ApplyCurrent(const zSTimePair* time);
};
