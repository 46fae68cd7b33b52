/*
 * Checks the boolean tests a zCGameProbe evaluates: combiners that join their children's answers,
 * and delegate tests that call a script method on a game object found by name. A probe binds its
 * tree on Start() and unbinds it on Stop(); a delegate looks up its target and method while
 * binding, and Evaluate() returns whether an answer could be had, apart from the answer itself.
 * The later tests save and load such trees, covering old versions, truncated data and links that
 * would give a test two owners. Tests that create objects through metaclasses call Prepare()
 * first. Since owners destroy their children, only the root of a loose tree is deleted by hand.
 */
#include "engine/game/zGameTest.h"

#include "common/reflection/zMetaTypedMembers.h"
#include "common/reflection/zObjectSerialization.h"
#include "engine/game/zGameTestWorld.h"
#include "engine/game/zTestCalls.h"
#include "common/reflection/zRecordingSerializer.h"
#include "zTestSerialize.h"
#include "zTestText.h"

#include <gtest/gtest.h>

namespace {

using Runs = std::vector<std::string>;


// Game objects whose classes carry boolean script methods, one on a derived class only.
class zCSwitchGo : public zCGameObject {
  Z_REFLECT_OBJECT(zCSwitchGo, zCGameObject, 0x7e57c010, concrete)

 public:
  // The ids matter more than the names, as a delegate stores only the id. The three methods differ
  // in shape: a boolean without parameters, a float, and a boolean with a parameter.
  static void StaticConstructor(zCMetaClass* meta) {
    Z_META_METHOD(meta, zCSwitchGo, Sc_IsOn, 0x7e57c011);
    Z_META_METHOD(meta, zCSwitchGo, Sc_GetLevel, 0x7e57c015);
    Z_META_METHOD(meta, zCSwitchGo, Sc_IsAbove, 0x7e57c016, "Level");
  }
  // Does not count its calls, unlike the two methods below, so m_iCalls stays at zero as long as
  // only this one is called.
  bool Sc_IsOn() { return m_bOn; }
  // A float whose first byte is not zero: read as a boolean it would look true.
  float Sc_GetLevel() {
    ++m_iCalls;
    return 1.0f / 3.0f;
  }
  bool Sc_IsAbove(float level) {
    ++m_iCalls;
    return level > 0.5f;
  }
  bool m_bOn = false;
  int m_iCalls = 0;
};

// Declares no method itself, so a delegate aimed at it finds Sc_IsOn only by looking through the
// parent class.
class zCLeverGo : public zCSwitchGo {
  Z_REFLECT_OBJECT(zCLeverGo, zCSwitchGo, 0x7e57c012, concrete)
};

// Shares only zCGameObject with the switch, so it has none of the switch's methods.
class zCLampGo : public zCGameObject {
  Z_REFLECT_OBJECT(zCLampGo, zCGameObject, 0x7e57c013, concrete)
};

// Can be called by every test: the classes are built once per registry and the extra method is
// declared once per process, while the list of runs is emptied each time.
void Prepare() {
  // The classes are prepared from left to right, which puts zCSwitchGo ahead of zCLeverGo, derived
  // from it.
  zPrepareGameClasses<zCRecordingTestCall, zCScriptedTestTest, zCSwitchGo, zCLeverGo, zCLampGo>();
  // A method every game object has, declared once on the game-object class for these tests.
  static const bool s_bDeclared = [] {
    // Stands for a method that every target has, whatever its class. It sits in the initialiser of
    // a static, so repeated calls of Prepare() do not declare it twice.
    zDeclareMetaMethod<zCGameObject>(zCGameObject::GetStaticMetaClass(), 0x7e57c014, "Sc_IsVisibleForTests"_zl,
                                     &zCGameObject::NeedsOnLoaded);
    return true;
  }();
  (void)s_bDeclared;
  zTestCallRuns().clear();
}

// Made through the metaclass to match zDeleteInstance(). The combiner takes ownership of the
// children, so the caller must not delete them.
zCCombinerGameTest* NewCombiner(bool isAnd, std::initializer_list<zIGameTest*> children) {
  auto* combiner = static_cast<zCCombinerGameTest*>(zNewInstance(*zCCombinerGameTest::GetStaticMetaClass()));
  combiner->m_bAnd = isAnd;
  for (zIGameTest* child : children) combiner->AddChild(child);
  return combiner;
}

// An "Invoke GO method" test of the method on the named target, made as loaders make tests.
zCBoolGoDelegateGameTest* NewMethodTest(zUInt32 methodId, const char* target) {
  auto* test = static_cast<zCBoolGoDelegateGameTest*>(zNewInstance(*zCBoolGoDelegateGameTest::GetStaticMetaClass()));
  // Only the id and the name are stored here; the method is looked up when the test is bound.
  test->m_oDelegate.m_uMethodId = methodId;
  test->m_oDelegate.m_oTarget.SetTargetName(zCString(target));
  return test;
}

}  // namespace

