#include "zUITestWindows.h"

#include "engine/ui/zUIWidgets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<zCUIWindow*> ChildrenOf(const zCUIWindow* pParent) {
  std::vector<zCUIWindow*> out;
  for (zCUIWindow* p = pParent->GetFirstChild(); !zCUIWindow::IsEnd(p); p = p->m_pNextSibling) out.push_back(p);
  return out;
}

// The links agree with each other: previous links mirror next links, the last child ends with the
// end marker, and the count and both ends match.
void ExpectConsistentChildList(const zCUIWindow* pParent) {
  const std::vector<zCUIWindow*> children = ChildrenOf(pParent);
  ASSERT_EQ(children.size(), pParent->m_oChildren.m_uCount);
  if (children.empty()) {
    EXPECT_TRUE(zCUIWindow::IsEnd(pParent->m_oChildren.m_pFirst));
    EXPECT_EQ(pParent->m_oChildren.m_pLast, nullptr);
    return;
  }
  EXPECT_EQ(pParent->m_oChildren.m_pLast, children.back());
  EXPECT_EQ(children.back()->m_pNextSibling, zCUIWindow::EndMarker()) << "the end marker, never null";
  for (size_t i = 0; i < children.size(); ++i) {
    EXPECT_EQ(children[i]->m_pPrevSibling, i ? children[i - 1] : nullptr);
    EXPECT_EQ(children[i]->m_pParent, pParent);
    EXPECT_EQ(children[i]->m_pOwnerList, &pParent->m_oChildren);
  }
}

TEST(zCUIWindowTree, AttachingMovingAndDetachingKeepTheChildListConsistent) {
  zSUITestTree t;
  zCUIWindow* a = t.Add(t.m_pRoot.get(), "a");
  zCUIWindow* b = t.Add(t.m_pRoot.get(), "b");
  zCUIWindow* c = t.Add(t.m_pRoot.get(), "c");
  zCUIWindow* other = t.Add(t.m_pRoot.get(), "other");
  c->m_uAttach = zUI_ATTACH_LEFT | zUI_ATTACH_TOP;

  const struct {
    const char* what;
    void (*act)(zCUIWindow* a, zCUIWindow* b, zCUIWindow* c, zCUIWindow* other);
    std::vector<const char*> order;  // of the root's children
    zUInt32 uCAttach;
  } kCases[] = {
      {"the same parent again keeps the place and the attach flags",
       [](zCUIWindow* a, zCUIWindow*, zCUIWindow*, zCUIWindow*) { zCUIWindow::SetParent(a, a->m_pParent); },
       {"a", "b", "c", "other"}, zUI_ATTACH_LEFT | zUI_ATTACH_TOP},
      {"bringing the last to the front changes nothing",
       [](zCUIWindow*, zCUIWindow*, zCUIWindow*, zCUIWindow* other) { other->BringToFront(); },
       {"a", "b", "c", "other"}, zUI_ATTACH_LEFT | zUI_ATTACH_TOP},
      {"sending the first to the back changes nothing",
       [](zCUIWindow* a, zCUIWindow*, zCUIWindow*, zCUIWindow*) { a->SendToBack(); }, {"a", "b", "c", "other"},
       zUI_ATTACH_LEFT | zUI_ATTACH_TOP},
      {"bringing the first to the front makes it last",
       [](zCUIWindow* a, zCUIWindow*, zCUIWindow*, zCUIWindow*) { a->BringToFront(); }, {"b", "c", "other", "a"},
       zUI_ATTACH_LEFT | zUI_ATTACH_TOP},
      {"sending a middle one to the back makes it first",
       [](zCUIWindow*, zCUIWindow*, zCUIWindow* c, zCUIWindow*) { c->SendToBack(); }, {"c", "b", "other", "a"},
       zUI_ATTACH_LEFT | zUI_ATTACH_TOP},
      {"a new parent takes it out and clears its attach flags",
       [](zCUIWindow*, zCUIWindow*, zCUIWindow* c, zCUIWindow* other) { zCUIWindow::SetParent(c, other); },
       {"b", "other", "a"}, 0},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.what);
    k.act(a, b, c, other);
    std::vector<std::string> names;
    for (zCUIWindow* p : ChildrenOf(t.m_pRoot.get())) names.push_back(p->m_sSectionName.GetText());
    EXPECT_EQ(names, std::vector<std::string>(k.order.begin(), k.order.end()));
    EXPECT_EQ(c->m_uAttach, k.uCAttach);
    ExpectConsistentChildList(t.m_pRoot.get());
    ExpectConsistentChildList(other);
  }
  EXPECT_EQ(c->GetTopAncestor(), t.m_pRoot.get());
  EXPECT_EQ(t.m_pRoot->GetTopAncestor(), nullptr);
}

