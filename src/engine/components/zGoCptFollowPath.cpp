#include "engine/components/zGoCptFollowPath.h"

#include "common/math/zPath.h"
#include "common/reflection/zFieldConstraint.h"
#include "common/reflection/zMetaClass.h"
#include "engine/components/zGoCptLoad.h"
#include "engine/components/zGoCptSharedUpdater.h"

#include <algorithm>

namespace {

using zTPathTravellers = zTGoCptSharedUpdater<zCGoCptFollowPath, &zCGoCptFollowPath::Advance>;

constexpr zUInt32 kSpeedId = 0x3bfe67;

}  // namespace

Z_MEMBER_LIST(zCGoCptFollowPath,
  Z_FIELD(m_oPath, 0x3bfe66, nullptr),
  Z_SAVED(m_bPingPong),
  Z_SAVED(m_fPathSpeed),
  Z_SAVED(m_bLoop),
  Z_PROPERTY(GetPingPong, SetPingPong, 0x3bfe68, "Ping-pong"),
  Z_PROPERTY(GetSpeed, SetSpeed, kSpeedId, "Speed"),
  Z_PROPERTY(GetLoop, SetLoop, 0x3bfe69, "Loop"))

void zCGoCptFollowPath::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Follow path component"_zl);
  zDeclareMemberList(meta, GetMemberList());
  if (zCMetaProperty* speed = meta->FindPropertyById(kSpeedId, false)) {
    speed->AddHandler(zNewValueMinimum(0.0f));
    speed->AddHandler(zNewValueMaximum(100.0f));
  }
}

zCGoCptFollowPath::zCGoCptFollowPath() {
  m_oPath.AddPoint(zCVec3(0.0f, 0.0f, 0.0f));
  m_oPath.AddPoint(zCVec3(1.0f, 0.0f, 0.0f));
  m_oPath.AddPoint(zCVec3(0.0f, 1.0f, 0.0f));
}

zCGoCptFollowPath::~zCGoCptFollowPath() {
  // The shared updater would step a destroyed component.
  if (m_pUpdaterScene) zTPathTravellers::Leave(*m_pUpdaterScene, this);
}

// The listed fields are kept aside and put back on a failed load: a component cannot be copied whole.
bool zCGoCptFollowPath::Serialize(zISerializer& serializer) {
  return zSerializeComponentKeeping(serializer, *this, "a follow path component's data is damaged or cut short",
                                    &zCGoCptFollowPath::m_oPath, &zCGoCptFollowPath::m_bPingPong,
                                    &zCGoCptFollowPath::m_fPathSpeed, &zCGoCptFollowPath::m_bLoop);
}

void zCGoCptFollowPath::Register() {
  zCGoComponent::Register();
  m_fPathLength = zPathGetLength(m_oPath.GetPoints());
  m_fTravelledDistance = 0.0f;
  m_iDirection = 1;
  if (m_pScene && !m_pUpdaterScene) {
    m_pUpdaterScene = m_pScene;
    zTPathTravellers::Join(*m_pUpdaterScene, this);
  }
}

void zCGoCptFollowPath::Unregister() {
  if (m_pUpdaterScene) {
    zTPathTravellers::Leave(*m_pUpdaterScene, this);
    m_pUpdaterScene = nullptr;
  }
  zCGoComponent::Unregister();
}

void zCGoCptFollowPath::Advance(const zSTimePair* time) {
  m_fTravelledDistance = zFloat(double(m_fTravelledDistance) + double(m_fPathSpeed) * double(time->m_fDt) * double(m_iDirection));
  // Only the travel direction decides a wrap: a distance pushed below 0 by a negative speed while
  // going forwards stays clamped at the first point.
  const bool pastStart = m_fTravelledDistance <= 0.0f && m_iDirection == -1;
  const bool pastEnd = m_fTravelledDistance >= m_fPathLength && m_iDirection == 1;
  if (m_bLoop && (pastStart || pastEnd)) {
    if (m_bPingPong) m_iDirection = -m_iDirection;
    else if (m_fTravelledDistance >= m_fPathLength) m_fTravelledDistance -= m_fPathLength;
    else m_fTravelledDistance = m_fPathLength;
  }
  m_fTravelledDistance = std::clamp(m_fTravelledDistance, 0.0f, m_fPathLength);
  // A path loaded without points has nowhere to put the point.
  if (m_oPath.GetPointCount() != 0) zPathGetPointAtDistance(m_oPath.GetPoints(), m_v3CurrentPosition, m_fTravelledDistance);
}
