/*
 * Turns lists of line and arc instructions into path points, draws the same shapes as a debug
 * preview, and advances followers along a built path. BuildPath and DrawPreview walk the waypoints
 * alike and share LineHeading and ArcOf, so a turning rule changed there changes both. Headings
 * are radians about y, 0 towards +z and π/2 towards +x. Progress lives in the follower, not the
 * path: Follow and zVhAdvancePathProgress both begin with StartOn, which pulls the index back into
 * range after a rebuild. The member lists describe the data to files and the editor, and waypoints
 * need their owner pointer before the delete command works.
 */
#include "game/run/zVhPattern.h"

#include "common/core/zPropertyEditor.h"
#include "common/math/zColor.h"
#include "common/math/zDebugDrawer.h"
#include "common/math/zScalar.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zMetaMember.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/render/zFont.h"
#include "engine/scene/zStateStore.h"
#include "game/kit/zVhMemberRows.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

constexpr zFloat kPi = std::numbers::pi_v<zFloat>;
constexpr zFloat kTwoPi = 2.0f * kPi;
// Nearer the origin than this a point has no angle to swing from.
constexpr zFloat kMinArcRadius = 0.01f;

// Takes a void pointer because the member list hands it over as a callback; the object must be
// exactly a zCVhPatternData. Empty slots are skipped.
void AdoptWaypoints(void* object) {
  auto* pattern = static_cast<zCVhPatternData*>(object);
  for (zCVhPatternWaypoint* waypoint : pattern->m_vpWaypoints)
    if (waypoint) waypoint->m_pOwner = pattern;
}

bool SerializeWaypoints(zISerializer& serializer, zCVhPatternData& pattern) {
  const bool ok = zSerializeOwnedItems(serializer, pattern.m_vpWaypoints, &pattern);
  // Runs even when reading failed, so the waypoints that did arrive know their pattern.
  if (!serializer.IsSaving()) AdoptWaypoints(&pattern);
  return ok;
}

// The hexagonal heading of the index, in radians.
zFloat HexHeading(zInt32 index) { return static_cast<zFloat>(index) * (kPi / 3.0f); }

// The start angle and the signed sweep of an arc waypoint from the point, about the origin; false
// when the waypoint draws no arc from there.
bool ArcOf(const zCVhPatternWaypoint& w, const zCVec3& from, zFloat D, bool bMirror, zFloat& alpha, zFloat& sweep) {
  // The heading of the point seen from the origin; callers pass a point farther out than
  // kMinArcRadius.
  alpha = zVhPatternHeading(from);
  zFloat turn;
  if (w.m_iWaypointType == zCVhPatternWaypoint::kArcToAngle) {
    // Mirroring swings the end angle to the other side of D; the difference to alpha is then
    // brought up or down by one full turn.
    const zFloat beta = bMirror ? D - w.m_fEndAngle : D + w.m_fEndAngle;
    turn = beta - alpha;
    if (turn < 0.0f) turn += kTwoPi;
    if (turn > kTwoPi) turn -= kTwoPi;
  } else if (w.m_iWaypointType == zCVhPatternWaypoint::kArcByRatio) {
    if (alpha < 0.0f) alpha += kTwoPi;
    zFloat u = bMirror ? -D : D;
    // u is the axis the ratio measures to: across the spawn direction by default, along it when
    // lateral.
    if (!w.m_bAroundLateral) u += kPi / 2.0f;
    if (u > kTwoPi) u -= kTwoPi;
    zFloat v = u - alpha;
    // The axis has two ends half a turn apart, and this shift goes over to the other one. With u
    // at 90° and the point at 300°, v is -210° and becomes -30°, towards the end at 270°.
    if (v > kPi / 2.0f) v -= kPi;
    if (v < -kPi / 2.0f) v += kPi;
    // A ratio of 1 ends on the axis and 2 ends as far beyond it: from 60° with the axis at 90°, v
    // is 30°, the turn 60° and the arc ends at 120°.
    turn = w.m_fAroundRatio * v;
    if (turn < 0.0f) turn += kTwoPi;
  } else {
    return false;
  }
  // Takes the shorter way round: a turn of 270° becomes a sweep of -90°. Exactly half a turn goes
  // the negative way.
  sweep = turn >= kPi ? -(kTwoPi - turn) : turn;
  return true;
}

// The direction and the distance to a point; a direction too short to normalise is kept as it is and
// counts as no distance.
zFloat Towards(zCVec3& d) {
  const zFloat lengthSquared = d.m_fX * d.m_fX + d.m_fY * d.m_fY + d.m_fZ * d.m_fZ;
  // Written as a negated comparison so that a NaN length also counts as no distance instead of
  // reaching the division.
  if (!(lengthSquared > zNORMALIZE_EPSILON)) return 0.0f;
  const zFloat length = std::sqrt(lengthSquared);
  d = d / length;
  return length;
}

