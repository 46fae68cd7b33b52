/*
 * Drives a zCGameScene through starts, frames, pauses, stops and changes of levels and objects,
 * and compares the order of the callbacks with an expected list. Recording objects, contexts and
 * updaters all append text lines to one shared log, which the fixture empties before a test and
 * hands over through Take(), so that each expectation sees just the steps since the last Take().
 * Frame() supplies the time step, and zSTestWorld supplies two levels and owns the objects placed
 * in them. Contexts live on a test's stack and are removed from the scene before the test ends.
 */
#include "engine/game/zGameScene.h"

#include "engine/game/zGameTestWorld.h"
#include "engine/game/zTestGameObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// One list for all recorders, so the order between objects, contexts and updaters can be checked,
// not only the order within one kind.
Log& zSceneTestLog() {
  static Log s_log;
  return s_log;
}

// Writes every step the scene drives as "<step> <name>".
class zCSceneRecordingGo : public zCGameObject {
 public:
  // The note is taken before the base class runs, here and in the overrides below, so whatever the
  // base call sets off is logged after the step that caused it.
  void Register() override { Note("register"), zCGameObject::Register(); }
  void PostRegister() override { Note("postregister"), zCGameObject::PostRegister(); }
  void Unregister() override { Note("unregister"), zCGameObject::Unregister(); }
  void Start() override { Note("start"), zCGameObject::Start(); }
  void Stop() override { Note("stop"), zCGameObject::Stop(); }
  void Reset() override { Note("reset"), zCGameObject::Reset(); }
  // Does not call the base class. The hook runs after the note, so steps it causes appear behind
  // "update <name>" in the log.
  void Update(const zSTimePair* time) override {
    Note("update");
    if (onUpdate) onUpdate();
  }
  // Ignores both arguments and does not call the base class, which is why a test can pass a null
  // report.
  void Validate(zInt32 mode, zCValidationReport* report) override { Note("validate"); }
  // Target for deferred calls. The argument must be a zero-terminated string that still exists
  // when the queue is flushed; the tests pass literals, and the cast that drops their const is
  // harmless because the text is only read.
  void Poke(void* argument) { Note(static_cast<const char*>(argument)); }
  void Note(const char* step) { zSceneTestLog().push_back(std::string(step) + " " + m_sGoName.GetText()); }

  // Empty unless a test sets it. The tests' lambdas capture locals by reference, so no frame may
  // run after those locals are gone.
  std::function<void()> onUpdate;
};

class zCSceneRecordingContext : public zIGameSceneContext {
 public:
  explicit zCSceneRecordingContext(const char* name) : m_name(name) {}
  void OnSceneStart() override { Note("ctx-start"); }
  void OnSceneStarted() override { Note("ctx-started"); }
  void PreUpdate(const zSTimePair*) override { Note("ctx-pre"); }
  void PostUpdate(const zSTimePair*) override { Note("ctx-post"); }
  void OnSceneStop() override { Note("ctx-stop"); }
  void OnSceneStopped() override { Note("ctx-stopped"); }
  void Note(const char* step) { zSceneTestLog().push_back(std::string(step) + " " + m_name); }
  std::string m_name;
};

class zCSceneRecordingUpdater : public zIFrameUpdater {
 public:
  zCSceneRecordingUpdater(zInt32 priority, const char* name) : zIFrameUpdater(priority), m_name(name) {}
  void Update(const zSTimePair*) override { zSceneTestLog().push_back(std::string("updater ") + m_name); }
  std::string m_name;
};

