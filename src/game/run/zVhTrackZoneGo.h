#pragma once
// The game object that places one zone of the run track in a run level: its z is the zone's track
// position, and the zone takes the scene's content library when it registers.

#include "engine/game/zPosRotGo.h"
#include "game/run/zVhRunTrackZone.h"

class zCVhTrackZoneGo : public zCPosRotGo {
  Z_REFLECT_OBJECT(zCVhTrackZoneGo, zCPosRotGo, 0x293ccdd, concrete)
  Z_REFLECT_MEMBERS

 public:
  // "Track Zone", the game's category, version 1.0 and the zone as an editable object.
  static void StaticConstructor(zCMetaClass* meta);

  // The zone's pointers resolve through this object.
  zCVhTrackZoneGo();
  zCVhTrackZoneGo(const zCVhTrackZoneGo&) = delete;
  zCVhTrackZoneGo& operator=(const zCVhTrackZoneGo&) = delete;

  // The placed object, then the zone as a nested object.
  bool Serialize(zISerializer& serializer) override;
  // The zone takes the scene's library and this object as its owner, then prepares its path.
  void Register() override;
  // The zone's pointers bind by name.
  void PostRegister() override;
  // The zone and its spawn record let go of the library and the pointers; then the base.
  void Unregister() override;

  // Moving the object moves the zone along the track.
  void SetPosition(const zCVec3& position) override;
  // A box 0.2 wide about the position.
  void GetBounds(zSBounds& bounds) const override;

  zCVhRunTrackZone m_oTrackZone;
};
