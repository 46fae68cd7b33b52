#pragma once
// The pictures and fonts of the game's screens and HUD, named once as static references in the
// game's archive "White". Tagged references are loaded by the HUD manager's load sweep and released
// by its unload; widgets copy the handle of the entry they need and never load these themselves.
// An empty entry ({} below) is the null reference: the sweep skips it and its handle stays empty,
// so users test m_hResource before taking it.

#include "common/files/zResource.h"
#include "engine/render/zFont.h"
#include "engine/render/zTexture.h"
#include "game/hud/zVhGameTexts.h"

// Button picture sets: 0 to 4 the backgrounds of the states Standard, Selected, Pressed, Active and
// Disabled, 5 to 9 icons (empty but for the logbook list button's). The hex menu builds its own
// references from the hex menu set's files; the floating-build set has no static user either. The
// "more" button shows its Standard picture when disabled.
extern zCTStaticResourceRef<zCTexture> zVhSolidButtonPictures[10];
extern zCTStaticResourceRef<zCTexture> zVhFloatingButtonPictures[10];
extern zCTStaticResourceRef<zCTexture> zVhMissionButtonPictures[10];
extern zCTStaticResourceRef<zCTexture> zVhHexMenuButtonPictures[10];
extern zCTStaticResourceRef<zCTexture> zVhFloatingBuildButtonPictures[10];
extern zCTStaticResourceRef<zCTexture> zVhLogbookListButtonPictures[10];
extern zCTStaticResourceRef<zCTexture> zVhPurchaseButtonPictures[10];
extern zCTStaticResourceRef<zCTexture> zVhCategoriesButtonPictures[10];
extern zCTStaticResourceRef<zCTexture> zVhCompaniesButtonPictures[10];
extern zCTStaticResourceRef<zCTexture> zVhWarmUpButtonPictures[10];
extern zCTStaticResourceRef<zCTexture> zVhSolidButton48Pictures[10];
extern zCTStaticResourceRef<zCTexture> zVhFloatingButton48Pictures[10];
extern zCTStaticResourceRef<zCTexture> zVhFloatingButtonCheck48Pictures[10];
extern zCTStaticResourceRef<zCTexture> zVhFloatingButtonRight48Pictures[10];
extern zCTStaticResourceRef<zCTexture> zVhFloatingButtonLeft48Pictures[10];
extern zCTStaticResourceRef<zCTexture> zVhFloatingMoreButtonPictures[10];
extern zCTStaticResourceRef<zCTexture> zVhHelpButton80Pictures[10];
extern zCTStaticResourceRef<zCTexture> zVhSettingsButton80Pictures[10];

// Disabled, over, selected.
extern zCTStaticResourceRef<zCTexture> zVhDefaultButtonPictures[3];

// A mission button's stars: earned, not earned.
extern zCTStaticResourceRef<zCTexture> zVhMissionStarPictures[2];

// Logbook list button icons, 19 each: 7 to 10 are the rank pictures of the category (empty for
// cargo).
extern zCTStaticResourceRef<zCTexture> zVhListIconPictures[19];
extern zCTStaticResourceRef<zCTexture> zVhListIconWeaponPictures[19];
extern zCTStaticResourceRef<zCTexture> zVhListIconDefensePictures[19];
extern zCTStaticResourceRef<zCTexture> zVhListIconToolPictures[19];

// Rivets, timer, energy, then the category's rank pictures (none in the plain set, which no code
// reads).
extern zCTStaticResourceRef<zCTexture> zVhStatPictures[7];
extern zCTStaticResourceRef<zCTexture> zVhStatWeaponPictures[7];
extern zCTStaticResourceRef<zCTexture> zVhStatDefensePictures[7];
extern zCTStaticResourceRef<zCTexture> zVhStatToolPictures[7];

// Rank 0 to 3 of a module of the category, then the locker of a locked one.
extern zCTStaticResourceRef<zCTexture> zVhRankWeaponPictures[5];
extern zCTStaticResourceRef<zCTexture> zVhRankDefensePictures[5];
extern zCTStaticResourceRef<zCTexture> zVhRankToolPictures[5];

// By hex category as zVhHexCategoryNames, "enemy" fifth.
extern zCTStaticResourceRef<zCTexture> zVhHexCategoryPictures[5];
extern zCTStaticResourceRef<zCTexture> zVhHexCategoryOffPictures[5];
extern zCTStaticResourceRef<zCTexture> zVhModulePanelTopPictures[5];

