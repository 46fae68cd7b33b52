// The geometry and collision-mesh readers of the model importer: the node walk, the triangles of
// each mesh gathered per source material, and the meshes built from them.
#include "common/core/zLoadingProgress.h"
#include "common/core/zLog.h"
#include "common/files/zArchive.h"
#include "common/files/zMiniIni.h"
#include "common/math/zCollisionShape.h"
#include "editor/zFbxImporter.h"
#include "engine/render/zMesh.h"
#include "engine/scene/zCollisionMesh.h"
#include "engine/scene3d/zGeometry.h"
#include "engine/scene3d/zSkeleton.h"

namespace {

// A normal, tangent or binormal this short has no direction worth normalising.
constexpr zFloat kDegenerateSquaredLength = 3.0e-6f;
// Mesh buffers and meshes made for an import are filled before their device objects are built.
constexpr zUInt32 kImportedResourceOptions = 4;

// The reference returned is one static object whose class is overwritten by each call, so it must
// be used up before the next call and not be kept.
const zCResourceRef& NewUnnamed(zCMetaClass* resourceClass) {
  static zCResourceRef s_oRef(">DYN"_zl, zEmptyViewA, nullptr);
  s_oRef.m_pResourceClass = resourceClass;
  return s_oRef;
}

// The value a layer element gives one polygon corner; false when an index names nothing.
template <class T>
bool LayerValue(const zmodel::LayerElement<T>& element, int controlPoint, int polygonVertex, T& out) {
  // Mappings other than by control point or by corner keep index 0, so every corner gets the
  // element's first value.
  size_t index = 0;
  switch (element.mapping) {
    case zmodel::Mapping::ByVertice: index = size_t(controlPoint); break;
    case zmodel::Mapping::ByPolygonVertex: index = size_t(polygonVertex); break;
    default: break;
  }
  // An indexed element goes through its index array first: corner 5 with index[5] = 2 reads
  // direct[2]. The position in the index array and the number found there are both checked,
  // because both come from the source.
  if (element.reference != zmodel::Reference::Direct) {
    if (index >= element.index.size()) return false;
    const int direct = element.index[index];
    if (direct < 0) return false;
    index = size_t(direct);
  }
  if (index >= element.direct.size()) return false;
  out = element.direct[index];
  return true;
}

// A direction through the normal matrix, normalised; false (left unnormalised) when too short.
bool ImportDirection(const zmodel::Vec3& value, const zCMatrix4& normalMatrix, zCVec3& out) {
  zCMatrix4::TransformDirection(out, zCVec3(zFloat(value.x), zFloat(value.y), zFloat(value.z)), normalMatrix);
  // The limit is on the squared length: a vector of length 0.001 gives 1e-6 and is refused, one of
  // 0.01 gives 1e-4 and is normalised. The refused vector still stays in out.
  if (out.GetSquaredNorm() <= kDegenerateSquaredLength) return false;
  out.Normalize();
  return true;
}

// The skin import writes skeleton bone indices into the vertices; a built buffer is drawn with them
// read as places in its bone palette. The two agree for a buffer that one skin filled, but an
// earlier skinned mesh sharing the buffer leaves its own names at the head of the palette. An
// influence whose bone the palette lacks, or holds only at 255 and beyond (255 marks "no bone" once
// a mesh is split), is dropped.
void SkeletonIndicesToPalettePlaces(zSTriangleMesh& mesh, const zCSkeleton* skeleton) {
  const zCTArray<zCString>& palette = mesh.m_asBoneNames;
  if (!skeleton || palette.IsEmpty()) return;
  // Maps a skeleton bone index to its place in the palette, -1 where there is none. It is built
  // once, so that each influence below costs one lookup: if skeleton bone 7 has the name at
  // palette place 3, place[7] is 3.
  zInt place[256];
  for (zUInt32 b = 0; b < 256; ++b) {
    place[b] = -1;
    if (b >= skeleton->GetBoneCount()) continue;
    // Skeleton and palette share only names, so bones are matched by name. The inner loop stops at
    // the first match, so a name that occurs twice in the palette resolves to its earlier place.
    const zCString& name = skeleton->GetBone(b).m_sName;
    for (zUInt32 p = 0; p < palette.GetCount() && p < 255 && place[b] < 0; ++p)
      if (palette[p].Equals(name)) place[b] = zInt(p);
  }
  for (zSVertex& v : mesh.m_aVertices)
    for (zInt slot = 0; slot < 4; ++slot) {
      // Written as a negated test so that a weight that is not a number is skipped as well. Unused
      // slots keep whatever index they hold.
      if (!(v.m_aSkinWeights[slot] > 0.0f)) continue;
      const zInt p = place[v.m_aSkinBones[slot]];
      // A dropped influence gets index 0, which is a valid place since the palette is not empty
      // here, and its weight is cleared below so that bone 0 does not pull the vertex.
      v.m_aSkinBones[slot] = zUInt8(p < 0 ? 0 : p);
      if (p < 0) v.m_aSkinWeights[slot] = 0.0f;
    }
}

}  // namespace

