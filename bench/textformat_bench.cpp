// The text object format on a graph of 100,000 linked objects with a few fields each, saved to and
// loaded from memory. Each iteration runs the engine's saver (or loader) and, as the named
// alternative, the same text written with std::ostringstream (or read back with std::getline and
// strtoul/strtof into plain structures). Counters: bytes per second of each, and
// "text_over_std", engine time / standard-stream time.
#include "common/files/zMemoryStream.h"
#include "common/reflection/zTextLoader.h"
#include "common/reflection/zTextSaver.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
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

void BuildRegistry() {
  static bool built = false;
  if (built) return;
  built = true;
  zAnnounceBuiltinMetaTypes();
  static const zSMetaTypeAnnouncement kRows[] = {Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(BenchNode)};
  zAnnounceMetaTypes(kRows);
  zCMetaClassLister::Get().InitializeRegisteredMetaClasses();
  zCMetaClassLister::Get().InvokeStaticConstructors();
}

// A chain from the root through every node, each also linking a pseudo-random earlier node.
struct Graph {
  BenchNode root;
  std::vector<std::unique_ptr<BenchNode>> nodes;
  Graph() {
    nodes.reserve(kObjects);
    zUInt32 seed = 12345;
    for (int i = 0; i < kObjects; ++i) {
      auto node = std::make_unique<BenchNode>();
      node->m_uId = zUInt32(i);
      node->m_fX = float(i) * 0.25f;
      node->m_sName = zCString(zCStringView::FromSz(("node" + std::to_string(i)).c_str()));
      seed = seed * 1664525u + 1013904223u;
      if (i > 0) node->m_pOther = nodes[seed % zUInt32(i)].get();
      if (i > 0) nodes.back()->m_pNext = node.get();
      nodes.push_back(std::move(node));
    }
    root.m_pNext = nodes[0].get();
  }
};

template <class F>
double Seconds(F work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string SaveWithEngine(BenchNode& root) {
  zCTStringTextFile text;
  zCTextSaver saver;
  if (!saver.Open(text) || !saver.SerializeRoot(&root, "Save")) std::abort();
  return std::string(text.GetText().GetText(), text.GetText().GetLength());
}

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
  return out.str();
}

void LoadWithEngine(const std::string& data) {
  zCTStringTextFile text(zCStringView(data.c_str(), zUInt32(data.size()) | zSTRING_TRANSIENT));
  zCTextLoader loader;
  BenchNode root;
  if (!loader.Open(text) || !loader.SerializeRoot(&root, "Save")) std::abort();
  benchmark::DoNotOptimize(root.m_pNext);
  for (zISerializable* object : loader.GetObjectTable()) zDeleteInstance(*object->GetMetaClass(), object);
}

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

void Report(benchmark::State& state, double engine, double standard, double bytes) {
  state.counters["text_bytes_per_s"] = bytes / engine;
  state.counters["std_bytes_per_s"] = bytes / standard;
  state.counters["text_over_std"] = engine / standard;
}

void BM_SaveGraph(benchmark::State& state) {
  BuildRegistry();
  Graph g;
  double engine = 0, standard = 0, bytes = 0;
  for (auto _ : state) {
    std::string a, b;
    engine += Seconds([&] { a = SaveWithEngine(g.root); });
    standard += Seconds([&] { b = SaveWithStreams(g); });
    if (a != b) std::abort();  // both write the same text
    bytes += double(a.size());
  }
  Report(state, engine, standard, bytes);
}

void BM_LoadGraph(benchmark::State& state) {
  BuildRegistry();
  Graph g;
  const std::string data = SaveWithEngine(g.root);
  double engine = 0, standard = 0, bytes = 0;
  for (auto _ : state) {
    engine += Seconds([&] { LoadWithEngine(data); });
    standard += Seconds([&] { LoadWithStreams(data); });
    bytes += double(data.size());
  }
  Report(state, engine, standard, bytes);
}

}  // namespace

BENCHMARK(BM_SaveGraph)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadGraph)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
