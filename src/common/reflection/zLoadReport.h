#pragma once
// Reports of damaged input on the error output, one per load: a refusal deep inside nested objects
// (an unreadable stored version, a count beyond the input, a broken link between records) is told
// once, not again by every owner whose read it fails.

#include "common/core/zString.h"
#include "common/core/zTypes.h"

class zISerializer;

// "Error: <file>: <what>", unless something was reported for the loader's current input already.
void zReportDamagedInput(const zISerializer& loader, zSz what);
// The same for a file read without a loader (a font description): "Error: <file>: line <line>:
// <what>", without the line part for line 0; muted and kept like the others.
void zReportDamagedLine(const zCStringView& file, zUInt32 line, zSz what);
// Called by loaders when they open an input: nothing is reported for it yet.
void zBeginLoadReports(const zISerializer& loader);

// Kept by a caller that tells a failed load in a line of its own, with what stands in for the data
// (a cooked copy replaced by a placeholder): the damage found by the loads made meanwhile is not
// reported, so that such a load still gives one line. Mutes nest; each keeps the first report made
// while it is the innermost, so that its caller's line can say what was wrong (a load nested in
// another tells its own).
class zCLoadReportsMuted {
 public:
  zCLoadReportsMuted();
  ~zCLoadReportsMuted();
  zCLoadReportsMuted(const zCLoadReportsMuted&) = delete;
  zCLoadReportsMuted& operator=(const zCLoadReportsMuted&) = delete;

  // The first report silenced while this mute was the innermost one; empty when there was none.
  zCStringView GetFirstReport() const { return m_sFirst; }

 private:
  friend void zKeepMutedReport(zSz what);
  zCLoadReportsMuted* m_pOuter;
  zCString m_sFirst;
};

// Holds back what is reported for a loader while it reads one record that it may leave out, so
// that the one line about that record can give the reason. A hold that ends without that line
// prints what it held, as it would have been printed without the hold. Holds do not nest.
class zCLoadReportHold {
 public:
  explicit zCLoadReportHold(const zISerializer& loader);
  zCLoadReportHold(const zCLoadReportHold&) = delete;
  zCLoadReportHold& operator=(const zCLoadReportHold&) = delete;
  ~zCLoadReportHold();

  // "Error: <file>: <what>", followed by ": " and the first report held, when there was one. With
  // again, the loader may report again afterwards (its load goes on past the record); without it,
  // this line is the load's one report.
  void Report(zSz what, bool again);

 private:
  const zISerializer& m_rLoader;
  bool m_bReported = false;
};
