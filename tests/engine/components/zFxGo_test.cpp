// The FX object: the class blocks of the object, its parts and its state; the random choice of a
// sound; delayed parts through the scene's frame list; soft and hard stops against the playing flag
// and the state save; visibility; script plays at a target; the editor's adders; and the saved
// versions, with damaged files.

#include "engine/components/zFxGo.h"

#include "common/math/zRandom.h"
#include "common/reflection/zValueHolder.h"
#include "engine/game/zTestCalls.h"
#include "engine/golibrary/zGoListUpdater.h"
#include "engine/particles/zParticlesEmitterLegacy3dObject.h"
#include "zComponentLoadCheck.h"
#include "zEffectCptTestData.h"
#include "zParticleCptProbe.h"
#include "zSoundTestModule.h"
#include "zTestClassBlock.h"
#include "zTestSerialize.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Ids under which the script methods are registered. Tests that use them find the method through
// the metaclass, so a changed id fails here even if the C++ method still works.
constexpr zUInt32 kFxPlay = 0x2b8006c, kFxPlayAt = 0x2b8006d, kFxStop = 0x2b8006e, kFxStopImmediate = 0x833676c,
                  kFxShow = 0x7be3d11, kFxHide = 0x7be3d13;

// Adds the sounds, delayed parts, state, scene and signal calls to the shared rows. The sound
// manager is attached to zCSound afterwards, because the attribute needs the class to be
// registered first.
void BuildFxRegistry() {
  BuildEffectCptRegistry({Z_META_ANNOUNCE(zCSound), Z_META_ANNOUNCE(zCGoCptSound), Z_META_ANNOUNCE(zCGoCptSoundDelay),
                          Z_META_ANNOUNCE(zCGoCptParticleDelay), Z_META_ANNOUNCE(zCGoCptParticleEffectDelay),
                          Z_META_ANNOUNCE(zIGoState), Z_META_ANNOUNCE(zCFxGoState), Z_META_ANNOUNCE(zCGameScene),
                          Z_META_ANNOUNCE(zISerializableCall0), Z_META_ANNOUNCE(zCSerializableCallSignal0),
                          Z_META_ANNOUNCE(zIGameCall), Z_META_ANNOUNCE(zCGameCallSignal),
                          Z_META_ANNOUNCE(zCRecordingTestCall), Z_META_ANNOUNCE(zCFxGo)});
  zAddResourceManagerAttribute(zTestResourceManager<zCSound>());
}

// Calls a script method by id and drops its result. A failed ASSERT leaves just this helper, not
// the test that called it, so the test's later checks still run.
void CallFx(zCFxGo& fx, zUInt32 id, zCTArray<zCValueHolder> arguments = {}) {
  const zCMetaMethod* method = fx.GetMetaClass()->FindMethodById(id, false);
  ASSERT_NE(method, nullptr) << std::hex << id;
  zCValueHolder result;
  method->Invoke(&fx, arguments, &result);
}

// Counts the FX objects waiting in the scene's frame list, not their waiting parts. A scene
// without such a list gives 0, the same as an empty one.
zUInt32 zTestListedFx(const zCGameScene& scene) {
  const auto* list = zCTGoListUpdater<zCFxGo, kFxGoList, &zCFxGo::UpdatePending>::Find(scene);
  return list ? list->GetObjects().GetCount() : 0u;
}

// Counts every position where the word begins. The search resumes one character further on, so
// overlapping matches count too: "aa" occurs twice in "aaa".
size_t zTestCount(const std::string& text, const std::string& word) {
  size_t count = 0;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++count;
  return count;
}

// The text without the line that holds the word (a one-line row).
std::string zTestEraseRow(std::string text, const std::string& word) {
  const size_t at = text.find(word);
  if (at == std::string::npos) return text;
  // On the first line rfind finds no newline and returns npos; adding 1 wraps that to 0, the start
  // of the text.
  const size_t begin = text.rfind('\n', at) + 1;
  return text.erase(begin, text.find('\n', at) + 1 - begin);
}

}  // namespace

