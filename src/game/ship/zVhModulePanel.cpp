/*
 * Builds a description card in steps on one zCVhCardDesc, which carries the run, the panel, the
 * blink picture and the pictogram count of each line. The base builder comes first, because it
 * stores the run and panel that the helpers read back. The hex and entity builders then add
 * sections and value zones, and the row adders put pictograms at a line's next place. Nothing here
 * resets the counts, so pictograms continue from what the card holds on arrival. Filling comes
 * last, since it uses up the places left in both lines.
 */
#include "game/ship/zVhModulePanel.h"

#include "common/core/zFormatBraces.h"
#include "common/core/zRoutines.h"
#include "engine/ui/zUIWidgets.h"
#include "game/records/zVhPlayer.h"
#include "game/hud/zVhBlinkPicture.h"
#include "game/hud/zVhBoard.h"
#include "game/hud/zVhEnergyIndicator.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhHudPicture.h"
#include "game/hud/zVhStaticPictures.h"
#include "game/hud/zVhToolTip.h"
#include "game/hud/zVhToolTipContents.h"
#include "game/hud/zVhWindowLayer.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhModuleShop.h"
#include "game/ship/zVhShipHexSettings.h"

#include <algorithm>

namespace {

const zCColor kCardCyan(0.0f, 1.0f, 0.9294f, 1.0f);
const zCColor kCardWhite(1.0f, 1.0f, 1.0f, 1.0f);

// Keys of the card-description workbook.
enum : zUInt32 {
  // The values themselves are the keys handed to GetCardDescText, so renumbering or inserting an
  // entry would fetch other texts.
  kConstructionInfos = 0, kSpecialAbilities = 1, kCargoName = 2, kCargoDesc = 3, kCargoAiDesc = 4, kRewardName = 5,
  kRewardDesc = 6, kCostName = 7, kCostDesc = 8, kBuildTimeName = 9, kBuildTimeDesc = 10, kPowerName = 11,
  kPowerDesc = 12, kPowerDmgDesc = 13, kThreatName = 14, kThreatRewardName = 15, kThreatRewardDesc = 16,
  kNotesName = 17
};
constexpr zInt32 kCargoCategory = 3;
// Also the last index the base builder accepts for the top pictures.
constexpr zInt32 kEnemyCategory = 4;
// Tops in units. An 80-unit pictogram at 408 ends at 488, which leaves 8 units before the second
// line; that one ends at 576.
constexpr zInt32 kLineTops[2] = {408, 496};

// Follows the stored run without a test, so the base builder must have filled the card, or Ready
// must have passed.
zCVhGameUiManager& HudOf(const zCVhCardDesc& card) { return card.m_pRunManager->GetHudManager(); }
// Units to pixels for sizes, cut down to a whole number; CardR rounds and serves positions. At a
// scale of 1.2, 48 units are 57.6 pixels: 57 here, 58 from CardR.
zInt32 CardT(const zCVhGameUiManager& hud, zFloat v) { return zSaturateToInt32(v * hud.GetUIScale()); }
zInt32 CardR(const zCVhGameUiManager& hud, zFloat v) { return hud.ScaleRounded(v); }

// Takes pixels that are already scaled. Auto sizing goes off first, so that the window keeps the
// size given here.
void Frame(zCUIWindow* pWindow, zInt32 x, zInt32 y, zInt32 w, zInt32 h) {
  pWindow->SetAutoWidth(false);
  pWindow->SetAutoHeight(false);
  pWindow->SetPosition(x, y);
  pWindow->SetSizeRaw(w, h);
}

zCUIPicture* CardPicture(zCUIWindow* pParent, const zCResourceHandle& texture, zInt32 x, zInt32 y, zInt32 w, zInt32 h) {
  zCUIPicture* pPicture = zNewUIPicture();
  zCUIWindow::SetParent(pPicture, pParent);
  pPicture->SetTexture(texture);
  Frame(pPicture, x, y, w, h);
  return pPicture;
}

zCUILabel* CardLabel(zCVhGameUiManager& hud, zCUIWindow* pParent, zInt32 x, zInt32 y, zInt32 w, zInt32 h, zUInt32 uFont,
                    const zCColor& colour, zInt32 iHAlign, const zCStringView& text) {
  zCUILabel* pLabel = zVhAddHudLabel(pParent, zCInt2(x, y), zCInt2(w, h), hud.GetFont(uFont), colour, iHAlign, 0);
  pLabel->SetAutoWidth(false);
  pLabel->SetAutoHeight(false);
  pLabel->SetSizeRaw(w, h);
  pLabel->SetTitle(text);
  return pLabel;
}

// A section title across the card at the unit height.
void AddSection(zCVhCardDesc& card, zUInt32 uKey, zFloat fY) {
  zCVhGameUiManager& hud = HudOf(card);
  CardLabel(hud, card.m_pPanel, CardR(hud, 24.0f), CardR(hud, fY), CardT(hud, 496.0f), CardT(hud, 40.0f), 2, kCardCyan, 0,
           hud.GetCardDescText(uKey));
}

void AddBottom(zCVhCardDesc& card, const zCStringView& stream) {
  zCVhGameUiManager& hud = HudOf(card);
  // The picture takes the height that remains under the top half, so it ends at the panel's edge.
  // At a scale of 1.5 the panel is 1080 pixels high and 540 remain.
  const zInt32 top = CardT(hud, 360.0f);
  CardPicture(card.m_pPanel, zVhBoardPicture(stream), CardR(hud, 0.0f), CardR(hud, 360.0f), card.m_pPanel->GetWidth(),
             card.m_pPanel->GetHeight() - top);
}

// "Notes" and the description sentence as the first item.
zCString NotesText(zCVhGameUiManager& hud, zUInt32 uDesc) {
  zCString text = hud.GetCardDescText(kNotesName);
  text += "\n- ";
  text += hud.GetCardDescText(uDesc);
  return text;
}

// Value zone k (1 to 3): the pictogram and the value, with a picto tool tip of the title and text
// placed above the zone's left edge.
void AddValueZone(zCVhCardDesc& card, zInt32 k, const zCStringView& picto, const zCStringView& value, zUInt32 uTitle,
                  const zCStringView& text) {
  zCVhGameUiManager& hud = HudOf(card);
  // One handle serves both the tool tip and the zone, so the two show the same pictogram.
  const zCResourceHandle picture = zVhBoardPicture(picto);
  zCVhToolTipPictoDesc record;
  zVhBuildPictoToolTip(record, hud);
  record.m_pToolTip->SetTitle(hud.GetCardDescText(uTitle));
  record.m_pPicture->SetTexture(picture);
  record.m_pText->SetTitle(text);
  // Runs once title, picture and text are all in the record, so the layout can go by the final
  // contents.
  zVhLayoutPictoToolTip(record, hud);
  zCVhToolTipZone* pZone = zCVhToolTipZone::New();
  zCUIWindow::SetParent(pZone, card.m_pPanel);
  // Zones step by their own truncated height and so stack without gap or overlap. At a scale of
  // 1.2 the tops are 58, 115 and 172, each zone 57 high.
  Frame(pZone, CardR(hud, 296.0f), CardR(hud, 48.0f) + (k - 1) * CardT(hud, 48.0f), CardT(hud, 208.0f), CardT(hud, 48.0f));
  pZone->SetPlacement(zCVhToolTipZone::AboveLeft);
  pZone->SetToolTip(record.m_pToolTip);
  // Picture and label are children of the zone, so their positions count from its corner, not the
  // panel's.
  CardPicture(pZone, picture, 0, 0, CardT(hud, 48.0f), CardT(hud, 48.0f));
  CardLabel(hud, pZone, CardR(hud, 56.0f), CardR(hud, 0.0f), CardT(hud, 152.0f), CardT(hud, 48.0f), 1, kCardCyan, 0, value);
}

// The format must hold exactly one integer conversion, since one int is all that is passed.
zCString Number(const char* pszFormat, zInt32 iValue) {
  zCString text;
  text.Format(pszFormat, iValue);
  return text;
}

// The pictogram at the line's next place; the line's count grows by one.
zCUIPicture* AddToLine(zCVhCardDesc& card, zCUIPicture* pPicto, zUInt32 uLine) {
  // A null pictogram takes no place. The counted row adders rely on this when the card is not
  // ready.
  if (!pPicto) return nullptr;
  zCVhGameUiManager& hud = HudOf(card);
  // A reference, so the increment below reaches the card. The old count is the new pictogram's
  // index: with 2 already there it goes to 48 + 2 * 88 = 224 units. The fifth place ends at 480,
  // inside the card's 544.
  zUInt32& count = uLine == 0 ? card.m_uFirstLineCount : card.m_uSecondLineCount;
  // The picture's size is the place's, not its texture's.
  Frame(pPicto, CardR(hud, zFloat(48 + zInt32(count) * 88)), CardR(hud, zFloat(kLineTops[uLine])), CardT(hud, 80.0f),
        CardT(hud, 80.0f));
  ++count;
  return pPicto;
}

// Guards the entry points that a caller may reach before the base builder has filled the card.
bool Ready(const zCVhCardDesc& card) { return card.m_pRunManager && card.m_pPanel; }

}  // namespace

