// The binary object format on a graph of 100,000 linked objects that each hold a float array,
// saved to and loaded from memory. Each iteration runs the binary saver (or loader), the text
// format's on the same graph, and a plain memcpy of the binary file's bytes into memory of their own
// (the upper bound of any format). Counters: bytes per second of each, "binary_over_text" (binary
// time / text time) and "binary_over_memcpy" (binary time / copy time).
#include "common/reflection/zBinaryLoader.h"
#include "common/reflection/zBinarySaver.h"
#include "zBenchSerialize.h"

#include <cstdlib>
#include <cstring>
#include <string>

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

// One to eight samples per node.
struct Graph : zbench::Graph<BenchVectorNode> {
  Graph()
      : zbench::Graph<BenchVectorNode>(kObjects, [](BenchVectorNode& node, int i, zUInt32 seed) {
          for (zUInt32 k = 0; k <= (seed >> 8) % 8; ++k) node.m_afSamples.Append(float(i) * 0.5f + float(k));
        }) {}
};

using zbench::Seconds;

void SaveBinary(BenchVectorNode& root, zCMemoryStream& stream) {
  zCBinarySaver saver;
  if (!saver.Open(stream) || !saver.SerializeRoot(&root, "Save")) std::abort();
}

void LoadBinary(zCMemoryStream& stream) {
  stream.Rewind();
  zCBinaryLoader loader;
  BenchVectorNode root;
  if (!loader.Open(stream) || !loader.SerializeRoot(&root, "Save")) std::abort();
  benchmark::DoNotOptimize(root.m_pNext);
  zbench::ReleaseTable(loader);
}

void Report(benchmark::State& state, double binary, double text, double copy, double binaryBytes, double textBytes) {
  state.counters["binary_bytes_per_s"] = binaryBytes / binary;
  state.counters["text_bytes_per_s"] = textBytes / text;
  state.counters["memcpy_bytes_per_s"] = binaryBytes / copy;
  state.counters["binary_over_text"] = binary / text;
  state.counters["binary_over_memcpy"] = binary / copy;
}

void BM_SaveVectorGraph(benchmark::State& state) {
  zbench::BuildRegistry<BenchVectorNode>();
  Graph g;
  zCMemoryStream reference;
  SaveBinary(g.root, reference);
  double binary = 0, text = 0, copy = 0, binaryBytes = 0, textBytes = 0;
  for (auto _ : state) {
    zCMemoryStream a;
    zCTStringTextFile b;
    binary += Seconds([&] { SaveBinary(g.root, a); });
    text += Seconds([&] { zbench::SaveTextInto(g.root, b); });
    copy += Seconds([&] { zbench::CopyPayload(reference.GetData(), reference.GetSize()); });
    if (a.GetSize() != reference.GetSize() || std::memcmp(a.GetData(), reference.GetData(), a.GetSize()) != 0) std::abort();
    binaryBytes += double(a.GetSize());
    textBytes += double(b.GetText().GetLength());
  }
  Report(state, binary, text, copy, binaryBytes, textBytes);
}

void BM_LoadVectorGraph(benchmark::State& state) {
  zbench::BuildRegistry<BenchVectorNode>();
  Graph g;
  zCMemoryStream binaryData;
  SaveBinary(g.root, binaryData);
  const std::string textData = zbench::SaveText(g.root);
  double binary = 0, text = 0, copy = 0, binaryBytes = 0, textBytes = 0;
  for (auto _ : state) {
    binary += Seconds([&] { LoadBinary(binaryData); });
    text += Seconds([&] { zbench::LoadText<BenchVectorNode>(textData); });
    copy += Seconds([&] { zbench::CopyPayload(binaryData.GetData(), binaryData.GetSize()); });
    binaryBytes += double(binaryData.GetSize());
    textBytes += double(textData.size());
  }
  Report(state, binary, text, copy, binaryBytes, textBytes);
}

}  // namespace

// One round takes most of a second: a single one, all that the default time allows, is mostly
// the first touch of fresh memory and swings by a factor of two from run to run.
BENCHMARK(BM_SaveVectorGraph)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_LoadVectorGraph)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK_MAIN();
