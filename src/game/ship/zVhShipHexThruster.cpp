#include "game/ship/zVhShipHexThruster.h"

#include "common/reflection/zLoadReport.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zReflectMembers.h"
#include "game/flow/zVhGameCategory.h"

Z_MEMBER_LIST(zCVhShipHexThrusterSettings)
Z_SERIALIZE_MEMBER_LIST(zCVhShipHexThrusterSettings)

void zCVhShipHexThrusterSettings::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Ship Hex Thruster"_zl);
  zDeclareMemberList(meta, GetMemberList());
}

Z_MEMBER_LIST(zCVhShipHexThrusterGo,
  Z_SAVED_WITH(m_oShipHexSettings, zSerializeObjectMember<zCVhShipHexThrusterSettings>))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhShipHexThrusterGo, "a thruster game object is damaged or cut short")

void zCVhShipHexThrusterGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Ship Hex - Thruster"_zl);
  meta->SetIcon("@ui\\beacon-16.png"_zl);
  meta->SetVersion(1, 1);
  zSetClassCategory(meta, zGetVhGameCategory());
  zDeclareMemberList(meta, GetMemberList());
}
