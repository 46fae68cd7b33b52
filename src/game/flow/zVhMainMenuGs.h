#pragma once
// The main menu state: shows the menu over the menu's levels, keeps the player profiles, opens the
// profile prompt, the deletion message and the credits over itself, and starts the campaign with
// the selected profile. Closing it ends the program (the root closes after it). Its windows and
// profile list are built in zVhMainMenuScreen.cpp.

#include "common/core/zArray.h"
#include "common/files/zResource.h"
#include "engine/app/zGameState.h"
#include "engine/game/zGameScene.h"
#include "game/flow/zVhBackGroundSwapGo.h"
#include "game/flow/zVhLoadingScreen.h"

class zCUILabel;
class zCUIPicture;
class zCUIWindow;
class zCVhBoard;
class zCVhButton;
class zCVhGameScene;
class zCVhGameUiManager;
class zCVhPlayer;
class zCVhPlayerButton;
class zCVhScrollPanel;
struct zSUIEvent;

class zCVhMainMenuGs : public zIGameState, public zIVhSwapperSlots {
  Z_REFLECT_OBJECT(zCVhMainMenuGs, zIGameState, 0x2fa8435, concrete)
  static constexpr const char* kReflectLabel = "Vh Main menu";

 public:
  // The background turns this fast, in radians per second.
  static constexpr zFloat kBackdropSpin = 0.1f;
  // The backdrop's fixed tilt, handed to zVhSetBackdropRotation.
  static constexpr zFloat kBackdropTilt = 1.0471976f;

  // The loading screen's routine starts the campaign.
  zCVhMainMenuGs();
  ~zCVhMainMenuGs() override;

  // The game scene, the menu level, the background level in the menu's own scene, the screen, the
  // profiles found on disk, the music and the main phase.
  void OnActivate(const zSTimePair* pTime) override;
  void OnDeactivate(const zSTimePair* pTime) override;
  // Reads the outcome of a closing prompt, message or credits state, while it is still linked.
  void OnPoppingChild(const zSTimePair* pTime) override;
  // The campaign gone: back to the main phase.
  void OnChildPopped(const zSTimePair* pTime) override;
  void Update(const zSTimePair* pTime) override;

  // zIVhSwapperSlots: the menu keeps only the background's swapper.
  bool IsRunState() const override { return false; }
  void SetSwapper(zCVhBackGroundSwapGo* pSwapper, bool bFront) override;

  // The main panel; asks for a name while no profile is selected, and plays on request.
  void MainPhase(zUInt32 uEvent, const zSTimePair* pTime);
  // The profile panel, once the main panel has slid out.
  void ProfilesPhase(zUInt32 uEvent, const zSTimePair* pTime);
  // The play sequence: the menu hidden and its levels put away behind the loading screen, which
  // starts the campaign; all of it back when the campaign has closed.
  void WaitPhase(zUInt32 uEvent, const zSTimePair* pTime);
  void CreditsPhase(zUInt32 uEvent, const zSTimePair* pTime);

  // Button callbacks.
  void OpenCredits();
  void OpenGetPlayerName();
  void OnPlayClicked() { m_bPlayRequest = 1; }
  void RequestClose() { m_bDone = 1; }
  void OnPlayButton(zSUIEvent*) { OnPlayClicked(); }
  void OnPlayerClicked(zSUIEvent*);
  void OnQuitButton(zSUIEvent*) { RequestClose(); }
  void OnCreditsButton(zSUIEvent*) { OpenCredits(); }
  void OnCloseProfilesClicked(zSUIEvent*);
  void OnCreateButton(zSUIEvent*) { OpenGetPlayerName(); }
  // Selects the button's profile and goes back to the main panel.
  void OnProfileClicked(zSUIEvent* pEvent);
  void OnDeleteProfileClicked(zSUIEvent* pEvent);
  // The deletion message for the profile; it is deleted when the message closes confirmed.
  void OpenDeleteMessage(zInt32 iIndex);

  // The loading screen's routine: the campaign with the selected profile, the local settings saved
  // with its name as the last player.
  void StartCampaign(const zSTimePair* pTime);

  // The screen: the title, the main panel with its labels and buttons and the credits button in
  // "MidLayer", the profile panel in "FrontLayer"; nothing without the HUD's layers.
  void BuildScreen();
  void BuildProfilePanel();
  void DestroyScreen();

  // The profile list.
  // The player folder's profiles (zVhLoadProfiles), each with its buttons, the last player selected.
  void ListProfiles();
  // The buttons of the profile just appended, at its index; the list laid out again.
  void AddProfileButton(zCVhPlayer* pProfile);
  // Every row at its index, the create button under the last, the scroll content's size.
  void LayoutProfileList();
  // The labels show the profile's name, reputation and credits, and Play is enabled; below 0 (or
  // past the list) "Main_SelectPlayer", "-" and "-", and Play is disabled.
  void SelectProfile(zInt32 iIndex);
  // A new profile of that name, saved, listed and selected.
  void CreatePlayer(const zCStringView& name);
  // The profile's file deleted, the profile and its buttons gone from the list; the first profile
  // selected, or none (-1) when the list is empty.
  void DeletePlayer(zInt32 iIndex);
  zCVhPlayer* GetProfile(zInt32 iIndex) const;

  zCVhGameScene* m_pGameScene = nullptr;
  zCResourceRefPath m_rMenuLevel;
  zCGameScene m_oScene;  // the menu's background
  zCResourceRefPath m_rBackLevel;
  zUInt8 m_abFlags[10] = {};
  zFloat m_fRotation = 0.0f;
  zCVhBackGroundSwapGo* m_pSwapper = nullptr;
  // The screen's top windows are owned; the others are their children.
  zCUIPicture* m_pTitle = nullptr;
  zCVhBoard* m_pMainPanel = nullptr;
  zCVhBoard* m_pProfilePanel = nullptr;
  zCVhButton* m_pCreditsButton = nullptr;
  zCUILabel* m_pNameLabel = nullptr;
  zCUILabel* m_pReputationLabel = nullptr;
  zCUILabel* m_pCreditLabel = nullptr;
  zCVhButton* m_pPlayButton = nullptr;
  zCVhButton* m_pPlayerButton = nullptr;
  zCVhButton* m_pQuitButton = nullptr;
  zCVhScrollPanel* m_pProfileScroll = nullptr;
  zCVhButton* m_pCreateButton = nullptr;
  zCResourceHandle m_hProfilePanelTexture;
  zCTArray<zCVhPlayer*> m_apProfiles;  // owned
  zCTArray<zCVhPlayerButton*> m_apProfileButtons;
  zCTArray<zCVhButton*> m_apDeleteButtons;
  zInt32 m_iSelectedProfile = -1;
  zInt32 m_iPendingDeletion = -1;
  zUInt8 m_bPlayRequest = 0;
  zCVhLoadingScreen m_oLoadingScreen;

 private:
  zCVhGameUiManager* GetHud() const;
  // A board of the layer with the door sounds, resting at the layer's right edge at the height's
  // fraction, sliding out to the right.
  zCVhBoard* NewPanel(zCVhGameUiManager& hud, zCUIWindow* pLayer, const zCResourceHandle& background, zFloat fRestHeight,
                      bool bStartOpen);
  // Shows the screen again, or hides it at once with both panels at their hidden positions.
  void ShowScreen(bool bShow);
  // The menu's levels: the menu level in the game scene, the background in the menu's own scene,
  // which the back layer shows.
  void LoadLevels();
  void UnloadLevels();
  void PlayMenuMusic(bool bPlay);
  void PlaceBackCamera();
};