zCVhWindowLayer* zVhBuildModulePanelBase(zCVhCardDesc& card, zIVhHudRun& run, const zCTResourceRef<zCTexture>& first,
                                         const zCTResourceRef<zCTexture>& second, const zCResourceHandle* pOverlay,
                                         const zCStringView& title, zInt32 iCategory) {
  card.m_pRunManager = &run;
  zCVhGameUiManager& hud = run.GetHudManager();
  auto* pPanel = new zCVhWindowLayer();
  Frame(pPanel, 0, 0, CardT(hud, zFloat(kVhModulePanelWidth)), CardT(hud, zFloat(kVhModulePanelHeight)));
  // Later helpers parent their windows to this pointer, so it has to be set before any of them
  // runs.
  card.m_pPanel = pPanel;
  // Bounds the index into the picture table. Callers pass -1 for a bare card.
  if (iCategory >= 0 && iCategory <= kEnemyCategory)
    CardPicture(pPanel, zVhModulePanelTopPictures[iCategory].m_hResource, CardR(hud, 0.0f), CardR(hud, 0.0f), CardT(hud, 544.0f),
               CardT(hud, 360.0f));
  zCVhBlinkPicture* pBlink = zCVhBlinkPicture::New();
  zCUIWindow::SetParent(pBlink, pPanel);
  pBlink->AttachToHud(&hud);
  pBlink->SetPicture(zCVhBlinkPicture::Lit, first);
  pBlink->SetPicture(zCVhBlinkPicture::Unlit, second);
  // A starting state only: the hex builder overwrites it with whether the kind is unlocked.
  pBlink->SetLit();
  Frame(pBlink, CardR(hud, 16.0f), CardR(hud, 16.0f), CardT(hud, 256.0f), CardT(hud, 256.0f));
  card.m_pBlinkPicture = pBlink;
  // Same frame as the blink picture, so the rank or lock mark lies exactly over it.
  if (pOverlay) CardPicture(pPanel, *pOverlay, CardR(hud, 16.0f), CardR(hud, 16.0f), CardT(hud, 256.0f), CardT(hud, 256.0f));
  // The title ends at 304 + 56 = 360 units, where the bottom half begins.
  zCUILabel* pTitle = CardLabel(hud, pPanel, CardR(hud, 24.0f), CardR(hud, 304.0f), CardT(hud, 496.0f), CardT(hud, 56.0f), 1, kCardWhite, 0, title);
  // Lets a name longer than the label's box show in full.
  pTitle->SetClipping(false);
  return pPanel;
}

