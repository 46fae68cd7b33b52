/*
 * Keeps the message array and the per-severity counters in step as messages come and go, calling
 * the listener, if one is set, at each change.
 */
#include "common/core/zValidation.h"

namespace {
bool IsCounted(zInt32 severity) { return severity >= 0 && severity < zCValidationReport::kSeverityCount; }
}  // namespace

// Clear calls the listener, so one that is still set must outlive the report.
zCValidationReport::~zCValidationReport() { Clear(); }

void zCValidationReport::Add(zInt32 severity, const zCStringView& text, void* source) {
  zSValidationMessage& message = m_aMessages.AppendDefault();
  message.m_iSeverity = severity;
  message.m_sText = text;
  message.m_pSource = source;
  // A severity that no counter stands for is kept but counted nowhere.
  if (IsCounted(severity)) ++m_auCounts[severity];
  if (m_pListener) m_pListener->OnMessageAdded(*this, message);
}

void zCValidationReport::Remove(const zSValidationMessage& message) {
  // Matched by address, not by content, so an equal copy held elsewhere is not found.
  zUInt index = 0;
  while (index < m_aMessages.GetCount() && &m_aMessages[index] != &message) ++index;
  if (index == m_aMessages.GetCount()) return;
  if (m_pListener) m_pListener->OnMessageRemoved(*this, message);
  // The reference points into the array, so the severity is read before RemoveAt takes the element
  // away.
  if (IsCounted(message.m_iSeverity)) --m_auCounts[message.m_iSeverity];
  m_aMessages.RemoveAt(index);
}

void zCValidationReport::Clear() {
  if (m_pListener) m_pListener->OnCleared(*this);
  m_aMessages.Clear();
  for (zUInt32& count : m_auCounts) count = 0;
}

zUInt32 zCValidationReport::GetCount(zInt32 severity) const { return IsCounted(severity) ? m_auCounts[severity] : 0; }

zCStringView zCValidationReport::GetSeverityName(zInt32 severity) {
  switch (severity) {
    case 0: return "Info"_zl;
    case 1: return "Warn"_zl;
    case 2: return "Error"_zl;
    default: return zCStringView();
  }
}
