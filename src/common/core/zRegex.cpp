#include "common/core/zRegex.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Node types above the 256 literal characters.
enum : zInt {
  kRepetition = 256,
  kAlternation = 257,
  kGroup = 258,
  kPlainGroup = 259,
  kAnyChar = 260,
  kSet = 261,
  kClassEscape = 262,
  kNegatedSet = 263,
  kRange = 264,
  kEndOfText = 266,
  kBeginOfText = 267,
  kWordBoundary = 268,
};

constexpr zInt kNone = -1;
// A repetition's maximum of 0xFFFF means no upper bound.
constexpr zUInt32 kUnbounded = 0xFFFF;

constexpr zSz kExpectedParen = "expected paren";
constexpr zSz kLetterExpected = "letter expected";
constexpr zSz kEmptyClass = "empty class";
constexpr zSz kInvalidRange = "invalid range";
constexpr zSz kClassInRange = "cannot use character classes in ranges";
constexpr zSz kNumberExpected = "number expected";
constexpr zSz kNumberOverflow = "overflow in numeric constant";
constexpr zSz kCommaOrBrace = ", or } expected";
constexpr zSz kUnexpectedChar = "unexpected character";

// The "C" locale's classification, whatever locale the process has set: bytes of 128 and above
// belong to no class.
bool IsAscii(zInt c) { return c >= 0 && c < 128; }
bool IsPrintable(zInt c) { return c >= 0x20 && c < 0x7F; }
bool IsSpace(zInt c) { return IsAscii(c) && std::isspace(c); }
bool IsDigit(zInt c) { return c >= '0' && c <= '9'; }

bool IsClassLetter(zInt c) { return c != 0 && std::strchr("aAcCdDlpPsSuwWxX", c) != nullptr; }

bool IsInPositiveClass(zInt c, zInt iLetter) {
  if (!IsAscii(c)) return false;
  switch (iLetter) {
    case 'a': return std::isalpha(c);
    case 'c': return std::iscntrl(c);
    case 'd': return std::isdigit(c);
    case 'l': return std::islower(c);
    case 'p': return std::ispunct(c);
    case 's': return std::isspace(c);
    case 'u': return std::isupper(c);
    case 'w': return std::isalnum(c) || c == '_';
    case 'x': return std::isxdigit(c);
  }
  return false;
}

// The upper-case letters other than U are the complements of their lower-case classes.
bool IsInClass(zInt c, zInt iLetter) {
  switch (iLetter) {
    case 'A': case 'C': case 'D': case 'P': case 'S': case 'W': case 'X':
      return !IsInPositiveClass(c, iLetter - 'A' + 'a');
  }
  return IsInPositiveClass(c, iLetter);
}

zInt EscapedControl(zInt c) {
  switch (c) {
    case 'f': return 12;
    case 'n': return 10;
    case 'r': return 13;
    case 't': return 9;
    case 'v': return 11;
  }
  return c;
}

bool EndsSequence(zInt c) { return c == 0 || c == ')' || c == '*' || c == '+' || c == '|'; }

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Compiling: recursive descent over the pattern. Errors return false up to Compile, which frees what
// was built; nothing jumps over live frames. Sequences and alternatives are built in loops, so the
// depth of the recursion follows only the nesting of groups and sets, never the pattern's length.

class zCRegexCompiler {
public:
  explicit zCRegexCompiler(zCRegex& regex) : m_regex(regex) {}

  static constexpr zInt kMaxGroupDepth = 200;

  bool CompileRoot() {
    // The whole pattern is group 0.
    const zInt iRoot = NewNode(kGroup);
    zInt iBody;
    if (!ParseList(iBody)) return false;
    Node(iRoot).iLeft = iBody;
    if (Peek() != 0) return Fail(kUnexpectedChar);
    m_regex.m_iFirstNode = iRoot;
    return true;
  }

  zSz GetError() const { return m_pszError; }

private:
  zInt Peek(zInt iAhead = 0) const { return zInt(static_cast<unsigned char>(m_regex.m_pParse[iAhead])); }
  void Skip() { ++m_regex.m_pParse; }
  bool Fail(zSz pszMessage) {
    m_pszError = pszMessage;
    return false;
  }
  bool Expect(zInt c) {
    if (Peek() != c) return Fail(kExpectedParen);
    Skip();
    return true;
  }

