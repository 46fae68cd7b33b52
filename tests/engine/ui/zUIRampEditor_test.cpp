// The ramp editor's key handling (pick, drag with the end keys fixed, add, delete) and the exchange
// of its key list as text over the clipboard, where pasted text is outside input.

#include "engine/ui/zUIRampEditor.h"
#include "platform/window/zwinDesktop.h"

#include "../../zTestText.h"
#include "zTestHook.h"
#include "zUITestWindows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A float ramp editor of inner size 100 x 40 (key strip from y = 30) with keys at 0, 0.5 and 1,
// counting its change notifications.
class zRampEditorTest : public ::testing::Test {
 public:
  void Count(zSUIActionEvent* pEvent) {
    EXPECT_EQ(pEvent->m_pWindow, m_pEditor);
    EXPECT_EQ(pEvent->m_bFlag, 1);
    ++m_iNotes;
  }

 protected:
  void SetUp() override {
    m_pEditor = new zCUIRampEditor<zCFloatRamp>();
    m_oScene.Add(m_oScene.m_pDesktop, 0, 0, 100, 40, m_pEditor);
    m_pEditor->m_oRamp.SetKey(0.0f, 1.0f);
    m_pEditor->m_oRamp.SetKey(0.5f, 2.0f);
    m_pEditor->m_oRamp.SetKey(1.0f, 3.0f);
    m_pEditor->m_oOnAction.Bind(zSTCallback<void(zSUIActionEvent*)>::Bind<&zRampEditorTest::Count>(this));
  }
  static std::vector<zFloat> Times(zCUIRampEditor<zCFloatRamp>& editor) {
    std::vector<zFloat> times;
    editor.m_oRamp.FindIf([&](const zCFloatRamp::Pair& pair) {
      times.push_back(pair.m_Key);
      return false;
    });
    return times;
  }
  std::vector<zFloat> Times() { return Times(*m_pEditor); }
  // One mouse record in the key strip; left and right as in UILeft, 'p' on middle presses it.
  void Mouse(zInt32 x, char left, char right = '-', zInt32 y = 35) {
    zSUIMouseState state = UILeft(left, right);
    m_pEditor->RouteMouse(x, y, &state);
  }
  void Delete() {
    zSUIKeyEvent key;
    key.m_pWindow = m_pEditor;
    key.m_iKey = 68;
    m_pEditor->HandleKey(&key);
  }

  zSUIToolkitScene m_oScene;
  zCUIRampEditor<zCFloatRamp>* m_pEditor = nullptr;
  int m_iNotes = 0;
};

TEST_F(zRampEditorTest, APressPicksTheKeyWithinTwoPixelsAndTakesTheKeyboard) {
  Mouse(50, 'p');  // t = 0.51, the key at 0.5 lies within 0.02
  EXPECT_EQ(m_pEditor->m_fGrabbedTime, 0.5f);
  EXPECT_EQ(m_oScene.m_oManager.GetKeyWindow(), m_pEditor);
  Mouse(60, 'p');
  EXPECT_FALSE(m_pEditor->HasGrabbedKey());
  Mouse(50, 'p', '-', 10);  // the display area picks nothing
  EXPECT_FALSE(m_pEditor->HasGrabbedKey());
  EXPECT_EQ(m_iNotes, 0);
}

TEST_F(zRampEditorTest, TheEndKeysNeitherMoveNorGo) {
  for (zInt32 x : {-1, 99}) {
    Mouse(x, 'p');
    Mouse(x + (x < 0 ? 10 : -10), 'd');
    Delete();
  }
  EXPECT_EQ(Times(), (std::vector<zFloat>{0.0f, 0.5f, 1.0f}));
  EXPECT_EQ(m_iNotes, 0);
}

TEST_F(zRampEditorTest, ADragMovesTheKeyOnlyOnceItIsClearOfEveryKeyAndStopsBeforeAnother) {
  m_pEditor->m_oRamp.SetKey(0.6f, 5.0f);
  Mouse(49, 'p');
  Mouse(50, 'd');  // 0.51 lies within the grabbed key's own tolerance
  EXPECT_EQ(Times(), (std::vector<zFloat>{0.0f, 0.5f, 0.6f, 1.0f}));
  EXPECT_FALSE(m_pEditor->m_bDragging);
  Mouse(49, 'p');
  Mouse(52, 'd');
  ASSERT_EQ(Times().size(), 4u);
  EXPECT_FLOAT_EQ(Times()[1], 0.53f);
  EXPECT_FLOAT_EQ(m_pEditor->m_fGrabbedTime, 0.53f);
  EXPECT_EQ(*m_pEditor->m_oRamp.FindKey(Times()[1]), 2.0f);
  EXPECT_EQ(m_iNotes, 1);
  Mouse(58, 'd');  // 0.59 is within two pixels of the key at 0.6
  EXPECT_FLOAT_EQ(Times()[1], 0.53f);
  Mouse(58, 'r');  // the end of a drag edits nothing
  EXPECT_FALSE(m_pEditor->m_bDragging);
  EXPECT_EQ(m_iNotes, 1);
}

