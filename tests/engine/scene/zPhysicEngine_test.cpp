/*
 * Checks the parts of zCPhysicEngine that can be seen without running a simulation step: how one
 * contact becomes two records, how objects join and leave the engine and its partition, and how
 * the enable flag, impulses and the freeze countdown act on a sphere. A fake partition hands the
 * engine counting proxies, so each test can read back what reached the partition side. Recording
 * shapes write into one shared list, which shows the order in which the two sides of a contact are
 * told. Where a partition is used, it is declared before the engine and the spheres, so it
 * outlives both.
 */
#include "engine/scene/zPhysicEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A partition that hands out proxies which count what they are told.
class CountingProxy : public zIPhysicProxy {
 public:
  // The box setters do nothing because the objects given a partition here are all spheres, whose
  // bounds arrive through SetSphere.
  void SetBox(const zCBox3&) override {}
  void SetOrientedBox(const zCOBox3&, const zCMatrix4&) override {}
  void SetSphere(const zCVec3& centre, zFloat radius) override {
    m_v3Centre = centre;
    m_fRadius = radius;
    ++m_iBoundsSet;
  }
  // Calls are counted rather than kept as a flag, so that a repeated Enable or Disable shows up as
  // a count of 2 instead of passing unnoticed.
  void Enable() override { ++m_iEnables; }
  void Disable() override { ++m_iDisables; }

  zCVec3 m_v3Centre;
  zFloat m_fRadius = 0.0f;
  int m_iBoundsSet = 0;
  int m_iEnables = 0;
  int m_iDisables = 0;
};

// Owns its proxies: m_vpLive lists those created and not yet destroyed, in order of creation, so
// index 0 belongs to the first object added.
class FakePartition : public zIPhysicPartition {
 public:
  // Frees whatever is still registered, for example when an ASSERT ends a test before its objects
  // were removed.
  ~FakePartition() override {
    for (CountingProxy* proxy : m_vpLive) delete proxy;
  }
  zIPhysicProxy* CreateProxy(zInt32 kind, zInt32) override {
    CountingProxy* proxy = new CountingProxy();
    proxy->m_iKind = kind;
    m_vpLive.push_back(proxy);
    return proxy;
  }
  void DestroyProxy(zIPhysicProxy* proxy) override {
    // The entry leaves the list before the delete; if it stayed, the destructor would delete the
    // same proxy a second time.
    std::erase(m_vpLive, proxy);
    ++m_iDestroyed;
    delete proxy;
  }
  // No test here casts a ray or sets a pair query, so there is nothing to hand out.
  zIPhysicQuery* CreateQuery() override { return nullptr; }
  void DestroyQuery(zIPhysicQuery*) override {}
  void Update() override {}

  std::vector<CountingProxy*> m_vpLive;
  int m_iDestroyed = 0;
};

// A static shape that keeps the records it is told of, and the order they came in.
class RecordingObject : public zIPhysicalObject {
 public:
  // The order list belongs to the test and is shared by its recorders; it has to outlive them, as
  // OnContact writes through the pointer without a null check.
  RecordingObject(std::string name, std::vector<std::string>* order) : m_sName(std::move(name)), m_pOrder(order) {}
  void OnContact(const zSPhysicContact& contact) override {
    // The base handler runs first, so recording adds to the default handling instead of replacing
    // it.
    zIPhysicalObject::OnContact(contact);
    m_vRecords.push_back(contact);
    m_pOrder->push_back(m_sName);
  }
  std::string m_sName;
  std::vector<std::string>* m_pOrder;
  std::vector<zSPhysicContact> m_vRecords;
};

// EXPECT_FLOAT_EQ allows a few units in the last place, which covers products such as -0.5 * 0.6,
// and it treats -0 and 0 as equal, which matters for the negated zero components below.
void ExpectVec(const zCVec3& v, zFloat x, zFloat y, zFloat z) {
  EXPECT_FLOAT_EQ(v.m_fX, x);
  EXPECT_FLOAT_EQ(v.m_fY, y);
  EXPECT_FLOAT_EQ(v.m_fZ, z);
}

}  // namespace

