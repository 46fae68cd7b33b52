#pragma once
// The command line: the process arguments as the engine main received them, program path first.
// It references the argument texts and owns nothing; the engine main keeps one in its frame and
// names it the current command line while it runs.

#include "common/core/zTypes.h"

class zCCommandLine {
public:
  static constexpr zUInt32 kMaxArguments = 12;

  // An empty command line, made current.
  zCCommandLine();
  // A command line that is still current when it goes away stops being current.
  ~zCCommandLine();
  zCCommandLine(const zCCommandLine&) = delete;
  zCCommandLine& operator=(const zCCommandLine&) = delete;

  // Makes this command line current and keeps the first arguments: at most 12, so the count is the
  // number kept, never more than the slots. Unused slots hold the shared empty text.
  void Init(zUInt32 uCount, const zCharA* const* apszArguments);

  zUInt32 GetCount() const { return m_uCount; }
  // The argument at an index; the shared empty text for an index past the slots.
  const zCharA* Argument(zUInt32 uIndex) const;

  // The first argument, program path included, that begins with the option (letter case counts):
  // the text behind the option in it ("12" of "-tam=12" for "-tam="), or null when none begins so.
  const zCharA* FindPrefix(const zCharA* pszOption) const;
  // True when some argument begins with the option: "-developer" counts as "-dev".
  bool HasOption(const zCharA* pszOption) const { return FindPrefix(pszOption) != nullptr; }

  zUInt32 m_uCount;
  const zCharA* m_apszArguments[kMaxArguments];
};

// Holder of the current command line.
class zCCurrentCommandLine {
public:
  zCCommandLine* Get() const { return m_pCommandLine; }
  void Set(zCCommandLine* pCommandLine) { m_pCommandLine = pCommandLine; }
  void Clear() { m_pCommandLine = nullptr; }
  // Clears only when it holds the given command line.
  void ClearIf(const zCCommandLine* pCommandLine) {
    if (m_pCommandLine == pCommandLine) m_pCommandLine = nullptr;
  }
  bool Holds(const zCCommandLine* pCommandLine) const { return m_pCommandLine == pCommandLine; }

  zCCommandLine* m_pCommandLine;
};

extern constinit zCCurrentCommandLine zCurrentCommandLine;
