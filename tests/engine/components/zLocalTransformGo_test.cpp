// The local transform object: its class block and saved form, and in a scene the target it keeps at
// an offset: activation only over a bound target, updates only in frames after a change, the offset
// changed axis by axis, and what Stop, Start and deactivation leave behind.

#include "engine/components/zLocalTransformGo.h"

#include "common/reflection/zValueHolder.h"
#include "engine/game/zGameScene.h"
#include "zTestClassBlock.h"
#include "zTestRegistry.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The table is static, so it stays in place after the call and each later call hands over the same
// rows.
void BuildLocalTransformRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(zCVec3),          Z_META_ANNOUNCE(zCQuaternion),
      Z_META_ANNOUNCE(zIGameAtom),     Z_META_ANNOUNCE(zIGameComposite), Z_META_ANNOUNCE(zIGameObject),
      Z_META_ANNOUNCE(zCGameObject),   Z_META_ANNOUNCE(zCPosRotGo),      Z_META_ANNOUNCE(zCDynPosRotGo),
      Z_META_ANNOUNCE(zIGoPtr),        Z_META_ANNOUNCE(zCLocalTransformGo),
  };
  zBuildTestRegistry(kRows);
}

// Compares axis by axis with a small tolerance, because a quarter turn in floats leaves tiny
// remainders where exact arithmetic gives 0 or 1. The text in what tells a failing caller apart.
void ExpectNearLocal(const zCVec3& actual, const zCVec3& expected, const char* what) {
  EXPECT_NEAR(actual.m_fX, expected.m_fX, 1e-5f) << what;
  EXPECT_NEAR(actual.m_fY, expected.m_fY, 1e-5f) << what;
  EXPECT_NEAR(actual.m_fZ, expected.m_fZ, 1e-5f) << what;
}

}  // namespace

// A target that counts the calls of its script-facing setters.
class zCLocalTransformTestTarget : public zCDynPosRotGo {
 public:
  // Counts first and then forwards to the base, so the target still moves and tests can check both
  // the number of calls and the resulting place.
  void SetPos(const zCVec3& position) override {
    ++m_iPosCalls;
    zCDynPosRotGo::SetPos(position);
  }
  void SetRot(const zCQuaternion& rotation) override {
    ++m_iRotCalls;
    zCDynPosRotGo::SetRot(rotation);
  }
  int m_iPosCalls = 0;
  int m_iRotCalls = 0;
};

// A local transform object "Mover" at (1, 0, 0), a quarter turn about Y, whose target "Box" it keeps
// one metre along its own Z.
class LocalTransformScene : public ::testing::Test {
 protected:
  // Only places and configures the objects. Registering and starting is left to each test, so that
  // it can still change the target name or the saved rotation beforehand.
  void SetUp() override {
    BuildLocalTransformRegistry();
    Place(&m_oMover, "Mover");
    Place(&m_oBox, "Box");
    m_oMover.SetPosition(zCVec3(1.0f, 0.0f, 0.0f));
    m_oMover.SetRotation(zCQuaternion::RotationY(1.57079633f));
    // The target is given by name only; the name is looked up in the scene when the mover runs
    // PostRegister.
    m_oMover.m_pLocalTransformedGo.SetTargetName("Box"_zl);
    m_oMover.m_v3InitLocalTranslation = zCVec3(0.0f, 0.0f, 1.0f);
    m_oMover.m_bActiveOnStart = true;
  }
  // The mover is stopped before anything is unregistered, and only if it is still started. The
  // scene's list is emptied last: the objects are fixture members declared after m_oScene, so they
  // are destroyed before it and the scene must not keep pointers to them.
  void TearDown() override {
    if (m_oMover.IsStarted()) m_oMover.Stop();
    for (zCGameObject* object : m_vpRegistered) object->Unregister();
    m_oScene.m_vpObjects.Clear();
  }
  void Place(zCGameObject* object, const char* name) {
    object->m_pScene = &m_oScene;
    object->m_sGoName = zCString(name);
    m_oScene.m_vpObjects.Append(object);
  }
  // Works in three passes, so that every object in the list is registered before the first
  // PostRegister looks up a name, and every name is looked up before the first Start. This lets a
  // test list the mover before or after its target.
  void RegisterAndStart(std::vector<zCGameObject*> objects) {
    for (zCGameObject* object : objects) {
      object->Register();
      // Remembered so that TearDown unregisters exactly the objects that were registered.
      m_vpRegistered.push_back(object);
    }
    for (zCGameObject* object : objects) object->PostRegister();
    for (zCGameObject* object : objects) object->Start();
  }
  // Each frame gets the same time pair; the expected results depend on which changes are pending,
  // not on how much time has passed.
  void RunFrame() {
    const zSTimePair time{0.1f, 1.0f};
    m_oScene.RunUpdaters(&time);
  }
  // A frame that sets both position and rotation adds 2 here.
  int Calls() const { return m_oBox.m_iPosCalls + m_oBox.m_iRotCalls; }

