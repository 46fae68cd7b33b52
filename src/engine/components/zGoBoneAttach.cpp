/*
 * Finds a named bone on the animated mesh of one game object and places a second object on it. The
 * pointers are bound by name first; a refresh then resolves them and looks the bone up when the
 * target has changed or no bone is known; the placing step reads the bone's current matrix through
 * the cached object and index. These steps share that cache, which is dropped when the pointers
 * are unbound or made again. Matrix products here put the inner transform on the left: offset,
 * then bone, then the target's placement.
 */
#include "engine/components/zGoBoneAttach.h"

#include "common/math/zDebugDrawer.h"
#include "common/math/zDrawParams.h"
#include "common/math/zMatrix4.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zSerializer.h"
#include "engine/components/zGoCptGeometry.h"
#include "engine/particles/zAnimGraphic3dObject.h"
#include "engine/scene3d/zSkeleton.h"

namespace {

// Files of the text format before 1.7 hold no version word: they are version 0.
constexpr zUInt16 kFirstFormatWithVersionWord = 7;
constexpr zUInt32 kBoneAttachVersion = 3;

// Starts from identity, so an element that the call might leave alone still has a defined value.
zCMatrix4 PlacementOf(const zCQuaternion& rotation, const zCVec3& position) {
  zCMatrix4 m = zCMatrix4::Identity;
  zCMatrix4::SetRotationTranslation(rotation, position, m);
  return m;
}

// The comparison is exact. (0, 0, 0, -1) is the same turn but fails the test, which only costs the
// caller a product that changes nothing visible.
bool IsIdentity(const zCQuaternion& q) { return q.m_fX == 0.0f && q.m_fY == 0.0f && q.m_fZ == 0.0f && q.m_fW == 1.0f; }

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Bone follow

void zCGoBoneFollow::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Bone follow"_zl);
  meta->SetIcon("@ui\\bone-follow-16.png"_zl);
}

// Written by hand: the follow is saved inside its attach record, which indents it, not as a class.
bool zCGoBoneFollow::Serialize(zISerializer& serializer) {
  return m_pTarget.Serialize(serializer) && zSerialize(serializer, m_sBoneName, "m_sBoneName");
}

bool zCGoBoneFollow::Refresh() {
  m_pTarget.Refresh();
  // Without a target the cached object pointer may no longer be valid, so it is dropped before
  // anything can read through it.
  if (!m_pTarget.GetBoundTarget()) {
    ForgetBone();
    return false;
  }
  // An index of -1 repeats the search on each refresh, so a mesh that gets its skeleton later is
  // still picked up.
  if (m_pTarget.GetBoundTarget() != m_pBoneTarget || m_iBoneIndex == -1) return FindBone();
  return true;
}

void zCGoBoneFollow::ForgetBone() {
  m_iBoneIndex = -1;
  m_pBoneObject = nullptr;
  m_pBoneTarget = nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Bone attach

void zCGoBoneAttach::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Bone attach"_zl);
  meta->SetIcon("@ui\\bone-follow-16.png"_zl);
}

zCGoBoneAttach::zCGoBoneAttach(zIUniqueNameAccess* owner) : zCGoBoneFollow(owner), m_pAttached(owner, zGOPTR_SCOPE_NONE) {}

