/*
 * Moves dynamic spheres through a scene of static spheres, oriented boxes, cylinders and grind
 * bars, and tells both sides of every contact it finds. Update integrates the enabled bodies in
 * sub-steps; after each one, candidates come from the pair query or, without it, from the engine's
 * own lists, and go to one collide routine per shape. Those routines end in ReportContact, which
 * calls OnContact on both objects, where a sphere pushes itself out unless a listener is bound.
 * Objects have to be added to the engine first, since that sets their back pointer and, with a
 * partition, the proxy that queries find them by. Loading goes through versioned Serialize methods
 * that also read older forms, and ray casts use the same partition to find the nearest box.
 */
#include "engine/scene/zPhysicEngine.h"

#include <algorithm>

#include "common/math/zDebugDrawer.h"
#include "common/math/zGeomQueries.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zReflectMembers.h"
#include "common/reflection/zSerializer.h"

namespace {

// The minor version a loading routine reads by. A class registered past one of its language-level
// bases (dynamic spheres under the physical object, emitters under the root) stores no entry for
// that base: the base's part then reads by the version stored for the class that stands in its
// place. Saving always writes the current form.
zUInt32 StoredMinor(zISerializer& serializer, const zISerializable& object, const zCMetaClass* part) {
  if (serializer.IsSaving()) return part->GetVersion().m_u16Minor;
  bool found = false;
  zSStoredVersion version = serializer.GetStoredClassVersionByName(part->GetName(), &found);
  if (found) return version.m_uMinor;
  // Climbs from the object's own class to the first one whose registered parent is also an
  // ancestor of the part, or the part itself. For a sphere registered straight under
  // zIPhysicalObject, the part zIDynamicObject has no entry; the sphere's parent is an ancestor of
  // that part, so the sphere's version is used. Finding no version gives 0, which makes the
  // callers read the oldest form.
  for (const zCMetaClass* meta = object.GetMetaClass(); meta && meta->GetParent(); meta = meta->GetParent()) {
    if (!part->IsKindOf(meta->GetParent())) continue;
    version = serializer.GetStoredClassVersionByName(meta->GetName(), &found);
    return found ? version.m_uMinor : 0;
  }
  return 0;
}

bool SerializeFloat(zISerializer& serializer, zFloat& value, zSz name) {
  return zSerializeFloatMember(serializer, value, name);
}

// The sixteen floats of a transform, one level deeper.
bool SerializeTransform(zISerializer& serializer, zCMatrix4& transform) {
  return zSerializeRecordMember(serializer, transform);
}

zSDrawParams ColouredParams(const zCColor& colour) {
  return zSDrawParams::WithColour(zSDrawParams::zSDrawParamsDefault, colour);
}

// The degenerate normal of every test: the body's centre on the test's reference point.
constexpr zCVec3 kDegenerateNormal(1.0f, 0.0f, 0.0f);

}  // namespace

// ---------------------------------------------------------------------------------------------------
// zSPhysicMaterial

// The material is not reflected, so it has no member list.
bool zSPhysicMaterial::Serialize(zISerializer& serializer) {
  // Values are stored in call order, so swapping the two calls would swap bounce and adhesion in
  // existing data. The second is not attempted when the first fails.
  return SerializeFloat(serializer, m_fBounce, "m_fBounce") && SerializeFloat(serializer, m_fAdhesion, "m_fAdhesion");
}

// ---------------------------------------------------------------------------------------------------
// zIPhysicalObject

void zIPhysicalObject::StaticConstructor(zCMetaClass* meta) { meta->SetVersion(1, 2); }

// Not its member list: the state pass saves fields of its own, and the flags came in with
// version 1.1.
bool zIPhysicalObject::Serialize(zISerializer& serializer) {
  const zUInt32 minor = StoredMinor(serializer, *this, zIPhysicalObject::GetStaticMetaClass());
  if (serializer.IsDataPass()) {
    if (!zSerializeRecordMember(serializer, m_oSurface)) return false;
    if (!zSerialize(serializer, m_bEnabled, "m_bEnabled")) return false;
    if (!zSerializeColorMember(serializer, m_cImColor)) return false;
    if (serializer.IsSaving() || minor >= 1) {
      if (!zSerializeUIntMember(serializer, m_uFlags, "m_uFlags")) return false;
    } else {
      // Data of minor version 0 holds no flags, so they are cleared rather than left at whatever
      // the object had before the load.
      m_uFlags = 0;
    }
  }
  // The data and state passes are tested separately, each with its own fields. State data below
  // minor 2 has no entry here, and reading one would shift every later field.
  if (serializer.IsStatePass() && (serializer.IsSaving() || minor >= 2)) {
    if (!zSerialize(serializer, m_bEnabled, "m_bEnabled")) return false;
    if (!zSerializeIntMember(serializer, m_eType, "m_eType")) return false;
  }
  return true;
}

// Lets old data load whose root class was stored under another name. Only zIApiObject at exactly
// version 1.0 is taken; the name and class id in info are rewritten to zISerializable so that the
// caller goes on with the present root. The name must be compared before it is overwritten, and
// info is left alone on the paths that refuse here.
bool zIPhysicalObject::AcceptStoredClass(zSStoredClassInfo* info) {
  if (zISerializable::AcceptStoredClass(info)) return true;
  if (!info || !info->psStoredName || !info->pStoredVersion) return false;
  if (!info->psStoredName->Equals("zIApiObject"_zl)) return false;
  if (info->pStoredVersion->m_uMajor != 1 || info->pStoredVersion->m_uMinor != 0) return false;
  *info->psStoredName = "zISerializable"_zl;
  info->uStoredClassId = zISerializable::GetStaticClassId();
  return true;
}

