// The open-close map under its widget name, and the open-close window that remembers its state in
// it.

#include "engine/ui/zUIOpenCloseWindow.h"
#include "engine/ui/zUIUnit.h"
#include "zTestText.h"
#include "zUITestWindows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Takes the keys a test added out of the process-wide map again.
struct zSOpenCloseKeys {
  std::vector<const char*> m_apKeys;
  ~zSOpenCloseKeys() {
    for (const char* psz : m_apKeys) zOpenCloseStates().Remove(zCStringView::FromSz(psz));
  }
};

}  // namespace

TEST(zUIOpenCloseStates, SetKeepsACopyOfTheKeyAndFindAnswersItsFlag) {
  zSOpenCloseKeys keys{{"OC-Test-Physics"}};
  const zUInt uBefore = zOpenCloseStates().GetCount();
  char buffer[] = "OC-Test-Physics";
  // Not owned: a string assigned from it would only point at the buffer.
  const zCStringView key(buffer, zSTRING_NOT_OWNED | zUInt32(std::strlen(buffer)));
  EXPECT_EQ(zUIOpenCloseStates::Find(key), nullptr);
  zUIOpenCloseStates::Set(key, false);
  std::memcpy(buffer, "XXXXXXXXXXXXXXX", std::strlen(buffer));

  bool* pOpen = zUIOpenCloseStates::Find("OC-Test-Physics"_zl);
  ASSERT_NE(pOpen, nullptr);
  EXPECT_FALSE(*pOpen);
  zUIOpenCloseStates::Set("OC-Test-Physics"_zl, true);
  EXPECT_EQ(zUIOpenCloseStates::Find("OC-Test-Physics"_zl), pOpen) << "the same entry, changed in place";
  EXPECT_TRUE(*pOpen);
  EXPECT_EQ(zOpenCloseStates().GetCount(), uBefore + 1);
  EXPECT_EQ(zUIOpenCloseStates::Find("OC-Test-Physic"_zl), nullptr) << "a prefix is another key";
}

namespace {

// Counts the toggled listener's calls and keeps the last state it heard.
struct zSToggleLog {
  int m_iCalls = 0;
  int m_iLast = -1;
  void On(zSUIOpenCloseEvent* e) {
    ++m_iCalls;
    m_iLast = e->m_bOpen;
  }
  void Watch(zCUIOpenCloseWindow* p) {
    p->m_oOnToggled.Bind(zSTCallback<void(zSUIOpenCloseEvent*)>::Bind<&zSToggleLog::On>(this));
  }
};

// An open-close window of 100 x 80 at (10, 10) whose header is 20 high (no font measures it here).
zCUIOpenCloseWindow* AddOpenClose(zSUIToolkitScene& scene) {
  zCUIOpenCloseWindow* p = zNewUIOpenCloseWindow();
  zCUIWindow::SetParent(p, scene.m_pDesktop);
  p->SetPosition(10, 10);
  p->SetSize(100, 80);
  p->m_pHeader->SetContentMinSize(60, 20);
  p->UpdateLayout();
  return p;
}

}  // namespace

TEST(zUIOpenCloseWindow, AKeyedWindowRemembersItsStateInTheMap) {
  zSOpenCloseKeys keys{{"OC-Test-Shield"}};
  zSUIToolkitScene scene;
  zCUIOpenCloseWindow* first = AddOpenClose(scene);
  first->SetKey("OC-Test-Shield"_zl, true);
  EXPECT_TRUE(first->m_bOpen);
  first->SetOpen(false);
  delete first;

  zCUIOpenCloseWindow* rebuilt = AddOpenClose(scene);
  zSToggleLog log;
  log.Watch(rebuilt);
  rebuilt->SetKey("OC-Test-Shield"_zl, true);
  EXPECT_FALSE(rebuilt->m_bOpen) << "built closed, as the other window was left";
  EXPECT_FALSE(rebuilt->m_pPanel->m_bVisible);
  EXPECT_EQ(log.m_iCalls, 1);

  // The same state again still fires and rewrites the entry.
  *zUIOpenCloseStates::Find("OC-Test-Shield"_zl) = true;
  rebuilt->SetOpen(false);
  EXPECT_EQ(log.m_iCalls, 2);
  EXPECT_EQ(log.m_iLast, 0);
  EXPECT_FALSE(*zUIOpenCloseStates::Find("OC-Test-Shield"_zl));
}

TEST(zUIOpenCloseWindow, AWindowWithoutAKeyLeavesTheMapAlone) {
  zSUIToolkitScene scene;
  zCUIOpenCloseWindow* p = AddOpenClose(scene);
  const zUInt uBefore = zOpenCloseStates().GetCount();
  p->SetOpen(false);
  p->SetOpen(true);
  p->SetKey(""_zl, false);
  EXPECT_FALSE(p->m_bOpen);
  EXPECT_EQ(zOpenCloseStates().GetCount(), uBefore);
}

TEST(zUIOpenCloseWindow, OnlyAClickOnTheHeaderToggles) {
  struct Case {
    const char* m_pszName;
    zInt32 m_iY;  // on the desktop
    bool m_bOpenAfter;
  };
  const Case cases[] = {
      {"a click on the header closes", 15, false},
      {"a click on the panel changes nothing", 50, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pszName);
    zSUIToolkitScene scene;
    zCUIOpenCloseWindow* p = AddOpenClose(scene);
    ASSERT_EQ(p->m_pPanel->GetY(), 20);
    scene.Mouse(40, c.m_iY, UILeft('p'));
    scene.Mouse(40, c.m_iY, UILeft('r'));
    EXPECT_EQ(bool(p->m_bOpen), c.m_bOpenAfter);
  }
}
