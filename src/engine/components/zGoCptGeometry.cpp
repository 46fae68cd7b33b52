/*
 * Turns a geometry reference into a drawable object on a scene graph node while the component is
 * registered. Register binds the resources, Build creates the object and node from the component's
 * fields, ApplyMaterials gives the object its override records, and the owner's placement then
 * goes to the node. Setters that keep a field store it even without a node, so Build picks it up
 * later. A component whose UVs slide also joins the scene's shared updater, which steps it until
 * Unregister leaves it and deletes the object and node.
 */
#include "engine/components/zGoCptGeometry.h"

#include "common/math/zDebugDrawer.h"
#include "common/math/zDrawParams.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/components/zGoCptSharedUpdater.h"
#include "engine/game/zGameScene.h"
#include "engine/game/zGoPtr.h"
#include "engine/glengine/zGlEngine.h"
#include "engine/particles/zAnimGraphic3dObject.h"
#include "engine/render/zMesh.h"
#include "engine/render/zMeshBuffer.h"
#include "engine/render/zRenderLayer.h"
#include "engine/render/zRenderTarget.h"
#include "engine/render/zShaderParam.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "engine/scene3d/zSceneGraph.h"
#include "engine/scene3d/zSkeleton.h"

namespace {

using zTGeometrySliders = zTGoCptSharedUpdater<zCGoCptGeometry, &zCGoCptGeometry::StepUvSlide>;

// Files before 1.8 stored one uniform scale.
bool ReadGeometryUniformScale(zISerializer& serializer, zCGoCptGeometry& component) {
  zFloat scale = 1.0f;
  if (!zSerializeMemberValue(serializer, scale, "m_fScale")) return false;
  // The one factor goes to all three axes, so a stored 2 becomes (2, 2, 2). The component's scale
  // is only written once the read has succeeded.
  component.m_v3Scale = zCVec3(scale, scale, scale);
  return true;
}

// Files of 1.4 and 1.5 linked a material library object that nothing reads any more.
bool ReadGeometryMaterialLibrary(zISerializer& serializer, zCGoCptGeometry& component) {
  // Both values are read into locals and dropped; the read is still needed to bring the serializer
  // to the fields that follow.
  zCTGoPtr<zCGameObject> library(&component, 0);
  zCString name;
  return library.Serialize(serializer) && zSerializeMemberValue(serializer, name, "sMaterialLibraryName");
}

bool SerializeGeometryRef(zISerializer& serializer, zCGoCptGeometry& component) {
  return zSerialize(serializer, component.m_oGeometryRef);
}
bool SerializeFirstOverride(zISerializer& serializer, zCGoCptGeometry& component) {
  return zSerialize(serializer, component.m_oOverrideMat[0]);
}
// Slots from 1 up have a step of their own because a 1.5 file holds slot 0 alone.
bool SerializeOtherOverrides(zISerializer& serializer, zCGoCptGeometry& component) {
  for (zUInt32 i = 1; i < zCGoCptGeometry::kOverrideCount; ++i) {
    if (!zSerialize(serializer, component.m_oOverrideMat[i])) return false;
  }
  return true;
}

// The name of the "UvSlide" shader parameter, hashed once per process.
const zSShaderParamName& UvSlideName() {
  static const zSShaderParamName s_oName = zMakeShaderParamName("UvSlide"_zl);
  return s_oName;
}

}  // namespace

// Null when the engine is not a zGlEngine, or has no main view or no layers yet; ApplyMaterials
// then forces no pass.
zCRenderPass* zFindForcedRenderPass(const zCStringView& path) {
  auto* engine = dynamic_cast<zGlEngine*>(zGetEngine());
  const zCGfxView* view = engine ? engine->GetMainView() : nullptr;
  return view && view->m_pLayers ? zFindChildByPath(*view->m_pLayers, path) : nullptr;
}

Z_MEMBER_LIST(zCGoCptGeometry,
  Z_STEP(SerializeGeometryRef),
  zSince(1, zOnlyBefore(8, Z_STEP(ReadGeometryUniformScale))),
  zSince(8, Z_SAVED(m_v3Scale)),
  zSince(2, Z_SAVED(m_bCastsShadow)),
  zSince(2, Z_SAVED(m_bReceivesShadow)),
  zSince(2, Z_SAVED(m_bSelfIllum)),
  zSince(2, Z_SAVED(m_sForcePass)),
  zSince(3, Z_SAVED(m_v2UvSlideSpeed)),
  zSince(4, zOnlyBefore(6, Z_STEP(ReadGeometryMaterialLibrary))),
  zSince(5, Z_STEP(SerializeFirstOverride)),
  zSince(6, Z_STEP(SerializeOtherOverrides)),
  zSince(7, Z_SAVED(m_bNoLightCulling)),
  zSince(8, Z_SAVED(m_bConstrainToUniformScale)),
  zSince(9, Z_SAVED(m_bGoRestrictsToUniformScale)),
  zSince(10, Z_SAVED(m_bUiGeometryVisible)))
