/*
 * Exercises the scene graph: the scene pointer of attached nodes, the dirty-driven update of
 * matrices and boxes, the frame updater list, the submission of render items and the drawing of
 * bounds. Several tests build a small tree, run UpdateTransforms on the root and then read the
 * cached world matrices and boxes, which mean nothing before that call. Subclasses of node,
 * updater and view layer count or record their calls, which is how the tests tell skipped work
 * from repeated work.
 */
#include "engine/scene3d/zSceneGraph.h"

#include "common/math/zRecordingDrawer.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zMaterialOverride.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A node that counts its world-matrix computations and box updates.
class CountingNode : public zCBasic3dGraphNode {
 public:
  // Counts and then forwards to the base, so the node behaves as usual and the count equals the
  // number of recomputations.
  void ComputeWorldMatrix(zCMatrix4& out) override {
    ++m_iMatrices;
    zCBasic3dGraphNode::ComputeWorldMatrix(out);
  }
  int m_iMatrices = 0;
};

// Something with a unit box around its node.
class BoxObject : public zI3dObject {
 public:
  // The box is in the node's local space: under a world translation of 10 in x, its -1 to 1
  // becomes 9 to 11.
  BoxObject() { m_oBox = zCBox3(-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f); }
};

// Holds plain pointers and deletes nothing. The tests declare it after the graph, so the graph is
// still there for as long as the chain is used.
struct Chain {
  // root <- a <- b <- leaf, and a sibling of b that stays still.
  explicit Chain(zCSceneGraph& graph) {
    a->AttachTo(&graph.m_oRoot);
    // b is attached before sibling, and the bounds test relies on it: the later attached child
    // comes first, so sibling is drawn before b.
    b->AttachTo(a);
    sibling->AttachTo(a);
    leaf->AttachTo(b);
    leaf->AddObject(new BoxObject());
    sibling->AddObject(new BoxObject());
    // Just a gets an offset; b, sibling and leaf inherit world x 10 from it until a test moves
    // them.
    a->SetPosition(zCVec3(10.0f, 0.0f, 0.0f));
  }
  // Forgets the computations so far, so that the next check sees those of the following walk
  // alone.
  void Reset() {
    for (CountingNode* n : {a, b, sibling, leaf}) n->m_iMatrices = 0;
  }
  CountingNode* a = new CountingNode();
  CountingNode* b = new CountingNode();
  CountingNode* sibling = new CountingNode();
  CountingNode* leaf = new CountingNode();
};

class CountingUpdater : public zIFrameUpdater {
 public:
  void Update(const zSTimePair*) override { ++m_iRuns; }
  int m_iRuns = 0;
};

}  // namespace

TEST(zSceneGraph, ANewGraphHasEmptyListsItsPriorityAndNoUpdaterList) {
  zCSceneGraph graph;
  EXPECT_EQ(graph.GetPriority(), -21000);
  EXPECT_EQ(graph.m_pUpdateList, nullptr);
  EXPECT_EQ(graph.m_oOmniLights.GetCount(), 0u);
  EXPECT_EQ(graph.m_oSpotLights.GetCount(), 0u);
  EXPECT_EQ(graph.m_oDirectionalLights.GetCount(), 0u);
  EXPECT_EQ(graph.m_oUpdaters.GetCount(), 0u);
  EXPECT_EQ(graph.m_oRoot.GetChildCount(), 0u);
  EXPECT_EQ(graph.m_oRoot.GetScene(), &graph);
  EXPECT_TRUE(graph.m_oRoot.GetWorldBox().IsEmpty());

  // A copy would have no updater list, priority or scene of its own: the meta class refuses it.
  alignas(16) unsigned char copy[sizeof(zCSceneGraph)];
  EXPECT_EQ(zCSceneGraph::GetStaticMetaClass()->CopyConstruct(copy, &graph), nullptr);
}

