/*
 * Checks the run's collision step, the queries on its contacts and the saved form of the collision
 * settings. Bodies are added to numbered layers of a manager, and Update compares the layers
 * pairwise by a fixed table, appends a contact to both bodies of a meeting pair and then calls the
 * contact callbacks. Queries take a contact, find the other body's owner class in a global
 * registry and ask the functions registered for it or for a parent class. Because that registry
 * outlives a test, what is registered here is taken out again. The settings tests write records of
 * several versions as text and check that they load whole or leave the object untouched.
 */
#include "game/run/zVhRunCollision.h"

#include "common/math/zRecordingDrawer.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zMetaClassLister.h"
#include "zTestSerialize.h"
#include "zVhRunTestSupport.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Owner classes for the queries: a hex, a gun hex derived from it, and an entity nobody registers.
class zCCollisionTestHex {
  // A root class for the registry lookup; the gun hex below names it as parent, which is the link
  // the query has to climb. The default values 40 and 2 differ from the answers for unregistered
  // owners, 0 and 1.
  Z_REFLECT_OBJECT(zCCollisionTestHex, zCNullClass, 0x7e57f301, concrete)
 public:
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;
  virtual ~zCCollisionTestHex() = default;
  zFloat m_fStructure = 40.0f;
  zInt32 m_iFaction = 2;
};
class zCCollisionTestGunHex : public zCCollisionTestHex {
  Z_REFLECT_OBJECT(zCCollisionTestGunHex, zCCollisionTestHex, 0x7e57f302, concrete)
 public:
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;
};
class zCCollisionTestEntity {
  Z_REFLECT_OBJECT(zCCollisionTestEntity, zCNullClass, 0x7e57f303, concrete)
 public:
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;
  virtual ~zCCollisionTestEntity() = default;
};

// Bodies of given radii at given points, owned by the test.
struct zSBodies {
  // Held by pointer because bodies keep the address of their settings, and layers and contacts
  // keep the address of bodies; a growing vector would move plain elements. Settings are declared
  // first so that they outlive the bodies using them.
  std::vector<std::unique_ptr<zCVhCollisionSettings>> settings;
  std::vector<std::unique_ptr<zCVhCollisionBody>> bodies;

  zCVhCollisionBody& Make(zFloat radius, const zCVec3& at) {
    // Each body gets settings of its own, since the radius is stored there and a shared record
    // would give all bodies the same size.
    settings.push_back(std::make_unique<zCVhCollisionSettings>());
    settings.back()->m_fRadius = radius;
    bodies.push_back(std::make_unique<zCVhCollisionBody>(nullptr, nullptr, settings.back().get()));
    zVhCollisionBodyPlaceAt(*bodies.back(), at);
    return *bodies.back();
  }
};

// One pair of circles and what their meeting should give. The direction points from A towards B,
// and the penetration is the sum of the radii minus the distance in x and z. In the case along -x
// the centres are 1.5 apart with radii 1 and 1, which gives 0.5.
struct zSPairCase {
  const char* name;
  zFloat ra, rb;
  zCVec3 a, b;
  bool meet;
  // Coincident centres have no direction of their own, and +z is expected in their place, with the
  // full sum of the radii, 1.5, as penetration.
  zCVec3 direction;  // on A; B gets it reversed
  zFloat penetration;
};

const zSPairCase kPairCases[] = {
    // 3² + 4² = 5²: touching, with the heights far apart.
    {"touching, heights apart", 2, 3, {0, 0, 0}, {3, 70, 4}, true, {0.6f, 0, 0.8f}, 0},
    {"just apart", 2, 3, {0, 0, 0}, {3, 0, 4.001f}, false, {}, 0},
    {"coincident centres", 1, 0.5f, {1, 5, 1}, {1, -5, 1}, true, {0, 0, 1}, 1.5f},
    {"overlapping along -x", 1, 1, {2, 0, 0}, {0.5f, 0, 0}, true, {-1, 0, 0}, 0.5f},
    // Within the radius on both axes, outside it on the diagonal.
    {"corner of the square, outside the circle", 1, 0, {0, 0, 0}, {0.9f, 0, 0.9f}, false, {}, 0},
    {"beyond the radius on one axis", 1, 1, {0, 0, 0}, {2.5f, 0, 0}, false, {}, 0},
};

