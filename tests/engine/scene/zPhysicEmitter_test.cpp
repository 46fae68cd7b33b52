/*
 * Exercises an emitter that places spheres in a physics engine, retires them to a pool once their
 * life is spent and hands them out again, plus a variant that also hangs a scene node under a
 * parent when its mesh is loaded. Spheres move between a live and a pooled array but stay
 * registered with the engine in both. Clear ends that registration, so it has to run while the
 * engine still exists. One fixture drives the creation hooks by hand or with a local engine, the
 * other owns an engine. The last test covers saving and loading the emitter's settings.
 */
#include "engine/scene/zPhysicEmitter.h"

#include "common/reflection/zMetaClassLister.h"
#include "common/reflection/zMetaClass.h"
#include "engine/render/zMesh.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "zTestRegistry.h"
#include "zTestResources.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

#include <string>

namespace {

void BuildRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(zCResourceRef),    Z_META_ANNOUNCE(zIResource),
      Z_META_ANNOUNCE(zCGeometry),     Z_META_ANNOUNCE(zIPhysicalObject), Z_META_ANNOUNCE(zCDynamicSphere),
      Z_META_ANNOUNCE(zCPooledSphere), Z_META_ANNOUNCE(zCGraphicDynamicSphere),
      Z_META_ANNOUNCE(zCPhysicEngine), Z_META_ANNOUNCE(zCPhysicEmitter),  Z_META_ANNOUNCE(zCObjectEmitter),
  };
  // Every SetUp comes through here, so this runs many times in one process. A false result ends
  // the call before the geometry manager's attribute is added.
  if (!zBuildTestRegistry(kRows)) return;
  zAddResourceManagerAttribute(zGetGeometryManager());
}

// A dynamic reference: the manager makes a new, loaded geometry for it.
zCTResourceRef<zCGeometry> LoadedMesh() { return zCTResourceRef<zCGeometry>(">DYN"_zl, "ball"_zl); }

class ObjectEmitter : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildRegistry();
    m_oEmitter.m_pParentNode = &m_oParent;
  }
  // The emitter lets go of its mesh, then the resources go while every manager still lives: left to
  // the exit, the mesh manager may outlive the managers of the materials and buffers its meshes hold.
  void TearDown() override {
    m_oEmitter.m_rMesh.Release();
    zTestResetResources();
  }

  // Emit returns null without an engine, and this fixture sets none, so the creation steps are
  // called by hand in the order creation, then OnObjectCreated. Such a sphere has not gone through
  // Emit, so the test hands it back itself with DestroyObject.
  zCGraphicDynamicSphere* Create() {
    zIDynamicObject* object = m_oEmitter.CreateObject();
    // EXPECT rather than ASSERT, because gtest's fatal assertions only compile in functions
    // returning void.
    EXPECT_EQ(object->GetClassId(), zCGraphicDynamicSphere::kClassId);
    m_oEmitter.OnObjectCreated(object);
    return static_cast<zCGraphicDynamicSphere*>(object);
  }

  // Declared before the emitter, which keeps a raw pointer to it: members are destroyed in reverse
  // order, so the parent outlives the emitter.
  zCBasic3dGraphNode m_oParent;
  zCObjectEmitter m_oEmitter;
};

}  // namespace

