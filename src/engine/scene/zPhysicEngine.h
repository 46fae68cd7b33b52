#pragma once
// The engine's simple physics world and its bodies: physical objects register in a physic engine,
// which may keep them in a spatial partition through one proxy each, and every contact the engine
// finds between two objects is reported to both of them.

#include "common/core/zArray.h"
#include "common/core/zFrameUpdater.h"
#include "common/math/zColor.h"
#include "common/math/zLine3d.h"
#include "common/math/zShapes.h"
#include "common/math/zVec.h"
#include "common/reflection/zReflect.h"
#include "common/reflection/zSerializable.h"

class zCPhysicEngine;
class zIDebugDrawer;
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
  virtual void DebugDraw(zIDebugDrawer& drawer) {}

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
  virtual void DebugDraw(zIDebugDrawer& drawer) {}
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

  // "m_fBounce", then "m_fAdhesion".
  bool Serialize(zISerializer& serializer);
};

// A bound callback that takes over an object's contacts: {bound byte, target, function}.
struct zSPhysicContactListener {
  using zFnContact = void (*)(void* target, const zSPhysicContact& contact);

  zUInt8 m_bBound = 0;
  void* m_pTarget = nullptr;
  zFnContact m_pfnContact = nullptr;

  bool IsBound() const { return m_bBound != 0; }
  void Bind(void* target, zFnContact function) {
    m_pTarget = target;
    m_pfnContact = function;
    m_bBound = function ? 1 : 0;
  }
  void Unbind() { *this = zSPhysicContactListener(); }
  void operator()(const zSPhysicContact& contact) const {
    if (m_bBound && m_pfnContact) m_pfnContact(m_pTarget, contact);
  }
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
  static void StaticConstructor(zCMetaClass* meta);

  zIPhysicalObject() = default;
  zIPhysicalObject& operator=(const zIPhysicalObject&) = delete;

  // Not a member list: the data and state passes choose the members, and old versions lack some.
  bool Serialize(zISerializer& serializer) override;
  // Files in which physical objects derived from "zIApiObject" 1.0 stored it where the root is.
  bool AcceptStoredClass(zSStoredClassInfo* info) override;

  // One shape in the object's colour; nothing while disabled. The base draws nothing.
  virtual void DebugDraw(zIDebugDrawer& drawer) {}
  // The surface, the listener, the group, the enable flag, the colour and the flags of the other
  // object; not its engine, proxy or kind.
  virtual void CopyFrom(const zIPhysicalObject& other);
  // Gives the proxy the object's current bounds.
  virtual void UpdateProxy() {}
  // Marks the contact and hands it to the listener.
  virtual void OnContact(const zSPhysicContact& contact);
  // A change activates or deactivates the proxy; the same value again does nothing to it.
  virtual void SetEnabled(bool enabled);

  bool IsEnabled() const { return m_bEnabled; }

  bool m_bHasContact = false;
  zSPhysicMaterial m_oSurface;
  zSPhysicContactListener m_oContactListener;
  zCPhysicEngine* m_pEngine = nullptr;
  const void* m_pGroup = nullptr;  // a pair is tested only when the two groups differ
  bool m_bEnabled = true;
  zUInt32 m_uFlags = 0;
  zInt32 m_eType = zPHYSIC_NO_KIND;
  zCColor m_cImColor;
  zIPhysicProxy* m_pProxy = nullptr;

 protected:
  // A copy is registered in no engine: it takes neither the source's engine nor its proxy.
  zIPhysicalObject(const zIPhysicalObject& other);
};

// A body that moves.
class zIDynamicObject : public zIPhysicalObject {
  Z_REFLECT_OBJECT(zIDynamicObject, zIPhysicalObject, 0x17b0, abstract)

 public:
  static void StaticConstructor(zCMetaClass* meta);

  bool Serialize(zISerializer& serializer) override;

  virtual zCVec3 GetPosition() const = 0;
  virtual void SetPosition(const zCVec3& position) = 0;
  virtual void OnIdle() {}
  virtual void SetVelocity(const zCVec3& velocity) { m_v3Velocity = velocity; }

  // The base's behaviour; enabling, changed or not, also restarts the freeze countdown.
  void SetEnabled(bool enabled) override;

  const zCVec3& GetVelocity() const { return m_v3Velocity; }
  bool IsFrozen() const { return m_fFreezeTimeLeft == -1.0f; }
  void Unfreeze() { m_fFreezeTimeLeft = m_fFreezeTimeLimit; }
  void ApplyImpulse(const zCVec3& impulse) { m_v3Velocity += impulse * (1.0f / m_fMass); }
  void Translate(const zCVec3& offset) { SetPosition(GetPosition() + offset); }
  // One sub-step {step, time}: quadratic drag with the engine's factor, then the displacement with
  // the dragged velocity. A body without engine feels no drag.
  void Move(const zSTimePair& step);

  // The surface-material velocity response a contact handler may apply: the body's velocity into
  // the other object loses its normal part by the bounce and its tangent part by the adhesion.
  static void ApplySurfaceResponse(const zSPhysicContact& contact, zIDynamicObject& body);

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

