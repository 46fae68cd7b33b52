/*
 * Runs a hex that feeds power to its neighbouring cells and offers four abilities: overheat, build
 * frenzy, repair and infused power. CreateFx binds the abilities; StatePowered sets their
 * callbacks on entry, drives their effects frame by frame and undoes the hex's hold on cells, ship
 * and run on leaving. Repair and infused power share one set of growing rings, m_oWave, which each
 * clears when it starts. The rings only time the effects: repair and power are worked out apart
 * from them.
 */
#include "game/ship/zVhShipHexPowerGen.h"

#include "common/core/zFormatBraces.h"
#include "common/reflection/zMetaClass.h"
#include "engine/components/zFxGo.h"
#include "engine/particles/zParticlesEmitter3dObject.h"
#include "engine/render/zParticle.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "engine/scene3d/zGeometry.h"
#include "game/run/zVhBasicEntity.h"
#include "game/run/zVhParticleGo.h"
#include "game/run/zVhRunManager.h"

#include <algorithm>

// ---------------------------------------------------------------------------------------------------
// The rings.

void zSVhRingWave::Clear() {
  for (zUInt i = 0; i < kMaxRings; ++i) m_afPrevious[i] = m_afRadius[i] = 0.0f;
  m_uCount = 0;
  // With the timer at 0 the next Advance gives a ring at once instead of waiting a period.
  m_fNextRing = 0.0f;
}

bool zSVhRingWave::Advance(zFloat fDt, zFloat fSpeed, zFloat fPeriod) {
  bool born = false;
  m_fNextRing -= fDt;
  if (m_fNextRing <= 0.0f) {
    // A period of 0 or less would give a ring every frame and never catch up: one a frame at most.
    m_fNextRing = fPeriod > 0.0f ? m_fNextRing + fPeriod : 0.0f;
    // At kMaxRings the count stays put and the shift below overwrites the oldest ring.
    m_uCount = std::min(m_uCount + 1, kMaxRings);
    // Copies from the back so that no ring is overwritten before it has moved. Index 0 is thus the
    // newest ring and the last one the oldest and widest, an order DropBeyond relies on.
    for (zUInt i = m_uCount - 1; i > 0; --i) {
      m_afRadius[i] = m_afRadius[i - 1];
      m_afPrevious[i] = m_afPrevious[i - 1];
    }
    m_afRadius[0] = m_afPrevious[0] = 0.0f;
    born = true;
  }
  // The newborn ring moves in the same call, so its first step already sweeps from 0 to fSpeed *
  // fDt.
  for (zUInt i = 0; i < m_uCount; ++i) {
    m_afPrevious[i] = m_afRadius[i];
    m_afRadius[i] += fSpeed * fDt;
  }
  return born;
}

bool zSVhRingWave::Reaches(zFloat fDistanceSq) const {
  for (zUInt i = 0; i < m_uCount; ++i) {
    // The inner edge is excluded and the outer included, so successive steps neither miss nor
    // repeat a still point. A ring going from 2 to 3 reaches a squared distance of 9; its next
    // step from 3 does not. Distance 0 is never reached. Comparing squares spares the root.
    if (m_afPrevious[i] * m_afPrevious[i] < fDistanceSq && m_afRadius[i] * m_afRadius[i] >= fDistanceSq) return true;
  }
  return false;
}

void zSVhRingWave::DropBeyond(zFloat fDistanceSq) {
  // Stops at the first ring still within range, as those before it are smaller. A ring exactly at
  // the distance is kept.
  while (m_uCount > 0 && m_afRadius[m_uCount - 1] * m_afRadius[m_uCount - 1] > fDistanceSq) {
    --m_uCount;
    m_afRadius[m_uCount] = m_afPrevious[m_uCount] = 0.0f;
  }
}

// ---------------------------------------------------------------------------------------------------
// Life cycle.

void zCVhShipHexPowerGen::StaticConstructor(zCMetaClass* meta) { meta->SetVersion(1, 1); }

zCVhShipHexPowerGen::zCVhShipHexPowerGen(const zCVhShipHexPowerGenSettings* settings) : zCVhShipHex(settings) {
  m_bKeepsPowerInCut = true;
}

zCVhShipHexPowerGen::~zCVhShipHexPowerGen() {
  zVhDestroyParticleInstance(m_pRepairEmitter);
  // The base's destructor releases only what the base made.
  if (m_pLightingNode) ReleaseVisual();
}