// The engine and proxy pointers are left out of the list because they belong to the source's
// registration. A copy takes part in collisions only after it has been added to an engine itself.
zIPhysicalObject::zIPhysicalObject(const zIPhysicalObject& other)
    : zISerializable(other),
      m_bHasContact(other.m_bHasContact),
      m_oSurface(other.m_oSurface),
      m_oContactListener(other.m_oContactListener),
      m_pGroup(other.m_pGroup),
      m_bEnabled(other.m_bEnabled),
      m_uFlags(other.m_uFlags),
      m_eType(other.m_eType),
      m_cImColor(other.m_cImColor) {}

// Copies settings, not identity: the contact flag, the type, the engine and the proxy stay those
// of the target.
void zIPhysicalObject::CopyFrom(const zIPhysicalObject& other) {
  m_oSurface = other.m_oSurface;
  m_oContactListener = other.m_oContactListener;
  m_pGroup = other.m_pGroup;
  m_bEnabled = other.m_bEnabled;
  m_cImColor = other.m_cImColor;
  m_uFlags = other.m_uFlags;
}

void zIPhysicalObject::OnContact(const zSPhysicContact& contact) {
  // Set before the listener runs, so a listener that looks at the flag already finds it true.
  m_bHasContact = true;
  m_oContactListener(contact);
}

// The proxy is switched only on a real change, so the comparison must come before the member is
// assigned. Without a proxy only the flag is kept, and EnterObject reads it when the object is
// registered.
void zIPhysicalObject::SetEnabled(bool enabled) {
  if (enabled != m_bEnabled && m_pProxy) {
    if (enabled) {
      m_pProxy->Enable();
    } else {
      m_pProxy->Disable();
    }
  }
  m_bEnabled = enabled;
}

// ---------------------------------------------------------------------------------------------------
// zIDynamicObject

void zIDynamicObject::StaticConstructor(zCMetaClass* meta) { meta->SetVersion(1, 2); }

// Not its member list: the velocity and the time left to freeze are saved in the state pass
// only, and later versions add fields.
bool zIDynamicObject::Serialize(zISerializer& serializer) {
  // The base part comes first in the stored data and must be read first. Fields that an older
  // version lacks are skipped here and keep the value the object already has.
  if (!zIPhysicalObject::Serialize(serializer)) return false;
  const bool saving = serializer.IsSaving();
  const zUInt32 minor = StoredMinor(serializer, *this, zIDynamicObject::GetStaticMetaClass());
  if (serializer.IsDataPass()) {
    if (!SerializeFloat(serializer, m_fMass, "m_fMass")) return false;
    if (!SerializeFloat(serializer, m_fGravityAffector, "m_fGravityAffector")) return false;
    if ((saving || minor >= 1) && !SerializeFloat(serializer, m_fFluidFriction, "m_fFluidFriction")) return false;
    if (saving || minor >= 2) {
      if (!SerializeFloat(serializer, m_fFreezeSpeedLimit, "m_fFreezeSpeedLimit")) return false;
      if (!SerializeFloat(serializer, m_fFreezeTimeLimit, "m_fFreezeTimeLimit")) return false;
    }
  }
  if (serializer.IsStatePass()) {
    if ((saving || minor >= 1) && !zSerializeRecordMember(serializer, m_v3Velocity)) return false;
    if ((saving || minor >= 2) && !SerializeFloat(serializer, m_fFreezeTimeLeft, "m_fFreezeTimeLeft")) return false;
  }
  return true;
}

// Drag grows with the square of the speed and is divided by the mass, which must not be zero. With
// speed 10, drag factor 0.01, a step of 0.1 and mass 2, k is -0.01 and the velocity is scaled by
// 0.995, to 9.95. The position then advances with the reduced velocity. An object without an
// engine has no drag.
void zIDynamicObject::Move(const zSTimePair& step) {
  const zFloat drag = m_pEngine ? m_pEngine->m_fDragFactor : 0.0f;
  const zFloat speed = m_v3Velocity.GetNorm();
  const zFloat k = -(speed * drag * step.m_fDt);
  m_v3Velocity += (m_v3Velocity * k) * (1.0f / m_fMass);
  // A body at rest skips SetPosition, and with it the proxy refresh that a sphere does there.
  if (m_v3Velocity.m_fX != 0.0f || m_v3Velocity.m_fY != 0.0f || m_v3Velocity.m_fZ != 0.0f) {
    SetPosition(GetPosition() + m_v3Velocity * step.m_fDt);
  }
}

void zIDynamicObject::ApplySurfaceResponse(const zSPhysicContact& contact, zIDynamicObject& body) {
  const zIPhysicalObject* other = contact.m_pOther;
  const zFloat adhesion = std::clamp(other->m_oSurface.m_fAdhesion * body.m_oSurface.m_fAdhesion, 0.0f, 1.0f);
  const zFloat a = contact.m_oTime.m_fDt * adhesion;
  const zFloat bounce = std::clamp(other->m_oSurface.m_fBounce + body.m_oSurface.m_fBounce, 0.0f, 1.0f);
  const zCVec3 v = body.m_v3Velocity;
  const zFloat vn = zCVec3::Dot(v, contact.m_v3Normal);
  // A negative dot product means the body is heading into the surface. A body already leaving
  // keeps its velocity, so a second contact does not turn it back.
  if (vn < 0.0f) {
    const zCVec3 normalPart = contact.m_v3Normal * vn;
    body.SetVelocity((v - normalPart) * (1.0f - a) - normalPart * bounce);
  }
}

