// What a hex shows over the 3D view: its life arc and second gauge, the power and action
// indicators that follow it on screen, and the hex menu's buttons while the menu is open on it.

#include "common/math/zQuaternion.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "game/hud/zVhBlinkPicture.h"
#include "game/hud/zVhEnergyIndicator.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhHexMenu.h"
#include "game/hud/zVhHudPicture.h"
#include "game/hud/zVhStaticPictures.h"
#include "game/ship/zVhHexGauges.h"
#include "game/ship/zVhShip.h"
#include "game/ship/zVhShipHex.h"
#include "game/ship/zVhShipHexSettings.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr zFloat kGaugeRadius = 1.0f;
constexpr zFloat kGaugeWidth = 0.3f;
constexpr zUInt32 kGaugeSegmentsPerTurn = 64;
// kGaugeLift is added to the centre in the hex's own frame, kIndicatorLift to the centre in world
// space.
const zCVec3 kGaugeLift(0.0f, 0.8f, 0.0f);
const zCVec3 kIndicatorLift(0.0f, 0.4f, 0.0f);

// Blends all four channels linearly: p = 0 gives a, p = 1 gives b. p is not clamped, so a value
// outside that range goes beyond the two colours.
zCColor Mix(const zCColor& a, const zCColor& b, zFloat p) {
  return zCColor(a.m_fR * (1.0f - p) + b.m_fR * p, a.m_fG * (1.0f - p) + b.m_fG * p, a.m_fB * (1.0f - p) + b.m_fB * p,
                 a.m_fA * (1.0f - p) + b.m_fA * p);
}

bool HasBuffer(const zCVhManualMesh& mesh) { return !mesh.m_hMeshBuffer.IsEmpty(); }

// Both meshes take the same ring and colour and meet at m_fSplit: front covers the filled part,
// back the rest. If either has no buffer, neither is drawn.
void BuildGauge(zCVhManualMesh& front, zCVhManualMesh& back, const zCVec3& centre, const zSVhHexArcs& arcs) {
  // A gauge the visuals never made has nothing to fill.
  if (!HasBuffer(front) || !HasBuffer(back)) return;
  front.BuildArc(centre, kGaugeRadius, arcs.m_fFrom, arcs.m_fSplit, kGaugeWidth, kGaugeSegmentsPerTurn, 1.0f, 0.0f, 0.0f,
                 0.0f, arcs.m_oColour);
  back.BuildArc(centre, kGaugeRadius, arcs.m_fSplit, arcs.m_fTo, kGaugeWidth, kGaugeSegmentsPerTurn, 1.0f, 0.0f, 0.0f, 0.0f,
                arcs.m_oColour);
}

// Each mesh is tested by itself, so one is cleared even when the other was never made.
void ClearGauge(zCVhManualMesh& front, zCVhManualMesh& back) {
  if (HasBuffer(front)) front.ClearGeometry();
  if (HasBuffer(back)) back.ClearGeometry();
}

// A button's blink ends with its tutorial.
void StopBlink(zCVhHexButton& button, bool bTutorial) {
  // Nothing is touched while the tutorial runs. The phase goes back to 0 so that a later blink
  // starts from its beginning.
  if (bTutorial || !button.m_oBlink.m_bBlinking) return;
  button.m_oBlink.m_bBlinking = false;
  button.m_oBlink.m_fPhase = 0.0f;
}

}  // namespace

zFloat zVhHexLifeHalfSpan() { return std::asin(0.6f); }
zFloat zVhHexSecondaryHalfSpan() { return std::asin(0.530973494052887f); }

