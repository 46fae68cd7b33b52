#pragma once
// Where the things a zone or a starting spawn creates come from, and the path they fly first: one of
// the six hexagonal headings, a distance back along it and a sideways offset, and the movement
// pattern of the ship or group built from there.

#include "common/core/zTypes.h"
#include "common/math/zVec.h"
#include "common/reflection/zReflect.h"
#include "common/reflection/zSerializable.h"
#include "game/run/zVhPattern.h"

class zIDebugDrawer;

class zCVhSpawnData : public zISerializable {
  Z_REFLECT_OBJECT(zCVhSpawnData, zISerializable, 0x2c7741f, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Spawn Data", version 1.4, the fields with their ranges.
  static void StaticConstructor(zCMetaClass* meta);

  zCVhSpawnData() = default;
  // A record belongs to its zone or spawn, which is not copied.
  zCVhSpawnData(const zCVhSpawnData&) = delete;
  zCVhSpawnData& operator=(const zCVhSpawnData&) = delete;

  bool Serialize(zISerializer& serializer) override;

  // The heading of the direction index: an index a file holds may lie anywhere, the table has six.
  zFloat GetSpawnHeading() const;
  // Spawn point and direction from the current fields, the distance and decal multiplied by fScale.
  zCVec3 ComputeSpawnPoint(zFloat fScale = 1.0f) const;
  // Sets the spawn point and direction; with a pattern, rebuilds the path from the spawn point
  // (step 5). Without one the path keeps what it held.
  void BuildPath();
  // The red heading mark at the spawn point (distance and decal scaled by fScale) offset by the
  // position; then, with bPreview, the pattern's preview from there, or else the built path as it
  // stands, in the record's own frame, each line in the colour of the point it leads to.
  void DrawDebug(zIDebugDrawer& drawer, const zCVec3& position, bool bPreview, zFloat fScale) const;

  // Computed by BuildPath, never saved.
  zCVec3 m_v3SpawnPoint = zCVec3::Zero;
  zCVec3 m_v3SpawnDir = zCVec3::Zero;
  zCVhPath m_aPath;

  // 0..5 into the hexagonal headings 0°, 60°, ... 300°.
  zInt32 m_iSpawnDirIndex = 3;
  zFloat m_fSpawnDist = 100.0f;
  // Sideways offset of the spawn point.
  zFloat m_fSpawnDecal = 0.0f;
  bool m_bMirror = false;
  // No off-screen indicator for what this spawn creates.
  bool m_bHideIndicator = false;
  // The pattern of the spawned ship's or group's design; not owned.
  const zCVhPatternData* m_pPattern = nullptr;
};
