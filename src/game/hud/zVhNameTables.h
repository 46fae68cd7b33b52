#pragma once
// The game's fixed vocabularies: one table per fixed-size array of the content library, naming each
// slot, and one per small enumeration of the hexes, the run and the missions. The rest of the game
// stores, saves and passes the index; the table only names it, so the order of every table is
// fixed. Entries are literal views (length word 0xC0000000 | length) in constant data.

#include "game/hud/zVhHexNames.h"

// The slots of the content library's m_apRunEntities.
inline constexpr zCStringView zVhLibraryRunEntityNames[20] = {
    "Starfighter Laser"_zl, "Starfighter Laser Leader"_zl, "Starfighter Missile"_zl, "Starfighter Drone"_zl,
    "Starfighter Missile Leader"_zl, "Asteroid"_zl, "Asteroid Big"_zl, "Asteroid Small"_zl, "Asteroid Huge"_zl,
    "Crystaloid"_zl, "Crystaloid Big"_zl, "Crystaloid Small"_zl, "Crystaloid Huge"_zl, "Starfighter Bomber"_zl,
    "Starfighter Stun"_zl, "Pirate Mine"_zl, "Player Drone"_zl, "Enemy Drone"_zl, "Player Defense Sf"_zl,
    "Enemy Defense Sf"_zl,
};

// The slots of the content library's m_apBonuses.
inline constexpr zCStringView zVhLibraryBonusNames[6] = {
    "Small Nut"_zl, "Medium Nut"_zl, "Big Nut"_zl, "Small SpaceCredit"_zl, "Medium SpaceCredit"_zl,
    "Big SpaceCredit"_zl,
};

// The slots of the content library's m_apProjectiles; the settings' projectile indexes.
inline constexpr zCStringView zVhLibraryProjectileNames[20] = {
    "Laser_SmallRed"_zl, "Laser_SmallGreen"_zl, "Laser_MediumRed"_zl, "Laser_MediumGreen"_zl, "Laser_BeamRed"_zl,
    "Laser_BeamGreen"_zl, "Missile_Barrage"_zl, "Missile_FireRain"_zl, "Laser_DeathRay"_zl, "Torpedo_MediumGreen"_zl,
    "Torpedo_HeavyRed"_zl, "Torpedo_HeavyGreen"_zl, "Missile_SmallRed"_zl, "Missile_SmallGreen"_zl,
    "Missile_KineticRed"_zl, "Missile_KineticGreen"_zl, "Missile_ClusterRed"_zl, "Missile_ClusterGreen"_zl,
    "eThrusterFlame"_zl, "eLaserIon"_zl,
};

// The slots of the content library's m_apParticles.
inline constexpr zCStringView zVhLibraryParticleNames[15] = {
    "Burn"_zl, "Repair"_zl, "Thruster"_zl, "ThrusterBoost"_zl, "Std Smoke"_zl, "Std Fire"_zl, "Std Thruser Retro"_zl,
    "Low Life Orange"_zl, "Low Life Red"_zl, "Building Sparkle"_zl, "Bonus Sparkle"_zl, "Shield"_zl,
    "Shield boost"_zl, "Pattern Indicator"_zl, "Rapid Fire On"_zl,
};

// The slots of the content library's m_apFx.
inline constexpr zCStringView zVhLibraryFxNames[9] = {
    "Hex Impact"_zl, "Hex Destruction"_zl, "Hex Build Start"_zl, "Hex Build End"_zl, "Thruster Boost Start"_zl,
    "Shield Overload Start"_zl, "Starfighter Destruction"_zl, "Starfighter Impact"_zl, "Hex AdjacentDestruction"_zl,
};

// The slots of the content library's m_apCinematic.
inline constexpr zCStringView zVhLibraryCinematicNames[5] = {
    "Take Off"_zl, "Landing"_zl, "Score Loop"_zl, "Game Over"_zl, "Intro Success"_zl,
};

// The slots of the content library's m_apCommunication.
inline constexpr zCStringView zVhLibraryCommunicationNames[12] = {
    "Big Cargo Intro"_zl, "Engineering Intro"_zl, "NSIntro"_zl, "VIPIntro"_zl, "ALIENIntro"_zl, "BCLast"_zl,
    "AIIntro"_zl, "NSLast"_zl, "VIPLast"_zl, "ALIENLast"_zl, "AILast"_zl, "AllMissionDone"_zl,
};