  zSRegexNode& Node(zInt i) { return m_regex.m_pNodes[i]; }

  // Node references do not survive this call: the array may move.
  zInt NewNode(zInt iType) {
    zCRegex& r = m_regex;
    if (r.m_iNodeCount == r.m_iNodeCapacity) {
      r.m_iNodeCapacity *= 2;
      r.m_pNodes = static_cast<zSRegexNode*>(std::realloc(r.m_pNodes, sizeof(zSRegexNode) * zSize(r.m_iNodeCapacity)));
    }
    const zInt i = r.m_iNodeCount++;
    r.m_pNodes[i] = {iType, kNone, kNone, kNone};
    if (iType == kGroup) r.m_pNodes[i].iRight = r.m_iGroupCount++;
    return i;
  }

  // list: branch ("|" list)?  The alternation's right side is the whole rest of the list.
  bool ParseList(zInt& iList) {
    iList = kNone;
    zInt iOpenAlternation = kNone;
    for (;;) {
      zInt iBranch;
      if (!ParseBranch(iBranch)) return false;
      zInt iPart = iBranch;
      const bool bMore = Peek() == '|';
      if (bMore) {
        Skip();
        iPart = NewNode(kAlternation);
        Node(iPart).iLeft = iBranch;
      }
      if (iOpenAlternation == kNone) iList = iPart;
      else Node(iOpenAlternation).iRight = iPart;
      if (!bMore) return true;
      iOpenAlternation = iPart;
    }
  }

  // branch: "^"? element+, the elements chained through next.
  bool ParseBranch(zInt& iHead) {
    iHead = kNone;
    zInt iLast = kNone;
    if (Peek() == '^') {
      Skip();
      iHead = iLast = NewNode(kBeginOfText);
    }
    do {
      zInt iElement;
      if (!ParseElement(iElement)) return false;
      if (iLast == kNone) iHead = iElement;
      else Node(iLast).iNext = iElement;
      iLast = iElement;
    } while (!EndsSequence(Peek()));
    return true;
  }

  // element: atom repetition?
  bool ParseElement(zInt& iElement) {
    zInt iAtom;
    if (!ParseAtom(iAtom)) return false;
    zUInt32 uMin = 0, uMax = kUnbounded;
    switch (Peek()) {
      case '*': Skip(); break;
      case '+': Skip(); uMin = 1; break;
      case '?': Skip(); uMax = 1; break;
      case '{':
        Skip();
        if (!IsDigit(Peek())) return Fail(kNumberExpected);
        if (!ParseNumber(uMin)) return false;
        if (Peek() == '}') {
          Skip();
          uMax = uMin;
        } else if (Peek() == ',') {
          Skip();
          if (IsDigit(Peek()) && !ParseNumber(uMax)) return false;
          if (!Expect('}')) return false;
        } else {
          return Fail(kCommaOrBrace);
        }
        break;
      default:
        iElement = iAtom;
        return true;
    }
    iElement = NewNode(kRepetition);
    Node(iElement).iLeft = iAtom;
    // Counts are kept as 16-bit values: minimum high, maximum low.
    Node(iElement).iRight = zInt(((uMin & 0xFFFFu) << 16) | (uMax & 0xFFFFu));
    return true;
  }

  bool ParseNumber(zUInt32& uValue) {
    uValue = 0;
    for (zInt iDigits = 0; IsDigit(Peek()); ++iDigits) {
      if (iDigits == 9) return Fail(kNumberOverflow);
      uValue = uValue * 10 + zUInt32(Peek() - '0');
      Skip();
    }
    return true;
  }

  bool ParseAtom(zInt& iAtom) {
    switch (Peek()) {
      case '$':
        Skip();
        iAtom = NewNode(kEndOfText);
        return true;
      case '.':
        Skip();
        iAtom = NewNode(kAnyChar);
        return true;
      case '[':
        Skip();
        return ParseSet(iAtom);
      case '(': {
        Skip();
        if (Peek() == '?') {
          Skip();
          if (!Expect(':')) return false;
          iAtom = NewNode(kPlainGroup);
        } else {
          iAtom = NewNode(kGroup);
        }
        // Each group is a level of recursion here and in the matcher: a pattern from data must not
        // run the stack out.
        if (m_iGroupDepth == kMaxGroupDepth) return Fail("groups nested too deeply");
        ++m_iGroupDepth;
        zInt iBody;
        const bool bBody = ParseList(iBody);
        --m_iGroupDepth;
        if (!bBody) return false;
        Node(iAtom).iLeft = iBody;
        return Expect(')');
      }
    }
    return ParseCharNode(false, iAtom);
  }

