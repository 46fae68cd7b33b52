/*
 * Checks entities that carry a geometry, a material and limits on their motion, from the saved
 * settings to the movement itself. The settings go through every test format and through a text
 * cut back to an older version. The integration step and the seek velocity are tested as free
 * functions, then an entity with a fixed force shows how its update joins heading, force and
 * movement. The last test records the drawing calls for a steering definition's circle and cone.
 */
#include "game/run/zVhBasicEntity.h"

#include "common/reflection/zMetaClass.h"
#include "common/reflection/zMetaClassLister.h"
#include "game/run/zVhSteering.h"
#include "game/run/zVhSteeringDef.h"
#include "common/math/zRecordingDrawer.h"
#include "zTestSerialize.h"
#include "zTestText.h"
#include "zVhRunTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Needed before the settings are saved or loaded: the meta classes are requested first, then their
// static constructors run.
void PrepareBasicEntityClasses() {
  zCVhBasicEntitySettings::GetStaticMetaClass();
  zCVhSteeringEntitySettings::GetStaticMetaClass();
  zCMetaClassLister::Get().InvokeStaticConstructors();
}

zCVhSteeringEntitySettings SteeringLimits(zFloat mass, zFloat maxForce, zFloat maxSpeed) {
  zCVhSteeringEntitySettings s;
  s.m_fMass = mass;
  s.m_fMaxForce = maxForce;
  s.m_fMaxSpeed = maxSpeed;
  return s;
}

TEST(zVhSteeringEntitySettings, RoundTripsAndBasicRecordsBefore1_2HaveNoMaterial) {
  PrepareBasicEntityClasses();
  zCVhSteeringEntitySettings source = SteeringLimits(2.5f, 40.0f, 12.0f);
  source.m_rGeometryRef.Set("Ships.zar"_zl, "Bonus.geo"_zl);
  source.m_rMaterialRef.Set("Ships.zar"_zl, "Bonus.mat"_zl);
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    zCVhSteeringEntitySettings loaded;
    ASSERT_TRUE(format.pfnLoad(loaded, format.pfnSave(source)));
    EXPECT_EQ(loaded.m_rGeometryRef, source.m_rGeometryRef);
    EXPECT_EQ(loaded.m_rMaterialRef, source.m_rMaterialRef);
    EXPECT_EQ(loaded.m_fMass, 2.5f);
    EXPECT_EQ(loaded.m_fMaxForce, 40.0f);
    EXPECT_EQ(loaded.m_fMaxSpeed, 12.0f);
  }

  // The basic record of 1.1 holds the geometry alone; the steering fields follow it directly.
  const std::string full = zTestSaveText(source);
  // The first archive line belongs to the geometry and the second to the material. Stepping back
  // to the newline before each match gives the start of a line, so the cut removes whole lines.
  const size_t material = full.rfind('\n', full.find("m_sArchive=", full.find("m_sArchive=") + 1)) + 1;
  const size_t mass = full.rfind('\n', full.find("m_fMass=")) + 1;
  std::string older = full.substr(0, material) + full.substr(mass);
  older = zTestReplace(older, "zCVhBasicEntitySettings[85611987](1.2)", "zCVhBasicEntitySettings[85611987](1.1)");
  // Guards the edit itself: if the version text were not found, the record would still claim 1.2
  // and the test would check the wrong thing.
  ASSERT_NE(older, full.substr(0, material) + full.substr(mass)) << full;
  zCVhSteeringEntitySettings loaded;
  // The error output is captured so that a failed load can show it together with the edited text.
  testing::internal::CaptureStderr();
  const bool ok = zTestLoadText(loaded, older);
  const std::string errors = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(ok) << errors << older;
  EXPECT_EQ(loaded.m_rGeometryRef, source.m_rGeometryRef);
  // Loading still succeeds without the material lines. The reference stays null, and the steering
  // fields after it must be read from the right place.
  EXPECT_TRUE(loaded.m_rMaterialRef.IsNull());
  EXPECT_EQ(loaded.m_fMaxSpeed, 12.0f);
}

