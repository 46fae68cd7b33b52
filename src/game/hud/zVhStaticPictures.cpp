/*
 * Defines the interface's pictures and the loading fonts as global references, naming for each
 * filled entry an archive, a path and a tag. Related pictures sit in tables where the position
 * carries the meaning, such as a button state, a rank or a company, so the order of entries must
 * match the code that indexes them. Slots written {} name no picture and hold their positions
 * open. Pointer tables at the end choose between the weapon, defense and tool variants of a
 * layout. zVhCompanyPictoOf is a checked lookup; indexing a table directly has no range check.
 */
#include "game/hud/zVhStaticPictures.h"

// Built at static initialisation in this order and destroyed in reverse at exit; each linked into the
// engine's list of static references, which binds their classes when the engine starts.

namespace {
// Being constexpr, this is ready before any of the references below is constructed, so their
// constructors can take it whatever the order of initialisation.
constexpr zCStringView kWhiteArchive = "White"_zl;
}  // namespace

// The ten-slot button layout: 0 standard, 1 selected, 2 pressed, 3 active, 4 disabled, then a
// second group of five in the same state order at 5 to 9. A picture in the second group is thus at
// state + 5. This set has no second group, so 5 to 9 name no picture. Each doubled backslash in a
// path is a single backslash in the string.
zCTStaticResourceRef<zCTexture> zVhSolidButtonPictures[10] = {
    {kWhiteArchive, "UI\\Buttons\\UI_SolidButton_0Standard.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_SolidButton_1Selected.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_SolidButton_2Pressed.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_SolidButton_3Active.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_SolidButton_4Disabled.png"_zl, kVhStaticResourceTag},
    {},
    {},
    {},
    {},
    {},
};
// Same ten slots as the solid button, so code written for one set can be handed the other; pressed
// is index 2 in both.
zCTStaticResourceRef<zCTexture> zVhFloatingButtonPictures[10] = {
    {kWhiteArchive, "UI\\Buttons\\UI_FloatingButton_0Standard.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_FloatingButton_1Selected.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_FloatingButton_2Pressed.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_FloatingButton_3Active.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_FloatingButton_4Disabled.png"_zl, kVhStaticResourceTag},
    {},
    {},
    {},
    {},
    {},
};
// These paths carry an extra Mission_ before FloatingButton; the states and their order stay those
// of the plain floating set.
zCTStaticResourceRef<zCTexture> zVhMissionButtonPictures[10] = {
    {kWhiteArchive, "UI\\Buttons\\UI_Mission_FloatingButton_0Standard.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_Mission_FloatingButton_1Selected.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_Mission_FloatingButton_2Pressed.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_Mission_FloatingButton_3Active.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_Mission_FloatingButton_4Disabled.png"_zl, kVhStaticResourceTag},
    {},
    {},
    {},
    {},
    {},
};
// The digit in each file name equals the slot number, which gives a quick check that no state has
// been swapped: 3Active must sit at index 3.
zCTStaticResourceRef<zCTexture> zVhHexMenuButtonPictures[10] = {
    {kWhiteArchive, "UI\\Buttons\\UI_HexMenuButton_0Standard.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_HexMenuButton_1Selected.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_HexMenuButton_2Pressed.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_HexMenuButton_3Active.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_HexMenuButton_4Disabled.png"_zl, kVhStaticResourceTag},
    {},
    {},
    {},
    {},
    {},
};
// A separate set from zVhFloatingButtonPictures, not an extension of it: changing a picture in one
// table leaves the other as it was.
zCTStaticResourceRef<zCTexture> zVhFloatingBuildButtonPictures[10] = {
    {kWhiteArchive, "UI\\Buttons\\UI_FloatingBuildButton_0Standard.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_FloatingBuildButton_1Selected.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_FloatingBuildButton_2Pressed.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_FloatingBuildButton_3Active.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_FloatingBuildButton_4Disabled.png"_zl, kVhStaticResourceTag},
    {},
    {},
    {},
    {},
    {},
};
// The one ten-slot button table here that fills its second group. Slots 5 to 8 hold the Disabled_
// versions of states 0 to 3, so a selected button in that group is 1 + 5 = 6,
// UI_LogbookListButton_Disabled_1Selected. Slot 9 names the same picture as slot 4, because the
// disabled state looks alike in both groups. A change to the picture in slot 4 normally needs the
// same change in slot 9.
zCTStaticResourceRef<zCTexture> zVhLogbookListButtonPictures[10] = {
    {kWhiteArchive, "UI\\Buttons\\UI_LogbookListButton_0Standard.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_LogbookListButton_1Selected.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_LogbookListButton_2Pressed.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_LogbookListButton_3Active.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_LogbookListButton_4Disabled.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_LogbookListButton_Disabled_0Standard.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_LogbookListButton_Disabled_1Selected.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_LogbookListButton_Disabled_2Pressed.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_LogbookListButton_Disabled_3Active.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_LogbookListButton_4Disabled.png"_zl, kVhStaticResourceTag},
};
// Slots 5 to 9 are empty, so the state + 5 step that works for the logbook list finds no picture
// here.
zCTStaticResourceRef<zCTexture> zVhPurchaseButtonPictures[10] = {
    {kWhiteArchive, "UI\\Buttons\\UI_PurchaseButton_0Standard.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_PurchaseButton_1Selected.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_PurchaseButton_2Pressed.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_PurchaseButton_3Active.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_PurchaseButton_4Disabled.png"_zl, kVhStaticResourceTag},
    {},
    {},
    {},
    {},
    {},
};
// The array length is written out, so deleting a trailing {} would still leave ten slots, the
// missing ones initialised empty. Removing an entry from the middle is different: it moves the
// later states down by one.
zCTStaticResourceRef<zCTexture> zVhCategoriesButtonPictures[10] = {
    {kWhiteArchive, "UI\\Buttons\\UI_CategoriesButton_0Standard.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_CategoriesButton_1Selected.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_CategoriesButton_2Pressed.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_CategoriesButton_3Active.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_CategoriesButton_4Disabled.png"_zl, kVhStaticResourceTag},
    {},
    {},
    {},
    {},
    {},
};
// This set is for the button itself; the companies' own pictures are in the five-slot tables
// further down, which are indexed by company and not by state.
zCTStaticResourceRef<zCTexture> zVhCompaniesButtonPictures[10] = {
    {kWhiteArchive, "UI\\Buttons\\UI_CompaniesButton_0Standard.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_CompaniesButton_1Selected.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_CompaniesButton_2Pressed.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_CompaniesButton_3Active.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_CompaniesButton_4Disabled.png"_zl, kVhStaticResourceTag},
    {},
    {},
    {},
    {},
    {},
};
// State pictures only in 0 to 4, in the shared order; a new state would need a place in the
// ten-slot layout of every button table, not just this one.
zCTStaticResourceRef<zCTexture> zVhWarmUpButtonPictures[10] = {
    {kWhiteArchive, "UI\\Buttons\\UI_WarmUpButton_0Standard.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_WarmUpButton_1Selected.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_WarmUpButton_2Pressed.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_WarmUpButton_3Active.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_WarmUpButton_4Disabled.png"_zl, kVhStaticResourceTag},
    {},
    {},
    {},
    {},
    {},
};
// The 48x48 counterpart of zVhSolidButtonPictures. The size is part of the file name only: nothing
// in the entry gives a width or height to the reference.
zCTStaticResourceRef<zCTexture> zVhSolidButton48Pictures[10] = {
    {kWhiteArchive, "UI\\Buttons\\UI_SolidButton_48x48_0Standard.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_SolidButton_48x48_1Selected.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_SolidButton_48x48_2Pressed.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_SolidButton_48x48_3Active.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_SolidButton_48x48_4Disabled.png"_zl, kVhStaticResourceTag},
    {},
    {},
    {},
    {},
    {},
};
// The size is joined with a hyphen here (FloatingButton-48x48), while the solid set uses an
// underscore (SolidButton_48x48), so a path cannot be made by swapping the one word.
zCTStaticResourceRef<zCTexture> zVhFloatingButton48Pictures[10] = {
    {kWhiteArchive, "UI\\Buttons\\UI_FloatingButton-48x48_0Standard.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_FloatingButton-48x48_1Selected.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_FloatingButton-48x48_2Pressed.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_FloatingButton-48x48_3Active.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_FloatingButton-48x48_4Disabled.png"_zl, kVhStaticResourceTag},
    {},
    {},
    {},
    {},
    {},
};
// Check, right and left are three separate tables with the same slots as the plain 48x48 floating
// set, so the variant is chosen by table and the state by index.
zCTStaticResourceRef<zCTexture> zVhFloatingButtonCheck48Pictures[10] = {
    {kWhiteArchive, "UI\\Buttons\\UI_FloatingButtonCheck-48x48_0Standard.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_FloatingButtonCheck-48x48_1Selected.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_FloatingButtonCheck-48x48_2Pressed.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_FloatingButtonCheck-48x48_3Active.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_FloatingButtonCheck-48x48_4Disabled.png"_zl, kVhStaticResourceTag},
    {},
    {},
    {},
    {},
    {},
};
// Paired with the left table below: the same index in both gives the same state, so a control that
// switches direction can keep its state index.
zCTStaticResourceRef<zCTexture> zVhFloatingButtonRight48Pictures[10] = {
    {kWhiteArchive, "UI\\Buttons\\UI_FloatingButtonRight-48x48_0Standard.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_FloatingButtonRight-48x48_1Selected.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_FloatingButtonRight-48x48_2Pressed.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_FloatingButtonRight-48x48_3Active.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_FloatingButtonRight-48x48_4Disabled.png"_zl, kVhStaticResourceTag},
    {},
    {},
    {},
    {},
    {},
};
// Mirrors the right table slot for slot. If a state is added or moved in one, do the same in the
// other.
zCTStaticResourceRef<zCTexture> zVhFloatingButtonLeft48Pictures[10] = {
    {kWhiteArchive, "UI\\Buttons\\UI_FloatingButtonLeft-48x48_0Standard.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_FloatingButtonLeft-48x48_1Selected.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_FloatingButtonLeft-48x48_2Pressed.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_FloatingButtonLeft-48x48_3Active.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_FloatingButtonLeft-48x48_4Disabled.png"_zl, kVhStaticResourceTag},
    {},
    {},
    {},
    {},
    {},
};
// Slot 4 names the standard picture again, so this button looks the same disabled as at rest. It
// is the one ten-slot set here whose disabled slot does not name a 4Disabled file.
zCTStaticResourceRef<zCTexture> zVhFloatingMoreButtonPictures[10] = {
    {kWhiteArchive, "UI\\Buttons\\UI_FloatingMoreButton_0Standard.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_FloatingMoreButton_1Selected.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_FloatingMoreButton_2Pressed.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_FloatingMoreButton_3Active.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_FloatingMoreButton_0Standard.png"_zl, kVhStaticResourceTag},
    {},
    {},
    {},
    {},
    {},
};
// Help and settings at 80x80 each have a whole set of state pictures, so the symbol comes with the
// button picture chosen and not from a second table.
zCTStaticResourceRef<zCTexture> zVhHelpButton80Pictures[10] = {
    {kWhiteArchive, "UI\\Buttons\\UI_SolidButton_80x80_Help_0Standard.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_SolidButton_80x80_Help_1Selected.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_SolidButton_80x80_Help_2Pressed.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_SolidButton_80x80_Help_3Active.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_SolidButton_80x80_Help_4Disabled.png"_zl, kVhStaticResourceTag},
    {},
    {},
    {},
    {},
    {},
};
// Follows the help set entry by entry, with only the word Settings changed in the path.
zCTStaticResourceRef<zCTexture> zVhSettingsButton80Pictures[10] = {
    {kWhiteArchive, "UI\\Buttons\\UI_SolidButton_80x80_Settings_0Standard.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_SolidButton_80x80_Settings_1Selected.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_SolidButton_80x80_Settings_2Pressed.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_SolidButton_80x80_Settings_3Active.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_SolidButton_80x80_Settings_4Disabled.png"_zl, kVhStaticResourceTag},
    {},
    {},
    {},
    {},
    {},
};
// Not the ten-slot layout: 0 is disabled, 1 is over and 2 is selected. An index taken from the
// button states would go wrong here, since state 0 (standard) would fetch the disabled picture and
// state 4 would read past the end.
zCTStaticResourceRef<zCTexture> zVhDefaultButtonPictures[3] = {
    {kWhiteArchive, "UI\\DefaultButtonDisabled.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\DefaultButtonOver.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\DefaultButtonSelected.png"_zl, kVhStaticResourceTag},
};
// Slot 0 is the lit star and slot 1 the off one, so a flag for an earned star has to be inverted
// before it is used as the index.
zCTStaticResourceRef<zCTexture> zVhMissionStarPictures[2] = {
    {kWhiteArchive, "UI\\icon-profil-star.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\icon-profil-star-off.png"_zl, kVhStaticResourceTag},
};
// The nineteen-slot icon layout without ranks. Slots 0 to 3 are star, sc, arrow and disabled
// arrow, 6 is the small locker, and 11 and 12 are the 80x80 empty and locker pictures. The rank
// slots 7 to 10 stay empty here but must remain, as the three tables below use them and 11 and 12
// have to fall in the same place in all four.
zCTStaticResourceRef<zCTexture> zVhListIconPictures[19] = {
    {kWhiteArchive, "UI\\icon-profil-star.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\icon-profil-sc.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_LogbookListButton_Arrow.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_LogbookListButton_Arrow_Disabled.png"_zl, kVhStaticResourceTag},
    {},
    {},
    {kWhiteArchive, "UI\\HexIcons\\locker.png"_zl, kVhStaticResourceTag},
    {},
    {},
    {},
    {},
    {kWhiteArchive, "UI\\PictosHex80x80\\empty.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\PictosHex80x80\\locker.png"_zl, kVhStaticResourceTag},
    {},
    {},
    {},
    {},
    {},
    {},
};
// The icon layout with the weapon ranks filled in. The picture for rank r is at 7 + r, with r from
// 0 (none) to 3: rank 2 is slot 9, rank-weapon-2. Beyond r = 3 the sum lands on slot 11, the empty
// hexagon picture, so the rank must be kept in range.
zCTStaticResourceRef<zCTexture> zVhListIconWeaponPictures[19] = {
    {kWhiteArchive, "UI\\icon-profil-star.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\icon-profil-sc.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_LogbookListButton_Arrow.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_LogbookListButton_Arrow_Disabled.png"_zl, kVhStaticResourceTag},
    {},
    {},
    {kWhiteArchive, "UI\\HexIcons\\locker.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\HexIcons\\rank-none.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\HexIcons\\rank-weapon-1.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\HexIcons\\rank-weapon-2.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\HexIcons\\rank-weapon-3.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\PictosHex80x80\\empty.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\PictosHex80x80\\locker.png"_zl, kVhStaticResourceTag},
    {},
    {},
    {},
    {},
    {},
    {},
};
// Differs from the weapon table only in slots 8 to 10, where the defense ranks stand. Slot 7,
// rank-none, is common to weapon, defense and tool.
zCTStaticResourceRef<zCTexture> zVhListIconDefensePictures[19] = {
    {kWhiteArchive, "UI\\icon-profil-star.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\icon-profil-sc.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_LogbookListButton_Arrow.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_LogbookListButton_Arrow_Disabled.png"_zl, kVhStaticResourceTag},
    {},
    {},
    {kWhiteArchive, "UI\\HexIcons\\locker.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\HexIcons\\rank-none.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\HexIcons\\rank-defense-1.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\HexIcons\\rank-defense-2.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\HexIcons\\rank-defense-3.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\PictosHex80x80\\empty.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\PictosHex80x80\\locker.png"_zl, kVhStaticResourceTag},
    {},
    {},
    {},
    {},
    {},
    {},
};
// The tool ranks take slots 8 to 10. An icon shared by the four list tables, such as the arrow in
// slot 2, is spelled out in each of them, so replacing it means four edits.
zCTStaticResourceRef<zCTexture> zVhListIconToolPictures[19] = {
    {kWhiteArchive, "UI\\icon-profil-star.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\icon-profil-sc.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_LogbookListButton_Arrow.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Buttons\\UI_LogbookListButton_Arrow_Disabled.png"_zl, kVhStaticResourceTag},
    {},
    {},
    {kWhiteArchive, "UI\\HexIcons\\locker.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\HexIcons\\rank-none.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\HexIcons\\rank-tool-1.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\HexIcons\\rank-tool-2.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\HexIcons\\rank-tool-3.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\PictosHex80x80\\empty.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\PictosHex80x80\\locker.png"_zl, kVhStaticResourceTag},
    {},
    {},
    {},
    {},
    {},
    {},
};
// The seven-slot stat layout without ranks: 0 rivets, 1 timer, 2 energy. Slots 3 to 6 are the rank
// places and name no picture. This plain table is not among the entries of
// zVhStatPicturesByCategory, so code that wants it has to name it directly.
zCTStaticResourceRef<zCTexture> zVhStatPictures[7] = {
    {kWhiteArchive, "UI\\Pictos32x32\\rivets.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Pictos32x32\\timer.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Pictos32x32\\energy.png"_zl, kVhStaticResourceTag},
    {},
    {},
    {},
    {},
};
// Here rank r is at 3 + r, not 7 + r as in the list icons: rank 1 is slot 4, rank-weapon-1. The
// highest rank, 3, is the last slot, so a larger one reads outside the array.
zCTStaticResourceRef<zCTexture> zVhStatWeaponPictures[7] = {
    {kWhiteArchive, "UI\\Pictos32x32\\rivets.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Pictos32x32\\timer.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Pictos32x32\\energy.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\HexIcons\\rank-none.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\HexIcons\\rank-weapon-1.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\HexIcons\\rank-weapon-2.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\HexIcons\\rank-weapon-3.png"_zl, kVhStaticResourceTag},
};
// Slots 0 to 3 are the same as in the weapon table, so only a rank above 0 makes the two look
// different.
zCTStaticResourceRef<zCTexture> zVhStatDefensePictures[7] = {
    {kWhiteArchive, "UI\\Pictos32x32\\rivets.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Pictos32x32\\timer.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Pictos32x32\\energy.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\HexIcons\\rank-none.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\HexIcons\\rank-defense-1.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\HexIcons\\rank-defense-2.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\HexIcons\\rank-defense-3.png"_zl, kVhStaticResourceTag},
};
// Last of the three ranked stat tables. They must keep one length and one order, because
// zVhStatPicturesByCategory hands them out as bare pointers that carry no size.
zCTStaticResourceRef<zCTexture> zVhStatToolPictures[7] = {
    {kWhiteArchive, "UI\\Pictos32x32\\rivets.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Pictos32x32\\timer.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Pictos32x32\\energy.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\HexIcons\\rank-none.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\HexIcons\\rank-tool-1.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\HexIcons\\rank-tool-2.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\HexIcons\\rank-tool-3.png"_zl, kVhStaticResourceTag},
};
// Indexed by the rank itself, with no offset: 0 is none and 1 to 3 are the weapon ranks. Slot 4 is
// the locker, so it is not a fourth rank, and a rank that runs one too high would show as locked.
zCTStaticResourceRef<zCTexture> zVhRankWeaponPictures[5] = {
    {kWhiteArchive, "UI\\HexIcons\\rank-none.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\HexIcons\\rank-weapon-1.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\HexIcons\\rank-weapon-2.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\HexIcons\\rank-weapon-3.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\HexIcons\\locker.png"_zl, kVhStaticResourceTag},
};
// The same five places for defense. Each of these rank pictures is also named in the list and stat
// tables, at 7 + r and 3 + r, through separate references.
zCTStaticResourceRef<zCTexture> zVhRankDefensePictures[5] = {
    {kWhiteArchive, "UI\\HexIcons\\rank-none.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\HexIcons\\rank-defense-1.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\HexIcons\\rank-defense-2.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\HexIcons\\rank-defense-3.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\HexIcons\\locker.png"_zl, kVhStaticResourceTag},
};
// The locker in slot 4 is the same picture in all three rank tables, so the locked look does not
// depend on the category.
zCTStaticResourceRef<zCTexture> zVhRankToolPictures[5] = {
    {kWhiteArchive, "UI\\HexIcons\\rank-none.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\HexIcons\\rank-tool-1.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\HexIcons\\rank-tool-2.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\HexIcons\\rank-tool-3.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\HexIcons\\locker.png"_zl, kVhStaticResourceTag},
};
// Sets the category order used across this group: 0 weapon, 1 defense, 2 tool, 3 cargo, 4 enemy.
// The files say offensive and defensive where other tables say weapon and defense, but the
// positions agree.
zCTStaticResourceRef<zCTexture> zVhHexCategoryPictures[5] = {
    {kWhiteArchive, "UI\\PictosHex128x96\\offensive.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\PictosHex128x96\\defensive.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\PictosHex128x96\\tools.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\PictosHex128x96\\cargo.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\PictosHex128x96\\enemy.png"_zl, kVhStaticResourceTag},
};
// The off versions, position for position with the table above, so one category index serves both
// and on or off is decided by the choice of table.
zCTStaticResourceRef<zCTexture> zVhHexCategoryOffPictures[5] = {
    {kWhiteArchive, "UI\\PictosHex128x96\\off_offensive.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\PictosHex128x96\\off_defensive.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\PictosHex128x96\\off_tools.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\PictosHex128x96\\off_cargo.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\PictosHex128x96\\off_enemy.png"_zl, kVhStaticResourceTag},
};
// Uses the category order of zVhHexCategoryPictures, so category 3 gives the cargo top here and
// the cargo symbol there.
zCTStaticResourceRef<zCTexture> zVhModulePanelTopPictures[5] = {
    {kWhiteArchive, "UI\\Mission&Crew\\module_panel_top_weapon.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Mission&Crew\\module_panel_top_defense.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Mission&Crew\\module_panel_top_tool.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Mission&Crew\\module_panel_top_cargo.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Mission&Crew\\module_panel_top_enemy.png"_zl, kVhStaticResourceTag},
};
// Indexed by action and not by category: 0 construction, 1 repair, 2 recycle, 3 special, 4 out of
// order. It has five entries like the category tables, so an index of the wrong kind would stay in
// range and simply show the wrong picture.
zCTStaticResourceRef<zCTexture> zVhActionPictures[5] = {
    {kWhiteArchive, "UI\\PictosActions56x56\\construction.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\PictosActions56x56\\repair.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\PictosActions56x56\\recycle.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\PictosActions56x56\\special.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\PictosActions56x56\\outoforder.png"_zl, kVhStaticResourceTag},
};
// Names the same picture as slot 4 of zVhActionPictures. As an array of one it turns into a
// pointer to its first reference just as the longer tables do, and 0 is its only valid index.
zCTStaticResourceRef<zCTexture> zVhOutOfOrderPicture[1] = {
    {kWhiteArchive, "UI\\PictosActions56x56\\outoforder.png"_zl, kVhStaticResourceTag},
};
// Slot 0 is empty on purpose of the layout: the arcs start at 1 with full, then white at 2 and
// black at 3. Code that draws slot 0 gets a reference that names no picture.
zCTStaticResourceRef<zCTexture> zVhActionArcPictures[4] = {
    {},
    {kWhiteArchive, "UI\\PictosActions56x56\\arc-full.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\PictosActions56x56\\arc-white.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\PictosActions56x56\\arc-black.png"_zl, kVhStaticResourceTag},
};
// Three groups in one table. Slots 0 to 3 follow the category order, weapon to cargo, but slot 4
// is Std where the category tables have enemy. Slots 5 to 7 are the BG hexalife pictures in the
// order G, Y, R, and 8 to 10 the S ones in the same order, so the S partner of a BG picture is
// three further on: YBG at 6 goes with YS at 9.
zCTStaticResourceRef<zCTexture> zVhShipGridPictures[11] = {
    {kWhiteArchive, "UI\\ShipGridPictos\\UI_ShipGridPictos_outGame_Weapon.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\ShipGridPictos\\UI_ShipGridPictos_outGame_Defense.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\ShipGridPictos\\UI_ShipGridPictos_outGame_Tool.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\ShipGridPictos\\UI_ShipGridPictos_outGame_Cargo.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\ShipGridPictos\\UI_ShipGridPictos_outGame_Std.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\ToolTip\\hexalife-GBG.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\ToolTip\\hexalife-YBG.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\ToolTip\\hexalife-RBG.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\ToolTip\\hexalife-GS.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\ToolTip\\hexalife-YS.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\ToolTip\\hexalife-RS.png"_zl, kVhStaticResourceTag},
};
// The position is the tab: 0 sound, 1 visual, 2 control.
zCTStaticResourceRef<zCTexture> zVhSettingsTabPictures[3] = {
    {kWhiteArchive, "UI\\PictosHex128x96\\settings_sound.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\PictosHex128x96\\settings_visual.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\PictosHex128x96\\settings_control.png"_zl, kVhStaticResourceTag},
};
// Names the same three pictures in the same order as zVhSettingsTabPictures, through references of
// its own. Two tables can thus be given different pictures later, but until then an edit to one
// has to be repeated in the other to keep them alike.
zCTStaticResourceRef<zCTexture> zVhSettingsTabPictures2[3] = {
    {kWhiteArchive, "UI\\PictosHex128x96\\settings_sound.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\PictosHex128x96\\settings_visual.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\PictosHex128x96\\settings_control.png"_zl, kVhStaticResourceTag},
};
// This tab order also fixes the order of zVhHelpPagePictures, so moving a tab means moving its
// page as well.
zCTStaticResourceRef<zCTexture> zVhHelpTabPictures[7] = {
    {kWhiteArchive, "UI\\PictosHex128x96\\help_view.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\PictosHex128x96\\help_construction.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\PictosHex128x96\\help_economy.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\PictosHex128x96\\help_actions.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\PictosHex128x96\\help_radar.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\PictosHex128x96\\help_track.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\PictosHex128x96\\help_energy.png"_zl, kVhStaticResourceTag},
};
// A second set of references to the same seven help pictures, in the same order, as with the
// settings tabs. Keep both lists in step.
zCTStaticResourceRef<zCTexture> zVhHelpTabPictures2[7] = {
    {kWhiteArchive, "UI\\PictosHex128x96\\help_view.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\PictosHex128x96\\help_construction.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\PictosHex128x96\\help_economy.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\PictosHex128x96\\help_actions.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\PictosHex128x96\\help_radar.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\PictosHex128x96\\help_track.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\PictosHex128x96\\help_energy.png"_zl, kVhStaticResourceTag},
};
// Matches the help tabs by position, not by the number in the file name: the economy tab is index
// 2 and its page is UI_HelpBook_07_Economy. Sorting this list by file number would put the energy
// page behind the view tab.
zCTStaticResourceRef<zCTexture> zVhHelpPagePictures[7] = {
    {kWhiteArchive, "UI\\HelpBook\\UI_HelpBook_06_ViewControl.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\HelpBook\\UI_HelpBook_04_ConstructionBasics.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\HelpBook\\UI_HelpBook_07_Economy.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\HelpBook\\UI_HelpBook_03_ActionMenu.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\HelpBook\\UI_HelpBook_05_ThreatsRadar.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\HelpBook\\UI_HelpBook_02_RunTrack.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\HelpBook\\UI_HelpBook_01_Energy.png"_zl, kVhStaticResourceTag},
};
// Sets the company order shared by the tables that follow, so one company index fits them all. The
// file names differ between folders: slots 2 and 4 are VT and AI here, but VIP and AI2 in the
// other company tables.
zCTStaticResourceRef<zCTexture> zVhCompanyLogoPictures[5] = {
    {kWhiteArchive, "UI\\Companies-Logo\\BC.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Companies-Logo\\NS.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Companies-Logo\\VT.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Companies-Logo\\diZO.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Companies-Logo\\AI.png"_zl, kVhStaticResourceTag},
};
// Position for position with the logos; company 2 is VT.png there and the VIP background here.
zCTStaticResourceRef<zCTexture> zVhCompanyCommunicationPictures[5] = {
    {kWhiteArchive, "UI\\Communication\\UI_Communication_BKG_BC.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Communication\\UI_Communication_BKG_NS.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Communication\\UI_Communication_BKG_VIP.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Communication\\UI_Communication_BKG_diZO.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Communication\\UI_Communication_BKG_AI2.png"_zl, kVhStaticResourceTag},
};
// The table behind zVhCompanyPictoOf, which takes its upper limit from this array's length. A
// company added here is accepted by that lookup at once, while the other company tables would
// still need their own entry.
zCTStaticResourceRef<zCTexture> zVhCompanyPictos[5] = {
    {kWhiteArchive, "UI\\Pictos80x80\\companie_bc.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Pictos80x80\\companie_ns.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Pictos80x80\\companie_vip.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Pictos80x80\\companie_dizo.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Pictos80x80\\companie_ai2.png"_zl, kVhStaticResourceTag},
};
// Goes with the background table below: the panel and the bkg picture of one company are at the
// same index.
zCTStaticResourceRef<zCTexture> zVhCompanyPanelPictures[5] = {
    {kWhiteArchive, "UI\\Mission&Crew\\company_BC_panel.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Mission&Crew\\company_NS_panel.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Mission&Crew\\company_VIP_panel.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Mission&Crew\\company_diZO_panel.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Mission&Crew\\company_AI2_panel.png"_zl, kVhStaticResourceTag},
};
// Last of the five company tables, which are logo, communication, picto, panel and background.
// They are read by plain index, so an index below 0 or above 4 must be caught before it gets here.
zCTStaticResourceRef<zCTexture> zVhCompanyBackgroundPictures[5] = {
    {kWhiteArchive, "UI\\Mission&Crew\\company_BC_bkg.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Mission&Crew\\company_NS_bkg.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Mission&Crew\\company_VIP_bkg.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Mission&Crew\\company_diZO_bkg.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Mission&Crew\\company_AI2_bkg.png"_zl, kVhStaticResourceTag},
};
// The stand-by picture for an index that matches no company; zVhCompanyPictoOf returns slot 0 of
// this table.
zCTStaticResourceRef<zCTexture> zVhPiratePicto[1] = {
    {kWhiteArchive, "UI\\Pictos80x80\\pirate.png"_zl, kVhStaticResourceTag},
};
// Kept apart from zVhCompanyPictos, so the lookup below never returns it. Code that wants to show
// a company as locked must choose this reference itself.
zCTStaticResourceRef<zCTexture> zVhCompanyLockPicto{kWhiteArchive, "UI\\Pictos80x80\\companie_lock.png"_zl, kVhStaticResourceTag};
// Gives the picto for a company index and falls back to the pirate for any value outside the
// table, negative ones included, so the caller needs no check of its own. The result refers to a
// global and not to a copy: it stays valid while the program runs, and a change to that global
// shows through it. Code that runs during another source file's static initialisation cannot count
// on these globals being built yet.
const zCTStaticResourceRef<zCTexture>& zVhCompanyPictoOf(zInt32 iCompany) {
  // Total size divided by the size of one element gives the entry count, 5 at present, so the
  // limit follows the table. The cast to signed lets it be compared with iCompany without a signed
  // and unsigned mix.
  constexpr zInt32 kCompanies = zInt32(sizeof(zVhCompanyPictos) / sizeof(zVhCompanyPictos[0]));
  // Both ends are tested before the array is read: 4 gives the last company, while 5 and -1 give
  // the pirate.
  return iCompany >= 0 && iCompany < kCompanies ? zVhCompanyPictos[iCompany] : zVhPiratePicto[0];
}
// A single reference that starts on grade-01; there is no table of grades here to index.
zCTStaticResourceRef<zCTexture> zVhPlayerGradePicture{kWhiteArchive, "UI\\Grades\\grade-01.png"_zl, kVhStaticResourceTag};
// The six-slot offscreen layout: 0 enabled, 1 enabled and selected, 2 disabled, 3 disabled and
// selected, with 4 and 5 empty. The index is therefore 2 for disabled plus 1 for selected, so a
// selected, disabled marker is 2 + 1 = 3.
zCTStaticResourceRef<zCTexture> zVhOffscreenPictures[6] = {
    {kWhiteArchive, "UI\\OffScreenIcons\\UI_Offscreen_Enable.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\OffScreenIcons\\UI_Offscreen_Enable_Selected.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\OffScreenIcons\\UI_Offscreen_Disable.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\OffScreenIcons\\UI_Offscreen_Disable_Select.png"_zl, kVhStaticResourceTag},
    {},
    {},
};
// Same six slots as the plain offscreen set, so the kind of marker is chosen by table and its
// state by index.
zCTStaticResourceRef<zCTexture> zVhOffscreenNeutralPictures[6] = {
    {kWhiteArchive, "UI\\OffScreenIcons\\UI_Offscreen_Neutral_Enable.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\OffScreenIcons\\UI_Offscreen_Neutral_Enable_Selected.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\OffScreenIcons\\UI_Offscreen_Neutral_Disable.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\OffScreenIcons\\UI_Offscreen_Neutral_Disable_Selected.png"_zl, kVhStaticResourceTag},
    {},
    {},
};
// The larger neutral marker. The state index from the neutral set can be used here unchanged.
zCTStaticResourceRef<zCTexture> zVhOffscreenBigNeutralPictures[6] = {
    {kWhiteArchive, "UI\\OffScreenIcons\\UI_Offscreen_BigNeutral_Enable.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\OffScreenIcons\\UI_Offscreen_BigNeutral_Enable_Selected.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\OffScreenIcons\\UI_Offscreen_BigNeutral_Disable.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\OffScreenIcons\\UI_Offscreen_BigNeutral_Disable_Selected.png"_zl, kVhStaticResourceTag},
    {},
    {},
};
// The hex paths are spelled differently from the sets above, and not evenly among themselves.
// Compare them letter by letter with the archive when editing, as the compiler does not check what
// a path string names.
zCTStaticResourceRef<zCTexture> zVhOffscreenHexPictures[6] = {
    {kWhiteArchive, "UI\\OffScreenIcons\\UI_Offscren_Hex_Enable.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\OffScreenIcons\\UI_Offscren_Hex_Enable_Selected.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\OffScreenIcons\\UI_Offscren_Hex_Disable.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\OffScreenIcons\\UI_OffScren_Hex_Diable_Selected.png"_zl, kVhStaticResourceTag},
    {},
    {},
};
// The cargo form of the hex marker. Slots 0 to 3 keep the enabled and disabled pairs together, so
// a selected marker is always one after its unselected form.
zCTStaticResourceRef<zCTexture> zVhOffscreenHexCargoPictures[6] = {
    {kWhiteArchive, "UI\\OffScreenIcons\\UI_Offscren_HexCargo_Enable.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\OffScreenIcons\\UI_Offscren_HexCargo_Enable_Selected.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\OffScreenIcons\\UI_OffScren_HexCargo_Disable.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\OffScreenIcons\\UI_OffScren_HexCargo_Disable_Selected.png"_zl, kVhStaticResourceTag},
    {},
    {},
};
// The player form of the hex marker, last of the six offscreen sets. A state placed in slot 4 or 5
// would have to be added to each set, since those slots are empty in all of them.
zCTStaticResourceRef<zCTexture> zVhOffscreenHexPlayerPictures[6] = {
    {kWhiteArchive, "UI\\OffScreenIcons\\UI_Offscren_HexPlayer_Enable.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\OffScreenIcons\\UI_Offscren_HexPlayer_Enable_Selected.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\OffScreenIcons\\UI_Offscren_HexPlayer_Disable.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\OffScreenIcons\\UI_OffScren_HexPlayer_Diable_Selected.png"_zl, kVhStaticResourceTag},
    {},
    {},
};
// Indexed by direction in the order top, bottom, left, right, which is neither clockwise nor the
// order left, right, top, bottom. A direction value from elsewhere has to be mapped to this order
// first.
zCTStaticResourceRef<zCTexture> zVhTutorialCameraPictures[4] = {
    {kWhiteArchive, "UI\\Tutorial\\Tuto_Camera_Top.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Tutorial\\Tuto_Camera_Bottom.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Tutorial\\Tuto_Camera_Left.png"_zl, kVhStaticResourceTag},
    {kWhiteArchive, "UI\\Tutorial\\Tuto_Camera_Right.png"_zl, kVhStaticResourceTag},
};
// Two references name titre.png, this one and the next. They are separate objects, so replacing
// the title picture takes a change to both.
zCTStaticResourceRef<zCTexture> zVhTitlePicture{kWhiteArchive, "UI\\titre.png"_zl, kVhStaticResourceTag};
zCTStaticResourceRef<zCTexture> zVhTitlePicture2{kWhiteArchive, "UI\\titre.png"_zl, kVhStaticResourceTag};
zCTStaticResourceRef<zCTexture> zVhCreditMaskPicture{kWhiteArchive, "UI\\credit_mask.png"_zl, kVhStaticResourceTag};
zCTStaticResourceRef<zCTexture> zVhMenuPanelPicture{kWhiteArchive, "UI\\UI_MenuPanelx4.png"_zl, kVhStaticResourceTag};
// From here on the pictures are single references, used by name and without an index.
zCTStaticResourceRef<zCTexture> zVhProfilePanelPicture{
    kWhiteArchive, "UI\\UI_MenuProfilMain_Panel.png"_zl, kVhStaticResourceTag};