TEST(zSceneGraph, MovingADeepLeafRecomputesItsMatrixAndOnlyTheBoxesAbove) {
  zCSceneGraph graph;
  Chain chain(graph);
  // The result tells whether the walk had anything to update: true here, false when it is repeated
  // with no change in between.
  EXPECT_TRUE(graph.m_oRoot.UpdateTransforms(false)) << "everything starts dirty";
  EXPECT_EQ(chain.leaf->GetWorldMatrix().GetTranslation(), zCVec3(10.0f, 0.0f, 0.0f));
  // Leaf and sibling both stand at x 10, so the union of their unit boxes is 9 to 11 in x and -1
  // to 1 in y and z.
  EXPECT_EQ(graph.m_oRoot.GetWorldBox(), zCBox3(9.0f, -1.0f, -1.0f, 11.0f, 1.0f, 1.0f));

  chain.Reset();
  EXPECT_FALSE(graph.m_oRoot.UpdateTransforms(false)) << "nothing changed";
  EXPECT_EQ(chain.a->m_iMatrices + chain.b->m_iMatrices + chain.sibling->m_iMatrices + chain.leaf->m_iMatrices, 0);

  // Leaf goes to (10, 5, 0) and its box to y 4 to 6. Sibling keeps y -1 to 1, so the root's box
  // must grow to y -1 to 6.
  chain.leaf->SetTranslation(zCVec3(0.0f, 5.0f, 0.0f));
  EXPECT_TRUE(graph.m_oRoot.UpdateTransforms(false));
  EXPECT_EQ(chain.leaf->m_iMatrices, 1);
  EXPECT_EQ(chain.a->m_iMatrices + chain.b->m_iMatrices + chain.sibling->m_iMatrices, 0)
      << "the ancestors recompute their boxes, not their matrices";
  EXPECT_EQ(chain.leaf->GetWorldMatrix().GetTranslation(), zCVec3(10.0f, 5.0f, 0.0f));
  EXPECT_EQ(chain.b->GetWorldBox(), zCBox3(9.0f, 4.0f, -1.0f, 11.0f, 6.0f, 1.0f));
  EXPECT_EQ(graph.m_oRoot.GetWorldBox(), zCBox3(9.0f, -1.0f, -1.0f, 11.0f, 6.0f, 1.0f));
  EXPECT_FALSE(graph.m_oRoot.UpdateTransforms(false));
}

TEST(zSceneGraph, ADirtyNodeWithCleanChildrenRecomputesItsWholeSubtree) {
  zCSceneGraph graph;
  Chain chain(graph);
  graph.m_oRoot.UpdateTransforms(false);
  chain.Reset();
  // Only a is marked, but a world matrix contains the parent's, so the nodes below must follow.
  // The count of exactly 1 also catches a node computed twice in one walk.
  chain.a->SetPosition(zCVec3(0.0f, 0.0f, 3.0f));
  EXPECT_TRUE(graph.m_oRoot.UpdateTransforms(false));
  for (CountingNode* n : {chain.a, chain.b, chain.sibling, chain.leaf}) EXPECT_EQ(n->m_iMatrices, 1);
  EXPECT_EQ(chain.leaf->GetWorldMatrix().GetTranslation(), zCVec3(0.0f, 0.0f, 3.0f));
}

TEST(zSceneGraph, AHiddenChildLeavesItsParentsWorldBox) {
  zCSceneGraph graph;
  Chain chain(graph);
  graph.m_oRoot.UpdateTransforms(false);
  // The two nodes that carry objects are hidden, so nothing is left to fill the boxes of a and the
  // root. They must become empty instead of keeping their former extent, and hiding alone must be
  // enough to make the walk return true.
  chain.sibling->SetVisible(false);
  chain.leaf->SetVisible(false);
  EXPECT_TRUE(graph.m_oRoot.UpdateTransforms(false));
  EXPECT_TRUE(chain.a->GetWorldBox().IsEmpty());
  EXPECT_TRUE(graph.m_oRoot.GetWorldBox().IsEmpty());
}

TEST(zSceneGraph, TheGraphRunsItsOwnUpdatersOnlyWhenItsListPointerNamesThem) {
  zCSceneGraph graph;
  CountingUpdater updater;
  graph.m_oUpdaters.Insert(&updater);
  zCFrameUpdaters other;
  const zSTimePair time{0.1f, 1.0f};
  // Update goes by m_pUpdateList: with no list, or with another one, the updater inserted above
  // must stay idle.
  for (zCFrameUpdaters* list : {static_cast<zCFrameUpdaters*>(nullptr), &other}) {
    graph.m_pUpdateList = list;
    graph.Update(&time);
  }
  EXPECT_EQ(updater.m_iRuns, 0);
  // Attached only now, so its one matrix computation must come from the Update below and not from
  // the two calls in the loop.
  auto* node = new CountingNode();
  node->AttachTo(&graph.m_oRoot);
  graph.m_pUpdateList = &graph.m_oUpdaters;
  graph.Update(&time);
  EXPECT_EQ(updater.m_iRuns, 1);
  EXPECT_EQ(node->m_iMatrices, 1) << "then the transform walk";
  // The updater is declared after the graph and so is destroyed before it; taking it out here
  // keeps the graph's list from pointing at a dead object.
  graph.m_oUpdaters.Remove(&updater);
}

