/*
 * Turns a string into a textured mesh and shows it in the scene. Registering binds the font and
 * material, makes the buffer, mesh and geometry, fills them and hangs the result on a node; only
 * then is the built flag set. The placing and bounds methods test that flag before they touch the
 * node, and unregistering uses it to decide whether there is anything to take apart. The text is
 * laid out once per registration, in font units, and scaled to scene size by the node's matrix.
 */
#include "engine/components/zGoCpt3dText.h"

#include "common/reflection/zMetaClass.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/game/zGameScene.h"
#include "engine/render/zMesh.h"
#include "engine/render/zMeshBuffer.h"
#include "engine/render/zRenderModule.h"
#include "engine/render/zShaderParam.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "engine/scene3d/zGeometry.h"
#include "engine/scene3d/zSceneGraph.h"

namespace {

// Positions, normals, texture coordinates, colours and indices.
constexpr zUInt32 kTextVertexFormat = 0x1f;

// One static reference serves every resource class, and each call overwrites its class. Use the
// result before calling again.
const zCResourceRef& Unnamed(zCMetaClass* resourceClass) {
  static zCResourceRef s_oRef(">DYN"_zl, zEmptyViewA, nullptr);
  s_oRef.m_pResourceClass = resourceClass;
  return s_oRef;
}

const zSShaderParamName& DiffuseName() {
  static const zSShaderParamName s_oName = zMakeShaderParamName("u_diffuse"_zl);
  return s_oName;
}

}  // namespace

Z_MEMBER_LIST(zCGoCpt3dText,
  Z_SAVED(m_sText),
  Z_SAVED(m_fZoom),
  Z_SAVED(m_cColor),
  Z_SAVED(m_oFont),
  zSince(1, Z_SAVED(m_oMaterial)))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCGoCpt3dText, "a 3D text component's data is damaged or cut short")

void zCGoCpt3dText::StaticConstructor(zCMetaClass* meta) {
  meta->SetIcon("@ui\\16-file-page.png"_zl);
  meta->SetVersion(1, 1);
}

zCGoCpt3dText::~zCGoCpt3dText() {
  // A component destroyed while still built would otherwise leave its node in the scene.
  if (m_bBuilt) Unregister();
}

zCFont* zCGoCpt3dText::GetFont() const {
  if (zCFont* font = m_oFont.Peek()) return font;
  zIRenderModule* module = zGetRenderModule();
  return module ? static_cast<zCFont*>(module->m_hDefaultFont.Peek()) : nullptr;
}

void zCGoCpt3dText::Register() {
  zCGoComponent::Register();
  if (!m_oMaterial.IsNull()) m_oMaterial.Bind();
  if (!m_oFont.IsNull()) m_oFont.Bind();
  zCFont* font = GetFont();
  // The component still counts as registered, but with the built flag false SetMatrix does nothing
  // and the bounds fall back to the small box.
  if (m_sText.GetLength() == 0 || !font) return;

  zGetMeshBuffer(m_hVertexData, Unnamed(zCMeshBuffer::GetStaticMetaClass()), zRESOURCE_DEFAULT_FLAGS);
  zGetMesh(m_hMesh, Unnamed(zCMesh::GetStaticMetaClass()), zRESOURCE_DEFAULT_FLAGS);
  zGetGeometry(m_hGeometry, Unnamed(zCGeometry::GetStaticMetaClass()));
  auto* buffer = static_cast<zCMeshBuffer*>(m_hVertexData.Peek());
  auto* mesh = static_cast<zCMesh*>(m_hMesh.Peek());
  auto* geometry = static_cast<zCGeometry*>(m_hGeometry.Peek());
  // All three are needed together, so if one is lacking the others are released and nothing is
  // half built.
  if (!buffer || !mesh || !geometry) {
    m_hVertexData.Release();
    m_hMesh.Release();
    m_hGeometry.Release();
    return;
  }

  // A material that is present is used unchanged. Only one made here is set up for glyphs: alpha
  // blending, vertex colours and the font's page as its texture.
  if (m_oMaterial.Peek()) {
    m_hMaterial = m_oMaterial.GetHandle();
  } else {
    zGetMaterial(m_hMaterial, Unnamed(zCMaterial::GetStaticMetaClass()));
    if (zCMaterial* material = zMaterialOf(m_hMaterial)) {
      material->Lock();
      // The dirty bit is set only on a real change of mode.
      if (material->m_eAlphaMode != zMATERIAL_ALPHA_BLEND) {
        material->m_eAlphaMode = zMATERIAL_ALPHA_BLEND;
        material->m_uDirtyMask |= zMATERIAL_DIRTY_ALPHA;
      }
      material->SetShaderName("u_DiffuseVxColor"_zl);
      material->m_bSelfIllum = 1;
      material->m_oShaderParamOverrides.AddTextureParam(DiffuseName())->Set(font->m_hPageTexture);
      material->Unlock();
    }
  }

  buffer->Lock();
  buffer->m_uStreamMask = kTextVertexFormat;
  // The font lays lines downwards; the mesh mirrors them so that the text reads upright in the scene.
  zCFont::BuildTextMesh(*font, buffer->m_oTriMesh, m_sText, zCColor(1.0f, 1.0f, 1.0f, 1.0f), 0.0f, 1.0f, -1.0f);
  buffer->m_uDirtyStreams |= kTextVertexFormat;
  buffer->Unlock();
  mesh->m_hMeshBuffer = buffer;
  mesh->m_hMaterial = m_hMaterial;
  geometry->m_vMeshes.AppendDefault() = mesh;
  // The box must be updated after the mesh is added, because SetMatrix centres the text by the
  // graphic's box.
  geometry->UpdateBox();

  m_pNode = new zCMatrix3dGraphNode();
  if (m_pScene) m_pNode->AttachTo(&m_pScene->m_oSceneGraph.m_oRoot);
  m_pGraphic = new zCGraphic3dObject();
  m_pNode->AddObject(m_pGraphic);
  zCTResourceRef<zCGeometry> geometryRef;
  geometryRef.GetHandle() = geometry;
  m_pGraphic->AddGeometry(geometryRef);
  m_bBuilt = true;
}

