#pragma once
// The blob shadow: a geometry component (typically a flat decal) laid on the ground below a source
// position. When the source has moved, a ray cast straight down through the game's physics engine
// finds the ground; the geometry is shown just above the hit with a fixed size, or hidden when
// nothing lies within reach.

#include "common/math/zVec.h"
#include "engine/components/zGoCptGeometry.h"
#include "engine/scene/zPhysicEngine.h"

class zCGoCptShadow : public zCGoCptGeometry {
  Z_REFLECT_OBJECT(zCGoCptShadow, zCGoCptGeometry, 0x3b27f9, concrete)
  Z_REFLECT_MEMBERS

 public:
  // How far below the source the ground is looked for.
  static constexpr zFloat kReach = 100.0f;
  // The lift above the hit that keeps the decal out of the ground's depth.
  static constexpr zFloat kLift = 0.05f;

  // Label "Shadow component", version 1.0; no icon of its own.
  static void StaticConstructor(zCMetaClass* meta);

  zCGoCptShadow() = default;

  // Exactly what the geometry component saves; damaged data is reported once.
  bool Serialize(zISerializer& serializer) override;
  // The geometry's registration, then a ray of the game's physics engine; a game without an engine
  // or an engine without a partition gives none, and the shadow then finds no ground.
  void Register() override;
  void PostRegister() override {}
  // Gives the ray back to its engine, then the geometry's unregistration.
  void Unregister() override;
  // Casts only while shown, built and moved since the last cast.
  void Update(const zSTimePair* time) override;
  bool NeedsUpdate() override { return true; }

  void SetSourcePosition(const zCVec3& position);

  // The node's scale is twice this in every axis.
  zFloat m_fSize = 0.5f;

 private:
  void ReleaseRay();

  zSPhysicRay m_oRay;
  zCPhysicEngine* m_pRayEngine = nullptr;  // the engine that made m_oRay
  zCVec3 m_v3SourcePosition;
  zCVec3 m_v3LastSourcePosition;
  bool m_bMoved = false;
};