// Clears the stop flag and puts the follower on the path's first point when it is on none (on its
// last when past it); false for an empty path, which leaves it on none.
bool StartOn(zCVhWaypointUserData& follower, const zCVhPath& path) {
  // The flag describes one call only, so whoever moves the follower must set it again while it
  // still stands.
  follower.m_bStopped = false;
  if (path.GetCount() == 0) {
    follower.m_iIndex = -1;
    return false;
  }
  if (follower.m_iIndex < 0) follower.m_iIndex = 0;
  // A follower kept over a rebuild onto a shorter path stays on its end rather than beyond it.
  const zInt32 last = static_cast<zInt32>(path.GetCount()) - 1;
  if (follower.m_iIndex > last) follower.m_iIndex = last;
  return true;
}

// The unit vector of the heading across the ground.
zCVec3 HeadingVector(zFloat h) { return zCVec3(std::sin(h), 0.0f, std::cos(h)); }

zFloat LineHeading(const zCVhPatternWaypoint& w, zFloat D, bool bMirror) {
  // With D at 0, line direction 1 heads to 60°, or to -60° when mirrored.
  return bMirror ? D - HexHeading(w.m_iLineDir) : D + HexHeading(w.m_iLineDir);
}

zFloat FlatRadius(const zCVec3& v) { return std::sqrt(v.m_fX * v.m_fX + v.m_fZ * v.m_fZ); }

}  // namespace

zCColor zVhWaypointStateColour(zInt32 iState) {
  if (iState == 1) return zCColor(1.0f, 0.0f, 0.0f, 1.0f);
  if (iState == 2) return zCColor(0.0f, 1.0f, 0.0f, 1.0f);
  return zCColor(0.75f, 0.75f, 0.75f, 1.0f);
}

void zVhDrawHeadingMark(zIDebugDrawer& drawer, const zCVec3& at, zFloat fHeading, zFloat fScale) {
  const zCVec3 along = HeadingVector(fHeading) * fScale;
  // A quarter turn on the ground at half the length: for heading 0 and scale 2, along is (0, 0, 2)
  // and across (-1, 0, 0), so the corners span 2 by 4.
  const zCVec3 across = zCVec3(-along.m_fZ, 0.0f, along.m_fX) * 0.5f;
  zSDrawParams mark = zSDrawParams::zSDrawParamsDefault;
  mark.m_cColor = zCColor(1.0f, 0.0f, 0.0f, 1.0f);
  mark.m_bWireframe = 0;
  drawer.DrawQuad(at - along - across, at + along - across, at + along + across, at - along + across, mark);
}

zFloat zVhPatternHeading(const zCVec3& v) {
  // A zero vector lands here too and gets π/2, so a pattern built with no direction still has a
  // definite heading.
  if (std::fabs(v.m_fZ) < 1e-6f) return v.m_fX < 0.0f ? -kPi / 2.0f : kPi / 2.0f;
  return std::atan2(v.m_fX, v.m_fZ);
}

void zCVhWaypoint::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Waypoint"_zl);
  meta->SetVersion(1, 0);
}

Z_MEMBER_LIST(zCVhSpawnWaypoint,
  zSince(1, Z_FIELD(m_bAttack, 0, nullptr)),
  zSince(2, Z_FIELD(m_fWaitTime, 0, nullptr)),
  Z_FIELD(m_iWaypointType, 0, nullptr),
  Z_FIELD(m_iLineDir, 0, nullptr),
  Z_FIELD(m_fLineDist, 0, nullptr),
  Z_FIELD(m_fCircleAngle, 0, nullptr))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhSpawnWaypoint, "a spawn waypoint is damaged or cut short")

void zCVhSpawnWaypoint::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Spawn Waypoint TO DELETE"_zl);
  // The 2 matches the highest zSince in the member list; a field added there needs both raised
  // together.
  meta->SetVersion(1, 2);
  zDeclareMemberList(meta, GetMemberList());
}

