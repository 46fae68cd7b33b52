#include "game/ship/zVhShipHexShield.h"

#include "common/reflection/zLoadReport.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zReflectMembers.h"
#include "game/flow/zVhGameCategory.h"

Z_MEMBER_LIST(zCVhShipHexShieldSettings)
Z_SERIALIZE_MEMBER_LIST(zCVhShipHexShieldSettings)

void zCVhShipHexShieldSettings::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Ship Hex Shield"_zl);
  zDeclareMemberList(meta, GetMemberList());
}

Z_MEMBER_LIST(zCVhShipHexShieldGo,
  Z_SAVED_WITH(m_oShipHexSettings, zSerializeObjectMember<zCVhShipHexShieldSettings>))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhShipHexShieldGo, "a shield game object is damaged or cut short")

void zCVhShipHexShieldGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Ship Hex - Shield"_zl);
  meta->SetIcon("@ui\\beacon-16.png"_zl);
  meta->SetVersion(1, 1);
  zSetClassCategory(meta, zGetVhGameCategory());
  zDeclareMemberList(meta, GetMemberList());
}