void zCVhShipHexPowerGen::CreateVisual() {
  zCVhShipHex::CreateVisual();
  // The settings are the design's: the mesh shares their resources and leaves them as they were.
  auto& settings = const_cast<zCVhShipHexPowerGenSettings&>(GetPowerSettings());
  // Without lighting geometry the node stays null, and the other methods skip it. A second call
  // keeps the node already made.
  if (settings.m_rLightingGeometryRef.IsNull() || m_pLightingNode) return;
  m_pLightingNode = zNewBasic3dGraphNode();
  m_pLightingMesh = zVhHangMesh(m_pLightingNode, settings.m_rLightingGeometryRef, settings.m_rLightingMaterialRef,
                                m_oLightingOverride);
  m_pLightingNode->SetVisible(false);
}

void zCVhShipHexPowerGen::ReleaseVisual() {
  zVhDestroyParticleInstance(m_pRepairEmitter);
  m_oBuildFrenzySet.Stop();
  // The node owns its mesh and frees it with itself.
  if (m_pLightingNode) {
    // Taken off its parent before deletion, so the parent does not keep a pointer to a freed node.
    if (m_pLightingNode->GetParent()) m_pLightingNode->Detach(m_pLightingNode->GetParent());
    delete m_pLightingNode;
  }
  m_pLightingNode = nullptr;
  m_pLightingMesh = nullptr;
  m_oLightingOverride.m_oPxParams.Clear();
  m_oLightingOverride.m_hMaterial.Release();
  m_oLightingOverride.m_uInUse = 0;
  // The base comes last, after the lighting node has left the root node it hangs on.
  zCVhShipHex::ReleaseVisual();
}

void zCVhShipHexPowerGen::AttachToShip() {
  zCVhShipHex::AttachToShip();
  // The parent test keeps a repeated attach from hanging the node twice.
  if (m_pLightingNode && m_pRootNode && !m_pLightingNode->GetParent()) m_pLightingNode->AttachTo(m_pRootNode);
  ShowLighting(false);
}

void zCVhShipHexPowerGen::DetachFromShip() {
  zCVhShipHex::DetachFromShip();
  if (m_pLightingNode && m_pLightingNode->GetParent()) m_pLightingNode->Detach(m_pLightingNode->GetParent());
}

void zCVhShipHexPowerGen::ShowLighting(bool bShow) {
  if (m_pLightingNode) m_pLightingNode->SetVisible(bShow);
}

void zCVhShipHexPowerGen::CreateFx() {
  // A hex started once is not bound twice (the base's start says the same).
  if (m_bFxStarted) return;
  const zCVhShipHexPowerGenSettings& settings = GetPowerSettings();
  // Each at the front in turn: Build Frenzy, Infuse Power, Repair Adj, OverHeat lead the list.
  BindSpecialAbility(settings.m_oOverHeatAbilitySettings, m_oOverHeatRt, true);
  BindSpecialAbility(settings.m_oRepairAdjAbilitySettings, m_oRepairAdjRt, true);
  BindSpecialAbility(settings.m_oInfusePowerAbilitySettings, m_oInfusePowerRt, true);
  BindSpecialAbility(settings.m_oBuildFrenzyPowerAbility, m_oBuildFrenzyRt, true);
  // The list holds pointers into m_aoLocators, and a restart after ReleaseFx would otherwise
  // append them a second time.
  m_oBuildFrenzySet.m_vpLocators.Clear();
  const zCGeometry* geometry = settings.m_rGeometryRef.Peek();
  for (zUInt i = 0; i < kFxLocators; ++i) {
    zCString name;
    // The points are named from 1, so index 0 looks for "Fx1". Points that do not bind stay out of
    // the list.
    zFormatBraces("Fx{0}", name, i + 1);
    zVhBindHexPoint(m_aoLocators[i], m_pRootNode, geometry, name);
    if (m_aoLocators[i].IsBound()) m_oBuildFrenzySet.m_vpLocators.Append(&m_aoLocators[i]);
  }
  m_oBuildFrenzySet.Start(settings.m_pBuildFrenzyActiveFx.Get(), m_pRootNode);
  // Comes last because the base makes the same m_bFxStarted test; the flag must still be false
  // when it is called.
  zCVhShipHex::CreateFx();
}

