// The key stick: a stick from keys, with a pad stick while none of its keys is down, and its saved
// form.

#include "zInputFakes.h"

#include "common/reflection/zRecordingSerializer.h"
#include "engine/input/zKeyStick.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks how a key stick turns held keys into a direction, when it falls back to a pad stick, and
// how its one saved flag is written and read. The evaluation cases hold keys through the fixture
// and then call Evaluate, where up is negative y. The save cases need no input and use a recording
// serializer in both directions.
class zKeyStickTest : public zInputTest {};

TEST_F(zKeyStickTest, KeysMakeAUnitStickOppositeKeysCancelAndWithoutKeysThePadStickComesThrough) {
  zGetPadState().m_oLeftStick.m_fX = 0.25f;
  zGetPadState().m_oLeftStick.m_fY = -0.5f;
  zGetPadState().m_oRightStick.m_fX = 0.75f;
  const struct {
    std::vector<zInt32> keys;
    bool left;
    zFloat x, y;
  } cases[] = {
      {{zKEY_UP, zKEY_LEFT}, true, -0.70710678f, -0.70710678f},
      {{zKEY_UP, zKEY_DOWN}, true, 0.0f, 0.0f},  // a key is down: not the pad's stick
      {{zKEY_RIGHT}, true, 1.0f, 0.0f},
      {{zKEY_DOWN, zKEY_RIGHT}, true, 0.70710678f, 0.70710678f},
      {{}, true, 0.25f, -0.5f},
      {{}, false, 0.75f, 0.0f},
      {{zKEY_A}, true, 0.25f, -0.5f},  // not one of the stick's keys
  };
  for (const auto& c : cases) {
    zCKeyStick stick;
    stick.m_bLeftStick = c.left;
    Hold(c.keys);
    // Starts from values that no case expects, so an Evaluate that leaves them unwritten fails. Up
    // with left adds to (-1, -1), which is scaled to length 1 and gives -0.7071 on both axes.
    zFloat x = 9.0f, y = 9.0f;
    stick.Evaluate(x, y);
    EXPECT_FLOAT_EQ(x, c.x) << c.keys.size();
    EXPECT_FLOAT_EQ(y, c.y) << c.keys.size();
  }
}

TEST_F(zKeyStickTest, AlternativeKeysCountAsTheirDirectionAndKeyZeroIsNeverDown) {
  zCKeyStick stick;
  stick.m_aiKeys[zCKeyStick::kUpAlt] = zKEY_A;
  stick.m_aiKeys[zCKeyStick::kRightAlt] = zKEY_NONE;
  // Key zero is held as well, yet the alternative bound to it must not count. If it did, the
  // result would be the diagonal (0.7071, -0.7071) and not straight up.
  Hold({zKEY_A, zKEY_NONE});
  zFloat x = 0.0f, y = 0.0f;
  stick.Evaluate(x, y);
  EXPECT_FLOAT_EQ(x, 0.0f);
  EXPECT_FLOAT_EQ(y, -1.0f);
}

TEST(zKeyStickSave, ARightStickSavesBLeftStickFalseOneLevelDeeperAndLoadsBackRight) {
  zCKeyStick stick;
  stick.m_bLeftStick = false;
  zCRecordingSerializer saver(true);
  ASSERT_TRUE(stick.Serialize(saver));
  EXPECT_EQ(saver.Lines(), (std::vector<std::string>{"\tbool bLeftStick=0"}));

  zCKeyStick loaded;
  zCRecordingSerializer loader(false);
  loader.Feed({"0"});
  ASSERT_TRUE(loaded.Serialize(loader));
  EXPECT_FALSE(loaded.UsesLeftStick());
  // Loading 1 into the same stick turns the flag back, which shows that the value read decides it
  // and not a default.
  loader.Feed({"1"});
  ASSERT_TRUE(loaded.Serialize(loader));
  EXPECT_TRUE(loaded.UsesLeftStick());
}

TEST(zKeyStickSave, ATruncatedOrWronglyTypedFormFailsWithAClearErrorAndKeepsTheStick) {
  // No input at all, a fraction, a word and an empty string: none of them is a valid flag.
  for (const std::vector<std::string>& input : {std::vector<std::string>{}, {"2.5"}, {"yes"}, {""}}) {
    zCKeyStick stick;
    // Set to the right stick first, so a failed load that switched it to the left would be
    // noticed.
    stick.m_bLeftStick = false;
    zCRecordingSerializer loader(false);
    loader.Feed(input);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(stick.Serialize(loader));
    // Ends the capture, which must happen before the next pass because only one capture of stderr
    // can be open at a time.
    const std::string error = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(error.find("\"bLeftStick\" could not be read"), std::string::npos) << error;
    EXPECT_FALSE(stick.UsesLeftStick()) << "the stick is kept";
  }
}

}  // namespace
