/*
 * Saves, loads and registers the mission data and the placed ships, and gives the editor its view
 * of them. Each class has a member list that drives its Serialize and is declared in its
 * StaticConstructor, with version gates that keep older files readable. The ship base does the
 * common work through m_pSettings, which points at the design embedded in the concrete kind.
 * Register gives that design its owner and resources and creates a scene node; the setters then
 * keep the node in step with the object, and Unregister takes both down again.
 */
#include "game/ship/zVhLibraryObjects.h"

#include "common/core/zPropertyEditor.h"
#include "common/math/zDebugDrawer.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/game/zGameScene.h"
#include "engine/scene/zStateStore.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "engine/scene3d/zSceneGraph.h"
#include "game/records/zVhGameCategory.h"
#include "game/kit/zVhMemberRows.h"
#include "game/ship/zShipHexCellAdapters.h"

namespace {

constexpr zSz kMissionGroup = "Mission Data";

// Version 1.7 held five objective values, of which every other one became an objective's thrust.
bool ReadFiveThrusts(zISerializer& serializer, zCVhMissionDataGo& mission) {
  // The starting values hold the mission's defaults at places 0, 2 and 4, the ones copied below,
  // so an array left as it is gives 3, 2 and 1.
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
  // Owners are set only once the whole list has been read; a failed read returns before that and
  // fails the mission's load.
  if (!zSerializeOwnedItems(serializer, mission.m_vpStartingAbility, &mission)) return false;
  for (zCVhMissionStartingAbility* ability : mission.m_vpStartingAbility) ability->m_pOwner = &mission;
  return true;
}

// The place is separate from the row's position in the list: the reputation is the first row, yet
// has place 6.
zSMemberRow Shown(zUInt16 place, zSMemberRow row, zSz group = kMissionGroup) { return zVhShownIn(group, place, row); }

} // namespace

// The order of the rows is the order in the file, so rows must not be moved, and a dropped row
// must stay to step over its old value. Both ends of zVhBetween count. A version 1.7 file, for
// example, gives the reputation, two dropped strings, the company, the five thrusts, the two
// levels and the starting abilities.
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
  // The minor version must keep up with the highest zSince in the list, now 15 for the intro
  // background level.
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
  // A name already bound to its table is not attached a second time.
  if (!m_lsMissionName.m_oTable.IsBound()) m_lsMissionName.Attach(zRESOURCE_DEFAULT_FLAGS);
  m_pStartingCommunication.Activate(zGOPTR_ACTIVATION);
}

void zCVhMissionDataGo::Unregister() {
  m_lsMissionName.Detach();
  zCGameObject::Unregister();
}

void zCVhMissionDataGo::UiAddStartingAbility() {
  auto* ability = zNewOwnedItem<zCVhMissionStartingAbility>();
  // The owner is set before the ability enters the list, so the panel, told last, finds it
  // complete.
  ability->m_pOwner = this;
  m_vpStartingAbility.Append(ability);
  zCPropertyEditor::NotifyChanged();
}

// Compares by address and returns right after the removal, so the shifted indices are not used
// again. False means the ability was not in the list; nothing has changed then and the panel is
// not told.
bool zCVhMissionDataGo::RemoveStartingAbility(zCVhMissionStartingAbility* pAbility) {
  for (zUInt32 i = 0; i < m_vpStartingAbility.GetCount(); ++i) {
    if (m_vpStartingAbility[i] != pAbility) continue;
    m_vpStartingAbility.RemoveAt(i);
    zCPropertyEditor::NotifyChanged();
    return true;
  }
  return false;
}

// The design itself is saved by the lists of the concrete kinds further down, not here.
Z_MEMBER_LIST(zIVhShipGo,
  zSince(2, zShownAs("Settings", nullptr, nullptr, Z_FIELD(m_fUiShapeRadius, 0, "DebugRadius"))),
  zVhSettingsProperty<zIVhShipGo>())
Z_SERIALIZE_MEMBER_LIST_REPORTED(zIVhShipGo, "a ship game object is damaged or cut short")

void zIVhShipGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetVersion(1, 2);
  zSetClassCategory(meta, zGetVhGameCategory());
  zDeclareMemberList(meta, GetMemberList());
  // The aspect may be asked for its count without an object, which then has no cells.
  const auto cellCount = [](const void* instance) -> zInt {
    return instance ? zInt(static_cast<const zIVhShipGo*>(instance)->GetHexCellCount()) : 0;
  };
  zAttachAdapters<zCShipHexCellPick3dAdapter, zCShipHexCellDraw3dAdapter>(meta, zGetNamedAspect(meta, "HexCell"_zl, cellCount));
}

// The embedded design belongs to the derived class and is already destroyed when this runs, so
// m_pSettings must not be used here; only the node is left to free.
zIVhShipGo::~zIVhShipGo() { ReleaseNode(); }

void zIVhShipGo::Register() {
  // The design learns its owner before it acquires resources, and has them before the base
  // registers.
  if (m_pSettings) {
    m_pSettings->m_pOwner = this;
    m_pSettings->AcquireResources();
  }
  zCPosRotGo::Register();
  // Frees a node left by an earlier registration, which the assignment below would otherwise leak.
  ReleaseNode();
  m_pNode = zNewBasic3dGraphNode();
  // Without a scene the node still exists but has no parent, a case ReleaseNode allows for.
  if (m_pScene) m_pNode->AttachTo(&m_pScene->m_oSceneGraph.m_oRoot);
  m_pNode->SetPosition(GetPosition());
  m_pNode->m_qRotation = GetRotation();
  m_pNode->SetDirty();
  m_oHexNode.m_pRootOwner = this;
}