zCVhWindowLayer* zVhBuildHexModulePanel(zIVhHudRun& run, zCVhCardDesc& card, const zCTResourceRef<zCTexture>& first,
                                        const zCTResourceRef<zCTexture>& second, zInt32 iHexIndex,
                                        zFloat fDamageUnpowered, zInt32 iValue1, zInt32 iValue2, zInt32 iValue3) {
  // The index comes from data: outside the library's table (or on an empty slot) the card is bare.
  const zCVhShipHexSettings* pSettings =
      run.GetHudLibrary() && iHexIndex >= 0 && iHexIndex < zInt32(zCVhPlayer::kHexKindCount)
          ? run.GetHudLibrary()->GetShipHexSettings(iHexIndex)
          : nullptr;
  // The base still runs, so the card gets its run and panel and its lines can be filled
  // afterwards.
  if (!pSettings) return zVhBuildModulePanelBase(card, run, first, second, nullptr, zCStringView(), -1);
  const zInt32 category = pSettings->m_iCategory;
  // The index was bounded by the kind count above. Without a player the kind counts as not bought.
  const zCVhShipHexUnlock* pUnlock = run.GetHudPlayer() ? &run.GetHudPlayer()->m_aoShipHexUnlock[iHexIndex] : nullptr;
  const bool bought = pUnlock && pUnlock->m_bUnlocked;
  bool markedNew = false;
  const zCResourceHandle* pOverlay = nullptr;
  // Only weapons, defences and tools have ranks.
  if (category >= 0 && category < kCargoCategory) {
    zCTStaticResourceRef<zCTexture>* ranks = zVhRankPicturesByCategory[category];
    if (bought) {
      // Entries 0 to 3 are ranks and entry 4 is the lock mark. The clamp keeps a level of 5, say,
      // at entry 3, short of the lock.
      pOverlay = &ranks[std::min<zUInt32>(pUnlock->m_uUpgradeLevel, 3)].m_hResource;
    } else if (zVhIsModuleLocked(run, *pSettings)) {
      pOverlay = &ranks[4].m_hResource;
    } else {
      // The lock test has already failed here, so what decides is whether the player can afford
      // the kind.
      markedNew = zVhIsModuleBuyable(run, *pSettings);
    }
  }
  // The sentence looks its text up on demand; the settings stay as they are.
  const zCString& name = const_cast<zCLocalSentence&>(pSettings->m_lsShipHexName).GetText();
  zVhBuildModulePanelBase(card, run, first, second, pOverlay, name, category);
  // Must follow the base builder, which creates the blink picture and leaves it lit. A kind not
  // yet bought shows its second picture.
  card.m_pBlinkPicture->m_bLit = bought;
  if (markedNew) card.m_pBlinkPicture->StartBlinking();
  zCVhGameUiManager& hud = run.GetHudManager();
  AddBottom(card, "UI\\Mission&Crew\\module_panel_bottom.png"_zl);
  // Each title is 40 units high and stands clear of the lines: 360 to 400 before the first at 408,
  // and 584 after the second ends at 576.
  AddSection(card, kConstructionInfos, 360.0f);
  AddSection(card, kSpecialAbilities, 584.0f);

  const bool cargo = category == kCargoCategory;
  if (cargo) {
    const bool ai = pSettings->HasAiNetwork();
    zCString text = NotesText(hud, kCargoDesc);
    if (ai) {
      // Further notes use the same line break and dash as NotesText, so they read as one list.
      text += "\n- ";
      text += hud.GetCardDescText(kCargoAiDesc);
    }
    AddValueZone(card, 1, ai ? "UI\\Pictos48x48\\cargo_needs.png"_zl : "UI\\Pictos48x48\\cargo.png"_zl,
                 Number("%d", iValue1), kCargoName, text);
    AddValueZone(card, 2, "UI\\Pictos48x48\\scredits.png"_zl, Number("%d", iValue2), kRewardName,
                 NotesText(hud, kRewardDesc));
  } else {
    AddValueZone(card, 1, "UI\\Pictos48x48\\rivet.png"_zl, Number("%d", iValue1), kCostName, NotesText(hud, kCostDesc));
    AddValueZone(card, 2, "UI\\Pictos48x48\\time.png"_zl, Number("%d", iValue2), kBuildTimeName,
                 NotesText(hud, kBuildTimeDesc));
  }
  // Zero or negative damage keeps the plain energy pictogram and leaves out the damage note.
  const bool damaged = fDamageUnpowered > 0.0f;
  zCString powerText = NotesText(hud, kPowerDesc);
  if (damaged) {
    zCString damage;
    zFormatBraces(hud.GetCardDescText(kPowerDmgDesc).GetText(), damage, fDamageUnpowered);
    powerText += "\n- ";
    powerText += damage;
  }
  AddValueZone(card, 3, damaged ? "UI\\Pictos48x48\\energy_needs.png"_zl : "UI\\Pictos48x48\\energy.png"_zl,
               Number("%d", iValue3), kPowerName, powerText);
  return card.m_pPanel;
}

