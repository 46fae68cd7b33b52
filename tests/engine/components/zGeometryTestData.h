#pragma once
// What the geometry component's tests share: the registry of the classes a component, its owner and
// a geometry file need, and the bytes of small geometry files.

#include "common/files/zResourceImporter.h"
#include "common/reflection/zBinarySaver.h"
#include "common/streams/zMemoryStream.h"
#include "engine/components/zGoCptGeometry.h"
#include "engine/game/zPosRotGo.h"
#include "engine/render/zMesh.h"
#include "engine/render/zMeshBuffer.h"
#include "engine/render/zShaderParam.h"
#include "engine/render/zTexture.h"
#include "engine/scene3d/zAnimation.h"
#include "engine/scene3d/zSkeleton.h"
#include "zTestRegistry.h"

#include <initializer_list>
#include <string>
#include <vector>

// Answers true on the call that built the registry (see zBuildTestRegistry); the rows a test adds
// come after these.
inline bool BuildComponentRegistry(const zSMetaTypeAnnouncement* extra, zUInt extraCount) {
  std::vector<zSMetaTypeAnnouncement> rows = {
      Z_META_ANNOUNCE(zISerializable),   Z_META_ANNOUNCE(zCResourceRef),    Z_META_ANNOUNCE(zIResource),
      Z_META_ANNOUNCE(zCVec2),           Z_META_ANNOUNCE(zCVec3),           Z_META_ANNOUNCE(zCQuaternion),
      Z_META_ANNOUNCE(zCBox3),           Z_META_ANNOUNCE(zCMatrix4),        Z_META_ANNOUNCE(zSVertex),
      Z_META_ANNOUNCE(zSTriangle),       Z_META_ANNOUNCE(zSTriangleMesh),   Z_META_ANNOUNCE(zCTexture),
      Z_META_ANNOUNCE(zIShaderParam),    Z_META_ANNOUNCE(zCShaderParamSet), Z_META_ANNOUNCE(zCShaderVariant),
      Z_META_ANNOUNCE(zCShader),         Z_META_ANNOUNCE(zCTriBool),        Z_META_ANNOUNCE(zCMaterial),
      Z_META_ANNOUNCE(zCMeshBuffer),     Z_META_ANNOUNCE(zCMesh),           Z_META_ANNOUNCE(zCLocator),
      Z_META_ANNOUNCE(zCBone),           Z_META_ANNOUNCE(zCSkeleton),       Z_META_ANNOUNCE(zCGeometry),
      Z_META_ANNOUNCE(zCVec2ShaderParam), Z_META_ANNOUNCE(zIGameAtom),      Z_META_ANNOUNCE(zIGameComposite),
      Z_META_ANNOUNCE(zIGameObject),     Z_META_ANNOUNCE(zCGameObject),     Z_META_ANNOUNCE(zCPosRotGo),
      Z_META_ANNOUNCE(zCGoComponent),    Z_META_ANNOUNCE(zIGoPtr),          Z_META_ANNOUNCE(zCGoCptGeometry),
  };
  rows.insert(rows.end(), extra, extra + extraCount);
  if (!zBuildTestRegistry(rows.data(), rows.size())) return false;
  zAddResourceManagerAttribute(zGetShaderManager());
  zAddResourceManagerAttribute(zGetGeometryManager());
  zAddResourceManagerAttribute(zGetSkeletonManager());
  zAddResourceManagerAttribute(zGetMaterialManager());
  return true;
}
inline bool BuildComponentRegistry(std::initializer_list<zSMetaTypeAnnouncement> extra = {}) {
  return BuildComponentRegistry(extra.begin(), extra.size());
}

// Appends the square a-b-c-d, front face counter-clockwise, in the colour (white by default).
inline void zAddGeometryTestQuad(zSTriangleMesh& mesh, const zCVec3& a, const zCVec3& b, const zCVec3& c, const zCVec3& d,
                                 const zCColor& colour = zCColor(1.0f, 1.0f, 1.0f, 1.0f)) {
  const zUInt base = mesh.m_aVertices.GetCount();
  for (const zCVec3& p : {a, b, c, d}) {
    zSVertex& v = mesh.m_aVertices.AppendDefault();
    v.m_v3Position = p;
    v.m_oColor = colour;
  }
  mesh.m_aTriangles.Append(zSTriangle{base, base + 1, base + 2});
  mesh.m_aTriangles.Append(zSTriangle{base, base + 2, base + 3});
}

