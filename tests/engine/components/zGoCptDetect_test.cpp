// The detect component: the target test through the zone's transform, the target's binding from
// start to stop, the validation of the target and of the transform, and the saved form.

#include "engine/components/zGoCptDetect.h"

#include "common/math/zRecordingDrawer.h"
#include "engine/game/zGameScene.h"
#include "engine/game/zPosRotGo.h"
#include "common/core/zValidation.h"
#include "zComponentLoadCheck.h"
#include "zGeometryTestData.h"
#include "zTestSerialize.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The first three rows are the zone's axes in the world and the fourth is its origin, so a local
// point (a, b, c) lies at a*x + b*y + c*z + origin.
zCMatrix4 ZoneAt(const zCVec3& x, const zCVec3& y, const zCVec3& z, const zCVec3& origin) {
  zCMatrix4 m = zCMatrix4::Identity;
  m.SetRow(0, x);
  m.SetRow(1, y);
  m.SetRow(2, z);
  m.SetRow(3, origin);
  return m;
}

// Keeps the order of the report and drops messages of other severities, so a caller that wants to
// rule those out must also check the report's total count.
std::vector<std::string> Texts(const zCValidationReport& report, zInt32 severity) {
  std::vector<std::string> texts;
  for (const zSValidationMessage& message : report.GetMessages()) {
    if (message.m_iSeverity == severity) texts.push_back(zTestStr(message.m_sText));
  }
  return texts;
}

// A scene holding the detector's owner and an object named "Target".
class DetectComponents : public ::testing::Test {
 protected:
  // Both objects are in the scene before any test starts the detector, because Start looks the
  // target up by name.
  void SetUp() override {
    BuildComponentRegistry({Z_META_ANNOUNCE(zCExtentUnion), Z_META_ANNOUNCE(zCGoCptDetect)});
    m_oOwner.Ui_SetGoName("Owner"_zl);
    m_oTarget.Ui_SetGoName("Target"_zl);
    m_oScene.AddObject(&m_oOwner);
    m_oScene.AddObject(&m_oTarget);
    m_oOwner.AddComponent("zone"_zl, &m_oDetect);
  }
  // The tests start the detector directly and not through its owner, so it is stopped directly
  // too, while the target and the scene still exist.
  void TearDown() override {
    if (m_oDetect.IsStarted()) m_oDetect.Stop();
  }

  zCGameScene m_oScene;
  zCPosRotGo m_oOwner;
  zCPosRotGo m_oTarget;
  zCGoCptDetect m_oDetect;
};

TEST_F(DetectComponents, TheTargetIsInsideWhenItsPositionInTheZonesFrameIsInsideTheExtent) {
  const zCVec3 x(1.0f, 0.0f, 0.0f), y(0.0f, 1.0f, 0.0f), z(0.0f, 0.0f, 1.0f);
  const zCMatrix4 default10 = ZoneAt(x, y, z, zCVec3(0.0f, 0.0f, 10.0f));
  // Turned a quarter about Y: the zone's X runs along the world's Z.
  const zCMatrix4 turned = ZoneAt(zCVec3(0.0f, 0.0f, 1.0f), y, zCVec3(-1.0f, 0.0f, 0.0f), zCVec3(5.0f, 0.0f, 0.0f));
  // The last two cases fail if the axes are ignored. For (5, 0, 1.5) the offset from the origin is
  // (0, 0, 1.5), which is 1.5 along the turned X and within 2. For (6.5, 0, 0) it is (1.5, 0, 0),
  // which is -1.5 along the turned Z and outside 0.5. Measured along the world's axes, both
  // answers would be reversed.
  const struct Case {
    const char* what;
    zCMatrix4 zone;
    zCVec3 halfExtents;
    zCVec3 target;
    bool inside;
  } cases[] = {
      {"half a unit along the zone's Z", default10, zCVec3(1.0f, 0.5f, 1.0f), zCVec3(0.0f, 0.0f, 10.5f), true},
      {"one and a half along it", default10, zCVec3(1.0f, 0.5f, 1.0f), zCVec3(0.0f, 0.0f, 11.5f), false},
      {"above the flat box", default10, zCVec3(1.0f, 0.5f, 1.0f), zCVec3(0.0f, 0.75f, 10.0f), false},
      {"at the origin, far from the zone", default10, zCVec3(1.0f, 0.5f, 1.0f), zCVec3(0.0f, 0.0f, 0.0f), false},
      {"along the turned zone's long axis", turned, zCVec3(2.0f, 0.5f, 0.5f), zCVec3(5.0f, 0.0f, 1.5f), true},
      {"across the turned zone's short axis", turned, zCVec3(2.0f, 0.5f, 0.5f), zCVec3(6.5f, 0.0f, 0.0f), false},
  };
  m_oDetect.m_pTarget.SetTargetName("Target"_zl);
  // One start serves all the cases. Zone, extent and target position change afterwards, so the
  // test has to read them at each call and keep nothing from the start.
  m_oDetect.Start();
  ASSERT_EQ(m_oDetect.m_pTarget.GetBoundTarget(), &m_oTarget);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_oDetect.m_m4Transform = c.zone;
    zCExtentUnion::SetBox(m_oDetect.m_oExtent, c.halfExtents);
    m_oTarget.SetPosition(c.target);
    EXPECT_EQ(m_oDetect.IsTargetInside(), c.inside);
  }
}

