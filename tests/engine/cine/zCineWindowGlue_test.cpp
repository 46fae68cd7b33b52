// The glue of the blocs that show windows: each class under its parent with its id, label, icon,
// version and interface flag, the editor members with their fixed ids, and the picture properties
// that write through the blocs' own setters.
#include "common/reflection/zFieldConstraint.h"
#include "common/reflection/zMetaTypeOf.h"
#include "common/reflection/zValueHolder.h"
#include "engine/render/zNullRenderModule.h"
#include "zCineWindowTestData.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// GoogleTest makes a new fixture object for each test, so the registry member is set up before the
// test body runs and torn down after it.
class zCineWindowGlueTest : public ::testing::Test {
 protected:
  zSCineWindowRegistry registry;
};

TEST_F(zCineWindowGlueTest, EachClassHangsUnderItsParentWithItsIdLabelIconVersionAndInterfaceFlag) {
  // Filling the table already looks up each class and its parent, so all of them are built before
  // the first check. The major version has no column because it is 1 for each row.
  const struct {
    zCMetaClass* meta;
    zCMetaClass* parent;
    zUInt32 id;
    const char* label;
    const char* icon;
    zUInt16 minor;
    bool interface;
  // A class without an icon of its own shows its parent's.
  } cases[] = {
      {zIPictureDurationCineBloc::GetStaticMetaClass(), zIDurationCineBloc::GetStaticMetaClass(), 0x1391cfe,
       "Picture duration cinematic bloc", "@ui\\texture-16.png", 0, true},
      {zCPictureCineBlocFadeIn::GetStaticMetaClass(), zIPictureDurationCineBloc::GetStaticMetaClass(), 0x6a2ca1e,
       "Picture fade in", "@ui\\texture-16.png", 0, false},
      {zCPictureCineBlocFadeOut::GetStaticMetaClass(), zIPictureDurationCineBloc::GetStaticMetaClass(), 0x6a2ca1f,
       "Picture fade out", "@ui\\texture-16.png", 0, false},
      {zICineBloc2dElement::GetStaticMetaClass(), zICineBloc::GetStaticMetaClass(), 0x2509193, "2d cinematic bloc", "@ui\\icon_component.png", 2,
       true},
      {zCCineBloc2dText::GetStaticMetaClass(), zICineBloc2dElement::GetStaticMetaClass(), 0x25091a6,
       "2d text cinematic bloc", "@ui\\16-file-page.png", 2, false},
      {zCCineBloc2dPicture::GetStaticMetaClass(), zICineBloc2dElement::GetStaticMetaClass(), 0x2509471,
       "2d text Cinematic picture", "@ui\\texture-16.png", 0, false},
      {zCCineBlocBlackBars::GetStaticMetaClass(), zICineBloc::GetStaticMetaClass(), 0x72d7a61, "Black bars",
       "@ui\\icon-blackbars.png", 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Stops the test on a null class, since the checks after it go through the pointer.
    ASSERT_NE(c.meta, nullptr);
    EXPECT_EQ(c.meta->GetParent(), c.parent);
    EXPECT_EQ(c.meta->GetId(), c.id);
    EXPECT_STREQ(c.meta->GetLabel().GetText(), c.label);
    EXPECT_STREQ(c.meta->GetIcon().GetText(), c.icon);
    EXPECT_EQ(c.meta->GetVersion().m_u16Major, 1u);
    EXPECT_EQ(c.meta->GetVersion().m_u16Minor, c.minor);
    // The flag is compared with the column in both directions: it must be set on the picture
    // duration bloc and the 2d element, and clear on the five kinds that can be made.
    EXPECT_EQ(c.meta->HasFlags(0x40), c.interface);
    EXPECT_FALSE(c.meta->HasFlags(0x20));
  }
  // The element and the text attach no editor members of their own.
  for (zCMetaClass* meta : {zICineBloc2dElement::GetStaticMetaClass(), zCCineBloc2dText::GetStaticMetaClass()}) {
    // A new array for each class keeps the counts apart. With false the inherited members stay
    // out; otherwise the name, start time, duration and enabled members of zICineBloc would be
    // counted here.
    zCTArray<zCMetaMember*> own;
    meta->GetAllMembers(own, false);
    EXPECT_EQ(own.GetCount(), 0u) << meta->GetName().GetText();
  }
}

TEST_F(zCineWindowGlueTest, TheEditorMembersKeepTheirIdsAndTheBarsFadeHasAMinimumOfZero) {
  // Members are listed in declaration order and compared by index, so swapping two of them fails
  // even if their names and ids stay the same.
  const struct {
    zCMetaClass* meta;
    std::vector<std::pair<const char*, zUInt32>> members;
  } cases[] = {
      {zIPictureDurationCineBloc::GetStaticMetaClass(), {{"Ui_GetTexture/Ui_SetTexture", 0x69d8b40}}},
      {zCCineBloc2dPicture::GetStaticMetaClass(), {{"GetTexRef/SetTexRef", 0x25094a1}, {"GetZoom/SetZoom", 0x25094f8}}},
      {zCCineBlocBlackBars::GetStaticMetaClass(), {{"m_fFadeDuration", 0x72d7ac2}, {"m_bBehindAllWindows", 0x72e9fe3}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.meta->GetName().GetText());
    zCTArray<zCMetaMember*> members;
    c.meta->GetAllMembers(members, false);
    // Guards the loop below, which indexes the expected members by the count that the class
    // reports.
    ASSERT_EQ(members.GetCount(), c.members.size());
    for (zUInt i = 0; i < members.GetCount(); ++i) {
      EXPECT_STREQ(members[i]->GetName().GetText(), c.members[i].first);
      EXPECT_EQ(members[i]->GetId(), c.members[i].second);
    }
  }
  auto* fade = static_cast<zCMetaMember*>(zCCineBlocBlackBars::GetStaticMetaClass()->FindMember(0x72d7ac2, false));
  std::string constraints;
  // Only handlers that are field constraints describe themselves, and the texts are joined, so a
  // second constraint would show up too. A minimum of 0 lets the bars appear without a fade,
  // unlike the bloc duration, which starts at 0.01.
  for (zIMetaMemberHandler* handler : fade->GetHandlers()) {
    zCString text;
    if (auto* constraint = dynamic_cast<zIFieldConstraint*>(handler)) constraint->Describe(text);
    constraints += text.GetText();
  }
  EXPECT_EQ(constraints, "minimum 0");
  // The label is separate from the member's name, which is the getter and setter pair checked
  // above.
  EXPECT_STREQ(static_cast<zCMetaMember*>(zIPictureDurationCineBloc::GetStaticMetaClass()->FindMember(0x69d8b40, false))
                   ->GetLabel()
                   .GetText(),
               "Picture");
}

TEST_F(zCineWindowGlueTest, ThePicturePropertyWritesThroughTheKindsOwnSetter) {
  // Locals are destroyed in reverse order, so the world goes first, while the test data and the
  // render module are still there.
  zCNullRenderModule module;
  zCCineTestData data;
  zSCineWindowWorld w{800, 600};
  auto* bloc = w.Add<zCPictureCineBlocFadeOut>();
  bloc->Prepare();
  // The bloc begins without a picture and so has no window. It is active from here on, which means
  // that a picture set later has to create the window and show it at once.
  bloc->Begin(zSTimePair{0.0f, 0.0f});
  EXPECT_EQ(bloc->GetWindow(), nullptr) << "no picture yet";

  // The property comes from the abstract parent while the object is a fade out, so the write
  // passes only if it ends in the fade's override. The 800 checked below is the width given to the
  // world above.
  auto* property = static_cast<zCMetaProperty*>(zIPictureDurationCineBloc::GetStaticMetaClass()->FindMember(0x69d8b40, false));
  ASSERT_NE(property, nullptr);
  zCValueHolder value;
  const zCResourceRef red = zCineRef<zCTexture>("red.png");
  value.SetCopy(zTMetaTypeOf<zCResourceRef>(), &red);
  ASSERT_TRUE(property->SetValue(bloc, value, -1));
  // Emptied before it is used again, so the name read back further down comes from the bloc's
  // getter and not from the value just written.
  value.Clear();
  ASSERT_NE(bloc->GetWindow(), nullptr);
  EXPECT_TRUE(bloc->GetWindow()->IsVisible()) << "the bloc is active";
  EXPECT_EQ(bloc->GetWindow()->GetWidth(), 800) << "the fade's own setter stretches it";
  ASSERT_TRUE(property->GetValue(bloc, value, -1));
  EXPECT_STREQ(static_cast<const zCResourceRef*>(zHolderValueAddress(value))->m_sStream.GetText(), "red.png");
  value.Clear();
  // Closes the Begin above while the world, the test data and the render module are all alive.
  bloc->End(zSTimePair{0.0f, 1.0f});
}

}  // namespace
