// The regular-expression matcher: the first part of the input is the pattern, each further part a
// text matched against it whole, searched, and its groups read; then the same through the handle
// and the one-call form.
#include "zFuzzSupport.h"

#include "common/core/zRegex.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string_view> parts = zfuzz::SplitParts(data, size, 4);
  const zCString pattern = zfuzz::TextOf(parts[0]);
  zSz error = nullptr;
  zCRegex* regex = zCRegex::Compile(pattern.GetText(), &error);
  zCRegexHandle handle;
  handle.Compile(pattern);
  for (size_t i = 1; i < parts.size(); ++i) {
    const zCString text = zfuzz::TextOf(parts[i]);
    if (regex) {
      regex->Match(text.GetText());
      zSz begin = nullptr;
      zSz end = nullptr;
      if (regex->Search(text.GetText(), &begin, &end)) {
        zSRegexMatch match;
        for (zInt g = 0; g < regex->GetGroupCount(); ++g) regex->GetGroup(g, &match);
      }
    }
    handle.Match(text);
    zRegexMatches(text, pattern);
  }
  zCRegex::Free(regex);
  return 0;
}
