#include "engine/shadergraph/zShaderPreprocessor.h"

#include "common/core/zFormatBraces.h"
#include "common/core/zTextUtils.h"
#include "common/files/zArchive.h"
#include "common/files/zFiles.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

bool IsBlank(zCharA c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(zCharA c) { return c == '\n' || c == '\r' || c == '\0'; }

// Every text handled below is the tail of a terminated string, so C searches stay inside it.
bool Holds(const zCStringView& text, zSz search) { return std::strstr(text.GetText(), search) != nullptr; }

// The text after the first n characters, transient; the empty text when nothing is left.
zCStringView After(const zCStringView& text, zUInt32 n) {
  return n < text.GetLength() ? text.ViewFrom(n) : zEmptyViewA;
}

zCString WithoutTrailingBlanks(const zCStringView& text) {
  zUInt32 n = text.GetLength();
  while (n != 0 && IsBlank(text[n - 1])) --n;
  zCString out;
  out.AppendRange(text, 0, n);
  return out;
}

zCString Trimmed(const zCStringView& text) { return WithoutTrailingBlanks(zSkipBlanks(text)); }

// A directive word compared with the blank that follows it where it has one.
bool Begins(const zCStringView& directive, const zCStringView& word) {
  return directive.GetLength() >= word.GetLength() && zMemEqual(directive.GetText(), word.GetText(), word.GetLength());
}

bool HasSeparator(const zCStringView& path) { return path.ContainsChar('/') || path.ContainsChar('\\'); }

// Shader authors search their build logs for these lines: the wording stays, typos included.
constexpr zCStringView kValueRefused = "Value cannot contain * / - ( )"_zl;
constexpr zCStringView kFunctionRefused = "#if does not handle defined() function"_zl;
constexpr zCStringView kParenthesisRefused = "#if does not handle parenthesis"_zl;
constexpr zCStringView kNoValue = "#if does not references a value"_zl;
constexpr zCStringView kUseIfdef = "Use #ifdef instead of #if for defines"_zl;
constexpr zCStringView kOutsideFolders = "include outside the include folders"_zl;
constexpr zCStringView kTooDeep = "include depth exceeded"_zl;
constexpr zCStringView kUnbalanced = "unbalanced conditional"_zl;

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Runs

void zCShaderPreprocessor::Reset(const zCTArray<zCString>& includeFolders, const zCharA* const* options,
                                 bool evaluate) {
  m_oContext.m_ppArguments = options;
  m_oContext.m_asIncludeFolders = includeFolders;
  m_oContext.m_bDirectives = evaluate ? 1 : 0;
  m_oContext.m_sLog.Clear();
  m_oContext.m_aoConditions.Clear();
  m_oContext.m_oDefines.Clear();
  m_uIncludeDepth = 0;
  m_uSourceLine = 0;
  if (m_pLineMap) m_pLineMap->Clear();
  if (!options) return;
  for (const zCharA* const* pp = options; *pp; ++pp)
    if ((*pp)[0] == '-' && (*pp)[1] == 'D') DefineFromOption(zCStringView::FromSz(*pp + 2));
}

bool zCShaderPreprocessor::Run(const zCTArray<zCString>& includeFolders, const zCStringView& path, zCString& output,
                               const zCharA* const* options, bool evaluate) {
  Reset(includeFolders, options, evaluate);
  return ProcessFile(path, false, output) && m_oContext.m_sLog.IsEmpty();
}

bool zCShaderPreprocessor::RunOnFile(const zCStringView& path, zCString& output, const zCharA* const* options,
                                     bool evaluate) {
  zUInt32 uFolder = path.GetLength();
  while (uFolder != 0 && path[uFolder - 1] != '/' && path[uFolder - 1] != '\\') --uFolder;
  zCTArray<zCString> folders;
  folders.AppendDefault().AppendRange(path, 0, uFolder);
  return Run(folders, path, output, options, evaluate);
}

// ---------------------------------------------------------------------------------------------------
// Files and lines

bool zCShaderPreprocessor::ProcessFile(const zCStringView& name, bool fromDirective, zCString& output) {
  zCString path;
  if (!fromDirective && HasSeparator(name)) {
    // The caller's own path: the engine hands over a full path to the source.
    path = name;
    path.ReplaceChar('\\', '/');
  } else {
    // A name from a source must not reach beyond the folders it is looked for in.
    if (fromDirective && !zIsSafeStreamName(name)) {
      ReportError(kOutsideFolders, name);
      return false;
    }
    for (const zCString& folder : m_oContext.m_asIncludeFolders) {
      zCString candidate = zJoinStreamPath(folder, name);
      if (zIsFile(candidate)) {
        path.Swap(candidate);
        break;
      }
    }
    if (path.IsEmpty()) return false;
  }
  zCString bytes;
  if (!zReadWholeFile(path, bytes)) return false;
  return ProcessText(bytes.GetText(), bytes.GetLength(), output);
}

bool zCShaderPreprocessor::ProcessText(const zCharA* pBytes, zUInt32 uSize, zCString& output) {
  // Both buffers live across the lines, so that a source costs a few allocations, not two a line.
  zCString line;
  zCString stripped;
  zUInt32 uPos = 0;
  // Physical lines of the top-level source: CR LF is one line end, and so is a lone CR or LF.
  const bool top = m_uIncludeDepth == 0;
  zUInt32 uCounted = 0;
  if (top) m_uSourceLine = 1;
  while (uPos < uSize) {
    if (top) {
      for (; uCounted < uPos; ++uCounted) {
        const zCharA c = pBytes[uCounted];
        if (c == '\n' || c == '\0' || (c == '\r' && (uCounted + 1 >= uSize || pBytes[uCounted + 1] != '\n')))
          ++m_uSourceLine;
      }
    }
    zUInt32 uEnd = uPos;
    while (uEnd < uSize && uEnd - uPos < kMaxLineLength && !IsLineEnd(pBytes[uEnd])) ++uEnd;
    const zUInt32 uLength = uEnd - uPos;
    const zCharA* pLine = pBytes + uPos;
    // A line end is consumed with its line; a line cut at the length limit goes on at uEnd.
    uPos = uEnd < uSize && IsLineEnd(pBytes[uEnd]) ? uEnd + 1 : uEnd;
    if (uLength == 0) continue;
    zCharA* pText = line.SetLength(uLength);
    std::memcpy(pText, pLine, uLength);
    zStripLineComment(zSkipBlanks(line), stripped);
    if (!ProcessLine(stripped, output)) return false;
  }
  // A logged problem fails the run only at its end: an include that logged one still counts as
  // read, so the lines after it come too.
  return true;
}

bool zCShaderPreprocessor::ProcessLine(const zCString& line, zCString& output) {
  if (line.GetLength() == 0) return true;
  if (line[0] != '#') {
    if (IsActive()) EmitLine(zEmptyViewA, line, output);
    return true;
  }
  return ProcessDirective(zSkipBlanks(After(line, 1)), output);
}

bool zCShaderPreprocessor::ProcessDirective(const zCStringView& d, zCString& output) {
  auto copy = [this, &output, &d] { EmitLine("#"_zl, d, output); };
  if (Begins(d, "include "_zl)) return !IsActive() || Include(d, output);
  if (!m_oContext.m_bDirectives) {
    copy();
    return true;
  }
  if (Begins(d, "undef "_zl)) {
    if (IsActive()) m_oContext.m_oDefines.Remove(zSkipBlanks(After(d, 6)));
  } else if (Begins(d, "define "_zl)) {
    if (!IsActive()) return true;
    // Macros with arguments are the compiler's business: copied, and nothing is recorded.
    if (!d.ContainsChar('(')) DefineFromDirective(After(d, 7));
    copy();
  } else if (Begins(d, "if "_zl)) {
    PushCondition(false, EvaluateIf(After(d, 3)));
  } else if (Begins(d, "elif "_zl)) {
    if (InvertTop(d)) PushCondition(true, EvaluateIf(After(d, 5)));
  } else if (Begins(d, "ifdef "_zl)) {
    PushCondition(false, IsDefined(After(d, 6)));
  } else if (Begins(d, "ifndef "_zl)) {
    PushCondition(false, !IsDefined(After(d, 7)));
  } else if (Begins(d, "else"_zl)) {
    InvertTop(d);
  } else if (Begins(d, "endif"_zl)) {
    PopConditionChain(d);
  } else {
    // pragma, version, line and whatever else the compiler understands, in every branch.
    copy();
  }
  return true;
}

zCString zMapShaderListingLines(const zCStringView& listing, const zCTArray<zUInt32>& lineMap,
                                const zCStringView& fileName) {
  zCString out;
  const zCharA* text = listing.GetText();
  const zUInt32 size = listing.GetLength();
  zUInt32 i = 0;
  while (i < size) {
    // "0:" starting a word, then digits: the compilers' way of naming a line of their one string.
    const bool wordStart = i == 0 || !(std::isalnum(static_cast<unsigned char>(text[i - 1])));
    if (wordStart && text[i] == '0' && i + 2 < size && text[i + 1] == ':' &&
        std::isdigit(static_cast<unsigned char>(text[i + 2]))) {
      zUInt32 end = i + 2;
      zUInt64 line = 0;
      while (end < size && std::isdigit(static_cast<unsigned char>(text[end])) && line < 0xFFFFFFFFull)
        line = line * 10 + zUInt64(text[end++] - '0');
      if (line >= 1 && line <= lineMap.GetCount()) {
        char number[16];
        std::snprintf(number, sizeof number, "%u", unsigned(lineMap[zUInt(line - 1)]));
        out.Append(fileName);
        out.AppendChar(':');
        out.Append(zCStringView::FromSz(number));
        i = end;
        continue;
      }
    }
    out.AppendChar(text[i++]);
  }
  return out;
}

void zCShaderPreprocessor::EmitLine(const zCStringView& prefix, const zCStringView& text, zCString& output) {
  output.Append(prefix);
  output.Append(text);
  output.AppendChar('\n');
  if (m_pLineMap) m_pLineMap->Append(m_uSourceLine);
}

bool zCShaderPreprocessor::Include(const zCStringView& d, zCString& output) {
  // include "name": the word, its blank and the opening quote go; closing quotes are cut off.
  const zCStringView quoted = After(d, 9);
  zUInt32 n = quoted.GetLength();
  while (n != 0 && quoted[n - 1] == '"') --n;
  zCString name;
  name.AppendRange(quoted, 0, n);
  if (m_uIncludeDepth >= kMaxIncludeDepth) {
    // The line is skipped and the run goes on, so the output still shows every other line.
    ReportError(kTooDeep, name);
    return true;
  }
  ++m_uIncludeDepth;
  const bool ok = ProcessFile(name, true, output);
  --m_uIncludeDepth;
  return ok;
}

void zCShaderPreprocessor::DefineFromDirective(const zCStringView& text) {
  const zCStringView rest = zSkipBlanks(text);
  const zCharA* pBlank = std::strchr(rest.GetText(), ' ');
  zCString name;
  zCString value;
  if (pBlank) {
    const zUInt32 uName = zUInt32(pBlank - rest.GetText());
    name.AppendRange(rest, 0, uName);
    value = GetValue(zSkipBlanks(After(rest, uName + 1)));
  } else {
    name = rest;
  }
  m_oContext.m_oDefines.Set(name, value);
}

// ---------------------------------------------------------------------------------------------------
// The condition stack

void zCShaderPreprocessor::PushCondition(bool openedByElif, bool value) {
  zSPreprocessorCondition& top = m_oContext.m_aoConditions.AppendDefault();
  top.m_bOpenedByElif = openedByElif ? 1 : 0;
  top.m_bTrue = value ? 1 : 0;
}

bool zCShaderPreprocessor::InvertTop(const zCStringView& directive) {
  zCTArray<zSPreprocessorCondition>& stack = m_oContext.m_aoConditions;
  if (stack.IsEmpty()) {
    ReportError(kUnbalanced, directive);
    return false;
  }
  stack.GetLast().m_bTrue ^= 1;
  return true;
}

void zCShaderPreprocessor::PopConditionChain(const zCStringView& directive) {
  zCTArray<zSPreprocessorCondition>& stack = m_oContext.m_aoConditions;
  if (stack.IsEmpty()) {
    ReportError(kUnbalanced, directive);
    return;
  }
  const bool chain = stack.GetLast().m_bOpenedByElif != 0;
  stack.RemoveLast();
  if (!chain) return;
  while (!stack.IsEmpty() && stack.GetLast().m_bOpenedByElif) stack.RemoveLast();
  // The record of the if that opened the chain; an elif always finds one below it, since an elif on
  // an empty stack is refused.
  if (stack.IsEmpty()) ReportError(kUnbalanced, directive);
  else stack.RemoveLast();
}

// ---------------------------------------------------------------------------------------------------
// Expressions

bool zCShaderPreprocessor::EvaluateIf(const zCStringView& expression) {
  if (expression.ContainsChar('(')) {
    ReportError(kFunctionRefused, expression);
    return false;
  }
  if (expression.ContainsChar(')')) {
    ReportError(kParenthesisRefused, expression);
    return false;
  }
  const zCStringView e = zSkipBlanks(expression);
  // "||" binds loosest, then "&&": each side is split at every single character.
  if (Holds(e, "||") || Holds(e, "&&")) {
    const bool any = Holds(e, "||");
    zCTArray<zCString> parts;
    zCString::Split(parts, e, any ? '|' : '&', false);
    for (const zCString& part : parts)
      if (EvaluateIf(part) == any) return any;
    return !any;
  }
  static constexpr zSz kOperators[] = {"==", "!=", ">=", "<=", "<", ">"};
  for (zSz op : kOperators) {
    const zCharA* pAt = std::strstr(e.GetText(), op);
    if (!pAt) continue;
    const zUInt32 uAt = zUInt32(pAt - e.GetText());
    zCString left;
    left.AppendRange(e, 0, uAt);
    const zCString leftValue = GetValue(WithoutTrailingBlanks(left));
    const zCString rightValue = GetValue(Trimmed(After(e, uAt + zUInt32(std::strlen(op)))));
    if (op[1] == '=' && (op[0] == '=' || op[0] == '!')) return leftValue.Equals(rightValue) == (op[0] == '=');
    const zInt32 a = zTextToLong(leftValue.GetText());
    const zInt32 b = zTextToLong(rightValue.GetText());
    switch (op[0]) {
      case '>': return op[1] == '=' ? a >= b : a > b;
      default: return op[1] == '=' ? a <= b : a < b;
    }
  }
  const zCString value = GetValue(e);
  if (value.IsEmpty()) {
    ReportError(kNoValue, e);
    return false;
  }
  if (IsDefined(e)) {
    ReportError(kUseIfdef, e);
    return false;
  }
  return zTextToLong(value.GetText()) != 0;
}

zCString zCShaderPreprocessor::GetValue(const zCStringView& operand) {
  if (std::strpbrk(operand.GetText(), "()*/-")) {
    ReportError(kValueRefused, operand);
    return zCString();
  }
  const zCString trimmed = Trimmed(operand);
  if (trimmed.ContainsChar('+')) {
    zCTArray<zCString> parts;
    zCString::Split(parts, trimmed, '+', false);
    // Unsigned, so that a sum past the range wraps as the 32-bit values it adds would.
    zUInt32 uSum = 0;
    for (const zCString& part : parts) uSum += zUInt32(zTextToLong(GetValue(part).GetText()));
    zCString sum;
    zFormatBraces("{0}", sum, zInt32(uSum));
    return sum;
  }
  if (const zCString* pValue = m_oContext.FindDefine(operand)) return *pValue;
  return zCString(operand);
}
