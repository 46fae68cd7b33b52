#pragma once
// Ropes: strips between two end points whose interior relaxes every frame toward a line that sags
// the more, the closer the ends are compared with the rest length. Each rope is one trail of the
// object's tank, drawn with the trail ribbon.

#include "engine/particles/zTrailGraphic3dObject.h"

struct zSRope {
  Z_HEAP_OPERATORS

  zFloat m_fRestLength = 10.0f;
  zSTrail* m_pTrail = nullptr;  // in the object's tank
  zUInt32 m_uPointCount = 0;
  // The owner moves the rope by writing these; the next update pins the strip's ends to them.
  zCVec3 m_v3Start;
  zCVec3 m_v3End;
};

class zCRopeTrail3dObject : public zITrailGraphic3dObject {
  Z_REFLECT_OBJECT(zCRopeTrail3dObject, zITrailGraphic3dObject, 0x4e67568, concrete)

 public:
  static constexpr zInt32 kUpdaterPriority = -20000;
  // Relaxation weights above 2 overshoot further every frame; ends pulled far beyond the rest
  // length would ask for them.
  static constexpr zFloat kMaxRelaxWeight = 1.95f;

  zCRopeTrail3dObject() = default;
  // Leaves the updater and frees the ropes.
  ~zCRopeTrail3dObject() override;

  void OnAttached() override;
  void OnDetached() override;

  // A rope of count points from start to end. The interior starts between the end and the
  // midpoint; the time runs from 0 at the start to 1 at the end, so the texture's u covers 0..0.5.
  zSRope* CreateRope(const zCVec3& start, const zCVec3& end, zUInt32 count);
  // The rope, its trail and its points go.
  void DestroyRope(zSRope* rope);

  // One frame: each rope's ends follow its start and end, its interior relaxes in place, its sides
  // turn across the strip in the xy plane, and the ribbon is rebuilt.
  void Update(const zSTimePair* time);

  zCTArray<zSRope*> m_apRopes;  // owned
};

// The scenes' updater of rope objects.
using zCRopeTrail3dObjectUpdater =
    zCTClassUpdater<zCRopeTrail3dObject, zCRopeTrail3dObject::kUpdaterPriority, &zCRopeTrail3dObject::Update>;

// How far an interior point moves toward the middle of its neighbours in a step dt, with the ends
// r rest lengths apart: quickly when stretched, slowly when slack; capped at kMaxRelaxWeight.
zFloat zRopeRelaxWeight(zFloat dt, zFloat r);
