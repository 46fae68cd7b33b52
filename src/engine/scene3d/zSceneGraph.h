#pragma once
// The 3D scene graph of a game scene: a root node whose world matrix stays the identity, and the
// frame updater that brings the tree's world matrices up to date once per frame, after the
// updaters of higher priority (the scene's objects, its delayed calls) have moved the nodes.

#include "common/core/zFrameUpdater.h"
#include "engine/scene3d/z3dGraphNode.h"

class zC3dRootNode : public zI3dGraphNode {
  Z_REFLECT_OBJECT(zC3dRootNode, zI3dGraphNode, 0x16f9, concrete)

 public:
  // The root stays where the world is.
  void ComputeWorldMatrix(zCMatrix4& out) override {}
};

class zCSceneGraph : public zIFrameUpdater {
  Z_REFLECT_OBJECT(zCSceneGraph, zCNullClass, 0x1da1c2, concrete)

 public:
  static constexpr zInt32 kPriority = -21000;

  zCSceneGraph() : zIFrameUpdater(kPriority) {}
  zCSceneGraph(const zCSceneGraph&) = delete;
  zCSceneGraph& operator=(const zCSceneGraph&) = delete;

  // The dirty nodes' world matrices, from the root.
  void Update(const zSTimePair* time) override { m_oRoot.UpdateTransforms(false); }

  // The list the graph's nodes link their own updaters into: the owning scene's.
  zCFrameUpdaters* m_pUpdateList = nullptr;
  zC3dRootNode m_oRoot;
};