// One FX object in its own scene, with an audio module that records what is played. The object
// starts unregistered, so a test can fill its part lists first and then call Register.
class FxObjects : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to come before any part is made, since the helpers create parts through their
    // metaclasses.
    BuildFxRegistry();
    zSrand(1);
    m_oFx.m_pScene = &m_oScene;
  }
  void TearDown() override {
    // The object leaves the scene while the scene still exists; a test may end with the object
    // registered or not.
    if (m_oFx.IsRegistered()) m_oFx.Unregister();
    // Puts the program's generator back to the fixed seed, so draws made in one test don't shift
    // the numbers of the next.
    zSrand(1);
  }
  // A sound part that plays its own sound every time it is asked, added to the unregistered
  // object as a loaded file adds it.
  zCGoCptSoundDelay* AddSound(const char* file, zFloat delay = 0.0f) {
    auto* part = static_cast<zCGoCptSoundDelay*>(zNewInstance(*zCGoCptSoundDelay::GetStaticMetaClass()));
    // The part goes straight into the sound list without being registered, so a test that calls
    // this on a registered object must unregister it before and register it again after.
    m_oFx.m_vpSounds.Append(part);
    part->m_oSoundRef.Set(">DYN"_zl, zCStringView::FromSz(file));
    // With no gasp time a sound can be played several times in a row without a frame in between,
    // as the random choice test does.
    part->m_fGaspDuration = 0.0f;
    part->m_fDelay = delay;
    return part;
  }
  // Needs an unregistered object with at least one sound; on an empty list the index would wrap
  // below zero. The list holds plain pointers, so the part is taken out first and then deleted
  // here.
  void DropLastSound() {
    zCGoCptSoundDelay* part = m_oFx.m_vpSounds[m_oFx.m_vpSounds.GetCount() - 1];
    m_oFx.m_vpSounds.RemoveAt(m_oFx.m_vpSounds.GetCount() - 1);
    zDeleteInstance(*part->GetMetaClass(), part);
  }
  // The parts heard so far, by their sound's stream name, then forgotten.
  std::vector<std::string> Heard() {
    // Plays are matched to parts by sound pointer, against the parts the object has now. Read the
    // plays before dropping a part, or its sound comes back as "?".
    std::vector<std::string> names;
    for (const zSHeardPlay& play : m_oModule.m_vPlays) {
      std::string name = "?";
      for (const zCGoCptSoundDelay* part : m_oFx.m_vpSounds)
        if (part->m_oSoundRef.Peek() == play.m_pSound) name = part->m_oSoundRef.m_sStream.GetText();
      names.push_back(name);
    }
    // Clearing the record makes each call report just the plays since the one before.
    m_oModule.m_vPlays.clear();
    return names;
  }
  // Runs the scene's updaters once with a step of dt, which is what moves delayed parts towards
  // their start.
  void Frame(zFloat dt) {
    const zSTimePair time{dt, 0.0f};
    m_oScene.RunUpdaters(&time);
  }
  // Members are destroyed in reverse order: the object goes before the scene it points to, and
  // both go before the audio module.
  zCCapturingAudioModule m_oModule;
  zCGameScene m_oScene;
  zCFxGo m_oFx;
};

