#pragma once
// The multi-state store as far as the progress call needs it: a game object keeping a numbered
// state value for its targets, which it applies to them on request.

#include "engine/game/zGameObject.h"

class zCMultiStateStoreGo : public zCGameObject {
  Z_REFLECT_OBJECT(zCMultiStateStoreGo, zCGameObject, 0x6ad6c2b, concrete)

 public:
  // Applies the value to every target registered with the store; a store without targets has
  // nothing to apply it to.
  virtual void ApplyStateValue(zUInt32 value) { (void)value; }

  zUInt32 m_uStateValue = 0;  // not saved with the object
};