// Written by hand: the version word exists only from a file format on, and the follow is indented.
bool zCGoBoneAttach::Serialize(zISerializer& serializer) {
  const bool saving = serializer.IsSaving();
  // When saving, this is the version written; when loading, it is replaced by the file's own or by
  // 0.
  zUInt32 version = kBoneAttachVersion;
  zSVersionPair format;
  serializer.GetFormatVersion(format);
  // Only the minor number is compared. Loading minor 6 gives version 0: "bPositionOnly" is read
  // below and both bone offsets are left as they were.
  if (saving || format.m_u16Minor >= kFirstFormatWithVersionWord) {
    if (!zSerializeUIntMember(serializer, version, "uVersion")) return false;
  } else {
    version = 0;
  }
  serializer.AddIndent(1);
  bool ok = zCGoBoneFollow::Serialize(serializer);
  // The indent is taken back before the result is tested, so a failed read leaves the serializer
  // at the level it came with.
  serializer.AddIndent(-1);
  if (!ok) return false;
  serializer.AddIndent(1);
  ok = m_pAttached.Serialize(serializer);
  serializer.AddIndent(-1);
  if (!ok) return false;
  // The old single switch maps onto the four new ones: true gives all three axes without rotation,
  // false gives all three with it.
  if (!saving && version <= 2) {
    bool positionOnly = false;
    if (!zSerialize(serializer, positionOnly, "bPositionOnly")) return false;
    m_bPositionX = m_bPositionY = m_bPositionZ = true;
    m_bRotation = !positionOnly;
  }
  // Fields were added at the end, so each version reads a longer run. A version 2 file reads the
  // old switch and both bone offsets, then stops before the axis switches; a save has version 3
  // and passes every test.
  if (version >= 1 && !zSerialize(serializer, m_v3BoneOffsetPos)) return false;
  if (version >= 2 && !zSerialize(serializer, m_qBoneOffsetRot)) return false;
  if (version < 3) return true;
  return zSerialize(serializer, m_bPositionX, "m_bPositionX") && zSerialize(serializer, m_bPositionY, "m_bPositionY") &&
         zSerialize(serializer, m_bPositionZ, "m_bPositionZ") && zSerialize(serializer, m_bRotation, "m_bRotation") &&
         zSerialize(serializer, m_v3WorldOffsetPos) && zSerialize(serializer, m_qWorldOffsetRot);
}

void zCGoBoneAttach::Bind() {
  for (zIGoPtr* pointer : {static_cast<zIGoPtr*>(&m_pTarget), static_cast<zIGoPtr*>(&m_pAttached)}) {
    // An unnamed pointer has nothing to look for, and one already bound keeps its target.
    if (pointer->GetTargetName().GetLength() != 0 && !pointer->IsBound()) pointer->Activate(zGOPTR_ACTIVATION);
  }
}

bool zCGoBoneAttach::Refresh() {
  const bool found = zCGoBoneFollow::Refresh();
  m_pAttached.Refresh();
  return found;
}

void zCGoBoneAttach::Unbind() {
  m_pTarget.Deactivate();
  m_pAttached.Deactivate();
  ForgetBone();
}

void zCGoBoneAttach::SetOwner(zCGameObject* pOwner) {
  zCTGoPtr<zCGameObject>::MakeAttached(&m_pTarget, pOwner);
  zCTGoPtr<zCGameObject>::MakeAttached(&m_pAttached, pOwner);
  // The target went with its pointer: a bone found on it would be stale.
  ForgetBone();
}

bool zCGoBoneFollow::FindBone() {
  m_iBoneIndex = -1;
  m_pBoneObject = nullptr;
  zCGameObject* target = m_pTarget.GetBoundTarget();
  // Recorded even when the search fails, so the cache tells which target was last searched.
  m_pBoneTarget = target;
  if (m_sBoneName.GetLength() == 0 || !target) return false;
  const zCMetaClass* geometryClass = zCGoCptGeometry::GetStaticMetaClass();
  for (zCGoComponent* component : target->m_vpComponents) {
    if (!component || !component->GetMetaClass()->IsKindOf(geometryClass)) continue;
    // The class test above makes the static cast valid. The graphic object may still be of an
    // unanimated kind, which the dynamic cast turns into null.
    auto* animated = dynamic_cast<zCAnimGraphic3dObject*>(static_cast<zCGoCptGeometry*>(component)->GetGraphicObject());
    const zCSkeleton* skeleton = animated ? animated->GetSkeleton() : nullptr;
    if (!skeleton || skeleton->GetBoneCount() == 0) continue;
    const zInt32 index = skeleton->FindBoneIndex(m_sBoneName);
    // A skeleton without this bone does not end the search: a later component may have it. With
    // several matches the first in component order wins.
    if (index == -1) continue;
    m_iBoneIndex = index;
    m_pBoneObject = animated;
    return true;
  }
  return false;
}