TEST(zSceneGraph, AttachingGivesTheSubtreeTheSceneAndDetachingTakesItAway) {
  zCSceneGraph graph;
  zCBasic3dGraphNode top;
  auto* child = new zCBasic3dGraphNode();
  child->AttachTo(&top);
  EXPECT_EQ(child->GetScene(), nullptr);
  top.AttachTo(&graph.m_oRoot);
  // The child was never attached to the root itself: it gets the scene through top, and loses it
  // the same way.
  EXPECT_EQ(child->GetScene(), &graph);
  // top lives on the stack and is destroyed before the graph, so it has to leave the root first.
  top.Detach(&graph.m_oRoot);
  EXPECT_EQ(child->GetScene(), nullptr);
  EXPECT_TRUE(graph.m_oRoot.m_bDirty);
}

namespace {

// Counts what the scene walk offers, by the box's minimum x.
class CountingViewLayer : public zCViewRenderLayer {
 public:
  bool SubmitObject(const zSRenderItem& item, zSRenderRegistration*) override {
    // The minimum x serves as the object's fingerprint: the test's boxes start at 0 in local
    // space, so it equals the node's world x.
    m_vOffered.push_back(item.m_oBox.m_v3Min.m_fX);
    return true;
  }
  std::vector<zFloat> m_vOffered;
};

class SubmittingObject : public zI3dObject {
 public:
  void SubmitTo(zCViewRenderLayer& layer, zI3dGraphNode& node) override {
    zSRenderItem item;
    // Fills the item, its world box included, from the node and the object. The layer then gets it
    // together with the node's own registration.
    zBuildMeshPartItem(layer, node, *this, nullptr, nullptr, item);
    layer.SubmitObject(item, &node.m_oRenderRegistration);
  }
};

}  // namespace

TEST(zSceneGraph, TheWalkOffersEnabledObjectsOfVisibleNodesOnly) {
  zCSceneGraph graph;
  auto add = [&](zI3dGraphNode* parent, zFloat x) {
    auto* node = new zCBasic3dGraphNode();
    node->AttachTo(parent);
    node->SetPosition(zCVec3(x, 0.0f, 0.0f));
    auto* object = new SubmittingObject();
    object->m_oBox = zCBox3(0.0f, 0.0f, 0.0f, 0.5f, 0.5f, 0.5f);
    node->AddObject(object);
    return node;
  };
  zI3dGraphNode* shown = add(&graph.m_oRoot, 1.0f);
  zI3dGraphNode* hidden = add(&graph.m_oRoot, 2.0f);
  add(hidden, 3.0f);  // under a hidden node: not visited at all
  // Its world x is 1 + 4 = 5 and its node stays visible, so the object's own flag is what must
  // keep it out.
  zI3dGraphNode* disabled = add(shown, 4.0f);
  hidden->SetVisible(false);
  disabled->GetFirstObject()->m_bEnabled = false;
  // The items take their boxes from the cached transforms, so this walk has to come before
  // SubmitObjects.
  graph.m_oRoot.UpdateTransforms(false);
  CountingViewLayer layer;
  graph.SubmitObjects(layer);
  ASSERT_EQ(layer.m_vOffered, (std::vector<zFloat>{1.0f}));
}

TEST(zSceneGraph, APartsRecordTakesTheOverridesMaterialElseItsOwnElseTheLayersDefault) {
  zCMaterial fallback, own, replacement;
  // The one self-lit material of the three, so the flag in the item shows which material it was
  // read from.
  replacement.m_bSelfIllum = 1;
  CountingViewLayer layer;
  layer.m_hDefaultMaterial = &fallback;
  zCMaterialOverride withMaterial, withoutMaterial;
  withMaterial.m_hMaterial = &replacement;
  zCBasic3dGraphNode node;
  BoxObject object;
  struct Case {
    const char* what;
    zCMaterialOverride* pOverride;
    zCMaterial* pOwn;
    const zCMaterial* pDrawn;
  } cases[] = {
      {"the override's material", &withMaterial, &own, &replacement},
      {"an override without one: the part's", &withoutMaterial, &own, &own},
      {"no override, no own: the default", nullptr, nullptr, &fallback},
      {"an override without one, no own: the default", &withoutMaterial, nullptr, &fallback},
  };
  for (const Case& c : cases) {
    zSRenderItem item;
    zBuildMeshPartItem(layer, node, object, nullptr, c.pOwn, item, c.pOverride);
    EXPECT_EQ(item.m_pMaterialOverride, c.pOverride) << c.what;
    EXPECT_EQ(item.m_pMaterial, c.pDrawn) << c.what;
    EXPECT_EQ(item.m_bSelfIllum, c.pDrawn == &replacement ? 1 : 0) << c.what << ": the drawn material's flags count";
  }
  // Both handles point at materials on the stack and are released while those still exist.
  withMaterial.m_hMaterial.Release();
  layer.m_hDefaultMaterial.Release();
}

