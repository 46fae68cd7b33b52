/*
 * Holds the string tables that turn a HUD text index into a sentence id, plus one reverse search
 * for the menu table. Each table has its own index space: 2 is "Common_Next" among the menu keys
 * but "Common_Cargo_Name" among the card keys, so an index means nothing without its table.
 * Related tables run in parallel: company 2 is at 5, 10 and 15 of the name keys, and achievement 6
 * is "Garage_1" in both achievement tables. An inserted key shifts those after it, and an array
 * size larger than its list compiles with default entries at the end.
 */
#pragma once
// The sentence ids the HUD's text getters look up: code names a text by its index in one of these
// tables, never by its id, and the HUD manager resolves the index in the table's workbook. The order
// is what callers' constant indexes mean, so it never changes and is never sorted.

#include "common/core/zString.h"

// In "Text\Common~GAM.xls". Entries 3 to 7, 8 to 12 and 13 to 17 follow the company order.
inline constexpr zCStringView zVhNameKeys[18] = {
    "Name_GameTitle"_zl, "Name_Vovu"_zl, "Name_Zurir12"_zl, "Name_BossBC"_zl, "Name_BossNS"_zl, "Name_BossVIP"_zl,
    "Name_BossALIEN"_zl, "Name_BossAI"_zl, "Name_BC"_zl, "Name_NS"_zl, "Name_VIP"_zl, "Name_ALIEN"_zl, "Name_AI"_zl,
    "Desc_BC"_zl, "Desc_NS"_zl, "Desc_VIP"_zl, "Desc_ALIEN"_zl, "Desc_AI"_zl,
};

