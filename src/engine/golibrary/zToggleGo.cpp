/*
 * Two switch objects for level scripts, one holding a bool and one a number from 0 to a maximum. A
 * script request is first checked against the current value or the range, then the object's
 * SetValue stores the new value and FireChange sends the general change signal followed by the
 * signal of that value. Start and ApplyState write the current value directly, so beginning a
 * level or loading a save fires nothing. SaveState and ApplyState carry only that current value,
 * in a small state object of the matching class.
 */
#include "engine/golibrary/zToggleGo.h"

#include "common/core/zFormatBraces.h"
#include "common/core/zString.h"
#include "common/math/zRandom.h"
#include "common/reflection/zFieldConstraint.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zMetaItem.h"
#include "common/reflection/zMetaTypedMembers.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/game/zGameObject.h"
#include "engine/golibrary/zLogicClass.h"

#include <algorithm>

namespace {

// A refused request or a lowered value builds the text it would explain itself with, and nobody is
// shown it: level scripts ask for out-of-range values as a matter of course.
void DropNotice(zSz pattern, zUInt32 first, zUInt32 second) {
  zCString text;
  zFormatBraces(pattern, text, first, second);
}

struct zSFieldHelp {
  zUInt32 uId;
  zSz pszHelp;
};

// Attaches help texts to fields already declared, so it has to run after zDeclareMemberList. An id
// that matches no field is skipped silently, so the ids here must be kept equal to those in the
// member list.
void DescribeFields(zCMetaClass* meta, std::initializer_list<zSFieldHelp> helps) {
  for (const zSFieldHelp& help : helps) {
    if (zCMetaField* field = meta->FindFieldById(help.uId, false))
      field->SetAttribute(zMETA_ATTR_HELP, zCStringView::FromSz(help.pszHelp));
  }
}

// Files may carry any maximum the editor once allowed; the object never holds more than four
// values.
bool ClampLoadedValues(zISerializer& serializer, zCMultiToggleGo& toggle) {
  // Saving writes the values as they stand; only values just read are limited. The step stands
  // last in the member list because it needs both fields loaded.
  if (serializer.IsSaving()) return true;
  // The maximum is lowered first because the start value is then held against the lowered one. A
  // file with maximum 6 and start value 5 ends with 3 and 3; with start value 2 it ends with 3 and
  // 2.
  toggle.m_uMaxValue = std::min(toggle.m_uMaxValue, zCMultiToggleGo::kHighestValue);
  toggle.m_uInitValue = std::min(toggle.m_uInitValue, toggle.m_uMaxValue);
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Shared by both toggles

void zCToggleGoBase::FireChange(zCGameCallSignal& value) {
  // Entry 0 has to be the change signal, which both constructors ensure by listing m_oCallToggle
  // first.
  zFireGoSignal(m_oSignals[0], this);
  // Built again: a call of the change signal may have moved the object meanwhile.
  zFireGoSignal(value, this);
}

// ---------------------------------------------------------------------------------------------------
// States

Z_MEMBER_LIST(zCToggleGoState, Z_FIELD(m_bCurrentValue, 0x77183f6, nullptr))
Z_SERIALIZE_MEMBER_LIST(zCToggleGoState)

void zCToggleGoState::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Toggle state"_zl);
  zDeclareMemberList(meta, GetMemberList());
}

// The maximum is not part of the saved state, so ApplyState has to hold the saved value against
// the maximum the level has now.
Z_MEMBER_LIST(zCMultiToggleGoState, Z_FIELD(m_uCurrentValue, 0x8338f9e, nullptr))
Z_SERIALIZE_MEMBER_LIST(zCMultiToggleGoState)

void zCMultiToggleGoState::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("MultiToggle state"_zl);
  zDeclareMemberList(meta, GetMemberList());
}

// ---------------------------------------------------------------------------------------------------
// Toggle

Z_MEMBER_LIST(zCToggleGo,
  zSince(1, Z_FIELD_WITH(m_oCallToggle, 0x17e5, "Signal when toggle", zSerializeGoSignal)),
  Z_FIELD_WITH(m_oCallTrue, 0x17df, "Signal if true", zSerializeGoSignal),
  Z_FIELD_WITH(m_oCallFalse, 0x17e0, "Signal if false", zSerializeGoSignal),
  Z_FIELD(m_bInitValue, 0x17e1, "Value on start"))

