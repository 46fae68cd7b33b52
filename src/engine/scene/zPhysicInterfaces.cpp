/*
 * Turns the callback-style segment cast of a physic world into two nearest-hit questions, attaches
 * a world to a scene and holds the installed module. Each nearest-hit helper passes a small record
 * on its stack as the callback's context, lets the callback keep the smallest fraction and reads
 * the record once Raycast returns, so a world must report its hits before returning.
 */
#include "engine/scene/zPhysicInterfaces.h"

#include "common/reflection/zMetaClass.h"
#include "common/reflection/zReflectMembers.h"

#include <cfloat>

// ---------------------------------------------------------------------------------------------------
// zIPhysicWorld

Z_MEMBER_LIST(zIPhysicWorld, Z_PROPERTY(GetGravity, SetGravity, 0x14824d9, "Gravity"))

void zIPhysicWorld::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Physic world"_zl);
  zDeclareMemberList(meta, GetMemberList());
}

namespace {

struct zSNearestPoint {
  zFloat m_fFraction = 100.0f;
};

struct zSNearestHit {
  zIPhysicObject* m_pObject = nullptr;
  zFloat m_fFraction = FLT_MAX;
  zCVec3 m_v3Vector;
};

}  // namespace

bool zIPhysicWorld::RaycastPoint(zIPhysicWorld& world, zUInt32 filter, const zCVec3& start, const zCVec3& end,
                                 zCVec3* point) {
  zSNearestPoint nearest;
  world.Raycast(
      filter, start, end,
      [](void* context, zIPhysicObject*, zFloat fraction, const zCVec3&) {
        zSNearestPoint& kept = *static_cast<zSNearestPoint*>(context);
        if (fraction < kept.m_fFraction) kept.m_fFraction = fraction;
      },
      &nearest);
  // The start value doubles as the no-hit mark, since only a smaller fraction replaces it.
  // Fractions 0.7 then 0.3 leave t = 0.3, and a segment from x = 0 to x = 10 then gives x = 3.
  if (nearest.m_fFraction == 100.0f) return false;
  const zFloat t = nearest.m_fFraction;
  if (point) *point = start * (1.0f - t) + end * t;
  return true;
}

bool zIPhysicWorld::RaycastNearest(zIPhysicWorld& world, zUInt32 filter, const zCVec3& start, const zCVec3& end,
                                   zIPhysicObject** object, zFloat* fraction, zCVec3* vector) {
  zSNearestHit nearest;
  world.Raycast(
      filter, start, end,
      [](void* context, zIPhysicObject* hit, zFloat t, const zCVec3& v) {
        zSNearestHit& kept = *static_cast<zSNearestHit*>(context);
        // The negated test also turns away a NaN fraction, and a tie keeps the earlier hit.
        if (!(t < kept.m_fFraction)) return;
        kept.m_pObject = hit;
        kept.m_fFraction = t;
        kept.m_v3Vector = v;
      },
      &nearest);
  if (nearest.m_fFraction == FLT_MAX) return false;
  if (object) *object = nearest.m_pObject;
  if (fraction) *fraction = nearest.m_fFraction;
  if (vector) {
    zIPhysicObject* hit = nearest.m_pObject;
    if (hit && hit->GetMetaClass()->IsKindOf(zIRigidObject::GetStaticMetaClass())) {
      // The identity start matters: the base GetTransform writes nothing, and the vector then
      // comes back unturned.
      zCMatrix4 transform = zCMatrix4::Identity;
      static_cast<zIRigidObject*>(hit)->GetTransform(transform);
      zCMatrix4::TransformDirection(*vector, nearest.m_v3Vector, transform);
    } else {
      *vector = nearest.m_v3Vector;
    }
  }
  return true;
}

// ---------------------------------------------------------------------------------------------------
// zIPhysicSceneContext

void zIPhysicSceneContext::OnAddedToScene(zIGameScene* scene) {
  zIGameSceneContext::OnAddedToScene(scene);
  scene->m_pPhysicWorld = GetPhysicWorld();
}

void zIPhysicSceneContext::OnRemovedFromScene(zIGameScene* scene) {
  // The scene forgets the world before the base detaches, the reverse of attaching.
  scene->m_pPhysicWorld = nullptr;
  zIGameSceneContext::OnRemovedFromScene(scene);
}

void zIPhysicSceneContext::PostUpdate(const zSTimePair* time) { GetPhysicWorld()->Update(time); }

// ---------------------------------------------------------------------------------------------------
// The module

namespace {
// Not owned: installing another module replaces the pointer without deleting the old module.
zIPhysicModule* g_pPhysicModule = nullptr;
}  // namespace

zIPhysicModule* zGetPhysicModule() { return g_pPhysicModule; }

void zSetPhysicModule(zIPhysicModule* module) { g_pPhysicModule = module; }
