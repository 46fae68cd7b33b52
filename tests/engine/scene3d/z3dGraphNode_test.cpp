#include "engine/scene3d/z3dGraphNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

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
  EXPECT_EQ(first->m_pNode, nullptr);
  EXPECT_EQ(parent->GetObjectCount(), 1u);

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
  root.UpdateTransforms(false);
  EXPECT_FALSE(root.IsDirty());
  EXPECT_FALSE(child->IsDirty());
  EXPECT_EQ(child->GetWorldMatrix().GetTranslation().m_fX, 1.0f);
  EXPECT_EQ(child->GetWorldMatrix().GetTranslation().m_fY, 2.0f);

  child->SetVisible(true);
  EXPECT_FALSE(child->IsDirty()) << "the same visibility again changes nothing";
  child->SetVisible(false);
  EXPECT_TRUE(child->IsDirty());
  EXPECT_FALSE(child->IsVisible());
}
