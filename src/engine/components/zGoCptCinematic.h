#pragma once
// The cinematic component: a game object's own cinematic, placed at the object and bound to its
// scene while the object is registered. It plays when the scene starts if asked, or when its owner
// asks, and every playing cinematic of a scene moves on through the scene's one shared updater of
// the class. The owner saves and restores its play state through the state save.

#include "engine/cine/zCinematic.h"
#include "engine/game/zGoComponent.h"
#include "engine/golibrary/zCinematicGoState.h"

class zCGoCptCinematic : public zCGoComponent {
  Z_REFLECT_OBJECT(zCGoCptCinematic, zCGoComponent, 0x1671c44, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Cinematic component", its icon, version 1.5; the cinematic and three of the flags.
  static void StaticConstructor(zCMetaClass* meta);

  zCGoCptCinematic() = default;
  zCGoCptCinematic(const zCGoCptCinematic&) = delete;
  zCGoCptCinematic& operator=(const zCGoCptCinematic&) = delete;
  ~zCGoCptCinematic() override;

  // Fields gated by the stored minor; files older than 1.4 play only once when they auto-play.
  // Damaged data is reported once and leaves the component as it was.
  bool Serialize(zISerializer& serializer) override;
  // Places the cinematic at the owner when the owner belongs to a level, then binds the blocs.
  void Register() override;
  void PostRegister() override;
  void Unregister() override;
  void Validate(zInt32 mode, zCValidationReport* report) override { m_oCine.Validate(mode, report); }
  // Auto-play, looping as m_bLoopWhenAutoPlay says.
  void Start() override;
  // A stopped component may play again even when it plays only once.
  void Stop() override;

  // Ignored while playing, and after the first play when the component plays only once. With
  // advanceNow the blocs starting at 0 begin in this call, before the first frame.
  void Play(bool loop, bool advanceNow);
  void StopPlaying();
  // Started again from time 0 even while it plays, advanced at once by the pair given, and back in
  // the shared updater. Refused (false) while its player is stuck, and once played when it plays
  // only once.
  bool Restart(const zSTimePair& time);
  // The player's state and the played flag; the time is -FLT_MAX unless m_bSavePlayState.
  zSCinematicGoRecord GetPlayState() const;
  // Without m_bSavePlayState only the played flag is taken, and a play-only-once cinematic that
  // had played stops.
  void ApplyPlayState(const zSCinematicGoRecord& state);

  // One frame of the shared updater: the player moves on; a player that stopped leaves.
  void Step(const zSTimePair* time);

  bool HasPlayed() const { return m_bPlayed; }

  zCCinematic m_oCine;
  bool m_bAutoPlayOnStart = false;
  bool m_bPlayOnlyOnce = false;
  bool m_bLoopWhenAutoPlay = false;
  bool m_bSavePlayState = false;

 private:
  void JoinUpdater();
  void LeaveUpdater();

  bool m_bPlayed = false;
  zCGameScene* m_pUpdaterScene = nullptr;  // the scene whose shared updater holds the component
};
