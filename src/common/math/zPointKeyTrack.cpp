/*
 * Keeps a track's box in step with its keys: adding a key grows it, while replacing a point or
 * loading rebuilds it from all keys, since growing alone could not shrink it.
 */
#include "common/math/zPointKeyTrack.h"

#include "common/reflection/zSerializer.h"

bool zSerializePointTimeKey(zISerializer& serializer, zSPointTimeKey& key) {
  serializer.AddIndent(1);
  const bool ok = key.m_v3Point.Serialize(serializer);
  serializer.AddIndent(-1);
  return ok && zSerializeFloatMember(serializer, key.m_fTime, "m_fTime");
}

// The key is not reflected, so it has no member list.
bool zSPointTimeKey::Serialize(zISerializer& serializer) { return zSerializePointTimeKey(serializer, *this); }

void zCPointKeyTrack::AddKey(const zCVec3& point, zFloat time) {
  m_aKeys.Append({point, time});
  // Tested after the append, so the first key replaces whatever the box held.
  if (m_aKeys.GetCount() == 1) {
    m_b3Box = zCBox3(point);
  } else {
    m_b3Box.m_v3Min.SetMin(point);
    m_b3Box.m_v3Max.SetMax(point);
  }
}

void zCPointKeyTrack::SetKeyPoint(zUInt index, const zCVec3& point, zBool updateBox) {
  m_aKeys[index].m_v3Point = point;
  // Without the update the box stays stale until UpdateBox runs, which lets a batch of edits pay
  // for one rebuild.
  if (updateBox) UpdateBox();
}

void zCPointKeyTrack::UpdateBox() {
  if (m_aKeys.IsEmpty()) {
    m_b3Box.SetZero();
    return;
  }
  // Starting from a key rather than zeros keeps the origin out of the box.
  m_b3Box = zCBox3(m_aKeys[0].m_v3Point);
  for (const zSPointTimeKey& key : m_aKeys) {
    m_b3Box.m_v3Min.SetMin(key.m_v3Point);
    m_b3Box.m_v3Max.SetMax(key.m_v3Point);
  }
}

// The track is not reflected, so it has no member list.
bool zCPointKeyTrack::Serialize(zISerializer& serializer) {
  if (!zSerializeVector(serializer, m_aKeys)) return false;
  if (!serializer.IsSaving()) UpdateBox();
  return true;
}
