#pragma once
// What the HUD reads its texts and cursor from: the five text workbooks and the cursor file, named
// once as static references in the game's archive, and the six key tables whose keys the HUD's
// text getters look up in the workbooks. The game's key tables fill the views at start-up; a view
// left empty answers every key as missing.

#include "common/core/zString.h"
#include "common/files/zLocalText.h"
#include "common/files/zResource.h"

// The game's static references carry the interface group's tag.
inline constexpr zUInt32 kVhStaticResourceTag = zSTATIC_RESOURCE_GROUP_UI;

enum zEVhWorkbook : zUInt32 { zVH_WORKBOOK_COMMON, zVH_WORKBOOK_MENU, zVH_WORKBOOK_CARD_DESC, zVH_WORKBOOK_ABILITIES,
                              zVH_WORKBOOK_ACHIEVEMENTS, zVH_WORKBOOK_COUNT };

// "Text\Common~GAM.xls" ... "Text\Achievements~GAM.xls" in archive "White", tagged: the HUD's load
// sweep loads them.
zCTStaticResourceRef<zCLocalText>& zVhTextWorkbook(zEVhWorkbook workbook);
// "Ui\Cursors\StandardCursor.cur", untagged: only its file path is read.
zCTStaticResourceRef<zIApiObject>& zVhCursorFile();

enum zEVhKeyTable : zUInt32 { zVH_KEYS_NAME, zVH_KEYS_MENU, zVH_KEYS_CARD_DESC, zVH_KEYS_ABILITY,
                              zVH_KEYS_ACHIEVEMENT_NAME, zVH_KEYS_ACHIEVEMENT_DESC, zVH_KEY_TABLE_COUNT };
inline constexpr zUInt32 kVhKeyTableSizes[zVH_KEY_TABLE_COUNT] = {18, 264, 90, 6, 30, 30};

struct zSVhKeyTableView {
  const zCStringView* m_pKeys = nullptr;
  zUInt32 m_uCount = 0;
};
zSVhKeyTableView& zVhKeyTableView(zEVhKeyTable table);
