#pragma once
// What the HUD tests share: the registry rows the HUD's resources need, and a text workbook in
// memory put behind the static reference of its workbook.

#include "common/files/zLocalText.h"
#include "common/reflection/zMetaTypeOf.h"
#include "engine/render/zFont.h"
#include "engine/render/zTexture.h"
#include "game/hud/zVhGameTexts.h"
#include "game/hud/zVhKeyTables.h"
#include "zTestRegistry.h"

#include <utility>
#include <vector>

inline void BuildHudRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable),  Z_META_ANNOUNCE(zCResourceRef),  Z_META_ANNOUNCE(zIResource),
      Z_META_ANNOUNCE(zIApiObject),     Z_META_ANNOUNCE(zCTexture),      Z_META_ANNOUNCE(zCFont),
      Z_META_ANNOUNCE(zCLocalText),     zTResourceRefAnnouncement<zCTexture>(), zTResourceRefAnnouncement<zCFont>(),
      zTResourceRefAnnouncement<zCLocalText>(),
  };
  zBuildTestRegistry(kRows);
}

// A workbook in memory, loaded, with ids and sentences; the fixture puts it behind the static
// reference of its workbook and the key view of its table.
struct Workbook {
  zCLocalText m_oText;
  std::vector<zCStringView> m_aKeys;
  zEVhWorkbook m_eWorkbook;
  zEVhKeyTable m_eTable;
  zSVhKeyTableView m_oGameKeys = zVhKeyTableView(m_eTable);
  Workbook(zEVhWorkbook workbook, zEVhKeyTable table, std::vector<std::pair<const char*, const char*>> rows,
           std::vector<zCStringView> keys)
      : m_aKeys(std::move(keys)), m_eWorkbook(workbook), m_eTable(table) {
    for (auto [id, sentence] : rows) {
      m_oText.m_aIds.Append(zCString(zCStringView::FromSz(id)));
      m_oText.m_aSentences.Append(zCString(zCStringView::FromSz(sentence)));
    }
    m_oText.m_uLoaded = 1;
    zVhTextWorkbook(workbook).m_hResource = &m_oText;
    zVhKeyTableView(table) = {m_aKeys.data(), zUInt32(m_aKeys.size())};
  }
  ~Workbook() {
    zVhTextWorkbook(m_eWorkbook).m_hResource.Release();
    zVhKeyTableView(m_eTable) = m_oGameKeys;
  }
};
