/*
 * Declares the script values and the counter to the reflection system and holds the counter's
 * behaviour at run time. Each concrete StaticConstructor passes its meta class through the shared
 * helpers, which set the label and the script-method flag and bind methods to fixed ids. The
 * member lists beside them decide what is saved with the object: the initial value and, for the
 * counter, its threshold and signal. The current value stays out of those lists, because Start
 * derives it from the initial one; a counter in play carries it through zCCounterGoState instead.
 */
#include "engine/golibrary/zScriptValueGo.h"

#include "common/reflection/zClassCategory.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zMetaItem.h"
#include "common/reflection/zMetaTypedMembers.h"
#include "common/reflection/zReflectMembers.h"

namespace {

// Sets only what differs from class to class or must be set on each; icon and category are set
// once, on the shared parent, by zDeclareScriptValueClass.
void DeclareValueClass(zCMetaClass* meta, zSz label) {
  meta->SetLabel(zCStringView::FromSz(label));
  meta->SetFlags(zMETA_CALLABLE, 0);  // the class offers script methods
}

// The methods every value has, in the order the editor lists them; ids[0..3] are theirs.
template <class C>
void DeclareCommonMethods(zCMetaClass* meta, const zUInt32 (&ids)[4]) {
  // A braced list binds to a temporary array of four: a longer list does not compile, but a
  // shorter one does and leaves zero ids at its end.
  zDescribeMetaMethod(Z_META_METHOD(meta, C, Sc_GetInitial, ids[0]), nullptr, "Get the initial value");
  zDescribeMetaMethod(Z_META_METHOD(meta, C, Sc_GetCurrent, ids[1]), nullptr, "Get the current value");
  zDescribeMetaMethod(Z_META_METHOD(meta, C, Sc_SetCurrent, ids[2], "NewValue"), nullptr, "Set the current value");
  zDescribeMetaMethod(Z_META_METHOD(meta, C, Sc_Reset, ids[3]), "Reset the current value to the initial value");
}

// The integer and float values' methods, and the counter's copies of them: common, then the two
// steps by an amount.
template <class C>
void DeclareNumberMethods(zCMetaClass* meta, const zUInt32 (&ids)[6]) {
  // For the integer value, 0x2a10c0d to 0x2a10c10 go to the common four, 0x2a10c11 to Sc_Increment
  // and 0x2a10c12 to Sc_Decrement.
  DeclareCommonMethods<C>(meta, {ids[0], ids[1], ids[2], ids[3]});
  zDescribeMetaMethod(Z_META_METHOD(meta, C, Sc_Increment, ids[4], "Amount"), "Increment the current value of given amount");
  zDescribeMetaMethod(Z_META_METHOD(meta, C, Sc_Decrement, ids[5], "Amount"), "Decrement the current value of given amount");
}

}  // namespace

// Kept outside the template because all instances of zIScriptValueGO share one meta class: nothing
// declared here may depend on the value type.
void zDeclareScriptValueClass(zCMetaClass* meta) {
  zSetClassCategory(meta, zGetScriptAndStructureCategory());
  meta->SetLabel("Script value"_zl);
  meta->SetIcon("@ui\\16-file-page-box.png"_zl);
}

// The values register no field records: the initial value is reached only through the saved form.
Z_MEMBER_LIST(zCBoolScriptValueGO, Z_SAVED(m_tInitialValue))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCBoolScriptValueGO, "a boolean script value's data is damaged or cut short")

void zCBoolScriptValueGO::StaticConstructor(zCMetaClass* meta) {
  DeclareValueClass(meta, "Boolean script value");
  // A boolean has no steps by an amount, so it takes the common four methods and adds three of its
  // own.
  DeclareCommonMethods<zCBoolScriptValueGO>(meta, {0x2a10ba4, 0x2a10ba5, 0x2a10ba6, 0x2a10ba7});
  zDescribeMetaMethod(Z_META_METHOD(meta, zCBoolScriptValueGO, Sc_SetTrue, 0x2a10ba8), "Set the current value to 'true'");
  zDescribeMetaMethod(Z_META_METHOD(meta, zCBoolScriptValueGO, Sc_SetFalse, 0x2a10ba9), "Set the current value to 'false'");
  zDescribeMetaMethod(Z_META_METHOD(meta, zCBoolScriptValueGO, Sc_Toggle, 0x2a10baa),
                      "Toggle the current value between 'true' and 'false'");
}

Z_MEMBER_LIST(zCIntScriptValueGO, Z_SAVED(m_tInitialValue))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCIntScriptValueGO, "an integer script value's data is damaged or cut short")

void zCIntScriptValueGO::StaticConstructor(zCMetaClass* meta) {
  DeclareValueClass(meta, "Integer script value");
  DeclareNumberMethods<zCIntScriptValueGO>(meta, {0x2a10c0d, 0x2a10c0e, 0x2a10c0f, 0x2a10c10, 0x2a10c11, 0x2a10c12});
}