// The split moves from m_fFrom at ratio 0 to m_fTo at ratio 1. With yaw 0 and ratio 0.6 the arc
// runs from -0.6435 to 0.6435 and splits at -0.6435 + 1.287 * 0.6 = 0.1287. The ratio is not
// clamped here.
zSVhHexArcs zVhHexLifeArcs(zFloat fRatio, zFloat fYaw, zFloat fPulse, bool bYellow) {
  zSVhHexArcs arcs;
  const zFloat k = zVhHexLifeHalfSpan();
  arcs.m_fFrom = fYaw - k;
  arcs.m_fSplit = fYaw - k + 2.0f * k * fRatio;
  arcs.m_fTo = fYaw + k;
  arcs.m_oColour = zCColor(0.0f, 1.0f, 0.0f, 1.0f);
  // Below half the colour swings between red and white with the pulse; from 0.5 up to 0.75 it is
  // orange, and from 0.75 it stays green.
  if (fRatio < 0.5f) arcs.m_oColour = Mix(zCColor(1.0f, 0.0f, 0.0f, 1.0f), zCColor(1.0f, 1.0f, 1.0f, 1.0f), fPulse);
  else if (fRatio < 0.75f) arcs.m_oColour = zCColor(1.0f, 0.6f, 0.0f, 1.0f);
  // Set last, so yellow wins over whatever the ratio chose, the pulsing red included.
  if (bYellow) arcs.m_oColour = zCColor(1.0f, 1.0f, 0.0f, 1.0f);
  return arcs;
}

zSVhHexArcs zVhHexSecondaryArcs(const zCColor& colour, zFloat fRatio, zFloat fYaw, zFloat fPulse) {
  zSVhHexArcs arcs;
  const zFloat k = zVhHexSecondaryHalfSpan();
  arcs.m_fFrom = fYaw - k;
  arcs.m_fSplit = fYaw - k + 2.0f * k * fRatio;
  arcs.m_fTo = fYaw + k;
  arcs.m_oColour = colour;
  // Below half the caller's colour fades towards opaque black: at pulse 0.5 a channel of 0.8
  // becomes 0.4. The clamp holds the blend within 0 to 1 even when the colour or the pulse lies
  // outside; from half up the colour passes through unchanged.
  if (fRatio < 0.5f) {
    const zCColor c = Mix(colour, zCColor(0.0f, 0.0f, 0.0f, 1.0f), fPulse);
    arcs.m_oColour = zCColor(std::clamp(c.m_fR, 0.0f, 1.0f), std::clamp(c.m_fG, 0.0f, 1.0f), std::clamp(c.m_fB, 0.0f, 1.0f),
                             std::clamp(c.m_fA, 0.0f, 1.0f));
  }
  return arcs;
}

// Gives the whole part plus one, so 2.3 shows 3 and 0.2 still shows 1. It is 0 only once the time
// has run out, which lets UpdatePopup read any value above 0 as still waiting.
zInt32 zVhPopupSeconds(zFloat fSeconds) { return fSeconds > 0.0f ? zInt32(fSeconds) + 1 : 0; }

// The figures are worked in double, so that a ratio such as 60 / 100 gives the whole number its
// decimal reading promises (20, not 19).
zInt32 zVhPopupRecycleValue(zFloat fLife, zFloat fStructurePoint, zFloat fRecycleValue) {
  // The remaining share of life scales the value and the fraction is cut off: life 60 of 90 at a
  // value of 20 gives 13. A structure of 0 gives 0 instead of a division by zero.
  return fStructurePoint > 0.0f ? zInt32(double(fLife) / double(fStructurePoint) * double(fRecycleValue)) : 0;
}

zInt32 zVhPopupRepairPrice(zFloat fLife, zFloat fStructurePoint, zFloat fHexNutCost) {
  const double ratio = fStructurePoint > 0.0f ? double(fLife) / double(fStructurePoint) : 1.0;
  return zInt32(double(fHexNutCost) * 0.5 * std::max(0.0, 1.0 - ratio));
}

// ---------------------------------------------------------------------------------------------------
// Gauges.

bool zCVhShipHex::ShowsIndicators() const {
  // True only with a ship, so code that has passed this test may use m_pShip without checking it
  // again, as UpdateLifeGauge and UpdatePowerIndicator do.
  const zIVhShipRun* run = GetShipRun();
  return m_pShip && m_pShip->m_bShowIndicator && run && run->ShowsIndicators();
}

