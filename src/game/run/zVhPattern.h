#pragma once
// Movement patterns: spawned ships and entity groups fly a path at first. A pattern is a list of
// small drawing instructions (a straight line in one of six headings, a swing about the spawn frame's
// origin to an angle or by a ratio of one); building it from a spawn point and direction gives the
// concrete points of the path, each with the speed to fly towards it and a wait to keep there.

#include "common/core/zArray.h"
#include "common/core/zTypes.h"
#include "common/math/zVec.h"
#include "common/reflection/zReflect.h"
#include "common/reflection/zSerializable.h"

class zCColor;
class zCVhPatternData;
class zIDebugDrawer;

// A point of a built path.
class zCVhWaypoint {
  Z_REFLECT(zCVhWaypoint, zCNullClass, 0x2867756, concrete)

 public:
  // Label "Waypoint", version 1.0: paths are built, never saved.
  static void StaticConstructor(zCMetaClass* meta);

  zCVec3 m_v3Position = zCVec3::Zero;
  zInt32 m_iState = 0;
  zFloat m_fSpeed = 0.0f;
  // Seconds to wait on arrival: only the last point of a pattern waypoint with a wait has one.
  zFloat m_fWaitTime = 0.0f;
};

using zCVhPath = zCTArray<zCVhWaypoint>;

// The waypoint of the first patterns, which files of that time still hold: read and saved, never
// built into a path.
class zCVhSpawnWaypoint : public zISerializable {
  Z_REFLECT_OBJECT(zCVhSpawnWaypoint, zISerializable, 0x194b7c8e, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Spawn Waypoint TO DELETE", version 1.2, the fields.
  static void StaticConstructor(zCMetaClass* meta);

  bool Serialize(zISerializer& serializer) override;

  bool m_bAttack = false;
  zFloat m_fWaitTime = 0.0f;
  zInt32 m_iWaypointType = 0;
  zInt32 m_iLineDir = 0;
  zFloat m_fLineDist = 10.0f;
  // π/2.
  zFloat m_fCircleAngle = 1.5707964f;
};

class zCVhPatternWaypoint : public zISerializable {
  Z_REFLECT_OBJECT(zCVhPatternWaypoint, zISerializable, 0x75a974e, concrete)
  Z_REFLECT_MEMBERS

 public:
  enum : zInt32 { kLine = 0, kArcToAngle = 1, kArcByRatio = 2 };

  // Label "Pattern Waypoint", version 1.4, the fields and the editor's delete command.
  static void StaticConstructor(zCMetaClass* meta);

  bool Serialize(zISerializer& serializer) override;

  // Takes the waypoint out of its pattern and frees it: the waypoint is gone after the call.
  void UiDeleteWaypoint();