// The log is emptied at both ends. The destructor's body runs before the world member is
// destroyed, so a line logged during that teardown stays until the next fixture's constructor
// clears it.
struct zSSceneFixture {
  zSSceneFixture() {
    zPrepareGameClasses<>();
    zSceneTestLog().clear();
  }
  ~zSSceneFixture() { zSceneTestLog().clear(); }
  // The flag is set after world.Add() has placed the object. Before Start() this makes no
  // difference, because Start() builds the update list from the flags; an object joining a playing
  // scene has joined before its flag is set.
  zCSceneRecordingGo* Add(const char* name, int level, bool needsUpdate = false) {
    zCSceneRecordingGo* object = world.Add<zCSceneRecordingGo>(name, level);
    object->m_bNeedsUpdate = needsUpdate;
    return object;
  }
  // Swapping empties the shared log while returning its lines. Calling it without using the result
  // discards the lines logged by the set-up.
  Log Take() {
    Log log;
    log.swap(zSceneTestLog());
    return log;
  }
  // The second value stays at 100 whatever the step is, so a scene that copied the time it is
  // given could be told from one that adds up its own.
  void Frame(zFloat dt = 0.5f) {
    const zSTimePair pair{dt, 100.0f};
    world.scene.Update(&pair);
  }

  zSTestWorld world;
};

}  // namespace

TEST(GameScene, StartResetsAllBeforeStartingAnyAndStopUndoesItInTheOrderTheContextsExpect) {
  zSSceneFixture f;
  f.Add("A", 0, true);
  f.Add("B", 1);
  zCSceneRecordingContext first("1"), second("2");
  f.world.scene.AddContext(&first);
  f.world.scene.AddContext(&second);
  f.Take();

  f.world.scene.Start();
  // Contexts are called in the reverse of the order they were added, objects in the order they
  // joined. Both resets come before the first start, so A never starts beside an object still in
  // its old state.
  EXPECT_EQ(f.Take(), (Log{"ctx-start 2", "ctx-start 1", "reset A", "reset B", "start A", "start B", "ctx-started 2",
                           "ctx-started 1"}));
  EXPECT_TRUE(f.world.scene.IsPlaying());

  // Pausing first shows that Stop() works on a paused scene and also ends the pause, as the check
  // on IsPaused() below requires.
  f.world.scene.SetPaused(true);
  f.world.scene.Stop();
  EXPECT_EQ(f.Take(), (Log{"ctx-stop 2", "ctx-stop 1", "stop A", "stop B", "reset A", "reset B", "ctx-stopped 2",
                           "ctx-stopped 1"}));
  EXPECT_FALSE(f.world.scene.IsPlaying());
  EXPECT_FALSE(f.world.scene.IsPaused());
  // A still has its update flag; the list is empty because it is filled for a run and dropped by
  // Stop().
  EXPECT_EQ(f.world.scene.m_vpUpdateObjects.GetCount(), 0u);

  // Removing one context must clear its scene pointer and leave the other's alone. Both are
  // declared after the fixture and so die before the scene, which must not keep pointers to them.
  f.world.scene.RemoveContext(&second);
  EXPECT_EQ(second.GetScene(), nullptr);
  EXPECT_EQ(first.GetScene(), &f.world.scene);
  f.world.scene.RemoveContext(&first);
}

TEST(GameScene, AFrameUpdatesObjectsThenDeferredCallsThenUpdatersByPriorityThenContexts) {
  zSSceneFixture f;
  zCSceneRecordingGo* a = f.Add("A", 0, true);
  f.Add("Idle", 0);
  zCSceneRecordingContext first("1"), second("2");
  f.world.scene.AddContext(&first);
  f.world.scene.AddContext(&second);
  // The updaters are inserted lowest priority first but expected highest first: -500 runs before
  // -21000. Running them in insertion order would fail the test.
  zCSceneRecordingUpdater graph(-21000, "graph"), early(-500, "early");
  f.world.scene.m_oUpdaters.Insert(&graph);
  f.world.scene.m_oUpdaters.Insert(&early);
  f.world.scene.Start();
  // Queued in the middle of A's update, the call must still run in the same frame: after the
  // objects and before the updaters.
  a->onUpdate = [&] {
    f.world.scene.m_oDeferredCalls.PushBack(
        zCDeferredCall::Make<zCSceneRecordingGo, &zCSceneRecordingGo::Poke>(a, const_cast<char*>("deferred")));
  };
  f.Take();

  // "Idle" is absent from the expected list because its update flag is off.
  f.Frame(0.25f);
  EXPECT_EQ(f.Take(), (Log{"ctx-pre 2", "ctx-pre 1", "update A", "deferred A", "updater early", "updater graph",
                           "ctx-post 2", "ctx-post 1"}));
  f.Frame(0.5f);
  f.Take();
  // The steps were 0.25 and 0.5, so the last step is 0.5 and the sum 0.75. These values are exact
  // in binary floating point, so comparing for equality works.
  EXPECT_EQ(f.world.scene.m_oTime.m_fDt, 0.5f);
  EXPECT_EQ(f.world.scene.m_oTime.m_fTime, 0.75f) << "the scene keeps its own time, not the engine's";

  f.world.scene.Stop();
  f.world.scene.RemoveContext(&first);
  f.world.scene.RemoveContext(&second);
}

