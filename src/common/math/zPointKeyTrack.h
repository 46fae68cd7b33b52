#pragma once
// A point-key track: time-stamped positions kept by value, with the bounding box of their points, for
// paths and editor gizmos.

#include "common/core/zArray.h"
#include "common/math/zBox3.h"

class zISerializer;

// A position and its time; 16 bytes.
struct zSPointTimeKey {
  zCVec3 m_v3Point;
  zFloat m_fTime = 0.0f;

  bool Serialize(zISerializer& serializer);
};

// The point one level deeper, then "m_fTime".
bool zSerializePointTimeKey(zISerializer& serializer, zSPointTimeKey& key);

class zCPointKeyTrack {
public:
  zCBox3 m_b3Box;
  zCTArray<zSPointTimeKey> m_aKeys;

  // Appends the key; the first key sets the box to its point, later ones grow it.
  void AddKey(const zCVec3& point, zFloat time);
  // Replaces the point of key i, its time kept; the box is worked out again when asked.
  void SetKeyPoint(zUInt index, const zCVec3& point, zBool updateBox);
  // The box of the points; all zeros (not the empty box) without a key.
  void UpdateBox();
  const zCBox3& GetBox() const { return m_b3Box; }
  const zSPointTimeKey& GetKey(zUInt index) const { return m_aKeys[index]; }

  // The keys in the array member form; a load then works out the box.
  bool Serialize(zISerializer& serializer);
};

