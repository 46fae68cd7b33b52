// The game's static picture and font references: their paths, tags and empty entries, the category
// tables, and their classes bound when the engine binds the static references.

#include "game/hud/zVhStaticPictures.h"

#include "common/reflection/zMetaTypeOf.h"
#include "zTestRegistry.h"
#include "zTestResources.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace {

std::string Str(const zCString& s) { return std::string(s.GetText(), s.GetLength()); }
std::string Stream(const zCStaticResourceRef& r) { return Str(r.m_oRef.m_sStream); }

// A view of one of the global picture arrays. It owns nothing, and since it keeps the array's own
// address, the test can tell a special set by comparing pointers.
struct Set {
  const char* m_pszName;
  zCTStaticResourceRef<zCTexture>* m_pRefs;
  zSize m_uCount;
};
// The argument has to be the array itself: its name becomes the label for failure messages, and
// std::size does not compile for a plain pointer.
#define VH_SET(s) Set{#s, s, std::size(s)}

const Set kButtonSets[] = {
    VH_SET(zVhSolidButtonPictures),           VH_SET(zVhFloatingButtonPictures),
    VH_SET(zVhMissionButtonPictures),         VH_SET(zVhHexMenuButtonPictures),
    VH_SET(zVhFloatingBuildButtonPictures),   VH_SET(zVhLogbookListButtonPictures),
    VH_SET(zVhPurchaseButtonPictures),        VH_SET(zVhCategoriesButtonPictures),
    VH_SET(zVhCompaniesButtonPictures),       VH_SET(zVhWarmUpButtonPictures),
    VH_SET(zVhSolidButton48Pictures),         VH_SET(zVhFloatingButton48Pictures),
    VH_SET(zVhFloatingButtonCheck48Pictures), VH_SET(zVhFloatingButtonRight48Pictures),
    VH_SET(zVhFloatingButtonLeft48Pictures),  VH_SET(zVhFloatingMoreButtonPictures),
    VH_SET(zVhHelpButton80Pictures),          VH_SET(zVhSettingsButton80Pictures),
};

// A set has ten entries: 0 to 4 are the button's states, 5 to 9 its icons. The icon entries are
// empty in all but the logbook set, yet carry the group tag like the others.
TEST(zVhStaticPictures, ButtonSetsNameTheirStatesAndLeaveTheIconsEmpty) {
  for (const Set& s : kButtonSets) {
    // An assertion, not an expectation, because the checks below index up to entry 9.
    ASSERT_EQ(s.m_uCount, 10u) << s.m_pszName;
    const std::string first = Stream(s.m_pRefs[0]);
    ASSERT_EQ(first.rfind("UI\\Buttons\\UI_", 0), 0u) << first;
    // The stem is the path without its state, so the other names can be built from it. The
    // subtraction cannot wrap: the prefix asserted above is 14 characters long, as many as the
    // suffix cut off here.
    const std::string stem = first.substr(0, first.size() - std::string("_0Standard.png").size());
    EXPECT_EQ(Stream(s.m_pRefs[1]), stem + "_1Selected.png");
    EXPECT_EQ(Stream(s.m_pRefs[2]), stem + "_2Pressed.png");
    EXPECT_EQ(Stream(s.m_pRefs[3]), stem + "_3Active.png");
    // This set has no disabled picture of its own: its entry 4 names the standard one again.
    const bool more = s.m_pRefs == zVhFloatingMoreButtonPictures;
    EXPECT_EQ(Stream(s.m_pRefs[4]), stem + (more ? "_0Standard.png" : "_4Disabled.png")) << s.m_pszName;
    for (zSize i = 0; i < 10; ++i) {
      EXPECT_EQ(s.m_pRefs[i].m_uGroup, kVhStaticResourceTag) << s.m_pszName << " " << i;
      const bool icon = i >= 5 && s.m_pRefs != zVhLogbookListButtonPictures;
      EXPECT_EQ(s.m_pRefs[i].m_oRef.IsNull(), icon) << s.m_pszName << " " << i;
      if (!icon) {
        EXPECT_EQ(Str(s.m_pRefs[i].m_oRef.m_sArchive), "White") << s.m_pszName << " " << i;
      }
    }
  }
  // The logbook set uses its last five entries for a second row of states, those of the disabled
  // button, from standard at 5 to disabled at 9.
  EXPECT_EQ(Stream(zVhLogbookListButtonPictures[5]), "UI\\Buttons\\UI_LogbookListButton_Disabled_0Standard.png");
  EXPECT_EQ(Stream(zVhLogbookListButtonPictures[9]), "UI\\Buttons\\UI_LogbookListButton_4Disabled.png");
}

