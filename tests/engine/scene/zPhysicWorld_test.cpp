/*
 * Exercises the collision functions, the engine's update, raycasts, debug drawing and
 * serialization. The contact tests mostly call one Collide function directly and read the result
 * from listeners or from the body's new position, while the engine tests add bodies and let Update
 * move and collide them. Some engine tests run with the list partition and some without, since the
 * engine accepts both. The serialization tests build the registry first, then save a filled
 * object, load it into a fresh one and compare, also with cut and edited data.
 */
#include "engine/app/zGame.h"
#include "engine/scene/zPhysicEngine.h"
#include "../../common/math/zRecordingDrawer.h"
#include "../../zTestRegistry.h"
#include "../../zTestSerialize.h"
#include "zPhysicWorld.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The tolerance is absolute, so it also works where the expected value is 0 and the result carries
// a rounding error.
void ExpectVec(const zCVec3& v, zFloat x, zFloat y, zFloat z, zFloat tolerance = 1e-5f) {
  EXPECT_NEAR(v.m_fX, x, tolerance);
  EXPECT_NEAR(v.m_fY, y, tolerance);
  EXPECT_NEAR(v.m_fZ, z, tolerance);
}

// A sphere with no gravity, drag-free world defaults left to the engine.
struct Body : zCDynamicSphere {
  Body(zCVec3 at, zFloat radius) {
    m_v3Position = at;
    m_fRadius = radius;
    // Without gravity, a body's motion comes from its velocity, drag and contacts alone, which
    // keeps the expected numbers short.
    m_fGravityAffector = 0.0f;
    // Each body is its own group, so two of them collide until a test gives them a common one.
    m_pGroup = this;
  }
};

// Keeps every record a listener hears.
struct Listener {
  // Static, with the receiver passed as the first argument: target is the pointer that was given
  // to Bind, and it must be of the type cast to here.
  static void Hear(void* target, const zSPhysicContact& contact) {
    static_cast<Listener*>(target)->records.push_back(contact);
  }
  std::vector<zSPhysicContact> records;
};

// Records the static shape's contacts by binding a listener to it.
struct Heard {
  // The listener goes on the static shape and not on the body, because a bound listener takes over
  // a sphere's push-out and the body would then stay where it is.
  explicit Heard(zIPhysicalObject& object) { object.m_oContactListener.Bind(&listener, &Listener::Hear); }
  Listener listener;
};

// A box of half size 1 around the centre.
struct UnitBox : zCStaticOBox {
  explicit UnitBox(const zCVec3& centre) {
    // Row 3 of the transform is the translation; the box itself stays centred on its local origin.
    m_oBox.m_m4Transform.SetRow(3, centre);
    m_oBox.m_b3Box = zCBox3(zCVec3(-1.0f, -1.0f, -1.0f), zCVec3(1.0f, 1.0f, 1.0f));
  }
};

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Contacts

TEST(zPhysicContacts, TwoOverlappingSpheresMoveApartUnlessTheyShareAGroup) {
  for (const bool sameGroup : {false, true}) {
    zCPhysicEngine engine;
    Body a(zCVec3(0.0f, 0.0f, 0.0f), 1.0f);
    Body b(zCVec3(1.5f, 0.0f, 0.0f), 1.0f);
    if (sameGroup) b.m_pGroup = &a;
    engine.AddDynamicObject(&a);
    engine.AddDynamicObject(&b);
    engine.Update({0.1f, 0.0f});
    if (sameGroup) {
      ExpectVec(a.GetPosition(), 0.0f, 0.0f, 0.0f);
      ExpectVec(b.GetPosition(), 1.5f, 0.0f, 0.0f);
    } else {
      // The centres are 1.5 apart and the radii add up to 2. Each sphere gives way by half of the
      // overlap of 0.5, so they end exactly 2 apart.
      ExpectVec(a.GetPosition(), -0.25f, 0.0f, 0.0f);
      ExpectVec(b.GetPosition(), 1.75f, 0.0f, 0.0f);
    }
  }
}

// In each case the body's centre leaves no direction to push along: it lies on the other sphere's
// centre, in the middle of the box or on the cap plane. A normal taken from a zero distance could
// not be normalized, so +X is used instead.
TEST(zPhysicContacts, EveryDegenerateCaseReportsTheNormalAlongX) {
  struct Case {
    const char* name;
    // Takes the body as a parameter because each case gets a new one, and reports through the
    // second argument which object the record should name.
    std::function<void(zCDynamicSphere&, zIPhysicalObject*&)> collide;  // collides the body, names the other
    zFloat value;                                                      // x
  };
  zCDynamicSphere otherSphere;
  otherSphere.m_fRadius = 0.5f;
  otherSphere.m_v3Position = zCVec3(2.0f, 3.0f, 4.0f);
  zCStaticSphere staticSphere;
  staticSphere.m_v3Center = zCVec3(2.0f, 3.0f, 4.0f);
  staticSphere.m_fRadius = 1.5f;
  UnitBox box(zCVec3(2.0f, 3.0f, 4.0f));
  zCStaticOCylinder cylinder;
  // This counts on the cylinder's default top of 0.5: 2.5 + 0.5 = 3, the height of the body's
  // centre.
  cylinder.m_m4Transform.SetRow(3, zCVec3(2.0f, 3.0f - 0.5f, 4.0f));  // the top cap plane holds the centre
  const Case cases[] = {
      {"dynamic sphere", [&](zCDynamicSphere& b, zIPhysicalObject*& o) {
         o = &otherSphere;
         zCPhysicEngine::CollideDynamicDynamic(&otherSphere, {0.1f, 0.0f}, &b);
       }, (1.0f + 0.5f) / 2.0f},
      {"static sphere", [&](zCDynamicSphere& b, zIPhysicalObject*& o) {
         o = &staticSphere;
         zCPhysicEngine::CollideStaticSphere(&staticSphere, {0.1f, 0.0f}, &b);
       }, (1.0f + 1.5f) / 2.0f},
      {"box", [&](zCDynamicSphere& b, zIPhysicalObject*& o) {
         o = &box;
         zCPhysicEngine::CollideOBox(&b, &box, {0.1f, 0.0f});
       }, 1.0f},
      {"cylinder cap", [&](zCDynamicSphere& b, zIPhysicalObject*& o) {
         o = &cylinder;
         zCPhysicEngine::CollideOCylinder(&cylinder, {0.1f, 0.0f}, &b);
       }, 1.0f},
  };
  // The body is new for each case, but otherSphere is shared and has no listener, so the first
  // case pushes it away. Its position is therefore set again before the last check.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zCDynamicSphere body;
    body.m_fRadius = 1.0f;
    body.m_v3Position = zCVec3(2.0f, 3.0f, 4.0f);
    Listener heard;
    body.m_oContactListener.Bind(&heard, &Listener::Hear);
    zIPhysicalObject* other = nullptr;
    c.collide(body, other);
    ASSERT_EQ(heard.records.size(), 1u);
    ExpectVec(heard.records[0].m_v3Normal, 1.0f, 0.0f, 0.0f);
    // The value is half the sum of the radii for two spheres, 0.75 and 1.25 here, and the body's
    // own radius for the box and the cap.
    ExpectVec(heard.records[0].m_v3Correction, -c.value, 0.0f, 0.0f);
    EXPECT_EQ(heard.records[0].m_pOther, other);
  }

  // With the default response the body goes along +X by its radius, the other sphere along -X.
  otherSphere.m_v3Position = zCVec3(2.0f, 3.0f, 4.0f);
  zCDynamicSphere body;
  body.m_fRadius = 1.0f;
  body.m_v3Position = otherSphere.m_v3Position;
  zCPhysicEngine::CollideDynamicDynamic(&otherSphere, {0.1f, 0.0f}, &body);
  ExpectVec(body.GetPosition(), 3.0f, 3.0f, 4.0f);
  ExpectVec(otherSphere.GetPosition(), 1.5f, 3.0f, 4.0f);
}