  zCGameScene m_oScene;
  zCLocalTransformGo m_oMover;
  zCLocalTransformTestTarget m_oBox;
  std::vector<zCGameObject*> m_vpRegistered;
};

TEST(zLocalTransformGo, TheRegistryCreatesItByIdWithItsMembersAndMethods) {
  BuildLocalTransformRegistry();
  zCMetaClass* meta =
      zExpectClassBlock(0x7282684, zCLocalTransformGo::GetStaticMetaClass(), "zCDynPosRotGo", 1, 0, "Local transform",
                        "@ui\\16-character.png");  // no icon of its own: the game object's
  ASSERT_NE(meta, nullptr);
  // These fields are looked up by id only; their names and types are not compared.
  for (zUInt32 id : {0x7283fd4u, 0x7283fd5u, 0x7283fd6u, 0x7283fd3u}) EXPECT_NE(meta->FindFieldById(id, false), nullptr) << std::hex << id;
  const struct {
    zUInt32 id;
    const char* name;
    const char* parameter;
    const char* help;
  } methods[] = {
      {0x7283fc8, "Sc_IsActive", nullptr, nullptr},
      {0x7283fc9, "Sc_ToggleActivation", nullptr, nullptr},
      {0x7283fca, "Sc_SetActive", "Active", nullptr},
      {0x7283fcb, "Sc_Activate", nullptr, nullptr},
      {0x7283fcc, "Sc_Deactivate", nullptr, nullptr},
      {0x7283fcd, "Sc_SetLocalTranslationX", "Distance", "In meters"},
      {0x7283fce, "Sc_SetLocalTranslationY", "Distance", "In meters"},
      {0x7283fcf, "Sc_SetLocalTranslationZ", "Distance", "In meters"},
      {0x7283fd0, "Sc_SetLocalRotationX", "Angle", "In degrees"},
      {0x7283fd1, "Sc_SetLocalRotationY", "Angle", "In degrees"},
      {0x7283fd2, "Sc_SetLocalRotationZ", "Angle", "In degrees"},
  };
  // A null parameter means that the method takes none, and a null help text means an empty label:
  // Sc_SetActive must have one parameter, "Active", with the label "".
  for (const auto& m : methods) {
    const zCMetaMethod* method = meta->FindMethodById(m.id, false);
    ASSERT_NE(method, nullptr) << m.name;
    EXPECT_STREQ(method->GetName().GetText(), m.name);
    ASSERT_EQ(method->GetParameterCount(), m.parameter ? 1u : 0u) << m.name;
    if (!m.parameter) continue;
    EXPECT_STREQ(method->GetParameter(0)->GetName().GetText(), m.parameter) << m.name;
    EXPECT_STREQ(method->GetParameter(0)->GetLabel().GetText(), m.help ? m.help : "") << m.name;
  }
  // The instance arrives as an untyped pointer and goes back through the same meta class that made
  // it.
  void* made = zNewInstance(*meta);
  ASSERT_NE(made, nullptr);
  auto* object = static_cast<zCLocalTransformGo*>(made);
  EXPECT_FALSE(object->m_bActiveOnStart);
  EXPECT_EQ(object->m_qInitLocalRotation, zCQuaternion::Identity);
  zDeleteInstance(*meta, made);
}