TEST(GameTests, CombinersApplyEachChildsNegationAndStopAtTheDecidingChild) {
  Prepare();
  struct Case {
    bool isAnd;
    bool expected;
  } cases[] = {{true, false}, {false, false}};
  for (const Case& c : cases) {
    // The first child answers true but is negated, the second answers false, so both count as
    // false. OR therefore gives false; if the negation were ignored it would give true.
    zCCombinerGameTest* combiner = NewCombiner(c.isAnd, {zNewScriptedTest(true, true), zNewScriptedTest(false)});
    // Starts as the opposite of the expected value, so an Evaluate() that never writes its result
    // fails.
    bool result = !c.expected;
    EXPECT_TRUE(combiner->Evaluate(result));
    EXPECT_EQ(result, c.expected) << (c.isAnd ? "AND" : "OR");
    zDeleteInstance(*combiner->GetMetaClass(), combiner);
  }
  // Without children, AND is true and OR is false. Both results start at the opposite value, so
  // they must really be written.
  zCCombinerGameTest* emptyAnd = NewCombiner(true, {});
  zCCombinerGameTest* emptyOr = NewCombiner(false, {});
  bool andResult = false, orResult = true;
  EXPECT_TRUE(emptyAnd->Evaluate(andResult));
  EXPECT_TRUE(emptyOr->Evaluate(orResult));
  EXPECT_TRUE(andResult);
  EXPECT_FALSE(orResult);
  zDeleteInstance(*emptyAnd->GetMetaClass(), emptyAnd);
  zDeleteInstance(*emptyOr->GetMetaClass(), emptyOr);
}

TEST(GameTests, ACombinerFailsAtAChildThatCannotBeEvaluated) {
  Prepare();
  zCScriptedTestTest* later = zNewScriptedTest(false);
  // The third argument makes the first child impossible to evaluate. The pointer to the second is
  // kept to read its counter, which is valid only until the combiner is deleted.
  zCCombinerGameTest* combiner = NewCombiner(true, {zNewScriptedTest(false, false, false), later});
  bool result = true;
  EXPECT_FALSE(combiner->Evaluate(result));
  // The failure ends the evaluation at once; the child behind it is never asked.
  EXPECT_EQ(later->m_iEvaluations, 0);
  zDeleteInstance(*combiner->GetMetaClass(), combiner);
}

TEST(GameTests, CombinerDebugNamesShowModeAndNegation) {
  Prepare();
  // Negation is folded into the name: not "all true" is "any false", and not "any true" is "all
  // false".
  struct Case {
    bool isAnd, negate;
    const char* name;
  } cases[] = {{true, false, "ALL TRUE"}, {true, true, "ANY FALSE"}, {false, false, "ANY TRUE"}, {false, true, "ALL FALSE"}};
  for (const Case& c : cases) {
    zCCombinerGameTest combiner;
    combiner.m_bAnd = c.isAnd;
    combiner.m_bNegate = c.negate;
    zCString name;
    combiner.GetDebugName(name);
    EXPECT_EQ(zTestStr(name), c.name);
  }
}

TEST(GameTests, AChildAddedToAnActiveProbesCombinerIsBound) {
  Prepare();
  zCGameProbe probe;
  zCCombinerGameTest* combiner = NewCombiner(true, {});
  // Set while still empty, so Start() binds only the combiner and the child below arrives after
  // that pass.
  probe.SetRootTest(combiner);
  probe.Start();
  EXPECT_EQ(combiner->GetOwner(), &probe);
  zCScriptedTestTest* child = zNewScriptedTest(true);
  EXPECT_TRUE(combiner->AddChild(child));
  // AddChild() has to pass on the owner and bind the child itself, because the probe is already
  // running; the count below requires exactly one binding.
  EXPECT_EQ(child->GetOwner(), &probe);
  EXPECT_EQ(child->m_iBinds, 1);
  probe.Stop();
  // Stop() must reach the late child too, so that each bind is matched by an unbind.
  EXPECT_EQ(child->m_iUnbinds, 1);
}