TEST(zPhysicEngine, AContactIsReportedToTheBodyFirstAndMirroredToTheOtherObject) {
  struct Case {
    zCVec3 normal;
    // Signed. B's correction is -depth times the normal and A's is the opposite: with -0.5 and
    // (0.6, 0, -0.8), B gets (0.3, 0, -0.4) and A gets (-0.3, 0, 0.4).
    zFloat depth;
  } cases[] = {
      // B gets (0, -0.02, 0); A gets the normal (0, -1, 0) and (0, 0.02, 0).
      {{0.0f, 1.0f, 0.0f}, 0.02f},
      {{0.6f, 0.0f, -0.8f}, -0.5f},
  };
  for (const Case& c : cases) {
    std::vector<std::string> order;
    RecordingObject a("A", &order);
    RecordingObject b("B", &order);
    const zCVec3 point(1.0f, 2.0f, 3.0f);
    zCPhysicEngine::ReportContact({0.25f, 7.0f}, c.normal, &a, point, &b, c.depth);

    EXPECT_EQ(order, (std::vector<std::string>{"B", "A"}));
    // These two checks must stop the test on failure, because the first element of each list is
    // read right after them.
    ASSERT_EQ(b.m_vRecords.size(), 1u);
    ASSERT_EQ(a.m_vRecords.size(), 1u);
    const zSPhysicContact& toB = b.m_vRecords[0];
    const zSPhysicContact& toA = a.m_vRecords[0];
    ExpectVec(toB.m_v3Normal, c.normal.m_fX, c.normal.m_fY, c.normal.m_fZ);
    ExpectVec(toB.m_v3Correction, -c.depth * c.normal.m_fX, -c.depth * c.normal.m_fY, -c.depth * c.normal.m_fZ);
    ExpectVec(toA.m_v3Normal, -c.normal.m_fX, -c.normal.m_fY, -c.normal.m_fZ);
    ExpectVec(toA.m_v3Correction, c.depth * c.normal.m_fX, c.depth * c.normal.m_fY, c.depth * c.normal.m_fZ);
    for (const zSPhysicContact* record : {&toA, &toB}) {
      ExpectVec(record->m_v3Point, 1.0f, 2.0f, 3.0f);
      EXPECT_EQ(record->m_oTime.m_fDt, 0.25f);
      EXPECT_EQ(record->m_oTime.m_fTime, 7.0f);
    }
    // Each record is written from its receiver's side, so self and other swap places together with
    // the signs, while point and time stay the same.
    EXPECT_EQ(toB.m_pSelf, &b);
    EXPECT_EQ(toB.m_pOther, &a);
    EXPECT_EQ(toA.m_pSelf, &a);
    EXPECT_EQ(toA.m_pOther, &b);
    EXPECT_TRUE(a.m_bHasContact && b.m_bHasContact);
  }
}