void zCVhShipHexPowerGen::ReleaseFx() {
  zCVhShipHex::ReleaseFx();
  m_oBuildFrenzySet.Stop();
  for (zCVhShipHexSpecialAbilityRt* rt : {&m_oOverHeatRt, &m_oBuildFrenzyRt, &m_oRepairAdjRt, &m_oInfusePowerRt}) {
    UnbindSpecialAbility(*rt);
  }
}

zInt32 zCVhShipHexPowerGen::GetPowerOutput() const {
  const zCVhShipHexPowerGenSettings& settings = GetPowerSettings();
  // Tested before overheat, so a hex with negative power ignores it: 5 generated gives -5 whether
  // or not the ability is active.
  if (settings.m_bNegativePower) return -zInt32(settings.m_uPowerGenerated);
  if (IsSpecialAbilityActive(m_oOverHeatRt)) return zInt32(settings.m_uOverHeatPowerGenerated);
  return zInt32(settings.m_uPowerGenerated);
}

zUInt zCVhShipHexPowerGen::GetInfusePower() const { return GetPowerSettings().m_uInfusePowerGenerated; }

// Appends to the array without clearing it, so the caller passes an empty one to get just the
// ship's hexes.
void zCVhShipHexPowerGen::CollectAllHexes(zCTArray<zCVhShipHex*>& hexes) const {
  if (!m_pShip) return;
  for (zCVhShipHex* hex = m_pShip->m_oHexes.Begin(); !zCVhShip::zCHexList::AtEnd(hex); zCVhShip::zCHexList::NextOf(hex)) {
    hexes.Append(hex);
  }
}

// Each hex may gain up to the full fAmount; it is not shared out among them. The return value is
// what was really restored over all of them.
zFloat zCVhShipHexPowerGen::RepairHexes(const zCTArray<zCVhShipHex*>& hexes, zFloat fAmount) {
  zFloat restored = 0.0f;
  if (fAmount <= 0.0f) return restored;
  zCTArray<zCVhShipHex*> done;
  for (zCVhShipHex* hex : hexes) {
    // A hex listed more than once is repaired once, or it would gain fAmount for every entry.
    if (!hex || !hex->m_pSettings || done.Find(hex, nullptr)) continue;
    done.Append(hex);
    // A hex at 97 of 100 offered 5 gains 3. One above its structure gives a negative difference,
    // which the clamp turns to 0, so life is never lowered.
    const zFloat gain = std::clamp(hex->m_pSettings->m_fStructurePoint - hex->m_fLife, 0.0f, fAmount);
    hex->m_fLife += gain;
    restored += gain;
  }
  return restored;
}

zCQuaternion zCVhShipHexPowerGen::GetShipRotation() const {
  return m_pShip && m_pShip->m_pNode ? m_pShip->m_pNode->m_qRotation : zCQuaternion();
}

// ---------------------------------------------------------------------------------------------------
// The working state and the abilities.

void zCVhShipHexPowerGen::ClearDelegates() {
  for (zCVhShipHexSpecialAbilityRt* rt : {&m_oOverHeatRt, &m_oBuildFrenzyRt, &m_oRepairAdjRt, &m_oInfusePowerRt}) {
    rt->m_oUseCall.Clear();
    rt->m_oEffectCall.Clear();
  }
}