// Construction, repair, recycle, special, out of order; the arcs of an action's progress ring.
extern zCTStaticResourceRef<zCTexture> zVhActionPictures[5];
extern zCTStaticResourceRef<zCTexture> zVhOutOfOrderPicture[1];
extern zCTStaticResourceRef<zCTexture> zVhActionArcPictures[4];

// Ship-grid pictos by category and standard, then the hex life backgrounds and sizes.
extern zCTStaticResourceRef<zCTexture> zVhShipGridPictures[11];

// The option window's tabs (sound, visual, control) and the help book's tabs and pages, in the
// order of zVhHelpBookPageNames. Each tab set exists twice, as the windows name them.
extern zCTStaticResourceRef<zCTexture> zVhSettingsTabPictures[3];
extern zCTStaticResourceRef<zCTexture> zVhSettingsTabPictures2[3];
extern zCTStaticResourceRef<zCTexture> zVhHelpTabPictures[7];
extern zCTStaticResourceRef<zCTexture> zVhHelpTabPictures2[7];
extern zCTStaticResourceRef<zCTexture> zVhHelpPagePictures[7];

// By company index (zVhCompanyNames); the communication backgrounds have no static user.
extern zCTStaticResourceRef<zCTexture> zVhCompanyLogoPictures[5];
extern zCTStaticResourceRef<zCTexture> zVhCompanyCommunicationPictures[5];
extern zCTStaticResourceRef<zCTexture> zVhCompanyPictos[5];
extern zCTStaticResourceRef<zCTexture> zVhCompanyPanelPictures[5];
extern zCTStaticResourceRef<zCTexture> zVhCompanyBackgroundPictures[5];
extern zCTStaticResourceRef<zCTexture> zVhPiratePicto[1];
// The icon of a company tab that is disabled.
extern zCTStaticResourceRef<zCTexture> zVhCompanyLockPicto;
// The pilot's grade: there is only the first.
extern zCTStaticResourceRef<zCTexture> zVhPlayerGradePicture;
// The picto of a company by its index; the neutral pirate picto for no company (-1) and for an
// index that names none of the five (designs and missions come from files).
const zCTStaticResourceRef<zCTexture>& zVhCompanyPictoOf(zInt32 iCompany);

// Off-screen icon sets: enabled, enabled and selected, disabled, disabled and selected, then two
// slots the icon's owner fills. The misspelt file names are the files' own.
extern zCTStaticResourceRef<zCTexture> zVhOffscreenPictures[6];
extern zCTStaticResourceRef<zCTexture> zVhOffscreenNeutralPictures[6];
extern zCTStaticResourceRef<zCTexture> zVhOffscreenBigNeutralPictures[6];
extern zCTStaticResourceRef<zCTexture> zVhOffscreenHexPictures[6];
extern zCTStaticResourceRef<zCTexture> zVhOffscreenHexCargoPictures[6];
extern zCTStaticResourceRef<zCTexture> zVhOffscreenHexPlayerPictures[6];

// Top, bottom, left, right arrows of the camera tutorial.
extern zCTStaticResourceRef<zCTexture> zVhTutorialCameraPictures[4];

// Single pictures of the menu screens. The loading and splash pictures are untagged: only their
// paths are read, so the sweep never loads them.
extern zCTStaticResourceRef<zCTexture> zVhTitlePicture;
extern zCTStaticResourceRef<zCTexture> zVhTitlePicture2;
extern zCTStaticResourceRef<zCTexture> zVhCreditMaskPicture;
extern zCTStaticResourceRef<zCTexture> zVhMenuPanelPicture;
extern zCTStaticResourceRef<zCTexture> zVhProfilePanelPicture;
extern zCTStaticResourceRef<zCTexture> zVhBubblePicture;
extern zCTStaticResourceRef<zCTexture> zVhBubbleRightPicture;
extern zCTStaticResourceRef<zCTexture> zVhLoadingScreenPicture;
extern zCTStaticResourceRef<zCTexture> zVhLoadingScreenPicture2;
extern zCTStaticResourceRef<zCTexture> zVhSplashScreenPicture;

// The loading screen's fonts, by path only (untagged): sizes 45, 30, 25, 22.
extern zCTStaticResourceRef<zCFont> zVhLoadingFonts[4];

// Picture sets by hex category (0 weapon, 1 defense, 2 tool, 3 cargo): the list icons (cargo gets
// the plain set), the stat pictures and the rank pictures (categories 0 to 2 only).
extern zCTStaticResourceRef<zCTexture>* const zVhListIconPicturesByCategory[4];
extern zCTStaticResourceRef<zCTexture>* const zVhStatPicturesByCategory[3];
extern zCTStaticResourceRef<zCTexture>* const zVhRankPicturesByCategory[3];