TEST(GameScene, PauseFreezesTimeAndUpdatesButStillDropsTheMasterRequest) {
  zSSceneFixture f;
  f.Add("A", 0, true);
  f.world.scene.Start();
  f.Frame(1.0f);
  f.world.scene.SetPaused(true);
  // Set while the scene is paused, so it is the paused frame itself that has to drop the request.
  f.world.scene.m_oMasterRequest.Set("Levels"_zl, "B.level.zt"_zl);
  f.Take();
  f.Frame(1.0f);
  EXPECT_EQ(f.Take(), Log{});
  // Still the 1.0 of the first frame: the paused frame added nothing.
  EXPECT_EQ(f.world.scene.m_oTime.m_fTime, 1.0f);
  EXPECT_TRUE(f.world.scene.m_oMasterRequest.IsNull());
  f.world.scene.SetPaused(false);
  f.Frame(1.0f);
  EXPECT_EQ(f.Take(), Log{"update A"});
  f.world.scene.Stop();
}

TEST(GameScene, ARestartBeginsAtTimeZeroWithTheUpdateListBuiltAnew) {
  zSSceneFixture f;
  zCSceneRecordingGo* a = f.Add("A", 0, true);
  zCSceneRecordingGo* b = f.Add("B", 0, false);
  f.world.scene.Start();
  f.Frame(2.0f);
  f.world.scene.Stop();
  // The flags are exchanged while the scene is stopped. A list kept from the first run would hold
  // A; one built anew holds only B.
  a->m_bNeedsUpdate = false;
  b->m_bNeedsUpdate = true;
  f.world.scene.Start();
  // The first run left a step and a time of 2.0, so zeros here show that Start() resets the clock.
  EXPECT_EQ(f.world.scene.m_oTime.m_fDt, 0.0f);
  EXPECT_EQ(f.world.scene.m_oTime.m_fTime, 0.0f);
  EXPECT_EQ(f.world.scene.m_fTimeFactor, 1.0f);
  ASSERT_EQ(f.world.scene.m_vpUpdateObjects.GetCount(), 1u);
  EXPECT_EQ(f.world.scene.m_vpUpdateObjects[0], b);
  f.world.scene.Stop();
}