void zCVhShipHexPowerGen::StatePowered(zInt32 event, const zSTimePair* time) {
  zCVhShipHex::StatePowered(event, time);
  const zCVhShipHexPowerGenSettings& settings = GetPowerSettings();
  if (event == kEnter) {
    using zCSelf = zCVhShipHexPowerGen;
    m_oOverHeatRt.m_oUseCall = zCMemberCallback::Make<zCSelf, &zCSelf::OnActivateOverHeat>(this);
    m_oOverHeatRt.m_oEffectCall = zCMemberCallback::Make<zCSelf, &zCSelf::OnEndOverHeat>(this);
    m_oBuildFrenzyRt.m_oUseCall = zCMemberCallback::Make<zCSelf, &zCSelf::OnActivateBuildFrenzy>(this);
    m_oBuildFrenzyRt.m_oEffectCall = zCMemberCallback::Make<zCSelf, &zCSelf::OnEndBuildFrenzy>(this);
    m_oRepairAdjRt.m_oUseCall = zCMemberCallback::Make<zCSelf, &zCSelf::OnActivateRepairAdj>(this);
    m_oRepairAdjRt.m_oEffectCall = zCMemberCallback::Make<zCSelf, &zCSelf::OnEndRepairAdj>(this);
    m_oInfusePowerRt.m_oUseCall = zCMemberCallback::Make<zCSelf, &zCSelf::OnActivateInfusePower>(this);
    m_oInfusePowerRt.m_oEffectCall = zCMemberCallback::Make<zCSelf, &zCSelf::OnEndInfusePower>(this);
    // The neighbouring cells take their power from the generators listed on them.
    m_apFedCells.Clear();
    CollectNeighbourCells(m_apFedCells);
    for (zSVhShipGridCell* cell : m_apFedCells) cell->m_apPowerSources.FindOrAdd(this);
    if (!m_bPlaced && m_pShip) m_pShip->NotifyPowerChanged();
    zVhDestroyParticleInstance(m_pRepairEmitter);
    // In world space, as the cargo's effects: it follows the node's world matrix.
    if (zCVhParticleGo* repair = settings.m_pRepairFx.Get()) m_pRepairEmitter = repair->CreateInstance(nullptr);
    return;
  }
  if (event == kLeave) {
    // An infusion still running ends with the state, so the ship must drop this source here rather
    // than wait for the ability's end.
    if (IsSpecialAbilityActive(m_oInfusePowerRt) && m_pShip) m_pShip->RemovePowerSource(this);
    ShowLighting(false);
    zVhDestroyParticleInstance(m_pRepairEmitter);
    for (zSVhShipGridCell* cell : m_apFedCells) cell->m_apPowerSources.RemoveValue(this);
    m_apFedCells.Clear();
    // Sent after the cells have let go of this hex, so that power worked out from now on no longer
    // counts it.
    if (m_pShip) m_pShip->NotifyPowerChanged();
    // Gives the run its factors back if the frenzy is still on, and does nothing otherwise.
    EndBuildFrenzy();
    m_oOverHeatSound.Stop();
    m_oRepairSound.Stop();
    ClearDelegates();
    return;
  }
  // Entry and leaving are done by now; what follows is the work of a frame and needs its time.
  if (!time) return;
  const bool overHeat = IsSpecialAbilityActive(m_oOverHeatRt);
  // Build frenzy does not count as a boost, and several boosts at once still only double the
  // target: 1.5 becomes 3.0, not 6.0.
  const bool boosted = overHeat || IsSpecialAbilityActive(m_oRepairAdjRt) || IsSpecialAbilityActive(m_oInfusePowerRt);
  m_fAlimTarget = (boosted ? 2.0f : 1.0f) * settings.m_fAlimIntensityTarget;
  ShowLighting(overHeat);
  if (IsSpecialAbilityActive(m_oInfusePowerRt)) {
    // Without the ring effect the wave does not advance at all; a missing start effect only leaves
    // out the burst at a ring's birth.
    if (zCFxGo* fx = settings.m_pInfusePowerFx.Get()) {
      RunWave(fx, settings.m_pInfusePowerWaveStartFx.Get(), settings.m_fInfusePowerWaveSpeed,
              settings.m_fInfusePowerWavePeriod, time->m_fDt);
    }
  }
  if (IsSpecialAbilityActive(m_oBuildFrenzyRt) && m_pShip) {
    m_oBuildFrenzySet.Update(*time, false, zVhAddingVelocity(*m_pShip->GetVelocity()));
  }
  // An instant repair was done in full by ActivateRepairAdj and must not be repeated frame by
  // frame.
  if (IsSpecialAbilityActive(m_oRepairAdjRt) && !settings.m_bInstantRepairAll) UpdateRepair(*time);
}

