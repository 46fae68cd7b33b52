/*
 * Holds one raw pointer without owning it; registering a service replaces the previous one without
 * deleting it.
 */
#include "common/core/zEditionSelection.h"

namespace {

zIEditionSelection* g_pEditionSelection = nullptr;

}  // namespace

zIEditionSelection* zGetEditionSelection() { return g_pEditionSelection; }

void zSetEditionSelection(zIEditionSelection* pSelection) { g_pEditionSelection = pSelection; }