TEST(zPhysicContacts, ABoxTouchedExactlyAtTheRadiusGivesNoContact) {
  UnitBox box(zCVec3(0.0f, 0.0f, 0.0f));
  Heard heard(box);
  zCDynamicSphere body;
  body.m_fRadius = 0.5f;
  // The nearest face is at x = 1, so the distance is 0.5, equal to the radius; contact needs a
  // smaller distance.
  body.m_v3Position = zCVec3(1.5f, 0.0f, 0.0f);
  zCPhysicEngine::CollideOBox(&body, &box, {0.1f, 0.0f});
  EXPECT_TRUE(heard.listener.records.empty());
  // Now the distance is 0.25 and x = 0.25 - 0.5 = -0.25. The body is pushed out until its centre
  // is one radius from the face, 1 + 0.5 = 1.5.
  body.m_v3Position = zCVec3(1.25f, 0.0f, 0.0f);
  zCPhysicEngine::CollideOBox(&body, &box, {0.1f, 0.0f});
  ASSERT_EQ(heard.listener.records.size(), 1u);
  ExpectVec(heard.listener.records[0].m_v3Normal, -1.0f, 0.0f, 0.0f);
  // The box hears x n with x = dist - r.
  ExpectVec(heard.listener.records[0].m_v3Correction, -0.25f, 0.0f, 0.0f);
  ExpectVec(body.GetPosition(), 1.5f, 0.0f, 0.0f);
}