TEST(zSceneGraph, TheBoundsViewDrawsEveryNodeFromTheRootThenItsObjectsDimmerAndGreyWhenHiddenOrDisabled) {
  zCSceneGraph graph;
  Chain chain(graph);
  // Grey has two causes here: this object is disabled, and b is hidden below. Leaf is under b but
  // visible itself, so it keeps its white box.
  chain.sibling->GetObject(0)->m_bEnabled = false;
  graph.m_oRoot.UpdateTransforms(false);
  // Hidden since the last transform walk, so that it still has its box.
  chain.b->SetVisible(false);
  zCRecordingDrawer drawer;
  graph.DrawBounds(drawer);

  const zCColor white(1, 1, 1, 1), grey(0.5f, 0.5f, 0.5f, 1), dim(0.7f, 0.7f, 0.7f, 1);
  // Node boxes are drawn 0.01 larger on every side in world space; object boxes keep their exact
  // local size and are placed by the node's matrix.
  const zCVec3 grow(0.01f, 0.01f, 0.01f);
  const zCVec3 unitMin(-1, -1, -1), unitMax(1, 1, 1);
  const struct {
    const char* what;
    zCVec3 min, max;
    zCColor colour;
    const zI3dGraphNode* under;  // the node whose world matrix the box is drawn under, none for world boxes
  } expected[] = {
      {"root", graph.m_oRoot.GetWorldBox().m_v3Min - grow, graph.m_oRoot.GetWorldBox().m_v3Max + grow, white, nullptr},
      {"a", chain.a->GetWorldBox().m_v3Min - grow, chain.a->GetWorldBox().m_v3Max + grow, white, nullptr},
      // The node's children in the order the node keeps them: the later attached first.
      {"sibling", chain.sibling->GetWorldBox().m_v3Min - grow, chain.sibling->GetWorldBox().m_v3Max + grow, white, nullptr},
      {"sibling's disabled object", unitMin, unitMax, grey, chain.sibling},
      {"b, hidden", chain.b->GetWorldBox().m_v3Min - grow, chain.b->GetWorldBox().m_v3Max + grow, grey, nullptr},
      {"leaf", chain.leaf->GetWorldBox().m_v3Min - grow, chain.leaf->GetWorldBox().m_v3Max + grow, white, nullptr},
      {"leaf's object", unitMin, unitMax, dim, chain.leaf},
  };
  // Asserted before the loop, which indexes the recorded calls by the same i: five nodes and two
  // objects make seven boxes.
  ASSERT_EQ(drawer.calls.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    const auto& e = expected[i];
    const zCRecordingDrawer::zSCall& c = drawer.calls[i];
    EXPECT_EQ(c.op, "BoxCorners") << e.what;
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(c.points[0][k], e.min[k], 1e-5f) << e.what;
      EXPECT_NEAR(c.points[1][k], e.max[k], 1e-5f) << e.what;
    }
    EXPECT_NEAR(c.colour.m_fR, e.colour.m_fR, 1e-5f) << e.what;
    EXPECT_NEAR(c.colour.m_fG, e.colour.m_fG, 1e-5f) << e.what;
    EXPECT_NEAR(c.colour.m_fB, e.colour.m_fB, 1e-5f) << e.what;
    const zCMatrix4& m = e.under ? e.under->GetWorldMatrix() : zCMatrix4::Identity;
    // Comparing translations is enough: the chain has no rotation, and its nodes stand at x 10,
    // away from the identity.
    EXPECT_EQ(c.params.m_m4Transform.GetTranslation(), m.GetTranslation()) << e.what;
  }
}
