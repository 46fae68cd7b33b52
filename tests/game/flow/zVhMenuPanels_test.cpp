// The modal panels of the main menu: the profile-name panel with its typed-name rule and the
// message panel, each over its mask in the front layer.

#include "engine/ui/zUIInputWidgets.h"
#include "engine/ui/zUIWidgets.h"
#include "game/flow/zVhDialogStates.h"
#include "game/run/zVhGameScene.h"
#include "game/board/zVhMenuWidgets.h"
#include "game/records/zVhPlayer.h"
#include "game/hud/zVhGameTexts.h"
#include "game/hud/zVhKeyTables.h"
#include "game/records/zRecordsTestSupport.h"
#include "zVhMenuTestTexts.h"
#include "zTestResources.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A 1080-line screen (UI scale 0.75) with the HUD layers of a game scene and the menu's texts.
class zVhMenuPanels : public testing::Test {
 protected:
  // The members exist before this body runs, so TakeWorkbooks finds the menu texts already in
  // place. The root has its size before the layers are created, which sets the scale of 0.75.
  zVhMenuPanels() {
    m_pRoot->SetSize(1920, 1080);
    Hud().m_bReadsCursorFile = false;
    Hud().CreateLayers(m_pRoot.get());
    Hud().TakeWorkbooks();
  }
  // The layers go while the scene and the root window still stand; the members follow in reverse
  // order of declaration.
  ~zVhMenuPanels() override {
    Hud().DestroyLayers();
    zTestResetResources();
  }
  zCVhGameUiManager& Hud() { return m_oScene.GetRunManager().m_oHudManager; }
  zCUIWindow* FrontLayer() { return Hud().GetLayer("FrontLayer"_zl); }

  static std::string Text(const zCString& text) { return std::string(text.GetText(), text.GetLength()); }
  // The panel picture on the mask and its children in creation order.
  static std::vector<zCUIWindow*> PanelChildren(zCUIWindow* pMask) {
    // Stays empty when there is no mask or no panel on it, so a test should check the count before
    // it picks a child by index.
    std::vector<zCUIWindow*> children;
    zCUIWindow* pPanel = pMask ? pMask->GetFirstChild() : nullptr;
    // The sibling list ends in a marker that is not a null pointer, hence the IsEnd test beside
    // the null check.
    for (zCUIWindow* p = pPanel ? pPanel->GetFirstChild() : nullptr; p && !zCUIWindow::IsEnd(p); p = p->m_pNextSibling)
      children.push_back(p);
    return children;
  }
  // The panel's buttons play their sounds here, as they would through the library of a run.
  void GiveSounds(zCUIWindow* pMask) {
    // Call this after OnActivate, which creates the buttons, and before the first Click. Labels
    // and other children fail the cast and are passed over.
    for (zCUIWindow* p : PanelChildren(pMask))
      if (zCVhButton* pButton = dynamic_cast<zCVhButton*>(p)) pButton->m_pSounds = &m_oSounds;
  }

  // The texts outlive the scene, whose HUD manager holds a use of them.
  zCVhMenuTestTexts m_oTexts{{zVH_TEXT_MAIN_DEFAULT_PLAYER_NAME, "Player"}};
  // Declared before the scene, so it is destroyed after the HUD manager whose layers were made in
  // it.
  std::unique_ptr<zCUIWindow> m_pRoot{zNewUIWindow()};
  zCVhGameScene m_oScene;
  zCRecordingSoundLibrary m_oSounds;
  static constexpr zSTimePair kZero{0.0f, 0.0f};
};

