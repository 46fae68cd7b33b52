// The basic particle objects: the emitter's and the holder's class blocks as the registry holds
// them, the emission switch and the script methods over a registered component, and the emitter's
// saved versions.

#include "engine/components/zBasicParticleGo.h"

#include "common/reflection/zClassCategory.h"
#include "common/reflection/zFieldConstraint.h"
#include "common/reflection/zValueHolder.h"
#include "engine/game/zGameScene.h"
#include "engine/game/zGameTestWorld.h"
#include "zEffectCptTestData.h"
#include "zTestClassBlock.h"
#include "zTestSerialize.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

void BuildBasicParticleRegistry() {
  BuildEffectCptRegistry();
  zPrepareTestClass<zCBasicParticleGo>();
  zPrepareTestClass<zCBasicParticleHolderGo>();
}

void CallParticleMethod(zCBasicParticleGo& object, zUInt32 id) {
  const zCMetaMethod* method = object.GetMetaClass()->FindMethodById(id, false);
  ASSERT_NE(method, nullptr) << std::hex << id;
  zCTArray<zCValueHolder> arguments;
  zCValueHolder result;
  EXPECT_TRUE(method->Invoke(&object, arguments, &result));
}

constexpr zUInt32 kActiveEmission = 0x299a2e4, kEmit = 0x299a2e5, kStopEmit = 0x299a2e6;

// A registered emitter in a scene, as a level holds one while it plays.
struct zSParticleWorld {
  zSParticleWorld() {
    BuildBasicParticleRegistry();
    object.m_pScene = &scene;
  }
  ~zSParticleWorld() {
    if (object.IsRegistered()) object.Unregister();
  }
  void SetActiveEmission(bool active) {
    const zCMetaProperty* property = object.GetMetaClass()->FindPropertyById(kActiveEmission, false);
    ASSERT_NE(property, nullptr);
    ASSERT_TRUE(zSetMemberValue(*property, &object, zCValueHolder(zTMetaTypeOf<bool>(), &active, false), -1));
  }
  zCGameScene scene;
  zCBasicParticleGo object;
};

}  // namespace

TEST(zBasicParticleGo, TheRegistryCreatesBothObjectsByIdWithTheirClassBlocks) {
  BuildBasicParticleRegistry();
  zCMetaClass* emitter = zExpectClassBlock(0x200ce0c, zCBasicParticleGo::GetStaticMetaClass(), "zCGameObject", 1, 1,
                                           "Basic particle emitter", "@ui\\particle-16.png");
  ASSERT_NE(emitter, nullptr);
  EXPECT_STREQ(emitter->GetCategory().m_sName.GetText(), zGetRenderCategory().m_sName.GetText());
  EXPECT_TRUE(emitter->HasFlags(zMETA_CALLABLE));
  EXPECT_TRUE(emitter->IsListable());

  const zCMetaProperty* active = emitter->FindPropertyById(kActiveEmission, false);
  ASSERT_NE(active, nullptr);
  EXPECT_STREQ(active->GetName().GetText(), "GetActiveEmission/SetActiveEmission");
  EXPECT_STREQ(active->GetLabel().GetText(), "Activate emission");
  const struct {
    zUInt32 id;
    const char* name;
    const char* help;
    const char* label;
  } methods[] = {{kEmit, "Sc_Emit", "Emit particles during the configured time", nullptr},
                 {kStopEmit, "Sc_StopEmit", "", "Stop emission"}};
  for (const auto& m : methods) {
    const zCMetaMethod* method = emitter->FindMethodById(m.id, false);
    ASSERT_NE(method, nullptr) << m.name;
    EXPECT_STREQ(method->GetName().GetText(), m.name);
    EXPECT_EQ(method->GetParameterCount(), 0u) << m.name;
    const zCMetaAttribute* help = method->FindOwnAttribute(zMETA_ATTR_HELP);
    EXPECT_STREQ(help ? help->m_sText.GetText() : "", m.help) << m.name;
    if (m.label) {
      EXPECT_STREQ(method->GetLabel().GetText(), m.label);
    }
  }

  // The holder is the program's own: found by its id, but never offered to the level designer.
  zCMetaClass* holder = zExpectClassBlock(0x200ce0d, zCBasicParticleHolderGo::GetStaticMetaClass(), "zCPosRotGo", 1, 0,
                                          "Basic particle holder", "@ui\\particle-16.png");
  ASSERT_NE(holder, nullptr);
  EXPECT_STREQ(holder->GetHidingGroup().GetText(), "Internal");
  EXPECT_FALSE(holder->IsListable());
  EXPECT_TRUE(holder->GetFields().IsEmpty());
  EXPECT_TRUE(holder->GetProperties().IsEmpty());
  EXPECT_TRUE(holder->GetMethods().IsEmpty());

  void* made = zNewInstance(*emitter);
  ASSERT_NE(made, nullptr);
  auto* object = static_cast<zCBasicParticleGo*>(made);
  EXPECT_EQ(object->GetClassId(), 0x200ce0cu);
  EXPECT_EQ(object->m_oParticleCpt.m_pOwner, object);
  EXPECT_FALSE(object->GetActiveEmission());
  EXPECT_EQ(object->GetPos(), zCVec3::Zero);
  EXPECT_EQ(object->GetRot(), zCQuaternion::Identity);
  zDeleteInstance(*emitter, made);
  void* held = zNewInstance(*holder);
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(static_cast<zCBasicParticleHolderGo*>(held)->GetClassId(), 0x200ce0du);
  zDeleteInstance(*holder, held);
}

