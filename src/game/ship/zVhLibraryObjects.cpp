#include "game/ship/zVhLibraryObjects.h"

#include "common/core/zPropertyEditor.h"
#include "common/math/zDebugDrawer.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/scene/zStateStore.h"
#include "game/flow/zVhGameCategory.h"
#include "game/kit/zVhMemberRows.h"
#include "game/ship/zShipHexCellAdapters.h"

namespace {

constexpr zSz kMissionGroup = "Mission Data";

// Version 1.7 held five objective values, of which every other one became an objective's thrust.
bool ReadFiveThrusts(zISerializer& serializer, zCVhMissionDataGo& mission) {
  zFloat five[5] = {3.0f, 0.0f, 2.0f, 0.0f, 1.0f};
  if (!zSerializeFixedArrayMember(serializer, five, "afTrackObjThrust")) return false;
  for (zInt32 i = 0; i < 3; ++i) mission.m_afTrackObjThrust[i] = five[2 * i];
  return true;
}

// Ranks and rewards left the mission in 1.7; whatever length a file gave them is read and dropped.
bool DropRankTimes(zISerializer& serializer, zCVhMissionDataGo&) {
  zFloat dropped[1] = {};
  return zSerializeFixedArrayMember(serializer, dropped, "afRankTime");
}
bool DropBonusCredits(zISerializer& serializer, zCVhMissionDataGo&) {
  zUInt32 dropped[1] = {};
  return zSerializeFixedArrayMember(serializer, dropped, "auBonusSpaceCredit");
}

bool SerializeStartingAbilities(zISerializer& serializer, zCVhMissionDataGo& mission) {
  if (!zSerializeOwnedItems(serializer, mission.m_vpStartingAbility, &mission)) return false;
  for (zCVhMissionStartingAbility* ability : mission.m_vpStartingAbility) ability->m_pOwner = &mission;
  return true;
}

zSMemberRow Shown(zUInt16 place, zSMemberRow row, zSz group = kMissionGroup) { return zVhShownIn(group, place, row); }

} // namespace

Z_MEMBER_LIST(zCVhMissionDataGo,
  Shown(6, Z_FIELD(m_uReputationRequirement, 0, "Reputation Req.")),
  zSince(14, Shown(0, Z_FIELD(m_sDebugName, 0, "Debug Name"))),
  zOnlyBefore(11, Z_DROPPED(zCString, "")),
  zVhBetween(6, 10, Z_DROPPED(zCString, "")),
  zSince(11, Shown(1, Z_FIELD(m_lsMissionName, 0, "Mission Name"))),
  zSince(13, Shown(2, Z_FIELD(m_uMissionIndex, 0, "Mission Index"))),
  zSince(12, Shown(3, Z_FIELD_WITH(m_pStartingCommunication, 0, "Starting Communication",
                                   zVhSaveGoPtr<zCTGoPtr<zCVhCommunicationGo>>))),
  zSince(10, Shown(4, Z_FIELD(m_iMissionType, 0, "Mission Type"))),
  Shown(5, Z_FIELD(m_iCompanyIndex, 0, "Company")),
  zVhBetween(7, 7, Z_STEP(ReadFiveThrusts)),
  zSince(8, Shown(11, Z_FIXED_ARRAY(m_afTrackObjThrust, 0, "Obj Thrust"), "Objectif Thrust")),
  zOnlyBefore(7, Z_DROPPED(zFloat, "")),
  zVhBetween(5, 6, Z_STEP(DropRankTimes)),
  zVhBetween(5, 6, Z_STEP(DropBonusCredits)),
  zVhBetween(3, 6, Z_DROPPED(zUInt32, "")),
  zOnlyBefore(4, Z_DROPPED(zUInt32, "uTemp")),
  zOnlyBefore(4, Z_DROPPED(zUInt32, "uTemp")),
  zSince(1, Shown(7, Z_FIELD(m_rMissionLevel, 0, "Mission Level"))),
  zSince(1, Shown(8, Z_FIELD(m_rBackGroundLevel, 0, "BackGround Level"))),
  zSince(15, Shown(9, Z_FIELD(m_rIntroBackGroundLevel, 0, "Intro BackGround Level"))),
  zSince(2, Z_STEP(SerializeStartingAbilities)),
  Shown(10, Z_SHOWN_OWNED(m_vpStartingAbility, 0, "Starting Ability", nullptr), "Starting Ability"))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhMissionDataGo, "a mission's data are damaged or cut short")

void zCVhMissionDataGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Mission Data"_zl);
  meta->SetIcon("@ui\\16-tool-a.png"_zl);
  meta->SetVersion(1, 15);
  zSetClassCategory(meta, zGetVhGameCategory());
  zDeclareMemberList(meta, GetMemberList());
  zDescribeMetaMethod(Z_META_METHOD(meta, zCVhMissionDataGo, UiAddStartingAbility, 0), nullptr, "Add a starting ability")
      ->SetFlags(zMETA_EDITOR_COMMAND, zMETA_CALLABLE);
}

zCVhMissionDataGo::zCVhMissionDataGo() { zCTGoPtr<zCVhCommunicationGo>::MakeAttached(&m_pStartingCommunication, this); }

zCVhMissionDataGo::~zCVhMissionDataGo() { zDestroyOwnedItems(m_vpStartingAbility); }

void zCVhMissionDataGo::Register() {
  zCGameObject::Register();
  if (!m_lsMissionName.m_oTable.IsBound()) m_lsMissionName.Attach(zRESOURCE_DEFAULT_FLAGS);
  m_pStartingCommunication.Activate(zGOPTR_ACTIVATION);
}

void zCVhMissionDataGo::Unregister() {
  m_lsMissionName.Detach();
  zCGameObject::Unregister();
}

void zCVhMissionDataGo::UiAddStartingAbility() {
  auto* ability = zNewOwnedItem<zCVhMissionStartingAbility>();
  ability->m_pOwner = this;
  m_vpStartingAbility.Append(ability);
  zCPropertyEditor::NotifyChanged();
}

bool zCVhMissionDataGo::RemoveStartingAbility(zCVhMissionStartingAbility* pAbility) {
  for (zUInt32 i = 0; i < m_vpStartingAbility.GetCount(); ++i) {
    if (m_vpStartingAbility[i] != pAbility) continue;
    m_vpStartingAbility.RemoveAt(i);
    zCPropertyEditor::NotifyChanged();
    return true;
  }
  return false;
}

Z_MEMBER_LIST(zIVhShipGo,
  zSince(2, zShownAs("Settings", nullptr, nullptr, Z_FIELD(m_fUiShapeRadius, 0, "DebugRadius"))),
  zVhSettingsProperty<zIVhShipGo>())
Z_SERIALIZE_MEMBER_LIST_REPORTED(zIVhShipGo, "a ship game object is damaged or cut short")

void zIVhShipGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetVersion(1, 2);
  zSetClassCategory(meta, zGetVhGameCategory());
  zDeclareMemberList(meta, GetMemberList());
  zAttachAdapters<zCShipHexCellPick3dAdapter, zCShipHexCellDraw3dAdapter>(meta, zGetNamedAspect(meta, "HexCell"_zl));
}

void zIVhShipGo::DrawUiShapeOutline(zIDebugDrawer& drawer, const zCColor& colour) const {
  zCVec3 up;
  zCQuaternion::Rotate(up, zCVec3(0.0f, 1.0f, 0.0f), GetRotation());
  drawer.DrawCircle(GetPosition(), m_fUiShapeRadius, up, zSDrawParams(colour));
}

Z_MEMBER_LIST(zCVhPlayerShipGo,
  Z_SAVED(m_oShipSettings))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhPlayerShipGo, "a player ship object is damaged or cut short")

void zCVhPlayerShipGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Ship - Player"_zl);
  meta->SetIcon("@ui\\16-pad.png"_zl);
  meta->SetVersion(1, 1);
  zSetClassCategory(meta, zGetVhGameCategory());
  zDeclareMemberList(meta, GetMemberList());
}