TEST(zVhRunCollision, TwoCirclesMeetInXzOnlyWithDirectionAndPenetrationOnBoth) {
  for (const zSPairCase& c : kPairCases) {
    SCOPED_TRACE(c.name);
    zSBodies b;
    zCVhCollisionBody& a = b.Make(c.ra, c.a);
    zCVhCollisionBody& o = b.Make(c.rb, c.b);
    zCVhRunCollisionManager manager;
    manager.AddBody(1, &a);
    // Layers 1 and 11 form a pair of the table with layer 1 as its first side, which makes the
    // body in layer 1 the A of the case. Swapping the layers would reverse the expected
    // directions.
    manager.AddBody(11, &o);
    manager.Update();
    // An assertion that stops the test, because the checks below index the first contact.
    ASSERT_EQ(a.m_aoContacts.GetCount(), c.meet ? 1u : 0u);
    ASSERT_EQ(o.m_aoContacts.GetCount(), c.meet ? 1u : 0u);
    if (c.meet) {
      zExpectRunVec(a.m_aoContacts[0].m_v3Direction, c.direction);
      zExpectRunVec(o.m_aoContacts[0].m_v3Direction, -c.direction);
      EXPECT_NEAR(a.m_aoContacts[0].m_fPenetration, c.penetration, 1e-6f);
      EXPECT_NEAR(o.m_aoContacts[0].m_fPenetration, c.penetration, 1e-6f);
      EXPECT_EQ(a.m_aoContacts[0].m_pOther, &o);
      EXPECT_EQ(o.m_aoContacts[0].m_pOther, &a);
    }
    manager.RemoveBody(1, &a);
    manager.RemoveBody(11, &o);
  }
}

TEST(zVhRunCollision, OnlyPairedLayersMeetAndNoLayerMeetsItself) {
  zSBodies b;
  zCVhRunCollisionManager manager;
  // Every layer holds two bodies on one spot; only the table's pairs may meet.
  zCVhCollisionBody* bodies[18][2];
  for (zUInt layer = 0; layer < 18; ++layer) {
    for (auto& body : bodies[layer]) {
      body = &b.Make(1, {0, 0, 0});
      manager.AddBody(layer, body);
    }
  }
  manager.Update();
  for (zUInt layer = 0; layer < 18; ++layer) {
    SCOPED_TRACE(layer);
    zUInt expected = 0;
    for (const auto& pair : zCVhRunCollisionManager::kLayerPairs) {
      EXPECT_NE(pair[0], pair[1]);
      // A row naming this layer brings in both bodies of the other layer, hence two. Layer 1, for
      // instance, is paired with seven layers, so each of its bodies should hold 14 contacts.
      if (pair[0] == layer || pair[1] == layer) expected += 2;
    }
    for (zCVhCollisionBody* body : bodies[layer]) {
      EXPECT_EQ(body->m_aoContacts.GetCount(), expected);
      // The count alone could hide a contact within the layer that makes up for a missing one, so
      // the layer of each partner is checked too.
      for (const zSVhCollisionContact& c : body->m_aoContacts) EXPECT_NE(c.m_pOther->m_pLayer, body->m_pLayer);
    }
  }
  for (zUInt layer = 0; layer < 18; ++layer) {
    for (auto* body : bodies[layer]) manager.RemoveBody(layer, body);
  }
}