TEST_F(FxObjects, TheRegistryHoldsTheObjectItsPartsAndItsStateWithTheirClassBlocks) {
  // The id is the same number that saved files show in decimal: 0x529928 is 5413160, and version
  // 1, 3 appears there as (1.3). The text replaced in the version test depends on both.
  zCMetaClass* fx = zExpectClassBlock(0x529928, zCFxGo::GetStaticMetaClass(), "zCPosRotGo", 1, 3, "FX", "@ui\\fx-16.png");
  ASSERT_NE(fx, nullptr);
  EXPECT_TRUE(fx->HasFlags(zMETA_CALLABLE));
  const zCMetaAttribute* help = fx->FindOwnAttribute(zMETA_ATTR_HELP);
  ASSERT_NE(help, nullptr);
  EXPECT_STREQ(help->m_sText.GetText(), "Particles and sounds to play simultaneously");
  const struct {
    zUInt32 id;
    const char* name;
    const char* label;
  } methods[] = {{kFxPlay, "Sc_Play", "Play"},         {kFxPlayAt, "Sc_PlayAt", nullptr},
                 {kFxStop, "Sc_Stop", "Stop"},         {kFxStopImmediate, "Sc_StopImmediate", "Stop and kills effect immediately"},
                 {kFxShow, "Sc_ShowFx", nullptr},      {kFxHide, "Sc_HideFx", nullptr}};
  for (const auto& m : methods) {
    const zCMetaMethod* method = fx->FindMethodById(m.id, false);
    ASSERT_NE(method, nullptr) << m.name;
    EXPECT_STREQ(method->GetName().GetText(), m.name);
    // A null label in the table means that the label is not checked, not that the method must have
    // none.
    if (m.label) {
      EXPECT_STREQ(method->GetLabel().GetText(), m.label);
    }
  }
  const zCMetaMethod* playAt = fx->FindMethodById(kFxPlayAt, false);
  ASSERT_EQ(playAt->GetParameterCount(), 1u);
  EXPECT_STREQ(playAt->GetParameter(0)->GetLabel().GetText(), "Can be a zCGameObject or a zCVec3");
  for (const auto& [id, label] : {std::pair{0x5c47025u, "Randomize sounds"}, std::pair{0x7be35ceu, "Play On Start"}}) {
    const zCMetaField* field = fx->FindFieldById(id, false);
    ASSERT_NE(field, nullptr) << label;
    EXPECT_STREQ(field->GetLabel().GetText(), label);
  }
  // Here just the presence of the field is checked, not its label.
  EXPECT_NE(fx->FindFieldById(0x722ec68, false), nullptr);

  const struct {
    zUInt32 id;
    const zCMetaClass* self;
    const char* parent;
    const char* label;
    const char* icon;
    zUInt32 delayId, nameId;
  } parts[] = {{0x5c462ff, zCGoCptSoundDelay::GetStaticMetaClass(), "zCGoCptSound", "Sound SubFx", "@ui\\speaker-yellow.png", 0x5c46335, 0x61850a0},
               {0x5c463b8, zCGoCptParticleDelay::GetStaticMetaClass(), "zCGoCptParticle", "Particle SubFx", "@ui\\particle-16.png", 0x5c463c4, 0x6185098},
               {0x5d141f5, zCGoCptParticleEffectDelay::GetStaticMetaClass(), "zCGoCptParticleEffect", "Particle SubEffect",
                "@ui\\particle-16.png", 0x5d14211, 0x618508c}};
  // The same correspondence holds for the parts: 0x5c462ff is 96756479 in a saved sound part, with
  // version (1.1). Unlike the FX object, the parts must not be callable from scripts.
  for (const auto& p : parts) {
    zCMetaClass* meta = zExpectClassBlock(p.id, p.self, p.parent, 1, 1, p.label, p.icon);
    ASSERT_NE(meta, nullptr) << p.label;
    EXPECT_FALSE(meta->HasFlags(zMETA_CALLABLE)) << p.label;
    EXPECT_NE(meta->FindFieldById(p.delayId, false), nullptr) << p.label;
    const zCMetaField* name = meta->FindFieldById(p.nameId, false);
    ASSERT_NE(name, nullptr) << p.label;
    EXPECT_STREQ(name->GetLabel().GetText(), "Name");
  }
  // The state names no icon of its own.
  zExpectClassBlock(0x82e16d4, zCFxGoState::GetStaticMetaClass(), "zIGoState", 1, 0, "FX state",
                    zIGoState::GetStaticMetaClass()->GetIcon().GetText());
  EXPECT_EQ(m_oFx.GetStateMetaClass(), zCFxGoState::GetStaticMetaClass());
}

TEST_F(FxObjects, ARandomChoiceStartsOneSoundPerPlayDrawnFromTheFxObjectsOwnState) {
  // The choice state is static and so shared by every FX object. It is saved here and put back
  // below, so that this test leaves no trace in others.
  const zCRandom before = zCFxGo::s_oSoundChoice;
  zCFxGo::s_oSoundChoice = zCRandom(1);
  // The order of adding fixes the indices: A is 0, B is 1, C is 2. The four draws leave remainders
  // 2, 2, 1, 1 when divided by 3, which gives C, C, B, B.
  AddSound("A.wav");
  AddSound("B.wav");
  AddSound("C.wav");
  m_oFx.m_bRandomizeSounds = true;
  m_oFx.Register();
  for (int i = 0; i < 4; ++i) {
    m_oFx.PlayAt(zCVec3::Zero, zCQuaternion::Identity);
    // Whatever else draws from the program's generator between plays changes no choice.
    for (int k = 0; k < i + 1; ++k) zRand();
  }
  // Draws 41, 18467, 6334, 26500 of the state seeded with 1.
  EXPECT_EQ(Heard(), (std::vector<std::string>{"C.wav", "C.wav", "B.wav", "B.wav"}));

  // Parts are deleted next, so the object must let go of them first; registering again picks up
  // the shortened list.
  m_oFx.Unregister();
  DropLastSound();
  DropLastSound();
  m_oFx.Register();
  // Two generators are watched from here: the object's own state must stay at this value, and the
  // program's generator, seeded anew, must still give its first number after the plays.
  const zUInt32 state = zCFxGo::s_oSoundChoice.m_uSeed;
  zSrand(1);
  for (int i = 0; i < 3; ++i) m_oFx.PlayAt(zCVec3::Zero, zCQuaternion::Identity);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"A.wav", "A.wav", "A.wav"}));
  EXPECT_EQ(zCFxGo::s_oSoundChoice.m_uSeed, state) << "a single sound takes no draw";
  EXPECT_EQ(zRand(), 41) << "nor does any choice draw from the program's generator";
  zCFxGo::s_oSoundChoice = before;

  // The sound list now holds A alone, so B is added again to tell "all sounds" from "one sound".
  m_oFx.m_bRandomizeSounds = false;
  m_oFx.Unregister();
  AddSound("B.wav");
  m_oFx.Register();
  m_oFx.PlayAt(zCVec3::Zero, zCQuaternion::Identity);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"A.wav", "B.wav"})) << "without the choice every sound plays";
}

