// The virtual-stick component: its reading from the arrow keys or the pad stick through the dead
// zone, and its saved form, which carries the stick's source and the dead zone but changes neither
// the source nor the keys of a loaded component.

#include "engine/components/zGoCptVirtualStick.h"

#include "engine/input/zInputFakes.h"
#include "zComponentLoadCheck.h"
#include "zGeometryTestData.h"
#include "zTestSerialize.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class VirtualStickComponents : public zInputTest {
 protected:
  // The base fixture is set up first. The stick's class is then passed to the registry in addition
  // to the common ones, since saving and loading look it up there.
  void SetUp() override {
    zInputTest::SetUp();
    BuildComponentRegistry({Z_META_ANNOUNCE(zCGoCptVirtualStick)});
  }
};

TEST_F(VirtualStickComponents, TheArrowKeysMakeAUnitStickAndWithoutThemThePadStickPassesTheDeadZone) {
  // The pad stays pushed through all the cases, so the key cases also show that held keys win over
  // it.
  zGetPadState().m_oLeftStick.m_fX = 0.5f;
  zGetPadState().m_oLeftStick.m_fY = -0.3f;
  // Up is negative y. Two keys at a right angle are scaled to length 1: 1 / sqrt(2) = 0.7071068.
  // Up and down cancel to zero without letting the pad through, so what counts is that a key is
  // held and not what the keys add up to.
  const struct Case {
    const char* what;
    std::vector<zInt32> keys;
    zFloat x, y;
  } cases[] = {
      {"up and right", {zKEY_UP, zKEY_RIGHT}, 0.7071068f, -0.7071068f},
      {"up and down", {zKEY_UP, zKEY_DOWN}, 0.0f, 0.0f},
      {"left", {zKEY_LEFT}, -1.0f, 0.0f},
      {"no key: the left pad stick", {}, 0.5f, -0.3f},
  };
  zCGoCptVirtualStick component;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Hold(c.keys);
    const zSPadStick value = component.GetValue();
    EXPECT_NEAR(value.m_fX, c.x, 1e-6f);
    // The pad's -0.3 comes through although it is below the dead zone of 0.4 on its own. The zone
    // is judged on the whole stick, whose length here is about 0.58, and not on each axis.
    EXPECT_NEAR(value.m_fY, c.y, 1e-6f);
    EXPECT_EQ(value.m_fDeadZone, 0.4f);
  }

  // A pad reading inside the dead zone counts as none.
  Hold({});
  // The length is now about 0.36, under 0.4, so both axes read 0. With the zone at 0.1 the same
  // push gives 0.3 again, not rescaled to the remaining range.
  zGetPadState().m_oLeftStick.m_fX = 0.3f;
  zGetPadState().m_oLeftStick.m_fY = 0.2f;
  EXPECT_EQ(component.GetValue().m_fX, 0.0f);
  EXPECT_EQ(component.GetValue().m_fY, 0.0f);
  component.m_fDeadZone = 0.1f;
  EXPECT_FLOAT_EQ(component.GetValue().m_fX, 0.3f);
}

TEST_F(VirtualStickComponents, ItSavesTheSourceAndTheDeadZoneAndALoadKeepsTheKeysAndTheSource) {
  zCGoCptVirtualStick saved;
  saved.m_oStick.m_bLeftStick = false;
  saved.m_fDeadZone = 0.25f;
  // A key changed from its default, so the loaded components can show that it was not carried
  // over.
  saved.m_oStick.m_aiKeys[zCKeyStick::kUpAlt] = zKEY_A;
  const std::string text = zTestSaveText(saved);
  EXPECT_NE(text.find("zCGoCptVirtualStick[23535661](1.0)|zCGoComponent"), std::string::npos) << text;
  EXPECT_NE(text.find("bLeftStick=0"), std::string::npos) << text;
  EXPECT_LT(text.find("bLeftStick"), text.find("m_fDeadZone")) << text;

  zCGoCptVirtualStick defaults;
  const std::string defaultText = zTestSaveText(defaults);
  EXPECT_NE(defaultText.find("bLeftStick=1"), std::string::npos) << defaultText;
  EXPECT_NE(defaultText.find("m_fDeadZone=0.4"), std::string::npos) << defaultText;

  zCGoCptVirtualStick fromText, fromBinary;
  ASSERT_TRUE(zTestLoadText(fromText, text));
  ASSERT_TRUE(zTestLoadBinary(fromBinary, zTestSaveBinary(saved)));
  for (const zCGoCptVirtualStick* loaded : {&fromText, &fromBinary}) {
    EXPECT_EQ(loaded->m_fDeadZone, 0.25f);
    // The file says bLeftStick=0, yet the loaded component still uses the left stick: the value is
    // read, to keep its place in the data, and not applied.
    EXPECT_TRUE(loaded->m_oStick.UsesLeftStick()) << "a load does not switch the source";
    EXPECT_EQ(loaded->m_oStick.m_aiKeys[zCKeyStick::kUp], zKEY_UP);
    EXPECT_EQ(loaded->m_oStick.m_aiKeys[zCKeyStick::kUpAlt], zKEY_NONE) << "the keys are not saved";
    EXPECT_EQ(loaded->m_oStick.m_aiKeys[zCKeyStick::kRight], zKEY_RIGHT);
  }
  zCGoCptVirtualStick reloaded;
  ASSERT_TRUE(zTestLoadText(reloaded, zTestSaveText(fromText)));
  EXPECT_EQ(reloaded.m_fDeadZone, 0.25f);

  // The damaged text holds a dead zone of 0.25 under a version that is too new. The target is set
  // to 0.75 beforehand, a value that is neither the saved one nor the default, so any write by the
  // failed load would show.
  zExpectDamagedLoadsChangeNothing<zCGoCptVirtualStick>(
      saved, {zTestReplace(text, "(1.0)|zCGoComponent", "(1.4)|zCGoComponent")},
      [](zCGoCptVirtualStick& target) { target.m_fDeadZone = 0.75f; },
      [](const zCGoCptVirtualStick& target) { EXPECT_EQ(target.m_fDeadZone, 0.75f); });
}

}  // namespace
