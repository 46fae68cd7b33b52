/*
 * Appends messages to a report, each filled in completely before the listener, if set, sees it.
 */
#include "engine/game/zValidation.h"

void zCValidationReport::Add(zInt32 severity, const zCStringView& text, void* source) {
  zSValidationMessage& message = m_aMessages.AppendDefault();
  message.m_iSeverity = severity;
  message.m_sText = text;
  message.m_pSource = source;
  if (m_pListener) m_pListener->OnMessageAdded(*this, message);
}
