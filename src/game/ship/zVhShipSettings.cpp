/*
 * Describes ship designs to the serializer and the editor, creates the ships that run from them,
 * and builds their tool tips and logbook page. The member lists serve both files and editor: row
 * order is the order in the file, while a row's place sets where the editor shows it.
 * AcquireResources and ReleaseResources bracket the use of a design's name and textures. The tool
 * tips open a record, fill its first row and finish in EndShipPicto, which adds the hex layout.
 * The AI design also sums its loot from the same layout and shows that sum on its logbook page.
 */
#include "game/ship/zVhShipSettings.h"

#include "common/core/zFormatBraces.h"
#include "common/core/zPhysicalUnit.h"
#include "common/core/zRoutines.h"
#include "common/reflection/zLoadReport.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/game/zGameObject.h"
#include "game/hud/zVhEnergyIndicator.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhHudPlacement.h"
#include "game/hud/zVhStaticPictures.h"
#include "game/hud/zVhToolTip.h"
#include "game/hud/zVhToolTipContents.h"
#include "game/kit/zVhMemberRows.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhModulePanel.h"
#include "game/ship/zVhShipGridPicto.h"
#include "game/ship/zVhShipHexSettings.h"
#include "game/ship/zVhAIShip.h"
#include "game/ship/zVhPlayerShip.h"
#include "game/ship/zVhStationShip.h"
#include "game/ship/zVhShip.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Group headings for the member rows below; kLocomotion serves both the player's list and the AI
// ship's.
constexpr zSz kThrust = "Thrust";
constexpr zSz kNavigation = "Navigation";
constexpr zSz kStrafing = "Strafing";
constexpr zSz kMask = "Mask";
constexpr zSz kPicture = "Picture";
constexpr zSz kLocomotion = "Locomotion";
constexpr zSz kLogbook = "Logbook";
constexpr zSz kSteering = "Steering";
constexpr zSz kAttack = "Ai Attack";
constexpr zSz kPattern = "Pattern";

// Frictions come from files too, where nothing holds them to the editor's minimum.
constexpr zFloat kMinFriction = 0.01f;

// The speed at which a drag of friction × speed² equals the power; a negative power gives none.
zCVec2 WithTopSpeed(const zCVec2& test, zFloat fFriction) {
  // The floor keeps the division defined: power 100 with a friction of 0 divides by 0.01 and gives
  // a speed of sqrt(10000) = 100. A friction that is not a number fails the comparison and takes
  // the minimum too.
  const zFloat friction = fFriction > kMinFriction ? fFriction : kMinFriction;
  // Power 400 with friction 4 gives 100, hence a top speed of 10.
  const zFloat ratio = test.m_fX / friction;
  // The power is kept as entered, even when negative; only the speed falls to 0, which keeps the
  // square root away from negative ratios.
  return zCVec2(test.m_fX, ratio > 0.0f ? std::sqrt(ratio) : 0.0f);
}

// Without a group the row gets its place only, and the unit is ignored.
zSMemberRow Shown(zSz group, zUInt16 place, zSMemberRow row, const zSPhysicalUnit* unit = nullptr) {
  return group ? zVhShownIn(group, place, row, unit) : zShownAt(place, row);
}

// Files of version 1.17 ended with three pointers to game objects that nothing names any more.
bool DropOldGoPointers(zISerializer& serializer, zCVhAIShipSettings&) {
  // The pointers must still be read so that the stream moves past them. Each lands in a local that
  // ends with its turn of the loop, and the first failed read ends the step as a failure.
  for (int i = 0; i < 3; ++i) {
    zCTGoPtr<zCGameObject> dropped;
    if (!zVhSaveGoPtr(serializer, dropped, nullptr)) return false;
  }
  return true;
}

// The failure handler of the three design lists. It only reports, leaving the object as the
// reading left it.
template <class T>
void ReportDesign(zISerializer& loader, T&) {
  zReportDamagedInput(loader, "a ship design is damaged or cut short");
}

// The editor keeps an edit of the member at or above the minimum.
template <class T>
void KeepAtLeast(zCMetaClass* meta, zFloat T::*member, zFloat minimum) {
  // The field is found by the member's offset, so the member list has to be declared first; a
  // member without a field is passed over.
  if (zCMetaField* field = meta->FindFieldByOffset(zOffsetInClass(member))) field->AddHandler(zNewValueMinimum(minimum));
}

}  // namespace

