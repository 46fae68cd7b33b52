/*
 * Copies triangles from decal-receiving static meshes into a mesh of the decal's own, in world
 * space, and shows it through a graphic object on a scene node. Register makes the chain of
 * resources with an empty mesh, PostRegister fills it through RebuildMesh, and a later move fills
 * it again. BuildMesh does the collecting for the screen and for cooked saves alike: it sets up a
 * frame in the decal's space, tests the receivers' triangles against it, then tries to reduce the
 * result to one quad. A mesh read from a cooked file takes the place of the first build. The build
 * count and the cooked flag decide together which of these happens.
 */
#include "engine/components/zDecalGo.h"

#include "common/math/zBox3.h"
#include "common/math/zDebugDrawer.h"
#include "common/math/zDrawParams.h"
#include "common/math/zPlane.h"
#include "common/math/zTriangle2d.h"
#include "common/reflection/zClassCategory.h"
#include "common/reflection/zLoadReport.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zMetaItem.h"
#include "common/reflection/zMetaTypedMembers.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/cine/zCineWindows.h"
#include "engine/components/zGoCptGeometry.h"
#include "engine/components/zStaticMeshGo.h"
#include "engine/game/zGameScene.h"
#include "engine/render/zFont.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zMesh.h"
#include "engine/render/zMeshBuffer.h"
#include "engine/render/zShaderParam.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "engine/scene3d/zGeometry.h"
#include "engine/scene3d/zSceneGraph.h"

#include <cmath>