zCVhWindowLayer* zVhBuildEntityModulePanel(zCVhCardDesc& card, zIVhHudRun& run, const zCTResourceRef<zCTexture>& first,
                                           const zCTResourceRef<zCTexture>& second, const zCStringView& name,
                                           zInt32 iBonus) {
  zVhBuildModulePanelBase(card, run, first, second, nullptr, name, kEnemyCategory);
  zCVhGameUiManager& hud = run.GetHudManager();
  AddBottom(card, "UI\\Mission&Crew\\module_panel_bottom_Entity.png"_zl);
  AddSection(card, kThreatName, 360.0f);
  // Only the third zone is used, so the two places above it stay empty. A bonus of 20 reads "+20".
  AddValueZone(card, 3, "UI\\Pictos48x48\\rivet.png"_zl, Number("+%d", iBonus), kThreatRewardName,
               NotesText(hud, kThreatRewardDesc));
  return card.m_pPanel;
}

zCVhWindowLayer* zVhBuildHexDescPanel(const zCVhShipHexSettings* pSettings, zIVhHudRun& run, zCVhCardDesc& card) {
  const zCTResourceRef<zCTexture> none;
  if (!pSettings) {
    zVhBuildModulePanelBase(card, run, none, none, nullptr, zCStringView(), -1);
  } else if (pSettings->m_iCategory == kCargoCategory) {
    // The builder looks the kind up again by library index: name, category and rank come from that
    // entry, pictures and values from these settings.
    zVhBuildHexModulePanel(run, card, pSettings->m_rEnableTex, pSettings->m_rDisableTex, pSettings->m_iLibraryIndex,
                           pSettings->m_fDamageUnpowered, zInt32(pSettings->m_uCargoValue),
                           zInt32(pSettings->m_uSpaceCreditValue), zInt32(pSettings->m_uPowerNeeded));
  } else {
    zVhBuildHexModulePanel(run, card, pSettings->m_rEnableTex, pSettings->m_rDisableTex, pSettings->m_iLibraryIndex,
                           pSettings->m_fDamageUnpowered, zSaturateToInt32(pSettings->m_fHexNutCost),
                           zSaturateToInt32(pSettings->m_fBuildTime), zInt32(pSettings->m_uPowerNeeded));
  }
  // Both counts are at least five after this, so a pictogram added later would land beyond the
  // last place.
  zVhFillEmptyModuleSlots(card);
  return card.m_pPanel;
}

