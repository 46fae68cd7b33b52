// The binary object format on a graph of 100,000 linked objects that each hold a float array,
// saved to and loaded from memory. Each iteration runs the binary saver (or loader) and, as the
// named alternative, the text format's on the same graph. Counters: bytes per second of each and
// "binary_over_text", binary time / text time.
#include "common/files/zMemoryStream.h"
#include "common/reflection/zBinaryLoader.h"
#include "common/reflection/zBinarySaver.h"
#include "common/reflection/zTextLoader.h"
#include "common/reflection/zTextSaver.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kObjects = 100000;

class BenchVectorNode : public zISerializable {
  Z_REFLECT_OBJECT(BenchVectorNode, zISerializable, 0x7E572101, concrete)

 public:
  bool Serialize(zISerializer& s) override {
    if (!zSerializeUIntMember(s, m_uId, "m_uId") || !zSerialize(s, m_afSamples)) return false;
    s.AddIndent(1);
    const bool ok = s.Link(m_pNext, "m_pNext") && s.Link(m_pOther, "m_pOther");
    s.AddIndent(-1);
    return ok;
  }
  zUInt32 m_uId = 0;
  zCTArray<zFloat> m_afSamples;
  zISerializable* m_pNext = nullptr;
  zISerializable* m_pOther = nullptr;
};

void BuildRegistry() {
  static bool built = false;
  if (built) return;
  built = true;
  zAnnounceBuiltinMetaTypes();
  static const zSMetaTypeAnnouncement kRows[] = {Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(BenchVectorNode)};
  zAnnounceMetaTypes(kRows);
  zCMetaClassLister::Get().InitializeRegisteredMetaClasses();
  zCMetaClassLister::Get().InvokeStaticConstructors();
}

// A chain from the root through every node, each also linking a pseudo-random earlier node and
// holding one to eight samples.
struct Graph {
  BenchVectorNode root;
  std::vector<std::unique_ptr<BenchVectorNode>> nodes;
  Graph() {
    nodes.reserve(kObjects);
    zUInt32 seed = 12345;
    for (int i = 0; i < kObjects; ++i) {
      auto node = std::make_unique<BenchVectorNode>();
      node->m_uId = zUInt32(i);
      seed = seed * 1664525u + 1013904223u;
      for (zUInt32 k = 0; k <= (seed >> 8) % 8; ++k) node->m_afSamples.Append(float(i) * 0.5f + float(k));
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

std::string SaveBinary(BenchVectorNode& root) {
  zCMemoryStream stream;
  zCBinarySaver saver;
  if (!saver.Open(stream) || !saver.SerializeRoot(&root, "Save")) std::abort();
  return std::string(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize());
}

std::string SaveText(BenchVectorNode& root) {
  zCTStringTextFile text;
  zCTextSaver saver;
  if (!saver.Open(text) || !saver.SerializeRoot(&root, "Save")) std::abort();
  return std::string(text.GetText().GetText(), text.GetText().GetLength());
}

void ReleaseTable(zISerializer& loader) {
  for (zISerializable* object : loader.GetObjectTable()) zDeleteInstance(*object->GetMetaClass(), object);
}

void LoadBinary(const std::string& data) {
  zCMemoryStream stream;
  stream.Write(data.data(), zUInt32(data.size()));
  zCBinaryLoader loader;
  BenchVectorNode root;
  if (!loader.Open(stream) || !loader.SerializeRoot(&root, "Save")) std::abort();
  benchmark::DoNotOptimize(root.m_pNext);
  ReleaseTable(loader);
}

void LoadText(const std::string& data) {
  zCTStringTextFile text(zCStringView(data.c_str(), zUInt32(data.size()) | zSTRING_TRANSIENT));
  zCTextLoader loader;
  BenchVectorNode root;
  if (!loader.Open(text) || !loader.SerializeRoot(&root, "Save")) std::abort();
  benchmark::DoNotOptimize(root.m_pNext);
  ReleaseTable(loader);
}

void Report(benchmark::State& state, double binary, double text, double binaryBytes, double textBytes) {
  state.counters["binary_bytes_per_s"] = binaryBytes / binary;
  state.counters["text_bytes_per_s"] = textBytes / text;
  state.counters["binary_over_text"] = binary / text;
}

void BM_SaveVectorGraph(benchmark::State& state) {
  BuildRegistry();
  Graph g;
  double binary = 0, text = 0, binaryBytes = 0, textBytes = 0;
  for (auto _ : state) {
    std::string a, b;
    binary += Seconds([&] { a = SaveBinary(g.root); });
    text += Seconds([&] { b = SaveText(g.root); });
    binaryBytes += double(a.size());
    textBytes += double(b.size());
  }
  Report(state, binary, text, binaryBytes, textBytes);
}

void BM_LoadVectorGraph(benchmark::State& state) {
  BuildRegistry();
  Graph g;
  const std::string binaryData = SaveBinary(g.root);
  const std::string textData = SaveText(g.root);
  double binary = 0, text = 0, binaryBytes = 0, textBytes = 0;
  for (auto _ : state) {
    binary += Seconds([&] { LoadBinary(binaryData); });
    text += Seconds([&] { LoadText(textData); });
    binaryBytes += double(binaryData.size());
    textBytes += double(textData.size());
  }
  Report(state, binary, text, binaryBytes, textBytes);
}

}  // namespace

BENCHMARK(BM_SaveVectorGraph)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadVectorGraph)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
