/*
 * Builds the graphic objects of run bodies from resource references, binding a reference that is
 * not bound yet. zVhHangMesh adds its mesh to the given node, while zVhMakeBody only returns the
 * body and leaves hanging it to the caller.
 */
#include "game/run/zVhEntityMeshes.h"

#include "engine/particles/zAnimGraphic3dObject.h"
#include "engine/render/zMaterialOverride.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "engine/scene3d/zAnimDictionnary.h"
#include "engine/scene3d/zAnimation.h"
#include "engine/scene3d/zSkeleton.h"

zCGraphic3dObject* zVhHangMesh(zCBasic3dGraphNode* pNode, zCTResourceRef<zCGeometry>& geometry,
                               zCTResourceRef<zCMaterial>& material, zCMaterialOverride& materialOverride) {
  if (!pNode || geometry.IsNull()) return nullptr;
  if (!geometry.IsBound()) geometry.Bind();
  auto* mesh = new zCGraphic3dObject(geometry);
  if (!material.IsNull()) {
    if (!material.IsBound()) material.Bind();
    materialOverride.m_hMaterial = material.GetHandle();
    // A material that yields an empty handle turns the override off, and the mesh then keeps the
    // materials it came with. When no material is named, the override stays as the caller left it
    // and is applied if in use.
    materialOverride.m_uInUse = materialOverride.m_hMaterial.IsEmpty() ? 0 : 1;
  }
  if (materialOverride.m_uInUse) {
    for (zUInt32 i = 0; i < zCGraphic3dObject::kOverrideCount; ++i) mesh->SetMaterialOverride(i, &materialOverride);
  }
  pNode->AddObject(mesh);
  return mesh;
}

zCGraphic3dObject* zVhMakeBody(zCTResourceRef<zCGeometry>& geometry, zCAnimDictionnary& animations, bool& bAnimated,
                               zCResourceHandle& hStatic) {
  // Settled on every path, whereas hStatic is written only for an animated body, so callers should
  // read it only when this comes back true.
  bAnimated = false;
  if (geometry.IsNull()) return nullptr;
  if (!geometry.IsBound()) geometry.Bind();
  const zCGeometry* loaded = geometry.Peek();
  const auto* skeleton = loaded ? static_cast<const zCSkeleton*>(loaded->GetSkeleton().Peek()) : nullptr;
  // A skeleton without bones counts as none, and so does geometry that has not loaded.
  bAnimated = skeleton && skeleton->GetBoneCount() > 0;
  if (!bAnimated) return new zCGraphic3dObject(geometry);
  auto* body = new zCAnimGraphic3dObject();
  body->AddGeometry(geometry);
  // Without its "Static" animation a body rests in its bind pose.
  hStatic = animations.Find("Static"_zl);
  if (auto* animation = static_cast<zCAnimation*>(hStatic.Peek())) body->Play(animation, true);
  return body;
}
