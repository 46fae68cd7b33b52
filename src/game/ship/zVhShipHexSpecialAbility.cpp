/*
 * Gives the reflection system the saved layout of two ability classes, and takes and returns the
 * texts and pictures the settings refer to. A member list fixes the order in which a file is read,
 * while its place numbers fix the order the editor shows. Version gates let one list read files of
 * several ages, and the report functions say which kind of entry was damaged when a read fails.
 * Register and Unregister form a pair around the use of the texts and pictures.
 */
#include "game/ship/zVhShipHexSpecialAbility.h"

#include "common/reflection/zLoadReport.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zReflectMembers.h"

namespace {

// The editor shows the pictures after the data, where the file holds them before.
zSMemberRow InGroup(zSz group, zUInt16 place, zSMemberRow row) {
  return zShownAt(place, zShownAs(group, nullptr, nullptr, row));
}

void ReportAbilitySettings(zISerializer& loader, zCVhShipHexSpecialAbilitySettings&) {
  zReportDamagedInput(loader, "a hex ability's settings are damaged or cut short");
}

void ReportOlderAbility(zISerializer& loader, zCVhShipHexSpecialAbility&) {
  zReportDamagedInput(loader, "an older hex ability entry is damaged or cut short");
}

} // namespace

// Entries stand in file order, so moving one changes how existing files are read. A version 23
// file, for example, holds the old name string, HexNut, CoolDown, Power, the two pictures and then
// the three logbook members, which have no gate.
Z_MEMBER_LIST(zCVhShipHexSpecialAbilitySettings,
  zSince(26, zShownAt(0, Z_FIELD(m_bEnable, 0, "Ability Enable"))),
  zSince(29, zShownAt(1, Z_FIELD(m_sDebugName, 0, "Debug Name"))),
  // Before the texts, files held the ability's name (and from 24 its description) as plain strings.
  zOnlyBefore(28, Z_DROPPED(zCString, "m_sAbilityName")),
  zSince(24, zOnlyBefore(28, Z_DROPPED(zCString, "m_sAbilityDesc"))),
  zSince(28, zShownAt(2, Z_FIELD(m_lsAbilityName, 0, "Ability Name"))),
  zSince(28, zShownAt(3, Z_FIELD(m_lsAbilityDesc, 0, "Ability Description"))),
  zSince(23, InGroup("Data", 4, Z_FIELD(m_fHexNut, 0, "HexNut"))),
  zSince(23, InGroup("Data", 5, Z_FIELD(m_fCoolDown, 0, "CoolDown"))),
  zSince(23, InGroup("Data", 6, Z_FIELD(m_uPower, 0, "Power"))),
  zSince(23, InGroup("Picture", 12, Z_FIELD(m_rEnableTex, 0, "Enable"))),
  zSince(23, InGroup("Picture", 13, Z_FIELD(m_rDisableTex, 0, "Disable"))),
  zSince(27, InGroup("Data", 7, Z_FIELD(m_bPassive, 0, "Passive"))),
  zSince(30, InGroup("Data", 8, Z_FIELD(m_bPassiveBlink, 0, "Passive Blink"))),
  zSince(27, InGroup("Data", 9, Z_FIELD(m_fDuration, 0, "Duration"))),
  zSince(31, InGroup("Data", 10, Z_FIELD(m_bPeriodicPassive, 0, "Periodic Passive"))),
  zSince(31, InGroup("Data", 11, Z_FIELD(m_bOneTimeActivation, 0, "OneTimeActivation"))),
  InGroup("Logbook", 14, Z_FIELD(m_bLogbook, 0, "Logbook")),
  InGroup("Logbook", 15, Z_FIELD(m_uReputation, 0, "Rep. Req.")),
  InGroup("Logbook", 16, Z_FIELD(m_fSpaceCredit, 0, "Sc. Cost")))
Z_SERIALIZE_MEMBER_LIST_WHOLE_ELSE(zCVhShipHexSpecialAbilitySettings, ReportAbilitySettings)

void zCVhShipHexSpecialAbilitySettings::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Ship Hex Special Ability Settings"_zl);
  // 31 is the highest gate in the list above. A member added later needs a higher gate, and this
  // number raised with it.
  meta->SetVersion(1, 31);
  zDeclareMemberList(meta, GetMemberList());
}

void zCVhShipHexSpecialAbilitySettings::Register() {
  m_lsAbilityName.Attach(zRESOURCE_DEFAULT_FLAGS);
  m_lsAbilityDesc.Attach(zRESOURCE_DEFAULT_FLAGS);
  m_rEnableTex.Bind();
  m_rDisableTex.Bind();
}

void zCVhShipHexSpecialAbilitySettings::Unregister() {
  m_lsAbilityName.Detach();
  m_lsAbilityDesc.Detach();
  m_rEnableTex.Release();
  m_rDisableTex.Release();
}

// The flags and the two textures of the class are not listed, so a load leaves them at their
// defaults.
Z_MEMBER_LIST(zCVhShipHexSpecialAbility,
  Z_FIELD(m_sAbilityName, 0, nullptr),
  Z_FIELD(m_bLogbook, 0, nullptr),
  Z_FIELD(m_uReputation, 0, nullptr),
  Z_FIELD(m_fSpaceCredit, 0, nullptr))
Z_SERIALIZE_MEMBER_LIST_WHOLE_ELSE(zCVhShipHexSpecialAbility, ReportOlderAbility)

void zCVhShipHexSpecialAbility::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Ship Hex Special Ability"_zl);
  zDeclareMemberList(meta, GetMemberList());
}

void zCVhShipHexSpecialAbilityRt::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Ship Hex Special Ability Rt"_zl);
}
