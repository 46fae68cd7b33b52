/*
 * Checks three kinds of game variable, a float, an unsigned integer and a delay, that each keep an
 * initial value apart from the current one. The delay tests pass every time in by hand, so no
 * clock is involved and the expected ends are plain sums. The attachment tests follow the list
 * through which an owner atom reaches its variables, and the last group covers what is saved,
 * loaded and exposed as a property. Only the initial value takes part in saving; a reset is what
 * carries it over to the current value. Tests that use meta classes or saved forms call Prepare
 * first.
 */
#include "engine/game/zGameVar.h"

#include "common/reflection/zFieldConstraint.h"
#include "common/reflection/zMetaClass.h"
#include "engine/game/zGameTestWorld.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <string>
#include <vector>

namespace {

// Called at the start of each test that needs the classes, so it has to bear being run several
// times in one process.
void Prepare() { zPrepareGameClasses<zIGameVar, zCFloatGameVar, zCUIntGameVar, zCDelayGameVar>(); }

// ---------------------------------------------------------------------------------------------------
// Delays

TEST(zGameVar, AReflectedDelayIsOneSecondLongNotStartedAndCountsAsElapsed) {
  Prepare();
  void* object = zNewInstance(*zCDelayGameVar::GetStaticMetaClass());
  ASSERT_NE(object, nullptr);
  zCDelayGameVar* delay = static_cast<zCDelayGameVar*>(object);
  EXPECT_EQ(delay->m_tInit, 1.f);
  EXPECT_EQ(delay->m_tValue, 1.f);
  // Compared as bits because the end must be exactly this float, the lowest finite one. Any
  // ordinary time lies after it, which is why a delay that was never started counts as elapsed.
  EXPECT_EQ(std::bit_cast<zUInt32>(delay->m_fEndTime), 0xff7fffffu);
  EXPECT_TRUE(delay->IsElapsed(0.f));
  EXPECT_FALSE(delay->IsRunning(0.f));
  EXPECT_EQ(delay->m_pOwnerAtom, nullptr);
  EXPECT_FALSE(delay->IsInSList());
  zDeleteInstance(*zCDelayGameVar::GetStaticMetaClass(), object);
}

// The running time is half open: started at 10 with length 1, the delay runs at 10.5 and is
// already over at exactly 11.
TEST(zGameVar, ADelayRunsFromItsStartForItsLengthAndTickRestartsFromTheTimeOfTheCheck) {
  zCDelayGameVar delay;
  delay.Start(10.f);
  EXPECT_TRUE(delay.IsRunning(10.5f));
  EXPECT_FALSE(delay.IsElapsed(10.5f));
  EXPECT_EQ(delay.GetRemaining(10.5f), 0.5f);
  EXPECT_FALSE(delay.Tick(10.5f));
  EXPECT_EQ(delay.m_fEndTime, 11.f) << "a tick before the end changes nothing";
  EXPECT_TRUE(delay.IsElapsed(11.f));
  EXPECT_FALSE(delay.IsRunning(11.f));
  EXPECT_EQ(delay.GetRemaining(11.5f), 0.f) << "never negative";
  // The new end is 11.2 + 1 = 12.2, counted from the time of the check and not from the old end,
  // which would give 12. A late check therefore shifts every later period.
  EXPECT_TRUE(delay.Tick(11.2f));
  EXPECT_EQ(delay.m_fEndTime, 12.2f);

  zCDelayGameVar fresh(2.f);
  // The end lies far in the past here, so a plain subtraction would be hugely negative; the result
  // is held at zero.
  EXPECT_EQ(fresh.GetRemaining(0.f), 0.f);
  EXPECT_TRUE(fresh.Tick(3.f)) << "a delay never started ticks at once";
  EXPECT_EQ(fresh.m_fEndTime, 5.f) << "and starts its first period then";
  fresh.Clear();
  // Even a very early time is after the end that Clear leaves, so the delay is back in its never
  // started state.
  EXPECT_TRUE(fresh.IsElapsed(-1e30f));
}

TEST(zGameVar, OnlyExtendMovesTheEndOfARunningDelayAndResetBringsBackLengthAndEnd) {
  zCDelayGameVar delay(2.f);
  delay.Extend(0.f, 5.f);
  EXPECT_EQ(delay.m_tValue, 2.f) << "not running: nothing";
  delay.Start(10.f);
  delay.Extend(13.f, 5.f);
  EXPECT_EQ(delay.m_tValue, 2.f) << "over: nothing";
  EXPECT_EQ(delay.m_fEndTime, 12.f);
  // At 11 the delay still runs towards 12, so the half second goes to both the length, 2 to 2.5,
  // and the end, 12 to 12.5.
  delay.Extend(11.f, 0.5f);
  EXPECT_EQ(delay.m_tValue, 2.5f);
  EXPECT_EQ(delay.m_fEndTime, 12.5f);
  delay.SetValue(4.f);
  EXPECT_EQ(delay.m_fEndTime, 12.5f) << "a new length does not move the end";
  // The changed length takes effect only here: 20 + 4 = 24.
  EXPECT_TRUE(delay.Tick(20.f));
  EXPECT_EQ(delay.m_fEndTime, 24.f) << "the next period has the new length";
  // Start, Extend, SetValue and Tick left m_tInit at 2, so there is still a length to go back to.
  delay.Reset();
  EXPECT_EQ(delay.m_tValue, 2.f);
  EXPECT_EQ(delay.m_fEndTime, zCDelayGameVar::kNotStarted);
  EXPECT_EQ(delay.m_tInit, 2.f);
}

// ---------------------------------------------------------------------------------------------------
// Attachment

std::vector<zIGameVar*> Attached(const zIGameAtom& atom) {
  // Walks the list from its head, so the result shows the order as well as the membership.
  std::vector<zIGameVar*> vars;
  for (zIGameVar* p = atom.m_oVars.GetFirst(); p; p = zCTSList<zIGameVar>::GetNext(p)) vars.push_back(p);
  return vars;
}

TEST(zGameVar, AVariableAttachesFirstToItsOwnerAndLeavesItWhenDestroyed) {
  // The atom is declared before its variables so that it outlives them: each one leaves the atom's
  // list as it is destroyed.
  zIGameLeaf atom;
  auto first = std::make_unique<zCFloatGameVar>(&atom, 1.f);
  auto second = std::make_unique<zCUIntGameVar>(&atom, 2u);
  auto third = std::make_unique<zCDelayGameVar>(&atom, 3.f);
  EXPECT_EQ(first->m_pOwnerAtom, &atom);
  // New variables go in at the head, so the latest one comes first.
  EXPECT_EQ(Attached(atom), (std::vector<zIGameVar*>{third.get(), second.get(), first.get()}));
  // Taking out the middle one first checks that its two neighbours are joined; the head and the
  // last one follow.
  second.reset();
  EXPECT_EQ(Attached(atom), (std::vector<zIGameVar*>{third.get(), first.get()}));
  third.reset();
  first.reset();
  EXPECT_TRUE(atom.m_oVars.IsEmpty());
  zCFloatGameVar alone(nullptr, 1.f);
  EXPECT_FALSE(alone.IsInSList()) << "no owner, no list";
}

TEST(zGameVar, TheOwnersStartBringsEveryKindBackToItsInitialValue) {
  zIGameLeaf atom;
  zCFloatGameVar real(&atom, 1.5f);
  zCUIntGameVar count(&atom, 7u);
  zCDelayGameVar delay(&atom, 2.f);
  real.SetValue(-3.f);
  count.SetValue(99u);
  delay.Start(5.f);
  // The end moves from 7 to 8 and the length from 2 to 3, so the owner's start has both to undo.
  delay.Extend(5.5f, 1.f);
  atom.Start();
  EXPECT_EQ(real.GetValue(), 1.5f);
  EXPECT_EQ(count.GetValue(), 7u);
  EXPECT_EQ(delay.GetValue(), 2.f);
  EXPECT_EQ(delay.m_fEndTime, zCDelayGameVar::kNotStarted);
  EXPECT_TRUE(atom.IsStarted());
}

// ---------------------------------------------------------------------------------------------------
// Saved forms

// The lines of a saved text that follow the object's header line, as saved.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // A last line without a newline still counts.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    // Steps over the newline, so a text that ends in one gives no empty line at the end:
    // "a\r\nb\n" gives "a" and "b".
    start = end + 1;
  }
  return lines;
}

