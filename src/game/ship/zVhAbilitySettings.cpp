/*
 * Ties the ability settings classes to the reflection system and binds or releases their icons.
 * For each class a member list says which fields a file of a given version holds, and its static
 * constructor hands that list to the meta class with a label. The starting ability also gets an
 * editor command, through which an entry leaves its mission and frees itself.
 */
#include "game/ship/zVhAbilitySettings.h"

#include "common/reflection/zFieldConstraint.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zReflectMembers.h"

// The icons are reference records: each names its own path fields. Versions 8 to 10 held three
// icons of an earlier set, and 8 and older two values of a first draft; nothing reads them since.
Z_MEMBER_LIST(zIVhAbilitySettings,
  zSince(10, Z_FIELD(m_sAbilityName, 0, "Ability Name")),
  zOnlyBefore(9, Z_DROPPED(zUInt32, "uTemp")),
  zOnlyBefore(9, Z_DROPPED(zFloat, "fTemp")),
  zSince(8, zOnlyBefore(11, Z_DROPPED(zCTResourceRef<zCTexture>, "rTex0"))),
  zSince(8, zOnlyBefore(11, Z_DROPPED(zCTResourceRef<zCTexture>, "rTex1"))),
  zSince(8, zOnlyBefore(11, Z_DROPPED(zCTResourceRef<zCTexture>, "rTex2"))),
  zSince(11, Z_FIELD(m_rIconEnableTex, 0, "Icon Enable")),
  zSince(11, Z_FIELD(m_rIconEnableHLTex, 0, "Icon Enable HL")),
  zSince(11, Z_FIELD(m_rIconDisableTex, 0, "Icon Disable")),
  zSince(11, Z_FIELD(m_rIconDisableHLTex, 0, "Icon Disable HL")),
  zSince(12, Z_FIELD(m_rOnTex, 0, "Icon On")),
  zSince(12, Z_FIELD(m_rOffTex, 0, "Icon Off")))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zIVhAbilitySettings, "ability settings are damaged or cut short")

void zIVhAbilitySettings::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Ability Settings"_zl);
  // The second number must reach the highest gate in the member list, here 12 for the On and Off
  // icons. A version 9 file, for example, yields only the three dropped textures: the name starts
  // at 10 and the current icons at 11, so those fields keep their defaults.
  meta->SetVersion(1, 12);
  zDeclareMemberList(meta, GetMemberList());
}

void zIVhAbilitySettings::Register() {
  for (zCTResourceRef<zCTexture>* icon : {&m_rIconEnableTex, &m_rIconEnableHLTex, &m_rIconDisableTex,
                                          &m_rIconDisableHLTex, &m_rOnTex, &m_rOffTex}) {
    if (!icon->IsNull()) icon->Bind();
  }
}

// Must walk the same six references as Register, or an icon bound there would stay bound. Unlike
// Register it does not skip null references.
void zIVhAbilitySettings::Unregister() {
  for (zCTResourceRef<zCTexture>* icon : {&m_rIconEnableTex, &m_rIconEnableHLTex, &m_rIconDisableTex,
                                          &m_rIconDisableHLTex, &m_rOnTex, &m_rOffTex}) {
    icon->Release();
  }
}

Z_MEMBER_LIST(zCVhBuildHexAbilitySettings,
  Z_FIELD(m_iHexSettings, 0, "Hex Settings"))
Z_SERIALIZE_MEMBER_LIST_WHOLE_REPORTED(zCVhBuildHexAbilitySettings, "build hex ability settings are damaged or cut short")

void zCVhBuildHexAbilitySettings::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Build Hex Ability Settings"_zl);
  zDeclareMemberList(meta, GetMemberList());
}

// The first files held two draft values in place of the amount.
Z_MEMBER_LIST(zCVhRepairAbilitySettings,
  zOnlyBefore(1, Z_DROPPED(zFloat, "fTemp")),
  zOnlyBefore(1, Z_DROPPED(zFloat, "fTemp")),
  zSince(1, Z_FIELD(m_fRepair, 0, "Structure Point repaired")))
Z_SERIALIZE_MEMBER_LIST_WHOLE_REPORTED(zCVhRepairAbilitySettings, "repair ability settings are damaged or cut short")

void zCVhRepairAbilitySettings::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Repair Ability Settings"_zl);
  // A version 0 file holds two floats that are read and dropped, so m_fRepair stays at its default
  // of 500.
  meta->SetVersion(1, 1);
  zDeclareMemberList(meta, GetMemberList());
}

// The editor shows the kind before the count.
Z_MEMBER_LIST(zCVhMissionStartingAbility,
  zShownAt(1, Z_FIELD(m_uCount, 0, "Count")),
  zShownAt(0, Z_FIELD(m_iHexIndex, 0, "Ability Index")),
  zSince(1, zShownAt(2, Z_FIELD(m_bFake, 0, "Fake"))))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhMissionStartingAbility, "a mission starting ability is damaged or cut short")

void zCVhMissionStartingAbility::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Mission Starting Ability"_zl);
  // Version 1 added the Fake flag; an entry from a version 0 file keeps it false.
  meta->SetVersion(1, 1);
  zDeclareMemberList(meta, GetMemberList());
  // A starting ability gives at least one hex: the editor raises a count below 1.
  if (zCMetaField* field = meta->FindFieldByOffset(zOffsetInClass(&zCVhMissionStartingAbility::m_uCount)))
    field->AddHandler(zNewValueMinimum<zUInt>(1));
  zDescribeMetaMethod(Z_META_METHOD(meta, zCVhMissionStartingAbility, UiDeleteStartingAbility, 0x4bec0c8), nullptr,
                      "Delete")
      ->SetFlags(zMETA_EDITOR_COMMAND, 0);
}

void zCVhMissionStartingAbility::UiDeleteStartingAbility() {
  // The owner must drop the entry before it is freed, or its list would keep a dangling pointer.
  // If it does not hold the entry, nothing is freed.
  if (!m_pOwner || !m_pOwner->RemoveStartingAbility(this)) return;
  // The object is gone after this call, so no member may be touched below it.
  zDeleteInstance(*GetMetaClass(), this);
}