// The obsolete flags of the first versions are read from exactly the versions that held them. The
// editor lists the ratio before the lateral switch; files hold them the other way round.
Z_MEMBER_LIST(zCVhPatternWaypoint,
  zOnlyBefore(3, Z_DROPPED(bool, "")),
  zSince(2, zOnlyBefore(3, Z_DROPPED(bool, ""))),
  zSince(3, Z_FIELD(m_iWaypointState, 0, "State")),
  Z_FIELD(m_fWaitTime, 0, "Wait"),
  zSince(4, Z_FIELD(m_fSpeed, 0, "Speed")),
  Z_FIELD(m_iWaypointType, 0, "Type"),
  Z_FIELD(m_iLineDir, 0, "Line direction"),
  Z_FIELD(m_fLineDist, 0, "Line dist"),
  zShownAsAngles(Z_FIELD(m_fEndAngle, 0, "End Abs. Angle")),
  Z_SHOWN(m_fAroundRatio, 0, "Around Ratio"),
  Z_SHOWN(m_bAroundLateral, 0, "Lateral Around"),
  zSince(1, Z_SAVED(m_bAroundLateral)),
  zSince(1, Z_SAVED(m_fAroundRatio)))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhPatternWaypoint, "a pattern waypoint is damaged or cut short")

void zCVhPatternWaypoint::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Pattern Waypoint"_zl);
  meta->SetVersion(1, 4);
  zDeclareMemberList(meta, GetMemberList());
  zDescribeMetaMethod(Z_META_METHOD(meta, zCVhPatternWaypoint, UiDeleteWaypoint, 0x4b8cd58), nullptr, "Delete")
      ->SetFlags(zMETA_EDITOR_COMMAND, 0);
}

void zCVhPatternWaypoint::UiDeleteWaypoint() {
  // Leaving the pattern comes first, or its destructor would free the waypoint a second time. A
  // waypoint without an owner, or one its owner does not list, is not freed.
  if (!m_pOwner || !m_pOwner->RemoveWaypoint(this)) return;
  zDeleteInstance(*GetMetaClass(), this);
  // This object is gone: nothing of it may be touched from here on.
  zCPropertyEditor::NotifyChanged();
}

// The waypoints stand here twice: one entry shows them in the editor, and the step reads and
// writes them.
Z_MEMBER_LIST(zCVhPatternData,
  Z_FIELD(m_fPathWidth, 0, "Path width"),
  zShownAs("Waypoints", nullptr, nullptr, Z_SHOWN_OWNED(m_vpWaypoints, 0, "Waypoints", &AdoptWaypoints)),
  Z_STEP(SerializeWaypoints))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhPatternData, "a movement pattern is damaged or cut short")

void zCVhPatternData::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Spawn Data"_zl);
  meta->SetVersion(1, 0);
  zDeclareMemberList(meta, GetMemberList());
  zVhClampField(meta, &zCVhPatternData::m_fPathWidth, 0.0f, 1000.0f);
  // An editor command that adds: the editor does not offer it to scripts.
  zDescribeMetaMethod(Z_META_METHOD(meta, zCVhPatternData, UiAddWaypoint, 0x495013a), nullptr, "Add a Waypoint")
      ->SetFlags(zMETA_EDITOR_COMMAND, zMETA_CALLABLE);
}

zCVhPatternData::~zCVhPatternData() { zDestroyOwnedItems(m_vpWaypoints); }

void zCVhPatternData::UiAddWaypoint() {
  zCVhPatternWaypoint* waypoint = zNewOwnedItem<zCVhPatternWaypoint>();
  if (!waypoint) return;
  // A waypoint added by hand does not pass through loading, so its owner is set here.
  waypoint->m_pOwner = this;
  m_vpWaypoints.Append(waypoint);
  zCPropertyEditor::NotifyChanged();
}

bool zCVhPatternData::RemoveWaypoint(zCVhPatternWaypoint* pWaypoint) { return m_vpWaypoints.RemoveValue(pWaypoint); }

