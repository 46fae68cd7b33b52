/*
 * Carries out the editor's pick, draw, move, scale, delete and duplicate requests on polylines,
 * and registers the adapters that do so. Each request finds its line through the element
 * reference; point and segment requests test the index before they touch a point. Points are added
 * and removed through the line's virtual methods, so a thick line's widths stay matched without
 * separate code here. Thick adapters override the size hooks or extend the segment drawing of the
 * plain ones.
 */
#include "common/math/zLine3dAdapters.h"

#include "common/math/zDebugDrawer.h"
#include "common/math/zPath.h"
#include "common/reflection/zMetaClass.h"

namespace {

zCLine3d& LineOf(const zCMetaElementRef& e) { return zElementValueAs<zCLine3d>(e); }
zUInt IndexOf(const zCMetaElementRef& e) { return zUInt(e.m_iIndex); }

// h is half the edge: 0.2 gives a cube 0.4 wide.
zCBox3 CubeAround(const zCVec3& p, zFloat h) { return {p - zCVec3(h, h, h), p + zCVec3(h, h, h)}; }

// The editor hands out indices of existing points and segments, but a reference kept across an edit
// (a point deleted since, an undo) may name one that is gone: such an index edits, draws and offers
// nothing rather than reach past the points.
bool HasPoint(const zCLine3d& line, const zCMetaElementRef& e) {
  return e.m_iIndex >= 0 && zUInt(e.m_iIndex) < line.GetPointCount();
}
bool HasSegment(const zCLine3d& line, const zCMetaElementRef& e) {
  // The sign test must come first: -1 cast to unsigned and raised by 1 wraps to 0 and would pass.
  // Adding 1 on the left, not subtracting it from the count, keeps a line without points from
  // wrapping. With 3 points, indices 0 and 1 pass and 2 fails.
  return e.m_iIndex >= 0 && zUInt(e.m_iIndex) + 1 < line.GetPointCount();
}

// Pick boxes exist only for existing elements of lines that are editable and pickable.
bool Offers(const zCLine3d& line, bool bElementExists, zSPickVolume& volume) {
  if (bElementExists && line.IsEditable() && line.IsPickable()) return true;
  // The pick adapters return true either way, so this box alone tells the caller that there is
  // nothing to pick.
  volume.m_b3Box = zCBox3::Empty;
  return false;
}

// The cast is unchecked: call it only from adapters attached to the thick line class.
zFloat ThickWidth(const zCLine3d& line, zUInt i) { return static_cast<const zCThickLine3d&>(line).GetWidth(i); }

} // namespace

// --- registration

zCMetaAspect* zGetLine3dAspect(const zCStringView& name) { return zGetNamedAspect(zCLine3d::GetStaticMetaClass(), name); }

void zAttachLine3dAdapters(zCMetaClass* meta) {
  if (meta->GetAdapters().m_uCount != 0) return;
  // Aspects are looked up on zCLine3d for the thick line too, so both classes file their adapters
  // under the same aspect objects and a thick adapter can take the place of the plain one.
  zCMetaAspect* point = zGetLine3dAspect(zLINE3D_POINT_ASPECT);
  zCMetaAspect* segment = zGetLine3dAspect(zLINE3D_SEGMENT_ASPECT);
  zAttachAdapters<zCLine3dPick3dAdapter, zCLine3dDraw3dAdapter, zCLine3dMove3dAdapter>(meta, nullptr);
  zAttachAdapters<zCLine3dPtPick3dAdapter, zCLine3dPtDraw3dAdapter, zCLine3dPtMove3dAdapter, zCLine3dPtDeleteAdapter,
                  zCLine3dPtDuplicateAdapter>(meta, point);
  zAttachAdapters<zCLine3dSegmentPick3dAdapter, zCLine3dSegmentDraw3dAdapter, zCLine3dSegmentMove3dAdapter,
                  zCLine3dSegmentDeleteAdapter, zCLine3dSegmentDuplicateAdapter>(meta, segment);
}

void zAttachThickLine3dAdapters(zCMetaClass* meta) {
  if (meta->GetAdapters().m_uCount != 0) return;
  zCMetaAspect* point = zGetLine3dAspect(zLINE3D_POINT_ASPECT);
  zCMetaAspect* segment = zGetLine3dAspect(zLINE3D_SEGMENT_ASPECT);
  zAttachAdapters<zCThickLine3dPtPick3dAdapter, zCThickLine3dPtDraw3dAdapter, zCThickLine3dPtScale3dAdapter>(meta, point);
  zAttachAdapters<zCThickLine3dSegmentDraw3dAdapter>(meta, segment);
}

// --- whole line

