#include "common/math/zRamp.h"

namespace {

inline zDouble D(zFloat f) { return f; }
inline zFloat F(zDouble d) { return static_cast<zFloat>(d); }

zFloat Blend(zFloat v0, zFloat v1, zFloat t) { return F((1.0 - D(t)) * v0 + D(t) * v1); }

// The storage part is the ramp's one member as the editor and the savers see it.
const zSValueMemberDecl kFloatRampMembers[] = {
    {"m_oData", 0, nullptr, zEValueMemberKind::Field, zIMapStorage::kClassId, zRampStorageOffset<zFloat>(), nullptr,
     nullptr, false},
};
const zSValueTypeDecl kFloatRampDecl{zCFloatRamp::kClassId, "Float ramp", nullptr, kFloatRampMembers, 1};

const zSValueMemberDecl kColorRampMembers[] = {
    {"m_oData", 0, nullptr, zEValueMemberKind::Field, zIMapStorage::kClassId, zRampStorageOffset<zCColor>(), nullptr,
     nullptr, false},
};
const zSValueTypeDecl kColorRampDecl{zCColorRamp::kClassId, "Color ramp", nullptr, kColorRampMembers, 1};

} // namespace

zFloat zCFloatRamp::GetValue(zFloat t) const {
  if (GetCount() == 2) return Blend(Payload(Begin())->m_Value, Payload(GetLast())->m_Value, t);
  if (IsEmpty()) return 0.0f;
  const zSSpan span = Locate(t);
  if (span.pExact) return *span.pExact;
  return Blend(*span.pV0, *span.pV1, span.fT);
}

zCColor zCColorRamp::GetValue(zFloat t) const {
  if (GetCount() == 2) return zCColor::Lerp(Payload(Begin())->m_Value, Payload(GetLast())->m_Value, t);
  if (IsEmpty()) return zCColor();
  const zSSpan span = Locate(t);
  if (span.pExact) return *span.pExact;
  return zCColor::Lerp(*span.pV0, *span.pV1, span.fT);
}

void zCFloatRamp::StaticConstructor(zCMetaClass* meta) { zDeclareValueType(meta, kFloatRampDecl); }

void zCColorRamp::StaticConstructor(zCMetaClass* meta) { zDeclareValueType(meta, kColorRampDecl); }
