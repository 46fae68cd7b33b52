#pragma once
// The state one shader preprocessing run works in, and the small routines the preprocessor applies
// to its lines and to that state. The run itself (directives, expressions, includes) belongs to the
// shader graph; the shader loaders build one context per source, run once and destroy it.
//
// Lines reach these routines as transient views that own nothing and end at their text's
// terminator; every routine stays inside the view's length.

#include "common/core/zArray.h"
#include "common/core/zNodeList.h"
#include "common/core/zString.h"

// One open conditional block: pushed by if, ifdef and ifndef with {0, result of the test}, and by
// each elif with {1, result of its own test}. The string is part of the record's layout and is
// never filled.
struct zSPreprocessorCondition {
  zUInt8 m_bOpenedByElif = 0;
  zUInt8 m_bTrue = 0;
  zCString m_sUnused;
};
Z_DECLARE_RELOCATABLE(zSPreprocessorCondition);

// Defines as {name, value} pairs, newest first: a name defined twice keeps both entries and a lookup
// finds the later one. Names compare byte for byte, case included.
using zCPreprocessorDefines = zCTMap<zCString, zCString>;

struct zSPreprocessorContext {
  // Builds the empty state; allocates nothing (the defines take their pool at the first push).
  zSPreprocessorContext() = default;
  // Frees the log, gives the define nodes back to their pool, empties the condition stack and frees
  // the include folders with their strings.
  ~zSPreprocessorContext();
  zSPreprocessorContext(const zSPreprocessorContext&) = delete;
  zSPreprocessorContext& operator=(const zSPreprocessorContext&) = delete;

  // Whether the current line lies in an active branch: always with the directives flag clear or an
  // empty stack, otherwise only when every open record's truth flag is set. An elif inverts the
  // record below the one it pushes, so one test covers nesting and elif chains alike.
  bool AllConditionsTrue() const;

  // The value of the newest define of the name, or null.
  const zCString* FindDefine(const zCStringView& name) const { return m_oDefines.Find(name); }

  // The run's argument list (a null-terminated array of C texts); kept, never read back.
  const zCharA* const* m_ppArguments = nullptr;
  // Folders the source and its includes are looked for in, in order.
  zCTArray<zCString> m_asIncludeFolders;
  // The open blocks; the last record is the top.
  zCTArray<zSPreprocessorCondition> m_aoConditions;
  zCPreprocessorDefines m_oDefines;
  // Error lines of the run, each ended by a line feed; a run succeeds only when it stays empty.
  zCString m_sLog;
  // Set: conditional, define and undef directives are carried out. Clear: every line is active and
  // only includes are carried out. Each run sets it before its first line.
  zUInt8 m_bDirectives = 1;
};

// The view without its leading spaces and tabs (no other character counts as a blank), transient.
// A view of blanks only becomes the shared empty text, so that nothing keeps pointing into the line.
zCStringView zSkipBlanks(const zCStringView& line);

// out receives the line without its "//" comment: cut at the first "//", the blanks before it kept.
// Quotation marks do not protect a "//" and block comments are not recognised.
void zStripLineComment(const zCStringView& line, zCString& out);

// Defines a name from a "-D" argument without its "-D": "NAME=value" (further "=" belong to the
// value) or "NAME" with an empty value. Nothing is trimmed and an existing entry is not replaced.
void zAddCommandLineDefine(const zCStringView& text, zSPreprocessorContext& context);

// Appends "Error : <message> at <place>" and a line feed to the context's log.
void zReportPreprocessorError(const zCStringView& message, zSPreprocessorContext& context, const zCStringView& place);
