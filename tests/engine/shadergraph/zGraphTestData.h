// Fixtures of the node-graph tests: a shader node kind and a plug kind that count their live
// objects, and a text that tells everything a graph saves, so that graphs compare by their texts.
#pragma once

#include "engine/shadergraph/z2dGraph.h"
#include "engine/shadergraph/zFileGraphNode.h"
#include "engine/shadergraph/zFxGraph.h"
#include "engine/shadergraph/zShaderGraphNodes.h"
#include "common/files/zArchive.h"
#include "zTestFolder.h"
#include "zTestRegistry.h"
#include "zTestText.h"

#include <filesystem>
#include <utility>

#include <initializer_list>

#include <sstream>
#include <string>
#include <vector>

// Counts the live objects of the class that derives from it.
template <class T>
struct zTLiveCount {
  zTLiveCount() { ++Live(); }
  ~zTLiveCount() { --Live(); }
  static int& Live() {
    static int s_iLive = 0;
    return s_iLive;
  }
};

class zCTestShaderNode : public zI2dShaderGraphNode, public zTLiveCount<zCTestShaderNode> {
  Z_REFLECT_OBJECT(zCTestShaderNode, zI2dShaderGraphNode, 0x7E572311, concrete)
};

class zCTestCountedPlug : public zI2dGraphPlug, public zTLiveCount<zCTestCountedPlug> {
  Z_REFLECT_OBJECT(zCTestCountedPlug, zI2dGraphPlug, 0x7E572312, concrete)
};

// The graph classes, every plug kind and the test kinds above, and the rows a test adds.
inline void zBuildGraphTestRegistry(std::initializer_list<zSMetaTypeAnnouncement> extra) {
  std::vector<zSMetaTypeAnnouncement> rows = {
      Z_META_ANNOUNCE(zISerializable),      Z_META_ANNOUNCE(zI2dGraphPlug),      Z_META_ANNOUNCE(zI2dGraphNode),
      Z_META_ANNOUNCE(zI2dShaderGraphNode), Z_META_ANNOUNCE(zC2dGraphConnector), Z_META_ANNOUNCE(zC2dGraph),
      Z_META_ANNOUNCE(zC2dGraphPlugBool),   Z_META_ANNOUNCE(zC2dGraphPlugColor), Z_META_ANNOUNCE(zC2dGraphPlugFloat),
      Z_META_ANNOUNCE(zC2dGraphPlugFloat2), Z_META_ANNOUNCE(zC2dGraphPlugFloat3), Z_META_ANNOUNCE(zCShaderGraphPlugTexture),
      Z_META_ANNOUNCE(zCTestShaderNode),    Z_META_ANNOUNCE(zCTestCountedPlug),
  };
  rows.insert(rows.end(), extra.begin(), extra.end());
  zBuildTestRegistry(rows.data(), rows.size());
}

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