TEST(GameScene, DeferredCallsQueuedDuringTheFlushRunInItUpToTheCap) {
  zSSceneFixture f;
  zCSceneRecordingGo* a = f.Add("A", 0);
  // Queues itself again from inside its own run, so while requeue is set the queue never drains
  // and only the cap can end a flush.
  struct zSRequeue {
    zCGameScene* scene;
    zUInt32 runs = 0;
    bool requeue = true;
    void Run(void*) {
      ++runs;
      if (requeue) scene->m_oDeferredCalls.PushBack(zCDeferredCall::Make<zSRequeue, &zSRequeue::Run>(this, nullptr));
    }
  } self{&f.world.scene};
  f.world.scene.m_oDeferredCalls.PushBack(zCDeferredCall::Make<zSRequeue, &zSRequeue::Run>(&self, nullptr));
  // The scene was never started: flushing does not need a playing scene.
  f.world.scene.FlushDeferredCalls();
  // One call goes in and each run adds one, so the flush stops after exactly the cap, with the
  // call queued by the last run still waiting.
  EXPECT_EQ(self.runs, zCGameScene::kMaxDeferredCallsPerFlush);
  EXPECT_EQ(f.world.scene.m_oDeferredCalls.GetCount(), 1u) << "the rest waits for the next frame";
  self.requeue = false;
  f.world.scene.FlushDeferredCalls();
  // The second flush runs that one waiting call, which no longer queues another, hence the cap
  // plus one.
  EXPECT_EQ(self.runs, zCGameScene::kMaxDeferredCallsPerFlush + 1);

  // A removed object loses its calls; the others keep theirs.
  zCSceneRecordingGo* b = f.Add("B", 0);
  f.world.scene.m_oDeferredCalls.PushBack(
      zCDeferredCall::Make<zCSceneRecordingGo, &zCSceneRecordingGo::Poke>(a, const_cast<char*>("poke")));
  f.world.scene.m_oDeferredCalls.PushBack(
      zCDeferredCall::Make<zCSceneRecordingGo, &zCSceneRecordingGo::Poke>(b, const_cast<char*>("poke")));
  // Removed between queueing and flushing. The queued call holds a raw pointer to the object, so
  // it has to leave the queue together with it.
  f.world.scene.RemoveObject(a);
  f.Take();
  f.world.scene.FlushDeferredCalls();
  EXPECT_EQ(f.Take(), Log{"poke B"});
  // The object itself is still alive, since the world owns it; removal only cut its link to the
  // scene.
  EXPECT_EQ(a->m_pScene, nullptr);
}

TEST(GameScene, AnObjectDetachingOthersDuringItsUpdateLeavesTheWalkInRange) {
  zSSceneFixture f;
  zCSceneRecordingGo* a = f.Add("A", 0, true);
  zCSceneRecordingGo* b = f.Add("B", 0, true);
  zCSceneRecordingGo* c = f.Add("C", 0, true);
  f.world.scene.Start();
  // A is first in the walk and shrinks the list from three entries to one while its own update is
  // running. A walk using a count read beforehand would go on to entries 1 and 2, which no longer
  // exist.
  a->onUpdate = [&] {
    f.world.scene.DetachObject(b);
    f.world.scene.DetachObject(c);
  };
  f.Take();
  f.Frame();
  // DetachObject() takes each object through stop, reset and unregister before the next one
  // begins, and neither B nor C is updated after leaving.
  EXPECT_EQ(f.Take(), (Log{"update A", "stop B", "reset B", "unregister B", "stop C", "reset C", "unregister C"}));
  EXPECT_EQ(f.world.scene.m_vpObjects.GetCount(), 1u);
  f.world.scene.Stop();
}

TEST(GameScene, LevelsAttachedAndDetachedWhilePlaying) {
  zSSceneFixture f;
  f.Add("A", 0);
  f.world.scene.Start();
  // The level is taken out so that "Late" is placed while it is outside the scene; world.Add()
  // then only puts the object in the level.
  f.world.scene.RemoveLevel(f.world.levels[1]);
  zCSceneRecordingGo* late = f.Add("Late", 1, true);
  EXPECT_EQ(late->m_pScene, nullptr);
  f.Take();

  f.world.scene.AddLevel(f.world.levels[1], true);
  // Every object in the scene is post-registered again, including A, which was already there, but
  // only the new one is started.
  EXPECT_EQ(f.Take(), (Log{"register Late", "postregister A", "postregister Late", "start Late"}));
  EXPECT_TRUE(f.world.levels[1]->m_bInScene);
  EXPECT_EQ(f.world.levels[1]->m_pScene, &f.world.scene);
  f.Frame();
  EXPECT_EQ(f.Take(), Log{"update Late"});

  // Added by one object while playing: started, never updated.
  zCSceneRecordingGo* joined = f.Add("Joined", 1, true);
  // An object joining alone gets no post-register step, unlike one that arrives with its level.
  EXPECT_EQ(f.Take(), (Log{"register Joined", "start Joined"}));
  f.Frame();
  EXPECT_EQ(f.Take(), Log{"update Late"});

  f.world.scene.RemoveLevel(f.world.levels[1]);
  // A level leaves step by step, not object by object: all its objects stop before the first is
  // unregistered. There is no reset here, unlike in DetachObject().
  EXPECT_EQ(f.Take(), (Log{"stop Late", "stop Joined", "unregister Late", "unregister Joined"}));
  EXPECT_FALSE(f.world.levels[1]->m_bInScene);
  EXPECT_EQ(f.world.levels[1]->m_pScene, nullptr);
  EXPECT_EQ(joined->m_pScene, nullptr);
  EXPECT_EQ(f.world.scene.m_vpObjects.GetCount(), 1u);
  EXPECT_EQ(f.world.scene.m_vpUpdateObjects.GetCount(), 0u);
  EXPECT_EQ(f.world.scene.FindLevel("b"_zl), nullptr);
  f.world.scene.Stop();
}