// Returns false in every case, so that a reader can log the reason and leave in one statement.
bool zCFbxImporter::FailImport(const zCResourceRef& ref, const char* what) {
  zCString name;
  ref.GetDisplayText(name);
  zLogF(zSLogLevel::Error, "%s: %s; the resource stays as it was", name.GetText(), what);
  return false;
}

// Works in two passes: the node walk gathers the triangles of all nodes into one buffer per source
// material, then BuildMeshes turns those buffers into meshes. Nodes that use the same material
// therefore end up in the same mesh.
bool zCFbxImporter::ImportGeometry(const zCResourceRef& ref, zIResource* target) {
  zmodel::Scene scene;
  if (!ImportSourceScene(ref, scene)) return false;
  zCGeometry* geometry = dynamic_cast<zCGeometry*>(target);
  if (!geometry || scene.nodes.empty()) return false;
  // The member points at a local scene, so it must be cleared before this method returns. From
  // here to that point there is no early return; failures are carried in ok instead.
  m_pScene = &scene;
  m_bIgnoreNormalError = GetIgnoreNormalError();
  zCFbxMaterialBufferMap map;
  bool tangents = false;
  bool ok = true;
  const zCMatrix4 rootTransform = zFbxMatrixToMatrix4(scene.nodes[0].global);
  // The root node itself is not imported, only what lies below it.
  for (const int child : scene.nodes[0].children) {
    zSFbxNodeImport record{&ref, &rootTransform, child, geometry, &map, false};
    if (!(ok = ImportMeshNodes(record))) break;
    // One child that reports tangents is enough to set the flag for the whole geometry;
    // BuildMeshes then computes none for any of its pieces.
    tangents = tangents || record.m_bTangents;
  }
  if (ok) ok = BuildMeshes(ref, map, tangents, *geometry);
  // Buffers are locked when ImportMesh creates them, and BuildMeshes unlocks the ones it uses.
  // What is still locked here belongs to a material without vertices or to an import that stopped
  // early. A handle may also be empty, when its buffer could not be made.
  for (zSFbxMaterialBuffer& entry : map)
    if (zIResource* buffer = entry.m_hBuffer.Peek(); buffer && buffer->IsLocked()) buffer->Unlock();
  m_pScene = nullptr;
  if (!ok) {
    // A failed load leaves the geometry empty, as it was before the import.
    geometry->m_vMeshes.Clear();
    geometry->m_vLocators.Clear();
    geometry->m_hSkeleton.Release();
  }
  return ok;
}

