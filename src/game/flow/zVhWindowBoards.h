#pragma once
// The window boards of the pause and campaign screens: a board of the panel picture that slides
// up from the bottom of its host to show one of the game's windows (options, help book, logbook),
// and the rule that lets at most one of a screen's boards be out at a time.

#include "common/core/zString.h"
#include "common/core/zTypes.h"

class zCUIWindow;
class zCVhBoard;
class zCVhGameUiManager;
class zCVhGameScene;
class zCVhLibraryGo;
class zCVhOption;
class zIGame;

// The library's door sounds: a board is heard when it has opened and when it starts to close.
inline constexpr zInt32 kVhDoorOutSound = 16;
inline constexpr zInt32 kVhDoorGoSound = 15;

// The board pictures of the two screens.
inline constexpr zCStringView kVhHelpBookBoardPicture = zCStringView::Literal("UI\\HelpBook\\UI_HelpBook_panel.png");
inline constexpr zCStringView kVhPauseLogbookBoardPicture = zCStringView::Literal("UI\\UI_inGame_Logbook_panel.png");
inline constexpr zCStringView kVhCampaignLogbookBoardPicture =
    zCStringView::Literal("UI\\Mission&Crew\\UI_Logbook_panel.png");

// A board in the parent with the picture as background, sized to it at the UI scale, with the
// library's sounds for when it has opened and when it starts to close (none without a library).
// The caller places it.
zCVhBoard* zVhNewPictureBoard(zCVhGameUiManager& hud, zCUIWindow* pParent, const zCStringView& picture,
                              zCVhLibraryGo* pLibrary, zInt32 iOpenedSound, zInt32 iClosingSound);
// A closed board in the host, sized to its picture at the UI scale, resting centred and
// bottom-aligned and sliding from the bottom, with the door sounds of the library (none without).
zCVhBoard* zVhBuildWindowBoard(zCVhGameUiManager& hud, zCUIWindow* pHost, const zCStringView& picture,
                               zCVhLibraryGo* pLibrary);
// The board's hosted window goes in at (80, 64) UI units.
void zVhHostInBoard(zCVhGameUiManager& hud, zCVhBoard* pBoard, zCUIWindow* pWindow);

// The option window built into its board: changes to the machine's settings go to the game's
// (none without the game), the buttons sound through the scene's library. The record's run manager
// is set before.
void zVhHostOptionWindow(zCVhGameUiManager& hud, zCVhBoard* pBoard, zCVhOption& option, zIGame* pGame,
                         const zCVhGameScene* pScene);
// The option window's share of the phase that shows it: while a binding waits, each update gives it
// the first key that went down; leaving gives the wait up (it would take the next key pressed
// anywhere else), the old key staying.
void zVhOptionPhaseEvent(zCVhOption& option, zUInt32 uEvent);

// Whether every board of the list rests closed (null entries count as closed).
bool zVhBoardsClosed(zCVhBoard* const* apBoards, zUInt32 uCount);
// The opening rule: the board is asked to open only once every board of its screen (itself
// included) rests closed, so the board that was out slides away before the next comes in.
void zVhOpenBoardWhenOthersClosed(zCVhBoard* pBoard, zCVhBoard* const* apBoards, zUInt32 uCount);