TEST(zPhysicContacts, ACylinderIsMetOnItsSideAndOnItsCap) {
  struct Case {
    zCVec3 at;
    zCVec3 normal;
    zFloat value;
    zCVec3 after;
  } cases[] = {
      {{1.0f, 0.2f, 0.0f}, {1.0f, 0.0f, 0.0f}, -0.1f, {1.1f, 0.2f, 0.0f}},
      {{0.2f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, -0.1f, {0.2f, 1.1f, 0.0f}},
  };
  // The default cylinder has a radius of 0.5 and its top at 0.5. Both centres are 0.5 from the
  // surface they meet, so x = 0.5 - 0.6 = -0.1 and the body ends 0.6 away, at 1.1. The smaller
  // coordinate, 0.2, decides nothing but that the centre faces the side or the cap.
  for (const Case& c : cases) {
    zCStaticOCylinder cylinder;
    Heard heard(cylinder);
    zCDynamicSphere body;
    body.m_fRadius = 0.6f;
    body.m_v3Position = c.at;
    zCPhysicEngine::CollideOCylinder(&cylinder, {0.1f, 0.0f}, &body);
    ASSERT_EQ(heard.listener.records.size(), 1u);
    // The cylinder hears -n and +x n.
    ExpectVec(heard.listener.records[0].m_v3Normal, -c.normal.m_fX, -c.normal.m_fY, -c.normal.m_fZ);
    ExpectVec(heard.listener.records[0].m_v3Correction, c.value * c.normal.m_fX, c.value * c.normal.m_fY,
              c.value * c.normal.m_fZ);
    ExpectVec(body.GetPosition(), c.after.m_fX, c.after.m_fY, c.after.m_fZ);
  }
}

// A bar needs a segment with some length: one point, or two equal ones, give no contact even
// though the body is just 0.2 away. With a real segment the distance to the line decides, and a
// centre exactly on it falls back to the normal along X.
TEST(zPhysicContacts, GrindBars) {
  struct Case {
    const char* name;
    std::vector<zCVec3> points;
    zCVec3 at;
    bool contact;
    zCVec3 normal;
  } cases[] = {
      {"one point", {{0.0f, 0.0f, 0.0f}}, {0.0f, 0.2f, 0.0f}, false, {}},
      {"two equal points", {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}}, {0.0f, 0.2f, 0.0f}, false, {}},
      {"centre on the line", {{-2.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}}, {0.5f, 0.0f, 0.0f}, true, {1.0f, 0.0f, 0.0f}},
      {"above the bar", {{-2.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}}, {0.5f, 0.5f, 0.0f}, true, {0.0f, 1.0f, 0.0f}},
      {"out of reach", {{-2.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}}, {0.5f, 1.5f, 0.0f}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zCGrindBar bar;
    for (const zCVec3& p : c.points) bar.m_oLine.AddPoint(p);
    // The bar's box is derived from its line and does not follow AddPoint by itself here, so it is
    // brought up to date after the last point.
    bar.UpdateBox();
    bar.m_bCollisionnable = false;  // not looked at
    Heard heard(bar);
    zCDynamicSphere body;
    body.m_fRadius = 1.0f;
    body.m_v3Position = c.at;
    zCPhysicEngine::CollideGrindBar(&bar, {0.1f, 0.0f}, &body);
    ASSERT_EQ(heard.listener.records.size(), c.contact ? 1u : 0u);
    // The bar hears the contact from its own side, so the body's normal arrives negated.
    if (c.contact) ExpectVec(heard.listener.records[0].m_v3Normal, -c.normal.m_fX, -c.normal.m_fY, -c.normal.m_fZ);
  }
}

TEST(zPhysicContacts, AListenerTakesOverTheSpheresResponseAndIsCopied) {
  zCDynamicSphere body;
  body.m_fRadius = 1.0f;
  body.m_bIsFlying = true;
  Listener heard;
  body.m_oContactListener.Bind(&heard, &Listener::Hear);
  zCStaticSphere ground;
  ground.m_v3Center = zCVec3(0.0f, -1.0f, 0.0f);
  zCPhysicEngine::CollideStaticSphere(&ground, {0.1f, 0.0f}, &body);
  // The sphere overlaps the ground but is not moved, because the listener replaces the push-out.
  // The flying flag is cleared all the same.
  ExpectVec(body.GetPosition(), 0.0f, 0.0f, 0.0f);
  EXPECT_FALSE(body.m_bIsFlying);
  ASSERT_EQ(heard.records.size(), 1u);
  EXPECT_EQ(heard.records[0].m_pSelf, &body);

  zCDynamicSphere copy;
  copy.CopyFrom(body);
  EXPECT_TRUE(copy.m_oContactListener.IsBound());
  // The copied binding still names the same Listener object, so a contact given to the copy adds a
  // second record to the same list. That object has to outlive the copy's contacts too.
  copy.OnContact(heard.records[0]);
  EXPECT_EQ(heard.records.size(), 2u);
}

TEST(zPhysicContacts, TheSurfaceResponseTakesTheBounceAndTheAdhesion) {
  zCDynamicSphere body;
  body.m_oSurface = {0.25f, 1.0f};
  zCStaticSphere other;
  // Both surfaces take part: the two bounces of 0.25 give the 0.5 used below, and the adhesions 1
  // and 0.5 give 0.5.
  other.m_oSurface = {0.25f, 0.5f};
  body.m_v3Velocity = zCVec3(2.0f, -4.0f, 0.0f);
  // The velocity of -4 along this normal means the body is moving into the surface, which is what
  // makes the response apply.
  zSPhysicContact contact{{0.0f, 1.0f, 0.0f}, {}, {}, {0.2f, 0.0f}, &body, &other};
  zIDynamicObject::ApplySurfaceResponse(contact, body);
  // a = 0.2 x 0.5; bounce 0.5: tangent (2, 0, 0) x 0.9, normal -(0, -4, 0) x 0.5.
  ExpectVec(body.GetVelocity(), 1.8f, 2.0f, 0.0f);
  body.m_v3Velocity = zCVec3(0.0f, 1.0f, 0.0f);
  zIDynamicObject::ApplySurfaceResponse(contact, body);
  // Moving away is left alone.
  ExpectVec(body.GetVelocity(), 0.0f, 1.0f, 0.0f);
}

// ---------------------------------------------------------------------------------------------------
// Engine

namespace {

// Counts the sub-steps of one body's update through its moves.
struct SteppingSphere : Body {
  SteppingSphere() : Body(zCVec3(), 1.0f) {}
  void SetPosition(const zCVec3& position) override {
    // The length is taken before the base call stores the new position; afterwards the distance
    // would be 0.
    steps.push_back(zCVec3::Distance(position, m_v3Position));
    Body::SetPosition(position);
  }
  std::vector<zFloat> steps;
};

}  // namespace

// With radius 1 a sub-step is 0.95 long. At speed 10 for 0.5 the path of 5 takes five such steps
// and a last one of 0.25. At speed 1000 the step time is worked out from the clamped 100, 0.95 /
// 100 = 0.0095, but the body moves with its real velocity: ten steps of 9.5 and a rest of 0.005 *
// 1000 = 5.
TEST(zPhysicEngine, SubStepsAreAtMostNinetyFivePercentOfTheRadiusWithTheSpeedClampedTo100) {
  struct Case {
    zFloat speed;
    zFloat dt;
    zSize steps;
    zFloat step;
    zFloat last;
    zFloat displacement;
  } cases[] = {
      {10.0f, 0.5f, 6, 0.95f, 0.25f, 5.0f},
      {1000.0f, 0.1f, 11, 9.5f, 5.0f, 100.0f},
      {0.0f, 0.5f, 0, 0.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    zCPhysicEngine engine;
    // Drag would slow the body between sub-steps, and the step lengths would no longer be equal.
    engine.m_fDragFactor = 0.0f;
    SteppingSphere body;
    // No speed lies below a negative limit, so the body cannot freeze during the test.
    body.m_fFreezeSpeedLimit = -3.0f;
    body.m_v3Velocity = zCVec3(c.speed, 0.0f, 0.0f);
    engine.AddDynamicObject(&body);
    engine.Update({c.dt, 3.0f});
    ASSERT_EQ(body.steps.size(), c.steps);
    // The body at rest makes no move at all; leaving here keeps back() from being called on an
    // empty vector.
    if (c.steps == 0) continue;
    // Checks each step but the last, which is shorter because it takes the time left over. Writing
    // i + 1 avoids steps - 1, which would wrap around for an unsigned 0.
    for (zSize i = 0; i + 1 < c.steps; ++i) EXPECT_NEAR(body.steps[i], c.step, 1e-4f);
    EXPECT_NEAR(body.steps.back(), c.last, 1e-3f);
    EXPECT_NEAR(body.GetPosition().m_fX, c.displacement, 1e-3f);
    EXPECT_EQ(body.GetVelocity().m_fX, c.speed) << "the clamp leaves the velocity alone";
  }
}

// The bodies overlap and one has a velocity, so both a move and a contact would be noticed.
// Neither may happen for a zero or a negative time step.
TEST(zPhysicEngine, NothingMovesWithoutTime) {
  for (const zFloat dt : {0.0f, -0.5f}) {
    zCPhysicEngine engine;
    Body a(zCVec3(0.0f, 0.0f, 0.0f), 1.0f);
    Body b(zCVec3(1.0f, 0.0f, 0.0f), 1.0f);
    a.m_v3Velocity = zCVec3(1.0f, 0.0f, 0.0f);
    engine.AddDynamicObject(&a);
    engine.AddDynamicObject(&b);
    engine.Update({dt, 0.0f});
    ExpectVec(a.GetPosition(), 0.0f, 0.0f, 0.0f);
    EXPECT_FALSE(a.m_bHasContact || b.m_bHasContact);
  }
}

TEST(zPhysicEngine, ARestingBodyFreezesAndWakesWhenPushed) {
  zCPhysicEngine engine;
  engine.m_fDragFactor = 0.0f;
  Body body(zCVec3(), 1.0f);
  engine.AddDynamicObject(&body);
  // A body at rest uses up the default countdown of 3 in six updates of 0.5, so it is still awake
  // before the sixth and frozen after it.
  for (int update = 1; update <= 6; ++update) {
    EXPECT_FALSE(body.IsFrozen()) << update;
    engine.Update({0.5f, 0.0f});
  }
  EXPECT_TRUE(body.IsFrozen());
  // Setting a velocity has to wake the body; otherwise the next update would skip it and it would
  // not cover the 1 * 0.5 = 0.5 checked below.
  body.SetVelocity(zCVec3(1.0f, 0.0f, 0.0f));
  engine.Update({0.5f, 0.0f});
  ExpectVec(body.GetPosition(), 0.5f, 0.0f, 0.0f);
  // Moving faster than the freeze limit puts the countdown back to its full length.
  EXPECT_EQ(body.m_fFreezeTimeLeft, 3.0f);

  Body never(zCVec3(100.0f, 0.0f, 0.0f), 1.0f);
  // A negative speed limit turns freezing off, since no speed is below it. The 20 updates cover 10
  // units of time, well past the countdown of 3.
  never.m_fFreezeSpeedLimit = -3.0f;
  engine.AddDynamicObject(&never);
  for (int update = 0; update < 20; ++update) engine.Update({0.5f, 0.0f});
  EXPECT_FALSE(never.IsFrozen());
}

TEST(zPhysicEngine, GravityDragAndMass) {
  zCPhysicEngine engine;
  Body floating(zCVec3(), 1.0f);
  // Keeps freezing out of the picture, so that the unchanged velocity is owed to the gravity
  // affector alone.
  floating.m_fFreezeSpeedLimit = -3.0f;
  floating.m_v3Velocity = zCVec3(0.0f, 0.5f, 0.0f);
  engine.m_fDragFactor = 0.0f;
  engine.AddDynamicObject(&floating);
  engine.Update({0.1f, 0.0f});
  EXPECT_EQ(floating.GetVelocity().m_fY, 0.5f) << "gravity affector 0";

  // Drag: one sub-step of 0.1 at speed 2 with factor 0.5 changes the velocity by -0.2 v / mass.
  for (const zFloat mass : {1.0f, 2.0f}) {
    zCPhysicEngine dragging;
    dragging.m_fDragFactor = 0.5f;
    // The body reads the drag factor from the engine it has joined, which is why it is added even
    // though Move is called on it directly.
    Body body(zCVec3(), 1.0f);
    body.m_fMass = mass;
    body.m_v3Velocity = zCVec3(2.0f, 0.0f, 0.0f);
    dragging.AddDynamicObject(&body);
    body.Move({0.1f, 0.0f});
    // With mass 1 the speed falls from 2 to 1.8 and the body moves 0.18; with mass 2 it falls to
    // 1.9 and the body moves 0.19. The path is shorter than 0.95, so one sub-step covers it.
    EXPECT_NEAR(body.GetVelocity().m_fX, 2.0f - 0.2f / mass, 1e-6f);
    EXPECT_NEAR(body.GetPosition().m_fX, body.GetVelocity().m_fX * 0.1f, 1e-6f) << "moved after the drag";
  }
}

TEST(zPhysicEngine, TheEnableStackStopsTheBodiesButNotThePartition) {
  zCListPartition partition;
  zCPhysicEngine engine;
  engine.m_pPartition = &partition;
  Body body(zCVec3(), 1.0f);
  body.m_v3Velocity = zCVec3(1.0f, 0.0f, 0.0f);
  engine.AddDynamicObject(&body);
  // While the last entry is 0 the engine leaves its bodies alone, but it still updates the
  // partition, which the counter shows. Taking the entry off brings back the state from before, so
  // callers can nest such pauses.
  engine.m_abEnableStack.Append(0);
  engine.Update({0.5f, 0.0f});
  EXPECT_EQ(partition.m_iUpdates, 1);
  ExpectVec(body.GetPosition(), 0.0f, 0.0f, 0.0f);
  engine.m_abEnableStack.RemoveAt(engine.m_abEnableStack.GetCount() - 1);
  engine.Update({0.5f, 0.0f});
  EXPECT_EQ(partition.m_iUpdates, 2);
  EXPECT_GT(body.GetPosition().m_fX, 0.0f);
  engine.RemoveDynamicObject(&body);
}

TEST(zPhysicEngine, ABodyWithoutRadiusFinishesItsUpdateInOneStep) {
  zCPhysicEngine engine;
  engine.m_fDragFactor = 0.0f;
  // With radius 0 a sub-step of 95 percent of the radius has no length, and a loop built on it
  // would not advance. The whole time has to be used in one step instead: 2 * 0.5 = 1.
  Body body(zCVec3(), 0.0f);
  body.m_v3Velocity = zCVec3(2.0f, 0.0f, 0.0f);
  engine.AddDynamicObject(&body);
  engine.Update({0.5f, 0.0f});
  ExpectVec(body.GetPosition(), 1.0f, 0.0f, 0.0f);
}

// The engine finds pairs either through m_pPairQuery or, when that is null, by going through its
// own lists. Both ways must lead to the same contacts and positions.
TEST(zPhysicEngine, ThePairQueryAndTheListsFindTheSameContacts) {
  for (const bool withQuery : {false, true}) {
    SCOPED_TRACE(withQuery);
    zCListPartition partition;
    zCPhysicEngine engine;
    engine.m_pPartition = &partition;
    // The query stays the partition's property and is freed with it, after the engine that points
    // to it is gone.
    zIPhysicQuery* query = partition.CreateQuery();
    if (withQuery) engine.m_pPairQuery = query;
    Body body(zCVec3(0.0f, 0.0f, 0.0f), 1.0f);
    UnitBox box(zCVec3(1.5f, 0.0f, 0.0f));
    zCStaticSphere far;
    far.m_v3Center = zCVec3(10.0f, 0.0f, 0.0f);
    engine.AddDynamicObject(&body);
    engine.AddOBox(&box);
    engine.AddStaticSphere(&far);
    engine.Update({0.1f, 0.0f});
    EXPECT_TRUE(box.m_bHasContact);
    EXPECT_FALSE(far.m_bHasContact);
    // The box's near face is at x = 0.5, so the body is pushed back until its centre is one radius
    // away: 0.5 - 1 = -0.5.
    ExpectVec(body.GetPosition(), -0.5f, 0.0f, 0.0f);
    // Static shapes get proxies too. Each has to be handed back while the partition is alive, and
    // the empty proxy list below shows that none is left behind.
    engine.RemoveOBox(&box);
    engine.RemoveStaticSphere(&far);
    engine.RemoveDynamicObject(&body);
    EXPECT_TRUE(partition.m_vProxies.empty());
    EXPECT_EQ(box.m_pEngine, nullptr);
  }
}

TEST(zPhysicEngine, ABodyDisabledByItsContactStopsMeetingCandidates) {
  // The body's listener disables it at its first contact: the second sphere is never tested, and
  // the first still hears its own record after the body's.
  struct Disabler {
    // The target is the body itself, as passed to Bind, so the flag changes in the middle of the
    // engine's walk over the candidates.
    static void Hear(void* target, const zSPhysicContact& contact) {
      static_cast<zIPhysicalObject*>(target)->SetEnabled(false);
    }
  };
  zCPhysicEngine engine;
  Body body(zCVec3(), 1.0f);
  body.m_oContactListener.Bind(&body, &Disabler::Hear);
  zCStaticSphere first;
  zCStaticSphere second;
  first.m_v3Center = zCVec3(1.0f, 0.0f, 0.0f);
  second.m_v3Center = zCVec3(-1.0f, 0.0f, 0.0f);
  engine.AddDynamicObject(&body);
  // Without a pair query the static spheres are met in the order they were added. Both overlap the
  // body, so a missing contact on the second one can come only from the disabling.
  engine.AddStaticSphere(&first);
  engine.AddStaticSphere(&second);
  engine.Update({0.1f, 0.0f});
  EXPECT_TRUE(first.m_bHasContact);
  EXPECT_FALSE(second.m_bHasContact);
  EXPECT_FALSE(body.m_bEnabled);
}

TEST(zPhysicEngine, ADefaultGameHasNoPhysicEngine) {
  struct Game : zIGame {
  } game;
  EXPECT_EQ(game.GetPhysicEngine(), nullptr);
}

// ---------------------------------------------------------------------------------------------------
// Raycasts

TEST(zPhysicRaycast, OnlyTheNearestBoxIsHit) {
  zCListPartition partition;
  zCPhysicEngine engine;
  engine.m_pPartition = &partition;
  UnitBox nearBox(zCVec3(0.0f, 0.0f, -4.0f));
  UnitBox farBox(zCVec3(0.0f, 0.0f, 4.0f));
  // Scaled by its matrix: a half size of 1 and rows of length 2 put its faces at 2 from the
  // centre. On a ray from -10 to 10 that is a hit after 8 of 20, t = 0.4.
  zCStaticOBox scaled;
  scaled.m_oBox.m_m4Transform.SetRow(0, zCVec3(2.0f, 0.0f, 0.0f));
  scaled.m_oBox.m_m4Transform.SetRow(1, zCVec3(0.0f, 2.0f, 0.0f));
  scaled.m_oBox.m_m4Transform.SetRow(2, zCVec3(0.0f, 0.0f, 2.0f));
  scaled.m_oBox.m_m4Transform.SetRow(3, zCVec3(20.0f, 0.0f, 0.0f));
  scaled.m_oBox.m_b3Box = zCBox3(zCVec3(-1.0f, -1.0f, -1.0f), zCVec3(1.0f, 1.0f, 1.0f));
  zCStaticSphere sphere;
  sphere.m_v3Center = zCVec3(-20.0f, 0.0f, 0.0f);
  zCStaticOCylinder cylinder;
  cylinder.SetPosition(zCVec3(-20.0f, 0.0f, 5.0f));
  Body dynamic(zCVec3(-20.0f, 0.0f, -5.0f), 1.0f);
  // The farther box is added first, so the answer cannot come from the order of adding.
  engine.AddOBox(&farBox);
  engine.AddOBox(&nearBox);
  engine.AddOBox(&scaled);
  engine.AddStaticSphere(&sphere);
  engine.AddOCylinder(&cylinder);
  engine.AddDynamicObject(&dynamic);

  struct Case {
    zCVec3 from, to;
    zCStaticOBox* hit;
    // Fraction of the ray at the entry face. The near box begins at z = -5, so 5 / 20 = 0.25. A
    // ray that starts inside a box gives 0, and a miss leaves the caller's value as it was.
    zFloat t;
  } cases[] = {
      {{0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, 10.0f}, &nearBox, 0.25f},
      {{0.0f, 0.0f, 10.0f}, {0.0f, 0.0f, -10.0f}, &farBox, 0.25f},
      {{0.0f, 0.0f, -4.5f}, {0.0f, 0.0f, 10.0f}, &nearBox, 0.0f},
      {{20.0f, 0.0f, -10.0f}, {20.0f, 0.0f, 10.0f}, &scaled, 0.4f},
      {{5.0f, 0.0f, -10.0f}, {5.0f, 0.0f, 10.0f}, nullptr, -7.0f},
      {{-20.0f, 0.0f, -10.0f}, {-20.0f, 0.0f, 10.0f}, nullptr, -7.0f},
  };
  // The last ray runs through the sphere, the cylinder and the dynamic body and still hits
  // nothing, since just boxes are looked at. RaycastOnce makes a proxy and a query for one cast
  // and destroys both: with six objects registered, the query goes while seven proxies exist.
  for (const Case& c : cases) {
    // A value no hit can produce, so a miss that wrote a fraction would be noticed.
    zFloat t = -7.0f;
    EXPECT_EQ(zCPhysicEngine::RaycastOnce(engine, c.from, c.to, &t), c.hit);
    EXPECT_NEAR(t, c.t, 1e-5f);
  }
  // The query goes before the proxy.
  EXPECT_EQ(partition.m_iProxiesAtQueryDestroy, 7);

  // A ray that is kept for several casts brings its own proxy and query. They are left to the
  // partition, which frees them at its end.
  zSPhysicRay ray{partition.CreateProxy(zPHYSIC_RAY, 0), partition.CreateQuery()};
  zFloat t = 0.0f;
  EXPECT_EQ(engine.Raycast(ray, {0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, 10.0f}, &t), &nearBox);
  EXPECT_FLOAT_EQ(t, 0.25f);

  // Without a partition there is nothing to create a ray's proxy and query from, so the cast
  // reports no hit.
  zCPhysicEngine bare;
  EXPECT_EQ(zCPhysicEngine::RaycastOnce(bare, {0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, 10.0f}, &t), nullptr);
  for (zCStaticOBox* box : std::initializer_list<zCStaticOBox*>{&farBox, &nearBox, &scaled}) engine.RemoveOBox(box);
  engine.RemoveStaticSphere(&sphere);
  engine.RemoveOCylinder(&cylinder);
  engine.RemoveDynamicObject(&dynamic);
}

// ---------------------------------------------------------------------------------------------------
// Debug drawing

TEST(zPhysicDebugDraw, ObjectsDrawInTheirColourOrByTheirFreezeState) {
  zCPhysicEngine engine;
  // With this on, spheres are drawn by freeze state instead of in their own colour.
  engine.m_bObjectsImRDraw = true;
  Body active(zCVec3(), 1.0f);
  Body frozen(zCVec3(), 1.0f);
  Body disabled(zCVec3(), 1.0f);
  disabled.m_bEnabled = false;
  UnitBox box{zCVec3()};
  box.m_cImColor = zCColor(1.0f, 0.0f, 0.0f, 1.0f);
  zCGrindBar bar;
  for (Body* body : {&active, &frozen, &disabled}) engine.AddDynamicObject(body);
  engine.AddOBox(&box);
  engine.AddGrindBar(&bar);
  // Set after adding, because joining the engine refills the countdown and would wake the sphere
  // again.
  frozen.m_fFreezeTimeLeft = -1.0f;

  zCRecordingDrawer drawer;
  engine.DebugDraw(drawer);
  ASSERT_EQ(drawer.Count("Sphere"), 2u) << "a disabled object draws nothing, bars never";
  // Green marks the sphere that is awake and cyan the frozen one. The box, drawn after the
  // spheres, keeps its own red.
  EXPECT_EQ(drawer.calls[0].colour, zCColor(0.0f, 1.0f, 0.0f, 1.0f));
  EXPECT_EQ(drawer.calls[1].colour, zCColor(0.0f, 1.0f, 1.0f, 1.0f));
  EXPECT_EQ(drawer.calls.back().colour, zCColor(1.0f, 0.0f, 0.0f, 1.0f));

  // Without the state colours the sphere falls back to its own colour, which is white here as the
  // test did not set one.
  engine.SetStateImRDraw(false);
  drawer.calls.clear();
  active.DebugDraw(drawer);
  ASSERT_EQ(drawer.calls.size(), 1u);
  EXPECT_EQ(drawer.calls[0].colour, zCColor(1.0f, 1.0f, 1.0f, 1.0f));

  // This switch stops the engine's drawing as a whole, whatever the objects' own settings are.
  engine.m_bImRDraw = false;
  drawer.calls.clear();
  engine.DebugDraw(drawer);
  EXPECT_TRUE(drawer.calls.empty());
}

// ---------------------------------------------------------------------------------------------------
// Serialization

namespace {

// Each serialization test calls this before it saves or loads, so the tests do not depend on the
// order in which they run.
void BuildRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable),    Z_META_ANNOUNCE(zIPhysicalObject), Z_META_ANNOUNCE(zIDynamicObject),
      Z_META_ANNOUNCE(zCDynamicSphere),   Z_META_ANNOUNCE(zCBloc),           Z_META_ANNOUNCE(zCGrindBar),
      Z_META_ANNOUNCE(zCStaticOBox),      Z_META_ANNOUNCE(zCStaticOCylinder), Z_META_ANNOUNCE(zIStaticObject),
      Z_META_ANNOUNCE(zCStaticSphere),    Z_META_ANNOUNCE(zCPhysicEngine),
  };
  zBuildTestRegistry(kRows);
}

