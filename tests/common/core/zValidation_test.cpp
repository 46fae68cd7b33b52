/*
 * Checks a report that keeps messages with a severity, a text and an optional source, and counts
 * them for severities 0 to 2. The tests add, remove and clear messages, then compare the list, the
 * counters and the log of a recording listener. That listener writes its log inside the callbacks,
 * so the text shows whether the report had already changed when it was told. The report holds the
 * listener by plain pointer and calls it even while being destroyed, so a listener has to outlive
 * the report or be detached first.
 */
#include "common/core/zValidation.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {


// Logs every change with what the report holds at that moment.
class zCRecordingListener : public zIValidationListener {
 public:
  void OnMessageAdded(zCValidationReport& report, const zSValidationMessage& message) override {
    log.push_back("added " + zTestStr(message.m_sText) + Holds(report, message));
  }
  void OnMessageRemoved(zCValidationReport& report, const zSValidationMessage& message) override {
    log.push_back("removed " + zTestStr(message.m_sText) + Holds(report, message));
  }
  void OnCleared(zCValidationReport& report) override {
    log.push_back("cleared with " + std::to_string(report.GetMessages().GetCount()));
  }

  // One entry per callback, in call order. Tests compare the whole vector, so a callback too many
  // fails as surely as one missing.
  std::vector<std::string> log;

 private:
  // Whether the message is the report's entry (not a copy), and the entry count.
  static std::string Holds(const zCValidationReport& report, const zSValidationMessage& message) {
    bool held = false;
    // Compares addresses, not contents: a message with equal text that lives elsewhere gives " not
    // held".
    for (const zSValidationMessage& entry : report.GetMessages()) held = held || &entry == &message;
    return std::string(held ? " held" : " not held") + " of " + std::to_string(report.GetMessages().GetCount());
  }
};

std::vector<zUInt32> Counts(const zCValidationReport& report) {
  return {report.GetCount(0), report.GetCount(1), report.GetCount(2)};
}

TEST(zValidationReport, MessagesKeepTheirOrderAndCountPerSeverityAndTheListenerSeesThemHeld) {
  zCRecordingListener listener;
  zCValidationReport report;
  report.m_pListener = &listener;
  int atom = 0;
  // The address only serves as an identity: it is compared below and never read through.
  report.Add(2, "No lens flare layer assigned"_zl, &atom);
  report.Add(1, "Detector has unknown target"_zl);
  // No message of severity 0, one of 1 and one of 2, whatever order they were added in.
  EXPECT_EQ(Counts(report), (std::vector<zUInt32>{0, 1, 1}));
  ASSERT_EQ(report.GetMessages().GetCount(), 2u);
  EXPECT_EQ(report.GetMessages()[0].m_iSeverity, 2);
  EXPECT_EQ(report.GetMessages()[0].m_pSource, &atom);
  EXPECT_EQ(report.GetMessages()[1].m_iSeverity, 1);
  EXPECT_EQ(report.GetMessages()[1].m_pSource, nullptr) << "added without a source";
  EXPECT_EQ(listener.log, (std::vector<std::string>{"added No lens flare layer assigned held of 1",
                                                    "added Detector has unknown target held of 2"}));
  // Detached here, so the report's destruction adds nothing to the log.
  report.m_pListener = nullptr;
}

TEST(zValidationReport, ALiteralTextIsReferencedAndAnyOtherCopied) {
  zCValidationReport report;
  // Static, because the report keeps pointing at a literal's characters instead of copying them;
  // the next check compares the pointers themselves.
  static const char kLiteral[] = "Transform is not orthonormal";
  report.Add(1, zLiteral(kLiteral));
  EXPECT_EQ(report.GetMessages()[0].m_sText.GetText(), kLiteral);
  char buffer[] = "Cine bloc 4 ends before zero";
  report.Add(1, zCStringView::FromSz(buffer));
  // Had the report kept a pointer to the buffer, its text would now begin with 'X'.
  buffer[0] = 'X';
  EXPECT_EQ(zTestStr(report.GetMessages()[1].m_sText), "Cine bloc 4 ends before zero");
}

