#pragma once
// "Invoke GO method with float noise": a script method of a game object gets a smoothly wandering
// value every frame: one-dimensional value noise along the bloc's local time, scaled, faded in at
// the start and out at the end, around a mean. Shakes and flickers are made this way.

#include "common/core/zTypes.h"
#include "common/reflection/zReflect.h"
#include "engine/cine/zDurationCineBloc.h"
#include "engine/game/zGoDelegate.h"

class zCFloatNoiseMethodCineBloc : public zIDurationCineBloc {
  Z_REFLECT_OBJECT(zCFloatNoiseMethodCineBloc, zIDurationCineBloc, 0x726b24a, concrete)
  Z_REFLECT_MEMBERS

 public:
  // The editor draws at most this many steps, whatever duration a file holds.
  static constexpr zInt32 kMaxCurveSteps = 10000;

  // Label, its icon, version 1.1, the members in the editor's order.
  static void StaticConstructor(zCMetaClass* meta);

  zCFloatNoiseMethodCineBloc();
  // The copy resolves its own target when it is prepared.
  zCFloatNoiseMethodCineBloc(const zCFloatNoiseMethodCineBloc& other);
  ~zCFloatNoiseMethodCineBloc() override;

  // Files of version 1.0 hold no fades: such a bloc keeps 0.3 s each.
  bool Serialize(zISerializer& serializer) override;
  // The noise centred on 0.5 at half its unit amplitude, faded, one point every tenth of a second
  // and one at the end.
  void GetCurvePoints(zCTArray<zSCineCurvePoint>& points) const override;
  void Prepare() override;
  void Release() override;
  void Update(const zSTimePair& time) override;

  // The value handed to the method at the local time.
  zFloat GetValue(zFloat localTime) const;

  zFloat m_fMagnitude = 1.0f;
  zFloat m_fMean = 1.0f;
  zFloat m_fFrequency = 10.0f;
  zFloat m_fPhase = 0.0f;
  zFloat m_fFadeInDuration = 0.3f;
  zFloat m_fFadeOutDuration = 0.3f;
  zCGoDelegate m_oDelegate;

 private:
  // The cosine-blended lattice noise at the local time, before magnitude and fades.
  zFloat NoiseAt(zFloat localTime) const;
  // The fade-in wins where the two fades overlap.
  zFloat Fade(zFloat localTime, zFloat value) const;
};
