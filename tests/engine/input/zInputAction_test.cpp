// Input actions: key combinations with modifiers, repeats and the three callbacks, run by the poll.

#include "zInputFakes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Tests set key states in the fake keyboard, call Step to move the clock and poll once, then read
// the action's flags and times or the callbacks noted in the log. Add ties an action to the log
// and puts it in the module's list, where the action added last runs first. Both the poll and the
// log use the fixture's own clock, so logged times can be compared exactly with each other.
constexpr zInt32 kKeyB = 2, kKeyC = 3, kKeySpace = 78;

// Records the callbacks of the actions it listens to, with the poll time.
struct zSCallbackLog {
  void OnTrigger(zCInputAction* p) { Note("trigger", p); }
  void OnHeld(zCInputAction* p) { Note("held", p); }
  void OnRelease(zCInputAction* p) { Note("release", p); }
  // Copies the name and stamps the event with the time field, which must already hold the current
  // poll's time.
  void Note(const char* what, zCInputAction* p) { events.push_back({what, p->m_sName.GetText(), time}); }
  // Binds to this log's address, so the log must stay in place while the actions can still fire.
  void Listen(zCInputAction& a) {
    a.m_oOnTrigger = zCInputAction::Callback::Bind<&zSCallbackLog::OnTrigger>(this);
    a.m_oOnHeld = zCInputAction::Callback::Bind<&zSCallbackLog::OnHeld>(this);
    a.m_oOnRelease = zCInputAction::Callback::Bind<&zSCallbackLog::OnRelease>(this);
  }
  // Names come out in the order the callbacks ran, which lets a test check the order of actions
  // within one poll.
  std::vector<std::string> Of(const char* what) const {
    std::vector<std::string> out;
    for (const Event& e : events)
      if (e.what == what) out.push_back(e.action);
    return out;
  }
  std::vector<zFloat> TimesOf(const char* what) const {
    std::vector<zFloat> out;
    for (const Event& e : events)
      if (e.what == what) out.push_back(e.time);
    return out;
  }

  struct Event {
    std::string what, action;
    zFloat time;
  };
  std::vector<Event> events;
  zFloat time = 0.0f;
};

class zInputActionTest : public zInputTest {
 protected:
  void TearDown() override {
    for (zCInputAction* p : m_apAdded) m_module.RemoveAction(p);
    zInputTest::TearDown();
  }
  // Replaces all three callbacks, so a test that wants its own must bind it after this call.
  void Add(zCInputAction& a, const char* name) {
    a.m_sName = zCString(name);
    m_log.Listen(a);
    m_module.AddAction(&a);
    m_apAdded.push_back(&a);
  }
  void Step(zFloat fDt) {
    m_fTime += fDt;
    // Set before the poll, because the callbacks run inside it and would otherwise be logged with
    // the previous time.
    m_log.time = m_fTime;
    Poll(fDt, m_fTime);
  }

  zSCallbackLog m_log;
  zFloat m_fTime = 0.0f;
  std::vector<zCInputAction*> m_apAdded;
};

TEST_F(zInputActionTest, AllThreeModifiersMustMatchSoShiftStopsAPlainKeyAndFiresShiftKey) {
  zCInputAction plain(zKEY_A, 0);
  zCInputAction shifted(zKEY_A, zKEY_MODIFIER_SHIFT);
  zCInputAction shiftCtrl(zKEY_A, zKEY_MODIFIER_SHIFT | zKEY_MODIFIER_CTRL);
  zCInputAction shiftItself(zKEY_SHIFT, 0);  // the modifier key as the key: Shift must be held, so it is
  Add(plain, "plain");
  Add(shifted, "shifted");
  Add(shiftCtrl, "shift+ctrl");
  Add(shiftItself, "shift");

  m_keys.Set(zKEY_SHIFT, true);
  m_keys.Set(zKEY_A, true);
  Step(0.1f);
  EXPECT_FALSE(plain.m_bDown);
  EXPECT_TRUE(shifted.m_bDown);
  EXPECT_FALSE(shiftCtrl.m_bDown);
  EXPECT_TRUE(shiftItself.m_bDown);
  // They were added as plain, shifted, shift+ctrl, shift; going from the newest back, the two that
  // match are shift and then shifted.
  EXPECT_EQ(m_log.Of("trigger"), (std::vector<std::string>{"shift", "shifted"})) << "the newest action runs first";

  m_keys.Set(zKEY_SHIFT, false);
  // A stays down throughout: letting go of Shift alone releases the shifted action and presses the
  // plain one in the same poll.
  Step(0.1f);
  EXPECT_TRUE(plain.m_bDown);
  EXPECT_FALSE(shifted.m_bDown);
  EXPECT_TRUE(shifted.m_bReleased);
}

