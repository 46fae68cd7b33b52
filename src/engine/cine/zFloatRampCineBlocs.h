#pragma once
// The two blocs that drive something with their ramp: one calls a script method of a game object
// every frame, the other sets the pad's vibration.

#include "common/core/zFrameUpdater.h"
#include "common/core/zTypes.h"
#include "common/reflection/zReflect.h"
#include "engine/cine/zDurationCineBloc.h"
#include "engine/game/zGoDelegate.h"

#include <climits>

// "Invoke GO method along float ramp": the method gets ramp × magnitude at every update.
class zCFloatRampMethodCineBloc : public zIFloatRampCineBloc {
  Z_REFLECT_OBJECT(zCFloatRampMethodCineBloc, zIFloatRampCineBloc, 0x726b249, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label, its icon, version 1.0, the magnitude and the delegate.
  static void StaticConstructor(zCMetaClass* meta);

  zCFloatRampMethodCineBloc();
  // The copy resolves its own target when it is prepared.
  zCFloatRampMethodCineBloc(const zCFloatRampMethodCineBloc& other);
  ~zCFloatRampMethodCineBloc() override;

  bool Serialize(zISerializer& serializer) override;
  // Binds the delegate: target through the bloc's name access, then the method by its id.
  void Prepare() override;
  void Release() override;
  void Update(const zSTimePair& time) override;

  zFloat m_fMagnitude = 1.0f;
  zCGoDelegate m_oDelegate;
};

class zCInputPadVibrationCineBloc;

// Writes a scheduled vibration bloc's level when the scene's frame-updater list runs it, so that
// the level lands at the place in the frame the bloc's priority asks for.
class zCCinePadVibrationUpdater : public zIFrameUpdater {
 public:
  zCCinePadVibrationUpdater(zCInputPadVibrationCineBloc* bloc, zFloat localTime, zInt32 priority)
      : zIFrameUpdater(priority), m_pBloc(bloc), m_fLocalTime(localTime) {}
  void Update(const zSTimePair* pTime) override;

  zCInputPadVibrationCineBloc* m_pBloc;
  zFloat m_fLocalTime;
};

// "Input pad vibration along float ramp": both vibration levels follow ramp × magnitude, clamped
// to 0..1. Unscheduled, the bloc writes them itself; scheduled, an updater in the scene's list
// does, at the bloc's priority, from Begin to End.
class zCInputPadVibrationCineBloc : public zIFloatRampCineBloc {
  Z_REFLECT_OBJECT(zCInputPadVibrationCineBloc, zIFloatRampCineBloc, 0x726b24b, concrete)
  Z_REFLECT_MEMBERS

 public:
  static constexpr zInt32 kNotScheduled = INT_MIN;

  // Label, its icon, version 1.1, the magnitude.
  static void StaticConstructor(zCMetaClass* meta);

  zCInputPadVibrationCineBloc() = default;
  // The updater belongs to the source: the copy starts without one.
  zCInputPadVibrationCineBloc(const zCInputPadVibrationCineBloc& other)
      : zIFloatRampCineBloc(other), m_fMagnitude(other.m_fMagnitude), m_iSchedulePriority(other.m_iSchedulePriority) {}
  // A bloc destroyed while active takes its updater out of the scene's list: left there, the list
  // would run it on a bloc that is gone.
  ~zCInputPadVibrationCineBloc() override;

  // Files of version 1.0 hold no priority: such a bloc is not scheduled.
  bool Serialize(zISerializer& serializer) override;
  void Begin(const zSTimePair& time) override;
  void End(const zSTimePair& time) override;
  void Update(const zSTimePair& time) override;

  // Both levels take the magnitude times the value, clamped to 0..1.
  void WriteLevel(zFloat value) const;
  // Ignored while the bloc is active: its updater already sits at the old priority.
  void SetSchedulePriority(zInt32 priority);
  bool IsScheduled() const { return m_iSchedulePriority != kNotScheduled; }

  zFloat m_fMagnitude = 1.0f;
  zInt32 m_iSchedulePriority = kNotScheduled;

 private:
  void DropUpdater();

  zCCinePadVibrationUpdater* m_pUpdater = nullptr;
};
