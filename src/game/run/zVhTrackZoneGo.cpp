/*
 * Ties a track zone to a placed object in a run scene. Register hands over the library and the
 * owner before it prepares the zone, PostRegister then binds the zone's pointers, and Unregister
 * undoes both before the base's own Unregister. SetPosition keeps the zone's track position equal
 * to the object's z.
 */
#include "game/run/zVhTrackZoneGo.h"

#include "common/reflection/zMetaClass.h"
#include "common/reflection/zMetaMember.h"
#include "common/reflection/zReflectMembers.h"
#include "game/records/zVhGameCategory.h"
#include "game/run/zVhGameScene.h"

Z_MEMBER_LIST(zCVhTrackZoneGo,
  Z_FIELD(m_oTrackZone, 13574343, nullptr))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhTrackZoneGo, "a track zone object is damaged or cut short")

void zCVhTrackZoneGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Track Zone"_zl);
  meta->SetIcon("@ui\\24-em-down.png"_zl);
  meta->SetVersion(1, 0);
  zSetClassCategory(meta, zGetVhGameCategory());
  zDeclareMemberList(meta, GetMemberList());
}

zCVhTrackZoneGo::zCVhTrackZoneGo() { m_oTrackZone.SetOwnerObject(this); }

void zCVhTrackZoneGo::Register() {
  zCGameObject::Register();
  // A scene of another kind, or one without a library, leaves the zone's library as it was.
  if (auto* scene = dynamic_cast<zCVhGameScene*>(m_pScene); scene && scene->m_pLibrary) m_oTrackZone.m_pLibrary = scene->m_pLibrary;
  m_oTrackZone.SetOwnerObject(this);
  m_oTrackZone.Prepare();
}

void zCVhTrackZoneGo::PostRegister() {
  zCGameObject::PostRegister();
  m_oTrackZone.BindPointers();
}

void zCVhTrackZoneGo::Unregister() {
  // The test reads the zone's library, so it has to run before the next line clears that pointer.
  if (m_oTrackZone.m_bPrepared && m_oTrackZone.m_pLibrary) m_oTrackZone.m_oSpawn.m_pLibrary = nullptr;
  if (auto* scene = dynamic_cast<zCVhGameScene*>(m_pScene); scene && scene->m_pLibrary) m_oTrackZone.m_pLibrary = nullptr;
  m_oTrackZone.UnbindPointers();
  zCGameObject::Unregister();
}

void zCVhTrackZoneGo::SetPosition(const zCVec3& position) {
  zCPosRotGo::SetPosition(position);
  m_oTrackZone.m_fPosOnTrack = position.m_fZ;
}

void zCVhTrackZoneGo::GetBounds(zSBounds& bounds) const {
  const zCVec3 half(0.1f, 0.1f, 0.1f);
  bounds.m_oBox = zCBox3(m_v3InitPos - half, m_v3InitPos + half);
}
