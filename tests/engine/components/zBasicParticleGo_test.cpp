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
#include "zParticleCptProbe.h"
#include "zTestClassBlock.h"
#include "zTestSerialize.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Prepares both particle object classes on top of the effect component registry. Tests without a
// world call it themselves before they create an object.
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

// The first id names a property and the other two name methods, so they are looked up with
// different calls.
constexpr zUInt32 kActiveEmission = 0x299a2e4, kEmit = 0x299a2e5, kStopEmit = 0x299a2e6;

// A registered emitter in a scene, as a level holds one while it plays.
struct zSParticleWorld {
  // The registry is built in the constructor body, after the scene and the object have been
  // constructed. Registering is left to each test, since some check what happens before it.
  zSParticleWorld() {
    BuildBasicParticleRegistry();
    object.m_pScene = &scene;
  }
  ~zSParticleWorld() {
    if (object.IsRegistered()) object.Unregister();
  }
  // Writes the switch through its registered property instead of calling the setter, so the
  // property's binding is tested too. The value holder is given the address of the parameter,
  // which stays alive until the call is over.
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
  // 0x200ce0c is 33607180 in decimal, the number in the emitter's saved record header. The
  // holder's id is the next one up.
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
  // A null label means the label is not checked for that method.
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
    // A method without a help attribute counts as having an empty help text, so Sc_StopEmit passes
    // either way.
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
  EXPECT_TRUE(holder->GetFields().IsEmpty()) << "the holder's saved values are not shown";
  EXPECT_TRUE(holder->GetProperties().IsEmpty());
  EXPECT_TRUE(holder->GetMethods().IsEmpty());

  // Both instances are made and deleted through their meta classes, which shows that the holder
  // can be created by the program although it is not listable.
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
  // The 2 s set here are what the two steps below are measured against.
  object.m_oParticleCpt.SetTotalDuration(2.0f);
  object.Register();
  zCGoCptParticle& particles = object.m_oParticleCpt;
  ASSERT_FALSE(particles.IsEmitting());

  CallParticleMethod(object, kStopEmit);
  EXPECT_FALSE(particles.IsEmitting()) << "stopping an emitter that is not emitting changes nothing";
  CallParticleMethod(object, kEmit);
  EXPECT_TRUE(particles.IsEmitting());
  // An emission lasts the component's duration.
  const zSTimePair most{1.9f, 1.9f}, rest{0.2f, 2.1f};
  // The first step uses 1.9 of the 2 s and leaves 0.1 s. The second step of 0.2 s passes the end,
  // at 2.1 s in total, and the emission stops by itself.
  particles.StepImpulse(&most);
  EXPECT_TRUE(particles.IsEmitting());
  particles.StepImpulse(&rest);
  EXPECT_FALSE(particles.IsEmitting());
  EXPECT_FALSE(object.GetActiveEmission()) << "scripts leave the editor's switch alone";
  CallParticleMethod(object, kStopEmit);
  EXPECT_FALSE(particles.IsEmitting());

  // The property does two things: it stores the switch and starts the component. The script
  // methods above only did the second.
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
  // A unit quaternion, since 0.36 + 0.64 = 1.
  object.m_qRotation = zCQuaternion(0.0f, 0.0f, 0.6f, 0.8f);
  const std::string text = zTestSaveText(object);

