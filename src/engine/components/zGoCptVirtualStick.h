#pragma once
// The virtual-stick component: a two-axis control made of a pad stick and four direction keys (the
// arrow keys), with a dead zone, for game code that reads it.

#include "engine/game/zGoComponent.h"
#include "engine/input/zKeyStick.h"
#include "engine/input/zPadState.h"

class zCGoCptVirtualStick : public zCGoComponent {
  Z_REFLECT_OBJECT(zCGoCptVirtualStick, zCGoComponent, 0x167202d, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Virtual stick component", its icon.
  static void StaticConstructor(zCMetaClass* meta);

  zCGoCptVirtualStick() = default;

  // The component base, "bLeftStick", m_fDeadZone. Neither the keys nor the source of the stick
  // are taken from a file: a loaded component keeps the arrow keys and the source it has. Damaged
  // data is reported once and leaves the component as it was.
  bool Serialize(zISerializer& serializer) override;

  // The stick's reading (its keys, or its pad stick while none is down) with the dead zone applied.
  zSPadStick GetValue() const;

  zCKeyStick m_oStick;
  zFloat m_fDeadZone = 0.4f;
};
