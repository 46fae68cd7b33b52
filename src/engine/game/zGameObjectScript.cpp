// The script methods every game object offers: its name, level and distances, and the moving and
// turning of objects that keep a transform of their own.

#include "common/math/zApproach.h"
#include "common/math/zScalar.h"
#include "engine/game/zGameLevel.h"
#include "engine/game/zGameObject.h"
#include "engine/game/zGameScene.h"

namespace {

// Below this squared distance the object is on the target already.
constexpr zFloat kOnTarget = 1e-24f;

// The rotation whose forward axis is the direction, up leaning towards +Y.
zCQuaternion LookingAlong(const zCVec3& direction) {
  zCQuaternion rotation;
  // The direction goes in at whatever length it has; both callers turn the zero vector away first,
  // since it points nowhere.
  zCQuaternion::SetLookRotation(zCVec3::Up, direction, rotation);
  return rotation;
}

}  // namespace

// Accepts a game object, or a class derived from it, or a plain vector. The point is written only
// when the result is true.
bool zResolveTargetPosition(const zCTypedPtr& target, zCVec3& point) {
  if (!target.m_pInstance || !target.m_pMetaClass) return false;
  if (target.m_pMetaClass->IsKindOf(zCGameObject::GetStaticMetaClass())) {
    const auto* object = static_cast<const zCGameObject*>(target.m_pInstance);
    // An invisible object counts as no target, so scripts cannot measure to it, face it or follow
    // it.
    if (!object->IsVisible()) return false;
    point = object->GetPos();
    return true;
  }
  if (target.m_pMetaClass->IsKindOf(zCVec3::GetStaticMetaClass())) {
    point = *static_cast<const zCVec3*>(target.m_pInstance);
    return true;
  }
  return false;
}

// An object outside any scene gets 0, which makes its step in Sc_TranslatePosition zero.
zFloat zCGameObject::GetSceneDt() const { return m_pScene ? m_pScene->m_oTime.m_fDt : 0.0f; }

zFloat zCGameObject::Sc_GetDistanceTo(zCTypedPtr target) {
  zCVec3 point;
  // No real distance is negative, so -1 marks a missing target. It also passes any "closer than"
  // test, so a script has to check for it first.
  if (!zResolveTargetPosition(target, point)) return -1.0f;
  return zCVec3::Distance(GetPos(), point);
}

zBool zCGameObject::Sc_GetProximity(zCTypedPtr target, zFloat distance) {
  zCVec3 point;
  return zResolveTargetPosition(target, point) && zCVec3::IsNear(GetPos(), point, distance);
}

void zCGameObject::Sc_LookTowards(zCTypedPtr target) {
  zCVec3 point;
  if (!zResolveTargetPosition(target, point)) return;
  const zCVec3 direction = point - GetPos();
  if (!direction.IsNonZero()) return;
  SetRot(LookingAlong(direction));
}

void zCGameObject::Sc_MoveTowards(zCTypedPtr target, zFloat speed) {
  zCVec3 point;
  if (!zResolveTargetPosition(target, point)) return;
  const zCVec3 position = GetPos();
  zCVec3 next = point;
  // The threshold is squared: 1e-24 stands for a distance of 1e-12. Nearer than that the step is
  // skipped and next, preset to the point, puts the object exactly on the target.
  if (zCVec3::SquaredDistance(position, point) > kOnTarget) zMoveTowards(position, point, next, speed, GetSceneDt());
  SetPos(next);
}

void zCGameObject::Sc_ForcePosition(zCTypedPtr target) {
  zCVec3 point;
  if (zResolveTargetPosition(target, point)) SetPos(point);
}

void zCGameObject::Sc_TranslatePosition(zCTypedPtr direction, zFloat speed) {
  zCVec3 vector;
  if (!zResolveTargetPosition(direction, vector) || !vector.IsNonZero() || speed == 0.0f) return;
  // Unit length leaves the step to the speed: direction (0, 0, 5), speed 3 and dt 0.5 move the
  // object 1.5 along Z.
  vector.Normalize();
  SetPos(GetPos() + vector * (GetSceneDt() * speed));
}

void zCGameObject::Sc_SetOrientation(zCTypedPtr direction) {
  zCVec3 vector;
  // The vector is itself the direction here, so the object's own position plays no part, unlike in
  // Sc_LookTowards.
  if (!zResolveTargetPosition(direction, vector) || vector == zCVec3::Zero) return;
  SetRot(LookingAlong(vector));
}

zCTypedPtr zCGameObject::Sc_GetLevel() {
  return m_pLevel ? zCTypedPtr(m_pLevel, m_pLevel->GetMetaClass()) : zCTypedPtr();
}
