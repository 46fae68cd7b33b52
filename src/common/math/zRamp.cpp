#include "common/math/zRamp.h"

#include "common/reflection/zReflectMembers.h"

zCColor zCColorRamp::GetValue(zFloat t) const {
  if (GetCount() == 2) return zCColor::Lerp(Payload(Begin())->m_Value, Payload(GetLast())->m_Value, t);
  if (IsEmpty()) return zCColor();
  const zSSpan span = Locate(t);
  if (span.pExact) return *span.pExact;
  return zCColor::Lerp(span.pPair0->m_Value, span.pPair1->m_Value, SpanFraction(t, span.pPair0->m_Key, span.pPair1->m_Key));
}

// The storage part is the ramp's one member as the editor and the savers see it: a base, not a data
// member, so its row is written out rather than made from a member pointer.
#define Z_RAMP_STORAGE_ROW(VALUE) \
  zSMemberRow{"m_oData", 0, nullptr, zRampStorageOffset<VALUE>(), nullptr, &zTDeclareField<zIMapStorage>}

Z_MEMBER_LIST(zCFloatRamp, Z_RAMP_STORAGE_ROW(zFloat))
Z_MEMBER_LIST(zCColorRamp, Z_RAMP_STORAGE_ROW(zCColor))

void zCFloatRamp::StaticConstructor(zCMetaClass* meta) { zDeclareValueType(meta, "Float ramp"_zl, GetMemberList()); }

void zCColorRamp::StaticConstructor(zCMetaClass* meta) { zDeclareValueType(meta, "Color ramp"_zl, GetMemberList()); }
