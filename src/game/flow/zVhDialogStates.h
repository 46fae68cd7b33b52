#pragma once
// The small states the main menu and the run push over themselves: the profile-name prompt, the
// yes/no message and the credits. Each closes itself; the state below reads its outcome in its
// child-closing hook, while the closing state is still linked.

#include "common/core/zArray.h"
#include "common/core/zString.h"
#include "common/files/zResource.h"
#include "engine/app/zGameState.h"

class zCUIEdit;
class zCUIWindow;
class zCVhButton;
class zCVhGameScene;
class zCVhGameUiManager;
class zCVhMainMenuGs;
class zCVhPlayer;
class zCVhScrollPanel;
struct zSUIActionEvent;
struct zSUIDrawEvent;
struct zSUIEvent;

// Whether the key went down in this frame's poll (false without an input module).
bool zVhKeyWentDown(zInt32 iKey);

class zCVhGetPlayerNameGs : public zIGameState {
  Z_REFLECT_OBJECT(zCVhGetPlayerNameGs, zIGameState, 0x4711c4, concrete)
  static constexpr const char* kReflectLabel = "Vh Get Player Name Gs";

 public:
  ~zCVhGetPlayerNameGs() override;

  // The default name, the mask and the panel; Create stays disabled while the default name may not
  // be created.
  void OnActivate(const zSTimePair* pTime) override;
  void OnDeactivate(const zSTimePair* pTime) override;
  // Escape cancels.
  void Update(const zSTimePair* pTime) override;
  // The create path: the typed name is kept and the menu makes the profile.
  void Confirm();

  // The mask with the panel in "FrontLayer"; the name field shows the typed name.
  void BuildPanel(zCVhGameUiManager& hud);
  // The name field's change listener: the typed-name rule (zVhCorrectTypedName), then Create is
  // enabled only for a name that may be created.
  void OnNameEdited(zSUIActionEvent* pEvent);
  // The name field's drawing: selection, blinking caret by the game scene's time, text.
  void DrawNameField(zSUIDrawEvent* pEvent);
  void OnCancelClicked(zSUIEvent*);
  void OnCreateClicked(zSUIEvent*) { Confirm(); }

  zCVhMainMenuGs* m_pMainMenu = nullptr;
  // The owning menu's profiles, whose names the typed name may not repeat (set with the menu).
  const zCTArray<zCVhPlayer*>* m_pProfiles = nullptr;
  // Starts raised, so that every way out except Confirm creates nothing.
  zUInt8 m_bCancelled = 1;
  zCString m_sName;
  zCUIWindow* m_pPanel = nullptr;  // the mask, owned; the panel is its child
  zCVhGameScene* m_pGameScene = nullptr;
  zCResourceHandle m_hFrameTexture;
  zCUIEdit* m_pNameField = nullptr;
  zCVhButton* m_pCreateButton = nullptr;

 private:
  void UpdateCreateButton();
};

class zCVhMessageGs : public zIGameState {
  Z_REFLECT_OBJECT(zCVhMessageGs, zIGameState, 0x470a58, concrete)
  static constexpr const char* kReflectLabel = "Vh Message Gs";

 public:
  ~zCVhMessageGs() override;

  // The mask and the panel; the answer starts as no.
  void OnActivate(const zSTimePair* pTime) override;
  void OnDeactivate(const zSTimePair* pTime) override;
  // Escape answers no.
  void Update(const zSTimePair* pTime) override;
  void Answer(bool bConfirmed);

  // The mask with the panel in "FrontLayer": title, text, OK and Cancel.
  void BuildPanel(zCVhGameUiManager& hud);
  void OnOkClicked(zSUIEvent*) { Answer(true); }
  void OnCancelClicked(zSUIEvent*) { Answer(false); }

  zUInt8 m_bConfirmed = 0;
  zCString m_sTitle;
  zCString m_sText;
  zCUIWindow* m_pPanel = nullptr;  // the mask, owned; the panel is its child
  zCVhGameScene* m_pGameScene = nullptr;
};

class zCVhCreditsGs : public zIGameState {
  Z_REFLECT_OBJECT(zCVhCreditsGs, zIGameState, 0x46f414, concrete)
  static constexpr const char* kReflectLabel = "Vh Message Gs";

 public:
  // The scroll speeds, in wholes of the credits per second.
  static constexpr zFloat kScrollRate = 0.01f;
  static constexpr zFloat kFastScrollRate = 0.1f;  // while Space is held
  // The windows the state owns, by slot.
  enum : zUInt32 { kTitlePanel = 0, kMaskPanel = 1, kClosePanel = 2 };

  ~zCVhCreditsGs() override;

  // The screen, on the root's scene unless the pusher gave one.
  void OnActivate(const zSTimePair* pTime) override;
  void OnDeactivate(const zSTimePair* pTime) override;
  // Scrolls; closes on Escape or at the end.
  void Update(const zSTimePair* pTime) override;

  // The title, the mask holding the scrolling column of credits and the close button, in
  // "MidLayer"; nothing without the layer.
  void BuildScreen(zCVhGameUiManager& hud);
  // The column of credits in the content window, from the running position 400; answers the final
  // position, in pixels.
  static zInt32 BuildColumn(zCVhGameUiManager& hud, zCUIWindow* pContent);
  void OnCloseClicked(zSUIEvent*) { m_bDone = 1; }

  zCUIWindow* m_apPanels[3] = {};  // owned: the title, the mask (with the column), the close button
  zCVhScrollPanel* m_pScrollWindow = nullptr;  // in the mask
  zFloat m_fScrollPosition = 0.0f;             // 0 top to 1 end
  zCVhGameScene* m_pGameScene = nullptr;
};
