#include "common/reflection/zMetaClass.h"
#include "game/ship/zVhShip.h"

void zCVhShipHex::StaticConstructor(zCMetaClass* meta) { meta->SetVersion(1, 0); }

void zCVhShipHex::AttachToShip() {
  m_oHexNode.m_oCell = zSHexCellPos{m_v2Cell.m_iX, m_v2Cell.m_iY};
  m_oHexNode.m_uAngle = m_uAngle;
  m_oHexNode.LinkTo(m_pShip->m_oGridNode);
  if (zSVhShipGridCell* cell = m_pShip->m_oGrid.m_oGrid.FindCell(m_v2Cell.m_iX, m_v2Cell.m_iY)) cell->m_pHex = this;
}

void zCVhShipHex::DetachFromShip() {
  if (zSVhShipGridCell* cell = m_pShip->m_oGrid.m_oGrid.FindCell(m_v2Cell.m_iX, m_v2Cell.m_iY); cell && cell->m_pHex == this)
    cell->m_pHex = nullptr;
  m_oHexNode.Unlink();
}
