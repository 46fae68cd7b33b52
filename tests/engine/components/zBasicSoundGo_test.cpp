// The basic sound object: its script methods through the meta class, the one transform that scripts
// and the saved file share, the selection's icon and radii, and its saved versions.

#include "engine/components/zBasicSoundGo.h"

#include "common/reflection/zValueHolder.h"
#include "engine/game/zGameScene.h"
#include "../../common/math/zRecordingDrawer.h"
#include "zSoundTestModule.h"
#include "zTestSerialize.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Calls a script method of the object by id with at most one float argument; answers its float
// result, or 0 for a method without one.
zFloat CallBasicSoundMethod(zCBasicSoundGo& object, zUInt32 id, const zFloat* argument = nullptr) {
  // The lookup is checked with EXPECT because the ASSERT macros return without a value and cannot
  // be used in a function that returns a float. The early return below then keeps a null method
  // from being used.
  const zCMetaMethod* method = object.GetMetaClass()->FindMethodById(id, false);
  EXPECT_NE(method, nullptr) << std::hex << id;
  if (!method) return 0.0f;
  // The argument is copied to a local because the holder is given its address, which must stay
  // valid until Invoke is done.
  zFloat value = argument ? *argument : 0.0f;
  zCTArray<zCValueHolder> arguments;
  if (argument) arguments.Append(zCValueHolder(method->GetParameter(0)->GetType(), &value, false));
  zCValueHolder result;
  EXPECT_TRUE(method->Invoke(&object, arguments, &result));
  // A result of 0 cannot be told from no result at all, so a getter is only proven by a case with
  // another value, such as 0.5.
  return result.GetInstance() ? *static_cast<const zFloat*>(result.GetInstance()) : 0.0f;
}

struct zSBasicSoundWorld {
  zSBasicSoundWorld() {
    BuildSoundCptRegistry();
    // The pitch generator is static and shared by all sounds. It is reset here and again in the
    // destructor, so no test depends on what ran before it.
    zCGoCptSound::ResetPitchGenerator();
    object.m_pScene = &scene;
    object.m_o3dSoundCpt.m_oSoundRef.Set(">DYN"_zl, "Bell.wav"_zl);
  }
  ~zSBasicSoundWorld() {
    if (object.IsRegistered()) object.Unregister();
    zCGoCptSound::ResetPitchGenerator();
  }
  zCCapturingAudioModule module;
  zCGameScene scene;
  zCBasicSoundGo object;
};

}  // namespace

TEST(zBasicSoundGo, ScriptsSetAClampedGaspAndPlayTheSoundAtTheObjectsPosition) {
  zSBasicSoundWorld world;
  EXPECT_TRUE(zCBasicSoundGo::GetStaticMetaClass()->HasFlags(zMETA_CALLABLE));
  EXPECT_EQ(world.object.m_o3dSoundCpt.m_pOwner, &world.object);
  const struct {
    zFloat given, stored;
  } cases[] = {{-1.0f, 0.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}};
  // A negative gasp is stored as 0, and the getter must answer the stored value, not the given
  // one. The last case leaves the gasp at 0 for the play below.
  for (const auto& c : cases) {
    CallBasicSoundMethod(world.object, 0x299a2f5, &c.given);
    EXPECT_EQ(world.object.m_o3dSoundCpt.m_fGaspDuration, c.stored) << c.given;
    EXPECT_EQ(CallBasicSoundMethod(world.object, 0x299a2f6), c.stored) << c.given;
  }
  world.object.Register();
  // Moved after registration, so the recorded play shows the position at the time of the call.
  world.object.SetPos(zCVec3(4.0f, 5.0f, 6.0f));
  CallBasicSoundMethod(world.object, 0x299a2f4);
  ASSERT_EQ(world.module.m_vPlays.size(), 1u);
  EXPECT_TRUE(world.module.m_vPlays[0].m_bPositioned);
  EXPECT_EQ(world.module.m_vPlays[0].m_vPosition, zCVec3(4.0f, 5.0f, 6.0f));
  EXPECT_EQ(world.module.m_vPlays[0].m_iLoopCount, 0);
}

