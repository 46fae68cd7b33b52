#include "game/run/zVhParticlesOnLocator.h"

#include "common/reflection/zMetaClass.h"
#include "engine/particles/zParticleTank.h"
#include "engine/particles/zParticlesEmitter3dObject.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zRenderItem.h"
#include "engine/render/zRenderLayer.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "engine/scene3d/zSceneGraph.h"
#include "game/run/zVhLocator.h"
#include "game/run/zVhParticleGo.h"

#include <algorithm>
#include <cmath>

namespace {

// A particle holder drawn with the material it is handed (the content library's) rather than a texture
// of its own.
class zCVhStreamHolder : public zCPartHolder3dObject {
 public:
  explicit zCVhStreamHolder(zCTResourceRef<zCMaterial>* pMaterial) {
    // Assigning a reference copies its names only: the loaded material is shared through the handle.
    if (pMaterial) {
      m_rMaterial = *pMaterial;
      m_rMaterial.GetHandle() = pMaterial->GetHandle().Peek();
    }
    // Packed: the living records come first, so particle i stays follower i's.
    GetTank().m_eMemoryMgmt = 1;
  }

  void SubmitTo(zCViewRenderLayer& layer, zI3dGraphNode& node) override {
    zCParticleTank& tank = GetTank();
    zCMaterial* material = m_rMaterial.Peek();
    if (tank.m_uLivingParticles == 0 || !material || !material->IsLoaded()) return;
    tank.EnsureDeviceObject();
    zSRenderItem item;
    zBuildMeshPartItem(layer, node, *this, nullptr, material, item);
    tank.FillRenderItem(item);
    item.m_oBox = tank.GetBounds();
    layer.SubmitObject(item, &node.m_oRenderRegistration);
  }
};

}  // namespace

void zCVhParticlesOnLocator::StaticConstructor(zCMetaClass* meta) { meta->SetLabel("Vh Particles on Locator"_zl); }

void zCVhParticlesOnLocator::Start(zCVhParticleGo* pParticles, zI3dGraphNode* pParent) {
  // A set started again lets its earlier instances go first.
  if (m_pParticles) Stop();
  m_bFollow = 1;
  m_pParent = pParent;
  m_pParticles = pParticles;
  if (!pParticles) return;
  m_vpInstances.Resize(m_vpLocators.GetCount());
  for (zUInt32 i = 0; i < m_vpLocators.GetCount(); ++i) {
    zCParticlesEmitter3dObject* instance = pParticles->CreateInstance(nullptr);
    m_vpInstances[i] = instance;
    if (instance && m_vpLocators[i]) instance->m_oEffect.SetWorldMatrix(m_vpLocators[i]->GetWorldMatrix());
  }
}

void zCVhParticlesOnLocator::Update(const zSTimePair& time, bool bForce, const zSParticleCallback& callback) {
  if (!m_pParticles) return;
  for (zUInt32 i = 0; i < m_vpInstances.GetCount() && i < m_vpLocators.GetCount(); ++i) {
    zCParticlesEmitter3dObject* instance = m_vpInstances[i];
    const zCVhLocator* locator = m_vpLocators[i];
    if (!instance || !locator || (!locator->IsBound() && !bForce)) continue;
    if (m_bFollow) instance->m_oEffect.SetWorldMatrix(locator->GetWorldMatrix());
    // The set drives its instances' emission itself: they never emit by themselves, so a set
    // left without updates falls quiet at once.
    zVhRunParticleInstance(*instance, time, callback);
  }
}

void zCVhParticlesOnLocator::Stop() {
  if (m_pParticles) {
    for (zCParticlesEmitter3dObject*& instance : m_vpInstances) zVhDestroyParticleInstance(instance);
  }
  m_pParent = nullptr;
  m_pParticles = nullptr;
}

void zCVhParticlesOnPath::StaticConstructor(zCMetaClass* meta) { meta->SetLabel("Vh Particles on Locator"_zl); }

void zCVhParticlesOnPath::Create(zI3dGraphNode* pRoot, zCTResourceRef<zCMaterial>* pMaterial, const zCVhPath* pPath,
                                 zCVhWaypointUserData* pAnchor) {
  Destroy();
  m_pPath = pPath;
  m_pAnchor = pAnchor;
  m_fAlpha = m_fAnchorMoved = m_fFlowDist = 0.0f;
  m_pTank = new zCVhStreamHolder(pMaterial);
  m_pNode = new zCBasic3dGraphNode();
  if (pRoot) m_pNode->AttachTo(pRoot);
  m_pNode->AddObject(m_pTank);
  m_pNode->SetVisible(false);
}

const zSParticle* zCVhParticlesOnPath::GetParticles() const {
  return m_pTank ? m_pTank->GetTank().m_aParticles.GetItems() : nullptr;
}

