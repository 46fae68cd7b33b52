/*
 * Walks the pattern list in place and compares each pattern with the name's tail until one
 * matches.
 */
#include "common/core/zFilePatterns.h"

#include <cctype>
#include <cstring>

namespace {

bool EndsWithNoCase(const zCharA* pszName, size_t nameLen, const zCharA* pszEnd, size_t endLen) {
  // Equal lengths fail too, so ".png" does not match "*.png"; the test also keeps the subtraction
  // below from wrapping.
  if (nameLen <= endLen) return false;
  const zCharA* p = pszName + (nameLen - endLen);
  for (size_t i = 0; i < endLen; ++i)
    if (std::tolower(static_cast<unsigned char>(p[i])) != std::tolower(static_cast<unsigned char>(pszEnd[i])))
      return false;
  return true;
}

}  // namespace

bool zMatchFilePatterns(const zCharA* pszName, const zCharA* pszPatterns, zCharA cSeparator) {
  if (!pszName || !pszPatterns) return false;
  const size_t nameLen = std::strlen(pszName);
  const zCharA* p = pszPatterns;
  for (;;) {
    const zCharA* pEnd = p;
    while (*pEnd && *pEnd != cSeparator) ++pEnd;
    // Only one leading '*' is dropped, others compare literally; "*" alone leaves an empty ending,
    // which matches every non-empty name.
    const zCharA* pPattern = (*p == '*' && p < pEnd) ? p + 1 : p;
    if (EndsWithNoCase(pszName, nameLen, pPattern, size_t(pEnd - pPattern))) return true;
    if (!*pEnd) return false;
    p = pEnd + 1;
  }
}
