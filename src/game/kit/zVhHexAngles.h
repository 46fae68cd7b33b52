#pragma once
// Turning the hex angle of a cell: 0 to 5 for its six sides. The turn tables also have rows for the
// angles 6 to 11, which turn the other way. Any angle beyond the rows of a table, and any number of
// sides from 6 on, is first reduced modulo 6, so that no value reads past a table.

#include "common/core/zTypes.h"

// One side back: (angle + 5) mod 6 for 0 to 5; the angles 6 to 11 give (angle + 1) mod 6.
zUInt zVhHexAngleTurnBack(zUInt uAngle);
// One side forward: (angle + 1) mod 6.
zUInt zVhHexAngleTurnForward(zUInt uAngle);
// n sides: (angle + n) mod 6 for 0 to 5; the angles 6 to 11 give (n - (angle - 6)) mod 6.
zUInt zVhHexAngleTurn(zUInt uAngle, zUInt uSides);
// The turn from one angle to another, brought into -2 .. 3: ((to - from + 2) mod 6) - 2.
zInt zVhHexAngleSignedTurn(zUInt uFrom, zUInt uTo);
