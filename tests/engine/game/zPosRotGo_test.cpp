/*
 * Checks the defaults of immaterial objects and the saving and loading of position-rotation
 * objects in text and binary form. Concrete subclasses stand in for the two abstract classes, and
 * each test registers them before it makes any object. The load tests save a source once, then
 * load the result, whole, cut short or with a class name altered, into a fresh object and compare
 * fields.
 */
#include "engine/game/zPosRotGo.h"

#include "zGameTestWorld.h"
#include "zTestSerialize.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>

namespace {

// Both classes are abstract in the registry: tests save and load through these.
class zCTestPosRotGo : public zCPosRotGo {
  Z_REFLECT_OBJECT(zCTestPosRotGo, zCPosRotGo, 0x7e57621, concrete)
};
class zCTestImmaterialGo : public zIImmaterialGo {
  Z_REFLECT_OBJECT(zCTestImmaterialGo, zIImmaterialGo, 0x7e57622, concrete)
};

void zPreparePosRotClasses() {
  zIImmaterialGo::GetStaticMetaClass();
  zCPosRotGo::GetStaticMetaClass();
  zPrepareGameClasses<zIImmaterialGo, zCPosRotGo, zCTestPosRotGo, zCTestImmaterialGo>();
}

}  // namespace

TEST(zPosRotGo, ANewImmaterialObjectIsUnseenUnpickableAndBoundless) {
  zPreparePosRotClasses();
  zCTestImmaterialGo object;
  EXPECT_FALSE(object.IsVisible());
  EXPECT_FALSE(object.IsPickAllowed());
  EXPECT_FALSE(object.IsMaterial());
  zSBounds bounds;
  object.GetBounds(bounds);
  // The box is inside out, with its minimum at the largest float and its maximum at the smallest,
  // so it contains no point.
  EXPECT_EQ(bounds.m_oBox.m_v3Min.m_fX, FLT_MAX);
  EXPECT_EQ(bounds.m_oBox.m_v3Max.m_fZ, -FLT_MAX);
  // The masks start as true so that the getters have to write false themselves; an untouched entry
  // would fail the check.
  bool first[3] = {true, true, true}, second[3] = {true, true, true};
  object.GetFirstAxisMask(first);
  object.GetSecondAxisMask(second);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(first[i] || second[i]) << i;

  // Made visible, it stays so until the next start, when bVisibleOnStart decides.
  object.SetVisible(true);
  EXPECT_TRUE(object.IsVisible());
  object.bVisibleOnStart = false;
  object.Start();
  EXPECT_FALSE(object.IsVisible());
  object.Stop();
}

TEST(zPosRotGo, PositionAndRotationFollowTheGameObjectsFieldsAndComeBack) {
  zPreparePosRotClasses();
  zCTestPosRotGo source;
  source.m_sGoName = "Buoy"_zl;
  source.SetPosition(zCVec3(1.0f, 2.0f, 3.0f));
  source.SetPos(zCVec3(9.0f, 9.0f, 9.0f));  // scripts do not move a plain position-rotation object
  EXPECT_EQ(source.GetPos().m_fX, 1.0f);

  const std::string text = zTestSaveText(source);
  // The searches for the floats start at bVisibleInEdition, so an earlier match cannot satisfy
  // them. If that name is missing, the later searches start at npos and find nothing either, and
  // the asserts below report it.
  const size_t visible = text.find("bVisibleInEdition");
  const size_t x = text.find("m_fX", visible);
  const size_t w = text.find("m_fW", visible);
  ASSERT_NE(visible, std::string::npos) << text;
  ASSERT_NE(x, std::string::npos) << text;
  ASSERT_NE(w, std::string::npos) << text;
  // The first m_fX is the position's; a second one after it has to be the rotation's.
  EXPECT_NE(text.find("m_fX", x + 1), std::string::npos) << "three floats, then four";
  EXPECT_EQ(text.find("m_v3InitPos"), std::string::npos) << "the values carry no name of their own";

  for (bool binary : {false, true}) {
    SCOPED_TRACE(binary);
    zCTestPosRotGo loaded;
    // Starts from a rotation unlike the source's, which was never set. Reading back w = 1 and x =
    // 0 therefore shows that the load replaced it.
    loaded.SetRotation(zCQuaternion(0.5f, 0.5f, 0.5f, 0.5f));
    ASSERT_TRUE(binary ? zTestLoadBinary(loaded, zTestSaveBinary(source)) : zTestLoadText(loaded, text));
    EXPECT_EQ(loaded.GetPosition().m_fZ, 3.0f);
    EXPECT_EQ(loaded.GetRotation().m_fW, 1.0f);
    EXPECT_EQ(loaded.GetRotation().m_fX, 0.0f);
    EXPECT_TRUE(loaded.m_sGoName.Equals("Buoy"_zl));
  }

  // Every cut of the binary form fails.
  const std::string bytes = zTestSaveBinary(source);
  // Runs from no bytes up to one byte short of the whole, with a new object each time so that no
  // cut profits from an earlier load. The full length is the case loaded above.
  for (size_t length = 0; length < bytes.size(); ++length) {
    zCTestPosRotGo loaded;
    EXPECT_FALSE(zTestLoadBinary(loaded, bytes.substr(0, length))) << length;
  }
}

// A stored name ending in "GO" instead of "Go" is accepted for both classes, yet an all-lowercase
// name or one with a trailing blank is refused. Matching is thus neither case-blind nor trimmed.
TEST(zPosRotGo, OldStoredClassNamesLoadAndOtherSpellingsAreRefused) {
  zPreparePosRotClasses();
  zCTestPosRotGo source;
  source.SetPosition(zCVec3(4.0f, 5.0f, 6.0f));
  const std::string posRotText = zTestSaveText(source);
  zCTestImmaterialGo immaterial;
  immaterial.m_sGoName = "Timer"_zl;
  const std::string immaterialText = zTestSaveText(immaterial);
  // "zCTestPosRotGo" does not contain "zCPosRotGo", so a match shows that the base class's own
  // name is written to the text. The replacements below depend on that.
  ASSERT_NE(posRotText.find("zCPosRotGo"), std::string::npos) << posRotText;
  ASSERT_NE(immaterialText.find("zIImmaterialGo"), std::string::npos) << immaterialText;

  struct Case {
    const std::string* text;
    const char* from;
    const char* to;
    bool ok;
  } cases[] = {
      {&posRotText, "zCPosRotGo", "zCPosRotGO", true},
      {&posRotText, "zCPosRotGo", "zCPosRotGo ", false},
      {&posRotText, "zCPosRotGo", "zcposrotgo", false},
      {&immaterialText, "zIImmaterialGo", "zIImmaterialGO", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    const std::string changed = zTestReplace(*c.text, c.from, c.to);
    // Without this check, a replacement that matched nothing would load the unaltered text and
    // prove nothing about the spelling.
    ASSERT_NE(changed, *c.text);
    // The address of the text, not its content, tells which class the case belongs to and so which
    // type to load into.
    if (c.text == &posRotText) {
      zCTestPosRotGo loaded;
      EXPECT_EQ(zTestLoadText(loaded, changed), c.ok) << changed;
      if (c.ok) {
        EXPECT_EQ(loaded.GetPosition().m_fY, 5.0f);
      }
    } else {
      zCTestImmaterialGo loaded;
      EXPECT_EQ(zTestLoadText(loaded, changed), c.ok) << changed;
      if (c.ok) {
        EXPECT_TRUE(loaded.m_sGoName.Equals("Timer"_zl));
      }
    }
  }
}