void zIDynamicObject::SetEnabled(bool enabled) {
  zIPhysicalObject::SetEnabled(enabled);
  // Runs on every enabling call, even when the object was enabled already, so SetEnabled(true)
  // also wakes a body.
  if (enabled) Unfreeze();
}

// ---------------------------------------------------------------------------------------------------
// zCDynamicSphere

// Not its member list: whether the sphere is flying is saved in the state pass only.
bool zCDynamicSphere::Serialize(zISerializer& serializer) {
  // Position and radius are written in whichever pass runs; only the flying flag depends on the
  // state pass, and it comes last.
  if (!zIDynamicObject::Serialize(serializer)) return false;
  if (!zSerializeRecordMember(serializer, m_v3Position)) return false;
  if (!SerializeFloat(serializer, m_fRadius, "m_fRadius")) return false;
  if (serializer.IsStatePass() && !zSerialize(serializer, m_bIsFlying, "m_bIsFlying")) return false;
  return true;
}

void zCDynamicSphere::DebugDraw(zIDebugDrawer& drawer) {
  if (!m_bEnabled) return;
  zCColor colour = m_cImColor;
  // With the engine's freeze-state option on, the colour tells whether the sphere is frozen and
  // replaces the object's own colour.
  if (m_pEngine && m_pEngine->m_bStateImRDraw) {
    colour = IsFrozen() ? zCColor(0.0f, 1.0f, 1.0f, 1.0f) : zCColor(0.0f, 1.0f, 0.0f, 1.0f);
  }
  drawer.DrawSphereAt(GetPosition(), m_fRadius, ColouredParams(colour));
}

// Must follow every change of position or radius, or queries go on using the old bounds. It does
// nothing before registration; EnterObject calls it once the proxy exists.
void zCDynamicSphere::UpdateProxy() {
  if (m_pProxy) m_pProxy->SetSphere(m_v3Position, m_fRadius);
}

// Clears the flying flag that IntegrateObject sets at the start of its work. The push-out is only
// the default response: once a listener is bound, correcting the position is left to it. The
// velocity is not changed here in either case.
void zCDynamicSphere::OnContact(const zSPhysicContact& contact) {
  zIPhysicalObject::OnContact(contact);
  m_bIsFlying = false;
  if (!m_oContactListener.IsBound()) PushOut(contact, 1.0f);
}

void zCDynamicSphere::SetPosition(const zCVec3& position) {
  m_v3Position = position;
  UpdateProxy();
}

// Moves the sphere along the normal until the contact point lies on its surface, scaled by factor.
// With radius 1, a point 0.75 from the centre and factor 1, it moves 0.25. The distance is
// measured from the current position, so a move made by an earlier contact is taken into account.
void zCDynamicSphere::PushOut(const zSPhysicContact& contact, zFloat factor) {
  const zFloat distance = zCVec3::Distance(GetPosition(), contact.m_v3Point);
  if (m_fRadius > distance) SetPosition(GetPosition() + contact.m_v3Normal * ((m_fRadius - distance) * factor));
}

// ---------------------------------------------------------------------------------------------------
// Static shapes

void zIStaticObject::StaticConstructor(zCMetaClass* meta) { meta->SetVersion(1, 2); }

Z_MEMBER_LIST(zCStaticSphere, Z_SAVED(m_v3Center), Z_SAVED(m_fRadius))
Z_SERIALIZE_MEMBER_LIST(zCStaticSphere)

void zCStaticSphere::DebugDraw(zIDebugDrawer& drawer) {
  if (m_bEnabled) drawer.DrawSphereAt(m_v3Center, m_fRadius, ColouredParams(m_cImColor));
}

void zCStaticSphere::UpdateProxy() {
  if (m_pProxy) m_pProxy->SetSphere(m_v3Center, m_fRadius);
}

void zCStaticOBox::StaticConstructor(zCMetaClass* meta) { meta->SetVersion(1, 1); }

// Not its member list: the box is a member of a member, and a load reads its two corners without
// the box's own level.
bool zCStaticOBox::Serialize(zISerializer& serializer) {
  if (!zIPhysicalObject::Serialize(serializer)) return false;
  // The transform precedes the box in both stored forms, so it is read before the version decides
  // how the corners are nested.
  if (!SerializeTransform(serializer, m_oBox.m_m4Transform)) return false;
  const zUInt32 minor = StoredMinor(serializer, *this, zCStaticOBox::GetStaticMetaClass());
  if (serializer.IsSaving() || minor > 1) return zSerializeRecordMember(serializer, m_oBox.m_b3Box);
  // The box form has the same values in the same order; only the text nesting differs.
  return zSerializeRecordMember(serializer, m_oBox.m_b3Box.m_v3Min) &&
         zSerializeRecordMember(serializer, m_oBox.m_b3Box.m_v3Max);
}

void zCStaticOBox::DebugDraw(zIDebugDrawer& drawer) {
  if (m_bEnabled) drawer.DrawBoxAt(m_oBox.m_b3Box, m_oBox.m_m4Transform, ColouredParams(m_cImColor));
}

void zCStaticOBox::UpdateProxy() {
  if (m_pProxy) m_pProxy->SetOrientedBox(m_oBox, m_oBox.m_m4Transform);
}

