#pragma once
// The editor adapters of the polylines: one small stateless class per (line class, element, tool).
// Whole-line adapters ignore the element index; point adapters edit point i; segment adapters edit
// segment i, from point i to point i + 1. An index that names no point or segment of the line (a
// reference kept across an edit) gets the empty pick box, no drawing and no change; a duplicate
// then leaves its out reference as it was. Pick and draw adapters offer nothing for a line that is
// not editable; pick adapters also offer nothing for one that is not pickable.
//
// They are attached when the line classes are registered: the whole-line adapters under the line's
// root aspect, the point adapters under the aspect "Point" and the segment adapters under "Segment".
// A thick line finds its own point pick, point draw, point scale and segment draw adapters first and
// inherits the others from the line.

#include "common/math/zEditAccess.h"
#include "common/math/zLine3d.h"

// The names of the aspects that group the point and the segment adapters.
inline constexpr zCStringView zLINE3D_POINT_ASPECT = "Point"_zl;
inline constexpr zCStringView zLINE3D_SEGMENT_ASPECT = "Segment"_zl;

// The aspect of that name on the line class, made the first time it is asked for.
zCMetaAspect* zGetLine3dAspect(const zCStringView& name);
// Attaches the line's thirteen adapters (to zCLine3d) or the thick line's four (to zCThickLine3d);
// a class that already holds adapters is left as it is.
void zAttachLine3dAdapters(zCMetaClass* meta);
void zAttachThickLine3dAdapters(zCMetaClass* meta);

// Adapters declare no static constructor: they carry no label of their own.
#define Z_LINE_ADAPTER_BODY(T, PARENT, ID) \
  Z_REFLECT_OBJECT(T, PARENT, ID, concrete) \
                                            \
public:

// --- whole line

class zCLine3dPick3dAdapter : public zCPick3dAccessAdapter {
  Z_LINE_ADAPTER_BODY(zCLine3dPick3dAdapter, zIPick3dAccess, 0x00244406)
  // The line's bounds (a thick line's grown by its widths).
  zBool GetPickVolume(const zCMetaElementRef& e, zSPickVolume& volume) override;
};

class zCLine3dDraw3dAdapter : public zCDraw3dAccessAdapter {
  Z_LINE_ADAPTER_BODY(zCLine3dDraw3dAdapter, zIDraw3dAccess, 0x01D2B186)
  // One strip through all points with the state's draw parameters.
  void Draw(const zCMetaElementRef& e, zIDebugDrawer& drawer, const zSGoDrawParams& state) override;
};

class zCLine3dMove3dAdapter : public zCMove3dAccessAdapter {
  Z_LINE_ADAPTER_BODY(zCLine3dMove3dAdapter, zIMove3dAccess, 0x002444EC)
  void Move(const zCMetaElementRef& e, const zCVec3& delta) override;
};

// --- point i

class zCLine3dPtPick3dAdapter : public zCPick3dAccessAdapter {
  Z_LINE_ADAPTER_BODY(zCLine3dPtPick3dAdapter, zIPick3dAccess, 0x00239897)
  // The cube of half-size 0.2 around the point.
  zBool GetPickVolume(const zCMetaElementRef& e, zSPickVolume& volume) override;

protected:
  virtual zFloat GetHalfSize(const zCLine3d& line, zUInt i) const { return 0.2f; }
};

class zCLine3dPtDraw3dAdapter : public zCDraw3dAccessAdapter {
  Z_LINE_ADAPTER_BODY(zCLine3dPtDraw3dAdapter, zIDraw3dAccess, 0x00239894)
  // A solid box of half-size 0.1 in the state's colour, then a horizontal circle of radius 0.5.
  void Draw(const zCMetaElementRef& e, zIDebugDrawer& drawer, const zSGoDrawParams& state) override;

protected:
  virtual zFloat GetBoxHalfSize(const zCLine3d& line, zUInt i) const { return 0.1f; }
  virtual zFloat GetCircleRadius(const zCLine3d& line, zUInt i) const { return 0.5f; }
};

class zCLine3dPtMove3dAdapter : public zCMove3dAccessAdapter {
  Z_LINE_ADAPTER_BODY(zCLine3dPtMove3dAdapter, zIMove3dAccess, 0x00239891)
  void Move(const zCMetaElementRef& e, const zCVec3& delta) override;
};

class zCLine3dPtDeleteAdapter : public zCDeleteAccessAdapter {
  Z_LINE_ADAPTER_BODY(zCLine3dPtDeleteAdapter, zIDeleteAccess, 0x002F6EE5)
  void Delete(const zCMetaElementRef& e) override;
};

