/*
 * Sets one value in an ini-style text file: the file is read into lines, one entry is replaced or
 * inserted, and the whole text is written back through AtomicFileWriter. Other lines keep their
 * order and text, though their line ends become plain newlines. RegistryFilePath gives the
 * per-user location; when it finds none, its empty answer makes WriteRegistryValue fail.
 */
#include "platform/system/zsysRegistry.h"

#include "platform/files/zsysFiles.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sys/stat.h>
#include <vector>

namespace zsys {

namespace {

bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

// Creates every missing folder on the way to the file.
bool MakeParentFolders(const std::string& path) {
  // Starting at 1 skips the root slash. "/a/b/f" creates "/a" and "/a/b"; the last part has no
  // slash after it and is left alone.
  for (std::size_t i = 1; i < path.size(); ++i) {
    if (path[i] != '/') continue;
    const std::string folder = path.substr(0, i);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

bool ReadLines(const std::string& path, std::vector<std::string>* lines) {
  if (zsys::IsSpecialFile(path.c_str())) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    // With the '\r' of a CRLF file left on, a header would no longer end in ']' and its section
    // would not be found.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines->push_back(line);
  }
  return true;
}

bool IsSection(const std::string& line, const std::string& section) {
  // The length test comes first, so front() and back() never see an empty line.
  return line.size() == section.size() + 2 && line.front() == '[' && line.back() == ']' &&
         line.compare(1, section.size(), section) == 0;
}

bool IsSectionLine(const std::string& line) { return !line.empty() && line.front() == '['; }

// Index of the value line of the name in the section [first, last); -1 when absent.
long FindValue(const std::vector<std::string>& lines, std::size_t first, std::size_t last, const std::string& name) {
  // The '=' must stand right after the name: "Foo" matches "Foo=1" but not "FooBar=1". The first
  // match wins.
  for (std::size_t i = first; i < last; ++i)
    if (lines[i].size() > name.size() && lines[i][name.size()] == '=' && lines[i].compare(0, name.size(), name) == 0)
      return long(i);
  return -1;
}

// The section's lines [*first, *last) after its header; false when the section is absent.
bool FindSection(const std::vector<std::string>& lines, const std::string& section, std::size_t* first,
                 std::size_t* last) {
  // For the lines "[A]", "x=1", "[B]", section A gives first 1 and last 2. An empty section gives
  // two equal indexes.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!IsSection(lines[i], section)) continue;
    std::size_t end = i + 1;
    while (end < lines.size() && !IsSectionLine(lines[end])) ++end;
    *first = i + 1;
    *last = end;
    return true;
  }
  return false;
}

}  // namespace

std::string RegistryFilePath() {
  std::string base;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::string(home) + "/.config";
  } else {
    return std::string();
  }
  return base + "/voidhaul/registry.ini";
}

bool WriteRegistryValue(const std::string& path, const std::string& section, const std::string& name,
                        const std::string& value, std::string* error) {
  auto fail = [error](const std::string& text) {
    if (error) *error = text;
    return false;
  };
  // A line break would split the entry, and the next read could take the remainder for a header or
  // another value.
  if (HasLineBreak(section) || HasLineBreak(name) || HasLineBreak(value))
    return fail("registry text holds a line break");
  if (section.find(']') != std::string::npos) return fail("registry key holds ']'");
  // A line starting with '[' counts as a header, so such a name would end its section early.
  if (name.empty() || name.find('=') != std::string::npos || name.front() == '[')
    return fail("registry value name is empty or holds '=' or starts with '['");
  if (path.empty()) return fail("no folder for the registry file");

  std::vector<std::string> lines;
  ReadLines(path, &lines);
  const std::string entry = name + "=" + value;
  std::size_t first = 0, last = 0;
  if (FindSection(lines, section, &first, &last)) {
    // A new entry goes in at last, directly before the next header or at the end of the file.
    const long at = FindValue(lines, first, last, name);
    if (at >= 0)
      lines[std::size_t(at)] = entry;
    else
      lines.insert(lines.begin() + long(last), entry);
  } else {
    lines.push_back("[" + section + "]");
    lines.push_back(entry);
  }

  if (!MakeParentFolders(path)) return fail("cannot create the folder of " + path + ": " + std::strerror(errno));
  std::string text;
  for (const std::string& line : lines) text += line + '\n';
  AtomicFileWriter out;
  if (!out.Open(path.c_str()) || !out.Write(text.data(), text.size()) || !out.Close())
    return fail("cannot write " + path);
  // Replacing the file comes last, so a failed open, write or close returns before this step.
  if (!out.Commit()) return fail("cannot replace " + path + ": " + std::strerror(errno));
  return true;
}

}  // namespace zsys
