#pragma once
// The engine's simple physics world and its bodies: physical objects register in a physic engine,
// which may keep them in a spatial partition through one proxy each, and every contact the engine
// finds between two objects is reported to both of them.

#include "common/core/zArray.h"
#include "common/core/zFrameUpdater.h"
#include "common/math/zColor.h"
#include "common/math/zVec.h"
#include "common/reflection/zReflect.h"
#include "common/reflection/zSerializable.h"

class zCBox3;
class zCMatrix4;
class zCOBox3;
class zCPhysicEngine;
class zIPhysicalObject;

// One object's entry in a spatial partition. An enabled proxy takes part in queries.
class zIPhysicProxy {
 public:
  virtual ~zIPhysicProxy() = default;

  virtual void SetBox(const zCBox3& box) = 0;
  virtual void SetOrientedBox(const zCOBox3& box, const zCMatrix4& transform) = 0;
  virtual void SetSphere(const zCVec3& centre, zFloat radius) = 0;
  virtual void Enable() = 0;
  virtual void Disable() = 0;

  zIPhysicalObject* m_pOwner = nullptr;
  zInt32 m_iKind = 0;  // the owner's m_eType
};

// A search of a partition for proxies that meet another one.
class zIPhysicQuery {
 public:
  using zFnCandidate = void (*)(void* context, zIPhysicProxy* candidate);
  virtual ~zIPhysicQuery() = default;
  virtual void Query(zFnCandidate callback, zIPhysicProxy* proxy, void* context) = 0;
};

// The optional broad phase of an engine. Its inner working is the partition's own.
class zIPhysicPartition {
 public:
  virtual ~zIPhysicPartition() = default;

  virtual zIPhysicProxy* CreateProxy(zInt32 kind, zInt32 reserved) = 0;
  virtual void DestroyProxy(zIPhysicProxy* proxy) = 0;
  virtual zIPhysicQuery* CreateQuery() = 0;
  virtual void DestroyQuery(zIPhysicQuery* query) = 0;
  // Once at the end of every engine update.
  virtual void Update() = 0;
};

// What each of the two objects of a contact is told. It lives on the stack of the report: a
// receiver copies what it keeps.
struct zSPhysicContact {
  zCVec3 m_v3Normal;      // unit, from the other object towards the receiver
  zCVec3 m_v3Correction;  // the test's value times the normal, signed for the receiver
  zCVec3 m_v3Point;
  zSTimePair m_oTime;     // the sub-step {dt, time}
  zIPhysicalObject* m_pSelf;
  zIPhysicalObject* m_pOther;
};

// The surface of an object, for the contact responses that games install.
struct zSPhysicMaterial {
  zFloat m_fBounce = 0.4f;
  zFloat m_fAdhesion = 1.0f;
};

// Shape kinds: the kind a proxy is made with and by which candidate pairs are dispatched.
inline constexpr zInt32 zPHYSIC_DYNAMIC_SPHERE = 0;
inline constexpr zInt32 zPHYSIC_OBOX = 1;
inline constexpr zInt32 zPHYSIC_OCYLINDER = 2;
inline constexpr zInt32 zPHYSIC_STATIC_SPHERE = 3;
inline constexpr zInt32 zPHYSIC_GRIND_BAR = 5;
inline constexpr zInt32 zPHYSIC_EMITTER = 6;
inline constexpr zInt32 zPHYSIC_NO_KIND = 8;

class zIPhysicalObject : public zISerializable {
  Z_REFLECT_OBJECT(zIPhysicalObject, zISerializable, 0x170d, abstract)

 public:
  zIPhysicalObject() = default;
  zIPhysicalObject(const zIPhysicalObject&) = delete;
  zIPhysicalObject& operator=(const zIPhysicalObject&) = delete;

  // The surface, the group, the enable flag, the colour and the flags of the other object; not its
  // engine, proxy or kind.
  virtual void CopyFrom(const zIPhysicalObject& other);
  // Gives the proxy the object's current bounds.
  virtual void UpdateProxy() {}
  // Marks the contact.
  virtual void OnContact(const zSPhysicContact& contact);
  // A change activates or deactivates the proxy; the same value again does nothing to it.
  virtual void SetEnabled(bool enabled);

  bool IsEnabled() const { return m_bEnabled; }