TEST(zVhRunCollision, ContactsFollowTheTableOrderAndEachLayerFrontToBack) {
  zSBodies b;
  zCVhRunCollisionManager manager;
  zCVhCollisionBody& seeker = b.Make(1, {0, 0, 0});
  manager.AddBody(16, &seeker);
  // One body in each layer of 16's rows, added in reverse table order, and one in each layer it
  // is not paired with.
  const zUInt row[] = {5, 13, 7, 15, 6, 14, 11, 12, 1, 0, 9, 8};
  // Expected partners in the order of the table. The vector is filled in that order while the
  // bodies join the layers in reverse, so a contact order that followed insertion would fail.
  std::vector<zCVhCollisionBody*> expected;
  for (size_t i = 0; i < std::size(row); ++i) expected.push_back(&b.Make(1, {0.5f, 0, 0}));
  for (int i = int(std::size(row)) - 1; i >= 0; --i) manager.AddBody(row[i], expected[i]);
  // These overlap the seeker completely, as does the one in layer 17, so only the table can keep
  // them out of its contacts.
  for (zUInt layer : {2u, 3u, 4u, 10u}) manager.AddBody(layer, &b.Make(1, {0, 0, 0}));
  zCVhCollisionBody& in17 = b.Make(1, {0, 0, 0});
  manager.AddBody(17, &in17);
  // A second body in layer 5, added later, stands before the first.
  zCVhCollisionBody& front5 = b.Make(1, {0, 0, 0.5f});
  manager.AddBody(5, &front5);
  // Inserting at the front moves the other entries up by one: row[i] is now expected[i + 1], which
  // is why the layer-1 body, row[8], is found at expected[9].
  expected.insert(expected.begin(), &front5);

  manager.Update();
  ASSERT_EQ(seeker.m_aoContacts.GetCount(), expected.size());
  for (zUInt i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seeker.m_aoContacts[i].m_pOther, expected[i]);
  }
  // The layer-1 body meets its own rows first, (1, 15) before (1, 14) though 14 is the lower
  // layer, then the seeker as the B of (16, 1), then the layer-17 body.
  zCVhCollisionBody* in1 = expected[9];
  // By layer these are 11, 12, 13, 15, 14, then 16 and 17. A contact is appended to both bodies as
  // its row is handled, so the order in a body follows the rows that name its layer on either
  // side.
  const std::vector<zCVhCollisionBody*> in1Order = {expected[7], expected[8], expected[2], expected[4], expected[6], &seeker, &in17};
  ASSERT_EQ(in1->m_aoContacts.GetCount(), in1Order.size());
  for (zUInt i = 0; i < in1Order.size(); ++i) EXPECT_EQ(in1->m_aoContacts[i].m_pOther, in1Order[i]) << i;
}

// Records which bodies were called and, on the first call, takes one chosen body out of its layer
// while the manager is still walking that layer.
struct zSRemovingListener {
  zCVhRunCollisionManager* manager = nullptr;
  zCVhCollisionBody* toRemove = nullptr;
  zUInt layer = 0;
  std::vector<zCVhCollisionBody*> called;

  void OnContacts(zCVhCollisionBody& body) {
    called.push_back(&body);
    if (toRemove) {
      manager->RemoveBody(layer, toRemove);
      // Cleared so that the removal happens once; later calls merely record.
      toRemove = nullptr;
    }
  }
};

TEST(zVhRunCollision, ACallbackMayRemoveTheNextBodyOfItsLayer) {
  zSBodies b;
  zCVhRunCollisionManager manager;
  zSRemovingListener listener;
  listener.manager = &manager;
  zCVhCollisionBody& last = b.Make(1, {0, 0, 0});
  zCVhCollisionBody& next = b.Make(1, {0, 0, 0});
  zCVhCollisionBody& first = b.Make(1, {0, 0, 0});
  zCVhCollisionBody& other = b.Make(1, {0, 0, 0});
  // A new body goes to the front of its layer, so adding last, next, first makes the walk run
  // first, next, last.
  for (zCVhCollisionBody* body : {&last, &next, &first}) {
    body->m_oContactCallback = zCVhCollisionContactCallback::Bind<&zSRemovingListener::OnContacts>(&listener);
    manager.AddBody(5, body);
  }
  manager.AddBody(9, &other);
  // The removed body is the one right after the body being called. A walk that had already
  // remembered it as its next stop would call it, or lose the rest of the layer through its
  // cleared links.
  listener.toRemove = &next;
  listener.layer = 5;
  manager.Update();
  // The removed body had gathered contacts in this very step, yet gets no call, and the body
  // behind it is still reached.
  EXPECT_EQ(listener.called, (std::vector<zCVhCollisionBody*>{&first, &last}));
  const zSVhCollisionLayer& layer = manager.GetLayer(5);
  EXPECT_EQ(layer.m_uCount, 2u);
  EXPECT_EQ(layer.m_pFirst, &first);
  EXPECT_EQ(layer.m_pLast, &last);
  EXPECT_EQ(first.m_pNext, &last);
  EXPECT_EQ(last.m_pPrev, &first);
  // Removal clears both links and the layer pointer, so the body holds nothing that leads back
  // into the list.
  EXPECT_EQ(next.m_pNext, nullptr);
  EXPECT_EQ(next.m_pPrev, nullptr);
  EXPECT_EQ(next.m_pLayer, nullptr);
  EXPECT_EQ(layer.m_pCursors, nullptr) << "the walk unlinks its cursor";

  // The next step starts from empty contact arrays and the removed body is met no more.
  zVhCollisionBodyMoveTo(other, {10, 0, 0});
  listener.called.clear();
  manager.Update();
  // A body without contacts gets no callback at all, rather than one with an empty array.
  EXPECT_TRUE(listener.called.empty());
  EXPECT_TRUE(first.m_aoContacts.IsEmpty());
  EXPECT_EQ(other.m_v3PrevPosition.m_fX, 0.0f);
  manager.RemoveBody(5, &first);
  manager.RemoveBody(5, &last);
  manager.RemoveBody(9, &other);
  // Taking out the last body must clear both ends of the layer, or the next one added would be
  // linked to a body that has left.
  EXPECT_EQ(manager.GetLayer(5).m_pFirst, nullptr);
  EXPECT_EQ(manager.GetLayer(5).m_pLast, nullptr);
}