namespace {

// Named in the serialize macro of the state below, for a load that fails; it only reports and
// leaves the object alone.
void ReportDamagedState(zISerializer& loader, zCDecalGoState&) {
  zReportDamagedInput(loader, "a texture decal's saved state is damaged or cut short");
}

void ReportDamagedDecal(zISerializer& loader, zCDecalGo&) {
  zReportDamagedInput(loader, "a texture decal's data is damaged or cut short");
}

// Texture loads of the decal also ask for this option bit.
constexpr zUInt32 kDecalTextureOption = 0x80;

// A new unnamed resource of the class.
zCResourceRef NewDecalResource(zCMetaClass* resourceClass) { return zCResourceRef(">DYN"_zl, zEmptyViewA, resourceClass); }

// The parameter name is made on the first call and shared by later ones.
const zSShaderParamName& DecalDiffuseName() {
  static const zSShaderParamName s_oName = zMakeShaderParamName("u_diffuse"_zl);
  return s_oName;
}

// The fixed box that GetBounds gives around the decal's position.
const zCBox3 kBoundsBox(-0.15f, -0.15f, 0.0f, 0.15f, 0.15f, 0.3f);

// The cooked mesh (from 1.7): the flag, then the mesh, only in files saved "Cooked". A cooked save
// of a registered decal writes what it shows; an unregistered one builds the mesh to write it.
bool SerializeCookedMesh(zISerializer& serializer, zCDecalGo& decal) {
  // On load the flag comes first, and a mesh follows it only if both the flag and the serializer
  // say cooked. In the other cases the flag is cleared, so that RebuildMesh builds from the
  // receivers.
  if (!serializer.IsSaving()) {
    if (!zSerializeMemberValue(serializer, decal.m_bHasCookedMesh, "m_bHasCookedMesh")) return false;
    if (!serializer.m_bCooked || !decal.m_bHasCookedMesh) {
      decal.m_bHasCookedMesh = false;
      return true;
    }
    const bool read = zSerializeRecordMember(serializer, decal.m_oCookedMesh);
    // The renderer uploads these indices as they are: one past the vertices reads outside them.
    if (read && zMeshIndicesAreInRange(decal.m_oCookedMesh)) return true;
    // A failed read is not reported here: returning false hands it to the member list, which has
    // its own report. Only a mesh that was read whole but has a bad index needs this message.
    if (read) zReportDamagedInput(serializer, "a texture decal's cooked mesh has a triangle index out of range");
    // A decal registered after a failed load builds its mesh instead of showing a part of one.
    zSTriangleMesh::ClearGeometry(decal.m_oCookedMesh);
    decal.m_bHasCookedMesh = false;
    return false;
  }
  // What is written is the serializer's cooked state, not the member: m_bHasCookedMesh says that a
  // cooked mesh was loaded, which tells nothing about the file being saved.
  bool cooked = serializer.m_bCooked;
  if (!zSerializeMemberValue(serializer, cooked, "m_bHasCookedMesh")) return false;
  if (!cooked) return true;
  zCMeshBuffer* shown = zMeshBufferOf(decal.GetMeshBuffer());
  // Welding alters the very mesh on display, hence the lock and the marking of every stream as
  // changed.
  if ((decal.IsRegistered() || decal.IsStarted()) && shown) {
    shown->Lock();
    zSTriangleMesh::Weld(shown->m_oTriMesh);
    shown->m_uDirtyStreams = 0xFFFFFFFFu;
    shown->Unlock();
    return zSerializeRecordMember(serializer, shown->m_oTriMesh);
  }
  // The build result is not checked: for a degenerate decal BuildMesh has emptied the mesh, and
  // the empty mesh is written, which keeps the file in step with its flag. The member flag stays
  // as it was, so a later Register does not take this mesh for a loaded one.
  decal.BuildMesh(decal.m_oCookedMesh, true);
  zSTriangleMesh::Weld(decal.m_oCookedMesh);
  return zSerializeRecordMember(serializer, decal.m_oCookedMesh);
}

// The decal box of half-sizes w and h and depth d carried into the world by m.
zCBox3 WorldDecalBox(const zCMatrix4& m, zFloat w, zFloat h, zFloat depth) {
  // The box starts at the rectangle's plane, z = 0, and extends only to the positive side, the way
  // the decal looks.
  zCBox3 box;
  zCBox3::Transform(m, zCVec3(-w, -h, 0.0f), zCVec3(w, h, depth), box);
  return box;
}

// The two-dimensional overlap test takes counter-clockwise triangles.
void MakeCounterClockwise(zCVec2& a, zCVec2& b, zCVec2& c) {
  // This is twice the signed area. For a (0,0), b (0,1), c (1,0) it is 0 * 0 - 1 * 1 = -1, so b
  // and c change places. The swap works on the caller's variables: pass copies where the order of
  // the corners matters elsewhere. A triangle of zero area is left as it is.
  const zFloat area = (b.m_fX - a.m_fX) * (c.m_fY - a.m_fY) - (c.m_fX - a.m_fX) * (b.m_fY - a.m_fY);
  if (area < 0.0f) {
    const zCVec2 t = b;
    b = c;
    c = t;
  }
}

// The decal's side of the build: the rectangle, the texture window and the matrices.
struct zSDecalFrame {
  // Half-width, half-height, depth along local Z, the limit for the normal test and the push off
  // the surface, as BuildMesh fills them in.
  zFloat w, h, depth, threshold, offset;
  zFloat uMin, uMax, vMin, vMax;
  zCMatrix4 world, toLocal;
  zCVec3 zAxis;
  zCBox3 worldBox;
  zCColor colour;
  bool modulate;
  // The rectangle's halves, counter-clockwise.
  zCVec2 halves[2][3];
};

// Appends to out the triangles of one source mesh that pass the decal's tests (S: scale, rotation
// and position of the static mesh; R: rotation and position alone).
void CollectTriangles(const zSDecalFrame& f, const zSTriangleMesh& source, const zCMatrix4& S, const zCMatrix4& R,
                      zSTriangleMesh& out) {
  // Works triangle by triangle, cheapest test first: valid indices, facing, depth, then overlap in
  // the decal's plane. A triangle that passes is copied whole with three vertices of its own, not
  // clipped to the rectangle, and out keeps what earlier meshes added.
  const zUInt32 vertexCount = source.GetNbVertices();
  for (const zSTriangle& tri : source.m_aTriangles) {
    const zUInt idx[3] = {tri.m_uIndex0, tri.m_uIndex1, tri.m_uIndex2};
    if (idx[0] >= vertexCount || idx[1] >= vertexCount || idx[2] >= vertexCount) continue;
    const zSVertex* v[3] = {&source.m_aVertices[idx[0]], &source.m_aVertices[idx[1]], &source.m_aVertices[idx[2]]};
    // The normal sum is not normalised: the threshold was chosen against it.
    zCVec3 n;
    zCMatrix4::TransformDirection(n, v[0]->m_v3Normal + v[1]->m_v3Normal + v[2]->m_v3Normal, R);
    // The decal looks along its Z axis, so a surface facing it gives a negative dot product, down
    // to -3 for three unit normals pointing straight back. Written as a negated comparison, the
    // test also drops a triangle whose normals give NaN.
    if (!(f.threshold > zCVec3::Dot(n, f.zAxis))) continue;
    zCVec3 p[3], l[3];
    // One corner between 0 and the depth is enough to keep the triangle. The world positions p are
    // kept for the output, the local ones l for the tests and the texture coordinates.
    bool inDepth = false;
    for (int k = 0; k < 3; ++k) {
      zCMatrix4::TransformPoint(p[k], v[k]->m_v3Position, S);
      zCMatrix4::TransformPoint(l[k], p[k], f.toLocal);
      inDepth = inDepth || (l[k].m_fZ >= 0.0f && l[k].m_fZ <= f.depth);
    }
    if (!inDepth) continue;
    // Copies are taken because the reordering would otherwise break the pairing of l[k] with v[k]
    // that the output loop relies on.
    zCVec2 a(l[0].m_fX, l[0].m_fY), b(l[1].m_fX, l[1].m_fY), c(l[2].m_fX, l[2].m_fY);
    MakeCounterClockwise(a, b, c);
    const bool overlaps =
        zCTriangle2d::Overlaps(a, b, c, f.halves[0][0], f.halves[0][1], f.halves[0][2]) ||
        zCTriangle2d::Overlaps(a, b, c, f.halves[1][0], f.halves[1][1], f.halves[1][2]);
    if (!overlaps) continue;
    // Read before the append, so that it is the index of the first new vertex.
    const zUInt base = out.GetNbVertices();
    zSVertex* emitted = zSTriangleMesh::AddVertices(out, 3);
    for (int k = 0; k < 3; ++k) {
      zSVertex& e = emitted[k];
      e.m_v3Position = p[k] + v[k]->m_v3Normal * f.offset;
      e.m_v3Normal = v[k]->m_v3Normal;
      // Maps local x from -w..w onto uMin..uMax, and y likewise onto v. With w = 1 and a window of
      // 0 to 1, x = 0.5 gives 1.5 / 2 = 0.75. A corner outside the rectangle, say x = 3, gets 2.0,
      // beyond the window, because triangles are not clipped.
      e.m_v2TexCoord = zCVec2(f.uMin + (f.uMax - f.uMin) * (l[k].m_fX + f.w) / (2.0f * f.w),
                              f.vMin + (f.vMax - f.vMin) * (l[k].m_fY + f.h) / (2.0f * f.h));
      e.m_oColor = f.colour;
      if (f.modulate) {
        e.m_oColor.m_fR *= v[k]->m_oColor.m_fR;
        e.m_oColor.m_fG *= v[k]->m_oColor.m_fG;
        e.m_oColor.m_fB *= v[k]->m_oColor.m_fB;
        e.m_oColor.m_fA *= v[k]->m_oColor.m_fA;
      }
    }
    zSTriangle* t = zSTriangleMesh::AddTriangles(out, 1);
    t->m_uIndex0 = base;
    t->m_uIndex1 = base + 1;
    t->m_uIndex2 = base + 2;
  }
}

// Replaces the collected triangles by the rectangle's quad on their plane when they form one (or
// when forced) and every corner, dropped onto the plane, meets one of them. Otherwise out keeps its
// triangles.
void ReplaceByQuad(const zSDecalFrame& f, bool forceQuad, zSTriangleMesh& out) {
  // The plane comes from the first triangle that yields one; degenerate triangles before it are
  // passed over.
  zCPlane plane(zCVec3::Zero, 0.0f);
  for (const zSTriangle& t : out.m_aTriangles) {
    if (plane.SetFromPoints(out.m_aVertices[t.m_uIndex0].m_v3Position, out.m_aVertices[t.m_uIndex1].m_v3Position,
                            out.m_aVertices[t.m_uIndex2].m_v3Position))
      break;
  }
  if (!forceQuad) {
    // The default offset of 0.05 allows a distance of 0.025 from the plane. One vertex beyond that
    // keeps the copied triangles, as on a decal that wraps around a corner. Forcing the quad skips
    // this test but not the corner test below.
    const zFloat tolerance = f.offset * 0.5f;
    for (const zSVertex& v : out.m_aVertices) {
      if (std::fabs(zCVec3::Dot(plane.m_v3Normal, v.m_v3Position) - plane.m_fDistance) > tolerance) return;
    }
  }
  // Each corner of the rectangle is cast towards its projection on the plane. If one finds no
  // triangle, for instance where the decal hangs over the edge of a floor, the quad would float
  // there, so the function leaves.
  const zCVec2 corners[4] = {{-f.w, -f.h}, {-f.w, f.h}, {f.w, f.h}, {f.w, -f.h}};
  zCVec3 hits[4];
  for (int k = 0; k < 4; ++k) {
    zCVec3 c;
    zCMatrix4::TransformPoint(c, zCVec3(corners[k].m_fX, corners[k].m_fY, 0.0f), f.world);
    if (!zSTriangleMesh::RaycastNearest(out, c, plane.ProjectPoint(c), hits[k])) return;
  }
  // The triangles are cleared only now, since the rays needed them and each early return must
  // leave them whole.
  zSTriangleMesh::ClearGeometry(out);
  zSVertex* quad = zSTriangleMesh::AddVertices(out, 4);
  // Same order as the corners, and the same mapping as in CollectTriangles: (-w, -h) takes (uMin,
  // vMin). The texture therefore stays in place when the quad replaces the triangles.
  const zCVec2 uvs[4] = {{f.uMin, f.vMin}, {f.uMin, f.vMax}, {f.uMax, f.vMax}, {f.uMax, f.vMin}};
  for (int k = 0; k < 4; ++k) {
    quad[k].m_v3Position = hits[k];
    // The decal looks along its Z axis, so the visible side of the quad faces the opposite way.
    quad[k].m_v3Normal = -f.zAxis;
    quad[k].m_v2TexCoord = uvs[k];
    quad[k].m_oColor = f.colour;
  }
  zSTriangle* t = zSTriangleMesh::AddTriangles(out, 2);
  t[0] = zSTriangle{0, 1, 2};
  t[1] = zSTriangle{2, 3, 0};
}

// The geometry a receiving static mesh lends the build, or null. Cooking fetches the geometry of
// one that holds none loaded; a name that yields only a stand-in is reported once and skipped.
zCGeometry* ReceiverGeometry(zCStaticMeshGO& mesh, bool cooking, zCResourceHandle& fetched) {
  zCTResourceRef<zCGeometry>& ref = mesh.m_oGeometryCpt.m_oGeometryRef;
  if (zCGeometry* loaded = ref.Peek()) return loaded;
  // A build for the screen takes only what is already loaded and passes over a receiver without
  // geometry. Only cooking goes on to fetch it, into a handle that the caller keeps while it uses
  // the pointer.
  if (!cooking) return nullptr;
  zGetGeometry(fetched, ref);
  zIResource* geometry = fetched.Peek();
  if (!geometry || geometry->HoldsDefaultContent()) {
    ref.FailUnresolved();
    fetched.Release();
    return nullptr;
  }
  return static_cast<zCGeometry*>(geometry);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// State

Z_MEMBER_LIST(zCDecalGoState, Z_FIELD(m_bVisible, 0x77188b9, nullptr))
Z_SERIALIZE_MEMBER_LIST_WHOLE_ELSE(zCDecalGoState, ReportDamagedState)

void zCDecalGoState::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Texture decal state"_zl);
  zDeclareMemberList(meta, GetMemberList());
}

// ---------------------------------------------------------------------------------------------------
// Decal

// The rows up to the cooked mesh are level data, left out when the serializer carries none.
namespace {

// A load first forgets the cooked mesh, which files before 1.7 do not hold.
bool ForgetCookedMesh(zISerializer& serializer, zCDecalGo& decal) {
  if (!serializer.IsSaving()) decal.m_bHasCookedMesh = false;
  return true;
}

}  // namespace

// The order of the rows is the order in the file, not that of the versions: the cooked mesh of
// version 7 stands before rows of version 6. Moving a row would misread existing files. A new
// member needs its own zSince number and the same minor version in StaticConstructor.
Z_MEMBER_LIST(zCDecalGo,
  Z_STEP(ForgetCookedMesh),
  zOnlyInDataPass(Z_SAVED(m_v3Position)),
  zOnlyInDataPass(Z_SAVED(m_fRadius)),
  zOnlyInDataPass(Z_SAVED(m_oTexture)),
  zOnlyInDataPass(Z_SAVED(m_qRotation)),
  zOnlyInDataPass(Z_SAVED(m_fDepth)),
  zOnlyInDataPass(Z_SAVED(m_fIncidenceAngle)),
  zOnlyInDataPass(zSince(1, Z_SAVED(m_fDecalOffset))),
  zOnlyInDataPass(zSince(2, Z_SAVED(m_cColor))),
  zOnlyInDataPass(zSince(2, Z_SAVED(m_bModulateColor))),
  zOnlyInDataPass(zSince(3, Z_SAVED(m_bUseScene))),
  zOnlyInDataPass(zSince(4, Z_SAVED(m_fAspectRatio))),
  zOnlyInDataPass(zSince(5, Z_SAVED(m_sForcePass))),
  zOnlyInDataPass(zSince(7, Z_STEP(SerializeCookedMesh))),
  zSince(6, Z_SAVED(m_bCastsShadow)),
  zSince(6, Z_SAVED(m_bReceivesShadow)),
  zSince(6, Z_SAVED(m_bSelfIllum)),
  zSince(8, Z_SAVED(m_v2DownSize)),
  zSince(8, Z_SAVED(m_bForceQuad)),
  zSince(9, Z_SAVED(m_v2UvCenter)))

Z_SERIALIZE_MEMBER_LIST_ELSE(zCDecalGo, ReportDamagedDecal)

void zCDecalGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Texture decal"_zl);
  meta->SetIcon("@ui\\decal-16.png"_zl);
  zSetClassCategory(meta, zGetRenderCategory());
  // The minor number matches the highest zSince in the member list; raise both together.
  meta->SetVersion(1, 9);
  meta->SetFlags(zMETA_CALLABLE, 0);  // the class offers script methods
  Z_META_METHOD(meta, zCDecalGo, Sc_SetDecalVisible, 0x78410e5, "Visible");
  Z_META_METHOD(meta, zCDecalGo, Sc_ToggleDecalVisibility, 0x78410e6);
  Z_META_METHOD(meta, zCDecalGo, Sc_ShowDecal, 0x78410e7);
  Z_META_METHOD(meta, zCDecalGo, Sc_HideDecal, 0x78410e8);
  Z_META_METHOD(meta, zCDecalGo, Sc_IsDecalVisible, 0x78410e9);
  meta->AddAdapter(new zCDecalGoSnap3dAdapter(), zCDecalGoSnap3dAdapter::GetStaticClassInfo(), nullptr, 0);
}

