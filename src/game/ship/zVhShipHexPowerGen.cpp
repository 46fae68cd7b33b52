#include "game/ship/zVhShipHexPowerGen.h"

#include "common/reflection/zLoadReport.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zReflectMembers.h"
#include "game/flow/zVhGameCategory.h"

Z_MEMBER_LIST(zCVhShipHexPowerGenSettings)
Z_SERIALIZE_MEMBER_LIST(zCVhShipHexPowerGenSettings)

void zCVhShipHexPowerGenSettings::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Ship Hex Power Generator"_zl);
  zDeclareMemberList(meta, GetMemberList());
}

Z_MEMBER_LIST(zCVhShipHexPowerGenGo,
  Z_SAVED_WITH(m_oShipHexSettings, zSerializeObjectMember<zCVhShipHexPowerGenSettings>))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhShipHexPowerGenGo, "a power generator game object is damaged or cut short")

void zCVhShipHexPowerGenGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Ship Hex - Power Generator"_zl);
  meta->SetIcon("@ui\\beacon-16.png"_zl);
  meta->SetVersion(1, 1);
  zSetClassCategory(meta, zGetVhGameCategory());
  zDeclareMemberList(meta, GetMemberList());
}