// P carries the end of one waypoint into the next. The start point itself is not appended: the
// first point lies one step along.
void zCVhPatternData::BuildPath(const zCVec3& start, const zCVec3& direction, zFloat fStepLength, bool bMirror,
                                zCVhPath& path) const {
  path.Clear();
  zCVec3 P = start;
  const zFloat D = zVhPatternHeading(direction);
  auto append = [&](const zCVec3& at, const zCVhPatternWaypoint& w) {
    zCVhWaypoint& point = path.AppendDefault();
    point.m_v3Position = at;
    point.m_iState = w.m_iWaypointState;
    point.m_fSpeed = w.m_fSpeed;
  };
  for (const zCVhPatternWaypoint* w : m_vpWaypoints) {
    if (!w) continue;
    // Each waypoint gets a fresh budget. One cut short by a limit leaves P where it stopped, and
    // the next goes on from there.
    zUInt budget = kMaxWaypointPoints;
    if (w->m_iWaypointType == zCVhPatternWaypoint::kLine) {
      const zCVec3 u = HeadingVector(LineHeading(*w, D, bMirror));
      // The last step is shortened to end exactly on the length: a line of 10 with steps of 4
      // gives points at 4, 8 and 10. A length of zero or less gives none.
      for (zFloat t = 0.0f; t < w->m_fLineDist && budget > 0 && path.GetCount() < kMaxPathPoints; --budget) {
        const zFloat rest = w->m_fLineDist - t;
        const zFloat s = rest < fStepLength ? rest : fStepLength;
        // A step too short to move t on (a huge length against a small step) would never end.
        if (!(t + s > t)) break;
        P = P + u * s;
        append(P, *w);
        t += s;
      }
    } else {
      const zFloat r = FlatRadius(P);
      zFloat alpha = 0.0f, sweep = 0.0f;
      // A point too near the origin, or an unknown waypoint type, adds nothing and leaves P in
      // place.
      if (r > kMinArcRadius && ArcOf(*w, P, D, bMirror, alpha, sweep)) {
        // Step length along the arc as an angle: at radius 20 a step of 5 is 0.25 rad, so a
        // quarter circle takes six full steps and a seventh short one.
        const zFloat step = fStepLength / r;
        const zFloat total = std::fabs(sweep);
        const zFloat sign = sweep < 0.0f ? -1.0f : 1.0f;
        for (zFloat e = 0.0f; e < total && budget > 0 && path.GetCount() < kMaxPathPoints; --budget) {
          const zFloat next = e + step < total ? e + step : total;
          // Ends the loop when the step no longer moves e on, as with a step length of zero.
          if (!(next > e)) break;
          e = next;
          const zFloat a = alpha + sign * e;
          // Computed from the start angle and not from the previous point, so the radius does not
          // drift. The height becomes 0, whereas lines keep the height of P.
          P = zCVec3(std::sin(a) * r, 0.0f, std::cos(a) * r);
          append(P, *w);
        }
      }
    }
    // The wait goes to the path's last point so far. A waypoint that added no points therefore
    // puts it on the end of the one before, replacing a wait already there.
    if (w->m_fWaitTime > 0.0f && path.GetCount() > 0) path[path.GetCount() - 1].m_fWaitTime = w->m_fWaitTime;
  }
}

void zCVhPatternData::DrawPreview(zIDebugDrawer& drawer, zInt32 iHeadingIndex, const zCVec3& startOffset,
                                  const zCVec3& origin, zFloat fScale, bool bMirror) const {
  const zFloat D = HexHeading(iHeadingIndex);
  zCVec3 P = origin + startOffset;
  zVhDrawHeadingMark(drawer, P, D, fScale);
  const zSDrawParams& params = zSDrawParams::zSDrawParamsDefault;
  for (const zCVhPatternWaypoint* w : m_vpWaypoints) {
    if (!w) continue;
    const zCColor colour = zVhWaypointStateColour(w->m_iWaypointState);
    zCVec3 Q = P;
    if (w->m_iWaypointType == zCVhPatternWaypoint::kLine) {
      Q = P + HeadingVector(LineHeading(*w, D, bMirror)) * (w->m_fLineDist * fScale);
      drawer.DrawLineColoured(P, Q, 1.0f, colour, params);
    } else {
      // ArcOf works about the origin, so the preview's own origin is taken off first and added
      // back for drawing.
      const zCVec3 fromOrigin = P - origin;
      const zFloat r = FlatRadius(fromOrigin);
      zFloat alpha = 0.0f, sweep = 0.0f;
      if (r > kMinArcRadius && ArcOf(*w, fromOrigin, D, bMirror, alpha, sweep)) {
        const zFloat total = std::fabs(sweep);
        const zFloat sign = sweep < 0.0f ? -1.0f : 1.0f;
        // About 64 segments to a full circle: a sweep of 1 rad gives n = 10 and 11 equal segments.
        // Dividing by n + 1 keeps even a zero sweep from dividing by zero.
        const zInt32 n = static_cast<zInt32>(std::floor(64.0f * total / kTwoPi));
        for (zInt32 j = 1; j <= n + 1; ++j) {
          const zFloat a = alpha + sign * (static_cast<zFloat>(j) * total / static_cast<zFloat>(n + 1));
          const zCVec3 next = origin + HeadingVector(a) * r;
          drawer.DrawLineColoured(Q, next, 1.0f, colour, params);
          Q = next;
        }
      }
    }
    // The seconds are truncated first because the format alone would round: 2.9 is shown as 2.
    if (w->m_fWaitTime > 0.0f) {
      char seconds[48];  // the largest float has 39 digits
      // Whole seconds; a wait from a file may be larger than any int.
      std::snprintf(seconds, sizeof seconds, "%.0f", std::trunc(static_cast<double>(w->m_fWaitTime)));
      zSDebugText text;
      text.m_sText = seconds;
      text.m_v3Position = Q;
      text.m_fSize = 1.0f;
      text.m_cColor = zCColor(1.0f, 1.0f, 1.0f, 1.0f);
      drawer.DrawTextRef(text, zCTResourceRef<zCFont>());
    }
    P = Q;
  }
}