// Saves with or without the state pass. The string is only a container for bytes: its length is
// given explicitly, so zero bytes inside the data do not cut it short.
std::string SaveBinary(zISerializable& object, bool statePass) {
  zCMemoryStream stream;
  zCBinarySaver saver;
  saver.m_bFlag2 = statePass;
  EXPECT_TRUE(saver.Open(stream) && saver.SerializeRoot(&object, "Root"));
  // The saver is closed before the stream is read, so that the data is complete.
  saver.CloseFile();
  return std::string(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize());
}

bool LoadBinary(zISerializable& object, const std::string& bytes, bool statePass) {
  zCMemoryStream stream;
  stream.Write(bytes.data(), zUInt32(bytes.size()));
  // Writing leaves the position at the end, and a loader started there would find nothing to read.
  stream.Rewind();
  zCBinaryLoader loader;
  loader.m_bFlag2 = statePass;
  // The root is read only if the header was accepted. The flag has to match the one used for
  // saving, or the loader would expect other members than were written.
  return loader.Open(stream) && loader.SerializeRoot(&object, "Root");
}

// The data-pass members every body saves.
void SetBase(zIPhysicalObject& object) {
  // The fractions used are sums of powers of two, so they come back exactly from text as well and
  // can be compared with EXPECT_EQ.
  object.m_oSurface = {0.125f, 0.75f};
  object.m_bEnabled = false;
  object.m_cImColor = zCColor(0.5f, 0.25f, 1.0f, 0.75f);
  object.m_uFlags = 0x2a;
}

