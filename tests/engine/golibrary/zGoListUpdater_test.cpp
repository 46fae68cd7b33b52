// The logic objects' per-class lists: one list per class and scene, run in priority order, gone
// with their last member, also when that member leaves from inside its own step.

#include "engine/golibrary/zGoListUpdater.h"

#include "engine/game/zGameScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A stand-in for a logic object: it has a scene and records its steps.
struct zSListedObject {
  zSListedObject(zCGameScene* scene, const char* name, std::vector<std::string>* steps = nullptr)
      : m_pScene(scene), m_sName(name), m_pSteps(steps) {}

  // May be null, which stands for an object outside any scene.
  zCGameScene* m_pScene = nullptr;
  std::string m_sName;
  std::vector<std::string>* m_pSteps = nullptr;
  std::function<void()> m_fnOnStep;

  void Step(const zSTimePair*) {
    // The name is recorded before the hook runs, so a step in which the object leaves its own list
    // still counts.
    if (m_pSteps) m_pSteps->push_back(m_sName);
    if (m_fnOnStep) m_fnOnStep();
  }
};

// The five lists, with the keys of the real instances.
using zCBoneAttachList = zCTGoListUpdater<zSListedObject, kBoneAttachGoList, &zSListedObject::Step>;
using zCCameraList = zCTGoListUpdater<zSListedObject, kCameraGoList, &zSListedObject::Step>;
using zCStagingList = zCTGoListUpdater<zSListedObject, kCameraStagingGoList, &zSListedObject::Step>;
using zCDetectorList = zCTGoListUpdater<zSListedObject, kDetectorGoList, &zSListedObject::Step>;
using zCSignalList = zCTGoListUpdater<zSListedObject, kBasicSignalGoList, &zSListedObject::Step>;

// Runs only the scene's updaters and not a full scene update, so the recorded steps come from the
// lists alone.
void RunFrame(zCGameScene& scene) {
  const zSTimePair time{0.1f, 1.0f};
  scene.RunUpdaters(&time);
}

TEST(zGoListUpdater, TheFiveListsKeepTheirIdsAndPriorities) {
  // Higher priorities run first. As a signed number 0x80000001 is -2147483647, one above the
  // lowest possible value, which puts the bone attaches behind everything else.
  const struct {
    zSGoListKey key;
    zInt32 priority;
    zUInt32 id;
  } cases[] = {
      {kBoneAttachGoList, zInt32(0x80000001u), 0x7282682},
      {kCameraGoList, 0, 0x164e},
      {kCameraStagingGoList, 1, 0x2849207},
      {kDetectorGoList, 0, 0x201c},
      {kBasicSignalGoList, 0, 0x1fa4},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.key.iPriority, c.priority) << c.id;
    EXPECT_EQ(c.key.uClassId, c.id);
  }
}

TEST(zGoListUpdater, ObjectsOfOneClassShareTheListOfTheirSceneAndEachSceneHasItsOwn) {
  zCGameScene first, second;
  std::vector<std::string> steps;
  // All three write to the same vector, so a step of "c" during the first scene's frame would show
  // up among "a" and "b".
  zSListedObject a{&first, "a", &steps}, b{&first, "b", &steps}, c{&second, "c", &steps};
  zCDetectorList::Join(&a);
  zCDetectorList::Join(&b);
  // Goes through the free function instead of the class's own Join; both must lead to the same
  // kind of list.
  JoinClassFrameList<zCDetectorList>(&c);

  ASSERT_NE(zCDetectorList::Find(first), nullptr);
  EXPECT_EQ(zCDetectorList::Find(first)->GetObjects().GetCount(), 2u);
  ASSERT_NE(zCDetectorList::Find(second), nullptr);
  EXPECT_NE(zCDetectorList::Find(first), zCDetectorList::Find(second));
  EXPECT_EQ(zCDetectorList::Find(second)->GetObjects().GetCount(), 1u);

  RunFrame(first);
  EXPECT_EQ(steps, (std::vector<std::string>{"a", "b"}));

  // The objects are declared after the scenes and so are destroyed before them. They have to leave
  // first, or a scene's list would still name objects that are gone.
  for (zSListedObject* object : {&a, &b}) zCDetectorList::Leave(object);
  LeaveClassFrameList<zCDetectorList>(&c);
  EXPECT_EQ(zCDetectorList::Find(first), nullptr);
  EXPECT_EQ(zCDetectorList::Find(second), nullptr);
}

