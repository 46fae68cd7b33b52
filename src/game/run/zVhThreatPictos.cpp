/*
 * Describes a run entity's kind as pictograms in two forms, a threat tool tip and a logbook card.
 * Each builder at the end of the file opens its container, lets the settings add their rows
 * through AddToolTipPictos or BuildLogbookDesc, then closes it. The asteroid and starfighter
 * versions call the base version first, which puts life and size in the second row, and then fill
 * the first row with what the kind does to the player. A starfighter's numbers come from GetWeapon
 * in both forms, so a change there reaches the tool tip and the card together.
 */
#include "game/run/zVhThreatPictos.h"

#include "common/core/zFormatBraces.h"
#include "common/core/zRoutines.h"
#include "engine/ui/zUIWidgets.h"
#include "game/hud/zVhBoard.h"
#include "game/hud/zVhEnergyIndicator.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhHudPlacement.h"
#include "game/hud/zVhToolTip.h"
#include "game/hud/zVhToolTipContents.h"
#include "game/run/zVhAsteroidEntity.h"
#include "game/run/zVhProjectileSettings.h"
#include "game/run/zVhRunManager.h"
#include "game/run/zVhStarfighterEntity.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhModulePanel.h"

namespace {

// Keys of the card-description workbook.
enum : zUInt32 {
  // The detail texts go through Sentence, which puts one value into them; the names and notes are
  // passed on as the workbook gives them.
  kSmallName = 19, kSmallNote = 20, kCollisionName = 21, kCollisionDetail = 22, kSplitName = 23, kSplitNote = 24,
  kBombName = 25, kBombNote = 26, kLifeName = 30, kLifeDetail = 31, kLifeNote = 32, kLaserName = 51, kMissileName = 52,
  kAttackDetail = 53, kAttackDetail2 = 55, kAttackDetail3 = 56, kLaserNote = 57, kMissileNote = 58
};

constexpr zSz kLifePicto = "UI\\Pictos80x80\\life.png";
constexpr zSz kSmallPicto = "UI\\Pictos80x80\\small.png";
constexpr zSz kCollisionPicto = "UI\\Pictos80x80\\collision_attack.png";
constexpr zSz kSplitPicto = "UI\\Pictos80x80\\split.png";

zCResourceHandle Picto(zSz stream) { return zVhBoardPicture(zCStringView::FromSz(stream)); }

// A number under a pictogram: the value truncated toward zero.
zInt32 Shown(zFloat fValue) { return zSaturateToInt32(zDouble(fValue)); }

// T differs between callers: a truncated zInt32 where the sentence should match the number under
// the pictogram, a zFloat where the fraction matters.
template <class T>
zCString Sentence(zCVhGameUiManager& hud, zUInt32 uKey, const T& value) {
  zCString text;
  zFormatBraces(hud.GetCardDescText(uKey).GetText(), text, value);
  return text;
}

// The row's tool tip: the details and the note under their headings.
zCString Bullets(zCVhGameUiManager& hud, const zCStringView& detail1, const zCStringView& detail2,
                 const zCStringView& detail3, const zCStringView& note) {
  // Callers pass {} for a detail or a note that the kind does not have. The arguments are views,
  // so the strings behind them must live until this call returns; a Sentence result written
  // directly in the call does.
  zCString text;
  zVhFormatInfoBulletList(text, hud, detail1, detail2, detail3, note);
  return text;
}

// A pictogram of the threat tool tip's row (0 first, 1 second), with a number or without.
void AddTipPicto(zCVhToolTipRunThreatDesc& content, zUInt32 uRow, zSz picture) {
  // Row 0 is the first row; any other value lands in the second.
  if (uRow == 0)
    zVhAddPictoToFirstRow(content, Picto(picture));
  else
    zVhAddPictoToSecondRow(content, Picto(picture));
}
void AddTipPicto(zCVhToolTipRunThreatDesc& content, zUInt32 uRow, zSz picture, zInt32 iNumber) {
  // The counted helpers take only the number, so the picture is set afterwards on the item they
  // return.
  zCUIPicture* pItem = uRow == 0 ? zVhAddCountedPictoToFirstRow(content, iNumber) : zVhAddCountedPictoToSecondRow(content, iNumber);
  pItem->SetTexture(Picto(picture));
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Every kind: life and size

void zCVhRunEntitySettings::AddToolTipPictos(zCVhRunManager&, zCVhToolTipRunThreatDesc& content) {
  // Life is added whatever its value, so a kind with less than one point shows 0; the size
  // pictogram appears only for small kinds.
  AddTipPicto(content, 1, kLifePicto, Shown(m_fStructurePoint));
  if (m_bSmall) AddTipPicto(content, 1, kSmallPicto);
}

void zCVhRunEntitySettings::BuildLogbookDesc(zCVhCardDesc& card, zCVhRunManager& run) {
  zCVhGameUiManager& hud = run.m_oHudManager;
  // The sentence receives the life as a float while the pictogram gets it truncated: with 12.7
  // points the number is 12 and the sentence is formatted from 12.7.
  zVhModulePanelAddPictoRow2(card, Picto(kLifePicto), hud.GetCardDescText(kLifeName),
                             Bullets(hud, Sentence(hud, kLifeDetail, m_fStructurePoint), {}, {}, hud.GetCardDescText(kLifeNote)),
                             Shown(m_fStructurePoint));
  if (m_bSmall)
    zVhModulePanelAddPictureRow2(card, Picto(kSmallPicto), hud.GetCardDescText(kSmallName),
                                 Bullets(hud, {}, {}, {}, hud.GetCardDescText(kSmallNote)));
}

// ---------------------------------------------------------------------------------------------------
// Asteroids: collision and split

void zCVhAsteroidEntitySettings::AddToolTipPictos(zCVhRunManager& run, zCVhToolTipRunThreatDesc& content) {
  zCVhRunEntitySettings::AddToolTipPictos(run, content);
  AddTipPicto(content, 0, kCollisionPicto, Shown(m_fCollisionDamage));
  if (m_bBigOne) AddTipPicto(content, 0, kSplitPicto);
}

void zCVhAsteroidEntitySettings::BuildLogbookDesc(zCVhCardDesc& card, zCVhRunManager& run) {
  zCVhRunEntitySettings::BuildLogbookDesc(card, run);
  zCVhGameUiManager& hud = run.m_oHudManager;
  // Truncated once and used for both the sentence and the number: a damage of 37.9 gives 37 in
  // each.
  const zInt32 collision = Shown(m_fCollisionDamage);
  zVhModulePanelAddPictoRow(card, Picto(kCollisionPicto), hud.GetCardDescText(kCollisionName),
                            Bullets(hud, Sentence(hud, kCollisionDetail, collision), {}, {}, {}), collision);
  if (m_bBigOne)
    zVhModulePanelAddPictureRow(card, Picto(kSplitPicto), hud.GetCardDescText(kSplitName),
                                Bullets(hud, {}, {}, {}, hud.GetCardDescText(kSplitNote)));
}

// ---------------------------------------------------------------------------------------------------
// Starfighters: the weapon

zCVhStarfighterEntitySettings::zSWeapon zCVhStarfighterEntitySettings::GetWeapon(const zCVhLibraryGo* pLibrary) const {
  // The projectile has priority: the launched entity is looked at only when the projectile index
  // is negative, the library is null or the lookup finds nothing.
  zSWeapon weapon;
  // The library's slot lookups refuse indexes outside their tables: such an index is an empty slot.
  const zCVhProjectileSettings* pProjectile =
      pLibrary && m_iProjectileIndex >= 0 ? pLibrary->GetProjectileSettings(m_iProjectileIndex) : nullptr;
  if (pProjectile) {
    weapon.m_fDamage = pProjectile->m_fDamagePoint;
    // The projectile's run-time class, not a setting of the starfighter, decides between the
    // missile and the laser texts and pictures.
    weapon.m_bMissile = pProjectile->GetMetaClass()->IsKindOf(zCVhProjectileMissileSettings::GetStaticMetaClass());
  } else if (m_iRunEntityIndex >= 0) {
    // Set before the lookup, so a starfighter with a launch index still reads as a bomber when the
    // library is null or does not know the entity. The damage is then left at its initial value.
    weapon.m_bBomb = true;
    if (const zCVhRunEntitySettings* pLaunched = pLibrary ? pLibrary->GetRunEntitySettings(m_iRunEntityIndex) : nullptr)
      weapon.m_fDamage = pLaunched->m_fCollisionDamage;
  }
  // The order matters, as the rate is built on the salvo. Three shots in a row of 10 damage make a
  // salvo of 30; at a shooting frequency of 0.5 the rate is 15.
  weapon.m_fSalvo = zFloat(m_uShootInARow) * weapon.m_fDamage;
  weapon.m_fRate = m_fShootFreq * weapon.m_fSalvo;
  // A bomb does its damage by collision, so it shares the asteroids' collision picture.
  weapon.m_pszPicture = weapon.m_bBomb     ? kCollisionPicto
                        : weapon.m_bMissile ? "UI\\Pictos80x80\\weapon_torpedo.png"
                                            : "UI\\Pictos80x80\\weapon_laser.png";
  return weapon;
}

void zCVhStarfighterEntitySettings::AddToolTipPictos(zCVhRunManager& run, zCVhToolTipRunThreatDesc& content) {
  zCVhRunEntitySettings::AddToolTipPictos(run, content);
  const zSWeapon weapon = GetWeapon(run.m_pLibrary);
  // The number is the damage rate, not the damage of one shot or salvo.
  AddTipPicto(content, 0, weapon.m_pszPicture, Shown(weapon.m_fRate));
}

void zCVhStarfighterEntitySettings::BuildLogbookDesc(zCVhCardDesc& card, zCVhRunManager& run) {
  zCVhRunEntitySettings::BuildLogbookDesc(card, run);
  zCVhGameUiManager& hud = run.m_oHudManager;
  const zSWeapon weapon = GetWeapon(run.m_pLibrary);
  // The name and the note follow the same order of tests as the picture in GetWeapon, bomb, then
  // missile, then laser, so that all three describe the same weapon.
  const zUInt32 name = weapon.m_bBomb ? kBombName : weapon.m_bMissile ? kMissileName : kLaserName;
  const zUInt32 note = weapon.m_bBomb ? kBombNote : weapon.m_bMissile ? kMissileNote : kLaserNote;
  // The frequency stays a float, since truncating 0.5 would give 0. Salvo and rate are truncated
  // separately from the full values: a salvo of 7.5 at frequency 2 shows 7 and 15, not 7 and 14.
  const zCString text = Bullets(hud, Sentence(hud, kAttackDetail, Shown(weapon.m_fSalvo)),
                                Sentence(hud, kAttackDetail2, m_fShootFreq),
                                Sentence(hud, kAttackDetail3, Shown(weapon.m_fRate)), hud.GetCardDescText(note));
  zVhModulePanelAddPictoRow(card, Picto(weapon.m_pszPicture), hud.GetCardDescText(name), text, Shown(weapon.m_fRate));
}

// ---------------------------------------------------------------------------------------------------
// The tool tip and the card

zCUIWindow* zVhBuildThreatToolTip(zCVhRunEntitySettings& settings, zCVhRunManager& run) {
  zCVhToolTipRunThreatDesc content;
  // This call has to come first, since the title and the returned window use the content's parent;
  // the closing call comes once the pictograms are in.
  zVhBeginThreatToolTip(content, run.m_oHudManager);
  content.m_pParent->SetTitle(settings.m_lsRunEntityName.GetText());
  settings.AddToolTipPictos(run, content);
  zVhEndThreatToolTip(content, run.m_oHudManager);
  return content.m_pParent;
}

zCVhWindowLayer* zVhBuildRunEntityDescPanel(zCVhRunEntitySettings& settings, zCVhRunManager& run) {
  zCVhCardDesc card;
  zVhBuildEntityModulePanel(card, run, settings.m_rDisableTex, settings.m_rEnableTex, settings.m_lsRunEntityName.GetText(),
                            Shown(settings.m_fBonus));
  settings.BuildLogbookDesc(card, run);
  // Comes after the rows, because only then is it known which places they left empty.
  zVhFillEmptyModuleSlots(card);
  return card.m_pPanel;
}
