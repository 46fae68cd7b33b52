#pragma once
// The HUD manager: the one object through which the game's HUD reaches the screen, the cursor, the
// fonts and the texts. It holds the UI scale, the four window layers, the ten fonts chosen for the
// screen height, the five text workbooks with a key cache per key table, the hovered and selected
// ship hexes, the debug and corner labels and the flag that tells the run whether the pointer is
// over the HUD. The run manager embeds it and is read back only through zIVhHudRun.

#include "common/core/zArray.h"
#include "common/core/zCursor.h"
#include "common/core/zFrameUpdater.h"
#include "common/core/zString.h"
#include "common/files/zResource.h"
#include "common/math/zVec.h"
#include "common/reflection/zReflect.h"
#include "engine/render/zFont.h"
#include "engine/render/zTexture.h"
#include "game/hud/zVhGameTexts.h"
#include "game/hud/zVhWindowLayer.h"

class zCGameScene;
class zCGlWindow;
class zCTexture;
class zCUILabel;
class zCVh2dHandle;
class zCVhGameUiManager;
class zCVhHexMenu;
class zCVhEnergyIndicator;
class zCVhLibraryGo;
class zCVhOffscreenIndicator;
class zCVhPlayer;
class zCVhShipHex;
class zIVhSoundLibrary;

// The run the HUD is drawn for, as the HUD and its widgets read it: the run manager that embeds the
// HUD answers it and hands itself in at Load. Each answer is read when it is needed, never kept: the
// owner sets the library and the player after the run started.
class zIVhHudRun {
 public:
  virtual ~zIVhHudRun() = default;
  // The scene the run plays in, whose deferred calls take what the HUD must not do inside a frame;
  // null before the run started.
  virtual zCGameScene* GetHudScene() const = 0;
  // A scene marked without run (a menu's backdrop) gets no hex build menu.
  virtual bool IsSceneWithoutRun() const = 0;
  // The content library, and the same library as the player of the buttons' sounds; null until the
  // owner sets it.
  virtual zCVhLibraryGo* GetHudLibrary() const = 0;
  virtual zIVhSoundLibrary* GetHudSounds() const = 0;
  // The current player profile; null without one.
  virtual zCVhPlayer* GetHudPlayer() const = 0;
  // The HUD manager the run embeds: the cards and windows built for the run draw with its scale,
  // fonts and texts.
  virtual zCVhGameUiManager& GetHudManager() = 0;
  // Whether the run's play clears its message boxes every frame (a stretch without the console).
  virtual bool AreHudMessagesSuppressed() const = 0;
  // How long a spoken box waits before and after its voice; 0 without a library.
  virtual zFloat GetHudSpeechInDelay() const = 0;
  virtual zFloat GetHudSpeechOutDelay() const = 0;
  // Lets the selected hex go and fades the hex menu out. The menu's own widgets ask the run for it:
  // letting a hex go calls into the hex, which the HUD does not know.
  virtual void CloseHudHexMenu() = 0;
};

// What the state on top of the game's stack offers when the window is left: the run state pauses.
class zIVhPausableState {
 public:
  virtual ~zIVhPausableState() = default;
  // Run later from the scene's deferred calls, with no argument: pushes the pause menu over the run.
  virtual void OnPause(void* pArgument) = 0;
};

class zCVhGameUiManager {
  // A plain reflected class: its meta class answers for it, it asks no object.
  Z_REFLECT(zCVhGameUiManager, zCNullClass, 0x4d47a15, concrete)

 public:
  // The display label.
  static void StaticConstructor(zCMetaClass* meta);

  // Every key unresolved.
  zCVhGameUiManager();
  zCVhGameUiManager(const zCVhGameUiManager&) = delete;
  zCVhGameUiManager& operator=(const zCVhGameUiManager&) = delete;
  // The layers and the labels go with it; the font and workbook handles are let go.
  virtual ~zCVhGameUiManager();

  // The screen height the HUD is drawn for at scale 1.
  static constexpr zFloat kReferenceHeight = 1440.0f;

