/*
 * Offers a sound at a fixed place that scripts start and whose gasp duration they read and set.
 * The position stays in this object and is passed to the component with each Sc_Play, so moving
 * the object needs no call to the component. The selection drawing uses the same position for the
 * icon and the two radii.
 */
#include "engine/components/zBasicSoundGo.h"

#include "common/core/zPhysicalUnit.h"
#include "common/math/zDebugDrawer.h"
#include "common/math/zDrawParams.h"
#include "common/reflection/zClassCategory.h"
#include "common/reflection/zMetaTypedMembers.h"
#include "common/reflection/zReflectMembers.h"

// Files of version 1.0 end after the component: their objects stay at the origin.
Z_MEMBER_LIST(zCBasicSoundGo,
  Z_SAVED(m_o3dSoundCpt),
  zSince(1, Z_SAVED(m_v3Translation)),
  zSince(1, Z_SAVED(m_qRotation)))

void zCBasicSoundGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Basic 3d sound"_zl);
  meta->SetIcon("@ui\\speaker-yellow.png"_zl);
  meta->SetVersion(1, 1);
  meta->SetFlags(zMETA_CALLABLE, 0);  // the class offers script methods
  zSetClassCategory(meta, zGetAudioCategory());
  zCMetaMethod* play = zDescribeMetaMethod(Z_META_METHOD(meta, zCBasicSoundGo, Sc_Play, 0x299a2f4), "Play the sound now");
  play->SetIcon("@ui\\16-arrow-right.png"_zl);
  zDescribeMetaParameter(zDescribeMetaMethod(Z_META_METHOD(meta, zCBasicSoundGo, Sc_SetGaspDuration, 0x299a2f5, "Duration"),
                                             "Set gasp duration (interval between 2 sounds)"),
                         0, nullptr, &zUnitSecond);
  zCMetaMethod* get =
      zDescribeMetaMethod(Z_META_METHOD(meta, zCBasicSoundGo, Sc_GetGaspDuration, 0x299a2f6), "Get gasp duration");
  get->GetReturn().SetUnit(&zUnitSecond);
  zDeclareMemberList(meta, GetMemberList());
}

zCBasicSoundGo::zCBasicSoundGo() { AddComponent(zEmptyViewA, &m_o3dSoundCpt); }

Z_SERIALIZE_MEMBER_LIST_REPORTED(zCBasicSoundGo, "a basic sound object's data is damaged or cut short")

void zCBasicSoundGo::DrawSelection(zIDebugDrawer& drawer, const zSGoDrawParams& params) {
  zCGameObject::DrawSelection(drawer, params);
  drawer.DrawObjectIcon(*GetMetaClass(), m_v3Translation, 1.0f, 0);
  // The radii are drawn only for a selected or hovered object, and not for a 2d sound, where
  // distance plays no part.
  if ((params.m_bSelected || params.m_bHovered) && !m_o3dSoundCpt.m_b2d) {
    drawer.DrawSphereAt(m_v3Translation, m_o3dSoundCpt.m_fRadiusMin, params.m_oDrawParams);
    drawer.DrawSphereAt(m_v3Translation, m_o3dSoundCpt.m_fRadiusMax, params.m_oDrawParams);
  }
}

// The position is read at the moment of the call, so a later move of the object counts from the
// next Sc_Play.
void zCBasicSoundGo::Sc_Play() { m_o3dSoundCpt.PlayAt(nullptr, m_v3Translation, 0); }

// Negative durations become 0: -2 gives 0, while 1.5 is kept. Only this script path clamps; a
// value written to the component's field directly is returned by Sc_GetGaspDuration as it is.
void zCBasicSoundGo::Sc_SetGaspDuration(zFloat duration) { m_o3dSoundCpt.m_fGaspDuration = duration < 0.0f ? 0.0f : duration; }

zFloat zCBasicSoundGo::Sc_GetGaspDuration() { return m_o3dSoundCpt.m_fGaspDuration; }