// In "Text\Menu~GAM.xls", grouped by prefix.
inline constexpr zCStringView zVhMenuKeys[264] = {
    "Intro_Screen1"_zl, "Intro_Screen2"_zl, "Common_Next"_zl, "Common_Close"_zl, "Common_Ok"_zl, "Common_Cancel"_zl,
    "Common_Choose"_zl, "Common_Done"_zl, "Common_More"_zl, "Common_Reputation"_zl, "Common_SpaceCredit"_zl,
    "Main_Play"_zl, "Main_Player"_zl, "Main_Option"_zl, "Main_Quit"_zl, "Main_Credits"_zl, "Main_SkipIntro"_zl,
    "Main_CreatePlayer"_zl, "Main_DefaultPlayerName"_zl, "Main_Create"_zl, "Main_SelectPlayer"_zl, "Main_Restart"_zl,
    "Main_Continue"_zl, "Main_Pause"_zl, "Main_Help"_zl, "Main_DeleteProfilTitle"_zl, "Main_DeleteProfilText"_zl,
    "Main_SelectedProfil"_zl, "Campaign_Delivery"_zl, "Campaign_Engineering"_zl, "Campaign_StartMission"_zl,
    "Campaign_DeliveryList"_zl, "Campaign_DeliveryInfo"_zl, "Campaign_DeliveryUnlockDesc"_zl,
    "Campaign_DeliveryUnlockLine"_zl, "Campaign_DeliveryRepRequires"_zl, "Engineering_Offensive"_zl,
    "Engineering_Defensive"_zl, "Engineering_Tools"_zl, "Engineering_Cargos"_zl, "Engineering_Threats"_zl,
    "Engineering_LockByPower"_zl, "Engineering_LockByRep"_zl, "HelpBook_View"_zl, "HelpBook_Construction"_zl,
    "HelpBook_Economy"_zl, "HelpBook_Actions"_zl, "HelpBook_Radar"_zl, "HelpBook_Track"_zl, "HelpBook_Energy"_zl,
    "HelpBook_EnergyText1"_zl, "HelpBook_EnergyText2"_zl, "HelpBook_RunTrackText"_zl, "HelpBook_RunTrackTip"_zl,
    "HelpBook_RunTrackInfo1Title"_zl, "HelpBook_RunTrackInfo1Desc"_zl, "HelpBook_RunTrackInfo2Title"_zl,
    "HelpBook_RunTrackInfo2Desc"_zl, "HelpBook_RunTrackInfo3Title"_zl, "HelpBook_RunTrackInfo3Desc"_zl,
    "HelpBook_RunTrackInfo4Title"_zl, "HelpBook_RunTrackInfo4Desc"_zl, "HelpBook_RunTrackInfo5Title"_zl,
    "HelpBook_RunTrackInfo5Desc"_zl, "HelpBook_ActionText"_zl, "HelpBook_ActionTip"_zl,
    "HelpBook_ActionInfo1Title"_zl, "HelpBook_ActionInfo1Desc"_zl, "HelpBook_ActionInfo2Title"_zl,
    "HelpBook_ActionInfo2Desc"_zl, "HelpBook_ActionInfo3Title"_zl, "HelpBook_ActionInfo3Desc"_zl,
    "HelpBook_ActionInfo4Title"_zl, "HelpBook_ActionInfo4Desc"_zl, "HelpBook_ActionInfo5Title"_zl,
    "HelpBook_ActionInfo5Desc"_zl, "HelpBook_ConstructionText1"_zl, "HelpBook_ConstructionText2"_zl,
    "HelpBook_ConstructionText3"_zl, "HelpBook_ConstructionText4"_zl, "HelpBook_ConstructionTip1"_zl,
    "HelpBook_ConstructionTip2"_zl, "HelpBook_RadarText"_zl, "HelpBook_RadarInfo1Title"_zl,
    "HelpBook_RadarInfo1Desc"_zl, "HelpBook_RadarInfo2Title"_zl, "HelpBook_RadarInfo2Desc"_zl,
    "HelpBook_RadarInfo3Title"_zl, "HelpBook_RadarInfo3Desc"_zl, "HelpBook_RadarInfo4Title"_zl,
    "HelpBook_RadarInfo4Desc"_zl, "HelpBook_RadarTip"_zl, "HelpBook_ViewInfo1Title"_zl, "HelpBook_ViewInfo1Desc"_zl,
    "HelpBook_ViewInfo2Title"_zl, "HelpBook_ViewInfo2Desc"_zl, "HelpBook_ViewTip"_zl, "HelpBook_EconomyInfo1Title"_zl,
    "HelpBook_EconomyInfo1Desc"_zl, "HelpBook_EconomyInfo2Title"_zl, "HelpBook_EconomyInfo2Desc"_zl,
    "HelpBook_EconomyInfo3Title"_zl, "HelpBook_EconomyInfo3Desc"_zl, "Option_Audio"_zl, "Option_Graphic"_zl,
    "Option_Control"_zl, "Option_DevTool"_zl, "Option_AudioSfxVolume"_zl, "Option_AudioMusicVolume"_zl,
    "Option_AudioSpeechVolume"_zl, "Option_GraphicVSync"_zl, "Option_GraphicShadow"_zl, "Option_GraphicDevice"_zl,
    "Option_GraphicDeviceDefault"_zl, "Option_GraphicResolution"_zl, "Option_GraphicResoDefault"_zl,
    "Option_GraphicRestart"_zl, "Option_DevToolResetAchievement"_zl, "Option_DevToolAnalytic"_zl,
    "Option_DevToolAnalyticSessionId"_zl, "Option_ControlReset"_zl, "Option_ControlInvertMouseButton"_zl,
    "Option_ControlCamTitle"_zl, "Option_ControlBuildTitle"_zl, "Option_ControlActionTitle"_zl,
    "Option_ControlCamCenter"_zl, "Option_ControlCamMoveUp"_zl, "Option_ControlCamMoveDown"_zl,
    "Option_ControlCamMoveLeft"_zl, "Option_ControlCamMoveRight"_zl, "Option_ControlCamZoomIn"_zl,
    "Option_ControlCamZoomOut"_zl, "Option_ControlTurnLeft"_zl, "Option_ControlTurnRight"_zl,
    "Option_ControlBuildCatOff"_zl, "Option_ControlBuildCatDef"_zl, "Option_ControlBuildCatTool"_zl,
    "Option_ControlBuildMenu1"_zl, "Option_ControlBuildMenu2"_zl, "Option_ControlBuildMenu3"_zl,
    "Option_ControlBuildMenu4"_zl, "Option_ControlBuildMenu5"_zl, "Option_ControlBuildMenu6"_zl,
    "Option_ControlActionRepair"_zl, "Option_ControlActionRecycle"_zl, "Option_ControlActionAbility1"_zl,
    "Option_ControlActionAbility2"_zl, "Option_ControlPresskey"_zl, "Option_ControlUnassigned"_zl,
    "Warmup_StartupCpnt"_zl, "Warmup_Start"_zl, "Warmup_Mission"_zl, "Warmup_BestScore"_zl, "Warmup_Ready"_zl,
    "Warmup_CantStart"_zl, "Play_TimeLeft"_zl, "Play_Objective"_zl, "Play_DialogCloseTip"_zl, "Score_TrackingId"_zl,
    "Score_Client"_zl, "Score_Subcontractor"_zl, "Score_Complete"_zl, "Score_Success"_zl, "Score_Total"_zl,
    "Score_TimeBonus"_zl, "Score_TotalProfit"_zl, "Score_Continue"_zl, "Score_FastRankC"_zl, "Score_FastRankB"_zl,
    "Score_FastRankA"_zl, "Score_SafeRank"_zl, "Score_Safe1"_zl, "Score_Safe2"_zl, "Score_Fast1"_zl, "Score_Fast2"_zl,
    "Score_SpaceCreditCargo"_zl, "Score_SpaceCreditFast1"_zl, "Score_SpaceCreditFast2"_zl, "Objective_TutoHexNut"_zl,
    "Objective_TutoFinalCannon"_zl, "Objective_TutoFinalThrust"_zl, "Objective_Destroy"_zl,
    "Objective_DestroyTotal"_zl, "Objective_CameraSlide"_zl, "Objective_CameraCenter"_zl, "Objective_Build"_zl,
    "Objective_Repair"_zl, "Objective_Recycle"_zl, "Objective_Done"_zl, "Play_NewThreat"_zl, "Play_NewCargo"_zl,
    "Play_NewEnemyShip"_zl, "Play_NewHelp"_zl, "GameOver_Title"_zl, "GameOver_Cargo"_zl, "GameOver_Time"_zl,
    "GameOver_Destroyed"_zl, "GameOver_CargoTip1"_zl, "GameOver_CargoTip2"_zl, "GameOver_CargoTip3"_zl,
    "GameOver_TimeTip1"_zl, "GameOver_TimeTip2"_zl, "GameOver_TimeTip3"_zl, "GameOver_DestroyedTip1"_zl,
    "GameOver_DestroyedTip2"_zl, "GameOver_DestroyedTip3"_zl, "Credits_GameTitle"_zl, "Credits_CorvidGames"_zl,
    "Credits_DevTitle1"_zl, "Credits_DevDesc1"_zl, "Credits_DevTitle2"_zl, "Credits_DevDesc2"_zl,
    "Credits_DevTitle3"_zl, "Credits_DevDesc3"_zl, "Credits_DevTitle4"_zl, "Credits_DevDesc4"_zl,
    "Credits_DevTitle5"_zl, "Credits_DevDesc5"_zl, "Credits_DevTitle6"_zl, "Credits_DevDesc6"_zl,
    "Credits_DevTitle7"_zl, "Credits_DevDesc7"_zl, "Credits_DevTitle8"_zl, "Credits_DevDesc8"_zl,
    "Credits_DevTitle9"_zl, "Credits_DevDesc9"_zl, "Credits_DevTitle10"_zl, "Credits_DevDesc10"_zl,
    "Credits_DevTitle11"_zl, "Credits_DevDesc11"_zl, "Credits_DevTitle12"_zl, "Credits_DevDesc12"_zl,
    "Credits_LumenHall"_zl, "Credits_LumeneTitle1"_zl, "Credits_LumenDesc1"_zl, "Credits_LumeneTitle2"_zl,
    "Credits_LumenDesc2"_zl, "Credits_LumeneTitle3"_zl, "Credits_LumenDesc3"_zl, "Credits_LumeneTitle4"_zl,
    "Credits_LumenDesc4"_zl, "Credits_LumeneTitle5"_zl, "Credits_LumenDesc5"_zl, "Credits_LumeneTitle6"_zl,
    "Credits_LumenDesc6"_zl, "Credits_LumeneTitle7"_zl, "Credits_LumenDesc7"_zl, "Credits_LumeneTitle8"_zl,
    "Credits_LumenDesc8"_zl, "Credits_LumeneTitle9"_zl, "Credits_LumenDesc9"_zl, "Credits_LumeneTitle10"_zl,
    "Credits_LumenDesc10"_zl, "Credits_LumeneTitle11"_zl, "Credits_LumenDesc11"_zl, "Credits_LumeneTitle12"_zl,
    "Credits_LumenDesc12"_zl, "Credits_LumeneTitle13"_zl, "Credits_LumenDesc13"_zl, "Credits_ThanksTitle"_zl,
    "Credits_ThanksDesc1"_zl, "Credits_ThanksDesc2"_zl, "Credits_ThanksDesc3"_zl, "Credits_ThanksDesc4"_zl,
};

