/*
 * Tests the physics interfaces through small derived classes, without a real simulation behind
 * them. A test world replays a prepared list of hits to the raycast callback, so the checks on
 * RaycastPoint and RaycastNearest are about which hit is chosen and what is written out, not about
 * geometry. Other tests look the interfaces up in the registry, which has to be built first, and
 * check the activation flag and the user data word. The last one attaches a context with such a
 * world to a game scene and follows, through a shared log, when the world is stepped.
 */
#include "engine/scene/zPhysicInterfaces.h"

#include "common/reflection/zMetaClass.h"
#include "common/reflection/zMetaMember.h"
#include "engine/game/zGameTestWorld.h"
#include "zTestRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The registry test calls this first, because it finds the classes by name.
void BuildPhysicRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable),         Z_META_ANNOUNCE(zIGameSceneContext),
      Z_META_ANNOUNCE(zIPhysicObject),         Z_META_ANNOUNCE(zIRigidObject),
      Z_META_ANNOUNCE(zIDynamicBody),          Z_META_ANNOUNCE(zIDynamicBox),
      Z_META_ANNOUNCE(zIDynamicSphere),        Z_META_ANNOUNCE(zIDynamicConvex),
      Z_META_ANNOUNCE(zIPhysicCharacter),      Z_META_ANNOUNCE(zIStaticSphere),
      Z_META_ANNOUNCE(zIStaticBox),            Z_META_ANNOUNCE(zIStaticConvex),
      Z_META_ANNOUNCE(zISoftRope),             Z_META_ANNOUNCE(zIStaticShapeList),
      Z_META_ANNOUNCE(zIStaticSharedShapeList), Z_META_ANNOUNCE(zIStaticTriangleMesh),
      Z_META_ANNOUNCE(zIStaticCylinder),       Z_META_ANNOUNCE(zIPhysicWorld),
      Z_META_ANNOUNCE(zIPhysicSceneContext),
  };
  zBuildTestRegistry(kRows);
}

// One hit a test world reports.
struct zSWorldHit {
  zIPhysicObject* m_pObject;
  // Position along the cast, 0 at its start and 1 at its end, so the smallest value is the nearest
  // hit.
  zFloat m_fFraction;
  // Passed on by RaycastNearest, which turns it by the object's rotation when the object is a
  // rigid one.
  zCVec3 m_v3Vector;
};

// Reports its hits in the order given and counts its steps.
class zCHitListWorld : public zIPhysicWorld {
 public:
  void Update(const zSTimePair* time) override {
    ++m_iUpdates;
    // The log is optional; the raycast tests leave it null.
    if (m_pLog) m_pLog->push_back("world");
    // The pair is copied, so it can be checked after the update has returned.
    m_oLastTime = *time;
  }
  // The ray's ends are ignored and each listed hit is reported, so picking the nearest is left
  // entirely to the code that receives the callbacks.
  void Raycast(zUInt32, const zCVec3&, const zCVec3&, zFnRaycastHit callback, void* context) override {
    for (const zSWorldHit& hit : m_aHits) callback(context, hit.m_pObject, hit.m_fFraction, hit.m_v3Vector);
  }

  std::vector<zSWorldHit> m_aHits;
  int m_iUpdates = 0;
  zSTimePair m_oLastTime{0.0f, 0.0f};
  std::vector<std::string>* m_pLog = nullptr;
};

// Lets a test choose the transform that a rigid object reports.
class zCTurnedRigid : public zIStaticBox {
 public:
  void GetTransform(zCMatrix4& out) const override { out = m_m4Transform; }
  zCMatrix4 m_m4Transform = zCMatrix4::Identity;
};

// Counts the calls that get through to SetActive and then passes them to the base, so that
// IsActive keeps following the flag.
class zCActivationCounter : public zIDynamicSphere {
 public:
  void SetActive(bool active) override {
    ++m_iCalls;
    zIDynamicSphere::SetActive(active);
  }
  int m_iCalls = 0;
};

void ExpectSameVec(const zCVec3& v, zFloat x, zFloat y, zFloat z) {
  EXPECT_FLOAT_EQ(v.m_fX, x);
  EXPECT_FLOAT_EQ(v.m_fY, y);
  EXPECT_FLOAT_EQ(v.m_fZ, z);
}

}  // namespace

