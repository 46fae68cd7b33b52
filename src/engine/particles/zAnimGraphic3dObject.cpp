/*
 * Takes a skinned object from playback to the bone matrices the renderer reads, along one of two
 * paths. Either the scene's class updater calls UpdatePose, which does the whole step, or an owner
 * calls AdvancePose, may change the working pose, and then calls SkinPose. External matrices take
 * the place of the object's own on both paths. m_pUpdateList records membership in the updater, so
 * joining or leaving twice does no harm. Changes of geometry rebuild the skin maps and radius that
 * CompleteItem and UpdateBox depend on.
 */
#include "engine/particles/zAnimGraphic3dObject.h"

#include "engine/render/zMesh.h"
#include "engine/render/zMeshBuffer.h"
#include "engine/render/zRenderItem.h"
#include "engine/scene3d/zSceneGraph.h"

#include <cfloat>

// The updater holds a bare pointer to this object, so the entry has to go before the object does.
zCAnimGraphic3dObject::~zCAnimGraphic3dObject() { Unregister(); }

void zCAnimGraphic3dObject::Register() {
  // The updater would hold an object registered twice as two entries and step it twice a frame,
  // hence the membership test.
  if (m_pUpdateList || !m_pNode || m_bSteppedByOwner) return;
  zCSceneGraph* scene = m_pNode->GetScene();
  zCFrameUpdaters* list = scene ? scene->m_pUpdateList : nullptr;
  if (!list) return;
  zCAnimGraphic3dObjectUpdater::Register(*list, this);
  // Remembered so that Unregister reaches the same list without asking the node or its scene
  // again.
  m_pUpdateList = list;
}

void zCAnimGraphic3dObject::Unregister() {
  if (!m_pUpdateList) return;
  zCAnimGraphic3dObjectUpdater::Unregister(*m_pUpdateList, this);
  m_pUpdateList = nullptr;
}

void zCAnimGraphic3dObject::OnAttached() { Register(); }

void zCAnimGraphic3dObject::OnDetached() { Unregister(); }

namespace {

// Calls visit once per mesh, with null for a mesh that has no buffer, so that a visitor that
// counts its calls stays in step with the mesh numbering. Null geometries are passed over.
template <class F>
void ForEachMeshBuffer(const zCGraphic3dObject& object, F visit) {
  for (zUInt32 g = 0; g < object.GetGeometryCount(); ++g) {
    const zCGeometry* geometry = object.GetGeometry(g).Peek();
    if (!geometry) continue;
    for (zUInt32 i = 0; i < geometry->GetMeshCount(); ++i) {
      const zCMesh* mesh = zMeshOf(geometry->GetMesh(i));
      visit(mesh ? zMeshBufferOf(mesh->m_hMeshBuffer) : nullptr);
    }
  }
}

}  // namespace

void zCAnimGraphic3dObject::AddGeometry(const zCTResourceRef<zCGeometry>& geometry) {
  zCGraphic3dObject::AddGeometry(geometry);
  // Only an object without a skeleton takes one from the new geometry; later geometries are
  // matched by bone name against the skeleton already held.
  if (!GetSkeleton()) {
    const zCGeometry* resource = geometry.Peek();
    m_hSkeleton = resource ? resource->GetSkeleton() : zCResourceHandle();
    zCSkeleton* skeleton = GetSkeleton();
    m_oBlendNode.SetSkeleton(skeleton);
    if (skeleton) skeleton->CopyBindMatrices(m_oBoneMatrices);
  }
  if (GetSkeleton()) {
    RebuildSkinMaps();
    ComputeSkinningRadius();
  }
}

void zCAnimGraphic3dObject::RemoveGeometry(const zCTResourceRef<zCGeometry>& geometry) {
  zCGraphic3dObject::RemoveGeometry(geometry);
  if (!GetSkeleton()) return;
  RebuildSkinMaps();
  ComputeSkinningRadius();
  if (GetGeometryCount() == 0) {
    // The blend node lets go of its skeleton pointer before the handle is released, so it is not
    // left pointing at a skeleton this object no longer holds.
    m_oBlendNode.SetSkeleton(nullptr);
    m_hSkeleton.Release();
  }
}

