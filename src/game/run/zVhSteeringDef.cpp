/*
 * Describes the steering settings to the reflection system: label, version, the list of saved and
 * editable fields, and the limits of the angle. The one list tells which file version first held a
 * field.
 */
#include "game/run/zVhSteeringDef.h"

#include "common/reflection/zLoadReport.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zReflectMembers.h"
#include "game/kit/zVhMemberRows.h"

// The angle came before the full-circle switch that now decides whether it counts.
Z_MEMBER_LIST(zCVhSteeringDef,
  zSince(1, zShownAs(nullptr, nullptr, &zUnitRadian, Z_FIELD(m_fAngle, 0, "Angle"))),
  zSince(2, Z_FIELD(m_bFullCircle, 0, "Full circle")),
  zShownAs(nullptr, nullptr, &zUnitMeter, Z_FIELD(m_fRadius, 0, "Radius")),
  Z_FIELD(m_fWeight, 0, "Weight"),
  zSince(3, zShownAs(nullptr, nullptr, &zUnitMeter, Z_FIELD(m_fSecurity, 0, "Security"))))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhSteeringDef, "steering settings are damaged or cut short")

void zCVhSteeringDef::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Steering settings"_zl);
  // The minor version equals the highest zSince above, 3 for m_fSecurity; adding a field raises
  // both.
  meta->SetVersion(1, 3);
  zDeclareMemberList(meta, GetMemberList());
  zVhClampField(meta, &zCVhSteeringDef::m_fAngle, 0.0f, 6.2831855f);
}
