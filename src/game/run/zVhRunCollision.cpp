/*
 * Links circles into a list per layer, finds the overlaps between fixed pairs of layers and tells
 * the owners about them. The manager's update runs in three passes: it clears the old contacts,
 * tests the pairs so that both bodies of a meeting get a contact, and only then calls the contact
 * callbacks. Callbacks may therefore change the lists, which the layer's cursors keep walkable.
 * Apart from that step, segments can be tested against one layer, hits delivered directly to a
 * body, and a shared registry of owner classes answers for damage and faction.
 */
#include "game/run/zVhRunCollision.h"

#include "common/core/zHeap.h"
#include "common/math/zDebugDrawer.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zReflectMembers.h"

#include <cmath>
#include <new>

Z_MEMBER_LIST(zCVhCollisionSettings,
  // Saved in this order, which is not the declaration order: files hold the weight before the bounce.
  Z_FIELD(m_fRadius, 0, "Radius"),
  Z_FIELD(m_fWeightFactor, 0, "Weight factor"),
  Z_FIELD(m_fBounceFactor, 0, "Bounce factor"),
  Z_FIELD(m_bStatic, 0, "Static"),
  // Version 1.2 alone stored one more flag; it meant nothing later.
  zSince(2, zOnlyBefore(3, Z_DROPPED(bool, "bTemp"))))
Z_SERIALIZE_MEMBER_LIST_WHOLE_REPORTED(zCVhCollisionSettings, "run collision settings are damaged or cut short")

void zCVhCollisionSettings::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Run collision settings"_zl);
  meta->SetVersion(1, 3);
  zDeclareMemberList(meta, GetMemberList());
}

bool zCVhCollisionSettings::AcceptStoredClass(zSStoredClassInfo* info) {
  if (zISerializable::AcceptStoredClass(info)) return true;
  return zAcceptFormerClassName(info, "zCVhRunCollisionSettings"_zl, "zCVhCollisionSettings"_zl);
}

void zVhCollisionBodyMoveTo(zCVhCollisionBody& body, const zCVec3& point) {
  // The old position must be saved before it is overwritten. Two moves in a row keep only the
  // second stretch as the travelled segment.
  body.m_v3PrevPosition = body.m_v3Position;
  body.m_v3Position = point;
}

void zVhCollisionBodyPlaceAt(zCVhCollisionBody& body, const zCVec3& point) {
  body.m_v3PrevPosition = point;
  body.m_v3Position = point;
}

void zVhCollisionBodyNotify(zCVhCollisionBody& body) { body.m_oContactCallback.InvokeIfSet(body); }

zCVhCollisionBody* zVhNewCollisionEntry(void* pOwner, const zCMetaClass* pOwnerClass,
                                        const zCVhCollisionSettings* pSettings) {
  // The body keeps the settings pointer, not a copy, so the settings must outlive it. Null comes
  // back when the heap gives no block.
  void* block = zAlloc(sizeof(zCVhCollisionBody));
  if (!block) return nullptr;
  return new (block) zCVhCollisionBody(pOwner, pOwnerClass, pSettings);
}

void zVhDeleteCollisionEntry(zCVhCollisionBody* pBody) {
  if (!pBody) return;
  // Destruction does not unlink the body: take it out of its layer first, or the list keeps a
  // pointer to freed memory.
  pBody->~zCVhCollisionBody();
  zFree(pBody);
}

// clang-format off
const zUInt8 zCVhRunCollisionManager::kLayerPairs[kPairCount][2] = {
  {1, 11}, {1, 12}, {1, 13}, {1, 15}, {1, 14}, {0, 11}, {0, 12}, {0, 14}, {0, 15}, {2, 13}, {2, 15},
  {2, 14}, {9, 5}, {9, 7}, {9, 6}, {9, 3}, {9, 4}, {8, 3}, {8, 4}, {8, 6}, {8, 7}, {10, 5}, {10, 7},
  {10, 6}, {11, 5}, {11, 7}, {11, 6}, {12, 5}, {12, 7}, {12, 6}, {16, 5}, {16, 13}, {16, 7}, {16, 15},
  {16, 6}, {16, 14}, {16, 11}, {16, 12}, {16, 1}, {16, 0}, {16, 9}, {16, 8}, {17, 5}, {17, 13},
  {17, 7}, {17, 15}, {17, 11}, {17, 12}, {17, 1}, {17, 0}, {17, 9}, {17, 8}, {17, 14}, {17, 6},
};
// clang-format on

void zCVhRunCollisionManager::AddBody(zUInt uLayer, zCVhCollisionBody* pBody) {
  // The body must not be linked anywhere yet, as its links are overwritten. Since it goes in at
  // the front, a walk already under way in this layer does not reach it.
  zSVhCollisionLayer& layer = m_aoLayers[uLayer];
  pBody->m_pPrev = nullptr;
  pBody->m_pNext = layer.m_pFirst;
  if (layer.m_pFirst) layer.m_pFirst->m_pPrev = pBody;
  else layer.m_pLast = pBody;
  layer.m_pFirst = pBody;
  pBody->m_pLayer = &layer;
  ++layer.m_uCount;
}