// The expected names keep the odd spellings, such as OffScren and Diable, because a path has to
// match its file letter for letter. An index is not the number in the name either: help page 0 is
// picture 06 and page 6 is picture 01.
TEST(zVhStaticPictures, PathsAreSpelledAsTheFilesAre) {
  struct Case {
    const zCStaticResourceRef* m_pRef;
    const char* m_pszStream;
  } const cases[] = {
      {&zVhOffscreenHexPictures[3], "UI\\OffScreenIcons\\UI_OffScren_Hex_Diable_Selected.png"},
      {&zVhOffscreenHexCargoPictures[2], "UI\\OffScreenIcons\\UI_OffScren_HexCargo_Disable.png"},
      {&zVhOffscreenHexPlayerPictures[3], "UI\\OffScreenIcons\\UI_OffScren_HexPlayer_Diable_Selected.png"},
      {&zVhOffscreenPictures[3], "UI\\OffScreenIcons\\UI_Offscreen_Disable_Select.png"},
      {&zVhHelpPagePictures[0], "UI\\HelpBook\\UI_HelpBook_06_ViewControl.png"},
      {&zVhHelpPagePictures[6], "UI\\HelpBook\\UI_HelpBook_01_Energy.png"},
      {&zVhCompanyLogoPictures[3], "UI\\Companies-Logo\\diZO.png"},
      {&zVhCompanyPictos[4], "UI\\Pictos80x80\\companie_ai2.png"},
      {&zVhListIconToolPictures[10], "UI\\HexIcons\\rank-tool-3.png"},
      {&zVhStatDefensePictures[3], "UI\\HexIcons\\rank-none.png"},
      {&zVhRankWeaponPictures[4], "UI\\HexIcons\\locker.png"},
      {&zVhShipGridPictures[10], "UI\\ToolTip\\hexalife-RS.png"},
      {&zVhModulePanelTopPictures[1], "UI\\Mission&Crew\\module_panel_top_defense.png"},
      {&zVhTitlePicture2, "UI\\titre.png"},
      {&zVhLoadingFonts[3], "Font\\VoidHaul\\Glow\\VoidHaul_Glow_22.fnt"},
  };
  for (const Case& c : cases) EXPECT_EQ(Stream(*c.m_pRef), c.m_pszStream);
}

TEST(zVhStaticPictures, OnlyTheLoadingPicturesAndFontsAreUntagged) {
  const zCStaticResourceRef* const untagged[] = {&zVhLoadingScreenPicture, &zVhLoadingScreenPicture2,
                                                 &zVhSplashScreenPicture,  &zVhLoadingFonts[0],
                                                 &zVhLoadingFonts[1],      &zVhLoadingFonts[2],
                                                 &zVhLoadingFonts[3]};
  for (const zCStaticResourceRef* r : untagged) EXPECT_EQ(r->m_uGroup, 0u) << Stream(*r);
  const zCStaticResourceRef* const tagged[] = {&zVhTitlePicture, &zVhBubbleRightPicture, &zVhPiratePicto[0],
                                               &zVhOutOfOrderPicture[0], &zVhTutorialCameraPictures[3]};
  for (const zCStaticResourceRef* r : tagged) EXPECT_EQ(r->m_uGroup, kVhStaticResourceTag) << Stream(*r);
  // In both sets the last two entries are empty; the four before them hold the states.
  for (const auto* set : {zVhOffscreenPictures, zVhOffscreenHexPlayerPictures}) {
    EXPECT_TRUE(set[4].m_oRef.IsNull());
    EXPECT_TRUE(set[5].m_oRef.IsNull());
  }
  EXPECT_TRUE(zVhActionArcPictures[0].m_oRef.IsNull());
  EXPECT_TRUE(zVhListIconPictures[7].m_oRef.IsNull()) << "cargo has no ranks";
}

// Comparing the tables' entries with the arrays compares addresses, so a table has to point at the
// very array and not at an equal copy. The order is weapon, defense, tool, then the general
// pictures.
TEST(zVhStaticPictures, CategoryTablesFollowTheHexCategories) {
  EXPECT_EQ(zVhListIconPicturesByCategory[0], zVhListIconWeaponPictures);
  EXPECT_EQ(zVhListIconPicturesByCategory[1], zVhListIconDefensePictures);
  EXPECT_EQ(zVhListIconPicturesByCategory[2], zVhListIconToolPictures);
  EXPECT_EQ(zVhListIconPicturesByCategory[3], zVhListIconPictures);
  EXPECT_EQ(zVhStatPicturesByCategory[1], zVhStatDefensePictures);
  EXPECT_EQ(zVhRankPicturesByCategory[2], zVhRankToolPictures);
  EXPECT_EQ(Stream(zVhRankPicturesByCategory[1][3]), "UI\\HexIcons\\rank-defense-3.png");
}

// Company indices come from designs and missions in files: only the five companies have pictos.
TEST(zVhStaticPictures, ACompanysPictoIsItsOwnAndAnyOtherIndexGivesTheNeutralOne) {
  for (zInt32 company = 0; company < 5; ++company) EXPECT_EQ(&zVhCompanyPictoOf(company), &zVhCompanyPictos[company]);
  // -1 and 5 lie just outside the valid 0 to 4. The other two are a very large index and the
  // lowest 32-bit value, which would reach far outside the array if they were used unchecked.
  for (zInt32 none : {-1, 5, 1 << 30, zInt32(0x80000000u)}) EXPECT_EQ(&zVhCompanyPictoOf(none), &zVhPiratePicto[0]) << none;
  EXPECT_EQ(Stream(zVhPlayerGradePicture), "UI\\Grades\\grade-01.png");
}