TEST_F(zRampEditorTest, ARightClickAddsAKeyWithTheRampsValueOnlyWhereNoneIs) {
  Mouse(49, '-', 'p');
  EXPECT_EQ(Times().size(), 3u);
  EXPECT_EQ(m_iNotes, 0);
  Mouse(24, '-', 'p');  // t = 0.25
  EXPECT_EQ(Times(), (std::vector<zFloat>{0.0f, 0.25f, 0.5f, 1.0f}));
  EXPECT_FLOAT_EQ(*m_pEditor->m_oRamp.FindKey(0.25f), 1.5f);
  EXPECT_EQ(m_pEditor->m_fGrabbedTime, 0.25f);
  EXPECT_EQ(m_iNotes, 1);
}

TEST_F(zRampEditorTest, DeleteRemovesTheGrabbedKeyAndWithoutOneChangesNoKey) {
  Delete();
  EXPECT_EQ(Times().size(), 3u);
  const int iNotesWithoutKey = m_iNotes;
  Mouse(49, 'p');
  Delete();
  EXPECT_EQ(Times(), (std::vector<zFloat>{0.0f, 1.0f}));
  EXPECT_EQ(m_iNotes, iNotesWithoutKey + 1);
  zSUIKeyEvent released;
  released.m_iKey = 68;
  released.m_bReleased = 1;
  m_pEditor->m_oRamp.SetKey(0.5f, 2.0f);
  m_pEditor->HandleKey(&released);
  EXPECT_EQ(Times().size(), 3u);
  EXPECT_EQ(released.m_bHandled, 0);
}

TEST_F(zRampEditorTest, WithoutAnInnerWidthTheEditorDoesNothing) {
  m_pEditor->SetSizeRaw(0, 40);
  Mouse(0, '-', 'p');
  Mouse(0, 'p');
  EXPECT_EQ(Times().size(), 3u);
  EXPECT_FALSE(m_pEditor->HasGrabbedKey());
}

// A clipboard of the test's own, so that the text does not depend on a display or earlier tests.
struct zSTestClipboard {
  static inline std::string s_sText;
  static inline bool s_bHas = false;
  static bool Get(std::string* out) {
    if (s_bHas) *out = s_sText;
    return s_bHas;
  }
  static bool Set(const std::string& text) {
    s_sText = text;
    s_bHas = true;
    return true;
  }
  zSTestClipboard() {
    m_oBackend = zwin::DefaultDesktop();
    m_oBackend.getClipboardText = &Get;
    m_oBackend.setClipboardText = &Set;
    s_bHas = false;
  }
  zwin::DesktopBackend m_oBackend;
  // Installed before the constructor fills the back-end: nothing reads it until then.
  const zCTestHook<const zwin::DesktopBackend*> m_oInstalled{&zwin::SetDesktopBackend, &m_oBackend};
};

TEST_F(zRampEditorTest, CopiedValuesPasteIntoAnotherEditorAsTheSameKeysWithOneNotification) {
  zCString text;
  ASSERT_TRUE(m_pEditor->WriteValuesText(text));
  EXPECT_EQ(zTestStr(text).rfind("//ZPROJECT zCTextSaver\n//V1.7\n", 0), 0u) << zTestStr(text);

  zSTestClipboard clipboard;
  zSTestClipboard::Set(zTestStr(text));
  zSUIToolkitScene scene;
  auto* pOther = new zCUIRampEditor<zCFloatRamp>();
  scene.Add(scene.m_pDesktop, 0, 0, 100, 40, pOther);
  pOther->m_oOnAction.Bind(zSTCallback<void(zSUIActionEvent*)>::Bind<&zRampEditorTest::Count>(this));
  m_pEditor = pOther;
  pOther->PasteValues();
  EXPECT_EQ(Times(*pOther), (std::vector<zFloat>{0.0f, 0.5f, 1.0f}));
  EXPECT_EQ(*pOther->m_oRamp.FindKey(0.5f), 2.0f);
  EXPECT_EQ(m_iNotes, 1);
}

TEST_F(zRampEditorTest, PastedTextThatIsNotAWholeOrderedKeyListChangesNothing) {
  zCString good;
  ASSERT_TRUE(m_pEditor->WriteValuesText(good));
  const std::string text = zTestStr(good);
  m_pEditor->m_oRamp.RemoveKey(0.5f);
  const std::string cases[] = {
      "",
      "just words\n",
      zTestReplace(text, "//V1.7", "//V1.8"),
      text.substr(0, text.size() / 2),
      zTestReplace(text, "=3\n", "=2147483647\n"),
      zTestReplace(zTestReplace(text, "Key=0.500000", "Key=0.700000"), "Key=1.000000", "Key=0.600000"),
      zTestReplace(text, "Key=0.500000", "Key=nan"),
      zTestReplace(text, "Key=0.500000", "Key=inf"),
  };
  zSTestClipboard clipboard;
  for (const std::string& pasted : cases) {
    zSTestClipboard::s_bHas = !pasted.empty();
    zSTestClipboard::s_sText = pasted;
    m_pEditor->PasteValues();
    EXPECT_EQ(Times(), (std::vector<zFloat>{0.0f, 1.0f})) << pasted;
  }
  EXPECT_EQ(m_iNotes, 0);
}

}  // namespace
