/*
 * Draws, picks and edits shared gizmos on values of whatever class an aspect is attached to.
 * Attach keeps the meta class and registers one adapter per operation with it; an adapter later
 * finds its aspect again through GetAspect, reads the element's current values through the
 * bindings, and the move and rotate adapters write their result back through a setter or member.
 * No arc, handle or transform is cached: each call rebuilds what it needs from the edited object,
 * so a change shows up in the next draw or pick. Pick fractions run from the segment's start
 * towards its end.
 */
#include "common/math/zEditAspect.h"

#include "common/math/zDebugDrawer.h"
#include "common/math/zShapes.h"

zBool zCEditAspect::UsesMember(const zCMetaMember* member) const {
  for (const zCMetaMember* used : m_apUsedMembers) {
    if (used == member) return true;
  }
  return false;
}

// The order of the tests is the priority. The enabled binding is read only for a handle that is
// neither selected nor hovered, so a disabled handle still shows its selection or hover colour.
zCColor zCEditAspect::PickColour(const zSGoDrawParams& state, const zCMetaElementRef& e) const {
  if (state.m_bSelected) return m_bUseSelectedColour ? m_cSelectedColour : state.m_cColor;
  if (state.m_bHovered) return m_bUseHoveredColour ? m_cHoveredColour : state.m_cColor;
  if (!m_oEnabled.Read(e)) return kDisabledColour;
  return m_bUseNormalColour ? m_cNormalColour : state.m_cColor;
}

zCAngleAspect::zCAngleAspect() { SetName("Angle"_zl); }

zBool zCAngleAspect::UsesMember(const zCMetaMember* member) const {
  // The null test keeps a null query from matching an angle binding that has no member. Only the
  // angle's member is compared here; members behind the radius, direction and centre count when
  // they are in m_apUsedMembers.
  return (member && member == m_oAngle.m_pMember) || zCEditAspect::UsesMember(member);
}

void zCAngleAspect::BuildArc(const zCMetaElementRef& e, zSArc& out) const {
  zCVec3 direction = m_oDirection.Read(e);
  zCVec3 side;
  bool fallback = !direction.IsNonZero();
  if (!fallback) {
    direction.Normalize();
    // The cross product of two unit vectors is as long as the sine of the angle between them, so a
    // tilted direction gives a short side that must be normalised. A direction of (0, 0, 2)
    // becomes (0, 0, 1) with side (1, 0, 0).
    side = zCVec3::Cross(zCVec3(0.0f, 1.0f, 0.0f), direction);
    // A direction along up has no side: normalising the zero cross product would give NaN axes.
    fallback = !side.SafeNormalize();
  }
  // Both axes are replaced together, even when only the side failed, so that they stay
  // perpendicular and the arc stays a circle.
  if (fallback) {
    direction = {0.0f, 0.0f, 1.0f};
    side = {1.0f, 0.0f, 0.0f};
  }
  const zFloat span = m_oAngle.Read(e);
  out.m_fRadius = m_oRadius.Read(e);
  // Half the opening goes to each side of the direction: an angle of 1.0 runs from -0.5 to 0.5.
  out.m_fStartAngle = -span * 0.5f;
  out.m_fEndAngle = span * 0.5f;
  out.m_v3Centre = m_oCentre.Read(e);
  out.m_v3AxisSin = side;
  out.m_v3AxisCos = direction;
}

zCVec3 zCAngleAspect::GetHandle(const zCMetaElementRef& e) const {
  zSArc arc;
  BuildArc(e, arc);
  // Any index other than 0 gives the end handle.
  return arc.GetPoint(e.m_iIndex == 0 ? arc.m_fStartAngle : arc.m_fEndAngle);
}

// ---------------------------------------------------------------------------------------------------
// Attaching