Z_MEMBER_LIST(zCStaticOCylinder, Z_SAVED(m_m4Transform), Z_SAVED(m_fRadius), Z_SAVED(m_fTop), Z_SAVED(m_fBottom))
Z_SERIALIZE_MEMBER_LIST(zCStaticOCylinder)

void zCStaticOCylinder::DebugDraw(zIDebugDrawer& drawer) {
  if (m_bEnabled) drawer.DrawCylinder(m_fRadius, m_fTop, m_fBottom, m_m4Transform, ColouredParams(m_cImColor));
}

void zCStaticOCylinder::UpdateProxy() {
  if (!m_pProxy) return;
  zCBox3 bounds;
  // Boxes the cylinder in its own space, with the local Y axis as its axis, and transforms that
  // box. Radius 1, bottom 0 and top 3 give corners (-1,0,-1) and (1,3,1). The box reaches past the
  // round side, so it only selects candidates; CollideOCylinder does the exact test.
  zCBox3::Transform(m_m4Transform, zCVec3(-m_fRadius, m_fBottom, -m_fRadius), zCVec3(m_fRadius, m_fTop, m_fRadius),
                    bounds);
  m_pProxy->SetBox(bounds);
}

// The bar's engine pointer is not copied: the copy is in no engine's bar list until AddGrindBar is
// called for it.
zCGrindBar::zCGrindBar(const zCGrindBar& other)
    : zIPhysicalObject(other),
      m_oBox(other.m_oBox),
      m_eGrindType(other.m_eGrindType),
      m_oLine(other.m_oLine),
      m_bCollisionnable(other.m_bCollisionnable) {}

// Not its member list: the bar saves none of the physical object's members, which a list would
// save first.
bool zCGrindBar::Serialize(zISerializer& serializer) {
  if (!zSerializeIntMember(serializer, m_eGrindType, "m_eGrindType")) return false;
  // The line is read into a copy so that a damaged one leaves the bar's line and box as they were.
  zCLine3d line;
  // Saving goes through the same copy, so it must hold the bar's line before the call below writes
  // it.
  if (serializer.IsSaving()) line = m_oLine;
  if (!zSerializeRecordMember(serializer, line)) return false;
  if (!serializer.IsSaving()) {
    m_oLine = line;
    // The box is derived from the line and not stored. CollideGrindBar rejects bodies by it first,
    // so it has to match the line just read.
    UpdateBox();
  }
  return zSerialize(serializer, m_bCollisionnable, "m_bCollisionnable");
}

void zCBloc::StaticConstructor(zCMetaClass* meta) { meta->SetVersion(1, 17); }

// ---------------------------------------------------------------------------------------------------
// zCPhysicEngine

// The engine saves nothing: its members are shown to the editor only.
Z_MEMBER_LIST(zCPhysicEngine,
  Z_PROPERTY(HasStateImRDraw, SetStateImRDraw, 0x10cc395, "Use freeze state as color"),
  Z_PROPERTY(GetPartitioningImRDraw, SetPartitioningImRDraw, 0x10cc397, "Draw partitionning"),
  Z_SHOWN(m_bObjectsImRDraw, 0x10ce353, "Display objects"))

void zCPhysicEngine::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Physic Engine"_zl);
  zDeclareMemberList(meta, GetMemberList());
}

zCPhysicEngine::zCPhysicEngine() { m_abEnableStack.Append(1); }

// The partition and pair query are shared with the source by pointer. No object is registered
// again, so each one's m_pEngine still names the engine it was added to.
zCPhysicEngine::zCPhysicEngine(const zCPhysicEngine& other)
    : m_vpDynamicObjects(other.m_vpDynamicObjects),
      m_vpStaticSpheres(other.m_vpStaticSpheres),
      m_vpOBoxes(other.m_vpOBoxes),
      m_vpOCylinders(other.m_vpOCylinders),
      m_vpGrindBars(other.m_vpGrindBars),
      m_v3Gravity(other.m_v3Gravity),
      m_fDragFactor(other.m_fDragFactor),
      m_bRunning(other.m_bRunning),
      m_abEnableStack(other.m_abEnableStack),
      m_pPartition(other.m_pPartition),
      m_pPairQuery(other.m_pPairQuery),
      m_bImRDraw(other.m_bImRDraw),
      m_bStateImRDraw(other.m_bStateImRDraw),
      m_bPartitioningImRDraw(other.m_bPartitioningImRDraw),
      m_bObjectsImRDraw(other.m_bObjectsImRDraw) {}