void zCVhRunCollisionManager::RemoveBody(zUInt uLayer, zCVhCollisionBody* pBody) {
  // The layer must be the one the body was added to, or the wrong count and list ends are changed.
  zSVhCollisionLayer& layer = m_aoLayers[uLayer];
  // A walk standing on the body goes on from its successor, so that a contact callback may remove
  // the body that comes next.
  for (zSVhCollisionCursor* c = layer.m_pCursors; c; c = c->m_pNext) {
    // Needs the successor before the links are cleared below. If the body was the last, the cursor
    // becomes null and the walk ends.
    if (c->m_pBody == pBody) c->m_pBody = pBody->m_pNext;
  }
  if (pBody->m_pPrev) pBody->m_pPrev->m_pNext = pBody->m_pNext;
  else layer.m_pFirst = pBody->m_pNext;
  if (pBody->m_pNext) pBody->m_pNext->m_pPrev = pBody->m_pPrev;
  else layer.m_pLast = pBody->m_pPrev;
  pBody->m_pNext = nullptr;
  pBody->m_pPrev = nullptr;
  pBody->m_pLayer = nullptr;
  --layer.m_uCount;
}

// Solves |a + t(b - a) - c| = r in XZ as a quadratic in t and takes the smaller root, the entry
// point. From (0, 0) to (10, 0) with a circle of radius 1 at (5, 0): qa = 100, qb = -100, qc = 24,
// disc = 400, so t = (100 - 20) / 200 = 0.4. On false, t is left untouched.
bool zVhSegmentMeetsCircle(const zCVec3& a, const zCVec3& b, const zCVec3& c, zFloat r, zFloat& t) {
  const zFloat dx = b.m_fX - a.m_fX, dz = b.m_fZ - a.m_fZ;
  const zFloat fx = a.m_fX - c.m_fX, fz = a.m_fZ - c.m_fZ;
  const zFloat qa = dx * dx + dz * dz;
  const zFloat qc = fx * fx + fz * fz - r * r;
  if (qc <= 0.0f) {
    t = 0.0f;
    return true;
  }
  // A segment without horizontal length that starts outside meets nothing; going on would divide
  // by zero.
  if (qa <= 0.0f) return false;
  const zFloat qb = 2.0f * (fx * dx + fz * dz);
  const zFloat disc = qb * qb - 4.0f * qa * qc;
  if (disc < 0.0f) return false;
  const zFloat root = (-qb - std::sqrt(disc)) / (2.0f * qa);
  // With the start outside, both roots have the same sign, so a negative one means the circle lies
  // behind the start. Above 1 it lies past the end.
  if (root < 0.0f || root > 1.0f) return false;
  t = root;
  return true;
}

void zCVhRunCollisionManager::TestSegment(zUInt uLayer, const zCVec3& start, const zCVec3& end,
                                          zCTArray<zSVhSegmentHit>& hits) const {
  if (uLayer >= kLayerCount) return;
  const zFloat length = zCVec3::Distance(start, end);
  // Hits are appended in list order, not by distance, and earlier contents of the array stay.
  for (const zCVhCollisionBody* body = m_aoLayers[uLayer].m_pFirst; body; body = body->m_pNext) {
    zFloat t = 0.0f;
    if (zVhSegmentMeetsCircle(start, end, body->m_v3Position, body->GetRadius(), t)) hits.Append({t * length, body->m_pOwner});
  }
}

bool zVhCollisionTest(zCVhCollisionBody& a, zCVhCollisionBody& b) {
  const zFloat r = a.GetRadius() + b.GetRadius();
  const zFloat dx = b.m_v3Position.m_fX - a.m_v3Position.m_fX;
  const zFloat dz = b.m_v3Position.m_fZ - a.m_v3Position.m_fZ;
  // The axis distances reject most pairs before the squared distance is formed.
  if (std::fabs(dx) > r || std::fabs(dz) > r) return false;
  const zFloat d2 = dx * dx + dz * dz;
  // Circles that just touch count as meeting, with penetration 0.
  if (d2 > r * r) return false;
  zFloat d = std::sqrt(d2);
  zCVec3 direction(0.0f, 0.0f, 1.0f);
  // Nearly coincident centres give no usable direction, so +z stands in and the depth becomes the
  // full r. Otherwise, radii 3 and 4 with an offset of (3, 4) give d = 5, direction (0.6, 0, 0.8)
  // and depth 2.
  if (d >= 3e-6f) direction = zCVec3(dx / d, 0.0f, dz / d);
  else d = 0.0f;
  const zFloat p = r - d;
  a.m_aoContacts.Append(zSVhCollisionContact{direction, p, &b});
  b.m_aoContacts.Append(zSVhCollisionContact{-direction, p, &a});
  return true;
}

