#pragma once
// The game's buttons. For now only what the reflected lists and the logbook record need of them:
// each kind's class identity, so that windows described in data can make one by its class id. The
// states, pictures, listeners and drawing join them with the HUD's widgets.

#include "engine/ui/zUIWindow.h"

// The game button every kind derives from.
class zCVhButton : public zCUIWindow {
  Z_REFLECT_OBJECT(zCVhButton, zCUIWindow, 0x4efc52f, concrete)

 public:
  // Margins 0: the pictures fill the button.
  zCVhButton();
};

// One entry of the logbook's lists: a module with its upgrades.
class zCVhLogbookListButton : public zCVhButton {
  Z_REFLECT_OBJECT(zCVhLogbookListButton, zCVhButton, 0x352e1e5d, concrete)
};