// The editor lists the members otherwise than files hold them (the places), and the layouts older
// than 1.14 held values at other places or values nothing keeps: those rows read them and are never
// written.
Z_MEMBER_LIST(zCVhShipSettings,
  Shown(nullptr, 0, Z_FIELD(m_oShipShape, 0, "Ship Shape")),
  Shown(nullptr, 1, Z_PROPERTY(UI_GetClearAllHex, UI_SetClearAllHex, 0, "ClearAll")),
  zOnlyBefore(13, Z_DROPPED(zCString, "")),
  zSince(13, Shown(nullptr, 2, Z_FIELD(m_lsShipName, 0, "Ship Name"))),
  Shown(kThrust, 3, Z_FIELD(m_fShipThrustForce, 0, "Thrust Force")),
  zOnlyBefore(6, Z_DROPPED(zFloat, "fTemp")),
  zSince(10, Shown(kThrust, 4, Z_FIELD(m_fShipThrustFriction, 0, "Friction"))),
  zSince(10, Z_SAVED(m_v2ThrustTest)),
  Shown(kThrust, 5, Z_PROPERTY(UI_GetThrustTestForce, UI_SetThrustTestForce, 0, "Power(N) | Max Speed (m/s)")),
  zSince(10, Shown(kNavigation, 6, Z_FIELD(m_fShipNavForce, 0, "Nav Force"))),
  zSince(10, Shown(kNavigation, 8, Z_FIELD(m_fShipNavFriction, 0, "Friction"))),
  zSince(10, Z_SAVED(m_v2NavTest)),
  Shown(kNavigation, 9, Z_PROPERTY(UI_GetNavTestForce, UI_SetNavTestForce, 0, "Power(N) | Max Speed (m/s)")),
  Shown(kNavigation, 7, Z_FIELD(m_fShipMass, 0, "Mass")),
  zOnlyBefore(10, Z_SAVED(m_fShipThrustFriction)),
  zOnlyBefore(10, Z_SAVED(m_v2ThrustTest)),
  zOnlyBefore(1, Z_DROPPED(zFloat, "fTemp")),
  zOnlyBefore(2, Z_DROPPED(zFloat, "fTemp")),
  zOnlyBefore(2, Z_DROPPED(zFloat, "fTemp")),
  zOnlyBefore(2, Z_DROPPED(zFloat, "fTemp")),
  zOnlyBefore(2, Z_DROPPED(zFloat, "fTemp")),
  zOnlyBefore(2, Z_DROPPED(zFloat, "fTemp")),
  zOnlyBefore(2, Z_DROPPED(zFloat, "fTemp")),
  zVhBetween(2, 6, Z_DROPPED(zFloat, "fTemp")),
  zVhBetween(2, 6, Z_DROPPED(zFloat, "fTemp")),
  zVhBetween(2, 6, Z_DROPPED(zFloat, "fTemp")),
  zSince(7, Shown(kStrafing, 10, zShownAsAngles(Z_FIELD(m_fMaxStrafeTurningAngle, 0, "Max Angle")))),
  zSince(7, Shown(kStrafing, 14, Z_FIELD(m_fStrafeRatioBrakingDist, 0, "Strafe Ratio Brake Dist"))),
  zSince(7, Shown(kStrafing, 11, Z_FIELD(m_fStrafeRatioMaxSpeed, 0, "Strafe Ratio Max Speed"))),
  zSince(7, Shown(kStrafing, 12, Z_FIELD(m_fStrafeRatioMaxAcc, 0, "Strafe Ratio Max Acc"))),
  zSince(7, Shown(kStrafing, 13, Z_FIELD(m_fStrafeRatioSteeringRatio, 0, "Strafe Ratio Steering"))),
  zSince(3, Z_SAVED(m_rMaskTex)),
  Shown(kMask, 15, Z_PROPERTY(UI_GetMaskTexRef, UI_SetMaskTexRef, 0, "Texture")),
  zSince(3, Shown(kMask, 16, Z_FIELD(m_oMaskColor, 0, "Color"))),
  zSince(3, Shown(kMask, 17, Z_FIELD(m_fMaskScale, 0, "Scale"))),
  zSince(3, Shown(kMask, 18, Z_FIELD(m_v2MaskOffset, 0, "Offset"))),
  zVhBetween(4, 10, Z_DROPPED(zCResourceRef, "rTemp")),
  zVhBetween(4, 8, Z_DROPPED(zCResourceRef, "rTemp")),
  zVhBetween(9, 10, Z_DROPPED(zCResourceRef, "rTemp")),
  zVhBetween(9, 10, Z_DROPPED(zCResourceRef, "rTemp")),
  zVhBetween(5, 7, Z_DROPPED(zFloat, "fTemp")),
  zVhBetween(11, 13, Z_DROPPED(zCResourceRef, "rTemp")),
  zVhBetween(11, 13, Z_DROPPED(zCResourceRef, "rTemp")),
  zVhBetween(11, 13, Z_DROPPED(zCResourceRef, "rTemp")),
  zVhBetween(11, 13, Z_DROPPED(zCResourceRef, "rTemp")),
  zSince(14, Shown(kPicture, 19, Z_FIELD(m_rEnableTex, 0, "Enable"))),
  zSince(14, Shown(kPicture, 20, Z_FIELD(m_rDisableTex, 0, "Disable"))))
