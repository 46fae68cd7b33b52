#include "engine/scene3d/zGeometry.h"

#include "common/files/zResourceImporter.h"

void zCGeometry::StaticConstructor(zCMetaClass* meta) { meta->SetLabel("Geometry"_zl); }

bool zCGeometry::LoadFromSource() { return zLoadResourceCache(GetRef(), GetStaticMetaClass(), this); }

bool zHasLoadedContent(zCTResourceRef<zCGeometry>& ref) {
  const zIResource* resource = ref.GetHandle().Peek();
  return resource && resource->IsLoaded() && !resource->HoldsDefaultContent();
}

zCGraphic3dObject::zCGraphic3dObject(const zCTResourceRef<zCGeometry>& geometry) { AddGeometry(geometry); }

void zCGraphic3dObject::AddGeometry(const zCTResourceRef<zCGeometry>& geometry) {
  // The copy constructor shares the resource; appending through it keeps the handle.
  ::new (m_aGeometries.InsertAt(m_aGeometries.GetCount())) zCTResourceRef<zCGeometry>(geometry);
}

void zCGraphic3dObject::RemoveGeometry(const zCTResourceRef<zCGeometry>& geometry) {
  const zCGeometry* resource = geometry.Peek();
  for (zUInt32 i = 0; i < m_aGeometries.GetCount(); ++i) {
    if (m_aGeometries[i].Peek() != resource) continue;
    m_aGeometries.RemoveAt(i);
    return;
  }
}
