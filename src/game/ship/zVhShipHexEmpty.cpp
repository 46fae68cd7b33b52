#include "game/ship/zVhShipHexEmpty.h"

#include "common/reflection/zLoadReport.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zReflectMembers.h"
#include "game/flow/zVhGameCategory.h"

Z_MEMBER_LIST(zCVhShipHexEmptySettings)
Z_SERIALIZE_MEMBER_LIST(zCVhShipHexEmptySettings)

void zCVhShipHexEmptySettings::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Ship Hex Empty"_zl);
  meta->SetVersion(1, 1);
  zDeclareMemberList(meta, GetMemberList());
}

zCVhShipHex* zCVhShipHexEmptySettings::CreateHex() { return new zCVhShipHexEmpty(this); }

void zCVhShipHexEmpty::StaticConstructor(zCMetaClass* meta) { meta->SetVersion(1, 0); }

zCVhShipHexEmpty::zCVhShipHexEmpty(const zCVhShipHexEmptySettings* settings) : zCVhShipHex(settings) {
  m_bKeepsPowerInCut = true;
  m_bWreckOnDestruction = true;
  // The empty slot files its positioning node as kind 2.
  m_bAltCollisionLayer = true;
}

Z_MEMBER_LIST(zCVhShipHexEmptyGo,
  Z_SAVED_WITH(m_oShipHexSettings, zSerializeObjectMember<zCVhShipHexEmptySettings>))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhShipHexEmptyGo, "an empty hex game object is damaged or cut short")

void zCVhShipHexEmptyGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Ship Hex - Empty"_zl);
  meta->SetIcon("@ui\\beacon-16.png"_zl);
  meta->SetVersion(1, 1);
  zSetClassCategory(meta, zGetVhGameCategory());
  zDeclareMemberList(meta, GetMemberList());
}