// The slots of the content library's m_aoSoundCpts: component i is named after entry i.
inline constexpr zCStringView zVhLibrarySoundNames[72] = {
    "eHex_Build_Start"_zl, "eHex_Build_Loop"_zl, "eShip_Interior_Ambiance"_zl, "eShip_Close"_zl, "eBoss_ChainLoop"_zl,
    "eBoss_ChainAttach"_zl, "eBoss_ChainDetach"_zl, "eUI_NewEnemy"_zl, "eUI_EnemySpawn"_zl, "eUI_Button_Validate"_zl,
    "eUI_Button_Unvalid"_zl, "eUI_Button_Hover"_zl, "eUI_Achievement"_zl, "eUI_BonusSnap"_zl, "eUI_BonusCatch"_zl,
    "eUI_DoorGo"_zl, "eUI_DoorOut"_zl, "eUI_Score_Star"_zl, "eUI_Score_StarNew"_zl, "eUI_Score_StarEndLow"_zl,
    "eUI_Score_StarEndMid"_zl, "eUI_Score_StarEndHigh"_zl, "eUI_Score_ScLoop"_zl, "eUI_Score_ScEnd"_zl, "eUI_Buy"_zl,
    "eUI_Communication"_zl, "eUI_Message"_zl, "eUI_ObjectiveDone"_zl, "eUI_ObjectiveNew"_zl, "eCrewOk01"_zl,
    "eCrewOk02"_zl, "eCrewOk03"_zl, "eCrewOk04"_zl, "eCrewOk05"_zl, "eCrewOk06"_zl, "eCrewOk07"_zl, "eCrewOk08"_zl,
    "eCrewCantBuild01"_zl, "eCrewCantBuild02"_zl, "eCrewCantBuild03"_zl, "eCrewCantBuild04"_zl, "eCrewCantBuild05"_zl,
    "eCrewNoRivet01"_zl, "eCrewNoRivet02"_zl, "eCrewNoRivet03"_zl, "eCrewJobsDone01"_zl, "eCrewJobsDone02"_zl,
    "eCrewJobsDone03"_zl, "eCrewJobsDone04"_zl, "eCrewJobsDone05"_zl, "eCrewJobsDone06"_zl, "eCrewJobsDone07"_zl,
    "eCrewJobsDone08"_zl, "eCrewHexDestroyed01"_zl, "eCrewHexDestroyed02"_zl, "eCrewHexDestroyed03"_zl,
    "eCrewHexDestroyed04"_zl, "eCrewHexDestroyed05"_zl, "eCrewHexDestroyed06"_zl, "eCrewHexDestroyed07"_zl,
    "eCrewHexDestroyed08"_zl, "eCrewHexDestroyed09"_zl, "eCrewHexDestroyed10"_zl, "eCrewHexDestroyed11"_zl,
    "eCrewHexDestroyed12"_zl, "eCrewPirateDestroyed01"_zl, "eCrewPirateDestroyed02"_zl, "eCrewPirateDestroyed03"_zl,
    "eCrewPirateDestroyed04"_zl, "eCrewPirateDestroyed05"_zl, "eCrewPirateDestroyed06"_zl,
    "eCrewPirateDestroyed07"_zl,
};

// The slots of the content library's m_aoMusicCpts: component i is named after entry i.
inline constexpr zCStringView zVhLibraryMusicNames[13] = {
    "eGameplay_01"_zl, "eGameplay_02"_zl, "eGameplay_03"_zl, "eGameplay_04"_zl, "eGameplay_05"_zl, "eGameplay_06"_zl,
    "eGameplay_07"_zl, "eGameplay_08"_zl, "eGameplay_09"_zl, "eGameplay_10"_zl, "eMenu"_zl, "eScoreScreen"_zl,
    "eBoss"_zl,
};

// The slots of the content library's m_arGeometries.
inline constexpr zCStringView zVhLibraryGeometryNames[1] = {
    "Building Hex"_zl,
};

// The slots of the content library's m_arMaterials.
inline constexpr zCStringView zVhLibraryMaterialNames[22] = {
    "Building Hex"_zl, "Hologram"_zl, "Shield Radius"_zl, "Bonus Circle"_zl, "Radar Border Circle"_zl,
    "Bonus Line Catch"_zl, "Radar DotLine Undetected"_zl, "Radar DotLine Objective"_zl, "Weapon range marker"_zl,
    "Weapon range"_zl, "Weapon angle"_zl, "Build Ability Orientation"_zl, "Attack Indicator"_zl, "Life Gauge"_zl,
    "Life Gauge Back"_zl, "Hexagone"_zl, "Radar Circle"_zl, "Boarding Chain"_zl, "Weapon range Enemy"_zl,
    "Weapon angle Enemy"_zl, "3D Area"_zl, "Red arrow"_zl,
};

