#pragma once
// Keys set by hand on the input module, as the frame's poll would leave them, and put back at rest
// after each test.

#include "engine/input/zInputModule.h"

#include <gtest/gtest.h>

class zVhKeyTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (zInt32 iKey : {zKEY_ESCAPE, zKEY_SPACE, zKEY_MOUSE_LEFT, zKEY_MOUSE_RIGHT}) Press(iKey, false);
  }
  static void Press(zInt32 iKey, bool bDown) {
    zSInputKey& key = zGetInputModule()->GetKey(iKey);
    key.m_bDown = bDown;
    key.m_bWentDown = bDown;
  }
};
