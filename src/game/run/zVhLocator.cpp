/*
 * Resolves a name once in Bind to a named point, a bone or both, and then composes matrices from
 * that result on demand. No matrix is cached: each query reads the node's and the bone's current
 * matrices, so the answer follows the animation without rebinding. The pointers kept are not
 * owned, so the bound object has to outlive the queries or be replaced through another Bind.
 * PlayFx builds on GetWorldMatrix, and UpdateFollower uses it when there is no bone.
 */
#include "game/run/zVhLocator.h"

#include "common/math/zQuaternion.h"
#include "common/reflection/zMetaClass.h"
#include "engine/components/zFxGo.h"
#include "engine/particles/zAnimGraphic3dObject.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "engine/scene3d/zGeometry.h"
#include "engine/scene3d/zLocator.h"
#include "engine/scene3d/zSkeleton.h"

namespace {

zCMatrix4 Product(const zCMatrix4& first, const zCMatrix4& then) {
  zCMatrix4 out;
  zCMatrix4::MultiplyFull(first, then, out);
  return out;
}

}  // namespace

void zCVhLocator::StaticConstructor(zCMetaClass* meta) { meta->SetLabel("Vh Locator"_zl); }

// May be called again, since every field is reassigned. A null object leaves no node, point or
// bone, and GetWorldMatrix then gives the identity.
void zCVhLocator::Bind(zI3dObject* pObject, const zCStringView& name) {
  m_pDummy = nullptr;
  m_pNode = pObject ? pObject->m_pNode : nullptr;
  auto* graphic = dynamic_cast<zCGraphic3dObject*>(pObject);
  for (zUInt32 i = 0; graphic && i < graphic->GetGeometryCount() && !m_pDummy; ++i) {
    if (const zCGeometry* geometry = graphic->GetGeometry(i).Peek()) m_pDummy = geometry->FindDummy(name);
  }
  m_pAnimated = dynamic_cast<zCAnimGraphic3dObject*>(pObject);
  m_iBone = -1;
  if (!m_pAnimated) return;
  // A point with an empty parent name gets no bone; the search does not fall back to the locator's
  // own name.
  const zCStringView boneName = m_pDummy ? zCStringView(m_pDummy->m_sParentName) : name;
  const zCSkeleton* skeleton = m_pAnimated->GetSkeleton();
  if (!boneName.IsEmpty() && skeleton) m_iBone = skeleton->FindBoneIndex(boneName);
}

// The cast to unsigned also covers a missing bone: -1 becomes 4294967295, which fails the count
// test and yields the identity. The result can refer into the pose's array, so use it before that
// array changes.
const zCMatrix4& zCVhLocator::GetBoneMatrix(const zSBoneMatrices& matrices) const {
  // A pose not built yet (or shorter than the skeleton) stands still at the identity.
  return zUInt32(m_iBone) < matrices.m_vMatrices.GetCount() ? matrices.m_vMatrices[zUInt32(m_iBone)] : zCMatrix4::Identity;
}

zCMatrix4 zCVhLocator::GetWorldMatrix() const {
  const zCMatrix4& world = m_pNode ? m_pNode->GetWorldMatrix() : zCMatrix4::Identity;
  zCMatrix4 m = world;
  // The point's local matrix applies first, then the bone, then the node.
  if (m_iBone != -1 && m_pAnimated) m = Product(GetBoneMatrix(m_pAnimated->GetBoneMatrices()), m);
  if (m_pDummy) m = Product(m_pDummy->m_m4Transform, m);
  return m;
}

zCMatrix4 zCVhLocator::GetObjectMatrix() const {
  const bool bone = m_iBone != -1 && m_pAnimated;
  if (bone && m_pDummy) return Product(GetBoneMatrix(m_pAnimated->GetBoneMatrices()), m_pDummy->m_m4Transform);
  if (bone) return GetBoneMatrix(m_pAnimated->GetBoneMatrices());
  if (m_pDummy) return m_pDummy->m_m4Transform;
  return zCMatrix4::Identity;
}

void zCVhLocator::UpdateFollower(zSVhLocatorFollower& follower) const {
  if (m_iBone == -1) {
    follower.m_am4World[0] = follower.m_am4World[1] = GetWorldMatrix();
    return;
  }
  // Node and poses come from the follower here, not from the locator's own object. A null pose
  // counts as the identity, which leaves the node's world matrix alone.
  const zCMatrix4& world = follower.m_pNode ? follower.m_pNode->GetWorldMatrix() : zCMatrix4::Identity;
  for (int i = 0; i < 2; ++i) {
    const zCMatrix4& bone = follower.m_apBoneMatrices[i] ? GetBoneMatrix(*follower.m_apBoneMatrices[i]) : zCMatrix4::Identity;
    follower.m_am4World[i] = Product(bone, world);
  }
}

void zCVhLocator::PlayFx(zCFxGo* pFx, bool bForce, const zCVec3& v3AddedVelocity) const {
  // Forcing an unbound locator plays the effect at its node, or at the world origin when it has no
  // node either.
  if (!pFx || (!IsBound() && !bForce)) return;
  const zCMatrix4 world = GetWorldMatrix();
  zCQuaternion rotation;
  zCQuaternion::SetFromMatrix(rotation, world);
  pFx->PlayAt(world.GetTranslation(), rotation, v3AddedVelocity);
}

void zCVhLocator::PlayFxAtAll(const zCTArray<zCVhLocator*>& locators, zCFxGo* pFx, bool bForce, const zCVec3& v3AddedVelocity) {
  for (const zCVhLocator* locator : locators) {
    if (locator) locator->PlayFx(pFx, bForce, v3AddedVelocity);
  }
}