// The owner arrives as a void pointer. The cast also serves the gun hex, because its single base
// lies at the start of the object.
zFloat HexDamage(void* owner) { return static_cast<zCCollisionTestHex*>(owner)->m_fStructure; }
zInt32 HexFaction(void* owner) { return static_cast<zCCollisionTestHex*>(owner)->m_iFaction; }

struct zSHitTaker {
  zSVhCollisionHit last;
  zCVhCollisionBody* body = nullptr;
  // Copies the hit, since the call just points to it, and answers half the damage as absorbed. The
  // two amounts, 8 delivered and 4 returned, therefore cannot be mistaken for each other.
  zFloat OnHit(const zSVhCollisionHitCall& call) {
    body = call.m_pBody;
    last = *call.m_pHit;
    return call.m_pHit->m_fDamage * 0.5f;
  }
};

TEST(zVhRunCollision, QueriesAnswerThroughTheRegisteredOwnerClasses) {
  zCVhCollisionSettings settings;
  zCCollisionTestGunHex gun;
  zCCollisionTestEntity entity;
  zCVhCollisionBody gunBody(&gun, zCCollisionTestGunHex::GetStaticMetaClass(), &settings);
  zCVhCollisionBody entityBody(&entity, zCCollisionTestEntity::GetStaticMetaClass(), &settings);
  zCVhCollisionBody ownerless;
  // The contacts are made by hand with an empty direction and no penetration; the queries need
  // just the other body, whose owner and class they look up.
  const zSVhCollisionContact onGun{{}, 0, &gunBody}, onEntity{{}, 0, &entityBody}, onOwnerless{{}, 0, &ownerless};

  // Nothing registered: no damage, faction 1.
  for (const auto* c : {&onGun, &onEntity, &onOwnerless}) {
    EXPECT_EQ(zVhGetCollisionDamage(*c), 0.0f);
    EXPECT_EQ(zVhGetCollisionFaction(*c), 1);
  }
  // The gun hex answers through its parent class's entry.
  zVhRegisterCollisionOwner(zCCollisionTestHex::GetStaticMetaClass(), &HexDamage, &HexFaction);
  // Only the hex class was registered, so the lookup has to go from the gun hex to its parent. The
  // entity has no registered ancestor and keeps the default answers.
  EXPECT_EQ(zVhGetCollisionDamage(onGun), 40.0f);
  EXPECT_EQ(zVhGetCollisionFaction(onGun), 2);
  // The same lookup without a body, starting from an owner and its class.
  EXPECT_EQ(zVhGetCollisionOwnerFaction(&gun, zCCollisionTestGunHex::GetStaticMetaClass()), 2);
  EXPECT_EQ(zVhGetCollisionDamage(onEntity), 0.0f);
  EXPECT_EQ(zVhGetCollisionFaction(onEntity), 1);
  // Removes the entry from the global registry, so later tests start without it. The next check
  // shows that the gun hex falls back to faction 1.
  zVhUnregisterCollisionOwner(zCCollisionTestHex::GetStaticMetaClass());
  EXPECT_EQ(zVhGetCollisionFaction(onGun), 1);

  // A hit reaches the struck body's callback, which answers what it absorbed.
  const zCVec3 point(1, 2, 3), direction(0, 0, 1);
  // Without a hit callback nothing is absorbed, and the answer is 0.
  EXPECT_EQ(zVhCollisionDeliverHit(gunBody, &entity, zCCollisionTestEntity::GetStaticMetaClass(), point, direction, 8), 0.0f);
  zSHitTaker taker;
  gunBody.m_oHitCallback = zCVhCollisionHitCallback::Bind<&zSHitTaker::OnHit>(&taker);
  EXPECT_EQ(zVhCollisionDeliverHit(gunBody, &entity, zCCollisionTestEntity::GetStaticMetaClass(), point, direction, 8), 4.0f);
  EXPECT_EQ(taker.body, &gunBody);
  EXPECT_EQ(taker.last.m_pHitter, &entity);
  EXPECT_EQ(taker.last.m_pHitterClass, zCCollisionTestEntity::GetStaticMetaClass());
  zExpectRunVec(taker.last.m_v3Point, point);
  zExpectRunVec(taker.last.m_v3Direction, direction);
  EXPECT_EQ(taker.last.m_fDamage, 8.0f);
}