TEST(zVhSteeringEntitySettings, TruncatedInputFailsWithOneErrorLine) {
  PrepareBasicEntityClasses();
  zCVhSteeringEntitySettings source = SteeringLimits(2.5f, 40.0f, 12.0f);
  source.m_rGeometryRef.Set("Ships.zar"_zl, "Bonus.geo"_zl);
  zExpectEveryCutFailsWithOneErrorLine(source);
}

// The order matters: 30 is capped to 10 and then divided by the mass of 2, giving 5. Dividing
// first would give 15, which a cap of 10 would still leave twice too large.
TEST(zVhSteeringIntegrate, CapsTheForceBeforeTheMassThenTheSpeed) {
  struct Case {
    const char* what;
    zCVec3 force, velocity;
    zFloat maxSpeed;
    zCVec3 velocityAfter, positionAfter;
  } const cases[] = {
      // 30 capped to 10, over mass 2: an acceleration of 5 for half a second.
      {"force capped first", zCVec3(30, 0, 0), zCVec3(0, 0, 0), 100.0f, zCVec3(2.5f, 0, 0), zCVec3(1.25f, 0, 0)},
      {"force under the cap", zCVec3(0, 4, 0), zCVec3(0, 0, 0), 100.0f, zCVec3(0, 1, 0), zCVec3(0, 0.5f, 0)},
      // (3, 0, 4) + (0, 0, 2.5) = (3, 0, 6.5), scaled back to length 5 along itself.
      {"speed scaled back", zCVec3(0, 0, 30), zCVec3(3, 0, 4), 5.0f,
       zCVec3(3, 0, 6.5f) * (5.0f / std::sqrt(9.0f + 42.25f)), zCVec3(3, 0, 6.5f) * (2.5f / std::sqrt(9.0f + 42.25f))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zCVec3 velocity = c.velocity, position;
    // The position moves with the new velocity, not the old one: from rest, 5 * 0.5 = 2.5 and then
    // 2.5 * 0.5 = 1.25.
    zVhSteeringIntegrate(c.force, velocity, position, 2.0f, 10.0f, c.maxSpeed, 0.5f);
    zExpectRunVec(velocity, c.velocityAfter, 1e-5f);
    zExpectRunVec(position, c.positionAfter, 1e-5f);
    // The allowance is relative, because scaling the velocity back to the maximum may round
    // slightly above it.
    EXPECT_LE(velocity.GetNorm(), c.maxSpeed * (1.0f + 1e-6f));
  }
}

TEST(zVhSeek, HeadsForTheTargetAtTheSpeedOrAlongZWhenOnIt) {
  // The offset (3, 0, 4) has length 5, so a speed of 10 doubles it.
  zExpectRunVec(zVhSeek(zCVec3(3, 0, 4), zCVec3(0, 0, 0), 10.0f), zCVec3(6, 0, 8));
  // The target is 0.001 away towards -z, so the answer along +z shows that the fallback was taken
  // and not the real direction.
  zExpectRunVec(zVhSeek(zCVec3(1, 1, 1), zCVec3(1, 1, 1.001f), 3.0f), zCVec3(0, 0, 3));
}

// An entity whose steering pushes a constant force, to watch the behaviour's three steps.
class zCPushedEntity : public zCVhSteeringEntity {
 public:
  using zCVhSteeringEntity::zCVhSteeringEntity;
  // Ignores the time and returns the stored force, so a test sets the push for the next update by
  // writing the member.
  zCVec3 ComputeSteeringForce(zFloat) override { return m_v3Force; }
  zCVec3 m_v3Force;
};

TEST(zVhSteeringEntity, MovesUnderItsSettingsAndLooksAlongItsVelocityOnlyWhenFastEnough) {
  zCVhSteeringEntitySettings settings = SteeringLimits(2.0f, 10.0f, 100.0f);
  zCPushedEntity entity(&settings, nullptr);
  const zCQuaternion turned = zCQuaternion::RotationY(0.7f);
  entity.SetTransform(zCVec3(1, 0, 0), turned);

  // Too slow to give a heading: the rotation stays whatever it was.
  entity.m_v3Velocity = zCVec3(0.04f, 0, 0.03f);
  // The speed here is 0.05, too low for a heading. The zero time step keeps the entity at (1, 0,
  // 0) for the next part.
  entity.Update({0.0f, 0.0f});
  EXPECT_EQ(entity.GetRotation(), turned);

  // From rest, the capped force over the mass; the rotation follows the velocity of the frame
  // before the step (still at rest here).
  entity.m_v3Velocity = zCVec3::Zero;
  entity.m_v3Force = zCVec3(30, 0, 0);
  // The velocity becomes 10 / 2 * 0.5 = 2.5, and the position goes from 1 to 1 + 2.5 * 0.5 = 2.25.
  entity.Update({0.5f, 0.5f});
  zExpectRunVec(entity.m_v3Velocity, zCVec3(2.5f, 0, 0));
  zCVec3 position;
  entity.GetPosition(position);
  zExpectRunVec(position, zCVec3(2.25f, 0, 0));
  EXPECT_EQ(entity.GetRotation(), turned);

  // Now moving along +x: it looks down +x with +y up.
  entity.m_v3Force = zCVec3::Zero;
  // Without a force the velocity of 2.5 along +x remains, and this update is the first to find it
  // when it sets the rotation.
  entity.Update({0.5f, 1.0f});
  zCVec3 forward;
  zCQuaternion::GetAxisZ(entity.GetRotation(), forward);
  zExpectRunVec(forward, zCVec3(1, 0, 0));
  zCVec3 up;
  zCQuaternion::GetAxisY(entity.GetRotation(), up);
  zExpectRunVec(up, zCVec3(0, 1, 0));
}

TEST(zVhBasicEntity, KeepsItsTransformWithoutVisualsAndItsSettingsMakeOne) {
  zCVhBasicEntitySettings settings;
  zCVhBasicEntity* entity = settings.CreateEntity(nullptr);
  ASSERT_NE(entity, nullptr);
  // The entity points at the very settings that made it, so they have to outlive it.
  EXPECT_EQ(entity->m_pSettings, &settings);
  entity->CreateVisuals();
  EXPECT_EQ(entity->m_pRootNode, nullptr) << "no run scene to hang a node in";
  // With no root node the transform is kept in the entity itself, and the update that follows must
  // not change it.
  entity->SetTransformNoNode(zCVec3(1, 2, 3), zCQuaternion::RotationY(1.0f));
  entity->Update({0.1f, 0.1f});
  zCVec3 position;
  entity->GetPosition(position);
  zExpectRunVec(position, zCVec3(1, 2, 3));
  // CreateEntity hands the entity over to the caller, who has to delete it.
  delete entity;
}

}  // namespace