  bool Serialize(zISerializer& serializer) override;
  // In the object's colour, or by its freeze state when the engine asks for that.
  void DebugDraw(zIDebugDrawer& drawer) override;
  void UpdateProxy() override;
  // Marks the contact and lands the sphere; without a listener it also pushes itself out of the
  // overlap, with one the listener alone decides the response.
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

// The base of the shapes that do not move.
class zIStaticObject : public zIPhysicalObject {
  Z_REFLECT_OBJECT(zIStaticObject, zIPhysicalObject, 0x17b1, abstract)

 public:
  static void StaticConstructor(zCMetaClass* meta);

  bool m_bReserved = false;  // neither read nor saved
};

class zCStaticSphere : public zIStaticObject {
  Z_REFLECT_OBJECT(zCStaticSphere, zIStaticObject, 0x1707, concrete)
  Z_REFLECT_MEMBERS

 public:
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;

  zCStaticSphere() { m_eType = zPHYSIC_STATIC_SPHERE; }

  bool Serialize(zISerializer& serializer) override;
  void DebugDraw(zIDebugDrawer& drawer) override;
  void UpdateProxy() override;

  zCVec3 m_v3Center;
  zFloat m_fRadius = 0.5f;
};

class zCStaticOBox : public zIPhysicalObject {
  Z_REFLECT_OBJECT(zCStaticOBox, zIPhysicalObject, 0x1704, concrete)

 public:
  static void StaticConstructor(zCMetaClass* meta);

  zCStaticOBox() {
    m_eType = zPHYSIC_OBOX;
    m_oBox.m_b3Box = zCBox3();
  }

  // Files up to the current version hold the box as two vectors, min then max.
  bool Serialize(zISerializer& serializer) override;
  void DebugDraw(zIDebugDrawer& drawer) override;
  void UpdateProxy() override;

  zCOBox3 m_oBox;
};

// A cylinder along its transform's Y row, from m_fBottom to m_fTop.
class zCStaticOCylinder : public zIPhysicalObject {
  Z_REFLECT_OBJECT(zCStaticOCylinder, zIPhysicalObject, 0x1705, concrete)
  Z_REFLECT_MEMBERS

 public:
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;

  zCStaticOCylinder() { m_eType = zPHYSIC_OCYLINDER; }

  bool Serialize(zISerializer& serializer) override;
  void DebugDraw(zIDebugDrawer& drawer) override;
  // The box around the cylinder's local bounds taken through the transform.
  void UpdateProxy() override;
  // The translation row; setting it leaves the proxy as it was.
  virtual zCVec3 GetPosition() const { return m_m4Transform.GetTranslation(); }
  virtual void SetPosition(const zCVec3& position) { m_m4Transform.SetRow(3, position); }

  zCMatrix4 m_m4Transform;
  zFloat m_fRadius = 0.5f;
  zFloat m_fTop = 0.5f;
  zFloat m_fBottom = -0.5f;
};

// A polyline that bodies grind along. It has no proxy; the engine tests every bar.
class zCGrindBar : public zIPhysicalObject {
  Z_REFLECT_OBJECT(zCGrindBar, zIPhysicalObject, 0x1709, concrete)

 public:
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;

  zCGrindBar() { m_eType = zPHYSIC_GRIND_BAR; }
  // Registered in no engine, like every copied physical object.
  zCGrindBar(const zCGrindBar& other);

  // Not the base's members: the type, the line and the flag. A line that fails to load leaves the
  // bar's line and box as they were.
  bool Serialize(zISerializer& serializer) override;
  // The bounds of the line.
  void UpdateBox() { m_oLine.GetBox(m_oBox); }

  zCBox3 m_oBox;
  zCPhysicEngine* m_pBarEngine = nullptr;  // set by AddGrindBar; m_pEngine stays untouched
  zInt32 m_eGrindType = 0;
  zCLine3d m_oLine;
  bool m_bCollisionnable = true;  // saved; the engine tests bars without it
};

// An old level object with nothing of its own: it loads through the base and is dropped.
class zCBloc : public zIPhysicalObject {
  Z_REFLECT_OBJECT(zCBloc, zIPhysicalObject, 0x1701, concrete)

