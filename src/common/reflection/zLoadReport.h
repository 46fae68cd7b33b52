#pragma once
// Reports of damaged input on the error output, one per load: a refusal deep inside nested objects
// (an unreadable stored version, a count beyond the input, a broken link between records) is told
// once, not again by every owner whose read it fails.

#include "common/core/zTypes.h"

class zISerializer;

// "Error: <file>: <what>", unless something was reported for the loader's current input already.
void zReportDamagedInput(const zISerializer& loader, zSz what);
// Called by loaders when they open an input: nothing is reported for it yet.
void zBeginLoadReports(const zISerializer& loader);

// Held by a caller that tells a failed load in a line of its own, with what stands in for the data
// (a cooked copy replaced by a placeholder): the damage found by the loads made meanwhile is not
// reported, so that such a load still gives one line. Holds nest.
class zCLoadReportsHeld {
 public:
  zCLoadReportsHeld();
  ~zCLoadReportsHeld();
  zCLoadReportsHeld(const zCLoadReportsHeld&) = delete;
  zCLoadReportsHeld& operator=(const zCLoadReportsHeld&) = delete;
};