TEST_F(ObjectEmitter, WithoutALoadedMeshEmittedObjectsGetNoVisual) {
  const zCTResourceRef<zCGeometry> missing("NoArchive"_zl, "ball.geo"_zl);
  for (const zCResourceRef* ref : {static_cast<const zCResourceRef*>(&m_oEmitter.m_rMesh),  // never set
                                   static_cast<const zCResourceRef*>(&missing)}) {        // default stand-in
    // In the first round the argument is the emitter's own m_rMesh, so SetMesh also has to cope
    // with being given the reference it already holds.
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
  // Comparing the peeked pointers shows that the node draws the very geometry the emitter holds.
  // Equal names would not prove that, since a dynamic reference can produce a new geometry. The
  // const_cast is there because the graph is read through const pointers.
  EXPECT_EQ(const_cast<zCTResourceRef<zCGeometry>&>(graphic->GetGeometry(0)).GetHandle().Peek(),
            m_oEmitter.m_rMesh.GetHandle().Peek());

  m_oEmitter.DestroyObject(first);
  ASSERT_EQ(m_oParent.GetChildCount(), 1u);
  // The remaining node has moved up to index 0, so DestroyObject removed the node of the sphere it
  // was given and closed the gap.
  EXPECT_EQ(m_oParent.GetChild(0), second->m_pNode);
  m_oEmitter.DestroyObject(second);
  EXPECT_EQ(m_oParent.GetChildCount(), 0u);
}

TEST_F(ObjectEmitter, ANullMeshReferenceLetsTheMeshGo) {
  m_oEmitter.SetMesh(LoadedMesh());
  ASSERT_TRUE(m_oEmitter.m_rMesh.IsBound());
  // A default-constructed reference is the way to take the mesh away; spheres created afterwards
  // get no node, as with an emitter that never had one.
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

  // The node is marked dirty only when the flag really changes. The sphere starts enabled, so
  // setting true leaves it clean, false dirties it, a second false does not, and true dirties it
  // again.
  struct Step {
    bool enabled;
    bool dirtied;
  } steps[] = {{true, false}, {false, true}, {false, false}, {true, true}};
  for (const Step& step : steps) {
    // Clears the dirty mark left by the previous step, so the check below sees the effect of this
    // SetEnabled alone. It has to work on a hidden node too: the third step starts with one.
    node->UpdateTransforms(false);
    sphere->SetEnabled(step.enabled);
    EXPECT_EQ(node->IsVisible(), step.enabled);
    EXPECT_EQ(node->m_bDirty, step.dirtied) << step.enabled;
  }

  node->UpdateTransforms(false);
  sphere->SetPosition(zCVec3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(sphere->GetPosition().m_fY, 2.0f);
  EXPECT_EQ(node->GetPosition().m_fX, 1.0f);
  EXPECT_EQ(node->GetPosition().m_fY, 2.0f);
  EXPECT_EQ(node->GetPosition().m_fZ, 3.0f);
  EXPECT_TRUE(node->m_bDirty);

  // Taking another object's state leaves the node where the sphere is.
  zCDynamicSphere other;
  other.m_oSurface.m_fBounce = 0.9f;
  other.m_uFlags = 7;
  // Only the node is moved to the origin here. A z of 3 after CopyFrom therefore shows that the
  // copy puts the node back at the sphere's own position, (1, 2, 3), which the other object's
  // state does not replace.
  node->SetPosition(zCVec3());
  sphere->CopyFrom(other);
  EXPECT_EQ(sphere->m_oSurface.m_fBounce, 0.9f);
  EXPECT_EQ(sphere->m_uFlags, 7u);
  EXPECT_EQ(node->GetPosition().m_fZ, 3.0f);
  m_oEmitter.DestroyObject(sphere);
}

// ---------------------------------------------------------------------------------------------------
// Emission and recycling

namespace {

// Bind takes a plain function and a target pointer, so the listening object travels as void* and
// Hear casts it back. The pointer given to Bind must therefore be a zSContactHeard.
struct zSContactHeard {
  static void Hear(void* target, const zSPhysicContact&) { ++static_cast<zSContactHeard*>(target)->m_iContacts; }
  int m_iContacts = 0;
};

// An engine without gravity and an emitter firing into it.
class EmitterInEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildRegistry();
    m_oEngine.m_v3Gravity = zCVec3();
    m_oEmitter.m_pEngine = &m_oEngine;
  }
  // Clear takes the spheres out of the engine while both members are alive. One test has already
  // cleared the emitter by the time it gets here, so a second Clear, with a null engine and empty
  // arrays, must do no harm.
  void TearDown() override { m_oEmitter.Clear(); }

  // Advances the emitter alone: spheres age and retire, but the engine neither moves them nor
  // looks for contacts.
  void Step(zFloat dt) { m_oEmitter.Update(zSTimePair{dt, 0.0f}); }

  zCPhysicEngine m_oEngine;
  zCPhysicEmitter m_oEmitter;
};

}  // namespace

