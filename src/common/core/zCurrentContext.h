#pragma once
// Holder of the current application context: the context names itself current when it is built and
// the game entry clears it after the engine main returns. The engine and the game flow reach the
// engine, the game and the root state through it.

struct zSAppContext;

class zCCurrentContext {
public:
  zSAppContext* Get() const { return m_pContext; }
  void Set(zSAppContext* pContext) { m_pContext = pContext; }
  void Clear() { m_pContext = nullptr; }
  // Clears only when it holds the given context: a context going away never clears a newer one.
  void ClearIf(const zSAppContext* pContext) {
    if (m_pContext == pContext) m_pContext = nullptr;
  }
  bool Holds(const zSAppContext* pContext) const { return m_pContext == pContext; }

  zSAppContext* m_pContext;
};

extern constinit zCCurrentContext zCurrentContext;
