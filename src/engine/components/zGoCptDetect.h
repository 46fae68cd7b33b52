#pragma once
// The detect component: a zone of some shape, placed by a transform of its own, and a target game
// object; it answers whether the target stands inside the zone. It does no per-frame work: whoever
// needs the answer asks.

#include "common/math/zExtentUnion.h"
#include "common/math/zMatrix4.h"
#include "engine/game/zGameObject.h"
#include "engine/game/zGoComponent.h"
#include "engine/game/zGoPtr.h"

class zCGoCptDetect : public zCGoComponent {
  Z_REFLECT_OBJECT(zCGoCptDetect, zCGoComponent, 0x4790, concrete)
  Z_REFLECT_MEMBERS

 public:
  // How far a squared row length or a dot product of two rows may stray from 1 or 0 before the
  // transform no longer counts as orthonormal.
  static constexpr zFloat kOrthonormalTolerance = 3.0e-6f;

  // Label "Detect component", its icon, version 1.0.
  static void StaticConstructor(zCMetaClass* meta);

  zCGoCptDetect();

  // The component base, the target pointer, the extent, then the 16 floats of the transform.
  // Damaged data is reported once and leaves the component as it was.
  bool Serialize(zISerializer& serializer) override;
  // Binds the target from start to stop.
  void Start() override;
  void Stop() override;
  // An empty or unknown target, and a transform whose rotation rows are not orthonormal (the
  // target test inverts the transform by transposing it, which only that makes right).
  void Validate(zInt32 mode, zCValidationReport* report) override;
  bool DrawSelection(zIDebugDrawer& drawer, const zSGoDrawParams& params) override;
  void DrawDebug(zIDebugDrawer& drawer) override;

  // The bound target's position, brought into the zone's frame, lies inside the extent. False
  // without a bound target.
  bool IsTargetInside() const;

  zCTGoPtr<zCGameObject> m_pTarget;
  // A box of half extents (1, 0.5, 1) by default.
  zCExtentUnion m_oExtent;
  // Rows 0 to 2 the zone's axes, row 3 its origin.
  zCMatrix4 m_m4Transform = zCMatrix4::Identity;
};