// Each material's buffer becomes one mesh, or several when its bones have to be split over parts.
// The method relies on the buffers still being locked from the node walk.
bool zCFbxImporter::BuildMeshes(const zCResourceRef& ref, zCFbxMaterialBufferMap& map, bool bTangents,
                                zCGeometry& geometry) {
  zSMaterialOptions options;
  zMiniIniListGetMeshBool(m_asSettingsFiles, "CreateMaterialFiles", options.bCreateFiles);
  zMiniIniListGetMeshBool(m_asSettingsFiles, "UseFbxMaterial", options.bUseSourceMaterial);
  zMiniIniListGetString(m_asSettingsFiles, "Mesh", "DefaultMaterial", options.sDefault);

  zCTArray<zCString> names;
  const zCSkeleton* skeleton = static_cast<const zCSkeleton*>(geometry.GetSkeleton().Peek());
  for (zSFbxMaterialBuffer& entry : map) {
    zLoadingProgressStep(1.0f);
    // The index needs no upper check: ImportMesh stores only numbers the scene holds, or -1 for
    // polygons without a material, which arrive at ResolveMaterial as a null source.
    const zmodel::Material* source = entry.m_iMaterial >= 0 ? &m_pScene->materials[size_t(entry.m_iMaterial)] : nullptr;
    zCResourceHandle material;
    if (!ResolveMaterial(ref, source, options, material)) return false;
    zCMeshBuffer* buffer = zMeshBufferOf(entry.m_hBuffer);
    // Must run exactly once per buffer, and while the vertices still hold skeleton indices: a
    // second run would take palette places for skeleton indices and map them again.
    SkeletonIndicesToPalettePlaces(buffer->m_oTriMesh, skeleton);
    zSTriangleMesh::RemoveUnusedBones(buffer->m_oTriMesh);
    // Nothing to draw means no mesh for this material. The buffer is still locked at this point,
    // and ImportGeometry unlocks it at its end.
    if (buffer->m_oTriMesh.GetNbVertices() == 0) continue;

    zCTArray<zCResourceHandle> pieces;
    zCTArray<zSTriangleMesh*> parts;
    // After a split the parts replace the original buffer, which is unlocked here because it does
    // not reach the loop below. Without a split the original is the only piece and stays locked.
    // Either way that loop receives locked pieces and unlocks each once.
    if (zSTriangleMesh::SplitByBones(buffer->m_oTriMesh, parts)) {
      buffer->Unlock();
      bool made = true;
      for (zSTriangleMesh* part : parts) {
        zCResourceHandle& piece = pieces.AppendDefault();
        zGetMeshBuffer(piece, NewUnnamed(zCMeshBuffer::GetStaticMetaClass()), kImportedResourceOptions);
        zCMeshBuffer* pieceBuffer = zMeshBufferOf(piece);
        if (!pieceBuffer) {
          // The loop goes on after a failure instead of returning, because the parts are owned
          // here and each of them must still be deleted.
          made = false;
        } else {
          pieceBuffer->Lock();
          zSTriangleMesh::MoveFrom(*part, pieceBuffer->m_oTriMesh);
          // This value belongs to the buffer and not to its triangle mesh, so moving the triangles
          // does not bring it along.
          pieceBuffer->m_fMaxDistanceBoneToVx = buffer->m_fMaxDistanceBoneToVx;
        }
        delete part;
      }
      if (!made) {
        ref.FailUnresolved();
        return false;
      }
    } else {
      pieces.Append(entry.m_hBuffer);
    }

    for (zCResourceHandle& piece : pieces) {
      zCMeshBuffer* pieceBuffer = zMeshBufferOf(piece);
      if (!bTangents) zSTriangleMesh::ComputeTangents(pieceBuffer->m_oTriMesh);
      // ImportMesh gives each triangle three vertices of its own, so a quad arrives with six; any
      // sharing of vertices is left to this call. It comes after the tangents so that it sees the
      // finished vertices.
      zSTriangleMesh::Weld(pieceBuffer->m_oTriMesh);
      // Every stream is new: the bounds follow on unlock.
      pieceBuffer->m_uDirtyStreams = 0xFFFFFFFFu;
      pieceBuffer->Unlock();
      pieceBuffer->OnReady();

      zCResourceHandle& meshHandle = geometry.m_vMeshes.AppendDefault();
      zGetMesh(meshHandle, NewUnnamed(zCMesh::GetStaticMetaClass()), kImportedResourceOptions);
      zCMesh* mesh = zMeshOf(meshHandle);
      if (!mesh) {
        // Takes back the slot appended above, so that the list does not keep an empty handle.
        geometry.m_vMeshes.RemoveLast();
        ref.FailUnresolved();
        return false;
      }
      mesh->Lock();
      mesh->m_hMaterial = material;
      mesh->m_hMeshBuffer = piece;
      if (source) mesh->m_sOriginalName = zCString(source->name.c_str());
      mesh->Unlock();
      geometry.UpdateBox();
      // Grows in step with the mesh list, one name per mesh and an empty one where there is no
      // material, so that the sort below can pair names and meshes by position. Pieces split from
      // one buffer carry the same name.
      names.Append(source ? zCString(source->name.c_str()) : zCString());
      mesh->OnReady();
    }
  }
  geometry.SortMeshesByName(names);
  return true;
}

