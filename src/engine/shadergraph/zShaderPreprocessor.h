#pragma once
// The shader source preprocessor: every vertex and pixel source goes through it before the compiler
// sees it. It resolves include directives inside the include folders, keeps the defines, evaluates
// if, elif, ifdef, ifndef, else and endif against them and drops the lines of branches that are off,
// so that one source serves every shader variant. Each problem it meets becomes one line
// "Error : <message> at <text>" in the context's log, and a run that logged anything fails.
//
// The expression language is small on purpose: operands are defined names, numbers and sums written
// with "+" (no blanks around it: an operand keeps its blanks, and "A " is not the name "A"); "=="
// and "!=" compare value texts, "<", ">", "<=" and ">=" compare their numbers; "&&" binds tighter
// than "||"; parentheses, "defined()", "-", "*" and "/" are refused with an error line.
//
// Lines are read as bytes; a line ends at a line feed, a carriage return or a zero byte, and a
// physical line longer than 2047 characters arrives as several lines. "//" comments are cut off,
// block comments are not recognised.
//
// Main thread only. The caller builds one context per source, runs once and destroys it.

#include "common/core/zArray.h"
#include "common/core/zString.h"
#include "common/core/zTypes.h"
#include "common/files/zPreprocessorContext.h"

class zCShaderPreprocessor {
 public:
  // The longest line the reader hands over; the rest of a longer physical line follows as lines of
  // their own.
  static constexpr zUInt32 kMaxLineLength = 2047;
  // Includes nested deeper than this are refused, so that a file including itself ends.
  static constexpr zUInt32 kMaxIncludeDepth = 32;

  // The preprocessor works in the caller's context, which keeps the defines, the condition stack
  // and the log after the run.
  explicit zCShaderPreprocessor(zSPreprocessorContext& context) : m_oContext(context) {}
  zCShaderPreprocessor(const zCShaderPreprocessor&) = delete;
  zCShaderPreprocessor& operator=(const zCShaderPreprocessor&) = delete;

  // Resets the context (log, conditions, defines), takes a copy of the include folders (each ending
  // with '/'), defines every option that begins with "-D" and preprocesses the source into output,
  // which only grows. A path holding a separator is opened as it stands; a bare name is looked for in
  // the include folders. With evaluate clear only includes are carried out and every other directive
  // is copied. True when the source and every include were read and nothing was logged.
  bool Run(const zCTArray<zCString>& includeFolders, const zCStringView& path, zCString& output,
           const zCharA* const* options, bool evaluate);
  // The same with the folder of the path as the only include folder.
  bool RunOnFile(const zCStringView& path, zCString& output, const zCharA* const* options, bool evaluate);

  // While set, receives for every output line the number (from 1) of the line of the top-level
  // source it comes from; an included line counts as its include directive's line. The compiler
  // counts output lines, and its errors are given back in the source's own numbers through it.
  void SetLineMap(zCTArray<zUInt32>* lineMap) { m_pLineMap = lineMap; }

  // Defines a name from an option without its "-D": "NAME=value" or "NAME" with an empty value.
  void DefineFromOption(const zCStringView& text) { zAddCommandLineDefine(text, m_oContext); }
  // Whether the current line lies in an active branch.
  bool IsActive() const { return m_oContext.AllConditionsTrue(); }
  // Appends "Error : <message> at <expression>" to the log.
  void ReportError(const zCStringView& message, const zCStringView& expression) {
    zReportPreprocessorError(message, m_oContext, expression);
  }

 private:
  void Reset(const zCTArray<zCString>& includeFolders, const zCharA* const* options, bool evaluate);
  // Finds and reads one file: the top-level source, or an include named by the source. False when
  // it or one of its includes could not be found or read, which ends the run at once.
  bool ProcessFile(const zCStringView& name, bool fromDirective, zCString& output);
  bool ProcessText(const zCharA* pBytes, zUInt32 uSize, zCString& output);
  // One line after its blanks and comment went; false ends the run at once (an include failed).
  bool ProcessLine(const zCString& line, zCString& output);
  bool ProcessDirective(const zCStringView& directive, zCString& output);
  bool Include(const zCStringView& directive, zCString& output);
  void DefineFromDirective(const zCStringView& text);
  // Pushes a condition record unless the stack needs one below it and has none.
  void PushCondition(bool openedByElif, bool value);
  bool InvertTop(const zCStringView& directive);
  void PopConditionChain(const zCStringView& directive);

  bool EvaluateIf(const zCStringView& expression);
  zCString GetValue(const zCStringView& operand);
  bool IsDefined(const zCStringView& name) const { return m_oContext.FindDefine(name) != nullptr; }

  zSPreprocessorContext& m_oContext;
  // Appends one line and its line feed to the output, and its source line to the map.
  void EmitLine(const zCStringView& prefix, const zCStringView& text, zCString& output);

  // Includes open at the moment: the top-level source is depth 0.
  zUInt32 m_uIncludeDepth = 0;
  zCTArray<zUInt32>* m_pLineMap = nullptr;
  // The line of the top-level source being read.
  zUInt32 m_uSourceLine = 0;
};

// A compiler's listing with every "0:<line>" (the line of the text it was given) turned into
// "<file name>:<line of the source>" through the line map; numbers the map does not hold stay.
zCString zMapShaderListingLines(const zCStringView& listing, const zCTArray<zUInt32>& lineMap,
                                const zCStringView& fileName);

// Older name used by the GL and Cg shader loaders.
inline bool zRunShaderPreprocessor(const zCTArray<zCString>& includeFolders, zSPreprocessorContext& context,
                                   const zCStringView& path, zCString& output, const zCharA* const* options,
                                   bool evaluate) {
  return zCShaderPreprocessor(context).Run(includeFolders, path, output, options, evaluate);
}