namespace {

// Attaches one adapter under the aspect with the next automatic member id.
void zAttachAspectAdapter(zCMetaClass* meta, zCMetaAdapter* adapter, const zCStringView& name, zCEditAspect* aspect) {
  // The id is taken at the call, so the order of the attach calls decides which adapter gets which
  // id. The adapter is handed over by raw pointer and is not deleted here.
  meta->AddAdapter(adapter, name, aspect, zUInt32(zTakeMetaMemberId()));
}

// The cube of half-size h around a point, in world space.
void zSetCubeVolume(zSPickVolume& volume, const zCVec3& centre, zFloat h) {
  // Only the box is written. The volume keeps the transform it already had, so that transform has
  // to leave world coordinates unchanged.
  volume.m_b3Box.m_v3Min = {centre.m_fX - h, centre.m_fY - h, centre.m_fZ - h};
  volume.m_b3Box.m_v3Max = {centre.m_fX + h, centre.m_fY + h, centre.m_fZ + h};
}

// The oriented-box test of the pick interface on a volume the adapter filled: hit or miss only.
zInt zPickFilledVolume(bool filled, const zSPickVolume& volume, const zCVec3& start, const zCVec3& end,
                       zFloat* fraction) {
  if (!filled) return zPICK_MISS;
  // The box test measures its parameter from its second point: the end goes first.
  zFloat t = 0.0f;
  if (!zCOBox3::IntersectSegment(end, start, volume.ToOBox(), &t)) return zPICK_MISS;
  // The fraction is written on a hit only; after a miss the caller's value is untouched.
  if (fraction) *fraction = t;
  return zPICK_HIT;
}

zSPickVolume zEmptyPickVolume() {
  zSPickVolume volume;
  volume.m_b3Box.SetZero();
  return volume;
}

}  // namespace

void zCAngleAspect::Attach(zCMetaClass* meta) {
  zCEditAspect::Attach(meta);
  // The base call has already stored the pointer, so attaching to null clears m_pMetaClass and
  // registers nothing. Each further call with a class allocates and adds another set of adapters.
  if (!meta) return;
  zAttachAspectAdapter(meta, zNewAngleDraw3dAdapter(), "RadiusDraw3d"_zl, this);
  zAttachAspectAdapter(meta, zNewAnglePick3dAdapter(), "RadiusPick3d"_zl, this);
  zAttachAspectAdapter(meta, zNewAngleMove3dAdapter(), "RadiusMove3d"_zl, this);
}

// ---------------------------------------------------------------------------------------------------
// Position and rotation

zCPosRotAspect::zCPosRotAspect() { SetName("PosRot"_zl); }

void zCPosRotAspect::Attach(zCMetaClass* meta) {
  zCEditAspect::Attach(meta);
  if (!meta) return;
  zAttachAspectAdapter(meta, zNewPosRotPick3dAdapter(), "PosRotPick3d"_zl, this);
  zAttachAspectAdapter(meta, zNewPosRotMove3dAdapter(), "PosRotMove3d"_zl, this);
  zAttachAspectAdapter(meta, zNewPosRotRotate3dAdapter(), "PosRotRotate3d"_zl, this);
}

zBool zCPosRotAspect::UsesMember(const zCMetaMember* member) const {
  // Unbound slots hold a null member, so a null query must skip this loop or it would match one of
  // them.
  if (member) {
    for (const zCMetaMember* own : {m_oSetPosition.m_pMember, m_oSetRotation.m_pMember, m_oLocalPosition.m_pMember,
                                    m_oLocalRotation.m_pMember, m_oHalfExtent.m_pMember}) {
      if (own == member) return true;
    }
  }
  return zCEditAspect::UsesMember(member);
}

void zCPosRotAspect::GetWorldTransform(const zCMetaElementRef& e, zCMatrix4& out) const {
  zCMatrix4 local, parent;
  zCMatrix4::SetRotationTranslation(m_oLocalRotation.Read(e), m_oLocalPosition.Read(e), local);
  zCMatrix4::SetRotationTranslation(m_oParentRotation.Read(e), m_oParentPosition.Read(e), parent);
  // The parent's rotation also turns the local offset. With a local position of (0, 0, 1) under a
  // parent at (5, 0, 0) turned half a circle about y, the object ends up at (5, 0, -1).
  zCMatrix4::MultiplyFull(local, parent, out);
}

namespace {
const zCPosRotAspect& zPosRotAspectOf(const zCMetaAdapter& adapter) {
  // The cast is unchecked: an adapter must have been attached, and under the matching kind of
  // aspect, before any of its methods runs. The same holds for the two helpers below.
  return *static_cast<const zCPosRotAspect*>(adapter.GetAspect());
}
const zCAngleAspect& zAngleAspectOf(const zCMetaAdapter& adapter) {
  return *static_cast<const zCAngleAspect*>(adapter.GetAspect());
}
const zCRadiusAspect& zRadiusAspectOf(const zCMetaAdapter& adapter) {
  return *static_cast<const zCRadiusAspect*>(adapter.GetAspect());
}
}  // namespace