// The index of a menu key in zVhMenuKeys, ~0u for a key the table lacks.
inline zUInt32 zVhFindMenuKey(const zCStringView& key) {
  // Walks the table from the front and stops at the first equal key, so a duplicated key would
  // resolve to its lower index. "Main_Play" returns 11 after twelve comparisons, and a key that is
  // absent costs all 264. The bound comes from the array itself, so it follows the table when that
  // grows. The table is in index order, not alphabetical order, which rules out a binary search.
  for (zUInt32 i = 0; i < sizeof(zVhMenuKeys) / sizeof(zVhMenuKeys[0]); ++i)
    if (zVhMenuKeys[i] == key) return i;
  // The largest zUInt32, far past the last valid index of 263. A caller has to compare against it
  // before using the result as a subscript, and can't test for zero instead: 0 is a real answer,
  // that of "Intro_Screen1".
  return ~0u;
}


// In "Text\CardDesc~GAM.xls". Entries 87 and 88 say "Shield" between two "Sentry" keys: the
// workbook has them under exactly these ids.
inline constexpr zCStringView zVhCardDescKeys[90] = {
    "Common_ConstructionInfos_Name"_zl, "Common_SpecialAbilities_Name"_zl, "Common_Cargo_Name"_zl,
    "Common_Cargo_Desc"_zl, "Common_CargoAi_Desc"_zl, "Common_Reward_Name"_zl, "Common_Reward_Desc"_zl,
    "Common_Cost_Name"_zl, "Common_Cost_Desc"_zl, "Common_BuildTime_Name"_zl, "Common_BuildTime_Desc"_zl,
    "Common_Power_Name"_zl, "Common_Power_Desc"_zl, "Common_PowerDmg_Desc"_zl, "Common_Threat_Name"_zl,
    "Common_ThreatReward_Name"_zl, "Common_ThreatReward_Desc"_zl, "Common_Notes_Name"_zl, "Common_Details_Name"_zl,
    "Threat_Small_Name"_zl, "Threat_Small_Note"_zl, "Threat_Collision_Name"_zl, "Threat_Collision_Detail"_zl,
    "Threat_Split_Name"_zl, "Threat_Split_Note"_zl, "Threat_AttackBomb_Name"_zl, "Threat_AttackBomb_Note"_zl,
    "Threat_ShipOwner_Name"_zl, "Threat_Company_Detail"_zl, "Threat_Pirate_Detail"_zl, "ShipHex_Life_Name"_zl,
    "ShipHex_Life_Detail"_zl, "ShipHex_Life_Note"_zl, "ShipHex_Shape_Name"_zl, "ShipHex_Shape_Detail"_zl,
    "ShipHex_Shape_Note"_zl, "ShipHex_Orientable_Name"_zl, "ShipHex_Orientable_Note"_zl,
    "ShipHex_BuildRestriction_Name"_zl, "ShipHex_BuildRestriction_Detail"_zl,
    "ShipHex_BuildRestrictionFree_Detail"_zl, "ShipHex_BuildRestriction_Detail2"_zl,
    "ShipHex_BuildRestriction_Note"_zl, "ShipHex_NoRepair_Name"_zl, "ShipHex_NoRepair_Note"_zl,
    "ShipHex_Radioactive_Name"_zl, "ShipHex_Radioactive_Detail"_zl, "ShipHex_Radioactive_Detail2"_zl,
    "ShipHex_Radioactive_Note"_zl, "ShipHex_Company_Name"_zl, "ShipHex_Company_Detail"_zl,
    "ShipHexGun_AttackLaser_Name"_zl, "ShipHexGun_AttackMissile_Name"_zl, "ShipHexGun_Attack_Detail"_zl,
    "ShipHexGun_AttackTwin_Detail"_zl, "ShipHexGun_Attack_Detail2"_zl, "ShipHexGun_Attack_Detail3"_zl,
    "ShipHexGun_AttackLaser_Note"_zl, "ShipHexGun_AttackMissile_Note"_zl, "ShipHexGun_Range_Name"_zl,
    "ShipHexGun_Range_Detail"_zl, "ShipHexGun_Range_Detail2"_zl, "ShipHexGun_Range_Note"_zl,
    "ShipHexGun_TargetRestriction_Name"_zl, "ShipHexGun_TargetRestriction_Note"_zl, "ShipHexThruster_Thrust_Name"_zl,
    "ShipHexThruster_Thrust_Detail"_zl, "ShipHexThruster_Thrust_Note"_zl, "ShipHexShield_ShieldGenerator_Name"_zl,
    "ShipHexShield_ShieldGenerator_Detail"_zl, "ShipHexShield_ShieldGenerator_Detail2"_zl,
    "ShipHexShield_ShieldGenerator_Detail3"_zl, "ShipHexShield_ShieldGenerator_Note"_zl,
    "ShipHexShield_ShieldRange_Name"_zl, "ShipHexShield_ShieldRange_Detail"_zl, "ShipHexShield_ShieldRange_Note"_zl,
    "ShipHexPower_PowerDrain_Name"_zl, "ShipHexPower_PowerDrain_Detail"_zl, "ShipHexPower_PowerDrain_Note"_zl,
    "ShipHexPower_PowerGen_Name"_zl, "ShipHexPower_PowerGen_Detail"_zl, "ShipHexPower_PowerGen_Note"_zl,
    "ShipHexSentry_AntiMissile_Name"_zl, "ShipHexSentry_AntiMissile_Detail"_zl, "ShipHexSentry_AntiMissile_Note"_zl,
    "ShipHexSentry_IonShot_Name"_zl, "ShipHexSentry_IonShot_Detail"_zl, "ShipHexShield_IonShot_Detail2"_zl,
    "ShipHexShield_IonShot_Detail3"_zl, "ShipHexSentry_IonShot_Note"_zl,
};