void zCVhRunCollisionManager::Update() {
  // The arrays keep their blocks: the next steps fill them again.
  for (zSVhCollisionLayer& layer : m_aoLayers) {
    for (zCVhCollisionBody* b = layer.m_pFirst; b; b = b->m_pNext) b->m_aoContacts.SetCount(0);
  }
  for (const auto& pair : kLayerPairs) {
    const zSVhCollisionLayer& la = m_aoLayers[pair[0]];
    const zSVhCollisionLayer& lb = m_aoLayers[pair[1]];
    // Plain loops are enough here: the test only appends contacts, and no callback runs that could
    // change a list.
    for (zCVhCollisionBody* a = la.m_pFirst; a; a = a->m_pNext) {
      for (zCVhCollisionBody* b = lb.m_pFirst; b; b = b->m_pNext) zVhCollisionTest(*a, *b);
    }
  }
  for (zSVhCollisionLayer& layer : m_aoLayers) {
    // The cursor lives on the stack and is linked into the layer so that RemoveBody can find it;
    // it chains to any cursor already there.
    zSVhCollisionCursor cursor{layer.m_pFirst, layer.m_pCursors};
    layer.m_pCursors = &cursor;
    while (zCVhCollisionBody* body = cursor.m_pBody) {
      // Step on before the callback, which may remove the current body; the body is not touched
      // afterwards.
      cursor.m_pBody = body->m_pNext;
      if (!body->m_aoContacts.IsEmpty()) zVhCollisionBodyNotify(*body);
    }
    // Unlink the cursor before it goes out of scope, or the layer would point at a dead stack
    // object.
    layer.m_pCursors = cursor.m_pNext;
  }
}

namespace {

struct zSVhCollisionOwner {
  const zCMetaClass* m_pClass;
  zFnVhCollisionDamage m_pfnDamage;
  zFnVhCollisionFaction m_pfnFaction;
};

zCTArray<zSVhCollisionOwner>& CollisionOwners() {
  // Built on first use, so a registration made during static initialisation already finds the
  // array.
  static zCTArray<zSVhCollisionOwner> s_aoOwners;
  return s_aoOwners;
}

const zSVhCollisionOwner* FindCollisionOwner(const zCMetaClass* pClass) {
  if (!pClass) return nullptr;
  for (const zSVhCollisionOwner& o : CollisionOwners()) {
    // The first match wins, so a derived class with its own answers must be registered before its
    // base. The returned pointer holds only until the registry changes.
    if (pClass->IsKindOf(o.m_pClass)) return &o;
  }
  return nullptr;
}

}  // namespace

void zVhRegisterCollisionOwner(const zCMetaClass* pClass, zFnVhCollisionDamage pfnDamage,
                               zFnVhCollisionFaction pfnFaction) {
  // Keeps one entry per class. Registering again moves the class to the end, which can change
  // which entry matches first.
  zVhUnregisterCollisionOwner(pClass);
  CollisionOwners().Append(zSVhCollisionOwner{pClass, pfnDamage, pfnFaction});
}

void zVhUnregisterCollisionOwner(const zCMetaClass* pClass) {
  zCTArray<zSVhCollisionOwner>& owners = CollisionOwners();
  for (zUInt i = 0; i < owners.GetCount(); ++i) {
    if (owners[i].m_pClass == pClass) {
      owners.RemoveAt(i);
      return;
    }
  }
}

zFloat zVhGetCollisionDamage(const zSVhCollisionContact& contact) {
  const zCVhCollisionBody* other = contact.m_pOther;
  if (!other) return 0.0f;
  const zSVhCollisionOwner* o = FindCollisionOwner(other->m_pOwnerClass);
  // An entry may leave out either function; the query then answers as for an unregistered class.
  return o && o->m_pfnDamage ? o->m_pfnDamage(other->m_pOwner) : 0.0f;
}

zInt32 zVhGetCollisionOwnerFaction(void* pOwner, const zCMetaClass* pOwnerClass) {
  const zSVhCollisionOwner* o = FindCollisionOwner(pOwnerClass);
  return o && o->m_pfnFaction ? o->m_pfnFaction(pOwner) : 1;
}

zInt32 zVhGetCollisionFaction(const zSVhCollisionContact& contact) {
  const zCVhCollisionBody* other = contact.m_pOther;
  return other ? zVhGetCollisionOwnerFaction(other->m_pOwner, other->m_pOwnerClass) : 1;
}

zFloat zVhCollisionDeliverHit(zCVhCollisionBody& struck, void* pHitter, const zCMetaClass* pHitterClass,
                              const zCVec3& point, const zCVec3& direction, zFloat fDamage) {
  // The hit record lives only for this call, so a callback must copy what it wants to keep.
  const zSVhCollisionHit hit{pHitter, pHitterClass, point, direction, fDamage};
  return struck.m_oHitCallback.InvokeIfSet(zSVhCollisionHitCall{&struck, &hit});
}

void zVhDebugDrawCollision(const zCVhCollisionBody& body, zIDebugDrawer& drawer) {
  if (!body.m_pOwner) return;
  // The defaults are the wanted ones: untextured, no culling, depth on, wireframe, white, width 1.
  drawer.DrawSphereAt(body.m_v3Position, body.GetRadius(), zSDrawParams::zSDrawParamsDefault);
}