namespace {

// Registration of a static shape: the engine, then with a partition a proxy of the object's kind with
// its bounds, active when the object is enabled.
void EnterObject(zCPhysicEngine& engine, zIPhysicalObject* object) {
  object->m_pEngine = &engine;
  if (!engine.m_pPartition) return;
  zIPhysicProxy* proxy = engine.m_pPartition->CreateProxy(object->m_eType, 0);
  proxy->m_pOwner = object;
  // The order matters: UpdateProxy does nothing until the object holds its proxy, and the proxy is
  // enabled last so that it becomes active with its bounds already set.
  object->m_pProxy = proxy;
  object->UpdateProxy();
  if (object->m_bEnabled) proxy->Enable();
}

// Undoes registration. An object missing from the list still has its proxy destroyed and its
// engine pointer cleared. Clearing the proxy pointer keeps later SetEnabled and UpdateProxy calls
// away from the destroyed proxy.
template <class T>
void LeaveList(zCPhysicEngine& engine, zCTArray<T*>& list, T* object) {
  zUInt index = 0;
  if (list.Find(object, &index)) list.RemoveAt(index);
  if (engine.m_pPartition && object->m_pProxy) {
    engine.m_pPartition->DestroyProxy(object->m_pProxy);
    object->m_pProxy = nullptr;
  }
  object->m_pEngine = nullptr;
}

// The cast is made only after the metaclass check, so a null pointer or an object of another class
// gives null and callers can simply skip it.
zCDynamicSphere* AsSphere(zIPhysicalObject* object) {
  if (!object || !object->GetMetaClass()->IsKindOf(zCDynamicSphere::GetStaticMetaClass())) return nullptr;
  return static_cast<zCDynamicSphere*>(object);
}

// The box and cylinder tail: Q is the nearest point of the solid shape to the body's centre.
void ReportNearestPoint(const zSTimePair& time, zIPhysicalObject* shape, const zCVec3& q, zCDynamicSphere* body) {
  const zCVec3 p = body->GetPosition();
  const zFloat r = body->m_fRadius;
  const zCVec3 d = p - q;
  const zFloat s = d.GetSquaredNorm();
  // Works on squared distances, so 0.000001 stands for 0.001 units, and the root is taken only for
  // a real contact. A centre inside the shape has Q equal to itself and also lands here, where no
  // direction can be computed. Otherwise, with radius 1 and Q 0.8 away, the normal points from Q
  // to the centre and the reported value is -0.2.
  if (s < 0.000001f) {
    zCPhysicEngine::ReportContact(time, kDegenerateNormal, shape, q, body, r);
  } else if (r * r > s) {
    const zFloat dist = zSqrt(s);
    zCPhysicEngine::ReportContact(time, d * (1.0f / dist), shape, q, body, dist - r);
  }
}

}  // namespace

void zCPhysicEngine::AddDynamicObject(zIDynamicObject* object) {
  EnterObject(*this, object);
  // Starts the countdown full, so a slow body stays awake for its whole time limit after being
  // added.
  object->m_fFreezeTimeLeft = object->m_fFreezeTimeLimit;
  m_vpDynamicObjects.Append(object);
}

void zCPhysicEngine::RemoveDynamicObject(zIDynamicObject* object) { LeaveList(*this, m_vpDynamicObjects, object); }

void zCPhysicEngine::AddStaticSphere(zCStaticSphere* object) {
  EnterObject(*this, object);
  m_vpStaticSpheres.Append(object);
}

void zCPhysicEngine::RemoveStaticSphere(zCStaticSphere* object) { LeaveList(*this, m_vpStaticSpheres, object); }

void zCPhysicEngine::AddOBox(zCStaticOBox* object) {
  EnterObject(*this, object);
  m_vpOBoxes.Append(object);
}

void zCPhysicEngine::RemoveOBox(zCStaticOBox* object) { LeaveList(*this, m_vpOBoxes, object); }

void zCPhysicEngine::AddOCylinder(zCStaticOCylinder* object) {
  EnterObject(*this, object);
  m_vpOCylinders.Append(object);
}

void zCPhysicEngine::RemoveOCylinder(zCStaticOCylinder* object) { LeaveList(*this, m_vpOCylinders, object); }

// Unlike the other Add methods, this sets m_pBarEngine instead of m_pEngine and creates no proxy.
void zCPhysicEngine::AddGrindBar(zCGrindBar* bar) {
  bar->m_pBarEngine = this;
  m_vpGrindBars.Append(bar);
}

void zCPhysicEngine::RemoveGrindBar(zCGrindBar* bar) {
  zUInt index = 0;
  if (m_vpGrindBars.Find(bar, &index)) m_vpGrindBars.RemoveAt(index);
  bar->m_pBarEngine = nullptr;
}

void zCPhysicEngine::Update(const zSTimePair& time) {
  if (IsEnabled()) {
    // The count is taken once, so bodies added by a listener during the loop wait for the next
    // update. The second test in the loop guards the index when a listener removes bodies.
    const zUInt32 count = m_vpDynamicObjects.GetCount();
    for (zUInt32 i = 0; i < count && i < m_vpDynamicObjects.GetCount(); ++i) {
      zIDynamicObject* body = m_vpDynamicObjects[i];
      if (body->m_bEnabled) IntegrateObject(time, body);
    }
  }
  // Runs after the bodies have moved, and also while the engine is disabled.
  if (m_pPartition) m_pPartition->Update();
}

