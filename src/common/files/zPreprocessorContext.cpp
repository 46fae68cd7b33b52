#include "common/files/zPreprocessorContext.h"

#include "common/core/zFormatBraces.h"

#include <utility>

zSPreprocessorContext::~zSPreprocessorContext() = default;

bool zSPreprocessorContext::AllConditionsTrue() const {
  if (!m_bDirectives) return true;
  for (zUInt i = m_aoConditions.GetCount(); i-- > 0;)
    if (!m_aoConditions[i].m_bTrue) return false;
  return true;
}

zCStringView zSkipBlanks(const zCStringView& line) {
  zCStringView result = line.Transient();
  // Bounded by the length as well as the terminator: a view never hands out text beyond its end.
  while (result.GetLength() != 0 && (result.First() == ' ' || result.First() == '\t')) {
    if (result.GetLength() == 1) return zCStringView(zEmptyTextA, zSTRING_LITERAL);
    result.Skip(1);
  }
  return result;
}

void zStripLineComment(const zCStringView& line, zCString& out) {
  const zCharA* p = line.GetText();
  const zUInt32 uLength = line.GetLength();
  if (uLength >= 2 && p[0] == '/' && p[1] == '/') {
    out.Clear();
    return;
  }
  zUInt32 uCut = uLength;
  for (zUInt32 i = 0; i + 1 < uLength; ++i) {
    if (p[i] == '/' && p[i + 1] == '/') {
      uCut = i;
      break;
    }
  }
  out.Assign(line);
  // A string that references the line gets its own copy of the part before the comment.
  if (uCut < uLength) out.SetLength(uCut);
}

void zAddCommandLineDefine(const zCStringView& text, zSPreprocessorContext& context) {
  const zCharA* p = text.GetText();
  const zUInt32 uLength = text.GetLength();
  zUInt32 uEquals = 0;
  while (uEquals < uLength && p[uEquals] != '=') ++uEquals;
  // Both parts are copies: the define outlives the argument list it came from.
  zCString sName;
  sName.AppendRange(text, 0, uEquals);
  zCString sValue;
  if (uEquals + 1 < uLength) sValue.AppendRange(text, uEquals + 1, uLength - uEquals - 1);
  zCPreprocessorDefines& defines = context.m_oDefines;
  defines.PushFrontNode(defines.NewNode(zCPreprocessorDefines::Pair{std::move(sName), std::move(sValue)}));
}

void zReportPreprocessorError(const zCStringView& message, zSPreprocessorContext& context, const zCStringView& place) {
  zCString sLine;
  zFormatBraces("Error : {0} at {1}", sLine, message, place);
  context.m_sLog.Append(sLine);
  context.m_sLog.AppendChar('\n');
}
