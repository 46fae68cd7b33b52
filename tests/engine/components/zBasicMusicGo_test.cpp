// The basic music object: its class block as the registry holds it, the script methods playing and
// stopping the held music, script moves that touch only the stored transform, and its saved versions.

#include "engine/components/zBasicMusicGo.h"

#include "common/reflection/zClassCategory.h"
#include "common/reflection/zValueHolder.h"
#include "engine/game/zGameScene.h"
#include "zComponentLoadCheck.h"
#include "zSoundTestModule.h"
#include "zTestClassBlock.h"
#include "zTestSerialize.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Finds the method by id through the object's run-time meta class and invokes it with no
// arguments. A failed ASSERT_NE returns only from this helper, so the calling test carries on with
// its next line.
void CallBasicMusicMethod(zCBasicMusicGo& object, zUInt32 id) {
  const zCMetaMethod* method = object.GetMetaClass()->FindMethodById(id, false);
  ASSERT_NE(method, nullptr) << std::hex << id;
  zCTArray<zCValueHolder> arguments;
  zCValueHolder result;
  EXPECT_TRUE(method->Invoke(&object, arguments, &result));
}

// Members are destroyed in reverse order: the object goes first, then the scene, and the audio
// module outlives both.
struct zSBasicMusicWorld {
  zSBasicMusicWorld() {
    BuildSoundCptRegistry();
    object.m_pScene = &scene;
    object.m_oMusicCpt.m_oMusicRef.Set(">DYN"_zl, "Theme.ogg"_zl);
  }
  ~zSBasicMusicWorld() {
    // The destructor body runs before any member is destroyed, so the object leaves the scene
    // while the scene still exists. The check covers tests that never register the object.
    if (object.IsRegistered()) object.Unregister();
  }
  zCCapturingAudioModule module;
  zCGameScene scene;
  zCBasicMusicGo object;
};

}  // namespace

TEST(zBasicMusicGo, TheRegistryCreatesItByIdWithItsClassBlock) {
  BuildSoundCptRegistry();
  // 0x299a320 is 43623200 in decimal, the number the saved text carries in its record header, so
  // the id belongs to the file format as well as to the registry.
  zCMetaClass* meta = zExpectClassBlock(0x299a320, zCBasicMusicGo::GetStaticMetaClass(), "zCGameObject", 1, 1, "Basic music",
                                        "@ui\\music-orange.png");
  ASSERT_NE(meta, nullptr);
  EXPECT_STREQ(meta->GetCategory().m_sName.GetText(), zGetAudioCategory().m_sName.GetText());
  EXPECT_TRUE(meta->HasFlags(zMETA_CALLABLE));

  const zCMetaField* playOnStart = meta->FindFieldById(0x299a2cf, false);
  ASSERT_NE(playOnStart, nullptr);
  EXPECT_STREQ(playOnStart->GetLabel().GetText(), "Play on start");
  const struct {
    zUInt32 id;
    const char* name;
    const char* icon;
  } methods[] = {{0x3d8401a, "Sc_Play", "@ui\\16-arrow-right.png"}, {0x3d84091, "Sc_Stop", "ui\\16-square-red.png"}};
  for (const auto& m : methods) {
    const zCMetaMethod* method = meta->FindMethodById(m.id, false);
    ASSERT_NE(method, nullptr) << m.name;
    EXPECT_STREQ(method->GetName().GetText(), m.name);
    EXPECT_STREQ(method->GetIcon().GetText(), m.icon) << m.name;
  }

  // The instance comes back as a void pointer and has to be deleted through the same meta class.
  // The checks in between use EXPECT, so a failing one still reaches the delete.
  void* made = zNewInstance(*meta);
  ASSERT_NE(made, nullptr);
  auto* object = static_cast<zCBasicMusicGo*>(made);
  EXPECT_EQ(object->GetClassId(), 0x299a320u);
  EXPECT_TRUE(object->m_bPlayOnStart);
  EXPECT_EQ(object->m_oMusicCpt.m_pOwner, object);
  EXPECT_EQ(object->GetPos(), zCVec3::Zero);
  EXPECT_EQ(object->GetRot(), zCQuaternion::Identity);
  zDeleteInstance(*meta, made);
}