TEST_F(FxObjects, ADelayedPartStartsAtTheFrameWhoseSummedStepsReachItsDelay) {
  zCGoCptParticleDelay* now = m_oFx.AddParticle();
  zCGoCptParticleDelay* later = m_oFx.AddParticle();
  later->m_fDelay = 0.5f;
  m_oFx.Register();
  m_oFx.PlayAt(zCVec3(1.0f, 2.0f, 3.0f), zCQuaternion::Identity);
  EXPECT_TRUE(now->IsEmitting()) << "a delay of 0 starts within the play";
  EXPECT_EQ(zEmitterNodeOf(*now)->GetPosition(), zCVec3(1.0f, 2.0f, 3.0f));
  EXPECT_FALSE(later->IsEmitting());
  // One part waits, and its object is listed once. The part that started within the play leaves
  // nothing behind in the list.
  EXPECT_EQ(zTestListedFx(m_oScene), 1u);

  Frame(0.25f);
  EXPECT_FALSE(later->IsEmitting());
  // The steps sum to 0.25 + 0.25 = 0.5, which equals the delay. These values are exact in floating
  // point, so this checks that reaching the delay is enough and that it need not be passed.
  Frame(0.25f);
  EXPECT_TRUE(later->IsEmitting());
  EXPECT_EQ(zEmitterNodeOf(*later)->GetPosition(), zCVec3(1.0f, 2.0f, 3.0f)) << "placed where the play was asked";
  EXPECT_EQ(zTestListedFx(m_oScene), 0u) << "the list goes with its last waiting object";
}

// A moving source's effect keeps its motion: every particle of a particle-effect part's start burst
// gets the velocity the play was given, also when the part starts after its delay (the velocity
// was kept with the waiting start); a play without one leaves the emitter's own velocity.
TEST_F(FxObjects, EveryParticleOfAStartBurstGetsThePlaysAddedVelocityAlsoAfterADelay) {
  zC3dParticleEmitterPointSettings point;  // the groups keep copies
  // A batch of 4 with a rate of 0 makes the start burst the sole source of particles, and a fixed
  // life of 10 seconds keeps all of them alive through the test.
  point.m_uEmissionBatch = 4;
  point.m_fEmissionRate = 0.0f;
  point.m_oLifeTime = zCFloatInterval(10.0f, 10.0f);
  point.m_v3SpeedMean = zCVec3(0.0f, 1.0f, 0.0f);
  zCGoCptParticleEffectDelay* now = m_oFx.AddParticleEffect();
  zCGoCptParticleEffectDelay* later = m_oFx.AddParticleEffect();
  now->m_oParticleSetting.m_oEmitSettings.AddSettings(&point);
  later->m_oParticleSetting.m_oEmitSettings.AddSettings(&point);
  later->m_fDelay = 0.5f;
  m_oFx.Register();
  // Copies the velocities of the living particles, so comparing with a vector of four checks the
  // number of particles as well as their motion.
  const auto velocities = [](zCGoCptParticleEffectDelay* part) {
    std::vector<zCVec3> out;
    zCParticlesEmitter3dObject& effect = *part->GetEffect();
    for (zUInt32 i = 0; i < effect.GetLivingCount(); ++i) out.push_back(effect.GetParticle(i).m_v3Velocity);
    return out;
  };
  // The emitter's own (0, 1, 0) plus the play's (3, 0, -2).
  const std::vector<zCVec3> moved(4, zCVec3(3.0f, 1.0f, -2.0f));

  {
    // The variable is overwritten and then goes out of scope before the delayed part starts. A
    // waiting start that kept a reference instead of a copy would show a wrong velocity below.
    zCVec3 velocity(3.0f, 0.0f, -2.0f);
    m_oFx.PlayAt(zCVec3::Zero, zCQuaternion::Identity, velocity);
    velocity = zCVec3(100.0f, 100.0f, 100.0f);  // the caller's value is not looked at again
  }
  EXPECT_EQ(velocities(now), moved);
  EXPECT_TRUE(velocities(later).empty());
  // A single step as long as the delay is enough to start the waiting part.
  Frame(0.5f);
  EXPECT_EQ(velocities(later), moved) << "the waiting start kept the velocity";

  // Removes the particles of the first play; otherwise they would be counted together with the new
  // burst of four.
  m_oFx.StopAndKill();
  m_oFx.PlayAt(zCVec3::Zero, zCQuaternion::Identity);
  EXPECT_EQ(velocities(now), std::vector<zCVec3>(4, zCVec3(0.0f, 1.0f, 0.0f))) << "nothing added without a velocity";
}