// The slots of the content library's m_arFont: 20 x style + 4 x (size - 1) + screen height (600, 720, 1080, 1440).
inline constexpr zCStringView zVhLibraryFontNames[40] = {
    "eGlowT1_600"_zl, "eGlowT1_720"_zl, "eGlowT1_1080"_zl, "eGlowT1_1440"_zl, "eGlowT2_600"_zl, "eGlowT2_720"_zl,
    "eGlowT2_1080"_zl, "eGlowT2_1440"_zl, "eGlowT3_600"_zl, "eGlowT3_720"_zl, "eGlowT3_1080"_zl, "eGlowT3_1440"_zl,
    "eGlowT4_600"_zl, "eGlowT4_720"_zl, "eGlowT4_1080"_zl, "eGlowT4_1440"_zl, "eGlowT5_600"_zl, "eGlowT5_720"_zl,
    "eGlowT5_1080"_zl, "eGlowT5_1440"_zl, "eRoughT1_600"_zl, "eRoughT1_720"_zl, "eRoughT1_1080"_zl,
    "eRoughT1_1440"_zl, "eRoughT2_600"_zl, "eRoughT2_720"_zl, "eRoughT2_1080"_zl, "eRoughT2_1440"_zl,
    "eRoughT3_600"_zl, "eRoughT3_720"_zl, "eRoughT3_1080"_zl, "eRoughT3_1440"_zl, "eRoughT4_600"_zl,
    "eRoughT4_720"_zl, "eRoughT4_1080"_zl, "eRoughT4_1440"_zl, "eRoughT5_600"_zl, "eRoughT5_720"_zl,
    "eRoughT5_1080"_zl, "eRoughT5_1440"_zl,
};

// The slots of the content library's m_arUiTextures.
inline constexpr zCStringView zVhLibraryUiTextureNames[30] = {
    "Pirate Hover"_zl, "Ability Hover"_zl, "Thruster Back"_zl, "Thruster Slider"_zl, "Thruster Slider Disable"_zl,
    "Thruster Slider Hover"_zl, "HexNut"_zl, "Power"_zl, "CoolDown"_zl, "DescDot"_zl, "ToolTip background"_zl,
    "Indicator Back"_zl, "Indicator Front"_zl, "Indicator Arrow"_zl, "Timer BackGround"_zl, "Pirate Background 03"_zl,
    "Nav Handle"_zl, "Nav Handle Disabled"_zl, "Nav Handle HL"_zl, "Low Life Alarm"_zl, "Low Life Alarm Back"_zl,
    "Weapon Handle HL"_zl, "HexNut BackGround"_zl, "Event Board"_zl, "Progress Board"_zl, "Progress Bar"_zl,
    "Progress Cursor"_zl, "Progress Bar Projection Complete"_zl, "Progress Bar Projection Uncomplete"_zl,
    "Progress Chaser Cursor"_zl,
};

// Hex categories; the category picture tables use the same order.
inline constexpr zCStringView zVhHexCategoryNames[4] = {
    "Weapon"_zl, "Defense"_zl, "Tool"_zl, "Cargo"_zl,
};

inline constexpr zCStringView zVhHexAbilitySlotNames[3] = {
    "Ability 1"_zl, "Ability 2"_zl, "Ability 3"_zl,
};

inline constexpr zCStringView zVhHexBuildSlotNames[3] = {
    "Build 1"_zl, "Build 2"_zl, "Build 3"_zl,
};

// The hex settings' two "done" sound components.
inline constexpr zCStringView zVhHexDoneSoundNames[2] = {
    "eDone1"_zl, "eDone2"_zl,
};

inline constexpr zCStringView zVhHexFxSlotNames[2] = {
    "fx1"_zl, "fx2"_zl,
};

// The zone-strike ability's eight locators.
inline constexpr zCStringView zVhAbilityFxSlotNames[8] = {
    "fx1"_zl, "fx2"_zl, "fx3"_zl, "fx4"_zl, "fx5"_zl, "fx6"_zl, "fx7"_zl, "fx8"_zl,
};

// The slots of the content library's m_uHexAngle 0 to 5 in degrees.
inline constexpr zCStringView zVhHexAngleNames[6] = {
    "0"_zl, "60"_zl, "120"_zl, "180"_zl, "240"_zl, "300"_zl,
};

inline constexpr zCStringView zVhFiringLocatorNames[4] = {
    "firing1"_zl, "firing2"_zl, "firing3"_zl, "firing4"_zl,
};