TEST_F(DetectComponents, WithoutABoundTargetTheTestIsFalse) {
  // The zone's origin and the target share one point, so the position would pass every time and
  // only the missing binding can make the answer false.
  m_oDetect.m_m4Transform.SetRow(3, zCVec3(0.0f, 0.0f, 10.0f));
  m_oTarget.SetPosition(zCVec3(0.0f, 0.0f, 10.0f));
  EXPECT_FALSE(m_oDetect.IsTargetInside()) << "no name";

  m_oDetect.m_pTarget.SetTargetName("Target"_zl);
  // Setting a name does not bind; the lookup waits for Start.
  EXPECT_FALSE(m_oDetect.IsTargetInside()) << "named but not started";

  m_oDetect.Start();
  EXPECT_TRUE(m_oDetect.IsTargetInside());
  m_oDetect.Stop();
  // Stop drops the binding but not the name, so the target's unchanged position no longer counts.
  EXPECT_FALSE(m_oDetect.m_pTarget.IsBound());
  EXPECT_FALSE(m_oDetect.IsStarted());
  EXPECT_FALSE(m_oDetect.IsTargetInside()) << "stopped";

  m_oDetect.m_pTarget.SetTargetName("Nobody"_zl);
  // Starting with a name that finds nothing is allowed and leaves the target unbound.
  m_oDetect.Start();
  EXPECT_FALSE(m_oDetect.IsTargetInside()) << "a name that resolves to nothing";
}

