#pragma once
// Run collisions: every owner that can touch something during a run (ship hexes, run entities,
// projectiles, bonuses, area abilities) keeps a collision body, a circle in the XZ plane. The run
// collision manager keeps the bodies in 18 layers, tests a fixed table of layer pairs once per world
// step, records the contacts on both bodies and then hands each body its contacts. What a contact
// does (damage, bounce, pick-up) is the owners' business.

#include "common/core/zArray.h"
#include "common/core/zCallbackList.h"
#include "common/core/zTypes.h"
#include "common/math/zVec.h"
#include "common/reflection/zSerializable.h"

class zCMetaClass;
class zIDebugDrawer;
class zCVhCollisionBody;

class zCVhCollisionSettings : public zISerializable {
  Z_REFLECT_OBJECT(zCVhCollisionSettings, zISerializable, 0x2bd76e8, concrete)
  Z_REFLECT_MEMBERS

 public:
  // The display name, the class version 1.3 and the fields.
  static void StaticConstructor(zCMetaClass* meta);

  zFloat m_fRadius = 0.1f;
  zFloat m_fBounceFactor = 0.1f;
  zFloat m_fWeightFactor = 1.0f;
  bool m_bStatic = false;

  bool Serialize(zISerializer& serializer) override;
  // Also takes objects stored under the class's former name "zCVhRunCollisionSettings".
  bool AcceptStoredClass(zSStoredClassInfo* info) override;
};

// One body touching another in a step: the direction (unit length in XZ, y 0) from this body towards
// the other, how deep they overlap, the other body.
struct zSVhCollisionContact {
  zCVec3 m_v3Direction;
  zFloat m_fPenetration = 0.0f;
  zCVhCollisionBody* m_pOther = nullptr;
};

// What a projectile or an area ability hands to the body it strikes.
struct zSVhCollisionHit {
  void* m_pHitter = nullptr;
  const zCMetaClass* m_pHitterClass = nullptr;
  zCVec3 m_v3Point;
  zCVec3 m_v3Direction;
  zFloat m_fDamage = 0.0f;
};

// The two arguments of a hit callback, in the one argument of the engine's callback slot.
struct zSVhCollisionHitCall {
  zCVhCollisionBody* m_pBody = nullptr;
  const zSVhCollisionHit* m_pHit = nullptr;
};

// Answers the damage the owner absorbed.
using zCVhCollisionHitCallback = zSTCallback<zFloat(const zSVhCollisionHitCall&)>;
// Called with the body; its contacts are the body's own array.
using zCVhCollisionContactCallback = zSTCallback<void(zCVhCollisionBody&)>;

struct zSVhCollisionLayer;

// A body a segment meets: the distance along the segment to where it enters the body's circle.
struct zSVhSegmentHit {
  zFloat m_fDistance = 0.0f;
  void* m_pOwner = nullptr;
};

// Owned by its owner; the manager only links it. Everything but owner, owner class and settings
// starts at zero.
class zCVhCollisionBody {
 public:
  zCVhCollisionBody() = default;
  zCVhCollisionBody(void* pOwner, const zCMetaClass* pOwnerClass, const zCVhCollisionSettings* pSettings)
      : m_pOwner(pOwner), m_pOwnerClass(pOwnerClass), m_pSettings(pSettings) {}
  zCVhCollisionBody(const zCVhCollisionBody&) = delete;
  zCVhCollisionBody& operator=(const zCVhCollisionBody&) = delete;

  zCVhCollisionBody* m_pNext = nullptr;
  zCVhCollisionBody* m_pPrev = nullptr;
  zSVhCollisionLayer* m_pLayer = nullptr;
  zCVhCollisionHitCallback m_oHitCallback;
  zCVhCollisionContactCallback m_oContactCallback;
  zCTArray<zSVhCollisionContact> m_aoContacts;
  zUInt32 m_uFlags = 0;
  zCVec3 m_v3PrevPosition;
  zCVec3 m_v3Position;
  zFloat m_afOwnerData[3] = {0.0f, 0.0f, 0.0f};
  void* m_pOwner = nullptr;
  const zCMetaClass* m_pOwnerClass = nullptr;
  const zCVhCollisionSettings* m_pSettings = nullptr;

  zFloat GetRadius() const { return m_pSettings ? m_pSettings->m_fRadius : 0.0f; }
};

// A move: the old position becomes the previous one.
void zVhCollisionBodyMoveTo(zCVhCollisionBody& body, const zCVec3& point);
// A jump: no travelled segment.
void zVhCollisionBodyPlaceAt(zCVhCollisionBody& body, const zCVec3& point);
// Calls the contact callback when one is bound.
void zVhCollisionBodyNotify(zCVhCollisionBody& body);