// 1.5707964 is 90 degrees about X, which carries local (0, 0, 1) to y = -sin 90 = -1. The cached
// matrix is not set here; Register does that.
zCDecalGo::zCDecalGo() { m_qRotation.SetFromEuler(zCVec3(1.5707964f, 0.0f, 0.0f)); }

zCDecalGo::~zCDecalGo() {
  // Unregister sets the node to null, so this runs only for a decal destroyed while its node still
  // exists.
  if (m_pNode) {
    if (zI3dGraphNode* parent = m_pNode->GetParent()) m_pNode->Detach(parent);
    delete m_pNode;
  }
}

// Bounds, drawing and the build of a registered decal read this cached matrix. Code that writes
// the position or rotation member directly, as a load does, leaves it out of date until the next
// call here.
void zCDecalGo::UpdateTransform() { zCMatrix4::SetRotationTranslation(GetRotation(), GetPosition(), m_mTransform); }

void zCDecalGo::SetPosition(const zCVec3& position) {
  m_v3Position = position;
  // The matrix must be refreshed before the rebuild, which reads it. A decal not yet registered
  // only stores its place; its mesh is built at PostRegister.
  UpdateTransform();
  if (IsRegistered()) RebuildMesh();
}

void zCDecalGo::SetRotation(const zCQuaternion& rotation) {
  m_qRotation = rotation;
  UpdateTransform();
  if (IsRegistered()) RebuildMesh();
}

