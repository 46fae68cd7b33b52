#pragma once
// "Camera shake": a visual-scripting action that shakes the scene's camera for a while. The call
// owns one noise modifier that level designers tune; each run puts it into the modifier list of
// the scene's camera context, which applies it every frame and drops it when its life runs out.

#include "common/core/zTypes.h"
#include "common/reflection/zReflect.h"
#include "engine/game/zGameCall.h"
#include "engine/scene3d/zCameraModifier.h"

class zCCameraSceneContext;

class zCCameraShakeCall : public zIGameCall {
  Z_REFLECT_OBJECT(zCCameraShakeCall, zIGameCall, 0x7d5cb51, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Camera shake", its icon.
  static void StaticConstructor(zCMetaClass* meta);

  zCCameraShakeCall() = default;
  // The copy starts without a context: one taken over from a running original could outlive the
  // context it names. Starting finds its own.
  zCCameraShakeCall(const zCCameraShakeCall& other)
      : zIGameCall(other), m_fLifeTime(other.m_fLifeTime), m_oNoise(other.m_oNoise) {}
  zCCameraShakeCall& operator=(const zCCameraShakeCall&) = delete;
  // The context must not keep applying a modifier that is gone.
  ~zCCameraShakeCall() override { Stop(); }

  // The delay, the life, then the noise's intensity and its four vectors.
  bool Serialize(zISerializer& serializer) override;
  // Sets the modifier's life and appends it to the context's list, as often as it runs: a second
  // run while the first still shakes lists it twice, so that its one life runs down twice as fast
  // and the entry left when it ran out shakes until the call stops. Nothing without a context.
  void Execute() override;
  // Finds the camera context of the scene of the call's signal; none leaves the call inert.
  void Start() override;
  // Takes one entry of the modifier out of the context's list, then forgets the context.
  void Stop() override;

  zCCameraSceneContext* GetContext() const { return m_pContext; }

  zFloat m_fLifeTime = 1.0f;  // seconds; 0 or below: until the call stops
  zCNoiseCameraModifier m_oNoise;

 private:
  zCCameraSceneContext* m_pContext = nullptr;
};
