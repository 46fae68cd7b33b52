/*
 * Checks how scene graph nodes link and own children and objects, pass on their scene, and carry
 * transforms and boxes through the tree. Small node and object subclasses report what happens to
 * them through a shared event list, a counter or recorded scene pointers. Several tests build a
 * tree, change it, run UpdateTransforms on the outermost node and then read world values or dirty
 * flags; world values are read only after such an update. Attached nodes and objects come from new
 * and go down with the node that holds them, so a test deletes by hand only what it has taken out
 * or wants to see destroyed.
 */
#include "engine/scene3d/z3dGraphNode.h"

#include "engine/scene3d/zSceneGraph.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Shared by Object and Node and never reset by them, so a test clears it before the step it wants
// to observe. The prefix tells the event: "+" attached, "-" detached, "~" destroyed, and "detach "
// for a node about to leave.
std::vector<std::string> g_vEvents;

class Object : public zI3dObject {
 public:
  explicit Object(std::string name) : m_sName(std::move(name)) {}
  ~Object() override { g_vEvents.push_back("~" + m_sName); }
  void OnAttached() override { g_vEvents.push_back("+" + m_sName); }
  void OnDetached() override { g_vEvents.push_back("-" + m_sName); }
  std::string m_sName;
};

class Node : public zCBasic3dGraphNode {
 public:
  explicit Node(std::string name) : m_sName(std::move(name)) {}
  ~Node() override { g_vEvents.push_back("~" + m_sName); }
  void OnDetaching() override { g_vEvents.push_back("detach " + m_sName); }
  std::string m_sName;
};

}  // namespace

TEST(z3dGraphNode, ChildrenAndObjectsAreLinkedFirstAndDestroyedWithTheirNode) {
  g_vEvents.clear();
  zCBasic3dGraphNode root;
  Node* parent = new Node("parent");
  parent->AttachTo(&root);
  Node* a = new Node("a");
  Node* b = new Node("b");
  a->AttachTo(parent);
  b->AttachTo(parent);
  ASSERT_EQ(parent->GetChildCount(), 2u);
  EXPECT_EQ(parent->GetChild(0), b) << "the newest child comes first";
  Object* first = new Object("o1");
  Object* second = new Object("o2");
  parent->AddObject(first);
  parent->AddObject(second);
  EXPECT_EQ(parent->GetFirstObject(), second);
  EXPECT_EQ(first->m_pNode, parent);

  // An object removed first is kept.
  parent->RemoveObject(first);
  // Removal clears the back pointer and hands the object back to the test, which deletes it at the
  // end.
  EXPECT_EQ(first->m_pNode, nullptr);
  EXPECT_EQ(parent->GetObjectCount(), 1u);

  // Drops what the set-up logged, so the list below holds only what the delete causes.
  g_vEvents.clear();
  delete parent;
  // The node's own destructor body runs before the base destroys what hangs on it.
  EXPECT_EQ(g_vEvents, (std::vector<std::string>{"~parent", "detach b", "~b", "detach a", "~a", "-o2", "~o2"}));
  EXPECT_EQ(root.GetChildCount(), 0u);
  delete first;
}

TEST(z3dGraphNode, MovingOrShowingANodeMarksItForTheNextTransformUpdate) {
  zCBasic3dGraphNode root;
  zCBasic3dGraphNode* child = new zCBasic3dGraphNode();
  child->AttachTo(&root);
  root.SetPosition(zCVec3(1.0f, 0.0f, 0.0f));
  child->SetPosition(zCVec3(0.0f, 2.0f, 0.0f));
  // One update from the root settles both nodes: the child's world x of 1 comes from the root, its
  // y of 2 from its own position.
  root.UpdateTransforms(false);
  EXPECT_FALSE(root.m_bDirty);
  EXPECT_FALSE(child->m_bDirty);
  EXPECT_EQ(child->GetWorldMatrix().GetTranslation().m_fX, 1.0f);
  EXPECT_EQ(child->GetWorldMatrix().GetTranslation().m_fY, 2.0f);

  // The node was visible from the start, which is why this call changes nothing.
  child->SetVisible(true);
  EXPECT_FALSE(child->m_bDirty) << "the same visibility again changes nothing";
  child->SetVisible(false);
  EXPECT_TRUE(child->m_bDirty);
  EXPECT_FALSE(child->IsVisible());
}