void zCVhShipHex::UpdateLifeGauge(bool bYellow) {
  // Without settings the structure is 0, so a life of 0 or more counts as undamaged and the gauge
  // is cleared before the division by structure.
  const zFloat structure = m_pSettings ? m_pSettings->m_fStructurePoint : 0.0f;
  // The ship hides its hexes' gauges while it waits in standby or a cinematic takes it.
  if (!(m_fLife < structure) || !IsOnPlayerShip() || !ShowsIndicators() || !m_pShip->m_bShowHexGauges) {
    ClearGauge(m_oLifeMesh, m_oLifeBackMesh);
    return;
  }
  // The ship's x axis in the hex's own frame: the gauge keeps its side of the hex however it turns.
  zCVec3 d(1.0f, 0.0f, 0.0f);
  if (m_pRootNode) zCQuaternion::InverseRotate(d, zCVec3(1.0f, 0.0f, 0.0f), m_pRootNode->m_qRotation);
  // The second gauge starts from the opposite axis and adds its offset where this one subtracts
  // it, so both arcs are drawn round the same centre.
  const zCVec3 centre = GetLocalCentre() + kGaugeLift - d * 0.1f;
  const zFloat pulse = m_pShip ? m_pShip->m_fPulse : 0.0f;
  BuildGauge(m_oLifeMesh, m_oLifeBackMesh, centre, zVhHexLifeArcs(m_fLife / structure, d.GetYaw(), pulse, bYellow));
}

// Life, the player's ship and m_bShowHexGauges are not checked here as they are for the life arc;
// a caller that depends on them has to test them first.
void zCVhShipHex::UpdateSecondaryGauge(const zCColor& colour, zFloat fRatio) {
  if (!ShowsIndicators()) {
    ClearGauge(m_oSecondaryGaugeMesh, m_oSecondaryGaugeBackMesh);
    return;
  }
  // Across the hex from the life arc.
  zCVec3 d(-1.0f, 0.0f, 0.0f);
  if (m_pRootNode) zCQuaternion::InverseRotate(d, zCVec3(-1.0f, 0.0f, 0.0f), m_pRootNode->m_qRotation);
  const zCVec3 centre = GetLocalCentre() + kGaugeLift + d * 0.1f;
  const zFloat pulse = m_pShip ? m_pShip->m_fPulse : 0.0f;
  BuildGauge(m_oSecondaryGaugeMesh, m_oSecondaryGaugeBackMesh, centre,
             zVhHexSecondaryArcs(colour, fRatio, d.GetYaw(), pulse));
}

// ---------------------------------------------------------------------------------------------------
// Indicators.

void zCVhShipHex::CreateIndicators() {
  zIVhShipRun* run = GetShipRun();
  // No HUD before the run's layers are made (a run without a window).
  if (!run || !run->GetHudManager().GetLayer("BackLayer"_zl)) return;
  // Each indicator is made only if absent, so calling this again is harmless. This one is made and
  // deleted through the HUD manager, while the action indicator is the hex's own.
  if (!m_pPowerIndicator) m_pPowerIndicator = run->GetHudManager().CreateEnergyIndicator();
  CreateActionIndicator();
}

void zCVhShipHex::CreateActionIndicator() {
  zIVhShipRun* run = GetShipRun();
  zCUIWindow* layer = run ? run->GetHudManager().GetLayer("BackLayer"_zl) : nullptr;
  if (m_pActionIndicator || !layer) return;
  m_pActionIndicator = zCVhActionIndicator::New();
  zCUIWindow::SetParent(m_pActionIndicator, layer);
  m_pActionIndicator->SetHudManager(&run->GetHudManager());
  zCTResourceRef<zCTexture> picture;
  // These pictures stay as set here. The Base picture is set separately below, because
  // UpdateActionIndicator swaps it with the action.
  for (zUInt32 i = zCVhActionIndicator::Ring; i < zCVhActionIndicator::kPictureCount; ++i) {
    zVhTakeStaticPicture(picture, zVhActionArcPictures[i]);
    m_pActionIndicator->SetPicture(i, picture);
  }
  zVhTakeStaticPicture(picture, zVhActionPictures[kActionBuild]);
  m_pActionIndicator->SetPicture(zCVhActionIndicator::Base, picture);
  // Stays hidden until UpdateActionIndicator finds an action under way.
  m_pActionIndicator->SetVisibleNow(false);
}