TEST(zVhRunCollision, EntriesComeFromTheEngineHeapAndDebugDrawIsAWhiteSphere) {
  zCVhCollisionSettings settings;
  settings.m_fRadius = 2.5f;
  zCCollisionTestEntity entity;
  // An entry made here must be given back with zVhDeleteCollisionEntry, as at the end of this
  // test. The settings are pointed to and not copied, so they have to outlive it.
  zCVhCollisionBody* body = zVhNewCollisionEntry(&entity, zCCollisionTestEntity::GetStaticMetaClass(), &settings);
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->m_pOwner, &entity);
  EXPECT_EQ(body->m_pSettings, &settings);
  EXPECT_EQ(body->m_pNext, nullptr);
  EXPECT_EQ(body->m_uFlags, 0u);
  EXPECT_FALSE(body->m_oContactCallback.IsSet());
  zVhCollisionBodyPlaceAt(*body, {1, 0, 2});

  zCRecordingDrawer drawer;
  zVhDebugDrawCollision(*body, drawer);
  zCVhCollisionBody ownerless(nullptr, nullptr, &settings);
  zVhDebugDrawCollision(ownerless, drawer);
  // Two bodies were passed to the drawer but one sphere is expected: a body without an owner draws
  // nothing.
  ASSERT_EQ(drawer.Ops(), std::vector<std::string>{"Sphere"});
  const zCRecordingDrawer::zSCall& sphere = drawer.calls[0];
  EXPECT_EQ(sphere.value, 2.5f);
  zExpectRunVec(sphere.points[0], {1, 0, 2});
  EXPECT_TRUE(sphere.params.m_bWireframe);
  EXPECT_EQ(sphere.params.m_pTexture, nullptr);
  EXPECT_EQ(sphere.params.m_cColor, zCColor(1, 1, 1, 1));
  zVhDeleteCollisionEntry(body);
}

// Asks for the class record before the static constructors are invoked, so that it is there when
// they run. Each settings test needs this before it saves or loads.
void PrepareSettingsClass() {
  zCVhCollisionSettings::GetStaticMetaClass();
  zCMetaClassLister::Get().InvokeStaticConstructors();
}

// A settings record of a version, as files of that version hold it.
std::string SettingsText(const char* version, bool withTemp, const char* className = "zCVhCollisionSettings") {
  // The class name varies while the id stays the same, so a record under the former name differs
  // from a current one in its name alone. The id is decimal: 45971176 is 0x2bd76e8.
  return std::string("//ZPROJECT zCTextSaver\n//V1.7\n//FLAGS=0\nObject=") + className + "[45971176](" + version +
         ")|zISerializable[1941868](1.0)|\n{\n\tfloat|m_fRadius=2.500000\n\tfloat|m_fWeightFactor=3.000000\n"
         "\tfloat|m_fBounceFactor=0.500000\n\tbool|m_bStatic=1\n" +
         (withTemp ? "\tbool|bTemp=1\n" : "") + "}\n";
}

void ExpectLoadedSettings(const zCVhCollisionSettings& s) {
  EXPECT_EQ(s.m_fRadius, 2.5f);
  EXPECT_EQ(s.m_fWeightFactor, 3.0f);
  EXPECT_EQ(s.m_fBounceFactor, 0.5f);
  EXPECT_TRUE(s.m_bStatic);
}