// A window class whose constructor takes arguments, as the game's boards and buttons do.
class zCUISizedTestPanel : public zCUIWindow {
 public:
  zCUISizedTestPanel(zInt32 iWidth, zInt32 iHeight) { m_oRect.m_i2Size = zCInt2(iWidth, iHeight); }
};

TEST(zCUIWindowTree, ANewChildIsAlreadyItsParentsLastChild) {
  zSUITestTree t;
  zCUIWindow* first = t.Add(t.m_pRoot.get(), "first");
  zCUILabel* label = zNewChild<zCUILabel>(t.m_pRoot.get());
  EXPECT_EQ(label->GetMetaClass(), zCUILabel::GetStaticMetaClass());
  EXPECT_EQ(t.m_pRoot->m_oChildren.m_pLast, label);
  EXPECT_EQ(first->m_pNextSibling, label);

  zCUISizedTestPanel* panel = zNewChild<zCUISizedTestPanel>(label, 30, 12);
  EXPECT_EQ(panel->m_pParent, label);
  EXPECT_EQ(label->m_oChildren.m_pLast, panel);
  EXPECT_EQ(panel->m_oRect.m_i2Size, zCInt2(30, 12));
  ExpectConsistentChildList(t.m_pRoot.get());
  ExpectConsistentChildList(label);
}

TEST(zCUIWindowTree, LookupsByNameCommandIdAndPath) {
  // root: x (holds "deep"), y, then "deep" as a direct child after them.
  zSUITestTree t;
  zCUIWindow* x = t.Add(t.m_pRoot.get(), "x");
  zCUIWindow* deepUnderX = t.Add(x, "deep");
  zCUIWindow* leaf = t.Add(deepUnderX, "leaf");
  t.Add(t.m_pRoot.get(), "y");
  zCUIWindow* deepDirect = t.Add(t.m_pRoot.get(), "deep");
  zCUIWindow* cmdSmall = t.Add(t.m_pRoot.get(), "CmdBtn");
  cmdSmall->m_uId = 7;
  zCUIWindow* notCmd = t.Add(t.m_pRoot.get(), "CmdBtnX");
  notCmd->m_uId = reinterpret_cast<std::uintptr_t>(&t);
  zCUIWindow* cmdPointer = t.Add(t.m_pRoot.get(), "CmdBtn");
  cmdPointer->m_uId = reinterpret_cast<std::uintptr_t>(&t);

  const zCUIWindow* root = t.m_pRoot.get();
  const struct {
    const char* what;
    zCUIWindow* found;
    zCUIWindow* expected;
  } kCases[] = {
      {"direct children before the first child's subtree", root->FindDescendant("deep"_zl), deepDirect},
      {"a descendant found below", root->FindDescendant("leaf"_zl), leaf},
      {"FindChild looks at direct children only", root->FindChild("leaf"_zl), nullptr},
      {"a prefix is not a name", root->FindChild("de"_zl), nullptr},
      {"each part of a path from the window found before", root->FindByPath("x:deep:leaf"_zl), leaf},
      {"a path part searched in its subtree", root->FindByPath("x:leaf"_zl), leaf},
      {"a path without a colon is one lookup", root->FindByPath("deep"_zl), deepDirect},
      {"a missing part gives null", root->FindByPath("x:nothing:leaf"_zl), nullptr},
      {"a missing last part gives null", root->FindByPath("y:leaf"_zl), nullptr},
      {"a command button by a small id", root->FindCommandButton(7), cmdSmall},
      {"a command button by a pointer id, named CmdBtn", root->FindCommandButton(reinterpret_cast<std::uintptr_t>(&t)),
       cmdPointer},
      {"no command button with the id", root->FindCommandButton(8), nullptr},
  };
  for (const auto& k : kCases) EXPECT_EQ(k.found, k.expected) << k.what;
}

TEST(zCUIWindowTree, RemovingAChildRelaysTheParentUnlessItsLayoutIsTheFixedOne) {
  // The counting layout of the grandparent sees every pass that climbs from the parent.
  for (const bool bFixed : {true, false}) {
    SCOPED_TRACE(bFixed ? "fixed layout" : "anchor layout");
    // The layouts outlive the windows that point at them.
    zCCountingLayout counter, parentCounter;
    zSUITestTree t;
    t.m_pRoot->m_pLayout = &counter;
    zCUIWindow* parent = t.Add(t.m_pRoot.get());
    parent->m_pLayout = bFixed ? static_cast<zIUILayout*>(&zUIFixedLayout) : &parentCounter;
    zCUIWindow* child = t.Add(parent);
    const int before = counter.Passes() + parentCounter.Passes();
    zCUIWindow::RemoveChild(parent, child);
    EXPECT_EQ(counter.Passes() + parentCounter.Passes() > before, !bFixed);
    EXPECT_EQ(child->m_pParent, nullptr);
    EXPECT_EQ(child->m_pDesktop, nullptr);
    ExpectConsistentChildList(parent);
    delete child;
  }
}