// Handles one node and then its children, depth first. The first failure ends the whole walk.
bool zCFbxImporter::ImportMeshNodes(zSFbxNodeImport& record) {
  const zmodel::Scene& scene = *m_pScene;
  if (record.m_iNode < 0 || size_t(record.m_iNode) >= scene.nodes.size()) return FailImport(*record.m_pSourcePath, "a node index names no node");
  const zmodel::Node& node = scene.nodes[size_t(record.m_iNode)];
  // An invisible node takes everything below it out of the geometry too, since its children are
  // reached only from here.
  if (!node.visible) return true;
  const zCMatrix4 global = zFbxMatrixToMatrix4(node.global);

  // Only a null node without children is a locator. One with children merely groups them, and
  // falls through to the walk below.
  if (node.kind == zmodel::NodeKind::Null && node.children.empty()) {
    zCLocator& dummy = record.m_pGeometry->m_vLocators.AppendDefault();
    dummy.m_m4Transform = global;
    dummy.m_sName = zCString(node.name.c_str());
    // A locator under a bone follows that bone: its transform is relative to it.
    if (node.parent >= 0 && size_t(node.parent) < scene.nodes.size() &&
        scene.nodes[size_t(node.parent)].kind == zmodel::NodeKind::Skeleton) {
      dummy.m_m4Transform = zFbxMatrixToMatrix4(node.local);
      dummy.m_sParentName = zCString(scene.nodes[size_t(node.parent)].name.c_str());
    }
    return true;
  }

  // The record for this node's mesh carries the node's own global transform, which already
  // includes its parents, so nothing is multiplied up on the way down.
  zSFbxNodeImport self{record.m_pSourcePath, &global, record.m_iNode, record.m_pGeometry, record.m_pBufferMap, false};
  if (node.kind == zmodel::NodeKind::Mesh && node.mesh >= 0) {
    if (size_t(node.mesh) >= scene.meshes.size()) return FailImport(*record.m_pSourcePath, "a node names a mesh the source does not hold");
    if (!ImportMesh(self, scene.meshes[size_t(node.mesh)])) return false;
  }
  for (const int child : node.children) {
    zSFbxNodeImport childRecord{record.m_pSourcePath, &global, child, record.m_pGeometry, record.m_pBufferMap, false};
    if (!ImportMeshNodes(childRecord)) return false;
  }
  if (node.kind == zmodel::NodeKind::Mesh) record.m_bTangents = record.m_bTangents || self.m_bTangents;
  return true;
}