TEST(zValidationReport, RemovingTheOnlyMessageReleasesTheStorageAndTheListenerHearsFirst) {
  zCRecordingListener listener;
  zCValidationReport report;
  // Added before the listener is attached, so the log holds the removal alone.
  report.Add(1, "a"_zl);
  report.m_pListener = &listener;
  report.Remove(report.GetMessages()[0]);
  // "held of 1" shows the callback ran while the entry was still in the list, so a listener may
  // still read the message it is given.
  EXPECT_EQ(listener.log, (std::vector<std::string>{"removed a held of 1"}));
  EXPECT_EQ(report.GetMessages().GetCount(), 0u);
  EXPECT_EQ(report.GetMessages().GetCapacity(), 0u);
  EXPECT_EQ(Counts(report), (std::vector<zUInt32>{0, 0, 0}));
  report.m_pListener = nullptr;
}

TEST(zValidationReport, RemoveTakesOutThatEntryOnlyAndIgnoresAMessageItDoesNotHold) {
  zCValidationReport report;
  for (const zCStringView& text : {"a"_zl, "b"_zl, "c"_zl}) report.Add(1, text);
  // Same text and severity as the first entry but another address, and Remove goes by the address.
  const zSValidationMessage copy = report.GetMessages()[0];
  report.Remove(copy);
  EXPECT_EQ(report.GetMessages().GetCount(), 3u) << "an equal copy is not the report's message";
  report.Remove(report.GetMessages()[1]);
  ASSERT_EQ(report.GetMessages().GetCount(), 2u);
  // The entries after the removed one move up and keep their order: a, b, c becomes a, c.
  EXPECT_EQ(zTestStr(report.GetMessages()[0].m_sText), "a");
  EXPECT_EQ(zTestStr(report.GetMessages()[1].m_sText), "c");
  EXPECT_EQ(report.GetCount(1), 2u);
}

TEST(zValidationReport, ClearTellsTheListenerOnceWhileTheMessagesAreStillThere) {
  // Declared outside the block so that it is still alive when the report's destructor calls it.
  zCRecordingListener listener;
  {
    zCValidationReport report;
    report.Add(0, "a"_zl);
    report.Add(2, "b"_zl);
    report.m_pListener = &listener;
    report.Clear();
    // A single "cleared" entry and no "removed" ones: clearing does not report the messages one by
    // one.
    EXPECT_EQ(listener.log, (std::vector<std::string>{"cleared with 2"}));
    EXPECT_EQ(report.GetMessages().GetCount(), 0u);
    EXPECT_EQ(report.GetMessages().GetCapacity(), 0u);
    EXPECT_EQ(Counts(report), (std::vector<zUInt32>{0, 0, 0}));
    listener.log.clear();
    // Left in the report so that its destruction has something to clear.
    report.Add(1, "c"_zl);
  }
  EXPECT_EQ(listener.log, (std::vector<std::string>{"added c held of 1", "cleared with 1"})) << "destroying clears";
}

TEST(zValidationReport, SeverityNamesAndSeveritiesNoCounterStandsFor) {
  // 3 and -1 lie just past either end of the known severities and get an empty name.
  const struct {
    zInt32 severity;
    const char* name;
  } cases[] = {{0, "Info"}, {1, "Warn"}, {2, "Error"}, {3, ""}, {-1, ""}};
  for (const auto& c : cases) EXPECT_EQ(zTestStr(zCValidationReport::GetSeverityName(c.severity)), c.name) << c.severity;

  // Kept, but counted nowhere (no counter is written past the three).
  zCValidationReport report;
  report.Add(3, "odd"_zl);
  report.Add(-1, "odd"_zl);
  EXPECT_EQ(report.GetMessages().GetCount(), 2u);
  EXPECT_EQ(Counts(report), (std::vector<zUInt32>{0, 0, 0}));
  EXPECT_EQ(report.GetCount(3), 0u);
  // This removes the message of severity 3. The counts are unsigned, so a counter wrongly lowered
  // from 0 would show as 4294967295.
  report.Remove(report.GetMessages()[0]);
  EXPECT_EQ(Counts(report), (std::vector<zUInt32>{0, 0, 0}));
}

}  // namespace