TEST_F(EmitterInEngine, ASphereIsRetiredOnTheUpdateAfterItsLifeRanOut) {
  // The update that uses up the last of the life does not retire the sphere; the next one does.
  // With life 2.0 and steps of 0.5, four updates spend it and the fifth retires. With 1.0 and 0.3,
  // 0.1 is left after three, the fourth overshoots, and the fifth retires. A life of 0 is spent
  // from the start, so the first update retires.
  const struct Case {
    zFloat life;
    zFloat dt;
    int retiringUpdate;
  } cases[] = {{0.0f, 0.5f, 1}, {2.0f, 0.5f, 5}, {1.0f, 0.3f, 5}};
  for (const Case& c : cases) {
    m_oEmitter.m_fLifeDuration = c.life;
    zIDynamicObject* sphere = m_oEmitter.Emit(zCVec3(), zCVec3());
    ASSERT_NE(sphere, nullptr);
    for (int update = 1; update <= c.retiringUpdate; ++update) {
      // Checked before each step, so a sphere retired one update too early fails here and not only
      // in the final count.
      ASSERT_EQ(m_oEmitter.m_vpLiveObjects.GetCount(), 1u) << c.life << " update " << update;
      Step(c.dt);
    }
    EXPECT_EQ(m_oEmitter.m_vpLiveObjects.GetCount(), 0u) << c.life;
    ASSERT_EQ(m_oEmitter.m_vpPooledObjects.GetCount(), 1u);
    EXPECT_EQ(m_oEmitter.m_vpPooledObjects[0], sphere);
    EXPECT_FALSE(sphere->IsEnabled());
    m_oEmitter.Emit(zCVec3(), zCVec3());  // back to live for the next case
    // Recycling by hand returns the sphere to the pool without any update. The next case's Emit
    // draws this same sphere, which keeps the pooled count at 1 throughout the loop.
    m_oEmitter.Recycle(sphere);
  }
}

TEST_F(EmitterInEngine, NewSpheresTakeTheEmittersTemplatesAndARetiredOneIsReusedWithoutANewRegistration) {
  zSContactHeard heard;
  m_oEmitter.m_oContactListener.Bind(&heard, &zSContactHeard::Hear);
  m_oEmitter.m_cImColor = zCColor(0.25f, 0.5f, 0.75f, 1.0f);
  m_oEmitter.m_oSurface.m_fBounce = 0.0f;
  m_oEmitter.m_fRadius = 0.3f;
  // With no life at all, the single Step below is enough to retire the sphere.
  m_oEmitter.m_fLifeDuration = 0.0f;

  zIDynamicObject* first = m_oEmitter.Emit(zCVec3(1.0f, 2.0f, 3.0f), zCVec3(0.0f, 0.0f, 5.0f));
  ASSERT_NE(first, nullptr);
  auto* sphere = static_cast<zCPooledSphere*>(first);
  EXPECT_EQ(sphere->GetClassId(), zCPooledSphere::kClassId);
  EXPECT_EQ(sphere->m_pGroup, &m_oEmitter);
  EXPECT_EQ(sphere->m_fRadius, 0.3f);
  EXPECT_EQ(sphere->m_oSurface.m_fBounce, 0.0f);
  EXPECT_EQ(sphere->m_cImColor.m_fG, 0.5f);
  EXPECT_TRUE(sphere->m_oContactListener.IsBound());
  EXPECT_EQ(sphere->m_pEngine, &m_oEngine);
  EXPECT_EQ(m_oEngine.m_vpDynamicObjects.GetCount(), 1u);
  EXPECT_EQ(sphere->GetPosition().m_fY, 2.0f);
  EXPECT_EQ(sphere->GetVelocity().m_fZ, 5.0f);

  Step(0.1f);
  ASSERT_FALSE(first->IsEnabled());
  zIDynamicObject* again = m_oEmitter.Emit(zCVec3(-4.0f, 0.0f, 0.0f), zCVec3(6.0f, 0.0f, 0.0f));
  EXPECT_EQ(again, first);
  EXPECT_TRUE(again->IsEnabled());
  EXPECT_FALSE(static_cast<zIDynamicObject*>(again)->IsFrozen());
  EXPECT_EQ(again->GetPosition().m_fX, -4.0f);
  EXPECT_EQ(again->GetVelocity().m_fX, 6.0f);
  // Retiring only disables a sphere and leaves it in the engine's list, so reuse must enable it
  // again and not register it a second time.
  EXPECT_EQ(m_oEngine.m_vpDynamicObjects.GetCount(), 1u) << "no new registration";
  EXPECT_EQ(m_oEmitter.m_vpPooledObjects.GetCount(), 0u);

  // The pool grows to the largest number alive at once, whatever m_uPoolSize says.
  m_oEmitter.m_uPoolSize = 1;
  m_oEmitter.m_fLifeDuration = 10.0f;
  // The reused sphere is still live, as no Step has run since, and the pool is empty. Each of
  // these three calls must then make and register a new sphere: 1 + 3 = 4, although m_uPoolSize is
  // 1.
  for (int i = 0; i < 3; ++i) m_oEmitter.Emit(zCVec3(), zCVec3());
  EXPECT_EQ(m_oEmitter.m_vpLiveObjects.GetCount(), 4u);
  EXPECT_EQ(m_oEngine.m_vpDynamicObjects.GetCount(), 4u);
}

