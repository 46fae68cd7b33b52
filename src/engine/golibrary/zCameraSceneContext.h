#pragma once
// The scene context that owns the frame's camera and the modifiers registered against it: cinematic
// blocs register a modifier when they begin and take it back when they end.

#include "common/core/zArray.h"
#include "common/core/zFrameUpdater.h"
#include "common/reflection/zReflect.h"
#include "engine/game/zGameScene.h"
#include "engine/scene3d/zCamera.h"
#include "engine/scene3d/zCameraModifier.h"

class zCCameraSceneContext : public zIGameSceneContext {
  Z_REFLECT_OBJECT(zCCameraSceneContext, zIGameSceneContext, 0x3641bb3, concrete)
  // Nothing of the context is saved or edited.
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;

 public:
  // The context does not own the modifiers; the same one listed twice applies twice.
  void AddModifier(zICameraModifier* modifier) { m_vpModifiers.Append(modifier); }
  // Drops the first entry that is this modifier; an unlisted one is ignored.
  void RemoveModifier(zICameraModifier* modifier);

  // A stopped scene keeps no modifier: their owners may be gone before the scene plays again.
  void OnSceneStopped() override { m_vpModifiers.Clear(); }
  // The modifiers change the camera once it is built for the frame.
  void PostUpdate(const zSTimePair* time) override;

  zCCamera m_oCamera;
  zCTArray<zICameraModifier*> m_vpModifiers;
};