// A body on the engine heap, constructed in place; zVhDeleteCollisionEntry destroys and frees it.
zCVhCollisionBody* zVhNewCollisionEntry(void* pOwner, const zCMetaClass* pOwnerClass,
                                        const zCVhCollisionSettings* pSettings);
void zVhDeleteCollisionEntry(zCVhCollisionBody* pBody);

// A walk over a layer that survives the removal of the body it stands on: the layer moves it on to
// the removed body's successor.
struct zSVhCollisionCursor {
  zCVhCollisionBody* m_pBody = nullptr;
  zSVhCollisionCursor* m_pNext = nullptr;
};

struct zSVhCollisionLayer {
  zUInt32 m_uCount = 0;
  zCVhCollisionBody* m_pFirst = nullptr;
  zCVhCollisionBody* m_pLast = nullptr;
  zSVhCollisionCursor* m_pCursors = nullptr;
};

class zCVhRunCollisionManager {
  Z_REFLECT_OBJECT(zCVhRunCollisionManager, zCNullClass, 0x28cc61e, concrete)

 public:
  // Run-time state only: nothing is saved or edited.
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;

  static constexpr zUInt kLayerCount = 18;
  static constexpr zUInt kPairCount = 54;
  // The layer pairs, tested in this order; no layer meets itself.
  static const zUInt8 kLayerPairs[kPairCount][2];

  zCVhRunCollisionManager() = default;
  // The bodies belong to their owners, which remove them before they go.
  zCVhRunCollisionManager(const zCVhRunCollisionManager&) = delete;
  zCVhRunCollisionManager& operator=(const zCVhRunCollisionManager&) = delete;
  virtual ~zCVhRunCollisionManager() = default;

  // At the front of the layer.
  void AddBody(zUInt uLayer, zCVhCollisionBody* pBody);
  void RemoveBody(zUInt uLayer, zCVhCollisionBody* pBody);
  // Empties every contact array, tests the pairs, then hands each body with contacts and a contact
  // callback its contacts, layer by layer; a callback may remove bodies.
  void Update();

  const zSVhCollisionLayer& GetLayer(zUInt uLayer) const { return m_aoLayers[uLayer]; }
  // Appends a hit for every body of the layer whose circle (in the horizontal plane) the segment
  // meets; a segment starting inside a circle meets it at distance 0.
  void TestSegment(zUInt uLayer, const zCVec3& start, const zCVec3& end, zCTArray<zSVhSegmentHit>& hits) const;

 private:
  zSVhCollisionLayer m_aoLayers[kLayerCount];
};

// Where the segment a-b first enters the horizontal circle (c, r), as a fraction t of the segment;
// a start inside the circle meets it at 0. False when it does not meet it within the segment.
bool zVhSegmentMeetsCircle(const zCVec3& a, const zCVec3& b, const zCVec3& c, zFloat r, zFloat& t);

// Appends the contacts of A and B to both when their circles meet; true when they do.
bool zVhCollisionTest(zCVhCollisionBody& a, zCVhCollisionBody& b);

// The owner classes' answers for the collision queries: an owner whose class is kind of a registered
// class answers through that entry (the first registered that matches); others deal 0 and belong to
// faction 1.
using zFnVhCollisionDamage = zFloat (*)(void* pOwner);
using zFnVhCollisionFaction = zInt32 (*)(void* pOwner);
void zVhRegisterCollisionOwner(const zCMetaClass* pClass, zFnVhCollisionDamage pfnDamage,
                               zFnVhCollisionFaction pfnFaction);
// Forgets the entry of that class (tests and owners that go away).
void zVhUnregisterCollisionOwner(const zCMetaClass* pClass);

// The damage and the faction of the contact's other body.
zFloat zVhGetCollisionDamage(const zSVhCollisionContact& contact);
zInt32 zVhGetCollisionFaction(const zSVhCollisionContact& contact);
// The same for an owner pair.
zInt32 zVhGetCollisionOwnerFaction(void* pOwner, const zCMetaClass* pOwnerClass);

// Calls the struck body's hit callback with the hit record; the damage the owner absorbed, 0 without
// a callback.
zFloat zVhCollisionDeliverHit(zCVhCollisionBody& struck, void* pHitter, const zCMetaClass* pHitterClass,
                              const zCVec3& point, const zCVec3& direction, zFloat fDamage);

// A white wire sphere of the body's radius at its position, for bodies with an owner.
void zVhDebugDrawCollision(const zCVhCollisionBody& body, zIDebugDrawer& drawer);
