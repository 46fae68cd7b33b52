#include "game/ship/zVhAIShip.h"

void zCVhAIShip::Update(const zSTimePair&) {}