// Builds from the bottom up, because each resource holds the one before it: material and mesh
// buffer go into a mesh, the mesh into a geometry, the geometry into the graphic object and that
// onto the node. The mesh buffer made here is the one RebuildMesh later finds by walking the same
// chain down.
void zCDecalGo::Register() {
  UpdateTransform();
  if (m_oTexture.IsNull()) m_oTexture.Release();
  // A missing texture is told once; the decal is built all the same, with no texture.
  else zBindCineResource(m_oTexture, zRESOURCE_DEFAULT_FLAGS | kDecalTextureOption);

  zGetMaterial(m_hMaterial, NewDecalResource(zCMaterial::GetStaticMetaClass()));
  if (zCMaterial* material = zMaterialOf(m_hMaterial)) {
    material->Lock();
    material->SetShaderName("u_DiffuseVxColor"_zl);
    material->m_oShaderParamOverrides.AddTextureParam(DecalDiffuseName())->Set(m_oTexture.GetHandle());
    // The alpha state is marked dirty only when the mode really changes.
    if (material->m_eAlphaMode != zMATERIAL_ALPHA_BLEND) {
      material->m_eAlphaMode = zMATERIAL_ALPHA_BLEND;
      material->m_uDirtyMask |= zMATERIAL_DIRTY_ALPHA;
    }
    material->Unlock();
  }
  // Zero tells PostRegister that a build is due and lets RebuildMesh take in a cooked mesh once.
  m_uBuildCount = 0;

  zGetMeshBuffer(m_hMeshBuffer, NewDecalResource(zCMeshBuffer::GetStaticMetaClass()), zRESOURCE_DEFAULT_FLAGS);
  if (zCMeshBuffer* buffer = zMeshBufferOf(m_hMeshBuffer)) buffer->m_oTriMesh.m_sDbgName.AssignJoin({"zCDecalGo"_zl, m_sGoName});
  zCResourceHandle meshHandle;
  zGetMesh(meshHandle, NewDecalResource(zCMesh::GetStaticMetaClass()), zRESOURCE_DEFAULT_FLAGS);
  if (zCMesh* mesh = zMeshOf(meshHandle)) {
    mesh->Lock();
    mesh->m_hMeshBuffer = m_hMeshBuffer;
    mesh->m_hMaterial = m_hMaterial;
    mesh->Unlock();
  }
  zGetGeometry(m_hGeometry, NewDecalResource(zCGeometry::GetStaticMetaClass()));
  auto* geometry = static_cast<zCGeometry*>(m_hGeometry.Peek());
  if (geometry) {
    geometry->m_vMeshes.AppendDefault() = meshHandle;
    geometry->UpdateBox();
  }

  m_pGraphicObject = new zCGraphic3dObject();
  if (geometry) {
    zCTResourceRef<zCGeometry> ref;
    ref.GetHandle() = m_hGeometry;
    m_pGraphicObject->AddGeometry(ref);
  }
  // Visibility may have been set, by ApplyState for example, while there was no graphic object;
  // the new object catches up here.
  if (m_pGraphicObject->IsVisible() != IsVisible()) m_pGraphicObject->SetVisible(IsVisible());
  m_pNode = new zCBasic3dGraphNode();
  m_pNode->AddObject(m_pGraphicObject);
  m_pNode->m_bCastsShadow = m_bCastsShadow;
  m_pNode->m_bReceivesShadow = m_bReceivesShadow;
  m_pNode->m_bSelfIllum = m_bSelfIllum;

  zCGameObject::Register();
  // Without a scene the node stays unattached, though it still exists and is still owned by the
  // decal.
  if (m_pScene) m_pNode->AttachTo(&m_pScene->m_oSceneGraph.m_oRoot);

  // An empty name, or one for which no pass is found, leaves the object without an override.
  m_pForcedPass = m_sForcePass.IsNotEmpty() ? zFindForcedRenderPass(m_sForcePass) : nullptr;
  if (m_pForcedPass) {
    m_oOverride.m_pForcedPass = m_pForcedPass;
    m_oOverride.m_uInUse = 1;
    m_pGraphicObject->SetMaterialOverride(0, &m_oOverride);
  }
}

