#pragma once
// The run's message boxes: in-game dialogue lines with a portrait, story panels and floating
// messages near the top of the screen. In-game and story boxes share the dialogue channel, floating
// ones have their own; each channel shows at most one box at a time, the oldest whose start delay
// has run out. A shown box stays for its display time (with a voice: until the voice has played
// and the speech pauses have passed), or until the player closes it, then fades out for 0.2 s and
// is deleted at the end of the manager's update. The manager also keeps the subtitles' durations
// the crew waits for.

#include "common/core/zArray.h"
#include "common/core/zFrameUpdater.h"
#include "common/core/zString.h"
#include "common/files/zResource.h"
#include "common/reflection/zReflect.h"
#include "engine/audio/zSound.h"
#include "engine/game/zMemberCallback.h"
#include "engine/render/zTexture.h"
#include "engine/ui/zUIWindow.h"
#include "game/records/zVhSoundOwner.h"

class zCVhButton;
class zCVhGameUiManager;
class zCVhMessageBoxManager;
class zCVhWindowLayer;
class zIVhHudRun;

// One raised message. The raiser sets what happens when it closes, the voice it holds and where its
// more button leads.
class zCVhMessageBox {
  // A plain reflected class: the manager makes and owns it.
  Z_REFLECT(zCVhMessageBox, zCNullClass, 0x2938755, concrete)

 public:
  enum : zInt32 { kInGame = 0, kStory = 1, kFloating = 2 };
  // Seconds of the panel's fade in and out.
  static constexpr zFloat kFadeTime = 0.2f;

  // The display label.
  static void StaticConstructor(zCMetaClass* meta);

  zCVhMessageBox() = default;
  zCVhMessageBox(const zCVhMessageBox&) = delete;
  zCVhMessageBox& operator=(const zCVhMessageBox&) = delete;
  // The panel (with its widgets) goes with the box; a playing voice stops.
  virtual ~zCVhMessageBox();

  // On its channel: in-game and story messages share one.
  bool IsFloating() const { return m_iKind == kFloating; }
  // The box becomes visible: the panel fades in, the opening sound plays unless silent, and with a
  // voice the display time holds the pause before the voice.
  void Show();
  // The panel fades out, the close callback is told and a voice stops: once, however often asked.
  void Close();
  // The frame of the box: its start delay, its display time and voice, and its fade after closing
  // (at the end of which it joins the manager's deletion list).
  void Update(const zSTimePair& time);
  // The more button: the more listener (when bound) with the help index, then Close.
  void OnMoreClicked(zSUIEvent* pEvent);
  void OnCloseClicked(zSUIEvent*) { Close(); }
  // A left or right button going down on the in-game panel closes it.
  void OnPanelMouse(zSUIEvent* pEvent);
  // The voice, when it plays, stops; the box then counts it as not playing.
  void StopVoice();
  // Shown and not closing: what the panel's visibility says when there is a panel.
  bool IsVisible() const { return m_bVisible; }

  zIVhHudRun* m_pRunManager = nullptr;
  zCVhMessageBoxManager* m_pManager = nullptr;
  zInt32 m_iKind = kInGame;
  zCTResourceRef<zCTexture> m_rPicture;
  zCString m_sSpeaker;
  zCString m_sText;
  bool m_bMoreButton = false;
  // Counts down while shown; with a voice it holds the speech pauses instead.
  zFloat m_fDisplayTime = 0.0f;
  zFloat m_fStartDelay = 0.0f;
  bool m_bSilent = false;
  // Shown once as its channel's current box; closing once closed.
  bool m_bShown = false;
  bool m_bClosing = false;
  zFloat m_fFadeTimeLeft = 0.0f;
  // The voice the box holds a use of, set by the raiser; the handle of its playback.
  zCTResourceRef<zCSound> m_rVoice;
  zCVhSoundOwner m_oVoice;
  // Called with m_pClosedArgument when the box closes.
  zCMemberCallback m_oOnClosed;
  const void* m_pClosedArgument = nullptr;
  // Called with a pointer to m_iHelpIndex when the more button is pressed; unbound: the button
  // leads nowhere. The more button's window id is the help index.
  zCMemberCallback m_oMore;
  zInt32 m_iHelpIndex = -1;
  // The box's window in the HUD's front layer (none without a HUD), and its buttons.
  zCVhWindowLayer* m_pPanel = nullptr;
  zCVhButton* m_pCloseButton = nullptr;
  zCVhButton* m_pMoreButton = nullptr;

 private:
  friend class zCVhMessageBoxManager;
  void StartVoice();
  bool VoiceFinished() const;

  bool m_bVisible = false;
  bool m_bVoicePlaying = false;
  // Set when the box joins the deletion list, so that a box put there twice (cut away while it
  // fades) is destroyed once.
  bool m_bQueuedForDeletion = false;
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

  // A subtitle shown for the duration, in seconds: the crew stays silent meanwhile.
  void Show(zFloat fDuration) { m_afRemaining.Append(fDuration); }
  // A text-only floating line of a cinematic, kept as its text for the duration.
  void AddFloatingMessage(const zCString& text, zFloat fDuration);

  // Raised messages: each builds its hidden panel in the HUD's front layer (when there is a HUD),
  // waits for its delay and for its channel, then shows for its display time. With cut previous,
  // the boxes waiting on the channel go unseen and the shown one closes.
  zCVhMessageBox* AddInGameMessage(const zCTResourceRef<zCTexture>& picture, const zCString& speaker,
                                   const zCString& text, zFloat fDisplayTime, zFloat fStartDelay, bool bCutPrevious,
                                   bool bSilent);
  zCVhMessageBox* AddStoryMessage(const zCString& text, zFloat fDisplayTime, zFloat fStartDelay, bool bCutPrevious,
                                  bool bSilent);
  zCVhMessageBox* AddFloatingMessage(const zCTResourceRef<zCTexture>& picture, const zCString& text, bool bMoreButton,
                                     zFloat fDisplayTime, zFloat fStartDelay, bool bCutPrevious, bool bSilent);

