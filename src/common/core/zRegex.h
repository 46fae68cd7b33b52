#pragma once
// A small regular-expression compiler and matcher for narrow, zero-terminated text.
//
// Syntax: "^" at the start of a list and "$" anchor; "(...)" captures, "(?:...)" groups without
// capturing; "|" alternation; "." any character; "[...]" and "[^...]" sets with ranges; escapes
// \f \n \r \t \v, class escapes \a \A \c \C \d \D \l \p \P \s \S \u \w \W \x \X and the word
// boundary tests \b \B; greedy repetitions "*", "+", "?", "{n}", "{n,}" and "{n,m}".
//
// Matching is deliberately simple and is relied on as it is: a repetition takes as many matches as
// it can, stopping early only where what follows it matches at once; the two sides of an alternation
// are tried once each and never retried against what follows ("(a|ab)c" does not match "abc").
// Bytes of 128 and above belong to no class and are not printable (the "C" locale).
//
// The matcher keeps its own memory on the C runtime's heap, not the engine heap, so that it can be
// used before and outside the engine's allocator.

#include "common/core/zString.h"
#include "common/core/zTypes.h"

// One captured group: where it begins in the matched text and how many characters it spans.
// {null, 0} when the group took no part in the match.
struct zSRegexMatch {
  zSz pBegin;
  zInt iLength;
};

// {type, left, right, next}; -1 means none. Types 0 to 255 are literal characters.
struct zSRegexNode {
  zInt iType;
  zInt iLeft;
  zInt iRight;
  zInt iNext;
};

class zCRegex {
public:
  // A compiled pattern, or null after storing a static error message in *ppszError (when given).
  static zCRegex* Compile(zSz pszPattern, zSz* ppszError);
  // Releases everything the pattern holds; null is ignored.
  static void Free(zCRegex* pRegex);

  // The whole text, from its first character to its terminating zero, matches.
  bool Match(zSz pszText);
  // The first start position from pBegin up to (not including) pEnd at which the pattern matches;
  // where that match begins and ends is stored through the pointers that are not null. Nothing at or
  // beyond pEnd is read. False when pBegin is not below pEnd.
  bool SearchRange(zSz pBegin, zSz pEnd, zSz* ppFoundBegin, zSz* ppFoundEnd);
  bool Search(zSz pszText, zSz* ppFoundBegin, zSz* ppFoundEnd);

  // The number of capturing groups, the whole pattern being group 0.
  zInt GetGroupCount() const { return m_iGroupCount; }
  // The capture of a group of the last match; false for an index outside 0 .. count - 1.
  bool GetGroup(zInt iIndex, zSRegexMatch* pMatch) const;

private:
  friend class zCRegexCompiler;

  // Objects are made by Compile only, in storage from the C runtime.
  zCRegex() = default;

  zSz MatchNode(zInt iNode, zSz pText, zInt iContinuation);
  bool IsWordBoundary(zSz pText) const;

  zSz m_pEndOfText = nullptr;
  zSz m_pBeginOfText = nullptr;
  zSz m_pParse = nullptr;
  zInt m_iFirstNode = -1;
  zSRegexNode* m_pNodes = nullptr;
  zInt m_iNodeCapacity = 0;
  zInt m_iNodeCount = 0;
  zInt m_iGroupCount = 0;
  zSRegexMatch* m_pCaptures = nullptr;
  zInt m_iCurrentGroup = 0;
  zSz* m_ppszError = nullptr;
};

// Holds one compiled pattern, or none. A handle owns its pattern: compiling again or destroying the
// handle releases the one it held.
class zCRegexHandle {
public:
  zCRegexHandle() = default;
  zCRegexHandle(const zCRegexHandle&) = delete;
  zCRegexHandle& operator=(const zCRegexHandle&) = delete;
  zCRegexHandle(zCRegexHandle&& other) noexcept : m_pRegex(other.m_pRegex) { other.m_pRegex = nullptr; }
  zCRegexHandle& operator=(zCRegexHandle&& other) noexcept;
  ~zCRegexHandle() { Free(); }

  // False (and an empty handle) when the pattern does not compile; the error text is not kept.
  bool Compile(const zCStringView& pattern);
  bool IsValid() const { return m_pRegex != nullptr; }
  // An empty handle matches nothing.
  bool Match(const zCStringView& text) const;
  void Free();

private:
  zCRegex* m_pRegex = nullptr;
};

// Compiles the pattern, matches the whole text and releases the pattern; a pattern that does not
// compile answers false.
bool zRegexMatches(const zCStringView& text, const zCStringView& pattern);