TEST(zCUIWindowTree, AChildAddedUnderADesktopWhileAModalIsShownIsBlockedAndTheModalStaysOnTop) {
  zCUIManager manager;
  zCUIDesktop desktop;
  zCUIWindow* modal = zNewUIWindow();
  zCUIWindow::SetParent(modal, &desktop);
  modal->m_bModal = 1;
  manager.m_apModals.Append(modal);
  zCUIWindow* grandchild = zNewUIWindow();
  zCUIWindow* inner = zNewUIWindow();
  zCUIWindow::SetParent(grandchild, inner);

  zCUIWindow* added = zNewUIWindow();
  zCUIWindow::SetParent(added, &desktop);
  EXPECT_TRUE(added->m_bBlocked);
  EXPECT_EQ(desktop.m_oChildren.m_pLast, modal);
  EXPECT_EQ(added->m_pDesktop, &desktop);

  // Below a plain window nothing is blocked, and the desktop reaches the whole subtree.
  zCUIWindow::SetParent(inner, modal);
  EXPECT_FALSE(inner->m_bBlocked);
  EXPECT_EQ(grandchild->m_pDesktop, &desktop);

  // Once the modal has gone, a window added to the desktop is not blocked.
  manager.m_apModals.Clear();
  zCUIWindow* later = zNewUIWindow();
  zCUIWindow::SetParent(later, &desktop);
  EXPECT_FALSE(later->m_bBlocked);
  desktop.DeleteChildren();
  EXPECT_EQ(desktop.m_oChildren.m_uCount, 0u);
}

TEST(zCUIWindowTree, ADestroyedWindowLeavesTheManagerWithoutPointersToIt) {
  zCUIManager manager;
  zCUIDesktop desktop;
  zCUIWindow* label = zNewUIWindow();
  zCUIWindow::SetParent(label, &desktop);
  manager.m_pToolTipLabel = label;

  zCUIWindow* window = zNewUIWindow();
  zCUIWindow::SetParent(window, &desktop);
  zCUIWindow* child = zNewUIWindow();
  zCUIWindow::SetParent(child, window);
  manager.m_pKeyWindow = window;
  manager.m_pCapture = window;
  manager.m_pToolTipOwner = window;
  manager.m_pMovingWindow = child;
  manager.m_pKeyDispatchWindow = child;
  manager.m_apScriptWindows.Append(window);
  manager.QueueDelete(window);
  manager.QueueDelete(child);
  manager.QueueDelete(window);

  delete window;
  EXPECT_EQ(manager.m_pKeyWindow, nullptr);
  EXPECT_EQ(manager.m_pCapture, nullptr);
  EXPECT_EQ(manager.m_pToolTipOwner, nullptr);
  EXPECT_FALSE(label->m_bVisible) << "the label of a forgotten owner is hidden";
  EXPECT_EQ(manager.m_pMovingWindow, nullptr) << "children go with their parent";
  EXPECT_EQ(manager.m_pKeyDispatchWindow, nullptr);
  EXPECT_TRUE(manager.m_apScriptWindows.IsEmpty());
  EXPECT_TRUE(manager.m_apDeleteQueue.IsEmpty());
  EXPECT_EQ(ChildrenOf(&desktop), std::vector<zCUIWindow*>{label});
  // The frame step finds nothing left to destroy (the sanitizer build would catch a second one).
  manager.FrameStep(nullptr);

  delete label;
  EXPECT_EQ(manager.m_pToolTipLabel, nullptr);
}

TEST(zCUIWindowTree, QueuedWindowsAreDestroyedOnceAtTheNextFrameStep) {
  zCUIManager manager;
  zCUIDesktop desktop;
  zCUIWindow* modal = zNewUIWindow();
  zCUIWindow::SetParent(modal, &desktop);
  zCUIWindow* child = zNewUIWindow();
  zCUIWindow::SetParent(child, modal);
  manager.m_apModals.Append(modal);
  manager.QueueDelete(modal);
  manager.QueueDelete(child);
  manager.QueueDelete(modal);
  EXPECT_EQ(desktop.m_oChildren.m_uCount, 1u) << "nothing is destroyed while the frame may still reach it";
  const zSTimePair time{0.5f, 2.0f};
  manager.FrameStep(&time);
  EXPECT_EQ(desktop.m_oChildren.m_uCount, 0u);
  EXPECT_TRUE(manager.m_apDeleteQueue.IsEmpty());
  EXPECT_EQ(manager.GetTopModal(), nullptr);
  EXPECT_EQ(manager.m_oTime.m_fTime, 2.0f);
}

