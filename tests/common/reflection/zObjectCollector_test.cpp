#include "common/reflection/zObjectCollector.h"

#include "common/reflection/zSerializationTestClasses.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace ztest;

namespace {

// A chain of nodes, each also linking a node further back, some linking one made apart from the
// rest (outside their span), which links back into the chain.
struct Chain {
  Node root;
  Node apart;
  std::vector<std::unique_ptr<Node>> nodes;
  explicit Chain(int count) {
    for (int i = 0; i < count; ++i) nodes.push_back(std::make_unique<Node>());
    root.m_pLink = nodes[0].get();
    for (int i = 0; i < count; ++i) {
      if (i + 1 < count) nodes[i]->m_pLink = nodes[i + 1].get();
      nodes[i]->m_pOther = i % 5 == 4 ? static_cast<zISerializable*>(&apart) : nodes[(i * 7) % (i + 1)].get();
    }
    apart.m_pLink = nodes[3].get();
    apart.m_pOther = &root;
  }
};

std::vector<zISerializable*> Collected(Chain& chain, const zCTArray<zISerializable*>* span) {
  zCTArray<zISerializable*> table;
  zCObjectCollector collector(table, &chain.root);
  if (span) collector.MeetWithinSpanOf(*span);
  EXPECT_TRUE(collector.Collect());
  return std::vector<zISerializable*>(table.begin(), table.end());
}

// Objects met within a span of addresses are kept as bits instead of in the index: the walk meets
// the same objects in the same order, whether the span holds them all, some of them, or is refused
// as too wide for its objects.
TEST(zCObjectCollector, ObjectsMetWithinASpanMakeTheSameTableAsThroughTheIndex) {
  BuildTestRegistry();
  Chain chain(200);
  const std::vector<zISerializable*> plain = Collected(chain, nullptr);
  ASSERT_EQ(plain.size(), 201u);

  zCTArray<zISerializable*> all, everyThird, wide;
  for (std::size_t i = 0; i < chain.nodes.size(); ++i) {
    all.Append(chain.nodes[i].get());
    if (i % 3 == 0) everyThird.Append(chain.nodes[i].get());
  }
  wide.Append(chain.nodes[0].get());
  wide.Append(&chain.apart);  // far from the heap: no bits for a span this wide
  for (const zCTArray<zISerializable*>* span : {&all, &everyThird, &wide}) {
    EXPECT_EQ(Collected(chain, span), plain);
  }
}

}  // namespace