void zCDecalGo::PostRegister() {
  zCGameObject::PostRegister();
  // The count is above 0 here only if the decal was built after Register, as by a move. That build
  // is enough for a decal that collects from its level, but one that collects from the scene is
  // built again.
  if (m_bUseScene || m_uBuildCount == 0) RebuildMesh();
}

void zCDecalGo::RebuildMesh() {
  // Follows geometry, mesh and buffer down to the triangles. If a link is missing it returns
  // without counting a build, so PostRegister can still ask for one.
  auto* geometry = static_cast<zCGeometry*>(m_hGeometry.Peek());
  const zCMesh* mesh = geometry && geometry->GetMeshCount() > 0 ? zMeshOf(geometry->GetMesh(0)) : nullptr;
  zCMeshBuffer* buffer = mesh ? zMeshBufferOf(mesh->m_hMeshBuffer) : nullptr;
  if (!buffer) return;
  // A decal loaded cooked keeps its mesh however it is moved, until it is unregistered.
  if (m_bHasCookedMesh && m_uBuildCount > 0) return;
  buffer->Lock();
  buffer->m_uDirtyStreams = 0xFFFFFFFFu;
  if (m_bHasCookedMesh) {
    zSTriangleMesh::ClearGeometry(buffer->m_oTriMesh);
    // The arrays are moved, not copied, so the cooked mesh can be used only once. The early return
    // above keeps a second call from replacing the shown mesh with the emptied one.
    buffer->m_oTriMesh.m_aVertices = static_cast<zCTArray<zSVertex>&&>(m_oCookedMesh.m_aVertices);
    buffer->m_oTriMesh.m_aTriangles = static_cast<zCTArray<zSTriangle>&&>(m_oCookedMesh.m_aTriangles);
    zSTriangleMesh::ClearGeometry(m_oCookedMesh);
  } else {
    BuildMesh(buffer->m_oTriMesh, false);
  }
  buffer->Unlock();
  if (m_pNode) {
    // Two switches hide a decal: the node is visible while the mesh has triangles, the graphic
    // object while the decal itself is set visible. Keeping them apart lets a decal that finds no
    // receiver reappear after a move without touching its own visibility. The boxes are left alone
    // when there is nothing to enclose.
    const bool shown = buffer->m_oTriMesh.GetNbTriangles() > 0;
    if (shown) {
      geometry->UpdateBox();
      if (m_pGraphicObject) m_pGraphicObject->UpdateBox();
    }
    if (m_pNode->IsVisible() != shown) {
      m_pNode->SetVisible(shown);
      m_pNode->SetDirty();
    }
  }
  ++m_uBuildCount;
}