Z_MEMBER_LIST(zCFloatScriptValueGO, Z_SAVED(m_tInitialValue))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCFloatScriptValueGO, "a float script value's data is damaged or cut short")

void zCFloatScriptValueGO::StaticConstructor(zCMetaClass* meta) {
  DeclareValueClass(meta, "Float script value");
  DeclareNumberMethods<zCFloatScriptValueGO>(meta, {0x2a10c78, 0x2a10c79, 0x2a10c7a, 0x2a10c7b, 0x2a10c7c, 0x2a10c7d});
}

// ---------------------------------------------------------------------------------------------------
// Counter

Z_MEMBER_LIST(zCCounterGoState, Z_FIELD(m_iCurrentValue, 0x8142726, nullptr))
Z_SERIALIZE_MEMBER_LIST(zCCounterGoState)

void zCCounterGoState::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Counter state"_zl);
  // Unlike the values, the state does register its field record.
  zDeclareMemberList(meta, GetMemberList());
}

Z_MEMBER_LIST(zCCounterGo,
  Z_SAVED(m_tInitialValue),
  Z_SAVED(m_iThreshold),
  Z_SAVED_WITH(m_oThresholdReached, zSerializeGoSignal))

// A damaged level names the counter.
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCCounterGo, "a counter's data is damaged or cut short")

void zCCounterGo::StaticConstructor(zCMetaClass* meta) {
  DeclareValueClass(meta, "Counter");
  // The counter derives from zIScriptValueGO<zInt> and not from zCIntScriptValueGO, so the helper
  // binds the counter's own Sc_Increment and Sc_Decrement, under separate ids.
  DeclareNumberMethods<zCCounterGo>(meta, {0x814272b, 0x814272c, 0x814272d, 0x814272e, 0x814272f, 0x8142730});
  zDescribeMetaMethod(Z_META_METHOD(meta, zCCounterGo, Sc_IncrementByOne, 0x8142731), "Increment the current value by one");
  zDescribeMetaMethod(Z_META_METHOD(meta, zCCounterGo, Sc_DecrementByOne, 0x8142732), "Decrement the current value by one");
  // With the default threshold of 5 and a current value of 5, the two inclusive tests and the
  // equality test answer true, the other three false.
  zDescribeMetaMethod(Z_META_METHOD(meta, zCCounterGo, Sc_IsGreaterOrEqualThreshold, 0x8142733),
                      "Get whether current value is greater or equal to threshold");
  zDescribeMetaMethod(Z_META_METHOD(meta, zCCounterGo, Sc_IsGreaterThreshold, 0x82e1123),
                      "Get whether current value is strictly greater than threshold");
  zDescribeMetaMethod(Z_META_METHOD(meta, zCCounterGo, Sc_IsLowerOrEqualThreshold, 0x82e1126),
                      "Get whether current value is lower or equal to threshold");
  zDescribeMetaMethod(Z_META_METHOD(meta, zCCounterGo, Sc_IsLowerThreshold, 0x82e1128),
                      "Get whether current value is strictly lower than threshold");
  zDescribeMetaMethod(Z_META_METHOD(meta, zCCounterGo, Sc_IsEqualThreshold, 0x82d876d),
                      "Get whether current value is equal to threshold");
  zDescribeMetaMethod(Z_META_METHOD(meta, zCCounterGo, Sc_IsNotEqualThreshold, 0x82d877b),
                      "Get whether current value is not equal to threshold");
}

// The set is given the address of this object's own signal; a member-wise copy would refer to the
// source's signal, and the class forbids copying.
zCCounterGo::zCCounterGo() : m_oThresholdReached(this) { m_oSignals.Set({&m_oThresholdReached}); }

// Must name the class that SaveState and ApplyState cast to, as they ignore a state of another
// class.
zCMetaClass* zCCounterGo::GetStateMetaClass() const { return zCCounterGoState::GetStaticMetaClass(); }

void zCCounterGo::SaveState(zISerializable* state) {
  // The cast gives null for a null or foreign state, and then nothing is written.
  if (auto* saved = dynamic_cast<zCCounterGoState*>(state)) saved->m_iCurrentValue = m_tCurrentValue;
}

void zCCounterGo::ApplyState(zISerializable* state) {
  // Assigned directly, without the threshold test: a saved 5 with threshold 5 comes back silently,
  // and the next step to 6 does not fire either. A Start after this call would replace the value
  // with the initial one.
  if (auto* saved = dynamic_cast<zCCounterGoState*>(state)) m_tCurrentValue = saved->m_iCurrentValue;
}

void zCCounterGo::Sc_IncrementByOne() {
  m_tCurrentValue = zWrappingAdd(m_tCurrentValue, 1);
  // Equality, not "at least": with threshold 5 the step from 4 to 5 fires and the step from 5 to 6
  // does not, while going back to 4 and up again fires once more. The value is stored first, so a
  // receiver that reads it gets the new one.
  if (m_tCurrentValue == m_iThreshold) zFireGoSignal(m_oThresholdReached, this);
}
