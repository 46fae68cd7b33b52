// Script parameters: every kind keeps its name, switch and value through both saved forms, the
// editor sees the texts it shows, and the game-object kind resolves names only through its own
// game object.

#include "engine/golibrary/zScriptParameter.h"

#include "common/reflection/zFieldConstraint.h"
#include "common/reflection/zMetaTypedMembers.h"
#include "common/reflection/zValueHolder.h"
#include "engine/game/zGameLevel.h"
#include "engine/game/zGameTestWorld.h"
#include "engine/golibrary/zTimerGo.h"
#include "zTestSerialize.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// Has to run first in each test here, because creating, saving and looking up parameters all go
// through the registered meta classes.
void PrepareParameterClasses() {
  zPrepareGameClasses<zIScriptParameter, zCScriptParameterInt, zCScriptParameterFloat, zCScriptParameterString,
                      zCScriptParameterGoPtr>();
}

// Copies the characters into a std::string, so that EXPECT_EQ compares contents and prints them
// when they differ.
std::string Text(const zCString& text) { return text.GetText(); }

TEST(zScriptParameter, EveryKindRoundTripsNameSwitchAndValueInBothFormats) {
  PrepareParameterClasses();
  zCScriptParameterInt integer;
  // The values are picked to be awkward: a negative number, a fraction that binary cannot hold
  // exactly, a text with quotation marks inside, and a target name with a prefix.
  integer.m_iValue = -42;
  zCScriptParameterFloat real;
  real.m_fValue = 0.1f;
  zCScriptParameterString text;
  text.m_sValue = zCString("a \"quoted\" value");
  zCScriptParameterGoPtr go;
  go.m_oGoPtr.SetTargetName(zCString("level:Door"));
  const struct {
    const char* name;
    zIScriptParameter* stored;
    // Each check casts down without testing. That holds because the loaded object is created from
    // the meta class of the parameter in the same row.
    std::function<bool(const zIScriptParameter&)> sameValue;
  } cases[] = {
      {"integer", &integer, [](const zIScriptParameter& p) { return static_cast<const zCScriptParameterInt&>(p).m_iValue == -42; }},
      {"float", &real, [](const zIScriptParameter& p) { return static_cast<const zCScriptParameterFloat&>(p).m_fValue == 0.1f; }},
      {"text", &text,
       [](const zIScriptParameter& p) { return Text(static_cast<const zCScriptParameterString&>(p).m_sValue) == "a \"quoted\" value"; }},
      {"game object", &go,
       [](const zIScriptParameter& p) {
         return Text(static_cast<const zCScriptParameterGoPtr&>(p).m_oGoPtr.GetTargetName()) == "level:Door";
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.stored->m_sName = zCString(c.name);
    // A fresh parameter has the switch off, so finding it on after loading shows that it was read.
    c.stored->m_bOverride = true;
    zCMetaClass* meta = c.stored->GetMetaClass();
    const std::string saved = zTestSaveText(*c.stored);
    // Fixes the order in the file: the name is written before the switch.
    EXPECT_LT(saved.find("m_sName"), saved.find("m_bOverride"));
    for (const bool binary : {false, true}) {
      SCOPED_TRACE(binary ? "binary" : "text");
      // The object is created through the meta class, so one loop serves all kinds, and a new one
      // for each format keeps values from carrying over.
      auto* loaded = static_cast<zIScriptParameter*>(zNewInstance(*meta));
      ASSERT_TRUE(binary ? zTestLoadBinary(*loaded, zTestSaveBinary(*c.stored)) : zTestLoadText(*loaded, saved));
      EXPECT_EQ(Text(loaded->m_sName), c.name);
      EXPECT_TRUE(loaded->m_bOverride);
      EXPECT_TRUE(c.sameValue(*loaded));
      // The text form is compared after the binary load too, so both formats must have kept the
      // same data.
      EXPECT_EQ(zTestSaveText(*loaded), saved);
      // Counterpart of zNewInstance: the same meta class has to destroy what it created.
      zDeleteInstance(*meta, loaded);
    }
  }
  // A fresh parameter holds nothing.
  EXPECT_EQ(zCScriptParameterInt().m_iValue, 0);
  EXPECT_EQ(zCScriptParameterFloat().m_fValue, 0.0f);
  EXPECT_FALSE(zCScriptParameterString().m_bOverride);
  EXPECT_TRUE(zCScriptParameterGoPtr().m_oGoPtr.GetTargetName().IsEmpty());
}

TEST(zScriptParameter, APointerSavedWithAnEmptyNameLoadsWithTheDefaultNameAndAnUnsetObject) {
  PrepareParameterClasses();
  zCScriptParameterGoPtr stored;
  stored.m_sName = zCString("Target");
  const std::string saved = zTestSaveText(stored);
  // An unset object is written out as NULL and not left out of the file.
  EXPECT_NE(saved.find("m_pGo=NULL"), std::string::npos) << saved;
  for (const bool binary : {false, true}) {
    zCScriptParameterGoPtr loaded;
    // Starts from a different name, so that a load which merely skipped the empty name would leave
    // "scene:Old" behind and fail.
    loaded.m_oGoPtr.SetTargetName(zCString("scene:Old"));
    ASSERT_TRUE(binary ? zTestLoadBinary(loaded, zTestSaveBinary(stored)) : zTestLoadText(loaded, saved));
    zCScriptParameterGoPtr fresh;
    // Measured against a newly made parameter instead of a literal, so the test follows whatever
    // the default name is.
    EXPECT_EQ(Text(loaded.m_oGoPtr.GetTargetName()), Text(fresh.m_oGoPtr.GetTargetName()));
    EXPECT_EQ(loaded.m_pGo, nullptr);
  }
}

TEST(zScriptParameter, TheGameObjectKindResolvesOnlyThroughItsOwnObjectAndInItsLevel) {
  PrepareParameterClasses();
  zSTestWorld world;
  // Two objects share the name "Door", one in each level, so the result shows which level was
  // searched.
  zCGameObject* doorA = world.Add<zCGameObject>("Door", 0);
  zCGameObject* doorB = world.Add<zCGameObject>("Door", 1);
  zCGameObject* holderB = world.Add<zCGameObject>("Holder", 1);
  for (zCStreamedLevel* record : world.records) world.scene.AddLevel(&record->m_oLevel, true);

  zCScriptParameterGoPtr parameter;
  zCGameObject* found = nullptr;
  // Even "scene:Door" and "a:Door", which do not speak of the parameter's own level, need m_pGo to
  // be set.
  for (const char* name : {"level:Door", "scene:Door", "Door", "a:Door"}) {
    parameter.m_oGoPtr.SetTargetName(zCString(name));
    EXPECT_FALSE(parameter.m_oGoPtr.Resolve(found)) << name << ": no m_pGo, nothing resolves";
    EXPECT_EQ(found, nullptr);
  }
  parameter.m_pGo = holderB;
  parameter.m_oGoPtr.SetTargetName(zCString("level:Door"));
  ASSERT_TRUE(parameter.m_oGoPtr.Resolve(found));
  // The holder is in level 1, so "level:Door" means the Door there, although the one in level 0
  // was added first.
  EXPECT_EQ(found, doorB) << "m_pGo's level";
  parameter.m_oGoPtr.SetTargetName(zCString("a:Door"));
  ASSERT_TRUE(parameter.m_oGoPtr.Resolve(found));
  // The prefix "a" leads to level 0 and so out of the holder's own level.
  EXPECT_EQ(found, doorA);

  // The copy names the same object from the same m_pGo, through a pointer of its own.
  parameter.m_oGoPtr.SetTargetName(zCString("level:Door"));
  // Bound by hand before copying, so that the copy has a binding it could wrongly take over.
  parameter.m_oGoPtr.Bind(doorB, zGOPTR_REFRESHED);
  {
    zCScriptParameterGoPtr copy(parameter);
    EXPECT_EQ(copy.m_pGo, holderB);
    EXPECT_EQ(Text(copy.m_oGoPtr.GetTargetName()), "level:Door");
    EXPECT_FALSE(copy.m_oGoPtr.IsBound());
    // The copy must ask its own m_oAccess. If it kept the original's resolver, it would look
    // through the original's m_pGo and be left with a stale pointer once the original was gone.
    EXPECT_EQ(copy.m_oGoPtr.GetResolver(), &copy.m_oAccess);
    ASSERT_TRUE(copy.m_oGoPtr.Resolve(found));
    EXPECT_EQ(found, doorB);
    // The copy is bound when the block ends, so its destructor has a binding to release; the check
    // after the block shows that only its own was released.
    copy.m_oGoPtr.Bind(doorB, zGOPTR_REFRESHED);
  }
  // The copy's destruction let its pointer go; the original's stays bound.
  EXPECT_TRUE(parameter.m_oGoPtr.IsBound());
  {
    auto bound = std::make_unique<zCScriptParameterGoPtr>(parameter);
    bound->m_oGoPtr.Bind(doorA, zGOPTR_REFRESHED);
    // Destroys a parameter while it is still bound, this time to an object of the other level and
    // without an Unbind before.
    bound.reset();
  }
  // Taken back with the same reason it was bound with, before the levels leave the scene.
  parameter.m_oGoPtr.Unbind(zGOPTR_REFRESHED);
  for (zCStreamedLevel* record : world.records) world.scene.RemoveLevel(&record->m_oLevel);
}

TEST(zScriptParameter, ALevelSavedWithAParameterLinkingOneOfItsObjectsLinksTheLoadedObject) {
  PrepareParameterClasses();
  zPrepareTestClass<zCTimerGo>();
  zCGameLevel level;
  // The timer and the parameter below come from zNewInstance because the level destroys what its
  // lists hold.
  auto* timer = static_cast<zCTimerGo*>(zNewInstance(*zCTimerGo::GetStaticMetaClass()));
  timer->m_sGoName = zCString("Clock");
  level.m_vpGos.Append(timer);
  auto* parameter = static_cast<zCScriptParameterGoPtr*>(zNewInstance(*zCScriptParameterGoPtr::GetStaticMetaClass()));
  parameter->m_sName = zCString("Target");
  // Points at an object of the same level, which lets the file store a link, seen as "m_pGo=&",
  // instead of a second copy of the timer.
  parameter->m_pGo = timer;
  parameter->m_oGoPtr.SetTargetName(zCString("level:Clock"));
  level.m_vpExtraObjects.Append(parameter);
  const std::string saved = zTestSaveGraphText(level);
  EXPECT_NE(saved.find("m_pGo=&"), std::string::npos) << saved;

  zCGameLevel loaded;
  ASSERT_TRUE(zTestLoadGraphText(loaded, saved));
  ASSERT_EQ(loaded.m_vpGos.GetCount(), 1u);
  ASSERT_EQ(loaded.m_vpExtraObjects.GetCount(), 1u);
  auto* again = dynamic_cast<zCScriptParameterGoPtr*>(loaded.m_vpExtraObjects[0]);
  ASSERT_NE(again, nullptr);
  // The link must lead to the timer created by this load, not to the one in the level that was
  // saved.
  EXPECT_EQ(again->m_pGo, loaded.m_vpGos[0]);
  EXPECT_EQ(Text(again->m_oGoPtr.GetTargetName()), "level:Clock");
  EXPECT_EQ(zTestSaveGraphText(loaded), saved);
}

TEST(zScriptParameter, TheEditorSeesTheNameTheSwitchAndUncaptionedValues) {
  PrepareParameterClasses();
  zCMetaClass* base = zTestFindClass("zIScriptParameter");
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base, zIScriptParameter::GetStaticMetaClass());
  EXPECT_STREQ(base->GetLabel().GetText(), "Script parameter");
  EXPECT_TRUE(base->HasFlags(zMETA_ABSTRACT));

  zCMetaMember* override = zTestFindOwnMember(*base, "m_bOverride");
  ASSERT_NE(override, nullptr);
  // Ids are compared as literals here and in the table below, so renumbering a member fails the
  // test even if its name stays.
  EXPECT_EQ(override->GetId(), 0x40ce964u);
  EXPECT_STREQ(override->GetLabel().GetText(), "Set");
  const zCMetaAttribute* help = override->FindOwnAttribute(zMETA_ATTR_HELP);
  ASSERT_NE(help, nullptr);
  EXPECT_STREQ(help->m_sText.GetText(), "Override value");

  zCMetaMember* name = base->FindPropertyByName("GetName/SetName"_zl, false);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->GetId(), 0x40c0aedu);
  EXPECT_STREQ(name->GetLabel().GetText(), "Name");
  zCScriptParameterInt parameter;
  parameter.m_sName = zCString("Speed");
  zCString other("Other");
  // Writing through the property is accepted without effect: m_sName still reads "Speed"
  // afterwards.
  zSetMemberValue(*name, &parameter, zCValueHolder(zTMetaTypeOf<zCString>(), &other, false), -1);
  EXPECT_EQ(Text(parameter.m_sName), "Speed") << "the name is given by loading only";

  const struct {
    zCMetaClass* meta;
    const char* member;
    zUInt32 id;
  } values[] = {
      {zCScriptParameterInt::GetStaticMetaClass(), "m_iValue", 0x40c0b80},
      {zCScriptParameterFloat::GetStaticMetaClass(), "m_fValue", 0x40c0ba2},
      {zCScriptParameterString::GetStaticMetaClass(), "m_sValue", 0x40c0baf},
  };
  for (const auto& v : values) {
    SCOPED_TRACE(v.member);
    EXPECT_EQ(v.meta->GetParent(), base);
    zCMetaMember* field = zTestFindOwnMember(*v.meta, v.member);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetId(), v.id);
    // The label is a single space and not an empty text, so no caption shows beside the value.
    EXPECT_STREQ(field->GetLabel().GetText(), " ");
  }
  zCMetaClass* go = zCScriptParameterGoPtr::GetStaticMetaClass();
  EXPECT_EQ(go->GetParent(), base);
  // No field of its own is registered, so the target name and m_pGo do not appear to the editor as
  // fields, although both are saved.
  EXPECT_EQ(go->GetFields().GetCount(), 0u);
}