void zCVhShipHex::ReleaseIndicators() {
  if (m_pPowerIndicator) {
    // The HUD's unload at the run's end deletes what it still lists: a hex released after it only
    // forgets its indicator.
    zIVhShipRun* run = GetShipRun();
    zUInt listed = 0;
    if (run && run->GetHudManager().GetEnergyIndicators().Find(m_pPowerIndicator, &listed)) {
      run->GetHudManager().DeleteEnergyIndicator(m_pPowerIndicator);
    }
    m_pPowerIndicator = nullptr;
  }
  delete m_pActionIndicator;
  m_pActionIndicator = nullptr;
}

void zCVhShipHex::UpdateActionIndicator(const zSTimePair& time) {
  if (!m_pActionIndicator) return;
  // The picture is changed only while shown, so kActionNone never has to have a picture of its
  // own.
  const bool shown = m_iActionState != kActionNone && ShowsIndicators();
  if (shown) {
    zCTResourceRef<zCTexture> picture;
    // The clamp keeps the index within the five entries 0 to 4 whatever the state holds.
    zVhTakeStaticPicture(picture, zVhActionPictures[std::clamp(m_iActionState, 0, 4)]);
    m_pActionIndicator->SetPicture(zCVhActionIndicator::Base, picture);
  }
  if (m_pActionIndicator->IsVisible() != shown) m_pActionIndicator->SetVisibleNow(shown);
  // Progress, animation and placement go on while hidden. Without a run or a camera the indicator
  // keeps its last place.
  m_pActionIndicator->SetProgress(m_fActionProgress);
  m_pActionIndicator->Animate(time);
  const zIVhShipRun* run = GetShipRun();
  if (const zCCamera* camera = run ? run->GetRunCamera3d() : nullptr) {
    m_pActionIndicator->PlaceAtWorldPoint(GetWorldCentre() + kIndicatorLift, *camera);
  }
}

void zCVhShipHex::UpdatePowerIndicator() {
  if (!m_pPowerIndicator) return;
  // The power figure gives way to an action, since both indicators are placed at the same point
  // over the hex.
  const bool room = ShowsIndicators() && m_iActionState == kActionNone && !m_bHideIndicator &&
                    IsMain(&zCVhShipHex::StateActive) && !m_pShip->m_bBoosting;
  zInt32 value = 0;
  zInt32 maximum = 0;
  bool shown = false;
  // A shortage comes first and does not depend on m_bShowPowerIndicator, so a hex lacking power
  // shows it even when sources are not displayed.
  if (room && !IsPowered()) {
    // Short of power: what it gets of what it needs.
    value = zInt32(m_uPowerReceived);
    maximum = m_pSettings ? zInt32(m_pSettings->m_uPowerNeeded) : 0;
    shown = true;
  } else if (room && m_bShowPowerIndicator && GetPowerOutput() > 0) {
    // A source shows what it gives.
    value = GetPowerOutput();
    shown = true;
  }
  if (!shown) {
    if (m_pPowerIndicator->IsVisible()) m_pPowerIndicator->SetVisibleNow(false);
    return;
  }
  // Figures and place are set before the indicator appears, so it does not come up with those of
  // its last showing.
  m_pPowerIndicator->SetEnergy(value, maximum);
  const zIVhShipRun* run = GetShipRun();
  if (const zCCamera* camera = run ? run->GetRunCamera3d() : nullptr) {
    m_pPowerIndicator->PlaceAtWorldPoint(GetWorldCentre() + kIndicatorLift, *camera);
  }
  if (!m_pPowerIndicator->IsVisible()) m_pPowerIndicator->SetVisibleNow(true);
}

// ---------------------------------------------------------------------------------------------------
// The hex menu.

