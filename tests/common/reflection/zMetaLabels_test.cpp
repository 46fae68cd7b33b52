/*
 * Checks where the readable labels of reflected members come from. A local class declares its
 * members in its static constructor, the start-up steps run it, and zGenerateDummyLabels then
 * fills in the labels that were left out. The other tests hand plain text to the wording, prefix
 * and accessor-pair helpers, so they need no start-up.
 */
#include "common/reflection/zMetaMember.h"

#include "common/reflection/zMetaTypedMembers.h"
#include "common/reflection/zReflectTestClasses.h"

#include <gtest/gtest.h>

namespace {

class Beacon {
  Z_REFLECT(Beacon, zCNullClass, 0x7E575201, concrete)
 public:
  static void StaticConstructor(zCMetaClass* meta) {
    Z_META_FIELD(meta, Beacon, m_bSilent, 0);
    Z_META_FIELD(meta, Beacon, m_fMsgDelay, 0);
    Z_META_FIELD(meta, Beacon, uVersion, 0);
    Z_META_FIELD(meta, Beacon, x, 0);
    Z_META_FIELD(meta, Beacon, m_iMessageId, 0)->SetLabel("Message Id"_zl);
    Z_META_PROPERTY(meta, Beacon, GetRadius, SetRadius, 0);
    Z_META_PROPERTY(meta, Beacon, Ui_GetSettings, Ui_SetSettings, 0);
    Z_META_READ_ONLY_PROPERTY(meta, Beacon, Ui_GetName, 0);
    Z_META_METHOD(meta, Beacon, Sc_GetDistanceTo, 0, "Target");
  }

  float GetRadius() const { return 1.0f; }
  void SetRadius(float) {}
  int Ui_GetSettings() const { return 0; }
  void Ui_SetSettings(int) {}
  zSz Ui_GetName() const { return "beacon"; }
  float Sc_GetDistanceTo(float target) const { return target; }

  bool m_bSilent = false;
  float m_fMsgDelay = 0.0f;
  zUInt uVersion = 0;
  float x = 0.0f;
  int m_iMessageId = 0;
};

// Looks among the class's members first and its methods second. A miss records a test failure and
// returns the shared empty text, so the caller still has a valid reference to compare.
const zCString& LabelOf(const zCMetaClass* meta, const char* name) {
  zCTArray<zCMetaMember*> members;
  meta->GetAllMembers(members, false);
  for (zCMetaMember* member : members) {
    if (member->GetName().Equals(zCStringView::FromSz(name))) return member->GetLabel();
  }
  for (zCMetaMethod* method : meta->GetMethods()) {
    if (method->GetName().Equals(zCStringView::FromSz(name))) return method->GetLabel();
  }
  ADD_FAILURE() << "no member " << name;
  return zMetaEmptyString();
}

}  // namespace

TEST(zGenerateDummyLabels, MembersWithoutALabelAreLabelledFromTheirNamesAfterStartUp) {
  static const zSMetaTypeAnnouncement kRows[] = {Z_META_ANNOUNCE(Beacon)};
  zAnnounceMetaTypes(kRows);
  zCMetaClassLister& lister = zCMetaClassLister::Get();
  lister.InitializeRegisteredMetaClasses();
  lister.InvokeStaticConstructors();
  // Must come last: the members to label are only attached once the static constructors have run.
  zGenerateDummyLabels(true);

  const zCMetaClass* meta = Beacon::GetStaticMetaClass();
  struct Case {
    const char* member;
    const char* label;
  } cases[] = {
      {"m_bSilent", "Silent"},
      {"m_fMsgDelay", "Msg delay"},
      {"uVersion", "Version"},
      {"x", ""},
      {"m_iMessageId", "Message Id"},
      {"GetRadius/SetRadius", "Radius"},
      {"Ui_GetSettings/Ui_SetSettings", "Settings"},
      {"Ui_GetName", "Name"},
      {"Sc_GetDistanceTo", "Get distance to"},
  };
  for (const Case& c : cases) EXPECT_STREQ(LabelOf(meta, c.member).GetText(), c.label) << c.member;
  EXPECT_TRUE(meta->GetMethods()[0]->GetStrippedName().Equals("GetDistanceTo"_zl));
}

TEST(zMakeMemberLabel, SpellsNamesInWordsAndStripsScriptPrefixes) {
  struct Case {
    const char* text;
    const char* label;
  } labels[] = {{"Pos2D", "Pos 2 d"}, {"GetDistanceTo", "Get distance to"}, {"msg_delay", "Msg delay"}, {"", ""}};
  // A capital or a digit starts a new word and an underscore separates two, while just the first
  // letter of the result is a capital: Pos2D splits into Pos, 2 and d.
  for (const Case& c : labels) EXPECT_STREQ(zMakeMemberLabel(zCStringView::FromSz(c.text)).GetText(), c.label) << c.text;

  Case stripped[] = {{"Sc_GetDistanceTo", "GetDistanceTo"}, {"_UiName", "Name"}, {"UiSc_Both", "Both"}, {"Ui", ""},
                     {"GetPos", "GetPos"}, {"SCALE", "ALE"}};
  // Prefix matching ignores case, needs no underscore and can take two prefixes in a row, so
  // UiSc_Both gives Both and SCALE loses its first two letters.
  for (const Case& c : stripped) EXPECT_STREQ(zStripMemberPrefix(zCStringView::FromSz(c.text)).GetText(), c.label) << c.text;
}

TEST(zCMetaClass, MakePropertyLabelWordsTheCommonRestOfMatchingAccessors) {
  struct Case {
    const char* setter;
    const char* getter;
    const char* name;
    const char* label;
  } cases[] = {
      {"SetMaxSpeed", "GetMaxSpeed", "SetMaxSpeed", "Max speed"},
      {"Ui_SetVisible", "Ui_IsVisible", "Ui_SetVisible", "Visible"},
      {"", "GetCount", "GetCount", "GetCount"},
      {"SetA", "GetB", "SetA", "SetA"},
  };
  for (const Case& c : cases) {
    zCMetaProperty property;
    zCMetaClass::MakePropertyLabel(&property, zCStringView::FromSz(c.setter), zCStringView::FromSz(c.getter));
    // The name is the setter's, or the getter's when there is no setter. The label drops the
    // accessor prefixes only if the rests agree: SetMaxSpeed and GetMaxSpeed share MaxSpeed, while
    // SetA and GetB share nothing and fall back to the name.
    EXPECT_STREQ(property.GetName().GetText(), c.name);
    EXPECT_STREQ(property.GetLabel().GetText(), c.label) << c.setter << " / " << c.getter;
  }
}