zBool zCPosRotPick3dAdapter::GetPickVolume(const zCMetaElementRef& e, zSPickVolume& volume) {
  const zCPosRotAspect& aspect = zPosRotAspectOf(*this);
  const zCVec3 half = aspect.m_oHalfExtent.Read(e);
  // The comparison is written so that a NaN extent fails it as well as a zero or negative one. The
  // volume is then left as the caller passed it.
  if (!(half.m_fX > 0.0f && half.m_fY > 0.0f && half.m_fZ > 0.0f)) return false;
  aspect.GetWorldTransform(e, volume.m_m4Transform);
  volume.m_b3Box.m_v3Min = {-half.m_fX, -half.m_fY, -half.m_fZ};
  volume.m_b3Box.m_v3Max = half;
  return true;
}

zInt zCPosRotPick3dAdapter::PickSegment(const zCMetaElementRef& e, const zCVec3& start, const zCVec3& end,
                                        zFloat* fraction) {
  zSPickVolume volume = zEmptyPickVolume();
  const bool filled = GetPickVolume(e, volume);
  return zPickFilledVolume(filled, volume, start, end, fraction);
}

void zCPosRotMove3dAdapter::Move(const zCMetaElementRef& e, const zCVec3& delta) {
  const zCPosRotAspect& aspect = zPosRotAspectOf(*this);
  zCVec3 local;
  // The delta is a difference of positions, so only the parent's rotation matters, not its
  // position. Under a parent turned half a circle about y, a world delta of (1, 0, 0) becomes (-1,
  // 0, 0) and moves a local position of (2, 0, 0) to (1, 0, 0).
  zCQuaternion::InverseRotate(local, delta, aspect.m_oParentRotation.Read(e));
  const zCVec3 position = aspect.m_oLocalPosition.Read(e);
  // Reading and writing use separate bindings. Successive moves add up only if m_oLocalPosition
  // reads back what m_oSetPosition wrote.
  aspect.m_oSetPosition.Write(e, zCVec3(position.m_fX + local.m_fX, position.m_fY + local.m_fY,
                                        position.m_fZ + local.m_fZ));
}

void zCPosRotRotate3dAdapter::Rotate(const zCMetaElementRef& e, void*, const zCVec3& axis, zFloat angle) {
  const zCPosRotAspect& aspect = zPosRotAspectOf(*this);
  const zFloat s = zSin(angle * 0.5f);
  // A quaternion holds the half angle: a quarter turn about (0, 1, 0) gives about (0, 0.707, 0,
  // 0.707). The axis must have unit length, or the product written back is not a unit rotation.
  const zCQuaternion turn(axis.m_fX * s, axis.m_fY * s, axis.m_fZ * s, zCos(angle * 0.5f));
  aspect.m_oSetRotation.Write(e, zCQuaternion::Product(turn, aspect.m_oLocalRotation.Read(e)));
}

void zCPosRotRotate3dAdapter::GetOrientation(const zCMetaElementRef& e, zCQuaternion& out) {
  const zCPosRotAspect& aspect = zPosRotAspectOf(*this);
  out = zCQuaternion::Product(aspect.m_oLocalRotation.Read(e), aspect.m_oParentRotation.Read(e));
}

// ---------------------------------------------------------------------------------------------------
// Angle

void zCAngleDraw3dAdapter::Draw(const zCMetaElementRef& e, zIDebugDrawer& drawer, const zSGoDrawParams& state) {
  const zCAngleAspect& aspect = zAngleAspectOf(*this);
  zSArc arc;
  aspect.BuildArc(e, arc);
  // The arc is drawn whole for whichever element is passed; the element's index changes neither
  // its ends nor its radius.
  drawer.DrawArc(arc, zSDrawParams::WithColour(state.m_oDrawParams, aspect.PickColour(state, e)));
}

zBool zCAnglePick3dAdapter::GetPickVolume(const zCMetaElementRef& e, zSPickVolume& volume) {
  zSetCubeVolume(volume, zAngleAspectOf(*this).GetHandle(e), 0.1f);
  return true;
}

zInt zCAnglePick3dAdapter::PickSegment(const zCMetaElementRef& e, const zCVec3& start, const zCVec3& end,
                                       zFloat* fraction) {
  zSPickVolume volume = zEmptyPickVolume();
  const bool filled = GetPickVolume(e, volume);
  return zPickFilledVolume(filled, volume, start, end, fraction);
}

void zCAngleMove3dAdapter::GetEditAxes(zSEditAxes& out, const zCMetaElementRef&) { out = {1, 0, 1}; }

