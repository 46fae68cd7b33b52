// The logo state: how long it shows and what cuts it short.

#include "game/flow/zVhLogoGs.h"

#include "zVhTestKeys.h"

namespace {

using zVhLogo = zVhKeyTest;

TEST_F(zVhLogo, ShowsThreeSecondsUnlessEscapeOrAClickComesFirst) {
  struct {
    const char* what;
    zInt32 iKey;
    int iFramesToClose;
  } cases[] = {
      {"nothing pressed", zKEY_NONE, 3},  // 1.0 s frames: at or below 0 after the third
      {"Escape", zKEY_ESCAPE, 1},
      {"left button", zKEY_MOUSE_LEFT, 1},
      {"right button does not count", zKEY_MOUSE_RIGHT, 3},
  };
  const zSTimePair kSecond{1.0f, 0.0f};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    zCVhLogoGs logo;
    logo.OnActivate(&kZeroTimePair);
    if (c.iKey != zKEY_NONE) Press(c.iKey, true);
    int iFrames = 0;
    while (!logo.m_bDone && iFrames < 10) {
      logo.Update(&kSecond);
      ++iFrames;
    }
    EXPECT_EQ(iFrames, c.iFramesToClose);
    if (c.iKey != zKEY_NONE) Press(c.iKey, false);
    logo.OnDeactivate(&kZeroTimePair);
  }
}

}  // namespace
