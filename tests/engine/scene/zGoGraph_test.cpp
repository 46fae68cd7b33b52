/*
 * Checks that a graph of nodes standing for game objects keeps its contents and its object links
 * through text and binary files, and that a link to an object of the wrong class is refused. Each
 * test builds the registry first, because nodes are created through their meta class. The graphs
 * are filled with nodes made by one helper, saved, and read into a second graph. Nodes only point
 * to their game objects, so the tests look after the lifetime of those objects themselves.
 */
#include "engine/game/zGoGraph.h"

#include "common/reflection/zMetaClassLister.h"
#include "common/reflection/zObjectSerialization.h"
#include "engine/game/zGameObject.h"
#include "engine/scene/zPhysicEngine.h"
#include "engine/game/zTestGameObject.h"
#include "zTestFolder.h"
#include "zTestRegistry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

void BuildRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable),     Z_META_ANNOUNCE(zCTestGameObject), Z_META_ANNOUNCE(zI2dGraphPlug),
      Z_META_ANNOUNCE(zI2dGraphNode),      Z_META_ANNOUNCE(zC2dGraphConnector), Z_META_ANNOUNCE(zC2dGraph),
      Z_META_ANNOUNCE(zCGoGraph),          Z_META_ANNOUNCE(zCGoGraphNodeObject), Z_META_ANNOUNCE(zCPhysicEngine),
  };
  zBuildTestRegistry(kRows);
}

// Deletes through the object's own meta class, so the caller needs only a base pointer. Null is
// accepted and does nothing.
void DeleteObject(zISerializable* object) {
  if (object) zDeleteInstance(*object->GetMetaClass(), object);
}

// The node keeps the bare pointer it is given, and null makes a node that stands for no object.
// Once a node has been passed to AddNode, the tests do not delete it themselves.
zCGoGraphNodeObject* NewNode(const char* name, zCGameObject* go) {
  auto* node = static_cast<zCGoGraphNodeObject*>(zNewInstance(*zCGoGraphNodeObject::GetStaticMetaClass()));
  node->m_sName = zCString::FromSz(name);
  node->m_pGo = go;
  return node;
}

}  // namespace

TEST(zGoGraph, ANewGraphIsEmptyAndNamedGoGraph) {
  BuildRegistry();
  zCGoGraph graph;
  EXPECT_TRUE(graph.m_sName.Equals("GoGraph"_zl));
  EXPECT_EQ(graph.GetNodeCount(), 0u);
}

TEST(zGoGraph, NodesAndTheObjectsTheyStandForSurviveASaveAndLoadInBothFormats) {
  BuildRegistry();
  zTestFolder folder;
  for (bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary" : "text");
    const std::string path = folder / (binary ? "graph.bin" : "graph.txt");
    // Declared before the graph, so it is destroyed after the graph whose node points to it.
    zCTestGameObject go;
    go.m_sGoName = "Door"_zl;
    zCGoGraph graph;
    graph.AddNode(NewNode("Opens", &go));
    graph.AddNode(NewNode("Free", nullptr));
    // Set by hand to a known number, so the check after the load can tell that the counter was
    // stored.
    graph.m_uTotalCreated = 2;
    ASSERT_TRUE(zWriteSaveFile(path.c_str(), &graph, binary));

    zCGoGraph loaded;
    // Starts the target with a different name, so finding "GoGraph" afterwards proves that the
    // load replaced it.
    loaded.m_sName = "Other"_zl;
    ASSERT_TRUE(zLoadSaveFile(path.c_str(), &loaded, binary));
    EXPECT_TRUE(loaded.m_sName.Equals("GoGraph"_zl));
    EXPECT_EQ(loaded.m_uTotalCreated, 2u);
    ASSERT_EQ(loaded.GetNodeCount(), 2u);
    // Confirms the class before the static casts below, which check nothing themselves.
    ASSERT_EQ(loaded.GetNode(0)->GetClassId(), zCGoGraphNodeObject::kClassId);
    const auto* first = static_cast<zCGoGraphNodeObject*>(loaded.GetNode(0));
    const auto* second = static_cast<zCGoGraphNodeObject*>(loaded.GetNode(1));
    EXPECT_TRUE(first->m_sName.Equals("Opens"_zl));
    EXPECT_EQ(second->m_pGo, nullptr);
    ASSERT_NE(first->m_pGo, nullptr);
    EXPECT_NE(first->m_pGo, &go) << "the link names the object read from the same file";
    EXPECT_EQ(first->m_pGo->GetClassId(), zCTestGameObject::kClassId);
    // The load created this object and the graph does not delete it, so the test has to, once in
    // each pass.
    DeleteObject(first->m_pGo);
  }
}

TEST(zGoGraph, ANodeLinkToAnObjectThatIsNotAGameObjectFailsTheLoad) {
  BuildRegistry();
  zCTestGameObject go;
  zCGoGraph graph;
  graph.AddNode(NewNode("Odd", &go));
  zCString saved;
  ASSERT_TRUE(zSaveGraphToText(&graph, saved));
  std::string text = saved.GetText();
  // The graph classes add no version of their own to the node-graph classes they derive from.
  EXPECT_NE(text.find("zCGoGraph[5778](1.0)|zC2dGraph[5800](1.1)|zI2dShaderGraphNode[103222704](1.0)|zI2dGraphNode[6046](1.1)|"),
            std::string::npos);
  EXPECT_NE(text.find("zCGoGraphNodeObject[5779](1.0)|zI2dGraphNode[6046](1.1)|"), std::string::npos);
  // The object the node names becomes a physic engine.
  const std::string from = "zCTestGameObject[" + std::to_string(zCTestGameObject::kClassId) + "]";
  // Starts from the front again after each replacement. The loop ends because the new text does
  // not contain the one searched for. Every mention has to change, or the file would name two
  // classes for one object.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from)) {
    text.replace(at, from.size(), "zCPhysicEngine[1941991]");
  }
  zCGoGraph loaded;
  // The physic engine is among the announced classes, so the load is refused over the kind of
  // object and not over an unknown class. The target graph stays empty.
  EXPECT_FALSE(zLoadGraphFromText(zCStringView::FromSz(text.c_str()), &loaded));
  EXPECT_EQ(loaded.GetNodeCount(), 0u);
}
