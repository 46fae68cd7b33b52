#pragma once
// The 3D scene graph of a game scene: a root node whose world matrix stays the identity, the lists
// of the lights attached to the tree, and the frame updater that brings the tree's world matrices
// and boxes up to date once per frame, after the updaters of higher priority (the scene's objects,
// its delayed calls) have moved the nodes. It is also what a view layer draws.

#include "common/core/zFrameUpdater.h"
#include "engine/render/zRenderLayer.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "engine/scene3d/zLight.h"

class zC3dRootNode : public zI3dGraphNode {
  Z_REFLECT_OBJECT(zC3dRootNode, zI3dGraphNode, 0x16f9, concrete)

 public:
  // The root stays where the world is.
  void ComputeWorldMatrix(zCMatrix4& out) override {}
};

class zCSceneGraph : public zIFrameUpdater, public zIRenderScene {
  Z_REFLECT_OBJECT(zCSceneGraph, zCNullClass, 0x1da1c2, concrete)

 public:
  static constexpr zInt32 kPriority = -21000;

  // The root belongs to the graph; the priority is set last.
  zCSceneGraph();
  // A copy would have no updater list, priority or scene of its own: the meta class refuses it.
  zCSceneGraph(const zCSceneGraph&) = delete;
  zCSceneGraph& operator=(const zCSceneGraph&) = delete;
  // Destroys the tree while the graph's own updater list still stands, as objects leave the
  // updaters they joined there; the owner unlinks the graph and detaches the lights first.
  ~zCSceneGraph() override;

  // Runs the graph's own updater list when the list pointer names it, then the transform walk from
  // the root.
  void Update(const zSTimePair* time) override;

  void SetUpView(zCViewRenderLayer& layer, zUInt32 uWidth, zUInt32 uHeight) override;
  // Lights that the culling frustum does not cull, up to the lists' capacity per kind.
  void GatherLights(zCViewRenderLayer& layer) override;
  // Visible nodes only, from the root; each enabled object submits itself.
  void SubmitObjects(zCViewRenderLayer& layer) override;
  // From the root in white: each node's world box grown by 0.01, grey when the node is hidden; its
  // objects' boxes under its world matrix, its hue moved by 0.05 and lightness lowered by 0.3, grey
  // when disabled; its children with its hue moved by 0.1.
  void DrawBounds(zIDebugDrawer& drawer) override;

  // The list the graph's nodes link their own updaters into: the owning scene's.
  zCFrameUpdaters* m_pUpdateList = nullptr;
  zC3dRootNode m_oRoot;
  zC3dLightList m_oOmniLights;
  zC3dLightList m_oSpotLights;
  zC3dLightList m_oDirectionalLights;
  zCFrameUpdaters m_oUpdaters;
};

// The draw record of one mesh part of an object on a node: the object's override for the part (if
// any), the material (the override's, else the part's, else the layer's default), the node's world
// matrix and world box, the layer's lights and the flags of the node, the object and the material.
void zBuildMeshPartItem(zCViewRenderLayer& layer, const zI3dGraphNode& node, const zI3dObject& object,
                        zCMeshBuffer* pMeshBuffer, zCMaterial* pMaterial, zSRenderItem& out,
                        zCMaterialOverride* pOverride = nullptr);