  bool m_bHasContact = false;
  zSPhysicMaterial m_oSurface;
  zCPhysicEngine* m_pEngine = nullptr;
  const void* m_pGroup = nullptr;  // a pair is tested only when the two groups differ
  bool m_bEnabled = true;
  zUInt32 m_uFlags = 0;
  zInt32 m_eType = zPHYSIC_NO_KIND;
  zCColor m_cImColor;
  zIPhysicProxy* m_pProxy = nullptr;
};

// A body that moves.
class zIDynamicObject : public zIPhysicalObject {
  Z_REFLECT_OBJECT(zIDynamicObject, zIPhysicalObject, 0x17b0, abstract)

 public:
  virtual zCVec3 GetPosition() const = 0;
  virtual void SetPosition(const zCVec3& position) = 0;
  virtual void OnIdle() {}
  virtual void SetVelocity(const zCVec3& velocity) { m_v3Velocity = velocity; }

  // The base's behaviour; enabling, changed or not, also restarts the freeze countdown.
  void SetEnabled(bool enabled) override;

  const zCVec3& GetVelocity() const { return m_v3Velocity; }
  bool IsFrozen() const { return m_fFreezeTimeLeft == -1.0f; }
  void Unfreeze() { m_fFreezeTimeLeft = m_fFreezeTimeLimit; }

  zCVec3 m_v3Velocity;
  zFloat m_fMass = 1.0f;
  zFloat m_fGravityAffector = 1.0f;
  zFloat m_fFluidFriction = 0.0f;
  zFloat m_fFreezeSpeedLimit = 0.5f;  // -3.0 switches freezing off
  zFloat m_fFreezeTimeLimit = 3.0f;
  zFloat m_fFreezeTimeLeft = -1.0f;   // -1.0 marks a frozen body
};

// The one moving shape. Registered under zIPhysicalObject.
class zCDynamicSphere : public zIDynamicObject {
  Z_REFLECT_OBJECT(zCDynamicSphere, zIPhysicalObject, 0x1703, concrete)

 public:
  zCDynamicSphere() { m_eType = zPHYSIC_DYNAMIC_SPHERE; }

  void UpdateProxy() override;
  // Marks the contact, lands the sphere and pushes it out of the overlap.
  void OnContact(const zSPhysicContact& contact) override;
  zCVec3 GetPosition() const override { return m_v3Position; }
  // Stores the centre, then updates the proxy.
  void SetPosition(const zCVec3& position) override;

  // Moves the sphere along the contact normal until its surface reaches the contact point.
  void PushOut(const zSPhysicContact& contact, zFloat factor);

  zCVec3 m_v3Position;
  zFloat m_fRadius = 0.5f;
  bool m_bIsFlying = false;
};

// The engine's physics world. It never owns its objects: whoever registers an object removes it
// again before destroying it. A copy shares the source's objects.
class zCPhysicEngine : public zISerializable {
  Z_REFLECT_OBJECT(zCPhysicEngine, zISerializable, 0x1da1e7, concrete)

 public:
  // Label "Physic Engine".
  static void StaticConstructor(zCMetaClass* meta);

  virtual void Start() { m_bRunning = true; }
  virtual void Stop() { m_bRunning = false; }

  // The object remembers the engine; with a partition it gets a proxy of its kind with its bounds,
  // active when the object is enabled; its freeze countdown restarts; it joins the dynamic list.
  void AddDynamicObject(zIDynamicObject* object);
  // The object leaves the list (when it is there), loses its proxy and forgets the engine.
  void RemoveDynamicObject(zIDynamicObject* object);
  zUInt32 GetDynamicObjectCount() const { return m_vpDynamicObjects.GetCount(); }
  zIDynamicObject* GetDynamicObject(zUInt32 index) const { return m_vpDynamicObjects[index]; }

  // Tells body B of the contact {n, -x n}, then the other object A {-n, x n}: the body hears first.
  static void ReportContact(const zSTimePair& time, const zCVec3& normal, zIPhysicalObject* other,
                            const zCVec3& point, zIPhysicalObject* body, zFloat value);

  zCTArray<zIDynamicObject*> m_vpDynamicObjects;
  zCVec3 m_v3Gravity = zCVec3(0.0f, -9.8f, 0.0f);
  zFloat m_fDragFactor = 0.07f;
  bool m_bRunning = false;
  zIPhysicPartition* m_pPartition = nullptr;  // optional, not owned
  zIPhysicQuery* m_pPairQuery = nullptr;       // optional, not owned
};
