// The hex kinds' tool-tip rows, short tool tips and unlock tests.

#include "game/ship/zVhShipHexToolTips.h"

#include "common/core/zFormatBraces.h"
#include "common/core/zRoutines.h"
#include "engine/ui/zUIWidgets.h"
#include "game/records/zVhPlayer.h"
#include "game/hud/zVhBoard.h"
#include "game/hud/zVhButton.h"
#include "game/hud/zVhEnergyIndicator.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhHudPicture.h"
#include "game/hud/zVhHudPlacement.h"
#include "game/hud/zVhKeyTables.h"
#include "game/hud/zVhStaticPictures.h"
#include "game/hud/zVhToolTip.h"
#include "game/hud/zVhToolTipContents.h"
#include "game/hud/zVhWindowLayer.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhShipHexSettings.h"
#include "game/ship/zVhToolTipRow.h"

#include <numbers>

namespace {

// The card-description keys of the base rows (their indexes in the card-description table).
enum : zUInt32 {
  // Each entry is one more than the one before: kShapeName is 33, kRestrictionName 38 and
  // kCompanyDetail 50. An entry put in or moved shifts the key of the ones after it, so the order
  // has to match the card-description table.
  kLifeName = 30, kLifeDetail, kLifeNote,
  kShapeName, kShapeDetail, kShapeNote,
  kOrientableName, kOrientableNote,
  kRestrictionName, kRestrictionDetail, kRestrictionFreeDetail, kRestrictionDetail2, kRestrictionNote,
  kNoRepairName, kNoRepairNote,
  kRadioactiveName, kRadioactiveDetail, kRadioactiveDetail2, kRadioactiveNote,
  kCompanyName, kCompanyDetail,
};
// The ability sentences.
enum : zUInt32 { kAbilityDuration = 0, kAbilityPassive = 1 };
// The company names follow the company order from this entry of the name table.
constexpr zUInt32 kFirstCompanyName = 8;
// Bounds the company index before it picks a logo or a name; names take entries 8 to 12 of the
// name table.
constexpr zInt32 kCompanyCount = 5;
// Tells AddRow to leave the note empty instead of looking up a text; the company row passes it.
constexpr zUInt32 kNoNote = ~0u;

// Returns a reference, so an unknown key needs a string that outlives the call; the static empty
// one serves for that.
const zCString& Menu(zCVhGameUiManager& hud, const zCStringView& key) {
  static const zCString s_empty;
  const zUInt32 index = zVhFindMenuKey(key);
  return index == ~0u ? s_empty : hud.GetMenuText(index);
}

// The null test comes first because a reference may have no texture yet. Rows whose picture comes
// from the settings are left out when this is false.
bool IsLoaded(const zCTResourceRef<zCTexture>& picture) { return picture.Peek() && picture.Peek()->IsLoaded(); }

// A row of the picture and value; with a HUD its title and the bullet list of its details and
// note (the details already formatted).
void AddRow(zCTArray<zSVhToolTipRow>& rows, zCVhGameUiManager* pHud, const zCResourceRef& picto, zInt32 iValue,
            zUInt32 uName, const zCStringView& detail, const zCStringView& detail2, zUInt32 uNote) {
  zSVhToolTipRow& row = rows.AppendDefault();
  row.m_oPicto = picto;
  row.m_iValue = iValue;
  // Callers that only want pictures pass no HUD. Picture and value are already set by then, while
  // title and texts stay empty.
  if (!pHud) return;
  row.m_sTitle = pHud->GetCardDescText(uName);
  zCString bullets;
  const zCString note = uNote == kNoNote ? zCString() : pHud->GetCardDescText(uNote);
  zVhFormatInfoBulletList(bullets, *pHud, detail, detail2, zCStringView(), note);
  // With a HUD a row gets exactly one text here, which is the one the logbook page reads back as
  // m_asTexts[0].
  row.m_asTexts.Append(bullets);
}

// Callers run this before AddRow gets to test the HUD, so it makes its own test and gives an empty
// text without one.
template <class T>
zCString Detail(zCVhGameUiManager* pHud, zUInt32 uKey, const T& value) {
  zCString out;
  if (pHud) zFormatBraces(pHud->GetCardDescText(uKey).GetText(), out, value);
  return out;
}

zCString Text(zCVhGameUiManager* pHud, zUInt32 uKey) { return pHud ? pHud->GetCardDescText(uKey) : zCString(); }

zCVhPlayer* Player(const zIVhHudRun* pRun) { return pRun ? pRun->GetHudPlayer() : nullptr; }

// Without a run or a player the reputation counts as 0, so anything that asks for 1 or more is
// locked and anything that asks for 0 is not.
zUInt32 Reputation(const zIVhHudRun* pRun) {
  zCVhPlayer* pPlayer = Player(pRun);
  return pPlayer ? pPlayer->GetReputation() : 0;
}

// The generator kinds have consecutive indexes from kVhFirstPowerGeneratorKind, and one unlocked
// kind is enough.
bool HasPowerGenerator(const zIVhHudRun* pRun) {
  const zCVhPlayer* pPlayer = Player(pRun);
  if (!pPlayer) return false;
  for (zInt32 i = 0; i < kVhPowerGeneratorKinds; ++i)
    if (pPlayer->IsHexUnlocked(zUInt32(kVhFirstPowerGeneratorKind + i))) return true;
  return false;
}

// Reputation equal to the requirement passes: 3 against 3 is open, 2 against 3 is locked. The
// generator counts only when power is needed, so a hex or ability that needs 0 power never fails
// on it.
bool Locked(const zIVhHudRun* pRun, zUInt uReputation, zUInt uPower) {
  return Reputation(pRun) < uReputation || (uPower > 0 && !HasPowerGenerator(pRun));
}

// The library's factor scales the price, and without a library the price stands as given. At a
// factor of 0.5 a cost of 99 becomes 49.5 and then 49, so 49 credits are enough. Without a player
// the credits are 0, which covers only a price of 0.
bool Affordable(const zIVhHudRun* pRun, zFloat fCredits) {
  const zCVhLibraryGo* pLibrary = pRun ? pRun->GetHudLibrary() : nullptr;
  const zFloat fFactor = pLibrary ? pLibrary->m_fPriceFactor : 1.0f;
  // Truncated toward zero and compared unsigned, as prices always were.
  const zUInt32 uPrice = zUInt32(zSaturateToInt32(fCredits * fFactor));
  const zCVhPlayer* pPlayer = Player(pRun);
  return (pPlayer ? pPlayer->m_uSpaceCredit : 0u) >= uPrice;
}

// The picto tool tip's note: the reason the player may not take it yet, or nothing.
void SetNote(zCVhToolTipPictoDesc& record, zCVhGameUiManager& hud, const zIVhHudRun* pRun, zUInt uReputation,
             bool bLockedByPower) {
  // Only one reason is shown, and reputation wins when both apply. When neither does, the
  // warning's title is left untouched.
  if (Reputation(pRun) < uReputation)
    record.m_pWarning->SetTitle(Menu(hud, "Engineering_LockByRep"_zl));
  else if (bLockedByPower)
    record.m_pWarning->SetTitle(Menu(hud, "Engineering_LockByPower"_zl));
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Rows

zCResourceRef zVhToolTipPicto(zSz stream) {
  // The reference carries an archive name and a stream name; the logbook page later builds a
  // texture reference from those two and binds it.
  zCResourceRef picto;
  picto.Set("White"_zl, zCStringView::FromSz(stream));
  return picto;
}

// The two numbers go to different places: iDetailValue fills the placeholder of the detail text,
// while iCount becomes the row's own value.
void zVhAddCardPictoRow(zCTArray<zSVhToolTipRow>& rows, zCVhGameUiManager* pHud, zSz picto, const zSVhCardRowKeys& keys,
                        zInt32 iDetailValue, zInt32 iCount) {
  AddRow(rows, pHud, zVhToolTipPicto(picto), iCount, keys.m_uName, Detail(pHud, keys.m_uDetail, iDetailValue),
         zCStringView(), keys.m_uNote);
}

void zVhAppendRowPictos(const zCTArray<zSVhToolTipRow>& rows, zCTArray<zCResourceRef>& pictos) {
  // Appends without clearing, so a hex kind can add its own pictos after the base's in the same
  // array.
  for (const zSVhToolTipRow& row : rows) pictos.Append(row.m_oPicto);
}

// The order of the blocks is the order of the rows on screen and of the pictos. The life row is
// always there, the others depend on the settings. pHud may be null, which gives rows without
// texts.
void zCVhShipHexSettings::BuildBaseToolTipRows(zCVhGameUiManager* pHud, zCTArray<zSVhToolTipRow>& rows) const {
  // The row's value is cut to a whole number, but the detail text is formatted from the float
  // itself.
  AddRow(rows, pHud, zVhToolTipPicto("UI\\Pictos80x80\\life.png"), zSaturateToInt32(m_fStructurePoint), kLifeName,
         Detail(pHud, kLifeDetail, m_fStructurePoint), zCStringView(), kLifeNote);
  if (IsLoaded(m_rShapePicto)) {
    // Starts at 1, so a hex with no extension flag set counts as one cell; three flags set give 4.
    zInt32 n = 1;
    for (bool b : m_abShipHexExt) n += b ? 1 : 0;
    AddRow(rows, pHud, m_rShapePicto, n, kShapeName, Detail(pHud, kShapeDetail, n), zCStringView(), kShapeNote);
  }
  if (m_bNeedAnglePositioning) {
    AddRow(rows, pHud, zVhToolTipPicto("UI\\Pictos80x80\\orientable.png"), 0, kOrientableName, zCStringView(),
           zCStringView(), kOrientableNote);
  }
  // Needs both a non-empty list and a loaded picture; the number of list entries is the row's
  // value and also fills the second detail.
  if (!m_vi2ShipHexExtFreeSpace.IsEmpty() && IsLoaded(m_rBuildRestrictionPicto)) {
    const zInt32 cells = zInt32(m_vi2ShipHexExtFreeSpace.GetCount());
    // A hex that is placed with an angle gets a different first sentence; the second detail and
    // the note are the same in both cases.
    AddRow(rows, pHud, m_rBuildRestrictionPicto, cells, kRestrictionName,
           Text(pHud, m_bNeedAnglePositioning ? kRestrictionFreeDetail : kRestrictionDetail),
           Detail(pHud, kRestrictionDetail2, cells), kRestrictionNote);
  }
  if (!m_bCanBeRepaired) {
    AddRow(rows, pHud, zVhToolTipPicto("UI\\Pictos80x80\\no_repair.png"), 0, kNoRepairName, zCStringView(),
           zCStringView(), kNoRepairNote);
  }
  // The test is on the float and the value is cut afterwards, so a damage of 0.5 still gives a
  // row, with the value 0.
  if (m_fDamageOnDestruction > 0.0f) {
    const zInt32 damage = zSaturateToInt32(m_fDamageOnDestruction);
    AddRow(rows, pHud, zVhToolTipPicto("UI\\Pictos80x80\\radioactive.png"), damage, kRadioactiveName,
           Detail(pHud, kRadioactiveDetail, damage), Text(pHud, kRadioactiveDetail2), kRadioactiveNote);
  }
  // Category 3 is cargo, the one category whose row shows a company.
  if (m_iCategory == 3) {
    // A company index from a level file outside the table shows the row without a logo or name.
    const bool bKnown = m_iCompanyIndex >= 0 && m_iCompanyIndex < kCompanyCount;
    const zCResourceRef logo = bKnown ? zVhCompanyLogoPictures[m_iCompanyIndex].m_oRef : zCResourceRef();
    // Company 0 reads entry 8 and company 4 entry 12. The range test has to come before the
    // unsigned sum, where an index of -1 would wrap round to entry 7.
    const zCString name = pHud && bKnown ? pHud->GetNameText(kFirstCompanyName + zUInt32(m_iCompanyIndex)) : zCString();
    // The value keeps the raw index even when it is outside the table; only the logo and the name
    // are blanked.
    AddRow(rows, pHud, logo, m_iCompanyIndex, kCompanyName, Detail(pHud, kCompanyDetail, name), zCStringView(), kNoNote);
  }
}

// Building the real rows with no HUD keeps the pictos in step with the conditions and order of the
// full tool tip, without formatting a text.
void zCVhShipHexSettings::BuildToolTipPictos(zCTArray<zCResourceRef>& pictos) const {
  zCTArray<zSVhToolTipRow> rows;
  BuildBaseToolTipRows(nullptr, rows);
  zVhAppendRowPictos(rows, pictos);
}

// ---------------------------------------------------------------------------------------------------
// Unlock tests

zCVhShipHexSpecialAbilitySettings* zVhHexAbilityAt(const zCVhShipHexSettings& hex, zInt32 iSlot) {
  // The sign is tested before the cast, as a negative slot would turn into a huge unsigned one.
  // Callers get null for a slot outside the list and have to test for it.
  return iSlot >= 0 && zUInt(iSlot) < hex.m_apActiveAbilities.GetCount() ? hex.m_apActiveAbilities[zUInt(iSlot)] : nullptr;
}

// The upgrade level works as a count of open slots: at level 2 slots 0 and 1 are unlocked and slot
// 2 is the next to get. No player or a kind outside the table gives 0, so no slot is open.
zUInt32 zVhUnlockedAbilityCount(const zIVhHudRun* pRun, zInt32 iHexKind) {
  const zCVhPlayer* pPlayer = Player(pRun);
  if (!pPlayer || iHexKind < 0 || iHexKind >= zInt32(zCVhPlayer::kHexKindCount)) return 0;
  return pPlayer->GetHexUpgradeLevel(zUInt32(iHexKind));
}

bool zVhIsHexLocked(const zIVhHudRun* pRun, const zCVhShipHexSettings& hex) {
  return Locked(pRun, hex.m_uReputation, hex.m_uPowerNeeded);
}

// A slot without an ability counts as locked here and as not affordable in zVhIsAbilityAffordable,
// so neither test lets it through.
bool zVhIsAbilityLocked(const zIVhHudRun* pRun, const zCVhShipHexSettings& hex, zInt32 iSlot) {
  const zCVhShipHexSpecialAbilitySettings* pAbility = zVhHexAbilityAt(hex, iSlot);
  return !pAbility || Locked(pRun, pAbility->m_uReputation, pAbility->m_uPower);
}

bool zVhIsHexAffordable(const zIVhHudRun* pRun, const zCVhShipHexSettings& hex) {
  return Affordable(pRun, hex.m_fSpaceCredit);
}

bool zVhIsAbilityAffordable(const zCVhShipHexSettings& hex, const zIVhHudRun* pRun, zInt32 iSlot) {
  const zCVhShipHexSpecialAbilitySettings* pAbility = zVhHexAbilityAt(hex, iSlot);
  return pAbility && Affordable(pRun, pAbility->m_fSpaceCredit);
}

// Looks at reputation, power and credits only; whether the player has already unlocked the kind is
// not part of the answer.
bool zVhIsHexAvailable(const zIVhHudRun* pRun, const zCVhShipHexSettings& hex) {
  return !zVhIsHexLocked(pRun, hex) && zVhIsHexAffordable(pRun, hex);
}

// ---------------------------------------------------------------------------------------------------
// Short tool tips

void zVhFormatAbilityBody(zCString& out, zCVhGameUiManager& hud, const zCVhShipHexSpecialAbilitySettings& ability) {
  out = "- "_zl;
  out.Append(ability.m_sRuntimeText);
  out.Append("\n- "_zl);
  // A passive ability has no duration to show, so it gets a fixed sentence; otherwise the seconds
  // are cut to a whole number, 4.9 giving 4.
  if (ability.m_bPassive)
    out.Append(hud.GetAbilityText(kAbilityPassive));
  else
    zFormatBraces(hud.GetAbilityText(kAbilityDuration).GetText(), out, zSaturateToInt32(ability.m_fDuration));
}

void zVhBuildHexSimpleToolTip(zCVhToolTipPictoDesc& record, zCVhGameUiManager& hud, zCVhShipHexSettings& hex) {
  // Fills the record's tool tip, picture, text and warning, which the following lines use through
  // its pointers; the layout call comes last, once the contents are set.
  zVhBuildPictoToolTip(record, hud);
  record.m_pToolTip->SetTitle(hex.m_lsShipHexName.GetText());
  record.m_pPicture->SetTexture(hex.m_rEnableTex.GetHandle());
  record.m_pText->SetTitle(hex.m_lsShipHexDesc.GetText());
  zVhAddEnergyCost(record, hud, zInt32(hex.m_uPowerNeeded));
  // Signed: a kind without a category (-1) counts, cargo (3) and the others do not.
  if (hex.m_iCategory < 3) {
    // May be null: the helpers then work with reputation 0 and no generator, so a hex with
    // requirements still gets its note.
    const zIVhHudRun* pRun = hud.m_pRunManager;
    SetNote(record, hud, pRun, hex.m_uReputation, hex.m_uPowerNeeded > 0 && !HasPowerGenerator(pRun));
  }
  zVhLayoutPictoToolTip(record, hud);
}

// The shown contents come from ability itself; iHexKind and iSlot serve only to find the same
// ability in the library for the lock test, so they have to point at it.
void zVhBuildAbilitySimpleToolTip(zCVhShipHexSpecialAbilitySettings& ability, zCVhToolTipPictoDesc& record,
                                  zCVhGameUiManager& hud, zInt32 iHexKind, zInt32 iSlot) {
  zVhBuildPictoToolTip(record, hud);
  record.m_pToolTip->SetTitle(ability.m_lsAbilityName.GetText());
  record.m_pPicture->SetTexture(ability.m_rEnableTex.GetHandle());
  zVhAddEnergyCost(record, hud, zInt32(ability.m_uPower));
  zCString body;
  zVhFormatAbilityBody(body, hud, ability);
  record.m_pText->SetTitle(body);
  const zIVhHudRun* pRun = hud.m_pRunManager;
  const zCVhLibraryGo* pLibrary = pRun ? pRun->GetHudLibrary() : nullptr;
  const zCVhShipHexSettings* pHex = pLibrary ? pLibrary->GetShipHexSettings(iHexKind) : nullptr;
  // The lock test includes reputation, but SetNote checks that first, so the power note is reached
  // only once reputation suffices. Without library settings there is no power note.
  SetNote(record, hud, pRun, ability.m_uReputation, pHex && zVhIsAbilityLocked(pRun, *pHex, iSlot));
  zVhLayoutPictoToolTip(record, hud);
}

zCVhToolTip* zVhBuildHexToolTipDesc(zCVhShipHexSettings& hex, zCVhGameUiManager& hud) {
  zCVhToolTipPictoDesc record;
  zVhBuildHexSimpleToolTip(record, hud, hex);
  // The record lives only for this call; the caller gets the tool tip alone, already laid out.
  return record.m_pToolTip;
}

zCVhToolTip* zVhBuildAbilityToolTipDesc(zCVhShipHexSpecialAbilitySettings& ability, zCVhGameUiManager& hud,
                                        zInt32 iHexKind, zInt32 iSlot) {
  zCVhToolTipPictoDesc record;
  zVhBuildAbilitySimpleToolTip(ability, record, hud, iHexKind, iSlot);
  return record.m_pToolTip;
}

// ---------------------------------------------------------------------------------------------------
// Logbook pages

namespace {

constexpr zCColor kPaneText{0.0f, 1.0f, 0.9294f, 1.0f};

// Position and size are expected in scaled pixels, as nothing here applies the UI scale.
zCUIPicture* PanePicture(zCUIWindow* pParent, const zCResourceHandle& picture, zInt32 iX, zInt32 iY, zInt32 iW,
                         zInt32 iH) {
  zCUIPicture* pPicture = zNewUIPicture();
  zCUIWindow::SetParent(pPicture, pParent);
  pPicture->SetTexture(picture);
  pPicture->SetPosition(iX, iY);
  pPicture->SetSizeRaw(iW, iH);
  return pPicture;
}

zCUILabel* PaneLabel(zCVhGameUiManager& hud, zCUIWindow* pParent, const zCStringView& text, zInt32 iX, zInt32 iY,
                     zInt32 iW, zInt32 iH) {
  zCUILabel* pLabel = zVhAddHudLabel(pParent, zCInt2(iX, iY), zCInt2(iW, iH), hud.GetFont(3), kPaneText, 0, 1);
  // Automatic sizing goes off before the fixed size is set, so that the box keeps its size
  // whatever the text's length.
  pLabel->SetAutoWidth(false);
  pLabel->SetAutoHeight(false);
  pLabel->SetSizeRaw(iW, iH);
  pLabel->SetTitle(text);
  return pLabel;
}

zCString Number(zInt32 iValue) {
  zCString out;
  zFormatBraces("{0}", out, iValue);
  return out;
}

}  // namespace

// Keeps two states apart: bUnlocked says the player already has the ability and picks the panel
// and the enabled button, while bLocked says reputation or power is lacking and adds the locker.
// An ability can be neither, and then it may be the next one on offer.
zSVhAbilityPane zVhBuildAbilityPane(zCVhShipHexSpecialAbilitySettings& ability, zIVhHudRun& run, zInt32 iHexKind,
                                    zInt32 iSlot, zCUIWindow* pParent) {
  zCVhGameUiManager& hud = run.GetHudManager();
  // T cuts the scaled value and is used for sizes, R goes through the HUD's rounding and is used
  // for positions. At a scale of 1.2, T(44) is 52.8 and gives 52.
  const auto T = [&hud](zFloat v) { return zSaturateToInt32(v * hud.GetUIScale()); };
  const auto R = [&hud](zFloat v) { return hud.ScaleRounded(v); };
  const zUInt32 uUnlocked = zVhUnlockedAbilityCount(&run, iHexKind);
  const zCVhPlayer* pPlayer = run.GetHudPlayer();
  const zCVhLibraryGo* pLibrary = run.GetHudLibrary();
  // Slot numbers start at 0 and the level at 0 for nothing unlocked, so slot 1 needs a level of at
  // least 2.
  const bool bUnlocked = pPlayer && iSlot >= 0 && zUInt32(iSlot) + 1 <= uUnlocked;
  const zCVhShipHexSettings* pHex = pLibrary ? pLibrary->GetShipHexSettings(iHexKind) : nullptr;
  // Missing settings count as locked here, so the locker is shown and the button cannot blink.
  const bool bLocked = !pHex || zVhIsAbilityLocked(&run, *pHex, iSlot);
  const bool bAffordable = pHex && zVhIsAbilityAffordable(*pHex, &run, iSlot);

  zSVhAbilityPane pane;
  pane.m_pPane = new zCVhWindowLayer();
  zCUIWindow::SetParent(pane.m_pPane, pParent);
  pane.m_pPane->SetAutoWidth(false);
  pane.m_pPane->SetAutoHeight(false);
  pane.m_pPane->SetSizeRaw(T(160.0f), T(80.0f));
  pane.m_pBackground = PanePicture(pane.m_pPane,
                                   zVhBoardPicture(bUnlocked ? "UI\\Mission&Crew\\Logbook-Abilities-panel.png"_zl
                                                             : "UI\\Mission&Crew\\Logbook-Abilities-panel-disabled.png"_zl),
                                   0, 0, T(160.0f), T(80.0f));

  zCVhButton* pButton = zCVhButton::New();
  zCUIWindow::SetParent(pButton, pane.m_pPane);
  pButton->m_pHudManager = &hud;
  // The icon for a button state sits at kIconOffset plus that state, so the button shows the
  // disabled texture while the ability is not unlocked.
  pButton->m_arPictures[zCVhButton::kIconOffset + zCVhButton::Standard] = ability.m_rEnableTex;
  pButton->m_arPictures[zCVhButton::kIconOffset + zCVhButton::Disabled] = ability.m_rDisableTex;
  pButton->SetPosition(R(8.0f), R(8.0f));
  pButton->SetAutoWidth(false);
  pButton->SetAutoHeight(false);
  pButton->SetSizeRaw(T(64.0f), T(64.0f));
  pButton->SetEnabled(iSlot >= 0 && zUInt32(iSlot) < uUnlocked);
  const bool bKindUnlocked = pPlayer && iHexKind >= 0 && pPlayer->IsHexUnlocked(zUInt32(iHexKind));
  // Only the next ability in line blinks: at level 2 that is slot 2, not slot 3. The kind itself
  // has to be unlocked, and reputation, power and credits have to suffice. The button is still
  // disabled at this point, since its slot is not below the level.
  if (bKindUnlocked && iSlot >= 0 && zUInt32(iSlot) == uUnlocked && !bLocked && bAffordable) {
    pButton->m_oBlink.m_bBlinking = true;
    pButton->m_oBlink.m_fPhase = -std::numbers::pi_v<zFloat> / 2.0f;
  }
  pane.m_pButton = pButton;
  // The locker has the button's position and size, so the two cover the same area. m_pLocker is
  // assigned only in this case.
  if (bLocked) {
    pane.m_pLocker = PanePicture(pane.m_pPane, zVhBoardPicture("UI\\PictosHex80x80\\locker.png"_zl), R(8.0f), R(8.0f),
                                 T(64.0f), T(64.0f));
  }

  // The value rows, one below the other.
  const bool bTimer = !ability.m_bPassive || ability.m_bPeriodicPassive;
  // The timer row is for abilities that are activated or that repeat by themselves; one that can
  // be used once shows a dash in place of a cooldown.
  const struct {
    bool bShown;
    zCStringView picture;
    zCString text;
  } rows[3] = {{true, "UI\\Pictos24x24\\rivet.png"_zl, Number(zSaturateToInt32(ability.m_fHexNut))},
               {bTimer, "UI\\Pictos24x24\\timer.png"_zl,
                ability.m_bOneTimeActivation ? zCString("-"_zl) : Number(zSaturateToInt32(ability.m_fCoolDown))},
               {true, "UI\\Pictos24x24\\energy.png"_zl, Number(zInt32(ability.m_uPower))}};
  zInt32 y = R(4.0f);
  for (zUInt32 i = 0; i < 3; ++i) {
    // Skipping before y moves on closes the gap: at scale 1 the rows sit at 4, 28 and 52, and
    // without the timer the energy row moves up to 28. The index does not shift, so m_apValues[2]
    // is the energy value either way.
    if (!rows[i].bShown) continue;
    PanePicture(pane.m_pPane, zVhBoardPicture(rows[i].picture), R(84.0f), y, T(24.0f), T(24.0f));
    pane.m_apValues[i] = PaneLabel(hud, pane.m_pPane, rows[i].text, R(112.0f), y, T(44.0f), T(24.0f));
    y += R(24.0f);
  }

  zCVhToolTipPictoDesc record;
  zVhBuildAbilitySimpleToolTip(ability, record, hud, iHexKind, iSlot);
  zCVhToolTipZone* pZone = zCVhToolTipZone::New();
  zCUIWindow::SetParent(pZone, pane.m_pPane);
  pZone->SetPosition(0, 0);
  pZone->SetAutoWidth(false);
  pZone->SetAutoHeight(false);
  // The zone is as large as the whole pane, so the tool tip belongs to the values as well as to
  // the button.
  pZone->SetSizeRaw(T(160.0f), T(80.0f));
  pZone->SetPlacement(zCVhToolTipZone::AboveLeft);
  pZone->SetToolTip(record.m_pToolTip);
  pane.m_pZone = pZone;
  return pane;
}

// The card's m_uFirstLineCount is the running row number, shared by successive calls. Needs
// card.m_pRunManager to be set, which zVhBuildHexLogbookPage checks beforehand.
zCUIPicture* zVhAddModulePanelPictureRow(zCVhCardDesc& card, const zCResourceHandle& picture, const zCStringView& title,
                                         const zCStringView& text) {
  zCUIPicture* pPicture = zVhCreatePictoWithToolTip(card, picture, title, text);
  if (!pPicture) return nullptr;
  zCVhGameUiManager& hud = card.m_pRunManager->GetHudManager();
  // Rows are 88 units apart from 48 on: counts 0, 1 and 2 give 48, 136 and 224 before scaling.
  pPicture->SetPosition(hud.ScaleRounded(496.0f), hud.ScaleRounded(zFloat(card.m_uFirstLineCount * 88u + 48u)));
  // Raised only after a picture was made and placed, so a failed one leaves no empty row.
  ++card.m_uFirstLineCount;
  return pPicture;
}

// Fills the card's panel with the header and the rows, and pTarget with the ability panes. Returns
// the number of panes built, which is 0 without a run or a panel, and also without a target,
// although header and rows are then still built.
zUInt32 zVhBuildHexLogbookPage(zCVhCardDesc& card, zCVhShipHexSettings& hex, zCUIWindow* pTarget, bool bShowAll) {
  zIVhHudRun* pRun = card.m_pRunManager;
  if (!pRun || !card.m_pPanel) return 0;
  zCVhGameUiManager& hud = pRun->GetHudManager();
  const auto T = [&hud](zFloat v) { return zSaturateToInt32(v * hud.GetUIScale()); };
  const auto R = [&hud](zFloat v) { return hud.ScaleRounded(v); };

  // The header: the kind's picture (the disabled one while the kind is not available), the index,
  // the damage when unpowered and the three values.
  const bool bAvailable = zVhIsHexAvailable(pRun, hex);
  // Both pictures are created at the same place with opposite visibility, so exactly one of them
  // shows.
  PanePicture(card.m_pPanel, hex.m_rEnableTex.GetHandle(), R(16.0f), R(16.0f), T(80.0f), T(80.0f))
      ->SetVisible(bAvailable, true);
  PanePicture(card.m_pPanel, hex.m_rDisableTex.GetHandle(), R(16.0f), R(16.0f), T(80.0f), T(80.0f))
      ->SetVisible(!bAvailable, true);
  // Cargo has no nut cost or build time to show here; its cargo value and credit value take those
  // two columns.
  const bool bCargo = hex.m_iCategory == 3;
  const zInt32 values[5] = {hex.m_iLibraryIndex, zSaturateToInt32(hex.m_fDamageUnpowered),
                            bCargo ? zInt32(hex.m_uCargoValue) : zSaturateToInt32(hex.m_fHexNutCost),
                            bCargo ? zInt32(hex.m_uSpaceCreditValue) : zSaturateToInt32(hex.m_fBuildTime),
                            zInt32(hex.m_uPowerNeeded)};
  // The step is rounded once and then multiplied, which keeps the columns evenly spaced: at scale
  // 1 they start at 112, 184, 256, 328 and 400.
  for (zUInt32 i = 0; i < 5; ++i)
    PaneLabel(hud, card.m_pPanel, Number(values[i]), R(112.0f) + zInt32(i) * R(72.0f), R(40.0f), T(64.0f), T(32.0f));

  // The kind's rows as picture rows of the panel.
  zCTArray<zSVhToolTipRow> rows;
  hex.BuildBaseToolTipRows(&hud, rows);
  for (zSVhToolTipRow& row : rows) {
    zCTResourceRef<zCTexture> picture(row.m_oPicto.m_sArchive, row.m_oPicto.m_sStream);
    // A cargo row with an unknown company has a null picto, so there is nothing to bind and the
    // handle is passed on as it is.
    if (!row.m_oPicto.IsNull()) picture.Bind(zTEXTURE_UI_FLAGS);
    zVhAddModulePanelPictureRow(card, picture.GetHandle(), row.m_sTitle,
                                row.m_asTexts.IsEmpty() ? zCStringView() : zCStringView(row.m_asTexts[0]));
  }

  // The ability panes the player may see.
  const zUInt32 uUnlocked = zVhUnlockedAbilityCount(pRun, hex.m_iLibraryIndex);
  zUInt32 uPanes = 0;
  for (zUInt i = 0; i < hex.m_apActiveAbilities.GetCount(); ++i) {
    // With bShowAll the abilities not yet unlocked get a pane too; otherwise the list ends in
    // effect at the upgrade level.
    if (!bShowAll && i >= uUnlocked) continue;
    if (!pTarget) break;
    zSVhAbilityPane pane = zVhBuildAbilityPane(*hex.m_apActiveAbilities[i], *pRun, hex.m_iLibraryIndex, zInt32(i), pTarget);
    // Placed by the number of panes built so far, so they stack from the top without gaps, at 0,
    // 88 and 176 before scaling.
    pane.m_pPane->SetPosition(0, zInt32(uPanes) * R(88.0f));
    ++uPanes;
  }
  return uPanes;
}