  zCBasicParticleGo copy;
  ASSERT_TRUE(zTestLoadText(copy, text)) << text;
  EXPECT_EQ(copy.m_oParticleCpt.m_fParticlePerSecond, 25.0f);
  EXPECT_EQ(copy.GetPosition(), zCVec3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(copy.GetRotation(), object.m_qRotation);
  EXPECT_EQ(zTestSaveText(copy), text);
  zCBasicParticleGo binaryCopy;
  // The binary form is checked by saving its copy as text, so one comparison covers all the values
  // that the text holds.
  ASSERT_TRUE(zTestLoadBinary(binaryCopy, zTestSaveBinary(object)));
  EXPECT_EQ(zTestSaveText(binaryCopy), text);

  // Version 1.0 ends after the component's record; position and rotation follow it unnamed.
  std::string old = zTestReplace(text, "zCBasicParticleGo[33607180](1.1)", "zCBasicParticleGo[33607180](1.0)");
  // Looks for the last closing brace indented by one tab, which ends the component's record. The
  // match is four characters long (newline, tab, brace, newline), so componentEnd + 4 keeps it
  // whole before the object's own brace is added. This works only while nothing after the
  // component closes a block at that depth.
  const size_t componentEnd = old.rfind("\n\t}\n");
  ASSERT_NE(componentEnd, std::string::npos) << old;
  old = old.substr(0, componentEnd + 4) + "}\n";
  zCBasicParticleGo older;
  ASSERT_TRUE(zTestLoadText(older, old)) << old;
  EXPECT_EQ(older.m_oParticleCpt.m_fParticlePerSecond, 25.0f);
  // The older text brings the component's value but no place, so position and rotation stay as
  // constructed.
  EXPECT_EQ(older.GetPosition(), zCVec3::Zero);
  EXPECT_EQ(older.GetRotation(), zCQuaternion::Identity);
  zExpectEveryCutFailsWithOneErrorLine(object);
}

TEST(zBasicParticleGo, ScriptsActOnlyOnAComponentThatHoldsItsEffect) {
  zSParticleWorld world;
  zCBasicParticleGo& object = world.object;
  zCGoCptParticle& particles = object.m_oParticleCpt;
  particles.SetTotalDuration(2.0f);
  // An emission asked for before registration is dropped, not kept for later: after Register the
  // component is still not emitting, and the same call has to be made again. The duration set
  // earlier does survive.
  CallParticleMethod(object, kEmit);
  object.Register();
  EXPECT_FALSE(particles.IsEmitting());
  CallParticleMethod(object, kEmit);
  EXPECT_TRUE(particles.IsEmitting());
}

TEST(zBasicParticleGo, EverySwitchOnRestartsTheEmissionTime) {
  zSParticleWorld world;
  zCGoCptParticle& particles = world.object.m_oParticleCpt;
  particles.SetTotalDuration(2.0f);
  world.object.Register();
  const zSTimePair step{0.5f, 0.5f};
  world.SetActiveEmission(true);
  particles.StepImpulse(&step);
  // Setting the switch to the value it already has still acts. After the first 0.5 s only 1.5 s
  // were left, and this call puts the full 2 s back.
  world.SetActiveEmission(true);
  // The whole 2 s again: 1.9 s more keeps it emitting, which the 1.5 s left would not.
  const zSTimePair most{1.9f, 2.4f}, rest{0.2f, 2.6f};
  particles.StepImpulse(&most);
  EXPECT_TRUE(particles.IsEmitting());
  // 1.9 + 0.2 = 2.1 s since the second switch-on, which is past the duration.
  particles.StepImpulse(&rest);
  EXPECT_FALSE(particles.IsEmitting());
}

TEST(zBasicParticleGo, TheEmitterPlacesItsComponentAtRegisterAndOnEveryMove) {
  zSParticleWorld world;
  zCBasicParticleGo& object = world.object;
  object.m_v3Translation = zCVec3(1.0f, 2.0f, 3.0f);
  zSBounds bounds;
  object.GetBounds(bounds);
  EXPECT_TRUE(bounds.m_oBox == zCBox3::Empty) << "no particles before registration";
  object.Register();
  // The node is fetched after Register, which has already placed it at the translation written
  // directly into the object above.
  zCBasic3dGraphNode* node = zEmitterNodeOf(object.m_oParticleCpt);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->GetPosition(), zCVec3(1.0f, 2.0f, 3.0f));
  // The script setter and SetRotation below both have to pass the change on to the node, or the
  // particles would stay behind while the object reports its new place.
  object.SetPos(zCVec3(4.0f, 5.0f, 6.0f));
  EXPECT_EQ(node->GetPosition(), zCVec3(4.0f, 5.0f, 6.0f));
  EXPECT_EQ(object.GetPosition(), zCVec3(4.0f, 5.0f, 6.0f)) << "scripts move the emitter itself";
  const zCQuaternion turned(0.0f, 0.0f, 0.6f, 0.8f);
  object.SetRotation(turned);
  EXPECT_EQ(node->m_qRotation, turned);
  object.GetBounds(bounds);
  EXPECT_FALSE(bounds.m_oBox == zCBox3::Empty);

  // Hiding the object must reach the emitter inside the component.
  object.SetVisible(false);
  EXPECT_FALSE(object.m_oParticleCpt.GetEmitter()->IsVisible());
}

namespace {

// The holder's counterpart of the emitter world: the scene is declared first, so it outlives the
// object, and the destructor unregisters only what is still registered.
struct zSHolderWorld {
  zSHolderWorld() {
    BuildBasicParticleRegistry();
    object.m_pScene = &scene;
  }
  ~zSHolderWorld() {
    if (object.IsRegistered()) object.Unregister();
  }
  zCGameScene scene;
  zCBasicParticleHolderGo object;
};

}  // namespace

