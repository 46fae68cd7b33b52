#include "game/hud/zVhButton.h"

zCVhButton::zCVhButton() { SetMargins(0); }