TEST_F(EmitterInEngine, SpheresOfOneEmitterNeverCollideButThoseOfTwoEmittersDo) {
  m_oEmitter.m_fRadius = 0.5f;
  zIDynamicObject* a = m_oEmitter.Emit(zCVec3(), zCVec3());
  // Two radii of 0.5 reach 1.0 and the centres are only 0.5 apart, so the spheres overlap. What
  // keeps them from colliding is the group they share, the emitter stored in m_pGroup.
  zIDynamicObject* b = m_oEmitter.Emit(zCVec3(0.5f, 0.0f, 0.0f), zCVec3());
  zCPhysicEmitter other;
  other.m_fRadius = 0.5f;
  other.m_pEngine = &m_oEngine;
  m_oEngine.Update(zSTimePair{0.1f, 0.0f});
  EXPECT_FALSE(a->m_bHasContact);
  EXPECT_FALSE(b->m_bHasContact);

  // Also 0.5 away from the first sphere, but with another emitter as its group, so the same
  // overlap now counts as a contact.
  zIDynamicObject* c = other.Emit(zCVec3(0.0f, 0.5f, 0.0f), zCVec3());
  m_oEngine.Update(zSTimePair{0.1f, 0.1f});
  EXPECT_TRUE(a->m_bHasContact);
  EXPECT_TRUE(c->m_bHasContact);
  // This emitter is a local and dies before the fixture's engine, so its sphere has to leave the
  // engine here.
  other.Clear();
}

TEST_F(EmitterInEngine, ClearTakesEverySphereOutOfTheEngineAndEmptiesBothArrays) {
  m_oEmitter.m_fLifeDuration = 0.0f;
  zIDynamicObject* retired = m_oEmitter.Emit(zCVec3(), zCVec3());
  Step(0.1f);
  m_oEmitter.m_fLifeDuration = 5.0f;
  m_oEmitter.Emit(zCVec3(), zCVec3());  // the retired one again
  m_oEmitter.Emit(zCVec3(), zCVec3());
  // Leaves one sphere live and one pooled, with both registered, so Clear is tested on the two
  // arrays at once.
  m_oEmitter.Recycle(retired);
  ASSERT_EQ(m_oEmitter.m_vpLiveObjects.GetCount(), 1u);
  ASSERT_EQ(m_oEmitter.m_vpPooledObjects.GetCount(), 1u);
  ASSERT_EQ(m_oEngine.m_vpDynamicObjects.GetCount(), 2u);

  m_oEmitter.Clear();
  EXPECT_EQ(m_oEngine.m_vpDynamicObjects.GetCount(), 0u);
  EXPECT_EQ(m_oEmitter.m_vpLiveObjects.GetCount(), 0u);
  EXPECT_EQ(m_oEmitter.m_vpPooledObjects.GetCount(), 0u);
  // Clear also drops the engine, so an emitter needs m_pEngine set again before it can emit once
  // more.
  EXPECT_EQ(m_oEmitter.m_pEngine, nullptr);
}

