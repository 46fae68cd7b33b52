#pragma once
// How a hex kind describes itself to the player: the rows of its tool tip, its short tool tips and
// those of its abilities, and the tests that tell whether the player may take a hex kind or one of
// its abilities (locked by reputation or by the lack of any power generator, or too dear).

#include "common/core/zArray.h"
#include "common/core/zString.h"
#include "common/core/zTypes.h"

class zCUILabel;
class zCUIPicture;
class zCUIWindow;
class zCVhButton;
class zCVhCardDesc;
class zCVhGameUiManager;
class zCVhToolTip;
class zCVhToolTipZone;
class zCVhWindowLayer;
class zCVhShipHexSettings;
class zCVhShipHexSpecialAbilitySettings;
class zCVhToolTipPictoDesc;
class zIVhHudRun;

// The library's hex kinds 16 to 18 are the three power generators: until the player has one of
// them, nothing that needs power can be taken.
inline constexpr zInt32 kVhFirstPowerGeneratorKind = 16;
inline constexpr zInt32 kVhPowerGeneratorKinds = 3;

// The ability in slot iSlot of the kind's offered list; null outside it.
zCVhShipHexSpecialAbilitySettings* zVhHexAbilityAt(const zCVhShipHexSettings& hex, zInt32 iSlot);
// The ability slots the player has unlocked for the kind of that library index; 0 without a player.
zUInt32 zVhUnlockedAbilityCount(const zIVhHudRun* pRun, zInt32 iHexKind);

// Locked: the player's reputation is below the hex's (ability's) own, or it needs power and none of
// the three power generator kinds is unlocked. Without a player the reputation counts as 0 and no
// kind as unlocked. An ability slot outside the kind's list is locked.
bool zVhIsHexLocked(const zIVhHudRun* pRun, const zCVhShipHexSettings& hex);
bool zVhIsAbilityLocked(const zIVhHudRun* pRun, const zCVhShipHexSettings& hex, zInt32 iSlot);
// Affordable: the player's space credits reach the integer part of the credit cost times the
// library's price factor (a product in single precision truncated toward zero, compared unsigned).
// Without a player there are no credits; without a library the factor is 1.
bool zVhIsHexAffordable(const zIVhHudRun* pRun, const zCVhShipHexSettings& hex);
bool zVhIsAbilityAffordable(const zCVhShipHexSettings& hex, const zIVhHudRun* pRun, zInt32 iSlot);
// Neither locked nor too dear.
bool zVhIsHexAvailable(const zIVhHudRun* pRun, const zCVhShipHexSettings& hex);

// The short tool tip of a hex kind on a picto tool tip the call builds: the kind's name, picture
// and description, its energy, and for a kind of category below 3 the reason it is locked.
void zVhBuildHexSimpleToolTip(zCVhToolTipPictoDesc& record, zCVhGameUiManager& hud, zCVhShipHexSettings& hex);
// The same for the ability in slot iSlot of the library's hex kind iHexKind: its name, picture,
// energy, "- " text and "- " passive or duration line, and the reason it is locked.
void zVhBuildAbilitySimpleToolTip(zCVhShipHexSpecialAbilitySettings& ability, zCVhToolTipPictoDesc& record,
                                  zCVhGameUiManager& hud, zInt32 iHexKind, zInt32 iSlot);
// The same two tool tips as windows of their own, for the logbook's list entries: the caller hands
// each to the zone that shows it, which owns it from then on.
zCVhToolTip* zVhBuildHexToolTipDesc(zCVhShipHexSettings& hex, zCVhGameUiManager& hud);
zCVhToolTip* zVhBuildAbilityToolTipDesc(zCVhShipHexSpecialAbilitySettings& ability, zCVhGameUiManager& hud,
                                        zInt32 iHexKind, zInt32 iSlot);
// "- " and the ability's display text, then "\n- " and the passive sentence, or the duration
// sentence with the whole seconds: the body of the ability's tool tips.
void zVhFormatAbilityBody(zCString& out, zCVhGameUiManager& hud, const zCVhShipHexSpecialAbilitySettings& ability);

// One ability's pane of a logbook page, as built: its layer (T(160) x T(80)), background, button,
// locker (null unless locked), value labels (hex nuts, cool-down or null, energy) and tool-tip zone.
struct zSVhAbilityPane {
  zCVhWindowLayer* m_pPane = nullptr;
  zCUIPicture* m_pBackground = nullptr;
  zCVhButton* m_pButton = nullptr;
  zCUIPicture* m_pLocker = nullptr;
  zCUILabel* m_apValues[3] = {};
  zCVhToolTipZone* m_pZone = nullptr;
};
// The pane of the ability in slot iSlot of the library's hex kind iHexKind, in the parent: the
// unlocked background when the player has unlocked the slot; the button enabled for an unlocked
// slot and blinking for the next slot to unlock of an unlocked kind when the ability is open and
// affordable; the locker over a locked ability; the hex-nut, cool-down ("-" for a one-time
// ability, no row for a passive one unless periodic) and energy rows; and a zone of T(160) x T(80)
// showing the ability's short tool tip above-left.
zSVhAbilityPane zVhBuildAbilityPane(zCVhShipHexSpecialAbilitySettings& ability, zIVhHudRun& run, zInt32 iHexKind,
                                    zInt32 iSlot, zCUIWindow* pParent);

// A picture row of a module panel: a picture with its tool tip of title and text at
// (R(496), R(88 n + 48)) for the panel's row count n, which grows by one.
zCUIPicture* zVhAddModulePanelPictureRow(zCVhCardDesc& card, const zCResourceHandle& picture, const zCStringView& title,
                                         const zCStringView& text);

// The logbook page of a hex kind: the header's pictures, index and values (cargo value and credit
// value in place of cost and build time for a cargo kind), the kind's tool-tip rows as picture
// rows of the panel, then one ability pane per offered ability (all of them, or those the player
// has unlocked), stacked in the target window. Answers the panes built.
zUInt32 zVhBuildHexLogbookPage(zCVhCardDesc& card, zCVhShipHexSettings& hex, zCUIWindow* pTarget, bool bShowAll);