void zCAngleMove3dAdapter::Move(const zCMetaElementRef& e, const zCVec3& delta) {
  const zCAngleAspect& aspect = zAngleAspectOf(*this);
  // The angle slot is a read binding without a setter, so its member is the only way to write. An
  // angle supplied by a getter alone can be drawn and picked but not dragged.
  if (!aspect.m_oAngle.m_pMember) return;
  zSArc arc;
  aspect.BuildArc(e, arc);
  const zCVec3 handle = aspect.GetHandle(e);
  // Taking the centre off makes this a vector from the centre, so its heading is measured around
  // the arc and not around the world origin.
  const zCVec3 moved(handle.m_fX + delta.m_fX - arc.m_v3Centre.m_fX, handle.m_fY + delta.m_fY - arc.m_v3Centre.m_fY,
                     handle.m_fZ + delta.m_fZ - arc.m_v3Centre.m_fZ);
  const zFloat difference = zWrapAngle(arc.m_v3AxisCos.GetYaw()) - zWrapAngle(moved.GetYaw());
  // The handle sits half an opening away from the direction, so the measured heading is doubled: a
  // difference of 0.4 writes 0.8. The difference of two wrapped headings can itself leave the
  // wrapped range, so it is wrapped again before doubling.
  zFloat angle = 2.0f * zWrapAngle(difference);
  aspect.m_oAngle.m_pMember->SetValue(zElementValue(e), zCValueHolder(zTMetaTypeOf<zFloat>(), &angle, false), -1);
}

// ---------------------------------------------------------------------------------------------------
// Radius

void zCRadiusAspect::Attach(zCMetaClass* meta) {
  zCEditAspect::Attach(meta);
  if (!meta) return;
  zAttachAspectAdapter(meta, zNewRadiusDraw3dAdapter(), "RadiusDraw3d"_zl, this);
  zAttachAspectAdapter(meta, zNewRadiusPick3dAdapter(), "RadiusPick3d"_zl, this);
  zAttachAspectAdapter(meta, zNewRadiusMove3dAdapter(), "RadiusMove3d"_zl, this);
}

zBool zCRadiusAspect::UsesMember(const zCMetaMember* member) const {
  return (member && member == m_pRadiusMember) || zCEditAspect::UsesMember(member);
}

zFloat zCRadiusAspect::GetRadius(const zCMetaElementRef& e) const {
  if (!m_pRadiusMember) return 0.0f;
  zCValueHolder holder;
  // The type test must pass before the cast below, since the bytes of a member of another type are
  // not a float.
  if (!m_pRadiusMember->GetValue(zElementValue(e), holder, -1) || !zHolderHoldsValueOf(holder, zTMetaTypeOf<zFloat>())) {
    return 0.0f;
  }
  return *static_cast<const zFloat*>(zHolderValueAddress(holder));
}

void zCRadiusAspect::SetRadius(const zCMetaElementRef& e, zFloat radius) const {
  if (!m_pRadiusMember) return;
  m_pRadiusMember->SetValue(zElementValue(e), zCValueHolder(zTMetaTypeOf<zFloat>(), &radius, false), -1);
}

zCVec3 zCRadiusAspect::GetHandle(const zCMetaElementRef& e) const {
  const zCVec3 centre = m_oCentre.Read(e);
  return {centre.m_fX, centre.m_fY, centre.m_fZ + GetRadius(e)};
}

void zCRadiusDraw3dAdapter::Draw(const zCMetaElementRef& e, zIDebugDrawer& drawer, const zSGoDrawParams& state) {
  const zCRadiusAspect& aspect = zRadiusAspectOf(*this);
  const zCColor colour = aspect.PickColour(state, e);
  const zSDrawParams params = zSDrawParams::WithColour(state.m_oDrawParams, colour);
  const zCVec3 centre = aspect.m_oCentre.Read(e);
  const zFloat radius = aspect.GetRadius(e);
  // The radius is read once and used for both circle and handle. This repeats the formula of
  // GetHandle, which the pick and move adapters use, so the two must change together.
  const zCVec3 handle(centre.m_fX, centre.m_fY, centre.m_fZ + radius);
  drawer.DrawCircle(centre, radius, zCVec3(0.0f, 1.0f, 0.0f), params);
  // Arrow heads are a quarter of the radius, capped at 0.3: a radius of 1 gives 0.25, and a radius
  // of 2 gives 0.3 instead of 0.5.
  const zFloat head = radius * 0.25f < 0.3f ? radius * 0.25f : 0.3f;
  drawer.DrawArrow(centre, handle, colour, head, 1.0f, params);
  drawer.DrawArrow(handle, centre, colour, head, 1.0f, params);
}