  // Sets the UI scale to the root's height / 1440, loads the cursor from the cursor file's path and
  // gives the root four children filling it, in drawing order "BackLayer", "MidLayer",
  // "FrontLayer", "LoadingLayer" (input reaches the last first). Layers made before are destroyed
  // first.
  void CreateLayers(zCUIWindow* pRoot);
  // The layers deleted; the cursor, when the window shows it, put back to the arrow first, then
  // destroyed.
  void DestroyLayers();
  // Hooks the window's activation and deactivation, gives it the cursor and holds the pointer in
  // its client area; RemoveCursor undoes all three.
  void InstallCursor(zCGlWindow& window);
  void RemoveCursor();
  // The layer of that title; null before CreateLayers.
  zCUIWindow* GetLayer(const zCStringView& name) const;
  zCVhWindowLayer* GetLoadingLayer() const { return m_apLayers[kLoadingLayer]; }
  // The back, mid and front layers shown, in that order, each fading in; the loading layer stays as
  // it is.
  void ShowLayers();
  // The back and front layers hidden, in that order, each fading out; the mid and loading layers
  // stay as they are.
  void HideLayers();

  // Run start: keeps the run; with a content library's font table (40 entries, font f of
  // resolution class r at 4 f + r) chooses the ten fonts for the root's height, else keeps them;
  // loads the static resources, takes the five workbooks and makes the debug and corner labels.
  void Load(zIVhHudRun* pRun, const zCTResourceRef<zCFont>* pFontTable = nullptr);
  // Run end: the labels, then the static resources let go. The workbook handles stay.
  void Unload();
  // Load's step after the static resources' sweep: a counted handle on each of the five workbooks
  // the sweep loaded, in the workbook order, letting go what each held.
  void TakeWorkbooks();
  // Only the slots of the table, for the root's height; Load's step of the fonts.
  void ChooseFonts(const zCTResourceRef<zCFont>* pFontTable);
  const zCTResourceRef<zCFont>& GetFont(zUInt32 uSlot) const { return m_arFonts[uSlot]; }

  // The text of the key of that index in its workbook, or the shared empty string: a key the
  // workbook lacks, or a workbook that is not loaded (told once). A found key is looked up once;
  // a missing one every time.
  const zCString& GetNameText(zUInt32 index) { return Text(zVH_KEYS_NAME, zVH_WORKBOOK_COMMON, m_aiNameKeys, index); }
  const zCString& GetMenuText(zUInt32 index) { return Text(zVH_KEYS_MENU, zVH_WORKBOOK_MENU, m_aiMenuKeys, index); }
  const zCString& GetCardDescText(zUInt32 index) {
    return Text(zVH_KEYS_CARD_DESC, zVH_WORKBOOK_CARD_DESC, m_aiCardDescKeys, index);
  }
  const zCString& GetAbilityText(zUInt32 index) {
    return Text(zVH_KEYS_ABILITY, zVH_WORKBOOK_ABILITIES, m_aiAbilityKeys, index);
  }
  const zCString& GetAchievementName(zUInt32 index) {
    return Text(zVH_KEYS_ACHIEVEMENT_NAME, zVH_WORKBOOK_ACHIEVEMENTS, m_aiAchievementNameKeys, index);
  }
  const zCString& GetAchievementDesc(zUInt32 index) {
    return Text(zVH_KEYS_ACHIEVEMENT_DESC, zVH_WORKBOOK_ACHIEVEMENTS, m_aiAchievementDescKeys, index);
  }

  zFloat GetUIScale() const { return m_fUIScale; }
  // The value at the UI scale, for pixel positions: the product in double stored as float,
  // truncated, and one more only when the dropped fraction exceeds one half (an exact half goes
  // down).
  zInt32 ScaleRounded(zFloat fValue) const;
  zCInt2 ScaleSizeRounded(const zCInt2& size) const { return zCInt2(ScaleRounded(zFloat(size.m_iX)), ScaleRounded(zFloat(size.m_iY))); }
  // Each side times the scale, truncated toward zero.
  zCInt2 ScaleSizeTruncated(const zCInt2& size) const;
  // The texture's size in pixels times the scale, truncated; (0, 0), told once, for a texture that
  // is not there.
  zCInt2 GetScaledTextureSize(zCTResourceRef<zCTexture>& texture) const;