// Counts the leading tabs. A line that is empty or holds nothing but tabs gives npos.
size_t Indent(const std::string& line) { return line.find_first_not_of('\t'); }

TEST(zGameVar, OnlyTheInitialValueIsSavedOneLevelBelowTheObject) {
  Prepare();
  struct Case {
    std::unique_ptr<zIGameVar> var;
    const char* line;
  };
  Case cases[3];
  auto real = std::make_unique<zCFloatGameVar>(2.5f);
  // Each case moves the current state away from the initial value, so saving the wrong one would
  // show in the line.
  real->SetValue(8.f);
  cases[0] = {std::move(real), "float|m_tInit=2.500000"};
  auto count = std::make_unique<zCUIntGameVar>(7u);
  count->SetValue(8u);
  cases[1] = {std::move(count), "uint|m_tInit=7"};
  auto delay = std::make_unique<zCDelayGameVar>(0.25f);
  delay->Start(3.f);
  cases[2] = {std::move(delay), "float|m_tInit=0.250000"};
  for (Case& c : cases) {
    const std::string text = zTestSaveText(*c.var);
    const std::vector<std::string> lines = Lines(text);
    // The line count stands for "not found yet"; a second match trips the check inside the loop.
    size_t at = lines.size();
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].find("m_tInit") != std::string::npos) {
        EXPECT_EQ(at, lines.size()) << "one value only:\n" << text;
        at = i;
      }
    }
    ASSERT_LT(at, lines.size()) << text;
    // The indent check below reads the line before this one.
    ASSERT_GT(at, 0u);
    EXPECT_EQ(lines[at].substr(Indent(lines[at])), c.line) << text;
    EXPECT_EQ(Indent(lines[at]), Indent(lines[at - 1]) + 1) << "one level below the object's line:\n" << text;
    EXPECT_EQ(text.find("m_tValue"), std::string::npos);
    EXPECT_EQ(text.find("m_fEndTime"), std::string::npos);
  }
}

