/*
 * Drops a shadow mesh onto what lies below a source point by casting a physics ray straight down.
 * Registration takes the ray's proxy and query from the engine's partition, SetSourcePosition
 * marks a move, and a later Update casts the ray and places or hides the node. Unregistering gives
 * the ray back first.
 */
#include "engine/components/zGoCptShadow.h"

#include "common/reflection/zMetaClass.h"
#include "common/reflection/zReflectMembers.h"
#include "common/reflection/zSerializer.h"
#include "engine/app/zGame.h"
#include "engine/scene3d/z3dGraphNode.h"

void zCGoCptShadow::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Shadow component"_zl);
  meta->SetVersion(1, 0);
}

// Nothing of its own: the geometry component's members are all it saves.
Z_MEMBER_LIST(zCGoCptShadow)
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCGoCptShadow, "a shadow component's data is damaged or cut short")

void zCGoCptShadow::Register() {
  zCGoCptGeometry::Register();
  zCPhysicEngine* engine = m_pGame ? m_pGame->GetPhysicEngine() : nullptr;
  zIPhysicPartition* partition = engine ? engine->m_pPartition : nullptr;
  if (partition) {
    m_oRay.m_pProxy = partition->CreateProxy(zPHYSIC_RAY, 0);
    m_oRay.m_pQuery = partition->CreateQuery();
    m_pRayEngine = engine;
    // Both or neither: m_pRayEngine must already be set here, or ReleaseRay would return early and
    // leak the one that was made.
    if (!m_oRay.m_pProxy || !m_oRay.m_pQuery) ReleaseRay();
  }
  // Lets the first Update cast even if the source never moves.
  m_bMoved = true;
}

void zCGoCptShadow::ReleaseRay() {
  // Null after a release, so a second call does nothing.
  if (!m_pRayEngine) return;
  zIPhysicPartition* partition = m_pRayEngine->m_pPartition;
  // The query goes first: it may still refer to the proxy.
  if (partition && m_oRay.m_pQuery) partition->DestroyQuery(m_oRay.m_pQuery);
  if (partition && m_oRay.m_pProxy) partition->DestroyProxy(m_oRay.m_pProxy);
  m_oRay = zSPhysicRay();
  m_pRayEngine = nullptr;
}

void zCGoCptShadow::Unregister() {
  ReleaseRay();
  zCGoCptGeometry::Unregister();
}

void zCGoCptShadow::SetSourcePosition(const zCVec3& position) {
  m_v3SourcePosition = position;
  if (position == m_v3LastSourcePosition) return;
  m_bMoved = true;
  m_v3LastSourcePosition = position;
}

void zCGoCptShadow::Update(const zSTimePair*) {
  zCBasic3dGraphNode* node = GetNode();
  if (!IsVisible() || !node || !m_bMoved) return;
  const zCVec3 end = m_v3SourcePosition + zCVec3(0.0f, -kReach, 0.0f);
  zFloat t = 1.0f;
  const bool hit = m_pRayEngine && m_pRayEngine->Raycast(m_oRay, m_v3SourcePosition, end, &t);
  if (hit) {
    SetVisible(true);
    const zFloat scale = 2.0f * m_fSize;
    node->m_v3Scale = zCVec3(scale, scale, scale);
    node->SetDirty();
    // t is the fraction of kReach travelled: at 0.25 the node sits a quarter of kReach below the
    // source, raised by kLift.
    node->SetPosition(m_v3SourcePosition + zCVec3(0.0f, -kReach * t + kLift, 0.0f));
  } else {
    SetVisible(false);
  }
  m_bMoved = false;
}