void zIVhShipGo::PostRegister() {
  zCPosRotGo::PostRegister();
  if (m_pSettings) m_pSettings->PostRegister(this);
}

void zIVhShipGo::Unregister() {
  ReleaseNode();
  if (m_pSettings) {
    m_pSettings->ReleaseResources();
    // The owner is cleared only after the release, so the design has it throughout both its
    // acquire and release calls.
    m_pSettings->m_pOwner = nullptr;
  }
  zCPosRotGo::Unregister();
}

// Called from Register, Unregister and the destructor, so it must bear being called twice: the
// cleared pointer makes the second call stop early.
void zIVhShipGo::ReleaseNode() {
  m_oHexNode.m_pRootOwner = nullptr;
  if (!m_pNode) return;
  // The node leaves its parent before it is deleted, or the scene graph would keep a pointer to
  // freed memory.
  if (m_pNode->GetParent()) m_pNode->Detach(m_pNode->GetParent());
  delete m_pNode;
  m_pNode = nullptr;
}

void zIVhShipGo::DrawDebug(zIDebugDrawer& drawer) {
  zCPosRotGo::DrawDebug(drawer);
  // The node's presence stands for being registered, the time when the hex node has its root
  // owner.
  if (m_pNode) m_oHexNode.DrawOutline(drawer, 1.05f, 0.0f);
  if (m_pSettings) {
    const zCVec3 at = GetPosition();
    m_pSettings->DrawDebug(drawer, at.m_fX, at.m_fY, at.m_fZ);
  }
}

void zIVhShipGo::SetPosition(const zCVec3& position) {
  zCPosRotGo::SetPosition(position);
  // Before registration there is no node to move; Register later places the new one from the
  // position kept by the base.
  if (!m_pNode) return;
  m_pNode->SetPosition(position);
  m_pNode->SetDirty();
}

void zIVhShipGo::SetRotation(const zCQuaternion& rotation) {
  zCPosRotGo::SetRotation(rotation);
  if (!m_pNode) return;
  m_pNode->m_qRotation = rotation;
  // The rotation is written straight into the node's field, so the node has to be marked as
  // changed afterwards.
  m_pNode->SetDirty();
}

const zCHexShape* zIVhShipGo::GetHexShape() const { return m_pSettings ? &m_pSettings->m_oShipShape : nullptr; }

zUInt zIVhShipGo::GetHexCellCount() const {
  const zCHexShape* shape = GetHexShape();
  // Counts the whole grid, width times height: 5 by 4 gives 20. Without a design there is no shape
  // and the count is 0.
  return shape ? shape->m_oGrid.m_u2Size.m_uX * shape->m_oGrid.m_u2Size.m_uY : 0;
}

void zIVhShipGo::DrawUiShapeOutline(zIDebugDrawer& drawer, const zCColor& colour) const {
  // The ship's own Y axis turned into world space is the circle's normal, so the outline tilts
  // with the ship.
  zCVec3 up;
  zCQuaternion::Rotate(up, zCVec3(0.0f, 1.0f, 0.0f), GetRotation());
  drawer.DrawCircle(GetPosition(), m_fUiShapeRadius, up, zSDrawParams(colour));
}

namespace {

// The three kinds differ only in their design's class, label and version.
template <class T>
void DeclareShipKind(zCMetaClass* meta, zCStringView label, zUInt16 minor) {
  meta->SetLabel(label);
  meta->SetIcon("@ui\\16-pad.png"_zl);
  // Each kind counts its own minor version, independent of the base's 1.2.
  meta->SetVersion(1, minor);
  zSetClassCategory(meta, zGetVhGameCategory());
  zDeclareMemberList(meta, T::GetMemberList());
}

}  // namespace

// Loading fills the embedded design in place, and the constructor has already pointed m_pSettings
// at it, so the base works on the loaded values without being linked again.
Z_MEMBER_LIST(zCVhAIShipGo, Z_SAVED_WITH(m_oShipSettings, zSerializeObjectMember<zCVhAIShipSettings>))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhAIShipGo, "an AI ship game object is damaged or cut short")

void zCVhAIShipGo::StaticConstructor(zCMetaClass* meta) { DeclareShipKind<zCVhAIShipGo>(meta, "Ship - AI"_zl, 1); }

Z_MEMBER_LIST(zCVhPlayerShipGo, Z_SAVED_WITH(m_oShipSettings, zSerializeObjectMember<zCVhPlayerShipSettings>))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhPlayerShipGo, "a player ship game object is damaged or cut short")

void zCVhPlayerShipGo::StaticConstructor(zCMetaClass* meta) {
  DeclareShipKind<zCVhPlayerShipGo>(meta, "Ship - Player"_zl, 1);
}

Z_MEMBER_LIST(zCVhStationShipGo, Z_SAVED_WITH(m_oShipSettings, zSerializeObjectMember<zCVhStationShipSettings>))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhStationShipGo, "a station ship game object is damaged or cut short")

void zCVhStationShipGo::StaticConstructor(zCMetaClass* meta) {
  // The station's minor version is still 0, so the first row added to its list needs zSince(1) and
  // a 1 here.
  DeclareShipKind<zCVhStationShipGo>(meta, "Ship - Station"_zl, 0);
}
