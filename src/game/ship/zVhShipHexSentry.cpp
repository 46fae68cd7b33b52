#include "game/ship/zVhShipHexSentry.h"

#include "common/reflection/zLoadReport.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zReflectMembers.h"
#include "game/flow/zVhGameCategory.h"

Z_MEMBER_LIST(zCVhShipHexSentrySettings)
Z_SERIALIZE_MEMBER_LIST(zCVhShipHexSentrySettings)

void zCVhShipHexSentrySettings::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Ship Hex Sentry"_zl);
  zDeclareMemberList(meta, GetMemberList());
}

Z_MEMBER_LIST(zCVhShipHexSentryGo,
  Z_SAVED_WITH(m_oShipHexSettings, zSerializeObjectMember<zCVhShipHexSentrySettings>))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhShipHexSentryGo, "a sentry game object is damaged or cut short")

void zCVhShipHexSentryGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Ship Hex - Missile Sentry"_zl);
  meta->SetIcon("@ui\\beacon-16.png"_zl);
  meta->SetVersion(1, 0);
  zSetClassCategory(meta, zGetVhGameCategory());
  zDeclareMemberList(meta, GetMemberList());
}
