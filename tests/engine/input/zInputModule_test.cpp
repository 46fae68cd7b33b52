/*
 * Checks the start values of the key records and the life of an action in the module's active
 * list. The module is one shared object and these tests use it without a fixture, so a test has to
 * leave the list empty for the next one.
 */
#include "engine/input/zInputModule.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Copies the linked list from its head, so the newest action comes first.
std::vector<zCInputAction*> ActiveActions() {
  std::vector<zCInputAction*> out;
  const zCInputActionList& list = zGetInputModule()->m_lActions;
  for (zCInputAction* p = list.Begin(); !zCInputActionList::AtEnd(p); p = zCInputActionList::Next(p)) out.push_back(p);
  return out;
}

// Uses 2.0 because a reset writes -1, which makes a field that was skipped stand out.
void Dirty(zCInputAction& a) {
  a.m_bDown = a.m_bTriggered = a.m_bReleased = 1;
  a.m_fTimeSinceTrigger = a.m_fTimeHeld = a.m_fLastTriggerTime = a.m_fReleaseTime = 2.0f;
}

TEST(zInputModule, KeyRecordsStartUsableUpAndUntimed) {
  const zSInputKey& k = zGetInputModule()->GetKey(zKEY_MOUSE_LEFT);
  EXPECT_TRUE(k.m_bUsable);
  EXPECT_FALSE(k.m_bDown || k.m_bWentDown || k.m_bWentUp);
  EXPECT_EQ(k.m_fTimeHeld, -1.0f);
  EXPECT_EQ(k.m_fPressTime, -1.0f);
}

TEST(zInputModule, AddingAndRemovingAnActionLinksItAtTheHeadAndResetsIt) {
  zCInputModule& module = *zGetInputModule();
  zCInputAction a, b;
  Dirty(a);
  module.AddAction(&a);
  module.AddAction(&b);
  EXPECT_EQ(ActiveActions(), (std::vector<zCInputAction*>{&b, &a}));
  EXPECT_FALSE(a.m_bDown || a.m_bTriggered || a.m_bReleased);
  EXPECT_EQ(a.m_fTimeSinceTrigger, -1.0f);
  EXPECT_EQ(a.m_fLastTriggerTime, -1.0f);
  EXPECT_EQ(a.m_fReleaseTime, -1.0f);
  EXPECT_EQ(a.m_fTimeHeld, 2.0f);  // not among the reset values

  // Adding it again moves it instead of linking it twice.
  module.AddAction(&a);
  EXPECT_EQ(ActiveActions(), (std::vector<zCInputAction*>{&a, &b}));

  // Adding already reset the action, so it is dirtied again to show that removal resets it too.
  Dirty(a);
  module.RemoveAction(&a);
  EXPECT_EQ(ActiveActions(), (std::vector<zCInputAction*>{&b}));
  EXPECT_FALSE(a.m_bDown);
  EXPECT_FALSE(a.IsActive());
  module.RemoveAction(&b);
}

TEST(zInputModule, ADestroyedActionLeavesTheActiveListAndItsOwnersList) {
  zCInputActionStateList owned;
  {
    // The inner scope ends the action's life while both lists still hold it.
    zCInputAction a;
    owned.Add(&a);
    zGetInputModule()->AddAction(&a);
    EXPECT_EQ(owned.GetCount(), 1u);
  }
  EXPECT_TRUE(ActiveActions().empty());
  EXPECT_EQ(owned.GetCount(), 0u);
}

}  // namespace
