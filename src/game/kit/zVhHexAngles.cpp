#include "game/kit/zVhHexAngles.h"

namespace {

// The one-side table: turning back reads it at the angle, turning forward from its seventh entry.
constexpr zUInt kTurnOne[12] = {5, 0, 1, 2, 3, 4, 1, 2, 3, 4, 5, 0};

// Row = angle, column = sides.
constexpr zUInt kTurnBy[12][6] = {
    {0, 1, 2, 3, 4, 5}, {1, 2, 3, 4, 5, 0}, {2, 3, 4, 5, 0, 1}, {3, 4, 5, 0, 1, 2},
    {4, 5, 0, 1, 2, 3}, {5, 0, 1, 2, 3, 4}, {0, 1, 2, 3, 4, 5}, {5, 0, 1, 2, 3, 4},
    {4, 5, 0, 1, 2, 3}, {3, 4, 5, 0, 1, 2}, {2, 3, 4, 5, 0, 1}, {1, 2, 3, 4, 5, 0},
};

// Row = from, column = to.
constexpr zInt kSignedTurn[6][6] = {
    {0, 1, 2, 3, -2, -1}, {-1, 0, 1, 2, 3, -2}, {-2, -1, 0, 1, 2, 3},
    {3, -2, -1, 0, 1, 2}, {2, 3, -2, -1, 0, 1}, {1, 2, 3, -2, -1, 0},
};

zUInt Within(zUInt uValue, zUInt uRows) { return uValue < uRows ? uValue : uValue % 6; }

}  // namespace

zUInt zVhHexAngleTurnBack(zUInt uAngle) { return kTurnOne[Within(uAngle, 12)]; }

zUInt zVhHexAngleTurnForward(zUInt uAngle) { return kTurnOne[Within(uAngle, 6) + 6]; }

zUInt zVhHexAngleTurn(zUInt uAngle, zUInt uSides) { return kTurnBy[Within(uAngle, 12)][Within(uSides, 6)]; }

zInt zVhHexAngleSignedTurn(zUInt uFrom, zUInt uTo) { return kSignedTurn[Within(uFrom, 6)][Within(uTo, 6)]; }
