#pragma once
// Blocs whose duration is a field the user edits, and the ones among them that follow a float ramp
// over their window. The ramp is keyed over the normalised time 0..1, so stretching a bloc on the
// timeline keeps its shape.

#include "common/core/zTypes.h"
#include "common/math/zRamp.h"
#include "common/reflection/zReflect.h"
#include "engine/cine/zCineBloc.h"

class zCGoDelegate;

class zIDurationCineBloc : public zICineBloc {
  Z_REFLECT_OBJECT(zIDurationCineBloc, zICineBloc, 0x1391cfd, abstract)
  Z_REFLECT_MEMBERS

 public:
  // Label "Duration cinematic bloc", version 1.0.
  static void StaticConstructor(zCMetaClass* meta);

  bool Serialize(zISerializer& serializer) override;

  bool HasDuration() const override { return true; }
  void SetDuration(zFloat duration) override { m_fDuration = duration; }
  zFloat GetDuration() const override { return m_fDuration; }

  zFloat m_fDuration = 0.0f;  // each kind sets its own
};

class zIFloatRampCineBloc : public zIDurationCineBloc {
  Z_REFLECT_OBJECT(zIFloatRampCineBloc, zIDurationCineBloc, 0x726ad78, abstract)
  Z_REFLECT_MEMBERS

 public:
  // Label "Float ramp", its icon, version 1.0, the ramp.
  static void StaticConstructor(zCMetaClass* meta);

  // One second, rising straight from 0 to 1.
  zIFloatRampCineBloc();
  zIFloatRampCineBloc(const zIFloatRampCineBloc&) = default;

  bool Serialize(zISerializer& serializer) override;
  // One point per key: the key's time over the bloc's duration, and its value.
  void GetCurvePoints(zCTArray<zSCineCurvePoint>& points) const override;

  // The ramp at the local time over the duration. A bloc of no duration (a file may hold one)
  // stands at its end: the ramp at 1.
  zFloat GetRampValue(zFloat localTime) const;

  zCFloatRamp m_oRamp;
};

// What the two blocs that call a script method share: the delegate's fields sit at the bloc's own
// level in its record.
bool zSerializeCineDelegate(zISerializer& serializer, zCGoDelegate& delegate, zSz name);
// A copy's delegate: the source's method id and target name, with the copy as its resolver; the
// copy binds at its own Prepare.
void zCopyCineDelegate(zCGoDelegate& delegate, const zCGoDelegate& source, zIUniqueNameAccess* owner);
// Calls the bound method on the bound target with the value; nothing while either is missing.
void zInvokeCineDelegate(const zCGoDelegate& delegate, zFloat value);