zBool zCLine3dPick3dAdapter::GetPickVolume(const zCMetaElementRef& e, zSPickVolume& volume) {
  const zCLine3d& line = LineOf(e);
  // GetBounds forwards to the virtual GetBox, which is how a thick line's widths get into the box.
  if (Offers(line, true, volume)) line.GetBounds(volume.m_b3Box);
  return true;
}

void zCLine3dDraw3dAdapter::Draw(const zCMetaElementRef& e, zIDebugDrawer& drawer, const zSGoDrawParams& state) {
  const zCLine3d& line = LineOf(e);
  if (!line.IsEditable() || line.GetPointCount() == 0) return;
  drawer.DrawLineStrip({line.GetPoints().GetItems(), line.GetPointCount()}, state.m_oDrawParams);
}

void zCLine3dMove3dAdapter::Move(const zCMetaElementRef& e, const zCVec3& delta) {
  zPathTranslate(delta, LineOf(e).m_vPoints);
}

// --- point i

zBool zCLine3dPtPick3dAdapter::GetPickVolume(const zCMetaElementRef& e, zSPickVolume& volume) {
  const zCLine3d& line = LineOf(e);
  const zUInt i = IndexOf(e);
  // The index is used only once Offers has confirmed the point. GetHalfSize is virtual, so a thick
  // line's cube follows its width.
  if (Offers(line, HasPoint(line, e), volume)) volume.m_b3Box = CubeAround(line.GetPoint(i), GetHalfSize(line, i));
  return true;
}

void zCLine3dPtDraw3dAdapter::Draw(const zCMetaElementRef& e, zIDebugDrawer& drawer, const zSGoDrawParams& state) {
  const zCLine3d& line = LineOf(e);
  if (!line.IsEditable() || !HasPoint(line, e)) return;
  const zUInt i = IndexOf(e);
  const zCVec3& p = line.GetPoint(i);
  drawer.DrawBox(CubeAround(p, GetBoxHalfSize(line, i)), state.m_cColor, state.m_oDrawParams);
  drawer.DrawCircle(p, GetCircleRadius(line, i), zCVec3(0.0f, 1.0f, 0.0f), state.m_oDrawParams);
}

void zCLine3dPtMove3dAdapter::Move(const zCMetaElementRef& e, const zCVec3& delta) {
  zCLine3d& line = LineOf(e);
  if (HasPoint(line, e)) line.GetPoint(IndexOf(e)) += delta;
}

void zCLine3dPtDeleteAdapter::Delete(const zCMetaElementRef& e) {
  zCLine3d& line = LineOf(e);
  if (HasPoint(line, e)) line.RemovePoint(e.m_iIndex);
}

void zCLine3dPtDuplicateAdapter::Duplicate(zCMetaElementRef& out, const zCMetaElementRef& e) {
  zCLine3d& line = LineOf(e);
  if (!HasPoint(line, e)) return;
  // Copied by value, since inserting shifts the points and a reference into the array would no
  // longer name this one.
  const zCVec3 copy = line.GetPoint(IndexOf(e));
  line.InsertPoint(e.m_iIndex, copy);
  out.m_oValue.Borrow(zCLine3d::GetStaticMetaClass(), &line);
  out.m_pAspect = e.m_pAspect;
  out.m_iIndex = e.m_iIndex;
}

// --- segment i

zBool zCLine3dSegmentPick3dAdapter::GetPickVolume(const zCMetaElementRef& e, zSPickVolume& volume) {
  const zCLine3d& line = LineOf(e);
  if (!Offers(line, HasSegment(line, e), volume)) return true;
  const zUInt i = IndexOf(e);
  zCBox3 box(line.GetPoint(i));
  box.AddPoint(line.GetPoint(i + 1));
  // A segment along an axis has a flat box; the margin gives it thickness to be picked by.
  box.Grow(0.1f);
  volume.m_b3Box = box;
  return true;
}

void zCLine3dSegmentDraw3dAdapter::Draw(const zCMetaElementRef& e, zIDebugDrawer& drawer, const zSGoDrawParams& state) {
  if (!state.m_bSelected && !state.m_bHovered) return;
  const zCLine3d& line = LineOf(e);
  if (!line.IsEditable() || !HasSegment(line, e)) return;
  const zUInt i = IndexOf(e);
  drawer.DrawLineColoured(line.GetPoint(i), line.GetPoint(i + 1), 3.0f, state.m_cColor, state.m_oDrawParams);
}

