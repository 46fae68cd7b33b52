/*
 * Works out where a spawn starts and which way it heads, then has the pattern lay the path from
 * there. GetSpawnHeading turns the direction index into an angle that ComputeSpawnPoint, BuildPath
 * and DrawDebug share. BuildPath must run again after a field changes, since the stored point,
 * direction and path do not follow by themselves.
 */
#include "game/run/zVhSpawnData.h"

#include "common/math/zColor.h"
#include "common/math/zDebugDrawer.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zMetaMember.h"
#include "common/reflection/zReflectMembers.h"
#include "game/kit/zVhMemberRows.h"

#include <cmath>

Z_MEMBER_LIST(zCVhSpawnData,
  zShownAt(0, Z_FIELD(m_iSpawnDirIndex, 0, "Spawn direction")),
  zShownAt(2, Z_FIELD(m_fSpawnDecal, 0, "Spawn decal")),
  zShownAt(1, Z_FIELD(m_fSpawnDist, 0x97c7c6, "Spawn dist")),
  zShownAt(3, zSince(3, Z_FIELD(m_bMirror, 0, "Mirror"))),
  zOnlyBefore(1, Z_DROPPED(zCTArray<zISerializable*>, "")),
  zShownAt(4, zSince(4, Z_FIELD(m_bHideIndicator, 0, "Hide Indicator"))))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhSpawnData, "the spawn data of a zone or spawn is damaged or cut short")

void zCVhSpawnData::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Spawn Data"_zl);
  meta->SetVersion(1, 4);
  zDeclareMemberList(meta, GetMemberList());
  zVhClampField(meta, &zCVhSpawnData::m_fSpawnDist, 0.0f, 1000.0f);
  zVhClampField(meta, &zCVhSpawnData::m_fSpawnDecal, -1000.0f, 1000.0f);
}

zFloat zCVhSpawnData::GetSpawnHeading() const {
  // Taken mod 6 the C++ way keeps the sign: a negative index is brought back into 0..5.
  const zInt32 index = ((m_iSpawnDirIndex % 6) + 6) % 6;
  // Index -1 gives 5, so 300°, and 8 gives 2, so 120°.
  return zGetHexHeading(static_cast<zUInt>(index));
}

zCVec3 zCVhSpawnData::ComputeSpawnPoint(zFloat fScale) const {
  const zFloat a = GetSpawnHeading();
  const zFloat s = std::sin(a);
  const zFloat c = std::cos(a);
  const zFloat dist = m_fSpawnDist * fScale;
  const zFloat decal = m_fSpawnDecal * fScale;
  // Forward is (s, 0, c) and right is (c, 0, -s); the point lies dist back along the first and
  // decal against the second. With heading 0, dist 100 and decal 10 it is (-10, 0, -100).
  return zCVec3(-dist * s - decal * c, 0.0f, -dist * c + decal * s);
}

void zCVhSpawnData::BuildPath() {
  const zFloat a = GetSpawnHeading();
  m_v3SpawnDir = zCVec3(std::sin(a), 0.0f, std::cos(a));
  m_v3SpawnPoint = ComputeSpawnPoint();
  // The pattern starts from the point and direction set just above, so they must be computed
  // first.
  if (m_pPattern) m_pPattern->BuildPath(m_v3SpawnPoint, m_v3SpawnDir, 5.0f, m_bMirror, m_aPath);
}

void zCVhSpawnData::DrawDebug(zIDebugDrawer& drawer, const zCVec3& position, bool bPreview, zFloat fScale) const {
  const zCVec3 spawnPoint = ComputeSpawnPoint(fScale);
  zVhDrawHeadingMark(drawer, position + spawnPoint, GetSpawnHeading(), fScale);
  if (bPreview) {
    if (m_pPattern) m_pPattern->DrawPreview(drawer, m_iSpawnDirIndex, spawnPoint, position, fScale, m_bMirror);
    return;
  }
  // The built path already stands where the spawn sends it: the position is not added.
  const zSDrawParams& params = zSDrawParams::zSDrawParamsDefault;
  zCVec3 from = m_v3SpawnPoint;
  for (const zCVhWaypoint& point : m_aPath) {
    const zCVec3 to = point.m_v3Position * fScale;
    drawer.DrawLineColoured(from, to, 1.0f, zVhWaypointStateColour(point.m_iState), params);
    from = to;
  }
}