// Fills the frame, gathers triangles from the receivers into out, then tries the quad. A true
// result with an empty out means the decal is valid but nothing received it. It changes no state
// of the decal itself, so a save can call it on one that is not registered.
bool zCDecalGo::BuildMesh(zSTriangleMesh& out, bool cooking, bool boxReject) {
  zSTriangleMesh::ClearGeometry(out);
  zSDecalFrame f;
  f.w = HalfWidth();
  f.h = HalfHeight();
  f.depth = m_fDepth;
  f.offset = m_fDecalOffset;
  // Three unit normals tilted by t from facing the decal give -3 * cos t. The default 5 degrees
  // makes the limit -3 * (1 - 0.087) = -2.74, which admits tilts up to about 24 degrees. A larger
  // angle admits more: at 90 degrees the limit is 0 and whatever faces the decal passes.
  f.threshold = -3.0f * (1.0f - std::sin(m_fIncidenceAngle));
  // The down-size factor narrows the texture window and, through HalfWidth and HalfHeight, the
  // rectangle. A factor of 0.5 around the centre 0.5 gives 0.25 to 0.75 on half the width, so the
  // texture is cropped and keeps its scale.
  f.uMin = m_v2UvCenter.m_fX - m_v2DownSize.m_fX * 0.5f;
  f.uMax = m_v2UvCenter.m_fX + m_v2DownSize.m_fX * 0.5f;
  f.vMin = m_v2UvCenter.m_fY - m_v2DownSize.m_fY * 0.5f;
  f.vMax = m_v2UvCenter.m_fY + m_v2DownSize.m_fY * 0.5f;
  // The cached matrix may be out of date on a decal that is not registered, so it is worked out
  // afresh there.
  if (IsRegistered()) f.world = m_mTransform;
  else zCMatrix4::SetRotationTranslation(GetRotation(), GetPosition(), f.world);
  f.zAxis = f.world.GetRow(2);
  // The texture coordinates divide by twice w and h, which must therefore not come near 0.
  // Negative sizes pass; the reordering of the halves below copes with them.
  if (std::fabs(f.w) < 0.01f || std::fabs(f.h) < 0.01f || !(f.depth > 0.0f)) return false;
  zCMatrix4::Invert(f.world, f.toLocal);
  f.worldBox = WorldDecalBox(f.world, f.w, f.h, f.depth);
  f.colour = m_cColor;
  f.modulate = m_bModulateColor;
  const zCVec2 c0(-f.w, -f.h), c1(-f.w, f.h), c2(f.w, f.h), c3(f.w, -f.h);
  f.halves[0][0] = c0, f.halves[0][1] = c1, f.halves[0][2] = c2;
  f.halves[1][0] = c0, f.halves[1][1] = c2, f.halves[1][2] = c3;
  // As listed, the corners run clockwise for positive sizes: with w = h = 1 both halves give -4
  // and are turned round. Negative sizes can give the other order, so the sign is tested instead
  // of assumed.
  for (auto& half : f.halves) MakeCounterClockwise(half[0], half[1], half[2]);

  // A decal in no scene (a level saved cooked without being registered) collects from its level.
  const zCGoArray& candidates =
      m_bUseScene && m_pScene ? m_pScene->GetObjects() : GetScopeObjects("level"_zl);
  for (zCGameObject* candidate : candidates) {
    if (!candidate || !candidate->GetMetaClass()->IsKindOf(zCStaticMeshGO::GetStaticMetaClass())) continue;
    auto& receiver = static_cast<zCStaticMeshGO&>(*candidate);
    if (!receiver.m_bReceivesDecals || receiver.m_oGeometryCpt.m_oGeometryRef.IsNull()) continue;
    // Declared inside the loop, so that a geometry fetched for cooking is held for one receiver at
    // a time.
    zCResourceHandle fetched;
    const zCGeometry* geometry = ReceiverGeometry(receiver, cooking, fetched);
    if (!geometry || geometry->GetMeshCount() == 0) continue;
    zCMatrix4 S, R;
    zCMatrix4::SetScaleRotationTranslation(receiver.GetScale(), receiver.GetRotation(), receiver.GetPosition(), S);
    zCMatrix4::SetRotationTranslation(receiver.GetRotation(), receiver.GetPosition(), R);
    for (zUInt32 i = 0; i < geometry->GetMeshCount(); ++i) {
      const zCMesh* mesh = zMeshOf(geometry->GetMesh(i));
      const zCMeshBuffer* buffer = mesh ? zMeshBufferOf(mesh->m_hMeshBuffer) : nullptr;
      if (!buffer) continue;
      if (boxReject) {
        zCBox3 meshBox;
        // Both boxes are in world space, and meshes that miss the decal's box are skipped before
        // their triangles are looked at.
        zCBox3::Transform(S, buffer->m_oBounds, meshBox);
        if (!meshBox.Overlaps(f.worldBox)) continue;
      }
      CollectTriangles(f, buffer->m_oTriMesh, S, R, out);
    }
  }
  // Runs after the last receiver, because the plane test must see the triangles of them all.
  // Modulated decals are left out: the quad carries one colour and would lose those taken from the
  // source vertices.
  if (!m_bModulateColor && out.GetNbTriangles() > 0) ReplaceByQuad(f, m_bForceQuad, out);
  // Comes last, since the quad step may have replaced the vertices.
  zSTriangleMesh::ComputeTangents(out);
  return true;
}

