#pragma once
// Game states and a game that write every call they receive to one shared log ("R.OnActivate"),
// and a pointer backend that logs every visibility change the window system is asked for
// ("ShowCursor 0"). States are made through their meta classes in the engine heap, as the pop
// frees them there.

#include "engine/app/zEngine.h"
#include "engine/app/zGame.h"
#include "platform/window/zwinDesktop.h"
#include "zTestHook.h"

#include <functional>
#include <string>
#include <vector>

inline std::vector<std::string>& zTestLog() {
  static std::vector<std::string> s_log;
  return s_log;
}

class zCRecordingGs : public zIGameState {
  Z_REFLECT_OBJECT(zCRecordingGs, zIGameState, 0x7e5a0001, concrete)

 public:
  ~zCRecordingGs() override { Log("destroyed"); }

  void OnActivate(const zSTimePair* pTime) override { Log("OnActivate"); zIGameState::OnActivate(pTime); }
  void OnDeactivate(const zSTimePair* pTime) override { Log("OnDeactivate"); zIGameState::OnDeactivate(pTime); }
  void OnPushingChild(const zSTimePair*) override { Log("OnPushingChild"); }
  void OnChildPushed(const zSTimePair*) override { Log(m_pChild ? "OnChildPushed" : "OnChildPushed without child"); }
  void OnPoppingChild(const zSTimePair*) override { Log(m_pChild ? "OnPoppingChild" : "OnPoppingChild without child"); }
  void OnChildPopped(const zSTimePair*) override { Log(m_pChild ? "OnChildPopped with child" : "OnChildPopped"); }
  void RestoreCursor(const zSTimePair* pTime) override { Log("RestoreCursor"); zIGameState::RestoreCursor(pTime); }
  void ApplyCursor(const zSTimePair* pTime) override { Log("ApplyCursor"); zIGameState::ApplyCursor(pTime); }
  void Update(const zSTimePair*) override {
    Log("Update");
    if (m_onUpdate) m_onUpdate(*this);
  }
  void PostUpdate(const zSTimePair*) override { Log("PostUpdate"); }
  void OnGameEvent(zUInt32 uValue) override { Log("OnGameEvent " + std::to_string(uValue)); }

  void Log(const std::string& what) const { zTestLog().push_back(m_sName + "." + what); }

  std::string m_sName;
  std::function<void(zCRecordingGs&)> m_onUpdate;
};

// A second state class, so that reports show two class names.
class zCOtherRecordingGs : public zCRecordingGs {
  Z_REFLECT_OBJECT(zCOtherRecordingGs, zCRecordingGs, 0x7e5a0002, concrete)
};

template <class T = zCRecordingGs>
T* zNewRecordingState(const char* pszName, zInt32 iCursorMode = zCTriBool::kNeither) {
  T* pState = static_cast<T*>(zNewInstance(*T::GetStaticMetaClass()));
  pState->m_sName = pszName;
  pState->m_tbShowCursor.m_iValue = iCursorMode;
  return pState;
}

class zCRecordingGame : public zIGame {
  Z_REFLECT_OBJECT(zCRecordingGame, zIGame, 0x7e5a0003, concrete)
};

// An engine without windows: only its quit flag and its UI window manager matter to the states.
class zCBareEngine : public zIEngine {
 public:
  ~zCBareEngine() override { m_pUIDesktop = nullptr; }
  zIEngineWindow* CreateWindow(zIUIDesktop*, const zInt32*, bool, const zCString*, bool) override { return nullptr; }
  void DestroyWindow(zIEngineWindow*) override {}
};

// A UI window manager whose modal window the test opens and closes.
class zCModalDesktop : public zIUIDesktop {
 public:
  bool IsModalOpen() const override { return m_bModal; }
  bool m_bModal = false;
};

// Logs the pointer's visibility changes while it is installed.
class zCCursorRecorder {
 public:
  zCCursorRecorder() {
    m_backend = zwin::DefaultDesktop();
    m_backend.showCursor = [](bool bShow) { zTestLog().push_back(bShow ? "ShowCursor 1" : "ShowCursor 0"); };
  }

 private:
  zwin::DesktopBackend m_backend;
  // Installed before the constructor fills the back-end: nothing reads it until then.
  const zCTestHook<const zwin::DesktopBackend*> m_oInstalled{&zwin::SetDesktopBackend, &m_backend};
};
