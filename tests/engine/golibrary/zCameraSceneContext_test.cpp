#include "engine/golibrary/zCameraSceneContext.h"

#include <gtest/gtest.h>

#include <string>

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
