#pragma once
// The module description card: the large panel that describes a hex kind, an AI ship or a run
// entity. Its top half shows the thing's picture (with its rank or lock mark), its name and a column
// of value zones; its bottom half two lines of 80-unit pictograms, each with its own tool tip, five
// places a line. The card is built in steps into a zCVhCardDesc: a base builder makes the window,
// the kind's builder its zones, the caller's description adds pictograms, and the finisher fills
// the lines' empty places. The caller places the returned panel and owns it.

#include "common/core/zString.h"
#include "common/files/zResource.h"
#include "engine/render/zTexture.h"

class zCUIPicture;
class zCVhCardDesc;
class zCVhShipHexSettings;
class zCVhWindowLayer;
class zIVhHudRun;

// The card's size in units, the top half's height and its two pictogram lines.
inline constexpr zInt32 kVhModulePanelWidth = 544;
inline constexpr zInt32 kVhModulePanelHeight = 720;
inline constexpr zInt32 kVhModulePanelLineSlots = 5;

// The panel with its top picture (by category 0 to 4), the blink picture of the two pictures (the
// first lit), an overlay when given and the title; the card keeps the run, the panel and the
// blink picture. A category outside 0 to 4 has no top picture.
zCVhWindowLayer* zVhBuildModulePanelBase(zCVhCardDesc& card, zIVhHudRun& run, const zCTResourceRef<zCTexture>& first,
                                         const zCTResourceRef<zCTexture>& second, const zCResourceHandle* pOverlay,
                                         const zCStringView& title, zInt32 iCategory);
// A hex kind's card: its rank or lock mark (categories 0 to 2), a blink when it is buyable, the
// construction and ability sections and three value zones. A library index outside the table, or
// one naming no kind, gives the bare panel.
zCVhWindowLayer* zVhBuildHexModulePanel(zIVhHudRun& run, zCVhCardDesc& card, const zCTResourceRef<zCTexture>& first,
                                        const zCTResourceRef<zCTexture>& second, zInt32 iHexIndex,
                                        zFloat fDamageUnpowered, zInt32 iValue1, zInt32 iValue2, zInt32 iValue3);
// A run entity's or an AI ship's card: the threat section and the reward zone "+bonus".
zCVhWindowLayer* zVhBuildEntityModulePanel(zCVhCardDesc& card, zIVhHudRun& run, const zCTResourceRef<zCTexture>& first,
                                           const zCTResourceRef<zCTexture>& second, const zCStringView& name,
                                           zInt32 iBonus);
// The card of a hex kind from its settings: the kind's two pictures, its library index, its
// unpowered damage and its three values (cargo kinds: cargo, reward and power; the others: cost and
// build time truncated, and power), its lines completed. No settings: the bare panel.
zCVhWindowLayer* zVhBuildHexDescPanel(const zCVhShipHexSettings* pSettings, zIVhHudRun& run, zCVhCardDesc& card);

// A pictogram with its picto tool tip and the number under it; not placed in a line.
zCUIPicture* zVhCreateCountedModulePicto(zCVhCardDesc& card, const zCResourceHandle& picture, const zCStringView& title,
                                         const zCStringView& text, zInt32 iNumber);
// The next place of the first (Row) or second (Row2) line, with a number or the picture alone. No
// adder checks the count: a sixth pictogram goes past the fifth place.
zCUIPicture* zVhModulePanelAddPictoRow(zCVhCardDesc& card, const zCResourceHandle& picture, const zCStringView& title,
                                       const zCStringView& text, zInt32 iNumber);
zCUIPicture* zVhModulePanelAddPictoRow2(zCVhCardDesc& card, const zCResourceHandle& picture, const zCStringView& title,
                                        const zCStringView& text, zInt32 iNumber);
zCUIPicture* zVhModulePanelAddPictureRow(zCVhCardDesc& card, const zCResourceHandle& picture, const zCStringView& title,
                                         const zCStringView& text);
zCUIPicture* zVhModulePanelAddPictureRow2(zCVhCardDesc& card, const zCResourceHandle& picture,
                                          const zCStringView& title, const zCStringView& text);
// Empty pictograms up to five places in each line; fuller lines stay as they are.
void zVhFillEmptyModuleSlots(zCVhCardDesc& card);