zUInt zCVhParticlesOnPath::AddParticle() {
  const zUInt index = m_pTank->AllocParticle();
  m_pTank->GetParticleForWrite(index).m_fLife = 1.0f;
  return index;
}

void zCVhParticlesOnPath::Emit(zInt32 iIndex, const zCVec3& position) {
  AddParticle();
  zCVhWaypointUserData& follower = m_aFollowers.AppendDefault();
  follower.m_iIndex = iIndex;
  follower.m_v3Position = position;
  follower.m_fValidationDist = 1.0f;
}

void zCVhParticlesOnPath::Start() {
  if (!m_pTank || !m_pAnchor || !m_pPath || m_pPath->IsEmpty()) return;
  m_bRunning = true;
  m_fAnchorMoved = m_fFlowDist = 0.0f;
  m_pTank->ClearParticles();
  m_aFollowers.Clear();
  m_v3LastAnchorPos = m_pAnchor->m_v3Position;
  zCVhWaypointUserData walker;
  walker.m_iIndex = std::max(m_pAnchor->m_iIndex, 0);
  walker.m_v3Position = m_pAnchor->m_v3Position;
  while (m_aFollowers.GetCount() < kMaxParticles) {
    Emit(walker.m_iIndex, walker.m_v3Position);
    walker.Follow(0.0f, *m_pPath, kSpacing, false);
    if (walker.m_bStopped) break;
  }
}

void zCVhParticlesOnPath::Update(zFloat fEffectDt) {
  if (!m_pTank || !m_pAnchor || !m_pPath) return;
  m_fFlowDist += kFlowSpeed * fEffectDt;
  const zCVec3 anchor = m_pAnchor->m_v3Position;
  m_fAnchorMoved += zCVec3::DistanceXZ(anchor, m_v3LastAnchorPos);
  m_v3LastAnchorPos = anchor;
  m_fAlpha = m_bRunning ? std::min(1.0f, m_fAlpha + fEffectDt) : std::max(0.0f, m_fAlpha - fEffectDt);
  if (m_fAlpha <= 0.0f) {
    m_pNode->SetVisible(false);
    return;
  }
  m_pNode->SetVisible(true);
  if (m_fFlowDist - m_fAnchorMoved > kSpacing && m_aFollowers.GetCount() < kMaxParticles) {
    m_fFlowDist = m_fAnchorMoved = 0.0f;
    Emit(m_pAnchor->m_iIndex, anchor);
  }
  // Last to first, so that a follower taken out never moves one still to come. The records of the
  // packed tank are freed from its end and rewritten after, in the followers' order.
  zCTArray<zCVec3> moves;
  moves.Resize(m_aFollowers.GetCount());
  for (zUInt i = m_aFollowers.GetCount(); i-- > 0;) {
    zCVhWaypointUserData& follower = m_aFollowers[i];
    const zCVec3 before = follower.m_v3Position;
    follower.Follow(fEffectDt, *m_pPath, kFlowSpeed * fEffectDt, false);
    if (follower.m_bStopped) {
      m_aFollowers.RemoveAt(i);
      moves.RemoveAt(i);
      m_pTank->KillParticle(m_pTank->GetLivingCount() - 1);
      continue;
    }
    zCVec3 direction(0.0f, 0.0f, 1.0f);
    (follower.m_v3Position - before).SafeNormalizeTo(direction);
    moves[i] = direction;
  }
  for (zUInt i = 0; i < m_aFollowers.GetCount(); ++i) {
    const zCVec3& direction = moves[i];
    zSParticle& p = m_pTank->GetParticleForWrite(i);
    p.m_eOrient = 2;
    p.m_v3Position = m_aFollowers[i].m_v3Position;
    p.m_v3Axis1 = direction;
    p.m_v3Axis2 = zCVec3(-direction.m_fZ * 0.5f, 0.0f, direction.m_fX * 0.5f);
    p.m_cColor = zCColor(1.0f, 0.0f, 0.0f, m_fAlpha);
    p.m_fLife = 1.0f;
  }
  // The tank's data changed: its bounds and the render module's copy are rebuilt.
  ++m_pTank->GetTank().m_iChangeStamp;
  m_pTank->UpdateBounds();
}

void zCVhParticlesOnPath::Destroy() {
  m_aFollowers.Clear();
  if (m_pNode) {
    if (zI3dGraphNode* parent = m_pNode->GetParent()) m_pNode->Detach(parent);
    if (m_pTank) m_pTank->ClearParticles();
    // The node frees the objects it carries.
    delete m_pNode;
  } else {
    delete m_pTank;
  }
  m_pNode = nullptr;
  m_pTank = nullptr;
  m_pPath = nullptr;
  m_pAnchor = nullptr;
  m_bRunning = false;
}
