#pragma once
// The state a cinematic object keeps in the state save: its player's play state and whether it
// has ever played, so that a restored cinematic resumes where it was.

#include "common/core/zTypes.h"
#include "common/reflection/zReflect.h"
#include "engine/cine/zCinematicPlayer.h"
#include "engine/scene/zStateStore.h"

// The player's record first, in the player's layout, then the object's own flag.
struct zSCinematicGoRecord : zSCinePlayState {
  bool m_bHasEverPlayed = false;
};

class zCCinematicGoState : public zIGoState {
  Z_REFLECT_OBJECT(zCCinematicGoState, zIGoState, 0x77197d5, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Cinematic state", version 1.1, the five members.
  static void StaticConstructor(zCMetaClass* meta);
  // Has-ever-played first; the play record from version 1.1 on, so that an older state restores
  // a cinematic that is not playing and has no time.
  bool Serialize(zISerializer& serializer) override;

  zSCinematicGoRecord m_oState;
};