// The detector is never started here, so validation has to judge the target from its name and not
// from a binding.
TEST_F(DetectComponents, ValidationReportsAnEmptyOrUnknownTargetAndATransformThatIsNotOrthonormal) {
  const zCVec3 x(1.0f, 0.0f, 0.0f), y(0.0f, 1.0f, 0.0f), z(0.0f, 0.0f, 1.0f), far(3.0f, 4.0f, 5.0f);
  // These factors give squared row lengths of 1 + 2e-6 and 1 + 4e-6, one on each side of the
  // tolerance. The square root is needed because the check is stated for the squared length.
  const zFloat slightly = std::sqrt(1.0f + 2.0e-6f), beyond = std::sqrt(1.0f + 4.0e-6f);
  // In the leaning case the second row still has length 1, as 0.36 + 0.64 = 1, but its dot product
  // with the first is 0.6, so only a check of the angles between rows can find it.
  const struct Case {
    const char* what;
    const char* target;
    zCMatrix4 zone;
    int targetLines;
    bool notOrthonormal;
  } cases[] = {
      {"a named target and the identity", "Target", zCMatrix4::Identity, 0, false},
      {"an origin away from zero", "Target", ZoneAt(x, y, z, far), 0, false},
      {"no target", "", zCMatrix4::Identity, 1, false},
      {"an unknown target of the level", "level:Nobody", zCMatrix4::Identity, 1, false},
      {"rows of length 2", "Target", ZoneAt(x * 2.0f, y * 2.0f, z * 2.0f, far), 0, true},
      {"one squared length 2e-6 over 1", "Target", ZoneAt(x * slightly, y, z, far), 0, false},
      {"one squared length 4e-6 over 1", "Target", ZoneAt(x * beyond, y, z, far), 0, true},
      {"two rows leaning together", "Target", ZoneAt(x, zCVec3(0.6f, 0.8f, 0.0f), z, far), 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_oDetect.m_pTarget.SetTargetName(zCStringView::FromSz(c.target));
    m_oDetect.m_m4Transform = c.zone;
    zCValidationReport report;
    m_oDetect.Validate(0, &report);
    const std::vector<std::string> warnings = Texts(report, 1);
    int targetLines = 0;
    bool notOrthonormal = false;
    for (const std::string& text : warnings) {
      // Searching backwards from position 0 matches only at the start of the text, so whatever
      // follows these words in the message is left open.
      if (text.rfind("Detector has unknown target", 0) == 0) ++targetLines;
      if (text == "Transform is not orthonormal") notOrthonormal = true;
    }
    EXPECT_EQ(targetLines, c.targetLines) << (warnings.empty() ? "" : warnings[0]);
    EXPECT_EQ(notOrthonormal, c.notOrthonormal);
    // Counts messages of every severity, so an unexpected extra one fails the case even if it is
    // not a warning.
    EXPECT_EQ(report.GetMessages().GetCount(), zUInt32(targetLines + (notOrthonormal ? 1 : 0)));

    zCValidationReport other;
    m_oDetect.Validate(1, &other);
    EXPECT_EQ(other.GetMessages().GetCount(), 0u) << "only the plain validation checks the set-up";
  }
}

TEST_F(DetectComponents, BothDrawsShowTheExtentPlacedByTheZoneTransform) {
  // A sphere has no direction, so its centre and radius are enough to tell whether the transform
  // was applied.
  zCExtentUnion::SetSphere(m_oDetect.m_oExtent, 2.5f);
  m_oDetect.m_m4Transform.SetRow(3, zCVec3(1.0f, 2.0f, 3.0f));
  zSGoDrawParams params;
  params.m_oDrawParams.m_cColor = zCColor(1.0f, 0.0f, 0.0f, 1.0f);
  zCRecordingDrawer selection, debug;
  EXPECT_TRUE(m_oDetect.DrawSelection(selection, params)) << "the owner then draws no box of its own";
  m_oDetect.DrawDebug(debug);
  for (const zCRecordingDrawer* drawer : {&selection, &debug}) {
    ASSERT_EQ(drawer->Ops(), std::vector<std::string>{"Sphere"});
    // The recorded point is the sphere's centre, equal to the transform's origin row, and the
    // recorded value is its radius.
    EXPECT_EQ(drawer->calls[0].points[0], zCVec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(drawer->calls[0].value, 2.5f);
  }
  // Only the selection drawing is handed a colour by its caller, so only that one is compared.
  EXPECT_EQ(selection.calls[0].colour, params.m_oDrawParams.m_cColor);
}

TEST_F(DetectComponents, ItSavesTheTargetNameTheExtentAndTheTransformAndRefusesDamagedData) {
  m_oDetect.m_pTarget.SetTargetName("Target"_zl);
  zCExtentUnion::SetSphere(m_oDetect.m_oExtent, 3.0f);
  m_oDetect.m_m4Transform.SetRow(3, zCVec3(1.0f, 2.0f, 3.0f));
  const std::string text = zTestSaveText(m_oDetect);
  EXPECT_NE(text.find("zCGoCptDetect[18320](1.0)|zCGoComponent"), std::string::npos) << text;
  EXPECT_NE(text.find("m_sTargetName=Target"), std::string::npos) << text;
  // Field order is part of the saved form, and the damaged load further down relies on the name
  // being read first.
  EXPECT_LT(text.find("m_sTargetName"), text.find("iType")) << "the target comes before the extent";

  zCGoCptDetect fromText, fromBinary;
  ASSERT_TRUE(zTestLoadText(fromText, text));
  ASSERT_TRUE(zTestLoadBinary(fromBinary, zTestSaveBinary(m_oDetect)));
  // Text and binary must give the same object. The name is restored as plain data, and a later
  // Start has to bind it.
  for (const zCGoCptDetect* loaded : {&fromText, &fromBinary}) {
    EXPECT_EQ(zTestStr(loaded->m_pTarget.GetTargetName()), "Target");
    EXPECT_FALSE(loaded->m_pTarget.IsBound()) << "loading binds nothing";
    EXPECT_EQ(loaded->m_oExtent.iType, zCExtentUnion::Sphere);
    EXPECT_EQ(loaded->m_oExtent.GetSphereRadius(), 3.0f);
    EXPECT_EQ(loaded->m_m4Transform.GetRow(3), zCVec3(1.0f, 2.0f, 3.0f));
    // The origin was the only row changed, so an axis row is checked as well to see that the whole
    // matrix came back.
    EXPECT_EQ(loaded->m_m4Transform.GetRow(0), zCVec3(1.0f, 0.0f, 0.0f));
  }

  // The search text includes the base class name so that only this class's own version is altered.
  // In the second text the bad extent type comes after the target name, so that load fails when a
  // good name has already been read.
  zExpectDamagedLoadsChangeNothing<zCGoCptDetect>(
      m_oDetect, {zTestReplace(text, "(1.0)|zCGoComponent", "(1.1)|zCGoComponent"),
                  zTestReplace(text, "iType=1", "iType=7")},
      [](zCGoCptDetect& target) {
        target.m_pTarget.SetTargetName("Kept"_zl);
        target.m_m4Transform.SetRow(3, zCVec3(9.0f, 9.0f, 9.0f));
      },
      [](const zCGoCptDetect& target) {
        // The name read before the failure must not replace the one the target held, so a load may
        // change the component only once everything has been read.
        EXPECT_EQ(zTestStr(target.m_pTarget.GetTargetName()), "Kept");
        // The extent was not marked, so it must still be the default box and not the source's
        // sphere of radius 3.
        EXPECT_EQ(target.m_oExtent.iType, zCExtentUnion::Box);
        EXPECT_EQ(target.m_oExtent.m_v3HalfExtents, zCVec3(1.0f, 0.5f, 1.0f));
        EXPECT_EQ(target.m_m4Transform.GetRow(3), zCVec3(9.0f, 9.0f, 9.0f));
      });
}

}  // namespace