// The catalogue's node classes, for the registries of the generation tests.
// clang-format off
#define Z_SHADER_NODE_TEST_ROWS \
  Z_META_ANNOUNCE(zCShaderGraphNodeFloatOp), Z_META_ANNOUNCE(zCShaderGraphNodeFloatOp2), \
  Z_META_ANNOUNCE(zCShaderGraphNodeFloat2Op), Z_META_ANNOUNCE(zCShaderGraphNodeFloat2Op2), \
  Z_META_ANNOUNCE(zCShaderGraphNodeColorOp), Z_META_ANNOUNCE(zCShaderGraphNodeColorOp2), \
  Z_META_ANNOUNCE(zCShaderGraphNodeFloatConstant), Z_META_ANNOUNCE(zCShaderGraphNodeFloatClamp), \
  Z_META_ANNOUNCE(zCShaderGraphNodeFloatZBuff), Z_META_ANNOUNCE(zCShaderGraphNodeSinFloat), \
  Z_META_ANNOUNCE(zCShaderGraphNodeIfFloatLower), Z_META_ANNOUNCE(zCShaderGraphNodeMultiplyFloat), \
  Z_META_ANNOUNCE(zCShaderGraphNodeAddFloat), Z_META_ANNOUNCE(zCShaderGraphNodeSubFloat), \
  Z_META_ANNOUNCE(zCShaderGraphNodeRotateFloat2), Z_META_ANNOUNCE(zCShaderGraphNodeZoomFloat2), \
  Z_META_ANNOUNCE(zCShaderGraphNodeMultiplyFloat2), Z_META_ANNOUNCE(zCShaderGraphNodeAddFloat2), \
  Z_META_ANNOUNCE(zCShaderGraphNodeContrast), Z_META_ANNOUNCE(zCShaderGraphNodeBlackWhite), \
  Z_META_ANNOUNCE(zCShaderGraphNodeColorClamp), Z_META_ANNOUNCE(zCShaderGraphNodeDesaturate), \
  Z_META_ANNOUNCE(zCShaderGraphNodePaletize), Z_META_ANNOUNCE(zCShaderGraphNodeMultiplyColor), \
  Z_META_ANNOUNCE(zCShaderGraphNodeMixColor), Z_META_ANNOUNCE(zCShaderGraphNodeAddColor), \
  Z_META_ANNOUNCE(zCShaderGraphNodeSphericalUv), Z_META_ANNOUNCE(zCShaderGraphNodeTexPixel), \
  Z_META_ANNOUNCE(zCShaderGraphNodeZTexPixel), Z_META_ANNOUNCE(zCShaderGraphNodeDOF), \
  Z_META_ANNOUNCE(zCShaderGraphNodeSSAO), Z_META_ANNOUNCE(zCShaderGraphNodeToonBorder), \
  Z_META_ANNOUNCE(zCShaderGraphNodeTexHiQBlur), Z_META_ANNOUNCE(zCShaderGraphNodeTexMatrix), \
  Z_META_ANNOUNCE(zCShaderGraphNodeTexEmboss), Z_META_ANNOUNCE(zCShaderGraphNodeTexOutline), \
  Z_META_ANNOUNCE(zCShaderGraphNodeTexBlur), Z_META_ANNOUNCE(zCShaderGraphNodeFloat2_XY), \
  Z_META_ANNOUNCE(zCShaderGraphNodeXY_Float2), Z_META_ANNOUNCE(zCShaderGraphNodeFloat3_XYZ), \
  Z_META_ANNOUNCE(zCShaderGraphNodeXYZ_Float3), Z_META_ANNOUNCE(zCShaderGraphNodeColor_RGBA), \
  Z_META_ANNOUNCE(zCShaderGraphNodeRGBA_Color), Z_META_ANNOUNCE(zCShaderGraphNodeExtBase), \
  Z_META_ANNOUNCE(zCShaderGraphNodeSunRay), Z_META_ANNOUNCE(zCShaderGraphNodeSSAOExt), \
  Z_META_ANNOUNCE(zIFile2dGraphNode), Z_META_ANNOUNCE(zCFile2dGraphNode), Z_META_ANNOUNCE(zCShaderGraphNodeInverse), \
  Z_META_ANNOUNCE(zCPostFxGraph), Z_META_ANNOUNCE(zCPixelShaderFxGraph), Z_META_ANNOUNCE(zCVertexShaderFxGraph)
// clang-format on

// Makes the folder the data root with an archive "shaders" of the files (name, bytes), listed at
// once; answers the data root it replaced, for the test to give back.
inline zCString zUseGraphTestShaders(const std::string& root, const std::vector<std::pair<std::string, std::string>>& files) {
  zCString previous = zGetDataRoot();
  std::filesystem::create_directories(root + "shaders");
  zTestFolder::Write(root + "shaders/Archive.ini", "[Updates]\nLoadOnDemand=0\n");
  for (const auto& file : files) zTestFolder::Write(root + "shaders/" + file.first, file.second);
  zSetDataRoot(zCStringView::FromSz(root.c_str()));
  zScanArchiveFolders(zEmptyViewA);
  return previous;
}

// A shader source of the project, by its path below src/.
inline std::string zProjectShaderSource(const std::string& path) {
  return zTestFolder::Read(std::string(ZTEST_SOURCE_DIR) + "/src/" + path);
}
