/*
 * Turns a sound or music index into the name the content library knows it by, using two constant
 * tables with a range check in front of each; an index outside its table gives null, so callers
 * must be ready for that.
 */
#include "game/hud/zVhSoundNames.h"

namespace {

// The position is the id, so inserting or moving a name shifts the ones after it. kVhDoorGoSound
// (15) and kVhDoorOutSound (16) must keep landing on eUI_DoorGo and eUI_DoorOut.
constexpr zSz kSoundNames[kVhSoundIdCount] = {
    "eHex_Build_Start", "eHex_Build_Loop", "eShip_Interior_Ambiance", "eShip_Close", "eBoss_ChainLoop",
    "eBoss_ChainAttach", "eBoss_ChainDetach", "eUI_NewEnemy", "eUI_EnemySpawn", "eUI_Button_Validate",
    "eUI_Button_Unvalid", "eUI_Button_Hover", "eUI_Achievement", "eUI_BonusSnap", "eUI_BonusCatch", "eUI_DoorGo",
    "eUI_DoorOut", "eUI_Score_Star", "eUI_Score_StarNew", "eUI_Score_StarEndLow", "eUI_Score_StarEndMid",
    "eUI_Score_StarEndHigh", "eUI_Score_ScLoop", "eUI_Score_ScEnd", "eUI_Buy", "eUI_Communication", "eUI_Message",
    "eUI_ObjectiveDone", "eUI_ObjectiveNew", "eCrewOk01", "eCrewOk02", "eCrewOk03", "eCrewOk04", "eCrewOk05",
    "eCrewOk06", "eCrewOk07", "eCrewOk08", "eCrewCantBuild01", "eCrewCantBuild02", "eCrewCantBuild03",
    "eCrewCantBuild04", "eCrewCantBuild05", "eCrewNoRivet01", "eCrewNoRivet02", "eCrewNoRivet03", "eCrewJobsDone01",
    "eCrewJobsDone02", "eCrewJobsDone03", "eCrewJobsDone04", "eCrewJobsDone05", "eCrewJobsDone06", "eCrewJobsDone07",
    "eCrewJobsDone08", "eCrewHexDestroyed01", "eCrewHexDestroyed02", "eCrewHexDestroyed03", "eCrewHexDestroyed04",
    "eCrewHexDestroyed05", "eCrewHexDestroyed06", "eCrewHexDestroyed07", "eCrewHexDestroyed08",
    "eCrewHexDestroyed09", "eCrewHexDestroyed10", "eCrewHexDestroyed11", "eCrewHexDestroyed12",
    "eCrewPirateDestroyed01", "eCrewPirateDestroyed02", "eCrewPirateDestroyed03", "eCrewPirateDestroyed04",
    "eCrewPirateDestroyed05", "eCrewPirateDestroyed06", "eCrewPirateDestroyed07"};

// The number in a gameplay name is one more than its index: eGameplay_01 is 0 and eGameplay_10 is
// 9.
constexpr zSz kMusicNames[kVhMusicIdCount] = {
    "eGameplay_01", "eGameplay_02", "eGameplay_03", "eGameplay_04", "eGameplay_05", "eGameplay_06", "eGameplay_07",
    "eGameplay_08", "eGameplay_09", "eGameplay_10", "eMenu", "eScoreScreen", "eBoss"};

} // namespace

// The sign is tested before the cast to unsigned. Index 71 gives eCrewPirateDestroyed07; 72 and -1
// give null.
zSz zVhGetSoundIdName(zInt index) { return index >= 0 && zUInt(index) < kVhSoundIdCount ? kSoundNames[index] : nullptr; }
zSz zVhGetMusicIdName(zInt index) { return index >= 0 && zUInt(index) < kVhMusicIdCount ? kMusicNames[index] : nullptr; }