// Writes every polygon corner as a separate vertex into the buffer of the polygon's material,
// already in scene space. The buffers stay locked for the caller, which may add the triangles of
// further meshes to them.
bool zCFbxImporter::ImportMesh(zSFbxNodeImport& record, const zmodel::Mesh& mesh) {
  const zmodel::Scene& scene = *m_pScene;
  const size_t skins = mesh.skins.size();
  // The skin import binds at most two skins. (Its other limit, one material element per skinned
  // mesh, never applies here: the model layer keeps one material element per mesh.)
  if (skins > 2) return true;
  const zmodel::Node& node = scene.nodes[size_t(record.m_iNode)];
  // An owner index that names no node falls back to the node being imported, so the material
  // lookup below has a list to work on in every case.
  const zmodel::Node& owner =
      mesh.ownerNode >= 0 && size_t(mesh.ownerNode) < scene.nodes.size() ? scene.nodes[size_t(mesh.ownerNode)] : node;

  zCMatrix4 normalMatrix = *record.m_pNodeTransform;
  // Scaling each row back to unit length takes the node's scale out, so that a uniformly scaled
  // node leaves the length of its normals alone: the row (2, 0, 0) becomes (1, 0, 0). The cleared
  // last row keeps the translation out of directions.
  for (zInt row = 0; row < 3; ++row) {
    zCVec3 axis = normalMatrix.GetRow(row);
    axis.SafeNormalize();
    normalMatrix.SetRow(row, axis);
  }
  normalMatrix.SetRow(3, zCVec3(0, 0, 0));

  const int polygons = mesh.GetPolygonCount();
  if (mesh.polygonStarts.empty() || mesh.polygonStarts[0] != 0)
    return FailImport(*record.m_pSourcePath, "a mesh's polygons do not start at its first corner");
  bool recomputeTangents = false;
  for (int p = 0; p < polygons; ++p) {
    // Polygon p owns the corners from its start up to the next start: with starts 0, 4, 7 the
    // first has corners 0 to 3 and the second 4 to 6. As the first start is 0 and no end may lie
    // below its start, no start can be negative.
    const int start = mesh.polygonStarts[size_t(p)];
    const int end = mesh.polygonStarts[size_t(p) + 1];
    if (end < start || size_t(end) > mesh.polygonVertices.size())
      return FailImport(*record.m_pSourcePath, "a polygon names corners the mesh does not hold");

    // The polygon's material: the owning node's only one, or one per polygon; else the mesh's
    // material element numbers the materials of the node being imported.
    const std::vector<int>* slots = &owner.materials;
    int slot = -1;
    // The number of materials decides before the mesh's own material element does. With 12
    // polygons and 12 materials polygon 5 takes material 5; with 3 materials the element is asked.
    if (owner.materials.size() == 1) {
      slot = 0;
    } else if (owner.materials.size() == size_t(polygons)) {
      slot = p;
    } else if (mesh.materials.present) {
      slots = &node.materials;
      if (mesh.materials.mapping == zmodel::Mapping::ByPolygon) {
        if (mesh.materials.reference == zmodel::Reference::Direct) {
          slot = p;
        } else {
          if (size_t(p) >= mesh.materials.index.size())
            return FailImport(*record.m_pSourcePath, "a polygon's material index lies beyond its index array");
          slot = mesh.materials.index[size_t(p)];
        }
      } else if (mesh.materials.mapping == zmodel::Mapping::AllSame) {
        slot = 0;
      }
    }
    int key = -1;
    // A material number the node does not have gives no material, as the kit's lookup does.
    if (slot >= 0 && size_t(slot) < slots->size()) {
      // The key is the material's number in the scene, not its slot in the node, so two nodes that
      // list one material at different slots still share a buffer.
      key = (*slots)[size_t(slot)];
      if (key < 0 || size_t(key) >= scene.materials.size())
        return FailImport(*record.m_pSourcePath, "a node names a material the source does not hold");
    }

    zCFbxMaterialBufferMap& map = *record.m_pBufferMap;
    zSFbxMaterialBuffer* entry = nullptr;
    // Looked up afresh for each polygon, so that no pointer to an entry is kept across a later
    // emplace_back.
    for (zSFbxMaterialBuffer& e : map)
      if (e.m_iMaterial == key) entry = &e;
    if (!entry) {
      entry = &map.emplace_back();
      entry->m_iMaterial = key;
      zGetMeshBuffer(entry->m_hBuffer, NewUnnamed(zCMeshBuffer::GetStaticMetaClass()), kImportedResourceOptions);
      if (entry->m_hBuffer.IsEmpty()) {
        record.m_pSourcePath->FailUnresolved();
        return false;
      }
      entry->m_hBuffer.Peek()->Lock();
    }
    zSTriangleMesh& triangles = zMeshBufferOf(entry->m_hBuffer)->m_oTriMesh;

    // Polygons of more corners are fanned from their first corner, as the kit's triangulation does.
    for (int fan = 1; fan + 1 < end - start; ++fan) {
      // Taken before the corner loop appends its three vertices; the triangle's indices name
      // vertices that do not exist until that loop is done.
      const zUInt first = triangles.GetNbVertices();
      zSTriangle* triangle = zSTriangleMesh::AddTriangles(triangles, 1);
      triangle->m_uIndex0 = first;
      triangle->m_uIndex1 = first + 1;
      triangle->m_uIndex2 = first + 2;
      // Five corners give the triangles (0, 1, 2), (0, 2, 3) and (0, 3, 4). A polygon with fewer
      // than three corners gives none.
      for (const int corner : {0, fan, fan + 1}) {
        const int polygonVertex = start + corner;
        // Two numbers identify a corner: c names the point, which polygons may share, and
        // polygonVertex names this corner alone. Layer elements may be keyed by either, so both go
        // to LayerValue.
        const int c = mesh.polygonVertices[size_t(polygonVertex)];
        if (c < 0 || size_t(c) >= mesh.controlPoints.size())
          return FailImport(*record.m_pSourcePath, "a polygon names a control point the mesh does not hold");
        // Unskinned meshes may have put vertices into this buffer without recording control
        // points, so the gap is filled with zeros first. After 30 such vertices the list grows to
        // 31 entries, and entry 30 receives c.
        if (skins > 0) {
          while (entry->m_aiControlPoints.GetCount() <= triangles.GetNbVertices()) entry->m_aiControlPoints.Append(0);
          // Must come before the vertex is added: until then the vertex count is the index the new
          // vertex will get.
          entry->m_aiControlPoints[triangles.GetNbVertices()] = c;
        }
        zSVertex& v = *zSTriangleMesh::AddVertices(triangles, 1);
        const zmodel::Vec3& point = mesh.controlPoints[size_t(c)];
        zCMatrix4::TransformPoint(v.m_v3Position, zCVec3(zFloat(point.x), zFloat(point.y), zFloat(point.z)),
                                  *record.m_pNodeTransform);
        if (mesh.colors.present) {
          zmodel::Vec4 colour;
          if (!LayerValue(mesh.colors, c, polygonVertex, colour))
            return FailImport(*record.m_pSourcePath, "a vertex colour index lies beyond its array");
          v.m_oColor = zCColor(zFloat(colour.x), zFloat(colour.y), zFloat(colour.z), zFloat(colour.w));
        }
        if (mesh.uvs.present) {
          zmodel::Vec2 uv;
          if (!LayerValue(mesh.uvs, c, polygonVertex, uv))
            return FailImport(*record.m_pSourcePath, "a texture-coordinate index lies beyond its array");
          // The source counts v upwards, the engine downwards.
          v.m_v2TexCoord = zCVec2(zFloat(uv.x), zFloat(1.0 - uv.y));
        }
        struct Direction {
          const zmodel::LayerElement<zmodel::Vec3>& element;
          zCVec3& out;
          zCColor mark;
          bool tangentSpace;
        };
        // The marks show a direction too short to use as a vertex colour: red for the normal,
        // green for the tangent, blue for the binormal. They are set after the source colour is
        // read and so replace it; if several fail, the last one shows.
        const Direction directions[] = {{mesh.normals, v.m_v3Normal, zCColor(1, 0, 0, 1), false},
                                        {mesh.tangents, v.m_v3Tangent, zCColor(0, 1, 0, 1), true},
                                        {mesh.binormals, v.m_v3Binormal, zCColor(0, 0, 1, 1), true}};
        for (const Direction& d : directions) {
          if (!d.element.present) continue;
          zmodel::Vec3 value;
          if (!LayerValue(d.element, c, polygonVertex, value))
            return FailImport(*record.m_pSourcePath, "a normal, tangent or binormal index lies beyond its array");
          // Noted even if this particular tangent turns out too short, since that case is handled
          // by the recomputation at the end.
          if (&d.element == &mesh.tangents) record.m_bTangents = true;
          if (ImportDirection(value, normalMatrix, d.out)) continue;
          if (!m_bIgnoreNormalError) v.m_oColor = d.mark;
          // Only a bad tangent or binormal asks for recomputation; a bad normal leaves the flag as
          // it is.
          recomputeTangents = recomputeTangents || d.tangentSpace;
        }
      }
    }
  }
  // Covers all buffers gathered so far, not just those this mesh added to, so tangents from
  // earlier meshes in the same map are computed anew as well.
  if (recomputeTangents)
    for (zSFbxMaterialBuffer& entry : *record.m_pBufferMap)
      zSTriangleMesh::ComputeTangents(zMeshBufferOf(entry.m_hBuffer)->m_oTriMesh);
  // Comes last because only now does each vertex of this mesh have its control point recorded.
  if (skins > 0) return ImportSkin(record, mesh);
  return true;
}

