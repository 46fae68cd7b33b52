#pragma once
// Calls and tests for the framework's tests: a call that records its runs (and may fire a signal
// from inside them) and a test with a scripted answer.

#include "engine/game/zGameCall.h"
#include "engine/game/zGameCallScheduler.h"
#include "engine/game/zGameScene.h"
#include "engine/game/zGameTest.h"

#include <functional>
#include <string>
#include <vector>

inline std::vector<std::string>& zTestCallRuns() {
  static std::vector<std::string> s_runs;
  return s_runs;
}

// The recording calls alive: loads that fail must leave none behind.
inline int& zTestLiveCalls() {
  static int s_live = 0;
  return s_live;
}

class zCRecordingTestCall : public zIGameCall {
  Z_REFLECT_OBJECT(zCRecordingTestCall, zIGameCall, 0x7e57c001, concrete)

 public:
  zCRecordingTestCall() { ++zTestLiveCalls(); }
  zCRecordingTestCall(const zCRecordingTestCall& other)
      : zIGameCall(other), m_sName(other.m_sName), m_pFireOnRun(other.m_pFireOnRun), m_fnOnRun(other.m_fnOnRun) {
    ++zTestLiveCalls();
  }
  ~zCRecordingTestCall() override { --zTestLiveCalls(); }

  void Execute() override {
    const zSGameCallContext* context = GetContext();
    std::string run = m_sName;
    if (context && context->m_pSender) run += "@" + std::string(context->m_pSender->m_sGoName.GetText());
    zTestCallRuns().push_back(run);
    if (m_pFireOnRun && context) m_pFireOnRun->Fire(*context);
    if (m_fnOnRun) m_fnOnRun();
  }
  void Start() override { zTestCallRuns().push_back(m_sName + " start"); }
  // A call stopped while its scene still holds entries of it says so.
  void Stop() override { zTestCallRuns().push_back(m_sName + (IsQueued() ? " stop while queued" : " stop")); }

  bool IsQueued() const {
    zCGameScene* scene = GetSignal() ? GetSignal()->GetScene() : nullptr;
    if (!scene) return false;
    for (const zSScheduledCall* entry = scene->m_oCallScheduler.GetFirstDue(); entry; entry = entry->m_pNext) {
      if (entry->m_pCall == this) return true;
    }
    return false;
  }

  std::string m_sName;
  zCGameCallSignal* m_pFireOnRun = nullptr;
  std::function<void()> m_fnOnRun;
};

// Made the way loaders make calls, so that signals can destroy it.
inline zCRecordingTestCall* zNewTestCall(const char* name, zFloat delay = 0.0f) {
  auto* call = static_cast<zCRecordingTestCall*>(zNewInstance(*zCRecordingTestCall::GetStaticMetaClass()));
  call->m_sName = name;
  call->m_fDelay = delay;
  return call;
}

class zCScriptedTestTest : public zIGameTest {
  Z_REFLECT_OBJECT(zCScriptedTestTest, zIGameTest, 0x7e57c002, concrete)

 public:
  bool Evaluate(bool& result) override {
    ++m_iEvaluations;
    if (!m_bEvaluates) return false;
    result = m_bResult;
    return true;
  }
  void Bind() override { ++m_iBinds; }
  void Unbind() override { ++m_iUnbinds; }

  bool m_bEvaluates = true;
  bool m_bResult = false;
  int m_iEvaluations = 0;
  int m_iBinds = 0;
  int m_iUnbinds = 0;
};

inline zCScriptedTestTest* zNewScriptedTest(bool result, bool negate = false, bool evaluates = true) {
  auto* test = static_cast<zCScriptedTestTest*>(zNewInstance(*zCScriptedTestTest::GetStaticMetaClass()));
  test->m_bResult = result;
  test->m_bNegate = negate;
  test->m_bEvaluates = evaluates;
  return test;
}
