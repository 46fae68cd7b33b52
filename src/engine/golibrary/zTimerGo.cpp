#include "engine/golibrary/zTimerGo.h"

#include "common/reflection/zFieldConstraint.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zMetaItem.h"
#include "common/reflection/zMetaTypedMembers.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/game/zGameScene.h"
#include "engine/golibrary/zLogicClass.h"

Z_MEMBER_LIST(zCTimerGo,
  Z_FIELD(m_fLoopDuration, 0x1faf, "Loop duration"),
  Z_FIELD(m_uLoopsCount, 0x1fb0, "Loops count"),
  Z_FIELD(m_bBeginOnGameStart, 0x1fb1, "Begin on start"),
  Z_FIELD(m_bLog, 0x1fbf, "Log"),
  Z_FIELD_WITH(m_oOneLoopEndSignal, 0x1fbd, "One loop end event", zSerializeGoSignal),
  Z_FIELD_WITH(m_oAllLoopsEndSignal, 0x1fbe, "All loops end event", zSerializeGoSignal))

// A damaged level names the timer.
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCTimerGo, "a timer's data is damaged or cut short")

void zCTimerGo::StaticConstructor(zCMetaClass* meta) {
  zDeclareLogicClass(meta, "Timer", "@ui\\icon_clock.png", 2, 0);
  zDeclareMemberList(meta, GetMemberList());
  // The editor clamps into these; a load takes what the file holds.
  if (zCMetaField* field = meta->FindFieldById(0x1faf, false)) field->AddHandler(zNewValueRange<zFloat>(0.0001f, 1000.0f));
  if (zCMetaField* field = meta->FindFieldById(0x1fb0, false)) field->AddHandler(zNewValueRange<zUInt>(1u, 4294967294u));
  if (zCMetaField* field = meta->FindFieldById(0x1fbf, false))
    field->SetAttribute(zMETA_ATTR_HELP, zCStringView::FromSz("If active, this timer logs when the timer begins, loops and ends"));

  zDescribeMetaMethod(Z_META_METHOD(meta, zCTimerGo, Sc_IsRunning, 0x1fb2), nullptr, "Is running");
  zDescribeMetaMethod(Z_META_METHOD(meta, zCTimerGo, Sc_Begin, 0x1fb3), nullptr, "Begin running");
  zDescribeMetaMethod(Z_META_METHOD(meta, zCTimerGo, Sc_GetEndTime, 0x1fb4), nullptr, "Get end time", "0.0f if not running");
  zDescribeMetaMethod(Z_META_METHOD(meta, zCTimerGo, Sc_GetCurrentLoopEndTime, 0x1fb5), nullptr, "Get current loop end time",
                      "0.0f if not running");
  zDescribeMetaMethod(Z_META_METHOD(meta, zCTimerGo, Sc_GetRunLoopsTotal, 0x1fb6), "Get total loops count (done + left)", nullptr,
                      "0 if not running");
  zDescribeMetaMethod(Z_META_METHOD(meta, zCTimerGo, Sc_GetRunLoopsDone, 0x1fb7), "Get passed loops count", nullptr,
                      "0 if not running");
  zDescribeMetaMethod(Z_META_METHOD(meta, zCTimerGo, Sc_GetRunLoopsLeft, 0x1fbb), "Get remaining loops count", nullptr,
                      "0 if not running");
  zDescribeMetaMethod(Z_META_METHOD(meta, zCTimerGo, Sc_End, 0x1fbc), "Stop the timer if it is running, without any notification");
  // The second record of the same query keeps its old id, which equals the one-loop signal's field
  // id: saved calls hold it, and methods are looked up apart from fields.
  zDescribeMetaMethod(Z_META_METHOD(meta, zCTimerGo, Sc_IsRunning, 0x1fbd), "Get whether this timer is currently running");
  // 0x1fbc stays Sc_End's, so that a delegate saved with it still ends the timer.
  zDescribeMetaParameter(zDescribeMetaMethod(Z_META_METHOD(meta, zCTimerGo, Sc_AddRunLoopsLeft, 0x1fb8, "Count"),
                                             "Add remaining loops count"),
                         0, "Count of loops to add to current remaining loops count");
}

zCTimerGo::zCTimerGo() : m_oOneLoopEndSignal(this), m_oAllLoopsEndSignal(this) {
  m_oSignals.Set({&m_oOneLoopEndSignal, &m_oAllLoopsEndSignal});
  m_bNeedsUpdate = true;
}

void zCTimerGo::SetIdle() {
  m_uRunLoopsLeft = 0;
  m_uRunLoopsDone = 0;
  m_fRunLoopDuration = -1.0f;
  m_fRunEndTime = -1.0f;
  m_fRunLoopEndTime = -1.0f;
}

zFloat zCTimerGo::SceneTime() const { return m_pScene ? m_pScene->m_oTime.m_fTime : 0.0f; }

void zCTimerGo::Start() {
  zIImmaterialGo::Start();
  SetIdle();
  if (m_bBeginOnGameStart) Sc_Begin();
}

void zCTimerGo::Stop() {
  SetIdle();
  zIImmaterialGo::Stop();
}

void zCTimerGo::Sc_Begin() {
  if (m_uLoopsCount == 0) return;
  const zFloat now = SceneTime();
  m_uRunLoopsLeft = m_uLoopsCount;
  m_uRunLoopsDone = 0;
  m_fRunLoopDuration = m_fLoopDuration;
  m_fRunLoopEndTime = zFloat(double(now) + double(m_fLoopDuration));
  // The whole run in extended precision: a large count times a short loop keeps its digits until
  // the one rounding to float.
  m_fRunEndTime = zFloat((long double)now + (long double)m_fLoopDuration * (long double)m_uLoopsCount);
}

zUInt zCTimerGo::Sc_AddRunLoopsLeft(zInt count) {
  if (!Sc_IsRunning()) return 0;
  // 32-bit and wrapping, as a saved call's count may be anything.
  m_uRunLoopsLeft = zUInt(m_uRunLoopsLeft + zUInt(count));
  return m_uRunLoopsLeft;
}

void zCTimerGo::Update(const zSTimePair* time) {
  zIImmaterialGo::Update(time);
  if (m_uRunLoopsLeft == 0) return;
  const zFloat now = SceneTime();
  if (now < m_fRunLoopEndTime) return;
  ++m_uRunLoopsDone;
  --m_uRunLoopsLeft;
  zFireGoSignal(m_oOneLoopEndSignal, this);
  if (m_uRunLoopsLeft != 0) {
    m_fRunLoopEndTime = zFloat(double(m_fRunLoopDuration) + double(now));
    return;
  }
  // Built again: a call of the one-loop signal may have moved the timer meanwhile.
  zFireGoSignal(m_oAllLoopsEndSignal, this);
  SetIdle();
}