// A geometry file of that many meshes, each a unit cube centred on the origin in the colour, and,
// for bones >= 0, a skeleton of that many bones, all of that name.
inline std::string zGeometryTestFile(int meshes, int bones, const zCColor& colour = zCColor(1.0f, 1.0f, 1.0f, 1.0f),
                                     const char* boneName = "bone") {
  zCGeometry geometry;
  for (int i = 0; i < meshes; ++i) {
    zCResourceHandle& handle = geometry.m_vMeshes.AppendDefault();
    zGetMesh(handle, zCResourceRef(">DYN"_zl, zEmptyViewA, zCMesh::GetStaticMetaClass()), 0);
    zCMesh* mesh = zMeshOf(handle);
    zGetMeshBuffer(mesh->m_hMeshBuffer, zCResourceRef(">DYN"_zl, zEmptyViewA, zCMeshBuffer::GetStaticMetaClass()), 0);
    zSTriangleMesh& t = zMeshBufferOf(mesh->m_hMeshBuffer)->m_oTriMesh;
    const zFloat h = 0.5f;
    zAddGeometryTestQuad(t, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, colour);      // +z
    zAddGeometryTestQuad(t, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, colour);  // -z
    zAddGeometryTestQuad(t, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, colour);      // +x
    zAddGeometryTestQuad(t, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, colour);  // -x
    zAddGeometryTestQuad(t, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, colour);      // +y
    zAddGeometryTestQuad(t, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, colour);  // -y
    zMeshBufferOf(mesh->m_hMeshBuffer)->ComputeBounds();
  }
  if (bones >= 0) {
    zGetResource(zCResourceRef(">DYN"_zl, zEmptyViewA, zCSkeleton::GetStaticMetaClass()), zGetSkeletonManager(), 0,
                 geometry.m_hSkeleton);
    auto* skeleton = static_cast<zCSkeleton*>(geometry.m_hSkeleton.Peek());
    for (int i = 0; i < bones; ++i) skeleton->AddBone(zCStringView::FromSz(boneName)).m_uParentId = i == 0 ? zCBone::kNoParent : zUInt32(i - 1);
    skeleton->Rebuild();
  }
  geometry.UpdateBox();
  zCMemoryStream stream;
  zCBinarySaver saver;
  if (!saver.Open(stream) || !zSerializeCacheRoot(saver, &geometry)) return std::string();
  saver.CloseFile();
  return std::string(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize());
}

// A cooked animation of one track per entry, each track holding keys at those positions, 0.5 s
// apart; the animation lasts one second. A track drives the bone whose name it is given, in order.
inline std::string zAnimationTestFile(const std::vector<std::vector<zCVec3>>& tracks,
                                      const std::vector<const char*>& boneNames = {}) {
  zCAnimation animation;
  for (const std::vector<zCVec3>& positions : tracks) {
    zCAnimationTrack& track = animation.m_vAnimTracks.Append(zCAnimationTrack());
    const zUInt index = animation.m_vAnimTracks.GetCount() - 1;
    if (index < boneNames.size()) track.m_sTrackName = zCStringView::FromSz(boneNames[index]);
    zFloat time = 0.0f;
    for (const zCVec3& p : positions) {
      track.m_vKeyTimes.Append(time);
      zSBonePose& key = track.m_vKeys.AppendDefault();
      key.m_v3Position = p;
      time += 0.5f;
    }
  }
  animation.m_fDuration = 1.0f;
  zCMemoryStream stream;
  zCBinarySaver saver;
  if (!saver.Open(stream) || !zSerializeCacheRoot(saver, &animation)) return std::string();
  saver.CloseFile();
  return std::string(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize());
}