TEST_F(zInputActionTest, AnyOfTheThreeCombinationsTriggersAndAnEmptyOneNever) {
  zCInputAction a;
  a.m_aCombos[0].Set(zKEY_COUNT + 100, 0);  // an id from bad data: never down, never read
  a.m_aCombos[1].Set(kKeyB, 0);
  a.m_aCombos[2].Set(kKeyC, zKEY_MODIFIER_ALT);
  Add(a, "a");
  m_module.GetKey(zKEY_NONE).m_bDown = 1;  // id 0 never counts, whatever its record says
  Step(0.1f);
  EXPECT_FALSE(a.m_bDown);
  // Only the third combination is met, so one match is enough while the other two stay up.
  m_keys.Set(kKeyC, true);
  m_keys.Set(zKEY_ALT, true);
  Step(0.1f);
  EXPECT_TRUE(a.m_bDown);
}

TEST(zSKeyCombo, ModifiersComeFromTheBitsOrFromTheKeyItself) {
  // Bit 1 stands for Shift, 2 for Ctrl and 4 for Alt, so 7 asks for all three. A modifier used as
  // the key adds its own flag to those from the bits: Alt with bits 1 needs Shift and Alt.
  const struct {
    zInt32 key;
    zUInt32 bits;
    bool shift, ctrl, alt;
  } cases[] = {
      {zKEY_A, 0, false, false, false}, {zKEY_A, 1, true, false, false}, {zKEY_A, 2, false, true, false},
      {zKEY_A, 4, false, false, true},  {zKEY_A, 7, true, true, true},   {zKEY_SHIFT, 0, true, false, false},
      {zKEY_CTRL, 0, false, true, false}, {zKEY_ALT, 1, true, false, true},
  };
  for (const auto& c : cases) {
    zSKeyCombo combo;
    combo.Set(c.key, c.bits);
    EXPECT_EQ(combo.m_iKey, c.key);
    EXPECT_EQ(combo.m_bShift, c.shift) << c.key << " " << c.bits;
    EXPECT_EQ(combo.m_bCtrl, c.ctrl) << c.key << " " << c.bits;
    EXPECT_EQ(combo.m_bAlt, c.alt) << c.key << " " << c.bits;
  }
}

TEST_F(zInputActionTest, ARepeatingActionHeldFor1point2SecondsTriggersThriceEachRepeatWithARelease) {
  zCInputAction a(kKeySpace, 0);
  a.m_fRepeatInterval = 0.5f;
  Add(a, "fire");
  Step(0.05f);  // nothing held yet
  // The press is seen by the next poll, one step of 0.05 from now, hence 0.1 seconds on the clock.
  const zFloat fPress = m_fTime + 0.05f;
  m_keys.Set(kKeySpace, true);
  for (int i = 0; i < 24; ++i) Step(0.05f);  // 1.2 s held
  m_keys.Set(kKeySpace, false);
  Step(0.05f);
  Step(0.05f);

  const std::vector<zFloat> triggers = m_log.TimesOf("trigger");
  ASSERT_EQ(triggers.size(), 3u);
  EXPECT_FLOAT_EQ(triggers[0], fPress);
  // A repeat can only happen on a poll, so rounding may push it one step of 0.05 late; the third
  // trigger can collect two such delays, hence 0.101.
  EXPECT_NEAR(triggers[1] - fPress, 0.5f, 0.051f);
  EXPECT_NEAR(triggers[2] - fPress, 1.0f, 0.101f);
  // A repeat may come late but not early; the small slack covers float rounding only.
  EXPECT_GE(triggers[2] - triggers[1], 0.5f - 1e-5f);
  const std::vector<zFloat> releases = m_log.TimesOf("release");
  ASSERT_EQ(releases.size(), 3u) << "one with each repeat, one when let go";
  // Exact equality holds because both events of a repeat are stamped with the same poll time.
  EXPECT_EQ(releases[0], triggers[1]);
  EXPECT_EQ(releases[1], triggers[2]);
  EXPECT_NEAR(releases[2], fPress + 1.2f, 1e-4f);
  // One for each poll with the key down, the press included; the poll that sees it let go adds
  // none.
  EXPECT_EQ(m_log.TimesOf("held").size(), 24u);

  // In a repeat's frame the callbacks come in the order trigger, held, release.
  std::vector<std::string> order;
  for (const auto& e : m_log.events)
    if (e.time == triggers[1]) order.push_back(e.what);
  EXPECT_EQ(order, (std::vector<std::string>{"trigger", "held", "release"}));
}