TEST(GameTests, DelegateTestsCallTheMethodFoundByIdOnTheTargetsClassOrItsParents) {
  Prepare();
  zSTestWorld world;
  zCGameObject* owner = world.Add("Owner", 0);
  // Placed in the owner's level, so the plain name "Lever" can be found from the owner.
  zCLeverGo* lever = world.Add<zCLeverGo>("Lever", 0);
  lever->m_bOn = true;
  zCGameProbe probe(owner);
  // The id belongs to zCSwitchGo while the target is a zCLeverGo, so the lookup has to climb to
  // the parent.
  zCBoolGoDelegateGameTest* test = NewMethodTest(0x7e57c011, "Lever");
  probe.SetRootTest(test);
  probe.Start();
  ASSERT_NE(test->m_oDelegate.GetBoundMethod(), nullptr);
  bool result = false;
  EXPECT_TRUE(test->Evaluate(result));
  EXPECT_TRUE(result);

  // The id is read when binding, so changing it takes an unbind and a new bind to have an effect.
  test->Unbind();
  test->m_oDelegate.m_uMethodId = 0x12345;
  test->Bind();
  EXPECT_EQ(test->m_oDelegate.GetBoundMethod(), nullptr);
  EXPECT_FALSE(test->Evaluate(result)) << "an unknown id leaves the method unbound";
  probe.Stop();
}

TEST(GameTests, RenamingADelegatesTargetKeepsOnlyMethodsOfEveryGameObject) {
  Prepare();
  zSTestWorld world;
  zCGameObject* owner = world.Add("Owner", 0);
  world.Add<zCLeverGo>("Lever", 0);
  world.Add<zCLampGo>("Lamp", 0);
  // The first method belongs to zCSwitchGo and is dropped when the target becomes the lamp; the
  // second is declared on zCGameObject, so it fits any target.
  struct Case {
    zUInt32 methodId;
    bool kept;
  } cases[] = {{0x7e57c011, false}, {0x7e57c014, true}};
  for (const Case& c : cases) {
    zCGoDelegate delegate;
    delegate.SetOwner(owner);
    delegate.m_uMethodId = c.methodId;
    delegate.m_oTarget.SetTargetName(zCString("Lever"));
    delegate.Bind();
    ASSERT_NE(delegate.GetBoundMethod(), nullptr);
    // Renamed while bound, without a new call to Bind(): the delegate itself has to decide whether
    // its method may stay.
    delegate.m_oTarget.SetTargetName(zCString("Lamp"));
    EXPECT_EQ(delegate.GetBoundMethod() != nullptr, c.kept) << std::hex << c.methodId;
    delegate.Unbind();
  }
}

TEST(GameTests, DelegateOwnersTurnAScopeOnlyNameIntoTheEmptyName) {
  zCGoDelegate delegate;
  // A scope with no object name behind it. SetOwner() turns it into the empty name, even when the
  // owner is null.
  delegate.m_oTarget.SetTargetName(zCString("scene:"));
  delegate.SetOwner(nullptr);
  EXPECT_TRUE(delegate.m_oTarget.GetTargetName().IsEmpty());
  delegate.m_oTarget.SetTargetName(zCString("Door"));
  zCString text;
  delegate.Describe(text);
  // The target was never resolved and no method is set, so the text has the marker and the name,
  // and ends at the dot.
  EXPECT_EQ(zTestStr(text), "[not found]Door.");
}

TEST(GameTests, AProbeStoredAtVersionOneZeroHasNoRootTest) {
  Prepare();
  zCGameProbe probe;
  // Gives the probe a root beforehand, so a null root after loading shows that the load removed
  // it.
  probe.SetRootTest(zNewScriptedTest(true));
  zCRecordingSerializer loader(false);
  loader.storedVersions[zCGameProbe::GetStaticClassId()] = {1, 0};
  // The old layout held a delegate in place of the root link: method id, target version, target
  // name. All three must be consumed, or whatever is stored next would be read from the wrong
  // place.
  loader.Feed({"7", "2", "Door"});
  EXPECT_TRUE(probe.Serialize(loader));
  EXPECT_EQ(probe.m_pRootTest, nullptr);
  EXPECT_EQ(loader.nextInput, 3u) << "the old delegate is read past";
}