void ExpectBase(const zIPhysicalObject& a, const zIPhysicalObject& b) {
  EXPECT_EQ(a.m_oSurface.m_fBounce, b.m_oSurface.m_fBounce);
  EXPECT_EQ(a.m_oSurface.m_fAdhesion, b.m_oSurface.m_fAdhesion);
  EXPECT_EQ(a.m_bEnabled, b.m_bEnabled);
  EXPECT_EQ(a.m_cImColor, b.m_cImColor);
  EXPECT_EQ(a.m_uFlags, b.m_uFlags);
}

// One body class: a filled object, a fresh one, and the comparison of what its class saves.
struct BodyCase {
  const char* name;
  // Returns a new object that the caller owns; the tests put it straight into a unique_ptr.
  std::function<zIPhysicalObject*()> make;
  std::function<void(zIPhysicalObject&)> fill;
  std::function<void(const zIPhysicalObject&, const zIPhysicalObject&)> expectSame;
};

// The lambdas cast to their own class without a check, so fill and expectSame may be given only
// objects from the make of the same row.
std::vector<BodyCase> BodyCases() {
  return {
      {"dynamic sphere", [] { return new zCDynamicSphere(); },
       [](zIPhysicalObject& o) {
         auto& s = static_cast<zCDynamicSphere&>(o);
         SetBase(s);
         s.m_fMass = 2.5f;
         s.m_fGravityAffector = 0.5f;
         s.m_fFluidFriction = 0.25f;
         s.m_fFreezeSpeedLimit = -3.0f;
         s.m_fFreezeTimeLimit = 7.0f;
         s.m_v3Position = zCVec3(1.0f, 2.0f, 3.0f);
         s.m_fRadius = 1.5f;
       },
       [](const zIPhysicalObject& a, const zIPhysicalObject& b) {
         ExpectBase(a, b);
         auto& x = static_cast<const zCDynamicSphere&>(a);
         auto& y = static_cast<const zCDynamicSphere&>(b);
         EXPECT_EQ(x.m_fMass, y.m_fMass);
         EXPECT_EQ(x.m_fGravityAffector, y.m_fGravityAffector);
         EXPECT_EQ(x.m_fFluidFriction, y.m_fFluidFriction);
         EXPECT_EQ(x.m_fFreezeSpeedLimit, y.m_fFreezeSpeedLimit);
         EXPECT_EQ(x.m_fFreezeTimeLimit, y.m_fFreezeTimeLimit);
         EXPECT_EQ(x.m_v3Position, y.m_v3Position);
         EXPECT_EQ(x.m_fRadius, y.m_fRadius);
       }},
      {"static sphere", [] { return new zCStaticSphere(); },
       [](zIPhysicalObject& o) {
         auto& s = static_cast<zCStaticSphere&>(o);
         SetBase(s);
         s.m_v3Center = zCVec3(-1.0f, 2.0f, 0.5f);
         s.m_fRadius = 3.0f;
       },
       [](const zIPhysicalObject& a, const zIPhysicalObject& b) {
         ExpectBase(a, b);
         EXPECT_EQ(static_cast<const zCStaticSphere&>(a).m_v3Center, static_cast<const zCStaticSphere&>(b).m_v3Center);
         EXPECT_EQ(static_cast<const zCStaticSphere&>(a).m_fRadius, static_cast<const zCStaticSphere&>(b).m_fRadius);
       }},
      {"oriented box", [] { return new zCStaticOBox(); },
       [](zIPhysicalObject& o) {
         auto& s = static_cast<zCStaticOBox&>(o);
         SetBase(s);
         s.m_oBox.m_m4Transform.SetRow(0, zCVec3(0.0f, 1.0f, 0.0f));
         s.m_oBox.m_m4Transform.SetRow(3, zCVec3(4.0f, 5.0f, 6.0f));
         s.m_oBox.m_b3Box = zCBox3(zCVec3(-1.0f, -2.0f, -3.0f), zCVec3(1.0f, 2.0f, 3.0f));
       },
       [](const zIPhysicalObject& a, const zIPhysicalObject& b) {
         ExpectBase(a, b);
         auto& x = static_cast<const zCStaticOBox&>(a).m_oBox;
         auto& y = static_cast<const zCStaticOBox&>(b).m_oBox;
         // All sixteen elements are compared, so a saved transform that lost its translation or a
         // single row would fail.
         for (int i = 0; i < 16; ++i) EXPECT_EQ(x.m_m4Transform[i], y.m_m4Transform[i]);
         EXPECT_EQ(x.m_b3Box, y.m_b3Box);
       }},
      {"oriented cylinder", [] { return new zCStaticOCylinder(); },
       [](zIPhysicalObject& o) {
         auto& s = static_cast<zCStaticOCylinder&>(o);
         SetBase(s);
         s.SetPosition(zCVec3(1.0f, 1.0f, 1.0f));
         s.m_fRadius = 2.0f;
         s.m_fTop = 3.0f;
         s.m_fBottom = -1.0f;
       },
       [](const zIPhysicalObject& a, const zIPhysicalObject& b) {
         ExpectBase(a, b);
         auto& x = static_cast<const zCStaticOCylinder&>(a);
         auto& y = static_cast<const zCStaticOCylinder&>(b);
         for (int i = 0; i < 16; ++i) EXPECT_EQ(x.m_m4Transform[i], y.m_m4Transform[i]);
         EXPECT_EQ(x.m_fRadius, y.m_fRadius);
         EXPECT_EQ(x.m_fTop, y.m_fTop);
         EXPECT_EQ(x.m_fBottom, y.m_fBottom);
       }},
      {"grind bar", [] { return new zCGrindBar(); },
       [](zIPhysicalObject& o) {
         // This case sets and compares the bar's own members and leaves the shared base members
         // out.
         auto& s = static_cast<zCGrindBar&>(o);
         s.m_eGrindType = 3;
         s.m_bCollisionnable = false;
         s.m_oLine.AddPoint(zCVec3(0.0f, 1.0f, 0.0f));
         s.m_oLine.AddPoint(zCVec3(4.0f, 1.0f, -2.0f));
         // The saved box has to match the saved line, since the comparison expects the loaded
         // bar's box to follow from its line.
         s.UpdateBox();
       },
       [](const zIPhysicalObject& a, const zIPhysicalObject& b) {
         auto& x = static_cast<const zCGrindBar&>(a);
         auto& y = static_cast<const zCGrindBar&>(b);
         EXPECT_EQ(x.m_eGrindType, y.m_eGrindType);
         EXPECT_EQ(x.m_bCollisionnable, y.m_bCollisionnable);
         // ASSERT_EQ leaves just this lambda, which is enough: the loop below then cannot index
         // past the end of the shorter line.
         ASSERT_EQ(x.m_oLine.GetPointCount(), y.m_oLine.GetPointCount());
         for (zUInt i = 0; i < x.m_oLine.GetPointCount(); ++i) EXPECT_EQ(x.m_oLine.GetPoint(i), y.m_oLine.GetPoint(i));
         EXPECT_EQ(x.m_oBox, y.m_oBox) << "the box follows the loaded line";
       }},
      {"bloc", [] { return new zCBloc(); }, [](zIPhysicalObject& o) { SetBase(o); }, ExpectBase},
  };
}

}  // namespace