TEST(zCUIWindowTree, TimersStepOnTheDesktopAndLeaveWithTheirWindow) {
  struct Timer : zCUIWindowTimer {
    Timer(std::vector<std::string>* log, const char* name, zFloat fEnd) : m_pLog(log), m_pszName(name), m_fEnd(fEnd) {}
    ~Timer() override { Log("destroyed"); }
    void Log(const char* what) { m_pLog->push_back(std::string(what) + " " + m_pszName); }
    void OnAttached() override { Log("attached"); }
    void OnDetached() override { Log("detached"); }
    void Begin(const zSTimePair*) override { Log("begun"); }
    void End(const zSTimePair*) override { Log("ended"); }
    bool Update(const zSTimePair* pTime) override { return pTime->m_fTime >= m_fEnd; }
    std::vector<std::string>* m_pLog;
    const char* m_pszName;
    zFloat m_fEnd;
  };
  std::vector<std::string> log;
  zCUIDesktop desktop;
  zCUIWindow* window = zNewUIWindow();
  zCUIWindow::SetParent(window, &desktop);
  Timer* finishing = new Timer(&log, "finishing", 1.0f);
  finishing->m_bOwned = 1;
  Timer* lasting = new Timer(&log, "lasting", 100.0f);
  lasting->m_bOwned = 1;
  Timer kept(&log, "kept", 100.0f);
  window->AttachTimer(finishing);
  window->AttachTimer(lasting);
  window->AttachTimer(&kept);
  window->DetachTimer(&kept);
  EXPECT_EQ(kept.m_pWindow, nullptr);
  EXPECT_EQ(desktop.m_oFrameCallbacks.GetCount(), 2u);

  // A finished timer detaches itself during the run; the entry after it still gets its turn.
  const zSTimePair early{0.1f, 0.5f}, late{0.1f, 1.5f};
  desktop.m_oFrameCallbacks.Invoke(&early);
  desktop.m_oFrameCallbacks.Invoke(&late);
  EXPECT_EQ(desktop.m_oFrameCallbacks.GetCount(), 1u);
  // A window taken off its desktop takes its timers off the desktop's list, and back again.
  zCUIWindow::RemoveChild(&desktop, window);
  EXPECT_EQ(desktop.m_oFrameCallbacks.GetCount(), 0u);
  zCUIWindow::SetParent(window, &desktop);
  EXPECT_EQ(desktop.m_oFrameCallbacks.GetCount(), 1u);
  delete window;
  EXPECT_EQ(desktop.m_oFrameCallbacks.GetCount(), 0u);
  EXPECT_EQ(log, (std::vector<std::string>{"attached finishing", "attached lasting", "attached kept", "detached kept",
                                           "begun finishing", "begun lasting", "ended finishing",
                                           "detached finishing", "destroyed finishing", "detached lasting",
                                           "destroyed lasting"}));
}

TEST(zCUIWindowTree, FindWindowAtGivesTheDeepestVisibleWindowUnderThePoint) {
  zSUITestTree t;
  zCUIWindow* root = t.m_pRoot.get();
  root->SuspendLayout();
  root->SetSizeRaw(100, 100);
  zCUIWindow* panel = t.Add(root);
  panel->SetPosition(10, 10);
  panel->SetSizeRaw(50, 50);
  zCUIWindow* button = t.Add(panel);
  button->SetPosition(5, 5);
  button->SetSizeRaw(10, 10);
  zCUIWindow* hidden = t.Add(root);
  hidden->SetSizeRaw(100, 100);
  hidden->m_bVisible = 0;
  const struct {
    zInt32 iX, iY;
    zCUIWindow* expected;
  } kCases[] = {{20, 20, button}, {16, 16, button}, {15, 15, panel}, {70, 70, root}, {0, 0, nullptr}, {101, 5, nullptr}};
  for (const auto& k : kCases) EXPECT_EQ(root->FindWindowAt(k.iX, k.iY), k.expected) << k.iX << "," << k.iY;
}