TEST(GameTests, TestsStoredAtVersionOneZeroHaveNoNegation) {
  Prepare();
  zCCombinerGameTest combiner;
  // Set to true so that a load which touches it shows.
  combiner.m_bNegate = true;
  zCRecordingSerializer loader(false);
  loader.storedVersions[zIGameTest::GetStaticClassId()] = {1, 0};
  // The inputs are the child count and m_bAnd. If the negation were read as well, it would take
  // the "0" meant for the count, and everything after it would shift by one.
  loader.Feed({"0", "1"});
  EXPECT_TRUE(combiner.Serialize(loader));
  EXPECT_TRUE(combiner.m_bNegate) << "nothing is read for it";
  EXPECT_TRUE(combiner.m_bAnd);
}

// A combiner owns its child tests, which a file names as links: a file can make two combiners hold
// each other (the fuzzer's input, whose destruction recursed without end), one hold itself, or a
// child be both held and handed out. Such a load fails and destroys what it made once.
TEST(GameTests, ALoadRefusesCombinersThatHoldEachOtherOrThemselves) {
  Prepare();
  // Builds a saved text of two combiners, each with at most one child, followed by the list of
  // objects handed to the caller. "&0" and "&1" are links to the objects by index.
  const auto text = [](const char* firstChild, const char* secondChild, const char* list) {
    const auto combiner = [](int index, const char* child) {
      std::string record = "SingleObject" + std::to_string(index) +
                           "=zCCombinerGameTest[8217](1.0)|zIGameTest[8238](1.1)|zISerializable[1941868](1.0)|\n{\n"
                           "\tbool|m_bNegate=0\n";
      record += *child ? std::string("\t\tuint|Vector.Length=1\n\t\tVector.Item[0]=") + child + "\n" : "\t\tuint|Vector.Length=0\n";
      return record + "\tbool|m_bAnd=1\n}\n";
    };
    return std::string("//ZPROJECT zCTextSaver\n//V1.7\n//FLAGS=0\n*Objects=2\n*SingleObject0=zCCombinerGameTest[8217]\n"
                       "*SingleObject1=zCCombinerGameTest[8217]\n") +
           combiner(0, firstChild) + combiner(1, secondChild) + "Object Vector=zISerializable[1941868](1.0)|\n{\n" + list + "}\n";
  };
  // Hands out only object 0, so object 1 is reached, if at all, through its parent.
  const std::string kFirst = "\t\tuint|Vector.Length=1\n\t\tVector.Item[0]=&0\n";
  struct Case {
    const char* what;
    std::string text;
    bool ok;
  };
  // In the last case object 1 is held by object 0 and also handed to the caller, which would leave
  // it with two owners and have it destroyed twice.
  const Case cases[] = {
      {"a combiner holding another", text("&1", "", kFirst.c_str()), true},
      {"two combiners that hold each other", text("&1", "&0", kFirst.c_str()), false},
      {"a combiner that holds itself", text("&0", "", kFirst.c_str()), false},
      {"a child both held and handed out", text("&1", "", "\t\tuint|Vector.Length=2\n\t\tVector.Item[0]=&0\n\t\tVector.Item[1]=&1\n"),
       false},
  };
  for (const Case& c : cases) {
    zCTArray<zISerializable*> loaded;
    EXPECT_EQ(zLoadObjectVectorFromText(loaded, zCStringView::FromSz(c.text.c_str())), c.ok) << c.what;
    if (!c.ok) {
      // After a refused load the array holds nothing, so there is nothing for the caller to
      // delete.
      EXPECT_EQ(loaded.GetCount(), 0u) << c.what;
      continue;
    }
    ASSERT_EQ(loaded.GetCount(), 1u) << c.what;
    auto* combiner = static_cast<zCCombinerGameTest*>(loaded[0]);
    EXPECT_EQ(combiner->m_vpTests.GetCount(), 1u) << c.what;
    // Deleting object 0 also destroys object 1, its child.
    zDeleteInstance(*combiner->GetMetaClass(), combiner);
  }
}