void zCGoCpt3dText::Unregister() {
  if (m_bBuilt) {
    zCTResourceRef<zCGeometry> geometryRef;
    geometryRef.GetHandle() = m_hGeometry;
    // Taken apart from the inside out: the graphic leaves the node before it is deleted, so the
    // node never holds a dead pointer.
    m_pGraphic->RemoveGeometry(geometryRef);
    m_pNode->RemoveObject(m_pGraphic);
    delete m_pGraphic;
    m_pGraphic = nullptr;
    // A node leaves its parent as it is destroyed.
    delete m_pNode;
    m_pNode = nullptr;
    m_hGeometry.Release();
    m_hMesh.Release();
    m_hVertexData.Release();
    m_hMaterial.Release();
    m_oFont.Release();
    m_bBuilt = false;
  }
  zCGoComponent::Unregister();
}

void zCGoCpt3dText::SetMatrix(const zCMatrix4& matrix) {
  if (!m_bBuilt) return;
  const zCFont* font = GetFont();
  const zFloat lineHeight = font ? zFloat(font->m_oAttributes.m_uLineHeight) : 0.0f;
  zCMatrix4 placed = matrix;
  if (lineHeight != 0.0f) {
    const zFloat f = m_fZoom / lineHeight;
    for (int row = 0; row < 3; ++row) placed.SetRow(row, matrix.GetRow(row) * f);
    const zCBox3& box = m_pGraphic->m_oBox;
    const zFloat width = box.m_v3Max.m_fX - box.m_v3Min.m_fX;
    const zFloat height = box.m_v3Max.m_fY - box.m_v3Min.m_fY;
    // The text runs right and down from its origin, so it moves back half its width and up half
    // its height. The rows used are already scaled: at 0.0625 a box of 160 by 32 moves by -5 and
    // +1 along unit axes.
    placed.SetRow(3, matrix.GetTranslation() + placed.GetRow(0) * (-0.5f * width) + placed.GetRow(1) * (0.5f * height));
  }
  m_pNode->m_mLocal = placed;
  // The local matrix was written directly, so the node has to be told that it changed.
  m_pNode->SetDirty();
}

zCBox3 zCGoCpt3dText::GetWorldBox() const {
  if (m_bBuilt) return m_pNode->GetWorldBox();
  const zCVec3 centre = m_pOwner ? m_pOwner->GetPosition() : zCVec3::Zero;
  const zCVec3 half(0.25f, 0.25f, 0.25f);
  return zCBox3(centre - half, centre + half);
}

void zCGoCpt3dText::GetBounds(zSBounds& bounds) const {
  if (m_bBuilt) {
    bounds.m_m4Transform = m_pNode->GetWorldMatrix();
    bounds.m_oBox = m_pGraphic->m_oBox;
    return;
  }
  bounds.m_oBox = GetWorldBox();
}
