#include "engine/scene/zCollisionMesh.h"

#include "common/files/zResourceImporter.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zSerializer.h"
#include "engine/scene/zPhysicInterfaces.h"

namespace {
zCTResourceManager<zCCollisionMesh> g_oCollisionMeshes;
}  // namespace

void zCCollisionMesh::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Collision mesh"_zl);
  meta->SetIcon("@ui\\icon_colmesh.png"_zl);
}

namespace {

bool SaveCollisionShape(zISerializer& s, zCCollisionShape& shape) {
  zUInt32 type = shape.m_uType;
  if (!zSerializeUIntMember(s, type, "uShapeType")) return false;
  if (!zSerializeRecordMember(s, shape.m_m4Frame)) return false;
  if (type == zCCollisionShape::kBoxType) return zSerializeRecordMember(s, static_cast<zCCollisionShapeBox&>(shape).m_b3Box);
  // At the shape's own level, not one deeper.
  return static_cast<zCCollisionShapeMesh&>(shape).m_oMesh.Serialize(s);
}

// Reads one shape and appends it only when it was read whole.
bool LoadCollisionShape(zISerializer& s, zCCollisionShapeList& shapes) {
  zUInt32 type = 0;
  if (!zSerializeUIntMember(s, type, "uShapeType")) return false;
  zCMatrix4 frame = zCMatrix4::Identity;
  if (!zSerializeRecordMember(s, frame)) return false;
  if (type == zCCollisionShape::kBoxType) {
    zCBox3 box;
    if (!zSerializeRecordMember(s, box)) return false;
    zCCollisionShapeList::AddBox(shapes, &box).m_m4Frame = frame;
    return true;
  }
  // Any other type word is a mesh: there have only ever been the two kinds.
  zSTriangleMesh mesh;
  if (!mesh.Serialize(s)) return false;
  zCCollisionShapeList::AddMesh(shapes, frame, mesh);
  return true;
}

}  // namespace

// Not a member list: the shapes are a counted chain, each saved and made by its own kind.
bool zCCollisionMesh::Serialize(zISerializer& serializer) {
  zUInt32 count = m_oShapes.m_uCount;
  if (!zSerializeUIntMember(serializer, count, "uShapeCount")) return false;
  if (serializer.IsSaving()) {
    for (zCCollisionShape* shape = m_oShapes.m_pFirst; shape; shape = shape->m_pNext) {
      if (!SaveCollisionShape(serializer, *shape)) return false;
    }
    return true;
  }
  for (zUInt32 i = 0; i < count; ++i) {
    if (!LoadCollisionShape(serializer, m_oShapes)) return false;
  }
  return true;
}

bool zCCollisionMesh::LoadFromSource() {
  // A damaged cooked copy leaves the stand-in cube before the source is read: the mesh is the file's
  // shapes alone.
  zCCollisionShapeList::Clear(m_oShapes);
  return zLoadResourceCache(GetRef(), GetStaticMetaClass(), this);
}

void zCCollisionMesh::MakeDefault() {
  zIResource::MakeDefault();
  zCCollisionShapeList::Clear(m_oShapes);
  const zCBox3 cube(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f);
  zCCollisionShapeList::AddBox(m_oShapes, &cube);
}

void zCCollisionMesh::Unload() {
  zIResource::Unload();
  zCCollisionShapeList::Clear(m_oShapes);
}

zInt32 zCCollisionMesh::Prepare() {
  if (m_uLoadFlags & kBoundsOnly) {
    zCBox3 bounds = zCBox3::Empty;
    for (const zCCollisionShape* shape = m_oShapes.m_pFirst; shape; shape = shape->m_pNext) shape->AddWorldBox(bounds);
    zCCollisionShapeList::Clear(m_oShapes);
    zCCollisionShapeList::AddBox(m_oShapes, &bounds);
  }
  zIPhysicModule* module = zGetPhysicModule();
  if (!module) return 0;
  zPtr handle = 0;
  const zInt32 answer = module->CreateCollisionObject(m_oShapes, &handle);
  m_hCollisionObject = handle;
  return answer;
}

zInt32 zCCollisionMesh::Release() {
  const zPtr handle = m_hCollisionObject;
  m_hCollisionObject = 0;
  zIPhysicModule* module = zGetPhysicModule();
  return module ? module->ReleaseCollisionObject(handle) : 0;
}