// In "Text\Abilities~GAM.xls".
inline constexpr zCStringView zVhAbilityKeys[6] = {
    "Ability_Duration"_zl, "Ability_Passive"_zl, "AbilityName_Repair"_zl, "AbilityDesc_Repair"_zl,
    "AbilityName_Recycle"_zl, "AbilityDesc_Recycle"_zl,
};

// In "Text\Achievements~GAM.xls", by achievement number. The engineering group's keys say
// "Garage".
inline constexpr zCStringView zVhAchievementNameKeys[30] = {
    "AchievementName_Delivery_1"_zl, "AchievementName_Delivery_2"_zl, "AchievementName_Delivery_3"_zl,
    "AchievementName_Delivery_4"_zl, "AchievementName_Delivery_5"_zl, "AchievementName_Delivery_6"_zl,
    "AchievementName_Garage_1"_zl, "AchievementName_Garage_2"_zl, "AchievementName_Garage_3"_zl,
    "AchievementName_Garage_4"_zl, "AchievementName_InGame_1"_zl, "AchievementName_InGame_2"_zl,
    "AchievementName_InGame_3"_zl, "AchievementName_InGame_4"_zl, "AchievementName_InGame_5"_zl,
    "AchievementName_InGame_6"_zl, "AchievementName_InGame_7"_zl, "AchievementName_Ability_1"_zl,
    "AchievementName_Ability_2"_zl, "AchievementName_Ability_3"_zl, "AchievementName_Ability_4"_zl,
    "AchievementName_Ability_5"_zl, "AchievementName_Ability_6"_zl, "AchievementName_Ability_7"_zl,
    "AchievementName_Ability_8"_zl, "AchievementName_Hidden_1"_zl, "AchievementName_Hidden_2"_zl,
    "AchievementName_Hidden_3"_zl, "AchievementName_Hidden_4"_zl, "AchievementName_Hidden_5"_zl,
};

