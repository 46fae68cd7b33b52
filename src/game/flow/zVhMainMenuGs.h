#pragma once
// The main menu state: shows the menu over the menu's levels, keeps the player profiles, opens the
// profile prompt, the deletion message and the credits over itself, and starts the campaign with
// the selected profile. Closing it ends the program (the root closes after it).

#include "common/core/zArray.h"
#include "common/files/zResource.h"
#include "engine/app/zGameState.h"
#include "engine/game/zGameScene.h"
#include "game/flow/zVhBackGroundSwapGo.h"
#include "game/flow/zVhLoadingScreen.h"

class zCUIButton;
class zCUIWindow;
class zCVhGameScene;
class zCVhPlayer;
struct zSUIActionEvent;

class zCVhMainMenuGs : public zIGameState, public zIVhSwapperSlots {
  Z_REFLECT_OBJECT(zCVhMainMenuGs, zIGameState, 0x2fa8435, concrete)

 public:
  // The background turns this fast, in radians per second.
  static constexpr zFloat kBackdropSpin = 0.1f;
  // The backdrop's fixed tilt, handed to zVhSetBackdropRotation.
  static constexpr zFloat kBackdropTilt = 1.0471976f;

  // The loading screen's routine starts the campaign.
  zCVhMainMenuGs();
  ~zCVhMainMenuGs() override;

  // The game scene, the menu level, the background level in the menu's own scene, the panel, the
  // music and the main phase.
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

  void MainPhase(zUInt32 uEvent, const zSTimePair* pTime);
  void WaitPhase(zUInt32 uEvent, const zSTimePair* pTime);
  void CreditsPhase(zUInt32 uEvent, const zSTimePair* pTime);

  // Button callbacks.
  void OpenCredits();
  void OpenGetPlayerName();
  void OnPlayClicked() { m_bPlayRequest = 1; }
  void RequestClose() { m_bDone = 1; }
  // The deletion message for the profile; it is deleted when the message closes confirmed.
  void OpenDeleteMessage(zInt32 iIndex);

  // The loading screen's routine: the campaign with the selected profile, the local settings saved
  // with its name as the last player.
  void StartCampaign(const zSTimePair* pTime);

  // The profile list.
  void SelectProfile(zInt32 iIndex);
  // A new profile of that name, saved, listed and selected.
  void CreatePlayer(const zCStringView& name);
  // The profile's file deleted, the profile gone from the list; the first profile selected, or
  // none (-1) when the list is empty.
  void DeletePlayer(zInt32 iIndex);
  zUInt32 GetProfileCount() const { return m_apProfiles.GetCount(); }
  zCVhPlayer* GetProfile(zInt32 iIndex) const;
  zInt32 GetSelectedProfile() const { return m_iSelectedProfile; }

  zCVhGameScene* m_pGameScene = nullptr;
  zCResourceRefPath m_rMenuLevel;
  zCGameScene m_oScene;  // the menu's background
  zCResourceRefPath m_rBackLevel;
  zUInt8 m_abFlags[10] = {};
  zFloat m_fRotation = 0.0f;
  zCVhBackGroundSwapGo* m_pSwapper = nullptr;
  zCUIWindow* m_apPanels[2] = {};  // owned
  zCTArray<zCVhPlayer*> m_apProfiles;  // owned
  zCTArray<zCUIButton*> m_apProfileButtons;
  zCTArray<zCUIButton*> m_apDeleteButtons;
  zInt32 m_iSelectedProfile = -1;
  zInt32 m_iPendingDeletion = -1;
  zUInt8 m_bPlayRequest = 0;
  zCVhLoadingScreen m_oLoadingScreen;

 private:
  // The stand-in panel's buttons.
  void OnPlayButton(zSUIActionEvent*) { OnPlayClicked(); }
  void OnNewProfileButton(zSUIActionEvent*) { OpenGetPlayerName(); }
  void OnDeleteButton(zSUIActionEvent*);
  void OnCreditsButton(zSUIActionEvent*) { OpenCredits(); }
  void OnQuitButton(zSUIActionEvent*) { RequestClose(); }

  void BuildStandInPanel();
  void ShowPanels(bool bShow);
  // The menu's levels: the menu level in the game scene, the background in the menu's own scene,
  // which the back layer shows.
  void LoadLevels();
  void UnloadLevels();
  void PlayMenuMusic(bool bPlay);
  void PlaceBackCamera();
};
