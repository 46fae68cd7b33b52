#pragma once
// The small states the main menu and the run push over themselves: the profile-name prompt, the
// yes/no message and the credits. Each closes itself; the state below reads its outcome in its
// child-closing hook, while the closing state is still linked.

#include "common/core/zString.h"
#include "engine/app/zGameState.h"

class zCUIWindow;
class zCVhMainMenuGs;
struct zSUIActionEvent;

// Whether the key went down in this frame's poll (false without an input module).
bool zVhKeyWentDown(zInt32 iKey);

class zCVhGetPlayerNameGs : public zIGameState {
  Z_REFLECT_OBJECT(zCVhGetPlayerNameGs, zIGameState, 0x4711c4, concrete)

 public:
  // The name a profile gets when nothing was typed.
  static constexpr zCStringView kDefaultName = zCStringView::Literal("Pilot");

  ~zCVhGetPlayerNameGs() override;

  // The panel.
  void OnActivate(const zSTimePair* pTime) override;
  void OnDeactivate(const zSTimePair* pTime) override;
  // Escape cancels.
  void Update(const zSTimePair* pTime) override;
  // The create path: the typed name is kept and the menu makes the profile.
  void Confirm();

  zCVhMainMenuGs* m_pMainMenu = nullptr;
  // Starts raised, so that every way out except Confirm creates nothing.
  zUInt8 m_bCancelled = 1;
  zCString m_sName;
  zCUIWindow* m_pPanel = nullptr;  // owned

 private:
  // The stand-in panel's buttons: create with the typed (or the default) name, or cancel.
  void OnCreateButton(zSUIActionEvent*);
  void OnCancelButton(zSUIActionEvent*) { m_bDone = 1; }
};

class zCVhMessageGs : public zIGameState {
  Z_REFLECT_OBJECT(zCVhMessageGs, zIGameState, 0x470a58, concrete)

 public:
  ~zCVhMessageGs() override;

  // The panel.
  void OnActivate(const zSTimePair* pTime) override;
  void OnDeactivate(const zSTimePair* pTime) override;
  // Escape answers no.
  void Update(const zSTimePair* pTime) override;
  void Answer(bool bConfirmed);

  zUInt8 m_bConfirmed = 0;
  zCString m_sTitle;
  zCString m_sText;
  zCUIWindow* m_pPanel = nullptr;  // owned

 private:
  void OnYesButton(zSUIActionEvent*) { Answer(true); }
  void OnNoButton(zSUIActionEvent*) { Answer(false); }
};

class zCVhCreditsGs : public zIGameState {
  Z_REFLECT_OBJECT(zCVhCreditsGs, zIGameState, 0x46f414, concrete)

 public:
  // The scroll speeds, in wholes of the credits per second.
  static constexpr zFloat kScrollRate = 0.01f;
  static constexpr zFloat kFastScrollRate = 0.1f;  // while Space is held

  ~zCVhCreditsGs() override;

  // The panel.
  void OnActivate(const zSTimePair* pTime) override;
  void OnDeactivate(const zSTimePair* pTime) override;
  // Scrolls; closes on Escape or at the end.
  void Update(const zSTimePair* pTime) override;

  zCUIWindow* m_apPanels[3] = {};  // owned
  zCUIWindow* m_pScrollWindow = nullptr;
  zFloat m_fScrollPosition = 0.0f;  // 0 top to 1 end

 private:
  void OnCloseButton(zSUIActionEvent*) { m_bDone = 1; }
};