// The first has no number.
inline constexpr zCStringView zVhSpotLocatorNames[6] = {
    "spot"_zl, "spot2"_zl, "spot3"_zl, "spot4"_zl, "spot5"_zl, "spot6"_zl,
};

inline constexpr zCStringView zVhThrusterLocatorNames[6] = {
    "thruster1"_zl, "thruster2"_zl, "thruster3"_zl, "thruster4"_zl, "thruster5"_zl, "thruster6"_zl,
};

inline constexpr zCStringView zVhRetroThrusterLocatorNames[6] = {
    "retrothruster1"_zl, "retrothruster2"_zl, "retrothruster3"_zl, "retrothruster4"_zl, "retrothruster5"_zl,
    "retrothruster6"_zl,
};

inline constexpr zCStringView zVhFxLocatorNames[3] = {
    "fx1"_zl, "fx2"_zl, "fx3"_zl,
};

// The slots of the content library's m_iWaypointState of a pattern waypoint.
inline constexpr zCStringView zVhSteeringModeNames[3] = {
    "Normal"_zl, "Attack"_zl, "Retreat"_zl,
};

// The slots of the content library's m_iWaypointType of a pattern waypoint.
inline constexpr zCStringView zVhWaypointKindNames[3] = {
    "Line"_zl, "Circle Abs"_zl, "Circle Turn"_zl,
};

// The slots of the content library's m_uThreatLevel; the first keeps the comma the data was written with.
inline constexpr zCStringView zVhThreatLevelNames[4] = {
    "Spaw,"_zl, "High"_zl, "Mid"_zl, "Low"_zl,
};

// The slots of the content library's m_iCompanyIndex; the company pictures use the same index.
inline constexpr zCStringView zVhCompanyNames[5] = {
    "Big Cargo"_zl, "Nuclear Star"_zl, "Vip Travel"_zl, "Alien"_zl, "AI"_zl,
};

inline constexpr zCStringView zVhPlaceNames[4] = {
    "1st"_zl, "2nd"_zl, "3rd"_zl, "Out"_zl,
};

inline constexpr zCStringView zVhObjectiveLevelNames[3] = {
    "Obj 1"_zl, "Obj 2"_zl, "Obj Min"_zl,
};

// In the order of the mission's m_afTrackObjThrust.
inline constexpr zCStringView zVhRankNames[3] = {
    "Rank A"_zl, "Rank B"_zl, "Rank C"_zl,
};

// The background swapper's eight prefab slots.
inline constexpr zCStringView zVhPrefabNames[8] = {
    "Prefab00"_zl, "Prefab01"_zl, "Prefab02"_zl, "Prefab03"_zl, "Prefab04"_zl, "Prefab05"_zl, "Prefab06"_zl,
    "Prefab07"_zl,
};

// The help-book picture tables use the same order.
inline constexpr zCStringView zVhHelpBookPageNames[7] = {
    "eHelpBookView"_zl, "eHelpBookConstruction"_zl, "eHelpBookEconomy"_zl, "eHelpBookActions"_zl, "eHelpBookRadar"_zl,
    "eHelpBookTrack"_zl, "eHelpBookEnergy"_zl,
};

// The slots of the content library's m_iObjectiveId of a track objective.
inline constexpr zCStringView zVhObjectiveIdNames[8] = {
    "HexNut"_zl, "Thrust"_zl, "Destroy"_zl, "Dialog"_zl, "Camera Tuto"_zl, "Build Tuto"_zl, "Hex Menu Tuto"_zl,
    "Ship Tuto"_zl,
};

// The slots of the content library's m_iMessageId of a track message screen.
inline constexpr zCStringView zVhMessageIdNames[3] = {
    "Communication"_zl, "Tip"_zl, "Subtitle"_zl,
};

// The slots of the content library's m_iMessagePlace of a track message screen.
inline constexpr zCStringView zVhMessagePlaceNames[4] = {
    "Run Track"_zl, "Warmup"_zl, "Extern Trigger"_zl, "Warmup Ready"_zl,
};

// The library tables whose slots may be absent answer "(None)" for -1.
constexpr const zCStringView& zVhLibraryRunEntityName(zInt index) {
  return zVhNameOrNone(zVhLibraryRunEntityNames, index);
}
constexpr const zCStringView& zVhLibraryProjectileName(zInt index) {
  return zVhNameOrNone(zVhLibraryProjectileNames, index);
}
constexpr const zCStringView& zVhLibraryMusicName(zInt index) { return zVhNameOrNone(zVhLibraryMusicNames, index); }