TEST(zBasicParticleGo, TheSwitchAndTheScriptsTurnTheComponentsEmissionOnAndOff) {
  zSParticleWorld world;
  zCBasicParticleGo& object = world.object;
  object.m_oParticleCpt.SetTotalDuration(2.0f);
  object.Register();
  zCGoCptParticle& particles = object.m_oParticleCpt;
  ASSERT_FALSE(particles.IsEmitting());

  CallParticleMethod(object, kStopEmit);
  EXPECT_FALSE(particles.IsEmitting()) << "stopping an emitter that is not emitting changes nothing";
  CallParticleMethod(object, kEmit);
  EXPECT_TRUE(particles.IsEmitting());
  EXPECT_EQ(particles.GetImpulseLeft(), 2.0f) << "an emission lasts the component's duration";
  EXPECT_FALSE(object.GetActiveEmission()) << "scripts leave the editor's switch alone";
  CallParticleMethod(object, kStopEmit);
  EXPECT_FALSE(particles.IsEmitting());

  world.SetActiveEmission(true);
  EXPECT_TRUE(object.GetActiveEmission());
  EXPECT_TRUE(particles.IsEmitting());
  world.SetActiveEmission(false);
  EXPECT_FALSE(object.GetActiveEmission());
  EXPECT_FALSE(particles.IsEmitting());
}

TEST(zBasicParticleGo, TheFileKeepsComponentAndPlaceAndAVersionOneZeroFileKeepsTheConstructedPlace) {
  BuildBasicParticleRegistry();
  zCBasicParticleGo object;
  object.m_oParticleCpt.m_fParticlePerSecond = 25.0f;
  object.m_v3Translation = zCVec3(1.0f, 2.0f, 3.0f);
  object.m_qRotation = zCQuaternion(0.0f, 0.0f, 0.6f, 0.8f);
  const std::string text = zTestSaveText(object);

  zCBasicParticleGo copy;
  ASSERT_TRUE(zTestLoadText(copy, text)) << text;
  EXPECT_EQ(copy.m_oParticleCpt.m_fParticlePerSecond, 25.0f);
  EXPECT_EQ(copy.GetPosition(), zCVec3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(copy.GetRotation(), object.m_qRotation);
  EXPECT_EQ(zTestSaveText(copy), text);
  zCBasicParticleGo binaryCopy;
  ASSERT_TRUE(zTestLoadBinary(binaryCopy, zTestSaveBinary(object)));
  EXPECT_EQ(zTestSaveText(binaryCopy), text);

  // Version 1.0 ends after the component's record; position and rotation follow it unnamed.
  std::string old = zTestReplace(text, "zCBasicParticleGo[33607180](1.1)", "zCBasicParticleGo[33607180](1.0)");
  const size_t componentEnd = old.rfind("\n\t}\n");
  ASSERT_NE(componentEnd, std::string::npos) << old;
  old = old.substr(0, componentEnd + 4) + "}\n";
  zCBasicParticleGo older;
  ASSERT_TRUE(zTestLoadText(older, old)) << old;
  EXPECT_EQ(older.m_oParticleCpt.m_fParticlePerSecond, 25.0f);
  EXPECT_EQ(older.GetPosition(), zCVec3::Zero);
  EXPECT_EQ(older.GetRotation(), zCQuaternion::Identity);
  zExpectEveryCutFailsWithOneErrorLine(object);
}