bool zCFbxImporter::ImportCollisionMesh(const zCResourceRef& ref, zIResource* target) {
  zmodel::Scene scene;
  if (!ImportSourceScene(ref, scene)) return false;
  zCCollisionMesh* collision = dynamic_cast<zCCollisionMesh*>(target);
  if (!collision) return false;
  m_pScene = &scene;
  m_bIgnoreNormalError = GetIgnoreNormalError();
  // Starts at the root node itself, and a scene without nodes counts as a success with no shapes
  // added; ImportGeometry differs in both.
  const bool ok = scene.nodes.empty() || ImportCollisionNodes(0, ref, *collision);
  m_pScene = nullptr;
  // Empties the whole list, so that a failed import does not leave the shapes of the nodes walked
  // before the failure.
  if (!ok) zCCollisionShapeList::Clear(collision->GetShapes());
  return ok;
}

bool zCFbxImporter::ImportCollisionNodes(zInt iNode, const zCResourceRef& ref, zCCollisionMesh& collision) {
  const zmodel::Scene& scene = *m_pScene;
  if (iNode < 0 || size_t(iNode) >= scene.nodes.size()) return FailImport(ref, "a node index names no node");
  const zmodel::Node& node = scene.nodes[size_t(iNode)];
  // Each mesh node adds its own mesh only: its children come through this walk, so a mesh nested
  // under another is added once.
  if (node.kind == zmodel::NodeKind::Mesh && node.visible && node.mesh >= 0) {
    if (size_t(node.mesh) >= scene.meshes.size()) return FailImport(ref, "a node names a mesh the source does not hold");
    // The geometry only fills the record, and the map is new for each node. A map shared between
    // nodes would hand the triangles of earlier nodes to the collision mesh again.
    zCGeometry dummies;
    zCFbxMaterialBufferMap map;
    const zCMatrix4 global = zFbxMatrixToMatrix4(node.global);
    zSFbxNodeImport record{&ref, &global, iNode, &dummies, &map, false};
    const bool ok = ImportMesh(record, scene.meshes[size_t(node.mesh)]);
    for (zSFbxMaterialBuffer& entry : map) {
      zCMeshBuffer* buffer = zMeshBufferOf(entry.m_hBuffer);
      buffer->Unlock();
      // The triangles are in scene space already.
      if (ok) zCCollisionShapeList::AddMesh(collision.GetShapes(), zCMatrix4::Identity, buffer->m_oTriMesh);
    }
    if (!ok) return false;
  }
  // Children are walked even when this node is invisible, so visibility hides only a node's own
  // mesh here, unlike in ImportMeshNodes.
  for (const int child : node.children)
    if (!ImportCollisionNodes(child, ref, collision)) return false;
  return true;
}