// A damaged level names the toggle.
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCToggleGo, "a toggle's data is damaged or cut short")

void zCToggleGo::StaticConstructor(zCMetaClass* meta) {
  zDeclareLogicClass(meta, "Toggle", "ui\\icon_toggle_32.png", 1, 1);
  zDeclareMemberList(meta, GetMemberList());
  DescribeFields(meta, {{0x17e5, "Called on any value toggle"},
                        {0x17df, "Called after toggle if new value is true"},
                        {0x17e0, "Called after toggle if new value is false"}});
  // Saved calls find these methods by id, so an id must stay with its method even if the method is
  // renamed.
  Z_META_METHOD(meta, zCToggleGo, Sc_ToggleValue, 0x17e2);
  Z_META_METHOD(meta, zCToggleGo, Sc_SetValueOn, 0x7f58b46);
  Z_META_METHOD(meta, zCToggleGo, Sc_SetValueOff, 0x7f58b44);
  Z_META_METHOD(meta, zCToggleGo, Sc_GetValue, 0x17e4);
  Z_META_METHOD(meta, zCToggleGo, Sc_SetValue, 0x17e3, "NewValue");
}

zCToggleGo::zCToggleGo() : m_oCallToggle(this), m_oCallTrue(this), m_oCallFalse(this) {
  // Keep m_oCallToggle first: FireChange takes the signal at index 0 as the one for any change.
  m_oSignals.Set({&m_oCallToggle, &m_oCallTrue, &m_oCallFalse});
}

void zCToggleGo::Start() {
  zCToggleGoBase::Start();
  m_bCurrentValue = m_bInitValue;
}

zCMetaClass* zCToggleGo::GetStateMetaClass() const { return zCToggleGoState::GetStaticMetaClass(); }

void zCToggleGo::SaveState(zISerializable* state) {
  // A null state or one of another class fails the cast and is left untouched.
  if (auto* saved = dynamic_cast<zCToggleGoState*>(state)) saved->m_bCurrentValue = m_bCurrentValue;
}

void zCToggleGo::ApplyState(zISerializable* state) {
  if (auto* saved = dynamic_cast<zCToggleGoState*>(state)) m_bCurrentValue = saved->m_bCurrentValue;
}

// Fires even if the value is the same, so callers make sure it differs. The value is stored before
// the signals go out, so a call that reads it back gets the new one.
void zCToggleGo::SetValue(bool value) {
  m_bCurrentValue = value;
  FireChange(value ? m_oCallTrue : m_oCallFalse);
}

// The negated value always differs, so this needs no comparison and fires on each call.
void zCToggleGo::Sc_ToggleValue() { SetValue(!m_bCurrentValue); }
// Goes through Sc_SetValue and not SetValue, so switching on a toggle that is already on fires
// nothing.
void zCToggleGo::Sc_SetValueOn() { Sc_SetValue(true); }
void zCToggleGo::Sc_SetValueOff() { Sc_SetValue(false); }
zBool zCToggleGo::Sc_GetValue() const { return m_bCurrentValue; }

void zCToggleGo::Sc_SetValue(zBool value) {
  if (value != m_bCurrentValue) SetValue(value);
}

// ---------------------------------------------------------------------------------------------------
// Multi toggle

Z_MEMBER_LIST(zCMultiToggleGo,
  Z_FIELD_WITH(m_oCallToggle, 0x8339279, "Signal when toggle", zSerializeGoSignal),
  Z_FIELD_WITH(m_oCall0, 0x8338fd5, "Signal if 0", zSerializeGoSignal),
  Z_FIELD_WITH(m_oCall1, 0x8338fd6, "Signal if 1", zSerializeGoSignal),
  Z_FIELD_WITH(m_oCall2, 0x8338fd7, "Signal if 2", zSerializeGoSignal),
  Z_FIELD_WITH(m_oCall3, 0x8338fd8, "Signal if 3", zSerializeGoSignal),
  Z_FIELD(m_uInitValue, 0x8339276, "Value on start"),
  Z_FIELD(m_uMaxValue, 0x83392ef, "Max value"),
  Z_STEP(ClampLoadedValues))