Z_SERIALIZE_MEMBER_LIST_ELSE(zCVhShipSettings, ReportDesign<zCVhShipSettings>)

void zCVhShipSettings::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Basic Ship Settings"_zl);
  // The bounds in the rows above count in this minor version. A new row needs a higher number here
  // and a zSince with that number, or files already written would be read out of step.
  meta->SetVersion(1, 14);
  zDeclareMemberList(meta, GetMemberList());
  // These minimums act on edits only, not on values read from files. The forces may go down to 0,
  // while both frictions stop at the same kMinFriction that WithTopSpeed divides by, so an edited
  // friction is used there unchanged.
  KeepAtLeast(meta, &zCVhShipSettings::m_fShipThrustForce, 0.0f);
  KeepAtLeast(meta, &zCVhShipSettings::m_fShipThrustFriction, kMinFriction);
  KeepAtLeast(meta, &zCVhShipSettings::m_fShipNavForce, 0.0f);
  KeepAtLeast(meta, &zCVhShipSettings::m_fShipMass, 0.01f);
  KeepAtLeast(meta, &zCVhShipSettings::m_fShipNavFriction, kMinFriction);
  KeepAtLeast(meta, &zCVhShipSettings::m_fMaxStrafeTurningAngle, 0.01f);
}

// The caller receives a new ship built on this design; the player and AI designs answer with their
// own ship classes.
zCVhShip* zCVhShipSettings::CreateShip() { return new zCVhShip(this); }

void zCVhShipSettings::AcquireResources() {
  m_lsShipName.Attach(zRESOURCE_DEFAULT_FLAGS);
  // The mask may have been bound already by UI_SetMaskTexRef, so only unbound textures are bound
  // here.
  for (zCTResourceRef<zCTexture>* picture : {&m_rMaskTex, &m_rEnableTex, &m_rDisableTex})
    if (!picture->IsBound()) picture->Bind();
}

// The plain design's tool tip: its first row shows the picture of the design's company. The window
// is returned, and the layout picto inside it comes back through pGridPicto.
zCUIWindow* zCVhShipSettings::BuildShipPicto(zIVhHudRun& run, zCVhShipGridPicto*& pGridPicto) const {
  zCVhToolTipRunThreatDesc record;
  zVhBeginThreatToolTip(record, run.GetHudManager());
  zVhAddPictoToFirstRow(record, zVhCompanyPictoOf(GetCompanyIndex()).m_hResource);
  return EndShipPicto(record, run, pGridPicto);
}

// The common end of the ship tool tips. The record must have been opened with
// zVhBeginThreatToolTip and its first row filled, since this call closes it.
zCUIWindow* zCVhShipSettings::EndShipPicto(zCVhToolTipRunThreatDesc& record, zIVhHudRun& run,
                                           zCVhShipGridPicto*& pGridPicto) const {
  // The picto is given the address of the design's own shape, not a copy made here.
  pGridPicto = zCVhShipGridPicto::Create(record, &m_oShipShape);
  // The HUD knows its run only once loaded; the layout's module kinds come from this run's library.
  pGridPicto->SetLibrary(run.GetHudLibrary());
  pGridPicto->FitToShape();
  zVhEndThreatToolTip(record, run.GetHudManager());
  return record.m_pParent;
}