// Cuts the frame into sub-steps of at most 0.95 radius of travel and tests for contacts after
// each, so a fast sphere does not jump over thin shapes. With radius 0.5, speed 20 and a frame of
// 0.05, the full step would cover 1.0 against a limit of 0.475; at constant speed this makes two
// steps of 0.02375 and a last one of 0.0025.
void zCPhysicEngine::IntegrateObject(const zSTimePair& time, zIDynamicObject* object) {
  // Only spheres move: the sub-step length comes from the radius.
  zCDynamicSphere* body = AsSphere(object);
  if (!body) return;
  body->m_bIsFlying = true;
  const zFloat longest = static_cast<zFloat>(static_cast<zDouble>(body->m_fRadius) * 0.95);
  const void* group = body->m_pGroup;
  zFloat remaining = time.m_fDt;
  if (!(remaining > 0.0f)) return;
  while (remaining > 0.0f) {
    zFloat speed = body->m_v3Velocity.GetNorm();
    // Bounds the number of sub-steps. The capped value serves the step length and the freeze test
    // only; the velocity itself is not reduced.
    if (speed > 100.0f) speed = 100.0f;
    zFloat step;
    // A radius of 0 or less would give sub-steps of no length and never end: one whole-frame step.
    if (longest > speed * remaining || !(longest > 0.0f)) {
      step = remaining;
      remaining = 0.0f;
    } else {
      // The speed cannot be zero here: the branch is reached only when longest is above zero and
      // not greater than speed * remaining.
      step = longest / speed;
      remaining = remaining - step;
    }
    // A speed limit of exactly -3 turns freezing off. Otherwise slow steps use up the time left
    // and a faster one refills it. With 1.0 left and steps of 0.25, three steps count down to 0.25
    // and the fourth freezes the body, before it moves. The -1 left behind fails the comparison in
    // later frames too, so the body stays put until its speed exceeds the limit or the timer is
    // reset.
    if (body->m_fFreezeSpeedLimit != -3.0f) {
      if (body->m_fFreezeSpeedLimit >= speed) {
        if (body->m_fFreezeTimeLeft > step) {
          body->m_fFreezeTimeLeft -= step;
        } else {
          body->m_fFreezeTimeLeft = -1.0f;
          return;
        }
      } else {
        body->m_fFreezeTimeLeft = body->m_fFreezeTimeLimit;
      }
    }
    const zSTimePair sub{step, time.m_fTime};
    body->Move(sub);
    // Gravity is added after the move, so this sub-step's position does not include it, while the
    // contact responses below already see it in the velocity.
    if (body->m_fGravityAffector != 0.0f) body->m_v3Velocity += m_v3Gravity * (body->m_fGravityAffector * step);

    // A body without a proxy (the pair query set without a partition) has nothing to query with.
    if (m_pPairQuery && body->m_pProxy) {
      // The context lives on the stack and is valid only during the Query call. The lists below
      // are then skipped, since they are the fallback for running without a query.
      zSPairContext context{sub, body};
      m_pPairQuery->Query(&zCPhysicEngine::OnPartitionPair, body->m_pProxy, &context);
      continue;
    }
    for (zUInt32 i = 0; i < m_vpDynamicObjects.GetCount(); ++i) {
      // Checked before every candidate, because a listener called for the previous contact may
      // have disabled the body. The list counts are read afresh for the same reason.
      if (!body->m_bEnabled) return;
      zIDynamicObject* other = m_vpDynamicObjects[i];
      if (other == body || !other->m_bEnabled || other->m_pGroup == group) continue;
      if (zCDynamicSphere* sphere = AsSphere(other)) CollideDynamicDynamic(sphere, sub, body);
    }
    for (zUInt32 i = 0; i < m_vpStaticSpheres.GetCount(); ++i) {
      if (!body->m_bEnabled) return;
      zCStaticSphere* other = m_vpStaticSpheres[i];
      if (other->m_bEnabled && other->m_pGroup != group) CollideStaticSphere(other, sub, body);
    }
    for (zUInt32 i = 0; i < m_vpOBoxes.GetCount(); ++i) {
      if (!body->m_bEnabled) return;
      zCStaticOBox* other = m_vpOBoxes[i];
      if (other->m_bEnabled && other->m_pGroup != group) CollideOBox(body, other, sub);
    }
    for (zUInt32 i = 0; i < m_vpOCylinders.GetCount(); ++i) {
      if (!body->m_bEnabled) return;
      zCStaticOCylinder* other = m_vpOCylinders[i];
      if (other->m_bEnabled && other->m_pGroup != group) CollideOCylinder(other, sub, body);
    }
    for (zUInt32 i = 0; i < m_vpGrindBars.GetCount(); ++i) {
      if (!body->m_bEnabled) return;
      CollideGrindBar(m_vpGrindBars[i], sub, body);
    }
  }
}

// Pair query callback. The group test also drops the body's own proxy, since an object shares its
// own group, and it makes no exception for null: two objects with null groups do not collide.
// Apart from dynamic spheres, the owner is cast on the proxy's kind alone, so the kind must match
// the owner's class.
void zCPhysicEngine::OnPartitionPair(void* context, zIPhysicProxy* candidate) {
  const zSPairContext& pair = *static_cast<const zSPairContext*>(context);
  zCDynamicSphere* body = pair.m_pBody;
  zIPhysicalObject* owner = candidate->m_pOwner;
  if (!body->m_bEnabled || !owner || owner->m_pGroup == body->m_pGroup) return;
  switch (candidate->m_iKind) {
    case zPHYSIC_DYNAMIC_SPHERE:
      if (zCDynamicSphere* sphere = AsSphere(owner)) CollideDynamicDynamic(sphere, pair.m_oTime, body);
      break;
    case zPHYSIC_OBOX:
      CollideOBox(body, static_cast<zCStaticOBox*>(owner), pair.m_oTime);
      break;
    case zPHYSIC_OCYLINDER:
      CollideOCylinder(static_cast<zCStaticOCylinder*>(owner), pair.m_oTime, body);
      break;
    case zPHYSIC_STATIC_SPHERE:
      CollideStaticSphere(static_cast<zCStaticSphere*>(owner), pair.m_oTime, body);
      break;
    case zPHYSIC_GRIND_BAR:
      CollideGrindBar(static_cast<zCGrindBar*>(owner), pair.m_oTime, body);
      break;
    default:
      break;
  }
}

