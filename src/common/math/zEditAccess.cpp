/*
 * Supplies the default behaviour behind the 3D editing interfaces. Both pick tests ask the adapter
 * for a volume through GetPickVolume, stop if there is none, and otherwise test it as an oriented
 * box. The remaining code labels the transform tools, finds or creates aspects by name, moves a
 * value through a reflected member, and merges the volumes of a selection into one.
 */
#include "common/math/zEditAccess.h"

#include "common/math/zGeomQueries.h"
#include "common/reflection/zMetaClass.h"

zBool zSPickVolume::HasVolume() const {
  // The all-zero box needs its own test because it would pass the min/max loop below. A box flat
  // on one axis, such as (0, 0, 0) to (2, 0, 2), still counts as a volume.
  if (m_b3Box.IsZero()) return false;
  for (zInt k = 0; k < 3; ++k) {
    if (m_b3Box.m_v3Min[k] > m_b3Box.m_v3Max[k]) return false;
  }
  return true;
}

zCMetaAspect* zGetNamedAspect(zCMetaClass* meta, const zCStringView& name, zCMetaAspect::zFnElementCount pfnElementCount) {
  zCMetaAspect* found = nullptr;
  for (zCMetaAspect* aspect : meta->GetAspects()) {
    if (aspect->GetName() != name) continue;
    found = aspect;
    break;
  }
  if (!found) found = meta->AddAspect(new zCMetaAspect(), name, 0);
  // Also replaces the callback of an aspect that already existed; passing null keeps the one it
  // has.
  if (pfnElementCount) found->m_pfnElementCount = pfnElementCount;
  return found;
}

zCOBox3 zSPickVolume::ToOBox() const {
  zCOBox3 box;
  box.m_m4Transform = m_m4Transform;
  box.m_b3Box = m_b3Box;
  return box;
}

zInt zIPick3dAccess::PickSegment(const zCMetaElementRef& e, const zCVec3& start, const zCVec3& end, zFloat* fraction) {
  zSPickVolume volume;
  // An adapter that leaves the box untouched thus ends as nothing to pick; its return value is not
  // consulted.
  volume.m_b3Box.SetZero();
  GetPickVolume(e, volume);
  if (!volume.HasVolume()) return zPICK_NOTHING;
  // The box test measures its parameter from its second point: passing the end first makes it run
  // from start (0) to end (1).
  zFloat t = 0.0f;
  if (!zCOBox3::IntersectSegment(end, start, volume.ToOBox(), &t)) return zPICK_MISS;
  if (fraction) *fraction = t;
  return zPICK_HIT;
}

zInt zIPick3dAccess::PickRegion(const zCMetaElementRef& e, const zCSelectionPyramid& region) {
  zSPickVolume volume;
  volume.m_b3Box.SetZero();
  GetPickVolume(e, volume);
  if (!volume.HasVolume()) return zPICK_NOTHING;
  return zCSelectionPyramid::TouchesOBox(volume.ToOBox(), region) ? zPICK_HIT : zPICK_MISS;
}

void zITransform3dAccess::GetEditAxes(zSEditAxes& out, const zCMetaElementRef&) { out = zSEditAxes(); }

void zIRotate3dAccess::GetOrientation(const zCMetaElementRef&, zCQuaternion& out) { out = zCQuaternion::Identity; }

void zIMove3dAccess::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Move"_zl);
  meta->SetIcon("@ui\\ToolMove.png"_zl);
}

void zIScale3dAccess::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Scale"_zl);
  meta->SetIcon("@ui\\ToolScale.png"_zl);
}

void zIRotate3dAccess::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Rotate"_zl);
  meta->SetIcon("@ui\\ToolRotate.png"_zl);
}


void zCFieldMove3dAccess::Move(const zCMetaElementRef& e, const zCVec3& delta) {
  zCMetaMember* member = GetMember();
  void* instance = zElementValue(e);
  zCValueHolder current;
  // A failed read or a member of another type ends the move with nothing written.
  if (!member->GetValue(instance, current, -1) || !zHolderHoldsValueOf(current, zCVec3::GetStaticMetaClass())) return;
  zCVec3 moved = *static_cast<const zCVec3*>(zHolderValueAddress(current));
  current.Clear();
  moved.m_fX += delta.m_fX;
  moved.m_fY += delta.m_fY;
  moved.m_fZ += delta.m_fZ;
  const zCValueHolder value(zCVec3::GetStaticMetaClass(), &moved, false);
  member->SetValue(instance, value, -1);
}

void zGetSelectionBounds(const zCMetaElementRef* const* selected, zUInt count, zSPickVolume& out) {
  out = zSPickVolume();
  if (count == 0) {
    out.m_b3Box = zCBox3::Empty;
    return;
  }
  // If several elements are selected and none has a volume, this zero box is the result, not the
  // empty box used for no selection.
  out.m_b3Box.SetZero();
  const auto volumeOf = [](const zCMetaElementRef& e, zSPickVolume& volume) {
    volume = zSPickVolume();
    volume.m_b3Box.SetZero();
    if (zIPick3dAccess* pick = zGetElementAccess<zIPick3dAccess>(e)) pick->GetPickVolume(e, volume);
  };
  if (count == 1) {
    volumeOf(*selected[0], out);
    return;
  }
  bool any = false;
  for (zUInt i = 0; i < count; ++i) {
    zSPickVolume volume;
    volumeOf(*selected[i], volume);
    if (!volume.HasVolume()) continue;
    zCBox3 world;
    zCBox3::Transform(volume.m_m4Transform, volume.m_b3Box, world);
    // The first box is assigned, since adding it to the zero box would pull in the origin: x
    // ranges 4 to 5 and 7 to 9 must give 4 to 9, not 0 to 9.
    if (!any) {
      out.m_b3Box = world;
      any = true;
    } else {
      out.m_b3Box.AddBox(world);
    }
  }
}