void zCVhShipHex::UpdatePopup() {
  zIVhShipRun* run = GetShipRun();
  const zCCamera* camera = run ? run->GetRunCamera3d() : nullptr;
  // A camera is found only through a run, so testing it also covers the use of run here.
  if (camera && run->GetHudManager().m_pHexMenu) {
    run->GetHudManager().m_pHexMenu->PlaceAtWorldPoint(GetWorldCentre(), *camera);
  }
  const zFloat structure = m_pSettings ? m_pSettings->m_fStructurePoint : 0.0f;
  const zInt32 nuts = m_pShip ? zInt32(m_pShip->m_fHexNuts) : 0;
  // Lifts only the Disabled state, so a button in some other state is not reset to Standard on
  // every update.
  const auto disable = [](zCVhHexButton& button, bool bDisabled) {
    if (bDisabled) button.m_eState = zCVhButton::Disabled;
    else if (button.m_eState == zCVhButton::Disabled) button.m_eState = zCVhButton::Standard;
  };
  if (zCVhHexButton* recycle = m_pRecycleButton) {
    bool allowed = IsWork(&zCVhShipHex::StatePowered) || IsWork(&zCVhShipHex::StateUnpowered);
    const zInt32 seconds = zVhPopupSeconds(m_fAbilityCoolDown);
    if (seconds > 0) allowed = false;
    disable(*recycle, m_bRecycleBlocked || !allowed);
    // Has to follow disable(): recycling is not among the allowed states, so the button would
    // otherwise be left Disabled while its own action runs.
    if (IsWork(&zCVhShipHex::StateRecycling)) recycle->m_eState = zCVhButton::Active;
    recycle->SetTime(seconds);
    recycle->SetCost(zVhPopupRecycleValue(m_fLife, structure, m_fRecycleValue));
    StopBlink(*recycle, m_pShip && m_pShip->m_bRecycleTutorial);
  }
  if (zCVhHexButton* repair = m_pRepairButton) {
    // A structure of 0 counts as whole, which leaves nothing to repair and disables the button.
    const zFloat ratio = structure > 0.0f ? m_fLife / structure : 1.0f;
    const bool allowed = (IsWork(&zCVhShipHex::StatePowered) || IsWork(&zCVhShipHex::StateUnpowered) ||
                          IsWork(&zCVhShipHex::StateRepairing)) &&
                         ratio < 1.0f && !m_bRepairBlocked;
    // A hex hit in the last seconds cannot be repaired yet.
    const zInt32 seconds = zVhPopupSeconds(m_fImpactTimer);
    disable(*repair, seconds > 0 || !allowed);
    // Also set last, so a repair under way shows as Active even while the impact timer would
    // disable the button.
    if (IsWork(&zCVhShipHex::StateRepairing)) repair->m_eState = zCVhButton::Active;
    repair->SetTime(seconds);
    repair->SetCost(zVhPopupRepairPrice(m_fLife, structure, m_pSettings ? m_pSettings->m_fHexNutCost : 0.0f));
    repair->SetAvailableHexNuts(nuts);
    StopBlink(*repair, m_pShip && m_pShip->m_bRepairTutorial);
  }
  // The second bound covers a hex with fewer abilities than kTimedAbilities; abilities past that
  // number get no update here.
  for (zUInt i = 0; i < kTimedAbilities && i < m_apAbilityRt.GetCount(); ++i) {
    zCVhShipHexSpecialAbilityRt& rt = *m_apAbilityRt[i];
    zCVhHexButton* button = rt.m_pButton;
    if (!button) continue;
    button->SetEnergy(zInt32(m_uPowerReceived));
    button->SetAvailableHexNuts(nuts);
    button->SetTime(zVhPopupSeconds(rt.m_fCoolDownLeft));
    if (IsSpecialAbilityActive(rt)) {
      button->m_eState = zCVhButton::Active;
      continue;
    }
    // Runs before disable() so that m_bUsable has the last word on the state. An active ability
    // has already moved on and is not greyed out.
    button->Deactivate();
    disable(*button, !rt.m_bUsable);
  }
}

void zCVhShipHex::ClosePopup() {
  m_bPopupOpen = false;
  // Goes through the addresses of the members so that each can be nulled once its action is
  // cleared. UpdatePopup then skips both until new buttons are set.
  for (zCVhHexButton** button : {&m_pRecycleButton, &m_pRepairButton}) {
    if (*button) (*button)->ClearAction();
    *button = nullptr;
  }
  m_pRecycleToolTip = m_pRepairToolTip = nullptr;
}