Z_SERIALIZE_MEMBER_LIST(zCGoCptGeometry)

void zCGoCptGeometry::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Geometry component"_zl);
  meta->SetIcon("@ui\\icon_geometry.png"_zl);
  meta->SetVersion(1, 10);
  zDeclareMemberList(meta, GetMemberList());
}

zCGoCptGeometry::~zCGoCptGeometry() {
  // Records and references go with the members; object and node belong to the registration.
}

// Shows the file name without its folders: "models\Tree.FBX" becomes "Tree". Without a reference
// the base component's name is used.
zCString zCGoCptGeometry::GetDisplayName() const {
  if (m_oGeometryRef.IsNull()) return zCGoComponent::GetDisplayName();
  const zCString& stream = m_oGeometryRef.m_sStream;
  zUInt32 start = 0;
  for (zUInt32 i = 0; i < stream.GetLength(); ++i) {
    if (stream.GetText()[i] == '\\' || stream.GetText()[i] == '/') start = i + 1;
  }
  // Every ".fbx" goes, whatever its letter case.
  const zSz text = stream.GetText();
  const zUInt32 length = stream.GetLength();
  const auto isFbxAt = [&](zUInt32 i) {
    static const char kFbx[] = ".fbx";
    // The index is below the length at every call, so this unsigned subtraction cannot wrap.
    if (length - i < 4) return false;
    for (zUInt32 k = 0; k < 4; ++k) {
      char c = text[i + k];
      if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
      if (c != kFbx[k]) return false;
    }
    return true;
  };
  zCString out;
  for (zUInt32 i = start; i < length;) {
    if (isFbxAt(i)) {
      // The scan goes on after the match, so an extension in the middle goes too: "a.fbx_b"
      // becomes "a_b".
      i += 4;
      continue;
    }
    out.AppendChar(text[i]);
    ++i;
  }
  return out;
}

void zCGoCptGeometry::Register() {
  zCGoComponent::Register();
  if (m_oGeometryRef.IsNull()) return;
  m_oGeometryRef.Bind();
  // A name that yields no geometry of its own (a missing file gets the default stand-in) shows
  // nothing, as an empty reference does.
  if (!zHasLoadedContent(m_oGeometryRef)) m_oGeometryRef.Release();
  zCGeometry* geometry = m_oGeometryRef.Peek();
  const zUInt32 meshes = geometry ? geometry->GetMeshCount() : 0;
  for (zUInt32 i = 0; i < kOverrideCount; ++i) {
    // Entries past the geometry's meshes are cleared in the saved data too.
    if (i >= meshes) m_oOverrideMat[i].SetNull();
    else if (!m_oOverrideMat[i].IsNull()) m_oOverrideMat[i].Bind();
  }
  // Without a mesh there is neither object nor node, and ApplyMaterials returns at its first test.
  if (geometry && meshes > 0) Build(*geometry);
  ApplyMaterials();
  if (m_pNode) {
    if (m_pOwner) {
      m_pNode->SetPosition(m_pOwner->GetPosition());
      SetNodeRotation(m_pOwner->GetRotation());
    }
  }
}

void zCGoCptGeometry::Build(zCGeometry& geometry) {
  // Only a skeleton with at least one bone calls for the animated object; one with no bones is
  // drawn as a static geometry.
  const zCSkeleton* skeleton = static_cast<const zCSkeleton*>(geometry.GetSkeleton().Peek());
  m_bAnimated = skeleton && skeleton->GetBoneCount() > 0;
  m_pGraphicObject = m_bAnimated ? new zCAnimGraphic3dObject() : new zCGraphic3dObject();
  m_pNode = new zCBasic3dGraphNode();
  // An override graph wins over the scene's own. With neither, the node is still built but has no
  // parent.
  zCSceneGraph* graph = m_pSceneGraphOverride ? m_pSceneGraphOverride : m_pScene ? &m_pScene->m_oSceneGraph : nullptr;
  if (graph) m_pNode->AttachTo(&graph->m_oRoot);
  m_pNode->SetDirty();
  m_pNode->m_v3Scale = m_v3Scale;
  m_pGraphicObject->AddGeometry(m_oGeometryRef);
  // Done before the object sits on the node, and skipped when the object already has the wanted
  // visibility.
  if (m_pGraphicObject->IsVisible() != m_bVisible) m_pGraphicObject->SetVisible(m_bVisible);
  m_pNode->AddObject(m_pGraphicObject);
  m_pNode->m_bSelfIllum = m_bSelfIllum;
  m_pNode->m_bCastsShadow = m_bCastsShadow;
  m_pNode->m_bReceivesShadow = m_bReceivesShadow;
  m_pNode->m_bNoLightCulling = m_bNoLightCulling;
}

