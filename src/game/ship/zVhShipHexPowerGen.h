#pragma once
// The power generator on a ship during a run: it reports its power to the ship, lights its lighting
// mesh while OverHeat runs, and runs its four abilities. Infuse Power and the mass repair send
// expanding rings of effects across the ship.

#include "common/math/zQuaternion.h"
#include "engine/audio/zAudioModule.h"
#include "engine/render/zMaterialOverride.h"
#include "game/run/zVhLocator.h"
#include "game/run/zVhParticlesOnLocator.h"
#include "game/ship/zVhShip.h"
#include "game/ship/zVhShipHexPowerGenSettings.h"

class zCBasic3dGraphNode;
class zCFxGo;
class zCGraphic3dObject;
class zCParticlesEmitter3dObject;

// Up to ten rings growing from a centre: a ring is born every period, grows at the speed, and a
// point at squared distance d2 (in the X-Z plane) is reached in the frame in which a ring's radius
// passes its distance. Rings past the farthest point fall off.
struct zSVhRingWave {
  static constexpr zUInt kMaxRings = 10;

  // No ring; the first is born in the first frame.
  void Clear();
  // A ring is born when the time to the next one runs out (the oldest falls off at ten); then every
  // ring grows by speed x dt. True when a ring was born.
  bool Advance(zFloat fDt, zFloat fSpeed, zFloat fPeriod);
  // Whether a ring passed the squared distance in the last Advance.
  bool Reaches(zFloat fDistanceSq) const;
  // Drops the rings, from the last, that grew past the squared distance.
  void DropBeyond(zFloat fDistanceSq);

  zFloat m_afPrevious[kMaxRings] = {};
  zFloat m_afRadius[kMaxRings] = {};
  zUInt m_uCount = 0;
  zFloat m_fNextRing = 0.0f;
};

class zCVhShipHexPowerGen : public zCVhShipHex {
  Z_REFLECT_OBJECT(zCVhShipHexPowerGen, zCVhShipHex, 0x4bfba1f, concrete)

 public:
  static constexpr zUInt kFxLocators = 6;
  static constexpr zUInt32 kMassRepairAchievement = 19;
  static constexpr zFloat kMassRepairAchievementPoints = 1000.0f;

  // Registers the class version only, without a display name.
  static void StaticConstructor(zCMetaClass* meta);

  // Always on; a destroyed generator leaves the ship.
  explicit zCVhShipHexPowerGen(const zCVhShipHexPowerGenSettings* settings);
  ~zCVhShipHexPowerGen() override;

  const zCVhShipHexPowerGenSettings& GetPowerSettings() const {
    return *static_cast<const zCVhShipHexPowerGenSettings*>(m_pSettings);
  }

  // The base's, then the lighting mesh on its own node with its material and parameter block.
  void CreateVisual() override;
  void ReleaseVisual() override;
  // The base's, then the lighting mesh under the hex's node, hidden.
  void AttachToShip() override;
  void DetachFromShip() override;
  // The four abilities ahead of the base's (Build Frenzy, Infuse Power, Repair Adj, OverHeat), the
  // locators Fx1 to Fx6 and the Build Frenzy set on them; then the base's start.
  void CreateFx() override;
  // The base's, the set stopped, the four abilities let go.
  void ReleaseFx() override;
  // Minus the power for a drain (OverHeat or not), the OverHeat power while it runs, else the power.
  zInt32 GetPowerOutput() const override;
  zUInt GetInfusePower() const override;
  // Entering arms the eight delegates, feeds the neighbouring cells and makes the repair emitter;
  // leaving undoes all of it; each frame runs the glow, the lighting mesh and the abilities.
  void StatePowered(zInt32 event, const zSTimePair* time) override;

  // The four abilities' activations (delegates A) and ends (delegates B).
  void ActivateOverHeat();
  void EndOverHeat();
  void ActivateBuildFrenzy();
  void EndBuildFrenzy();
  void ActivateRepairAdj();
  void EndRepairAdj();
  void ActivateInfusePower();
  void EndInfusePower();

  // One frame of a wave with the effect at the reached nodes and the start effect at each birth.
  void RunWave(zCFxGo* pFx, zCFxGo* pStartFx, zFloat fSpeed, zFloat fPeriod, zFloat fDt);
  // Every hex of the list gets up to the amount back, never above its structure points; the amount
  // restored in all.
  static zFloat RepairHexes(const zCTArray<zCVhShipHex*>& hexes, zFloat fAmount);
  // Every hex of the ship.
  void CollectAllHexes(zCTArray<zCVhShipHex*>& hexes) const;


  zCVhShipHexSpecialAbilityRt m_oOverHeatRt;
  zCVhShipHexSpecialAbilityRt m_oBuildFrenzyRt;
  zCVhShipHexSpecialAbilityRt m_oRepairAdjRt;
  zCVhShipHexSpecialAbilityRt m_oInfusePowerRt;
  // The lighting mesh on its node under the hex's node; the node owns the mesh.
  zCBasic3dGraphNode* m_pLightingNode = nullptr;
  zCGraphic3dObject* m_pLightingMesh = nullptr;
  zCMaterialOverride m_oLightingOverride;
  // While the hex works with a repair effect.
  zCParticlesEmitter3dObject* m_pRepairEmitter = nullptr;
  zSSound3dHandle m_oOverHeatSound;
  zSSound3dHandle m_oRepairSound;
  zSVhRingWave m_oWave;
  // Fx1 to Fx6 of the hex's mesh; the Build Frenzy set on those found.
  zCVhLocator m_aoLocators[kFxLocators];
  zCVhParticlesOnLocator m_oBuildFrenzySet;
  zFloat m_fRepaired = 0.0f;
  // How often the wave's effect played at a node, over the hex's life.
  zUInt m_uWaveHits = 0;
  // Whether Build Frenzy's factors are applied: they are divided back exactly once.
  bool m_bFrenzyApplied = false;
  // The cells whose generator lists hold the hex.
  zCTArray<zSVhShipGridCell*> m_apFedCells;

 private:
  void OnActivateOverHeat(const void*) { ActivateOverHeat(); }
  void OnEndOverHeat(const void*) { EndOverHeat(); }
  void OnActivateBuildFrenzy(const void*) { ActivateBuildFrenzy(); }
  void OnEndBuildFrenzy(const void*) { EndBuildFrenzy(); }
  void OnActivateRepairAdj(const void*) { ActivateRepairAdj(); }
  void OnEndRepairAdj(const void*) { EndRepairAdj(); }
  void OnActivateInfusePower(const void*) { ActivateInfusePower(); }
  void OnEndInfusePower(const void*) { EndInfusePower(); }
  void ClearDelegates();
  void ShowLighting(bool bShow);
  void UpdateRepair(const zSTimePair& time);
  // The ship's rotation, or none.
  zCQuaternion GetShipRotation() const;
};
