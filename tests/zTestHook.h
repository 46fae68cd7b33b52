// A hook installed for the length of a scope: the guard installs it and, when the scope ends, puts
// back what was installed before, also when an assertion leaves the test half-way. A test that
// replaces a clock, a message box, a rename step or a back-end holds one of these instead of
// installing and removing by hand.
#pragma once

#include <type_traits>

template <class T>
class zCTestHook {
 public:
  // An installer that answers the hook it replaces.
  zCTestHook(T (*pfnInstall)(T), std::type_identity_t<T> hook)
      : m_pfnRestore(nullptr), m_pfnInstallAnswering(pfnInstall), m_previous(pfnInstall(hook)) {}
  // An installer that answers nothing, with the reader of what is installed.
  zCTestHook(void (*pfnInstall)(T), T (*pfnRead)(), std::type_identity_t<T> hook)
      : m_pfnRestore(pfnInstall), m_previous(pfnRead()) {
    pfnInstall(hook);
  }
  // An installer that answers nothing and has no reader: the hook is taken out at the end (null),
  // which is what every program starts with.
  zCTestHook(void (*pfnInstall)(T), std::type_identity_t<T> hook) : m_pfnRestore(pfnInstall), m_previous() {
    pfnInstall(hook);
  }
  ~zCTestHook() {
    if (m_pfnRestore) m_pfnRestore(m_previous);
    else m_pfnInstallAnswering(m_previous);
  }
  zCTestHook(const zCTestHook&) = delete;
  zCTestHook& operator=(const zCTestHook&) = delete;

  // What was installed before the guard.
  T Previous() const { return m_previous; }

 private:
  void (*m_pfnRestore)(T);
  T (*m_pfnInstallAnswering)(T) = nullptr;
  T m_previous;
};
