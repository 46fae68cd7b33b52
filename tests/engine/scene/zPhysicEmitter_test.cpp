#include "engine/scene/zPhysicEmitter.h"

#include "common/reflection/zMetaClassLister.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "zTestRegistry.h"

#include <gtest/gtest.h>

namespace {

zCTResourceManager<zCGeometry> g_oGeometries;

void BuildRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(zCResourceRef),    Z_META_ANNOUNCE(zIResource),
      Z_META_ANNOUNCE(zCGeometry),     Z_META_ANNOUNCE(zIPhysicalObject), Z_META_ANNOUNCE(zCDynamicSphere),
      Z_META_ANNOUNCE(zCPooledSphere), Z_META_ANNOUNCE(zCGraphicDynamicSphere),
  };
  if (!zBuildTestRegistry(kRows)) return;
  zAddResourceManagerAttribute(g_oGeometries);
}

// A dynamic reference: the manager makes a new, loaded geometry for it.
zCTResourceRef<zCGeometry> LoadedMesh() { return zCTResourceRef<zCGeometry>(">DYN"_zl, "ball"_zl); }

class ObjectEmitter : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildRegistry();
    m_oEmitter.m_pParentNode = &m_oParent;
  }
  void TearDown() override { g_oGeometries.DestroyAll(); }

  zCGraphicDynamicSphere* Create() {
    zIDynamicObject* object = m_oEmitter.CreateObject();
    EXPECT_EQ(object->GetClassId(), zCGraphicDynamicSphere::kClassId);
    m_oEmitter.OnObjectCreated(object);
    return static_cast<zCGraphicDynamicSphere*>(object);
  }

  zCBasic3dGraphNode m_oParent;
  zCObjectEmitter m_oEmitter;
};

}  // namespace

TEST_F(ObjectEmitter, WithoutALoadedMeshEmittedObjectsGetNoVisual) {
  const zCTResourceRef<zCGeometry> missing("NoArchive"_zl, "ball.geo"_zl);
  for (const zCResourceRef* ref : {static_cast<const zCResourceRef*>(&m_oEmitter.m_rMesh),  // never set
                                   static_cast<const zCResourceRef*>(&missing)}) {        // default stand-in
    m_oEmitter.SetMesh(*ref);
    zCGraphicDynamicSphere* sphere = Create();
    EXPECT_EQ(sphere->m_pNode, nullptr);
    EXPECT_EQ(m_oParent.GetChildCount(), 0u);
    // Moving and switching a sphere without a node touches nothing else.
    sphere->SetPosition(zCVec3(1.0f, 2.0f, 3.0f));
    sphere->SetEnabled(false);
    m_oEmitter.DestroyObject(sphere);
  }
}

TEST_F(ObjectEmitter, WithALoadedMeshEachObjectGetsANodeUnderTheParentShowingTheMesh) {
  const zCTResourceRef<zCGeometry> mesh = LoadedMesh();
  m_oEmitter.SetMesh(mesh);
  ASSERT_TRUE(m_oEmitter.m_rMesh.IsBound());
  EXPECT_TRUE(m_oEmitter.m_rMesh.m_sArchive.Equals(">DYN"_zl));
  EXPECT_TRUE(m_oEmitter.m_rMesh.m_sStream.Equals("ball"_zl));

  zCGraphicDynamicSphere* first = Create();
  zCGraphicDynamicSphere* second = Create();
  ASSERT_NE(first->m_pNode, nullptr);
  ASSERT_NE(second->m_pNode, nullptr);
  ASSERT_EQ(m_oParent.GetChildCount(), 2u);
  EXPECT_EQ(first->m_pNode->GetParent(), &m_oParent);
  ASSERT_EQ(first->m_pNode->GetObjectCount(), 1u);
  const zI3dObject* object = first->m_pNode->GetFirstObject();
  ASSERT_EQ(object->GetClassId(), zCGraphic3dObject::kClassId);
  const zCGraphic3dObject* graphic = static_cast<const zCGraphic3dObject*>(object);
  ASSERT_EQ(graphic->GetGeometryCount(), 1u);
  EXPECT_EQ(const_cast<zCTResourceRef<zCGeometry>&>(graphic->GetGeometry(0)).GetHandle().Peek(),
            m_oEmitter.m_rMesh.GetHandle().Peek());

  m_oEmitter.DestroyObject(first);
  ASSERT_EQ(m_oParent.GetChildCount(), 1u);
  EXPECT_EQ(m_oParent.GetChild(0), second->m_pNode);
  m_oEmitter.DestroyObject(second);
  EXPECT_EQ(m_oParent.GetChildCount(), 0u);
}

TEST_F(ObjectEmitter, ANullMeshReferenceLetsTheMeshGo) {
  m_oEmitter.SetMesh(LoadedMesh());
  ASSERT_TRUE(m_oEmitter.m_rMesh.IsBound());
  m_oEmitter.SetMesh(zCResourceRef());
  EXPECT_TRUE(m_oEmitter.m_rMesh.IsNull());
  EXPECT_FALSE(m_oEmitter.m_rMesh.IsBound());
  zCGraphicDynamicSphere* sphere = Create();
  EXPECT_EQ(sphere->m_pNode, nullptr);
  m_oEmitter.DestroyObject(sphere);
}

TEST_F(ObjectEmitter, TheNodeFollowsTheSpheresPositionStateAndEnableFlag) {
  m_oEmitter.SetMesh(LoadedMesh());
  zCGraphicDynamicSphere* sphere = Create();
  zCBasic3dGraphNode* node = sphere->m_pNode;
  ASSERT_NE(node, nullptr);

  struct Step {
    bool enabled;
    bool dirtied;
  } steps[] = {{true, false}, {false, true}, {false, false}, {true, true}};
  for (const Step& step : steps) {
    node->UpdateTransforms(false);
    sphere->SetEnabled(step.enabled);
    EXPECT_EQ(node->IsVisible(), step.enabled);
    EXPECT_EQ(node->IsDirty(), step.dirtied) << step.enabled;
  }

  node->UpdateTransforms(false);
  sphere->SetPosition(zCVec3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(sphere->GetPosition().m_fY, 2.0f);
  EXPECT_EQ(node->GetPosition().m_fX, 1.0f);
  EXPECT_EQ(node->GetPosition().m_fY, 2.0f);
  EXPECT_EQ(node->GetPosition().m_fZ, 3.0f);
  EXPECT_TRUE(node->IsDirty());

  // Taking another object's state leaves the node where the sphere is.
  zCDynamicSphere other;
  other.m_oSurface.m_fBounce = 0.9f;
  other.m_uFlags = 7;
  node->SetPosition(zCVec3());
  sphere->CopyFrom(other);
  EXPECT_EQ(sphere->m_oSurface.m_fBounce, 0.9f);
  EXPECT_EQ(sphere->m_uFlags, 7u);
  EXPECT_EQ(node->GetPosition().m_fZ, 3.0f);
  m_oEmitter.DestroyObject(sphere);
}