TEST(GameScene, UnloadLevelDestroysTheLevelsObjects) {
  zPrepareGameClasses<zCTestGameObject>();
  zCGameScene scene;
  zCGameLevel level;
  // Made through the metaclass because UnloadLevel() destroys them. The fixture is not used here,
  // as its world owns its objects and would destroy them a second time.
  for (int i = 0; i < 3; ++i) level.m_vpGos.Append(static_cast<zCGameObject*>(zNewInstance(*zCTestGameObject::GetStaticMetaClass())));
  scene.AddLevel(&level, false);
  scene.Start();
  EXPECT_EQ(scene.m_vpObjects.GetCount(), 3u);
  EXPECT_TRUE(level.m_vpGos[2]->IsRegistered());
  scene.UnloadLevel(&level);
  // Only the objects are destroyed; the level is a local of this test and remains, emptied.
  EXPECT_EQ(level.m_vpGos.GetCount(), 0u);
  EXPECT_EQ(scene.m_vpObjects.GetCount(), 0u);
  scene.Stop();
}

TEST(GameScene, FindingObjectsAndExtraObjects) {
  zSSceneFixture f;
  zCGameObject* first = f.Add("Door", 0);
  f.Add("Door", 1);
  f.Add("door", 1);
  zCGameObject* unnamed = f.Add("", 1);
  // Names must match whole and in case, and of two objects with the same name the first to join is
  // found. An empty name is an ordinary name here: it finds the unnamed object.
  struct Case {
    const char* name;
    zCGameObject* found;
  } cases[] = {{"Door", first}, {"DOOR", nullptr}, {"Doo", nullptr}, {"", unnamed}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(f.world.scene.FindGo(zCStringView::FromSz(c.name)), c.found);
    EXPECT_EQ(f.world.scene.FindGoByName(zCString(c.name)), c.found);
  }

  int x = 0, y = 0;
  f.world.scene.AddExtraObject(zCString("x"), zCTypedPtr(&x, nullptr));
  f.world.scene.AddExtraObject(zCString("y"), zCTypedPtr(&y, nullptr));
  EXPECT_EQ(f.world.scene.FindExtraObject("y").m_pInstance, &y);
  EXPECT_EQ(f.world.scene.FindExtraObject("Y").m_pInstance, nullptr);
  // An empty name finds no extra object, unlike the object lookup above, where an unnamed object
  // exists.
  EXPECT_EQ(f.world.scene.FindExtraObject("").m_pInstance, nullptr);
  // Removal goes by address, not by name. The name has to leave with it, so that "y" moves down to
  // index 0 and names stay in step with their pointers.
  f.world.scene.RemoveExtraObject(&x);
  EXPECT_EQ(f.world.scene.FindExtraObject("x").m_pInstance, nullptr);
  EXPECT_EQ(f.world.scene.m_vsExtraObjectNames.GetCount(), 1u);
  EXPECT_STREQ(f.world.scene.m_vsExtraObjectNames[0].GetText(), "y");
}