// The enum values index zVhMenuKeys, so an entry added or moved on one side alone would give the
// later texts the wrong key. The comparison is exact: "Profil" without an e is part of three of
// the keys.
TEST(zVhMenuTexts, TheMenuTextIndexesNameTheirKeys) {
  const std::pair<zEVhMenuText, const char*> cases[] = {
      {zVH_TEXT_COMMON_CLOSE, "Common_Close"},
      {zVH_TEXT_COMMON_OK, "Common_Ok"},
      {zVH_TEXT_COMMON_CANCEL, "Common_Cancel"},
      {zVH_TEXT_MAIN_PLAY, "Main_Play"},
      {zVH_TEXT_MAIN_PLAYER, "Main_Player"},
      {zVH_TEXT_MAIN_QUIT, "Main_Quit"},
      {zVH_TEXT_MAIN_CREDITS, "Main_Credits"},
      {zVH_TEXT_MAIN_CREATE_PLAYER, "Main_CreatePlayer"},
      {zVH_TEXT_MAIN_DEFAULT_PLAYER_NAME, "Main_DefaultPlayerName"},
      {zVH_TEXT_MAIN_CREATE, "Main_Create"},
      {zVH_TEXT_MAIN_SELECT_PLAYER, "Main_SelectPlayer"},
      {zVH_TEXT_MAIN_RESTART, "Main_Restart"},
      {zVH_TEXT_MAIN_DELETE_PROFILE_TITLE, "Main_DeleteProfilTitle"},
      {zVH_TEXT_MAIN_DELETE_PROFILE_TEXT, "Main_DeleteProfilText"},
      {zVH_TEXT_MAIN_SELECTED_PROFILE, "Main_SelectedProfil"},
  };
  for (auto [index, key] : cases) EXPECT_TRUE(zVhMenuKeys[index] == zCStringView::FromSz(key)) << key;
}

TEST_F(zVhMenuPanels, TheMessagePanelFadesInOverItsMaskAndAnswers) {
  // Both rounds open the same kind of panel; the first accepts it and the second refuses it.
  for (const bool bOk : {true, false}) {
    SCOPED_TRACE(bOk);
    zCVhMessageGs message;
    message.m_pGameScene = &m_oScene;
    message.m_sTitle = "Delete?"_zl;
    message.m_sText = "Ann goes."_zl;
    // Set beforehand to show that OnActivate clears it: an answer left from an earlier use must
    // not count as a confirmation.
    message.m_bConfirmed = 1;
    message.OnActivate(&kZero);
    EXPECT_FALSE(message.m_bConfirmed);
    ASSERT_NE(message.m_pPanel, nullptr);
    // Drawn above its siblings, and fading in.
    EXPECT_EQ(message.m_pPanel->m_pParent, FrontLayer());
    EXPECT_EQ(FrontLayer()->m_oChildren.m_pLast, message.m_pPanel);
    EXPECT_FLOAT_EQ(message.m_pPanel->m_fFadeDuration, 0.2f);
    EXPECT_TRUE(message.m_pPanel->m_bVisible);

    const std::vector<zCUIWindow*> children = PanelChildren(message.m_pPanel);
    // In creation order these are the title, the text, the button that confirms and the button
    // that refuses; the indexes below rest on that order.
    ASSERT_EQ(children.size(), 4u);
    EXPECT_EQ(Text(children[0]->GetTitleRef()), "Delete?");
    EXPECT_EQ(Text(children[1]->GetTitleRef()), "Ann goes.");
    // (64, 376) and (64, 472) at 0.75; 512 x 96 truncates to 384 x 72.
    EXPECT_EQ(children[2]->m_oRect.m_i2TopLeft, zCInt2(48, 282));
    EXPECT_EQ(children[3]->m_oRect.m_i2TopLeft, zCInt2(48, 354));
    EXPECT_EQ(children[3]->m_oRect.m_i2Size, zCInt2(384, 72));

    GiveSounds(message.m_pPanel);
    // The cast is unchecked and relies on children 2 and 3 being buttons. Either one ends the
    // state, and just the first sets m_bConfirmed.
    static_cast<zCVhButton*>(children[bOk ? 2 : 3])->Click();
    EXPECT_EQ(bool(message.m_bConfirmed), bOk);
    EXPECT_TRUE(message.m_bDone);
    message.OnDeactivate(&kZero);
    // Deactivation removes the panel from the layer and clears the pointer, so the next round
    // starts with an empty front layer.
    EXPECT_EQ(message.m_pPanel, nullptr);
    EXPECT_FALSE(FrontLayer()->HasChildren());
  }
}

