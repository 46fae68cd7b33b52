#pragma once
// A piece of scenery placed along the run track: a prefab instance that the run track shows and
// slides towards the player as the run approaches the object's track position (its z). Two kinds
// mark the run's start and end; the track moves them to the library's starting and ending
// distances when it binds.

#include "engine/game/zGoPtr.h"
#include "engine/game/zPosRotGo.h"

class zCMultiGameObject;
class zCVhRunTrack;
class zIDebugDrawer;

class zCVhTrackObjectGo : public zCPosRotGo {
  Z_REFLECT_OBJECT(zCVhTrackObjectGo, zCPosRotGo, 0x293c2b5, concrete)
  Z_REFLECT_MEMBERS

 public:
  // "Track Object", version 1.1, the game's category, the two flags under "Start/End" and the
  // prefab under "Prefab".
  static void StaticConstructor(zCMetaClass* meta);

  // The prefab resolves through this object.
  zCVhTrackObjectGo();
  zCVhTrackObjectGo(const zCVhTrackObjectGo&) = delete;
  zCVhTrackObjectGo& operator=(const zCVhTrackObjectGo&) = delete;

  // The placed object, "m_fTrackPos", the prefab and, from minor 1, the two flags.
  bool Serialize(zISerializer& serializer) override;
  // The base; the run track of the scene's level settings (the last one in the scene's order);
  // then the named prefab binds, so that the run track finds it bound when it binds to the scene.
  void Register() override;
  // The prefab lets go; then the base.
  void Unregister() override;
  // The base; the bound prefab goes to offset 0, hidden: from now on the run track shows, hides
  // and moves it.
  void Start() override;
  // Moving the object moves it along the track: z becomes its track position.
  void SetPosition(const zCVec3& position) override;
  // The object's own view; in the editor (not started) with a track, a yellow circle of radius 15
  // about its track position.
  void DrawDebug(zIDebugDrawer& drawer) override;

  // The bound prefab, or null.
  zCMultiGameObject* GetPrefab() const;
  // The bound prefab moved to the offset along the run's axis, beside it as far as the object stands
  // (its x and y), and its transform applied again. Game objects have no parent, so the object's
  // own x and y stand for the place the prefab keeps across the track.
  void PlacePrefab(zFloat fOffsetZ);
  // Both flags set count as a start marker.
  bool IsStartMarker() const { return m_bStartingTrackObject; }
  bool IsEndMarker() const { return !m_bStartingTrackObject && m_bEndingTrackObject; }

  // The run track of the scene's level settings; kept after unregistration. Not owned.
  zCVhRunTrack* m_pRunTrack = nullptr;
  zFloat m_fTrackPos = 0.0f;
  bool m_bStartingTrackObject = false;
  bool m_bEndingTrackObject = false;
  zCTGoPtr<zCMultiGameObject> m_pPrefab;
};
