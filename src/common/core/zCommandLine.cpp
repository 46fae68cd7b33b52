#include "common/core/zCommandLine.h"

#include "common/core/zString.h"

#include <cstring>

constinit zCCurrentCommandLine zCurrentCommandLine{nullptr};

zCCommandLine::zCCommandLine() : m_uCount(0) {
  for (const zCharA*& pszSlot : m_apszArguments) pszSlot = zEmptyTextA;
  zCurrentCommandLine.Set(this);
}

zCCommandLine::~zCCommandLine() { zCurrentCommandLine.ClearIf(this); }

void zCCommandLine::Init(zUInt32 uCount, const zCharA* const* apszArguments) {
  zCurrentCommandLine.Set(this);
  // Arguments past the slots are dropped; the count says how many were kept, so that every reader
  // that walks the count stays inside the record.
  const zUInt32 uKept = uCount < kMaxArguments ? uCount : kMaxArguments;
  m_uCount = uKept;
  for (const zCharA*& pszSlot : m_apszArguments) pszSlot = zEmptyTextA;
  for (zUInt32 i = 0; i < uKept; ++i) m_apszArguments[i] = apszArguments[i];
}

const zCharA* zCCommandLine::Argument(zUInt32 uIndex) const {
  return uIndex < kMaxArguments ? m_apszArguments[uIndex] : zEmptyTextA;
}

const zCharA* zCCommandLine::FindPrefix(const zCharA* pszOption) const {
  const zSize uLength = std::strlen(pszOption);
  for (zUInt32 i = 0; i < m_uCount; ++i)
    if (std::strncmp(m_apszArguments[i], pszOption, uLength) == 0) return m_apszArguments[i] + uLength;
  return nullptr;
}