TEST(zGameVar, LoadingSetsTheInitialValueAndLeavesTheCurrentValueUntilTheNextReset) {
  Prepare();
  zCFloatGameVar source(2.5f);
  zCUIntGameVar countSource(7u);
  for (bool binary : {false, true}) {
    // Initial and current value differ from each other and from the saved 2.5, so each check can
    // tell which of them the load touched.
    zCFloatGameVar loaded(9.f);
    loaded.SetValue(4.f);
    zCUIntGameVar count(1u);
    count.SetValue(5u);
    if (binary) {
      ASSERT_TRUE(zTestLoadBinary(loaded, zTestSaveBinary(source)));
      ASSERT_TRUE(zTestLoadBinary(count, zTestSaveBinary(countSource)));
    } else {
      ASSERT_TRUE(zTestLoadText(loaded, zTestSaveText(source)));
      ASSERT_TRUE(zTestLoadText(count, zTestSaveText(countSource)));
    }
    EXPECT_EQ(loaded.m_tInit, 2.5f) << binary;
    EXPECT_EQ(loaded.GetValue(), 4.f) << binary;
    EXPECT_EQ(count.m_tInit, 7u) << binary;
    EXPECT_EQ(count.GetValue(), 5u) << binary;
    loaded.Reset();
    EXPECT_EQ(loaded.GetValue(), 2.5f);
  }
}

TEST(zGameVar, EveryCutOfASavedVariableFailsAndKeepsThePreviousValues) {
  Prepare();
  zCDelayGameVar source(0.75f);
  const std::string binary = zTestSaveBinary(source);
  // The cuts inside the object's end word fail only after the value was read.
  for (size_t length = 0; length < binary.size(); ++length) {
    zCDelayGameVar loaded(3.f);
    loaded.SetValue(5.f);
    EXPECT_FALSE(zTestLoadBinary(loaded, binary.substr(0, length))) << length;
    EXPECT_EQ(loaded.m_tInit, 3.f) << length;
    EXPECT_EQ(loaded.GetValue(), 5.f) << length;
  }
  const std::string text = zTestSaveText(source);
  const size_t value = text.find("m_tInit=");
  ASSERT_NE(value, std::string::npos);
  // The first text stops before the value's line, the second has the line with something that is
  // not a number.
  for (const std::string& bad : {text.substr(0, value), text.substr(0, value) + "m_tInit=x\n"}) {
    zCDelayGameVar loaded(3.f);
    EXPECT_FALSE(zTestLoadText(loaded, bad)) << bad;
    EXPECT_EQ(loaded.m_tInit, 3.f) << bad;
  }
}

