/*
 * Implements two signal-firing logic objects and describes their saved fields and script methods
 * to the reflection system. The basic signal has three ways to fire: a script request, which the
 * active flag can block, the scene start, and the per-frame list, which both ignore that flag. The
 * condition holds no state of its own between triggers: it evaluates its probe on request and
 * fires one of two signals. Its probe is started at registration and stopped at unregistration.
 */
#include "engine/golibrary/zBasicSignalGo.h"

#include "common/reflection/zMetaItem.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/game/zGameScene.h"
#include "engine/golibrary/zLogicClass.h"

// ---------------------------------------------------------------------------------------------------
// Basic signal

// The fields have no labels; every-frame firing came with version 1.1, after the signal.
Z_MEMBER_LIST(zCBasicSignalGo,
  zShownAt(0, Z_FIELD(m_bActiveOnStart, 0x1fa5, nullptr)),
  zShownAt(1, Z_FIELD(m_bTriggerSignalOnStart, 0x1fa6, nullptr)),
  zShownAt(3, Z_FIELD_WITH(m_oSignal, 0x1fa7, nullptr, zSerializeGoSignal)),
  zShownAt(2, zSince(1, Z_FIELD(m_bTriggerEveryFrame, 0x703156d, nullptr))))

// A damaged level names the signal.
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCBasicSignalGo, "a basic signal's data is damaged or cut short")

void zCBasicSignalGo::StaticConstructor(zCMetaClass* meta) {
  // The 1, 1 is the class version; fields marked zSince(1) in the member list depend on it.
  zDeclareLogicClass(meta, "Basic signal", "ui\\icon_signal_go_32.png", 1, 1);
  zDeclareMemberList(meta, GetMemberList());
  Z_META_METHOD(meta, zCBasicSignalGo, Sc_Enable, 0x1fa8)->SetIcon("@ui\\icon_power_green_32.png"_zl);
  Z_META_METHOD(meta, zCBasicSignalGo, Sc_Disable, 0x1fa9)->SetIcon("ui\\icon_power_red_32.png"_zl);
  Z_META_METHOD(meta, zCBasicSignalGo, Sc_Trigger, 0x1faa)->SetIcon("@ui\\16-arrow-right.png"_zl);
}

zCBasicSignalGo::zCBasicSignalGo() : m_oSignal(this) {
  m_bNeedsUpdate = false;
  m_oSignals.Set({&m_oSignal});
}

void zCBasicSignalGo::Unregister() {
  // The flag pairs the leave with an earlier join, so a signal that never joined does not touch
  // the list.
  if (m_bListed) {
    zCBasicSignalGoList::Leave(this);
    m_bListed = false;
  }
  zTGoWithSignals::Unregister();
}

void zCBasicSignalGo::Start() {
  zTGoWithSignals::Start();
  // Set afresh at each start, so an earlier Sc_Enable or Sc_Disable does not carry over.
  m_bActive = m_bActiveOnStart;
  if (m_bTriggerSignalOnStart) zFireGoSignal(m_oSignal, this);
  // Joined after the start signal: with both options on, the object fires here once and then again
  // from the list's steps.
  if (m_bTriggerEveryFrame && !m_bListed) {
    zCBasicSignalGoList::Join(this);
    // Without a scene the signal does not count as listed, so a later start with a scene can still
    // join.
    m_bListed = m_pScene != nullptr;
  }
}

void zCBasicSignalGo::Sc_Trigger() {
  if (m_bActive) zFireGoSignal(m_oSignal, this);
}

// The time is not used: one step of the list is one firing, whatever the frame's length.
void zCBasicSignalGo::Pulse(const zSTimePair*) { zFireGoSignal(m_oSignal, this); }

// ---------------------------------------------------------------------------------------------------
// Condition

// The probe is shown first and saved last; the false signal came with version 1.1.
Z_MEMBER_LIST(zCConditionGo,
  zShownAt(1, Z_FIELD_WITH(m_oCallTrue, 0x2031, "Signal if true", zSerializeGoSignal)),
  zShownAt(2, zSince(1, Z_FIELD_WITH(m_oCallFalse, 0x2034, "Signal if false", zSerializeGoSignal))),
  zShownAt(0, Z_FIELD(m_oProbe, 0x2032, "Probe")))

// A damaged level names the condition.
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCConditionGo, "a condition's data is damaged or cut short")

void zCConditionGo::StaticConstructor(zCMetaClass* meta) {
  zDeclareLogicClass(meta, "Condition", "ui\\icon_question_32.png", 1, 1);
  zDeclareMemberList(meta, GetMemberList());
  Z_META_METHOD(meta, zCConditionGo, Sc_TriggerIn, 0x2033);
}

zCConditionGo::zCConditionGo() : m_oProbe(this), m_oCallTrue(this), m_oCallFalse(this) {
  m_oSignals.Set({&m_oCallTrue, &m_oCallFalse});
}

void zCConditionGo::Register() {
  zTGoWithSignals::Register();
  m_oProbe.Start();
}

void zCConditionGo::PostRegister() {
  zTGoWithSignals::PostRegister();
  // The root test is optional; a condition without one registers normally and ignores its
  // triggers.
  if (m_oProbe.m_pRootTest) m_oProbe.m_pRootTest->Refresh();
}

void zCConditionGo::Unregister() {
  zTGoWithSignals::Unregister();
  m_oProbe.Stop();
}

void zCConditionGo::Sc_TriggerIn() {
  bool value = false;
  // The result is kept apart from success: a failed evaluation returns here instead of passing for
  // false.
  if (!m_oProbe.m_pRootTest || !zEvaluateTestValue(*m_oProbe.m_pRootTest, value)) return;
  // One trigger fires exactly one of the two signals.
  zFireGoSignal(value ? m_oCallTrue : m_oCallFalse, this);
}