TEST(zPhysicSerialize, EveryBodyRoundTripsInTextAndBinary) {
  BuildRegistry();
  for (const BodyCase& c : BodyCases()) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<zIPhysicalObject> saved(c.make());
    c.fill(*saved);
    // Each format loads into an object of its own, so a member that one of them failed to restore
    // keeps its default and shows up.
    std::unique_ptr<zIPhysicalObject> fromText(c.make());
    ASSERT_TRUE(zTestLoadText(*fromText, zTestSaveText(*saved)));
    c.expectSame(*saved, *fromText);
    std::unique_ptr<zIPhysicalObject> fromBinary(c.make());
    ASSERT_TRUE(zTestLoadBinary(*fromBinary, zTestSaveBinary(*saved)));
    c.expectSame(*saved, *fromBinary);
  }
}

TEST(zPhysicSerialize, EveryTruncationOfABodyFails) {
  BuildRegistry();
  for (const BodyCase& c : BodyCases()) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<zIPhysicalObject> saved(c.make());
    c.fill(*saved);
    const std::string bytes = zTestSaveBinary(*saved);
    // Starts with no data at all and ends one byte short of the whole. A new object is made for
    // each length, so nothing from one attempt can help the next.
    for (zSize length = 0; length < bytes.size(); ++length) {
      std::unique_ptr<zIPhysicalObject> loaded(c.make());
      EXPECT_FALSE(zTestLoadBinary(*loaded, bytes.substr(0, length))) << length;
    }
  }
}

