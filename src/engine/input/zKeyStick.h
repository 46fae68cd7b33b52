#pragma once
// A virtual stick made from keys (the arrow keys by default), falling back to a pad stick while none
// of its keys is down.

#include "common/core/zTypes.h"
#include "engine/input/zPadState.h"

class zISerializer;

class zCKeyStick {
 public:
  // Up, up alternative, down, down alternative, left, left alternative, right, right alternative.
  enum EKey : zInt32 { kUp, kUpAlt, kDown, kDownAlt, kLeft, kLeftAlt, kRight, kRightAlt, kKeyCount };

  zCKeyStick();

  // (x, y), positive right and down: -1 or 0 from the up (left) keys, +1 from the down (right) keys,
  // so opposite keys cancel; a diagonal is brought back to length 1. With none of the keys down, the
  // fallback stick.
  void Evaluate(zFloat& fX, zFloat& fY) const;

  // The fallback: the pad state's left stick, or its right stick.
  bool UsesLeftStick() const { return m_bLeftStick; }

  // One bool "bLeftStick" one level deeper. A failed load leaves the stick as it was and says why
  // in the log.
  bool Serialize(zISerializer& serializer);

  zInt32 m_aiKeys[kKeyCount];
  bool m_bLeftStick = true;
};