// The bubble has two pictures, this one and a right-hand one, held as separate references; the
// side is chosen by picking the reference and not by an index.
zCTStaticResourceRef<zCTexture> zVhBubblePicture{
    kWhiteArchive, "UI\\Communication\\UI_Communication_Philactere.png"_zl, kVhStaticResourceTag};
zCTStaticResourceRef<zCTexture> zVhBubbleRightPicture{
    kWhiteArchive, "UI\\Communication\\UI_Communication_Philactere_Right.png"_zl, kVhStaticResourceTag};
// The loading and splash entries carry tag 0, where the references above carry
// kVhStaticResourceTag. Code that picks references by tag can tell the two groups apart, so keep
// the 0 when copying or moving these lines.
zCTStaticResourceRef<zCTexture> zVhLoadingScreenPicture{kWhiteArchive, "UI\\loading-screen.png"_zl, 0};
// A second reference to the same loading screen, also tagged 0. Path and tag should be changed
// together in both.
zCTStaticResourceRef<zCTexture> zVhLoadingScreenPicture2{kWhiteArchive, "UI\\loading-screen.png"_zl, 0};
zCTStaticResourceRef<zCTexture> zVhSplashScreenPicture{kWhiteArchive, "UI\\splash-screen.png"_zl, 0};
// References to fonts and not textures, tagged 0 like the loading pictures. They run from large to
// small, 45, 30, 25 and 22, and the index is the position and not the size: the 25 font is index
// 2.
zCTStaticResourceRef<zCFont> zVhLoadingFonts[4] = {
    {kWhiteArchive, "Font\\VoidHaul\\Glow\\VoidHaul_Glow_45.fnt"_zl, 0},
    {kWhiteArchive, "Font\\VoidHaul\\Glow\\VoidHaul_Glow_30.fnt"_zl, 0},
    {kWhiteArchive, "Font\\VoidHaul\\Glow\\VoidHaul_Glow_25.fnt"_zl, 0},
    {kWhiteArchive, "Font\\VoidHaul\\Glow\\VoidHaul_Glow_22.fnt"_zl, 0},
};

// Address constants: fixed when the program is built.
zCTStaticResourceRef<zCTexture>* const zVhListIconPicturesByCategory[4] = {
    zVhListIconWeaponPictures, zVhListIconDefensePictures, zVhListIconToolPictures, zVhListIconPictures};
// Category first, then slot: [1][3 + 2] is the defense picture for rank 2. There are three
// entries, where the list icon table above has a fourth, the plain set, at index 3. A cargo index
// of 3 is therefore valid there but past the end here and in the rank table below. The pointers
// are fixed, yet the references they lead to can still be changed.
zCTStaticResourceRef<zCTexture>* const zVhStatPicturesByCategory[3] = {zVhStatWeaponPictures, zVhStatDefensePictures,
                                                                      zVhStatToolPictures};
// Here the second index is the rank itself, with 4 for the locker, so [0][4] and [2][4] show the
// same picture. Only categories 0 to 2 are valid; test for cargo and enemy before indexing.
zCTStaticResourceRef<zCTexture>* const zVhRankPicturesByCategory[3] = {zVhRankWeaponPictures, zVhRankDefensePictures,
                                                                      zVhRankToolPictures};
