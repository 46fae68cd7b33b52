#pragma once
// The player's ship in a run. Its thrust sets the run's speed ratio, which the HUD shows; it plays
// the ship's ambiance while it flies; destroyed, it is rebuilt from its design rather than removed.
// A small machine of its own says whether it flies normally, waits rebuilt with its power cut for
// the mission to start, or brakes over the run's ending distance.

#include "engine/audio/zAudioModule.h"
#include "game/ship/zVhShip.h"

class zCVhPlayerShip : public zCVhShip {
  Z_REFLECT_OBJECT(zCVhPlayerShip, zCVhShip, 0x477aca1, concrete)

 public:
  // The player's receivers, which the run flow posts: 0 when the mission starts after the warm-up,
  // 1 when the warm-up starts (and after a rebuild), 2 when the run enters its ending.
  enum : zUInt { kResumeFlightCall, kPlayerRebuildCall, kEndRunCall, kPlayerReceiverCount };
  // The thrust whose first crossing from below completes the thrust achievement.
  static constexpr zFloat kAchievementThrust = 10.0f;
  static constexpr zUInt32 kThrustAchievement = 11;

  using zFnPlayerState = void (zCVhPlayerShip::*)(zInt32 event, const zSTimePair* time);

  // Made by its design only: the registry neither constructs nor copies a ship.
  explicit zCVhPlayerShip(const zCVhShipSettings* pSettings) : zCVhShip(pSettings) {}
  // Both sounds stop; the base lets go of the rest.
  ~zCVhPlayerShip() override;

  // Drops the calls pending for the player's receivers, then the base's release.
  void Release() override;
  void ResetThrust() override;
  // The base ratio, which the HUD shows as well.
  void UpdateSpeedRatio() override;
  void StateFlying(zInt32 event, const zSTimePair* time) override;
  void StateStandby(zInt32 event, const zSTimePair* time) override;
  // The player's ship is never removed: it waits to be rebuilt.
  void StateDying(zInt32 event, const zSTimePair* time) override;

  void StatePlayerNormal(zInt32 event, const zSTimePair* time);
  void StatePlayerRebuild(zInt32 event, const zSTimePair* time);
  void StatePlayerEnding(zInt32 event, const zSTimePair* time);
  // Nothing when the state is current; else leave, store, enter with the scene's time.
  void SwitchPlayerState(zFnPlayerState state);

  // Posts an empty call to one of the player's receivers; nothing outside a scene.
  void PostPlayerCall(zUInt uReceiver);

  zFnPlayerState m_oPlayerState = nullptr;
  // Set while the run's play phase lasts: from the play's start to its stop.
  bool m_bActive = false;
  // Set while the run's warm-up lasts, from its start to its stop: the ship waits at the start of
  // the track while the player places the mission's starting components on it.
  bool m_bWarmup = false;
  zCMemberCallback m_aoPlayerReceivers[kPlayerReceiverCount];
  zFloat m_fDisplaySpeed = 0.0f;
  zFloat m_fEndCovered = 0.0f;
  zFloat m_fPrevThrust = 0.0f;
  zSSoundHandle m_oAmbianceSound;
  zSSound3dHandle m_oShipSound;

 private:
  void ArmPlayerReceiver(zUInt uReceiver);
  void StartSounds();
  void StopSounds();
  void FollowWithSound();
  // The receivers' handlers.
  void ToPlayerNormal(const void*);
  void ToPlayerRebuild(const void*);
  void ToPlayerEnding(const void*);
  // Rebuilt from the design, flying again, and told at once to wait for the mission's start.
  void OnRebuild(const void*);
};