// The same with "AchievementDesc_".
inline constexpr zCStringView zVhAchievementDescKeys[30] = {
    "AchievementDesc_Delivery_1"_zl, "AchievementDesc_Delivery_2"_zl, "AchievementDesc_Delivery_3"_zl,
    "AchievementDesc_Delivery_4"_zl, "AchievementDesc_Delivery_5"_zl, "AchievementDesc_Delivery_6"_zl,
    "AchievementDesc_Garage_1"_zl, "AchievementDesc_Garage_2"_zl, "AchievementDesc_Garage_3"_zl,
    "AchievementDesc_Garage_4"_zl, "AchievementDesc_InGame_1"_zl, "AchievementDesc_InGame_2"_zl,
    "AchievementDesc_InGame_3"_zl, "AchievementDesc_InGame_4"_zl, "AchievementDesc_InGame_5"_zl,
    "AchievementDesc_InGame_6"_zl, "AchievementDesc_InGame_7"_zl, "AchievementDesc_Ability_1"_zl,
    "AchievementDesc_Ability_2"_zl, "AchievementDesc_Ability_3"_zl, "AchievementDesc_Ability_4"_zl,
    "AchievementDesc_Ability_5"_zl, "AchievementDesc_Ability_6"_zl, "AchievementDesc_Ability_7"_zl,
    "AchievementDesc_Ability_8"_zl, "AchievementDesc_Hidden_1"_zl, "AchievementDesc_Hidden_2"_zl,
    "AchievementDesc_Hidden_3"_zl, "AchievementDesc_Hidden_4"_zl, "AchievementDesc_Hidden_5"_zl,
};