TEST_F(EmitterInEngine, WithoutAnEngineNothingIsMadeAndRecyclingAStrangerDoesNothing) {
  zCPhysicEmitter detached;
  EXPECT_EQ(detached.Emit(zCVec3(), zCVec3()), nullptr);
  EXPECT_EQ(detached.m_vpLiveObjects.GetCount(), 0u);

  zIDynamicObject* live = m_oEmitter.Emit(zCVec3(), zCVec3());
  zCPooledSphere stranger;
  // Recycle acts only on spheres found among the emitter's live ones. A stranger is neither pooled
  // nor disabled, and null is ignored.
  m_oEmitter.Recycle(&stranger);
  m_oEmitter.Recycle(nullptr);
  EXPECT_EQ(m_oEmitter.m_vpLiveObjects.GetCount(), 1u);
  EXPECT_EQ(m_oEmitter.m_vpPooledObjects.GetCount(), 0u);
  m_oEmitter.Recycle(live);
  // Pooling a sphere twice would let two later emissions hand out the same object, so the pooled
  // count must stay at 1.
  m_oEmitter.Recycle(live);  // already pooled: ignored
  EXPECT_EQ(m_oEmitter.m_vpLiveObjects.GetCount(), 0u);
  EXPECT_EQ(m_oEmitter.m_vpPooledObjects.GetCount(), 1u);
  EXPECT_TRUE(stranger.IsEnabled());
}

TEST_F(ObjectEmitter, EmittedSpheresHangUnderTheParentAndACopyNamesTheSameNode) {
  // The engine is local to the test and gone before TearDown runs, so the test calls Clear itself
  // while the engine still exists. The other tests here with a local engine do the same.
  zCPhysicEngine engine;
  m_oEmitter.m_pEngine = &engine;
  m_oEmitter.SetMesh(LoadedMesh());
  auto* first = static_cast<zCGraphicDynamicSphere*>(m_oEmitter.Emit(zCVec3(1.0f, 0.0f, 0.0f), zCVec3()));
  auto* second = static_cast<zCGraphicDynamicSphere*>(m_oEmitter.Emit(zCVec3(2.0f, 0.0f, 0.0f), zCVec3()));
  ASSERT_NE(first->m_pNode, nullptr);
  ASSERT_NE(second->m_pNode, nullptr);
  EXPECT_NE(first->m_pNode, second->m_pNode);
  EXPECT_EQ(m_oParent.GetChildCount(), 2u);
  EXPECT_EQ(second->m_pNode->GetPosition().m_fX, 2.0f);

  zCMetaClass* meta = zCGraphicDynamicSphere::GetStaticMetaClass();
  // Alloc supplies the storage and CopyConstruct builds the copy in it; zDeleteInstance later ends
  // the copy through the same metaclass. The copy refers to the node without owning it.
  auto* copy = static_cast<zCGraphicDynamicSphere*>(meta->CopyConstruct(meta->Alloc(), first));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->m_pNode, first->m_pNode);
  EXPECT_EQ(copy->m_pEngine, nullptr) << "a copy is registered nowhere";
  zDeleteInstance(*meta, copy);
  EXPECT_EQ(m_oParent.GetChildCount(), 2u) << "the copy's end leaves the node to its sphere";

  m_oEmitter.Clear();
  EXPECT_EQ(m_oParent.GetChildCount(), 0u);
  EXPECT_EQ(engine.m_vpDynamicObjects.GetCount(), 0u);
}

TEST_F(ObjectEmitter, AReusedSphereShowsTheMeshTheEmitterHoldsNow) {
  zCPhysicEngine engine;
  m_oEmitter.m_pEngine = &engine;
  m_oEmitter.SetMesh(LoadedMesh());
  m_oEmitter.m_fLifeDuration = 0.0f;
  auto* sphere = static_cast<zCGraphicDynamicSphere*>(m_oEmitter.Emit(zCVec3(), zCVec3()));
  ASSERT_NE(sphere->m_pNode, nullptr);
  m_oEmitter.Update(zSTimePair{0.1f, 0.0f});

  // The mesh changes while the sphere lies in the pool, so its node still shows the old one until
  // Emit brings it up to date.
  m_oEmitter.SetMesh(zCTResourceRef<zCGeometry>(">DYN"_zl, "other"_zl));
  ASSERT_EQ(m_oEmitter.Emit(zCVec3(), zCVec3()), sphere);
  const auto* graphic = static_cast<const zCGraphic3dObject*>(sphere->m_pNode->GetFirstObject());
  // Still one geometry: reuse replaces the old mesh and does not add the new one beside it.
  ASSERT_EQ(graphic->GetGeometryCount(), 1u);
  EXPECT_EQ(graphic->GetGeometry(0).Peek(), m_oEmitter.m_rMesh.Peek());
  m_oEmitter.Clear();
}