void zCAnimGraphic3dObject::ComputeSkinningRadius() {
  // Starting again from 0 lets the radius shrink when the geometry with the largest distance is
  // removed. If it stays 0, UpdateBox works from the geometries' extents instead.
  m_fSkinningRadius = 0.0f;
  ForEachMeshBuffer(*this, [&](const zCMeshBuffer* buffer) {
    if (buffer && buffer->m_fMaxDistanceBoneToVx > m_fSkinningRadius) m_fSkinningRadius = buffer->m_fMaxDistanceBoneToVx;
  });
}

// Every geometry's meshes in order, as the renderer numbers skinned meshes over all of them. The
// search for skin bone i starts at skeleton bone i mod n, so that names listed in bone order match
// at the first comparison.
void zCAnimGraphic3dObject::RebuildSkinMaps() {
  m_vSkinMaps.Clear();
  const zCSkeleton* skeleton = GetSkeleton();
  const zUInt32 n = skeleton ? skeleton->GetBoneCount() : 0;
  ForEachMeshBuffer(*this, [&](const zCMeshBuffer* buffer) {
    // A map is appended even for a null buffer, because CompleteItem finds maps by mesh index and
    // a gap would shift the later ones.
    zSSkinMap& map = m_vSkinMaps.AppendDefault();
    static const zCTArray<zCString> s_vNoNames;
    const zCTArray<zCString>& names = buffer ? buffer->m_oTriMesh.m_asBoneNames : s_vNoNames;
    const zUInt32 m = names.GetCount();
    map.m_vSkinToSkeleton.Resize(m);
    map.m_vSkeletonToSkin.Resize(n);
    for (zUInt32 i = 0; i < m; ++i) map.m_vSkinToSkeleton[i] = zSSkinMap::kNone;
    for (zUInt32 b = 0; b < n; ++b) map.m_vSkeletonToSkin[b] = zSSkinMap::kNone;
    for (zUInt32 i = 0; i < m && n != 0; ++i) {
      for (zUInt32 k = 0; k < n; ++k) {
        // With n = 4, skin bone 2 tries skeleton bones 2, 3, 0, 1. If two skin bones end at the
        // same skeleton bone, the later one overwrites the reverse entry.
        const zUInt32 b = (i + k) % n;
        if (!skeleton->GetBone(b).m_sSkinId.Equals(names[i])) continue;
        map.m_vSkinToSkeleton[i] = b;
        map.m_vSkeletonToSkin[b] = i;
        break;
      }
    }
  });
}

void zCAnimGraphic3dObject::UpdateBox() {
  const zSBoneMatrices& matrices = GetBoneMatrices();
  const zCBox3& bounds = matrices.m_oBounds;
  if (m_fSkinningRadius > 0.0f) {
    m_oBox = bounds;
    m_oBox.Grow(m_fSkinningRadius);
  } else {
    m_oBox = zCBox3::Empty;
    // A minimum above the maximum on some axis marks bounds that no bone position has filled.
    const bool noBones = bounds.m_v3Min.m_fX > bounds.m_v3Max.m_fX || bounds.m_v3Min.m_fY > bounds.m_v3Max.m_fY ||
                         bounds.m_v3Min.m_fZ > bounds.m_v3Max.m_fZ;
    for (zUInt32 g = 0; g < GetGeometryCount(); ++g) {
      const zCGeometry* geometry = GetGeometry(g).Peek();
      if (!geometry) continue;
      const zCBox3& box = geometry->GetBox();
      if (noBones) {
        m_oBox.AddBox(box);
        continue;
      }
      const zCVec3 extent = box.GetExtent();
      zFloat e = extent.m_fX > extent.m_fY ? extent.m_fX : extent.m_fY;
      if (extent.m_fZ > e) e = extent.m_fZ;
      const zCVec3 centre = box.GetCenter();
      const zCVec3 grow(e, e, e);
      // With e = 1 and a centre at 0.5, a bone range of 0 to 2 on one axis becomes -0.5 to 3.5.
      m_oBox.AddBox(zCBox3(bounds.m_v3Min - grow + centre, bounds.m_v3Max + grow + centre));
    }
  }
  NotifyBoxChanged();
}

