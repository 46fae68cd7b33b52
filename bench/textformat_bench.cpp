// The text object format on a graph of 100,000 linked objects with a few fields each, saved to and
// loaded from memory. Each iteration runs the engine's saver (or loader) and, as the named
// alternative, the same text written with std::ostringstream (or read back with std::getline and
// strtoul/strtof into plain structures). Counters: bytes per second of each, and
// "text_over_std", engine time / standard-stream time. The load also runs the binary format's
// loader on the same graph: "text_over_binary" is text load time / binary load time.
#include "common/reflection/zBinaryLoader.h"
#include "common/reflection/zBinarySaver.h"
#include "zBenchSerialize.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kObjects = 100000;

class BenchNode : public zISerializable {
  Z_REFLECT_OBJECT(BenchNode, zISerializable, 0x7E572001, concrete)

 public:
  bool Serialize(zISerializer& s) override {
    if (!zSerializeUIntMember(s, m_uId, "m_uId") || !zSerializeFloatMember(s, m_fX, "m_fX") || !zSerialize(s, m_sName, "m_sName")) return false;
    s.AddIndent(1);
    bool ok = s.Link(m_pNext, "m_pNext") && s.Link(m_pOther, "m_pOther");
    s.AddIndent(-1);
    return ok;
  }
  zUInt32 m_uId = 0;
  zFloat m_fX = 0;
  zCString m_sName;
  zISerializable* m_pNext = nullptr;
  zISerializable* m_pOther = nullptr;
};

struct Graph : zbench::Graph<BenchNode> {
  Graph()
      : zbench::Graph<BenchNode>(kObjects, [](BenchNode& node, int i, zUInt32) {
          node.m_fX = float(i) * 0.25f;
          node.m_sName = zCString(zCStringView::FromSz(("node" + std::to_string(i)).c_str()));
        }) {}
};

using zbench::Seconds;


// The alternative writer: the same lines through std::ostringstream, indexes from a plain map.
std::string SaveWithStreams(Graph& g) {
  std::ostringstream out;
  out << "//ZPROJECT zCTextSaver\n//V1.7\n//FLAGS=0\n*Objects=" << kObjects << "\n";
  for (int i = 0; i < kObjects; ++i) out << "*SingleObject" << i << "=BenchNode[2119639041]\n";
  char number[64];
  const auto link = [&](const char* name, const BenchNode* target) {
    out << "\t" << name << (target ? "=&" + std::to_string(target->m_uId) : std::string("=NULL")) << "\n";
  };
  const auto node = [&](const std::string& name, const BenchNode& n) {
    out << name << "=BenchNode[2119639041](1.0)|zISerializable[1941868](1.0)|\n{\n\tuint|m_uId=" << n.m_uId << "\n";
    std::snprintf(number, sizeof number, "%f", double(n.m_fX));
    out << "\tfloat|m_fX=" << number << "\n\ttxt|m_sName=" << n.m_sName.GetText() << "\n";
    link("m_pNext", static_cast<const BenchNode*>(n.m_pNext));
    link("m_pOther", static_cast<const BenchNode*>(n.m_pOther));
    out << "}\n";
  };
  for (int i = 0; i < kObjects; ++i) node("SingleObject" + std::to_string(i), *g.nodes[i]);
  node("Save", g.root);
  return std::move(out).str();
}

void LoadWithEngine(const std::string& data) { zbench::LoadText<BenchNode>(data); }

// The alternative reader: std::getline and strtoul/strtof into plain records, links by index.
struct PlainNode {
  unsigned long id = 0;
  float x = 0;
  std::string name;
  long next = -1, other = -1;
};

void LoadWithStreams(const std::string& data) {
  std::istringstream in(data);
  std::string line;
  std::vector<PlainNode> nodes;
  const auto value = [&]() -> const char* {
    while (std::getline(in, line)) {
      const std::size_t eq = line.find('=');
      if (line.empty() || line[0] == '/' || line[0] == '{' || line[0] == '}' || eq == std::string::npos) continue;
      return line.c_str() + eq + 1;
    }
    std::abort();
  };
  const long count = std::strtol(value(), nullptr, 10);
  nodes.resize(std::size_t(count) + 1);
  for (long i = 0; i < count; ++i) value();
  const auto linkIndex = [](const char* v) { return v[0] == '&' ? std::strtol(v + 1, nullptr, 10) : -1; };
  for (PlainNode& n : nodes) {
    value();  // the class entries
    n.id = std::strtoul(value(), nullptr, 10);
    n.x = std::strtof(value(), nullptr);
    n.name = value();
    n.next = linkIndex(value());
    n.other = linkIndex(value());
  }
  benchmark::DoNotOptimize(nodes.data());
}

void LoadBinary(zCMemoryStream& stream) {
  stream.Rewind();
  zCBinaryLoader loader;
  BenchNode root;
  if (!loader.Open(stream) || !loader.SerializeRoot(&root, "Save")) std::abort();
  benchmark::DoNotOptimize(root.m_pNext);
  zbench::ReleaseTable(loader);
}

void Report(benchmark::State& state, double engine, double standard, double bytes) {
  state.counters["text_bytes_per_s"] = bytes / engine;
  state.counters["std_bytes_per_s"] = bytes / standard;
  state.counters["text_over_std"] = engine / standard;
}

void BM_SaveGraph(benchmark::State& state) {
  zbench::BuildRegistry<BenchNode>();
  Graph g;
  double engine = 0, standard = 0, bytes = 0;
  for (auto _ : state) {
    zCTStringTextFile a;
    std::string b;
    engine += Seconds([&] { zbench::SaveTextInto(g.root, a); });
    standard += Seconds([&] { b = SaveWithStreams(g); });
    if (std::string(a.GetText().GetText(), a.GetText().GetLength()) != b) std::abort();  // both write the same text
    bytes += double(b.size());
  }
  Report(state, engine, standard, bytes);
}

void BM_LoadGraph(benchmark::State& state) {
  zbench::BuildRegistry<BenchNode>();
  Graph g;
  const std::string data = zbench::SaveText(g.root);
  zCMemoryStream binaryData;
  zCBinarySaver saver;
  if (!saver.Open(binaryData) || !saver.SerializeRoot(&g.root, "Save")) std::abort();
  double engine = 0, standard = 0, binary = 0, bytes = 0;
  for (auto _ : state) {
    engine += Seconds([&] { LoadWithEngine(data); });
    standard += Seconds([&] { LoadWithStreams(data); });
    binary += Seconds([&] { LoadBinary(binaryData); });
    bytes += double(data.size());
  }
  Report(state, engine, standard, bytes);
  state.counters["binary_bytes_per_s"] = double(binaryData.GetSize()) * double(state.iterations()) / binary;
  state.counters["text_over_binary"] = engine / binary;
}

}  // namespace

// One round takes most of a second: a single one, all that the default time allows, is mostly
// the first touch of fresh memory and swings by a factor of two from run to run.
BENCHMARK(BM_SaveGraph)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_LoadGraph)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK_MAIN();