Z_MEMBER_LIST(zCVhWaypointUserData,
  Z_FIELD(m_fValidationDist, 0x15eeea, "Validation dist"))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhWaypointUserData, "a path follower is damaged or cut short")

void zCVhWaypointUserData::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Waypoint User Data"_zl);
  meta->SetVersion(1, 0);
  zDeclareMemberList(meta, GetMemberList());
}

// Runs down a kept wait first, then spends the distance point by point. The call in which a wait
// ends already moves the follower.
const zCVhWaypoint* zCVhWaypointUserData::Follow(zFloat fDt, const zCVhPath& path, zFloat fDistance,
                                                 bool bHonourWaits) {
  if (!StartOn(*this, path)) return nullptr;
  const zInt32 last = static_cast<zInt32>(path.GetCount()) - 1;
  if (m_fWaitLeft > 0.0f) {
    m_fWaitLeft -= fDt;
    if (m_fWaitLeft <= 0.0f || !bHonourWaits) {
      m_fWaitLeft = 0.0f;
      // Steps past the point just waited at; still heading for it, the follower would arrive again
      // at once and restart the same wait.
      if (m_iIndex < last) ++m_iIndex;
    }
  }
  if (m_fWaitLeft > 0.0f) {
    m_bStopped = true;
    return &path[m_iIndex];
  }
  zFloat x = fDistance;
  const zCVhWaypoint* target = &path[m_iIndex];
  zCVec3 d = target->m_v3Position - m_v3Position;
  zFloat f = Towards(d);
  zCVec3 position = m_v3Position + d * x;
  // x is the distance still to spend, f the distance to the target. From 8 on a line with points
  // at 10 and 20, a distance of 5 spends 2 to reach 10 and the other 3 to end at 13. Landing
  // exactly on a point does not pass it until a later call moves on.
  while (x > f && !m_bStopped) {
    position = target->m_v3Position;
    x -= f;
    // Tested before the wait, so a wait on the last point is not started here; the distance left
    // over is dropped.
    if (m_iIndex == last) {
      m_bStopped = true;
    } else if (target->m_fWaitTime > 0.0f && bHonourWaits) {
      m_bStopped = true;
      m_fWaitLeft = target->m_fWaitTime;
    } else {
      const zCVhWaypoint* passed = target;
      target = &path[++m_iIndex];
      d = target->m_v3Position - passed->m_v3Position;
      // Two points in the same place give f = 0, and the loop runs straight on through the second.
      f = Towards(d);
      position = passed->m_v3Position + d * x;
    }
  }
  m_v3Position = position;
  return &path[m_iIndex];
}

const zCVhWaypoint* zVhAdvancePathProgress(zCVhWaypointUserData& follower, const zCVhPath& path, zFloat fDt) {
  if (!StartOn(follower, path)) return nullptr;
  const zInt32 last = static_cast<zInt32>(path.GetCount()) - 1;
  if (follower.m_fWaitLeft > 0.0f) {
    follower.m_fWaitLeft -= fDt;
    if (follower.m_fWaitLeft <= 0.0f) follower.m_fWaitLeft = 0.0f;
  }
  if (follower.m_fWaitLeft <= 0.0f) {
    auto flatDistance = [&](const zCVhWaypoint& point) {
      return FlatRadius(point.m_v3Position - follower.m_v3Position);
    };
    // One call may pass several points: with a validation distance of 1 and points 0.5, 0.9 and 2
    // away, it ends heading for the third. Height is ignored, and a validation distance of 0
    // passes none.
    while (flatDistance(path[follower.m_iIndex]) < follower.m_fValidationDist) {
      if (follower.m_iIndex == last) {
        follower.m_bStopped = true;
        break;
      }
      ++follower.m_iIndex;
    }
    if (path[follower.m_iIndex].m_fWaitTime > 0.0f) {
      follower.m_fWaitLeft = path[follower.m_iIndex].m_fWaitTime;
      follower.m_bStopped = true;
    }
  }
  // StartOn cleared the flag, so a wait carried over from an earlier call has to set it again.
  if (follower.m_fWaitLeft > 0.0f) follower.m_bStopped = true;
  return &path[follower.m_iIndex];
}