void zCVhShipHexPowerGen::UpdateRepair(const zSTimePair& time) {
  const zCVhShipHexPowerGenSettings& settings = GetPowerSettings();
  const zFloat duration = settings.m_oRepairAdjAbilitySettings.m_fDuration;
  // A total of 60 over a duration of 10 gives a rate of 6, so a step of 0.05 offers each target
  // 0.3. A duration of 0 or less gives rate 0, and nothing is repaired here.
  const zFloat rate = duration > 0.0f ? settings.m_fTotalRepairAdj / duration : 0.0f;
  zCTArray<zCVhShipHex*> targets;
  if (settings.m_bMassRepair) {
    zCFxGo* fx = settings.m_pMassRepairFx.Get();
    zCFxGo* start = settings.m_pMassRepairWaveStartFx.Get();
    // Only shows the rings. All the ship's hexes are repaired from the first frame, whether or not
    // a ring has got to them.
    if (fx && start) RunWave(fx, start, settings.m_fMassRepairWaveSpeed, settings.m_fMassRepairWavePeriod, time.m_fDt);
    CollectAllHexes(targets);
  } else {
    CollectNeighbourHexes(targets);
    if (m_oRepairSound.IsPlaying()) m_oRepairSound.SetPosition(GetWorldCentre());
  }
  // Adds up the points really restored on all targets since the ability was activated.
  m_fRepaired += RepairHexes(targets, rate * time.m_fDt);
  if (m_pRepairEmitter && m_pShip) {
    if (m_pRootNode) m_pRepairEmitter->m_oEffect.SetWorldMatrix(m_pRootNode->GetWorldMatrix());
    zVhRunParticleInstance(*m_pRepairEmitter, time, zVhAddingVelocity(*m_pShip->GetVelocity()));
  }
  zCVhRunManager* run = GetRunManager();
  // Holds on later frames too once the total is reached, so CompleteAchievement is called again
  // until the ability ends.
  if (settings.m_bMassRepair && run && run->m_pPlayer && m_fRepaired >= kMassRepairAchievementPoints) {
    run->CompleteAchievement(kMassRepairAchievement);
  }
}

// pFx is used without a test, so callers check it first; pStartFx may be null.
void zCVhShipHexPowerGen::RunWave(zCFxGo* pFx, zCFxGo* pStartFx, zFloat fSpeed, zFloat fPeriod, zFloat fDt) {
  const zCQuaternion rotation = GetShipRotation();
  const zCVec3 centre = GetWorldCentre();
  // Advance has to stand first in the condition: it moves the rings, and they must move even
  // without a start effect.
  if (m_oWave.Advance(fDt, fSpeed, fPeriod) && pStartFx) pStartFx->PlayAt(centre, rotation);
  // Without a ship this stays 0, and DropBeyond then removes every ring that has left the centre.
  zFloat farthest = 0.0f;
  if (m_pShip) {
    zCVhGlobalPositioningNode::zCNodeArray nodes;
    zCVhGlobalPositioningNode::CollectByKind(&m_pShip->m_oPositioningNode, nodes, &m_oPositioningNode, -1);
    for (zCVhGlobalPositioningNode* node : nodes) {
      if (node == &m_pShip->m_oPositioningNode || node == &m_oPositioningNode) continue;
      // Distance is taken in the horizontal plane, so height makes no difference to when a ring
      // arrives.
      const zFloat dx = node->m_v3Position.m_fX - centre.m_fX;
      const zFloat dz = node->m_v3Position.m_fZ - centre.m_fZ;
      const zFloat distanceSq = dx * dx + dz * dz;
      // Measured before the filter below, so nodes that take no effect still decide how far the
      // rings may run.
      farthest = std::max(farthest, distanceSq);
      // The hex's own cells take no effect.
      if ((node->m_iKind != 1 && node->m_iKind != 2) || node->m_pOwner == this) continue;
      if (!m_oWave.Reaches(distanceSq)) continue;
      pFx->PlayAt(node->m_v3Position, rotation);
      ++m_uWaveHits;
    }
  }
  // Comes after the hits are tested, so a ring passing the farthest node in this step still plays
  // its effect there before it goes.
  m_oWave.DropBeyond(farthest);
}

void zCVhShipHexPowerGen::ActivateOverHeat() {
  // Must come before the notice to the ship: GetPowerOutput gives the overheat figure only while
  // the ability is active.
  ActivateSpecialAbility(m_oOverHeatRt);
  if (m_pShip) m_pShip->NotifyPowerChanged();
  if (zCVhParticleGo* fx = GetPowerSettings().m_pOverHeatFx.Get()) fx->m_oSoundCpnt.PlayAt(&m_oOverHeatSound, GetWorldCentre());
}

void zCVhShipHexPowerGen::EndOverHeat() {
  // The ability should be inactive by this point, or GetPowerOutput would still answer with the
  // overheat figure.
  if (m_pShip) m_pShip->NotifyPowerChanged();
  m_oOverHeatSound.Stop();
}