TEST(zBasicMusicGo, ScriptsPlayAndStopTheHeldMusicAndMoveOnlyTheStoredTransform) {
  zSBasicMusicWorld world;
  world.object.Register();
  // The music has no stream here, so playing and stopping show only in its m_bPlaying flag.
  zCMusic* music = world.object.m_oMusicCpt.m_oMusicRef.Peek();
  ASSERT_NE(music, nullptr);
  CallBasicMusicMethod(world.object, 0x3d8401a);
  EXPECT_TRUE(music->m_bPlaying);
  CallBasicMusicMethod(world.object, 0x3d84091);
  EXPECT_FALSE(music->m_bPlaying);

  const zCQuaternion turned(0.0f, 0.0f, 0.7071068f, 0.7071068f);
  world.object.SetPos(zCVec3(1.0f, 2.0f, 3.0f));
  world.object.SetRot(turned);
  EXPECT_EQ(world.object.GetPosition(), zCVec3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(world.object.GetPos(), zCVec3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(world.object.GetRotation(), turned);
  EXPECT_EQ(world.object.GetRot(), turned);
  EXPECT_FALSE(music->m_bPlaying) << "a move plays nothing";
  EXPECT_TRUE(world.module.m_vMusicCalls.empty()) << "a music without a stream never reaches the module";
}

TEST(zBasicMusicGo, TheFileKeepsFlagAndTransformAndAVersionOneZeroFileStaysAtTheOrigin) {
  zSBasicMusicWorld world;
  world.object.m_bPlayOnStart = false;
  // 0.25 is exact in binary, so it comes back from the text unchanged and can be compared with ==.
  world.object.m_oMusicCpt.m_fVolumeMultiplier = 0.25f;
  world.object.SetPos(zCVec3(1.0f, 2.0f, 3.0f));
  const std::string text = zTestSaveText(world.object);

  zCBasicMusicGo copy;
  ASSERT_TRUE(zTestLoadText(copy, text)) << text;
  EXPECT_FALSE(copy.m_bPlayOnStart);
  EXPECT_EQ(copy.m_oMusicCpt.m_fVolumeMultiplier, 0.25f);
  EXPECT_EQ(copy.GetPosition(), zCVec3(1.0f, 2.0f, 3.0f));
  // Saving the copy again must give the same text, which also covers saved values that have no
  // check of their own above.
  EXPECT_EQ(zTestSaveText(copy), text);

  // Version 1.0 ends after the start flag.
  std::string old = zTestReplace(text, "zCBasicMusicGo[43623200](1.1)", "zCBasicMusicGo[43623200](1.0)");
  // Finds the end of the flag's line. Keeping flagEnd + 1 characters keeps its newline, and the
  // added brace closes the object's record. If the flag's name is missing, the outer find starts
  // at npos and also answers npos, which the assert catches.
  const size_t flagEnd = old.find('\n', old.find("m_bPlayOnStart"));
  ASSERT_NE(flagEnd, std::string::npos) << old;
  old = old.substr(0, flagEnd + 1) + "}\n";
  zCBasicMusicGo older;
  ASSERT_TRUE(zTestLoadText(older, old)) << old;
  EXPECT_FALSE(older.m_bPlayOnStart);
  // The shortened text holds no transform, so these are the values the constructor gave.
  EXPECT_EQ(older.GetPosition(), zCVec3::Zero);
  EXPECT_EQ(older.GetRotation(), zCQuaternion::Identity);

  const std::string newer = zTestReplace(text, "zCBasicMusicGo[43623200](1.1)", "zCBasicMusicGo[43623200](1.2)");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(zTestLoadText(older, newer));
  EXPECT_EQ(zTestErrorLines(testing::internal::GetCapturedStderr()), 1);
  zExpectEveryCutFailsWithOneErrorLine(world.object);
}

TEST(zBasicMusicGo, ADamagedOrCutFileLeavesTheObjectItIsReadIntoAsItWas) {
  zSBasicMusicWorld world;
  world.object.m_bPlayOnStart = false;
  world.object.SetPos(zCVec3(1.0f, 2.0f, 3.0f));
  const std::string text = zTestSaveText(world.object);
  // One text has a flag value that is not a number, the other a minor version above the current
  // 1.1.
  const std::vector<std::string> damaged = {zTestReplace(text, "bool|m_bPlayOnStart=0", "bool|m_bPlayOnStart=no"),
                                            zTestReplace(text, "zCBasicMusicGo[43623200](1.1)", "zCBasicMusicGo[43623200](1.2)")};
  zExpectDamagedLoadsChangeNothing<zCBasicMusicGo>(
      world.object, damaged,
      [](zCBasicMusicGo& target) {
        // These values differ from the saved ones, so a load that wrote some members before
        // failing would show. The flag keeps its constructed true, while the text says 0.
        target.m_oMusicCpt.m_fVolumeMultiplier = 0.5f;
        target.SetPos(zCVec3(7.0f, 8.0f, 9.0f));
      },
      [](const zCBasicMusicGo& target) {
        EXPECT_EQ(target.m_oMusicCpt.m_fVolumeMultiplier, 0.5f);
        EXPECT_TRUE(target.m_bPlayOnStart);
        EXPECT_EQ(target.GetPos(), zCVec3(7.0f, 8.0f, 9.0f));
      });
}

TEST(zBasicMusicGo, StartPlaysWhenAskedAndStopStopsThroughTheAudioModule) {
  for (const bool playOnStart : {true, false}) {
    SCOPED_TRACE(playOnStart);
    zSBasicMusicWorld world;
    world.object.m_bPlayOnStart = playOnStart;
    world.object.Register();
    zCMusic* music = world.object.m_oMusicCpt.m_oMusicRef.Peek();
    ASSERT_NE(music, nullptr);
    // Any non-null address serves as the stream, because the capturing module takes the calls.
    int stream = 0;
    music->m_pNativeData = &stream;  // a streaming music reaches the module
    world.object.Start();
    EXPECT_EQ(music->m_bPlaying, playOnStart);
    world.object.Stop();
    EXPECT_FALSE(music->m_bPlaying);
    // Stop reaches the module even when Start played nothing, so the second list still holds one
    // StopMusic.
    const std::vector<std::string> expected =
        playOnStart ? std::vector<std::string>{"PlayMusic", "SetMusicVolume 0.500000", "StopMusic"}
                    : std::vector<std::string>{"StopMusic"};
    EXPECT_EQ(world.module.m_vMusicCalls, expected);
    // Emptied so that the next comparison sees only the script calls, which play whatever the
    // start flag says.
    world.module.m_vMusicCalls.clear();
    CallBasicMusicMethod(world.object, 0x3d8401a);
    CallBasicMusicMethod(world.object, 0x3d84091);
    EXPECT_EQ(world.module.m_vMusicCalls, (std::vector<std::string>{"PlayMusic", "SetMusicVolume 0.500000", "StopMusic"}));
    // The local stream dies before the world does, so the music must not keep its address when the
    // world is torn down.
    music->m_pNativeData = nullptr;
  }
}