zBool zCRadiusPick3dAdapter::GetPickVolume(const zCMetaElementRef& e, zSPickVolume& volume) {
  zSetCubeVolume(volume, zRadiusAspectOf(*this).GetHandle(e), 0.1f);
  return true;
}

zInt zCRadiusPick3dAdapter::PickSegment(const zCMetaElementRef& e, const zCVec3& start, const zCVec3& end,
                                        zFloat* fraction) {
  const zCRadiusAspect& aspect = zRadiusAspectOf(*this);
  const zCVec3 centre = aspect.m_oCentre.Read(e);
  const zFloat slope = end.m_fY - start.m_fY;
  // A line almost parallel to the circle's plane would divide by nearly zero. This is the one exit
  // that leaves the fraction unwritten.
  if (zAbs(slope) < 1e-6f) return zPICK_MISS;
  // With the start at height 5, the end at -5 and the centre at 0, t is -5 / -10 = 0.5. It is not
  // limited to 0..1, so a meeting point beyond either end can still count.
  const zFloat t = (centre.m_fY - start.m_fY) / slope;
  if (fraction) *fraction = t;
  const zCVec3 hit(start.m_fX + (end.m_fX - start.m_fX) * t, centre.m_fY, start.m_fZ + (end.m_fZ - start.m_fZ) * t);
  const zFloat dx = hit.m_fX - centre.m_fX, dz = hit.m_fZ - centre.m_fZ;
  const zFloat distance2 = dx * dx + dz * dz;
  const zFloat radius = aspect.GetRadius(e);
  const zFloat inner = radius - 0.1f, outer = radius + 0.1f;
  // Comparing squares avoids a root. For a radius of 2 the band is 3.61 to 4.41, so a point 2.05
  // from the centre (4.2025) hits.
  return distance2 >= inner * inner && distance2 <= outer * outer ? zPICK_HIT : zPICK_MISS;
}

void zCRadiusMove3dAdapter::GetEditAxes(zSEditAxes& out, const zCMetaElementRef&) { out = {1, 0, 0}; }

void zCRadiusMove3dAdapter::Move(const zCMetaElementRef& e, const zCVec3& delta) {
  const zCRadiusAspect& aspect = zRadiusAspectOf(*this);
  const zCVec3 centre = aspect.m_oCentre.Read(e);
  const zCVec3 handle = aspect.GetHandle(e);
  const zFloat dx = handle.m_fX + delta.m_fX - centre.m_fX;
  const zFloat dy = handle.m_fY + delta.m_fY - centre.m_fY;
  const zFloat dz = handle.m_fZ + delta.m_fZ - centre.m_fZ;
  // A length cannot be negative, so dragging the handle through the centre makes the radius grow
  // again. With a radius of 3, a delta of (4, 0, 0) gives 5, and the handle is next placed at z +
  // 5 from the centre.
  aspect.SetRadius(e, zSqrt(dx * dx + dy * dy + dz * dz));
}

// ---------------------------------------------------------------------------------------------------
// Allocation routines

zCPosRotPick3dAdapter* zNewPosRotPick3dAdapter() { return new zCPosRotPick3dAdapter(); }
zCPosRotMove3dAdapter* zNewPosRotMove3dAdapter() { return new zCPosRotMove3dAdapter(); }
zCPosRotRotate3dAdapter* zNewPosRotRotate3dAdapter() { return new zCPosRotRotate3dAdapter(); }
zCAngleDraw3dAdapter* zNewAngleDraw3dAdapter() { return new zCAngleDraw3dAdapter(); }
zCAnglePick3dAdapter* zNewAnglePick3dAdapter() { return new zCAnglePick3dAdapter(); }
zCAngleMove3dAdapter* zNewAngleMove3dAdapter() { return new zCAngleMove3dAdapter(); }
zCRadiusDraw3dAdapter* zNewRadiusDraw3dAdapter() { return new zCRadiusDraw3dAdapter(); }
zCRadiusPick3dAdapter* zNewRadiusPick3dAdapter() { return new zCRadiusPick3dAdapter(); }
zCRadiusMove3dAdapter* zNewRadiusMove3dAdapter() { return new zCRadiusMove3dAdapter(); }
