#pragma once
// Where the main menu's profile list puts its buttons: a row of 96 UI units per profile, the
// profile's button at the left and its delete button 512 units in, the new-profile button under the
// last row, in a container 570 units wide with one row to spare.

#include "common/core/zString.h"
#include "common/core/zTypes.h"
#include "common/math/zVec.h"

class zCVhGameUiManager;
class zCVhPlayer;

struct zSVhProfileListLayout {
  zInt32 m_iDeleteX = 0;  // the delete buttons' x
  zInt32 m_iCreateY = 0;  // the new-profile button's y
  zCInt2 m_oContainerSize;
};

zSVhProfileListLayout zVhLayoutProfileList(const zCVhGameUiManager& hud, zUInt32 uProfileCount);
// The y of profile i's row (both its buttons).
zInt32 zVhProfileRowY(const zCVhGameUiManager& hud, zUInt32 uIndex);

// Whether a profile of the list already has the name: same length, same bytes (case counts).
bool zVhIsPlayerNameTaken(const zCVhPlayer* const* apProfiles, zUInt32 uCount, const zCStringView& name);