void zCDecalGo::Unregister() {
  if (m_pNode) {
    // The object is taken off the node before it is deleted, so the node does not hold a dead
    // pointer while it is detached and deleted in turn.
    m_pNode->RemoveObject(m_pGraphicObject);
    delete m_pGraphicObject;
    if (zI3dGraphNode* parent = m_pNode->GetParent()) m_pNode->Detach(parent);
    delete m_pNode;
  }
  // Null pointers mark the decal as having nothing to show: SetVisible, RebuildMesh and the
  // destructor test them.
  m_pGraphicObject = nullptr;
  m_pNode = nullptr;
  m_pForcedPass = nullptr;
  m_oOverride.m_pForcedPass = nullptr;
  m_hGeometry.Release();
  m_bHasCookedMesh = false;
  zCGameObject::Unregister();
}

void zCDecalGo::SetVisible(bool visible) {
  // The base call records the wish even when there is no graphic object; Register applies it to
  // the next one.
  zCGameObject::SetVisible(visible);
  if (!m_pGraphicObject || m_pGraphicObject->IsVisible() == visible) return;
  // The object recomputes its node's box and marks the node changed when it sits on one.
  m_pGraphicObject->SetVisible(visible);
}

void zCDecalGo::GetBounds(zSBounds& bounds) const {
  bounds.m_m4Transform = m_mTransform;
  bounds.m_oBox = kBoundsBox;
}