TEST(zScriptParameter, ACutOrDamagedParameterFailsWithOneErrorLine) {
  PrepareParameterClasses();
  zCScriptParameterInt stored;
  stored.m_sName = zCString("Count");
  stored.m_iValue = 12;
  const std::string file = zTestSaveText(stored);
  // Tries each length from nothing up to two characters short of the whole. A text that lacks only
  // its last character is not tried.
  for (size_t length = 0; length + 1 < file.size(); ++length) {
    // A new object for each length, so that nothing read from one cut is left for the next.
    zCScriptParameterInt loaded;
    testing::internal::CaptureStderr();
    const bool ok = zTestLoadText(loaded, file.substr(0, length));
    const std::string errors = testing::internal::GetCapturedStderr();
    ASSERT_FALSE(ok) << length;
    // At most one line, so a cut may also fail silently; the damaged value further down must give
    // exactly one.
    ASSERT_LE(zTestErrorLines(errors), 1) << length << "\n" << errors;
  }
  zCScriptParameterInt loaded;
  testing::internal::CaptureStderr();
  // The text is complete this time and only the number is unreadable, which tests the reading of
  // the value apart from a missing end.
  EXPECT_FALSE(zTestLoadText(loaded, zTestReplace(file, "m_iValue=12", "m_iValue=twelve")));
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(zTestErrorLines(errors), 1) << errors;
  EXPECT_NE(errors.find("script parameter's data is damaged"), std::string::npos) << errors;
}

}  // namespace