  // One character, a class escape or (outside sets) a word-boundary test.
  bool ParseCharNode(bool bInSet, zInt& iNode) {
    if (Peek() == '\\') {
      const zInt c = Peek(1);
      if (IsClassLetter(c) || (!bInSet && (c == 'b' || c == 'B'))) {
        Skip();
        Skip();
        iNode = NewNode(IsClassLetter(c) ? kClassEscape : kWordBoundary);
        Node(iNode).iLeft = c;
        return true;
      }
    }
    zInt iCode;
    if (!ParseChar(iCode)) return false;
    iNode = NewNode(iCode);
    return true;
  }

  // A plain character (printable) or a backslash and any character, with the control escapes.
  bool ParseChar(zInt& iCode) {
    if (Peek() == '\\') {
      Skip();
      if (Peek() == 0) return Fail(kLetterExpected);
      iCode = EscapedControl(Peek());
      Skip();
      return true;
    }
    if (!IsPrintable(Peek())) return Fail(kLetterExpected);
    iCode = Peek();
    Skip();
    return true;
  }

  // After "[": "^"? members "]". The members hang from the set's left, chained through next.
  bool ParseSet(zInt& iSet) {
    zInt iType = kSet;
    if (Peek() == '^') {
      Skip();
      iType = kNegatedSet;
    }
    if (Peek() == ']') return Fail(kEmptyClass);
    iSet = NewNode(iType);
    zInt iLast = kNone;
    while (Peek() != ']') {
      if (Peek() == 0) return Fail(kLetterExpected);
      zInt iMember;
      if (!ParseCharNode(true, iMember)) return false;
      if (Peek() == '-') {
        Skip();
        const zInt iFirst = Node(iMember).iType;
        if (iFirst == kClassEscape) return Fail(kClassInRange);
        zInt iLastChar;
        if (!ParseChar(iLastChar)) return false;
        // A "]" right after the "-" is the range's end, so the set is still open; that is reported
        // before the order of the range ends.
        if (Peek() == 0) return Fail(kLetterExpected);
        if (iLastChar < iFirst) return Fail(kInvalidRange);
        Node(iMember) = {kRange, iFirst, iLastChar, kNone};
      }
      if (iLast == kNone) Node(iSet).iLeft = iMember;
      else Node(iLast).iNext = iMember;
      iLast = iMember;
    }
    Skip();
    return true;
  }

  zCRegex& m_regex;
  zSz m_pszError = nullptr;
  zInt m_iGroupDepth = 0;
};

// ---------------------------------------------------------------------------------------------------

zCRegex* zCRegex::Compile(zSz pszPattern, zSz* ppszError) {
  zCRegex* pRegex = new (std::malloc(sizeof(zCRegex))) zCRegex();
  pRegex->m_ppszError = ppszError;
  pRegex->m_pParse = pszPattern;
  const zSize uLength = std::strlen(pszPattern);
  pRegex->m_iNodeCapacity = uLength ? zInt(uLength) : 1;
  pRegex->m_pNodes = static_cast<zSRegexNode*>(std::malloc(sizeof(zSRegexNode) * zSize(pRegex->m_iNodeCapacity)));

  zCRegexCompiler compiler(*pRegex);
  if (!compiler.CompileRoot()) {
    if (ppszError) *ppszError = compiler.GetError();
    Free(pRegex);
    return nullptr;
  }
  pRegex->m_pCaptures = static_cast<zSRegexMatch*>(std::calloc(zSize(pRegex->m_iGroupCount), sizeof(zSRegexMatch)));
  return pRegex;
}

void zCRegex::Free(zCRegex* pRegex) {
  if (!pRegex) return;
  std::free(pRegex->m_pNodes);
  std::free(pRegex->m_pCaptures);
  pRegex->~zCRegex();
  std::free(pRegex);
}