  zCVhPatternData* m_pOwner = nullptr;
  // Handed to the follower's owner while it flies towards this waypoint's points.
  zInt32 m_iWaypointState = 0;
  // Kept at the waypoint's last point.
  zFloat m_fWaitTime = 0.0f;
  zFloat m_fSpeed = 5.0f;
  zInt32 m_iWaypointType = kLine;
  // 0..5: the line's hexagonal heading, relative to the spawn direction.
  zInt32 m_iLineDir = 0;
  zFloat m_fLineDist = 10.0f;
  // The arc's end angle, relative to the spawn direction.
  zFloat m_fEndAngle = 3.1415927f;
  // Ratio arcs measure from the spawn direction itself instead of from its perpendicular.
  bool m_bAroundLateral = false;
  zFloat m_fAroundRatio = 2.0f;
};

class zCVhPatternData : public zISerializable {
  Z_REFLECT_OBJECT(zCVhPatternData, zISerializable, 0x2c7f24b, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Lengths and radii come from level files: a pattern waypoint gives at most this many points and a
  // path holds at most kMaxPathPoints, whatever the file says.
  static constexpr zUInt kMaxWaypointPoints = 10000;
  static constexpr zUInt kMaxPathPoints = 100000;

  // Label "Spawn Data", version 1.0, the fields and the editor's add command.
  static void StaticConstructor(zCMetaClass* meta);

  zCVhPatternData() = default;
  zCVhPatternData(const zCVhPatternData&) = delete;
  zCVhPatternData& operator=(const zCVhPatternData&) = delete;
  // The waypoints are the pattern's.
  ~zCVhPatternData() override;

  // The width, then the waypoints, which know their pattern once read.
  bool Serialize(zISerializer& serializer) override;

  // A new default waypoint at the end.
  void UiAddWaypoint();
  // Takes the waypoint out (its first place) without freeing it; false when the pattern lacks it.
  bool RemoveWaypoint(zCVhPatternWaypoint* pWaypoint);

  // Replaces the path with the pattern's points from the start point, turned to the direction
  // (mirrored: every turn the other way), arcs swinging about the origin, cut into steps of at most
  // the step length.
  void BuildPath(const zCVec3& start, const zCVec3& direction, zFloat fStepLength, bool bMirror, zCVhPath& path) const;

  // The path the pattern would build, drawn without building it: from origin + start offset, turned
  // to the hexagonal heading of the index, lines scaled by the scale (arcs keep the radius the
  // offset gives them), each waypoint in the colour of its state and its whole seconds of wait
  // written at its end; a red mark shows the heading at the start.
  void DrawPreview(zIDebugDrawer& drawer, zInt32 iHeadingIndex, const zCVec3& startOffset, const zCVec3& origin,
                   zFloat fScale, bool bMirror) const;

  zFloat m_fPathWidth = 5.0f;
  zCTArray<zCVhPatternWaypoint*> m_vpWaypoints;
};

// Moves along a built path and keeps its place on it: the point it heads for, where it is, and the
// wait it keeps at a point. Only the validation distance is design data.
class zCVhWaypointUserData : public zISerializable {
  Z_REFLECT_OBJECT(zCVhWaypointUserData, zISerializable, 0x28658ca, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Waypoint User Data", version 1.0, the validation distance.
  static void StaticConstructor(zCMetaClass* meta);

  bool Serialize(zISerializer& serializer) override;

  // Moves the position by the distance along the path, through as many points as the distance
  // passes, stopping at the end and (when honoured) at a point with a wait, which is then kept over
  // the next calls. The point now headed for; null for an empty path.
  const zCVhWaypoint* Follow(zFloat fDt, const zCVhPath& path, zFloat fDistance, bool bHonourWaits);

  // -1: on no point.
  zInt32 m_iIndex = -1;
  zCVec3 m_v3Position = zCVec3::Zero;
  // At the end of the path or waiting at a point.
  bool m_bStopped = false;
  zFloat m_fWaitLeft = 0.0f;
  // How near (across the ground) a self-steering owner must come for a point to count as reached.
  zFloat m_fValidationDist = 1.0f;
};

// For owners that steer themselves and write their position into the follower first: passes the
// points within the validation distance, starts the wait of the point then headed for, and answers
// that point (null for an empty path). The follower's position is not moved.
const zCVhWaypoint* zVhAdvancePathProgress(zCVhWaypointUserData& follower, const zCVhPath& path, zFloat fDt);

// atan2(v.x, v.z), with ±π/2 (the sign of x) where z is too small to trust.
zFloat zVhPatternHeading(const zCVec3& v);

// The colour a path is drawn in towards a point of the state: red for 1, green for 2, light grey
// for any other.
zCColor zVhWaypointStateColour(zInt32 iState);

// The red mark of a spawn heading: a rectangle centred on the point, fScale wide across and
// 2 x fScale long along the heading (radians about y, 0 towards +z).
void zVhDrawHeadingMark(zIDebugDrawer& drawer, const zCVec3& at, zFloat fHeading, zFloat fScale);
