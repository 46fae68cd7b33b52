/*
 * Computes a noise value from the bloc's local time and passes it to a bound script method at each
 * update. Prepare binds the delegate and Release unbinds it; in between, Update sends the local
 * time through NoiseAt, the magnitude, Fade and the mean. The editor curve shares NoiseAt and Fade
 * but leaves out magnitude and mean, so its shape shows the timing and not the real values.
 */
#include "engine/cine/zFloatNoiseCineBloc.h"

#include "common/math/zNoise.h"
#include "common/reflection/zReflectMembers.h"

#include <algorithm>
#include <cmath>

// The file holds the mean before the magnitude; the editor shows the magnitude first.
Z_MEMBER_LIST(zCFloatNoiseMethodCineBloc,
  zShownAt(1, Z_FIELD(m_fMean, 0x726b3c7, nullptr)),
  zShownAt(0, Z_FIELD(m_fMagnitude, 0x726b3c6, nullptr)),
  zShownAt(2, Z_FIELD(m_fFrequency, 0x726b3c8, nullptr)),
  zShownAt(3, Z_FIELD(m_fPhase, 0x726b3c9, nullptr)),
  zShownAt(4, zSince(1, Z_FIELD(m_fFadeInDuration, 0x726b3ca, nullptr))),
  zShownAt(5, zSince(1, Z_FIELD(m_fFadeOutDuration, 0x726b3cb, nullptr))),
  zShownAt(6, Z_FIELD_WITH(m_oDelegate, 0x726b3cc, nullptr, zSerializeCineDelegate)))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCFloatNoiseMethodCineBloc, kDamagedBloc)

void zCFloatNoiseMethodCineBloc::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Invoke GO method with float noise"_zl);
  meta->SetIcon("@ui\\16-script.png"_zl);
  meta->SetVersion(1, 1);
  zDeclareMemberList(meta, GetMemberList());
}

zCFloatNoiseMethodCineBloc::zCFloatNoiseMethodCineBloc() {
  m_fDuration = 1.0f;
  // The delegate resolves its target name through its owner, so each bloc has to name itself here.
  m_oDelegate.SetOwner(this);
}

zCFloatNoiseMethodCineBloc::zCFloatNoiseMethodCineBloc(const zCFloatNoiseMethodCineBloc& other)
    : zIDurationCineBloc(other),
      m_fMagnitude(other.m_fMagnitude),
      m_fMean(other.m_fMean),
      m_fFrequency(other.m_fFrequency),
      m_fPhase(other.m_fPhase),
      m_fFadeInDuration(other.m_fFadeInDuration),
      m_fFadeOutDuration(other.m_fFadeOutDuration) {
  zCopyCineDelegate(m_oDelegate, other.m_oDelegate, this);
}

zCFloatNoiseMethodCineBloc::~zCFloatNoiseMethodCineBloc() {
  // Covers a bloc destroyed while still prepared, without a Release before.
  m_oDelegate.Unbind();
  m_oDelegate.Clear();
}

void zCFloatNoiseMethodCineBloc::Prepare() {
  zIDurationCineBloc::Prepare();
  m_oDelegate.Bind();
}

void zCFloatNoiseMethodCineBloc::Release() {
  m_oDelegate.Unbind();
  zIDurationCineBloc::Release();
}

void zCFloatNoiseMethodCineBloc::Update(const zSTimePair& time) {
  // Without a complete binding the noise is not even computed; zInvokeCineDelegate would drop the
  // call anyway.
  if (!m_oDelegate.GetBoundTarget() || !m_oDelegate.GetBoundMethod()) return;
  zInvokeCineDelegate(m_oDelegate, GetValue(time.m_fTime));
}

zFloat zCFloatNoiseMethodCineBloc::NoiseAt(zFloat localTime) const {
  // A lattice coordinate past the integer range (a huge time or frequency from a file) stays at
  // its edge instead of overflowing the truncation.
  constexpr zFloat kEdge = 2147483520.0f;  // the largest float below 2^31
  // The phase counts in lattice steps, not seconds: at frequency 10 and phase 2, local time 0.5 s
  // gives 5 - 2 = 3.
  const zFloat x = std::clamp(localTime * m_fFrequency - m_fPhase, -kEdge, kEdge);
  return zInterpolatedNoise1(x);
}

zFloat zCFloatNoiseMethodCineBloc::Fade(zFloat localTime, zFloat value) const {
  // With a 0.3 s fade, local time 0.15 s halves the value. A fade of 0 never gets here for a local
  // time of 0 or more, so nothing is divided by 0.
  if (m_fFadeInDuration > localTime) return localTime / m_fFadeInDuration * value;
  // In a 1 s bloc with a 0.3 s fade-out, 0.85 s leaves 0.15 / 0.3, half the value. A fade of 0 is
  // passed over as long as the local time stays within the duration, which the player's cap
  // ensures.
  if (localTime > m_fDuration - m_fFadeOutDuration) return (m_fDuration - localTime) / m_fFadeOutDuration * value;
  return value;
}

zFloat zCFloatNoiseMethodCineBloc::GetValue(zFloat localTime) const {
  // Only the noise is faded: where a fade reaches 0, the method still gets the mean, not 0.
  return m_fMean + Fade(localTime, NoiseAt(localTime) * m_fMagnitude);
}

void zCFloatNoiseMethodCineBloc::GetCurvePoints(zCTArray<zSCineCurvePoint>& points) const {
  const zFloat duration = m_fDuration;
  const zDouble steps = std::floor(zDouble(duration) / 0.1);
  // A negative, NaN or huge duration from a file would ask for a negative or huge point count.
  const zInt32 count = steps >= 1.0 ? zInt32(std::min(steps, zDouble(kMaxCurveSteps))) : 0;
  // The step is stretched to fit the duration evenly: 0.25 s gives 2 steps of 0.125 s, not 0.1 s.
  // Past the cap, the points simply lie further apart.
  const zFloat step = count > 0 ? duration / zFloat(count) : 0.0f;
  const auto point = [&](zFloat t) { return zSCineCurvePoint{t, Fade(t, NoiseAt(t) * 0.5f) + 0.5f}; };
  for (zInt32 i = 0; i < count; ++i) points.Append(point(zFloat(i) * step));
  // Appended apart from the loop so that the last point lies exactly on the duration; with a count
  // of 0 it is the only point.
  points.Append(point(duration));
}
