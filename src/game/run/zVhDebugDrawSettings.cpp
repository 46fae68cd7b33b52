/*
 * Describes the debug-draw switches to the reflection system through one member list, which also
 * gives their saved order.
 */
#include "game/run/zVhDebugDrawSettings.h"

#include "common/reflection/zLoadReport.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zReflectMembers.h"

Z_MEMBER_LIST(zCVhDebugDrawSettings,
  zSince(2, Z_FIELD(m_bHideMesh, 0, "Hide Mesh")),
  Z_FIELD(m_bCollision, 0, "Collision"),
  Z_FIELD(m_bGpn, 0, "Global positioning"),
  Z_FIELD(m_fSteeringScale, 0, "Steering scale"),
  Z_FIELD(m_bSteering, 0, "Steering"),
  Z_FIELD(m_bLocomotion, 0, "Locomotion"),
  Z_FIELD(m_bAttack, 0, "Attack"),
  zSince(3, Z_FIELD(m_bAttackData, 0, "Attack Data")),
  zSince(4, Z_FIELD(m_bDrawPath, 0, "DrawPath")))
Z_SERIALIZE_MEMBER_LIST_WHOLE_REPORTED(zCVhDebugDrawSettings, "debug draw settings are damaged or cut short")

void zCVhDebugDrawSettings::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Debug draw settings"_zl);
  // The minor number equals the newest zSince in the list, 4 for DrawPath. A further switch needs
  // zSince(5, ...) and this number raised to 5 together.
  meta->SetVersion(1, 4);
  zDeclareMemberList(meta, GetMemberList());
}
