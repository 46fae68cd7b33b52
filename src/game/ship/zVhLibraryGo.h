#pragma once
// The content library: the one game object of the library level through which the game reaches its
// shared design data by index. For now it holds what a run needs of it: the sound components of the
// crew lines and the interface sounds, the musics, the bonus entries of the loot and the crew voice
// delays; the missions, ships, hexes and projectiles join it with the ship code.

#include "common/core/zArray.h"
#include "engine/game/zPosRotGo.h"
#include "game/flow/zVhPlayer.h"

class zCGoCptMusic;
class zCGoCptSound;
class zCVhAIShipGo;
class zCVhBonusSettings;
class zCVhMissionDataGo;

// Not reflected yet: its class, with the editor's view of every list, comes with the ship code.
class zCVhLibraryGo : public zIImmaterialGo, public zIVhSoundLibrary {
 public:
  zCVhLibraryGo() = default;
  zCVhLibraryGo(const zCVhLibraryGo&) = delete;
  zCVhLibraryGo& operator=(const zCVhLibraryGo&) = delete;

  // The first library registered in a game scene becomes the scene's content library, until it
  // unregisters.
  void Register() override;
  void Unregister() override;

  // The first sound component of the object with that name plays flat; a missing name plays nothing.
  void PlaySoundComponent(const zCStringView& name) override;
  zCGoCptSound* FindSoundComponent(const zCStringView& name) const;

  // Null for a negative or missing index.
  zCGoCptMusic* GetMusic(zInt32 iIndex) const;
  const zCVhBonusSettings* GetBonusSettings(zInt32 iIndex) const;

  // Not owned: the library level's objects own them. The mission data and the AI ships are
  // gathered by the game scene in the level's order.
  zCTArray<zCVhMissionDataGo*> m_apMissionData;
  zCTArray<zCVhAIShipGo*> m_apAIShips;
  zCTArray<zCGoCptMusic*> m_apMusics;
  zCGoCptMusic* m_pCombatMusic = nullptr;
  zCTArray<const zCVhBonusSettings*> m_apBonusSettings;

  // Seconds. The general acknowledgement cooldown, the wait before a destruction line, and the two
  // destruction cooldowns.
  zFloat m_fAcknowsDelay = 0.0f;
  zFloat m_fDestroyAcknowsWait = 0.0f;
  zFloat m_fHexDestroyedAcknowssDelay = 0.0f;
  zFloat m_fPirateDestroyedAcknowssDelay = 0.0f;
};
