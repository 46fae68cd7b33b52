/*
 * Ties a placed object to the run track: SetPosition copies its z into the saved track position,
 * and Register looks up the track in the scene's level settings. Before the start, DrawDebug
 * passes that track to DrawOnTrack, which derived keys override to draw their marker.
 */
#include "game/run/zVhTrackKeyGo.h"

#include "common/reflection/zMetaClass.h"
#include "common/reflection/zMetaMember.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/game/zGameScene.h"
#include "game/run/zVhLevelSettingsGo.h"

Z_MEMBER_LIST(zCVhTrackKeyGo, Z_SAVED(m_fTrackPos))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhTrackKeyGo, "a track key is damaged or cut short")

void zCVhTrackKeyGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Track Key"_zl);
  meta->SetIcon("@ui\\24-em-down.png"_zl);
  meta->SetVersion(1, 0);
  zDeclareMemberList(meta, GetMemberList());
}

void zCVhTrackKeyGo::Register() {
  zCGameObject::Register();
  // Without a scene, or without level settings in it, the track pointer keeps its value; while it
  // is null DrawDebug draws no marker.
  if (!m_pScene) return;
  for (zCGameObject* object : m_pScene->GetObjects()) {
    // Several level settings objects: the last one in the scene's order gives the track.
    if (auto* settings = dynamic_cast<zCVhLevelSettingsGo*>(object)) m_pRunTrack = &settings->m_oRunTrack;
  }
}

void zCVhTrackKeyGo::SetPosition(const zCVec3& position) {
  zCPosRotGo::SetPosition(position);
  m_fTrackPos = position.m_fZ;
}

void zCVhTrackKeyGo::DrawDebug(zIDebugDrawer& drawer) {
  zCGameObject::DrawDebug(drawer);
  if (!IsStarted() && m_pRunTrack) DrawOnTrack(*m_pRunTrack, drawer);
}

void zCVhTrackKeyGo::DrawOnTrack(const zCVhRunTrack&, zIDebugDrawer&) {}
