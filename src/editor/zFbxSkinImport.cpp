// The skin of an imported geometry: the skeleton of the bones a skinned mesh's clusters link to and
// their ancestors, up to four bone influences per vertex, and each buffer's bone palette and
// skinning margin.
#include "common/core/zLog.h"
#include "editor/zFbxImporter.h"
#include "engine/render/zMeshBuffer.h"
#include "engine/scene3d/zGeometry.h"
#include "engine/scene3d/zSkeleton.h"

#include <algorithm>
#include <vector>

namespace {

// A vertex keeps this many influences.
constexpr zUInt32 kInfluenceSlots = 4;
// Share of a replaced influence's weight that each of the three others gains.
constexpr zFloat kReplacedWeightShare = 0.333f;
// Vertex bone indices are bytes, and 255 marks "no bone" once a mesh is split by bones: a bone at
// or above it cannot be named by a vertex.
constexpr zInt kFirstUnnamedBone = 255;

// A bind matrix without uniform scale: the first three rows divided by the third row's length.
zCMatrix4 BindWithoutScale(const zmodel::Matrix& m) {
  zCMatrix4 bind = zFbxMatrixToMatrix4(m);
  const zFloat g = bind.GetRow(2).GetNorm();
  // A row of length 0 has no scale to remove; dividing by it would fill the bone with infinities.
  if (g != 1.0f && g > 0.0f)
    for (zInt row = 0; row < 3; ++row) bind.SetRow(row, bind.GetRow(row) * (1.0f / g));
  return bind;
}

zCVec3 PointOf(const zmodel::Vec3& p) { return zCVec3(zFloat(p.x), zFloat(p.y), zFloat(p.z)); }

}  // namespace

bool zCFbxImporter::ImportSkin(zSFbxNodeImport& record, const zmodel::Mesh& mesh) {
  const zmodel::Scene& scene = *m_pScene;
  const zCResourceRef& source = *record.m_pSourcePath;
  zCResourceHandle handle;
  zGetResource(zCResourceRef(">DYN"_zl, zEmptyViewA, zCSkeleton::GetStaticMetaClass()), zGetSkeletonManager(), 0,
               handle);
  zCSkeleton* skeleton = static_cast<zCSkeleton*>(handle.Peek());
  if (!skeleton) {
    source.FailUnresolved();
    return false;
  }
  skeleton->m_bFlag = 1;
  record.m_pGeometry->m_hSkeleton = handle;
  zCFbxBoneNameMap names;
  const zFloat s = record.m_pNodeTransform->GetRow(0).GetNorm();
  const zmodel::Skin& skin = mesh.skins.front();
  bool dropped = false, outside = false, ended = false;

  for (zSFbxMaterialBuffer& entry : *record.m_pBufferMap) {
    zCMeshBuffer* buffer = zMeshBufferOf(entry.m_hBuffer);
    zSTriangleMesh& triangles = buffer->m_oTriMesh;
    std::vector<zUInt32> counters(triangles.GetNbVertices(), 0);
    // The vertices made from each control point, in vertex order: the same visits as walking the
    // recorded control points for every weight, without the walk.
    std::vector<std::vector<zUInt32>> verticesOf(mesh.controlPoints.size());
    const zUInt32 recorded = std::min(triangles.GetNbVertices(), entry.m_aiControlPoints.GetCount());
    for (zUInt32 i = 0; i < recorded; ++i) {
      const zInt c = entry.m_aiControlPoints[i];
      if (c >= 0 && size_t(c) < verticesOf.size()) verticesOf[size_t(c)].push_back(i);
    }

    for (const zmodel::Cluster& cluster : skin.clusters) {
      if (cluster.linkNode < 0 || size_t(cluster.linkNode) >= scene.nodes.size()) {
        ended = true;
        break;
      }
      const std::string& name = scene.nodes[size_t(cluster.linkNode)].name;
      if (names.count(name)) continue;
      names[name] = zInt(skeleton->GetBoneCount());
      zCBone& bone = skeleton->AddBone(zCStringView::FromSz(name.c_str()));
      bone.m_sSkinId = bone.m_sName;
      bone.m_pSkeleton = skeleton;
      bone.m_mBind = BindWithoutScale(cluster.transformLink);
    }
    if (ended) break;

    zFloat largestError = 0.0f;
    for (const zmodel::Cluster& cluster : skin.clusters) {
      const std::string& name = scene.nodes[size_t(cluster.linkNode)].name;
      // The map mirrors the skeleton's indices, and unlike the skeleton's lookup it also finds a
      // bone whose node has no name.
      const zInt b = names[name];
      AddParentBones(*skeleton, cluster.linkNode, name, names);
      if (b >= kFirstUnnamedBone) {
        dropped = true;
        continue;
      }
      zCTArray<zCString>& palette = triangles.m_asBoneNames;
      const zCStringView boneName = zCStringView::FromSz(name.c_str());
      if (std::none_of(palette.begin(), palette.end(), [&](const zCString& n) { return n.Equals(boneName); }))
        palette.Append(zCString(boneName));

      const zCVec3 linkTranslation(zFloat(cluster.transformLink.m[12]), zFloat(cluster.transformLink.m[13]),
                                   zFloat(cluster.transformLink.m[14]));
      const size_t pairs = std::min(cluster.indices.size(), cluster.weights.size());
      for (size_t k = 0; k < pairs; ++k) {
        const zInt c = cluster.indices[k];
        if (c < 0 || size_t(c) >= mesh.controlPoints.size()) {
          outside = true;
          continue;
        }
        const zFloat w = zFloat(cluster.weights[k]);
        for (const zUInt32 i : verticesOf[size_t(c)]) {
          zSVertex& v = triangles.m_aVertices[i];
          const zUInt32 n = counters[i]++;
          if (n < kInfluenceSlots) {
            v.m_aSkinWeights[n] = w;
            v.m_aSkinBones[n] = zUInt8(b);
            const zFloat error = zCVec3::Distance(linkTranslation, PointOf(mesh.controlPoints[size_t(c)])) * s * w;
            largestError = std::max(largestError, error);
            continue;
          }
          // A fifth influence or more takes the place of the lightest (the first of equals), whose
          // weight is shared out among the other three.
          zUInt32 lightest = 0;
          for (zUInt32 slot = 1; slot < kInfluenceSlots; ++slot)
            if (v.m_aSkinWeights[slot] < v.m_aSkinWeights[lightest]) lightest = slot;
          const zFloat d = v.m_aSkinWeights[lightest];
          v.m_aSkinWeights[lightest] = w;
          v.m_aSkinBones[lightest] = zUInt8(b);
          for (zUInt32 slot = 0; slot < kInfluenceSlots; ++slot)
            if (slot != lightest) v.m_aSkinWeights[slot] += d * kReplacedWeightShare;
        }
      }
    }
    buffer->m_fMaxDistanceBoneToVx = std::max(buffer->m_fMaxDistanceBoneToVx, largestError);
    for (zUInt32 i = 0; i < triangles.GetNbVertices(); ++i) {
      zSVertex& v = triangles.m_aVertices[i];
      for (zUInt32 slot = counters[i]; slot < kInfluenceSlots; ++slot) {
        v.m_aSkinBones[slot] = 0;
        v.m_aSkinWeights[slot] = 0.0f;
      }
    }
  }

  // A cluster without a bone ends the import with the bones so far, their binds as read.
  if (!ended)
    for (zUInt32 i = 0; i < skeleton->GetBoneCount(); ++i) {
      skeleton->ComputeLocalBind(i);
      zCBone& bone = skeleton->GetBone(i);
      bone.m_mSkinOffset = bone.m_mBind;
      // A singular bind keeps itself, as the kit's own inverse does.
      if (zCMatrix4::IsInvertible(bone.m_mBind)) zCMatrix4::Invert(bone.m_mBind, bone.m_mSkinOffset);
    }
  skeleton->Rebuild();

  zCString name;
  if (dropped || outside) source.GetDisplayText(name);
  if (dropped)
    zLogF(zSLogLevel::Warn, "%s: a skin has more than %d bones; the influences of the bones beyond are dropped",
          name.GetText(), kFirstUnnamedBone);
  if (outside)
    zLogF(zSLogLevel::Warn, "%s: a skin weights control points the mesh does not hold; those weights are dropped",
          name.GetText());
  return true;
}