void zCAnimGraphic3dObject::Play(zCAnimation* animation, bool loop) {
  zSAnimPlayParams params;
  params.m_bLoop = loop;
  params.m_iRootMotion = 0;
  params.m_fStartTime = 0.0f;
  params.m_fSpeed = 1.0f;
  params.m_fMarkerTime = -FLT_MAX;
  params.m_pAnimation = animation;
  m_oBlendNode.Play(params, 0.0f);
}

void zCAnimGraphic3dObject::UpdatePose(const zSTimePair* time) {
  // Written as a negated comparison so that a NaN step is turned away too.
  if (!(time->m_fDt > 0.0f)) return;
  if (m_pExternalMatrices) {
    UpdateBox();
    return;
  }
  zCSkeleton* skeleton = GetSkeleton();
  if (m_oBlendNode.m_oCurrent.m_pAnimation.IsEmpty()) {
    if (skeleton) skeleton->CopyBindMatrices(m_oBoneMatrices);
    return;
  }
  zInt32 wraps = 0;
  // Update stands first in the condition, so playback advances even without a node or skeleton;
  // only the matrices and the box are then left alone.
  if (!m_oBlendNode.Update(time, wraps) || !m_pNode || !skeleton) return;
  skeleton->ComputeBoneMatrices(m_oBlendNode.GetOutputPose(), m_oBoneMatrices);
  UpdateBox();
}

void zCAnimGraphic3dObject::SetSteppedByOwner(bool bOwner) {
  // The flag has to change before either call, since Register returns at once while it is set.
  m_bSteppedByOwner = bOwner;
  if (bOwner) Unregister();
  else if (!m_pExternalMatrices) Register();
}

bool zCAnimGraphic3dObject::AdvancePose(const zSTimePair* time) {
  if (!(time->m_fDt > 0.0f) || m_pExternalMatrices) return false;
  zCSkeleton* skeleton = GetSkeleton();
  if (!skeleton) return false;
  if (m_oBlendNode.m_oCurrent.m_pAnimation.IsEmpty()) {
    skeleton->CopyBindPose(m_oWorkingPose);
    return true;
  }
  zInt32 wraps = 0;
  if (!m_oBlendNode.Update(time, wraps)) return false;
  const zSBonePosePair& output = m_oBlendNode.GetOutputPose();
  // The owner turns bones in this copy, so its changes do not reach the blend node's own output.
  m_oWorkingPose.m_vBonePoses = output.m_vBonePoses;
  m_oWorkingPose.m_oRootDelta = output.m_oRootDelta;
  m_oWorkingPose.m_oLastRoot = output.m_oLastRoot;
  return true;
}

void zCAnimGraphic3dObject::SkinPose() {
  const zCSkeleton* skeleton = GetSkeleton();
  // Until AdvancePose has filled the working pose there is nothing to skin, and matrices and box
  // stay as they are.
  if (!skeleton || m_pExternalMatrices || m_oWorkingPose.m_vBonePoses.IsEmpty()) return;
  skeleton->ComputeBoneMatrices(m_oWorkingPose, m_oBoneMatrices);
  UpdateBox();
}

void zCAnimGraphic3dObject::SetExternalBoneMatrices(const zSBoneMatrices* matrices) {
  // Only the pointer is kept, so the matrices must stay alive while set. It is stored before
  // UpdateBox, which reads the bounds through GetBoneMatrices. Passing null does not register the
  // object again by itself.
  m_pExternalMatrices = matrices;
  Unregister();
  UpdateBox();
}

void zCAnimGraphic3dObject::CompleteItem(zSRenderItem& item, zUInt32 uMeshIndex) const {
  item.m_pSkeleton = GetSkeleton();
  item.m_pBoneMatrices = &GetBoneMatrices().m_vMatrices;
  // The item borrows addresses inside this object, and rebuilding the skin maps invalidates this
  // one. An index beyond the maps, as for an object that never had a skeleton, gives null.
  item.m_pBoneIndices = uMeshIndex < m_vSkinMaps.GetCount() ? &m_vSkinMaps[uMeshIndex].m_vSkinToSkeleton : nullptr;
}