TEST(zPhysicSerialize, TheStatePassCarriesTheRunTimeMembers) {
  BuildRegistry();
  zCDynamicSphere saved;
  saved.m_v3Velocity = zCVec3(1.0f, -2.0f, 3.0f);
  saved.m_fFreezeTimeLeft = 1.25f;
  saved.m_bIsFlying = true;
  saved.m_bEnabled = false;
  // Differs from the type a sphere is built with, so the later checks can tell a loaded value from
  // the default.
  saved.m_eType = 4;

  zCDynamicSphere withState;
  // The flag is set for saving and for loading alike, so both sides handle the same members.
  ASSERT_TRUE(LoadBinary(withState, SaveBinary(saved, true), true));
  EXPECT_EQ(withState.m_v3Velocity, saved.m_v3Velocity);
  EXPECT_EQ(withState.m_fFreezeTimeLeft, 1.25f);
  EXPECT_TRUE(withState.m_bIsFlying);
  EXPECT_FALSE(withState.m_bEnabled);
  EXPECT_EQ(withState.m_eType, 4);

  // A default save holds the data only.
  zCDynamicSphere dataOnly;
  const std::string data = SaveBinary(saved, false);
  // The state members come on top of the data, so leaving them out must make the record shorter.
  EXPECT_LT(data.size(), SaveBinary(saved, true).size());
  ASSERT_TRUE(LoadBinary(dataOnly, data, false));
  EXPECT_EQ(dataOnly.m_v3Velocity, zCVec3());
  // A sphere that has not joined an engine has a countdown of -1 and so counts as frozen.
  EXPECT_EQ(dataOnly.m_fFreezeTimeLeft, -1.0f);
  EXPECT_FALSE(dataOnly.m_bIsFlying);
  EXPECT_EQ(dataOnly.m_eType, zPHYSIC_DYNAMIC_SPHERE);
}

