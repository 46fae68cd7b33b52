// The generator's campaign after the first delivery: six deliveries for three companies in two
// tiers of reputation, each with its name, its briefing, its free modules, its run level of several
// zones and its backdrop; and the campaign's own sentences.

#include "tools/zSampleWriter.h"

#include "common/files/zLocalSentence.h"
#include "game/records/zVhCommunication.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhLibraryObjects.h"

#include <string>

namespace zsample {

namespace {

// The free modules of a delivery: a hex kind (library slot) and how many.
struct zSFreeModule {
  zInt32 m_iHex;
  zUInt32 m_uCount;
};

// One delivery after the first: a stretch of zones, flown again and again where the track is longer
// than the stretch. Every run but the last flies a track the free thrusters let the ship win; the
// later ones have more and bigger rocks, more fighters, the pirate boarder and faster top rank
// markers. A ship that rocks and fighters wear down over minutes flies slower than it started: on a
// long track the slowest marker stays below what such a ship still makes. The fifth and sixth give
// no gun and send a wing that stays until it is shot down and rock fields head on, which break the
// hull down to the cargo unless guns the player builds on the way break them first. The fifth's wing
// keeps its guns on the ship and shoots its cargo away, the sixth's rocks break it away: both are
// lost without. The last one's slowest marker outruns a ship that only carries its free modules:
// the thrusters built on the way win it. The third's later passes send wings of one: its two wings
// of three, flown again, break a ship with one gun before the end. The last's later passes are
// rocks alone, and its pirate holds the thrusters of the ship it boards until the end: a boarded
// ship crawls, slower than the slowest marker, and the race is decided by the lead the ship has
// over that marker when boarded, which built thrusters make long enough and free ones do not.
struct zSCampaignDelivery {
  zSz m_pszKey;       // "RUN02": its sentences and files
  zInt32 m_iCompany;
  zUInt32 m_uRequirement;
  zFloat m_fTrack;    // the whole track
  zFloat m_fStretch;  // the stretch the zones below are laid on, flown again to the track's end
  zFloat m_afMarkerThrust[3];
  zSFreeModule m_aoFree[2];
  zSRunZone m_aoZones[6];
  zCVec3 m_v3Planet;
  zFloat m_fPlanetScale;
  zUInt32 m_uPassingWing = kWholeWings;  // the most fighters a wing of a later pass keeps
};

using Z = zSRunZone;
constexpr zInt32 kRock = 5, kBigRock = 6, kSmallRock = 7, kHugeRock = 8, kFighter = 0;
constexpr zInt32 kStdGun = 4, kShieldT1 = 13, kPowerGen = 16;
constexpr zFloat kStay = kWingStays;

const zSCampaignDelivery kDeliveries[] = {
    {"RUN02", 0, 2, 180.0f, 40.0f, {3.0f, 2.0f, 1.0f}, {{kThrusterHexSlot, 2}, {kPowerGen, 1}},
     {{Z::kAsteroids, 8.0f, 7, kSmallRock}, {Z::kAsteroids, 18.0f, 7, kRock}, {Z::kStarfighters, 28.0f, 2, kFighter},
      {Z::kAsteroids, 34.0f, 4, kBigRock}},
     zCVec3(140.0f, -50.0f, 420.0f), 70.0f},
    {"RUN03", 1, 2, 160.0f, 50.0f, {3.1f, 2.1f, 1.1f}, {{kThrusterHexSlot, 2}, {kStdGun, 1}},
     {{Z::kAsteroids, 8.0f, 7, kRock}, {Z::kStarfighters, 18.0f, 3, kFighter}, {Z::kAsteroids, 28.0f, 7, kSmallRock},
      {Z::kStarfighters, 40.0f, 3, kFighter}},
     zCVec3(-160.0f, 40.0f, 380.0f), 90.0f, 1},
    {"RUN04", 2, 2, 150.0f, 60.0f, {3.2f, 2.2f, 0.8f}, {{kThrusterHexSlot, 2}, {kShieldT1, 1}},
     {{Z::kAsteroids, 8.0f, 7, kRock}, {Z::kStarfighters, 20.0f, 3, kFighter}, {Z::kPirate, 32.0f, 1, 0},
      {Z::kAsteroids, 44.0f, 4, kBigRock}, {Z::kStarfighters, 52.0f, 3, kFighter}},
     zCVec3(60.0f, -80.0f, 450.0f), 110.0f},
    {"RUN05", 0, 6, 170.0f, 70.0f, {3.3f, 2.3f, 0.8f}, {{kThrusterHexSlot, 2}, {kPowerGen, 1}},
     {{Z::kAsteroids, 8.0f, 4, kBigRock}, {Z::kAsteroids, 20.0f, 4, kBigRock, 0.0f, true}, {Z::kStarfighters, 26.0f, 6, kFighter, kStay, false, true},
      {Z::kAsteroids, 44.0f, 7, kRock, 0.0f, true}, {Z::kAsteroids, 56.0f, 3, kHugeRock, 0.0f, true}, {Z::kStarfighters, 64.0f, 3, kFighter}},
     zCVec3(-100.0f, -70.0f, 500.0f), 130.0f},
    {"RUN06", 1, 6, 190.0f, 80.0f, {3.4f, 2.4f, 0.8f}, {{kThrusterHexSlot, 2}, {kShieldT1, 1}},
     {{Z::kStarfighters, 10.0f, 3, kFighter}, {Z::kAsteroids, 22.0f, 4, kBigRock, 0.0f, true}, {Z::kStarfighters, 34.0f, 6, kFighter, kStay},
      {Z::kPirate, 46.0f, 1, 0}, {Z::kAsteroids, 58.0f, 7, kRock, 0.0f, true}, {Z::kAsteroids, 70.0f, 3, kHugeRock, 0.0f, true}},
     zCVec3(180.0f, 30.0f, 460.0f), 80.0f},
    {"RUN07", 2, 6, 135.0f, 90.0f, {3.5f, 2.5f, 0.92f}, {{kThrusterHexSlot, 2}, {kStdGun, 2}},
     {{Z::kAsteroids, 10.0f, 2, kHugeRock}, {Z::kStarfighters, 22.0f, 6, kFighter}, {Z::kPirate, 36.0f, 1, 0},
      {Z::kAsteroids, 50.0f, 7, kBigRock}, {Z::kStarfighters, 64.0f, 6, kFighter}, {Z::kAsteroids, 78.0f, 3, kHugeRock}},
     zCVec3(-40.0f, -90.0f, 520.0f), 150.0f, 0},
};

// One more cargo bay from the third tier on.
zUInt32 CargoBays(const zSCampaignDelivery& delivery) { return 2 + (delivery.m_uRequirement > 2 ? 1 : 0); }

// "RUN02" -> "Run02", the short name of its levels.
std::string ShortName(zSz key) {
  std::string name(key);
  for (std::size_t i = 1; i < 3; ++i) name[i] = char(name[i] - 'A' + 'a');
  return name;
}
std::string RunFile(zSz key) { return "Runs\\" + ShortName(key) + ".level.zt"; }
std::string BackFile(zSz key) { return "BackScene\\" + ShortName(key) + "Bkg.level.zt"; }
// The run's number in the file identifiers ("02" -> 0x3032).
zUInt32 RunNumber(zSz key) { return zUInt32(key[3]) << 8 | zUInt32(key[4]); }

}  // namespace

zCVhCommunicationGo* AddBriefing(zCGameLevel& level, zSz pszKey) {
  const std::string name = "Briefing " + ShortName(pszKey);
  auto* briefing = NewLevelObject<zCVhCommunicationGo>(level, name.c_str());
  SetSampleSentence(briefing->m_lsTitle, kCampaignText, "CAMP_DISPATCH");
  auto* line = static_cast<zCVhDialogLine*>(zNewInstance(*zCVhDialogLine::GetStaticMetaClass()));
  line->m_rSpeakerTexture.Set("White"_zl, "UI\\Portrait\\Tip.png"_zl);
  SetSampleSentence(line->m_lsSpeaker, kCampaignText, "CAMP_DISPATCH");
  const std::string brief = std::string("CAMP_") + pszKey + "_BRIEF";
  SetSampleSentence(line->m_lsMessage, kCampaignText, brief.c_str());
  briefing->m_apDialogLines.Append(line);
  return briefing;
}

void AddCarriedCargo(zCVhMissionDataGo& mission, zUInt32 uBays) {
  mission.UiAddStartingAbility();
  zCVhMissionStartingAbility& cargo = *mission.m_vpStartingAbility.GetLast();
  cargo.m_iHexIndex = kCargoHexSlot;
  cargo.m_uCount = uBays;
  cargo.m_bFake = true;
}

void AddCampaignMissions(zCGameLevel& level, zCVhLibraryGo&) {
  zUInt32 index = 1;
  for (const zSCampaignDelivery& delivery : kDeliveries) {
    const std::string name = "Mission " + ShortName(delivery.m_pszKey);
    auto* mission = NewLevelObject<zCVhMissionDataGo>(level, name.c_str());
    mission->m_uMissionIndex = index++;
    mission->m_iMissionType = 1;
    mission->m_iCompanyIndex = delivery.m_iCompany;
    mission->m_uReputationRequirement = delivery.m_uRequirement;
    const std::string title = std::string("CAMP_") + delivery.m_pszKey + "_NAME";
    SetSampleSentence(mission->m_lsMissionName, kCampaignText, title.c_str());
    for (zUInt32 i = 0; i < 3; ++i) mission->m_afTrackObjThrust[i] = delivery.m_afMarkerThrust[i];
    mission->m_rMissionLevel.Set("Zt"_zl, ViewOf(RunFile(delivery.m_pszKey)));
    mission->m_rBackGroundLevel.Set("Zt"_zl, ViewOf(BackFile(delivery.m_pszKey)));
    for (const zSFreeModule& free : delivery.m_aoFree) {
      if (free.m_uCount == 0) continue;
      mission->UiAddStartingAbility();
      mission->m_vpStartingAbility.GetLast()->m_iHexIndex = free.m_iHex;
      mission->m_vpStartingAbility.GetLast()->m_uCount = free.m_uCount;
    }
    AddCarriedCargo(*mission, CargoBays(delivery));
    const zCVhCommunicationGo* briefing = AddBriefing(level, delivery.m_pszKey);
    mission->m_pStartingCommunication.SetTargetName(briefing->m_sGoName);
  }
}

// What the first delivery of the second tier adds: a wing of the library's missile fighters
// (run-entity slot 2) a little before its halfway station, where it is as a share of the track, and
// a purse of space credits beside the ship at the start.
constexpr struct {
  zSz m_pszKey;
  zFloat m_fWingAt;
  zUInt32 m_uWingCount;
  zFloat m_fCredits;
} kRunExtras[] = {{"RUN05", 0.4f, 2, 60.0f}};
constexpr zInt32 kMissileFighter = 2;

bool WriteCampaignRuns(zSSampleWriter& w) {
  for (const zSCampaignDelivery& delivery : kDeliveries) {
    const std::string file = RunFile(delivery.m_pszKey), back = BackFile(delivery.m_pszKey);
    const std::string shortName = ShortName(delivery.m_pszKey), backName = shortName + "Bkg";
    zSDeliveryRunDesign design;
    design.m_pszFile = file.c_str();
    design.m_pszShortId = shortName.c_str();
    design.m_uIdLow = RunNumber(delivery.m_pszKey) << 16 | 1;
    design.m_fTrackLength = delivery.m_fTrack;
    design.m_fShipThrust = 0.7f;
    design.m_uCargo = CargoBays(delivery);
    design.m_fStretch = delivery.m_fStretch;
    LayOutZonePasses(delivery.m_aoZones, delivery.m_fStretch, delivery.m_fTrack, design.m_aoZones, delivery.m_uPassingWing);
    for (const auto& extra : kRunExtras) {
      if (std::string(extra.m_pszKey) != delivery.m_pszKey) continue;
      design.m_aoZones.push_back({Z::kStarfighters, extra.m_fWingAt * delivery.m_fStretch, extra.m_uWingCount, kMissileFighter});
      design.m_fCredits = extra.m_fCredits;
    }
    const zSBackdropDesign backdrop{back.c_str(), backName.c_str(), RunNumber(delivery.m_pszKey) << 16 | 0x426b,
                                    delivery.m_v3Planet, delivery.m_fPlanetScale,
                                    zCVec3(-delivery.m_v3Planet.m_fX * 0.5f, -20.0f, 300.0f), 30.0f};
    if (!WriteDeliveryRun(w, design) || !WriteDeliveryBackdrop(w, backdrop)) return false;
  }
  return true;
}

}  // namespace zsample
