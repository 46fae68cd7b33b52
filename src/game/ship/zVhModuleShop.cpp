/*
 * Answers the shop's questions about a hex kind from the run's player and library, changing
 * neither. Being buyable combines the lock and price tests, while the upgrade questions are passed
 * on to the ability functions with their arguments reordered.
 */
#include "game/ship/zVhModuleShop.h"

#include "game/records/zVhPlayer.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhShipHexSettings.h"
#include "game/ship/zVhShipHexToolTips.h"

#include <cmath>

namespace {

// The library's power generator kinds, T1 to T3.
constexpr zUInt32 kPowerGenerators[] = {16, 17, 18};

}  // namespace

bool zVhIsModuleLocked(const zIVhHudRun& run, const zCVhShipHexSettings& settings) {
  zCVhPlayer* player = run.GetHudPlayer();
  if (!player) return false;
  // Reputation equal to the kind's is enough. This test comes first, so an unlocked generator
  // cannot make up for missing reputation.
  if (player->GetReputation() < settings.m_uReputation) return true;
  if (settings.m_uPowerNeeded == 0) return false;
  for (const zUInt32 k : kPowerGenerators)
    if (player->m_aoShipHexUnlock[k].m_bUnlocked) return false;
  return true;
}

bool zVhCanAffordModule(const zIVhHudRun& run, const zCVhShipHexSettings& settings) {
  const zCVhPlayer* player = run.GetHudPlayer();
  const zCVhLibraryGo* library = run.GetHudLibrary();
  if (!player || !library) return false;
  // Compared in double: a price from data may be huge or not a number (never affordable then).
  const zDouble price = std::trunc(zDouble(settings.m_fSpaceCredit * library->m_fPriceFactor));
  // The fraction is dropped before comparing: a price of 99.5 at a factor of 1 is met by 99
  // credits.
  return zDouble(player->m_uSpaceCredit) >= price;
}

bool zVhIsModuleBuyable(const zIVhHudRun& run, const zCVhShipHexSettings& settings) {
  return !zVhIsModuleLocked(run, settings) && zVhCanAffordModule(run, settings);
}

bool zVhIsUpgradeLocked(zInt32 iUpgrade, const zCVhShipHexSettings& settings, const zIVhHudRun& run) {
  return zVhIsAbilityLocked(&run, settings, iUpgrade);
}

bool zVhCanAffordUpgrade(const zCVhShipHexSettings& settings, const zIVhHudRun& run, zInt32 iUpgrade) {
  return zVhIsAbilityAffordable(settings, &run, iUpgrade);
}