namespace {

// An object with a box; counts its destruction in the counter it is given.
class GraphNodeBoxObject : public zI3dObject {
 public:
  explicit GraphNodeBoxObject(const zCBox3& box, int* destroyed = nullptr) : m_piDestroyed(destroyed) {
    m_oBox = box;
  }
  ~GraphNodeBoxObject() override {
    if (m_piDestroyed) ++*m_piDestroyed;
  }
  int* m_piDestroyed;
};

// A node that records the scene it sees when it enters and leaves a tree, and counts its destruction.
class GraphNodeSceneWatcher : public zCBasic3dGraphNode {
 public:
  explicit GraphNodeSceneWatcher(int* destroyed = nullptr) : m_piDestroyed(destroyed) {}
  ~GraphNodeSceneWatcher() override {
    if (m_piDestroyed) ++*m_piDestroyed;
  }
  void OnAttached() override { m_pSceneOnAttached = GetScene(); }
  void OnDetaching() override { m_pSceneOnDetaching = GetScene(); }
  zCSceneGraph* m_pSceneOnAttached = nullptr;
  zCSceneGraph* m_pSceneOnDetaching = nullptr;
  int* m_piDestroyed;
};

// Reaches 1 to each side of the origin, so scaled and moved results are easy to work out by hand.
const zCBox3 kGraphNodeUnitBox(-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f);

}  // namespace