TEST(zCUIWindowTree, AWindowWithoutAFontUsesItsNearestAncestorsOrElseTheManagersDefault) {
  zCUIManager manager;
  manager.m_pDefaults->m_rFont.Set("ui"_zl, "Default.fnt"_zl);
  zSUITestTree t;
  zCUIWindow* mid = t.Add(t.m_pRoot.get());
  zCUIWindow* leaf = t.Add(mid);
  EXPECT_EQ(leaf->GetFont(), &manager.m_pDefaults->m_rFont);
  zCTResourceRef<zCFont> font("ui"_zl, "Big.fnt"_zl);
  mid->SetFont(font);
  EXPECT_EQ(leaf->GetFont(), &mid->m_rFont);
  EXPECT_STREQ(leaf->GetFont()->m_sStream.GetText(), "Big.fnt");
}

}  // namespace

TEST(zCUIWindow, FlagSettersAreReadBackByTheirQueries) {
  struct Case {
    const char* name;
    void (*set)(zCUIWindow&);
    bool (*get)(const zCUIWindow&);
  };
  const Case cases[] = {
      {"modal exempt", [](zCUIWindow& w) { w.SetModalExempt(true); }, [](const zCUIWindow& w) { return w.IsModalExempt(); }},
      {"square", [](zCUIWindow& w) { w.SetSquare(); }, [](const zCUIWindow& w) { return w.IsSquare(); }},
      {"navigable", [](zCUIWindow& w) { w.SetNavigable(true); }, [](const zCUIWindow& w) { return w.IsNavigable(); }},
      {"layout suspended", [](zCUIWindow& w) { w.SuspendLayout(); },
       [](const zCUIWindow& w) { return w.IsLayoutSuspended(); }},
  };
  for (const Case& c : cases) {
    std::unique_ptr<zCUIWindow> window(zNewUIWindow());
    EXPECT_FALSE(c.get(*window)) << c.name;
    c.set(*window);
    EXPECT_TRUE(c.get(*window)) << c.name;
  }
  std::unique_ptr<zCUIWindow> window(zNewUIWindow());
  window->SetModalExempt(true);
  window->SetModalExempt(false);
  window->SetNavigable(true);
  window->SetNavigable(false);
  EXPECT_FALSE(window->IsModalExempt());
  EXPECT_FALSE(window->IsNavigable());
}

TEST(zCUIWindow, AnyGivenAnchorCountsAndTheInnerHeightLeavesTheMarginsOut) {
  zSUIToolkitScene scene;
  zCUIWindow* window = scene.Add(scene.m_pDesktop, 0, 0, 100, 80);
  window->SetAttach(zUI_ATTACH_TOP | zUI_ATTACH_LEFT);
  EXPECT_TRUE(window->HasAttach(zUI_ATTACH_LEFT));
  EXPECT_TRUE(window->HasAttach(zUI_ATTACH_BOTTOM | zUI_ATTACH_TOP));
  EXPECT_FALSE(window->HasAttach(zUI_ATTACH_BOTTOM | zUI_ATTACH_RIGHT));
  EXPECT_EQ(window->GetInnerHeight(), 80);
  window->m_iMarginTop = 5;
  window->m_iMarginBottom = 7;
  window->m_iMarginLeft = 100;
  EXPECT_EQ(window->GetInnerHeight(), 68);
}

TEST(zCUIWindow, TheParentPointerAloneLeavesTheChildListsAndTheMinimumWidthAloneKeepsTheHeight) {
  zSUITestTree t;
  zCUIWindow* a = t.Add(t.m_pRoot.get(), "a");
  std::unique_ptr<zCUIWindow> other(zNewUIWindow());
  a->SetParentPointer(other.get());
  EXPECT_EQ(a->GetParent(), other.get());
  EXPECT_EQ(ChildrenOf(t.m_pRoot.get()), std::vector<zCUIWindow*>{a});
  EXPECT_TRUE(ChildrenOf(other.get()).empty());
  a->SetParentPointer(t.m_pRoot.get());

  a->SetMinSize(10, 20);
  a->SetMinWidth(30);
  EXPECT_EQ(a->GetContentOrMinSize(), zCInt2(30, 20));
}

TEST(zCUIWindow, TheIniHolderIsWhatTheWindowWasGivenOrNone) {
  std::unique_ptr<zCUIWindow> window(zNewUIWindow());
  EXPECT_FALSE(window->HasIniHolder());
  EXPECT_EQ(window->GetIniHolder(), nullptr);
  const zCString path("ui/hud.ini"_zl);
  window->SetIniFile(&path);
  EXPECT_TRUE(window->HasIniHolder());
  EXPECT_EQ(window->GetIniHolder(), &path);
}
