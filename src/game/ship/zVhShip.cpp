#include "game/ship/zVhShip.h"

#include "game/run/zVhRunManager.h"

bool zCVhShip::ShowsRanges() const { return m_bShown && m_pRunManager && m_pRunManager->m_bRangeDisplay; }
