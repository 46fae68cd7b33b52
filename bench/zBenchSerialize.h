// What the serializer benchmarks share: a registry with one benchmark class, a chain of linked
// objects to save, the engine's text saver and loader on memory, and a stopwatch for one step.
#pragma once

#include "common/core/zHeap.h"
#include "common/streams/zMemoryStream.h"
#include "common/reflection/zTextLoader.h"
#include "common/reflection/zTextSaver.h"
#include "zBenchRegistry.h"
#include "zBenchTime.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace zbench {

// Announces the built-in types, zISerializable and Node once per process.
template <class Node>
void BuildRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(Node)};
  BuildRegistry(kRows);
}

// A chain from the root through every node (m_pNext), each also linking a pseudo-random earlier
// node (m_pOther). Fill gives node i its own values and the generator's current seed.
template <class Node>
struct Graph {
  Node root;
  std::vector<std::unique_ptr<Node>> nodes;

  template <class Fill>
  Graph(int count, Fill fill) {
    nodes.reserve(std::size_t(count));
    zUInt32 seed = 12345;
    for (int i = 0; i < count; ++i) {
      auto node = std::make_unique<Node>();
      node->m_uId = zUInt32(i);
      seed = seed * 1664525u + 1013904223u;
      fill(*node, i, seed);
      if (i > 0) node->m_pOther = nodes[seed % zUInt32(i)].get();
      if (i > 0) nodes.back()->m_pNext = node.get();
      nodes.push_back(std::move(node));
    }
    root.m_pNext = nodes[0].get();
  }
};

// The engine's text save into a string of its own; the copy into a std::string is left to the
// caller, outside what it times.
inline void SaveTextInto(zISerializable& root, zCTStringTextFile& text) {
  zCTextSaver saver;
  if (!saver.Open(text) || !saver.SerializeRoot(&root, "Save")) std::abort();
}

inline std::string SaveText(zISerializable& root) {
  zCTStringTextFile text;
  SaveTextInto(root, text);
  return std::string(text.GetText().GetText(), text.GetText().GetLength());
}

// The least work a save or load of `size` bytes can do: the bytes copied into memory of their own,
// taken from the engine heap as a saver's stream is (a block this large is a fresh mapping).
inline void CopyPayload(const void* bytes, std::size_t size) {
  void* copy = zAlloc(size);
  if (!copy) std::abort();
  std::memcpy(copy, bytes, size);
  benchmark::DoNotOptimize(copy);
  benchmark::ClobberMemory();
  zFree(copy);
}

// Frees the objects a loader made; the benchmarks own nothing else of a load.
inline void ReleaseTable(zISerializer& loader) {
  for (zISerializable* object : loader.GetObjectTable()) zDeleteInstance(*object->GetMetaClass(), object);
}

template <class Node>
void LoadText(const std::string& data) {
  zCTStringTextFile text(zCStringView(data.c_str(), zUInt32(data.size()) | zSTRING_NOT_OWNED));
  zCTextLoader loader;
  Node root;
  if (!loader.Open(text) || !loader.SerializeRoot(&root, "Save")) std::abort();
  benchmark::DoNotOptimize(root.m_pNext);
  ReleaseTable(loader);
}

}  // namespace zbench