// A damaged level names the multi toggle.
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCMultiToggleGo, "a multi toggle's data is damaged or cut short")

void zCMultiToggleGo::StaticConstructor(zCMetaClass* meta) {
  zDeclareLogicClass(meta, "Multi Toggle", "ui\\icon_toggle_32.png", 1, 0);
  zDeclareMemberList(meta, GetMemberList());
  DescribeFields(meta, {{0x8339279, "Called on any value toggle"},
                        {0x8338fd5, "Called after toggle if new value is 0"},
                        {0x8338fd6, "Called after toggle if new value is 1"},
                        {0x8338fd7, "Called after toggle if new value is 2"},
                        {0x8338fd8, "Called after toggle if new value is 3"}});
  // The editor stops where a load would clamp.
  for (zUInt32 id : {0x8339276u, 0x83392efu}) {
    if (zCMetaField* field = meta->FindFieldById(id, false)) field->AddHandler(zNewValueMaximum<zUInt32>(kHighestValue));
  }
  Z_META_METHOD(meta, zCMultiToggleGo, Sc_IncreaseValue, 0x8339002);
  Z_META_METHOD(meta, zCMultiToggleGo, Sc_DecreaseValue, 0x8339003);
  Z_META_METHOD(meta, zCMultiToggleGo, Sc_IncreaseValueLoop, 0x83396d4);
  Z_META_METHOD(meta, zCMultiToggleGo, Sc_DecreaseValueLoop, 0x83396d5);
  // Its id of old was Sc_DecreaseValue's, which a delegate saved with it still reaches.
  Z_META_METHOD(meta, zCMultiToggleGo, Sc_RandomValue, 0x8339004);
  Z_META_METHOD(meta, zCMultiToggleGo, Sc_RandomValueForceChange, 0x83392fc);
  Z_META_METHOD(meta, zCMultiToggleGo, Sc_SetValue0, 0x8339618);
  Z_META_METHOD(meta, zCMultiToggleGo, Sc_SetValue1, 0x833961b);
  Z_META_METHOD(meta, zCMultiToggleGo, Sc_SetValue2, 0x833961c);
  Z_META_METHOD(meta, zCMultiToggleGo, Sc_SetValue3, 0x833961d);
  Z_META_METHOD(meta, zCMultiToggleGo, Sc_SetValueMax, 0x8339656);
  Z_META_METHOD(meta, zCMultiToggleGo, Sc_IsValue0, 0x833961e);
  Z_META_METHOD(meta, zCMultiToggleGo, Sc_IsValue1, 0x833961f);
  Z_META_METHOD(meta, zCMultiToggleGo, Sc_IsValue2, 0x8339620);
  Z_META_METHOD(meta, zCMultiToggleGo, Sc_IsValue3, 0x8339621);
  Z_META_METHOD(meta, zCMultiToggleGo, Sc_GetValue, 0x8339008);
  Z_META_METHOD(meta, zCMultiToggleGo, Sc_SetValue, 0x833900a, "NewValue");
}

zCMultiToggleGo::zCMultiToggleGo() : m_oCallToggle(this), m_oCall0(this), m_oCall1(this), m_oCall2(this), m_oCall3(this) {
  // The change signal leads here too, as FireChange expects.
  m_oSignals.Set({&m_oCallToggle, &m_oCall0, &m_oCall1, &m_oCall2, &m_oCall3});
}

void zCMultiToggleGo::Start() {
  zCToggleGoBase::Start();
  // The editor limits each field to the highest value but not one against the other, so a start
  // value of 3 with a maximum of 1 is possible; it starts at 1.
  m_uCurrentValue = std::min(m_uInitValue, m_uMaxValue);
}

zCMetaClass* zCMultiToggleGo::GetStateMetaClass() const { return zCMultiToggleGoState::GetStaticMetaClass(); }