TEST_F(zVhMenuPanels, TheNamePanelAppliesTheRuleOneChangeAtATime) {
  zCVhPlayer ann;
  ann.SetName("Ann"_zl);
  zCTArray<zCVhPlayer*> profiles;
  // The array holds a pointer to a player on the stack, so the prompt may read the names but must
  // not delete the entries.
  profiles.Append(&ann);
  zCVhGetPlayerNameGs prompt;
  prompt.m_pGameScene = &m_oScene;
  prompt.m_pProfiles = &profiles;
  prompt.OnActivate(&kZero);
  ASSERT_NE(prompt.m_pNameField, nullptr);
  ASSERT_NE(prompt.m_pCreateButton, nullptr);
  // 466 x 0.75 is 349.5: an exact half rounds down.
  EXPECT_EQ(prompt.m_pCreateButton->m_oRect.m_i2TopLeft, zCInt2(46, 349));
  EXPECT_EQ(prompt.m_pNameField->m_oRect.m_i2TopLeft, zCInt2(126, 264));

  // One change cuts the name to 12 characters or removes a single forbidden byte. "ab/cd?ef" first
  // loses its slash and keeps the question mark, so creating stays disabled until the next change
  // takes that out too. Bytes count, not letters: the two bytes of an accented e need two changes.
  // Space, hyphen, underscore, dot, "!" and "#" are allowed. An empty name and the name of an
  // existing profile are left as typed but cannot be created; "Anna" can, because the whole name
  // is compared.
  struct {
    const char* typed;  // the field's text after the player's change
    const char* shown;  // after the rule
    bool bCreate;
  } steps[] = {
      {"abcdefghijklmno", "abcdefghijkl", true},
      {"ab/cd?ef", "abcd?ef", false},
      {"abcd?ef", "abcdef", true},
      {"\xc3\xa9", "\xa9", false},
      {"\xa9", "", false},
      {"..//x", "../x", false},
      {"a b-c_d.e!#", "a b-c_d.e!#", true},
      {"", "", false},
      {"Ann", "Ann", false},
      {"Anna", "Anna", true},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.typed);
    prompt.m_pNameField->SetTitle(zCStringView::FromSz(step.typed));
    // SetTitle stands for the typing and NotifyChanged for the notice that follows it; the rule is
    // applied on that notice.
    prompt.m_pNameField->NotifyChanged();
    EXPECT_EQ(Text(prompt.m_pNameField->GetTitleRef()), step.shown);
    // The corrected text goes to both the field and m_sName, so the name handed on is the one the
    // player sees.
    EXPECT_EQ(Text(prompt.m_sName), step.shown);
    EXPECT_EQ(prompt.m_pCreateButton->IsDisabled(), !step.bCreate);
  }
  GiveSounds(prompt.m_pPanel);
  prompt.m_pCreateButton->Click();
  // The flag is true from activation on, so a click on the create button has to clear it.
  EXPECT_FALSE(prompt.m_bCancelled);
  EXPECT_TRUE(prompt.m_bDone);
  prompt.OnDeactivate(&kZero);
  EXPECT_FALSE(FrontLayer()->HasChildren());
}

TEST_F(zVhMenuPanels, TheDefaultNameIsCheckedOnActivation) {
  zCVhPlayer ann;
  ann.SetName("Ann"_zl);
  zCTArray<zCVhPlayer*> profiles;
  profiles.Append(&ann);
  const struct {
    const char* defaultName;
    bool bCreate;
  } cases[] = {{"Ann", false}, {"Player", true}, {"Jo\xc3\xa9", false}, {"", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.defaultName);
    // Row 0 is the default player name, the one text of this fixture. The HUD manager holds the
    // same workbook object, so the new sentence is seen without taking the workbooks again,
    // provided it is set before OnActivate.
    m_oTexts.SetSentence(0, c.defaultName);
    zCVhGetPlayerNameGs prompt;
    prompt.m_pGameScene = &m_oScene;
    prompt.m_pProfiles = &profiles;
    prompt.OnActivate(&kZero);
    EXPECT_TRUE(prompt.m_bCancelled);
    // Activation checks the default name but does not correct it: the accented one is shown whole,
    // with the create button disabled.
    EXPECT_EQ(Text(prompt.m_pNameField->GetTitleRef()), c.defaultName);
    EXPECT_EQ(prompt.m_pCreateButton->IsDisabled(), !c.bCreate);
    // The close button cancels.
    GiveSounds(prompt.m_pPanel);
    // Child 3 in creation order is the close button. It leaves m_bCancelled as activation set it
    // and ends the state.
    static_cast<zCVhButton*>(PanelChildren(prompt.m_pPanel)[3])->Click();
    EXPECT_TRUE(prompt.m_bCancelled);
    EXPECT_TRUE(prompt.m_bDone);
    prompt.OnDeactivate(&kZero);
  }
}

}  // namespace
