#include "game/ship/zVhToolTipRow.h"

#include "common/core/zFormatBraces.h"
#include "engine/scene3d/zGeometry.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhHudPlacement.h"
#include "game/run/zVhLocator.h"

zCResourceRef zVhToolTipPicto(zSz stream) {
  zCResourceRef picto;
  picto.Set("White"_zl, zCStringView::FromSz(stream));
  return picto;
}

void zVhAddCardPictoRow(zCTArray<zSVhToolTipRow>& rows, zCVhGameUiManager* pHud, zSz picto, const zSVhCardRowKeys& keys,
                        zInt32 iDetailValue, zInt32 iCount) {
  zSVhToolTipRow& row = rows.AppendDefault();
  row.m_oPicto = zVhToolTipPicto(picto);
  row.m_iValue = iCount;
  if (!pHud) return;
  row.m_sTitle = pHud->GetCardDescText(keys.m_uName);
  zCString detail;
  zFormatBraces(pHud->GetCardDescText(keys.m_uDetail).GetText(), detail, iDetailValue);
  const zCString note = pHud->GetCardDescText(keys.m_uNote);
  zCString bullets;
  zVhFormatInfoBulletList(bullets, *pHud, detail, zCStringView(), zCStringView(), note);
  row.m_asTexts.Append(bullets);
}

void zVhBindHexPoint(zCVhLocator& locator, zI3dGraphNode* pNode, const zCGeometry* pGeometry, const zCStringView& name) {
  locator.m_pNode = pNode;
  locator.m_pAnimated = nullptr;
  locator.m_iBone = -1;
  locator.m_pDummy = pGeometry && !name.IsEmpty() ? pGeometry->FindDummy(name) : nullptr;
}

void zVhAppendRowPictos(const zCTArray<zSVhToolTipRow>& rows, zCTArray<zCResourceRef>& pictos) {
  for (const zSVhToolTipRow& row : rows) pictos.Append(row.m_oPicto);
}