 public:
  static void StaticConstructor(zCMetaClass* meta);
};

// A caller's ray: a proxy of kind 7 and a query, both made and destroyed through the engine's
// partition.
struct zSPhysicRay {
  zIPhysicProxy* m_pProxy = nullptr;
  zIPhysicQuery* m_pQuery = nullptr;
};

inline constexpr zInt32 zPHYSIC_RAY = 7;

// The engine's physics world. It never owns its objects: whoever registers an object removes it
// again before destroying it. A copy shares the source's objects.
class zCPhysicEngine : public zISerializable {
  Z_REFLECT_OBJECT(zCPhysicEngine, zISerializable, 0x1da1e7, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Physic Engine".
  static void StaticConstructor(zCMetaClass* meta);

  zCPhysicEngine();
  zCPhysicEngine(const zCPhysicEngine& other);
  zCPhysicEngine& operator=(const zCPhysicEngine&) = delete;

  virtual void Start() { m_bRunning = true; }
  // Moves every enabled dynamic object while the enable stack's top is true, then updates the
  // partition.
  virtual void Update(const zSTimePair& time);
  virtual void Stop() { m_bRunning = false; }
  virtual void DebugDraw(zIDebugDrawer& drawer);

  // The top of the enable stack, whose constructor's one entry is true.
  bool IsEnabled() const { return m_abEnableStack.GetCount() > 0 && m_abEnableStack.GetLast() != 0; }

  bool HasStateImRDraw() const { return m_bStateImRDraw; }
  void SetStateImRDraw(bool value) { m_bStateImRDraw = value; }
  bool GetPartitioningImRDraw() const { return m_bPartitioningImRDraw; }
  void SetPartitioningImRDraw(bool value) { m_bPartitioningImRDraw = value; }

  // The object remembers the engine; with a partition it gets a proxy of its kind with its bounds,
  // active when the object is enabled; its freeze countdown restarts; it joins the dynamic list.
  void AddDynamicObject(zIDynamicObject* object);
  // The object leaves the list (when it is there), loses its proxy and forgets the engine.
  void RemoveDynamicObject(zIDynamicObject* object);
  // The same for the static shapes; the engine never owns them either.
  void AddStaticSphere(zCStaticSphere* object);
  void RemoveStaticSphere(zCStaticSphere* object);
  void AddOBox(zCStaticOBox* object);
  void RemoveOBox(zCStaticOBox* object);
  void AddOCylinder(zCStaticOCylinder* object);
  void RemoveOCylinder(zCStaticOCylinder* object);
  // A bar gets no proxy; it remembers the engine in its own field.
  void AddGrindBar(zCGrindBar* bar);
  void RemoveGrindBar(zCGrindBar* bar);

  // One body's frame: sub-steps no longer than 95 % of its radius, the freeze countdown, drag,
  // displacement and gravity, then the pair tests of each sub-step.
  void IntegrateObject(const zSTimePair& time, zIDynamicObject* body);
  // The pair query's callback; the context is a zSPairContext.
  static void OnPartitionPair(void* context, zIPhysicProxy* candidate);
  struct zSPairContext {
    zSTimePair m_oTime;
    zCDynamicSphere* m_pBody;
  };

  // The narrow phase: each reports at most one contact.
  static void CollideDynamicDynamic(zCDynamicSphere* other, const zSTimePair& time, zCDynamicSphere* body);
  static void CollideStaticSphere(zCStaticSphere* sphere, const zSTimePair& time, zCDynamicSphere* body);
  static void CollideOBox(zCDynamicSphere* body, zCStaticOBox* box, const zSTimePair& time);
  static void CollideOCylinder(zCStaticOCylinder* cylinder, const zSTimePair& time, zCDynamicSphere* body);
  static void CollideGrindBar(zCGrindBar* bar, const zSTimePair& time, zCDynamicSphere* body);

  // The nearest oriented box the segment enters, with the entry fraction stored in t (when given);
  // none leaves t alone. Only boxes are hit.
  zCStaticOBox* Raycast(const zSPhysicRay& ray, const zCVec3& start, const zCVec3& end, zFloat* t) const;
  static zCStaticOBox* QueryRay(const zCVec3& start, const zCVec3& end, zIPhysicQuery* query, zIPhysicProxy* proxy,
                                zFloat* t);
  // The query's callback; the context is a zSRayContext.
  static void OnRayCandidate(void* context, zIPhysicProxy* candidate);
  struct zSRayContext {
    zCVec3 m_v3Start;
    zCVec3 m_v3End;
    zCStaticOBox* m_pHit;
    zFloat m_fT;
  };
  // The same with a ray made for this cast only; none without a partition.
  static zCStaticOBox* RaycastOnce(zCPhysicEngine& engine, const zCVec3& start, const zCVec3& end, zFloat* t);

  // Tells body B of the contact {n, -x n}, then the other object A {-n, x n}: the body hears first.
  static void ReportContact(const zSTimePair& time, const zCVec3& normal, zIPhysicalObject* other,
                            const zCVec3& point, zIPhysicalObject* body, zFloat value);

  zCTArray<zIDynamicObject*> m_vpDynamicObjects;
  zCTArray<zCStaticSphere*> m_vpStaticSpheres;
  zCTArray<zCStaticOBox*> m_vpOBoxes;
  zCTArray<zCStaticOCylinder*> m_vpOCylinders;
  zCTArray<zCGrindBar*> m_vpGrindBars;
  zCVec3 m_v3Gravity = zCVec3(0.0f, -9.8f, 0.0f);
  zFloat m_fDragFactor = 0.07f;
  bool m_bRunning = false;
  zCTArray<zUInt8> m_abEnableStack;
  zIPhysicPartition* m_pPartition = nullptr;  // optional, not owned
  zIPhysicQuery* m_pPairQuery = nullptr;       // optional, not owned
  bool m_bImRDraw = true;
  bool m_bStateImRDraw = true;
  bool m_bPartitioningImRDraw = false;
  bool m_bObjectsImRDraw = false;
};
