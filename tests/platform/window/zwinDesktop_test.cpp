/*
 * Checks the clipboard, cursor shapes and question boxes when no video subsystem is up. Clipboard
 * text is then kept by the process, cursor handles are still distinct, and a question is answered
 * false unless a hook is installed to answer it. The first test relies on video not having been
 * started in this process.
 */
#include "platform/window/zwinDesktop.h"
#include "platform/window/zwinMessageBox.h"
#include "platform/window/zwinVideo.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(zwinDesktop, WithoutADisplayTheClipboardLivesInTheProcess) {
  ASSERT_FALSE(zwin::detail::VideoActive());
  std::string text = "unchanged";
  EXPECT_FALSE(zwin::GetClipboardText(&text));
  EXPECT_EQ(text, "unchanged");
  ASSERT_TRUE(zwin::SetClipboardText("caf\xC3\xA9"));
  EXPECT_TRUE(zwin::GetClipboardText(&text));
  EXPECT_EQ(text, "caf\xC3\xA9");
  // An empty text is no text.
  ASSERT_TRUE(zwin::SetClipboardText(""));
  EXPECT_FALSE(zwin::GetClipboardText(&text));
}

TEST(zwinDesktop, WithoutADisplayEveryStandardShapeIsADistinctHandle) {
  std::set<void*> shapes;
  for (int i = 0; i < int(zwin::SystemCursor::Count); ++i) {
    void* c = zwin::CreateSystemCursor(zwin::SystemCursor(i));
    EXPECT_NE(c, nullptr);
    // Handles are gathered even though each is freed at once, so equal set and Count sizes mean
    // that no handle value is repeated.
    shapes.insert(c);
    zwin::SetCursorShape(c);  // nothing to show; must not reach the window system
    zwin::FreeCursor(c);
  }
  EXPECT_EQ(shapes.size(), size_t(zwin::SystemCursor::Count));
}

TEST(zwinMessageBox, AQuestionInAnUnattendedRunIsRefusedAtOnce) {
  // The test environment suppresses boxes, as every unattended run must.
  EXPECT_FALSE(zwin::Ask("Title", "Go on?", "Yes", "No"));
}

TEST(zwinMessageBox, QuestionsGoThroughTheInstalledHook) {
  // Static storage lets the lambda write to it without a capture.
  static std::string seen;
  zwin::SetQuestionHook([](const std::string& title, const std::string& text, const std::string& accept,
                           const std::string& refuse) {
    seen = title + "|" + text + "|" + accept + "|" + refuse;
    return true;
  });
  EXPECT_TRUE(zwin::Ask("T", "Q", "Sure", "Never"));
  EXPECT_EQ(seen, "T|Q|Sure|Never");
  zwin::SetQuestionHook(nullptr);
  EXPECT_FALSE(zwin::Ask("T", "Q", "Sure", "Never"));
}
