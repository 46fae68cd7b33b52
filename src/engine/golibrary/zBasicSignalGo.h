#pragma once
// Two small logic objects of level scripts. The basic signal fires its signal on request while it
// is enabled, once when its scene starts, or every frame through its scene's basic-signal list.
// The condition evaluates its probe when triggered and fires its true or its false signal.

#include "common/core/zTypes.h"
#include "common/reflection/zReflect.h"
#include "engine/game/zGameCall.h"
#include "engine/game/zGameTest.h"
#include "engine/game/zPosRotGo.h"
#include "engine/golibrary/zGoListUpdater.h"
#include "engine/golibrary/zGoSignals.h"

class zCBasicSignalGo : public zTGoWithSignals<zIImmaterialGo> {
  Z_REFLECT_OBJECT(zCBasicSignalGo, zIImmaterialGo, 0x1fa4, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Basic signal", its icon, category "Script & structure", version 1.1, the flag of classes
  // that offer script methods, the members and the script methods.
  static void StaticConstructor(zCMetaClass* meta);

  // Takes no part in the scene's per-object update: its per-frame firing goes through its list.
  zCBasicSignalGo();
  zCBasicSignalGo(const zCBasicSignalGo&) = delete;
  zCBasicSignalGo& operator=(const zCBasicSignalGo&) = delete;

  // Files of version 1.0 do not fire every frame.
  bool Serialize(zISerializer& serializer) override;
  // Leaves the basic-signal list first.
  void Unregister() override;
  // Takes the start activity, fires once when asked to whatever it is, and joins the list when it
  // fires every frame.
  void Start() override;

  void Sc_Enable() { m_bActive = true; }
  void Sc_Disable() { m_bActive = false; }
  // Fires only while enabled.
  void Sc_Trigger();

  // The list's step: fires whatever the activity (disabling stops the requests, not the frames).
  void Pulse(const zSTimePair* time);

  bool IsListed() const { return m_bListed; }

  bool m_bActive = false;  // not saved with the object
  bool m_bActiveOnStart = true;
  bool m_bTriggerSignalOnStart = false;
  bool m_bTriggerEveryFrame = false;
  zCGameCallSignal m_oSignal;

 private:
  // In the scene's basic-signal list: a scene started again without unregistering its objects
  // would otherwise list the signal once per start.
  bool m_bListed = false;
};

// The scene's list of basic signals that fire every frame.
using zCBasicSignalGoList = zCTGoListUpdater<zCBasicSignalGo, kBasicSignalGoList, &zCBasicSignalGo::Pulse>;

class zCConditionGo : public zTGoWithSignals<zIImmaterialGo> {
  Z_REFLECT_OBJECT(zCConditionGo, zIImmaterialGo, 0x2030, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Condition", its icon, category "Script & structure", version 1.1, the flag of classes
  // that offer script methods, the members and the script method.
  static void StaticConstructor(zCMetaClass* meta);

  zCConditionGo();
  zCConditionGo(const zCConditionGo&) = delete;
  zCConditionGo& operator=(const zCConditionGo&) = delete;

  // Files of version 1.0 have no false signal; it stays empty.
  bool Serialize(zISerializer& serializer) override;
  // The probe's root test follows the object's registration too.
  void Register() override;
  void PostRegister() override;
  void Unregister() override;

  // Without a root test, or when it cannot be evaluated, nothing fires; a raw result equal to the
  // root test's negation fires the false signal, any other the true signal.
  void Sc_TriggerIn();

  zCGameProbe m_oProbe;
  zCGameCallSignal m_oCallTrue;
  zCGameCallSignal m_oCallFalse;
};
