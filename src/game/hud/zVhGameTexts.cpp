#include "game/hud/zVhGameTexts.h"

#include "game/hud/zVhKeyTables.h"

#include <iterator>

namespace {

struct zSVhHudRefs {
  zCTStaticResourceRef<zCLocalText> m_arWorkbooks[zVH_WORKBOOK_COUNT] = {
      {"White"_zl, "Text\\Common~GAM.xls"_zl, kVhStaticResourceTag},
      {"White"_zl, "Text\\Menu~GAM.xls"_zl, kVhStaticResourceTag},
      {"White"_zl, "Text\\CardDesc~GAM.xls"_zl, kVhStaticResourceTag},
      {"White"_zl, "Text\\Abilities~GAM.xls"_zl, kVhStaticResourceTag},
      {"White"_zl, "Text\\Achievements~GAM.xls"_zl, kVhStaticResourceTag},
  };
  zCTStaticResourceRef<zIApiObject> m_rCursor{"White"_zl, "Ui\\Cursors\\StandardCursor.cur"_zl, 0};

};

zSVhHudRefs& HudRefs() {
  static zSVhHudRefs s_oRefs;
  return s_oRefs;
}

}  // namespace

// The class is stored at every use: the references are made on first use, after the engine bound
// the classes of those it knew, and a registry built again (as each test does) moves the classes.
zCTStaticResourceRef<zCLocalText>& zVhTextWorkbook(zEVhWorkbook workbook) {
  zCTStaticResourceRef<zCLocalText>& ref = HudRefs().m_arWorkbooks[workbook];
  ref.BindClass();
  return ref;
}

zCTStaticResourceRef<zIApiObject>& zVhCursorFile() {
  zCTStaticResourceRef<zIApiObject>& ref = HudRefs().m_rCursor;
  ref.BindClass();
  return ref;
}

zSVhKeyTableView& zVhKeyTableView(zEVhKeyTable table) {
  static zSVhKeyTableView s_aViews[zVH_KEY_TABLE_COUNT] = {
      {zVhNameKeys, std::size(zVhNameKeys)},
      {zVhMenuKeys, std::size(zVhMenuKeys)},
      {zVhCardDescKeys, std::size(zVhCardDescKeys)},
      {zVhAbilityKeys, std::size(zVhAbilityKeys)},
      {zVhAchievementNameKeys, std::size(zVhAchievementNameKeys)},
      {zVhAchievementDescKeys, std::size(zVhAchievementDescKeys)},
  };
  return s_aViews[table];
}