void zCMultiToggleGo::SaveState(zISerializable* state) {
  if (auto* saved = dynamic_cast<zCMultiToggleGoState*>(state)) saved->m_uCurrentValue = m_uCurrentValue;
}

void zCMultiToggleGo::ApplyState(zISerializable* state) {
  auto* saved = dynamic_cast<zCMultiToggleGoState*>(state);
  if (!saved) return;
  // Taken over first and then lowered if needed: a saved 3 in a level whose maximum is now 2
  // becomes 2.
  m_uCurrentValue = saved->m_uCurrentValue;
  if (m_uCurrentValue > m_uMaxValue) {
    // The level's maximum was lowered after the save was written.
    DropNotice("Load: Lowering MaxValue from {0} to {1}", m_uCurrentValue, m_uMaxValue);
    m_uCurrentValue = m_uMaxValue;
  }
}

// Does no range check of its own; the script methods here pass only values from 0 to m_uMaxValue.
void zCMultiToggleGo::SetValue(zUInt32 value) {
  m_uCurrentValue = value;
  zCGameCallSignal* const valueSignals[] = {&m_oCall0, &m_oCall1, &m_oCall2, &m_oCall3};
  // A value above 3 (a maximum of 4 the editor once allowed) fires the signal of 0.
  FireChange(*valueSignals[value <= kHighestValue ? value : 0]);
}

// The + 1 makes the maximum itself a possible result: with a maximum of 3 the remainder of 4 gives
// 0 to 3.
zUInt32 zCMultiToggleGo::DrawValue() const { return zUInt32(zRand()) % (m_uMaxValue + 1); }

void zCMultiToggleGo::Sc_IncreaseValue() {
  if (m_uCurrentValue < m_uMaxValue) SetValue(m_uCurrentValue + 1);
  else DropNotice("Cannot increase value, already at {0}/{1}", m_uCurrentValue, m_uMaxValue);
}

void zCMultiToggleGo::Sc_DecreaseValue() {
  // The value is unsigned, so taking 1 from 0 would wrap to a huge number; at 0 the request is
  // refused.
  if (m_uCurrentValue > 0) SetValue(m_uCurrentValue - 1);
  else DropNotice("Cannot decrease value, already at {0}/{1}", m_uCurrentValue, m_uMaxValue);
}

void zCMultiToggleGo::Sc_IncreaseValueLoop() {
  // With a maximum of 3, 2 goes to 3 and 3 goes to 4 % 4 = 0. A maximum of 0 leaves a single
  // value, and without the check each call would fire signals for no change.
  if (m_uMaxValue != 0) SetValue((m_uCurrentValue + 1) % (m_uMaxValue + 1));
}

void zCMultiToggleGo::Sc_DecreaseValueLoop() {
  // Adding the maximum is one step back modulo the count of values and avoids going below zero.
  // With a maximum of 3, 0 gives 3 % 4 = 3 and 2 gives 5 % 4 = 1.
  if (m_uMaxValue != 0) SetValue((m_uCurrentValue + m_uMaxValue) % (m_uMaxValue + 1));
}

void zCMultiToggleGo::Sc_RandomValue() {
  const zUInt32 value = DrawValue();
  // The draw may hit the current value, and then nothing changes and no signal fires.
  if (value != m_uCurrentValue) SetValue(value);
}

void zCMultiToggleGo::Sc_RandomValueForceChange() {
  if (m_uMaxValue == 0) {
    // No other value to draw: the draw below would never end.
    DropNotice("Cannot randmoize. Only one value", m_uCurrentValue, m_uMaxValue);
    return;
  }
  // Draws until the value differs, so a change is certain. With a maximum of 1 this always ends on
  // the other value.
  zUInt32 value = DrawValue();
  while (value == m_uCurrentValue) value = DrawValue();
  SetValue(value);
}

void zCMultiToggleGo::Sc_SetValue(zUInt32 value) {
  // Too high a value is refused, not lowered: asking for 5 with a maximum of 3 keeps the current
  // value and fires nothing.
  if (value > m_uMaxValue) {
    DropNotice("Value {0} is too high, max {1}", value, m_uMaxValue);
    return;
  }
  if (value != m_uCurrentValue) SetValue(value);
}