TEST(zPhysicEngine, AddingGivesAnActiveProxyWithTheBoundsAndRemovingTakesItBack) {
  FakePartition partition;
  zCPhysicEngine engine;
  engine.m_pPartition = &partition;
  zCDynamicSphere enabled;
  enabled.m_v3Position = zCVec3(1.0f, 2.0f, 3.0f);
  enabled.m_fRadius = 0.75f;
  // A limit of its own value lets the later check tell that joining copied it into the countdown.
  enabled.m_fFreezeTimeLimit = 4.0f;
  zCDynamicSphere disabled;
  disabled.m_bEnabled = false;

  engine.AddDynamicObject(&enabled);
  engine.AddDynamicObject(&disabled);
  ASSERT_EQ(engine.m_vpDynamicObjects.GetCount(), 2u);
  EXPECT_EQ(engine.m_vpDynamicObjects[0], &enabled);
  EXPECT_EQ(engine.m_vpDynamicObjects[1], &disabled);
  EXPECT_EQ(enabled.m_pEngine, &engine);
  EXPECT_FALSE(enabled.IsFrozen());
  // Joining refills the countdown from the limit, so a newly added object starts awake.
  EXPECT_EQ(enabled.m_fFreezeTimeLeft, 4.0f);

  ASSERT_EQ(partition.m_vpLive.size(), 2u);
  // This pointer is good until RemoveDynamicObject destroys the proxy; the checks that use it all
  // come before that call.
  CountingProxy* proxy = partition.m_vpLive[0];
  EXPECT_EQ(enabled.m_pProxy, proxy);
  EXPECT_EQ(proxy->m_pOwner, &enabled);
  EXPECT_EQ(proxy->m_iKind, zPHYSIC_DYNAMIC_SPHERE);
  ExpectVec(proxy->m_v3Centre, 1.0f, 2.0f, 3.0f);
  EXPECT_EQ(proxy->m_fRadius, 0.75f);
  EXPECT_EQ(proxy->m_iEnables, 1);
  EXPECT_EQ(partition.m_vpLive[1]->m_iEnables, 0) << "a disabled object's proxy stays inactive";

  // Taking out the first entry moves the second one down to index 0, so the list keeps no gap.
  engine.RemoveDynamicObject(&enabled);
  ASSERT_EQ(engine.m_vpDynamicObjects.GetCount(), 1u);
  EXPECT_EQ(engine.m_vpDynamicObjects[0], &disabled);
  EXPECT_EQ(partition.m_iDestroyed, 1);
  EXPECT_EQ(enabled.m_pProxy, nullptr);
  EXPECT_EQ(enabled.m_pEngine, nullptr);

  // An object that is not registered still loses its proxy and engine; the list stays.
  engine.RemoveDynamicObject(&enabled);
  EXPECT_EQ(engine.m_vpDynamicObjects.GetCount(), 1u);
  engine.RemoveDynamicObject(&disabled);
  EXPECT_EQ(engine.m_vpDynamicObjects.GetCount(), 0u);
  EXPECT_TRUE(partition.m_vpLive.empty());
}

TEST(zPhysicEngine, WithoutAPartitionObjectsJoinAndLeaveWithoutAProxy) {
  zCPhysicEngine engine;
  zCDynamicSphere sphere;
  engine.AddDynamicObject(&sphere);
  EXPECT_EQ(sphere.m_pEngine, &engine);
  EXPECT_EQ(sphere.m_pProxy, nullptr);
  // Both setters have news for a proxy, but m_pProxy is null here, so they have to cope without
  // one.
  sphere.SetEnabled(false);
  sphere.SetPosition(zCVec3(1.0f, 0.0f, 0.0f));
  engine.RemoveDynamicObject(&sphere);
  EXPECT_EQ(engine.m_vpDynamicObjects.GetCount(), 0u);
  EXPECT_EQ(sphere.m_pEngine, nullptr);
}

TEST(zPhysicEngine, ARemovedGrindBarLeavesTheListAndForgetsItsEngineEvenWhenNotListed) {
  zCPhysicEngine engine;
  zCGrindBar first, second, stranger;
  engine.AddGrindBar(&first);
  engine.AddGrindBar(&second);
  engine.RemoveGrindBar(&first);
  ASSERT_EQ(engine.m_vpGrindBars.GetCount(), 1u);
  EXPECT_EQ(engine.m_vpGrindBars[0], &second);
  EXPECT_EQ(first.m_pBarEngine, nullptr);
  EXPECT_EQ(second.m_pBarEngine, &engine);
  // The link is set by hand without adding the bar. Removal then finds no entry in the list, yet
  // must still clear the link and leave the listed bar alone.
  stranger.m_pBarEngine = &engine;
  engine.RemoveGrindBar(&stranger);
  EXPECT_EQ(engine.m_vpGrindBars.GetCount(), 1u);
  EXPECT_EQ(stranger.m_pBarEngine, nullptr);
}

