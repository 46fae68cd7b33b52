#pragma once
// The two common shapes of game objects: the immaterial one (logic objects: not seen, not picked,
// not material, no bounds, no editable axes) and the one with a saved position and rotation that
// the editor moves.

#include "engine/game/zGameObject.h"

class zIImmaterialGo : public zCGameObject {
  Z_REFLECT_OBJECT(zIImmaterialGo, zCGameObject, 0x53bfef, abstract)

 public:
  // Label "Immaterial game object".
  static void StaticConstructor(zCMetaClass* meta);

  zIImmaterialGo();

  // A stored "zCGameObject" entry stands for this class at the stored version of today's; the old
  // spelling "zIImmaterialGO" is this class.
  bool AcceptStoredClass(zSStoredClassInfo* info) override;
  // The empty box: minimum +FLT_MAX, maximum -FLT_MAX.
  void GetBounds(zSBounds& bounds) const override;
  void GetFirstAxisMask(bool mask[3]) const override { mask[0] = mask[1] = mask[2] = false; }
  void GetSecondAxisMask(bool mask[3]) const override { mask[0] = mask[1] = mask[2] = false; }
};

class zCPosRotGo : public zCGameObject {
  Z_REFLECT_OBJECT(zCPosRotGo, zCGameObject, 0x53bfee, abstract)
  Z_REFLECT_MEMBERS

 public:
  // Label "Static position-rotation", version 1.1.
  static void StaticConstructor(zCMetaClass* meta);

  // The game object's fields, then the position and the rotation, each one level deeper and
  // without a name of its own.
  bool Serialize(zISerializer& serializer) override;
  // Exactly the ten characters "zCPosRotGO", which older files stored, are this class.
  bool AcceptStoredClass(zSStoredClassInfo* info) override;

  zCVec3 GetPosition() const override { return m_v3InitPos; }
  void SetPosition(const zCVec3& position) override { m_v3InitPos = position; }
  zCQuaternion GetRotation() const override { return m_qInitRot; }
  void SetRotation(const zCQuaternion& rotation) override { m_qInitRot = rotation; }

  zCVec3 m_v3InitPos = zCVec3::Zero;
  zCQuaternion m_qInitRot = zCQuaternion::Identity;
};
