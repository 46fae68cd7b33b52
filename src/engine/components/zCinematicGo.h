#pragma once
// A placed cinematic: one cinematic component that scripts and the game's code play once, play in a
// loop and stop, and whose play state the state save keeps.

#include "engine/components/zGoCptCinematic.h"
#include "engine/game/zGameObject.h"

class zCCinematicGo : public zCGameObject {
  Z_REFLECT_OBJECT(zCCinematicGo, zCGameObject, 0x19d9234, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Cinematic", category "Level building", its icon, version 1.0, the five script methods.
  static void StaticConstructor(zCMetaClass* meta);

  zCCinematicGo();
  zCCinematicGo(const zCCinematicGo&) = delete;
  zCCinematicGo& operator=(const zCCinematicGo&) = delete;

  // The game object, then the component nested under its name.
  bool Serialize(zISerializer& serializer) override;
  // The component checks what its cinematic names.
  void Validate(zInt32 mode, zCValidationReport* report) override;
  // No extent: the cinematic acts elsewhere.
  void GetBounds(zSBounds& bounds) const override;

  // The state of zCCinematicGoState; the time is -FLT_MAX unless the component saves play states.
  zCMetaClass* GetStateMetaClass() const override;
  void SaveState(zISerializable* state) override;
  void ApplyState(zISerializable* state) override;

  // A playing cinematic goes on; one that plays only once and has played stays still. Blocs that
  // start at 0 begin within the call.
  void PlayOnce() { m_oCinematicCpt.Play(false, true); }
  void PlayLoop() { m_oCinematicCpt.Play(true, true); }
  void StopIfPlaying() { m_oCinematicCpt.StopPlaying(); }

  void Sc_PlayCinematic() { PlayOnce(); }
  void Sc_PlayCinematicLoop() { PlayLoop(); }
  void Sc_StopCinematic() { StopIfPlaying(); }
  zBool Sc_IsPlayingCinematic() const { return m_oCinematicCpt.m_oCine.m_oPlayer.m_bIsPlaying; }
  zBool Sc_HasEverPlayed() const { return m_oCinematicCpt.HasPlayed(); }

  zCGoCptCinematic m_oCinematicCpt;
};