zCUIPicture* zVhCreateCountedModulePicto(zCVhCardDesc& card, const zCResourceHandle& picture, const zCStringView& title,
                                         const zCStringView& text, zInt32 iNumber) {
  if (!Ready(card)) return nullptr;
  zCVhGameUiManager& hud = HudOf(card);
  zCUIPicture* pPicto = zVhCreatePictoWithToolTip(card, picture, title, text);
  zCUIPicture* pMask = zNewUIPicture();
  zCUIWindow::SetParent(pMask, pPicto);
  pMask->SetTexture(zVhBoardPicture("UI\\Pictos80x80\\mask.png"_zl));
  // The mask takes the pictogram's size at this moment; AddToLine later reframes the pictogram
  // alone.
  Frame(pMask, 0, 0, pPicto->GetWidth(), pPicto->GetHeight());
  // Done before the number's label exists, so the call cannot lift the mask over the number.
  pMask->BringToFront();
  CardLabel(hud, pPicto, CardR(hud, 0.0f), CardR(hud, 48.0f), CardT(hud, 80.0f), CardT(hud, 32.0f), 3, kCardWhite, 1,
           Number("%d", iNumber));
  return pPicto;
}

zCUIPicture* zVhModulePanelAddPictoRow(zCVhCardDesc& card, const zCResourceHandle& picture, const zCStringView& title,
                                       const zCStringView& text, zInt32 iNumber) {
  // No Ready test is needed: a card that is not ready yields null, which AddToLine passes on.
  return AddToLine(card, zVhCreateCountedModulePicto(card, picture, title, text, iNumber), 0);
}

zCUIPicture* zVhModulePanelAddPictoRow2(zCVhCardDesc& card, const zCResourceHandle& picture, const zCStringView& title,
                                        const zCStringView& text, zInt32 iNumber) {
  return AddToLine(card, zVhCreateCountedModulePicto(card, picture, title, text, iNumber), 1);
}

zCUIPicture* zVhModulePanelAddPictureRow(zCVhCardDesc& card, const zCResourceHandle& picture, const zCStringView& title,
                                         const zCStringView& text) {
  // Tested here because AddToLine reads the run without checking it.
  return Ready(card) ? AddToLine(card, zVhCreatePictoWithToolTip(card, picture, title, text), 0) : nullptr;
}

zCUIPicture* zVhModulePanelAddPictureRow2(zCVhCardDesc& card, const zCResourceHandle& picture,
                                          const zCStringView& title, const zCStringView& text) {
  return Ready(card) ? AddToLine(card, zVhCreatePictoWithToolTip(card, picture, title, text), 1) : nullptr;
}

void zVhFillEmptyModuleSlots(zCVhCardDesc& card) {
  if (!Ready(card)) return;
  zCVhGameUiManager& hud = HudOf(card);
  const zCResourceHandle empty = zVhBoardPicture("UI\\Pictos80x80\\empty.png"_zl);
  for (zUInt32 line = 0; line < 2; ++line) {
    // AddToLine raises the count, which ends the loop, and sets the final position, so the 0, 0
    // given here is provisional. A line holding 3 gets empties at 312 and 400 units.
    while ((line == 0 ? card.m_uFirstLineCount : card.m_uSecondLineCount) < zUInt32(kVhModulePanelLineSlots))
      AddToLine(card, CardPicture(card.m_pPanel, empty, 0, 0, CardT(hud, 80.0f), CardT(hud, 80.0f)), line);
  }
}
