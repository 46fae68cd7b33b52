// The edit box and the window system's clipboard. The clipboard belongs to the whole display, so this
// program runs alone there (tests/engine/ui/CMakeLists.txt).

#include "engine/input/zInputModule.h"
#include "engine/ui/zUIInputWidgets.h"
#include "engine/ui/zUIManager.h"
#include "platform/window/zwinDesktop.h"
#include "platform/window/zwinVideo.h"

#include <gtest/gtest.h>

#include <string>

TEST(zUIEditGl, CtrlCCopiesTheWholeTextAsUtf8EvenWithAPartialSelection) {
  ASSERT_TRUE(zwin::detail::EnsureVideo());
  zCUIManager manager;
  auto* desktop = static_cast<zCUIDesktop*>(manager.CreateDesktop(nullptr));
  zCUIEdit* edit = zNewUIEdit();
  zCUIWindow::SetParent(edit, desktop);
  edit->SetTitle("caf\xE9"_zl);
  manager.SetKeyWindow(edit);
  edit->m_oCaret.m_iCaret = 1;
  edit->m_oCaret.m_iSelection = 1;
  zGetInputModule()->m_aKeys[76].m_bDown = 1;
  manager.DispatchKeyDown(3);
  zGetInputModule()->m_aKeys[76].m_bDown = 0;
  std::string utf8;
  ASSERT_TRUE(zwin::GetClipboardText(&utf8));
  EXPECT_EQ(utf8, "caf\xC3\xA9");
}
