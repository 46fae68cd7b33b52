#pragma once
// The windows the menu screens build, placed in UI units: every size and position is multiplied by
// the HUD manager's UI scale, sizes truncated and positions through ScaleRounded, so that a screen
// at any height keeps the look it has at 1440 lines.

#include "common/core/zCallbackList.h"
#include "common/math/zColor.h"
#include "common/math/zVec.h"
#include "engine/render/zTexture.h"
#include "engine/ui/zUIWindow.h"
#include "game/hud/zVhButton.h"

class zCUILabel;
class zCUIPicture;
class zCVhGameScene;
class zCVhLibraryGo;
class zCVhGameUiManager;
class zIVhSoundLibrary;

// The menu text keys the menu screens show, by their index among the menu keys (zVhMenuKeys).
enum zEVhMenuText : zUInt32 {
  zVH_TEXT_COMMON_CLOSE = 3,
  zVH_TEXT_COMMON_OK = 4,
  zVH_TEXT_COMMON_CANCEL = 5,
  zVH_TEXT_MAIN_PLAY = 11,
  zVH_TEXT_MAIN_PLAYER = 12,
  zVH_TEXT_MAIN_QUIT = 14,
  zVH_TEXT_MAIN_CREDITS = 15,
  zVH_TEXT_MAIN_CREATE_PLAYER = 17,
  zVH_TEXT_MAIN_DEFAULT_PLAYER_NAME = 18,
  zVH_TEXT_MAIN_CREATE = 19,
  zVH_TEXT_MAIN_SELECT_PLAYER = 20,
  zVH_TEXT_MAIN_RESTART = 21,
  zVH_TEXT_MAIN_DELETE_PROFILE_TITLE = 25,
  zVH_TEXT_MAIN_DELETE_PROFILE_TEXT = 26,
  zVH_TEXT_MAIN_SELECTED_PROFILE = 27,
};

inline constexpr zCColor kVhWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr zCColor kVhStandardTextColour{0.0f, 1.0f, 0.9294f, 1.0f};
inline constexpr zCColor kVhTitleColour{0.95f, 0.82f, 0.26f, 1.0f};
// The HUD font slots of the menu screens: labels and button titles in the standard font, panel
// titles in the title font (the campaign's buttons use slot 0, its labels slot 1).
inline constexpr zUInt32 kVhTitleFont = 0;
inline constexpr zUInt32 kVhStandardFont = 1;
inline constexpr zUInt32 kVhButtonFont = 0;

// A point or a size given in UI units, in pixels.
zCInt2 zVhUiPosition(const zCVhGameUiManager& hud, zInt32 iX, zInt32 iY);
zCInt2 zVhUiSize(const zCVhGameUiManager& hud, zInt32 iWidth, zInt32 iHeight);

// A picture of the archive "White" by its stream (a path under UI), loaded now; empty (and reported once)
// when it is missing.
zCResourceHandle zVhLoadMenuPicture(const zCStringView& stream);
// The texture's size at the UI scale, truncated; (0, 0) for a texture that did not load.
zCInt2 zVhScaledPictureSize(const zCVhGameUiManager& hud, const zCResourceHandle& texture);
// A picture window of the texture, sized to the texture times the UI scale.
zCUIPicture* zVhCreateMenuPicture(const zCVhGameUiManager& hud, const zCResourceHandle& texture, zCUIWindow* pParent);
// A label placed and sized in UI units, without a frame.
zCUILabel* zVhCreateMenuLabel(zCVhGameUiManager& hud, zCUIWindow* pParent, const zCStringView& text, const zCInt2& position,
                              const zCInt2& size, zUInt32 uFont, const zCColor& colour, zInt32 iHAlign, zInt32 iVAlign);

// Where the menus' buttons play their sounds: the scene's content library, or a library that plays
// nothing while none is loaded.
zIVhSoundLibrary* zVhMenuSounds(const zCVhGameScene* pScene);

// The content library's menu music ("eMenu"): played from the start, or stopped when it plays
// (nothing without a library).
void zVhPlayMenuMusic(zCVhLibraryGo* pLibrary, bool bPlay);

// A push button of the picture set placed and sized in UI units, whose click calls the delegate
// and whose sounds play through the library.
zCVhButton* zVhCreateMenuButton(zCVhGameUiManager& hud, zIVhSoundLibrary* pSounds, zCUIWindow* pParent,
                                const zCTStaticResourceRef<zCTexture> (&pictures)[zCVhButton::kPictureCount],
                                const zCInt2& position, const zCInt2& size, const zCStringView& title,
                                const zCColor& colour, const zSTCallback<void(zSUIEvent*)>& onClick);
// The same for a button of a kind of its own, made by its caller; returns it.
zCVhButton* zVhSetUpMenuButton(zCVhButton* pButton, zCVhGameUiManager& hud, zIVhSoundLibrary* pSounds, zCUIWindow* pParent,
                               const zCTStaticResourceRef<zCTexture> (&pictures)[zCVhButton::kPictureCount],
                               const zCInt2& position, const zCInt2& size, const zCStringView& title,
                               const zCColor& colour, const zSTCallback<void(zSUIEvent*)>& onClick);

// The darkening mask of the modal menu panels: "UI\\pause-mask.png" centred in "FrontLayer", drawn
// above its siblings and fading in over 0.2 s. Null without the layer.
zCUIPicture* zVhCreateMenuMask(zCVhGameUiManager& hud);
