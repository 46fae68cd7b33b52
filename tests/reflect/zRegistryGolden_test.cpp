// The program's class registry against its golden dump, tests/reflect/zRegistry.golden: every class
// the start-up builds, with its id, parent, version and members. A class whose identity changes (an
// id, a parent, a version, a member added, renamed or given another id) changes saved files, so the
// change is made on purpose and the dump is rewritten with it: scripts/registry-golden.

#include "reflect/zProgramStartup.h"

#include "common/reflection/zContainerMetaClass.h"
#include "common/reflection/zMetaMember.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char kGoldenRewriter[] = "scripts/registry-golden";

std::string GoldenText(const zCString& text) { return std::string(text.GetText(), text.GetLength()); }

std::string GoldenHex(zUInt32 value) {
  char text[16];
  std::snprintf(text, sizeof(text), "0x%x", unsigned(value));
  return text;
}

// Containers share their template's name ("zCTVector<>"): the dump names them with their element
// types, so that each has a line of its own.
std::string GoldenName(const zCMetaClass& meta) {
  const auto* container = dynamic_cast<const zCContainerMetaClass*>(&meta);
  zCString name;
  meta.AppendName(name);
  std::string text = GoldenText(name);
  if (!container || text.size() < 2 || text.compare(text.size() - 2, 2, "<>") != 0) return text;
  zCString element;
  if (container->GetElementType()) container->GetElementType()->AppendName(element);
  return text.substr(0, text.size() - 1) + GoldenText(element) + ">";
}

// Members declared without an id take automatic ones, counted down from -1 in the order the classes
// happen to be built: a class added anywhere would move them all. The dump says "auto" for them, so
// that it changes only where a class does.
std::string GoldenMemberId(zUInt32 value) { return zInt32(value) < 0 ? "auto" : GoldenHex(value); }

// One block per class, the classes sorted by name (then id): the class line, then its own fields
// and properties in declaration order, which is the order they are saved in, then its methods.
std::string DumpRegistry(const std::vector<zCMetaClass*>& classes) {
  struct Block {
    std::string name;
    zUInt32 id;
    std::string text;
  };
  std::vector<Block> blocks;
  for (const zCMetaClass* meta : classes) {
    const zSVersionPair version = meta->GetVersion();
    std::string text = GoldenName(*meta) + " " + GoldenHex(meta->GetId()) + " v" + std::to_string(version.m_u16Major) + "." +
                       std::to_string(version.m_u16Minor);
    if (meta->GetParent()) text += " : " + GoldenName(*meta->GetParent());
    text += "\n";
    zCTArray<zCMetaMember*> members;
    meta->GetAllMembers(members, false);
    for (const zCMetaMember* member : members) {
      text += member->GetKind() == zMETA_KIND_PROPERTY ? "  property " : "  field ";
      text += GoldenMemberId(member->GetId()) + " " + GoldenText(member->GetName()) + "\n";
    }
    for (const zCMetaMethod* method : meta->GetMethods())
      text += "  method " + GoldenMemberId(method->GetId()) + " " + GoldenText(method->GetName()) + "\n";
    blocks.push_back({GoldenName(*meta), meta->GetId(), std::move(text)});
  }
  std::stable_sort(blocks.begin(), blocks.end(), [](const Block& a, const Block& b) {
    return a.name != b.name ? a.name < b.name : a.id < b.id;
  });
  std::string dump =
      "# The class registry as the program's start-up builds it, sorted by class name: name, id, version\n"
      "# and parent, then the class's own fields and properties in declaration order and its methods, each\n"
      "# with its id (\"auto\" for an automatic one). Written by scripts/registry-golden; compared by tests/reflect/zRegistryGolden_test.cpp.\n";
  for (const Block& block : blocks) dump += block.text;
  return dump;
}

std::vector<std::string> GoldenLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// The lines of `expected` missing from `actual` ("-") and those only in `actual` ("+"), a member
// line followed by the class it belongs to, at most `limit` of them.
std::string GoldenDifferences(const std::string& expected, const std::string& actual, size_t limit) {
  const std::vector<std::string> a = GoldenLines(expected), b = GoldenLines(actual);
  // The longest common subsequence of every pair of tails, so that the walk below runs forwards.
  std::vector<std::vector<zUInt32>> common(a.size() + 1, std::vector<zUInt32>(b.size() + 1, 0));
  for (size_t i = a.size(); i-- > 0;)
    for (size_t j = b.size(); j-- > 0;)
      common[i][j] = a[i] == b[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
  std::string out, owner;
  size_t shown = 0;
  const auto pass = [&owner](const std::string& line) {
    if (!line.empty() && line[0] != ' ') owner = line.substr(0, line.find(' '));
  };
  const auto report = [&](char sign, const std::string& line) {
    pass(line);
    if (shown++ >= limit) return;
    out += sign + line;
    if (!line.empty() && line[0] == ' ' && !owner.empty()) out += "   (" + owner + ")";
    out += "\n";
  };
  size_t i = 0, j = 0;
  while (i < a.size() || j < b.size()) {
    if (i < a.size() && j < b.size() && a[i] == b[j]) {
      pass(a[i]);
      ++i, ++j;
    } else if (i < a.size() && (j == b.size() || common[i + 1][j] >= common[i][j + 1])) {
      report('-', a[i++]);
    } else {
      report('+', b[j++]);
    }
  }
  if (shown > limit) out += "... and " + std::to_string(shown - limit) + " more\n";
  return out;
}

TEST(zRegistryGolden, TheRegistryMatchesItsGoldenDump) {
  const zSProgramStartup& startup = zStartProgramRegistry();
  const std::string dump = DumpRegistry(startup.m_vAfterStart);
  const std::filesystem::path golden = std::filesystem::path(ZTEST_SOURCE_DIR) / "tests/reflect/zRegistry.golden";
  if (std::getenv("ZTEST_REWRITE_REGISTRY_GOLDEN")) {
    std::ofstream(golden, std::ios::binary) << dump;
    std::printf("[ rewrote  ] %s\n", golden.string().c_str());
    return;
  }
  std::ifstream file(golden, std::ios::binary);
  ASSERT_TRUE(file) << golden << " is missing: " << kGoldenRewriter << " writes it";
  const std::string expected((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (expected != dump) {
    ADD_FAILURE() << "the registry differs from " << golden << " (- golden, + live):\n"
                  << GoldenDifferences(expected, dump, 60) << "If the change is meant, " << kGoldenRewriter
                  << " rewrites the dump; commit it with the change.";
  }
}

TEST(zRegistryGolden, TheDifferenceNamesTheClassOfAChangedMember) {
  const std::string golden = "zCA 0x1 v1.0\n  field 0x2 m_iA\nzCB 0x3 v1.2 : zCA\n  field 0x4 m_iB\n";
  const std::string live = "zCA 0x1 v1.0\n  field 0x2 m_iA\nzCB 0x3 v1.3 : zCA\n  field 0x5 m_iB\n";
  EXPECT_EQ(GoldenDifferences(golden, live, 10),
            "-zCB 0x3 v1.2 : zCA\n-  field 0x4 m_iB   (zCB)\n+zCB 0x3 v1.3 : zCA\n+  field 0x5 m_iB   (zCB)\n");
  EXPECT_EQ(GoldenDifferences(golden, golden, 10), "");
  EXPECT_EQ(GoldenDifferences("", live, 1), "+zCA 0x1 v1.0\n... and 3 more\n");
}

}  // namespace
