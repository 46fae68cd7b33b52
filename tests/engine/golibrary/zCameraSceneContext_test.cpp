#include "engine/golibrary/zCameraSceneContext.h"

#include "engine/game/zGameTestWorld.h"
#include "engine/golibrary/zCameraGameObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes its tag into the shared log each time it applies, so the order of application shows.
class zCLoggingCameraModifierForContext : public zICameraModifier {
 public:
  zCLoggingCameraModifierForContext(std::string* log, char tag, zFloat remaining) : m_pLog(log), m_cTag(tag) {
    m_fRemainingTime = remaining;
  }
  void Apply(const zSTimePair*, zCCamera*) override { m_pLog->push_back(m_cTag); }

  std::string* m_pLog;
  char m_cTag;
};

std::string zContextModifierTags(const zCCameraSceneContext& context) {
  std::string tags;
  for (zUInt i = 0; i < context.m_vpModifiers.GetCount(); ++i)
    tags.push_back(static_cast<zCLoggingCameraModifierForContext*>(context.m_vpModifiers[i])->m_cTag);
  return tags;
}

struct zSCameraContextCase {
  const char* name;
  zFloat remainingA, remainingB, remainingC;
  const char* remove;      // tags removed after adding a, b, c (in this order)
  bool stop;               // the scene stopped before the frame
  const char* applied;     // tags applied during one 0.5 s frame
  const char* listedAfter; // tags still listed after that frame
};

const zSCameraContextCase kCameraContextCases[] = {
    {"AddAppendsAndAppliesInOrder", -1.0f, -1.0f, -1.0f, "", false, "abc", "abc"},
    {"RemoveMiddleKeepsOrder", -1.0f, -1.0f, -1.0f, "b", false, "ac", "ac"},
    {"RemoveUnlistedOrTwiceIsIgnored", -1.0f, -1.0f, -1.0f, "aa", false, "bc", "bc"},
    {"StopEmptiesTheList", -1.0f, -1.0f, -1.0f, "", true, "", ""},
    // Expired ones still apply on their last frame; zero and negative lifetimes are never dropped.
    {"ExpiredDropAfterApplying", 0.5f, 0.0f, 0.25f, "", false, "abc", "b"},
    {"LongerLifetimeStays", 1.0f, -1.0f, 0.5f, "", false, "abc", "ab"},
};

class zCCameraSceneContextTest : public testing::TestWithParam<zSCameraContextCase> {};

