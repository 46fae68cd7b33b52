/*
 * Checks the message and question boxes through hooks that receive the texts in place of a real
 * box, and the pointer's visibility through the desktop recorder. The hooks are global, so each
 * test removes its own after use.
 */
#include "common/core/zMessageBox.h"

#include "common/core/zCursor.h"
#include "platform/window/zwinMessageBox.h"

#include "zDesktopRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using zMessageBoxTest = zDesktopRecorderTest;

TEST_F(zMessageBoxTest, ABoxShowsAHiddenPointerWhileItIsUpAndOtherwiseLeavesVisibilityAlone) {
  static std::vector<std::string> boxes;
  boxes.clear();
  zwin::SetMessageHook([](const std::string& title, const std::string& text) {
    boxes.push_back(title + "|" + text + (zIsCursorShown() ? "|shown" : "|hidden"));
  });
  zShowMessageBox("caf\xE9", "Note");
  EXPECT_TRUE(g_rec.shown.empty());
  zShowCursor(false);
  zShowMessageBox("again", "Note");
  EXPECT_FALSE(zIsCursorShown());
  // The first false is the explicit hide; the box then shows the pointer and hides it again.
  EXPECT_EQ(g_rec.shown, (std::vector<bool>{false, true, false}));
  EXPECT_EQ(boxes, (std::vector<std::string>{"Note|caf\xC3\xA9|shown", "Note|again|shown"}));
  zwin::SetMessageHook(nullptr);
}

TEST_F(zMessageBoxTest, QuestionBoxesCarryTheirCaptionsAndAnswerForTheAcceptingButton) {
  static std::string seen;
  zwin::SetQuestionHook([](const std::string& title, const std::string& text, const std::string& accept,
                           const std::string& refuse) {
    seen = title + "|" + text + "|" + accept + "|" + refuse;
    return true;
  });
  EXPECT_TRUE(zAskYesNo("Quit?", "Q", "Oui", nullptr));
  EXPECT_EQ(seen, "Q|Quit?|Oui|No");
  // The first caption is the refusing one here, while zAskYesNo takes the accepting one first; the
  // hook gets the accepting one first for both.
  EXPECT_TRUE(zAskOkCancel("Save?", "S", "Annuler", "D'accord"));
  EXPECT_EQ(seen, "S|Save?|D'accord|Annuler");
  zwin::SetQuestionHook(nullptr);
  // Unattended (the test environment suppresses boxes): refused at once.
  EXPECT_FALSE(zAskYesNo("Quit?", "Q", nullptr, nullptr));
}
