#pragma once
// The game's texts of fixed form, each one brace pattern (zFormatBraces) with its argument kinds.
// The "Make" forms return a new string; the others append to the given one.

#include "common/core/zString.h"
#include "common/core/zTypes.h"

// The game flow's distance debug text: four lines "Dist : ", "ToCenter : ", "ToCurrent : " and
// "Total : ", each followed by its float as %g prints it and a line feed.
void zVhFormatDistanceDebug(zCString& out, zFloat fDist, zFloat fToCenter, zFloat fToCurrent, zFloat fTotal);
zCString zVhMakeDistanceDebugText(zFloat fDist, zFloat fToCenter, zFloat fToCurrent, zFloat fTotal);

// A shop line: "<name> (£ <price>) x <count>". The pound sign is the byte 0xA3: narrow engine text
// is in the 8-bit code page, whose 163 the game font draws as the pound sign.
zCString zVhMakePriceText(const zCString& sName, zUInt32 uCount, zUInt32 uPrice);

// The score's credit texts, with the same pound byte: a gain "+<credits>£", a credit group's gain
// "+<credits>£ " (its trailing blank is the row's margin), and the speed rank's ratio "£ x <ratio>"
// as %g prints it.
zCString zVhMakeGainText(zUInt64 uCredits);
zCString zVhMakeGroupGainText(zUInt64 uCredits);
zCString zVhMakeRatioText(zFloat fRatio);