// A probe owns its root test, which a file names as a link. A load that fails after the link was
// read destroys the test it made; the probe must not be left pointing at it (its next load or its
// destructor would destroy it again), and gets back the test it had.
TEST(GameTests, AProbeWhoseLoadFailsKeepsTheRootTestItHad) {
  Prepare();
  zCGameProbe source;
  // The saved root is an OR and the one already in each probe is an AND, so m_bAnd tells which of
  // the two a probe holds.
  source.SetRootTest(NewCombiner(false, {}));
  const std::string bytes = zTestSaveBinary(source);
  // Tries every length short of the whole, so the data breaks off both before and after the point
  // where the root link is read.
  for (size_t n = 0; n < bytes.size(); ++n) {
    zCGameProbe probe;
    probe.SetRootTest(NewCombiner(true, {}));
    EXPECT_FALSE(zTestLoadBinary(probe, bytes.substr(0, n))) << n;
    const auto* kept = dynamic_cast<const zCCombinerGameTest*>(probe.m_pRootTest);
    ASSERT_NE(kept, nullptr) << n;
    EXPECT_TRUE(kept->m_bAnd) << n;
  }
  zCGameProbe loaded;
  // The complete data must load and bring in the saved OR.
  ASSERT_TRUE(zTestLoadBinary(loaded, bytes));
  const auto* read = dynamic_cast<const zCCombinerGameTest*>(loaded.m_pRootTest);
  ASSERT_NE(read, nullptr);
  EXPECT_FALSE(read->m_bAnd);
}

TEST(GameTests, TheMethodTestReadsOnlyMethodsWithoutParametersAnsweringABoolean) {
  Prepare();
  zSTestWorld world;
  zCGameObject* owner = world.Add("Owner", 0);
  zCSwitchGo* target = world.Add<zCSwitchGo>("Switch", 0);
  target->m_bOn = true;
  // Only the first method can be read as a boolean test; the second answers a float and the third
  // needs an argument.
  struct Case {
    zUInt32 methodId;
    bool evaluates;
  } cases[] = {{0x7e57c011, true}, {0x7e57c015, false}, {0x7e57c016, false}};
  for (const Case& c : cases) {
    zCGameProbe probe(owner);
    zCBoolGoDelegateGameTest* test = NewMethodTest(c.methodId, "Switch");
    probe.SetRootTest(test);
    probe.Start();
    // All three methods are bound. The refusal belongs to Evaluate(), not to the lookup.
    ASSERT_NE(test->m_oDelegate.GetBoundMethod(), nullptr) << std::hex << c.methodId;
    bool result = false;
    EXPECT_EQ(test->Evaluate(result), c.evaluates) << std::hex << c.methodId;
    probe.Stop();
  }
  // Only Sc_IsOn may have run, and it does not count; a call to either of the others would show
  // here.
  EXPECT_EQ(target->m_iCalls, 0) << "methods that cannot be read are not called";
}

TEST(GameTests, ADelegateIsValidWhenItsTargetsClassHasTheMethodOrTheTargetIsNotLoaded) {
  Prepare();
  zSTestWorld world;
  zCGameObject* owner = world.Add("Owner", 0);
  world.Add<zCSwitchGo>("Switch", 0);
  world.Add<zCLampGo>("Lamp", 0);
  // The world has levels "a" and "b" only, so "c:Lamp" cannot be resolved and counts as valid even
  // though a lamp lacks the method. A zero id is invalid even with a target that is found.
  struct Case {
    const char* target;
    zUInt32 methodId;
    bool valid;
  } cases[] = {
      {"Switch", 0x7e57c011, true},
      {"Lamp", 0x7e57c011, false},
      {"Lamp", 0x7e57c014, true},
      {"c:Lamp", 0x7e57c011, true},
      {"Switch", 0, false},
  };
  for (const Case& c : cases) {
    zCGoDelegate delegate;
    delegate.SetOwner(owner);
    delegate.m_uMethodId = c.methodId;
    delegate.m_oTarget.SetTargetName(zCString(c.target));
    // Asked without binding first, so validity has to be worked out from the stored name and id.
    EXPECT_EQ(delegate.IsValid(), c.valid) << c.target << " " << std::hex << c.methodId;
  }
}