TEST(z3dGraphNode, AnUpdateCarriesTheObjectsBoxIntoTheWorldUpToTheRoot) {
  struct Case {
    const char* what;
    zCVec3 position;
    zFloat scale;
    zCBox3 expected;
  };
  // In the first case the scale turns -1..1 into -2..2, and the move by (1, 2, 3) then gives
  // -1..3, 0..4 and 1..5. The numbers are exact in binary floating point, so the boxes can be
  // compared for equality.
  const Case cases[] = {
      {"moved and scaled", zCVec3(1.0f, 2.0f, 3.0f), 2.0f, zCBox3(-1.0f, 0.0f, 1.0f, 3.0f, 4.0f, 5.0f)},
      {"in place", zCVec3(0.0f, 0.0f, 0.0f), 1.0f, kGraphNodeUnitBox},
      {"shrunk", zCVec3(0.0f, -4.0f, 0.0f), 0.5f, zCBox3(-0.5f, -4.5f, -0.5f, 0.5f, -3.5f, 0.5f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zCSceneGraph graph;
    auto* node = new zCBasic3dGraphNode();
    node->AttachTo(&graph.m_oRoot);
    node->SetPosition(c.position);
    // Writing the field marks nothing by itself; adding the object below marks the node for the
    // update.
    node->m_v3Scale = zCVec3(c.scale, c.scale, c.scale);
    node->AddObject(new GraphNodeBoxObject(kGraphNodeUnitBox));
    graph.m_oRoot.UpdateTransforms(false);
    EXPECT_EQ(node->GetWorldBox(), c.expected);
    EXPECT_TRUE(graph.m_oRoot.m_oLocalBox.IsEmpty()) << "the root carries nothing";
    // With an empty local box of its own, the root can only have got this box from its child.
    EXPECT_EQ(graph.m_oRoot.GetWorldBox(), c.expected);
  }
}

TEST(z3dGraphNode, TheLocalBoxFollowsTheObjectsAndTheirVisibility) {
  const zCBox3 far(4.0f, 4.0f, 4.0f, 5.0f, 5.0f, 5.0f);
  zCBasic3dGraphNode node;
  node.AddObject(new GraphNodeBoxObject(kGraphNodeUnitBox));
  node.UpdateTransforms(false);

  // Hidden objects count when added, until the box is computed again.
  auto* hidden = new GraphNodeBoxObject(far);
  // Set on the field before attaching, so the object arrives hidden without going through
  // SetVisible.
  hidden->m_bVisible = false;
  node.AddObject(hidden);
  EXPECT_TRUE(node.m_bDirty);
  // The union of both boxes: the minimum of -1 comes from the unit box, the maximum of 5 from the
  // far one.
  EXPECT_EQ(node.m_oLocalBox, zCBox3(-1.0f, -1.0f, -1.0f, 5.0f, 5.0f, 5.0f));
  node.ComputeObjectsBox();
  EXPECT_EQ(node.m_oLocalBox, kGraphNodeUnitBox);

  // A visible object with nothing in its box adds nothing.
  node.AddObject(new GraphNodeBoxObject(zCBox3::Empty));
  EXPECT_EQ(node.m_oLocalBox, kGraphNodeUnitBox);

  // Showing and hiding an attached object recomputes the box at once and asks for an update.
  node.UpdateTransforms(false);
  hidden->SetVisible(true);
  EXPECT_TRUE(node.m_bDirty);
  EXPECT_EQ(node.m_oLocalBox, zCBox3(-1.0f, -1.0f, -1.0f, 5.0f, 5.0f, 5.0f));
  node.UpdateTransforms(false);
  hidden->SetVisible(true);
  EXPECT_FALSE(node.m_bDirty) << "the same visibility again changes nothing";
  hidden->SetVisible(false);
  EXPECT_TRUE(node.m_bDirty);
  // The box shrinks again, which shows it is rebuilt from the visible objects; merging into the
  // old box could only let it grow.
  EXPECT_EQ(node.m_oLocalBox, kGraphNodeUnitBox);

  // Removing recomputes without the hidden ones.
  node.RemoveObject(hidden);
  EXPECT_EQ(node.m_oLocalBox, kGraphNodeUnitBox);
  hidden->SetVisible(true);  // not attached: nothing to recompute
  EXPECT_EQ(node.m_oLocalBox, kGraphNodeUnitBox);
  delete hidden;
}

TEST(z3dGraphNode, ASubtreeTakesTheSceneOfWhereItIsAttachedBeforeItHearsOfIt) {
  zCSceneGraph graph;
  auto* holder = new zCBasic3dGraphNode();
  holder->AttachTo(&graph.m_oRoot);
  auto* top = new GraphNodeSceneWatcher();
  auto* middle = new GraphNodeSceneWatcher();
  auto* leaf = new GraphNodeSceneWatcher();
  // The subtree is put together outside any scene, so the hooks that run here see a null scene.
  middle->AttachTo(top);
  leaf->AttachTo(middle);
  EXPECT_EQ(middle->m_pSceneOnAttached, nullptr);

  top->AttachTo(holder);
  // The scene must be handed down before OnAttached is called, or the hook would have recorded
  // null.
  EXPECT_EQ(top->m_pSceneOnAttached, &graph);
  for (const zI3dGraphNode* n : {static_cast<zI3dGraphNode*>(top), static_cast<zI3dGraphNode*>(middle),
                                 static_cast<zI3dGraphNode*>(leaf)})
    EXPECT_EQ(n->GetScene(), &graph);

  // Here the order is reversed: OnDetaching runs first, and only then does the whole subtree lose
  // its scene.
  top->Detach(holder);
  EXPECT_EQ(top->m_pSceneOnDetaching, &graph) << "the node hears of leaving while still in the scene";
  for (const zI3dGraphNode* n : {static_cast<zI3dGraphNode*>(top), static_cast<zI3dGraphNode*>(middle),
                                 static_cast<zI3dGraphNode*>(leaf)})
    EXPECT_EQ(n->GetScene(), nullptr);
  EXPECT_EQ(top->GetParent(), nullptr);
  // Detached, it belongs to the test again, and deleting it takes middle and leaf with it.
  delete top;
}

TEST(z3dGraphNode, DestroyingANodeDestroysItsChildrenAndObjectsAndDirtiesItsParent) {
  int destroyed = 0;
  zCBasic3dGraphNode parent;
  auto* node = new zCBasic3dGraphNode();
  node->AttachTo(&parent);
  (new GraphNodeSceneWatcher(&destroyed))->AttachTo(node);
  (new GraphNodeSceneWatcher(&destroyed))->AttachTo(node);
  for (int i = 0; i < 3; ++i) node->AddObject(new GraphNodeBoxObject(kGraphNodeUnitBox, &destroyed));
  // Clears the dirty flag, so that finding it set after the delete can only be the delete's doing.
  parent.UpdateTransforms(false);
  ASSERT_FALSE(parent.m_bDirty);
  delete node;
  // Two watcher nodes and three box objects.
  EXPECT_EQ(destroyed, 5);
  EXPECT_EQ(parent.GetChildCount(), 0u);
  EXPECT_TRUE(parent.m_bDirty);
}

TEST(z3dGraphNode, NodesRefuseCopiesThroughTheirMetaClassesWithOneError) {
  zCBasic3dGraphNode basic;
  zCMatrix3dGraphNode matrix;
  const struct {
    zI3dGraphNode* node;
    zCMetaClass* meta;
  } cases[] = {{&basic, zCBasic3dGraphNode::GetStaticMetaClass()}, {&matrix, zCMatrix3dGraphNode::GetStaticMetaClass()}};
  for (const auto& c : cases) {
    // One aligned buffer serves both cases. A refused copy returns null, so there is no object in
    // it to destroy.
    alignas(16) unsigned char copy[sizeof(zCMatrix3dGraphNode)];
    testing::internal::CaptureStderr();
    EXPECT_EQ(c.meta->CopyConstruct(copy, c.node), nullptr);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(zTestErrorLines(errors), 1) << errors;
  }
  EXPECT_FALSE(basic.m_bLightOutOfShadow);
}

TEST(zCMatrix3dGraphNode, TheWorldMatrixIsTheParentsTimesTheLocalOne) {
  zCBasic3dGraphNode root;
  root.SetPosition(zCVec3(1.0f, 2.0f, 3.0f));
  auto* node = new zCMatrix3dGraphNode();
  node->AttachTo(&root);
  root.UpdateTransforms(false);
  EXPECT_EQ(node->GetWorldMatrix(), root.GetWorldMatrix()) << "an identity local matrix takes the parent's";

  // A quarter turn about z: x goes to y, y to -x. Parent rows times local columns turn the parent's
  // translation with it; the other order would leave (1, 2, 3).
  zCMatrix4 turn = zCMatrix4::Identity;
  turn[0] = 0.0f;
  turn[1] = 1.0f;
  turn[4] = -1.0f;
  turn[5] = 0.0f;
  node->m_mLocal = turn;
  // The local matrix was written directly, so the node has to be marked by hand for the next
  // update to pick it up.
  node->SetDirty();
  root.UpdateTransforms(false);
  const zCMatrix4& world = node->GetWorldMatrix();
  // The parent's translation row (1, 2, 3) times the first column of the turn: 1 * 0 + 2 * -1 + 3
  // * 0 = -2. The second column gives 1 * 1 + 2 * 0 = 1, and z stays 3.
  EXPECT_EQ(world[12], -2.0f);
  EXPECT_EQ(world[13], 1.0f);
  EXPECT_EQ(world[14], 3.0f);
  EXPECT_EQ(world[1], 1.0f);
  EXPECT_EQ(world[4], -1.0f);

  // Summed in double and rounded once: under a parent at (1, 1, 1), 1 + 2^-24 + 2^-24 - 1 is 2^-23,
  // where float steps would lose both small terms and give 0.
  zCBasic3dGraphNode top;
  top.SetPosition(zCVec3(1.0f, 1.0f, 1.0f));
  auto* fine = new zCMatrix3dGraphNode();
  fine->AttachTo(&top);
  // 2^-24 is half the step between 1 and the next float, so adding it to 1 in float is a tie that
  // rounds back to 1. Only a wider sum keeps it.
  fine->m_mLocal[4] = 1.0f / 16777216.0f;
  fine->m_mLocal[8] = 1.0f / 16777216.0f;
  fine->m_mLocal[12] = -1.0f;
  top.UpdateTransforms(false);
  EXPECT_EQ(fine->GetWorldMatrix()[12], 1.0f / 8388608.0f);

  node->SetVisible(true);
  EXPECT_FALSE(node->m_bDirty) << "the current visibility again leaves the node clean";
}

TEST(zCMatrix3dGraphNode, TheFirstChildIsTheNewestAndNullWithoutOne) {
  zCMatrix3dGraphNode parent;
  EXPECT_EQ(parent.GetFirstChild(), nullptr);
  zCBasic3dGraphNode* older = zNewBasic3dGraphNode();
  older->AttachTo(&parent);
  auto* newer = new zCMatrix3dGraphNode();
  newer->AttachTo(&parent);
  // The two children are of different node classes; the order depends on when they were attached,
  // not on their kind.
  EXPECT_EQ(parent.GetFirstChild(), newer);
  EXPECT_EQ(older->GetMetaClass(), zCBasic3dGraphNode::GetStaticMetaClass());
  EXPECT_GE(zHeapUsableSize(older), sizeof(zCBasic3dGraphNode)) << "made on the engine heap";
}