TEST(zGameVar, TheDelaysInitialValuePropertyKeepsItAtLeastZero) {
  Prepare();
  const zCMetaClass* meta = zCDelayGameVar::GetStaticMetaClass();
  EXPECT_TRUE(meta->GetLabel().Equals("Delay"_zl));
  EXPECT_TRUE(zCFloatGameVar::GetStaticMetaClass()->GetLabel().Equals("Float game variable"_zl));
  EXPECT_TRUE(zCUIntGameVar::GetStaticMetaClass()->GetLabel().Equals("UInt game variable"_zl));
  const zCMetaProperty* property = meta->FindPropertyByName("GetInitialValue/SetInitialValue"_zl, false);
  ASSERT_NE(property, nullptr);
  EXPECT_EQ(meta->GetProperties().GetCount(), 1u);
  zCDelayGameVar delay;
  // A negative value is stored as zero, while zero itself and 2.5 pass unchanged.
  struct Case {
    zFloat set;
    zFloat stored;
  } cases[] = {{-1.f, 0.f}, {0.f, 0.f}, {2.5f, 2.5f}};
  for (const Case& c : cases) {
    zFloat value = c.set;
    ASSERT_TRUE(zSetMemberValue(*property, &delay, zCValueHolder(zTMetaTypeOf<zFloat>(), &value, false), -1));
    EXPECT_EQ(delay.m_tInit, c.stored) << c.set;
    EXPECT_EQ(delay.m_tValue, 1.f) << "the current value is not the property's";
  }
  zCValueHolder read;
  // The last case of the loop left 2.5 in the delay.
  ASSERT_TRUE(property->GetValue(&delay, read, -1));
  EXPECT_EQ(*static_cast<const zFloat*>(zHolderValueAddress(read)), 2.5f);
}

}  // namespace

// Files written while the unsigned variable hung directly under zISerializable name no zIGameVar
// entry in its chain; they still load, in both formats.
TEST(zGameVar, AnUnsignedVariableSavedWithoutTheVariableInterfaceInItsChainStillLoads) {
  Prepare();
  zCUIntGameVar source(42u);
  std::string text = zTestSaveText(source);
  std::string binary = zTestSaveBinary(source);
  const std::string textEntry = "zIGameVar[45512958](1.0)|";
  const size_t inText = text.find(textEntry);
  ASSERT_NE(inText, std::string::npos) << text;
  text.erase(inText, textEntry.size());
  // With the entry cut out, the variable's own class is followed directly by zISerializable.
  ASSERT_NE(text.find("=zCUIntGameVar[45513961](1.0)|zISerializable[1941868](1.0)|\n"), std::string::npos) << text;
  // The binary entry: the name with its length, the class id, then major and minor.
  const std::string binaryEntry = std::string("\x09\0\0\0zIGameVar\xfe\x78\xb6\x02\x01\0\0\0\0\0\0\0", 25);
  // The entry is 4 + 9 + 4 + 4 + 4 = 25 bytes. That length is given explicitly because the text
  // holds zero bytes, at which a plain C string would end.
  const size_t inBinary = binary.find(binaryEntry);
  ASSERT_NE(inBinary, std::string::npos);
  binary.erase(inBinary, binaryEntry.size());
  for (bool inBinaryForm : {false, true}) {
    SCOPED_TRACE(inBinaryForm ? "binary" : "text");
    // Starts from 3, so 42 can only come from the loaded data.
    zCUIntGameVar loaded(3u);
    EXPECT_TRUE(inBinaryForm ? zTestLoadBinary(loaded, binary) : zTestLoadText(loaded, text));
    EXPECT_EQ(loaded.m_tInit, 42u);
  }
}
