// The code-driven event's check: the event's state and each expected parameter's presence and range,
// written to a validation report.

#include "engine/audio/zFModEvents.h"

#include "common/core/zFormatBraces.h"
#include "common/core/zValidation.h"

// The first two tests end the check, since without a handle there are no parameters to query.
// Resolve marks an event as resolved even when it finds nothing, so the handle needs its own test.
void zCFModCodeDrivenEvent::Check(zCValidationReport& report, zCFModCodeDrivenEvent& event,
                                  const zCTArray<zCFModCodeDrivenEventParameter>& parameters, bool bSkip) {
  if (bSkip) return;
  zCString sText;
  if (!event.IsResolved()) {
    zFormatBraces("Code driven FMod event '{0}' was not initialized", sText, event.m_sEventFullName);
    report.Add(1, sText);
    return;
  }
  if (!event.m_pEvent) {
    if (event.m_sEventFullName.IsEmpty()) report.Add(0, "Code driven FMod event was not assigned"_zl);
    return;
  }
  // Each parameter is judged on its own, and a missing one does not stop the loop, so one pass
  // reports on the whole list.
  for (zUInt i = 0; i < parameters.GetCount(); ++i) {
    const zCFModCodeDrivenEventParameter& expected = parameters[i];
    zsnd::EventParameter* pParameter = nullptr;
    if (event.m_pEvent->getParameter(expected.m_sName.GetText(), &pParameter) != zsnd::OK || !pParameter) {
      // All messages share this string, so it is emptied before each one.
      sText.Clear();
      zFormatBraces("Could not find parameter '{0}' in event '{1}'", sText, expected.m_sName, event.m_sEventFullName);
      report.Add(1, sText);
      continue;
    }
    zFloat fMin = 0.0f, fMax = 0.0f;
    pParameter->getRange(&fMin, &fMax);
    // Exact comparisons: the code was written against these very values.
    if (fMin != expected.m_oRange.m_tMin) {
      sText.Clear();
      zFormatBraces("Parameter '{0}' in event '{1}' has unexpected range minimum ({2} instead of expected {3})", sText,
                    expected.m_sName, event.m_sEventFullName, fMin, expected.m_oRange.m_tMin);
      report.Add(1, sText);
    }
    // The two ends are tested separately: with 0 to 1 expected, a range of 0 to 2 gives one
    // message and -1 to 2 gives two.
    if (fMax != expected.m_oRange.m_tMax) {
      sText.Clear();
      zFormatBraces("Parameter '{0}' in event '{1}' has unexpected range maximum ({2} instead of expected {3})", sText,
                    expected.m_sName, event.m_sEventFullName, fMax, expected.m_oRange.m_tMax);
      report.Add(1, sText);
    }
  }
}
