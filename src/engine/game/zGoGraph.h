#pragma once
// The game-object graph of a level: a node graph in which the editor places nodes that stand for
// game objects of the level.

#include "engine/shadergraph/z2dGraph.h"

class zCGameObject;

class zCGoGraph : public zC2dGraph {
  Z_REFLECT_OBJECT(zCGoGraph, zC2dGraph, 0x1692, concrete)

 public:
  // Named "GoGraph".
  zCGoGraph();
};

// A node standing for one game object.
class zCGoGraphNodeObject : public zI2dGraphNode {
  Z_REFLECT_OBJECT(zCGoGraphNodeObject, zI2dGraphNode, 0x1693, concrete)
  Z_REFLECT_MEMBERS

 public:
  // The node's fields, then "m_pGo" as an object link one level deeper. A link to an object that is
  // not a game object fails the load; a load that fails leaves the node as it was, plugs and all.
  bool Serialize(zISerializer& serializer) override;

  zCGameObject* m_pGo = nullptr;  // not owned
};
