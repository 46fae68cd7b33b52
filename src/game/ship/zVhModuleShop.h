#pragma once
// What the player may do with a hex kind in the shop: whether it is locked (reputation too low, or
// it needs power and no power generator is unlocked), affordable and so buyable.

#include "common/core/zTypes.h"

class zIVhHudRun;
class zCVhShipHexSettings;

// True when the player's reputation is below the kind's, or the kind needs power and none of the
// three power generators is unlocked. Without a player nothing is locked.
bool zVhIsModuleLocked(const zIVhHudRun& run, const zCVhShipHexSettings& settings);
// The player's space credits cover the kind's price times the library's price factor, converted
// to an integer. Without a player or library nothing is affordable.
bool zVhCanAffordModule(const zIVhHudRun& run, const zCVhShipHexSettings& settings);
// The same two tests for the kind's upgrade i (its special ability in slot i of the offered list):
// locked by its own reputation or need of power; an upgrade the kind does not offer is locked and
// never affordable.
bool zVhIsUpgradeLocked(zInt32 iUpgrade, const zCVhShipHexSettings& settings, const zIVhHudRun& run);
bool zVhCanAffordUpgrade(const zCVhShipHexSettings& settings, const zIVhHudRun& run, zInt32 iUpgrade);
// Not locked and affordable.
bool zVhIsModuleBuyable(const zIVhHudRun& run, const zCVhShipHexSettings& settings);