// A legacy particle part emits over its whole impulse: every particle of it, in every frame, gets
// the play's velocity; a later play without one adds nothing.
TEST_F(FxObjects, EveryParticleOfALegacyPartsImpulseGetsThePlaysAddedVelocity) {
  zCGoCptParticleDelay* part = m_oFx.AddParticle();
  // Four particles a second over two one-second steps make 8. The life of 10 seconds without bias
  // outlasts both steps, and the impulse of 5 seconds is still running at the end.
  part->m_fParticlePerSecond = 4.0f;
  part->m_fLifeMean = 10.0f;
  part->m_fLifeBias = 0.0f;
  part->m_fTotalDuration = 5.0f;
  m_oFx.Register();
  // The emitter is read after Register, and the lambda below dereferences it without a check of
  // its own.
  ASSERT_NE(part->GetEmitter(), nullptr);
  // The scene's emitter step, two frames of it.
  const auto velocitiesAfterTwoFrames = [part]() {
    const zSTimePair time{1.0f, 0.0f};
    zCParticlesEmitterLegacy3dObject& emitter = *part->GetEmitter();
    zStepParticlesEmitter(emitter, &time);
    zStepParticlesEmitter(emitter, &time);
    std::vector<zCVec3> out;
    for (zUInt32 i = 0; i < emitter.GetLivingCount(); ++i) out.push_back(emitter.GetParticle(i).m_v3Velocity);
    return out;
  };

  m_oFx.PlayAt(zCVec3::Zero, zCQuaternion::Identity, zCVec3(3.0f, 0.0f, -2.0f));
  const std::vector<zCVec3> moved = velocitiesAfterTwoFrames();
  // The part's own velocity is left at its default, which the second play shows to be (0, 5, 0);
  // adding (3, 0, -2) gives (3, 5, -2).
  EXPECT_EQ(moved, std::vector<zCVec3>(8, zCVec3(3.0f, 5.0f, -2.0f))) << "four a second over two frames";

  // Clears the living particles, so the second count starts from zero and reaches 8 again rather
  // than 16.
  m_oFx.StopAndKill();
  m_oFx.PlayAt(zCVec3::Zero, zCQuaternion::Identity);
  EXPECT_EQ(velocitiesAfterTwoFrames(), std::vector<zCVec3>(8, zCVec3(0.0f, 5.0f, 0.0f))) << "nothing added without a velocity";
}

// Sounds without a delay are heard in list order, as the last check of the random choice test
// shows. Delayed parts that come due in the same frame start in the reverse order.
TEST_F(FxObjects, PartsThatFireInOneFrameStartNewestFirst) {
  AddSound("A.wav", 0.5f);
  AddSound("B.wav", 0.5f);
  AddSound("C.wav", 0.5f);
  m_oFx.Register();
  m_oFx.PlayAt(zCVec3::Zero, zCQuaternion::Identity);
  EXPECT_TRUE(Heard().empty());
  // The step is longer than the shared delay of 0.5, so all three come due at once.
  Frame(1.0f);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"C.wav", "B.wav", "A.wav"}));
}