// Undoes AcquireResources, and also lets go of a mask that UI_SetMaskTexRef bound.
void zCVhShipSettings::ReleaseResources() {
  m_rMaskTex.Release();
  m_rEnableTex.Release();
  m_rDisableTex.Release();
  m_lsShipName.Detach();
}

// The flag is ignored: setting the property to either value empties the layout. The cells stay in
// the grid and only lose their hex kind, -1 being the mark of an empty cell that GetLootValue
// skips.
void zCVhShipSettings::UI_SetClearAllHex(bool) {
  for (zCHexCell& cell : m_oShipShape.m_oGrid.m_aoCells) cell.m_iHexLibraryIndex = -1;
}

// Only the power of the incoming pair counts; the speed is worked out again from the thrust
// friction as it stands at this call.
void zCVhShipSettings::UI_SetThrustTestForce(const zCVec2& test) { m_v2ThrustTest = WithTopSpeed(test, m_fShipThrustFriction); }

// The same with the navigation friction: a power of 50 and a friction of 2 store the pair 50 and
// 5.
void zCVhShipSettings::UI_SetNavTestForce(const zCVec2& test) { m_v2NavTest = WithTopSpeed(test, m_fShipNavFriction); }

void zCVhShipSettings::UI_SetMaskTexRef(const zCTResourceRef<zCTexture>& ref) {
  m_rMaskTex = ref;
  // A new mask is bound at once instead of waiting for AcquireResources; a null reference simply
  // clears the mask.
  if (!m_rMaskTex.IsNull()) m_rMaskTex.Bind();
}

// Files older than 1.5 held five values in their place that nothing reads.
Z_MEMBER_LIST(zCVhPlayerShipSettings,
  zVhBetween(1, 4, Z_DROPPED(zFloat, "fTemp")),
  zOnlyBefore(5, Z_DROPPED(zFloat, "fTemp")),
  zOnlyBefore(4, Z_DROPPED(zFloat, "fTemp")),
  zOnlyBefore(3, Z_DROPPED(zFloat, "fTemp")),
  zOnlyBefore(2, Z_DROPPED(zCResourceRef, "rTemp")),
  zOnlyBefore(2, Z_DROPPED(zCResourceRef, "rTemp")),
  zSince(5, zShownAs(kLocomotion, nullptr, nullptr, Z_FIELD(m_fMaxNavigationSteering, 0, "Max Navigation Steering"))),
  zSince(5, zShownAs(kLocomotion, nullptr, nullptr, Z_FIELD(m_fMaxThrusterSteering, 0, "Max Thruster Steering"))),
  zSince(5, zShownAs(kLocomotion, nullptr, nullptr, Z_FIELD(m_fBrakingDist, 0, "Braking Dist"))))
Z_SERIALIZE_MEMBER_LIST_ELSE(zCVhPlayerShipSettings, ReportDesign<zCVhPlayerShipSettings>)

void zCVhPlayerShipSettings::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Player Ship Settings"_zl);
  // Each design class counts its own versions: 1.5 here covers the player's rows alone and is
  // independent of the base's 1.14.
  meta->SetVersion(1, 5);
  zDeclareMemberList(meta, GetMemberList());
}