TEST(GameScene, NamesAnswerFromTheObjectsLevelAndScene) {
  zSSceneFixture f;
  zCGameObject* asker = f.Add("Asker", 0);
  zCGameObject* here = f.Add("Door", 0);
  zCGameObject* there = f.Add("Gate", 1);
  // "level" looks only in the asker's own level, "scene" in all of them, and any other scope here
  // is a level's short id. Gate is in level "b", so it is missed by "level" but found by "scene"
  // and "b".
  struct Case {
    const char* name;
    const char* scope;
    zCGameObject* found;
  } cases[] = {{"Door", "level", here}, {"Gate", "level", nullptr}, {"Gate", "scene", there},
               {"Door", "scene", here}, {"Gate", "b", there},        {"Missing", "scene", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scope) + ":" + c.name);
    EXPECT_EQ(asker->FindObject(zCString(c.name), zCString(c.scope)), c.found);
  }
}

TEST(GameScene, ItsReportSectionLivesAsLongAsTheScene) {
  zPrepareGameClasses<>();
  // Compared relative to this count, since other feeds may already be registered.
  const zUInt32 before = zGetInfoFeeds().GetCount();
  {
    zCGameScene scene;
    EXPECT_EQ(zGetInfoFeeds().GetCount(), before + 1);
    zCString comment;
    zBuildCrashComment(comment);
    const std::string text = comment.GetText();
    EXPECT_NE(text.find("==== zCGameScene ====\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Master levels count"), std::string::npos) << text;
  }
  // The scene's destructor must withdraw its feed, or a later crash report would call into a
  // destroyed scene.
  EXPECT_EQ(zGetInfoFeeds().GetCount(), before);
}

TEST(GameScene, TheSceneGraphRunsLastOfTheUpdatersAndKeepsTheRootAtTheOrigin) {
  zSSceneFixture f;
  zCGameScene& scene = f.world.scene;
  // The graph is already in the scene's own updater list before Start(); its very low priority
  // puts it behind other updaters such as the one at -500 above.
  EXPECT_EQ(scene.m_oSceneGraph.GetList(), &scene.m_oUpdaters);
  EXPECT_EQ(scene.m_oSceneGraph.m_pUpdateList, &scene.m_oUpdaters);
  EXPECT_EQ(scene.m_oSceneGraph.GetPriority(), -21000);
  auto* node = new zCBasic3dGraphNode;
  node->AttachTo(&scene.m_oSceneGraph.m_oRoot);
  node->SetPosition(zCVec3(1.0f, 2.0f, 3.0f));
  scene.Start();
  f.Frame();
  // With the root at the identity, the node's world position equals its own position once a frame
  // has run.
  EXPECT_EQ(node->GetWorldMatrix().GetTranslation().m_fY, 2.0f);
  EXPECT_TRUE(scene.m_oSceneGraph.m_oRoot.GetWorldMatrix() == zCMatrix4::Identity);
  // Moved while the world matrix still holds the old position. The paused frame must leave Y at 2,
  // not bring it to 5.
  node->SetPosition(zCVec3(4.0f, 5.0f, 6.0f));
  scene.SetPaused(true);
  f.Frame();
  EXPECT_EQ(node->GetWorldMatrix().GetTranslation().m_fY, 2.0f) << "paused: the graph waits too";
  scene.Stop();
}

TEST(GameScene, ValidatingWithoutAGameChecksEveryObjectInJoiningOrder) {
  zSSceneFixture f;
  // B joins first although its level is the second one, so joining order differs from both level
  // order and name order.
  f.Add("B", 1);
  f.Add("A", 0);
  f.Take();
  // The expected order holds for a scene without a game, so that condition is checked first.
  ASSERT_EQ(f.world.scene.m_pGame, nullptr);
  f.world.scene.Validate(0, nullptr);
  EXPECT_EQ(f.Take(), (Log{"validate B", "validate A"}));
}