TEST_F(FxObjects, AStopDropsWhatWaitsAndClearsTheFlagWhileAStopAndKillKeepsIt) {
  zCGoCptParticleDelay* particles = m_oFx.AddParticle();
  particles->m_fDelay = 0.5f;
  // The call is given 1.0 so that it is still queued when the stop comes, which lets the test tell
  // the signal's calls from the waiting parts.
  zCRecordingTestCall* call = zNewTestCall("played", 1.0f);
  m_oFx.m_oSignal.AddCall(call);
  m_oFx.Register();
  CallFx(m_oFx, kFxPlay);
  ASSERT_TRUE(m_oFx.IsPlaying());
  ASSERT_TRUE(call->IsQueued());
  CallFx(m_oFx, kFxStop);
  EXPECT_FALSE(m_oFx.IsPlaying());
  EXPECT_TRUE(call->IsQueued()) << "the signal's queued call is not withdrawn";
  // Twice the part's delay: had the stop left it waiting, it would start in this frame.
  Frame(1.0f);
  EXPECT_FALSE(particles->IsEmitting()) << "the dropped part never starts";
  EXPECT_EQ(zTestListedFx(m_oScene), 0u);
  zCFxGoState state;
  m_oFx.SaveState(&state);
  EXPECT_FALSE(state.m_bIsPlaying);

  // Without a delay the part emits as soon as Play returns, so the hard stop has something running
  // to end.
  particles->m_fDelay = 0.0f;
  CallFx(m_oFx, kFxPlay);
  ASSERT_TRUE(particles->IsEmitting());
  CallFx(m_oFx, kFxStopImmediate);
  EXPECT_FALSE(particles->IsEmitting());
  EXPECT_TRUE(m_oFx.IsPlaying()) << "a hard stop leaves the flag";
  // The same state object now holds a set playing flag and is applied again at the end of the
  // test.
  m_oFx.SaveState(&state);
  EXPECT_TRUE(state.m_bIsPlaying);

  // A state that does not play stops nothing; one that plays plays.
  CallFx(m_oFx, kFxPlay);
  zCFxGoState idle;
  m_oFx.ApplyState(&idle);
  EXPECT_TRUE(particles->IsEmitting());
  // Clears the flag first, so that the flag seen after ApplyState comes from the state and not
  // from the earlier play.
  CallFx(m_oFx, kFxStop);
  m_oFx.ApplyState(&state);
  EXPECT_TRUE(m_oFx.IsPlaying());
  EXPECT_TRUE(particles->IsEmitting());
}

// Hiding reaches the parts made by AddParticleEffect but not the emitters of those made by
// AddParticle, which stay visible.
TEST_F(FxObjects, HidingHidesOnlyTheParticleEffectsAndAPlayShowsTheObjectAgain) {
  zCGoCptParticleDelay* particles = m_oFx.AddParticle();
  zCGoCptParticleEffectDelay* effect = m_oFx.AddParticleEffect();
  m_oFx.Register();
  CallFx(m_oFx, kFxHide);
  EXPECT_FALSE(m_oFx.IsVisible());
  EXPECT_FALSE(effect->GetEffect()->IsVisible());
  EXPECT_TRUE(particles->GetEmitter()->IsVisible());
  m_oFx.PlayAt(zCVec3::Zero, zCQuaternion::Identity);
  EXPECT_TRUE(m_oFx.IsVisible());
  EXPECT_TRUE(effect->GetEffect()->IsVisible());
}

TEST_F(FxObjects, APlayAtATargetNeedsAVisibleObjectOrAVector) {
  zCGoCptParticleEffectDelay* effect = m_oFx.AddParticleEffect();
  m_oFx.Register();
  // The target is not registered in the scene; its initial position is what the play is expected
  // to use.
  zCPosRotGo target;
  target.m_v3InitPos = zCVec3(4.0f, 5.0f, 6.0f);
  target.SetVisible(false);
  // The script call answers whether the target gave a point.
  const auto playAt = [this](zCTypedPtr target) {
    zCTArray<zCValueHolder> arguments;
    arguments.Append(zCValueHolder(zTMetaTypeOf<zCTypedPtr>(), &target, false));
    const zCMetaMethod* method = m_oFx.GetMetaClass()->FindMethodById(kFxPlayAt, false);
    zCValueHolder result;
    method->Invoke(&m_oFx, arguments, &result);
    return result.GetInstance() && *static_cast<bool*>(result.GetInstance());
  };
  EXPECT_FALSE(playAt(zCTypedPtr{&target, zCPosRotGo::GetStaticMetaClass()})) << "a hidden object";
  EXPECT_FALSE(playAt(zCTypedPtr{nullptr, nullptr}));
  EXPECT_FALSE(playAt(zCTypedPtr{&m_oScene, zCGameScene::GetStaticMetaClass()})) << "another class";
  // Checked after all three refusals, so none of them may have set the flag.
  EXPECT_FALSE(m_oFx.IsPlaying()) << "no point, no play";

  target.SetVisible(true);
  EXPECT_TRUE(playAt(zCTypedPtr{&target, zCPosRotGo::GetStaticMetaClass()}));
  EXPECT_TRUE(m_oFx.IsPlaying());
  // The part's world matrix shows where the play was placed. The vector target below must then
  // move it away from here.
  EXPECT_EQ(effect->m_m4World.GetTranslation(), zCVec3(4.0f, 5.0f, 6.0f));
  zCVec3 point(7.0f, 8.0f, 9.0f);
  EXPECT_TRUE(playAt(zCTypedPtr{&point, zCVec3::GetStaticMetaClass()}));
  EXPECT_EQ(effect->m_m4World.GetTranslation(), point);
}

