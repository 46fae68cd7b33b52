#pragma once
// Editable 3D polylines: zCLine3d keeps its points and two flags (editable, pickable; both true when
// made, neither saved); zCThickLine3d adds one width per point, index for index with the points.

#include "common/core/zArray.h"
#include "common/math/zBox3.h"

class zCLine3d {
public:
  Z_REFLECT_OBJECT(zCLine3d, zCNullClass, 0x002442C7, concrete)
  Z_REFLECT_MEMBERS
  static void StaticConstructor(zCMetaClass* meta);

  zCTArray<zCVec3> m_vPoints;
  bool m_bEditable = true;
  bool m_bPickable = true;

  zCLine3d() = default;
  zCLine3d(const zCLine3d&) = default;
  zCLine3d& operator=(const zCLine3d&) = default;

  virtual ~zCLine3d() = default;
  // The saved rows of the member list, in order (zMathMeta.cpp).
  virtual bool Serialize(zISerializer& serializer);
  // The other line's points become a copy of this line's.
  virtual void CopyTo(zCLine3d& other) const;
  // No point left and the storage freed.
  virtual void Clear();
  virtual bool IsEditable() const { return m_bEditable; }
  virtual void AddPoint(const zCVec3& p);
  // The point goes at the index, later points move up; answers the stored point.
  virtual zCVec3* InsertPoint(zInt index, const zCVec3& p);
  // Later points move down.
  virtual void RemovePoint(zInt index);
  // The bounds of the points; the zero box (not the empty box) when there is none.
  virtual void GetBox(zCBox3& out) const;

  zUInt GetPointCount() const { return m_vPoints.GetCount(); }
  const zCTArray<zCVec3>& GetPoints() const { return m_vPoints; }
  zCVec3& GetPoint(zUInt i) { return m_vPoints[i]; }
  const zCVec3& GetPoint(zUInt i) const { return m_vPoints[i]; }
  bool IsPickable() const { return m_bPickable; }
  // |p[i] - p[i + 1]|.
  zFloat GetSegmentLength(zUInt i) const { return zCVec3::Distance(m_vPoints[i], m_vPoints[i + 1]); }
  // Older name used by the line editing adapters.
  void GetBounds(zCBox3& out) const { GetBox(out); }
};

class zCThickLine3d : public zCLine3d {
public:
  Z_REFLECT_OBJECT(zCThickLine3d, zCLine3d, 0x01CCE393, concrete)
  static void StaticConstructor(zCMetaClass* meta);

  // One width per point; a new point's width is 1.
  zCTArray<zFloat> m_vfWidth;

  zCThickLine3d() = default;
  zCThickLine3d(const zCThickLine3d&) = default;
  zCThickLine3d& operator=(const zCThickLine3d&) = default;
  // The line's points, each with width 1.
  explicit zCThickLine3d(const zCLine3d& line);

  // The points, then the widths; a width count that does not match the points fails the load.
  bool Serialize(zISerializer& serializer) override;
  void CopyTo(zCLine3d& other) const override;
  void Clear() override;
  void AddPoint(const zCVec3& p) override;
  zCVec3* InsertPoint(zInt index, const zCVec3& p) override;
  void RemovePoint(zInt index) override;
  // The points' bounds grown by each point's own width.
  void GetBox(zCBox3& out) const override;

  zFloat GetWidth(zUInt i) const { return m_vfWidth[i]; }
};

// Neither keeps a pointer into itself.
Z_DECLARE_RELOCATABLE(zCLine3d);
Z_DECLARE_RELOCATABLE(zCThickLine3d);