class zCLine3dPtDuplicateAdapter : public zCDuplicateAccessAdapter {
  Z_LINE_ADAPTER_BODY(zCLine3dPtDuplicateAdapter, zIDuplicateAccess, 0x002F72F7)
  // A copy of point i goes in at i; out names it (index i).
  void Duplicate(zCMetaElementRef& out, const zCMetaElementRef& e) override;
};

// --- segment i

class zCLine3dSegmentPick3dAdapter : public zCPick3dAccessAdapter {
  Z_LINE_ADAPTER_BODY(zCLine3dSegmentPick3dAdapter, zIPick3dAccess, 0x0025D4DF)
  // The box of the two points grown by 0.1 on every side.
  zBool GetPickVolume(const zCMetaElementRef& e, zSPickVolume& volume) override;
};

class zCLine3dSegmentDraw3dAdapter : public zCDraw3dAccessAdapter {
  Z_LINE_ADAPTER_BODY(zCLine3dSegmentDraw3dAdapter, zIDraw3dAccess, 0x0025D4E2)
  // While selected or hovered: a line of width 3 in the state's colour.
  void Draw(const zCMetaElementRef& e, zIDebugDrawer& drawer, const zSGoDrawParams& state) override;
};

class zCLine3dSegmentMove3dAdapter : public zCMove3dAccessAdapter {
  Z_LINE_ADAPTER_BODY(zCLine3dSegmentMove3dAdapter, zIMove3dAccess, 0x0025D4E7)
  void Move(const zCMetaElementRef& e, const zCVec3& delta) override;
};

class zCLine3dSegmentDeleteAdapter : public zCDeleteAccessAdapter {
  Z_LINE_ADAPTER_BODY(zCLine3dSegmentDeleteAdapter, zIDeleteAccess, 0x002F6ED4)
  // Both points of the segment go.
  void Delete(const zCMetaElementRef& e) override;
};

class zCLine3dSegmentDuplicateAdapter : public zCDuplicateAccessAdapter {
  Z_LINE_ADAPTER_BODY(zCLine3dSegmentDuplicateAdapter, zIDuplicateAccess, 0x002F738B)
  // Copies of both points go in after point i, so that segment i + 1 repeats segment i and the
  // segments on either side of it have zero length; out names segment i + 1.
  void Duplicate(zCMetaElementRef& out, const zCMetaElementRef& e) override;
};

// --- thick line

class zCThickLine3dPtPick3dAdapter : public zCLine3dPtPick3dAdapter {
  Z_LINE_ADAPTER_BODY(zCThickLine3dPtPick3dAdapter, zCLine3dPtPick3dAdapter, 0x01D24EC3)

protected:
  // 0.2 x width + 0.2.
  zFloat GetHalfSize(const zCLine3d& line, zUInt i) const override;
};

class zCThickLine3dPtDraw3dAdapter : public zCLine3dPtDraw3dAdapter {
  Z_LINE_ADAPTER_BODY(zCThickLine3dPtDraw3dAdapter, zCLine3dPtDraw3dAdapter, 0x00239895)

protected:
  // Box half-size 0.2 x width + 0.1, circle radius the width.
  zFloat GetBoxHalfSize(const zCLine3d& line, zUInt i) const override;
  zFloat GetCircleRadius(const zCLine3d& line, zUInt i) const override;
};

class zCThickLine3dPtScale3dAdapter : public zCScale3dAccessAdapter {
  Z_LINE_ADAPTER_BODY(zCThickLine3dPtScale3dAdapter, zIScale3dAccess, 0x00239896)
  // X and Z only.
  void GetEditAxes(zSEditAxes& out, const zCMetaElementRef& e) override;
  // The width is multiplied by the X factor, or by the Z factor when X is exactly 1; Y is never used.
  void Scale(const zCMetaElementRef& e, const zCVec3& factors) override;
};

class zCThickLine3dSegmentDraw3dAdapter : public zCLine3dSegmentDraw3dAdapter {
  Z_LINE_ADAPTER_BODY(zCThickLine3dSegmentDraw3dAdapter, zCLine3dSegmentDraw3dAdapter, 0x029A9B07)
  // The line's segment drawing, then the two side lines at each point's width, always shown.
  void Draw(const zCMetaElementRef& e, zIDebugDrawer& drawer, const zSGoDrawParams& state) override;
};

#undef Z_LINE_ADAPTER_BODY