// Splits the overlap evenly, whatever the radii. With radii 2 and 1 at distance 2.5, the overlap
// is 0.5 and m is 0.25; the point lies 1.75 from the body and 0.75 from the other, so a full
// push-out moves each by 0.25 and they just touch. Centres closer than 0.001 give no direction and
// get the fixed normal.
void zCPhysicEngine::CollideDynamicDynamic(zCDynamicSphere* other, const zSTimePair& time, zCDynamicSphere* body) {
  const zCVec3 p = body->GetPosition();
  const zFloat r = body->m_fRadius;
  const zFloat sum = r + other->m_fRadius;
  const zCVec3 d = p - other->GetPosition();
  const zFloat dist = d.GetNorm();
  if (dist < 0.001f) {
    ReportContact(time, kDegenerateNormal, other, p, body, sum / 2.0f);
  } else if (sum > dist) {
    const zCVec3 n = d * (1.0f / dist);
    const zFloat m = (sum - dist) / 2.0f;
    ReportContact(time, n, other, p - n * (r - m), body, m);
  }
}

void zCPhysicEngine::CollideStaticSphere(zCStaticSphere* sphere, const zSTimePair& time, zCDynamicSphere* body) {
  const zCVec3 p = body->GetPosition();
  const zFloat sum = sphere->m_fRadius + body->m_fRadius;
  const zCVec3 d = p - sphere->m_v3Center;
  const zFloat dist = d.GetNorm();
  if (dist < 0.001f) {
    ReportContact(time, kDegenerateNormal, sphere, p, body, sum / 2.0f);
  } else if (sum > dist) {
    const zCVec3 n = d * (1.0f / dist);
    // The point lies on the static sphere's surface. With static radius 2 at the origin and a body
    // of radius 1 at (2.5,0,0), it is (2,0,0), and PushOut moves the body 0.5, to distance 3,
    // where the two touch.
    ReportContact(time, n, sphere, sphere->m_v3Center + n * sphere->m_fRadius, body, dist - sphere->m_fRadius);
  }
}

void zCPhysicEngine::CollideOBox(zCDynamicSphere* body, zCStaticOBox* box, const zSTimePair& time) {
  zCVec3 q;
  zCOBox3::ClosestPoint(body->GetPosition(), q, box->m_oBox);
  ReportNearestPoint(time, box, q, body);
}

// Finds the nearest point by splitting the offset from the origin into a height h along the axis
// and a radial part e of length k. The axis row must have unit length, because h is used without
// dividing by it.
void zCPhysicEngine::CollideOCylinder(zCStaticOCylinder* cylinder, const zSTimePair& time, zCDynamicSphere* body) {
  const zCVec3 p = body->GetPosition();
  const zCVec3 a = cylinder->m_m4Transform.GetRow(1);
  const zCVec3 c = cylinder->m_m4Transform.GetTranslation();
  const zFloat rho = cylinder->m_fRadius;
  const zFloat h = zCVec3::Dot(a, p - c);
  const zCVec3 e = (p - c) - a * h;
  const zFloat k = e.GetNorm();
  zCVec3 q;
  if (h > cylinder->m_fBottom && h < cylinder->m_fTop) {
    // Level with the side: a centre within the radius is its own nearest point, any other is drawn
    // in to the surface. With rho 1 and k 1.5 the factor is -1/3, which shortens the radial part
    // to 1.
    q = k <= rho ? p : p + e * ((rho - k) / k);
  } else {
    const zFloat cap = h <= cylinder->m_fBottom ? cylinder->m_fBottom : cylinder->m_fTop;
    // Beyond an end: over the cap disc the point slides along the axis onto the cap, and outside
    // the radius it is the nearest point of the rim. With top 2 and h 2.5, the first case moves
    // 0.5 down the axis.
    q = k <= rho ? p - a * (h - cap) : c + a * cap + e * (rho / k);
  }
  ReportNearestPoint(time, cylinder, q, body);
}

// Rejects by the bar's box first, then walks the line's segments and reports the first one that
// meets the sphere, so a bar gives at most one contact per call. A line of fewer than two points
// gives none.
void zCPhysicEngine::CollideGrindBar(zCGrindBar* bar, const zSTimePair& time, zCDynamicSphere* body) {
  const zCVec3 p = body->GetPosition();
  const zFloat r = body->m_fRadius;
  const zCBox3& box = bar->m_oBox;
  const zCVec3 nearest(std::clamp(p.m_fX, box.m_v3Min.m_fX, box.m_v3Max.m_fX),
                       std::clamp(p.m_fY, box.m_v3Min.m_fY, box.m_v3Max.m_fY),
                       std::clamp(p.m_fZ, box.m_v3Min.m_fZ, box.m_v3Max.m_fZ));
  if (zCVec3::SquaredDistance(nearest, p) > r * r) return;
  const zCTArray<zCVec3>& points = bar->m_oLine.GetPoints();
  for (zUInt32 i = 1; i < points.GetCount(); ++i) {
    const zCVec3& from = points[i - 1];
    const zCVec3& to = points[i];
    if (zCVec3::SquaredDistance(from, to) < 0.00001f) continue;
    zCVec3 exit;
    zCVec3 entry;
    if (!zIntersectSegmentSphere(p, from, to, r, &exit, &entry)) continue;
    const zCVec3 middle = (exit + entry) * 0.5f;
    const zCVec3 d = p - middle;
    const zFloat dist = d.GetNorm();
    // A centre on the bar's line leaves no direction: the degenerate normal of the other tests.
    const zCVec3 n = dist > 0.0f ? d * (1.0f / dist) : kDegenerateNormal;
    ReportContact(time, n, bar, middle, body, r - dist);
    return;
  }
}