  // The hex under the cursor: the old one is told the hover ended (naming the new one), then the
  // new one that it began. The same hex again changes nothing.
  void SetHoveredHex(zCVhShipHex* pHex);
  // The hex whose build menu is open: the old one is told it lost the selection, then the new one
  // builds its action pictures into the menu, which fades in; null fades the menu out.
  void SelectHex(zCVhShipHex* pHex);
  // The selection let go and the menu faded out.
  void CloseHexMenu();
  zCVhShipHex* GetHoveredHex() const { return m_pHoveredHex; }
  zCVhShipHex* GetSelectedHex() const { return m_pSelectedHex; }
  // A widget under the pointer this frame.
  void MarkInputTaken() { m_bCursorSeenOverWindow = true; }

  // Emptied at the start of each frame; debug code appends its lines later in the frame. The debug
  // label shows the text while there is one.
  void ClearDebugText();
  // A line of one number, written every frame by the run: its text is made only when it is looked
  // at, at once while the debug label is shown, else when the text is read. The pattern is a
  // literal that lives as long as the program, with "{0}" for the number.
  void AppendDebugLine(zSz pszPattern, zFloat fValue);
  void AppendDebugLine(zSz pszPattern, zInt32 iValue);
  const zCString& GetDebugText() const;
  zCUILabel* GetDebugLabel() const { return m_pDebugLabel; }

  // Once a frame during a run: empties the debug text, moves the pointer-over-HUD flag of this
  // frame to the last frame's, clearing it for the widgets to set again, then polls the handles
  // and updates the off-screen indicators.
  void Update(const zSTimePair& time);

  // The per-frame HUD elements the manager owns. Each is made in the back layer with the manager
  // and its pictures, sized from its first picture at the UI scale (truncated), hidden at once,
  // freed from the pointer capture and registered; Unload deletes what is left.
  zCVhEnergyIndicator* CreateEnergyIndicator();
  // The icon picture sizes the indicator; the empty picture may be left out.
  zCVhOffscreenIndicator* CreateOffscreenIndicator(const zCTResourceRef<zCTexture>& icon,
                                                   const zCTResourceRef<zCTexture>& full,
                                                   const zCTResourceRef<zCTexture>* pEmpty = nullptr);
  // Normal, disabled and hovered pictures; the normal one sizes the handle.
  zCVh2dHandle* Create2dHandle(const zCTResourceRef<zCTexture>& normal, const zCTResourceRef<zCTexture>& disabled,
                               const zCTResourceRef<zCTexture>& hovered);
  // Out of the registry when it is there, and deleted either way.
  void DeleteEnergyIndicator(zCVhEnergyIndicator* pIndicator);
  void DeleteOffscreenIndicator(zCVhOffscreenIndicator* pIndicator);
  void Delete2dHandle(zCVh2dHandle* pHandle);
  // A handle held by a drag keeps the pointer over the HUD.
  void PollHandles();
  // Every registered indicator's step, in registry order.
  void UpdateIndicators(const zSTimePair& time);
  const zCTArray<zCVhEnergyIndicator*>& GetEnergyIndicators() const { return m_apEnergyIndicators; }

  // The run Load was given, seen through the HUD's view of it; null for a HUD no run is drawn with.
  zIVhHudRun* m_pRunManager = nullptr;
  zCUIWindow* m_pRoot = nullptr;
  // The hex build menu, a layer of the front layer; null until one is made.
  zCVhHexMenu* m_pHexMenu = nullptr;
  // While a run plays: whether its hexes show their energy and the radar draws.
  bool m_bHexDetails = true;
  // Set by the widgets the pointer is routed to during a frame ...
  bool m_bCursorSeenOverWindow = false;
  // ... and read by the run's input the next.
  bool m_bCursorOverWindow = false;
  // Whether CreateLayers reads the cursor file: a HUD that no window of the program shows (a tool's,
  // a test's) asks for none and keeps the standard pointer without looking for the file.
  bool m_bReadsCursorFile = true;