TEST_F(ObjectEmitter, ACopyHoldsTheSameMeshAndParentButNoSpheres) {
  zCPhysicEngine engine;
  m_oEmitter.m_pEngine = &engine;
  m_oEmitter.SetMesh(LoadedMesh());
  m_oEmitter.m_fLifeDuration = 3.5f;
  m_oEmitter.Emit(zCVec3(), zCVec3());
  // Taken after Emit, so uses held for the emitted sphere are already counted and the copy alone
  // accounts for the difference: one more while it lives, none once it is deleted.
  const zUInt32 uses = m_oEmitter.m_rMesh.Peek()->GetUseCount();

  zCMetaClass* meta = zCObjectEmitter::GetStaticMetaClass();
  auto* copy = static_cast<zCObjectEmitter*>(meta->CopyConstruct(meta->Alloc(), &m_oEmitter));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->m_pParentNode, &m_oParent);
  EXPECT_EQ(copy->m_rMesh.Peek(), m_oEmitter.m_rMesh.Peek());
  EXPECT_TRUE(copy->m_rMesh.m_sStream.Equals("ball"_zl));
  EXPECT_EQ(m_oEmitter.m_rMesh.Peek()->GetUseCount(), uses + 1);
  EXPECT_EQ(copy->m_fLifeDuration, 3.5f);
  // The copy starts without spheres, so deleting it cannot retire or unregister those of the
  // original.
  EXPECT_EQ(copy->m_vpLiveObjects.GetCount(), 0u);
  zDeleteInstance(*meta, copy);
  EXPECT_EQ(m_oEmitter.m_rMesh.Peek()->GetUseCount(), uses);
  m_oEmitter.Clear();
}

// ---------------------------------------------------------------------------------------------------
// Saved form

TEST(zCPhysicEmitter, TheSavedFormIsTheThreeSettingsAndACutFileChangesNothing) {
  // There is no fixture here to do this, and saving and loading need the types registered.
  BuildRegistry();
  zCPhysicEmitter source;
  // All three values differ from the defaults checked at the end, so a setting that failed to load
  // would show. 4.5 and 0.25 are exact in binary, which allows exact comparison even after the
  // trip through text.
  source.m_fLifeDuration = 4.5f;
  source.m_fRadius = 0.25f;
  source.m_uPoolSize = 32;
  source.m_uFlags = 9;  // a physical object's member: not in the emitter's form
  const std::string text = zTestSaveText(source);
  // One level below the object, nothing of the physical object before them.
  EXPECT_NE(text.find("{\n\tfloat|m_fLifeDuration=4.500000\n\tfloat|m_fRadius=0.250000\n\tuint|m_uPoolSize=32\n}"),
            std::string::npos)
      << text;

  for (const bool binary : {false, true}) {
    const std::string saved = binary ? zTestSaveBinary(source) : text;
    zCPhysicEmitter loaded;
    ASSERT_TRUE(binary ? zTestLoadBinary(loaded, saved) : zTestLoadText(loaded, saved));
    EXPECT_EQ(loaded.m_fLifeDuration, 4.5f);
    EXPECT_EQ(loaded.m_fRadius, 0.25f);
    EXPECT_EQ(loaded.m_uPoolSize, 32u);
    EXPECT_EQ(loaded.m_uFlags, 0u);
  }

  const std::string bytes = zTestSaveBinary(source);
  // Tries every cut from nothing up to one byte short of the whole. Even when a cut leaves the
  // first setting complete, the load must fail and m_fLifeDuration stay at 2.0 instead of 4.5, so
  // nothing may be stored until everything has been read. A new emitter each time keeps one length
  // from affecting the next.
  for (size_t length = 0; length < bytes.size(); ++length) {
    zCPhysicEmitter loaded;
    EXPECT_FALSE(zTestLoadBinary(loaded, bytes.substr(0, length))) << length;
    EXPECT_EQ(loaded.m_fLifeDuration, 2.0f) << length;
    EXPECT_EQ(loaded.m_fRadius, 0.1f) << length;
    EXPECT_EQ(loaded.m_uPoolSize, 10u) << length;
  }
}
