/*
 * Shows a texture in the scene as a single particle. Registering builds the particle holder, puts
 * it on a hidden node and keeps the particle's index; the position, visibility and colour setters
 * act on these and do nothing while they do not exist. Unregistering deletes the node and clears
 * both pointers together, since the holder goes with it.
 */
#include "engine/components/zGoCpt3dIcon.h"

#include "common/reflection/zMetaClass.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/game/zGameScene.h"
#include "engine/particles/zParticlesEmitter3dObject.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "engine/scene3d/zSceneGraph.h"

Z_MEMBER_LIST(zCGoCpt3dIcon,
  Z_PROPERTY(UIGetTextureRef, UISetTextureRef, 0, "Texture"),
  Z_PROPERTY(GetPosOffset, SetPosOffset, 0, "Position offset"))

void zCGoCpt3dIcon::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("3d icon component"_zl);
  meta->SetVersion(1, 2);
  zDeclareMemberList(meta, GetMemberList());
}

zCGoCpt3dIcon::~zCGoCpt3dIcon() { delete m_pNode; }

void zCGoCpt3dIcon::ApplyTexture() {
  if (!m_oTexture.IsNull()) m_oTexture.Bind();
  // An empty reference sets an empty handle, which clears an earlier texture. The holder must
  // exist, so callers make or test it first.
  m_pHolder->SetTexture(m_oTexture.IsNull() ? zCResourceHandle() : m_oTexture.GetHandle());
}

void zCGoCpt3dIcon::Register() {
  zCGoComponent::Register();
  m_pHolder = new zCPartHolder3dObject();
  ApplyTexture();
  m_pNode = new zCBasic3dGraphNode();
  if (m_pScene) m_pNode->AttachTo(&m_pScene->m_oSceneGraph.m_oRoot);
  m_pNode->AddObject(m_pHolder);
  m_pNode->SetVisible(false);
  m_uParticle = m_pHolder->AllocParticle();
  zSParticle& particle = m_pHolder->GetParticleForWrite(m_uParticle);
  particle.m_v2Size = zCVec2(0.5f, 0.5f);
  particle.m_fSizeFactor = 0.5f;
  particle.m_fLife = 1.0f;
}

void zCGoCpt3dIcon::Unregister() {
  delete m_pNode;
  m_pNode = nullptr;
  m_pHolder = nullptr;
  zCGoComponent::Unregister();
}

void zCGoCpt3dIcon::SetPosition(const zCVec3& position) {
  if (!m_pNode) return;
  // The offset is added only here, so a changed one shows at the next call. With the default
  // offset, height 10 becomes 12.
  m_pNode->SetPosition(position + m_v3PosOffset);
}

void zCGoCpt3dIcon::SetVisible(bool visible) {
  if (m_pNode) m_pNode->SetVisible(visible);
}

void zCGoCpt3dIcon::SetColor(const zCColor& color) {
  if (m_pHolder) m_pHolder->GetParticleForWrite(m_uParticle).m_cColor = color;
}

void zCGoCpt3dIcon::UISetTextureRef(const zCTResourceRef<zCTexture>& ref) {
  m_oTexture = ref;
  if (m_pHolder) ApplyTexture();
}
