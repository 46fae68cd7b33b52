/*
 * Places a prefab for a stretch of the run track. Register finds the track and binds the prefab,
 * Start sets the prefab at z 0 and hides it, and PlacePrefab then moves it to any z it is given.
 * The object's own z is kept apart as its saved track position.
 */
#include "game/run/zVhTrackObjectGo.h"

#include "common/math/zDebugDrawer.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zMetaMember.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/game/zGameScene.h"
#include "engine/golibrary/zMultiGameObject.h"
#include "game/records/zVhGameCategory.h"
#include "game/kit/zVhMemberRows.h"
#include "game/run/zVhLevelSettingsGo.h"

// The prefab precedes the two flags here, although the editor shows it after them; the flags are
// read only from minor version 1 on.
Z_MEMBER_LIST(zCVhTrackObjectGo,
  Z_SAVED(m_fTrackPos),
  zVhShownIn("Prefab", 2, Z_FIELD_WITH(m_pPrefab, 13574343, "Prefab", zVhSaveGoPtr<zCTGoPtr<zCMultiGameObject>>)),
  zSince(1, zVhShownIn("Start/End", 0, Z_FIELD(m_bStartingTrackObject, 13574341, "Starting Object"))),
  zSince(1, zVhShownIn("Start/End", 1, Z_FIELD(m_bEndingTrackObject, 13574342, "Ending Object"))))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhTrackObjectGo, "a track object is damaged or cut short")

void zCVhTrackObjectGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Track Object"_zl);
  meta->SetIcon("@ui\\24-em-down.png"_zl);
  meta->SetVersion(1, 1);
  zSetClassCategory(meta, zGetVhGameCategory());
  zDeclareMemberList(meta, GetMemberList());
}

zCVhTrackObjectGo::zCVhTrackObjectGo() { zCTGoPtr<zCMultiGameObject>::MakeAttached(&m_pPrefab, this); }

zCMultiGameObject* zCVhTrackObjectGo::GetPrefab() const {
  // The cast relies on the pointer being declared for zCMultiGameObject; with nothing bound the
  // result is null, which callers test.
  return static_cast<zCMultiGameObject*>(m_pPrefab.GetBoundTarget());
}

void zCVhTrackObjectGo::Register() {
  zCGameObject::Register();
  if (m_pScene) {
    for (zCGameObject* object : m_pScene->GetObjects()) {
      // Several level settings objects: the last one in the scene's order gives the track.
      if (auto* settings = dynamic_cast<zCVhLevelSettingsGo*>(object)) m_pRunTrack = &settings->m_oRunTrack;
    }
  }
  if (!m_pPrefab.GetTargetName().IsEmpty() && !m_pPrefab.IsBound()) m_pPrefab.Activate(zGOPTR_ACTIVATION);
}

void zCVhTrackObjectGo::Unregister() {
  m_pPrefab.Deactivate();
  zCGameObject::Unregister();
}

void zCVhTrackObjectGo::Start() {
  zCGameObject::Start();
  if (zCMultiGameObject* prefab = GetPrefab()) {
    // Placed first and then hidden, so the prefab is already in position when it is made visible.
    PlacePrefab(0.0f);
    prefab->SetVisible(false);
  }
}

void zCVhTrackObjectGo::PlacePrefab(zFloat fOffsetZ) {
  zCMultiGameObject* prefab = GetPrefab();
  if (!prefab) return;
  const zCVec3 position = GetPosition();
  // Only x and y come from this object. At (3, 1, 250) with an offset of -40, the prefab goes to
  // (3, 1, -40); the 250 stays in m_fTrackPos.
  prefab->SetPosition(zCVec3(position.m_fX, position.m_fY, fOffsetZ));
  prefab->ReapplyTransform();
}

void zCVhTrackObjectGo::SetPosition(const zCVec3& position) {
  zCPosRotGo::SetPosition(position);
  m_fTrackPos = position.m_fZ;
}

void zCVhTrackObjectGo::DrawDebug(zIDebugDrawer& drawer) {
  zCGameObject::DrawDebug(drawer);
  if (IsStarted() || !m_pRunTrack) return;
  // The circle is centred on the track at x 0, whatever the object's own x and y.
  drawer.DrawCircle(zCVec3(0.0f, 0.0f, m_fTrackPos), 15.0f, zCVec3(0.0f, 1.0f, 0.0f),
                    zSDrawParams(zCColor(1.0f, 1.0f, 0.0f, 1.0f)));
}
