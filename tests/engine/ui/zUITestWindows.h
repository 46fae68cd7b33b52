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

// A manager with one desktop of 400 x 300.
struct zSUIToolkitScene {
  zCUIManager m_oManager;
  zCUIDesktop* m_pDesktop = static_cast<zCUIDesktop*>(m_oManager.CreateDesktop(nullptr));

  zSUIToolkitScene() { m_pDesktop->SetSize(400, 300); }
  // A fixed-size window without margins at a position.
  zCUIWindow* Add(zCUIWindow* pParent, zInt32 x, zInt32 y, zInt32 w, zInt32 h, zCUIWindow* pWindow = nullptr) {
    if (!pWindow) pWindow = zNewUIWindow();
    pWindow->m_iMarginLeft = pWindow->m_iMarginRight = pWindow->m_iMarginTop = pWindow->m_iMarginBottom = 0;
    pWindow->m_pLayout = &zUIFixedLayout;
    zCUIWindow::SetParent(pWindow, pParent);
    pWindow->SetPosition(x, y);
    pWindow->SetSizeRaw(w, h);
    return pWindow;
  }
  void Step(zFloat dt) {
    const zSTimePair time{dt, m_oManager.m_oTime.m_fTime + dt};
    m_oManager.FrameStep(&time);
  }
  void Mouse(zInt32 x, zInt32 y, const zSUIMouseState& state) { m_oManager.DispatchMouse(m_pDesktop, x, y, &state); }
};

// The mouse record of one frame for the left button: 'p' pressed, 'd' held, 'r' released, '-' up.
inline zSUIMouseState UILeft(char c, char right = '-') {
  zSUIMouseState state{};
  auto set = [](zSUiMouseButton& b, char k) {
    b.m_bPressed = k == 'p';
    b.m_bDown = k == 'p' || k == 'd';
    b.m_bReleased = k == 'r';
  };
  set(state.m_aButtons[0], c);
  set(state.m_aButtons[1], right);
  return state;
}