bool zCGoBoneAttach::IsBoneFound() const {
  return m_pTarget.IsBound() && m_pAttached.IsBound() && m_iBoneIndex != -1 && m_pBoneObject;
}

void zCGoBoneAttach::Apply() {
  zCGameObject* target = m_pTarget.GetBoundTarget();
  zCGameObject* attached = m_pAttached.GetBoundTarget();
  if (!target || !attached || !m_pBoneObject) return;
  const zCTArray<zCMatrix4>& bones = m_pBoneObject->GetBoneMatrices().m_vMatrices;
  // The index comes from the skeleton but is used on the array of pose matrices, so its range is
  // tested here. The sign is tested first because -1 would become a huge unsigned number.
  if (m_iBoneIndex < 0 || zUInt32(m_iBoneIndex) >= bones.GetCount()) return;
  const zCMatrix4& bone = bones[zUInt32(m_iBoneIndex)];
  const zCMatrix4 placement = PlacementOf(target->GetRot(), target->GetPos());
  zCVec3 point;
  zCQuaternion rotation;
  if (!m_bRotation) {
    // The offset is added along the skeleton's axes, whatever way the bone is turned: a bone at
    // (0, 1, 0) with offset (0, 0, 1) gives (0, 1, 1), which the target then turns and moves.
    zCMatrix4::TransformPoint(point, bone.GetTranslation() + m_v3BoneOffsetPos, placement);
  } else {
    zCMatrix4 offsetOnBone, world;
    // With rotation the offset is applied first, so it lies along the bone's own axes and swings
    // with it. Swapping the factors would turn it about the skeleton's origin instead.
    zCMatrix4::MultiplyFull(PlacementOf(m_qBoneOffsetRot, m_v3BoneOffsetPos), bone, offsetOnBone);
    zCMatrix4::MultiplyFull(offsetOnBone, placement, world);
    point = world.GetTranslation();
    zCQuaternion::SetFromMatrix(rotation, world);
    if (!IsIdentity(m_qWorldOffsetRot)) rotation = zCQuaternion::Product(m_qWorldOffsetRot, rotation);
  }
  // Added after the target's placement, so it runs along the world axes. It also comes before the
  // switches below, so it has no effect on an axis that is not followed.
  point += m_v3WorldOffsetPos;
  // An axis that is switched off keeps the object's own coordinate: a point (1, 2, 3) for an
  // object at height 5 with Y off becomes (1, 5, 3).
  if (!(m_bPositionX && m_bPositionY && m_bPositionZ)) {
    const zCVec3 own = attached->GetPos();
    if (!m_bPositionX) point.m_fX = own.m_fX;
    if (!m_bPositionY) point.m_fY = own.m_fY;
    if (!m_bPositionZ) point.m_fZ = own.m_fZ;
  }
  attached->SetPos(point);
  if (m_bRotation) attached->SetRot(rotation);
}

zCVec3 zCGoBoneFollow::GetBoneWorldPosition() const {
  const zCGameObject* target = m_pTarget.GetBoundTarget();
  const zCTArray<zCMatrix4>& bones = m_pBoneObject->GetBoneMatrices().m_vMatrices;
  if (!target || m_iBoneIndex < 0 || zUInt32(m_iBoneIndex) >= bones.GetCount()) return zCVec3::Zero;
  zCVec3 point;
  zCMatrix4::TransformPoint(point, bones[zUInt32(m_iBoneIndex)].GetTranslation(), PlacementOf(target->GetRot(), target->GetPos()));
  return point;
}

void zCGoBoneAttach::DrawDebug(zIDebugDrawer& drawer, const zCColor& colour) const {
  const zCGameObject* target = m_pTarget.GetBoundTarget();
  const zCGameObject* attached = m_pAttached.GetBoundTarget();
  // GetBoneWorldPosition reads through the bone object, so this test has to come before the call.
  if (!target || !attached || m_iBoneIndex == -1 || !m_pBoneObject) return;
  if (!attached->IsVisible() || !target->IsVisible()) return;
  drawer.DrawLineColoured(attached->GetPos(), GetBoneWorldPosition(), 1.0f, colour, zSDrawParams());
}
