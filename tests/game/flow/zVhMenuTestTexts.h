#pragma once
// The menu workbook in memory, behind the static reference the HUD manager takes it from: one
// sentence per menu text the test names. A HUD manager that took it holds a use of it, so it must
// outlive that manager.

#include "game/board/zVhMenuWidgets.h"
#include "game/hud/zVhGameTexts.h"
#include "game/hud/zVhKeyTables.h"

#include <initializer_list>
#include <utility>

class zCVhMenuTestTexts {
 public:
  explicit zCVhMenuTestTexts(std::initializer_list<std::pair<zEVhMenuText, const char*>> rows) { Add(rows); }
  template <class TRows>
  explicit zCVhMenuTestTexts(const TRows& rows) {
    Add(rows);
  }
  ~zCVhMenuTestTexts() { zVhTextWorkbook(zVH_WORKBOOK_MENU).m_hResource.Release(); }
  zCVhMenuTestTexts(const zCVhMenuTestTexts&) = delete;
  zCVhMenuTestTexts& operator=(const zCVhMenuTestTexts&) = delete;

  // The sentence of the row-th text.
  void SetSentence(zUInt32 uRow, const char* sentence) { m_oText.m_aSentences[uRow] = zCStringView::FromSz(sentence); }

 private:
  template <class TRows>
  void Add(const TRows& rows) {
    for (auto [index, sentence] : rows) {
      m_oText.m_aIds.Append(zCString(zVhMenuKeys[index]));
      m_oText.m_aSentences.Append(zCString(zCStringView::FromSz(sentence)));
    }
    m_oText.m_uLoaded = 1;
    zVhTextWorkbook(zVH_WORKBOOK_MENU).m_hResource = &m_oText;
  }

  zCLocalText m_oText;
};
