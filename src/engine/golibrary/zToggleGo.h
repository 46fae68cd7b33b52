#pragma once
// Toggles: logic objects that hold a small value for level scripts. A toggle holds on or off, a
// multi toggle one of the values 0 to its maximum (at most 3). Scripts set, step, loop, randomise
// and read the value; every change fires the change signal, then the signal of the new value. A
// scene start and a restored state put the value back without firing.

#include "common/core/zTypes.h"
#include "common/reflection/zReflect.h"
#include "engine/game/zGameCall.h"
#include "engine/game/zPosRotGo.h"
#include "engine/golibrary/zGoSignals.h"
#include "engine/scene/zStateStore.h"

#include <initializer_list>

// The value a toggle keeps in the state save.
class zCToggleGoState : public zIGoState {
  Z_REFLECT_OBJECT(zCToggleGoState, zIGoState, 0x77183e8, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Toggle state", the field.
  static void StaticConstructor(zCMetaClass* meta);
  bool Serialize(zISerializer& serializer) override;

  bool m_bCurrentValue = false;
};

// The value a multi toggle keeps in the state save.
class zCMultiToggleGoState : public zIGoState {
  Z_REFLECT_OBJECT(zCMultiToggleGoState, zIGoState, 0x8338fa0, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "MultiToggle state", the field.
  static void StaticConstructor(zCMetaClass* meta);
  bool Serialize(zISerializer& serializer) override;

  zUInt32 m_uCurrentValue = 0;
};

// What both toggles share: a change fires the change signal (the first signal), then the new
// value's. No reflected class of its own: the toggles' reflected parent is zIImmaterialGo.
class zCToggleGoBase : public zTGoWithSignals<zIImmaterialGo> {
 protected:
  // Each is fired with a context built from the object.
  void FireChange(zCGameCallSignal& value);
};

// "Toggle": on or off.
class zCToggleGo : public zCToggleGoBase {
  Z_REFLECT_OBJECT(zCToggleGo, zIImmaterialGo, 0x17de, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Toggle", its icon, category "Script & structure", version 1.1, the flag of classes that
  // offer script methods, the members and the script methods.
  static void StaticConstructor(zCMetaClass* meta);

  zCToggleGo();
  zCToggleGo(const zCToggleGo&) = delete;
  zCToggleGo& operator=(const zCToggleGo&) = delete;

  // Files of version 1.0 have no change signal; it stays empty.
  bool Serialize(zISerializer& serializer) override;
  // The value takes the start value, firing nothing.
  void Start() override;

  zCMetaClass* GetStateMetaClass() const override;
  void SaveState(zISerializable* state) override;
  // The value comes back without firing.
  void ApplyState(zISerializable* state) override;

  void Sc_ToggleValue();
  void Sc_SetValueOn();
  void Sc_SetValueOff();
  zBool Sc_GetValue() const;
  void Sc_SetValue(zBool value);

  zCGameCallSignal m_oCallToggle;
  zCGameCallSignal m_oCallTrue;
  zCGameCallSignal m_oCallFalse;
  bool m_bInitValue = false;
  bool m_bCurrentValue = false;  // not saved with the object

 private:
  void SetValue(bool value);
};

// "Multi Toggle": one of the values 0 to m_uMaxValue. Requests outside that range are refused
// silently: nothing changes and nothing fires.
class zCMultiToggleGo : public zCToggleGoBase {
  Z_REFLECT_OBJECT(zCMultiToggleGo, zIImmaterialGo, 0x8338f5d, concrete)
  Z_REFLECT_MEMBERS

 public:
  // The highest value a multi toggle holds; a loaded maximum above it is lowered to it.
  static constexpr zUInt32 kHighestValue = 3;

  // Label "Multi Toggle", its icon, category "Script & structure", the flag of classes that offer
  // script methods, the members with their maximum, and the script methods.
  static void StaticConstructor(zCMetaClass* meta);

  zCMultiToggleGo();
  zCMultiToggleGo(const zCMultiToggleGo&) = delete;
  zCMultiToggleGo& operator=(const zCMultiToggleGo&) = delete;

  // After a load the maximum is lowered to 3 and the start value to the maximum.
  bool Serialize(zISerializer& serializer) override;
  // The value takes the start value, at most the maximum, firing nothing.
  void Start() override;

  zCMetaClass* GetStateMetaClass() const override;
  void SaveState(zISerializable* state) override;
  // The value comes back, at most the maximum, without firing.
  void ApplyState(zISerializable* state) override;

  void Sc_IncreaseValue();
  void Sc_DecreaseValue();
  void Sc_IncreaseValueLoop();
  void Sc_DecreaseValueLoop();
  void Sc_RandomValue();
  void Sc_RandomValueForceChange();
  void Sc_SetValue0() { Sc_SetValue(0); }
  void Sc_SetValue1() { Sc_SetValue(1); }
  void Sc_SetValue2() { Sc_SetValue(2); }
  void Sc_SetValue3() { Sc_SetValue(3); }
  void Sc_SetValueMax() { Sc_SetValue(m_uMaxValue); }
  zBool Sc_IsValue0() const { return m_uCurrentValue == 0; }
  zBool Sc_IsValue1() const { return m_uCurrentValue == 1; }
  zBool Sc_IsValue2() const { return m_uCurrentValue == 2; }
  zBool Sc_IsValue3() const { return m_uCurrentValue == 3; }
  zUInt32 Sc_GetValue() const { return m_uCurrentValue; }
  void Sc_SetValue(zUInt32 value);

  zCGameCallSignal m_oCallToggle;
  zCGameCallSignal m_oCall0;
  zCGameCallSignal m_oCall1;
  zCGameCallSignal m_oCall2;
  zCGameCallSignal m_oCall3;
  zUInt32 m_uInitValue = 0;
  zUInt32 m_uMaxValue = 3;
  zUInt32 m_uCurrentValue = 0;  // not saved with the object

 private:
  void SetValue(zUInt32 value);
  zUInt32 DrawValue() const;
};
