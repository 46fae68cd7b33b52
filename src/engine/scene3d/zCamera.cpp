#include "engine/scene3d/zCamera.h"

zCCamera::zCCamera()
    : m_v3Target(0.0f, 0.0f, 0.0f), m_v3Position(10.0f, 10.0f, 10.0f), m_v3Up(0.0f, 1.0f, 0.0f), m_fDistance(1.0f) {}

void zCCamera::LookAt(const zCVec3& point, bool bUpdateDistance) {
  m_v3Target = point;
  if (!bUpdateDistance) return;
  const zFloat d = zCVec3::Distance(m_v3Position, m_v3Target);
  m_fDistance = d > kMinDistance ? d : kMinDistance;
}
