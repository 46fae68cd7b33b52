// The plain loop the detector benchmarks compare their lists with: each detector's target offset
// brought into its frame and tested against its shape, with no list, pointer or bookkeeping.
#pragma once

#include "common/math/zExtentUnion.h"
#include "common/math/zMatrix4.h"

#include <vector>

namespace zbench {

// How many of the detectors (positions and shapes, one rotation shared by all) hold the point.
inline int CountDetectorsHolding(const zCVec3& point, const std::vector<zCVec3>& positions,
                                 const std::vector<zCExtentUnion>& extents, const zCMatrix4& rotation) {
  int inside = 0;
  for (size_t i = 0; i < positions.size(); ++i) {
    const zCVec3 d = point - positions[i];
    const zCVec3 local(zCVec3::Dot(rotation.GetRow(0), d), zCVec3::Dot(rotation.GetRow(1), d),
                       zCVec3::Dot(rotation.GetRow(2), d));
    inside += zCExtentUnion::IsInside(local, extents[i]) ? 1 : 0;
  }
  return inside;
}

}  // namespace zbench