namespace {

TEST(zVhDrawSteeringDef, DrawsTheCircleWithTheOwnRadiusOrTheConeTheSearchLooksInto) {
  zCVhSteeringDef def;
  def.m_fRadius = 4.0f;
  const zCColor colour(1, 0, 0, 1);
  zCRecordingDrawer circle;
  zVhDrawSteeringDef(def, zCVec3(1, 0, 2), zCVec3(0, 0, 1), colour, circle, 0.5f);
  ASSERT_EQ(circle.calls.size(), 1u);
  EXPECT_EQ(circle.calls[0].op, "CircleAxes");
  // The last argument, the own radius of 0.5, is added to the definition's 4.
  EXPECT_EQ(circle.calls[0].value, 4.5f);
  EXPECT_EQ(circle.calls[0].colour, colour);

  // A cone of 90 degrees along +x: its edges at 45 degrees either side, of the radius alone.
  def.m_bFullCircle = false;
  // This is the full opening angle, so each edge lies half of it, 45 degrees, from the direction.
  def.m_fAngle = 1.5707964f;
  zCRecordingDrawer cone;
  zVhDrawSteeringDef(def, zCVec3(0, 0, 0), zCVec3(1, 0, 0), colour, cone, 0.5f);
  ASSERT_GE(cone.calls.size(), 2u);
  const zFloat edge = 4.0f * std::sqrt(0.5f);
  // An edge point is 4 * 0.7071 = 2.83 along both axes. Adding the own radius would make it 3.18,
  // so this also shows that the cone leaves it out. The first call ends on the +z edge and the
  // last one starts on the -z edge.
  zExpectRunVec(cone.calls.front().points[1], zCVec3(edge, 0, edge));
  zExpectRunVec(cone.calls.back().points[0], zCVec3(edge, 0, -edge));
  for (const auto& call : cone.calls) EXPECT_EQ(call.colour, colour);
}

}  // namespace
