#pragma once
// Script values: logic objects that hold one typed value for level scripts, an initial value that
// the object takes at every start of its scene and a current value that scripts read and change.
// The counter is an integer value with a threshold: counting up one step onto it fires a signal.
// Every instance of the template shares one meta class ("Script value"), so that saved data and
// the editor see one parent class of all values.

#include "common/core/zTypes.h"
#include "common/reflection/zMetaTypeOf.h"
#include "common/reflection/zReflect.h"
#include "engine/game/zGameCall.h"
#include "engine/game/zPosRotGo.h"
#include "engine/golibrary/zGoSignals.h"
#include "engine/scene/zStateStore.h"

// Label "Script value", its icon, category "Script & structure"; no members.
void zDeclareScriptValueClass(zCMetaClass* meta);

// The one "Script value" meta class of every instance.
inline zCMetaClass* g_pScriptValueMetaClass = nullptr;

template <class T>
class zIScriptValueGO : public zIImmaterialGo {
  Z_REFLECT_TEMPLATE_OBJECT(zIScriptValueGO, zIImmaterialGo, 0x2a15451, abstract, g_pScriptValueMetaClass)

 public:
  static void StaticConstructor(zCMetaClass* meta) { zDeclareScriptValueClass(meta); }

  // The current value takes the initial one, firing nothing.
  void Start() override {
    zIImmaterialGo::Start();
    m_tCurrentValue = m_tInitialValue;
  }

  T Sc_GetInitial() const { return m_tInitialValue; }
  T Sc_GetCurrent() const { return m_tCurrentValue; }
  void Sc_SetCurrent(T value) { m_tCurrentValue = value; }
  void Sc_Reset() { m_tCurrentValue = m_tInitialValue; }

  T m_tInitialValue{};
  T m_tCurrentValue{};  // not saved with the object
};

// Every instance answers the one meta class; the announcement names the template.
template <>
struct zTMetaTemplateTraits<zIScriptValueGO> {
  using zTAnnounced = zIScriptValueGO<zInt>;
};

class zCBoolScriptValueGO : public zIScriptValueGO<zBool> {
  Z_REFLECT_OBJECT(zCBoolScriptValueGO, zIScriptValueGO, 0x53bff0, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Boolean script value", the flag of classes that offer script methods, the methods.
  static void StaticConstructor(zCMetaClass* meta);
  bool Serialize(zISerializer& serializer) override;

  void Sc_SetTrue() { m_tCurrentValue = true; }
  void Sc_SetFalse() { m_tCurrentValue = false; }
  void Sc_Toggle() { m_tCurrentValue = !m_tCurrentValue; }
};

// Signed 32-bit arithmetic that wraps, as the scripts have always seen it.
inline zInt zWrappingAdd(zInt a, zInt b) { return zInt(zUInt(a) + zUInt(b)); }
inline zInt zWrappingSub(zInt a, zInt b) { return zInt(zUInt(a) - zUInt(b)); }

class zCIntScriptValueGO : public zIScriptValueGO<zInt> {
  Z_REFLECT_OBJECT(zCIntScriptValueGO, zIScriptValueGO, 0x53bff1, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Integer script value", the flag of classes that offer script methods, the methods.
  static void StaticConstructor(zCMetaClass* meta);
  bool Serialize(zISerializer& serializer) override;

  void Sc_Increment(zInt amount) { m_tCurrentValue = zWrappingAdd(m_tCurrentValue, amount); }
  void Sc_Decrement(zInt amount) { m_tCurrentValue = zWrappingSub(m_tCurrentValue, amount); }
};

class zCFloatScriptValueGO : public zIScriptValueGO<zFloat> {
  Z_REFLECT_OBJECT(zCFloatScriptValueGO, zIScriptValueGO, 0x53bff2, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Float script value", the flag of classes that offer script methods, the methods.
  static void StaticConstructor(zCMetaClass* meta);
  bool Serialize(zISerializer& serializer) override;

  // Through double, then rounded once to float.
  void Sc_Increment(zFloat amount) { m_tCurrentValue = zFloat(double(m_tCurrentValue) + double(amount)); }
  void Sc_Decrement(zFloat amount) { m_tCurrentValue = zFloat(double(m_tCurrentValue) - double(amount)); }
};

// The value a counter keeps in the state save.
class zCCounterGoState : public zIGoState {
  Z_REFLECT_OBJECT(zCCounterGoState, zIGoState, 0x8142727, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Counter state", the field.
  static void StaticConstructor(zCMetaClass* meta);
  bool Serialize(zISerializer& serializer) override;

  zInt m_iCurrentValue = 0;
};

// An integer value that fires m_oThresholdReached when Sc_IncrementByOne lands on the threshold,
// and only then.
class zCCounterGo : public zTGoWithSignals<zIScriptValueGO<zInt>> {
  Z_REFLECT_OBJECT(zCCounterGo, zIScriptValueGO, 0x8142728, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Counter", the flag of classes that offer script methods, the integer value's methods
  // under the counter's ids, then its own.
  static void StaticConstructor(zCMetaClass* meta);

  zCCounterGo();
  zCCounterGo(const zCCounterGo&) = delete;
  zCCounterGo& operator=(const zCCounterGo&) = delete;

  bool Serialize(zISerializer& serializer) override;

  zCMetaClass* GetStateMetaClass() const override;
  void SaveState(zISerializable* state) override;
  // The value comes back without firing.
  void ApplyState(zISerializable* state) override;

  void Sc_Increment(zInt amount) { m_tCurrentValue = zWrappingAdd(m_tCurrentValue, amount); }
  void Sc_Decrement(zInt amount) { m_tCurrentValue = zWrappingSub(m_tCurrentValue, amount); }
  void Sc_IncrementByOne();
  void Sc_DecrementByOne() { m_tCurrentValue = zWrappingSub(m_tCurrentValue, 1); }
  zBool Sc_IsGreaterOrEqualThreshold() const { return m_tCurrentValue >= m_iThreshold; }
  zBool Sc_IsGreaterThreshold() const { return m_tCurrentValue > m_iThreshold; }
  zBool Sc_IsLowerOrEqualThreshold() const { return m_tCurrentValue <= m_iThreshold; }
  zBool Sc_IsLowerThreshold() const { return m_tCurrentValue < m_iThreshold; }
  zBool Sc_IsEqualThreshold() const { return m_tCurrentValue == m_iThreshold; }
  zBool Sc_IsNotEqualThreshold() const { return m_tCurrentValue != m_iThreshold; }

  zInt m_iThreshold = 5;
  zCGameCallSignal m_oThresholdReached;
};
