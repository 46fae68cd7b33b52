#pragma once
// The window boards of the pause and campaign screens: a board of the panel picture that slides
// up from the bottom of its host to show one of the game's windows (options, help book, logbook),
// and the rule that lets at most one of a screen's boards be out at a time.

#include "common/core/zString.h"
#include "common/core/zTypes.h"
#include "game/hud/zVhSoundNames.h"

class zCUIWindow;
class zCVhBoard;
class zCVhGameUiManager;
class zCVhLibraryGo;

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

// Whether every board of the list rests closed (null entries count as closed).
bool zVhBoardsClosed(zCVhBoard* const* apBoards, zUInt32 uCount);
// The opening rule: the board is asked to open only once every board of its screen (itself
// included) rests closed, so the board that was out slides away before the next comes in.
void zVhOpenBoardWhenOthersClosed(zCVhBoard* pBoard, zCVhBoard* const* apBoards, zUInt32 uCount);