TEST_P(zCCameraSceneContextTest, ModifierList) {
  const zSCameraContextCase& c = GetParam();
  std::string log;
  zCLoggingCameraModifierForContext a(&log, 'a', c.remainingA), b(&log, 'b', c.remainingB), cc(&log, 'c', c.remainingC);
  zCLoggingCameraModifierForContext* byTag[] = {&a, &b, &cc};
  zCCameraSceneContext context;
  context.AddModifier(&a);
  context.AddModifier(&b);
  context.AddModifier(&cc);
  for (const char* r = c.remove; *r; ++r) context.RemoveModifier(byTag[*r - 'a']);
  if (c.stop) context.OnSceneStopped();

  const zSTimePair frame{0.5f, 3.0f};
  context.PostUpdate(&frame);

  EXPECT_EQ(log, c.applied);
  EXPECT_EQ(zContextModifierTags(context), c.listedAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, zCCameraSceneContextTest, testing::ValuesIn(kCameraContextCases),
                         [](const testing::TestParamInfo<zSCameraContextCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A context of no class of its own: it answers the context interface's class.
class zCPlainSceneContextForFind : public zIGameSceneContext {};

}  // namespace

TEST(zCameraSceneContextFind, TheSceneFindsTheFirstContextOfExactlyTheClass) {
  zCGameScene scene;
  zCCameraSceneContext older, newer;
  zCPlainSceneContextForFind plain;
  scene.AddContext(&older);
  scene.AddContext(&plain);
  scene.AddContext(&newer);
  // The list holds the context added last first.
  EXPECT_EQ(scene.FindContext(zCCameraSceneContext::GetStaticMetaClass()), &newer);
  // The camera contexts derive from the interface; only the plain one is exactly of its class.
  EXPECT_EQ(scene.FindContext(zIGameSceneContext::GetStaticMetaClass()), &plain);
  scene.RemoveContext(&plain);
  EXPECT_EQ(scene.FindContext(zIGameSceneContext::GetStaticMetaClass()), nullptr);
  scene.RemoveContext(&newer);
  scene.RemoveContext(&older);
  EXPECT_EQ(scene.FindContext(zCCameraSceneContext::GetStaticMetaClass()), nullptr);
}

namespace {

// A switch listener that notes the camera it is told of and, at that moment, the context's current
// camera; it may take a listener off the list (itself or another) while it is told.
struct zSSwitchListener {
  void OnSwitch(zCCameraGameObject* camera) {
    told.push_back(camera);
    currentWhenTold.push_back(context->m_pCurrentCamera);
    if (removes) context->RemoveCameraListener(removes->Entry());
  }
  void OnSwitchAgain(zCCameraGameObject* camera) { again.push_back(camera); }
  zSCameraListener Entry() { return zSCameraListener::Bind<&zSSwitchListener::OnSwitch>(this); }
  zSCameraListener AgainEntry() { return zSCameraListener::Bind<&zSSwitchListener::OnSwitchAgain>(this); }

  zCCameraSceneContext* context = nullptr;
  zSSwitchListener* removes = nullptr;
  std::vector<zCCameraGameObject*> told, currentWhenTold, again;
};

}  // namespace

TEST(zCameraSceneContextListeners, EverySwitchIsToldWithTheNewCameraBeforeTheOldOneIsLetGo) {
  zPrepareGameClasses<zCCameraGameObject>();
  zCGameScene scene;
  zCCameraSceneContext context;
  zCCameraGameObject first, second;
  for (zCCameraGameObject* camera : {&first, &second}) camera->m_pScene = &scene;
  zSSwitchListener a, b, c;
  for (zSSwitchListener* l : {&a, &b, &c}) l->context = &context;
  // a takes itself off while it is told, b takes c off: neither makes the entry after it skip.
  a.removes = &a;
  context.AddCameraListener(a.Entry());
  context.AddCameraListener(b.Entry());
  context.AddCameraListener(b.AgainEntry());
  context.AddCameraListener(c.Entry());
  const zSTimePair frame{0.1f, 1.0f};

  context.RequestCamera(&first, 0.0f);
  context.PostUpdate(&frame);
  EXPECT_EQ(a.told, std::vector<zCCameraGameObject*>{&first});
  EXPECT_EQ(b.told, std::vector<zCCameraGameObject*>{&first});
  EXPECT_EQ(b.again, std::vector<zCCameraGameObject*>{&first}) << "the entry after a listener that left is still told";
  EXPECT_EQ(c.told, std::vector<zCCameraGameObject*>{&first});

  // The same camera asked for again is no switch; the next one is told while the first is current.
  b.removes = &c;
  context.PreUpdate(&frame);
  context.RequestCamera(&first, 0.0f);
  context.PostUpdate(&frame);
  EXPECT_EQ(b.told.size(), 1u);
  context.PreUpdate(&frame);
  context.RequestCamera(&second, 0.0f);
  context.PostUpdate(&frame);
  EXPECT_EQ(a.told.size(), 1u) << "a took itself off";
  EXPECT_EQ(b.told, (std::vector<zCCameraGameObject*>{&first, &second}));
  EXPECT_EQ(b.currentWhenTold.back(), &first);
  EXPECT_EQ(b.again.back(), &second) << "removing c's pair left b's other pair";
  EXPECT_EQ(c.told.size(), 1u) << "b took c off before c's turn";

  // Removing one pair of an object keeps its other pair; no camera asked for is told as null.
  b.removes = nullptr;
  context.RemoveCameraListener(b.Entry());
  context.PreUpdate(&frame);
  context.PostUpdate(&frame);
  EXPECT_EQ(b.told.size(), 2u);
  EXPECT_EQ(b.again, (std::vector<zCCameraGameObject*>{&first, &second, nullptr}));
}
