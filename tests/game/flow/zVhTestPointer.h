#pragma once
// Clicks on the running program's windows through its real input path: the cursor arrives as SDL's
// motion event through the main window's messages, the left button and Escape as SDL's button and
// key events, which the input module's own key source sees as they are queued and reports to the
// next poll (a press and release between two polls goes down at the first and up at the next), and
// the UI toolkit hit-tests and presses the window under the cursor. A test that installs the
// pointer as the key source instead has the button and Escape answered by its flags.

#include "engine/app/zEngine.h"
#include "engine/glengine/zGlEngine.h"
#include "engine/glengine/zGlWindow.h"
#include "engine/ui/zUIWindow.h"
#include "platform/input/zinputKeys.h"

#include <SDL.h>

#include <algorithm>

class zCVhTestPointer : public zinput::IKeySource {
 public:
  void Refresh() override {}
  bool IsDown(int iVirtualKey) override {
    return (iVirtualKey == zinput::kVkLButton && m_bLeft) || (iVirtualKey == zinput::kVkEscape && m_bEscape) ||
           (iVirtualKey != 0 && iVirtualKey == m_iKey);
  }
  bool IsFrenchLayout() override { return false; }

  // One frame of a click on the window's centre, called once a frame until it returns true: the
  // cursor moved there (the window focused, as other windows of the virtual display may hold the
  // focus), the button pressed once the cursor has arrived, let go the frame after. True in the
  // frame that lets go; the click lands in the next frame's poll. A caller that sees no effect
  // clicks again.
  bool ClickStep(const zCUIWindow& window) {
    const zCInt2 at = VisibleCentre(window);
    return ClickStepAt(at.m_iX, at.m_iY);
  }

  // The middle of what the window shows of it: a window that sticks out of the client area is
  // clicked on its visible part.
  static zCInt2 VisibleCentre(const zCUIWindow& window) {
    const zCInt2 at = window.GetScreenPosition();
    int right = at.m_iX + window.GetWidth(), bottom = at.m_iY + window.GetHeight();
    if (const zCGlWindow* pMain = MainWindow()) {
      if (pMain->m_iClientWidth > 0) right = std::min(right, pMain->m_iClientWidth);
      if (pMain->m_iClientHeight > 0) bottom = std::min(bottom, pMain->m_iClientHeight);
    }
    return zCInt2((at.m_iX + right) / 2, (at.m_iY + bottom) / 2);
  }

  // The same on a point of the main window's client area.
  bool ClickStepAt(int x, int y) {
    zCGlWindow* pMain = MainWindow();
    if (!pMain) return false;
    switch (m_iStep) {
      case 0:
        if (!pMain->HasFocus()) Focus(*pMain);
        MoveTo(*pMain, x, y);
        m_iStep = 1;
        return false;
      case 1:
        if (pMain->HasFocus() && pMain->m_iCursorX == x && pMain->m_iCursorY == y) {
          m_bLeft = true;
          PushButton(*pMain, SDL_MOUSEBUTTONDOWN, x, y);
          m_iStep = 2;
        } else {
          m_iStep = 0;
        }
        return false;
      default:
        m_bLeft = false;
        PushButton(*pMain, SDL_MOUSEBUTTONUP, x, y);
        m_iStep = 0;
        ++m_iClicks;
        return true;
    }
  }

  static void Focus(zCGlWindow& main) {
    SDL_Window* pSdl = SDL_GetWindowFromID(main.GetHandle().Id());
    if (!pSdl) return;
    SDL_RaiseWindow(pSdl);
    SDL_SetWindowInputFocus(pSdl);
  }

  // The cursor moved to a point of the main window's client area, no button pressed.
  static void PointAt(int x, int y) {
    if (zCGlWindow* pMain = MainWindow()) {
      if (!pMain->HasFocus()) Focus(*pMain);
      MoveTo(*pMain, x, y);
    }
  }

  // Escape pressed and let go before the next poll: it goes down there and up at the one after.
  void TapEscape() {
    m_bEscape = true;
    zCGlWindow* pMain = MainWindow();
    if (!pMain) return;
    if (!pMain->HasFocus()) Focus(*pMain);
    for (const Uint32 uType : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event key{};
      key.type = uType;
      key.key.windowID = pMain->GetHandle().Id();
      key.key.state = uType == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
      key.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
      key.key.keysym.sym = SDLK_ESCAPE;
      SDL_PushEvent(&key);
    }
  }

  static zCGlWindow* MainWindow() {
    auto* pEngine = dynamic_cast<zGlEngine*>(zGetEngine());
    return pEngine ? pEngine->GetMainGlWindow() : nullptr;
  }

  bool m_bLeft = false;
  bool m_bEscape = false;
  // A key of the keyboard held down (its virtual key), 0 for none: set for a frame and cleared for
  // the next, it goes down at one poll and up at the following.
  int m_iKey = 0;
  int m_iClicks = 0;  // let go so far

 private:
  // The display's pointer too, so that the cursor read back when the window gains the focus is
  // the same.
  static void MoveTo(zCGlWindow& main, int x, int y) {
    if (SDL_Window* pSdl = SDL_GetWindowFromID(main.GetHandle().Id())) SDL_WarpMouseInWindow(pSdl, x, y);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = main.GetHandle().Id();
    motion.motion.x = x;
    motion.motion.y = y;
    SDL_PushEvent(&motion);
  }

  // A single click's half: never part of a double click.
  static void PushButton(zCGlWindow& main, Uint32 uType, int x, int y) {
    SDL_Event button{};
    button.type = uType;
    button.button.windowID = main.GetHandle().Id();
    button.button.button = SDL_BUTTON_LEFT;
    button.button.state = uType == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    button.button.clicks = 1;
    button.button.x = x;
    button.button.y = y;
    SDL_PushEvent(&button);
  }

  int m_iStep = 0;
};