TEST(zPhysicInterfaces, EveryInterfaceButTheSceneContextIsMadeByTheRegistry) {
  BuildPhysicRegistry();
  const struct Row {
    const char* name;
    bool creatable;
  } rows[] = {
      {"zIPhysicObject", true},
      {"zIRigidObject", true},
      {"zIDynamicBody", true},
      {"zIDynamicBox", true},
      {"zIDynamicSphere", true},
      {"zIDynamicConvex", true},
      {"zIPhysicCharacter", true},
      {"zIStaticSphere", true},
      {"zIStaticBox", true},
      {"zIStaticConvex", true},
      {"zISoftRope", true},
      {"zIStaticShapeList", true},
      {"zIStaticSharedShapeList", true},
      {"zIStaticTriangleMesh", true},
      {"zIStaticCylinder", true},
      {"zIPhysicWorld", true},
      // Its world comes from a concrete context.
      {"zIPhysicSceneContext", false},
  };
  for (const Row& row : rows) {
    zCMetaClass* meta = zTestFindClass(row.name);
    // The class is dereferenced on the next line, so a missing one has to end the test here.
    ASSERT_NE(meta, nullptr) << row.name;
    // The abstract flag must be the exact opposite of creatable, so both an interface that turns
    // abstract by accident and a context that becomes creatable fail here.
    EXPECT_EQ(meta->HasFlags(zMETA_ABSTRACT), !row.creatable) << row.name;
    if (!row.creatable) continue;
    void* object = zNewInstance(*meta);
    EXPECT_NE(object, nullptr) << row.name;
    // An instance goes back through the same meta class that made it.
    if (object) zDeleteInstance(*meta, object);
  }

  zCMetaClass* world = zIPhysicWorld::GetStaticMetaClass();
  EXPECT_TRUE(world->GetLabel().Equals("Physic world"_zl));
  // The property is looked up by its getter and setter names; the label shown to a user is stored
  // separately and is checked below.
  zCMetaProperty* gravity = world->FindPropertyByName("GetGravity/SetGravity"_zl, false);
  ASSERT_NE(gravity, nullptr);
  EXPECT_TRUE(gravity->GetDisplayName().Equals("Gravity"_zl));
  EXPECT_TRUE(gravity->IsWritable());
}

TEST(zPhysicInterfaces, AnActivationReachesTheObjectOnlyWhenItChangesTheFlag) {
  zCActivationCounter object;
  ASSERT_TRUE(object.IsActive());
  const struct Step {
    bool value;
    // Running total after the step, not the calls made by it: the object starts active, so true
    // adds none, the first false adds one, the second none and the last true one more.
    int calls;
  } steps[] = {{true, 0}, {false, 1}, {false, 1}, {true, 2}};
  for (const Step& step : steps) {
    object.SetActiveIfChanged(step.value);
    EXPECT_EQ(object.m_iCalls, step.calls) << step.value;
    EXPECT_EQ(object.IsActive(), step.value);
  }
}

TEST(zPhysicInterfaces, TheUserDataWordHoldsAWholePointerUntilCleared) {
  // Deriving gives the test a way to read the stored word, for which it uses no public getter.
  class zCUserDataReader : public zIPhysicObject {
   public:
    zPtr Read() const { return m_uUserData; }
  } object;
  EXPECT_EQ(object.Read(), 0u);
  // This value needs more than 32 bits, so storage cut to 32 bits would read back as 0x56789abc
  // and fail.
  const zPtr pointer = zPtr(0x123456789abcULL);
  object.SetUserData(pointer);
  EXPECT_EQ(object.Read(), pointer);
  object.ClearUserData();
  EXPECT_EQ(object.Read(), 0u);
}

TEST(zPhysicInterfaces, APointCastKeepsTheNearestFractionAndFailsWithoutHits) {
  zCHitListWorld world;
  zIStaticBox distant, close;
  // The nearer hit comes second, so code that simply kept the first report would fail.
  world.m_aHits = {{&distant, 0.7f, zCVec3()}, {&close, 0.3f, zCVec3()}};
  const zCVec3 start(10.0f, 0.0f, -20.0f), end(0.0f, 10.0f, 20.0f);
  zCVec3 point(1.0f, 2.0f, 3.0f);
  ASSERT_TRUE(zIPhysicWorld::RaycastPoint(world, 0, start, end, &point));
  // The point lies at the smallest fraction, 0.3: (7, 0, -14) from the start plus (0, 3, 6) from
  // the end gives (7, 3, -8).
  const zCVec3 expected = start * 0.7f + end * 0.3f;
  ExpectSameVec(point, expected.m_fX, expected.m_fY, expected.m_fZ);
  EXPECT_TRUE(zIPhysicWorld::RaycastPoint(world, 0, start, end, nullptr)) << "the point is optional";

  world.m_aHits.clear();
  // Set back to known values, so that the check after the miss proves the point was not written.
  point = zCVec3(1.0f, 2.0f, 3.0f);
  EXPECT_FALSE(zIPhysicWorld::RaycastPoint(world, 0, start, end, &point));
  ExpectSameVec(point, 1.0f, 2.0f, 3.0f);
}