// A file of version 1.0 holds the base's fields only; the dropped rows read what older layouts held
// where they stand.
Z_MEMBER_LIST(zCVhAIShipSettings,
  zSince(13, Shown(kLogbook, 0, Z_FIELD(m_uThreatLevel, 0, "Threat Level"))),
  zVhBetween(13, 14, Z_DROPPED(zCResourceRef, "rTemp")),
  zVhBetween(13, 14, Z_DROPPED(zCResourceRef, "rTemp")),
  zSince(14, Shown(kLogbook, 1, Z_FIELD(m_iCompanyIndex, 0, "Company"))),
  zSince(16, Shown(kLogbook, 2, Z_FIELD(m_bBoardingShip, 0, "Boarding Ship"))),
  zVhBetween(1, 1, Z_DROPPED(zFloat, "fTemp")),
  zSince(11, Shown(kPattern, 13, Z_FIELD(m_oPatternData, 0, "Pattern"))),
  zVhBetween(1, 8, Z_DROPPED(zCVhSteeringDef, "oSteeringTemp")),
  zSince(1, Shown(kSteering, 3, Z_FIELD(m_oSeparationDef, 0, "Separation"))),
  zSince(9, Shown(kSteering, 4, Z_FIELD(m_oCorridorDef, 0, "Corridor"))),
  zVhBetween(1, 8, Z_DROPPED(zCVhSteeringDef, "oSteeringTemp")),
  zSince(1, Shown(kSteering, 5, Z_FIELD(m_fTargetWeight, 0, "Target weight"))),
  zVhBetween(4, 8, Z_DROPPED(zFloat, "fTemp")),
  zSince(1, Shown(kLocomotion, 6, Z_FIELD(m_fMaxNavigationSteering, 0, "Max Navigation Steering"))),
  zSince(1, Shown(kLocomotion, 7, Z_FIELD(m_fMaxThrusterSteering, 0, "Max Thruster Steering"))),
  zVhBetween(1, 1, Z_DROPPED(zCResourceRef, "rTemp")),
  zVhBetween(1, 1, Z_DROPPED(zCResourceRef, "rTemp")),
  zSince(2, Shown(kLocomotion, 8, Z_FIELD(m_fBrakingDist, 0, "Braking Dist"))),
  zVhBetween(6, 8, Z_DROPPED(zFloat, "fTemp")),
  zVhBetween(3, 8, Z_DROPPED(zFloat, "fTemp")),
  zVhBetween(5, 8, Z_DROPPED(zFloat, "fTemp")),
  zVhBetween(7, 8, Z_DROPPED(zFloat, "fTemp")),
  zVhBetween(10, 11, Z_DROPPED(zFloat, "")),
  zVhBetween(10, 11, Z_DROPPED(zFloat, "")),
  zSince(12, Shown(kAttack, 9, Z_FIELD(m_fNormalSpeed, 0, "Normal Speed"))),
  zSince(10, Shown(kAttack, 10, Z_FIELD(m_fAttackSpeed, 0, "Attack Speed"))),
  Shown(kPattern, 11, Z_SHOWN(m_v3TestPatternPos, 0, "Test Spawn Pos")),
  Shown(kPattern, 12, Z_SHOWN(m_bTestMirror, 0, "Test Mirror")),
  zVhBetween(17, 17, zNamed("pTemp", Z_STEP(DropOldGoPointers))))
Z_SERIALIZE_MEMBER_LIST_ELSE(zCVhAIShipSettings, ReportDesign<zCVhAIShipSettings>)

void zCVhAIShipSettings::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("AI Ship Settings"_zl);
  // Version 1.18 lies just past the last dropped row, which covers 1.17 alone, so files written
  // now no longer carry the three game object pointers.
  meta->SetVersion(1, 18);
  zDeclareMemberList(meta, GetMemberList());
}

zCVhShip* zCVhPlayerShipSettings::CreateShip() { return new zCVhPlayerShip(this); }

// Unlike the base, this shows the player's grade picture in place of a company's.
zCUIWindow* zCVhPlayerShipSettings::BuildShipPicto(zIVhHudRun& run, zCVhShipGridPicto*& pGridPicto) const {
  zCVhToolTipRunThreatDesc record;
  zCVhGameUiManager& hud = run.GetHudManager();
  zVhBeginThreatToolTip(record, hud);
  // Without a player the title stays as the opening call left it and the first row gets no
  // picture, but the layout is still added.
  if (run.GetHudPlayer()) {
    record.m_pParent->SetTitle(hud.GetNameText(1));
    zVhAddPictoToFirstRow(record, zVhPlayerGradePicture.m_hResource);
  }
  return EndShipPicto(record, run, pGridPicto);
}

zCVhShip* zCVhAIShipSettings::CreateShip() { return new zCVhAIShip(this); }