void zCVhShipHexPowerGen::ActivateBuildFrenzy() {
  const zCVhShipHexPowerGenSettings& settings = GetPowerSettings();
  // The flag keeps the factors from being multiplied twice by one hex. Multiplying lets several
  // generators add up: two at 0.5 take a factor of 1 to 0.25, and the end of one brings it back to
  // 0.5.
  if (zCVhRunManager* run = GetRunManager(); run && !m_bFrenzyApplied) {
    run->m_fHexNutCostFactor *= settings.m_fBuildFrenzyHextNutRatio;
    run->m_fBuildTimeFactor *= settings.m_fBuildFrenzyBuildTimeRatio;
    m_bFrenzyApplied = true;
  }
  ActivateSpecialAbility(m_oBuildFrenzyRt);
  if (zCFxGo* fx = settings.m_pBuildFrenzyStartFx.Get()) {
    fx->PlayAt(GetWorldCentre(), m_pRootNode ? m_pRootNode->m_qRotation : zCQuaternion());
  }
}

void zCVhShipHexPowerGen::EndBuildFrenzy() {
  // Undone once, whether the ability ended or the hex stopped working during it; a ratio the editor
  // never lets below 0.01 but a file might hold at 0 is not divided by.
  if (!m_bFrenzyApplied) return;
  // Cleared before the run is looked up, so the frenzy counts as undone even when there is no run
  // left to restore.
  m_bFrenzyApplied = false;
  zCVhRunManager* run = GetRunManager();
  if (!run) return;
  // The ratios are read afresh, so they must be the same as at activation for the factors to
  // return to their old values.
  const zCVhShipHexPowerGenSettings& settings = GetPowerSettings();
  if (settings.m_fBuildFrenzyHextNutRatio != 0.0f) run->m_fHexNutCostFactor /= settings.m_fBuildFrenzyHextNutRatio;
  if (settings.m_fBuildFrenzyBuildTimeRatio != 0.0f) run->m_fBuildTimeFactor /= settings.m_fBuildFrenzyBuildTimeRatio;
}

void zCVhShipHexPowerGen::ActivateRepairAdj() {
  const zCVhShipHexPowerGenSettings& settings = GetPowerSettings();
  // Starts the rings anew and sets the repaired total to 0, so each use of the ability counts on
  // its own.
  m_oWave.Clear();
  m_fRepaired = 0.0f;
  ActivateSpecialAbility(m_oRepairAdjRt);
  if (settings.m_bInstantRepairAll) {
    // This bypasses RepairHexes, so an instant repair adds nothing to m_fRepaired.
    if (m_pShip) m_pShip->ResetAllHexLives();
    const zCQuaternion rotation = GetShipRotation();
    if (zCFxGo* start = settings.m_pMassRepairWaveStartFx.Get()) start->PlayAt(GetWorldCentre(), rotation);
    zCFxGo* fx = settings.m_pMassRepairFx.Get();
    if (fx && m_pShip) {
      zCVhGlobalPositioningNode::zCNodeArray nodes;
      zCVhGlobalPositioningNode::CollectByKind(&m_pShip->m_oPositioningNode, nodes, &m_oPositioningNode, -1);
      for (zCVhGlobalPositioningNode* node : nodes) {
        // The effects play on all these nodes at once, with no wave and no choice by kind or owner
        // as in RunWave.
        if (node != &m_pShip->m_oPositioningNode && node != &m_oPositioningNode) fx->PlayAt(node->m_v3Position, rotation);
      }
    }
    return;
  }
  // The repair sound belongs to the neighbour repair alone; UpdateRepair moves it along with the
  // hex.
  if (settings.m_bMassRepair) return;
  if (zCVhParticleGo* fx = settings.m_pRepairFx.Get()) fx->m_oSoundCpnt.PlayAt(&m_oRepairSound, GetWorldCentre());
}

void zCVhShipHexPowerGen::EndRepairAdj() { m_oRepairSound.Stop(); }

void zCVhShipHexPowerGen::ActivateInfusePower() {
  m_oWave.Clear();
  ActivateSpecialAbility(m_oInfusePowerRt);
  // The ship sums the infused power and tells its hexes.
  if (m_pShip) m_pShip->AddPowerSource(this);
}

void zCVhShipHexPowerGen::EndInfusePower() {
  // StatePowered makes the same call when the hex leaves that state with the ability still active.
  if (m_pShip) m_pShip->RemovePowerSource(this);
}