TEST_F(zInputActionTest, TheActionRecordsTimesOfItsTriggerHoldAndRelease) {
  zCInputAction a(zKEY_A, 0);
  Add(a, "a");
  m_keys.Set(zKEY_A, true);
  Step(0.5f);
  EXPECT_TRUE(a.m_bTriggered);
  // Steps of 0.5 and 0.25 are exact in binary, so the times can be compared without a tolerance.
  EXPECT_EQ(a.m_fLastTriggerTime, 0.5f);
  EXPECT_EQ(a.m_fTimeHeld, 0.0f);
  EXPECT_EQ(a.m_fTimeSinceTrigger, 0.0f);
  Step(0.25f);
  // The triggered flag lasts for one poll although the key is still down.
  EXPECT_FALSE(a.m_bTriggered);
  EXPECT_EQ(a.m_fTimeHeld, 0.25f);
  EXPECT_EQ(a.m_fTimeSinceTrigger, 0.25f);
  m_keys.Set(zKEY_A, false);
  Step(0.25f);
  EXPECT_TRUE(a.m_bReleased);
  EXPECT_FALSE(a.m_bDown);
  EXPECT_EQ(a.m_fReleaseTime, 1.0f);
  // The releasing poll still counts towards the hold: pressed at 0.5, let go at 1.0.
  EXPECT_EQ(a.m_fTimeHeld, 0.5f);
  Step(0.25f);
  EXPECT_FALSE(a.m_bReleased);
  EXPECT_EQ(m_log.Of("release").size(), 1u);
}

TEST_F(zInputActionTest, ActionsStillRunWhileTheWindowIsInactiveAndSeeTheirKeysLetGo) {
  zCInputAction a(zKEY_A, 0);
  Add(a, "a");
  m_module.UpdateUsableKeys();
  m_keys.Set(zKEY_A, true);
  Step(0.1f);
  // The fake keyboard still reports A as down, so the release below comes from the inactive window
  // alone.
  zSetInputActivityQuery([](void*) { return false; }, nullptr);
  Step(0.1f);
  EXPECT_EQ(m_log.Of("release"), (std::vector<std::string>{"a"}));
}

// A callback that takes other actions out of the list, as a state popped by its own action does.
struct zSRemover {
  void OnTrigger(zCInputAction*) {
    for (zCInputAction* p : victims) zGetInputModule()->RemoveAction(p);
  }
  std::vector<zCInputAction*> victims;
};

TEST_F(zInputActionTest, ACallbackMayRemoveActionsThatHaveNotRunYet) {
  zCInputAction last(zKEY_A, 0), next(zKEY_A, 0), first(zKEY_A, 0);
  Add(last, "last");
  Add(next, "next");
  Add(first, "first");  // runs first: the head of the list
  zSRemover remover;
  // The first action also removes itself while its own callback is running, and the poll must
  // still go on to the last one.
  remover.victims = {&first, &next};
  first.m_oOnTrigger = zCInputAction::Callback::Bind<&zSRemover::OnTrigger>(&remover);
  m_keys.Set(zKEY_A, true);
  Step(0.1f);
  EXPECT_FALSE(next.m_bDown) << "removed before its turn";
  EXPECT_TRUE(last.m_bDown);
  EXPECT_EQ(m_module.m_lActions.GetCount(), 1u);
}

}  // namespace