// Adds up the bonus of the hex kind in each filled cell, so a kind standing in three cells counts
// three times. Two cells worth 12 and one empty cell give 24; without a library the loot is 0.
zInt32 zCVhAIShipSettings::GetLootValue(const zCVhLibraryGo* pLibrary) const {
  if (!pLibrary) return 0;
  // Each bonus is first limited to 32 bits, but two large ones could already overflow a 32-bit
  // sum, hence the wider total.
  zInt64 loot = 0;
  for (const zCHexCell& cell : m_oShipShape.m_oGrid.m_aoCells) {
    if (cell.m_iHexLibraryIndex < 0) continue;
    // The library refuses an index outside its table: such a cell leaves nothing.
    if (const zCVhShipHexSettings* pKind = pLibrary->GetShipHexSettings(cell.m_iHexLibraryIndex))
      loot += zSaturateToInt32(zDouble(pKind->m_fBonusNut));
  }
  // The narrowing needs the limit: two bonuses of 2147483647 sum to 4294967294 and are answered as
  // 2147483647.
  return zInt32(std::clamp<zInt64>(loot, INT32_MIN, INT32_MAX));
}

namespace {

// Keys of the card-description workbook and the first company's name among the common sentences.
enum : zUInt32 { kShipOwnerName = 27, kCompanyDetail = 28, kPirateDetail = 29 };
constexpr zUInt32 kFirstCompanyName = 8;
// Valid company indices are 0 to 4, so the names take the keys 8 to 12.
constexpr zInt32 kCompanyCount = 5;

}  // namespace

// Builds the AI ship's logbook page: the panel with its pictures, name and loot value, then the
// large hex layout, then a row telling who owns the ship. Answers null when no panel could be
// built.
zCVhWindowLayer* zCVhAIShipSettings::BuildLogbookDesc(zIVhHudRun& run) {
  zCVhGameUiManager& hud = run.GetHudManager();
  zCVhCardDesc card;
  zVhBuildEntityModulePanel(card, run, m_rEnableTex, m_rDisableTex, m_lsShipName.GetText(), GetLootValue(run.GetHudLibrary()));
  // The layout and the owner row both go into the panel, so there is nothing to add without it.
  if (!card.m_pPanel) return nullptr;
  zCVhShipGridPicto* pGrid = zCVhShipGridPicto::CreateLarge(&m_oShipShape, card);
  pGrid->SetLibrary(run.GetHudLibrary());
  // A company index from a file that names none of the companies shows the ship as the pirates',
  // as its picture does: no company's name can stand in the sentence.
  const bool bCompany = m_iCompanyIndex >= 0 && m_iCompanyIndex < kCompanyCount;
  // For a company the name is set into the detail sentence, index 2 taking the name under key 10;
  // the pirates' sentence is used as it stands.
  zCString owner;
  if (bCompany)
    zFormatBraces(hud.GetCardDescText(kCompanyDetail).GetText(), owner,
                  hud.GetNameText(kFirstCompanyName + zUInt32(m_iCompanyIndex)));
  else
    owner = hud.GetCardDescText(kPirateDetail);
  zCString text;
  // Only the owner sentence is given; the other three entries of the list are left empty.
  zVhFormatInfoBulletList(text, hud, owner, {}, {}, {});
  // An index outside the range, such as 7, is passed as -1 rather than as it is, so that the
  // picture and the sentence follow the same decision.
  zVhModulePanelAddPictureRow(card, zVhCompanyPictoOf(bCompany ? m_iCompanyIndex : -1).m_hResource,
                              hud.GetCardDescText(kShipOwnerName), text);
  return card.m_pPanel;
}

// Gives the page to callers that use a free function; the null answer of BuildLogbookDesc passes
// through.
zCVhWindowLayer* zVhBuildAiShipDescPanel(zCVhAIShipSettings& settings, zIVhHudRun& run) {
  return settings.BuildLogbookDesc(run);
}

void zCVhAIShipSettings::DrawDebug(zIDebugDrawer& drawer, zFloat fX, zFloat fY, zFloat fZ) const {
  // The preview uses the test position and mirror switch that the editor shows beside the pattern,
  // so changing them there changes what is drawn; the three coordinates are passed on as one
  // vector.
  m_oPatternData.DrawPreview(drawer, 3, m_v3TestPatternPos, zCVec3(fX, fY, fZ), 1.0f, m_bTestMirror);
}

// A station has no member list here, so only its label and version are registered.
void zCVhStationShipSettings::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Station Ship Settings"_zl);
  meta->SetVersion(1, 0);
}

// Answers the station type itself, where CreateShip answers the general ship type, so callers need
// no cast.
zCVhStationShip* zCVhStationShipSettings::CreateStationShip() { return new zCVhStationShip(this); }