TEST(zGoListUpdater, AFrameRunsStagingsThenTheEqualListsInCreationOrderThenBoneAttaches) {
  zCGameScene scene;
  std::vector<std::string> steps;
  zSListedObject bone{&scene, "bone", &steps}, camera{&scene, "camera", &steps}, detector{&scene, "detector", &steps},
      signal{&scene, "signal", &steps}, staging{&scene, "staging", &steps};
  // Joined in an order that differs from the running order: the bone attach first, the staging
  // last. Only camera, detector and signal, which share priority 0, keep the order in which their
  // lists were made.
  zCBoneAttachList::Join(&bone);
  zCCameraList::Join(&camera);
  zCDetectorList::Join(&detector);
  zCSignalList::Join(&signal);
  zCStagingList::Join(&staging);

  RunFrame(scene);
  EXPECT_EQ(steps, (std::vector<std::string>{"staging", "camera", "detector", "signal", "bone"}));

  zCBoneAttachList::Leave(&bone);
  zCCameraList::Leave(&camera);
  zCDetectorList::Leave(&detector);
  zCSignalList::Leave(&signal);
  zCStagingList::Leave(&staging);
}

TEST(zGoListUpdater, TheLastLeavingBoneAttachRemovesTheListAndTheNextJoinMakesANewOne) {
  zCGameScene scene;
  std::vector<std::string> steps;
  zSListedObject first{&scene, "first", &steps}, second{&scene, "second", &steps}, stranger{&scene, "stranger", &steps};
  zCBoneAttachList::Join(&first);
  zCBoneAttachList::Join(&second);
  // The stranger shares the scene, so its list is found, but it was never a member. Neither the
  // list nor its count of 2 may change.
  zCBoneAttachList::Leave(&stranger);
  ASSERT_NE(zCBoneAttachList::Find(scene), nullptr) << "leaving with a non-member changes nothing";
  EXPECT_EQ(zCBoneAttachList::Find(scene)->GetObjects().GetCount(), 2u);

  zCBoneAttachList::Leave(&first);
  EXPECT_NE(zCBoneAttachList::Find(scene), nullptr);
  zCBoneAttachList::Leave(&second);
  EXPECT_EQ(zCBoneAttachList::Find(scene), nullptr);
  // Asks the scene's own updaters as well, by id and priority, so that the list is known to be
  // gone from there and not just from the answer of Find.
  EXPECT_EQ(scene.m_oUpdaters.FindByIdAndPriority(kBoneAttachGoList.uClassId, kBoneAttachGoList.iPriority), nullptr);

  // A former member may join again. The frame below must record it exactly once and must not bring
  // back "first".
  zCBoneAttachList::Join(&second);
  ASSERT_NE(zCBoneAttachList::Find(scene), nullptr);
  RunFrame(scene);
  EXPECT_EQ(steps, (std::vector<std::string>{"second"}));
  zCBoneAttachList::Leave(&second);
}

TEST(zGoListUpdater, TheLastSignalLeavingInsideItsOwnStepFreesTheListOnlyAfterTheWalk) {
  zCGameScene scene;
  std::vector<std::string> steps;
  zSListedObject pulse{&scene, "pulse", &steps};
  bool listDuringStep = false;
  // Set after construction because the hook needs the object itself. It leaves the list while that
  // list is calling it; freeing the list at that moment would pull it from under the running walk.
  pulse.m_fnOnStep = [&] {
    zCSignalList::Leave(&pulse);
    // The walk still runs on the list: it must outlive this call.
    listDuringStep = zCSignalList::Find(scene) != nullptr;
  };
  zCSignalList::Join(&pulse);
  RunFrame(scene);
  EXPECT_TRUE(listDuringStep);
  EXPECT_EQ(zCSignalList::Find(scene), nullptr) << "removed once its walk ended";
  // A second frame finds no list, so "pulse" stays recorded once.
  RunFrame(scene);
  EXPECT_EQ(steps, (std::vector<std::string>{"pulse"}));

  // The detector's deferred leave outside a walk removes the list at once.
  zSListedObject detector{&scene, "detector", &steps};
  zCDetectorList::Join(&detector);
  // The flag asks for a deferred removal, but with no walk in progress there is nothing to wait
  // for.
  zCDetectorList::Leave(&detector, true);
  EXPECT_EQ(zCDetectorList::Find(scene), nullptr);
}

TEST(zGoListUpdater, AnObjectOutsideAnySceneJoinsNothing) {
  // With a null scene there is no place to look for a list. Joining and leaving must both return
  // without touching the scene; the test has no other expectation than getting through.
  zSListedObject loose{nullptr, "loose"};
  zCSignalList::Join(&loose);
  zCSignalList::Leave(&loose);
}

}  // namespace