// The list holds the references of the whole program, so a caller should compare two counts
// instead of expecting a fixed one.
zSize StaticRefCount() {
  const zCTIntrusiveList<zCStaticResourceRef>& refs = zGetStaticResourceRefs();
  zSize count = 0;
  for (const zCStaticResourceRef* r = refs.Begin(); !refs.AtEnd(r); r = r->m_pNext) ++count;
  return count;
}

// At exit an array is destroyed last element first; the unload has already let go of its pictures,
// so destruction only leaves the list (and frees the paths), releasing nothing a second time.
TEST(zVhStaticPictures, DestroyingAnArrayTheUnloadReleasedOnlyLeavesTheList) {
  const zSize before = StaticRefCount();
  // The texture lives on the stack and is declared before the handles, so it outlives them all and
  // its use count can be read to the end.
  zCTexture texture;
  texture.m_uLoaded = 1;
  zCResourceHandle widget;
  {
    // A tagged, an empty and an untagged entry: each joins the list when it is built, the empty
    // one too, hence the three more below.
    zCTStaticResourceRef<zCTexture> set[3] = {
        {"White"_zl, "UI\\a.png"_zl, kVhStaticResourceTag}, {}, {"White"_zl, "UI\\b.png"_zl, 0}};
    EXPECT_EQ(StaticRefCount(), before + 3);
    set[0].m_hResource = &texture;
    widget = set[0].m_hResource;
    EXPECT_EQ(texture.GetUseCount(), 2u);
    // This goes through the whole list and empties the handle of set[0], taking the count from 2
    // to 1. The array's destruction at the end of the block must not lower it again.
    zReleaseStaticResources();
    EXPECT_TRUE(set[0].m_hResource.IsEmpty());
    EXPECT_EQ(texture.GetUseCount(), 1u) << "the widget's copy stays";
  }
  EXPECT_EQ(StaticRefCount(), before);
  EXPECT_EQ(texture.GetUseCount(), 1u);
  widget.Release();
  EXPECT_EQ(texture.GetUseCount(), 0u);
}

// The engine binds every static reference to its class when it starts; a test's registry is its
// own, so the classes are unset again at its end.
class zVhStaticPicturesBound : public testing::Test {
 protected:
  void SetUp() override {
    static const zSMetaTypeAnnouncement kRows[] = {
        Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(zCResourceRef), Z_META_ANNOUNCE(zIResource),
        Z_META_ANNOUNCE(zIApiObject),    Z_META_ANNOUNCE(zCTexture),     Z_META_ANNOUNCE(zCFont),
        Z_META_ANNOUNCE(zCLocalText),
    };
    zBuildTestRegistry(kRows);
  }
  // The references are globals that live on after this test, while the classes belong to its
  // registry. A pointer left behind would dangle in whichever test comes next.
  void TearDown() override {
    zTestResetResources();
    const zCTIntrusiveList<zCStaticResourceRef>& refs = zGetStaticResourceRefs();
    for (zCStaticResourceRef* r = refs.Begin(); !refs.AtEnd(r); r = r->m_pNext) r->m_oRef.m_pResourceClass = nullptr;
  }
};

TEST_F(zVhStaticPicturesBound, EngineStartBindsEveryReferenceToItsClass) {
  zBindStaticResourceClasses();
  // The first of these is an empty icon entry: the class comes from the reference's type, not from
  // its path, so it is bound like the rest.
  const zCStaticResourceRef* const pictures[] = {&zVhSolidButtonPictures[9], &zVhHelpPagePictures[0],
                                                 &zVhSplashScreenPicture, &zVhTutorialCameraPictures[0]};
  for (const zCStaticResourceRef* r : pictures)
    EXPECT_EQ(r->m_oRef.m_pResourceClass, zCTexture::GetStaticMetaClass()) << Stream(*r);
  EXPECT_EQ(zVhLoadingFonts[0].m_oRef.m_pResourceClass, zCFont::GetStaticMetaClass());
  // Every reference of the list, the game's and any other, has a class once bound.
  const zCTIntrusiveList<zCStaticResourceRef>& refs = zGetStaticResourceRefs();
  zSize count = 0;
  for (zCStaticResourceRef* r = refs.Begin(); !refs.AtEnd(r); r = r->m_pNext, ++count)
    EXPECT_NE(r->m_oRef.m_pResourceClass, nullptr) << Stream(*r);
  // A lower bound, since other references linked into the program are in the list too. It also
  // keeps the loop above from passing on an empty or shortened list.
  EXPECT_GE(count, 431u + 10u + 4u);
}

}  // namespace
