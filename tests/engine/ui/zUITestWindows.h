#pragma once
// Small fixtures shared by the UI toolkit's tests: a layout that counts its passes, and a manager
// that lives for one test.

#include "engine/ui/zUILayout.h"
#include "engine/ui/zUIManager.h"
#include "engine/ui/zUIWindow.h"

#include <memory>

// The anchor layout, counting how often it measured and arranged.
class zCCountingLayout : public zCUIAnchorLayout {
 public:
  zCInt2 Measure(const zCUIWindow* pWindow) const override {
    ++m_iMeasures;
    return zCUIAnchorLayout::Measure(pWindow);
  }
  void Arrange(zCUIWindow* pWindow) const override {
    ++m_iArranges;
    zCUIAnchorLayout::Arrange(pWindow);
  }
  int Passes() const { return m_iMeasures + m_iArranges; }
  mutable int m_iMeasures = 0;
  mutable int m_iArranges = 0;
};

// A subclass of the plain window, to tell the rules that apply only to the plain class.
class zCUITestPanel : public zCUIWindow {
 public:
  zUInt32 GetClassId() const override { return 0x7E57168B; }
};

// Owns a root window whose destruction takes its subtree with it.
struct zSUITestTree {
  std::unique_ptr<zCUIWindow> m_pRoot{zNewUIWindow()};
  zCUIWindow* Add(zCUIWindow* pParent, const char* pszName = "") {
    zCUIWindow* p = zNewUIWindow();
    p->SetSectionName(zCStringView::FromSz(pszName));
    zCUIWindow::SetParent(p, pParent);
    return p;
  }
};
