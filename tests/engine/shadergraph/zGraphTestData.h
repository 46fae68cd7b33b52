// Fixtures of the node-graph tests: a shader node kind and a plug kind that count their live
// objects, and a text that tells everything a graph saves, so that graphs compare by their texts.
#pragma once

#include "engine/shadergraph/z2dGraph.h"
#include "zTestText.h"

#include <sstream>
#include <string>

class zCTestShaderNode : public zI2dShaderGraphNode {
  Z_REFLECT_OBJECT(zCTestShaderNode, zI2dShaderGraphNode, 0x7E572311, concrete)

 public:
  zCTestShaderNode() { ++Live(); }
  ~zCTestShaderNode() override { --Live(); }
  static int& Live() {
    static int s_iLive = 0;
    return s_iLive;
  }
};

class zCTestCountedPlug : public zI2dGraphPlug {
  Z_REFLECT_OBJECT(zCTestCountedPlug, zI2dGraphPlug, 0x7E572312, concrete)

 public:
  zCTestCountedPlug() { ++Live(); }
  ~zCTestCountedPlug() override { --Live(); }
  static int& Live() {
    static int s_iLive = 0;
    return s_iLive;
  }
};

// The graph's name, box and plugs, then each node's, then the wires by the holder, side and index
// of their ends, then the count of nodes ever added.
inline std::string zDescribeGraph(const zC2dGraph& graph) {
  std::ostringstream out;
  const auto holderName = [&graph](const zI2dGraphNode* holder) -> std::string {
    if (holder == &graph) return "graph";
    for (zUInt32 i = 0; i < graph.GetNodeCount(); ++i)
      if (graph.GetNode(i) == holder) return "node" + std::to_string(i);
    return "elsewhere";
  };
  const auto end = [&](const zI2dGraphPlug* plug) -> std::string {
    if (!plug) return "null";
    const zI2dGraphNode* node = plug->GetNode();
    zUInt index = 0;
    if (!node || !node->m_vpPlugs[plug->GetSide() == 0 ? 0 : 1].Find(const_cast<zI2dGraphPlug*>(plug), &index))
      return "loose";
    return holderName(node) + (plug->GetSide() == 0 ? ".in" : ".out") + std::to_string(index);
  };
  const auto node = [&](const zI2dGraphNode& n) {
    out << holderName(&n) << " " << zTestStr(n.GetMetaClass()->GetName()) << " '" << zTestStr(n.GetName()) << "' at "
        << n.GetPosition().m_fX << "," << n.GetPosition().m_fY << " size " << n.GetSize().m_fX << "," << n.GetSize().m_fY
        << "\n";
    for (zUInt32 side = 0; side < 2; ++side) {
      for (const zI2dGraphPlug* plug : n.m_vpPlugs[side]) {
        out << "  " << end(plug) << " " << zTestStr(plug->GetMetaClass()->GetName()) << " '" << zTestStr(plug->GetName())
            << "' " << zTestStr(plug->GetDefaultValueText()) << "\n";
      }
    }
  };
  node(graph);
  for (zUInt32 i = 0; i < graph.GetNodeCount(); ++i) node(*graph.GetNode(i));
  for (const zC2dGraphConnector& c : graph.m_aConnectors) out << "wire " << end(c.GetPlugFrom()) << " -> " << end(c.GetPlugTo()) << "\n";
  out << "created " << graph.m_uTotalCreated << "\n";
  return out.str();
}