TEST(zPhysicSerialize, ABarWhoseLineFailsKeepsItsLineAndBox) {
  BuildRegistry();
  zCGrindBar saved;
  saved.m_eGrindType = 5;
  // Four points along X against the single point at y = 9 in the bars to be loaded, so the point
  // count alone tells whose line a bar holds.
  for (int i = 0; i < 4; ++i) saved.m_oLine.AddPoint(zCVec3(zFloat(i), 0.0f, 0.0f));
  saved.UpdateBox();
  const std::string bytes = zTestSaveBinary(saved);
  int lineFailures = 0;
  for (zSize length = 0; length < bytes.size(); ++length) {
    zCGrindBar loaded;
    loaded.m_oLine.AddPoint(zCVec3(0.0f, 9.0f, 0.0f));
    loaded.UpdateBox();
    const zCBox3 box = loaded.m_oBox;
    // A whole load that fails leaves the whole bar as it was.
    zCGrindBar whole;
    whole.m_oLine.AddPoint(zCVec3(0.0f, 9.0f, 0.0f));
    whole.UpdateBox();
    // Loading as a root puts everything back on failure, even members that had been read before
    // the cut; the grind type is 0 again and not 5.
    ASSERT_FALSE(zTestLoadBinary(whole, bytes.substr(0, length)));
    EXPECT_EQ(whole.m_oLine.GetPointCount(), 1u);
    EXPECT_EQ(whole.m_oBox, box);
    EXPECT_EQ(whole.m_eGrindType, 0);
    // The record read as a nested object is, with nothing kept for it: the line's own routine
    // keeps the line and the box whole.
    zCMemoryStream stream;
    stream.Write(bytes.data(), zUInt32(length));
    stream.Rewind();
    zCBinaryLoader loader;
    // The count ahead of the record is read by hand, because Object is called directly here and
    // SerializeRoot, which would restore the bar, is left out.
    zUInt32 tableCount = 0;
    ASSERT_FALSE(loader.Open(stream) && loader.UInt32(tableCount, "") && loader.Object(&loaded, "Root"));
    // One point means the cut came before the line was complete, so both the old line and the old
    // box must still be there.
    if (loaded.m_oLine.GetPointCount() == 1) {
      EXPECT_EQ(loaded.m_oLine.GetPoint(0), zCVec3(0.0f, 9.0f, 0.0f));
      EXPECT_EQ(loaded.m_oBox, box);
      // Adds 1 when the grind type was already read but the line was not taken over, which means
      // the cut fell between the two or inside the line.
      lineFailures += loaded.m_eGrindType == 5;
    } else {
      // The other outcome is a complete line with a cut further on. The load as a whole still
      // fails, but the line and its box must belong together.
      EXPECT_EQ(loaded.m_oLine.GetPointCount(), 4u);
      EXPECT_EQ(loaded.m_oBox, saved.m_oBox);
    }
  }
  EXPECT_GT(lineFailures, 0) << "some cuts fall inside the line";
}

namespace {


}  // namespace

TEST(zPhysicSerialize, OlderFilesLoad) {
  BuildRegistry();
  zCStaticSphere saved;
  saved.m_uFlags = 7;
  saved.m_fRadius = 2.0f;
  const std::string text = zTestSaveText(saved);
  // The part of the saved text that lists the base classes with their versions. The cases below
  // edit it to look like other files, so it has to match what the saver writes, or the
  // replacements would change nothing.
  const std::string chain = "zIPhysicalObject[5901](1.2)|zISerializable[1941868](1.0)|";
  struct Case {
    const char* name;
    std::string text;
    // A root named zIApiObject is accepted in place of zISerializable when its version is 1.0.
    // With version 1.1, or with another name, the file is refused.
    bool loads;
    zUInt32 flags;
  } cases[] = {
      {"current", text, true, 7},
      {"before the flags",
       zTestReplace(zTestReplace(text, chain, "zIPhysicalObject[5901](1.0)|zISerializable[1941868](1.0)|"), "\tuint|m_uFlags=7\n", ""),
       true, 0},
      {"an api-object root", zTestReplace(text, "zISerializable[1941868](1.0)", "zIApiObject[5001](1.0)"), true, 7},
      {"an api-object root of another version", zTestReplace(text, "zISerializable[1941868](1.0)", "zIApiObject[5001](1.1)"),
       false, 9},
      {"another root", zTestReplace(text, "zISerializable[1941868](1.0)", "zIOtherObject[5001](1.0)"), false, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zCStaticSphere loaded;
    // Set to 9 beforehand so that three outcomes can be told apart: 7 was read from the file, 0
    // was put in because the older record has no flags, and 9 means a refused file left the object
    // alone.
    loaded.m_uFlags = 9;
    ASSERT_EQ(zTestLoadText(loaded, c.text), c.loads);
    EXPECT_EQ(loaded.m_uFlags, c.flags);
    if (c.loads) {
      EXPECT_EQ(loaded.m_fRadius, 2.0f);
    }
  }
}
