#include "game/ship/zVhShipHexWeaponSettings.h"

#include "common/reflection/zLoadReport.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zReflectMembers.h"

namespace {

// Read from files of the versions from first to 1.5, under no name, and forgotten.
zSMemberRow Before6(zUInt16 first, zSMemberRow row) { return zSince(first, zOnlyBefore(6, row)); }

}  // namespace

// The flags of 1.2 to 1.4 stand in the order the files hold them, not the order they came in.
Z_MEMBER_LIST(zCVhShipHexWeaponSettings,
  Before6(0, Z_DROPPED(zFloat, "")),
  Before6(0, Z_DROPPED(zFloat, "")),
  Before6(0, Z_DROPPED(zFloat, "")),
  Before6(0, Z_DROPPED(zFloat, "")),
  Before6(2, Z_DROPPED(bool, "")),
  Before6(4, Z_DROPPED(bool, "")),
  Before6(3, Z_DROPPED(bool, "")),
  Before6(0, Z_DROPPED(zFloat, "")),
  Before6(0, Z_DROPPED(zFloat, "")),
  Before6(0, Z_DROPPED(zFloat, "")),
  Before6(0, Z_DROPPED(zFloat, "")),
  Before6(5, Z_DROPPED(zCVhShipHexSpecialAbilitySettings, "")),
  Before6(5, Z_DROPPED(zFloat, "")))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhShipHexWeaponSettings, "a weapon hex's settings are damaged or cut short")

void zCVhShipHexWeaponSettings::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Ship Hex Weapon"_zl);
  meta->SetVersion(1, 6);
  zDeclareMemberList(meta, GetMemberList());
}