TEST(zPhysicInterfaces, TheNearestHitIsTheFirstOfEqualFractionsAndNothingIsStoredWithoutOne) {
  zCHitListWorld world;
  zIPhysicCharacter first, second, farther;
  // A nearer hit must replace the held one, but an equal one must not: 0.5 replaces 0.8, then the
  // second 0.5 leaves the first in place.
  world.m_aHits = {{&farther, 0.8f, zCVec3(9.0f, 9.0f, 9.0f)},
                   {&first, 0.5f, zCVec3(1.0f, 2.0f, 3.0f)},
                   {&second, 0.5f, zCVec3(4.0f, 5.0f, 6.0f)}};
  zIPhysicObject* object = nullptr;
  zFloat fraction = -1.0f;
  zCVec3 vector;
  ASSERT_TRUE(zIPhysicWorld::RaycastNearest(world, 0, zCVec3(), zCVec3(0.0f, 0.0f, 1.0f), &object, &fraction, &vector));
  EXPECT_EQ(object, &first);
  EXPECT_EQ(fraction, 0.5f);
  ExpectSameVec(vector, 1.0f, 2.0f, 3.0f);  // not a rigid object: as reported
  // Each of the three results may be left out with a null pointer.
  EXPECT_TRUE(zIPhysicWorld::RaycastNearest(world, 0, zCVec3(), zCVec3(), nullptr, nullptr, nullptr));

  world.m_aHits.clear();
  // The three variables still hold the earlier answer, which shows that a miss overwrites none of
  // them.
  EXPECT_FALSE(zIPhysicWorld::RaycastNearest(world, 0, zCVec3(), zCVec3(), &object, &fraction, &vector));
  EXPECT_EQ(object, &first);
  EXPECT_EQ(fraction, 0.5f);
}

TEST(zPhysicInterfaces, ARigidHitTurnsTheVectorByTheRotationRowsOfItsTransform) {
  zCTurnedRigid rigid;
  // A quarter turn about the Y axis. The vector is weighed into the rows, x * row 0 + y * row 1 +
  // z * row 2, so (1, 0, 0) becomes row 0, (0, 0, -1). Using columns instead would give (0, 0, 1).
  rigid.m_m4Transform.SetRow(0, zCVec3(0.0f, 0.0f, -1.0f));
  rigid.m_m4Transform.SetRow(1, zCVec3(0.0f, 1.0f, 0.0f));
  rigid.m_m4Transform.SetRow(2, zCVec3(1.0f, 0.0f, 0.0f));
  rigid.m_m4Transform.SetRow(3, zCVec3(50.0f, 60.0f, 70.0f));  // no translation is applied
  const struct Case {
    zCVec3 reported;
    zCVec3 turned;
  } cases[] = {{zCVec3(1.0f, 0.0f, 0.0f), zCVec3(0.0f, 0.0f, -1.0f)},
               {zCVec3(0.0f, 0.0f, 1.0f), zCVec3(1.0f, 0.0f, 0.0f)}};
  for (const Case& c : cases) {
    zCHitListWorld world;
    world.m_aHits = {{&rigid, 0.25f, c.reported}};
    zCVec3 vector;
    ASSERT_TRUE(zIPhysicWorld::RaycastNearest(world, 0, zCVec3(), zCVec3(), nullptr, nullptr, &vector));
    ExpectSameVec(vector, c.turned.m_fX, c.turned.m_fY, c.turned.m_fZ);
  }
}

namespace {

// The world is a member, so the pointer handed to the scene stays good exactly as long as the
// context lives.
class zCListWorldContext : public zIPhysicSceneContext {
 public:
  zIPhysicWorld* GetPhysicWorld() override { return &m_oWorld; }
  zCHitListWorld m_oWorld;
};

// Unlike the test world, this writes to its log without a null check, so m_pLog has to be set
// before the scene's first update.
class zCPhysicLogGo : public zCGameObject {
 public:
  void Update(const zSTimePair*) override { m_pLog->push_back(std::string("go ") + m_sGoName.GetText()); }
  std::vector<std::string>* m_pLog = nullptr;
};

}  // namespace

TEST(zPhysicSceneContext, TheSceneKnowsTheWorldWhileAttachedAndItStepsOncePerFrameAfterTheObjects) {
  zPrepareGameClasses<>();
  std::vector<std::string> log;
  zSTestWorld world;
  zCPhysicLogGo* object = world.Add<zCPhysicLogGo>("A", 0);
  object->m_pLog = &log;
  object->m_bNeedsUpdate = true;
  zCListWorldContext context;
  context.m_oWorld.m_pLog = &log;

  EXPECT_EQ(world.scene.m_pPhysicWorld, nullptr);
  world.scene.AddContext(&context);
  EXPECT_EQ(world.scene.m_pPhysicWorld, &context.m_oWorld);
  EXPECT_EQ(context.GetScene(), &world.scene);

  world.scene.Start();
  // The time of 40 differs clearly from the scene's own clock, which two steps of 0.25 bring to
  // 0.5; that is the time the world must receive.
  const zSTimePair frame{0.25f, 40.0f};
  world.scene.Update(&frame);
  world.scene.Update(&frame);
  EXPECT_EQ(log, (std::vector<std::string>{"go A", "world", "go A", "world"}));
  EXPECT_EQ(context.m_oWorld.m_iUpdates, 2);
  EXPECT_EQ(context.m_oWorld.m_oLastTime.m_fDt, 0.25f);
  EXPECT_EQ(context.m_oWorld.m_oLastTime.m_fTime, 0.5f) << "the scene's time pair, not the engine's";
  world.scene.Stop();

  // Detaching clears the links on both sides. The context is also destroyed before the scene, so
  // it has to leave while both exist.
  world.scene.RemoveContext(&context);
  EXPECT_EQ(world.scene.m_pPhysicWorld, nullptr);
  EXPECT_EQ(context.GetScene(), nullptr);
}
