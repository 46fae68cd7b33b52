#pragma once
// The blink of a picture or button: while blinking, a value swinging between 0 and 1
// m_fBlinkSpeed times a second, which the owner multiplies into its overlay's alpha. The owner
// links Step into the root's frame callback list; the blink unlinks itself when it goes.

#include "common/core/zCallbackList.h"
#include "common/core/zFrameUpdater.h"
#include "common/reflection/zReflect.h"
#include "common/reflection/zSerializable.h"

class zCVhPanelBlink : public zISerializable {
  Z_REFLECT_OBJECT(zCVhPanelBlink, zISerializable, 0x2c27bdb, concrete)
  Z_REFLECT_MEMBERS

 public:
  using zCConnection = zCTCallbackConnection<const zSTimePair*>;

  // The blink speed.
  static void StaticConstructor(zCMetaClass* meta);

  zCVhPanelBlink() = default;
  // A copy takes the settings and the state, never the registration: the list holds the
  // original's address.
  zCVhPanelBlink(const zCVhPanelBlink& other);
  zCVhPanelBlink& operator=(const zCVhPanelBlink& other);

  bool Serialize(zISerializer& serializer) override;

  // Links Step into the list (leaving a former one).
  void Connect(zCConnection::List& list) {
    m_oRegistration.Connect(&list, zCConnection::Entry::Bind<&zCVhPanelBlink::Step>(this));
  }
  void Step(const zSTimePair* pTime);

  zCConnection m_oRegistration;
  bool m_bBlinking = false;
  zFloat m_fBlinkValue = 0.0f;
  zFloat m_fPhase = 0.0f;
  zFloat m_fBlinkSpeed = 1.0f;
};
