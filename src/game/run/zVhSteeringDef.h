#pragma once
// The settings of one flocking behaviour of a steering entity: who counts as a neighbour (a full
// circle, or a cone of the angle around the entity's heading, within the radius) and how much the
// behaviour's force weighs. Embedded by value in the settings of every steering mover.

#include "common/core/zTypes.h"
#include "common/reflection/zSerializable.h"

class zCVhSteeringDef : public zISerializable {
  Z_REFLECT_OBJECT(zCVhSteeringDef, zISerializable, 0x2a5be4a, concrete)
  Z_REFLECT_MEMBERS

 public:
  // The display name, the class version 1.3 and the fields.
  static void StaticConstructor(zCMetaClass* meta);

  // Files older than a field leave it at its default: a sphere of 2π, no safety distance.
  bool Serialize(zISerializer& serializer) override;

  bool m_bFullCircle = true;
  // The full field-of-view angle, in radians.
  zFloat m_fAngle = 6.2831855f;
  // The neighbourhood, and the distance over which separation fades out.
  zFloat m_fRadius = 10.0f;
  // Not above 0 switches the behaviour off.
  zFloat m_fWeight = 1.0f;
  // A safety distance the owners read; the forces here do not.
  zFloat m_fSecurity = 0.0f;
};