void zCDecalGo::DrawDiagonals(zIDebugDrawer& drawer, const zSDrawParams& params) const {
  const zFloat w = HalfWidth(), h = HalfHeight();
  zCVec3 a, b, c, d;
  zCMatrix4::TransformPoint(a, zCVec3(-w, -h, 0.0f), m_mTransform);
  zCMatrix4::TransformPoint(b, zCVec3(w, h, 0.0f), m_mTransform);
  zCMatrix4::TransformPoint(c, zCVec3(-w, h, 0.0f), m_mTransform);
  zCMatrix4::TransformPoint(d, zCVec3(w, -h, 0.0f), m_mTransform);
  drawer.DrawLine(a, b, params);
  drawer.DrawLine(c, d, params);
}

void zCDecalGo::DrawDebug(zIDebugDrawer& drawer) {
  DrawDiagonals(drawer, zSDrawParams::zSDrawParamsDefault);
  const zCVec3 position = GetPosition();
  // This arrow has the length of the matrix row, 1, whatever the depth; DrawSelection draws the
  // one that shows the depth.
  drawer.DrawArrow(position, position + m_mTransform.GetRow(2), zCColor(1.0f, 1.0f, 1.0f, 1.0f), 0.3f, 1.0f,
                   zSDrawParams::zSDrawParamsDefault);
}

void zCDecalGo::DrawSelection(zIDebugDrawer& drawer, const zSGoDrawParams& params) {
  zCGameObject::DrawSelection(drawer, params);
  const zCColor white(1.0f, 1.0f, 1.0f, 1.0f);
  if (params.m_bSelected || params.m_bHovered) {
    zSDrawParams box;
    box.m_bWireframe = 1;
    box.m_cColor = params.m_cColor;
    box.m_fWidth = 1.0f;
    // Identity, because DrawDiagonals passes points already in world space. The box call beside it
    // takes local corners and gets the decal's matrix separately.
    box.m_m4Transform = zCMatrix4::Identity;
    const zFloat w = HalfWidth(), h = HalfHeight();
    drawer.DrawBoxCornersAt(zCVec3(-w, -h, 0.0f), zCVec3(w, h, m_fDepth), m_mTransform, box);
    DrawDiagonals(drawer, box);
    const zCMeshBuffer* buffer = zMeshBufferOf(m_hMeshBuffer);
    if (buffer && !m_oTexture.GetHandle().IsEmpty()) {
      zCVec3 zAxis;
      zCQuaternion::Rotate(zAxis, zCVec3(0.0f, 0.0f, 1.0f), GetRotation());
      zSDebugText text;
      text.m_sText.Format("%u tris", buffer->m_oTriMesh.GetNbTriangles());
      text.m_v3Position = GetPosition() + zAxis * 0.25f;
      text.m_fSize = 1.0f;
      text.m_cColor = white;
      drawer.DrawTextRef(text, zCTResourceRef<zCFont>());
      zCMatrix4 lifted;
      // The mesh is already in world space, so the matrix holds only a small shift against the
      // decal's Z axis, by the decal offset.
      zCMatrix4::SetTranslationMatrix(lifted, -(zAxis * m_fDecalOffset));
      zSDrawParams mesh;
      mesh.m_bDepthWrite = 0;
      // Without the depth test the half-transparent tint also shows where other geometry lies in
      // front of the decal.
      mesh.m_bDepthTest = 0;
      mesh.m_bAlphaBlend = 1;
      mesh.m_bWireframe = 0;
      mesh.m_cColor = zCColor(params.m_cColor.m_fR, params.m_cColor.m_fG, params.m_cColor.m_fB, 0.5f);
      mesh.m_fWidth = 1.0f;
      drawer.DrawTriangleMeshAt(buffer->m_oTriMesh, lifted, mesh);
    }
  }
  const zCVec3 position = GetPosition();
  const zCVec3 zAxis = m_mTransform.GetRow(2);
  drawer.DrawArrow(position, position + zAxis * 0.3f, white, 0.3f, 1.0f, zSDrawParams::zSDrawParamsDefault);
  drawer.DrawArrow(position, position + zAxis * m_fDepth, white, 0.3f, 1.0f, zSDrawParams::zSDrawParamsDefault);
}

zCMetaClass* zCDecalGo::GetStateMetaClass() const { return zCDecalGoState::GetStaticMetaClass(); }

void zCDecalGo::SaveState(zISerializable* state) {
  // A state of another class, or null, fails the cast and is ignored; ApplyState does the same.
  if (auto* saved = dynamic_cast<zCDecalGoState*>(state)) saved->m_bVisible = IsVisible();
}

void zCDecalGo::ApplyState(zISerializable* state) {
  // Goes through SetVisible so that an existing graphic object follows; before Register the value
  // is just kept.
  if (auto* saved = dynamic_cast<zCDecalGoState*>(state)) SetVisible(saved->m_bVisible);
}

// ---------------------------------------------------------------------------------------------------
// Snap adapter

zBool zCDecalGoSnap3dAdapter::GetSnapPoint(const zCMetaElementRef& e, zCVec3& out) {
  // Reads the stored position, not the cached matrix, so it is also right for a decal that is not
  // registered. The element must refer to a zCDecalGo.
  out = zElementValueAs<zCDecalGo>(e).GetPosition();
  return true;
}
