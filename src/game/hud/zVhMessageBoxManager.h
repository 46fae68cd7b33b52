#pragma once
// The run's message boxes and subtitles. It keeps how long each shown box stays, which is what the
// run reads (the crew stays silent while a box is shown), and the message records raised by the
// run's track messages: in-game and story messages on the dialogue channel, floating messages on
// their own, one shown at a time on each channel. The boxes' windows join it with the HUD.

#include "common/core/zArray.h"
#include "common/core/zFrameUpdater.h"
#include "common/core/zString.h"
#include "common/files/zResource.h"
#include "common/reflection/zReflect.h"
#include "engine/audio/zSound.h"
#include "engine/game/zMemberCallback.h"
#include "engine/render/zTexture.h"

class zCUIWindow;
class zCVhGameUiManager;
class zCVhMessageBoxManager;
class zCVhRunManager;

// One raised message. The raiser sets what happens when it closes, the speech it holds and where
// its more button leads.
class zCVhMessageBox {
 public:
  enum : zInt32 { kInGame = 0, kStory = 1, kFloating = 2 };

  zCVhMessageBox() = default;
  zCVhMessageBox(const zCVhMessageBox&) = delete;
  zCVhMessageBox& operator=(const zCVhMessageBox&) = delete;
  // The panel goes with the box.
  virtual ~zCVhMessageBox();

  // On its channel: in-game and story messages share one.
  bool IsFloating() const { return m_iKind == kFloating; }
  // The more button pressed: the more listener (when bound) with the help index, then Close.
  void PressMore();
  // Closing: the panel hides and the close callback is told once.
  void Close();

  zCVhMessageBoxManager* m_pManager = nullptr;
  zInt32 m_iKind = kInGame;
  zCTResourceRef<zCTexture> m_rPicture;
  zCString m_sSpeaker;
  zCString m_sText;
  bool m_bMoreButton = false;
  zFloat m_fDisplayTime = 0.0f;
  zFloat m_fStartDelay = 0.0f;
  bool m_bSilent = false;
  // Shown as its channel's current box; closing once closed.
  bool m_bShown = false;
  bool m_bClosing = false;
  // The speech the box holds a use of.
  zCTResourceRef<zCSound> m_rVoice;
  // Called with m_pClosedArgument when the box closes.
  zCMemberCallback m_oOnClosed;
  const void* m_pClosedArgument = nullptr;
  // Called with a pointer to m_iHelpIndex when the more button is pressed; unbound: the button leads
  // nowhere.
  zCMemberCallback m_oMore;
  zInt32 m_iHelpIndex = -1;
  // The floating box's window in the HUD's front layer while it is shown; null for the others.
  zCUIWindow* m_pPanel = nullptr;
};

class zCVhMessageBoxManager {
  // A plain reflected class: its meta class answers for it, it asks no object.
  Z_REFLECT(zCVhMessageBoxManager, zCNullClass, 0x292049d, concrete)

 public:
  // The display label.
  static void StaticConstructor(zCMetaClass* meta);

  zCVhMessageBoxManager() = default;
  zCVhMessageBoxManager(const zCVhMessageBoxManager&) = delete;
  zCVhMessageBoxManager& operator=(const zCVhMessageBoxManager&) = delete;
  virtual ~zCVhMessageBoxManager();

  // A box shown for the duration, in seconds.
  void Show(zFloat fDuration) { m_afRemaining.Append(fDuration); }
  // A floating message on its own channel, kept as its text for the duration; the crew does not
  // wait for it.
  void AddFloatingMessage(const zCString& text, zFloat fDuration);

  // Raised messages: each waits for its delay and for its channel, then shows for its display time.
  // With cut previous, the boxes waiting on the channel go unseen and the shown one closes.
  zCVhMessageBox* AddInGameMessage(const zCTResourceRef<zCTexture>& picture, const zCString& speaker,
                                   const zCString& text, zFloat fDisplayTime, zFloat fStartDelay, bool bCutPrevious,
                                   bool bSilent);
  zCVhMessageBox* AddStoryMessage(const zCString& text, zFloat fDisplayTime, zFloat fStartDelay, bool bCutPrevious,
                                  bool bSilent);
  zCVhMessageBox* AddFloatingMessage(const zCTResourceRef<zCTexture>& picture, const zCString& text, bool bMoreButton,
                                     zFloat fDisplayTime, zFloat fStartDelay, bool bCutPrevious, bool bSilent);

  // Boxes whose time ran out go.
  void Update(const zSTimePair& time);
  // Every box goes, shown or waiting, without telling its close callback.
  void Clear();
  // Shown boxes the crew waits for: the timed ones and the dialogue channel's current box.
  zUInt32 GetShownCount() const;
  const zCTArray<zCString>& GetFloatingTexts() const { return m_asFloatingTexts; }
  // The raised boxes, oldest first, waiting or shown.
  const zCTArray<zCVhMessageBox*>& GetBoxes() const { return m_apBoxes; }
  // The shown box of the channel (floating or dialogue), or null.
  zCVhMessageBox* GetCurrentBox(bool bFloating) const;

  zCVhRunManager* m_pRunManager = nullptr;
  // The HUD whose front layer shows the floating boxes; none: they show no window.
  zCVhGameUiManager* m_pHudManager = nullptr;

 private:
  // The box becomes its channel's shown box; a floating one gets its panel.
  void ShowBox(zCVhMessageBox& box);
  zCVhMessageBox* Raise(zInt32 iKind, const zCString& text, zFloat fDisplayTime, zFloat fStartDelay, bool bCutPrevious,
                        bool bSilent);
  void DestroyBox(zUInt32 uIndex);

  zCTArray<zFloat> m_afRemaining;
  zCTArray<zCString> m_asFloatingTexts;
  zCTArray<zFloat> m_afFloatingRemaining;
  zCTArray<zCVhMessageBox*> m_apBoxes;
};