  // The frame: every box goes while the play is suppressed; each channel's current box is given up
  // once closing, the oldest ready box is shown, every box is updated, and the boxes whose fade has
  // ended are destroyed.
  void Update(const zSTimePair& time);
  // Every box goes, shown, waiting or fading, without telling its close callback.
  void Clear();
  // The box leaves its channel (and the deletion list) and is destroyed with its panel.
  void DestroyBox(zCVhMessageBox* pBox);
  // Put on the deletion list once; destroyed at the end of the update.
  void QueueForDeletion(zCVhMessageBox& box);

  // Shown boxes the crew waits for: the subtitles and the dialogue channel's current box.
  zUInt32 GetShownCount() const;
  // The raised boxes of both channels, oldest first, waiting, shown or fading.
  const zCTArray<zCVhMessageBox*>& GetBoxes() const { return m_apBoxes; }
  // The shown box of the channel (floating or dialogue) while it is not closing, or null.
  zCVhMessageBox* GetCurrentBox(bool bFloating) const;

  zIVhHudRun* m_pRunManager = nullptr;
  // The HUD whose front layer holds the panels; none: the boxes have no window.
  zCVhGameUiManager* m_pHudManager = nullptr;

 private:
  zCVhMessageBox* Raise(zInt32 iKind, const zCString& text, zFloat fDisplayTime, zFloat fStartDelay, bool bCutPrevious,
                        bool bSilent);
  // The box's panel (hidden) in the front layer, placed with its top at the unit height, centred.
  void AttachPanel(zCVhMessageBox& box, zCVhWindowLayer* pPanel, zFloat fTop);

  zCTArray<zFloat> m_afRemaining;
  zCTArray<zCString> m_asFloatingTexts;
  zCTArray<zFloat> m_afFloatingRemaining;
  // Both channels in raise order: a box's kind says its channel.
  zCTArray<zCVhMessageBox*> m_apBoxes;
  zCVhMessageBox* m_apCurrent[2] = {};
  zCTArray<zCVhMessageBox*> m_apDeletion;
};

// The receiver of a box's more button: the run state, which stands above the HUD and opens its help
// book or its logbook at the index the button hands it (a zInt32).
class zIVhMoreTarget {
 public:
  virtual ~zIVhMoreTarget() = default;
  virtual void OnMessageMore(const void* pHelpIndex) = 0;
  virtual void OnLogbookMore(const void* pEntry) = 0;
  virtual void OnThreatMore(const void* pKind) = 0;
  virtual void OnCargoMore(const void* pKind) = 0;
};

// The receiver of a help tip's more button while no run is on top: the campaign state, which opens
// its help book at the page the button hands it (a zInt32).
class zIVhHelpTipTarget {
 public:
  virtual ~zIVhHelpTipTarget() = default;
  virtual void OnHelpTipMore(const void* pPage) = 0;
};

// Where a box's more button leads: the button's window id and the index handed to the run state's
// opener become the page or entry; the opener is bound only while the run state is the game's top
// state (elsewhere the button just closes the box).
void zVhLeadToHelpPage(zCVhMessageBox& box, const zIVhHudRun& run, zInt32 iPage);
void zVhLeadToLogbookEntry(zCVhMessageBox& box, const zIVhHudRun& run, zInt32 iEntry);
// The logbook's threat category at the run-entity kind.
void zVhLeadToThreatEntry(zCVhMessageBox& box, const zIVhHudRun& run, zInt32 iKind);
// The logbook's cargo category at the hex kind.
void zVhLeadToCargoEntry(zCVhMessageBox& box, const zIVhHudRun& run, zInt32 iKind);

// The panels, built hidden and without parent: the window layer with its background and widgets.
zCVhWindowLayer* zVhBuildInGameMessagePanel(zCVhMessageBox& box, zCVhGameUiManager& hud);
zCVhWindowLayer* zVhBuildStoryMessagePanel(zCVhMessageBox& box, zCVhGameUiManager& hud);
zCVhWindowLayer* zVhBuildFloatingMessagePanel(zCVhMessageBox& box, zCVhGameUiManager& hud);

// The raising functions under the names the game's callers use.
inline zCVhMessageBox* zVhAddInGameMessage(zCVhMessageBoxManager& manager, const zCTResourceRef<zCTexture>& portrait,
                                           const zCString& speaker, const zCString& text, zFloat fDisplayTime,
                                           zFloat fStartDelay, bool bCutPrevious, bool bSilent) {
  return manager.AddInGameMessage(portrait, speaker, text, fDisplayTime, fStartDelay, bCutPrevious, bSilent);
}
inline zCVhMessageBox* zVhAddStoryMessage(zCVhMessageBoxManager& manager, const zCString& text, zFloat fDisplayTime,
                                          zFloat fStartDelay, bool bCutPrevious, bool bSilent) {
  return manager.AddStoryMessage(text, fDisplayTime, fStartDelay, bCutPrevious, bSilent);
}
inline zCVhMessageBox* zVhAddFloatingMessage(zCVhMessageBoxManager& manager, const zCTResourceRef<zCTexture>& portrait,
                                             const zCString& text, bool bMoreButton, zFloat fDisplayTime,
                                             zFloat fStartDelay, bool bCutPrevious, bool bSilent) {
  return manager.AddFloatingMessage(portrait, text, bMoreButton, fDisplayTime, fStartDelay, bCutPrevious, bSilent);
}
