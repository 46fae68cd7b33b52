/*
 * Pushes level-running states onto a game and pops them again, checking how many master references
 * level A holds afterwards. The fixture joins one scene, one set of level files and one game. Each
 * state gets its scene and level path before its push, and the references are then read from the
 * level manager. The test log outlives a fixture, so it is cleared at both ends.
 */
#include "engine/scene/zRunLevelGs.h"

#include "engine/app/zRecordingStates.h"
#include "zLevelFiles.h"

using namespace zlevelfiles;

namespace {

const zSTimePair kStateTime{0.016f, 1.0f};

// A level-running state that also logs the hooks a push over it and the pop of its child send.
class zCLoggingRunLevelGs : public zCRunLevelGs {
  Z_REFLECT_OBJECT(zCLoggingRunLevelGs, zCRunLevelGs, 0x7e5a0101, concrete)

 public:
  void OnPushingChild(const zSTimePair*) override { zTestLog().push_back("run.OnPushingChild"); }
  void OnChildPushed(const zSTimePair*) override { zTestLog().push_back("run.OnChildPushed"); }
  void OnPoppingChild(const zSTimePair*) override { zTestLog().push_back("run.OnPoppingChild"); }
  void OnChildPopped(const zSTimePair*) override { zTestLog().push_back("run.OnChildPopped"); }
};

struct zSStateFixture {
  zSStateFixture()
      : levels({Z_META_ANNOUNCE(zIGameState), Z_META_ANNOUNCE(zCRunLevelGs), Z_META_ANNOUNCE(zCLoggingRunLevelGs),
                Z_META_ANNOUNCE(zCRecordingGs), Z_META_ANNOUNCE(zIGame), Z_META_ANNOUNCE(zCRecordingGame)}) {
    zTestLog().clear();
    game.AttachEngine();
    // A lists S, so S is loaded ahead of A and unloaded after it.
    levels.Write({{"A", {"S"}, {}}, {"S"}});
  }
  ~zSStateFixture() {
    // This body runs before the members are destroyed, so states still on the stack are popped
    // while the scene they point to exists.
    game.PopAllStates(&kStateTime);
    zTestLog().clear();
  }
  template <class T = zCRunLevelGs>
  T* NewRunState(zCGameScene* scene, const char* level) {
    T* state = static_cast<T*>(zNewInstance(*T::GetStaticMetaClass()));
    state->m_pScene = scene;
    if (level) state->m_oLevelPath = LevelPath(level);
    return state;
  }

  zCBareEngine engine;
  zSStreamingFixture levels;
  zCRecordingGame game;
};

}  // namespace

TEST(RunLevelState, EachPushedStateHoldsOneMasterReferenceUntilItsPop) {
  zSStateFixture f;
  f.game.PushState(&kStateTime, f.NewRunState(&f.levels.scene, "A"));
  f.game.PushState(&kStateTime, f.NewRunState(&f.levels.scene, "A"));
  EXPECT_EQ(f.levels.Counts("A"), (std::vector<zUInt32>{2, 0, 0}));
  EXPECT_EQ(f.levels.manager.m_vMasterRefs.GetCount(), 2u);
  EXPECT_TRUE(f.levels.Record("A")->m_oLevel.m_bActive);

  f.game.PopState(&kStateTime);
  EXPECT_EQ(f.levels.Counts("A"), (std::vector<zUInt32>{1, 0, 0}));
  EXPECT_EQ(f.levels.Loaded(), (Log{"A", "S"}));
  f.game.PopState(&kStateTime);
  EXPECT_EQ(f.levels.manager.GetCount(), 0u);
  // Two pushes and two pops give one load and one unload of each level; only the last pop unloads.
  EXPECT_EQ(f.levels.Take(), (Log{"loaded S", "loaded A", "unloading A", "unloading S"}));
}

TEST(RunLevelState, WithoutASceneOrALevelNothingIsLoadedOrUnloaded) {
  zSStateFixture f;
  // Held by a state that did its job, so that the others cannot release it by mistake.
  f.game.PushState(&kStateTime, f.NewRunState(&f.levels.scene, "A"));
  f.game.PushState(&kStateTime, f.NewRunState(nullptr, "A"));
  f.game.PushState(&kStateTime, f.NewRunState(&f.levels.scene, nullptr));
  EXPECT_EQ(f.levels.Counts("A"), (std::vector<zUInt32>{1, 0, 0}));
  // If either of these two pops released A, the count would fall from 1 to 0 under the first
  // state.
  f.game.PopState(&kStateTime);
  f.game.PopState(&kStateTime);
  EXPECT_EQ(f.levels.Counts("A"), (std::vector<zUInt32>{1, 0, 0}));
}

TEST(RunLevelState, ASubclassHearsThePushOverItAndThePopOfItsChildInOrder) {
  zSStateFixture f;
  f.game.PushState(&kStateTime, f.NewRunState<zCLoggingRunLevelGs>(&f.levels.scene, "A"));
  zTestLog().clear();
  f.game.PushState(&kStateTime, zNewRecordingState("C"));
  f.game.PopState(&kStateTime);
  Log hooks;
  for (const std::string& line : zTestLog()) {
    // The child writes to the same log, so the prefix picks out the lines of the state under test.
    if (line.starts_with("run.")) hooks.push_back(line);
  }
  EXPECT_EQ(hooks, (Log{"run.OnPushingChild", "run.OnChildPushed", "run.OnPoppingChild", "run.OnChildPopped"}));
  EXPECT_EQ(f.levels.Counts("A"), (std::vector<zUInt32>{1, 0, 0}));
}
