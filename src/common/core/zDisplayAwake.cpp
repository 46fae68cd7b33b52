/*
 * Passes keep-awake requests to zwin only when the flag changes. Requests are not counted, so one
 * zAllowDisplaySleep ends any number of earlier zKeepDisplayAwake calls.
 */
#include "common/core/zDisplayAwake.h"

#include "platform/window/zwinDisplay.h"

namespace {

bool g_bDisplayKeptAwake = false;

}  // namespace

void zKeepDisplayAwake() {
  if (g_bDisplayKeptAwake) return;
  g_bDisplayKeptAwake = true;
  zwin::KeepDisplayAwake(true);
}

void zAllowDisplaySleep() {
  if (!g_bDisplayKeptAwake) return;
  g_bDisplayKeptAwake = false;
  zwin::KeepDisplayAwake(false);
}

bool zIsDisplayKeptAwake() { return g_bDisplayKeptAwake; }

bool zIsScreenSaverActive() { return zwin::IsScreenSaverEnabled(); }