TEST(GameTests, ProbesSaveTheirTestTreesInFieldOrderAndLoadThemBack) {
  Prepare();
  zCGameProbe probe;
  zCBoolGoDelegateGameTest* method = NewMethodTest(0x7e57c011, "level:Lever");
  method->m_bNegate = true;
  // The tree is an AND over the negated method test and an empty OR, so modes, negation, child
  // order and an empty list all have to survive saving.
  probe.SetRootTest(NewCombiner(true, {method, NewCombiner(false, {})}));
  zCString text;
  ASSERT_TRUE(zSaveGraphToText(&probe, text));
  // The root is object 0 and its children follow as 1 and 2, with the probe written last and
  // pointing at "&0". Within a record the base class's m_bNegate comes before the derived fields.
  // The method id appears in decimal: 2119680017 is 0x7e57c011.
  EXPECT_EQ(zTestStr(text),
            "//ZPROJECT zCTextSaver\n//V1.7\n//FLAGS=0\n*Objects=3\n*SingleObject0=zCCombinerGameTest[8217]\n"
            "*SingleObject1=zCBoolGoDelegateGameTest[8216]\n*SingleObject2=zCCombinerGameTest[8217]\n"
            "SingleObject0=zCCombinerGameTest[8217](1.0)|zIGameTest[8238](1.1)|zISerializable[1941868](1.0)|\n{\n"
            "\tbool|m_bNegate=0\n\t\tuint|Vector.Length=2\n\t\tVector.Item[0]=&1\n\t\tVector.Item[1]=&2\n\tbool|m_bAnd=1\n}\n"
            "SingleObject1=zCBoolGoDelegateGameTest[8216](1.0)|zIGameTest[8238](1.1)|zISerializable[1941868](1.0)|\n{\n"
            "\tbool|m_bNegate=1\n\t\tuint|m_uMethodId=2119680017\n\t\t\tint|iVersion=2\n\t\t\ttxt|m_sTargetName=level:Lever\n}\n"
            "SingleObject2=zCCombinerGameTest[8217](1.0)|zIGameTest[8238](1.1)|zISerializable[1941868](1.0)|\n{\n"
            "\tbool|m_bNegate=0\n\t\tuint|Vector.Length=0\n\tbool|m_bAnd=0\n}\n"
            "Object=zCGameProbe[8219](1.1)|zISerializable[1941868](1.0)|\n{\n\tm_pRootTest=&0\n}\n");

  // Shared by both formats so that they are held to the same tree. A failed ASSERT leaves only
  // this lambda, so the other format is still checked; the format name in the message tells them
  // apart.
  const auto check = [](const zCGameProbe& loaded, const char* format) {
    const auto* root = dynamic_cast<const zCCombinerGameTest*>(loaded.m_pRootTest);
    ASSERT_NE(root, nullptr) << format;
    EXPECT_TRUE(root->m_bAnd) << format;
    ASSERT_EQ(root->m_vpTests.GetCount(), 2u) << format;
    const auto* child = dynamic_cast<const zCBoolGoDelegateGameTest*>(root->m_vpTests[0]);
    ASSERT_NE(child, nullptr) << format;
    EXPECT_TRUE(child->m_bNegate) << format;
    EXPECT_EQ(child->m_oDelegate.m_uMethodId, 0x7e57c011u) << format;
    EXPECT_EQ(zTestStr(child->m_oDelegate.m_oTarget.GetTargetName()), "level:Lever") << format;
    const auto* empty = dynamic_cast<const zCCombinerGameTest*>(root->m_vpTests[1]);
    ASSERT_NE(empty, nullptr) << format;
    EXPECT_FALSE(empty->m_bAnd) << format;
    EXPECT_EQ(empty->m_vpTests.GetCount(), 0u) << format;
  };
  zCGameProbe fromText;
  ASSERT_TRUE(zLoadGraphFromText(text, &fromText));
  check(fromText, "text");
  zCGameProbe fromBinary;
  // The binary form is saved from the original probe, not from the one read back from text, so a
  // fault in one format cannot hide in the other.
  ASSERT_TRUE(zTestLoadBinary(fromBinary, zTestSaveBinary(probe)));
  check(fromBinary, "binary");
}