TEST(zPhysicEngine, AnImpulseAddsItsShareOfTheMassToTheVelocityAndIdlingChangesNothing) {
  zCDynamicSphere sphere;
  sphere.m_fMass = 4.0f;
  sphere.SetVelocity(zCVec3(1.0f, 0.0f, 0.0f));
  // The impulse is divided by the mass: (2, -8, 0) / 4 = (0.5, -2, 0), added to (1, 0, 0) gives
  // (1.5, -2, 0).
  sphere.ApplyImpulse(zCVec3(2.0f, -8.0f, 0.0f));
  ExpectVec(sphere.GetVelocity(), 1.5f, -2.0f, 0.0f);
  sphere.SetPosition(zCVec3(3.0f, 4.0f, 5.0f));
  static_cast<zIDynamicObject&>(sphere).OnIdle();
  ExpectVec(sphere.GetVelocity(), 1.5f, -2.0f, 0.0f);
  ExpectVec(sphere.GetPosition(), 3.0f, 4.0f, 5.0f);
}

TEST(zPhysicEngine, OnlyAChangeOfTheEnableFlagReachesTheProxy) {
  FakePartition partition;
  zCPhysicEngine engine;
  engine.m_pPartition = &partition;
  zCDynamicSphere sphere;
  engine.AddDynamicObject(&sphere);
  CountingProxy* proxy = partition.m_vpLive[0];
  ASSERT_EQ(proxy->m_iEnables, 1);

  sphere.SetEnabled(false);
  sphere.SetEnabled(false);
  EXPECT_EQ(proxy->m_iDisables, 1) << "disabling twice deactivates the proxy once";
  EXPECT_FALSE(sphere.IsEnabled());
  sphere.SetEnabled(true);
  sphere.SetEnabled(true);
  // One activation comes from joining the engine and one from the first SetEnabled(true); the
  // repeated call adds none.
  EXPECT_EQ(proxy->m_iEnables, 2);
  // The sphere is destroyed before the engine, so it is taken out first and no dead pointer stays
  // in the list.
  engine.RemoveDynamicObject(&sphere);
}

TEST(zPhysicEngine, EnablingADynamicObjectWakesItEvenWhenItWasEnabled) {
  zCDynamicSphere sphere;
  sphere.m_fFreezeTimeLimit = 2.0f;
  // A negative countdown makes the sphere count as frozen. The flag is already true at this point,
  // so the refill below comes from the call itself and not from a change of the flag.
  sphere.m_fFreezeTimeLeft = -1.0f;
  ASSERT_TRUE(sphere.IsFrozen());
  sphere.SetEnabled(true);
  EXPECT_EQ(sphere.m_fFreezeTimeLeft, 2.0f);
  sphere.m_fFreezeTimeLeft = -1.0f;
  sphere.SetEnabled(false);
  EXPECT_TRUE(sphere.IsFrozen()) << "disabling leaves the countdown alone";
}

TEST(zPhysicEngine, ADynamicSphereIsPushedOutAlongItsNormalUntilItTouchesThePoint) {
  zCDynamicSphere sphere;
  sphere.m_fRadius = 1.0f;
  sphere.m_bIsFlying = true;
  std::vector<std::string> order;
  RecordingObject ground("ground", &order);
  // The sphere's centre is 0.25 above the contact point on the ground.
  sphere.m_v3Position = zCVec3(0.0f, 0.25f, 0.0f);
  // The sphere is passed as the second object, so the normal points towards it. Its new height is
  // that of the contact point plus the radius along the normal: 0 + 1 * 1 = 1.
  zCPhysicEngine::ReportContact({0.1f, 0.0f}, {0.0f, 1.0f, 0.0f}, &ground, {0.0f, 0.0f, 0.0f}, &sphere, 0.75f);
  ExpectVec(sphere.GetPosition(), 0.0f, 1.0f, 0.0f);
  EXPECT_FALSE(sphere.m_bIsFlying);
  EXPECT_TRUE(sphere.m_bHasContact);
  EXPECT_EQ(ground.m_vRecords.size(), 1u);
}