TEST(zLocalTransformGo, TheFileKeepsTargetAndOffsetAndALoadPutsTheSavedOffsetInForce) {
  BuildLocalTransformRegistry();
  zCLocalTransformGo object;
  object.SetPosition(zCVec3(1.0f, 2.0f, 3.0f));
  object.m_pLocalTransformedGo.SetTargetName("Box"_zl);
  object.m_v3InitLocalTranslation = zCVec3(0.5f, 0.0f, -2.0f);
  // A unit quaternion, since 0.36 + 0.64 = 1. Like the other values here it needs few decimals, so
  // the exact comparisons below also hold after a trip through text.
  object.m_qInitLocalRotation = zCQuaternion(0.0f, 0.6f, 0.0f, 0.8f);
  object.m_bActiveOnStart = true;
  const std::string text = zTestSaveText(object);
  for (const zSTestFormat& format : kTestFormats) {
    zCLocalTransformGo copy;
    ASSERT_TRUE(format.pfnLoad(copy, format.pfnSave(object))) << format.pszName;
    EXPECT_STREQ(copy.m_pLocalTransformedGo.GetTargetName().GetText(), "Box") << format.pszName;
    EXPECT_EQ(copy.GetPosition(), zCVec3(1.0f, 2.0f, 3.0f)) << format.pszName;
    // Only the initial offset was set on the source, yet the one in force is checked on the copy:
    // loading must carry the first over into the second.
    EXPECT_EQ(copy.m_v3LocalTranslation, zCVec3(0.5f, 0.0f, -2.0f)) << format.pszName;
    EXPECT_EQ(copy.m_qLocalRotation, zCQuaternion(0.0f, 0.6f, 0.0f, 0.8f)) << format.pszName;
    EXPECT_TRUE(copy.m_bActiveOnStart) << format.pszName;
    // Saving the copy again must give the same text, which also covers fields that have no check
    // of their own here.
    EXPECT_EQ(zTestSaveText(copy), text) << format.pszName;
  }
  zExpectEveryCutFailsWithOneErrorLine(object);
}

TEST_F(LocalTransformScene, AnUnresolvedTargetKeepsTheObjectInactiveUntilItBinds) {
  // No object in the scene has this name, as the box is still called "Box".
  m_oMover.m_pLocalTransformedGo.SetTargetName("Crate"_zl);
  RegisterAndStart({&m_oMover, &m_oBox});
  EXPECT_FALSE(m_oMover.IsActive()) << "active on start, but nothing to move";
  m_oMover.Sc_Activate();
  // Toggling an inactive object is a second way to ask for activation, and it must be refused as
  // well.
  m_oMover.Sc_ToggleActivation();
  EXPECT_FALSE(m_oMover.Sc_IsActive());
  RunFrame();
  EXPECT_EQ(Calls(), 0);

  m_oBox.m_sGoName = "Crate"_zl;
  m_oMover.PostRegister();  // the refresh binds the name now in the scene
  m_oMover.Sc_Activate();
  EXPECT_TRUE(m_oMover.Sc_IsActive());
  // A quarter turn about Y carries the mover's Z axis onto the world's X, so the offset (0, 0, 1)
  // becomes (1, 0, 0) and the target lands at 1 + 1 = 2 on X.
  RunFrame();
  ExpectNearLocal(m_oBox.m_v3CurPos, zCVec3(2.0f, 0.0f, 0.0f), "one metre along the mover's own Z");
}

TEST_F(LocalTransformScene, OnlyAFrameAfterAChangeCallsTheTargetAndOnlyForTheHalfThatChanged) {
  RegisterAndStart({&m_oBox, &m_oMover});
  ASSERT_TRUE(m_oMover.IsActive());
  // The first frame after activation brings the target into place, so both setters are called once
  // without any script change.
  RunFrame();
  EXPECT_EQ(m_oBox.m_iPosCalls, 1);
  EXPECT_EQ(m_oBox.m_iRotCalls, 1);
  EXPECT_EQ(m_oBox.m_qCurRot, m_oMover.m_qCurRot) << "no local rotation";
  RunFrame();
  EXPECT_EQ(Calls(), 2) << "a frame without change";

  // Two calls before one frame end in a single SetPos, and the second frame below finds nothing
  // left to do: the position count goes from 1 to 2 only.
  m_oMover.Sc_SetLocalTranslationX(3.0f);
  m_oMover.Sc_SetLocalTranslationX(3.0f);
  m_oMover.Sc_SetLocalTranslationZ(1.0f);  // unchanged
  RunFrame();
  RunFrame();
  EXPECT_EQ(m_oBox.m_iPosCalls, 2);
  EXPECT_EQ(m_oBox.m_iRotCalls, 1);

  // Setting the place it already has marks no change, while the new rotation marks the rotation
  // half alone: positions stay at 2 calls and rotations go from 1 to 2.
  m_oMover.SetPos(m_oMover.m_v3CurPos);  // the same place
  m_oMover.SetRot(zCQuaternion::Identity);
  RunFrame();
  EXPECT_EQ(m_oBox.m_iPosCalls, 2);
  EXPECT_EQ(m_oBox.m_iRotCalls, 2);
  EXPECT_EQ(m_oBox.m_qCurRot, zCQuaternion::Identity);
}