TEST(zVhCollisionSettings, SavesRadiusWeightBounceStaticAndRoundTripsInBothFormats) {
  PrepareSettingsClass();
  zCVhCollisionSettings source;
  source.m_fRadius = 2.5f;
  source.m_fWeightFactor = 3.0f;
  source.m_fBounceFactor = 0.5f;
  source.m_bStatic = true;
  EXPECT_EQ(zTestSaveText(source), SettingsText("1.3", false)) << "the weight is saved before the bounce";
  // One source goes through each format, and the same four values must come back. They differ from
  // one another, so an exchange of weight and bounce would be noticed.
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    zCVhCollisionSettings loaded;
    ASSERT_TRUE(format.pfnLoad(loaded, format.pfnSave(source)));
    ExpectLoadedSettings(loaded);
  }
}

TEST(zVhCollisionSettings, OnlyVersion2CarriesTheDroppedFlagAndTheFormerNameLoads) {
  PrepareSettingsClass();
  // Each version is tried with and without the flag it should or should not hold. The number of
  // members has to fit the version exactly: one too few and one too many are both refused.
  const struct {
    const char* name;
    std::string text;
    bool ok;
  } cases[] = {
      {"1.1 without the flag", SettingsText("1.1", false), true},
      {"1.2 with the flag", SettingsText("1.2", true), true},
      {"1.3 without the flag", SettingsText("1.3", false), true},
      {"1.2 without the flag is cut short", SettingsText("1.2", false), false},
      {"1.1 with the flag has a member too many", SettingsText("1.1", true), false},
      {"1.3 with the flag has a member too many", SettingsText("1.3", true), false},
      {"the former class name", SettingsText("1.2", true, "zCVhRunCollisionSettings"), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zCVhCollisionSettings loaded;
    testing::internal::CaptureStderr();
    const bool ok = zTestLoadText(loaded, c.text);
    const std::string errors = testing::internal::GetCapturedStderr();
    ASSERT_EQ(ok, c.ok) << errors;
    // A member left over after the record's read is the loader's to refuse, quietly or in one line.
    if (ok) ExpectLoadedSettings(loaded);
    else EXPECT_LE(zTestErrorLines(errors), 1) << errors;
  }
}

TEST(zVhCollisionSettings, TruncatedInputFailsWithOneErrorLineAndLeavesTheObject) {
  PrepareSettingsClass();
  zCVhCollisionSettings source;
  zExpectEveryCutFailsWithOneErrorLine(source);
  // And a cut leaves what it loaded into as it was.
  const std::string text = SettingsText("1.3", false);
  // The cuts run from just inside the first member to just before the static flag. Every one of
  // them lacks that flag, and the longest still holds radius, weight and bounce complete.
  const size_t first = text.find("\tfloat|m_fRadius") + 1, last = text.find("\tbool|m_bStatic");
  for (size_t cut = first; cut < last; ++cut) {
    SCOPED_TRACE(cut);
    zCVhCollisionSettings loaded;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(zTestLoadText(loaded, text.substr(0, cut)));
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(zTestErrorLines(errors), 1) << errors;
    // The text carries a radius of 2.5, so 0.1 can only be the constructed value. This holds even
    // for cuts after a complete radius: fields must not be written until the whole record has been
    // read.
    EXPECT_EQ(loaded.m_fRadius, 0.1f) << "a refused load leaves the object as it was";
    EXPECT_EQ(loaded.m_fBounceFactor, 0.1f);
  }
  const std::string bytes = zTestSaveBinary(source);
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    zCVhCollisionSettings loaded;
    // The source was saved with its default radius, the same value a new object has. Setting 7
    // first makes a partial write visible, which would otherwise go unnoticed.
    loaded.m_fRadius = 7.0f;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(zTestLoadBinary(loaded, bytes.substr(0, cut))) << cut;
    // Cuts start at an empty input, and a refusal may be silent here, so the limit is one line at
    // most and not exactly one.
    EXPECT_LE(zTestErrorLines(testing::internal::GetCapturedStderr()), 1) << cut;
    EXPECT_EQ(loaded.m_fRadius, 7.0f) << cut;
  }
}

}  // namespace