 private:
  enum { kBackLayer, kMidLayer, kFrontLayer, kLoadingLayer, kLayerCount };
  static constexpr zUInt32 kFontSlots = 10;

  const zCString& Text(zEVhKeyTable table, zEVhWorkbook workbook, zInt32* pCache, zUInt32 index);
  // The window became active again: the pointer is held in it again. The window was left: the
  // pointer goes free, and a run on top of the stack is paused once the scene's objects have run.
  static void OnWindowRegained(void* pManager, zCGlWindow& window);
  static void OnWindowLeft(void* pManager, zCGlWindow& window);
  void DeleteLabels();
  // The selected hex, as the menu leaves it for the next (or none): its pop-up closed, then told.
  void LeaveSelectedHex(zCVhShipHex* pNext);
  // Load's step of the menu: unless the run's scene is marked without run.
  void BuildHexMenu();
  void DeleteHexMenu();
  // The registered elements, in the unload order: off-screen indicators, energy indicators, handles.
  void DeleteElements();
  // The creation steps every element shares after it got its pictures and manager.
  void AddElement(zCUIWindow* pElement, const zCInt2& size);

  zCResourceHandle m_ahWorkbooks[zVH_WORKBOOK_COUNT];
  zInt32 m_aiNameKeys[kVhKeyTableSizes[zVH_KEYS_NAME]];
  zInt32 m_aiMenuKeys[kVhKeyTableSizes[zVH_KEYS_MENU]];
  zInt32 m_aiCardDescKeys[kVhKeyTableSizes[zVH_KEYS_CARD_DESC]];
  zInt32 m_aiAbilityKeys[kVhKeyTableSizes[zVH_KEYS_ABILITY]];
  zInt32 m_aiAchievementNameKeys[kVhKeyTableSizes[zVH_KEYS_ACHIEVEMENT_NAME]];
  zInt32 m_aiAchievementDescKeys[kVhKeyTableSizes[zVH_KEYS_ACHIEVEMENT_DESC]];
  zCTResourceRef<zCFont> m_arFonts[kFontSlots];
  zHCursor m_hCursor = nullptr;
  zCGlWindow* m_pWindow = nullptr;
  zCVhShipHex* m_pHoveredHex = nullptr;
  zCVhShipHex* m_pSelectedHex = nullptr;
  zCUILabel* m_pDebugLabel = nullptr;
  zCUILabel* m_pCornerLabel = nullptr;
  // The lines not yet written into the text, in order after it.
  struct zSDebugLine {
    zSz m_pszPattern;
    zFloat m_fValue;
    zInt32 m_iValue;
    bool m_bInteger;
  };
  static constexpr zUInt32 kPendingDebugLines = 8;
  void QueueDebugLine(const zSDebugLine& line);
  void WritePendingDebugLines() const;
  mutable zCString m_sDebugText;
  mutable zSDebugLine m_aoPendingDebugLines[kPendingDebugLines] = {};
  mutable zUInt32 m_uPendingDebugLines = 0;
  zFloat m_fUIScale = 1.0f;
  zCVhWindowLayer* m_apLayers[kLayerCount] = {};
  zCTArray<zCVh2dHandle*> m_ap2dHandles;
  zCTArray<zCVhOffscreenIndicator*> m_apOffscreenIndicators;
  zCTArray<zCVhEnergyIndicator*> m_apEnergyIndicators;
};

// Hidden at once and, when it holds the desktop's input capture, freed from it: a hidden window
// that kept the capture would swallow every pointer event after it.
void zVhHideAndRelease(zCUIWindow* pWindow);