TEST_F(FxObjects, TheAddersNameUnregisteredPartsAndARegisteredObjectTakesItsNewPartAtOnce) {
  EXPECT_STREQ(m_oFx.AddParticle()->m_sComponentName.GetText(), "Particles 1");
  EXPECT_STREQ(m_oFx.AddParticleEffect()->m_sComponentName.GetText(), "ParticleEffects 1");
  // Before registration the adders already enter their parts among the components, so Register
  // meets parts that are listed.
  EXPECT_EQ(m_oFx.m_vpComponents.GetCount(), 2u);
  m_oFx.Register();
  EXPECT_EQ(m_oFx.m_vpComponents.GetCount(), 2u) << "a part already listed is not listed twice";
  // On a registered object the adder must also register the part and give it its emitter; no
  // second call to Register follows.
  zCGoCptParticleDelay* second = m_oFx.AddParticle();
  EXPECT_TRUE(second->IsRegistered());
  EXPECT_NE(second->GetEmitter(), nullptr);
  EXPECT_EQ(m_oFx.m_vpComponents.GetCount(), 3u);
  m_oFx.Unregister();
  EXPECT_TRUE(m_oFx.m_vpComponents.IsEmpty()) << "unregistered parts stay only in their lists";
  // The two are the parts from AddParticle, before and after Register. The effect part is kept in
  // m_vpParticleEffects and is not counted here.
  EXPECT_EQ(m_oFx.m_vpParticles.GetCount(), 2u);
}