TEST_F(LocalTransformScene, ARotationScriptReplacesOneEulerAngleAndKeepsTheOtherTwo) {
  // Three different non-zero angles, in radians, so that losing or swapping one of the kept angles
  // shows up.
  zCQuaternion::SetFromEuler(m_oMover.m_qInitLocalRotation, zCVec3(0.3f, 0.2f, -0.4f));
  RegisterAndStart({&m_oBox, &m_oMover});
  const struct {
    void (zCLocalTransformGo::*set)(zFloat);
    zFloat degrees;
    int axis;
  } cases[] = {
      {&zCLocalTransformGo::Sc_SetLocalRotationY, 90.0f, 1},
      {&zCLocalTransformGo::Sc_SetLocalRotationY, 30.0f, 1},
      {&zCLocalTransformGo::Sc_SetLocalRotationX, -45.0f, 0},
      {&zCLocalTransformGo::Sc_SetLocalRotationZ, 10.0f, 2},
  };
  for (const auto& c : cases) {
    // Start puts the saved rotation back in force, so each case begins from the same three angles;
    // otherwise the 30 degree case would build on the 90 degrees before it.
    m_oMover.Stop();
    m_oMover.Start();
    // Axis 0, 1 or 2 selects X, Y or Z, and the factor turns degrees into radians. For the first
    // case 90 becomes about 1.5708, so the expected angles are (0.3, 1.5708, -0.4).
    zCVec3 euler(0.3f, 0.2f, -0.4f);
    (c.axis == 0 ? euler.m_fX : c.axis == 1 ? euler.m_fY : euler.m_fZ) = c.degrees * 0.01745329238474369f;
    zCQuaternion expected;
    zCQuaternion::SetFromEuler(expected, euler);
    (m_oMover.*c.set)(c.degrees);
    // Read without running a frame: the setter itself updates the local rotation, and the frame
    // only passes it on to the target.
    const zCQuaternion& got = m_oMover.m_qLocalRotation;
    EXPECT_NEAR(got.m_fX, expected.m_fX, 1e-5f) << c.axis << " " << c.degrees;
    EXPECT_NEAR(got.m_fY, expected.m_fY, 1e-5f) << c.axis << " " << c.degrees;
    EXPECT_NEAR(got.m_fZ, expected.m_fZ, 1e-5f) << c.axis << " " << c.degrees;
    EXPECT_NEAR(got.m_fW, expected.m_fW, 1e-5f) << c.axis << " " << c.degrees;
  }
}

TEST_F(LocalTransformScene, StopAndStartBringTheTargetBackToTheSavedOffset) {
  RegisterAndStart({&m_oBox, &m_oMover});
  m_oMover.Sc_SetLocalTranslationY(5.0f);
  m_oMover.SetPos(zCVec3(7.0f, 0.0f, 0.0f));
  // The offset is now (0, 5, 1). The turn about Y leaves its height alone and carries its Z onto
  // X, which gives (7 + 1, 5, 0).
  RunFrame();
  ExpectNearLocal(m_oBox.m_v3CurPos, zCVec3(8.0f, 5.0f, 0.0f), "moved and offset");
  m_oMover.Stop();
  EXPECT_FALSE(m_oMover.IsActive());
  // Start resets the mover's place to (1, 0, 0) and the offset to (0, 0, 1), and activates again
  // because m_bActiveOnStart is set.
  m_oMover.Start();
  RunFrame();
  ExpectNearLocal(m_oBox.m_v3CurPos, zCVec3(2.0f, 0.0f, 0.0f), "the saved place and offset");
}

TEST_F(LocalTransformScene, ADeactivatedObjectLeavesTheTargetAndAppliesWhatChangedMeanwhileOnActivation) {
  RegisterAndStart({&m_oBox, &m_oMover});
  // Uses up the change pending since Start, so that what follows shows only the effect of the
  // later one.
  RunFrame();
  m_oMover.Sc_SetActive(false);
  EXPECT_EQ(zCLocalTransformGoList::Find(m_oScene), nullptr) << "the list goes with its last member";
  // The setter still stores the offset while the object is inactive, and the change stays pending
  // until activation: the target then goes from 1 + 1 = 2 to 1 + 2 = 3 on X.
  m_oMover.Sc_SetLocalTranslationZ(2.0f);
  RunFrame();
  ExpectNearLocal(m_oBox.m_v3CurPos, zCVec3(2.0f, 0.0f, 0.0f), "left where it was");
  m_oMover.Sc_SetActive(true);
  RunFrame();
  ExpectNearLocal(m_oBox.m_v3CurPos, zCVec3(3.0f, 0.0f, 0.0f), "the pending change");
}
