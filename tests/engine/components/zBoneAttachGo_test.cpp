// The bone attach object: its class block as the registry holds it, the script methods that put the
// attachment in force only over a bound pair and a found bone, and its saved versions.

#include "engine/components/zBoneAttachGo.h"

#include "common/reflection/zValueHolder.h"
#include "engine/particles/zAnimGraphic3dObject.h"
#include "zComponentLoadCheck.h"
#include "zTestClassBlock.h"
#include "zTestRegistry.h"
#include "zTestSerialize.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

void BuildBoneAttachGoRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(zCVec3),          Z_META_ANNOUNCE(zCQuaternion),
      Z_META_ANNOUNCE(zIGameAtom),     Z_META_ANNOUNCE(zIGameComposite), Z_META_ANNOUNCE(zIGameObject),
      Z_META_ANNOUNCE(zCGameObject),   Z_META_ANNOUNCE(zIImmaterialGo),  Z_META_ANNOUNCE(zIGoPtr),
      Z_META_ANNOUNCE(zCGoBoneAttach), Z_META_ANNOUNCE(zCBoneAttachGo),
  };
  zBuildTestRegistry(kRows);
}

// Invokes a script method by id with at most one bool argument; answers its bool result, or false
// for a method without one.
bool CallBoneAttachMethod(zCBoneAttachGo& object, zUInt32 id, const bool* argument = nullptr) {
  const zCMetaMethod* method = object.GetMetaClass()->FindMethodById(id, false);
  EXPECT_NE(method, nullptr) << std::hex << id;
  if (!method) return false;
  bool value = argument ? *argument : false;
  zCTArray<zCValueHolder> arguments;
  if (argument) arguments.Append(zCValueHolder(method->GetParameter(0)->GetType(), &value, false));
  zCValueHolder result;
  EXPECT_TRUE(method->Invoke(&object, arguments, &result));
  return result.GetInstance() ? *static_cast<const bool*>(result.GetInstance()) : false;
}

constexpr zUInt32 kIsAttached = 0x7283fc3, kToggleAttach = 0x7283fc4, kSetAttached = 0x7283fc5, kAttach = 0x7283fc6,
                  kDetach = 0x7283fc7;

}  // namespace

TEST(zBoneAttachGo, TheRegistryCreatesItByIdWithItsMembersAndMethods) {
  BuildBoneAttachGoRegistry();
  zCMetaClass* meta = zExpectClassBlock(0x7282682, zCBoneAttachGo::GetStaticMetaClass(), "zIImmaterialGo", 1, 1, "Bone attach",
                                        "@ui\\bone-follow-16.png");
  ASSERT_NE(meta, nullptr);

  const struct {
    zUInt32 id;
    const char* name;
    const char* help;
  } fields[] = {{0x7283fc2, "m_oBoneAttach", ""},
                {0x7283ff7, "m_bAttachedOnStart", ""},
                {0x79d36ab, "m_bSyncVisibility", "Apply bone owner GO visibility to attached GO"}};
  for (const auto& f : fields) {
    const zCMetaField* field = meta->FindFieldById(f.id, false);
    ASSERT_NE(field, nullptr) << f.name;
    EXPECT_STREQ(field->GetName().GetText(), f.name);
    const zCMetaAttribute* help = field->FindOwnAttribute(zMETA_ATTR_HELP);
    EXPECT_STREQ(help ? help->m_sText.GetText() : "", f.help) << f.name;
  }
  const struct {
    zUInt32 id;
    const char* name;
    zUInt parameters;
  } methods[] = {{kIsAttached, "Sc_IsAttached", 0}, {kToggleAttach, "Sc_ToggleAttachement", 0}, {kSetAttached, "Sc_SetAttached", 1},
                 {kAttach, "Sc_Attach", 0},         {kDetach, "Sc_Detach", 0}};
  for (const auto& m : methods) {
    const zCMetaMethod* method = meta->FindMethodById(m.id, false);
    ASSERT_NE(method, nullptr) << m.name;
    EXPECT_STREQ(method->GetName().GetText(), m.name);
    ASSERT_EQ(method->GetParameterCount(), m.parameters) << m.name;
  }
  EXPECT_STREQ(meta->FindMethodById(kSetAttached, false)->GetParameter(0)->GetName().GetText(), "Attached");

  void* made = zNewInstance(*meta);
  ASSERT_NE(made, nullptr);
  auto* object = static_cast<zCBoneAttachGo*>(made);
  EXPECT_EQ(object->GetClassId(), 0x7282682u);
  EXPECT_TRUE(object->m_bAttachedOnStart);
  EXPECT_FALSE(object->m_bSyncVisibility);
  EXPECT_FALSE(object->IsAttached());
  zDeleteInstance(*meta, made);
}