void zCLine3dSegmentMove3dAdapter::Move(const zCMetaElementRef& e, const zCVec3& delta) {
  zCLine3d& line = LineOf(e);
  if (!HasSegment(line, e)) return;
  const zUInt i = IndexOf(e);
  // Neighbouring segments share these points, so they stretch or turn with the move.
  line.GetPoint(i) += delta;
  line.GetPoint(i + 1) += delta;
}

void zCLine3dSegmentDeleteAdapter::Delete(const zCMetaElementRef& e) {
  zCLine3d& line = LineOf(e);
  if (!HasSegment(line, e)) return;
  line.RemovePoint(e.m_iIndex);
  // The same index again: the first removal moved the segment's end down into it. Deleting segment
  // 1 of A B C D leaves A C D, then A D.
  line.RemovePoint(e.m_iIndex);
}

void zCLine3dSegmentDuplicateAdapter::Duplicate(zCMetaElementRef& out, const zCMetaElementRef& e) {
  zCLine3d& line = LineOf(e);
  if (!HasSegment(line, e)) return;
  const zUInt i = IndexOf(e);
  const zCVec3 a = line.GetPoint(i);
  const zCVec3 b = line.GetPoint(i + 1);
  // Both go in at the same index, b first, so that a pushes it up: A B becomes A b B, then A a b
  // B.
  line.InsertPoint(e.m_iIndex + 1, b);
  line.InsertPoint(e.m_iIndex + 1, a);
  out.m_oValue.Borrow(zCLine3d::GetStaticMetaClass(), &line);
  out.m_pAspect = e.m_pAspect;
  out.m_iIndex = e.m_iIndex + 1;
}

// --- thick line

zFloat zCThickLine3dPtPick3dAdapter::GetHalfSize(const zCLine3d& line, zUInt i) const {
  // The constant part keeps a point of width 0 pickable; width 1 gives 0.4.
  return 0.2f * ThickWidth(line, i) + 0.2f;
}

zFloat zCThickLine3dPtDraw3dAdapter::GetBoxHalfSize(const zCLine3d& line, zUInt i) const {
  return 0.2f * ThickWidth(line, i) + 0.1f;
}

zFloat zCThickLine3dPtDraw3dAdapter::GetCircleRadius(const zCLine3d& line, zUInt i) const { return ThickWidth(line, i); }

void zCThickLine3dPtScale3dAdapter::GetEditAxes(zSEditAxes& out, const zCMetaElementRef&) { out = {1, 0, 1}; }

void zCThickLine3dPtScale3dAdapter::Scale(const zCMetaElementRef& e, const zCVec3& factors) {
  zCThickLine3d& line = zElementValueAs<zCThickLine3d>(e);
  if (!HasPoint(line, e)) return;
  // One factor is chosen rather than multiplying both, so a uniform scale of 2 turns width 1 into
  // 2, not 4.
  const zFloat factor = factors.m_fX == 1.0f ? factors.m_fZ : factors.m_fX;
  line.m_vfWidth[IndexOf(e)] *= factor;
}

void zCThickLine3dSegmentDraw3dAdapter::Draw(const zCMetaElementRef& e, zIDebugDrawer& drawer,
                                             const zSGoDrawParams& state) {
  // The base returns early for a segment neither selected nor hovered, but only from its own
  // drawing; the side lines below still follow.
  zCLine3dSegmentDraw3dAdapter::Draw(e, drawer, state);
  const zCThickLine3d& line = zElementValueAs<zCThickLine3d>(e);
  if (!line.IsEditable() || !HasSegment(line, e)) return;
  const zUInt i = IndexOf(e);
  const zCVec3& p0 = line.GetPoint(i);
  const zCVec3& p1 = line.GetPoint(i + 1);
  const zCVec3 d = p1 - p0;
  // Skips segments shorter than about 0.032, whose direction is too weak to build a side from. The
  // negated test also turns away a NaN length.
  if (!(d.GetSquaredNorm() > 0.001f)) return;
  // The cross product with the up axis is horizontal and at right angles to the segment: one along
  // X gets its side along Z.
  zCVec3 side = zCVec3::Cross(d, zCVec3(0.0f, 1.0f, 0.0f));
  // A vertical segment has no side: its side lines would be made of non-finite points.
  if (!side.SafeNormalize()) return;
  // Each end uses its own width, so the side lines taper: widths 1 and 2 put them 2 apart at p0
  // and 4 apart at p1.
  const zFloat w0 = line.GetWidth(i), w1 = line.GetWidth(i + 1);
  drawer.DrawLineColoured(p0 + side * w0, p1 + side * w1, state.m_fWidth, state.m_cColor, state.m_oDrawParams);
  drawer.DrawLineColoured(p0 - side * w0, p1 - side * w1, state.m_fWidth, state.m_cColor, state.m_oDrawParams);
}
