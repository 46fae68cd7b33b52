#pragma once
// A track key: a game object that level designers place along the run track to act once when the
// run reaches it. Its z is its place on the track; the kinds (messages, cinematics, objectives)
// derive from it, and the run track collects them when it binds to the scene.

#include "engine/game/zPosRotGo.h"

class zCVhRunTrack;
class zIDebugDrawer;

class zCVhTrackKeyGo : public zCPosRotGo {
  Z_REFLECT_OBJECT(zCVhTrackKeyGo, zCPosRotGo, 0x3f1389, concrete)
  Z_REFLECT_MEMBERS

 public:
  // "Track Key", version 1.0, the key icon; no editable field (the place follows the position).
  static void StaticConstructor(zCMetaClass* meta);

  zCVhTrackKeyGo() = default;
  zCVhTrackKeyGo(const zCVhTrackKeyGo&) = delete;
  zCVhTrackKeyGo& operator=(const zCVhTrackKeyGo&) = delete;

  // The placed object, then "m_fTrackPos".
  bool Serialize(zISerializer& serializer) override;
  // The base, then the run track of the scene's level settings (the last one in the scene's order).
  void Register() override;
  // Moving the key moves it along the track: z becomes its track position.
  void SetPosition(const zCVec3& position) override;
  // The object's own view; in the editor (not started) and with a track, also the key's marker.
  void DrawDebug(zIDebugDrawer& drawer) override;
  // The key's editor marker along the track; none for the base.
  virtual void DrawOnTrack(const zCVhRunTrack& track, zIDebugDrawer& drawer);

  // The run track of the scene's level settings; kept after unregistration. Not owned.
  zCVhRunTrack* m_pRunTrack = nullptr;
  zFloat m_fTrackPos = 0.0f;
};