TEST(zBoneAttachGo, ScriptsAttachOnlyOverABoundPairAndAFoundBone) {
  BuildBoneAttachGoRegistry();
  zCBoneAttachGo object;
  zCGameObject owner, attached;
  zCAnimGraphic3dObject skeleton;
  zCGoBoneAttach& part = object.m_oBoneAttach;

  // One step short of a found bone at a time: attaching is refused silently.
  CallBoneAttachMethod(object, kAttach);
  EXPECT_FALSE(CallBoneAttachMethod(object, kIsAttached)) << "nothing bound";
  part.m_pTarget.Bind(&owner, 0);
  part.m_pAttached.Bind(&attached, 0);
  CallBoneAttachMethod(object, kToggleAttach);
  EXPECT_FALSE(CallBoneAttachMethod(object, kIsAttached)) << "bound, no bone";
  part.m_iBoneIndex = 0;
  part.m_pBoneObject = &skeleton;

  const struct {
    zUInt32 method;
    bool argument, useArgument, after;
  } steps[] = {
      {kToggleAttach, false, false, true},      {kToggleAttach, false, false, false},    {kSetAttached, true, true, true},
      {kSetAttached, true, true, true},   {kAttach, false, false, true},     {kDetach, false, false, false},
      {kDetach, false, false, false},     {kSetAttached, false, true, false}, {kAttach, false, false, true},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    CallBoneAttachMethod(object, steps[i].method, steps[i].useArgument ? &steps[i].argument : nullptr);
    EXPECT_EQ(CallBoneAttachMethod(object, kIsAttached), steps[i].after) << i;
  }
  part.m_pTarget.Unbind(0);
  part.m_pAttached.Unbind(0);
}

TEST(zBoneAttachGo, TheFileKeepsThePartAndFlagsAndAVersionOneZeroFileLeavesVisibilityAlone) {
  BuildBoneAttachGoRegistry();
  zCBoneAttachGo object;
  object.m_oBoneAttach.m_pTarget.SetTargetName("Robot"_zl);
  object.m_oBoneAttach.m_sBoneName = "hand"_zl;
  object.m_bAttachedOnStart = false;
  object.m_bSyncVisibility = true;
  const std::string text = zTestSaveText(object);

  zCBoneAttachGo copy;
  ASSERT_TRUE(zTestLoadText(copy, text)) << text;
  EXPECT_STREQ(copy.m_oBoneAttach.m_pTarget.GetTargetName().GetText(), "Robot");
  EXPECT_STREQ(copy.m_oBoneAttach.m_sBoneName.GetText(), "hand");
  EXPECT_FALSE(copy.m_bAttachedOnStart);
  EXPECT_TRUE(copy.m_bSyncVisibility);
  EXPECT_FALSE(copy.IsAttached());
  EXPECT_EQ(zTestSaveText(copy), text);
  zCBoneAttachGo binaryCopy;
  ASSERT_TRUE(zTestLoadBinary(binaryCopy, zTestSaveBinary(object)));
  EXPECT_TRUE(binaryCopy.m_bSyncVisibility);
  EXPECT_EQ(zTestSaveText(binaryCopy), text);

  // Version 1.0 ends after the start flag.
  std::string old = zTestReplace(text, "zCBoneAttachGo[120071810](1.1)", "zCBoneAttachGo[120071810](1.0)");
  const size_t flagEnd = old.find('\n', old.find("m_bAttachedOnStart"));
  ASSERT_NE(flagEnd, std::string::npos) << old;
  old = old.substr(0, flagEnd + 1) + "}\n";
  zCBoneAttachGo older;
  ASSERT_TRUE(zTestLoadText(older, old)) << old;
  EXPECT_FALSE(older.m_bAttachedOnStart);
  EXPECT_FALSE(older.m_bSyncVisibility);

  const std::string newer = zTestReplace(text, "zCBoneAttachGo[120071810](1.1)", "zCBoneAttachGo[120071810](1.2)");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(zTestLoadText(older, newer));
  EXPECT_EQ(zTestErrorLines(testing::internal::GetCapturedStderr()), 1);
  zExpectEveryCutFailsWithOneErrorLine(object);
}

TEST(zBoneAttachGo, ADamagedOrCutFileLeavesTheObjectItIsReadIntoAsItWas) {
  BuildBoneAttachGoRegistry();
  zCBoneAttachGo saved;
  saved.m_oBoneAttach.m_sBoneName = "hand"_zl;
  saved.m_bAttachedOnStart = false;
  saved.m_bSyncVisibility = true;
  const std::string text = zTestSaveText(saved);
  const std::vector<std::string> damaged = {zTestReplace(text, "bool|m_bSyncVisibility=1", "bool|m_bSyncVisibility=maybe"),
                                            zTestReplace(text, "zCBoneAttachGo[120071810](1.1)", "zCBoneAttachGo[120071810](1.2)")};
  zExpectDamagedLoadsChangeNothing<zCBoneAttachGo>(
      saved, damaged,
      [](zCBoneAttachGo& target) {
        target.m_oBoneAttach.m_sBoneName = "head"_zl;
        target.m_bSyncVisibility = false;
      },
      [](const zCBoneAttachGo& target) {
        EXPECT_STREQ(target.m_oBoneAttach.m_sBoneName.GetText(), "head");
        EXPECT_TRUE(target.m_bAttachedOnStart);
        EXPECT_FALSE(target.m_bSyncVisibility);
      });
}