void zCGoCptGeometry::ApplyMaterials() {
  if (!m_pGraphicObject) return;
  // Cleared first, so that a pass name emptied since the last call also drops the pass.
  m_pForcedPass = nullptr;
  if (m_sForcePass.IsNotEmpty()) {
    m_pForcedPass = zFindForcedRenderPass(m_sForcePass);
  }
  for (zUInt32 i = 0; i < kOverrideCount; ++i) {
    zCMaterialOverride& record = m_aoOverrides[i];
    record.m_pForcedPass = m_pForcedPass;
    // An external material wins over the component's own, and a slot with neither lets go of the
    // handle an earlier call left. The external array is indexed over all kOverrideCount slots, so
    // it must be at least that long.
    if (m_pExternalMaterials && !m_pExternalMaterials[i].IsNull()) record.m_hMaterial = m_pExternalMaterials[i].GetHandle();
    else if (m_oOverrideMat[i].IsNull()) record.m_hMaterial.Release();
    else record.m_hMaterial = m_oOverrideMat[i].GetHandle();
    // A forced pass, a vertex or pixel parameter or a material is each enough to use the record.
    // Otherwise the object gets null for the slot, which takes back an override set earlier.
    const bool inUse = record.m_pForcedPass || !record.m_oVxParams.UiGetParams().IsEmpty() ||
                       !record.m_oPxParams.UiGetParams().IsEmpty() || !record.m_hMaterial.IsEmpty();
    record.m_uInUse = inUse ? 1 : 0;
    m_pGraphicObject->SetMaterialOverride(i, inUse ? &record : nullptr);
  }
  if (!m_pUvSlide && SlidesUvs()) {
    m_pUvSlide = m_aoOverrides[0].m_oVxParams.AddVec2Param(UvSlideName());
    m_pUvSlide->Set(zCVec2(0.0f, 0.0f));
  }
  // The flag keeps repeated calls from joining twice, and tells Unregister whether there is
  // anything to leave.
  if (SlidesUvs() && !m_bUvSlideLinked && m_pScene) {
    zTGeometrySliders::Join(*m_pScene, this);
    m_bUvSlideLinked = true;
  }
}

// The offset comes from the absolute time and is not accumulated: a speed of 0.5 at time 4 gives
// 2. Changing the speed to 1 at that moment makes the offset jump to 4. A component that stops
// sliding stays joined, and its step does nothing.
void zCGoCptGeometry::StepUvSlide(const zSTimePair* time) {
  if (!m_pGraphicObject || !m_pUvSlide || !SlidesUvs()) return;
  m_pUvSlide->Set(zCVec2(m_v2UvSlideSpeed.m_fX * time->m_fTime, m_v2UvSlideSpeed.m_fY * time->m_fTime));
}

void zCGoCptGeometry::Unregister() {
  if (m_pNode) {
    // The component owns the object, so it is taken off the node and deleted before the node is.
    // Build puts one object on the node, hence only the first is handled.
    if (m_pNode->GetObjectCount() != 0) {
      zI3dObject* object = m_pNode->GetFirstObject();
      m_pNode->RemoveObject(object);
      delete object;
    }
    // Detached before the delete, so the parent is not left with a pointer to a dead node.
    if (zI3dGraphNode* parent = m_pNode->GetParent()) m_pNode->Detach(parent);
    delete m_pNode;
    m_pNode = nullptr;
  }
  m_oGeometryRef.Release();
  // Already deleted above through the node; only the pointer is left to clear.
  m_pGraphicObject = nullptr;
  if (m_bUvSlideLinked) {
    m_bUvSlideLinked = false;
    if (m_pScene) zTGeometrySliders::Leave(*m_pScene, this);
  }
  for (zCTResourceRef<zCMaterial>& material : m_oOverrideMat) material.Release();
  zCGoComponent::Unregister();
}

// Draws each mesh as a wireframe at the node's world matrix, in the colour given. False means that
// nothing was selected, hovered, visible or built; meshes without a buffer are passed over and the
// result is still true.
bool zCGoCptGeometry::DrawSelection(zIDebugDrawer& drawer, const zSGoDrawParams& params) {
  if (!params.m_bSelected && !params.m_bHovered) return false;
  zCGeometry* geometry = m_oGeometryRef.Peek();
  if (!m_bVisible || !m_pNode || !geometry) return false;
  zSDrawParams draw = zSDrawParams::zSDrawParamsDefault;
  draw.m_bWireframe = 1;
  draw.m_cColor = params.m_cColor;
  draw.m_fWidth = 1.0f;
  for (zUInt32 i = 0; i < geometry->GetMeshCount(); ++i) {
    const zCMesh* mesh = zMeshOf(geometry->GetMesh(i));
    const zCMeshBuffer* buffer = mesh ? zMeshBufferOf(mesh->m_hMeshBuffer) : nullptr;
    if (buffer) drawer.DrawTriangleMeshAt(buffer->m_oTriMesh, m_pNode->GetWorldMatrix(), draw);
  }
  return true;
}