TEST(zBasicParticleGo, AHolderMovesItsNodeAtOnceWhileRegisteredAndOnlyAtRegisterBefore) {
  zSHolderWorld world;
  zCBasicParticleHolderGo& object = world.object;
  // Before registration the position is only stored in the object. Register then copies it to the
  // node, and from there on each setter writes to both.
  object.SetPos(zCVec3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(object.GetNode().GetPosition(), zCVec3::Zero) << "an unregistered holder moves only itself";
  zSBounds bounds;
  object.GetBounds(bounds);
  EXPECT_TRUE(bounds.m_oBox == zCBox3::Empty);

  object.Register();
  EXPECT_EQ(object.GetNode().GetParent(), &world.scene.m_oSceneGraph.m_oRoot);
  // The particle holder points at the node owned by the object. Register sets this link and
  // Unregister clears it again.
  EXPECT_EQ(object.m_oParticleHolder.m_pNode, &object.GetNode());
  EXPECT_EQ(object.GetNode().GetPosition(), zCVec3(1.0f, 2.0f, 3.0f));
  const zCQuaternion turned(0.0f, 0.0f, 0.6f, 0.8f);
  object.SetRotation(turned);
  object.SetPosition(zCVec3(4.0f, 5.0f, 6.0f));
  EXPECT_EQ(object.GetNode().m_qRotation, turned);
  EXPECT_EQ(object.GetNode().GetPosition(), zCVec3(4.0f, 5.0f, 6.0f));
  // The box is filled with recognizable values first, so leaving it alone can be told from writing
  // an empty box, as the unregistered holder's result was.
  bounds.m_oBox = zCBox3(1.0f, 1.0f, 1.0f, 2.0f, 2.0f, 2.0f);
  object.GetBounds(bounds);
  EXPECT_TRUE(bounds.m_oBox == zCBox3(1.0f, 1.0f, 1.0f, 2.0f, 2.0f, 2.0f)) << "a registered holder leaves the record";

  object.SetVisible(false);
  EXPECT_FALSE(object.m_oParticleHolder.IsVisible());
  // Unregister undoes both links: the holder lets go of the node and the node leaves the scene's
  // root. The world's destructor then finds nothing to unregister.
  object.Unregister();
  EXPECT_EQ(object.m_oParticleHolder.m_pNode, nullptr);
  EXPECT_EQ(object.GetNode().GetParent(), nullptr);
}

TEST(zBasicParticleGo, AHolderFileKeepsItsParticlesAndItsNodesTransform) {
  zSHolderWorld world;
  zCBasicParticleHolderGo& object = world.object;
  // Set before Register, so that registration carries the position to the node, whose transform is
  // what the file keeps.
  object.SetPosition(zCVec3(1.0f, 2.0f, 3.0f));
  object.Register();
  // A particle is reached through the slot that AllocParticle returns, and its values are written
  // through that slot.
  const zUInt slot = object.m_oParticleHolder.AllocParticle();
  object.m_oParticleHolder.GetParticleForWrite(slot).m_v3Position = zCVec3(7.0f, 8.0f, 9.0f);
  // The particle and the node's transform outlast Unregister, and the save below relies on that.
  object.Unregister();
  const std::string text = zTestSaveText(object);
  for (const char* name : {"qNodeRot", "v3NodeScale", "v3NodeTrans"})
    EXPECT_EQ(text.find(name), std::string::npos) << "the node's values are written without names: " << name;

  zCBasicParticleHolderGo copy;
  ASSERT_TRUE(zTestLoadText(copy, text)) << text;
  // The copy is never registered, so the load itself must have set the node; SetPos on an
  // unregistered holder would not.
  EXPECT_EQ(copy.GetNode().GetPosition(), zCVec3(1.0f, 2.0f, 3.0f)) << "a load places the node";
  EXPECT_EQ(copy.GetNode().m_v3Scale, zCVec3(1.0f, 1.0f, 1.0f));
  ASSERT_EQ(copy.m_oParticleHolder.GetLivingCount(), 1u);
  // The particle's own position is not checked separately; comparing the whole text covers what
  // was saved of it.
  EXPECT_EQ(zTestSaveText(copy), text);
  zCBasicParticleHolderGo binaryCopy;
  ASSERT_TRUE(zTestLoadBinary(binaryCopy, zTestSaveBinary(object)));
  EXPECT_EQ(zTestSaveText(binaryCopy), text);
  zExpectEveryCutFailsWithOneErrorLine(object);
}