// Reuses the caller's proxy and query, both of which must exist, so repeated casts create nothing.
// The proxy takes the bounds of the whole segment, and the exact test is made per candidate.
zCStaticOBox* zCPhysicEngine::Raycast(const zSPhysicRay& ray, const zCVec3& start, const zCVec3& end,
                                      zFloat* t) const {
  ray.m_pProxy->SetBox(zCBox3::FromPoints(start, end));
  return QueryRay(start, end, ray.m_pQuery, ray.m_pProxy, t);
}

zCStaticOBox* zCPhysicEngine::QueryRay(const zCVec3& start, const zCVec3& end, zIPhysicQuery* query,
                                       zIPhysicProxy* proxy, zFloat* t) {
  // The fraction starts at 1, the segment's end, and only smaller ones count as hits. On a miss *t
  // is left untouched, and t may be null.
  zSRayContext context{start, end, nullptr, 1.0f};
  query->Query(&zCPhysicEngine::OnRayCandidate, proxy, &context);
  if (context.m_pHit && t) *t = context.m_fT;
  return context.m_pHit;
}

void zCPhysicEngine::OnRayCandidate(void* context, zIPhysicProxy* candidate) {
  zSRayContext& ray = *static_cast<zSRayContext*>(context);
  if (!candidate->m_pOwner || candidate->m_iKind != zPHYSIC_OBOX) return;
  zCStaticOBox* box = static_cast<zCStaticOBox*>(candidate->m_pOwner);
  const zCMatrix4& m = box->m_oBox.m_m4Transform;
  const zCVec3 axes[3] = {m.GetRow(0), m.GetRow(1), m.GetRow(2)};
  const zCVec3 origin = m.GetTranslation();
  // Dividing by the squared axis length undoes scale as well as rotation: with axis (2,0,0), an
  // offset of 4 along X gives 8 / 4 = 2 in box units. The mapping is linear along the segment, so
  // a fraction found in box space holds in the world too. The axes must be perpendicular and not
  // zero.
  auto toLocal = [&](const zCVec3& p) {
    zFloat local[3];
    for (int j = 0; j < 3; ++j) local[j] = zCVec3::Dot(p - origin, axes[j]) / zCVec3::Dot(axes[j], axes[j]);
    return zCVec3(local[0], local[1], local[2]);
  };
  zFloat fraction = 0.0f;
  // The slab test measures its fraction from its second point: the start goes there.
  if (!zIntersectSegmentBox(toLocal(ray.m_v3End), box->m_oBox.m_b3Box, toLocal(ray.m_v3Start), &fraction)) return;
  // Candidates come in no assumed order, so the smallest fraction is kept: 0.6, 0.3 and 0.5 leave
  // 0.3. On a tie the first box stays.
  if (fraction < ray.m_fT) {
    ray.m_fT = fraction;
    ray.m_pHit = box;
  }
}

// For a single cast without a prepared ray: makes a temporary proxy and query and destroys both
// before returning. If only one could be created, the cast is skipped and that one is still
// released. An engine without a partition gives no hit.
zCStaticOBox* zCPhysicEngine::RaycastOnce(zCPhysicEngine& engine, const zCVec3& start, const zCVec3& end, zFloat* t) {
  zIPhysicPartition* partition = engine.m_pPartition;
  if (!partition) return nullptr;
  zIPhysicProxy* proxy = partition->CreateProxy(zPHYSIC_RAY, 0);
  zIPhysicQuery* query = partition->CreateQuery();
  zCStaticOBox* hit = nullptr;
  if (proxy && query) {
    proxy->SetBox(zCBox3::FromPoints(start, end));
    hit = QueryRay(start, end, query, proxy, t);
  }
  if (query) partition->DestroyQuery(query);
  if (proxy) partition->DestroyProxy(proxy);
  return hit;
}

void zCPhysicEngine::DebugDraw(zIDebugDrawer& drawer) {
  // Master switch for the drawing below. The object and partition switches then act separately, so
  // the partition can be drawn without the objects.
  if (!m_bImRDraw) return;
  if (m_bObjectsImRDraw) {
    for (zUInt32 i = 0; i < m_vpDynamicObjects.GetCount(); ++i) {
      m_vpDynamicObjects[i]->DebugDraw(drawer);
      if (m_vpDynamicObjects[i]->m_pProxy) m_vpDynamicObjects[i]->m_pProxy->DebugDraw(drawer);
    }
    for (zUInt32 i = 0; i < m_vpStaticSpheres.GetCount(); ++i) m_vpStaticSpheres[i]->DebugDraw(drawer);
    for (zUInt32 i = 0; i < m_vpOBoxes.GetCount(); ++i) m_vpOBoxes[i]->DebugDraw(drawer);
    for (zUInt32 i = 0; i < m_vpOCylinders.GetCount(); ++i) m_vpOCylinders[i]->DebugDraw(drawer);
  }
  if (m_bPartitioningImRDraw && m_pPartition) m_pPartition->DebugDraw(drawer);
}

// Each side gets the contact from its own point of view: the normal points towards the receiver,
// the displacement is mirrored, and the point is shared. The body hears first, so its listener
// must not destroy the other object, which is called right afterwards.
void zCPhysicEngine::ReportContact(const zSTimePair& time, const zCVec3& normal, zIPhysicalObject* other,
                                   const zCVec3& point, zIPhysicalObject* body, zFloat value) {
  const zSPhysicContact toBody{normal, normal * -value, point, time, body, other};
  body->OnContact(toBody);
  const zSPhysicContact toOther{-normal, normal * value, point, time, other, body};
  other->OnContact(toOther);
}
