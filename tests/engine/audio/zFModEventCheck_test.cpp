// The code-driven event's check: each state of the event and each kind of parameter fault gives its
// exact message and severity.

#include "engine/audio/zFModEvents.h"
#include "common/core/zValidation.h"

#include "zTestFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The range is what the game code assumes for the parameter, to be compared with the one the event
// really has.
zCFModCodeDrivenEventParameter Expect(const char* name, zFloat minimum, zFloat maximum) {
  zCFModCodeDrivenEventParameter parameter;
  parameter.m_sName = zCStringView::FromSz(name);
  parameter.m_oRange.Set(minimum, maximum);
  return parameter;
}

// Severity and text are joined into one string, such as "1 Could not find parameter ...", so a
// single vector comparison checks the number of messages, their order, their severity and their
// wording.
std::vector<std::string> Messages(const zCValidationReport& report) {
  std::vector<std::string> out;
  for (zUInt i = 0; i < report.GetMessages().GetCount(); ++i) {
    const zSValidationMessage& m = report.GetMessages()[i];
    out.push_back(std::to_string(m.m_iSeverity) + " " + std::string(m.m_sText.GetText(), m.m_sText.GetLength()));
  }
  return out;
}

}  // namespace

// An event system with one project whose event "Ships/Engine" has A (0 to 10) and C (-1 to 1).
class zFModEventCheckTest : public ::testing::Test {
 protected:
  // The event system is created directly, without the audio module. The media path must be set
  // before the load, because the project is named relative to it. An info-only handle is enough,
  // since the check reads parameters and ranges and plays nothing.
  void SetUp() override {
    zTestFolder::Write(folder / "Game.fev", "[Event Ships/Engine]\nParam0=A;0;10\nParam1=C;-1;1\n");
    ASSERT_EQ(zsnd::EventSystem_Create(&system), zsnd::OK);
    system->setMediaPath(folder.Path().c_str());
    zsnd::EventProject* project = nullptr;
    ASSERT_EQ(system->load("Game.fev", nullptr, &project), zsnd::OK);
    ASSERT_EQ(project->getEvent("Ships/Engine", zsnd::EVENT_INFOONLY, &engine), zsnd::OK);
  }
  void TearDown() override { system->release(); }

  zTestFolder folder;
  zsnd::EventSystem* system = nullptr;
  zsnd::Event* engine = nullptr;
};

TEST_F(zFModEventCheckTest, AResolvedEventReportsEachMissingParameterAndEachRangeEndThatDiffers) {
  // The resolved flag and the handle are set by hand, which gives the state Resolve would leave
  // without needing a project resource.
  zCFModCodeDrivenEvent event;
  event.m_sEventFullName = "Ships/Engine"_zl;
  event.m_bResolved = true;
  event.m_pEvent = engine;
  const char* kMissing = "1 Could not find parameter 'B' in event 'Ships/Engine'";
  const char* kMinimum = "1 Parameter 'A' in event 'Ships/Engine' has unexpected range minimum (0 instead of expected 1)";
  const char* kMaximum = "1 Parameter 'A' in event 'Ships/Engine' has unexpected range maximum (10 instead of expected 11)";
  struct Case {
    std::vector<zCFModCodeDrivenEventParameter> expected;
    std::vector<std::string> messages;
  };
  // Messages follow the expected parameters in order, with the minimum before the maximum for
  // each. Expecting only A never complains about C, so extra parameters of the event are not
  // reported. Names match by exact case, and a difference as small as 0.0001 counts.
  const Case kCases[] = {
      {{Expect("A", 0, 10), Expect("C", -1, 1)}, {}},
      {{Expect("B", 0, 1)}, {kMissing}},
      {{Expect("a", 0, 10)}, {"1 Could not find parameter 'a' in event 'Ships/Engine'"}},
      {{Expect("A", 1, 10)}, {kMinimum}},
      {{Expect("A", 0, 11)}, {kMaximum}},
      {{Expect("A", 1, 11), Expect("B", 0, 1)}, {kMinimum, kMaximum, kMissing}},
      {{Expect("A", 0.0001f, 10)}, {"1 Parameter 'A' in event 'Ships/Engine' has unexpected range minimum (0 instead of expected 0.0001)"}},
  };
  for (const Case& c : kCases) {
    zCTArray<zCFModCodeDrivenEventParameter> parameters;
    for (const auto& p : c.expected) parameters.Append(p);
    zCValidationReport report;
    zCFModCodeDrivenEvent::Check(report, event, parameters, false);
    EXPECT_EQ(Messages(report), c.messages);
    // Event and parameters are the same as above, so the empty report is due to the last argument
    // alone.
    zCValidationReport skipped;
    zCFModCodeDrivenEvent::Check(skipped, event, parameters, true);
    EXPECT_TRUE(Messages(skipped).empty());
  }
}

TEST_F(zFModEventCheckTest, AnUnresolvedOrUnassignedEventSaysSo) {
  zCTArray<zCFModCodeDrivenEventParameter> parameters;
  // No row sets an event handle, so B could never be found. The empty result for "Ships/Gone"
  // therefore shows that parameters are not compared without an event.
  parameters.Append(Expect("B", 0, 1));
  struct Case {
    const char* name;
    bool resolved;
    std::vector<std::string> messages;
  };
  // The resolved flag is tested before the name: an empty name that was not resolved is reported
  // as not initialized with severity 1, while the same name after resolving is only unassigned,
  // with severity 0.
  const Case kCases[] = {
      {"Ships/Engine", false, {"1 Code driven FMod event 'Ships/Engine' was not initialized"}},
      {"", false, {"1 Code driven FMod event '' was not initialized"}},
      {"", true, {"0 Code driven FMod event was not assigned"}},
      {"Ships/Gone", true, {}},  // named but not found: nothing to say here
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    zCFModCodeDrivenEvent event;
    event.m_sEventFullName = zCStringView::FromSz(c.name);
    event.m_bResolved = c.resolved;
    zCValidationReport report;
    zCFModCodeDrivenEvent::Check(report, event, parameters, false);
    EXPECT_EQ(Messages(report), c.messages);
  }
}
