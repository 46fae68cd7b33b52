#pragma once
// The follow-path component: a point that travels along a polyline at a given speed every frame,
// wrapping round or turning back at the ends, or stopping at the last point. The component only
// keeps the point; its owner reads it.

#include "common/math/zLine3d.h"
#include "common/math/zVec.h"
#include "engine/game/zGoComponent.h"

class zCGoCptFollowPath : public zCGoComponent {
  Z_REFLECT_OBJECT(zCGoCptFollowPath, zCGoComponent, 0x3bfe65, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Follow path component", the properties "Ping-pong", "Speed" (0 to 100) and "Loop".
  static void StaticConstructor(zCMetaClass* meta);

  // The path (0, 0, 0), (1, 0, 0), (0, 1, 0).
  zCGoCptFollowPath();
  ~zCGoCptFollowPath() override;

  // The component base, the path, m_bPingPong, m_fPathSpeed, m_bLoop. Damaged data is reported once
  // and leaves the component as it was.
  bool Serialize(zISerializer& serializer) override;
  // Measures the path and starts the travel from its first point, forwards; the point then moves
  // every frame of the scene's shared updater of the class.
  void Register() override;
  void Unregister() override;

  // One frame of travel with the frame's dt.
  void Advance(const zSTimePair* time);

  zFloat GetSpeed() const { return m_fPathSpeed; }
  void SetSpeed(zFloat speed) { m_fPathSpeed = speed; }
  bool GetLoop() const { return m_bLoop; }
  void SetLoop(bool loop) { m_bLoop = loop; }
  bool GetPingPong() const { return m_bPingPong; }
  void SetPingPong(bool pingPong) { m_bPingPong = pingPong; }

  const zCVec3& GetCurrentPosition() const { return m_v3CurrentPosition; }
  zInt32 GetDirection() const { return m_iDirection; }

  zCLine3d m_oPath;
  bool m_bPingPong = true;
  zFloat m_fPathSpeed = 2.0f;
  bool m_bLoop = true;

 private:
  zCVec3 m_v3CurrentPosition;
  zFloat m_fPathLength = 0.0f;
  zFloat m_fTravelledDistance = 0.0f;
  zInt32 m_iDirection = 1;
  zCGameScene* m_pUpdaterScene = nullptr;  // the scene whose shared updater holds the component
};