// Before registration only the field changes, and Build copies it to the node. A live node must
// also be marked dirty, as its scale is written directly.
void zCGoCptGeometry::SetScale(const zCVec3& scale) {
  m_v3Scale = scale;
  if (!m_pNode) return;
  m_pNode->m_v3Scale = scale;
  m_pNode->SetDirty();
}

void zCGoCptGeometry::SetVisible(bool visible) {
  if (visible == m_bVisible) return;
  m_bVisible = visible;
  // The object recomputes its node's box and marks it dirty when it sits on one.
  if (m_pGraphicObject && m_pGraphicObject->IsVisible() != visible) m_pGraphicObject->SetVisible(visible);
}

void zCGoCptGeometry::SetSelfIllum(bool selfIllum) {
  m_bSelfIllum = selfIllum;
  if (m_pNode) m_pNode->m_bSelfIllum = selfIllum;
}

void zCGoCptGeometry::SetNoLightCulling(bool noLightCulling) {
  m_bNoLightCulling = noLightCulling;
  if (m_pNode && m_pNode->m_bNoLightCulling != noLightCulling) m_pNode->m_bNoLightCulling = noLightCulling;
}

// Takes no value: the caller changes m_bCastsShadow first, then calls this to bring a live node
// into line.
void zCGoCptGeometry::ApplyCastsShadow() {
  if (m_pNode && m_pNode->m_bCastsShadow != m_bCastsShadow) m_pNode->m_bCastsShadow = m_bCastsShadow;
}

void zCGoCptGeometry::ApplyReceivesShadow() {
  if (m_pNode && m_pNode->m_bReceivesShadow != m_bReceivesShadow) m_pNode->m_bReceivesShadow = m_bReceivesShadow;
}

// X decides: (2, 3, 4) becomes (2, 2, 2), and the former Y and Z are lost.
void zCGoCptGeometry::ApplyUniformScale() {
  m_v3Scale.m_fY = m_v3Scale.m_fX;
  m_v3Scale.m_fZ = m_v3Scale.m_fX;
  SetScale(m_v3Scale);
}

// Lifting the constraint leaves the scale as it stands.
void zCGoCptGeometry::SetConstrainToUniformScale(bool constrain) {
  m_bConstrainToUniformScale = constrain;
  if (constrain) ApplyUniformScale();
}

// The restriction switches the component's own constraint on, but ending it does not switch that
// off again.
void zCGoCptGeometry::SetGoRestrictsToUniformScale(bool restricts) {
  m_bGoRestrictsToUniformScale = restricts;
  if (restricts && !m_bConstrainToUniformScale) SetConstrainToUniformScale(true);
}

void zCGoCptGeometry::SetNodeRotation(const zCQuaternion& rotation) {
  if (!m_pNode) return;
  m_pNode->m_qRotation = rotation;
  m_pNode->SetDirty();
}

void zCGoCptGeometry::SetNodePosition(const zCVec3& position) {
  if (m_pNode) m_pNode->SetPosition(position);
}

// A null parent leaves the node detached. The choice lasts as long as the node: a new registration
// attaches to the graph's root again.
void zCGoCptGeometry::SetParentNode(zI3dGraphNode* parent) {
  if (!m_pNode) return;
  if (zI3dGraphNode* current = m_pNode->GetParent()) m_pNode->Detach(current);
  if (parent) m_pNode->AttachTo(parent);
}

// The box is the geometry's own, untransformed, with the node's world matrix beside it. Without a
// node only the box is written, as empty, and the caller's matrix keeps its old value.
void zCGoCptGeometry::GetBounds(zSBounds& bounds) const {
  if (!m_pNode) {
    bounds.m_oBox = zCBox3::Empty;
    return;
  }
  bounds.m_m4Transform = m_pNode->GetWorldMatrix();
  bounds.m_oBox = GetGeometryBox();
}

// Returns a reference into the geometry, so it must not be kept past the release of the resource.
const zCBox3& zCGoCptGeometry::GetGeometryBox() const {
  const zCGeometry* geometry = m_oGeometryRef.Peek();
  return geometry ? geometry->GetBox() : zCBox3::Empty;
}