// A boundary lies where white space starts or stops. Nothing at or past the end of the text is read:
// the character there counts as a terminator, which is not white space.
bool zCRegex::IsWordBoundary(zSz pText) const {
  const auto charAt = [this](zSz p) -> zInt { return p < m_pEndOfText ? zInt(static_cast<unsigned char>(*p)) : 0; };
  if (pText == m_pBeginOfText && !IsSpace(charAt(pText))) return true;
  if (pText == m_pEndOfText) return pText > m_pBeginOfText && !IsSpace(charAt(pText - 1));
  return IsSpace(charAt(pText)) != IsSpace(charAt(pText + 1));
}

// The text position after the node's match, or null. iContinuation is the node that has to follow
// this one (none when nothing is known); only repetitions look at it.
zSz zCRegex::MatchNode(zInt iNode, zSz pText, zInt iContinuation) {
  const zSRegexNode& node = m_pNodes[iNode];
  const bool bAtEnd = pText >= m_pEndOfText;
  const zInt c = bAtEnd ? 0 : zInt(static_cast<unsigned char>(*pText));

  switch (node.iType) {
    case kRepetition: {
      const zUInt32 uMin = zUInt32(node.iRight) >> 16;
      const zUInt32 uMax = zUInt32(node.iRight) & 0xFFFFu;
      const auto acceptable = [uMin, uMax](zUInt32 uCount) {
        return uCount >= uMin && (uMax == kUnbounded || uCount <= uMax);
      };
      // The stop node is what follows the repetition; a repetition that may match nothing is not
      // worth looking ahead to.
      const zInt iStop = node.iNext != kNone ? node.iNext : iContinuation;
      bool bTryStop = false;
      zInt iStopContinuation = kNone;
      if (iStop != kNone) {
        const zSRegexNode& stop = m_pNodes[iStop];
        bTryStop = !(stop.iType == kRepetition && (zUInt32(stop.iRight) >> 16) == 0);
        if (stop.iNext != kNone) iStopContinuation = stop.iNext;
        else if (iContinuation != kNone) iStopContinuation = m_pNodes[iContinuation].iNext;
      }
      zUInt32 uCount = 0;
      zSz pGood = pText;
      while (uMax == kUnbounded || uCount < uMax) {
        const zSz p = MatchNode(node.iLeft, pGood, iStop);
        if (!p) break;
        const bool bAdvanced = p != pGood;
        ++uCount;
        pGood = p;
        if (bTryStop && acceptable(uCount)) {
          // Only a look-ahead: the stop node is matched for real afterwards, and must then still be
          // able to capture its groups.
          const zInt iGroup = m_iCurrentGroup;
          const bool bStops = MatchNode(iStop, p, iStopContinuation) != nullptr;
          m_iCurrentGroup = iGroup;
          if (bStops) break;
        }
        if (p >= m_pEndOfText) break;
        // A match of nothing would repeat at the same place for ever with the same outcome.
        if (!bAdvanced && uCount >= uMin) break;
      }
      return acceptable(uCount) ? pGood : nullptr;
    }

    case kAlternation: {
      // Each side on its own, knowing nothing of what follows the alternation. The right side of
      // "a|b|c" is the alternation "b|c": walked in this loop rather than by recursion, so that many
      // alternatives need no deep stack.
      const auto matchChain = [this, pText](zInt iFirst) {
        zSz p = pText;
        for (zInt i = iFirst; p && i != kNone; i = m_pNodes[i].iNext) p = MatchNode(i, p, kNone);
        return p;
      };
      zInt iAlternation = iNode;
      for (;;) {
        const zSRegexNode& alternation = m_pNodes[iAlternation];
        if (const zSz p = matchChain(alternation.iLeft)) return p;
        if (m_pNodes[alternation.iRight].iType != kAlternation) return matchChain(alternation.iRight);
        iAlternation = alternation.iRight;
      }
    }

    case kGroup:
    case kPlainGroup: {
      zInt iCapture = kNone;
      if (node.iType == kGroup && node.iRight == m_iCurrentGroup) {
        iCapture = m_iCurrentGroup++;
        m_pCaptures[iCapture].pBegin = pText;
      }
      zSz p = pText;
      for (zInt i = node.iLeft; i != kNone; i = m_pNodes[i].iNext) {
        const zInt iNext = m_pNodes[i].iNext;
        p = MatchNode(i, p, iNext != kNone ? iNext : iContinuation);
        if (!p) {
          if (iCapture != kNone) m_pCaptures[iCapture] = {nullptr, 0};
          return nullptr;
        }
      }
      if (iCapture != kNone) m_pCaptures[iCapture].iLength = zInt(p - m_pCaptures[iCapture].pBegin);
      return p;
    }

    case kBeginOfText:
      return pText == m_pBeginOfText ? pText : nullptr;
    case kEndOfText:
      return pText == m_pEndOfText ? pText : nullptr;
    case kWordBoundary:
      return IsWordBoundary(pText) == (node.iLeft == 'b') ? pText : nullptr;

    case kAnyChar:
      return bAtEnd ? nullptr : pText + 1;
    case kClassEscape:
      return !bAtEnd && IsInClass(c, node.iLeft) ? pText + 1 : nullptr;
    case kSet:
    case kNegatedSet: {
      if (bAtEnd) return nullptr;
      bool bMember = false;
      for (zInt i = node.iLeft; i != kNone && !bMember; i = m_pNodes[i].iNext) {
        const zSRegexNode& m = m_pNodes[i];
        if (m.iType == kRange) bMember = c >= m.iLeft && c <= m.iRight;
        else if (m.iType == kClassEscape) bMember = IsInClass(c, m.iLeft);
        else bMember = c == m.iType;
      }
      return bMember != (node.iType == kNegatedSet) ? pText + 1 : nullptr;
    }
  }
  // A literal character.
  return !bAtEnd && c == node.iType ? pText + 1 : nullptr;
}