void zCFbxImporter::AddParentBones(zCSkeleton& skeleton, zInt iNode, const std::string& sName,
                                   zCFbxBoneNameMap& names) {
  const zmodel::Scene& scene = *m_pScene;
  std::string name = sName;
  // Each round adds one bone for a node not yet in the map, so the walk ends within the node count
  // even when a hand-made scene's parents form a loop.
  for (size_t round = 0; round <= scene.nodes.size(); ++round) {
    if (iNode < 0 || size_t(iNode) >= scene.nodes.size()) return;
    const zInt parent = scene.nodes[size_t(iNode)].parent;
    if (parent < 0 || size_t(parent) >= scene.nodes.size()) return;
    const auto self = names.find(name);
    if (self == names.end()) return;
    const zInt bone = self->second;
    const std::string& parentName = scene.nodes[size_t(parent)].name;
    if (const auto found = names.find(parentName); found != names.end()) {
      skeleton.GetBone(zUInt32(bone)).m_uParentId = zUInt32(found->second);
      return;
    }
    zInt owner = parent;
    for (size_t up = 0; owner >= 0 && size_t(owner) < scene.nodes.size() && up <= scene.nodes.size(); ++up) {
      if (scene.nodes[size_t(owner)].kind == zmodel::NodeKind::Skeleton) break;
      owner = scene.nodes[size_t(owner)].parent;
    }
    if (owner < 0 || size_t(owner) >= scene.nodes.size() || scene.nodes[size_t(owner)].kind != zmodel::NodeKind::Skeleton)
      return;
    const zInt added = zInt(skeleton.GetBoneCount());
    names[parentName] = added;
    zCBone& parentBone = skeleton.AddBone(zCStringView::FromSz(parentName.c_str()));
    parentBone.m_sSkinId = parentBone.m_sName;
    parentBone.m_pSkeleton = &skeleton;
    parentBone.m_mBind = BindWithoutScale(scene.nodes[size_t(parent)].global);
    skeleton.GetBone(zUInt32(bone)).m_uParentId = zUInt32(added);
    iNode = parent;
    name = parentName;
  }
}
