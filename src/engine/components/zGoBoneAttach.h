#pragma once
// What keeps a game object on a bone of another's animated mesh. The bone follow names the bone: the
// object that carries the skeleton and the bone's name, with the bone found on it cached. The bone
// attach adds the object to move, which of its axes and its rotation follow, and the offsets with
// which it is placed. Embedded by value in what needs them (the bone attach object, the bone-attach
// cine bloc); the pointers resolve through the embedding object's names.

#include "common/core/zString.h"
#include "common/math/zQuaternion.h"
#include "common/math/zVec.h"
#include "common/reflection/zReflect.h"
#include "engine/game/zGameObject.h"
#include "engine/game/zGoPtr.h"

class zCAnimGraphic3dObject;
class zCColor;
class zIDebugDrawer;
class zISerializer;

class zCGoBoneFollow {
  Z_REFLECT(zCGoBoneFollow, zCNullClass, 0x7283f24, concrete)

 public:
  // Label "Bone follow" and its icon.
  static void StaticConstructor(zCMetaClass* meta);

  // No target, no bone (index -1).
  explicit zCGoBoneFollow(zIUniqueNameAccess* owner = nullptr) : m_pTarget(owner, zGOPTR_SCOPE_NONE) {}
  // The pointer names its owner, which a copy would not be.
  zCGoBoneFollow(const zCGoBoneFollow&) = delete;
  zCGoBoneFollow& operator=(const zCGoBoneFollow&) = delete;

  // The target pointer, then the bone's name, each one level deeper.
  bool Serialize(zISerializer& serializer);
  // The target resolved again; the bone looked up again when the target is new or the bone was not
  // found. True when the bone is found.
  bool Refresh();
  // The first animated geometry component of the target that knows the bone.
  bool FindBone();
  // The bone's place in the world: its pose's translation, turned and moved by the target. The
  // caller has found the bone.
  zCVec3 GetBoneWorldPosition() const;

  zCTGoPtr<zCGameObject> m_pTarget;  // the object whose mesh carries the bone
  zCString m_sBoneName;
  zInt32 m_iBoneIndex = -1;
  zCAnimGraphic3dObject* m_pBoneObject = nullptr;  // the target's animated object holding the bone
  // The target the bone was looked up on: a new name rebinds the target at once, before the next
  // refresh, so the pointer's own answer cannot tell that the cache is stale.
  zCGameObject* m_pBoneTarget = nullptr;

 protected:
  void ForgetBone();
};

// The bone follow comes first, as the saved form has it; its members keep their names here.
class zCGoBoneAttach : public zCGoBoneFollow {
  Z_REFLECT(zCGoBoneAttach, zCNullClass, 0x7283f25, concrete)

 public:
  // Label "Bone attach" and its icon; no members of its own in the editor yet.
  static void StaticConstructor(zCMetaClass* meta);

  // No targets, no bone (index -1), every axis and the rotation followed, no offsets.
  explicit zCGoBoneAttach(zIUniqueNameAccess* owner = nullptr);
  zCGoBoneAttach(const zCGoBoneAttach&) = delete;
  zCGoBoneAttach& operator=(const zCGoBoneAttach&) = delete;

  // "uVersion" 3; files before version 3 hold "bPositionOnly" instead of the axis switches, and
  // files before version 2 no bone rotation offset.
  bool Serialize(zISerializer& serializer);

  // Binds both pointers by their names.
  void Bind();
  // Older name used by the bone attach object.
  void BindPointers() { Bind(); }
  // The bone follow's refresh, then the object to move resolved again; true when the bone is found.
  bool Refresh();
  // Older name used by the bone attach object.
  bool RefreshAll() { return Refresh(); }
  // Both pointers unbound and the bone forgotten.
  void Unbind();
  // Both pointers made again as plain pointers of the owner game object (no scope, any game
  // object), unbound and unnamed; the bone is forgotten.
  void SetOwner(zCGameObject* pOwner);
  // Whether the skeleton's owner and the object to move are bound and the bone is found.
  bool IsBoneFound() const;
  // Places the object to move on the bone's current transform with the offsets and the followed
  // axes. The caller has found the bone.
  void Apply();
  // A line from the object to move to the bone, while the bone is found and both objects are shown.
  void DrawDebug(zIDebugDrawer& drawer, const zCColor& colour) const;

  zCTGoPtr<zCGameObject> m_pAttached;  // the object placed on the bone
  bool m_bPositionX = true;
  bool m_bPositionY = true;
  bool m_bPositionZ = true;
  bool m_bRotation = true;
  zCVec3 m_v3BoneOffsetPos;
  zCQuaternion m_qBoneOffsetRot;
  zCVec3 m_v3WorldOffsetPos;
  zCQuaternion m_qWorldOffsetRot;
};