TEST(zBasicSoundGo, AScriptMoveIsWhatTheFileSavesAndAVersionOneZeroFileStaysAtTheOrigin) {
  zSBasicSoundWorld world;
  world.object.m_o3dSoundCpt.m_fGaspDuration = 0.75f;
  world.object.SetPos(zCVec3(1.0f, 2.0f, 3.0f));  // the run-time pair, as a script move writes it
  EXPECT_EQ(world.object.GetPosition(), zCVec3(1.0f, 2.0f, 3.0f));
  const std::string text = zTestSaveText(world.object);

  zCBasicSoundGo copy;
  ASSERT_TRUE(zTestLoadText(copy, text)) << text;
  EXPECT_EQ(copy.GetPosition(), zCVec3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(copy.m_o3dSoundCpt.m_fGaspDuration, 0.75f);
  EXPECT_EQ(zTestSaveText(copy), text);

  // Version 1.0 ends after the component.
  std::string old = zTestReplace(text, "zCBasicSoundGo[43622535](1.1)", "zCBasicSoundGo[43622535](1.0)");
  // Takes the first closing brace after the component's name and keeps its three characters: tab,
  // brace, newline. A more deeply indented brace would match too, so this holds only while the
  // component's record contains no nested block.
  const size_t componentEnd = old.find("\t}\n", old.find("m_o3dSoundCpt"));
  ASSERT_NE(componentEnd, std::string::npos) << old;
  old = old.substr(0, componentEnd + 3) + "}\n";
  zCBasicSoundGo older;
  ASSERT_TRUE(zTestLoadText(older, old)) << old;
  EXPECT_EQ(older.m_o3dSoundCpt.m_fGaspDuration, 0.75f);
  EXPECT_EQ(older.GetPosition(), zCVec3::Zero);
  EXPECT_EQ(older.GetRotation(), zCQuaternion::Identity);

  // Two texts carry versions the object does not read, one with a higher minor and one with a
  // higher major number. The third stops at the last m_fW, inside the rotation at the end of the
  // record.
  struct Case {
    const char* what;
    std::string text;
  } const damaged[] = {
      {"1.2", zTestReplace(text, "zCBasicSoundGo[43622535](1.1)", "zCBasicSoundGo[43622535](1.2)")},
      {"2.1", zTestReplace(text, "zCBasicSoundGo[43622535](1.1)", "zCBasicSoundGo[43622535](2.1)")},
      {"cut inside the rotation", text.substr(0, text.rfind("m_fW"))},
  };
  for (const Case& c : damaged) {
    SCOPED_TRACE(c.what);
    zCBasicSoundGo target;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(zTestLoadText(target, c.text));
    const std::string errors = testing::internal::GetCapturedStderr();
    size_t lines = 0;
    // Counts each "Error:" by searching on from one character past the last match. Exactly one is
    // expected, so a failure deep in the record must not be reported again by the levels around
    // it.
    for (size_t at = errors.find("Error:"); at != std::string::npos; at = errors.find("Error:", at + 1)) ++lines;
    EXPECT_EQ(lines, 1u) << errors;
  }
}

TEST(zBasicSoundGo, TheSelectionShowsTheIconAndOnlyAPositionedSoundShowsItsTwoRadii) {
  const struct {
    bool is2d;
    bool selected;
    // The radii need both a selected object and a positioned sound; the icon is drawn in all three
    // cases.
    size_t spheres;
  } cases[] = {{false, true, 2}, {true, true, 0}, {false, false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.is2d ? "2D" : "positioned") + (c.selected ? " selected" : " not selected"));
    zSBasicSoundWorld world;
    // The object is never registered here, so the drawing has to work from its stored position.
    world.object.SetPosition(zCVec3(1.0f, 0.0f, 0.0f));
    world.object.m_o3dSoundCpt.m_b2d = c.is2d;
    zCRecordingDrawer drawer;
    zSGoDrawParams params;
    params.m_bSelected = c.selected;
    world.object.DrawSelection(drawer, params);
    EXPECT_EQ(drawer.Count("Icon"), 1u);
    ASSERT_EQ(drawer.Count("Sphere"), c.spheres);
    if (c.spheres == 2) {
      // The radii are collected in drawing order, so the comparison also fixes that 25 comes
      // before 100.
      std::vector<zFloat> radii;
      for (const auto& call : drawer.calls)
        if (call.op == "Sphere") {
          radii.push_back(call.value);
          EXPECT_EQ(call.points[0], zCVec3(1.0f, 0.0f, 0.0f));
        }
      EXPECT_EQ(radii, (std::vector<zFloat>{25.0f, 100.0f}));
    }
  }
}
