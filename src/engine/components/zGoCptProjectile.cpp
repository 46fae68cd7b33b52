#include "engine/components/zGoCptProjectile.h"

#include "common/math/zMatrix4.h"
#include "common/math/zQuaternion.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/app/zGame.h"
#include "engine/components/zGoCptLoad.h"
#include "engine/game/zGameScene.h"
#include "engine/scene3d/z3dGraphNode.h"

// ---------------------------------------------------------------------------------------------------
// zCEmitedProjectile

void zCEmitedProjectile::SetEnabled(bool enabled) {
  zCGraphicDynamicSphere::SetEnabled(enabled);
  if (m_pShadowNode) m_pShadowNode->SetVisible(enabled);
}

void zCEmitedProjectile::SetPosition(const zCVec3& position) {
  zCGraphicDynamicSphere::SetPosition(position);
  if (m_pShadowNode) {
    m_pShadowNode->m_v3Scale = zCVec3(kShadowScale, kShadowScale, kShadowScale);
    m_pShadowNode->SetPosition(zCVec3(position.m_fX, kShadowHeight, position.m_fZ));
  }
  if (!m_pNode || m_v3Velocity.IsZero()) return;
  zCMatrix4 look = zCMatrix4::Identity;
  zCMatrix4::SetLookDirection(look, m_v3Velocity, zCVec3(0.0f, 1.0f, 0.0f));
  zCQuaternion::SetFromMatrix(m_pNode->m_qRotation, look);
  m_pNode->SetDirty();
}

// ---------------------------------------------------------------------------------------------------
// zCProjectileEmitter

namespace {

zCEmitedProjectile* AsProjectile(zIDynamicObject* object) {
  if (!object || !object->GetMetaClass()->IsKindOf(zCEmitedProjectile::GetStaticMetaClass())) return nullptr;
  return static_cast<zCEmitedProjectile*>(object);
}

}  // namespace

zIDynamicObject* zCProjectileEmitter::CreateObject() { return new zCEmitedProjectile(); }

void zCProjectileEmitter::OnObjectCreated(zIDynamicObject* object) {
  zCObjectEmitter::OnObjectCreated(object);
  zCEmitedProjectile* projectile = AsProjectile(object);
  if (!projectile) return;
  zCTResourceRef<zCGeometry> shadowMesh(zCStringView::FromSz(kShadowArchive), zCStringView::FromSz(kShadowStream));
  shadowMesh.Bind();
  zCGraphic3dObject* graphic = new zCGraphic3dObject();
  // A missing shadow mesh is the data's fault, not the game's: it is told once and the shadow
  // node stays, holding nothing to draw.
  if (zHasLoadedContent(shadowMesh)) graphic->AddGeometry(shadowMesh);
  else shadowMesh.FailUnresolved();
  projectile->m_pShadowNode = zNewGraphicNode(m_pParentNode, graphic);
}

void zCProjectileEmitter::DestroyObject(zIDynamicObject* object) {
  if (zCEmitedProjectile* projectile = AsProjectile(object)) {
    zDestroyGraphicNode(projectile->m_pShadowNode);
    projectile->m_pShadowNode = nullptr;
  }
  zCObjectEmitter::DestroyObject(object);
}

// ---------------------------------------------------------------------------------------------------
// zCGoCptProjectile

// The emitter's settings are not saved: registration sets them.
Z_MEMBER_LIST(zCGoCptProjectile,
  Z_SAVED(m_oGeometryRef),
  Z_PROPERTY(UIGetGeometryRef, UISetGeometryRef, 0x667cab, "Geometry"))

// The listed fields are kept aside and put back on a failed load: a component cannot be copied whole.
bool zCGoCptProjectile::Serialize(zISerializer& serializer) {
  return zSerializeComponentKeeping(serializer, *this, "a projectile component's data is damaged or cut short",
                                    &zCGoCptProjectile::m_oGeometryRef);
}

void zCGoCptProjectile::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Projectile component"_zl);
  zDeclareMemberList(meta, GetMemberList());
}

zCGoCptProjectile::~zCGoCptProjectile() {
  // A component destroyed while registered would leave its projectiles in the physics engine.
  if (IsRegistered()) zCGoCptProjectile::Unregister();
  else m_oEmitter.Clear();
}

void zCGoCptProjectile::Register() {
  zCGoComponent::Register();
  m_oEmitter.m_fLifeDuration = kLifeDuration;
  m_oEmitter.m_fRadius = kRadius;
  m_oEmitter.m_oSurface.m_fBounce = kBounce;
  m_oEmitter.m_pParentNode = m_pScene ? &m_pScene->m_oSceneGraph.m_oRoot : nullptr;
  m_oEmitter.m_oContactListener.Bind(this, &ForwardEvent);
  m_oEmitter.SetMesh(m_oGeometryRef);
  m_oEmitter.m_pEngine = m_pGame ? m_pGame->GetPhysicEngine() : nullptr;
}

void zCGoCptProjectile::Unregister() {
  // The projectiles leave the engine they were added to, kept since registration: asking the game
  // again could answer another engine, or none, and leave them registered in the first one.
  m_oEmitter.Clear();
  m_oEmitter.m_rMesh.Release();
  zCGoComponent::Unregister();
}

void zCGoCptProjectile::Update(const zSTimePair* time) {
  if (time) m_oEmitter.Update(*time);
}

zIDynamicObject* zCGoCptProjectile::Emit(const zCVec3& position, const zCVec3& velocity) {
  // Without an engine a pooled projectile could be handed out but would never move; refuse alike.
  if (!m_oEmitter.m_pEngine) return nullptr;
  return m_oEmitter.Emit(position, velocity);
}

void zCGoCptProjectile::UISetGeometryRef(const zCTResourceRef<zCGeometry>& ref) {
  const bool registered = IsRegistered();
  if (registered) Unregister();
  // The assignment takes the names, the class and the null flag and lets the held mesh go.
  m_oGeometryRef = ref;
  if (registered) Register();
}

void zCGoCptProjectile::ForwardEvent(void* component, const zSPhysicContact& contact) {
  static_cast<zCGoCptProjectile*>(component)->m_oListener(contact);
}