bool zCRegex::Match(zSz pszText) {
  m_pBeginOfText = pszText;
  m_pEndOfText = pszText + std::strlen(pszText);
  m_iCurrentGroup = 0;
  return MatchNode(m_iFirstNode, pszText, kNone) == m_pEndOfText;
}

bool zCRegex::SearchRange(zSz pBegin, zSz pEnd, zSz* ppFoundBegin, zSz* ppFoundEnd) {
  if (pBegin >= pEnd) return false;
  m_pBeginOfText = pBegin;
  m_pEndOfText = pEnd;
  for (zSz pStart = pBegin; pStart < pEnd; ++pStart) {
    m_iCurrentGroup = 0;
    const zSz p = MatchNode(m_iFirstNode, pStart, kNone);
    if (!p) continue;
    if (ppFoundBegin) *ppFoundBegin = pStart;
    if (ppFoundEnd) *ppFoundEnd = p;
    return true;
  }
  return false;
}

bool zCRegex::Search(zSz pszText, zSz* ppFoundBegin, zSz* ppFoundEnd) {
  return SearchRange(pszText, pszText + std::strlen(pszText), ppFoundBegin, ppFoundEnd);
}

bool zCRegex::GetGroup(zInt iIndex, zSRegexMatch* pMatch) const {
  if (iIndex < 0 || iIndex >= m_iGroupCount) return false;
  *pMatch = m_pCaptures[iIndex];
  return true;
}

// ---------------------------------------------------------------------------------------------------

zCRegexHandle& zCRegexHandle::operator=(zCRegexHandle&& other) noexcept {
  if (this != &other) {
    Free();
    m_pRegex = other.m_pRegex;
    other.m_pRegex = nullptr;
  }
  return *this;
}

bool zCRegexHandle::Compile(const zCStringView& pattern) {
  Free();
  m_pRegex = zCRegex::Compile(pattern.GetText(), nullptr);
  return m_pRegex != nullptr;
}

bool zCRegexHandle::Match(const zCStringView& text) const { return m_pRegex && m_pRegex->Match(text.GetText()); }

void zCRegexHandle::Free() {
  zCRegex::Free(m_pRegex);
  m_pRegex = nullptr;
}

bool zRegexMatches(const zCStringView& text, const zCStringView& pattern) {
  zCRegex* pRegex = zCRegex::Compile(pattern.GetText(), nullptr);
  if (!pRegex) return false;
  const bool bMatch = pRegex->Match(text.GetText());
  zCRegex::Free(pRegex);
  return bMatch;
}