TEST_F(FxObjects, TheFileKeepsEveryPartAndOlderVersionsReadOnlyWhatTheyHeld) {
  // Each part gets a different value in a field of its own, so a part read into the wrong list or
  // with defaults shows up in the copy.
  zCGoCptSoundDelay* sound = AddSound("A.wav", 0.25f);
  sound->m_sUiName = "Boom"_zl;
  m_oFx.AddParticle()->m_fParticlePerSecond = 40.0f;
  m_oFx.AddParticleEffect()->m_fDelay = 1.5f;
  m_oFx.m_bRandomizeSounds = true;
  m_oFx.m_bPlayOnStart = true;
  m_oFx.m_oSignal.AddCall(zNewTestCall("played"));
  m_oFx.m_v3InitPos = zCVec3(1.0f, 2.0f, 3.0f);
  const std::string text = zTestSaveText(m_oFx);
  EXPECT_EQ(zTestCount(text, "rPart="), 2u) << "both particle lists write their parts as rPart";

  zCFxGo copy;
  ASSERT_TRUE(zTestLoadText(copy, text)) << text;
  ASSERT_EQ(copy.m_vpSounds.GetCount(), 1u);
  EXPECT_EQ(copy.m_vpSounds[0]->m_fDelay, 0.25f);
  EXPECT_STREQ(copy.m_vpSounds[0]->GetDisplayName().GetText(), "Boom");
  ASSERT_EQ(copy.m_vpParticles.GetCount(), 1u);
  EXPECT_EQ(copy.m_vpParticles[0]->m_fParticlePerSecond, 40.0f);
  ASSERT_EQ(copy.m_vpParticleEffects.GetCount(), 1u);
  EXPECT_EQ(copy.m_vpParticleEffects[0]->m_fDelay, 1.5f);
  EXPECT_TRUE(copy.m_bRandomizeSounds);
  EXPECT_TRUE(copy.m_bPlayOnStart);
  EXPECT_EQ(copy.m_oSignal.m_vpCalls.GetCount(), 1u);
  // Saving the copy again and comparing whole texts also covers what is not checked singly, such
  // as the position. The binary copy is compared the same way, through its text.
  EXPECT_EQ(zTestSaveText(copy), text);
  zCFxGo binaryCopy;
  ASSERT_TRUE(zTestLoadBinary(binaryCopy, zTestSaveBinary(m_oFx)));
  EXPECT_EQ(zTestSaveText(binaryCopy), text);

  // 1.0 holds the lists only, 1.2 the signal too but not the start flag: the rows after them go.
  const auto older = [&text](const char* version) {
    return zTestReplace(text, "zCFxGo[5413160](1.3)", std::string("zCFxGo[5413160](") + version + ")");
  };
  std::string lists = older("1.0");
  // Cuts from the start of the row that holds m_bRandomizeSounds to the end of the text. The
  // object's closing brace is lost with it, so it is put back.
  lists = lists.substr(0, lists.rfind('\n', lists.find("m_bRandomizeSounds")) + 1) + "}\n";
  zCFxGo v10;
  ASSERT_TRUE(zTestLoadText(v10, lists)) << lists;
  EXPECT_EQ(v10.m_vpParticleEffects.GetCount(), 1u);
  EXPECT_FALSE(v10.m_bRandomizeSounds);
  EXPECT_FALSE(v10.m_bPlayOnStart);
  EXPECT_TRUE(v10.m_oSignal.m_vpCalls.IsEmpty());
  zCFxGo v12;
  // Here just the start flag's row goes. The random flag and the signal stay in the text and must
  // still be read under version 1.2.
  ASSERT_TRUE(zTestLoadText(v12, zTestEraseRow(older("1.2"), "m_bPlayOnStart")));
  EXPECT_TRUE(v12.m_bRandomizeSounds);
  EXPECT_EQ(v12.m_oSignal.m_vpCalls.GetCount(), 1u);
  EXPECT_FALSE(v12.m_bPlayOnStart);

  // A part of class version 1.0 has no name and shows its class's.
  std::string unnamed = zTestReplace(text, "zCGoCptSoundDelay[96756479](1.1)", "zCGoCptSoundDelay[96756479](1.0)");
  unnamed = zTestEraseRow(unnamed, "m_sUiName=Boom");
  zCFxGo v10Part;
  ASSERT_TRUE(zTestLoadText(v10Part, unnamed)) << unnamed;
  EXPECT_TRUE(v10Part.m_vpSounds[0]->m_sUiName.IsEmpty());
  EXPECT_STREQ(v10Part.m_vpSounds[0]->GetDisplayName().GetText(), "Sound SubFx");
}

TEST_F(FxObjects, ADamagedFileFailsOnceAndLeavesThePartsTheObjectHad) {
  AddSound("A.wav");
  m_oFx.AddParticle();
  m_oFx.m_oSignal.AddCall(zNewTestCall("played"));
  zExpectEveryCutFailsWithOneErrorLine(m_oFx);

  const std::string text = zTestSaveText(m_oFx);
  // The count still fits an unsigned 32-bit number, whose maximum is 4294967295, so it can be read
  // as a number but far exceeds the one part in the file.
  const std::vector<std::string> damaged = {zTestReplace(text, "uint|uParticlesCount=1", "uint|uParticlesCount=4000000000"),
                                            zTestReplace(text, "bool|m_bRandomizeSounds=0", "bool|m_bRandomizeSounds=maybe")};
  zExpectDamagedLoadsChangeNothing<zCFxGo>(
      m_oFx, damaged,
      [](zCFxGo& target) {
        // The target starts with other contents than the file: an effect part and a position of
        // its own, but no sound and no plain particle part. Anything taken over from a failed load
        // is therefore visible.
        target.AddParticleEffect()->m_fDelay = 2.0f;
        target.m_v3InitPos = zCVec3(7.0f, 8.0f, 9.0f);
      },
      [](const zCFxGo& target) {
        ASSERT_EQ(target.m_vpParticleEffects.GetCount(), 1u);
        EXPECT_EQ(target.m_vpParticleEffects[0]->m_fDelay, 2.0f);
        EXPECT_TRUE(target.m_vpSounds.IsEmpty());
        EXPECT_TRUE(target.m_vpParticles.IsEmpty());
        EXPECT_EQ(target.m_v3InitPos, zCVec3(7.0f, 8.0f, 9.0f));
      });
}
