/*
 * Passes a game object's registration steps on to the settings it wraps and declares the members
 * of the abstract and the standard class for reflection. The settings' hook runs before the base's
 * in Register and Unregister, and after it in PostRegister. With no settings set, just the base's
 * steps run.
 */
#include "game/ship/zVhShipHexGo.h"

#include "common/reflection/zReflectMembers.h"
#include "game/kit/zVhMemberRows.h"
#include "game/records/zVhGameCategory.h"

Z_MEMBER_LIST(zIVhShipHexGo, zVhSettingsProperty<zIVhShipHexGo>())

void zIVhShipHexGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetVersion(1, 1);
  zDeclareMemberList(meta, GetMemberList());
}

void zIVhShipHexGo::Register() {
  if (m_pSettings) m_pSettings->Register(this);
  zCPosRotGo::Register();
}

void zIVhShipHexGo::PostRegister() {
  zCPosRotGo::PostRegister();
  if (m_pSettings) m_pSettings->PostRegister(this);
}

void zIVhShipHexGo::Unregister() {
  if (m_pSettings) m_pSettings->Unregister(this);
  zCPosRotGo::Unregister();
}

// The saved member is the same object that m_pSettings points to.
Z_MEMBER_LIST(zCVhShipHexGo,
  Z_SAVED_WITH(m_oShipHexSettings, zSerializeObjectMember<zCVhShipHexSettings>))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhShipHexGo, "a hex game object is damaged or cut short")

void zCVhShipHexGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Ship Hex - Std"_zl);
  meta->SetIcon("@ui\\beacon-16.png"_zl);
  meta->SetVersion(1, 1);
  zSetClassCategory(meta, zGetVhGameCategory());
  zDeclareMemberList(meta, GetMemberList());
}
