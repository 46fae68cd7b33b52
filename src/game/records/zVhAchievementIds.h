#pragma once
// The store identifier of each of the 30 achievements, by achievement number: the store unlocks the
// achievement of entry i. Names and descriptions come from the achievement key tables of the HUD
// under the same number.

#include "common/core/zString.h"

// Five groups: delivery 0 to 5, engineering 6 to 9, in-game 10 to 16, ability 17 to 24, hidden 25
// to 29.
inline constexpr zCStringView zVhAchievementIds[30] = {
    "ACHIEVEMENT_DELIVERY_1"_zl, "ACHIEVEMENT_DELIVERY_2"_zl, "ACHIEVEMENT_DELIVERY_3"_zl,
    "ACHIEVEMENT_DELIVERY_4"_zl, "ACHIEVEMENT_DELIVERY_5"_zl, "ACHIEVEMENT_DELIVERY_6"_zl,
    "ACHIEVEMENT_ENGINEERING_1"_zl, "ACHIEVEMENT_ENGINEERING_2"_zl, "ACHIEVEMENT_ENGINEERING_3"_zl,
    "ACHIEVEMENT_ENGINEERING_4"_zl, "ACHIEVEMENT_INGAME_1"_zl, "ACHIEVEMENT_INGAME_2"_zl, "ACHIEVEMENT_INGAME_3"_zl,
    "ACHIEVEMENT_INGAME_4"_zl, "ACHIEVEMENT_INGAME_5"_zl, "ACHIEVEMENT_INGAME_6"_zl, "ACHIEVEMENT_INGAME_7"_zl,
    "ACHIEVEMENT_ABILITY_1"_zl, "ACHIEVEMENT_ABILITY_2"_zl, "ACHIEVEMENT_ABILITY_3"_zl, "ACHIEVEMENT_ABILITY_4"_zl,
    "ACHIEVEMENT_ABILITY_5"_zl, "ACHIEVEMENT_ABILITY_6"_zl, "ACHIEVEMENT_ABILITY_7"_zl, "ACHIEVEMENT_ABILITY_8"_zl,
    "ACHIEVEMENT_HIDDEN_1"_zl, "ACHIEVEMENT_HIDDEN_2"_zl, "ACHIEVEMENT_HIDDEN_3"_zl, "ACHIEVEMENT_HIDDEN_4"_zl,
    "ACHIEVEMENT_HIDDEN_5"_zl,
};
