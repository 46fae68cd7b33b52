#pragma once
// Game objects with a transform of their own beyond the plain position-rotation one: the dynamic
// position-rotation object, the matrix object, the dynamic matrix object and the extent object.
// The edited and saved transform is the initial one; the dynamic kinds add a current transform that
// scripts and derived classes move at run time and that goes back to the initial one whenever the
// object is registered, started or stopped. None of them holds a 3D node: the setters only store.

#include "common/math/zColor.h"
#include "common/math/zExtentUnion.h"
#include "common/math/zMatrix4.h"
#include "engine/game/zPosRotGo.h"

class zCDynPosRotGo : public zCPosRotGo {
  Z_REFLECT_OBJECT(zCDynPosRotGo, zCPosRotGo, 0x7282683, concrete)

 public:
  // Label "Dynamic position-rotation", version 1.0.
  static void StaticConstructor(zCMetaClass* meta);

  // The base's step, then the reset; Unregister and Stop reset first.
  void Register() override;
  void Unregister() override;
  void Start() override;
  void Stop() override;

  // Editing the initial transform moves the current one with it.
  void SetPosition(const zCVec3& position) override;
  void SetRotation(const zCQuaternion& rotation) override;
  // GetPos and GetRot stay the base's: they answer the initial transform. Derived classes read the
  // current one from the fields.
  void SetPos(const zCVec3& position) override { m_v3CurPos = position; }
  void SetRot(const zCQuaternion& rotation) override { m_qCurRot = rotation; }

  void ResetCurrent();

  // Never saved.
  zCVec3 m_v3CurPos = zCVec3::Zero;
  zCQuaternion m_qCurRot = zCQuaternion::Identity;
};

class zCMatrixGo : public zCGameObject {
  Z_REFLECT_OBJECT(zCMatrixGo, zCGameObject, 0x53bff5, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Matrix", version 1.0.
  static void StaticConstructor(zCMetaClass* meta);

  // The game object's fields, the sixteen elements of the matrix, then the rotation.
  bool Serialize(zISerializer& serializer) override;

  // The translation row of the initial matrix.
  zCVec3 GetPosition() const override { return m_m4InitTransform.GetTranslation(); }
  void SetPosition(const zCVec3& position) override { m_m4InitTransform.SetRow(3, position); }
  zCQuaternion GetRotation() const override { return m_qInitRot; }
  // Rewrites the upper 3x3 as a pure rotation (a scale it held is lost); the fourth column and the
  // translation row stay.
  void SetRotation(const zCQuaternion& rotation) override;

  zCMatrix4 m_m4InitTransform;
  // The rotation the upper 3x3 was last written from.
  zCQuaternion m_qInitRot = zCQuaternion::Identity;
};

class zCDynMatrixGo : public zCMatrixGo {
  Z_REFLECT_OBJECT(zCDynMatrixGo, zCMatrixGo, 0x53bff6, concrete)

 public:
  // Label "Dynamic matrix", version 1.0.
  static void StaticConstructor(zCMetaClass* meta);

  // The base's step, then the reset; Stop resets first. Unregister is the game object's and keeps
  // the current transform.
  void Register() override;
  void Start() override;
  void Stop() override;

  void SetPosition(const zCVec3& position) override;
  // The initial rotation, then the whole initial matrix (its translation too) becomes the current.
  void SetRotation(const zCQuaternion& rotation) override;
  zCVec3 GetPos() const override { return m_m4CurTransform.GetTranslation(); }
  void SetPos(const zCVec3& position) override { m_m4CurTransform.SetRow(3, position); }
  zCQuaternion GetRot() const override { return m_qCurRot; }
  void SetRot(const zCQuaternion& rotation) override;

  void ResetCurrent();

  // Never saved.
  zCMatrix4 m_m4CurTransform;
  zCQuaternion m_qCurRot = zCQuaternion::Identity;
};

class zCExtentGo : public zCMatrixGo {
  Z_REFLECT_OBJECT(zCExtentGo, zCMatrixGo, 0x53bff4, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Extent", version 1.0, the extent as a member in metres.
  static void StaticConstructor(zCMetaClass* meta);

  // The matrix object's form, then the extent.
  bool Serialize(zISerializer& serializer) override;

  // The initial matrix over the extent's own box.
  void GetBounds(zSBounds& bounds) const override;
  // Only while started, in white.
  void DrawDebug(zIDebugDrawer& drawer) override;
  // In the record's first colour; the whole shape when selected or hovered, else its footprint.
  void DrawSelection(zIDebugDrawer& drawer, const zSGoDrawParams& params) override;

  virtual void ScaleExtent(const zCVec3& scale);
  // Wireframe, untextured, unculled, depth written and tested: the whole shape with the flag set,
  // else its footprint, placed by the initial matrix.
  void DrawExtent(const zCColor& colour, zIDebugDrawer& drawer, bool whole) const;

  zCExtentUnion m_oExtent;
};
