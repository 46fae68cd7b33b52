#pragma once
// The level settings object of a run level: the level's run track, the player's ship for the run,
// the hex nuts the player starts with, the intro cinematic, the level's music, the glow and the
// parallax factors of the background and foreground layers. Starting the scene hands the track to
// the run manager and puts the player's ship on the run; stopping it undoes both, so a level can be
// started and stopped again.

#include "common/core/zTypes.h"
#include "common/math/zVec.h"
#include "engine/game/zGameObject.h"
#include "engine/game/zGoPtr.h"
#include "game/run/zVhRunTrack.h"
#include "game/run/zVhSpawn.h"

class zCCinematicGo;
class zCVhPlayerShipGo;
class zCVhRunManager;

class zCVhLevelSettingsGo : public zCGameObject {
  Z_REFLECT_OBJECT(zCVhLevelSettingsGo, zCGameObject, 0xbc27f7, concrete)
  Z_REFLECT_MEMBERS

 public:
  // "Level Settings", its icon, version 1.19 and the editor's rows.
  static void StaticConstructor(zCMetaClass* meta);

  // The two pointers resolve through this object.
  zCVhLevelSettingsGo();
  zCVhLevelSettingsGo(const zCVhLevelSettingsGo&) = delete;
  zCVhLevelSettingsGo& operator=(const zCVhLevelSettingsGo&) = delete;
  // A run still going is ended: no ship of the starting spawn outlives the object.
  ~zCVhLevelSettingsGo() override;

  // Every layout from 1.0 on. The starting spawn is read from files of versions 3 to 14 only and
  // never written; the values older files held and nothing reads are read and dropped. A load that
  // fails leaves the object as it was, its track's background keys the same objects.
  bool Serialize(zISerializer& serializer) override;
  // With a library in the scene, the starting spawn takes it.
  void Register() override;
  // The player ship and intro cinematic pointers bind by name.
  void PostRegister() override;
  // The starting spawn lets go of the library.
  void Unregister() override;
  // The run manager takes the track, which binds to the scene, and this object; with a library and
  // a bound player ship object, the player's ship enters the run through the starting spawn.
  void Start() override;
  // The track unbinds, the starting spawn's ships are destroyed, the run manager forgets both.
  void Stop() override;
  // While not started: the track's debug view and the player ship's hex shape at the position.
  void DrawDebug(zIDebugDrawer& drawer) override;

  zCVec3 GetPosition() const override { return m_v3Position; }
  void SetPosition(const zCVec3& position) override { m_v3Position = position; }

  zFloat GetStartingHexNut() const { return m_fStartingHexNut; }
  zInt32 GetMusicIndex() const { return m_iMusicIndex; }

  // The spawn record through which the player's ship enters the run.
  zCVhSpawn m_oStartingSpawn;
  zCVec3 m_v3Position = zCVec3::Zero;
  zCVhRunTrack m_oRunTrack;
  zFloat m_fStartingHexNut = 150.0f;
  // Whether the starting spawn holds the scene's library.
  bool m_bLibraryBound = false;
  zCTGoPtr<zCVhPlayerShipGo> m_pPlayerShipSettings;
  zCTGoPtr<zCCinematicGo> m_pIntroCine;
  // A music id of the library; negative: the level has no music.
  zInt32 m_iMusicIndex = -1;
  zFloat m_fGlowIntensity = 1.0f;
  zFloat m_fBkgVelocityFactor = 5.0f;
  zFloat m_fBkgSizeFactor = 100.0f;
  zFloat m_fFrontVelocityFactor = 5.0f;
  zFloat m_fFrontSizeFactor = 5.0f;

 private:
  // The run manager of the scene, when the scene is the game's.
  zCVhRunManager* FindRunManager() const;
  // The scene's library into the starting spawn, once.
  void BindLibrary();
  void BindPointer(zIGoPtr& pointer);
  // The run manager the last start gave the track and the spawn, so that stop undoes exactly that.
  zCVhRunManager* m_pStartedRunManager = nullptr;
};
