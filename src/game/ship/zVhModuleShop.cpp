#include "game/ship/zVhModuleShop.h"

#include "game/flow/zVhPlayer.h"
#include "game/run/zVhRunManager.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhShipHexSettings.h"
#include "game/ship/zVhShipHexToolTips.h"

#include <cmath>

namespace {

// The library's power generator kinds, T1 to T3.
constexpr zUInt32 kPowerGenerators[] = {16, 17, 18};

}  // namespace

bool zVhIsModuleLocked(zCVhRunManager& run, const zCVhShipHexSettings& settings) {
  zCVhPlayer* player = run.m_pPlayer;
  if (!player) return false;
  if (player->GetReputation() < settings.m_uReputation) return true;
  if (settings.m_uPowerNeeded == 0) return false;
  for (const zUInt32 k : kPowerGenerators)
    if (player->m_aoShipHexUnlock[k].m_bUnlocked) return false;
  return true;
}

bool zVhCanAffordModule(zCVhRunManager& run, const zCVhShipHexSettings& settings) {
  if (!run.m_pPlayer || !run.m_pLibrary) return false;
  // Compared in double: a price from data may be huge or not a number (never affordable then).
  const zDouble price = std::trunc(zDouble(settings.m_fSpaceCredit * run.m_pLibrary->m_fPriceFactor));
  return zDouble(run.m_pPlayer->m_uSpaceCredit) >= price;
}

bool zVhIsModuleBuyable(zCVhRunManager& run, const zCVhShipHexSettings& settings) {
  return !zVhIsModuleLocked(run, settings) && zVhCanAffordModule(run, settings);
}

bool zVhIsUpgradeLocked(zInt32 iUpgrade, const zCVhShipHexSettings& settings, zCVhRunManager& run) {
  return zVhIsAbilityLocked(&run, settings, iUpgrade);
}

bool zVhCanAffordUpgrade(const zCVhShipHexSettings& settings, zCVhRunManager& run, zInt32 iUpgrade) {
  return zVhIsAbilityAffordable(settings, &run, iUpgrade);
}
