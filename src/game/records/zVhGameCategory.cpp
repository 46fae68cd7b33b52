/*
 * Keeps a single category record and hands every caller a reference to it.
 */
#include "game/records/zVhGameCategory.h"

const zSClassCategory& zGetVhGameCategory() {
  static const zSClassCategory s_oRecord{zCString(zCStringView::FromSz("Void Haul")),
                                         zCString(zCStringView::FromSz("@vhui\\vh-game-16.png"))};
  return s_oRecord;
}
